// The database connection settings dialog.
#include "portal/modules/netconfig/frm_db_config.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QShowEvent>

#include "platform/basalt/runtime.h"
#include "platform/lumaskin/controls.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/netconfig/form_helpers.h"

namespace keelhub {

using netform::Q;

namespace {

// Shows the connections as a tree and the chosen one's values in boxes, and saves what was edited.
// Each tree item carries its record and connection index, from which tvClick sets record_ and
// connection_ and calls ShowConnection. That gives each visible box the key it stands for, and
// edtdbnameExit uses this key to put the box's text into modifications_. records_ keeps the stored
// values until BtnSaveClick hands both to StoreDBModifications, so an edit survives a change of
// the tree item.
constexpr int kRecordRole = Qt::UserRole;
constexpr int kConnectionRole = Qt::UserRole + 1;
constexpr char kKeyProperty[] = "connKey";


}  // namespace

Tfrm_DBConfig::Tfrm_DBConfig(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_DBConfig"));
    SetClientSize(620, 400);
    SetSysTitle(QStringLiteral("数据库参数设置"));
    RealignBody();

    auto* treeGroup = new QGroupBox(QStringLiteral("设置项"), pnl_client);
    treeGroup->setGeometry(8, 4, 200, 388);
    tv = new QTreeWidget(treeGroup);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setGeometry(8, 22, 184, 358);

    auto* group = new QGroupBox(QStringLiteral("参数"), pnl_client);
    group->setObjectName(QStringLiteral("gbParams"));
    group->setGeometry(216, 4, 396, 388);
    auto label = [group](const char* text, const char* name) {
        auto* l = new QLabel(QString::fromUtf8(text), group);
        l->setObjectName(QString::fromUtf8(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto edit = [group](const char* name) {
        auto* e = new QLineEdit(group);
        e->setObjectName(QString::fromUtf8(name));
        return e;
    };
    label("连接名称：", "lblName")->setGeometry(8, 28, 96, 24);
    edtname = edit("edtname");
    edtname->setGeometry(108, 28, 270, 24);
    edtname->setReadOnly(true);
    label("连接类型：", "lblType")->setGeometry(8, 62, 96, 24);
    edttype = edit("edttype");
    edttype->setGeometry(108, 62, 150, 24);
    edttype->setReadOnly(true);
    cbxtype = new QComboBox(group);
    cbxtype->setObjectName(QStringLiteral("cbxtype"));
    cbxtype->setGeometry(108, 62, 150, 24);
    // The order matters: ShowConnection picks index 0 for SQLITE3 and 1 for MYSQL.
    cbxtype->addItem(QStringLiteral("SQLITE3"));
    cbxtype->addItem(QStringLiteral("MYSQL"));
    cbxtype->setVisible(false);
    // Connected after the items are added, because the first addItem already changes the current
    // text and would call the handler before the boxes exist.
    connect(cbxtype, &QComboBox::currentTextChanged, this, [this] { cbxtypeChange(); });
    cbxuse = new QCheckBox(QStringLiteral("是否使用连接"), group);
    cbxuse->setObjectName(QStringLiteral("cbxuse"));
    cbxuse->setGeometry(268, 62, 120, 24);
    cbxuse->setEnabled(false);
    lblDBName = label("数据库名:", "lblDBName");
    edtdbname = edit("edtdbname");
    lblIP = label("主机名：", "lblIP");
    edtip = edit("edtip");
    lblPort = label("端口：", "lblPort");
    edtport = edit("edtport");
    lblUser = label("用户：", "lblUser");
    edtuser = edit("edtuser");
    lblPass = label("密码：", "lblPass");
    edtpass = edit("edtpass");
    edtpass->setEchoMode(QLineEdit::Password);
    lblCA = label("CA证书：", "lblCA");
    edtca = edit("edtca");
    edtca->setToolTip(QStringLiteral("服务器在其他计算机上时，用来检查服务器证书的CA证书文件（PEM）；空：系统的证书"));
    btnca = new QPushButton(QStringLiteral("选择..."), group);
    btnca->setObjectName(QStringLiteral("btnca"));
    btnca->setAutoDefault(false);
    connect(btnca, &QPushButton::clicked, this, [this] { btncaClick(); });
    lblTimeout = label("超时(秒)：", "lblTimeout");
    edttimeout = edit("edttimeout");
    edttimeout->setToolTip(QStringLiteral("服务器回答的等待上限，1至300秒"));
    // Boxes() returns the member pointers, so each box must have been created by now.
    // editingFinished comes on Enter or loss of focus, not on setText.
    for (QLineEdit* box : Boxes())
        connect(box, &QLineEdit::editingFinished, this, [this, box] { edtdbnameExit(box); });

    BtnSave = new lumaskin::TModalSpeedButton(pnl_bottom);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnSave->setText(QStringLiteral("确定"));
    BtnSave->setGeometry(440, 8, 80, 28);
    BtnSave->setDefault(true);
    BtnClose = new lumaskin::TModalSpeedButton(pnl_bottom);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setText(QStringLiteral("关闭"));
    BtnClose->setGeometry(530, 8, 80, 28);
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(tv, &QTreeWidget::itemClicked, this, [this] { tvClick(); });
    // The current item also changes by keyboard, which itemClicked misses. A click that changes it
    // runs tvClick twice, which only shows the same item again.
    connect(tv, &QTreeWidget::currentItemChanged, this, [this] { tvClick(); });

    records_ = LoadDBConfigRecords();
    {
        // Keeps tvClick from running while the tree is filled and the first item chosen; the call
        // after this block then shows that item once.
        const QSignalBlocker block(tv);
        for (size_t i = 0; i < records_.size(); ++i) {
            const TDBAppRecord& r = records_[i];
            auto* root = new QTreeWidgetItem(tv, {Q(r.appName.empty() ? r.appCode : r.appName)});
            root->setData(0, kRecordRole, static_cast<int>(i));
            root->setData(0, kConnectionRole, -1);
            // With one connection the root itself stands for it; with two or more each gets a
            // child and the root shows no values.
            if (r.connections.size() >= 2)
                for (size_t k = 0; k < r.connections.size(); ++k) {
                    auto* child = new QTreeWidgetItem(root, {Q(r.connections[k].Value("DISPLAY"))});
                    child->setData(0, kRecordRole, static_cast<int>(i));
                    child->setData(0, kConnectionRole, static_cast<int>(k));
                }
        }
        tv->expandAll();
        if (tv->topLevelItemCount() > 0) tv->setCurrentItem(tv->topLevelItem(0));
    }
    tvClick();
}

// The boxes that can carry a key; edtname and edttype stay out because they are read-only. A new
// box must be added here to be hidden, cleared and saved like the others.
std::vector<QLineEdit*> Tfrm_DBConfig::Boxes() const {
    return {edtdbname, edtip, edtport, edtuser, edtpass, edtca, edttimeout};
}

void Tfrm_DBConfig::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomDlgNew::showEvent(e);
    tv->setFocus();
}

void Tfrm_DBConfig::tvClick() {
    QTreeWidgetItem* item = tv->currentItem();
    if (!item) return;
    record_ = item->data(0, kRecordRole).toInt();
    const int k = item->data(0, kConnectionRole).toInt();
    const TDBAppRecord& r = records_[static_cast<size_t>(record_)];
    if (item->childCount() > 0) {
        connection_ = -1;
        ShowConnection(nullptr);
        return;
    }
    // A child has its own index. A root without children has -1, which becomes 0 when the record
    // has its single connection and stays -1 when it has none.
    connection_ = k >= 0 ? k : (r.connections.empty() ? -1 : 0);
    ShowConnection(connection_ >= 0 ? &r.connections[static_cast<size_t>(connection_)] : nullptr);
}

// record_ and connection_ must be valid indexes here. The row gives the height: row 0 lies at 96,
// row 6 at 96 + 6 * 34 = 300.
void Tfrm_DBConfig::ShowBox(QLabel* l, QLineEdit* box, const char* key, int row) {
    constexpr int kLeft = 8, kTop = 96, kStep = 34;
    const int y = kTop + row * kStep;
    l->setGeometry(kLeft, y, 96, 24);
    box->setGeometry(kLeft + 100, y, 270, 24);
    box->setProperty(kKeyProperty, QString::fromUtf8(key));
    const TDBConnection& c = records_[static_cast<size_t>(record_)].connections[static_cast<size_t>(connection_)];
    const TDBModify* m = modifications_.Find(records_[static_cast<size_t>(record_)].appCode, c.Value("NAME"), key);
    // A pending edit wins over the stored value, so text typed earlier comes back when the item is
    // shown again.
    box->setText(Q(m ? m->value : DBDetailShown(c, key)));
    l->setVisible(true);
    box->setVisible(true);
}

void Tfrm_DBConfig::ShowConnection(const TDBConnection* c) {
    const std::vector<QLabel*> labels = {lblDBName, lblIP, lblPort, lblUser, lblPass, lblCA, lblTimeout};
    for (QLabel* l : labels) l->setVisible(false);
    btnca->setVisible(false);
    for (QLineEdit* b : Boxes()) {
        b->setVisible(false);
        // Without the key edtdbnameExit ignores the box; otherwise text left from another
        // connection could be saved under this one.
        b->setProperty(kKeyProperty, QVariant());
    }
    for (QWidget* w : std::initializer_list<QWidget*>{edtname, edttype, cbxuse}) w->setVisible(c != nullptr);
    cbxtype->setVisible(false);
    if (!c) return;
    edtname->setText(Q(c->Value("NAME")));
    // Takes a pending DBTYPE edit into account, so a new choice brings up its boxes before
    // anything is stored.
    const std::string type = winsys::AsciiUpper(Shown(*c, "DBTYPE"));
    edttype->setText(Q(type));
    if (CanChooseDBType(*c)) {
        // Setting the index is not a choice of the user: unblocked, it could call cbxtypeChange,
        // which records an edit and comes back here.
        const QSignalBlocker block(cbxtype);
        cbxtype->setCurrentIndex(type == "MYSQL" ? 1 : 0);
        edttype->setVisible(false);
        cbxtype->setVisible(true);
    }
    const std::string enable = c->Value("ENABLE");
    cbxuse->setChecked(winsys::SameText(enable, "true") || enable == "1");
    if (type == "MYSQL") {
        // A server: host and port, the database, the account.
        lblDBName->setText(QStringLiteral("数据库名:"));
        ShowBox(lblIP, edtip, "DATASOURCE", 0);
        ShowBox(lblPort, edtport, "PORT", 1);
        ShowBox(lblDBName, edtdbname, "INITIAL_CATALOG", 2);
        ShowBox(lblUser, edtuser, "USERID", 3);
        ShowBox(lblPass, edtpass, "PASSWORD", 4);
        ShowBox(lblCA, edtca, "SSL_CA", 5);
        // ShowBox has just set the width to 270, so this gives 200 each time and does not add up.
        // The button then starts at 313 and ends at 376, in line with the other boxes to within a
        // pixel.
        edtca->resize(edtca->width() - 70, edtca->height());
        btnca->setGeometry(edtca->geometry().right() + 6, edtca->y(), 64, edtca->height());
        btnca->setVisible(true);
        ShowBox(lblTimeout, edttimeout, "TIMEOUT", 6);
        edttimeout->resize(80, edttimeout->height());
    } else if (type == "MSSQLSERVER") {
        lblDBName->setText(QStringLiteral("数据库名:"));
        ShowBox(lblDBName, edtdbname, "INITIAL_CATALOG", 0);
        ShowBox(lblIP, edtip, "DATASOURCE", 1);
        ShowBox(lblUser, edtuser, "USERID", 2);
        ShowBox(lblPass, edtpass, "PASSWORD", 3);
    } else if (type == "ORACLE") {
        lblDBName->setText(QStringLiteral("服务名:"));
        // ORACLE has its service name in DATASOURCE, so edtdbname carries another key here than
        // for the other types.
        ShowBox(lblDBName, edtdbname, "DATASOURCE", 0);
        ShowBox(lblUser, edtuser, "USERID", 1);
        ShowBox(lblPass, edtpass, "PASSWORD", 2);
    }
}

std::string Tfrm_DBConfig::Shown(const TDBConnection& c, const std::string& key) const {
    const TDBModify* m = record_ < 0 ? nullptr
                                     : modifications_.Find(records_[static_cast<size_t>(record_)].appCode,
                                                           c.Value("NAME"), key);
    return m ? m->value : c.Value(key);
}

void Tfrm_DBConfig::cbxtypeChange() {
    if (record_ < 0 || connection_ < 0) return;
    // The boxes are saved under their present keys first, since ShowConnection below clears the
    // keys and hands them out anew.
    for (QLineEdit* box : Boxes()) edtdbnameExit(box);
    const TDBAppRecord& r = records_[static_cast<size_t>(record_)];
    const TDBConnection& c = r.connections[static_cast<size_t>(connection_)];
    modifications_.Leave(r.appCode, c.Value("NAME"), "DBTYPE", cbxtype->currentText().toStdString(), c.Value("DBTYPE"));
    ShowConnection(&c);
}

void Tfrm_DBConfig::edtdbnameExit(QLineEdit* box) {
    const QVariant key = box->property(kKeyProperty);
    if (!key.isValid() || record_ < 0 || connection_ < 0) return;
    const TDBAppRecord& r = records_[static_cast<size_t>(record_)];
    const TDBConnection& c = r.connections[static_cast<size_t>(connection_)];
    const std::string k = key.toString().toStdString();
    // Compares with the shown value, not the raw one: an unset TIMEOUT that still shows its
    // default makes no edit.
    modifications_.Leave(r.appCode, edtname->text().toStdString(), k, box->text().toStdString(), DBDetailShown(c, k));
}

void Tfrm_DBConfig::btncaClick() {
    const QString start = edtca->text().trimmed().isEmpty() ? QString::fromStdString(winsys::InstallRoot())
                                                            : QString::fromStdString(DBCAFilePath(edtca->text().trimmed().toStdString()));
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("选择CA证书文件"), start,
                                                      QStringLiteral("证书文件 (*.pem *.crt *.cer);;全部文件 (*)"));
    if (file.isEmpty()) return;
    edtca->setText(file);
    // setText does not emit editingFinished, so the chosen file is recorded by hand.
    edtdbnameExit(edtca);
    edtca->setFocus();
}

void Tfrm_DBConfig::BtnSaveClick() {
    // The box being typed in has not been left yet.
    for (QLineEdit* box : Boxes()) edtdbnameExit(box);
    // Closes as accepted, yet ShowDBConfigDialog reports false since there are no edits.
    if (modifications_.Items().empty()) {
        accept();
        return;
    }
    // A value refused where it is typed: the box shown takes the focus.
    for (QLineEdit* box : {edttimeout, edtca}) {
        std::string why;
        // isHidden skips a box that the shown type does not use, whose key is cleared. Only the
        // connection on screen is checked here; edits of others go through the same check in
        // StoreDBModifications.
        if (!box->isHidden() && !CheckDBDetail(box->property(kKeyProperty).toString().toStdString(),
                                               box->text().toStdString(), why)) {
            basalt::InfoMsgBox(why);
            box->setFocus();
            box->selectAll();
            return;
        }
    }
    std::string message;
    if (!StoreDBModifications(records_, modifications_.Items(), ServerTest, message)) {
        basalt::InfoMsgBox(message);
        // The dialog stays open with its edits, so the user can correct them and try again.
        return;
    }
    basalt::InfoMsgBox("数据库参数已保存，重新启动系统后生效。");
    accept();
}

bool ShowDBConfigDialog() {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_DBConfig>();
    // Read before Destroy, while the form still exists. Accepted with edits means that they were
    // stored, since BtnSaveClick accepts in that case only after a successful store.
    const bool saved = form->ShowModal() == QDialog::Accepted && !form->Modifications().Items().empty();
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return saved;
}

}  // namespace keelhub
