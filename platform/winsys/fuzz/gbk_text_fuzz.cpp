// libFuzzer target: the UTF-8/GBK conversions and cuts take any bytes. GBK
// read in always gives valid UTF-8; a text without replaced characters goes
// to GBK and back unchanged; a cut never passes its byte count, never splits
// a character and is a prefix of what it cut.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/winsys/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t max = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::string utf8 = winsys::GbkToUtf8(bytes);
    if (!winsys::IsValidUtf8(utf8)) std::abort();
    if (utf8.find("\xEF\xBF\xBD") == std::string::npos && winsys::GbkToUtf8(winsys::Utf8ToGbk(utf8)) != utf8)
        std::abort();

    const std::string gbk = winsys::Utf8ToGbk(bytes);
    if (winsys::GbkLength(bytes) != gbk.size()) std::abort();

    const std::string cutGbk = winsys::CutGbkBytes(bytes, max);
    if (cutGbk.size() > max || bytes.substr(0, cutGbk.size()) != cutGbk) std::abort();

    const std::string cut = winsys::CutToGbkBytes(bytes, max);
    if (winsys::GbkLength(cut) > max || bytes.substr(0, cut.size()) != cut) std::abort();
    if (winsys::IsValidUtf8(bytes) && !winsys::IsValidUtf8(cut)) std::abort();
    return 0;
}
