// The folder picker and the backup and restore window, offscreen: what the
// picker enables and hands back, and the window's system choice, automatic
// backup page and restore request.
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "contracts/portal/view_module_exports.h"
#include "portal/kit/hosted_pages.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "portal/kit/kit_skin.h"
#include "portal/modules/settings/auto_backup_param.h"
#include "portal/modules/settings/db_backup.h"
#include "portal/modules/settings/restore_request.h"
#include "portal/modules/settings/db_backup_restore_form.h"
#include "portal/modules/settings/select_file_folder.h"
#include "portal/modules/settings/tests/settings_test_env.h"
#include <gtest/gtest.h>

namespace {

using keelhub::Tfrm_DbBackupRestoreInner;
using keelhub::Tfrm_SelectFileFolder;

// The picker takes only folders that exist. A refused one leaves the earlier choice standing, and
// the text shown ends with a slash even when the folder was given without one.
TEST(FolderPickerTest, OkOnlyForARealFolderAndTheChoiceComesBackWithASlash) {
    testkit::ScratchDir dir;
    std::filesystem::create_directories(dir.file("a b"));
    Tfrm_SelectFileFolder dlg;
    EXPECT_EQ(dlg.width(), 351);
    EXPECT_TRUE(dlg.pnl_client->rect().contains(dlg.stvLocalDisk->geometry())) << "the tree lies in the client area";
    EXPECT_TRUE(dlg.pnl_client->rect().contains(dlg.pnlFilePath->geometry())) << "and the path line below it";
    EXPECT_GT(dlg.pnlFilePath->y(), dlg.stvLocalDisk->geometry().bottom());
    EXPECT_FALSE(dlg.sBtnOK->isEnabled()) << "nothing selected";
    dlg.SelectFolder(dir.file("a b"));
    EXPECT_TRUE(dlg.sBtnOK->isEnabled());
    EXPECT_EQ(dlg.edtFilePath->text().toStdString(), dir.file("a b") + "/");
    dlg.SelectFolder(dir.file("missing"));
    EXPECT_EQ(dlg.SelectedFolder(), dir.file("a b") + "/") << "a folder that does not exist cannot be selected";
}

TEST(FolderPickerTest, CancelStillHandsBackTheLastFolderButAnswersFalse) {
    testkit::ScratchDir dir;
    std::filesystem::create_directories(dir.file("x"));
    std::string title;
    // The action is set up before the call, because SelectFileFolder does not return until its
    // dialog is closed. It then runs on the open dialog.
    testkit::OnModal<Tfrm_SelectFileFolder>([&](Tfrm_SelectFileFolder* dlg) {
        title = dlg->SysTitle().toStdString();
        dlg->reject();
    });
    std::string folder;
    // An empty title falls back to 选择目录. The folder is filled in even on cancel, so a caller must
    // go by the returned bool and not by whether folder is empty.
    EXPECT_FALSE(keelhub::SelectFileFolder("", dir.file("x"), 2, folder));
    EXPECT_EQ(title, "选择目录");
    EXPECT_EQ(folder, dir.file("x") + "/");

    // Set up again for the second dialog. This time OK is clicked, and the title passed in is the
    // one shown.
    testkit::OnModal<Tfrm_SelectFileFolder>([&](Tfrm_SelectFileFolder* dlg) {
        title = dlg->SysTitle().toStdString();
        dlg->sBtnOK->click();
    });
    EXPECT_TRUE(keelhub::SelectFileFolder("数据备份", dir.str(), 2, folder));
    EXPECT_EQ(title, "数据备份");
    EXPECT_EQ(folder, dir.str() + "/");
}

// Builds a small installation in a scratch folder: the portal 02, system 03 with two connections,
// and system 04 whose database file does not exist. The install root, the registered systems, the
// connections and the message presenter are process-wide, so TearDown puts them back or clears
// them.
class BackupWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str());
        basalt::ClearSubAppInfos();
        basalt::ClearADOConNamePaths();
        basalt::SubAppInfo main;
        main.appCode = "02";
        main.appName = "门户";
        basalt::SetMainFrameInfo(std::move(main));
        basalt::SubAppInfo sub;
        sub.appCode = "03";
        sub.appName = "扣缴客户端";
        basalt::RegisterSubAppInfo(std::move(sub));
        basalt::SubAppInfo empty;
        empty.appCode = "04";
        basalt::RegisterSubAppInfo(std::move(empty));
        // One byte is enough for the window to offer a system, since only the file's existence
        // counts there. Tests that go on to restore into it make a real database first.
        portalDb_ = dir_.write("Data/portal.db", "x");
        subDb_ = dir_.write("Data/VADIZ.db", "x");
        basalt::RegisterADOConNamePath("02", {{"MainAppCon", "门户", "SQLITE3", portalDb_, "k"}});
        // Both connections of 03 share one database file, so only the connection name in a
        // backup's file name tells them apart.
        basalt::RegisterADOConNamePath(
            "03", {{"VADIZMainCon", "业务库", "SQLITE3", subDb_, "k"}, {"VADIZ_TJMainCon", "统计库", "SQLITE3", subDb_, "k"}});
        basalt::RegisterADOConNamePath("04", {{"C", "c", "SQLITE3", dir_.file("none.db"), "k"}});
        // Messages shown by number are recorded and answered at once, so no dialog stops the test.
        // The presenter is registered with this as its owner, which TearDown uses to take it back.
        basalt::SetMessagePresenter({[this](int no, const std::string&, const std::string&, int) {
                                         numbers_.push_back(no);
                                         return 1;
                                     },
                                     {}, this});
    }
    void TearDown() override {
        // Taken back while the fixture still exists, because the presenter writes into its
        // members.
        basalt::TakeBackMessagePresenter(this);
        basalt::SetMainFrameInfo(std::nullopt);
        basalt::ClearSubAppInfos();
        basalt::ClearADOConNamePaths();
        basalt::SetAppVerTypeCode("");
        winsys::SetInstallRoot(oldRoot_);
    }
    // Replaces the window's free-text messages and its file dialog. Both read answer_ and file_
    // when they are called, so a test can change the user's answer or the picked file between two
    // clicks without hooking again.
    void Hook(Tfrm_DbBackupRestoreInner& w) {
        w.ShowText = [this](const std::string& t, int) {
            texts_.push_back(t);
            return answer_;
        };
        w.ChooseFile = [this](const std::string&, const std::string&, const std::string&) { return file_; };
    }
    // Only sets the box; the tests call the change handler themselves. A missing text ends this
    // helper, not the test that called it.
    void Choose(QComboBox* box, const QString& text) {
        int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
    }

    testkit::ScratchDir dir_;
    std::string oldRoot_, portalDb_, subDb_, file_;
    std::vector<int> numbers_;
    std::vector<std::string> texts_;
    // The answer that agrees to a question. Tests set 7 to decline.
    int answer_ = 6;
};

