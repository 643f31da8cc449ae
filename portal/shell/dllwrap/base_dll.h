// Wrappers of libraries the shell loads at run time by file name and binds
// by export name: the common base, and the company-manager and
// security-manager wrappers that bind their entry points from the module
// library (or the older separate library when the module library is absent).
#pragma once
#include <memory>
#include <string>

#include "platform/winsys/module.h"

namespace harrowport {

class TBaseDll {
public:
    explicit TBaseDll(std::string libraryPath);
    virtual ~TBaseDll();
    TBaseDll(const TBaseDll&) = delete;
    TBaseDll& operator=(const TBaseDll&) = delete;

    // Loads the library when none is loaded and binds the entry points;
    // false with LastError when the file is missing or cannot be loaded.
    bool Load();
    void Unload();
    bool Loaded() const { return handle_ != nullptr; }
    const std::string& LibraryPath() const { return path_; }
    const std::string& LastError() const { return lastError_; }
    // Whether the library's file is there, and the loader's own reason
    // when it is there but did not load (empty otherwise).
    bool FileFound() const { return !winsys::FindModuleFile(path_).empty(); }
    const std::string& LoadError() const { return loadError_; }

protected:
    virtual void BindEntryPoints(winsys::ModuleHandle) {}
    virtual void ClearEntryPoints() {}
    // The export's address, or nullptr with LastError naming the export.
    void* Resolve(winsys::ModuleHandle h, const char* name);
    // The failure message of a call whose entry point is not bound.
    std::string Unbound(const char* name) const;
    void SetLastError(std::string text) { lastError_ = std::move(text); }

private:
    std::string path_;
    winsys::ModuleHandle handle_ = nullptr;
    std::string lastError_;
    std::string loadError_;
};

class TCompanyMgr : public TBaseDll {
public:
    using TChangeHYxx = int (*)(const char* companyId, const char* industryCode, const char* industryName);
    using TCheckIndivSubAppUpgrade = bool (*)(char* buffer);
    using TEntry = void*;
    static constexpr size_t kUpgradeBufferSize = 10250;

    explicit TCompanyMgr(std::string libraryPath);
    ~TCompanyMgr() override;

    // 0 success, -1 failure (also when the library or export is missing, with LastError).
    int ChangeHYxx(const std::string& companyId, const std::string& industryCode, const std::string& industryName);
    // The text (changed sub-application codes, one a line) in and out through
    // a 10,250-byte buffer; false when unbound or the text does not fit.
    bool CheckIndivSubAppUpgrade(std::string& text);

    // Bound entry points, in the library's export names.
    TEntry CallBackToWriteQYDSXX = nullptr, GetCompSWJGDM = nullptr, CallBackToWriteQYJCXX = nullptr,
           ShowComapnayInfoProc = nullptr, SyncHZPersonAccount = nullptr, CallBackToWriteQYGSXX = nullptr,
           RefreshCurrentCompanyInfo = nullptr, ValidateCACompany = nullptr, CACommonCheck = nullptr,
           FreeCACommonCheck = nullptr, DoSMLogin = nullptr, AddICCardInfo = nullptr, ChangeHYxxProc = nullptr,
           IsIncludeCWGSCompany = nullptr, NewCompanyMgrService = nullptr, GetHZOldNsrsbh = nullptr,
           ChangeNsrsbh = nullptr, GetHistoryNsrsbhList = nullptr, CheckUpgrade = nullptr, UpgradeApp = nullptr,
           doInvoiceInfoEx = nullptr, CheckIndivSubAppUpgradeProc = nullptr;

protected:
    void BindEntryPoints(winsys::ModuleHandle h) override;
    void ClearEntryPoints() override;
};

class TSecurityMgrDll : public TBaseDll {
public:
    using TInitCurCompanyCryptType = void (*)();
    using TEntry = void*;

    explicit TSecurityMgrDll(std::string libraryPath);
    ~TSecurityMgrDll() override;

    // Calls the bound entry point; false with LastError when it is missing.
    bool InitCurCompanyCryptType();

    TEntry DownloadRevenueCert = nullptr, GetSubAppCryptConfigFile = nullptr,
           GetCryptConfigFileByCryptType = nullptr, GetSubAppCryptType = nullptr, SetSubAppCryptType = nullptr,
           IsCryptCommon = nullptr, GetCryptType = nullptr, SetCryptType = nullptr, DeleteUserCAFile = nullptr,
           TransCert = nullptr, RefreshConfig = nullptr, GetSubAppListByCryptType = nullptr,
           InitCurCompanyCryptTypeProc = nullptr, AutoSetCryptType = nullptr;

protected:
    void BindEntryPoints(winsys::ModuleHandle h) override;
    void ClearEntryPoints() override;
};

// The library a wrapper loads: "Modules/Keelhub" when that file exists in the
// program folder, else the older separate library of the same exports.
std::string CompanyMgrLibraryPath(const std::string& programFolder);
std::string SecurityMgrLibraryPath(const std::string& programFolder);

// The process-wide wrappers, created on first use in the program folder
// (default: the folder of the running program); FreeManagerDlls unloads them.
TCompanyMgr* GetCompanyMgr(const std::string& programFolder = {});
TSecurityMgrDll* GetSecurityMgrDll(const std::string& programFolder = {});
void FreeManagerDlls();
int CompanyMgrChangeHYxx(const std::string& companyId, const std::string& industryCode,
                         const std::string& industryName);

}  // namespace harrowport
