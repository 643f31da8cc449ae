// TJSGSCodeDict: the tax formulas per income item ("计算公式") read from the
// enciphered JSGSConfig.dat, the brackets chosen by amount and month, and
// the built-in monthly and annual-bonus rate tables.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "subapp/services/codedict/calc_expr.h"
#include "subapp/services/codedict/code_dict.h"

namespace codedict {

// Error numbers of the formula dictionary.
inline constexpr int kErrNoFormulas = 2000008;
inline constexpr int kErrNoSDXM = 2000009;
inline constexpr int kErrNoEntry = 2000010;
inline constexpr int kErrBadCase = 2000011;
inline constexpr int kErrTooLarge = 2000013;
inline constexpr int kErrNoBrackets = 2000014;
inline constexpr int kErrNoBracket = 2000015;
inline constexpr int kErrCalc = 2000016;
inline constexpr int kErrBadParams = 2000017;

struct TFormulaRange {
    std::string qsrq, zzrq, low, max, jsgs, jsgs_kce, jsgs_sl, jsgs_sskcs;
    bool kceIsFormula = false, slIsFormula = false, sskcsIsFormula = false;

    // Prepared once per load.
    std::string qsrq6, zzrq6;
    // Dates of eight digits as numbers (compare as the texts do); -1 otherwise.
    int32_t qsrqDay = -1, zzrqDay = -1;
    bool maxIsWord = false, lowIsNumber = false, maxIsNumber = false;
    double lowValue = 0, maxValue = 0;
    bool slTextEmpty = true;      // the trimmed rate text is empty
    bool slDefaultKnown = false;  // the rate text reads as money
    winsys::Currency slDefault;
    bool slConstOk = false, sskcsConstOk = false;  // the texts read as numbers
    double slConst = 0, sskcsConst = 0;
    // Constant rate and deduction already as money (false: work it out per call).
    bool slMoneyOk = false, sskcsMoneyOk = false;
    winsys::Currency slMoney, sskcsMoney;
    CompiledFormula jsgsCode, slCode, sskcsCode;
};

// Consecutive brackets of one period in force (the same qsrq and zzrq).
struct TPeriodRun {
    size_t begin = 0, end = 0;
    int32_t qsrqDay = -1, zzrqDay = -1;  // as in TFormulaRange
    bool boundsAreNumbers = false;       // no bracket of the run has a bound that fails to read
};

// A stretch of months (as numbers YYYYMM) in which the same periods are in
// force, both for choosing a bracket and for the default rate.
struct TMonthSpan {
    int32_t from = 0;             // the first month of the stretch
    uint64_t bracketRuns = 0;     // bit i: run i is in force for choosing a bracket
    winsys::Currency defaultSl;   // the default rate in these months
};

struct TTaxType {
    std::string id, sdxm, sdxm_bm, sf_hs, qzd, case_;
    std::vector<TFormulaRange> formulas;
    CompiledFormula caseCode;
    int foldedFirst = -1;  // the first entry of the same code, ASCII case ignored
    std::vector<TPeriodRun> runs;
    // Filled when every period's dates are eight digits and there are at
    // most 64 periods: a digit month then finds its periods by a short search.
    std::vector<TMonthSpan> spans;
    bool boundsAreNumbers = false;  // every run's bounds read as numbers
    bool caseIsAmount = false;      // the case formula is the amount itself
    // The bounds of formulas[k] side by side (upper +inf for "max"), for the
    // bracket search when boundsAreNumbers.
    struct Bounds {
        double low, high;
    };
    std::vector<Bounds> bounds;
};

struct TUserList {
    std::string name, value;
};

class TJSGSCodeDict : public TCodeDict, public virtual svc::IJSGSCodeDict {
    SVC_CLASS(TJSGSCodeDict, TCodeDict)
    SVC_INTERFACES(svc::IJSGSCodeDict)

public:
    TJSGSCodeDict();

    void GetSlSskcs(int kind, const std::string& sdyf, winsys::Currency x, winsys::Currency& sl,
                    winsys::Currency& sskcs) override;
    int GetSeSlSskcs(const std::string& sdxm, winsys::Currency& se, winsys::Currency jsje, winsys::Currency& sl,
                     winsys::Currency& sskcs, const std::string& sdyf, const std::string& calcKind,
                     const std::string& params) override;
    winsys::Currency GetSe(const std::string& sdxm, const std::string& sdyf, winsys::Currency jsje,
                           const std::string& calcKind, const std::string& params) override;
    winsys::Currency GetSl(const std::string& sdxm, const std::string& sdyf, winsys::Currency jsje,
                           const std::string& calcKind, const std::string& params) override;
    svc::OptText GetMonthSlList(const std::string& sdxm, const std::string& sdyf) override;
    winsys::Currency GetSskcs(const std::string& sdxm, const std::string& sdyf, winsys::Currency jsje,
                              const std::string& calcKind, const std::string& params) override;
    winsys::Currency GetDefaultSl(const std::string& sdxm, const std::string& sdyf) override;
    int GetQNYCXJJSlSskcs(int kind, const std::string& sdyf, winsys::Currency& sl, winsys::Currency amount,
                          winsys::Currency& sskcs) override;
    std::string GetFormulaIDs(const std::string& sdxm, const std::string& sdyf) override;

    const std::vector<TTaxType>& TaxTypes() const { return taxTypes_; }
    const std::vector<TUserList>& UserParams() const { return userParams_; }
    // Parses a parameter text "a,1/b,2/"; false (and no parameter) when
    // it is malformed.
    static bool ParseParams(const std::string& text, std::vector<TUserList>& out);
    // Loads the deciphered XML text (for the loader and tests).
    int LoadXmlText(const std::string& xml);

protected:
    int DoUpdateDict(int32_t flag) override;

private:
    // Lookups by a string_view key: the per-row path builds no key text.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using IndexMap = std::unordered_map<std::string, int, KeyHash, std::equal_to<>>;

    int FindExact(std::string_view sdxm) const;
    int FindFolded(std::string_view sdxm) const;
    // The default rate of the entry (-1: none) in the month ("YYYYMM").
    winsys::Currency DefaultSlOf(int entry, std::string_view month) const;
    // Records the missing income month; false.
    bool NoMonth();
    // The month's stretch of an entry's month table; nullptr without one.
    static const TMonthSpan* SpanOf(const TTaxType& t, int32_t monthValue);
    std::vector<TTaxType> taxTypes_;
    int lastExact_ = -1;  // the entry the last formula lookup found, so a run of rows hashes no code
    IndexMap exact_;   // first entry of each code
    IndexMap folded_;  // the same, lower-cased (ASCII)
    std::vector<TUserList> userParams_;
    std::string monthSlList_;
};

}  // namespace codedict