TEST_F(BackupWindowTest, SystemsWithDatabasesAreOfferedAndTheAutomaticPageOnlyWhenAllowed) {
    Tfrm_DbBackupRestoreInner w;
    QStringList names;
    for (int i = 0; i < w.cbSystemName->count(); ++i) names << w.cbSystemName->itemText(i);
    // System 04 is registered too but is left out, because its only database file is missing.
    EXPECT_EQ(names, (QStringList{"--请选择--", "门户", "扣缴客户端"})) << "the portal first, no system without files";
    // The pages are counted from 0: backup, automatic backup, restore.
    EXPECT_FALSE(w.pgcBackupRestore->isTabVisible(1));
    // Merely opening the window where the automatic page is not allowed writes Enable=0. The
    // default read here is an empty string, so the 0 must stand in the file.
    EXPECT_EQ(winsys::IniFile(keelhub::AutoBackupConfigFile()).ReadString("autoBakup", "Enable", ""), "0");

    // The automatic page needs this setting together with the version type code set below. The
    // window reads them when it is built, so a second window is made after the change.
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nNeedAutoBakupInMul=1\nSysNameLast=1\n");
    basalt::SetAppVerTypeCode("50");
    Tfrm_DbBackupRestoreInner allowed;
    EXPECT_TRUE(allowed.pgcBackupRestore->isTabVisible(1));
    EXPECT_EQ(allowed.cbSystemName->itemText(1), "扣缴客户端") << "SysNameLast puts the portal last";
    // The entry for the whole system comes along with the automatic page and stands at the end of
    // the list.
    EXPECT_EQ(allowed.cbSystemName->itemText(allowed.cbSystemName->count() - 1), "全系统数据库");

    // The bottom button takes its caption from the page. The system choice is locked on the
    // automatic page and free again on the restore page.
    allowed.pgcBackupRestore->setCurrentIndex(1);
    EXPECT_EQ(allowed.tBtnOK->text(), "保存");
    EXPECT_FALSE(allowed.cbSystemName->isEnabled());
    allowed.pgcBackupRestore->setCurrentIndex(2);
    EXPECT_EQ(allowed.tBtnOK->text(), "恢复");
    EXPECT_TRUE(allowed.cbSystemName->isEnabled());
}

