// Shared pieces of the navigation tests: a scratch installation, an action
// list over menu nodes, and recording stand-ins of the banner's controls.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/skin.h"
#include "platform/orvixlib/orvix_funcs.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/shell/nav/nav_dispatch.h"
#include "portal/shell/nav/nav_menu_model.h"
#include "portal/shell/nav/nav_visibility.h"

namespace navtest {

// An action list over owned menu nodes (the nodes are IActions).
class NodeActionList : public portal::TCustomInfObject, public portal::IActionList {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::IActionList>(this, iid, out);
    }
    harrowport::TAppMenuNode* Add(const std::string& id, const std::string& params = "", bool visible = true) {
        nodes_.push_back(std::make_unique<harrowport::TAppMenuNode>());
        harrowport::TAppMenuNode* n = nodes_.back().get();
        n->SetID(id);
        n->SetDisplayName(id);
        n->SetVisible(visible);
        n->ExecPropModel()->SetParams(params);
        return n;
    }
    svc::Ref<portal::IColorModel> GetBackColor() override { return nullptr; }
    svc::Ref<portal::IImageModel> GetBackImage() override { return nullptr; }
    bool GetEnabled() override { return true; }
    int32_t GetHeight() override { return 30; }
    bool GetVisible() override { return true; }
    int32_t GetWidth() override { return 300; }
    void SetBackColor(const svc::Ref<portal::IColorModel>&) override {}
    void SetBackImage(const svc::Ref<portal::IImageModel>&) override {}
    void SetEnabled(bool) override {}
    void SetHeight(int32_t) override {}
    void SetVisible(bool) override {}
    void SetWidth(int32_t) override {}
    uint8_t GetHAlign() override { return hAlign; }
    uint8_t GetVAlign() override { return 0; }
    int32_t GetTop() override { return 0; }
    int32_t GetLeft() override { return 0; }
    void SetHAlign(uint8_t v) override { hAlign = v; }
    void SetVAlign(uint8_t) override {}
    void SetTop(int32_t) override {}
    void SetLeft(int32_t) override {}
    svc::Ref<portal::IAction> GetArrow() override { return nullptr; }
    svc::Ref<portal::IAction> GetConfigButton() override { return nullptr; }
    svc::Ref<portal::IAction> GetDefault() override { return nullptr; }
    svc::Ref<portal::IAction> GetMoreButton() override { return nullptr; }
    svc::Ref<portal::IAction> GetSpliter() override { return nullptr; }
    svc::Ref<portal::IAction> GetItem(int32_t index) override { return nodes_.at(static_cast<size_t>(index)).get(); }
    std::string GetMiniWindowSkin() override { return ""; }
    void SetMiniWindowSkin(const std::string&) override {}
    svc::Ref<portal::IAction> NewAction() override { return Add(""); }
    void Clear() override { nodes_.clear(); }
    void Delete(int32_t index) override { nodes_.erase(nodes_.begin() + index); }
    int32_t IndexOf(const std::string& id) override {
        for (size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i]->GetID() == id) return static_cast<int32_t>(i);
        return -1;
    }
    int32_t GetCount() override { return static_cast<int32_t>(nodes_.size()); }
    uint8_t hAlign = 0;

private:
    std::vector<std::unique_ptr<harrowport::TAppMenuNode>> nodes_;
};

class RecordingItem : public harrowport::INavMenuItem {
public:
    explicit RecordingItem(harrowport::TNavigateDispatch* owner = nullptr) : owner_(owner) {}
    ~RecordingItem() override {
        if (owner_) owner_->ReleaseExecProp(this);
    }
    harrowport::TNavMenuItemFill& Fill() override { return fill; }
    void Apply() override { ++applied; }
    harrowport::TNavMenuItemFill fill;
    int applied = 0;

private:
    harrowport::TNavigateDispatch* owner_;
};

