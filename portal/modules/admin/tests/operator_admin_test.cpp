// The operator exports' logic with their dialog: an apostrophe in a name is
// stored and listed intact, the password reaches the account service only
// as its digest, a cancelled add hands back an empty record, long names are
// cut at a character boundary, and the refusals of a deletion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/basalt/frame.h"
#include "platform/basalt/log_sink.h"
#include "platform/testkit/qt_modal.h"
#include "portal/kit/doohckey.h"
#include "portal/modules/admin/operator_admin.h"
#include "portal/modules/admin/operator_dialog.h"
#include "portal/modules/admin/operator_form.h"
#include "portal/modules/admin/password_rule.h"
#include "portal/modules/company/orvix_account_imp.h"
#include "portal/modules/login/tests/login_test_env.h"

namespace {

using keelhub::TOperatorInfo;

// The account service, recording every parameter text it is handed.
class RecordingAccount : public keelhub::TOrvixAccountInterfaceImp {
public:
    int AddAccount(std::string& params) override {
        seen += params + "\n";
        return TOrvixAccountInterfaceImp::AddAccount(params);
    }
    int ChangeAccountInfo(std::string& params) override {
        seen += params + "\n";
        return TOrvixAccountInterfaceImp::ChangeAccountInfo(params);
    }
    int AddUser(std::string& params) override {
        seen += params + "\n";
        return TOrvixAccountInterfaceImp::AddUser(params);
    }
    std::string seen;
};

class OperatorAdminTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        user_.setStringParameter("CZY_DM", "admin");
        user_.setStringParameter("CZY_LB", "0");
        account_ = std::make_shared<RecordingAccount>();
        std::string params = portal::SetFuncParamsValue("", "DBFileDir", dir_.str() + "/");
        account_->InitDB(params, "", "");
        keelhub::SetOrvixAccountImp(account_);
    }
    void TearDown() override {
        keelhub::SetOrvixAccountImp(nullptr);
        LoginEnv::TearDown();
    }
    // Fills the add dialog when it comes up, then presses OK or Cancel.
    void FillAddDialog(const std::string& code, const std::string& name, const std::string& password,
                       const std::string& roleName, bool confirm) {
        testkit::OnModal("keelhub::Tfrm_OperatorAddNew", [=](QWidget* w) {
            auto* d = static_cast<keelhub::Tfrm_OperatorAddNew*>(w);
            d->edt_uesr->setText(QString::fromStdString(code));
            d->edt_xm->setText(QString::fromStdString(name));
            d->edt_pwd->setText(QString::fromStdString(password));
            d->edt_pwd2->setText(QString::fromStdString(password));
            d->cbb_js->setCurrentIndex(d->cbb_js->findText(QString::fromStdString(roleName)));
            d->chk_ktzt->setChecked(false);
            if (confirm) d->btnConfirm->click();
            if (d->isVisible()) d->btn_cancle->click();
        });
    }
    static bool AllZero(const TOperatorInfo& r) {
        const auto* b = reinterpret_cast<const unsigned char*>(&r);
        for (size_t i = 0; i < sizeof r; ++i)
            if (b[i]) return false;
        return true;
    }
    std::string FolderText(const std::string& folder) {
        std::string all;
        if (!std::filesystem::exists(folder)) return all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            all += s.str();
        }
        return all;
    }
    std::shared_ptr<RecordingAccount> account_;
};

TEST(PasswordRule, NeedsEightGbkBytesOfTwoClassesAndNothingElse) {
    struct Case {
        const char* password;
        bool passes;
        int kinds;
    } cases[] = {
        {"abcdefgh", false, 1},   {"abcdefg1", true, 2},   {"abc defg1", false, 4}, {"abcd中efg1", false, 4},
        {"", false, -1},          {"a1!b", false, -1},     {"!@#$%^&*", false, 1},  {"abcdefg'", true, 2},
        {"12345678", false, 1},   {"Ab1~:/[]", true, 3},   {"abcdefg\t", false, 4},
    };
    for (const auto& c : cases) {
        int kinds = 0;
        EXPECT_EQ(keelhub::CheckPasswordStrength(c.password, 2, 8, kinds), c.passes) << c.password;
        EXPECT_EQ(kinds, c.kinds) << c.password;
        EXPECT_EQ(keelhub::PasswordFitsRule(c.password), c.passes) << c.password;
    }
}

