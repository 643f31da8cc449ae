// The tax formula dictionary: the shipped JSGSConfig.dat with the statutory
// brackets of every period, bracket choice by amount and month, parameters,
// every error, and the built-in monthly and annual-bonus tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>

#include "subapp/services/codedict/jsgs_code_dict.h"
#include "subapp/services/codedict/tests/dict_fixture.h"

// Counts the allocations of the calling thread while asked to: the formula
// lookup runs for every income row and must not touch the heap.
namespace {
// Per thread, so allocations by other threads cannot disturb a measurement.
thread_local bool tCountNew = false;
thread_local long tNewCount = 0;
}  // namespace

// Replaces the allocation function of the whole test program, so it must behave like the normal
// one while counting is off. A request for zero bytes still has to give a non-null pointer, hence
// malloc(1), and a failure has to throw.
void* operator new(std::size_t n) {
    if (tCountNew) ++tNewCount;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both delete forms have to give it back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace codedict {
namespace {

using winsys::Currency;

// Meant for literals that are valid amounts: the parse result is dereferenced without a check.
Currency C(const char* s) { return *Currency::Parse(s); }

// Tests fill the dictionary in one of two ways: LoadXmlText takes the plain XML, while UpdateDict
// reads the enciphered file from the configuration folder. Tests about computing use the first way
// or the shipped file; tests about loading use Ship and the second.
class JsgsTest : public test::DictTest {
protected:
    // GoogleTest builds a new fixture object for each test, so each one starts with a dictionary
    // that has no formulas.
    svc::Ref<TJSGSCodeDict> dict{new TJSGSCodeDict()};

    // Writes an enciphered formula file into the configuration folder.
    void Ship(const std::string& xml, const std::string& key = kDefaultDataFileKey) {
        dir.write("JSGSConfig.dat", EncryptDataBytes(xml, key));
    }
    // Shortens the lookup: the amount is given as text and the argument before the parameters is
    // fixed at "1". The three outputs are written even when the call returns -1, and tests rely on
    // that.
    int Se(const std::string& sdxm, const char* amount, const std::string& month, Currency& se, Currency& sl,
           Currency& sskcs, const std::string& params = "") {
        return dict->GetSeSlSskcs(sdxm, se, C(amount), sl, sskcs, month, "1", params);
    }
    // Reads the error of the latest call. A later successful lookup resets it to 1, so it has to
    // be read before the next call.
    int Code() { return dict->GetLastError()->GetErrorCode(); }
    std::string Msg() { return dict->GetLastError()->GetErrorMsg(); }
};

// Five entries, one for each situation. 0101 has three brackets in force from 2011-09-01 to
// 2018-09-30. LW has an upper bound written "MAX" and a formula with a free name. BAD has a lower
// bound that is no number, EMPTY has no formulas, and CASE has a selecting expression that cannot
// be computed. The unknown element at the end has to be ignored.
const char* kSmall = R"(<?xml version="1.0" encoding="UTF-8"?>
<root>
 <individual_income_tax><id>1</id><sdxm>x</sdxm><sdxm_bm>0101</sdxm_bm><qzd>800</qzd><case>jsje</case>
  <formulas_v2 qsrq="20110901" zzrq="20180930">
   <design_formulas><low>0</low><max>1500</max><jsgs>jsje*0.03</jsgs><jsgs_sl>0.03</jsgs_sl><jsgs_sskcs>0</jsgs_sskcs></design_formulas>
   <design_formulas><low>1500</low><max>4500</max><jsgs>jsje*0.1-105</jsgs><jsgs_sl>0.1</jsgs_sl><jsgs_sskcs>105</jsgs_sskcs></design_formulas>
   <design_formulas><low>4500</low><max>max</max><jsgs>jsje*0.2-555</jsgs><jsgs_sl>0.2</jsgs_sl><jsgs_sskcs>555</jsgs_sskcs></design_formulas>
  </formulas_v2>
 </individual_income_tax>
 <individual_income_tax><sdxm_bm>LW</sdxm_bm><qzd>800</qzd><case>jsje-qzd</case>
  <formulas><design_formulas><low>-100000</low><max>MAX</max><jsgs>(jsje-qzd)*rate</jsgs><jsgs_sl>jsje/jsje*0.2</jsgs_sl><jsgs_sskcs>qzd-800</jsgs_sskcs></design_formulas></formulas>
 </individual_income_tax>
 <individual_income_tax><sdxm_bm>BAD</sdxm_bm><case>jsje</case>
  <formulas><design_formulas><low>abc</low><max>max</max><jsgs>jsje</jsgs><jsgs_sl>0.2</jsgs_sl><jsgs_sskcs>0</jsgs_sskcs></design_formulas></formulas>
 </individual_income_tax>
 <individual_income_tax><sdxm_bm>EMPTY</sdxm_bm><case>jsje</case></individual_income_tax>
 <individual_income_tax><sdxm_bm>CASE</sdxm_bm><case>jsje*</case>
  <formulas><design_formulas><low>0</low><max>max</max><jsgs>jsje</jsgs><jsgs_sl></jsgs_sl><jsgs_sskcs>0</jsgs_sskcs></design_formulas></formulas>
 </individual_income_tax>
 <other/>
</root>)";

TEST_F(JsgsTest, ShippedFileLoadsFromTheInstallation) {
    // With an empty folder name the path below would begin at the root of the file system, so the
    // test stops here with a clear reason.
    ASSERT_FALSE(testkit::DistDir().empty());
    env->configsPath = testkit::DistDir() + "/DKDJ/Configs/";
    ASSERT_EQ(dict->UpdateDict(0), 0) << Msg();
    std::vector<std::string> codes;
    // Only presence is checked; further codes in the shipped file and their order do not matter.
    for (const auto& t : dict->TaxTypes()) codes.push_back(t.sdxm_bm);
    for (const char* c : {"0101", "0102", "0103", "0104", "0105", "0106", "0107", "0108", "0109", "0110", "0111",
                          "0112", "0113", "0401", "0501", "0601", "0701", "0801", "0802", "0803", "0901", "0902",
                          "0904", "0905", "0906", "0907", "0999", "1001", "9901", "9999"})
        EXPECT_NE(std::find(codes.begin(), codes.end(), c), codes.end()) << c;
}

// Each statutory monthly wage table: at every upper bound the bracket's own
// rate and quick deduction, one cent above it the next bracket's; the
// formula file agrees with the built-in table of the same month.
TEST_F(JsgsTest, ShippedWageTablesAtEveryBracketBoundary) {
    env->configsPath = testkit::DistDir() + "/DKDJ/Configs/";
    ASSERT_EQ(dict->UpdateDict(0), 0);
    // `upper` has one element fewer than `rate` and `deduction`, because the last bracket has no
    // upper bound. The 2011 and 2018 tables are each probed with two months; 201809 and 201810 are
    // the last month of one and the first of the next.
    struct Era {
        const char* month;
        std::vector<int> upper, rate, deduction;
    } eras[] = {
        {"201012", {500, 2000, 5000, 20000, 40000, 60000, 80000, 100000}, {5, 10, 15, 20, 25, 30, 35, 40, 45},
         {0, 25, 125, 375, 1375, 3375, 6375, 10375, 15375}},
        {"201109", {1500, 4500, 9000, 35000, 55000, 80000}, {3, 10, 20, 25, 30, 35, 45}, {0, 105, 555, 1005, 2755, 5505, 13505}},
        {"201809", {1500, 4500, 9000, 35000, 55000, 80000}, {3, 10, 20, 25, 30, 35, 45}, {0, 105, 555, 1005, 2755, 5505, 13505}},
        {"201810", {3000, 12000, 25000, 35000, 55000, 80000}, {3, 10, 20, 25, 30, 35, 45}, {0, 210, 1410, 2660, 4410, 7160, 15160}},
        {"202401", {3000, 12000, 25000, 35000, 55000, 80000}, {3, 10, 20, 25, 30, 35, 45}, {0, 210, 1410, 2660, 4410, 7160, 15160}},
    };
    for (const char* sdxm : {"0101", "0102", "0103", "0104", "0105", "0106", "0107", "0108", "0109", "0110", "0111",
                             "0112", "0113"}) {
        for (const auto& e : eras) {
            // Runs up to and including upper.size(), which is the index of the open last bracket.
            for (size_t i = 0; i <= e.upper.size(); ++i) {
                // Bracket i is probed at its own upper bound and one cent above the bound before
                // it; raw 100 is 0.01. The second bracket of 2011 is thus probed with 4500 and
                // 1500.01. The first bracket has no bound before it and the last has none of its
                // own, so each gets one probe.
                std::vector<std::pair<Currency, size_t>> probes;
                if (i < e.upper.size()) probes.push_back({Currency::FromInt(e.upper[i]), i});
                if (i > 0) probes.push_back({Currency::FromInt(e.upper[i - 1]) + Currency::FromRaw(100), i});
                for (auto [amount, row] : probes) {
                    Currency se, sl, sskcs;
                    ASSERT_EQ(dict->GetSeSlSskcs(sdxm, se, amount, sl, sskcs, e.month, "1", ""), 0) << Msg();
                    // The formula file gives the rate as a fraction, 0.03, while the built-in
                    // table below gives the percentage, 3.
                    EXPECT_EQ(sl, Currency::FromInt(e.rate[row]).Div(100)) << sdxm << " " << e.month << " " << amount.ToPlainString();
                    EXPECT_EQ(sskcs, Currency::FromInt(e.deduction[row])) << e.month << " " << amount.ToPlainString();
                    // Worked for 4500 in the 2011 table: 4500 × 0.10 − 105 = 345.
                    Currency want = amount.Mul(Currency::FromInt(e.rate[row]).Div(100)) - Currency::FromInt(e.deduction[row]);
                    EXPECT_EQ(se, want) << e.month << " " << amount.ToPlainString();
                    Currency bsl, bq;
                    // Kind 3 takes the amount itself as the bracket value, so the same probe must
                    // find the same row as the formula file.
                    dict->GetSlSskcs(3, e.month, amount, bsl, bq);
                    EXPECT_EQ(bsl, Currency::FromInt(e.rate[row])) << e.month << " " << amount.ToPlainString();
                    EXPECT_EQ(bq, Currency::FromInt(e.deduction[row]));
                }
            }
        }
    }
}

TEST_F(JsgsTest, AMonthFrom201810IsNotComputedWithThe2011Table) {
    env->configsPath = testkit::DistDir() + "/DKDJ/Configs/";
    ASSERT_EQ(dict->UpdateDict(0), 0);
    Currency se, sl, q;
    ASSERT_EQ(Se("0101", "5000", "201810", se, sl, q), 0);
    EXPECT_EQ(se, C("290"));  // 5,000 × 10 % − 210, not 5,000 × 20 % − 555
    // One month earlier the same amount still falls under the older table: 5,000 × 20 % − 555 =
    // 445.
    ASSERT_EQ(Se("0101", "5000", "201809", se, sl, q), 0);
    EXPECT_EQ(se, C("445"));
}

// Before the first period of the formula file (1994-01) no wage bracket is
// in force: the lookup answers its no-bracket error, and the dictionary keeps serving.
TEST_F(JsgsTest, AMonthBeforeEveryPeriodHasNoBracket) {
    env->configsPath = testkit::DistDir() + "/DKDJ/Configs/";
    ASSERT_EQ(dict->UpdateDict(0), 0);
    Currency se, sl, q;
    EXPECT_EQ(Se("0101", "5000", "199312", se, sl, q), -1);
    EXPECT_EQ(Code(), 2000015);
    EXPECT_EQ(Msg(), "配置文件中[0101]的公式配置上下界不对");
    EXPECT_EQ(sl, C("1"));  // no default rate in force either
    // "00" opens the list whether or not a bracket is in force, so on its own it means that there
    // are none.
    EXPECT_EQ(dict->GetMonthSlList("0101", "199312"), "00\r\n");
    ASSERT_EQ(Se("0101", "5000", "199401", se, sl, q), 0) << Msg();
    EXPECT_EQ(se, C("625"));  // 5,000 × 15 % − 125
}

TEST_F(JsgsTest, ShippedNonWageItems) {
    env->configsPath = testkit::DistDir() + "/DKDJ/Configs/";
    ASSERT_EQ(dict->UpdateDict(0), 0);
    // The rows sit on both sides of each change. For 0401, 20000 × 0.2 = 4000, but one cent more
    // gives 20000.01 × 0.3 − 2000 = 4000.003. For 0802 the rate falls from 0.2 to 0.1 between
    // 200802 and 200803.
    struct Case {
        const char* sdxm;
        const char* amount;
        const char* month;
        const char* se;
        const char* sl;
        const char* q;
    } cases[] = {
        {"0401", "20000", "201901", "4000", "0.2", "0"},      {"0401", "20000.01", "201901", "4000.003", "0.3", "2000"},
        {"0401", "50000", "201901", "13000", "0.3", "2000"},  {"0401", "50000.01", "201901", "13000.004", "0.4", "7000"},
        {"0501", "10000", "201901", "2000", "0.2", "0"},      {"0601", "100", "201101", "20", "0.2", "0"},
        {"0701", "1000", "202001", "200", "0.2", "0"},        {"0801", "3200", "201901", "640", "0.2", "0"},
        {"0802", "3200", "200802", "640", "0.2", "0"},        {"0802", "3200", "200803", "320", "0.1", "0"},
        {"0803", "1", "201901", "0.2", "0.2", "0"},           {"0901", "100000", "201901", "20000", "0.2", "0"},
        {"0902", "100", "201901", "20", "0.2", "0"},          {"0904", "100", "201901", "20", "0.2", "0"},
        {"0905", "100", "201901", "20", "0.2", "0"},          {"0906", "100", "201901", "20", "0.2", "0"},
        {"0907", "100", "201901", "20", "0.2", "0"},          {"0999", "100", "201901", "20", "0.2", "0"},
        {"1001", "100", "201901", "20", "0.2", "0"},          {"9901", "100", "201901", "20", "0.2", "0"},
        {"9999", "100", "201901", "10", "0.1", "0"},
    };
    for (const auto& c : cases) {
        Currency se, sl, q;
        ASSERT_EQ(Se(c.sdxm, c.amount, c.month, se, sl, q), 0) << c.sdxm << " " << Msg();
        EXPECT_EQ(se, C(c.se)) << c.sdxm << " " << c.amount;
        EXPECT_EQ(sl, C(c.sl)) << c.sdxm;
        EXPECT_EQ(q, C(c.q)) << c.sdxm;
    }
    Currency se, sl, q;
    // The same item answered for 201901 in the table above, so this failure comes from the month
    // and not from the code.
    EXPECT_EQ(Se("9999", "100", "201804", se, sl, q), -1);  // before the pilot: no bracket in force
    EXPECT_EQ(Code(), 2000015);
    EXPECT_EQ(Msg(), "配置文件中[9999]的公式配置上下界不对");
}

// The compiled formulas give what the formula texts give: a parameter
// whose name occurs nowhere sends the same call through the texts.
TEST_F(JsgsTest, CompiledAndTextPathsAgreeOnTheShippedFormulas) {
    env->configsPath = testkit::DistDir() + "/DKDJ/Configs/";
    ASSERT_EQ(dict->UpdateDict(0), 0);
    // A fixed seed makes a failing amount and month come up again on the next run.
    std::mt19937_64 rng(3);
    // The upper limit of 3,000,000,000 raw units is 300,000, enough to pass the highest wage bound
    // of 100,000.
    std::uniform_int_distribution<int64_t> raw(0, 3'000'000'000);
    const char* months[] = {"200801", "201012", "201109", "201809", "201810", "202412"};
    for (const auto& t : dict->TaxTypes()) {
        for (int i = 0; i < 300; ++i) {
            // The first three amounts are fixed at 0, 0.5 and 1, so zero and very small values are
            // tried for each item; the rest are random.
            Currency amount = Currency::FromRaw(i < 3 ? i * 5'000 : raw(rng));
            // The divisor has to match the number of months listed above.
            const char* month = months[rng() % 6];
            Currency se1, sl1, q1, se2, sl2, q2;
            int r1 = dict->GetSeSlSskcs(t.sdxm_bm, se1, amount, sl1, q1, month, "1", "");
            int r2 = dict->GetSeSlSskcs(t.sdxm_bm, se2, amount, sl2, q2, month, "1", "zzzz,1/");
            // Failures have to agree as well: an item with no bracket in a month must fail on both
            // paths, with the same outputs.
            ASSERT_EQ(r1, r2) << t.sdxm_bm << " " << amount.ToPlainString() << " " << month;
            EXPECT_EQ(se1, se2) << t.sdxm_bm << " " << amount.ToPlainString();
            EXPECT_EQ(sl1, sl2);
            EXPECT_EQ(q1, q2);
        }
    }
}

TEST_F(JsgsTest, BracketChoiceByValueAndMonth) {
    // Loads the XML directly, so neither the file nor the cipher plays a part in this test.
    ASSERT_EQ(dict->LoadXmlText(kSmall), 0);
    struct Case {
        const char* amount;
        const char* month;
        int result;
        const char* sl;
    } cases[] = {
        {"0", "201501", 0, "0.03"},        // 0 becomes 0.001 and falls into the bracket with low 0
        {"1500", "201501", 0, "0.03"},     // equal to max: that bracket
        {"1500.0001", "201501", 0, "0.1"}, // above the max: the next bracket
        {"99999999", "201501", 0, "0.2"},  // "max": no upper bound
        {"100", "201108", -1, "1"},        // before the first day: no default rate either
        {"100", "201810", -1, "1"},        // after the last day
    };
    for (const auto& c : cases) {
        Currency se, sl, q;
        EXPECT_EQ(Se("0101", c.amount, c.month, se, sl, q), c.result) << c.amount << " " << c.month;
        // The rate is compared after failures too. It then holds the default rate, which is 1 when
        // no period covers the month.
        EXPECT_EQ(sl, C(c.sl)) << c.amount << " " << c.month;
    }
}

// Dates inside a month, a day 00 and overlapping periods: every month
// chooses the bracket and default rate its dates give, whether the periods
// are looked up by month or by their date texts (a period with a date that
// is not all digits makes the dictionary read the texts).
TEST_F(JsgsTest, MonthsFindThePeriodsTheirDatesGive) {
    // The first change falls inside September 2011, on the 15th. The second period ends on a day
    // 00, just before the third begins. The first bracket of the third period has an empty rate
    // text, which the default rate has to pass over.
    const std::string periods = R"(
  <formulas_v2 qsrq="19940101" zzrq="20110914">
   <design_formulas><low>0</low><max>500</max><jsgs>jsje*0.05</jsgs><jsgs_sl>0.05</jsgs_sl><jsgs_sskcs>0</jsgs_sskcs></design_formulas>
   <design_formulas><low>500</low><max>max</max><jsgs>jsje*0.1-25</jsgs><jsgs_sl>0.1</jsgs_sl><jsgs_sskcs>25</jsgs_sskcs></design_formulas>
  </formulas_v2>
  <formulas_v2 qsrq="20110915" zzrq="20180900">
   <design_formulas><low>0</low><max>1500</max><jsgs>jsje*0.03</jsgs><jsgs_sl>0.03</jsgs_sl><jsgs_sskcs>0</jsgs_sskcs></design_formulas>
   <design_formulas><low>1500</low><max>max</max><jsgs>jsje*0.2-555</jsgs><jsgs_sl>0.2</jsgs_sl><jsgs_sskcs>555</jsgs_sskcs></design_formulas>
  </formulas_v2>
  <formulas_v2 qsrq="20180901" zzrq="99991231">
   <design_formulas><low>0</low><max>3000</max><jsgs>jsje*0.04</jsgs><jsgs_sl></jsgs_sl><jsgs_sskcs>0</jsgs_sskcs></design_formulas>
   <design_formulas><low>3000</low><max>max</max><jsgs>jsje*0.1-210</jsgs><jsgs_sl>0.1</jsgs_sl><jsgs_sskcs>210</jsgs_sskcs></design_formulas>
  </formulas_v2>)";
    // An extra period whose dates contain a letter. Compared as text it begins after the last
    // month tried, so it never applies, and its rate of 0.9 would show up at once if it did.
    const std::string never = R"(
  <formulas_v2 qsrq="2099x101" zzrq="2099x201">
   <design_formulas><low>0</low><max>max</max><jsgs>jsje</jsgs><jsgs_sl>0.9</jsgs_sl><jsgs_sskcs>9</jsgs_sskcs></design_formulas>
  </formulas_v2>)";
    auto xml = [](const std::string& body) {
        return "<root><individual_income_tax><sdxm_bm>0101</sdxm_bm><case>jsje</case>" + body +
               "</individual_income_tax></root>";
    };
    // Both dictionaries hold the same effective periods; the extra one merely forces this
    // dictionary to compare date texts.
    svc::Ref<TJSGSCodeDict> byTexts(new TJSGSCodeDict());
    ASSERT_EQ(dict->LoadXmlText(xml(periods)), 0);
    ASSERT_EQ(byTexts->LoadXmlText(xml(periods + never)), 0);
    const Currency amounts[] = {C("0"), C("1000"), C("5000"), C("1000000")};
    // Counting by ones also passes through numbers that are no months, such as 201113 to 201199.
    // The two ways of looking up must agree on those too.
    for (int m = 199312; m <= 202512; ++m) {
        std::string month = std::to_string(m);
        ASSERT_EQ(dict->GetDefaultSl("0101", month), byTexts->GetDefaultSl("0101", month)) << month;
        for (Currency a : amounts) {
            Currency se1, sl1, q1, se2, sl2, q2;
            int r1 = dict->GetSeSlSskcs("0101", se1, a, sl1, q1, month, "1", "");
            int r2 = byTexts->GetSeSlSskcs("0101", se2, a, sl2, q2, month, "1", "");
            ASSERT_EQ(r1, r2) << month << " " << a.ToPlainString();
            ASSERT_EQ(se1, se2) << month << " " << a.ToPlainString();
            ASSERT_EQ(sl1, sl2) << month << " " << a.ToPlainString();
            ASSERT_EQ(q1, q2) << month << " " << a.ToPlainString();
        }
    }
    // The stretches seen from the outside: the default rate follows the first day of the month.
    EXPECT_EQ(dict->GetDefaultSl("0101", "201109"), C("0.05"));
    // On the first day of October 2011 the second period is in force, and its first rate is 0.03.
    EXPECT_EQ(dict->GetDefaultSl("0101", "201110"), C("0.03"));
    EXPECT_EQ(dict->GetDefaultSl("0101", "201809"), C("0.1"));  // the empty rate text is passed over
    Currency se, sl, q;
    // The bracket choice differs from the default rate: it accepts a period that touches the month
    // at all, and where two do, the earlier one in the file wins.
    EXPECT_EQ(Se("0101", "100", "201109", se, sl, q), 0);
    EXPECT_EQ(sl, C("0.05"));  // both periods hold the month: the first one's bracket
}

// Once loaded, a lookup that succeeds allocates nothing: neither the
// bracket choice, the formulas, the money of a result on a half (45.00005)
// nor the default rate.
TEST_F(JsgsTest, ALookupAllocatesNothing) {
    ASSERT_EQ(dict->LoadXmlText(kSmall), 0);
    const char* amounts[] = {"0", "1000", "1500.0005", "4499.99", "123456.7891"};
    // Kept as std::string, so that passing a month does not build a string while allocations are
    // counted.
    const std::string months[] = {"201109", "201501", "201809"};
    Currency se, sl, q;
    // Calls each month once before measuring, so memory set up on first use is not counted.
    for (const std::string& m : months) ASSERT_EQ(Se("0101", "1000", m, se, sl, q), 0);
    long allocations = 0;
    for (const std::string& m : months) {
        for (const char* a : amounts) {
            // Parsed before counting starts, so only the lookup itself is measured.
            Currency amount = C(a);
            tNewCount = 0;
            tCountNew = true;
            int r = dict->GetSeSlSskcs("0101", se, amount, sl, q, m, "1", "");
            // Switched off before the checks below, because the test framework may allocate on its
            // own.
            tCountNew = false;
            allocations += tNewCount;
            EXPECT_EQ(r, 0) << a << " " << m;
            EXPECT_EQ(tNewCount, 0) << a << " " << m;
        }
    }
    EXPECT_EQ(allocations, 0);
    // Traced: 1500.0005 lies above 1500, so the second bracket applies, and 1500.0005 × 0.1 − 105
    // = 45.00005. Currency keeps four decimals.
    EXPECT_EQ(Se("0101", "1500.0005", "201501", se, sl, q), 0);
    EXPECT_EQ(se, C("45"));  // 45.00005, the half to the even digit
}

TEST_F(JsgsTest, CodeMatchesExactlyButTheDefaultRateIgnoresCase) {
    ASSERT_EQ(dict->LoadXmlText(kSmall), 0);
    Currency se, sl, q;
    // The item code is compared exactly; a trailing blank is enough to miss it, and so is a
    // different letter case further down.
    EXPECT_EQ(Se("0101 ", "100", "201901", se, sl, q), -1);
    EXPECT_EQ(Code(), 2000010);
    EXPECT_EQ(Msg(), "没找到对应公式");
    EXPECT_EQ(Se("lw", "100", "201901", se, sl, q, "rate,1/"), -1);
    EXPECT_EQ(Code(), 2000010);
    EXPECT_EQ(dict->GetDefaultSl("lw", "201901"), C("1"));  // a formula rate counts as 1
    // Default rates by situation: the first numeric rate in force when there is one, 1 when the
    // item is unknown or has no bracket that month, and 0 when the code is empty.
    EXPECT_EQ(dict->GetDefaultSl("0101", "201501"), C("0.03"));
    EXPECT_EQ(dict->GetDefaultSl("0101", "201901"), C("1"));  // no bracket in force
    EXPECT_EQ(dict->GetDefaultSl("", "201901"), C("0"));
    EXPECT_EQ(dict->GetDefaultSl("none", "201901"), C("1"));
}

TEST_F(JsgsTest, ParametersQzdAndFormulaRates) {
    ASSERT_EQ(dict->LoadXmlText(kSmall), 0);
    Currency se, sl, q;
    // case jsje-qzd selects; "MAX" is no word and reads as no number: an exception.
    EXPECT_EQ(Se("LW", "1000", "201901", se, sl, q, "rate,0.2/"), -1);
    // An exception inside the lookup does not reach the caller. It becomes -1 with code 1000001
    // and a message that begins with the method's name, which rfind at position 0 checks.
    EXPECT_EQ(Code(), 1000001);
    EXPECT_EQ(Msg().rfind("[TJSGSCodeDict.GetSeSlSskcs]", 0), 0u);
    EXPECT_EQ(Se("LW", "1000", "201901", se, sl, q, "rate,1/b,2/"), -1);  // still the MAX bracket
    // Each pair must be closed by a slash. "b,2" without one makes the whole parameter text
    // invalid, even though the pair before it is complete.
    EXPECT_EQ(Se("LW", "1000", "201901", se, sl, q, "rate,1/b,2"), -1);
    EXPECT_EQ(Code(), 2000017);
    EXPECT_EQ(Msg(), "用户参数不合格式");
    EXPECT_EQ(Se("LW", "1000", "201901", se, sl, q, "rate,1"), -1);
    EXPECT_EQ(Code(), 2000017);
    std::vector<TUserList> p;
    // Blanks around names and numbers are removed, and so is the blank after the last slash.
    EXPECT_TRUE(TJSGSCodeDict::ParseParams(" a , 1 / bb,2.5/ ", p));
    ASSERT_EQ(p.size(), 2u);
    // Longer names come first so that a short name cannot be replaced inside a longer one that
    // contains it.
    EXPECT_EQ(p[0].name, "bb");  // longest name first
    // "x" is no number, so parsing fails, and the two entries left by the call before are cleared
    // rather than kept.
    EXPECT_FALSE(TJSGSCodeDict::ParseParams("a,x/", p));
    EXPECT_TRUE(p.empty());
}

TEST_F(JsgsTest, ParametersReplaceNamesInTheTaxFormula) {
    // The expression in `case` selects the bracket, while the tax, rate and deduction each have
    // their own formula. The lower bound is far below zero, so amounts under qzd find the bracket
    // too.
    std::string xml = R"(<r><individual_income_tax><sdxm_bm>P</sdxm_bm><qzd>800</qzd><case>jsje-qzd</case>
      <formulas><design_formulas><low>-1000000</low><max>max</max><jsgs>(jsje-qzd)*rate</jsgs>
      <jsgs_sl>jsje/jsje*0.2</jsgs_sl><jsgs_sskcs>qzd-800</jsgs_sskcs></design_formulas></formulas>
      </individual_income_tax></r>)";
    ASSERT_EQ(dict->LoadXmlText(xml), 0);
    Currency se, sl, q;
    ASSERT_EQ(Se("P", "1000", "201901", se, sl, q, "rate,0.2/"), 0) << Msg();
    // With qzd 800 and rate 0.2: (1000 − 800) × 0.2 = 40. The rate text gives 1000 / 1000 × 0.2 =
    // 0.2 and the deduction 800 − 800 = 0.
    EXPECT_EQ(se, C("40"));
    EXPECT_EQ(sl, C("0.2"));
    EXPECT_EQ(q, C("0"));
    // The parsed parameters of the latest call can be read afterwards.
    EXPECT_EQ(dict->UserParams().size(), 1u);
    // Without the parameter the name stays a letter sequence: the formula fails.
    EXPECT_EQ(Se("P", "1000", "201901", se, sl, q), -1);
    EXPECT_EQ(Code(), 2000016);
    EXPECT_EQ(Msg(), "计算出现错误，检查输入合法性");
    EXPECT_EQ(sl, C("0.2"));  // set before the failing tax formula
}

TEST_F(JsgsTest, Errors) {
    Currency se, sl, q;
    // Nothing is loaded yet, and this is reported before the item code is looked at.
    EXPECT_EQ(Se("0101", "1", "201901", se, sl, q), -1);
    EXPECT_EQ(Code(), 2000008);
    EXPECT_EQ(Msg(), "没有任何税种计算公式");
    ASSERT_EQ(dict->LoadXmlText(kSmall), 0);
    EXPECT_EQ(Se("", "1", "201901", se, sl, q), -1);
    EXPECT_EQ(Code(), 2000009);
    EXPECT_EQ(Msg(), "所得项目为空");
    // The expression "jsje*" cannot be computed, so the call fails before a bracket is sought.
    EXPECT_EQ(Se("CASE", "1", "201901", se, sl, q), -1);
    EXPECT_EQ(Code(), 2000011);
    EXPECT_EQ(Msg(), "输入算式不正确或者没有输入");
    // Ten million million is the first amount refused as too large.
    EXPECT_EQ(Se("0101", "10000000000000", "201901", se, sl, q), -1);
    EXPECT_EQ(Code(), 2000013);
    EXPECT_EQ(Msg(), "输入值太大！");
    // The amount's text keeps 15 digits: 9,999,999,999,999.9999 reads as 1E13.
    EXPECT_EQ(Se("0101", "9999999999999.9999", "201501", se, sl, q), -1);
    EXPECT_EQ(Code(), 2000013);
    EXPECT_EQ(Se("0101", "9999999999999.99", "201901", se, sl, q), -1);
    EXPECT_EQ(Code(), 2000015);  // not too large: just outside the months
    // The entry exists but has no formulas, which is told apart from an unknown code (2000010) and
    // from a month without a bracket (2000015).
    EXPECT_EQ(Se("EMPTY", "1", "201901", se, sl, q), -1);
    EXPECT_EQ(Code(), 2000014);
    EXPECT_EQ(Msg(), "该项目配置中没有公式");
    // The lower bound "abc" cannot be read as a number, and that surfaces as the general exception
    // code.
    EXPECT_EQ(Se("BAD", "1", "201901", se, sl, q), -1);
    EXPECT_EQ(Code(), 1000001);
    // Outputs start at 0, 0 and the default rate.
    se = C("5");
    // Values of 5 are put in beforehand to show that a failing call overwrites them instead of
    // leaving the caller's old numbers.
    q = C("5");
    EXPECT_EQ(Se("EMPTY", "1", "201901", se, sl, q), -1);
    EXPECT_EQ(se, C("0"));
    EXPECT_EQ(q, C("0"));
    EXPECT_EQ(sl, C("1"));
}

TEST_F(JsgsTest, EmptyRateTextIsACalculationError) {
    std::string xml = R"(<r><individual_income_tax><sdxm_bm>E</sdxm_bm><case>jsje</case>
      <formulas><design_formulas><low>0</low><max>max</max><jsgs>jsje</jsgs><jsgs_sl></jsgs_sl>
      <jsgs_sskcs>0</jsgs_sskcs></design_formulas></formulas></individual_income_tax></r>)";
    ASSERT_EQ(dict->LoadXmlText(xml), 0);
    Currency se, sl, q;
    // The bracket is found, but an empty rate text cannot be computed. The default rate merely
    // passes over such a bracket; the lookup itself fails.
    EXPECT_EQ(Se("E", "1", "201901", se, sl, q), -1);
    EXPECT_EQ(Code(), 2000016);
}

