// The tax of the two compensation rows: internal-retirement compensation
// (0107, spread over the months to retirement and added to the month's
// wage) and contract-termination compensation (0108, spread over the years
// of work). Plain functions over the row's figures.
#pragma once

#include <cstdint>
#include <string>

#include "platform/winsys/money.h"
#include "subapp/services/tallyforge/bonus_calc.h"
#include "subapp/services/tallyforge/wage_calc.h"

namespace tallyforge {

// The housing-fund ceiling switches and the month's deductible housing fund.
struct THousingFundRule {
    bool check = false;    // CheckZFGJJSX on and the month's ceiling known (HousingFundCeiling)
    bool excessOk = false; // CXGJJYXKC: an amount above the ceiling may be deducted
    Currency ceiling;      // the comprehensive parameters' deductible housing fund of the month
};

// The deductible housing fund: the fund up to the ceiling (whole cents)
// when the ceiling applies, else the whole fund.
Currency DeductibleHousingFund(Currency zfgjj, const THousingFundRule& rule);

// The income items' common donation rule: the full donation, or at most
// 30 % of the income less the deductions and `standard`, whole cents.
Currency CommonDonation(int32_t yxlzjzbl, Currency sjjze, Currency sreCj, Currency sqkcxmhj, Currency mssd,
                        Currency standard, Currency current, const TDonationCodes& codes);

// Internal-retirement compensation (0107).
struct TInternalRetireFigures {
    std::string SDXM = "0107";
    std::string SDYF;
    Currency SRE_CJ, DYGZ, FYKCBZ, MSSD, JMSE, YSBSE, YJSE, SJJZE, YXKCSF;
    int32_t YXLZJZBL = 0;
    int32_t FTYFS = 0;
    Currency YLBX, YLOBX, SYBX, ZFGJJ, QTNJ, QTSYJKBX, QTTXF, QTQTFY, QTSYYLBX;
    Currency ZYKCJZE;
    Currency QT, ZYKCZFGJJ, SQKCXMHJ, MSXMHJ, KCJJCXMHJ, YJBCE, YYNSSDE;
    Currency SRE, SRE_SF, YNSSDE, SL, SSKCS, YNSE, YINGKJSE, SJYNSE;
};

// Contract-termination compensation (0108).
struct TTerminationFigures {
    std::string SDXM = "0108";
    std::string SDYF;
    Currency SRE_CJ, FYKCBZ, MSSD, JMSE, YSBSE, YJSE, SJJZE, YXKCSF;
    int32_t YXLZJZBL = 0;
    Currency SJGZNXS;  // years of work, in half years
    Currency YLBX, YLOBX, SYBX, ZFGJJ, QTSYJKBX, QTTXF, QTQTFY, QTSYYLBX;
    Currency ZYKCJZE;
    Currency QT, ZYKCZFGJJ, SQKCXMHJ, MSXMHJ, KCJJCXMHJ;
    Currency SRE, SRE_SF, YNSSDE, SL, SSKCS, YNSE, YINGKJSE, SJYNSE;
};

// 0 done, -1 with the reason (a formula that does not answer fails the row).
int CalcInternalRetire(TInternalRetireFigures& f, IWageRateLookup& rates, const THousingFundRule& fund,
                       const TDonationCodes& codes, TWageCalcError& err);
int CalcTermination(TTerminationFigures& f, IWageRateLookup& rates, const THousingFundRule& fund,
                    const TDonationCodes& codes, TWageCalcError& err);

}  // namespace tallyforge