TEST_F(BackupWindowTest, AutomaticPageChecksItsFieldsBeforeSaving) {
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nNeedAutoBakupInMul=1\n");
    basalt::SetAppVerTypeCode("50");
    Tfrm_DbBackupRestoreInner w;
    Hook(w);
    w.chkAutobakup->setChecked(true);
    // Called by hand, because setting a check box from code does not emit clicked, and the handler
    // has to run for the page to follow the box.
    w.chkAutobakupClick();
    w.chkBakupNum->setChecked(true);
    w.edtLastBakUpCnt->setText("0");
    w.edtBakupPath->setText(QString::fromStdString(dir_.file("auto")));
    EXPECT_FALSE(w.SaveAutoSettings());
    EXPECT_EQ(texts_.back(), "自动备份保留份数不能小于1，请检查。");
    // The file may already exist with other values, so the test does not ask for its absence. It
    // only must not hold the refused count.
    EXPECT_FALSE(winsys::FileExists(keelhub::AutoBackupConfigFile()) &&
                 winsys::IniFile(keelhub::AutoBackupConfigFile()).ReadString("autoBakup", "SaveLastCnt", "") == "0");

    // Spaces alone count as empty. The count is still 0 at this point and the message is about the
    // path, so the path is checked before the count.
    w.edtBakupPath->setText("  ");
    EXPECT_FALSE(w.SaveAutoSettings());
    EXPECT_EQ(texts_.back(), "备份到选择路径不允许为空！");

    w.edtBakupPath->setText(QString::fromStdString(dir_.file("auto")));
    // Each click adds one to the count in the box: 0 becomes 1, then 2, which the save then
    // accepts.
    w.btnbakUpCellUpClick();
    w.btnbakUpCellUpClick();
    EXPECT_EQ(w.edtLastBakUpCnt->text(), "2");
    EXPECT_TRUE(w.SaveAutoSettings());
    EXPECT_EQ(texts_.back(), "保存成功。");
    winsys::IniFile ini(keelhub::AutoBackupConfigFile());
    EXPECT_EQ(ini.ReadString("autoBakup", "SaveLastCnt", ""), "2");
    EXPECT_EQ(ini.ReadString("autoBakup", "Enable", ""), "1");
    EXPECT_TRUE(winsys::DirectoryExists(dir_.file("auto"))) << "the folder is made when missing";
}

