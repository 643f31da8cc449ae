// The wizard's tax information, filer, password and backup steps.
#include "subapp/views/rosterdeck/frame_tax_steps.h"

#include <QEvent>
#include <QFontMetrics>
#include <QRegularExpressionValidator>
#include <exception>

#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/registe_steps.h"
#include "subapp/views/rosterdeck/roster_services.h"

namespace rosterdeck {

namespace {

// Builds the wizard's steps after the company is known: tax information, filer, login password and
// automatic backup. LoadInfo applies the skin through the base frame and then fills the controls
// from the services; SaveInfo passes the control values to a Save...Step function, whose answer
// decides whether the wizard moves on. The tax information step has nothing to save and lets the
// clerk pass. Exceptions from the saving calls are logged and keep the clerk on the step. The
// filer's edits live in TFilerFields, apart from the frame, which only places, loads and saves
// them.
constexpr const char* kPasswordRule = "密码8-20位，由字母、数字和符号中的至少两种组成。";
constexpr const char* kFBMSBHint =
    "适用于每月需分批次进行多次扣缴申报的单位，同一自然人（人员）请勿在同税号的不同部门中重复添加或申报。";

// Limits an edit in two ways that must agree: allowed judges single keys, pattern the whole text.
// The patterns end in * so that an empty edit stays valid and can be cleared.
void Filter(viewfw::TITSEdit* edit, bool (*allowed)(char32_t), const QString& pattern) {
    edit->OnKeyPress = [allowed](QObject*, QChar& key) {
        // A refused key is replaced by the null character through the reference.
        if (!allowed(key.unicode())) key = QChar();
    };
    // Typed through an input method or pasted, the text still holds only
    // what the keys allow.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

// Replaces the widget's whole style sheet, so a style set on it earlier is lost.
void Paint(QWidget* w, vcl::TColor c) { w->setStyleSheet(QStringLiteral("background: %1;").arg(vcl::ToQColor(c).name())); }

}  // namespace

// ---- tax information ----

TframeTaxInfo::TframeTaxInfo(QWidget* owner) : TFrameRegBase(owner) {
    setObjectName(QStringLiteral("frameTaxInfo"));
    lblTitle = parts::Label(this, "lblTitle", QStringLiteral("系统已经自动从税局同步了办税基础数据，需关注的信息如下："),
                     QRect(280, 10, 560, 24));
    parts::Label(this, "lblTag", QStringLiteral("办税基础信息"), QRect(280, 40, 200, 22), true);
    pgcInfo = new QTabWidget(this);
    pgcInfo->setObjectName(QStringLiteral("pgcInfo"));
    pgcInfo->setGeometry(280, 66, 560, 150);
    // Made without a parent; addTab hands it to the tab widget, which then owns it.
    auto* tab = new QWidget();
    tab->setObjectName(QStringLiteral("tsGJJ"));
    pgcInfo->addTab(tab, QStringLiteral("公积金减除上限"));
    // Places a caption and its value on a grid of 270 by 32 and returns the value label. Column 1,
    // row 2 puts the caption at (280, 74) and the value at (420, 74). The value reads "-" until
    // LoadInfo fills it.
    auto pair = [tab](const char* captionName, const QString& caption, const char* valueName, int col, int row,
                      QLabel** captionOut = nullptr) {
        QLabel* c = parts::Label(tab, captionName, caption, QRect(10 + col * 270, 10 + row * 32, 140, 22));
        if (captionOut) *captionOut = c;
        QLabel* v = parts::Label(tab, valueName, QStringLiteral("-"), QRect(150 + col * 270, 10 + row * 32, 120, 22));
        return v;
    };
    lblSZD = pair("lblSZDCaption", QStringLiteral("所在地："), "lblSZD", 0, 0);
    lblYXQQ = pair("lblYXQQCaption", QStringLiteral("有效期起："), "lblYXQQ", 0, 1);
    lblYXQZ = pair("lblYXQZCaption", QStringLiteral("有效期止："), "lblYXQZ", 1, 1);
    lblNPJGZ = pair("lblNPJGZCaption", QStringLiteral("年平均工资："), "lblNPJGZ", 0, 2);
    lblYPJGZ = pair("lblYPJGZCaption", QStringLiteral("月平均工资："), "lblYPJGZ", 1, 2);
    // The one pair whose caption is kept, because LoadInfo may hide the caption together with the
    // value.
    lblYGJJJCSX = pair("lblYGJJJCSXCaption", QStringLiteral("月公积金减除上限："), "lblYGJJJCSX", 1, 0,
                       &lblYGJJJCSXCaption);
    pnlFBMSB = new QFrame(this);
    pnlFBMSB->setObjectName(QStringLiteral("pnlFBMSB"));
    pnlFBMSB->setGeometry(280, 220, 560, 80);
    chkSFQYFBM = new viewfw::TITSCheckBox(pnlFBMSB);
    chkSFQYFBM->setObjectName(QStringLiteral("chkSFQYFBM"));
    chkSFQYFBM->setText(QStringLiteral("启用分部门申报"));
    chkSFQYFBM->setToolTip(QString::fromUtf8(kFBMSBHint));
    chkSFQYFBM->setGeometry(0, 0, 200, 22);
    chkSFQYFBM->setChecked(true);
    chkSFQYFBM->RightJustify = false;
    parts::Label(pnlFBMSB, "lblBMBH", QStringLiteral("部门编号："), QRect(0, 30, 80, 22));
    edtBMBH = parts::Edit(pnlFBMSB, "edtBMBH", QRect(80, 28, 150, 26), 3);
    edtBMBH->setToolTip(QStringLiteral("请输入3位以内数字，如: 1，101。"));
    parts::Label(pnlFBMSB, "lblBMMC", QStringLiteral("部门名称："), QRect(260, 30, 80, 22));
    edtBMMC = parts::Edit(pnlFBMSB, "edtBMMC", QRect(340, 28, 180, 26), 10);
    edtBMMC->setToolTip(QStringLiteral("请输入10位以内汉字、数字、字母。"));
    connect(chkSFQYFBM, &QCheckBox::clicked, this, [this] { chkSFQYFBMClick(); });
}

void TframeTaxInfo::LoadInfo() {
    TFrameRegBase::LoadInfo();
    pnlFBMSB->hide();
    try {
        // All values are fetched before the first label changes, so a failing fetch leaves the
        // labels as they were.
        TTaxInfoValues v = LoadTaxInfoValues();
        lblSZD->setText(parts::Q(v.region));
        lblNPJGZ->setText(parts::Q(v.yearWage));
        lblYPJGZ->setText(parts::Q(v.monthWage));
        lblYGJJJCSX->setText(parts::Q(v.fundCap));
        lblYGJJJCSX->setVisible(v.showFundCap);
        lblYGJJJCSXCaption->setVisible(v.showFundCap);
        lblYXQQ->setText(parts::Q(v.validFrom));
        // Open-ended: nothing after the start.
        lblYXQZ->setText(parts::Q(v.validTo));
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TframeTaxInfo.LoadInfo]") + e.what());
    }
}

bool TframeTaxInfo::SaveInfo() {
    svcbase::MethodTrace t("TframeTaxInfo.SaveInfo");
    // The step only shows what was synchronised, so it completes even when LoadInfo could not fill
    // the labels.
    return true;
}

void TframeTaxInfo::chkSFQYFBMClick() {
    bool on = chkSFQYFBM->isChecked();
    // Switching off also empties both edits, so no department stays behind in a read-only edit.
    // Switching on again starts from empty ones.
    if (!on) {
        edtBMBH->clear();
        edtBMMC->clear();
    }
    edtBMBH->setReadOnly(!on);
    edtBMMC->setReadOnly(!on);
}

// ---- filer ----

void TFilerFields::Build(QWidget* parent, int left, int top) {
    // Places the star and caption of row i and returns the rectangle for its input. With the filer
    // step's origin (300, 96), row 3 gets the rectangle at (405, 204), and row 4 ends at 268,
    // inside the frame's height of 307.
    auto row = [&](int i, const char* label, const QString& caption, bool required) {
        if (required) parts::Star(parent, (std::string(label) + "Star").c_str(), QPoint(left, top + i * 36 + 6));
        parts::Label(parent, label, caption, QRect(left + 12, top + i * 36 + 4, 90, 22));
        return QRect(left + 105, top + i * 36, 280, 28);
    };
    edt_XM = parts::Edit(parent, "edt_XM", row(0, "lbl_XM", QStringLiteral("姓名："), true), 20);
    edt_SJ = parts::Edit(parent, "edt_SJ", row(1, "lbl_SJ", QStringLiteral("手机："), true), 11);
    // Digits only, and at most 11 of them by the edit's length. The landline below also takes
    // hyphens.
    Filter(edt_SJ, &MobileKeyAllowed, QStringLiteral("[0-9]*"));
    edt_GDDH = parts::Edit(parent, "edt_GDDH", row(2, "lbl_GDDH", QStringLiteral("固定电话："), false), 30);
    Filter(edt_GDDH, &LandlineKeyAllowed, QStringLiteral("[0-9-]*"));
    cbb_GW = new viewfw::TITSComboBox(parent);
    cbb_GW->setObjectName(QStringLiteral("cbb_GW"));
    // A list without free typing, so the post is one of the loaded entries, or empty when none
    // were loaded.
    cbb_GW->SetStyle(viewfw::csDropDownList);
    cbb_GW->setGeometry(row(3, "lbl_GW", QStringLiteral("岗位："), true));
    edt_LXDZ = parts::Edit(parent, "edt_LXDZ", row(4, "lbl_LXDZ", QStringLiteral("联系地址："), false), 200);
}

void TFilerFields::LoadPosts() {
    cbb_GW->clear();
    // The names come as one text with a line per post. Trimming and dropping blank lines turns
    // "A\n\n B" into the two entries A and B.
    for (auto& post : winsys::Split(CZYManager()->GetGWNameList(), '\n')) {
        std::string p = winsys::Trim(post);
        if (!p.empty()) cbb_GW->addItem(parts::Q(p));
    }
    // The first post is the default, which LoadStored overrides when it finds the stored one.
    if (cbb_GW->count() > 0) cbb_GW->setCurrentIndex(0);
}

void TFilerFields::LoadStored() {
    // Has to come first: it empties the list and selects the first entry, which would undo a
    // stored choice made earlier.
    LoadPosts();
    auto czy = CZYManager();
    edt_XM->setText(parts::Q(czy->GetXM()));
    edt_SJ->setText(parts::Q(czy->GetSJ()));
    edt_GDDH->setText(parts::Q(czy->GetGDDH()));
    edt_LXDZ->setText(parts::Q(czy->GetLXDZ()));
    // An unknown stored post leaves the first one chosen.
    const int post = cbb_GW->findText(parts::Q(czy->GetGW()));
    // findText answers -1 when the post is not in the list.
    if (post >= 0) cbb_GW->setCurrentIndex(post);
}

TFilerInput TFilerFields::Input() const {
    // The values are listed by position, so their order must follow the members of TFilerInput.
    // The text goes out untrimmed.
    return {parts::S(edt_XM->text()), parts::S(edt_SJ->text()), parts::S(edt_GDDH->text()), parts::S(cbb_GW->currentText()),
            parts::S(edt_LXDZ->text())};
}

std::map<std::string, QWidget*> TFilerFields::Fields() const {
    // The three rows with a star can be focused after a refusal. Landline and address have no
    // entry here.
    return {{field::kXM, edt_XM}, {field::kSJ, edt_SJ}, {field::kGW, cbb_GW}};
}

void TFilerFields::FocusField(const std::string& name) {
    auto fields = Fields();
    auto it = fields.find(name);
    // A name without an entry is ignored and the focus stays where it is.
    if (it != fields.end()) it->second->setFocus();
}

TframeTaxorCollect::TframeTaxorCollect(QWidget* owner) : TFrameRegBase(owner) {
    setObjectName(QStringLiteral("frameTaxorCollect"));
    QLabel* intro = parts::Label(this, "lblIntro",
                          QStringLiteral("根据《国家税务总局关于推行实名办税的意见》（税总发〔2016〕111号）和《国家税务总局"
                                         "关于发布的公告)》（2014年第40号），为优化纳税服务，促进税法遵从，加快社会诚信体"
                                         "系建设，请您如实填写以下基本信息："),
                          QRect(280, 4, 560, 84));
    intro->setWordWrap(true);
    // The long text wraps inside a box that ends at 88, and the fields start at 96, so it gets a
    // smaller font than the frame's own.
    QFont small = intro->font();
    small.setPixelSize(13);
    intro->setFont(small);
    filer.Build(this, 300, 96);
}

void TframeTaxorCollect::LoadInfo() {
    TFrameRegBase::LoadInfo();
    filer.LoadStored();
    // Set while the step may still be hidden; Qt gives the edit the focus once the step is shown.
    filer.edt_XM->setFocus();
}

bool TFilerFields::CheckInput() const {
    // Checks without saving, so a form can refuse the input early.
    TInputError e = CheckFilerInput(Input());
    parts::ShowRefusal(e, Fields());
    return e.Ok();
}

bool TframeTaxorCollect::CheckInput() { return filer.CheckInput(); }

bool TframeTaxorCollect::SaveInfo() {
    svcbase::MethodTrace t("TframeTaxorCollect.SaveInfo");
    try {
        // SaveFilerStep reports a refused input as its result, so the same call serves for
        // checking and saving, and CheckInput is not needed here.
        TInputError e = SaveFilerStep(filer.Input());
        parts::ShowRefusal(e, filer.Fields());
        return e.Ok();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TframeTaxorCollect.SaveInfo]") + e.what());
        return false;
    }
}

