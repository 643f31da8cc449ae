// The CA check before sending, against the regional CA device's stand-in
// program: a wrong password brings the wrong-password advice and a second
// prompt, the right one passes and is kept sealed for the next check; a
// remembered password that became wrong asks again, and cancelling that
// prompt fails the declaration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "subapp/views/echodesk/ca_verify.h"
#include "subapp/views/echodesk/echodesk_services.h"
#include "subapp/views/echodesk/tests/echodesk_fixture.h"
#include "subapp/views/rosterdeck/frm_private_key_input.h"

#ifdef REGIONAL_CA_SERVICE

namespace {

namespace fs = std::filesystem;
using echotest::OnModal;

class CAVerifyOnDevice : public echotest::EchodeskFixture {
protected:
    void SetUp() override {
        EchodeskFixture::SetUp();
        if (HasFatalFailure()) return;
        globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "UseCA", "True");
        std::ofstream(root_ + "DKDJ/Action.ini", std::ios::app) << "[6046]\nIsCrypt=0\n";
        // The device with its PIN, and the region's public certificate that
        // stands for the CA rule.
        folder_ = root_ + "DKDJ/AppComs/Difference/31/";
        fs::create_directories(folder_);
        fs::copy_file(REGIONAL_CA_SERVICE, folder_ + "Sallowen", fs::copy_options::overwrite_existing);
        std::ofstream(folder_ + "SHPub.cer") << "test";
        SetDevicePin("Pin#1");
    }
    void SetDevicePin(const std::string& pin) {
        std::ofstream(folder_ + "SallowenDevice.ini", std::ios::trunc)
            << "[Device]\r\nPIN=" << pin << "\r\nCAXLH=SN-0042\r\nCADate=20990101120000Z\r\n";
    }
    // Answers the password prompts in turn: a password is typed and
    // confirmed, an empty one cancels. The accounts and remember boxes seen
    // are kept.
    void AnswerPrompts(std::vector<std::string> passwords) {
        if (passwords.empty()) return;
        OnModal("rosterdeck::Tfrm_PrivateKeyInput", [this, passwords](QWidget* w) {
            auto* dlg = static_cast<rosterdeck::Tfrm_PrivateKeyInput*>(w);
            ++prompts_;
            prefilled_.push_back(dlg->edtPrivateKey->text().toStdString());
            remember_.push_back(dlg->ckPSD->isVisible());
            if (passwords.size() > 1) AnswerAdvice(std::vector<std::string>(passwords.begin() + 1, passwords.end()));
            if (passwords.front().empty()) {
                dlg->btnCancelClick();
                return;
            }
            dlg->edtPrivateKey->setText(QString::fromStdString(passwords.front()));
            dlg->btnOkClick();
        });
    }
    // The advice after a wrong password, then the next prompt.
    void AnswerAdvice(std::vector<std::string> passwords) {
        OnModal("echodesk::Tfrm_CANumberErr", [this, passwords](QWidget* w) {
            auto* dlg = static_cast<echodesk::Tfrm_CANumberErr*>(w);
            advice_.push_back(dlg->pnlDlgClient2->isVisibleTo(dlg) && !dlg->pnlDlgClient1->isVisibleTo(dlg) &&
                              !dlg->pnlDlgClient3->isVisibleTo(dlg));
            AnswerPrompts(passwords);
            dlg->btnSaveSBMS->OnClick(dlg->btnSaveSBMS);
        });
    }
    std::string Calls() {
        std::ifstream in(folder_ + "SallowenCalls.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string folder_;
    int prompts_ = 0;
    std::vector<std::string> prefilled_;
    std::vector<bool> remember_, advice_;
};

TEST_F(CAVerifyOnDevice, AWrongPasswordBringsTheAdviceAndASecondPromptWhoseRightPasswordPassesAndIsKeptSealed) {
    AnswerPrompts({"wrong", "Pin#1"});
    EXPECT_TRUE(echodesk::DoCaVerify());
    EXPECT_EQ(prompts_, 2);
    EXPECT_EQ(advice_, std::vector<bool>{true}) << "one advice, its wrong-password panel only";
    EXPECT_EQ(prefilled_, (std::vector<std::string>{"", ""})) << "no password was offered";
    EXPECT_EQ(remember_, (std::vector<bool>{true, true}));
    // The stand-in was asked twice with a PIN; the password is kept, sealed,
    // and the remember box's tick is stored for the company.
    const std::string calls = Calls();
    size_t checks = 0;
    for (size_t at = calls.find("3 pin=yes"); at != std::string::npos; at = calls.find("3 pin=yes", at + 1)) ++checks;
    EXPECT_EQ(checks, 2u) << calls;
    const std::string stored = Scalar("SELECT CAPSD FROM SHCAXXB WHERE KJYWRID = 7");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("Pin#1"), std::string::npos) << "the password is stored sealed";
    EXPECT_EQ(echodesk::UserValue("SysConfig", "SHCARember7", ""), "1");

    // The next check takes the remembered password without asking.
    prompts_ = 0;
    EXPECT_TRUE(echodesk::DoCaVerify());
    EXPECT_EQ(prompts_, 0);
}

TEST_F(CAVerifyOnDevice, ARememberedPasswordThatBecameWrongAsksAgainAndACancelFailsTheDeclaration) {
    AnswerPrompts({"Pin#1"});
    ASSERT_TRUE(echodesk::DoCaVerify());
    ASSERT_EQ(echodesk::UserValue("SysConfig", "SHCARember7", ""), "1");
    // The device's PIN was changed elsewhere.
    SetDevicePin("Pin#2");
    prompts_ = 0;
    advice_.clear();
    AnswerAdvice({""});
    EXPECT_FALSE(echodesk::DoCaVerify());
    EXPECT_EQ(advice_, std::vector<bool>{true});
    EXPECT_EQ(prompts_, 1) << "only the prompt after the advice";
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "message|因取消输入密码，申报失败。");

    // Asked again, the new PIN passes.
    advice_.clear();
    AnswerAdvice({"Pin#2"});
    EXPECT_TRUE(echodesk::DoCaVerify());
    EXPECT_EQ(advice_, std::vector<bool>{true});
}

}  // namespace

#endif
