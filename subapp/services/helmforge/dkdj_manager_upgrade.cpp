// Withholding-system manager: database upgrade by version, the statistics
// run, and the tuning statements of large installations.
#include <filesystem>
#include <fstream>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/dkdj_util.h"

namespace helmforge {
namespace fs = std::filesystem;
namespace {

constexpr const char* kLowScript = "DKDJUpgrade_LowVersion.dat";
constexpr const char* kMainScript = "DKDJUpgrade.dat";
// Used twice by ExecuteDBUpgrade: as the limit below which the low script runs, and, with a "V" in
// front, as the version recorded after it.
constexpr const char* kLowVersion = "2.1.300";

// A deciphered temporary that goes whatever way the caller leaves.
struct TempFile {
    // The object owns the file at this path, so it must stay in scope until the last reader is
    // done. An empty path means there is nothing to remove.
    std::string path;
    ~TempFile() {
        // The error code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program if an exception were already on its way.
        std::error_code ec;
        if (!path.empty()) fs::remove(path, ec);
    }
};

// Strips spaces, tabs and line ends from both sides; text made only of these becomes empty.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Writes the version row of this product code.
void WriteVersionRow(svc::IDBMechanism& db, const std::string& productCode, const std::string& remark,
                     const std::string& version) {
    // The key is trimmed and upper-cased exactly as in GetDKDJVersion. Change both together, or
    // the version written here won't be found there.
    std::string cslx = "VERSION", csm = UpperAscii(Trim(productCode));
    std::string now = svcbase::FormatDateTime("yyyy-MM-dd hh:nn:ss", svcbase::Now());
    auto q = db.NewQuery();
    if (!q->OpenSQL("SELECT CSZ FROM CSB WHERE CSLX=? AND CSM=?", {cslx, csm}))
        throw std::runtime_error(q->GetLastError());
    // Must be read before the query is closed; it chooses between UPDATE and INSERT, so that a
    // product's row is renewed and not doubled.
    bool exists = !q->Eof();
    q->Close();
    auto cmd = db.NewCommand();
    // The two statements take their values in different orders: remark is third in the UPDATE but
    // last in the INSERT.
    bool ok = exists ? cmd->ExecSQL("UPDATE CSB SET CSZ=?, GXSJ=?, BZ=? WHERE CSLX=? AND CSM=?",
                                    {version, now, remark, cslx, csm})
                     : cmd->ExecSQL("INSERT INTO CSB(CSZ, GXSJ, CSLX, CSM, BZ) VALUES(?, ?, ?, ?, ?)",
                                    {version, now, cslx, csm, remark});
    if (!ok) throw std::runtime_error(cmd->GetLastError());
}

}  // namespace

// The upgrade stores "V2.1.300", and this gives back "2.1.300"; "0" stays as it is. The prefix has
// to go before CompareVersions, which would read a part beginning with "V" as 0.
std::string StripVersionPrefix(const std::string& version) {
    if (version.find_first_of("Vv") != std::string::npos && !version.empty()) return version.substr(1);
    return version;
}

int CompareVersions(const std::string& a, const std::string& b) {
    // Part by part as numbers: 10.0.0 is above 2.1.300, 2.1.299 below it.
    auto parts = [](const std::string& v) {
        std::vector<long long> out;
        size_t i = 0;
        // The test is <= so that empty text still yields one part, 0.
        while (i <= v.size()) {
            size_t dot = v.find('.', i);
            if (dot == std::string::npos) dot = v.size();
            long long n = 0;
            // Reading stops at the first character that isn't a digit, so "300b" counts as 300 and
            // a part without leading digits as 0.
            for (size_t k = i; k < dot && v[k] >= '0' && v[k] <= '9'; ++k) n = n * 10 + (v[k] - '0');
            out.push_back(n);
            i = dot + 1;
        }
        while (out.size() > 1 && out.back() == 0) out.pop_back();
        return out;
    };
    auto x = parts(a), y = parts(b);
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        // A missing part counts as 0, which makes "2.1" equal to "2.1.0".
        long long p = i < x.size() ? x[i] : 0, q = i < y.size() ? y[i] : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

void TDKDJManager::GetDKDJVersion(std::string& version) {
    Frame("GetDKDJVersion", false, [&] {
        // The starting value stays in place when the table or the row is missing and when the
        // query fails, so a caller that looks only at version sees "0" in all these cases.
        version = "0";
        auto gv = globalvars::GetGlobalVars();
        std::string csm = UpperAscii(Trim(gv->GetSubAppInfo()->GetProductCode()));
        auto db = gv->GetDKDJConnection();
        // A new database has no tables yet: it is older than any version.
        if (!db->TableExists("CSB")) return true;
        auto q = db->NewQuery();
        // The row of this product: other products keep their own version rows.
        if (!q->OpenSQL("SELECT CSZ FROM CSB WHERE CSLX=? AND CSM=?", {std::string("VERSION"), csm})) {
            Err().SetError(svc::err::kMessage, "查询参数表失败。");
            svcbase::LogMessage("[TDKDJManager.ExecuteDBUpgrade]查询参数表失败 " + q->GetLastError());
            return false;
        }
        std::vector<std::string> rows;
        for (; !q->Eof(); q->Next()) rows.push_back(q->GetFields()->GetField(0)->AsString());
        // Two rows under one key give no way to tell which version holds, so neither is taken.
        if (rows.size() > 1) {
            Err().SetError(svc::err::kMessage, "CSZ 存在多个Version记录。");
            svcbase::LogMessage("[TDKDJManager.ExecuteDBUpgrade]CSZ 存在多个Version记录 " + q->GetLastError());
            return false;
        }
        if (rows.size() == 1) version = StripVersionPrefix(rows[0]);
        return true;
    });
}

// Deciphers the script to a temporary file, runs it and then records the version. The row is
// written last, so after a failed script the old version remains and the next ExecuteDBUpgrade
// makes its choice from that.
bool TDKDJManager::DoExecuteDBUpgrade(const std::string& scriptFile, const std::string& version) {
    return Frame("DoExecuteDBUpgrade", false, [&] {
        auto gv = globalvars::GetGlobalVars();
        auto funcs = gv->GetBaseFuncs();
        // Created before the deciphering, so that even a partly written file is removed when that
        // step fails.
        TempFile plain{funcs->GetTempFileName(".xml")};
        if (!funcs->DecryptDataFile(winsys::ToNativePath(scriptFile), plain.path, 0, gv->GetDataFileKey())) {
            svcbase::LogMessage(scriptFile + "解密失败");
            Err().SetError(svc::err::kMessage, scriptFile + "解密失败");
            return false;
        }
        auto db = gv->GetDKDJConnection();
        auto upgrade = GetDBUpgradeService();
        if (upgrade->Execute(plain.path, db.get()) == -1) {
            svcbase::LogMessage(scriptFile + "升级失败" + upgrade->GetLastErrorMsg());
            Err().SetError(svc::err::kMessage, scriptFile + "升级失败：" + upgrade->GetLastErrorMsg());
            return false;
        }
        auto app = gv->GetSubAppInfo();
        WriteVersionRow(*db, app->GetProductCode(), "[" + app->GetName() + "]版本号", version);
        return true;
    });
}

// Brings old databases up to 2.1.300 first, then runs the main script. From "2.1.299" both scripts
// run; from "2.1.300" or "10.0.0" just the main one.
bool TDKDJManager::ExecuteDBUpgrade() {
    return Frame("ExecuteDBUpgrade", false, [&] {
        std::string version;
        GetDKDJVersion(version);
        auto gv = globalvars::GetGlobalVars();
        auto app = gv->GetSubAppInfo();
        std::string folder = winsys::IncludeTrailingSlash(app->GetDKDJUpgradePath());
        if (CompareVersions(version, kLowVersion) < 0 &&
            !DoExecuteDBUpgrade(folder + kLowScript, std::string("V") + kLowVersion))
            return false;
        // Not guarded by a version test: the main script runs on every call that gets this far, so
        // its content must suit a database that has already had it.
        if (!DoExecuteDBUpgrade(folder + kMainScript, app->GetVersion())) return false;
        auto user = gv->GetUserConfig();
        std::string last = user->ReadUserValue("SysConfig", "LastFXTime", "0");
        // "0" means no run is recorded. Text that can't be read as a date becomes kMinDateTime,
        // which lies far enough back for the statistics to run again.
        if (last != "0") {
            svcbase::TDateTime at = svcbase::StrToDateTimeDefEx(last, svcbase::kMinDateTime);
            // Differences are in days, and the stored stamp has no time of day. A run on 1 March
            // therefore holds until midnight at the start of 31 March, and ANALYZE is due after
            // that.
            if (svcbase::Now() - at <= 30.0) return true;
        }
        auto cmd = gv->GetDKDJConnection()->NewCommand();
        if (!cmd->ExecSQL("ANALYZE")) throw std::runtime_error(cmd->GetLastError());
        // Written only after ANALYZE succeeded, so a failed run is tried again at the next call.
        user->WriteUserValue("SysConfig", "LastFXTime", svcbase::FormatDateTime("yyyy-MM-dd", svcbase::Now()));
        return true;
    });
}

void TDKDJManager::ReSetDatabaseParams() {
    Frame("ReSetDatabaseParams", false, [&] {
        auto gv = globalvars::GetGlobalVars();
        auto user = gv->GetUserConfig();
        auto db = gv->GetDKDJConnection();
        // A stored "1" skips the size test but not the work: once an installation has been tuned,
        // the statements are executed again on every call.
        if (user->ReadUserValue("DBParameter", "SynchronousOFF", "0") != "1") {
            // The taxpayers of the current company decide whether the
            // installation is large.
            auto agent = gv->GetKjywrInfo();
            auto q = db->NewQuery();
            // COUNT(*) gives a row even for an empty table, so the field can be read without
            // testing Eof. Without a current agent, id 0 is counted.
            if (!q->OpenSQL("SELECT COUNT(*) FROM NSRJCXXZB WHERE KJYWRID=?",
                            {static_cast<int64_t>(agent ? agent->GetKJYWRID() : 0)}))
                throw std::runtime_error(q->GetLastError());
            // 20000 taxpayers end the method here; 20001 are enough to go on.
            if (q->GetFields()->GetField(0)->AsInteger() < 20001) return false;
        }
        std::string file = winsys::JoinPath(gv->GetSubAppInfo()->GetPath(), "AppComs/DB/Parameters.dat");
        // The parameter file is optional, and without it the method ends with no log entry.
        if (!winsys::FileExists(file)) return false;
        svcbase::LogMessage("[存在数据库参数自定义文件，开始数据库参数修改。]");
        auto funcs = gv->GetBaseFuncs();
        TempFile plain{funcs->GetTempFileName(".txt")};
        if (!funcs->DecryptDataFile(winsys::ToNativePath(file), plain.path, 0, gv->GetDataFileKey())) {
            svcbase::LogMessage("系统异常，解密数据库参数自定义文件失败！");
            return false;
        }
        std::string text;
        if (!winsys::ReadFileBytes(plain.path, text)) {
            svcbase::LogMessage("系统异常，解密数据库参数自定义文件失败！");
            return false;
        }
        auto cmd = db->NewCommand();
        for (auto& line : SplitLines(text)) {
            // Each line that isn't blank is executed as a statement of its own, so a statement in
            // the file can't run over several lines.
            if (Trim(line).empty()) continue;
            if (!cmd->ExecSQL(line)) {
                svcbase::LogMessage("数据库性能参数失败：" + line);
                // Stops at the first failure. The lines before it have already been executed, and
                // the flag below isn't written, so the size test applies again next time.
                return false;
            }
        }
        svcbase::LogMessage("[数据库性能参数修改成功。]");
        user->WriteUserValue("DBParameter", "SynchronousOFF", "1");
        return true;
    });
}

}  // namespace helmforge
