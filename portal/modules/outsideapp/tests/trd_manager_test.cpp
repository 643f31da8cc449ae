// The outside-application manager: an application added by hand is saved
// into its files once it has a name and a program; users are kept per
// operator with the default mark moving as they change, replaced in one
// transaction; deleting an application takes its files and users with it
// and shows the one that takes its place; a program added by hand gets the
// icon its desktop entry gives.
#include "portal/modules/outsideapp/trd_manager.h"
#include "portal/modules/outsideapp/login_other_parms_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <filesystem>

#include "platform/basalt/db.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/kit/doohckey.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/modules/outsideapp/trd_users.h"
#include "portal/modules/outsideapp/tests/scratch_portal.h"
#include "portal/schema/portal_schema.h"

namespace {

constexpr const char* kCompany = outsidetest::kScratchCompany;

class TrdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(outsidetest::OpenScratchPortal(dir_));
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 6;
        });
        program_ = dir_.write("Soft/ledger", "#!/bin/sh\n");
        ::chmod(program_.c_str(), 0700);
    }
    void TearDown() override {
        basalt::SetTextMessagePresenter(nullptr);
        basalt::CloseAllDBConn();
    }
    // The form answering the user dialog with the queued records.
    std::unique_ptr<keelhub::Tfrm_3rdPartMgr> Form() {
        auto f = std::make_unique<keelhub::Tfrm_3rdPartMgr>();
        f->askUser = [this](bool, keelhub::TUserLoginparms& u, bool forceDefault, const keelhub::T3rdPartConfig&) {
            if (answers_.empty()) return false;
            const keelhub::TUserLoginparms a = answers_.front();
            answers_.erase(answers_.begin());
            u.A3RD_DM = a.A3RD_DM;
            u.A3RD_MC = a.A3RD_MC;
            u.A3RD_PWD = a.A3RD_PWD;
            u.isDefault = forceDefault || a.isDefault;
            return true;
        };
        f->LoadApplications();
        return f;
    }
    // Applications of the names, added by hand and saved, in a form of their own.
    void AddSavedApplications(std::initializer_list<const char*> names) {
        auto f = Form();
        for (const char* name : names) {
            f->btnAdd3rdAppClick();
            f->edtSysName->setText(QString::fromUtf8(name));
            f->edtSetupFile->setText(QString::fromStdString(program_));
            f->edtSetupPath->setText(QString::fromStdString(dir_.file("Soft")));
            ASSERT_TRUE(f->btnSave3rdAppClick());
        }
    }
    std::vector<keelhub::TUserLoginparms> Rows(const std::string& app) {
        std::vector<keelhub::TUserLoginparms> rows;
        std::string err;
        EXPECT_TRUE(keelhub::LoadMappings(app, kCompany, rows, err)) << err;
        return rows;
    }
    testkit::ScratchDir dir_;
    std::vector<std::string> shown_;
    std::vector<keelhub::TUserLoginparms> answers_;
    std::string program_;
};

TEST_F(TrdManagerTest, AnApplicationAddedByHandIsSavedOnceItHasANameAndAProgram) {
    auto f = Form();
    f->btnAdd3rdAppClick();
    ASSERT_EQ(f->Count(), 1);
    EXPECT_EQ(f->tv->topLevelItem(0)->text(0).toStdString(), "新增软件(未保存)");
    f->edtSysName->setText("  ");
    f->edtSetupFile->setText(QString::fromStdString(program_));
    f->show();
    EXPECT_FALSE(f->btnSave3rdAppClick());
    EXPECT_EQ(shown_.back(), "系统名称不能为空。");
    f->edtSysName->setText(QStringLiteral("记账宝"));
    f->edtSetupFile->setText(QStringLiteral("/nonexistent/ledger"));
    EXPECT_FALSE(f->btnSave3rdAppClick());
    EXPECT_EQ(shown_.back(), "请选择正确的执行文件！");
    f->edtSetupFile->setText(QString::fromStdString(program_));
    f->edtSetupPath->setText(QString::fromStdString(dir_.file("Soft")));
    ASSERT_TRUE(f->btnSave3rdAppClick());
    const std::string code = f->Current()->code;
    EXPECT_EQ(f->tv->topLevelItem(0)->text(0).toStdString(), "记账宝");

    // Read back as any reader of the files reads it; then edited and saved.
    keelhub::T3rdPartConfig back;
    back.code = code;
    std::string message;
    ASSERT_TRUE(back.LoadByCode(message)) << message;
    EXPECT_EQ(back.entrypath, program_);
    auto again = Form();
    ASSERT_EQ(again->Count(), 1);
    again->edtSysName->setText(QStringLiteral("记账<宝>"));
    ASSERT_TRUE(again->btnSave3rdAppClick());
    EXPECT_EQ(shown_.back(), "保存成功。");
    std::vector<keelhub::T3rdAppInfo> list;
    ASSERT_TRUE(keelhub::Load3rdAppInfoList(list, message));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "记账<宝>");
    ASSERT_TRUE(back.LoadByCode(message));
    EXPECT_EQ(back.apppartname, "记账<宝>");
}

