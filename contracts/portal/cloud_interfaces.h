// The cloud backup's interfaces that the shell hands other modules through
// its exports "GetCloudInf" and "GetCloudMgntInf": one ICorvaneCloudInf per
// company and sub-application (its backup version store), and the single
// management object through which a module names the company, the account
// and its database connections first. Texts are UTF-8.
//
// Reference counting of both is inert: Release never frees, the shell owns
// the objects until it ends, so a module may keep a pointer for the run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/interface.h"

namespace basalt {
class IDBConnection;
}

namespace portal {

// One line of a version store's digest check: "period|backup time|version|x".
struct TCldGroupdInfo {
    std::string period;
    std::string backupTime;
    int version = 0;
    std::string fourth;
};

// Asked with the sub-system code and the business months in conflict; sets
// cancel to stop the transfer.
using CloudConflictHandler =
    std::function<void(const std::string& subSysCode, const std::vector<std::string>& months, bool& cancel)>;
// Progress of a transfer: text, maximum and position.
using CloudProgressHandler = std::function<void(const std::string& text, int max, int position)>;
// Hands the sub-application's database connection for a store: qysbh, djxh,
// sub-application code, connection name; message on failure.
using CloudDBConnEvent = std::function<std::shared_ptr<basalt::IDBConnection>(
    const std::string& qysbh, const std::string& djxh, const std::string& subAppCode,
    const std::string& connectName, std::string& message)>;

class ICorvaneCloudInf : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{C2427920-141B-40DA-ACDD-76F0F0479911}";
    // Logs into the cloud store; raises its failure (std::runtime_error).
    virtual void Initialize() = 0;
    virtual bool isRegister() = 0;
    virtual bool isCloudEnabled() = 0;
    virtual bool SetCloudUserStatus(bool on) = 0;
    // The store's lock of the company's data: 1 locked, 2 held by another
    // installation, 0 failed; message says why when not 1.
    virtual int Lock(bool force, std::string& message) = 0;
    // 1 released, 0 failed with the reason in message.
    virtual int Unlock(int flag, std::string& message) = 0;
    virtual int uploadData(CloudConflictHandler onConflict) = 0;
    virtual bool CheckHaveNewData(const std::vector<std::string>& periods, std::vector<std::string>& groupLines,
                                  std::vector<std::string>& differing) = 0;
    virtual int RestoreDatas(const std::vector<std::string>& periods, CloudConflictHandler onConflict) = 0;
    virtual void SetConverData(const std::vector<std::string>& overwriteCloud,
                               const std::vector<std::string>& overwriteLocal) = 0;
    virtual void SaveComputerName(const std::string& name) = 0;
    virtual void GetComputerName(std::string& name) = 0;
    // n: a count of months ending now, or a year when above 2000.
    virtual bool GetDataBusinessMonths(int n, std::vector<std::string>& periods) = 0;
    virtual bool MakeDataByBusinessMonth(const std::vector<std::string>& periods) = 0;
    virtual void SetOperationProgress(CloudProgressHandler onProgress) = 0;
    // tableName, regID, nsrsbh, packName, restoreFilter, filter,
    // businessMonth, subGroupName.
    virtual void AppendModifyRecord(const std::string& tableName, const std::string& regID, const std::string& nsrsbh,
                                    const std::string& packName, const std::string& restoreFilter,
                                    const std::string& filter, const std::string& businessMonth,
                                    const std::string& subGroupName) = 0;
    virtual void StartTransaction() = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;
    virtual bool GetActive() = 0;
    virtual void GetAllAccountList(std::vector<std::string>& accounts) = 0;
    virtual void ParseGroupInfos(const std::vector<std::string>& lines, std::vector<TCldGroupdInfo>& records) = 0;
    virtual void ClearGroupInfos(std::vector<TCldGroupdInfo>& records) = 0;
    virtual void GetChangedMonths(int n, std::vector<std::string>& periods) = 0;
    virtual bool IsCloudEnabledQuiet() = 0;
    virtual bool SetCloudUserStatusEx(bool on, const std::string& mobile, const std::string& account,
                                      const std::string& password, std::string& message) = 0;
    virtual void GetLocalFileInfo(const std::vector<std::string>& periods, std::vector<std::string>* info) = 0;
    virtual int DownloadDatas(const std::vector<std::string>& periods, CloudConflictHandler onConflict) = 0;
    virtual int UploadDatas(const std::vector<std::string>& periods, CloudConflictHandler onConflict) = 0;
    virtual bool GetCloudMobileNo(const std::string& account, std::string& mobile, std::string& message) = 0;
    virtual bool GetFindPwdCode(const std::string& account, std::string& message) = 0;
    virtual bool SendVerifyCode(const std::string& account, const std::string& mobile, std::string& message) = 0;
    virtual bool ResetPassword(const std::string& account, const std::string& code, std::string& message,
                               const std::string& newPassword) = 0;
    virtual bool ModifyPassword(const std::string& account, const std::string& oldPassword, std::string& message,
                                const std::string& newPassword) = 0;
    virtual bool ModifyMobile(const std::string& account, const std::string& password, std::string& message,
                              const std::string& mobile, const std::string& code) = 0;
    virtual bool GetLinkMobile(std::string& mobile) = 0;
    virtual void UnionOtherSubSys(ICorvaneCloudInf* other) = 0;
    virtual void ResetStoreMarks() = 0;
    virtual void* GetImplObject() = 0;
    virtual bool SendOptLog(int logType, const std::string& text) = 0;

protected:
    ~ICorvaneCloudInf() = default;
};

class ICloudMgntInf : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{DAD64004-CD26-46C6-AF75-24645C8FB218}";
    virtual void* GetImplObject() = 0;
    // Raises std::runtime_error for an empty qysbh or a missing callback.
    virtual bool SetCompanyInfo(const std::string& qysbh, const std::string& djxh, const std::string& qymc,
                                const std::string& account, const std::string& password,
                                CloudDBConnEvent onGetDBConn) = 0;
    virtual ICorvaneCloudInf* GetCompanyCloudInf(const std::string& qysbh, const std::string& djxh,
                                                 const std::string& qymc, const std::string& account,
                                                 const std::string& password, const std::string& subAppCode,
                                                 std::string& params, std::string& message) = 0;
    // 3 unknown account, 4 wrong account or password, 5 wrong SMS code,
    // 2 anything else.
    virtual int ClassifyCloudError(const std::string& message) = 0;

protected:
    ~ICloudMgntInf() = default;
};

// Exports of the shell (bound by name).
// face, sub-application code, parameter text ("djxh", "qysbh", "qymc",
// "Account"; a "Password" there is never read), message buffer.
using TGetCloudInfProc = void (*)(void** face, const char* subAppCode, const char* params, char* message,
                                  size_t messageSize);
using TGetCloudMgntInfProc = void (*)(void** face, intptr_t, intptr_t);
// The answer ("sRetMsg=..." or the company's JSON text) goes into the buffer.
using TUploadDataToCloudProc = bool (*)(char* answer, size_t answerSize);
inline constexpr const char* kGetCloudInfExport = "GetCloudInf";
inline constexpr const char* kGetCloudMgntInfExport = "GetCloudMgntInf";
inline constexpr const char* kUploadDataToCloudExport = "UploadDataToCloud";

}  // namespace portal
