// The formula language: number texts, tokens, the precedence table, the
// text evaluator and the compiled stack code that gives the same numbers.
#include "subapp/services/codedict/calc_expr.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace codedict {

// ---- number texts ----

bool ReadNumber(std::string_view t, double& value) {
    size_t i = 0, n = t.size();
    while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
    size_t start = i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    // Counts digits on both sides of the point together: "5." and ".5" pass, while "", "+" and "."
    // fail.
    size_t digits = 0;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        size_t ed = 0;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++ed;
        // An exponent mark needs digits: "1e" and "1e+" are refused, not read as 1.
        if (ed == 0) return false;
    }
    size_t end = i;
    while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
    if (i != n) return false;
    // strtod needs a terminated string, which a string_view does not promise. The scan above has
    // already settled the syntax, so the other forms strtod knows, such as "inf" or hexadecimal,
    // do not get here.
    std::string s(t.substr(start, end - start));
    char* stop = nullptr;
    double v = std::strtod(s.c_str(), &stop);
    // "1e999" overflows to infinity and is refused. The output is written on success only, so a
    // caller keeps its old value after a false.
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

// An empty text fails as well; that is how an operand missing from the stack turns into a
// CalcError.
double ReadNumberOrThrow(std::string_view text) {
    double v = 0;
    if (!ReadNumber(text, v)) throw CalcError("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

std::string FormatNumber(double v) {
    // Catches negative zero too, so "-0" is not produced.
    if (v == 0) return "0";
    if (!std::isfinite(v)) return std::isnan(v) ? "NAN" : (v > 0 ? "INF" : "-INF");
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.14e", v);
    std::string s(buf);
    bool neg = s[0] == '-';
    if (neg) s.erase(0, 1);
    size_t epos = s.find('e');
    // The exponent is read after the rounding, so a carry is already in it: 9.999999999999999
    // prints as 1.00000000000000e+01 and comes out as "10".
    int e = std::atoi(s.c_str() + epos + 1);
    std::string digits = s.substr(0, 1) + s.substr(2, epos - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out;
    if (e < -5 || e >= 15) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(e);
    } else if (e >= 0) {
        // Digits that end before the point are filled up with zeros: "12" with e = 3 gets 4 - 2 =
        // 2 of them, "1200".
        if (digits.size() <= static_cast<size_t>(e) + 1) {
            out = digits + std::string(e + 1 - digits.size(), '0');
        } else {
            out = digits.substr(0, e + 1) + "." + digits.substr(e + 1);
        }
    } else {
        // For 0.0025 the digits are "25" and e = -3, so two zeros stand between the point and the
        // digits.
        out = "0." + std::string(-e - 1, '0') + digits;
    }
    return neg ? "-" + out : out;
}

namespace {

// Powers of ten up to 1e22 are exact in a double, so one multiplication or division by an entry
// rounds only once. The table cannot grow without losing that.
constexpr std::array<double, 23> kPow10 = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double Round15Slow(double v) { return std::strtod(FormatNumber(v).c_str(), nullptr); }

// floor() of a value whose magnitude fits an int64, without a library call.
constexpr double FloorSmall(double x) {
    // The cast cuts toward zero, so negative fractions need the step down: -0.3 becomes 0, which
    // is above it, and the result is -1.
    double t = static_cast<double>(static_cast<int64_t>(x));
    return t > x ? t - 1 : t;
}

}  // namespace

namespace {

// The scale k and the power-of-ten product p of a finite a > 0 with
// 1e14 <= p < 1e15 (p = a * 10^k rounded); false when k is outside the table.
// Per biased binary exponent: floor((bin - 1) * log10(2)) with bin the
// exponent as frexp gives it (2^(bin-1) <= a < 2^bin), so a lookup costs no
// multiply and conversions on the way of every rounding.
constexpr std::array<int16_t, 2048> kDecimalExponent = [] {
    // Entries 0 and 2047 stay 0. They stand for zero and subnormals, which Scale15 turns away, and
    // for infinity and NaN, which its callers must filter out.
    std::array<int16_t, 2048> t{};
    for (int biased = 1; biased < 2047; ++biased)
        t[biased] = static_cast<int16_t>(FloorSmall((biased - 1022 - 1) * 0.30102999566398120));
    return t;
}();

inline bool Scale15(double a, int& k, double& p) {
    // The shift keeps the sign bit, so a negative argument would index past the table; callers
    // pass the absolute value.
    const int biased = static_cast<int>(std::bit_cast<uint64_t>(a) >> 52);
    if (biased == 0) return false;  // subnormal: far outside the table anyway
    // The decimal exponent is within one of this.
    const int e = kDecimalExponent[biased];
    // Brings the leading digit to the 1e14 place. For a = 12 the table gives e = 0, so k = 14 and
    // p = 1.2e15; that is too large, and the correction below ends at k = 13 and p = 1.2e14.
    k = 14 - e;
    // The limit is 21, not 22, because the correction may still move k by one and kPow10 ends at
    // 22.
    if (k < -21 || k > 21) return false;
    // Correct a log10 that is one off near a power of ten (without a branch:
    // which way it is off follows the amount).
    p = k >= 0 ? a * kPow10[k] : a / kPow10[-k];
    k += static_cast<int>(p < 1e14) - static_cast<int>(p >= 1e15);
    if (k < -22 || k > 22) return false;
    // Computed again from a, not from the first p, so that the result carries a single rounding
    // error.
    p = k >= 0 ? a * kPow10[k] : a / kPow10[-k];
    return true;
}

// The fifteen digits of a (> 0) at a scale k >= 0: p < 1e15 < 2^50, so its
// floor fits an integer. At a near-tie the product's rounding error (exact
// with fma, smaller than half a unit of p) decides the side exactly; an
// exact tie goes to even, as the text form rounds. Away from a tie the
// error cannot matter.
inline double Digits15(double a, int k, double p) {
    // The nearest integer by the adder: p + 2^52 has a unit of one.
    constexpr double kTwo52 = 4503599627370496.0;
    // Adding 2^52 pushes the fraction out of the mantissa, and subtracting it leaves the rounded
    // integer. It relies on the default rounding mode and on the two operations staying in this
    // order; a build that lets the compiler rearrange floating-point sums could reduce the line to
    // p.
    double r = (p + kTwo52) - kTwo52;
    if (std::fabs(r - p) == 0.5) [[unlikely]] {
        const double fl = std::floor(p);
        // The sign tells on which side of the tie the true product lies. It holds only for k >= 0,
        // where p came from a multiplication.
        const double err = std::fma(a, kPow10[k], -p);
        r = err > 0 ? fl + 1 : err < 0 ? fl : std::fmod(fl, 2.0) == 0 ? fl : fl + 1;
    }
    return r;
}

}  // namespace

// Gives the same number as the trip through text, mostly without making any. 0.1 + 0.2 is
// 0.30000000000000004; with k = 15 its digits round to 300000000000000, and dividing by 1e15 gives
// the double of 0.3.
double Round15(double v) {
    if (v == 0 || !std::isfinite(v)) return v;
    double a = std::fabs(v);
    int k;
    double p;
    if (!Scale15(a, k, p)) return Round15Slow(v);
    // Both the digits and the power are exact doubles, so the quotient is the double nearest to
    // the decimal, as strtod would give.
    if (k >= 0) return std::copysign(Digits15(a, k, p) / kPow10[k], v);
    // From here k is negative and p came from a division, so the exact tie test of Digits15 is not
    // available. 1234567890123456 has k = -1 and a p near 123456789012345.6; that is clear of the
    // tie and becomes 1234567890123460.
    double frac = p - std::floor(p);
    if (std::fabs(frac - 0.5) < 0.07) return Round15Slow(v);  // too close to a tie to trust the product
    double r = std::nearbyint(p);
    double res = r * kPow10[-k];
    return std::copysign(res, v);
}

// Gets the digits as an integer n with k decimals, checks that they reproduce v, then drops k - 4
// decimals. 0.12345 gives n = 123450000000000 and k = 15; dividing by 10^11 leaves 1234 and an
// exact half, and since 1234 is even it stays. 0.12355 goes from 1235 to 1236.
bool MoneyRawOfDecimal15(double v, int64_t& raw) {
    if (v == 0) {
        raw = 0;
        return true;
    }
    if (!std::isfinite(v)) return false;
    const double a = std::fabs(v);
    int k;
    double p;
    // Four to eighteen decimals: the digits fit, and the decimal text of v
    // is read whole.
    if (!Scale15(a, k, p) || k < 4 || k > 18) return false;
    const int64_t n = static_cast<int64_t>(Digits15(a, k, p));
    // Rejects a value with more than fifteen digits: 0.30000000000000004 yields the digits of 0.3,
    // which is a different double, and the caller gets false.
    if (std::copysign(static_cast<double>(n) / kPow10[k], v) != v) return false;  // not the double of n / 10^k
    // Stays 1 for k = 4, where nothing is dropped, and reaches 10^14 at k = 18.
    int64_t div = 1;
    for (int i = 4; i < k; ++i) div *= 10;
    int64_t q = n / div;
    // Doubling the remainder compares it with one half without leaving integers.
    const int64_t rem2 = (n % div) * 2;
    if (rem2 > div || (rem2 == div && (q & 1) != 0)) ++q;
    raw = v < 0 ? -q : q;
    return true;
}

// ---- stack and tokens ----

std::string TCalcStack::Pop() {
    // An empty stack gives an empty text, not an error. Calc relies on this for a sign: in
    // "-(2+3)" the minus finds one value, and its left operand comes back empty.
    if (items_.empty()) return {};
    std::string s = std::move(items_.back());
    items_.pop_back();
    return s;
}

TCalcExpr::TCalcExpr(std::string_view formula) : text_(formula) {
    // Lets "MAX(" match the operator "max("; only ASCII capitals change, so the bytes of UTF-8
    // text stay intact.
    for (auto& c : text_)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    // The end mark meets the "#" that Calc puts at the bottom of its operator stack; the two
    // together end the evaluation.
    text_ += '#';
}

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
// blanks.
bool Blank(char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; }
bool DigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

bool Joins(const std::string& t, char c) {
    std::string tc = t + c;
    // A minus cannot extend a token that has begun, so "5-3" splits into three.
    if (tc.find('-', 1) != std::string::npos) return false;
    // An empty token takes whatever comes, which is how NextToken gets past leading blanks.
    if (t.empty()) return true;
    if (DigitOrPoint(t.back()) && DigitOrPoint(c)) return true;
    if (tc == ">=" || tc == "<=" || tc == "<>") return true;
    // "max(" grows through "ma" and "max", each a part of that text. Letters that form no part of
    // it, such as "in", come out as separate tokens.
    return std::string_view("max(").find(tc) != std::string_view::npos;
}

}  // namespace

std::string TCalcExpr::NextToken() {
    // Eof is set by the call after the one that returned the final "#", not together with it.
    if (pos_ >= text_.size()) {
        Eof = true;
        return {};
    }
    std::string t;
    char c = text_[pos_++];
    if (!Blank(c)) t += c;
    while (pos_ < text_.size()) {
        // The character is looked at before it is taken, so one that does not join is left to
        // start the next token.
        c = text_[pos_];
        if (!Joins(t, c)) break;
        ++pos_;
        if (!Blank(c)) t += c;
    }
    return t;
}

namespace {

// The position is the operator's number and must agree with the constants below and with the rows
// and columns of kTable. Entry 0 is no operator.
constexpr std::array<std::string_view, 18> kOps = {"",   "+",  "-",  "*", "/", "(", ")", "#", ">",
                                                   "<",  ">=", "<=", "=", "<>", "&", ":", ",", "max("};

// Rows: the operator on top; columns: the incoming one (both 1..17).
constexpr const char* kTable[17] = {
    ">><<<>>>>>>>>>>><",  // +
    ">><<<>>>>>>>>>>><",  // -
    ">>>><>>>>>>>>>>><",  // *
    ">>>><>>>>>>>>>>><",  // /
    "<<<<<=><<<<<<<<<<",  // (
    ">>>>=>>>>>>>>>>>=",  // )
    "<<<<<<<<<<<<<<<<<",  // #
    "<<<<<>>>>>>>>>>><",  // >
    "<<<<<>>>>>>>>>>><",  // <
    "<<<<<>>>>>>>>>>><",  // >=
    "<<<<<>>>>>>>>>>><",  // <=
    "<<<<<>>>>>>>>>>><",  // =
    "<<<<<>>>>>>>>>>><",  // <>
    "<<<<<>><<<<<<>>><",  // &
    "<<<<<>><<<<<<<>><",  // :
    "<<<<<=><<<<<<<<<<",  // ,
    "<<<<<=><<<<<<<<<<",  // max(
};

constexpr int kPlus = 1, kMinus = 2, kMul = 3, kDiv = 4, kOpen = 5, kHash = 7, kGt = 8, kLt = 9, kGe = 10,
              kLe = 11, kEq = 12, kNe = 13, kAnd = 14, kColon = 15, kComma = 16, kMax = 17;
constexpr int kMaxArgs = 20;

[[noreturn, gnu::noinline, gnu::cold]] void ThrowNotFinite() {
    throw CalcError("floating point overflow or division by zero");
}

// With IEEE doubles a division by zero does not stop the program but gives infinity or NaN. This
// turns 1/0 and 0/0 into a CalcError before the result is formatted.
inline double Checked(double r) {
    if (!std::isfinite(r)) [[unlikely]] ThrowNotFinite();
    return r;
}

}  // namespace

int OperatorIndex(std::string_view token) {
    // Starts at 1 so that an empty text yields 0 and does not match the empty entry.
    for (int i = 1; i <= 17; ++i)
        if (kOps[i] == token) return i;
    return 0;
}

// '<' holds the incoming operator back, '>' applies the one on top, '=' closes a bracket. In 2+3*4
// the "*" meets "+" and gets '<', so the product comes first; in 2*3+4 it is '>'. Neither argument
// may be 0, as the index would fall before the table.
char Precedence(int top, int incoming) { return kTable[top - 1][incoming - 1]; }

// ---- the text evaluator ----

namespace {

std::string ApplyText(int op, const std::string& a, const std::string& b, const std::string& lastBinary) {
    auto num = [](const std::string& s) { return ReadNumberOrThrow(s); };
    switch (op) {
        case kPlus:
            if (!a.empty() && !b.empty()) return FormatNumber(Checked(num(a) + num(b)));
            if (a.empty() && b.empty()) return "0";
            // One side is empty here, so joining returns the other text as it stands, without
            // reading it as a number.
            return a + b;
        case kMinus:
            // An empty left side makes the minus a sign.
            if (!a.empty()) return FormatNumber(Checked(num(a) - num(b)));
            return FormatNumber(Checked(-num(b)));
        case kMul: return FormatNumber(Checked(num(a) * num(b)));
        case kDiv: return FormatNumber(Checked(num(a) / num(b)));
        case kGt: return num(a) > num(b) ? "1" : "0";
        case kLt: return num(a) < num(b) ? "1" : "0";
        case kGe: return num(a) >= num(b) ? "1" : "0";
        case kLe: return num(a) <= num(b) ? "1" : "0";
        case kEq: return num(a) == num(b) ? "1" : "0";
        case kNe: return num(a) != num(b) ? "1" : "0";
        case kAnd:
            // Returns before the right side is read, so a text there that is no number raises
            // nothing when the left is 0.
            if (num(a) == 0) return "0";
            return num(b) != 0 ? "1" : "0";
        // A condition and its value: "3>2:5" gives "5" and "2>3:5" gives "0". The value is passed
        // on as text, neither checked nor reformatted.
        case kColon: return num(a) != 0 ? b : "0";
        // Reached when a bracket is applied like an operator. In "(2+3" the end mark takes the
        // open bracket off, and the last result, "5", is pushed again.
        default: return lastBinary;
    }
}

}  // namespace

std::string Calc(const std::string& formula) {
    double dummy;
    // A text that is already a number comes back unchanged: "1.50" does not become "1.5".
    if (ReadNumber(formula, dummy)) return formula;
    TCalcExpr expr(formula);
    TCalcStack ops, vals;
    ops.Push("#");
    std::string lastBinary, lastFunc;
    std::string tok = expr.NextToken();
    for (;;) {
        if (tok == "#" && ops.Peek() == "#") break;
        // A comma outside max( can take the bottom mark off the stack, as in "1,2)". The end mark
        // is then pushed as an operator, and Eof ends the loop.
        if (expr.Eof) break;
        int op = OperatorIndex(tok);
        if (op == 0) {
            // Operands go in unread; a text that is no number raises only when an operation needs
            // its value.
            vals.Push(tok);
            tok = expr.NextToken();
            continue;
        }
        int top = OperatorIndex(ops.Peek());
        if (top == 0) top = kHash;  // an emptied operator stack acts as its bottom mark
        char rel = Precedence(top, op);
        if (rel == '<') {
            ops.Push(tok);
            tok = expr.NextToken();
        } else if (rel == '=') {
            std::string o = ops.Pop();
            // A plain bracket just disappears, since its value is already on top of vals.
            if (o != "(") {
                int n = 1;
                // Commas wait on the stack until the bracket closes, and one more than their
                // number is the argument count: max(1,5,3) pops two commas, so n = 3.
                while (o == ",") {
                    ++n;
                    o = ops.Pop();
                }
                if (o != "max(") n = 0;
                if (n > kMaxArgs) throw CalcError("too many arguments of max(");
                if (o == "max(") {
                    double best = 0;
                    for (int i = 0; i < n; ++i) {
                        double v = ReadNumberOrThrow(vals.Pop());
                        // The first value replaces the starting 0, so 0 is no lower bound:
                        // max(0-3,0-7) gives -3.
                        if (i == 0 || v > best) best = v;
                    }
                    lastFunc = FormatNumber(best);
                }
                vals.Push(lastFunc);
            }
            tok = expr.NextToken();
        } else {
            // The incoming token is kept and compared again with the new top, so one token can set
            // off several operations in a row.
            std::string o = ops.Pop();
            // The right operand was pushed last and must be popped first, or subtraction and
            // division would be reversed.
            std::string b = vals.Pop();
            std::string a = vals.Pop();
            std::string r = ApplyText(OperatorIndex(o), a, b, lastBinary);
            lastBinary = r;
            vals.Push(std::move(r));
        }
    }
    return vals.Peek();
}

// ---- compiled formulas ----

std::vector<std::string> SplitAt(const std::string& text, const std::string& placeholder) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = text.find(placeholder, start);
        if (p == std::string::npos) break;
        out.push_back(text.substr(start, p - start));
        start = p + placeholder.size();
    }
    out.push_back(text.substr(start));
    return out;
}

