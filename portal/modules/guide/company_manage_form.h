// Tfrm_CompanyManage, the tool page that lists the operator's companies:
// search, add through the guide, edit, view, delete (never the current
// company) and the real-name column.
#pragma once
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "contracts/values/company_records.h"
#include "portal/modules/admin/admin_page.h"
#include "portal/modules/companysel/companysel_realname.h"

namespace keelhub {

class TCompanyListMgr;

// A tool page of the main window (its function "单位管理").
class Tfrm_CompanyManage : public TAdminPage {
    Q_OBJECT
public:
    explicit Tfrm_CompanyManage(QWidget* parent = nullptr);
    ~Tfrm_CompanyManage() override;

    // Reloads the list manager and searches (the form's show).
    void LoadAndSearch();
    void Search();
    void AddCompany();
    void EditSelected();
    // The add-or-modify dialog for the selected row.
    void ModifySelectedWithDialog();
    void ViewSelected();
    void DeleteCompanyOf();
    void Reset();
    // Asks the tax server for the shown companies' real-name status and
    // keeps the answers only when every batch succeeded.
    void SearchRealNames();
    const TRealNameList& RealNames() const { return realNames_; }

    int RowCount() const { return static_cast<int>(rows_.size()); }
    const portal::TCompanyAllInfo* Row(int index) const;
    bool RealNameColumnShown() const { return realNameColumn_; }
    bool ServerList() const { return serverList_; }
    QString SearchHint() const { return searchHint_; }

    QPushButton* btnFind;
    QPushButton* btnAdd;
    QPushButton* btnDelete;
    QPushButton* btnModify;
    QPushButton* btnClose;
    QPushButton* btnSMCX;
    QWidget* pnlFind;
    QLineEdit* edtFindNsrsbh;
    QLineEdit* edtFindQymc;
    QLineEdit* edtFindXtmc;
    QPushButton* btnSearch;
    QPushButton* btnReset;
    QTreeWidget* tvCompany = nullptr;
    QMenu* pmList;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PlaceList();
    const portal::TCompanyAllInfo* Selected() const;
    void UpdateActions();
    void FillRealNameColumn();
    // The row's real-name entries in the balloon 10 pixels below the cursor,
    // or the balloon closed.
    void ShowRealNameTip(QTreeWidgetItem* item, int column);

    std::unique_ptr<TCompanyListMgr> list_;
    std::vector<portal::TCompanyAllInfo*> rows_;
    bool realNameColumn_ = false;
    TRealNameList realNames_;
    bool serverList_ = false;
    QString searchHint_;
};

// The exports' logic: a new page with its list loaded, for the container to
// embed (or to show in a given parent control).
Tfrm_CompanyManage* ShowCompanyManageForm(QWidget* parent);

}  // namespace keelhub
