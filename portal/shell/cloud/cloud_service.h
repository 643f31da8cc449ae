// The shell's cloud interfaces: the registry of one record per company and
// sub-application (its backup version store behind an ICorvaneCloudInf), the
// management object of "GetCloudMgntInf", the company keys every cloud run
// uses, the operation log sent to the store and the usage statistics.
//
// Company binding: the company a caller names (parameter text or arguments)
// is the company bound; the management object's keys fill in only when the
// caller names none, and its account and password go only with its own
// company. The cloud password never travels in a parameter text.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contracts/portal/cloud_interfaces.h"

namespace cloud {

// The splash status shown while the cloud store is asked.
inline constexpr const char* kCloudSplashText = "正在请求业务数据，请稍候...";

// What the cloud interfaces need of one sub-application's backup version
// store. The version store of the backup (file version store) implements
// it; the shell installs its maker with SetCloudVersionStoreFactory.
class CloudVersionStore {
public:
    virtual ~CloudVersionStore() = default;
    virtual void SetAreaCode(const std::string& v) = 0;
    virtual void SetSoftType(const std::string& v) = 0;
    virtual void SetNsrsbh(const std::string& v) = 0;
    virtual void SetDjxh(const std::string& v) = 0;
    virtual void SetSubSysCode(const std::string& v) = 0;
    virtual void SetAccountCode(const std::string& v) = 0;
    virtual void SetPassword(const std::string& v) = 0;
    virtual void SetMainSysPath(const std::string& v) = 0;
    virtual void SetSubSysPath(const std::string& v) = 0;
    virtual void SetDBConnection(std::shared_ptr<basalt::IDBConnection> connection) = 0;
    virtual std::string Nsrsbh() const = 0;
    virtual std::string Djxh() const = 0;
    virtual std::string Password() const = 0;
    virtual std::string AccountCode() const = 0;
    // The export configuration's connection name; empty when none.
    virtual std::string ConnectName() const = 0;
    // Display name of the sub-system.
    virtual std::string SubSysName() const = 0;
    // 0 none, 1 initialised, 2 failed or running, 3 no such user, 4 wrong
    // password or user name, 5 wrong SMS code.
    virtual int InitState() const = 0;
    virtual int64_t ModifyId() const = 0;

