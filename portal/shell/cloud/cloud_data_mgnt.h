// The local backup version store of one business database: the versions of
// the pack archives it knows (FileVerMgnt), the pack files of each version
// (FileMgntDetail) and the changes still to reach the cloud (QOXDataRecord),
// the grouping of exported pack files into pack archives, and the export and
// restore runs of its configuration (cloud_export.cpp). Every value goes
// into SQL bound; table and column names come only from our configuration
// after they were checked against our schema.
// The backup file version store (TFileVerMgnt) owns one per sub-application
// and drives it; routines only the tests reach here wait for its runs.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "portal/shell/cloud/cloud_export.h"
#include "portal/shell/cloud/data_pack.h"

namespace sqldb {
class Database;
class Transaction;
}  // namespace sqldb

namespace cloud {

struct BoundFilter;

// Failures of the version store and its runs, with the texts the callers
// show and log.
class CloudDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One exported pack file.
struct TQoxFileInfo {
    std::string fileName;  // the temporary pack file
    std::string spaceName = "def";
    std::string areaCode, softType, businessMonth, businessYear, nsrsbh, djxh, packName, subSysCode;
    std::string subGroupName, tableName;
    std::string guid;       // the pack's Guid parameter
    std::string cloudGuid;  // the Guid of the copy the cloud store holds
    bool conflict = false;
    bool useCloud = false;
    bool restored = false;
    // Derived names (MakeNames).
    std::string archiveFolder, cloudFolderPath, archiveName, fileNameWithMonth, fileNameWithoutMonth;
    std::string cloudFilePath;  // the downloaded cloud copy

    // Fills the derived names from the fields above; the archive folder
    // lies below exportFolder. Filed by business year when businessYear is set.
    void MakeNames(const std::string& exportFolder);
};

// One pack archive to be written.
struct TDirGroupData {
    TQoxFileInfo first;                 // a copy of the group's first file
    std::vector<TQoxFileInfo*> files;   // owned by the manager
    std::string archivePath;
    std::string cloudFilePath;          // the cloud copy of the whole archive
    bool allUseCloud = false;
    // Kept for the transfers.
    std::string verGuid;
    bool conflict = false;
    int64_t cloudVer = 0;
};

// "YYYYMM" months; "full" for data without month.
using MonthList = std::vector<std::string>;

class TCloudDataMgnt {
public:
    using ProgressCallback = std::function<void(const std::string& text, int total, int position)>;
    static constexpr int kVersionMarkOnly = 2147483647;

    TCloudDataMgnt();
    ~TCloudDataMgnt();
    TCloudDataMgnt(const TCloudDataMgnt&) = delete;
    TCloudDataMgnt& operator=(const TCloudDataMgnt&) = delete;

    // Scope; set by the driving component before any run.
    void SetDBConnection(sqldb::Database* db);
    sqldb::Database* DBConnection() const { return db_; }
    void SetDjxh(const std::string& v) { djxh_ = v; }
    const std::string& Djxh() const { return djxh_; }
    void SetNsrsbh(const std::string& v) { nsrsbh_ = v; }
    const std::string& Nsrsbh() const { return nsrsbh_; }
    void SetSoftType(const std::string& v);
    const std::string& SoftType() const { return softType_; }
    void SetAreaCode(const std::string& v) { areaCode_ = v; }
    const std::string& AreaCode() const { return areaCode_; }
    void SetSubSysCode(const std::string& v) { subSysCode_ = v; }
    const std::string& SubSysCode() const { return subSysCode_; }
    // The sub-application's folder; the export folder lies below it.
    void SetBaseFolder(const std::string& folder);
    const std::string& BaseFolder() const { return baseFolder_; }
    void SetProgressCallback(ProgressCallback cb) { progress_ = std::move(cb); }

    // Bookkeeping tables.
    void CreateVersionTables();
    // Runs one statement; failure raises description + "[" + sql + "]失败：" + error.
    void ExecSQL(const std::string& sql, const std::string& description, const std::vector<std::string>& params = {});
    void RefreshVerInfo();
    // Read mode (record = false): the version (-1 when unknown) with its
    // version GUID and the file's modify GUID. Record mode: stores `version`
    // for the file with the given modifyGuid (the file's pack GUID when
    // empty); kVersionMarkOnly adds no detail row but updates one that
    // exists. Returns version, verGuid set.
    int GetPackFileVer(const TQoxFileInfo& file, int version, bool record, std::string& verGuid,
                       std::string& modifyGuid);
    std::string GetPackDetailModifyGuid(const std::string& guid, const std::string& fileName);
    void SetPackDetailFileModiGuid(const std::string& guid, const TQoxFileInfo& file);
    int GetMaxVer();
    bool GetVersionMonths(MonthList& list, bool firstOnly);
    // Entries "month||version|".
    void GetVersions(const MonthList& months, std::vector<std::string>& list);
    void CreateVersionRecord(const std::string& businessMonth);

