// The backup and restore window: its controls, the choice of system and
// connection, and the three actions of its tool button.
#include "portal/modules/settings/db_backup_restore_form.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QStyle>

#include "contracts/values/data_vo.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/db_mysql.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_message_presenter.h"
#include "portal/modules/settings/db_backup.h"
#include "portal/modules/settings/drive_choice.h"
#include "portal/modules/settings/restore_request.h"
#include "portal/modules/settings/select_file_folder.h"

namespace keelhub {

namespace {

// Drives manual backup, automatic-backup settings and restore from one window whose tool button
// acts on the current page. Picking a system and then a connection fills SystemCode, ConnName,
// DBKind and DBPath, which ManualBackup and Restore read later. These fields keep their old values
// when a list returns to its first entry, so the actions test the list indexes first. The
// constructor builds the controls, then the dialog functions and signal connections, and calls
// FormCreate last because it uses them all. A restore is only checked, confirmed and stored as a
// request here; no database is replaced by this window.
constexpr int kMbOk = 0x40;          // OK, information icon
constexpr int kMbWarn = 0x30;        // OK, warning icon
constexpr int kMbYesNoAsk = 0x24;    // Yes/No, question icon
constexpr int kIdYes = 6;
// Entry 0 of both lists, so an index of 0 or less means that nothing is chosen.
const char kChoose[] = "--请选择--";

// Both conversions are UTF-8, which the Chinese literals passed through them rely on.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Empty when there is no main frame record; callers that add the main frame to a list test for
// that first.
std::string MainCode() {
    auto* m = basalt::GetMainFrameInfo();
    return m ? m->appCode : std::string();
}

// The database files of an application that exist, and its databases on a
// server (offered, so that choosing one tells who backs it up).
int ExistingDbFiles(const std::string& code) {
    std::vector<std::string> n, c, k, p;
    std::string msg;
    if (!basalt::GetADOConNamePath(code, n, c, k, p, msg)) return 0;
    int count = 0;
    // The four vectors run in parallel, one slot per connection. A server database counts without
    // a file, while a local one needs a path that exists: one server connection, one present file
    // and one missing file give 2.
    for (size_t i = 0; i < p.size(); ++i)
        if (basalt::IsServerDBKind(k[i]) || (!p[i].empty() && winsys::FileExists(p[i]))) ++count;
    return count;
}

std::string AppName(const std::string& code) {
    // Sub-applications are looked up first, then the main frame, which has its own fallback
    // caption when unnamed. A code that matches neither is shown as it stands.
    if (auto* r = basalt::GetpSubAppInfo(code)) return r->appName.empty() ? code : r->appName;
    if (auto* m = basalt::GetMainFrameInfo(); m && winsys::SameText(m->appCode, code))
        return m->appName.empty() ? "门户数据库" : m->appName;
    return code;
}

std::string WithSlash(const std::string& folder) { return winsys::IncludeTrailingSlash(winsys::Trim(folder)); }

// The applications a choice of the system list covers ("ALL": every one).
std::vector<std::string> CodesOf(const std::string& systemCode) {
    if (systemCode != "ALL") return {systemCode};
    // "ALL" takes every sub-application code and then the main frame, whereas the system list in
    // FormCreate is filled from the enabled ones only.
    std::vector<std::string> codes = basalt::GetALLSubAppCodeList();
    if (!MainCode().empty()) codes.push_back(MainCode());
    return codes;
}

}  // namespace

Tfrm_DbBackupRestoreInner::Tfrm_DbBackupRestoreInner(QWidget* parent) : kit::Tfrm_CustomEx(parent) {
    setObjectName(QStringLiteral("frm_DbBackupRestoreInner"));
    setWindowTitle(QStringLiteral("数据备份与恢复"));
    resize(720, 460);
    auto* body = pnlClient;
    tBtnOK = new QPushButton(QStringLiteral("备份"), pnlToolBar);
    tBtnOK->setObjectName(QStringLiteral("tBtnOK"));
    tBtnOK->setGeometry(8, 4, 72, 26);
    auto* lblSystem = new QLabel(QStringLiteral("系统名称："), body);
    lblSystem->setObjectName(QStringLiteral("lblSystemName"));
    lblSystem->setGeometry(12, 10, 70, 24);
    cbSystemName = new QComboBox(body);
    cbSystemName->setObjectName(QStringLiteral("cbSystemName"));
    cbSystemName->setGeometry(84, 10, 220, 24);
    auto* lblConn = new QLabel(QStringLiteral("数据库："), body);
    lblConn->setObjectName(QStringLiteral("lblDBConnName"));
    lblConn->setGeometry(320, 10, 60, 24);
    cbDBConnName = new QComboBox(body);
    cbDBConnName->setObjectName(QStringLiteral("cbDBConnName"));
    cbDBConnName->setGeometry(380, 10, 220, 24);

    pgcBackupRestore = new lumaskin::TLumaskinPageControlSP(body);
    pgcBackupRestore->setObjectName(QStringLiteral("pgcBackupRestore"));
    pgcBackupRestore->setGeometry(8, 44, 700, 360);
    xpfrmrtbshtspBakSeting = pgcBackupRestore->AddPage(QStringLiteral("备份设置"));
    xpfrmrtbshtspBakSeting->setObjectName(QStringLiteral("xpfrmrtbshtspBakSeting"));
    xpfrmrtbshtspAutoBakUpSetting = pgcBackupRestore->AddPage(QStringLiteral("自动备份"));
    xpfrmrtbshtspAutoBakUpSetting->setObjectName(QStringLiteral("xpfrmrtbshtspAutoBakUpSetting"));
    xpfrmrtbshtspRestore = pgcBackupRestore->AddPage(QStringLiteral("恢复设置"));
    xpfrmrtbshtspRestore->setObjectName(QStringLiteral("xpfrmrtbshtspRestore"));

    auto* bak = xpfrmrtbshtspBakSeting;
    rbnLocalDisk = new QRadioButton(QStringLiteral("备份到默认路径"), bak);
    rbnLocalDisk->setGeometry(16, 16, 200, 24);
    // Matches the start state FormCreate sets: default folder shown, with its edit box and picker
    // disabled. rbnLocalDiskClick and rbnServerPathClick switch between the two states.
    rbnLocalDisk->setChecked(true);
    rbnServerPath = new QRadioButton(QStringLiteral("备份到选择路径"), bak);
    rbnServerPath->setGeometry(16, 48, 200, 24);
    edtFolderName = new lumaskin::TLumaskinEdit(bak);
    edtFolderName->setObjectName(QStringLiteral("edtFolderName"));
    edtFolderName->setGeometry(36, 78, 440, 24);
    btnAddFile = new QPushButton(QStringLiteral("选择.."), bak);
    btnAddFile->setGeometry(484, 78, 64, 24);
    edt_msg = new lumaskin::TLumaskinEdit(bak);
    edt_msg->setObjectName(QStringLiteral("edt_msg"));
    edt_msg->setReadOnly(true);
    edt_msg->setGeometry(16, 116, 532, 24);
    cbxAutoBackup = new QCheckBox(QStringLiteral("自动备份"), bak);
    cbxAutoBackup->setGeometry(16, 160, 120, 24);
    edtAutoFolderName = new lumaskin::TLumaskinEdit(bak);
    edtAutoFolderName->setGeometry(36, 190, 440, 24);
    btnSeltAutoFolder = new QPushButton(QStringLiteral("选择.."), bak);
    btnSeltAutoFolder->setGeometry(484, 190, 64, 24);

    auto* aut = xpfrmrtbshtspAutoBakUpSetting;
    chkAutobakup = new QCheckBox(QStringLiteral("启动自动备份"), aut);
    chkAutobakup->setObjectName(QStringLiteral("chkAutobakup"));
    chkAutobakup->setGeometry(16, 16, 160, 24);
    chkNeedTipBeforebakup = new QCheckBox(QStringLiteral("自动备份前提醒"), aut);
    chkNeedTipBeforebakup->setGeometry(36, 48, 160, 24);
    auto* lblPath = new QLabel(QStringLiteral("备份到选择路径："), aut);
    lblPath->setGeometry(36, 80, 110, 24);
    edtBakupPath = new lumaskin::TLumaskinEdit(aut);
    edtBakupPath->setObjectName(QStringLiteral("edtBakupPath"));
    edtBakupPath->setGeometry(146, 80, 340, 24);
    btnAutoSeleFile = new QPushButton(QStringLiteral("选择.."), aut);
    btnAutoSeleFile->setGeometry(494, 80, 64, 24);
    // The keep box's caption leaves blanks where the count and its up/down
    // buttons lie, as many as this font needs so that "份数据" follows them.
    chkBakupNum = new QCheckBox(aut);
    chkBakupNum->setObjectName(QStringLiteral("chkBakupNum"));
    const QFontMetrics keepFont(chkBakupNum->font());
    // The count box and its buttons are separate widgets laid over the check box's caption, so
    // their place is computed from the style and the font. With a 16-pixel indicator, 6 pixels of
    // spacing and a caption head 120 wide, textLeft is 58, countLeft 182 and afterButtons 246.
    const int textLeft = 36 + chkBakupNum->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                         chkBakupNum->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    const QString keepHead = QStringLiteral("自动备份只保留最后");
    const int countLeft = textLeft + keepFont.horizontalAdvance(keepHead) + 4;
    // Adds the 40-pixel edit box, a gap of 2, the 18-pixel buttons and a gap of 4. The geometry
    // calls for edtLastBakUpCnt and the two buttons use the same figures, so change them together.
    const int afterButtons = countLeft + 40 + 2 + 18 + 4;
    QString keepText = keepHead;
    while (textLeft + keepFont.horizontalAdvance(keepText) < afterButtons) keepText += QLatin1Char(' ');
    chkBakupNum->setText(keepText + QStringLiteral("份数据"));
    // Wide enough for the blanks and the caption's tail; the 8 spare pixels take up the overshoot
    // of the last blank.
    chkBakupNum->setGeometry(36, 114, afterButtons - 36 + keepFont.horizontalAdvance(QStringLiteral("份数据")) + 8, 24);
    // Created after chkBakupNum, as are the two buttons, so Qt stacks them above it and they get
    // the mouse clicks instead of the check box below.
    edtLastBakUpCnt = new lumaskin::TLumaskinEdit(aut);
    edtLastBakUpCnt->setObjectName(QStringLiteral("edtLastBakUpCnt"));
    edtLastBakUpCnt->setGeometry(countLeft, 114, 40, 24);
    btnbakUpCellUp = new QPushButton(QStringLiteral("▲"), aut);
    btnbakUpCellUp->setGeometry(countLeft + 42, 114, 18, 12);
    btnbakUpCellDown = new QPushButton(QStringLiteral("▼"), aut);
    btnbakUpCellDown->setGeometry(countLeft + 42, 126, 18, 12);

    auto* res = xpfrmrtbshtspRestore;
    auto* lblFile = new QLabel(QStringLiteral("备份文件："), res);
    lblFile->setGeometry(16, 16, 70, 24);
    edtFileName = new lumaskin::TLumaskinEdit(res);
    edtFileName->setObjectName(QStringLiteral("edtFileName"));
    edtFileName->setReadOnly(true);
    edtFileName->setGeometry(88, 16, 400, 24);
    btnRestoreAddFile = new QPushButton(QStringLiteral("选择.."), res);
    btnRestoreAddFile->setObjectName(QStringLiteral("btnRestoreAddFile"));
    btnRestoreAddFile->setGeometry(494, 16, 64, 24);
    auto* lblTime = new QLabel(QStringLiteral("备份时间："), res);
    lblTime->setGeometry(16, 52, 70, 24);
    backupTime = new QLabel(QStringLiteral(" ——"), res);
    backupTime->setObjectName(QStringLiteral("backupTime"));
    backupTime->setGeometry(88, 52, 200, 24);
    auto* lblDevice = new QLabel(QStringLiteral("设备类型："), res);
    lblDevice->setGeometry(16, 84, 70, 24);
    deviceType = new QLabel(QStringLiteral(" ——"), res);
    deviceType->setObjectName(QStringLiteral("deviceType"));
    deviceType->setGeometry(88, 84, 200, 24);

    // The handlers reach message boxes and pickers through these three members. ChooseFolder and
    // ChooseFile answer an empty string on cancel, which the handlers take as "leave everything as
    // it was".
    ShowText = [](const std::string& text, int style) { return kit::ShowMessageBox(text, style); };
    ChooseFolder = [](const std::string& title, const std::string& start) {
        std::string folder;
        return SelectFileFolder(title, start, 2, folder) ? folder : std::string();
    };
    ChooseFile = [this](const std::string& title, const std::string& start, const std::string& filter) {
        QFileDialog box(this, Q(title), Q(start), Q(filter));
        box.setObjectName(QStringLiteral("OpenFileDialog"));
        box.setAcceptMode(QFileDialog::AcceptOpen);
        box.setFileMode(QFileDialog::ExistingFile);
        box.setOption(QFileDialog::DontUseNativeDialog);
        // Cancelling and accepting without a file give the same empty answer.
        if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::string();
        return S(box.selectedFiles().first());
    };

    connect(tBtnOK, &QPushButton::clicked, this, [this] { tBtnOKClick(); });
    connect(pgcBackupRestore, &QTabWidget::currentChanged, this, [this] { pgcBackupRestoreChange(); });
    // activated comes from the user's choice and not from setCurrentIndex, so code that selects a
    // system itself has to call cbSystemNameChange, as FormCreate does.
    connect(cbSystemName, &QComboBox::activated, this, [this] { cbSystemNameChange(); });
    connect(cbDBConnName, &QComboBox::activated, this, [this] { cbDBConnNameChange(); });
    connect(rbnLocalDisk, &QRadioButton::clicked, this, [this] { rbnLocalDiskClick(); });
    connect(rbnServerPath, &QRadioButton::clicked, this, [this] { rbnServerPathClick(); });
    connect(btnAddFile, &QPushButton::clicked, this, [this] { btnAddFileClick(); });
    connect(btnRestoreAddFile, &QPushButton::clicked, this, [this] { btnRestoreAddFileClick(); });
    connect(cbxAutoBackup, &QCheckBox::clicked, this, [this] { cbxAutoBackupClick(); });
    // textChanged also fires when code sets the text. That is how btnSeltAutoFolderClick gets its
    // folder saved, and why LoadExitBackupControls raises a flag while it fills the box.
    connect(edtAutoFolderName, &QLineEdit::textChanged, this, [this] { SaveExitBackupControls(); });
    connect(btnSeltAutoFolder, &QPushButton::clicked, this, [this] { btnSeltAutoFolderClick(); });
    // clicked does not fire on setChecked, so FillAutoPage calls chkAutobakupClick itself to bring
    // the dependent controls into line.
    connect(chkAutobakup, &QCheckBox::clicked, this, [this] { chkAutobakupClick(); });
    connect(btnbakUpCellUp, &QPushButton::clicked, this, [this] { btnbakUpCellUpClick(); });
    connect(btnbakUpCellDown, &QPushButton::clicked, this, [this] { btnbakUpCellDownClick(); });
    connect(btnAutoSeleFile, &QPushButton::clicked, this, [this] { btnAutoSeleFileClick(); });
    // Has to come last: it fills the controls and may run cbSystemNameChange, which touches
    // widgets from several pages.
    FormCreate();
}

Tfrm_DbBackupRestoreInner::~Tfrm_DbBackupRestoreInner() = default;

void Tfrm_DbBackupRestoreInner::FormCreate() {
    BaseFolder = basalt::GetAppPath();
    // Created before FillAutoPage, which reads it below.
    Settings = std::make_unique<TAutoBakUpParam>(AutoBackupConfigFile(), true);
    std::string mp;
    if (auto* m = basalt::GetMicroPortalInfo()) mp = m->appCode;
    DefaultBackupFolder = mp.empty() ? BaseFolder + "DataBackup"
                                     : basalt::GetSubAppIndividuationParam(mp, "defaultBackUpPath", BaseFolder + "DataBackup");
    // Only a configured folder goes through the placeholder replacement; the built-in DataBackup
    // folder under the program is used as it is.
    if (!DefaultBackupFolder.empty() && DefaultBackupFolder != BaseFolder + "DataBackup") {
        std::string root = GetMaxFreeDriveRoot();
        // The trailing slash goes because the configured text brings its own: with root "/mnt/d/",
        // "%MaxPF%/Backup" becomes "/mnt/d/Backup". A root of just "/" is kept.
        if (root.size() > 1 && root.back() == '/') root.pop_back();
        DefaultBackupFolder = winsys::ReplaceAll(DefaultBackupFolder, "%MaxPF%", root, true);
    }
    SystemCode = MainCode();
    cbSystemName->clear();
    cbDBConnName->clear();
    // The empty item data marks the placeholder; real entries carry their application code or
    // "ALL" there.
    cbSystemName->addItem(Q(kChoose), QString());
    cbDBConnName->addItem(Q(kChoose));
    std::vector<std::string> codes = basalt::GetEnabledSubAppCodeList();
    if (!MainCode().empty()) {
        // SysNameLast decides only where the main frame stands among the systems, last for "1" and
        // first otherwise.
        if (basalt::GetSysConfigParam("SysCofig", "SysNameLast", "0") == "1") codes.push_back(MainCode());
        else codes.insert(codes.begin(), MainCode());
    }
    for (auto& code : codes)
        if (ExistingDbFiles(code) >= 1) cbSystemName->addItem(Q(AppName(code)), Q(code));
    if (NeedAutoBackupInMul()) {
        // Added after all the applications, so "ALL" is the last entry whenever it is present; the
        // preselection at the end of this method relies on that.
        cbSystemName->addItem(QStringLiteral("全系统数据库"), QStringLiteral("ALL"));
    } else {
        int i = pgcBackupRestore->indexOf(xpfrmrtbshtspAutoBakUpSetting);
        // The page is hidden, not removed, so its controls stay valid and FillAutoPage can still
        // fill them.
        if (i >= 0) pgcBackupRestore->setTabVisible(i, false);
        winsys::ForceDirectories(winsys::ExtractFileDir(AutoBackupConfigFile()));
        // Without the multi-system backup the automatic one is also switched off in its file, so
        // an earlier "1" does not remain behind the hidden page. The folder is made first so that
        // the file can be written.
        winsys::IniFile(AutoBackupConfigFile()).WriteString(kAutoBackupSection, "Enable", "0");
    }
    cbSystemName->setCurrentIndex(0);
    cbDBConnName->setCurrentIndex(0);
    edtFolderName->setText(Q(DefaultBackupFolder));
    edtFolderName->setEnabled(false);
    btnAddFile->setEnabled(false);
    btnRestoreAddFile->setEnabled(false);
    cbxAutoBackup->hide();
    edtAutoFolderName->hide();
    btnSeltAutoFolder->hide();
    FillAutoPage();
    // With "0" the user may not choose a system: both lists are hidden and the pages move up from
    // y 44 to 2 into their row. Without a micro portal the lists stay.
    if (mp.empty() ? false : basalt::GetSubAppIndividuationParam(mp, "CanSelectBackupSubApp", "1") == "0") {
        for (auto* w : std::initializer_list<QWidget*>{cbSystemName, cbDBConnName}) w->hide();
        pgcBackupRestore->move(pgcBackupRestore->x(), 2);
        if (cbSystemName->itemData(cbSystemName->count() - 1).toString() == "ALL") {
            cbSystemName->setCurrentIndex(cbSystemName->count() - 1);
            // Called by hand because setCurrentIndex does not emit activated; without it ConnName
            // and DBKind would stay unset and the connection list would still hold only its
            // placeholder.
            cbSystemNameChange();
        }
    }
}

void Tfrm_DbBackupRestoreInner::FormShow() {
    // currentChanged does not fire when this page is already current, so the button caption is set
    // separately on the next line.
    pgcBackupRestore->setCurrentWidget(xpfrmrtbshtspBakSeting);
    tBtnOK->setText(QStringLiteral("备份"));
    edt_msg->setText(Q("默认恢复路径为：" + DefaultBackupFolder));
}

void Tfrm_DbBackupRestoreInner::pgcBackupRestoreChange() {
    QWidget* page = pgcBackupRestore->currentWidget();
    bool autoPage = page == xpfrmrtbshtspAutoBakUpSetting;
    tBtnOK->setText(page == xpfrmrtbshtspRestore ? QStringLiteral("恢复")
                    : autoPage                  ? QStringLiteral("保存")
                                                : QStringLiteral("备份"));
    // The automatic settings do not belong to one system, so the two lists are locked while that
    // page is open.
    cbSystemName->setEnabled(!autoPage);
    cbDBConnName->setEnabled(!autoPage);
}

void Tfrm_DbBackupRestoreInner::tBtnOKClick() {
    QWidget* page = pgcBackupRestore->currentWidget();
    // Dispatches on the page itself, not on the button caption, so the captions can change freely.
    // Keep the three cases in step with pgcBackupRestoreChange.
    if (page == xpfrmrtbshtspBakSeting) ManualBackup();
    else if (page == xpfrmrtbshtspAutoBakUpSetting) SaveAutoSettings();
    else if (page == xpfrmrtbshtspRestore) Restore();
}

void Tfrm_DbBackupRestoreInner::cbSystemNameChange() {
    // The connection list is rebuilt on each choice of system, beginning with the placeholder; the
    // branches below decide whether an entry can be preselected.
    cbDBConnName->clear();
    cbDBConnName->addItem(Q(kChoose));
    if (cbSystemName->currentIndex() > 0) {
        SystemCode = S(cbSystemName->currentData().toString());
        // "ALL" is a choice and not an application: the connection gets the marker "ALLDBFILE",
        // and the empty DBPath makes ManualBackup collect the files itself.
        if (SystemCode == "ALL") {
            ConnName = "ALLDBFILE";
            DBKind = "ALL";
            DBPath.clear();
            cbDBConnName->addItem(QStringLiteral("全系统数据库"));
            cbDBConnName->setCurrentIndex(1);
        } else {
            std::string msg;
            if (basalt::GetADOConNamePath(SystemCode, ConnNames, ConnCaptions, ConnKinds, ConnPaths, msg)) {
                // A single connection leaves nothing to choose, so it is taken and preselected at
                // once.
                if (ConnNames.size() == 1) {
                    ConnName = ConnNames[0];
                    DBKind = ConnKinds[0];
                    DBPath = ConnPaths[0];
                    cbDBConnName->addItem(Q(ConnCaptions[0]));
                    cbDBConnName->setCurrentIndex(1);
                } else if (winsys::SameText(SystemCode, MainCode())) {
                    ConnName = "ALL";
                    DBKind = SystemCode;
                    DBPath.clear();
                    cbDBConnName->addItem(QStringLiteral("门户数据库"));
                    cbDBConnName->setCurrentIndex(1);
                } else {
                    // Several connections of a sub-application are only listed. ConnName, DBKind
                    // and DBPath keep their earlier values until cbDBConnNameChange runs; index 0
                    // stops the actions meanwhile.
                    for (auto& c : ConnCaptions) cbDBConnName->addItem(Q(c));
                    cbDBConnName->setCurrentIndex(0);
                }
            }
        }
    } else {
        cbDBConnName->setCurrentIndex(0);
    }
    // A restore file can be picked only once a connection stands chosen, because the check of the
    // file compares it with that choice.
    btnRestoreAddFile->setEnabled(cbDBConnName->currentIndex() > 0);
    LoadExitBackupControls();
}

void Tfrm_DbBackupRestoreInner::cbDBConnNameChange() {
    int i = cbDBConnName->currentIndex();
    // Going back to the placeholder leaves the fields untouched; ManualBackup and Restore refuse
    // index 0 on their own.
    if (i <= 0) return;
    std::string text = S(cbDBConnName->currentText());
    // The two collective entries are recognised by their text and must match the captions added in
    // cbSystemNameChange; they have to be tested before the lookup by index.
    if (winsys::SameText(text, "门户数据库")) {
        ConnName = "ALL";
        DBKind = MainCode();
        DBPath.clear();
    } else if (text == "全系统数据库") {
        ConnName = "ALLDBFILE";
        DBKind = "ALL";
        // The shift by one skips the placeholder: with three connections, index 3 reads slot 2.
        // The size test keeps an index beyond the lists from reading past their end.
        DBPath.clear();
    } else if (static_cast<size_t>(i) <= ConnNames.size()) {
        ConnName = ConnNames[static_cast<size_t>(i - 1)];
        DBKind = ConnKinds[static_cast<size_t>(i - 1)];
        DBPath = ConnPaths[static_cast<size_t>(i - 1)];
    }
    btnRestoreAddFile->setEnabled(true);
}

void Tfrm_DbBackupRestoreInner::rbnLocalDiskClick() {
    edtFolderName->setText(Q(DefaultBackupFolder));
    edtFolderName->setEnabled(false);
    btnAddFile->setEnabled(false);
}

void Tfrm_DbBackupRestoreInner::rbnServerPathClick() {
    // The text is left alone, so the user edits from the folder shown last; only returning to the
    // default radio button resets it.
    edtFolderName->setEnabled(true);
    btnAddFile->setEnabled(true);
}

void Tfrm_DbBackupRestoreInner::btnAddFileClick() {
    std::string start = winsys::ToNativePath("c:\\");
    // Creates the start folder if needed, so that the picker has an existing place to open in.
    winsys::ForceDirectories(start);
    std::string f = ChooseFolder("数据备份", start);
    if (!f.empty()) edtFolderName->setText(Q(f));
}

void Tfrm_DbBackupRestoreInner::btnRestoreAddFileClick() {
    std::string filter = "所有文件 (*)";
    if (basalt::GetSysConfigParam("SysCofig", "RecordDBBackupPath", "") == "1")
        filter = "该连接对应的备份文件 (*_" + SystemCode + "_*.dat);;新数据备份文件 (*.dat);;原数据备份文件 (*.bak);;" + filter;
    // The picker opens where this page backs up to.
    std::string start = winsys::ToNativePath(winsys::Trim(S(edtFolderName->text())));
    // A typed folder that does not exist yet would give the picker no place to open, so the
    // default folder takes over.
    if (start.empty() || !winsys::DirectoryExists(start)) start = winsys::ToNativePath(DefaultBackupFolder);
    std::string file = ChooseFile("选择数据备份文件", start, filter);
    if (file.empty()) return;
    edtFileName->setText(Q(file));
    std::string t = BackupTimeOfFile(file);
    backupTime->setText(Q(t));
    // " ——", leading blank included, is the text for an unknown time. The comparison must match it
    // exactly, and the device type then shows the same dashes.
    deviceType->setText(t == " ——" ? QStringLiteral(" ——") : QStringLiteral("本地磁盘/网络共享目录"));
    // A backup of this system that holds none of its databases would
    // restore nothing: refused now, not at close. (A database on a server
    // is told about at the restore itself.)
    if (basalt::IsServerDBKind(DBKind) || OnlyServerDatabases(SystemCode)) return;
    RestoreChoice choice{SystemCode, MainCode(), DBPath, cbDBConnName->currentIndex(), ConnNames};
    std::vector<std::string> databases;
    std::string refused;
    // Only a file that AcceptRestoreFile takes is examined further here. One it turns down stays
    // in the box, and Restore refuses it with message 109016.
    if (AcceptRestoreFile(choice, file) && !RestorableDatabases(SystemCode, MainCode(), file, databases, refused)) {
        // Emptying the box is what blocks the restore: Restore stops with message 109013 when no
        // file is named.
        edtFileName->clear();
        backupTime->setText(QStringLiteral(" ——"));
        deviceType->setText(QStringLiteral(" ——"));
        ShowText(refused, kMbWarn);
    }
}

void Tfrm_DbBackupRestoreInner::LoadExitBackupControls() {
    // Setting edtAutoFolderName below fires textChanged, and without this flag
    // SaveExitBackupControls would write the values to the configuration while they are still
    // being loaded.
    loadingExitBackup_ = true;
    std::string mode = basalt::GetSubAppSysConfigParam(SystemCode, "individuation", "UseAutoBackupLocalDB", "");
    // The same two modes that IsExitBackupWanted knows; for other values the exit backup never
    // runs, so its controls are hidden.
    bool shown = mode == "1" || mode == "2";
    cbxAutoBackup->setVisible(shown);
    edtAutoFolderName->setVisible(shown);
    btnSeltAutoFolder->setVisible(shown);
    std::string wanted = basalt::GetSubAppUserConfigParam(SystemCode, "DBBackup", "AutoDBBackup", "0");
    // An application with no stored folder is offered the one shown above for manual backups.
    std::string path = basalt::GetSubAppUserConfigParam(SystemCode, "DBBackup", "AutoDBBackupPath",
                                                        WithSlash(S(edtFolderName->text())));
    cbxAutoBackup->setChecked(mode == "2" || wanted == "1");
    edtAutoFolderName->setText(Q(path));
    edtAutoFolderName->setEnabled(cbxAutoBackup->isChecked());
    btnSeltAutoFolder->setEnabled(cbxAutoBackup->isChecked());
    loadingExitBackup_ = false;
}

void Tfrm_DbBackupRestoreInner::SaveExitBackupControls() {
    // "ALL" and an empty code name no single application, so there is no user configuration to
    // write to. Otherwise this runs at each change of the folder text, so partly typed paths are
    // stored on the way to the final one.
    if (loadingExitBackup_ || SystemCode.empty() || SystemCode == "ALL") return;
    std::string file = basalt::GetSubAppUserConfigFile(SystemCode);
    winsys::ForceDirectories(winsys::ExtractFileDir(file));
    winsys::IniFile ini(file);
    ini.WriteString("DBBackup", "AutoDBBackup", cbxAutoBackup->isChecked() ? "1" : "0");
    ini.WriteString("DBBackup", "AutoDBBackupPath", WithSlash(S(edtAutoFolderName->text())));
}

void Tfrm_DbBackupRestoreInner::cbxAutoBackupClick() {
    edtAutoFolderName->setEnabled(cbxAutoBackup->isChecked());
    btnSeltAutoFolder->setEnabled(cbxAutoBackup->isChecked());
    // setEnabled does not change the text, so the new check state has to be saved explicitly.
    SaveExitBackupControls();
}

void Tfrm_DbBackupRestoreInner::btnSeltAutoFolderClick() {
    std::string start = winsys::ToNativePath("c:\\");
    winsys::ForceDirectories(start);
    std::string f = ChooseFolder("数据自动备份", start);
    if (!f.empty()) edtAutoFolderName->setText(Q(f));  // saved by the text change
}

void Tfrm_DbBackupRestoreInner::FillAutoPage() {
    chkAutobakup->setChecked(Settings->Enable);
    edtBakupPath->setText(Q(Settings->BackupPath));
    chkBakupNum->setChecked(Settings->AutoDelete);
    edtLastBakUpCnt->setText(QString::number(Settings->SaveLastCnt));
    chkNeedTipBeforebakup->setChecked(Settings->HintWhenBak);
    // Qualified because the member DefaultBackupFolder hides the function of the same name. The
    // path is only displayed; it reaches the settings through SaveAutoSettings.
    if (edtBakupPath->text().isEmpty()) edtBakupPath->setText(Q(keelhub::DefaultBackupFolder("Corvane/DataBackup")));
    chkAutobakupClick();
}

void Tfrm_DbBackupRestoreInner::chkAutobakupClick() {
    bool on = chkAutobakup->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{chkNeedTipBeforebakup, edtBakupPath, btnAutoSeleFile,
                                                      edtLastBakUpCnt, btnbakUpCellUp, btnbakUpCellDown, chkBakupNum})
        w->setEnabled(on);
}

