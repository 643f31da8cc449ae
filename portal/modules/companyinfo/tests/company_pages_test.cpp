// The tax clerk's page and the agency settings page against the account
// component: a changed mobile number is saved only with the code the
// service sent to it (none when the gateway is down, no fallback code), a
// refused save restores the person's values, the resend countdown; the
// agency page's checks and its save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <vector>

#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_list_mgr.h"
#include "portal/modules/company/company_mgr_internal.h"
#include "portal/modules/company/tests/company_test_env.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/companyinfo/agency_page.h"
#include "portal/modules/companyinfo/phone_confirm.h"
#include "platform/ciphers/cfg_file.h"
#include "portal/modules/companyinfo/tax_clerk_page.h"

namespace {

class CompanyPagesTest : public companytest::CompanyEnv {
protected:
    void SetUp() override {
        CompanyEnv::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // about here before its directories are used.
        if (HasFatalFailure()) return;
        outbox_ = dir_.str() + "/SmsOutbox";
        std::filesystem::create_directories(outbox_);
        Config("");
        // The returned 1 is the answer given to every box, and the text is kept so that a test can
        // check the latest one with shown_.back().
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        // The presenter holds this fixture's pointer, so it is taken out before the fixture goes
        // away.
        basalt::SetTextMessagePresenter(nullptr);
        CompanyEnv::TearDown();
    }
    // The portal's configuration with the SMS gateway (unless down) and
    // these individuation lines.
    void Config(const std::string& individuation, bool gatewayDown = false) {
        // The whole file is written anew, so each call replaces the settings of the one before. A
        // gateway that is down is shown by leaving out its section altogether.
        dir_.write("AppComs/Main/SysConfig.ini",
                   "[StaticParam]\r\nAreaCode=3302\r\n" +
                       (gatewayDown ? std::string() : "[SmsGateway]\r\nOutbox=" + outbox_ + "\r\n") +
                       "[individuation]\r\n" + individuation);
    }
    // A person with that mobile as the company bag's personal-login object.
    std::string AddPerson(const std::string& mobile) {
        std::string params = portal::SetFuncParamsValue("", "xm", "张三");
        params = portal::SetFuncParamsValue(params, "mobile", mobile);
        // AddUser writes the new userID back into params, from where it is read below.
        EXPECT_EQ(account_->AddUser(params), 0) << params;
        const std::string id = portal::GetFuncParamsValue(params, "userID");
        auto person = std::make_unique<keelhub::TAccountIngImp>(id);
        // The bag gets only the raw pointer, and KeepCompanyBagObject then takes over the
        // ownership. The pointer must be taken first, since the unique_ptr is empty after the
        // move.
        company_.setObjectParameter("GRDLXX", person.get());
        keelhub::KeepCompanyBagObject(std::move(person));
        return id;
    }
    // Asks the service itself, so the answer does not depend on what the page or the bag's person
    // object currently holds.
    std::string StoredMobile(const std::string& id) {
        std::string p = portal::SetFuncParamsValue("", "userID", id);
        account_->GetAccounting(p);
        return portal::GetFuncParamsValue(p, "mobile");
    }
    // The code of the last message in the gateway's outbox.
    std::string SentCode() {
        std::string code;
        for (const auto& e : std::filesystem::directory_iterator(outbox_)) {
            const std::string text = testkit::ScratchDir::read(e.path().string());
            std::string run;
            // The added space ends a run of digits that reaches the end of the text. Only a run of
            // exactly six counts, so an 11-digit mobile number is passed over. With no such run
            // the result is empty.
            for (char c : text + " ") {
                if (c >= '0' && c <= '9') {
                    run += c;
                    continue;
                }
                if (run.size() == 6) code = run;
                run.clear();
            }
        }
        return code;
    }
    std::string outbox_;
    std::vector<std::string> shown_;
};

// Goes through the refusals in order: no code typed, then a code that was never sent, then the one
// from the outbox. The stored number is checked after the refusal and after the success, since
// only the latter may change it.
TEST_F(CompanyPagesTest, AChangedMobileIsSavedOnlyWithTheCodeSentToIt) {
    const std::string id = AddPerson("13800000001");
    keelhub::Tfrm_Bsyxxsz page;
    // Qt reports a child as visible only when its window is shown, so the isVisible checks depend
    // on this call.
    page.show();
    EXPECT_FALSE(page.CodeAsked()) << "the stored number needs no code";
    EXPECT_FALSE(page.edt_yzm->isVisible());
    page.edt_Phone->setText("13900000009");
    ASSERT_TRUE(page.CodeAsked());
    EXPECT_TRUE(page.edt_yzm->isVisible());

    EXPECT_FALSE(page.tbtnSaveClick());
    EXPECT_EQ(shown_.back(), "请输入6位验证码！");
    // Six digits pass the length check, so this attempt gets as far as the check of the code, and
    // the message is a different one.
    page.edt_yzm->setText("000000");
    EXPECT_FALSE(page.tbtnSaveClick()) << "a code the service never sent";
    EXPECT_EQ(shown_.back(), "办税员基础信息设置失败:验证码不正确或已失效");
    EXPECT_EQ(StoredMobile(id), "13800000001");
    // The person object in the bag is shared with the rest of the session, so it must not keep the
    // new number when the service has refused it.
    auto* person = company_.getObjectAs<keelhub::TBaseAgencyMgr>("GRDLXX");
    EXPECT_EQ(person->GetPhone(), "13800000001") << "a refused save restores the person's values";

    ASSERT_TRUE(page.btn_verifyphoneClick());
    EXPECT_FALSE(page.btn_verifyphone->isEnabled());
    EXPECT_EQ(page.btn_verifyphone->text().toStdString(), "剩余60秒");
    page.edt_yzm->setText(QString::fromStdString(SentCode()));
    ASSERT_TRUE(page.tbtnSaveClick()) << (shown_.empty() ? "" : shown_.back());
    EXPECT_EQ(shown_.back(), "办税员基础信息设置成功！");
    EXPECT_EQ(StoredMobile(id), "13900000009");
    // On success the number in the user bag changes too, not only the one in the service.
    EXPECT_EQ(user_.getStringParameter("DHHM", ""), "13900000009");
    // The saved number is now the stored one, so the page goes back to asking nothing: the code is
    // cleared, and the button is free at once, although its 60 seconds have not run out.
    EXPECT_FALSE(page.CodeAsked());
    EXPECT_TRUE(page.edt_yzm->text().isEmpty());
    EXPECT_TRUE(page.btn_verifyphone->isEnabled());
}

// The code edit carries its required mark, shown and hidden with it: a
// changed number asks for the code, the stored number again needs none.
TEST_F(CompanyPagesTest, TheCodeShowsWithItsRequiredMarkOnlyForAChangedNumber) {
    AddPerson("13800000001");
    keelhub::Tfrm_Bsyxxsz page;
    page.show();
    EXPECT_FALSE(page.lblYzmMark->isVisible());
    // Real key events are sent, as from a user: 13800000001 becomes 13800000009 and asks for a
    // code.
    QTest::keyClick(page.edt_Phone, Qt::Key_Backspace);
    QTest::keyClicks(page.edt_Phone, "9");
    EXPECT_TRUE(page.edt_yzm->isVisible());
    EXPECT_TRUE(page.lblYzmMark->isVisible());
    EXPECT_EQ(page.lblYzmMark->text().toStdString(), "*");
    // The mark stands on the same line as the edit and to the right of it.
    EXPECT_EQ(page.lblYzmMark->geometry().top(), page.edt_yzm->geometry().top());
    EXPECT_GT(page.lblYzmMark->geometry().left(), page.edt_yzm->geometry().right());
    // Typing the 1 again restores the stored number, and both the edit and its mark must go.
    QTest::keyClick(page.edt_Phone, Qt::Key_Backspace);
    QTest::keyClicks(page.edt_Phone, "1");
    EXPECT_FALSE(page.edt_yzm->isVisible());
    EXPECT_FALSE(page.lblYzmMark->isVisible());
}

TEST_F(CompanyPagesTest, AGatewayThatCannotSendLeavesTheNumberUnchangedWithoutAnyFallbackCode) {
    // The gateway is taken away before the page is made, so the page never sees a working one.
    Config("", true);
    const std::string id = AddPerson("13800000001");
    keelhub::Tfrm_Bsyxxsz page;
    page.show();
    page.edt_Phone->setText("13900000009");
    EXPECT_FALSE(page.btn_verifyphoneClick());
    EXPECT_TRUE(page.lblGayWayErrTips->isVisible());
    EXPECT_TRUE(page.edt_yzm->isVisible()) << "the code is still asked for";
    EXPECT_TRUE(page.edt_yzm->text().isEmpty()) << "no code is filled in";
    EXPECT_FALSE(page.tbtnSaveClick());
    EXPECT_EQ(shown_.back(), "请输入6位验证码！");
    // A code of the right length passes the first check and is still refused, because none was
    // ever sent.
    page.edt_yzm->setText("708192");
    EXPECT_FALSE(page.tbtnSaveClick());
    EXPECT_EQ(StoredMobile(id), "13800000001");
}

// The order of the rows matters. A row that asks for no code also saves its number, so the last
// one stores 13900000009; placed earlier, it would make that number the stored one, and the rows
// that expect a code for it would fail.
TEST_F(CompanyPagesTest, TheStoredNumberAndTheMultiCompanyEditionAskForNoCode) {
    struct Case {
        const char* edition;
        const char* individuation;
        const char* phone;
        bool asked;
    } cases[] = {
        {"10", "", "13800000001", false},
        {"10", "", "13900000009", true},
        {"50", "VerifyPhone_MULCOMP=1\r\n", "13900000009", true},
        {"50", "VerifyPhone_MULCOMP=0\r\n", "13900000009", false},
    };
    const std::string id = AddPerson("13800000001");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.individuation + c.phone);
        // Edition and configuration are set before the page is made, once for each row. In edition
        // 50 the VerifyPhone_MULCOMP line decides: with 1 a changed number is asked about, with 0
        // it is not.
        basalt::SetAppVerTypeCode(c.edition);
        Config(c.individuation);
        keelhub::Tfrm_Bsyxxsz page;
        page.edt_Phone->setText(c.phone);
        EXPECT_EQ(page.CodeAsked(), c.asked);
        if (!c.asked) {
            page.edtSfzh->setText("33020019900101123X");
            EXPECT_TRUE(page.tbtnSaveClick()) << (shown_.empty() ? "" : shown_.back());
            EXPECT_EQ(StoredMobile(id), c.phone);
        }
    }
}

