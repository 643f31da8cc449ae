// The health insurance manager: loading the company's policies and the
// month's taxpayers, the income-row totals, schedules with carry-over, the
// checks, the saves (every statement examined, all or nothing) and the
// search for policies without income rows. Every value is bound.
#include "subapp/services/tallyforge/syjkbx_manager.h"

#include <exception>
#include <filesystem>
#include <set>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/zbx_health_managers.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/syylbx_items.h"
#include "subapp/services/tallyforge/syylbx_shared.h"
#include "subapp/services/tallyforge/tax_error_info.h"
#include "contracts/services/class_ref.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge {

namespace {

using winsys::Currency;

// A column missing from the result and a NULL both read as empty, so one reader serves queries
// with different columns. The money and integer readers give 0 in the same cases.
std::string SyjkbxText(dormath::IDBFields* f, const char* name) {
    auto v = f->FindField(name);
    return !v || v->IsNull() ? std::string() : v->AsString();
}
Currency SyjkbxMoney(dormath::IDBFields* f, const char* name) {
    auto v = f->FindField(name);
    return !v || v->IsNull() ? Currency() : v->AsCurrency();
}
int SyjkbxInt(dormath::IDBFields* f, const char* name) {
    auto v = f->FindField(name);
    return !v || v->IsNull() ? 0 : static_cast<int>(v->AsInteger());
}
// Empty text gives 0, the value for no date.
double SyjkbxDate(const std::string& text) {
    double d = 0;
    if (!text.empty()) svcbase::TryStrToDateTime(text, '-', d);
    return d;
}
// The counterpart of SyjkbxDate: 0 is written as empty text and not as the day the number zero
// would stand for.
std::string SyjkbxDateText(double d) { return d == 0 ? std::string() : svcbase::FormatDateTime("yyyy-MM-dd", d); }

// Exactly "1" switches to all companies; a missing parameter or any other value means the current
// one.
bool SyjkbxAllCompany(const std::string& params) { return tim::Param(params, "AllCompany") == "1"; }

// "a,b" of DELSJLY: the integers before and after the first comma, -1 each
// when unreadable.
std::pair<int, int> SyjkbxRange(const std::string& text) {
    // "1, 4" gives 1 and 4, and "2," gives 2 and -1, a range that matches nothing. Without a comma
    // both ends are -1, so a deletion reaches rows with SJLY -1 alone.
    auto comma = text.find(',');
    if (comma == std::string::npos) return {-1, -1};
    return {winsys::StrToIntDef(winsys::Trim(text.substr(0, comma)), -1),
            winsys::StrToIntDef(winsys::Trim(text.substr(comma + 1)), -1)};
}

// The platform's serial of the downloaded policy with that code, when the
// platform views are in use; empty otherwise or when none was downloaded.
std::string SyjkbxPlatformSerial(const std::string& sysbm) {
    // The listing is asked just when the setting is on and there is a code. A missing manager or a
    // failed listing also gives an empty serial, so neither stops the policy from being saved.
    auto config = globalvars::GetSysConfig();
    if (!config || !config->GetShowZBXSYJKBX() || sysbm.empty()) return std::string();
    auto platform = svcbase::GetZBXSYJKBXManager();
    if (!platform) return std::string();
    auto cond = platform->NewQueryCondition();
    cond->SetSYSBM(sysbm);
    svc::Ref<svc::IZBXSYJKBXItems> found;
    if (platform->LoadObjects(found, cond.get(), nullptr) != 0 || !found) return std::string();
    // The listing matches a part of the code; only the policy itself counts.
    for (int i = 0; i < found->GetCount(); ++i)
        if (auto p = found->GetPolicy(i); p && p->GetSYSBM() == sysbm) return p->GetPushtotaxID();
    return std::string();
}

// The agent a schedule's rows belong to: its own, else the current one.
int SyjkbxAgentOf(svc::ISYJKBXSummaryItem* s) {
    int id = s->GetKJYWRID();
    return id > 0 ? id : SyylbxCurrentAgent();
}

}  // namespace

const svcbase::PropList& TSYJKBXManager::StaticProps() { return Inherited::StaticProps(); }

// Builds the error object and the two policy lists first, then the parts that depend on other
// services. An exception there is logged and the manager still comes up; the taxpayer lists may
// then be empty references, which Init allows for.
TSYJKBXManager::TSYJKBXManager()
    : error_(NewTaxErrorInfo()), allRows_(new TSYJKBXItems()), monthRows_(new TSYJKBXItems()) {
    columns_ = svcbase::CreateColumnInfos();
    try {
        if (auto m = nsraccess::TaxNsrManager()) {
            nsr0603_ = m->NewNsrItems();
            nsr0611_ = m->NewNsrItems();
        }
        DoInitColumnInfos();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSYJKBXManager.Create]") + e.what());
    }
}

// The common end of the catch blocks: logs the text with the method's name, keeps it in error_ and
// returns -1, so a method can write "return Fail(...)". The bool methods call it and return false
// themselves.
int TSYJKBXManager::Fail(const char* method, const std::exception& e) {
    std::string text = std::string("[TSYJKBXManager.") + method + "]" + e.what();
    svcbase::LogMessage(text);
    if (error_) error_->SetError(svc::err::kUnexpected, text);
    return -1;
}

int TSYJKBXManager::DoInitColumnInfos() {
    if (!columns_) return -1;
    columns_->Clear();
    std::string file = globalvars::GetSubAppInfo()->GetColumnInfoPath() + "SYJKBXMXB.dat";
    // The file is looked for before Init so that a missing one leaves a clear line in the log.
    if (!std::filesystem::exists(winsys::ToNativePath(file))) {
        svcbase::LogMessage("[TSYJKBXManager.DoInitColumnInfos] 系统缺少文件，请联系软件供应商。");
        return -1;
    }
    return columns_->Init(file) ? 0 : -1;
}

// The record gets a new taxpayer object of its own when the taxpayer manager is available;
// otherwise it has none and its personal values read as empty.
svc::Ref<svc::ISYJKBXItem> TSYJKBXManager::NewItem() {
    svc::Ref<svc::ISYJKBXItem> item(new TSYJKBXItem());
    if (auto m = nsraccess::TaxNsrManager()) item->SetNsrItem(m->NewNsrItem().get());
    return item;
}

// The schedule belongs to the current company until SetKJYWRID says otherwise, which DoLoadObjects
// does for each group.
svc::Ref<svc::ISYJKBXSummaryItem> TSYJKBXManager::NewSummaryItem(svc::INsrItem* nsr, const std::string& bblb) {
    svc::Ref<svc::ISYJKBXSummaryItem> s(new TSYJKBXSummaryItem());
    s->SetNsrItem(nsr);
    s->SetBBLB(bblb);
    return s;
}

// Gives the limit for one form. The built-in 200 and 2400 stand unless the dictionary holds a
// value above zero, so a missing dictionary or an entry of 0 never lowers a limit to nothing. Form
// codes other than "SB0611" get the smaller amount.
winsys::Currency TSYJKBXManager::LimitOf(const std::string& bblb) {
    Currency kjsb = Currency::FromInt(200), tdhy = Currency::FromInt(2400);
    try {
        if (auto dict = svcbase::GetZHCSCodeDict()) {
            if (dict->GetSYJKBXSX_KJSB() > Currency()) kjsb = dict->GetSYJKBXSX_KJSB();
            if (dict->GetSYJKBXSX_TDHY() > Currency()) tdhy = dict->GetSYJKBXSX_TDHY();
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSYJKBXManager.LimitOf]") + e.what());
    }
    return bblb == "SB0611" ? tdhy : kjsb;
}

