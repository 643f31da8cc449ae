// The version store of one sub-application's data for one company: the
// installation's identity towards the cloud store, the company's account
// link and switch-on state, the store's lock, and the bookkeeping of one
// transfer run. TPubDataStore is the process-wide registry of logged-in
// account links, one per tax number, shared by every version store.
// The program reaches a store through the cloud interfaces' version store
// maker (SetCloudVersionStoreFactory); where that is not installed only the
// tests drive it. SetClientSettings is a seam for tests: the program's
// clients load the installation's store library.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloudstore/cloud_account.h"
#include "portal/shell/cloud/cloud_data_mgnt.h"

namespace cloud {

// Failures of the version store carry the text the user or the log is given.
class CloudRunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the last initialisation ended.
enum class InitState : uint8_t { None = 0, Initialized = 1, Failed = 2, NoSuchUser = 3, BadPassword = 4, BadSmsCode = 5 };
// The state a login message stands for ("[88880006]" no such user, ...).
InitState ClassOfInitMessage(std::string_view message);

// Time spent on one archive of a transfer.
struct TDealFileCapRec {
    std::string archiveName;
    std::string businessMonth;  // "full" when the archive carries no month
    int64_t size = 0;           // bytes of the last file moved
    int64_t moveMs = 0;
    int64_t dealMs = 0;
};

// An archive of the cloud listing with the local description it stands for.
struct TNewerVerPack {
    TQoxFileInfo file;
    cloudstore::TFileDigestInfo entry;
};

// Asked with the sub-system code and the business months whose local and
// cloud data both changed; sets cancel to stop the transfer.
using ConflictHandler =
    std::function<void(const std::string& subSysCode, const std::vector<std::string>& months, bool& cancel)>;

struct TUserShDjxh {
    cloudstore::TUserStatus status = cloudstore::TUserStatus::usUnknow;
    std::string reserved;
    std::string djxh;
};

// "Unknown", "Closed", "Disabled", "Enabled".
std::string UserStatusName(cloudstore::TUserStatus s);

// The installation's identity: "MachineID" (made once) and "ComputerName" of
// section System in the local cloud folder's Config.ini.
struct MachineIdentity {
    std::string machineId;     // braced upper-case GUID
    std::string computerName;  // the set name, or host and user, or "电脑名称未设置"
};
std::string CloudConfigIniFile();
MachineIdentity ReadMachineIdentity();
// The fallback name when none is set: host name and user name joined by "_".
std::string DefaultComputerName(std::string_view host, std::string_view user);

class TPubDataStore {
public:
    static TPubDataStore& Instance();

    // The logged-in account link of a tax number: reused when account code
    // and password are unchanged, logged in again otherwise. No login is
    // tried within 800 ms of a login that found no network. message is a
    // parameter text ("ResultMsgStr=..."); a link whose new login failed is
    // still answered, with the message.
    cloudstore::TCorvaneCloudBackup* GetAccountLink(std::string_view areaCode, std::string_view machineId,
                                             std::string_view computerName, std::string_view taxNumber,
                                             std::string_view djxh, std::string_view accountCode,
                                             std::string_view password, int64_t& modifyCounter,
                                             std::string& message);
    // The shared client of the account operations (no login kept).
    cloudstore::TCorvaneCloudBackup& GetAccountClient(std::string_view machineId, std::string_view computerName);
    // A client of its own for one status query or switch-on.
    std::unique_ptr<cloudstore::TCorvaneCloudBackup> NewClient(std::string_view machineId, std::string_view computerName) const;

    // After a password change the link of the tax number holds the new one.
    void SetLinkPassword(std::string_view taxNumber, std::string_view password);
    bool CachedStatus(std::string_view taxNumber, TUserShDjxh& out) const;
    void CacheStatus(std::string_view taxNumber, cloudstore::TUserStatus status, std::string_view djxh);

    // Where new clients load the store library from and the frame code they
    // are made for; empty: the installation's CloudBackup folder and the
    // running portal's frame code. A seam for tests (see the file's head).
    void SetClientSettings(std::string libraryFolder, std::string frameCode);
    // Forgets every link, status and the last network failure.
    void Clear();

private:
    TPubDataStore() = default;
    bool WithinNetworkPause(int64_t& sinceMs) const;

    // A logged-in client with the account code and password it logged in with.
    struct Link {
        std::unique_ptr<cloudstore::TCorvaneCloudBackup> client;
        std::string accountCode, password;
    };
    std::map<std::string, Link> links_;
    std::map<std::string, TUserShDjxh> statuses_;
    int64_t lastModifyCounter_ = -100;
    std::unique_ptr<cloudstore::TCorvaneCloudBackup> accountClient_;
    std::chrono::steady_clock::time_point lastNetworkFailure_ = std::chrono::steady_clock::now() - std::chrono::milliseconds(900);
    std::string libraryFolder_, frameCode_;
    bool frameCodeSet_ = false;
};

class TFileVerMgnt {
public:
    TFileVerMgnt();
    ~TFileVerMgnt();
    TFileVerMgnt(const TFileVerMgnt&) = delete;
    TFileVerMgnt& operator=(const TFileVerMgnt&) = delete;

