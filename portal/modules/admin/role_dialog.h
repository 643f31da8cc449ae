// TfrmUserPost: the role dialog ("角色设置", titled by the word) that adds,
// renames and deletes custom roles; the three built-in roles are shown but
// never offered for change.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/login/role_mgr.h"

namespace keelhub {

// "GW" and five digits: the first of GW00001 to GW90000 that no listed
// role holds (letter case ignored); empty when all are taken.
std::string NewRoleCode(const TRoleList& roles);

class TfrmUserPost : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TfrmUserPost(QWidget* owner = nullptr);

    void Reload();
    void Select();
    void btnAddClick();
    void btnEditClick();
    void btnDelClick();
    const TRoleList& Roles() const { return roles_; }
    const TRoleEntry& SelectedRole() const { return selected_; }

    QComboBox* cbxPostName;
    QLabel* Label2;
    QLabel* lblRoleTip;
    QPushButton* btnAdd;
    QPushButton* btnDel;
    QPushButton* btnEdit;

private:
    // The trimmed name, or empty after saying why it cannot be used.
    std::string CheckedName(const char* existsText);

    std::string word_;
    TRolesMgr mgr_;
    TRoleList roles_;
    TRoleEntry selected_;
};

// Shows the dialog modally; it has no OK command, so the answer is False.
bool ShowRoleDialog();

}  // namespace keelhub
