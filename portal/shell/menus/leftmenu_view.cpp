// Left menu view builder (see leftmenu_view.h).
#include "portal/shell/menus/leftmenu_view.h"

#include <QCursor>
#include <QWidget>
#include <atomic>
#include <map>
#include <mutex>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/skin.h"
#include "platform/winsys/paths.h"
#include "portal/shell/menus/leftmenu_area.h"

namespace harrowport {

using menubar::TQoxMenuItem;

namespace {
std::atomic<int> g_liveExecProps{0};
std::recursive_mutex g_leftMenuClickLock;

std::mutex g_menuNodeIdsMutex;
std::map<uint64_t, TAppMenuNode*>& MenuNodeIds() {
    static std::map<uint64_t, TAppMenuNode*> ids;
    return ids;
}
uint64_t g_nextMenuNodeId = 1;

constexpr menubar::TColor kSubContainerBorder = 14277081;
constexpr menubar::TColor kDeepLineColor = 13750737;
constexpr menubar::TColor kIconLineColor = 14073245;
constexpr menubar::TColor kDeepTitleColor = 5592405;
constexpr menubar::TColor kHotTitleColor = 12356413;
constexpr menubar::TColor kHeaderTitleColor = 13472596;

int LeftMenuSkinInt(const std::string& key, int def) {
    std::string v = GetMenusSkinValue(key, "");
    try {
        size_t used = 0;
        int n = std::stoi(v, &used);
        return used == v.size() ? n : def;
    } catch (...) {
        return def;
    }
}

// A file as given when it exists, else resolved in the folder; empty when
// neither exists.
std::string LeftMenuResolve(const std::string& file, const std::string& folder, bool asGiven) {
    if (file.empty()) return {};
    if (asGiven && winsys::FileExists(file)) return winsys::ToNativePath(file);
    if (folder.empty()) return {};
    std::string full = winsys::ToNativePath(winsys::JoinPath(folder, file));
    return winsys::FileExists(full) ? full : std::string();
}

svc::Ref<portal::IExecPropModel> NodeExecProp(TAppMenuNode* node) {
    auto action = node ? NodeAction(node) : svc::Ref<portal::IAction>();
    return action ? action->GetExecProp() : svc::Ref<portal::IExecPropModel>();
}

std::string NodeParam(TAppMenuNode* node, const std::string& key) {
    auto ep = NodeExecProp(node);
    return ep ? GetMenuParam(ep->GetParams(), key) : std::string();
}

void SetNodeParam(TAppMenuNode* node, const std::string& key, const std::string& value) {
    if (auto ep = NodeExecProp(node)) ep->SetParams(SetMenuParam(ep->GetParams(), key, value));
}

uint64_t RegisterLeftMenuNode(TAppMenuNode* node) {
    std::lock_guard<std::mutex> lock(g_menuNodeIdsMutex);
    for (const auto& [id, n] : MenuNodeIds())
        if (n == node) return id;
    uint64_t id = g_nextMenuNodeId++;
    MenuNodeIds()[id] = node;
    return id;
}

TQoxMenuItem* FindItemIn(menubar::TQoxMenus& menus, const std::string& name) {
    for (int i = 0; i < menus.Count(); ++i) {
        TQoxMenuItem* it = menus.Items(i);
        if (it->Name() == name) return it;
        if (TQoxMenuItem* hit = FindItemIn(it->SubMenus(), name)) return hit;
    }
    return nullptr;
}

std::string ItemNameOf(TAppMenuNode* node) {
    auto a = node ? NodeAction(node) : svc::Ref<portal::IAction>();
    return a ? a->GetComment() + "|" + a->GetID() : std::string();
}

// An item whose block (edges included) holds the point, looking into
// expanded sub-collections too.
bool ItemBlockAt(const menubar::TQoxMenus& menus, int x, int y) {
    for (int i = 0; i < menus.Count(); ++i) {
        const TQoxMenuItem* it = menus.Items(i);
        if (!it->Visible()) continue;
        if (menubar::PointInRect(x, y, it->ItemRect())) return true;
        if (it->Expanded() && ItemBlockAt(it->SubMenus(), x, y)) return true;
    }
    return false;
}

std::string ReplaceAllText(std::string s, const std::string& from, const std::string& to) {
    for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
    return s;
}
}  // namespace

TQoxMenuItem* FindLeftMenuItemByCode(menubar::TQoxMenus& menus, const std::string& code) {
    if (code.empty()) return nullptr;
    for (int i = 0; i < menus.Count(); ++i) {
        TQoxMenuItem* it = menus.Items(i);
        const std::string& name = it->Name();
        if (name.compare(0, name.find('|'), code) == 0) return it;
        if (TQoxMenuItem* hit = FindLeftMenuItemByCode(it->SubMenus(), code)) return hit;
    }
    return nullptr;
}

TAppMenuNode* FindLeftMenuNode(const std::string& id) {
    std::lock_guard<std::mutex> lock(g_menuNodeIdsMutex);
    try {
        auto it = MenuNodeIds().find(std::stoull(id));
        return it == MenuNodeIds().end() ? nullptr : it->second;
    } catch (...) {
        return nullptr;
    }
}

void ForgetLeftMenuNode(TAppMenuNode* node) {
    std::lock_guard<std::mutex> lock(g_menuNodeIdsMutex);
    for (auto it = MenuNodeIds().begin(); it != MenuNodeIds().end(); ++it) {
        if (it->second == node) {
            MenuNodeIds().erase(it);
            return;
        }
    }
}

std::string GetMenuParam(const std::string& params, const std::string& name) {
    return portal::GetFuncParamsValue(params, name);
}

std::string SetMenuParam(const std::string& params, const std::string& name, const std::string& value) {
    return portal::SetFuncParamsValue(params, name, value);
}

TLeftMenuItemData::TLeftMenuItemData(TAppMenuNode* node, const svc::Ref<portal::IExecPropModel>& from) : node_(node) {
    ++g_liveExecProps;
    if (from) {
        EventType = from->GetEventType();
        AppType = from->GetAppType();
        AppCode = from->GetAppCode();
        ExecCode = from->GetExecCode();
        ExecMode = from->GetExecMode();
        Params = from->GetParams();
    }
}

TLeftMenuItemData::~TLeftMenuItemData() { --g_liveExecProps; }

int TLeftMenuItemData::LiveCount() { return g_liveExecProps.load(); }

std::shared_ptr<TLeftMenuItemData> CloneExecProp(const svc::Ref<portal::IExecPropModel>& props, TAppMenuNode* node) {
    return std::make_shared<TLeftMenuItemData>(node, props);
}

// ---- layout ----

TMenuViewLayout::TMenuViewLayout(const TLeftMenuControls& controls) : controls_(controls) {
    ReadFolders();
    expandedImage_ = GetMenusSkinValue("ExpandedImg", "");
    secondLevelSelectColor_ = menubar::TColor(LeftMenuSkinInt("SecondLevelSelectColor", 16381424));
    popRootColor_ = menubar::TColor(LeftMenuSkinInt("PopMenuRootColor", 15066597));
    lineColor_ = menubar::TColor(LeftMenuSkinInt("LeftMenuLineColor", 15066597));
    if (controls_.menuBar && GetMenusSkinValue("ShowLeftMenuTopBottomBorder", "1") == "0") {
        auto& b = controls_.menuBar->Menus().MenuContainer().Border();
        b.SetBorderSides(b.BorderSides() & ~(menubar::sdTop | menubar::sdBottom));
    }
}

void TMenuViewLayout::ReadFolders() {
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    if (!micro) micro = basalt::GetDefaultMicroPortalInfo();
    microPath_ = micro ? basalt::GetSubAppPath(micro->appCode) : std::string();
    const basalt::SubAppInfo* base = basalt::GetMainFrameInfo();
    basePath_ = basalt::GetSubAppPath(base ? base->appCode : std::string());
}

TQoxMenuItem* TMenuViewLayout::FindItem(const std::string& name) const {
    return controls_.menuBar ? FindItemIn(controls_.menuBar->Menus(), name) : nullptr;
}

void TMenuViewLayout::Build(TAppMenuNode* node, bool all) {
    if (!node || !controls_.menuBar) return;
    if (all) {
        lastClicked_ = nullptr;
        RunningMenuItem = ClickedMenuItem = nullptr;
        // The micro portal may have been chosen since the layout was made.
        ReadFolders();
        try {
            controls_.menuBar->Menus().ClearItems();
        } catch (...) {
        }
        CreateRootMenuItems(node);
        return;
    }
    if (TQoxMenuItem* item = FindItem(ItemNameOf(node))) RebuildChildren(item, node);
}

void TMenuViewLayout::RebuildChildren(TQoxMenuItem* item, TAppMenuNode* node) {
    auto& sub = item->SubMenus();
    sub.BeginCollectionUpdate();
    item->SetVisible(false);
    try {
        sub.ClearItems();
    } catch (...) {
    }
    int n = node->GetChildCount();
    for (int i = 0; i < n; ++i) {
        try {
            TQoxMenuItem* child = sub.Add();
            if (i == n - 1) child->SetTag(999);
            ApplyNode(child, node->GetChild(i));
        } catch (...) {
        }
    }
    item->SetVisible(true);
    sub.EndCollectionUpdate();
}

void TMenuViewLayout::CreateRootMenuItems(TAppMenuNode* node) {
    menubar::TMenuBar* bar = controls_.menuBar;
    auto& menus = bar->Menus();
    menus.MenuContainer().SetTransparent(true);
    menus.MenuContainer().SetItemAlign(menubar::miaTop);
    if (controls_.plovapnlBottom) controls_.plovapnlBottom->hide();
    bar->hide();
    menus.BeginCollectionUpdate();
    struct Finish {
        TMenuViewLayout* self;
        ~Finish() {
            auto& c = self->controls_;
            c.menuBar->Menus().EndCollectionUpdate();
            if (c.plovapnlBottom) c.plovapnlBottom->show();
            if (!c.pnl_ListBox || !c.pnl_ListBox->isHidden()) c.menuBar->show();
        }
    } finish{this};
    for (int i = 0; i < node->GetChildCount(); ++i) {
        try {
            TAppMenuNode* child = node->GetChild(i);
            TQoxMenuItem* item = menus.Add();
            ApplyNode(item, child);
            TQoxMenuItem* header = item->SubMenus().Insert(0);
            ApplyHeader(header, child);
        } catch (const std::exception& e) {
            menubar::MenuDebugOutput(std::string("[TMenuViewLayout.CreateRootMenuItems]") + e.what());
        } catch (...) {
            menubar::MenuDebugOutput("[TMenuViewLayout.CreateRootMenuItems]");
        }
    }
}

std::string TMenuViewLayout::ResolveSign(const svc::Ref<portal::IImageProperty>& image,
                                         const std::string& fallback) const {
    if (image) {
        std::string f = LeftMenuResolve(image->GetImageFile(), microPath_, false);
        if (!f.empty()) return f;
    }
    std::string f = LeftMenuResolve("Images\\" + fallback, microPath_, false);
    if (!f.empty()) return f;
    return LeftMenuResolve("Image\\" + fallback, basePath_, false);
}

void TMenuViewLayout::LoadStylePicture(menubar::TPictureLayer& layer, const svc::Ref<portal::IImageProperty>& image,
                                       const std::string& folder) {
    if (!image || image->GetImageFile().empty()) return;
    std::string file = LeftMenuResolve(image->GetImageFile(), folder, false);
    if (file.empty()) return;
    if (!layer.Picture().LoadFromFile(file)) return;
    layer.SetStretchEffect(image->GetStretch() ? menubar::seStretchAll : menubar::seNone);
    layer.SetRepeatEffect(image->GetTile() ? menubar::reRepeatAll : menubar::reNone);
    layer.SetTransparent(image->GetTransparent());
}

void TMenuViewLayout::ApplyNode(TQoxMenuItem* item, TAppMenuNode* node) {
    if (!item || !node) return;
    try {
        auto action = NodeAction(node);
        if (!action) return;
        int level = node->Level();
        // 1.
        item->SetName(action->GetComment() + "|" + action->GetID());
        item->SetEnabled(true);
        item->SetVisible(action->GetVisible());
        // 2.
        auto& sub = item->SubMenus();
        sub.MenuContainer().SetDisplayStyle(level == 1 ? menubar::dsExpand : menubar::dsPopup);
        sub.DefaultStyles().SetHereditary(false);
        sub.MenuContainer().SetHereditary(false);
        sub.MenuContainer().Border().SetBorderSides(menubar::kAllSides);
        sub.MenuContainer().Border().SetColor(kSubContainerBorder);
        sub.MenuContainer().Border().SetWidth(1);
        auto& S = item->Styles();
        menubar::TMenuStyle* all[5] = {&S.NormalStyle(), &S.DisableStyle(), &S.FocusedStyle(), &S.SelectedStyle(),
                                       &S.ExpandedStyle()};
        // 3.
        for (auto* st : all) {
            st->SetGlyphLayout(menubar::glGlyphLeft);
            st->Border().SetBorderSides(menubar::sdBottom);
            st->Border().SetWidth(1);
            if (level == 1) {
                st->Border().SetColor(lineColor_);
                st->Border().SetStyle(menubar::psSolid);
            } else {
                st->Border().SetColor(kDeepLineColor);
                st->Border().SetStyle(menubar::psDot);
                if (item->Tag() == 999) st->Border().SetWidth(0);
            }
            st->SetSize(level == 1 ? 40 : 30);
            st->Title().SetLayout(menubar::tlCenter);
            st->Title().SetAlignment(menubar::taLeftJustify);
        }
        // 4.
        item->SetTitle(action->GetDisplayName());
        // 5.
        auto signModel = action->GetSubMenuSign();
        auto signImg = [&](int which) -> svc::Ref<portal::IImageProperty> {
            if (!signModel) return {};
            switch (which) {
            case 0: return signModel->GetNormal();
            case 1: return signModel->GetSelected();
            default: return signModel->GetFocus();
            }
        };
        struct SignPlan {
            menubar::TMenuStyle* style;
            int image;
            const char* fallback;
        };
        std::vector<SignPlan> plan;
        if (level == 1) {
            plan = {{&S.NormalStyle(), 0, "Expand.png"}, {&S.SelectedStyle(), 1, "Collapse.png"},
                    {&S.FocusedStyle(), 2, "Expand.png"}, {&S.ExpandedStyle(), 1, "Expand.png"}};
        } else {
            plan = {{&S.NormalStyle(), 0, "indicator_Popup_normal.png"},
                    {&S.SelectedStyle(), 1, "indicator_Popup_Focus.png"},
                    {&S.FocusedStyle(), 2, "indicator_Popup_Focus.png"},
                    {&S.ExpandedStyle(), 1, "indicator_Popup_Focus.png"}};
        }
        for (const auto& p : plan) {
            auto& sign = p.style->SubMenuSign();
            std::string file = ResolveSign(signImg(p.image), p.fallback);
            if (!file.empty() && sign.BackgroundImage().Picture().LoadFromFile(file)) {
                sign.SetSize(8);
                sign.Margins().SetRight(10);
                sign.Border().SetWidth(0);
                sign.BackgroundImage().SetHorzAlign(menubar::haCenter);
                sign.BackgroundImage().SetVertAlign(menubar::vaCenter);
            } else {
                sign.SetSize(0);
            }
        }
        // 6. - 8.
        for (auto* st : all) {
            st->SetTransparent(level == 1);
            st->Margins().SetAll(action->GetLeftMargin(), action->GetTopMargin(), action->GetRightMargin(),
                                 action->GetBottomMargin());
            if (level == 2) {
                st->Padding().SetLeft(20);
                st->Title().Margins().SetLeft(15);
                st->Title().Padding().SetRight(15);
            } else if (level >= 3) {
                st->Title().Padding().SetRight(20);
                st->Icon().SetSize(0);
                st->Title().Margins().SetLeft(20);
            }
        }
        if (level > 1) {
            S.NormalStyle().SetColor(vcl::clWhite);
            S.SelectedStyle().SetColor(secondLevelSelectColor_);
            S.FocusedStyle().SetColor(secondLevelSelectColor_);
        }
        // 9. Icons.
        auto iconModel = action->GetIcon();
        struct IconPlan {
            menubar::TMenuStyle* style;
            svc::Ref<portal::IImageProperty> image;
        };
        std::vector<IconPlan> icons;
        if (iconModel) {
            icons = {{&S.NormalStyle(), iconModel->GetNormal()},
                     {&S.DisableStyle(), iconModel->GetDisable()},
                     {&S.FocusedStyle(), iconModel->GetFocus()},
                     {&S.SelectedStyle(), iconModel->GetSelected()},
                     {&S.ExpandedStyle(), iconModel->GetSelected()}};
        } else {
            for (auto* st : all) icons.push_back({st, {}});
        }
        for (auto& ic : icons) {
            auto& icon = ic.style->Icon();
            icon.IconImage().SetHorzAlign(menubar::haCenter);
            icon.IconImage().SetVertAlign(menubar::vaCenter);
            if (level == 1) {
                std::string file = ic.image ? LeftMenuResolve(ic.image->GetImageFile(), subAppPath_, true) : "";
                if (file.empty()) file = LeftMenuResolve("Images\\left_default.png", microPath_, false);
                if (!file.empty() && icon.IconImage().Picture().LoadFromFile(file)) {
                    icon.IconImage().SetStretchEffect(ic.image && ic.image->GetStretch() ? menubar::seStretchAll
                                                                                          : menubar::seNone);
                    icon.IconImage().SetRepeatEffect(ic.image && ic.image->GetTile() ? menubar::reRepeatAll
                                                                                      : menubar::reNone);
                    icon.IconImage().SetTransparent(ic.image ? ic.image->GetTransparent() : true);
                    icon.SetSize(40);
                    icon.SetVisible(ic.image ? ic.image->GetVisible() : true);
                } else {
                    icon.SetVisible(false);
                }
            } else if (level == 2) {
                std::string file = LeftMenuResolve("Images\\Icon_Line.png", microPath_, false);
                if (file.empty()) file = LeftMenuResolve("Image\\Icon_Line.png", basePath_, false);
                if (!file.empty() && icon.IconImage().Picture().LoadFromFile(file)) {
                    icon.SetSize(12);
                    icon.Border().SetWidth(1);
                    icon.Border().SetColor(kIconLineColor);
                    icon.Border().SetStyle(menubar::psDot);
                    icon.Border().SetBorderSides(menubar::sdLeft);
                } else {
                    icon.SetSize(0);
                }
            }
        }
        // 10. Title fonts.
        auto font = action->GetFont();
        for (auto* st : all) {
            menubar::TMenuFont f = st->Title().Font();
            if (level == 1) {
                if (font) {
                    f.Name = font->GetName();
                    // A menu font that names no size (0) keeps the style's.
                    if (font->GetSize() > 0) f.Size = font->GetSize();
                    f.Color = menubar::TColor(font->GetColor());
                }
            } else {
                f.Name = "微软雅黑";
                f.Size = 10;
                f.Color = kDeepTitleColor;
            }
            if (font) {
                f.Bold = f.Bold || font->GetBold();
                f.Italic = f.Italic || font->GetItalic();
                f.Underline = f.Underline || font->GetUnderline();
            }
            st->Title().SetFont(f);
        }
        for (auto* st : {&S.FocusedStyle(), &S.SelectedStyle()}) {
            menubar::TMenuFont f = st->Title().Font();
            f.Color = kHotTitleColor;
            st->Title().SetFont(f);
        }
        // 11. Backgrounds.
        if (auto bg = action->GetBackImage()) {
            LoadStylePicture(S.NormalStyle().BackgroundImage(), bg->GetNormal(), subAppPath_);
            LoadStylePicture(S.DisableStyle().BackgroundImage(), bg->GetDisable(), subAppPath_);
            LoadStylePicture(S.FocusedStyle().BackgroundImage(), bg->GetFocus(), subAppPath_);
            LoadStylePicture(S.SelectedStyle().BackgroundImage(), bg->GetSelected(), subAppPath_);
            LoadStylePicture(S.ExpandedStyle().BackgroundImage(), bg->GetNormal(), subAppPath_);
        }
        // 12.
        if (level == 1 && !expandedImage_.empty()) {
            std::string file = LeftMenuResolve(expandedImage_, microPath_, false);
            if (!file.empty() && S.ExpandedStyle().BackgroundImage().Picture().LoadFromFile(file))
                S.ExpandedStyle().BackgroundImage().SetStretchEffect(menubar::seStretchAll);
        }
        // 13.
        SetNodeParam(node, "Loaded", "1");
        SetNodeParam(node, "TAppMenuNode", std::to_string(RegisterLeftMenuNode(node)));
        // 14.
        auto ep = NodeExecProp(node);
        BindEvents(item, ep ? ep->GetEventType() : 0, false);
        // 15.
        if (NodeParam(node, "include_appmenu") != "1") {
            SetNodeParam(node, "Loaded", "0");
            int n = node->GetChildCount();
            for (int i = 0; i < n; ++i) {
                TQoxMenuItem* child = sub.Add();
                if (i == n - 1) child->SetTag(999);
                ApplyNode(child, node->GetChild(i));
            }
        } else {
            TQoxMenuItem* holder = sub.Add();
            ApplyHeader(holder, node);
            holder->SetVisible(true);
            holder->SetTag(-1);
        }
        // 16.
        item->SetData(CloneExecProp(NodeExecProp(node), node));
    } catch (...) {
    }
}

void TMenuViewLayout::ApplyHeader(TQoxMenuItem* item, TAppMenuNode* node) {
    auto action = node ? NodeAction(node) : svc::Ref<portal::IAction>();
    if (!action) return;
    item->SetCanSelected(true);
    item->SetTitle(action->GetDisplayName());
    item->SetVisible(false);
    item->SetEnabled(true);
    auto font = action->GetFont();
    auto& S = item->Styles();
    for (auto* st : {&S.DisableStyle(), &S.NormalStyle(), &S.FocusedStyle(), &S.SelectedStyle()}) {
        st->SetSize(40);
        st->SetColor(popRootColor_);
        st->Icon().SetVisible(false);
        st->Icon().SetSize(0);
        st->Padding().SetLeft(10);
        st->Padding().SetRight(10);
        menubar::TMenuFont f = st->Title().Font();
        if (font) {
            f.Name = font->GetName();
            if (font->GetSize() > 0) f.Size = font->GetSize();
        }
        f.Color = kHeaderTitleColor;
        st->Title().SetFont(f);
    }
    if (node->GetChildCount() == 0) {
        item->SetData(CloneExecProp(NodeExecProp(node), node));
        auto ep = NodeExecProp(node);
        BindEvents(item, ep ? ep->GetEventType() : 0, true);
    }
}

void TMenuViewLayout::BindEvents(TQoxMenuItem* item, uint8_t eventType, bool header) {
    if (eventType == 1) {
        item->OnClick = [this](TQoxMenuItem* s) { SelectClick(s); };
        item->OnSelected = [this](TQoxMenuItem* s, bool& allow) { SelectionCheck(s, allow); };
        item->OnExpanded = [this](TQoxMenuItem* s, bool& allow) { SelectionCheck(s, allow); };
    } else if (eventType == 0) {
        item->OnClick = [this](TQoxMenuItem* s) {
            if (OnMenuClick) OnMenuClick(s);
        };
    } else {
        item->OnClick = [this](TQoxMenuItem* s) { LazyClick(s); };
    }
    if (header) return;
    item->OnMouseEnter = [this](TQoxMenuItem* s) { ShowDetailTip(s); };
    item->OnMouseLeave = [](TQoxMenuItem*) { basalt::DoCloseBalloon(); };
}

void TMenuViewLayout::SelectClick(TQoxMenuItem* item) {
    auto* data = dynamic_cast<TLeftMenuItemData*>(item->Data());
    if (!data) return;
    std::lock_guard<std::recursive_mutex> lock(g_leftMenuClickLock);
    // An entry that is still marked from an earlier choice runs again too:
    // its page may have been closed meanwhile by the page's own button.
    if (!OnMenuSelect) return;
    bool allow = true;
    OnMenuSelect(item, allow);
    // The handler may have marked the function as shown modally.
    auto* after = dynamic_cast<TLeftMenuItemData*>(item->Data());
    TAppMenuNode* node = after ? after->Node() : nullptr;
    if ((after && GetMenuParam(after->Params, "IsShowModal") == "1") || NodeParam(node, "IsShowModal") == "1")
        allow = false;
    if (allow) RunningMenuItem = item;
    else ClickedMenuItem = item;
    if (!allow) return;
    lastClicked_ = item;
    if (node && NodeParam(node, "Loaded") == "1") {
        RebuildChildren(item, node);
        SetNodeParam(node, "Loaded", "0");
        RefreshHover();
    }
}

void TMenuViewLayout::RefreshHover() {
    if (!controls_.menuBar) return;
    const QPoint p = controls_.menuBar->mapFromGlobal(QCursor::pos());
    const QPoint below(p.x(), p.y() + 30);
    auto& menus = controls_.menuBar->Menus();
    // Moving away and back makes the bar evaluate its hot item afresh.
    const bool blockBelow = ItemBlockAt(menus, below.x(), below.y());
    const QPoint first = blockBelow ? below : p, second = blockBelow ? p : below;
    menus.MouseMove(first.x(), first.y());
    menus.MouseMove(second.x(), second.y());
}

void TMenuViewLayout::SelectionCheck(TQoxMenuItem* item, bool& allow) {
    if (controls_.mainWindow) {
        controls_.mainWindow->raise();
        controls_.mainWindow->activateWindow();
    }
    allow = item->CanSelected() && !(item == ClickedMenuItem && item != RunningMenuItem);
    ClickedMenuItem = nullptr;
}

void TMenuViewLayout::LazyClick(TQoxMenuItem* item) {
    auto* data = dynamic_cast<TLeftMenuItemData*>(item->Data());
    TAppMenuNode* node = data ? data->Node() : nullptr;
    if (!node || NodeParam(node, "Loaded") != "1") return;
    RebuildChildren(item, node);
    SetNodeParam(node, "Loaded", "0");
}

void TMenuViewLayout::ShowDetailTip(TQoxMenuItem* item) {
    auto* data = dynamic_cast<TLeftMenuItemData*>(item->Data());
    if (!data) return;
    std::string tip = GetMenuParam(data->Params, "DETAILTIPS");
    if (tip.empty()) return;
    TQoxMenuItem* top = item;
    while (top->OwnerItem()) top = top->OwnerItem();
    QWidget* host = top->Collection() ? top->Collection()->HostWidget() : nullptr;
    if (!host) return;
    const auto& r = item->ItemRect();
    QPoint anchor = host->mapToGlobal(QPoint(r.Left + (r.Right - r.Left + 1) / 2, r.Bottom));
    const QPoint topLeft = host->mapToGlobal(QPoint(r.Left, r.Top));
    const QPoint bottomRight = host->mapToGlobal(QPoint(r.Right, r.Bottom));
    // The balloon's target: the item's screen rectangle (left, top, right,
    // bottom).
    const int32_t target[4] = {topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
    tip = ReplaceAllText(ReplaceAllText(tip, "#13#10", "\n"), "#32", "\u3000");
    basalt::DoPopupBalloon("", tip, anchor.x() - 30, anchor.y(), reinterpret_cast<const uint8_t*>(target),
                           controls_.mainWindow, 2000, nullptr, 0, 1);
}

// ---- presenter ----

TMenuViewPresenter::TMenuViewPresenter(const TLeftMenuControls& controls) : controls_(controls), layout_(controls) {}

void TMenuViewPresenter::SetSubAppPath(const std::string& path) {
    subAppPath_ = path;
    layout_.SetSubAppPath(path);
}

bool TMenuViewPresenter::LoadMenuView(TAppMenuNode* node) {
    bool result = true;
    if (OnMenuSelect) layout_.OnMenuSelect = OnMenuSelect;
    if (OnMenuClick) layout_.OnMenuClick = OnMenuClick;
    try {
        if (!node) layout_.Build(vCurAppMenuRoot, true);
        else layout_.Build(node, false);
    } catch (...) {
        result = false;
    }
    if (controls_.imgERWM) {
        // Flipping the visibility twice re-aligns the bottom block.
        controls_.imgERWM->setVisible(!controls_.imgERWM->isVisible());
        controls_.imgERWM->setVisible(!controls_.imgERWM->isVisible());
    }
    return result;
}

namespace {
std::unique_ptr<TMenuViewPresenter>& MenuViewPresenterSlot() {
    static std::unique_ptr<TMenuViewPresenter> presenter;
    return presenter;
}
}  // namespace

TMenuViewPresenter* InitMenuViewPresenter(const TLeftMenuControls& controls) {
    MenuViewPresenterSlot() = std::make_unique<TMenuViewPresenter>(controls);
    return MenuViewPresenterSlot().get();
}

TMenuViewPresenter* GetMenuViewPresenter() { return MenuViewPresenterSlot().get(); }

void FreeMenuViewPresenter() { MenuViewPresenterSlot().reset(); }

}  // namespace harrowport
