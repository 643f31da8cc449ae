// Keelhub's exports of the network and database connection settings: the
// network parameter dialog (modal, or inside the caller's parent control, a
// QWidget of this process) and its function routine for "01010-01-04-04-00",
// which the login form's network button runs; the network and
// business-server view; the database connection dialog and its function
// routine. No exception crosses the module boundary.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "platform/winsys/window.h"
#include "portal/modules/netconfig/db_config.h"
#include "portal/modules/netconfig/net_config_windows.h"

namespace {

template <class F>
bool Guarded(const char* routine, F&& run) {
    try {
        return run();
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string(routine) + " err: " + e.what());
        return false;
    }
}

}  // namespace

CORVANE_EXPORT bool ShowFrmNetConfigNew(winsys::HWND /*appHandle*/, uint32_t, uint32_t) {
    return Guarded("ShowFrmNetConfigNew", [] { return keelhub::OpenNetConfigNewDialog(); });
}

CORVANE_EXPORT bool ShowFrmNetConfigNewEx(winsys::HWND /*appHandle*/, void* parent, void*, void*, void*, void*, void*,
                                          void*, void*) {
    return Guarded("ShowFrmNetConfigNewEx", [parent] { return keelhub::OpenNetConfigNewInParent(parent); });
}

// The container's function form: the dialog, modal; true once it was shown.
CORVANE_EXPORT bool ShowNetConfigNewFunc(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char*, int32_t) {
    return Guarded("ShowNetConfigNewFunc", [] {
        keelhub::OpenNetConfigNewDialog();
        return true;
    });
}

// The network and business-server view for the container's form functions:
// the view's handle goes back under "UI_HANDLE" in the caller's buffer.
CORVANE_EXPORT void ShowFrmNetConfig(winsys::HWND /*appHandle*/, int32_t host, char** params) {
    Guarded("ShowFrmNetConfig", [host, params] {
        return params && *params &&
               keelhub::OpenNetConfigInnerForHost(static_cast<uintptr_t>(host), *params, portal::kExportBufferSize);
    });
}

CORVANE_EXPORT bool ShowFrmNetConfigEx(winsys::HWND /*appHandle*/, void* parent, void*, void*, void*, void*, void*,
                                       void*, void*) {
    return Guarded("ShowFrmNetConfigEx", [parent] { return keelhub::OpenNetConfigInnerInParent(parent); });
}

CORVANE_EXPORT bool ShowFrmDBConfig(winsys::HWND /*appHandle*/, uint32_t, uint32_t) {
    return Guarded("ShowFrmDBConfig", [] { return keelhub::OpenDBConfigDialog(); });
}

// The container's function form of the database connection dialog.
CORVANE_EXPORT bool ShowDBConfigFunc(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char*, int32_t) {
    return Guarded("ShowDBConfigFunc", [] {
        keelhub::OpenDBConfigDialog();
        return true;
    });
}

// The portal's database taken back to this computer's own file, for a start
// whose server cannot be reached; the reason of a failure in the buffer.
CORVANE_EXPORT bool UseLocalPortalDatabase(char* reason, int32_t size) {
    std::string message;
    const bool ok = Guarded("UseLocalPortalDatabase", [&] { return keelhub::MovePortalDatabase("SQLITE3", message); });
    if (reason && size > 0) {
        const size_t n = std::min(message.size(), static_cast<size_t>(size - 1));
        message.copy(reason, n);
        reason[n] = '\0';
    }
    return ok;
}
