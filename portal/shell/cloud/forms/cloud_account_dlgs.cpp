/*
 * Builds two dialogs in code and checks what the user types into them: one opens the cloud backup
 * or offers the first restore, the other asks for the password, registers, resets the password and
 * changes password or mobile. SetMode chooses page, texts and controls, and has to run before the
 * dialog is shown, since showEvent acts on the mode. The buttons check the fields, store the
 * answers in members and end through done, after which the caller reads them; the settings pages
 * save and stay open. Remembered passwords pass through the hooks of FormsEnv, and both dialogs
 * post messages to their own window for work that must wait until showing is over.
 */
#include "portal/shell/cloud/forms/cloud_account_dlgs.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QStyle>

#include "platform/basalt/runtime.h"
#include "platform/vcl/qt_color.h"
#include "portal/shell/cloud/forms/cloud_account_ops.h"
#include "portal/shell/cloud/forms/cloud_agreement.h"
#include "portal/shell/cloud/forms/cloud_forms_env.h"
#include "portal/shell/cloud/forms/cloud_rich_text.h"

namespace harrowport::cloud {

namespace {

// Posted by the password dialog to itself to accept a remembered password. The number must differ
// from kCloudFrontMsg, which WndProc tests first.
constexpr unsigned kAutoConfirmMsg = 2025;
// The stored colour values of the hint line and the settings tabs.
constexpr vcl::TColor kHintBlue = 13600065, kHintRegister = 6496405, kTabActive = 22761, kTabInactive = 4079166;

// The size is in pixels and not points, to match the fixed pixel coordinates the controls are
// placed at.
QFont UiFont(int px, bool bold = false) {
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y, int px = 14) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(UiFont(px));
    l->move(x, y);
    // The label is fitted to its text only this once. Code that sets another text later has to
    // call adjustSize again, or the new text is cut off; labels created empty depend on that.
    l->adjustSize();
    return l;
}

// A QLabel has no clicked signal, so filter is installed to receive its mouse events. A new link
// does nothing until the eventFilter of that object compares watched with it.
QLabel* Link(QWidget* parent, QObject* filter, const char* name, const QString& text, int x, int y) {
    QLabel* l = Label(parent, name, text, x, y, 13);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("color:#4AABFF;text-decoration:underline;"));
    l->installEventFilter(filter);
    return l;
}

QLineEdit* Edit(QWidget* parent, const char* name, int x, int y, bool password = false, int w = 220) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, w, 26);
    e->setFont(UiFont(14));
    if (password) e->setEchoMode(QLineEdit::Password);
    return e;
}

QWidget* Page(QStackedWidget* stack, const char* name) {
    auto* w = new QWidget(stack);
    w->setObjectName(QString::fromLatin1(name));
    // Pages are numbered in the order they are added, and code that tests currentIndex relies on
    // this.
    stack->addWidget(w);
    return w;
}

void Select(QLineEdit* edit) {
    edit->selectAll();
    edit->setFocus();
}

// Shows the hint of a mobile field as real text in the field, not as Qt's own placeholder. Code
// that reads such a field must therefore treat kMobilePlaceholder as empty, as CheckMobileEdit and
// TfrmCloudSvrConfig::Mobile do.
class PlaceholderFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* e = qobject_cast<QLineEdit*>(watched);
        if (!e) return false;
        if (event->type() == QEvent::FocusIn && e->text() == QString::fromUtf8(kMobilePlaceholder)) {
            // The hint goes as soon as the user enters the field, and the colour changes with it;
            // otherwise the typed number would stay grey.
            e->clear();
            e->setStyleSheet(QStringLiteral("color:black;"));
        } else if (event->type() == QEvent::FocusOut && e->text().trimmed().isEmpty()) {
            // A field left with nothing but white space counts as empty and gets the hint back.
            e->setText(QString::fromUtf8(kMobilePlaceholder));
            e->setStyleSheet(QStringLiteral("color:grey;"));
        }
        // The event is watched, not consumed: the edit still needs it to draw its cursor and
        // handle the focus.
        return false;
    }
};

// Turns a period into display text: "202403" splits into "2024" and "03", the leading zero goes,
// and the result is "2024年3月". A period of four characters, such as "2024", gives the year alone.
// The loop leaves at least one character, so "00" becomes "0" and not an empty month.
std::string PeriodText(const std::string& p) {
    std::string t = p.substr(0, 4) + "年";
    if (p.size() > 4) {
        std::string m = p.substr(4);
        while (m.size() > 1 && m[0] == '0') m.erase(0, 1);
        t += m + "月";
    }
    return t;
}

// Looks for the ordinary space and for the full-width space U+3000 that Chinese input methods
// produce.
bool HasBlank(const QString& s) { return s.contains(QLatin1Char(' ')) || s.contains(QChar(0x3000)); }

}  // namespace

// ---- checks --------------------------------------------------------------

bool CheckMobileEdit(QLineEdit* edit) {
    const QString text = edit->text().trimmed();
    // The trimmed text is put back because callers read the number from the field after this
    // returns true.
    edit->setText(text);
    std::string problem;
    // The untouched hint counts as no input. Otherwise the number needs exactly eleven characters
    // with a 1 in front, so ten characters are refused.
    if (text.isEmpty() || text == QString::fromUtf8(kMobilePlaceholder)) problem = "手机号码不能为空！";
    else if (text.size() != 11 || !text.startsWith(QLatin1Char('1'))) problem = "手机号码不正确，请重新输入！";
    if (problem.empty()) return true;
    InfoBox(problem);
    Select(edit);
    return false;
}

// Reports the first problem only and puts the cursor where it must be corrected: the password when
// it is empty or holds a blank, the confirmation when the two differ. Nothing is trimmed here, so
// a space at either end is refused as well, unless the caller trimmed the field first.
bool CheckNewPassword(QLineEdit* password, QLineEdit* confirmation) {
    if (password->text().isEmpty()) {
        InfoBox("密码不能为空，请设置密码！");
        Select(password);
        return false;
    }
    if (HasBlank(password->text())) {
        InfoBox("密码不能包空格，请重新设置！");
        Select(password);
        return false;
    }
    if (password->text() != confirmation->text()) {
        InfoBox("您两次输入的密码不一致，请重新输入！");
        Select(confirmation);
        return false;
    }
    return true;
}

