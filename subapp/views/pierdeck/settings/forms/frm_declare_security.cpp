/*
 * A modal dialog sets the declaration password, and a settings page picks the security type and
 * changes that password. Both check the typed text first, have the change carried out, and only
 * after it succeeds write the encoded password to the user configuration. The page saves the type
 * before it looks at the password, and turns to a first-password step when none has been set yet.
 * Its guard_ holds the lock on password changes: the constructor, a failed change and the
 * one-second timer bring the controls into line with it through ApplyLock, and the destructor
 * persists a running countdown.
 */
#include "subapp/views/pierdeck/settings/forms/frm_declare_security.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>

#include "contracts/services/ca_manager.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/ui_service.h"
#include "contracts/services/user_config.h"
#include "contracts/services/user_db_config.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/shadow_frame.h"
#include "portal/kit/window_drag.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/pierdeck/settings/forms/settings_pages.h"

namespace pierdeck {

namespace {

// Asked afresh at each use, so a changed setting takes effect at the next check or show without
// rebuilding the page.
bool RuleAsked() { return globalvars::GetSysConfig()->GetCheckSBMM(); }

QLineEdit* PasswordEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    MakePasswordEdit(e, name);
    return e;
}

// A picture file under a folder (with its trailing separator); empty when
// the folder is unknown or the file is not there.
QString PictureIn(const std::string& folder, const std::string& name) {
    if (folder.empty()) return {};
    const std::string file = winsys::ToNativePath(winsys::IncludeTrailingSlash(folder) + name);
    // An empty result is what SetButtonPicture and the title code take as "no picture", so a
    // missing file leaves the plain look.
    return winsys::FileExists(file) ? QString::fromStdString(file) : QString();
}

// The button shows the picture under its caption, stretched to its size.
void SetButtonPicture(QPushButton* button, const QString& file) {
    if (file.isEmpty()) return;
    QString quoted = file;
    // Backslashes must be doubled before quotes are escaped. For a"b this gives a\"b; in the other
    // order the new backslash would be doubled as well, giving a\\"b, where the quote ends the
    // string early.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    button->setStyleSheet(QStringLiteral("QPushButton { border-image: url(\"%1\") 0 0 0 0 stretch stretch; }").arg(quoted));
}

// Keeps the first password's rows: the flag and the encoded password.
void StoreDeclarePassword(const std::string& password) {
    // Called only after ChangeSBMM has returned 0, so a refused password never replaces the stored
    // one.
    auto db = globalvars::GetUserDBConfig();
    db->SetSFSZSBMM(true);
    db->SetSBMMPWD(globalvars::GetPlatformManager()->EncodePasswordText(password));
}

}  // namespace

// --- TfrmSZSBMM ---

