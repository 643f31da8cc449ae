// Pieces of the main window made by the menus area (see menus_frame_parts.h).
#include "portal/shell/menus/menus_frame_parts.h"

#include <cctype>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/paths.h"
#include "portal/shell/menus/banner_intf.h"
#include "portal/shell/menus/leftmenu_area.h"
#include "portal/shell/menus/leftmenu_view.h"
#include "portal/shell/menus/menus_nav_adapters.h"

namespace harrowport {

namespace {
bool PartsSameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

menubar::TQoxMenuItem* PartsFindIn(menubar::TMenuBar* bar, const std::string& id) {
    if (!bar) return nullptr;
    auto& m = bar->Menus();
    for (int i = 0; i < m.Count(); ++i)
        if (PartsSameText(m.Items(i)->Name(), id)) return m.Items(i);
    return nullptr;
}

menubar::TQoxMenuItem* PartsFind(QWidget* banner, const std::string& id, bool toolBarToo) {
    auto* b = dynamic_cast<IAppBannerIntf*>(banner);
    if (!b) return nullptr;
    menubar::TQoxMenuItem* it = PartsFindIn(b->GetNavigatorChannelBar(), id);
    if (!it && toolBarToo) it = PartsFindIn(b->GetNavigatorToolBar(), id);
    return it;
}

std::string PartsItemParams(menubar::TQoxMenuItem* item) {
    if (auto* nav = TQoxNavMenuItem::Of(item)) return nav->Fill().data ? nav->Fill().data->GetParams() : "";
    if (auto* ep = dynamic_cast<TLeftMenuItemData*>(item->Data())) return ep->Params;
    return {};
}

bool PartsInt(const std::string& s, long& out) {
    try {
        size_t used = 0;
        out = std::stol(s, &used);
        return !s.empty() && used == s.size();
    } catch (...) {
        return false;
    }
}
}  // namespace

QWidget* MakeMenusBanner(const std::string& bannerClass, QWidget* parent) {
    TBannerClass make = GetBannerClassByName(bannerClass);
    if (!make) return nullptr;
    std::unique_ptr<IAppBannerIntf> banner = make(parent);
    QWidget* w = banner ? banner->BannerWidget() : nullptr;
    if (!w) return nullptr;
    w->setParent(parent);
    banner.release();   // the parent widget owns it now
    return w;
}

QWidget* MakeMenusLeftColumn(QWidget* parent) {
    auto* area = new TLeftMenuArea(parent);
    TLeftMenuControls c;
    c.mainWindow = parent ? parent->window() : nullptr;
    c.menuBar = area->mnbrLeftMenu;
    c.plovapnlBottom = area->plovapnlBottom;
    c.pnl_ListBox = area;
    c.imgERWM = area->imgERWM;
    InitMenuViewPresenter(c);
    InitAppMenuBarPresenter(area);
    return area;
}

bool MenusBannerItemBounds(QWidget* banner, const std::string& id, int& left, int& top, int& right, int& bottom) {
    menubar::TQoxMenuItem* it = PartsFind(banner, id, true);
    if (!it) return false;
    QWidget* host = it->Collection() ? it->Collection()->HostControl() : nullptr;
    const auto& r = it->ItemRect();
    QPoint tl(r.Left, r.Top);
    if (host) tl = host->window()->mapFromGlobal(host->mapToGlobal(tl));
    left = tl.x();
    top = tl.y();
    right = tl.x() + (r.Right - r.Left);
    bottom = tl.y() + (r.Bottom - r.Top);
    return true;
}

int MenusSetChannelMsgNum(QWidget* banner, const std::string& id, int count) {
    menubar::TQoxMenuItem* it = PartsFind(banner, id, false);
    if (!it) return 0;
    std::string picture = winsys::ToNativePath(orvix::GetAppPath() + "image\\top_mail_bg.png");
    std::string params = PartsItemParams(it);
    if (!params.empty()) {
        std::string img = portal::GetFuncParamsValue(params, "MsgHintBackImg");
        if (!img.empty()) {
            std::string full = winsys::FileExists(img) ? winsys::ToNativePath(img)
                                                        : winsys::ToNativePath(orvix::GetAppPath() + img);
            if (winsys::FileExists(full)) picture = full;
        }
        long n = 0;
        if (PartsInt(portal::GetFuncParamsValue(params, "MsgHintBackColor"), n)) it->SetFlashBackColor(vcl::TColor(n));
        if (PartsInt(portal::GetFuncParamsValue(params, "MsgHintFontColor"), n)) {
            auto f = it->FlashNumFont();
            f.Color = vcl::TColor(n);
            it->SetFlashNumFont(f);
        }
        it->SetFlashNumtopMargin(PartsInt(portal::GetFuncParamsValue(params, "FlashNumtopMargin"), n) ? int(n) : 0);
        it->SetFlashNumRightMargin(PartsInt(portal::GetFuncParamsValue(params, "FlashNumRightMargin"), n) ? int(n)
                                                                                                          : 0);
        if (portal::GetFuncParamsValue(params, "FlashNumAlwaysdisplay") == "1") {
            it->SetFlashNumAlwaysdisplay(true);
            if (auto* b = dynamic_cast<IAppBannerIntf*>(banner))
                if (b->GetNavigatorChannelBar()) b->GetNavigatorChannelBar()->update();
        }
    }
    it->FlashPicture().LoadFromFile(picture);
    it->SetFlashNum(count);
    return 1;
}

bool MenusSetCustomNavMenuStyle(QWidget* banner, const std::string& id, const std::string& style) {
    orvix::WriteDebugLog("begin SetCustomNavMenuStyle ");
    bool result = false;
    try {
        menubar::TQoxMenuItem* it = PartsFind(banner, id, true);
        if (!it) {
            orvix::WriteDebugLog("未找到Id:[" + id + "] 对应的频道菜单按钮! 样式设置将取消.");
        } else {
            std::string folder = basalt::GetSubAppPath(portal::GetFuncParamsValue(style, "AppCode"));
            std::string normal = portal::GetFuncParamsValue(style, "NormalIcoImg");
            auto fileOf = [&](const std::string& name) {
                std::string f = winsys::ToNativePath(winsys::JoinPath(folder, name));
                return !name.empty() && winsys::FileExists(f) ? f : std::string();
            };
            struct Plan {
                menubar::TMenuStyle* st;
                const char* key;
            } plans[] = {{&it->Styles().NormalStyle(), "NormalIcoImg"},
                         {&it->Styles().FocusedStyle(), "FocusedIcoImg"},
                         {&it->Styles().SelectedStyle(), "SelectedIcoImg"},
                         {&it->Styles().DisableStyle(), "DisableIcoImg"}};
            for (const auto& p : plans) {
                std::string f = fileOf(portal::GetFuncParamsValue(style, p.key));
                if (f.empty()) f = fileOf(normal);
                if (!f.empty()) p.st->Icon().IconImage().Picture().LoadFromFile(f);
            }
            result = true;
        }
    } catch (const std::exception& e) {
        orvix::WriteDebugLog(std::string("SetCustomNavMenuStyle err :") + e.what());
        result = false;
    }
    orvix::WriteDebugLog("end SetCustomNavMenuStyle");
    return result;
}

void MenusSetBannerCompany(QWidget* banner, const std::string& company, const std::string& industry) {
    auto* b = dynamic_cast<IAppBannerIntf*>(banner);
    if (!b) return;
    b->SetCompanyTitle(company);
    b->SetIndustryName(industry);
}

}  // namespace harrowport
