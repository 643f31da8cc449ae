// The outside-user manager: the tree of sub-applications, their users and
// the exchange buttons.
#include "portal/modules/outsideapp/user_mgr_form.h"

#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>

#include "contracts/values/data_vo.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/lumaskin/controls.h"
#include "portal/kit/doohckey.h"
#include "portal/modules/outsideapp/form_helpers.h"
#include "portal/modules/outsideapp/popup_user_form.h"
#include "portal/modules/outsideapp/trd_user_exchange.h"
#include "portal/modules/outsideapp/trd_users.h"

namespace keelhub {
namespace {

// The exchange under the splash text; the outcome is shown once it is gone.
void Exchange(const char* splash, const char* done, const char* failed,
              const std::function<bool(std::string&)>& run) {
    basalt::SplashStatus(splash);
    std::string error;
    const bool ok = run(error);
    basalt::CloseSplash();
    basalt::InfoMsgBox(ok ? std::string(done) : failed + error);
}

}  // namespace

Tfrm_UserMgr::Tfrm_UserMgr(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner), askUser(ShowPopupUser) {
    setObjectName(QStringLiteral("frm_UserMgr"));
    SetClientSize(700, 420);
    SetSysTitle(QStringLiteral("第三方用户管理"));
    RealignBody();
    tBtnUpload = ToolButton(pnl_client, "tBtnUpload", "上传", 10, 8, 70);
    tBtnDown = ToolButton(pnl_client, "tBtnDown", "下载", 88, 8, 70);
    tv = new QTreeWidget(pnl_client);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setGeometry(10, 46, 190, 364);
    auto* caption = new QLabel(QStringLiteral("系统名称："), pnl_client);
    caption->setGeometry(214, 50, 80, 24);
    edtSysName = new QLineEdit(pnl_client);
    edtSysName->setObjectName(QStringLiteral("edtSysName"));
    edtSysName->setReadOnly(true);
    edtSysName->setGeometry(296, 50, 394, 24);
    lblAddUser = ToolButton(pnl_client, "lblAddUser", "增加", 486, 84, 64);
    lblDelUser = ToolButton(pnl_client, "lblDelUser", "删除", 556, 84, 64);
    lblEditUser = ToolButton(pnl_client, "lblEditUser", "修改", 626, 84, 64);
    vstUserList = new vcl::TVirtualStringTree(pnl_client);
    vstUserList->setObjectName(QStringLiteral("vstUserList"));
    vstUserList->setRootIsDecorated(false);
    vstUserList->setHeaderLabels(
        {QStringLiteral("门户用户名"), QStringLiteral("子系统用户代码"), QStringLiteral("子系统用户密码")});
    vstUserList->setSelectionMode(QAbstractItemView::SingleSelection);
    vstUserList->setColumnWidth(0, 150);
    vstUserList->setColumnWidth(1, 150);
    vstUserList->header()->setStretchLastSection(true);
    vstUserList->setGeometry(214, 120, 476, 290);
    // The module's grids share one look and header sorting.
    kit::GetDoohckeyMgr()->AttachTree(vstUserList, false, true);
    for (QPushButton* b : {lblAddUser, lblDelUser, lblEditUser}) b->setEnabled(false);
    connect(tBtnUpload, &QPushButton::clicked, this, [this] { tBtnUploadClick(); });
    connect(tBtnDown, &QPushButton::clicked, this, [this] { tBtnDownClick(); });
    connect(lblAddUser, &QPushButton::clicked, this, [this] { lblAddUserClick(); });
    connect(lblEditUser, &QPushButton::clicked, this, [this] { lblEditUserClick(); });
    connect(lblDelUser, &QPushButton::clicked, this, [this] { lblDelUserClick(); });
    connect(vstUserList, &QTreeWidget::itemSelectionChanged, this, [this] { RowChanged(); });
    connect(tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) ShowSubApp(tv->indexOfTopLevelItem(item));
    });
}

Tfrm_UserMgr::~Tfrm_UserMgr() { kit::GetDoohckeyMgr()->DetachTree(vstUserList); }

int Tfrm_UserMgr::RowUser(const QTreeWidgetItem* item) const {
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Sorting moves the rows: a row knows its user.
int Tfrm_UserMgr::CurrentUser() const { return RowUser(vstUserList->currentItem()); }

void Tfrm_UserMgr::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomDlgNew::showEvent(e);
    if (!loaded_) LoadSubApps();
    tv->setFocus();
}

void Tfrm_UserMgr::LoadSubApps() {
    loaded_ = true;
    company_ = BagValue(basalt::GetCompanyInfoVO(), "QYSBH");
    apps_.clear();
    tv->clear();
    for (const std::string& code : basalt::GetALLSubAppCodeList()) {
        if (basalt::GetSubAppSysConfigParam(code, "thirdinfo", "needusermgr", "0") != "1") continue;
        const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(code);
        apps_.push_back({code, info ? info->appName : code});
    }
    const QSignalBlocker quiet(tv);
    for (const TSysInfo& a : apps_) tv->addTopLevelItem(new QTreeWidgetItem({QString::fromStdString(a.name)}));
    lblAddUser->setEnabled(!apps_.empty());
    if (!apps_.empty()) {
        tv->setCurrentItem(tv->topLevelItem(0));
        ShowSubApp(0);
    }
}