// Goes through the refusals in the order in which the user meets them, each with its own message
// number, and checks that no request is left behind until the file matches, opens with the right
// key and the user agrees.
TEST_F(BackupWindowTest, RestoreLeavesARequestOnlyForAMatchingConfirmedFile) {
    Tfrm_DbBackupRestoreInner w;
    Hook(w);
    w.pgcBackupRestore->setCurrentIndex(2);
    w.tBtnOKClick();
    EXPECT_EQ(numbers_.back(), 109002) << "no system chosen";

    Choose(w.cbSystemName, "扣缴客户端");
    w.cbSystemNameChange();
    // The third entry is the placeholder at index 0, so connections start at 1.
    EXPECT_EQ(w.cbDBConnName->count(), 3) << "both connections, none selected";
    EXPECT_FALSE(w.btnRestoreAddFile->isEnabled());
    w.tBtnOKClick();
    EXPECT_EQ(numbers_.back(), 109003);

    // Index 2 is the second connection. Choosing a file is possible only from here on, because the
    // connection decides which files are accepted.
    w.cbDBConnName->setCurrentIndex(2);
    w.cbDBConnNameChange();
    EXPECT_EQ(w.ConnName, "VADIZ_TJMainCon");
    EXPECT_TRUE(w.btnRestoreAddFile->isEnabled());
    w.tBtnOKClick();
    EXPECT_EQ(numbers_.back(), 109013) << "no file chosen";

    file_ = "/b/Backup_03_VADIZMainCon_99999999999999.bak";
    w.btnRestoreAddFileClick();
    // The all-nines stamp is not a time, so the placeholder is shown.
    EXPECT_EQ(w.backupTime->text(), " ——");
    w.tBtnOKClick();
    EXPECT_EQ(numbers_.back(), 109016) << "another connection's backup";

    // Another installation's backup: its database would not open here.
    file_ = settingstest::BackupZip(dir_.file("Backup_03_VADIZ_TJMainCon_20260105080900.bak"),
                                    {{"VADIZ.db", settingstest::KeyedDb(dir_.file("other.db"), "OtherInstallation")}});
    w.btnRestoreAddFileClick();
    answer_ = 6;
    w.tBtnOKClick();
    // The name matches this time, so the refusal can only come from the key: the connection is
    // registered with k and the database in the archive has another one.
    EXPECT_NE(texts_.back().find("不能用本安装的密钥打开"), std::string::npos) << texts_.back();
    EXPECT_EQ(basalt::GetMainFrameDataVO()->getObjectParameter(keelhub::kRestoreParamName, nullptr), nullptr);

    // The same kind of file with the key k. Its stamp 20260105080910 is shown as 2026-01-05
    // 08:09:10.
    file_ = settingstest::BackupZip(dir_.file("Backup_03_VADIZ_TJMainCon_20260105080910.bak"),
                                    {{"VADIZ.db", settingstest::KeyedDb(dir_.file("older.db"), "k")}});
    w.btnRestoreAddFileClick();
    EXPECT_EQ(w.backupTime->text(), "2026-01-05 08:09:10");
    EXPECT_EQ(w.deviceType->text(), "本地磁盘/网络共享目录");
    answer_ = 7;  // the user says no
    w.tBtnOKClick();
    EXPECT_EQ(basalt::GetMainFrameDataVO()->getObjectParameter(keelhub::kRestoreParamName, nullptr), nullptr);
    answer_ = 6;
    // A successful request shows no numbered message, so the count must stay as it was.
    size_t before = numbers_.size();
    w.tBtnOKClick();
    EXPECT_EQ(numbers_.size(), before);
    auto* r = basalt::GetMainFrameDataVO()->getObjectAs<keelhub::TResotrParams>(keelhub::kRestoreParamName);
    ASSERT_NE(r, nullptr);
    // Kind 3 again, although this file is a .bak of a single connection: the system sets the kind
    // here, not the extension.
    EXPECT_EQ(r->Kind, "3");
    EXPECT_EQ(r->RestoreFile, file_);
    EXPECT_EQ(texts_.back(), "为确保数据恢复的正确性，请您关闭软件，重新登录，系统将在本软件关闭后自动进行数据恢复操作。");
    // Removed because the bag is process-wide, and other tests in this file expect to find no
    // request.
    basalt::GetMainFrameDataVO()->delParameter(keelhub::kRestoreParamName);
}

