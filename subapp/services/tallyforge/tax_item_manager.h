// TTaxItemManager: the generic manager of the income items of one or more
// income-item codes for the current withholding agent and income month. The
// managers of every income kind derive from it and override its hooks.
#pragma once
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "contracts/services/class_ref.h"
#include "contracts/services/column_infos.h"
#include "contracts/services/error_info.h"
#include "contracts/services/export_info.h"
#include "contracts/services/import_info.h"
#include "contracts/services/mem_data_set.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/nsr_items.h"
#include "contracts/services/page_info.h"
#include "contracts/services/print_info.h"
#include "contracts/services/tax_service.h"
#include "contracts/services/ui_service.h"
#include "platform/dormath/dormath.h"
#include "platform/winsys/money.h"
#include "subapp/services/svcbase/business_object.h"

namespace svc {
class ITaxItem;
class ITaxItems;
class ITaxQueryCondition;
}  // namespace svc

namespace tallyforge {

// One parameter of a save statement: the item's property it is bound from,
// or (PropIndex -1) the column default bound for every item.
struct TSQLParam {
    int PropIndex = -1;
    std::string PropName;
    // The property list PropIndex counts in: an item of that class needs
    // no look-up by name.
    const svcbase::PropList* Props = nullptr;
    int Kind = 0;                 // value kind (FieldTypeToValueKind)
    char Prefix = 's';            // its parameter prefix (PropKindToParamPrefix)
    dormath::Param Default;       // bound when PropIndex is -1
};
using TSQLParams = std::vector<TSQLParam>;

// The parameters of the three statements of one save, each built from the
// first item bound to that statement.
struct TSaveParams {
    TSQLParams Insert;
    TSQLParams Update;
    TSQLParams Delete;
};

// A save statement: its SQL text (parameters ":<prefix><property>") and the
// command it runs on.
struct TSaveCommand {
    std::string SQL;
    dormath::Ref<dormath::IDBCommand> Command;
    bool Prepared = false;
    // "INSERT", "UPDATE" or "DELETE" for a save's own three statements (their
    // parameters follow the statement run); empty elsewhere.
    std::string Type;
};

// The successful writes of income rows through any manager, counted. Several
// managers read the same tables (the non-wage list and the list of each of
// its items, the withholding report and the lists it is made from), so a
// manager takes its cached month totals again once the count has moved.
uint64_t IncomeWriteCount();
void NoteIncomeWrite();

// Keys of stored rows ("NSRID_SDXM_QSRQ_ZZRQ"), as the save filter loads them.
using TKeyList = std::unordered_set<std::string>;

// The operations are defined in several files, one per duty:
//   tax_item_manager.cpp          construction, Init, identity, new items, totals
//   tax_item_manager_sql.cpp      statements from the column descriptions, binding
//   tax_item_manager_save.cpp     load and save, save filter, month deletion
//   tax_item_manager_io.cpp       column texts, verification, import, export, print
//   tax_item_manager_nsr.cpp      taxpayer filters, zero-income persons, error rows
//   tax_item_manager_copy.cpp     copy from an earlier month, whole-column edits
//   tax_item_manager_query.cpp    in-memory queries, history months, bank export
class TTaxItemManager : public svcbase::TBusinessObject, public virtual svc::ITaxItemManager {
    SVC_CLASS(TTaxItemManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxItemManager)
public:
    TTaxItemManager();
    ~TTaxItemManager() override;

    // --- ITaxItemManager as the manager services call it ---
    std::string GetItemCaption() override { return GetManagerName(); }
    std::string GetSDXMList() override { return GetSDXMListText(); }
    void ResetManager() override { ClearData(); }