// The other login items: each group shows its item (a type past 2 as
// "预先设置"), only a preset item takes a value, a source changed away from
// preset empties it, and "保存" stores the trimmed names and values.
TEST_F(TrdManagerTest, TheOtherLoginItemsDialogEditsTheConfigurationsThreeItems) {
    keelhub::T3rdPartConfig c;
    c.otherParams[0] = {"机构代码", "A9", "123", 0};
    c.otherParams[1] = {"验证码", "", "", 1};
    c.otherParams[2] = {"旧项目", "", "", 7};
    keelhub::Tfrm_LoginOtherParms d(c);
    EXPECT_EQ(d.windowTitle().toStdString(), "登陆界面其他项目设置");
    EXPECT_EQ(d.edtName[0]->text().toStdString(), "机构代码");
    EXPECT_EQ(d.edtValue[0]->text().toStdString(), "123");
    EXPECT_TRUE(d.edtValue[0]->isEnabled());
    EXPECT_EQ(d.cbxType[1]->currentText().toStdString(), "系统自动");
    EXPECT_FALSE(d.edtValue[1]->isEnabled());
    EXPECT_EQ(d.cbxType[2]->currentText().toStdString(), "预先设置");
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep) {
        d.show();
        d.grab().save(QString::fromUtf8(keep) + "/login_other_parms.png", "PNG");
    }

    d.cbxType[0]->setCurrentIndex(2);
    emit d.cbxType[0]->activated(2);
    EXPECT_FALSE(d.edtValue[0]->isEnabled());
    EXPECT_TRUE(d.edtValue[0]->text().isEmpty());
    d.cbxType[1]->setCurrentIndex(0);
    emit d.cbxType[1]->activated(0);
    EXPECT_TRUE(d.edtValue[1]->isEnabled());
    d.edtName[1]->setText(QStringLiteral("  单位税号 "));
    d.edtValue[1]->setText(QStringLiteral(" 91110108 "));
    d.btnSave->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(c.otherParams[0].type, 2);
    EXPECT_EQ(c.otherParams[0].value, "");
    EXPECT_EQ(c.otherParams[1].name, "单位税号");
    EXPECT_EQ(c.otherParams[1].value, "91110108");
    EXPECT_EQ(c.otherParams[1].type, 0);
    EXPECT_EQ(c.otherParams[2].type, 0);
}

// The manager's "登录页面其他项目设置" follows "设置登录项目 " and edits the
// current application's items, which a new application's file then holds.
TEST_F(TrdManagerTest, TheManagersOtherLoginItemsReachANewApplicationsFile) {
    auto f = Form();
    int asked = 0;
    f->askOtherParms = [&asked](keelhub::T3rdPartConfig& c) {
        ++asked;
        c.otherParams[0] = {"机构代码", "", "A-1", 0};
        return true;
    };
    f->btnAdd3rdAppClick();
    ASSERT_EQ(f->Count(), 1);
    EXPECT_EQ(f->lblOtherParms->text().toStdString(), "登录页面其他项目设置");
    f->cbxLoginSetting->setChecked(false);
    EXPECT_FALSE(f->lblOtherParms->isEnabled());
    f->cbxLoginSetting->setChecked(true);
    ASSERT_TRUE(f->lblOtherParms->isEnabled());
    f->lblOtherParms->click();
    EXPECT_EQ(asked, 1);
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep) {
        f->show();
        f->grab().save(QString::fromUtf8(keep) + "/outside_app_manager.png", "PNG");
    }
    f->edtSysName->setText(QStringLiteral("记账宝"));
    f->edtSetupFile->setText(QString::fromStdString(program_));
    f->edtSetupPath->setText(QString::fromStdString(dir_.file("Soft")));
    ASSERT_TRUE(f->btnSave3rdAppClick()) << (shown_.empty() ? "" : shown_.back());
    keelhub::T3rdPartConfig back;
    back.code = f->Current()->code;
    std::string message;
    ASSERT_TRUE(back.LoadByCode(message)) << message;
    EXPECT_EQ(back.otherParams[0].name, "机构代码");
    EXPECT_EQ(back.otherParams[0].value, "A-1");
}

