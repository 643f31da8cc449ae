// TTaxWJRYGZXJManager: the foreign employees' wages (0102) of the current
// agent. Like the regular-wage manager it keeps the related bonus,
// internal-retirement and annuity rows in step, removes a deleted row's
// vouchers, and limits home-leave expenses to two months a year.
#pragma once
#include <string>

#include "subapp/services/tallyforge/wage_regular_manager.h"

namespace tallyforge {

// State is carried from one save hook to the next: NeedUpdateBasicData decides whether
// DoBeforeSaveObjects loads the related lists, DoBeforeSaveObject searches them, and
// DoAfterSaveObjects recomputes from them. Calling a later hook without the earlier one would
// leave it with missing or old lists.
class TTaxWJRYGZXJManager : public TTaxWageManagerBase,
                            public virtual svc::ITaxWJRYGZXJManager,
                            public virtual svc::ITaxManagerEvents {
    SVC_CLASS(TTaxWJRYGZXJManager, TTaxWageManagerBase)
    SVC_INTERFACES(svc::ITaxWJRYGZXJManager, svc::ITaxManagerEvents)
public:
    TTaxWJRYGZXJManager();

    std::string GetCaption() override { return "外籍人员正常工资薪金"; }
    std::string GetManagerName() override { return "外籍人员正常工资薪金"; }
    // DoVerifyObject names this table in its SQL text as well, so both must change together.
    std::string GetTableName() override { return "WJRYXJMXB"; }
    std::string GetSDXMName() override;
    // Also sets NeedUpdateBasicData, so it has to succeed before a save.
    int Init(int flag = 0) override;
    int DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params) override;
    int DoBeforeSaveObjects(TSaveCommand*& current, TSaveCommand& insert, svc::IProgressView* progress,
                            const std::string& params, svc::ITaxItems* items, TSaveCommand& del,
                            TSaveCommand& update) override;
    int DoBeforeSaveObject(TSaveCommand*& current, TSaveCommand& insert, svc::IProgressView* progress,
                           const std::string& params, svc::ITaxItem* item, TSaveCommand& del,
                           TSaveCommand& update) override;
    int DoAfterSaveObject(int result, TSaveCommand* current, svc::IProgressView* progress, const std::string& params,
                          svc::ITaxItem* item) override;
    int DoAfterSaveObjects(int result, TSaveCommand* current, svc::IProgressView* progress,
                           const std::string& params, svc::ITaxItems* items) override;
    int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                         std::string& printerSettings, std::string& secondText, std::string& templateFile) override;
    int DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) override;
    int DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) override;
    int DoCalcPreMonthItem(svc::ITaxItem* item) override;
    void DoAfterImportNsrInfo(svc::ITaxItem* item) override;
    void DoBeforeImportVerify(svc::ITaxItem* item) override;
    void InitColumnDiff() override;

    // True when related rows depend on the month's wages (or the check
    // failed); with report, the reason in LastError.
    bool CheckNeedUpdateBasicData(svc::ITaxItem* item, bool report);

    // Returned by value: the caller gets a copy, and changing it does not affect the handler
    // stored here.
    svc::TUpdateBasicDataEvent GetOnUpdateBasicDataQNYCXJJ() override { return OnQNYCXJJ; }
    svc::TUpdateBasicDataEvent GetOnUpdateBasicDataNTBC() override { return OnNTBC; }
    svc::TUpdateBasicDataEvent GetOnUpdateBasicDataQYNJ() override { return OnQYNJ; }
    // Replaces the previous handler, so there is one per kind. Passing an empty one switches the
    // call off.
    void SetOnUpdateBasicDataQNYCXJJ(svc::TUpdateBasicDataEvent h) override { OnQNYCXJJ = std::move(h); }
    void SetOnUpdateBasicDataNTBC(svc::TUpdateBasicDataEvent h) override { OnNTBC = std::move(h); }
    void SetOnUpdateBasicDataQYNJ(svc::TUpdateBasicDataEvent h) override { OnQYNJ = std::move(h); }

protected:
    // Lists the bonus, retirement and annuity tables. A further related table would also need its
    // own list member, a load, a deletion check and a step in DoAfterSaveObjects.
    std::vector<TWageRelated> RelatedForCheck() override;

private:
    // Called inside the save, after the wage rows have been written; a nonzero result makes the
    // whole save fail.
    svc::TUpdateBasicDataEvent OnQNYCXJJ, OnNTBC, OnQYNJ;
    // Loaded before the wage rows are written and read again afterwards. Use them only when
    // NeedUpdateBasicData is true, since otherwise they are not loaded for the current save.
    svc::Ref<svc::ITaxItems> BonusItems, RetireItems, AnnuityItems;
};

}  // namespace tallyforge
