// The title-image banners TSHAppBanner and TGDAppBanner: a wide title
// picture the micro portal supplies in place of the logo and the channel
// bar (which is filled but never shown), the system, tool and other tool
// bars on the right; TGDAppBanner adds the company and the user.
#pragma once
#include <QLabel>

#include "portal/kit/plova_image_button.h"
#include "portal/kit/plova_panel.h"
#include "portal/shell/menus/banner_named.h"
#include "portal/shell/menus/menubar_control.h"

namespace harrowport {

inline constexpr const char kSHAppBannerClass[] = "TSHAppBanner";
inline constexpr const char kGDAppBannerClass[] = "TGDAppBanner";

// What both variants share; not registered itself.
class TTitleImageBanner : public TNamedControlsBanner {
    Q_OBJECT
public:
    TTitleImageBanner(QWidget* owner, bool gd);

    menubar::TMenuBar* GetOtherToolbar() override { return OtherToolbar; }

    // The base step, then the system name, the title picture, no system
    // menu button, and the other tool bar's panel only when it has items.
    bool SetViewModelToControls() override;
    // The micro portal's individuation "CorvaneTitle", a file of its folder,
    // into imgCorvaneTitle (stretched); no value or no file: empty.
    void LoadTitleImage();

    kit::TPlovaPanel* pnlNavBar_Sys;
    kit::TPNGImageButtonEx* btnTavrin = nullptr;  // TSHAppBanner only
    QLabel* lblQyMC = nullptr;                     // TGDAppBanner only
    QWidget* shp2;
    kit::TPlovaPanel* PlovaPanel1;
    QWidget* bvl1;
    QWidget* shp1;
    menubar::TMenuBar* OtherToolbar;
    QLabel* lblNsrsbhUser = nullptr;               // TGDAppBanner only
    QLabel* lblSysName;
    QLabel* imgCorvaneTitle;
    QWidget* Panel1;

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
