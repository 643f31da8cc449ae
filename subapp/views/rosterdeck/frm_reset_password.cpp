// The password reset dialog.
#include "subapp/views/rosterdeck/frm_reset_password.h"

#include <QKeyEvent>

#include "platform/basalt/runtime.h"

namespace rosterdeck {
namespace {

QLabel* Text(QWidget* parent, const QString& text, const QRect& r, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    return l;
}

viewfw::TITSSpeedButton* Button(QWidget* parent, const QString& text, const char* name, int x) {
    auto* b = new viewfw::TITSSpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(text);
    b->setGeometry(x, 11, 80, 30);
    return b;
}

}  // namespace

TfrmResetPassword::TfrmResetPassword(QWidget* owner) : Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QStringLiteral("frmResetPassword"));
    setWindowTitle(QStringLiteral("找回密码"));
    SetSysTitle(QStringLiteral("找回密码"));
    SetClientSize(520, 300);
    RealignBody();
    pgcMain = new QStackedWidget(pnl_client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setGeometry(0, 0, 520, 210);

    tsIdentity = new QWidget;
    tsIdentity->setObjectName(QStringLiteral("tsIdentity"));
    lblHint = Text(tsIdentity, QStringLiteral("请先输入当前系统中已存在的人员信息，以完成身份验证："), QRect(20, 12, 480, 20),
                   "lblHint");
    Text(tsIdentity, QStringLiteral("姓名"), QRect(20, 42, 130, 20));
    Text(tsIdentity, QStringLiteral("证照类型"), QRect(160, 42, 150, 20));
    Text(tsIdentity, QStringLiteral("证照号码"), QRect(320, 42, 180, 20));
    for (int i = 0; i < 3; ++i) {
        QString n = QString::number(i + 1);
        pnlNsr[i] = new QWidget(tsIdentity);
        pnlNsr[i]->setObjectName(QStringLiteral("pnlNsr") + n);
        pnlNsr[i]->setGeometry(20, 66 + i * 40, 480, 32);
        edtXM[i] = new viewfw::TITSEdit(pnlNsr[i]);
        edtXM[i]->setObjectName(QStringLiteral("edtXM") + n);
        edtXM[i]->setGeometry(0, 2, 130, 28);
        cboZZLX[i] = new QComboBox(pnlNsr[i]);
        cboZZLX[i]->setObjectName(QStringLiteral("cboZZLX") + n);
        cboZZLX[i]->setGeometry(140, 2, 150, 28);
        cboZZLX[i]->setEditable(false);
        edtZZHM[i] = new viewfw::TITSEdit(pnlNsr[i]);
        edtZZHM[i]->setObjectName(QStringLiteral("edtZZHM") + n);
        edtZZHM[i]->setGeometry(300, 2, 180, 28);
    }
    pgcMain->addWidget(tsIdentity);

    tsPassword = new QWidget;
    tsPassword->setObjectName(QStringLiteral("tsPassword"));
    const QString rule = QStringLiteral("（密码8-20位，由字母、数字和符号中的至少两种组成。）");
    lblXMM = Text(tsPassword, QStringLiteral("请输入登录密码："), QRect(20, 30, 130, 28), "lblXMM");
    edtXMM = new TPasswordEdit(tsPassword, QChar('*'));
    edtXMM->setObjectName(QStringLiteral("edtXMM"));
    edtXMM->setGeometry(150, 30, 180, 28);
    edtXMM->setMaxLength(20);
    Text(tsPassword, rule, QRect(150, 60, 360, 20))->setStyleSheet(QStringLiteral("color: #808080;"));
    lblQRMM = Text(tsPassword, QStringLiteral("请确认登录密码："), QRect(20, 96, 130, 28), "lblQRMM");
    edtQRMM = new TPasswordEdit(tsPassword, QChar('*'));
    edtQRMM->setObjectName(QStringLiteral("edtQRMM"));
    edtQRMM->setGeometry(150, 96, 180, 28);
    edtQRMM->setMaxLength(20);
    Text(tsPassword, rule, QRect(150, 126, 360, 20))->setStyleSheet(QStringLiteral("color: #808080;"));
    pgcMain->addWidget(tsPassword);

    tsDone = new QWidget;
    tsDone->setObjectName(QStringLiteral("tsDone"));
    QLabel* done = Text(tsDone, QStringLiteral("新密码设置成功！"), QRect(20, 50, 480, 30));
    QFont f = done->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    done->setFont(f);
    done->setAlignment(Qt::AlignCenter);
    Text(tsDone, QStringLiteral("现在您可使用新密码重新登录系统"), QRect(20, 96, 480, 24))->setAlignment(Qt::AlignCenter);
    pgcMain->addWidget(tsDone);

    btnNext = Button(pnl_bottom, QStringLiteral("下一步"), "btnNext", 320);
    btnCancle = Button(pnl_bottom, QStringLiteral("取消"), "btnCancle", 410);
    btnCancle->SetButtonKind(viewfw::mbkCancel);
    btnOk = Button(pnl_bottom, QStringLiteral("确定"), "btnOk", 410);
    btnOk->hide();
    tmrLoadData = new QTimer(this);
    tmrLoadData->setObjectName(QStringLiteral("tmrLoadData"));
    tmrLoadData->setInterval(5);
    tmrLoadData->setSingleShot(true);

    btnNext->OnClick = [this](QObject*) { btnNextClick(); };
    btnCancle->OnClick = [this](QObject*) { btnCancleClick(); };
    btnOk->OnClick = [this](QObject*) { btnOkClick(); };
    connect(tmrLoadData, &QTimer::timeout, this, [this] { tmrLoadDataTimer(); });
}