TEST_F(OperatorAdminTest, AddedOperatorNamedOBrienIsStoredAndListedIntact) {
    TOperatorInfo record;
    std::memset(&record, 'x', sizeof record);  // a buffer holding data
    FillAddDialog("obrien", "O'Brien", "Secret#2026", "业务员", true);
    ASSERT_TRUE(keelhub::AddOperatorRun(&record));
    EXPECT_EQ(record.base.account.Get(), "obrien");
    EXPECT_EQ(record.base.accountName.Get(), "O'Brien");
    EXPECT_EQ(record.role.JS_DM.Get(), "BUSINESS");
    keelhub::TOperatorInfoList list;
    ASSERT_TRUE(keelhub::GetOperatorListRun(&list));
    const TOperatorInfo* listed = nullptr;
    for (const auto& r : list)
        if (r.base.account.Get() == "obrien") listed = &r;
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->base.accountName.Get(), "O'Brien");
    EXPECT_EQ(listed->person.name.Get(), "O'Brien");
    EXPECT_EQ(listed->role.JS_MC.Get(), "业务员");
    EXPECT_EQ(Scalar("SELECT JS_DM FROM Orvix_CZYROLE WHERE CZY_DM=?", {std::string("obrien")}), "BUSINESS");
}

// The typed password travels only as its digest: the account service never
// sees it, the record holds the digest, and no log line holds it.
TEST_F(OperatorAdminTest, PasswordReachesTheAccountServiceOnlyAsItsDigest) {
    TOperatorInfo record;
    FillAddDialog("clerk9", "Clerk", "Typed#Secret9", "审核员", true);
    ASSERT_TRUE(keelhub::AddOperatorRun(&record));
    const std::string digest = keelhub::AccountPasswordDigest("Typed#Secret9");
    EXPECT_EQ(record.base.password.Get(), digest);
    EXPECT_NE(account_->seen.find("password=" + digest), std::string::npos);
    EXPECT_EQ(account_->seen.find("Typed#Secret9"), std::string::npos);
    EXPECT_EQ(FolderText(dir_.file("Log")).find("Typed#Secret9"), std::string::npos);
    std::string params = portal::SetFuncParamsValue("", "account", "clerk9");
    ASSERT_EQ(account_->GetAccount(params), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "password"), digest);
}

// The code edit takes, as typed, only letters, digits, blanks, "#", "$"
// and "."; an apostrophe or a Chinese character typed there is dropped and
// the code keeps at most 20 characters. The name keeps what was typed.
TEST_F(OperatorAdminTest, CodeEditDropsEveryTypedCharacterAnAccountCodeCannotHold) {
    struct Case {
        const char* typed;
        const char* code;
    } cases[] = {
        {"O'Brien", "OBrien"},
        {"张三clerk", "clerk"},
        {"a#b$c.d 9", "a#b$c.d 9"},
        {"x;y--z\"/*", "xyz"},
        {"abcdefghij0123456789XYZ", "abcdefghij0123456789"},
    };
    for (const Case& c : cases) {
        keelhub::TOperatorInfo record;
        keelhub::ClearRecord(record);
        keelhub::Tfrm_OperatorAddNew dialog(true, record);
        for (QLineEdit* edit : {dialog.edt_uesr, dialog.edt_xm})
            for (const QChar ch : QString::fromUtf8(c.typed)) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(edit, &press);
            }
        EXPECT_EQ(dialog.edt_uesr->text().toStdString(), c.code) << c.typed;
        EXPECT_EQ(dialog.edt_xm->text(), QString::fromUtf8(c.typed).left(32)) << c.typed;
    }
}