namespace {

constexpr char kMarker = '\xFF';

// The characters that could merge with the amount's digits. The marker is among them, so two
// amounts side by side are refused too.
bool Alnum(char c) { return DigitOrPoint(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == kMarker; }

using Val = CompiledFormula::Val;

[[noreturn, gnu::noinline, gnu::cold]] void ThrowNotANumber(uint8_t kind) {
    throw CalcError(kind == 0 ? "'' is not a valid floating point value" : "not a valid floating point value");
}

inline double NumOf(const Val& v) {
    if (v.kind != 1) [[unlikely]] ThrowNotANumber(v.kind);
    return v.num;
}

Val Number(double d) { return Val{1, d}; }

// Mirrors ApplyText case by case, with kind 0 for the empty text and Round15 for writing a result
// and reading it back. A change in one must be made in the other, or the two evaluators drift
// apart.
Val ApplyVal(int op, const Val& a, const Val& b, const Val& lastBinary) {
    switch (op) {
        case kPlus:
            if (a.kind && b.kind) return Number(Round15(Checked(NumOf(a) + NumOf(b))));
            if (!a.kind && !b.kind) return Number(0);
            return a.kind ? a : b;
        case kMinus:
            if (a.kind) return Number(Round15(Checked(NumOf(a) - NumOf(b))));
            return Number(Round15(Checked(-NumOf(b))));
        case kMul: return Number(Round15(Checked(NumOf(a) * NumOf(b))));
        case kDiv: return Number(Round15(Checked(NumOf(a) / NumOf(b))));
        case kGt: return Number(NumOf(a) > NumOf(b) ? 1 : 0);
        case kLt: return Number(NumOf(a) < NumOf(b) ? 1 : 0);
        case kGe: return Number(NumOf(a) >= NumOf(b) ? 1 : 0);
        case kLe: return Number(NumOf(a) <= NumOf(b) ? 1 : 0);
        case kEq: return Number(NumOf(a) == NumOf(b) ? 1 : 0);
        case kNe: return Number(NumOf(a) != NumOf(b) ? 1 : 0);
        case kAnd:
            if (NumOf(a) == 0) return Number(0);
            return Number(NumOf(b) != 0 ? 1 : 0);
        case kColon: return NumOf(a) != 0 ? b : Number(0);
        default: return lastBinary;
    }
}

}  // namespace

// Runs the loop of Calc with operators only and records what it would do to the values, so every
// branch below must match its counterpart there. Each early return of an f that is not usable
// sends the caller back to Calc.
CompiledFormula CompiledFormula::Compile(const std::vector<std::string>& segments) {
    CompiledFormula f;
    // The marker byte never occurs in UTF-8; a text that holds it stays
    // with the text evaluator.
    for (const auto& seg : segments)
        if (seg.find(kMarker) != std::string::npos) return f;
    std::string text;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i) text += kMarker;
        text += segments[i];
    }
    // The amount's digits must stay one token whatever they are.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kMarker) continue;
        // An amount of 50 in "2jsje" would read as 250, which code laid out in advance cannot
        // reproduce.
        if ((i > 0 && Alnum(text[i - 1])) || (i + 1 < text.size() && Alnum(text[i + 1]))) return f;
    }
    int markers = static_cast<int>(segments.size()) - 1;
    std::string probe;
    // With a digit in place of each amount, this asks whether Calc would take the whole text as
    // one number.
    for (char c : text) probe += c == kMarker ? '1' : c;
    double v;
    if (ReadNumber(probe, v)) {
        if (markers == 0) {
            f.whole_ = true;
            // Kept without rounding, as Calc returns such a text untouched.
            f.wholeConst_ = Number(v);
            f.usable_ = true;
            return f;
        }
        // Only "[blanks][sign]jsje[blanks]" reads as a number with any amount.
        std::string t = text;
        size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
        std::string core = t.substr(a, b - a + 1);
        if (markers == 1 && (core == std::string(1, kMarker) || core == std::string("+") + kMarker ||
                             core == std::string("-") + kMarker)) {
            f.whole_ = true;
            f.wholeAmount_ = true;
            f.wholeSign_ = core[0] == '-' ? -1 : 1;
            f.usable_ = true;
        }
        return f;
    }
    // Lay out the stack code by running the evaluator over the tokens.
    TCalcExpr expr(text);
    std::vector<int> ops{kHash};
    // Follows the number of values Evaluate will have on its stack at this point. Evaluate pushes
    // without a bounds check, so each instruction must change depth here exactly as it changes sp
    // there.
    int depth = 0;
    auto popOp = [&]() -> int {
        if (ops.empty()) return -1;  // an empty text: no operator
        int o = ops.back();
        ops.pop_back();
        return o;
    };
    std::string tok = expr.NextToken();
    for (;;) {
        int topOp = ops.empty() ? -1 : ops.back();
        if (tok == "#" && topOp == kHash) break;
        if (expr.Eof) break;
        int op = OperatorIndex(tok);
        if (op == 0) {
            if (tok == std::string(1, kMarker)) {
                f.code_.push_back({Op::PushAmount});
            } else {
                Val c;
                double d;
                // A text that is no number is stored as kind 2 and raises during Evaluate, if an
                // operation reads it; compiling does not fail on it.
                if (ReadNumber(tok, d)) c = Number(d);
                else c.kind = 2;
                f.consts_.push_back(c);
                f.code_.push_back({Op::PushConst, 0, static_cast<int32_t>(f.consts_.size() - 1)});
            }
            f.maxDepth_ = std::max(f.maxDepth_, ++depth);
            tok = expr.NextToken();
            continue;
        }
        int top = topOp <= 0 ? kHash : topOp;
        char rel = Precedence(top, op);
        if (rel == '<') {
            ops.push_back(op);
            tok = expr.NextToken();
        } else if (rel == '=') {
            int o = popOp();
            if (o != kOpen) {
                int n = 1;
                while (o == kComma) {
                    ++n;
                    o = popOp();
                }
                if (o != kMax) n = 0;
                if (n > kMaxArgs) {
                    // The partial code is dropped and the formula stays unusable.
                    f.code_.clear();
                    f.usable_ = false;
                    return f;  // the text evaluator reports it
                }
                if (o == kMax) {
                    f.code_.push_back({Op::Max, static_cast<uint8_t>(n)});
                    depth = std::max(0, depth - n);
                } else {
                    f.code_.push_back({Op::OtherFunc});
                }
                f.maxDepth_ = std::max(f.maxDepth_, ++depth);
            }
            tok = expr.NextToken();
        } else {
            int o = popOp();
            // With no operator left 0 is stored, which ApplyVal answers with the last binary
            // result.
            f.code_.push_back({Op::Binary, static_cast<uint8_t>(o < 0 ? 0 : o)});
            depth = std::max(0, depth - 2) + 1;
            f.maxDepth_ = std::max(f.maxDepth_, depth);
        }
    }
    f.usable_ = true;
    // The code of a chain: the amount, then pairs of a number and an arithmetic operator.
    bool chain = f.code_.size() >= 3 && f.code_.size() % 2 == 1 && f.code_[0].op == Op::PushAmount;
    // "jsje*0.2-555" has the code amount, 0.2, *, 555, - and gives the steps (*, 0.2) and (-,
    // 555). "jsje-2*3" puts two constants in a row, so the test for a binary operator fails and
    // the stack code is used.
    for (size_t i = 1; chain && i + 1 < f.code_.size(); i += 2) {
        const Instr& c = f.code_[i];
        const Instr& o = f.code_[i + 1];
        chain = c.op == Op::PushConst && f.consts_[c.konst].kind == 1 && o.op == Op::Binary &&
                (o.oper == kPlus || o.oper == kMinus || o.oper == kMul || o.oper == kDiv);
        if (chain) f.steps_.push_back({o.oper, f.consts_[c.konst].num});
    }
    f.chain_ = chain;
    // Steps gathered before the test failed would be an incomplete formula.
    if (!chain) f.steps_.clear();
    return f;
}

