// Keelhub's exports of the company network area: web and help entry points,
// upgrade requests, feature pages and notices, service addresses and the
// taxpayer-number change. Texts are zero-terminated UTF-8; a result goes
// back into the caller's buffer only when it fits the size agreed for that
// buffer (5,120 bytes unless stated); no exception crosses the boundary.
#include <cstdint>
#include <exception>
#include <string>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/log.h"
#include "portal/modules/companynet/companynet_device.h"
#include "portal/modules/companynet/companynet_notice.h"
#include "portal/modules/companynet/companynet_nsrsbh.h"
#include "portal/modules/companynet/companynet_upgrade.h"
#include "portal/modules/companynet/companynet_urls.h"
#include "portal/modules/companynet/companynet_web.h"
#include "portal/modules/onlinelogin/web_page_dialog.h"

namespace {

// The upgrade exports' parameter buffer: the smallest any caller hands over
// (the login's 10,240 bytes), so no caller's buffer is written past.
constexpr size_t kCnetUpgradeBufferBytes = 10240;

std::string CnetBufferText(const char* buffer, size_t size) {
    if (!buffer) return {};
    size_t n = 0;
    while (n < size - 1 && buffer[n]) ++n;
    return std::string(buffer, n);
}

bool CnetPut(const char* routine, char* buffer, size_t size, const std::string& text) {
    if (!buffer) return false;
    std::string error;
    if (portal::WriteResultText(text, buffer, size, &error)) return true;
    winsys::LogFailure("CompanyNetExports", routine, error);
    // Refused rather than cut: the caller is told why under ResultMsgStr.
    portal::WriteResultText(portal::SetFuncParamsValue("", "ResultMsgStr", "返回结果超出缓冲区大小"), buffer, size);
    return false;
}

void CnetLogException(const char* routine, const std::exception& e) {
    winsys::LogFailure("CompanyNetExports", routine, e.what());
}

// The device library's version reader lives as long as the module.
struct CnetVersionReader {
    CnetVersionReader() { keelhub::InstallTavrinVersionReader(); }
    ~CnetVersionReader() {
        keelhub::RemoveTavrinVersionReader();
        keelhub::FreeTavrinExtInterface();
    }
};
const CnetVersionReader kCnetVersionReader;

}  // namespace

CORVANE_EXPORT bool BrowseHelpOnlineProc(intptr_t, char* url, char* second, char* params) {
    try {
        keelhub::THelpBuffers b;
        b.params = CnetBufferText(params, portal::kExportBufferSize);
        if (!keelhub::BrowseHelpOnline(b)) return false;
        bool ok = CnetPut("BrowseHelpOnlineProc", url, portal::kExportBufferSize, b.url);
        ok = CnetPut("BrowseHelpOnlineProc", second, portal::kExportBufferSize, b.second) && ok;
        return CnetPut("BrowseHelpOnlineProc", params, portal::kExportBufferSize, b.params) && ok;
    } catch (const std::exception& e) {
        CnetLogException("BrowseHelpOnlineProc", e);
        return false;
    }
}

CORVANE_EXPORT void OpenHelpManualServiceProc(intptr_t, int, const char*) {
    basalt::WriteLog("OpenHelpManualServiceProc 功能已取消");
}

CORVANE_EXPORT void OpenLearnVideo(void*, void*, void*) {
    try {
        keelhub::OpenLearnVideo();
    } catch (const std::exception& e) {
        CnetLogException("OpenLearnVideo", e);
    }
}

CORVANE_EXPORT void OpenMulProcBrowser(void*, void*, const char* params) {
    try {
        keelhub::StartClassroom(corvane::ArgString(params));
    } catch (const std::exception& e) {
        CnetLogException("OpenMulProcBrowser", e);
    }
}

CORVANE_EXPORT void TryVmboRun(void*, void*, void*) {
    try {
        keelhub::TryVmboRun();
    } catch (const std::exception& e) {
        CnetLogException("TryVmboRun", e);
    }
}

CORVANE_EXPORT void VmboVisible(void*, void*, char* buffer) {
    try {
        std::string params = CnetBufferText(buffer, portal::kExportBufferSize);
        keelhub::VmboVisible(params);
        CnetPut("VmboVisible", buffer, portal::kExportBufferSize, params);
    } catch (const std::exception& e) {
        CnetLogException("VmboVisible", e);
    }
}

// The shell's form: a 255-byte buffer it does not read; true when the
// component's login-time check answered 0.
CORVANE_EXPORT bool CheckUpgradeOnLogin(char*) {
    try {
        return keelhub::CheckUpgradeOnLogin() == 0;
    } catch (const std::exception& e) {
        CnetLogException("CheckUpgradeOnLogin", e);
        return false;
    }
}

