// The managers of tax-deferred pension insurance, commercial health
// insurance, tax reductions and the insurance-platform records, as the view
// modules reach them by GUID. Implemented by the tax module; their
// operations are declared there as their callers need them.
#pragma once

#include "contracts/services/column_infos.h"
#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"
#include "contracts/services/jmxx_items.h"
#include "contracts/services/nsr_items.h"
#include "contracts/services/string_list.h"
#include "contracts/services/syjkbx_items.h"
#include "contracts/services/syylbx_items.h"
#include "contracts/services/ui_service.h"
#include "contracts/services/zbx_health_managers.h"
#include "contracts/services/zbx_pension_managers.h"
#include "platform/winsys/money.h"

namespace svc {

class ISYYLBXManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{C7F25590-EAC7-4B15-855D-15B0DEFB9789}";
    // The ceiling of deductible tax-deferred pension insurance: monthly for
    // report "SB0603", yearly for "SB0611" with the flag set, from the
    // income and the premiums paid so far.
    virtual winsys::Currency GetSyylbxSx(const std::string& report, bool ignorePremiums, winsys::Currency income,
                                         winsys::Currency monthlyPremiums, winsys::Currency annualPremiums) = 0;

    // The operations below have failing bodies so that stand-ins written
    // against the limit alone keep building; the module's manager overrides
    // them all. Results: 0 success, -1 failure (text in GetLastError), 1 a
    // warning the caller may pass.
    virtual Ref<IColumnInfos> GetColumnInfos() { return {}; }
    virtual Ref<IErrorInfo> GetLastError() { return {}; }
    // A new record of the report kind ("SB0611": the months of the annual period).
    virtual Ref<ISYYLBXItem> NewItem(const std::string& /*bblb*/) { return {}; }
    virtual Ref<ISYYLBXItems> NewItems() { return {}; }
    virtual Ref<ISYYLBXSummaryItem> NewSummaryItem() { return {}; }
    virtual Ref<ISYYLBXSummaryItems> NewSummaryItems() { return {}; }
    // A condition of the current agent, income month and "SB0603".
    virtual Ref<ISYYLBXQueryCondition> NewQueryCondition() { return {}; }
    // Rebuilds the month's totals of the income rows (SYYLBXLSB); kjywrid -1: every agent.
    virtual int Init(const std::string& /*sdyf*/, int /*kjywrid*/) { return -1; }
    // Replaces the summary's rows of its agent, taxpayer, month and kind;
    // "SAVETYPE=DELETE;" only deletes them.
    virtual int SaveObject(ISYYLBXSummaryItem*, const std::string& /*saveType*/, IProgressView*) { return -1; }
    // Every summary, all or nothing.
    virtual int SaveObjects(ISYYLBXSummaryItems*, const std::string& /*saveType*/, IProgressView*) { return -1; }
    // Summaries with income rows, and those of saved policies without them;
    // lists and condition are made when empty. With loadRecent a summary
    // without policies takes copies of the latest earlier ones (nothing is
    // written during the load).
    virtual int LoadObjects(Ref<ISYYLBXQueryCondition>& /*condition*/, Ref<ISYYLBXSummaryItems>& /*summaries*/,
                            Ref<ISYYLBXSummaryItems>& /*detailOnly*/, IProgressView*, bool /*loadRecent*/) {
        return -1;
    }
    virtual int VerifyObject(ISYYLBXSummaryItem*, std::string& /*fieldName*/, const std::string& /*mode*/) {
        return -1;
    }
    // -1 when a summary's BXHJ exceeds its limit (all such named in the text).
    virtual int VerifySyylbxSx(ISYYLBXSummaryItems*, IInterface* /*unused*/) { return -1; }
    // -1 with the report file (code 2) when a summary of the month fails.
    virtual int VerifyDeclareData(const std::string& /*sdyf*/, const std::string& /*bblb*/, int /*kjywrid*/,
                                  IProgressView*) {
        return -1;
    }
    virtual int ExportObjects(const std::string& /*fileName*/, ISYYLBXItems*, IProgressView*) { return -1; }
    // Rows of the import template merged into summaries; the report file is code 2.
    virtual int ImportObjects(const std::string& /*unused*/, const std::string& /*fileName*/,
                              Ref<ISYYLBXSummaryItems>& /*summaries*/, IProgressView*) {
        return -1;
    }
    virtual int PrintObjects(ISYYLBXItems*, IProgressView*) { return -1; }
    // Rows of the current agent and income month exist for the kind.
    virtual bool CheckSYYLBXExist(const std::string& /*bblb*/) { return false; }
    // The income table (one of the system's own) holds rows of the code with pension insurance.
    virtual bool CheckSYYLBXByGZXJ(const std::string& /*sdxm*/, const std::string& /*table*/) { return false; }
};

class ISYJKBXManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{781AFD33-7C8F-4C8F-BA31-7E269213EEC0}";

    // Failing bodies for stand-ins; the module's manager overrides them all.
    // Results: 0 success, -1 failure (text in GetLastError; code 2: the
    // text is the path of a report file), 1 a warning to confirm.
    virtual Ref<IErrorInfo> GetLastError() { return {}; }
    virtual Ref<IColumnInfos> GetColumnInfos() { return {}; }
    virtual Ref<ISYJKBXItem> NewItem() { return {}; }
    virtual Ref<ISYJKBXItems> NewItems() { return {}; }
    virtual Ref<ISYJKBXQueryCondition> NewQueryCondition() { return {}; }
    // Reloads the current company's policy rows and the month's taxpayers.
    virtual int Init() { return -1; }
    // Appends the loaded rows of the condition's SDYF and BBLB.
    virtual int QueryObjects(ISYJKBXQueryCondition*, ISYJKBXItems*, IProgressView*) { return -1; }
    // "SAVETYPE=INSERT;", "UPDATE;", "DELETE;" or "DELETEBySJLY;" (with
    // "SDYF=" and "DELSJLY=a,b"); all or nothing.
    virtual int SaveObjects(ISYJKBXItems*, std::string& /*params*/, IProgressView*) { return -1; }
    // The seven-column import of one report kind, appended to the list.
    virtual int ImportObjects(const std::string& /*bblb*/, const std::string& /*fileName*/, IProgressView*,
                              Ref<ISYJKBXItems>& /*items*/) {
        return -1;
    }
    virtual int ExportObjectsToFile(const std::string& /*fileName*/, ISYJKBXItems*, IProgressView*) { return -1; }
    // -1 refused, 0 accepted, 1 above the deduction limit (confirm).
    virtual int CheckAddObject(ISYJKBXItem*, std::string& /*message*/, std::string& /*fieldName*/) { return -1; }
    virtual int PrintObjects(ISYJKBXItems*, IProgressView*) { return -1; }
    // Policy rows of the current company without income rows; with del they
    // are removed. "AllCompany=1" covers every company, here and in the
    // reading and loading that follow, until a call without it.
    virtual int VerifyDirtyData(const std::string& /*bblb*/, bool /*del*/, const std::string& /*params*/) {
        return -1;
    }
    virtual void GetNsrInfosByBBLB(const std::string& /*bblb*/, Ref<INsrItems>& /*out*/) {}
    // Schedules with carry-over of the latest earlier policies.
    virtual int LoadObjects(ISYJKBXQueryCondition*, Ref<ISYJKBXSummaryItems>& /*summaries*/,
                            Ref<ISYJKBXSummaryItems>& /*withoutIncome*/, IProgressView*) {
        return -1;
    }
    virtual Ref<ISYJKBXSummaryItems> NewSummaryItems() { return {}; }
    virtual Ref<ISYJKBXSummaryItem> NewSummaryItem(INsrItem*, const std::string& /*bblb*/) { return {}; }
    // Replaces the schedule's rows ("SAVETYPE=DELETE;" only deletes).
    virtual int SaveObject(ISYJKBXSummaryItem*, const std::string& /*params*/, IProgressView*) { return -1; }
    virtual bool VerifyObject(ISYJKBXSummaryItem*, std::string& /*fieldName*/, bool /*checkOthers*/) {
        return false;
    }
    // Rebuilds the month's income-row totals (SYJKBXLSB).
    virtual int InitEx(const std::string& /*sdyf*/, const std::string& /*params*/) { return -1; }
    // Every schedule, all or nothing; "SAVETYPE=DELETEBySJLY" deletes by data source.
    virtual int SaveObject_SummaryItems(ISYJKBXSummaryItems*, const std::string& /*params*/, IProgressView*) {
        return -1;
    }
    virtual int CheckSYSBHUsed(ISYJKBXItem*, std::string& /*message*/, std::string& /*fieldName*/,
                               bool /*checkOthers*/) {
        return -1;
    }
    // The ten-column import into schedules merged with the saved ones.
    virtual int ImportObjectsEx(const std::string& /*unused*/, const std::string& /*fileName*/, IProgressView*,
                                Ref<ISYJKBXSummaryItems>& /*summaries*/) {
        return -1;
    }
    virtual int LoadObjectsEx(ISYJKBXQueryCondition*, Ref<ISYJKBXSummaryItems>& /*summaries*/,
                              Ref<ISYJKBXSummaryItems>& /*withoutIncome*/, IProgressView*, bool /*carryOver*/) {
        return -1;
    }
    virtual int VerifyDeclareData(const std::string& /*sdyf*/, const std::string& /*bblb*/,
                                  const std::string& /*params*/, IProgressView*) {
        return -1;
    }
    virtual bool CheckSYJKBXExist(const std::string& /*bblb*/) { return false; }
    virtual bool CheckSYJKBXByGZXJ(const std::string& /*sdxm*/, const std::string& /*table*/) { return false; }
};