TfrmSZSBMM::TfrmSZSBMM(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmSZSBMM"));
    setWindowTitle(QStringLiteral("申报密码设置"));
    // Borderless with a drop shadow: its own title strip is the only one.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(463, 288);
    auto* shadow = new kit::TFormShadow(this);
    shadow->SetTargetForm(this);
    shadow->SetShadowActive(true);
    titleStrip_ = new QWidget(this);
    titleStrip_->setObjectName(QStringLiteral("pnlTitle"));
    // The strip leaves one pixel free on each side for the frame drawn in paintEvent: in a width
    // of 463 it covers columns 1 to 461.
    titleStrip_->setGeometry(1, 1, width() - 2, 36);
    // A plain child widget does not paint its palette's window colour unless this is set.
    titleStrip_->setAutoFillBackground(true);
    QPalette strip = titleStrip_->palette();
    strip.setColor(QPalette::Window, QColor(0x41, 0x85, 0xF2));
    strip.setColor(QPalette::WindowText, Qt::white);
    titleStrip_->setPalette(strip);
    titleStrip_->installEventFilter(this);
    lblTitle = new QLabel(QStringLiteral("申报密码设置"), titleStrip_);
    lblTitle->setGeometry(15, 6, 300, 24);
    // eventFilter accepts the label as well as the strip, so a press on the caption text also
    // starts the move.
    lblTitle->installEventFilter(this);
    sbtn_Close = new QPushButton(QStringLiteral("×"), titleStrip_);
    sbtn_Close->setObjectName(QStringLiteral("sbtn_Close"));
    // With the strip 461 wide the button runs from 427 to 455, 6 pixels short of the right edge.
    sbtn_Close->setGeometry(titleStrip_->width() - 34, 6, 28, 24);
    sbtn_Close->setFlat(true);
    sbtn_Close->setStyleSheet(QStringLiteral("color: white; font-size: 16px; border: none;"));
    auto* notice = new QLabel(
        QStringLiteral(" 为了您的申报安全，请先设置申报密码，\r\n 该密码每次申报时都要使用，请牢记并保管好该密码。"), this);
    notice->setGeometry(40, 40, 400, 48);
    const std::string region = globalvars::GetPlatformManager()->GetCurrentXZQHDM();
    // The old password is asked for in regions starting with 44, except those starting with 4403:
    // "440100" asks, "440300" and "310000" do not. substr from position 0 also copes with a
    // shorter or empty code.
    oldRequired_ = region.substr(0, 2) == "44" && region.substr(0, 4) != "4403";
    // Without the old password row the two others move up by 20, to 120 and 160.
    const int shift = oldRequired_ ? 0 : -20;
    auto row = [this](const char* caption, QLineEdit* edit, int y) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setGeometry(40, y, 110, 28);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setGeometry(156, y, 240, 28);
        // isVisibleTo tells whether the edit would show once the dialog does; isVisible would be
        // false for each row at this point. So an edit must be hidden before its row is laid out,
        // as edtOldSbmm is.
        l->setVisible(edit->isVisibleTo(this));
    };
    edtOldSbmm = PasswordEdit(this, "edtOldSbmm");
    edtOldSbmm->setVisible(oldRequired_);
    row("原密码：", edtOldSbmm, 100);
    edtSbmm1 = PasswordEdit(this, "edtSbmm1");
    edtSbmm1->setPlaceholderText(RuleAsked() ? QStringLiteral("密码8-20位，由字母、数字和符号中的至少两种组成")
                                             : QStringLiteral("请输入申报密码"));
    row("申报密码：", edtSbmm1, 140 + shift);
    edtSbmm2 = PasswordEdit(this, "edtSbmm2");
    edtSbmm2->setPlaceholderText(QStringLiteral("请再次输入申报密码"));
    row("确认申报密码：", edtSbmm2, 180 + shift);
    btnOK = new QPushButton(QStringLiteral("确认"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(130, 236, 90, 30);
    btnOK->setDefault(true);
    btnCancle = new QPushButton(QStringLiteral("取消"), this);
    btnCancle->setObjectName(QStringLiteral("btnCancle"));
    btnCancle->setGeometry(244, 236, 90, 30);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancle, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbtn_Close, &QPushButton::clicked, this, &QDialog::reject);
    (oldRequired_ ? edtOldSbmm : edtSbmm1)->setFocus();
}

void TfrmSZSBMM::LoadRunModePictures() {
    // Set before the work starts, so a failure is not tried again at each show.
    picturesLoaded_ = true;
    try {
        QString title, ok, cancel;
        // The two mode tests are independent. If both hold, the second one's results replace the
        // first's, even where they are empty. The first sets no cancel picture, so that button
        // then stays plain.
        if (viewfw::IsTaxManagementMode()) {
            auto nsgl = globalvars::GetNsglSubAppInfo();
            const std::string images = nsgl ? nsgl->GetImagesPath() : std::string();
            title = PictureIn(images, "titile.png");
            ok = PictureIn(images, "button.png");
        }
        if (viewfw::IsTavrin2Mode()) {
            const std::string images = viewfw::ImagesPath();
            const std::string tavrin = images.empty() ? std::string() : images + "Tavrin/";
            title = PictureIn(tavrin, "Tavrin_PNL_TITLE.png");
            ok = cancel = PictureIn(tavrin, "SB_PNL_BUTTON.png");
        }
        if (!title.isEmpty()) {
            titlePicture_ = QPixmap(title);
            // The pixmap is drawn by eventFilter during the strip's paint event, so a repaint has
            // to be requested.
            titleStrip_->update();
        }
        SetButtonPicture(btnOK, ok);
        SetButtonPicture(btnCancle, cancel);
    } catch (const std::exception& e) {
        // The dialog keeps its plain look.
        svcbase::LogMessage(std::string("[TfrmSZSBMM.FormShow]") + e.what());
    }
}

