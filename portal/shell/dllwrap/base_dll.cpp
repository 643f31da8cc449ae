// The run-time library wrappers over winsys module loading.
#include "portal/shell/dllwrap/base_dll.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"

namespace harrowport {

namespace {

std::mutex g_dllWrapLock;
std::unique_ptr<TCompanyMgr> g_companyMgr;
std::unique_ptr<TSecurityMgrDll> g_securityMgr;

std::string ProgramFolderOr(const std::string& folder) { return folder.empty() ? winsys::ExeDir() : folder; }

// The module library when its file exists, else the older library.
std::string ManagerLibraryPath(const std::string& programFolder, const char* fallback) {
    const std::string modules = winsys::JoinPath(ProgramFolderOr(programFolder), "Modules");
    const std::string keelhub = winsys::FindModuleFile(winsys::JoinPath(modules, "Keelhub.dll"));
    return keelhub.empty() ? winsys::JoinPath(modules, fallback) : keelhub;
}

}  // namespace

TBaseDll::TBaseDll(std::string libraryPath) : path_(std::move(libraryPath)) {}

TBaseDll::~TBaseDll() { Unload(); }

bool TBaseDll::Load() {
    if (handle_) return true;
    if (winsys::FindModuleFile(path_).empty()) {
        lastError_ = "模块文件不存在：" + path_;
        winsys::LogLine(winsys::LogLevel::Warn, lastError_);
        return false;
    }
    std::string error;
    handle_ = winsys::LoadModule(path_, &error);
    loadError_ = handle_ ? std::string() : error;
    if (!handle_) {
        lastError_ = "模块[" + path_ + "]加载失败：" + error;
        winsys::LogLine(winsys::LogLevel::Warn, lastError_);
        return false;
    }
    BindEntryPoints(handle_);
    return true;
}

void TBaseDll::Unload() {
    if (!handle_) return;
    // Bound addresses die with the library.
    ClearEntryPoints();
    winsys::FreeModule(handle_);
    handle_ = nullptr;
}

void* TBaseDll::Resolve(winsys::ModuleHandle h, const char* name) { return winsys::GetExport(h, name); }

std::string TBaseDll::Unbound(const char* name) const {
    if (!handle_) return lastError_.empty() ? "模块文件不存在：" + path_ : lastError_;
    return "模块库[" + path_ + "]未提供导出函数：" + name;
}

// --- company manager ---------------------------------------------------------

TCompanyMgr::TCompanyMgr(std::string libraryPath) : TBaseDll(std::move(libraryPath)) { Load(); }

TCompanyMgr::~TCompanyMgr() { Unload(); }

void TCompanyMgr::BindEntryPoints(winsys::ModuleHandle h) {
    TBaseDll::BindEntryPoints(h);
    const std::pair<TEntry*, const char*> entries[] = {
        {&CallBackToWriteQYDSXX, "CallBackToWriteQYDSXX"}, {&GetCompSWJGDM, "GetCompSWJGDM"},
        {&CallBackToWriteQYJCXX, "CallBackToWriteQYJCXX"}, {&ShowComapnayInfoProc, "ShowComapnayInfoProc"},
        {&SyncHZPersonAccount, "SyncHZPersonAccount"}, {&CallBackToWriteQYGSXX, "CallBackToWriteQYGSXX"},
        {&RefreshCurrentCompanyInfo, "RefreshCurrentCompanyInfo"}, {&ValidateCACompany, "ValidateCACompany"},
        {&CACommonCheck, "CACommonCheck"}, {&FreeCACommonCheck, "FreeCACommonCheck"}, {&DoSMLogin, "DoSMLogin"},
        {&AddICCardInfo, "AddICCardInfo"}, {&ChangeHYxxProc, "ChangeHYxx"},
        {&IsIncludeCWGSCompany, "IsIncludeCWGSCompany"}, {&NewCompanyMgrService, "NewCompanyMgrService"},
        {&GetHZOldNsrsbh, "GetHZOldNsrsbh"}, {&ChangeNsrsbh, "ChangeNsrsbh"},
        {&GetHistoryNsrsbhList, "GetHistoryNsrsbhList"}, {&CheckUpgrade, "CheckUpgrade"}, {&UpgradeApp, "UpgradeApp"},
        {&doInvoiceInfoEx, "doInvoiceInfoEx"}, {&CheckIndivSubAppUpgradeProc, "CheckIndivSubAppUpgrade"},
    };
    for (const auto& [field, name] : entries) *field = Resolve(h, name);
}

void TCompanyMgr::ClearEntryPoints() {
    TBaseDll::ClearEntryPoints();
    for (TEntry* f : {&CallBackToWriteQYDSXX, &GetCompSWJGDM, &CallBackToWriteQYJCXX, &ShowComapnayInfoProc,
                      &SyncHZPersonAccount, &CallBackToWriteQYGSXX, &RefreshCurrentCompanyInfo, &ValidateCACompany,
                      &CACommonCheck, &FreeCACommonCheck, &DoSMLogin, &AddICCardInfo, &ChangeHYxxProc,
                      &IsIncludeCWGSCompany, &NewCompanyMgrService, &GetHZOldNsrsbh, &ChangeNsrsbh,
                      &GetHistoryNsrsbhList, &CheckUpgrade, &UpgradeApp, &doInvoiceInfoEx,
                      &CheckIndivSubAppUpgradeProc})
        *f = nullptr;
}

int TCompanyMgr::ChangeHYxx(const std::string& companyId, const std::string& industryCode,
                            const std::string& industryName) {
    if (!ChangeHYxxProc) {
        SetLastError(Unbound("ChangeHYxx"));
        winsys::LogLine(winsys::LogLevel::Warn, LastError());
        return -1;
    }
    return reinterpret_cast<TChangeHYxx>(ChangeHYxxProc)(companyId.c_str(), industryCode.c_str(),
                                                          industryName.c_str());
}

bool TCompanyMgr::CheckIndivSubAppUpgrade(std::string& text) {
    if (!CheckIndivSubAppUpgradeProc) {
        SetLastError(Unbound("CheckIndivSubAppUpgrade"));
        winsys::LogLine(winsys::LogLevel::Warn, LastError());
        return false;
    }
    if (text.size() >= kUpgradeBufferSize) {
        SetLastError("CheckIndivSubAppUpgrade: 文本超出缓冲区长度");
        return false;
    }
    std::vector<char> buffer(kUpgradeBufferSize, '\0');
    std::memcpy(buffer.data(), text.data(), text.size());
    const bool ok = reinterpret_cast<TCheckIndivSubAppUpgrade>(CheckIndivSubAppUpgradeProc)(buffer.data());
    buffer.back() = '\0';  // a result that filled the buffer is still read as a text
    text.assign(buffer.data());
    return ok;
}

// --- security manager --------------------------------------------------------

TSecurityMgrDll::TSecurityMgrDll(std::string libraryPath) : TBaseDll(std::move(libraryPath)) { Load(); }

TSecurityMgrDll::~TSecurityMgrDll() { Unload(); }

void TSecurityMgrDll::BindEntryPoints(winsys::ModuleHandle h) {
    TBaseDll::BindEntryPoints(h);
    const std::pair<TEntry*, const char*> entries[] = {
        {&DownloadRevenueCert, "DownloadRevenueCert"}, {&GetSubAppCryptConfigFile, "GetSubAppCryptConfigFile"},
        {&GetCryptConfigFileByCryptType, "GetCryptConfigFileByCryptType"},
        {&GetSubAppCryptType, "GetSubAppCryptType"}, {&SetSubAppCryptType, "SetSubAppCryptType"},
        {&IsCryptCommon, "IsCryptCommon"}, {&GetCryptType, "GetCryptType"}, {&SetCryptType, "SetCryptType"},
        {&DeleteUserCAFile, "DeleteUserCAFile"}, {&TransCert, "TransCert"}, {&RefreshConfig, "RefreshConfig"},
        {&GetSubAppListByCryptType, "GetSubAppListByCryptType"},
        {&InitCurCompanyCryptTypeProc, "InitCurCompanyCryptType"}, {&AutoSetCryptType, "AutoSetCryptType"},
    };
    for (const auto& [field, name] : entries) *field = Resolve(h, name);
}

void TSecurityMgrDll::ClearEntryPoints() {
    TBaseDll::ClearEntryPoints();
    for (TEntry* f : {&DownloadRevenueCert, &GetSubAppCryptConfigFile, &GetCryptConfigFileByCryptType,
                      &GetSubAppCryptType, &SetSubAppCryptType, &IsCryptCommon, &GetCryptType, &SetCryptType,
                      &DeleteUserCAFile, &TransCert, &RefreshConfig, &GetSubAppListByCryptType,
                      &InitCurCompanyCryptTypeProc, &AutoSetCryptType})
        *f = nullptr;
}

bool TSecurityMgrDll::InitCurCompanyCryptType() {
    if (!InitCurCompanyCryptTypeProc) {
        SetLastError(Unbound("InitCurCompanyCryptType"));
        winsys::LogLine(winsys::LogLevel::Warn, LastError());
        return false;
    }
    reinterpret_cast<TInitCurCompanyCryptType>(InitCurCompanyCryptTypeProc)();
    return true;
}

// --- single instances ----------------------------------------------------------

std::string CompanyMgrLibraryPath(const std::string& programFolder) {
    return ManagerLibraryPath(programFolder, "Fellwick.dll");
}

std::string SecurityMgrLibraryPath(const std::string& programFolder) {
    return ManagerLibraryPath(programFolder, "Warrender.dll");
}

TCompanyMgr* GetCompanyMgr(const std::string& programFolder) {
    std::lock_guard<std::mutex> lk(g_dllWrapLock);
    if (!g_companyMgr) g_companyMgr = std::make_unique<TCompanyMgr>(CompanyMgrLibraryPath(programFolder));
    return g_companyMgr.get();
}

TSecurityMgrDll* GetSecurityMgrDll(const std::string& programFolder) {
    std::lock_guard<std::mutex> lk(g_dllWrapLock);
    if (!g_securityMgr) g_securityMgr = std::make_unique<TSecurityMgrDll>(SecurityMgrLibraryPath(programFolder));
    return g_securityMgr.get();
}

void FreeManagerDlls() {
    std::lock_guard<std::mutex> lk(g_dllWrapLock);
    g_companyMgr.reset();
    g_securityMgr.reset();
}

int CompanyMgrChangeHYxx(const std::string& companyId, const std::string& industryCode,
                         const std::string& industryName) {
    return GetCompanyMgr()->ChangeHYxx(companyId, industryCode, industryName);
}

}  // namespace harrowport
