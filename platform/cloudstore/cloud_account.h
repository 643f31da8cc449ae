// The cloud store account of one company: its identity, account code and
// password, the login and what the store hands back with it (token, storage
// key, modification counter, mobile), and the file and account operations of
// TCorvaneCloud with the network test, the login, the retries and the meaning
// of result codes added. Failures put their message under "ResultMsgStr" of
// the caller's parameter string and leave its other keys alone.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloudstore/cloud_client.h"

namespace cloudstore {

enum class TUserStatus { usUnknow = 0, usClosed = 1, usDisabled = 2, usEnabled = 3 };

struct TUserInfo {
    std::string machineId, taxNumber, registrationNumber, password, areaCode, accountCode;
};

struct TUploadFileResult {
    int code = 0;
    std::string fileId, storeFolder;
    int64_t version = 0, modifyFlag = 0;
    std::string createTime;
    int attempts = 0;
};

struct TDownloadFileResult {
    int code = 0;
    std::string fileId, storePath, localFile;
    int attempts = 0;
};

struct TFileDigestInfo {
    int64_t fileSize = 0;
    std::string fileUrl, id, modifyTime, name, type, customFileId, customFileFolder, md5;
    int64_t version = 0;
    std::string bz;
};
using TFileDigestInfoList = std::vector<TFileDigestInfo>;

// One file to send: whose, from where to which store folder and path (store
// form), and what the attempts so far came to.
struct TUploadInfo {
    TUserInfo user;
    std::string storeFolder, storePath, fileName, localFile, callerText;
    TUploadFileResult result;
};

// One file to fetch: whose, the file's store ID or store path, the local
// target, and what the attempts so far came to.
struct TDownloadInfo {
    TUserInfo user;
    std::string idOrPath, localFile;
    bool byId = false;
    TDownloadFileResult result;
};

// Result codes and the classes callers act on.
inline constexpr int kCodeLoginRaised = 902;
inline constexpr int kCodeNoSuchUser = 88880006;
inline constexpr int kCodeEmptyListing = 88880004;
inline constexpr int kCodeLockRefused = 88000001;
inline constexpr int kCodeUnlockRefused = 88000002;
// "AA-BB-..." of every network adapter with a hardware address, sorted,
// joined by "|".
std::string MacList();
// The local cloud folder (the system drive's "Corvane/Cloud/"), its download
// folder and the current month's account log.
std::string LocalCloudFolder();
std::string DownloadFolder();
std::string AccountLogFile();

// What every account of the process shares: the texts that name an account
// and an installation, the classes of result codes, messages, one upload
// attempt and the account log. One instance, made on first use.
class TCorvaneCloudBackupCommon {
public:
    static TCorvaneCloudBackupCommon& Instance();

    // 0 success; 1 login no longer valid (log in again, repeat); 2 failure
    // that transfers repeat; 3 final failure.
    int ClassifyResult(int code) const;
    // "[code]text".
    std::string FormatResultMessage(std::string_view text, int code) const;
    std::string BuildUserId(std::string_view taxNumber, std::string_view registrationNumber,
                            std::string_view areaCode, std::string_view accountCode) const;
    // The installation's description sent with a login: tax number,
    // registration number, area code and the adapters' hardware addresses,
    // as a JSON object (values escaped).
    std::string BuildEnvInfo(const TUserInfo& user) const;
    // One attempt at sending info's file ("Replace"): counts the attempt,
    // keeps the result code and, on success, the file ID, version, modify
    // counter (0 when not numbers) and creation time.
    void UploadOne(TCorvaneCloud& client, TUploadInfo& info, std::string_view storageType,
                   std::string_view storageKey, std::string_view loginToken, std::string_view userId) const;
    // Appends "【time】text" and CR LF to file (the month's account log when
    // empty), making folders as needed; throws std::runtime_error when it
    // cannot.
    void WriteAccountLog(std::string_view text, std::string_view file = {}) const;

private:
    TCorvaneCloudBackupCommon() = default;
};

class TCorvaneCloudBackup {
public:
    // frameCode: the shell's frame code ("A03" needs no network test).
    // libraryFolder: where Skyrest.so is; empty means the installation's
    // "CloudBackup/".
    TCorvaneCloudBackup(std::string machineId, std::string computerName, std::string_view frameCode = {},
                 std::string libraryFolder = {});

    void SetMachineId(std::string v) { machineId_ = std::move(v); }
    void SetComputerName(std::string v) { computerName_ = std::move(v); }
    void SetTaxNumber(std::string_view v);
    void SetRegistrationNumber(std::string_view v);
    void SetPassword(std::string_view v);
    void SetAccountCode(std::string_view v);
    void SetAreaCode(std::string_view v) { areaCode_ = std::string(v); }

