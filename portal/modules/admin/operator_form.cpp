// The operator management window (see operator_form.h).
#include "portal/modules/admin/operator_form.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <utility>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/function_rights.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "platform/winsys/waiting.h"
#include "portal/kit/doohckey.h"
#include "portal/modules/admin/admin_common.h"
#include "portal/modules/admin/department_dialog.h"
#include "portal/modules/admin/operator_dialog.h"
#include "portal/modules/admin/role_dialog.h"
#include "portal/modules/admin/role_word.h"
#include "portal/modules/login/operator_list.h"
#include "portal/modules/login/session.h"

namespace keelhub {
namespace {

constexpr const char* kPrivAssignFunc = "01003-01-19-00-00";

std::string OperDisplayName(const TOperatorInfo& r) {
    const std::string person = r.person.name.Get();
    return person.empty() ? r.base.accountName.Get() : person;
}

}  // namespace

Tfrm_Operator::Tfrm_Operator(QWidget* parent) : TAdminPage(parent), word_(RoleWord()) {
    setObjectName("frm_Operator");
    setWindowTitle(QString::fromUtf8("用户管理"));
    resize(820, 560);
    tbtQuery = AddToolButton("查找...", 4, 72, true);
    tbtOperAdd = AddToolButton("新增", 80);
    tbtOperDel = AddToolButton("删除", 156);
    tbtOperEdit = AddToolButton("修改", 232);
    tbRoleCfg = AddToolButton((word_ + "设置").c_str(), 316, 84);
    tbtPrivAssign = AddToolButton("权限分配", 404, 84);
    // The department settings exist but are never offered: 关闭 takes their place.
    tbDeptCfg = AddToolButton("部门设置", 492, 84);
    tbtExit = AddToolButton("关闭(&X)", 492);
    for (auto [button, name] : {std::pair{tbtQuery, "tbtQuery"}, {tbtOperAdd, "tbtOperAdd"}, {tbtOperDel, "tbtOperDel"},
                                {tbtOperEdit, "tbtOperEdit"}, {tbRoleCfg, "tbRoleCfg"}, {tbtPrivAssign, "tbtPrivAssign"},
                                {tbDeptCfg, "tbDeptCfg"}, {tbtExit, "tbtExit"}})
        button->setObjectName(name);

    pnlFind = new QWidget(pnlClient);
    pnlFind->setGeometry(0, 0, 820, 40);
    new QLabel(QString::fromUtf8("用户代码："), pnlFind);
    pnlFind->findChild<QLabel*>()->setGeometry(6, 8, 70, 24);
    edtUserID = new QLineEdit(pnlFind);
    edtUserID->setObjectName("edtUserID");
    edtUserID->setGeometry(76, 8, 150, 24);
    auto* l2 = new QLabel(QString::fromUtf8("姓名："), pnlFind);
    l2->setGeometry(236, 8, 50, 24);
    edtUserName = new QLineEdit(pnlFind);
    edtUserName->setObjectName("edtUserName");
    edtUserName->setGeometry(286, 8, 150, 24);
    sBtnFind = new QPushButton(QString::fromUtf8("查 找"), pnlFind);
    sBtnFind->setGeometry(446, 8, 60, 24);
    sBtnClear = new QPushButton(QString::fromUtf8("重 置"), pnlFind);
    sBtnClear->setGeometry(512, 8, 60, 24);
    pnlFind->hide();

    vstOperator = new vcl::TVirtualStringTree(pnlClient);
    vstOperator->setObjectName("vstOperator");
    vstOperator->setGeometry(0, 44, 820, 470);
    vstOperator->setRootIsDecorated(false);
    vstOperator->setHeaderLabels({QString::fromUtf8("用户代码"), QString::fromUtf8("姓名"), AdminQ(word_),
                                  QString::fromUtf8("岗位"), QString::fromUtf8("部门")});
    vstOperator->HeaderOptions |= vcl::hoOwnerDraw;
    // The module's grids share one look and header sorting (the list has no
    // check boxes to keep in step); the header keeps its own colour with a
    // raised edge at bottom and right.
    kit::GetDoohckeyMgr()->AttachTree(vstOperator, false, true);
    vstOperator->OnAdvancedHeaderDraw = [look = vstOperator->OnAdvancedHeaderDraw](
                                            vcl::TVirtualStringTree* t, QPainter& p, const QRect& r, int column) {
        if (look) look(t, p, r, column);
        p.fillRect(r, QColor(228, 242, 255));
        p.fillRect(r.right(), r.top(), 1, r.height(), vcl::ToQColor(vcl::clBtnShadow));
        p.fillRect(r.left(), r.bottom(), r.width(), 1, vcl::ToQColor(vcl::clBtnShadow));
    };
    const int widths[] = {100, 150, 200, 200, 200};
    for (int i = 0; i < 5; ++i) vstOperator->setColumnWidth(i, widths[i]);
    vstOperator->setColumnHidden(3, RoleWordMerged(word_));
    vstOperator->setColumnHidden(4, true);
    vstOperator->setContextMenuPolicy(Qt::CustomContextMenu);
    pmuOperator = new QMenu(this);
    pmuAdd = pmuOperator->addAction(QString::fromUtf8("新增用户"), this, [this] { actAddOperatorExecute(); });
    pmuEdit = pmuOperator->addAction(QString::fromUtf8("修改所选用户"), this, [this] { actEditOperatorExecute(); });
    pmuDel = pmuOperator->addAction(QString::fromUtf8("删除所选用户"), this, [this] { actDelOperatorExecute(); });
    pmuPrivAssign =
        pmuOperator->addAction(QString::fromUtf8("分配所选用户权限"), this, [this] { actPrivAssignExecute(); });

    connect(vstOperator, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PreparePopup();
        pmuOperator->popup(vstOperator->viewport()->mapToGlobal(p));
    });
    connect(vstOperator, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
    connect(vstOperator, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (tbtOperEdit->isEnabled()) actEditOperatorExecute();
    });
    connect(tbtQuery, &QPushButton::toggled, this, [this](bool on) {
        pnlFind->setVisible(on);
        PlaceList();
    });
    connect(tbtOperAdd, &QPushButton::clicked, this, [this] { actAddOperatorExecute(); });
    connect(tbtOperDel, &QPushButton::clicked, this, [this] { actDelOperatorExecute(); });
    connect(tbtOperEdit, &QPushButton::clicked, this, [this] { actEditOperatorExecute(); });
    connect(tbRoleCfg, &QPushButton::clicked, this, [this] { actSettingPostExecute(); });
    connect(tbtPrivAssign, &QPushButton::clicked, this, [this] { actPrivAssignExecute(); });
    connect(tbDeptCfg, &QPushButton::clicked, this, [this] { actSettingDeptExecute(); });
    connect(tbtExit, &QPushButton::clicked, this, [this] { close(); });
    connect(sBtnFind, &QPushButton::clicked, this, [this] { Search(); });
    connect(edtUserID, &QLineEdit::returnPressed, this, [this] { Search(); });
    connect(edtUserName, &QLineEdit::returnPressed, this, [this] { Search(); });
    connect(sBtnClear, &QPushButton::clicked, this, [this] {
        edtUserID->clear();
        edtUserName->clear();
    });

