// The standard banner: logo and channel bar on the left, system bar and
// tool bar on the right; the banner the main window shows when the model
// names no other class or an unregistered one.
#pragma once
#include <QLabel>

#include "portal/kit/plova_image_button.h"
#include "portal/kit/plova_panel.h"
#include "portal/shell/menus/banner_named.h"
#include "portal/shell/menus/menubar_control.h"

namespace harrowport {

class TAppStandardBanner : public TNamedControlsBanner {
    Q_OBJECT
public:
    explicit TAppStandardBanner(QWidget* owner);

    kit::TPNGImageButtonEx* GetBtnTavrinMenu() override { return btnTavrin; }
    std::string BannerClassName() const override { return kAppStandardBannerClass; }

    bool SetViewModelToBackGround() override;
    bool SetViewModelToControls() override;
    void RefreshLayout() override;

    // Its controls besides the shared ones.
    kit::TPlovaPanel* pnlNavBar_Sys;
    kit::TPNGImageButtonEx* btnTavrin;

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Width of pnlNavbar_right before the first narrowing; a re-apply
    // narrows from it, never from an already narrowed width.
    int rightBaseWidth_ = -1;
};

}  // namespace harrowport
