// The pension insurance manager: its registration, the month's totals of the
// income rows, loading with carry-over, the limit, verification and saving.
// Every value is bound; a summary's rows are those of its own withholding
// agent, so another company's policies of the same person stay untouched.
#include "subapp/services/tallyforge/syylbx_manager.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>

#include "contracts/services/sub_app_info.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/syylbx_shared.h"
#include "subapp/services/tallyforge/tax_error_info.h"
#include "contracts/services/class_ref.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge {

namespace {

using winsys::Currency;

// The agent a summary's rows belong to: its own, else the current one.
int SyylbxAgentOf(svc::ISYYLBXSummaryItem* s) {
    // A summary whose agent was never set carries 0 and is therefore saved under the current
    // agent.
    int id = s->GetKJYWRID();
    return id > 0 ? id : SyylbxCurrentAgent();
}

// A missing column and a NULL both become empty text. LoadObjects relies on this: the side of its
// outer join without a match gives NULL ids, and an empty id tells it which side is absent.
std::string SyylbxText(dormath::IDBFields* f, const char* name) {
    auto v = f->FindField(name);
    return !v || v->IsNull() ? std::string() : v->AsString();
}
// NULL counts as zero, so the sums and comparisons need no special case for a missing join side.
Currency SyylbxMoney(dormath::IDBFields* f, const char* name) {
    auto v = f->FindField(name);
    return !v || v->IsNull() ? Currency() : v->AsCurrency();
}
int SyylbxInt(dormath::IDBFields* f, const char* name) {
    auto v = f->FindField(name);
    return !v || v->IsNull() ? 0 : static_cast<int>(v->AsInteger());
}

}  // namespace

const svcbase::PropList& TSYYLBXManager::StaticProps() { return Inherited::StaticProps(); }

// A failed column setup is logged but doesn't stop construction, so the manager still loads and
// saves without column infos. error_ is created in the initializer list because DoInitColumnInfos
// writes to it.
TSYYLBXManager::TSYYLBXManager() : error_(NewTaxErrorInfo()) {
    columns_ = svcbase::CreateColumnInfos();
    try {
        if (DoInitColumnInfos() != 0) svcbase::LogMessage("[TSYYLBXManager.Create] 初始化列信息失败。");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSYYLBXManager.Create] 初始化列信息失败。") + e.what());
    }
}

// Shared end of the catch blocks: logs the text, stores it as an unexpected error and returns -1,
// so that int methods can return its result directly. Methods with another return type call it and
// then return their own fallback.
int TSYYLBXManager::Fail(const char* method, const std::exception& e) {
    std::string text = std::string("[TSYYLBXManager.") + method + "]" + e.what();
    svcbase::LogMessage(text);
    if (error_) error_->SetError(svc::err::kUnexpected, text);
    return -1;
}

int TSYYLBXManager::DoInitColumnInfos() {
    if (!columns_) return -1;
    // Cleared before the file is looked for, so after a failure the list is empty and doesn't keep
    // columns of an earlier call.
    columns_->Clear();
    std::string file = globalvars::GetSubAppInfo()->GetColumnInfoPath() + "SYYLBXMXB.dat";
    if (!std::filesystem::exists(winsys::ToNativePath(file))) {
        error_->SetError(svc::err::kMessage, "系统缺少文件，请联系软件供应商。");
        svcbase::LogMessage("[TSYYLBXManager.DoInitColumnInfos] 列配置文件[SYYLBXMXB.dat]不存在。");
        return -1;
    }
    columns_->Init(file);
    return 0;
}

// Creates a record of the given kind. An "SB0611" record covers a whole year: for the year "2023"
// the period becomes "202301" to "202312". Other kinds keep the period set by the constructor.
svc::Ref<svc::ISYYLBXItem> TSYYLBXManager::NewItem(const std::string& bblb) {
    svc::Ref<TSYYLBXItem> item(new TSYYLBXItem());
    item->BBLB = bblb;
    if (bblb == "SB0611") {
        std::string year = InsureAnnualYear(SyylbxCurrentMonth());
        item->SBKCYF_Q = year + "01";
        item->SBKCYF_Z = year + "12";
    }
    return svc::Ref<svc::ISYYLBXItem>(item.get());
}