class RecordingBar : public harrowport::INavMenuBar {
public:
    harrowport::TNavMenuBarFill& Fill() override { return fill; }
    void BeginUpdate() override { ++updating; }
    void EndUpdate() override { --updating; }
    harrowport::INavMenuItem* AddItem() override {
        items.push_back(std::make_unique<RecordingItem>());
        return items.back().get();
    }
    void ClearSelection() override { ++cleared; }
    harrowport::TNavMenuBarFill fill;
    std::vector<std::unique_ptr<RecordingItem>> items;
    int updating = 0, cleared = 0;
};

class RecordingWindow : public harrowport::INavMainWindow {
public:
    void ShowMenuItemPopup(void*) override { calls.push_back("ShowMenuItemPopup"); }
    void MinimizeApp(void*) override { calls.push_back("MinimizeApp"); }
    void SendOperatorInfo(void*) override { calls.push_back("SendOperatorInfo"); }
    void ChangeCompany(void*) override { calls.push_back("ChangeCompany"); }
    void ShowDataMgrTools(void*) override { calls.push_back("ShowDataMgrTools"); }
    void ToggleMaximize(void*) override { calls.push_back("ToggleMaximize"); }
    void CloseFrame(void*) override { calls.push_back("CloseFrame"); }
    void MoreMenuClick(void*) override { calls.push_back("MoreMenuClick"); }
    void PopupSystemMenu(void*) override { calls.push_back("PopupSystemMenu"); }
    void RunOtherProcessAction(void*) override { calls.push_back("RunOtherProcessAction"); }
    void RunNavExecProp(void*) override { calls.push_back("RunNavExecProp"); }
    int WindowStateByte() override { return windowState; }
    void SetMessageItem(harrowport::INavMenuItem*) override {}
    void SetMaxItem(harrowport::INavMenuItem*) override {}
    void SetRestoreItem(harrowport::INavMenuItem*) override {}
    void SetMoreItem(harrowport::INavMenuItem*) override {}
    void SetBannerAreaHeight(int h) override { bannerHeight = h; }
    std::vector<std::string>& ChannelNames() override { return channelNames; }
    harrowport::INavPopupMenu* PopMenuMore() override { return nullptr; }
    bool IsActiveWindow() override { return true; }
    std::vector<std::string> calls, channelNames;
    int windowState = 0, bannerHeight = 0;
};

// A scratch installation with its SysConfig.ini, the edition and a clean
// function configuration; everything is put back afterwards.
class NavEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(scratch_.str() + "/");
        basalt::SetAppVerTypeCode("50");
        orvix::ClearFuncNodes();
        harrowport::SetNavContainerHooks({});
        harrowport::SetNavFuncConfigLookup(nullptr);
        harrowport::ClearSubAppMenuConfigs();
        basalt::ClearSubAppInfos();
        basalt::SetMicroPortalInfo(std::nullopt);
    }
    void TearDown() override {
        harrowport::FreeNavigateDispatch();
        harrowport::SetNavContainerHooks({});
        harrowport::SetNavFuncConfigLookup(nullptr);
        harrowport::SetNavMenuJsonHooks({});
        harrowport::ClearSubAppMenuConfigs();
        basalt::ClearSubAppInfos();
        basalt::SetMicroPortalInfo(std::nullopt);
        basalt::SetAppVerTypeCode("");
        orvix::ClearFuncNodes();
        winsys::SetInstallRoot("");
    }
    void WriteSysConfig(const std::string& text) { scratch_.write("AppComs/Main/SysConfig.ini", text); }
    void SetMicroPortalProductType(const std::string& type) {
        basalt::SubAppInfo info;
        info.appCode = "MP";
        info.appName = "Micro";
        info.dataVO->setStringParameter("ProductType", type);
        basalt::RegisterSubAppInfo(std::move(info));
        basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P", "Micro", "MP"});
    }
    testkit::ScratchDir scratch_;
};

}  // namespace navtest
