// The specific-industry wage manager (0106, report "SB0611"): one row per
// taxpayer and settlement year, specific-industry employees only, rows
// built from the year's regular wages and annual bonus.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/tax_bonus_managers.h"
#include "subapp/services/tallyforge/tax_item_manager.h"

namespace tallyforge {

// The settlement year of an income month "YYYYMM": its own year for
// December, else the year before.
std::string GetQsYear(const std::string& month);

class TTaxTDHYManager : public TTaxItemManager, public virtual svc::ITaxTDHYManager {
    SVC_CLASS(TTaxTDHYManager, TTaxItemManager)
    SVC_INTERFACES(svc::ITaxTDHYManager)
public:
    TTaxTDHYManager();
    std::string GetCaption() override { return "特定行业工资薪金"; }
    std::string GetManagerName() override { return GetCaption(); }
    std::string GetTableName() override { return "TSHYGZXJB"; }
    std::string GetSDXMName() override;
    std::string GetBBLB() override { return "SB0611"; }
    std::string GetTextByColumn(svc::ITaxItem* item, int column) override;
    int DoInitColumnInfos() override;
    int DoNewTaxItem(svc::Ref<svc::ITaxItem>& item, const std::string& code) override;
    int DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params) override;
    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
    // Fills an empty row from the taxpayer's regular wages and annual bonus of the year.
    int DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) override;
    int DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) override;
    int GetNsrListFromDB(std::vector<std::string>& ids, const std::string& month, svc::IProgressView* progress,
                         const std::string& extraSQL) override;
    void DoSetImportItemState(svc::ITaxItem* item) override;
    std::string GetZeroSRResultText(const std::string& errors, int nsrCount, int missing) override;
};

}  // namespace tallyforge
