// TTaxNsrManager: the taxpayer manager behind ITaxNsrManager, one instance
// per process. It holds every taxpayer of the current withholding agent in
// memory, the working list of the income month and its nine month counters.
#pragma once
#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "contracts/services/nsr_item.h"
#include "contracts/services/nsr_items.h"
#include "contracts/services/mem_data_set.h"
#include "contracts/services/nsr_declare.h"
#include "contracts/services/nsr_query.h"
#include "contracts/services/string_list.h"
#include "contracts/services/tax_nsr_manager.h"
#include "contracts/services/text_service.h"
#include "platform/dormath/dormath.h"
#include "subapp/services/payerforge/nsr_declare_support.h"
#include "subapp/services/svcbase/business_object.h"

namespace payerforge {

struct NsrQueryFilter;

// The operations are defined in several files, one per duty:
//   tax_nsr_manager.cpp          construction, members, counters file (own)
//   tax_nsr_manager_init.cpp     Init, loaders, ChangeSDYF, custom fields
//   tax_nsr_manager_query.cpp    queries and filters
//   tax_nsr_manager_change.cpp   supplementary month, identity and flag changes
//   tax_nsr_manager_columns.cpp  column texts
//   tax_nsr_manager_save.cpp     verification before saving, saving
//   tax_nsr_manager_import.cpp   import and lookup from pasted text
//   tax_nsr_manager_export.cpp   export and the column definitions
//   tax_nsr_manager_print.cpp    printing
class TTaxNsrManager : public svcbase::TBusinessObject,
                       public virtual svc::ITaxNsrManager,
                       public virtual svc::ITaxNsrDeclare,
                       public virtual svc::ITaxNsrBatch {
    SVC_CLASS(TTaxNsrManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxNsrManager, svc::ITaxNsrDeclare, svc::ITaxNsrBatch)
public:
    // The month counters' keys in NsrTemp.ini, in stored order.
    static constexpr const char* kCounterKeys[9] = {
        "FCurSdyfDecNsrCount", "FCurSdyfNewIncNsrCount", "FCurSdyfNsrCount",
        "FCurSdyfWjrCount",    "FCurSdyfFGYCount",       "FCurSdyfDBSCount",
        "FCurSdyfDFKCount",    "FCurSdyfYBSCount",       "FCurSdyfRZBTGCount"};

    TTaxNsrManager();
    ~TTaxNsrManager() override;

    // --- tax_nsr_manager.cpp ---
    svc::Ref<svc::IErrorInfo> GetLastError() override { return errors_; }
    svc::Ref<svc::IColumnInfos> GetColumnInfos() override { return columns_; }
    svc::Ref<svc::INsrItems> GetPageNsrItems() override;
    svc::Ref<svc::INsrItems> GetAllNsrItems() override;
    svc::Ref<svc::INsrItems> GetNsrItems() override;
    svc::Ref<svc::INsrPageInfo> GetPageInfo() override;
    svc::Ref<svc::INsrQueryCondition> GetQueryCondition() override;
    svc::Ref<svc::INsrItems> GetExtraNsrItems() override;
    int GetCurSdyfDecNsrCount() override { return counters_[0]; }
    int GetCurSdyfNewIncNsrCount() override { return counters_[1]; }
    int GetCurSdyfNsrCount() override { return counters_[2]; }
    int GetCurSdyfWjrCount() override { return counters_[3]; }
    int GetCurSdyfFGYCount() override { return counters_[4]; }
    int GetCurSdyfDBSCount() override { return counters_[5]; }
    int GetCurSdyfDFKCount() override { return counters_[6]; }
    int GetCurSdyfYBSCount() override { return counters_[7]; }
    int GetCurSdyfRZBTGCount() override { return counters_[8]; }
    std::string GetName() override { return name_; }
    std::string GetTableName() override { return "NSRJCXXZB"; }
    svc::Ref<svc::IColumnInfo> NewColumnInfo() override;
    svc::Ref<svc::IColumnInfo> AddColumnInfo() override;
    svc::Ref<svc::INsrItems> NewNsrItems() override;
    svc::Ref<svc::IExportInfo> NewExportInfo() override;
    svc::Ref<svc::IImportInfo> NewImportInfo() override;
    svc::Ref<svc::INsrItem> NewNsrItem() override;
    svc::Ref<svc::INsrQueryCondition> NewQueryCondition() override;
    void Final() override { Clear(); }
    void Clear() override;
    int GetNonNormalNsrCount(svc::INsrItems* items) override;
    std::string NewUniqueID() override;
    std::string GetRYLBList() override;
    int GetCounter1() override { return importCounter1_; }
    int GetCounter2() override { return importCounter2_; }
    // The counters file of the user-data folder; the keys carry the agent's
    // KJYWRID ("FCurSdyfNsrCount_12") so that agents sharing the folder keep
    // their own counts.
    std::string CounterFilePath() const;
    void LoadMonthCounters();
    void SaveMonthCounters();

    // --- tax_nsr_manager_init.cpp ---
    int Init(int option, svc::IProgressView* progress) override;
    int ChangeSDYF(const std::string& month) override;
    int QueryAllNsr(svc::Ref<svc::INsrItems>& items, int kjywrid, bool onlyChanged) override;
    void GetNsrItemByNsrid(const std::string& nsrid, svc::Ref<svc::INsrItem>& item) override;
    int GetNSRZDYItems(svc::Ref<svc::INSRDYSXBItems>& items) override;
    int GetYCRYItems(svc::Ref<svc::INsrItems>& items) override;
    int DoInitNsrItems(svc::IProgressView* progress);
    int LoadNsrFromQuery_YH(svc::INsrItems* items, bool unused, dormath::IDBQuery* query,
                            svc::IProgressView* progress, bool foreignColumns);
    int LoadNsrFromQuery(svc::INsrItems* items, bool unused, dormath::IDBQuery* query,
                         svc::IProgressView* progress);
    // The loop both loaders share; 3 when the load was interrupted.
    int LoadNsrRows(svc::INsrItems* items, bool unused, dormath::IDBQuery* query, svc::IProgressView* progress);
    int DoInitNsrBDInfo(svc::INsrItems* items, int kjywrid, svc::IProgressView* progress);
    int DoInitNsrBDInfo(svc::INsrItem* item);
    int DoInitNsrZSRDYSXB();
    void RecountCurSdyf();
    // Adds the persons the working list gained at `from` and after to the
    // month's counts, when the counts are those of the list before them
    // (the last full recount and nothing since); otherwise recounts all.
    void CountAddedInCurSdyf(int from);
    // Counts the persons of the working list from that position on.
    void CountInCurSdyf(int from);
    void DealWithErrorData();

    // --- tax_nsr_manager_query.cpp ---
    int FindNsrItem(const std::string& zzlx, const std::string& zzhm, svc::Ref<svc::INsrItem>& item) override;
    int LoadObjects(svc::INsrItems* result, bool clearFirst, svc::INsrQueryCondition* condition,
                    svc::IProgressView* progress) override;
    int FilterObjects(svc::INsrItems* items, svc::INsrQueryCondition* condition,
                      svc::IProgressView* progress) override;
    int QueryOppositeObjects(svc::INsrItems* items, svc::INsrItems* result, svc::IProgressView* progress) override;
    int QueryObjects(const std::vector<std::string>& keys, svc::INsrItems* result,
                     svc::IProgressView* progress) override;
    int QuerySFZ15Objects(svc::INsrItems* result, bool clearFirst, svc::IProgressView* progress) override;
    // The working-list taxpayers without income or tax in the months the
    // condition names; -1 (result empty) when an income manager cannot list
    // its taxpayers.
    int GetSRSKMachNsrItems(svc::INsrQueryCondition* condition, svc::Ref<svc::INsrItems>& result);
    int QueryNsrFromNsrItems(svc::INsrItems* result, svc::INsrQueryCondition* condition,
                             svc::IProgressView* progress);
    bool MatchQueryCondition(svc::INsrItem* item, svc::INsrQueryCondition* condition);
    // The same with the condition read once for a whole pass over a list.
    bool MatchQueryFilter(svc::INsrItem* item, const NsrQueryFilter& filter);
    // The codes of a department and of every department below it, asked of
    // the department manager once per query; empty when it knows none.
    const std::vector<std::string>& DepartmentTree(const std::string& bmid);

    // --- tax_nsr_manager_change.cpp ---
    int ChangeBLSDYF(const std::string& month) override;
    int UpdateNsrsbh(const std::string& zzlx, const std::string& zzhm, const std::string& nsrsbh) override;
    int UpdateNsrGXBZ() override;
    int CheckChangeZZLXZZHM(svc::INsrItem* item, const std::string& newZzlx, const std::string& newZzhm) override;
    int ChangeZZLXZZHM(svc::INsrItem* item, const std::string& newZzlx, const std::string& newZzhm) override;

    // --- tax_nsr_manager_columns.cpp ---
    std::string GetTextByCaption(svc::INsrItem* item, const std::string& caption) override;
    std::string GetTextByColumn(svc::INsrItem* item, int column) override;
    std::string GetTextByPropName(svc::INsrItem* item, const std::string& propName) override;
    void SetValueByCaption(svc::INsrItem* item, const std::string& caption, const std::string& text) override;
    void SetValueByColumn(svc::INsrItem* item, int column, const std::string& text) override;
    void SetValueByPropName(svc::INsrItem* item, const std::string& propName, const std::string& text) override;
    void GetColumnDisplayText(svc::INsrItem* item, svc::IColumnInfo* column, std::string& text);
    bool ApplyColumnText(svc::INsrItem* item, svc::IColumnInfo* column, const std::string& text);
    std::string GetSBZTNameByCode(int code);
    std::string GetRZZTNameByCode(int code);

    // --- tax_nsr_manager_save.cpp ---
    int VerifyObject(svc::INsrItem* item, std::string& caption, const std::string& rowParams) override;
    int SaveObjects(svc::INsrItems* items, const std::string& params, svc::IProgressView* progress,
                    bool askUpdate) override;
    int CheckGHUnique(svc::INsrItem* item, const std::string& rowParams);
    int getSaveType(const std::string& params);
    int DoSaveObject_insert(svc::INsrItems* items, svc::IProgressView* progress, bool askUpdate);
    int DoSaveObject_update(svc::INsrItems* items, svc::IProgressView* progress);
    int DoSaveObject_delete(svc::INsrItems* items, svc::IProgressView* progress);
    int AskUpdateExisting(svc::INsrItem* item);
    void CopySavedToWorkingList(svc::INsrItems* items);
    bool YCRtoZCR(svc::INsrItem* item);

    // --- tax_nsr_manager_import.cpp ---
    int ImportObjects(svc::Ref<svc::INsrItems>& items, svc::IImportInfo* info, bool clearFirst,
                      svc::IProgressView* progress) override;
    void ReadImportRule(int fileKind, std::string& rule, bool& hasTitleRow) override;
    int DoImportObjects(svc::Ref<svc::INsrItems>& items, svc::IImportInfo* info, bool clearFirst,
                        svc::IProgressView* progress);
    int GetNsrItemsByClipboard(svc::Ref<svc::INsrItems>& items, svc::IProgressView* progress);

    // --- tax_nsr_manager_export.cpp ---
    int ExprotObjects(svc::IExportInfo* info, svc::IProgressView* progress) override;
    int DoExprotObjects(svc::IExportInfo* info, svc::IProgressView* progress);
    void FilterExportItems(svc::IExportInfo* info);
    int DoInitColumnInfos();

    // --- tax_nsr_manager_print.cpp ---
    int PrintObjects(svc::INsrItems* items, std::string& params, svc::IProgressView* progress) override;
    int DoPrintObjects(svc::INsrItems* items, std::string& params, svc::IProgressView* progress);

    // Shared by every file: "[TTaxNsrManager.<method>]" + message to the log
    // and, with code 1000001, to the error list; answers -1.
    int FailWith(const std::string& method, const std::exception& e);
    // The current agent's KJYWRID (-1 when there is none).
    int CurrentKjywrid();
    // The current income month of the declaration state.
    std::string CurrentSdyf();

private:
    // Raises "请先调用TTaxNsrManager.Init函数" while the manager is not inited.
    void RequireInited() const;

    svc::Ref<svc::IColumnInfos> columns_;
    std::string name_ = "纳税人基础信息管理";
    svc::Ref<svc::INsrPageInfo> pageInfo_;
    svc::Ref<svc::INsrQueryCondition> condition_;
    svc::Ref<svc::INsrItems> nsrItems_;      // working list
    svc::Ref<svc::INsrItems> ycryItems_;     // abnormal persons
    svc::Ref<svc::INsrItems> allNsrItems_;   // every taxpayer loaded by Init
    // The progress view of the declaration or feedback under way, whose
    // window is kept live while its work runs (nsrdecl::BusyView).
    svc::IProgressView* busyView_ = nullptr;
    svc::Ref<svc::INsrItems> extraItems_;
    svc::Ref<svc::INsrItems> pageItems_;
    bool inited_ = false;
    int loadGeneration_ = 0;   // Clear counts up; a load running meanwhile stops
    svc::Ref<svc::IErrorInfo> errors_;
    int counters_[9] = {};
    // The working list's length and last person when counters_ was last
    // made from it (CountAddedInCurSdyf checks them).
    int countedItems_ = -1;
    const void* countedLast_ = nullptr;
    int64_t idClockMs_ = 0;   // milliseconds since the epoch, advanced by NewUniqueID
    dormath::Ref<dormath::IDBQuery> query_;
    dormath::Ref<dormath::IDBCommand> command_;
    int importCounter1_ = 0;   // mainland persons of the last import
    int importCounter2_ = 0;   // overseas persons of the last import
    bool verifyWarning_ = false;
    std::map<std::string, std::vector<std::string>> departmentTrees_;   // of the running query

    // --- further members of the helpers' files go below, one block each ---

    // --- import, export and printing helpers (tax_nsr_manager_import.cpp,
    // _export.cpp, _print.cpp) ---
public:
    // The lookup of GetNsrItemsByClipboard on a text the caller already has.
    int GetNsrItemsByText(const std::string& text, svc::Ref<svc::INsrItems>& items, svc::IProgressView* progress);
    int GetColIndex(const std::vector<std::string>& lines, const std::string& propName);
    void DoGetNsrItemsByClipboard(const std::vector<std::string>& lines, svc::INsrItems* result,
                                  const std::string& propName, int fieldIndex);
    int DoExprotObjects_Excel(svc::IExportInfo* info, svc::IProgressView* progress);
    int DoExprotObjects_Text(svc::IExportInfo* info, svc::IProgressView* progress);
    void GetExportLColunms(svc::IColumnInfos* source, svc::Ref<svc::IColumnInfos>& out);
    bool DoPrintObjects_Summary(svc::INsrItems* items, std::string& message);
    bool DoPrintObjects_Details(svc::INsrItems* items, std::string& message);
    void DoCreatePrintDataSet(svc::INsrItems* items, svc::Ref<svc::IMemDataSet>& data);

private:
    int ImportRows(svc::Ref<svc::INsrItems>& items, std::vector<std::string> pieces, const std::string& fileName,
                   int fileType, bool simpleMode, svc::IProgressView* progress, svc::Ref<svc::ITextService>& textService);
    bool PrintOneReport(svc::INsrItems* items, const std::string& layout, const std::string& definition,
                        svc::IStringList* params, svc::IStringList* extra);

    // --- tax_nsr_manager_save.cpp ---
    bool sfzCheckBitHint_ = false;   // a confirmable check-character warning the import should show
    bool askUpdate_ = true;          // the insert's ask flag
    bool askRemembered_ = false;     // the answer holds for the rest of one insert
    bool askAnswer_ = true;

public:
    // The import reads the identity-number hint of the last verification
    // and resets it.
    bool TakeSFZCheckBitHint() { return std::exchange(sfzCheckBitHint_, false); }

    // --- person declaration and feedback (nsr_declare_request.cpp,
    // nsr_declare_feedback.cpp), registration lookups (nsr_declare_lookup.cpp),
    // pre-declaration checks (nsr_declare_checks.cpp), batch changes
    // (nsr_declare_batch.cpp) ---
    int DeclareNSRJCXX(svc::INsrItems* items, svc::IProgressView* progress) override;
    int CheckDataBeforeDeclare(svc::INsrItems* items, std::string& messages) override;
    bool BulidNsrJCXXJson(std::string& json, svc::INsrItems* items, svc::INSRSBItem* request) override;
    int SaveNsrSBInfo(svc::INSRSBItems* requests, int mode) override;
    svc::Ref<svc::INSRSBItems> NewNsrSBItems() override;
    int FeedBackNSRJCXX(svc::IProgressView* progress) override;
    int LoadNsrSBInfo(svc::Ref<svc::INSRSBItems>& list) override;
    int DealWithNSRXXFKWJ(svc::INSRSBItem* request, const std::string& data, std::string& messages) override;
    void DoNsrXXTJSB(svc::INSRSBItem* request) override;
    int SearchNSRInfo(svc::INsrItem* item, const std::string& unused, svc::IProgressView* progress) override;
    int VerifySFZYCRYInfo(svc::INsrItems* items, svc::IProgressView* progress) override;
    int GetIdentityVerifyResult(svc::INsrItems* items, svc::IProgressView* progress) override;
    int CheckErrorData() override;
    int CheckWarningData() override;
    int CheckErrorData_CZTF() override;
    int CheckWarningData_CZTF() override;
    int PLXGSX(svc::INsrItems* items, const std::string& propName, const std::string& value, int unused,
               svc::IProgressView* progress) override;
    int UpdateNSRZDYItems(svc::INSRDYSXBItems* items) override;
    int GetNewNsrCount() override;
    bool CheckExistMxData(svc::INsrItem* item, const std::string& month) override;
    bool CheckIsDeclared(svc::INsrItem* item) override;
    int UpdateWYSBH(svc::INsrItems* items, const std::string& wysbh, svc::IInterface* unused) override;
    int UpdateGXBZByWYSBH(const std::string& wysbh, int gxbz, svc::IInterface* unused) override;
    int LoadDataByClipboard(svc::INsrItems* dest, const std::string& params, svc::IProgressView* progress) override;

    // Stores the persons' declaration state (and the request rows in the
    // given mode, 0 for none) in one transaction, beside the busy view when
    // one is set, then gives the state to the records and the loaded lists'
    // records of the same persons. -1 with the reason in the error list,
    // nothing stored or changed.
    int StoreDeclareState(const std::vector<nsrdecl::DeclareState>& states, svc::INSRSBItems* requests, int mode);
    // DoNsrXXTJSB without its log lines; false when nothing could be stored.
    bool WithdrawRequest(svc::INSRSBItem* request);
    // Posts J057 for one person: 0 with the answer text, -1 with the
    // network manager's error text.
    int PostJ057(svc::INsrItem* item, std::string& answer, std::string& netError);
    int DealWithRyxxCxFKWJ(const std::string& data);
};

}  // namespace payerforge