void TfrmSZSBMM::showEvent(QShowEvent* e) {
    // The base handler may place the dialog itself, so it runs before the move below.
    QDialog::showEvent(e);
    if (!picturesLoaded_) LoadRunModePictures();
    // Centred on the desktop.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        // For a free area of 1920 by 1040 at the origin the centre is (959, 519); less (231, 144)
        // the dialog goes to (728, 375).
        move(desk.center() - QPoint(width() / 2, height() / 2));
    }
}

void TfrmSZSBMM::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    QPainter p(this);
    p.setPen(QColor(0x41, 0x85, 0xF2));
    // A one-pixel pen draws the right and bottom edges one pixel outside the given rectangle.
    // Shrunk by one, they fall on the last column and row, 462 and 287, instead of being clipped.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TfrmSZSBMM::eventFilter(QObject* o, QEvent* e) {
    // The run mode's title picture fills the strip.
    if (o == titleStrip_ && e->type() == QEvent::Paint && !titlePicture_.isNull()) {
        QPainter p(titleStrip_);
        p.drawPixmap(titleStrip_->rect(), titlePicture_);
        // True stops the strip's own painting from covering the picture. The caption and the close
        // button are widgets of their own and still paint on top.
        return true;
    }
    // The title strip moves the dialog.
    if ((o == titleStrip_ || o == lblTitle) && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        kit::StartWindowDrag(this, static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmSZSBMM::btnOKClick() {
    svcbase::MethodTrace trace("TfrmSZSBMM.btnOKClick");
    try {
        // Spaces at both ends are dropped here, so what is compared, sent and stored is the
        // trimmed text.
        const std::string old = TrimmedText(edtOldSbmm), p1 = TrimmedText(edtSbmm1), p2 = TrimmedText(edtSbmm2);
        // Asked for only where the field is shown; elsewhere old stays empty and is passed on that
        // way.
        if (oldRequired_ && old.empty()) return SettingsSay("原密码不能为空。");
        auto ca = globalvars::GetCAManager();
        if (RuleAsked()) {
            std::string m;
            // A result of 0 means the password passes. The confirmation is checked only after the
            // first field has passed.
            if (ca->CheckPasswordRule(p1, m) != 0 || ca->CheckPasswordRule(p2, m) != 0)
                return SettingsSay("密码8-20位，由字母、数字和符号中的至少两种组成");
        }
        if (p1.empty()) return SettingsSay("请输入申报密码");
        if (p2.empty()) return SettingsSay("请确认申报密码");
        if (p1 != p2) return SettingsSay("两次输入的新申报密码不一致！\r\n请修改。");
        auto progress = globalvars::GetUIService()->GetProgressView();
        progress->Show("正在设置申报密码，请稍后", 100, "进度");
        // Lets the progress window paint before ChangeSBMM holds up this thread.
        QApplication::processEvents();
        btnOK->setEnabled(false);
        btnCancle->setEnabled(false);
        std::string message;
        const int r = ca->ChangeSBMM(old, p1, nullptr, message);
        btnOK->setEnabled(true);
        btnCancle->setEnabled(true);
        progress->Close();
        // Brings the dialog back to the front after the progress window has closed.
        raise();
        // Any result but 0 ends here with the service's message: nothing is stored, and the dialog
        // stays open for another try.
        if (r != 0) return SettingsSay(message);
        SettingsSay("申报密码设置成功。");
        StoreDeclarePassword(p1);
        accept();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSZSBMM.btnOKClick]") + e.what());
    }
}

bool ShowSZSBMM() {
    TfrmSZSBMM dlg(QApplication::activeWindow());
    // exec returns only when the dialog closes. True means the password was set; the cancel and
    // close buttons both reject and give false.
    return dlg.exec() == QDialog::Accepted;
}

// --- Tfrm_DeclareSecuritySet ---

Tfrm_DeclareSecuritySet::Tfrm_DeclareSecuritySet(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("frm_DeclareSecuritySet"));
    setWindowTitle(QStringLiteral("申报安全设置"));
    resize(720, 420);
    QWidget* bar = pnlToolBar;
    btnSave = new viewfw::TITSSpeedButton(bar);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("保存"));
    btnSave->setGeometry(8, kToolButtonTop, 80, 28);
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    pnlTime = new QWidget(bar);
    pnlTime->setObjectName(QStringLiteral("pnlTime"));
    pnlTime->setGeometry(100, kToolButtonTop, 260, 28);
    lblTime = new QLabel(pnlTime);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setGeometry(0, 0, 260, 28);
    lblTime->setStyleSheet(QStringLiteral("QLabel { color: #D9001B; }"));
    // Hidden until ApplyLock finds a lock.
    pnlTime->hide();

    pgConfig = new QTabWidget(pnlClient);
    pgConfig->setObjectName(QStringLiteral("pgConfig"));
    // Within the parameter centre's page area (640 wide).
    pgConfig->setGeometry(16, 16, 608, 204);
    auto* sheet = new QWidget;
    pgConfig->addTab(sheet, QStringLiteral("申报安全设置"));
    auto* typeLabel = new QLabel(QStringLiteral("申报安全类型："), sheet);
    typeLabel->setGeometry(16, 16, 140, 28);
    typeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cbbCertType = new QComboBox(sheet);
    cbbCertType->setObjectName(QStringLiteral("cbbCertType"));
    cbbCertType->setGeometry(160, 16, 240, 28);
    // activated fires only for a user's choice, not when FormShow fills the box and sets the
    // index; FormShow therefore calls ShowPasswordPanel itself.
    connect(cbbCertType, qOverload<int>(&QComboBox::activated), this, [this](int) { cbbCertTypeSelect(); });

    plovapnlModifyPwd = new kit::TPlovaPanel(sheet);
    plovapnlModifyPwd->setObjectName(QStringLiteral("plovapnlModifyPwd"));
    plovapnlModifyPwd->setGeometry(0, 52, 600, 120);
    auto row = [this](const char* caption, QLineEdit* edit, int y) {
        auto* l = new QLabel(QString::fromUtf8(caption), plovapnlModifyPwd);
        l->setGeometry(16, y, 140, 28);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setGeometry(160, y, 240, 28);
    };
    edtYMM = PasswordEdit(plovapnlModifyPwd, "edtYMM");
    row("请输入原申报密码：", edtYMM, 4);
    edtXMM = PasswordEdit(plovapnlModifyPwd, "edtXMM");
    row("请输入新申报密码：", edtXMM, 42);
    edtQRMM = PasswordEdit(plovapnlModifyPwd, "edtQRMM");
    row("请确认新申报密码：", edtQRMM, 80);
    lblHint1 = new QLabel(QString::fromUtf8(kPasswordRuleHint), plovapnlModifyPwd);
    lblHint1->setObjectName(QStringLiteral("lblHint1"));
    lblHint1->setGeometry(406, 38, 190, 36);
    lblHint2 = new QLabel(QString::fromUtf8(kPasswordRuleHint), plovapnlModifyPwd);
    lblHint2->setObjectName(QStringLiteral("lblHint2"));
    lblHint2->setGeometry(406, 76, 190, 36);
    for (QLabel* h : {lblHint1, lblHint2}) {
        h->setStyleSheet(QStringLiteral("QLabel { color: #999999; }"));
        h->setWordWrap(true);
    }
    for (QLineEdit* e : {edtYMM, edtXMM, edtQRMM})
        connect(e, &QLineEdit::returnPressed, this, [this] { btnSaveClick(); });
    plovapnlModifyPwd->hide();

    tmrSBMM = new QTimer(this);
    tmrSBMM->setInterval(1000);
    connect(tmrSBMM, &QTimer::timeout, this, [this] { tmrSBMMTimer(); });

    // The lock a page closed during its countdown left behind.
    auto agent = globalvars::GetKjywrInfo();
    // The code is fixed here for the page's lifetime: the guard and the read of cryptType both use
    // it.
    kjywrbm_ = agent ? agent->GetKJYWRBM() : std::string();
    guard_ = std::make_unique<settings::SbmmGuard>(kjywrbm_);
    // Must come last: it touches the button, the label, the timer and the guard, which all have to
    // exist by now.
    ApplyLock();
}