    // Setup and identity.
    void SetAreaCode(std::string_view v);
    void SetSoftType(std::string_view v);
    void SetNsrsbh(std::string_view v);
    void SetDjxh(std::string_view v);
    void SetSubSysCode(std::string_view v);
    // Reads the sub-application's "CloudConfig.xml" when there is one.
    void SetSubSysPath(std::string_view v);
    void SetDBConnection(sqldb::Database* db) { data_->SetDBConnection(db); }
    void SetProgressCallback(TCloudDataMgnt::ProgressCallback cb);
    std::string GetConnectName() const { return data_->ConnectName(); }
    void SetMainSysPath(std::string_view v) { mainSysPath_ = std::string(v); }
    void SetAccountCode(std::string_view v);
    void SetPassword(std::string_view v) { password_ = std::string(v); }
    void SetCompanyName(std::string_view v) { companyName_ = std::string(v); }
    bool SetComputerName(std::string_view name);
    std::string GetComputerName();

    const std::string& AreaCode() const { return areaCode_; }
    const std::string& SoftType() const { return softType_; }
    const std::string& Nsrsbh() const { return nsrsbh_; }
    const std::string& Djxh() const { return djxh_; }
    const std::string& SubSysCode() const { return subSysCode_; }
    const std::string& SubSysPath() const { return subSysPath_; }
    const std::string& MainSysPath() const { return mainSysPath_; }
    const std::string& AccountCode() const { return accountCode_; }
    const std::string& Password() const { return password_; }
    const std::string& SpaceName() const { return spaceName_; }
    const std::string& CompanyName() const { return companyName_; }
    // MachineID + "_" + the program's folder.
    std::string StoreMachineId() const;
    InitState GetInitState() const { return initState_; }
    bool Initialized() const { return initialized_; }
    bool ServiceEffective() const { return serviceEffective_; }
    bool AccountExists() const { return accountExists_; }
    int64_t ModifyCounter() const { return modifyCounter_; }
    cloudstore::TCorvaneCloudBackup* AccountLink() const { return link_; }
    // The backup manager of the sub-application's database.
    TCloudDataMgnt& DataMgnt() { return *data_; }

    // Account and status.
    void Initialize();
    void EnsureInit();
    void EnsureReady(bool requireSwitchedOn);
    bool isRegister();
    bool IsRegistered();
    bool SetCloudUserStatus(bool switchOn, std::string_view mobile, std::string_view password,
                            std::string_view accountCode, std::string& outMessage);
    std::string GetCachedDjxh();
    bool GetLinkMobile(std::string& mobile) const;
    bool GetValidCode(std::string_view accountCode, std::string& outMessage);
    bool GetValidCodeForMobile(std::string_view accountCode, std::string_view mobile, std::string& outMessage);
    bool ResetPassword(std::string_view accountCode, std::string_view validCode, std::string_view newPassword,
                       std::string& outMessage);
    bool UpdateMobile(std::string_view accountCode, std::string_view password, std::string_view newMobile,
                      std::string_view validCode, std::string& outMessage);
    bool UpdatePassword(std::string_view accountCode, std::string_view oldPassword, std::string_view newPassword,
                        std::string& outMessage);
    bool ObtainMobile(std::string_view accountCode, std::string& mobile, std::string& outMessage);
    bool WriteServerLog(int logType, std::string_view text);
    // The message without "ResultMsgStr=", shown in the information box.
    static void ShowCloudMessage(std::string_view text);

    // Lock of the company's folder in the store: 1 taken, 2 held by another
    // installation, 0 failure (message under ResultMsgStr of params).
    int Lock(bool force, std::string& params);
    // The lock a transfer holds while it writes the store; false with the
    // store's message ("[code]text") when it cannot be taken or given back.
    bool LockData(std::string& message);
    bool UnlockData(std::string& message);
    std::string GetLockPath() const { return "\\" + softType_ + "\\" + areaCode_ + "\\"; }