// ---- login password ----

TframePWDSet::TframePWDSet(QWidget* owner) : TFrameRegBase(owner) {
    setObjectName(QStringLiteral("framePWDSet"));
    parts::Label(this, "lblIntro", QStringLiteral("为了保障本系统的使用安全，建议您启用[登录密码]！"), QRect(280, 20, 560, 24));
    chkQDDLMM = new viewfw::TITSCheckBox(this);
    chkQDDLMM->setObjectName(QStringLiteral("chkQDDLMM"));
    chkQDDLMM->setText(QStringLiteral("启用登录密码"));
    chkQDDLMM->setGeometry(300, 60, 200, 24);
    chkQDDLMM->RightJustify = false;
    parts::Label(this, "lblPassWord", QStringLiteral("登录密码："), QRect(300, 104, 120, 22));
    edt_PassWord = parts::SecretEdit(this, "edt_PassWord", QRect(425, 100, 320, 28), 20, false);
    // SecretEdit was asked for an unmasked edit, and the mask is set here to get a round dot
    // instead of its "*".
    edt_PassWord->SetPasswordChar(QChar(0x25CF));
    parts::Label(this, "lblQRPassWord", QStringLiteral("确认登录密码："), QRect(300, 148, 120, 22));
    edt_QRPassWord = parts::SecretEdit(this, "edt_QRPassWord", QRect(425, 144, 320, 28), 20, false);
    edt_QRPassWord->SetPasswordChar(QChar(0x25CF));
    // Both overlays are made alike: read-only edits that carry the password rule as text and start
    // hidden. The filter must be on them to notice a click or the focus arriving.
    for (QLineEdit** view : {&edt_Pwd_View, &edt_QRPwd_View}) {
        *view = new QLineEdit(this);
        (*view)->setReadOnly(true);
        (*view)->setText(QString::fromUtf8(kPasswordRule));
        (*view)->setStyleSheet(QStringLiteral("color: #A0A0A0;"));
        (*view)->hide();
        (*view)->installEventFilter(this);
    }
    edt_Pwd_View->setObjectName(QStringLiteral("edt_Pwd_View"));
    edt_QRPwd_View->setObjectName(QStringLiteral("edt_QRPwd_View"));
    // The password edits are watched too, because their loss of focus is what brings an overlay
    // back.
    edt_PassWord->installEventFilter(this);
    edt_QRPassWord->installEventFilter(this);
    parts::Note(this, "lblFooter", QStringLiteral("初始完成后，您可通过[系统设置-登录密码设置]功能进行重新设置"),
         QRect(300, 190, 540, 22));
    connect(chkQDDLMM, &QCheckBox::clicked, this, [this] { chkQDDLMMClick(); });
}

