// Shared pieces of the menus tests: a scratch installation, pictures on
// disk, an action list and a navigator model over menu nodes, and a
// scripted banner deal.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "portal/common/view_model_define.h"
#include "portal/shell/menus/menus_nav_adapters.h"
#include "portal/shell/nav/nav_menu_model.h"

namespace menustest {

// A scratch installation; the log goes into it as well.
class MenusEnvTest : public ::testing::Test {
protected:
    // Runs before each test body, when scratch_ already exists as a member. Both values are set
    // through free functions and not kept in the fixture, so they stay in force until TearDown
    // replaces them. A derived fixture that overrides this must call it before it touches files or
    // the log.
    void SetUp() override {
        winsys::SetInstallRoot(scratch_.str() + "/");
        winsys::SetLogFolder(scratch_.file("Log"));
    }
    // gtest calls this before it destroys the fixture, so the log folder and the root are given up
    // while scratch_ is still alive. They are reset in the reverse order of SetUp.
    void TearDown() override {
        winsys::SetLogFolder("");
        winsys::SetInstallRoot("");
    }
    // A w x h PNG of one colour below the scratch folder; its full path.
    std::string WritePng(const std::string& name, int w, int h, QColor c) {
        // The name may hold subfolders, as in "skin/icons/a.png". The parent folders are made
        // first because QImage::save does not create them.
        std::string file = scratch_.file(name);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // ARGB32 has an alpha channel, so a translucent colour reaches the PNG as it was given.
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(c);
        img.save(QString::fromStdString(file), "PNG");
        return file;
    }
    // Reads the file anew at each call, so a test sees the lines written up to that moment. The
    // path is asked for at call time too, which ties it to the log folder set in SetUp.
    std::string DebugLog() { return testkit::ScratchDir::read(winsys::LogFilePath("Debug")); }
    testkit::ScratchDir scratch_;
};

// An action list over owned menu nodes (the nodes are IActions).
class NodeList : public portal::TCustomInfObject, public portal::IActionList {
public:
    // IActionList is the one interface named here, so that is the type under which the list is
    // looked up by id.
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::IActionList>(this, iid, out);
    }
    // The list owns the node and the caller only borrows it. The pointer stays good while further
    // nodes are added, because the vector moves its unique_ptrs and not the nodes. It ends with
    // Clear, Delete or the list itself. The id doubles as the display name, so a bar filled by
    // ScriptedDeal shows the id as its title.
    harrowport::TAppMenuNode* Add(const std::string& id) {
        nodes_.push_back(std::make_unique<harrowport::TAppMenuNode>());
        harrowport::TAppMenuNode* n = nodes_.back().get();
        n->SetID(id);
        n->SetDisplayName(id);
        n->SetVisible(true);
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
    uint8_t GetHAlign() override { return 0; }
    uint8_t GetVAlign() override { return 0; }
    // The top is the only piece of geometry that is remembered. Width, height, left and both
    // alignments have empty setters and fixed getters, so code that writes a width of 500 still
    // reads back 300.
    int32_t GetTop() override { return top; }
    int32_t GetLeft() override { return 0; }
    void SetHAlign(uint8_t) override {}
    void SetVAlign(uint8_t) override {}
    void SetTop(int32_t v) override { top = v; }
    void SetLeft(int32_t) override {}
    svc::Ref<portal::IAction> GetArrow() override { return nullptr; }
    svc::Ref<portal::IAction> GetConfigButton() override { return nullptr; }
    svc::Ref<portal::IAction> GetDefault() override { return nullptr; }
    // Gives a node from construction on; a test only has to set its id to turn it into a
    // particular entry.
    svc::Ref<portal::IAction> GetMoreButton() override { return more.get(); }
    svc::Ref<portal::IAction> GetSpliter() override { return nullptr; }
    // A bad index throws std::out_of_range. A negative one does so as well, since the cast turns
    // it into a huge size_t.
    svc::Ref<portal::IAction> GetItem(int32_t index) override { return nodes_.at(size_t(index)).get(); }
    std::string GetMiniWindowSkin() override { return ""; }
    void SetMiniWindowSkin(const std::string&) override {}
    // Goes through Add, so the new node is owned by the list and counted by GetCount at once.
    svc::Ref<portal::IAction> NewAction() override { return Add(""); }
    void Clear() override { nodes_.clear(); }
    // The index must lie in 0 to GetCount() - 1, as there is no range check here like the one in
    // GetItem. Later nodes move down by one, and borrowed pointers to the deleted node end.
    void Delete(int32_t index) override { nodes_.erase(nodes_.begin() + index); }
    // Compares exactly, case included, and returns the first match: with nodes "a", "b", "a" the
    // answer for "a" is 0, and for "A" it is -1.
    int32_t IndexOf(const std::string& id) override {
        for (size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i]->GetID() == id) return int32_t(i);
        return -1;
    }
    int32_t GetCount() override { return int32_t(nodes_.size()); }
    int top = 0;
    // Kept apart from nodes_, so it is neither counted by GetCount nor removed by Clear.
    std::unique_ptr<harrowport::TAppMenuNode> more = std::make_unique<harrowport::TAppMenuNode>();

private:
    std::vector<std::unique_ptr<harrowport::TAppMenuNode>> nodes_;
};

