// The exit backup and the run helpers it shares with the other runs and the
// login checks.
#include "portal/shell/cloud/cloud_runs.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "platform/basalt/config.h"
#include "platform/basalt/runtime.h"
#include "platform/cloudstore/cloud_client.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/shell/cloud/cloud_login_check.h"
#include "portal/shell/cloud/cloud_state.h"
#include "portal/shell/cloud/file_ver_mgnt.h"
#include "portal/shell/cloud/file_ver_store.h"
#include "portal/shell/cloud/progress_view.h"

namespace cloud {
namespace {

// Uploads the changed data of the company's sub-systems, asking the clerk about conflicts and
// offering a retry after a failure. ExitUploadModifiyData clears the run state and calls
// RunUploadModifiyData, which takes the records one by one; conflicts come back through
// OnDealUploadDict and progress through OnCloudProgress. These callbacks get little by argument
// and read the rest from the one TCloudDataAccess, so its current interface, sub-system and
// progress fields must be set before uploadData is called. The version summary written after an
// upload is what VersionChanged later compares with.
RunConflictDialog& Dialog() {
    static RunConflictDialog d;
    return d;
}

// Steady clock, so a change of the system time cannot stall or rush the progress throttling. The
// value has a meaning only as a difference between two calls.
int64_t RunClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// False for an empty string. The plain range test also copes with the negative char values that
// UTF-8 bytes can have, where isdigit would not.
bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A store's lock held by another installation, or the store's own word for
// a company being backed up elsewhere.
bool HeldElsewhere(const std::string& message) {
    return Contains(message, "[88880045]") || Contains(message, "[88000001]");
}

// Takes its argument by value because it sorts: the lists in the run state keep their order.
// Duplicates stay in the text.
std::string Joined(std::vector<std::string> values) {
    std::sort(values.begin(), values.end());
    std::string s;
    for (const auto& v : values) s += (s.empty() ? "" : ",") + v;
    return s;
}

// During a run this returns the records the run started with, so helpers called from it see the
// same set. Outside a run it collects them anew; the result and message of that are dropped, and
// callers simply loop over what was found, possibly nothing.
std::vector<CloudRecord*> BoundRecords() {
    // The records of the run in progress, else the company's bound ones.
    if (!GetCloudDataAccess().activeRecords.empty()) return GetCloudDataAccess().activeRecords;
    std::vector<CloudRecord*> list;
    std::string message;
    CollectActiveRecords(list, message, true);
    return list;
}

// The question of a conflict in the dialog's markup.
std::string ConflictQuestion(bool backup, const std::vector<std::string>& periods) {
    const TCloudDataAccess& run = GetCloudDataAccess();
    const std::string label =
        run.currentSubSys.empty() ? "您" : "[\\cf2\\fs26 " + run.currentSubSys + "\\cf1\\fs22]";
    const std::string summary = PeriodListText(periods, true);
    if (backup)
        return "\\cf1\\fs22" + label + "要备份的数据中，\\cf2\\fs26 " + summary +
               "\\cf1\\fs22 的数据与云端不一致，如果您选择继续备份，云端数据将被覆盖。一旦覆盖，云端数据无法找回！";
    return "\\cf1\\fs22" + label + "要恢复的数据中，\\cf2\\fs26 " + summary + "\\cf1\\fs22 的数据与本地不一致， " +
           "如果您选择继续恢复，本地数据将被云端数据覆盖。一旦覆盖，本地数据无法找回！";
}

// Settles one conflict. A first yes sets continueChosen, and later conflicts are then logged and
// allowed without a question until a run resets the flag. A no, or no installed dialog, sets
// cancel; cancel is never set to false here, so the caller must pass it in as false.
void DealDict(bool backup, const std::string& subSystems, const std::vector<std::string>& periods, bool& cancel) {
    TCloudDataAccess& run = GetCloudDataAccess();
    const std::string operate = backup ? "Backup" : "Restore";
    // A backup names the conflicting periods in the first list, a restore names all candidate
    // periods of the run in the second, not just those in conflict. False means no interface is
    // current, which is logged after a fresh yes.
    auto allow = [&] {
        if (!run.FCurrentCldInf) return false;
        if (backup)
            run.FCurrentCldInf->SetConverData(periods, {});
        else
            run.FCurrentCldInf->SetConverData({}, run.candidatePeriods);
        return true;
    };
    if (run.continueChosen) {
        run.optLog.AddDictOptLog(subSystems, PeriodListText(periods, false), operate);
        allow();
        return;
    }
    harrowport::cloud::GetProgressView().Hide();
    GatherCloudStatistic("orvix_ColudConflictInfo", "云备份文件冲突", {"OptType", "KJNY", "SubSys"},
                         {backup ? "备份冲突" : "恢复冲突", PeriodListText(periods, false), SubSystemsText()});
    const std::string question = ConflictQuestion(backup, periods);
    CloudLog(question);
    const bool confirmed = Dialog() && Dialog()(backup ? 1 : 0, question);
    if (confirmed) {
        CloudLog(backup ? "备份冲突时，用户选择备份" : "数据还原冲突时，用户选择继续还原");
        run.optLog.AddDictOptLog(subSystems, PeriodListText(periods, false), operate);
        run.continueChosen = true;
        if (!allow())
            CloudLog(std::string(backup ? "OnDealUploadDict" : "OnDealDownloadDict") +
                     "处理冲突时，发现FCurrentCldInf为nil  " + question);
    } else {
        CloudLog(backup ? "备份冲突时，用户选择取消备份" : "数据还原冲突时，用户选择取消还原");
        run.optLog.AddDictOptLog(subSystems, PeriodListText(periods, false), backup ? "CancelBackup" : "CancelRestore");
        cancel = true;
    }
}

}  // namespace

void SetRunConflictDialog(RunConflictDialog dialog) { Dialog() = std::move(dialog); }

std::string MonthsText() { return Joined(GetCloudDataAccess().periodsDone); }
std::string SubSystemsText() { return Joined(GetCloudDataAccess().subSysDone); }

// Tells the kind of period by its length: 20180105 gives "2018年01月05日", 201801 "2018年01月", 2018
// "2018年报"; other text is kept as it is. "full" is named only when nothing else is, so {"2018",
// "full"} gives "2018年报". The summary counts "full" too: six entries with it among them give 6. An
// empty list gives an empty text.
std::string PeriodListText(const std::vector<std::string>& periods, bool summarize) {
    if (summarize && periods.size() > 5) return "有" + std::to_string(periods.size()) + "个税款所属期";
    std::string text;
    bool full = false;
    for (const auto& p : periods) {
        if (p == "full") {
            full = true;
        } else if (!AllDigits(p)) {
            text += p + "、";
        } else if (p.size() == 8) {
            text += p.substr(0, 4) + "年" + p.substr(4, 2) + "月" + p.substr(6, 2) + "日、";
        } else if (p.size() == 6) {
            text += p.substr(0, 4) + "年" + p.substr(4, 2) + "月、";
        } else if (p.size() == 4) {
            text += p + "年报、";
        } else {
            text += p + "、";
        }
    }
    // The separator takes three bytes in UTF-8, hence the 3; cutting fewer would leave a broken
    // character at the end.
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, "、") == 0) text.resize(text.size() - 3);
    if (full && text.empty()) text = "办税";
    return text;
}

