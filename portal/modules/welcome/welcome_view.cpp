// The welcome view and the logic of the module entry exports: one view for
// the library's life, shown again on later calls without a second welcome.
#include "portal/modules/welcome/welcome_view.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <cstring>

#include "contracts/portal/view_module_exports.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/skin.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/login/session.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {

namespace {

// Builds the welcome view from the configuration and carries out the module's entry calls.
// WelcomeShowFrmView creates the view when none is alive, has ModuleFormShowProc put it into the
// container and write its handle into the parameters, and then sends the welcome line to the main
// frame if the view or the text is new. The view, the last line sent with its view, and the
// application handle are kept in process-wide slots shared by the entry calls. The constructor
// loads the settings once; later resizes only move the parts.
constexpr uint32_t kWelcomeLineMsg = 1328;
// Sent without text when the mouse is pressed on the body or on Image1.
constexpr uint32_t kWelcomeClickMsg = 1321;

// The shell's tab may drop the form when it closes: the pointer clears then.
QPointer<Tfrm_FrameView>& WelcomeViewSlot() {
    static QPointer<Tfrm_FrameView> view;
    return view;
}
// The view the welcome line went out for, and the line: the line goes to
// the main frame once per view, which lives as long as the library unless
// the shell drops it with its tab, and again when it changed (a new login
// names another operator or another last login).
QPointer<Tfrm_FrameView>& WelcomedViewSlot() {
    static QPointer<Tfrm_FrameView> view;
    return view;
}
std::string& WelcomedLine() {
    static std::string line;
    return line;
}
// Overwritten by the init, show and free calls alike, so it holds the handle of the latest one.
winsys::HWND g_welcomeAppHandle = 0;

// The main frame application's code (the portal's own record).
std::string WelcomeMainAppCode() {
    const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    return main ? main->appCode : std::string();
}

// A configured file: as written when rooted, else below the installation.
std::string WelcomeFilePath(const std::string& stored) {
    // Without this an empty setting would turn into the path of the installation folder itself.
    if (stored.empty()) return {};
    const std::string native = winsys::ToNativePath(stored);
    // The root test is made on the native form. "LOGO.PNG" is not rooted and becomes the
    // installation path followed by LOGO.PNG, which relies on GetAppPath ending in a separator.
    if (!native.empty() && native[0] == '/') return native;
    return winsys::ToNativePath(basalt::GetAppPath() + stored);
}

}  // namespace

// Creates the child widgets first, because the three Load methods write into them. Every child has
// a parent, so Qt deletes them together with the view.
Tfrm_FrameView::Tfrm_FrameView(QWidget* parent) : kit::Tfrm_Custom(parent) {
    setObjectName("Tfrm_FrameView");
    pnlToolBar->hide();
    pnlBody = new QWidget(pnlClient);
    pnlBody->setObjectName("pnlBody");
    // Without this a plain child widget does not paint the Window colour that LoadBackground puts
    // into its palette.
    pnlBody->setAutoFillBackground(true);
    pnlBody->installEventFilter(this);
    imgAppName = new QLabel(pnlBody);
    imgAppName->setObjectName("imgAppName");
    img_BottomRight = new QLabel(pnlBody);
    img_BottomRight->setObjectName("img_BottomRight");
    img_BottomRight->setFixedSize(220, 120);
    // Created after img_BottomRight on purpose: later siblings are stacked on top, so the version
    // stays readable over the decoration.
    lblVersion = new QLabel(pnlBody);
    lblVersion->setObjectName("lblVersion");
    pnlHead = new QWidget(pnlClient);
    pnlHead->setObjectName("pnlHead");
    // The head panel takes no room and stays hidden; its labels are still filled by
    // BuildWelcomeLine and can be read by name.
    pnlHead->setFixedHeight(0);
    pnlHead->hide();
    lblUseName = new QLabel(pnlHead);
    lblUseName->setObjectName("lblUseName");
    lblWelcome = new QLabel("您好", pnlHead);
    lblWelcome->setObjectName("lblWelcome");
    lblLastTime = new QLabel(pnlHead);
    lblLastTime->setObjectName("lblLastTime");
    Image1 = new QLabel(pnlHead);
    Image1->setObjectName("Image1");
    Image1->installEventFilter(this);
    new QLabel("欢迎使用Mirova", pnlHead);
    new QLabel("您上次的登录时间为：", pnlHead);
    LoadVersion();
    LoadNameImage();
    LoadBackground();
    // Other modules find the form by its window handle.
    setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(Handle()));
    CompleteConstruction();
}