TEST_F(JsgsTest, NegativeAmountsGoThroughTheFormulaText) {
    // The lower bound of −1000 lets a negative amount find a bracket at all.
    std::string xml = R"(<r><individual_income_tax><sdxm_bm>N</sdxm_bm><case>jsje</case>
      <formulas><design_formulas><low>-1000</low><max>max</max><jsgs>jsje*0.2</jsgs><jsgs_sl>0.2</jsgs_sl>
      <jsgs_sskcs>0</jsgs_sskcs></design_formulas></formulas></individual_income_tax></r>)";
    ASSERT_EQ(dict->LoadXmlText(xml), 0);
    Currency se, sl, q;
    // "-100*0.2": the leading minus negates.
    ASSERT_EQ(Se("N", "-100", "201901", se, sl, q), 0) << Msg();
    // −100 × 0.2 = −20, so a negative amount gives a negative tax and is not cut to zero.
    EXPECT_EQ(se, C("-20"));
}

TEST_F(JsgsTest, LoaderFailures) {
    // No file.
    EXPECT_EQ(dict->UpdateDict(0), -1);
    // A missing file and one enciphered with another key give the same message, so the text does
    // not tell the two apart.
    EXPECT_EQ(Msg(), "系统异常，解密[JSGSConfig.dat]失败。");
    // Another key.
    Ship(kSmall, "another key");
    EXPECT_EQ(dict->UpdateDict(0), -1);
    EXPECT_EQ(Msg(), "系统异常，解密[JSGSConfig.dat]失败。");
    // Deciphers, but holds no document.
    Ship("");
    EXPECT_EQ(dict->UpdateDict(0), -1);
    // An empty document that deciphers correctly is reported as missing configuration and not as a
    // deciphering failure.
    EXPECT_EQ(Code(), 2000005);
    EXPECT_EQ(Msg(), "编码字典[计算公式]配置文件不存在！");
    // Malformed XML.
    Ship("<root><individual_income_tax>");
    EXPECT_EQ(dict->UpdateDict(0), -1);
    // The parser's exception is caught in the loader, and its method name begins the message.
    EXPECT_EQ(Code(), 1000001);
    EXPECT_EQ(Msg().rfind("[TJSGSCodeDict.DoUpdateDict]", 0), 0u);
    // A good file loads; a later file without items keeps the entries.
    Ship(kSmall);
    // From here on the dictionary holds the five entries of the small file, and the two reloads
    // below must not lose them.
    ASSERT_EQ(dict->UpdateDict(0), 0);
    EXPECT_EQ(dict->TaxTypes().size(), 5u);
    Ship("<root><nothing/></root>");
    // A well-formed file without items counts as success, yet does not replace what is loaded.
    EXPECT_EQ(dict->UpdateDict(0), 0);
    EXPECT_EQ(dict->TaxTypes().size(), 5u);
    // A failed reload keeps serving what was loaded.
    Ship("garbage", "another key");
    EXPECT_EQ(dict->UpdateDict(0), -1);
    Currency se, sl, q;
    EXPECT_EQ(Se("0101", "2000", "201501", se, sl, q), 0);
    // 2000 lies in the second bracket: 2000 × 0.1 − 105 = 95, computed from the entries loaded
    // before the failure.
    EXPECT_EQ(se, C("95"));
    // No plain copy is left in the temporary folder.
    EXPECT_EQ(dict->GetLastError()->GetErrorCode(), 1);
}