void Tfrm_DbBackupRestoreInner::btnbakUpCellUpClick() {
    // Text that is not a number counts as 10, so the first press gives 11, or 9 on the down
    // button.
    edtLastBakUpCnt->setText(QString::number(winsys::StrToIntDef(S(edtLastBakUpCnt->text()), 10) + 1));
}

void Tfrm_DbBackupRestoreInner::btnbakUpCellDownClick() {
    // There is no lower limit here: "1" goes to 0, and SaveAutoSettings refuses that when the keep
    // box is checked.
    edtLastBakUpCnt->setText(QString::number(winsys::StrToIntDef(S(edtLastBakUpCnt->text()), 10) - 1));
}

void Tfrm_DbBackupRestoreInner::btnAutoSeleFileClick() {
    std::string start = winsys::ToNativePath("c:\\");
    winsys::ForceDirectories(start);
    std::string f = ChooseFolder("数据自动备份", start);
    if (!f.empty()) edtBakupPath->setText(Q(f));
}

bool Tfrm_DbBackupRestoreInner::SaveAutoSettings() {
    // The checks apply only when automatic backup is on, so it can always be switched off, even
    // with an empty or missing folder.
    if (chkAutobakup->isChecked()) {
        std::string folder = winsys::Trim(S(edtBakupPath->text()));
        if (folder.empty()) {
            ShowText("备份到选择路径不允许为空！", kMbWarn);
            edtBakupPath->setFocus();
            return false;
        }
        std::string native = winsys::ToNativePath(folder);
        winsys::ForceDirectories(native);
        // Tests the result rather than the call, which covers both a folder that could not be
        // created and a path that names something else.
        if (!winsys::DirectoryExists(native)) {
            ShowText("备份到选择路径不存在！", kMbWarn);
            edtBakupPath->setFocus();
            return false;
        }
        // The fallback here is 0, so text that is not a number is refused like a count below 1.
        // With the keep box unchecked the count is not tested, and such text is stored as 10
        // further down.
        if (chkBakupNum->isChecked() && winsys::StrToIntDef(S(edtLastBakUpCnt->text()), 0) <= 0) {
            ShowText("自动备份保留份数不能小于1，请检查。", kMbWarn);
            edtLastBakUpCnt->setFocus();
            return false;
        }
    }
    if (chkAutobakup->isChecked())
        if (const std::string notice = ServerDatabasesNotice(CodesOf("ALL")); !notice.empty()) ShowText(notice, kMbOk);
    Settings->SetEnable(chkAutobakup->isChecked());
    Settings->SetBackupPath(S(edtBakupPath->text()));
    Settings->SetSaveLastCnt(winsys::StrToIntDef(S(edtLastBakUpCnt->text()), 10));
    Settings->SetHintWhenBak(chkNeedTipBeforebakup->isChecked());
    Settings->SetAutoDelete(chkBakupNum->isChecked());
    if (Settings->Save()) {
        ShowText("保存成功。", kMbOk);
        return true;
    }
    ShowText("保存失败！", kMbWarn);
    basalt::WriteDebugLog(Settings->LastError);
    return false;
}