TEST_F(OperatorAdminTest, CancelledAddKeepsNothingAndHandsBackAnEmptyRecord) {
    TOperatorInfo record;
    std::memset(&record, 'x', sizeof record);
    FillAddDialog("gone1", "Gone", "Secret#2026", "业务员", false);
    EXPECT_FALSE(keelhub::AddOperatorRun(&record));
    EXPECT_TRUE(AllZero(record));
    EXPECT_FALSE(keelhub::TOperatorMgr().IsAccountEnabled("gone1"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_CZYROLE WHERE CZY_DM='gone1'"), "0");
}

// The person name holds 50 bytes of GBK text: "a" and 31 Chinese characters
// (63 bytes) keep "a" and 24 characters (49 bytes), never half a character.
TEST_F(OperatorAdminTest, LongNameIsCutAtACharacterBoundaryOfItsGbkText) {
    std::string name = "a";
    for (int i = 0; i < 31; ++i) name += "张";
    TOperatorInfo record;
    FillAddDialog("longname", name, "Secret#2026", "业务员", true);
    ASSERT_TRUE(keelhub::AddOperatorRun(&record));
    std::string kept = "a";
    for (int i = 0; i < 24; ++i) kept += "张";
    EXPECT_EQ(record.person.name.length, 49);
    EXPECT_EQ(record.person.name.Get(), kept);
    EXPECT_EQ(record.base.accountName.Get(), name);  // 63 of its 100 bytes
    TOperatorInfo read;
    ASSERT_TRUE(keelhub::TOperatorMgr().GetOperatorInfo("longname", read));
    EXPECT_EQ(read.person.name.Get(), kept);
}

TEST_F(OperatorAdminTest, DeletionRefusesTheLoggedInOperatorAndSuperAdministrators) {
    AddOperator("boss", "pw", "0");
    AddOperator("clerk", "pw", "BUSINESS");
    EXPECT_FALSE(keelhub::DelOperatorRun("admin"));   // the one logged in
    EXPECT_FALSE(keelhub::DelOperatorRun("boss"));    // role "0"
    EXPECT_FALSE(keelhub::DelOperatorRun("nobody"));  // unknown
    EXPECT_TRUE(keelhub::TOperatorMgr().IsAccountEnabled("boss"));
    EXPECT_TRUE(keelhub::DelOperatorRun("clerk"));
    EXPECT_FALSE(keelhub::TOperatorMgr().IsAccountEnabled("clerk"));
}

// The operation log names an added or deleted operator by its code; the
// person's name reaches no log line.
TEST_F(OperatorAdminTest, OperationLogLinesNameTheOperatorByItsCodeNeverByItsName) {
    std::vector<std::string> lines;
    basalt::SetLogSink([&lines](std::string_view, std::string_view kind, std::string_view text) {
        lines.push_back(std::string(kind) + "|" + std::string(text));
    });
    basalt::MessagePresenter boxes;
    boxes.inforMsg = [](int, const std::string&, const std::string&, int) { return 1; };  // yes to every question
    boxes.owner = this;
    basalt::SetMessagePresenter(boxes);

    TOperatorInfo record;
    FillAddDialog("obrien", "O'Brien Mary", "Secret#2026", "业务员", true);
    ASSERT_TRUE(keelhub::AddOperatorRun(&record));
    {
        keelhub::Tfrm_Operator page;
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < page.vstOperator->topLevelItemCount(); ++i)
            if (page.vstOperator->topLevelItem(i)->text(0) == "obrien") row = page.vstOperator->topLevelItem(i);
        ASSERT_NE(row, nullptr);
        page.vstOperator->setCurrentItem(row);
        page.actDelOperatorExecute();
    }
    basalt::SetLogSink(nullptr);
    basalt::TakeBackMessagePresenter(this);
    EXPECT_FALSE(keelhub::TOperatorMgr().IsAccountEnabled("obrien"));
    EXPECT_EQ(lines, (std::vector<std::string>{"1|新增obrien用户。", "1|删除obrien用户。"}));
}

// The operator list has the module's common grid look: a click on a column's
// header sorts by it (the first column excepted), and the row then chosen is
// the operator deleted — whatever place sorting gave it.
TEST_F(OperatorAdminTest, TheListSortsByAClickedHeaderAndActsOnTheRowShown) {
    basalt::MessagePresenter boxes;
    boxes.inforMsg = [](int, const std::string&, const std::string&, int) { return 1; };  // yes to every question
    boxes.owner = this;
    basalt::SetMessagePresenter(boxes);
    TOperatorInfo record;
    FillAddDialog("zed", "Zed", "Secret#2026", "业务员", true);
    ASSERT_TRUE(keelhub::AddOperatorRun(&record));
    FillAddDialog("amy", "Amy", "Secret#2026", "业务员", true);
    ASSERT_TRUE(keelhub::AddOperatorRun(&record));
    {
        keelhub::Tfrm_Operator page;
        page.show();
        vcl::TVirtualStringTree* grid = page.vstOperator;
        EXPECT_GE(kit::GetDoohckeyMgr()->IndexOfTree(grid), 0);
        EXPECT_EQ(grid->DefaultNodeHeight, 30);
        auto codes = [grid] {
            std::vector<std::string> out;
            for (int i = 0; i < grid->topLevelItemCount(); ++i) out.push_back(grid->topLevelItem(i)->text(0).toStdString());
            return out;
        };
        auto at = [&codes](const std::string& code) {
            const auto all = codes();
            return std::find(all.begin(), all.end(), code) - all.begin();
        };
        ASSERT_LT(at("zed"), at("amy")) << "listed in the order they were added";
        QHeaderView* header = grid->header();
        auto click = [header](int column) {
            const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
        };
        const auto asAdded = codes();
        click(0);
        EXPECT_EQ(codes(), asAdded) << "the code column never sorts";
        click(1);
        EXPECT_LT(at("amy"), at("zed")) << "the first click on the names sorts them ascending";
        click(1);
        EXPECT_GT(at("amy"), at("zed")) << "the second click reverses";
        click(1);
        ASSERT_LT(at("amy"), at("zed"));
        grid->setCurrentItem(grid->topLevelItem(static_cast<int>(at("amy"))));
        page.actDelOperatorExecute();
        EXPECT_EQ(at("amy"), static_cast<long>(codes().size())) << "amy's row is gone";
        EXPECT_LT(at("zed"), static_cast<long>(codes().size()));
    }
    basalt::TakeBackMessagePresenter(this);
    EXPECT_FALSE(keelhub::TOperatorMgr().IsAccountEnabled("amy"));
    EXPECT_TRUE(keelhub::TOperatorMgr().IsAccountEnabled("zed"));
}

// 用户管理 opened: the list has the focus and its first row is current but
// not chosen; that row's text is drawn in a colour that stands out from
// its background (not white on white), and the department settings, which
// are never offered, have no button beside 权限分配.
TEST_F(OperatorAdminTest, TheFirstRowReadsOnTheOpenedListAndNoDepartmentButtonShows) {
    TOperatorInfo record;
    FillAddDialog("zed", "Zed", "Secret#2026", "业务员", true);
    ASSERT_TRUE(keelhub::AddOperatorRun(&record));
    keelhub::Tfrm_Operator page;
    page.resize(820, 560);
    page.show();
    page.activateWindow();
    QApplication::processEvents();
    vcl::TVirtualStringTree* grid = page.vstOperator;
    ASSERT_GE(grid->topLevelItemCount(), 1);
    QTreeWidgetItem* first = grid->topLevelItem(0);
    grid->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
    first->setSelected(false);
    ASSERT_EQ(grid->currentItem(), first);
    ASSERT_FALSE(first->isSelected());
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect row = grid->visualItemRect(first).intersected(QRect(QPoint(0, 0), shot.size()));
    ASSERT_FALSE(row.isEmpty());
    const QColor back = shot.pixelColor(row.right() - 2, row.center().y());
    int standsOut = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            standsOut += std::abs(c.lightness() - back.lightness()) > 96;
        }
    EXPECT_GT(standsOut, 20) << "the current row's text does not stand out from its background";
    EXPECT_TRUE(page.tbtPrivAssign->isVisible());
    EXPECT_TRUE(page.tbRoleCfg->isVisible());
    EXPECT_FALSE(page.tbDeptCfg->isVisible());
    // 关闭 follows 权限分配 without a gap.
    EXPECT_EQ(page.tbtExit->x(), page.tbtPrivAssign->x() + page.tbtPrivAssign->width() + 4);
}

