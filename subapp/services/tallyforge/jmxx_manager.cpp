// TJMXXManager: construction, the month's preparation (snapshots and the
// default author's-remuneration details), the loaders and row readers.
#include "subapp/services/tallyforge/jmxx_manager.h"

#include <exception>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/tax_nsr_manager.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/jmxx_items.h"
#include "subapp/services/tallyforge/jmxx_sql.h"
#include "subapp/services/tallyforge/tax_host.h"

namespace tallyforge {

namespace {

svcbase::ServiceUnit<svc::IJMXXManager, TJMXXManager> gJMXXManagerUnit;

// The income tables whose rows carry a reduction (the non-wage table, by
// its codes, is added separately).
const char* const kJmxxIncomeTables[] = {"ZCGZXJMXB", "WJRYXJMXB", "QNYCXSR",     "NJLQB",
                                         "TSHYGZXJB", "WZSGRSYJJB", "JCHTBCB",    "NTBCB",
                                         "GPQQXQSRMXB", "TQTXBTB"};

}  // namespace

const svcbase::PropList& TJMXXManager::StaticProps() { return Inherited::StaticProps(); }

// The error object is made up front because the methods write to it when a step fails.
TJMXXManager::TJMXXManager() : error_(svcbase::CreateErrorInfo()) {}

// The common end of the catch blocks: it logs the text with the method's name in front, stores it
// as the last error and gives the -1 that the caller returns. An exception in Init thus begins
// "[TJMXXManager.Init]".
int TJMXXManager::Fail(const std::string& method, const std::exception& e) {
    std::string text = "[TJMXXManager." + method + "]" + e.what();
    svcbase::LogMessage(text);
    if (error_) error_->SetError(svc::err::kUnexpected, text);
    return -1;
}

int TJMXXManager::CurrentAgent() {
    auto agent = globalvars::GetKjywrInfo();
    // Throws instead of returning a code, so it has to be called inside a method's try block,
    // where Fail turns it into -1.
    if (!agent) throw std::runtime_error("未取得当前扣缴义务人。");
    return agent->GetKJYWRID();
}

// Gives the agent condition and, as a side effect, adds its parameter to p. It therefore has to
// run before the parameters of later question marks are added. The column name goes into the SQL
// as it is and must be a constant of the code.
std::string TJMXXManager::CompanyFilter(const char* column, dormath::Params& p) {
    // With all companies there is no question mark and so no parameter. The blanks at both ends
    // matter, since callers join the text directly between "WHERE" and "AND".
    if (AllCompany) return " 1=1 ";
    p.emplace_back(int64_t{CurrentAgent()});
    return std::string(" ") + column + "=? ";
}

// The same split as in the loaders: rows of item 0106 have their details in TSHYJMSXB, those of
// the other items in KJSDSJMSXB.
std::string TJMXXManager::DetailTableOf(const std::string& sdxm) {
    return sdxm == JmxxCode("0106") ? "TSHYJMSXB" : "KJSDSJMSXB";
}

// A notification that fails is logged and goes no further, so it cannot turn a finished change
// into an error. Without an agent or a platform manager nothing is sent.
void TJMXXManager::ReportChange(const std::string& table, const std::string& sdyf) {
    try {
        auto agent = globalvars::GetKjywrInfo();
        auto pm = globalvars::GetPlatformManager();
        if (agent && pm)
            pm->NotifyTableChange(table, agent->GetDJXH(), agent->GetKJYWRID(), agent->GetSWDJZH(), "SDYF", sdyf);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TJMXXManager.ReportChange]") + e.what());
    }
}

// These factories return a new object already held by a Ref. The loaders use them when the caller
// passes an empty one.
svc::Ref<svc::IJMSXItem> TJMXXManager::NewJMSXItem() { return svc::Ref<svc::IJMSXItem>(new TJMSXItem()); }
svc::Ref<svc::IJMSXItems> TJMXXManager::NewJMSXItems() { return svc::Ref<svc::IJMSXItems>(new TJMSXItems()); }
svc::Ref<svc::ISSXDItem> TJMXXManager::NewSSXDItem() { return svc::Ref<svc::ISSXDItem>(new TSSXDItem()); }
svc::Ref<svc::ISSXDItems> TJMXXManager::NewSSXDItems() { return svc::Ref<svc::ISSXDItems>(new TSSXDItems()); }
svc::Ref<svc::IJMRecord> TJMXXManager::NewJMRecord() { return svc::Ref<svc::IJMRecord>(new TJMRecord()); }
svc::Ref<svc::IJMRecords> TJMXXManager::NewJMRecords() { return svc::Ref<svc::IJMRecords>(new TJMRecords()); }
svc::Ref<svc::IJMSXQueryCondition> TJMXXManager::NewJMSXQueryCondition() {
    return svc::Ref<svc::IJMSXQueryCondition>(new TJMSXQueryCondition());
}

// ---- Preparation

