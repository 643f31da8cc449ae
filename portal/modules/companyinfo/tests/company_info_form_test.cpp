// The company information view "单位信息" on both backends: what it shows,
// which fields the sub-applications' permission files open, its checks, a
// save that reads back equal through a new view, no save without a change,
// and a refused save that tells the user and changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/qt_layout.h"
#include "portal/kit/doohckey.h"
#include "platform/testkit/scratch.h"
#include "portal/modules/companyinfo/company_info_form.h"
#include "portal/modules/companyinfo/tests/company_info_env.h"
#include "portal/modules/infra/base64.h"
#include "portal/netkit/tests/local_server.h"
#include "portal/modules/onlinelogin/online_login_factory.h"
#include "portal/schema/orvix_params.h"

namespace {

using companyinfotest::CompanyInfoBoth;
using keelhub::Tfrm_CompanyInfoInner;

// Runs the view against the fixture's installation and records what the user would be told. Both
// message presenters append to shown_, so a test can compare the messages in order, and an empty
// shown_ means that nothing was said.
class CompanyInfoFormBoth : public CompanyInfoBoth {
protected:
    void SetUp() override {
        CompanyInfoBoth::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be tested here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // Numbered messages are kept as the number, followed by a colon and the parameter if there
        // is one: number 106018 with parameter 70019507 becomes "106018:70019507". Returning 1 at
        // once means that no test waits for a click. The trailing this is the owner that TearDown
        // names to take the presenter back.
        basalt::SetMessagePresenter({[this](int no, const std::string&, const std::string& p, int) {
                                         shown_.push_back(std::to_string(no) + (p.empty() ? "" : ":" + p));
                                         return 1;
                                     },
                                     {}, this});
        // Messages given as text are kept word for word, so shown_ can hold numbers and texts side
        // by side.
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        keelhub::FreeOnlineLoginModule();
        // Both presenters capture this fixture. Left in place, they would write into shown_ after
        // the fixture is gone, so they are removed before the base class tears down.
        basalt::TakeBackMessagePresenter(this);
        basalt::SetTextMessagePresenter(nullptr);
        CompanyInfoBoth::TearDown();
    }
    // A sub-application whose permission file opens these base keys.
    void AllowBaseKeys(const std::string& items) {
        basalt::SubAppInfo app;
        app.appCode = "10086";
        basalt::RegisterSubAppInfo(std::move(app));
        // The file written below lies at AppComs/BaseInfo/CmdCompanyInfo.xml under this path. The
        // tests that need it call this helper before Open, so the file is there when the view is
        // created.
        basalt::SetSubAppPath("10086", dir_.str() + "/AppComs/10086/");
        // The bank field KKYH is opened in every case, whatever base keys the caller passes, while
        // the section dsxx stays empty.
        dir_.write("AppComs/10086/AppComs/BaseInfo/CmdCompanyInfo.xml",
                   "<root><jcxx>" + items + "</jcxx><gsxx><i key=\"KKYH\" edit=\"true\"/></gsxx><dsxx/></root>");
    }
    std::unique_ptr<Tfrm_CompanyInfoInner> Open(const std::string& qyid) {
        // The view gets its company through a parameter string, for example "QYID=7;" for the
        // company 7.
        std::unique_ptr<Tfrm_CompanyInfoInner> form(keelhub::CreateCompanyInfoForm("QYID=" + qyid + ";"));
        // The unique_ptr owns the view. If closing deleted it as well, it would be destroyed
        // twice.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        // Shown for real, because the tests ask isVisible() and click on controls.
        form->show();
        return form;
    }
    std::vector<std::string> shown_;
};

TEST_P(CompanyInfoFormBoth, WithoutPermissionFilesOnlyTheLocalTaxValuesAreOpen) {
    const std::string qyid = CompanyWithRows("91330200MA2AC0301X", "O'Brien 商贸");
    auto form = Open(qyid);
    EXPECT_EQ(form->edtQysbh->text().toStdString(), "91330200MA2AC0301X");
    EXPECT_EQ(form->edtQymc->text().toStdString(), "O'Brien 商贸");
    EXPECT_EQ(form->edtGsKhyh->text().toStdString(), "旧银行");
    EXPECT_EQ(form->edtDsSwdjzHm->text().toStdString(), "DS-OLD");
    // CompanyWithRows gives the local-tax row a number but no amount; the missing amount is shown
    // as zero with two decimals.
    EXPECT_EQ(form->edtGsgbze->text().toStdString(), "0.00");
    // No sub-application is registered here, so even the bank field, which AllowBaseKeys always
    // opens, has to stay closed.
    for (QLineEdit* e : {form->edtQymc, form->edtFddbr, form->edtCwfzr, form->edtZcdz, form->edtYydz, form->edtDhhm,
                         form->edtCzhm, form->edtMail, form->edtYzbm, form->edtGsKhyh, form->edtGsNsrsbh})
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{form->edtDsSwdjzHm, form->edtGsgbze, form->cbxSFSS})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form->pgcMain->isTabVisible(form->pgcMain->indexOf(form->tbGsInfo)));
    EXPECT_TRUE(form->pgcMain->isTabVisible(form->pgcMain->indexOf(form->tbDsInfo)));
    EXPECT_FALSE(form->pnlMainOnlyDS->isVisible());
}