// The first match wins, so a message with both a connection error and a lock code is shown as a
// connection error. Only the last case passes the raw message on to the clerk.
std::string CloudErrorText(const std::string& message) {
    if (Contains(message, "[998]") || Contains(message, "连接错误"))
        return "无法连接云备份服务器，可能原因如下：\r\n（1）电脑网络不通（请联网后重试）；\r\n（2）云备份服务器繁忙（可稍后再试）。";
    if (HeldElsewhere(message)) return "当前企业正通过其它环境备份数据，请稍后重试。";
    return "云功能出现异常：请联系软件服务商。\r\n" + message;
}

void ShowCloudError(const std::string& context, const std::string& message) {
    CloudLog(context + ":" + message);
    // The "ResultMsgStr=" marker is taken out of the shown text only; the log line above keeps it.
    basalt::InfoMsgBox(winsys::ReplaceAll(CloudErrorText(message), "ResultMsgStr=", ""));
}

// activeRecords must be emptied before the loop: BoundRecords would otherwise return the records
// of the last run instead of collecting the company's present ones.
void ResetRunState() {
    TCloudDataAccess& run = GetCloudDataAccess();
    run.activeRecords.clear();
    run.subSysDone.clear();
    run.periodsDone.clear();
    run.timeTotal = 0;
    for (CloudRecord* r : BoundRecords())
        if (TFileVerMgnt* s = FileVerMgntOf(r->Store())) s->ResetRunInfo();
}

