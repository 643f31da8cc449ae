// The managers of the annual one-off bonus (0103: one row per taxpayer and
// year, filled with the same month's wage figures) and of the foreign
// employees' several-month bonus (0104).
#pragma once
#include <string>
#include <unordered_map>

#include "contracts/services/tax_bonus_managers.h"
#include "subapp/services/tallyforge/tax_item_manager.h"

namespace tallyforge {

class TTaxQNYCXJJManager : public TTaxItemManager, public virtual svc::ITaxQNYCXJJManager {
    SVC_CLASS(TTaxQNYCXJJManager, TTaxItemManager)
    SVC_INTERFACES(svc::ITaxQNYCXJJManager)
public:
    TTaxQNYCXJJManager();

    std::string GetCaption() override { return "全年一次性奖金收入"; }
    std::string GetManagerName() override { return GetCaption(); }
    std::string GetTableName() override { return "QNYCXSR"; }
    std::string GetSDXMName() override;
    std::string GetQNYCXJJSDYFList() override;

    // Keys of the month's stored rows in the item's form (the year's first and last day).
    int CreateSaveFilter(TKeyList& keys, svc::IProgressView* progress, const std::string& params) override;
    int DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) override;
    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
    // The same month's wage figures from the given wage rows or the database.
    int DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) override;
    // The same from the wage cache an import or a zero-bonus generation filled.
    int DoUpdateTaxItemBasicDataEx(svc::ITaxItem* item, svc::ITaxItems* data, int flag) override;
    // One annual bonus per taxpayer and year.
    int DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params) override;
    int DoVerifyObjectEx(svc::ITaxItem* item);
    int InitTempTaxItems();
    int DoBeforeImport(std::string& message, svc::IProgressView* progress) override;
    int DoAfterImport(std::string& message, svc::IProgressView* progress) override;
    int DoBeforeGenerateZeroSR(std::string& message, svc::IProgressView* progress) override;
    int DoAfterGenerateZeroSR(std::string& message, svc::IProgressView* progress) override;
    void DoBeforeImportVerify(svc::ITaxItem* item) override;
    void InitColumnDiff() override;
    std::string GetZeroSRResultText(const std::string& errors, int nsrCount, int missing) override;

    // Whether the declared tax YSBSE may be entered (fiscal unified payroll
    // of an administrative institution).
    bool CanEnterYSBSE();
    bool CacheInForce() const { return cacheFlag_; }

private:
    void ClearCaches();
    std::unordered_map<std::string, std::string> wageCache_;  // NSRID -> "SRE|deductions|FYKCBZ"
    std::unordered_map<std::string, std::string> yearCache_;  // NSRID -> SDYF of the year's other row
    bool cacheFlag_ = false;
};

class TTaxWJRYSYJJManager : public TTaxItemManager, public virtual svc::ITaxWJRYSYJJManager {
    SVC_CLASS(TTaxWJRYSYJJManager, TTaxItemManager)
    SVC_INTERFACES(svc::ITaxWJRYSYJJManager)
public:
    TTaxWJRYSYJJManager();

    std::string GetCaption() override { return "外籍人员数月奖金"; }
    std::string GetManagerName() override { return GetCaption(); }
    std::string GetTableName() override { return "WZSGRSYJJB"; }
    std::string GetSDXMName() override;
    int DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) override;
    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
};

// Shared by the family's managers: the dictionary name of a code, the
// employee check of the taxpayer's change record for the month, and the
// reports folder's template path.
std::string BonusSDXMName(const std::string& code);
int BonusEmployeeFilter(svc::INsrItem* nsr, const std::string& month, std::string& fieldName, svc::IErrorInfo* error);
std::string BonusTemplatePath(const std::string& file);

}  // namespace tallyforge
