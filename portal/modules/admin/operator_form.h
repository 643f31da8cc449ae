// Tfrm_Operator "用户管理": the searchable operator list with add, edit and
// delete, and the ways to the role settings and the privilege assignment.
#pragma once
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/virtual_tree.h"
#include "portal/modules/admin/admin_page.h"
#include "portal/modules/login/operator_info.h"

namespace keelhub {

class TOperatorListMgr;

class Tfrm_Operator : public TAdminPage {
    Q_OBJECT
public:
    explicit Tfrm_Operator(QWidget* parent = nullptr);
    ~Tfrm_Operator() override;

    void Search();
    void actAddOperatorExecute();
    void actEditOperatorExecute();
    void actDelOperatorExecute();
    void actPrivAssignExecute();
    void actSettingPostExecute();
    // The department dialog, from the tool bar (the operator's department is
    // chosen in the operator dialog).
    void actSettingDeptExecute();

    int RowCount() const { return static_cast<int>(shown_.size()); }
    const TOperatorInfo* Row(int index) const;
    const std::string& Word() const { return word_; }

    QPushButton* tbtQuery;
    QPushButton* tbtOperAdd;
    QPushButton* tbtOperDel;
    QPushButton* tbtOperEdit;
    QPushButton* tbRoleCfg;
    QPushButton* tbtPrivAssign;
    QPushButton* tbDeptCfg;
    QPushButton* tbtExit;
    QWidget* pnlFind;
    QLineEdit* edtUserID;
    QLineEdit* edtUserName;
    QPushButton* sBtnFind;
    QPushButton* sBtnClear;
    vcl::TVirtualStringTree* vstOperator;
    QMenu* pmuOperator;
    // The row menu's entries; each offers what its tool button offers.
    QAction* pmuAdd;
    QAction* pmuEdit;
    QAction* pmuDel;
    QAction* pmuPrivAssign;
    // Brings the row menu's entries in step with the tool buttons (run
    // before the menu opens).
    void PreparePopup();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    TOperatorInfo* Selected() const;
    void SelectionChanged();
    void PlaceList();

    std::string word_;
    std::unique_ptr<TOperatorListMgr> list_;
    std::vector<TOperatorInfo*> shown_;
};

// A new page (not yet shown; see admin_page.h for its hosting).
Tfrm_Operator* ShowOperatorMgrForm(QWidget* parent);

}  // namespace keelhub
