// TTaxItemGPQQXQSR: the stock-option income row of a taxpayer and month
// (code "0109"): its detail rows, the sum of their incomes, the tax of the
// year's accumulated exercises spread over the statutory months, and its
// checks.
#pragma once
#include <string>

#include "contracts/services/tax_item_stock_annuity.h"
#include "subapp/services/tallyforge/stock_option_detail.h"
#include "subapp/services/tallyforge/wage_item.h"

namespace tallyforge {

class TTaxItemGPQQXQSR : public TTaxItemGZXJ, public virtual svc::ITaxItemGPQQXQSR {
    SVC_CLASS(TTaxItemGPQQXQSR, TTaxItemGZXJ)
    SVC_INTERFACES(svc::ITaxItemGPQQXQSR)
public:
    TTaxItemGPQQXQSR();

    winsys::Currency GetLJXQSR() override { return LJXQSR; }
    int GetGDYFS() override { return GDYFS; }
    void SetLJXQSR(winsys::Currency v) override { LJXQSR = v; }
    void SetGDYFS(int v) override { GDYFS = v; }
    int GetGDYFSList(std::string& list, int& defaultIndex) override;
    int StrToGDYFS(const std::string& text) override;
    void GDYFSToStr(int months, std::string& text) override;
    winsys::Currency GetQT() override { return QT; }
    void SetQT(winsys::Currency v) override { QT = v; }
    winsys::Currency GetQTSYJKBX() override { return QTSYJKBX; }
    winsys::Currency GetQTTXF() override { return QTTXF; }
    winsys::Currency GetQTQTFY() override { return QTQTFY; }
    void SetQTSYJKBX(winsys::Currency v) override { QTSYJKBX = v; }
    void SetQTTXF(winsys::Currency v) override { QTTXF = v; }
    void SetQTQTFY(winsys::Currency v) override { QTQTFY = v; }
    winsys::Currency GetBCYNSSDE() override { return BCYNSSDE; }
    void SetBCYNSSDE(winsys::Currency v) override { BCYNSSDE = v; }
    svc::Ref<svc::IGPQQXQSRMXItems> GetMXItems() override { return mxItems_; }
    void SumBCXQSR() override;
    winsys::Currency GetQTSYYLBX() override { return QTSYYLBX; }
    void SetQTSYYLBX(winsys::Currency v) override { QTSYYLBX = v; }

    // The wage base's copy, then copies of the source's detail rows.
    void AssignFrom(svc::IBusinessObject* source) override;
    std::string GetSRECaption() override { return "本月行权收入"; }
    int Verify(std::string& field, const std::string& params) override;
    int CalcTax_HS(const std::string& calcParam) override;
    // Amounts with four decimals by index.
    std::string GetPropText(int index) override;

    winsys::Currency LJXQSR;
    int GDYFS = 0;
    winsys::Currency QT, BCYNSSDE;

private:
    int DoCalcTax_HS();
    int DoVerify(std::string& field, const std::string& params);
    svc::Ref<TGPQQXQSRMXItems> mxItems_;
};

}  // namespace tallyforge