double CompiledFormula::Evaluate(double amount) const {
    if (whole_) return wholeAmount_ ? wholeSign_ * amount : NumOf(wholeConst_);
    if (chain_) {
        // Both sides are numbers at every step: what ApplyVal gives for them.
        double x = amount;
        for (const Step& s : steps_) {
            // Rounds after every step and not just at the end, because Calc turns each
            // intermediate result into a text of fifteen digits. For "jsje*0.2-555" and 10000 x
            // goes to 2000 and then to 1445.
            switch (s.oper) {
                case kPlus: x = Round15(Checked(x + s.konst)); break;
                case kMinus: x = Round15(Checked(x - s.konst)); break;
                case kMul: x = Round15(Checked(x * s.konst)); break;
                default: x = Round15(Checked(x / s.konst)); break;
            }
        }
        return x;
    }
    constexpr int kInline = 32;
    // Slots are written before they are read: no clearing of the whole stack per call.
    union Slot {
        Slot() {}
        Val v;
    };
    // The slots are walked through a Val pointer, so a slot must be no larger than a Val.
    static_assert(sizeof(Slot) == sizeof(Val));
    Slot inlineStack[kInline];
    std::vector<Val> heap;
    Val* stack = &inlineStack[0].v;
    // maxDepth_ from Compile is the only bound on the pushes below.
    if (maxDepth_ > kInline) {
        heap.resize(maxDepth_);
        stack = heap.data();
    }
    int sp = 0;
    Val lastBinary, lastFunc;
    // Gives an empty value from an empty stack, as TCalcStack::Pop does.
    auto pop = [&]() -> Val { return sp > 0 ? stack[--sp] : Val{}; };
    for (const Instr& in : code_) {
        switch (in.op) {
            case Op::PushConst: stack[sp++] = consts_[in.konst]; break;
            case Op::PushAmount: stack[sp++] = Number(amount); break;
            case Op::Binary: {
                Val b = pop();
                Val a = pop();
                Val r = ApplyVal(in.oper, a, b, lastBinary);
                lastBinary = r;
                stack[sp++] = r;
                break;
            }
            case Op::Max: {
                double best = 0;
                for (int i = 0; i < in.oper; ++i) {
                    double v = NumOf(pop());
                    if (i == 0 || v > best) best = v;
                }
                // An argument may be the raw amount or a constant with more than fifteen digits,
                // so the maximum is rounded as FormatNumber does in Calc.
                lastFunc = Number(Round15(best));
                stack[sp++] = lastFunc;
                break;
            }
            // Repeats the last maximum, or an empty value if there has been none.
            case Op::OtherFunc: stack[sp++] = lastFunc; break;
        }
    }
    // Calc would hand back whatever text is left; here a missing value or one that is no number
    // raises CalcError.
    return NumOf(sp > 0 ? stack[sp - 1] : Val{});
}

}  // namespace codedict