// At the view's own size every caption of the base page shows its whole
// text and crosses no other control, "（或为单位负责人）" under
// "法定代表人：" included.
TEST_P(CompanyInfoFormBoth, EveryCaptionOfTheBasePageShowsWholeAndApart) {
    auto form = Open(CompanyWithRows("91330200MA2AC0305X", "丁公司"));
    form->pgcMain->setCurrentWidget(form->tbBaseInfo);
    // Lets pending layout and show events run, so that the sizes measured below are final.
    QApplication::processEvents();
    bool hint = false;
    for (const QLabel* l : form->tbBaseInfo->findChildren<QLabel*>()) {
        // Labels hidden on this page and labels without text have nothing that could be cut.
        if (!l->isVisibleTo(form->tbBaseInfo) || l->text().isEmpty()) continue;
        const std::string text = l->text().toStdString();
        hint = hint || text == "（或为单位负责人）";
        // The size hint is the room the text needs in the label's own font, so a narrower label
        // would cut it.
        EXPECT_GE(l->width(), l->sizeHint().width()) << text << " is cut: " << l->width() << " wide";
        EXPECT_GE(l->height(), l->fontMetrics().height()) << text << " is cut: " << l->height() << " high";
        const QStringList crossed = testkit::OverlappedSiblings(l);
        EXPECT_TRUE(crossed.isEmpty()) << text << " crosses " << crossed.join(", ").toStdString();
    }
    EXPECT_TRUE(hint) << "the second caption line of the legal representative is shown";
    // Drawn: the second line's text in its place (CORVANE_KEEP_PICTURES keeps the picture).
    const QImage shot = form->grab().toImage();
    // The picture is kept only when the variable names a folder; unset or empty, nothing is
    // written.
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        shot.save(QString::fromUtf8(keep) + "/company_info_inner.png");
    const auto* line = form->findChild<QLabel*>("lblFddbrHint");
    ASSERT_NE(line, nullptr);
    // The picture covers the whole view, so the label's place has to be translated into the view's
    // coordinates before its pixels are read.
    const QRect r(line->mapTo(form.get(), QPoint(0, 0)), line->size());
    // Good geometry does not prove that the text was painted, so dark pixels are counted inside
    // the label: grey below 110 counts, and more than 40 of them are taken as text.
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) dark += qGray(shot.pixel(x, y)) < 110;
    EXPECT_GT(dark, 40) << "the second caption line is not drawn";
}

