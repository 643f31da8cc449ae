// TfrmPrivilegeAssignEx "角色权限分配": grants a custom role the companies it
// may work for and, per company, the applications and functions of the
// installation (the function tree: every application with the functions
// its function file declares for this edition).
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/vcl/virtual_tree.h"
#include "portal/modules/admin/admin_page.h"
#include "portal/modules/admin/role_word.h"

namespace keelhub {

// One application of the function tree with its functions (code, text).
struct TAppFuncs {
    std::string appCode, appName;
    std::vector<std::pair<std::string, std::string>> funcs;
};
// The main frame first, then every sub-application; an application without
// a record is left out, a function whose text is "-" too.
std::vector<TAppFuncs> BuildAppFuncsTree();

class TfrmPrivilegeAssignEx : public TAdminPage {
    Q_OBJECT
public:
    // roleCode: the role to show first (parameter JS_DM), may be empty.
    explicit TfrmPrivilegeAssignEx(const std::string& roleCode, QWidget* parent = nullptr);
    ~TfrmPrivilegeAssignEx() override;

    // Reads the roles (through the wait runner) and the companies; false
    // (said, with the database's reason for the roles) when either cannot be read.
    bool Prepare();
    void ChooseRole(int index);
    void ChooseCompany(int row);
    void TickCompany(int row, bool ticked);
    // Grants or removes a function (funcCode empty: the whole application)
    // in the chosen company.
    void TickFunction(const std::string& appCode, const std::string& funcCode, bool granted);
    bool Save();

    const std::string& RoleCode() const { return roleCode_; }
    // What the lists show ticked; a seam for tests, which read the window's
    // state back after a save.
    bool CompanyTicked(int row) const;
    bool FunctionGranted(const std::string& funcCode) const;

    QPushButton* btnBack;
    QPushButton* tBtnSave;
    QPushButton* tbtnClose;
    QLabel* Label8;
    QComboBox* cbxRoles;
    QLabel* lblRoleTip;
    QGroupBox* LumaskinGroupBox1;
    vcl::TVirtualStringTree* vstCompList;
    QCheckBox* cbxCompList;
    QGroupBox* gbxAppFuncs;
    vcl::TVirtualStringTree* vstSysFuncs;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Company {
        std::string id, nsrsbh, name;
        bool ticked = false;
        std::set<std::string> grants;  // application and function codes
    };
    void ShowCompanies();
    // The company a row shows, and the row of a company: sorting moves rows.
    int CompanyOf(QTreeWidgetItem* item) const;
    QTreeWidgetItem* RowOf(int company) const;
    void ShowFunctions();
    bool AllGranted(const Company& c) const;

    std::string word_;
    std::string roleCode_;
    TRolesWordBook roles_;
    std::vector<TAppFuncs> apps_;
    std::vector<Company> companies_;
    int current_ = -1;
    bool filling_ = false;
};

TfrmPrivilegeAssignEx* CreatePrivilegeWindow(const std::string& roleCode);

}  // namespace keelhub
