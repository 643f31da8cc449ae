// The wizard's steps one by one, against the scripted portal and the fake
// tax server: the CA region's and the online-tax account's company steps
// and what they keep, the filer and the portal's tax clerk, the login
// password, the tax information and the automatic backup settings.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "platform/basalt/frame.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/rosterdeck/frame_base_info.h"
#include "subapp/views/rosterdeck/frame_tax_steps.h"
#include "subapp/views/rosterdeck/roster_services.h"
#include "subapp/views/rosterdeck/tests/roster_fixture.h"

namespace rostertest {
namespace {

// Runs the wizard's frames one at a time, without the wizard around them. Each test fills the
// edits, calls SaveInfo() and then looks at what reached the current company, the user settings
// and the recorded calls to the portal.
class RegisteSteps : public RosterFixture {
protected:
    // The two routines are set for the whole process, and those of the tests here hold references
    // to local variables. Left in place, they would be called by a later test after those
    // variables are gone.
    void TearDown() override {
        basalt::SetAutoDBSaveRestoreRoutine({});
        basalt::SetAutoDBSaveRestoreReader({});
        RosterFixture::TearDown();
    }
    // LoadInfo() comes before show(), so the frame appears with its values in place. The showing
    // itself matters too: isVisible() is false for a child as long as its parent is not shown.
    template <class F>
    std::unique_ptr<F> Step() {
        auto f = std::make_unique<F>();
        f->LoadInfo();
        f->show();
        QApplication::processEvents();
        return f;
    }
    std::string UserValue(const std::string& section, const std::string& key) {
        return globalvars::GetUserConfig()->ReadUserValue(section, key, "<none>");
    }
    // Sends one key event for each character, so the edit's key handling has its say, which
    // setText would go round. The key code is 0 and the character travels in the event's text.
    static void Type(QWidget* w, const QString& text) {
        for (QChar ch : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &key);
        }
    }
};

TEST_F(RegisteSteps, TheCARegionsMediaStepKeepsTheCertificateTypeAndTheReminderOfTheNewCompany) {
    auto step = Step<rosterdeck::TframeBaseInfo_SH>();
    step->rbMedia->setChecked(true);
    // setChecked() from code does not run the click handler, so the test calls it to switch the
    // rows over to media mode.
    step->rbMediaClick();
    EXPECT_TRUE(step->rowName->isVisible());
    EXPECT_FALSE(step->rowPrivateKey->isVisible());
    step->edtKJYWRBM->setText(QStringLiteral("31010100000001W"));
    step->edtQRNSRSBH->setText(QStringLiteral("31010100000001W"));
    step->edtKJYWRMC->setText(QStringLiteral("外建项目"));
    // Refused for the trailing W. No company has been queued yet at this point, so the refusal has
    // to come from the input check.
    EXPECT_FALSE(step->SaveInfo());
    EXPECT_EQ(Messages().back(), "外建企业请输入14位项目编号即可，请重新输入。");
    step->edtKJYWRBM->setText(QStringLiteral("31010100000001"));
    step->edtQRNSRSBH->setText(QStringLiteral("31010100000001"));
    QueueCompanies("J034", {companytest::Qyxx("31010100000001", "外建项目", "10113101000001")});
    std::vector<int> told;
    // Connected before the save, because the signal is sent during SaveInfo().
    QObject::connect(step.get(), &rosterdeck::TFrameRegBase::CompanyRegistered,
                     [&](svc::IKjywrInfo* c) { told.push_back(c->GetKJYWRID()); });
    ASSERT_TRUE(step->SaveInfo()) << Messages().back();
    auto agent = globalvars::GetKjywrInfo();
    EXPECT_EQ(agent->GetKJYWRBM(), "31010100000001");
    EXPECT_EQ(agent->GetSBMS(), 0);
    // The list is compared as a whole: the signal comes once, with the id of the company that has
    // become the current one.
    EXPECT_EQ(told, std::vector<int>{agent->GetKJYWRID()});
    const std::string id = std::to_string(agent->GetKJYWRID());
    // The two settings are kept under different keys: the certificate type under the taxpayer
    // number, the reminder under the company id. The id is therefore read after the save.
    EXPECT_EQ(UserValue("31010100000001", "cryptType"), "0013");
    EXPECT_EQ(UserValue("SysConfig", "SHCARember" + id), "1");
    // The same type has to reach the portal as well, and in a single call.
    EXPECT_EQ(CallsNamed("SetSubAppCertType"), std::vector<std::string>{"SetSubAppCertType|57|0013"});
}

TEST_F(RegisteSteps, TheCAModeTakesTheNumberFromTheAccountUpToItsDash) {
    auto step = Step<rosterdeck::TframeBaseInfo_SH>();
    EXPECT_EQ(step->Mode(), rosterdeck::TShMode::CA);
    // Without an account there is nothing to take a number from, so the edit starts disabled. Once
    // an account is typed it is enabled but read-only: the number can be seen but not changed
    // apart from the account.
    EXPECT_FALSE(step->edtKJYWRBM->isEnabled());
    step->edtDZBSZHH->setText(QStringLiteral("310101000000000-1"));
    EXPECT_EQ(step->edtKJYWRBM->text(), QStringLiteral("310101000000000"));
    EXPECT_TRUE(step->edtKJYWRBM->isReadOnly());
    EXPECT_TRUE(step->edtKJYWRBM->isEnabled());
    // Account and number are fine here, so the missing private key password is what stops the
    // save, and the focus goes to its edit.
    EXPECT_FALSE(step->SaveInfo());
    EXPECT_EQ(Messages().back(), "请输入私钥密码。");
    EXPECT_EQ(QApplication::focusWidget(), step->edtPrivateKey);
}

TEST_F(RegisteSteps, TheOnlineTaxAccountStepKeepsTheUserNameUnderTheNewCompany) {
    auto step = Step<rosterdeck::TframeBaseInfo_ZJ>();
    step->edtName->setText(QStringLiteral("clerk"));
    step->edtPassWord->setText(QStringLiteral("S3cret-pw!"));
    // The step asks for a user name and a password, not for a number, so the taxpayer number
    // checked below can come from this answer alone.
    QueueCompanies("J036", {companytest::Qyxx("91330100ZJZJ0001", "浙江公司", "10113301000001")});
    ASSERT_TRUE(step->SaveInfo()) << Messages().back();
    auto agent = globalvars::GetKjywrInfo();
    EXPECT_EQ(agent->GetKJYWRBM(), "91330100ZJZJ0001");
    EXPECT_EQ(UserValue("NetTaxSystemUserName", std::to_string(agent->GetKJYWRID())), "clerk");
    auto sent = server_.JsonRequests(PathOf("J036"));
    // Fatal, as the next check reads the first request; it also shows that the company was asked
    // for once.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find(R"("name":"clerk")"), std::string::npos);
}

TEST_F(RegisteSteps, TheFilerStepUpdatesThePortalsTaxClerkOrAddsOneUnderTheCompany) {
    // Set to a known id, because the call that adds a clerk carries it: the 12 in the expected
    // texts.
    globalvars::GetKjywrInfo()->SetKJYWRID(12);
    struct Case {
        const char* what;
        // This answer chooses the way: with a clerk's name the step updates that one, with an
        // empty answer it adds a new one under the company.
        const char* bsyUser;     // the portal's tax clerk ("": none)
        const char* addAnswer;   // scripted answer of the add ("": done)
        bool done;
        const char* call;
    } cases[] = {
        {"existing clerk", "bsy001", "", true, "UpdatePortalTaxPerson|bsy001|13800138000|张三|admin|深圳|SyncType=2;VerifyMobile=2"},
        {"no clerk", "", "", true, "AddPortalTaxPerson|SyncType=2|13800138000|12|admin|张三|深圳"},
        {"add refused", "", "-1", false, "AddPortalTaxPerson|SyncType=2|13800138000|12|admin|张三|深圳"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The three rows share one fixture, so the calls and messages of the row before are
        // cleared; otherwise the exact comparisons below would see them too.
        platform_->ClearCalls();
        ui_->ClearShown();
        Answer("GetBsyUser", c.bsyUser);
        if (*c.addAnswer) Answer("AddPortalTaxPerson", c.addAnswer);
        else platform_->ClearAnswer("AddPortalTaxPerson");
        auto step = Step<rosterdeck::TframeTaxorCollect>();
        // The blanks around name and address are there on purpose: the expected call and the saved
        // name have none.
        step->filer.edt_XM->setText(QStringLiteral(" 张三 "));
        step->filer.edt_SJ->setText(QStringLiteral("13800138000"));
        step->filer.edt_LXDZ->setText(QStringLiteral(" 深圳 "));
        EXPECT_EQ(step->SaveInfo(), c.done);
        // The first letter of the expected text tells an update from an add, so that one loop
        // serves both kinds of row.
        std::vector<std::string> calls = CallsNamed(c.call[0] == 'U' ? "UpdatePortalTaxPerson" : "AddPortalTaxPerson");
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
        if (!c.done) EXPECT_EQ(Messages(), std::vector<std::string>{"新增办税员信息失败。"});
        // The filer is saved before the portal is asked.
        EXPECT_EQ(rosterdeck::CZYManager()->GetXM(), "张三");
        EXPECT_EQ(rosterdeck::CZYManager()->GetGXBZ(), 1);
    }
}

TEST_F(RegisteSteps, TheMobileTakesElevenDigitsOnlyAndIsCheckedBeforeAnythingIsSaved) {
    auto step = Step<rosterdeck::TframeTaxorCollect>();
    EXPECT_EQ(step->filer.cbb_GW->currentText(), QStringLiteral("人事"));
    // The text holds 14 digits. The letters and the dash are dropped, the first 11 digits give
    // 13800138000, and the closing 999 finds no room.
    Type(step->filer.edt_SJ, QStringLiteral("1a3b8-00138000999"));
    EXPECT_EQ(step->filer.edt_SJ->text(), QStringLiteral("13800138000"));
    // The landline edit drops the letter but keeps the dash, unlike the mobile.
    Type(step->filer.edt_GDDH, QStringLiteral("0755-x123"));
    EXPECT_EQ(step->filer.edt_GDDH->text(), QStringLiteral("0755-123"));
    step->filer.edt_XM->setText(QStringLiteral("张三"));
    // One digit short. setText puts it in directly, so it is SaveInfo() that has to find the
    // fault.
    step->filer.edt_SJ->setText(QStringLiteral("1380013800"));
    // Drops the calls made while the step was loaded, so the last check speaks of the save alone.
    platform_->ClearCalls();
    EXPECT_FALSE(step->SaveInfo());
    EXPECT_EQ(Messages(), std::vector<std::string>{"请填写办税人员正确的11位手机号码（只能填写数字）。"});
    EXPECT_EQ(QApplication::focusWidget(), step->filer.edt_SJ);
    // The name was valid and still is not stored: the mobile is checked before the first write, so
    // a refused save leaves nothing half done.
    EXPECT_EQ(rosterdeck::CZYManager()->GetXM(), "");
    EXPECT_TRUE(platform_->Calls().empty());
}

TEST_F(RegisteSteps, TheLoginPasswordStepPassesWithoutAPasswordOnlyWhenSwitchedOff) {
    auto step = Step<rosterdeck::TframePWDSet>();
    step->chkQDDLMM->setChecked(true);
    step->chkQDDLMMClick();
    // Seven characters, one below the minimum. Both edits agree, so the length is all that can be
    // refused.
    step->edt_PassWord->setText(QStringLiteral("Abc1234"));
    step->edt_QRPassWord->setText(QStringLiteral("Abc1234"));
    EXPECT_FALSE(step->SaveInfo());
    EXPECT_EQ(Messages().back(), "密码8-20位，由字母、数字和符号中的至少两种组成。");
    // The first edit still holds the short password, yet the message is about the difference, so
    // that is reported ahead of the length. The focus goes to the repeated password.
    step->edt_QRPassWord->setText(QStringLiteral("Abc12345"));
    EXPECT_FALSE(step->SaveInfo());
    EXPECT_EQ(Messages().back(), "密码不一致");
    EXPECT_EQ(QApplication::focusWidget(), step->edt_QRPassWord);
    step->chkQDDLMM->setChecked(false);
    step->chkQDDLMMClick();
    EXPECT_EQ(Messages().back(), "登陆密码验证功能已取消，请注意系统使用安全！");
    EXPECT_FALSE(step->edt_PassWord->isEnabled());
    EXPECT_FALSE(step->edt_Pwd_View->isVisible());
    // With the switch off the step passes although the passwords were not put right, and the
    // switch is stored as off.
    EXPECT_TRUE(step->SaveInfo());
    EXPECT_FALSE(rosterdeck::CZYManager()->GetSFQY());
}

TEST_F(RegisteSteps, ThePasswordEditsTakeTypingButNoPasteAndLeaveTheClipboardAlone) {
    QApplication::clipboard()->setText(QStringLiteral("Pasted-pw1"));
    auto step = Step<rosterdeck::TframePWDSet>();
    step->chkQDDLMM->setChecked(true);
    step->chkQDDLMMClick();
    // The casts let two edits go through one loop as plain QLineEdit pointers.
    for (QLineEdit* e : {static_cast<QLineEdit*>(step->edt_PassWord), static_cast<QLineEdit*>(step->edt_QRPassWord)}) {
        e->setFocus();
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(e, &paste);
        EXPECT_EQ(e->text(), QString());
        // Typing right after the refused paste shows that the edit still takes keys and that the
        // refusal is limited to pasting.
        Type(e, QStringLiteral("a1"));
        EXPECT_EQ(e->text(), QStringLiteral("a1"));
    }
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Pasted-pw1"));
}

TEST_F(RegisteSteps, TheTaxInformationHidesTheHousingFundCapWhenAskedAndOnlyInforms) {
    SetSysConfig("CheckZFGJJSX", "False");
    // The setting is read again here; without it the step would be built on the values loaded
    // before the change.
    globalvars::GetSysConfig()->Init();
    auto step = Step<rosterdeck::TframeTaxInfo>();
    EXPECT_FALSE(step->lblYGJJJCSX->isVisible());
    EXPECT_FALSE(step->lblYGJJJCSXCaption->isVisible());
    EXPECT_FALSE(step->pnlFBMSB->isVisible());
    // There is nothing to fill in on this step, so saving passes and the wizard can go on.
    EXPECT_TRUE(step->SaveInfo());
    SetSysConfig("CheckZFGJJSX", "True");
    globalvars::GetSysConfig()->Init();
    // A fresh step is built after the setting has changed, because the rows are arranged when a
    // step is loaded.
    auto shown = Step<rosterdeck::TframeTaxInfo>();
    EXPECT_TRUE(shown->lblYGJJJCSX->isVisible());
}

TEST_F(RegisteSteps, TheTaxInformationNamesTheRegionOfATwoDigitCodeFilledToFour) {
    // The installation's region names, which this copy of it lacks.
    fs::create_directories(root_ + "DKDJ/Report");
    // The code 31 is looked up as 3100, so the region table has to be in place before the step
    // loads.
    fs::copy_file(svctest::LaidOutInstallation() + "DKDJ/Report/CantonCode4.dat", root_ + "DKDJ/Report/CantonCode4.dat",
                  fs::copy_options::overwrite_existing);
    Answer("GetCurrentXZQHDM", "31");
    auto step = Step<rosterdeck::TframeTaxInfo>();
    EXPECT_EQ(step->lblSZD->text(), QStringLiteral("上海市"));
    Answer("GetCurrentXZQHDM", "");
    // An empty code leaves the label empty instead of naming some default region. The temporary
    // step lives until the end of this statement, long enough for its label to be read.
    EXPECT_TRUE(Step<rosterdeck::TframeTaxInfo>()->lblSZD->text().isEmpty());
}

TEST_F(RegisteSteps, TheBackupStepStoresThroughThePortalUnlessThePortalIsOlder) {
    Answer("GetCurrentXZQHDM", "3301");
    // The routine below fills this through a reference, and its size tells how often the step
    // tried to store.
    std::vector<std::string> stored;
    bool accept = true;
    basalt::SetAutoDBSaveRestoreRoutine([&](const std::string& params, std::string& message) {
        stored.push_back(params);
        if (!accept) message = "写入失败";
        return accept;
    });
    // The current settings as the step finds them. The folder is taken over, but the count of 5 is
    // not: the expected string has SaveLastCnt=10.
    basalt::SetAutoDBSaveRestoreReader([](std::string& params, std::string&) {
        params = "Enable=1;BackupPath=/srv/backup/;SaveLastCnt=5";
        return true;
    });
    // V3.0.99 is below V3.0.181 as a number, so the step passes without storing. V3.0.181 itself
    // is new enough, and there the refused store makes the step fail. V3.0.1000 counts as newer,
    // although it would sort lower as text.
    struct Case {
        const char* version;
        bool accept;
        bool done;
        size_t stored;
        // The reminder is kept when the step passes, also for the older portal, and is not kept
        // when storing was refused.
        const char* tip;
    } cases[] = {
        {"V3.0.99", true, true, 0, "1"},    // older: nothing stored, the step passes
        {"V3.0.181", false, false, 1, "<none>"},
        {"V3.0.1000", true, true, 1, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        stored.clear();
        accept = c.accept;
        globalvars::GetUserConfig()->WriteUserValue("SysConfig", "DBBackupTip", "");
        Answer("GetPortalVersion", c.version);
        auto step = Step<rosterdeck::TframeDBBackup>();
        EXPECT_TRUE(step->chkBackupTip->isChecked());   // Zhejiang outside Ningbo
        EXPECT_EQ(step->edt_Path->text(), QStringLiteral("/srv/backup/"));
        EXPECT_EQ(step->SaveInfo(), c.done);
        ASSERT_EQ(stored.size(), c.stored);
        // The older portal stores nothing, so there is no first entry to look at. HintWhenBak is 1
        // here because the region 3301 ticks the reminder.
        if (c.stored)
            EXPECT_EQ(stored[0], "Enable=1;HintWhenBak=1;BackupPath=/srv/backup/;AutoDelete=1;SaveLastCnt=10");
        std::string tip = globalvars::GetUserConfig()->ReadUserValue("SysConfig", "DBBackupTip", "");
        EXPECT_EQ(tip.empty() ? std::string("<none>") : tip, c.tip);
    }
}

// An installation without a configured backup folder offers the default one
// in the clerk's home folder, and that is the folder stored.
TEST_F(RegisteSteps, WithoutAConfiguredFolderTheBackupStepOffersAndStoresTheDefaultOne) {
    const std::string home = root_ + "home";
    const char* was = std::getenv("HOME");
    // Copied at once, since the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    const std::string old = was ? was : "";
    setenv("HOME", home.c_str(), 1);
    // Puts HOME back in its destructor, so it also happens when an ASSERT leaves the test early.
    // The flag had keeps a variable that was not set apart from an empty one.
    struct Restore {
        std::string old;
        bool had;
        ~Restore() { had ? setenv("HOME", old.c_str(), 1) : unsetenv("HOME"); }
    } restore{old, was != nullptr};
    std::vector<std::string> stored;
    basalt::SetAutoDBSaveRestoreRoutine([&](const std::string& params, std::string&) {
        stored.push_back(params);
        return true;
    });
    Answer("GetCurrentXZQHDM", "3100");
    Answer("GetPortalVersion", "V3.0.181");
    // Two ways to have no folder: settings that can be read but name none, and settings that
    // cannot be read. Both must lead to the same default.
    for (bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "no folder in the settings" : "no settings");
        // Takes readable by value, because the reader stays installed until TearDown, when the
        // loop variable is gone.
        basalt::SetAutoDBSaveRestoreReader([readable](std::string& params, std::string&) {
            params = "Enable=1;SaveLastCnt=5";
            return readable;
        });
        stored.clear();
        auto step = Step<rosterdeck::TframeDBBackup>();
        EXPECT_EQ(step->edt_Path->text().toStdString(), home + "/Quorndale/dataBackup");
        // The offered folder is stored without anyone having touched the edit.
        EXPECT_TRUE(step->SaveInfo());
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0], "Enable=1;HintWhenBak=0;BackupPath=" + home + "/Quorndale/dataBackup;AutoDelete=1;SaveLastCnt=10");
    }
}

TEST_F(RegisteSteps, TheBackupFolderIsChosenInTheFolderDialog) {
    Answer("GetCurrentXZQHDM", "3302");
    auto step = Step<rosterdeck::TframeDBBackup>();
    EXPECT_FALSE(step->chkBackupTip->isChecked());
    // The edit is closed to typing, so the folder is chosen through the button's dialog.
    EXPECT_FALSE(step->edt_Path->isEnabled());
    // Queues one answer for the folder dialog. The first click uses it up, so the second click
    // finds none and counts as cancelled.
    ui_->QueueText("/mnt/data/bak");
    step->btnLeftClick();
    // The chosen folder gets a closing slash, which the queued text did not have.
    EXPECT_EQ(step->edt_Path->text(), QStringLiteral("/mnt/data/bak/"));
    step->btnLeftClick();   // cancelled: the folder stays
    EXPECT_EQ(step->edt_Path->text(), QStringLiteral("/mnt/data/bak/"));
}

}  // namespace
}  // namespace rostertest