    // Modification records.
    void AppendModifyRecord(const std::string& tableName, const std::string& regID, bool retry,
                            const std::string& nsrsbh, const std::string& packName, const std::string& restoreFilter,
                            const std::string& filter, const std::string& businessMonth,
                            const std::string& subGroupName);
    void GetModifyMonths(int year, MonthList& list);
    void DeleteModifyRecords(const MonthList& months, const std::string& packName);
    // RegID -> Nsrsbh of every record. A seam for tests: the runs look
    // records up by number.
    std::vector<std::pair<std::string, std::string>> GetRegIDs();

    // Files and archives.
    // Files the description into its archive group (made when missing);
    // with addToList the file joins the manager's file list and the group's.
    TDirGroupData* AddFileToGroup(const TQoxFileInfo& file, bool addToList);
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    // Groups in key order (cloud folder path + archive name).
    TDirGroupData* GetPackItem(int i);
    TDirGroupData* FindGroup(const std::string& key);
    TQoxFileInfo* FindFileInGroup(TDirGroupData* group, const std::string& name, bool byTableName);
    int CloudFolderCount() const { return static_cast<int>(cloudFolders_.size()); }
    std::string GetCloudFolder(int i) const;
    const std::vector<TQoxFileInfo*>& FileList() const { return fileList_; }
    void PackFiles(int progressStart, int progressRange);
    void DeleteArchives();
    void ClearFileList();
    static void DeleteFilesByExt(const std::string& folder, const std::string& extension);
    // The export folder ("<base><ExportPath>/") and its temp folder, made on demand.
    std::string ExportFolder() const;
    std::string GetTempFolder();
    std::string NewTempPackFile();
    // Restores the group's conflicting files from their cloud copies
    // (keepLocal false) or keeps them local.
    void DealConflict(TDirGroupData* group, bool keepLocal);

    // Transactions, on this connection and every linked one of another.
    void StartTransaction();
    void Commit();
    void RollbackTransaction();

    // Export configuration and runs (cloud_export.cpp).
    void LoadConfig(const std::string& fileName);
    // The built-in empty configuration: nothing is backed up.
    void LoadEmptyConfig();
    const TCloudExportConfig& Config() const { return *config_; }
    bool BackupEnable() const { return config_->backupEnable; }
    const std::string& ConnectName() const { return config_->connectName; }
    int ConfigTableCount() const { return static_cast<int>(config_->tables.size()); }
    // The number of pack files exported.
    int ExportDatas(const MonthList& months, bool givenMonths, int progressRange, int progressStart,
                    const std::string& packName);
    // The number of rows inserted. Refuses, before any change, a pack whose
    // tables, columns, filters or sequence settings are not ours.
    int RestoreDatas(const std::string& subSysCode, const std::string& packFile);
    bool MakeData(const MonthList& months);
    bool GetDataBusinessMonths(int count, MonthList& list);
    bool CallOnDealEvent(int event, const std::vector<std::string>& values, const std::string& text);
    int64_t GetNsrID();
    bool LinkSubSystem(const std::string& code, TCloudDataMgnt* manager);
    void ClearLinks();
    TCloudDataMgnt* FindLinkedManager(const std::string& code) const;

    // Frees the file list and the groups; Clear also the links and caches.
    void Clear();

private:
    struct RestoreContext;
    void Progress(const std::string& text, int position);
    sqldb::Database& Db(const char* what) const;
    std::string ModifyConditions(const MonthList* months, const std::string* packName,
                                 std::vector<std::string>& params) const;
    bool ExportOneData(const std::string& month, const TTableItem& item, const std::vector<std::string>& macros,
                       const std::string& packName, const TDataExpRule& rule);
    void ExportSubTabels(TDataPackJSON& pack, const TTableItem& item, const std::vector<std::string>& macros,
                         const BoundFilter& filter, const BoundFilter& restoreFilter, std::string& done);
    int RestoreOwnPack(const std::string& packFile);
    // The data library's file inside the installation, empty when none.
    std::string ResolveLibrary() const;
    MonthList PendingMonths(const MonthList& months, const std::string& packName) const;
    void TakeOverFiles(TCloudDataMgnt& linked, bool byYear);

    sqldb::Database* db_ = nullptr;
    std::string djxh_, nsrsbh_, softType_, areaCode_, subSysCode_, baseFolder_;
    ProgressCallback progress_;
    std::unique_ptr<TCloudExportConfig> config_;

    std::vector<std::unique_ptr<TQoxFileInfo>> ownedFiles_;
    std::vector<TQoxFileInfo*> fileList_;
    std::map<std::string, std::unique_ptr<TDirGroupData>> groups_;
    std::vector<std::string> cloudFolders_;  // sorted, distinct

    std::unique_ptr<sqldb::Transaction> transaction_;
    std::map<std::string, TCloudDataMgnt*> links_;  // slots by sub-system code
    int64_t nsrIdCache_ = 99999999;
};

}  // namespace cloud