int TJMXXManager::Init(const std::string& sdyf, const std::string& params) {
    // Init has to run before the loaders: it rebuilds the two snapshot tables they join with,
    // JMSXLSB for reductions and SSXDSXLSB for treaty rows, notes which month and agent they
    // cover, and then adds the default details, which are read from the first snapshot.
    svcbase::MethodTrace trace("TJMXXManager.Init");
    try {
        auto funcs = globalvars::GetBaseFuncs();
        // Kept for the loaders that follow, until the next Init.
        AllCompany = funcs->GetParamValue(params, "AllCompany") == "1";
        const bool all = AllCompany;
        int agent = CurrentAgent();
        auto con = globalvars::GetDKDJConnection();
        // u and v are the two snapshot queries, up and vp their parameters. The parameters are
        // bound by position, so each piece of text and its values must be added in step.
        std::string u, v;
        dormath::Params up, vp;
        // Writes the agent condition and adds the agent to the list in the same call. For agent 7
        // each income table adds 7 and then the month; with all companies it adds the month only.
        auto filter = [&](dormath::Params& p) {
            if (all) return std::string(" 1=1 ");
            p.emplace_back(int64_t{agent});
            return std::string(" KJYWRID=? ");
        };
        for (const char* t : kJmxxIncomeTables) {
            // A table this database does not have is left out, since naming it would make the
            // whole UNION fail.
            if (!con->TableExists(t)) continue;
            if (!u.empty()) u += " UNION ";
            // These tables give an empty WYID. That keeps the columns in line with the non-wage
            // query below and matches details whose FGZXJID is empty.
            u += std::string("SELECT KJYWRID, '' AS WYID, NSRID, SDYF, SDXM, JMSE, YNSE FROM ") + t + " WHERE " +
                 filter(up) + " AND SDYF=? AND JMSE <> 0";
            up.emplace_back(sdyf);
        }
        if (!u.empty()) u += " UNION ";
        // IFNULL matters for the later joins: in SQL a NULL equals nothing, so a row with a NULL
        // WYID would never find its details.
        u += "SELECT KJYWRID, IFNULL(WYID, '') AS WYID, NSRID, SDYF, SDXM, JMSE, YNSE FROM FGZXJB WHERE " + filter(up) +
             " AND SDYF=? AND JMSE <> 0 AND SDXM IN (?, ?)";
        // The order follows the question marks: filter() has already added the agent, then come
        // the month and the two item codes.
        up.emplace_back(sdyf);
        up.emplace_back(JmxxCode("0401"));
        up.emplace_back(JmxxCode("0501"));
        // The treaty snapshot takes other items of the same non-wage table, so no row of that
        // table is in both snapshots.
        v = "SELECT KJYWRID, IFNULL(WYID, '') AS WYID, NSRID, SDYF, SDXM, YNSSDE, SL, JMSE FROM FGZXJB WHERE " +
            filter(vp) + " AND SDYF=? AND JMSE <> 0 AND SDXM IN (?, ?)";
        vp.emplace_back(sdyf);
        vp.emplace_back(JmxxCode("0601"));
        vp.emplace_back(JmxxCode("0701"));
        {
            // Both snapshots are replaced together or not at all.
            svcbase::TOwnedTransaction tx(con.get(), "TJMXXManager.Init");
            auto cmd = con->NewCommand();
            // The steps are chained with &&, so the first failure stops the rest. The old tables
            // are dropped first because CREATE TABLE would fail on an existing name.
            bool ok = cmd->ExecSQL("DROP TABLE IF EXISTS JMSXLSB") && cmd->ExecSQL("DROP TABLE IF EXISTS SSXDSXLSB") &&
                      cmd->ExecSQL("CREATE TABLE JMSXLSB AS SELECT * FROM (" + u + ")", up) &&
                      cmd->ExecSQL("CREATE TABLE SSXDSXLSB AS SELECT * FROM (" + v + ")", vp);
            // The database's own error text goes to the log, while the caller gets the short
            // message. Returning here skips the Commit.
            if (!ok) {
                svcbase::LogMessage("[TJMXXManager.Init]创建减免信息临时表失败。", cmd->GetLastError());
                error_->SetError(svc::err::kMessage, "创建减免信息临时表失败。");
                return -1;
            }
            tx.Commit();
        }
        // Noted only after the Commit, so that after a failed run these values still describe the
        // tables that are really there. IsPrepared compares against them.
        preparedMonth_ = sdyf;
        preparedAll_ = all;
        preparedAgent_ = agent;
        std::string autoCreate = "1";
        // A missing parameter means "1", so default details are made unless the caller asks
        // otherwise. HasParam tells a missing parameter from an empty one; an empty value, like
        // "0", turns them off.
        if (funcs->HasParam(params, "AutoCreateJMRecord")) autoCreate = funcs->GetParamValue(params, "AutoCreateJMRecord");
        if (autoCreate != "1") return 0;
        // The snapshots are committed by now and stay in place even when this step fails and Init
        // returns -1.
        return AddDefualtJMRecord(sdyf, AllCompany) == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        return Fail("Init", e);
    }
}

