// The month's tax of one wage row (regular 0101 and foreign employees'
// 0102) by burden mode: plain functions over the row's figures and the rate
// lookups, so the items, the managers and the benchmark share one routine.
#pragma once

#include <cstdint>
#include <string>

#include "platform/winsys/money.h"

namespace svc {
class IJSGSCodeDict;
}

namespace tallyforge {

using winsys::Currency;

// The rate lookups a wage computation needs.
class IWageRateLookup {
public:
    virtual ~IWageRateLookup() = default;
    // The item's formula for the taxable amount x: 0 with the tax (not
    // rounded), the rate as a fraction and the quick deduction; any other
    // value when no formula answers, with the reason.
    virtual int Formula(const std::string& sdxm, const std::string& sdyf, Currency x, Currency& tax,
                        Currency& rate, Currency& sskcs, std::string& reason) = 0;
    // The built-in monthly table in force in the month: kind 1 by tax, 2 by
    // income after tax; the rate in whole percent and the quick deduction.
    virtual void Bracket(int kind, const std::string& sdyf, Currency x, Currency& slPercent, Currency& sskcs) = 0;
};

// The lookups of the tax-formula dictionary; the dictionary stays the
// caller's.
class TDictWageRates final : public IWageRateLookup {
public:
    explicit TDictWageRates(svc::IJSGSCodeDict* dict) : dict_(dict) {}
    int Formula(const std::string& sdxm, const std::string& sdyf, Currency x, Currency& tax, Currency& rate,
                Currency& sskcs, std::string& reason) override;
    void Bracket(int kind, const std::string& sdyf, Currency x, Currency& slPercent, Currency& sskcs) override;

private:
    svc::IJSGSCodeDict* dict_;
};

// Burden modes (SKFDFS).
enum : int32_t {
    kSkfdfsHS = 0,          // the employee bears the tax
    kSkfdfsBHS = 1,         // the employer bears all of it
    kSkfdfsDEFD = 2,        // the employer bears the fixed amount GZFDSE
    kSkfdfsBLFD = 3,        // the employer bears the share GZFDBL
    kSkfdfsFDCGYJZGSK = 4,  // the employer bears what exceeds the home-country tax
    kSkfdfsSFSR = 5,        // the entered amount is the net pay
    kSkfdfsYNSE = 6         // the entered amount is the tax
};

// The columns of a regular wage row the computation reads and writes.
struct TWageFigures {
    std::string SDXM = "0101";
    std::string SDYF;  // "YYYYMM"
    int32_t SKFDFS = kSkfdfsHS;
    // Entered.
    Currency SRE_CJ, FYKCBZ, MSSD, JMSE, YSBSE, YJSE, GZFDBL, GZFDSE;
    Currency YLBX, YLOBX, SYBX, ZFGJJ, NJGRBF, YXKCSF, QTNJ;
    Currency QTSYJKBX, QTTXF, QTQTFY, QTSYYLBX, KJRYXJJLMSBF;
    Currency ZYKCJZE;  // the deductible donation; set by the item's donation rule
    // Computed (YNSE is also entered in mode 6).
    Currency QT, ZYKCZFGJJ, SQKCXMHJ, MSXMHJ, KCJJCXMHJ;
    Currency SRE, SRE_SF, SRE_BHS, YNSSDE, SL, SSKCS, YNSE, YINGKJSE, SJYNSE;
};

// The foreign employees' wage row (0102): the regular columns and the pay
// splits, days, residence data and tax-exempt allowances.
struct TForeignWageFigures : TWageFigures {
    TForeignWageFigures() { SDXM = "0102"; }
    int32_t SFYZS = 0;   // has a domicile in the country
    int32_t SYGS = -1;   // applicable formula 0..4; -1 none chosen
    int32_t DYTS = 0;    // days of the income month
    double JNTS = 0, JWTS = 0, ZHJZNS = 0, BNLJJZTS = 0;
    Currency JNSDJNZF, JWSDJNZF, JNSDJWZF, JWSDJWZF;
    Currency ZFBT, HSBT, XYF, BQF, CCBT, TQF, YYPXF, ZNJYF, QTFY;
    Currency YGYNSE;  // home-country tax (mode 4)
    Currency SRE_JN, SRE_JW;
    // Unpublished parts of the entered pay.
    Currency SRE_JN_CJ, SRE_JW_CJ;
};

// What a computation needs besides the row.
struct TWageCalcContext {
    IWageRateLookup* rates = nullptr;
    // Housing fund ceiling: whether it applies (CheckZFGJJSX on and the
    // month's ceiling known, HousingFundCeiling), CXGJJYXKC and the ceiling.
    bool checkZfgjjSx = false;
    bool cxgjjYxkc = false;
    Currency zfgjjCeiling;
    // The donation rule of the income item (sets ZYKCJZE); none keeps the
    // row's value.
    void (*donation)(void* data, TWageFigures& f) = nullptr;
    void* donationData = nullptr;
    // Foreign rows: the report fill-mode key (empty: the formula chosen in
    // SYGS gives the ratio, else the residence rules), the person's treaty
    // flag (CanUseXdsl) and whether the person holds a senior post.
    bool fillModeKeyEmpty = true;
    bool treaty = false;
    bool senior = false;
};

// The reason a computation failed.
struct TWageCalcError {
    int32_t code = 0;
    std::string text;
};

// Cent(x): whole cents, half away from zero, the host's two-place rounding.
Currency WageCent(Currency x);
// Days of the calendar month "YYYYMM"; 0 for a malformed month.
int32_t WageDaysOfMonth(const std::string& sdyf);

// Computes a regular wage row by its burden mode: 0 done, -1 with the
// reason (a formula that does not answer fails the row). Mode 4 and
// unknown modes compute nothing for regular wages and return 0.
int CalcRegularWage(TWageFigures& f, const TWageCalcContext& ctx, TWageCalcError& err);

// CalcMSSD, CalcDYTS and CalcSREParts of the foreign row. CalcSREParts
// returns false (and changes nothing) for a formula outside 0..4.
void CalcForeignMSSD(TForeignWageFigures& f);
void CalcForeignDYTS(TForeignWageFigures& f);
bool CalcForeignSREParts(TForeignWageFigures& f);
// The share of the tax on the whole pay that is payable in the country;
// false with the reason when no formula or residence rule applies.
bool CalcForeignYnseRatio(const TForeignWageFigures& f, const TWageCalcContext& ctx, double& ratio,
                          TWageCalcError& err);
// Computes a foreign employees' wage row: modes 0-4 apportion the tax by
// the ratio, modes 5 and 6 compute as regular wages.
int CalcForeignWage(TForeignWageFigures& f, const TWageCalcContext& ctx, TWageCalcError& err);

}  // namespace tallyforge
