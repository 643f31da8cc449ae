// The automatic deduction: taxpayer ids filled from the company's own
// taxpayers, the policies reloaded after that fill, the checks against the
// income rows read once, then the income rows and the schedule records
// written together or not at all.
#include "subapp/services/tallyforge/insplat_deduct.h"

#include <cstdio>

#include "contracts/services/error_info.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/tax_query_condition.h"
#include "contracts/services/tax_service.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/temp_file_guard.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/insplat_platform.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge::insplat {

namespace {

using winsys::Currency;

// Builds "yyyy-MM-dd" for the first or last day of a month: "202402" with last set gives
// 2024-02-29, as 2024 divides by 4 and not by 100. A text shorter than four characters makes
// substr throw, which ImportToDKDJ catches.
std::string DeductMonthDay(const std::string& sdyf, bool last) {
    int y = std::atoi(sdyf.substr(0, 4).c_str()), m = std::atoi(sdyf.substr(4, 2).c_str());
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Day 1 serves the first day and also stays when the month is outside 1 to 12, which keeps the
    // table index in range.
    int d = 1;
    if (last && m >= 1 && m <= 12)
        d = days[m - 1] + ((m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) ? 1 : 0);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

// Empty or unreadable money text counts as zero, so an income row without an amount can still be
// added to.
Currency DeductMoneyOf(const std::string& text) {
    auto c = Currency::Parse(text);
    return c ? *c : Currency();
}

// On failure sql holds the statement that failed and why its reason.
int DeductWriteSchedule(dormath::IDBCommand* cmd, int agent, const std::string& month, const std::string& bblb,
                        const ZbxPolicy& p, std::string& sql, std::string& why) {
    auto q = tim::Connection()->NewQuery();
    // These five columns identify one schedule record. The count decides between insert and
    // update, so repeating a deduction for the same policy and month replaces its record instead
    // of adding a second.
    sql = "SELECT COUNT(*) AS N FROM SYJKBXMXB WHERE KJYWRID=? AND NSRID=? AND SDYF=? AND BBLB=? AND SYSBM=?";
    if (!q->OpenSQL(sql, {int64_t(agent), p.NSRID, month, bblb, p.SYSBM})) {
        why = q->GetLastError();
        return -1;
    }
    const bool exists = !q->Eof() && q->GetFields()->FindField("N")->AsInteger() > 0;
    // The order must match both column lists below: the 14 values serve the INSERT and the SET
    // part of the UPDATE alike. Money is written with two decimals.
    dormath::Params values{int64_t(agent), p.SYSBM, month, p.NSRID, DeductMonthDay(month, false),
                           DeductMonthDay(month, true), bblb, std::string(), p.NDBF.ToString(2), p.YDBF.ToString(2),
                           p.BQKCJE.ToString(2), p.BDSXRQ, int64_t(0), p.LSID};
    if (!exists) {
        sql = "INSERT INTO SYJKBXMXB(KJYWRID, SYSBM, SDYF, NSRID, QSRQ, ZZRQ, BBLB, BZ, NDBF, YDBF, BQKCJE, BDSXRQ, "
              "SJLY, LSID) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    } else {
        // The UPDATE needs the key once more for its WHERE, so five values follow the first 14 and
        // fill its 19 placeholders in order.
        for (auto v : dormath::Params{int64_t(agent), p.NSRID, month, bblb, p.SYSBM}) values.push_back(v);
        sql = "UPDATE SYJKBXMXB SET KJYWRID=?, SYSBM=?, SDYF=?, NSRID=?, QSRQ=?, ZZRQ=?, BBLB=?, BZ=?, NDBF=?, YDBF=?, "
              "BQKCJE=?, BDSXRQ=?, SJLY=?, LSID=? WHERE KJYWRID=? AND NSRID=? AND SDYF=? AND BBLB=? AND SYSBM=?";
    }
    if (cmd->ExecSQL(sql, values)) return 0;
    why = cmd->GetLastError();
    return -1;
}

}  // namespace

// Works in two stages: first the save as a whole, then the result tag of each row. The caller must
// run it inside its transaction and return without committing on -1.
int SaveDeductedIncomeRows(svc::ITaxItemManager* manager, svc::ITaxItems* save, const std::string& sdxmName,
                           std::string& message, int* code) {
    // With no changed rows the manager is not called and the loop below has nothing to check, so
    // the result is 0.
    if (save->GetCount() > 0 && manager->SaveObjects(save, "SAVETYPE=UPDATE;", nullptr) != 0) {
        auto e = manager->GetLastError();
        InsplatFailCode(code, e ? e->GetErrorCode() : svc::err::kMessage);
        message = e ? e->GetErrorMsg() : std::string("保存所得数据失败。");
        return -1;
    }
    for (int i = 0; i < save->GetCount(); ++i) {
        auto r = save->GetTaxItem(i);
        // Only "1" counts as saved; a missing or different tag fails the whole deduction, and the
        // message names the first such row.
        if (r->GetTagParam(svc::kTaxTagSaveResult) == "1") continue;
        svcbase::DropReportFile(manager->GetLastError().get());
        message = "更新纳税人[" + r->GetXM() + "]的[" + sdxmName + "]明细数据出错，请检查！";
        return -1;
    }
    return 0;
}

int LoadMonthIncomeRows(const std::string& sdxm, const std::string& month, svc::Ref<svc::ITaxItemManager>& manager,
                        svc::Ref<svc::ITaxItems>& rows, std::string& message, int* code) {
    manager = {};
    // The manager's item list is compared as one whole text, so a manager whose list holds further
    // items does not match. The first match wins.
    for (const auto& m : svcbase::GetTaxItemManagers())
        if (m && m->GetSDXMList() == sdxm) {
            manager = m;
            break;
        }
    rows = {};
    // No manager is not an error at this point: the result is 0 with both references null, and the
    // caller has to test for that before using either.
    if (!manager) return 0;
    rows = manager->CreateTaxItems();
    auto cond = manager->CreateQueryCondition();
    // The same month at both ends limits the query to that single month.
    cond->SetSDYF_Q(month);
    cond->SetSDYF_Z(month);
    if (manager->LoadObjects(rows.get(), true, cond.get(), nullptr) != 0) {
        auto e = manager->GetLastError();
        InsplatFailCode(code, e ? e->GetErrorCode() : svc::err::kMessage);
        message = e ? e->GetErrorMsg() : std::string("读取所得数据失败。");
        return -1;
    }
    return 0;
}

// Runs in fixed order: fill ids, reload policies, read income rows, check every policy, then
// write. Nothing of the deduction is written until all checks are done. result.report is ready
// before the writing starts, so it does not tell whether the writing succeeded; only the return
// value does.
int ImportToDKDJ(const std::vector<ZbxPolicy>& chosen, const std::string& sdxm, DeductResult& result,
                 std::string& message, int* code) {
    svcbase::MethodTrace trace("TZBXSYJKBXManager.ImportToDKDJ");
    result = {};
    // The default number for the failures below that set none of their own. It also stays after a
    // success, so code means something only together with -1.
    InsplatFailCode(code, svc::err::kMessage);
    try {
        auto k = globalvars::GetKjywrInfo();
        if (!k) {
            InsplatFailCode(code, svc::err::kPrecondition);
            message = "未提供扣缴义务人信息。";
            return -1;
        }
        const int agent = k->GetKJYWRID();
        const std::string month = globalvars::GetSBInfo()->GetSDYF();
        // A failed fill is an ordinary message (code 1).
        if (FillZbxNsrIds(agent, message) != 0) return -1;
        // The chosen policies as stored after the fill.
        std::vector<ZbxPolicy> stored, policies;
        if (LoadZbxPolicies(agent, month, stored, message) != 0) {
            InsplatFailCode(code, svc::err::kDatabase);
            return -1;
        }
        // Only NSRID comes from the stored row; amounts and all other fields stay as the caller
        // passed them. A policy without a stored match keeps the id it came with.
        for (const auto& c : chosen) {
            ZbxPolicy p = c;
            for (const auto& s : stored)
                if (s.LSID == c.LSID && s.SYSBM == c.SYSBM) {
                    p.NSRID = s.NSRID;
                    break;
                }
            policies.push_back(std::move(p));
        }

        svc::Ref<svc::ITaxItemManager> manager;
        svc::Ref<svc::ITaxItems> rows;
        if (LoadMonthIncomeRows(sdxm, month, manager, rows, message, code) != 0) return -1;
        std::vector<DeductIncomeRow> incomeRows;
        // rows is null when no manager serves the item, in which case the list stays empty and
        // each policy fails its check as having no income.
        for (int i = 0; rows && i < rows->GetCount(); ++i) {
            auto r = rows->GetTaxItem(i);
            // A row without the property, or with an empty one, counts as belonging to the item;
            // only a row that names another item is skipped.
            if (r->HasProp("SDXM") && !r->GetPropTextByName("SDXM").empty() && r->GetPropTextByName("SDXM") != sdxm)
                continue;
            // A snapshot taken before any change, so all policies are checked against the amounts
            // as read. Two policies of one person can therefore both pass when the row started at
            // zero.
            incomeRows.push_back({r->GetNSRID(), r->GetZZLX(), r->GetZZHM(), DeductMoneyOf(r->GetPropTextByName("QTSYJKBX"))});
        }

        auto sdxmDict = svcbase::GetSDXMCodeDict();
        auto zzlxDict = svcbase::GetZZLXCodeDict();
        const std::string sdxmName = sdxmDict ? sdxmDict->CodeToName(sdxm) : sdxm;
        std::string lines;
        std::vector<ZbxPolicy> passed;
        // A failed policy adds its block to the report and does not stop the others; text holds
        // the first reason found for it.
        for (const auto& p : policies) {
            std::string field, text;
            if (VerifyZbxPolicy(p, incomeRows, sdxmName, field, text)) {
                passed.push_back(p);
                continue;
            }
            lines += "姓名[" + p.XM + "] 证照类型[" + (zzlxDict ? zzlxDict->CodeToName(p.ZZLX) : p.ZZLX) +
                     "] 证照号码[" + p.ZZHM + "] " + text + "\r\n\r\n";
        }
        result.passed = static_cast<int>(passed.size());
        result.failed = static_cast<int>(policies.size()) - result.passed;
        char summary[256];
        std::snprintf(summary, sizeof summary, "本次需自动扣除%d人，其中成功%d人，失败%d人。",
                      static_cast<int>(policies.size()), result.passed, result.failed);
        result.report = "自动扣除结果信息\r\n" + std::string(51, '=') + "\r\n\r\n" + lines + summary;
        // Tested after the report is built, so the message can show the result for each policy.
        if (!manager) {
            svcbase::LogMessage("所得项目[" + sdxm + "]不存在");
            message = result.report;
            return -1;
        }
        // Nothing to write is a success; no transaction is opened.
        if (passed.empty()) return 0;

        auto conn = tim::Connection();
        // Covers both the income rows and the schedule records. Each return from here to Commit
        // leaves it uncommitted.
        svcbase::TOwnedTransaction tx(conn.get(), "TZBXSYJKBXManager.ImportToDKDJ");
        auto save = manager->CreateTaxItems();
        for (const auto& p : passed) {
            for (int i = 0; i < rows->GetCount(); ++i) {
                auto r = rows->GetTaxItem(i);
                if (r->GetZZLX() != p.ZZLX || r->GetZZHM() != p.ZZHM) continue;
                // The same filter as for the snapshot. The two must stay alike, or a row that was
                // never checked would be changed.
                if (r->HasProp("SDXM") && !r->GetPropTextByName("SDXM").empty() && r->GetPropTextByName("SDXM") != sdxm)
                    continue;
                // Reads the row's current amount, not the snapshot, so several policies of one
                // person add up: 0 + 200 gives 200, then + 100 gives 300.
                Currency sum = DeductMoneyOf(r->GetPropTextByName("QTSYJKBX")) + p.BQKCJE;
                r->SetPropTextByName("QTSYJKBX", sum.ToPlainString());
                // Has to follow the new amount, or the row would be saved with tax computed from
                // the old one.
                r->CalcTax("");
                // A row hit by a second policy is already in the list; it is the same object, so
                // adding it once saves the final sum.
                if (save->IndexOfItem(r.get()) < 0) save->Add(r.get());
            }
        }
        if (SaveDeductedIncomeRows(manager.get(), save.get(), sdxmName, message, code) != 0) return -1;
        // The report code decides who reads the record later: LoadJ025Rows picks up SB0603 only,
        // so records of item 0106 do not enter that upload.
        const std::string bblb = sdxm == "0106" ? "SB0611" : "SB0603";
        auto cmd = conn->NewCommand();
        // One record per policy, not per person, because the schedule is keyed by SYSBM as well.
        for (const auto& p : passed) {
            std::string sql, why;
            if (DeductWriteSchedule(cmd.get(), agent, month, bblb, p, sql, why) != 0) {
                // The statement with its placeholders: no person's values.
                svcbase::LogMessage("[TZBXSYJKBXManager.ImportToSYJKMXB] SQL ERROR:" + sql +
                                    (why.empty() ? std::string() : ", Reason:" + why));
                InsplatFailCode(code, svc::err::kDatabase);
                message = "执行数据库操作失败，请联系服务商。";
                return -1;
            }
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        // An exception leaves the block before Commit, so an open transaction ends uncommitted.
        InsplatFailCode(code, svc::err::kUnexpected);
        message = std::string("[TZBXSYJKBXManager.ImportToDKDJ]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

}  // namespace tallyforge::insplat
