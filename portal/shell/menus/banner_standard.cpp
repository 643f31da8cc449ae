// Standard banner (see banner_standard.h).
#include "portal/shell/menus/banner_standard.h"

#include <QEvent>
#include <QMouseEvent>

#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/vcl/controls.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/menus/banner_controls.h"
#include "platform/winsys/paths.h"

namespace harrowport {

namespace {
// Builds the standard banner as nested aligned panels and keeps their layout in step with the
// model and the window. The constructor makes the whole tree and loads the optional button
// pictures. Later SetViewModelToBackGround narrows the right panel by the 132 pixels below, and
// SetViewModelToControls ends with RefreshLayout. Mouse presses and double clicks on the larger
// areas pass through eventFilter to the base's Fire functions.
constexpr int kRightNarrowing = 132;

}  // namespace

// The design sizes tile a strip of 1008 by 89: 326 on the right leaves 682 for pnlNavbar_Main,
// where 164 for the logo and 10 for shpLeft leave 508 for pnlChannel. A parent has to be made
// before its children, because each helper takes the parent pointer.
TAppStandardBanner::TAppStandardBanner(QWidget* owner) : TNamedControlsBanner(owner) {
    orvix::WriteDebugLog("begin TAppStandardBanner.Create ");
    setObjectName("TAppStandardBanner");
    pnlAppBanner = BannerPanel(this, "pnlAppBanner", vcl::alTop, 1008, 89, false, vcl::RGB(135, 206, 235));
    pnlNavbar_right = BannerPanel(pnlAppBanner, "pnlNavbar_right", vcl::alRight, 326, 89, false,
                                     vcl::RGB(255, 251, 240));
    // Both header strips start with height 0 and so take no room until they are given one.
    shpToolbarHeader = BannerMake<QWidget>(pnlNavbar_right, "shpToolbarHeader", vcl::alTop, 326, 0);
    shpSysbarHeader = BannerMake<QWidget>(pnlNavbar_right, "shpSysbarHeader", vcl::alTop, 326, 0);
    pnlNavBar_Sys = BannerPanel(pnlNavbar_right, "pnlNavBar_Sys", vcl::alTop, 326, 20, true, vcl::clBtnFace);
    Sysbar = BannerMake<menubar::TMenuBar>(pnlNavBar_Sys, "Sysbar", vcl::alRight, 48, 20);
    Sysbar->SetAlign(menubar::alRight);
    Shape4 = BannerMake<QWidget>(pnlNavBar_Sys, "Shape4", vcl::alRight, 6, 20);
    btnSysMenu = BannerMake<kit::TPNGImageButtonEx>(pnlNavBar_Sys, "btnSysMenu", vcl::alRight, 32, 20);
    btnTavrin = BannerMake<kit::TPNGImageButtonEx>(pnlNavBar_Sys, "btnTavrin", vcl::alRight, 48, 20);
    btnTavrin->hide();
    pnlRightArea = BannerPanel(pnlNavbar_right, "pnlRightArea", vcl::alClient, 326, 69, true, vcl::clBtnFace);
    NavigatorToolBar = BannerMake<menubar::TMenuBar>(pnlRightArea, "NavigatorToolBar", vcl::alRight, 88, 69);
    NavigatorToolBar->SetAlign(menubar::alRight);
    plovapnlMini = BannerMake<QWidget>(pnlRightArea, "plovapnlMini", vcl::alRight, 142, 69);
    pnlNavbar_Left = BannerPanel(pnlAppBanner, "pnlNavbar_Left", vcl::alLeft, 0, 89, false, vcl::clBtnFace);
    pnlNavbar_Main = BannerPanel(pnlAppBanner, "pnlNavbar_Main", vcl::alClient, 682, 89, false, vcl::clBtnFace);
    Img_logo = BannerMake<QLabel>(pnlNavbar_Main, "Img_logo", vcl::alLeft, 164, 89);
    Img_logo->setAlignment(Qt::AlignCenter);
    Img_logo->setAttribute(Qt::WA_TranslucentBackground);
    shpLeft = BannerMake<QWidget>(pnlNavbar_Main, "shpLeft", vcl::alLeft, 10, 89);
    lbl_qymc_top = new QLabel(QString::fromUtf8("企业名称"), pnlNavbar_Main);
    lbl_qymc_top->setObjectName("lbl_qymc_top");
    lbl_qymc_top->move(9, -1);
    {
        QFont f = kit::MakeFont("微软雅黑", 14, true);
        lbl_qymc_top->setFont(f);
        QPalette pal = lbl_qymc_top->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        lbl_qymc_top->setPalette(pal);
        // Comes after setFont, since the size is measured with the label's current font.
        lbl_qymc_top->adjustSize();
    }
    pnlChannel = BannerPanel(pnlNavbar_Main, "pnlChannel", vcl::alClient, 508, 89, true, vcl::clBtnFace);
    IMGNavbar_Cap = BannerMake<QLabel>(pnlChannel, "IMGNavbar_Cap", vcl::alTop, 508, 19);
    NavigatorChannelBar = BannerMake<menubar::TMenuBar>(pnlChannel, "NavigatorChannelBar", vcl::alLeft, 89, 70);
    // A plain child such as Shape4 does not accept a press, so Qt passes it to the parent and it
    // still reaches the filter on pnlNavBar_Sys.
    for (QWidget* w : std::initializer_list<QWidget*>{pnlNavBar_Sys, pnlRightArea, Img_logo, pnlChannel, IMGNavbar_Cap})
        w->installEventFilter(this);

    // The pictures are optional: a standard exception here is logged and the banner is still
    // built, where one leaving the constructor would lose it.
    try {
        std::string down = orvix::GetSysConfigParam("SysCofig", "TavrinPngDown", "Image\\TavrinPngOver.png");
        std::string img = orvix::GetSysConfigParam("SysCofig", "TavrinPngImg", "Image\\TavrinPngImg.png");
        std::string over = orvix::GetSysConfigParam("SysCofig", "TavrinPngOver", "Image\\TavrinPngOver.png");
        // The value is appended to the application path as it stands, so it has to be relative. An
        // empty value or an absent file leaves the button's picture untouched.
        auto load = [](const std::string& value, lumaskin::TPNGObject& into) {
            if (value.empty()) return;
            std::string file = winsys::ToNativePath(orvix::GetAppPath() + value);
            if (winsys::FileExists(file)) into.LoadFromFile(file);
        };
        load(down, btnTavrin->PngDown());
        load(img, btnTavrin->PngImg());
        load(over, btnTavrin->PngOver());
    } catch (const std::exception& e) {
        orvix::WriteDebugLog(std::string("TAppStandardBanner.Create err :") + e.what());
    }
    resize(1008, 89);
    orvix::WriteDebugLog("end TAppStandardBanner.Create");
}

void TAppStandardBanner::resizeEvent(QResizeEvent* e) {
    TbaseAppBanner::resizeEvent(e);
    // Only the width follows the banner; the panel keeps its own height.
    pnlAppBanner->setGeometry(0, 0, width(), pnlAppBanner->height());
}

bool TAppStandardBanner::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The position is relative to the watched widget, which goes along as the sender.
        QPoint p = me->position().toPoint();
        FireMouseDown(w, int(me->button()), int(me->modifiers()), p.x(), p.y());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        FireDblClick(w);
    }
    // False lets the event travel on to the widget, so reporting it does not consume it.
    return false;
}