std::string GetOptTimeCost() {
    std::string text;
    for (CloudRecord* r : BoundRecords())
        if (TFileVerMgnt* s = FileVerMgntOf(r->Store())) text += s->GetTimeCostSummary();
    return text;
}

// Groups the failures by kind, not by sub-system, so one call sends at most four statistics.
// Upload errors in A and B become one text, "A:...,B:...,". The order of errors must match that of
// kinds, as both are read with the same index.
bool ReportSubSystemErrors() {
    std::string texts[4];
    for (CloudRecord* r : BoundRecords()) {
        const TFileVerMgnt* s = FileVerMgntOf(r->Store());
        if (!s) continue;
        const std::string name = r->Store().SubSysName();
        const std::string* errors[4] = {&s->exportError, &s->importError, &s->downloadError, &s->uploadError};
        for (int i = 0; i < 4; ++i)
            if (!errors[i]->empty()) texts[i] += name + ":" + *errors[i] + ",";
    }
    static const char* const kinds[4] = {"地数据库导出文件失败", "地数据库导入文件", "从云端下载文件失败",
                                         "向云端上传文件失败"};
    bool sent = false;
    for (int i = 0; i < 4; ++i) {
        if (texts[i].empty()) continue;
        GatherCloudStatistic("orvix_ColudException", "云备份异常", {"OptType", "ErrMsg"}, {kinds[i], texts[i]});
        sent = true;
    }
    return sent;
}

void OnDealUploadDict(const std::string& subSystems, const std::vector<std::string>& periods, bool& cancel) {
    DealDict(true, subSystems, periods, cancel);
}

void OnDealDownloadDict(const std::string& subSystems, const std::vector<std::string>& periods, bool& cancel) {
    DealDict(false, subSystems, periods, cancel);
}

// Sets the stretch of the bar that the step may fill: base 33 and span 33 with factor 1 run from
// 33 to 66. Must come before the step's work, since OnCloudProgress scales by these fields.
void StartProgressStep(const std::string& text, int base, double factor, int span) {
    TCloudDataAccess& run = GetCloudDataAccess();
    run.progressText = text;
    run.progressBase = base;
    run.progressSpan = static_cast<int>(span * factor);
    run.lastProgressTick = RunClockMs();
    // No real percentage equals -1, so the first report of the step is drawn at once, even within
    // the 100 ms.
    run.lastPercent = -1;
    // A question answered just before the step is gone from the screen
    // before the step's work, which may block, begins.
    harrowport::cloud::GetProgressView().Pump();
}

// Scales done/total into the current step: base 33, span 33 and 50 of 100 done give 33 + 16 = 49.
// A total of zero or less counts as no progress, which avoids the division. It redraws when the
// percentage moves or 100 ms have gone by, so the marks keep moving while the number stands still.
void OnCloudProgress(const std::string&, int total, int done) {
    TCloudDataAccess& run = GetCloudDataAccess();
    const int c = total > 0 ? static_cast<int>(static_cast<double>(done) / total * run.progressSpan) : 0;
    const int64_t now = RunClockMs();
    if (now - run.lastProgressTick > 100 || run.progressBase + c != run.lastPercent) {
        run.animationStep = run.animationStep >= 3 ? 0 : run.animationStep + 1;
        std::string text = run.progressText;
        for (int i = 0; i < run.animationStep; ++i) text += "◆";
        for (int i = 0; i < 3 - run.animationStep; ++i) text += "◇";
        run.lastPercent = run.progressBase + c;
        if (run.splashProgress)
            basalt::SplashStatus(text);
        else if (run.lastPercent > 0)
            harrowport::cloud::GetProgressView().Show(run.lastPercent, text);
        run.lastProgressTick = now;
    }
    // Messages are pumped on a timer of their own, so many quick reports do not each pay for it,
    // while the window still reacts during a long transfer.
    if (now - run.lastPumpTick > 100) {
        winsys::PumpMessages();
        harrowport::cloud::GetProgressView().Pump();
        run.lastPumpTick = now;
    }
}

std::string VersionBufferFile() {
    return winsys::ExtractFileDir(basalt::GetSubAppUserConfigFile("")) + "/QoxCloudBuffer.ini";
}

// Gives the highest ModifyId, at least 0, and a text such as "A=3|B=-100|", where -100 stands for
// a store without a version manager. The text follows the record order, so the same versions in
// another order compare as different.
void GetVersionSummary(int64_t& maxId, std::string& vers) {
    maxId = 0;
    vers.clear();
    for (CloudRecord* r : BoundRecords()) {
        maxId = std::max(maxId, r->Store().ModifyId());
        TFileVerMgnt* s = FileVerMgntOf(r->Store());
        vers += r->Store().SubSysName() + "=" + std::to_string(s ? s->GetMaxVer() : -100) + "|";
    }
}

