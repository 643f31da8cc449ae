// Tfrm_OperatorAddNew: the modal dialog that adds an operator or changes
// one, over a TOperatorInfo record, with the single-company edition's
// subscriptions to the tax office's mobile services.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/login/operator_info.h"
#include "portal/modules/admin/role_word.h"

namespace keelhub {

class TPrivilegeMgr;

class Tfrm_OperatorAddNew : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    Tfrm_OperatorAddNew(bool addMode, const TOperatorInfo& record, QWidget* owner = nullptr);
    ~Tfrm_OperatorAddNew() override;

    const TOperatorInfo& Working() const { return working_; }
    bool AddMode() const { return addMode_; }
    const std::string& Word() const { return word_; }
    // Whether anything an edit would save differs from the record given.
    bool Changed() const;
    void btnConfirmClick();
    void chk_ktztClick();
    // A list box shows its prompt (or nothing chosen) in grey and a choice in
    // the window's text colour; it is dark while the clerk works in it.
    void cbb_gwExit(QComboBox* box);
    void cbb_gwDropDown(QComboBox* box);

    QLineEdit* edt_uesr;
    QLineEdit* edt_xm;
    QWidget* pnl_pwd;
    QLineEdit* edt_pwd;
    QLineEdit* edt_pwd2;
    QLabel* lbl10;
    QComboBox* cbb_js;
    QLabel* lbl4;
    QLabel* lbl2;
    QComboBox* cbb_gw;
    QCheckBox* chk_ktzt;
    QCheckBox* chk_jstx;
    QLabel* lbl12;
    QLabel* lbl13;
    QLineEdit* edt_ztmm;
    QWidget* pnl_tx;
    QLabel* lbl_txTitle;
    QLabel* lbl_passhint1;
    QLabel* lbl_passhint2;
    QLabel* lbl_caption;
    QPushButton* btnConfirm;
    QPushButton* btn_cancle;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Post {
        std::string id, name;
    };
    void PrepareControls();
    // The role and post boxes' entries; false (and said) when the roles
    // could not be read.
    bool LoadChoices();
    void LoadPosts(const std::string& list);
    void LoadSubscriptions(const std::string& userID, const std::string& mainID);
    // False (and said) when the account service refused the subscriptions.
    bool SaveSubscriptions(const std::string& userID, const std::string& mainID);
    bool Refuse(QWidget* focus, int msgNo, const std::string& text = {});

    bool addMode_;
    TOperatorInfo initial_;
    TOperatorInfo working_;
    std::string word_;
    std::vector<Post> posts_;
    TRolesWordBook roles_;
    std::unique_ptr<TPrivilegeMgr> privileges_;
    bool appPasswordAllowed_ = false;
    bool initialKtzt_ = false, initialJstx_ = false;
    bool choicesRead_ = false;
};

// Shows the dialog modally over the record; whatever the result, the record
// receives the working record when it closed with OK, and in add mode an
// empty record when it was cancelled (nothing the dialog gathered is handed
// back, the typed password's digest least of all). True on OK.
bool ShowOperatorAddDialog(TOperatorInfo& record);
bool ShowOperatorEditDialog(TOperatorInfo& record);

}  // namespace keelhub
