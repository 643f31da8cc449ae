// The managers of the internal-retirement (0107) and contract-termination
// (0108) compensations and of the early-retirement allowance (0111): rows
// keyed by the income month, resident employees (0107, 0111) or employees
// (0108) only.
#pragma once
#include <string>

#include "contracts/services/tax_bonus_managers.h"
#include "subapp/services/tallyforge/tax_item_manager.h"

namespace tallyforge {

// Keys "NSRID_SDXM_<first day>_<last day>" of the month's stored rows of a
// manager's table (or its change-record table with "SAVEBG").
int CompensationSaveFilter(TTaxItemManager& manager, TKeyList& keys, svc::IProgressView* progress,
                           const std::string& params);

class TTaxNTYCXBCManager : public TTaxItemManager, public virtual svc::ITaxNTYCXBCManager {
    SVC_CLASS(TTaxNTYCXBCManager, TTaxItemManager)
    SVC_INTERFACES(svc::ITaxNTYCXBCManager)
public:
    TTaxNTYCXBCManager();
    std::string GetCaption() override { return "内退一次性补偿金"; }
    std::string GetManagerName() override { return GetCaption(); }
    std::string GetTableName() override { return "NTBCB"; }
    std::string GetSDXMName() override;
    int CreateSaveFilter(TKeyList& keys, svc::IProgressView* progress, const std::string& params) override;
    int DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) override;
    // One internal-retirement compensation per taxpayer and income year.
    int DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params) override;
    // Changed basic data recompute the row.
    int DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) override;
    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
};

class TTaxJCLDHTYCXBCManager : public TTaxItemManager, public virtual svc::ITaxJCLDHTYCXBCManager {
    SVC_CLASS(TTaxJCLDHTYCXBCManager, TTaxItemManager)
    SVC_INTERFACES(svc::ITaxJCLDHTYCXBCManager)
public:
    TTaxJCLDHTYCXBCManager();
    std::string GetCaption() override { return "解除劳动合同一次性补偿金"; }
    std::string GetManagerName() override { return GetCaption(); }
    std::string GetTableName() override { return "JCHTBCB"; }
    std::string GetSDXMName() override;
    int CreateSaveFilter(TKeyList& keys, svc::IProgressView* progress, const std::string& params) override;
    int DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) override;
    // An empty tax-free amount becomes the compensation up to three average annual wages.
    bool DoSetValueByColumn(svc::ITaxItem* item, svc::IColumnInfo* column, const std::string& text) override;
    void DoAfterImportNsrInfo(svc::ITaxItem* item) override;
    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
};

class TTaxTQTXYCXBTManager : public TTaxItemManager, public virtual svc::ITaxTQTXYCXBTManager {
    SVC_CLASS(TTaxTQTXYCXBTManager, TTaxItemManager)
    SVC_INTERFACES(svc::ITaxTQTXYCXBTManager)
public:
    TTaxTQTXYCXBTManager();
    std::string GetCaption() override { return "提前退休一次性补贴"; }
    std::string GetManagerName() override { return GetCaption(); }
    std::string GetTableName() override { return "TQTXBTB"; }
    std::string GetSDXMName() override;
    int CreateSaveFilter(TKeyList& keys, svc::IProgressView* progress, const std::string& params) override;
    int DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) override;
    void DoAfterImportNsrInfo(svc::ITaxItem* item) override;
    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
};

}  // namespace tallyforge
