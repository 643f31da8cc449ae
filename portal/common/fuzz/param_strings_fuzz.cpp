// Fuzz target of the parameter-string readers and writers: whatever text
// arrives, no routine may crash, and a value written is read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/values/func_params.h"
#include "portal/common/param_list.h"

namespace {

bool Plain(std::string_view s) {
    if (s.empty() || s.find('&') != std::string_view::npos) return false;
    return static_cast<unsigned char>(s.front()) > ' ' && static_cast<unsigned char>(s.back()) > ' ';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Input: params \x00 key \x00 value (missing parts are empty).
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (int i = 0; i < 2; ++i) {
        size_t z = in.find('\0', start);
        if (z == std::string_view::npos) break;
        parts.push_back(in.substr(start, z - start));
        start = z + 1;
    }
    parts.push_back(in.substr(std::min(start, in.size())));
    while (parts.size() < 3) parts.emplace_back();
    std::string_view params = parts[0], key = parts[1], value = parts[2];

    std::string got = portal::GetFuncParamsValue(params, key);
    std::string set = portal::SetFuncParamsValue(params, key, value);
    std::string del = portal::DeleteFuncParamsKeyValue(params, key);
    std::vector<std::string> list;
    portal::SplitStrToList(params, list, ';');
    portal::ReplaceStrCase(params, key, value, false);
    portal::GetFuncParamItemValue(params, key);
    if (!key.empty() && key.find_first_of("=;") == std::string_view::npos && Plain(value) &&
        portal::GetFuncParamsValue(set, key) != value)
        std::abort();

    portal::GetParamListValue(params, key);
    std::string listSet = portal::SetParamListValue(params, key, value);
    int count = portal::GetParamListCount(params);
    for (int i = -1; i <= count && i < 64; ++i) portal::GetParamListName(params, i);
    portal::PosText(key, params, static_cast<int>(value.size() % 8));
    // The list's outer blanks are trimmed, so a name must not start with one.
    if (!key.empty() && static_cast<unsigned char>(key.front()) > ' ' && Plain(value) &&
        portal::GetParamListValue(listSet, key) != value)
        std::abort();

    portal::NormalizeVersionText(params);
    portal::LeftBytes(params, static_cast<int>(key.size()));
    return 0;
}
