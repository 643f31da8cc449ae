// TBonusFamilyItem: what the bonus, compensation, specific-industry and
// early-retirement rows share as wage-family items: the other deductions,
// the family's verification rules, the month's defaults, the rate list, and
// the settings and dictionary values their computations and rules read.
#pragma once
#include <string>

#include "contracts/services/tax_bonus_items.h"
#include "subapp/services/tallyforge/bonus_calc.h"
#include "subapp/services/tallyforge/compensation_calc.h"
#include "subapp/services/tallyforge/tax_item.h"
#include "subapp/services/tallyforge/wage_verify.h"

namespace tallyforge {

class TBonusFamilyItem : public TTaxItem, public virtual svc::ITaxItemOtherDeductions {
    SVC_CLASS(TBonusFamilyItem, TTaxItem)
    SVC_INTERFACES(svc::ITaxItemOtherDeductions)
public:
    TBonusFamilyItem();

    winsys::Currency GetQT() override { return QT; }
    void SetQT(winsys::Currency v) override { QT = v; }
    winsys::Currency GetQTSYJKBX() override { return QTSYJKBX; }
    winsys::Currency GetQTTXF() override { return QTTXF; }
    winsys::Currency GetQTQTFY() override { return QTQTFY; }
    void SetQTSYJKBX(winsys::Currency v) override { QTSYJKBX = v; }
    void SetQTTXF(winsys::Currency v) override { QTTXF = v; }
    void SetQTQTFY(winsys::Currency v) override { QTQTFY = v; }
    winsys::Currency GetQTSYYLBX() override { return QTSYYLBX; }
    void SetQTSYYLBX(winsys::Currency v) override { QTSYYLBX = v; }

    // The family's rules after TTaxItem's (the deduction standard, the other
    // deductions and their ceilings): -1, 0 or 1 with the finding recorded.
    int Verify(std::string& field, const std::string& params) override;
    // The rates of the item's code in force in its month, two decimals each.
    int GetSLList(std::string& list, int& selected) override;
    // TTaxItem's, then the month's default rate and standard deduction.
    void ClearData(bool clearTag) override;
    // Every burden mode runs the item's one computation, which picks the mode itself.
    int CalcTax_HS(const std::string& p) override { return RunCalc("CalcTax_HS"); }
    int CalcTax_BHS(const std::string& p) override { return RunCalc("CalcTax_BHS"); }
    int CalcTax_SFSR(const std::string& p) override { return RunCalc("CalcTax_SFSR"); }
    int CalcTax_YNSE(const std::string& p) override { return RunCalc("CalcTax_YNSE"); }
    int CalcTax_DEFD(const std::string& p) override { return RunCalc("CalcTax_DEFD"); }
    int CalcTax_BLFD(const std::string& p) override { return RunCalc("CalcTax_BLFD"); }
    int CalcTax_FDCGYJZGSK(const std::string& p) override { return RunCalc("CalcTax_FDCGYJZGSK"); }

    // Published columns of the family.
    winsys::Currency QTSYJKBX, QTTXF, QTQTFY, QTSYYLBX, KJRYXJJLMSBF;
    winsys::Currency QT;

protected:
    // The computation of the row in its burden mode: 0, or -1 with the
    // reason in err (modes the item does not compute answer 0 unchanged).
    virtual int DoCalc(TWageCalcError& err) = 0;
    // The item's own rules after the family's; baseResult is 0 or 1.
    virtual int DoVerify(int baseResult, TWageFinding& out) { return baseResult; }
    // Runs the family's rules and DoVerify, records the finding.
    int VerifyFamily(std::string& field, const std::string& params);
    // The values the rules read: standard deductions, ceilings, settings,
    // the attached taxpayer.
    TWageVerifyContext VerifyContext();
    // The housing-fund switches and the month's deductible housing fund.
    THousingFundRule HousingFundRule();
    TDonationCodes DonationCodes();
    // The item's name of the QTQTFY column in messages.
    std::string qtqtfyCaption_ = "其他扣除";
    // The figures of the shared rules (wage base) of this row.
    virtual TWageFigures SharedFigures();

private:
    int RunCalc(const char* hook);
};

// First two characters of the region code the platform reports; empty without one.
std::string BonusProvinceCode();
// "YYYYMMDD" of the first and last day of the month "YYYYMM" and of its year.
std::string BonusMonthFirstDay(const std::string& sdyf);
std::string BonusMonthLastDay(const std::string& sdyf);

}  // namespace tallyforge