// Writes nothing while maxId is 0, yet returns true: false tells only that nsrsbh was empty. MAXID
// and VERS belong together, as VersionChanged looks at VERS only after MAXID has matched.
bool SaveVersionBuffer(const std::string& nsrsbh) {
    if (nsrsbh.empty()) return false;
    int64_t maxId = 0;
    std::string vers;
    GetVersionSummary(maxId, vers);
    if (maxId > 0) {
        winsys::ForceDirectories(winsys::ExtractFileDir(VersionBufferFile()));
        winsys::IniFile ini(VersionBufferFile());
        ini.WriteString("SH_" + nsrsbh, "MAXID", std::to_string(maxId));
        ini.WriteString("SH_" + nsrsbh, "VERS", vers);
    }
    return true;
}

// A null record counts as changed, a maxId of 0 as unchanged. With equal ids the version texts
// decide. With another id the answer is true, and the buffer is left alone unless it had no entry
// yet.
bool VersionChanged(CloudRecord* record) {
    if (!record) return true;
    int64_t maxId = 0;
    std::string vers;
    GetVersionSummary(maxId, vers);
    if (maxId == 0) return false;
    const std::string nsrsbh = record->Store().Nsrsbh();
    winsys::IniFile ini(VersionBufferFile());
    // The default "-101" marks a missing entry. It cannot be mistaken for a stored id, because
    // only ids above 0 are written.
    const std::string stored = ini.ReadString("SH_" + nsrsbh, "MAXID", "-101");
    if (stored == std::to_string(maxId)) return ini.ReadString("SH_" + nsrsbh, "VERS", "") != vers;
    if (stored == "-101") SaveVersionBuffer(nsrsbh);
    return true;
}