int TJMXXManager::AddDefualtJMRecord(const std::string& sdyf, bool allCompany) {
    svcbase::MethodTrace trace("TJMXXManager.AddDefualtJMRecord");
    try {
        std::string code = JmxxCode("0501");
        int agent = CurrentAgent();
        auto con = globalvars::GetDKDJConnection();
        // The deletion and all new details belong to one transaction. Each failure below returns
        // before the Commit, so the old details are not lost to a half-finished run.
        svcbase::TOwnedTransaction tx(con.get(), "TJMXXManager.AddDefualtJMRecord");
        std::string who = allCompany ? " 1=1 " : " KJYWRID=? ";
        // Used by the DELETE and the SELECT alike. Both must keep their question marks in the same
        // order: agent if limited to one, then month, then item code.
        dormath::Params p;
        if (!allCompany) p.emplace_back(int64_t{agent});
        p.emplace_back(sdyf);
        p.emplace_back(code);
        // The month's author's-remuneration details are made anew each time.
        auto cmd = con->NewCommand();
        if (!cmd->ExecSQL("DELETE FROM KJSDSJMSXB WHERE" + who + "AND SDYF=? AND SDXM=?", p)) {
            svcbase::LogMessage("[TJMXXManager.AddDefualtJMRecord] 删除稿酬所得减免事项旧数据失败", cmd->GetLastError());
            error_->SetError(svc::err::kMessage, "删除稿酬所得减免事项旧数据失败。");
            return -1;
        }
        auto q = con->NewQuery();
        // The rows come from the snapshot, not from the income table, so Init must have built
        // JMSXLSB for this month first.
        if (!q->OpenSQL("SELECT a.KJYWRID, a.NSRID, a.SDYF, a.SDXM, a.WYID, a.JMSE, a.YNSE FROM JMSXLSB a WHERE" +
                            std::string(allCompany ? " 1=1 " : " a.KJYWRID=? ") +
                            "AND a.SDYF=? AND a.SDXM=? ORDER BY a.KJYWRID, a.NSRID, a.WYID",
                        p)) {
            svcbase::LogMessage("[TJMXXManager.AddDefualtJMRecord]", q->GetLastError());
            error_->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
        auto nsrm = nsraccess::TaxNsrManager();
        for (; !q->Eof(); q->Next()) {
            auto f = q->GetFields();
            std::string nsrid = f->FieldByName("NSRID")->AsString();
            svc::Ref<svc::INsrItem> nsr;
            if (nsrm) nsrm->GetNsrItemByNsrid(nsrid, nsr);
            // An unknown taxpayer ends the whole run here, whereas the loaders pass over such a
            // row: a default detail left out unnoticed would leave that income without its
            // reduction item.
            if (!nsr) {
                error_->SetError(svc::err::kMessage, "[" + nsrid + "]未找到纳税人信息，无法增加稿酬所得减免事项.");
                return -1;
            }
            svc::Ref<TJMSXItem> item(new TJMSXItem());
            item->KJYWRID = static_cast<int>(f->FieldByName("KJYWRID")->AsInteger());
            item->SetNsrItem(nsr.get());
            // The snapshot's WYID is stored as FGZXJID, the column through which the loaders join
            // the detail back to its row.
            item->FGZXJID = f->FieldByName("WYID")->AsString();
            item->SDXM = f->FieldByName("SDXM")->AsString();
            item->SDYF = f->FieldByName("SDYF")->AsString();
            item->JMSX = "SXA031999999";
            item->JMXZ = "0005129999";
            winsys::Currency jmse = f->FieldByName("JMSE")->AsCurrency();
            // Only 70 % of author's remuneration tax is due: the standard
            // reduction is at most 30 % of the tax.
            winsys::Currency limit =
                TaxRoundTo(2, f->FieldByName("YNSE")->AsCurrency().Mul(winsys::Currency::FromRaw(3000), kTaxRounding));
            // With a tax of 1000 the limit is 300.00 (raw 3000 is 0.3 at four decimals). A
            // reduction of 450 is cut to 300, and one of 120 stays 120.
            item->JMSE = jmse <= limit ? jmse : limit;
            if (SaveJMSX(item.get()) != 0) {
                std::string msg = svcbase::Format("[%s]增加稿酬所得减免事项出错.", nsr->GetXM());
                svcbase::LogMessage("[TJMXXManager.AddDefualtJMRecord]" + msg);
                error_->SetError(svc::err::kMessage, msg);
                return -1;
            }
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        return Fail("AddDefualtJMRecord", e);
    }
}

// Tells whether the snapshot covers this month and the companies now in question. The loaders of
// details to delete depend on it.
bool TJMXXManager::IsPrepared(const std::string& sdyf) {
    // Before the first successful Init the month is empty and nothing counts as prepared, not even
    // an empty sdyf.
    if (preparedMonth_.empty() || sdyf != preparedMonth_) return false;
    // A snapshot of one agent tells nothing about the others' income rows.
    if (preparedAll_) return true;
    // A snapshot made for agent 7 serves only while 7 is the current agent and the mode is a
    // single company. After a change to agent 8, or to all companies, Init has to run again.
    return !AllCompany && preparedAgent_ == CurrentAgent();
}

// Tests that the snapshot table is there and the code dictionary is loaded and valid. It says
// nothing about the month; that is for IsPrepared. The loaders answer a false with an empty result
// and 0, not with an error.
bool TJMXXManager::SnapshotUsable(const char* table) {
    auto con = globalvars::GetDKDJConnection();
    if (!con->TableExists(table)) return false;
    auto dict = svcbase::GetJMXXCodeDict();
    return dict && dict->GetValid();
}

// ---- Row readers

namespace {

// Reads the rows of an open query whose taxpayer is known, with the progress
// view shown under caption: make(fields, taxpayer, idField) adds one item,
// idField naming the income row's key column of the query.
template <class Make>
int JmxxReadRows(dormath::IDBQuery* query, svc::IProgressView* progress, const char* caption, Make&& make) {
    // Declared before closer and so destroyed after it: the view is closed while holder still has
    // its reference.
    svc::Ref<svc::IProgressView> holder;
    svc::IProgressView* pv = JmxxProgress(progress, holder);
    pv->Show(caption, query->RecordCount(), "进度");
    pv->SetPosition(0);
    // Closes the view on each way out, including the early return below and an exception from
    // make.
    struct CloseView {
        svc::IProgressView* v;
        ~CloseView() { v->Close(); }
    } closer{pv};
    auto nsrm = nsraccess::TaxNsrManager();
    auto defs = query->GetFieldDefs();
    // Queries name the income row's key differently, as WYID or as FGZXJID. When both are present
    // WYID is used. With neither, the function ends without reading a row and still returns 0.
    const bool hasWyid = defs->IndexOf("WYID") >= 0, hasFg = defs->IndexOf("FGZXJID") >= 0;
    if (!hasWyid && !hasFg) return 0;
    for (; !query->Eof(); query->Next()) {
        // Counted before the taxpayer is looked up, so the position also moves for rows that are
        // passed over and reaches the end.
        pv->SetPosition(pv->GetPosition() + 1);
        auto f = query->GetFields();
        svc::Ref<svc::INsrItem> nsr;
        if (nsrm) nsrm->GetNsrItemByNsrid(f->FieldByName("NSRID")->AsString(), nsr);
        // A row whose taxpayer is not known is left out without an error, so the list can be
        // shorter than RecordCount().
        if (!nsr) continue;
        make(f.get(), nsr.get(), hasWyid ? "WYID" : "FGZXJID");
    }
    return 0;
}

}  // namespace

// Turns the rows of an open query into reduction items. The query must give the detail's amount as
// MXJMSE and the income row's as HZJMSE; the SQL of the loaders uses these aliases for that
// reason.
int TJMXXManager::DOGetJMSXItemsByQuery(dormath::IDBQuery* query, svc::IJMSXItems* items,
                                        svc::IProgressView* progress) {
    if (!query || !items) return -1;
    // The list is emptied at each call, so a caller that wants to join two queries needs a second
    // list, as LoadNeedDelJMSX has.
    items->Clear();
    return JmxxReadRows(query, progress, "正在加载减免事项数据。", [&](auto* f, svc::INsrItem* nsr, const char* idField) {
        svc::Ref<TJMSXItem> item(new TJMSXItem());
        item->SetNsrItem(nsr);
        item->KJYWRID = static_cast<int>(f->FieldByName("KJYWRID")->AsInteger());
        item->SDYF = f->FieldByName("SDYF")->AsString();
        item->SDXM = f->FieldByName("SDXM")->AsString();
        item->JMSX = JmxxText(f, "JMSXDM");
        item->JMXZ = JmxxText(f, "JMXZDM");
        item->JMSE = JmxxMoney(f, "MXJMSE");
        item->ReportJMSE = JmxxMoney(f, "HZJMSE");
        // A row without a detail amount takes the amount of the income row. With HZJMSE 300 and no
        // detail the item shows 300, which is the amount still to be filled; with a detail of 100
        // it stays 100.
        if (item->JMSE.IsZero()) item->JMSE = item->ReportJMSE;
        item->FGZXJID = JmxxText(f, idField);
        items->Add(item.get());
    });
}

// The treaty counterpart of the reader above, with the same rules for null arguments, emptying and
// unknown taxpayers.
int TJMXXManager::DoGetSSXDItemsByQuery(dormath::IDBQuery* query, svc::ISSXDItems* items,
                                        svc::IProgressView* progress) {
    if (!query || !items) return -1;
    items->Clear();
    return JmxxReadRows(query, progress, "正在加载税收协定事项", [&](auto* f, svc::INsrItem* nsr, const char* idField) {
        svc::Ref<TSSXDItem> item(new TSSXDItem());
        item->SetNsrItem(nsr);
        item->KJYWRID = static_cast<int>(f->FieldByName("KJYWRID")->AsInteger());
        item->SDYF = f->FieldByName("SDYF")->AsString();
        item->SDXM = f->FieldByName("SDXM")->AsString();
        item->XDNR = JmxxText(f, "XDNRDM");
        item->SSXDMCJTK = JmxxText(f, "SSXDMCJTK");
        item->SSXDDM = JmxxText(f, "SSXDDM");
        item->SSXDTK = JmxxText(f, "SSXDTK");
        item->SSXDJMSXDM = JmxxText(f, "SSXDJMSXDM");
        item->SSXDJMXZDM = JmxxText(f, "SSXDJMXZDM");
        // Rounded to two decimals on reading, so that the list's sums add up the rounded amounts.
        item->JMSE = TaxRoundTo(2, JmxxMoney(f, "JMSE"));
        item->FGZXJID = JmxxText(f, idField);
        items->Add(item.get());
    });
}

// ---- Detail loaders

bool TJMXXManager::IsExcludedByCondition(svc::IJMSXItem* item, svc::IJMSXQueryCondition* c) {
    // Filters are applied to loaded items and not in the SQL, since name, document number and GH
    // come from the taxpayer object. Without a condition nothing is excluded.
    if (!c) return false;
    // The code must match fully, while the three taxpayer filters below accept a part of the text.
    if (!c->GetJMDM().empty() && c->GetJMDM() != item->GetJMSX()) return true;
    auto nsr = item->GetNsrItem();
    // An item without a taxpayer has empty texts here, so any taxpayer filter that is set excludes
    // it.
    std::string xm = nsr ? nsr->GetXM() : "", zzhm = nsr ? nsr->GetZZHM() : "", gh = nsr ? nsr->GetGH() : "";
    // Both sides go through JmxxUpper for the name only; document number and GH are compared as
    // they stand.
    if (!c->GetXM().empty() && JmxxUpper(xm).find(JmxxUpper(c->GetXM())) == std::string::npos) return true;
    if (!c->GetZZHM().empty() && zzhm.find(c->GetZZHM()) == std::string::npos) return true;
    if (!c->GetGH().empty() && gh.find(c->GetGH()) == std::string::npos) return true;
    return false;
}

// The common body of the four snapshot loaders. Kind chooses the join of snapshot and details: All
// keeps income rows without details, Filled uses an inner join that drops them, and UnFilled keeps
// only them.
int TJMXXManager::LoadJMSXKind(JmxxLoadKind kind, const std::string& sdyfQ, const std::string& sdyfZ,
                               svc::IJMSXQueryCondition* condition, svc::Ref<svc::IJMSXItems>& items,
                               const std::string& bblb, svc::IProgressView* progress, const char* method) {
    svcbase::MethodTrace trace(std::string("TJMXXManager.") + method);
    try {
        // A list the caller already has is filled again instead of replaced, so other holders of
        // it see the new contents.
        if (!items) items = NewJMSXItems();
        if (!SnapshotUsable("JMSXLSB")) {
            items->Clear();
            return 0;
        }
        // Each report has its own detail table, and an empty bblb asks for both.
        bool half0603 = bblb == "SB0603" || bblb.empty(), half0611 = bblb == "SB0611" || bblb.empty();
        if (!half0603 && !half0611) return 0;
        std::string code0106 = JmxxCode("0106");
        std::string sql;
        dormath::Params p;
        // Builds the SELECT for one detail table and adds its parameters in the order of its
        // question marks: agent if limited to one, item code, first month, last month.
        auto half = [&](const char* table, const char* op) {
            // Needs a statement of its own ahead of the text, because the agent's question mark
            // comes first and its parameter must be added before the code and the months.
            const std::string who = CompanyFilter("a.KJYWRID", p);
            std::string s = std::string("SELECT a.KJYWRID, a.WYID, a.NSRID, a.SDYF, a.SDXM, a.JMSE AS HZJMSE, "
                                        "d.JMSXDM, d.JMXZDM, d.JMSE AS MXJMSE, d.rowid AS MXROWID FROM JMSXLSB a ") +
                            (kind == JmxxLoadKind::Filled ? "JOIN " : "LEFT JOIN ") + table +
                            " d ON a.KJYWRID=d.KJYWRID AND a.NSRID=d.NSRID AND a.SDYF=d.SDYF AND a.SDXM=d.SDXM AND "
                            "a.WYID=d.FGZXJID WHERE" + who + "AND a.SDXM " +
                            op + " ? AND a.SDYF BETWEEN ? AND ?";
            // After the LEFT JOIN an income row without a detail has NULL in the columns of d, so
            // this test finds the rows still to be filled.
            if (kind == JmxxLoadKind::UnFilled) s += " AND d.JMSXDM IS NULL";
            p.emplace_back(code0106);
            p.emplace_back(sdyfQ);
            p.emplace_back(sdyfZ);
            return s;
        };
        // The halves are called in the order in which they stand in the text, so their parameters
        // line up. For agent 7 and one month, p holds 7, code, month, month, and then the same
        // four again.
        if (half0603) sql = half("KJSDSJMSXB", "<>");
        if (half0611) sql += (sql.empty() ? "" : " UNION ALL ") + half("TSHYJMSXB", "=");
        // LoadAllRecord relies on this order: the first five columns keep the details of one
        // income row together, and MXROWID puts them in a fixed order within it.
        sql = "SELECT * FROM (" + sql + ") ORDER BY KJYWRID, SDYF, SDXM, WYID, NSRID, MXROWID";
        svcbase::DebugLogSQL(sql);
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, p)) {
            svcbase::LogMessage(std::string("[TJMXXManager.") + method + "]", q->GetLastError());
            error_->SetError(svc::err::kMessage, "查询减免事项信息失败。");
            return -1;
        }
        // The rows go into a separate list first. If the query or the reading fails, the caller's
        // list keeps its former contents.
        svc::Ref<svc::IJMSXItems> work = NewJMSXItems();
        if (DOGetJMSXItemsByQuery(q.get(), work.get(), progress) != 0) {
            error_->SetError(svc::err::kMessage, "加载减免事项列表失败。");
            return -1;
        }
        items->Clear();
        for (int i = 0; i < work->Count(); ++i) {
            auto it = work->GetItem(i);
            // Moves over the same item objects, without those the condition excludes.
            if (!IsExcludedByCondition(it.get(), condition)) items->Add(it.get());
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail(method, e);
    }
}

int TJMXXManager::LoadAllJMSX(svc::IJMSXQueryCondition* condition, svc::Ref<svc::IJMSXItems>& items,
                              const std::string& bblb, svc::IProgressView* progress) {
    // Done before the condition is tested, so the caller has a list even when the call returns -1.
    if (!items) items = NewJMSXItems();
    if (!condition) return -1;
    // The months go straight into a BETWEEN. Empty ones are not taken as an open range, as they
    // are in LoadJMSX.
    return LoadJMSXKind(JmxxLoadKind::All, condition->GetSDYF_Q(), condition->GetSDYF_Z(), condition, items, bblb,
                        progress, "LoadAllJMSX");
}

// The month serves as both ends of the range, which limits the query to that month; the other
// single-month loaders do the same.
int TJMXXManager::LoadAllJMSXBySDYF(const std::string& sdyf, svc::Ref<svc::IJMSXItems>& items,
                                    const std::string& bblb, svc::IProgressView* progress) {
    return LoadJMSXKind(JmxxLoadKind::All, sdyf, sdyf, nullptr, items, bblb, progress, "LoadAllJMSXBySDYF");
}

int TJMXXManager::LoadFilledJMSX(const std::string& sdyf, svc::Ref<svc::IJMSXItems>& items,
                                 const std::string& bblb, svc::IProgressView* progress) {
    return LoadJMSXKind(JmxxLoadKind::Filled, sdyf, sdyf, nullptr, items, bblb, progress, "LoadFilledJMSX");
}

int TJMXXManager::LoadUnFilledJMSX(const std::string& sdyf, svc::Ref<svc::IJMSXItems>& items,
                                   const std::string& bblb, svc::IProgressView* progress) {
    return LoadJMSXKind(JmxxLoadKind::UnFilled, sdyf, sdyf, nullptr, items, bblb, progress, "LoadUnFilledJMSX");
}

// Finds details whose income row is gone: after the LEFT JOIN with the snapshot, a NULL NSRID in
// t2 means no row matched all five key columns. The table name goes into the SQL as it is, so
// callers pass constants only.
int TJMXXManager::DOLoadNeedDelJMSX(const std::string& table, const std::string& sdyf, svc::IJMSXItems* items,
                                    const char* failText) {
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    dormath::Params p;
    // The agent's parameter is added here and the month after it, as the question marks stand in
    // the WHERE clause.
    const std::string who = CompanyFilter("t1.KJYWRID", p);
    p.emplace_back(sdyf);
    // FGZXJID is renamed to WYID because the row reader takes the income row's key from that
    // column. HZJMSE comes from the unmatched side and is NULL in each row returned.
    std::string sql = "SELECT t1.KJYWRID, t1.NSRID, t1.SDYF, t1.SDXM, t1.FGZXJID AS WYID, t1.JMSXDM, t1.JMXZDM, "
                      "t1.JMSE AS MXJMSE, t2.JMSE AS HZJMSE FROM " +
                      table +
                      " t1 LEFT JOIN JMSXLSB t2 ON t1.KJYWRID=t2.KJYWRID AND t1.NSRID=t2.NSRID AND t1.SDYF=t2.SDYF "
                      "AND t1.SDXM=t2.SDXM AND t1.FGZXJID=t2.WYID WHERE" + who + "AND t1.SDYF=? AND t2.NSRID IS "
                      "NULL ORDER BY t1.KJYWRID, t1.SDYF, t1.SDXM, t1.FGZXJID, t1.NSRID, t1.rowid";
    if (!q->OpenSQL(sql, p)) {
        svcbase::LogMessage("[TJMXXManager.LoadNeedDelJMSX]", q->GetLastError());
        error_->SetError(svc::err::kMessage, failText);
        return -1;
    }
    DOGetJMSXItemsByQuery(q.get(), items, nullptr);
    return 0;
}

// Gives the details that no longer belong to an income row of the month. A month without a fitting
// snapshot gives an empty list and 0, so nothing is offered for deletion merely because the
// comparison was not possible.
int TJMXXManager::LoadNeedDelJMSX(const std::string& sdyf, svc::Ref<svc::IJMSXItems>& items,
                                  const std::string& bblb, svc::IProgressView*) {
    svcbase::MethodTrace trace("TJMXXManager.LoadNeedDelJMSX");
    try {
        if (!items) items = NewJMSXItems();
        items->Clear();
        // Only the prepared month's snapshot tells which income rows are gone.
        if (!SnapshotUsable("JMSXLSB") || !IsPrepared(sdyf)) return 0;
        if (bblb == "SB0603") return DOLoadNeedDelJMSX("KJSDSJMSXB", sdyf, items.get(), "加载扣缴所得税减免事项失败");
        if (bblb == "SB0611") return DOLoadNeedDelJMSX("TSHYJMSXB", sdyf, items.get(), "加载特殊行业减免事项失败");
        // With no report named, both tables are read and the second one's items follow the first
        // one's.
        if (DOLoadNeedDelJMSX("KJSDSJMSXB", sdyf, items.get(), "加载扣缴所得税减免事项失败") != 0) return -1;
        // The second query needs its own list, because the reader empties the list it is given and
        // would remove the items just loaded.
        auto work = NewJMSXItems();
        if (DOLoadNeedDelJMSX("TSHYJMSXB", sdyf, work.get(), "加载特殊行业减免事项失败") != 0) return -1;
        items->AddItems(work.get());
        return 0;
    } catch (const std::exception& e) {
        return Fail("LoadNeedDelJMSX", e);
    }
}

// ---- Treaty loaders

int TJMXXManager::LoadSSXDKind(JmxxLoadKind kind, const std::string& sdyf, svc::Ref<svc::ISSXDItems>& items,
                               const std::string& bblb, const char* method) {
    // The treaty counterpart of LoadJMSXKind, with a single detail table and no taxpayer filter.
    svcbase::MethodTrace trace(std::string("TJMXXManager.") + method);
    try {
        if (!items) items = NewSSXDItems();
        // Emptied at the start and read into directly, so after a failed query the caller's list
        // is empty, not unchanged as in LoadJMSXKind.
        items->Clear();
        if (bblb != "SB0603" && !bblb.empty()) return 0;   // the specific-industry report has no treaty items
        if (!SnapshotUsable("SSXDSXLSB")) return 0;
        dormath::Params p;
        // Called before the month is added, because its question mark stands first in the WHERE
        // clause.
        const std::string who = CompanyFilter("a.KJYWRID", p);
        p.emplace_back(sdyf);
        std::string sql = std::string("SELECT a.KJYWRID, a.WYID, a.NSRID, a.SDYF, a.SDXM, a.JMSE, d.XDNRDM, "
                                      "d.SSXDMCJTK, d.SSXDDM, d.SSXDTK, d.SSXDJMSXDM, d.SSXDJMXZDM FROM SSXDSXLSB a ") +
                          (kind == JmxxLoadKind::Filled ? "JOIN" : "LEFT JOIN") +
                          " SSXDSXB d ON a.KJYWRID=d.KJYWRID AND a.NSRID=d.NSRID AND a.SDYF=d.SDYF AND "
                          "a.SDXM=d.SDXM AND a.WYID=d.FGZXJID WHERE" + who + "AND a.SDYF=?";
        // A detail without an XDNRDM counts as not filled. The next line is the exact opposite, so
        // each joined row belongs to either Filled or UnFilled and not to both.
        if (kind == JmxxLoadKind::UnFilled) sql += " AND d.XDNRDM IS NULL";
        if (kind == JmxxLoadKind::Filled) sql += " AND d.XDNRDM IS NOT NULL";
        sql += " ORDER BY a.KJYWRID, a.SDYF, a.SDXM, a.WYID, a.NSRID";
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, p)) {
            svcbase::LogMessage(std::string("[TJMXXManager.") + method + "]", q->GetLastError());
            error_->SetError(svc::err::kMessage, "查询税收协定事项信息失败。");
            return -1;
        }
        if (DoGetSSXDItemsByQuery(q.get(), items.get(), nullptr) != 0) {
            error_->SetError(svc::err::kMessage, "加载税收协定事项信息失败。");
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail(method, e);
    }
}

