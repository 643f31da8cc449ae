// ITaxService, ITaxItemManager and ITaxItemManagers: the tax service facade,
// the manager of one or more income-item codes and the ordered list of
// managers. Implemented by the tax item module (Tallyforge). The first
// operations of ITaxItemManager and ITaxService are those the manager
// services called first; the others follow.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/column_info.h"
#include "contracts/services/column_infos.h"
#include "contracts/services/error_info.h"
#include "contracts/services/export_info.h"
#include "contracts/services/import_info.h"
#include "contracts/services/interface.h"
#include "contracts/services/nsr_items.h"
#include "contracts/services/page_info.h"
#include "contracts/services/print_info.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/tax_query_condition.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/money.h"

namespace svcbase {
class TBusinessObject;
}

namespace svc {

// Operations after the first three have bodies that answer failure (-1,
// empty, false), so that stand-ins written against the first three keep
// building; the module's managers override every one of them.
class ITaxItemManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{BEEC1683-28BB-4ACC-8875-AE32E60641EC}";
    // The display name ("年金领取", "扣缴所得税报告表" …).
    virtual std::string GetItemCaption() = 0;
    // The income-item codes: one code, or several as comma text.
    virtual std::string GetSDXMList() = 0;
    // Drops loaded items, cached texts, paging and query condition.
    virtual void ResetManager() = 0;

