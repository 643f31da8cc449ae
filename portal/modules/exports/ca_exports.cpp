// Keelhub's CA exports: the CA common check of the process and the crypt
// types of the sub-applications. Texts come in zero-terminated (null reads
// as empty); a text result goes into the caller's buffer and the answer is
// false (or -1) when it does not fit.
#include <QWidget>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "contracts/export.h"
#include "contracts/portal/ca_common_check.h"
#include "contracts/values/func_params.h"
#include "platform/winsys/log.h"
#include "portal/modules/ca/ca_check.h"
#include "portal/modules/ca/ca_dialogs.h"
#include "portal/modules/ca/crypt_types.h"
#include "portal/modules/ca/security_settings.h"
#include "portal/modules/ca/cert_services.h"
#include "portal/modules/ca/auto_ca_setup.h"
#include "portal/common/param_list.h"
#include "platform/winsys/text.h"
#include "contracts/portal/can_close.h"
#include "contracts/portal/task_library.h"

namespace {

bool CaAnswer(const char* routine, const std::string& result, char* buffer, int bufferSize) {
    std::string error;
    if (!buffer || bufferSize <= 0 || !portal::WriteResultText(result, buffer, static_cast<size_t>(bufferSize), &error)) {
        if (buffer && bufferSize > 0) buffer[0] = '\0';
        winsys::LogFailure("CaExports", routine, error.empty() ? "结果缓冲区为空" : error);
        return false;
    }
    return true;
}

std::vector<std::string> CaLines(const char* text) {
    std::vector<std::string> out;
    std::istringstream in(corvane::ArgString(text));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

}  // namespace

CORVANE_EXPORT bool CACommonCheck(portal::ICACommonCheck** check) {
    if (!keelhub::HasCaUserInterface()) keelhub::InstallCaDialogs();
    return keelhub::GetCACommonCheck(check);
}

CORVANE_EXPORT void FreeCACommonCheck() { keelhub::FreeCACommonCheck(); }

CORVANE_EXPORT void AutoSetCryptType() { keelhub::AutoSetCryptType(); }
CORVANE_EXPORT void InitCurCompanyCryptType() { keelhub::InitCurCompanyCryptType(); }

// cryptTypes: one a line; the matching codes come back one a line.
CORVANE_EXPORT bool GetSubAppListByCryptType(const char* cryptTypes, char* list, int listSize) {
    std::vector<std::string> codes;
    keelhub::GetSubAppListByCryptType(CaLines(cryptTypes), codes);
    std::string text;
    for (const auto& c : codes) text += c + "\n";
    return CaAnswer("GetSubAppListByCryptType", text, list, listSize);
}

// A number that is not a plain folder name deletes nothing.
CORVANE_EXPORT void DeleteUserCAFile(const char* nsrsbh) { keelhub::DeleteUserCAFile(corvane::ArgString(nsrsbh)); }
CORVANE_EXPORT void TransCert(const char*, const char*) {}

CORVANE_EXPORT void SetCryptType(bool common, const char* appCode, const char* cryptType) {
    keelhub::SetCryptType(common, corvane::ArgString(appCode), corvane::ArgString(cryptType));
}

CORVANE_EXPORT bool GetCryptType(bool common, const char* appCode, char* cryptType, int size) {
    return CaAnswer("GetCryptType", keelhub::GetCryptType(common, corvane::ArgString(appCode)), cryptType, size);
}

CORVANE_EXPORT bool IsCryptCommon() { return keelhub::IsCryptCommon(); }

CORVANE_EXPORT void SetSubAppCryptType(const char* appCode, const char* cryptType) {
    keelhub::SetSubAppCryptType(corvane::ArgString(appCode), corvane::ArgString(cryptType));
}

CORVANE_EXPORT bool GetSubAppCryptType(const char* appCode, char* cryptType, int size) {
    return CaAnswer("GetSubAppCryptType", keelhub::GetSubAppCryptType(corvane::ArgString(appCode)), cryptType, size);
}

// appCode and cfgFile are in-out buffers: they keep their texts without a match.
CORVANE_EXPORT bool GetCryptConfigFileByCryptType(const char* cryptType, char* appCode, int appCodeSize,
                                                  char* cfgFile, int cfgFileSize) {
    std::string code = corvane::ArgString(appCode), file = corvane::ArgString(cfgFile);
    keelhub::GetCryptConfigFileByCryptType(corvane::ArgString(cryptType), code, file);
    return CaAnswer("GetCryptConfigFileByCryptType", code, appCode, appCodeSize) &&
           CaAnswer("GetCryptConfigFileByCryptType", file, cfgFile, cfgFileSize);
}

CORVANE_EXPORT bool GetSubAppCryptConfigFile(const char* appCode, char* cfgFile, int size) {
    return CaAnswer("GetSubAppCryptConfigFile", keelhub::GetSubAppCryptConfigFile(corvane::ArgString(appCode)), cfgFile,
                    size);
}

// The security settings "安全设置": a form function of the function file
// (the form's handle goes back under UI_HANDLE in the caller's buffer of
// kExportBufferSize bytes), or shown on its own without a buffer. No
// exception leaves the module.
CORVANE_EXPORT void ShowSecurityConfigProc(winsys::HWND, int32_t host, char** params) {
    try {
        keelhub::ShowSecurityConfig(static_cast<uintptr_t>(host), params ? *params : nullptr, portal::kExportBufferSize);
    } catch (const std::exception& e) {
        winsys::LogFailure("CaExports", "ShowSecurityConfigProc", e.what());
    }
}

// The form inside a parent control; canClose, when given, receives the
// form's close query (true when it may close).
CORVANE_EXPORT void ShowSecurityConfigProcEx(winsys::HWND, void* parent, void*, void*, void*, void*, void*,
                                             portal::TCanCloseMethod* canClose, const char* params) {
    try {
        keelhub::Tfrm_certConfig* form =
            keelhub::ShowSecurityConfigIn(static_cast<QWidget*>(parent), corvane::ArgString(params));
        if (form && canClose) {
            canClose->data = form;
            canClose->code = [](void* f) { return static_cast<keelhub::Tfrm_certConfig*>(f)->CanLeave(); };
        }
    } catch (const std::exception& e) {
        winsys::LogFailure("CaExports", "ShowSecurityConfigProcEx", e.what());
    }
}

CORVANE_EXPORT void RefreshConfig() {
    try {
        keelhub::RefreshSecurityConfig();
    } catch (const std::exception& e) {
        winsys::LogFailure("CaExports", "RefreshConfig", e.what());
    }
}

// The server certificates of a sub-application (empty: this library's) for
// a crypt type (empty: the saved one). params: the caller's buffer, which
// must hold kCryptParamBytes; on failure the parameters with "ResultMsgStr"
// come back in it, never past those bytes.
CORVANE_EXPORT bool DownloadRevenueCert(const char* appCode, const char* cryptType, char* params) {
    std::string p = params ? winsys::GbkToUtf8(params) : std::string();
    try {
        if (keelhub::DownloadRevenueCertRun(corvane::ArgString(appCode), corvane::ArgString(cryptType), p)) return true;
    } catch (const std::exception& e) {
        p = portal::SetParamListValue(p, "ResultMsgStr", e.what());
    }
    keelhub::WriteBackCertParams(p, params, portal::tasklib::kCryptParamBytes);
    return false;
}

// Starts the automatic CA certificate set-up in the background.
CORVANE_EXPORT void StartAutoSetHBLTCACert(void*, void*, void*) {
    try {
        keelhub::StartAutoSetHBLTCACert();
    } catch (const std::exception& e) {
        winsys::LogFailure("CaExports", "StartAutoSetHBLTCACert", e.what());
    }
}

// The same start as a function of the function file (01017-01-02), which the
// shell runs after start when EnableAutoSetCA is set: the function runner
// calls every function routine with its own arguments, none of which the
// set-up reads. True once the run has started; its outcome is logged.
CORVANE_EXPORT bool AutoSetHBLTCACertProcess(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char*,
                                             int32_t) {
    try {
        keelhub::StartAutoSetHBLTCACert();
        return true;
    } catch (const std::exception& e) {
        winsys::LogFailure("CaExports", "AutoSetHBLTCACertProcess", e.what());
        return false;
    }
}
