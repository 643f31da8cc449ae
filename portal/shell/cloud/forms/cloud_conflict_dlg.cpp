/*
 * Puts a yes/no question to the clerk in a modal window and turns the answer into a bool.
 * ShowConflictDialog creates the window over the main form, sets mode and text before showing it,
 * and deletes it once the answer is in. Each time it is shown, the window posts kCloudFrontMsg to
 * itself, and WndProc answers by raising and activating it.
 */
#include "portal/shell/cloud/forms/cloud_conflict_dlg.h"

#include <QStyle>

#include "platform/basalt/runtime.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/cloud/forms/cloud_forms_env.h"
#include "portal/shell/cloud/forms/cloud_rich_text.h"

namespace harrowport::cloud {

Tfrm_DealConflict::Tfrm_DealConflict(QWidget* owner) : harrowport::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_DealConflict"));
    setWindowTitle(QStringLiteral("云备份"));
    SetSysTitle(QStringLiteral("提醒"));
    SetClientSize(530, 216);
    RealignBody();
    Image1 = new QLabel(pnl_client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(24, 32, 44, 44);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(44, 44));
    rchContent = new QTextEdit(pnl_client);
    rchContent->setObjectName(QStringLiteral("rchContent"));
    rchContent->setGeometry(95, 18, 413, 137);
    rchContent->setFrameShape(QFrame::NoFrame);
    rchContent->setReadOnly(true);
    // Read-only text could still take the focus and a selection; disabled, it takes neither, and
    // the keyboard stays with the two buttons.
    rchContent->setEnabled(false);
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(16);
    rchContent->setFont(f);
    // Disabled, the text would be drawn grey: keep the question's colours.
    rchContent->setStyleSheet(QStringLiteral("QTextEdit{background:white;color:black;}"));
    btnEnter = new QPushButton(QStringLiteral("继续备份"), pnl_bottom);
    btnEnter->setObjectName(QStringLiteral("btnEnter"));
    btnEnter->setGeometry(344, 11, 85, 30);
    btnEnter->setStyleSheet(QStringLiteral("QPushButton{background:#428BCA;color:white;border:none;}"));
    btnEnter->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnl_bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(447, 11, 70, 30);
    connect(btnEnter, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // The title band's close runs the base's handling, which answers cancel.
    setTabOrder(btnEnter, btnCancel);
}

void Tfrm_DealConflict::SetMode(int mode) {
    mode_ = mode;
    switch (mode) {
    case 0: btnEnter->setText(QStringLiteral("继续恢复")); break;
    case 1: btnEnter->setText(QStringLiteral("继续备份")); break;
    case 2: btnEnter->setText(QStringLiteral("继续重试")); break;
    // An unlisted mode is still stored in mode_, but the button keeps its present caption, "继续备份"
    // on a fresh dialog.
    default: break;
    }
}

void Tfrm_DealConflict::SetText(const std::string& text) {
    text_ = text;
    LoadRichText(rchContent, QuestionFrame(text));
}

void Tfrm_DealConflict::showEvent(QShowEvent* e) {
    Tfrm_CustomDlgNew::showEvent(e);
    basalt::CloseSplash();
    btnCancel->setStyleSheet(QStringLiteral("QPushButton{background:#AFB6B6;color:#FCFCFC;border:none;}"));
    btnEnter->setFocus();
    // Posted, not called here, so that raising the window waits until the show handling has
    // returned to the message loop.
    winsys::PostMessage(Handle(), kCloudFrontMsg, 1, 1);
}

winsys::LRESULT Tfrm_DealConflict::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg == kCloudFrontMsg) {
        BringToFront(this);
        return 0;
    }
    return Tfrm_CustomDlgNew::WndProc(msg, wParam, lParam);
}

bool ShowConflictDialog(int mode, const std::string& text) {
    auto* dlg = new Tfrm_DealConflict(MainFormWindow());
    dlg->SetMode(mode);
    dlg->SetText(text);
    // Any result but Accepted counts as no, so closing the window without an answer never lets a
    // run go on.
    const bool ok = dlg->ShowModal() == QDialog::Accepted;
    delete dlg;
    return ok;
}

}  // namespace harrowport::cloud