// The clerk's own backup and restore in the window: the backup says where it
// went and the program's connections are open again afterwards; the picker
// opens in the backup folder; the restore takes the backup and its question
// names the database it replaces; a failed backup says why.
TEST_F(BackupWindowTest, TheWindowsOwnBackupIsToldAndRestoredAndTheConnectionsStayOpen) {
    // The fixture's one-byte file will not open as a database. A real one with the connection's
    // key is built beside it and renamed over it.
    settingstest::KeyedDb(dir_.file("Data/VADIZ.db.new"), "k");
    std::filesystem::rename(dir_.file("Data/VADIZ.db.new"), subDb_);
    std::string err;
    // Stands for a connection the program has in use. It is open before the backup and must be
    // open again after both the successful and the failed one.
    ASSERT_TRUE(basalt::InitADOCon("WorkCon", dir_.file("Data/work.db"), "", err, true)) << err;
    std::filesystem::create_symlink(testkit::DistDir() + "/drovemere", dir_.file("drovemere"));
    ::setenv("CORVANE_HOME", dir_.str().c_str(), 1);
    Tfrm_DbBackupRestoreInner w;
    Hook(w);
    std::string pickerStart;
    // Replaces the dialog set by Hook to note the folder it is opened in as well.
    w.ChooseFile = [&](const std::string&, const std::string& start, const std::string&) {
        pickerStart = start;
        return file_;
    };
    Choose(w.cbSystemName, "扣缴客户端");
    w.cbSystemNameChange();
    // The first connection, since index 0 is the placeholder.
    w.cbDBConnName->setCurrentIndex(1);
    w.cbDBConnNameChange();
    w.pgcBackupRestore->setCurrentIndex(0);
    w.tBtnOKClick();
    ASSERT_FALSE(texts_.empty());
    const std::string told = texts_.back();
    // With no folder chosen, the backup goes to DataBackup under the install root. The name says
    // ALL although one connection was selected.
    const std::string prefix = "数据备份成功，备份文件：" + dir_.str() + "/DataBackup/Backup_03_ALL_";
    ASSERT_EQ(told.rfind(prefix, 0), 0u) << told;
    // Cutting the leading words off the message leaves the path of the backup, which is then used
    // as the file to restore. The path told to the user must therefore be exact.
    const std::string backup = told.substr(std::string("数据备份成功，备份文件：").size());
    EXPECT_TRUE(winsys::FileExists(backup)) << backup;
    EXPECT_TRUE(basalt::GetDBConnection("WorkCon", err)) << "the connection is open again: " << err;

    // The restore of that file, chosen where the page backs up to.
    w.pgcBackupRestore->setCurrentIndex(2);
    file_ = backup;
    w.btnRestoreAddFileClick();
    EXPECT_EQ(pickerStart, dir_.str() + "/DataBackup");
    EXPECT_EQ(w.edtFileName->text().toStdString(), backup);
    // Cleared so that the two texts counted below are the question and the closing notice, with
    // nothing from the backup or the choice of file.
    texts_.clear();
    w.tBtnOKClick();
    ASSERT_EQ(texts_.size(), 2u) << (texts_.empty() ? "" : texts_.back());
    EXPECT_EQ(texts_[0].rfind("即将进行数据库恢复操作，请确认是否选择正确的数据库，一旦操作将不可逆转。您确定继续进行吗？", 0), 0u);
    // Connection title and file path both appear in the question, so the user sees which database
    // will be replaced before agreeing.
    EXPECT_NE(texts_[0].find("业务库（" + subDb_ + "）"), std::string::npos) << texts_[0];
    auto* r = basalt::GetMainFrameDataVO()->getObjectAs<keelhub::TResotrParams>(keelhub::kRestoreParamName);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->RestoreFile, backup);
    basalt::GetMainFrameDataVO()->delParameter(keelhub::kRestoreParamName);

    // Without the data tool the backup fails, says why, and the connections
    // are open again all the same.
    std::filesystem::remove(dir_.file("drovemere"));
    w.pgcBackupRestore->setCurrentIndex(0);
    w.tBtnOKClick();
    EXPECT_EQ(texts_.back().rfind("数据备份失败：无法启动数据管理工具", 0), 0u) << texts_.back();
    EXPECT_TRUE(basalt::GetDBConnection("WorkCon", err)) << err;
    ::unsetenv("CORVANE_HOME");
    // WorkCon was opened by this test and the fixture does not close it, and its file lies in the
    // scratch folder.
    basalt::CloseAllDBConn();
}

