// The real main window's menus object: one TMainFrameMenus per window, kept
// by a holder among the window's children, with the channel "more" pop-up
// the banner is given; the window's hooks and the dispatch's actions reach
// it here.
#include "portal/kit/zoom_form.h"
#include "portal/shell/app/mainframe_menus.h"
#include "portal/shell/app/mainframe_wiring.h"

#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include <unistd.h>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/message_store.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/config.h"
#include "platform/basalt/runtime.h"
#include "platform/lumaskin/controls.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/window.h"
#include "portal/kit/plova_image_button.h"
#include "portal/kit/popupmenu_panel.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/container_menu_select.h"
#include "portal/shell/frame/container_navbar.h"
#include "portal/shell/frame/container_views.h"
#include "portal/shell/frame/main_frame.h"
#include "portal/shell/frame/mainframe_drag.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/menus/banner_intf.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/menus/menus_frame.h"
#include "portal/shell/menus/menus_more_menu.h"
#include "portal/shell/menus/menus_system_menu.h"
#include "portal/shell/menus/menus_nav_adapters.h"
#include "portal/shell/nav/qt/nav_popup_adapter.h"
#include "portal/shell/notice/message_popup.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/webgate/web_gate.h"

namespace harrowport {

namespace {

constexpr char kMenusHolderName[] = "MainFrameMenusHolder";

// Owns the window's menus object and its "more" pop-up; a child of the
// window, so both go with it (a re-login that remakes the window makes a
// new one).
class TMainFrameMenusHolder : public QObject {
public:
    explicit TMainFrameMenusHolder(Tfrm_MainFrame* frame) : QObject(frame), frame_(frame) {
        setObjectName(kMenusHolderName);
        popup_ = new kit::listmenu::TCorvanePopupMenu(frame);
        // The pop-up goes after the adapters below (children are freed after
        // this object's own members).
        popup_->setParent(this);
        more_ = std::make_unique<TMoreMenu>(popup_);
        navMore_ = std::make_unique<TNavListPopupMenu>(popup_);
        menus_ = std::make_unique<TMainFrameMenus>(frame, frame->pnlBannerArea);
        menus_->SetMorePopupMenu(more_.get(), navMore_.get());
        menus_->WebReload = [] { webgate::ModuleWebReLoad(); };
        menus_->ShowSystemMenu = [this](QPoint at) { ShowSystemMenu(at); };
        menus_->ShowMessagePopup = [this](QPoint anchor, QRect trigger) { ShowMessageList(anchor, trigger); };
        menus_->RunFunction = [](const std::string& funcCode) {
            std::vector<char> buffer(portal::kExportBufferSize, 0);
            if (!basalt::ExecuteFunc(nullptr, funcCode, buffer.data(), buffer.size()))
                LogDebugText("RefreshMenuFunccode[" + funcCode + "]执行失败");
        };
        arrangeLater_.setSingleShot(true);
        arrangeLater_.setInterval(0);
        QObject::connect(&arrangeLater_, &QTimer::timeout, this, [this] { Menus().ArrangeMoreMenu(); });
    }
    ~TMainFrameMenusHolder() override {
        // The menus object first (it unregisters the message callbacks),
        // then the adapters over the pop-up, which is still alive.
        menus_.reset();
        navMore_.reset();
        more_.reset();
    }