    // Local version information (the backup manager's).
    bool GetVersionMonths(MonthList& list, bool firstOnly) { return data_->GetVersionMonths(list, firstOnly); }
    void GetVersions(const MonthList& months, std::vector<std::string>& list) { data_->GetVersions(months, list); }
    void CreateVersionRecord(const std::string& month) { data_->CreateVersionRecord(month); }
    int GetMaxVer() { return data_->GetMaxVer(); }
    void GetModifyMonths(int year, MonthList& list) { data_->GetModifyMonths(year, list); }
    bool GetDataBusinessMonths(int count, MonthList& list) { return data_->GetDataBusinessMonths(count, list); }
    bool MakeData(const MonthList& months) { return data_->MakeData(months); }
    bool CallOnDealEvent(int event, const std::vector<std::string>& values, const std::string& text) {
        return data_->CallOnDealEvent(event, values, text);
    }
    bool LinkSubSystem(TFileVerMgnt& other) { return data_->LinkSubSystem(other.subSysCode_, other.data_.get()); }
    void ClearLinks() { data_->ClearLinks(); }
    void StartTransaction() { data_->StartTransaction(); }
    void Commit() { data_->Commit(); }
    void RollbackTransaction() { data_->RollbackTransaction(); }

    // Transfers. SyncDatas sends the pending changes: export, then, under
    // the store's lock, the comparison with the cloud listing, conflicts,
    // archives and the uploads; the number of archives whose new versions
    // were recorded.
    int SyncDatas(const ConflictHandler& onConflict);
    // mode 0 exchange, 1 restore from the cloud, 2 nothing.
    int RestoreDatas(const MonthList& months, int mode, const ConflictHandler& onConflict);
    bool GetNewerVersions(const MonthList& months, bool olderToo, std::vector<std::string>* pendingRestoreMonths,
                          std::vector<std::string>& groupLines, std::vector<std::string>& newerMonths);
    void SetConflictChoices(const std::vector<std::string>& keepLocal, const std::vector<std::string>& takeCloud);
    // Whether the month was decided, and whether the local data are kept.
    bool GetConflictChoice(const std::string& month, bool& keepLocal) const;

    // Run bookkeeping.
    // key: the archive's cloud folder and name (letter case ignored).
    TDealFileCapRec& GetTimeCostRecord(std::string_view key, std::string_view archiveName,
                                       std::string_view businessMonth);
    std::string GetTimeCostSummary() const;
    void ResetRunInfo();
    std::string exportError, importError, downloadError, uploadError;

private:
    void Progress(const std::string& text, int position);
    void PrepareTransfer();
    void ClearTransferState();
    bool CheckDataConsistency(int base, int span);
    // False when the user cancelled.
    bool AskConflicts(const ConflictHandler& onConflict);
    // The month's recorded choice, else the user's; false when cancelled.
    bool ChooseForMonth(const std::string& month, bool& keepLocal);
    bool DecideGroup(TDirGroupData* group, bool restoring);
    int UploadChangedArchives(int base, int span);
    int UploadUnderLock(int base, const char* run);
    // Rolls back, keeps what the store accepted, raises run + "异常：" + why.
    [[noreturn]] void FailTransfer(const char* run, const std::exception& e);
    void RecordGroupVersion(TDirGroupData* group, int64_t version);
    void KeepUploadedArchives();
    void CompareWithNewer(const MonthList& months, int mode, int base, int span);
    bool DownLoadFile(TDirGroupData* group, const cloudstore::TFileDigestInfo& entry, int mode);
    bool OpenDownloadedArchive(TDirGroupData* group, const std::string& archive, int mode, int64_t version);
    std::string GroupKey(const TDirGroupData* g) const { return g->first.cloudFolderPath + g->first.archiveName; }
    TDealFileCapRec& TimeCost(const TDirGroupData* g);
    std::string UserConfigFile() const;
    bool ReadSwitchedOn() const;
    void WriteSwitchedOn(bool on) const;
    void ForgetLink();

    std::unique_ptr<TCloudDataMgnt> data_;
    TCloudDataMgnt::ProgressCallback progress_;
    std::string areaCode_, softType_, nsrsbh_, djxh_, subSysCode_, subSysPath_, mainSysPath_;
    MachineIdentity identity_;
    std::string accountCode_ = "001", spaceName_ = "def", password_;
    std::string regMobile_, statusMobile_, companyName_;
    cloudstore::TCorvaneCloudBackup* link_ = nullptr;
    int64_t modifyCounter_ = 0;
    bool initialized_ = false;
    InitState initState_ = InitState::None;
    bool serviceEffective_ = false;
    bool accountExists_ = false;
    std::map<std::string, TDealFileCapRec> timeCosts_;
    // Keyed by cloud folder + archive name; the newer ones are keys of cloudPacks_.
    std::map<std::string, TNewerVerPack> cloudPacks_;
    std::set<std::string> newerPacks_;
    std::vector<cloudstore::TFileDigestInfo> listing_;
    std::set<std::string> overwriteCloud_, overwriteLocal_;
    // Archives the store accepted in the running upload, with their versions.
    std::vector<std::pair<TDirGroupData*, int64_t>> uploaded_;
};

}  // namespace cloud
