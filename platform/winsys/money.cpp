// The four-decimal currency type: parsing, formatting, arithmetic and the
// named rounding methods.
#include "platform/winsys/money.h"

#include <charconv>
#include <cstdio>

#include "platform/winsys/text.h"

namespace winsys {

int64_t RoundQuotient(__int128 num, __int128 den, Rounding r) {
    if (den < 0) { num = -num; den = -den; }
    bool neg = num < 0;
    __int128 a = neg ? -num : num;
    __int128 q = a / den;
    __int128 rem = a % den;
    if (rem != 0) {
        __int128 twice = rem * 2;
        switch (r) {
        case Rounding::HalfUp: if (twice >= den) ++q; break;
        case Rounding::HalfDown: if (twice > den) ++q; break;
        case Rounding::HalfEven:
            if (twice > den || (twice == den && (q & 1))) ++q;
            break;
        case Rounding::Truncate: break;
        case Rounding::Ceiling: if (!neg) ++q; break;
        case Rounding::Floor: if (neg) ++q; break;
        }
    }
    return static_cast<int64_t>(neg ? -q : q);
}

std::optional<Currency> Currency::Parse(std::string_view text, Rounding r) {
    std::string t = Trim(text);
    std::string s;
    s.reserve(t.size());
    for (char c : t) if (c != ',') s += c;
    if (s.empty()) return std::nullopt;
    size_t i = 0;
    bool neg = false;
    if (s[i] == '+' || s[i] == '-') { neg = s[i] == '-'; ++i; }
    __int128 intPart = 0;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        intPart = intPart * 10 + (s[i] - '0');
        if (intPart > static_cast<__int128>(INT64_MAX)) return std::nullopt;
        ++i; ++digits;
    }
    __int128 frac = 0;
    __int128 fracScale = 1;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            if (fracScale < static_cast<__int128>(1000000000000000000LL)) {
                frac = frac * 10 + (s[i] - '0');
                fracScale *= 10;
            }
            ++i; ++digits;
        }
    }
    if (digits == 0 || i != s.size()) return std::nullopt;
    __int128 num = intPart * fracScale + frac;  // value = num / fracScale
    if (neg) num = -num;
    __int128 scaled = num * kScale;
    // Round in 128 bits and refuse what the 64-bit raw value cannot hold,
    // rather than wrap to a wrong amount.
    __int128 q = scaled / fracScale;
    if (q > static_cast<__int128>(INT64_MAX) || q < -static_cast<__int128>(INT64_MAX)) return std::nullopt;
    int64_t raw = RoundQuotient(scaled, fracScale, r);
    return FromRaw(raw);
}

Currency Currency::ParseOr(std::string_view text) { return ParseOr(text, Currency()); }

Currency Currency::ParseOr(std::string_view text, Currency def) {
    auto c = Parse(text);
    return c ? *c : def;
}

std::optional<Currency> Currency::TryFromDouble(double v, Rounding r) {
    if (!(v == v) || v > 9.2e14 || v < -9.2e14) return std::nullopt;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed);
    if (res.ec != std::errc()) return std::nullopt;
    return Parse(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), r);
}

Currency Currency::FromDouble(double v, Rounding r) {
    if (!(v == v) || v > 9.2e14 || v < -9.2e14) return Currency();
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed);
    if (res.ec != std::errc()) return Currency();
    auto c = Parse(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), r);
    return c ? *c : Currency();
}

Currency Currency::RoundTo(int decimals, Rounding r) const {
    if (decimals >= 4) return *this;
    if (decimals < -10) decimals = -10;
    __int128 unit = 1;
    for (int k = decimals; k < 4; ++k) unit *= 10;
    int64_t q = RoundQuotient(raw_, unit, r);
    return FromRaw(static_cast<int64_t>(q * unit));
}

std::string Currency::ToString(int decimals, Rounding r) const {
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    Currency c = RoundTo(decimals, r);
    int64_t raw = c.raw_;
    bool neg = raw < 0;
    uint64_t a = neg ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw);
    uint64_t ip = a / kScale;
    uint64_t fp = a % kScale;
    std::string out = neg ? "-" : "";
    out += std::to_string(ip);
    if (decimals > 0) {
        char f[8];
        std::snprintf(f, sizeof f, "%04llu", static_cast<unsigned long long>(fp));
        out += '.';
        out.append(f, static_cast<size_t>(decimals));
    }
    return out;
}

std::string Currency::ToPlainString() const {
    std::string s = ToString(4);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

Currency Currency::Mul(Currency o, Rounding r) const {
    __int128 p = static_cast<__int128>(raw_) * o.raw_;
    return FromRaw(RoundQuotient(p, kScale, r));
}

Currency Currency::Div(Currency o, Rounding r) const {
    if (o.raw_ == 0) return Currency();
    __int128 n = static_cast<__int128>(raw_) * kScale;
    return FromRaw(RoundQuotient(n, o.raw_, r));
}

Currency Currency::Div(int64_t n, Rounding r) const {
    if (n == 0) return Currency();
    return FromRaw(RoundQuotient(raw_, n, r));
}

}  // namespace winsys
