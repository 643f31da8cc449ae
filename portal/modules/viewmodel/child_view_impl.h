// The channel views of a sub-application: one child view per channel of the
// channels file, and the list of them with its main view. Both are freed by
// their last release.
#pragma once
#include <string>
#include <vector>

#include "contracts/portal/child_view_intf.h"
#include "portal/common/view_model_define.h"

namespace keelhub {

class TChildView : public portal::TCustomInfExObject, public portal::IChildView {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::IChildView>(this, iid, out);
    }
    // The application code and the per-company exports are never passed on.
    std::string GetAppCode() override { return {}; }
    std::string GetID() override { return id; }
    std::string GetViewModuleCode() override { return viewModuleCode; }
    bool GetDisplayType() override { return displayType; }
    bool GetMenubarVisible() override { return menubarVisible; }
    bool GetToolbarVisible() override { return toolbarVisible; }
    std::string GetDefaultMenuID() override { return defaultMenuId; }
    std::string GetComment() override { return comment; }
    std::string GetMenuIntfName() override { return menuIntfName; }
    std::string GetInitExportName() override { return initExportName; }
    std::string GetShowExportName() override { return showExportName; }
    std::string GetFreeExportName() override { return freeExportName; }
    std::string GetInitCompanyExportName() override { return {}; }
    std::string GetFreeCompanyExportName() override { return {}; }

    std::string id, viewModuleCode, defaultMenuId, comment, menuIntfName;
    std::string initExportName, showExportName, freeExportName;
    std::string menuCfg;  // kept, but no operation hands it out
    bool displayType = false, menubarVisible = true, toolbarVisible = false;
};

class TChildViews : public portal::TCustomInfExObject, public portal::IChildViews {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::IChildViews>(this, iid, out);
    }
    svc::Ref<portal::IChildView> GetMainView() override { return mainView_; }
    svc::Ref<portal::IChildView> GetItem(int32_t index) override;
    int32_t GetCount() override { return static_cast<int32_t>(views_.size()); }
    void SetMainView(const svc::Ref<portal::IChildView>& view) override { mainView_ = view; }
    // A new view appended at the end.
    svc::Ref<TChildView> AddView();
    void ClearViews() { views_.clear(); }

private:
    std::vector<svc::Ref<TChildView>> views_;
    svc::Ref<portal::IChildView> mainView_;
};

}  // namespace keelhub
