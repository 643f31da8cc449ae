// The period runs: the first backup after the cloud was opened, the
// automatic restore after a company's login (with the backup of what only
// this computer holds before a first restore), and the backup and restore
// of a list of periods that they and the manual runs share.
#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/basalt/runtime.h"
#include "portal/shell/cloud/cloud_runs.h"
#include "portal/shell/cloud/cloud_state.h"
#include "portal/shell/cloud/progress_view.h"

namespace cloud {
namespace {

RunDialogs& PeriodRunDialogs() {
    static RunDialogs d;
    return d;
}

bool HasText(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string JoinWith(const std::vector<std::string>& values, const char* sep) {
    std::string s;
    for (const auto& v : values) s += (s.empty() ? "" : sep) + v;
    return s;
}

template <class C>
bool Listed(const C& values, const std::string& v) {
    return std::find(values.begin(), values.end(), v) != values.end();
}

void AddIfMissing(std::vector<std::string>& list, const std::string& v) {
    if (!Listed(list, v)) list.push_back(v);
}

std::string SubSysOf(const CloudRecord* r) { return r->Store().SubSysName(); }

std::string MonthDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Today's year and month.
void TodayYearMonth(int& year, int& month) {
    const std::string ym = CurrentMonthText();
    year = std::stoi(ym.substr(0, 4));
    month = std::stoi(ym.substr(4, 2));
}

int64_t RunNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A failed digest check is always counted before it stops the run.
template <class F>
void DigestCheck(F check) {
    try {
        check();
    } catch (const std::exception& e) {
        GatherCloudStatistic("orvix_ColudException", "云备份异常", {"OptType", "ErrMsg"}, {"获取文件摘要", e.what()});
        throw;
    }
}

bool AnyStoreHasVersions(const std::vector<CloudRecord*>& records) {
    for (CloudRecord* r : records) {
        std::vector<std::string> months;
        if (r->Store().GetVersionMonths(months, true)) return true;
    }
    return false;
}

bool AnyStoreHasData(const std::vector<CloudRecord*>& records) {
    int year = 0, month = 0;
    TodayYearMonth(year, month);
    const int count = year > 2007 ? (year - 2007) * 12 : 12;
    for (CloudRecord* r : records) {
        std::vector<std::string> months;
        if (r->Interface()->GetDataBusinessMonths(count, months) && !months.empty()) {
            CloudLog("检测到子系统：" + SubSysOf(r) + "[" + SubSysOf(r) + "]返回有数据：[" + JoinWith(months, ",") + "]！");
            return true;
        }
    }
    return false;
}

int AskRange(bool askingAllowed) {
    if (!PeriodRunDialogs().firstBackupRange) throw std::runtime_error("云备份的首次备份范围选择未接入");
    return PeriodRunDialogs().firstBackupRange(askingAllowed);
}

// Sends and clears the run's operation log through the interface in use.
void SendRunOptLog(const char* logPrefix) {
    TCloudDataAccess& run = GetCloudDataAccess();
    if (!run.FCurrentCldInf) return;
    const std::string log = run.optLog.GetDictOPtLogs();
    if (logPrefix) CloudLog(logPrefix + log);
    if (!log.empty()) run.FCurrentCldInf->SendOptLog(0, log);
    run.optLog.Clear();
}

// The hooks of every record; a failing one is logged and the run goes on.
void RunDealEvents(const std::vector<CloudRecord*>& records, int phase, const std::vector<std::string>& periods) {
    for (CloudRecord* r : records) {
        try {
            r->Store().CallOnDealEvent(phase, periods);
        } catch (const std::exception& e) {
            CloudLog("子系统" + SubSysOf(r) + (phase == 1 ? " 调用OnDealEvent Before异常：" : " 调用OnDealEvent After异常：") +
                     e.what());
        }
    }
}

// A run whose conflict question the clerk cancelled.
bool CancelledByClerk(const std::exception& e) { return HasText(e.what(), "用户取消"); }

// Every way out of a run hides the progress view, drops the splash and
// leaves no progress handler behind.
struct PeriodRunEnd {
    ~PeriodRunEnd() {
        TCloudDataAccess& run = GetCloudDataAccess();
        if (run.FCurrentCldInf) {
            try {
                run.FCurrentCldInf->SetOperationProgress(nullptr);
            } catch (const std::exception&) {
            }
        }
        run.splashProgress = false;
        basalt::CloseSplash();
        harrowport::cloud::GetProgressView().Hide();
    }
};

void ReportRunFailure(const char* context, const std::exception& e) {
    ReportSubSystemErrors();
    CloudLog(std::string("CheckCloudRegister异常：") + e.what());
    ShowCloudError(context, e.what());
}

}  // namespace

void SetRunDialogs(RunDialogs dialogs) { PeriodRunDialogs() = std::move(dialogs); }

const RunDialogs& InstalledRunDialogs() { return PeriodRunDialogs(); }

std::vector<std::string> RestoreCandidatePeriods(bool first, int year, int month, std::vector<int>& years) {
    std::vector<std::string> c{std::to_string(year), "full"};
    years = {year};
    if (first) {
        for (int m = month; m >= 1; --m) c.push_back(std::to_string(year) + MonthDigits(m));
        c.push_back(std::to_string(year - 1));
        for (int m = 12; m >= 1; --m) c.push_back(std::to_string(year - 1) + MonthDigits(m));
        years.push_back(year - 1);
        return c;
    }
    int y = year, m = month;
    for (int k = 0; k < 14; ++k) {
        c.push_back(std::to_string(y) + MonthDigits(m));
        if (k == 13) {
            if (m == 1) {
                c.push_back(std::to_string(y - 1));
                years.push_back(y - 1);
            }
            break;
        }
        if (--m == 0) {
            m = 12;
            --y;
            c.push_back(std::to_string(y));
            years.push_back(y);
        }
    }
    return c;
}

int DecideBackupMonthCount(const std::vector<CloudRecord*>& records, bool first) {
    CloudLog("检测无记录及有版本时不弹选择框！");
    if (first) {
        if (AnyStoreHasVersions(records)) {
            CloudLog("外部检测到是首次备份操作，但发现库中有版本信息，所以置为非首次！");
            first = false;
        } else {
            CloudLog("检测到当前所有库中都没有版本信息！");
        }
    }
    if (!first) {
        CloudLog("非首次，不弹选择框");
        return AskRange(false);
    }
    if (AnyStoreHasData(records)) {
        CloudLog("外部检测到是首次备份操作，但发现当前库非空库，所以需要弹出选择框！");
        return AskRange(true);
    }
    CloudLog("外部检测到是首次备份操作，但发现当前为空库，所以不弹出备份范围选择！");
    return AskRange(false);
}

bool InnerBackup(bool first, const std::vector<std::string>& periods) {
    TCloudDataAccess& run = GetCloudDataAccess();
    harrowport::cloud::ProgressView& view = harrowport::cloud::GetProgressView();
    bool flag = false;
    run.splashProgress = false;
    std::vector<CloudRecord*> records;
    std::string message;
    if (!CollectActiveRecords(records, message, false) || periods.empty()) return false;
    std::string text = first ? "正在对当前企业进行首次云备份，请稍候…" : "正在进行云备份 ";
    basalt::CloseSplash();
    run.monthList = periods;
    view.SetRunFlag(true);
    const int step = 100 / static_cast<int>(periods.size() * records.size() * 2);
    int pos = 0;
    CloudLog("备份数据范围：" + JoinWith(periods, "\n"));
    std::string nsrsbh;
    auto end = [&] {
        CloudLog("InnerBackup End");
        SendRunOptLog(nullptr);
        SaveVersionBuffer(nsrsbh);
        view.Hide();
    };
    try {
        PeriodRunEnd guard;
        for (size_t i = 0; i < periods.size(); ++i) {
            const std::string& p = periods[i];
            if (first) {
                if (p == "full")
                    text = "正在备份基础数据，请稍候…";
                else if (!std::all_of(p.begin(), p.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
                    text = "正在对当前企业进行首次云备份，请稍候…";
                else if (p.size() == 4)
                    text = "正在备份" + p + "年的数据，请稍候…";
                else if (p.size() > 5)
                    text = "正在备份" + p.substr(0, 4) + "年" + p.substr(4, 2) + "月的数据，请稍候…";
            }
            AddIfMissing(run.periodsDone, p);
            for (CloudRecord* r : records) {
                if (nsrsbh.empty()) nsrsbh = records.front()->Store().Nsrsbh();
                if (i == 0) AddIfMissing(run.subSysDone, SubSysOf(r));
                run.FCurrentCldInf = r->Interface();
                run.currentSubSys = SubSysOf(r);
                run.FCurrentCldInf->SetOperationProgress(OnCloudProgress);
                StartProgressStep(text, pos, 1, step);
                CloudLog("当前税号：" + nsrsbh + "正在手工备份数据！");
                if (Listed(r->periods, p) && !run.FCurrentCldInf->MakeDataByBusinessMonth({p})) {
                    CloudLog("子系统" + SubSysOf(r) + "  会计月" + p + " 备份数据无法生成");
                    throw std::runtime_error("数据无法生成");
                }
                pos += step;
                run.FCurrentCldInf->SetOperationProgress(nullptr);
            }
            for (CloudRecord* r : records) {
                run.FCurrentCldInf = r->Interface();
                run.currentSubSys = SubSysOf(r);
                run.FCurrentCldInf->SetOperationProgress(OnCloudProgress);
                StartProgressStep(text, pos, 1, step);
                run.FCurrentCldInf->SetConverData(periods, {});
                const int n = run.FCurrentCldInf->UploadDatas({p}, OnDealUploadDict);
                CloudLog("子系统" + SubSysOf(r) + "  会计月" + p + " 备份结果：" + std::to_string(n));
                pos += step;
                flag = true;
                run.FCurrentCldInf->SetOperationProgress(nullptr);
            }
        }
    } catch (...) {
        end();
        throw;
    }
    end();
    return flag;
}

bool InnerRestore(const std::vector<std::string>& requested, bool manual) {
    TCloudDataAccess& run = GetCloudDataAccess();
    // The base data first: they bring the company the months' rows belong to.
    std::vector<std::string> periods = requested;
    std::stable_partition(periods.begin(), periods.end(), [](const std::string& p) { return p == "full"; });
    harrowport::cloud::ProgressView& view = harrowport::cloud::GetProgressView();
    bool flag = false;
    run.splashProgress = false;
    std::vector<CloudRecord*> records;
    std::string message;
    if (!CollectActiveRecords(records, message, false) || periods.empty()) {
        CloudLog("数据还原时验证失败，无法继续");
        return false;
    }
    view.SetRunFlag(true);
    run.monthList = periods;
    const std::string nsrsbh = records.front()->Store().Nsrsbh();
    CloudLog("[" + nsrsbh + "]数据还原会计年月：" + JoinWith(periods, "\n"));
    RunDealEvents(records, 1, periods);
    const int step = 100 / static_cast<int>(periods.size() * records.size());
    int pos = 0;
    auto end = [&] {
        CloudLog("InnerRestore End");
        SendRunOptLog("InnerRestore End GetDictOPtLogs ");
        view.Hide();
    };
    try {
        PeriodRunEnd guard;
        for (size_t i = 0; i < records.size(); ++i) {
            CloudRecord* r = records[i];
            run.FCurrentCldInf = r->Interface();
            run.currentSubSys = SubSysOf(r);
            run.FCurrentCldInf->SetOperationProgress(OnCloudProgress);
            AddIfMissing(run.subSysDone, SubSysOf(r));
            for (const std::string& p : periods) {
                if (i == 0) AddIfMissing(run.periodsDone, p);
                run.FCurrentCldInf->SetConverData({}, periods);
                StartProgressStep("正在恢复数据中 ", pos, 1, step);
                const int n = manual ? run.FCurrentCldInf->DownloadDatas({p}, OnDealDownloadDict)
                                     : run.FCurrentCldInf->UploadDatas({p}, OnDealDownloadDict);
                CloudLog("子系统[" + SubSysOf(r) + "]数据[" + p + "]还原返回" + std::to_string(n));
                pos += step;
            }
            flag = true;
            run.FCurrentCldInf->SetOperationProgress(nullptr);
        }
    } catch (...) {
        end();
        throw;
    }
    end();
    if (flag) {
        SaveVersionBuffer(nsrsbh);
        RunDealEvents(records, 2, periods);
    }
    return flag;
}

void CloudBackupDatas(bool first) {
    TCloudDataAccess& run = GetCloudDataAccess();
    run.continueChosen = false;
    run.FCurrentCldInf = nullptr;
    PeriodRunEnd guard;
    try {
        std::vector<CloudRecord*> records;
        std::string message;
        if (!CollectActiveRecords(records, message, false)) {
            CloudLog("备份失败：" + message);
            if (!message.empty()) throw std::runtime_error(message);
            return;
        }
        const int count = DecideBackupMonthCount(records, first);
        basalt::SplashStatus("正在检查云端是否有数据");
        harrowport::cloud::GetProgressView().SetRunFlag(true);
        std::set<std::string> local, conflicts;
        std::string names;
        for (CloudRecord* r : records) {
            run.FCurrentCldInf = r->Interface();
            run.currentSubSys = SubSysOf(r);
            run.FCurrentCldInf->SetConverData({}, {});
            run.FCurrentCldInf->SetOperationProgress(nullptr);
            r->periods.clear();
            std::vector<std::string> months;
            if (!run.FCurrentCldInf->GetDataBusinessMonths(count, months)) continue;
            r->periods = months;
            local.insert(months.begin(), months.end());
            std::vector<std::string> lines, differing;
            DigestCheck([&] { run.FCurrentCldInf->CheckHaveNewData(months, lines, differing); });
            if (!differing.empty()) {
                conflicts.insert(differing.begin(), differing.end());
                names += SubSysOf(r) + ",";
            }
        }
        basalt::CloseSplash();
        conflicts.erase("full");
        if (!conflicts.empty()) {
            run.candidatePeriods.assign(conflicts.begin(), conflicts.end());
            if (!names.empty()) names.pop_back();
            bool cancel = false;
            OnDealUploadDict(names, run.candidatePeriods, cancel);
            if (cancel) return;
        }
        if (!local.empty()) {
            local.insert("full");
            InnerBackup(first, std::vector<std::string>(local.begin(), local.end()));
        }
    } catch (const std::exception& e) {
        // The clerk's own cancel of a conflict question is no failure.
        if (CancelledByClerk(e)) {
            CloudLog(std::string("CloudBackupDatas 用户取消：") + e.what());
            return;
        }
        ReportRunFailure("TCloudDataAccess.CloudBackupDatas", e);
    }
}

void CheckIsHaveNeedBackup(bool first, const std::set<std::string>& cloudPeriods,
                           const std::set<std::string>& candidates) {
    TCloudDataAccess& run = GetCloudDataAccess();
    run.continueChosen = false;
    run.FCurrentCldInf = nullptr;
    try {
        std::vector<CloudRecord*> records;
        std::string message;
        if (!CollectActiveRecords(records, message, false)) {
            if (!message.empty()) throw std::runtime_error(message);
            harrowport::cloud::GetProgressView().Hide();
            return;
        }
        const int count = DecideBackupMonthCount(records, first);
        basalt::SplashStatus("正在检查云端是否有数据");
        std::set<std::string> local;
        for (CloudRecord* r : records) {
            portal::ICorvaneCloudInf* face = r->Interface();
            face->SetConverData({}, {});
            face->SetOperationProgress(nullptr);
            r->periods.clear();
            std::vector<std::string> months;
            if (face->GetDataBusinessMonths(count, months)) {
                r->periods = months;
                local.insert(months.begin(), months.end());
            }
        }
        basalt::CloseSplash();
        local.erase("full");
        for (auto it = local.begin(); it != local.end();)
            it = cloudPeriods.count(*it) || !candidates.count(*it) ? local.erase(it) : std::next(it);
        if (!local.empty()) {
            local.insert("full");
            InnerBackup(first, std::vector<std::string>(local.begin(), local.end()));
        }
    } catch (const std::exception& e) {
        if (CancelledByClerk(e)) {
            CloudLog(std::string("CheckIsHaveNeedBackup 用户取消：") + e.what());
        } else {
            ReportRunFailure("TCloudDataAccess.CheckIsHaveNeedBackup异常", e);
        }
    }
    basalt::CloseSplash();
    harrowport::cloud::GetProgressView().Hide();
}

void CloudRestoreDatas(bool first) {
    TCloudDataAccess& run = GetCloudDataAccess();
    run.FCurrentCldInf = nullptr;
    run.continueChosen = false;
    std::vector<CloudRecord*> records;
    std::string message;
    if (!CollectActiveRecords(records, message, false)) return;
    std::vector<portal::TCldGroupdInfo> groups;
    portal::ICorvaneCloudInf* last = nullptr;
    auto end = [&] {
        if (!groups.empty() && last) last->ClearGroupInfos(groups);
    };
    PeriodRunEnd guard;
    try {
        basalt::CloseSplash();
        int year = 0, month = 0;
        TodayYearMonth(year, month);
        first = !AnyStoreHasVersions(records);
        CloudLog(std::string("检查库中的版本信息，isFirst=") + (first ? "1" : "0"));
        std::vector<int> years;
        const std::vector<std::string> candidates = RestoreCandidatePeriods(first, year, month, years);
        const std::set<std::string> inCandidates(candidates.begin(), candidates.end());
        run.candidatePeriods = candidates;
        basalt::SplashStatus("正在检查云端是否有新数据");
        run.splashProgress = true;
        const int step = 100 / static_cast<int>(records.size());
        std::set<std::string> restore;
        std::map<std::string, CloudRecord*> conflicts;
        for (size_t i = 0; i < records.size(); ++i) {
            CloudRecord* r = records[i];
            portal::ICorvaneCloudInf* face = r->Interface();
            run.FCurrentCldInf = face;
            last = face;
            run.currentSubSys = SubSysOf(r);
            face->SetConverData({}, {});
            face->SetOperationProgress(OnCloudProgress);
            StartProgressStep("正在检查云端是否有新数据 ", static_cast<int>(i) * step, 1, step);
            std::vector<std::string> lines, differing, pending;
            const int64_t t0 = RunNowMs();
            DigestCheck([&] {
                if (first)
                    face->CheckHaveNewData(candidates, lines, differing);
                else
                    r->Store().GetChangedVersions(candidates, lines, differing, pending);
            });
            run.timeTotal += static_cast<uint64_t>(RunNowMs() - t0);
            face->ParseGroupInfos(lines, groups);
            std::set<std::string> mine;
            for (const auto& p : differing)
                if (!Listed(pending, p)) {
                    restore.insert(p);
                    mine.insert(p);
                }
            std::vector<std::string> changed;
            face->GetChangedMonths(0, changed);
            for (const auto& p : changed) {
                if (Listed(pending, p)) {
                    restore.insert(p);
                    mine.insert(p);
                    conflicts[p] = r;
                } else if (mine.count(p)) {
                    conflicts[p] = r;
                }
            }
            std::vector<std::string> versioned;
            r->Store().GetVersionMonths(versioned, false);
            for (int y : years) {
                std::vector<std::string> months;
                face->GetDataBusinessMonths(y, months);
                for (const auto& p : months) {
                    if (p == "full" || Listed(versioned, p) || !inCandidates.count(p)) continue;
                    if (mine.count(p)) {
                        conflicts[p] = r;
                        r->Store().MarkPendingRestore(p);
                    }
                }
            }
            face->SetOperationProgress(nullptr);
        }
        basalt::CloseSplash();
        run.splashProgress = false;
        if (first) {
            std::set<std::string> inCloud;
            for (const auto& g : groups) inCloud.insert(g.period);
            CloudLog("当前为首次数据还原：先备份本地有但服务端没有的月数据");
            CheckIsHaveNeedBackup(first, inCloud, inCandidates);
        }
        if (!restore.empty()) {
            try {
                std::string from, to;
                for (const auto& p : restore) {
                    if (p == "full") continue;
                    if (from.empty()) from = p;
                    to = p;
                }
                if (from.size() == 4 && to.size() == 6)
                    for (const auto& p : restore)
                        if (p.size() == 6) {
                            from = p;
                            break;
                        }
                basalt::CloseSplash();
                if (first) {
                    if (!PeriodRunDialogs().restoreQuestion) throw std::runtime_error("云备份的数据恢复询问未接入");
                    if (!PeriodRunDialogs().restoreQuestion(from, to)) {
                        end();
                        return;
                    }
                }
                conflicts.erase("full");
                for (auto it = conflicts.begin(); it != conflicts.end();)
                    it = inCandidates.count(it->first) ? std::next(it) : conflicts.erase(it);
                if (!conflicts.empty()) {
                    run.candidatePeriods.clear();
                    std::vector<std::string> owners;
                    for (const auto& [p, r] : conflicts) {
                        run.candidatePeriods.push_back(p);
                        AddIfMissing(owners, SubSysOf(r));
                    }
                    std::string names;
                    for (const auto& n : owners) names += n + ",";
                    bool cancel = false;
                    OnDealDownloadDict(names, run.candidatePeriods, cancel);
                    if (cancel) {
                        end();
                        return;
                    }
                }
                InnerRestore(std::vector<std::string>(restore.begin(), restore.end()), false);
            } catch (const std::exception& e) {
                if (!CancelledByClerk(e)) throw;
                CloudLog(std::string("CloudRestoreDatas 用户取消：") + e.what());
            }
        }
    } catch (...) {
        end();
        throw;
    }
    end();
}

}  // namespace cloud
