// An office's computers on one MariaDB server: three installations, each
// with its own folder (its own account file and keys), whose portal database
// is the same database of the tests' private server. In the order an office
// works: an operator added on the first computer is listed on the second and
// can log in there; the same code typed on the second for another person is
// refused and the first operator keeps name and role; a company added on the
// third gets a number of its own, so the first company's row and what is
// stored under its number stay as they were, and every computer lists both.
// Skipped with a message where the server programs are not installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <map>
#include <vector>

#include "platform/basalt/runtime.h"
#include "platform/testkit/qt_modal.h"
#include "portal/modules/admin/operator_admin.h"
#include "portal/modules/admin/operator_dialog.h"
#include "portal/modules/admin/operator_form.h"
#include "portal/modules/admin/role_dialog.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/login/tests/login_test_env.h"
#include "portal/schema/testing/portal_backends.h"

namespace {

constexpr char kOfficePassword[] = "Secret#2026";

class OfficeOnOneServer : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        if (HasFatalFailure()) return;
        std::string why;
        bool skipped = false;
        if (!portal_testing::OpenPortalDatabase(portal_testing::Backend::MySQL, dir_.str(), db_, why, skipped)) {
            if (skipped) GTEST_SKIP() << why;
            FAIL() << why;
        }
        // The installations' folders: the fixture's and two more, each with
        // the account component beside the program.
        roots_ = {dir_.str(), second_.str(), third_.str()};
        for (size_t i = 1; i < roots_.size(); ++i) {
            std::filesystem::create_symlink(QUORLIN_MODULE, roots_[i] + "/Quorlin.so");
            std::filesystem::create_directories(roots_[i] + "/Data");
        }
        user_.setStringParameter("CZY_DM", "admin");
        user_.setStringParameter("CZY_LB", "0");
        basalt::SetMessagePresenter({[this](int no, const std::string&, const std::string& p, int) {
                                         said_.push_back(std::to_string(no) + (p.empty() ? "" : ":" + p));
                                         return 1;
                                     },
                                     {}, this});
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            said_.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        basalt::TakeBackMessagePresenter(this);
        basalt::SetTextMessagePresenter(nullptr);
        LoginEnv::TearDown();
    }

    // The program of the computer (1, 2 or 3) from here on.
    void On(int computer) {
        keelhub::ReleaseOrvixAccountImp();
        winsys::SetInstallRoot(roots_.at(static_cast<size_t>(computer - 1)) + "/");
    }

    void AddRole(const std::string& name) {
        keelhub::TfrmUserPost dialog;
        dialog.cbxPostName->setEditText(QString::fromStdString(name));
        dialog.Select();
        ASSERT_TRUE(dialog.btnAdd->isEnabled()) << name;
        dialog.btnAdd->click();
        // The role is called so, or a post where the two are one.
        ASSERT_TRUE(said_.back() == "新增角色成功。" || said_.back() == "新增岗位成功。") << said_.back() << " " << name;
    }
    // The add dialog filled as a clerk does and confirmed; answers whether
    // the operator was added (a refused dialog is cancelled).
    bool AddOperator(const std::string& code, const std::string& name, const std::string& role) {
        bool refused = false;
        testkit::OnModal("keelhub::Tfrm_OperatorAddNew", [&](QWidget* w) {
            auto* d = static_cast<keelhub::Tfrm_OperatorAddNew*>(w);
            d->edt_uesr->setText(QString::fromStdString(code));
            d->edt_pwd->setText(kOfficePassword);
            d->edt_pwd2->setText(kOfficePassword);
            d->edt_xm->setText(QString::fromStdString(name));
            d->cbb_js->setCurrentIndex(d->cbb_js->findText(QString::fromStdString(role)));
            d->chk_ktzt->setChecked(false);
            d->chk_jstx->setChecked(false);
            d->btnConfirm->click();
            if (d->isVisible()) {
                refused = true;
                d->btn_cancle->click();
            }
        });
        keelhub::TOperatorInfo record;
        const bool added = keelhub::AddOperatorRun(&record);
        EXPECT_EQ(added, !refused) << code;
        return added;
    }
    // Code -> "name|role" as the operator page lists them.
    std::map<std::string, std::string> Listed() {
        keelhub::Tfrm_Operator page;
        std::map<std::string, std::string> rows;
        for (int i = 0; i < page.vstOperator->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = page.vstOperator->topLevelItem(i);
            rows[item->text(0).toStdString()] = item->text(1).toStdString() + "|" + item->text(2).toStdString();
        }
        return rows;
    }
    // Taxpayer number -> "QYID|name" of the companies the computer lists.
    std::map<std::string, std::string> Companies() {
        keelhub::TCompanyBaseInfoList list;
        EXPECT_TRUE(keelhub::GetUserCompanyList(list));
        std::map<std::string, std::string> out;
        for (const auto& c : list) out[c.nsrsbh] = c.qyid + "|" + c.qymc;
        return out;
    }
    std::string Register(const std::string& number, const std::string& name, bool expected = true) {
        keelhub::TUnitInfo unit;
        unit.QYSBH = number;
        unit.QYMC = name;
        unit.XZQHDM = "1101";
        std::string params;
        keelhub::TCompanyMgr mgr;
        EXPECT_EQ(mgr.RegisterUnit(keelhub::TRegisterKind::Company, unit, params, false), expected)
            << number << ": " << mgr.ErrorText();
        return expected ? unit.QYID : mgr.ErrorText();
    }
    std::string Row(const std::string& qyid) {
        return Scalar("SELECT CONCAT(QYSBH, '|', QYMC) FROM Orvix_QYKZXX WHERE QYID=?", {std::stoll(qyid)});
    }

    portal_testing::PortalDatabase db_;
    testkit::ScratchDir second_, third_;
    std::vector<std::string> roots_;
    std::vector<std::string> said_;
};

