// TJMXXManager: the completeness check, the removal of details whose income
// row has gone, the totals per reduction item, the code lists, the months
// with reduction information and the display name of an income item.
#include <exception>
#include <optional>
#include <set>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/jmxx_items.h"
#include "subapp/services/tallyforge/jmxx_manager.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/jmxx_sql.h"

namespace tallyforge {

namespace {

// Throws when no list service is available, so it never hands back a null list from that path.
// Callers run it inside their own try block, where the exception ends up in Fail.
svc::Ref<svc::IStringList> JmxxNewStringList() {
    auto ls = svcbase::GetListService();
    if (!ls) throw std::runtime_error("未取得列表服务。");
    return ls->NewStringList();
}

// The value of a property of the item, else of its taxpayer; nullopt when
// neither publishes it.
template <class I>
std::optional<std::string> JmxxCodeValue(I* item, const std::string& name) {
    // The item's own property wins. The taxpayer is asked just when the item does not publish the
    // name, so an empty value on the item is returned as empty and is not replaced by the
    // taxpayer's.
    if (item->HasProp(name)) return item->GetPropTextByName(name);
    auto nsr = item->GetNsrItem();
    if (nsr && nsr->HasProp(name)) return nsr->GetPropTextByName(name);
    return std::nullopt;
}

// Shared by both code lists. With names {JMSX, JMXZ} and values A and B the line grows to "A|B|"
// and loses its last bar, giving "A|B". A null list gives an empty result, and null entries are
// skipped.
template <class L>
std::vector<std::string> JmxxCodeLines(L* items, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    if (!items) return out;
    for (int i = 0; i < items->Count(); ++i) {
        auto it = items->GetItem(i);
        if (!it) continue;
        std::string line;
        bool complete = true;
        for (const auto& n : names) {
            auto v = JmxxCodeValue(it.get(), n);
            // A name that neither the item nor its taxpayer publishes adds no column, so the line
            // gets shorter and later values move left. An empty value is different: it drops the
            // whole item.
            if (!v) continue;
            if (v->empty()) {
                complete = false;
                break;
            }
            line += *v + "|";
        }
        if (!complete || line.empty()) continue;
        line.pop_back();
        // Duplicates are recognised by the JmxxUpper form, but the line is returned in the
        // spelling of its first appearance.
        if (seen.insert(JmxxUpper(line)).second) out.push_back(line);
    }
    return out;
}

// Steps a yyyymm month back by one: "202403" becomes "202402" by plain subtraction, while "202401"
// needs the year branch and becomes "202312". The text must hold six digits, since substr and stoi
// throw on text that is too short or not numeric.
std::string JmxxPrevMonth(const std::string& m) {
    if (m.substr(4, 2) == "01") return std::to_string(std::stoi(m.substr(0, 4)) - 1) + "12";
    return std::to_string(std::stoi(m) - 1);
}

}  // namespace

std::vector<std::string> TJMXXManager::DoGetJMSXCodeList(svc::IJMSXItems* items,
                                                         const std::vector<std::string>& names) {
    return JmxxCodeLines(items, names);
}

std::vector<std::string> TJMXXManager::DoGetSSXDCodeList(svc::ISSXDItems* items,
                                                         const std::vector<std::string>& names) {
    return JmxxCodeLines(items, names);
}

// Passes when every reduction and treaty row is filled in and each record's reduction equals the
// sum of its details. False covers an incomplete month as well as a failed load, deletion or
// exception, so callers need GetLastError to tell them apart.
bool TJMXXManager::CheckFilled(const std::string& sdyf, const std::string& bblb) {
    svcbase::MethodTrace trace("TJMXXManager.CheckFilled");
    try {
        svc::Ref<svc::IJMSXItems> all, filled;
        svc::Ref<svc::ISSXDItems> allTreaty, filledTreaty;
        if (LoadAllJMSXBySDYF(sdyf, all, bblb, nullptr) != 0 || LoadFilledJMSX(sdyf, filled, bblb, nullptr) != 0 ||
            LoadAllSSXD(sdyf, allTreaty, bblb, nullptr) != 0 || LoadFilledSSXD(sdyf, filledTreaty, bblb, nullptr) != 0)
            return false;
        // Details of income rows that have gone are removed before the count
        // (only for the prepared month: for any other the loaders find none).
        if (DeleteUseLessData(sdyf) != 0) return false;
        // Just the sizes are compared: with 5 rows in all and 4 filled, the check stops here with
        // a general message and the amounts are not looked at.
        if (filled->Count() != all->Count() || filledTreaty->Count() != allTreaty->Count()) {
            error_->SetError(svc::err::kMessage, "减免事项附表未填写完整，请完成后再进行申报。");
            return false;
        }
        svc::Ref<svc::IJMRecords> records;
        if (LoadAllRecord(sdyf, records, bblb, nullptr) != 0) return false;
        std::string msg;
        auto zzlx = svcbase::GetZZLXCodeDict();
        for (int i = 0; i < records->Count(); ++i) {
            auto r = records->GetItem(i);
            // Mismatches are collected rather than ending the loop, so one report names every
            // taxpayer to correct.
            if (r->GetJMSE() == r->JMSEHJ()) continue;
            auto nsr = r->GetNsrItem();
            if (!msg.empty()) msg += "\r\n";
            msg += svcbase::Format("证照类型[%s] 证照号码[%s] 姓名[%s] 原因：[%s]所得项目的减免税额和减免附表中的减免税额不一致。",
                                   zzlx ? zzlx->CodeToName(nsr->GetZZLX()) : nsr->GetZZLX(), nsr->GetZZHM(),
                                   nsr->GetXM(), JmxxSdxmName(r->GetSDXM()));
        }
        if (msg.empty()) return true;
        // The list can be long, so the error has the report-file kind and carries what
        // WriteReportText returns, not the message text itself.
        error_->SetError(svc::err::kReportFile, tim::WriteReportText("减免信息校验错误，原因如下：\r\n" + msg));
        return false;
    } catch (const std::exception& e) {
        Fail("CheckFilled", e);
        return false;
    }
}

// Collects both lists before opening the transaction, so a failed load returns -1 with nothing
// deleted.
int TJMXXManager::DeleteUseLessData(const std::string& sdyf) {
    svcbase::MethodTrace trace("TJMXXManager.DeleteUseLessData");
    try {
        svc::Ref<svc::IJMSXItems> details;
        svc::Ref<svc::ISSXDItems> treaties;
        if (LoadNeedDelJMSX(sdyf, details, "", nullptr) != 0) return -1;
        if (LoadNeedDelSSXD(sdyf, treaties, "", nullptr) != 0) return -1;
        // All or nothing: a failure leaves every row in place.
        auto con = globalvars::GetDKDJConnection();
        svcbase::TOwnedTransaction tx(con.get(), "TJMXXManager.DeleteUseLessData");
        // The helpers stop at the first failure and do not undo earlier deletes. Returning before
        // Commit is what keeps a half-finished removal from being stored.
        if (DODeleteJMSXItems(details.get()) != 0 || DoDeleteSSXDItems(treaties.get()) != 0) return -1;
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        return Fail("DeleteUseLessData", e);
    }
}

// An empty list succeeds, a null one is an error. Called on its own, outside a transaction, a
// failure midway leaves the earlier items deleted.
int TJMXXManager::DODeleteJMSXItems(svc::IJMSXItems* items) {
    if (!items) return -1;
    for (int i = 0; i < items->Count(); ++i)
        if (DoDeleteJMSXItem(items->GetItem(i).get()) != 0) return -1;
    return 0;
}

int TJMXXManager::DoDeleteJMSXItem(svc::IJMSXItem* item) {
    if (!item) return -1;
    // A table name cannot be a bound parameter, so it is joined into the SQL. It comes from
    // DetailTableOf, not from the item's text; the five key values are bound.
    std::string table = DetailTableOf(item->GetSDXM());
    auto cmd = globalvars::GetDKDJConnection()->NewCommand();
    if (!cmd->ExecSQL("DELETE FROM " + table + " WHERE KJYWRID=? AND NSRID=? AND SDYF=? AND SDXM=? AND FGZXJID=?",
                      {int64_t{item->GetKJYWRID()}, JmxxNsrid(item->GetNsrItem().get()), item->GetSDYF(),
                       item->GetSDXM(), item->GetFGZXJID()})) {
        svcbase::LogMessage("[TJMXXManager.DoDeleteJMSXItem]", cmd->GetLastError());
        error_->SetError(svc::err::kMessage, "删除减免事项冗余数据失败。");
        return -1;
    }
    ReportChange(table, item->GetSDYF());
    return 0;
}

int TJMXXManager::DoDeleteSSXDItems(svc::ISSXDItems* items) {
    if (!items) return -1;
    for (int i = 0; i < items->Count(); ++i)
        if (DoDeleteSSXDItem(items->GetItem(i).get()) != 0) return -1;
    return 0;
}

// Uses the same five-column key as DoCheckSSXDItemExist, so a change to the key has to be made in
// both.
int TJMXXManager::DoDeleteSSXDItem(svc::ISSXDItem* item) {
    if (!item) return -1;
    auto cmd = globalvars::GetDKDJConnection()->NewCommand();
    if (!cmd->ExecSQL("DELETE FROM SSXDSXB WHERE KJYWRID=? AND NSRID=? AND SDYF=? AND SDXM=? AND FGZXJID=?",
                      {int64_t{item->GetKJYWRID()}, JmxxNsrid(item->GetNsrItem().get()), item->GetSDYF(),
                       item->GetSDXM(), item->GetFGZXJID()})) {
        svcbase::LogMessage("[TJMXXManager.DoDeleteSSXDItem]", cmd->GetLastError());
        error_->SetError(svc::err::kMessage, "删除税收协定冗余数据失败。");
        return -1;
    }
    ReportChange("SSXDSXB", item->GetSDYF());
    return 0;
}

// False means no such row, but also a null item or a failed query. A caller about to insert on
// false should look at the error first.
bool TJMXXManager::DoCheckSSXDItemExist(svc::ISSXDItem* item) {
    if (!item) return false;
    try {
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL("SELECT 1 FROM SSXDSXB WHERE KJYWRID=? AND NSRID=? AND SDYF=? AND SDXM=? AND FGZXJID=?",
                        {int64_t{item->GetKJYWRID()}, JmxxNsrid(item->GetNsrItem().get()), item->GetSDYF(),
                         item->GetSDXM(), item->GetFGZXJID()})) {
            error_->SetError(svc::err::kMessage, "查询税收协定事项表失败。");
            return false;
        }
        return !q->Eof();
    } catch (const std::exception& e) {
        Fail("DoCheckSSXDItemExist", e);
        return false;
    }
}