void Tfrm_DbBackupRestoreInner::ManualBackup() {
    const std::string app = MainCode();
    // The cast to void drops the message box's answer, so that a method without a result can show
    // the message and leave in one statement.
    if (cbDBConnName->count() == 0) return void(basalt::InforMsgA(109001, app, "", kMbOk));
    if (cbSystemName->currentIndex() <= 0) return void(basalt::InforMsgA(109002, app, "", kMbOk));
    if (cbDBConnName->currentIndex() <= 0) return void(basalt::InforMsgA(109003, app, "", kMbOk));
    std::string folder = winsys::ToNativePath(winsys::Trim(S(edtFolderName->text())));
    winsys::ForceDirectories(folder);
    // Checked after the attempt to create the folder, so a new path is accepted and only one that
    // could not be made is refused.
    if (folder.empty() || !winsys::DirectoryExists(folder)) return void(basalt::InforMsgA(109005, app, "", kMbOk));
    // A database on a server is the server's to back up; a choice of only
    // that ends here, a wider one goes on with the local files.
    if (const std::string notice = ServerDatabasesNotice(CodesOf(SystemCode)); !notice.empty()) {
        ShowText(notice, kMbOk);
        // The notice covers the whole system, the stop only the chosen part. For a system with one
        // server and one local connection, choosing the local one shows the notice and goes on;
        // choosing the server one ends here.
        if (basalt::IsServerDBKind(DBKind) || OnlyServerDatabases(SystemCode)) return;
    }
    std::string name = ManualBackupFileName(SystemCode, ConnName);
    std::string target = winsys::IncludeTrailingSlash(folder) + name;
    if (winsys::FileExists(target) && basalt::InforMsgA(109006, app, name, 3) == 2) return;
    // The files of the chosen connection, or every configured one.
    std::vector<std::string> files;
    // DBPath is set when one connection was chosen. It is empty for the collective choices, whose
    // configured paths are gathered below, leaving out those with no file on disk.
    if (!DBPath.empty()) {
        files.push_back(DBPath);
    } else {
        std::vector<std::string> codes = SystemCode == "ALL" ? basalt::GetALLSubAppCodeList()
                                                             : std::vector<std::string>{SystemCode};
        if (SystemCode == "ALL" && !MainCode().empty()) codes.push_back(MainCode());
        for (auto& code : codes) {
            std::vector<std::string> n, c, k, p;
            std::string msg;
            if (basalt::GetADOConNamePath(code, n, c, k, p, msg))
                for (auto& f : p)
                    if (winsys::FileExists(f)) files.push_back(f);
        }
    }
    // The tool copies quiescent files; the program works on with its
    // connections opened again afterwards.
    basalt::SplashStatus("正在关闭数据库，请勿强制终止软件...");
    // The returned record says what was open and is needed by ReopenDBConnections, so it must be
    // kept until the backup is over.
    const basalt::TClosedDBConnections closed = basalt::CloseAllDBConnForReopen();
    basalt::CloseSplash();
    std::string message;
    // The callback handles pending window events, so the window can repaint during the backup. The
    // result is not examined until the connections are open again, because the program needs them
    // after a failed backup too.
    int rc = RunManualBackup(SystemCode, ConnName, S(edtFolderName->text()), name, files, message,
                             [] { QApplication::processEvents(); });
    std::string reopenError;
    const bool reopened = basalt::ReopenDBConnections(closed, reopenError);
    if (!reopened) basalt::WriteDebugLog("手工备份后数据库连接未能重新打开：" + reopenError);
    // Added to the success and the failure message alike, since a failed reopening concerns the
    // user in both cases; a successful backup then gets the warning icon.
    const std::string reopenText = reopened ? std::string() : "\n\n" + reopenError + "，请重新启动软件。";
    if (rc != 0) {
        basalt::WriteDebugLog("手工备份未完成[" + std::to_string(rc) + "]" + message);
        ShowText("数据备份失败：" + message + reopenText, kMbWarn);
        return;
    }
    ShowText("数据备份成功，备份文件：" + target + reopenText, reopened ? kMbOk : kMbWarn);
}

