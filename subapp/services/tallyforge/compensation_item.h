// The internal-retirement compensation row (0107) and the contract-
// termination compensation row (0108), one per taxpayer and income month,
// and the social-insurance columns they share with the specific-industry row.
#pragma once
#include <string>

#include "contracts/services/tax_bonus_items.h"
#include "subapp/services/tallyforge/bonus_item_base.h"
#include "subapp/services/tallyforge/compensation_verify.h"

namespace tallyforge {

// A wage-family row with social insurance and the housing fund.
class TInsuranceFamilyItem : public TBonusFamilyItem, public virtual svc::ITaxItemInsurance {
    SVC_CLASS(TInsuranceFamilyItem, TBonusFamilyItem)
    SVC_INTERFACES(svc::ITaxItemInsurance)
public:
    winsys::Currency GetYLBX() override { return YLBX; }
    winsys::Currency GetYLOBX() override { return YLOBX; }
    winsys::Currency GetSYBX() override { return SYBX; }
    winsys::Currency GetZFGJJ() override { return ZFGJJ; }
    winsys::Currency GetZYKCZFGJJ() override { return ZYKCZFGJJ; }
    void SetYLBX(winsys::Currency v) override { YLBX = v; }
    void SetYLOBX(winsys::Currency v) override { YLOBX = v; }
    void SetSYBX(winsys::Currency v) override { SYBX = v; }
    void SetZFGJJ(winsys::Currency v) override { ZFGJJ = v; }
    void SetZYKCZFGJJ(winsys::Currency v) override { ZYKCZFGJJ = v; }

    winsys::Currency YLBX, YLOBX, SYBX, ZFGJJ, ZYKCZFGJJ;

protected:
    // "YYYYMMDD" of the first and last day of the income month: the key of
    // rows kept one per income month.
    std::string MonthKey();
    // The standard deductions the entry view offers: R, and R plus the
    // crews' addition for a specific-industry taxpayer.
    int FykcbzList(std::string& list, int& selected, bool crewForForeign);
    // FYKCBZ by the attached taxpayer's residence.
    void StandardByResidence();
};

class TTaxItemNTYCXBC : public TInsuranceFamilyItem, public virtual svc::ITaxItemNTYCXBC {
    SVC_CLASS(TTaxItemNTYCXBC, TInsuranceFamilyItem)
    SVC_INTERFACES(svc::ITaxItemNTYCXBC)
public:
    TTaxItemNTYCXBC();

    int32_t GetFTYFS() override { return FTYFS; }
    winsys::Currency GetDYGZJCFY() override { return DYGZJCFY; }
    winsys::Currency GetDYGZ() override { return DYGZ; }
    winsys::Currency GetYJBCE() override { return YJBCE; }
    winsys::Currency GetYYNSSDE() override { return YYNSSDE; }
    void SetFTYFS(int32_t v) override { FTYFS = v; }
    void SetDYGZJCFY(winsys::Currency v) override { DYGZJCFY = v; }
    void SetDYGZ(winsys::Currency v) override { DYGZ = v; }
    void SetYJBCE(winsys::Currency v) override { YJBCE = v; }
    void SetYYNSSDE(winsys::Currency v) override { YYNSSDE = v; }
    winsys::Currency GetYXKCSF() override { return YXKCSF; }
    void SetYXKCSF(winsys::Currency v) override { YXKCSF = v; }
    winsys::Currency GetQTNJ() override { return QTNJ; }
    void SetQTNJ(winsys::Currency v) override { QTNJ = v; }

    std::string GetUniqueKey() override;
    std::string GetSRECaption() override { return "内退一次性补偿收入"; }
    int UpdateBasicData(svc::ITaxItems* items, const std::string& itemName) override;
    int GetFYKCBZList(std::string& list, int& selected) override;

    winsys::Currency DYGZ, DYGZJCFY, YJBCE, YYNSSDE, YXKCSF, QTNJ;
    int32_t FTYFS = 0;

protected:
    int DoCalc(TWageCalcError& err) override;
    int DoVerify(int baseResult, TWageFinding& out) override;
    TWageFigures SharedFigures() override;

private:
    TInternalRetireFigures Figures();
};

class TTaxItemJCLDHTYCXBC : public TInsuranceFamilyItem, public virtual svc::ITaxItemJCLDHTYCXBC {
    SVC_CLASS(TTaxItemJCLDHTYCXBC, TInsuranceFamilyItem)
    SVC_INTERFACES(svc::ITaxItemJCLDHTYCXBC)
public:
    TTaxItemJCLDHTYCXBC();

    winsys::Currency GetSJGZNXS() override { return SJGZNXS; }
    void SetSJGZNXS(winsys::Currency v) override { SJGZNXS = v; }
    winsys::Currency GetYXKCSF() override { return YXKCSF; }
    void SetYXKCSF(winsys::Currency v) override { YXKCSF = v; }
    int GetSJGZNXSList(std::string& list, int& selected) override;

    std::string GetUniqueKey() override;
    std::string GetSRECaption() override { return "一次性补偿收入额"; }
    // The years of work are checked before every other rule.
    int Verify(std::string& field, const std::string& params) override;
    int GetFYKCBZList(std::string& list, int& selected) override;
    void DoNsrItemChanged() override { StandardByResidence(); }

    winsys::Currency SJGZNXS, YXKCSF;

protected:
    int DoCalc(TWageCalcError& err) override;
    int DoVerify(int baseResult, TWageFinding& out) override;

private:
    TTerminationFigures Figures();
    std::string province_;
};

}  // namespace tallyforge
