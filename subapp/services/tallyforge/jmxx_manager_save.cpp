// TJMXXManager: writing details, records and treaty items, the treaty
// totals, the quota check of the reduction for the disabled, lonely elderly
// and martyrs' families, the check of a list of records before saving, and
// the existence tests.
#include <exception>
#include <map>

#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/jmxx_items.h"
#include "subapp/services/tallyforge/jmxx_manager.h"
#include "subapp/services/tallyforge/jmxx_sql.h"
#include "subapp/services/tallyforge/tax_host.h"

namespace tallyforge {

namespace {

// Joins the five values that identify one income row, the same five that DoSaveJMSXRecord deletes
// by. Values 7, "201901", "0101", "15" and taxpayer "88" give "7-201901-0101-15-88". Records with
// equal keys must be merged before saving, because the delete for the second one would also remove
// the details just stored for the first.
std::string JmxxRecordKey(svc::IJMRecord* r) {
    return std::to_string(r->GetKJYWRID()) + "-" + r->GetSDYF() + "-" + r->GetSDXM() + "-" + r->GetFGZXJID() + "-" +
           JmxxNsrid(r->GetNsrItem().get());
}

// Compares pointers, not keys, because several records in the list can share one key and only the
// given object may go. A record that is not in the list changes nothing.
void JmxxRemoveExact(svc::IJMRecords* list, svc::IJMRecord* record) {
    for (int i = 0; i < list->Count(); ++i)
        if (list->GetItem(i).get() == record) {
            // Deleting shifts the later indexes, so the loop ends here instead of going on with a
            // stale position.
            list->Delete(i);
            return;
        }
}

}  // namespace

// Only inserts: it does not look for an earlier row of the same detail, so replacing stored
// details needs the delete that DoSaveJMSXRecord runs first. It opens no transaction of its own,
// and a null item gives -1 without an error text.
int TJMXXManager::SaveJMSX(svc::IJMSXItem* item) {
    if (!item) return -1;
    svcbase::MethodTrace trace("TJMXXManager.SaveJMSX");
    try {
        // The income item decides the detail table. A table name cannot be bound as a parameter,
        // so it is joined into the text, while the row's values are all bound.
        std::string table = DetailTableOf(item->GetSDXM());
        auto cmd = globalvars::GetDKDJConnection()->NewCommand();
        std::string sql = "INSERT INTO " + table +
                          " (KJYWRID, NSRID, SDYF, SDXM, FGZXJID, JMSXDM, JMXZDM, JMSE, SJLY) VALUES (?, ?, ?, ?, ?, "
                          "?, ?, ?, ?)";
        // The nine values must stay in the order of the column list above; a new column needs its
        // name, its question mark and its value at the same position.
        if (!cmd->ExecSQL(sql, {int64_t{item->GetKJYWRID()}, JmxxNsrid(item->GetNsrItem().get()), item->GetSDYF(),
                                item->GetSDXM(), item->GetFGZXJID(), item->GetJMSX(), item->GetJMXZ(),
                                dormath::MoneyParam(item->GetJMSE()), int64_t{item->GetSJLY()}})) {
            svcbase::LogMessage("[TJMXXManager.SaveJMSX]保存减免信息失败。" + sql, cmd->GetLastError());
            error_->SetError(svc::err::kMessage, "保存减免信息失败。");
            return -1;
        }
        ReportChange(table, item->GetSDYF());
        return 0;
    } catch (const std::exception& e) {
        return Fail("SaveJMSX", e);
    }
}

// The transaction lives inside DoSaveJMSXRecord, so by the time an exception reaches this catch
// the transaction object is already destroyed.
int TJMXXManager::SaveJMSX(svc::IJMRecord* record) {
    if (!record) return -1;
    svcbase::MethodTrace trace("TJMXXManager.SaveJMSX");
    try {
        return DoSaveJMSXRecord(record);
    } catch (const std::exception& e) {
        return Fail("SaveJMSX", e);
    }
}

// Replaces the stored details of one income row with those of the record: delete by the five key
// values, then insert each detail.
int TJMXXManager::DoSaveJMSXRecord(svc::IJMRecord* record) {
    std::string table = DetailTableOf(record->GetSDXM());
    auto con = globalvars::GetDKDJConnection();
    // Keeps the delete and the inserts together, as Commit is reached only after the last detail
    // is written. When SaveJMSXItems is the caller, its own transaction is already open on the
    // connection, so this one has to work nested.
    svcbase::TOwnedTransaction tx(con.get(), "TJMXXManager.SaveJMSX");
    auto cmd = con->NewCommand();
    // Details that are stored but no longer in the record disappear here. A record with an empty
    // detail list therefore clears its income row.
    if (!cmd->ExecSQL("DELETE FROM " + table + " WHERE KJYWRID=? AND SDYF=? AND SDXM=? AND FGZXJID=? AND NSRID=?",
                      {int64_t{record->GetKJYWRID()}, record->GetSDYF(), record->GetSDXM(), record->GetFGZXJID(),
                       JmxxNsrid(record->GetNsrItem().get())})) {
        svcbase::LogMessage("[TJMXXManager.SaveJMSX]", cmd->GetLastError());
        return -1;
    }
    auto details = record->GetJMSXItems();
    for (int i = 0; i < details->Count(); ++i)
        if (SaveJMSX(details->GetItem(i).get()) != 0) return -1;
    tx.Commit();
    // The single inserts report their change too, but this call also covers a record without
    // details, where only the delete touched the table.
    ReportChange(table, record->GetSDYF());
    return 0;
}

// Saves the records under one outer transaction, so a failure at the third of five records returns
// before Commit for the first two as well.
int TJMXXManager::SaveJMSXItems(svc::IJMRecords* records, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TJMXXManager.SaveJMSXItems");
    try {
        if (!records) return -1;
        // Owns the silent view when the caller gives none; it has to outlive every use of pv
        // below.
        svc::Ref<svc::IProgressView> holder;
        svc::IProgressView* pv = JmxxProgress(progress, holder);
        // Closes the view on each way out, including the early return and an exception. It is
        // declared after holder and so destroyed before it, which means the view still exists when
        // Close runs.
        struct CloseView {
            svc::IProgressView* v;
            ~CloseView() { v->Close(); }
        } closer{pv};
        auto con = globalvars::GetDKDJConnection();
        svcbase::TOwnedTransaction tx(con.get(), "TJMXXManager.SaveJMSXItems");
        int n = records->Count();
        pv->Show("", n, "进度");
        for (int i = 0; i < n; ++i) {
            pv->SetCaption(svcbase::Format("正在保存[%d/%d]", i + 1, n));
            // The bar counts from 0 and the caption from 1: with three records the first shows
            // position 0 and "[1/3]".
            pv->SetPosition(i);
            if (SaveJMSX(records->GetItem(i).get()) != 0) {
                // Puts the batch text in place of whatever text the single save left in the error
                // object.
                error_->SetError(svc::err::kUnexpected, "批量修改减免事项保存时失败。");
                return -1;
            }
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        return Fail("SaveJMSXItems", e);
    }
}

// Works in two modes. Empty params verify the list and save what passes; otherwise params must ask
// for a delete of stored details by a range of SJLY, and the list is not used.
int TJMXXManager::SaveJMRecords(svc::Ref<svc::IJMRecords>& records, const std::string& params) {
    svcbase::MethodTrace trace("TJMXXManager.SaveJMRecords");
    try {
        auto sb = globalvars::GetSBInfo();
        if (params.empty()) {
            // A missing list is replaced by a new one, so verification can report the lack of
            // records in the same way as for an empty list.
            if (!records) records = NewJMRecords();
            if (Init(sb->GetSDYF(), "") != 0) return -1;
            std::string msg;
            // Works on the caller's own list: rejected and merged records are gone from it
            // afterwards. What is left gets saved, and only an emptied list stops the save, with
            // the collected messages as the error.
            VerifyJMRecords(records, msg);
            if (records->Count() == 0) {
                error_->SetError(svc::err::kUnexpected, msg);
                return -1;
            }
            // The clerk sees the save of many records go on.
            svc::Ref<svc::IProgressView> holder;
            if (SaveJMSXItems(records.get(), JmxxHostProgress(nullptr, holder)) != 0) {
                // Puts the verification messages before the save error, so the clerk gets both
                // texts.
                error_->SetError(svc::err::kUnexpected, msg + error_->GetErrorMsg());
                return -1;
            }
            return 0;
        }
        auto funcs = globalvars::GetBaseFuncs();
        // This is the only save type accepted here; any other non-empty params end with -1 before
        // the database is touched.
        if (funcs->GetParamValue(params, "SAVETYPE") != "DELETEBySJLY") return -1;
        std::string month = funcs->GetParamValue(params, "DELSDYF");
        if (month.empty()) month = sb->GetSDYF();
        std::string range = funcs->GetParamValue(params, "DELSJLY");
        if (range.empty()) return -1;
        // Both bounds start at -1 and keep it unless a number is read. "2,5" deletes SJLY 2 to 5,
        // both ends included. "7" has no comma, so the range is -1 to -1. "3,x" becomes 3 to -1,
        // which matches no row because BETWEEN needs the lower bound first.
        int64_t lo = -1, hi = -1;
        auto comma = range.find(',');
        if (comma != std::string::npos) {
            if (!winsys::TryStrToInt64(winsys::Trim(range.substr(0, comma)), lo)) lo = -1;
            if (!winsys::TryStrToInt64(winsys::Trim(range.substr(comma + 1)), hi)) hi = -1;
        }
        auto con = globalvars::GetDKDJConnection();
        svcbase::TOwnedTransaction tx(con.get(), "TJMXXManager.SaveJMRecords");
        // The request names no income item, so the detail table cannot be derived and both are
        // cleared. They share one transaction, and a failure at the second table returns before
        // Commit.
        for (const char* table : {"KJSDSJMSXB", "TSHYJMSXB"}) {
            auto cmd = con->NewCommand();
            if (!cmd->ExecSQL(std::string("DELETE FROM ") + table + " WHERE KJYWRID=? AND SDYF=? AND SJLY BETWEEN ? AND ?",
                              {int64_t{CurrentAgent()}, month, lo, hi})) {
                svcbase::LogMessage("[TJMXXManager.SaveJMRecords]", cmd->GetLastError());
                error_->SetError(svc::err::kMessage, "删除减免事项数据失败。");
                return -1;
            }
        }
        tx.Commit();
        // Reported only after the commit, for both tables and for the month deleted, which can
        // differ from the current filing month.
        ReportChange("KJSDSJMSXB", month);
        ReportChange("TSHYJMSXB", month);
        return 0;
    } catch (const std::exception& e) {
        return Fail("SaveJMRecords", e);
    }
}

int TJMXXManager::SaveSSXD(svc::ISSXDItem* item) {
    if (!item) return -1;
    svcbase::MethodTrace trace("TJMXXManager.SaveSSXD");
    try {
        // Decides between UPDATE and INSERT, so it has to look for the row by the same key as the
        // statements below.
        bool exists = DoCheckSSXDItemExist(item);
        // The five key values and the six data values are kept apart because the two statements
        // need them in opposite order.
        dormath::Params key = {int64_t{item->GetKJYWRID()}, JmxxNsrid(item->GetNsrItem().get()), item->GetSDYF(),
                               item->GetSDXM(), item->GetFGZXJID()};
        dormath::Params vals = {item->GetXDNR(), item->GetSSXDMCJTK(), item->GetSSXDDM(), item->GetSSXDTK(),
                                item->GetSSXDJMSXDM(), item->GetSSXDJMXZDM()};
        auto cmd = globalvars::GetDKDJConnection()->NewCommand();
        bool ok;
        if (exists) {
            // UPDATE names the data columns first and the key in WHERE, so the bound order is six
            // values, then five.
            vals.insert(vals.end(), key.begin(), key.end());
            ok = cmd->ExecSQL("UPDATE SSXDSXB SET XDNRDM=?, SSXDMCJTK=?, SSXDDM=?, SSXDTK=?, SSXDJMSXDM=?, "
                              "SSXDJMXZDM=? WHERE KJYWRID=? AND NSRID=? AND SDYF=? AND SDXM=? AND FGZXJID=?",
                              vals);
        } else {
            // INSERT lists the key columns first, so here the five key values lead and the six
            // data values follow.
            key.insert(key.end(), vals.begin(), vals.end());
            ok = cmd->ExecSQL("INSERT INTO SSXDSXB (KJYWRID, NSRID, SDYF, SDXM, FGZXJID, XDNRDM, SSXDMCJTK, SSXDDM, "
                              "SSXDTK, SSXDJMSXDM, SSXDJMXZDM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              key);
        }
        if (!ok) {
            svcbase::LogMessage("[TJMXXManager.SaveSSXD]", cmd->GetLastError());
            error_->SetError(svc::err::kMessage, "保存税收协定事项失败。");
            return -1;
        }
        ReportChange("SSXDSXB", item->GetSDYF());
        return 0;
    } catch (const std::exception& e) {
        return Fail("SaveSSXD", e);
    }
}

// Returns one text line per distinct combination of the three codes among the month's treaty
// items, with the number and the amount that SumJMSE gives for it.
int TJMXXManager::SSXDHJ(const std::string& sdyf, svc::Ref<svc::IStringList>& lines, const std::string& bblb) {
    svcbase::MethodTrace trace("TJMXXManager.SSXDHJ");
    try {
        if (!lines) lines = svcbase::GetListService()->NewStringList();
        lines->Clear();
        svc::Ref<svc::ISSXDItems> items;
        if (LoadAllSSXD(sdyf, items, bblb, nullptr) != 0) return -1;
        for (const auto& line : DoGetSSXDCodeList(items.get(), {"XDNR", "GJ", "SSXDMCJTK"})) {
            // Each entry holds the codes joined by '|', in the order of the names requested above.
            // The resize makes f[0] to f[2] exist even if the split yields fewer parts; a missing
            // one becomes empty text.
            auto f = winsys::Split(line, '|', true);
            f.resize(3);
            // Declared inside the loop so that each combination starts again from zero.
            int n = 0;
            winsys::Currency s;
            items->SumJMSE(f[0], f[1], f[2], n, s);
            // For the entry "A|B|C" with a count of 2 and a sum of 300 the line is
            // "XDNRDM=A;XDGJDM=B;SSXDMCJTK=C;JMRS=2;JMSEHJ=300.00;".
            lines->Add("XDNRDM=" + f[0] + ";XDGJDM=" + f[1] + ";SSXDMCJTK=" + f[2] + ";JMRS=" + std::to_string(n) +
                       ";JMSEHJ=" + s.ToString(2) + ";");
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("SSXDHJ", e);
    }
}

// Works like SSXDHJ but groups by the content code and the four clause fields, so the same items
// can split into other groups.
int TJMXXManager::SSXDHJ_SJ(const std::string& sdyf, svc::Ref<svc::IStringList>& lines, const std::string& bblb) {
    svcbase::MethodTrace trace("TJMXXManager.SSXDHJ_SJ");
    try {
        if (!lines) lines = svcbase::GetListService()->NewStringList();
        lines->Clear();
        svc::Ref<svc::ISSXDItems> items;
        if (LoadAllSSXD(sdyf, items, bblb, nullptr) != 0) return -1;
        for (const auto& line :
             DoGetSSXDCodeList(items.get(), {"XDNR", "SSXDDM", "SSXDTK", "SSXDJMSXDM", "SSXDJMXZDM"})) {
            auto f = winsys::Split(line, '|', true);
            // Five names are requested, so five parts must exist; their order has to match the
            // arguments of SumJMSEByClause.
            f.resize(5);
            int n = 0;
            winsys::Currency s;
            items->SumJMSEByClause(f[0], f[1], f[2], f[3], f[4], n, s);
            lines->Add("XDNRDM=" + f[0] + ";SSXDDM=" + f[1] + ";SSXDTK=" + f[2] + ";SSXDJMSXDM=" + f[3] +
                       ";SSXDJMXZDM=" + f[4] + ";JMRS=" + std::to_string(n) + ";JMSEHJ=" + s.ToString(2) + ";");
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("SSXDHJ_SJ", e);
    }
}

// Checks the configured quota for one record and returns 0 both when it is kept and when the check
// does not apply. On -1 the error object holds the text, which DoVerifyJMRecords collects.
int TJMXXManager::Verify(svc::IJMRecord* record) {
    svcbase::MethodTrace trace("TJMXXManager.Verify");
    try {
        auto cfg = globalvars::GetSysConfig();
        if (!record || !cfg || !cfg->GetNeedSetJMSE()) return 0;
        auto nsr = record->GetNsrItem();
        // This income item is exempt from the check. The query below leaves it out too, so its
        // stored details do not use up the quota of other rows.
        if (!nsr || record->GetSDXM() == JmxxCode("0109")) return 0;
        std::string area;
        if (auto pm = globalvars::GetPlatformManager()) area = pm->GetRegionCode();
        // Skips the check for region codes that start with "33" but not "3302", in months before
        // 201801. "330100" in "201712" is skipped, while "330200" in "201712" and "330100" in
        // "201801" are checked. Months compare correctly as text because they are year and month
        // in fixed width.
        if (area.rfind("3302", 0) != 0 && area.rfind("33", 0) == 0 && record->GetSDYF() < "201801") return 0;
        std::string dm = cfg->GetCJLSGLJMSXDM(), xz = cfg->GetCJLSGLJMXZDM();
        winsys::Currency total;
        // Tells "no matching detail" from "matching details that add up to 0"; only the first ends
        // the check early.
        bool any = false;
        auto details = record->GetJMSXItems();
        for (int i = 0; i < details->Count(); ++i) {
            auto d = details->GetItem(i);
            // A detail counts only if both its item and its nature match the configured pair.
            if (winsys::SameText(d->GetJMSX(), dm) && winsys::SameText(d->GetJMXZ(), xz)) {
                total += d->GetJMSE();
                any = true;
            }
        }
        if (!any) return 0;
        winsys::Currency quota = cfg->GetCJLSGLJMSE();
        if (record->GetSDXM() == JmxxCode("0106")) {
            // For this income item the limit is twelve monthly quotas and only the record's own
            // details count. A monthly quota of 500 gives 6000: a total of 6000 passes, 6000.01 is
            // refused.
            winsys::Currency year = quota.Mul(12);
            if (total > year) {
                error_->SetError(svc::err::kMessage,
                                 svcbase::Format("【姓名:%s】的[残疾、孤老、烈属减征个人所得税]减免事项汇总减免税额超过年定额[%s]元",
                                                 nsr->GetXM(), year.ToString(2)));
                return -1;
            }
            return 0;
        }
        // The stored details of the taxpayer's other income rows of the month;
        // this row's own stored details are replaced by the record's.
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        // The OR pair means "not this very income row": for row 15 of "0101", a stored row 16 of
        // "0101" is added, as is row 15 of another item, but not row 15 of "0101" itself.
        if (!q->OpenSQL("SELECT sum(JMSE) FROM KJSDSJMSXB WHERE KJYWRID=? AND NSRID=? AND SDYF=? AND JMSXDM=? AND "
                        "JMXZDM=? AND (SDXM <> ? OR FGZXJID <> ?) AND SDXM <> ?",
                        {int64_t{record->GetKJYWRID()}, nsr->GetNSRID(), record->GetSDYF(), dm, xz, record->GetSDXM(),
                         record->GetFGZXJID(), JmxxCode("0109")})) {
            svcbase::LogMessage("[TJMXXManager.Verify]", q->GetLastError());
            error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
            return -1;
        }
        // SUM over no rows still returns one row holding NULL, so the stored sum stays 0 in that
        // case.
        winsys::Currency sum;
        if (!q->Eof())
            if (auto v = q->GetFields()->GetField(0); v && !v->IsNull()) sum = v->AsCurrency();
        // With a quota of 500, stored 300 plus 200 in the record passes, and 300 plus 250 is
        // refused.
        if (sum + total > quota) {
            error_->SetError(svc::err::kMessage,
                             svcbase::Format("【姓名:%s】的[残疾、孤老、烈属减征个人所得税]减免事项汇总减免税额超过每月定额[%s]元",
                                             nsr->GetXM(), quota.ToString(2)));
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("Verify", e);
    }
}

// Drops the result code: the caller judges the outcome by the records left in the list and by msg.
void TJMXXManager::VerifyJMRecords(svc::Ref<svc::IJMRecords>& records, std::string& msg) {
    DoVerifyJMRecords(records, msg);
}

// Runs in two passes. The first groups the records by income row and picks out those whose amount
// disagrees; the second merges each group into its first record and checks the quota on it.
// Rejected records leave the list and their reasons go to msg, yet the result is still 0.
int TJMXXManager::DoVerifyJMRecords(svc::Ref<svc::IJMRecords>& records, std::string& msg) {
    svcbase::MethodTrace trace("TJMXXManager.DoVerifyJMRecords");
    msg.clear();
    try {
        if (!records || records->Count() == 0) {
            msg = "没有记录!";
            return -1;
        }
        std::vector<std::string> lines;
        // Groups by income row, in list order: position and record.
        std::vector<std::string> order;
        std::map<std::string, std::vector<std::pair<int, svc::Ref<svc::IJMRecord>>>> groups;
        // Removal waits until the end, so that the indexes of this loop and the positions named in
        // the messages stay valid.
        std::vector<svc::IJMRecord*> failed;
        for (int i = 0; i < records->Count(); ++i) {
            auto r = records->GetItem(i);
            std::string key = JmxxRecordKey(r.get());
            auto& g = groups[key];
            // The map sorts by key, so the order of first appearance is kept here. The first
            // record of a key has nothing to disagree with and joins its group, so a key is noted
            // once.
            if (g.empty()) order.push_back(key);
            bool agrees = true;
            // Compares with each accepted member of the group. With amounts 100, 100 and 80, the
            // third record yields two message lines but is rejected once, and the first two stay.
            for (auto& [pos, member] : g)
                if (member->GetJMSE() != r->GetJMSE()) {
                    lines.push_back(svcbase::Format("第%d条减免税额[%s]和第%s条减免税额[%s]汇总额不相等", i,
                                                    r->GetJMSE().ToString(2), std::to_string(pos),
                                                    member->GetJMSE().ToString(2)));
                    agrees = false;
                }
            // A record that disagrees with its income row's others is taken
            // out itself; one that agrees is merged into the first.
            if (agrees)
                g.emplace_back(i, r);
            else
                failed.push_back(r.get());
        }
        std::vector<svc::Ref<svc::IJMRecord>> keep;   // holds the failed records alive until removed
        for (auto* f : failed) keep.emplace_back(f);
        for (const auto& key : order) {
            auto& g = groups[key];
            if (g.empty()) continue;
            auto first = g.front().second;
            auto details = first->GetJMSXItems();
            for (size_t k = 1; k < g.size(); ++k) {
                auto more = g[k].second->GetJMSXItems();
                // Two records of one income row with one detail each leave the first with two
                // details, which are then stored by one delete and two inserts.
                for (int j = 0; j < more->Count(); ++j) details->Add(more->GetItem(j).get());
                // Merged records leave the list so their details are saved once.
                keep.push_back(g[k].second);
                JmxxRemoveExact(records.get(), g[k].second.get());
            }
            // Runs after the merge so that the quota is measured against the details of the whole
            // income row.
            if (Verify(first.get()) != 0) {
                lines.push_back(error_->GetErrorMsg());
                // The text has moved to lines; clearing keeps it from being taken for an error of
                // a later step.
                error_->Clear();
                failed.push_back(first.get());
                keep.push_back(first);
            }
        }
        for (auto* f : failed) JmxxRemoveExact(records.get(), f);
        for (size_t k = 0; k < lines.size(); ++k) msg += (k ? "\r\n" : "") + lines[k];
        return 0;
    } catch (const std::exception& e) {
        return Fail("DoVerifyJMRecords", e);
    }
}

// Fills the list from the temporary table for the current agent and filing month, discarding what
// the list held before.
int TJMXXManager::DOGetJMSXLSBItems(svc::Ref<svc::IJMSXItems>& items, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TJMXXManager.DOGetJMSXLSBItems");
    try {
        if (!items) items = NewJMSXItems();
        items->Clear();
        std::string month = globalvars::GetSBInfo()->GetSDYF();
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        // The row id as last sort key gives rows of the same item and taxpayer a fixed order.
        if (!q->OpenSQL("SELECT * FROM JMSXLSB A WHERE A.KJYWRID=? AND A.SDYF=? ORDER BY A.SDXM, A.NSRID, A.rowid",
                        {int64_t{CurrentAgent()}, month})) {
            error_->SetError(svc::err::kMessage, "获取减免事项临时表数据失败，请重试！");
            return -1;
        }
        svc::Ref<svc::IProgressView> holder;
        svc::IProgressView* pv = JmxxHostProgress(progress, holder);
        pv->Show("正在加载减免事项数据。", q->RecordCount(), "进度");
        pv->SetPosition(0);
        auto nsrm = nsraccess::TaxNsrManager();
        for (; !q->Eof(); q->Next()) {
            pv->SetPosition(pv->GetPosition() + 1);
            auto f = q->GetFields();
            svc::Ref<svc::INsrItem> nsr;
            if (nsrm) nsrm->GetNsrItemByNsrid(JmxxText(f.get(), "NSRID"), nsr);
            // An item needs its taxpayer object, so a row whose taxpayer is not found is left out,
            // as is each row when there is no taxpayer manager. The list can be shorter than the
            // record count shown.
            if (!nsr) continue;
            svc::Ref<TJMSXItem> item(new TJMSXItem());
            item->SetNsrItem(nsr.get());
            item->KJYWRID = static_cast<int>(f->FieldByName("KJYWRID")->AsInteger());
            item->SDYF = JmxxText(f.get(), "SDYF");
            item->SDXM = JmxxText(f.get(), "SDXM");
            // The imported amount goes to the reported amount, and the WYID column supplies the
            // row id.
            item->ReportJMSE = JmxxMoney(f.get(), "JMSE");
            item->FGZXJID = JmxxText(f.get(), "WYID");
            items->Add(item.get());
        }
        pv->Close();
        return 0;
    } catch (const std::exception& e) {
        return Fail("DOGetJMSXLSBItems", e);
    }
}

// Derives the table from the income item and counts a detail of any amount, zero included.
bool TJMXXManager::CheckJMXXExist(const std::string& sdxm) {
    if (sdxm.empty()) return false;
    return JmxxDetailsExist(sdxm, DetailTableOf(sdxm), false);
}

// Looks in the table the caller names and, unlike the overload above, accepts only details with an
// amount above 0.
bool TJMXXManager::CheckJMXXExist(const std::string& sdxm, const std::string& tableName) {
    return JmxxDetailsExist(sdxm, tableName, true);
}

// False means either that no row was found or that the query failed; only a failure leaves a text
// in the error object.
bool TJMXXManager::JmxxDetailsExist(const std::string& sdxm, const std::string& tableName, bool positiveOnly) {
    if (sdxm.empty() || tableName.empty()) return false;
    // The table name is one of ours, never the caller's text.
    const char* table = winsys::SameText(tableName, "KJSDSJMSXB")  ? "KJSDSJMSXB"
                        : winsys::SameText(tableName, "TSHYJMSXB") ? "TSHYJMSXB"
                                                                   : nullptr;
    if (!table) return false;
    try {
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        // One row is enough for the answer, hence the constant column and LIMIT 1.
        if (!q->OpenSQL(std::string("SELECT 1 FROM ") + table + " WHERE KJYWRID=? AND SDYF=? AND SDXM=?" +
                            (positiveOnly ? " AND JMSE > 0" : "") + " LIMIT 1",
                        {int64_t{CurrentAgent()}, globalvars::GetSBInfo()->GetSDYF(), sdxm})) {
            // The asked-for table has its own, shorter failure text.
            const char* why = positiveOnly ? "查询失败。" : "查询减免事项表失败。";
            svcbase::LogMessage(std::string("[TJMXXManager.CheckJMXXExist]") + why, q->GetLastError());
            error_->SetError(svc::err::kMessage, why);
            return false;
        }
        return !q->Eof();
    } catch (const std::exception& e) {
        Fail("CheckJMXXExist", e);
        return false;
    }
}

}  // namespace tallyforge
