// The login dialog's surroundings: the portable companion device's label,
// removal watch and login guide, the skin's web panel, the network settings
// link, the round corners, dragging the borderless form, the edits'
// placeholder look and picture states, and the corner click of the
// real-name password edits.
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QWindow>

#include <vector>


#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/partner_apps.h"
#include "platform/basalt/runtime.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process_exit.h"
#include "platform/winsys/text.h"
#include "contracts/portal/function_nav.h"
#include "portal/common/param_list.h"
#include "portal/kit/window_drag.h"
#include "portal/kit/web_gate.h"
#include "portal/modules/login/login_form.h"
#include "portal/modules/login/login_messages.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {
namespace {

constexpr char kTavrinRemovedText[] = "您的Tavrin已被拔出，程序即将关闭！";
constexpr char kNetworkSettingsFunc[] = "01010-01-04-04-00";
constexpr size_t kTavrinControlBufferSize = 10240;

TLoginTavrinDevice& LoginTavrinDevice() {
    static TLoginTavrinDevice device;
    return device;
}

// The picture of a field in a state: 1 normal, 2 focused. The two pictures
// are kept on the label when the form lays the field out.
void DeviceSetFieldState(QLabel* picture, int state) {
    if (!picture) return;
    const QVariant p = picture->property(state == 2 ? "statePicture2" : "statePicture1");
    if (p.isValid() && !p.value<QPixmap>().isNull()) picture->setPixmap(p.value<QPixmap>());
    picture->setProperty("stateIndex", state);
}

}  // namespace

void SetLoginTavrinDevice(TLoginTavrinDevice device) { LoginTavrinDevice() = std::move(device); }

bool IsRunOnTavrinDevice() {
    return winsys::SameText(basalt::GetOrvixStaticParam("EXECDEVICETYPE", ""), kTavrinDeviceMarker);
}

void SetLoginFieldPictures(QLabel* picture, const QPixmap& normal, const QPixmap& focused) {
    picture->setProperty("statePicture1", normal);
    picture->setProperty("statePicture2", focused.isNull() ? normal : focused);
    DeviceSetFieldState(picture, 1);
}

int LoginFieldState(const QLabel* picture) { return picture->property("stateIndex").toInt(); }

void SetLoginEditLook(QLineEdit* edit, QRgb placeholder, QRgb typed) {
    QPalette p = edit->palette();
    p.setColor(QPalette::PlaceholderText, QColor(placeholder));
    p.setColor(QPalette::Text, QColor(typed));
    edit->setPalette(p);
}

bool Tfrm_Login::LoginEditFocusEvent(QObject* o, QEvent* e) {
    auto* edit = qobject_cast<QLineEdit*>(o);
    if (!edit || (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)) return false;
    const bool in = e->type() == QEvent::FocusIn;
    // The tip leaves the field while it has the focus and comes back when it
    // is left empty, as the typed-over text of a classic edit would.
    if (in) {
        if (!edit->placeholderText().isEmpty()) {
            edit->setProperty("restingTip", edit->placeholderText());
            edit->setPlaceholderText(QString());
        }
    } else if (edit->placeholderText().isEmpty() && edit->property("restingTip").isValid()) {
        edit->setPlaceholderText(edit->property("restingTip").toString());
    }
    if (edit == edtOperatorID) DeviceSetFieldState(img_user, in ? 2 : 1);
    else if (edit == edtOperatorPwd) DeviceSetFieldState(img_pwd, in ? 2 : 1);
    else if (edit == edtLocalOperatorID) DeviceSetFieldState(imgLocalUser, in ? 2 : 1);
    else if (edit == edtYZM || edit == edtMobileYZM) DeviceSetFieldState(imgMobileYZM, in ? 2 : 1);
    else if (edit == edtLocalOperatorPwd) {
        if (in) PostToSelf(kLoginMsgLocalPwdFocused);
        else DeviceSetFieldState(imgLocalPwd, 1);
    }
    return false;
}

void Tfrm_Login::LocalPasswordFocused() { DeviceSetFieldState(imgLocalPwd, 2); }

