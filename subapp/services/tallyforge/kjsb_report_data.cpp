// TKJSBReportData: the month's report rows built from the income tables of
// the report's item managers (same-named columns copied, one transaction),
// the checks before it, and the rows and sums read back.
#include "subapp/services/tallyforge/kjsb_report_data.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>

#include "contracts/services/nsr_bd_item.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/tax_query_condition.h"
#include "contracts/services/tax_service.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tax_item_manager.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge {

namespace {

svcbase::ServiceUnit<svc::IKJSBReportData, TKJSBReportData> gKjsbReportDataUnit;

constexpr const char* kKjsbReportTable = "KJSDSBGB";

// A table name as the managers give it: letters, digits and "_" only.
bool KjsbSafeTable(const std::string& name) {
    // An empty name fails, and so does one with a space, quote, dot or any character outside the
    // ASCII ranges. The name is later joined into SQL text, where a table name cannot be bound as
    // a parameter.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// A taxpayer as the generation's check log names one: the document type's
// name, the document number and the name.
std::string KjsbPersonText(const std::string& zzlx, const std::string& zzhm, const std::string& xm) {
    std::string type = zzlx;
    // With no dictionary, or a code it does not know, the raw code stays in the text, so the line
    // can still be built.
    if (auto dict = svcbase::GetZZLXCodeDict()) type = dict->GetNameByCode(zzlx).value_or(zzlx);
    return "证照类型[" + type + "] 证照号码[" + zzhm + "] 姓名[" + xm + "]";
}

// Whether the taxpayer is in an abnormal state in the month.
bool KjsbAbnormal(svc::INsrItem* nsr, const std::string& sdyf) {
    // The month's own record decides when there is one; the taxpayer's general state is the
    // fallback. State 0 counts as normal and any other value as abnormal. A row without a taxpayer
    // object is treated as not abnormal, which in CheckReportData sends it on to the manager's
    // check.
    if (!nsr) return false;
    auto bd = nsr->GetNsrBDItems();
    auto record = bd ? bd->ItemOfSDYF(sdyf) : svc::Ref<svc::INsrBDItem>();
    return (record ? record->GetNSRZT() : nsr->GetNSRZT()) != 0;
}

// The income item's name in the code dictionary, else the manager's.
std::string KjsbItemName(const std::string& sdxm, const std::string& fallback) {
    // A dictionary entry with an empty name is passed over like a missing one, so the message gets
    // the manager's name instead of empty brackets.
    if (auto dict = svcbase::GetSDXMCodeDict())
        if (auto name = dict->GetNameByCode(sdxm); name && !name->empty()) return *name;
    return fallback;
}

// The income tables of the report with the codes each holds, in the order
// the codes first name them.
struct KjsbSource {
    std::string table;
    std::vector<std::string> codes;
    svc::Ref<svc::ITaxItemManager> manager;   // the first code's manager
};

// Groups the report's codes by the table that stores them, so that each table is read by one
// statement with an IN list. If two codes share a table, the result has one entry holding both. An
// entry is created with its first code, so its code list is not empty. The two throws reach the
// catch blocks of the calling methods, which turn them into -1.
std::vector<KjsbSource> KjsbSources() {
    std::vector<KjsbSource> out;
    auto tax = svcbase::GetTaxService();
    if (!tax) throw std::runtime_error("创建税项服务接口失败！");
    for (const auto& code : KjsbReportCodes()) {
        auto m = tax->GetManagerBySDXM(code);
        if (!m) continue;   // an item this installation does not offer
        std::string table = m->GetTableName();
        if (!KjsbSafeTable(table)) throw std::runtime_error("无效的表名[" + table + "]");
        // A linear search keeps the entries in the order of the codes, which a map keyed by table
        // name would lose.
        auto it = std::find_if(out.begin(), out.end(), [&](const KjsbSource& s) { return s.table == table; });
        if (it == out.end()) out.push_back({table, {code}, m});
        else it->codes.push_back(code);
    }
    return out;
}

// "?,?,…" for the codes, which are appended to params.
std::string KjsbCodeMarks(const std::vector<std::string>& codes, dormath::Params& params) {
    // The marks and the values grow together, so the call must come at the point where the IN list
    // stands in the statement: every parameter whose mark comes earlier has to be in params
    // already. Two codes give "?,?" and two appended values.
    std::string marks;
    for (const auto& c : codes) {
        marks += marks.empty() ? "?" : ",?";
        params.emplace_back(c);
    }
    return marks;
}

// The columns of a table as the database describes it.
std::vector<std::string> KjsbColumnsOf(svc::IDBMechanism* con, const std::string& table) {
    std::vector<std::string> cols;
    auto q = con->NewQuery();
    if (!q->OpenSQL("PRAGMA table_info(" + table + ")", {})) throw std::runtime_error(q->GetLastError());
    for (; !q->Eof(); q->Next()) cols.push_back(q->GetFields()->FieldByName("name")->AsString());
    return cols;
}

}  // namespace

// The list lives for the whole run, so callers may keep the reference. Its order carries through:
// KjsbSources lists the tables in it, and CheckReportData visits the managers, and so fills the
// error lines, in it.
const std::vector<std::string>& KjsbReportCodes() {
    // Every form the report's fill modes offer is declared with it: the
    // lease and transfer sub-kinds and the tax-deferred pension under their
    // own codes beside the wage family and the other non-wage items.
    static const std::vector<std::string> codes = {
        "0101", "0102", "0103", "0104", "0107", "0108", "0109", "0111", "0112", "0113", "0401", "0501", "0601",
        "0701", "0801", "0802", "0803", "0901", "0907", "0902", "0905", "0906", "0999", "1001", "9901", "9999"};
    return codes;
}

const svcbase::PropList& TKJSBReportData::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

TKJSBReportData::TKJSBReportData() : error_(svcbase::CreateErrorInfo()) {}

// Shared end of the public methods' catch blocks: the exception text is logged, stored as the last
// error with the method's name in front, and -1 is returned for the caller to pass on.
int TKJSBReportData::Fail(const std::string& method, const std::exception& e) {
    std::string text = "[TKJSBReportData." + method + "]" + e.what();
    svcbase::LogMessage(text);
    error_->SetError(svc::err::kUnexpected, text);
    return -1;
}

// Each public operation calls this right after clearing the last error, so the message set here is
// the one the caller finds after the -1.
bool TKJSBReportData::KnownReport(const std::string& bblb) {
    if (bblb == "SB0603") return true;
    error_->SetErrorFmt(2001017, "不支持的报表类别[%s]！", {bblb});
    return false;
}

// Replaces the month's report rows: it collects the sources, deletes the old rows of the same
// agent, month and CBBZ, copies each income table in turn and commits once at the end. Every
// failure return inside the loop comes before Commit. It returns 0 or -1 with the error set, and
// rowCount is the sum over all tables when it succeeds. CheckReportData is not called from here,
// so running the check first is up to the caller.
int TKJSBReportData::GenerateReportData(const std::string& bblb, const std::string& sdyf, int& rowCount,
                                        svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TKJSBReportData.GenerateReportData");
    rowCount = 0;
    try {
        error_->Clear();
        if (!KnownReport(bblb)) return -1;
        if (sdyf.empty()) {
            error_->SetError(svc::err::kMessage, "所得月份不能为空！");
            return -1;
        }
        svc::Ref<svc::IProgressView> holder;
        // The calls below use progress without a null test and so depend on this line. The holder
        // is declared outside the call because it has to live as long as progress is used.
        progress = tim::ProgressOr(progress, holder);
        const int64_t agent = globalvars::GetKjywrInfo()->GetKJYWRID();
        const int64_t cbbz = globalvars::GetSBInfo()->GetCBBZ();
        // The sources and the target's columns are read before the transaction starts, so a
        // missing service or a refused table name ends the run before anything is deleted.
        auto sources = KjsbSources();
        auto con = tim::Connection();
        const auto target = KjsbColumnsOf(con.get(), kKjsbReportTable);
        // The maximum is one more than the number of tables: with five tables the loop moves
        // through positions 1 to 5 of 6, and the bar does not look finished before the commit.
        progress->Show("正在生成扣缴所得税报告表数据，请稍等", static_cast<int>(sources.size()) + 1, "进度");
        svcbase::TOwnedTransaction tx(con.get(), "TKJSBReportData.GenerateReportData");
        auto cmd = con->NewCommand();
        // The delete is keyed by agent, month and CBBZ but not by item code, so rows of a code
        // that no longer has a source go as well. Without it, a second run for the month would add
        // the same rows again.
        if (!cmd->ExecSQL("DELETE FROM KJSDSBGB WHERE KJYWRID=? AND SDYF=? AND CBBZ=?", {agent, sdyf, cbbz})) {
            error_->SetError(svc::err::kDatabase, "删除扣缴所得税报告表数据失败：" + cmd->GetLastError());
            progress->Close();
            return -1;
        }
        for (size_t i = 0; i < sources.size(); ++i) {
            const auto& s = sources[i];
            progress->SetPosition(static_cast<int>(i) + 1);
            // The report row takes every column the income row shares with it.
            std::string cols;
            // The shared columns are collected in the income table's order and the same text
            // serves both the INSERT and the SELECT list, so values meet their columns by
            // position. Columns A, B, C against B, C, D give "B, C". Names are compared exactly,
            // including letter case.
            for (const auto& c : KjsbColumnsOf(con.get(), s.table))
                if (std::find(target.begin(), target.end(), c) != target.end()) cols += (cols.empty() ? "" : ", ") + c;
            // These three values belong to the first three marks of the WHERE clause.
            // KjsbCodeMarks appends the codes behind them while the statement text is built, so p
            // may be moved away only after that.
            dormath::Params p{agent, sdyf, cbbz};
            std::string sql = "INSERT INTO KJSDSBGB(" + cols + ") SELECT " + cols + " FROM " + s.table +
                              " WHERE KJYWRID=? AND SDYF=? AND CBBZ=? AND SDXM IN (" + KjsbCodeMarks(s.codes, p) +
                              ") ORDER BY NSRID, SDXM";
            if (!cmd->ExecSQL(sql, std::move(p))) {
                error_->SetErrorFmt(svc::err::kDatabase, "生成[%s]的报告表数据失败：%s",
                                    {s.manager->GetSDXMName(), cmd->GetLastError()});
                progress->Close();
                return -1;
            }
            // The command object is reused for the next table, so its row count has to be added
            // before the next pass.
            rowCount += cmd->RowsAffected();
        }
        tx.Commit();
        // Reached only after the commit, so a run that failed before that point does not report a
        // write of income data.
        NoteIncomeWrite();
        progress->Close();
        return 0;
    } catch (const std::exception& e) {
        // The partial sum of the tables copied before the exception is dropped, so the caller does
        // not take it for a result.
        rowCount = 0;
        return Fail("GenerateReportData", e);
    }
}

// Two findings with different weight: taxpayers without income are only listed, while a single
// entry in errorRows makes the method return -1. Both lists are emptied first, and the taxpayer
// query fills withoutIncome before the rows are checked, so that list can hold entries even when a
// later step fails.
int TKJSBReportData::CheckReportData(const std::string& bblb, const std::string& sdyf,
                                     std::vector<std::string>& withoutIncome, std::vector<std::string>& errorRows,
                                     svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TKJSBReportData.CheckReportData");
    withoutIncome.clear();
    errorRows.clear();
    try {
        error_->Clear();
        if (!KnownReport(bblb)) return -1;
        svc::Ref<svc::IProgressView> holder;
        progress = tim::ProgressOr(progress, holder);
        const int64_t agent = globalvars::GetKjywrInfo()->GetKJYWRID();
        const int64_t cbbz = globalvars::GetSBInfo()->GetCBBZ();
        auto sources = KjsbSources();
        auto con = tim::Connection();
        // Taxpayers in a normal state in the month with no income row of the report.
        dormath::Params p{agent, sdyf, sdyf};
        std::string sql =
            "SELECT n.XM, n.ZZHM, n.ZZLX FROM NSRJCXXZB n WHERE n.KJYWRID=? AND EXISTS(SELECT 1 FROM NSRJCXXBDB b "
            "WHERE b.KJYWRID=n.KJYWRID AND b.NSRID=n.NSRID AND b.SDYF<=? AND b.BDYF>=? AND b.NSRZT=0)";
        // Each table adds one NOT EXISTS, all joined by AND, so one row in one table is enough to
        // keep a taxpayer off the list. The parameters are appended in the order of the marks:
        // month, CBBZ, then that table's codes.
        for (const auto& s : sources) {
            sql += " AND NOT EXISTS(SELECT 1 FROM " + s.table +
                   " t WHERE t.KJYWRID=n.KJYWRID AND t.NSRID=n.NSRID AND t.SDYF=? AND t.CBBZ=? AND t.SDXM IN (";
            p.emplace_back(sdyf);
            p.emplace_back(cbbz);
            sql += KjsbCodeMarks(s.codes, p) + "))";
        }
        sql += " ORDER BY n.NSRID";
        auto q = con->NewQuery();
        if (!q->OpenSQL(sql, std::move(p))) {
            error_->SetError(svc::err::kDatabase, "查询无收入纳税人失败：" + q->GetLastError());
            return -1;
        }
        for (; !q->Eof(); q->Next())
            withoutIncome.push_back(KjsbPersonText(q->GetFields()->GetField(2)->AsString(),
                                                   q->GetFields()->GetField(1)->AsString(),
                                                   q->GetFields()->GetField(0)->AsString()));
        // Every income row of the month through its manager's own check.
        progress->Show("正在检查报表数据，请稍等", static_cast<int>(sources.size()), "进度");
        // One manager can answer for several codes. Its condition below names no code, so a second
        // load would check the same rows and report them twice; the set of managers already seen
        // prevents that.
        std::set<svc::ITaxItemManager*> checked;
        // No null test here, since KjsbSources has already thrown when the service is absent.
        auto tax = svcbase::GetTaxService();
        for (const auto& code : KjsbReportCodes()) {
            auto m = tax->GetManagerBySDXM(code);
            if (!m || !checked.insert(m.get()).second) continue;
            auto cond = m->CreateQueryCondition();
            // The same month at both ends narrows the range to that single month.
            cond->SetSDYF_Q(sdyf);
            cond->SetSDYF_Z(sdyf);
            cond->SetCBBZ(static_cast<int>(cbbz));
            auto list = m->CreateTaxItems();
            // A failed load ends the whole check. The manager's error is copied into this object's
            // own, because callers ask this object for the last error.
            if (m->LoadObjects(list.get(), true, cond.get(), progress) != 0) {
                error_->Assign(m->GetLastError().get());
                progress->Close();
                return -1;
            }
            for (int i = 0; i < list->GetCount(); ++i) {
                auto item = list->GetTaxItem(i);
                std::string caption;
                const std::string who = KjsbPersonText(item->GetZZLX(), item->GetZZHM(), item->GetXM());
                // A taxpayer no longer in a normal state may hold no income
                // of the month, whatever the row's own check says.
                if (KjsbAbnormal(item->GetNsrItem().get(), sdyf)) {
                    errorRows.push_back(who + " 状态为[非正常] 存在[" +
                                        KjsbItemName(item->GetSDXM(), m->GetSDXMName()) + "]收入");
                } else if (m->VerifyObject(item.get(), caption, "") < 0) {
                    auto e = m->GetLastError();
                    errorRows.push_back(who + " 原因：" + (e ? e->GetErrorMsg() : caption));
                }
            }
        }
        progress->Close();
        // Tested after all managers have run, so the caller gets the complete list of failing rows
        // at once and not just the first.
        if (!errorRows.empty()) {
            error_->SetErrorFmt(svc::err::kMessage, "有%s条收入数据未通过校验，不能生成报表。",
                                {std::to_string(errorRows.size())});
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("CheckReportData", e);
    }
}

// Reads the stored report rows through the report's own manager and builds nothing, so
// GenerateReportData must have run for the month to have rows. The caller's reference is replaced
// by a new list before loading, and after a failed load it refers to that new list, not to the
// earlier one.
int TKJSBReportData::LoadReportRows(const std::string& bblb, const std::string& sdyf, svc::Ref<svc::ITaxItems>& rows,
                                    svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TKJSBReportData.LoadReportRows");
    try {
        error_->Clear();
        if (!KnownReport(bblb)) return -1;
        auto m = svcbase::GetTaxService()->GetTaxKJSBManager();
        if (!m) {
            error_->SetError(svc::err::kPrecondition, "扣缴所得税报告表的管理服务未提供。");
            return -1;
        }
        auto cond = m->CreateQueryCondition();
        cond->SetSDYF_Q(sdyf);
        cond->SetSDYF_Z(sdyf);
        cond->SetCBBZ(globalvars::GetSBInfo()->GetCBBZ());
        rows = m->CreateTaxItems();
        if (m->LoadObjects(rows.get(), true, cond.get(), progress) != 0) {
            error_->Assign(m->GetLastError().get());
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("LoadReportRows", e);
    }
}

int TKJSBReportData::GetReportTotals(const std::string& bblb, const std::string& sdyf, svc::TKJSBReportTotals& totals) {
    svcbase::MethodTrace trace("TKJSBReportData.GetReportTotals");
    // Cleared before the report category is checked, so a refused category or a failed query
    // leaves zeros and not the sums of an earlier call.
    totals = {};
    try {
        error_->Clear();
        if (!KnownReport(bblb)) return -1;
        const int64_t agent = globalvars::GetKjywrInfo()->GetKJYWRID();
        const int64_t cbbz = globalvars::GetSBInfo()->GetCBBZ();
        auto q = tim::Connection()->NewQuery();
        // Adding 0.0 makes each sum a real number even when SQLite has added up integers; a NULL
        // sum stays NULL. The order of the columns is the order of the field numbers read below.
        if (!q->OpenSQL("SELECT COUNT(DISTINCT NSRID), COUNT(*), SUM(SRE)+0.0, SUM(YNSSDE)+0.0, SUM(YNSE)+0.0, "
                        "SUM(JMSE)+0.0, SUM(YSBSE)+0.0, SUM(SJYNSE)+0.0 FROM KJSDSBGB "
                        "WHERE KJYWRID=? AND SDYF=? AND CBBZ=?",
                        {agent, sdyf, cbbz})) {
            error_->SetError(svc::err::kDatabase, "查询收入信息出错！");
            return -1;
        }
        if (q->Eof()) return 0;
        auto f = q->GetFields();
        // Field 0 counts distinct taxpayers and field 1 counts rows: a taxpayer with three income
        // rows adds 1 to the first and 3 to the second.
        totals.RS = static_cast<int>(f->GetField(0)->AsInteger());
        totals.RowCount = static_cast<int>(f->GetField(1)->AsInteger());
        // An aggregate query returns one row even when no report row matches, with counts of 0 and
        // NULL sums. That NULL becomes a zero amount here.
        auto money = [&](int i) { return f->GetField(i)->IsNull() ? winsys::Currency() : f->GetField(i)->AsCurrency(); };
        totals.SRE = money(2);
        totals.YNSSDE = money(3);
        totals.YNSE = money(4);
        totals.JMSE = money(5);
        totals.YSBSE = money(6);
        totals.SJYNSE = money(7);
        return 0;
    } catch (const std::exception& e) {
        return Fail("GetReportTotals", e);
    }
}

}  // namespace tallyforge
