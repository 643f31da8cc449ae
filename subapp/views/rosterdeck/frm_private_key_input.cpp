// The CA password dialog.
#include "subapp/views/rosterdeck/frm_private_key_input.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>
#include <memory>

#include "portal/kit/kit_skin.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/ca_password.h"
#include "subapp/views/rosterdeck/ref_object.h"
#include "subapp/views/rosterdeck/roster_services.h"

namespace rosterdeck {

Tfrm_PrivateKeyInput::Tfrm_PrivateKeyInput(QWidget* owner) : Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QStringLiteral("frm_PrivateKeyInput"));
    setWindowTitle(QStringLiteral("请输入CA密码"));
    SetSysTitle(QStringLiteral("请输入CA密码"));
    SetClientSize(428, 191);
    RealignBody();
    QWidget* body = pnl_client;
    auto* l1 = new QLabel(QStringLiteral("网上报税账号："), body);
    l1->setGeometry(30, 20, 110, 28);
    edtKJYWRBM = new viewfw::TITSEdit(body);
    edtKJYWRBM->setObjectName(QStringLiteral("edtKJYWRBM"));
    edtKJYWRBM->setGeometry(140, 20, 230, 28);
    edtKJYWRBM->setReadOnly(true);
    edtKJYWRBM->setEnabled(false);
    auto* l2 = new QLabel(QStringLiteral("证书私钥密码："), body);
    l2->setGeometry(30, 60, 110, 28);
    edtPrivateKey = new TPasswordEdit(body, QChar('*'));
    edtPrivateKey->setObjectName(QStringLiteral("edtPrivateKey"));
    edtPrivateKey->setGeometry(140, 60, 230, 28);
    LumaskinImage1 = new QLabel(QStringLiteral("?"), body);
    LumaskinImage1->setObjectName(QStringLiteral("LumaskinImage1"));
    LumaskinImage1->setGeometry(378, 64, 20, 20);
    LumaskinImage1->setAlignment(Qt::AlignCenter);
    LumaskinImage1->setStyleSheet(
        QStringLiteral("color: white; background: #2F7BD6; border-radius: 10px; font-weight: bold;"));
    ckPSD = new viewfw::TITSCheckBox(body);
    ckPSD->setText(QStringLiteral("记住密码"));
    ckPSD->setObjectName(QStringLiteral("ckPSD"));
    ckPSD->setGeometry(67, 100, 85, 22);
    ckPSD->setChecked(true);
    ckPSD->RightJustify = false;
    ckPSD->SetTransparent(true);
    ckShowPsd = new viewfw::TITSCheckBox(body);
    ckShowPsd->setText(QStringLiteral("显示密码"));
    ckShowPsd->setObjectName(QStringLiteral("ckShowPsd"));
    ckShowPsd->setGeometry(156, 100, 85, 22);
    ckShowPsd->RightJustify = false;
    ckShowPsd->SetTransparent(true);
    btnOk = new viewfw::TITSSpeedButton(pnl_bottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("确定"));
    btnOk->setGeometry(240, 11, 80, 30);
    btnCancel = new viewfw::TITSSpeedButton(pnl_bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    btnCancel->SetButtonKind(viewfw::mbkCancel);
    btnCancel->setGeometry(330, 11, 80, 30);
    btnOk->OnClick = [this](QObject*) { btnOkClick(); };
    btnCancel->OnClick = [this](QObject*) { btnCancelClick(); };
    ckShowPsd->OnClick = [this](QObject*) { ckShowPsdClick(); };
    connect(edtPrivateKey, &QLineEdit::returnPressed, this, [this] { btnOkClick(); });
    LumaskinImage1->installEventFilter(this);
}

void Tfrm_PrivateKeyInput::showEvent(QShowEvent* e) {
    Tfrm_DKDJCustomDlg::showEvent(e);
    FormShow();
}

void Tfrm_PrivateKeyInput::FormShow() {
    if (!ViewerMode) {
        std::string saved;
        if (LoadSaved)
            if (auto shca = SHCAManager()) saved = shca->GetCAPassword();
        edtPrivateKey->setText(QString::fromStdString(saved));
    }
    ckShowPsd->move(ckPSD->isVisibleTo(this) ? 156 : 67, ckShowPsd->y());
    edtPrivateKey->setFocus();
}

