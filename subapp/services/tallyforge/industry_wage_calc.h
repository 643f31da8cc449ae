// The yearly tax of a specific-industry wage row (0106): the year's income
// less its deductions, averaged over the settlement months, taxed as one
// month's wage and multiplied back. A plain function over the row's figures.
#pragma once

#include <cstdint>
#include <string>

#include "platform/winsys/money.h"
#include "subapp/services/tallyforge/wage_calc.h"

namespace tallyforge {

struct TIndustryWageFigures {
    std::string SDXM = "0106";
    std::string SDYF;
    Currency SRE_CJ, MSSD, JMSE, YSBSE, YJSE, SJJZE;
    Currency ZYKCJZE;  // the deductible donation, as entered
    int32_t QSYFQ = 1, QSYFZ = 12;
    Currency YLBX, YLOBX, SYBX, ZFGJJ, QTNJ, QTSYJKBX, QTTXF, QTQTFY, QTSYYLBX;
    Currency YPJFYKCBZ;  // the monthly standard deduction
    // Computed.
    int32_t FTYFS = 12;
    Currency QT, SQKCXMHJ, MSXMHJ, KCJJCXMHJ, FYKCBZ, ZYKCJZE_SX, YYNSSDE, YPJYNSE;
    Currency SRE, YNSSDE, SL, SSKCS, YNSE, SJYNSE;
};

// 0 done, -1 with the reason (a formula that does not answer fails the row).
// The entered donation SJJZE is kept.
int CalcIndustryWage(TIndustryWageFigures& f, IWageRateLookup& rates, TWageCalcError& err);

}  // namespace tallyforge