// The highest deductible amount. "SB0603" with income 10000 and monthly premiums 800 gives the
// least of 1000, 600 and 800, so 600. "SB0611" with income 150000 and annual premiums 10000 gives
// the least of 12000, 9000 and 10000, so 9000. Without premiums "SB0603" is a flat 1000 whatever
// the income, while "SB0611" still respects the 6 percent. Any other kind, and any exception,
// gives 1000.
winsys::Currency TSYYLBXManager::GetSyylbxSx(const std::string& report, bool ignorePremiums, Currency income,
                                             Currency monthlyPremiums, Currency annualPremiums) {
    try {
        // The rate is parsed from text to stay an exact decimal. The product is rounded half up to
        // cents: 12345.67 gives 740.7402, so 740.74.
        const Currency six = income.Mul(*Currency::Parse("0.06"), winsys::Rounding::HalfUp)
                                 .RoundTo(2, winsys::Rounding::HalfUp);
        const Currency month = Currency::FromInt(1000), year = Currency::FromInt(12000);
        if (report == "SB0603")
            return ignorePremiums ? month : Currency::Min(Currency::Min(month, six), monthlyPremiums);
        if (report == "SB0611")
            return ignorePremiums ? Currency::Min(year, six) : Currency::Min(Currency::Min(year, six), annualPremiums);
        return month;
    } catch (const std::exception& e) {
        Fail("GetSyylbxSx", e);
        return Currency::FromInt(1000);
    }
}