// Leaving an edited application asks whether to save it first: yes saves
// it (a save that fails keeps the selection), no leaves it as it was; an
// untouched one is left without a question.
TEST_F(TrdManagerTest, LeavingAnEditedApplicationOffersToSaveItFirst) {
    ASSERT_NO_FATAL_FAILURE(AddSavedApplications({"记账宝", "工资宝"}));
    auto f = Form();
    ASSERT_EQ(f->Count(), 2);
    f->tv->setCurrentItem(f->tv->topLevelItem(0));
    const size_t before = shown_.size();
    f->tv->setCurrentItem(f->tv->topLevelItem(1));
    EXPECT_EQ(shown_.size(), before) << "nothing edited, nothing asked";

    // Typed as the operator types: the name changes, then another node.
    f->edtSysName->setFocus();
    f->edtSysName->selectAll();
    f->edtSysName->insert(QStringLiteral("工资宝二"));
    ASSERT_TRUE(f->Dirty());
    f->tv->setCurrentItem(f->tv->topLevelItem(0));
    ASSERT_GT(shown_.size(), before);
    EXPECT_EQ(shown_[before], "切换前是否保存当前系统配置？");
    EXPECT_EQ(f->tv->topLevelItem(1)->text(0).toStdString(), "工资宝二") << "saved on yes";
    EXPECT_EQ(f->tv->currentItem(), f->tv->topLevelItem(0));

    // A save that fails keeps the edited application in view.
    f->edtSetupFile->setFocus();
    f->edtSetupFile->selectAll();
    f->edtSetupFile->insert(QStringLiteral("/nonexistent/ledger"));
    f->tv->setCurrentItem(f->tv->topLevelItem(1));
    EXPECT_EQ(shown_.back(), "请选择正确的执行文件！");
    EXPECT_EQ(f->tv->currentItem(), f->tv->topLevelItem(0));
}

TEST_F(TrdManagerTest, UsersKeepOneDefaultAndTheApplicationGoesWithThem) {
    auto f = Form();
    f->btnAdd3rdAppClick();
    f->edtSysName->setText(QStringLiteral("记账宝"));
    f->edtSetupFile->setText(QString::fromStdString(program_));
    ASSERT_TRUE(f->btnSave3rdAppClick());
    const std::string code = f->Current()->code;
    answers_ = {{"", "", "u1", "一", "p1", "默认", false},
                {"", "", "u2", "二", "p2", "默认", false},
                {"", "", "u1", "重复", "", "默认", false}};
    f->lblAddUserClick();
    f->lblAddUserClick();
    f->lblAddUserClick();
    EXPECT_EQ(shown_.back(), "新增失败：该用户代码[u1]已存在。");
    auto rows = Rows(code);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(f->vstUserList->topLevelItemCount(), 2);
    EXPECT_EQ(f->vstUserList->topLevelItem(0)->text(2).toStdString(), "√");  // the first user is the default
    // Deleting the default user makes the remaining one default.
    f->vstUserList->setCurrentItem(f->vstUserList->topLevelItem(0));
    f->lblDelUserClick();
    rows = Rows(code);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].A3RD_DM, "u2");
    EXPECT_TRUE(rows[0].isDefault);
    EXPECT_EQ(rows[0].A3RD_PWD, "p2");

    f->btnDel3rdAppClick();
    EXPECT_EQ(f->Count(), 0);
    EXPECT_TRUE(Rows(code).empty());
    EXPECT_FALSE(winsys::FileExists(winsys::InstallRoot() + "AppComs/Main/" + code + "AppComs.trd"));
    EXPECT_FALSE(winsys::DirectoryExists(winsys::InstallRoot() + "AppModules/" + code + "Trd"));
}