bool TAppStandardBanner::SetViewModelToBackGround() {
    bool result = TbaseAppBanner::SetViewModelToBackGround();
    plovapnlMini->resize(10, plovapnlMini->height());
    // The narrowing applies to the width the model (or the design) gives the
    // panel, so applying the model again does not narrow it once more.
    int current = pnlNavbar_right->width();
    // With a width of 326 the first pass stores 326 and sets 194. If the next pass still finds
    // 194, that equals 326 - 132, so the base stays and the width remains 194. A new model width
    // of 400 becomes the base and gives 268.
    if (rightBaseWidth_ < 0 || current != rightBaseWidth_ - kRightNarrowing) rightBaseWidth_ = current;
    pnlNavbar_right->resize(rightBaseWidth_ - kRightNarrowing, pnlNavbar_right->height());
    // Both parents are laid out again after the resizes, so that the client-aligned neighbours
    // take up the freed width.
    pnlRightArea->Realign();
    pnlAppBanner->Realign();
    return result;
}

bool TAppStandardBanner::SetViewModelToControls() {
    bool result = TbaseAppBanner::SetViewModelToControls();
    RefreshLayout();
    return result;
}

// The tool bar ends up shown even if it was hidden before the call, so code that wants it hidden
// has to hide it afterwards.
void TAppStandardBanner::RefreshLayout() {
    NavigatorToolBar->hide();
    NavigatorToolBar->show();
    pnlRightArea->Realign();
}

}  // namespace harrowport
