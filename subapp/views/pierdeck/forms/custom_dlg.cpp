// The classic dialog base of the entry module.
#include "subapp/views/pierdeck/forms/custom_dlg.h"

#include <QKeyEvent>
#include <QPalette>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/skin.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/pierdeck/pierdeck_entry.h"

namespace pierdeck {

// Builds the dialog's fixed controls, takes a snapshot of the Basalt context and keeps a message
// window beside the Qt dialog for as long as the form lives. A skin-changed message reaches that
// window and runs ApplySkin, which sets font, colours and control skins again from the current
// skin. F1 goes the other way, from the Qt key event to the shell as a message. The second dialog
// class hides the title panel and adds its own line on top of the same base.
Tfrm_CustomDlg::Tfrm_CustomDlg(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frm_CustomDlg"));
    resize(491, 312);
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(0, 0, 491, 37);
    pnlTop->setAutoFillBackground(true);
    lbBusinessName = new QLabel(QStringLiteral("模块名称"), pnlTop);
    lbBusinessName->setObjectName(QStringLiteral("lbBusinessName"));
    lbBusinessName->setGeometry(12, 8, 300, 21);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setGeometry(0, 37, 491, 2);
    sBtnClose = new QPushButton(QStringLiteral("关闭"), this);
    sBtnClose->setObjectName(QStringLiteral("sBtnClose"));
    sBtnClose->setGeometry(396, 274, 80, 28);
    connect(sBtnClose, &QPushButton::clicked, this, &QDialog::reject);

    CurFuncCode = basalt::GetCurFuncCode();
    FuncCode = CurFuncCode;
    MainFrameHandle = basalt::GetMainFrameHandle();
    AppHandle = basalt::GetAppHandle();
    AppPath = winsys::IncludeTrailingSlash(winsys::InstallRoot());
    SubAppCode = pierdeck::SubAppCode();
    // Without a sub-application code there is nothing to look up, so the path stays empty.
    SubAppPath = SubAppCode.empty() ? std::string() : basalt::GetSubAppPath(SubAppCode);
    UserVO = basalt::GetUserInfoVO();
    CompanyVO = basalt::GetCompanyInfoVO();
    // The skin-changed message re-applies the skin and goes no further.
    handle_ = winsys::CreateWindowHandle("Tfrm_CustomDlg", "", [this](winsys::HWND, uint32_t msg, winsys::WPARAM,
                                                                       winsys::LPARAM) {
        if (msg != kSkinChangedMsg) return winsys::LRESULT{0};
        ApplySkin();
        return winsys::LRESULT{1};
    });
    // The qualified name makes plain that the base version runs here: the derived part does not
    // exist yet, so Tfrm_CustomDlgEx calls its own version at the end of its constructor.
    Tfrm_CustomDlg::ApplySkin();
}

Tfrm_CustomDlg::~Tfrm_CustomDlg() {
    // The window's handler captured this, so the window has to go before the form does.
    if (handle_) winsys::DestroyWindowHandle(handle_);
}

void Tfrm_CustomDlg::ApplySkin() {
    const basalt::SkinScheme& skin = basalt::CurrentSkin();
    setFont(kit::MakeFont(skin.gsSysFont, skin.giSysFontSize));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, vcl::ToQColor(skin.gclSysFontColor));
    p.setColor(QPalette::Window, vcl::ToQColor(skin.gclModuleBackColor));
    setPalette(p);
    setAutoFillBackground(true);
    QPalette top = pnlTop->palette();
    top.setColor(QPalette::Window, vcl::ToQColor(skin.gclTopBarColor));
    pnlTop->setPalette(top);
    basalt::SetSkinSchemeCtrls(this);
}

bool Tfrm_CustomDlg::FormKeyDown(int key) {
    if (key != Qt::Key_F1) return false;
    // Asked for at each key press instead of using the stored MainFrameHandle; the search by class
    // name is the second try. F1 counts as handled even when neither finds a shell.
    winsys::HWND shell = basalt::GetMainFrameHandle();
    if (!shell) shell = winsys::FindWindow("Tfrm_MainFrame", "");
    if (shell) winsys::SendMessage(shell, kShellHelpMsg, 0, 0);
    return true;
}

void Tfrm_CustomDlg::keyPressEvent(QKeyEvent* e) {
    // A handled key stops here; the others go on to QDialog, which keeps its own keys such as
    // Escape working.
    if (FormKeyDown(e->key())) return;
    QDialog::keyPressEvent(e);
}

Tfrm_CustomDlgEx::Tfrm_CustomDlgEx(QWidget* owner) : Tfrm_CustomDlg(owner) {
    setObjectName(QStringLiteral("frm_CustomDlgEx"));
    pnlTop->hide();
    pnlTop->setEnabled(false);
    Bevel1->hide();
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setFrameShadow(QFrame::Plain);
    // The pen number is the same colour with blue in the high byte: 12164479 is 0xB99D7F, which
    // reads #7F9DB9 in red, green, blue order.
    Shape1->setStyleSheet(QStringLiteral("color: #7F9DB9; border-top: 1px dotted #7F9DB9;"));   // pen 12164479
    Shape1->setGeometry(0, 262, 491, 1);
    Tfrm_CustomDlgEx::ApplySkin();
}

void Tfrm_CustomDlgEx::ApplySkin() {
    Tfrm_CustomDlg::ApplySkin();
    // Shape1 is null until the constructor has made it; up to then just the base part applies.
    if (!Shape1) return;
    QPalette p = Shape1->palette();
    p.setColor(QPalette::Window, vcl::ToQColor(basalt::CurrentSkin().gclModuleBackColor));
    Shape1->setPalette(p);
}

}  // namespace pierdeck
