// The cloud runs of the shell: the exit backup of the modified data (at the
// main window's close and before a company switch) with its conflict
// questions, retry and progress; the first backup after the cloud was
// opened; the automatic restore after a company's login; the manual backup
// and restore of the settings page through the period selection; the run
// state, the version buffer that lets a login skip the cloud check, the
// sub-systems' failures as statistics, and the failure message a clerk is
// shown. InstallCloudRuns hands them to the login checks (SetCloudRuns).
// The windows they ask through are installed by the program's GUI
// (SetRunConflictDialog, SetRunDialogs); a run that needs one that is not
// installed fails with a message saying so.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "portal/shell/cloud/cloud_service.h"
#include "portal/shell/cloud/restore_info.h"

namespace cloud {

using harrowport::cloud::TRestoreInfoList;
// The period selection's handlers: the rows of a year, and the run of the
// ticked rows (true when a run took place).
using PeriodRowsHandler = std::function<bool(bool backup, int year, TRestoreInfoList& rows)>;
struct RunDialogs {
    // The first backup's range in months; asks the clerk only when allowed
    // (and the configuration and company let it).
    std::function<int(bool askingAllowed)> firstBackupRange;
    // The first automatic restore's question with the periods it restores;
    // true when the clerk starts the restore.
    std::function<bool(const std::string& from, const std::string& to)> restoreQuestion;
    // The period selection of a manual run, modal.
    std::function<void(bool backup, TRestoreInfoList& rows, PeriodRowsHandler onYear, PeriodRowsHandler onRun)>
        periodSelection;
};
void SetRunDialogs(RunDialogs dialogs);
const RunDialogs& InstalledRunDialogs();

// The conflict dialog of the runs: mode 0 restore ("继续恢复"), 1 backup
// ("继续备份"), 2 retry ("继续重试"); the question in its rich-text markup;
// true when the clerk confirms. The program's GUI installs it; without one
// nothing is confirmed.
using RunConflictDialog = std::function<bool(int mode, const std::string& text)>;
void SetRunConflictDialog(RunConflictDialog dialog);

// "2018年报、2018年01月"; "有N个税款所属期" when summarized and more than 5;
// "办税" for "full" alone.
std::string PeriodListText(const std::vector<std::string>& periods, bool summarize);
// The text a clerk is shown for a failed run.
std::string CloudErrorText(const std::string& message);
void ShowCloudError(const std::string& context, const std::string& message);

void ResetRunState();
std::string GetOptTimeCost();
bool ReportSubSystemErrors();

// Conflict handlers the version stores call during a run.
void OnDealUploadDict(const std::string& subSystems, const std::vector<std::string>& periods, bool& cancel);
void OnDealDownloadDict(const std::string& subSystems, const std::vector<std::string>& periods, bool& cancel);

// Progress of a run step.
void StartProgressStep(const std::string& text, int base, double factor, int span);
void OnCloudProgress(const std::string& ignored, int total, int done);

// Version buffer "QoxCloudBuffer.ini".
std::string VersionBufferFile();
void GetVersionSummary(int64_t& maxId, std::string& vers);
bool SaveVersionBuffer(const std::string& nsrsbh);
bool VersionChanged(CloudRecord* record);

// The run object's exit backup: the number of uploaded items.
int RunUploadModifiyData();
// The exit backup as the close and the company switch call it: nothing in
// the "A03" frame, failures logged, statistics sent.
int ExitUploadModifiyData();

// Periods done and sub-systems done of the run, sorted, joined with ",".
std::string MonthsText();
std::string SubSystemsText();

// The candidate periods of an automatic restore in the given month, in the
// order they are checked, and the candidate years.
std::vector<std::string> RestoreCandidatePeriods(bool first, int year, int month, std::vector<int>& years);
// The number of months a first backup takes: asks for the range only when
// it is a first backup and some sub-system has data but none has versions.
int DecideBackupMonthCount(const std::vector<CloudRecord*>& records, bool first);

// The first backup after the cloud was opened.
void CloudBackupDatas(bool first);
// The automatic restore after a company's login; its failures reach the
// caller, a cancelled conflict ends it quietly.
void CloudRestoreDatas(bool first);
// Backs up the local periods that the cloud lacks (cloudPeriods) among the
// candidates, before a first restore.
void CheckIsHaveNeedBackup(bool first, const std::set<std::string>& cloudPeriods,
                           const std::set<std::string>& candidates);
// Backs up the periods; true when at least one sub-system ran.
bool InnerBackup(bool first, const std::vector<std::string>& periods);
// Restores the periods (manual: from the cloud; else exchange).
bool InnerRestore(const std::vector<std::string>& periods, bool manual);

// The manual run of the settings page's backup (true) and restore (false)
// buttons, with the period selection.
void ShowCloudDataBackupOrRestore(bool backup);
// The rows of one year; false (the clerk told) when the cloud could not be
// asked.
bool GetMonthsListByYear(bool backup, int year, TRestoreInfoList& rows);
// Runs the ticked rows; true when a run took place.
bool OnBackupOrRestore(bool backup, int year, TRestoreInfoList& rows);

// Hands the runs above to the login checks.
void InstallCloudRuns();

}  // namespace cloud