    // The menus object on the window's current banner; the banner carries
    // the "more" pop-up the dispatch fills.
    TMainFrameMenus& Menus() {
        auto* banner = frame_->Banner ? dynamic_cast<IAppBannerIntf*>(frame_->Banner) : nullptr;
        if (menus_->Banner() != banner) {
            menus_->UseBanner(banner);
            if (banner) BindBannerEvents(*banner);
        }
        if (banner && banner->GetMorePopupMenu() != navMore_.get()) banner->SetMorePopupMenu(navMore_.get());
        menus_->CurrentAppCode.clear();
        basalt::GetCurSubAppCode(menus_->CurrentAppCode);
        return *menus_;
    }
    // Once the layouts of a resize have settled.
    void ArrangeLater() { arrangeLater_.start(); }
    TNavListPopupMenu* NavMore() const { return navMore_.get(); }
    Tfrm_MainFrame* Frame() const { return frame_; }

private:
    // The system menu (pm_system), built on its first use from the base
    // application's menu and the configuration's allowed ids.
    void ShowSystemMenu(const QPoint& at) {
        if (!systemMenu_) {
            systemMenu_ = new QMenu(frame_);
            systemMenu_->setObjectName("pm_system");
            TMainAppViewMenuLayout layout;
            layout.Menu = systemMenu_;
            TAppContainer& c = GetAppContainer();
            if (TSubAppView* base = c.GetSubAppView(c.BaseAppCode())) layout.Root = base->MenuRoot();
            std::string micro;
            if (const basalt::MicroPortalInfo* m = basalt::GetMicroPortalInfo()) micro = m->appCode;
            layout.AllowedIDs = basalt::GetSubAppSysConfigParam(micro, "SysMenu", "CanLoadMenuIds", "");
            layout.OnClick = [](const std::string& hint) { DoAppMenuEvent(hint); };
            layout.Build();
        }
        systemMenu_->popup(at);
    }
    // The message button: the unread messages drop down from it; without a
    // message centre there is no list to show, and the user is told so.
    void ShowMessageList(const QPoint& anchor, const QRect& trigger) {
        if (!GetMessageCenter()) {
            basalt::InfoMsgBox("本安装未配置消息中心，暂无可查阅的消息。");
            return;
        }
        ShowMessagePopup(frame_, anchor, trigger, [this] { menus_->RefreshUnreadCount(); });
    }

    // The banner drags the window (when not maximised) and a double click
    // maximises or restores it.
    void BindBannerEvents(IAppBannerIntf& banner) {
        Tfrm_MainFrame* frame = frame_;
        banner.SetBannerEvents(
            [frame](QWidget* sender, int button, int, int x, int y) {
                if (button != Qt::LeftButton || frame->WindowStateByte() != 0) return;
                if (frame->ZoomDrag && sender) frame->ZoomDrag->StartMove(sender, x, y);
            },
            [frame](QWidget*) { frame->ToggleMaximize(); });
    }

