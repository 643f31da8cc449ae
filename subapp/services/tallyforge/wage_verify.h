// The verification rules of the wage family (deduction standard, other
// deductions, regular wages, foreign employees' wages) as plain functions:
// they read the row and what the dictionaries and settings answered, and
// never change the row.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "subapp/services/tallyforge/wage_calc.h"

namespace tallyforge {

// What the rules need besides the row.
struct TWageVerifyContext {
    // Standard deductions of the month: with a domicile (R), without (N).
    Currency R, N;
    std::string province;  // first two characters of the region code
    // The attached taxpayer, when there is one.
    bool hasNsr = false;
    bool nsrSFTDHY = false, nsrSFJWRY = false;
    std::string nsrXM, nsrZZLXName, nsrZZHM;
    // Communication-fee ceiling ZcgzxjTxfSx and the monthly ceiling of
    // tax-deferred pension insurance for "SB0603".
    Currency txfCeiling;
    bool hasSyylbxCeiling = false;
    Currency syylbxCeiling;
    // Regular wages: the agent's annuity filing NJBABZ and the ceilings (a
    // check is on only when its ceiling is known, deduction_ceilings.h).
    int32_t njbabz = 0;
    bool checkZfgjjSx = false, cxgjjYxkc = false, sfnsglrj = false;
    bool checkNjSx = false, cxnjYxkc = false;
    Currency zfgjjCeiling, njCeiling;
    // Foreign wages: the codes of the applicable-formula dictionary.
    std::vector<int32_t> sygsCodes{0, 1, 2, 3, 4};
};

// The finding of a verification: code and text for the item's last error,
// and the property to correct (unchanged when empty).
struct TWageFinding {
    int32_t code = 0;
    std::string text;
    std::string prop;
    // In the tax-management software a deduction above its ceiling is lowered to it: the
    // properties to set ("ZFGJJ", "QTNJ") before the row is computed again.
    std::vector<std::pair<std::string, Currency>> caps;
};

// Text fields of the row that the rules read.
struct TWageVerifyTexts {
    std::string BZ;                        // remark
    std::string qtqtfyCaption = "其他扣除";  // caption of QTQTFY in messages
};

// -1 with the finding, or 0.
int CheckWageJCFYBZ(const TWageFigures& f, const TWageVerifyContext& c, TWageFinding& out);
// The rules every wage item shares, after TTaxItem's own verification
// (whose result comes in): -1 error, 0 passed, 1 passed with a warning.
int VerifyWageBase(int baseResult, const TWageFigures& f, const TWageVerifyTexts& t, const TWageVerifyContext& c,
                   TWageFinding& out);
// Lowers a deduction ("ZFGJJ" or "QTNJ") of the row to its ceiling and computes the row
// again, leaving the recomputed figures in the third argument; false when the computation
// failed.
using TWageCapRecompute = std::function<bool(const std::string& prop, Currency cap, TWageFigures& figures)>;

// The rules of regular wages after those of the wage base. In the tax-management software a
// deduction above its ceiling is capped through recompute at the step that finds it (without
// one, only the figures the later rules read are adjusted).
int VerifyRegularWage(int baseResult, const TWageFigures& f, const TWageVerifyContext& c, TWageFinding& out,
                      const TWageCapRecompute& recompute = {});
// The rules of foreign employees' wages after those of regular wages.
int VerifyForeignWage(int regularResult, const TForeignWageFigures& f, const TWageVerifyContext& c,
                      TWageFinding& out);

// The standard deductions the entry view offers for FYKCBZ, CR LF
// separated, and the line chosen by default.
std::string WageFykcbzList(const TWageVerifyContext& c, Currency crewExtra, int& defaultIndex);
// A line list of rates ("00", "3", ...) as numbers with two decimals.
std::string FormatWageRateList(const std::string& lines);

}  // namespace tallyforge
