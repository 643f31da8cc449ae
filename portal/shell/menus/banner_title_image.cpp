// The title-image banners (see banner_title_image.h).
#include "portal/shell/menus/banner_title_image.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>

#include "contracts/values/data_vo.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/winsys/paths.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/menus/banner_controls.h"
#include "portal/shell/pubroutines/shell_config.h"

namespace harrowport {

namespace {

// Builds banners whose main area shows a title picture, in two layouts chosen by the constructor's
// gd flag. On a model pass SetViewModelToControls lets the base fill the controls, then sets the
// title text and picture, gives up the second tool bar's panel when that bar is empty, and calls
// ShowCompanyAndUser, which the gd banner uses for its two text labels. Controls that these
// layouts do not display are still made and hidden, so the shared getters have something to
// answer.
QLabel* TitleBannerLabel(QWidget* parent, const char* name, const char* text, int left, int top) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->move(left, top);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// The palette is copied, changed and set back because palette() gives a const reference. The label
// is not resized to the new font; a caller that needs a fit does that itself.
void TitleBannerFont(QLabel* l, const char* face, int pixels, QColor color) {
    l->setFont(kit::MakeFont(face, pixels, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
}

}  // namespace

// lblQyMC and lblNsrsbhUser are made only with gd, btnTavrin only without it, so code that touches
// them has to know which layout it runs in.
TTitleImageBanner::TTitleImageBanner(QWidget* owner, bool gd) : TNamedControlsBanner(owner) {
    setObjectName(gd ? kGDAppBannerClass : kSHAppBannerClass);
    // The system strip and pnlRightArea together fill the height of 89: 25 + 64 with gd, 20 + 69
    // without.
    const int sysHeight = gd ? 25 : 20;
    pnlAppBanner = BannerPanel(this, "pnlAppBanner", vcl::alTop, 1008, 89, false, vcl::RGB(135, 206, 235));
    pnlNavbar_right = BannerPanel(pnlAppBanner, "pnlNavbar_right", vcl::alRight, 528, 89, false,
                                  vcl::RGB(255, 251, 240));
    shpToolbarHeader = BannerMake<QWidget>(pnlNavbar_right, "shpToolbarHeader", vcl::alTop, 528, 0);
    shpSysbarHeader = BannerMake<QWidget>(pnlNavbar_right, "shpSysbarHeader", vcl::alTop, 528, 0);
    shpToolbarHeader->hide();
    shpSysbarHeader->hide();
    pnlNavBar_Sys = BannerPanel(pnlNavbar_right, "pnlNavBar_Sys", vcl::alTop, 528, sysHeight, true, vcl::clBtnFace);
    Sysbar = BannerMake<menubar::TMenuBar>(pnlNavBar_Sys, "Sysbar", vcl::alRight, 48, sysHeight);
    Sysbar->SetAlign(menubar::alRight);
    Shape4 = BannerMake<QWidget>(pnlNavBar_Sys, "Shape4", vcl::alRight, 6, sysHeight);
    btnSysMenu = BannerMake<kit::TPNGImageButtonEx>(pnlNavBar_Sys, "btnSysMenu", vcl::alRight, 32, sysHeight);
    if (gd) {
        lblQyMC = TitleBannerLabel(pnlNavBar_Sys, "lblQyMC", "", 134, 9);
        // The right edge at 134 + 306 = 440 leaves 88 of the 528 wide strip, and Sysbar, Shape4
        // and btnSysMenu need 48 + 6 + 32 = 86 of that.
        lblQyMC->resize(306, 12);
        lblQyMC->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // It keeps its distance to the right end, clear of the system
        // buttons, whatever width the navigator gives the panel.
        vcl::SetAnchors(lblQyMC, vcl::akTop | vcl::akRight);
        TitleBannerFont(lblQyMC, "宋体", 12, QPalette().color(QPalette::Window));
    } else {
        btnTavrin = BannerMake<kit::TPNGImageButtonEx>(pnlNavBar_Sys, "btnTavrin", vcl::alRight, 45, sysHeight);
        btnTavrin->hide();
    }
    pnlRightArea = BannerPanel(pnlNavbar_right, "pnlRightArea", vcl::alClient, 528, gd ? 64 : 69, true, vcl::clBtnFace);
    NavigatorToolBar = BannerMake<menubar::TMenuBar>(pnlRightArea, "NavigatorToolBar", vcl::alClient, gd ? 64 : 300, 64);
    plovapnlMini = BannerMake<QWidget>(pnlRightArea, "plovapnlMini", vcl::alNone, 17, 17);
    plovapnlMini->hide();
    shp2 = BannerMake<QWidget>(pnlRightArea, "shp2", vcl::alRight, 24, 64);
    // With gd, 440 here and 24 for shp2 leave 64 of the 528 for NavigatorToolBar, the width it is
    // made with.
    PlovaPanel1 = BannerPanel(pnlRightArea, "PlovaPanel1", vcl::alRight, gd ? 440 : 188, 64, true, vcl::clBtnFace);
    bvl1 = BannerMake<QWidget>(PlovaPanel1, "bvl1", vcl::alNone, 10, 10);
    bvl1->hide();
    // This spacer pushes OtherToolbar down; its 25 pixels with gd make room for lblNsrsbhUser,
    // which sits at top 6.
    shp1 = BannerMake<QWidget>(PlovaPanel1, "shp1", vcl::alTop, gd ? 440 : 188, gd ? 25 : 9);
    OtherToolbar = BannerMake<menubar::TMenuBar>(PlovaPanel1, "OtherToolbar", vcl::alClient, 188, 40);
    OtherToolbar->setCursor(Qt::PointingHandCursor);
    if (gd) {
        lblNsrsbhUser = TitleBannerLabel(PlovaPanel1, "lblNsrsbhUser", "", 218, 6);
        lblNsrsbhUser->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        vcl::SetAnchors(lblNsrsbhUser, vcl::akTop | vcl::akRight);
        TitleBannerFont(lblNsrsbhUser, "宋体", 12, QPalette().color(QPalette::Window));
    }
    pnlNavbar_Left = BannerPanel(pnlAppBanner, "pnlNavbar_Left", vcl::alLeft, 0, 89, false, vcl::clBtnFace);
    pnlNavbar_Main = BannerPanel(pnlAppBanner, "pnlNavbar_Main", vcl::alClient, 480, 89, false, vcl::clBtnFace);
    Img_logo = BannerMake<QLabel>(pnlNavbar_Main, "Img_logo", vcl::alLeft, 164, 89);
    Img_logo->hide();
    shpLeft = BannerMake<QWidget>(pnlNavbar_Main, "shpLeft", vcl::alLeft, 1, 89);
    pnlChannel = BannerPanel(pnlNavbar_Main, "pnlChannel", vcl::alLeft, 601, 89, true, vcl::clBtnFace);
    IMGNavbar_Cap = BannerMake<QLabel>(pnlChannel, "IMGNavbar_Cap", vcl::alNone, 25, 19);
    IMGNavbar_Cap->hide();
    lbl_qymc_top = TitleBannerLabel(pnlChannel, "lbl_qymc_top", "企业名称", 0, 0);
    TitleBannerFont(lbl_qymc_top, "微软雅黑", 14, Qt::black);
    lbl_qymc_top->hide();
    lblSysName = TitleBannerLabel(pnlChannel, "lblSysName", "", 21, 16);
    TitleBannerFont(lblSysName, "微软雅黑", 25, Qt::white);
    lblSysName->hide();
    imgCorvaneTitle = BannerMake<QLabel>(pnlChannel, "imgCorvaneTitle", vcl::alLeft, gd ? 497 : 473, 89);
    imgCorvaneTitle->setAttribute(Qt::WA_TranslucentBackground);
    // The channel bar's parent is hidden, so calling show() on the bar alone would not display it,
    // while GetNavigatorChannelBar still answers a real bar that can be filled.
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(8, 80, 25, 17);
    Panel1->hide();
    NavigatorChannelBar = BannerMake<menubar::TMenuBar>(Panel1, "NavigatorChannelBar", vcl::alNone, 25, 17);
    NavigatorChannelBar->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{pnlNavBar_Sys, pnlRightArea, shp2, PlovaPanel1, Img_logo,
                                                      pnlChannel, IMGNavbar_Cap, imgCorvaneTitle})
        w->installEventFilter(this);
    resize(1008, 168);
}

void TTitleImageBanner::resizeEvent(QResizeEvent* event) {
    TbaseAppBanner::resizeEvent(event);
    // The panel keeps its height, such as 89 within the 168 that the constructor gives the banner,
    // and only its width follows.
    pnlAppBanner->setGeometry(0, 0, width(), pnlAppBanner->height());
}

// Presses are reported for each watched widget, double clicks for those other than shp2. The
// result is false throughout, so the widgets still get their events.
bool TTitleImageBanner::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        FireMouseDown(w, int(me->button()), int(me->modifiers()), p.x(), p.y());
    } else if (event->type() == QEvent::MouseButtonDblClick && w != shp2) {
        FireDblClick(w);
    }
    return false;
}

