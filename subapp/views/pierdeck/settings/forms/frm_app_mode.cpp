#include "subapp/views/pierdeck/settings/forms/frm_app_mode.h"

#include <QEvent>

#include "contracts/services/platform_manager.h"
#include "contracts/services/ui_service.h"
#include "contracts/services/user_config.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/views/pierdeck/settings/app_mode.h"
#include "subapp/views/pierdeck/settings/forms/settings_pages.h"

namespace pierdeck {

namespace {

std::string ProgramFolder() { return globalvars::GetPlatformManager()->GetAppPath(); }

}  // namespace

TfrmAppModeSet::TfrmAppModeSet(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("frmAppModeSet"));
    setWindowTitle(QStringLiteral("应用模式设置"));
    resize(720, 400);
    btnSave = MakeToolButton(this, "btnSave", "保存");
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };

    QWidget* c = MakeModeSheet(this, pgConfig, "应用模式设置", 224);
    auto* title = new QLabel(QStringLiteral("请选择一种适合您的应用模式"), c);
    title->setGeometry(kSheetOptionLeft, 12, 400, 24);
    const ModeOption simple = MakeModeOption(c, "pnlSimple", "rbSimpleMode", "单企业模式",
                                             "启用单企业模式后，桌面将不会生成Quellmark快捷方式图标。", 44);
    const ModeOption multi = MakeModeOption(
        c, "pnlMulty", "rbMultyMode", "多企业模式",
        "启用多企业后，将在操作系统桌面生成Quellmark快捷方式图标，您可通过此方式双击进入实现多企业注册和管理功能！", 136);
    simple.panel->move(kSheetOptionLeft, simple.panel->y());
    multi.panel->move(kSheetOptionLeft, multi.panel->y());
    pnlSimple = simple.panel;
    rbSimpleMode = simple.radio;
    lblSimple = simple.text;
    pnlMulty = multi.panel;
    rbMultyMode = multi.radio;
    lblMulty = multi.text;
    lblSimple->installEventFilter(this);
    lblMulty->installEventFilter(this);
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
    const ModeOption simple{pnlSimple, rbSimpleMode, lblSimple}, many{pnlMulty, rbMultyMode, lblMulty};
    if (multi)
        ChooseModeOption(many, simple);
    else
        ChooseModeOption(simple, many);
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
