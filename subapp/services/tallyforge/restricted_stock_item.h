// TTaxItemXSG: one restricted-share transfer row (code 0904) of a taxpayer
// and month: shares sold at a per-share taxable price, the cost basis and
// fees deducted (15 % of the income when neither is known), and the tax at
// 20 %; with the checks of the securities account and stock code.
#pragma once
#include <string>

#include "contracts/services/tax_item_fgzxj.h"
#include "subapp/services/tallyforge/tax_item.h"

namespace tallyforge {

class TTaxItemXSG : public TTaxItem, public virtual svc::ITaxItemXSGColumns {
    SVC_CLASS(TTaxItemXSG, TTaxItem)
    SVC_INTERFACES(svc::ITaxItemXSG, svc::ITaxItemXSGColumns)
public:
    TTaxItemXSG();

    std::string GetGPDM() override { return GPDM; }
    std::string GetGPMC() override { return GPMC; }
    winsys::Currency GetHLSF() override { return HLSF; }
    winsys::Currency GetMGJSJG() override { return MGJSJG; }
    winsys::Currency GetXSGYZ() override { return XSGYZ; }
    winsys::Currency GetYZSFHJ() override { return YZSFHJ; }
    std::string GetZQZH() override { return ZQZH; }
    int32_t GetZRGS() override { return ZRGS; }
    std::string GetWYID() override { return WYID; }
    void SetGPDM(const std::string& v) override { GPDM = v; }
    void SetGPMC(const std::string& v) override { GPMC = v; }
    void SetHLSF(winsys::Currency v) override { HLSF = v; }
    void SetMGJSJG(winsys::Currency v) override { MGJSJG = v; }
    void SetXSGYZ(winsys::Currency v) override { XSGYZ = v; }
    void SetYZSFHJ(winsys::Currency v) override { YZSFHJ = v; }
    void SetZQZH(const std::string& v) override { ZQZH = v; }
    void SetZRGS(int32_t v) override { ZRGS = v; }
    void SetWYID(const std::string& v) override { WYID = v; }

    // The row identifier: several rows of one taxpayer and month stay distinct.
    std::string GetUniqueKey() override { return WYID; }
    bool GetNeedHistoryData() override { return false; }
    std::string GetSRECaption() override { return "转让收入额"; }
    int Verify(std::string& field, const std::string& params) override;
    int CalcTax_HS(const std::string& calcParam) override;
    int GetSLList(std::string& list, int& selected) override;
    // Floating values other than dates with four decimals by index; by name
    // only the per-share price.
    std::string GetPropText(int index) override;
    std::string GetPropTextByName(const std::string& name) override;

    std::string ZQZH, GPMC, GPDM;
    winsys::Currency MGJSJG;
    int32_t ZRGS = 0;
    winsys::Currency XSGYZ, HLSF, YZSFHJ;
    std::string WYID;

private:
    int DoCalcHS();
    int DoVerify(std::string& field, const std::string& params);
};

}  // namespace tallyforge