    // The operators and their roles are read on a worker while the window
    // goes on: a server that does not answer holds the reading up to its
    // time-out, not the window, and is named as the cause.
    const std::string self = AdminUser("CZY_DM");
    list_ = std::make_unique<TOperatorListMgr>(AdminUser("MAINID"), false, false);
    bool loaded = false;
    std::string error;
    winsys::RunWaiting("正在读取用户信息，请稍候……", [&](const std::atomic<bool>&) {
        loaded = list_->Reload(true);
        error = list_->LastError();
    });
    // The system accounts are listed to a system account only.
    std::vector<std::string> system;
    bool selfSystem = false;
    for (const auto& r : list_->Records()) {
        if (!r->base.systemUser) continue;
        system.push_back(r->base.account.Get());
        selfSystem = selfSystem || winsys::SameText(r->base.account.Get(), self);
    }
    if (!selfSystem)
        for (const std::string& code : system) list_->Remove(code);
    if (!loaded)
        basalt::InfoMsgBox("取用户信息出错！" + (error.empty() ? std::string() : "\r\n" + error),
                           kAdminErrorStyle);
    Search();
}

Tfrm_Operator::~Tfrm_Operator() { kit::GetDoohckeyMgr()->DetachTree(vstOperator); }

void Tfrm_Operator::showEvent(QShowEvent* e) {
    TAdminPage::showEvent(e);
    const bool super = AdminUser("CZY_LB") == "0";
    const bool multi = basalt::GetAppVerTypeCode() == "50";
    tbtPrivAssign->setVisible(super && !multi);
    tbRoleCfg->setVisible(super && !multi);
    tbDeptCfg->setVisible(false);
    tbtOperAdd->setVisible(!multi);
    tbtOperDel->setVisible(!multi);
    vstOperator->setFocus();
}

