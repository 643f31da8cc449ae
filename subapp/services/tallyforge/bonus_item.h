// The annual one-off bonus row (0103, one per taxpayer and calendar year,
// carrying the same month's wage figures) and the foreign employees'
// several-month bonus row (0104).
#pragma once
#include <string>

#include "contracts/services/tax_bonus_items.h"
#include "subapp/services/tallyforge/bonus_item_base.h"
#include "subapp/services/tallyforge/compensation_verify.h"

namespace tallyforge {

class TTaxItemQNYCXJJ : public TBonusFamilyItem, public virtual svc::ITaxItemQNYCXJJ {
    SVC_CLASS(TTaxItemQNYCXJJ, TBonusFamilyItem)
    SVC_INTERFACES(svc::ITaxItemQNYCXJJ)
public:
    TTaxItemQNYCXJJ();

    winsys::Currency GetDYGZ() override { return DYGZ; }
    winsys::Currency GetGZXJDYFYKCBZCE() override { return GZXJDYFYKCBZCE; }
    winsys::Currency GetYGYNSE() override { return YGYNSE; }
    winsys::Currency GetDYGZJCFY() override { return DYGZJCFY; }
    void SetDYGZJCFY(winsys::Currency v) override { DYGZJCFY = v; }
    void SetYGYNSE(winsys::Currency v) override { YGYNSE = v; }
    void SetDYGZ(winsys::Currency v) override { DYGZ = v; }
    winsys::Currency GetYXKCSF() override { return YXKCSF; }
    void SetYXKCSF(winsys::Currency v) override { YXKCSF = v; }
    winsys::Currency GetYGZXJSDYJCFYECE() override { return YGZXJSDYJCFYECE; }
    void SetYGZXJSDYJCFYECE(winsys::Currency v) override { YGZXJSDYJCFYECE = v; }

    // NSRID_SDXM_<1 January>_<31 December> of the income month's year.
    std::string GetUniqueKey() override;
    std::string GetSRECaption() override { return "全年一次性奖金额"; }
    void CalcZYKCJZE() override;
    // Copies the same month's wage: its income, its deductions without the
    // donation, and its standard deduction (the first item of the list).
    int UpdateBasicData(svc::ITaxItems* items, const std::string& itemName) override;
    // ClearData leaves the bonus's own columns as they are.
    void ClearData(bool clearTag) override;

    winsys::Currency DYGZ, DYGZJCFY, GZXJDYFYKCBZCE, YGYNSE, YXKCSF, YGZXJSDYJCFYECE;

protected:
    int DoCalc(TWageCalcError& err) override;
    int DoVerify(int baseResult, TWageFinding& out) override;

private:
    TAnnualBonusFigures Figures();
    void Store(const TAnnualBonusFigures& f);
};

class TTaxItemWJRYSYJJ : public TBonusFamilyItem, public virtual svc::ITaxItemWJRYSYJJ {
    SVC_CLASS(TTaxItemWJRYSYJJ, TBonusFamilyItem)
    SVC_INTERFACES(svc::ITaxItemWJRYSYJJ)
public:
    TTaxItemWJRYSYJJ();

    winsys::Currency GetJNTS() override { return JNTS; }
    void SetJNTS(winsys::Currency v) override { JNTS = v; }
    winsys::Currency GetYGYNSE() override { return YGYNSE; }
    void SetYGYNSE(winsys::Currency v) override { YGYNSE = v; }
    winsys::Currency GetYXKCSF() override { return YXKCSF; }
    void SetYXKCSF(winsys::Currency v) override { YXKCSF = v; }

    std::string GetSRECaption() override { return "当月取得数月奖金额"; }

    winsys::Currency JNTS = winsys::Currency::FromInt(1), YGYNSE, YXKCSF;

protected:
    int DoCalc(TWageCalcError& err) override;
    int DoVerify(int baseResult, TWageFinding& out) override;

private:
    TForeignBonusFigures Figures();
};

}  // namespace tallyforge