void TframePWDSet::SetEditsEnabled(bool on) {
    for (TPasswordEdit* e : {edt_PassWord, edt_QRPassWord}) {
        e->setEnabled(on);
        Paint(e, on ? vcl::clWhite : 0xF0F0F0);
    }
    // Switching off hides both overlays. Switching on lays them exactly over the edits and then
    // leaves visible only those above an edit that is empty or holds just blanks.
    edt_Pwd_View->setVisible(on);
    edt_QRPwd_View->setVisible(on);
    if (on) {
        edt_Pwd_View->setGeometry(edt_PassWord->geometry());
        edt_QRPwd_View->setGeometry(edt_QRPassWord->geometry());
        edt_Pwd_View->setVisible(edt_PassWord->text().trimmed().isEmpty());
        edt_QRPwd_View->setVisible(edt_QRPassWord->text().trimmed().isEmpty());
    }
}

void TframePWDSet::LoadInfo() {
    TFrameRegBase::LoadInfo();
    chkQDDLMM->setChecked(globalvars::GetSysConfig()->GetMRQYDLMM());
    // setChecked sends no clicked signal, so the disabled look is applied here, and the message
    // about the cancelled password does not appear on loading.
    if (!chkQDDLMM->isChecked()) SetEditsEnabled(false);
}