// Rebuilds the table SYYLBXLSB, which holds the income totals per agent, taxpayer and report kind.
// It must run before LoadObjects, and again when the month, the agent or the income rows change:
// the table contains only what this call selected, so a load for another agent finds no income
// there.
int TSYYLBXManager::Init(const std::string& sdyf, int kjywrid) {
    svcbase::MethodTrace trace("TSYYLBXManager.Init");
    try {
        error_->Clear();
        const auto& tables = InsureIncomeTables();
        std::string uni;
        dormath::Params params;
        for (const auto& t : tables) {
            if (!uni.empty()) uni += " UNION ALL ";
            // From FGZXJB only rows of item 0401 count, and their amounts go into the LWBC
            // columns. The other tables fill the GZXJ columns. The literal zeros keep the column
            // lists alike, as the union requires.
            if (t == "FGZXJB") {
                uni += "SELECT KJYWRID, NSRID, ? AS BBLB, SDYF, 0 AS SRE_GZXJ, SRE AS SRE_LWBC, 0 AS SYYLBX_GZXJ, "
                       "QTSYYLBX AS SYYLBX_LWBC FROM FGZXJB WHERE SDYF = ? AND SDXM = ? AND QTSYYLBX <> 0";
                // Parameters are appended in the order of the question marks: kind, month, item
                // and then, further down, the agent. A new condition in the text needs its value
                // at the same place here.
                params.insert(params.end(), {std::string("SB0603"), sdyf, std::string("0401")});
            } else {
                uni += "SELECT KJYWRID, NSRID, ? AS BBLB, SDYF, SRE AS SRE_GZXJ, 0 AS SRE_LWBC, QTSYYLBX AS "
                       "SYYLBX_GZXJ, 0 AS SYYLBX_LWBC FROM " + t + " WHERE SDYF = ? AND QTSYYLBX <> 0";
                // TSHYGZXJB is the one table whose rows count for "SB0611".
                params.insert(params.end(), {std::string(t == "TSHYGZXJB" ? "SB0611" : "SB0603"), sdyf});
            }
            // -1 stands for all agents and adds no condition. Otherwise each part of the union
            // gets its own agent condition and its own bound value.
            if (kjywrid != -1) {
                uni += " AND KJYWRID = ?";
                params.emplace_back(static_cast<int64_t>(kjywrid));
            }
        }
        // UNION ALL matters for the sums: two equal rows of 300 for one person must give 600,
        // while a plain UNION would fold them into 300. SDYF can stay out of the GROUP BY because
        // every selected row has the same month. Adding 0.0 makes the totals real numbers even if
        // the stored amounts are integers.
        const std::string create =
            "CREATE TABLE SYYLBXLSB AS SELECT KJYWRID, NSRID, BBLB, SDYF, SUM(SRE_GZXJ) + 0.0 AS SRE_GZXJ, "
            "SUM(SRE_LWBC) + 0.0 AS SRE_LWBC, SUM(SYYLBX_GZXJ) + 0.0 AS SYYLBX_GZXJ, SUM(SYYLBX_LWBC) + 0.0 AS "
            "SYYLBX_LWBC FROM (" + uni + ") AS A GROUP BY KJYWRID, NSRID, BBLB";
        auto conn = tim::Connection();
        // The drop and the create share one transaction. If the create fails, the return without a
        // commit also undoes the drop, and the previous table stays.
        svcbase::TOwnedTransaction tx(conn.get(), "TSYYLBXManager.Init");
        auto cmd = conn->NewCommand();
        if (!cmd->ExecSQL("DROP TABLE IF EXISTS SYYLBXLSB") || !cmd->ExecSQL(create, params)) {
            svcbase::LogMessage("[TSYYLBXManager.Init]" + cmd->GetLastError());
            error_->SetError(svc::err::kMessage, "创建税延养老保险临时表失败。");
            return -1;
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        return Fail("Init", e);
    }
}

// Offers the policies of the latest earlier month as a starting point. Null means no such policies
// or a failed query, and LoadObjects treats both alike by offering an empty record.
svc::Ref<svc::ISYYLBXItems> TSYYLBXManager::LoadRecentRecord(svc::INsrItem* nsr, int kjywrid,
                                                             const std::string& bblb) {
    svc::Ref<svc::ISYYLBXItems> out;
    // -1 means all agents elsewhere, but policies can only be carried over within one agent.
    if (kjywrid == -1) {
        error_->SetError(svc::err::kMessage, "扣缴义务人ID不正确");
        return out;
    }
    const std::string month = SyylbxCurrentMonth();
    // Both month bounds are exclusive. For month "202406" and a bound of "202306", the months
    // 202307 to 202405 are searched.
    const std::string bound = InsureMonthShift(month, -12);
    const std::string sql =
        "SELECT * FROM SYYLBXMXB WHERE KJYWRID = ? AND NSRID = ? AND SDYF = (SELECT MAX(SDYF) FROM SYYLBXMXB "
        "WHERE KJYWRID = ? AND NSRID = ? AND SDYF < ? AND SDYF > ?) AND BBLB = ? ORDER BY rowid";
    auto q = tim::Connection()->NewQuery();
    // Agent and taxpayer are bound twice, once for the outer query and once for the subquery that
    // finds the month.
    if (!q->OpenSQL(sql, {static_cast<int64_t>(kjywrid), nsr->GetNSRID(), static_cast<int64_t>(kjywrid),
                          nsr->GetNSRID(), month, bound, bblb})) {
        svcbase::LogMessage("[TSYYLBXManager.LoadRecentRecord] Execute SQL Error：" + sql);
        error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
        return out;
    }
    for (; !q->Eof(); q->Next()) {
        auto f = q->GetFields();
        if (!out) out = NewItems();
        // The period covered isn't copied from the old row; the record keeps the one NewItem gives
        // it. Nor is SDYF copied: the caller stamps the month being loaded.
        auto r = NewItem(bblb);
        r->SetKJYWRID(kjywrid);
        r->SetNsrItem(nsr);
        r->SetSYYLZHBH(SyylbxText(f.get(), "SYYLZHBH"));
        r->SetBSJYM(SyylbxText(f.get(), "BSJYM"));
        r->SetNDBF(SyylbxMoney(f.get(), "NDBF"));
        r->SetYDBF(SyylbxMoney(f.get(), "YDBF"));
        r->SetBQKCJE(SyylbxMoney(f.get(), "BQKCJE"));
        r->SetSJLY(SyylbxInt(f.get(), "SJLY"));
        out->Add(r.get());
    }
    return out;
}

// Joins saved policies with the income totals and builds one summary per agent and taxpayer. Those
// with income rows go to summaries, those with policies only to detailOnly. Null references are
// created and existing lists emptied, so earlier contents are lost even if the query then fails.
// With loadRecent set, the load can also write to SYYLBXMXB through CarryOverItems.
int TSYYLBXManager::LoadObjects(svc::Ref<svc::ISYYLBXQueryCondition>& condition,
                                svc::Ref<svc::ISYYLBXSummaryItems>& summaries,
                                svc::Ref<svc::ISYYLBXSummaryItems>& detailOnly, svc::IProgressView* progress,
                                bool loadRecent) {
    svcbase::MethodTrace trace("TSYYLBXManager.LoadObjects");
    svc::Ref<svc::IProgressView> holder;
    svc::IProgressView* pv = tim::ProgressOr(progress, holder);
    // Tells the catch block whether the progress view was opened, so it closes only a view that
    // was shown.
    bool shown = false;
    try {
        auto conn = tim::Connection();
        // The table exists only after Init, and without this test the caller would get a bare SQL
        // error.
        if (!conn->TableExists("SYYLBXLSB")) {
            error_->SetError(svc::err::kMessage, "税延养老保险未初始化。");
            svcbase::LogMessage("税延养老保险临时表不存在，请先调用Init");
            return -1;
        }
        if (!summaries) summaries = NewSummaryItems();
        if (!detailOnly) detailOnly = NewSummaryItems();
        summaries->Clear();
        detailOnly->Clear();
        if (!condition) condition = NewQueryCondition();
        const int filter = condition->GetKJYWRID();
        const std::string month = condition->GetSDYF(), bblb = condition->GetBBLB();
        // The rowid is kept under its own name, because the final ordering uses it to list the
        // policies in the order they were stored.
        std::string d = "SELECT rowid AS MXROWID, * FROM SYYLBXMXB WHERE SDYF = ? AND BBLB = ?";
        std::string l = "SELECT * FROM SYYLBXLSB WHERE SDYF = ? AND BBLB = ?";
        dormath::Params dp{month, bblb}, lp{month, bblb};
        if (filter != -1) {
            d += " AND KJYWRID = ?";
            l += " AND KJYWRID = ?";
            dp.emplace_back(static_cast<int64_t>(filter));
            lp.emplace_back(static_cast<int64_t>(filter));
        }
        // A full outer join made of two left joins. Policies without income appear only in the
        // first half, income without policies only in the second. A policy with income comes out
        // of both halves as equal rows, which UNION folds into one. Its MXROWID keeps two policies
        // with the same values apart. The COALESCE ordering puts all rows of one taxpayer next to
        // each other, which the grouping below needs.
        const std::string sql =
            "SELECT * FROM (SELECT A.*, B.KJYWRID AS TKJYWRID, B.NSRID AS NSR, B.SRE_GZXJ AS SRE_GZXJ, B.SRE_LWBC AS "
            "SRE_LWBC, B.SYYLBX_GZXJ AS SYYLBX_GZXJ, B.SYYLBX_LWBC AS SYYLBX_LWBC FROM (" + d + ") A LEFT JOIN (" + l +
            ") B ON A.KJYWRID = B.KJYWRID AND A.NSRID = B.NSRID AND A.BBLB = B.BBLB UNION SELECT D.*, C.KJYWRID AS "
            "TKJYWRID, C.NSRID AS NSR, C.SRE_GZXJ AS SRE_GZXJ, C.SRE_LWBC AS SRE_LWBC, C.SYYLBX_GZXJ AS SYYLBX_GZXJ, "
            "C.SYYLBX_LWBC AS SYYLBX_LWBC FROM (" + l + ") C LEFT JOIN (" + d +
            ") D ON C.KJYWRID = D.KJYWRID AND C.NSRID = D.NSRID AND C.BBLB = D.BBLB) "
            "ORDER BY COALESCE(KJYWRID, TKJYWRID), COALESCE(NSRID, NSR), MXROWID";
        // The text uses the subqueries in the order policies, income, income, policies, so their
        // values must be appended in that same order.
        dormath::Params params = dp;
        params.insert(params.end(), lp.begin(), lp.end());
        params.insert(params.end(), lp.begin(), lp.end());
        params.insert(params.end(), dp.begin(), dp.end());
        auto q = conn->NewQuery();
        if (!q->OpenSQL(sql, params)) {
            error_->SetError(svc::err::kDatabase, q->GetLastError());
            svcbase::LogMessage("Execute SQL ERROR :" + sql + ", " + q->GetLastError());
            return -1;
        }
        pv->Show("正在读取数据", q->RecordCount(), "进度");
        shown = true;
        InsureNsrFinder finder;
        const int current = SyylbxCurrentAgent();
        const std::string curMonth = SyylbxCurrentMonth();
        std::string groupKey;
        // Differs from the -1 of an all-agents load and from the id 0 for no agent, so the first
        // usable row opens a group.
        int groupAgent = -2;
        svc::Ref<svc::ISYYLBXSummaryItem> summary;
        int row = 0;
        for (; !q->Eof(); q->Next()) {
            pv->SetPosition(++row);
            auto f = q->GetFields();
            // n is the taxpayer id from the saved policy and m the one from the income totals. An
            // empty n means no saved policy, an empty m no income rows.
            const std::string n = SyylbxText(f.get(), "NSRID"), m = SyylbxText(f.get(), "NSR");
            const std::string key = n.empty() ? m : n;
            // When all agents are loaded, the id comes from the side of the join that has a row.
            // With a single agent asked for, this and the next statement together yield the filter
            // value.
            int agent = filter == -1 ? (!n.empty() ? SyylbxInt(f.get(), "KJYWRID") : SyylbxInt(f.get(), "TKJYWRID"))
                                     : current;
            if (filter != -1 && filter != current) agent = filter;
            auto nsr = finder.ById(agent, key);
            // A row whose taxpayer can't be found is left out of both lists. The code below can
            // therefore use nsr without a test.
            if (!nsr) continue;
            // The agent belongs to the comparison because one person can be employed by two
            // agents, and each gets its own summary.
            if (key != groupKey || agent != groupAgent) {
                if (n.empty() && m.empty()) {
                    svcbase::LogMessage("[TSYYLBXManager.LoadObjects] 加载税延养老保险数据异常。");
                    continue;
                }
                groupKey = key;
                groupAgent = agent;
                summary = NewSummaryItem();
                summary->SetKJYWRID(agent);
                summary->SetNSRInfo(nsr.get());
                summary->SetBBLB(bblb);
                summary->SetSDYF(month);
                const Currency gz = SyylbxMoney(f.get(), "SRE_GZXJ"), lw = SyylbxMoney(f.get(), "SRE_LWBC");
                const Currency ylgz = SyylbxMoney(f.get(), "SYYLBX_GZXJ"), yllw = SyylbxMoney(f.get(), "SYYLBX_LWBC");
                // With a positive GZXJ income and a positive LWBC premium, only the GZXJ income
                // counts towards the limit: 8000 and 2000 give 8000, so 6 percent is 480. Without
                // GZXJ income the sum is simply the 2000.
                summary->SetSRE(gz > Currency() && yllw > Currency() ? gz : gz + lw);
                // The premium total always includes both sources, even where the income above
                // leaves one out.
                summary->SetBXHJ(ylgz + yllw);
                (m.empty() ? detailOnly : summaries)->Add(summary.get());
                if (n.empty()) {
                    // Income rows without a saved policy: the latest earlier
                    // policies are offered for the income month (or one empty
                    // record), kept in memory until the caller saves them.
                    if (loadRecent) {
                        auto recent = LoadRecentRecord(nsr.get(), agent, bblb);
                        if (recent && recent->GetCount() > 0) {
                            summary->GetSYYLBXItems()->Assign(recent.get());
                            auto items = summary->GetSYYLBXItems();
                            for (int i = 0; i < items->GetCount(); ++i) {
                                auto r = items->GetSYYLBXItem(i);
                                r->SetSDYF(month);
                                // A monthly record is moved to the current income month. An
                                // "SB0611" record keeps the full-year period set by NewItem.
                                if (bblb == "SB0603") {
                                    r->SetSBKCYF_Q(curMonth);
                                    r->SetSBKCYF_Z(curMonth);
                                }
                            }
                        } else {
                            auto r = NewItem(bblb);
                            r->SetKJYWRID(agent);
                            r->SetNsrItem(nsr.get());
                            r->SetSDYF(month);
                            summary->GetSYYLBXItems()->Add(r.get());
                        }
                    }
                    // If the offered policies pass the check, they are written to the database
                    // here, during the load. With loadRecent off the list is still empty and the
                    // call does nothing.
                    CarryOverItems(summary.get());
                    // This row has no policy columns, so the record-building code below must not
                    // run for it.
                    continue;
                }
            }
            if (n.empty()) continue;
            // A saved policy keeps its stored values, including the period, which overwrites the
            // one NewItem proposed. It joins the summary opened by the first row of its group, so
            // several policies of one person share one summary.
            auto r = NewItem(bblb);
            r->SetKJYWRID(agent);
            r->SetNsrItem(nsr.get());
            r->SetSDYF(month);
            r->SetSYYLZHBH(SyylbxText(f.get(), "SYYLZHBH"));
            r->SetSBKCYF_Q(SyylbxText(f.get(), "SBKCYF_Q"));
            r->SetSBKCYF_Z(SyylbxText(f.get(), "SBKCYF_Z"));
            r->SetBSJYM(SyylbxText(f.get(), "BSJYM"));
            r->SetNDBF(SyylbxMoney(f.get(), "NDBF"));
            r->SetYDBF(SyylbxMoney(f.get(), "YDBF"));
            r->SetBQKCJE(SyylbxMoney(f.get(), "BQKCJE"));
            r->SetSJLY(SyylbxInt(f.get(), "SJLY"));
            summary->GetSYYLBXItems()->Add(r.get());
        }
        pv->Close();
        return 0;
    } catch (const std::exception& e) {
        if (shown) pv->Close();
        return Fail("LoadObjects", e);
    }
}

// Stores the policies LoadObjects has just offered, if they pass VerifyObject. An empty list is
// skipped at once.
void TSYYLBXManager::CarryOverItems(svc::ISYYLBXSummaryItem* summary) {
    auto items = summary->GetSYYLBXItems();
    if (!items || items->GetCount() == 0) return;
    // A copy is checked and stored; the schedule on screen keeps its own
    // records. Only a complete schedule is stored (a warning over the limit
    // still is), anything else waits for the clerk.
    auto copy = NewSummaryItem();
    copy->Assign(summary);
    std::string field;
    const int verdict = VerifyObject(copy.get(), field, "");
    // The verdict's message is dropped, since otherwise a successful load would leave a
    // verification error behind.
    error_->Clear();
    // Both 0 and the warning 1 lead to a save. The save's result isn't passed on, so a failure
    // here doesn't fail the load, though its message stays in error_.
    if (verdict != -1) SaveObject(copy.get(), "", nullptr);
}

// Replaces the stored policies of one agent, taxpayer, month and kind: all old rows are deleted,
// then the present ones inserted. Nothing is verified here, so callers check first. A summary with
// an empty list ends up like a deletion.
int TSYYLBXManager::SaveObject(svc::ISYYLBXSummaryItem* summary, const std::string& saveType, svc::IProgressView*) {
    svcbase::MethodTrace trace("TSYYLBXManager.SaveObject");
    try {
        if (!summary || !summary->GetNSRInfo()) {
            error_->SetError(svc::err::kMessage, "没有可保存的税延养老保险信息。");
            return -1;
        }
        // Every row is written with the agent, month and kind of the summary. The values the
        // single records carry for these are not used.
        const int agent = SyylbxAgentOf(summary);
        const std::string nsrid = summary->GetNSRInfo()->GetNSRID();
        auto conn = tim::Connection();
        svcbase::TOwnedTransaction tx(conn.get(), "TSYYLBXManager.SaveObject");
        auto cmd = conn->NewCommand();
        const std::string del = "DELETE FROM SYYLBXMXB WHERE KJYWRID = ? AND NSRID = ? AND SDYF = ? AND BBLB = ?";
        // Without the delete, a second save would add each policy again.
        if (!cmd->ExecSQL(del, {static_cast<int64_t>(agent), nsrid, summary->GetSDYF(), summary->GetBBLB()})) {
            error_->SetError(svc::err::kDatabase, cmd->GetLastError());
            svcbase::LogMessage("[TSYYLBXManager.SaveObject] ERROR:" + del + ", Reason:" + cmd->GetLastError());
            return -1;
        }
        // The text must match exactly, including the semicolon. Any other value means an ordinary
        // save.
        if (saveType != "SAVETYPE=DELETE;") {
            const std::string ins =
                "INSERT INTO SYYLBXMXB (KJYWRID, NSRID, SDYF, BBLB, SYYLZHBH, SBKCYF_Q, SBKCYF_Z, BSJYM, NDBF, YDBF, "
                "BQKCJE, SJLY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
            auto items = summary->GetSYYLBXItems();
            for (int i = 0; items && i < items->GetCount(); ++i) {
                auto r = items->GetSYYLBXItem(i);
                if (!cmd->ExecSQL(ins, {static_cast<int64_t>(agent), nsrid, summary->GetSDYF(), summary->GetBBLB(),
                                        r->GetSYYLZHBH(), r->GetSBKCYF_Q(), r->GetSBKCYF_Z(), r->GetBSJYM(),
                                        dormath::MoneyParam(r->GetNDBF()), dormath::MoneyParam(r->GetYDBF()),
                                        dormath::MoneyParam(r->GetBQKCJE()), static_cast<int64_t>(r->GetSJLY())})) {
                    error_->SetError(svc::err::kDatabase, cmd->GetLastError());
                    svcbase::LogMessage("[TSYYLBXManager.SaveObject] SQL ERROR:" + ins + ", Reason:" +
                                        cmd->GetLastError());
                    // Leaving without a commit also takes back the delete, so the previously
                    // stored policies remain.
                    return -1;
                }
            }
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        return Fail("SaveObject", e);
    }
}

// Saves all summaries or none and stops at the first failure, whose message remains in error_. A
// null list counts as empty and succeeds.
int TSYYLBXManager::SaveObjects(svc::ISYYLBXSummaryItems* summaries, const std::string& saveType,
                                svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TSYYLBXManager.SaveObjects");
    svc::Ref<svc::IProgressView> holder;
    svc::IProgressView* pv = tim::ProgressOr(progress, holder);
    try {
        int n = summaries ? summaries->GetCount() : 0;
        pv->Show("正在保存数据", n, "进度");
        auto conn = tim::Connection();
        // SaveObject opens its own TOwnedTransaction inside this one. The all-or-nothing result
        // depends on the inner commit not becoming final while this transaction is open.
        svcbase::TOwnedTransaction tx(conn.get(), "TSYYLBXManager.SaveObjects");
        for (int i = 0; i < n; ++i) {
            pv->SetPosition(i + 1);
            if (SaveObject(summaries->GetSummaryItem(i).get(), saveType, pv) != 0) {
                pv->Close();
                return -1;   // the transaction rolls back with tx
            }
        }
        tx.Commit();
        pv->Close();
        return 0;
    } catch (const std::exception& e) {
        pv->Close();
        return Fail("SaveObjects", e);
    }
}

// Returns 0 when all is well, -1 for an error and 1 for a mere excess over the limit, so callers
// must compare with -1 and not just with 0. It stops at the first problem, going from the records
// and their duplicates to the total and finally the limit.
int TSYYLBXManager::VerifyObject(svc::ISYYLBXSummaryItem* summary, std::string& fieldName, const std::string& mode) {
    svcbase::MethodTrace trace("TSYYLBXManager.VerifyObject");
    try {
        error_->Clear();
        auto items = summary ? summary->GetSYYLBXItems() : svc::Ref<svc::ISYYLBXItems>();
        if (!items || items->GetCount() == 0) {
            error_->SetError(svc::err::kMessage, "税延养老保险附表未填写完整，请补充完整后再进行申报。");
            return -1;
        }
        // The mode "False" leaves row numbers out of the messages and words the duplicate message
        // for an import.
        const bool numbered = mode != "False";
        std::set<std::string> keys;
        Currency ydbf, ndbf;
        for (int i = 0; i < items->GetCount(); ++i) {
            auto r = items->GetSYYLBXItem(i);
            std::string message;
            if (r->Verify(fieldName, message, mode) != 0) {
                error_->SetError(svc::err::kMessage, (numbered ? svcbase::Format("【行%d】", i + 1) : "") + message);
                return -1;
            }
            // Upper case makes the comparison ignore ASCII case: account "ab1" with code "x9"
            // duplicates "AB1" with "X9".
            std::string key = winsys::AsciiUpper(r->GetSYYLZHBH() + "+" + r->GetBSJYM());
            if (!keys.insert(key).second) {
                fieldName = "SYYLZHBH+BSJYM";
                if (numbered)
                    error_->SetErrorFmt(svc::err::kMessage, "【行%d】税延养老账户编号/报税校验码【%s,%s】已存在，请勿重复添加。",
                                        {static_cast<int64_t>(i + 1), r->GetSYYLZHBH(), r->GetBSJYM()});
                else
                    error_->SetErrorFmt(svc::err::kMessage, "税延养老账户编号/报税校验码【%s,%s】已重复，请合并后导入。",
                                        {r->GetSYYLZHBH(), r->GetBSJYM()});
                return -1;
            }
            ydbf += r->GetYDBF();
            ndbf += r->GetNDBF();
        }
        // The premium from the income rows must equal the policies' total exactly, without any
        // tolerance.
        if (summary->GetBXHJ() != summary->GetSYYLBXF()) {
            error_->SetError(svc::err::kMessage, "本期扣除金额之和与总税延养老保险费不一致，请检查。");
            return -1;
        }
        // The premiums of all policies count together. Two policies with YDBF 300 and 400 give
        // 700, so with income 20000 the "SB0603" limit is the least of 1000, 1200 and 700. A total
        // of 750 then returns 1.
        Currency limit = GetSyylbxSx(summary->GetBBLB(), false, summary->GetSRE(), ydbf, ndbf);
        if (summary->GetBXHJ() > limit) {
            auto nsr = summary->GetNSRInfo();
            error_->SetErrorFmt(svc::err::kMessage, "【%s：%s】本月税延养老保险扣除上限为%s，您填写的值已超上限，请注意。",
                                {nsr ? nsr->GetXM() : std::string(), nsr ? nsr->GetZZHM() : std::string(),
                                 limit.ToString(2)});
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("VerifyObject", e);
    }
}

// Checks only the limit, not the records. Unlike VerifyObject it goes through every summary,
// collects all messages and returns -1 for an excess. A null list returns 0.
int TSYYLBXManager::VerifySyylbxSx(svc::ISYYLBXSummaryItems* summaries, svc::IInterface*) {
    svcbase::MethodTrace trace("TSYYLBXManager.VerifySyylbxSx");
    try {
        error_->Clear();
        if (!summaries) return 0;
        int result = 0;
        std::string text;
        for (int i = 0; i < summaries->GetCount(); ++i) {
            auto s = summaries->GetSummaryItem(i);
            // Each summary against its own limit: with the premiums of its
            // policies, or without premiums when it has none yet.
            auto items = s->GetSYYLBXItems();
            Currency ydbf, ndbf;
            for (int k = 0; items && k < items->GetCount(); ++k) {
                ydbf += items->GetSYYLBXItem(k)->GetYDBF();
                ndbf += items->GetSYYLBXItem(k)->GetNDBF();
            }
            bool noPolicies = !items || items->GetCount() == 0;
            // Without policies the premium sums are zero and would push the limit to 0. Ignoring
            // the premiums leaves 1000 for "SB0603", or the lower of 12000 and 6 percent of income
            // for "SB0611".
            Currency limit = GetSyylbxSx(s->GetBBLB(), noPolicies, s->GetSRE(), ydbf, ndbf);
            if (s->GetBXHJ() > limit) {
                auto nsr = s->GetNSRInfo();
                text += svcbase::Format("【%s：%s】本月税延养老保险扣除上限为%s，您填写的值已超上限，请注意。",
                                        nsr ? nsr->GetXM() : std::string(), nsr ? nsr->GetZZHM() : std::string(),
                                        limit.ToString(2)) +
                        "\r\n\r\n";
                result = -1;
            }
        }
        // Set in either case, so after a result of 0 the message is empty.
        error_->SetErrorMsg(text);
        return result;
    } catch (const std::exception& e) {
        return Fail("VerifySyylbxSx", e);
    }
}

// Checks a month before it is declared and gathers all errors in one report. Only taxpayers with
// income rows are examined, since detailOnly is loaded but not read.
int TSYYLBXManager::VerifyDeclareData(const std::string& sdyf, const std::string& bblb, int kjywrid,
                                      svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TSYYLBXManager.VerifyDeclareData");
    try {
        svc::Ref<svc::ISYYLBXQueryCondition> cond = NewQueryCondition();
        cond->SetSDYF(sdyf);
        cond->SetBBLB(bblb);
        cond->SetKJYWRID(kjywrid);
        // The totals are rebuilt for the same month and agent as the condition, so the load
        // doesn't work on a table left by an earlier call.
        if (Init(sdyf, kjywrid) != 0) return -1;
        svc::Ref<svc::ISYYLBXSummaryItems> summaries, detailOnly;
        // With loadRecent off, nothing is offered or stored. A taxpayer without saved policies has
        // an empty list, which VerifyObject reports as incomplete.
        if (LoadObjects(cond, summaries, detailOnly, progress, false) != 0) return -1;
        auto zzlx = svcbase::GetZZLXCodeDict();
        std::string text;
        for (int i = 0; i < summaries->GetCount(); ++i) {
            auto s = summaries->GetSummaryItem(i);
            std::string field;
            // An excess over the limit returns 1 and doesn't block the declaration.
            if (VerifyObject(s.get(), field, "") != -1) continue;
            auto nsr = s->GetNSRInfo();
            // The error message must be read in this pass, because the next VerifyObject call
            // clears it. The taxpayer is present, as LoadObjects skips rows without one.
            text += "\r\n" + svcbase::Format("证照类型【%s】证照号码【%s】 姓名【%s】：【%s】中",
                                             zzlx ? zzlx->CodeToName(nsr->GetZZLX()) : nsr->GetZZLX(),
                                             nsr->GetZZHM(), nsr->GetXM(), SyylbxReportName(s->GetBBLB())) +
                    error_->GetErrorMsg() + "\r\n";
        }
        // Removes the message of the last check, including a limit warning, so that success leaves
        // no error behind.
        error_->Clear();
        if (text.empty()) return 0;
        text = tim::kReportRule + "\r\n税延养老保险数据校验失败，详细错误信息如下：\r\n" + tim::kReportRule + "\r\n" + text;
        // The full text goes to WriteReportText, and the error carries only what that returns,
        // under its own error kind.
        error_->SetError(svc::err::kReportFile, tim::WriteReportText(text));
        return -1;
    } catch (const std::exception& e) {
        return Fail("VerifyDeclareData", e);
    }
}

// Looks only at the current agent and income month. An empty kind, a failed query and no rows all
// return false, so only error_ or the log can tell a failure from a plain no.
bool TSYYLBXManager::CheckSYYLBXExist(const std::string& bblb) {
    if (bblb.empty()) return false;
    try {
        const std::string sql = "SELECT 1 FROM SYYLBXMXB WHERE KJYWRID = ? AND SDYF = ? AND BBLB = ? LIMIT 1";
        auto q = tim::Connection()->NewQuery();
        if (!q->OpenSQL(sql, {static_cast<int64_t>(SyylbxCurrentAgent()), SyylbxCurrentMonth(), bblb})) {
            svcbase::LogMessage(sql + " 查询税延养老险明细表失败。");
            error_->SetError(svc::err::kMessage, "查询税延养老险明细表失败。");
            return false;
        }
        return !q->Eof();
    } catch (const std::exception& e) {
        Fail("CheckSYYLBXExist", e);
        return false;
    }
}

// Tells whether the current agent has a positive QTSYYLBX amount for this item in the given income
// table this month. Negative amounts don't count here, although Init includes them in its totals.
// False also covers empty arguments and failures.
bool TSYYLBXManager::CheckSYYLBXByGZXJ(const std::string& sdxm, const std::string& table) {
    if (sdxm.empty() || table.empty()) return false;
    try {
        // The table name is never taken from the caller's text: only one of
        // the system's own income tables is named in the statement.
        if (!InsureIsIncomeTable(table)) {
            error_->SetError(svc::err::kMessage, "查询失败。");
            svcbase::LogMessage("[TSYYLBXManager.CheckSYYLBXByGZXJ] 不是收入表：" + table);
            return false;
        }
        // A table name can't be bound as a parameter, so it is joined into the text, and the check
        // above has to stay ahead of this line.
        const std::string sql = "SELECT 1 FROM " + winsys::AsciiUpper(table) +
                                " WHERE KJYWRID = ? AND SDYF = ? AND SDXM = ? AND QTSYYLBX > 0 LIMIT 1";
        auto q = tim::Connection()->NewQuery();
        if (!q->OpenSQL(sql, {static_cast<int64_t>(SyylbxCurrentAgent()), SyylbxCurrentMonth(), sdxm})) {
            svcbase::LogMessage(sql + " 查询失败。");
            error_->SetError(svc::err::kMessage, "查询失败。");
            return false;
        }
        return !q->Eof();
    } catch (const std::exception& e) {
        Fail("CheckSYYLBXByGZXJ", e);
        return false;
    }
}

}  // namespace tallyforge