void Tfrm_UserMgr::ShowSubApp(int index) {
    if (index < 0 || index >= static_cast<int>(apps_.size())) return;
    current_ = apps_[static_cast<size_t>(index)].code;
    edtSysName->setText(QString::fromStdString(apps_[static_cast<size_t>(index)].name));
    LoadRows();
}

void Tfrm_UserMgr::LoadRows() {
    std::string error;
    if (!LoadMappings(current_, company_, rows_, error)) rows_.clear();
    const QSignalBlocker quiet(vstUserList);
    vstUserList->clear();
    for (size_t i = 0; i < rows_.size(); ++i) {
        auto* item = new QTreeWidgetItem(vstUserList, {QString::fromStdString(rows_[i].CZY_DM),
                                                       QString::fromStdString(rows_[i].A3RD_DM),
                                                       QStringLiteral("******")});
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    if (vstUserList->SortColumn >= 0) vstUserList->sortItems(vstUserList->SortColumn, vstUserList->SortDirection);
    vstUserList->clearSelection();
    RowChanged();
}

void Tfrm_UserMgr::RowChanged() {
    const int r = CurrentUser();
    bool may = false;
    if (r >= 0 && r < static_cast<int>(rows_.size()) && !vstUserList->selectedItems().isEmpty()) {
        portal::TDataVO* user = basalt::GetUserInfoVO();
        may = BagValue(user, "CZY_LB") == "0" || rows_[static_cast<size_t>(r)].CZY_DM == BagValue(user, "CZY_DM");
    }
    lblDelUser->setEnabled(may);
    lblEditUser->setEnabled(may);
}

// The explanation and login methods of the current sub-application; a
// failed load leaves the defaults.
void Tfrm_UserMgr::LoadCurrentConfig(T3rdPartConfig& config) const {
    config.code = current_;
    std::string ignored;
    config.LoadByCode(ignored);
}

// The focused row, when the action on it is allowed.
bool Tfrm_UserMgr::FocusedRow(const QPushButton* action, TUserLoginparms& row) const {
    const int r = CurrentUser();
    if (r < 0 || r >= static_cast<int>(rows_.size()) || !action->isEnabled()) return false;
    row = rows_[static_cast<size_t>(r)];
    return true;
}

void Tfrm_UserMgr::lblAddUserClick() {
    if (current_.empty()) return;
    TUserLoginparms u;
    u.XT_DM = current_;
    u.CZY_DM = BagValue(basalt::GetUserInfoVO(), "CZY_DM");
    T3rdPartConfig config;
    LoadCurrentConfig(config);
    if (!askUser(false, u, true, &config)) return;
    if (MappingExists(u.CZY_DM, current_, company_)) {
        basalt::InfoMsgBox("新增失败：该用户代码[" + u.CZY_DM + "]已存在。");
        return;
    }
    u.XT_DM = current_;
    u.isDefault = true;
    std::string error;
    if (InsertMapping(u, company_, error)) LoadRows();
    else basalt::InfoMsgBox("新增失败，操作数据发生错误。");
}

void Tfrm_UserMgr::lblEditUserClick() {
    TUserLoginparms u;
    if (!FocusedRow(lblEditUser, u)) return;
    T3rdPartConfig config;
    LoadCurrentConfig(config);
    if (!askUser(true, u, false, &config)) return;
    std::string error;
    if (UpdateMapping(u, company_, error)) LoadRows();
    else basalt::InfoMsgBox("修改子系统用户信息失败。");
}

void Tfrm_UserMgr::lblDelUserClick() {
    TUserLoginparms u;
    if (!FocusedRow(lblDelUser, u)) return;
    if (!AskYesNo("确定要删除该用户[" + u.A3RD_DM + "]吗？")) return;
    std::string error;
    if (DeleteMapping(u, company_, error)) LoadRows();
}

void Tfrm_UserMgr::tBtnUploadClick() {
    std::string error;
    const std::string file = UploadFilePath();
    if (!ExportUsers(company_, file, error)) {
        basalt::InfoMsgBox(error);
        return;
    }
    if (!AskYesNo("确定需要上传吗？")) {
        RemoveExchangeFile(file);
        return;
    }
    Exchange("正在上传，请稍候……", "上传成功", "上传失败：",
             [this, file](std::string& e) { return SendUploadFile(company_, file, e); });
}

void Tfrm_UserMgr::tBtnDownClick() {
    Exchange("正在下载，请稍候……", "下载成功", "下载失败：",
             [this](std::string& e) { return DownloadUsers(company_, e); });
    LoadRows();
}

bool ShowUserManager() {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_UserMgr>();
    if (!form) return false;
    form->ShowModal();
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return true;
}

}  // namespace keelhub
