// Tfrm_3rdPartMgr ("第三方系统管理"): the outside applications in a tree,
// each edited (name, folder, program file, parameters, login users), added
// by hand or from the installed-software search, saved into its files and
// deleted with its files and users. Tfrm_LoginUserAdd edits one user.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "platform/vcl/virtual_tree.h"
#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/outsideapp/trd_config.h"
#include "portal/modules/outsideapp/trd_search.h"

namespace keelhub {

class Tfrm_LoginUserAdd : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    Tfrm_LoginUserAdd(bool editMode, const TUserLoginparms& user, bool forceDefault, const T3rdPartConfig* config,
                      QWidget* owner = nullptr);
    void sBtnSaveClick();
    const TUserLoginparms& Record() const { return record_; }
    QLineEdit* edtUserCode;
    QLineEdit* edtUserName;
    QLineEdit* edtUserPwd;
    QComboBox* cbxLoginAction;
    QCheckBox* cbxDefault;
    QPushButton* sBtnSave;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TUserLoginparms record_;
};

class Tfrm_3rdPartMgr : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_3rdPartMgr(QWidget* owner = nullptr);
    ~Tfrm_3rdPartMgr() override;

    void LoadApplications();
    void ShowApplication(int index);
    // Before the selection moves to another application: an edited one is
    // offered for saving; false keeps the selection where it is.
    bool tvChanging();
    bool Dirty() const { return dirty_; }
    void btnAdd3rdAppClick();
    bool btnSave3rdAppClick();
    void btnDel3rdAppClick();
    void btnAutoSearchClick();
    void lblAddUserClick();
    void lblEditUserClick();
    void lblDelUserClick();
    // The other login items of the current application.
    void lblOtherParmsClick();
    // Adds an application from a search entry (or by hand without one).
    void AddApplication(const T3rdProInfo* entry);
    int Count() const { return static_cast<int>(configs_.size()); }
    T3rdPartConfig* Current() { return current_ < 0 ? nullptr : configs_[static_cast<size_t>(current_)].get(); }

    QTreeWidget* tv;
    QLineEdit* edtSysName;
    QLineEdit* edtSetupPath;
    QPushButton* btnBrowseApp;
    QLineEdit* edtSetupFile;
    QPushButton* btnBrowseSetupFile;
    QLineEdit* edtSetupFileParams;
    QCheckBox* cbxLoginSetting;
    vcl::TVirtualStringTree* vstUserList;
    QPushButton* lblAddUser;
    QPushButton* lblEditUser;
    QPushButton* lblDelUser;
    QPushButton* lblOtherParms;
    QPushButton* btnAdd3rdApp;
    QPushButton* btnSave3rdApp;
    QPushButton* btnDel3rdApp;
    QPushButton* btnAutoSearch;
    // How a user is asked for (the user dialog); a seam for tests.
    std::function<bool(bool editMode, TUserLoginparms& user, bool forceDefault, const T3rdPartConfig& config)> askUser;
    // How the other login items are edited (their dialog); a seam for tests.
    std::function<bool(T3rdPartConfig& config)> askOtherParms;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool SaveApplication();
    bool SaveUsers();
    void FillUsers();
    void EnableEditing(bool on);
    void EnsureDefaultUser(bool first);
    void TellShell();
    std::vector<std::unique_ptr<T3rdPartConfig>> configs_;
    std::vector<T3rdProInfo> entries_;  // the search entry of each node, if any
    std::vector<bool> fromSearch_;
    int current_ = -1;
    bool loaded_ = false;
    // The shown application was edited since it was shown or saved.
    bool dirty_ = false;
    // The program moves the selection itself (load, add, delete): no
    // question before it.
    bool quietSwitch_ = false;
    std::string company_, operator_;
};

// The management entry: the outside-application manager (modal).
bool Show3rdPartManager();

}  // namespace keelhub
