// The manual backup and restore of the settings page: the period rows of a
// year with their relation to the other side, and the run of the periods
// the clerk ticked in the period selection.
#include <map>
#include <set>
#include <stdexcept>

#include "platform/basalt/runtime.h"
#include "portal/shell/cloud/cloud_login_check.h"
#include "portal/shell/cloud/cloud_runs.h"
#include "portal/shell/cloud/cloud_state.h"
#include "portal/shell/cloud/progress_view.h"

namespace cloud {
namespace {

using harrowport::cloud::TRestoreInfo;

// Builds the period rows of a year by comparing what the sub-systems hold here with what the cloud
// holds, then runs the rows the clerk ticked. ShowCloudDataBackupOrRestore resets the run state,
// gets the rows of the current year and hands GetMonthsListByYear and OnBackupOrRestore to the
// period selection as its handlers. OnBackupOrRestore settles the conflicts first and only then
// calls InnerBackup or InnerRestore. What was done is read from the shared TCloudDataAccess after
// the selection returns.
std::string MonthOfYearText(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Keeps the given order, so the log shows the periods as they were chosen, with "full" last.
std::string CommaJoined(const std::vector<std::string>& values) {
    std::string s;
    for (const auto& v : values) s += (s.empty() ? "" : ",") + v;
    return s;
}

}  // namespace

// Gathers three sets over all sub-systems: local periods, periods that differ, and the cloud's
// groups. A period gets one row however many sub-systems have it, and one differing sub-system is
// enough to mark it. False means the clerk has already been shown the error.
bool GetMonthsListByYear(bool backup, int year, TRestoreInfoList& rows) {
    TCloudDataAccess& run = GetCloudDataAccess();
    run.FCurrentCldInf = nullptr;
    run.continueChosen = false;
    basalt::SplashStatus("正在从云端获取备份信息...");
    rows.clear();
    std::vector<portal::TCldGroupdInfo> groups;
    portal::ICorvaneCloudInf* last = nullptr;
    try {
        std::vector<CloudRecord*> records;
        std::string message;
        // Only a failure with a message is an error. Without one the method goes on with the
        // records it got; with none it returns true and no rows.
        if (!CollectActiveRecords(records, message, false) && !message.empty()) throw std::runtime_error(message);
        std::set<std::string> local, differs;
        for (CloudRecord* r : records) {
            portal::ICorvaneCloudInf* face = r->Interface();
            run.FCurrentCldInf = face;
            last = face;
            run.currentSubSys = r->Store().SubSysName();
            r->periods.clear();
            std::vector<std::string> months;
            face->GetDataBusinessMonths(year, months);
            r->periods = months;
            local.insert(months.begin(), months.end());
            if (!backup) {
                std::vector<std::string> changed;
                face->GetChangedMonths(year, changed);
                differs.insert(changed.begin(), changed.end());
            }
            // For 2018 this asks for "2018", "201801" to "201812" and "full", 14 entries; the
            // months need the leading zero to match the six-digit form.
            std::vector<std::string> periods{std::to_string(year)};
            for (int m = 1; m <= 12; ++m) periods.push_back(std::to_string(year) + MonthOfYearText(m));
            periods.push_back("full");
            std::vector<std::string> lines, differing, pending;
            try {
                r->Store().GetChangedVersions(periods, lines, differing, pending);
            } catch (const std::exception& e) {
                GatherCloudStatistic("orvix_ColudException", "云备份异常", {"OptType", "ErrMsg"},
                                     {"获取文件摘要", e.what()});
                // The statistic names the step that failed; the outer handler still has to clear
                // the rows and tell the clerk.
                throw;
            }
            face->ParseGroupInfos(lines, groups);
            // A period found only in the cloud is no difference but missing data. Marking it here
            // would hide that, since the restore rows test differs before local.
            for (const auto& p : differing)
                if (local.count(p)) differs.insert(p);
        }
        // One cloud record per period: the latest backup time wins.
        std::map<std::string, TRestoreInfo> inCloud;
        for (const auto& g : groups) {
            auto it = inCloud.find(g.period);
            if (it == inCloud.end())
                inCloud[g.period] = TRestoreInfo{g.period, g.backupTime, 0, false};
            else if (g.backupTime > it->second.backupTime)
                it->second.backupTime = g.backupTime;
        }
        // A backup lists what is held here, a restore what the cloud holds. With 201801 and 201802
        // here and only a differing 201801 in the cloud, a backup shows 201801 as differing with
        // its backup time and 201802 as having no cloud data; a restore shows 201801 alone. "full"
        // gets no row, as OnBackupOrRestore adds it to each run.
        if (backup && !local.empty()) {
            local.erase("full");
            for (const auto& p : local) {
                TRestoreInfo row{p, "", harrowport::cloud::kRelSameAsCloud, false};
                auto it = inCloud.find(p);
                if (it != inCloud.end()) {
                    row.backupTime = it->second.backupTime;
                    if (differs.count(p)) row.relation = harrowport::cloud::kRelDiffersFromCloud;
                } else {
                    row.relation = harrowport::cloud::kRelNoCloudData;
                }
                rows.push_back(row);
            }
        } else if (!backup && !inCloud.empty()) {
            inCloud.erase("full");
            for (const auto& [p, g] : inCloud) {
                TRestoreInfo row{p, g.backupTime, harrowport::cloud::kRelSameAsLocal, false};
                if (differs.count(p))
                    row.relation = harrowport::cloud::kRelDiffersFromLocal;
                else if (!local.count(p))
                    row.relation = harrowport::cloud::kRelNoLocalData;
                rows.push_back(row);
            }
        }
        // Comes after the last use of groups. The interface of the last record clears the list for
        // all of them.
        if (!groups.empty() && last) last->ClearGroupInfos(groups);
    } catch (const std::exception& e) {
        // Rows may be half built when an exception comes; the caller gets an empty list instead.
        rows.clear();
        basalt::CloseSplash();
        ReportSubSystemErrors();
        ShowCloudError("GetMonthsListByYear 异常：", e.what());
        return false;
    }
    basalt::CloseSplash();
    return true;
}

// True only when InnerBackup or InnerRestore reports a run; nothing ticked, a cancelled conflict
// and a failure all give false. The year is not needed, as each row's period carries its own.
bool OnBackupOrRestore(bool backup, int, TRestoreInfoList& rows) {
    TCloudDataAccess& run = GetCloudDataAccess();
    std::vector<std::string> chosen, differing;
    for (const auto& row : rows) {
        if (!row.checked) continue;
        chosen.push_back(row.period);
        if (row.relation == harrowport::cloud::kRelDiffersFromLocal ||
            row.relation == harrowport::cloud::kRelDiffersFromCloud)
            differing.push_back(row.period);
    }
    run.continueChosen = false;
    if (chosen.empty()) {
        basalt::InfoMsgBox(backup ? "请选择需要备份的数据。" : "请选择需要恢复的数据。");
        return false;
    }
    bool result = false;
    try {
        // Added after the check for an empty choice, so "full" alone never starts a run.
        chosen.push_back("full");
        run.FCurrentCldInf = nullptr;
        bool cancel = false;
        // A restore's conflicts may overwrite the local copies of the
        // periods the clerk chose.
        run.candidatePeriods = chosen;
        // Asks once for all ticked periods that differ, before any data move. FCurrentCldInf is
        // null at this point, so a yes hands no periods to an interface; it sets continueChosen,
        // and while that stays set, later conflicts pass without a question.
        if (!differing.empty()) {
            if (backup)
                OnDealUploadDict("", differing, cancel);
            else
                OnDealDownloadDict("", differing, cancel);
        }
        if (!cancel) {
            const std::string nsrsbh = GetCurNsrsbh();
            if (backup) {
                CloudLog("[" + nsrsbh + "]开始手工备份[" + CommaJoined(chosen) + "]");
                result = InnerBackup(false, chosen);
            } else {
                CloudLog("[" + nsrsbh + "]开始手工还原[" + CommaJoined(chosen) + "]");
                result = InnerRestore(chosen, true);
            }
        }
    } catch (const std::exception& e) {
        result = false;
        // The clerk's own cancel of a conflict question is no failure.
        if (std::string(e.what()).find("用户取消") != std::string::npos) {
            CloudLog(std::string("OnBackupOrRestore 用户取消：") + e.what());
        } else {
            ReportSubSystemErrors();
            CloudLog(std::string("CheckCloudRegister异常：") + e.what());
            ShowCloudError("TCloudDataAccess.OnBackupOrRestore", e.what());
        }
    }
    basalt::CloseSplash();
    harrowport::cloud::GetProgressView().Hide();
    return result;
}

// The reset comes first because periodsDone is read at the end as the sign that something ran;
// periods left from an earlier run would be reported again.
void ShowCloudDataBackupOrRestore(bool backup) {
    ResetRunState();
    RecheckOnDjxhChange("ShowCloudDataBackupOrRestore");
    // Relies on CurrentMonthText starting with the four digits of the year: "201803" gives 2018.
    const int year = std::stoi(CurrentMonthText().substr(0, 4));
    TRestoreInfoList rows;
    if (GetMonthsListByYear(backup, year, rows)) {
        const RunDialogs& dialogs = InstalledRunDialogs();
        if (dialogs.periodSelection) {
            dialogs.periodSelection(backup, rows, GetMonthsListByYear, OnBackupOrRestore);
        } else {
            CloudLog("云备份的期间选择窗口未接入");
            basalt::InfoMsgBox(std::string("云备份的期间选择窗口尚未接入，暂无法手工") + (backup ? "备份" : "恢复") +
                               "。");
        }
    }
    TCloudDataAccess& run = GetCloudDataAccess();
    // Reached after the selection has returned, so the periods its runs left in periodsDone go out
    // as one statistic. If the clerk closed it without a run, nothing is sent.
    if (!run.periodsDone.empty())
        GatherCloudStatistic("orvix_CloudManualBRInfo", "手工备份恢复情况",
                             {"OptType", "KJNY", "SubSys", "OptTimeCost"},
                             {backup ? "手工备份" : "手工恢复", MonthsText(), SubSystemsText(), GetOptTimeCost()});
}

}  // namespace cloud