// An archive of the chosen system that holds none of its databases (only
// other files, or paths outside) is refused when it is chosen.
TEST_F(BackupWindowTest, AnArchiveWithNothingToRestoreIsRefusedWhenChosen) {
    Tfrm_DbBackupRestoreInner w;
    Hook(w);
    Choose(w.cbSystemName, "扣缴客户端");
    w.cbSystemNameChange();
    w.cbDBConnName->setCurrentIndex(1);
    w.cbDBConnNameChange();
    w.pgcBackupRestore->setCurrentIndex(2);
    const std::string other = dir_.write("other.txt", "not a database");
    // An unrelated file, a path that climbs out of the folder, and the right database name below a
    // subfolder. VADIZ.db never stands at the top of the archive, which is where the archives
    // accepted in the other tests have it.
    for (const char* entry : {"other.txt", "../VADIZ.db", "Data/VADIZ.db"}) {
        texts_.clear();
        // The name itself fits system 03, so the refusal has to come from looking inside the
        // archive.
        file_ = settingstest::BackupZip(dir_.file("Backup_03_ALL_20260105080910.dat"), {{entry, other}});
        w.btnRestoreAddFileClick();
        ASSERT_EQ(texts_.size(), 1u) << entry;
        EXPECT_NE(texts_[0].find("中没有所选系统的数据库"), std::string::npos) << texts_[0];
        // The refused file is not kept in the box. Pressing OK afterwards gives the same 109013 as
        // when no file was ever chosen.
        EXPECT_TRUE(w.edtFileName->text().isEmpty()) << entry;
        w.tBtnOKClick();
        EXPECT_EQ(numbers_.back(), 109013) << "nothing is left to restore";
    }
    EXPECT_EQ(basalt::GetMainFrameDataVO()->getObjectParameter(keelhub::kRestoreParamName, nullptr), nullptr);
}

TEST_F(BackupWindowTest, APortalDatabaseOnAServerIsTheServersToBackUpAndRestore) {
    // Replaces the portal's local file with a MYSQL connection. The tests never connect to it: the
    // type alone has to decide.
    basalt::RegisterADOConNamePath("02", {{"MainAppCon", "门户", "MYSQL", "db.office.lan", "CVP1:00"}});
    const std::string folder = dir_.file("bak");
    Tfrm_DbBackupRestoreInner w;
    Hook(w);
    Choose(w.cbSystemName, "门户");
    w.cbSystemNameChange();
    w.edtFolderName->setText(QString::fromStdString(folder));
    w.pgcBackupRestore->setCurrentIndex(0);
    w.tBtnOKClick();
    ASSERT_FALSE(texts_.empty());
    EXPECT_NE(texts_.back().find("[门户]保存在数据库服务器上，由服务器自行备份"), std::string::npos) << texts_.back();
    // The folder may have been created on the way, but no file may be in it.
    EXPECT_TRUE(!std::filesystem::exists(folder) || std::filesystem::is_empty(folder)) << "nothing was written";

    texts_.clear();
    w.pgcBackupRestore->setCurrentIndex(2);
    file_ = "/b/Backup_02_MainAppCon_99999999999999.bak";
    w.btnRestoreAddFileClick();
    w.tBtnOKClick();
    // Exactly one text means that the notice came and the confirming question did not. The file
    // name would fit the portal, so it is not the reason for stopping.
    ASSERT_EQ(texts_.size(), 1u) << "told, and not asked to go on";
    EXPECT_NE(texts_[0].find("由服务器自行备份和恢复"), std::string::npos);
    EXPECT_EQ(basalt::GetMainFrameDataVO()->getObjectParameter(keelhub::kRestoreParamName, nullptr), nullptr);
}

TEST_F(BackupWindowTest, TheExitBackupSkipsAServerDatabaseAndSaysWhy) {
    basalt::RegisterADOConNamePath("02", {{"MainAppCon", "门户", "MYSQL", "db.office.lan", "CVP1:00"}});
    std::string message;
    // Skipped is an outcome of its own, apart from Written, and comes with a message that explains
    // it.
    EXPECT_EQ(keelhub::BackupSubAppDBFile("02", dir_.file("bak"), message), keelhub::BackupOutcome::Skipped);
    EXPECT_NE(message.find("[门户]保存在数据库服务器上"), std::string::npos) << message;
    // System 03 has only local files, so there is nothing to tell and it does not count as
    // server-only. The portal's single connection is on a server, so it does.
    EXPECT_EQ(keelhub::ServerDatabasesNotice({"03"}), "") << "local files only";
    EXPECT_TRUE(keelhub::OnlyServerDatabases("02"));
    EXPECT_FALSE(keelhub::OnlyServerDatabases("03"));
}