// Reuses the caller's list if there is one and clears it before loading, so a failed load leaves
// no totals from an earlier call.
int TJMXXManager::JMSXHJ(const std::string& sdyf, svc::Ref<svc::IStringList>& lines, const std::string& bblb) {
    svcbase::MethodTrace trace("TJMXXManager.JMSXHJ");
    try {
        if (!lines) lines = JmxxNewStringList();
        lines->Clear();
        svc::Ref<svc::IJMSXItems> items;
        if (LoadAllJMSXBySDYF(sdyf, items, bblb, nullptr) != 0) return -1;
        // Yields each distinct pair once, so each pair is summed once. Items with an empty JMSX or
        // JMXZ give no line of their own.
        for (const auto& line : DoGetJMSXCodeList(items.get(), {"JMSX", "JMXZ"})) {
            auto bar = line.find('|');
            // Without a bar just one of the two names was published; the whole line then becomes x
            // and y stays empty.
            std::string x = line.substr(0, bar), y = bar == std::string::npos ? "" : line.substr(bar + 1);
            int n = 0;
            winsys::Currency s;
            items->SumJMSE(x, y, n, s);
            // For x=A, y=B, 3 persons and 1200.50 the line reads "JMSXDM=A;JMXZDM=B;JMRS=3;JMSEHJ=
            // 1200.50;". Note the blank after "JMSEHJ=", which parsers of the line must accept.
            lines->Add("JMSXDM=" + x + ";JMXZDM=" + y + ";JMRS=" + std::to_string(n) + ";JMSEHJ= " + s.ToString(2) +
                       ";");
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("JMSXHJ", e);
    }
}

// Returns nothing, so failure shows as an empty list together with the error in error_.
void TJMXXManager::JMXXSDYFList(svc::Ref<svc::IStringList>& months) {
    svcbase::MethodTrace trace("TJMXXManager.JMXXSDYFList");
    try {
        months = JmxxNewStringList();
        // Only the current company's declarations count.
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL("SELECT max(SDYF) AS MAXSDYF, min(SDYF) AS MINSDYF FROM SBZB WHERE KJYWRID=?",
                        {int64_t{CurrentAgent()}})) {
            error_->SetError(svc::err::kMessage, "查询代扣代缴申报总表失败。");
            return;
        }
        auto f = q->GetFields();
        // An aggregate query without GROUP BY returns one row even when nothing matches, so the
        // NULL test, not Eof, is what detects an agent without declarations.
        if (q->Eof() || f->GetField(0)->IsNull()) {
            error_->SetError(svc::err::kMessage, "代扣代缴没有明细数据。");
            return;
        }
        std::string mx = f->GetField(0)->AsString(), mn = f->GetField(1)->AsString();
        auto sb = globalvars::GetSBInfo();
        // KJYF takes precedence; SDYF is used when it is empty. The list reaches up to this month
        // even if the latest declaration is older.
        std::string cur = sb->GetKJYF().empty() ? sb->GetSDYF() : sb->GetKJYF();
        if (mx < cur) mx = cur;
        if (auto dict = svcbase::GetJMXXCodeDict()) {
            // Months before the dictionary's start month are cut off by raising the lower end.
            std::string first = dict->GetStartMonth();
            if (!first.empty() && mn < first) mn = first;
        }
        // Text comparison of months matches calendar order just for equal lengths, and
        // JmxxPrevMonth needs six characters, so other lengths leave the list empty.
        if (mx.size() != 6 || mn.size() != 6) return;
        // Newest first, both ends included: 202402 down to 202311 gives 202402, 202401, 202312,
        // 202311. If the lower end lies above the upper one, nothing is added.
        for (std::string m = mx; m >= mn; m = JmxxPrevMonth(m)) months->Add(m);
    } catch (const std::exception& e) {
        Fail("JMXXSDYFList", e);
    }
}

void TJMXXManager::GetSDXMMC(svc::IJMRecord* record, std::string& name) {
    name.clear();
    if (!record) return;
    try {
        std::string sdxm = record->GetSDXM();
        auto cfg = globalvars::GetSysConfig();
        // A missing configuration counts as not connected. Just the unconnected "0106" case goes
        // on to choose a name by taxpayer.
        if ((cfg && cfg->GetConnectedBIMS()) || sdxm != JmxxCode("0106")) {
            name = JmxxSdxmName(sdxm);
            return;
        }
        auto nsr = record->GetNsrItem();
        // SFJWRY selects the name of "0102"; otherwise, and also without a taxpayer, it is that of
        // "0101". The record's own code is left unchanged.
        name = JmxxSdxmName(JmxxCode(nsr && nsr->GetSFJWRY() ? "0102" : "0101"));
    } catch (const std::exception& e) {
        Fail("GetSDXMMC", e);
    }
}

}  // namespace tallyforge
