// The declaration security kind dialog.
#include "subapp/views/pierdeck/forms/frm_select_ca.h"

#include <QKeyEvent>
#include <memory>

#include "subapp/views/pierdeck/forms/startup_notice_forms.h"

namespace pierdeck {

// The save button's handler drops the result of btnSaveClick, because a successful save closes the
// dialog itself and a refused one leaves it open.
Tfrm_CustomDlgSelectCA::Tfrm_CustomDlgSelectCA(QWidget* owner) : Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QStringLiteral("frm_CustomDlgSelectCA"));
    setWindowTitle(QStringLiteral("选择证书"));
    SetSysTitle(QStringLiteral("申报安全类型选择"));
    SetClientSize(420, 170);
    RealignBody();
    QWidget* body = pnlDlgClient;
    lblHint = new QLabel(QStringLiteral("为了您的申报安全，请先选择一种申报认证方式："), body);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setGeometry(30, 22, 360, 24);
    lblCertType = new QLabel(QStringLiteral("证书类型："), body);
    lblCertType->setObjectName(QStringLiteral("lblCertType"));
    lblCertType->setGeometry(30, 62, 72, 26);
    cbxCertType = new viewfw::TITSComboBox(body);
    cbxCertType->setObjectName(QStringLiteral("cbxCertType"));
    cbxCertType->setGeometry(104, 62, 250, 26);
    btnSave = new viewfw::TITSSpeedButton(pnl_bottom);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("保存"));
    btnSave->setGeometry(320, 11, 80, 30);
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
}

// Adds one item per description in kinds_, so an item's index is also the index of its code;
// btnSaveClick relies on that. Items are added even when the load reports failure, and an empty
// list gets no selection.
bool Tfrm_CustomDlgSelectCA::LoadKinds(std::string& message) {
    cbxCertType->clear();
    const bool ok = LoadCryptKinds(CryptConfigFile(), kinds_, message);
    for (const auto& d : kinds_.descs) cbxCertType->addItem(QString::fromStdString(d));
    if (cbxCertType->count() > 0) cbxCertType->SetItemIndex(0);
    return ok;
}

// With three codes, indexes 0 to 2 pass and -1 or 3 returns false. The dialog is accepted only
// after SaveCAKind returned true.
bool Tfrm_CustomDlgSelectCA::btnSaveClick() {
    const int i = cbxCertType->ItemIndex();
    if (i < 0 || i >= static_cast<int>(kinds_.codes.size())) return false;
    if (!SaveCAKind(kinds_.codes[static_cast<size_t>(i)], kinds_.descs[static_cast<size_t>(i)], Hooks)) return false;
    accept();
    return true;
}

void Tfrm_CustomDlgSelectCA::showEvent(QShowEvent* e) {
    Tfrm_DKDJCustomDlg::showEvent(e);
    cbxCertType->setFocus();
}

// Return and the keypad's Enter save, and return before the base class sees the key.
void Tfrm_CustomDlgSelectCA::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnSaveClick();
        return;
    }
    Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

void SelectCAKindWithDialog() {
    TCAKindHooks hooks;
    hooks.regionalTip = [] { ShowJSTip(); };
    // The capture copies hooks before choose is assigned, so the dialog receives regionalTip but
    // not this function. The kinds passed in are ignored, since the dialog loads its own list, and
    // a failed load ends without showing it.
    hooks.choose = [hooks](const TCryptKinds&) {
        std::unique_ptr<Tfrm_CustomDlgSelectCA> dlg(new Tfrm_CustomDlgSelectCA());
        dlg->Hooks = hooks;
        std::string message;
        if (!dlg->LoadKinds(message)) return;
        dlg->ShowModal();
    };
    SelectCAKind(hooks);
}

}  // namespace pierdeck
