// Tfrm_UserMgr ("第三方用户管理"): the users of the sub-applications that keep
// their own users, per company and operator, edited with the credential
// prompt and exchanged with the maker's server (upload, download).
#pragma once
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/virtual_tree.h"
#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/outsideapp/trd_config.h"

namespace keelhub {

struct TSysInfo {
    std::string code, name;
};

class Tfrm_UserMgr : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_UserMgr(QWidget* owner = nullptr);
    ~Tfrm_UserMgr() override;

    // The sub-applications whose setting [thirdinfo] needusermgr is "1".
    void LoadSubApps();
    void ShowSubApp(int index);
    void lblAddUserClick();
    void lblEditUserClick();
    void lblDelUserClick();
    void tBtnUploadClick();
    void tBtnDownClick();
    const std::vector<TSysInfo>& SubApps() const { return apps_; }
    const std::vector<TUserLoginparms>& Rows() const { return rows_; }

    QTreeWidget* tv;
    QLineEdit* edtSysName;
    QPushButton* lblAddUser;
    QPushButton* lblDelUser;
    QPushButton* lblEditUser;
    vcl::TVirtualStringTree* vstUserList;
    QPushButton* tBtnUpload;
    QPushButton* tBtnDown;
    // How a user is asked for (the credential prompt); a seam for tests.
    std::function<bool(bool editMode, TUserLoginparms& user, bool portalUserChoice, const T3rdPartConfig* config)>
        askUser;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void LoadRows();
    void RowChanged();
    void LoadCurrentConfig(T3rdPartConfig& config) const;
    bool FocusedRow(const QPushButton* action, TUserLoginparms& row) const;
    // The user a row of the list shows (its place in Rows()), -1 for none.
    int RowUser(const QTreeWidgetItem* item) const;
    int CurrentUser() const;
    bool loaded_ = false;
    std::string company_, current_;
    std::vector<TSysInfo> apps_;
    std::vector<TUserLoginparms> rows_;
};

// The manager as a modal window (Show3rdPartMgrProc, and Show3rdPartMgrProc2
// in the server mode of the outside-user management).
bool ShowUserManager();

}  // namespace keelhub