// The installation's own permission file (the withholding sub-application's,
// copied from the installation folder): the clerk can change the base
// information and the page's "保存" stores it; the tax number and the tax
// registration's data stay closed.
TEST_P(CompanyInfoFormBoth, TheShippedPermissionFileOpensTheBaseInformationAndItsSaveStoresIt) {
    const std::string shipped = testkit::DistDir() + "/DKDJ/AppComs/BaseInfo";
    // A missing distribution folder fails the test rather than skipping it, since nothing below
    // would mean anything without the real file.
    ASSERT_TRUE(std::filesystem::exists(shipped + "/CmdCompanyInfo.xml")) << shipped;
    // The recursive copy creates the last folder itself but not its parents, so those have to
    // exist first.
    std::filesystem::create_directories(dir_.file("DKDJ/AppComs"));
    std::filesystem::copy(shipped, dir_.file("DKDJ/AppComs/BaseInfo"), std::filesystem::copy_options::recursive);
    basalt::SubAppInfo app;
    app.appCode = "57";
    basalt::RegisterSubAppInfo(std::move(app));
    basalt::SetSubAppPath("57", dir_.str() + "/DKDJ/");
    const std::string qyid = CompanyWithRows("91330200MA2AC0304X", "丙公司");
    {
        // This view lives only inside the block. The values compared further down are therefore
        // read by a new view and not left over in the old controls.
        auto form = Open(qyid);
        for (QLineEdit* e : {form->edtQymc, form->edtFddbr, form->edtCwfzr, form->edtZcdz, form->edtYydz, form->edtDhhm,
                             form->edtCzhm, form->edtMail, form->edtYzbm})
            EXPECT_TRUE(e->isEnabled()) << e->objectName().toStdString();
        // The bank field is closed here, unlike in the tests that write their own permission file
        // through AllowBaseKeys.
        for (QLineEdit* e : {form->edtQysbh, form->edtGsNsrsbh, form->edtGsKhyh})
            EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
        // Six of the nine opened fields are changed, with Chinese and plain text mixed.
        const std::pair<QLineEdit*, const char*> typed[] = {
            {form->edtQymc, "丙公司（宁波）"}, {form->edtFddbr, "李四"},         {form->edtCwfzr, "王五"},
            {form->edtZcdz, "宁波市海曙区1号"}, {form->edtDhhm, "0574-87654321"}, {form->edtYzbm, "315000"}};
        for (const auto& [edit, text] : typed) {
            // Chinese text arrives through the input method, as it is typed.
            QTest::mouseDClick(edit, Qt::LeftButton);
            // A committed text replaces the selection. The double click gives the field the focus
            // but may select only one word, so the whole content is selected to leave nothing of
            // the old value.
            edit->selectAll();
            QInputMethodEvent typing;
            typing.setCommitString(QString::fromUtf8(text));
            QApplication::sendEvent(edit, &typing);
        }
        // A click on the real button also covers its connection to the save, which a direct call
        // of tbtnSaveClick would pass by.
        QTest::mouseClick(form->tbtnSave, Qt::LeftButton);
        // Exactly one message is expected, the one given after a successful save.
        EXPECT_EQ(shown_, std::vector<std::string>{"106019"});
    }
    auto again = Open(qyid);
    EXPECT_EQ(again->edtQymc->text().toStdString(), "丙公司（宁波）");
    EXPECT_EQ(again->edtFddbr->text().toStdString(), "李四");
    EXPECT_EQ(again->edtCwfzr->text().toStdString(), "王五");
    EXPECT_EQ(again->edtZcdz->text().toStdString(), "宁波市海曙区1号");
    EXPECT_EQ(again->edtDhhm->text().toStdString(), "0574-87654321");
    EXPECT_EQ(again->edtYzbm->text().toStdString(), "315000");
    // The name is compared once more without the view, so a view that merely remembered its own
    // text would not pass.
    EXPECT_EQ(AccountCompanyName(qyid), "丙公司（宁波）");
}

// A company not yet registered with the tax authority (no national-tax
// or local-tax row, as the add-company guide leaves it): the registered
// legal representative, part of the national-tax data, is not shown, and
// the clerk's typed changes save.
TEST_P(CompanyInfoFormBoth, ACompanyWithoutTaxRowsSavesWithoutTheRegisteredLegalRepresentative) {
    AllowBaseKeys(R"(<i key="FDDBRMC" edit="true"/><i key="QYDHHM" edit="true"/>)");
    // AddCompany alone writes neither tax row; that is the difference from CompanyWithRows.
    const std::string qyid = AddCompany("91330200MA2AC0309X", "新设公司");
    {
        auto form = Open(qyid);
        EXPECT_FALSE(form->edtLegalNameReg->isVisible());
        EXPECT_FALSE(form->lblLegalNameReg->isVisible());
        form->edtFddbr->setFocus();
        form->edtFddbr->selectAll();
        QInputMethodEvent typing;
        typing.setCommitString(QString::fromUtf8("赵六"));
        QApplication::sendEvent(form->edtFddbr, &typing);
        form->edtDhhm->setFocus();
        // The keys arrive one by one, as from a keyboard, so a character the field refused would
        // be missing from the value read back below. Nothing is selected first, so the test counts
        // on the field starting empty.
        QTest::keyClicks(form->edtDhhm, "0574-8765(4321)");
        QTest::mouseClick(form->tbtnSave, Qt::LeftButton);
        EXPECT_EQ(shown_, std::vector<std::string>{"106019"});
    }
    auto again = Open(qyid);
    EXPECT_EQ(again->edtFddbr->text().toStdString(), "赵六");
    EXPECT_EQ(again->edtDhhm->text().toStdString(), "0574-8765(4321)");
}

