// TTaxAggregatedManager: an income-item manager over an ordered list of item
// managers (the halves of the withholding report): loads, checks, saves,
// copies and totals by handing each request to the managers of the codes
// concerned, all of a save in one transaction.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/kjsb_managers.h"
#include "contracts/services/tax_wage_managers.h"
#include "subapp/services/tallyforge/tax_item_manager.h"

namespace tallyforge {

// What a report half restricts its totals to: the identity types of its
// person group, bound as values (no SQL text crosses an interface).
struct TKjsbTotalFilter {
    std::vector<std::string> ZZLX;
};

class TTaxAggregatedManager : public TTaxItemManager, public virtual svc::ITaxAggregatedManager {
    SVC_CLASS(TTaxAggregatedManager, TTaxItemManager)
    SVC_INTERFACES(svc::ITaxAggregatedManager)
public:
    TTaxAggregatedManager();

    std::string GetItemCaption() override { return GetSDXMName(); }
    std::string GetSDXMList() override { return GetSDXMListText(); }
    void ResetManager() override { ClearData(); }
    std::string GetCaption() override { return GetSDXMName(); }
    std::string GetManagerName() override { return GetSDXMName(); }

    svc::Ref<svc::ITaxItemManagers> GetManagers() override { return managers_; }
    // The group's restriction of every total; none here.
    virtual void DoPrepareTotalParams(TKjsbTotalFilter& filter) { (void)filter; }
    // The managed manager of the code (the last one found is asked first).
    svc::Ref<svc::ITaxItemManager> FindManagerBySDXM(const std::string& code);
    bool AcceptAnyItemCode() override { return true; }

    int Init(int flag = 0) override;
    int DoLoadObjects(svc::ITaxItems* items, bool clearFirst, svc::ITaxItems* errorItems,
                      svc::IProgressView* progress, svc::ITaxQueryCondition* condition, bool attachNsr) override;
    int DoLoadErrorObjects(svc::ITaxItems* items, svc::ITaxQueryCondition* condition,
                           svc::IProgressView* progress) override;
    int DoSaveObjects(svc::ITaxItems* items, const std::string& params, svc::IProgressView* progress) override;
    int DoImportFromPreMonth(const std::string& sourceMonth, int option, svc::ITaxItems* target,
                             svc::IProgressView* progress) override;
    int ModifyEntireColumn(svc::ITaxItems* items, const std::string& op, const std::string& caption,
                           const std::string& operand, svc::IProgressView* progress) override;
    int VerifyObject(svc::ITaxItem* item, std::string& caption, const std::string& params) override;
    int LoadExistData(svc::ITaxItem* item, bool& found) override;
    int DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) override;
    int UpdateNsrInfo(const std::string& key, svc::ITaxItem* item, int reserved, bool byId) override;
    int GenerateZeroSRObjects(svc::INsrItems* nsrs, svc::ITaxItems* target, svc::IProgressView* progress,
                              const std::string& params) override;
    // Totals of the month over every manager with declaration data. A
    // taxpayer counts once however many managers list them; a caller's
    // "TOTALQUERY" SQL text is refused.
    int GetTotalRS(const std::string& month, int& count, const std::string& params) override;
    int GetTotalSRE(const std::string& month, winsys::Currency& total, const std::string& params) override;
    int GetTotalYNSE(const std::string& month, winsys::Currency& total, const std::string& params) override;
    int GetTotalSJYNSE(const std::string& month, winsys::Currency& total, const std::string& params) override;

    // The handlers a wage manager runs for each wage row it saves while this
    // manager saves through it: the person's row of the annual bonus (0103),
    // the internal-retirement compensation (0107) or the enterprise annuity
    // (0110) among this manager's loaded rows takes the new wage and is
    // computed again; then the handler this one stands in for runs. 0, or -1
    // with the reason in error.
    int DoUpdateBasicDataQNYCXJJ(svc::ITaxItem* wage, svc::ITaxItemManager* caller, svc::Ref<svc::IErrorInfo>& error,
                                 const std::string& params);
    int DoUpdateBasicDataNTBC(svc::ITaxItem* wage, svc::ITaxItemManager* caller, svc::Ref<svc::IErrorInfo>& error,
                              const std::string& params);
    int DoUpdateBasicDataQYNJ(svc::ITaxItem* wage, svc::ITaxItemManager* caller, svc::Ref<svc::IErrorInfo>& error,
                              const std::string& params);

protected:
    void MarkTotalsDirty() { RSDirty = SREDirty = YNSEDirty = SJYNSEDirty = true; }
    // True when the declaration records hold data of the manager's codes in the months.
    bool ManagerHasData(svc::ITaxItemManager* m, const std::string& first, const std::string& last);

private:
    // The managers of the month's totals and the ID-type filter; false
    // with the error set when the caller passed SQL text.
    bool PrepareTotals(const std::string& month, const std::string& params, TKjsbTotalFilter& filter,
                       std::vector<svc::Ref<svc::ITaxItemManager>>& managers);
    int SumColumn(const char* column, const std::string& month, winsys::Currency& total, const std::string& params);
    // Appends a manager's message (a report file's whole text for number 2).
    void CollectMessage(std::vector<std::string>& lines, svc::ITaxItemManager* m);
    // The collected lines as a report file in the error object (number 2).
    void StoreMessages(const std::vector<std::string>& lines);
    // The end of a pass over the item managers: totals marked stale after a
    // success, the messages stored, the progress closed; answers result.
    int FinishPass(int result, const std::vector<std::string>& lines, const char* routine,
                   svc::IProgressView* progress);

    // Puts this manager's wage-save handlers on a wage manager for one save,
    // keeping the manager's own to chain to; Restore puts those back.
    void InstallWageEvents(svc::ITaxManagerEvents* events);
    void RestoreWageEvents(svc::ITaxManagerEvents* events);
    // The shared part of the three handlers: the loaded row of the related
    // code that isRelated accepts, updated from the wage and computed again.
    int UpdateLoadedRelatedRow(const char* code, bool (*isRelated)(svc::ITaxItem*), const char* routine,
                               svc::ITaxItem* wage, svc::ITaxItemManager* caller, svc::Ref<svc::IErrorInfo>& error,
                               const std::string& params, const svc::TUpdateBasicDataEvent& next);

    svc::Ref<svc::ITaxItemManagers> managers_;
    svc::Ref<svc::ITaxItemManager> lastFound_;
    // The wage manager's own handlers while this manager's stand in for them.
    svc::TUpdateBasicDataEvent savedQNYCXJJ_, savedNTBC_, savedQYNJ_;
};

}  // namespace tallyforge