    // --- identity (tax_item_manager.cpp) ---
    svc::Ref<svc::IErrorInfo> GetLastError() { return LastError; }
    svc::Ref<svc::IColumnInfos> GetColumnInfos() { return ColumnInfos; }
    svc::Ref<svc::ITaxItems> GetPageItems();
    svc::Ref<svc::IPageInfo> GetPageInfo() { return PageInfo; }
    svc::Ref<svc::ITaxQueryCondition> GetQueryCondition();
    svc::Ref<svc::ITaxItems> GetTaxItems();
    bool GetInited() { return Inited; }
    virtual bool GetReservedResult() { return false; }
    // Abstract in intent: every concrete manager names its table.
    virtual std::string GetTableName();
    std::string GetBGTableName() { return GetTableName() + "BG"; }
    virtual std::string GetColumnConfigName() { return GetTableName(); }
    virtual std::string GetImportRuleKey() { return GetColumnConfigName(); }
    virtual std::string GetSDXMListText();
    std::string GetSDXMText() { return GetSDXMListText(); }
    virtual std::string GetSDXMName() { return {}; }
    virtual std::string GetCaption() { return {}; }
    virtual std::string GetManagerName() { return {}; }
    virtual std::string GetBBLB() { return "SB0603"; }
    virtual bool IsMultiSDXM() { return SDXMList.size() > 1; }
    virtual bool HasSDXM(const std::string& code);
    // True lets DoNewTaxItem create items of any registered code.
    virtual bool AcceptAnyItemCode() { return false; }
    bool IsCompositeManager() { return AcceptAnyItemCode(); }
    void SetSDXMList(const std::string& commaText);
    void SetJYMode(bool simplified) { StandardLayout = !simplified; }
    void AddColumnInfo(svc::IColumnInfo* column);
    svc::Ref<svc::ITaxItems> CreateTaxItems();
    svc::Ref<svc::IExportInfo> CreateExportInfo();
    svc::Ref<svc::IImportInfo> CreateImportInfo();
    svc::Ref<svc::IPrintInfo> CreatePrintInfo();
    virtual svc::Ref<svc::ITaxQueryCondition> CreateQueryCondition();

    // --- life cycle (tax_item_manager.cpp) ---
    virtual int Init(int flag = 0);
    virtual void ClearData() { DoClearData(); }
    virtual void DoClearData();

    // --- new items (tax_item_manager.cpp) ---
    int NewTaxItem(svc::Ref<svc::ITaxItem>& item, const std::string& code);
    virtual int DoNewTaxItem(svc::Ref<svc::ITaxItem>& item, const std::string& code);
    // The factory the paged query list calls for each row it materialises.
    virtual int DoNewTaxItemEvent(svc::Ref<svc::ITaxItem>& item, const std::string& code, std::string& errorText,
                                  bool attachNsr, const std::string& nsrid);
    // NSRID -> taxpayer: the three virtual taxpayers of the identity-document
    // dictionary, else the taxpayer manager's record; empty when none.
    svc::Ref<svc::INsrItem> ResolveTaxItemNsr(const std::string& nsrid);

    // --- totals (tax_item_manager.cpp) ---
    // Marks the cached totals stale when any manager has written since.
    void ForgetStaleTotals();
    virtual int GetCurTotalRS();
    virtual winsys::Currency GetCurTotalSRE();
    virtual winsys::Currency GetCurTotalYNSE();
    virtual winsys::Currency GetCurTotalSJYNSE();
    virtual int GetTotalRS(const std::string& month, int& count, const std::string& params);
    virtual int GetTotalSRE(const std::string& month, winsys::Currency& total, const std::string& params);
    virtual int GetTotalYNSE(const std::string& month, winsys::Currency& total, const std::string& params);
    virtual int GetTotalSJYNSE(const std::string& month, winsys::Currency& total, const std::string& params);
    virtual int DoGetTotalYKJSE(const std::string& month, winsys::Currency& total, const std::string& params);

    // --- statements from the column descriptions (tax_item_manager_sql.cpp) ---
    virtual int FieldTypeToValueKind(int fieldType);
    virtual int ValueKindToFieldType(int kind);
    virtual std::string PropKindToParamPrefix(int kind);
    // Prefix letter and text -> typed value; answers the value kind.
    virtual int PrepareParamValue(char prefix, const std::string& text, dormath::Param& value);
    virtual std::string ExpandDefaultMacros(const std::string& value);
    // Condition clauses of a query condition (each value bound: its
    // parameters are appended to params), and whether NSRJCXXZB must be joined.
    virtual int DoGetConditionSQL(svc::ITaxQueryCondition* condition, std::string& clauses,
                                  dormath::Params& params, bool& joinNsr);
    virtual int DoGetNsrConditionSQL(std::string& clauses, dormath::Params& params, const std::string& paramText,
                                     svc::ITaxQueryCondition* condition, bool& joinNsr);
    virtual int DoGetLoadSQL(std::string& sql, dormath::Params& params, const std::string& paramText,
                             bool totalsOnly, svc::ITaxQueryCondition* condition);
    virtual int DoGetInsertSQL(std::string& sql, const std::string& paramText);
    virtual int DoGetUpdateSQL(std::string& sql, const std::string& paramText);
    virtual int DoGetDeleteSQL(std::string& sql, const std::string& paramText);
    // Binds the item to the command of its SAVETYPE.
    virtual int DoSetSQLParams(TSaveCommand& command, svc::ITaxItem* item, std::string& messageLine,
                               TSaveParams& saveParams);