void Tfrm_Operator::PreparePopup() {
    // The menu is another way to the same actions: what the tool bar hides
    // (adding in the multi-company edition, the privileges to a clerk) or
    // disables (another's system account) the menu must not offer.
    for (auto [action, button] : {std::pair{pmuAdd, tbtOperAdd}, {pmuEdit, tbtOperEdit}, {pmuDel, tbtOperDel},
                                  {pmuPrivAssign, tbtPrivAssign}}) {
        action->setVisible(!button->isHidden());
        action->setEnabled(button->isEnabled());
    }
}

void Tfrm_Operator::resizeEvent(QResizeEvent* e) {
    TAdminPage::resizeEvent(e);
    PlaceList();
}

void Tfrm_Operator::PlaceList() {
    // The list takes the rest of the page; the hidden search panel leaves no
    // empty band above it.
    const int w = pnlClient->width();
    pnlFind->resize(w, pnlFind->height());
    const int top = pnlFind->isHidden() ? 0 : pnlFind->height() + 4;
    vstOperator->setGeometry(0, top, w, std::max(0, pnlClient->height() - top));
}

const TOperatorInfo* Tfrm_Operator::Row(int index) const {
    return index >= 0 && index < RowCount() ? shown_[static_cast<size_t>(index)] : nullptr;
}

TOperatorInfo* Tfrm_Operator::Selected() const {
    // A row knows its record: a sorted list shows them in another order.
    QTreeWidgetItem* item = vstOperator->currentItem();
    const int index = item ? item->data(0, Qt::UserRole).toInt() : -1;
    return index >= 0 && index < RowCount() ? shown_[static_cast<size_t>(index)] : nullptr;
}

void Tfrm_Operator::Search() {
    std::vector<TOperatorInfo*> found;
    if (list_->Filter(found, winsys::Trim(edtUserID->text().toStdString()),
                      winsys::Trim(edtUserName->text().toStdString()))) {
        shown_ = found;
        vstOperator->clear();
        for (size_t i = 0; i < shown_.size(); ++i) {
            const TOperatorInfo* r = shown_[i];
            const std::string post = r->person.postName.Get(), dept = r->person.departmentName.Get();
            auto* item = new QTreeWidgetItem(vstOperator, {AdminQ(r->base.account.Get()), AdminQ(OperDisplayName(*r)),
                                                           AdminQ(winsys::Trim(r->role.JS_MC.Get())),
                                                           AdminQ(post.empty() ? "——" : post),
                                                           AdminQ(dept.empty() ? "——" : dept)});
            item->setData(0, Qt::UserRole, static_cast<int>(i));
        }
        if (vstOperator->SortColumn >= 0) vstOperator->sortItems(vstOperator->SortColumn, vstOperator->SortDirection);
    }
    tbtOperEdit->setEnabled(!shown_.empty());
    tbtOperDel->setEnabled(!shown_.empty());
}

