// The crypt management library binding and the crypt information helpers.
#include "portal/modules/ca/crypt_manage_dll.h"

#include <memory>
#include <mutex>
#include <sstream>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/module.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/common/shell_utils.h"

namespace keelhub {
namespace {

using namespace portal::tasklib;

std::mutex g_cryptMutex;
std::unique_ptr<TCryptManageDll> g_cryptDll;
std::string g_cryptLibraryPath;

bool CryptFill(std::vector<char>& buf, size_t size, const std::string& utf8) {
    std::string gbk = winsys::Utf8ToGbk(utf8);
    if (gbk.size() >= size) return false;
    buf.assign(size, '\0');
    std::copy(gbk.begin(), gbk.end(), buf.begin());
    return true;
}

std::string CryptRead(const char* p, size_t size) {
    size_t n = 0;
    while (n < size && p[n] != '\0') ++n;
    return winsys::GbkToUtf8(std::string_view(p, n));
}

uintptr_t CryptAppHandle() { return static_cast<uintptr_t>(basalt::GetMainFrameHandle()); }

std::string Missing(const char* routine) {
    return std::string("加密管理组件未安装或缺少例程") + routine + "。";
}

}  // namespace

void ParseCryptInfo(const std::string& p, TCryptInfo& i) {
    auto v = [&](const char* k) { return portal::GetParamListValue(p, k); };
    i.DESC = v("DESC");
    i.MODE = v("MODE");
    i.CAMODE = v("CAMODE");
    i.CAISMULTI = v("CAISMULTI");
    i.RootCertFile = v("RootCertFile");
    i.RevenueEncCertFile = v("RevenueEncCertFile");
    i.RevenueSignCertFile = v("RevenueSignCertFile");
    i.EncCertFile = v("EncCertFile");
    i.SignCertFile = v("SignCertFile");
    i.EncKeyFile = v("EncKeyFile");
    i.SignKeyFile = v("SignKeyFile");
    i.EncKeyPwd = v("EncKeyPwd");
    i.SignKeyPwd = v("SignKeyPwd");
    i.Password = v("Password");
    i.UserName = v("UserName");
    i.LibPath = v("LibPath");
}

std::string BuildCaFileParams(const TCryptInfo& i, const std::string& base) {
    std::string p = base;
    p = portal::SetParamListValue(p, "CAISMULTI", i.CAISMULTI);
    p = portal::SetParamListValue(p, "RootCertFile", i.RootCertFile);
    p = portal::SetParamListValue(p, "EncCertFile", i.EncCertFile);
    p = portal::SetParamListValue(p, "EncKeyFile", i.EncKeyFile);
    p = portal::SetParamListValue(p, "EncKeyPwd", i.EncKeyPwd);
    if (i.CAISMULTI == "1") {
        p = portal::SetParamListValue(p, "SignCertFile", i.SignCertFile);
        p = portal::SetParamListValue(p, "SignKeyFile", i.SignKeyFile);
        p = portal::SetParamListValue(p, "SignKeyPwd", i.SignKeyPwd);
    }
    return p;
}

std::string BuildRevenueCertParams(const TCryptInfo& i, const std::string& base) {
    std::string p = portal::SetParamListValue(base, "CAISMULTI", i.CAISMULTI);
    p = portal::SetParamListValue(p, "RevenueEncCertFile", i.RevenueEncCertFile);
    if (i.CAISMULTI == "1") p = portal::SetParamListValue(p, "RevenueSignCertFile", i.RevenueSignCertFile);
    return p;
}

std::string BuildCryptPasswordParams(const TCryptInfo& i, const std::string& base) {
    std::string p = portal::SetParamListValue(base, "Password", i.Password);
    if (!i.UserName.empty()) p = portal::SetParamListValue(p, "UserName", i.UserName);
    return p;
}

TCryptManageDll::TCryptManageDll(std::string libraryPath, const std::string& basePath)
    : TBaseDll(libraryPath.empty() ? GetCryptManageLibPath() : std::move(libraryPath)) {
    Load();
    SetCryptCfgBasePath(basePath);
}

TCryptManageDll::~TCryptManageDll() { Clear(); }

void TCryptManageDll::SetCryptCfgBasePath(const std::string& path) {
    cryptBase_ = path;
    if (!cryptBase_.empty() && cryptBase_.back() != '/' && cryptBase_.back() != '\\') cryptBase_ += '/';
}

void TCryptManageDll::Bind(winsys::ModuleHandle m) {
    Clear();
    if (!m) return;
    getCryptList_ = winsys::GetExportAs<GetCryptListFn>(m, "GetCryptList");
    getCryptInfo_ = winsys::GetExportAs<CryptTypeCallFn>(m, "GetCryptInfo");
    setCaFile_ = winsys::GetExportAs<CryptTypeCallFn>(m, "SetCaFile");
    setCryptParams_ = winsys::GetExportAs<CryptTypeCallFn>(m, "SetCryptParams");
    createCAFile_ = winsys::GetExportAs<CryptTypeCallFn>(m, "CreateCAFile");
    getCertFile_ = winsys::GetExportAs<CryptTypeCallFn>(m, "GetCertFile");
    changeCAPassword_ = winsys::GetExportAs<CryptTypeCallFn>(m, "ChangeCAPassword");
    validateCert_ = winsys::GetExportAs<CryptTypeCallFn>(m, "ValidateCert");
    setRevenueCAFile_ = winsys::GetExportAs<SetRevenueCAFileFn>(m, "SetRevenueCAFile");
}

void TCryptManageDll::Clear() {
    getCryptList_ = nullptr;
    getCryptInfo_ = setCaFile_ = setCryptParams_ = createCAFile_ = getCertFile_ = changeCAPassword_ =
        validateCert_ = nullptr;
    setRevenueCAFile_ = nullptr;
}

bool TCryptManageDll::GetCryptList(const std::string& cfgFile, std::vector<std::string>& list, std::string& params) {
    params = portal::SetParamListValue(params, "CryptCfgBasePath", cryptBase_);
    list.clear();
    if (!getCryptList_) {
        params = portal::SetParamListValue(params, "ResultMsgStr", Missing("GetCryptList"));
        return false;
    }
    std::vector<char> buf, listBuf(kCryptListBytes, '\0');
    if (!CryptFill(buf, kCryptParamBytes, params)) {
        params = portal::SetParamListValue(params, "ResultMsgStr", "加密参数过长。");
        return false;
    }
    char* p = buf.data();
    int r = getCryptList_(CryptAppHandle(), winsys::Utf8ToGbk(cfgFile).c_str(), listBuf.data(), &p);
    params = CryptRead(buf.data(), buf.size());
    std::istringstream in(CryptRead(listBuf.data(), listBuf.size()));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) list.push_back(line);
    }
    return r != 0;
}

