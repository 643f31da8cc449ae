// Adding an income month with its declaration record.
#include "subapp/views/pierdeck/add_report_month.h"

#include <exception>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/ui_service.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/pierdeck/month_text.h"

namespace pierdeck {
namespace {

// Offers the years and months a user may add, and carries out the adding of the one chosen. Both
// lists start from PrevMonth(kjyf), so they end at the same month. AddReportMonth runs its steps
// in a fixed order: taxpayers, declaration record, system month, commit. A step that fails fills
// reason and leaves done false, and the steps after it are skipped. One shared block at the end
// then reloads the cached state.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::vector<std::string> AddMonthYears(const std::string& kjyf, int yearCount) {
    std::vector<std::string> years;
    const std::string before = PrevMonth(kjyf);
    // A kjyf without a usable previous month gives an empty list here, whereas AddMonthMonths then
    // falls back to all twelve months.
    if (!IsMonthText(before)) return years;
    const int first = std::stoi(before.substr(0, 4));
    // A yearCount of 0 or less still yields one year. With kjyf "202401" and yearCount 3 the start
    // is "202312", giving 2023, 2022, 2021.
    for (int i = 0; i < (yearCount < 1 ? 1 : yearCount); ++i) years.push_back(std::to_string(first - i));
    return years;
}

std::vector<std::string> AddMonthMonths(const std::string& kjyf, const std::string& year) {
    const std::string before = PrevMonth(kjyf);
    int last = 12;
    // With kjyf "202406" the year "2024" stops at "05", while "2023" runs to "12".
    if (IsMonthText(before) && before.substr(0, 4) == year) last = std::stoi(before.substr(4, 2));
    std::vector<std::string> months;
    for (int m = 1; m <= last; ++m) months.push_back(TwoDigits(m));
    return months;
}

bool AddReportMonth(const std::string& month, const std::string& kind, int declarationType,
                    svc::IProgressView* progress, std::string& reason) {
    svcbase::MethodTrace trace("Tfrm_AddWSB.AddReportMonth");
    reason.clear();
    auto gv = globalvars::GetGlobalVars();
    auto sb = gv->GetSBInfo();
    auto con = gv->GetDKDJConnection();
    auto nsr = nsraccess::TaxNsrManager();
    // Checked before the progress view is shown, so this early return has nothing to close.
    if (!con || !nsr) {
        reason = "更新纳税人所得月份失败！";
        return false;
    }
    if (progress) progress->Show("正在新增申报数据，请稍候……", 100, "新增申报数据");
    bool done = false;
    try {
        // The taxpayers' month, the record and the system's month stand or
        // fall together.
        svcbase::TOwnedTransaction tx(con.get(), "Tfrm_AddWSB.AddReportMonth");
        if (progress) progress->SetProgressRange(0, 20);
        // These service calls answer 0 for success.
        if (nsr->ChangeBLSDYF(month) != 0) {
            reason = "更新纳税人所得月份失败！";
        } else {
            if (progress) {
                progress->EndProgressStage();
                progress->SetProgressRange(20, 100);
            }
            bool created = false;
            // declarationType matters only in the connected branch; the local branch builds the
            // record from kind instead. If no record can be made, created stays false and the
            // failure is reported below.
            if (gv->GetSysConfig()->GetConnectedBIMS()) {
                created = sb->CreateBIMSDeclareInfo(month, declarationType) == 0;
            } else if (auto record = sb->NewDeclareInfos()->MakeDeclareInfo(kind, 0, 1, month, "", "")) {
                if (auto agent = gv->GetKjywrInfo()) record->SetKJYWRID(agent->GetKJYWRID());
                created = sb->SaveDeclareInfo(record.get(), false, nullptr) == 0;
            }
            if (!created) {
                reason = "创建申报记录失败！";
            } else {
                // The cached list must hold the new record before SetSDYF moves the system to its
                // month.
                sb->RefreshDeclareInfos();
                if (svcbase::GetDKDJManager()->SetSDYF(month, kind, progress, "") != 0)
                    reason = "修改系统所得月份失败！";
                else
                    done = tx.Commit() || !tx.Owned();
                // Reached with an empty reason when SetSDYF succeeded but an owned transaction did
                // not commit. If tx does not own the transaction, the result of Commit is ignored
                // and done is true.
                if (!done && reason.empty()) reason = "修改系统所得月份失败！";
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_AddWSB.AddReportMonth]") + e.what());
        if (reason.empty()) reason = e.what();
        done = false;
    }
    // tx went out of scope with the try block, so its transaction has ended before anything is
    // read again.
    if (!done) {
        // The rolled-back tables are what the cached records and the
        // taxpayers read again.
        sb->RefreshDeclareInfos();
        // A failed reload is only logged, so the progress view still closes and the caller keeps
        // the first reason.
        try {
            nsr->Clear();
            nsr->Init(0, nullptr);
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[Tfrm_AddWSB.AddReportMonth]") + e.what());
        }
    }
    if (progress) progress->Close();
    return done;
}

}  // namespace pierdeck
