// The cloud runs of the shell: the exit backup of the modified data (at the
// main window's close and before a company switch) with its conflict
// questions, retry and progress, the run state, the version buffer that lets
// a login skip the cloud check, the sub-systems' failures as statistics, and
// the failure message a clerk is shown. InstallCloudRuns hands them to the
// login checks (SetCloudRuns); the first backup, the automatic restore and
// the manual runs of the settings page are not among them yet, and the
// checks say so when they are asked for.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "portal/shell/cloud/cloud_service.h"

namespace cloud {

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

// Hands the runs above to the login checks.
void InstallCloudRuns();

}  // namespace cloud
