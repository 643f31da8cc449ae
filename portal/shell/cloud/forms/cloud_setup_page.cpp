/*
 * Builds the cloud settings page and switches it between a not-opened and an opened state. The
 * constructor creates the controls that differ between the states hidden; the creator then sets a
 * handler and calls SetCloudPageState. The backup, restore, opening and closing buttons go through
 * Call to that handler, and a successful opening or closing calls SetCloudPageState again. What
 * ShowCloudAgreement returns is added up while the page lives and is sent once, on closing or at
 * the latest in the destructor.
 */
#include "portal/shell/cloud/forms/cloud_setup_page.h"

#include <algorithm>
#include <initializer_list>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include "platform/vcl/qt_color.h"
#include "portal/shell/cloud/forms/cloud_account_dlgs.h"
#include "portal/shell/cloud/forms/cloud_agreement.h"
#include "portal/shell/cloud/forms/cloud_forms_env.h"
#include "portal/shell/cloud/forms/cloud_rich_text.h"

namespace harrowport::cloud {

namespace {

// No braces group the emphasis, so it is undone by hand: \cf2\b\i\fs24 switches to 12pt bold
// italic in colour 2, and \cf1\b0\i0\fs22 goes back to 11pt in colour 1. A word left out of the
// second set would let its effect run on to the end. The colours themselves come from
// ExplanationFrame.
const char* const kOpenedText =
    "\\cf1\\fs22　　您已开通云备份服务，只要云备份了数据，无论是换电脑、重装系统、移动办税、异地办公等等情况，数据随时随地"
    "都可以下载到本地电脑上，安全、方便、有保障。\\par　　  在您每次退出软件时，系统\\cf2\\b\\i\\fs24自动将数据备份在云端"
    "\\cf1\\b0\\i0\\fs22；在您每次登录后，系统\\cf2\\b\\i\\fs24自动将云端的数据恢复\\cf1\\b0\\i0\\fs22，以保障数据的准确和安全。";
const char* const kNotOpenedText =
    "\\cf1\\fs22　　只要云备份了数据，无论是换电脑、重装系统、移动办税、异地办公等等情况，数据随时随地都可以下载到本地电脑上，"
    "安全、方便、有保障。\\par　　  在您每次退出软件时，系统\\cf2\\b\\i\\fs24自动将数据备份在云端\\cf1\\b0\\i0\\fs22；在您每次"
    "登录后，系统\\cf2\\b\\i\\fs24自动将云端的数据恢复\\cf1\\b0\\i0\\fs22，以保障数据的准确和安全。";

// The button starts hidden and SetCloudPageState shows it. With a width of 170, the x values 72,
// 272 and 472 leave gaps of 30 and end the row at 642.
QPushButton* BigButton(QWidget* parent, const char* name, const QString& text, QStyle::StandardPixmap icon, int x) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(36, 36));
    b->setGeometry(x, 264, 170, 102);
    b->setStyleSheet(QStringLiteral("QPushButton{background:#F4F8FC;border:1px solid #C9DDF2;border-radius:6px;"
                                    "font-size:16px;color:#2B5C8A;}"
                                    "QPushButton:hover{background:#E4EFFA;}QPushButton:pressed{background:#D2E4F6;}"));
    b->hide();
    return b;
}

constexpr int kLaidOutWidth = 700;
// The stored colour of the agreement link.
constexpr vcl::TColor kAgreementLink = 16756042;

}  // namespace

