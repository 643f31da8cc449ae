// The privilege assignment window (see privilege_window.h).
#include "portal/modules/admin/privilege_window.h"

#include <algorithm>

#include <QHeaderView>
#include <QPainter>

#include "contracts/values/data_vo.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "platform/winsys/waiting.h"
#include "portal/kit/doohckey.h"
#include "portal/modules/admin/admin_common.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/login/permit_tree.h"
#include "portal/modules/login/role_mgr.h"

namespace keelhub {
namespace {

// Edits which companies a role may work for and which functions it has in each. Prepare loads
// roles, companies and the function tree; ChooseRole then turns the role's stored permissions into
// ticks and grants in companies_, which both grids are drawn from. A tick in a grid goes to
// TickCompany or TickFunction, which change companies_ and redraw, while filling_ keeps the redraw
// from coming back as another tick. Nothing is written before Save, which loads the stored
// permissions again and lays companies_ over them.
constexpr int kPrivBuiltInRoles = 3;  // entries 1 to 3 of the role box
// Save asks for confirmation before the operator's own role loses one of these.
const char* const kPrivGuardedFuncs[] = {"01003-01-07-00-00", "01003-01-19-00-00"};

}  // namespace

// Copies codes and names out of the runtime's records, so the tree holds no pointers into them.
std::vector<TAppFuncs> BuildAppFuncsTree() {
    std::vector<TAppFuncs> tree;
    auto add = [&tree](const basalt::SubAppInfo* info) {
        // A code without a record gives null here and adds nothing to the tree.
        if (!info) return;
        TAppFuncs app{info->appCode, info->appName, {}};
        for (const auto& f : info->functions)
            if (winsys::Trim(f.name) != "-") app.funcs.emplace_back(f.code, f.name);
        tree.push_back(std::move(app));
    };
    const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo();
    add(frame);
    // The code list may name the main frame too; without the comparison it would then stand in the
    // tree twice.
    for (const std::string& code : basalt::GetALLSubAppCodeList())
        if (!frame || !winsys::SameText(code, frame->appCode)) add(basalt::GetpSubAppInfo(code));
    return tree;
}

// Builds the widgets and signals only; the data comes with Prepare. word_ is declared before
// roles_ in the class and so is ready when roles_ is built from it.
TfrmPrivilegeAssignEx::TfrmPrivilegeAssignEx(const std::string& roleCode, QWidget* parent)
    : TAdminPage(parent), word_(RoleWord()), roleCode_(roleCode), roles_(word_, false) {
    setObjectName("frmPrivilegeAssignEx");
    setWindowTitle(QString::fromUtf8("角色权限分配"));
    resize(730, 560);
    btnBack = AddToolButton("后退", 4);
    tBtnSave = AddToolButton("保存", 80);
    tbtnClose = AddToolButton("关闭(&X)", 156);
    btnBack->setToolTip(QString::fromUtf8("返回到 用户管理"));
    tBtnSave->setObjectName("tBtnSave");
    Label8 = new QLabel(AdminQ(word_ + "："), pnlClient);
    Label8->setGeometry(8, 8, 50, 24);
    cbxRoles = new QComboBox(pnlClient);
    cbxRoles->setObjectName("cbxRoles");
    cbxRoles->setGeometry(58, 8, 200, 24);
    lblRoleTip = new QLabel(pnlClient);
    lblRoleTip->setGeometry(266, 8, 440, 24);
    lblRoleTip->setStyleSheet("color: grey;");
    LumaskinGroupBox1 = new QGroupBox(AdminQ(FillWords("为%s分配单位使用权限", {word_})), pnlClient);
    LumaskinGroupBox1->setGeometry(8, 40, 360, 460);
    vstCompList = new vcl::TVirtualStringTree(LumaskinGroupBox1);
    vstCompList->setObjectName("vstCompList");
    vstCompList->setGeometry(6, 20, 348, 434);
    vstCompList->setRootIsDecorated(false);
    vstCompList->setHeaderLabels(
        {"", AdminQ(basalt::GetSysConfigParam("SysCofig", "DisplayCompanyCodeName", "纳税人识别号")),
         AdminQ(basalt::GetSysConfigParam("SysCofig", "DisplayCompanyName", "单位名称"))});
    vstCompList->setColumnWidth(0, 32);
    vstCompList->setColumnWidth(1, 140);
    vstCompList->setColumnWidth(2, 200);
    // The box that ticks every company sits in the header itself, over the first column: it ends
    // at pixel 26 of that column's initial 32.
    cbxCompList = new QCheckBox(vstCompList->header());
    cbxCompList->setGeometry(8, 4, 18, 18);
    gbxAppFuncs = new QGroupBox(QString::fromUtf8("请勾选一家单位进行分配"), pnlClient);
    gbxAppFuncs->setGeometry(376, 40, 340, 460);
    vstSysFuncs = new vcl::TVirtualStringTree(gbxAppFuncs);
    vstSysFuncs->setObjectName("vstSysFuncs");
    vstSysFuncs->setGeometry(6, 20, 328, 434);
    vstSysFuncs->setHeaderLabels({QString::fromUtf8("系统名称")});
    vstSysFuncs->header()->setStretchLastSection(true);   // its one column fills the grid
    // Both grids take the module's common look and header sorting (their
    // check boxes are the window's own); each header keeps its colour with a
    // raised edge at bottom and right.
    for (vcl::TVirtualStringTree* grid : {vstCompList, vstSysFuncs}) {
        grid->HeaderOptions |= vcl::hoOwnerDraw;
        kit::GetDoohckeyMgr()->AttachTree(grid, false, true);
        // The handler in place after AttachTree is captured by value before it is replaced, so the
        // new one can call it without calling itself. It runs first, and the fill then covers what
        // it painted in this cell. QRect's right and bottom are the last pixels inside the cell,
        // so both edge lines stay within it.
        grid->OnAdvancedHeaderDraw = [look = grid->OnAdvancedHeaderDraw](vcl::TVirtualStringTree* t, QPainter& p,
                                                                          const QRect& r, int column) {
            if (look) look(t, p, r, column);
            p.fillRect(r, QColor(228, 242, 255));
            p.fillRect(r.right(), r.top(), 1, r.height(), vcl::ToQColor(vcl::clBtnShadow));
            p.fillRect(r.left(), r.bottom(), r.width(), 1, vcl::ToQColor(vcl::clBtnShadow));
        };
    }

    connect(btnBack, &QPushButton::clicked, this, [this] { close(); });
    connect(tbtnClose, &QPushButton::clicked, this, [this] { close(); });
    connect(tBtnSave, &QPushButton::clicked, this, [this] { Save(); });
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, which
    // is why Prepare calls ChooseRole itself.
    connect(cbxRoles, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { ChooseRole(i); });
    // ShowCompanies sets the current row too; filling_ keeps that from being taken for a choice by
    // the user.
    connect(vstCompList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!filling_) ChooseCompany(CompanyOf(item));
    });
    // Qt sends itemChanged for a setCheckState from code as well as for a click. Without the
    // filling_ test each redraw would call TickCompany again, which replaces the grants and
    // redraws. Column 0 is the one with the check box.
    connect(vstCompList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (filling_ || column != 0) return;
        TickCompany(CompanyOf(item), item->checkState(0) == Qt::Checked);
    });
    // The clicked signal isn't sent by setChecked, so ShowCompanies can update this box without
    // ticking every company. TickCompany makes its row the current one, so after this loop the
    // last company is chosen: with three companies, current_ is 2.
    connect(cbxCompList, &QCheckBox::clicked, this, [this](bool on) {
        for (int i = 0; i < static_cast<int>(companies_.size()); ++i) TickCompany(i, on);
    });
    // A row with a parent is a function and its parent the application. A top row is an
    // application and goes on with an empty function code, which TickFunction takes as the whole
    // application.
    connect(vstSysFuncs, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (filling_ || column != 0) return;
        const bool on = item->checkState(0) == Qt::Checked;
        QTreeWidgetItem* parent = item->parent();
        const std::string code = item->data(0, Qt::UserRole).toString().toStdString();
        if (parent) TickFunction(parent->data(0, Qt::UserRole).toString().toStdString(), code, on);
        else TickFunction(code, {}, on);
    });
}