    Tfrm_MainFrame* frame_;
    kit::listmenu::TCorvanePopupMenu* popup_ = nullptr;
    std::unique_ptr<TMoreMenu> more_;
    std::unique_ptr<TNavListPopupMenu> navMore_;
    std::unique_ptr<TMainFrameMenus> menus_;
    QTimer arrangeLater_;
    QMenu* systemMenu_ = nullptr;
};

TMainFrameMenusHolder& MenusHolderOf(Tfrm_MainFrame& frame) {
    QObject* found = frame.findChild<QObject*>(kMenusHolderName, Qt::FindDirectChildrenOnly);
    if (auto* holder = dynamic_cast<TMainFrameMenusHolder*>(found)) return *holder;
    return *new TMainFrameMenusHolder(&frame);
}


// What the message centre is told about the user and the company.
TMessageUserInfo MenusMessageUser() {
    TMessageUserInfo info;
    info.versionTypeCode = basalt::GetAppVerTypeCode();
    info.qysbh = basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", "");
    info.mainCompany = basalt::GetCurMainCompany();
    info.czyDm = basalt::GetUserInfoVO()->getStringParameter("CZY_DM", "");
    info.pwd = basalt::GetUserInfoVO()->getStringParameter("PWD", "");
    GetAppFrameWork().GetAreaCode(info.areaCode);
    return info;
}

// Where an entry run takes its sub-application codes from.
TMainFrameMenus::TSubAppSources MenusSubAppSources(Tfrm_MainFrame* frame) {
    TMainFrameMenus::TSubAppSources src;
    src.currentFuncSubApp = [frame] {
        const TFuncConfig* f = frame ? GetAppContainer().GetFuncConfig(frame->CurFuncCode()) : nullptr;
        return f ? f->AppCode : std::string();
    };
    src.currentSubApp = [] {
        std::string code;
        basalt::GetCurSubAppCode(code);
        return code;
    };
    src.activeTabSubApp = [frame] {
        if (!frame || !frame->pcWindows) return std::string();
        const int i = frame->pcWindows->ActivePageIndex();
        const auto& tabs = frame->FormTabs();
        return i > 0 && i < static_cast<int>(tabs.size()) ? tabs[static_cast<size_t>(i)]->SubAppCode : std::string();
    };
    const std::string base = GetAppContainer().BaseAppCode();
    if (!base.empty()) src.baseAppCode = base;
    return src;
}

// The banner button the dispatch names as sender: looked up among the
// banner's own buttons, never cast from the pointer.
menubar::TQoxMenuItem* MenusSenderItem(TMainFrameMenus& menus, void* sender) {
    return FindBannerItem(menus.Banner(), sender);
}

class TMainFrameNavWindow : public INavMainWindow {
public:
    void ShowMenuItemPopup(void* sender) override {
        if (TMainFrameMenus* m = MainFrameMenus()) m->ShowMenuItemPopup(MenusSenderItem(*m, sender));
    }
    void MinimizeApp(void*) override {
        if (Tfrm_MainFrame* f = CurrentMainFrameForm()) f->showMinimized();
    }
    void SendOperatorInfo(void*) override {
        portal::TDataVO* user = basalt::GetUserInfoVO();
        std::string text = portal::SetFuncParamsValue({}, "CZY_DM", user->getStringParameter("GD_YHM", ""));
        text = portal::SetFuncParamsValue(text, "CZY_MC", user->getStringParameter("GD_YHM_XM", ""));
        const winsys::HWND main = basalt::GetMainFrameHandle();
        if (!main) {
            LogDebugText("SendOperatorInfo: 主窗口未提供");
            return;
        }
        winsys::SendCopyData(main, 0, 3026, text + std::string(1, '\0'));
    }
    void ChangeCompany(void*) override {
        if (Tfrm_MainFrame* f = CurrentMainFrameForm()) f->ChangeCompany();
    }
    // The device's data button: the shipped data-management tool backs the
    // installation's data up at once and the clerk learns where it went.
    void ShowDataMgrTools(void*) override {
        std::string params = portal::SetFuncParamsValue("", "ShowBackUpProgress", "True");
        if (DeviceDataBackup(params) == 0)
            basalt::InfoMsgBox("数据已备份到：" + portal::GetFuncParamsValue(params, "BackupFile"));
        else
            basalt::InfoMsgBox("数据备份失败：" + portal::GetFuncParamsValue(params, "ResultMsg"));
    }
    void ToggleMaximize(void*) override {
        if (Tfrm_MainFrame* f = CurrentMainFrameForm()) f->ToggleMaximize();
    }
    void CloseFrame(void*) override {
        if (Tfrm_MainFrame* f = CurrentMainFrameForm()) f->CloseMainFrame(false);
    }
    void MoreMenuClick(void*) override {
        TMainFrameMenus* m = MainFrameMenus();
        if (m && m->Banner() && m->Banner()->CanShowMoreMenu()) m->ShowMoreMenu();
    }
    void PopupSystemMenu(void* sender) override {
        TMainFrameMenus* m = MainFrameMenus();
        if (!m) return;
        menubar::TQoxMenuItem* item = MenusSenderItem(*m, sender);
        QWidget* button = nullptr;
        if (!item && m->Banner()) {
            kit::TPNGImageButtonEx* sys = m->Banner()->GetBtnSysMenu();
            if (sys && static_cast<void*>(static_cast<QObject*>(sys)) == sender) button = sys;
        }
        m->PopupSystemMenu(item, button);
    }
    void RunOtherProcessAction(void*) override { LogDebugText("RunOtherProcessAction: 其他进程对象未提供"); }
    void RunNavExecProp(void* sender) override {
        TMainFrameMenus* m = MainFrameMenus();
        if (!m) return;
        menubar::TQoxMenuItem* item = MenusSenderItem(*m, sender);
        if (!item) {
            LogDebugText("RunNavExecProp: 未找到按钮");
            return;
        }
        m->SetSubAppSources(MenusSubAppSources(CurrentMainFrameForm()));
        m->RunNavExecProp(item);
    }
    int WindowStateByte() override {
        Tfrm_MainFrame* f = CurrentMainFrameForm();
        return f ? f->WindowStateByte() : 0;
    }
    // The menus object finds these buttons by their ids when it needs them.
    void SetMessageItem(INavMenuItem*) override {}
    void SetMaxItem(INavMenuItem*) override {}
    void SetRestoreItem(INavMenuItem*) override {}
    void SetMoreItem(INavMenuItem*) override {}
    void SetBannerAreaHeight(int height) override {
        Tfrm_MainFrame* f = CurrentMainFrameForm();
        if (f && f->pnlBannerArea && height > 0) f->pnlBannerArea->setFixedHeight(height);
    }
    std::vector<std::string>& ChannelNames() override {
        if (TMainFrameMenus* m = MainFrameMenus()) return m->ChannelNames();
        noWindowNames_.clear();
        return noWindowNames_;
    }
    INavPopupMenu* PopMenuMore() override {
        Tfrm_MainFrame* f = CurrentMainFrameForm();
        return f ? MenusHolderOf(*f).NavMore() : nullptr;
    }
    bool IsActiveWindow() override {
        Tfrm_MainFrame* f = CurrentMainFrameForm();
        return f && f->isActiveWindow();
    }

private:
    std::vector<std::string> noWindowNames_;
};

void MenusMessage(Tfrm_MainFrame& frame, uintptr_t code, const std::string& text) {
    TMainFrameMenus& menus = *MainFrameMenusOf(frame);
    switch (code) {
        case 1314: menus.SetMenuVisible(text); return;
        case 1363:
            menus.SetChannelBadge(portal::GetFuncParamsValue(text, "MENUID"), portal::GetFuncParamsValue(text, "MESSAGE"),
                                  portal::GetFuncParamsValue(text, "VISIBLE"));
            return;
        case 1362:
            // ReloadThirdApps: the channel bar again (its end arranges the
            // "more" menu), then the message button's look and, as the
            // button was made anew, its unread count.
            if (!LoadAppNavBarView()) LogDebugText("ReloadThirdApps: 频道导航栏未重新加载");
            if (!menus.ApplyMessageItemStyle())
                LogDebugText("ApplyMessageItemStyle: 消息按钮图片装载失败");
            menus.RefreshUnreadCount();
            return;
        default: return;
    }
}

void MenusMessageLink(Tfrm_MainFrame& frame, TMessageLinkMoment moment, const std::string& params) {
    TMainFrameMenus& menus = *MainFrameMenusOf(frame);
    switch (moment) {
        case TMessageLinkMoment::PostShowCount: menus.StartMessageLink(true); return;
        case TMessageLinkMoment::CompanyChanged: menus.MessageCompanyChanged(frame.Handle()); return;
        case TMessageLinkMoment::FormShow:
        case TMessageLinkMoment::PostShowTrack:
        case TMessageLinkMoment::PopMsg: menus.TrackMessageData(params, MenusMessageUser(), frame.Handle()); return;
    }
}

}  // namespace

TMainFrameMenus* MainFrameMenusOf(Tfrm_MainFrame& frame) { return &MenusHolderOf(frame).Menus(); }

TMainFrameMenus* MainFrameMenus() {
    Tfrm_MainFrame* frame = CurrentMainFrameForm();
    return frame ? MainFrameMenusOf(*frame) : nullptr;
}

void ArrangeMainFrameMoreMenu() {
    TMainFrameMenus* menus = MainFrameMenus();
    if (!menus) {
        LogDebugText("ArrangeMoreMenu: 主窗口未提供菜单对象");
        return;
    }
    menus->ArrangeMoreMenu();
}

INavMainWindow* MainFrameNavWindow() {
    static TMainFrameNavWindow window;
    return &window;
}

void InstallMainFrameMenus() {
    // The installation's own message centre, unless the program has one.
    if (!GetMessageCenter()) SetMessageCenter(basalt::MakeInstallationMessageStore());
    TMainFrameMenuHooks hooks;
    hooks.formResize = [](Tfrm_MainFrame& frame) {
        TMainFrameMenusHolder& holder = MenusHolderOf(frame);
        holder.Menus().SyncSysBarItems(frame.WindowStateByte());
        holder.Menus().ArrangeMoreMenu();
        // The banner's own panels follow the new width in their resize
        // handling; arrange once more when that has settled.
        holder.ArrangeLater();
    };
    hooks.menuMessage = MenusMessage;
    hooks.messageLink = MenusMessageLink;
    hooks.selectMenuItem = [](const std::string& funcCode) {
        if (TMainFrameMenus* menus = MainFrameMenus()) menus->SelectMenuItemByFuncCode(funcCode);
    };
    SetMainFrameMenuHooks(std::move(hooks));
}

}  // namespace harrowport
