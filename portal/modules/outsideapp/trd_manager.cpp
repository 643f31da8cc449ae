#include "portal/modules/outsideapp/trd_manager.h"

#include "portal/modules/outsideapp/login_other_parms_form.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <algorithm>
#include <filesystem>

#include "contracts/values/data_vo.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/lumaskin/controls.h"
#include "portal/kit/doohckey.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/modules/outsideapp/form_helpers.h"
#include "portal/modules/outsideapp/search_dialog.h"
#include "portal/modules/outsideapp/trd_users.h"

namespace keelhub {
namespace {

bool DefaultAskUser(bool editMode, TUserLoginparms& user, bool forceDefault, const T3rdPartConfig& config) {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_LoginUserAdd>(editMode, user, forceDefault, &config);
    const bool ok = form->ShowModal() == QDialog::Accepted;
    if (ok) user = form->Record();
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return ok;
}

}  // namespace

Tfrm_LoginUserAdd::Tfrm_LoginUserAdd(bool editMode, const TUserLoginparms& user, bool forceDefault,
                                     const T3rdPartConfig* config, QWidget* owner)
    : kit::Tfrm_CustomDlgNew(owner), record_(user) {
    setObjectName(QStringLiteral("frm_LoginUserAdd"));
    SetClientSize(380, 230);
    SetSysTitle(QStringLiteral("第三方系统用户设置"));
    RealignBody();
    int top = 14;
    auto row = [&](const char* caption, QWidget* field) {
        auto* l = new QLabel(QString::fromUtf8(caption), pnl_client);
        l->setGeometry(16, top, 90, 24);
        field->setGeometry(110, top, 240, 24);
        top += 34;
    };
    auto edit = [&](const char* name, const char* caption) {
        auto* e = new QLineEdit(pnl_client);
        e->setObjectName(QString::fromUtf8(name));
        e->setMaxLength(50);
        row(caption, e);
        return e;
    };
    edtUserCode = edit("edtUserCode", "用户代码：");
    edtUserCode->setToolTip(QStringLiteral("系统登录时的用户代码"));
    edtUserName = edit("edtUserName", "用户名称：");
    edtUserPwd = edit("edtUserPwd", "登录密码：");
    edtUserPwd->setEchoMode(QLineEdit::Password);
    cbxLoginAction = new QComboBox(pnl_client);
    cbxLoginAction->setObjectName(QStringLiteral("cbxLoginAction"));
    cbxLoginAction->addItem(QStringLiteral("默认"));
    cbxLoginAction->setEnabled(false);
    row("登录方式：", cbxLoginAction);
    cbxDefault = new QCheckBox(QStringLiteral("默认登录用户"), pnl_client);
    cbxDefault->setObjectName(QStringLiteral("cbxDefault"));
    cbxDefault->setGeometry(110, top, 200, 24);
    if (forceDefault) {
        cbxDefault->setChecked(true);
        cbxDefault->setEnabled(false);
    }
    if (config && config->HasWebLoginActions()) {
        cbxLoginAction->clear();
        int selected = 0;
        for (size_t i = 0; i < config->webActions.captions.size(); ++i) {
            cbxLoginAction->addItem(QString::fromStdString(config->webActions.captions[i]));
            if (editMode && winsys::SameText(config->webActions.captions[i], record_.loginMode))
                selected = static_cast<int>(i);
        }
        cbxLoginAction->setCurrentIndex(selected);
        cbxLoginAction->setEnabled(true);
    }
    if (editMode) {
        edtUserCode->setText(QString::fromStdString(record_.A3RD_DM));
        edtUserName->setText(QString::fromStdString(record_.A3RD_MC));
        edtUserPwd->setText(QString::fromStdString(record_.A3RD_PWD));
        if (!forceDefault) cbxDefault->setChecked(record_.isDefault);
        edtUserCode->setEnabled(false);
    }
    sBtnSave = ToolButton(pnl_bottom, "sBtnSave", "确定", 190, 8, 80);
    sBtnSave->setDefault(true);
    auto* cancel = ToolButton(pnl_bottom, "sBtnCancel", "取消", 280, 8, 80);
    connect(sBtnSave, &QPushButton::clicked, this, [this] { sBtnSaveClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void Tfrm_LoginUserAdd::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomDlgNew::showEvent(e);
    (edtUserCode->isEnabled() ? edtUserCode : edtUserName)->setFocus();
}

void Tfrm_LoginUserAdd::sBtnSaveClick() {
    if (edtUserCode->text().trimmed().isEmpty()) {
        basalt::InfoMsgBox("您没有输入用户代码！");
        edtUserCode->setFocus();
        return;
    }
    record_.A3RD_DM = edtUserCode->text().trimmed().toStdString();
    record_.A3RD_MC = edtUserName->text().trimmed().toStdString();
    record_.A3RD_PWD = edtUserPwd->text().trimmed().toStdString();
    record_.isDefault = cbxDefault->isChecked();
    record_.loginMode = cbxLoginAction->currentText().trimmed().toStdString();
    accept();
}

Tfrm_3rdPartMgr::Tfrm_3rdPartMgr(QWidget* owner)
    : kit::Tfrm_CustomDlgNew(owner), askUser(DefaultAskUser), askOtherParms(ShowLoginOtherParms) {
    setObjectName(QStringLiteral("frm_3rdPartMgr"));
    SetClientSize(760, 480);
    SetSysTitle(QStringLiteral("第三方系统管理"));
    RealignBody();
    btnAdd3rdApp = ToolButton(pnl_client, "btnAdd3rdApp", "新增", 10, 8, 70);
    btnSave3rdApp = ToolButton(pnl_client, "btnSave3rdApp", "保存", 88, 8, 70);
    btnDel3rdApp = ToolButton(pnl_client, "btnDel3rdApp", "删除", 166, 8, 70);
    btnAutoSearch = ToolButton(pnl_client, "btnAutoSearch", "自动搜索", 244, 8, 90);
    btnAutoSearch->setVisible(winsys::FileExists(winsys::InstallRoot() + "AppComs/yyzx/3rdSearchSetup.xml"));
    tv = new QTreeWidget(pnl_client);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setGeometry(10, 46, 200, 424);
    int top = 50;
    auto field = [&](const char* name, const char* caption, int width) {
        auto* l = new QLabel(QString::fromUtf8(caption), pnl_client);
        l->setGeometry(224, top, 96, 24);
        auto* e = new QLineEdit(pnl_client);
        e->setObjectName(QString::fromUtf8(name));
        e->setGeometry(324, top, width, 24);
        top += 34;
        return e;
    };
    edtSysName = field("edtSysName", "系统名称：", 420);
    edtSetupPath = field("edtSetupPath", "安装目录：", 340);
    btnBrowseApp = ToolButton(pnl_client, "btnBrowseApp", "浏览", 672, top - 34, 72);
    edtSetupFile = field("edtSetupFile", "执行文件名：", 340);
    btnBrowseSetupFile = ToolButton(pnl_client, "btnBrowseSetupFile", "浏览", 672, top - 34, 72);
    edtSetupFileParams = field("edtSetupFileParams", "运行参数：", 420);
    cbxLoginSetting = new QCheckBox(QStringLiteral("设置登录项目 "), pnl_client);
    cbxLoginSetting->setObjectName(QStringLiteral("cbxLoginSetting"));
    cbxLoginSetting->setToolTip(QStringLiteral("设置登录用户名，密码等。"));
    cbxLoginSetting->setGeometry(224, top, 160, 24);
    lblAddUser = ToolButton(pnl_client, "lblAddUser", "增加", 540, top, 64);
    lblEditUser = ToolButton(pnl_client, "lblEditUser", "修改", 610, top, 64);
    lblDelUser = ToolButton(pnl_client, "lblDelUser", "删除", 680, top, 64);
    lblOtherParms = ToolButton(pnl_client, "lblOtherParms", "登录页面其他项目设置", 386, top, 150);
    top += 34;
    vstUserList = new vcl::TVirtualStringTree(pnl_client);
    vstUserList->setObjectName(QStringLiteral("vstUserList"));
    vstUserList->setRootIsDecorated(false);
    vstUserList->setHeaderLabels({QStringLiteral("用户代码"), QStringLiteral("用户名称"), QStringLiteral("默认")});
    vstUserList->setColumnWidth(0, 180);
    vstUserList->setColumnWidth(1, 240);
    vstUserList->header()->setStretchLastSection(true);
    vstUserList->setGeometry(224, top, 520, 170);
    // The module's grids share one look and header sorting.
    kit::GetDoohckeyMgr()->AttachTree(vstUserList, false, true);
    auto* tip = new QLabel(QStringLiteral("配置登录流程时如有疑问，请联系服务商。"), pnl_client);
    tip->setGeometry(224, top + 180, 520, 22);
    connect(btnAdd3rdApp, &QPushButton::clicked, this, [this] { btnAdd3rdAppClick(); });
    connect(btnSave3rdApp, &QPushButton::clicked, this, [this] { btnSave3rdAppClick(); });
    connect(btnDel3rdApp, &QPushButton::clicked, this, [this] { btnDel3rdAppClick(); });
    connect(btnAutoSearch, &QPushButton::clicked, this, [this] { btnAutoSearchClick(); });
    connect(lblAddUser, &QPushButton::clicked, this, [this] { lblAddUserClick(); });
    connect(lblEditUser, &QPushButton::clicked, this, [this] { lblEditUserClick(); });
    connect(lblDelUser, &QPushButton::clicked, this, [this] { lblDelUserClick(); });
    connect(lblOtherParms, &QPushButton::clicked, this, [this] { lblOtherParmsClick(); });
    connect(vstUserList, &QTreeWidget::itemDoubleClicked, this, [this] { lblEditUserClick(); });
    connect(vstUserList, &QTreeWidget::itemSelectionChanged, this, [this] {
        const bool row = !vstUserList->selectedItems().isEmpty() && cbxLoginSetting->isChecked();
        lblEditUser->setEnabled(row);
        lblDelUser->setEnabled(row);
    });
    connect(cbxLoginSetting, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{lblAddUser, lblEditUser, lblDelUser, lblOtherParms, vstUserList})
            w->setEnabled(on);
    });
    connect(btnBrowseApp, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("选择目录"));
        if (!dir.isEmpty()) edtSetupPath->setText(dir);
    });
    connect(btnBrowseSetupFile, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, QString(), edtSetupPath->text(), QStringLiteral("全部(*)"));
        if (file.isEmpty()) return;
        edtSetupFile->setText(file);
        if (edtSetupPath->text().isEmpty())
            edtSetupPath->setText(QString::fromStdString(winsys::ExtractFileDir(file.toStdString())));
    });
    connect(tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem* previous) {
        if (!quietSwitch_ && previous && item != previous && !tvChanging()) {
            const QSignalBlocker quiet(tv);
            tv->setCurrentItem(previous);
            return;
        }
        if (item) ShowApplication(tv->indexOfTopLevelItem(item));
    });
    // What the operator types or ticks makes the application edited.
    for (QLineEdit* e : {edtSysName, edtSetupPath, edtSetupFile, edtSetupFileParams})
        connect(e, &QLineEdit::textEdited, this, [this] { dirty_ = true; });
    connect(cbxLoginSetting, &QCheckBox::clicked, this, [this] { dirty_ = true; });
    company_ = BagValue(basalt::GetCompanyInfoVO(), "QYSBH");
    operator_ = BagValue(basalt::GetUserInfoVO(), "CZY_DM");
    EnableEditing(false);
}