// The progress argument has no name and is not passed on; the treaty loaders give the reader a
// null view.
int TJMXXManager::LoadAllSSXD(const std::string& sdyf, svc::Ref<svc::ISSXDItems>& items, const std::string& bblb,
                              svc::IProgressView*) {
    return LoadSSXDKind(JmxxLoadKind::All, sdyf, items, bblb, "LoadAllSSXD");
}

int TJMXXManager::LoadFilledSSXD(const std::string& sdyf, svc::Ref<svc::ISSXDItems>& items,
                                 const std::string& bblb, svc::IProgressView*) {
    return LoadSSXDKind(JmxxLoadKind::Filled, sdyf, items, bblb, "LoadFilledSSXD");
}

int TJMXXManager::LoadUnFilledSSXD(const std::string& sdyf, svc::Ref<svc::ISSXDItems>& items,
                                   const std::string& bblb, svc::IProgressView*) {
    return LoadSSXDKind(JmxxLoadKind::UnFilled, sdyf, items, bblb, "LoadUnFilledSSXD");
}

int TJMXXManager::LoadNeedDelSSXD(const std::string& sdyf, svc::Ref<svc::ISSXDItems>& items,
                                  const std::string& bblb, svc::IProgressView*) {
    svcbase::MethodTrace trace("TJMXXManager.LoadNeedDelSSXD");
    try {
        if (!items) items = NewSSXDItems();
        // Emptied before the tests below, so the early returns leave no items of an earlier call
        // behind.
        items->Clear();
        if (bblb != "SB0603" && !bblb.empty()) return 0;
        // Both tests are needed. Suppose the snapshot holds May and April is asked for: no April
        // detail would find its row in it, and the whole month would be listed for deletion.
        if (!SnapshotUsable("SSXDSXLSB") || !IsPrepared(sdyf)) return 0;
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        dormath::Params p;
        const std::string who = CompanyFilter("t1.KJYWRID", p);
        p.emplace_back(sdyf);
        // The same search as in DOLoadNeedDelJMSX: only details without a matching snapshot row
        // come back. JMSE is read from the unmatched side and is NULL in them, so these items name
        // what to delete but do not carry the former amount.
        if (!q->OpenSQL("SELECT t1.KJYWRID, t1.NSRID, t1.SDYF, t1.SDXM, t1.FGZXJID AS WYID, t1.XDNRDM, t1.SSXDMCJTK, "
                        "t1.SSXDDM, t1.SSXDTK, t1.SSXDJMSXDM, t1.SSXDJMXZDM, t2.JMSE FROM SSXDSXB t1 LEFT JOIN "
                        "SSXDSXLSB t2 ON t1.KJYWRID=t2.KJYWRID AND t1.NSRID=t2.NSRID AND t1.SDYF=t2.SDYF AND "
                        "t1.SDXM=t2.SDXM AND t1.FGZXJID=t2.WYID WHERE" + who + "AND t1.SDYF=? AND t2.NSRID IS "
                        "NULL ORDER BY t1.SDXM, t1.NSRID, t1.rowid",
                        p)) {
            svcbase::LogMessage("[TJMXXManager.LoadNeedDelSSXD]", q->GetLastError());
            error_->SetError(svc::err::kMessage, "加载税收协定事项失败。");
            return -1;
        }
        DoGetSSXDItemsByQuery(q.get(), items.get(), nullptr);
        return 0;
    } catch (const std::exception& e) {
        return Fail("LoadNeedDelSSXD", e);
    }
}

