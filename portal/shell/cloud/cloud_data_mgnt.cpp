// The version store's bookkeeping: version rows, pack-file details and
// modification records with bound values; the file descriptions, their
// archive groups and the writing of pack archives; the transactions.
#include "portal/shell/cloud/cloud_data_mgnt.h"
#include "portal/shell/cloud/cloud_filter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/cloudstore/cloud_log.h"
#include "platform/cloudstore/zip_archive.h"
#include "platform/sqldb/sqldb.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace fs = std::filesystem;

namespace cloud {
namespace {

using cloudstore::CloudLog;
using cloudstore::CloudLogFmt;
using cloudstore::CloudLogText;


// The common conditions of the version statements: this company's rows of
// the default space in this area and software type.
constexpr const char* kVersionScope = " FileVerMgnt where djxh = ? and spaceName = 'def' and areaCode = ? and softType = ?";

std::string ValueText(const std::optional<sqldb::Value>& v) {
    if (!v) return {};
    if (auto* s = std::get_if<std::string>(&*v)) return *s;
    if (auto* i = std::get_if<int64_t>(&*v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&*v)) return std::to_string(static_cast<int64_t>(*d));
    return {};
}

std::vector<sqldb::Value> Bound(const std::vector<std::string>& params) {
    return std::vector<sqldb::Value>(params.begin(), params.end());
}

// "-" for an empty text: the bookkeeping tables keep "no value" that way.
std::string Dash(const std::string& s) { return s.empty() ? "-" : s; }


}  // namespace

void TQoxFileInfo::MakeNames(const std::string& exportFolder) {
    const std::string month = businessYear.empty() ? businessMonth : businessYear;
    fileNameWithMonth = LowerName("[" + subSysCode + "][" + tableName + "][" + subGroupName + "][" + businessMonth + "].exp");
    fileNameWithoutMonth = LowerName("[" + subSysCode + "][" + tableName + "][" + subGroupName + "].exp");
    archiveName = LowerName("[" + subSysCode + "][" + packName + "].pck");
    cloudFolderPath = LowerName("/" + spaceName + "/" + areaCode + "/" + softType + "/" + djxh + "/" + month + "/");
    archiveFolder = exportFolder + "archives/" + LowerName(spaceName + "/" + areaCode + "/" + djxh + "/" + month + "/");
}

TCloudDataMgnt::TCloudDataMgnt() { LoadEmptyConfig(); }

TCloudDataMgnt::~TCloudDataMgnt() {
    try {
        if (transaction_) transaction_->Rollback();
    } catch (...) {
    }
}

void TCloudDataMgnt::SetDBConnection(sqldb::Database* db) {
    if (!db) throw CloudDataError("传入的连接不能为空!");
    db_ = db;
}

void TCloudDataMgnt::SetSoftType(const std::string& v) { softType_ = LowerName(v); }

void TCloudDataMgnt::SetBaseFolder(const std::string& folder) {
    baseFolder_ = folder;
    if (!baseFolder_.empty() && baseFolder_.back() != '/') baseFolder_ += '/';
}

sqldb::Database& TCloudDataMgnt::Db(const char* what) const {
    if (!db_) throw CloudDataError(what);
    return *db_;
}

void TCloudDataMgnt::Progress(const std::string& text, int position) {
    if (progress_) progress_(text, 100, position);
}

// ---- bookkeeping tables ----------------------------------------------------

void TCloudDataMgnt::CreateVersionTables() {
    // The same definitions the schema gives a new database; a table that
    // exists already is left alone.
    static const char* const kTables[][2] = {
        {"创建FileVerMgnt",
         "CREATE TABLE IF NOT EXISTS \"FileVerMgnt\" (\"guid\" varchar(50) NOT NULL, \"spaceName\" varchar(200) NOT NULL, "
         "\"businessMonth\" varchar(40) NOT NULL, \"packName\" varchar(200) NOT NULL, \"areaCode\" varchar(20) NOT NULL, "
         "\"softType\" varchar(20) NOT NULL, \"djxh\" varchar(100) NOT NULL, \"Ver\" integer NOT NULL, PRIMARY KEY "
         "(\"guid\" ASC), CONSTRAINT \"FileVerMgnt_KEY\" UNIQUE (\"spaceName\" ASC, \"businessMonth\" ASC, \"packName\" "
         "ASC, \"areaCode\" ASC, \"softType\" ASC, \"djxh\" ASC) ON CONFLICT FAIL)"},
        {"创建FileMgntDetail",
         "CREATE TABLE IF NOT EXISTS \"FileMgntDetail\" (\"pguid\" varchar(50) NOT NULL, \"FileName\" varchar(200) NOT "
         "NULL, \"subGroupName\" varchar(200) NOT NULL, \"tableName\" varchar(100) NOT NULL, \"modifyGuid\" varchar(50) "
         "NOT NULL, CONSTRAINT \"FileMgntDetail_KEY\" UNIQUE (\"FileName\" ASC, \"pguid\" ASC) ON CONFLICT FAIL)"},
        {"创建QOXDataRecord",
         "CREATE TABLE IF NOT EXISTS \"QOXDataRecord\" (\"TableName\" varchar(200) NOT NULL, \"RegID\" varchar(100) NOT "
         "NULL, \"subGroupName\" varchar(200), \"BusinessMonth\" varchar(15), \"Filter\" varchar(2000), \"RestoreFilter\" "
         "varchar(2000), \"PackName\" varchar(255), \"Nsrsbh\" varchar(30), \"Tag\" INTEGER NOT NULL DEFAULT 0, \"Time\" "
         "datetime DEFAULT (datetime('now', 'localtime')), PRIMARY KEY (\"TableName\" ASC, \"RegID\" ASC, "
         "\"subGroupName\" ASC, \"BusinessMonth\" ASC, \"Filter\" ASC, \"RestoreFilter\" ASC, \"PackName\" ASC, "
         "\"Nsrsbh\" ASC, \"Tag\" ASC) ON CONFLICT FAIL, CONSTRAINT \"PKMAINKEY\" UNIQUE (\"TableName\", \"RegID\", "
         "\"subGroupName\", \"BusinessMonth\", \"Filter\", \"RestoreFilter\", \"PackName\", \"Nsrsbh\", \"Tag\"))"}};
    for (auto& t : kTables) {
        try {
            ExecSQL(t[1], t[0]);
        } catch (const std::exception&) {
        }
    }
}

void TCloudDataMgnt::ExecSQL(const std::string& sql, const std::string& description,
                             const std::vector<std::string>& params) {
    auto& db = Db("请先SetDBConnection设置连接!");
    try {
        db.Exec(sql, Bound(params));
    } catch (const std::exception& e) {
        throw CloudDataError(description + "[" + sql + "]失败：" + e.what());
    }
}

void TCloudDataMgnt::RefreshVerInfo() {
    if (djxh_.empty()) throw CloudDataError(nsrsbh_ + " RefreshVerInfo djxh不能为空！");
    auto& db = Db("请先SetDBConnection设置连接!");
    // The versions are read with each request; here the company's version
    // rows and their details are opened once to make sure of the tables,
    // which are created when they are missing.
    const std::vector<sqldb::Value> scope{djxh_, areaCode_, softType_};
    auto openVersions = [&] {
        sqldb::Statement st(
            db, std::string("select guid,spaceName,businessMonth,packName,areaCode,softType,djxh, Ver from") +
                    kVersionScope);
        st.BindAll(scope);
        st.Step();
    };
    auto openDetails = [&] {
        sqldb::Statement st(db, std::string("select pGuid,FileName,subGroupName,tableName,modifyGuid from "
                                            "FileMgntDetail where pGuid in (select Guid from") +
                                    kVersionScope + ")");
        st.BindAll(scope);
        st.Step();
    };
    auto open = [&] {
        try {
            openVersions();
        } catch (const std::exception& e) {
            throw CloudDataError(std::string("FileVerMgnt打开失败：") + e.what());
        }
        try {
            openDetails();
        } catch (const std::exception& e) {
            throw CloudDataError(std::string("FileMgntDetail打开失败：") + e.what());
        }
    };
    try {
        open();
    } catch (const std::exception&) {
        CreateVersionTables();
        open();
    }
}

int TCloudDataMgnt::GetPackFileVer(const TQoxFileInfo& file, int version, bool record, std::string& verGuid,
                                   std::string& modifyGuid) {
    if (djxh_.empty()) throw CloudDataError("GetPackFileVer djxh不能为空！");
    auto& db = Db("请先SetDBConnection设置连接!");
    const std::string verSql =
        "select guid, Ver from FileVerMgnt where spaceName = ? and businessMonth = ? and packName = ? and areaCode = ? "
        "and softType = ? and djxh = ?";
    const std::vector<sqldb::Value> verKey{file.spaceName, file.businessMonth, file.packName, file.areaCode, softType_,
                                           djxh_};
    std::optional<std::pair<std::string, int>> row;
    {
        sqldb::Statement st(db, verSql);
        st.BindAll(verKey);
        if (st.Step()) row = std::make_pair(st.Text(0), static_cast<int>(st.Int(1)));
    }
    const std::string detailSql =
        "select modifyGuid from FileMgntDetail where pguid = ? and FileName = ? and subGroupName = ? and tableName = ?";
    auto detail = [&](const std::string& pguid) {
        return db.Scalar(detailSql, {pguid, file.fileNameWithMonth, file.subGroupName, file.tableName});
    };
    if (!record) {
        verGuid.clear();
        modifyGuid.clear();
        if (!row) return -1;
        verGuid = row->first;
        modifyGuid = ValueText(detail(verGuid));
        return row->second;
    }
    const std::string newModifyGuid = modifyGuid.empty() ? file.guid : modifyGuid;
    if (row) {
        verGuid = row->first;
        ExecSQL("Update FileVerMgnt set Ver = ? where guid = ?", "更新版本", {std::to_string(version), verGuid});
    } else {
        verGuid = NewGUIDString();
        try {
            db.Exec("insert into FileVerMgnt (guid, spaceName, businessMonth, packName, areaCode, softType, djxh, Ver) "
                    "values (?, ?, ?, ?, ?, ?, ?, ?)",
                    {verGuid, file.spaceName, file.businessMonth, file.packName, file.areaCode, softType_, djxh_,
                     int64_t{version}});
        } catch (const std::exception& e) {
            throw CloudDataError(std::string("插入版本数据出错:") + e.what());
        }
    }
    if (detail(verGuid)) {
        ExecSQL("Update FileMgntDetail set modifyGuid = ? where pguid = ? and FileName = ? and subGroupName = ? and "
                "tableName = ?",
                "更新子版本", {newModifyGuid, verGuid, file.fileNameWithMonth, file.subGroupName, file.tableName});
    } else if (version != kVersionMarkOnly) {
        // The version mark records the version row alone: it adds no detail.
        try {
            db.Exec("insert into FileMgntDetail (pguid, FileName, subGroupName, tableName, modifyGuid) values (?, ?, ?, "
                    "?, ?)",
                    {verGuid, file.fileNameWithMonth, file.subGroupName, file.tableName, newModifyGuid});
        } catch (const std::exception& e) {
            throw CloudDataError(std::string("插入子版本数据出错:") + e.what());
        }
    }
    return version;
}

std::string TCloudDataMgnt::GetPackDetailModifyGuid(const std::string& guid, const std::string& fileName) {
    auto& db = Db("请先SetDBConnection设置连接!");
    return ValueText(
        db.Scalar("select modifyGuid from FileMgntDetail where pguid = ? and FileName = ? limit 1", {guid, fileName}));
}

void TCloudDataMgnt::SetPackDetailFileModiGuid(const std::string& guid, const TQoxFileInfo& file) {
    auto& db = Db("请先SetDBConnection设置连接!");
    const std::string what = cloudstore::FormatLogMessage(
        "pGuid=%s;FileName=%s;subGroupName=%s;tableName=%s;modifyGuid=%s;",
        {guid, file.fileNameWithMonth, file.subGroupName, file.tableName, file.guid});
    const std::vector<sqldb::Value> key{guid, file.fileNameWithMonth, file.subGroupName, file.tableName};
    if (db.Scalar("select 1 from FileMgntDetail where pguid = ? and FileName = ? and subGroupName = ? and tableName = ?",
                  key)) {
        ExecSQL("Update FileMgntDetail set modifyGuid = ? where pguid = ? and FileName = ? and subGroupName = ? and "
                "tableName = ?",
                "更新子版本", {file.guid, guid, file.fileNameWithMonth, file.subGroupName, file.tableName});
    } else {
        try {
            db.Exec("insert into FileMgntDetail (pguid, FileName, subGroupName, tableName, modifyGuid) values (?, ?, ?, "
                    "?, ?)",
                    {guid, file.fileNameWithMonth, file.subGroupName, file.tableName, file.guid});
        } catch (const std::exception& e) {
            // The names in what are data, not format codes.
            CloudLogText(cloudstore::FormatLogMessage("出错了%s SetPackDetailFileModiGuid ", {e.what()}) + what);
            throw CloudDataError(std::string("插入子版本数据出错:") + e.what() + " " + what);
        }
    }
    CloudLogText("SetPackDetailFileModiGuid " + what);
}

int TCloudDataMgnt::GetMaxVer() {
    try {
        auto v = Db("请先SetDBConnection设置连接!").Scalar("select Max(ver) from FileVerMgnt ");
        if (!v || std::holds_alternative<sqldb::Null>(*v)) return -100;
        return static_cast<int>(std::stoll(ValueText(v)));
    } catch (const std::exception&) {
        return -100;
    }
}

bool TCloudDataMgnt::GetVersionMonths(MonthList& list, bool firstOnly) {
    list.clear();
    if (!BackupEnable()) return false;
    auto& db = Db("请先SetDBConnection设置连接!");
    std::string sql = std::string("select distinct businessMonth from") + kVersionScope;
    if (firstOnly) sql += " Limit 1";
    sqldb::Statement st(db, sql);
    st.BindAll({djxh_, areaCode_, softType_});
    while (st.Step()) {
        std::string m = winsys::Trim(st.Text(0));
        list.push_back(IsUnset(m) ? "full" : m);
    }
    std::string joined;
    for (auto& m : list) joined += m + ",";
    CloudLogFmt("查找到版本%s", joined);
    return !list.empty();
}

void TCloudDataMgnt::GetVersions(const MonthList& months, std::vector<std::string>& list) {
    list.clear();
    auto& db = Db("请先SetDBConnection设置连接!");
    std::string sql = std::string("select businessMonth, Ver from") + kVersionScope + " and businessMonth in (";
    std::vector<sqldb::Value> params{djxh_, areaCode_, softType_};
    for (size_t i = 0; i < months.size(); ++i) {
        sql += i ? ",?" : "?";
        params.push_back(months[i]);
    }
    sql += ") ";
    auto read = [&] {
        list.clear();
        sqldb::Statement st(db, sql);
        st.BindAll(params);
        while (st.Step()) list.push_back(st.Text(0) + "||" + std::to_string(st.Int(1)) + "|");
    };
    try {
        read();
    } catch (const std::exception&) {
        CreateVersionTables();
        read();
    }
}

void TCloudDataMgnt::CreateVersionRecord(const std::string& businessMonth) {
    TQoxFileInfo f;
    f.businessMonth = businessMonth;
    f.packName = config_->packFileName;
    f.areaCode = areaCode_;
    f.softType = softType_;
    f.djxh = djxh_;
    f.nsrsbh = nsrsbh_;
    std::string verGuid, modifyGuid;
    GetPackFileVer(f, kVersionMarkOnly, true, verGuid, modifyGuid);
}

// ---- modification records --------------------------------------------------

void TCloudDataMgnt::AppendModifyRecord(const std::string& tableName, const std::string& regID, bool retry,
                                        const std::string& nsrsbh, const std::string& packName,
                                        const std::string& restoreFilter, const std::string& filter,
                                        const std::string& businessMonth, const std::string& subGroupName) {
    if (!BackupEnable()) return;
    const std::string table = LowerName(tableName);
    const TTableItem* item = config_->FindTable(table);
    if (!item) {
        CloudLogFmt("表%s在配置文件中未找到!", table);
        return;
    }
    const std::string pack = IsUnset(packName) ? config_->packFileName : packName;
    const std::string kind = BusinessMonthKind(businessMonth);
    if (!item->rules.count(pack + "_" + (IsUnset(subGroupName) ? std::string() : subGroupName) + "_" + kind))
        CloudLogFmt("表%s未找到导出规则: SubGroupName=%s, PackName=%s", table, subGroupName, pack);
    if (IsUnset(table)) throw CloudDataError("AppendModifyRecord  TableName不能为空！");
    if (IsUnset(regID)) throw CloudDataError("AppendModifyRecord  RegID不能为空！");
    std::string payer = IsUnset(nsrsbh) ? nsrsbh_ : nsrsbh;
    if (payer.empty()) throw CloudDataError("AppendModifyRecord  Nsrsbh不能为空！");
    auto& db = Db("请先SetDBConnection设置连接!");
    try {
        db.Exec("Insert into QOXDataRecord (TableName,RegID,subGroupName,BusinessMonth,Filter,RestoreFilter,PackName,"
                "Nsrsbh)  Values (:TableName, :RegID, :subGroupName, :BusinessMonth, :Filter, :RestoreFilter, "
                ":PackName, :Nsrsbh)",
                {table, regID, Dash(subGroupName), Dash(businessMonth == "full" ? std::string() : businessMonth),
                 Dash(filter), Dash(restoreFilter), Dash(pack), payer});
        CloudLogFmt("%s AppendModifyRecord插入aTableName:%s RegID:%s Filter:%s PackName:%s", subSysCode_, table, regID,
                 filter, pack);
    } catch (const std::exception& e) {
        const std::string error = e.what();
        CloudLogFmt("AppendModifyRecord FQoxDatarecCmd.LastError=%s", error);
        if (error.find("UNIQUE") != std::string::npos || error.find("允许重复的值并再试一次") != std::string::npos)
            return;
        if (!retry) throw CloudDataError("插入修改记录出错:" + error);
        CreateVersionTables();
        AppendModifyRecord(tableName, regID, false, nsrsbh, packName, restoreFilter, filter, businessMonth,
                           subGroupName);
    }
}

std::string TCloudDataMgnt::ModifyConditions(const MonthList* months, const std::string* packName,
                                             std::vector<std::string>& params) const {
    if (djxh_.empty()) throw CloudDataError("TCloudDataMgnt.ExportDatas djxh不能为空！");
    std::string sql = " where Tag <> 2 and RegID = ?";
    params.push_back(djxh_);
    if (months && !months->empty()) {
        sql += " and BusinessMonth in (";
        for (size_t i = 0; i < months->size(); ++i) {
            sql += i ? ",?" : "?";
            params.push_back((*months)[i] == "full" ? "-" : (*months)[i]);
        }
        sql += ")";
    }
    if (!packName || packName->empty()) {
        sql += " and packname in ('-', ?)";
        params.push_back(config_->packFileName);
    } else {
        sql += " and packname in (?)";
        params.push_back(*packName);
    }
    return sql;
}

void TCloudDataMgnt::GetModifyMonths(int year, MonthList& list) {
    auto& db = Db("请先SetDBConnection设置连接!");
    std::vector<std::string> params;
    std::string sql = "select distinct businessMonth from QOXDataRecord" + ModifyConditions(nullptr, nullptr, params);
    if (year > 1990) {
        sql += " and BusinessMonth like ?";
        params.push_back(std::to_string(year) + "%");
    }
    auto read = [&] {
        list.clear();
        sqldb::Statement st(db, sql);
        st.BindAll(Bound(params));
        while (st.Step()) {
            std::string m = winsys::Trim(st.Text(0));
            list.push_back(IsUnset(m) ? "full" : m);
        }
    };
    try {
        read();
    } catch (const std::exception&) {
        CreateVersionTables();
        try {
            read();
        } catch (const std::exception& e) {
            throw CloudDataError(std::string("查询失败:") + e.what());
        }
    }
}

void TCloudDataMgnt::DeleteModifyRecords(const MonthList& months, const std::string& packName) {
    std::vector<std::string> params;
    std::string sql = " delete from QOXDataRecord" + ModifyConditions(&months, &packName, params);
    ExecSQL(sql, "删除修改记录", params);
}

std::vector<std::pair<std::string, std::string>> TCloudDataMgnt::GetRegIDs() {
    std::vector<std::pair<std::string, std::string>> out;
    sqldb::Statement st(Db("请先SetDBConnection设置连接!"), "select DISTINCT RegID, Nsrsbh from QOXDataRecord");
    while (st.Step()) out.emplace_back(st.Text(0), st.Text(1));
    return out;
}

MonthList TCloudDataMgnt::PendingMonths(const MonthList& months, const std::string& packName) const {
    std::vector<std::string> params;
    std::string sql = "select distinct BusinessMonth from QOXDataRecord" + ModifyConditions(&months, &packName, params);
    MonthList out;
    sqldb::Statement st(Db("请先SetDBConnection设置连接!"), sql);
    st.BindAll(Bound(params));
    while (st.Step()) out.push_back(winsys::Trim(st.Text(0)));
    return out;
}

// ---- files and archives ----------------------------------------------------

std::string TCloudDataMgnt::ExportFolder() const {
    std::string path = config_->exportPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    std::string folder = baseFolder_ + path;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

namespace {
// The packs hold the company's data: folders the export makes are private.
std::string MakeFolder(const std::string& folder) {
    if (!winsys::ForcePrivateDirectories(folder)) throw CloudDataError("创建目录：" + folder + " 失败!");
    return folder;
}
}  // namespace

std::string TCloudDataMgnt::GetTempFolder() { return MakeFolder(ExportFolder() + "temp/"); }

std::string TCloudDataMgnt::NewTempPackFile() { return GetTempFolder() + NewGUIDString() + ".TMP"; }

TDirGroupData* TCloudDataMgnt::AddFileToGroup(const TQoxFileInfo& file, bool addToList) {
    TQoxFileInfo* owned = nullptr;
    if (addToList) {
        ownedFiles_.push_back(std::make_unique<TQoxFileInfo>(file));
        owned = ownedFiles_.back().get();
        if (owned->cloudFolderPath.empty()) owned->MakeNames(ExportFolder());
        fileList_.push_back(owned);
    }
    TQoxFileInfo names = file;
    if (names.cloudFolderPath.empty()) names.MakeNames(ExportFolder());
    auto at = std::lower_bound(cloudFolders_.begin(), cloudFolders_.end(), names.cloudFolderPath);
    if (at == cloudFolders_.end() || *at != names.cloudFolderPath) cloudFolders_.insert(at, names.cloudFolderPath);
    const std::string key = names.cloudFolderPath + names.archiveName;
    auto it = groups_.find(key);
    if (it != groups_.end()) {
        if (owned) it->second->files.push_back(owned);
        return it->second.get();
    }
    auto group = std::make_unique<TDirGroupData>();
    group->first = names;
    if (owned) group->files.push_back(owned);
    auto* g = group.get();
    groups_.emplace(key, std::move(group));
    return g;
}

TDirGroupData* TCloudDataMgnt::GetPackItem(int i) {
    if (i < 0 || i >= GroupCount())
        throw CloudDataError("GetPackItem下标越界：" + std::to_string(i) + "/" + std::to_string(GroupCount()));
    return std::next(groups_.begin(), i)->second.get();
}

TDirGroupData* TCloudDataMgnt::FindGroup(const std::string& key) {
    auto it = groups_.find(key);
    return it == groups_.end() ? nullptr : it->second.get();
}

TQoxFileInfo* TCloudDataMgnt::FindFileInGroup(TDirGroupData* group, const std::string& name, bool byTableName) {
    if (!group) return nullptr;
    for (auto* f : group->files)
        if ((byTableName ? f->tableName : f->fileNameWithMonth) == name) return f;
    return nullptr;
}

std::string TCloudDataMgnt::GetCloudFolder(int i) const {
    if (i < 0 || i >= CloudFolderCount())
        throw CloudDataError("GetPackItem下标越界：" + std::to_string(i) + "/" + std::to_string(CloudFolderCount()));
    return cloudFolders_[i];
}

namespace {
std::string StagingFolder(const std::string& exportFolder, const TQoxFileInfo& f) {
    const std::string month = f.businessYear.empty() ? f.businessMonth : f.businessYear;
    return exportFolder + "StandBy/" + LowerName(f.spaceName + "/" + f.areaCode + "/" + f.djxh + "/" + month + "/");
}
}  // namespace

void TCloudDataMgnt::PackFiles(int progressStart, int progressRange) {
    Progress("数据打包中...", progressStart);
    const std::string exportFolder = ExportFolder();
    int number = 0;
    const int count = GroupCount();
    for (auto& [key, g] : groups_) {
        const std::string staging = MakeFolder(StagingFolder(exportFolder, g->first));
        g->archivePath = staging + g->first.archiveName;
        std::error_code ec;
        fs::remove(g->archivePath, ec);
        if (g->allUseCloud) {
            CloudLogFmt("打包时发现%s需要以服务端为准%s：", g->first.archiveName, g->cloudFilePath);
            fs::copy_file(g->cloudFilePath, g->archivePath, fs::copy_options::overwrite_existing, ec);
            if (ec) throw CloudDataError("复制" + g->cloudFilePath + "到" + g->archivePath + "失败！");
        } else {
            const std::string index = staging + g->first.archiveName + "_FilesIdx.cfg";
            if (fs::exists(index) && !fs::remove(index, ec)) {
                // A file that cannot go is moved aside so the new index can be written.
                fs::rename(index, staging + NewGUIDString() + ".del", ec);
                if (ec) CloudLogText("删除索引文件失败：" + ec.message());
            }
            std::string indexText;
            std::vector<std::string> lines;
            for (size_t i = 0; i < g->files.size(); ++i) {
                const auto* f = g->files[i];
                if (i) indexText += "\r\n";
                indexText += f->fileNameWithMonth + "|" + f->guid;
                lines.push_back(f->fileNameWithMonth + "|" + f->fileName);
            }
            if (!winsys::WriteFileAtomic(index, indexText))
                throw CloudDataError("PackFiles生成" + g->archivePath + " 失败！写索引文件出错");
            lines.push_back("FilesIdx.cfg|" + index);
            std::string message;
            if (!cloudstore::ZipFileList(lines, g->archivePath, message, false, true)) {
                CloudLogText("压缩失败：" + message);
                fs::remove(g->archivePath, ec);
                fs::remove(index, ec);
                throw CloudDataError("PackFiles生成" + g->archivePath + " 失败！" + message);
            }
            fs::remove(index, ec);
        }
        if (!fs::exists(g->archivePath)) throw CloudDataError("PackFiles生成" + g->archivePath + " 失败！");
        ++number;
        Progress("数据打包中...", progressStart + static_cast<int>(static_cast<double>(number) / count * progressRange));
    }
}

void TCloudDataMgnt::DeleteArchives() {
    for (auto& [key, g] : groups_) {
        const std::string local = g->first.archiveFolder + g->first.archiveName;
        std::error_code ec;
        if (fs::exists(local) && !fs::remove(local, ec)) throw CloudDataError("删除文件:" + local + " 失败！");
        if (!g->archivePath.empty()) fs::remove(g->archivePath, ec);
    }
}

void TCloudDataMgnt::ClearFileList() {
    groups_.clear();
    fileList_.clear();
    ownedFiles_.clear();
    cloudFolders_.clear();
}

void TCloudDataMgnt::DeleteFilesByExt(const std::string& folder, const std::string& extension) {
    std::error_code ec;
    std::string ext = LowerName(extension);
    if (!ext.empty() && ext.front() != '.') ext = "." + ext;
    for (auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (LowerName(entry.path().extension().string()) == ext) fs::remove(entry.path(), ec);
    }
}

// ---- transactions ----------------------------------------------------------

void TCloudDataMgnt::StartTransaction() {
    auto& db = Db("请先SetDBConnection设置连接!");
    if (!transaction_) transaction_ = std::make_unique<sqldb::Transaction>(db);
    // A linked manager on the same connection is inside this transaction already.
    for (auto& [code, m] : links_)
        if (m && m->db_ && m->db_ != db_ && !m->transaction_) m->StartTransaction();
}

void TCloudDataMgnt::Commit() {
    Db("请先SetDBConnection设置连接!");
    if (transaction_) {
        try {
            transaction_->Commit();
        } catch (const std::exception& e) {
            CloudLogFmt("提交%s时失败:%s", subSysCode_, e.what());
        }
        transaction_.reset();
    }
    for (auto& [code, m] : links_) {
        if (!m || m->db_ == db_ || !m->transaction_) continue;
        try {
            m->Commit();
        } catch (const std::exception& e) {
            CloudLogFmt("提交%s时失败%s", code, e.what());
        }
    }
}

void TCloudDataMgnt::RollbackTransaction() {
    Db("请先SetDBConnection设置连接!");
    try {
        if (transaction_) transaction_->Rollback();
        transaction_.reset();
        for (auto& [code, m] : links_) {
            if (!m || m->db_ == db_ || !m->transaction_) continue;
            try {
                m->RollbackTransaction();
            } catch (const std::exception& e) {
                CloudLogFmt("RollbackTransaction %s时失败%s", code, e.what());
            }
        }
    } catch (const std::exception& e) {
        transaction_.reset();
        CloudLogFmt("RollbackTransaction时有异常:%s", e.what());
    }
}

void TCloudDataMgnt::Clear() {
    ClearFileList();
    ClearLinks();
    nsrIdCache_ = 99999999;
}

}  // namespace cloud