    // --- load and save (tax_item_manager_save.cpp) ---
    // The short form views call: the manager's own list and condition when null.
    int LoadObjects(svc::ITaxItems* items, bool clearFirst, svc::ITaxQueryCondition* condition,
                    svc::IProgressView* progress);
    int LoadObjects(svc::ITaxItems* items, bool clearFirst, svc::ITaxItems* errorItems,
                    svc::IProgressView* progress, svc::ITaxQueryCondition* condition, bool attachNsr);
    virtual int DoLoadObjects(svc::ITaxItems* items, bool clearFirst, svc::ITaxItems* errorItems,
                              svc::IProgressView* progress, svc::ITaxQueryCondition* condition, bool attachNsr);
    virtual int DoAfterLoadObjects(svc::ITaxItems* items, bool clearFirst, svc::ITaxItems* errorItems);
    // 0, or the non-zero result of DoSaveObjects (6: nothing to save).
    int SaveObjects(svc::ITaxItems* items, const std::string& params, svc::IProgressView* progress);
    virtual int DoSaveObjects(svc::ITaxItems* items, const std::string& params, svc::IProgressView* progress);
    virtual int DoBeforeSaveObjects(TSaveCommand*& current, TSaveCommand& insert, svc::IProgressView* progress,
                                    const std::string& params, svc::ITaxItems* items, TSaveCommand& del,
                                    TSaveCommand& update);
    virtual int DoSaveObjectsByList(TSaveCommand*& current, TSaveCommand& insert, svc::IProgressView* progress,
                                    const std::string& params, svc::ITaxItems* items, TSaveCommand& del,
                                    TSaveCommand& update);
    virtual int DoBeforeSaveObject(TSaveCommand*& current, TSaveCommand& insert, svc::IProgressView* progress,
                                   const std::string& params, svc::ITaxItem* item, TSaveCommand& del,
                                   TSaveCommand& update);
    virtual int DoAfterSaveObject(int result, TSaveCommand* current, svc::IProgressView* progress,
                                  const std::string& params, svc::ITaxItem* item);
    virtual int DoAfterSaveObjects(int result, TSaveCommand* current, svc::IProgressView* progress,
                                   const std::string& params, svc::ITaxItems* items);
    virtual int DoDeleteObjectsBySDYF(TSaveCommand* current, const std::string& month, svc::IProgressView* progress,
                                      const std::string& params, const std::string& sjlyRange);
    // The declaration status and the operation log after a month was deleted.
    void AfterMonthDeleted(const std::string& month);
    virtual int CreateSaveFilter(TKeyList& keys, svc::IProgressView* progress, const std::string& params);
    // Refuses a batch (-1, every refused row named in LastError) that holds a
    // row no load of this company's months would show as this manager's
    // income: another company's, a month that is none, another item's code
    // or, unless deleted, a negative income. 0 when every row may be saved.
    // The rows' months go into months (the same pass over the rows).
    int CheckSaveRows(svc::ITaxItems* items, const std::string& type, std::set<std::string>& months);
    virtual int LoadExistData(svc::ITaxItem* item, bool& found);
    // Records the change of the table and month for the portal's cloud backup.
    virtual void DoCloudAppendModifyRecord();