Tfrm_DeclareSecuritySet::~Tfrm_DeclareSecuritySet() {
    try {
        // The timer runs only while locked, so without a countdown there is nothing to keep. The
        // catch is needed because an exception leaving a destructor ends the program.
        if (tmrSBMM->isActive()) guard_->Persist();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_DeclareSecuritySet.FormDestroy]") + e.what());
    }
}

void Tfrm_DeclareSecuritySet::ApplyLock() {
    // The button, the countdown and the timer are all derived from this one answer, so they cannot
    // disagree. Call this after anything that may set or end the lock.
    const bool locked = guard_->Locked();
    btnSave->setEnabled(!locked);
    pnlTime->setVisible(locked);
    if (locked) {
        // Written at once, as the first tick comes only after a full second.
        lblTime->setText(QString::fromStdString("申报密码修改功能已锁定，剩余" +
                                                settings::SbmmCountdownText(guard_->SecondsLeft())));
        tmrSBMM->start();
    } else {
        tmrSBMM->stop();
    }
}

void Tfrm_DeclareSecuritySet::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    const bool rule = RuleAsked();
    lblHint1->setVisible(rule);
    lblHint2->setVisible(rule);
    // Only the hints are refreshed on later shows. filled_ is set after a successful read, so a
    // failed one is tried again at the next show.
    if (filled_) return;
    std::string message;
    const std::string file = globalvars::GetSubAppInfo()->GetPath() + "AppComs/crypt/cryptConfig.xml";
    const bool read = settings::ReadCryptTypes(file, types_, message);
    // Needed for such a repeat, which would otherwise append the types a second time.
    cbbCertType->clear();
    for (const auto& t : types_) cbbCertType->addItem(QString::fromStdString(t.desc), QString::fromStdString(t.code));
    // A message does not by itself mean failure; read alone decides whether to go on.
    if (!message.empty()) SettingsSay(message);
    if (!read) return;
    const std::string stored = globalvars::GetUserConfig()->ReadUserValue(kjywrbm_, "cryptType", "");
    const int at = cbbCertType->findData(QString::fromStdString(stored));
    // findData gives -1 for a code not in the list. The first type is then selected, or none when
    // the list is empty.
    cbbCertType->setCurrentIndex(at >= 0 ? at : (cbbCertType->count() > 0 ? 0 : -1));
    ShowPasswordPanel();
    filled_ = true;
    cbbCertType->setFocus();
}

