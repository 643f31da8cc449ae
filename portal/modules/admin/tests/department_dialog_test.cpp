// The department dialog over Orvix_BMXX: the stored departments are listed
// and chosen, added, renamed and deleted, and one an operator belongs to
// stays.
#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "platform/basalt/runtime.h"
#include "portal/modules/admin/department_dialog.h"
#include "portal/modules/login/tests/login_test_env.h"

namespace {

// Drives the department dialog over a scratch database and checks the messages said, the rows
// stored and the state of its controls. The fixture's presenter records each text and answers 1,
// so no modal box halts a test. The presenter holds a pointer to the fixture and is therefore
// removed before the fixture is torn down.
class DepartmentDialogTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            said_.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        basalt::SetTextMessagePresenter(nullptr);
        LoginEnv::TearDown();
    }
    std::string Last() const { return said_.empty() ? std::string() : said_.back(); }
    std::vector<std::string> said_;
};

TEST_F(DepartmentDialogTest, ListsTheStoredDepartmentsAndChoosingOneShowsItsName) {
    // D02 is inserted before D01, so D01 at index 0 shows that the list is ordered by code. The
    // doubled apostrophes are SQL's escape and store single ones.
    Exec("INSERT INTO Orvix_BMXX(QYID, BM_DM, BM_MC) VALUES(0, 'D02', '财务部'), (0, 'D01', 'O''Brien''s desk')");
    keelhub::TfrmDepartmentMgr dialog;
    ASSERT_EQ(dialog.cbxDeprtCode->count(), 2);
    EXPECT_EQ(dialog.cbxDeprtCode->itemText(0), "D01");
    dialog.cbxDeprtCode->setCurrentIndex(0);
    EXPECT_EQ(dialog.edtDeprtName->text(), "O'Brien's desk");
    // A listed code can be renamed or deleted but not added again; the unlisted D09 below turns
    // the buttons round.
    EXPECT_FALSE(dialog.btnAdd->isEnabled());
    EXPECT_TRUE(dialog.btnEdit->isEnabled());
    EXPECT_TRUE(dialog.btnDel->isEnabled());
    dialog.cbxDeprtCode->setEditText("d02");  // codes match ignoring case
    EXPECT_EQ(dialog.edtDeprtName->text(), QString::fromUtf8("财务部"));
    // The name left over from D02 must go, or it would seem to belong to the new code.
    dialog.cbxDeprtCode->setEditText("D09");
    EXPECT_TRUE(dialog.edtDeprtName->text().isEmpty());
    EXPECT_TRUE(dialog.btnAdd->isEnabled());
    EXPECT_FALSE(dialog.btnDel->isEnabled());
}

TEST_F(DepartmentDialogTest, AddsRenamesAndDeletesAndTheListFollows) {
    keelhub::TfrmDepartmentMgr dialog;
    EXPECT_EQ(dialog.cbxDeprtCode->count(), 0);
    // The blanks must be trimmed before storing, otherwise the query for 'D01' finds nothing.
    dialog.cbxDeprtCode->setEditText(" D01 ");
    dialog.edtDeprtName->setText(QString::fromUtf8("办税组"));
    dialog.btnAddClick();
    EXPECT_EQ(Last(), "新增部门成功。");
    EXPECT_EQ(Scalar("SELECT BM_MC FROM Orvix_BMXX WHERE BM_DM='D01'"), "办税组");
    ASSERT_EQ(dialog.cbxDeprtCode->count(), 1);
    // The box still holds D01, now a listed code, and the rename below relies on that.
    EXPECT_FALSE(dialog.btnAdd->isEnabled());

    dialog.edtDeprtName->setText(QString::fromUtf8("申报组"));
    dialog.btnEditClick();
    EXPECT_EQ(Last(), "修改部门成功。");
    EXPECT_EQ(Scalar("SELECT BM_MC FROM Orvix_BMXX WHERE BM_DM='D01'"), "申报组");

    dialog.cbxDeprtCode->setEditText("D01");
    dialog.btnDelClick();
    EXPECT_EQ(Last(), "删除部门[D01]成功。");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_BMXX"), "0");
    EXPECT_EQ(dialog.cbxDeprtCode->count(), 0);
}

// Only D01 is stored, so "d01" collides by code ignoring case, "One" collides by name, and a name
// of one blank counts as empty.
TEST_F(DepartmentDialogTest, RefusalsSayWhyAndChangeNothing) {
    Exec("INSERT INTO Orvix_BMXX(QYID, BM_DM, BM_MC) VALUES(0, 'D01', 'One')");
    // This row makes the last case refuse; without it D01 would be deleted.
    Exec("INSERT INTO Orvix_CZYKZXX(CZY_DM, BM_DM) VALUES('clerk', 'D01')");
    struct Case {
        const char* code;
        const char* name;
        int button;  // 0 add, 1 delete
        const char* said;
    } cases[] = {
        {"", "Two", 0, "请输入部门编码！"},
        {"D02", " ", 0, "请输入部门名称！"},
        {"d01", "Two", 0, "新增部门失败：该部门编码已存在。"},
        {"D02", "One", 0, "新增部门失败：该部门名称已存在。"},
        {"", "", 1, "请先选择部门。"},
        {"D01", "One", 1, "删除部门[D01]失败：该部门已分配给用户。"},
    };
    for (const Case& c : cases) {
        // A new dialog for each case carries no text over. The handlers are called directly, so
        // they must refuse by themselves even where the button is disabled, as it is for a listed
        // code.
        keelhub::TfrmDepartmentMgr dialog;
        dialog.cbxDeprtCode->setEditText(c.code);
        dialog.edtDeprtName->setText(c.name);
        if (c.button == 0) dialog.btnAddClick();
        else dialog.btnDelClick();
        EXPECT_EQ(Last(), c.said) << c.code << "/" << c.name;
        // The count reveals a row added or deleted, the name below one overwritten.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_BMXX"), "1") << c.said;
        EXPECT_EQ(Scalar("SELECT BM_MC FROM Orvix_BMXX WHERE BM_DM='D01'"), "One") << c.said;
    }
}

}  // namespace
