// Printf-style formatting over typed arguments, so that texts, integers,
// floating-point numbers and four-decimal amounts format safely.
#include "subapp/services/svcbase/format.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/winsys/text.h"

namespace svcbase {

namespace {

// Format texts may come from data files (error templates). A width or
// precision far beyond any text we show would make the C library allocate
// gigabytes, so they are refused like any other invalid format.
constexpr long kMaxWidthOrPrecision = 255;

[[noreturn]] void Invalid(std::string_view f) {
    throw std::invalid_argument("Format '" + std::string(f) + "' invalid or incompatible with argument");
}

// Takes each run of digits between '%' and the conversion letter by itself, so width and precision
// are checked apart: in "%12.300f" the 12 passes and the 300 raises.
void CheckSpec(std::string_view f, std::string_view spec) {
    for (size_t k = 0; k < spec.size();) {
        if (spec[k] < '0' || spec[k] > '9') {
            ++k;
            continue;
        }
        size_t e = k;
        while (e < spec.size() && spec[e] >= '0' && spec[e] <= '9') ++e;
        // The length test comes first, so strtol sees at most three digits and cannot overflow.
        if (e - k > 3 || std::strtol(std::string(spec.substr(k, e - k)).c_str(), nullptr, 10) > kMaxWidthOrPrecision)
            Invalid(f);
        k = e;
    }
}

// Prints one converted value whole, whatever its length.
template <typename T>
void Append(std::string& out, const std::string& fs, T v) {
    char buf[128];
    int n = std::snprintf(buf, sizeof buf, fs.c_str(), v);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof buf) {
        out.append(buf, static_cast<size_t>(n));
        return;
    }
    // snprintf returns the length without the terminator: 127 characters still fit in buf, while
    // the 200 of "%200d" need a second pass into 201 bytes, cut back to 200 afterwards.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), fs.c_str(), v);
    big.resize(static_cast<size_t>(n));
    out += big;
}

}  // namespace

std::string FormatV(std::string_view f, const std::vector<FmtArg>& args) {
    std::string out;
    // Index of the next unused argument; "%%" takes none, and arguments left over at the end are
    // ignored.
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
        if (j >= f.size()) Invalid(f);
        char conv = f[j];
        std::string spec(f.substr(i, j - i));
        CheckSpec(f, spec);
        if (next >= args.size()) Invalid(f);
        const FmtArg& a = args[next++];
        switch (conv) {
        case 'd': case 'u': case 'x': case 'X': {
            int64_t v;
            if (auto p = std::get_if<int64_t>(&a)) v = *p;
            else Invalid(f);
            // The argument is held in 64 bits, so "ll" goes in before the letter: "%5d" becomes
            // "%5lld". The length given to the C library must match the long long passed.
            Append(out, spec + "ll" + conv, static_cast<long long>(v));
            break;
        }
        case 'f': case 'g': case 'e': {
            if (auto c = std::get_if<winsys::Currency>(&a)) {
                // Amounts round by the commercial rule, never through double.
                size_t dot = spec.find('.');
                // No precision gives 2 decimals, and more than 4 are cut to the 4 an amount has;
                // "%.3f" gives 3. Width and flags play no part for amounts.
                int decimals = dot == std::string::npos ? 2 : std::atoi(spec.c_str() + dot + 1);
                out += c->ToString(decimals > 4 ? 4 : decimals, winsys::Rounding::HalfUp);
                break;
            }
            double v;
            if (auto p = std::get_if<double>(&a)) v = *p;
            else if (auto q = std::get_if<int64_t>(&a)) v = static_cast<double>(*q);
            else Invalid(f);
            Append(out, spec + conv, v);
            break;
        }
        case 's': {
            std::string v;
            if (auto p = std::get_if<std::string>(&a)) v = *p;
            else if (auto q = std::get_if<int64_t>(&a)) v = std::to_string(*q);
            else if (auto c = std::get_if<winsys::Currency>(&a)) v = c->ToPlainString();
            else Invalid(f);
            out += v;
            break;
        }
        default:
            Invalid(f);
        }
        // Stops on the conversion letter; the loop's own ++i then steps past it.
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
        // The marker is tested before '%' because the default "%q" itself starts with one. An
        // empty marker would match without moving i on, so it is ruled out.
        if (!marker.empty() && winsys::StartsText(marker, format.substr(i))) {
            if (argIndex >= out.size())
                throw std::invalid_argument("Format '" + std::string(format) + "' invalid or incompatible with argument");
            std::string v = FormatV("%s", {out[argIndex]});
            // The literal travels as an argument and is not spliced into f, so a '%' in the value
            // is never read as a placeholder. With "A=%q AND B=%d", O'Brien and 5, f is "A=%s AND
            // B=%d" and the result is A='O''Brien' AND B=5.
            out[argIndex] = "'" + winsys::ReplaceAll(v, "'", "''") + "'";
            ++argIndex;
            f += "%s";
            i += marker.size();
            continue;
        }
        if (format[i] == '%') {
            if (i + 1 < format.size() && format[i + 1] == '%') {
                // The pair is taken together, so "%%q" is no marker, and it stays doubled because
                // FormatV turns it into one sign.
                f += "%%";
                i += 2;
                continue;
            }
            // Ordinary placeholders count too, which keeps argIndex level with the order in which
            // FormatV takes the arguments.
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
        // Compares digits as text, so "7" does not match "07", and a code with a non-digit in it
        // matches nothing.
        if (list.substr(start, end - start) == code) return true;
        pos = end;
    }
    return false;
}

}  // namespace svcbase