TEST_F(CompanyPagesTest, TheResendCountdownRunsFromTheRequest) {
    AddPerson("13800000001");
    keelhub::Tfrm_Bsyxxsz page;
    QDateTime now = QDateTime::currentDateTime();
    // The page's clock reads the local variable by reference, so assigning to now moves its time
    // without waiting. It is set before the request, so that the start of the countdown comes from
    // the same clock.
    page.SetClock([&now] { return now; });
    page.edt_Phone->setText("13900000009");
    ASSERT_TRUE(page.btn_verifyphoneClick());
    const QDateTime start = now;
    struct {
        int after;
        const char* caption;
        bool enabled;
    } ticks[] = {{1, "剩余59秒", false}, {59, "剩余1秒", false}, {60, "获取验证码", true}};
    for (const auto& t : ticks) {
        // Each time is counted from the start and not from the previous tick: 1 second later
        // leaves 59, 59 leaves 1, and at 60 the caption returns and the button is enabled. The
        // caption follows the clock and not the number of ticks, of which there are only three.
        now = start.addSecs(t.after);
        page.tmr1Timer();
        EXPECT_EQ(page.btn_verifyphone->text().toStdString(), t.caption) << t.after;
        EXPECT_EQ(page.btn_verifyphone->isEnabled(), t.enabled) << t.after;
    }
    // The last tick stops the timer itself.
    EXPECT_FALSE(page.tmr1->isActive());
}

