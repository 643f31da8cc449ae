// TTaxPerson, the guide page of the company's person: the tax clerk
// ("办税员信息") in the multi-company edition, the contact ("联系人信息")
// otherwise. The person becomes a user of the account service, the mobile
// number verified by a text-message code where the settings ask for it.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "portal/modules/guide/guide_frame.h"

namespace keelhub {

// Answer of the account service when the text-message gateway is down.
inline constexpr int kSmsGatewayUnavailable = 80412123;

struct TPostlist {
    std::string PostID;
    std::string PostName;
};

class TTaxPerson : public TBaseGuideFrame {
    Q_OBJECT
public:
    TTaxPerson(QWidget* owner, TGuideRecord* regInfo, const TConrtolParams& params, TGuideInfo* guideInfo,
               std::shared_ptr<IOrvixAccountInterFace> account = nullptr);

    void InitFrame() override;
    void LoadData() override;
    bool CheckData(std::string& message) override;
    bool SaveData(std::string& message) override;
    bool UndoData(std::string& message) override;
    virtual bool SyncPostsFromFile() { return false; }
    // Whether the page asks for a post.
    virtual bool PostsShown() const { return Params.Edition != "50" && !MergePost; }

    bool IsPhoneEmpty() const;
    bool IsPhoneValid() const;
    // The "获取验证码" button.
    void btnGetYZMClick();
    // One tick of the countdown (the timer's handler).
    void tmrCountDownTimer();
    // Seconds of the running countdown; 0 when idle.
    int CountdownLength() const { return countdownLength_; }
    bool GatewayUnavailable() const { return gatewayDown_; }

    // Published parts.
    QLabel* lblName;
    QLineEdit* edtName;
    QLabel* lblMobile;
    QLineEdit* edtMobile;
    QLabel* lblMobileStar;
    QLabel* lblYZM;
    QLineEdit* edtYZM;
    QLabel* lblYZMStar;
    QPushButton* btnGetYZM;
    QLabel* lblCzyDmCaption;
    QLabel* lblCzyDm;
    QLabel* lblRoleCaption;
    QLabel* lblRole;
    QLabel* lblPost;
    QComboBox* cmbPost;
    QLabel* lblPostStar;
    QWidget* pnlApp;
    QCheckBox* chkKTZT;
    QLabel* lblAppPwd;
    QLineEdit* edtAppPwd;
    QWidget* pnlJSSJXX;
    QCheckBox* chkJSSJXX;
    QLabel* lblHint1;
    QLabel* lblHint2;
    QLabel* lblServiceTip;
    QLabel* lblPhoneTip;
    QLabel* lblGatewayTip;
    QTimer* tmrCountDown;

protected:
    void LoadPosts();
    void SelectPost(const std::string& postID);
    std::string SelectedPostID() const;
    void RefreshCodeControls();
    // "SyncType" and, when a code is sent, "Sjyzm".
    std::string AddSyncParams(std::string params) const;
    bool AddTaxPerson(std::string& message);
    bool UpdateTaxPerson(std::string& message);
    void LoadAppStates(const std::string& userID, const std::string& qyid);
    bool SaveAppStates(const std::string& userID, const std::string& qyid);
    void FillPersonFromEdits();
    void UpdateAppPwdVisible();
    void StopCountdown();

    bool MergePost = true;
    std::vector<TPostlist> posts_;
    bool codeButtonWasVisible_ = false;

private:
    QDateTime countdownStart_;
    int countdownLength_ = 0;
    bool gatewayDown_ = false;
};

}  // namespace keelhub
