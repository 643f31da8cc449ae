// The formula language: a table of expressions and results, the precedence
// levels pair by pair, the errors, number texts, and the compiled form
// checked against the text evaluator over many generated formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/winsys/money.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/calc_expr.h"

namespace codedict {
namespace {

struct Case {
    const char* formula;
    const char* result;
};

TEST(CalcExpr, TableOfExpressions) {
    const Case cases[] = {
        {"2+3*4", "14"}, {"(2+3)*4", "20"}, {"max(1,5,3)", "5"}, {"max(7)", "7"}, {"5>3", "1"},
        {"1&0", "0"}, {"1:7", "7"}, {"0:7", "0"}, {"-5*2", "-10"}, {"1 + 2", "3"}, {"MAX(2,9)", "9"},
        {"0.1*3", "0.3"}, {"0.20", "0.20"}, {"", ""}, {"+5", "+5"}, {"0+5", "5"}, {"10/4", "2.5"},
        {"max(1.5,0)", "1.5"}, {"1+", "1"}, {"x", "x"}, {"1e5*2", "10"}, {"max(2,3)*2", "6"}, {"max(1,max(4,2))", "4"}, {"1/3", "0.333333333333333"},
        {"2/3", "0.666666666666667"}, {"0.000001*1", "1E-6"}, {"0.00001*1", "0.00001"},
        {"1000000000000000*10", "1E16"}, {"123456789012345*10", "1.23456789012345E15"},
        {"100000000000000*1", "100000000000000"}, {"(2)", "2"}, {"((1+2))", "3"},
        {"max (1,2)", ""}, {"(1", ""}, {"1 2", "2"}, {"7#8", "7"},
        // A piecewise wage formula of the monthly table.
        {"(5000>3000&5000<=12000):(5000*0.1-210)", "290"},
        {"(2000>3000&2000<=12000):(2000*0.1-210)", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Calc(c.formula), c.result) << c.formula;
}

TEST(CalcExpr, PrecedenceLevelsPairByPair) {
    const Case cases[] = {
        // * / bind tighter than + -, one level each, grouping from the left.
        {"1+2*3", "7"}, {"2*3+1", "7"}, {"1-6/2", "-2"}, {"6/2-1", "2"}, {"8-2-3", "3"}, {"8/2/2", "2"},
        {"2*3/4", "1.5"}, {"8-2+3", "9"}, {"2-3*4", "-10"},
        // + - bind tighter than the comparisons.
        {"1+2>2", "1"}, {"2>1+2", "0"}, {"5-1=4", "1"}, {"4=5-1", "1"},
        // The six comparisons share one level, from the left.
        {"3>2>0", "1"}, {"1<2=1", "1"}, {"2>=2<>0", "1"}, {"2<=1", "0"}, {"1<>1", "0"}, {"3<2=0", "1"},
        // Comparisons bind tighter than &.
        {"2>1&3>2", "1"}, {"2>1&3<2", "0"}, {"0&1>0", "0"},
        // & binds tighter than :.
        {"0&1:5", "0"}, {"1&1:5", "5"}, {"1:1&0", "0"},
        // : is looser than arithmetic and comparisons.
        {"1:2+3", "5"}, {"3>2:4", "4"}, {"1:2*3", "6"},
        // , separates function arguments, loosest of all.
        {"max(1+2,2*2)", "4"}, {"max(1:7,3)", "7"}, {"max(2>1,0)", "1"},
        // Parentheses override every level.
        {"(1+2)*3", "9"}, {"2*(3+1)", "8"}, {"(1:0)+5", "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(Calc(c.formula), c.result) << c.formula;
}

// The precedence table read as levels: for two binary operators the one on
// top is reduced when it binds at least as tightly (grouping from the left);
// "(" and "max(" are always pushed, ")" and "#" reduce every binary operator.
TEST(CalcExpr, PrecedenceTableMatchesTheLevels) {
    auto level = [](std::string_view op) {
        if (op == "*" || op == "/") return 6;
        if (op == "+" || op == "-") return 5;
        if (op == ">" || op == "<" || op == ">=" || op == "<=" || op == "=" || op == "<>") return 4;
        if (op == "&") return 3;
        if (op == ":") return 2;
        return 1;  // ","
    };
    const std::vector<std::string> binary = {"+", "-", "*", "/", ">", "<", ">=", "<=", "=", "<>", "&", ":"};
    for (const auto& top : binary) {
        for (const auto& in : binary) {
            char want = level(top) >= level(in) ? '>' : '<';
            EXPECT_EQ(Precedence(OperatorIndex(top), OperatorIndex(in)), want) << top << " " << in;
        }
        EXPECT_EQ(Precedence(OperatorIndex(top), OperatorIndex(",")), '>') << top;
        EXPECT_EQ(Precedence(OperatorIndex(top), OperatorIndex("(")), '<') << top;
        EXPECT_EQ(Precedence(OperatorIndex(top), OperatorIndex("max(")), '<') << top;
        EXPECT_EQ(Precedence(OperatorIndex(top), OperatorIndex(")")), '>') << top;
        EXPECT_EQ(Precedence(OperatorIndex(top), OperatorIndex("#")), '>') << top;
        // Inside a group or an argument list every operator is pushed.
        for (const char* open : {"(", ",", "max(", "#"})
            EXPECT_EQ(Precedence(OperatorIndex(open), OperatorIndex(top)), '<') << open << " " << top;
    }
    EXPECT_EQ(Precedence(OperatorIndex("("), OperatorIndex(")")), '=');
    EXPECT_EQ(Precedence(OperatorIndex(","), OperatorIndex(")")), '=');
    EXPECT_EQ(Precedence(OperatorIndex("max("), OperatorIndex(")")), '=');
    EXPECT_EQ(OperatorIndex("x"), 0);
    EXPECT_EQ(OperatorIndex("max"), 0);
}

TEST(CalcExpr, Errors) {
    // A minus after a comma takes the argument before it as its left side,
    // leaving max( one argument short.
    for (const char* f : {"3*-2", "1/0", "a+1", "-", "max(1,)", "2*1.2.3", "max(1.5,-2)"})
        EXPECT_THROW(Calc(f), CalcError) << f;
    // B is not read when A is 0.
    EXPECT_EQ(Calc("0&x"), "0");
    // The text of B passes ":" unread.
    EXPECT_EQ(Calc("1:x"), "x");
    std::string many = "max(";
    for (int i = 0; i < 21; ++i) many += (i ? ",1" : "1");
    EXPECT_THROW(Calc(many + ")"), CalcError);
}

TEST(CalcExpr, Tokens) {
    TCalcExpr e("max(12.5 , >=x");
    std::vector<std::string> toks;
    for (std::string t = e.NextToken(); !e.Eof; t = e.NextToken()) toks.push_back(t);
    EXPECT_EQ(toks, (std::vector<std::string>{"max(", "12.5", ",", ">=", "x", "#"}));
    TCalcExpr m("max (");
    EXPECT_EQ(m.NextToken(), "max");
    EXPECT_EQ(m.NextToken(), "(");
    TCalcExpr n("3-2");
    EXPECT_EQ(n.NextToken(), "3");
    EXPECT_EQ(n.NextToken(), "-");
}

TEST(CalcExpr, NumberTexts) {
    double v;
    EXPECT_TRUE(ReadNumber(" 1.5 ", v));
    EXPECT_EQ(v, 1.5);
    EXPECT_TRUE(ReadNumber("-2E3", v));
    EXPECT_EQ(v, -2000);
    EXPECT_TRUE(ReadNumber(".5", v));
    EXPECT_FALSE(ReadNumber("", v));
    EXPECT_FALSE(ReadNumber("1e", v));
    EXPECT_FALSE(ReadNumber("1,5", v));
    EXPECT_FALSE(ReadNumber("max", v));
    EXPECT_EQ(FormatNumber(0.1 + 0.2), "0.3");
    EXPECT_EQ(FormatNumber(-1.5e15), "-1.5E15");
    EXPECT_EQ(FormatNumber(1e-5), "0.00001");
    EXPECT_EQ(FormatNumber(9e-6), "9E-6");
    EXPECT_EQ(FormatNumber(123456.7), "123456.7");
    EXPECT_EQ(FormatNumber(-0.0), "0");
}

TEST(CalcExpr, Round15MatchesTheTextForm) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mant(-10, 10);
    std::uniform_int_distribution<int> ex(-12, 20);
    for (int i = 0; i < 200000; ++i) {
        double v = mant(rng) * std::pow(10.0, ex(rng));
        ASSERT_EQ(Round15(v), std::strtod(FormatNumber(v).c_str(), nullptr)) << v;
    }
    for (double v : {0.1 + 0.2, 1234567890123455.0, 2469.1340000000002, 1e-9, 5e20})
        EXPECT_EQ(Round15(v), std::strtod(FormatNumber(v).c_str(), nullptr)) << v;
    // Taxes of four-decimal amounts, and values next to a tie at the sixteenth digit.
    std::uniform_int_distribution<int64_t> raw(0, 2'000'000'000'000);
    for (int i = 0; i < 100000; ++i) {
        double amount = static_cast<double>(raw(rng)) / 10000;
        for (double rate : {0.03, 0.1, 0.2, 0.25, 0.45}) {
            double v = amount * rate - 105;
            ASSERT_EQ(Round15(v), std::strtod(FormatNumber(v).c_str(), nullptr)) << v;
        }
    }
    std::uniform_int_distribution<int64_t> digits(100'000'000'000'000, 999'999'999'999'999);
    std::uniform_int_distribution<int> scale(0, 14);
    for (int i = 0; i < 100000; ++i) {
        double tie = (static_cast<double>(digits(rng)) + 0.5) / std::pow(10.0, scale(rng));
        for (double v : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)})
            ASSERT_EQ(Round15(v), std::strtod(FormatNumber(v).c_str(), nullptr)) << v;
    }
}

// The four-decimal amount of a fifteen-digit result is what its decimal
// text reads as, ties to even, for either sign; a double that is no
// fifteen-digit decimal is left to the text.
TEST(CalcExpr, MoneyOfAFifteenDigitDecimalIsWhatItsTextReadsAs) {
    auto viaText = [](double v) { return winsys::Currency::FromDouble(v, winsys::Rounding::HalfEven).raw(); };
    std::mt19937_64 rng(11);
    std::uniform_int_distribution<int64_t> raw(0, 2'000'000'000'000);
    int checked = 0;
    for (int i = 0; i < 100000; ++i) {
        double amount = static_cast<double>(raw(rng)) / 10000;
        for (double rate : {0.03, 0.1, 0.2, 0.25, 0.45, 0.035}) {
            // Taxes (many end in a half at the fifth decimal), their negatives, and tiny values.
            for (double v : {Round15(Round15(amount * rate) - 105), -Round15(amount * rate), Round15(amount * rate / 1e6)}) {
                int64_t got;
                if (!MoneyRawOfDecimal15(v, got)) continue;
                ++checked;
                ASSERT_EQ(got, viaText(v)) << FormatNumber(v);
            }
        }
    }
    EXPECT_GT(checked, 1'500'000);
    struct Tie {
        double v;
        int64_t raw;
    } ties[] = {{0.00015, 2}, {-0.00025, -2}, {12.34565, 123456}, {12.34575, 123458},
                {99999.99995, 1'000'000'000}, {0, 0}};
    for (const Tie& t : ties) {
        int64_t got = -1;
        EXPECT_TRUE(MoneyRawOfDecimal15(t.v, got)) << t.v;
        EXPECT_EQ(got, t.raw) << t.v;
        EXPECT_EQ(got, viaText(t.v)) << t.v;
    }
    int64_t got;
    EXPECT_FALSE(MoneyRawOfDecimal15(0.1 + 0.2, got));  // 0.30000000000000004
    EXPECT_FALSE(MoneyRawOfDecimal15(0.00005, got));    // its fifteen digits need nineteen decimals
    EXPECT_FALSE(MoneyRawOfDecimal15(123456789012.5, got));  // fewer than four decimals of room
}

// Evaluates with the text evaluator the way the dictionary does: amount
// text put in, result trimmed and read as a number.
bool TextEval(const std::string& formula, double amount, double& out) {
    std::string text = winsys::ReplaceAll(formula, "jsje", FormatNumber(amount));
    try {
        return ReadNumber(winsys::Trim(Calc(text)), out);
    } catch (const CalcError&) {
        return false;
    }
}

TEST(CalcExpr, CompiledFormulaAgreesWithTheTextEvaluator) {
    const std::vector<std::string> alphabet = {"1",  "2.5", "0",  "jsje", "jsje", "+",  "-", "*",  "/",    "(",  ")",
                                               ">",  "<",   ">=", "<=",   "=",    "<>", "&", ":",  ",",    "max(", " ",
                                               "x",  "800", "0.2", "(",   ")",    "jsje", "3000", "-",  ".",  "MAX("};
    const double amounts[] = {0, 1, 123.45, 800, 3000, 0.0001, 12000.5, 999999999.9999};
    std::mt19937 rng(11);
    int compiled = 0;
    for (int i = 0; i < 30000; ++i) {
        std::string f;
        int len = 1 + static_cast<int>(rng() % 12);
        for (int k = 0; k < len; ++k) f += alphabet[rng() % alphabet.size()];
        CompiledFormula c = CompiledFormula::Compile(SplitAt(f, "jsje"));
        if (!c.Usable()) continue;
        ++compiled;
        for (double a : amounts) {
            double want = 0, got = 0;
            bool ok = TextEval(f, a, want);
            bool cok = true;
            try {
                got = c.Evaluate(a);
            } catch (const CalcError&) {
                cok = false;
            }
            ASSERT_EQ(ok, cok) << "formula [" << f << "] amount " << a;
            if (ok) ASSERT_EQ(want, got) << "formula [" << f << "] amount " << a;
        }
    }
    EXPECT_GT(compiled, 10000);
}

TEST(CalcExpr, PlaceholderNextToDigitsIsNotCompiled) {
    EXPECT_FALSE(CompiledFormula::Compile(SplitAt("2jsje", "jsje")).Usable());
    EXPECT_FALSE(CompiledFormula::Compile(SplitAt("jsje.5", "jsje")).Usable());
    EXPECT_FALSE(CompiledFormula::Compile(SplitAt("jsjejsje", "jsje")).Usable());
    EXPECT_TRUE(CompiledFormula::Compile(SplitAt("(jsje-800)*0.2", "jsje")).Usable());
    EXPECT_FALSE(CompiledFormula::Compile(SplitAt("\xFF+jsje", "jsje")).Usable());
    auto whole = CompiledFormula::Compile(SplitAt(" -jsje ", "jsje"));
    ASSERT_TRUE(whole.Usable());
    EXPECT_EQ(whole.Evaluate(5), -5);
}

}  // namespace
}  // namespace codedict
