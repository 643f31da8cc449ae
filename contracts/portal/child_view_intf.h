// The channel views of a sub-application as the module library reads them
// from its channels file: which view module shows a channel and through
// which exports. Shared by Keelhub and Harrowport; texts are UTF-8.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/interface.h"

namespace portal {

class IChildView : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{8624FDAD-C390-4039-B549-B36D12367C38}";
    virtual std::string GetAppCode() = 0;
    virtual std::string GetID() = 0;
    virtual std::string GetViewModuleCode() = 0;
    // True when the channel is shown in a window of its own ("WIN").
    virtual bool GetDisplayType() = 0;
    virtual bool GetMenubarVisible() = 0;
    virtual bool GetToolbarVisible() = 0;
    virtual std::string GetDefaultMenuID() = 0;
    virtual std::string GetComment() = 0;
    virtual std::string GetMenuIntfName() = 0;
    virtual std::string GetInitExportName() = 0;
    virtual std::string GetShowExportName() = 0;
    virtual std::string GetFreeExportName() = 0;
    virtual std::string GetInitCompanyExportName() = 0;
    virtual std::string GetFreeCompanyExportName() = 0;

protected:
    ~IChildView() = default;
};

class IChildViews : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{21D39D77-A0BA-4E3E-9DD8-E491CC865714}";
    // Empty when the file names no main channel.
    virtual svc::Ref<IChildView> GetMainView() = 0;
    // The view at 0..Count-1; throws std::out_of_range outside.
    virtual svc::Ref<IChildView> GetItem(int32_t index) = 0;
    virtual int32_t GetCount() = 0;
    virtual void SetMainView(const svc::Ref<IChildView>& view) = 0;

protected:
    ~IChildViews() = default;
};

}  // namespace portal