void Tfrm_DeclareSecuritySet::ShowPasswordPanel() {
    const bool shown = cbbCertType->currentData().toString().toStdString() == settings::kPasswordCryptType;
    plovapnlModifyPwd->setVisible(shown);
    // The tab control shrinks by 88 pixels, from 204 to 116, when the password rows are hidden;
    // its width is kept.
    pgConfig->resize(pgConfig->width(), shown ? 204 : 116);
}

void Tfrm_DeclareSecuritySet::cbbCertTypeSelect() { ShowPasswordPanel(); }

bool Tfrm_DeclareSecuritySet::SaveType() {
    basalt::SplashStatus("正在保存申报安全类型设置。");
    auto platform = globalvars::GetPlatformManager();
    const std::string chosen = cbbCertType->currentData().toString().toStdString();
    // An unchanged type is not set again and counts as saved.
    if (platform->GetCertType() != chosen) {
        platform->SetSubAppCertType(globalvars::GetSubAppInfo()->GetCode(), chosen);
        // Failure is recognised by the CA manager reporting no type after the change. The false
        // returned makes btnSaveClick skip the password step and the log entry.
        if (globalvars::GetCAManager()->GetCertType().empty()) {
            basalt::SplashStatus("");
            SettingsSay("设置证书失败。");
            return false;
        }
    }
    basalt::SplashStatus("");
    return true;
}