void Tfrm_PrivateKeyInput::btnOkClick() {
    if (edtPrivateKey->text().isEmpty()) {
        globalvars::GetUIService()->ShowMessage("请输入CA密码。");
        edtPrivateKey->setFocus();
        return;
    }
    WriteCARememberFlag(ckPSD->isChecked());
    done(QDialog::Accepted);
}

void Tfrm_PrivateKeyInput::ckShowPsdClick() { edtPrivateKey->SetPasswordChar(ckShowPsd->isChecked() ? QChar() : QChar('*')); }

void Tfrm_PrivateKeyInput::LumaskinImage1MouseEnter() {
    QPoint at = LumaskinImage1->mapToGlobal(QPoint(11, 62));
    QToolTip::showText(at, QStringLiteral("若密码遗忘，请至上海CA中心办理找回密码业务。"), LumaskinImage1);
}

void Tfrm_PrivateKeyInput::LumaskinImage1MouseLeave() { QToolTip::hideText(); }

bool Tfrm_PrivateKeyInput::eventFilter(QObject* o, QEvent* e) {
    if (o == LumaskinImage1) {
        if (e->type() == QEvent::Enter) LumaskinImage1MouseEnter();
        else if (e->type() == QEvent::Leave) LumaskinImage1MouseLeave();
    }
    return Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

int Tfrm_PrivateKeyInput::ShowViewer(svc::IKjywrInfo* company, std::string& password) {
    svcbase::MethodTrace t("Tfrm_PrivateKeyInput.ShowViewer");
    try {
        if (!company) return -1;
        ViewerMode = true;
        if (!PositionedOnce) {
            if (QScreen* screen = QGuiApplication::primaryScreen())
                move(screen->availableGeometry().center() - rect().center());
            PositionedOnce = true;
        } else if (QWidget* main = kit::ApplicationWindow()) {
            move(main->geometry().center() - rect().center());
        }
        edtKJYWRBM->setText(QString::fromStdString(company->GetDZBSZH()));
        auto shca = SHCAManager();
        bool remind = shca && shca->GetRemindFlag();
        ckPSD->setChecked(remind);
        edtPrivateKey->setText(remind ? QString::fromStdString(password) : QString());
        if (ShowModal() != QDialog::Accepted) return -1;
        password = edtPrivateKey->text().trimmed().toStdString();
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_PrivateKeyInput.ShowViewer]") + e.what());
        return -1;
    }
}

bool AskCAPassword(std::string& password, const std::string& account, bool showRemember, bool loadSaved,
                   const std::string& title) {
    std::unique_ptr<Tfrm_PrivateKeyInput> dlg(new Tfrm_PrivateKeyInput());
    if (!title.empty()) {
        dlg->SetSysTitle(QString::fromStdString(title));
        dlg->setWindowTitle(QString::fromStdString(title));
    }
    dlg->ViewerMode = false;
    dlg->edtKJYWRBM->setText(QString::fromStdString(account));
    dlg->ckPSD->setVisible(showRemember);
    dlg->LoadSaved = loadSaved;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        dlg->move(screen->availableGeometry().center() - dlg->rect().center());
    if (dlg->ShowModal() != QDialog::Accepted) return false;
    password = dlg->edtPrivateKey->text().toStdString();
    return true;
}

namespace {

// One dialog for the whole start, shown as often as the CA manager asks.
class TPasswordViewer final : public TRefObject<svc::ISHCAPasswordViewer> {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        if (svc::SameGuid(iid, svc::ISHCAPasswordViewer::kIID)) {
            *out = static_cast<svc::ISHCAPasswordViewer*>(this);
            AddRef();
            return svc::S_OK_;
        }
        return TRefObject<svc::ISHCAPasswordViewer>::QueryInterface(iid, out);
    }
    int Execute(svc::IKjywrInfo* agent, std::string& password) override {
        if (!dlg_) dlg_ = std::make_unique<Tfrm_PrivateKeyInput>();
        return dlg_->ShowViewer(agent, password);
    }

private:
    std::unique_ptr<Tfrm_PrivateKeyInput> dlg_;
};

}  // namespace

svc::Ref<svc::ISHCAPasswordViewer> NewPasswordViewer() {
    return svc::Ref<svc::ISHCAPasswordViewer>(new TPasswordViewer());
}

}  // namespace rosterdeck