void Tfrm_Operator::SelectionChanged() {
    const TOperatorInfo* r = Selected();
    tbtOperEdit->setEnabled(r != nullptr);
    tbtOperDel->setEnabled(r != nullptr);
    if (!r) return;
    if (r->base.account.Get() == AdminUser("CZY_DM")) tbtOperDel->setEnabled(false);
    const std::string role = r->role.JS_DM.Get();
    if ((role == "0" || role == "SYSTEM") && AdminUser("CZY_LB") != "0") {
        tbtOperEdit->setEnabled(false);
        tbtOperDel->setEnabled(false);
    }
}

void Tfrm_Operator::actAddOperatorExecute() {
    TOperatorInfo working;
    ClearRecord(working);
    if (!ShowOperatorAddDialog(working)) return;
    working.base.systemUser = 0;
    list_->Append(working);
    Search();
}

void Tfrm_Operator::actEditOperatorExecute() {
    TOperatorInfo* r = Selected();
    if (!r) return (void)basalt::InforMsgA(104008, "", "", 0);
    TOperatorInfo working = *r;
    if (!ShowOperatorEditDialog(working)) return;
    *r = working;
    Search();
}

void Tfrm_Operator::actDelOperatorExecute() {
    TOperatorInfo* r = Selected();
    if (!r) return (void)basalt::InforMsgA(104008, "", "", 0);
    const std::string code = r->base.account.Get();
    if (code == AdminUser("CZY_DM")) return (void)basalt::InforMsgA(104011, "", "", 0);
    if (r->role.JS_DM.Get() == "0") return (void)basalt::InforMsgA(104012, "", "", 0);
    if (basalt::InforMsgA(104013, "", code, 0x21) != 1) return;
    std::string message;
    if (!TOperatorMgr().DelOperator(code, r->person.userID.Get(), message)) {
        basalt::InforMsgA(104015, "", std::string("70018508\x01") + code, 0);
        return;
    }
    basalt::InforMsgA(104014, "", code, 0);
    // By its code, as every log line names an operator.
    basalt::Info("1", "删除" + code + "用户。");
    list_->Remove(code);
    Search();
}

void Tfrm_Operator::actPrivAssignExecute() {
    if (AdminUser("CZY_LB") != "0") return (void)basalt::InforMsgA(104010, "", "", 0);
    std::string params = portal::SetFuncParamsValue("", "CLOSEPREV", "false");
    params = portal::SetFuncParamsValue(params, "TOVIEW", "false");
    params = portal::SetFuncParamsValue(params, "Width", "730");
    params = portal::SetFuncParamsValue(params, "Height", "560");
    params = portal::SetFuncParamsValue(params, "canResize", "0");
    if (!basalt::CheckFunctionCanUse(kPrivAssignFunc)) {
        basalt::InfoMsgBox("您没有权限使用本功能。");
        return;
    }
    portal::TParamsBuffer buffer(params, portal::kExportBufferSize);
    if (!buffer.Data() || !basalt::ExecuteFunc(nullptr, kPrivAssignFunc, buffer.Data(), portal::kExportBufferSize))
        basalt::InfoMsgBox("权限分配未能打开：功能点[" + std::string(kPrivAssignFunc) + "]无法执行。");
}

void Tfrm_Operator::actSettingPostExecute() {
    ShowRoleDialog();
    Search();
}

void Tfrm_Operator::actSettingDeptExecute() {
    ShowDepartmentDialog();
    Search();
}

Tfrm_Operator* ShowOperatorMgrForm(QWidget* parent) {
    auto* form = new Tfrm_Operator(parent);
    form->CompleteConstruction();
    return form;
}

}  // namespace keelhub
