// TTaxZCGZXJManager: the regular wages (0101) of the current agent. Keeps
// the person's annual-bonus and enterprise-annuity rows of the month in
// step with the wage row, in the wage save's transaction, and refuses to
// delete wages those rows depend on.
#pragma once
#include <string>

#include "contracts/services/tax_wage_managers.h"
#include "subapp/services/tallyforge/tax_item_manager.h"

namespace tallyforge {

// Manager interface GUIDs of the related wage-family managers.
inline constexpr const char* kQNYCXJJManagerIID = "{FAF1FCCE-BBEA-40D7-8356-F62F643BD2EB}";
inline constexpr const char* kNTYCXBCManagerIID = "{4A929910-A945-413C-997A-92364A466D53}";
inline constexpr const char* kQYNJManagerIID = "{C3A9FA36-8E85-44C6-B349-79B6399B8226}";

// A related manager of the wage family, with the name its messages use.
struct TWageRelated {
    const char* iid;
    const char* name;   // "全年一次性奖金收入" ...
    const char* table;  // its table, for the dependency check
};

// The shared part of the two wage managers: the related-data flag, the
// kept related lists and the check of the related tables.
class TTaxWageManagerBase : public TTaxItemManager {
    SVC_CLASS(TTaxWageManagerBase, TTaxItemManager)
public:
    bool GetReservedResult() override { return true; }
    bool RelatedFlag() const { return NeedUpdateBasicData; }

protected:
    // The related managers in the order of the dependency check.
    virtual std::vector<TWageRelated> RelatedForCheck() = 0;
    // 1 (the deletion must be refused) or 0; with record, the reason in LastError.
    int CheckRelated(svc::ITaxItem* item, bool record, const std::string& method);
    // The related manager, or nullptr when it is not registered.
    TTaxItemManager* RelatedManager(const char* iid);
    // Loads the month's rows of a related manager into list (made once).
    int LoadRelated(const TWageRelated& r, svc::Ref<svc::ITaxItems>& list);
    static int IndexOfNsrid(svc::ITaxItems* list, const std::string& nsrid);
    // Saves the collected related rows as updates; 0 when list is empty.
    int SaveRelated(const TWageRelated& r, svc::ITaxItems* list, svc::IProgressView* progress);
    // Copies the month's wage into a related row and computes it; -1 with
    // the reason in LastError.
    // setYjse: the compensation row takes the wage's tax still due as tax
    // already paid.
    int RecomputeRelated(svc::ITaxItem* related, svc::ITaxItem* wage, const TWageRelated& r, const std::string& params,
                         bool setYjse = false);

    // The base print settings, then the report template `reportFile`.
    int WagePrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                        std::string& printerSettings, std::string& secondText, std::string& templateFile,
                        const char* reportFile);
    // Computes the row; `managerName` opens the message of a failure.
    int WageCalcBasicData(svc::ITaxItem* item, const char* managerName);
    // An employee in the month's change record, foreign or domestic as `foreign` asks.
    int WageFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month, bool foreign);

    bool NeedUpdateBasicData = false;
};

class TTaxZCGZXJManager : public TTaxWageManagerBase,
                          public virtual svc::ITaxZCGZXJManager,
                          public virtual svc::ITaxManagerEvents {
    SVC_CLASS(TTaxZCGZXJManager, TTaxWageManagerBase)
    SVC_INTERFACES(svc::ITaxZCGZXJManager, svc::ITaxManagerEvents)
public:
    TTaxZCGZXJManager();

    std::string GetCaption() override { return "正常工资薪金"; }
    std::string GetManagerName() override { return "正常工资薪金"; }
    std::string GetTableName() override { return "ZCGZXJMXB"; }
    std::string GetSDXMName() override;
    int Init(int flag = 0) override;
    void DoClearData() override;
    int DoBeforeSaveObjects(TSaveCommand*& current, TSaveCommand& insert, svc::IProgressView* progress,
                            const std::string& params, svc::ITaxItems* items, TSaveCommand& del,
                            TSaveCommand& update) override;
    int DoBeforeSaveObject(TSaveCommand*& current, TSaveCommand& insert, svc::IProgressView* progress,
                           const std::string& params, svc::ITaxItem* item, TSaveCommand& del,
                           TSaveCommand& update) override;
    int DoAfterSaveObjects(int result, TSaveCommand* current, svc::IProgressView* progress,
                           const std::string& params, svc::ITaxItems* items) override;
    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
    int DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) override;
    int DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) override;
    void DoAfterImportNsrInfo(svc::ITaxItem* item) override;
    void DoBeforeImportVerify(svc::ITaxItem* item) override;
    void InitColumnDiff() override;
    int GetTotalRS(const std::string& month, int& count, const std::string& params) override;

    int CheckNeedUpdateBasicData(svc::ITaxItem* item, bool record);
    int NSGL_GXHSSalaryIsEmpty(const std::string& month) override;

    svc::TUpdateBasicDataEvent GetOnUpdateBasicDataQNYCXJJ() override { return OnQNYCXJJ; }
    svc::TUpdateBasicDataEvent GetOnUpdateBasicDataNTBC() override { return {}; }
    svc::TUpdateBasicDataEvent GetOnUpdateBasicDataQYNJ() override { return OnQYNJ; }
    void SetOnUpdateBasicDataQNYCXJJ(svc::TUpdateBasicDataEvent h) override { OnQNYCXJJ = std::move(h); }
    void SetOnUpdateBasicDataNTBC(svc::TUpdateBasicDataEvent) override {}
    void SetOnUpdateBasicDataQYNJ(svc::TUpdateBasicDataEvent h) override { OnQYNJ = std::move(h); }

    // The fiscal-payroll condition: an administrative institution with the
    // fiscal payroll on (and in province 45 before its end month).
    bool FiscalPayrollOn();

protected:
    std::vector<TWageRelated> RelatedForCheck() override;

private:
    svc::TUpdateBasicDataEvent OnQNYCXJJ, OnQYNJ;
    svc::Ref<svc::ITaxItems> BonusItems, AnnuityItems;
};

}  // namespace tallyforge