// 用户管理 opens with its search panel hidden: the list starts at the page's
// top (no empty band); 查找... brings the panel above the list, 查找...
// again takes it away and the list back up.
TEST_F(OperatorAdminTest, TheHiddenSearchPanelLeavesNoEmptyBandAboveTheList) {
    keelhub::Tfrm_Operator page;
    page.resize(820, 560);
    page.show();
    QApplication::processEvents();
    ASSERT_TRUE(page.pnlFind->isHidden());
    EXPECT_EQ(page.vstOperator->y(), 0);
    EXPECT_EQ(page.vstOperator->geometry().bottom(), page.pnlClient->rect().bottom());
    page.tbtQuery->click();
    ASSERT_TRUE(page.pnlFind->isVisible());
    EXPECT_GT(page.vstOperator->y(), page.pnlFind->geometry().bottom());
    EXPECT_EQ(page.vstOperator->geometry().bottom(), page.pnlClient->rect().bottom());
    page.tbtQuery->click();
    EXPECT_EQ(page.vstOperator->y(), 0);
}

// The row menu offers only what the tool bar offers: a clerk who is no super
// administrator, on another operator's system account, finds its change and
// delete disabled there too and no privilege assignment; in the
// multi-company edition the menu offers no adding or deleting.
TEST_F(OperatorAdminTest, TheRowMenuOffersOnlyWhatTheToolBarOffers) {
    TOperatorInfo record;
    FillAddDialog("sys1", "Sys One", "Secret#2026", "系统管理员", true);
    ASSERT_TRUE(keelhub::AddOperatorRun(&record));
    FillAddDialog("zed", "Zed", "Secret#2026", "业务员", true);
    ASSERT_TRUE(keelhub::AddOperatorRun(&record));
    user_.setStringParameter("CZY_DM", "zed");
    user_.setStringParameter("CZY_LB", "BUSINESS");
    const std::string edition = basalt::GetAppVerTypeCode();
    struct Edition {
        std::string before;
        ~Edition() { basalt::SetAppVerTypeCode(before); }
    } restore{edition};
    for (const char* ed : {"10", "50"}) {
        basalt::SetAppVerTypeCode(ed);
        keelhub::Tfrm_Operator page;
        page.resize(820, 560);
        page.show();
        QApplication::processEvents();
        QTreeWidgetItem* sys = nullptr;
        for (int i = 0; i < page.vstOperator->topLevelItemCount(); ++i)
            if (page.vstOperator->topLevelItem(i)->text(0) == "sys1") sys = page.vstOperator->topLevelItem(i);
        ASSERT_NE(sys, nullptr) << ed;
        page.vstOperator->setCurrentItem(sys);
        ASSERT_FALSE(page.tbtOperEdit->isEnabled()) << ed;
        // The menu as a right click on the row opens it.
        emit page.vstOperator->customContextMenuRequested(page.vstOperator->visualItemRect(sys).center());
        ASSERT_TRUE(page.pmuOperator->isVisible()) << ed;
        EXPECT_FALSE(page.pmuEdit->isEnabled()) << ed << ": 修改所选用户 on another's system account";
        EXPECT_FALSE(page.pmuDel->isEnabled() && page.pmuDel->isVisible()) << ed << ": 删除所选用户";
        EXPECT_FALSE(page.pmuPrivAssign->isVisible()) << ed << ": 分配所选用户权限 for a clerk";
        EXPECT_EQ(page.pmuAdd->isVisible(), std::string(ed) != "50") << ed << ": 新增用户";
        EXPECT_EQ(page.pmuDel->isVisible(), std::string(ed) != "50") << ed;
        page.pmuOperator->close();
    }
}

}  // namespace

