// The annuity managers: TTaxQYNJManager (the employer's contribution, code
// "0110": employees only, early-year periods, one row per taxpayer and
// month, the month's wage figures and the year's average) and
// TTaxNJLQManager (annuity receipts, codes "0112" and "0113" in one table:
// no receipt beside a wage row that deducts an annuity, the regular-wage
// default rate, its own copy from an earlier month).
#pragma once
#include <string>
#include <vector>

#include "contracts/services/tax_item_stock_annuity.h"
#include "subapp/services/tallyforge/tax_item_manager.h"

namespace tallyforge {

class TTaxQYNJManager : public TTaxItemManager, public virtual svc::ITaxQYNJManager {
    SVC_CLASS(TTaxQYNJManager, TTaxItemManager)
    SVC_INTERFACES(svc::ITaxQYNJManager)
public:
    TTaxQYNJManager();

    std::string GetItemCaption() override { return GetCaption(); }
    std::string GetSDXMList() override { return GetSDXMListText(); }
    void ResetManager() override { ClearData(); }

    std::string GetCaption() override { return "企业年金（企业缴纳部分）"; }
    std::string GetManagerName() override { return GetCaption(); }
    std::string GetTableName() override { return "QYNJB"; }
    std::string GetSDXMName() override;

    int DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) override;
    int DoNewTaxItem(svc::Ref<svc::ITaxItem>& item, const std::string& code) override;
    int DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params) override;
    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
    // data: the already loaded wage rows to look in first (flag non-zero).
    int DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) override;
};

class TTaxNJLQManager : public TTaxItemManager, public virtual svc::ITaxNJLQManager {
    SVC_CLASS(TTaxNJLQManager, TTaxItemManager)
    SVC_INTERFACES(svc::ITaxNJLQManager)
public:
    TTaxNJLQManager();

    std::string GetItemCaption() override { return GetCaption(); }
    std::string GetSDXMList() override { return GetSDXMListText(); }
    void ResetManager() override { ClearData(); }

    std::string GetCaption() override { return "年金领取收入"; }
    std::string GetManagerName() override { return GetCaption(); }
    std::string GetSDXMName() override { return "年金领取"; }
    std::string GetTableName() override { return "NJLQB"; }
    bool GetReservedResult() override { return true; }

    svc::TNJLQEvent GetNJLQEvent() override { return njlqEvent_; }
    void SetNJLQEvent(svc::TNJLQEvent handler) override { njlqEvent_ = std::move(handler); }

    int DoNewTaxItem(svc::Ref<svc::ITaxItem>& item, const std::string& code) override;
    int DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params) override;
    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
    int DoImportFromPreMonth(const std::string& sourceMonth, int option, svc::ITaxItems* target,
                             svc::IProgressView* progress) override;

private:
    svc::TNJLQEvent njlqEvent_;
};

}  // namespace tallyforge
