// TFileVerMgnt as the registry's CloudVersionStore: setters and operations
// pass through; the sub-application's connection becomes the SQLite
// database the backup manager works on.
#include "portal/shell/cloud/file_ver_store.h"

#include <stdexcept>

#include "contracts/values/func_params.h"
#include "platform/basalt/db_sqlite.h"
#include "portal/shell/cloud/file_ver_mgnt.h"

namespace cloud {
namespace {

// Picks the readable text out of the manager's parameter text. For example, "ResultMsgStr=abc"
// comes back as "abc".
std::string ParamsMessage(const std::string& params) { return portal::GetFuncParamsValue(params, "ResultMsgStr"); }

// Messages reach the caller in three ways. SetCloudUserStatus and Lock overwrite message whatever
// the result, the methods that go through Relay set it only on failure, and UnlockData hands the
// manager's text on untouched. A new method has to pick the way that matches what the manager
// writes.
class FileVerStore final : public CloudVersionStore {
public:
    void SetAreaCode(const std::string& v) override { s_.SetAreaCode(v); }
    void SetSoftType(const std::string& v) override { s_.SetSoftType(v); }
    void SetNsrsbh(const std::string& v) override { s_.SetNsrsbh(v); }
    void SetDjxh(const std::string& v) override { s_.SetDjxh(v); }
    void SetSubSysCode(const std::string& v) override { s_.SetSubSysCode(v); }
    void SetAccountCode(const std::string& v) override { s_.SetAccountCode(v); }
    void SetPassword(const std::string& v) override { s_.SetPassword(v); }
    void SetMainSysPath(const std::string& v) override { s_.SetMainSysPath(v); }
    void SetSubSysPath(const std::string& v) override { s_.SetSubSysPath(v); }
    void SetDBConnection(std::shared_ptr<basalt::IDBConnection> connection) override {
        // The database pointer is taken while connection still holds the object, because the move
        // two steps later empties it. A null connection and one with no SQLite database behind it
        // both end in the same exception, thrown before either member changes, so an earlier
        // connection stays in use.
        sqldb::Database* db = connection ? basalt::SqliteDatabaseOf(*connection) : nullptr;
        if (!db) throw std::runtime_error("传入的连接不能为空!");
        connection_ = std::move(connection);  // keeps the database open
        s_.SetDBConnection(db);
    }
    std::string Nsrsbh() const override { return s_.Nsrsbh(); }
    std::string Djxh() const override { return s_.Djxh(); }
    std::string Password() const override { return s_.Password(); }
    std::string AccountCode() const override { return s_.AccountCode(); }
    std::string ConnectName() const override { return s_.GetConnectName(); }
    std::string SubSysName() const override { return s_.SubSysCode(); }
    // Callers get the bare number of the enumerator, so a bad password arrives as 4 and a bad SMS
    // code as 5. Renumbering the enum changes what they see.
    int InitState() const override { return static_cast<int>(s_.GetInitState()); }
    int64_t ModifyId() const override { return s_.ModifyCounter(); }