TEST_F(BackupWindowTest, TheWindowFillsItsParentAndShowsTheDefaultFolder) {
    QWidget parent;
    parent.resize(800, 500);
    // No system or folder is chosen here: the size, the title, the default restore path and the
    // backup page's button are what the user sees first.
    auto* w = keelhub::ShowDbBackupRestoreWindow(&parent);
    EXPECT_EQ(w->geometry(), parent.rect());
    EXPECT_EQ(w->windowTitle(), "数据备份与恢复");
    EXPECT_EQ(w->edt_msg->text().toStdString(), "默认恢复路径为：" + dir_.str() + "/DataBackup");
    EXPECT_EQ(w->tBtnOK->text(), "备份");
}

}  // namespace

namespace {

// Every caption of the window's labels, buttons and check boxes fits inside
// its control, as the picture shows it.
void ExpectCaptionsFit(QWidget* root) {
    for (auto* l : root->findChildren<QLabel*>()) {
        // Wrapped labels are passed over, because the measured width is that of the text on one
        // line and says nothing about text that may take several.
        if (l->text().isEmpty() || l->wordWrap()) continue;
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
    }
    for (auto* b : root->findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty()) continue;
        // Check boxes and radio buttons give up 20 pixels for their indicator, other buttons 4 for
        // the edge. A control 100 wide leaves 80 for a check box's caption and 96 for a push
        // button's.
        int room = b->width() - ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) ? 20 : 4);
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), room) << b->text().toStdString();
    }
}

TEST_F(BackupWindowTest, PicturesOfTheWindowAndThePickerShowEveryCaptionWhole) {
    Tfrm_DbBackupRestoreInner w;
    // Called directly, so the captions are measured after the form has done its own work for being
    // shown.
    w.FormShow();
    w.show();
    QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.size(), w.size());
    ExpectCaptionsFit(&w);
    // The pictures go to the scratch folder. The checks are the size and the captions; the
    // pictures are not compared with anything.
    kit::SaveSnapshot(&w, dir_.str(), "db_backup_restore");

    Tfrm_SelectFileFolder dlg;
    dlg.show();
    QImage pick = dlg.grab().toImage();
    EXPECT_EQ(pick.width(), 351);
    ExpectCaptionsFit(&dlg);
    kit::SaveSnapshot(&dlg, dir_.str(), "select_file_folder");
}

// The keep box reads "自动备份只保留最后", the count with its buttons, then
// "份数据" in sight past them.
TEST_F(BackupWindowTest, TheKeepBoxsLastWordsFollowItsCountAndButtons) {
    Tfrm_DbBackupRestoreInner w;
    // The check box has one caption with a gap in the middle, and the count box and its two
    // buttons lie over that gap. Head and tail must be found at the two ends, or the measurements
    // below would be of other words.
    const QString text = w.chkBakupNum->text();
    ASSERT_TRUE(text.startsWith(QStringLiteral("自动备份只保留最后")));
    ASSERT_TRUE(text.endsWith(QStringLiteral("份数据")));
    const QFontMetrics fm(w.chkBakupNum->font());
    // Where the caption's first character is drawn: the box's left edge, plus the indicator, plus
    // the style's spacing. Taking both from the style keeps the sum right when another style has a
    // different indicator.
    const int textLeft = w.chkBakupNum->x() + w.chkBakupNum->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                         w.chkBakupNum->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    const int headEnd = textLeft + fm.horizontalAdvance(QStringLiteral("自动备份只保留最后"));
    // The last three characters are 份数据, so the width of everything before them gives the place
    // where they start.
    const int tailStart = textLeft + fm.horizontalAdvance(text.left(text.size() - 3));
    // The head must end before the count box, the tail must start past both buttons, and the whole
    // caption must end inside the check box, or words would be covered or cut off.
    EXPECT_LE(headEnd, w.edtLastBakUpCnt->x());
    EXPECT_GE(tailStart, w.btnbakUpCellUp->geometry().right());
    EXPECT_GE(tailStart, w.btnbakUpCellDown->geometry().right());
    EXPECT_LE(textLeft + fm.horizontalAdvance(text), w.chkBakupNum->geometry().right());
}