void Tfrm_Login::FocusLocalPassword() {
    for (QWidget* w : {static_cast<QWidget*>(imgLocalUser), static_cast<QWidget*>(imgLocalPwd),
                       static_cast<QWidget*>(lblCapsLocal), static_cast<QWidget*>(btnLogin)})
        w->raise();
    for (QWidget* w : {static_cast<QWidget*>(edtLocalOperatorID), static_cast<QWidget*>(edtLocalOperatorPwd)}) w->raise();
    if (edtLocalOperatorPwd->isVisibleTo(this) && edtLocalOperatorPwd->isEnabled() && edtLocalOperatorPwd->text().isEmpty())
        edtLocalOperatorPwd->setFocus();
}

void Tfrm_Login::ApplyDeviceAndWebView() {
    // The web page of the skin, inside the form.
    if (!ViewInfo.linkUrl.empty()) {
        const TLoginRect& r = ViewInfo.linkBounds;
        pnl_web->setGeometry(r.left, r.top, r.width, r.height);
        pnl_web->show();
        pnl_web->raise();
        const std::string local = ResolveSkinPicture(SkinFolder, ViewInfo.linkUrl);
        WebPanelUrl = local.empty() ? ViewInfo.linkUrl
                                    : QUrl::fromLocalFile(QString::fromStdString(local)).toString().toStdString();
        ShowWebPanelPage();
    } else {
        pnl_web->hide();
    }
    if (ViewInfo.formCircleSize > 0) SetRoundRegion(ViewInfo.formCircleSize);
    if (ViewInfo.showAdvConfigBtn && lbl_config->isVisibleTo(this)) {
        lbl_config->hide();
        btn_cfg_sys->show();
    }
    btn_cfg_sys->setToolTip(QString::fromStdString(ViewInfo.configFormTitle));

    // The companion device's label, only on the device and in the standard
    // frame.
    const std::string appCode = GetMainAppCode();
    const std::string subFile = basalt::GetSubAppSysConfigFile(appCode);
    bool flag;
    if (!appCode.empty() && QFileInfo::exists(QString::fromStdString(subFile)) &&
        winsys::IniFile(subFile).ValueExists("SysConfig", "ShowTavrinPanel"))
        flag = basalt::GetSubAppSysConfigParam(appCode, "SysConfig", "ShowTavrinPanel", "1") == "1";
    else
        flag = basalt::GetSysConfigParam("SysCofig", "ShowTavrinPanel", "1") == "1";
    CompanionLabelFlag = flag && IsRunOnTavrinDevice() && basalt::GetFrameAppCode() == "A01";
    if (CompanionLabelFlag) {
        lblTavrin->setText(QString::fromStdString(basalt::GetSysConfigParam("SysCofig", "TavrinDisplayName", "安全U盾")));
        lblTavrin->setStyleSheet(QString("color:%1").arg(vcl::ToQColor(ViewInfo.configFontColor).name()));
        QFont f = lblTavrin->font();
        f.setPointSize(lbl_config->font().pointSize() > 0 ? lbl_config->font().pointSize() : f.pointSize());
        lblTavrin->setFont(f);
        const int textWidth = QFontMetrics(f).horizontalAdvance(lblTavrin->text());
        int left = lbl_config->x();
        if (lbl_config->isVisibleTo(this)) left = lbl_config->x() - textWidth - 5;
        else if (btn_cfg_sys->isVisibleTo(this)) left = btn_cfg_sys->x() - textWidth - 5;
        lblTavrin->setGeometry(left, lbl_config->y(), textWidth + 2, lbl_config->height());
        lblTavrin->show();
    } else {
        lblTavrin->hide();
    }
    WatchTavrinRemoval();
}

void Tfrm_Login::ShowWebPanelPage() {
    WebPanelKind.clear();
    try {
        if (portal::CallIncMultiProcWebBrowser(pnl_web, WebPanelUrl, false, nullptr, "") == 1) {
            WebPanelKind = "shell";
            return;
        }
        // WebEngine needs a real display; offscreen the panel stays empty.
        if (QGuiApplication::platformName() != QLatin1String("offscreen") &&
            QGuiApplication::platformName() != QLatin1String("minimal")) {
            if (const kit::TWebGateTable* web = kit::WebGate(); web && web->newPageView(pnl_web, WebPanelUrl)) {
                WebPanelKind = "webengine";
                return;
            }
        }
        WebPanelKind = "none";
    } catch (const std::exception& e) {
        // A page that cannot be shown leaves the panel empty.
        basalt::WriteDebugLog(std::string("Tfrm_Login.pnl_web: ") + e.what());
    }
}

