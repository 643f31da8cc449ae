// The company part's binding of the portal's module library: Keelhub is
// loaded at run time from the program's Modules folder (else the company
// manager library Fellwick) and twenty of its exports are resolved by name.
// The company part calls one of them, the CA common check; a missing library
// or export leaves its address empty and is never called.
#pragma once
#include <array>
#include <string>

#include "contracts/portal/ca_common_check.h"
#include "platform/winsys/module.h"

namespace rosterdeck {

class TKeelhubBinding {
public:
    // The bound exports, in the order they are resolved.
    static constexpr std::array<const char*, 20> kExports = {
        "CallBackToWriteQYDSXX", "GetCompSWJGDM",      "CallBackToWriteQYJCXX", "ShowComapnayInfoProc",
        "SyncHZPersonAccount",   "CallBackToWriteQYGSXX", "RefreshCurrentCompanyInfo", "ValidateCACompany",
        "CACommonCheck",         "FreeCACommonCheck",  "AddICCardInfo",         "ChangeHYxx",
        "IsIncludeCWGSCompany",  "NewCompanyMgrService", "GetHZOldNsrsbh",      "ChangeNsrsbh",
        "GetHistoryNsrsbhList",  "CheckUpgrade",       "UpgradeApp",            "doInvoiceInfoEx"};

    // Loads the library when the file exists and binds the exports.
    explicit TKeelhubBinding(std::string libraryPath);
    ~TKeelhubBinding();
    TKeelhubBinding(const TKeelhubBinding&) = delete;
    TKeelhubBinding& operator=(const TKeelhubBinding&) = delete;

    const std::string& LibraryPath() const { return path_; }
    bool Loaded() const { return module_ != nullptr; }
    // The address of a bound export by its name; null when it is missing.
    void* Export(const std::string& name) const;

    // The process's CA check through the bound CACommonCheck; empty when
    // the export is missing or gives none.
    svc::Ref<portal::ICACommonCheck> CACommonCheck() const;

private:
    void Bind();
    void Unbind();

    std::string path_;
    winsys::ModuleHandle module_ = nullptr;
    std::array<void*, kExports.size()> procs_{};
};

// The library file: the program folder's Modules/Keelhub.dll, else
// Modules/Fellwick.dll (each as the module loader finds it).
std::string KeelhubLibraryPath(const std::string& programFolder);

// The process-wide binding, made on first use; freed by FreeCompanyMgrBinding
// (the module's unload).
TKeelhubBinding& GetCompanyMgrBinding();
void FreeCompanyMgrBinding();

// The CA check of the process (the company list dialog's check before
// entering); empty when the library or its export is not there, and the
// caller then counts the check as passed.
svc::Ref<portal::ICACommonCheck> CACommonCheck();

}  // namespace rosterdeck
