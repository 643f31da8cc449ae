// A version store that answers as each test sets it and records the calls
// that matter (lock, unlock, setup), for the cloud interfaces' tests.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "portal/shell/cloud/cloud_service.h"

namespace cloudtest {

struct StoreScript {
    std::vector<std::string> calls;
    // Initialize raises this text when not empty; otherwise logs in.
    std::string initError;
    int initStateOnError = 2;
    bool cloudOn = true;        // isRegister
    bool accountExists = true;  // IsRegistered
    int lockAnswer = 1;
    std::string lockWhy;
    bool unlockOk = true;
    bool switchOk = true;
    std::string switchMessage;
    std::string connectName = "DKDJ";
    int stores = 0;
};

class FakeVersionStore : public cloud::CloudVersionStore {
public:
    explicit FakeVersionStore(std::shared_ptr<StoreScript> s) : s_(std::move(s)) { ++s_->stores; }
    void SetAreaCode(const std::string& v) override { area_ = v; }
    void SetSoftType(const std::string&) override {}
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
    int64_t ModifyId() const override { return 7; }
    void Initialize() override {
        s_->calls.push_back("Initialize:" + nsrsbh_ + ":" + password_);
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
    bool SetCloudUserStatus(bool on, const std::string& mobile, const std::string& password,
                            const std::string& account, std::string& message) override {
        s_->calls.push_back(std::string("SetCloudUserStatus:") + (on ? "1" : "0") + ":" + mobile + ":" + account + ":" +
                            password);
        message = s_->switchMessage;
        if (s_->switchOk) s_->cloudOn = on;
        return s_->switchOk;
    }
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
    int RestoreDatas(const std::vector<std::string>&, int mode, portal::CloudConflictHandler) override {
        s_->calls.push_back("RestoreDatas:" + std::to_string(mode));
        return 1;
    }
    bool GetNewerVersions(const std::vector<std::string>&, std::vector<std::string>&,
                          std::vector<std::string>&) override {
        return false;
    }
    void SetConflictChoices(const std::vector<std::string>&, const std::vector<std::string>&) override {}
    void SetComputerName(const std::string& name) override { computer_ = name; }
    std::string GetComputerName() override { return computer_; }
    bool GetDataBusinessMonths(int, std::vector<std::string>&) override { return true; }
    bool MakeData(const std::vector<std::string>&) override { return true; }
    void SetProgressCallback(portal::CloudProgressHandler) override {}
    void AppendModifyRecord(const std::string& table, const std::string& regID, const std::string&,
                            const std::string&, const std::string&, const std::string&, const std::string& month,
                            const std::string&) override {
        s_->calls.push_back("AppendModifyRecord:" + table + ":" + regID + ":" + month);
    }
    void StartTransaction() override {}
    void Commit() override {}
    void RollbackTransaction() override {}
    void GetAllAccountList(std::vector<std::string>&) override {}
    void GetModifyMonths(int, std::vector<std::string>&) override {}
    void GetLocalFileInfo(const std::vector<std::string>&, std::vector<std::string>&) override {}
    bool ObtainMobile(const std::string&, std::string&, std::string&) override { return true; }
    bool GetValidCode(const std::string&, std::string&) override { return true; }
    bool GetValidCodeForMobile(const std::string&, const std::string&, std::string&) override { return true; }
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
    void LinkSubSystem(cloud::CloudVersionStore& other) override {
        s_->calls.push_back("Link:" + code_ + "->" + other.SubSysName());
    }
    void ClearLinks() override { s_->calls.push_back("ClearLinks:" + code_); }
    bool WriteServerLog(int, const std::string& text, std::string&) override {
        s_->calls.push_back("ServerLog:" + text);
        return true;
    }

private:
    std::shared_ptr<StoreScript> s_;
    std::string area_, nsrsbh_, djxh_, code_, account_, password_, computer_;
    int state_ = 0;
    bool active_ = false;
};

}  // namespace cloudtest