void TframePWDSet::chkQDDLMMClick() {
    bool on = chkQDDLMM->isChecked();
    SetEditsEnabled(on);
    // Shown only when the user clears the tick.
    if (!on) parts::ShowMessage("登陆密码验证功能已取消，请注意系统使用安全！");
}

bool TframePWDSet::eventFilter(QObject* o, QEvent* e) {
    // The overlay shows the rule over an empty password edit; entering it
    // hands the focus to the edit.
    if ((o == edt_Pwd_View || o == edt_QRPwd_View) &&
        (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress)) {
        auto* overlay = static_cast<QLineEdit*>(o);
        // Hidden before the focus moves on, so that the edit beneath is uncovered when it starts
        // taking input.
        overlay->hide();
        (o == edt_Pwd_View ? edt_PassWord : edt_QRPassWord)->setFocus();
        // A mouse press is consumed here, as the overlay it was meant for is gone. A focus event
        // goes on to the overlay as usual.
        return e->type() == QEvent::MouseButtonPress;
    }
    if ((o == edt_PassWord || o == edt_QRPassWord) && e->type() == QEvent::FocusOut) {
        auto* edit = static_cast<TPasswordEdit*>(o);
        QLineEdit* overlay = o == edt_PassWord ? edt_Pwd_View : edt_QRPwd_View;
        // An edit can also lose the focus by being disabled; the test keeps the rule from
        // appearing over a greyed edit. Blanks count as empty, as in SetEditsEnabled.
        if (edit->isEnabled() && edit->text().trimmed().isEmpty()) {
            overlay->setGeometry(edit->geometry());
            overlay->show();
            overlay->raise();
        }
    }
    return TFrameRegBase::eventFilter(o, e);
}

