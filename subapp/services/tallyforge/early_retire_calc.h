// The tax of an early-retirement allowance row (0111): the allowance spread
// evenly over the months to the statutory retirement age, one month's tax
// multiplied back. A plain function over the row's figures.
#pragma once

#include <cstdint>
#include <string>

#include "platform/winsys/money.h"
#include "subapp/services/tallyforge/bonus_calc.h"
#include "subapp/services/tallyforge/wage_calc.h"

namespace tallyforge {

struct TEarlyRetireFigures {
    std::string SDXM = "0111";
    std::string SDYF;
    Currency SRE_CJ, FYKCBZ, MSSD, JMSE, YSBSE, YJSE, SJJZE;
    int32_t YXLZJZBL = 0;
    int32_t FTYFS = 0;
    Currency QTSYJKBX, QTTXF, QTQTFY, QTSYYLBX;
    Currency ZYKCJZE;
    Currency QT, SQKCXMHJ, MSXMHJ, KCJJCXMHJ, YJBTE, YJYNSSDE;
    Currency SRE, SRE_SF, YNSSDE, SL, SSKCS, YNSE, YINGKJSE, SJYNSE;
};

// The months the allowance is spread over: FTYFS, at least 1.
int32_t EarlyRetireMonths(int32_t ftyfs);
// The deductible donation: the full donation, or at most 30 % of the
// allowance less the months' standard deductions and the deductions.
void EarlyRetireDonation(TEarlyRetireFigures& f, const TDonationCodes& codes);
// 0 done, -1 with the reason (a formula that does not answer fails the row).
int CalcEarlyRetire(TEarlyRetireFigures& f, IWageRateLookup& rates, const TDonationCodes& codes,
                    TWageCalcError& err);

}  // namespace tallyforge
