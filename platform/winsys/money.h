// Money: fixed point with four decimals, never a double. Every rounding
// names its method; the system's tax rules pick one at each call.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace winsys {

enum class Rounding {
    HalfUp,    // away from zero at .5 (commercial rounding)
    HalfDown,  // towards zero at .5
    HalfEven,  // banker's rounding; what the original currency arithmetic does
    Truncate,  // towards zero
    Ceiling,   // towards +infinity
    Floor      // towards -infinity
};

class Currency {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency FromRaw(int64_t raw) { Currency c; c.raw_ = raw; return c; }
    static constexpr Currency FromInt(int64_t units) { return FromRaw(units * kScale); }
    // Exact decimal parse ("-1234.5", "1,234.56", " 7 "); more than four
    // decimals are rounded with the given method. nullopt for anything else,
    // including amounts beyond the type's range.
    static std::optional<Currency> Parse(std::string_view text, Rounding r = Rounding::HalfUp);
    static Currency ParseOr(std::string_view text);
    static Currency ParseOr(std::string_view text, Currency def);
    // For values that arrive as doubles (rates in configuration, spreadsheet
    // cells): the double's shortest decimal form is parsed, so 0.1 stays 0.1.
    // A value outside the range of the type (about ±9.2e14) or NaN gives
    // zero here and nullopt from TryFromDouble.
    static Currency FromDouble(double v, Rounding r = Rounding::HalfUp);
    static std::optional<Currency> TryFromDouble(double v, Rounding r = Rounding::HalfUp);

    constexpr int64_t raw() const { return raw_; }
    double ToDouble() const { return static_cast<double>(raw_) / kScale; }
    // Fixed decimals ("1234.50" for decimals 2); rounds with the method.
    std::string ToString(int decimals = 2, Rounding r = Rounding::HalfUp) const;
    // Shortest form without trailing zeros ("1234.5", "0").
    std::string ToPlainString() const;
    bool IsZero() const { return raw_ == 0; }

    Currency RoundTo(int decimals, Rounding r) const;

    constexpr Currency operator+(Currency o) const { return FromRaw(raw_ + o.raw_); }
    constexpr Currency operator-(Currency o) const { return FromRaw(raw_ - o.raw_); }
    constexpr Currency operator-() const { return FromRaw(-raw_); }
    Currency& operator+=(Currency o) { raw_ += o.raw_; return *this; }
    Currency& operator-=(Currency o) { raw_ -= o.raw_; return *this; }
    constexpr auto operator<=>(const Currency&) const = default;

    // Products and quotients keep four decimals, rounded with the method.
    Currency Mul(Currency o, Rounding r = Rounding::HalfEven) const;
    Currency Mul(int64_t n) const { return FromRaw(raw_ * n); }
    // Checked forms: nullopt when the exact result leaves the type's range,
    // for amounts that come from outside, where a wrap would go unnoticed.
    std::optional<Currency> CheckedMul(int64_t n) const {
        int64_t raw = 0;
        if (__builtin_mul_overflow(raw_, n, &raw)) return std::nullopt;
        return FromRaw(raw);
    }
    std::optional<Currency> CheckedAdd(Currency o) const {
        int64_t raw = 0;
        if (__builtin_add_overflow(raw_, o.raw_, &raw)) return std::nullopt;
        return FromRaw(raw);
    }
    std::optional<Currency> CheckedSub(Currency o) const {
        int64_t raw = 0;
        if (__builtin_sub_overflow(raw_, o.raw_, &raw)) return std::nullopt;
        return FromRaw(raw);
    }
    // Division by zero gives zero; callers check the divisor where it matters.
    Currency Div(Currency o, Rounding r = Rounding::HalfEven) const;
    Currency Div(int64_t n, Rounding r = Rounding::HalfEven) const;

    static Currency Max(Currency a, Currency b) { return a < b ? b : a; }
    static Currency Min(Currency a, Currency b) { return a < b ? a : b; }
    Currency Abs() const { return raw_ < 0 ? FromRaw(-raw_) : *this; }

private:
    int64_t raw_ = 0;
};

// Rounds num/den (den > 0) to an integer with the method.
int64_t RoundQuotient(__int128 num, __int128 den, Rounding r);

}  // namespace winsys
