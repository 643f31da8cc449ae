#include "subapp/views/pierdeck/settings/forms/frm_app_mode.h"

#include <QEvent>

#include "contracts/services/platform_manager.h"
#include "contracts/services/ui_service.h"
#include "contracts/services/user_config.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/views/pierdeck/settings/app_mode.h"

namespace pierdeck {

namespace {

constexpr char kChosenBorder[] = "#8AD8F8";   // 16308362 as 0xBBGGRR

std::string ProgramFolder() { return globalvars::GetPlatformManager()->GetAppPath(); }

}  // namespace

TfrmAppModeSet::TfrmAppModeSet(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("frmAppModeSet"));
    setWindowTitle(QStringLiteral("应用模式设置"));
    resize(720, 400);
    btnSave = new viewfw::TITSSpeedButton(pnlToolBar);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("保存"));
    btnSave->setGeometry(8, 6, 80, 28);
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };

    QWidget* c = pnlClient;
    auto* title = new QLabel(QStringLiteral("请选择一种适合您的应用模式"), c);
    title->setGeometry(24, 12, 400, 24);
    auto option = [this, c](kit::TPlovaPanel*& panel, QRadioButton*& rb, QLabel*& text, const char* panelName,
                            const char* rbName, const char* caption, const char* note, int y) {
        panel = new kit::TPlovaPanel(c);
        panel->setObjectName(QString::fromLatin1(panelName));
        panel->setGeometry(24, y, 660, 80);
        rb = new QRadioButton(QString::fromUtf8(caption), panel);
        rb->setObjectName(QString::fromLatin1(rbName));
        rb->setGeometry(12, 8, 300, 24);
        rb->setAutoExclusive(false);
        text = new QLabel(QString::fromUtf8(note), panel);
        text->setGeometry(34, 34, 610, 40);
        text->setWordWrap(true);
        text->installEventFilter(this);
    };
    option(pnlSimple, rbSimpleMode, lblSimple, "pnlSimple", "rbSimpleMode", "单企业模式",
           "启用单企业模式后，桌面将不会生成Quellmark快捷方式图标。", 44);
    option(pnlMulty, rbMultyMode, lblMulty, "pnlMulty", "rbMultyMode", "多企业模式",
           "启用多企业后，将在操作系统桌面生成Quellmark快捷方式图标，您可通过此方式双击进入实现多企业注册和管理功能！",
           136);
    connect(rbSimpleMode, &QRadioButton::clicked, this, [this] { SelectMode(false); });
    connect(rbMultyMode, &QRadioButton::clicked, this, [this] { SelectMode(true); });
    tmrHint = new QTimer(this);
    tmrHint->setInterval(10);
    tmrHint->setSingleShot(true);
    connect(tmrHint, &QTimer::timeout, this, [this] { tmrHintTimer(); });

    const std::string stored = globalvars::GetUserConfig()->ReadUserValue("SysConfig", "AppMode", "");
    SelectMode(settings::StartsMultiCompany(
        stored, stored.empty() && settings::LauncherExists(settings::ConfiguredDesktopFolders())));
    rbSimpleMode->setFocus();
}

bool TfrmAppModeSet::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease && (o == lblSimple || o == lblMulty)) SelectMode(o == lblMulty);
    return viewfw::Tfrm_DKDJCustomForm::eventFilter(o, e);
}

void TfrmAppModeSet::SelectMode(bool multi) {
    rbMultyMode->setChecked(multi);
    rbSimpleMode->setChecked(!multi);
    const QString chosen = QStringLiteral("#%1 { border: 1px solid %2; }");
    (multi ? pnlMulty : pnlSimple)->setStyleSheet(chosen.arg((multi ? pnlMulty : pnlSimple)->objectName(), kChosenBorder));
    (multi ? pnlSimple : pnlMulty)->setStyleSheet(
        chosen.arg((multi ? pnlSimple : pnlMulty)->objectName(), QStringLiteral("palette(highlighted-text)")));
}

void TfrmAppModeSet::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    tmrHint->start();
}

void TfrmAppModeSet::tmrHintTimer() {
    tmrHint->stop();
    if (!rbMultyMode->isChecked() || settings::LauncherExists(settings::ConfiguredDesktopFolders())) return;
    auto ui = globalvars::GetUIService();
    if (ui->ShowQuestion("当前为多企业模式，桌面上没有Quellmark快捷方式图标，是否生成？", 0) != svc::kAnswerYes) return;
    std::string message;
    if (!settings::CreateLauncher(settings::ConfiguredDesktopFolders(), ProgramFolder(), message))
        ui->ShowMessage(message);
}

void TfrmAppModeSet::btnSaveClick() {
    std::string message;
    auto ui = globalvars::GetUIService();
    if (!settings::SaveAppMode(rbMultyMode->isChecked(), ProgramFolder(), message)) return ui->ShowMessage(message);
    ui->ShowMessage("保存成功。");
}

}  // namespace pierdeck