TEST_F(JsgsTest, FieldsAreCutToTheirLengthInGbkBytes) {
    std::string longName(60, 'x');
    std::string xml = "<r><individual_income_tax><id>12345</id><sdxm_bm>0101</sdxm_bm><sdxm>" + std::string(60, 'y') +
                      "个人所得税</sdxm><case>jsje</case></individual_income_tax></r>";
    ASSERT_EQ(dict->LoadXmlText(xml), 0);
    // The id holds three bytes, so "12345" becomes "123".
    EXPECT_EQ(dict->TaxTypes()[0].id, "123");
    // Sixty letters and five Chinese characters take 60 + 5 × 2 = 70 bytes in GBK, which still
    // fits. Counted in UTF-8 the text would have 75.
    EXPECT_EQ(dict->TaxTypes()[0].sdxm, std::string(60, 'y') + "个人所得税");
}

TEST_F(JsgsTest, BuiltInMonthlyTables) {
    // The kind says what the amount means. Kind 3 is the taxable amount itself. Kind 1 is the tax:
    // 1500 × 3 % = 45 is the first 2011 bound. Kind 2 is what remains after tax: 1500 − 45 = 1455.
    // From 2018-10 the same sums give 3000 × 3 % = 90 and 2910. Kind 4 has no table and gives 0
    // and 0, as does an amount above 10,000,000,000,000.
    struct Case {
        int kind;
        const char* month;
        const char* x;
        int rate, ded;
    } cases[] = {
        {3, "201901", "3000", 3, 0},      {3, "201901", "3000.01", 10, 210}, {3, "201809", "3000", 10, 105},
        {3, "201809", "4500", 10, 105},   {3, "201809", "0", 3, 0},          {3, "201012", "5000", 15, 125},
        {3, "", "5000", 15, 125},         {4, "201901", "100", 0, 0},        {1, "201809", "45", 3, 0},
        {1, "201809", "45.01", 10, 105},  {2, "201809", "1455", 3, 0},       {2, "201809", "57505.01", 45, 13505},
        {1, "201901", "90", 3, 0},        {1, "201901", "20840.01", 45, 15160}, {2, "201901", "2910", 3, 0},
        {2, "201901", "59160", 35, 7160}, {3, "201012", "100000.01", 45, 15375}, {3, "201901", "10000000000000.01", 0, 0},
    };
    for (const auto& c : cases) {
        Currency sl, q;
        // The call reports no failure here; an unknown kind or an amount out of range shows only
        // as rate 0 and deduction 0.
        dict->GetSlSskcs(c.kind, c.month, C(c.x), sl, q);
        EXPECT_EQ(sl, Currency::FromInt(c.rate)) << c.kind << " " << c.month << " " << c.x;
        EXPECT_EQ(q, Currency::FromInt(c.ded)) << c.kind << " " << c.month << " " << c.x;
    }
}

