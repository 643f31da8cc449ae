// The stock-option manager: registration of code "0109", loading and
// rewriting the detail rows with their item, the insert that becomes an
// update, the year's earlier exercises, the employee filter, the kind
// column and the print template.
#include "subapp/services/tallyforge/stock_option_manager.h"

#include <exception>

#include "contracts/services/nsr_bd_item.h"
#include "contracts/services/nsr_item.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/stock_option_item.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/tax_item_registry.h"

namespace tallyforge {
namespace {

using winsys::Currency;

// Ties code "0109" to its item and manager classes. Being a global object, it does its work at
// program start; nothing else in this file refers to it.
TaxItemFamily<TTaxItemGPQQXQSR, TTaxGPQQXQSRManager> gGPQQXQSRFamily("0109");
svcbase::ServiceUnit<svc::ITaxGPQQXQSRManager, TTaxGPQQXQSRManager> gGPQQXQSRManagerUnit;

// Shown to the user for a failed statement of the detail table; the SQL and the database's own
// text go to the log.
constexpr const char* kSoDbFailText = "执行数据库操作失败，请联系服务商。";

// Dates are stored as text without the time of day, so a time in the value does not survive saving
// and loading.
std::string SoDateText(double d) { return svcbase::FormatDateTime("yyyy-MM-dd", d); }
// An empty text, as a NULL column gives, leads to 0, the value a date field has when nothing was
// set.
double SoDateOf(const std::string& text) {
    double d = 0;
    svcbase::TryStrToDateTime(text, '-', d);
    return d;
}

}  // namespace

const svcbase::PropList& TTaxGPQQXQSRManager::StaticProps() { return Inherited::StaticProps(); }

TTaxGPQQXQSRManager::TTaxGPQQXQSRManager() {
    // The class of the items this manager works with; the methods below rely on it when they query
    // an item for ITaxItemGPQQXQSR.
    ItemClass = svc::ClassOf<TTaxItemGPQQXQSR>();
    SetSDXMList("0109");
}

// Falls back to the caption both when the dictionary has no name and when the lookup throws,
// because this text goes into the import report and into error messages, which should not fail
// over a missing name.
std::string TTaxGPQQXQSRManager::GetSDXMName() {
    try {
        std::string name = svcbase::GetSDXMCodeDict()->CodeToName("0109");
        return name.empty() ? GetCaption() : name;
    } catch (const std::exception&) {
        return GetCaption();
    }
}

// Looks in the manager's own list, not in one handed to the calling method. Gives a null reference
// if there is no list or no such taxpayer.
svc::Ref<svc::ITaxItem> TTaxGPQQXQSRManager::QueryListItemOf(const std::string& nsrid) {
    auto list = GetTaxItems();
    int i = list ? list->IndexOfNSRID(nsrid) : -1;
    return i < 0 ? svc::Ref<svc::ITaxItem>() : list->GetTaxItem(i);
}

// --- column texts ---

std::string TTaxGPQQXQSRManager::GetRowTextByColumn(svc::IBusinessObject* object, int column) {
    // Serves items and detail rows alike, since both appear under the same columns; an index out
    // of range gives an empty text.
    if (!object || column < 0 || column >= ColumnInfos->GetCount()) return {};
    auto col = ColumnInfos->GetItem(column);
    // HasProp keeps this usable for an item, which has no such property and goes on with an empty
    // kind.
    const std::string kind = object->HasProp("GPQQSRLB") ? object->GetPropTextByName("GPQQSRLB") : std::string();
    const std::string tag = col->GetTag();
    // An "EX:" column names the kinds it applies to; an item has no kind.
    if (tag.rfind("EX:", 0) == 0 && (kind.empty() || tag.find(kind) == std::string::npos)) return "—";
    // The cell shows the dictionary name, while the row holds the code.
    if (col->GetPropName() == "GPQQSRLB") return svcbase::GetGQSRCodeDict()->CodeToName(kind);
    // Items get the base manager's text. The base is called by name because the "EX:" test of the
    // override below has been made already; a detail row gives its property text directly.
    if (auto item = svc::QueryIntf<svc::ITaxItem>(object)) return TTaxItemManager::GetTextByColumn(item.get(), column);
    return object->GetPropTextByName(col->GetPropName());
}

// For items alone, and also the source of the export's cells. Columns tagged "EX:" describe a
// single event, so on an item they show a dash whatever kinds they name.
std::string TTaxGPQQXQSRManager::GetTextByColumn(svc::ITaxItem* item, int column) {
    if (!item || column < 0 || column >= ColumnInfos->GetCount()) return {};
    auto col = ColumnInfos->GetItem(column);
    if (col->GetTag().rfind("EX:", 0) == 0) return "—";
    return TTaxItemManager::GetTextByColumn(item, column);
}

// True means the value was taken. False covers both a different column and a name the dictionary
// does not know; in either case the row is unchanged.
bool TTaxGPQQXQSRManager::SetRowValueByColumn(svc::IBusinessObject* row, svc::IColumnInfo* column,
                                              const std::string& text) {
    if (!row || !column || column->GetPropName() != "GPQQSRLB") return false;
    auto dict = svcbase::GetGQSRCodeDict();
    if (dict->IndexOfName(text) < 0) return false;
    // The reverse of the display: the user picks a name and the code is stored.
    row->SetPropTextByName("GPQQSRLB", dict->NameToCode(text));
    return true;
}

bool TTaxGPQQXQSRManager::DoSetValueByColumn(svc::ITaxItem* item, svc::IColumnInfo* column, const std::string& text) {
    // What is not taken here goes on to the base, an unknown kind name included.
    if (SetRowValueByColumn(item, column, text)) return true;
    return TTaxItemManager::DoSetValueByColumn(item, column, text);
}

// --- load ---

int TTaxGPQQXQSRManager::DoAfterLoadObjects(svc::ITaxItems* items, bool clearFirst, svc::ITaxItems* errorItems) {
    svcbase::MethodTrace trace("TTaxGPQQXQSRManager.DoAfterLoadObjects");
    try {
        // The base has to finish first; any result of it other than 0 is handed back before a
        // detail row is read.
        if (int r = TTaxItemManager::DoAfterLoadObjects(items, clearFirst, errorItems); r != 0) return r;
        auto conn = tim::Connection();
        for (int i = 0; items && i < items->GetCount(); ++i) {
            auto item = items->GetTaxItem(i);
            // A list may hold items of other income codes, which have no rows in this table.
            if (!item || item->GetSDXM() != "0109") continue;
            auto so = svc::QueryIntf<svc::ITaxItemGPQQXQSR>(item);
            if (!so) {
                LastError->SetError(svc::err::kMessage, "类型转换出错！");
                svcbase::LogMessage("TTaxGPQQXQSRManager.DoAfterLoadObjects: 类型转换出错！");
                return -1;
            }
            // The saving deletes and inserts the rows in list order, so ordering by ROWID brings
            // them back in the order the user saw.
            const std::string sql = "SELECT * FROM GPQQXQSRFB WHERE KJYWRID=? AND NSRID=? AND SDYF=? ORDER BY ROWID";
            auto q = conn->NewQuery();
            if (!q->OpenSQL(sql, {static_cast<int64_t>(item->GetKJYWRID()), item->GetNSRID(), item->GetSDYF()})) {
                svcbase::LogMessage("TTaxGPQQXQSRManager.DoAfterLoadObjects:" + sql + " " + q->GetLastError());
                LastError->SetError(svc::err::kDatabase, kSoDbFailText);
                return -1;
            }
            auto rows = so->GetMXItems();
            // Without this, loading an item a second time would double its rows and so its summed
            // income.
            rows->Clear();
            for (; !q->Eof(); q->Next()) {
                auto f = q->GetFields();
                // The three readers turn NULL into an empty text or a zero, so columns that the
                // row's kind does not use can be NULL.
                auto text = [&](const char* n) { return f->FieldByName(n)->IsNull() ? std::string() : f->FieldByName(n)->AsString(); };
                auto money = [&](const char* n) { return f->FieldByName(n)->IsNull() ? Currency() : f->FieldByName(n)->AsCurrency(); };
                auto whole = [&](const char* n) { return f->FieldByName(n)->IsNull() ? int64_t(0) : f->FieldByName(n)->AsInteger(); };
                // A new row starts with an identifier of its own and today's dates. All of these
                // are overwritten below, so the stored WYID stays the same across loading and
                // saving.
                auto row = rows->NewItem();
                row->SetKJYWRID(static_cast<int>(whole("KJYWRID")));
                row->SetNSRID(text("NSRID"));
                row->SetSDYF(text("SDYF"));
                row->SetWYID(text("WYID"));
                row->SetGPQQSRLB(text("GPQQSRLB"));
                row->SetXQR(SoDateOf(text("XQR")));
                row->SetJJR(SoDateOf(text("JJR")));
                row->SetSQR(SoDateOf(text("SQR")));
                row->SetGPMC(text("GPMC"));
                row->SetGPDM(text("GPDM"));
                row->SetGPLX(text("GPLX"));
                row->SetGPQQXQGPMGJG(money("GPQQXQGPMGJG"));
                row->SetGPQQZFMGSQJG(money("GPQQZFMGSQJG"));
                row->SetGPQQGPSL(whole("GPQQGPSL"));
                row->SetGPZZXQRGPJG(money("GPZZXQRGPJG"));
                row->SetGPZZSQRGPJG(money("GPZZSQRGPJG"));
                row->SetGPZZXQGPFS(whole("GPZZXQGPFS"));
                row->SetXZXGPDJRJG(money("XZXGPDJRJG"));
                row->SetXZXGPJJZJG(money("XZXGPJJZJG"));
                row->SetXZXGPJJGPFS(money("XZXGPJJGPFS"));
                row->SetXZXGPBJLDXGPFS(money("XZXGPBJLDXGPFS"));
                row->SetXZXGPBJLDXZFJE(money("XZXGPBJLDXZFJE"));
                // The income is taken as stored and not computed again, so loading does not change
                // an amount saved earlier.
                row->SetBCXQSR(money("BCXQSR"));
                rows->AddItem(row.get());
            }
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoAfterLoadObjects", e);
    }
}

// --- save ---

int TTaxGPQQXQSRManager::DoBeforeSaveObject(TSaveCommand*& current, TSaveCommand& insert, svc::IProgressView* progress,
                                            const std::string& params, svc::ITaxItem* item, TSaveCommand& del,
                                            TSaveCommand& update) {
    svcbase::MethodTrace trace("TTaxGPQQXQSRManager.DoBeforeSaveObject");
    try {
        // Starts without an old message, so that what is found after the saving belongs to this
        // item.
        LastError->Clear();
        // A second row of a taxpayer already in the list updates the first.
        if (item->GetTagParam(kTaxTagSaveType) == "INSERT") {
            auto listed = QueryListItemOf(item->GetNSRID());
            // The item may itself be the one in the list; then it is no duplicate and stays an
            // insert.
            if (listed && listed.get() != item) {
                item->DeleteTagParam(kTaxTagSaveType);
                item->SetTagParam(kTaxTagSaveType, "UPDATE");
            }
        }
        // Runs after the change of the save type, so that the base sees the final one. If it
        // fails, the method returns before the savepoint exists and nothing is left open.
        if (int r = TTaxItemManager::DoBeforeSaveObject(current, insert, progress, params, item, del, update); r != 0)
            return r;
        // The row and its detail rows are written together or not at all.
        tim::Connection()->ExecScript("SAVEPOINT gpqq_item");
        // Set only after the SAVEPOINT statement has returned; DoAfterSaveObject takes it as the
        // sign that there is one to close.
        itemSavepoint_ = true;
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoBeforeSaveObject", e);
    }
}

int TTaxGPQQXQSRManager::DoAfterSaveObject(int result, TSaveCommand* current, svc::IProgressView* progress,
                                           const std::string& params, svc::ITaxItem* item) {
    svcbase::MethodTrace trace("TTaxGPQQXQSRManager.DoAfterSaveObject");
    // result is the outcome of writing the item's own row; r becomes the outcome for row and
    // details together and decides between keeping and undoing both.
    int r = result;
    try {
        const std::string type = item->GetTagParam(kTaxTagSaveType);
        if (result != 0) {
            // The command may be missing, for instance if the saving failed before one was chosen;
            // the reason is then empty and the duplicate test below does not apply.
            std::string why = current && current->Command ? current->Command->GetLastError() : std::string();
            // Only an insert that hit SQLite's unique constraint gets the message about an
            // existing income; LastError stays as it is for other failures.
            if (type.find("INSERT") != std::string::npos && why.find("UNIQUE constraint failed") != std::string::npos) {
                auto nsr = item->GetNsrItem();
                std::string zzlxName = svcbase::GetZZLXCodeDict()->CodeToName(item->GetZZLX());
                // The wording depends on whether the taxpayer is in the current list: "add" if so,
                // "import" if not.
                const char* format = QueryListItemOf(item->GetNSRID())
                                         ? "姓名：%s 证照类型：%s 证照号码：%s 已存在类型为【%s】的收入，不允许重复添加。"
                                         : "姓名：%s 证照类型：%s 证照号码：%s 已存在类型为【%s】的收入，不允许重复导入。";
                // The row carries no kind of its own (its detail rows do): name the income item.
                LastError->SetErrorFmt(svc::err::kUnexpected, format,
                                       {item->GetXM(), zzlxName, item->GetZZHM(), GetSDXMName()});
            }
        } else {
            // Detail rows are touched only once the item's row is written. A deletion comes here
            // too, to remove the details.
            r = DoSaveMXObjects(item, type);
        }
    } catch (const std::exception& e) {
        r = FailWith("DoAfterSaveObject", e);
        // An exception while building the message must not replace the code of the original
        // failure.
        if (result != 0) r = result;
    }
    // Stands outside the try block so that the savepoint is closed after an exception as well. In
    // SQLite ROLLBACK TO undoes the changes but keeps the savepoint, so RELEASE is needed in both
    // cases.
    if (itemSavepoint_) {
        itemSavepoint_ = false;
        auto conn = tim::Connection();
        if (r != 0) conn->ExecScript("ROLLBACK TO gpqq_item");
        conn->ExecScript("RELEASE gpqq_item");
    }
    return r;
}

// Replaces the stored details as a whole: all rows of the item are deleted and the present ones
// inserted. Insert, update and delete thus share one path, and rows the user removed need no
// tracking.
int TTaxGPQQXQSRManager::DoSaveMXObjects(svc::ITaxItem* item, const std::string& saveType) {
    svcbase::MethodTrace trace("TTaxGPQQXQSRManager.DoSaveMXObjects");
    try {
        auto so = svc::QueryIntf<svc::ITaxItemGPQQXQSR>(item);
        if (!so) return -1;
        auto conn = tim::Connection();
        auto cmd = conn->NewCommand();
        // The key of each stored row comes from the manager and the item. The agent, taxpayer and
        // month held in the detail row itself are not used, so a row cannot be saved under another
        // item.
        const int64_t kjywrid = CurKjywrid();
        const std::string del = "DELETE FROM GPQQXQSRFB WHERE KJYWRID=? AND NSRID=? AND SDYF=?";
        if (!cmd->ExecSQL(del, {kjywrid, item->GetNSRID(), item->GetSDYF()})) {
            svcbase::LogMessage("TTaxGPQQXQSRManager.DoSaveMXObjects：" + del + " " + cmd->GetLastError());
            LastError->SetError(svc::err::kDatabase, kSoDbFailText);
            return -1;
        }
        // After a deletion of the item there is nothing to write back.
        if (saveType.find("DELETE") != std::string::npos) return 0;
        // The 23 columns are bound by position, so this list and the parameters below must keep
        // the same order; DoAfterLoadObjects reads by name and needs only the same columns.
        const std::string ins =
            "INSERT INTO GPQQXQSRFB(KJYWRID, NSRID, SDYF, WYID, GPQQSRLB, XQR, JJR, SQR, GPMC, GPDM, GPLX, "
            "GPQQXQGPMGJG, GPQQZFMGSQJG, GPQQGPSL, GPZZXQRGPJG, GPZZSQRGPJG, GPZZXQGPFS, XZXGPDJRJG, XZXGPJJZJG, "
            "XZXGPJJGPFS, XZXGPBJLDXGPFS, XZXGPBJLDXZFJE, BCXQSR) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        auto rows = so->GetMXItems();
        for (int i = 0; i < rows->GetCount(); ++i) {
            auto r = rows->GetMXItem(i);
            // Built anew for each row because ExecSQL is handed it by move.
            dormath::Params p{kjywrid,
                              item->GetNSRID(),
                              item->GetSDYF(),
                              r->GetWYID(),
                              r->GetGPQQSRLB(),
                              SoDateText(r->GetXQR()),
                              SoDateText(r->GetJJR()),
                              SoDateText(r->GetSQR()),
                              r->GetGPMC(),
                              r->GetGPDM(),
                              r->GetGPLX(),
                              dormath::MoneyParam(r->GetGPQQXQGPMGJG()),
                              dormath::MoneyParam(r->GetGPQQZFMGSQJG()),
                              r->GetGPQQGPSL(),
                              dormath::MoneyParam(r->GetGPZZXQRGPJG()),
                              dormath::MoneyParam(r->GetGPZZSQRGPJG()),
                              r->GetGPZZXQGPFS(),
                              dormath::MoneyParam(r->GetXZXGPDJRJG()),
                              dormath::MoneyParam(r->GetXZXGPJJZJG()),
                              dormath::MoneyParam(r->GetXZXGPJJGPFS()),
                              dormath::MoneyParam(r->GetXZXGPBJLDXGPFS()),
                              dormath::MoneyParam(r->GetXZXGPBJLDXZFJE()),
                              dormath::MoneyParam(r->GetBCXQSR())};
            if (!cmd->ExecSQL(ins, std::move(p))) {
                svcbase::LogMessage("TTaxGPQQXQSRManager.DoSaveMXObjects：" + ins + " " + cmd->GetLastError());
                LastError->SetError(svc::err::kDatabase, kSoDbFailText);
                // Some rows may have been inserted by now and the old ones are deleted; the
                // rollback in DoAfterSaveObject brings back the former state.
                return -1;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoSaveMXObjects", e);
    }
}

// --- print, basic data, taxpayer filter ---

int TTaxGPQQXQSRManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                          std::string& printerSettings, std::string& secondText,
                                          std::string& templateFile) {
    int r = TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile);
    if (r != 0) return r;
    try {
        secondText = globalvars::GetSubAppInfo()->GetReportsPath() + "rpt_gpqqxq.xml";
    } catch (const std::exception& e) {
        // A failure to get the report path is recorded but does not stop the printing: the method
        // still returns 0 with what the base has set.
        FailWith("DoSetPrintParams", e);
    }
    return 0;
}

// After the base has filled in the taxpayer's data, carries the year's earlier income and tax into
// the item, which DoCalcTax_HS needs to tax the accumulated total.
int TTaxGPQQXQSRManager::DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) {
    svcbase::MethodTrace trace("TTaxGPQQXQSRManager.DoUpdateTaxItemBasicData");
    try {
        if (TTaxItemManager::DoUpdateTaxItemBasicData(item, data, flag) != 0) return -1;
        auto so = svc::QueryIntf<svc::ITaxItemGPQQXQSR>(item);
        if (!so) return -1;
        // Values entered or loaded stay.
        if (!so->GetLJXQSR().IsZero() || !item->GetYSBSE().IsZero()) return 0;
        const std::string month = CurSdyf();
        // The latest earlier row of the year carries the accumulated income
        // and tax of all exercises of the year up to its month.
        const std::string sql = "SELECT (SRE + LJXQSR) LJXQSR, (SJYNSE + YSBSE) YSBSE FROM " + GetTableName() +
                                " WHERE KJYWRID=? AND NSRID=? AND SDYF>=? AND SDYF<? ORDER BY SDYF DESC LIMIT 0,1";
        auto q = tim::Connection()->NewQuery();
        // Months are texts of year and month that compare in time order. For "202405" the range
        // runs from "202401" up to but not including "202405"; for January it is empty.
        if (!q->OpenSQL(sql, {static_cast<int64_t>(CurKjywrid()), item->GetNSRID(), month.substr(0, 4) + "01", month})) {
            LastError->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
        // Without an earlier row in the year both amounts simply stay zero.
        if (!q->Eof()) {
            auto f = q->GetFields();
            // In SQL the sum is NULL as soon as one of its parts is, and then counts as zero.
            so->SetLJXQSR(f->FieldByName("LJXQSR")->IsNull() ? Currency() : f->FieldByName("LJXQSR")->AsCurrency());
            item->SetYSBSE(f->FieldByName("YSBSE")->IsNull() ? Currency() : f->FieldByName("YSBSE")->AsCurrency());
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoUpdateTaxItemBasicData", e);
    }
}

// 0 admits the taxpayer to this income type; -1 refuses and leaves the reason in LastError.
int TTaxGPQQXQSRManager::DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) {
    svcbase::MethodTrace trace("TTaxGPQQXQSRManager.DoFilterNsr");
    try {
        // An empty month means the manager's current one. The resolved value is also what the base
        // check receives, so both checks judge the same month.
        const std::string m = month.empty() ? CurSdyf() : month;
        if (TTaxItemManager::DoFilterNsr(nsr, fieldName, m) != 0) return -1;
        auto bd = nsr->GetNsrBDItems();
        // Employment is recorded month by month, so the record of exactly this month counts; a
        // missing one is a refusal of its own, not a "no".
        auto record = bd ? bd->ItemOfSDYF(m) : svc::Ref<svc::INsrBDItem>();
        if (!record) {
            LastError->SetErrorFmt(2002050, "未找到纳税人[%s]的[%s]月份的变动信息。", {nsr->GetNSRID(), m});
            return -1;
        }
        if (record->GetSFGY()) return 0;
        // Names the property at fault, so that the caller can point to it.
        fieldName = "SFGY";
        LastError->SetError(2002027, "纳税人需为[雇员]。");
        return -1;
    } catch (const std::exception& e) {
        return FailWith("DoFilterNsr", e);
    }
}

}  // namespace tallyforge