Tfrm_3rdPartMgr::~Tfrm_3rdPartMgr() { kit::GetDoohckeyMgr()->DetachTree(vstUserList); }

namespace {
// The user a row shows (its place in the application's users): sorting
// moves the rows.
int UserOfRow(const QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toInt() : -1; }
}  // namespace

void Tfrm_3rdPartMgr::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomDlgNew::showEvent(e);
    if (!loaded_) LoadApplications();
    tv->setFocus();
}

void Tfrm_3rdPartMgr::EnableEditing(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{edtSysName, edtSetupPath, btnBrowseApp, edtSetupFile,
                                                      btnBrowseSetupFile, edtSetupFileParams, cbxLoginSetting,
                                                      lblAddUser, lblOtherParms})
        w->setEnabled(on);
    lblEditUser->setEnabled(false);
    lblDelUser->setEnabled(false);
}

void Tfrm_3rdPartMgr::LoadApplications() {
    loaded_ = true;
    std::vector<T3rdAppInfo> list;
    std::string message;
    if (!Load3rdAppInfoList(list, message)) {
        basalt::InfoMsgBox(message);
        return;
    }
    tv->clear();
    configs_.clear();
    entries_.clear();
    fromSearch_.clear();
    current_ = -1;
    for (const T3rdAppInfo& a : list) {
        auto c = std::make_unique<T3rdPartConfig>();
        c->code = a.code;
        c->saved = 1;
        std::string ignored;
        c->LoadByCode(ignored);
        configs_.push_back(std::move(c));
        entries_.emplace_back();
        fromSearch_.push_back(false);
        new QTreeWidgetItem(tv, {QString::fromStdString(a.name)});
    }
    quietSwitch_ = true;
    if (tv->topLevelItemCount()) tv->setCurrentItem(tv->topLevelItem(0));
    quietSwitch_ = false;
}