void Tfrm_DbBackupRestoreInner::Restore() {
    const std::string app = MainCode();
    if (cbDBConnName->count() == 0) return void(basalt::InforMsgA(109001, app, "", kMbOk));
    if (cbSystemName->currentIndex() <= 0) return void(basalt::InforMsgA(109002, app, "", kMbOk));
    if (cbDBConnName->currentIndex() <= 0) return void(basalt::InforMsgA(109003, app, "", kMbOk));
    std::string file = S(edtFileName->text());
    // Empty when no file was picked and also when btnRestoreAddFileClick refused the one picked.
    if (file.empty()) return void(basalt::InforMsgA(109013, app, "", kMbOk));
    if (const std::string notice = ServerDatabasesNotice(CodesOf(SystemCode)); !notice.empty()) {
        ShowText(notice, kMbOk);
        // Same rule as in ManualBackup: a choice that lies wholly on a server ends here, a mixed
        // one continues with its local files.
        if (basalt::IsServerDBKind(DBKind) || OnlyServerDatabases(SystemCode)) return;
    }
    // The file is judged before the question, so that the question can
    // name what the restore replaces.
    RestoreChoice choice{SystemCode, MainCode(), DBPath, cbDBConnName->currentIndex(), ConnNames};
    // The file is checked again although the picker already did so, because the system or
    // connection may have been changed since it was chosen.
    if (!AcceptRestoreFile(choice, file)) return void(basalt::InforMsgA(109016, app, "", kMbOk));
    std::vector<std::string> databases;
    std::string refused;
    // Also fills databases, the list that the question below shows to the user.
    if (!RestorableDatabases(SystemCode, MainCode(), file, databases, refused)) return void(ShowText(refused, kMbWarn));
    if (!CheckRestoreKeys(SystemCode, MainCode(), file, refused)) return void(ShowText(refused, kMbWarn));
    std::string replaced;
    for (const std::string& d : databases) replaced += "\n    " + d;
    if (ShowText("即将进行数据库恢复操作，请确认是否选择正确的数据库，一旦操作将不可逆转。您确定继续进行吗？\n\n"
                 "备份文件：" + winsys::ExtractFileName(file) + "\n将被替换的数据库：" + replaced,
                 kMbYesNoAsk) != kIdYes)
        return;
    // Stored only after all the checks and the confirmation. The databases stay in use until the
    // program closes, which is why the user is then asked to close it and log in again.
    StoreRestoreRequest(MakeRestoreRequest(file));
    ShowText("为确保数据恢复的正确性，请您关闭软件，重新登录，系统将在本软件关闭后自动进行数据恢复操作。", kMbOk);
}

Tfrm_DbBackupRestoreInner* ShowDbBackupRestoreWindow(QWidget* parent) {
    // With a parent, Qt deletes the window together with it; without one the caller has to delete
    // it.
    auto* w = new Tfrm_DbBackupRestoreInner(parent);
    if (parent) {
        // rect() begins at 0,0 in the parent's own coordinates, so the window fills the parent's
        // inner area and not its position on the screen.
        w->setGeometry(parent->rect());
    }
    // The constructor does not call this, so it has to run before show() to set the first page,
    // the button caption and the path line.
    w->FormShow();
    w->show();
    return w;
}

}  // namespace keelhub