using ShowExFn = bool (*)(uint32_t, void*, void*, void*, void*, void*, void*, void*, void*);

TEST_F(BackupWindowTest, TheExportOpensTheWindowInsideTheCallersControl) {
    std::string error;
    auto module = winsys::LoadModule("Modules\\Keelhub.dll", &error, testkit::DistDir());
    ASSERT_NE(module, nullptr) << error;
    auto show = winsys::GetExportAs<ShowExFn>(module, "ShowDbBackupRestoreProcEx");
    ASSERT_NE(show, nullptr);
    // The other export only has to be there; it is called in the next test.
    ASSERT_NE(winsys::GetExportAs<bool (*)(uint32_t, uint32_t, char**)>(module, "ShowDbBackupRestoreProc"), nullptr);
    {
        // The inner block destroys the parent, and the window inside it, before the module is
        // freed. Freed first, the module would take away the code the window's destructor needs.
        QWidget parent;
        parent.resize(640, 420);
        EXPECT_TRUE(show(0, &parent, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
        auto* w = parent.findChild<QWidget*>("frm_DbBackupRestoreInner");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), parent.rect());
    }
    winsys::FreeModule(module);
}

// The menu function's export hands the window to the container: its handle
// comes back under UI_HANDLE and names the window, not yet shown on its own,
// with its page 自动备份 where the whole-system backup is allowed.
TEST_F(BackupWindowTest, TheMenuFunctionsExportAnswersTheWindowsHandle) {
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nNeedAutoBakupInMul=1\n");
    basalt::SetAppVerTypeCode("50");
    std::string error;
    auto module = winsys::LoadModule("Modules\\Keelhub.dll", &error, testkit::DistDir());
    ASSERT_NE(module, nullptr) << error;
    auto show = winsys::GetExportAs<bool (*)(uint32_t, uint32_t, char**)>(module, "ShowDbBackupRestoreProc");
    ASSERT_NE(show, nullptr);
    std::vector<char> buffer(portal::kExportBufferSize, '\0');
    const std::string given = "funccode=01010-01-05-00-00;";
    // No terminator is copied. The buffer is filled with zeros and far longer than the text, so
    // the string ends by itself.
    std::copy(given.begin(), given.end(), buffer.begin());
    char* data = buffer.data();
    EXPECT_TRUE(show(0, 0, &data));
    const std::string answer(buffer.data());
    // The handle comes back as decimal text among the parameters. A missing or unreadable value
    // turns into 0, which the next line refuses.
    const auto handle = std::strtoull(portal::GetFuncParamsValue(answer, "UI_HANDLE").c_str(), nullptr, 10);
    ASSERT_NE(handle, 0u) << answer;
    QWidget* w = kit::WidgetOfHandle(static_cast<winsys::HWND>(handle));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName().toStdString(), "frm_DbBackupRestoreInner");
    EXPECT_FALSE(w->isVisible()) << "the container shows it in its tab";
    auto* pages = w->findChild<QTabWidget*>("pgcBackupRestore");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->tabText(1).toStdString(), "自动备份");
    EXPECT_TRUE(pages->isTabVisible(1));
    EXPECT_NE(w->findChild<QCheckBox*>("chkAutobakup"), nullptr);
    // Only when this variable names a folder is the automatic page drawn and kept as a picture. It
    // comes after the visibility check, because it shows the window.
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep) {
        pages->setCurrentIndex(1);
        w->show();
        w->grab().save(QString::fromUtf8(keep) + "/backup_auto_page.png", "PNG");
    }
    // The caller's own parameter must still be there beside the added handle.
    EXPECT_EQ(portal::GetFuncParamsValue(answer, "funccode"), "01010-01-05-00-00");
    // No container has taken the window over here, so the test deletes it, and does so before the
    // module with its code is freed.
    delete w;
    winsys::FreeModule(module);
}

}  // namespace