TEST_F(JsgsTest, BuiltInAnnualBonusTables) {
    Currency sl, q;
    // The same amount gives 10 % under kind 1 and 3 % under kind 2, because each kind draws the
    // line between the two brackets elsewhere: near 16,305 and at 17,460.
    dict->GetQNYCXJJSlSskcs(1, "201809", sl, C("17000"), q);
    EXPECT_EQ(sl, C("10"));
    EXPECT_EQ(q, C("105"));
    dict->GetQNYCXJJSlSskcs(2, "201809", sl, C("17000"), q);
    EXPECT_EQ(sl, C("3"));
    EXPECT_EQ(q, C("0"));
    dict->GetQNYCXJJSlSskcs(1, "201809", sl, C("0"), q);
    EXPECT_EQ(sl, C("3"));
    // Lies just above the last 2011 bound of kind 2: 960,000 × 0.65 + 5,505 = 629,505.
    dict->GetQNYCXJJSlSskcs(2, "201809", sl, C("629505.01"), q);
    EXPECT_EQ(sl, C("45"));
    EXPECT_EQ(q, C("13505"));
    // Kind 1 keeps the lower bracket for one cent past the computed bound: 18,000 × 0.9 + 105 =
    // 16,305, and 16,305.01 still has 3 %.
    dict->GetQNYCXJJSlSskcs(1, "201809", sl, C("16305.01"), q);
    EXPECT_EQ(sl, C("3"));
}