// The reductions of the income rows: a month is prepared (Init) from the
// income tables, then its details and treaty items are loaded, checked,
// totalled, saved, imported and exported. Report kind: "SB0603", "SB0611"
// or empty for both. Results 0 / -1 with the reason in GetLastError; a
// null list argument is made and handed back. Preparation and loading work
// on the current withholding agent's rows, or on every agent's after an
// Init with "AllCompany=1" (until the next Init).
class IJMXXManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{B7E141A8-EFD5-4E26-BC7F-95422C6F76D4}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    // Rebuilds the snapshots of the month ("AllCompany=1" covers every
    // agent, here and in the loaders that follow until the next Init;
    // "AutoCreateJMRecord=0" skips the default author's-remuneration
    // details).
    virtual int Init(const std::string& sdyf, const std::string& params) = 0;
    virtual Ref<IJMSXItem> NewJMSXItem() = 0;
    virtual Ref<IJMSXItems> NewJMSXItems() = 0;
    virtual Ref<ISSXDItem> NewSSXDItem() = 0;
    virtual Ref<ISSXDItems> NewSSXDItems() = 0;
    virtual int LoadFilledJMSX(const std::string& sdyf, Ref<IJMSXItems>& items, const std::string& bblb,
                               IProgressView* progress) = 0;
    virtual int LoadUnFilledJMSX(const std::string& sdyf, Ref<IJMSXItems>& items, const std::string& bblb,
                                 IProgressView* progress) = 0;
    virtual int LoadAllJMSXBySDYF(const std::string& sdyf, Ref<IJMSXItems>& items, const std::string& bblb,
                                  IProgressView* progress) = 0;
    // Details whose income row has gone; empty for a month not prepared.
    virtual int LoadNeedDelJMSX(const std::string& sdyf, Ref<IJMSXItems>& items, const std::string& bblb,
                                IProgressView* progress) = 0;
    virtual int LoadFilledSSXD(const std::string& sdyf, Ref<ISSXDItems>& items, const std::string& bblb,
                               IProgressView* progress) = 0;
    virtual int LoadUnFilledSSXD(const std::string& sdyf, Ref<ISSXDItems>& items, const std::string& bblb,
                                 IProgressView* progress) = 0;
    virtual int LoadAllSSXD(const std::string& sdyf, Ref<ISSXDItems>& items, const std::string& bblb,
                            IProgressView* progress) = 0;
    virtual int LoadNeedDelSSXD(const std::string& sdyf, Ref<ISSXDItems>& items, const std::string& bblb,
                                IProgressView* progress) = 0;
    virtual int LoadAllData(const std::string& sdyf, Ref<IJMSXItems>& jmsxItems, Ref<ISSXDItems>& ssxdItems,
                            const std::string& bblb, IProgressView* progress) = 0;
    // One detail row inserted.
    virtual int SaveJMSX(IJMSXItem* item) = 0;
    virtual int SaveSSXD(ISSXDItem* item) = 0;
    // Removes, in one transaction, the details and treaty rows of the
    // prepared month whose income row has gone.
    virtual int DeleteUseLessData(const std::string& sdyf) = 0;
    // "JMSXDM=..;JMXZDM=..;JMRS=..;JMSEHJ= 0.00;" per code pair.
    virtual int JMSXHJ(const std::string& sdyf, Ref<IStringList>& lines, const std::string& bblb) = 0;
    virtual int SSXDHJ(const std::string& sdyf, Ref<IStringList>& lines, const std::string& bblb) = 0;
    // True when every income row of the month has its details and they add
    // up; changes nothing.
    virtual bool CheckFilled(const std::string& sdyf, const std::string& bblb) = 0;
    virtual int ExportObjects(IJMSXItems* jmsxItems, ISSXDItems* ssxdItems, const std::string& fileName,
                              const std::string& bblb) = 0;
    // The months from the latest declaration (or the current month) down to
    // the earliest, newest first.
    virtual void JMXXSDYFList(Ref<IStringList>& months) = 0;
    virtual Ref<IJMRecord> NewJMRecord() = 0;
    virtual Ref<IJMRecords> NewJMRecords() = 0;
    virtual int LoadAllRecord(const std::string& sdyf, Ref<IJMRecords>& records, const std::string& bblb,
                              IProgressView* progress) = 0;
    // Replaces the income row's details by the record's, in one transaction.
    virtual int SaveJMSX(IJMRecord* record) = 0;
    // The quota of the reduction for the disabled, lonely elderly and
    // martyrs' families; 0 passes.
    virtual int Verify(IJMRecord* record) = 0;
    virtual int LoadAllJMSX(IJMSXQueryCondition* condition, Ref<IJMSXItems>& items, const std::string& bblb,
                            IProgressView* progress) = 0;
    virtual Ref<IJMSXQueryCondition> NewJMSXQueryCondition() = 0;
    virtual int LoadJMSX(IJMSXQueryCondition* condition, Ref<IJMSXItems>& items, IProgressView* progress) = 0;
    virtual int SSXDHJ_SJ(const std::string& sdyf, Ref<IStringList>& lines, const std::string& bblb) = 0;
    virtual int SaveJMSXItems(IJMRecords* records, IProgressView* progress) = 0;
    // Merges records of one income row, checks them and removes the failing
    // ones from the list; msg holds one line per problem.
    virtual void VerifyJMRecords(Ref<IJMRecords>& records, std::string& msg) = 0;
    virtual void GetSDXMMC(IJMRecord* record, std::string& name) = 0;
    virtual int SaveJMRecords(Ref<IJMRecords>& records, const std::string& params) = 0;
    // Reads a filled import template; accepted records per report kind, the
    // per-row report (GBK ".~tmp" file) under error code 2.
    virtual int ImportJMSXsFromFile(const std::string& fileName, Ref<IJMRecords>& records0603,
                                    Ref<IJMRecords>& records0611, IProgressView* progress) = 0;
    virtual int ExportTemplate(const std::string& templateFile, const std::string& targetFile,
                               IProgressView* progress) = 0;
    virtual bool CheckJMXXExist(const std::string& sdxm) = 0;
    // tableName: "KJSDSJMSXB" or "TSHYJMSXB"; any other name answers false.
    virtual bool CheckJMXXExist(const std::string& sdxm, const std::string& tableName) = 0;
};

// IZBXSYJKBXManager and IZBXZDDKManager: zbx_health_managers.h;
// IZBXSYYLBXManager: zbx_pension_managers.h.

}  // namespace svc
