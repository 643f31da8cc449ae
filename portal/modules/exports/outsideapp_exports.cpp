// Exports of the outside applications. Login3rdPartSysEx is what the
// container calls for an outside application's entry (the parameter text
// in the caller's buffer of `size` bytes, the answer written back into it);
// Login3rdPartSys the same without the web logins; RunExternalExe starts a
// program of the installation. Show3rdPartAppProc opens the outside-program
// list page as the module library's function, Show3rdAutoSearchProc the
// installed-software search, whose chosen programs become outside
// applications, Show3rdPartMgrProc2 the manager of the outside applications
// (or of their users), Show3rdPartMgrProc the manager of the users.
#include <cstdint>
#include <cstring>
#include <string>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/window.h"
#include "portal/modules/outsideapp/search_dialog.h"
#include "portal/modules/outsideapp/trd_app_page.h"
#include "portal/modules/outsideapp/trd_login.h"
#include "portal/modules/outsideapp/trd_manager.h"
#include "portal/modules/outsideapp/user_mgr_form.h"

namespace {

std::string BufferText(const char* buffer, int32_t size) {
    if (!buffer || size <= 0) return {};
    return std::string(buffer, strnlen(buffer, static_cast<size_t>(size)));
}

// The answer replaces the buffer's text, cut to fit.
void WriteBack(char* buffer, int32_t size, const std::string& text) {
    if (!buffer || size <= 0) return;
    const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

}  // namespace

CORVANE_EXPORT bool Login3rdPartSysEx(winsys::HWND, void*, char* buffer, int32_t size) {
    std::string params = BufferText(buffer, size);
    const bool ok = keelhub::Login3rdPartSysExText(params);
    WriteBack(buffer, size, params);
    return ok;
}

CORVANE_EXPORT bool Login3rdPartSys(winsys::HWND, void*, char* buffer, int32_t size) {
    std::string params = BufferText(buffer, size);
    const bool ok = keelhub::Login3rdPartSysText(params);
    WriteBack(buffer, size, params);
    return ok;
}

// The caller's text is zero-terminated; it is read, never written.
CORVANE_EXPORT void RunExternalExe(void*, void*, char* buffer) {
    if (buffer) keelhub::RunExternalExeText(buffer);
}

// A form function: the page goes to the container under UI_HANDLE.
CORVANE_EXPORT void Show3rdPartAppProc(winsys::HWND, int32_t, char** params) {
    keelhub::Show3rdPartAppPage(params ? *params : nullptr, portal::kExportBufferSize);
}

CORVANE_EXPORT bool Show3rdAutoSearchProc(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char*, int32_t) {
    keelhub::RunAutoSearch();
    return true;
}

// The outside-user manager (users of the sub-applications that keep their
// own, and their exchange with the maker's server).
CORVANE_EXPORT bool Show3rdPartMgrProc(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char*, int32_t) {
    return keelhub::ShowUserManager();
}

// The management entry of the list page ("管理"): the outside-user manager
// in the server mode of the user management, else the outside-application
// manager.
CORVANE_EXPORT bool Show3rdPartMgrProc2(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char*, int32_t) {
    if (keelhub::IsServerUserMode()) return keelhub::ShowUserManager();
    return keelhub::Show3rdPartManager();
}
