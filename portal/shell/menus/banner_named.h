// The controls every banner variant of the shell has under the same names
// (the names the main window and the dispatch know), with their getters;
// each variant builds them in its own layout.
#pragma once
#include <QLabel>

#include "portal/kit/plova_image_button.h"
#include "portal/kit/plova_panel.h"
#include "portal/shell/menus/banner_base.h"
#include "portal/shell/menus/menubar_control.h"

namespace harrowport {

// Answers the interface's control getters straight from pointer fields that the variants have in
// common. No control is made here: the standard and title-image constructors assign the fields as
// they build their own panel trees. The widgets are made with a parent widget, so Qt's parent
// chain deletes them and these pointers only borrow. A variant that leaves a field unassigned
// makes its getter answer null.
class TNamedControlsBanner : public TbaseAppBanner {
public:
    using TbaseAppBanner::TbaseAppBanner;

    menubar::TMenuBar* GetNavigatorChannelBar() override { return NavigatorChannelBar; }
    menubar::TMenuBar* GetNavigatorToolBar() override { return NavigatorToolBar; }
    menubar::TMenuBar* GetSysbar() override { return Sysbar; }
    QLabel* Getlbl_qymc_top() override { return lbl_qymc_top; }
    // No field backs this getter; lbl_qymc_top is the one company label held here.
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
    // A fixed answer that does not look at the channel bar; a variant that must not offer the menu
    // has to override it.
    bool CanShowMoreMenu() override { return true; }

    // The null initialisers let a getter answer null, not an indeterminate pointer, until the
    // derived constructor has made the control.
    kit::TPlovaPanel* pnlAppBanner = nullptr;
    kit::TPlovaPanel* pnlNavbar_right = nullptr;
    QWidget* shpToolbarHeader = nullptr;
    QWidget* shpSysbarHeader = nullptr;
    menubar::TMenuBar* Sysbar = nullptr;
    QWidget* Shape4 = nullptr;
    kit::TPNGImageButtonEx* btnSysMenu = nullptr;
    kit::TPlovaPanel* pnlRightArea = nullptr;
    menubar::TMenuBar* NavigatorToolBar = nullptr;
    QWidget* plovapnlMini = nullptr;
    kit::TPlovaPanel* pnlNavbar_Left = nullptr;
    kit::TPlovaPanel* pnlNavbar_Main = nullptr;
    QLabel* Img_logo = nullptr;
    QWidget* shpLeft = nullptr;
    QLabel* lbl_qymc_top = nullptr;
    kit::TPlovaPanel* pnlChannel = nullptr;
    QLabel* IMGNavbar_Cap = nullptr;
    // Do not assume a visible parent: the standard banner puts the bar in pnlChannel, the
    // title-image one in a hidden panel.
    menubar::TMenuBar* NavigatorChannelBar = nullptr;
};

}  // namespace harrowport