TEST_F(JsgsTest, RatesOfAMonthAndFormulaIds) {
    ASSERT_EQ(dict->LoadXmlText(kSmall), 0);
    // "00" is followed by the rates in force that month as two-digit percentages, so 0.03 becomes
    // "03".
    EXPECT_EQ(dict->GetMonthSlList("0101", "201501"), "00\r\n03\r\n10\r\n20\r\n");
    EXPECT_EQ(dict->GetMonthSlList("0101", "201108"), "00\r\n");
    // An empty month, an item without formulas and an unknown item give no list at all, which
    // differs from the list holding just "00" for a month without brackets.
    EXPECT_EQ(dict->GetMonthSlList("0101", ""), std::nullopt);
    EXPECT_EQ(dict->GetMonthSlList("EMPTY", "201901"), std::nullopt);
    EXPECT_EQ(dict->GetMonthSlList("nope", "201901"), std::nullopt);
    // Both months lie in the same period, so their ids are equal; a month outside the period gives
    // a different answer.
    EXPECT_EQ(dict->GetFormulaIDs("0101", "201701"), dict->GetFormulaIDs("0101", "201505"));
    EXPECT_NE(dict->GetFormulaIDs("0101", "201501"), dict->GetFormulaIDs("0101", "201108"));
}

TEST_F(JsgsTest, DefaultRateOfAFractionAndOfAPercent) {
    std::string xml = R"(<r><individual_income_tax><sdxm_bm>A</sdxm_bm><case>jsje</case>
      <formulas><design_formulas><low>0</low><max>max</max><jsgs>jsje</jsgs><jsgs_sl>0.45</jsgs_sl><jsgs_sskcs>0</jsgs_sskcs></design_formulas></formulas></individual_income_tax>
      <individual_income_tax><sdxm_bm>B</sdxm_bm><case>jsje</case>
      <formulas><design_formulas><low>0</low><max>max</max><jsgs>jsje</jsgs><jsgs_sl>45</jsgs_sl><jsgs_sskcs>0</jsgs_sskcs></design_formulas></formulas></individual_income_tax></r>)";
    ASSERT_EQ(dict->LoadXmlText(xml), 0);
    EXPECT_EQ(dict->GetDefaultSl("A", "201901"), C("0.45"));
    // A rate written as a percentage, 45, is not turned into 0.45; the default rate is then 1.
    EXPECT_EQ(dict->GetDefaultSl("B", "201901"), C("1"));
    // An empty month falls back on the environment's month, so it has to be set before the next
    // call.
    env->sdyf = "201901";
    EXPECT_EQ(dict->GetDefaultSl("A", ""), C("0.45"));  // the current month
}

