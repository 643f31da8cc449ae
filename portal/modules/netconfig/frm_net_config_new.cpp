// The network parameter settings dialog.
#include "portal/modules/netconfig/frm_net_config_new.h"

#include <QApplication>
#include <QShowEvent>
#include <QStyle>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/runtime.h"
#include "platform/lumaskin/controls.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/text.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/modules/login/login_runner.h"
#include "portal/modules/netconfig/cooperation.h"
#include "portal/modules/netconfig/form_helpers.h"
#include "portal/modules/settings/settings_windows.h"

namespace keelhub {

using netform::Caption;
using netform::Named;
using netform::Q;
using netform::S;

Tfrm_NetConfignew::Tfrm_NetConfignew(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_NetConfignew"));
    SetClientSize(485, 308);
    SetSysTitle(QStringLiteral("网络参数设置"));
    RealignBody();

    pc = Named(new QTabWidget(pnl_client), "pc");
    pc->setGeometry(8, 6, 469, 258);
    tsNetSet = Named(new TUpdateServerPanel(nullptr), "tsNetSet");
    tsProxySet = Named(new TProxyPanel(nullptr), "tsProxySet");
    tsXZ = Named(new QWidget(), "tsXZ");
    tsDataRestore = Named(new QWidget(), "tsDataRestore");
    pc->addTab(tsNetSet, QStringLiteral("服务器设置"));
    pc->addTab(tsProxySet, QStringLiteral("代理设置"));
    pc->addTab(tsXZ, QStringLiteral("协作版设置"));
    pc->addTab(tsDataRestore, QStringLiteral("数据恢复"));
    UpdateServer = tsNetSet->UpdateServer;
    UpdatePort = tsNetSet->UpdatePort;
    BtnTestUpdate = tsNetSet->BtnTestUpdate;
    chkUseProxy = tsProxySet->chkUseProxy;
    pnlProxy = tsProxySet->pnlProxy;
    cbxProxySvrType = tsProxySet->cbxProxySvrType;
    edtProxySvrAddress = tsProxySet->edtProxySvrAddress;
    edtProxySvrPort = tsProxySet->edtProxySvrPort;
    cbx_proxyusetype = tsProxySet->cbx_proxyusetype;
    chkProxyUserValidate = tsProxySet->chkProxyUserValidate;
    edtProxyUserName = tsProxySet->edtProxyUserName;
    edtProxyUserPwd = tsProxySet->edtProxyUserPwd;
    BtnTestProxy = tsProxySet->BtnTestProxy;

    // Cooperation page.
    auto* steps = new QLabel(QStringLiteral("1. 请输入主机IP    2. 请确认主机信息    3."), tsXZ);
    steps->setGeometry(14, 8, 440, 22);
    Caption("主机IP：", tsXZ, 4, 44, 80);
    edtHostIP = Named(new QLineEdit(tsXZ), "edtHostIP");
    edtHostIP->setGeometry(88, 44, 210, 24);
    btnXZCreate = Named(new QPushButton(QStringLiteral("开始创建"), tsXZ), "btnXZCreate");
    btnXZCreate->setGeometry(308, 42, 90, 28);
    imgKHJMsg = Named(new QLabel(tsXZ), "imgKHJMsg");
    imgKHJMsg->setGeometry(88, 86, 20, 20);
    lblKHJMsg = Named(new QLabel(tsXZ), "lblKHJMsg");
    lblKHJMsg->setGeometry(112, 84, 340, 24);

    BtnSave = Named(new lumaskin::TModalSpeedButton(pnl_bottom), "BtnSave");
    BtnSave->setText(QStringLiteral("保存"));
    BtnSave->setGeometry(385, 8, 80, 28);
    BtnSave->setDefault(true);
    btnRestoreData = Named(new lumaskin::TModalSpeedButton(pnl_bottom), "btnRestoreData");
    btnRestoreData->setText(QStringLiteral("数据恢复"));
    btnRestoreData->setGeometry(295, 8, 80, 28);

    connect(BtnTestUpdate, &QPushButton::clicked, this, [this] { BtnTestUpdateClick(); });
    connect(BtnTestProxy, &QPushButton::clicked, this, [this] { BtnTestProxyClick(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(btnXZCreate, &QPushButton::clicked, this, [this] { btnXZCreateClick(); });
    connect(btnRestoreData, &QPushButton::clicked, this, [this] { btnRestoreDataClick(); });
    connect(pc, &QTabWidget::currentChanged, this, [this] { pcChange(); });
    FormCreate();
}

void Tfrm_NetConfignew::FormCreate() {
    pc->setCurrentWidget(tsNetSet);
    tsNetSet->Load();
    tsProxySet->Load(ReadMainUserConfigStr("SysCofig", "proxystr"));
    pc->setTabVisible(pc->indexOf(tsXZ), IsCooperativeInstallation());
    pc->setTabVisible(pc->indexOf(tsDataRestore), false);
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    const std::string microCode = micro ? micro->appCode : std::string();
    if (basalt::GetSubAppIndividuationParam(microCode, "upgradeServVisible", "1") != "1") {
        pc->setTabVisible(pc->indexOf(tsNetSet), false);
        pc->setCurrentWidget(tsProxySet);
    }
    btnRestoreData->setVisible(basalt::GetSubAppIndividuationParam("", "ShowDataRestore", "0") == "1");
    pcChange();
}

void Tfrm_NetConfignew::FormShow() {
    SetSysTitle(Q(GetSysSkinConfigParam("loginview", "ConfigFormTitle", "网络参数设置")));
    QWidget* first = pc->currentWidget() == tsNetSet ? static_cast<QWidget*>(UpdateServer) : chkUseProxy;
    first->setFocus();
}

void Tfrm_NetConfignew::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomDlgNew::showEvent(e);
    FormShow();
}

void Tfrm_NetConfignew::FocusField(TNetCheckFailure::Field field) {
    QWidget* w = tsProxySet->FieldOf(field);
    pc->setCurrentWidget(w ? static_cast<QWidget*>(tsProxySet) : tsNetSet);
    if (!w) w = field == TNetCheckFailure::UpdateServer ? static_cast<QWidget*>(UpdateServer) : UpdatePort;
    if (w->isEnabled()) w->setFocus();
}

bool Tfrm_NetConfignew::RunCheck(bool update, bool proxy) {
    const TNetCheckTexts texts;
    std::optional<TNetCheckFailure> failure;
    // A hidden server page cannot be filled in: its server is then not
    // checked (nor stored), or no save could ever pass.
    if (update && pc->isTabVisible(pc->indexOf(tsNetSet)))
        failure = CheckUpdateServer(S(UpdateServer->currentText()), S(UpdatePort->text()), texts);
    if (!failure && proxy) failure = CheckProxy(tsProxySet->Controls(), texts);
    if (!failure) return true;
    basalt::InfoMsgBox(failure->message);
    FocusField(failure->field);
    return false;
}

void Tfrm_NetConfignew::ConnectionTest(bool update) {
    QPushButton* button = update ? BtnTestUpdate : BtnTestProxy;
    button->setEnabled(false);
    if (!update) pnlProxy->setEnabled(false);
    struct Restore {
        Tfrm_NetConfignew* f;
        QPushButton* b;
        bool update;
        ~Restore() {
            b->setEnabled(true);
            if (!update) f->pnlProxy->setEnabled(true);
        }
    } restore{this, button, update};
    if (!RunCheck(update, !update)) return;
    netkit::TServerInfo server;
    if (update) {
        server.host = S(UpdateServer->currentText());
        server.port = std::to_string(winsys::StrToIntDef(S(UpdatePort->text()), 0));
        server.path = tsNetSet->ServerAction();
    } else {
        server.host = ProxyTestHost();
        server.port = ProxyTestPort();
    }
    server.proxy = ProxyFromControls(tsProxySet->Controls());
    if (update && cbx_proxyusetype->currentIndex() == 2) server.proxy.ProxyEnable = false;
    const bool ok = RunNetConnectionTest(server);
    if (update)
        basalt::InfoMsgBox(ok ? "升级服务器通讯测试成功！" : "升级服务器通讯测试失败！");
    else
        basalt::InfoMsgBox(ok ? "代理服务器通讯测试成功！" : "代理服务器通讯测试失败！");
}

void Tfrm_NetConfignew::BtnTestUpdateClick() { ConnectionTest(true); }
void Tfrm_NetConfignew::BtnTestProxyClick() { ConnectionTest(false); }

void Tfrm_NetConfignew::BtnSaveClick() {
    if (BtnSave->text() == QStringLiteral("确定")) return;
    // Without an update server in the installation there is none to check
    // or store, and the proxy is still saved.
    const bool updateServer = tsNetSet->Found();
    if (!RunCheck(updateServer, true)) return;
    if (updateServer && pc->isTabVisible(pc->indexOf(tsNetSet)) &&
        !SaveUpdateServerAddress(S(UpdateServer->currentText()), S(UpdatePort->text())) && !tsNetSet->ReadOnly()) {
        basalt::InfoMsgBox("升级服务器地址保存失败。");
        return;
    }
    std::string failedFile;
    if (!StoreProxySettings(ProxyFromControls(tsProxySet->Controls()), tsProxySet->UseType(), {}, failedFile)) {
        basalt::WriteDebugLog("Tfrm_NetConfignew.BtnSaveClick: 写入失败 " + failedFile);
        basalt::InfoMsgBox("保存代理信息发生异常。");
        return;
    }
    if (restart_) {
        basalt::InfoMsgBox("您设置了协作客户机，需要重新启动系统。");
        RestartProgram();
        return;
    }
    basalt::InfoMsgBox("保存成功。");
    accept();
}

void Tfrm_NetConfignew::SetStatus(const QString& text, int kind) {
    statusKind_ = kind;
    static const QColor colours[] = {QColor(36, 162, 78), QColor(225, 126, 126), QColor(204, 204, 204)};
    static const QStyle::StandardPixmap pictures[] = {QStyle::SP_DialogApplyButton, QStyle::SP_MessageBoxCritical,
                                                      QStyle::SP_BrowserReload};
    lblKHJMsg->setText(text);
    QPalette p = lblKHJMsg->palette();
    p.setColor(QPalette::WindowText, colours[kind]);
    lblKHJMsg->setPalette(p);
    imgKHJMsg->setPixmap(style()->standardIcon(pictures[kind]).pixmap(16, 16));
    QApplication::processEvents();
}

void Tfrm_NetConfignew::btnXZCreateClick() {
    SetStatus(QStringLiteral("正在创建协作客户机..."), 2);
    const std::string host = winsys::Trim(S(edtHostIP->text()));
    if (host.empty()) {
        SetStatus(QStringLiteral("主机IP不能为空！"), 1);
        return;
    }
    // Created means the installation now names the host; only then does the
    // save restart the program as a cooperation client.
    std::string error;
    if (!CreateCooperationClient(host, error)) {
        SetStatus(Q("创建失败：" + error), 1);
        return;
    }
    SetStatus(QStringLiteral("创建成功。"), 0);
    restart_ = true;
}

void Tfrm_NetConfignew::btnRestoreDataClick() {
    if (!OpenDbBackupRestoreWindow(nullptr)) basalt::InfoMsgBox("数据恢复窗口无法打开。");
}

void Tfrm_NetConfignew::pcChange() {
    BtnSave->setText(pc->currentWidget() == tsDataRestore ? QStringLiteral("确定") : QStringLiteral("保存"));
}

bool ShowNetConfigNewDialog() {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_NetConfignew>();
    const bool saved = form->ShowModal() == QDialog::Accepted;
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return saved;
}

bool ShowNetConfigNewInParent(QWidget* parent) {
    if (!parent) return false;
    bool ok = false;
    vcl::RunOnMainThread(
        [&] {
            auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_NetConfignew>(parent);
            form->setWindowFlags(Qt::Widget);
            form->setParent(parent);
            form->setGeometry(parent->rect());
            form->setAttribute(Qt::WA_DeleteOnClose);
            form->show();
            ok = true;
        },
        true);
    return ok;
}

}  // namespace keelhub
