// Reading, answering and logging the exports' parameter strings.
#include "subapp/views/rosterdeck/params_text.h"

#include <cstring>

#include "contracts/values/func_params.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"

namespace rosterdeck {

std::string ReadParams(const char* buffer, int32_t size) {
    if (!buffer || size < 1) return {};
    const void* end = std::memchr(buffer, '\0', static_cast<size_t>(size));
    size_t n = end ? static_cast<size_t>(static_cast<const char*>(end) - buffer) : static_cast<size_t>(size);
    return std::string(buffer, n);
}

bool WriteParams(const std::string& text, char* buffer, int32_t size, const std::string& routine) {
    std::string why;
    if (size >= 0 && portal::WriteResultText(text, buffer, static_cast<size_t>(size), &why)) return true;
    svcbase::LogMessage("[" + routine + "]结果参数过长（" + std::to_string(text.size() + 1) + " 字节，缓冲区 " +
                        std::to_string(size) + " 字节），未写回：" + why);
    return false;
}

std::string ParamsForLog(const std::string& params) {
    static const char* const kSecret[] = {"PWD", "PASSWORD", "PASSWD", "MM", "TOKEN", "TICKET", "PIN", "KEY"};
    std::string out;
    for (const std::string& item : winsys::Split(params, ';', false)) {
        if (item.empty()) continue;
        size_t eq = item.find('=');
        std::string key = eq == std::string::npos ? item : item.substr(0, eq);
        std::string upper = winsys::AsciiUpper(key);
        bool secret = false;
        for (const char* s : kSecret)
            if (upper.find(s) != std::string::npos) secret = true;
        out += (secret && eq != std::string::npos ? key + "=***" : item) + ";";
    }
    return out;
}

}  // namespace rosterdeck