    // --- column texts, verification, import, export, print (tax_item_manager_io.cpp) ---
    std::string GetTextByCaption(svc::ITaxItem* item, const std::string& caption);
    virtual std::string GetTextByColumn(svc::ITaxItem* item, int column);
    std::string GetTextByFieldName(svc::ITaxItem* item, const std::string& name);
    void SetValueByCaption(svc::ITaxItem* item, const std::string& caption, const std::string& text);
    virtual void SetValueByColumn(svc::ITaxItem* item, int column, const std::string& text);
    void SetValueByFieldName(svc::ITaxItem* item, const std::string& name, const std::string& text);
    virtual std::string DoGetTextByColumn(const std::string& stored, svc::IColumnInfo* column);
    // True when it converted and stored the text; raises on a text it refuses.
    virtual bool DoSetValueByColumn(svc::ITaxItem* item, svc::IColumnInfo* column, const std::string& text);
    virtual int VerifyObject(svc::ITaxItem* item, std::string& caption, const std::string& params);
    virtual int DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params);
    int ReadImportRule(int kind, std::string& columns, bool& hasHeader);
    int ImportObjects(svc::ITaxItems* items, svc::IImportInfo* info, svc::IProgressView* progress, bool clearFirst);
    virtual int DoImportObjects(svc::ITaxItems* items, svc::IImportInfo* info, svc::IProgressView* progress,
                                bool clearFirst);
    virtual int DoBeforeImport(std::string& message, svc::IProgressView* progress) { (void)message, (void)progress; return 0; }
    virtual int DoAfterImport(std::string& message, svc::IProgressView* progress) { (void)message, (void)progress; return 0; }
    int DoBeforeImportObjects(std::string& message, svc::IProgressView* progress) { return DoBeforeImport(message, progress); }
    int DoAfterImportObjects(std::string& message, svc::IProgressView* progress) { return DoAfterImport(message, progress); }
    virtual void DoAfterImportNsrInfo(svc::ITaxItem* item) { (void)item; }
    virtual void DoBeforeImportVerify(svc::ITaxItem* item) { (void)item; }
    virtual void DoAfterImportSetValues(svc::ITaxItem* item) { (void)item; }
    virtual void DoSetImportItemState(svc::ITaxItem* item) { (void)item; }
    int ExprotObjects(svc::IExportInfo* info, svc::IProgressView* progress);
    virtual int DoExprotObjects(svc::IExportInfo* info, svc::IProgressView* progress);
    // Second form: the output columns are given.
    int ExprotObjects(svc::IExportInfo* info, svc::IColumnInfos* columns, svc::IProgressView* progress);
    virtual int DoExprotObjects(svc::IExportInfo* info, svc::IColumnInfos* columns, svc::IProgressView* progress);
    int PrintObjects(svc::IPrintInfo* info, const std::string& options, svc::IProgressView* progress);
    virtual int DoPrintObjects(svc::IPrintInfo* info, int option, svc::IProgressView* progress);
    virtual int DoCreatePrintDataSet(svc::ITaxItems* items, int option, svc::Ref<svc::IMemDataSet>& dataSet,
                                     svc::IProgressView* progress);
    virtual int DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                 std::string& printerSettings, std::string& secondText, std::string& templateFile);
    int UpdateNsrInfo(const std::string& key, svc::ITaxItem* item, bool byId) { return UpdateNsrInfo(key, item, 0, byId); }
    virtual int UpdateNsrInfo(const std::string& key, svc::ITaxItem* item, int reserved, bool byId);
    virtual int DoUpdateNsrInfo(const std::string& key, svc::ITaxItem* item, int reserved, bool byId);
    virtual int UpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag);
    virtual int DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag);
    virtual int DoUpdateTaxItemBasicDataEx(svc::ITaxItem* item, svc::ITaxItems* data, int flag) {
        return DoUpdateTaxItemBasicData(item, data, flag);
    }

    // --- taxpayers and zero-income persons (tax_item_manager_nsr.cpp) ---
    virtual int DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month);
    virtual int QueryNsrInfos(const std::string& filter, svc::INsrItems* list);
    int DoQueryNsrInfos(const std::string& filter, svc::Ref<svc::INsrItems>& list) {
        return DoQueryNsrInfos(filter, list, false);
    }
    virtual int DoQueryNsrInfos(const std::string& filter, svc::Ref<svc::INsrItems>& list, bool pump);
    // The taxpayers of the manager; a failed fill is an error in LastError
    // (and the list stays empty), never only a log line.
    svc::Ref<svc::INsrItems> GetNsrInfos();
    int LoadNsrByOption(svc::INsrItems* list, int option, const std::string& params, svc::IProgressView* progress);
    virtual int LoadNsrByOption(svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                                svc::IProgressView* progress, int option, const std::string& month);
    virtual int GetNsrListFromDB(std::vector<std::string>& ids, const std::string& month,
                                 svc::IProgressView* progress, const std::string& extraSQL);
    void LoadNsrZeroDataFromTaxItems(std::vector<std::string>& ids, svc::ITaxItems* items);
    virtual int DoFilterNsrByNsrIdList(svc::INsrItems* target, const std::vector<std::string>& ids,
                                       svc::IProgressView* progress);
    virtual int DoFilterWJLNsrByNsrIdList(svc::INsrItems* target, const std::vector<std::string>& ids,
                                          svc::IProgressView* progress);
    virtual int DoLoadNsrZeroData(svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                                  svc::IProgressView* progress, const std::string& month);
    virtual int DoLoadNsrZeroIncome(svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                                    svc::IProgressView* progress, const std::string& month);
    virtual int DoLoadNsrNonZeroIncome(svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                                       svc::IProgressView* progress, const std::string& month);
    virtual int DoLoadNsrZeroTax(svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                                 svc::IProgressView* progress, const std::string& month);
    virtual int DoLoadNsrNonZeroTax(svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                                    svc::IProgressView* progress, const std::string& month);
    virtual int GenerateZeroSRObjects(svc::INsrItems* nsrs, svc::ITaxItems* target, svc::IProgressView* progress,
                                      const std::string& params);
    virtual int DoBeforeGenerateZeroSR(std::string& message, svc::IProgressView* progress) { (void)message, (void)progress; return 0; }
    virtual int DoAfterGenerateZeroSR(std::string& message, svc::IProgressView* progress) { (void)message, (void)progress; return 0; }
    int DoBeforeGenerateZeroSRObjects(std::string& m, svc::IProgressView* p) { return DoBeforeGenerateZeroSR(m, p); }
    int DoAfterGenerateZeroSRObjects(std::string& m, svc::IProgressView* p) { return DoAfterGenerateZeroSR(m, p); }
    virtual int DoGenerateZeroSRObjects(svc::INsrItems* nsrs, svc::ITaxItems* target, svc::IProgressView* progress,
                                        const std::string& params);
    // The report of a zero-income generation: none from the generic manager
    // (its rows that fail verification are left out without a report file);
    // the managers whose views show a report override it.
    virtual std::string GetZeroSRResultText(const std::string& errors, int nsrCount, int missing);
    std::string DoGetZeroSRText(const std::string& errors, int nsrCount, int missing) {
        return GetZeroSRResultText(errors, nsrCount, missing);
    }
    int LoadErrorObjects(svc::ITaxItems* items, int flag, svc::IProgressView* progress);
    int LoadErrorObjects(svc::ITaxItems* items, svc::ITaxQueryCondition* condition, svc::IProgressView* progress);
    virtual int DoLoadErrorObjects(svc::ITaxItems* items, svc::ITaxQueryCondition* condition,
                                   svc::IProgressView* progress);

    // --- copy from an earlier month, whole-column edits (tax_item_manager_copy.cpp) ---
    virtual int ImportFromPreMonth(const std::string& sourceMonth, int option, svc::ITaxItems* target,
                                   svc::IProgressView* progress);
    virtual int DoImportFromPreMonth(const std::string& sourceMonth, int option, svc::ITaxItems* target,
                                     svc::IProgressView* progress);
    // -1: not handled, the generic recomputation follows; 0: finished here.
    virtual int DoCalcPreMonthItem(svc::ITaxItem* item) { (void)item; return -1; }
    virtual bool DoAcceptPreMonthItem(svc::ITaxItem* item) { (void)item; return true; }
    // Operators "=", "＋", "－", "×", "÷"; 0, 6 (no items) or -1.
    // The interface form: the column by index.
    int ModifyEntireColumn(svc::ITaxItems* items, int column, svc::IProgressView* progress, const std::string& op,
                           const std::string& operand);
    virtual int ModifyEntireColumn(svc::ITaxItems* items, const std::string& op, const std::string& caption,
                                   const std::string& operand, svc::IProgressView* progress);
    virtual int DoModifyEntireColumn(svc::ITaxItems* items, const std::string& op, const std::string& caption,
                                     const std::string& operand, svc::IProgressView* progress);
    virtual int DoInitColumnInfos();
    virtual void InitColumnDiff() {}

    // --- in-memory queries, history months, bank export (tax_item_manager_query.cpp) ---
    int QueryObjects(svc::ITaxItems* result, svc::ITaxQueryCondition* condition, svc::IProgressView* progress) {
        return QueryObjects(result, GetTaxItems().get(), false, false, condition, progress);
    }
    int QueryObjects(svc::ITaxItems* result, svc::ITaxItems* source, bool flag1, bool flag2,
                     svc::ITaxQueryCondition* condition, svc::IProgressView* progress);
    virtual int DoQueryObjects(svc::ITaxItems* result, svc::ITaxItems* source, bool flag1, bool flag2,
                               svc::ITaxQueryCondition* condition, svc::IProgressView* progress);
    std::string GetHistorySBYFList();
    int ExportYHDFObjects(svc::IExportInfo* info, svc::IProgressView* progress) { return ExportYHDFObjects(info, ColumnInfos.get(), progress); }
    virtual int ExportYHDFObjects(svc::IExportInfo* info, svc::IColumnInfos* columns, svc::IProgressView* progress);

    // Shared by every file: "[<class>.<method>]" + message to the log and,
    // with 1000001, to LastError; answers -1.
    int FailWith(const std::string& method, const std::exception& e);
    // The current agent's KJYWRID, code, income month, withholding month, CBBZ.
    int CurKjywrid();
    std::string CurKjywrbm();
    std::string CurSdyf();
    std::string CurKjyf();
    int CurCbbz();
    // True when the month (the current income month when empty) is
    // declared for GetBBLB.
    bool MonthDeclared(const std::string& month = {});
    // Refuses (-1, the refusal in LastError) a save that would change a
    // declared month: the month given and each month the rows belong to.
    int RefuseDeclaredMonths(std::set<std::string> months, const std::string& month);
    // Writes a report to a new private ".~tmp" file (GBK) and records its
    // path with number 2.
    void WriteReportFile(const std::string& text);

