// The network and business-server settings view.
#include "portal/modules/netconfig/frm_net_config_inner.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QIntValidator>

#include "contracts/portal/view_module_exports.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/modules/netconfig/form_helpers.h"

namespace keelhub {

using netform::Q;
using netform::Trimmed;

namespace {

constexpr int kKindRole = Qt::UserRole;
constexpr int kAppRole = Qt::UserRole + 1;
constexpr int kMbYesNoQuestion = 4 | 0x20;
constexpr int kIdYes = 6;
const char kUpdateNode[] = "升级服务器";
const char kProxyNode[] = "代理服务器";
const char kBusinessNode[] = "业务服务器";


QTreeWidgetItem* Node(QTreeWidget* tv, QTreeWidgetItem* parent, const QString& caption, const char* kind,
                      const std::string& app = {}) {
    auto* item = parent ? new QTreeWidgetItem(parent, {caption}) : new QTreeWidgetItem(tv, {caption});
    item->setData(0, kKindRole, QString::fromUtf8(kind));
    item->setData(0, kAppRole, Q(app));
    return item;
}

}  // namespace

Tfrm_NetConfigInner::Tfrm_NetConfigInner(QWidget* parent) : kit::Tfrm_CustomEx(parent) {
    setObjectName(QStringLiteral("frm_NetConfigInner"));
    setWindowTitle(QStringLiteral("网络参数设置"));
    resize(760, 420);
    tbtnSave = new QPushButton(QStringLiteral("保存"), pnlToolBar);
    tbtnSave->setObjectName(QStringLiteral("tbtnSave"));
    tbtnSave->setGeometry(8, 4, 72, 26);
    tbtnClose = new QPushButton(QStringLiteral("关闭"), pnlToolBar);
    tbtnClose->setObjectName(QStringLiteral("tbtnClose"));
    tbtnClose->setGeometry(86, 4, 72, 26);

    auto* treeGroup = new QGroupBox(QStringLiteral("设置项"), pnlClient);
    treeGroup->setGeometry(8, 8, 190, 360);
    tv = new QTreeWidget(treeGroup);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setGeometry(8, 22, 174, 330);
    lblCaption = new QLabel(pnlClient);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setGeometry(208, 8, 540, 24);
    pages = new QStackedWidget(pnlClient);
    pages->setObjectName(QStringLiteral("pages"));
    pages->setGeometry(206, 36, 550, 332);
    upgradeserver = new TUpdateServerPanel(pages);
    upgradeserver->setObjectName(QStringLiteral("upgradeserver"));
    proxyserver = new TProxyPanel(pages);
    proxyserver->setObjectName(QStringLiteral("proxyserver"));
    // This view names the SOCKS proxies as such (the login's dialog keeps
    // its own wording); the index is the stored proxy mode either way.
    proxyserver->cbxProxySvrType->setItemText(1, QStringLiteral("SOCKS4代理"));
    proxyserver->cbxProxySvrType->setItemText(2, QStringLiteral("SOCKS5代理"));
    receiveserver = new QWidget(pages);
    receiveserver->setObjectName(QStringLiteral("receiveserver"));
    pages->addWidget(upgradeserver);
    pages->addWidget(proxyserver);
    pages->addWidget(receiveserver);
    lblHint = new QLabel(QStringLiteral("进行业务子系统服务器参数的配置"), receiveserver);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setGeometry(10, 10, 400, 24);
    for (int k = 0; k < kBusinessRows; ++k) {
        const int y = 12 + k * 44;
        const QString n = QString::number(k + 1);
        lblTip[k] = new QLabel(receiveserver);
        lblTip[k]->setObjectName("lblTip" + n);
        lblTip[k]->setGeometry(4, y, 170, 24);
        lblTip[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cmbaddr[k] = new QComboBox(receiveserver);
        cmbaddr[k]->setObjectName("cmbaddr" + n);
        cmbaddr[k]->setGeometry(178, y, 200, 24);
        edtaddr[k] = new QLineEdit(receiveserver);
        edtaddr[k]->setObjectName("edtaddr" + n);
        edtaddr[k]->setGeometry(178, y, 200, 24);
        edtport[k] = new QLineEdit(receiveserver);
        edtport[k]->setObjectName("edtport" + n);
        edtport[k]->setGeometry(384, y, 64, 24);
        edtport[k]->setValidator(new QIntValidator(0, 99999, edtport[k]));
        btnTestCon[k] = new QPushButton(QStringLiteral("测试连接"), receiveserver);
        btnTestCon[k]->setObjectName("btnTestCon" + n);
        btnTestCon[k]->setGeometry(454, y - 2, 84, 28);
        connect(edtaddr[k], &QLineEdit::editingFinished, this, [this, k] { edtaddrExit(k + 1, true); });
        connect(edtport[k], &QLineEdit::editingFinished, this, [this, k] { edtaddrExit(k + 1, false); });
        connect(cmbaddr[k], &QComboBox::activated, this, [this, k] { cmbaddrChange(k + 1); });
        connect(btnTestCon[k], &QPushButton::clicked, this, [this, k] { btnTestConClick(k + 1); });
    }
    connect(tbtnSave, &QPushButton::clicked, this, [this] { tbtnSaveClick(); });
    connect(tbtnClose, &QPushButton::clicked, this, [this] { tbtnCloseClick(); });
    connect(tv, &QTreeWidget::currentItemChanged, this, [this] { tvClick(); });
    connect(upgradeserver->BtnTestUpdate, &QPushButton::clicked, this, [this] { BtnTestUpdateClick(); });
    connect(proxyserver->BtnTestProxy, &QPushButton::clicked, this, [this] { BtnTestProxyClick(); });
    connect(upgradeserver->UpdatePort, &QLineEdit::editingFinished, this, [this] {
        if (winsys::StrToIntDef(Trimmed(upgradeserver->UpdatePort->text()), 0) > 65535)
            upgradeserver->UpdatePort->setText(QStringLiteral("65535"));
    });
    connect(proxyserver->edtProxySvrPort, &QLineEdit::editingFinished, this, [this] {
        if (winsys::StrToIntDef(Trimmed(proxyserver->edtProxySvrPort->text()), 0) > 65535)
            proxyserver->edtProxySvrPort->setText(QStringLiteral("65535"));
    });
    FormCreate();
}

void Tfrm_NetConfigInner::FormCreate() {
    BuildTree();
    upgradeserver->Load();
    proxyserver->Load(basalt::GetSysConfigParam("SysCofig", "proxystr", ""));
    tv->expandAll();
    if (tv->topLevelItemCount() > 0) tv->setCurrentItem(tv->topLevelItem(0));
    tvClick();
}

void Tfrm_NetConfigInner::BuildTree() {
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    const std::string microCode = micro ? micro->appCode : std::string();
    const QSignalBlocker block(tv);
    if (basalt::GetSubAppIndividuationParam(microCode, "upgradeServVisible", "1") == "1")
        Node(tv, nullptr, QString::fromUtf8(kUpdateNode), "update");
    Node(tv, nullptr, QString::fromUtf8(kProxyNode), "proxy");
    if (basalt::GetSubAppIndividuationParam(microCode, "businessServVisible", "1") != "1") return;
    QTreeWidgetItem* business = Node(tv, nullptr, QString::fromUtf8(kBusinessNode), "other");
    for (const std::string& code : basalt::GetEnabledSubAppCodeList()) {
        const basalt::SubAppInfo* app = basalt::GetpSubAppInfo(code);
        if (!app || winsys::Trim(app->comConfigFile).empty() || ListedEntries(*app).empty()) continue;
        Node(tv, business, Q(app->appName), "other", code);
    }
}

std::string Tfrm_NetConfigInner::CurrentAppCode() const { return shownApp_; }

void Tfrm_NetConfigInner::tvClick() {
    QTreeWidgetItem* node = tv->currentItem();
    if (!node) return;
    // The page left behind keeps what was typed on it: its change is
    // remembered before the next page's snapshot is taken.
    if (snapshotTaken_ && Snapshot() != snapshot_) unsaved_ = true;
    const QString caption = node->text(0);
    if (caption == QString::fromUtf8(kUpdateNode)) {
        kind_ = "update";
        pages->setCurrentWidget(upgradeserver);
    } else if (caption == QString::fromUtf8(kProxyNode) && node->parent() == nullptr) {
        kind_ = "proxy";
        pages->setCurrentWidget(proxyserver);
    } else {
        kind_ = "other";
        pages->setCurrentWidget(receiveserver);
        ShowBusinessPage(node);
    }
    lblCaption->setText(" " + caption + "参数 ");
    snapshot_ = Snapshot();
    snapshotTaken_ = true;
}

void Tfrm_NetConfigInner::ShowBusinessPage(QTreeWidgetItem* node) {
    for (int k = 0; k < kBusinessRows; ++k) {
        for (QWidget* w : std::initializer_list<QWidget*>{lblTip[k], edtaddr[k], edtport[k], btnTestCon[k], cmbaddr[k]})
            w->setVisible(false);
        edtaddr[k]->clear();
        edtport[k]->clear();
        cmbaddr[k]->clear();
    }
    shownApp_ = node->data(0, kAppRole).toString().toStdString();
    listed_.clear();
    if (const basalt::SubAppInfo* app = shownApp_.empty() ? nullptr : basalt::GetpSubAppInfo(shownApp_))
        listed_ = ListedEntries(*app);
    const int rows = std::min<int>(static_cast<int>(listed_.size()), kBusinessRows);
    lblHint->setVisible(rows == 0);
    for (int k = 0; k < rows; ++k) {
        const TCommuniDisplay& d = listed_[static_cast<size_t>(k)];
        lblTip[k]->setText(d.description.empty() ? node->text(0) + "服务器" + QString::number(k + 1) + "："
                                                 : Q(d.description + "："));
        const TMyServerInfo& first = d.servers.front();
        edtaddr[k]->setText(Q(first.address));
        edtaddr[k]->setProperty("path", Q(first.path));
        edtaddr[k]->setToolTip(Q(first.path));
        // A server without a port (a new installation's) shows an empty box, not 0.
        edtport[k]->setText(first.port > 0 ? QString::number(first.port) : QString());
        for (const TMyServerInfo& s : d.servers)
            cmbaddr[k]->addItem(Q(s.address), Q(std::to_string(s.port) + "_" + s.path));
        const bool pick = d.readOnly && d.servers.size() > 1;
        if (pick) {
            if (!d.ip.empty()) edtaddr[k]->setText(Q(d.ip));
            if (!d.port.empty()) edtport[k]->setText(Q(d.port));
            // The address box lies over the list's text, its arrow stays free.
            edtaddr[k]->setGeometry(cmbaddr[k]->x(), cmbaddr[k]->y(), cmbaddr[k]->width() - 22, cmbaddr[k]->height());
            edtaddr[k]->raise();
        } else {
            edtaddr[k]->setGeometry(cmbaddr[k]->geometry());
        }
        cmbaddr[k]->setVisible(pick);
        for (QWidget* w : std::initializer_list<QWidget*>{lblTip[k], edtaddr[k], edtport[k], btnTestCon[k]})
            w->setVisible(true);
        for (bool address : {true, false}) {
            QLineEdit* box = address ? edtaddr[k] : edtport[k];
            const TNetModify* m = modifications_.Find(shownApp_, k + 1, address ? "SERVERIP" : "PORT");
            if (m && Trimmed(box->text()) != m->value) box->setText(Q(m->value));
            box->setReadOnly(d.readOnly);
        }
    }
}

void Tfrm_NetConfigInner::edtaddrExit(int row, bool address) {
    if (row < 1 || row > static_cast<int>(std::min<size_t>(listed_.size(), kBusinessRows))) return;
    QLineEdit* box = address ? edtaddr[row - 1] : edtport[row - 1];
    if (!address && winsys::StrToIntDef(Trimmed(box->text()), 0) > 65535) box->setText(QStringLiteral("65535"));
    const std::string field = address ? "SERVERIP" : "PORT";
    modifications_.Leave(shownApp_, row, field, Trimmed(box->text()),
                         StoredRowValue(listed_[static_cast<size_t>(row - 1)], field));
}

void Tfrm_NetConfigInner::cmbaddrChange(int row) {
    if (row < 1 || row > kBusinessRows) return;
    QComboBox* list = cmbaddr[row - 1];
    const std::string kept = list->currentData().toString().toStdString();
    const auto cut = kept.find('_');
    edtaddr[row - 1]->setText(list->currentText());
    edtport[row - 1]->setText(
        QString::number(winsys::StrToIntDef(kept.substr(0, cut == std::string::npos ? kept.size() : cut), 5001)));
    const QString path = cut == std::string::npos ? QString() : Q(kept.substr(cut + 1));
    edtaddr[row - 1]->setProperty("path", path);
    edtaddr[row - 1]->setToolTip(path);
    edtaddrExit(row, true);
    edtaddrExit(row, false);
}

void Tfrm_NetConfigInner::btnTestConClick(int row) {
    if (row < 1 || row > kBusinessRows) return;
    netkit::TServerInfo server;
    server.host = Trimmed(edtaddr[row - 1]->text());
    server.port = Trimmed(edtport[row - 1]->text());
    server.path = edtaddr[row - 1]->property("path").toString().toStdString();
    server.proxy = ProxyFromControls(proxyserver->Controls());
    if (proxyserver->UseType() == 1) server.proxy.ProxyEnable = false;
    basalt::InfoMsgBox(RunNetConnectionTest(server) ? "接收服务器通讯测试成功！" : "接收服务器通讯测试失败！");
}

void Tfrm_NetConfigInner::SelectNode(const QString& caption) {
    const auto found = tv->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    if (!found.isEmpty()) tv->setCurrentItem(found.front());
}

bool Tfrm_NetConfigInner::RunCheck(bool update, bool proxy) {
    const TNetCheckTexts texts = ViewCheckTexts();
    std::optional<TNetCheckFailure> failure;
    const bool updateShown = !tv->findItems(QString::fromUtf8(kUpdateNode), Qt::MatchExactly).isEmpty();
    if (update && updateShown)
        failure = CheckUpdateServer(Trimmed(upgradeserver->UpdateServer->currentText()), Trimmed(upgradeserver->UpdatePort->text()),
                                    texts);
    if (!failure && proxy) failure = CheckProxy(proxyserver->Controls(), texts);
    if (!failure) return true;
    basalt::InfoMsgBox(failure->message);
    QWidget* field = proxyserver->FieldOf(failure->field);
    SelectNode(QString::fromUtf8(field ? kProxyNode : kUpdateNode));
    if (!field)
        field = failure->field == TNetCheckFailure::UpdateServer ? static_cast<QWidget*>(upgradeserver->UpdateServer)
                                                                 : upgradeserver->UpdatePort;
    if (field->isEnabled()) field->setFocus();
    return false;
}

void Tfrm_NetConfigInner::ConnectionTest(bool update) {
    QPushButton* button = update ? upgradeserver->BtnTestUpdate : proxyserver->BtnTestProxy;
    button->setEnabled(false);
    if (!update) proxyserver->pnlProxy->setEnabled(false);
    const bool passed = RunCheck(update, !update);
    bool ok = false;
    if (passed) {
        netkit::TServerInfo server;
        if (update) {
            std::string host = Trimmed(upgradeserver->UpdateServer->currentText());
            if (winsys::StartsText("http://", host)) host = host.substr(7);
            server.host = host;
            server.port = std::to_string(winsys::StrToIntDef(Trimmed(upgradeserver->UpdatePort->text()), 0));
            const std::string hint = upgradeserver->UpdateServer->toolTip().toStdString();
            server.path = hint.empty() ? upgradeserver->ServerAction() : hint;
        } else {
            server.host = ProxyTestHost();
            server.port = ProxyTestPort();
        }
        server.proxy = ProxyFromControls(proxyserver->Controls());
        if (update && proxyserver->UseType() == 2) server.proxy.ProxyEnable = false;
        ok = RunNetConnectionTest(server);
    }
    button->setEnabled(true);
    if (!update) proxyserver->pnlProxy->setEnabled(true);
    if (!passed) return;
    if (kind_ == "proxy")
        basalt::InfoMsgBox(ok ? "代理服务器通讯测试成功！" : "代理服务器通讯测试失败！");
    else if (kind_ == "update")
        basalt::InfoMsgBox(ok ? "升级服务器通讯测试成功！" : "更新服务器通讯测试失败！");
    else
        basalt::InfoMsgBox(ok ? "服务器通讯测试成功" : "服务器通讯测试失败！");
}

void Tfrm_NetConfigInner::BtnTestUpdateClick() { ConnectionTest(true); }
void Tfrm_NetConfigInner::BtnTestProxyClick() { ConnectionTest(false); }

void Tfrm_NetConfigInner::tbtnSaveClick() {
    saved_ = false;
    // A box being typed in has not been left yet.
    for (int k = 0; k < kBusinessRows; ++k)
        if (edtaddr[k]->isVisibleTo(this)) {
            edtaddrExit(k + 1, true);
            edtaddrExit(k + 1, false);
        }
    // An installation without an update server (no entry in the main
    // communication file) has none to check or store: its empty box must
    // not hold back the business servers.
    const bool updateServer = upgradeserver->Found();
    if (!RunCheck(updateServer, true)) return;

    // What could not be stored is told, not passed over: the clerk would
    // otherwise believe the settings in place.
    std::vector<std::string> failures;
    if (updateServer && !tv->findItems(QString::fromUtf8(kUpdateNode), Qt::MatchExactly).isEmpty() &&
        !SaveUpdateServerAddress(Trimmed(upgradeserver->UpdateServer->currentText()), Trimmed(upgradeserver->UpdatePort->text())) &&
        !upgradeserver->ReadOnly())
        failures.push_back("升级服务器地址");
    std::string failedFile;
    if (!StoreProxySettings(ProxyFromControls(proxyserver->Controls()), proxyserver->UseType(),
                            {basalt::GetSubAppUserConfigFile(""), basalt::GetSubAppCommonUserConfigFile("")},
                            failedFile))
        failures.push_back("代理服务器设置（" + failedFile + "）");

    if (!modifications_.Items().empty()) {
        for (int k = 0; k < kBusinessRows; ++k) {
            if (!edtport[k]->isVisibleTo(this)) continue;
            const int port = winsys::StrToIntDef(Trimmed(edtport[k]->text()), -1);
            if (port < 0 || port > 65535) {
                basalt::InfoMsgBox("服务器端口号不能大于65535！");
                edtport[k]->setFocus();
                return;
            }
        }
        for (const TNetModify& m : modifications_.Items()) {
            std::string error;
            if (!StoreNetModify(m, error)) failures.push_back("业务服务器设置（" + error + "）");
        }
    }
    if (!failures.empty()) {
        std::string text = "以下设置保存失败：";
        for (const std::string& f : failures) text += "\n" + f;
        basalt::InfoMsgBox(text);
        return;
    }
    saved_ = true;
    unsaved_ = false;
    snapshot_ = Snapshot();
    spToolPageFormClick();
    basalt::InfoMsgBox("保存成功。");
}

std::string Tfrm_NetConfigInner::Snapshot() const {
    std::string out;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!w->isVisibleTo(this)) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The text of a combo box's own line edit is read from the box.
            if (!qobject_cast<QComboBox*>(e->parentWidget())) out += e->text().toStdString();
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            out += c->currentText().toStdString();
        } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
            out += b->isChecked() ? "是" : "否";
        }
    }
    return out;
}

bool Tfrm_NetConfigInner::FormCloseQuery() {
    if (!unsaved_ && Snapshot() == snapshot_) return true;
    if (basalt::InfoMsgBox("是否保存您当前的修改？", kMbYesNoQuestion) != kIdYes) return true;
    tbtnSaveClick();
    return saved_;
}

void Tfrm_NetConfigInner::closeEvent(QCloseEvent* e) {
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

void Tfrm_NetConfigInner::tbtnCloseClick() { close(); }

Tfrm_NetConfigInner* ShowNetConfigInner(QWidget* parent) {
    auto* view = new Tfrm_NetConfigInner(parent);
    view->CompleteConstruction();
    // The container finds the page it is handed by this handle.
    view->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(view->Handle()));
    view->setAttribute(Qt::WA_DeleteOnClose);
    if (parent) {
        view->setGeometry(parent->rect());
        view->show();
    }
    return view;
}

}  // namespace keelhub