bool TframePWDSet::SaveInfo() {
    svcbase::MethodTrace t("TframePWDSet.SaveInfo");
    try {
        // The tick goes along with both texts, so SavePasswordStep also handles the case of no
        // password being wanted. A refusal focuses the edit it names.
        TInputError e = SavePasswordStep(chkQDDLMM->isChecked(), parts::S(edt_PassWord->text()), parts::S(edt_QRPassWord->text()));
        parts::ShowRefusal(e, {{field::kLoginPassword, edt_PassWord}, {field::kLoginConfirm, edt_QRPassWord}});
        return e.Ok();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TframePWDSet.SaveInfo]") + e.what());
        return false;
    }
}

// ---- automatic backup ----

TframeDBBackup::TframeDBBackup(QWidget* owner) : TFrameRegBase(owner) {
    setObjectName(QStringLiteral("frameDBBackup"));
    QLabel* intro = parts::Label(this, "lblIntro",
                          QStringLiteral("为了您的数据安全，建议您先进行数据自动备份设置，初始化完成后，您可在[系统设置-系统"
                                         "管理-备份恢复]中修改："),
                          QRect(280, 10, 560, 44));
    intro->setWordWrap(true);
    auto check = [this](const char* name, const QString& text, int top, bool on) {
        auto* c = new viewfw::TITSCheckBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setText(text);
        c->setGeometry(300, top, 400, 24);
        c->setChecked(on);
        c->RightJustify = false;
        return c;
    };
    chkAutoBackup = check("chkAutoBackup", QStringLiteral("启动自动备份"), 64, true);
    chkBackupTip = check("chkBackupTip", QStringLiteral("自动备份前提醒"), 96, false);
    // The blanks in the caption leave room for the spin box, which is placed over them below.
    chkAutoDel = check("chkAutoDel", QStringLiteral("自动备份只保留最后                   份数据"), 128, true);
    edtNum = new QSpinBox(this);
    edtNum->setObjectName(QStringLiteral("edtNum"));
    // At least one backup is kept, since 0 cannot be entered.
    edtNum->setRange(1, 999);
    edtNum->setValue(10);
    // In the gap of the keep-last caption.
    int gap = QFontMetrics(chkAutoDel->font()).horizontalAdvance(QStringLiteral("自动备份只保留最后"));
    edtNum->setGeometry(chkAutoDel->x() + 24 + gap, 127, 56, 26);
    parts::Label(this, "lblPath", QStringLiteral("备份到选择路径"), QRect(300, 166, 125, 22));
    edt_Path = parts::Edit(this, "edt_Path", QRect(425, 162, 320, 28));
    // The path cannot be typed; it changes through LoadInfo and the folder dialog.
    edt_Path->setEnabled(false);
    btnLeft = parts::Button(this, "btnLeft", QStringLiteral("选择"), QRect(752, 162, 70, 28), false);
    parts::Note(this, "lblNote",
         QStringLiteral("提示：自动备份时，备份的是全部系统的数据库。 当自动备份路径与手工备份路径一样时，自动备份功能也会"
                        "自动清理手工备份出来的全系统备份文件。"),
         QRect(300, 204, 540, 44));
    btnLeft->OnClick = [this](QObject*) { btnLeftClick(); };
}