TEST_F(CompanyPagesTest, ATwelveDigitNumberOrTheHintIsNoPhone) {
    AddPerson("");
    keelhub::Tfrm_Bsyxxsz page;
    // The hint is the edit's actual text, so the number check has to refuse it like any other text
    // that is not a number.
    EXPECT_EQ(page.edt_Phone->text().toStdString(), "请输入手机号");
    EXPECT_TRUE(page.CodeAsked()) << "no stored number";
    EXPECT_FALSE(page.btn_verifyphoneClick());
    EXPECT_EQ(shown_.back(), "请填入正确的手机号码");
    // One digit more than a mobile number has. The button and the save each check for themselves,
    // and their messages are worded differently.
    page.edt_Phone->setText("139000000091");
    EXPECT_FALSE(page.btn_verifyphoneClick());
    EXPECT_FALSE(page.tbtnSaveClick());
    EXPECT_EQ(shown_.back(), "请填写正确的手机号码！");
}

// The region list is the installation's shipped file, narrowed to the
// static area code; the clerk picks a region with the keyboard, saves, and
// the page opened again shows it.
TEST_F(CompanyPagesTest, TheRegionComesFromTheShippedListAndIsSaved) {
    const std::string shipped = testkit::DistDir() + "/AppComs/Dmzd/CantonCode.dat";
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    // copy_file does not create missing directories.
    std::filesystem::create_directories(dir_.file("AppComs/Dmzd"));
    std::filesystem::copy_file(shipped, dir_.file("AppComs/Dmzd/CantonCode.dat"),
                               std::filesystem::copy_options::overwrite_existing);
    // Written directly because Config fixes the area code at 3302, while this list needs the whole
    // of 32.
    dir_.write("AppComs/Main/SysConfig.ini",
               "[StaticParam]\r\nAreaCode=32\r\n[SmsGateway]\r\nOutbox=" + outbox_ + "\r\n");
    const std::string id = AddPerson("13800000001");
    {
        keelhub::Tfrm_Bsyxxsz page;
        page.show();
        QStringList items;
        for (int i = 0; i < page.cbxCantonCode->count(); ++i) items << page.cbxCantonCode->itemText(i);
        // The first entry is the prompt, followed by the regions whose code begins with 32.
        EXPECT_EQ(items, (QStringList{"－－请选择－－", "32    江苏省", "3201  南京市", "3202  无锡市"}));
        EXPECT_EQ(page.cbxCantonCode->currentIndex(), 0);
        page.cbxCantonCode->setFocus();
        // Two steps down from the prompt at index 0 pass the province and stop at 3201.
        QTest::keyClick(page.cbxCantonCode, Qt::Key_Down);
        QTest::keyClick(page.cbxCantonCode, Qt::Key_Down);
        ASSERT_EQ(page.cbxCantonCode->currentText().toStdString(), "3201  南京市");
        QTest::mouseClick(page.tbtnSave, Qt::LeftButton);
        ASSERT_FALSE(shown_.empty());
        EXPECT_EQ(shown_.back(), "办税员基础信息设置成功！");
    }
    std::string p = portal::SetFuncParamsValue("", "userID", id);
    account_->GetAccounting(p);
    // Only the code is stored, not the name shown beside it in the list.
    EXPECT_EQ(portal::GetFuncParamsValue(p, "regionCode"), "3201");

    // A new object for the same id takes the old one's place in the bag, so the region shown below
    // must come from the service and not from what the first page left in memory.
    auto person = std::make_unique<keelhub::TAccountIngImp>(id);
    company_.setObjectParameter("GRDLXX", person.get());
    keelhub::KeepCompanyBagObject(std::move(person));
    keelhub::Tfrm_Bsyxxsz again;
    EXPECT_EQ(again.cbxCantonCode->currentText().toStdString(), "3201  南京市");
}