TEST_F(OfficeOnOneServer, OperatorsAndCompaniesAreTheOfficesAndNoComputerReplacesAnothersRows) {
    // Computer 1: the role, the operator wang of it, and company X.
    On(1);
    AddRole("Filing clerks");
    ASSERT_TRUE(AddOperator("wang", "王五", "Filing clerks"));
    const std::string role = Scalar("SELECT JS_DM FROM Orvix_ROLES WHERE JS_MC=?", {std::string("Filing clerks")});
    const std::string x = Register("91110108MA01XXXX1A", "X 商贸");
    ASSERT_FALSE(x.empty());

    // Computer 2 lists wang with his name and role, and he can log in there.
    On(2);
    EXPECT_EQ(Listed()["wang"], "王五|Filing clerks");
    std::string params;
    EXPECT_EQ(keelhub::GetOrvixAccountImp()->CheckUser("wang", keelhub::AccountPasswordDigest(kOfficePassword), params), 0)
        << params;

    // The same code typed on computer 2 for another person with another
    // role is refused; wang keeps his name and role.
    AddRole("Auditors");
    said_.clear();
    EXPECT_FALSE(AddOperator("wang", "李四", "Auditors"));
    ASSERT_FALSE(said_.empty());
    EXPECT_EQ(said_.back().rfind("104022", 0), 0u) << said_.back();
    EXPECT_EQ(Scalar("SELECT JS_DM FROM Orvix_CZYROLE WHERE CZY_DM=?", {std::string("wang")}), role);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_CZYROLE WHERE CZY_DM=?", {std::string("wang")}), "1");
    On(1);
    EXPECT_EQ(Listed()["wang"], "王五|Filing clerks");

    // Computer 3 adds company Y: a number of its own, X's row unchanged.
    On(3);
    const std::string y = Register("91110108MA01YYYY2B", "Y 科技");
    ASSERT_FALSE(y.empty());
    EXPECT_NE(y, x);
    EXPECT_EQ(Row(x), "91110108MA01XXXX1A|X 商贸");
    EXPECT_EQ(Row(y), "91110108MA01YYYY2B|Y 科技");
    // The same company once more, from computer 2: refused, nothing changed.
    On(2);
    Register("91110108MA01YYYY2B", "Y 另一家", false);
    EXPECT_EQ(Row(y), "91110108MA01YYYY2B|Y 科技");
    // Every computer lists both companies under the same numbers.
    const std::map<std::string, std::string> both = {{"91110108MA01XXXX1A", x + "|X 商贸"},
                                                     {"91110108MA01YYYY2B", y + "|Y 科技"}};
    for (int computer : {1, 2, 3}) {
        On(computer);
        EXPECT_EQ(Companies(), both) << "computer " << computer;
    }
}

// A company row that a computer numbered itself before the office shared
// its store lies under the number the server hands out next: the new
// company is refused with the reason, and the row stays the other's.
TEST_F(OfficeOnOneServer, ACompanyRowUnderTheNewNumberIsNeverReplaced) {
    On(1);
    Exec("INSERT INTO Orvix_QYKZXX(QYID, QYSBH, QYMC) VALUES(1, '91110108MA01OLD01C', '旧公司')");
    const std::string why = Register("91110108MA01NEW02D", "新公司", false);
    EXPECT_NE(why.find("91110108MA01OLD01C"), std::string::npos) << why;
    EXPECT_EQ(Row("1"), "91110108MA01OLD01C|旧公司");
    EXPECT_EQ(Companies().count("91110108MA01NEW02D"), 0u) << "the registration is taken back";
}

}  // namespace
