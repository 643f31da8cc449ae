// Running the upgrade script's sections on their connections with the run
// marks in the parameter table; a column the upgrades added that is missing
// (a database restored from an old backup) resets every mark first.
#include "portal/modules/settings/db_upgrade_script.h"

#include <stdexcept>

#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/log.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/schema/orvix_params.h"
#include "portal/schema/portal_schema.h"

namespace keelhub {

namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// Shared by all runs: a set observer stays in place until SetUpgradeSectionObserver replaces it,
// and an empty one is skipped in RunSection.
std::function<void(const std::string&)> g_observer;

bool EndsWithOr(const std::string& key) {
    return key.size() >= 2 && winsys::SameText(std::string_view(key).substr(key.size() - 2), "or");
}

// Filters out comment lines, the ConName entry, blank values and alternatives. A statement key
// must therefore not end in "or" in any letter case, or its SQL is passed over without an error.
bool IsStatementLine(const std::string& key, const std::string& value) {
    if (key.empty() || key[0] == ';' || winsys::SameText(key, "ConName") || EndsWithOr(key)) return false;
    return !value.empty();
}

// The alternative of a statement key: the value of the first line K + "or".
std::string AlternativeOf(const Lines& lines, const std::string& key) {
    // For key "3" this looks for "3or". The first match wins, and a blank value gives the same
    // empty result as no such line, which RunSection takes as no alternative.
    for (const auto& [k, v] : lines)
        if (winsys::SameText(winsys::Trim(k), key + "or")) return winsys::Trim(v);
    return {};
}

bool Run(const std::string& con, const std::string& sql, std::string& error) {
    auto c = basalt::GetDBConnection(con, error);
    if (!c) return false;
    auto cmd = c->CreateCommand();
    if (cmd->Execute(sql)) return true;
    error = cmd->LastError();
    basalt::WriteDBDebugLog(con, "[eror]SQL:" + sql + "\r\n原因：" + error);
    return false;
}

void LogFailure(const std::string& script, const std::string& con, const std::string& sql, const std::string& err) {
    basalt::WriteDebugLog("执行文件[" + script + "]中 Sql语句出错:connName:[" + con + "], sql:[" + sql + "] " + err);
}

// One section in one transaction; true when every statement ran (or was
// allowed to fail) and the mark was stored.
bool RunSection(const winsys::IniFile& ini, const std::string& script, const std::string& section,
                std::string& lastError) {
    Lines lines = ini.ReadSectionValues(section);
    std::string con = winsys::Trim(ini.ReadString(section, "ConName", portal_schema::kPortalConnection));
    // The default above covers a missing ConName; this covers one that is present but blank.
    if (con.empty()) con = portal_schema::kPortalConnection;
    if (!basalt::DBBeginTrans(con, lastError)) return false;
    bool ok = true;
    try {
        // Called inside the try, so an exception from the observer also rolls the open transaction
        // back.
        if (g_observer) g_observer(section);
        for (const auto& [rawKey, rawValue] : lines) {
            std::string key = winsys::Trim(rawKey), sql = winsys::Trim(rawValue);
            if (!IsStatementLine(key, sql)) continue;
            std::string err;
            if (Run(con, sql, err)) continue;
            lastError = err;
            LogFailure(script, con, sql, err);
            std::string alt = AlternativeOf(lines, key);
            if (alt.empty()) {
                ok = false;
                break;
            }
            // The alternative "true" is no SQL but permission to fail: the loop goes on with the
            // next statement. lastError keeps the message, so the return value, not the text,
            // tells whether the section succeeded.
            if (winsys::SameText(alt, "true")) continue;
            if (!Run(con, alt, err)) {
                lastError = err;
                LogFailure(script, con, alt, err);
                ok = false;
                break;
            }
        }
        // Marked only after the last statement and before the commit, so a mark that cannot be
        // stored still rolls the section's statements back.
        if (ok && !portal_schema::OrvixParamsSet(kUpdateMarkKind, section, "1", &lastError)) ok = false;
    } catch (...) {
        // A separate string keeps a rollback error from overwriting lastError; the exception goes
        // on to the caller.
        std::string ignored;
        basalt::DBRollbackTrans(con, ignored);
        throw;
    }
    std::string err;
    if (ok) {
        if (!basalt::DBCommitTrans(con, err)) {
            // Copied before the rollback, which reuses err.
            lastError = err;
            basalt::DBRollbackTrans(con, err);
            return false;
        }
        return true;
    }
    basalt::DBRollbackTrans(con, err);
    return false;
}

}  // namespace

void SetUpgradeSectionObserver(std::function<void(const std::string& section)> observer) {
    g_observer = std::move(observer);
}

bool UpdateOrvixData(std::string& errorText) {
    errorText.clear();
    basalt::WriteDebugLog("UpdateOrvixData");
    const std::string main = portal_schema::kPortalConnection;
    std::string err;
    if (!basalt::GetDBConnection(main, err)) {
        basalt::WriteDebugLog(" GetDBServiceObject.MechanismByName is nil.. :" + main);
        errorText = "[" + main + "]数据库连接未初始化！";
        return false;
    }
    bool result = true;
    try {
        // Checked before ApplyOnConnection, so it sees the columns as this run found them. Marks
        // set to "0" no longer equal "1", so the loop below runs those sections again.
        if (!basalt::FieldExists(main, "Orvix_QYGSXX", "SWDJRQ")) {
            // Outcome ignored: on a new database the table is not there yet.
            auto c = basalt::GetDBConnection(main, err);
            if (c) c->CreateCommand()->Execute("UPDATE Orvix_PARAMS SET CSZ = ? WHERE CSLX = ?", {"0", kUpdateMarkKind});
        }
        if (!portal_schema::ApplyOnConnection(main, err)) {
            errorText = err;
            result = false;
        }
        std::string script = winsys::ToNativePath(basalt::GetAppPath() + kMainDBUpScript);
        // A missing script is no failure: the result then rests on the schema step alone.
        if (result && winsys::FileExists(script)) {
            std::string dbType = basalt::GetDBType(main, err);
            winsys::IniFile ini(script);
            // The section named after the database type lists the sections to run as its values,
            // in order; its keys are ignored. With values A, B, C and A marked "1", B runs next;
            // if B fails, C is not tried, and the next call starts at B again.
            for (const auto& [_, rawSection] : ini.ReadSectionValues(dbType)) {
                std::string section = winsys::Trim(rawSection);
                if (section.empty() || portal_schema::OrvixParamsGet(kUpdateMarkKind, section, "") == "1") continue;
                if (!RunSection(ini, script, section, errorText)) {
                    result = false;
                    break;
                }
            }
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[UpdateOrvixData]") + e.what());
        errorText = e.what();
        result = false;
    }
    basalt::WriteDebugLog("UpdateOrvixData");
    return result;
}

}  // namespace keelhub