TEST_F(CompanyPagesTest, TheAgencyPageChecksAndSavesThroughTheAccountService) {
    keelhub::TUnitInfo unit;
    unit.QYSBH = "91330200MA2AG0001X";
    unit.QYMC = "联合税务代理";
    std::string params;
    ASSERT_TRUE(keelhub::TCompanyMgr().RegisterUnit(keelhub::TRegisterKind::Agent, unit, params, false));
    auto agency = std::make_unique<keelhub::TAgentImp>(unit.QYID);
    company_.setObjectParameter("DLJGXX", agency.get());
    // The raw pointer stays valid after the move, because only the ownership passes on. It is used
    // at the end to look at the object the page worked on.
    keelhub::TAgentImp* agent = agency.get();
    keelhub::KeepCompanyBagObject(std::move(agency));

    keelhub::TfrmGljgsz page;
    page.show();
    EXPECT_EQ(page.edtAgentName->text().toStdString(), "联合税务代理");
    // An empty postcode is accepted, but one that is filled in must have six characters, so 5 and
    // 7 are refused. Code and name count as empty when they hold only spaces, and a code with
    // spaces around it is accepted.
    struct Case {
        const char* code;
        const char* name;
        const char* post;
        const char* message;
    } cases[] = {
        {"  ", "甲", "", "代理机构代码不能为空！"},
        {"A1", " ", "", "代理机构名称不能为空！"},
        {"A1", "甲", "12345", "邮政编码必须等于六位！"},
        {"A1", "甲", "1234567", "邮政编码必须等于六位！"},
        {" 91330200MA2AG0001X ", "O'Brien 代理", "", "代理机构信息设置成功！"},
        {"91330200MA2AG0001X", "O'Brien 代理", "315000", "代理机构信息设置成功！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "|" + c.name + "|" + c.post);
        page.edtAgentCode->setText(c.code);
        page.edtAgentName->setText(QString::fromUtf8(c.name));
        page.edtPostCode->setText(c.post);
        page.tbtnSaveClick();
        ASSERT_FALSE(shown_.empty());
        EXPECT_EQ(shown_.back(), c.message);
    }
    // The saved values are looked up in three places: the object in the bag, a new object read
    // from the service, and the agency name kept by the runtime.
    EXPECT_EQ(agent->GetPostCode(), "315000");
    keelhub::TAgentImp reread(unit.QYID);
    EXPECT_EQ(reread.GetName(), "O'Brien 代理");
    EXPECT_EQ(reread.GetPostCode(), "315000");
    EXPECT_EQ(basalt::GetgsAgencyInfo(), "O'Brien 代理");
}

// 代理机构设置 shows the agency as the account service holds it when the
// page opens: in the first session after the agency's guide (no agency
// object yet), and after another computer renamed the agency and added a
// client company to it.
TEST_F(CompanyPagesTest, TheAgencyPageReadsTheAgencyAndItsCompaniesAnewEachTimeItOpens) {
    basalt::SetAppVerTypeCode("100");
    user_.setStringParameter("CZY_DM", "admin");
    user_.setStringParameter("CZY_LB", "0");
    keelhub::TUnitInfo unit;
    unit.QYSBH = "91330200MA2AG0001X";
    unit.QYMC = "联合税务代理";
    std::string params;
    ASSERT_TRUE(keelhub::TCompanyMgr().RegisterUnit(keelhub::TRegisterKind::Agent, unit, params, false));
    // With no agency object in the bag, the user's MAINID is what leads the page to the agency.
    user_.setStringParameter("MAINID", unit.QYID);
    ASSERT_EQ(company_.getObjectAs<portal::TBaseAgencyMgr>("DLJGXX"), nullptr);
    // An ASSERT needs a function that returns nothing, so the lambda has no result; a failure in
    // it ends the lambda but not the test.
    auto addClient = [&](const char* nsrsbh) {
        std::string c = portal::SetFuncParamsValue("", "nsrsbh", nsrsbh);
        c = portal::SetFuncParamsValue(c, "qymc", std::string("客户") + nsrsbh);
        c = portal::SetFuncParamsValue(c, "qyType", "10");
        c = portal::SetFuncParamsValue(c, "agentid", unit.QYID);
        ASSERT_EQ(account_->AddAgentCompany(c), 0) << c;
    };
    // One client is added before the page opens, so its count must be 1 and not the 0 of a new
    // agency.
    addClient("91330200MA2AG0011A");
    {
        keelhub::TfrmGljgsz page;
        EXPECT_EQ(page.edtAgentCode->text().toStdString(), "91330200MA2AG0001X");
        EXPECT_EQ(page.edtAgentName->text().toStdString(), "联合税务代理");
        EXPECT_EQ(page.edtCount->text().toStdString(), "1");
    }
    ASSERT_NE(company_.getObjectAs<portal::TBaseAgencyMgr>("DLJGXX"), nullptr) << "the agency read is kept";

    // Another computer on the same server.
    std::string changed = portal::SetFuncParamsValue("", "qyid", unit.QYID);
    changed = portal::SetFuncParamsValue(changed, "nsrsbh", "91330200MA2AG0001X");
    changed = portal::SetFuncParamsValue(changed, "qymc", "联合税务师事务所");
    // The change goes straight to the service, so the agency object in the bag still has the old
    // name and the old count. A page that relied on it would show 联合税务代理 and 1.
    ASSERT_EQ(account_->ChangeAgent(changed), 0) << changed;
    addClient("91330200MA2AG0012B");
    keelhub::TfrmGljgsz again;
    EXPECT_EQ(again.edtAgentName->text().toStdString(), "联合税务师事务所");
    EXPECT_EQ(again.edtCount->text().toStdString(), "2");
    // The streamed text is evaluated only when the check fails, that is when shown_ has an entry,
    // so back() is not called on an empty vector.
    EXPECT_TRUE(shown_.empty()) << shown_.back();
}

// The code and name typed in pass the page's own checks, so the failure comes from there being no
// agency to save to.
TEST_F(CompanyPagesTest, WithoutAnAgencyTheSaveFails) {
    keelhub::TfrmGljgsz page;
    EXPECT_TRUE(page.edtAgentCode->text().isEmpty());
    page.edtAgentCode->setText("A1");
    page.edtAgentName->setText("B");
    EXPECT_FALSE(page.tbtnSaveClick());
    EXPECT_EQ(shown_.back(), "代理机构信息设置失败！");
}

// The confirmation's user: a clerk whose number is on the installation's
// enciphered placeholder list.
class PhoneConfirmTest : public CompanyPagesTest {
protected:
    void SetUp() override {
        CompanyPagesTest::SetUp();
        if (HasFatalFailure()) return;
        std::string reason;
        // The list is one number per line, and the second is the user's own, which makes the
        // reminder due as far as the list is concerned.
        ASSERT_TRUE(ciphers::FileEncrypt(dir_.file("Configs/Phone.app"), "13000000000\r\n13800000001\r\n", reason))
            << reason;
        std::string params = portal::SetFuncParamsValue("", "xm", "张三");
        params = portal::SetFuncParamsValue(params, "mobile", "13800000001");
        ASSERT_EQ(account_->AddUser(params), 0) << params;
        userID_ = portal::GetFuncParamsValue(params, "userID");
        // RunPhoneVerify is given only a date and a callback; the user and the number come from
        // this bag.
        user_.setStringParameter("USERID", userID_);
        user_.setStringParameter("DHHM", "13800000001");
        user_.setStringParameter("XM", "张三");
    }
    std::string userID_;
};

// Each row sets the date and count of the last run and checks what this run leaves. On the 19th a
// count of 2 still allows the reminder, on the 20th a count of 3 does not. A new month sets the
// count to 0 even when nothing is shown: 3 February turns 1 into 0, though it is before the 18th.
TEST_F(PhoneConfirmTest, TheReminderComesFromThe18thAndAtMostThreeTimesAMonth) {
    struct Case {
        const char* today;
        const char* lastTime;  // sjyzTime before, "" none
        const char* closes;    // sjyzNumber before
        bool shown;
        const char* closesAfter;
    } cases[] = {
        {"2026-12-17", "", "0", false, "0"},
        {"2026-12-18", "2026-12-17", "0", true, "0"},
        {"2026-12-19", "2026-12-18", "2", true, "2"},
        {"2026-12-20", "2026-12-19", "3", false, "3"},
        {"2027-01-18", "2026-12-20", "3", true, "0"},  // a new month starts again
        {"2027-02-03", "2027-01-18", "1", false, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today);
        // The first row writes no date, so it covers a user who has never been checked; the later
        // rows overwrite what the run before them stored.
        if (*c.lastTime) keelhub::SetUserConfigParam("sjyz", "sjyzTime", c.lastTime);
        keelhub::SetUserConfigParam("sjyz", "sjyzNumber", c.closes);
        bool shown = false;
        // The callback takes the place of showing the dialog. It only notes the call and does not
        // close anything, so the count stays at 2 in the third row.
        EXPECT_EQ(keelhub::RunPhoneVerify(QDate::fromString(c.today, "yyyy-MM-dd"),
                                          [&](keelhub::Tfrm_ConfirmPhone&) { shown = true; }),
                  c.shown);
        EXPECT_EQ(shown, c.shown);
        // The date is stored on every run, also when no reminder is shown.
        EXPECT_EQ(keelhub::GetUserConfigParam("sjyz", "sjyzTime", ""), c.today);
        EXPECT_EQ(keelhub::GetUserConfigParam("sjyz", "sjyzNumber", ""), c.closesAfter);
    }
}

TEST_F(PhoneConfirmTest, ANumberOffTheListOrAListThatDoesNotDecipherAsksNothing) {
    user_.setStringParameter("DHHM", "13912345678");
    // The 20th with no closes counted would show the reminder, so only the number missing from the
    // list holds it back.
    EXPECT_FALSE(keelhub::RunPhoneVerify(QDate(2026, 12, 20), [](keelhub::Tfrm_ConfirmPhone&) {}));
    user_.setStringParameter("DHHM", "13800000001");
    // The number is in this file as plain text, so a reader that fell back to the raw content
    // would find it and ask.
    dir_.write("Configs/Phone.app", "13800000001\r\n");  // not enciphered
    EXPECT_FALSE(keelhub::RunPhoneVerify(QDate(2026, 12, 20), [](keelhub::Tfrm_ConfirmPhone&) {}));
}

// Takes one dialog through each refusal to the successful save. The refusals leave it open and are
// not counted; only its closing at the end raises the count from 0 to 1.
TEST_F(PhoneConfirmTest, ACorrectedNumberIsStoredWithItsCodeAndEveryCloseCounts) {
    // The last run lies in the same month, so the count set here is not reset by the run.
    keelhub::SetUserConfigParam("sjyz", "sjyzTime", "2026-12-20");
    keelhub::SetUserConfigParam("sjyz", "sjyzNumber", "0");
    bool stored = false;
    keelhub::RunPhoneVerify(QDate(2026, 12, 20), [&](keelhub::Tfrm_ConfirmPhone& d) {
        d.show();
        EXPECT_EQ(d.edtPhone->text().toStdString(), "13800000001");
        EXPECT_FALSE(d.btnSaveClick()) << "an unchanged number";
        EXPECT_EQ(shown_.back(), "请确认或修改为您的真实手机号。");
        d.edtPhone->setText("1390000000");
        EXPECT_FALSE(d.btnGetValidCodeClick());
        EXPECT_EQ(shown_.back(), "手机号码输入不正确，请重新输入。");
        d.edtPhone->setText("13900000009");
        d.edtValidCode->setText("123456");
        // The code has the right length, but none was requested, and that is reported as an
        // expired code.
        EXPECT_FALSE(d.btnSaveClick()) << "no code was requested";
        EXPECT_EQ(shown_.back(), "验证码已经过期，请重新获取。");
        ASSERT_TRUE(d.btnGetValidCodeClick());
        EXPECT_EQ(d.btnGetValidCode->text().toStdString(), "剩余60秒");
        // The second request comes within the 60 seconds and is refused with a message, and the
        // code already sent stays valid for the save below.
        EXPECT_FALSE(d.btnGetValidCodeClick());
        EXPECT_EQ(shown_.back(), "60秒内只能获取一次验证码。");
        // The code sent could by chance be 000000, in which case 111111 is used, so the code typed
        // is wrong in every run.
        d.edtValidCode->setText(SentCode() == "000000" ? "111111" : "000000");
        EXPECT_FALSE(d.btnSaveClick()) << "a wrong code";
        EXPECT_EQ(shown_.back(), "手机号码认证失败。");
        EXPECT_TRUE(d.isVisible());
        d.edtValidCode->setText(QString::fromStdString(SentCode()));
        stored = d.btnSaveClick();
    });
    EXPECT_TRUE(stored);
    EXPECT_EQ(shown_.back(), "手机号码认证成功。");
    EXPECT_EQ(StoredMobile(userID_), "13900000009");
    EXPECT_EQ(keelhub::GetUserConfigParam("sjyz", "sjyzNumber", ""), "1");
}

// A gateway failure closes the dialog by itself, and this close counts like any other, so the
// count is 1 afterwards although the number was not changed.
TEST_F(PhoneConfirmTest, AGatewayThatCannotSendClosesTheDialogAndStoresNothing) {
    Config("", true);
    keelhub::RunPhoneVerify(QDate(2026, 12, 20), [&](keelhub::Tfrm_ConfirmPhone& d) {
        d.show();
        d.edtPhone->setText("13900000009");
        EXPECT_FALSE(d.btnGetValidCodeClick());
        EXPECT_EQ(shown_.back(), "获取验证码错误，请下次获取。");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(StoredMobile(userID_), "13800000001");
    EXPECT_EQ(keelhub::GetUserConfigParam("sjyz", "sjyzNumber", ""), "1");
}

}  // namespace