// The users' list has the module's common grid look: a header click sorts
// it (the code column excepted), and deleting then takes the user of the
// row shown, whatever place sorting gave it.
TEST_F(TrdManagerTest, TheUserListSortsByAHeaderAndDeletesTheUserShown) {
    auto f = Form();
    f->btnAdd3rdAppClick();
    f->edtSysName->setText(QStringLiteral("记账宝"));
    f->edtSetupFile->setText(QString::fromStdString(program_));
    ASSERT_TRUE(f->btnSave3rdAppClick());
    const std::string code = f->Current()->code;
    answers_ = {{"", "", "u1", "乙", "p1", "默认", false}, {"", "", "u2", "甲", "p2", "默认", false}};
    f->lblAddUserClick();
    f->lblAddUserClick();
    vcl::TVirtualStringTree* grid = f->vstUserList;
    EXPECT_GE(kit::GetDoohckeyMgr()->IndexOfTree(grid), 0);
    EXPECT_EQ(grid->DefaultNodeHeight, 30);
    ASSERT_EQ(grid->topLevelItemCount(), 2);
    auto codes = [grid] {
        return std::vector<std::string>{grid->topLevelItem(0)->text(0).toStdString(),
                                        grid->topLevelItem(1)->text(0).toStdString()};
    };
    grid->ClickHeader(0, Qt::LeftButton);
    EXPECT_EQ(codes(), (std::vector<std::string>{"u1", "u2"})) << "the code column never sorts";
    grid->ClickHeader(1, Qt::LeftButton);   // by name: 乙 (U+4E59) before 甲 (U+7532)
    EXPECT_EQ(codes(), (std::vector<std::string>{"u1", "u2"}));
    grid->ClickHeader(1, Qt::LeftButton);
    ASSERT_EQ(codes(), (std::vector<std::string>{"u2", "u1"})) << "the second click reverses";
    grid->setCurrentItem(grid->topLevelItem(0));
    f->lblDelUserClick();
    auto rows = Rows(code);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].A3RD_DM, "u1") << "u2, the user of the row shown, is the one deleted";
}