void Tfrm_Login::SetRoundRegion(int cornerSize) {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height()), cornerSize / 2.0, cornerSize / 2.0);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void Tfrm_Login::btn_cfg_sysClick() {
    std::string params = portal::SetParamListValue("", "Width", "485");
    params = portal::SetParamListValue(params, "Height", "308");
    params = portal::SetParamListValue(params, "canResize", "0");
    if (!portal::ExecuteFuncStr(nullptr, kNetworkSettingsFunc, params))
        basalt::WriteDebugLog(std::string("Tfrm_Login.btn_cfg_sysClick: 功能[") + kNetworkSettingsFunc + "]未执行");
}

void Tfrm_Login::Image321MouseDown(QMouseEvent* e) {
    if (e->button() == Qt::RightButton || isMaximized() || isMinimized()) return;
    CapsBalloon->hide();
    kit::StartWindowDrag(this, e->globalPosition().toPoint());
}

bool RegisterTavrinRemovalNotice(void* appWindow, const std::string& caller) {
    const TLoginTavrinDevice& device = LoginTavrinDevice();
    if (!device.udiskMonit) {
        basalt::WriteDebugLog(caller + ": 设备库未提供[GetTavrinUDiskMonit]");
        return false;
    }
    device.udiskMonit(appWindow, [](const std::string& text) { Tfrm_Login::TavrinRemovedCallback(text); });
    return true;
}

void Tfrm_Login::WatchTavrinRemoval() {
    if (TavrinWatchRegistered) return;
    if (!basalt::IsRunAtTavrin()) return;
    if (RegisterTavrinRemovalNotice(winId() ? reinterpret_cast<void*>(winId()) : nullptr,
                                    "Tfrm_Login.WatchTavrinRemoval"))
        TavrinWatchRegistered = true;
}

void Tfrm_Login::TavrinRemovedCallback(const std::string& text) {
    // The program and its data live on the device: nothing can go on
    // without it.
    LoginInfoBox(text.empty() ? kTavrinRemovedText : text);
    winsys::TerminateOwnProcess(-1);
}

void Tfrm_Login::ShowTavrinLoginGuide() {
    if (!CompanionLabelFlag) return;
    void* guide = portal::CallGetFunNavigation(this, nullptr, true);
    if (!guide) {
        basalt::WriteDebugLog("Tfrm_Login.ShowTavrinLoginGuide: 外壳未提供功能引导");
        return;
    }
    auto* nav = static_cast<portal::IFunctionNavInterface*>(guide);
    if (nav->IsRunning()) return;
    nav->SetTarget(this);
    if (!nav->parseConfig(basalt::GetAppPath() + "Guide\\", "TavrinLoginGuid.xml")) {
        basalt::WriteDebugLog("Tfrm_Login.ShowTavrinLoginGuide: " + nav->GetLastError());
        return;
    }
    nav->StartOn(this);
}

bool Tfrm_Login::ShowTavrinControl() {
    const TLoginTavrinDevice& device = LoginTavrinDevice();
    if (!device.controlShow) {
        LoginInfoBox("设备库未提供[GetTavrinControlShow]，无法打开设备管理。");
        return false;
    }
    std::vector<char> buffer(kTavrinControlBufferSize, '\0');
    std::string params = portal::SetParamListValue("", "DefendToolPath", basalt::GetAppPath() + "Drovemere.exe");
    params = portal::SetParamListValue(params, "ShowOrvixDBMgr", "true");
    if (params.size() >= buffer.size()) return false;
    std::copy(params.begin(), params.end(), buffer.begin());
    return device.controlShow(winId() ? reinterpret_cast<void*>(winId()) : nullptr, buffer.data(), buffer.size()) == 0;
}

void Tfrm_Login::ClickFormCorner() {
    // The real-name password edits take the keyboard only after a click in
    // the window; a click on the form's own corner gives them one without
    // touching any control.
    const QPoint saved = QCursor::pos();
    const QPoint local(10, 10);
    const QPoint global = mapToGlobal(local);
    QCursor::setPos(global);
    QWidget* target = childAt(local);
    if (!target) target = this;
    const QPoint at = target->mapFrom(this, local);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    QCursor::setPos(saved);
    ++CornerClicks;
}

}  // namespace keelhub
