// TJSGSCodeDict: the tax formulas per income item ("计算公式") read from the
// enciphered JSGSConfig.dat, the brackets chosen by amount and month, and
// the built-in monthly and annual-bonus rate tables.
#pragma once
#include <string>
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
    bool maxIsWord = false, lowIsNumber = false, maxIsNumber = false;
    double lowValue = 0, maxValue = 0;
    bool slDefaultKnown = false;  // the rate text reads as money
    winsys::Currency slDefault;
    bool slConstOk = false, sskcsConstOk = false;  // the texts read as numbers
    double slConst = 0, sskcsConst = 0;
    CompiledFormula jsgsCode, slCode, sskcsCode;
};

struct TTaxType {
    std::string id, sdxm, sdxm_bm, sf_hs, qzd, case_;
    std::vector<TFormulaRange> formulas;
    CompiledFormula caseCode;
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
    void GetQNYCXJJSlSskcs(int kind, winsys::Currency& sl, winsys::Currency amount, winsys::Currency& sskcs) override;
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
    int FindExact(const std::string& sdxm) const;
    std::vector<TTaxType> taxTypes_;
    std::unordered_map<std::string, int> exact_;   // first entry of each code
    std::unordered_map<std::string, int> folded_;  // the same, ASCII case ignored
    std::vector<TUserList> userParams_;
    std::string monthSlList_;
};

}  // namespace codedict