bool TTitleImageBanner::SetViewModelToControls() {
    // Runs first so that the steps below work on the controls as the model left them.
    const bool result = TbaseAppBanner::SetViewModelToControls();
    std::string title;
    GetAppTitle(title);
    lblSysName->setText(QString::fromStdString(title));
    LoadTitleImage();
    // Placed after the base pass, so the button ends up hidden whatever that pass did with it.
    btnSysMenu->hide();
    // Hiding PlovaPanel1 hides its children too, so with gd an empty OtherToolbar also takes
    // lblNsrsbhUser out of sight.
    if (OtherToolbar->Menus().Count() == 0) {
        PlovaPanel1->hide();
        shp1->hide();
        shp2->show();
    }
    ShowCompanyAndUser();
    // Aligned siblings may have been shown or hidden above, and the client-aligned
    // NavigatorToolBar has to take what width is left.
    pnlRightArea->Realign();
    return result;
}

// Each early return comes before the label is touched, so a picture from an earlier pass stays
// when the setting is empty or the file is absent or unreadable.
void TTitleImageBanner::LoadTitleImage() {
    try {
        // A null result is allowed: the code is then empty, and the parameter and path lookups go
        // on with that empty code.
        const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
        const std::string code = micro ? micro->appCode : std::string();
        const std::string name = basalt::GetSubAppIndividuationParam(code, "CorvaneTitle", "");
        if (name.empty()) return;
        const std::string file = winsys::ToNativePath(basalt::GetSubAppPath(code) + name);
        QPixmap picture;
        if (!winsys::FileExists(file) || !picture.load(QString::fromStdString(file))) return;
        // The picture is stretched to the label's size, so one with other proportions appears
        // distorted.
        imgCorvaneTitle->setScaledContents(true);
        imgCorvaneTitle->setPixmap(picture);
    } catch (const std::exception& e) {
        // Logged and not passed on, so SetViewModelToControls still reaches the company and user
        // texts.
        orvix::WriteDebugLog(std::string("LoadTitleImage异常！") + e.what());
    }
}

