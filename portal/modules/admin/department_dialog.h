// TfrmDepartmentMgr "部门设置": adds, renames and deletes the departments
// operators belong to; the code box lists the stored departments.
#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/login/department_mgr.h"

namespace keelhub {

class TfrmDepartmentMgr : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TfrmDepartmentMgr(QWidget* owner = nullptr);

    void Reload();
    void Select();
    void btnAddClick();
    void btnEditClick();
    void btnDelClick();
    const TDepartmentList& Departments() const { return departments_; }

    QComboBox* cbxDeprtCode;
    QLineEdit* edtDeprtName;
    QPushButton* btnAdd;
    QPushButton* btnDel;
    QPushButton* btnEdit;

private:
    // Code and name trimmed; false after saying which is missing (the
    // delete says only that a department must be chosen).
    bool Checked(TDepartmentEntry& entry, bool forDelete);

    TDepartmentMgr mgr_;
    TDepartmentList departments_;
};

// Shows the dialog modally; it has no OK command, so the answer is False.
bool ShowDepartmentDialog();

}  // namespace keelhub