void TframeDBBackup::LoadInfo() {
    TFrameRegBase::LoadInfo();
    try {
        // Only ever sets the tick. For other regions the box keeps its state, which is off from
        // the constructor.
        if (BackupReminderByRegion(globalvars::GetPlatformManager()->GetCurrentXZQHDM())) chkBackupTip->setChecked(true);
        const std::string configured = ConfiguredBackupPath();
        // A configured path wins, and the default fills in when it is empty. If a call above
        // throws, the path edit keeps its old text.
        edt_Path->setText(parts::Q(configured.empty() ? DefaultBackupPath() : configured));
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TframeDBBackup.LoadInfo]") + e.what());
    }
}

void TframeDBBackup::btnLeftClick() {
    // Starts the dialog at the current path and receives the chosen folder. A cancelled dialog or
    // an empty result leaves the path as it was.
    std::string folder = parts::S(edt_Path->text());
    if (globalvars::GetUIService()->SelectFolderDialog("选择目录", folder) && !folder.empty())
        edt_Path->setText(parts::Q(winsys::IncludeTrailingSlash(folder)));
}

bool TframeDBBackup::SaveInfo() {
    svcbase::MethodTrace t("TframeDBBackup.SaveInfo");
    try {
        TBackupSettings s;
        s.enable = chkAutoBackup->isChecked();
        s.hintWhenBak = chkBackupTip->isChecked();
        s.autoDelete = chkAutoDel->isChecked();
        s.path = parts::S(edt_Path->text());
        // The count travels as text, so the value 10 is sent as "10".
        s.saveLastCnt = parts::S(edtNum->text());
        // There is no field to focus on this step, so the function's answer is returned as it is.
        return SaveBackupStep(s);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TframeDBBackup.SaveInfo]") + e.what());
        return false;
    }
}

}  // namespace rosterdeck