// Rebuilds the manager's cache: all policies, those of the current month, and the taxpayers with
// income rows for each of the two forms. The scope is the current company, or all of them when
// allCompany_ was set by InitEx or one of the checks. Returns -1 on failure, with the lists
// possibly filled in part.
int TSYJKBXManager::Init() {
    svcbase::MethodTrace trace("TSYJKBXManager.Init");
    try {
        allRows_->Clear();
        monthRows_->Clear();
        const int agent = SyylbxCurrentAgent();
        const bool all = allCompany_;
        const std::string month = SyylbxCurrentMonth();
        auto conn = tim::Connection();
        InsureNsrFinder finder;
        auto q = conn->NewQuery();
        dormath::Params rp;
        if (!all) rp.emplace_back(static_cast<int64_t>(agent));
        // The placeholder and its value depend on the same flag, so they must change together.
        // Ordering by rowid gives a stable order from one load to the next.
        if (!q->OpenSQL(std::string("SELECT * FROM SYJKBXMXB") + (all ? "" : " WHERE KJYWRID=?") + " ORDER BY rowid",
                        rp)) {
            error_->SetError(svc::err::kDatabase, q->GetLastError());
            return -1;
        }
        for (; !q->Eof(); q->Next()) {
            auto f = q->GetFields();
            // Every company's rows: each taxpayer is looked up in its own company.
            auto nsr = finder.ById(all ? SyjkbxInt(f.get(), "KJYWRID") : agent, SyjkbxText(f.get(), "NSRID"));
            // A row whose taxpayer cannot be found is left out, so each cached record has a
            // taxpayer.
            if (!nsr) continue;
            svc::Ref<TSYJKBXItem> r(new TSYJKBXItem());
            r->SetNsrItem(nsr.get());
            r->KJYWRID = SyjkbxInt(f.get(), "KJYWRID");
            r->SYSBM = SyjkbxText(f.get(), "SYSBM");
            r->SDYF = SyjkbxText(f.get(), "SDYF");
            r->BBLB = SyjkbxText(f.get(), "BBLB");
            r->QSRQ = SyjkbxDate(SyjkbxText(f.get(), "QSRQ"));
            r->ZZRQ = SyjkbxDate(SyjkbxText(f.get(), "ZZRQ"));
            r->NDBF = SyjkbxMoney(f.get(), "NDBF");
            r->BQKCJE = SyjkbxMoney(f.get(), "BQKCJE");
            r->YDBF = SyjkbxMoney(f.get(), "YDBF");
            r->BZ = SyjkbxText(f.get(), "BZ");
            r->BDSXRQ = SyjkbxDate(SyjkbxText(f.get(), "BDSXRQ"));
            allRows_->Add(static_cast<svc::ISYJKBXItem*>(r.get()));
            // The month is compared as text with the current month, so SDYF must be stored in the
            // same form.
            if (r->SDYF == month) monthRows_->Add(static_cast<svc::ISYJKBXItem*>(r.get()));
        }
        // Fills one taxpayer list from the given income tables. The values are added in the order
        // of the placeholders: the outer company first, then company and month for each table.
        // Three tables for one company make 7 values, for all companies 3. A missing list counts
        // as done.
        auto fill = [&](svc::INsrItems* list, const std::string& tables) {
            if (!list) return true;
            list->Clear();
            std::string sub;
            dormath::Params p;
            if (!all) p.emplace_back(static_cast<int64_t>(agent));
            for (const auto& t : winsys::Split(tables, ',', false)) {
                // UNION drops repeated ids, so a person found in two of the tables is looked up
                // once.
                if (!sub.empty()) sub += " UNION ";
                sub += "SELECT NSRID FROM " + t + " WHERE " + (all ? std::string() : "KJYWRID=? AND ") + "SDYF=?";
                if (!all) p.emplace_back(static_cast<int64_t>(agent));
                p.emplace_back(month);
            }
            auto nq = conn->NewQuery();
            if (!nq->OpenSQL("SELECT NSRID, KJYWRID FROM NSRJCXXZB WHERE " + std::string(all ? "" : "KJYWRID=? AND ") +
                                 "NSRID IN (" + sub + ") ORDER BY NSRID, KJYWRID",
                             p))
                return false;
            for (; !nq->Eof(); nq->Next()) {
                auto f = nq->GetFields();
                // For all companies the owner comes from the row, since the current company would
                // be the wrong place to look the person up.
                const int owner = all ? static_cast<int>(f->GetField(1)->AsInteger()) : agent;
                if (auto nsr = finder.ById(owner, f->GetField(0)->AsString())) list->AddNsr(nsr.get());
            }
            return true;
        };
        // The "SB0603" list draws on three income tables and the "SB0611" list on one. If the
        // first fill fails, the second does not run and its list keeps the earlier content.
        if (!fill(nsr0603_.get(), "ZCGZXJMXB,WJRYXJMXB,FGZXJB") || !fill(nsr0611_.get(), "TSHYGZXJB")) {
            error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("Init", e);
    }
}

// Hands out the manager's own list, which the next Init clears and refills. For any other form
// code the caller's reference stays as it was.
void TSYJKBXManager::GetNsrInfosByBBLB(const std::string& bblb, svc::Ref<svc::INsrItems>& out) {
    if (bblb == "SB0603") out = nsr0603_;
    if (bblb == "SB0611") out = nsr0611_;
}

// Answers from the cache filled by Init and adds the matches to the caller's list without clearing
// it first. Both the month and the form must be given.
int TSYJKBXManager::QueryObjects(svc::ISYJKBXQueryCondition* condition, svc::ISYJKBXItems* items,
                                 svc::IProgressView*) {
    try {
        // An empty cache is taken as not loaded, so without any policies each call reads the
        // database again.
        if (allRows_->GetCount() == 0 && Init() != 0) return -1;
        if (!condition || !items || condition->GetSDYF().empty() || condition->GetBBLB().empty()) return -1;
        for (int i = 0; i < allRows_->GetCount(); ++i) {
            auto r = allRows_->GetSYJKBXItem(i);
            if (r->GetSDYF() == condition->GetSDYF() && r->GetBBLB() == condition->GetBBLB()) items->Add(r.get());
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("QueryObjects", e);
    }
}

// Must run before LoadObjects, since it builds the income totals table that the load joins with.
// The company scope given here also holds for the load.
int TSYJKBXManager::InitEx(const std::string& sdyf, const std::string& params) {
    // Kept for the reading and loading that follow.
    allCompany_ = SyjkbxAllCompany(params);
    return DoInitEx(sdyf, allCompany_);
}

// Builds SYJKBXLSB anew: one row for each company, taxpayer and form with the summed QTSYJKBX of
// the month's income rows and the largest FTYFS. Each income table adds one SELECT, and its values
// are appended in the order in which its placeholders appear.
int TSYJKBXManager::DoInitEx(const std::string& sdyf, bool allCompany) {
    svcbase::MethodTrace trace("TSYJKBXManager.InitEx");
    try {
        std::string uni;
        dormath::Params params;
        const int agent = SyylbxCurrentAgent();
        for (const auto& t : InsureIncomeTables()) {
            // UNION ALL keeps equal rows. With plain UNION, two income rows of the same person
            // with 100 each could merge and the total would come to 100 instead of 200.
            if (!uni.empty()) uni += " UNION ALL ";
            // SDXM in the result holds the form code bound here, so that DoLoadObjects can join it
            // with BBLB. Just TSHYGZXJB has its FTYFS read; the other tables supply 1.
            uni += "SELECT KJYWRID, ? AS SDXM, NSRID, SDYF, QTSYJKBX, " +
                   std::string(t == "TSHYGZXJB" ? "FTYFS" : "1 AS FTYFS") + " FROM " + t +
                   " WHERE SDYF = ? AND QTSYJKBX <> 0";
            params.insert(params.end(), {std::string(t == "TSHYGZXJB" ? "SB0611" : "SB0603"), sdyf});
            if (t == "FGZXJB") {
                // Of FGZXJB only the rows with SDXM "0401" count. Their value has to go in before
                // the company's: for one company the order is "SB0603", month, "0401", company.
                uni += " AND SDXM = ?";
                params.emplace_back(std::string("0401"));
            }
            if (!allCompany) {
                uni += " AND KJYWRID = ?";
                params.emplace_back(static_cast<int64_t>(agent));
            }
        }
        // Adding 0.0 keeps the total from becoming a plain integer when the stored amounts are
        // whole numbers. A missing FTYFS counts as 1.
        const std::string create =
            "CREATE TABLE SYJKBXLSB AS SELECT KJYWRID, NSRID, SDXM, SUM(QTSYJKBX) + 0.0 AS SYJKBX, "
            "MAX(COALESCE(FTYFS, 1)) AS FTYFS FROM (" + uni + ") AS A GROUP BY KJYWRID, NSRID, SDXM";
        svcbase::DebugLogSQL(create);
        auto conn = tim::Connection();
        // Dropping the old table and creating the new one belong to one transaction, so the drop
        // is committed just together with a successful create.
        svcbase::TOwnedTransaction tx(conn.get(), "TSYJKBXManager.InitEx");
        auto cmd = conn->NewCommand();
        if (!cmd->ExecSQL("DROP TABLE IF EXISTS SYJKBXLSB") || !cmd->ExecSQL(create, params)) {
            svcbase::LogMessage("[TSYJKBXManager.InitEx]" + cmd->GetLastError());
            error_->SetError(svc::err::kMessage, "创建商业健康保险临时表失败。");
            return -1;
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        return Fail("InitEx", e);
    }
}

// The usual load, with the carrying over of earlier policies switched on. This means it can write
// to the database.
int TSYJKBXManager::LoadObjects(svc::ISYJKBXQueryCondition* condition, svc::Ref<svc::ISYJKBXSummaryItems>& summaries,
                                svc::Ref<svc::ISYJKBXSummaryItems>& withoutIncome, svc::IProgressView* progress) {
    return LoadObjectsEx(condition, summaries, withoutIncome, progress, true);
}

int TSYJKBXManager::LoadObjectsEx(svc::ISYJKBXQueryCondition* condition,
                                  svc::Ref<svc::ISYJKBXSummaryItems>& summaries,
                                  svc::Ref<svc::ISYJKBXSummaryItems>& withoutIncome, svc::IProgressView* progress,
                                  bool carryOver) {
    try {
        // Tests that the table exists, not which month it holds. InitEx must therefore have run
        // for the month that the condition names, or the policies are joined with another month's
        // income.
        if (!tim::Connection()->TableExists("SYJKBXLSB")) {
            error_->SetError(svc::err::kMessage, "商业健康保险未初始化。");
            svcbase::LogMessage("商业健康保险临时表不存在，请先调用InitEx");
            return -1;
        }
        return DoLoadObjects(condition, summaries, withoutIncome, progress, carryOver, allCompany_);
    } catch (const std::exception& e) {
        return Fail("LoadObjectsEx", e);
    }
}

// Returns the taxpayer's policies of the latest earlier month that has any, within a year. Both
// bounds are exclusive: with May 2024 as the current month, June 2023 to April 2024 qualify. The
// form is not part of the search. The result is an empty reference when nothing is found and also
// after a failed query, which sets error_. The taxpayer must not be null.
svc::Ref<svc::ISYJKBXItems> TSYJKBXManager::LoadRecentRecord(svc::INsrItem* nsr, int kjywrid) {
    svc::Ref<svc::ISYJKBXItems> out;
    if (kjywrid == -1) {
        error_->SetError(svc::err::kMessage, "扣缴义务人ID不正确");
        return out;
    }
    const std::string month = SyylbxCurrentMonth();
    const std::string sql =
        "SELECT * FROM SYJKBXMXB WHERE KJYWRID = ? AND NSRID = ? AND SDYF = (SELECT MAX(SDYF) FROM SYJKBXMXB "
        "WHERE KJYWRID = ? AND NSRID = ? AND SDYF < ? AND SDYF > ?) ORDER BY rowid";
    auto q = tim::Connection()->NewQuery();
    if (!q->OpenSQL(sql, {static_cast<int64_t>(kjywrid), nsr->GetNSRID(), static_cast<int64_t>(kjywrid),
                          nsr->GetNSRID(), month, InsureMonthShift(month, -12)})) {
        svcbase::LogMessage("TSYJKBXManager.LoadRecentRecord Execute SQL Error：" + sql);
        error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
        return out;
    }
    for (; !q->Eof(); q->Next()) {
        auto f = q->GetFields();
        // The list is created with the first row, so a caller can tell "none" from the empty
        // reference.
        if (!out) out = NewItems();
        svc::Ref<TSYJKBXItem> r(new TSYJKBXItem());
        r->SetNsrItem(nsr);
        r->KJYWRID = kjywrid;
        r->SYSBM = SyjkbxText(f.get(), "SYSBM");
        r->SDYF = SyjkbxText(f.get(), "SDYF");
        r->BBLB = SyjkbxText(f.get(), "BBLB");
        r->QSRQ = SyjkbxDate(SyjkbxText(f.get(), "QSRQ"));
        r->ZZRQ = SyjkbxDate(SyjkbxText(f.get(), "ZZRQ"));
        r->NDBF = SyjkbxMoney(f.get(), "NDBF");
        r->BQKCJE = SyjkbxMoney(f.get(), "BQKCJE");
        r->YDBF = SyjkbxMoney(f.get(), "YDBF");
        r->BZ = SyjkbxText(f.get(), "BZ");
        r->BDSXRQ = SyjkbxDate(SyjkbxText(f.get(), "BDSXRQ"));
        out->Add(static_cast<svc::ISYJKBXItem*>(r.get()));
    }
    return out;
}

// Joins the month's policies with the income totals and makes one schedule for each taxpayer and
// company. Those with income go to summaries, policies without income to withoutIncome. With
// carryOver, a taxpayer who has income but no policies is offered the latest earlier ones or a
// blank record, and what adds up is stored at once.
int TSYJKBXManager::DoLoadObjects(svc::ISYJKBXQueryCondition* condition,
                                  svc::Ref<svc::ISYJKBXSummaryItems>& summaries,
                                  svc::Ref<svc::ISYJKBXSummaryItems>& withoutIncome, svc::IProgressView* progress,
                                  bool carryOver, bool allCompany) {
    svcbase::MethodTrace trace("TSYJKBXManager.DoLoadObjects");
    svc::Ref<svc::IProgressView> holder;
    svc::IProgressView* pv = tim::ProgressOr(progress, holder);
    // A list passed in is emptied and reused, so callers must not expect earlier schedules to
    // survive.
    if (!summaries) summaries = NewSummaryItems();
    if (!withoutIncome) withoutIncome = NewSummaryItems();
    summaries->Clear();
    withoutIncome->Clear();
    const std::string curMonth = SyylbxCurrentMonth();
    std::string month = condition ? condition->GetSDYF() : std::string();
    if (month.empty()) month = curMonth;
    std::string bblb = condition ? condition->GetBBLB() : std::string();
    if (bblb.empty()) bblb = "SB0603";
    const int current = SyylbxCurrentAgent();
    // The rowid is selected under its own name for two reasons: it orders the policies within a
    // taxpayer, and it keeps two otherwise equal policies apart in the UNION below.
    std::string d = "SELECT rowid AS MXROWID, * FROM SYJKBXMXB WHERE SDYF = ? AND BBLB = ?";
    std::string t = "SELECT * FROM SYJKBXLSB WHERE SDXM = ?";
    dormath::Params dp{month, bblb}, tp{bblb};
    if (!allCompany) {
        d += " AND KJYWRID = ?";
        t += " AND KJYWRID = ?";
        dp.emplace_back(static_cast<int64_t>(current));
        tp.emplace_back(static_cast<int64_t>(current));
    }
    // Two left joins in opposite directions act as a full outer join: the first keeps policies
    // without income, the second income without policies. A matched pair comes out of both halves,
    // and UNION reduces it to one row. That works because both halves list the same columns in the
    // same order. The final ordering brings each taxpayer's rows together, which the grouping loop
    // relies on.
    const std::string sql =
        "SELECT * FROM (SELECT A.*, B.KJYWRID AS TKJYWRID, B.SYJKBX AS SYJKBX, B.NSRID AS NSR, B.FTYFS AS FTYFS "
        "FROM (" + d + ") A LEFT JOIN (" + t + ") B ON A.KJYWRID = B.KJYWRID AND A.NSRID = B.NSRID AND A.BBLB = "
        "B.SDXM UNION SELECT D.*, C.KJYWRID AS TKJYWRID, C.SYJKBX AS SYJKBX, C.NSRID AS NSR, C.FTYFS AS FTYFS FROM (" +
        t + ") C LEFT JOIN (" + d + ") D ON C.KJYWRID = D.KJYWRID AND C.NSRID = D.NSRID AND C.SDXM = D.BBLB) "
        "ORDER BY COALESCE(KJYWRID, TKJYWRID), COALESCE(NSRID, NSR), MXROWID";
    // The query text holds the two parts in the order d, t, t, d, so their values are laid out the
    // same way. For one company that makes 3 + 2 + 2 + 3 = 10 values.
    dormath::Params params = dp;
    params.insert(params.end(), tp.begin(), tp.end());
    params.insert(params.end(), tp.begin(), tp.end());
    params.insert(params.end(), dp.begin(), dp.end());
    auto q = tim::Connection()->NewQuery();
    if (!q->OpenSQL(sql, params)) {
        error_->SetError(svc::err::kDatabase, q->GetLastError());
        svcbase::LogMessage("Execute SQL ERROR :" + sql + ", " + q->GetLastError());
        return -1;
    }
    pv->Show("正在读取数据", q->RecordCount(), "进度");
    InsureNsrFinder finder;
    std::string groupKey;
    int groupAgent = -2, groupKind = -1;   // 0 with income, 1 without income, 2 income only
    svc::Ref<svc::ISYJKBXSummaryItem> summary;
    bool carried = false;
    // Closes a group once all its policies are in. Groups without income keep a sum of 0, and
    // those with income only are summed by CarryOverItems.
    auto finish = [&] {
        if (summary && groupKind == 0) summary->CalcSYJKBXF();
    };
    int row = 0;
    for (; !q->Eof(); q->Next()) {
        pv->SetPosition(++row);
        auto f = q->GetFields();
        // NSRID comes from the policy side and NSR from the income side. One of them is empty when
        // the row has no partner, and that decides the kind of the group.
        const std::string n = SyjkbxText(f.get(), "NSRID"), m = SyjkbxText(f.get(), "NSR");
        const std::string key = n.empty() ? m : n;
        // For all companies the id is read from the side that is present, as the other side's
        // column is NULL and would read as 0.
        const int agent = allCompany ? (!n.empty() ? SyjkbxInt(f.get(), "KJYWRID") : SyjkbxInt(f.get(), "TKJYWRID"))
                                     : current;
        auto nsr = finder.ById(agent, key);
        if (!nsr) continue;
        // A change of taxpayer or company starts a new schedule. The company is compared too,
        // since the same id may occur in two of them.
        if (key != groupKey || agent != groupAgent) {
            finish();
            groupKey = key;
            groupAgent = agent;
            groupKind = !n.empty() && !m.empty() ? 0 : !n.empty() ? 1 : 2;
            summary = NewSummaryItem(nsr.get(), bblb);
            summary->SetKJYWRID(agent);
            // The income total is repeated on each row of the group, so the first row is enough.
            // Without income it is NULL and becomes 0.
            summary->SetBXHJ(SyjkbxMoney(f.get(), "SYJKBX"));
            // A NULL reads as 0 and is raised to 1, the smallest factor the limit check works
            // with.
            summary->SetFTYFS(std::max(SyjkbxInt(f.get(), "FTYFS"), 1));
            (groupKind == 1 ? withoutIncome : summaries)->Add(summary.get());
            if (groupKind == 2) {
                // There are no policy rows in such a group, so its single row is dealt with
                // completely here and the loop moves on.
                auto recent = carryOver ? LoadRecentRecord(nsr.get(), agent) : svc::Ref<svc::ISYJKBXItems>();
                if (recent && recent->GetCount() > 0) {
                    // The latest earlier policies, offered for the income
                    // month under that month (what CarryOverItems stores).
                    summary->GetItems()->Assign(recent.get());
                    auto items = summary->GetItems();
                    for (int i = 0; i < items->GetCount(); ++i) {
                        auto r = items->GetSYJKBXItem(i);
                        r->SetSDYF(curMonth);
                        r->SetBBLB(bblb);
                        r->SetQSRQ(tim::MonthStart(curMonth));
                        r->SetZZRQ(tim::MonthEnd(curMonth));
                    }
                } else if (carryOver) {
                    // Nothing earlier to offer: a blank record takes the whole income total as its
                    // amount. It has no code, so Verify refuses it in CarryOverItems and it is
                    // shown without being stored.
                    svc::Ref<TSYJKBXItem> blank(new TSYJKBXItem());
                    blank->SetNsrItem(nsr.get());
                    blank->KJYWRID = agent;
                    blank->SDYF = curMonth;
                    blank->BBLB = bblb;
                    blank->QSRQ = tim::MonthStart(curMonth);
                    blank->ZZRQ = tim::MonthEnd(curMonth);
                    blank->BQKCJE = summary->GetBXHJ();
                    summary->GetItems()->Add(static_cast<svc::ISYJKBXItem*>(blank.get()));
                }
                // Without carryOver the list is still empty, and the call returns false without
                // writing anything.
                if (CarryOverItems(summary.get(), curMonth)) carried = true;
                continue;
            }
        }
        if (n.empty()) continue;
        svc::Ref<TSYJKBXItem> r(new TSYJKBXItem());
        r->SetNsrItem(nsr.get());
        r->KJYWRID = agent;
        r->SYSBM = SyjkbxText(f.get(), "SYSBM");
        r->BDSXRQ = SyjkbxDate(SyjkbxText(f.get(), "BDSXRQ"));
        r->SDYF = SyjkbxText(f.get(), "SDYF");
        r->BBLB = SyjkbxText(f.get(), "BBLB");
        r->QSRQ = SyjkbxDate(SyjkbxText(f.get(), "QSRQ"));
        r->ZZRQ = SyjkbxDate(SyjkbxText(f.get(), "ZZRQ"));
        r->NDBF = SyjkbxMoney(f.get(), "NDBF");
        r->BQKCJE = SyjkbxMoney(f.get(), "BQKCJE");
        r->YDBF = SyjkbxMoney(f.get(), "YDBF");
        r->BZ = SyjkbxText(f.get(), "BZ");
        r->SJLY = SyjkbxInt(f.get(), "SJLY");
        r->LSID = SyjkbxText(f.get(), "LSID");
        // The schedule was put into its result list when the group began; the policies are added
        // to it as their rows arrive.
        summary->GetItems()->Add(static_cast<svc::ISYJKBXItem*>(r.get()));
    }
    // No later row closes the last group, so it is summed here.
    finish();
    pv->Close();
    // One notice covers all the schedules stored during the load.
    if (carried) NotifyChanged(curMonth);
    return 0;
}

// Tries to store the offered policies for the month and returns true when that succeeded. It works
// on a copy, so the schedule on screen keeps its own records whatever the outcome; just its sum is
// recalculated, and that after the check has passed.
bool TSYJKBXManager::CarryOverItems(svc::ISYJKBXSummaryItem* summary, const std::string& month) {
    auto items = summary->GetItems();
    if (!items || items->GetCount() == 0) return false;
    svc::Ref<svc::ISYJKBXSummaryItem> copy = NewSummaryItem(summary->GetNsrItem().get(), summary->GetBBLB());
    copy->Assign(summary);
    // Assign leaves FTYFS out. Without this line the copy would be checked with the factor 1, and
    // a schedule over 3 months would be held to 200 instead of 600.
    copy->SetFTYFS(summary->GetFTYFS());
    auto copied = copy->GetItems();
    for (int i = 0; i < copied->GetCount(); ++i) {
        auto r = copied->GetSYJKBXItem(i);
        r->SetSDYF(month);
        r->SetQSRQ(tim::MonthStart(month));
        r->SetZZRQ(tim::MonthEnd(month));
    }
    // Only a schedule that adds up to the income rows' total is stored; any
    // other stays on screen for the clerk to finish.
    std::string field;
    if (!VerifyObject(copy.get(), field, false)) {
        // A failed check is a normal outcome here. Its message is removed so that the load does
        // not seem to have failed.
        error_->Clear();
        return false;
    }
    summary->CalcSYJKBXF();
    return SaveObject(copy.get(), "", nullptr) == 0;
}

std::string TSYJKBXManager::CheckFoundSYSBH(svc::INsrItem* nsr, const std::string& code, const std::string& month) {
    // Another person (another document, whichever company keeps them)
    // holding the code in the month; the same person in another company is
    // no other holder.
    const std::string sql =
        "SELECT b.XM FROM SYJKBXMXB a JOIN NSRJCXXZB b ON a.KJYWRID = b.KJYWRID AND a.NSRID = b.NSRID "
        "JOIN NSRJCXXBDB c ON c.KJYWRID = a.KJYWRID AND c.NSRID = a.NSRID AND a.SDYF >= c.SDYF AND a.SDYF <= c.BDYF "
        "AND c.NSRZT = 0 WHERE a.SYSBM = ? AND a.SDYF = ? AND NOT (b.ZZLX = ? AND b.ZZHM = ?) LIMIT 1";
    auto q = tim::Connection()->NewQuery();
    // A failed query throws instead of returning an empty name, because empty means that the code
    // is free. Callers need a catch block, as CheckSYSBHUsed has.
    if (!q->OpenSQL(sql, {code, month, nsr ? nsr->GetZZLX() : std::string(), nsr ? nsr->GetZZHM() : std::string()}))
        throw std::runtime_error(q->GetLastError());
    return q->Eof() ? std::string() : q->GetFields()->GetField(0)->AsString();
}

// Runs the record's own check and then, if asked, the search for another holder of the code.
// Returns 0 when both hold and -1 with field and message otherwise. The cheap check comes first,
// so the database is not queried for a malformed code.
int TSYJKBXManager::CheckSYSBHUsed(svc::ISYJKBXItem* item, std::string& message, std::string& fieldName,
                                   bool checkOthers) {
    try {
        if (item->Verify(fieldName, message) != 0) return -1;
        if (!checkOthers) return 0;
        std::string name = CheckFoundSYSBH(item->GetNsrItem().get(), item->GetSYSBM(), item->GetSDYF());
        if (name.empty()) return 0;
        fieldName = "SYSBM";
        // VerifyObject recognises this case by a piece of this text ("已经被姓名"), so the wording
        // cannot be changed here alone.
        message = svcbase::Format("税优识别码[%s]已经被姓名[%s]使用，不允许重复添加，请修改。", item->GetSYSBM(), name);
        return -1;
    } catch (const std::exception& e) {
        message = e.what();
        return Fail("CheckSYSBHUsed", e);
    }
}

// Has three outcomes: 0 accepts the policy, -1 refuses it, and 1 means that the amount is over the
// limit and the clerk should confirm it. Callers must not treat each non-zero result as a refusal.
int TSYJKBXManager::CheckAddObject(svc::ISYJKBXItem* item, std::string& message, std::string& fieldName) {
    try {
        if (CheckSYSBHUsed(item, message, fieldName, true) != 0) return -1;
        const std::string bblb = item->GetBBLB();
        // The limit is applied to these two forms; for others the check ends here with success.
        if (bblb != "SB0603" && bblb != "SB0611") return 0;
        const Currency limit = LimitOf(bblb);
        // The limit itself is allowed: with 200, an amount of 200.00 passes and 200.01 asks for
        // confirmation.
        if (item->GetBQKCJE() > limit) {
            auto zzlx = svcbase::GetZZLXCodeDict();
            message = svcbase::Format(
                "姓名：%s  证照类型：%s  证照号码：%s 你填写的【商业健康保险费】超过上限[%s]元，请确认是否已正确填写？",
                item->GetXM(), zzlx ? zzlx->CodeToName(item->GetZZLX()) : item->GetZZLX(), item->GetZZHM(),
                limit.ToString(2));
            fieldName = "BQKCJE";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        message = e.what();
        return Fail("CheckAddObject", e);
    }
}

// Checks a whole schedule: it must have policies, each must pass its own check, no code may appear
// twice, and the amounts must add up to BXHJ. It stops at the first failure, with the text in
// error_ and the place in fieldName. error_ is cleared at the start, so a caller has to read it
// before checking the next schedule.
bool TSYJKBXManager::VerifyObject(svc::ISYJKBXSummaryItem* summary, std::string& fieldName, bool checkOthers) {
    svcbase::MethodTrace trace("TSYJKBXManager.VerifyObject");
    try {
        fieldName.clear();
        error_->Clear();
        // The same dictionary value as the single record's check; the
        // specific-industry schedule covers FTYFS months of it.
        Currency limit = LimitOf("SB0603");
        // With a dictionary value of 200 and FTYFS 3 the limit for such a schedule is 600; the max
        // keeps a 0 from making it nothing.
        if (summary->GetBBLB() != "SB0603") limit = limit.Mul(std::max(summary->GetFTYFS(), 1));
        // Exceeding the limit leaves a message and a field name but does not end the check. The
        // result can still be true with error_ set, and a later failure replaces the message.
        if (summary->GetBXHJ() > limit) {
            fieldName = "BQKCJE";
            error_->SetError(svc::err::kMessage, "当前月份商业保险之和超过" + limit.ToString(2));
        }
        auto items = summary->GetItems();
        if (!items || items->GetCount() == 0) {
            error_->SetError(svc::err::kMessage, "商业健康保险附表未填写完整，请补充完整后再进行申报。");
            return false;
        }
        std::set<std::string> codes;
        Currency sum;
        for (int i = 0; i < items->GetCount(); ++i) {
            auto r = items->GetSYJKBXItem(i);
            std::string message, field;
            if (CheckSYSBHUsed(r.get(), message, field, checkOthers) != 0) {
                // The position is appended counting from 1: a wrong YDBF in the second policy
                // gives "YDBF2". When the code belongs to another person the field name is left
                // out and just "2" remains.
                fieldName = (message.find("已经被姓名") != std::string::npos ? "" : field) + std::to_string(i + 1);
                error_->SetError(svc::err::kMessage, message);
                return false;
            }
            // Codes are compared in upper case, so two that differ in the case of a letter count
            // as the same. The insertion reports whether the code was new.
            if (!codes.insert(winsys::AsciiUpper(r->GetSYSBM())).second) {
                fieldName = "SYSBM" + std::to_string(i + 1);
                error_->SetErrorFmt(svc::err::kMessage, "税优识别码【%s】已存在，不允许重复添加。", {r->GetSYSBM()});
                return false;
            }
            sum += r->GetBQKCJE();
        }
        // There is no tolerance: policies of 120 and 79.99 do not match income rows of 200.
        if (sum != summary->GetBXHJ()) {
            fieldName = "BQKCJE";
            error_->SetError(svc::err::kMessage, "总商业健康保险费与商业健康保险附表中本期扣除总金额不一致，请修改。");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Fail("VerifyObject", e);
        return false;
    }
}

// Called after the data is committed. It catches its own exceptions, so a failed notice is logged
// and does not turn a completed save into an error.
void TSYJKBXManager::NotifyChanged(const std::string& month) {
    try {
        auto agent = globalvars::GetKjywrInfo();
        if (agent)
            globalvars::GetPlatformManager()->NotifyTableChange("SYJKBXMXB", agent->GetDJXH(), agent->GetKJYWRID(),
                                                                agent->GetSWDJZH(), "SDYF", month);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSYJKBXManager.NotifyChanged]") + e.what());
    }
}

// Writes the records one by one and stops with -1 at the first failing statement. It opens no
// transaction itself: the caller must hold one and commit only on 0, or the earlier records would
// stay. Any type other than "INSERT" and "UPDATE" deletes, so the caller has to settle the type
// first.
int TSYJKBXManager::WriteRecords(svc::ISYJKBXItems* items, const std::string& type, svc::IProgressView* progress) {
    auto conn = tim::Connection();
    auto cmd = conn->NewCommand();
    for (int i = 0; i < items->GetCount(); ++i) {
        if (progress) progress->SetPosition(i + 1);
        auto r = items->GetSYJKBXItem(i);
        const std::string nsrid = r->GetNsrItem() ? r->GetNsrItem()->GetNSRID() : std::string();
        // A record without a company of its own goes to the current one.
        const int64_t agent = r->GetKJYWRID() > 0 ? r->GetKJYWRID() : SyylbxCurrentAgent();
        bool ok = true;
        if (type == "INSERT") {
            // The serial is looked up again at each insertion and replaces what the record
            // carried. UPDATE touches neither LSID nor SJLY.
            r->SetLSID(SyjkbxPlatformSerial(r->GetSYSBM()));
            // The 14 values follow the column list by position, so a new column needs its place in
            // both.
            ok = cmd->ExecSQL(
                "INSERT INTO SYJKBXMXB (KJYWRID, SYSBM, SDYF, NSRID, QSRQ, ZZRQ, BBLB, BZ, NDBF, YDBF, BQKCJE, BDSXRQ, "
                "SJLY, LSID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {agent, r->GetSYSBM(), r->GetSDYF(), nsrid, SyjkbxDateText(r->GetQSRQ()), SyjkbxDateText(r->GetZZRQ()),
                 r->GetBBLB(), r->GetBZ(), dormath::MoneyParam(r->GetNDBF()), dormath::MoneyParam(r->GetYDBF()),
                 dormath::MoneyParam(r->GetBQKCJE()), SyjkbxDateText(r->GetBDSXRQ()),
                 static_cast<int64_t>(r->GetSJLY()), r->GetLSID()});
        } else if (type == "UPDATE") {
            // The row is found by company, code, month, form and taxpayer. None of these can be
            // changed this way; a policy with a new code has to be deleted and inserted.
            ok = cmd->ExecSQL(
                "UPDATE SYJKBXMXB SET QSRQ = ?, ZZRQ = ?, NSRID = ?, BZ = ?, NDBF = ?, YDBF = ?, BQKCJE = ?, BDSXRQ = ? "
                "WHERE KJYWRID = ? AND SYSBM = ? AND SDYF = ? AND BBLB = ? AND NSRID = ?",
                {SyjkbxDateText(r->GetQSRQ()), SyjkbxDateText(r->GetZZRQ()), nsrid, r->GetBZ(),
                 dormath::MoneyParam(r->GetNDBF()), dormath::MoneyParam(r->GetYDBF()),
                 dormath::MoneyParam(r->GetBQKCJE()), SyjkbxDateText(r->GetBDSXRQ()), agent, r->GetSYSBM(),
                 r->GetSDYF(), r->GetBBLB(), nsrid});
        } else {
            // The taxpayer is not part of this condition, so the code identifies the policy within
            // company, month and form.
            ok = cmd->ExecSQL("DELETE FROM SYJKBXMXB WHERE KJYWRID = ? AND SYSBM = ? AND SDYF = ? AND BBLB = ?",
                              {agent, r->GetSYSBM(), r->GetSDYF(), r->GetBBLB()});
        }
        if (!ok) {
            svcbase::LogMessage("TSYJKBXManager.DoSaveObject_" + winsys::AsciiLower(type) + " " + cmd->GetLastError());
            error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
            return -1;
        }
    }
    return 0;
}

// Saves a list of policies in the way params names, or deletes by a range of SJLY without needing
// the list. After a successful list save the other parts of the program are notified, the cache is
// reloaded and a report with the counts is written.
int TSYJKBXManager::SaveObjects(svc::ISYJKBXItems* items, std::string& params, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TSYJKBXManager.SaveObjects");
    try {
        std::string type;
        // The closing semicolon is part of the search. It keeps "SAVETYPE=DELETEBySJLY;" from
        // being taken for "DELETE", and it also means that a type without the semicolon is not
        // recognised.
        for (const char* t : {"INSERT", "UPDATE", "DELETE", "DELETEBySJLY"})
            if (type.empty() && params.find(std::string("SAVETYPE=") + t + ";") != std::string::npos) type = t;
        auto conn = tim::Connection();
        // Removes the current company's policies of one month with SJLY between both ends,
        // inclusive: "2,4" takes 2, 3 and 4. This branch comes before the test for an empty list
        // because it uses no list.
        if (type == "DELETEBySJLY") {
            std::string month = tim::Param(params, "SDYF");
            if (month.empty()) month = SyylbxCurrentMonth();
            auto [a, b] = SyjkbxRange(tim::Param(params, "DELSJLY"));
            svc::Ref<svc::IProgressView> holder;
            svc::IProgressView* pv = tim::ProgressOr(progress, holder);
            pv->Show("正在保存商业保险信息，请稍等", 100, "进度");
            svcbase::TOwnedTransaction tx(conn.get(), "TSYJKBXManager.DoSaveObject_deleteBySJLY");
            const bool ok = conn->NewCommand()->ExecSQL(
                "DELETE FROM SYJKBXMXB WHERE KJYWRID = ? AND SDYF = ? AND SJLY >= ? AND SJLY <= ?",
                {static_cast<int64_t>(SyylbxCurrentAgent()), month, static_cast<int64_t>(a), static_cast<int64_t>(b)});
            pv->Close();
            if (!ok) return -1;
            tx.Commit();
            return 0;
        }
        if (!items || items->GetCount() == 0) {
            // An empty list is no failure: the message is set and the result is 0.
            error_->SetError(svc::err::kMessage, "没有明细记录！");
            return 0;
        }
        if (type.empty()) return -1;
        svc::Ref<svc::IProgressView> holder;
        svc::IProgressView* pv = tim::ProgressOr(progress, holder);
        pv->Show("正在保存商业保险信息，请稍等", items->GetCount(), "进度");
        {
            // The block ends the transaction object before the notice and the reload, so both run
            // on committed data. Returning early skips the commit.
            svcbase::TOwnedTransaction tx(conn.get(), "TSYJKBXManager.SaveObjects");
            int r = WriteRecords(items, type, pv);
            pv->Close();
            if (r != 0) return -1;
            tx.Commit();
        }
        const int n = items->GetCount();
        NotifyChanged(SyylbxCurrentMonth());
        // Brings the cache in line with the table, so the next QueryObjects sees the saved state.
        // Its result is not looked at, as the save itself is already done.
        Init();
        std::string text = tim::kReportRule + "\r\n保存信息\r\n" + tim::kReportRule + "\r\n\r\n" + tim::kReportRule + "\r\n" +
                           svcbase::Format("共处理[%d]条信息，其中新增[%d]条，修改[%d]条，删除[%d]条。", n,
                                           type == "INSERT" ? n : 0, type == "UPDATE" ? n : 0,
                                           type == "DELETE" ? n : 0) +
                           "\r\n" + tim::kReportRule + "\r\n";
        // The report travels in error_ even though the save succeeded. Callers have to go by the
        // return value and not by whether an error is set.
        error_->SetError(svc::err::kReportFile, tim::WriteReportText(text));
        return 0;
    } catch (const std::exception& e) {
        return Fail("SaveObjects", e);
    }
}

// Replaces a taxpayer's policies for the current month and form: all existing rows go first and
// the schedule's own are inserted, in one transaction. This way changed codes and removed policies
// need no comparison with the old rows. It sends no notice; that is left to the callers, which may
// save many schedules.
int TSYJKBXManager::SaveObject(svc::ISYJKBXSummaryItem* summary, const std::string& params, svc::IProgressView*) {
    svcbase::MethodTrace trace("TSYJKBXManager.SaveObject");
    try {
        if (!summary || !summary->GetNsrItem()) return -1;
        const int agent = SyjkbxAgentOf(summary);
        // The deletion uses the current month while each inserted record keeps its own SDYF, so
        // the records must already carry the current month.
        const std::string month = SyylbxCurrentMonth();
        auto conn = tim::Connection();
        svcbase::TOwnedTransaction tx(conn.get(), "TSYJKBXManager.SaveObject");
        auto cmd = conn->NewCommand();
        const std::string del = "DELETE FROM SYJKBXMXB WHERE KJYWRID = ? AND NSRID = ? AND SDYF = ? AND BBLB = ?";
        if (!cmd->ExecSQL(del, {static_cast<int64_t>(agent), summary->GetNsrItem()->GetNSRID(), month,
                                summary->GetBBLB()})) {
            error_->SetError(svc::err::kDatabase, cmd->GetLastError());
            svcbase::LogMessage("Execute SQL ERROR:" + del + ", Reason:" + cmd->GetLastError());
            return -1;
        }
        // Exactly this text limits the call to the deletion. Any other value, the empty string
        // included, goes on to insert.
        if (params != "SAVETYPE=DELETE;") {
            auto items = summary->GetItems();
            // Each record gets the schedule's company, so the new rows land where the old ones
            // were deleted.
            for (int i = 0; items && i < items->GetCount(); ++i) items->GetSYJKBXItem(i)->SetKJYWRID(agent);
            // Returning here skips the commit, so the deletion above is not committed without the
            // new rows.
            if (items && WriteRecords(items.get(), "INSERT") != 0) return -1;
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        return Fail("SaveObject", e);
    }
}

// Saves a list of schedules, or deletes by a range of SJLY when SAVETYPE says so. The params are
// handed on to SaveObject, so "SAVETYPE=DELETE;" empties each schedule in the list instead of
// storing it.
int TSYJKBXManager::SaveObject_SummaryItems(svc::ISYJKBXSummaryItems* summaries, const std::string& params,
                                            svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TSYJKBXManager.SaveObject_SummaryItems");
    svc::Ref<svc::IProgressView> holder;
    svc::IProgressView* pv = tim::ProgressOr(progress, holder);
    try {
        auto conn = tim::Connection();
        if (tim::Param(params, "SAVETYPE") != "DELETEBySJLY") {
            const int n = summaries ? summaries->GetCount() : 0;
            pv->Show("正在保存数据...", n, "进度");
            svcbase::TOwnedTransaction tx(conn.get(), "TSYJKBXManager.SaveObject_SummaryItems");
            for (int i = 0; i < n; ++i) {
                pv->SetPosition(i + 1);
                if (SaveObject(summaries->GetSummaryItem(i).get(), params, nullptr) != 0) {
                    pv->Close();
                    return -1;   // every schedule or none
                }
            }
            tx.Commit();
            pv->Close();
            // Sent once after the commit, and not at all when there was nothing to save.
            if (n > 0) NotifyChanged(SyylbxCurrentMonth());
            return 0;
        }
        pv->Show("正在删除明细...", 1, "进度");
        // The month comes from DELSDYF here, whereas SaveObjects reads it from SDYF.
        std::string month = tim::Param(params, "DELSDYF");
        if (month.empty()) month = SyylbxCurrentMonth();
        const std::string range = tim::Param(params, "DELSJLY");
        // A missing range ends the call before any statement runs.
        if (range.empty()) {
            pv->Close();
            return -1;
        }
        auto [a, b] = SyjkbxRange(range);
        // The schedules passed in play no part in this deletion; company, month and range alone
        // choose the rows.
        const std::string sql = "DELETE FROM SYJKBXMXB WHERE KJYWRID = ? AND SDYF = ? AND SJLY >= ? AND SJLY <= ?";
        svcbase::TOwnedTransaction tx(conn.get(), "TSYJKBXManager.SaveObject_SummaryItems");
        bool ok = conn->NewCommand()->ExecSQL(sql, {static_cast<int64_t>(SyylbxCurrentAgent()), month,
                                                    static_cast<int64_t>(a), static_cast<int64_t>(b)});
        pv->Close();
        if (!ok) {
            error_->SetError(svc::err::kMessage, "删除商业健康保险明细失败。");
            svcbase::LogMessage("TSYJKBXManager.SaveObject_SummaryItems Execute SQL ERROR: " + sql);
            return -1;
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        // The progress window is opened outside the reach of the normal exits, so it has to be
        // closed here as well.
        pv->Close();
        return Fail("SaveObject_SummaryItems", e);
    }
}

// Finds policies of the current month whose taxpayer has no income row for the form and writes
// them into a report. Without del the result is -1 when there are any. With del they are removed
// and the result is 0 once that has succeeded.
int TSYJKBXManager::VerifyDirtyData(const std::string& bblb, bool del, const std::string& params) {
    svcbase::MethodTrace trace("TSYJKBXManager.VerifyDirtyData");
    try {
        // The scope is kept in the member because the Init at the end reads it, and it stays in
        // force for later calls.
        allCompany_ = SyjkbxAllCompany(params);
        const bool allCompany = allCompany_;
        const std::string month = SyylbxCurrentMonth();
        std::string sql;
        dormath::Params p;
        if (bblb == "SB0603") {
            // A row in any one of the three tables is enough to keep a policy. The month is bound
            // once for the policies and once for each table.
            sql = "SELECT KJYWRID, NSRID FROM SYJKBXMXB A WHERE A.SDYF = ? AND A.BBLB = ? AND NOT EXISTS ("
                  "SELECT 1 FROM ZCGZXJMXB B WHERE A.KJYWRID = B.KJYWRID AND A.NSRID = B.NSRID AND B.SDYF = ? "
                  "UNION SELECT 1 FROM WJRYXJMXB C WHERE A.KJYWRID = C.KJYWRID AND A.NSRID = C.NSRID AND C.SDYF = ? "
                  "UNION SELECT 1 FROM FGZXJB D WHERE A.KJYWRID = D.KJYWRID AND A.NSRID = D.NSRID AND D.SDYF = ?)";
            p = {month, bblb, month, month, month};
        } else if (bblb == "SB0611") {
            sql = "SELECT KJYWRID, NSRID FROM SYJKBXMXB A WHERE A.SDYF = ? AND A.BBLB = ? AND NOT EXISTS ("
                  "SELECT 1 FROM TSHYGZXJB B WHERE A.KJYWRID = B.KJYWRID AND A.NSRID = B.NSRID AND B.SDYF = ?)";
            p = {month, bblb, month};
        } else {
            // Other forms have no income tables to compare with, so there is nothing to find.
            return 0;
        }
        if (!allCompany) {
            // Appended behind the closing bracket of NOT EXISTS, so it limits the policies
            // themselves, and its value comes last.
            sql += " AND A.KJYWRID = ?";
            p.emplace_back(static_cast<int64_t>(SyylbxCurrentAgent()));
        }
        // A person with several such policies appears once in the report and once in the list to
        // delete.
        sql += " GROUP BY KJYWRID, NSRID";
        auto q = tim::Connection()->NewQuery();
        if (!q->OpenSQL(sql, p)) {
            svcbase::LogMessage("[TSYJKBXManager.VerifyDirtyData]" + q->GetLastError());
            return -1;
        }
        InsureNsrFinder finder;
        auto zzlx = svcbase::GetZZLXCodeDict();
        std::vector<std::pair<int, std::string>> dirty;
        std::string lines;
        for (; !q->Eof(); q->Next()) {
            auto f = q->GetFields();
            const int agent = SyjkbxInt(f.get(), "KJYWRID");
            auto nsr = finder.ById(agent, SyjkbxText(f.get(), "NSRID"));
            // A person who cannot be looked up is neither reported nor deleted.
            if (!nsr) continue;
            dirty.emplace_back(agent, nsr->GetNSRID());
            if (!lines.empty()) lines += "\r\n";
            lines += svcbase::Format(bblb == "SB0603" ? "证照类型[%s]证照号码[%s]找不到该人员对应的扣缴所得税报告表明细数据"
                                                      : "证照类型[%s]证照号码[%s]找不到该人员对应的特定行业工资薪金明细数据",
                                     zzlx ? zzlx->CodeToName(nsr->GetZZLX()) : nsr->GetZZLX(), nsr->GetZZHM());
        }
        int result = 0;
        if (!lines.empty()) {
            lines = "申报失败，提示：商业健康保险附表中存在无效数据，请检查。详情如下：\r\n" + lines;
            result = -1;
        }
        // The report is written and set in error_ even when nothing was found, so the result tells
        // whether there is a problem.
        error_->SetError(svc::err::kReportFile, tim::WriteReportText(lines));
        if (!del) return result;
        // The rows found, each limited to its own company; all or nothing.
        auto conn = tim::Connection();
        svcbase::TOwnedTransaction tx(conn.get(), "TSYJKBXManager.DeleteDirtyData");
        auto cmd = conn->NewCommand();
        // The first failing statement leaves before the commit. Each pair removes all policies of
        // that person in the company for this form and month.
        for (auto& [agent, nsrid] : dirty)
            if (!cmd->ExecSQL("DELETE FROM SYJKBXMXB WHERE NSRID = ? AND BBLB = ? AND SDYF = ? AND KJYWRID = ?",
                              {nsrid, bblb, month, static_cast<int64_t>(agent)}))
                return -1;
        tx.Commit();
        // The notice and the reload are needed just when rows were deleted.
        if (!dirty.empty()) {
            NotifyChanged(month);
            Init();
        }
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSYJKBXManager.VerifyDirtyData]") + e.what());
        return -1;
    }
}

// Checks the schedules of a month before the declaration and gathers all failures in one report
// instead of stopping at the first. The steps build on one another: the scope is set, the cache
// and the totals table are rebuilt, then the schedules are loaded and checked. Policies without
// income are loaded but not examined here.
int TSYJKBXManager::VerifyDeclareData(const std::string& sdyf, const std::string& bblb, const std::string& params,
                                      svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TSYJKBXManager.VerifyDeclareData");
    try {
        allCompany_ = SyjkbxAllCompany(params);
        const bool allCompany = allCompany_;
        Init();
        svc::Ref<svc::ISYJKBXQueryCondition> cond = NewQueryCondition();
        cond->SetSDYF(sdyf);
        cond->SetBBLB(bblb);
        if (DoInitEx(sdyf, allCompany) != 0) return -1;
        svc::Ref<svc::ISYJKBXSummaryItems> summaries, without;
        // Carrying over is off, so the check stores no policies and a taxpayer with income but
        // none of his own shows up as incomplete.
        if (DoLoadObjects(cond.get(), summaries, without, progress, false, allCompany) != 0) return -1;
        auto zzlx = svcbase::GetZZLXCodeDict();
        std::string text;
        for (int i = 0; i < summaries->GetCount(); ++i) {
            auto s = summaries->GetSummaryItem(i);
            std::string field;
            // Other holders of a code are not searched for. On failure the text is taken from
            // error_ below in the same round, because the next VerifyObject clears it.
            if (VerifyObject(s.get(), field, false)) continue;
            auto nsr = s->GetNsrItem();
            text += "\r\n" + svcbase::Format("证照类型【%s】证照号码【%s】 姓名【%s】：【%s】中",
                                             zzlx ? zzlx->CodeToName(nsr->GetZZLX()) : nsr->GetZZLX(),
                                             nsr->GetZZHM(), nsr->GetXM(), SyylbxReportName(s->GetBBLB())) +
                    error_->GetErrorMsg() + "\r\n";
        }
        // The last VerifyObject may have left a message, even one that returned true. It is
        // removed so that success ends without an error and failure with the report alone.
        error_->Clear();
        if (text.empty()) return 0;
        text = tim::kReportRule + "\r\n商业健康保险数据校验失败，详细错误信息如下：\r\n" + tim::kReportRule + "\r\n" + text;
        error_->SetError(svc::err::kReportFile, tim::WriteReportText(text));
        return -1;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSYJKBXManager.VerifyDeclareData]") + e.what());
        return -1;
    }
}

// Tells whether the current company has any policy for the form in the current month. False also
// comes back when the query fails; error_ is set in that case. One row is enough to answer.
bool TSYJKBXManager::CheckSYJKBXExist(const std::string& bblb) {
    if (bblb.empty()) return false;
    try {
        auto q = tim::Connection()->NewQuery();
        if (!q->OpenSQL("SELECT 1 FROM SYJKBXMXB WHERE KJYWRID = ? AND SDYF = ? AND BBLB = ? LIMIT 1",
                        {static_cast<int64_t>(SyylbxCurrentAgent()), SyylbxCurrentMonth(), bblb})) {
            svcbase::LogMessage("查询商业健康保险明细表失败。");
            error_->SetError(svc::err::kMessage, "查询商业健康保险明细表失败。");
            return false;
        }
        return !q->Eof();
    } catch (const std::exception& e) {
        Fail("CheckSYJKBXExist", e);
        return false;
    }
}

// Tells whether an income table has a row with a positive QTSYJKBX for the given SDXM in the
// current company and month. An empty argument gives false without a message, while an unknown
// table or a failed query gives false with one.
bool TSYJKBXManager::CheckSYJKBXByGZXJ(const std::string& sdxm, const std::string& table) {
    if (sdxm.empty() || table.empty()) return false;
    try {
        // Only one of the system's own income tables is ever named.
        if (!InsureIsIncomeTable(table)) {
            error_->SetError(svc::err::kMessage, "查询失败。");
            return false;
        }
        auto q = tim::Connection()->NewQuery();
        // A table name cannot be bound as a value, so it is put into the text after the test
        // above. Just amounts above zero count here, while DoInitEx also takes in negative ones.
        if (!q->OpenSQL("SELECT 1 FROM " + winsys::AsciiUpper(table) +
                            " WHERE KJYWRID = ? AND SDYF = ? AND SDXM = ? AND QTSYJKBX > 0 LIMIT 1",
                        {static_cast<int64_t>(SyylbxCurrentAgent()), SyylbxCurrentMonth(), sdxm})) {
            error_->SetError(svc::err::kMessage, "查询失败。");
            return false;
        }
        return !q->Eof();
    } catch (const std::exception& e) {
        Fail("CheckSYJKBXByGZXJ", e);
        return false;
    }
}

}  // namespace tallyforge