TEST_P(CompanyInfoFormBoth, ASaveReadsBackEqualThroughANewView) {
    AllowBaseKeys(R"(<i key="QYMC" edit="true"/><i key="FDDBRMC" edit="true"/><i key="EMAIL" edit="true"/>)");
    const std::string qyid = CompanyWithRows("91330200MA2AC0302X", "甲公司");
    {
        auto form = Open(qyid);
        // setText also works on a disabled field, so without this check a permission file that was
        // not applied would go unnoticed here.
        ASSERT_TRUE(form->edtQymc->isEnabled());
        form->edtQymc->setText(QString::fromUtf8("O'Brien 商贸"));
        form->edtFddbr->setText(QString::fromUtf8("张三"));
        form->edtMail->setText("ob@example.cn");
        // This field is open although its key is not in the list above, because AllowBaseKeys adds
        // KKYH itself.
        form->edtGsKhyh->setText(QString::fromUtf8("工商银行"));
        form->edtDsSwdjzHm->setText("DS-NEW");
        form->edtGsgbze->setText("1000.5");
        form->cbxSFSS->setCurrentIndex(0);
        ASSERT_TRUE(form->tbtnSaveClick());
        EXPECT_EQ(shown_, std::vector<std::string>{"106019"});
    }
    auto again = Open(qyid);
    EXPECT_EQ(again->edtQymc->text().toStdString(), "O'Brien 商贸");
    EXPECT_EQ(again->edtFddbr->text().toStdString(), "张三");
    EXPECT_EQ(again->edtMail->text().toStdString(), "ob@example.cn");
    EXPECT_EQ(again->edtGsKhyh->text().toStdString(), "工商银行");
    EXPECT_EQ(again->edtDsSwdjzHm->text().toStdString(), "DS-NEW");
    // Typed as 1000.5 and shown with two decimals after reading back, so the amount is compared in
    // the view's own format.
    EXPECT_EQ(again->edtGsgbze->text().toStdString(), "1000.50");
    EXPECT_EQ(again->cbxSFSS->currentIndex(), 0);
    EXPECT_EQ(AccountCompanyName(qyid), "O'Brien 商贸");
}

TEST_P(CompanyInfoFormBoth, AnUnchangedViewSavesNothingAndSaysNothing) {
    const std::string qyid = CompanyWithRows("91330200MA2AC0303X", "乙公司");
    auto form = Open(qyid);
    // Counted after the view is open, so only calls caused by the save are compared.
    const int before = account_->Count("ChangeCompany");
    // False does not always mean a refusal: with nothing changed the save also returns false, but
    // without a message.
    EXPECT_FALSE(form->tbtnSaveClick());
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(account_->Count("ChangeCompany"), before);
    EXPECT_TRUE(form->tbtnSave->isEnabled());
}

TEST_P(CompanyInfoFormBoth, ChecksRefuseBadPostCodesMailsAndPhones) {
    AllowBaseKeys(R"(<i key="YZBM" edit="true"/><i key="EMAIL" edit="true"/><i key="QYDHHM" edit="true"/>)");
    const std::string qyid = CompanyWithRows("91330200MA2AC0304X", "丙公司");
    auto form = Open(qyid);
    struct Case {
        const char* phone;
        const char* mail;
        const char* post;
        const char* message;  // empty: passes the checks
    } cases[] = {
        {"0574-123(4)", "a@b.c", "", ""},
        {"0574 123", "", "", "106022"},
        {"", "@b.cn", "", "106024"},
        {"", "ab@cn", "", "106024"},
        {"", "ab@cn.", "", "106024"},
        {"", "", "31500", "请输入的正确的邮政编码。"},
        {"", "", "315000", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.phone) + "|" + c.mail + "|" + c.post);
        shown_.clear();
        // The values are set directly and not typed, so the checks made on saving are what is
        // tested, not what the field lets in.
        form->edtDhhm->setText(c.phone);
        form->edtMail->setText(c.mail);
        form->edtYzbm->setText(c.post);
        form->tbtnSaveClick();
        if (*c.message) {
            // front() on an empty vector is undefined, so a missing message has to end the test
            // here. For a refused row only the first message is fixed; a passing row must give
            // exactly one.
            ASSERT_FALSE(shown_.empty());
            EXPECT_EQ(shown_.front(), c.message);
        } else {
            EXPECT_EQ(shown_, std::vector<std::string>{"106019"});
        }
        // Whatever the outcome, the button must be usable again, or the user could not correct the
        // value and retry.
        EXPECT_TRUE(form->tbtnSave->isEnabled());
    }
}