    // Logs into the store; raises std::runtime_error with the store's text.
    virtual void Initialize() = 0;
    virtual bool GetActive() = 0;
    // Whether the cloud is switched on for the account (status query).
    virtual bool isRegister() = 0;
    // Whether the account exists (after a status query).
    virtual bool IsRegistered() = 0;
    virtual bool SetCloudUserStatus(bool on, const std::string& mobile, const std::string& password,
                                    const std::string& account, std::string& message) = 0;
    // 1 locked, 2 held by another installation, 0 failed (message says why).
    virtual int Lock(bool force, std::string& message) = 0;
    virtual bool UnlockData(std::string& message) = 0;
    virtual int SyncDatas(portal::CloudConflictHandler onConflict) = 0;
    // mode 0 exchange, 1 restore.
    virtual int RestoreDatas(const std::vector<std::string>& months, int mode,
                             portal::CloudConflictHandler onConflict) = 0;
    // The digest check: group lines of the cloud versions and the periods
    // that differ; answers whether any differ.
    virtual bool GetNewerVersions(const std::vector<std::string>& periods, std::vector<std::string>& groupLines,
                                  std::vector<std::string>& differing) = 0;
    // The digest check that also counts cloud versions older than the local
    // ones, and names the periods carrying the pending-restore mark.
    virtual bool GetChangedVersions(const std::vector<std::string>& periods, std::vector<std::string>& groupLines,
                                    std::vector<std::string>& differing,
                                    std::vector<std::string>& pendingRestore) = 0;
    virtual void SetConflictChoices(const std::vector<std::string>& overwriteCloud,
                                    const std::vector<std::string>& overwriteLocal) = 0;
    // The periods the local store holds version information for ("full" for
    // the base data); false when none. firstOnly stops at the first.
    virtual bool GetVersionMonths(std::vector<std::string>& periods, bool firstOnly) = 0;
    // Marks a period as waiting for a restore (its version record takes the
    // largest version value), so that a later login restores it.
    virtual void MarkPendingRestore(const std::string& period) = 0;
    // The sub-application's hook around a restore: phase 1 before, 2 after.
    virtual bool CallOnDealEvent(int phase, const std::vector<std::string>& periods) = 0;
    virtual void SetComputerName(const std::string& name) = 0;
    virtual std::string GetComputerName() = 0;
    virtual bool GetDataBusinessMonths(int n, std::vector<std::string>& periods) = 0;
    virtual bool MakeData(const std::vector<std::string>& periods) = 0;
    virtual void SetProgressCallback(portal::CloudProgressHandler onProgress) = 0;
    virtual void AppendModifyRecord(const std::string& tableName, const std::string& regID, const std::string& nsrsbh,
                                    const std::string& packName, const std::string& restoreFilter,
                                    const std::string& filter, const std::string& businessMonth,
                                    const std::string& subGroupName) = 0;
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void RollbackTransaction() = 0;
    virtual void GetAllAccountList(std::vector<std::string>& accounts) = 0;
    virtual void GetModifyMonths(int n, std::vector<std::string>& periods) = 0;
    virtual void GetLocalFileInfo(const std::vector<std::string>& periods, std::vector<std::string>& info) = 0;
    virtual bool ObtainMobile(const std::string& account, std::string& mobile, std::string& message) = 0;
    virtual bool GetValidCode(const std::string& account, std::string& message) = 0;
    virtual bool GetValidCodeForMobile(const std::string& account, const std::string& mobile,
                                       std::string& message) = 0;
    virtual bool ResetPassword(const std::string& account, const std::string& code, const std::string& newPassword,
                               std::string& message) = 0;
    virtual bool UpdatePassword(const std::string& account, const std::string& oldPassword,
                                const std::string& newPassword, std::string& message) = 0;
    virtual bool UpdateMobile(const std::string& account, const std::string& password, const std::string& mobile,
                              const std::string& code, std::string& message) = 0;
    virtual bool GetLinkMobile(std::string& mobile) = 0;
    // Joins the other store's local data under its sub-system code.
    virtual void LinkSubSystem(CloudVersionStore& other) = 0;
    // Clears the per-table marks and links of the local store.
    virtual void ClearLinks() = 0;
    virtual bool WriteServerLog(int logType, const std::string& text, std::string& message) = 0;
};

using CloudVersionStoreFactory = std::function<std::unique_ptr<CloudVersionStore>()>;
// Installed once by the program when it has the backup's version store (and
// by tests); until then no record can be made and GetCloudInf answers none
// with a message, so every cloud check ends as "not active".
void SetCloudVersionStoreFactory(CloudVersionStoreFactory factory);

// The sub-system connection of a store when no management object hands one:
// the registered connection of that name. The program's container can open
// a sub-application's connections on demand; it installs that here.
using SubAppInitializer = std::function<void(const std::string& subAppCode)>;
void SetSubAppInitializer(SubAppInitializer init);

class TCloudInfObj;

// One company's sub-application: its store and interface.
struct CloudRecord {
    std::string key;
    std::vector<std::string> periods;
    std::unique_ptr<TCloudInfObj> face;  // owns the store
    bool bound = false;
    bool initialised = false;
    CloudVersionStore& Store() const;
    portal::ICorvaneCloudInf* Interface() const;
};

// Company keys (current company).
std::string GetCurNsrsbh();
// The registration number, trimmed; empty when it equals the taxpayer number.
std::string GetCurDjxh();
std::string GetCurQymc();
// The registration number the settings page's security button needs: the
// current one, else that of the first bound and initialised record when it
// is the current company's (nothing is initialised on the way).
std::string SettingsPageDjxh();
// Area code of the company cut to the cloud's regions.
std::string GetCloudAreaCode();
std::string CloudAreaCodeOf(const std::string& areaCode);
// The static "areaCode" parameter, GetCloudAreaCode by default.
std::string StaticCloudAreaCode();

int ClassifyCloudError(const std::string& message);

// Registry.
struct CloudBinding {
    std::string qysbh, djxh, qymc, account, password;
};
// Resolves the company and account of a request (see the file comment) and
// binds. The parameter text's "Password" is never read.
portal::ICorvaneCloudInf* GetCloudInfEx(const std::string& subAppCode, const std::string& params,
                                        std::string& message, bool initialise);
// The shell's own requests name account and password apart from the text.
portal::ICorvaneCloudInf* GetCloudInfFor(const std::string& subAppCode, CloudBinding binding,
                                         std::string& message, bool initialise);
portal::ICorvaneCloudInf* BindCloudRecord(const CloudBinding& binding, const std::string& subAppCode,
                                          std::string& message, bool initialise);
// The records of the current run, joined with each other (the backup and
// restore runs start with it).
bool CollectActiveRecords(std::vector<CloudRecord*>& list, std::string& message, bool includeFailed);
CloudRecord* GetFirstActiveRecord(bool skipInitialise, std::string& message);
portal::ICorvaneCloudInf* GetFirstActiveCloudInf(std::string& message, bool skipInitialise);
int LockFirstRecord(bool force, std::string& message);
void InvalidateAllRecords();
bool AnyRecordBound();
// The record of an interface; null when the interface is not one of ours.
CloudRecord* RecordOf(portal::ICorvaneCloudInf* face);
// A committed save of a sub-application's service library: recorded as a
// modification of the current company's bound store of that sub-application
// (a key column "SDYF" names the month, anything else the company's base
// data). False, with the change in the cloud log, when no store is bound.
bool RecordTableChange(const std::string& subAppCode, const std::string& table, const std::string& djxh,
                       const std::string& swdjzh, const std::string& keyColumn, const std::string& keyValue);
// Frees every record. A seam for tests between cases: the program's records
// are freed with the registry when it ends.
void ClearCloudRecords();

// The management object, made on first use.
portal::ICloudMgntInf* GetCloudMgntObject();
bool CloudMgntObjectExists();
// Tests only: forgets the management object's handed-over values.
void ResetCloudMgntObjectForTests();

// Operation log sent to the store at a run's end.
class TCloudOptLog {
public:
    void AddDictOptLog(const std::string& subSys, const std::string& period, const std::string& operate);
    std::string GetDictOPtLogs() const;
    void Clear();

private:
    std::string json_;  // the array's text; empty when none
};

// Appends the company fields (MAC, QYSBH, DJXH, AreaCode) to a usage
// record's array of key/value objects.
void AddCloudCustomFields(nlohmann::json& params);
// Statistic through the environment updater; never fails.
void GatherCloudStatistic(const std::string& name, const std::string& title, const std::vector<std::string>& keys,
                          const std::vector<std::string>& values);
// The company text of UploadDataToCloud.
std::string BuildCloudCompanyJson();

void CloudLog(const std::string& text);

}  // namespace cloud
