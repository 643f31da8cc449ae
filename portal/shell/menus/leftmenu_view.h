// Left menu view builder: turns a sub-application's menu tree (one node per
// entry, each an IAction with its execution properties) into the items of
// the main window's left menu bar, with their five styles, events, lazily
// loaded sub-menus and detail tips.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/view_model_intf.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/nav/nav_menu_model.h"

namespace harrowport {

// The menu tree's nodes (TAppMenuNode) are IActions; this is the node's
// action as a counted reference.
inline svc::Ref<portal::IAction> NodeAction(TAppMenuNode* node) {
    return node ? svc::Ref<portal::IAction>(static_cast<portal::IAction*>(node)) : svc::Ref<portal::IAction>();
}

// The execution properties an item carries (a copy taken when the item is
// built, with the node it came from). The item owns it.
class TLeftMenuItemData : public menubar::TMenuItemData {
public:
    TLeftMenuItemData(TAppMenuNode* node, const svc::Ref<portal::IExecPropModel>& from);
    ~TLeftMenuItemData() override;
    TAppMenuNode* Node() const { return node_; }
    uint8_t EventType = 0, AppType = 0, ExecMode = 0;
    std::string AppCode, ExecCode, Params;
    // Live clones in the process (what has not been freed yet): a seam only
    // tests need, to see that none leaks.
    static int LiveCount();

private:
    TAppMenuNode* node_;
};

// The number written under "TAppMenuNode" identifies the node within the
// process; the reader resolves it here (null for an unknown number). The
// container runs a selected entry from its parameters and needs no node, so
// this is a seam only tests need.
TAppMenuNode* FindLeftMenuNode(const std::string& id);
// A node that is freed is forgotten by its owner.
void ForgetLeftMenuNode(TAppMenuNode* node);

std::shared_ptr<TLeftMenuItemData> CloneExecProp(const svc::Ref<portal::IExecPropModel>& props, TAppMenuNode* node);

// Parameter text of name=value pairs closed by ";" (read and written as the
// portal's parameter routines do).
std::string GetMenuParam(const std::string& params, const std::string& name);
std::string SetMenuParam(const std::string& params, const std::string& name, const std::string& value);

// The main window's controls the builder touches (any may be null).
struct TLeftMenuControls {
    QWidget* mainWindow = nullptr;
    menubar::TMenuBar* menuBar = nullptr;   // mnbrLeftMenu
    QWidget* plovapnlBottom = nullptr;
    QWidget* pnl_ListBox = nullptr;
    QWidget* imgERWM = nullptr;
};

using TMenuSelectEvent = std::function<void(menubar::TQoxMenuItem* sender, bool& canSelect)>;
using TMenuClickEvent = std::function<void(menubar::TQoxMenuItem* sender)>;

// The first item, depth first in index order, whose function code (the
// first "|" column of its name) is the code; null when none or no code.
menubar::TQoxMenuItem* FindLeftMenuItemByCode(menubar::TQoxMenus& menus, const std::string& code);

class TMenuViewLayout {
public:
    explicit TMenuViewLayout(const TLeftMenuControls& controls);
    void SetSubAppPath(const std::string& path) { subAppPath_ = path; }
    // Rebuilds every root item (all) or only the item of the node.
    void Build(TAppMenuNode* node, bool all);
    void CreateRootMenuItems(TAppMenuNode* node);
    void ApplyNode(menubar::TQoxMenuItem* item, TAppMenuNode* node);
    // Depth first by name (comment + "|" + id).
    menubar::TQoxMenuItem* FindItem(const std::string& name) const;
    menubar::TQoxMenuItem* LastClickedItem() const { return lastClicked_; }
    TMenuSelectEvent OnMenuSelect;
    TMenuClickEvent OnMenuClick;
    // Items whose function opened through the select handler, as the main
    // window reads them.
    menubar::TQoxMenuItem* RunningMenuItem = nullptr;
    menubar::TQoxMenuItem* ClickedMenuItem = nullptr;

private:
    // The micro portal's sub-application folder (empty without a micro
    // portal) and the base application's, where the pictures are looked up.
    void ReadFolders();
    // After a lazy load moved the items: the pointer's item is hot again.
    void RefreshHover();
    void ApplyHeader(menubar::TQoxMenuItem* item, TAppMenuNode* node);
    void BindEvents(menubar::TQoxMenuItem* item, uint8_t eventType, bool header);
    void RebuildChildren(menubar::TQoxMenuItem* item, TAppMenuNode* node);
    void SelectClick(menubar::TQoxMenuItem* item);
    void SelectionCheck(menubar::TQoxMenuItem* item, bool& allow);
    void LazyClick(menubar::TQoxMenuItem* item);
    void ShowDetailTip(menubar::TQoxMenuItem* item);
    void LoadStylePicture(menubar::TPictureLayer& layer, const svc::Ref<portal::IImageProperty>& image,
                          const std::string& folder);
    std::string ResolveSign(const svc::Ref<portal::IImageProperty>& image, const std::string& fallback) const;

    TLeftMenuControls controls_;
    std::string subAppPath_, microPath_, basePath_, expandedImage_;
    menubar::TColor secondLevelSelectColor_, popRootColor_, lineColor_;
    menubar::TQoxMenuItem* lastClicked_ = nullptr;
};

class TMenuViewPresenter {
public:
    explicit TMenuViewPresenter(const TLeftMenuControls& controls);
    void SetSubAppPath(const std::string& path);
    const std::string& SubAppPath() const { return subAppPath_; }
    // Without a node: rebuilds from vCurAppMenuRoot; with one: that node's
    // item only. False when building failed.
    bool LoadMenuView(TAppMenuNode* node);
    TAppMenuNode* vCurAppMenuRoot = nullptr;
    TMenuSelectEvent OnMenuSelect;
    TMenuClickEvent OnMenuClick;
    TMenuViewLayout& Layout() { return layout_; }
    menubar::TMenuBar* MenuBar() const { return controls_.menuBar; }

private:
    TLeftMenuControls controls_;
    TMenuViewLayout layout_;
    std::string subAppPath_;
};

// The process-wide presenter: made by the main window with its controls
// (InitMenuViewPresenter), then reached through GetMenuViewPresenter (null
// before). It lives as long as the program; FreeMenuViewPresenter is a seam
// only tests need.
TMenuViewPresenter* InitMenuViewPresenter(const TLeftMenuControls& controls);
TMenuViewPresenter* GetMenuViewPresenter();
void FreeMenuViewPresenter();

}  // namespace harrowport