void AttachMobilePlaceholder(QLineEdit* edit) {
    // The edit is the filter's parent and deletes it, so nobody has to keep the pointer.
    edit->installEventFilter(new PlaceholderFilter(edit));
    // The filter writes the hint only when the focus leaves, so the first one is set by hand.
    edit->setText(QString::fromUtf8(kMobilePlaceholder));
    edit->setStyleSheet(QStringLiteral("color:grey;"));
}

std::string RestoreQuestionText(const std::string& from, const std::string& to) {
    // The periods are compared in their display form, so "202403" and "20243" count as the same
    // month and the question names it once. The texts carry RTF codes, whose sizes count half
    // points: 26 is 13 points for the periods and 22 is 11 points for the rest.
    const std::string f = PeriodText(from), t = PeriodText(to);
    if (f != t)
        return "\\cf2\\fs26 " + f + "\\cf1\\fs22 至 \\cf2\\fs26 " + t +
               "\\cf1\\fs22 的办税数据已经在云服务中备份，您是否需要恢复？";
    return "\\cf2\\fs26 " + t + "\\cf1\\fs22 的办税数据已经在云服务中备份，您是否需要恢复？";
}

// ---- opening dialog ------------------------------------------------------

TfrmCloudSvrConfig::TfrmCloudSvrConfig(QWidget* owner) : harrowport::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frmCloudSvrConfig"));
    setWindowTitle(QStringLiteral("云备份"));
    SetSysTitle(QString());
    SetClientSize(665, 452);
    RealignBody();
    lbl_caption = Label(pnl_Titile, "lbl_caption", QStringLiteral("开通云备份"), 40, 6, 20);
    lbl_caption->setStyleSheet(QStringLiteral("color:white;"));
    lblQYMC = Label(pnl_Titile, "lblQYMC", QString(), lbl_caption->geometry().right() + 8, 12, 14);
    lblQYMC->setStyleSheet(QStringLiteral("color:white;"));
    PlovaPanel1 = new QWidget(pnl_client);
    PlovaPanel1->setObjectName(QStringLiteral("PlovaPanel1"));
    PlovaPanel1->setGeometry(30, 15, 605, 150);
    PlovaPanel1->setStyleSheet(QStringLiteral("#PlovaPanel1{background:#EEF5FD;border-radius:6px;}"));
    // Makes a hidden icon with a caption beside it. The caption is named after the icon plus
    // "Text", and SetMode finds it by that name alone, so renaming one without the other leaves
    // the caption hidden.
    auto picture = [this](const char* name, const QString& text, QStyle::StandardPixmap icon, int x, int y) {
        auto* l = new QLabel(PlovaPanel1);
        l->setObjectName(QString::fromLatin1(name));
        l->setPixmap(style()->standardIcon(icon).pixmap(64, 64));
        l->setGeometry(x, y, 64, 64);
        auto* caption = new QLabel(text, l->parentWidget());
        caption->setObjectName(QString::fromLatin1(name) + QStringLiteral("Text"));
        caption->setFont(UiFont(14, true));
        caption->setStyleSheet(QStringLiteral("color:#2B5C8A;"));
        caption->setGeometry(x + 80, y + 10, 420, 44);
        caption->setWordWrap(true);
        // The caption is a sibling of the icon and not its child, so this connection is what
        // removes it when the icon is deleted.
        QObject::connect(l, &QObject::destroyed, caption, &QObject::deleteLater);
        l->hide();
        caption->hide();
        return l;
    };
    imgCloud = picture("imgCloud", QStringLiteral("云备份：换电脑、重装系统、异地办公，数据随时可恢复"),
                       QStyle::SP_DriveNetIcon, 30, 8);
    imgNewFun = picture("imgNewFun", QStringLiteral("新功能：退出时自动备份，登录后自动恢复"), QStyle::SP_FileDialogInfoView,
                        30, 78);
    // Sits at the same place as imgNewFun. That works because SetMode shows one of the two,
    // depending on whether the mode is 0 or 1.
    ImgNewVer = picture("ImgNewVer", QStringLiteral("新版本：开通后立即备份本机的办税数据"), QStyle::SP_BrowserReload,
                        30, 78);
    imgBackup = picture("imgBackup", QString(), QStyle::SP_ArrowDown, 20, 30);
    pnlHint = new QWidget(PlovaPanel1);
    pnlHint->setObjectName(QStringLiteral("pnlHint"));
    pnlHint->setGeometry(100, 10, 490, 130);
    rchContent = new QTextEdit(pnlHint);
    rchContent->setObjectName(QStringLiteral("rchContent"));
    rchContent->setGeometry(pnlHint->rect());
    rchContent->setReadOnly(true);
    rchContent->setFrameShape(QFrame::NoFrame);
    rchContent->setStyleSheet(QStringLiteral("QTextEdit{background:transparent;}"));
    pnlHint->hide();
    lblTips = Label(pnl_client, "lblTips",
                    QStringLiteral("重要提示：为了确保业务数据的一致性，请先从云端恢复数据后再填写报表。"), 30, 170, 13);
    lblTips->setStyleSheet(QStringLiteral("color:red;"));
    lblTips->hide();
    lbl1 = Label(pnl_client, "lbl1", QStringLiteral("云备份账号："), 130, 186);
    edtAccount = Edit(pnl_client, "edtAccount", 230, 182);
    edtAccount->setText(QStringLiteral("001"));
    edtAccount->setEnabled(false);
    lbl2 = Label(pnl_client, "lbl2", QStringLiteral("云备份密码："), 130, 222);
    edtPassword = Edit(pnl_client, "edtPassword", 230, 218, true);
    lblMobile = Label(pnl_client, "lblMobile", QStringLiteral("手机号码："), 144, 258);
    edtMobile = Edit(pnl_client, "edtMobile", 230, 254);
    AttachMobilePlaceholder(edtMobile);
    chkRemember = new QCheckBox(
        QStringLiteral("记住密码(勾选后，本机备份、恢复数据将不用输入密码，使用公共电脑时，请取消勾选）"), pnl_client);
    chkRemember->setObjectName(QStringLiteral("chkRemember"));
    chkRemember->setFont(UiFont(12));
    chkRemember->move(130, 292);
    chkRemember->adjustSize();
    chkAgreement = new QCheckBox(QStringLiteral("已阅读并同意"), pnl_bottom);
    chkAgreement->setObjectName(QStringLiteral("chkAgreement"));
    // Ticked from the start, so in the opening modes the user agrees unless he removes the tick.
    chkAgreement->setChecked(true);
    chkAgreement->move(20, 16);
    chkAgreement->adjustSize();
    lblCloudAgreement = Link(pnl_bottom, this, "lblCloudAgreement", QStringLiteral("数据服务协议"),
                             chkAgreement->geometry().right() + 2, 17);
    chkAgreement->hide();
    lblCloudAgreement->hide();
    btnEnter = new QPushButton(QStringLiteral("立即开通"), pnl_bottom);
    btnEnter->setObjectName(QStringLiteral("btnEnter"));
    btnEnter->setGeometry(450, 10, 100, 30);
    btnEnter->setStyleSheet(QStringLiteral("QPushButton{background:#428BCA;color:white;border:none;}"));
    btnEnter->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("暂不开通"), pnl_bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(560, 10, 80, 30);
    // Without this, Qt would make the button the default while it has the focus, and the Enter key
    // would then decline.
    btnCancel->setAutoDefault(false);
    connect(btnEnter, &QPushButton::clicked, this, [this] { btnEnterClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // The close button ends with its own result, so the caller can tell closing the window from
    // the deliberate kResultNo of the cancel button.
    sbtn_Close->OnClick = [this](QObject*) { done(kResultAbort); };
    // Kept as a replaceable function, so the agreement can be shown by other means or switched off
    // with an empty one.
    ShowAgreement = [](QWidget* owner) { return ShowCloudAgreement(owner); };
}

// Hides the controls that depend on the mode and then shows those of the new one: 0 for a new
// user, 1 for an existing user who opens the service, 2 for the first restore. Call it before
// showing, as showEvent picks the focus and done decides about the statistic by the mode stored
// here.
void TfrmCloudSvrConfig::SetMode(int mode) {
    mode_ = mode;
    for (QWidget* w : std::initializer_list<QWidget*>{imgCloud, imgNewFun, ImgNewVer, imgBackup, pnlHint, lblTips,
                                                      chkAgreement, lblCloudAgreement}) {
        w->hide();
        // Only the icons have a caption; for the other controls in the list the search gives null
        // and is skipped.
        if (QWidget* t = PlovaPanel1->findChild<QWidget*>(w->objectName() + QStringLiteral("Text"))) t->hide();
    }
    auto showPicture = [this](QLabel* l) {
        l->show();
        if (QWidget* t = PlovaPanel1->findChild<QWidget*>(l->objectName() + QStringLiteral("Text"))) t->show();
    };
    if (mode == 0 || mode == 1) {
        CloudLogLine(mode == 0 ? "全新的用户注册" : "老户注册");
        chkAgreement->show();
        lblCloudAgreement->show();
        showPicture(imgCloud);
        showPicture(mode == 0 ? imgNewFun : ImgNewVer);
        btnEnter->setText(mode == 0 ? QStringLiteral("立即开通") : QStringLiteral("开通并备份"));
        lbl_caption->setText(QStringLiteral("开通云备份"));
        btnCancel->setText(QStringLiteral("暂不开通"));
        lblMobile->show();
        edtMobile->show();
    } else if (mode == 2) {
        imgBackup->show();
        lbl_caption->setText(QStringLiteral("数据恢复"));
        btnEnter->setText(QStringLiteral("开始恢复"));
        btnCancel->setText(QStringLiteral("暂不恢复"));
        pnlHint->show();
        for (QWidget* w : std::initializer_list<QWidget*>{lbl2, edtPassword, lblMobile, edtMobile, chkRemember})
            w->hide();
        // The steps build on each other. From the constructor's layout the panel at y 15 puts the
        // account label at 10 and its field at 7; the panel then moves to 50 and grows from 150 to
        // 175, and the red tip lands at 235. The values start from the current positions, so call
        // this mode once per dialog.
        lbl1->move(lbl1->x(), PlovaPanel1->y() - 5);
        edtAccount->move(edtAccount->x(), lbl1->y() - 3);
        PlovaPanel1->setGeometry(PlovaPanel1->x(), lbl1->y() + 40, PlovaPanel1->width(), PlovaPanel1->height() + 25);
        lblTips->move(PlovaPanel1->x(), PlovaPanel1->geometry().bottom() + 1 + 10);
        lblTips->show();
    }
    // The caption must have its new width before the company name is placed behind it. Qt's
    // right() is x plus width minus 1, hence the extra 1: a caption at 40 with width 100 puts the
    // name at 148.
    lbl_caption->adjustSize();
    lblQYMC->move(lbl_caption->geometry().right() + 1 + 8, lblQYMC->y());
    lblQYMC->setText(QString::fromStdString(CurrentCompanyName()));
    lblQYMC->adjustSize();
}

void TfrmCloudSvrConfig::SetRestoreRange(const std::string& from, const std::string& to) {
    // The question is built as RTF, so it goes through LoadRichText; set as plain text it would
    // show its codes.
    LoadRichText(rchContent, QuestionFrame(RestoreQuestionText(from, to)));
}

std::string TfrmCloudSvrConfig::Account() const { return edtAccount->text().toStdString(); }

std::string TfrmCloudSvrConfig::Mobile() const {
    const QString m = edtMobile->text().trimmed();
    // The hint is real text in the field and must not leave the dialog as a number, so an
    // untouched field gives an empty string.
    return m == QString::fromUtf8(kMobilePlaceholder) ? std::string() : m.toStdString();
}

std::string TfrmCloudSvrConfig::Password() const { return edtPassword->text().toStdString(); }

void TfrmCloudSvrConfig::btnEnterClick() {
    if (mode_ == 2) {
        CloudLogLine("首次数据恢复时，用户选择立即恢复！");
        done(QDialog::Accepted);
        return;
    }
    // The notice does not end the click. The field checks below still run, and the test at the end
    // keeps the dialog open until the box is ticked.
    if (!chkAgreement->isChecked()) InfoBox("请同意《数据服务协议》");
    // isHidden asks whether this control itself was hidden, which holds even while the whole
    // dialog is not on screen, as isVisible would not.
    if (!edtMobile->isHidden()) {
        // Tested before the trimming below, so a space at either end is reported to the user and
        // not silently dropped from his password.
        if (HasBlank(edtPassword->text())) {
            InfoBox("密码不能包空格，请重新设置！");
            Select(edtPassword);
            return;
        }
        edtPassword->setText(edtPassword->text().trimmed());
        if (edtPassword->text().isEmpty()) {
            InfoBox("请设置云备份密码！");
            Select(edtPassword);
            return;
        }
        if (!CheckMobileEdit(edtMobile)) return;
    }
    if (chkAgreement->isChecked()) {
        // Must be set before done, which passes opened_ on in the statistic.
        opened_ = true;
        done(QDialog::Accepted);
    }
}

void TfrmCloudSvrConfig::btnCancelClick() {
    if (mode_ == 2) {
        CloudLogLine("首次数据恢复时，用户选择暂不恢复！");
        done(kResultNo);
        return;
    }
    // Answering no to the question leaves the dialog open with the input intact.
    if (!ConfirmBox("不开通云备份，数据只保存在本电脑，无法在其他\r\n电脑下载恢复。建议您开通云备份，提高数据安全\r\n"
                    "性，实现多电脑数据同步。\r\n确定不开通云备份吗？"))
        return;
    opened_ = false;
    done(kResultNo);
}

void TfrmCloudSvrConfig::lblCloudAgreementClick() {
    // The count goes into the opening statistic when the dialog ends. With no function installed,
    // a click is not counted.
    if (ShowAgreement) agreementCount_ += static_cast<int>(ShowAgreement(this));
}

// Gives the link label its click. Returning true ends the handling of that event; everything else
// must go on to the base class.
bool TfrmCloudSvrConfig::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblCloudAgreement && event->type() == QEvent::MouseButtonRelease) {
        lblCloudAgreementClick();
        return true;
    }
    return Tfrm_CustomDlgNew::eventFilter(watched, event);
}

