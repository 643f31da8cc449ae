// The early-retirement allowance row (0111): one per taxpayer and income
// month, the allowance spread over the months to the retirement age.
#pragma once
#include <string>

#include "contracts/services/tax_bonus_items.h"
#include "subapp/services/tallyforge/compensation_item.h"
#include "subapp/services/tallyforge/early_retire_calc.h"

namespace tallyforge {

// Extends the bonus family with the month count and monthly figures of an allowance that is taxed
// by spreading it. FTYFS is an input, while YJBTE and YJYNSSDE are results that DoCalc overwrites,
// so values set through their setters last until the next calculation. Figures() carries the row's
// values to the calculation and to the checks.
class TTaxItemTQTXYCXBT : public TBonusFamilyItem, public virtual svc::ITaxItemTQTXYCXBT {
    SVC_CLASS(TTaxItemTQTXYCXBT, TBonusFamilyItem)
    SVC_INTERFACES(svc::ITaxItemTQTXYCXBT)
public:
    TTaxItemTQTXYCXBT();

    int32_t GetFTYFS() override { return FTYFS; }
    winsys::Currency GetYJBTE() override { return YJBTE; }
    winsys::Currency GetYJYNSSDE() override { return YJYNSSDE; }
    void SetFTYFS(int32_t v) override { FTYFS = v; }
    void SetYJBTE(winsys::Currency v) override { YJBTE = v; }
    void SetYJYNSSDE(winsys::Currency v) override { YJYNSSDE = v; }

    std::string GetUniqueKey() override;
    std::string GetSRECaption() override { return "一次性补贴收入"; }
    void CalcZYKCJZE() override;
    int GetFYKCBZList(std::string& list, int& selected) override;
    void DoNsrItemChanged() override;

    winsys::Currency YJBTE, YJYNSSDE;
    // The default 0 is calculated as one month, because EarlyRetireMonths raises anything below 1.
    int32_t FTYFS = 0;

protected:
    int DoCalc(TWageCalcError& err) override;
    int DoVerify(int baseResult, TWageFinding& out) override;

private:
    TEarlyRetireFigures Figures();
};

}  // namespace tallyforge
