// The update-server and proxy pages of the network settings forms.
#include "portal/modules/netconfig/net_panels.h"

#include <QIntValidator>
#include <QLabel>

#include "portal/modules/netconfig/form_helpers.h"

namespace keelhub {

using netform::Caption;
using netform::Named;

namespace {

// Port boxes take digits only.
QLineEdit* PortBox(QWidget* parent, const char* name) {
    auto* e = Named(new QLineEdit(parent), name);
    e->setValidator(new QIntValidator(0, 99999, e));
    return e;
}

}  // namespace

TUpdateServerPanel::TUpdateServerPanel(QWidget* parent) : QWidget(parent) {
    Caption("升级服务器地址：", this, 10, 30, 120);
    UpdateServer = Named(new QComboBox(this), "UpdateServer");
    UpdateServer->setGeometry(136, 30, 250, 24);
    Caption("升级服务器端口：", this, 10, 66, 120);
    UpdatePort = PortBox(this, "UpdatePort");
    UpdatePort->setGeometry(136, 66, 100, 24);
    BtnTestUpdate = Named(new QPushButton(QStringLiteral("测试连接"), this), "BtnTestUpdate");
    BtnTestUpdate->setGeometry(136, 110, 90, 28);
    connect(UpdateServer, &QComboBox::currentIndexChanged, this, [this] { UpdateServerChange(); });
}

void TUpdateServerPanel::Load() {
    UpdateServer->clear();
    readOnly_ = true;
    servers_ = LoadUpdateServers();
    if (!servers_.found) return;
    readOnly_ = servers_.readOnly;
    UpdateServer->setEditable(!readOnly_);
    UpdatePort->setEnabled(!readOnly_);
    {
        const QSignalBlocker block(UpdateServer);
        for (const TCommuniServer& s : servers_.servers) UpdateServer->addItem(QString::fromStdString(s.ServerIP));
    }
    UpdateServer->setCurrentIndex(UpdateServer->count() - 1);
    UpdateServerChange();
}

void TUpdateServerPanel::UpdateServerChange() {
    const int i = UpdateServer->currentIndex();
    if (i >= 0 && i < static_cast<int>(servers_.servers.size())) {
        UpdatePort->setText(QString::number(servers_.servers[static_cast<size_t>(i)].Port));
        serverAction_ = servers_.servers[static_cast<size_t>(i)].ServerAction;
    } else if (readOnly_) {
        UpdatePort->clear();
        serverAction_.clear();
    }
}

TProxyPanel::TProxyPanel(QWidget* parent) : QWidget(parent) {
    chkUseProxy = Named(new QCheckBox(QStringLiteral("使用代理服务器"), this), "chkUseProxy");
    chkUseProxy->setGeometry(14, 8, 200, 22);
    pnlProxy = Named(new QWidget(this), "pnlProxy");
    pnlProxy->setGeometry(0, 32, 465, 196);
    Caption("代理类型：", pnlProxy, 4, 2, 80);
    cbxProxySvrType = Named(new QComboBox(pnlProxy), "cbxProxySvrType");
    cbxProxySvrType->addItems({QStringLiteral("HTTP代理"), QStringLiteral("SOCKET4代理"), QStringLiteral("SOCKET5代理")});
    cbxProxySvrType->setGeometry(88, 2, 130, 24);
    Caption("服务器地址：", pnlProxy, 4, 34, 80);
    edtProxySvrAddress = Named(new QLineEdit(pnlProxy), "edtProxySvrAddress");
    edtProxySvrAddress->setGeometry(88, 34, 210, 24);
    Caption("端口：", pnlProxy, 300, 34, 50);
    edtProxySvrPort = PortBox(pnlProxy, "edtProxySvrPort");
    edtProxySvrPort->setGeometry(352, 34, 106, 24);
    // The use types are long texts: their list has a row of its own.
    Caption("使用方式：", pnlProxy, 4, 66, 80);
    cbx_proxyusetype = Named(new QComboBox(pnlProxy), "cbx_proxyusetype");
    cbx_proxyusetype->setGeometry(88, 66, 370, 24);
    chkProxyUserValidate = Named(new QCheckBox(QStringLiteral("需要用户验证"), pnlProxy), "chkProxyUserValidate");
    chkProxyUserValidate->setGeometry(14, 98, 200, 22);
    Caption("用户名：", pnlProxy, 4, 124, 80);
    edtProxyUserName = Named(new QLineEdit(pnlProxy), "edtProxyUserName");
    edtProxyUserName->setGeometry(88, 124, 130, 24);
    Caption("密码：", pnlProxy, 222, 124, 76);
    edtProxyUserPwd = Named(new QLineEdit(pnlProxy), "edtProxyUserPwd");
    edtProxyUserPwd->setEchoMode(QLineEdit::Password);
    edtProxyUserPwd->setGeometry(300, 124, 158, 24);
    BtnTestProxy = Named(new QPushButton(QStringLiteral("测试连接"), pnlProxy), "BtnTestProxy");
    BtnTestProxy->setGeometry(88, 160, 90, 28);
    connect(chkUseProxy, &QCheckBox::clicked, this, [this] { EnableProxyControls(); });
    connect(chkProxyUserValidate, &QCheckBox::clicked, this, [this] { chkProxyUserValidateClick(); });
    connect(cbxProxySvrType, &QComboBox::currentIndexChanged, this, [this] { EnableProxyControls(); });
}

void TProxyPanel::Load(const std::string& useTypeTexts) {
    const TStoredProxy stored = LoadStoredProxy();
    cbx_proxyusetype->clear();
    for (const std::string& item : ProxyUseTypeItems(useTypeTexts)) cbx_proxyusetype->addItem(QString::fromStdString(item));
    const bool known = stored.useType >= 0 && stored.useType < cbx_proxyusetype->count();
    cbx_proxyusetype->setCurrentIndex(known ? stored.useType : 0);
    ShowProxy(stored.proxy);
}

void TProxyPanel::ShowProxy(const netkit::TProxyInfor& proxy) {
    {
        const QSignalBlocker block(cbxProxySvrType);
        cbxProxySvrType->setCurrentIndex(proxy.ProxyMode <= 2 ? proxy.ProxyMode : 0);
    }
    shownType_ = cbxProxySvrType->currentIndex();
    chkUseProxy->setChecked(proxy.ProxyEnable);
    edtProxySvrAddress->setText(QString::fromStdString(proxy.ProxyServer));
    edtProxySvrPort->setText(QString::number(proxy.ProxyPort));
    chkProxyUserValidate->setChecked(proxy.ProxyAuthor);
    edtProxyUserName->setText(QString::fromStdString(proxy.ProxyUser));
    edtProxyUserPwd->setText(QString::fromStdString(proxy.ProxyPassword));
    EnableProxyControls();
}

void TProxyPanel::EnableProxyControls() {
    const bool use = chkUseProxy->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cbxProxySvrType, edtProxySvrAddress, edtProxySvrPort, BtnTestProxy,
                                                      chkProxyUserValidate, cbx_proxyusetype})
        w->setEnabled(use);
    // Another type of proxy is another server: its usual port, no address.
    if (cbxProxySvrType->currentIndex() != shownType_) {
        edtProxySvrPort->setText(cbxProxySvrType->currentIndex() == 0 ? QStringLiteral("8080") : QStringLiteral("1080"));
        edtProxySvrAddress->clear();
        shownType_ = cbxProxySvrType->currentIndex();
    }
    if (cbxProxySvrType->currentIndex() == 1) {
        chkProxyUserValidate->setChecked(false);
        chkProxyUserValidate->setEnabled(false);
    }
    chkProxyUserValidateClick();
}

void TProxyPanel::chkProxyUserValidateClick() {
    const bool credentials = chkProxyUserValidate->isChecked() && chkProxyUserValidate->isEnabled();
    edtProxyUserName->setEnabled(credentials);
    edtProxyUserPwd->setEnabled(credentials);
}

TProxyControls TProxyPanel::Controls() const {
    TProxyControls c;
    c.use = chkUseProxy->isChecked();
    c.typeIndex = cbxProxySvrType->currentIndex();
    c.address = edtProxySvrAddress->text().toStdString();
    c.port = edtProxySvrPort->text().toStdString();
    c.authenticate = chkProxyUserValidate->isChecked();
    c.user = edtProxyUserName->text().toStdString();
    c.password = edtProxyUserPwd->text().toStdString();
    return c;
}

QWidget* TProxyPanel::FieldOf(TNetCheckFailure::Field field) const {
    switch (field) {
        case TNetCheckFailure::ProxyAddress: return edtProxySvrAddress;
        case TNetCheckFailure::ProxyPort: return edtProxySvrPort;
        case TNetCheckFailure::ProxyUser: return edtProxyUserName;
        case TNetCheckFailure::ProxyPassword: return edtProxyUserPwd;
        default: return nullptr;
    }
}

}  // namespace keelhub