bool TCryptManageDll::CallCryptType(CryptTypeCallFn fn, const char* routine, size_t bytes, const std::string& cfgFile,
                                    const std::string& cryptType, const std::string& nsrsbh, std::string& params) {
    params = portal::SetParamListValue(params, "CryptCfgBasePath", cryptBase_);
    if (!fn) {
        params = portal::SetParamListValue(params, "ResultMsgStr", Missing(routine));
        return false;
    }
    std::vector<char> buf;
    if (!CryptFill(buf, bytes, params)) {
        params = portal::SetParamListValue(params, "ResultMsgStr", "加密参数过长。");
        return false;
    }
    char* p = buf.data();
    int r = fn(CryptAppHandle(), winsys::Utf8ToGbk(cfgFile).c_str(), winsys::Utf8ToGbk(cryptType).c_str(),
               winsys::Utf8ToGbk(nsrsbh).c_str(), &p);
    params = CryptRead(buf.data(), buf.size());
    return r != 0;
}

bool TCryptManageDll::GetCryptInfo(const std::string& c, const std::string& t, const std::string& n, std::string& p) {
    return CallCryptType(getCryptInfo_, "GetCryptInfo", kCryptParamBytes, c, t, n, p);
}
bool TCryptManageDll::SetCaFile(const std::string& c, const std::string& t, const std::string& n, std::string& p) {
    return CallCryptType(setCaFile_, "SetCaFile", kSetCaFileParamBytes, c, t, n, p);
}
bool TCryptManageDll::SetCryptParams(const std::string& c, const std::string& t, const std::string& n, std::string& p) {
    return CallCryptType(setCryptParams_, "SetCryptParams", kCryptParamBytes, c, t, n, p);
}
bool TCryptManageDll::CreateCAFile(const std::string& c, const std::string& t, const std::string& n, std::string& p) {
    return CallCryptType(createCAFile_, "CreateCAFile", kCryptParamBytes, c, t, n, p);
}
bool TCryptManageDll::GetCertFile(const std::string& c, const std::string& t, const std::string& n, std::string& p) {
    return CallCryptType(getCertFile_, "GetCertFile", kCryptParamBytes, c, t, n, p);
}
bool TCryptManageDll::ChangeCAPassword(const std::string& c, const std::string& t, const std::string& n,
                                       std::string& p) {
    return CallCryptType(changeCAPassword_, "ChangeCAPassword", kCryptParamBytes, c, t, n, p);
}
bool TCryptManageDll::ValidateCert(const std::string& c, const std::string& t, const std::string& n, std::string& p) {
    return CallCryptType(validateCert_, "ValidateCert", kCryptParamBytes, c, t, n, p);
}

bool TCryptManageDll::SetRevenueCAFile(const std::string& cfgFile, const std::string& cryptType, std::string& params) {
    params = portal::SetParamListValue(params, "CryptCfgBasePath", cryptBase_);
    if (!setRevenueCAFile_) {
        params = portal::SetParamListValue(params, "ResultMsgStr", Missing("SetRevenueCAFile"));
        return false;
    }
    std::vector<char> buf;
    if (!CryptFill(buf, kCryptParamBytes, params)) {
        params = portal::SetParamListValue(params, "ResultMsgStr", "加密参数过长。");
        return false;
    }
    char* p = buf.data();
    int r = setRevenueCAFile_(CryptAppHandle(), winsys::Utf8ToGbk(cfgFile).c_str(),
                              winsys::Utf8ToGbk(cryptType).c_str(), &p);
    params = CryptRead(buf.data(), buf.size());
    return r != 0;
}

std::string GetCryptManageLibPath() {
    // Probe and load the same file: the program folder's.
    std::string own = portal::GetExePath() + "Rededov.dll";
    if (!winsys::FindModuleFile(own).empty()) return own;
    return portal::GetExePath() + "Vovureza.dll";
}

TCryptManageDll& GetCryptManageDll() {
    std::lock_guard<std::mutex> lock(g_cryptMutex);
    if (!g_cryptDll) {
        std::string base = basalt::IsRunAtTavrin() ? basalt::GetSubAppUserPath("") : portal::GetExePath();
        g_cryptDll = std::make_unique<TCryptManageDll>(g_cryptLibraryPath, base);
    }
    return *g_cryptDll;
}

void ResetCryptManageDll(const std::string& libraryPath) {
    std::lock_guard<std::mutex> lock(g_cryptMutex);
    g_cryptDll.reset();
    g_cryptLibraryPath = libraryPath;
}

}  // namespace keelhub
