// The expression language of the tax formulas: number texts, the tokenizer
// (TCalcExpr), the text stack (TCalcStack), the two-stack operator-
// precedence evaluator Calc over texts, and a compiled form of a formula
// whose amount "jsje" is filled in at each call without parsing again.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace codedict {

// A text that should be a number and is not (or an operation that has no
// finite result).
class CalcError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a decimal number: blanks around, optional sign, digits with an
// optional ".", optional exponent "E".
bool ReadNumber(std::string_view text, double& value);
double ReadNumberOrThrow(std::string_view text);
// The shortest text with at most 15 significant digits; scientific below
// 0.00001 or from 16 digits before the point (1E-6, 1.5E15).
std::string FormatNumber(double v);
// The value of FormatNumber(v) read back.
double Round15(double v);
// When v is the double nearest a decimal of at most fifteen significant
// digits with four to eighteen decimals (as Round15 gives), the raw
// four-decimal amount of that decimal, ties to even: what the shortest
// decimal text of v reads as with half-even rounding. False otherwise.
bool MoneyRawOfDecimal15(double v, int64_t& raw);

class TCalcStack {
public:
    void Push(std::string s) { items_.push_back(std::move(s)); }
    std::string Peek() const { return items_.empty() ? std::string() : items_.back(); }
    std::string Pop();
    size_t Count() const { return items_.size(); }

private:
    std::vector<std::string> items_;
};

class TCalcExpr {
public:
    explicit TCalcExpr(std::string_view formula);
    std::string NextToken();
    bool Eof = false;

private:
    std::string text_;
    size_t pos_ = 0;  // 0-based here
};

// Operator index 1..17 of a token, 0 for an operand.
int OperatorIndex(std::string_view token);
// '<', '=' or '>' for the operator on top (row) and the incoming one.
char Precedence(int top, int incoming);

// Evaluates a formula text; raises CalcError where a text must be read as a
// number and is not.
std::string Calc(const std::string& formula);

// A formula with its amount placeholder, tokenized and laid out as stack
// code once. Evaluate gives the number that Calc's text would read as, for
// an amount that is not negative; callers fall back to Calc otherwise.
class CompiledFormula {
public:
    CompiledFormula() = default;
    // segments: the formula split at its amount placeholders (n+1 texts for
    // n placeholders, other substitutions already made).
    static CompiledFormula Compile(const std::vector<std::string>& segments);
    // False when the amount's text could change the tokens (a placeholder
    // next to a digit, point or letter): use Calc on the text then.
    bool Usable() const { return usable_; }
    // The formula is the amount alone ("jsje", "+jsje", blanks around).
    bool IsAmount() const { return usable_ && whole_ && wholeAmount_ && wholeSign_ > 0; }
    // The formula's number for the amount; raises CalcError like Calc.
    double Evaluate(double amount) const;

    enum class Op : uint8_t { PushConst, PushAmount, Binary, Max, OtherFunc };
    struct Instr {
        Op op;
        uint8_t oper = 0;   // operator index for Binary; argument count for Max
        int32_t konst = -1; // constant index for PushConst
    };
    // A stack value: empty text, a number, or a text that is no number.
    struct Val {
        uint8_t kind = 0;  // 0 empty, 1 number, 2 not a number
        double num = 0;
    };

private:
    bool usable_ = false;
    bool whole_ = false;      // the whole text is a number
    bool wholeAmount_ = false;
    double wholeSign_ = 1;
    Val wholeConst_;
    std::vector<Instr> code_;
    std::vector<Val> consts_;
    int maxDepth_ = 0;
    // "jsje op c op c ...", left to right with number constants and + - * /
    // only (the bracket formulas): evaluated without the stack.
    struct Step {
        uint8_t oper;
        double konst;
    };
    bool chain_ = false;
    std::vector<Step> steps_;
};

// Splits a text at every occurrence of the placeholder, left to right.
std::vector<std::string> SplitAt(const std::string& text, const std::string& placeholder);

}  // namespace codedict
