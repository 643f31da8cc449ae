// The tax of the two bonus rows by burden mode: the annual one-off bonus
// (0103, taxed at the rate one twelfth of it reaches, the same month's wage
// shortfall deducted first) and the foreign employees' several-month bonus
// (0104, taxed as one amount). Plain functions over the row's figures.
#pragma once

#include <cstdint>
#include <string>

#include "platform/winsys/money.h"
#include "subapp/services/tallyforge/wage_calc.h"

namespace tallyforge {

// Codes of the allowed-donation-ratio dictionary the bonus donation rule
// compares YXLZJZBL with ("1.0" full deduction, "0.3" the 30 % ceiling).
struct TDonationCodes {
    int32_t full = 1;
    int32_t ceiling30 = 0;
};

// The columns of an annual one-off bonus row (0103).
struct TAnnualBonusFigures {
    std::string SDXM = "0103";
    std::string SDYF;  // "YYYYMM"
    int32_t SKFDFS = kSkfdfsHS;
    // Entered.
    Currency SRE_CJ, MSSD, JMSE, YSBSE, YJSE, GZFDSE, YXKCSF, SJJZE, YGYNSE;
    double GZFDBL = 0;
    int32_t YXLZJZBL = 0;
    Currency QTSYJKBX, QTTXF, QTQTFY, QTSYYLBX;
    // The same month's wage: its income, its deductions and its standard deduction.
    Currency DYGZ, DYGZJCFY, FYKCBZ;
    // Kept as entered under the mixed donation ratio, else computed.
    Currency ZYKCJZE;
    // Computed.
    Currency QT, YGZXJSDYJCFYECE, GZXJDYFYKCBZCE, SQKCXMHJ, MSXMHJ, KCJJCXMHJ;
    Currency SRE, SRE_SF, SRE_BHS, YNSSDE, SL, SSKCS, YNSE, YINGKJSE, SJYNSE;
};

// The columns of a foreign employees' several-month bonus row (0104).
struct TForeignBonusFigures {
    std::string SDXM = "0104";
    std::string SDYF;
    int32_t SKFDFS = kSkfdfsHS;
    Currency SRE_CJ, FYKCBZ, MSSD, JMSE, YSBSE, YJSE, GZFDSE, YXKCSF, SJJZE, YGYNSE;
    double GZFDBL = 0;
    int32_t YXLZJZBL = 0;
    Currency QTSYJKBX, QTTXF, QTQTFY, QTSYYLBX;
    Currency ZYKCJZE;
    Currency QT, SQKCXMHJ, MSXMHJ, KCJJCXMHJ;
    Currency SRE, SRE_SF, YNSSDE, SL, SSKCS, YNSE, YINGKJSE, SJYNSE;
};

// The wage shortfall E: how far the month's wage falls short of its
// deductions, at most the standard deduction.
Currency AnnualBonusShortfall(Currency dygz, Currency dygzjcfy, Currency fykcbz);

// The deductible donation of the annual bonus, the wage shortfall in the
// place the standard deduction has elsewhere.
void AnnualBonusDonation(TAnnualBonusFigures& f, const TDonationCodes& codes);

// Computes an annual one-off bonus row by its burden mode: 0 done, -1 with
// the reason (a formula that does not answer fails the row). Modes 5 and 6
// have no computation for the bonus and leave the row as it is.
int CalcAnnualBonus(TAnnualBonusFigures& f, IWageRateLookup& rates, const TDonationCodes& codes,
                    TWageCalcError& err);

// Computes a foreign employees' several-month bonus row by its burden mode;
// as above. The donation is the income items' common rule (30 % of the
// income less the deductions and the standard deduction).
int CalcForeignBonus(TForeignBonusFigures& f, IWageRateLookup& rates, const TDonationCodes& codes,
                     TWageCalcError& err);

// The text a failed formula lookup leaves on the row.
std::string BonusFormulaFailure(const std::string& sdxm, const std::string& sdyf, const std::string& reason);

}  // namespace tallyforge