bool Tfrm_DeclareSecuritySet::ChangePassword() {
    const std::string old = TrimmedText(edtYMM), pwd = TrimmedText(edtXMM), confirm = TrimmedText(edtQRMM);
    std::string rule;
    if (RuleAsked()) {
        auto ca = globalvars::GetCAManager();
        // The new password is checked only if the confirmation passes, so the text of a first
        // failure is not overwritten. With the rule switched off, rule stays empty.
        if (ca->CheckPasswordRule(confirm, rule) == 0) ca->CheckPasswordRule(pwd, rule);
    }
    auto agent = globalvars::GetKjywrInfo();
    const settings::PwdCheck check =
        settings::CheckDeclarePasswordChange(old, pwd, confirm, agent ? agent->GetSWDJZH() : std::string(), rule);
    // Any message ends the change before a service is asked. The focus moves only if the check
    // names the old or the new field.
    if (!check.message.empty()) {
        SettingsSay(check.message);
        if (check.focus == settings::PwdField::Old) edtYMM->setFocus();
        if (check.focus == settings::PwdField::New) edtXMM->setFocus();
        return false;
    }
    auto ui = globalvars::GetUIService();
    auto db = globalvars::GetUserDBConfig();
    // A local flag already set saves the query. Otherwise the answer decides between changing a
    // password and setting the first one.
    if (!db->GetSFSZSBMM()) {
        // Whether the tax authority already keeps a password for the company.
        auto progress = ui->GetProgressView();
        progress->Show("正在查询申报密码设置状态，请稍候", 100, "进度");
        bool isSet = false;
        std::string message;
        const int r = globalvars::GetCAManager()->CheckSFSZSBMM(isSet, message, nullptr);
        progress->Close();
        // isSet means something only after a result of 0, so a failed query stops here and does
        // not count as "no password".
        if (r != 0) {
            SettingsSay(message);
            return false;
        }
        // The first-password step takes over, and its result becomes this method's; the change
        // below is not run.
        if (!isSet) return OpenFirstPassword();
        // Remembered, so the next change skips the query.
        db->SetSFSZSBMM(true);
    }
    auto progress = ui->GetProgressView();
    progress->Show("正在处理中...", 100, "进度");
    const settings::SbmmChange change = settings::ChangeDeclarePassword(*guard_, old, pwd);
    progress->Close();
    if (!change.ok) {
        // A failed attempt may have set the lock. It is applied before the message, so the
        // countdown is already in place when the user reads the reason.
        if (guard_->Locked()) ApplyLock();
        SettingsSay(change.message);
        return false;
    }
    // The flag is true on every path that gets here, so only the password is left to write.
    db->SetSBMMPWD(globalvars::GetPlatformManager()->EncodePasswordText(pwd));
    return true;
}

void Tfrm_DeclareSecuritySet::btnSaveClick() {
    svcbase::MethodTrace trace("Tfrm_DeclareSecuritySet.btnSaveClick");
    btnSave->setEnabled(false);
    try {
        const bool typed = SaveType();
        // Starts as true so that saving the type alone still reports success.
        bool pwd = true;
        // One filled field is enough to start the change, so a half-filled form goes through
        // ChangePassword's checks. With all three blank only the type is saved.
        if (typed && plovapnlModifyPwd->isVisible() &&
            (!TrimmedText(edtYMM).empty() || !TrimmedText(edtXMM).empty() || !TrimmedText(edtQRMM).empty()))
            pwd = ChangePassword();
        if (typed && pwd) {
            SettingsSay("申报安全设置保存成功。");
            // Cleared on full success only; after a refused change the typed text stays for
            // correction.
            for (QLineEdit* e : {edtYMM, edtXMM, edtQRMM}) e->clear();
        }
        // Logged whenever the type was saved, even if the password change then failed.
        if (typed)
            globalvars::GetGlobalVars()->WriteDKDJLog("用户设置申报安全类型为[" +
                                                      globalvars::GetPlatformManager()->GetCertType() + "]");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_DeclareSecuritySet.btnSaveClick]") + e.what());
    }
    // ChangePassword may have locked the page meanwhile, so the button comes back only if the
    // countdown panel is not showing. This stands after the catch, so it also runs after an
    // exception.
    btnSave->setEnabled(!pnlTime->isVisibleTo(this));
}

void Tfrm_DeclareSecuritySet::tmrSBMMTimer() {
    // On true the lock state is read again and ApplyLock stops or restarts the timer to suit.
    // Every other tick only rewrites the remaining time.
    if (guard_->Tick()) {
        ApplyLock();
        return;
    }
    lblTime->setText(QString::fromStdString("申报密码修改功能已锁定，剩余" +
                                            settings::SbmmCountdownText(guard_->SecondsLeft())));
}

}  // namespace pierdeck
