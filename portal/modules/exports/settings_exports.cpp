// Keelhub's exports of the settings area, called by the shell by name at
// start-up and shut-down: communication configuration, the portal
// database's upgrade, the exit backup and the automatic backup settings.
// Each takes the address of a pointer to the caller's parameter buffer of
// the agreed export size (5,120 bytes); a failure's text comes back there
// under ResultMsgStr. No exception crosses the module boundary.
#include <cstdint>
#include <exception>
#include <string>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "platform/winsys/log.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/settings/auto_backup_param.h"
#include "portal/modules/settings/communi_config.h"
#include "portal/modules/settings/db_backup.h"
#include "portal/modules/settings/db_upgrade_script.h"
#include "portal/modules/settings/settings_windows.h"

namespace {

std::string BufferText(char** buffer) {
    if (!buffer || !*buffer) return {};
    const char* p = *buffer;
    size_t n = 0;
    while (n < portal::kExportBufferSize - 1 && p[n]) ++n;
    return std::string(p, n);
}

// Replaces the buffer's text; a text that does not fit is refused and the
// buffer emptied (never cut inside a character).
bool PutBuffer(const char* routine, char** buffer, const std::string& text) {
    if (!buffer || !*buffer) return false;
    std::string error;
    if (portal::WriteResultText(text, *buffer, portal::kExportBufferSize, &error)) return true;
    (*buffer)[0] = '\0';
    winsys::LogFailure("SettingsExports", routine, error);
    return false;
}

void PutFailure(const char* routine, char** buffer, const std::string& message) {
    PutBuffer(routine, buffer, portal::SetFuncParamsValue("", "ResultMsgStr", message));
}

// A communication file that is missing or malformed leaves its application
// with the entries it had; the start goes on (the shell would refuse it on
// False) and the debug log names the file and what is wrong with it.
bool CommuniConfigs(const char* routine, char** buffer, bool enabledOnly) {
    std::string message;
    try {
        if (!keelhub::LoadAllCommuniConfigs(enabledOnly, message)) basalt::WriteDebugLog(std::string(routine) + "：" + message);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string(routine) + "：" + e.what());
    }
    PutBuffer(routine, buffer, "");
    return true;
}

}  // namespace

CORVANE_EXPORT bool InitSubModelParameter(uint32_t /*appHandle*/, char** buffer) {
    const bool ok = CommuniConfigs("InitSubModelParameter", buffer, false);
    // The start opens the portal database next and then shows the login
    // form, which reads the operators: their store opens meanwhile, its key
    // derived beside the portal database's.
    keelhub::OpenOrvixAccountImpBeside();
    return ok;
}

CORVANE_EXPORT bool ReInitAppNetConfig(uint32_t /*appHandle*/, char** buffer) {
    return CommuniConfigs("ReInitAppNetConfig", buffer, true);
}

CORVANE_EXPORT bool UpdateOrvixData(uint32_t /*appHandle*/, char** buffer) {
    std::string error;
    bool ok = false;
    try {
        ok = keelhub::UpdateOrvixData(error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!ok) PutFailure("UpdateOrvixData", buffer, error);
    return ok;
}

// 0 when every wanted backup was written, -1 when one failed (the reasons
// under ResultMsgStr after the caller's own text).
CORVANE_EXPORT int BackupAppDBOnAuto(char** buffer) {
    std::string text = BufferText(buffer);
    std::string message;
    int result = -1;
    try {
        result = keelhub::RunExitBackup(message);
    } catch (const std::exception& e) {
        message = e.what();
        result = -1;
    }
    if (result != 0) text = portal::SetFuncParamsValue(text, "ResultMsgStr", message);
    PutBuffer("BackupAppDBOnAuto", buffer, text);
    return result;
}

CORVANE_EXPORT bool DBSavRestoreDefaultSetting(char** buffer) {
    std::string message;
    bool ok = false;
    try {
        ok = keelhub::DBSavRestoreDefaultSetting(message);
    } catch (const std::exception& e) {
        message = e.what();
    }
    if (!ok) PutFailure("DBSavRestoreDefaultSetting", buffer, message);
    return ok;
}

CORVANE_EXPORT bool SetAutoDbSaveRestore(uint32_t /*appHandle*/, uint32_t /*unused*/, char** params) {
    std::string message;
    bool ok = false;
    try {
        ok = keelhub::SetAutoDbSaveRestore(BufferText(params), message);
    } catch (const std::exception& e) {
        message = e.what();
    }
    if (!ok) PutFailure("SetAutoDbSaveRestore", params, message);
    return ok;
}

CORVANE_EXPORT bool GetAutoDbSaveRestore(uint32_t /*appHandle*/, uint32_t /*unused*/, char** buffer) {
    try {
        return PutBuffer("GetAutoDbSaveRestore", buffer, keelhub::GetAutoDbSaveRestore());
    } catch (const std::exception& e) {
        PutFailure("GetAutoDbSaveRestore", buffer, e.what());
        return false;
    }
}

// The backup and restore window for the container's form function: its
// handle goes back under "UI_HANDLE" in the caller's parameter buffer.
CORVANE_EXPORT bool ShowDbBackupRestoreProc(uint32_t /*appHandle*/, uint32_t hostValue, char** params) {
    try {
        return keelhub::OpenDbBackupRestoreForHost(hostValue, params ? *params : nullptr, portal::kExportBufferSize);
    } catch (const std::exception& e) {
        winsys::LogFailure("SettingsExports", "ShowDbBackupRestoreProc", e.what());
        return false;
    }
}

// The window inside the parent control (a QWidget of this process), filling
// its client area; the further arguments are not read.
CORVANE_EXPORT bool ShowDbBackupRestoreProcEx(uint32_t /*appHandle*/, void* parent, void*, void*, void*, void*, void*,
                                              void*, void*) {
    try {
        return keelhub::OpenDbBackupRestoreWindow(parent);
    } catch (const std::exception& e) {
        winsys::LogFailure("SettingsExports", "ShowDbBackupRestoreProcEx", e.what());
        return false;
    }
}