Tfrm_CloudSetup::Tfrm_CloudSetup(QWidget* parent) : harrowport::Tfrm_CustomEx(parent) {
    setObjectName(QStringLiteral("frm_CloudSetup"));
    setWindowTitle(QStringLiteral("云备份"));
    resize(kLaidOutWidth, 483);
    QWidget* client = pnlClient;
    Image1 = new QLabel(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(62, 47, 300, 40);
    Image1->setText(QStringLiteral("云备份"));
    QFont banner(QStringLiteral("微软雅黑"));
    banner.setPixelSize(26);
    banner.setBold(true);
    Image1->setFont(banner);
    Image1->setStyleSheet(QStringLiteral("color:#2B7BD0;"));
    rchContent = new QTextEdit(client);
    rchContent->setObjectName(QStringLiteral("rchContent"));
    rchContent->setGeometry(62, 98, 572, 137);
    rchContent->setFrameShape(QFrame::NoFrame);
    rchContent->setReadOnly(true);
    // Disabled so that it takes no focus. The style sheet then has to name the text colour, as a
    // disabled widget would otherwise be drawn in greyed colours.
    rchContent->setEnabled(false);
    rchContent->setStyleSheet(QStringLiteral("QTextEdit{background:white;color:black;}"));
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(15);
    rchContent->setFont(f);
    pnlAgreement = new QWidget(client);
    pnlAgreement->setObjectName(QStringLiteral("pnlAgreement"));
    pnlAgreement->setGeometry(64, 239, 185, 19);
    chkAgreement = new QCheckBox(QStringLiteral("已阅读并同意"), pnlAgreement);
    chkAgreement->setObjectName(QStringLiteral("chkAgreement"));
    chkAgreement->setChecked(true);
    chkAgreement->setGeometry(0, 0, 100, 19);
    lblCloudAgreement = new QLabel(QStringLiteral("数据服务协议"), pnlAgreement);
    lblCloudAgreement->setObjectName(QStringLiteral("lblCloudAgreement"));
    lblCloudAgreement->setGeometry(100, 0, 85, 19);
    lblCloudAgreement->setCursor(Qt::PointingHandCursor);
    lblCloudAgreement->setStyleSheet(
        QStringLiteral("color:%1;text-decoration:underline;").arg(vcl::ToQColor(kAgreementLink).name()));
    // QLabel has no clicked signal, so eventFilter turns the mouse release into
    // lblCloudAgreementClick.
    lblCloudAgreement->installEventFilter(this);
    pnlAgreement->hide();
    btnBackup = BigButton(client, "btnBackup", QStringLiteral("数据备份"), QStyle::SP_ArrowUp, 72);
    btnRestore = BigButton(client, "btnRestore", QStringLiteral("数据恢复"), QStyle::SP_ArrowDown, 272);
    btnSetup = BigButton(client, "btnSetup", QStringLiteral("安全设置"), QStyle::SP_DialogApplyButton, 472);
    btnSetEnable = new QPushButton(QStringLiteral("立即开通"), client);
    btnSetEnable->setObjectName(QStringLiteral("btnSetEnable"));
    btnSetEnable->setGeometry(237, 310, 214, 62);
    btnSetEnable->setStyleSheet(
        QStringLiteral("QPushButton{background:#428BCA;color:white;font-size:24px;border:none;border-radius:4px;}"));
    btnSetEnable->hide();
    lblHint = new QLabel(QStringLiteral("如果您不需要在云端备份数据，请选择"), client);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setGeometry(72, 421, 265, 17);
    lblHint->setStyleSheet(QStringLiteral("color:#AFB6B6;"));
    lblHint->hide();
    btnCloseFun = new QPushButton(QStringLiteral("关闭云备份"), client);
    btnCloseFun->setObjectName(QStringLiteral("btnCloseFun"));
    btnCloseFun->setGeometry(278, 421, 73, 19);
    btnCloseFun->setFlat(true);
    btnCloseFun->setCursor(Qt::PointingHandCursor);
    btnCloseFun->setStyleSheet(QStringLiteral("QPushButton{color:#829FC9;border:none;text-decoration:underline;}"));
    btnCloseFun->hide();
    // Hidden, yet read by Call: the handler gets its account and password from this field and
    // edtPassword, which hold 001 and nothing until somebody sets them.
    edtAccount = new QLineEdit(QStringLiteral("001"), client);
    edtAccount->setObjectName(QStringLiteral("edtAccount"));
    edtAccount->setEnabled(false);
    edtAccount->hide();
    edtPassword = new QLineEdit(client);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->hide();
    connect(btnBackup, &QPushButton::clicked, this, [this] { btnBackupClick(); });
    connect(btnRestore, &QPushButton::clicked, this, [this] { btnRestoreClick(); });
    connect(btnSetup, &QPushButton::clicked, this, [this] { btnSetupClick(); });
    connect(btnSetEnable, &QPushButton::clicked, this, [this] { btnSetEnableClick(); });
    connect(btnCloseFun, &QPushButton::clicked, this, [this] { btnCloseFunClick(); });
    // Keeps the x of the controls as laid out at full width. pnl_clientResize starts from these
    // values and not from the current positions, so repeated resizing does not add up. A new
    // visible control must be listed here, or it stays put when the others shift.
    for (QWidget* w : std::initializer_list<QWidget*>{Image1, rchContent, pnlAgreement, btnSetEnable, btnBackup, btnRestore,
                                                      btnSetup, lblHint, btnCloseFun})
        laidOutX_.emplace_back(w, w->x());
    pnl_clientResize();
}

// Covers a page that is deleted without a close event. SendStatisticOnce reads btnSetEnable, which
// still exists here because Qt deletes the children later, in the base destructor.
Tfrm_CloudSetup::~Tfrm_CloudSetup() { SendStatisticOnce(); }

// May be called before the page is shown, since setVisible then decides what appears with it. It
// also replaces a text that ShowNotice left.
void Tfrm_CloudSetup::SetCloudPageState(bool opened) {
    opened_ = opened;
    pnlAgreement->setVisible(!opened);
    btnBackup->setVisible(opened);
    btnRestore->setVisible(opened);
    btnCloseFun->setVisible(opened);
    lblHint->setVisible(opened);
    btnSetEnable->setVisible(!opened);
    bool setup = false;
    if (opened) {
        // The hook in FormsEnv, when set, takes precedence over CurrentDjxh; an empty result from
        // the one that is used hides btnSetup.
        const std::string djxh = FormsEnv().settingsDjxh ? FormsEnv().settingsDjxh() : CurrentDjxh();
        setup = !djxh.empty();
    }
    btnSetup->setVisible(setup);
    LoadRichText(rchContent, ExplanationFrame(opened ? kOpenedText : kNotOpenedText));
}

// The buttons stay as they are; the next SetCloudPageState puts the explanation back.
void Tfrm_CloudSetup::ShowNotice(const std::string& text) { rchContent->setPlainText(QString::fromStdString(text)); }

// handler_ must be set, because calling an empty std::function throws; the callers test it first.
// The message is cleared so that false with an empty message means the handler gave no reason. The
// mobile is passed as an empty string.
bool Tfrm_CloudSetup::Call(int action, std::string& message) {
    message.clear();
    return handler_(action, "", edtAccount->text().toStdString(), edtPassword->text().toStdString(), message);
}

// The result and the message are dropped, so whatever the user should see of a backup has to come
// from the handler.
void Tfrm_CloudSetup::btnBackupClick() {
    std::string message;
    if (handler_) Call(kSetupBackup, message);
}

void Tfrm_CloudSetup::btnRestoreClick() {
    std::string message;
    if (handler_) Call(kSetupRestore, message);
}

void Tfrm_CloudSetup::btnSetEnableClick() {
    if (!chkAgreement->isChecked()) {
        InfoBox("请同意《数据服务协议》");
        return;
    }
    if (!handler_) return;
    std::string message;
    // A refusal has three forms: an empty message gives the bare failure line, 取消 shows nothing
    // because it stands for a cancelled action, and other text is shown as it is. The word is
    // compared literally, so the handler has to use exactly that one.
    if (Call(kSetupOpen, message)) {
        InfoBox("开通成功，历史数据请使用“数据备份”功能手工备份！");
        SetCloudPageState(true);
    } else if (message.empty()) {
        InfoBox("开通失败：");
    } else if (message != "取消") {
        InfoBox(message);
    }
}

void Tfrm_CloudSetup::btnCloseFunClick() {
    // The handler is tested first, so the user is not asked to confirm something that cannot be
    // carried out.
    if (!handler_ || !ConfirmBox("您确定要关闭云备份功能吗？")) return;
    std::string message;
    if (Call(kSetupClose, message)) {
        SetCloudPageState(false);
    } else if (message.empty()) {
        InfoBox("关闭云备份失败：");
    } else if (message != "取消") {
        InfoBox(message);
    }
}

void Tfrm_CloudSetup::btnSetupClick() {
    TfrmValidateCloud dlg(this);
    // Mode 7 is the dialog's settings view, which saves on its own, so the page does not need the
    // result.
    dlg.SetMode(7);
    dlg.ShowModal();
}

// Opening the agreement several times adds up, and the sum goes out with the statistic.
void Tfrm_CloudSetup::lblCloudAgreementClick() { agreementTime_ += ShowCloudAgreement(this); }

void Tfrm_CloudSetup::keyPressEvent(QKeyEvent* e) {
    // Going through click() means that Return meets the same checks as the mouse, such as the
    // agreement box in btnSetEnableClick.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // A focused button answers Return itself; otherwise the state's first action.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isVisible()) b->click();
        else if (!btnSetEnable->isHidden()) btnSetEnable->click();
        else if (!btnBackup->isHidden()) btnBackup->click();
        e->accept();
        return;
    }
    Tfrm_CustomEx::keyPressEvent(e);
}

