// Operators, roles and privileges entered through the administration's
// dialogs and windows read back equal through them, field by field, on both
// backends of the portal database (the keyed file and a MariaDB server):
// the role dialog adds and renames roles, the operator dialog adds and edits
// operators with a role and a post, the operator page and the edit dialog
// show them again, and the privilege window shows what it saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidgetItemIterator>
#include <map>
#include <memory>
#include <vector>

#include "platform/basalt/runtime.h"
#include "platform/testkit/qt_modal.h"
#include "portal/modules/admin/operator_admin.h"
#include "portal/modules/admin/operator_dialog.h"
#include "portal/modules/admin/operator_form.h"
#include "portal/modules/admin/privilege_window.h"
#include "portal/modules/admin/role_dialog.h"
#include "portal/modules/login/role_mgr.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/admin/tests/admin_both_env.h"

namespace {


class AdminDialogsBoth : public admintest::AdminBothEnv {
protected:
    void SetUp() override {
        AdminBothEnv::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Roles and posts apart, so the dialog asks for both.
        dir_.write("AppComs/Main/SysConfig.ini", "[individuation]\r\nMergePost=0\r\n");
        user_.setStringParameter("CZY_DM", "admin");
        user_.setStringParameter("CZY_LB", "0");
        for (const char* post : {"财务部", "O'Neill's desk"}) {
            std::string params = portal::SetFuncParamsValue("", "PostName", post);
            ASSERT_EQ(keelhub::GetOrvixAccountImp()->AddPost(params), 0) << params;
        }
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

    // The role dialog as a user works it: a new name typed and added, or an
    // existing role chosen, its name changed and saved.
    void AddRole(const std::string& name) {
        keelhub::TfrmUserPost dialog;
        dialog.cbxPostName->setEditText(QString::fromStdString(name));
        dialog.Select();
        ASSERT_TRUE(dialog.btnAdd->isEnabled()) << name;
        dialog.btnAdd->click();
        ASSERT_EQ(said_.back(), "新增角色成功。") << name;
    }
    void RenameRole(const std::string& from, const std::string& to) {
        keelhub::TfrmUserPost dialog;
        const int at = dialog.cbxPostName->findText(QString::fromStdString(from));
        ASSERT_GT(at, 0) << from;
        dialog.cbxPostName->setCurrentIndex(at);
        dialog.Select();
        ASSERT_TRUE(dialog.btnEdit->isEnabled()) << from;
        dialog.cbxPostName->setEditText(QString::fromStdString(to));
        dialog.btnEdit->click();
        ASSERT_EQ(said_.back(), "修改角色成功。") << from;
    }

    struct Operator {
        std::string code, name, role, post;
    };
    // Answers the next operator dialog: in add mode code, name and a
    // password; in both modes name, role and post chosen by their texts.
    void FillOperatorDialog(const Operator& o) {
        testkit::OnModal("keelhub::Tfrm_OperatorAddNew", [=](QWidget* w) {
            auto* d = static_cast<keelhub::Tfrm_OperatorAddNew*>(w);
            if (d->AddMode()) {
                d->edt_uesr->setText(QString::fromStdString(o.code));
                d->edt_pwd->setText("Secret#2026");
                d->edt_pwd2->setText("Secret#2026");
            }
            d->edt_xm->setText(QString::fromStdString(o.name));
            d->cbb_js->setCurrentIndex(d->cbb_js->findText(QString::fromStdString(o.role)));
            d->cbb_gw->setCurrentIndex(d->cbb_gw->findText(QString::fromStdString(o.post)));
            d->chk_ktzt->setChecked(false);
            d->chk_jstx->setChecked(false);
            d->btnConfirm->click();
            if (d->isVisible()) {
                ADD_FAILURE() << "the dialog refused " << o.code << ": " << (said_.empty() ? "" : said_.back());
                d->btn_cancle->click();
            }
        });
    }
    // What the edit dialog of the operator shows, then cancelled.
    Operator ShownByEditDialog(const std::string& code) {
        keelhub::TOperatorInfo record;
        keelhub::ClearRecord(record);
        EXPECT_TRUE(keelhub::TOperatorMgr().GetOperatorInfo(code, record)) << code;
        Operator shown;
        testkit::OnModal("keelhub::Tfrm_OperatorAddNew", [&](QWidget* w) {
            auto* d = static_cast<keelhub::Tfrm_OperatorAddNew*>(w);
            shown = {d->edt_uesr->text().toStdString(), d->edt_xm->text().toStdString(),
                     d->cbb_js->currentText().toStdString(), d->cbb_gw->currentText().toStdString()};
            d->btn_cancle->click();
        });
        EXPECT_FALSE(keelhub::EditOperatorRun(&record));
        return shown;
    }
    // Code -> (name, role, post) as the operator page lists it.
    std::map<std::string, Operator> ListedByPage() {
        keelhub::Tfrm_Operator page;
        std::map<std::string, Operator> rows;
        for (int i = 0; i < page.vstOperator->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = page.vstOperator->topLevelItem(i);
            const std::string code = item->text(0).toStdString();
            rows[code] = {code, item->text(1).toStdString(), item->text(2).toStdString(), item->text(3).toStdString()};
        }
        return rows;
    }
    // The same through the list export.
    std::map<std::string, Operator> ListedByExport() {
        keelhub::TOperatorInfoList list;
        EXPECT_TRUE(keelhub::GetOperatorListRun(&list));
        std::map<std::string, Operator> rows;
        for (const auto& r : list)
            rows[r.base.account.Get()] = {r.base.account.Get(), r.base.accountName.Get(), r.role.JS_MC.Get(),
                                          r.person.postName.Get()};
        return rows;
    }
    static void ExpectSame(const Operator& got, const Operator& want, const std::string& where) {
        EXPECT_EQ(got.code, want.code) << where;
        EXPECT_EQ(got.name, want.name) << where;
        EXPECT_EQ(got.role, want.role) << where;
        EXPECT_EQ(got.post, want.post) << where;
    }

    std::vector<std::string> said_;
};

TEST_P(AdminDialogsBoth, OperatorsAndRolesEnteredInTheDialogsReadBackEqual) {
    AddRole("Filing clerks");
    AddRole("审核岗");
    const Operator added[] = {
        {"obrien", "O'Brien", "Filing clerks", "O'Neill's desk"},
        {"zhang3", "张三", "审核岗", "财务部"},
    };
    for (const Operator& o : added) {
        FillOperatorDialog(o);
        keelhub::TOperatorInfo record;
        ASSERT_TRUE(keelhub::AddOperatorRun(&record)) << o.code;
    }
    // Edited: O'Brien gets another name, role and post; 张三 is unchanged.
    const Operator edited = {"obrien", "O'Brien Jr.", "审核岗", "财务部"};
    FillOperatorDialog(edited);
    {
        keelhub::TOperatorInfo record;
        ASSERT_TRUE(keelhub::TOperatorMgr().GetOperatorInfo("obrien", record));
        ASSERT_TRUE(keelhub::EditOperatorRun(&record));
    }
    // A renamed role is shown under its new name wherever it is used.
    RenameRole("审核岗", "审核岗（复核）");
    const Operator expected[] = {
        {"obrien", "O'Brien Jr.", "审核岗（复核）", "财务部"},
        {"zhang3", "张三", "审核岗（复核）", "财务部"},
    };
    const auto page = ListedByPage(), exported = ListedByExport();
    for (const Operator& want : expected) {
        ASSERT_TRUE(page.count(want.code)) << want.code;
        ExpectSame(page.at(want.code), want, "page " + want.code);
        ASSERT_TRUE(exported.count(want.code)) << want.code;
        ExpectSame(exported.at(want.code), want, "export " + want.code);
        ExpectSame(ShownByEditDialog(want.code), want, "edit dialog " + want.code);
    }
    // The role dialog lists the renamed role once and the old name no more.
    keelhub::TfrmUserPost roles;
    EXPECT_GT(roles.cbxPostName->findText(QString::fromUtf8("审核岗（复核）")), 0);
    EXPECT_LT(roles.cbxPostName->findText(QString::fromUtf8("审核岗")), 0);
}

// Two clerks adding a role of one name at the same moment: both pass the
// dialog's check, and the database keeps the first and refuses the second.
TEST_P(AdminDialogsBoth, ARoleNameIsOneRolesEvenWhenTwoClerksAddItAtOnce) {
    std::string code;
    ASSERT_TRUE(keelhub::TRolesMgr().AddRoleWithNewCode("Filing clerks", keelhub::NewRoleCode, code));
    // The second computer's insert, past its check.
    EXPECT_FALSE(keelhub::TRolesMgr().AddRole({"GW00077", "Filing clerks", false}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_ROLES WHERE JS_MC=?", {std::string("Filing clerks")}), "1");
    // A rename onto a name taken meanwhile is refused alike.
    ASSERT_TRUE(keelhub::TRolesMgr().AddRoleWithNewCode("审核岗", keelhub::NewRoleCode, code));
    EXPECT_FALSE(keelhub::TRolesMgr().RenameRole({code, "Filing clerks", false}));
}

TEST_P(AdminDialogsBoth, PrivilegesSavedInTheWindowReadBackInTheWindow) {
    admintest::RegisterPrivilegeApps();
    std::string params = "nsrsbh=915000005;qymc=Five's 公司;qyType=10;";
    ASSERT_EQ(keelhub::GetOrvixAccountImp()->AddCompany(params), 0);
    keelhub::TCompanyBaseInfoList companies;
    ASSERT_TRUE(keelhub::GetUserCompanyList(companies));
    ASSERT_EQ(companies.size(), 1u);
    Exec("INSERT INTO Orvix_QYKZXX(QYID, QYSBH, QYMC) VALUES(?, ?, ?)",
         {winsys::StrToInt64Def(companies[0].qyid, 0), companies[0].nsrsbh, companies[0].qymc});
    company_.setStringParameter("QYID", companies[0].qyid);
    AddRole("Filing clerks");

    auto open = [] {
        std::unique_ptr<keelhub::TfrmPrivilegeAssignEx> window(keelhub::CreatePrivilegeWindow(""));
        const int at = window ? window->cbxRoles->findText("Filing clerks") : -1;
        if (at > 0) {
            window->cbxRoles->setCurrentIndex(at);
            window->ChooseRole(at);
        }
        return window;
    };
    auto item = [](QTreeWidget* tree, const std::string& code) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString().toStdString() == code) return *it;
        return nullptr;
    };
    {
        auto window = open();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->vstCompList->topLevelItemCount(), 1);
        EXPECT_EQ(window->vstCompList->topLevelItem(0)->text(2).toStdString(), "Five's 公司");
        // The company with everything but the user management and V2.
        window->vstCompList->setCurrentItem(window->vstCompList->topLevelItem(0));
        window->vstCompList->topLevelItem(0)->setCheckState(0, Qt::Checked);
        for (const char* code : {"01003-01-07-00-00", "V2"}) {
            QTreeWidgetItem* f = item(window->vstSysFuncs, code);
            ASSERT_NE(f, nullptr) << code;
            f->setCheckState(0, Qt::Unchecked);
        }
        window->tBtnSave->click();
        ASSERT_FALSE(said_.empty());
        EXPECT_EQ(said_.back(), "保存角色[Filing clerks]权限信息成功。");
    }
    auto window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->vstCompList->topLevelItem(0)->checkState(0), Qt::Checked);
    window->vstCompList->setCurrentItem(window->vstCompList->topLevelItem(0));
    const struct {
        const char* code;
        bool granted;
    } grants[] = {{"01003-01-07-00-00", false}, {"01003-01-20-00-00", true}, {"V1", true}, {"V2", false}};
    for (const auto& g : grants) {
        QTreeWidgetItem* f = item(window->vstSysFuncs, g.code);
        ASSERT_NE(f, nullptr) << g.code;
        EXPECT_EQ(f->checkState(0), g.granted ? Qt::Checked : Qt::Unchecked) << g.code;
    }
}

INSTANTIATE_TEST_SUITE_P(Both, AdminDialogsBoth, portal_testing::BothBackends(), portal_testing::BackendName);

}  // namespace