TEST_F(JsgsTest, AnnualBonusTablesFollowTheMonthsLaw) {
    // The amounts are net bonuses, and the bounds are the monthly ones times twelve. At 36,000
    // from 2018-10, kind 2 deducts the lower bracket's tax: 36,000 − 36,000 × 3 % = 34,920. Kind 1
    // uses the upper bracket's: 36,000 × 0.9 + 210 = 32,610, and changes only above 32,610.01.
    // Between the two bounds the kinds disagree. The row for 201012 shows that the 2011 brackets
    // also serve months before 2011-09.
    struct Case {
        const char* month;
        const char* amount;
        int rate1, ded1, rate2, ded2;
    } cases[] = {
        // The 2011 brackets up to 2018-09.
        {"201809", "17000", 10, 105, 3, 0},         {"201809", "40000", 10, 105, 10, 105},
        {"201809", "16305.01", 3, 0, 3, 0},         {"201809", "629505.01", 45, 13505, 45, 13505},
        {"201012", "43755.02", 20, 555, 10, 105},
        // From 2018-10 the brackets of 3,000 / 12,000 / … a month.
        {"201810", "17000", 3, 0, 3, 0},            {"201901", "40000", 10, 210, 10, 210},
        {"201901", "32610.01", 3, 0, 3, 0},         {"201901", "32610.02", 10, 210, 3, 0},
        {"201901", "34920", 10, 210, 3, 0},         {"201901", "34920.01", 10, 210, 10, 210},
        {"201901", "116610.02", 20, 1410, 10, 210}, {"201901", "129810.01", 20, 1410, 20, 1410},
        {"202106", "241410", 25, 2660, 20, 1410},   {"202106", "317660.01", 30, 4410, 30, 4410},
        {"202412", "466410", 35, 7160, 30, 4410},   {"202412", "543160.02", 45, 15160, 35, 7160},
        {"202412", "631160.01", 45, 15160, 45, 15160}, {"201901", "0", 3, 0, 3, 0},
    };
    for (const auto& c : cases) {
        Currency sl, q;
        // One dictionary without any formulas loaded is enough, since these tables are built in.
        EXPECT_EQ(dict->GetQNYCXJJSlSskcs(1, c.month, sl, C(c.amount), q), 0);
        EXPECT_EQ(sl, Currency::FromInt(c.rate1)) << c.month << " " << c.amount;
        EXPECT_EQ(q, Currency::FromInt(c.ded1)) << c.month << " " << c.amount;
        EXPECT_EQ(dict->GetQNYCXJJSlSskcs(2, c.month, sl, C(c.amount), q), 0);
        EXPECT_EQ(sl, Currency::FromInt(c.rate2)) << c.month << " " << c.amount;
        EXPECT_EQ(q, Currency::FromInt(c.ded2)) << c.month << " " << c.amount;
    }
}

