// The standard banner: logo and channel bar on the left, system bar and
// tool bar on the right; the banner the main window shows when the model
// names no other class or an unregistered one.
#pragma once
#include <QLabel>

#include "portal/kit/plova_image_button.h"
#include "portal/kit/plova_panel.h"
#include "portal/shell/menus/banner_base.h"
#include "portal/shell/menus/menubar_control.h"

namespace harrowport {

class TAppStandardBanner : public TbaseAppBanner {
    Q_OBJECT
public:
    explicit TAppStandardBanner(QWidget* owner);

    menubar::TMenuBar* GetNavigatorChannelBar() override { return NavigatorChannelBar; }
    menubar::TMenuBar* GetNavigatorToolBar() override { return NavigatorToolBar; }
    menubar::TMenuBar* GetSysbar() override { return Sysbar; }
    QLabel* Getlbl_qymc_top() override { return lbl_qymc_top; }
    QLabel* Getlbl_qymc_bottom() override { return nullptr; }
    QWidget* GetPnlNavbar_Main() override { return pnlNavbar_Main; }
    QWidget* GetPnlNavbar_right() override { return pnlNavbar_right; }
    QWidget* GetPnlRightArea() override { return pnlRightArea; }
    QWidget* GetPnlChannel() override { return pnlChannel; }
    QWidget* GetPnlNavbar_Left() override { return pnlNavbar_Left; }
    QWidget* GetPnlAppBanner() override { return pnlAppBanner; }
    QWidget* GetPlovapnlMini() override { return plovapnlMini; }
    QWidget* GetImg_logo() override { return Img_logo; }
    QWidget* GetIMGNavbar_Cap() override { return IMGNavbar_Cap; }
    QWidget* GetshpLeft() override { return shpLeft; }
    QWidget* GetshpSysbarHeader() override { return shpSysbarHeader; }
    QWidget* GetshpToolbarHeader() override { return shpToolbarHeader; }
    kit::TPNGImageButtonEx* GetBtnSysMenu() override { return btnSysMenu; }
    kit::TPNGImageButtonEx* GetBtnTavrinMenu() override { return btnTavrin; }
    bool CanShowMoreMenu() override { return true; }
    std::string BannerClassName() const override { return kAppStandardBannerClass; }

    bool SetViewModelToBackGround() override;
    bool SetViewModelToControls() override;
    void RefreshLayout() override;

    // Controls (names as the main window and the dispatch know them).
    kit::TPlovaPanel* pnlAppBanner;
    kit::TPlovaPanel* pnlNavbar_right;
    QWidget* shpToolbarHeader;
    QWidget* shpSysbarHeader;
    kit::TPlovaPanel* pnlNavBar_Sys;
    menubar::TMenuBar* Sysbar;
    QWidget* Shape4;
    kit::TPNGImageButtonEx* btnSysMenu;
    kit::TPNGImageButtonEx* btnTavrin;
    kit::TPlovaPanel* pnlRightArea;
    menubar::TMenuBar* NavigatorToolBar;
    QWidget* plovapnlMini;
    kit::TPlovaPanel* pnlNavbar_Left;
    kit::TPlovaPanel* pnlNavbar_Main;
    QLabel* Img_logo;
    QWidget* shpLeft;
    QLabel* lbl_qymc_top;
    kit::TPlovaPanel* pnlChannel;
    QLabel* IMGNavbar_Cap;
    menubar::TMenuBar* NavigatorChannelBar;

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Width of pnlNavbar_right before the first narrowing; a re-apply
    // narrows from it, never from an already narrowed width.
    int rightBaseWidth_ = -1;
};

}  // namespace harrowport
