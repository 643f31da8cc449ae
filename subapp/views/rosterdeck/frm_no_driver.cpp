// The CA driver hint.
#include "subapp/views/rosterdeck/frm_no_driver.h"

#include <QDesktopServices>
#include <QUrl>
#include <memory>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"

namespace rosterdeck {

Tfrm_NoDriver::Tfrm_NoDriver(QWidget* owner) : Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QStringLiteral("frm_NoDriver"));
    setWindowTitle(QStringLiteral("提示信息"));
    SetSysTitle(QStringLiteral("提示信息"));
    SetClientSize(419, 199);
    RealignBody();
    QWidget* body = pnl_client;
    auto* l1 = new QLabel(QStringLiteral("当前插入的CA未检测到驱动程序，请先安装CA驱动程序"), body);
    l1->setGeometry(30, 30, 370, 24);
    auto* l2 = new QLabel(QStringLiteral("请您从"), body);
    l2->setGeometry(30, 62, 50, 24);
    Label6 = new QLabel(QStringLiteral("<a href=\"#\">上海市数字证书认证中心</a>"), body);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setGeometry(78, 62, 160, 24);
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->adjustSize();
    Label6->resize(Label6->width(), 24);
    auto* l3 = new QLabel(QStringLiteral("选择对应CA驱动下载。"), body);
    l3->setGeometry(Label6->geometry().right() + 4, 62, 160, 24);
    btnSaveSBMS = new viewfw::TITSSpeedButton(pnl_bottom);
    btnSaveSBMS->setObjectName(QStringLiteral("btnSaveSBMS"));
    btnSaveSBMS->SetCaption(QStringLiteral("确定"));
    btnSaveSBMS->setGeometry(320, 11, 80, 30);
    btnSaveSBMS->OnClick = [this](QObject*) { btnSaveSBMSClick(); };
    connect(Label6, &QLabel::linkActivated, this, [this] { Label6Click(); });
}

// The button is the one field: Enter confirms the hint.
void Tfrm_NoDriver::showEvent(QShowEvent* e) {
    Tfrm_DKDJCustomDlg::showEvent(e);
    btnSaveSBMS->setFocus();
}

std::string Tfrm_NoDriver::DriverPageAddress() {
    std::string url = winsys::Trim(
        globalvars::GetSubAppInfo()->ReadSysConfigFile("SHCA", "DriverURL", "https://www.sheca.com/"));
    if (!winsys::StartsText("http://", url) && !winsys::StartsText("https://", url)) return {};
    return url;
}

void Tfrm_NoDriver::Label6Click() {
    std::string url = DriverPageAddress();
    if (url.empty()) {
        svcbase::LogMessage("[Tfrm_NoDriver.Label6Click]驱动下载地址不是网页地址。");
        return;
    }
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

bool ShowNoDriverHint() {
    std::unique_ptr<Tfrm_NoDriver> dlg(new Tfrm_NoDriver());
    dlg->ShowModal();
    return true;
}

}  // namespace rosterdeck