    virtual Ref<IErrorInfo> GetLastError() { return {}; }
    virtual std::string GetTextByCaption(ITaxItem*, const std::string& /*caption*/) { return {}; }
    virtual std::string GetTextByColumn(ITaxItem*, int /*column*/) { return {}; }
    virtual std::string GetTextByFieldName(ITaxItem*, const std::string& /*field*/) { return {}; }
    virtual Ref<IColumnInfos> GetColumnInfos() { return {}; }
    virtual Ref<ITaxItems> GetPageItems() { return {}; }
    virtual Ref<IPageInfo> GetPageInfo() { return {}; }
    virtual Ref<ITaxQueryCondition> GetQueryCondition() { return {}; }
    virtual Ref<ITaxItems> GetTaxItems() { return {}; }
    // Months of the earlier declaration records as "yyyy年MM月" lines.
    virtual std::string GetHistorySBYFList() { return {}; }
    virtual bool GetInited() { return false; }
    virtual bool GetReservedResult() { return false; }
    virtual void SetValueByCaption(ITaxItem*, const std::string& /*caption*/, const std::string& /*text*/) {}
    virtual void SetValueByColumn(ITaxItem*, int /*column*/, const std::string& /*text*/) {}
    virtual void SetValueByFieldName(ITaxItem*, const std::string& /*field*/, const std::string& /*text*/) {}
    virtual void SetSDXMList(const std::string& /*codes*/) {}
    virtual void SetJYMode(bool /*simplified*/) {}
    virtual int GetCurTotalRS() { return 0; }
    virtual winsys::Currency GetCurTotalSRE() { return {}; }
    virtual winsys::Currency GetCurTotalYNSE() { return {}; }
    virtual winsys::Currency GetCurTotalSJYNSE() { return {}; }
    virtual std::string GetImportRuleKey() { return {}; }
    virtual std::string GetTableName() { return {}; }
    virtual std::string GetBGTableName() { return {}; }
    virtual std::string GetColumnConfigName() { return {}; }
    // Empty, the single code, or the comma text of all codes.
    virtual std::string GetSDXMText() { return GetSDXMList(); }
    virtual std::string GetSDXMName() { return {}; }
    virtual std::string GetBBLB() { return {}; }
    virtual bool IsMultiSDXM() { return false; }
    virtual bool HasSDXM(const std::string& /*code*/) { return false; }
    virtual void AddColumnInfo(IColumnInfo*) {}
    virtual Ref<ITaxItems> CreateTaxItems() { return {}; }
    virtual Ref<IExportInfo> CreateExportInfo() { return {}; }
    virtual Ref<IImportInfo> CreateImportInfo() { return {}; }
    virtual Ref<IPrintInfo> CreatePrintInfo() { return {}; }
    virtual Ref<ITaxQueryCondition> CreateQueryCondition() { return {}; }
    // A new item of the code (empty: the manager's own); 0 or -1.
    virtual int NewTaxItem(Ref<ITaxItem>& /*item*/, const std::string& /*code*/) { return -1; }
    // Attaches the taxpayer of key ("ZZLX_ZZHM", or NSRID when byId).
    virtual int UpdateNsrInfo(const std::string& /*key*/, ITaxItem*, bool /*byId*/) { return -1; }
    virtual int UpdateTaxItemBasicData(ITaxItem*, ITaxItems* /*data*/, int /*flag*/) { return -1; }
    virtual int LoadExistData(ITaxItem*, bool& /*found*/) { return -1; }
    virtual int QueryNsrInfos(const std::string& /*params*/, INsrItems* /*list*/) { return -1; }
    virtual int Init(int /*flag*/) { return -1; }
    virtual void ClearData() {}
    virtual int ReadImportRule(int /*kind*/, std::string& /*rule*/, bool& /*hasHeader*/) { return -1; }
    // -1 error, 0 valid, 1 valid with a hint; caption names the column.
    virtual int VerifyObject(ITaxItem*, std::string& /*caption*/, const std::string& /*params*/) { return -1; }
    // Loads the rows selected by condition (the manager's own when null)
    // into items (the manager's list when null).
    virtual int LoadObjects(ITaxItems* /*items*/, bool /*clear*/, ITaxQueryCondition* /*condition*/,
                            IProgressView* /*progress*/) { return -1; }
    virtual int LoadErrorObjects(ITaxItems*, int /*flag*/, IProgressView*) { return -1; }
    virtual int QueryObjects(ITaxItems*, ITaxQueryCondition*, IProgressView*) { return -1; }
    // Saves by the SAVETYPE of params ("SAVETYPE=UPDATE;"); 0, 6 or -1.
    virtual int SaveObjects(ITaxItems*, const std::string& /*params*/, IProgressView*) { return -1; }
    virtual int ExprotObjects(IExportInfo*, IProgressView*) { return -1; }
    virtual int ImportObjects(ITaxItems*, IImportInfo*, IProgressView*, bool /*clear*/) { return -1; }
    virtual int PrintObjects(IPrintInfo*, const std::string& /*options*/, IProgressView*) { return -1; }
    virtual int LoadNsrByOption(INsrItems*, int /*option*/, const std::string& /*params*/, IProgressView*) { return -1; }
    virtual int GenerateZeroSRObjects(INsrItems*, ITaxItems* /*target*/, IProgressView*,
                                      const std::string& /*params*/) { return -1; }
    // 0, 6 (nothing copied) or -1.
    virtual int ImportFromPreMonth(const std::string& /*sourceMonth*/, int /*option*/, ITaxItems* /*target*/,
                                   IProgressView*) { return -1; }
    virtual int ModifyEntireColumn(ITaxItems*, int /*column*/, IProgressView*, const std::string& /*operation*/,
                                   const std::string& /*value*/) { return -1; }
    virtual int GetTotalYNSE(const std::string& /*month*/, winsys::Currency&, const std::string& /*params*/) { return -1; }
    virtual int GetTotalSJYNSE(const std::string& /*month*/, winsys::Currency&, const std::string& /*params*/) { return -1; }
    virtual int GetTotalSRE(const std::string& /*month*/, winsys::Currency&, const std::string& /*params*/) { return -1; }
    virtual int GetTotalRS(const std::string& /*month*/, int&, const std::string& /*params*/) { return -1; }
    virtual int ExportYHDFObjects(IExportInfo*, IProgressView*) { return -1; }
    virtual std::string GetManagerName() { return GetItemCaption(); }
    virtual std::string GetCaption() { return GetItemCaption(); }
    virtual Ref<INsrItems> GetNsrInfos() { return {}; }
    // The export of the given columns (the list's own, under the user's
    // column settings) instead of the manager's full list.
    virtual int ExprotObjects(IExportInfo*, IColumnInfos* /*columns*/, IProgressView*) { return -1; }
};