    void Initialize() override { s_.Initialize(); }
    // Active means only that an account link is held. How the last initialisation ended has to be
    // read from InitState.
    bool GetActive() override { return s_.AccountLink() != nullptr; }
    bool isRegister() override { return s_.isRegister(); }
    bool IsRegistered() override { return s_.IsRegistered(); }
    bool SetCloudUserStatus(bool on, const std::string& mobile, const std::string& password,
                            const std::string& account, std::string& message) override {
        std::string params;
        bool ok = s_.SetCloudUserStatus(on, mobile, password, account, params);
        // The message is copied on success as well, so text the caller had in the string before is
        // replaced in either case.
        message = ParamsMessage(params);
        return ok;
    }
    int Lock(bool force, std::string& message) override {
        std::string params;
        // The result has three values and must not be read as a bool: 2 is not zero, yet the lock
        // belongs to another installation. The message is filled for 1, 2 and 0 alike.
        int r = s_.Lock(force, params);
        message = ParamsMessage(params);
        return r;
    }
    // The manager answers here with the store's own "[code]text" and not with a parameter text, so
    // ParamsMessage must not be applied.
    bool UnlockData(std::string& message) override { return s_.UnlockData(message); }
    int SyncDatas(portal::CloudConflictHandler onConflict) override { return s_.SyncDatas(onConflict); }
    int RestoreDatas(const std::vector<std::string>& months, int mode,
                     portal::CloudConflictHandler onConflict) override {
        return s_.RestoreDatas(months, mode, onConflict);
    }
    bool GetNewerVersions(const std::vector<std::string>& periods, std::vector<std::string>& groupLines,
                          std::vector<std::string>& differing) override {
        // This asks for newer versions only. The null pointer says that no list of months waiting
        // for a restore is wanted.
        return s_.GetNewerVersions(periods, false, nullptr, groupLines, differing);
    }
    bool GetChangedVersions(const std::vector<std::string>& periods, std::vector<std::string>& groupLines,
                            std::vector<std::string>& differing, std::vector<std::string>& pendingRestore) override {
        // Same query as GetNewerVersions with the older versions included. The manager takes the
        // pending list before the two result lists, while this interface has it last, so the
        // arguments change places.
        return s_.GetNewerVersions(periods, true, &pendingRestore, groupLines, differing);
    }
    bool GetVersionMonths(std::vector<std::string>& periods, bool firstOnly) override {
        return s_.GetVersionMonths(periods, firstOnly);
    }
    // A month is marked by creating a version record for it in the local data; no transfer is
    // started here.
    void MarkPendingRestore(const std::string& period) override { s_.CreateVersionRecord(period); }
    bool CallOnDealEvent(int phase, const std::vector<std::string>& periods) override {
        return s_.CallOnDealEvent(phase, periods, "");
    }
    void SetConflictChoices(const std::vector<std::string>& overwriteCloud,
                            const std::vector<std::string>& overwriteLocal) override {
        // The first list holds the months whose local data win, the second those where the cloud
        // wins. With "202403" in overwriteCloud, the manager records that March keeps the local
        // data. Both lists have the same type, so the compiler would not notice them swapped.
        s_.SetConflictChoices(overwriteCloud, overwriteLocal);
    }
    void SetComputerName(const std::string& name) override { s_.SetComputerName(name); }
    std::string GetComputerName() override { return s_.GetComputerName(); }
    bool GetDataBusinessMonths(int n, std::vector<std::string>& periods) override {
        return s_.GetDataBusinessMonths(n, periods);
    }
    bool MakeData(const std::vector<std::string>& periods) override { return s_.MakeData(periods); }
    void SetProgressCallback(portal::CloudProgressHandler onProgress) override {
        s_.SetProgressCallback(std::move(onProgress));
    }
    void AppendModifyRecord(const std::string& tableName, const std::string& regID, const std::string& nsrsbh,
                            const std::string& packName, const std::string& restoreFilter, const std::string& filter,
                            const std::string& businessMonth, const std::string& subGroupName) override {
        // The interface has no parameter for the manager's third argument, so records added
        // through this store always carry false there.
        s_.DataMgnt().AppendModifyRecord(tableName, regID, false, nsrsbh, packName, restoreFilter, filter,
                                         businessMonth, subGroupName);
    }
    void StartTransaction() override { s_.StartTransaction(); }
    void Commit() override { s_.Commit(); }
    void RollbackTransaction() override { s_.RollbackTransaction(); }
    // One account per company here: the store keeps no list of others.
    void GetAllAccountList(std::vector<std::string>& accounts) override { accounts.clear(); }
    // Here n lands in the manager's year parameter, whereas in GetDataBusinessMonths it is a
    // count.
    void GetModifyMonths(int n, std::vector<std::string>& periods) override { s_.GetModifyMonths(n, periods); }
    void GetLocalFileInfo(const std::vector<std::string>& periods, std::vector<std::string>& info) override {
        s_.GetVersions(periods, info);
    }
    bool ObtainMobile(const std::string& account, std::string& mobile, std::string& message) override {
        // The lambda captures by reference, which works because Relay calls it before returning.
        // The manager writes mobile directly and only the message takes the way through p.
        return Relay(message, [&](std::string& p) { return s_.ObtainMobile(account, mobile, p); });
    }
    bool GetValidCode(const std::string& account, std::string& message) override {
        return Relay(message, [&](std::string& p) { return s_.GetValidCode(account, p); });
    }
    bool GetValidCodeForMobile(const std::string& account, const std::string& mobile, std::string& message) override {
        return Relay(message, [&](std::string& p) { return s_.GetValidCodeForMobile(account, mobile, p); });
    }
    bool ResetPassword(const std::string& account, const std::string& code, const std::string& newPassword,
                       std::string& message) override {
        return Relay(message, [&](std::string& p) { return s_.ResetPassword(account, code, newPassword, p); });
    }
    bool UpdatePassword(const std::string& account, const std::string& oldPassword, const std::string& newPassword,
                        std::string& message) override {
        return Relay(message, [&](std::string& p) { return s_.UpdatePassword(account, oldPassword, newPassword, p); });
    }
    bool UpdateMobile(const std::string& account, const std::string& password, const std::string& mobile,
                      const std::string& code, std::string& message) override {
        return Relay(message, [&](std::string& p) { return s_.UpdateMobile(account, password, mobile, code, p); });
    }
    bool GetLinkMobile(std::string& mobile) override { return s_.GetLinkMobile(mobile); }
    void LinkSubSystem(CloudVersionStore& other) override {
        // Linking needs the other store's manager, so only another FileVerStore can be linked and
        // any other kind is ignored without an error. The manager passes on a plain pointer to the
        // other's backup manager, not ownership of it.
        if (auto* o = dynamic_cast<FileVerStore*>(&other)) s_.LinkSubSystem(o->s_);
    }
    void ClearLinks() override { s_.ClearLinks(); }
    bool WriteServerLog(int logType, const std::string& text, std::string& message) override {
        bool ok = s_.WriteServerLog(logType, text);
        // The manager returns only a bool for this call, so the failure text is made up here. On
        // success message keeps its earlier content.
        if (!ok) message = "写服务端日志失败";
        return ok;
    }

    // Runs one account operation with a fresh parameter text and turns that into a plain message
    // if it fails. A call that returns false and leaves "ResultMsgStr=abc" gives the caller "abc".
    // After a success message is left alone, so callers must go by the bool and not by whether the
    // text is empty.
    template <class Call>
    static bool Relay(std::string& message, Call call) {
        std::string params;
        bool ok = call(params);
        if (!ok) message = ParamsMessage(params);
        return ok;
    }

    TFileVerMgnt& Mgnt() { return s_; }

private:
    TFileVerMgnt s_;
    std::shared_ptr<basalt::IDBConnection> connection_;
};

}  // namespace

// The caller owns the new store. It has no database yet: SetDBConnection has to supply one before
// operations that work on local data.
std::unique_ptr<CloudVersionStore> MakeFileVerStore() { return std::make_unique<FileVerStore>(); }

// The pointer form of the cast gives null for a foreign store where the reference form would
// throw. The manager is a member of the store, so the returned pointer is valid only while the
// store lives.
TFileVerMgnt* FileVerMgntOf(CloudVersionStore& store) {
    auto* s = dynamic_cast<FileVerStore*>(&store);
    return s ? &s->Mgnt() : nullptr;
}

}  // namespace cloud
