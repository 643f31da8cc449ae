// Printf-style formatting over typed arguments, so that texts, integers,
// floating-point numbers and four-decimal amounts format safely.
#include "subapp/services/svcbase/format.h"

#include <cstdio>
#include <stdexcept>

#include "platform/winsys/text.h"

namespace svcbase {

std::string FormatV(std::string_view f, const std::vector<FmtArg>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') {
            out += f[i];
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < f.size() && std::string_view("-+ 0#.123456789").find(f[j]) != std::string_view::npos) ++j;
        if (j >= f.size()) throw std::invalid_argument("Format '" + std::string(f) + "' invalid or incompatible with argument");
        char conv = f[j];
        std::string spec(f.substr(i, j - i));
        if (next >= args.size())
            throw std::invalid_argument("Format '" + std::string(f) + "' invalid or incompatible with argument");
        const FmtArg& a = args[next++];
        char buf[512];
        switch (conv) {
        case 'd': case 'u': case 'x': case 'X': {
            int64_t v;
            if (auto p = std::get_if<int64_t>(&a)) v = *p;
            else throw std::invalid_argument("Format '" + std::string(f) + "' invalid or incompatible with argument");
            std::string fs = spec + "ll" + conv;
            std::snprintf(buf, sizeof buf, fs.c_str(), static_cast<long long>(v));
            out += buf;
            break;
        }
        case 'f': case 'g': case 'e': {
            if (auto c = std::get_if<winsys::Currency>(&a)) {
                // Amounts round by the commercial rule, never through double.
                size_t dot = spec.find('.');
                int decimals = dot == std::string::npos ? 2 : std::atoi(spec.c_str() + dot + 1);
                out += c->ToString(decimals > 4 ? 4 : decimals, winsys::Rounding::HalfUp);
                break;
            }
            double v;
            if (auto p = std::get_if<double>(&a)) v = *p;
            else if (auto q = std::get_if<int64_t>(&a)) v = static_cast<double>(*q);
            else throw std::invalid_argument("Format '" + std::string(f) + "' invalid or incompatible with argument");
            std::string fs = spec + conv;
            std::snprintf(buf, sizeof buf, fs.c_str(), v);
            out += buf;
            break;
        }
        case 's': {
            std::string v;
            if (auto p = std::get_if<std::string>(&a)) v = *p;
            else if (auto q = std::get_if<int64_t>(&a)) v = std::to_string(*q);
            else if (auto c = std::get_if<winsys::Currency>(&a)) v = c->ToPlainString();
            else throw std::invalid_argument("Format '" + std::string(f) + "' invalid or incompatible with argument");
            out += v;
            break;
        }
        default:
            throw std::invalid_argument("Format '" + std::string(f) + "' invalid or incompatible with argument");
        }
        i = j;
    }
    return out;
}

std::string FormatSQLV(std::string_view format, const std::vector<FmtArg>& args, std::string_view marker) {
    // Rebuild the format with each marker as a plain %s and its argument as
    // the quoted literal.
    std::string f;
    std::vector<FmtArg> out = args;
    size_t argIndex = 0;
    for (size_t i = 0; i < format.size();) {
        if (!marker.empty() && winsys::StartsText(marker, format.substr(i))) {
            if (argIndex >= out.size())
                throw std::invalid_argument("Format '" + std::string(format) + "' invalid or incompatible with argument");
            std::string v = FormatV("%s", {out[argIndex]});
            out[argIndex] = "'" + winsys::ReplaceAll(v, "'", "''") + "'";
            ++argIndex;
            f += "%s";
            i += marker.size();
            continue;
        }
        if (format[i] == '%') {
            if (i + 1 < format.size() && format[i + 1] == '%') {
                f += "%%";
                i += 2;
                continue;
            }
            ++argIndex;
        }
        f += format[i++];
    }
    return FormatV(f, out);
}

bool CodeInList(std::string_view code, std::string_view list) {
    if (code.empty()) return false;
    size_t pos = 0;
    while (pos < list.size()) {
        size_t start = list.find_first_of("0123456789", pos);
        if (start == std::string_view::npos) break;
        size_t end = list.find_first_not_of("0123456789", start);
        if (end == std::string_view::npos) end = list.size();
        if (list.substr(start, end - start) == code) return true;
        pos = end;
    }
    return false;
}

}  // namespace svcbase