void TfrmCloudSvrConfig::showEvent(QShowEvent* e) {
    Tfrm_CustomDlgNew::showEvent(e);
    // Result, agreement count and sent flag start afresh at each showing, so a dialog shown again
    // reports for itself.
    opened_ = false;
    basalt::CloseSplash();
    btnCancel->setFlat(true);
    btnCancel->setStyleSheet(QStringLiteral("QPushButton{background:#F8F8F8;color:#595959;border:none;"
                                            "text-decoration:underline;}"));
    pnl_bottom->SetColor(16316664);
    pnl_client->SetColor(16316664);
    agreementCount_ = 0;
    statisticSent_ = false;
    if (mode_ == 2) btnEnter->setFocus();
    else edtPassword->setFocus();
    // Posted and not called, so that the window comes to the front after the show event has been
    // dealt with.
    winsys::PostMessage(Handle(), kCloudFrontMsg, 1, 1);
}

// The buttons, the close button and reject all end here, which makes it the one place for the
// statistic. It is sent in mode 0 only, and the flag keeps a second done in the same showing from
// sending it twice. The dialog is closed first, so the user does not wait in front of it for the
// sending.
void TfrmCloudSvrConfig::done(int r) {
    Tfrm_CustomDlgNew::done(r);
    if (mode_ == 0 && !statisticSent_) {
        statisticSent_ = true;
        SendCloudOpeningStatistic(true, agreementCount_, opened_);
    }
}

