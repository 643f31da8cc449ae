// The online filing account dialog.
#include "subapp/views/pierdeck/forms/frm_edit_wsbs.h"

#include <QStyle>
#include <exception>

#include "contracts/services/dkdj_manager.h"
#include "contracts/services/shca_manager.h"
#include "contracts/services/ui_service.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/pierdeck/shell_bindings.h"
#include "subapp/views/pierdeck/wsbs_account.h"

namespace pierdeck {
// Lets the clerk edit a company's filing account and keeps it only if identity verification
// succeeds. The first show fills the field from the agent; saving checks the text, puts it into
// the agent, verifies, and puts the old account back when verification fails. The dialog works
// directly on the agent it was given, so a saved account is visible to other holders of that
// object. ShowFrmEditWSBS wraps creation, the modal run and destruction, and turns the result into
// 0 or -1.
TfrmEditWSBS::TfrmEditWSBS(svc::IKjywrInfo* agent, QWidget* owner) : kit::Tfrm_CustomDlgNew(owner), agent_(agent) {
    setObjectName(QStringLiteral("frmEditWSBS"));
    SetSysTitle(QStringLiteral("提示信息"));
    SetClientSize(466, 263);
    // The dialog's picture: the notice sign beside the request to check the
    // account.
    imgTip = new QLabel(pnl_client);
    imgTip->setObjectName(QStringLiteral("imgTip"));
    imgTip->setGeometry(40, 24, 48, 48);
    imgTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    lblWSBSZH = new QLabel(QStringLiteral("网上报税账号："), pnl_client);
    lblWSBSZH->setObjectName(QStringLiteral("lblWSBSZH"));
    lblWSBSZH->setGeometry(40, 90, 110, 24);
    edtWSBSZH = new QLineEdit(pnl_client);
    edtWSBSZH->setObjectName(QStringLiteral("edtWSBSZH"));
    edtWSBSZH->setGeometry(150, 88, 260, 28);
    edtWSBSZH->setAttribute(Qt::WA_InputMethodEnabled, false);   // input method closed
    btnSave = new QPushButton(QStringLiteral("修改"), pnl_bottom);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setGeometry(250, 10, 90, 30);
    btnSave->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("关闭"), pnl_bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(350, 10, 90, 30);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

void TfrmEditWSBS::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomDlgNew::showEvent(e);
    // Only the first show fills the field, so hiding and showing the dialog again keeps what the
    // clerk has typed.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// Proposes the company code followed by the suffix of the stored account, with the suffix selected
// so that typing replaces just that part. For a code "ABC" and a suffix "12" the field holds
// "ABC12" and the selection starts at 3 with length 2. Without an agent the field is empty.
void TfrmEditWSBS::FormShow() {
    const std::string code = agent_ ? agent_->GetKJYWRBM() : std::string();
    const std::string suffix = agent_ ? WsbsSuffix(agent_->GetDZBSZH()) : std::string();
    edtWSBSZH->setText(QString::fromStdString(code + suffix));
    // Measured on the QString, because setSelection counts characters while std::string counts
    // bytes.
    const int start = QString::fromStdString(code).size();
    edtWSBSZH->setSelection(start, QString::fromStdString(suffix).size());
    edtWSBSZH->setFocus();
}

void TfrmEditWSBS::btnSaveClick() {
    auto ui = globalvars::GetUIService();
    const std::string account = edtWSBSZH->text().toStdString();
    const std::string refusal = CheckWsbsAccount(account);
    // An empty refusal means the text passed; otherwise it is the message to show, and the agent
    // has not been touched yet.
    if (!refusal.empty()) {
        ui->ShowMessage(refusal);
        return;
    }
    // IdentityVerify receives the agent, not the text, so the new account must be set before the
    // call; the old one is kept to undo that.
    const std::string before = agent_->GetDZBSZH();
    agent_->SetDZBSZH(account);
    auto manager = svcbase::GetDKDJManager();
    // Any result other than 0 is a failure. The manager's last error gives the message, with a
    // fixed text when there is none, and the dialog stays open for another try.
    if (manager->IdentityVerify(agent_.get(), 0, nullptr) != 0) {
        auto error = manager->GetLastError();
        ui->ShowResult(error ? error->GetErrorMsg() : std::string("验证失败"), false, "关闭", "验证失败");
        agent_->SetDZBSZH(before);
        return;
    }
    // Reached only after successful verification; without this manager the flag is skipped and the
    // save still counts.
    if (auto shca = SHCAManager()) shca->SetIdentityVerified(true);
    ui->ShowMessage("修改成功");
    accept();
}

// Closing needs a yes to the warning that filing will not work with the old account; any other
// answer keeps the dialog open.
void TfrmEditWSBS::btnCancelClick() {
    const int answer = globalvars::GetUIService()->ShowQuestion(
        "您已在大厅通过三证合一业务更换了新的税号，若不更新系统网上报税账号，将无法进行正常申报，是否继续？",
        svc::kQuestionYesNo);
    if (answer == svc::kAnswerYes) reject();
}

int ShowFrmEditWSBS(svc::IKjywrInfo* agent) {
    try {
        TfrmEditWSBS* form = kit::Tfrm_CustomDlgNew::Create<TfrmEditWSBS>(agent, nullptr);
        const int result = form->ShowModal();
        kit::Tfrm_CustomDlgNew::Destroy(form);
        // Only an accepted dialog gives 0; a cancelled one and a caught exception both give -1.
        return result == QDialog::Accepted ? 0 : -1;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ShowFrmEditWSBS]") + e.what());
        return -1;
    }
}

}  // namespace pierdeck