TEST_P(CompanyInfoFormBoth, ARefusedSaveTellsTheUserAndChangesNothing) {
    const std::string qyid = CompanyWithRows("91330200MA2AC0305X", "丁公司");
    auto form = Open(qyid);
    // The refusal is set on the other tax table, while the edit below concerns Orvix_QYDSXX. The
    // old value found there afterwards shows that a save refused in one table leaves the other
    // unchanged too.
    LockTable("Orvix_QYGSXX");
    form->edtDsSwdjzHm->setText("DS-NEW");
    EXPECT_FALSE(form->tbtnSaveClick());
    // The message number and its parameter, joined the way the presenter in SetUp joins them.
    EXPECT_EQ(shown_, std::vector<std::string>{"106018:70019507"});
    EXPECT_TRUE(form->tbtnSave->isEnabled());
    Exec("DROP TRIGGER refuse_u");
    EXPECT_EQ(Scalar("SELECT NSRSBH FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "DS-OLD");
    EXPECT_EQ(AccountCompanyName(qyid), "丁公司");
}

TEST_P(CompanyInfoFormBoth, ACompanyWithOnlyLocalTaxDataShowsItsPanel) {
    const std::string qyid = AddCompany("91330200MA2AC0306X", "戊公司");
    keelhub::TCompanyDSInfo ds{};
    // Only the local-tax row is written. The missing national-tax row is what turns the view to
    // its single panel, with both tax pages hidden.
    ds.KJYWRBM.Set("KJ9");
    ds.NSRSBH.Set("DS9");
    ds.GSGBZE.Set("88");
    std::string error;
    ASSERT_TRUE(keelhub::TCompanyMgr().SaveCompanyDSInfo(qyid, ds, error)) << error;
    auto form = Open(qyid);
    EXPECT_TRUE(form->OnlyDs());
    EXPECT_TRUE(form->pnlMainOnlyDS->isVisible());
    EXPECT_FALSE(form->pgcMain->isTabVisible(form->pgcMain->indexOf(form->tbDsInfo)));
    EXPECT_FALSE(form->pgcMain->isTabVisible(form->pgcMain->indexOf(form->tbGsInfo)));
    // The panel has its own controls, whose names end in 2; the ones on the tab pages are not
    // looked at here.
    EXPECT_EQ(form->edtQymc2->text().toStdString(), "戊公司");
    EXPECT_EQ(form->edtGsgbze2->text().toStdString(), "88.00");
    form->edtMail2->setText("x@y.cn");
    ASSERT_TRUE(form->tbtnSaveClick());
    // For such a company the mail address is read from the column DZXX of the local-tax row.
    EXPECT_EQ(Scalar("SELECT DZXX FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "x@y.cn");
}

// The real-name account is saved only after a login with it on the tax
// server (its single-sign-on stand-in here) lists this company; a refusal
// tells why and keeps what was stored; an unchanged account is not sent.
TEST_P(CompanyInfoFormBoth, TheRealNameAccountIsSavedOnlyWhenTheServerLoginListsTheCompany) {
    nettest::LocalServer server;
    // The handler counts every login request, so the test can tell an account that was refused by
    // the server from one that was never sent.
    int logins = 0;
    std::string listed = "91238121pb2vg5276p";  // the server's spelling differs in case
    server.server().Get("/ssoserver/simpleLogin", [&](const httplib::Request& q, httplib::Response& r) {
        ++logins;
        // The token is Base64 text around a JSON object, and the handler answers according to the
        // password in it.
        auto token = nlohmann::json::parse(portal::Base64DecryptStr(q.get_param_value("token")));
        if (token["password"] != "Right&Pw1") {
            r.set_content(R"({"success":false,"msgCode":3,"message":"密码错误"})", "application/json");
            return;
        }
        nlohmann::json list = nlohmann::json::array({{{"nsrsbhGs", listed}, {"gsNsrmc", "己公司"}}});
        // The field data is a string that itself holds JSON, hence the inner dump(); a nested
        // object would be a different reply.
        r.set_content(nlohmann::json({{"success", true}, {"data", nlohmann::json({{"nsrInfoList", list}}).dump()}}).dump(),
                      "application/json");
    });
    server.Start();
    // Written after the server has started, because its address goes into the file as SsoLoginUrl.
    dir_.write("AppComs/Main/SysConfig.ini",
               "[StaticParam]\r\nAreaCode=3302\r\n[SysCofig]\r\nLoginType=0\r\nSsoLoginUrl=" + server.Url("") + "\r\n");
    // This switch is what brings up the account panel, which each step requires to be visible.
    dir_.write("SysConfig.ini", "[individuation]\r\nShowAuthLoginInfo=1\r\n");
    const std::string qyid = CompanyWithRows("91330200MA2AC0307X", "己公司");
    const std::string failed = "保存实名制账号失败！原因：";
    // The steps build on each other in one installation. The first two must leave nothing stored,
    // the third stores the account, and the fourth depends on it: it enters the same account in
    // other letter case and expects no login and no change.
    struct Case {
        const char *what, *account, *password, *listed;
        std::string said;      // the failure's reason; empty: saved
        const char* stored;    // account stored afterwards
        int logins;            // server logins for this step
    } cases[] = {
        {"wrong password", "clerk01", "Wrong&Pw1", "91238121pb2vg5276p", failed + "密码错误", "", 1},
        {"another company listed", "clerk01", "Right&Pw1", "91330200MA2AC0399X",
         failed + "实名制校验不通过，请确认您的账户及密码是否正确。", "", 1},
        {"this company listed", "clerk01", "Right&Pw1", "91238121pb2vg5276p", "", "clerk01", 1},
        {"unchanged but for case", "CLERK01", "right&pw1", "", "", "clerk01", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty entry keeps the list of the step before; the last step expects no login, so its
        // list does not matter.
        if (*c.listed) listed = c.listed;
        auto form = Open(qyid);
        ASSERT_TRUE(form->pnlAuthName->isVisible());
        shown_.clear();
        // Reset after the view is open, so that only logins made by the save are counted.
        logins = 0;
        form->AuthUserName->setText(c.account);
        form->AuthPwd->setText(c.password);
        form->tbtnSaveClick();
        EXPECT_EQ(logins, c.logins);
        const bool refused = std::find(shown_.begin(), shown_.end(), c.said) != shown_.end();
        if (c.said.empty()) {
            // For an accepted step only the absence of the failure text is checked, since a step
            // that changes nothing need not say anything.
            for (const std::string& s : shown_) EXPECT_EQ(s.find(failed), std::string::npos) << s;
        } else {
            EXPECT_TRUE(refused) << (shown_.empty() ? "(nothing said)" : shown_.front());
        }
        const keelhub::TAuthAccount stored = keelhub::LoadAuthAccount(qyid);
        EXPECT_EQ(stored.account, c.stored);
        EXPECT_EQ(stored.password, *c.stored ? "Right&Pw1" : "");
        // LoadAuthAccount gives the password back readable, but the raw stored value must not
        // contain it in that form.
        EXPECT_EQ(portal_schema::OrvixParamsGet("AUTH_ACCOUNT", qyid, "").find("Right&Pw1"), std::string::npos);
        // The next view shows what is stored.
        auto again = Open(qyid);
        EXPECT_EQ(again->AuthUserName->text().toStdString(), c.stored);
    }
}

// Without an online login for the configured login type nothing can vouch
// for the account: the save is refused with a reason and nothing is stored.
TEST_P(CompanyInfoFormBoth, WithoutAnOnlineLoginTheRealNameAccountIsRefusedWithAReason) {
    // Differs from the test above in the login type and in having no login address, so no server
    // is started here.
    dir_.write("AppComs/Main/SysConfig.ini", "[StaticParam]\r\nAreaCode=3302\r\n[SysCofig]\r\nLoginType=2\r\n");
    dir_.write("SysConfig.ini", "[individuation]\r\nShowAuthLoginInfo=1\r\n");
    const std::string qyid = CompanyWithRows("91330200MA2AC0308X", "庚公司");
    // Releases an online login left from before, so that one made under other settings cannot
    // answer for this account.
    keelhub::FreeOnlineLogin();
    auto form = Open(qyid);
    form->AuthUserName->setText("clerk02");
    form->AuthPwd->setText("Any&Pw1");
    EXPECT_FALSE(form->tbtnSaveClick());
    // The same reason is given as when the server lists another company, so the text alone does
    // not tell the two cases apart.
    EXPECT_EQ(shown_, std::vector<std::string>{"保存实名制账号失败！原因：实名制校验不通过，请确认您的账户及密码是否正确。"});
    EXPECT_EQ(keelhub::LoadAuthAccount(qyid).account, "");
}

// The IC cards' grid has the module's common look: 30-pixel rows and
// header, zebra rows, and a click on a column's header sorts by it (a second
// click reverses); the row number column never sorts. Closing the view
// gives the grid back to nobody.
TEST_P(CompanyInfoFormBoth, TheIcCardGridSortsByAClickedHeaderWithTheCommonLook) {
    const std::string qyid = CompanyWithRows("91330200MA2AC0302X", "卡片公司");
    keelhub::TCompanyMgr mgr;
    keelhub::TCompanyGSInfo gs{};
    // The row is read first and written back with only the cards changed, so the values set by
    // CompanyWithRows stay.
    ASSERT_TRUE(mgr.GetCompanyGSInfo(qyid, gs));
    // One card per line, its fields separated by semicolons. The numbers come as 300, 100, 200 and
    // the kinds as B, C, A, so neither column is in order to begin with and every sort is visible.
    gs.ICCARD.Set("ICBH=300;ICLX=B;KPJH=1;\r\nICBH=100;ICLX=C;KPJH=2;\r\nICBH=200;ICLX=A;KPJH=3;");
    std::string error;
    ASSERT_TRUE(mgr.SaveCompanyGSInfo(qyid, gs, error)) << error;
    // Taken before the view exists, to be compared with the count after it is gone.
    const int attachedBefore = kit::GetDoohckeyMgr()->Count();
    auto form = Open(qyid);
    form->pgcMain->setCurrentWidget(form->tbGsInfo);
    vcl::TVirtualStringTree* grid = form->vstGsICCardList;
    // The clicks below are aimed by the header's real geometry, which is reliable only once the
    // window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_EQ(grid->topLevelItemCount(), 3);
    EXPECT_GE(kit::GetDoohckeyMgr()->IndexOfTree(grid), 0);
    EXPECT_EQ(grid->DefaultNodeHeight, 30);
    EXPECT_EQ(grid->HeaderHeight, 30);
    EXPECT_EQ(grid->RowColor(1), QColor(0xF5, 0xF5, 0xF5));
    auto column = [grid](int c) {
        std::vector<std::string> out;
        for (int i = 0; i < grid->topLevelItemCount(); ++i) out.push_back(grid->topLevelItem(i)->text(c).toStdString());
        return out;
    };
    auto clickHeader = [grid](int c) {
        QHeaderView* header = grid->header();
        // The middle of the section is hit, because a press near its edge would start resizing the
        // column instead of sorting.
        const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    const std::vector<std::string> asLoaded = {"300", "100", "200"};
    EXPECT_EQ(column(1), asLoaded);
    clickHeader(0);
    // The order must stay as loaded, and the click must not count as a first sort: the next click,
    // on column 1, still has to sort upwards.
    EXPECT_EQ(column(1), asLoaded) << "the row number column does not sort";
    clickHeader(1);
    EXPECT_EQ(column(1), (std::vector<std::string>{"100", "200", "300"}));
    clickHeader(1);
    EXPECT_EQ(column(1), (std::vector<std::string>{"300", "200", "100"}));
    clickHeader(2);
    // The second click on column 1 left the direction downwards, and column 2 takes it over: C, B,
    // A and not A, B, C.
    EXPECT_EQ(column(2), (std::vector<std::string>{"C", "B", "A"})) << "a new sort column keeps the direction";
    form.reset();
    // The destroyed view must have taken its grid out of the manager, which would otherwise keep
    // an entry for a tree that no longer exists.
    EXPECT_EQ(kit::GetDoohckeyMgr()->Count(), attachedBefore);
}

// Each test above runs once per backend, and BackendName supplies the suffix that tells the runs
// apart.
INSTANTIATE_TEST_SUITE_P(Both, CompanyInfoFormBoth, portal_testing::BothBackends(), portal_testing::BackendName);

}  // namespace
