// ITaxNsrManager: the taxpayer manager, the one entry point through which the
// views and the other services load, query, verify, save, import, export and
// print the taxpayers of the current withholding agent. Implemented by the
// taxpayer management module (Payerforge, TTaxNsrManager).
#pragma once
#include <string>
#include <vector>

#include "contracts/services/column_info.h"
#include "contracts/services/column_infos.h"
#include "contracts/services/error_info.h"
#include "contracts/services/export_info.h"
#include "contracts/services/import_info.h"
#include "contracts/services/nsr_items.h"
#include "contracts/services/nsr_query.h"
#include "contracts/services/ui_service.h"

namespace svc {

// Results: 0 success, -1 failure with the reason in GetLastError(); the
// loaders may answer 3 (load interrupted), the checks 4 (allowed once the
// user confirms). GetNsrItems, GetAllNsrItems and GetRYLBList raise
// std::runtime_error "请先调用TTaxNsrManager.Init函数" before Init.
class ITaxNsrManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{523BB025-5142-4072-9513-CB89218CAE6A}";
    virtual Ref<IErrorInfo> GetLastError() = 0;

    // Column texts: what a user reads in a column, and back.
    virtual std::string GetTextByCaption(INsrItem* item, const std::string& caption) = 0;
    virtual std::string GetTextByColumn(INsrItem* item, int column) = 0;
    virtual std::string GetTextByPropName(INsrItem* item, const std::string& propName) = 0;
    // Index in the working list of the taxpayer with that document, -1 (and
    // an empty item) when none.
    virtual int FindNsrItem(const std::string& zzlx, const std::string& zzhm, Ref<INsrItem>& item) = 0;

    virtual Ref<IColumnInfos> GetColumnInfos() = 0;
    virtual Ref<INsrItems> GetPageNsrItems() = 0;
    virtual Ref<INsrItems> GetAllNsrItems() = 0;   // raises before Init
    virtual Ref<INsrItems> GetNsrItems() = 0;      // the working list; raises before Init
    virtual Ref<INsrPageInfo> GetPageInfo() = 0;
    virtual Ref<INsrQueryCondition> GetQueryCondition() = 0;
    virtual Ref<INsrItems> GetExtraNsrItems() = 0;

    // Counters of the working list of the current income month.
    virtual int GetCurSdyfDecNsrCount() = 0;
    virtual int GetCurSdyfNewIncNsrCount() = 0;
    virtual int GetCurSdyfNsrCount() = 0;
    virtual int GetCurSdyfWjrCount() = 0;
    virtual int GetCurSdyfFGYCount() = 0;

    virtual void SetValueByCaption(INsrItem* item, const std::string& caption, const std::string& text) = 0;
    virtual void SetValueByColumn(INsrItem* item, int column, const std::string& text) = 0;
    virtual void SetValueByPropName(INsrItem* item, const std::string& propName, const std::string& text) = 0;

    virtual std::string GetName() = 0;
    virtual std::string GetTableName() = 0;   // "NSRJCXXZB"
    virtual Ref<IColumnInfo> NewColumnInfo() = 0;
    virtual Ref<IColumnInfo> AddColumnInfo() = 0;
    virtual Ref<INsrItems> NewNsrItems() = 0;
    virtual Ref<IExportInfo> NewExportInfo() = 0;
    virtual Ref<IImportInfo> NewImportInfo() = 0;
    virtual Ref<INsrItem> NewNsrItem() = 0;
    virtual Ref<INsrQueryCondition> NewQueryCondition() = 0;

    // Rebuilds the working list for that income month and recounts.
    virtual int ChangeSDYF(const std::string& month) = 0;
    virtual int UpdateNsrsbh(const std::string& zzlx, const std::string& zzhm, const std::string& nsrsbh) = 0;
    virtual int UpdateNsrGXBZ() = 0;
    // -1 refused, 0 allowed, 4 allowed after the user confirms.
    virtual int CheckChangeZZLXZZHM(INsrItem* item, const std::string& newZzlx, const std::string& newZzhm) = 0;
    virtual int ChangeZZLXZZHM(INsrItem* item, const std::string& newZzlx, const std::string& newZzhm) = 0;

    // Loads the taxpayers of the current withholding agent once; 0 on
    // success, else the reason in the error list.
    virtual int Init(int option, IProgressView* progress) = 0;
    virtual void Final() = 0;
    // Drops the loaded taxpayer lists, the paging and the query condition.
    virtual void Clear() = 0;

    // fileKind 0 spreadsheet, 1 text table.
    virtual void ReadImportRule(int fileKind, std::string& rule, bool& hasTitleRow) = 0;
    // -1, 0 or 4; caption receives the faulty column's caption.
    virtual int VerifyObject(INsrItem* item, std::string& caption, const std::string& rowParams) = 0;
    virtual int LoadObjects(INsrItems* result, bool clearFirst, INsrQueryCondition* condition,
                            IProgressView* progress) = 0;
    virtual int FilterObjects(INsrItems* items, INsrQueryCondition* condition, IProgressView* progress) = 0;
    virtual int QueryOppositeObjects(INsrItems* items, INsrItems* result, IProgressView* progress) = 0;
    // keys: one parameter text per line with "ZZLX" and "ZZHM".
    virtual int QueryObjects(const std::vector<std::string>& keys, INsrItems* result, IProgressView* progress) = 0;
    virtual int QuerySFZ15Objects(INsrItems* result, bool clearFirst, IProgressView* progress) = 0;
    virtual int SaveObjects(INsrItems* items, const std::string& params, IProgressView* progress,
                            bool askUpdate) = 0;
    virtual int ExprotObjects(IExportInfo* info, IProgressView* progress) = 0;
    virtual int ImportObjects(Ref<INsrItems>& items, IImportInfo* info, bool clearFirst,
                              IProgressView* progress) = 0;
    virtual int PrintObjects(INsrItems* items, std::string& params, IProgressView* progress) = 0;
    // Moves the earliest change record of the agent to that supplementary
    // month and reloads the change records.
    virtual int ChangeBLSDYF(const std::string& month) = 0;

    // Taxpayers with NSRZT 1 in the list (the working list when nullptr).
    virtual int GetNonNormalNsrCount(INsrItems* items) = 0;
    virtual std::string NewUniqueID() = 0;
    virtual int GetNSRZDYItems(Ref<INSRDYSXBItems>& items) = 0;
    virtual int GetYCRYItems(Ref<INsrItems>& items) = 0;
    // The person categories of all taxpayers, two digits each, CR LF lines.
    virtual std::string GetRYLBList() = 0;
    virtual int GetCounter1() = 0;
    virtual int GetCounter2() = 0;
    // kjywrid -1: every agent; onlyChanged: only taxpayers with GXBZ 1.
    virtual int QueryAllNsr(Ref<INsrItems>& items, int kjywrid, bool onlyChanged) = 0;
    virtual void GetNsrItemByNsrid(const std::string& nsrid, Ref<INsrItem>& item) = 0;

    virtual int GetCurSdyfDBSCount() = 0;
    virtual int GetCurSdyfDFKCount() = 0;
    virtual int GetCurSdyfYBSCount() = 0;
    virtual int GetCurSdyfRZBTGCount() = 0;
};

}  // namespace svc
