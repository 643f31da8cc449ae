// Base banner (see banner_base.h).
#include "portal/shell/menus/banner_base.h"

#include <QLabel>

#include "platform/orvixlib/orvix_log.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/menus/menus_nav_adapters.h"
#include "portal/kit/plova_image_button.h"

namespace harrowport {

namespace {
std::nullptr_t BannerNotImplemented(const char* getter) {
    orvix::WriteDebugLog(std::string("错误：") + getter + "未实现！");
    return nullptr;
}
}  // namespace

namespace {
// The dispatch's view of a banner.
class TBannerNavView : public INavBanner {
public:
    explicit TBannerNavView(TbaseAppBanner* b) : b_(b) {}
    INavMenuBar* GetNavigatorChannelBar() override { return b_->NavBar(b_->GetNavigatorChannelBar()); }
    void CollapseLeftShape() override {
        if (QWidget* s = b_->GetshpLeft()) s->resize(0, s->height());
    }
    void ShowSysMenuButton(bool visible, TNavNotify onClick) override {
        kit::TPNGImageButtonEx* btn = b_->GetBtnSysMenu();
        if (!btn) return;
        btn->setVisible(visible);
        btn->OnClick = visible && onClick ? std::function<void(QObject*)>([onClick](QObject* s) { onClick(s); })
                                          : std::function<void(QObject*)>();
    }
    bool ShowTavrinButton(TNavNotify onClick) override {
        kit::TPNGImageButtonEx* btn = b_->GetBtnTavrinMenu();
        if (!btn) return false;
        btn->show();
        btn->OnClick = [onClick](QObject* s) {
            if (onClick) onClick(s);
        };
        return true;
    }
    bool SetViewModelToControls() override { return b_->SetViewModelToControls(); }

private:
    TbaseAppBanner* b_;
};
}  // namespace

INavMenuBar* TbaseAppBanner::NavBar(menubar::TMenuBar* bar) {
    if (!bar) return nullptr;
    auto& slot = navBars_[bar];
    if (!slot) slot = std::make_unique<TQoxNavMenuBar>(bar);
    return slot.get();
}

TbaseAppBanner::TbaseAppBanner(QWidget* owner) : QWidget(owner) {
    navBanner_ = std::make_unique<TBannerNavView>(this);
    resize(1008, 175);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

TbaseAppBanner::~TbaseAppBanner() = default;

menubar::TMenuBar* TbaseAppBanner::GetNavigatorChannelBar() { return BannerNotImplemented("GetNavigatorChannelBar"); }
menubar::TMenuBar* TbaseAppBanner::GetNavigatorToolBar() { return BannerNotImplemented("GetNavigatorToolBar"); }
menubar::TMenuBar* TbaseAppBanner::GetSysbar() { return BannerNotImplemented("GetSysbar"); }
QLabel* TbaseAppBanner::Getlbl_qymc_top() { return BannerNotImplemented("Getlbl_qymc_top"); }
QLabel* TbaseAppBanner::Getlbl_qymc_bottom() { return BannerNotImplemented("Getlbl_qymc_bottom"); }
QWidget* TbaseAppBanner::GetPnlNavbar_Main() { return BannerNotImplemented("GetPnlNavbar_Main"); }
QWidget* TbaseAppBanner::GetPnlNavbar_right() { return BannerNotImplemented("GetPnlNavbar_right"); }
QWidget* TbaseAppBanner::GetPnlRightArea() { return BannerNotImplemented("GetPnlRightArea"); }
QWidget* TbaseAppBanner::GetPnlChannel() { return BannerNotImplemented("GetPnlChannel"); }
QWidget* TbaseAppBanner::GetPnlNavbar_Left() { return BannerNotImplemented("GetPnlNavbar_Left"); }
QWidget* TbaseAppBanner::GetPnlAppBanner() { return BannerNotImplemented("GetPnlAppBanner"); }
QWidget* TbaseAppBanner::GetPlovapnlMini() { return BannerNotImplemented("GetPlovapnlMini"); }
QWidget* TbaseAppBanner::GetImg_logo() { return BannerNotImplemented("GetImg_logo"); }
QWidget* TbaseAppBanner::GetIMGNavbar_Cap() { return BannerNotImplemented("GetIMGNavbar_Cap"); }
QWidget* TbaseAppBanner::GetshpLeft() { return BannerNotImplemented("GetshpLeft"); }
QWidget* TbaseAppBanner::GetshpSysbarHeader() { return BannerNotImplemented("GetshpSysbarHeader"); }
QWidget* TbaseAppBanner::GetshpToolbarHeader() { return BannerNotImplemented("GetshpToolbarHeader"); }
kit::TPNGImageButtonEx* TbaseAppBanner::GetBtnSysMenu() { return BannerNotImplemented("GetBtnSysMenu"); }
kit::TPNGImageButtonEx* TbaseAppBanner::GetBtnTavrinMenu() { return BannerNotImplemented("GetBtnTavrinMenu"); }

void TbaseAppBanner::SetBannerEvents(TBannerMouseDown mouseDown, TBannerDblClick dblClick) {
    onMouseDown_ = std::move(mouseDown);
    onDblClick_ = std::move(dblClick);
}

void TbaseAppBanner::FireDblClick(QWidget* sender) {
    if (onDblClick_) onDblClick_(sender);
}

void TbaseAppBanner::FireMouseDown(QWidget* sender, int button, int shift, int x, int y) {
    if (onMouseDown_) onMouseDown_(sender, button, shift, x, y);
}

void TbaseAppBanner::ReportStepError(const char* logLine, const char* errText, const std::string& what) {
    orvix::WriteDebugLog(std::string(logLine) + what);
    if (deal_) deal_->SetErrMsg(std::string(errText) + what);
}

bool TbaseAppBanner::SetViewModelToControls() {
    bool ok = false;
    setUpdatesEnabled(false);
    try {
        SetViewModelToAppBanner();
        SetViewModelToLogo();
        SetViewModelToBackGround();
        ok = SetViewModelToNavigatebar() && SetViewModelToSysbar() && SetViewModelToToolbar() &&
             SetViewModelToOtherToolbar();
    } catch (const std::exception& e) {
        ReportStepError("SetViewModelToControls异常！", "接口数据给控件赋值发生异常. ", e.what());
        ok = false;
    }
    setUpdatesEnabled(true);
    // The outcome is logged as it is: a failed step is not a success.
    orvix::WriteDebugLog(ok ? "SetViewModelToControls成功！" : "SetViewModelToControls失败！");
    return ok;
}

bool TbaseAppBanner::SetViewModelToAppBanner() {
    try {
        QWidget* panel = GetPnlAppBanner();
        if (!panel || !model_ || !deal_) return false;
        TWidgetNavControl control(panel);
        deal_->ApplyContainer(&control, model_.get());
        // The model's width is the design's; the panel lies across the top
        // of the banner, which follows the window (a model applied again in
        // a maximised window, after a re-login, must not narrow it).
        if (panel->parentWidget() == this) panel->setGeometry(0, panel->y(), width(), panel->height());
        return true;
    } catch (const std::exception& e) {
        ReportStepError("SetViewModelToAppBanner异常！", "SetViewModelToAppBanner发生异常. ", e.what());
        return false;
    }
}

bool TbaseAppBanner::SetViewModelToLogo() {
    try {
        if (!model_) return false;
        auto* logo = qobject_cast<QLabel*>(GetImg_logo());
        if (!logo) return false;
        auto logoModel = model_->GetLogo();
        if (!logoModel || !deal_) return false;
        TLabelNavImage image(logo);
        deal_->ApplyImage(&image, logoModel.get());
        return true;
    } catch (const std::exception& e) {
        ReportStepError("SetViewModelToLogo异常！", "SetViewModelToLogo发生异常. ", e.what());
        return false;
    }
}

bool TbaseAppBanner::SetViewModelToBackGround() {
    try {
        if (!model_ || !deal_) return true;
        auto widthOf = [](const svc::Ref<portal::IImageModel>& m) {
            auto n = m ? m->GetNormal() : svc::Ref<portal::IImageProperty>();
            return n ? n->GetWidth() : 0;
        };
        if (QWidget* left = GetPnlNavbar_Left()) {
            if (auto bg = model_->GetLeftBackground()) {
                TPlovaNavPanel p(left);
                deal_->ApplyPanelBackground(&p, bg.get());
                left->resize(widthOf(bg), left->height());
            }
        }
        if (QWidget* right = GetPnlNavbar_right()) {
            if (auto bg = model_->GetRightBackground()) {
                TPlovaNavPanel p(right);
                deal_->ApplyPanelBackground(&p, bg.get());
                right->resize(widthOf(bg), right->height());
            }
        }
        if (QWidget* main = GetPnlNavbar_Main()) {
            if (auto bg = model_->GetCenterBackground()) {
                TPlovaNavPanel p(main);
                deal_->ApplyPanelBackground(&p, bg.get());
            }
        }
        return true;
    } catch (const std::exception& e) {
        ReportStepError("SetViewModelToBackGround异常！", "SetViewModelToBackGround发生异常. ", e.what());
        return false;
    }
}

bool TbaseAppBanner::ApplyBar(menubar::TMenuBar* bar, QWidget* header, const svc::Ref<portal::IActionList>& panel,
                              int kind, bool addMore) {
    if (!bar) return true;
    bar->Menus().BeginCollectionUpdate();
    struct End {
        menubar::TMenuBar* b;
        ~End() { b->Menus().EndCollectionUpdate(); }
    } end{bar};
    bar->Menus().ClearItems();
    if (!panel || !deal_) return true;
    if (header) header->setFixedHeight(std::max(0, panel->GetTop()));
    INavMenuBar* nav = NavBar(bar);
    deal_->ApplyMenuBar(nav, panel.get(), kind);
    if (addMore) {
        if (more_) deal_->SetPopMenuMore(more_, panel.get(), kind);
        INavMenuItem* item = nav->AddItem();
        deal_->ApplyMenuItem(item, panel->GetMoreButton().get(), kind);
        item->Apply();
    }
    return true;
}

bool TbaseAppBanner::SetViewModelToNavigatebar() {
    try {
        if (!model_) {
            if (auto* bar = GetNavigatorChannelBar()) bar->Menus().ClearItems();
            return true;
        }
        menubar::TMenuBar* bar = GetNavigatorChannelBar();
        auto panel = model_->GetChannelPanel();
        return ApplyBar(bar, GetIMGNavbar_Cap(), panel, 5, bool(panel));
    } catch (const std::exception& e) {
        ReportStepError("SetViewModelToNavigatebar异常！", "接口数据给导航栏赋值发生异常. ", e.what());
        return false;
    }
}

bool TbaseAppBanner::SetViewModelToSysbar() {
    try {
        if (!model_) return true;
        return ApplyBar(GetSysbar(), GetshpSysbarHeader(), model_->GetSysbarPanel(), 0, false);
    } catch (const std::exception& e) {
        ReportStepError("SetViewModelToSysbar异常！", "接口数据给系统工具栏赋值发生异常. ", e.what());
        return false;
    }
}

bool TbaseAppBanner::SetViewModelToToolbar() {
    try {
        if (!model_) return true;
        return ApplyBar(GetNavigatorToolBar(), GetshpToolbarHeader(), model_->GetToolbarPanel(), 0, false);
    } catch (const std::exception& e) {
        ReportStepError("SetViewModelToToolbar异常！", "接口数据给工具栏赋值发生异常. ", e.what());
        return false;
    }
}

bool TbaseAppBanner::SetViewModelToOtherToolbar() {
    try {
        menubar::TMenuBar* bar = GetOtherToolbar();
        if (!bar || !model_) return true;
        bar->Menus().ClearItems();
        if (auto panel = model_->GetOtherToolPanel(); panel && deal_) deal_->ApplyMenuBar(NavBar(bar), panel.get(), 0);
        return true;
    } catch (const std::exception& e) {
        ReportStepError("SetViewModelToOtherToolbar异常！", "接口数据给工具栏赋值发生异常. ", e.what());
        return false;
    }
}

}  // namespace harrowport