TEST_F(TrdManagerTest, AFailingInsertKeepsTheUsersThatWereThere) {
    std::string err;
    ASSERT_TRUE(keelhub::ReplaceOperatorUsers("admin", "A1", kCompany, {{"", "", "u1", "一", "p1", "默认", true}}, err))
        << err;
    keelhub::TSimAdoQuery q;
    ASSERT_TRUE(keelhub::ExecSimAdoQuery("MainAppCon",
                                         "CREATE TRIGGER no_u3 BEFORE INSERT ON Orvix_CZY3RD WHEN NEW.A3RD_DM='u3' "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                         q, err, false))
        << err;
    EXPECT_FALSE(keelhub::ReplaceOperatorUsers(
        "admin", "A1", kCompany, {{"", "", "u2", "二", "", "默认", true}, {"", "", "u3", "三", "", "默认", false}},
        err));
    const auto rows = Rows("A1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].A3RD_DM, "u1");
}

TEST_F(TrdManagerTest, DroppingANewApplicationSelectsTheFirstOne) {
    auto f = Form();
    for (const char* name : {"记账宝", "报税通"}) {
        f->btnAdd3rdAppClick();
        f->edtSysName->setText(QString::fromUtf8(name));
        f->edtSetupFile->setText(QString::fromStdString(program_));
        ASSERT_TRUE(f->btnSave3rdAppClick());
    }
    f->btnAdd3rdAppClick();
    ASSERT_EQ(f->Count(), 3);
    f->btnDel3rdAppClick();
    ASSERT_EQ(f->Count(), 2);
    EXPECT_EQ(f->tv->currentItem(), f->tv->topLevelItem(0));
    EXPECT_EQ(f->edtSysName->text().toStdString(), "记账宝");
}

// After 删除 the node that took the deleted one's place (the last one past
// the end) is shown in the edit area, ready for editing; both 浏览 buttons
// follow the edit area, off while no application is shown.
TEST_F(TrdManagerTest, DeletingAnApplicationShowsTheOneThatTakesItsPlace) {
    ASSERT_NO_FATAL_FAILURE(AddSavedApplications({"记账宝", "工资宝", "报税通"}));
    auto f = Form();
    f->show();
    ASSERT_EQ(f->Count(), 3);
    // The tree lists them in the order of their files.
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) names.push_back(f->tv->topLevelItem(i)->text(0).toStdString());
    auto shown = [&f](const std::string& name) {
        EXPECT_EQ(f->edtSysName->text().toStdString(), name);
        EXPECT_EQ(f->tv->currentItem() ? f->tv->currentItem()->text(0).toStdString() : "", name);
        ASSERT_NE(f->Current(), nullptr);
        EXPECT_EQ(f->Current()->apppartname, name);
        EXPECT_EQ(f->edtSetupFile->text().toStdString(), f->Current()->entrypath);
        for (QWidget* w : std::initializer_list<QWidget*>{f->edtSysName, f->edtSetupPath, f->btnBrowseApp,
                                                          f->edtSetupFile, f->btnBrowseSetupFile, f->btnDel3rdApp})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    };
    f->tv->setCurrentItem(f->tv->topLevelItem(1));
    f->btnDel3rdApp->click();
    ASSERT_EQ(f->Count(), 2);
    shown(names[2]);
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        f->grab().save(QString::fromUtf8(keep) + "/outside_app_manager_after_delete.png", "PNG");
    f->btnDel3rdApp->click();   // the last one: the one before it is shown
    ASSERT_EQ(f->Count(), 1);
    shown(names[0]);
    f->btnDel3rdApp->click();
    ASSERT_EQ(f->Count(), 0);
    EXPECT_EQ(f->Current(), nullptr);
    EXPECT_TRUE(f->edtSysName->text().isEmpty());
    for (QWidget* w : std::initializer_list<QWidget*>{f->edtSysName, f->btnBrowseApp, f->btnBrowseSetupFile})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

// A program added by hand whose desktop entry names an icon gets that icon
// as the application's picture, "Image\trd.ico" (a 48 by 48 icon file); a
// relative program file is taken in the program folder for it.
TEST_F(TrdManagerTest, AProgramAddedByHandGetsTheIconOfItsDesktopEntry) {
    struct SavedEnv {
        std::string name, value;
        bool had;
    };
    std::vector<SavedEnv> saved;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_DESKTOP_DIR"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? v : "", v != nullptr});
    }
    setenv("HOME", dir_.file("home").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.file("share").c_str(), 1);
    setenv("XDG_DATA_DIRS", dir_.file("nothing").c_str(), 1);
    unsetenv("XDG_DESKTOP_DIR");
    dir_.write("home/.local/share/applications/ledger.desktop",
               "[Desktop Entry]\nType=Application\nName=Ledger\nExec=" + program_ + " %F\nIcon=ledger-pro\n");
    QImage red(64, 64, QImage::Format_ARGB32);
    red.fill(Qt::red);
    std::filesystem::create_directories(dir_.file("share/icons/hicolor/64x64/apps"));
    ASSERT_TRUE(red.save(QString::fromStdString(dir_.file("share/icons/hicolor/64x64/apps/ledger-pro.png")), "PNG"));

    auto f = Form();
    f->btnAdd3rdAppClick();
    f->edtSysName->setText(QStringLiteral("记账宝"));
    f->edtSetupFile->setText(QString::fromStdString(program_));
    f->edtSetupPath->setText(QString::fromStdString(dir_.file("Soft")));
    const bool savedOk = f->btnSave3rdAppClick();
    const std::string code = f->Current() ? f->Current()->code : "";
    const bool relativeOk =
        keelhub::WriteDescriptionFile("B2", "账本", nullptr, "ledger", dir_.file("Soft"));
    for (const SavedEnv& e : saved)
        e.had ? setenv(e.name.c_str(), e.value.c_str(), 1) : unsetenv(e.name.c_str());
    ASSERT_TRUE(savedOk);
    ASSERT_TRUE(relativeOk);

    std::vector<keelhub::T3rdAppInfo> list;
    std::string message;
    ASSERT_TRUE(keelhub::Load3rdAppInfoList(list, message)) << message;
    ASSERT_EQ(list.size(), 2u);
    for (const keelhub::T3rdAppInfo& a : list) EXPECT_EQ(a.icon, "Image\\trd.ico") << a.code;
    QImageReader reader(QString::fromStdString(dir_.file("AppModules/" + code + "Trd/Image/trd.ico")));
    EXPECT_EQ(reader.format().toStdString(), "ico");
    const QImage icon = reader.read();
    ASSERT_FALSE(icon.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(icon.size(), QSize(48, 48));
    EXPECT_EQ(icon.pixelColor(24, 24), QColor(Qt::red));
    EXPECT_TRUE(winsys::FileExists(dir_.file("AppModules/B2Trd/Image/trd.ico")));
}

TEST_F(TrdManagerTest, TheMaximumLimitsAdditionsByHand) {
    basalt::SetTextMessagePresenter([this](const std::string& text, int) {
        shown_.push_back(text);
        return 1;
    });
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\r\nMaxSupport3rdAppCount=1\r\n");
    auto f = Form();
    f->btnAdd3rdAppClick();
    f->btnAdd3rdAppClick();
    EXPECT_EQ(f->Count(), 1);
    EXPECT_EQ(shown_.back(), "当前集成的第三方软件数已达到系统设定最大值。");
}

}  // namespace