// A navigator model whose panels the test sets.
class Navigator : public portal::TCustomInfObject, public portal::INavigatorViewModel {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::INavigatorViewModel>(this, iid, out);
    }
    svc::Ref<portal::IColorModel> GetBackColor() override { return nullptr; }
    svc::Ref<portal::IImageModel> GetBackImage() override { return nullptr; }
    bool GetEnabled() override { return true; }
    int32_t GetHeight() override { return 89; }
    bool GetVisible() override { return true; }
    int32_t GetWidth() override { return 1008; }
    void SetBackColor(const svc::Ref<portal::IColorModel>&) override {}
    void SetBackImage(const svc::Ref<portal::IImageModel>&) override {}
    void SetEnabled(bool) override {}
    void SetHeight(int32_t) override {}
    void SetVisible(bool) override {}
    void SetWidth(int32_t) override {}
    uint8_t GetHAlign() override { return 0; }
    uint8_t GetVAlign() override { return 0; }
    int32_t GetTop() override { return 0; }
    int32_t GetLeft() override { return 0; }
    void SetHAlign(uint8_t) override {}
    void SetVAlign(uint8_t) override {}
    void SetTop(int32_t) override {}
    void SetLeft(int32_t) override {}
    // The panel getters hand out what the unique_ptrs below hold, null until the test creates the
    // panel. The navigator keeps the ownership, so it has to outlive the banner or dispatch that
    // was given it.
    svc::Ref<portal::IActionList> GetChannelPanel() override { return channel.get(); }
    svc::Ref<portal::IActionList> GetToolbarPanel() override { return toolbar.get(); }
    svc::Ref<portal::IActionList> GetOtherToolPanel() override { return otherTool.get(); }
    svc::Ref<portal::IImageModel> GetLogo() override { return nullptr; }
    svc::Ref<portal::IImageModel> GetLeftBackground() override { return nullptr; }
    svc::Ref<portal::IImageModel> GetCenterBackground() override { return nullptr; }
    svc::Ref<portal::IImageModel> GetRightBackground() override { return rightBackground.get(); }
    svc::Ref<portal::IActionList> GetSysbarPanel() override { return sysbar.get(); }
    // The dispatch compares this text with "TBrisavelAppBanner" to choose the colours of its
    // pop-up, so a test picks that branch by setting bannerClass.
    std::string GetAppBannerClass() override { return bannerClass; }
    std::unique_ptr<NodeList> channel, toolbar, sysbar, otherTool;
    std::unique_ptr<portal::TBaseImageModel> rightBackground;
    std::string bannerClass;
};

// A banner deal that fills one item per action, named by the action's id,
// and records what it was asked; failKind makes ApplyMenuBar throw for bars
// of that kind.
class ScriptedDeal : public portal::TCustomInfObject, public harrowport::IBaseBannerDeal {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<harrowport::IBaseBannerDeal>(this, iid, out);
    }
    int ApplyContainer(harrowport::INavControl*, portal::IPanel*) override { return 0; }
    void ApplyImage(harrowport::INavImage*, portal::IImageModel*) override {}
    // Ignores the folder and returns the file unchanged, so a test that wants a picture loaded has
    // to put the full path into its model.
    void ResolveImagePath(const std::string&, const std::string& file, std::string& full) override { full = file; }
    void ApplyPanelBackground(harrowport::INavPanel*, portal::IImageModel*) override { ++backgrounds; }
    // The kind is recorded before the throw, so bars also lists the bar that failed. The throw
    // comes before BeginUpdate, which leaves the failed bar outside an update.
    void ApplyMenuBar(harrowport::INavMenuBar* bar, portal::IActionList* list, int kind) override {
        bars.push_back(kind);
        if (kind == failKind) throw std::runtime_error("bar broke");
        bar->BeginUpdate();
        for (int i = 0; i < list->GetCount(); ++i) {
            auto* item = bar->AddItem();
            item->Fill().name = list->GetItem(i)->GetID();
            item->Fill().title = list->GetItem(i)->GetDisplayName();
            // Sets the size for the normal style (0) and the focused one (2); the disabled and
            // selected styles keep what they had.
            item->Fill().styles[0].size = itemSize;
            item->Fill().styles[2].size = itemSize;
            item->Apply();
        }
        bar->Fill().visible = true;
        bar->EndUpdate();
    }
    void SetMenuBarTransparent(harrowport::INavMenuBar*) override {}
    // Only fills the item and does not call Apply, unlike the loop in ApplyMenuBar. A null action
    // gives an empty name.
    void ApplyMenuItem(harrowport::INavMenuItem* item, portal::IAction* action, int) override {
        item->Fill().name = action ? action->GetID() : "";
        item->Fill().styles[0].size = itemSize;
    }
    void SetPopMenuMore(harrowport::INavPopupMenu*, portal::IActionList*, int) override {}
    bool ApplyDivider(harrowport::TNavDividerFill&, portal::IAction*, bool) override { return true; }
    void GetErrMsg(std::string& text) override { text = err; }
    void SetErrMsg(const std::string& text) override { err = text; }
    harrowport::TNavSelect GetOnMenuSelect() override { return {}; }
    void ShowMenuHint(void*) override {}
    void HideMenuHint(void*) override {}
    bool LoadIndustries(harrowport::TNavIndustryList&) override { return false; }
    bool ChangeIndustry(const harrowport::THyInfo*) override { return false; }
    const harrowport::THyInfo* FindCurIndustry(const harrowport::TNavIndustryList&) override { return nullptr; }
    void ApplyPopupMenuItem(harrowport::INavPopupItem*, portal::IAction*, int) override {}
    portal::TExecPropModel* NewExecProp(portal::IExecPropModel*, void*) override { return nullptr; }
    bool CheckActionVisible(portal::IAction*) override { return true; }
    std::vector<int> bars;
    // With failKind at -1 no bar of a non-negative kind throws. itemSize is read while items are
    // filled, so a test must set it before the banner takes its view model.
    int failKind = -1, backgrounds = 0, itemSize = 80;
    std::string err;
};

}  // namespace menustest
