// Conversions of the company records' fixed-width GBK texts.
#include "contracts/values/company_records.h"

#include "platform/winsys/text.h"

namespace portal {

void SetShortTextGbk(uint8_t& length, char* bytes, size_t width, std::string_view gbk) {
    std::string cut = winsys::CutGbkBytes(gbk, width);
    std::memset(bytes, 0, width);
    std::memcpy(bytes, cut.data(), cut.size());
    length = static_cast<uint8_t>(cut.size());
}

std::string ShortTextToUtf8(const uint8_t& length, const char* bytes, size_t width) {
    size_t n = length <= width ? length : width;
    return winsys::GbkToUtf8(std::string_view(bytes, n));
}

std::string Utf8ToSystemText(std::string_view utf8) { return winsys::Utf8ToGbk(utf8); }

}  // namespace portal