// Qt calls this for the Escape key and would end with Rejected. The override gives it the same
// result as the close button.
void TfrmCloudSvrConfig::reject() { done(kResultAbort); }

winsys::LRESULT TfrmCloudSvrConfig::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg == kCloudFrontMsg) {
        BringToFront(this);
        return 0;
    }
    return Tfrm_CustomDlgNew::WndProc(msg, wParam, lParam);
}

// ---- password dialog -----------------------------------------------------

TfrmValidateCloud::TfrmValidateCloud(QWidget* owner) : harrowport::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frmValidateCloud"));
    setWindowTitle(QStringLiteral("备份密码"));
    SetSysTitle(QStringLiteral("云备份安全认证"));
    SetClientSize(589, 362);
    RealignBody();
    lblQYMC = Label(pnl_Titile, "lblQYMC", QString(), 0, 12, 13);
    lblQYMC->setStyleSheet(QStringLiteral("color:white;"));
    pgcMain = new QStackedWidget(pnl_client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setGeometry(0, 0, 589, 312);
    // Created first, so it has index 0 in pgcMain, and the settings page has 1. SetMode,
    // btnEnterClick, Timer1Timer and showEvent depend on these numbers.
    QWidget* first = Page(pgcMain, "tsFirst");
    QWidget* settings = Page(pgcMain, "tsSetting");
    ImgError = new QLabel(first);
    ImgError->setObjectName(QStringLiteral("ImgError"));
    ImgError->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(18, 18));
    ImgError->setGeometry(28, 14, 18, 18);
    ImgError->hide();
    lblHint = Label(first, "lblHint", QString(), 50, 14, 13);
    lblHint->setGeometry(50, 12, 520, 40);
    lblHint->setWordWrap(true);
    // Belongs to the first page only at the start; SelectSettingsTab moves the same panel to the
    // settings pages, so there is a single account field.
    pnlAccount = new QWidget(first);
    pnlAccount->setObjectName(QStringLiteral("pnlAccount"));
    pnlAccount->setGeometry(40, 56, 520, 34);
    Label(pnlAccount, "lblAccount", QStringLiteral("云备份账号："), 0, 6);
    edtAccount = Edit(pnlAccount, "edtAccount", 100, 2, false, 120);
    edtAccount->setText(QStringLiteral("001"));
    edtAccount->setEnabled(false);
    Label(pnlAccount, "lblNsrsbhCaption", QStringLiteral("纳税人识别号："), 240, 6);
    lblNsrsbh = Label(pnlAccount, "lblNsrsbh", QString(), 340, 6);
    pgcInput = new QStackedWidget(first);
    pgcInput->setObjectName(QStringLiteral("pgcInput"));
    pgcInput->setGeometry(40, 96, 520, 210);
    TabInputPwd = Page(pgcInput, "TabInputPwd");
    Label(TabInputPwd, "lblPwd", QStringLiteral("云备份密码："), 0, 10);
    edtPassword = Edit(TabInputPwd, "edtPassword", 100, 6, true);
    lblFindPwd = Link(TabInputPwd, this, "Label2", QStringLiteral("找回备份密码"), 334, 10);
    chkRemember = new QCheckBox(QStringLiteral("记住密码(云备份功能会自动输入密码，使用公共电脑时，请勿勾选）"), TabInputPwd);
    chkRemember->setObjectName(QStringLiteral("chkRemember"));
    chkRemember->setFont(UiFont(12));
    chkRemember->move(100, 44);
    chkRemember->adjustSize();
    lblImportantTip = Label(TabInputPwd, "lblImportantTip", QString(), 0, 80, 13);
    lblImportantTip->setStyleSheet(QStringLiteral("color:red;"));
    lblImportantTip->hide();
    tabRegNewUser = Page(pgcInput, "tabRegNewUser");
    Label(tabRegNewUser, "lblPwd2", QStringLiteral("设置密码："), 14, 10);
    edtPassword2 = Edit(tabRegNewUser, "edtPassword2", 100, 6, true);
    Label(tabRegNewUser, "lblPwd22", QStringLiteral("确认密码："), 14, 46);
    edtPassword22 = Edit(tabRegNewUser, "edtPassword22", 100, 42, true);
    Label(tabRegNewUser, "lblMobile", QStringLiteral("手机号码："), 14, 82);
    edtMobile = Edit(tabRegNewUser, "edtMobile", 100, 78);
    tabFindPwd = Page(pgcInput, "tabFindPwd");
    Label(tabFindPwd, "lblTel", QStringLiteral("手机号码："), 14, 6);
    lblTelphone = Label(tabFindPwd, "lblTelphone", QString(), 100, 6);
    Label(tabFindPwd, "lblVCode", QStringLiteral("验证码："), 28, 42);
    edtTheVCode = Edit(tabFindPwd, "edtTheVCode", 100, 38, false, 120);
    btnGetVCode = new QPushButton(QStringLiteral("获取验证码"), tabFindPwd);
    btnGetVCode->setObjectName(QStringLiteral("btnGetVCode"));
    btnGetVCode->setGeometry(230, 38, 90, 26);
    // Keeps the Enter key on the confirm button; otherwise it could send another code while this
    // button has the focus.
    btnGetVCode->setAutoDefault(false);
    Label(tabFindPwd, "lblPwd3", QStringLiteral("新密码："), 28, 78);
    edtPassword3 = Edit(tabFindPwd, "edtPassword3", 100, 74, true);
    Label(tabFindPwd, "lblPwd33", QStringLiteral("确认密码："), 14, 114);
    edtPassword33 = Edit(tabFindPwd, "edtPassword33", 100, 110, true);
    tabInputPhone = Page(pgcInput, "tabInputPhone");
    Label(tabInputPhone, "lblMobile2", QStringLiteral("手机号码："), 14, 10);
    edtMobile2 = Edit(tabInputPhone, "edtMobile2", 100, 6);
    // Only these two fields get the hint text. edtNewMobile has none, so btnGetVCodeClick can test
    // it with isEmpty.
    AttachMobilePlaceholder(edtMobile);
    AttachMobilePlaceholder(edtMobile2);
    // Settings.
    lblModiPwd = Label(settings, "lblModiPwd", QStringLiteral("修改密码"), 40, 12, 15);
    LblModiMobile = Label(settings, "LblModiMobile", QStringLiteral("修改手机"), 140, 12, 15);
    for (QLabel* l : {lblModiPwd, LblModiMobile}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    shpUnderline = new QWidget(settings);
    shpUnderline->setObjectName(QStringLiteral("shpUnderline"));
    shpUnderline->setStyleSheet(QStringLiteral("background:#E95800;"));
    pgcSetting = new QStackedWidget(settings);
    pgcSetting->setObjectName(QStringLiteral("pgcSetting"));
    pgcSetting->setGeometry(40, 44, 520, 262);
    TabChangePwd = Page(pgcSetting, "TabChangePwd");
    Label(TabChangePwd, "lblOldPwd", QStringLiteral("原密码："), 28, 50);
    edtOldPwd = Edit(TabChangePwd, "edtOldPwd", 100, 46, true);
    lblFindPwd2 = Link(TabChangePwd, this, "Label3", QStringLiteral("找回备份密码"), 334, 50);
    Label(TabChangePwd, "lblPwd1", QStringLiteral("新密码："), 28, 86);
    edtPwd1 = Edit(TabChangePwd, "edtPwd1", 100, 82, true);
    Label(TabChangePwd, "lblPwd2b", QStringLiteral("确认密码："), 14, 122);
    edtPwd2 = Edit(TabChangePwd, "edtPwd2", 100, 118, true);
    chkRemb2 = new QCheckBox(QStringLiteral("记住密码(云备份功能会自动输入密码，使用公共电脑时，请勿勾选）"), TabChangePwd);
    chkRemb2->setObjectName(QStringLiteral("chkRemb2"));
    chkRemb2->setFont(UiFont(12));
    chkRemb2->move(100, 154);
    chkRemb2->adjustSize();
    tabChangeMobile = Page(pgcSetting, "tabChangeMobile");
    Label(tabChangeMobile, "lblOldMobileCaption", QStringLiteral("原手机号："), 14, 50);
    lblOldMobile = Label(tabChangeMobile, "lblOldMobile", QString(), 100, 50);
    Label(tabChangeMobile, "lblOldPwd2", QStringLiteral("云备份密码："), 0, 86);
    edtOldPwd2 = Edit(tabChangeMobile, "edtOldPwd2", 100, 82, true);
    lblFindPwd3 = Link(tabChangeMobile, this, "Label4", QStringLiteral("找回备份密码"), 334, 86);
    Label(tabChangeMobile, "lblNewMobile", QStringLiteral("新手机号："), 14, 122);
    edtNewMobile = Edit(tabChangeMobile, "edtNewMobile", 100, 118);
    Label(tabChangeMobile, "lblNewCode", QStringLiteral("验证码："), 28, 158);
    edtNewPhoneVCode = Edit(tabChangeMobile, "edtNewPhoneVCode", 100, 154, false, 120);
    btnGetVCode2 = new QPushButton(QStringLiteral("获取验证码"), tabChangeMobile);
    btnGetVCode2->setObjectName(QStringLiteral("btnGetVCode2"));
    btnGetVCode2->setGeometry(230, 154, 90, 26);
    btnGetVCode2->setAutoDefault(false);
    btnEnter = new QPushButton(QStringLiteral("确定"), pnl_bottom);
    btnEnter->setObjectName(QStringLiteral("btnEnter"));
    btnEnter->setGeometry(389, 10, 85, 30);
    btnEnter->setStyleSheet(QStringLiteral("QPushButton{background:#428BCA;color:white;border:none;}"));
    btnEnter->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnl_bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(484, 10, 85, 30);
    btnCancel->setAutoDefault(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One tick a second, which lets count_ be shown directly as the seconds left.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(btnEnter, &QPushButton::clicked, this, [this] { btnEnterClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(btnGetVCode, &QPushButton::clicked, this, [this] { btnGetVCodeClick(btnGetVCode); });
    connect(btnGetVCode2, &QPushButton::clicked, this, [this] { btnGetVCodeClick(btnGetVCode2); });
    // Comes last because it works on nearly all the controls made above.
    SetMode(0);
}

// Changes the text and keeps the colour. SetMode writes its own hint, so a special text has to be
// set after it.
void TfrmValidateCloud::SetHint(const std::string& text) { lblHint->setText(QString::fromStdString(text)); }

void TfrmValidateCloud::SetAccount(const std::string& account) {
    account_ = account;
    // The field must follow the member, because btnEnterClick reads the account back from it.
    edtAccount->setText(QString::fromStdString(account));
}

void TfrmValidateCloud::SetMaskedMobile(const std::string& mobile) {
    // The full number is kept apart, since the labels receive only the masked form.
    fullMobile_ = mobile;
    const QString masked = QString::fromStdString(MaskMobile(mobile));
    lblTelphone->setText(masked);
    lblTelphone->adjustSize();
    lblOldMobile->setText(masked);
    lblOldMobile->adjustSize();
}

// First restores the common state (title, first page, no error icon, no red tip), then each case
// changes only what differs. Modes 0 to 2 ask for the password, 3 and 4 register, 5 resets the
// password, 6 asks for a mobile, 7 and 8 open the settings.
void TfrmValidateCloud::SetMode(int mode) {
    mode_ = mode;
    setWindowTitle(QStringLiteral("备份密码"));
    SetSysTitle(QStringLiteral("云备份安全认证"));
    pgcMain->setCurrentIndex(0);
    ImgError->hide();
    lblImportantTip->hide();
    auto hint = [this](const char* text, QColor colour) {
        lblHint->setText(QString::fromUtf8(text));
        // name() gives the #RRGGBB form a style sheet needs. The hint constants are VCL colours
        // with blue in the highest byte: 13600065 is hex CF8541 and so appears as #4185CF.
        lblHint->setStyleSheet(QStringLiteral("color:%1;").arg(colour.name()));
    };
    switch (mode) {
    case 0:
        pgcInput->setCurrentWidget(TabInputPwd);
        hint("为确保云数据安全，请输入云备份密码，验证身份。", vcl::ToQColor(kHintBlue));
        break;
    case 1:
        pgcInput->setCurrentWidget(TabInputPwd);
        hint("您已开通云备份，请完成身份验证后，从云端检测是否有最新的数据需要恢复。", vcl::ToQColor(kHintBlue));
        setWindowTitle(QStringLiteral("数据恢复"));
        SetSysTitle(QStringLiteral("从云端恢复数据"));
        lblImportantTip->setText(QStringLiteral("重要提示：为了确保业务数据的一致性，请先从云端恢复数据后再填写报表。"));
        lblImportantTip->adjustSize();
        lblImportantTip->show();
        break;
    case 2:
        pgcInput->setCurrentWidget(TabInputPwd);
        ImgError->show();
        hint("您的云备份密码错误，请重新输入！", QColor(Qt::red));
        break;
    case 3:
    case 4:
        pgcInput->setCurrentWidget(tabRegNewUser);
        setWindowTitle(QStringLiteral("注册"));
        SetSysTitle(QStringLiteral("云备份注册"));
        hint("提醒：为保证您的数据安全，建议设置密码时请包含字母、数字、符号等!", vcl::ToQColor(kHintRegister));
        break;
    case 5:
        pgcInput->setCurrentWidget(tabFindPwd);
        setWindowTitle(QStringLiteral("找回密码"));
        SetSysTitle(QStringLiteral("云备份密码找回"));
        hint("找回密码功能需要向您注册的手机号码发送验证码，请注意查收！", vcl::ToQColor(kHintBlue));
        break;
    case 6:
        pgcInput->setCurrentWidget(tabInputPhone);
        setWindowTitle(QStringLiteral("注意"));
        SetSysTitle(QStringLiteral("密保手机设置"));
        hint("请及时设置您的密保手机，在您忘记备份密码时可通过此手机重置！", vcl::ToQColor(kHintBlue));
        break;
    case 7:
    case 8: {
        std::string account, password;
        // A hook that is not installed counts as nothing remembered.
        const bool remembered =
            FormsEnv().loadRememberedAccount && FormsEnv().loadRememberedAccount(account, password);
        chkRemb2->setChecked(remembered);
        // Cleared when nothing is remembered, so an earlier password cannot be saved again by
        // btnEnterClick.
        rememberedPassword_ = remembered ? password : std::string();
        if (remembered) SetAccount(account);
        pgcMain->setCurrentIndex(1);
        setWindowTitle(QStringLiteral("设置"));
        SetSysTitle(QStringLiteral("云备份安全设置"));
        btnEnter->setText(QStringLiteral("保存"));
        btnCancel->setText(QStringLiteral("关闭"));
        SelectSettingsTab(true);
        break;
    }
    // An unknown mode keeps the common state from above, with the input page and hint that were
    // there before.
    default: break;
    }
}

void TfrmValidateCloud::SelectSettingsTab(bool password) {
    pgcSetting->setCurrentWidget(password ? TabChangePwd : tabChangeMobile);
    QLabel* active = password ? lblModiPwd : LblModiMobile;
    QLabel* other = password ? LblModiMobile : lblModiPwd;
    active->setStyleSheet(QStringLiteral("color:%1;").arg(vcl::ToQColor(kTabActive).name()));
    other->setStyleSheet(QStringLiteral("color:%1;").arg(vcl::ToQColor(kTabInactive).name()));
    // Centres a bar 60 wide under the active label. For a label at x 40 with width 64 this gives
    // 40 + (64 - 60) / 2 = 42.
    shpUnderline->setGeometry(active->x() + (active->width() - 60) / 2, active->geometry().bottom() + 4, 60, 2);
    // The account panel shows at the top of the selected page.
    pnlAccount->setParent(pgcSetting->currentWidget());
    pnlAccount->move(0, 4);
    // Needed because setParent hides a widget and puts it at the origin of its new parent.
    pnlAccount->show();
    if (!password) {
        // Asked again at each change to the mobile tab, with the account now in the field, so the
        // label does not depend on an earlier query.
        const std::string mobile = GetCloudMobile(edtAccount->text().toStdString());
        SetMaskedMobile(mobile);
    }
}

void TfrmValidateCloud::lblModiPwdClick() { SelectSettingsTab(true); }
void TfrmValidateCloud::LblModiMobileClick() { SelectSettingsTab(false); }

void TfrmValidateCloud::Label2Click() {
    std::string message;
    // Shared by the three recovery links. The account comes from the field, and the returned
    // message is not used here.
    FindCloudPassword(nullptr, edtAccount->text().toStdString(), message);
}

bool TfrmValidateCloud::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lblModiPwd) {
            lblModiPwdClick();
            return true;
        }
        if (watched == LblModiMobile) {
            LblModiMobileClick();
            return true;
        }
        // Each page has a link of its own because a widget can have only one parent; all three
        // lead to the same action.
        if (watched == lblFindPwd || watched == lblFindPwd2 || watched == lblFindPwd3) {
            Label2Click();
            return true;
        }
    }
    return Tfrm_CustomDlgNew::eventFilter(watched, event);
}