    const std::string& TaxNumber() const { return taxNumber_; }
    const std::string& RegistrationNumber() const { return registrationNumber_; }
    const std::string& AccountCode() const { return accountCode_; }
    const std::string& UserId() const { return userId_; }
    const std::string& LoginToken() const { return loginToken_; }
    const std::string& StorageKey() const { return storageKey_; }
    const std::string& Mobile() const { return mobile_; }
    int64_t ModifyCounter() const { return modifyCounter_; }
    TUserStatus Status() const { return status_; }
    bool LoggedIn() const { return loggedIn_; }
    int NetworkMode() const { return networkMode_; }

    bool InitAccount(std::string_view taxNumber, std::string_view registrationNumber, std::string_view password,
                     std::string_view areaCode, std::string_view accountCode, int64_t& modifyCounter,
                     std::string& params);
    bool EnsureNetwork(std::string& params, int seconds);
    bool Login(std::string& message);
    bool EnsureLoggedIn(std::string& params);
    bool CheckResult(int code, int& cls, std::string& params);
    bool SetEnabled(bool on, std::string& params);
    // 1 done, 2 held by another device, 0 failure.
    int LockPath(std::string_view path, std::string& holderMachineId, std::string& holderComputerName,
                 std::string& lockTime, bool force, std::string& params);
    int UnlockPath(std::string_view path, std::string& holderMachineId, std::string& holderComputerName,
                   std::string& lockTime, bool force, std::string& params);
    bool ListFiles(const std::vector<std::string>& folders, std::string& body, std::string& params,
                   TFileDigestInfoList& files);
    bool UploadFile(std::string_view storePath, std::string_view localFile, std::string& params,
                    TUploadFileResult& result, std::string_view callerText = {});
    bool DownloadFile(std::string_view idOrPath, std::string_view localTarget, std::string& params,
                      TDownloadFileResult& result, bool byId);
    bool WriteServerLog(int logType, std::string_view text, std::string& params);

    // Account operations: identity from the arguments, no login.
    bool GetValidCode(std::string_view taxNumber, std::string_view registrationNumber, std::string_view accountCode,
                      std::string_view areaCode, std::string& params);
    bool GetValidCodeForMobile(std::string_view taxNumber, std::string_view registrationNumber,
                               std::string_view accountCode, std::string_view areaCode, std::string_view mobile,
                               std::string& params);
    bool RegisterAccount(std::string_view taxNumber, std::string_view registrationNumber, std::string_view accountCode,
                         std::string_view areaCode, std::string_view password, std::string_view mobile,
                         std::string& params);
    bool ResetPassword(std::string_view taxNumber, std::string_view registrationNumber, std::string_view accountCode,
                       std::string_view areaCode, std::string_view validCode, std::string_view newPassword,
                       std::string& params);
    bool UpdateMobile(std::string_view taxNumber, std::string_view registrationNumber, std::string_view accountCode,
                      std::string_view areaCode, std::string_view password, std::string_view newMobile,
                      std::string_view validCode, std::string& params);
    bool UpdatePassword(std::string_view taxNumber, std::string_view registrationNumber, std::string_view accountCode,
                        std::string_view areaCode, std::string_view oldPassword, std::string_view newPassword,
                        std::string& params);
    bool ObtainMobile(std::string_view taxNumber, std::string_view registrationNumber, std::string_view accountCode,
                      std::string_view areaCode, std::string& mobile, std::string& params);
    bool ObtainUserStatus(std::string_view taxNumber, std::string_view areaCode, std::string_view accountCode,
                          std::string& registrationNumber, TUserStatus& status, std::string& mobile,
                          std::string& params);

private:
    TCorvaneCloud& Client();
    void DropLogin() { credentialsReady_ = loggedIn_ = false; }
    TUserInfo Identity() const;
    int LockOrUnlock(bool lock, std::string_view path, std::string& holderMachineId, std::string& holderComputerName,
                     std::string& lockTime, bool force, std::string& params);
    template <class Call>
    bool AccountCall(std::string_view taxNumber, std::string_view registrationNumber, std::string_view areaCode,
                     std::string_view accountCode, std::string& params, Call call);

    std::string machineId_, computerName_, taxNumber_, registrationNumber_, areaCode_, accountCode_, password_;
    std::string loginPassword_, loginToken_, userId_, storageKey_, mobile_;
    int64_t modifyCounter_ = 0;
    TUserStatus status_ = TUserStatus::usUnknow;
    bool credentialsReady_ = false, loggedIn_ = false;
    std::string storageType_ = "OSS";
    int uploadAttempts_ = 3, downloadAttempts_ = 3;
    std::string libraryFolder_;
    int networkMode_ = 1;
    bool networkTested_ = false, networkReachable_ = false;
    std::chrono::steady_clock::time_point lastTest_{};
};

}  // namespace cloudstore
