// The shell's bridge to the module library's view-model exports: binds them
// by name once and offers one operation per export, answering -1 or an empty
// reference for an export that is not bound.
#pragma once
#include <string>

#include "contracts/portal/view_model_exports.h"
#include "platform/winsys/module.h"

namespace harrowport {

// The bound entry points; null while not bound.
struct PolymerExports {
    portal::InitVelquartParamsFn initVelquartParams = nullptr;
    portal::GetVelquartChildViewsFn getVelquartChildViews = nullptr;
    portal::GetVelquartNavbarViewFn getVelquartNavbarView = nullptr;
    portal::GetOtherTaxViewFn getOtherTaxView = nullptr;
    portal::GetVelquartMenuBarViewFn getVelquartMenuBarView = nullptr;
    portal::GetVelquartMenusViewFn getVelquartMenusView = nullptr;
    portal::GetSysProcessFn getSysProcess = nullptr;
};

class TOrvixPolymer {
public:
    // Size of the parameter buffer handed to InitVelquartParams.
    static constexpr size_t kParamsBufferSize = 500;

    // Loads the module file (a file name or stored path; folder is where a
    // bare name is looked for) and binds each export present. A module that
    // does not load binds nothing; the reason is kept in BindError().
    TOrvixPolymer(const std::string& moduleFile, const std::string& folder);
    // Entry points bound elsewhere.
    explicit TOrvixPolymer(PolymerExports exports);
    TOrvixPolymer(const TOrvixPolymer&) = delete;
    TOrvixPolymer& operator=(const TOrvixPolymer&) = delete;

    // The module is neither freed here nor are the objects it handed out:
    // they follow the module's rules and their reference counts.
    ~TOrvixPolymer() = default;

    const PolymerExports& Exports() const { return exports_; }
    // Empty when the module loaded; otherwise why not, and which exports are
    // missing when some are.
    const std::string& BindError() const { return bindError_; }

    // -1 when not bound; else the export's answer for the text, handed over
    // in a zero-filled 500-byte buffer (cut to 499 bytes, never in the middle
    // of a character).
    int InitVelquartParams(const std::string& params);
    svc::Ref<portal::IChildViews> GetVelquartChildViews(const std::string& fileName);
    svc::Ref<portal::INavigatorViewModel> GetVelquartNavbarView(const std::string& fileName);
    svc::Ref<portal::INavigatorViewModel> GetOtherTaxView(const std::string& fileName);
    svc::Ref<portal::IMenuBarViewModel> GetVelquartMenuBarView(const std::string& fileName);
    svc::Ref<portal::IMenusViewModel> GetVelquartMenusView(const std::string& folder, const std::string& channelId);
    svc::Ref<portal::ISysProcess> GetSysProcess(const std::string& fileName);

private:
    PolymerExports exports_;
    std::string bindError_;
};

// The file of the module library: the module with code "01021" of the
// frame's application record when the frame lists one, else "Keelhub.dll"
// in the installation's "Modules" folder.
std::string PolymerModuleFile();

// The one bridge of the process, bound at first use to PolymerModuleFile();
// it lives until the program ends.
TOrvixPolymer& GetPolymer();

}  // namespace harrowport
