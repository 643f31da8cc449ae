// A version store that answers as each test sets it and records the calls
// that matter (lock, unlock, setup), for the cloud interfaces' tests.
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "portal/shell/cloud/cloud_service.h"

namespace cloudtest {

// Tests and fakes hold the same script through a shared_ptr: the test sets the answers, also
// between two calls, and the fakes read them when asked. Several fakes on one script append to one
// list of calls, so the order across stores can be checked.
struct StoreScript {
    std::vector<std::string> calls;
    // Initialize raises this text when not empty; otherwise logs in.
    std::string initError;
    // Initialize calls it first: a store request a test makes there.
    std::function<void()> onInitialize;
    // InitState gives this number after an Initialize that raised initError; a success gives 1,
    // and a fake not yet initialized 0.
    int initStateOnError = 2;
    bool cloudOn = true;        // isRegister
    bool accountExists = true;  // IsRegistered
    int lockAnswer = 1;
    std::string lockWhy;
    bool unlockOk = true;
    bool switchOk = true;
    std::string switchMessage;
    std::string connectName = "DKDJ";
    // Counts constructions and is not lowered when a fake goes away, so it tells how many stores
    // the tested code created.
    int stores = 0;
    // The runs' view of the data: the periods that hold business data, those
    // the local store has versions for, those with modification records,
    // and the digest check's answer (group lines "period|time|version|",
    // differing periods, periods with the pending-restore mark).
    std::vector<std::string> businessMonths;
    std::vector<std::string> versionMonths;
    std::vector<std::string> changedMonths;
    std::vector<std::string> groupLines;
    std::vector<std::string> differing;
    std::vector<std::string> pendingRestore;
    std::string digestError;
    // A period transfer asks the conflict handler about these periods (and
    // fails as the version store does when it is cancelled), or fails with
    // transferError.
    std::vector<std::string> conflictPeriods;
    std::string transferError;
    bool makeDataOk = true;
    int64_t modifyId = 7;
};

class FakeVersionStore : public cloud::CloudVersionStore {
public:
    // The body has to use s_, since the parameter s has been moved from by then.
    explicit FakeVersionStore(std::shared_ptr<StoreScript> s) : s_(std::move(s)) { ++s_->stores; }
    void SetAreaCode(const std::string& v) override { area_ = v; }
    void SetSoftType(const std::string&) override {}
    // A different number ends the active login, the same number keeps it; SetPassword does
    // likewise. state_ is not touched, so InitState can still be 1 while GetActive is false.
    void SetNsrsbh(const std::string& v) override {
        if (v != nsrsbh_) active_ = false;
        nsrsbh_ = v;
    }
    void SetDjxh(const std::string& v) override { djxh_ = v; }
    void SetSubSysCode(const std::string& v) override { code_ = v; }
    void SetAccountCode(const std::string& v) override { account_ = v; }
    void SetPassword(const std::string& v) override {
        if (v != password_) active_ = false;
        password_ = v;
    }
    void SetMainSysPath(const std::string&) override {}
    void SetSubSysPath(const std::string&) override {}
    void SetDBConnection(std::shared_ptr<basalt::IDBConnection>) override { s_->calls.push_back("SetDBConnection"); }
    std::string Nsrsbh() const override { return nsrsbh_; }
    std::string Djxh() const override { return djxh_; }
    std::string Password() const override { return password_; }
    std::string AccountCode() const override { return account_; }
    std::string ConnectName() const override { return s_->connectName; }
    std::string SubSysName() const override { return code_; }
    int InitState() const override { return state_; }
    int64_t ModifyId() const override { return s_->modifyId; }
    // The hook runs before initError is looked at, so it may set or clear that text for the very
    // call it runs in. A failure also ends a login that was active.
    void Initialize() override {
        s_->calls.push_back("Initialize:" + nsrsbh_ + ":" + password_);
        if (s_->onInitialize) s_->onInitialize();
        if (!s_->initError.empty()) {
            state_ = s_->initStateOnError;
            active_ = false;
            throw std::runtime_error(s_->initError);
        }
        state_ = 1;
        active_ = true;
    }
    bool GetActive() override { return active_; }
    bool isRegister() override { return s_->cloudOn; }
    bool IsRegistered() override { return s_->accountExists; }
    // The recorded entry puts the account before the password, unlike the parameters: switching on
    // with mobile 138, password p and account 001 gives SetCloudUserStatus:1:138:001:p. A refused
    // switch leaves cloudOn as it was, and switchMessage is handed out either way.
    bool SetCloudUserStatus(bool on, const std::string& mobile, const std::string& password,
                            const std::string& account, std::string& message) override {
        s_->calls.push_back(std::string("SetCloudUserStatus:") + (on ? "1" : "0") + ":" + mobile + ":" + account + ":" +
                            password);
        message = s_->switchMessage;
        if (s_->switchOk) s_->cloudOn = on;
        return s_->switchOk;
    }
    // Neither the login nor an earlier lock is considered: the answer is lockAnswer as set, with
    // lockWhy as the message whatever the answer.
    int Lock(bool force, std::string& message) override {
        s_->calls.push_back(std::string("Lock:") + (force ? "1" : "0") + ":" + nsrsbh_);
        message = s_->lockWhy;
        return s_->lockAnswer;
    }
    bool UnlockData(std::string& message) override {
        s_->calls.push_back("Unlock:" + nsrsbh_);
        message = s_->unlockOk ? "" : "[88000002]解锁被拒绝";
        return s_->unlockOk;
    }
    int SyncDatas(portal::CloudConflictHandler) override {
        s_->calls.push_back("SyncDatas");
        return 1;
    }
    // The steps have a fixed order: record, report progress, ask about conflicts, fail. A
    // cancelled question raises its own text, so transferError is not reached then. Mode 1 with
    // two periods is recorded as RestoreDatas:1:202401:202402.
    int RestoreDatas(const std::vector<std::string>& periods, int mode,
                     portal::CloudConflictHandler onConflict) override {
        std::string joined;
        for (const auto& p : periods) joined += ":" + p;
        s_->calls.push_back("RestoreDatas:" + std::to_string(mode) + joined);
        if (progress_) progress_("", 2, 1);
        // Asks about conflictPeriods as set, whether or not they are among the periods to restore.
        // cancel starts as false, so a handler that leaves it alone lets the transfer go on.
        if (!s_->conflictPeriods.empty() && onConflict) {
            bool cancel = false;
            onConflict(code_, s_->conflictPeriods, cancel);
            if (cancel) throw std::runtime_error("RestoreDatas异常：用户取消操作！");
        }
        if (!s_->transferError.empty()) throw std::runtime_error(s_->transferError);
        return 1;
    }
    // Recorded as CheckHaveNewData, not under its own name. The pending periods are collected but
    // dropped, as this call has no output for them.
    bool GetNewerVersions(const std::vector<std::string>& periods, std::vector<std::string>& groupLines,
                          std::vector<std::string>& differing) override {
        std::vector<std::string> pending;
        return Digest("CheckHaveNewData", periods, groupLines, differing, pending);
    }
    bool GetChangedVersions(const std::vector<std::string>& periods, std::vector<std::string>& groupLines,
                            std::vector<std::string>& differing, std::vector<std::string>& pending) override {
        return Digest("GetChangedVersions", periods, groupLines, differing, pending);
    }
    // With firstOnly the list is cut to its first entry, so the script has to list the periods in
    // the order the test relies on. An empty list gives false.
    bool GetVersionMonths(std::vector<std::string>& periods, bool firstOnly) override {
        periods = s_->versionMonths;
        if (firstOnly && periods.size() > 1) periods.resize(1);
        return !periods.empty();
    }
    // Leaves pendingRestore alone, so a later GetChangedVersions does not report the period unless
    // the test adds it.
    void MarkPendingRestore(const std::string& period) override { s_->calls.push_back("Mark:" + period); }
    bool CallOnDealEvent(int phase, const std::vector<std::string>&) override {
        s_->calls.push_back("OnDealEvent:" + std::to_string(phase));
        return true;
    }
    // A call with both lists empty leaves no entry. Otherwise the cloud periods stand before the
    // bar and the local ones behind it: 202401 against 202402 and 202403 gives
    // Choices:202401,|202402,202403,
    void SetConflictChoices(const std::vector<std::string>& cloud, const std::vector<std::string>& local) override {
        if (cloud.empty() && local.empty()) return;
        std::string text = "Choices:";
        for (const auto& p : cloud) text += p + ",";
        text += "|";
        for (const auto& p : local) text += p + ",";
        s_->calls.push_back(text);
    }
    void SetComputerName(const std::string& name) override { computer_ = name; }
    std::string GetComputerName() override { return computer_; }
    // Below 2000, n does not narrow the scripted list. From 2000 on it is a year: 2024 keeps
    // 202401 and drops 202312. An empty result is still a success.
    bool GetDataBusinessMonths(int n, std::vector<std::string>& periods) override {
        s_->calls.push_back("Months:" + std::to_string(n));
        periods.clear();
        for (const auto& p : s_->businessMonths)
            if (n < 2000 || p.rfind(std::to_string(n), 0) == 0) periods.push_back(p);
        return true;
    }
    // Only the first period is recorded, so a call with several looks like a call with one.
    bool MakeData(const std::vector<std::string>& periods) override {
        s_->calls.push_back("MakeData:" + (periods.empty() ? std::string() : periods[0]));
        return s_->makeDataOk;
    }
    void SetProgressCallback(portal::CloudProgressHandler onProgress) override { progress_ = std::move(onProgress); }
    void AppendModifyRecord(const std::string& table, const std::string& regID, const std::string&,
                            const std::string&, const std::string&, const std::string&, const std::string& month,
                            const std::string&) override {
        s_->calls.push_back("AppendModifyRecord:" + table + ":" + regID + ":" + month);
    }
    void StartTransaction() override {}
    void Commit() override {}
    void RollbackTransaction() override {}
    void GetAllAccountList(std::vector<std::string>&) override {}
    // A year is recognised from 1990 on here, not from 2000 as in GetDataBusinessMonths.
    void GetModifyMonths(int n, std::vector<std::string>& periods) override {
        periods.clear();
        for (const auto& p : s_->changedMonths)
            if (n < 1990 || p.rfind(std::to_string(n), 0) == 0) periods.push_back(p);
    }
    void GetLocalFileInfo(const std::vector<std::string>&, std::vector<std::string>&) override {}
    bool ObtainMobile(const std::string&, std::string&, std::string&) override { return true; }
    bool GetValidCode(const std::string&, std::string&) override { return true; }
    bool GetValidCodeForMobile(const std::string&, const std::string&, std::string&) override { return true; }
    // Sets password_ directly and not through SetPassword, so the active login stays.
    // UpdatePassword does the same and does not compare the old password.
    bool ResetPassword(const std::string&, const std::string&, const std::string& p, std::string&) override {
        password_ = p;
        return true;
    }
    bool UpdatePassword(const std::string&, const std::string&, const std::string& p, std::string&) override {
        password_ = p;
        return true;
    }
    bool UpdateMobile(const std::string&, const std::string&, const std::string&, const std::string&,
                      std::string&) override {
        return true;
    }
    bool GetLinkMobile(std::string& mobile) override {
        mobile = "13800000000";
        return true;
    }
    // Both ends are named by their sub-system code, since SubSysName returns the code here:
    // linking 56 to 67 gives Link:56->67.
    void LinkSubSystem(cloud::CloudVersionStore& other) override {
        s_->calls.push_back("Link:" + code_ + "->" + other.SubSysName());
    }
    void ClearLinks() override { s_->calls.push_back("ClearLinks:" + code_); }
    bool WriteServerLog(int, const std::string& text, std::string&) override {
        s_->calls.push_back("ServerLog:" + text);
        return true;
    }

private:
    // The call is recorded before digestError is raised, so a failed check still shows in calls.
    // The scripted lists are then narrowed to the periods asked for; with no periods the three
    // results are empty and the answer is false.
    bool Digest(const char* call, const std::vector<std::string>& periods, std::vector<std::string>& groupLines,
                std::vector<std::string>& differing, std::vector<std::string>& pending) {
        std::string joined;
        for (const auto& p : periods) joined += ":" + p;
        s_->calls.push_back(call + joined);
        if (!s_->digestError.empty()) throw std::runtime_error(s_->digestError);
        const std::set<std::string> asked(periods.begin(), periods.end());
        groupLines.clear();
        differing.clear();
        pending.clear();
        // The period is the text before the first bar: 202401|t|3| belongs to 202401. A line
        // without a bar is compared whole.
        for (const auto& line : s_->groupLines)
            if (asked.count(line.substr(0, line.find('|')))) groupLines.push_back(line);
        for (const auto& p : s_->differing)
            if (asked.count(p)) differing.push_back(p);
        for (const auto& p : s_->pendingRestore)
            if (asked.count(p)) pending.push_back(p);
        // Group lines or pending marks alone do not make this true; it takes a differing period
        // among those asked for.
        return !differing.empty();
    }

    std::shared_ptr<StoreScript> s_;
    portal::CloudProgressHandler progress_;
    std::string area_, nsrsbh_, djxh_, code_, account_, password_, computer_;
    int state_ = 0;
    bool active_ = false;
};

}  // namespace cloudtest