void Tfrm_CloudSetup::sbtn_CloseClick() {
    if (embedded_) modalResult_ = 3;
}

void Tfrm_CloudSetup::pnl_clientResize() {
    // The content is laid out for the page's 700 pixels; a narrower host (the
    // parameter centre's area is about 640) moves it left by half of what is
    // missing, so that the last button is not cut off.
    const int shift = std::min(0, (width() - kLaidOutWidth) / 2);
    // At a width of 640 the shift is (640 - 700) / 2 = -30, so the button row that ended at 642
    // ends at 612. From 700 upwards the shift is 0.
    for (const auto& [w, x] : laidOutX_) w->move(x + shift, w->y());
    const int top = pnlClient->height() - btnCloseFun->height() - 7;
    btnCloseFun->move(btnCloseFun->x(), top);
    lblHint->move(lblHint->x(), top);
}

void Tfrm_CloudSetup::resizeEvent(QResizeEvent* e) {
    Tfrm_CustomEx::resizeEvent(e);
    pnl_clientResize();
}

bool Tfrm_CloudSetup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblCloudAgreement && event->type() == QEvent::MouseButtonRelease) {
        lblCloudAgreementClick();
        return true;
    }
    return Tfrm_CustomEx::eventFilter(watched, event);
}

void Tfrm_CloudSetup::SendStatisticOnce() {
    if (reported_) return;
    // Set before sending, so that the destructor sends nothing more after closeEvent has done so.
    reported_ = true;
    // isHidden reads the button's own flag. isVisible would be false once the page itself is off
    // the screen and could not tell the two states apart.
    SendCloudOpeningStatistic(false, agreementTime_, btnSetEnable->isHidden());
}

void Tfrm_CloudSetup::closeEvent(QCloseEvent* e) {
    Tfrm_CustomEx::closeEvent(e);
    SendStatisticOnce();
}

void Tfrm_CloudSetup::showEvent(QShowEvent* e) {
    Tfrm_CustomEx::showEvent(e);
    // Posted and not called directly, so BringToFront runs from WndProc after this show event has
    // been dealt with.
    winsys::PostMessage(Handle(), kCloudFrontMsg, 1, 1);
    // The tick box gets the focus and not btnSetEnable; Return still reaches that button through
    // keyPressEvent.
    if (btnSetEnable->isVisible()) chkAgreement->setFocus();
    else if (btnBackup->isVisible()) btnBackup->setFocus();
}

winsys::LRESULT Tfrm_CloudSetup::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg == kCloudFrontMsg) {
        BringToFront(this);
        return 0;
    }
    return Tfrm_CustomEx::WndProc(msg, wParam, lParam);
}

// The page has owner as its Qt parent and is deleted with it.
Tfrm_CloudSetup* CreateCloudSetupPage(QWidget* owner) { return new Tfrm_CloudSetup(owner); }

}  // namespace harrowport::cloud
