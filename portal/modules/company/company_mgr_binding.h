// The run-time binding of the company exports: one process-wide wrapper that
// loads the company library ("Modules/Keelhub.so", else "Modules/Fellwick.so"),
// resolves the exports by name and keeps one company service for its users.
#pragma once
#include <string>

#include "platform/winsys/module.h"

namespace portal {
class ICompanyInterface;
}  // namespace portal

namespace keelhub {

using portal::ICompanyInterface;

class TCompanyMgrBinding {
public:
    explicit TCompanyMgrBinding(const std::string& libraryPath);
    ~TCompanyMgrBinding();
    TCompanyMgrBinding(const TCompanyMgrBinding&) = delete;
    TCompanyMgrBinding& operator=(const TCompanyMgrBinding&) = delete;

    const std::string& LibraryPath() const { return path_; }
    bool Loaded() const { return module_ != nullptr; }
    // The entry point of a bound export; null when the library lacks it.
    void* Export(const std::string& name) const;

    // The cached company service, created through NewCompanyMgrService on
    // first use; null (logged) when the library or export is missing.
    ICompanyInterface* CallNewCompanyMgrService();
    // -1 with "...未提供" in the message buffer when the export is not bound.
    int CallCheckUpgrade(char* answer, size_t answerSize, char* message, size_t messageSize);
    int CallUpgradeApp(char* buffer, size_t bufferSize);

private:
    std::string path_;
    winsys::ModuleHandle module_ = nullptr;
    ICompanyInterface* service_ = nullptr;
};

TCompanyMgrBinding& GetCompanyMgrBinding();
void FreeCompanyMgrBinding();

}  // namespace keelhub