// In the single-company edition the subscription boxes come with the hint
// panel under its title, the post list and the app password with their
// marks of a required field; the panel lies inside the dialog's body.
TEST_F(OperatorAdminTest, TheAddDialogMarksRequiredFieldsAndTitlesItsHints) {
    const std::string edition = basalt::GetAppVerTypeCode();
    basalt::SetAppVerTypeCode("10");
    TOperatorInfo record;
    keelhub::ClearRecord(record);
    {
        keelhub::Tfrm_OperatorAddNew dialog(true, record);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(dialog.pnl_tx->isVisible());
        EXPECT_EQ(dialog.lbl_txTitle->text(), QString::fromUtf8("温馨提示"));
        EXPECT_TRUE(dialog.lbl_txTitle->isVisible());
        EXPECT_EQ(dialog.lbl2->text(), QStringLiteral("*"));
        EXPECT_EQ(dialog.lbl2->isVisible(), dialog.cbb_gw->isVisible());
        EXPECT_EQ(dialog.lbl13->text(), QStringLiteral("*"));
        EXPECT_EQ(dialog.lbl13->isVisible(), dialog.edt_ztmm->isVisible());
        const QRect panel(dialog.pnl_tx->mapTo(dialog.pnl_client, QPoint(0, 0)), dialog.pnl_tx->size());
        EXPECT_TRUE(dialog.pnl_client->rect().contains(panel)) << "the hints are not cut off";
        for (QLabel* hint : {dialog.lbl_passhint1, dialog.lbl_passhint2})
            EXPECT_GE(hint->height(), hint->heightForWidth(hint->width())) << "a hint shows all its lines";
        EXPECT_LE(dialog.lbl_passhint1->geometry().bottom(), dialog.lbl_passhint2->geometry().top());
        EXPECT_LE(dialog.lbl_txTitle->geometry().bottom(), dialog.lbl_passhint1->geometry().top());
        if (const char* dir = std::getenv("CORVANE_PICTURE_DIR"))
            dialog.grab().save(QString(dir) + "/operator_add_dialog.png");
    }
    basalt::SetAppVerTypeCode(edition);
}

// The role box shows its prompt in grey and a role chosen in the window's
// text colour once the clerk has left it; entering it again makes it dark.
TEST_F(OperatorAdminTest, TheRoleBoxShowsItsPromptGreyAndAChoiceDark) {
    TOperatorInfo record;
    keelhub::ClearRecord(record);
    keelhub::Tfrm_OperatorAddNew dialog(true, record);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QColor dark = dialog.palette().color(QPalette::WindowText);
    ASSERT_NE(dark, QColor(Qt::gray));
    QComboBox* box = dialog.cbb_js;
    ASSERT_GE(box->count(), 2);
    ASSERT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->palette().color(QPalette::ButtonText), QColor(Qt::gray)) << "the prompt is grey";
    box->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->palette().color(QPalette::ButtonText), dark) << "dark while the clerk works in it";
    box->setCurrentIndex(box->findText(QString::fromUtf8("业务员")));
    dialog.edt_xm->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->palette().color(QPalette::ButtonText), dark) << "a role chosen is dark";
    box->setFocus();
    box->setCurrentIndex(0);
    dialog.edt_xm->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->palette().color(QPalette::ButtonText), QColor(Qt::gray)) << "the prompt again is grey";
}