// The version text comes from the "About" section if it is set there, else from the main frame's
// record, else it stays empty.
void Tfrm_FrameView::LoadVersion() {
    const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    std::string version = main ? main->version : std::string();
    const std::string file = basalt::GetSysConfigFile();
    if (winsys::FileExists(file)) {
        const std::string about = winsys::IniFile(file).ReadString("About", "版本", "");
        if (!about.empty()) version = about;
    }
    lblVersion->setText(QString::fromStdString(version));
    // FormResize aligns the label by its right and bottom edges, so its size has to match the
    // text.
    lblVersion->adjustSize();
}

// A missing setting, a missing file or an unreadable image each leave the label without a pixmap;
// none of them is reported.
void Tfrm_FrameView::LoadNameImage() {
    const std::string file = WelcomeFilePath(basalt::GetSubAppIndividuationParam(WelcomeMainAppCode(), "MainImage", ""));
    if (file.empty() || !winsys::FileExists(file)) return;
    QImage img;
    // The length test keeps size() - 4 from wrapping below zero, which would make substr throw.
    if (file.size() > 4 && winsys::SameText(file.substr(file.size() - 4), ".png")) {
        QImageReader reader(QString::fromStdString(file), "png");
        img = reader.read();
    } else {
        img.load(QString::fromStdString(file));
    }
    if (img.isNull()) return;
    imgAppName->setPixmap(QPixmap::fromImage(img));
    // No layout manages this label, and FormResize centres it by its own size, so it must take the
    // image's.
    imgAppName->resize(img.size());
}

void Tfrm_FrameView::LoadBackground() {
    // Only the exact text "1" hides the decoration; an absent or different value leaves it
    // visible.
    img_BottomRight->setVisible(basalt::GetSysConfigParam("MainView", "hideframebg", "") != "1");
    bodyColor_ = basalt::CurrentSkin().gclModuleBackColor;
    double colour = 0;
    // The skin's colour set above stands unless the setting is a number from 0 to 0xFFFFFFFF. The
    // range test comes before the cast, since converting a double outside that range is undefined.
    // A fraction is cut off, and "255" gives 0x000000FF, which is red because the low byte holds
    // red.
    if (winsys::TryStrToFloat(winsys::Trim(basalt::GetSysConfigParam("MainView", "FrameBgColor", "")), colour) &&
        colour >= 0 && colour <= 0xFFFFFFFF)
        bodyColor_ = static_cast<uint32_t>(colour);
    QPalette pal = pnlBody->palette();
    pal.setColor(QPalette::Window, vcl::ToQColor(bodyColor_));
    pnlBody->setPalette(pal);
}

void Tfrm_FrameView::FormResize() {
    // The body gets its size first, as the lines below measure from its right and bottom edges. In
    // a 600 by 400 body the 220 by 120 decoration lands at (380, 280).
    pnlBody->setGeometry(0, 0, pnlClient->width(), pnlClient->height());
    imgAppName->move((width() - imgAppName->width()) / 2, (height() - imgAppName->height()) / 2);
    img_BottomRight->move(pnlBody->width() - img_BottomRight->width(), pnlBody->height() - img_BottomRight->height());
    lblVersion->move(pnlBody->width() - lblVersion->width() - 20, pnlBody->height() - lblVersion->height() - 15);
}

void Tfrm_FrameView::resizeEvent(QResizeEvent* e) {
    kit::Tfrm_Custom::resizeEvent(e);
    FormResize();
}

bool Tfrm_FrameView::eventFilter(QObject* watched, QEvent* e) {
    // The press is only reported, not consumed: the base class still decides whether the event
    // goes on to the widget.
    if ((watched == pnlBody || watched == Image1) && e->type() == QEvent::MouseButtonPress)
        portal::DLLSendMsg(kWelcomeClickMsg);
    return kit::Tfrm_Custom::eventFilter(watched, e);
}