// Loads reductions first and treaty items second. If the first step fails, the treaty list is left
// untouched.
int TJMXXManager::LoadAllData(const std::string& sdyf, svc::Ref<svc::IJMSXItems>& jmsxItems,
                              svc::Ref<svc::ISSXDItems>& ssxdItems, const std::string& bblb,
                              svc::IProgressView* progress) {
    if (LoadAllJMSXBySDYF(sdyf, jmsxItems, bblb, progress) != 0) return -1;
    return LoadAllSSXD(sdyf, ssxdItems, bblb, progress) == 0 ? 0 : -1;
}

int TJMXXManager::LoadAllRecord(const std::string& sdyf, svc::Ref<svc::IJMRecords>& records,
                                const std::string& bblb, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TJMXXManager.LoadAllRecord");
    try {
        if (!records) records = NewJMRecords();
        records->Clear();
        // Starts empty, so the loader makes a list of its own and the items are not shared with a
        // caller's list.
        svc::Ref<svc::IJMSXItems> items;
        if (LoadAllJMSXBySDYF(sdyf, items, bblb, progress) != 0) return -1;
        // The loader sorts by income row, so the details of one row are adjacent.
        svc::Ref<svc::IJMRecord> last;
        for (int i = 0; i < items->Count(); ++i) {
            auto it = items->GetItem(i);
            // Only the record made last is compared, which works because of the loader's order.
            // Details of rows A, A, B give two records, the first with two details; in the order
            // A, B, A there would be three.
            if (last && last->GetKJYWRID() == it->GetKJYWRID() && last->GetSDYF() == it->GetSDYF() &&
                last->GetSDXM() == it->GetSDXM() && last->GetFGZXJID() == it->GetFGZXJID() &&
                JmxxNsrid(last->GetNsrItem().get()) == JmxxNsrid(it->GetNsrItem().get())) {
                // The loaded item itself goes into the record, not a copy.
                last->GetJMSXItems()->Add(it.get());
                continue;
            }
            last = NewJMRecord();
            last->SetKJYWRID(it->GetKJYWRID());
            last->SetNsrItem(it->GetNsrItem().get());
            last->SetFGZXJID(it->GetFGZXJID());
            last->SetSDXM(it->GetSDXM());
            last->SetSDYF(it->GetSDYF());
            // The income row's whole amount, which is the same in all its details, so the first
            // one can supply it.
            last->SetJMSE(it->GetReportJMSE());
            // An income row without details still brings one item from the LEFT JOIN, with empty
            // codes and the row's amount. For a row of 300 the record then has JMSE 300 and one
            // uncoded detail of 300.
            last->GetJMSXItems()->Add(it.get());
            records->Add(last.get());
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("LoadAllRecord", e);
    }
}

// Reads the stored details straight from the two detail tables without joining the snapshot, so
// details whose income row has changed or gone are included. The snapshot is tested only for being
// there.
int TJMXXManager::LoadJMSX(svc::IJMSXQueryCondition* condition, svc::Ref<svc::IJMSXItems>& items,
                           svc::IProgressView*) {
    svcbase::MethodTrace trace("TJMXXManager.LoadJMSX");
    try {
        if (!items) items = NewJMSXItems();
        if (!condition) return -1;
        if (!SnapshotUsable("JMSXLSB")) {
            items->Clear();
            return 0;
        }
        std::string code0106 = JmxxCode("0106");
        // The months limit the query only when both are given; with one of them empty, details of
        // any month are read.
        bool range = !condition->GetSDYF_Q().empty() && !condition->GetSDYF_Z().empty();
        dormath::Params p;
        // One SELECT for each detail table, with the parameters added as the text grows: agent if
        // limited to one, item code, then the two months if there is a range.
        auto half = [&](const char* table, const char* op) {
            const std::string who = CompanyFilter("KJYWRID", p);
            std::string s = std::string("SELECT KJYWRID, SDYF, SDXM, FGZXJID, CBBZ, JMSE, NSRID, JMSXDM, JMXZDM, "
                                        "rowid AS MXROWID FROM ") +
                            table + " WHERE" + who + "AND SDXM " + op + " ?";
            p.emplace_back(code0106);
            if (range) {
                s += " AND SDYF BETWEEN ? AND ?";
                p.emplace_back(condition->GetSDYF_Q());
                p.emplace_back(condition->GetSDYF_Z());
            }
            return s;
        };
        // Both calls of half stand in one expression, whose order of evaluation C++ leaves open.
        // That does no harm here because they add the same values in the same order; a half with
        // different parameters would need its own statement.
        std::string sql = "SELECT * FROM (" + half("KJSDSJMSXB", "<>") + " UNION ALL " + half("TSHYJMSXB", "=") +
                          ") ORDER BY KJYWRID, SDYF, SDXM, FGZXJID, NSRID, MXROWID";
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, p)) {
            svcbase::LogMessage("[TJMXXManager.LoadJMSX]", q->GetLastError());
            error_->SetError(svc::err::kMessage, "查询减免事项信息失败。");
            return -1;
        }
        auto nsrm = nsraccess::TaxNsrManager();
        // Emptied only now, so a query that could not be opened leaves the caller's list as it
        // was.
        items->Clear();
        for (; !q->Eof(); q->Next()) {
            auto f = q->GetFields();
            svc::Ref<svc::INsrItem> nsr;
            if (nsrm) nsrm->GetNsrItemByNsrid(f->FieldByName("NSRID")->AsString(), nsr);
            // A detail of an unknown taxpayer is left out without an error, as in the shared row
            // reader.
            if (!nsr) continue;
            svc::Ref<TJMSXItem> item(new TJMSXItem());
            item->SetNsrItem(nsr.get());
            item->KJYWRID = static_cast<int>(f->FieldByName("KJYWRID")->AsInteger());
            item->SDYF = JmxxText(f.get(), "SDYF");
            item->SDXM = JmxxText(f.get(), "SDXM");
            item->FGZXJID = JmxxText(f.get(), "FGZXJID");
            item->JMSE = JmxxMoney(f.get(), "JMSE");
            item->JMSX = JmxxText(f.get(), "JMSXDM");
            // The taxpayer and JMSX must be set before this test, since the condition looks at
            // both.
            if (!IsExcludedByCondition(item.get(), condition)) items->Add(item.get());
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("LoadJMSX", e);
    }
}

}  // namespace tallyforge
