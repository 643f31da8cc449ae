// The company information view "单位信息" on both backends: what it shows,
// which fields the sub-applications' permission files open, its checks, a
// save that reads back equal through a new view, no save without a change,
// and a refused save that tells the user and changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "portal/modules/companyinfo/company_info_form.h"
#include "portal/modules/companyinfo/tests/company_info_env.h"

namespace {

using companyinfotest::CompanyInfoBoth;
using keelhub::Tfrm_CompanyInfoInner;

class CompanyInfoFormBoth : public CompanyInfoBoth {
protected:
    void SetUp() override {
        CompanyInfoBoth::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        basalt::SetMessagePresenter({[this](int no, const std::string&, const std::string& p, int) {
                                         shown_.push_back(std::to_string(no) + (p.empty() ? "" : ":" + p));
                                         return 1;
                                     },
                                     {}, this});
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        basalt::TakeBackMessagePresenter(this);
        basalt::SetTextMessagePresenter(nullptr);
        CompanyInfoBoth::TearDown();
    }
    // A sub-application whose permission file opens these base keys.
    void AllowBaseKeys(const std::string& items) {
        basalt::SubAppInfo app;
        app.appCode = "10086";
        basalt::RegisterSubAppInfo(std::move(app));
        basalt::SetSubAppPath("10086", dir_.str() + "/AppComs/10086/");
        dir_.write("AppComs/10086/AppComs/BaseInfo/CmdCompanyInfo.xml",
                   "<root><jcxx>" + items + "</jcxx><gsxx><i key=\"KKYH\" edit=\"true\"/></gsxx><dsxx/></root>");
    }
    std::unique_ptr<Tfrm_CompanyInfoInner> Open(const std::string& qyid) {
        std::unique_ptr<Tfrm_CompanyInfoInner> form(keelhub::CreateCompanyInfoForm("QYID=" + qyid + ";"));
        form->setAttribute(Qt::WA_DeleteOnClose, false);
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
    EXPECT_EQ(form->edtGsgbze->text().toStdString(), "0.00");
    for (QLineEdit* e : {form->edtQymc, form->edtFddbr, form->edtCwfzr, form->edtZcdz, form->edtYydz, form->edtDhhm,
                         form->edtCzhm, form->edtMail, form->edtYzbm, form->edtGsKhyh, form->edtGsNsrsbh})
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{form->edtDsSwdjzHm, form->edtGsgbze, form->cbxSFSS})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form->pgcMain->isTabVisible(form->pgcMain->indexOf(form->tbGsInfo)));
    EXPECT_TRUE(form->pgcMain->isTabVisible(form->pgcMain->indexOf(form->tbDsInfo)));
    EXPECT_FALSE(form->pnlMainOnlyDS->isVisible());
}

TEST_P(CompanyInfoFormBoth, ASaveReadsBackEqualThroughANewView) {
    AllowBaseKeys(R"(<i key="QYMC" edit="true"/><i key="FDDBRMC" edit="true"/><i key="EMAIL" edit="true"/>)");
    const std::string qyid = CompanyWithRows("91330200MA2AC0302X", "甲公司");
    {
        auto form = Open(qyid);
        ASSERT_TRUE(form->edtQymc->isEnabled());
        form->edtQymc->setText(QString::fromUtf8("O'Brien 商贸"));
        form->edtFddbr->setText(QString::fromUtf8("张三"));
        form->edtMail->setText("ob@example.cn");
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
    EXPECT_EQ(again->edtGsgbze->text().toStdString(), "1000.50");
    EXPECT_EQ(again->cbxSFSS->currentIndex(), 0);
    EXPECT_EQ(AccountCompanyName(qyid), "O'Brien 商贸");
}

TEST_P(CompanyInfoFormBoth, AnUnchangedViewSavesNothingAndSaysNothing) {
    const std::string qyid = CompanyWithRows("91330200MA2AC0303X", "乙公司");
    auto form = Open(qyid);
    const int before = account_->Count("ChangeCompany");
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
        form->edtDhhm->setText(c.phone);
        form->edtMail->setText(c.mail);
        form->edtYzbm->setText(c.post);
        form->tbtnSaveClick();
        if (*c.message) {
            ASSERT_FALSE(shown_.empty());
            EXPECT_EQ(shown_.front(), c.message);
        } else {
            EXPECT_EQ(shown_, std::vector<std::string>{"106019"});
        }
        EXPECT_TRUE(form->tbtnSave->isEnabled());
    }
}

TEST_P(CompanyInfoFormBoth, ARefusedSaveTellsTheUserAndChangesNothing) {
    const std::string qyid = CompanyWithRows("91330200MA2AC0305X", "丁公司");
    auto form = Open(qyid);
    LockTable("Orvix_QYGSXX");
    form->edtDsSwdjzHm->setText("DS-NEW");
    EXPECT_FALSE(form->tbtnSaveClick());
    EXPECT_EQ(shown_, std::vector<std::string>{"106018:70019507"});
    EXPECT_TRUE(form->tbtnSave->isEnabled());
    Exec("DROP TRIGGER refuse_u");
    EXPECT_EQ(Scalar("SELECT NSRSBH FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "DS-OLD");
    EXPECT_EQ(AccountCompanyName(qyid), "丁公司");
}

TEST_P(CompanyInfoFormBoth, ACompanyWithOnlyLocalTaxDataShowsItsPanel) {
    const std::string qyid = AddCompany("91330200MA2AC0306X", "戊公司");
    keelhub::TCompanyDSInfo ds{};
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
    EXPECT_EQ(form->edtQymc2->text().toStdString(), "戊公司");
    EXPECT_EQ(form->edtGsgbze2->text().toStdString(), "88.00");
    form->edtMail2->setText("x@y.cn");
    ASSERT_TRUE(form->tbtnSaveClick());
    EXPECT_EQ(Scalar("SELECT DZXX FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "x@y.cn");
}

INSTANTIATE_TEST_SUITE_P(Both, CompanyInfoFormBoth, portal_testing::BothBackends(), portal_testing::BackendName);

}  // namespace