void Tfrm_3rdPartMgr::FillUsers() {
    vstUserList->clear();
    T3rdPartConfig* c = Current();
    if (!c) return;
    for (size_t i = 0; i < c->users.size(); ++i) {
        const TUserLoginparms& u = c->users[i];
        auto* item = new QTreeWidgetItem(vstUserList, {QString::fromStdString(u.A3RD_DM),
                                                       QString::fromStdString(u.A3RD_MC),
                                                       u.isDefault ? QStringLiteral("√") : QStringLiteral(" ")});
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    if (vstUserList->SortColumn >= 0) vstUserList->sortItems(vstUserList->SortColumn, vstUserList->SortDirection);
}

bool Tfrm_3rdPartMgr::tvChanging() {
    T3rdPartConfig* c = Current();
    if (!c || !dirty_) return true;
    if (AskYesNo(c->saved == 0 ? "切换前是否保存当前新增系统配置？" : "切换前是否保存当前系统配置？") &&
        !btnSave3rdAppClick())
        return false;
    dirty_ = false;
    return true;
}

void Tfrm_3rdPartMgr::ShowApplication(int index) {
    if (index < 0 || index >= Count()) return;
    dirty_ = false;
    current_ = index;
    T3rdPartConfig* c = Current();
    EnableEditing(true);
    edtSysName->setText(QString::fromStdString(c->apppartname));
    edtSetupPath->setText(QString::fromStdString(c->apppath));
    edtSetupFile->setText(QString::fromStdString(c->entrypath));
    edtSetupFileParams->setText(QString::fromStdString(c->runparams));
    cbxLoginSetting->setChecked(c->loginsetting);
    for (QWidget* w : std::initializer_list<QWidget*>{lblAddUser, lblOtherParms, vstUserList})
        w->setEnabled(c->loginsetting);
    if (c->saved == 1) {
        std::vector<TUserLoginparms> rows;
        std::string error;
        c->users.clear();
        if (LoadMappings(c->code, company_, rows, error))
            for (const TUserLoginparms& u : rows)
                if (u.CZY_DM == operator_) c->users.push_back(u);
    }
    FillUsers();
    btnAdd3rdApp->setEnabled(true);
}

void Tfrm_3rdPartMgr::btnAdd3rdAppClick() {
    if (Count() >= MaxSupport3rdAppCount()) {
        basalt::InfoMsgBox("当前集成的第三方软件数已达到系统设定最大值。");
        return;
    }
    AddApplication(nullptr);
}

void Tfrm_3rdPartMgr::AddApplication(const T3rdProInfo* entry) {
    auto c = std::make_unique<T3rdPartConfig>();
    std::string ignored;
    c->LoadByCode(ignored);  // the defaults of a failed load
    c->code = NewApplicationCode();
    c->saved = 0;
    QString title;
    if (entry) {
        c->apppartname = entry->sysSimName;
        c->apppath = entry->foundFolder;
        c->entrypath = entry->foundFile;
        c->runparams = entry->foundParams;
        c->loginScript = entry->syslogin;
        c->info = entry->info;
        c->startdelay = entry->startdelay;
        c->bringToFront = entry->BringToFront;
        title = QString::fromStdString(c->apppartname);
    } else {
        c->apppartname = "新增软件";
        title = QStringLiteral("新增软件(未保存)");
    }
    configs_.push_back(std::move(c));
    entries_.push_back(entry ? *entry : T3rdProInfo{});
    fromSearch_.push_back(entry != nullptr);
    auto* item = new QTreeWidgetItem(tv, {title});
    quietSwitch_ = true;
    tv->setCurrentItem(item);
    quietSwitch_ = false;
    ShowApplication(Count() - 1);
    btnAdd3rdApp->setEnabled(false);
}

bool Tfrm_3rdPartMgr::SaveApplication() {
    T3rdPartConfig* c = Current();
    const std::string name = winsys::Trim(edtSysName->text().toStdString());
    if (name.empty()) {
        if (isVisible()) {
            basalt::InfoMsgBox("系统名称不能为空。");
            edtSysName->setFocus();
        }
        return false;
    }
    c->apppartname = name;
    c->apppath = IncludeBackslash(edtSetupPath->text().toStdString());
    c->entrypath = winsys::Trim(edtSetupFile->text().toStdString());
    c->runparams = edtSetupFileParams->text().toStdString();
    c->loginsetting = cbxLoginSetting->isChecked();
    bool ok = false;
    std::string message;
    if (c->saved == 0) {
        const T3rdProInfo* entry =
            fromSearch_[static_cast<size_t>(current_)] ? &entries_[static_cast<size_t>(current_)] : nullptr;
        ok = WriteDescriptionFile(c->code, c->apppartname, entry, c->entrypath, c->apppath) && c->CreateConfigFile();
    } else {
        ok = c->SaveChanges(message);
    }
    if (!ok) {
        basalt::InfoMsgBox("配置信息保存失败。");
        return false;
    }
    return !c->loginsetting || SaveUsers();
}

bool Tfrm_3rdPartMgr::SaveUsers() {
    T3rdPartConfig* c = Current();
    std::string error;
    if (ReplaceOperatorUsers(operator_, c->code, company_, c->users, error)) return true;
    basalt::InfoMsgBox("保存用户失败：" + error);
    return false;
}

bool Tfrm_3rdPartMgr::btnSave3rdAppClick() {
    T3rdPartConfig* c = Current();
    if (!c) {
        basalt::InfoMsgBox("您没有选择第三方系统。");
        return false;
    }
    const bool fromSearch = fromSearch_[static_cast<size_t>(current_)];
    const std::string file = winsys::Trim(edtSetupFile->text().toStdString());
    if (!fromSearch && c->visittype != 20) {
        if (!winsys::FileExists(file)) {
            basalt::InfoMsgBox("请选择正确的执行文件！");
            return false;
        }
        // A program chosen by hand that the search setup knows takes its script.
        TAutoSearch3rdPro search;
        const int i = search.MatchProgram("", winsys::AsciiLower(winsys::ExtractFileName(file)));
        if (i >= 0) {
            const T3rdProInfo& e = search.entries[static_cast<size_t>(i)];
            c->loginScript = e.syslogin;
            c->info = e.info;
            c->startdelay = e.startdelay;
        }
    }
    if (!SaveApplication()) return false;
    dirty_ = false;
    tv->topLevelItem(current_)->setText(0, QString::fromStdString(c->apppartname));
    if (c->saved == 1) {
        TellShell();
        basalt::InfoMsgBox("保存成功。");
    } else {
        c->saved = 1;
        btnAdd3rdApp->setEnabled(true);
        if (!fromSearch) TellShell();
    }
    return true;
}

void Tfrm_3rdPartMgr::btnDel3rdAppClick() {
    T3rdPartConfig* c = Current();
    if (!c) {
        basalt::InfoMsgBox("您没有选择第三方系统。");
        return;
    }
    const int index = current_;
    // After a saved application its neighbour takes the place; after a new
    // one the list starts again from the top.
    const int next = c->saved == 1 ? index : 0;
    if (c->saved == 1) {
        if (!AskYesNo("确定要删除该第三方系统[" + c->apppartname + "]吗？")) return;
        std::string error;
        if (!DeleteApplicationUsers(c->code, company_, error)) {
            basalt::InfoMsgBox("删除失败：无法删除系统用户数据。");
            return;
        }
        const std::string trd = winsys::ToNativePath(winsys::InstallRoot() + "AppComs/Main/" + c->code + "AppComs.trd");
        if (winsys::FileExists(trd) && std::remove(trd.c_str()) != 0) {
            basalt::InfoMsgBox("删除失败：无法删除文件[" + trd + "]。");
            return;
        }
        // Only the application's own folder below the installation goes.
        const std::string folder = winsys::ToNativePath(winsys::InstallRoot() + "AppModules/" + c->code + "Trd");
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        if (ec) basalt::InfoMsgBox("删除失败：无法删除目录[" + folder + "]。");
        TellShell();
    }
    configs_.erase(configs_.begin() + index);
    entries_.erase(entries_.begin() + index);
    fromSearch_.erase(fromSearch_.begin() + index);
    current_ = -1;
    {
        // The tree would move to a neighbour while the node goes; the
        // neighbour is shown below, once the edit area is cleared.
        const QSignalBlocker quiet(tv);
        delete tv->takeTopLevelItem(index);
        tv->setCurrentItem(nullptr);
    }
    EnableEditing(false);
    vstUserList->clear();
    for (QLineEdit* e : {edtSysName, edtSetupPath, edtSetupFile, edtSetupFileParams}) e->clear();
    btnAdd3rdApp->setEnabled(true);
    dirty_ = false;
    // The node now at the deleted one's place (the last one past the end)
    // becomes the shown application.
    quietSwitch_ = true;
    if (tv->topLevelItemCount()) tv->setCurrentItem(tv->topLevelItem(std::min(next, tv->topLevelItemCount() - 1)));
    quietSwitch_ = false;
}

void Tfrm_3rdPartMgr::btnAutoSearchClick() {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_search3rdProgram>();
    for (const auto& c : configs_) form->Search().MarkIntegrated(c->entrypath);
    const bool ok = form->ShowModal() == QDialog::Accepted;
    const std::vector<T3rdProInfo> chosen = form->Selected();
    kit::Tfrm_CustomDlgNew::Destroy(form);
    if (!ok || chosen.empty()) return;
    for (const T3rdProInfo& e : chosen) {
        AddApplication(&e);
        btnSave3rdAppClick();
    }
    TellShell();
}

void Tfrm_3rdPartMgr::lblAddUserClick() {
    T3rdPartConfig* c = Current();
    if (!c || !askUser) return;
    TUserLoginparms u;
    u.CZY_DM = operator_;
    u.XT_DM = c->code;
    if (!askUser(false, u, c->users.empty(), *c)) return;
    for (const TUserLoginparms& x : c->users)
        if (x.A3RD_DM == u.A3RD_DM) {
            basalt::InfoMsgBox("新增失败：该用户代码[" + u.A3RD_DM + "]已存在。");
            return;
        }
    c->users.push_back(u);
    c->UpdateUser(u);
    FillUsers();
    SaveUsers();
}

void Tfrm_3rdPartMgr::lblOtherParmsClick() {
    if (T3rdPartConfig* c = Current(); c && askOtherParms) askOtherParms(*c);
}

void Tfrm_3rdPartMgr::lblEditUserClick() {
    T3rdPartConfig* c = Current();
    const int row = UserOfRow(vstUserList->currentItem());
    if (!c || !askUser || row < 0 || row >= static_cast<int>(c->users.size())) return;
    TUserLoginparms u = c->users[static_cast<size_t>(row)];
    if (!askUser(true, u, c->users.size() == 1, *c)) return;
    c->UpdateUser(u);
    EnsureDefaultUser(row != 0);
    FillUsers();
    SaveUsers();
}

void Tfrm_3rdPartMgr::lblDelUserClick() {
    T3rdPartConfig* c = Current();
    const int row = UserOfRow(vstUserList->currentItem());
    if (!c || row < 0 || row >= static_cast<int>(c->users.size())) return;
    const std::string code = c->users[static_cast<size_t>(row)].A3RD_DM;
    if (!AskYesNo("确定要删除该用户[" + code + "]吗？")) return;
    c->DeleteUser(code);
    EnsureDefaultUser(true);
    FillUsers();
    SaveUsers();
}

void Tfrm_3rdPartMgr::EnsureDefaultUser(bool first) {
    T3rdPartConfig* c = Current();
    if (!c || c->users.empty()) return;
    if (std::any_of(c->users.begin(), c->users.end(), [](const TUserLoginparms& u) { return u.isDefault; })) return;
    const size_t i = first || c->users.size() < 2 ? 0 : 1;
    c->users[i].isDefault = true;
    c->UpdateUser(c->users[i]);
}

void Tfrm_3rdPartMgr::TellShell() { winsys::PostMessage(basalt::GetMainFrameHandle(), 0x0552, 0, 0); }

bool Show3rdPartManager() {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_3rdPartMgr>();
    form->ShowModal();
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return true;
}

}  // namespace keelhub
