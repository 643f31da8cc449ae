// Exports of the company selection: the login-time procedure, the company
// selection and switch dialogs, the current company's information and its
// write-backs, and the login-time company checks. Each answer goes back into
// the caller's buffer of the agreed 5,120 bytes, refused (buffer left as it
// was) rather than cut when it does not fit.
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "contracts/export.h"
#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "portal/modules/companysel/companysel_init_proc.h"
#include "portal/modules/companysel/companysel_login_check.h"
#include "portal/modules/companysel/companysel_select.h"
#include "portal/modules/companysel/companysel_switch_form.h"

namespace {

std::string CompanySelBufferText(char** buffer) {
    if (!buffer || !*buffer) return {};
    return std::string(*buffer, ::strnlen(*buffer, portal::kExportBufferSize - 1));
}

// Copies the text back when it fits the 5,120 bytes with its terminating
// zero; otherwise the buffer keeps what it held and the call fails.
bool CompanySelPut(char** buffer, const std::string& text) {
    if (!buffer || !*buffer) return false;
    if (text.size() + 1 > portal::kExportBufferSize) {
        basalt::WriteDebugLog("应答过长，未写回：" + std::to_string(text.size()) + "字节");
        return false;
    }
    std::memcpy(*buffer, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

CORVANE_EXPORT bool LoadInitProc(uint32_t appHandle, char** buffer) {
    std::string params = CompanySelBufferText(buffer);
    bool writeBack = false;
    bool ok = keelhub::LoadInitProcRun(static_cast<intptr_t>(appHandle), params, writeBack);
    if (writeBack && !CompanySelPut(buffer, params)) ok = false;
    return ok;
}

CORVANE_EXPORT bool NeedCompanyGuide(void*, void*) { return keelhub::NeedCompanyGuide(); }

CORVANE_EXPORT bool LoadSelectCompanyForm(uint32_t, char** buffer) {
    std::string params = CompanySelBufferText(buffer);
    bool ok = false;
    try {
        ok = keelhub::LoadSelectCompanyFormRun(params);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[LoadSelectCompanyForm]") + e.what());
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", e.what());
        ok = false;
    }
    if (!CompanySelPut(buffer, params)) ok = false;
    return ok;
}

CORVANE_EXPORT bool LoadAdvSwitchCompanyForm(uint32_t, char** buffer) {
    std::string params = CompanySelBufferText(buffer);
    if (!keelhub::LoadAdvSwitchCompanyFormRun(params)) return false;
    return CompanySelPut(buffer, params);
}

CORVANE_EXPORT bool InitGlobalCompanyInfo(uint32_t, char** buffer) {
    std::string params = CompanySelBufferText(buffer);
    bool writeBack = false;
    bool ok = keelhub::InitGlobalCompanyInfoRun(params, writeBack);
    if (writeBack && !CompanySelPut(buffer, params)) ok = false;
    return ok;
}

CORVANE_EXPORT bool RefreshCurrentCompanyInfo() { return keelhub::RefreshCurrentCompanyInfoRun(); }

CORVANE_EXPORT bool CallBackToWriteQYDSXX(const char* qyid, portal::TDataVO* vo) {
    return keelhub::CallBackToWriteRun('D', qyid ? qyid : "", vo);
}

CORVANE_EXPORT bool CallBackToWriteQYGSXX(const char* qyid, portal::TDataVO* vo) {
    return keelhub::CallBackToWriteRun('G', qyid ? qyid : "", vo);
}

CORVANE_EXPORT bool CallBackToWriteQYJCXX(const char* qyid, portal::TDataVO* vo) {
    return keelhub::CallBackToWriteRun('J', qyid ? qyid : "", vo);
}

CORVANE_EXPORT bool LoadCheckCompanyOnLoginEx(const char* qyid, const char* nsrsbh, const char* qymc,
                                              char** buffer) {
    std::string params = CompanySelBufferText(buffer);
    bool ok = keelhub::LoadCheckCompanyOnLogin(qyid ? qyid : "", nsrsbh ? nsrsbh : "", qymc ? qymc : "", params);
    if (!CompanySelPut(buffer, params)) ok = false;
    return ok;
}

CORVANE_EXPORT bool CheckIndivSubAppUpgrade(const char* codes) {
    std::string message;
    return keelhub::CheckIndivSubAppUpgrade(codes ? codes : "", message);
}