// Returns void so that a check can report, select the field and leave the click handler in one
// return statement.
void TfrmValidateCloud::Fail(QLineEdit* edit, const std::string& text) {
    InfoBox(text);
    Select(edit);
}

// Acts on the page that is showing. The pages of the first tab check their input, fill password_
// and mobile_ and close with Accepted; the settings pages carry out the change themselves and stay
// open for the next one.
void TfrmValidateCloud::btnEnterClick() {
    account_ = edtAccount->text().toStdString();
    const auto& env = FormsEnv();
    auto save = [&](const std::string& password, bool remember) {
        if (env.saveRememberedAccount) env.saveRememberedAccount(account_, password, remember);
    };
    if (pgcMain->currentIndex() == 0) {
        QWidget* page = pgcInput->currentWidget();
        if (page == TabInputPwd) {
            password_ = edtPassword->text().toStdString();
            // Saves only when the caller offers remembering and something changed. With "abc"
            // remembered and the tick left on, confirming "abc" writes nothing; removing the tick
            // saves it with remember set to false.
            if (offerRemember_ && (password_ != rememberedPassword_ || chkRemember->isChecked() != remembered_))
                save(password_, chkRemember->isChecked());
        } else if (page == tabRegNewUser) {
            // The password is checked first, and the mobile only when it passes, so the user sees
            // one message at a time.
            if (!CheckNewPassword(edtPassword2, edtPassword22) || !CheckMobileEdit(edtMobile)) return;
            password_ = edtPassword2->text().toStdString();
            mobile_ = edtMobile->text().toStdString();
        } else if (page == tabFindPwd) {
            edtTheVCode->setText(edtTheVCode->text().trimmed());
            if (edtTheVCode->text().isEmpty()) return Fail(edtTheVCode, "请输入您手机收到的验证码！");
            if (!CheckNewPassword(edtPassword3, edtPassword33)) return;
            password_ = edtPassword3->text().toStdString();
            // The handler does the reset while the dialog is still open, so a refused code can be
            // corrected on the spot. Without a handler the dialog simply closes with Accepted and
            // the new password is left in password_.
            if (OnResetPassword && !OnResetPassword(account_, edtTheVCode->text().toStdString(), password_)) {
                Select(edtTheVCode);
                return;
            }
        } else if (page == tabInputPhone) {
            if (!CheckMobileEdit(edtMobile2)) return;
            mobile_ = edtMobile2->text().toStdString();
        }
        done(QDialog::Accepted);
        return;
    }
    if (pgcSetting->currentWidget() == TabChangePwd) {
        // Trimmed before any test, so on this page spaces at the ends are dropped and only blanks
        // inside a new password are refused.
        for (QLineEdit* e : {edtOldPwd, edtPwd1, edtPwd2}) e->setText(e->text().trimmed());
        // Three empty fields mean the user came only for the tick box. It is saved together with
        // the password SetMode loaded, and no password change is sent.
        if (edtOldPwd->text().isEmpty() && edtPwd1->text().isEmpty() && edtPwd2->text().isEmpty()) {
            save(rememberedPassword_, chkRemb2->isChecked());
            InfoBox("保存成功！");
            return;
        }
        if (!CheckNewPassword(edtPwd1, edtPwd2)) return;
        password_ = edtPwd1->text().toStdString();
        if (ModifyCloudPassword(account_, edtOldPwd->text().toStdString(), password_)) {
            for (QLineEdit* e : {edtOldPwd, edtPwd1, edtPwd2}) e->clear();
            // The cleared fields make the next click a save of the tick box alone, which uses
            // rememberedPassword_. Without this line that click would store the old password
            // again.
            rememberedPassword_ = password_;
            save(password_, chkRemb2->isChecked());
        } else {
            Select(edtOldPwd);
        }
        return;
    }
    // Change of the mobile.
    if (edtOldPwd2->text().isEmpty()) {
        InfoBox("请输入云备份密码！");
        edtOldPwd2->setFocus();
        return;
    }
    if (HasBlank(edtOldPwd2->text())) return Fail(edtOldPwd2, "密码不能包空格，请重新输入！");
    if (!CheckMobileEdit(edtNewMobile)) return;
    // Only white space counts as no code; the same trimming is repeated when the code is passed
    // on.
    if (edtNewPhoneVCode->text().trimmed().isEmpty()) return Fail(edtNewPhoneVCode, "请输入您的新手机收到的验证码！");
    const std::string mobile = edtNewMobile->text().toStdString();
    if (ModifyCloudMobile(account_, edtOldPwd2->text().toStdString(), mobile,
                          edtNewPhoneVCode->text().trimmed().toStdString())) {
        // The new number is shown from the input, with no further query to the cloud.
        SetMaskedMobile(mobile);
        for (QLineEdit* e : {edtOldPwd2, edtNewMobile, edtNewPhoneVCode}) e->clear();
    }
}

