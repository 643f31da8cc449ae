// TTaxPersonBrisavel, the guide page "维护个人用户信息": the person page with
// the operator's login password, the remembered and automatic login, a lock
// on a verified mobile number and the change of the login password. In a
// first registration its save also registers the company of the page before.
#pragma once
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <vector>

#include "portal/modules/guide/guide_tax_person.h"

namespace keelhub {

class Tframe_CompInfo;

inline constexpr int kGuideMsgShowPersonInfo = 2025;

class TTaxPersonBrisavel : public TTaxPerson {
    Q_OBJECT
public:
    TTaxPersonBrisavel(QWidget* owner, TGuideRecord* regInfo, const TConrtolParams& params, TGuideInfo* guideInfo,
                       std::shared_ptr<IOrvixAccountInterFace> account = nullptr);

    void InitFrame() override;
    void LoadData() override;
    bool CheckData(std::string& message) override;
    bool SaveData(std::string& message) override;
    bool UndoData(std::string& message) override;
    bool SyncPostsFromFile() override;
    // The personal-user page always asks for the person's post.
    bool PostsShown() const override { return true; }

    // The handler of message 2025: the stored person and the layout.
    void ShowPersonInfo();
    void SetPhoneEditable(bool editable);
    // The "修改密码" link: opens or closes the change panel.
    void TogglePasswordChange();
    bool PasswordChangeShown() const { return !pnlChangePwd->isHidden(); }

    // Set by the guide: this page's save registers that page's company.
    Tframe_CompInfo* CompanyPage = nullptr;

    QLabel* lblLoginPwd;
    QLineEdit* edtLoginPwd;
    QLabel* lblConfirmPwd;
    QLineEdit* edtConfirmPwd;
    QCheckBox* chkRemember;
    QCheckBox* chkAutoLogin;
    QLabel* lblVerified;
    QLabel* lblUnlock;
    QLabel* lblChangePwd;
    QWidget* pnlChangePwd;
    QLabel* lblNewPwd;
    QLabel* lblNewConfirmPwd;
    QLabel* lblLoginNote;
    QLineEdit* edtOldPwd;
    QLabel* lblLoginSection;
    QLabel* lblPersonSection;
    QFrame* bvlSeparator;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool UpdatePersonPosts();
    bool ChangeLoginPassword(std::string& message);
    // The login section above the separator, the person's rows under it.
    void LayOutSections();
    std::vector<QWidget*> BelowSeparator() const;
    bool companySavedHere_ = false;
    int closedBoxesY_ = 0;
};

}  // namespace keelhub