TEST_F(JsgsTest, ASuccessClearsTheErrorOfTheCallBefore) {
    ASSERT_EQ(dict->LoadXmlText(kSmall), 0);
    Currency se, sl, q;
    // Fails on purpose, so that there is an error for the next call to clear.
    ASSERT_EQ(Se("nope", "2000", "201501", se, sl, q), -1);
    ASSERT_EQ(Code(), kErrNoEntry);
    ASSERT_EQ(Se("0101", "2000", "201501", se, sl, q), 0);
    // Code 1 with an empty text is the state after success; a caller reading the error later must
    // not see the one from the failed call.
    EXPECT_EQ(Code(), 1);
    EXPECT_EQ(Msg(), "");
}

TEST_F(JsgsTest, WithoutAnIncomeMonthTheFormulasFailWithTheCallersError) {
    ASSERT_EQ(dict->LoadXmlText(kSmall), 0);
    env->sdyf = "";  // no declaration period yet
    // Checks the error and then clears it, so the next check cannot pass on an error left over
    // from the call before.
    auto noMonth = [&](const char* what) {
        EXPECT_EQ(Code(), kErrNoMonth) << what;
        EXPECT_EQ(Msg(), kNoMonthText) << what;
        dict->Clear();
    };
    // Filled with 1 beforehand, so the zeros below must have been written by the call.
    Currency se = C("1"), sl = C("1"), q = C("1");
    EXPECT_EQ(Se("0101", "2000", "", se, sl, q), -1);
    EXPECT_EQ(se, Currency());
    // Without a month even the rate is 0; other failures leave the default rate in it.
    EXPECT_EQ(sl, Currency());
    EXPECT_EQ(q, Currency());
    noMonth("GetSeSlSskcs");
    // The getters that return an amount cannot return -1. Zero is their answer, and only the last
    // error tells it from a real zero.
    EXPECT_EQ(dict->GetSe("0101", "", C("2000"), "1", ""), Currency());
    noMonth("GetSe");
    EXPECT_EQ(dict->GetSl("0101", "", C("2000"), "1", ""), Currency());
    noMonth("GetSl");
    EXPECT_EQ(dict->GetSskcs("0101", "", C("2000"), "1", ""), Currency());
    noMonth("GetSskcs");
    EXPECT_EQ(dict->GetDefaultSl("0101", ""), Currency());
    noMonth("GetDefaultSl");
    EXPECT_EQ(dict->GetFormulaIDs("0101", ""), "");
    noMonth("GetFormulaIDs");
    // The built-in tables also depend on the month, so they refuse in the same way instead of
    // picking a law.
    EXPECT_EQ(dict->GetQNYCXJJSlSskcs(1, "", sl, C("40000"), q), -1);
    noMonth("GetQNYCXJJSlSskcs");
    // A month of the caller's still answers.
    EXPECT_EQ(Se("0101", "2000", "201501", se, sl, q), 0);
    // The formulas themselves were loaded all along: 2000 × 0.1 − 105 = 95.
    EXPECT_EQ(se, C("95"));
}

TEST_F(JsgsTest, ThePlainFormulaFileIsRemovedFromThePrivateFolderAfterReading) {
    const std::string folder = dir.file("runtime");
    const char* old = std::getenv("CORVANE_RUNTIME_DIR");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    std::string saved = old ? old : "";
    ::setenv("CORVANE_RUNTIME_DIR", folder.c_str(), 1);
    Ship(kSmall);
    // An EXPECT and not an ASSERT, so the variable is restored below even when loading fails.
    EXPECT_EQ(dict->UpdateDict(0), 0) << Msg();
    // A variable that was unset before is removed again and not left as an empty value, which
    // other code could read differently.
    if (old) ::setenv("CORVANE_RUNTIME_DIR", saved.c_str(), 1);
    else ::unsetenv("CORVANE_RUNTIME_DIR");
    EXPECT_EQ(dict->TaxTypes().size(), 5u);
    // Checked first, because is_empty throws on a folder that does not exist.
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    // The entries are loaded and the folder is empty, so the deciphered text was removed after it
    // had been read.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace codedict