void TfrmValidateCloud::btnGetVCodeClick(QPushButton* button) {
    bool sent = false;
    const std::string account = edtAccount->text().toStdString();
    // For a new mobile the dialog sends the code itself, as the number is in its own field. For a
    // password reset the OnSendCode handler receives only the account; without a handler nothing
    // is sent and the button stays usable.
    if (button == btnGetVCode2) {
        edtNewMobile->setText(edtNewMobile->text().trimmed());
        if (edtNewMobile->text().isEmpty()) {
            InfoBox("请先输入新手机号码！");
            edtNewMobile->setFocus();
            return;
        }
        if (!CheckMobileEdit(edtNewMobile)) return;
        sent = SendCloudVerifyCode(account, edtNewMobile->text().toStdString());
        if (!sent) {
            Select(edtNewMobile);
            return;
        }
    } else if (OnSendCode) {
        sent = OnSendCode(account);
    }
    // The button is locked only after a code went out, so a failed attempt can be repeated at
    // once.
    if (!sent) return;
    // The first tick shows 29 and the thirtieth reaches 0, so the button is free again after about
    // 30 seconds. Both code buttons share this counter and the timer.
    count_ = 30;
    // Remembered because the other page may be showing when the time is up.
    codeButton_ = button;
    button->setText(QStringLiteral("30秒"));
    button->setEnabled(false);
    Timer1->start();
}