// The grids are child widgets and are deleted only in the base class destructor, so they still
// exist here and can be detached.
TfrmPrivilegeAssignEx::~TfrmPrivilegeAssignEx() {
    for (vcl::TVirtualStringTree* grid : {vstCompList, vstSysFuncs}) kit::GetDoohckeyMgr()->DetachTree(grid);
}

// Gives the index into companies_ that ShowCompanies stored in the row, not the row's place in the
// grid. No item gives -1, which the range checks of the callers' targets turn away.
int TfrmPrivilegeAssignEx::CompanyOf(QTreeWidgetItem* item) const {
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Searches by the stored index because a sorted grid no longer has its rows in the order of
// companies_. Null when no row carries that index.
QTreeWidgetItem* TfrmPrivilegeAssignEx::RowOf(int company) const {
    for (int i = 0; i < vstCompList->topLevelItemCount(); ++i)
        if (CompanyOf(vstCompList->topLevelItem(i)) == company) return vstCompList->topLevelItem(i);
    return nullptr;
}

void TfrmPrivilegeAssignEx::resizeEvent(QResizeEvent* e) {
    TAdminPage::resizeEvent(e);
    // The two lists end above the page's bottom, whatever height its tab
    // gives it: at the main window's default size they ran past it.
    const int h = std::max(120, pnlClient->height() - LumaskinGroupBox1->y() - 8);
    // Both boxes start at the same y, so one height serves both. With a client height of 400 and y
    // at 40 it is 352, and a list at y 20 inside its box gets 326.
    for (QGroupBox* box : {LumaskinGroupBox1, gbxAppFuncs}) box->resize(box->width(), h);
    for (QTreeWidget* list : {vstCompList, vstSysFuncs}) list->resize(list->width(), h - list->y() - 6);
}

bool TfrmPrivilegeAssignEx::Prepare() {
    // The roles and the companies (which may lie on the same server) are
    // read on a worker while the window goes on: a server that does not
    // answer holds them up to its time-out once and is named.
    bool rolesRead = false, companiesRead = false;
    TCompanyBaseInfoList list;
    winsys::RunWaiting(FillWords("正在读取%s信息，请稍候……", {word_}), [&](const std::atomic<bool>&) {
        rolesRead = roles_.Load();
        // The companies are asked for only after the roles were read, so a server that fails the
        // first read isn't asked a second time.
        if (rolesRead) companiesRead = GetUserCompanyList(list);
    });
    if (!rolesRead) {
        const std::string why = roles_.LastError();
        basalt::InfoMsgBox(FillWords("取%s信息出错！", {word_}) + (why.empty() ? std::string() : "\r\n" + why),
                           kAdminErrorStyle);
        return false;
    }
    if (!companiesRead) {
        basalt::InfoMsgBox("系统错误：[70018504]\r\n取用户权限范围出错。", kAdminErrorStyle);
        basalt::Error("1", "[70018504]取用户权限范围出错。");
        return false;
    }
    const portal::TDataVO* company = basalt::GetCompanyInfoVO();
    const std::string current = company ? company->getStringParameter("QYID", "") : std::string();
    companies_.clear();
    for (const TCompanyBaseInfo& c : list) {
        // With version type 10 only the company whose id matches the QYID of the current company
        // record stays in the list.
        if (basalt::GetAppVerTypeCode() == "10" && !winsys::SameText(c.qyid, current)) continue;
        companies_.push_back({c.qyid, c.nsrsbh, c.qymc, false, {}});
    }
    apps_ = BuildAppFuncsTree();
    // New rows for the lists (see ShowCompanies).
    vstCompList->clear();
    // The two Show methods build rows only when the row count differs from the data, so a new list
    // of the same length would otherwise appear under the old rows.
    vstSysFuncs->clear();
    for (const std::string& name : roles_.Names()) cbxRoles->addItem(AdminQ(name));
    // The name is looked up before ChooseRole runs, since that overwrites roleCode_ with the code
    // of the chosen entry. A name that isn't in the box gives -1 and falls back to entry 0, the
    // one that asks for a choice.
    const int at = roleCode_.empty() ? 0 : cbxRoles->findText(AdminQ(roles_.NameOfCode(roleCode_)));
    cbxRoles->setCurrentIndex(at < 0 ? 0 : at);
    ChooseRole(cbxRoles->currentIndex());
    cbxRoles->setFocus();
    return true;
}

// Replaces the working state with the stored permissions of another role. Ticks of the previous
// role that weren't saved are dropped.
void TfrmPrivilegeAssignEx::ChooseRole(int index) {
    roleCode_ = roles_.CodeAt(index);
    for (Company& c : companies_) {
        c.ticked = false;
        c.grants.clear();
    }
    TRolePermissions perm;
    if (!roleCode_.empty() && TRolesMgr().LoadRolePermissions(roleCode_, &perm)) {
        for (Company& c : companies_) {
            // A company the role has a record for becomes ticked; one without keeps the reset
            // state from above.
            TCompPermit* p = perm.FindCompany(c.id);
            if (!p) continue;
            c.ticked = true;
            // A complete company is stored without rows below it. Its grants are written out in
            // full here, so that single functions can be unticked afterwards; Save folds them up
            // again through AllGranted.
            if (p->Complete) {
                for (const TAppFuncs& a : apps_) {
                    c.grants.insert(a.appCode);
                    for (const auto& f : a.funcs) c.grants.insert(f.first);
                }
                continue;
            }
            for (int i = 0; i < p->Count(); ++i) {
                portal::TAbstractPermit* app = p->GetItem(i);
                std::string code;
                app->GetCode(code);
                // Application and function codes share one set. A stored code that isn't in apps_
                // is kept in it as well but has no row in the grid.
                c.grants.insert(code);
                for (int j = 0; j < app->Count(); ++j) {
                    app->GetItem(j)->GetCode(code);
                    c.grants.insert(code);
                }
            }
        }
    }
    // Entry 0 asks for a choice and entries 1 to 3 are built in, so entry 4 is the first role that
    // can be changed.
    const bool custom = index > kPrivBuiltInRoles;
    // The state of this button also serves as the flag for a role that may be edited:
    // ShowFunctions and Save both read it, so it has to be set before ShowFunctions runs below.
    tBtnSave->setEnabled(custom);
    vstCompList->setEnabled(custom);
    vstSysFuncs->setEnabled(false);
    cbxCompList->setEnabled(custom);
    if (index == 0) lblRoleTip->setText(AdminQ(FillWords("(请先选择%s后再进行权限分配)", {word_})));
    else if (!custom) lblRoleTip->setText(AdminQ(FillWords("(系统内置%s，已预先分配了相应权限，无需再进行分配)", {word_})));
    else lblRoleTip->setText(AdminQ(FillWords("(自定义%s)", {word_})));
    // No company is chosen after a change of role, so the function grid stays disabled until the
    // user picks or ticks one.
    current_ = -1;
    ShowCompanies();
    ShowFunctions();
}

// Both lists run inside the change signal of the row a user ticked: their
// rows are updated in place, never deleted under that signal. They are
// built once, when the list has not the rows it needs.
void TfrmPrivilegeAssignEx::ShowCompanies() {
    // Held until the end of the method, because the check states and the current row set below
    // send the same signals as a user's click.
    filling_ = true;
    if (vstCompList->topLevelItemCount() != static_cast<int>(companies_.size())) {
        vstCompList->clear();
        for (size_t i = 0; i < companies_.size(); ++i) {
            const Company& c = companies_[i];
            auto* item = new QTreeWidgetItem(vstCompList, {"", AdminQ(c.nsrsbh), AdminQ(c.name)});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The index into companies_ travels with the row, so CompanyOf still finds the company
            // after sorting.
            item->setData(0, Qt::UserRole, static_cast<int>(i));
        }
        // New rows come in the order of companies_; if a header sort is active it is applied to
        // them again.
        if (vstCompList->SortColumn >= 0) vstCompList->sortItems(vstCompList->SortColumn, vstCompList->SortDirection);
    }
    // An empty list doesn't count as all ticked, so the header box stays clear.
    bool all = !companies_.empty();
    for (size_t i = 0; i < companies_.size(); ++i) {
        const Company& c = companies_[i];
        RowOf(static_cast<int>(i))->setCheckState(0, c.ticked ? Qt::Checked : Qt::Unchecked);
        all = all && c.ticked;
    }
    cbxCompList->setChecked(all);
    if (QTreeWidgetItem* row = current_ >= 0 ? RowOf(current_) : nullptr) vstCompList->setCurrentItem(row);
    filling_ = false;
}

// Draws the functions of the company in current_. The grid can be used only when that company is
// ticked and the role is a custom one; otherwise the title asks the user to tick a company.
void TfrmPrivilegeAssignEx::ShowFunctions() {
    filling_ = true;
    const Company* c = current_ >= 0 && current_ < static_cast<int>(companies_.size()) ? &companies_[current_] : nullptr;
    const bool enabled = c && c->ticked && tBtnSave->isEnabled();
    gbxAppFuncs->setTitle(enabled ? AdminQ("为所选单位[" + c->nsrsbh + "]分配系统权限")
                                  : QString::fromUtf8("请勾选一家单位进行分配"));
    vstSysFuncs->setEnabled(enabled);
    if (vstSysFuncs->topLevelItemCount() != static_cast<int>(apps_.size())) {
        vstSysFuncs->clear();
        for (const TAppFuncs& a : apps_) {
            auto* app = new QTreeWidgetItem(vstSysFuncs, {AdminQ(a.appName)});
            app->setData(0, Qt::UserRole, AdminQ(a.appCode));
            app->setFlags(app->flags() | Qt::ItemIsUserCheckable);
            for (const auto& f : a.funcs) {
                auto* func = new QTreeWidgetItem(app, {AdminQ(f.second)});
                func->setData(0, Qt::UserRole, AdminQ(f.first));
                func->setFlags(func->flags() | Qt::ItemIsUserCheckable);
            }
            app->setExpanded(true);
        }
    }
    // With no company chosen, or one that isn't ticked, every box is drawn clear.
    auto granted = [c](const std::string& code) { return c && c->ticked && c->grants.count(code) > 0; };
    for (size_t i = 0; i < apps_.size(); ++i) {
        QTreeWidgetItem* app = vstSysFuncs->topLevelItem(static_cast<int>(i));
        app->setCheckState(0, granted(apps_[i].appCode) ? Qt::Checked : Qt::Unchecked);
        for (size_t j = 0; j < apps_[i].funcs.size(); ++j)
            app->child(static_cast<int>(j))->setCheckState(0, granted(apps_[i].funcs[j].first) ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
}

// The row is an index into companies_, as CompanyOf returns it. An index of -1 leaves no company
// chosen, and ShowFunctions then disables its grid.
void TfrmPrivilegeAssignEx::ChooseCompany(int row) {
    current_ = row;
    ShowFunctions();
}

bool TfrmPrivilegeAssignEx::CompanyTicked(int row) const {
    return row >= 0 && row < static_cast<int>(companies_.size()) && companies_[row].ticked;
}

bool TfrmPrivilegeAssignEx::FunctionGranted(const std::string& funcCode) const {
    return current_ >= 0 && current_ < static_cast<int>(companies_.size()) &&
           companies_[current_].grants.count(funcCode) > 0;
}

// Ticking a company that is already ticked also starts afresh: choices made function by function
// are replaced by the full set.
void TfrmPrivilegeAssignEx::TickCompany(int row, bool ticked) {
    if (row < 0 || row >= static_cast<int>(companies_.size())) return;
    Company& c = companies_[row];
    c.ticked = ticked;
    // A company ticked gets every function; unticked it keeps none.
    c.grants.clear();
    if (ticked)
        for (const TAppFuncs& a : apps_) {
            c.grants.insert(a.appCode);
            for (const auto& f : a.funcs) c.grants.insert(f.first);
        }
    // The company just ticked becomes the chosen one. This comes before the redraws because both
    // read current_.
    current_ = row;
    ShowCompanies();
    ShowFunctions();
}

// Keeps three levels in step: a function, its application and the company. Say A has functions F1
// and F2 and only F1 is granted: unticking F1 leaves A without a function, so A's code goes too,
// and if no other application is granted the company loses its tick. Ticking F1 again in a ticked
// company brings A's code back with it.
void TfrmPrivilegeAssignEx::TickFunction(const std::string& appCode, const std::string& funcCode, bool granted) {
    if (current_ < 0 || current_ >= static_cast<int>(companies_.size())) return;
    Company& c = companies_[current_];
    const TAppFuncs* app = nullptr;
    for (const TAppFuncs& a : apps_)
        if (a.appCode == appCode) app = &a;
    if (!app) return;
    if (funcCode.empty()) {
        // The application with all its functions.
        for (const auto& f : app->funcs) granted ? (void)c.grants.insert(f.first) : (void)c.grants.erase(f.first);
    } else {
        granted ? (void)c.grants.insert(funcCode) : (void)c.grants.erase(funcCode);
    }
    // Starts as true when the whole application is granted, so that an application without
    // functions can be granted as well.
    bool any = funcCode.empty() && granted;
    for (const auto& f : app->funcs) any = any || c.grants.count(f.first) > 0;
    any ? (void)c.grants.insert(appCode) : (void)c.grants.erase(appCode);
    // No application granted any more: the company is no longer ticked.
    bool anyApp = false;
    for (const TAppFuncs& a : apps_) anyApp = anyApp || c.grants.count(a.appCode) > 0;
    // Only this change reaches the company grid, so it is redrawn only here. The company's tick
    // isn't restored by a function: its grid is disabled from now on, and ticking the company
    // grants everything.
    if (!anyApp) {
        c.ticked = false;
        ShowCompanies();
    }
    ShowFunctions();
}

// True when each application and each function in apps_ is granted; codes outside apps_ play no
// part.
bool TfrmPrivilegeAssignEx::AllGranted(const Company& c) const {
    for (const TAppFuncs& a : apps_) {
        if (!c.grants.count(a.appCode)) return false;
        for (const auto& f : a.funcs)
            if (!c.grants.count(f.first)) return false;
    }
    return true;
}

bool TfrmPrivilegeAssignEx::Save() {
    // The button test keeps built-in roles from being saved by a direct call too, not just by a
    // click.
    if (roleCode_.empty() || !tBtnSave->isEnabled()) return false;
    TRolesMgr mgr;
    TRolePermissions perm;
    // Starts from the stored permissions and not from an empty set, so companies and functions
    // this window doesn't list stay in perm as they were loaded.
    if (!mgr.LoadRolePermissions(roleCode_, &perm)) {
        basalt::InfoMsgBox("系统错误：[70018505]\r\n" + std::string("取") + word_ + "权限出错。", kAdminErrorStyle);
        return false;
    }
    for (const Company& c : companies_) {
        if (!c.ticked) {
            perm.FindOrAddChild(c.id, false);
            continue;
        }
        // The cast relies on the direct children of the role's permissions being TCompPermit
        // objects.
        auto* comp = static_cast<TCompPermit*>(perm.FindOrAddChild(c.id, true));
        if (!comp) continue;
        comp->QYSBH = c.nsrsbh;
        comp->QYMC = c.name;
        // A company with every function is stored whole, without rows below.
        comp->Complete = AllGranted(c);
        if (comp->Complete) continue;
        for (const TAppFuncs& a : apps_) {
            const bool appGranted = c.grants.count(a.appCode) > 0;
            // Called for applications without a grant as well, so that a grant loaded above is
            // marked as removed. Their functions are then passed over.
            portal::TAbstractPermit* app = comp->FindOrAddChild(a.appCode, appGranted);
            if (!app || !appGranted) continue;
            for (const auto& f : a.funcs) app->FindOrAddChild(f.first, c.grants.count(f.first) > 0);
        }
    }
    // The operator's own role losing the user management or the privilege
    // assignment is saved only when confirmed.
    const bool ownRole = AdminUser("CZY_LB") == roleCode_;
    bool losesAdmin = false;
    // Looks at perm after all ticks have been laid over it, so it judges the state that is about
    // to be saved.
    for (const char* guarded : kPrivGuardedFuncs) losesAdmin = losesAdmin || perm.GetFuncState(guarded) == 2;
    // A refusal returns before anything is written, and the ticks stay in the window to be
    // corrected.
    if (ownRole && losesAdmin &&
        basalt::InfoMsgBox(FillWords("系统检查到%s[", {word_}) + cbxRoles->currentText().toStdString() +
                               "]权限发生变化，可能影响您系统使用，是否需要保存已分配权限？\r\n"
                               "（已有权限“用户管理”或“权限分配”，在权限分配中设置时被小取消）",
                           kAdminYesNo) != kAdminIdYes)
        return false;
    basalt::SplashStatus("正在保存，请稍候 ...");
    std::string message;
    const bool ok = mgr.SaveRolePermissions(&perm, message);
    // Closed before the result is examined, so it is gone when either message box opens.
    basalt::CloseSplash();
    const std::string name = roles_.NameOfCode(roleCode_);
    if (!ok) {
        basalt::InfoMsgBox("系统错误：[70018505]\r\n" + message, kAdminErrorStyle);
        basalt::Error("1", "[70018506]保存出错：子系统分配权限无法写入数据库。");
        return false;
    }
    std::string text = FillWords("保存%s[", {word_}) + name + "]权限信息成功。";
    if (ownRole)
        text += "\r\n" + FillWords("您修改了当前登录%s的权限，重新登录后即可生效。", {word_});
    basalt::InfoMsgBox(text);
    return true;
}

// Prepare fills the finished form and has already told the user when it fails, so a null result
// needs no further message. The form is created without a parent widget.
TfrmPrivilegeAssignEx* CreatePrivilegeWindow(const std::string& roleCode) {
    auto* form = new TfrmPrivilegeAssignEx(roleCode);
    form->CompleteConstruction();
    if (!form->Prepare()) {
        delete form;
        return nullptr;
    }
    return form;
}

}  // namespace keelhub
