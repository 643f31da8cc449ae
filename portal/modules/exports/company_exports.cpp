// Exports of the company core: the company service, the IC-card list, the
// industry change, the tax office, the tax-number change history and its
// account synchronisation, the financial-company test and the update-server
// test. Texts go back into the caller's buffer of the agreed 5,120 bytes and
// are refused whole, never cut, when they do not fit.
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_service.h"

namespace {

// False (buffer emptied, reason logged) when the text does not fit.
bool CompanyExportPut(const char* exportName, char* buffer, const std::string& text) {
    if (!buffer) return false;
    std::string error;
    if (portal::WriteResultText(text, buffer, portal::kExportBufferSize, &error)) return true;
    basalt::WriteDebugLog(std::string("[") + exportName + "]结果过长，已拒绝：" + error);
    return false;
}

std::string CompanyExportBufferText(char** buffer) {
    if (!buffer || !*buffer) return {};
    return std::string(*buffer, ::strnlen(*buffer, portal::kExportBufferSize - 1));
}

}  // namespace

CORVANE_EXPORT keelhub::ICompanyInterface* NewCompanyMgrService() {
    try {
        return keelhub::NewCompanyMgrService();
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[NewCompanyMgrService]") + e.what());
        return nullptr;
    }
}

// 0 with the new list in result; -1 when it would not fit (result emptied).
CORVANE_EXPORT int AddICCardInfo(const char* list, const char* icbh, const char* iclx, const char* kpjh,
                                 const char* icseriale, char* result) {
    const std::string text =
        keelhub::AddICCardInfo(corvane::ArgString(list), corvane::ArgString(icbh), corvane::ArgString(iclx),
                               corvane::ArgString(kpjh), corvane::ArgString(icseriale));
    return CompanyExportPut("AddICCardInfo", result, text) ? 0 : -1;
}

CORVANE_EXPORT int ChangeHYxx(const char* qyid, const char* hydm, const char* hymc) {
    try {
        return keelhub::ChangeHYxx(corvane::ArgString(qyid), corvane::ArgString(hydm), corvane::ArgString(hymc));
    } catch (const std::exception&) {
        return -1;
    }
}

CORVANE_EXPORT bool GetCompSWJGDM(char* code, const char* qyid) {
    std::string text;
    try {
        text = keelhub::DoGetCompSWJGDM(corvane::ArgString(qyid));
    } catch (const std::exception&) {
        text.clear();
    }
    return CompanyExportPut("GetCompSWJGDM", code, text);
}

CORVANE_EXPORT bool GetHZOldNsrsbh(const char* nsrsbh, char* oldNsrsbh) {
    std::string text;
    try {
        text = keelhub::GetHZOldNsrsbh(corvane::ArgString(nsrsbh));
    } catch (const std::exception&) {
        text.clear();
    }
    return CompanyExportPut("GetHZOldNsrsbh", oldNsrsbh, text);
}

CORVANE_EXPORT bool IsIncludeCWGSCompany() { return keelhub::IsIncludeCWGSCompany(); }

// The buffer holds the caller's parameter string and receives it back with
// "ResultMsgStr".
CORVANE_EXPORT int SyncHZPersonAccount(char** buffer) {
    std::string params = CompanyExportBufferText(buffer);
    const int result = keelhub::SyncHZPersonAccount(params);
    if (!buffer || !*buffer) return result;
    std::string error;
    if (!portal::WriteResultText(params, *buffer, portal::kExportBufferSize, &error)) {
        portal::WriteResultText(portal::SetFuncParamsValue("", "ResultMsgStr", "应答过长：" + error), *buffer,
                                portal::kExportBufferSize);
        return -1;
    }
    return result;
}

CORVANE_EXPORT bool TestUpdateServer() {
    try {
        return keelhub::TestUpdateServer();
    } catch (const std::exception&) {
        return false;
    }
}