int RunUploadModifiyData() {
    TCloudDataAccess& run = GetCloudDataAccess();
    run.FCurrentCldInf = nullptr;
    run.continueChosen = false;
    bool notRegistered = false;
    std::string message;
    if (!CloudIsActive(notRegistered, message, false, 1)) return 0;
    std::vector<CloudRecord*> records;
    if (!CollectActiveRecords(records, message, true) || records.empty()) return 0;
    // Binds the helpers to this set: SaveVersionBuffer and ReportSubSystemErrors reach the records
    // through BoundRecords, which returns activeRecords while it is filled.
    run.activeRecords = records;
    harrowport::cloud::ProgressView& view = harrowport::cloud::GetProgressView();
    // A store that stalls does not hold the closing window: the clerk may
    // cancel the request in progress, and after a cancel no further file
    // goes. The transfer then rolls back and the data stay as they are here.
    bool clerkCancelled = false;
    cloudstore::RequestWaitScope waiting([&](std::string_view service, const std::function<bool()>& finished,
                                             const std::function<void()>& cancel) {
        // After a cancel, only uploads and downloads are stopped at once; requests of other
        // services still go through the normal wait.
        if (clerkCancelled && (service == "sfs/upload" || service == "sfs/download")) cancel();
        view.WaitCancellable(finished, [&] {
            if (!clerkCancelled) CloudLog("用户取消了正在进行的数据备份");
            clerkCancelled = true;
            cancel();
        });
    });
    int result = 0;
    for (;;) {
        // Each try counts from zero, so a retry does not add to the items of the failed pass. If
        // the clerk does not retry, the items uploaded before the failure are still returned.
        result = 0;
        // Declared outside the try so that the handler can still send the operation log through
        // it; null when the failure came before an interface was found.
        portal::ICorvaneCloudInf* face = nullptr;
        try {
            basalt::CloseSplash();
            face = GetFirstActiveCloudInf(message, false);
            view.SetRunFlag(true);
            if (face && face->isCloudEnabled()) {
                // records is not empty here, so the division holds. Whole numbers only: three
                // records give steps of 33, starting at 0, 33 and 66, and the bar ends at 99.
                const int step = 100 / static_cast<int>(records.size());
                CloudLog("进入UploadModifiyData");
                for (CloudRecord* r : records)
                    if (!r->initialised) CloudLog("子系统" + r->Store().SubSysName() + "未初始化成功！");
                std::string nsrsbh;
                for (size_t i = 0; i < records.size(); ++i) {
                    CloudRecord* r = records[i];
                    if (i == 0) nsrsbh = r->Store().Nsrsbh();
                    run.FCurrentCldInf = r->Interface();
                    run.currentSubSys = r->Store().SubSysName();
                    run.FCurrentCldInf->SetConverData({}, {});
                    StartProgressStep("正在进行数据备份 ", static_cast<int>(i) * step, 1, step);
                    run.FCurrentCldInf->SetOperationProgress(OnCloudProgress);
                    result += run.FCurrentCldInf->uploadData(OnDealUploadDict);
                    std::string unlockMessage;
                    run.FCurrentCldInf->Unlock(0, unlockMessage);
                    run.FCurrentCldInf->SetOperationProgress(nullptr);
                }
                // Reached only when all records went through without an exception, so a broken
                // pass leaves the buffer as it was and the next comparison still sees the
                // difference.
                if (result > 0) SaveVersionBuffer(nsrsbh);
            } else {
                CloudLog("云备份初始化未成功！");
            }
        } catch (const std::exception& e) {
            const std::string what = e.what();
            CloudLog("UploadModifiyData End");
            if (face) {
                const std::string log = run.optLog.GetDictOPtLogs();
                if (!log.empty()) face->SendOptLog(0, log);
            }
            run.optLog.Clear();
            view.Hide();
            // A cancel is known by the flag or, failing that, by the message text. Either way the
            // run ends without a failure statistic or a retry question.
            if (clerkCancelled || Contains(what, "用户取消")) break;
            ReportSubSystemErrors();
            CloudLog("UploadModifiyData云备份数据异常：" + what);
            const std::string text =
                HeldElsewhere(what)
                    ? "\\cf1\\fs22  \\par当前企业正通过其它环境备份数据，请稍后重试。"
                    : "\\cf1\\fs22 数据备份失败，可能原因如下：\\par（1）电脑网络不通（请联网后重试）；  \\par（2）云备份服务器繁忙（可稍后再试）。";
            // A retry starts again with the first record. continueChosen is not reset, so a
            // conflict already confirmed is not asked about again. Without an installed dialog
            // there is no retry.
            if (Dialog() && Dialog()(2, text)) continue;
            break;
        }
        CloudLog("UploadModifiyData End");
        if (face) {
            const std::string log = run.optLog.GetDictOPtLogs();
            if (!log.empty()) face->SendOptLog(0, log);
        }
        run.optLog.Clear();
        break;
    }
    view.Hide();
    // Left unbound: the next check binds them anew for the company then
    // current. Not earlier, so that a retry finds them.
    for (CloudRecord* r : records) r->bound = false;
    run.activeRecords.clear();
    return result;
}

// Lets no std::exception out, so a failed backup does not stop the close or the company switch
// that called it. This also covers what RunUploadModifiyData does before its own try, such as the
// check whether the cloud is active.
int ExitUploadModifiyData() {
    if (orvix::GetRealFrameCode() == "A03") return 0;
    int n = 0;
    try {
        ResetRunState();
        CloudLog("[" + GetCurNsrsbh() + "]开始数据备份");
        n = RunUploadModifiyData();
        CloudLog("云数据备份返回:" + std::to_string(n));
        // The run has emptied activeRecords by now, so GetOptTimeCost collects the records anew to
        // read their times.
        if (n > 0)
            GatherCloudStatistic("orvix_CloudAutoBRInfo", "自动备份恢复情况", {"OptType", "OptTimeCost"},
                                 {"自动备份", GetOptTimeCost()});
    } catch (const std::exception& e) {
        CloudLog(std::string("UploadModifiyData错误：") + e.what());
    }
    return n;
}

void InstallCloudRuns() {
    CloudRuns runs;
    // The wrapper is installed rather than RunUploadModifiyData itself, so callers through
    // CloudRuns get the "A03" check and the logging too.
    runs.uploadModifiyData = ExitUploadModifiyData;
    runs.cloudBackupDatas = CloudBackupDatas;
    runs.cloudRestoreDatas = CloudRestoreDatas;
    runs.showBackupOrRestore = ShowCloudDataBackupOrRestore;
    runs.resetRunState = ResetRunState;
    runs.versionChanged = [](CloudRecord& record) { return VersionChanged(&record); };
    runs.reportSubSystemErrors = ReportSubSystemErrors;
    runs.getOptTimeCost = GetOptTimeCost;
    runs.showCloudError = ShowCloudError;
    SetCloudRuns(std::move(runs));
}

}  // namespace cloud
