// The department dialog (see department_dialog.h).
#include "portal/modules/admin/department_dialog.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/modules/admin/admin_common.h"

namespace keelhub {

TfrmDepartmentMgr::TfrmDepartmentMgr(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    setObjectName("frmDepartmentMgr");
    SetSysTitle(QString::fromUtf8("部门设置"));
    setWindowTitle(QString::fromUtf8("部门设置"));
    SetClientSize(420, 170);
    auto* codeLabel = new QLabel(QString::fromUtf8("部门编码："), pnl_client);
    codeLabel->setGeometry(20, 30, 90, 24);
    cbxDeprtCode = new QComboBox(pnl_client);
    cbxDeprtCode->setObjectName("cbxDeprtCode");
    cbxDeprtCode->setEditable(true);
    cbxDeprtCode->setCompleter(nullptr);
    cbxDeprtCode->lineEdit()->setMaxLength(20);
    cbxDeprtCode->setGeometry(110, 30, 280, 24);
    auto* nameLabel = new QLabel(QString::fromUtf8("部门名称："), pnl_client);
    nameLabel->setGeometry(20, 70, 90, 24);
    edtDeprtName = new QLineEdit(pnl_client);
    edtDeprtName->setObjectName("edtDeprtName");
    edtDeprtName->setMaxLength(49);
    edtDeprtName->setGeometry(110, 70, 280, 24);
    btnAdd = new QPushButton(QString::fromUtf8("增加"), pnl_bottom);
    btnAdd->setObjectName("btnAdd");
    btnAdd->setGeometry(150, 8, 76, 28);
    btnEdit = new QPushButton(QString::fromUtf8("修改"), pnl_bottom);
    btnEdit->setObjectName("btnEdit");
    btnEdit->setGeometry(234, 8, 76, 28);
    btnDel = new QPushButton(QString::fromUtf8("删除"), pnl_bottom);
    btnDel->setObjectName("btnDel");
    btnDel->setGeometry(318, 8, 76, 28);
    btnAdd->setDefault(true);
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(cbxDeprtCode, &QComboBox::currentTextChanged, this, [this] { Select(); });
    Reload();
    cbxDeprtCode->setFocus();
}

void TfrmDepartmentMgr::Reload() {
    TDepartmentList list;
    if (mgr_.GetDepartmentList(list)) {
        departments_ = list;
        const QSignalBlocker quiet(cbxDeprtCode);
        const QString typed = cbxDeprtCode->currentText();
        cbxDeprtCode->clear();
        for (const TDepartmentEntry& d : departments_) cbxDeprtCode->addItem(AdminQ(d.code));
        cbxDeprtCode->setEditText(typed);
    }
    Select();
}

void TfrmDepartmentMgr::Select() {
    edtDeprtName->clear();
    btnAdd->setEnabled(true);
    btnDel->setEnabled(false);
    btnEdit->setEnabled(false);
    const std::string code = winsys::Trim(cbxDeprtCode->currentText().toStdString());
    for (const TDepartmentEntry& d : departments_) {
        if (!winsys::SameText(d.code, code)) continue;
        btnAdd->setEnabled(false);
        btnDel->setEnabled(true);
        btnEdit->setEnabled(true);
        edtDeprtName->setText(AdminQ(d.name));
        return;
    }
}

bool TfrmDepartmentMgr::Checked(TDepartmentEntry& entry, bool forDelete) {
    entry.code = winsys::Trim(cbxDeprtCode->currentText().toStdString());
    entry.name = winsys::Trim(edtDeprtName->text().toStdString());
    if (entry.code.empty()) {
        basalt::InfoMsgBox(forDelete ? "请先选择部门。" : "请输入部门编码！");
        cbxDeprtCode->setFocus();
        return false;
    }
    if (entry.name.empty()) {
        basalt::InfoMsgBox(forDelete ? "请先选择部门。" : "请输入部门名称！");
        edtDeprtName->setFocus();
        return false;
    }
    return true;
}

void TfrmDepartmentMgr::btnAddClick() {
    TDepartmentEntry entry;
    if (!Checked(entry, false)) return;
    if (mgr_.DepartmentCodeExists(entry.code)) {
        basalt::InfoMsgBox("新增部门失败：该部门编码已存在。");
        cbxDeprtCode->setEditText(QString());
        edtDeprtName->clear();
        cbxDeprtCode->setFocus();
        return;
    }
    if (mgr_.DepartmentNameExists(entry.name)) return (void)basalt::InfoMsgBox("新增部门失败：该部门名称已存在。");
    if (!mgr_.AddDepartment(entry)) return (void)basalt::InfoMsgBox("新增部门失败。");
    basalt::InfoMsgBox("新增部门成功。");
    Reload();
}

void TfrmDepartmentMgr::btnEditClick() {
    TDepartmentEntry entry;
    if (!Checked(entry, false)) return;
    if (!mgr_.ChangeDepartmentName(entry)) return (void)basalt::InfoMsgBox("修改部门失败。");
    basalt::InfoMsgBox("修改部门成功。");
    Reload();
}

void TfrmDepartmentMgr::btnDelClick() {
    TDepartmentEntry entry;
    if (!Checked(entry, true)) return;
    if (mgr_.DepartmentInUse(entry.code))
        return (void)basalt::InfoMsgBox(FillWords("删除部门[%s]失败：该部门已分配给用户。", {entry.code}));
    if (!mgr_.DeleteDepartment(entry.code))
        return (void)basalt::InfoMsgBox(FillWords("系统错误：[%s]删除部门[%s]失败。", {"70018510", entry.code}));
    basalt::InfoMsgBox("删除部门[" + entry.code + "]成功。");
    cbxDeprtCode->setEditText(QString());
    Reload();
}

bool ShowDepartmentDialog() {
    auto* dialog = kit::Tfrm_CustomDlgNew::Create<TfrmDepartmentMgr>(nullptr);
    dialog->ShowModal();
    kit::Tfrm_CustomDlgNew::Destroy(dialog);
    return false;
}

}  // namespace keelhub