// result: 5,120 bytes; params: 10,240 bytes; both passed by reference, as
// every caller's buffer of a var parameter is.
CORVANE_EXPORT int CheckUpgrade(char** resultRef, char** paramsRef) {
    char* result = resultRef ? *resultRef : nullptr;
    char* params = paramsRef ? *paramsRef : nullptr;
    try {
        std::string text, p = CnetBufferText(params, kCnetUpgradeBufferBytes);
        int ret = keelhub::CheckUpgrade(text, p);
        CnetPut("CheckUpgrade", result, keelhub::kUpgradeResultBytes, text);
        CnetPut("CheckUpgrade", params, kCnetUpgradeBufferBytes, p);
        return ret;
    } catch (const std::exception& e) {
        CnetLogException("CheckUpgrade", e);
        return -1;
    }
}

CORVANE_EXPORT int UpgradeApp(char** paramsRef) {
    char* params = paramsRef ? *paramsRef : nullptr;
    try {
        std::string p = CnetBufferText(params, kCnetUpgradeBufferBytes);
        int ret = keelhub::UpgradeApp(p);
        CnetPut("UpgradeApp", params, kCnetUpgradeBufferBytes, p);
        return ret;
    } catch (const std::exception& e) {
        CnetLogException("UpgradeApp", e);
        return -1;
    }
}

// True when it ran (the shell's form); the page shows or not as the
// function's settings say.
CORVANE_EXPORT bool DisplayAdvtPage(const char* funcCode, const char* params) {
    try {
        keelhub::DisplayAdvtPage(corvane::ArgString(funcCode), corvane::ArgString(params));
        return true;
    } catch (const std::exception& e) {
        CnetLogException("DisplayAdvtPage", e);
        return false;
    }
}

CORVANE_EXPORT int doInvoiceInfoEx(const char* nsrsbh) {
    try {
        keelhub::doInvoiceInfoEx(corvane::ArgString(nsrsbh));
    } catch (const std::exception& e) {
        CnetLogException("doInvoiceInfoEx", e);
    }
    return 0;
}

CORVANE_EXPORT bool DoGetInvoiceToReceiveNotice(const char*, const char*, char*) { return false; }

CORVANE_EXPORT void OpenKjzfURLBrowser(void*, void*, const char* params) {
    try {
        keelhub::OpenKjzfURLBrowser(corvane::ArgString(params));
    } catch (const std::exception& e) {
        CnetLogException("OpenKjzfURLBrowser", e);
    }
}

CORVANE_EXPORT void OpenURLByCorvaneBrowser(void*, void*, const char* params) {
    keelhub::OpenURLByCorvaneBrowser(corvane::ArgString(params));
}

// The shell's routine that closes its main window after a successful
// tax-number change; null removes it.
CORVANE_EXPORT void SetCloseHostFormProc(void (*proc)()) {
    if (proc) keelhub::SetCloseHostFormHook([proc] { proc(); });
    else keelhub::SetCloseHostFormHook(nullptr);
}

CORVANE_EXPORT int ChangeNsrsbh(const char* oldNsrsbh, const char* newNsrsbh, char* buffer) {
    std::string params = CnetBufferText(buffer, portal::kExportBufferSize);
    int ret = -1;
    try {
        ret = keelhub::ChangeNsrsbh(corvane::ArgString(oldNsrsbh), corvane::ArgString(newNsrsbh), params);
    } catch (const std::exception& e) {
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", e.what());
    }
    CnetPut("ChangeNsrsbh", buffer, portal::kExportBufferSize, params);
    return ret;
}

CORVANE_EXPORT int GetHistoryNsrsbhList(const char* nsrsbh, char* buffer) {
    std::string params = CnetBufferText(buffer, portal::kExportBufferSize);
    int ret = -1;
    try {
        ret = keelhub::GetHistoryNsrsbhList(corvane::ArgString(nsrsbh), params);
    } catch (const std::exception& e) {
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", e.what());
    }
    if (!CnetPut("GetHistoryNsrsbhList", buffer, portal::kExportBufferSize, params)) return -1;
    return ret;
}

// The real-name registration page ([individuation] realNameRegURL).
CORVANE_EXPORT void ShowSMXXBrowser(intptr_t, intptr_t, void*) {
    try {
        std::string url = basalt::GetSysConfigParam("individuation", "realNameRegURL", "");
        keelhub::ShowWebPageDialog(url, "注册");
    } catch (const std::exception& e) {
        CnetLogException("ShowSMXXBrowser", e);
    }
}
