// Tfrm_PopupUser ("请输入用户代码和密码"): asks for the operator's user of an
// outside application (code, name, password, login method).
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/outsideapp/trd_config.h"

namespace keelhub {

class Tfrm_PopupUser : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    Tfrm_PopupUser(bool editMode, const TUserLoginparms& user, bool portalUserChoice, const T3rdPartConfig* config,
                   QWidget* owner = nullptr);
    // "确定": checks the fields; accepted with the record filled.
    void sBtnSaveClick();
    const TUserLoginparms& Record() const { return record_; }

    QComboBox* cbxUser;
    QLineEdit* edtUserCode;
    QLineEdit* edtUserName;
    QLineEdit* edtUserPwd;
    QComboBox* cbxLoginAction;
    QLabel* lbl_desc1;
    QLabel* lbl_desc2;
    QPushButton* sBtnSave;
    QPushButton* sBtnCancel;
    // The last message shown (tests read it).
    QString LastMessage;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TUserLoginparms record_;
    bool editMode_;
};

// The prompt on a copy of the record; the copy goes back on OK.
bool ShowPopupUser(bool editMode, TUserLoginparms& user, bool portalUserChoice, const T3rdPartConfig* config);

}  // namespace keelhub