// Besides building the text, each call refreshes the hidden head labels, so they follow the
// current operator even when the line is not sent again.
std::string Tfrm_FrameView::BuildWelcomeLine() {
    const std::string name = basalt::GetUserInfoVO()->getStringParameter("CZY_MC", "");
    lblUseName->setText(QString::fromStdString(name + "："));
    lblUseName->adjustSize();
    // Placed 5 pixels after the name, which is why the name label is fitted to its text first.
    lblWelcome->move(lblUseName->x() + lblUseName->width() + 5, lblWelcome->y());
    std::string last = "——";
    // Without a current session the dashes stay as the last login text.
    if (TPSessionImpl* session = CurrentSession()) session->GetLastLoginText(last);
    lblLastTime->setText(QString::fromStdString(last));
    return name + " 您好！欢迎登录" + basalt::GetSysConfigParam("SysCofig", "FrameDisplay", "Mirova") +
           "，上次登录时间：" + last;
}

// Finds the container by comparing handle properties, moves the form into it, shows it and reports
// the form's handle through params. The form is already showing when a missing or too small buffer
// makes the answer false.
bool ModuleFormShowProc(winsys::HWND containerHandle, kit::Tfrm_Custom* form, char* params, int32_t paramsSize) {
    if (!form) return false;
    QWidget* container = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        const QVariant v = w->property(portal::kWidgetHandleProperty);
        // The form carries the same property, so it is left out of the search and can never become
        // its own parent.
        if (w != form && v.isValid() && v.toULongLong() == containerHandle) container = w;
    }
    // Qt hides a widget when its parent is set, so show() has to follow, and a form already in
    // place is not moved again.
    if (container && form->parentWidget() != container) form->setParent(container);
    form->show();
    if (!params || paramsSize <= 0) return false;
    // strnlen stops at paramsSize, so a buffer without a terminating zero is not read past its
    // end.
    const std::string text = portal::SetFuncParamsValue(std::string(params, strnlen(params, paramsSize)),
                                                        portal::kHostedFormHandleKey, std::to_string(form->Handle()));
    // The extra byte is for the terminating zero. On refusal the caller's buffer is left as it
    // was.
    if (text.size() + 1 > static_cast<size_t>(paramsSize)) return false;
    std::memcpy(params, text.c_str(), text.size() + 1);
    return true;
}

bool WelcomeInitSubApp(winsys::HWND appHandle) {
    g_welcomeAppHandle = appHandle;
    return true;
}

int32_t WelcomeShowFrmView(winsys::HWND appHandle, winsys::HWND containerHandle, char* params, int32_t paramsSize) {
    g_welcomeAppHandle = appHandle;
    QPointer<Tfrm_FrameView>& view = WelcomeViewSlot();
    // The slot is empty on the first call and again after the view has been deleted, so both cases
    // build a new one.
    if (!view) view = new Tfrm_FrameView();
    // A failed show leaves before the line is built or recorded, so the next successful one still
    // sends it.
    if (!ModuleFormShowProc(containerHandle, view, params, paramsSize)) return 0;
    const std::string line = view->BuildWelcomeLine();
    // The recorded pointer clears itself when its view is deleted, so a new view differs from it
    // even if it gets the same address, and the line is sent again.
    if (WelcomedViewSlot() != view || WelcomedLine() != line) {
        // Recorded before sending, so a show call made while the message is being handled finds
        // the line already noted.
        WelcomedViewSlot() = view;
        WelcomedLine() = line;
        portal::DLLSendMsgStr(kWelcomeLineMsg, line);
    }
    return 1;
}

// Takes over the handle only; the view is not deleted here.
bool WelcomeFreeDLLProc(winsys::HWND appHandle) {
    g_welcomeAppHandle = appHandle;
    return true;
}

Tfrm_FrameView* WelcomeView() { return WelcomeViewSlot(); }
winsys::HWND WelcomeAppHandle() { return g_welcomeAppHandle; }

}  // namespace keelhub