void TfrmValidateCloud::Timer1Timer() {
    --count_;
    QPushButton* b = pgcMain->currentIndex() == 0 ? btnGetVCode : btnGetVCode2;
    if (count_ <= 0) {
        Timer1->stop();
        for (QPushButton* x : {btnGetVCode, btnGetVCode2}) {
            // Frees the button that started the wait and the one on the page now showing; a button
            // that is neither keeps its state.
            if (x != codeButton_ && x != b) continue;
            x->setText(QStringLiteral("重新获取"));
            x->setEnabled(true);
        }
        return;
    }
    b->setText(QString::number(count_) + QStringLiteral("秒"));
}

void TfrmValidateCloud::showEvent(QShowEvent* e) {
    Tfrm_CustomDlgNew::showEvent(e);
    lblNsrsbh->setText(QString::fromStdString(CurrentTaxNumber()));
    lblNsrsbh->adjustSize();
    lblQYMC->setText(QString::fromStdString(CurrentCompanyName()));
    lblQYMC->adjustSize();
    lblSysTitle->adjustSize();
    // Placed here and not in the constructor, because the width of the title depends on the text
    // SetMode chose.
    lblQYMC->move(lblSysTitle->geometry().right() + 1 + 15, lblQYMC->y());
    // Modes 7 and 8 have already loaded the remembered account in SetMode, so they are left out.
    if (offerRemember_ && mode_ < 7) {
        std::string account = "001", password;
        const auto& env = FormsEnv();
        remembered_ = env.loadRememberedAccount && env.loadRememberedAccount(account, password);
        if (remembered_) {
            SetAccount(account);
            rememberedPassword_ = password;
            // Filled before any click, because the automatic confirmation closes the dialog
            // without passing through btnEnterClick.
            password_ = password;
        }
    }
    chkRemember->setChecked(remembered_);
    // The password is filled in only for a ticked box, so an unticked one leaves the field as it
    // was.
    if (chkRemember->isChecked()) edtPassword->setText(QString::fromStdString(rememberedPassword_));
    QWidget* page = pgcInput->currentWidget();
    if (pgcMain->currentIndex() == 1) edtOldPwd->setFocus();
    else if (page == TabInputPwd) {
        // Shown only when the caller offers remembering; btnEnterClick tests the same flag before
        // it saves.
        chkRemember->setVisible(offerRemember_);
        edtPassword->setFocus();
    } else if (page == tabRegNewUser) edtPassword2->setFocus();
    else if (page == tabFindPwd) edtTheVCode->setFocus();
    else if (page == tabInputPhone) edtMobile2->setFocus();
    winsys::PostMessage(Handle(), kCloudFrontMsg, 1, 1);
    // Only mode 0 confirms by itself. Mode 1 announces a restore and mode 2 reports a wrong
    // password, so both wait for the user even if a password is remembered. The message is posted
    // because calling done here would end the dialog in the middle of its show event.
    if (mode_ == 0 && offerRemember_ && !rememberedPassword_.empty() && remembered_)
        winsys::PostMessage(Handle(), kAutoConfirmMsg, 0, 0);
}

winsys::LRESULT TfrmValidateCloud::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg == kCloudFrontMsg) {
        BringToFront(this);
        return 0;
    }
    if (msg == kAutoConfirmMsg) {
        // Accepts directly: showEvent has already put the remembered account and password into
        // account_ and password_, and as nothing was changed there is nothing to save.
        done(QDialog::Accepted);
        return 0;
    }
    return Tfrm_CustomDlgNew::WndProc(msg, wParam, lParam);
}

}  // namespace harrowport::cloud
