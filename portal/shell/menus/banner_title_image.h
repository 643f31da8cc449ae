// The title-image banners TSHAppBanner and TGDAppBanner: a wide title
// picture the micro portal supplies in place of the logo and the channel
// bar (which is filled but never shown), the system, tool and other tool
// bars on the right; TGDAppBanner adds the company and the user.
#pragma once
#include <QLabel>

#include "portal/kit/plova_image_button.h"
#include "portal/kit/plova_panel.h"
#include "portal/shell/menus/banner_base.h"
#include "portal/shell/menus/menubar_control.h"

namespace harrowport {

inline constexpr const char kSHAppBannerClass[] = "TSHAppBanner";
inline constexpr const char kGDAppBannerClass[] = "TGDAppBanner";

// What both variants share; not registered itself.
class TTitleImageBanner : public TbaseAppBanner {
    Q_OBJECT
public:
    TTitleImageBanner(QWidget* owner, bool gd);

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
    menubar::TMenuBar* GetOtherToolbar() override { return OtherToolbar; }
    bool CanShowMoreMenu() override { return true; }

    // The base step, then the system name, the title picture, no system
    // menu button, and the other tool bar's panel only when it has items.
    bool SetViewModelToControls() override;
    // The micro portal's individuation "CorvaneTitle", a file of its folder,
    // into imgCorvaneTitle (stretched); no value or no file: empty.
    void LoadTitleImage();

    kit::TPlovaPanel* pnlAppBanner;
    kit::TPlovaPanel* pnlNavbar_right;
    QWidget* shpToolbarHeader;
    QWidget* shpSysbarHeader;
    kit::TPlovaPanel* pnlNavBar_Sys;
    menubar::TMenuBar* Sysbar;
    QWidget* Shape4;
    kit::TPNGImageButtonEx* btnSysMenu;
    kit::TPNGImageButtonEx* btnTavrin = nullptr;  // TSHAppBanner only
    QLabel* lblQyMC = nullptr;                     // TGDAppBanner only
    kit::TPlovaPanel* pnlRightArea;
    menubar::TMenuBar* NavigatorToolBar;
    QWidget* plovapnlMini;
    QWidget* shp2;
    kit::TPlovaPanel* PlovaPanel1;
    QWidget* bvl1;
    QWidget* shp1;
    menubar::TMenuBar* OtherToolbar;
    QLabel* lblNsrsbhUser = nullptr;               // TGDAppBanner only
    kit::TPlovaPanel* pnlNavbar_Left;
    kit::TPlovaPanel* pnlNavbar_Main;
    QLabel* Img_logo;
    QWidget* shpLeft;
    kit::TPlovaPanel* pnlChannel;
    QLabel* IMGNavbar_Cap;
    QLabel* lbl_qymc_top;
    QLabel* lblSysName;
    QLabel* imgCorvaneTitle;
    QWidget* Panel1;
    menubar::TMenuBar* NavigatorChannelBar;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void ShowCompanyAndUser() {}
};

class TSHAppBanner : public TTitleImageBanner {
    Q_OBJECT
public:
    explicit TSHAppBanner(QWidget* owner) : TTitleImageBanner(owner, false) {}
    kit::TPNGImageButtonEx* GetBtnTavrinMenu() override { return btnTavrin; }
    std::string BannerClassName() const override { return kSHAppBannerClass; }
};

class TGDAppBanner : public TTitleImageBanner {
    Q_OBJECT
public:
    explicit TGDAppBanner(QWidget* owner) : TTitleImageBanner(owner, true) {}
    std::string BannerClassName() const override { return kGDAppBannerClass; }

protected:
    // "企业：<QYMC>（<SHXYDM, else QYSBH>）" and "用户名：<GD_YHM>".
    void ShowCompanyAndUser() override;
};

}  // namespace harrowport