void TfrmResetPassword::showEvent(QShowEvent* e) {
    Tfrm_DKDJCustomDlg::showEvent(e);
    FormShow();
}

void TfrmResetPassword::FormShow() {
    pgcMain->setCurrentIndex(0);
    btnOk->hide();
    // The data is read once the dialog is painted.
    tmrLoadData->start();
}

void TfrmResetPassword::tmrLoadDataTimer() {
    tmrLoadData->stop();
    basalt::SplashStatus("正在加载数据");
    auto r = logic_.Load();
    if (r.outcome == TResetPasswordLogic::Loaded::NoTaxpayers) {
        pgcMain->setCurrentIndex(1);
        edtXMM->setFocus();
    } else if (r.outcome == TResetPasswordLogic::Loaded::Rows) {
        for (int i = 0; i < 3; ++i) {
            pnlNsr[i]->setVisible(i < r.rows);
            cboZZLX[i]->clear();
            if (i < r.rows && r.typesReady) {
                for (auto& name : r.typeNames) cboZZLX[i]->addItem(QString::fromStdString(name));
                cboZZLX[i]->setCurrentIndex(0);
            }
        }
        edtXM[0]->setFocus();
    }
    basalt::CloseSplash();
}

void TfrmResetPassword::btnNextClick() {
    if (Page() == 0) {
        std::vector<TResetPasswordLogic::Row> rows;
        for (int i = 0; i < 3; ++i)
            if (pnlNsr[i]->isVisibleTo(tsIdentity))
                rows.push_back({edtXM[i]->text().toStdString(), cboZZLX[i]->currentText().toStdString(),
                                edtZZHM[i]->text().toStdString()});
        if (!logic_.CheckRows(rows)) return;
        pgcMain->setCurrentIndex(1);
        edtXMM->setFocus();
        return;
    }
    if (Page() == 1) {
        bool focusNew = false;
        if (!logic_.SavePassword(edtXMM->text().toStdString(), edtQRMM->text().toStdString(), focusNew)) {
            if (focusNew) edtXMM->setFocus();
            return;
        }
        btnNext->hide();
        btnCancle->hide();
        btnOk->move(btnOk->x(), btnNext->y());
        btnOk->show();
        btnOk->setFocus();
        pgcMain->setCurrentIndex(2);
    }
}

void TfrmResetPassword::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (Page() == 2) btnOkClick();
        else btnNextClick();
        return;
    }
    Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

bool ShowResetPassword(QWidget* owner) {
    // Owned by the login dialog, which frees it; without an owner it goes
    // when it closes.
    auto* dlg = new TfrmResetPassword(owner);
    if (!owner) dlg->setAttribute(Qt::WA_DeleteOnClose);
    bool saved = false;
    QObject::connect(dlg, &QDialog::finished, dlg, [dlg, &saved](int) { saved = dlg->Page() == 2; });
    dlg->ShowModal();
    return saved;
}

}  // namespace rosterdeck
