// Keelhub's CA exports: the CA common check of the process and the crypt
// types of the sub-applications. Texts come in zero-terminated (null reads
// as empty); a text result goes into the caller's buffer and the answer is
// false (or -1) when it does not fit.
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