// The ordered list of income-item managers (duplicates allowed).
class ITaxItemManagers : public virtual IInterface {
public:
    static constexpr const char* kIID = "{BCC646E2-13E6-45EC-AAB3-64FED588A19D}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual int GetCount() = 0;
    // std::out_of_range outside 0..count-1.
    virtual Ref<ITaxItemManager> GetItem(int index) = 0;
    // The first manager whose HasSDXM answers true; empty when none.
    virtual Ref<ITaxItemManager> GetItemBySDXM(const std::string& code) = 0;
    virtual void SetItem(int index, ITaxItemManager* manager) = 0;
    virtual void SetItemBySDXM(const std::string& code, ITaxItemManager* manager) = 0;
    virtual svcbase::TBusinessObject* GetObject() = 0;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Exchange(int a, int b) = 0;
    virtual Ref<ITaxItemManager> First() = 0;   // std::out_of_range when empty
    virtual int IndexOf(ITaxItemManager* manager) = 0;
    // Case-insensitive (A-Z) text searches; the first match wins.
    virtual int IndexOfSDXMName(const std::string& name) = 0;
    virtual int IndexOfBBLB(const std::string& bblb) = 0;
    virtual int IndexOfTableName(const std::string& table) = 0;
    virtual int IndexOfSDXM(const std::string& code) = 0;
    virtual Ref<ITaxItems> NewTaxItems() = 0;
    // Init(flag) of every manager in order; stops at the first failure,
    // whose error it copies into GetLastError; 0 or -1.
    virtual int ReInitAll(int flag) = 0;
    virtual int Add(ITaxItemManager* manager) = 0;
    virtual void Insert(int index, ITaxItemManager* manager) = 0;   // 0..count
    virtual Ref<ITaxItemManager> Last() = 0;   // std::out_of_range when empty
    virtual int Remove(ITaxItemManager* manager) = 0;

    // The names the later income views use for the same operations.
    Ref<ITaxItemManager> GetManager(int index) { return GetItem(index); }
    Ref<ITaxItemManager> GetManagerBySDXM(const std::string& code) { return GetItemBySDXM(code); }
    void SetManager(int index, ITaxItemManager* m) { SetItem(index, m); }
    void SetManagerBySDXM(const std::string& code, ITaxItemManager* m) { SetItemBySDXM(code, m); }
    Ref<ITaxItems> CreateTaxItems() { return NewTaxItems(); }
};

// The facade over all income-item managers. A getter answers the same
// manager on every call; a manager whose code no module registered answers
// empty, with "…未提供…" in GetLastError. Operations after the first six
// have failing bodies for older stand-ins (see ITaxItemManager).
class ITaxService : public virtual IInterface {
public:
    static constexpr const char* kIID = "{C1810D96-E286-489C-8E01-EF12C6D8859E}";
    // The enabled income-item managers, in order.
    virtual std::vector<Ref<ITaxItemManager>> GetTaxItemManagers() = 0;
    // The manager that supports the interface of that GUID text; empty when none.
    virtual Ref<ITaxItemManager> GetManagerByIID(const std::string& iid) = 0;
    virtual Ref<ITaxItemManager> GetTaxNJLQManager() = 0;
    virtual Ref<ITaxItemManager> GetTaxWJRYSYJJManager() = 0;
    virtual Ref<ITaxItemManager> GetTaxGRFWCZSDManager() = 0;
    virtual Ref<ITaxItemManager> GetTaxSYYLJManager() = 0;

    virtual Ref<IErrorInfo> GetLastError() { return {}; }
    // The manager of exactly that income-item code; empty when none.
    virtual Ref<ITaxItemManager> GetManagerBySDXM(const std::string& /*code*/) { return {}; }
    // The same managers as GetTaxItemManagers, as a manager list.
    virtual Ref<ITaxItemManagers> GetTaxItemManagerList() { return {}; }
    virtual Ref<ITaxItemManagers> GetFGZXJManagers() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxKJSBManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxKJSBManager_China() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxKJSBManager_Foreign() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxZCGZXJManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxWJRYGZXJManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxQNYCXJJManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxNTYCXBCManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxJCLDHTYCXBCManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxGPQQXQSRManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxQYNJManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxTQTXYCXBTManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxFGZXJManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxTDHYManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxXSGManager() { return {}; }
    virtual Ref<IInterface> GetTaxCZTFManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxCCZRSDManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxGCSDManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxLWBCSDManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxLXGXHLSDManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxORSDManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxQTCCZLSDManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxQTCCZRSDManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxTXQSYFSDManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxCCPMSDHLWWPMSDManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxCCZLSDManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxQTSDManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxGRFWZRSDManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxGQZRSDManager() { return {}; }
    virtual Ref<ITaxItemManager> GetTaxGPZRSDManager() { return {}; }
    // Marks the facade initialised; 0.
    virtual int Init() { return -1; }
    // The codes of a report category, each as prefix + code + suffix,
    // joined by separator ("SB0603", "SB0611", "SB0636"; others empty).
    virtual std::string GetSDXMTextByBBLB(const std::string& /*bblb*/, const std::string& /*separator*/,
                                          const std::string& /*prefix*/, const std::string& /*suffix*/) { return {}; }
};

}  // namespace svc