protected:
    svc::Ref<svc::IColumnInfos> ColumnInfos;
    svc::Ref<svc::IPageInfo> PageInfo;
    svc::Ref<svc::IInterface> QueryCondition;   // ITaxQueryCondition
    svc::Ref<svc::IInterface> QueryItems;       // ITaxItems (a TQueryTaxItems)
    svc::Ref<svc::IInterface> PageItems;        // ITaxItems
    svc::Ref<svc::IErrorInfo> LastError;
    bool Inited = false;
    std::string LastPeriodMonth;
    double PeriodStart = 0, PeriodEnd = 0;
    std::string LastRateSDXM;
    winsys::Currency DefaultSL;
    std::string DefaultTag;
    // Item class of a manager of a single code (set by the derived
    // constructor, else taken from the registry at the first new item).
    const svc::ClassRef* ItemClass = nullptr;
    const svcbase::PropList* PropList = nullptr;   // the item class's published properties
    std::vector<std::string> SDXMList;
    bool StandardLayout = true;
    winsys::Currency CurTotalYNSE;
    bool YNSEDirty = true;
    std::string YNSEMonth;
    winsys::Currency CurTotalSJYNSE;
    std::string SJYNSEMonth;
    bool SJYNSEDirty = true;
    winsys::Currency CurTotalSRE;
    std::string SREMonth;
    bool SREDirty = true;
    int CurTotalRS = 0;
    std::string RSMonth;
    bool RSDirty = true;
    uint64_t TotalsWriteCount = 0;   // the write count the cached totals were taken at
    svc::Ref<svc::INsrItems> NsrInfos;
    bool DataSaved = false;
    // Set by a list's save whose progress comes down once its transaction
    // is committed (beside that progress: a hundred thousand rows take half
    // a second).
    bool CloseAfterCommit = false;
    std::string DerivedText;
    // The import whose counts the next successful save reports.
    bool ImportPending = false;
    int ImportRowCount = 0, ImportItemCount = 0;
    int64_t ImportMillis = 0;
};

}  // namespace tallyforge