void TGDAppBanner::ShowCompanyAndUser() {
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    std::string code = company->getStringParameter("SHXYDM", "");
    // QYSBH is read only when SHXYDM is empty. A name "B" with code "A1" gives "企业：B（A1）"; with
    // neither code the brackets stay, with nothing between them.
    if (code.empty()) code = company->getStringParameter("QYSBH", "");
    lblQyMC->setText(QString::fromStdString("企业：" + company->getStringParameter("QYMC", "") + "（" + code + "）"));
    lblNsrsbhUser->setText(
        QString::fromStdString("用户名：" + basalt::GetUserInfoVO()->getStringParameter("GD_YHM", "")));
    // A right-justified label sizes itself to its text from its right edge.
    const int right = lblNsrsbhUser->geometry().right();
    // adjustSize keeps the top left corner and changes the width, which is why the right edge is
    // read beforehand.
    lblNsrsbhUser->adjustSize();
    // QRect's right() is x + width - 1, hence the + 1. A label at x 218 and 100 wide has right
    // 317; shrunk to 60 it moves to 317 + 1 - 60 = 258, and its right edge is 317 again.
    lblNsrsbhUser->move(right + 1 - lblNsrsbhUser->width(), lblNsrsbhUser->y());
}

}  // namespace harrowport
