// The specific-industry wage row (0106): a year's income and deductions of
// an employee in a specific industry, settled once over the settlement
// months on report "SB0611".
#pragma once
#include <string>

#include "contracts/services/tax_bonus_items.h"
#include "subapp/services/tallyforge/compensation_item.h"
#include "subapp/services/tallyforge/industry_wage_calc.h"
#include "subapp/services/tallyforge/industry_wage_verify.h"

namespace tallyforge {

class TTaxItemTDHY : public TInsuranceFamilyItem,
                     public virtual svc::ITaxItemTDHY,
                     public virtual svc::ITaxItemTDHYColumns {
    SVC_CLASS(TTaxItemTDHY, TInsuranceFamilyItem)
    SVC_INTERFACES(svc::ITaxItemTDHY, svc::ITaxItemTDHYColumns)
public:
    TTaxItemTDHY();

    winsys::Currency GetYYNSSDE() override { return YYNSSDE; }
    void SetYYNSSDE(winsys::Currency v) override { YYNSSDE = v; }
    int32_t GetFTYFS() override { return FTYFS; }
    int32_t GetQSYFQ() override { return QSYFQ; }
    int32_t GetQSYFZ() override { return QSYFZ; }
    void SetFTYFS(int32_t v) override { FTYFS = v; }
    void SetQSYFQ(int32_t v) override { QSYFQ = v; }
    void SetQSYFZ(int32_t v) override { QSYFZ = v; }
    winsys::Currency GetYPJFYKCBZ() override { return YPJFYKCBZ; }
    void SetYPJFYKCBZ(winsys::Currency v) override { YPJFYKCBZ = v; }
    winsys::Currency GetQTNJ() override { return QTNJ; }
    void SetQTNJ(winsys::Currency v) override { QTNJ = v; }

    std::string GetSRECaption() override { return "全年收入额"; }
    void ClearData(bool clearTag) override;
    void DoNsrItemChanged() override;

    // The standard deduction of the settlement months.
    double GetFykcbzYear();
    // The housing-fund ceilings of the months m1..m2 of the year, summed; 0
    // when the ceiling is not checked or a month's ceiling is not known.
    double GetZfgjjSxYear(const std::string& year, int m1, int m2);

    winsys::Currency YYNSSDE, YPJYNSE, YPJFYKCBZ, QTNJ;
    int32_t QSYFQ = 1, QSYFZ = 12, FTYFS = 12;

protected:
    int DoCalc(TWageCalcError& err) override;
    int DoVerify(int baseResult, TWageFinding& out) override;
    // The row's own deductions take the place of the shared ones, which
    // stay 0 for the family's rules.
    TWageFigures SharedFigures() override;

private:
    TIndustryWageFigures Figures();
};

}  // namespace tallyforge
