// The outside-user manager and its exchange with the maker's server through
// the task library's stand-in: the upload file carries the company's users
// with their passwords enciphered and is gone after the exchange; the
// download stores what the server answers, enciphered, and leaves no file;
// a user no application here can take is named and left out, the others
// are stored; what one installation uploads a second one downloads whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/passtext/stored_password.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/doohckey.h"
#include "portal/modules/ca/task_dll.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/modules/outsideapp/trd_user_exchange.h"
#include "portal/modules/outsideapp/trd_users.h"
#include "portal/modules/outsideapp/user_mgr_form.h"
#include "portal/modules/outsideapp/tests/scratch_portal.h"
#include "portal/schema/portal_schema.h"

namespace {

constexpr const char* kUsersCompany = outsidetest::kScratchCompany;

class UserExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(outsidetest::OpenScratchPortal(dir_));
        basalt::GetUserInfoVO()->setStringParameter("CZY_LB", "0");
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return answer_;
        });
        for (const auto& [code, name, product] : {std::tuple{"SA", "个税扣缴", "P10"}, {"SB", "财务软件", "P20"}}) {
            basalt::SubAppInfo info;
            info.appCode = code;
            info.appName = name;
            info.productCode = product;
            basalt::RegisterSubAppInfo(std::move(info));
        }
        dir_.write("AppComs/SA/SysConfig.ini", "[thirdinfo]\r\nneedusermgr=1\r\n");
        dir_.write("AppComs/Task/ComponentCfg.xml", "<ComponentCfg><StandIn replyDir=\"../../replies\"/></ComponentCfg>");
        std::filesystem::create_directories(dir_.file("replies"));
        keelhub::ResetTaskDlls(std::string(OUTSIDEAPP_STANDIN_DIR) + "/Vovureza.so");
    }
    void TearDown() override {
        keelhub::ResetTaskDlls();
        basalt::SetTextMessagePresenter(nullptr);
        basalt::ClearSubAppInfos();
        basalt::CloseAllDBConn();
    }
    void Add(const std::string& op, const std::string& app, const std::string& code, const std::string& name,
             const std::string& pwd) {
        keelhub::TUserLoginparms u;
        u.CZY_DM = op;
        u.XT_DM = app;
        u.A3RD_DM = code;
        u.A3RD_MC = name;
        u.A3RD_PWD = pwd;
        u.isDefault = true;
        std::string err;
        ASSERT_TRUE(keelhub::InsertMapping(u, kUsersCompany, err)) << err;
    }
    std::vector<keelhub::TUserLoginparms> Rows(const std::string& app) {
        std::vector<keelhub::TUserLoginparms> rows;
        std::string err;
        EXPECT_TRUE(keelhub::LoadMappings(app, kUsersCompany, rows, err)) << err;
        return rows;
    }
    std::string StoredPassword(const std::string& op, const std::string& app) {
        keelhub::TSimAdoQuery q;
        std::string err;
        EXPECT_TRUE(keelhub::ExecSimAdoQuery("MainAppCon", "select A3RD_PWD from Orvix_CZY3RD where CZY_DM=?1 and XT_DM=?2",
                                             q, err, true, {op, app}));
        return q.Eof() ? std::string() : q.FieldByName("A3RD_PWD")->AsString();
    }
    // The server's data file, written GBK as the server sends it.
    void ServerAnswers(const std::string& users) {
        dir_.write("replies/CQ05.xml", winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<RESPONSE><CPXXS>" +
                                                         users + "</CPXXS></RESPONSE>"));
    }
    static std::string User(const std::string& op, const std::string& product, const std::string& code,
                            const std::string& name, const std::string& pwd) {
        return "<CPXX><MHYH>" + op + "</MHYH><CPDM>" + product + "</CPDM><ZXTYH>" + code + "</ZXTYH><ZXTYHMC>" + name +
               "</ZXTYHMC><ZXTYHMM>" + pwd + "</ZXTYHMM></CPXX>";
    }
    std::string Calls() { return testkit::ScratchDir::read(dir_.file("replies/calls.log")); }
    bool NoFilesLeft() {
        for (const char* f : {"Temp/export.xml", "Temp/downyhxx.xml"})
            if (std::filesystem::exists(dir_.file(f))) return false;
        return !std::filesystem::exists(dir_.file("replies/out")) ||
               std::filesystem::is_empty(dir_.file("replies/out"));
    }

    testkit::ScratchDir dir_;
    std::vector<std::string> shown_;
    int answer_ = 6;
};

TEST_F(UserExchangeTest, TheUploadFileHoldsEveryUserOfTheCompanyWithThePasswordEnciphered) {
    Add("admin", "SA", "u1", "O'Brien <总账>", "s3cret&1");
    Add("clerk", "SB", "u2", "出纳", "");
    const std::string file = dir_.file("Temp/export.xml");
    std::string err;
    ASSERT_TRUE(keelhub::ExportUsers(kUsersCompany, file, err)) << err;
    const std::string bytes = testkit::ScratchDir::read(file);
    const std::string text = winsys::GbkToUtf8(bytes);
    EXPECT_NE(bytes, text) << "the file is GBK";
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<REQUEST>\r\n<NSRSBH>" + std::string(kUsersCompany) +
                             "</NSRSBH>\r\n<NSRBM></NSRBM>\r\n<CPXXS>\r\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("<CPDM>P10</CPDM>\r\n<MHYH>admin</MHYH>\r\n<ZXTYH>u1</ZXTYH>\r\n"
                        "<ZXTYHMC>O&apos;Brien &lt;总账&gt;</ZXTYHMC>\r\n<ZXTYHMM>CVP1:"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<CPDM>P20</CPDM>\r\n<MHYH>clerk</MHYH>"), std::string::npos);
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << "no password in the clear";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u) << "the file is the user's own";
}

TEST_F(UserExchangeTest, NothingToUploadWritesNoFile) {
    std::string err;
    EXPECT_FALSE(keelhub::UploadUsers(kUsersCompany, err));
    EXPECT_EQ(err, "没有需要上传的数据。");
    EXPECT_TRUE(NoFilesLeft());
    EXPECT_EQ(Calls(), "");
}

TEST_F(UserExchangeTest, TheUploadRunsItsTaskAndLeavesNoFileWhateverTheAnswer) {
    Add("admin", "SA", "u1", "总账", "pw");
    std::string err;
    // No answer configured: the server's reason comes back.
    EXPECT_FALSE(keelhub::UploadUsers(kUsersCompany, err));
    EXPECT_EQ(err, "任务[CQ04]没有应答");
    EXPECT_TRUE(NoFilesLeft());
    dir_.write("replies/CQ04.xml", "<RESPONSE/>");
    EXPECT_TRUE(keelhub::UploadUsers(kUsersCompany, err)) << err;
    EXPECT_EQ(Calls(), "CQ04|" + std::string(kUsersCompany) + "|\nCQ04|" + kUsersCompany + "|\n");
    std::filesystem::remove_all(dir_.file("replies/out"));
    EXPECT_TRUE(NoFilesLeft());
    // Without a connection nothing is sent.
    std::filesystem::remove(dir_.file("AppComs/Task/ComponentCfg.xml"));
    EXPECT_FALSE(keelhub::UploadUsers(kUsersCompany, err));
    EXPECT_EQ(err, "与服务器连接不通，请检查网络环境");
    EXPECT_TRUE(NoFilesLeft());
}

TEST_F(UserExchangeTest, TheDownloadStoresTheServersUsersEncipheredAndLeavesNoFile) {
    Add("admin", "SA", "u1", "旧名", "old");
    const std::string ours = passtext::EncodeStoredPassword("kept'pw");
    ServerAnswers(User("admin", "P10", "u1", "新名", ours) + User("clerk", "P20", "c9", "O&apos;Neil", "plain&amp;1") +
                  User("boss", "P10", "b1", "老板", "CVP1:00ff"));
    std::string err;
    ASSERT_TRUE(keelhub::DownloadUsers(kUsersCompany, err)) << err;
    auto sa = Rows("SA");
    ASSERT_EQ(sa.size(), 2u);
    for (const auto& u : sa) {
        if (u.CZY_DM == "admin") {
            EXPECT_EQ(u.A3RD_MC, "新名");
            EXPECT_EQ(u.A3RD_PWD, "kept'pw");
        } else {
            EXPECT_EQ(u.CZY_DM, "boss");
            EXPECT_EQ(u.A3RD_PWD, "") << "another installation's cipher cannot be read";
        }
    }
    auto sb = Rows("SB");
    ASSERT_EQ(sb.size(), 1u);
    EXPECT_EQ(sb[0].A3RD_MC, "O'Neil");
    EXPECT_EQ(sb[0].A3RD_PWD, "plain&1");
    EXPECT_TRUE(sb[0].isDefault);
    EXPECT_EQ(StoredPassword("clerk", "SB").rfind("CVP1:", 0), 0u) << "stored enciphered";
    EXPECT_NE(Calls().find("CQ05|" + std::string(kUsersCompany)), std::string::npos);
    EXPECT_TRUE(NoFilesLeft()) << "the request and the received file are removed";
}

TEST_F(UserExchangeTest, AUserOfAnUnknownProductIsNamedAndLeftOutAndTheOthersAreStored) {
    ServerAnswers(User("admin", "P10", "u1", "总账", "a") + User("clerk", "P99", "u2", "?", "b") +
                  User("boss", "P20", "u3", "出纳", "c") + User("cashier", "", "u4", "空", "d"));
    std::string err;
    EXPECT_FALSE(keelhub::DownloadUsers(kUsersCompany, err));
    EXPECT_EQ(err, "数据文件错误：2个用户的产品代码[P99、空]没有对应的子系统，未导入，其余用户已导入。");
    EXPECT_EQ(Rows("SA").size(), 1u);
    ASSERT_EQ(Rows("SB").size(), 1u) << "the user after the unknown one is stored";
    EXPECT_EQ(Rows("SB")[0].CZY_DM, "boss");
    EXPECT_TRUE(NoFilesLeft());
    // An answer that is no XML at all.
    dir_.write("replies/CQ05.xml", "not xml");
    EXPECT_FALSE(keelhub::DownloadUsers(kUsersCompany, err));
    EXPECT_EQ(err, "数据文件错误。");
    EXPECT_TRUE(NoFilesLeft());
}

// What one computer uploads another downloads whole: the users of an outside
// application added by hand there (its code is that computer's own) stay at
// home, and every other user arrives.
TEST_F(UserExchangeTest, WhatOneInstallationUploadsASecondOneDownloadsWhole) {
    Add("admin", "SA", "u1", "总账", "a");
    Add("admin", "K7", "k1", "手工添加的软件", "k");  // an outside application added by hand
    Add("clerk", "SB", "u2", "出纳", "b");
    Add("boss", "SA", "u3", "老板", "");
    dir_.write("replies/CQ04.xml", "<RESPONSE/>");
    {
        keelhub::Tfrm_UserMgr form;
        form.LoadSubApps();
        form.tBtnUploadClick();
    }
    ASSERT_EQ(shown_.back(), "上传成功");
    std::string sent;
    for (const auto& e : std::filesystem::directory_iterator(dir_.file("replies/requests")))
        if (e.path().extension() == ".xml") sent = testkit::ScratchDir::read(e.path().string());
    ASSERT_FALSE(sent.empty()) << "the upload reached the server";
    EXPECT_EQ(winsys::GbkToUtf8(sent).find("手工添加的软件"), std::string::npos);

    // The second installation: its own portal database and task component,
    // and a server that answers with what the first one sent.
    basalt::CloseAllDBConn();
    testkit::ScratchDir second;
    ASSERT_NO_FATAL_FAILURE(outsidetest::OpenScratchPortal(second));
    second.write("AppComs/SA/SysConfig.ini", "[thirdinfo]\r\nneedusermgr=1\r\n");
    second.write("AppComs/Task/ComponentCfg.xml", "<ComponentCfg><StandIn replyDir=\"../../replies\"/></ComponentCfg>");
    second.write("replies/CQ05.xml", sent);
    {
        keelhub::Tfrm_UserMgr form;
        form.LoadSubApps();
        form.tBtnDownClick();
        EXPECT_EQ(shown_.back(), "下载成功");
        EXPECT_EQ(form.vstUserList->topLevelItemCount(), 2) << "the page lists the users it received";
    }
    std::vector<std::string> users;
    for (const char* app : {"SA", "SB"})
        for (const auto& u : Rows(app)) users.push_back(std::string(app) + " " + u.CZY_DM + " " + u.A3RD_DM + " " + u.A3RD_MC);
    std::sort(users.begin(), users.end());
    EXPECT_EQ(users, (std::vector<std::string>{"SA admin u1 总账", "SA boss u3 老板", "SB clerk u2 出纳"}));
    EXPECT_TRUE(Rows("K7").empty());
}

TEST_F(UserExchangeTest, TheManagerListsTheSubApplicationsWithUsersAndGuardsOtherOperatorsRows) {
    Add("admin", "SA", "u1", "总账", "a");
    Add("clerk", "SA", "u2", "出纳", "b");
    keelhub::Tfrm_UserMgr form;
    std::vector<keelhub::TUserLoginparms> asked;
    form.askUser = [&](bool, keelhub::TUserLoginparms& u, bool, const keelhub::T3rdPartConfig*) {
        u.A3RD_DM = "u3";
        asked.push_back(u);
        return true;
    };
    basalt::GetUserInfoVO()->setStringParameter("CZY_LB", "1");
    form.LoadSubApps();
    ASSERT_EQ(form.SubApps().size(), 1u) << "only SA keeps its own users";
    EXPECT_EQ(form.edtSysName->text().toStdString(), "个税扣缴");
    ASSERT_EQ(form.vstUserList->topLevelItemCount(), 2);
    EXPECT_EQ(form.vstUserList->topLevelItem(0)->text(2).toStdString(), "******");
    for (int r = 0; r < 2; ++r) {
        form.vstUserList->setCurrentItem(form.vstUserList->topLevelItem(r));
        form.vstUserList->topLevelItem(r)->setSelected(true);
        const bool own = form.Rows()[static_cast<size_t>(r)].CZY_DM == "admin";
        EXPECT_EQ(form.lblEditUser->isEnabled(), own) << r;
        EXPECT_EQ(form.lblDelUser->isEnabled(), own) << r;
    }
    // A second user of the same operator is refused.
    form.lblAddUserClick();
    EXPECT_EQ(shown_.back(), "新增失败：该用户代码[admin]已存在。");
    EXPECT_EQ(Rows("SA").size(), 2u);
    // An operator of kind 0 may change every row.
    basalt::GetUserInfoVO()->setStringParameter("CZY_LB", "0");
    for (int r = 0; r < 2; ++r) {
        form.vstUserList->clearSelection();
        form.vstUserList->setCurrentItem(form.vstUserList->topLevelItem(r));
        form.vstUserList->topLevelItem(r)->setSelected(true);
        EXPECT_TRUE(form.lblDelUser->isEnabled()) << r;
    }
}

// The user list has the module's common grid look: a header click sorts it
// (the portal user column excepted), and in either order a row's actions
// follow the operator of the row shown.
TEST_F(UserExchangeTest, TheUserListSortsByAHeaderAndGuardsTheRowShown) {
    Add("clerk", "SA", "u9", "出纳", "b");
    Add("admin", "SA", "u1", "总账", "a");
    keelhub::Tfrm_UserMgr form;
    basalt::GetUserInfoVO()->setStringParameter("CZY_LB", "1");
    form.LoadSubApps();
    vcl::TVirtualStringTree* grid = form.vstUserList;
    EXPECT_GE(kit::GetDoohckeyMgr()->IndexOfTree(grid), 0);
    EXPECT_EQ(grid->DefaultNodeHeight, 30);
    ASSERT_EQ(grid->topLevelItemCount(), 2);
    auto codes = [grid] {
        return std::vector<std::string>{grid->topLevelItem(0)->text(1).toStdString(),
                                        grid->topLevelItem(1)->text(1).toStdString()};
    };
    auto guardsEveryRow = [&] {
        for (int r = 0; r < 2; ++r) {
            QTreeWidgetItem* row = grid->topLevelItem(r);
            grid->clearSelection();
            grid->setCurrentItem(row);
            row->setSelected(true);
            const bool own = row->text(0) == "admin";
            EXPECT_EQ(form.lblEditUser->isEnabled(), own) << row->text(1).toStdString();
            EXPECT_EQ(form.lblDelUser->isEnabled(), own) << row->text(1).toStdString();
        }
    };
    grid->ClickHeader(1, Qt::LeftButton);
    EXPECT_EQ(codes(), (std::vector<std::string>{"u1", "u9"}));
    guardsEveryRow();
    grid->ClickHeader(1, Qt::LeftButton);
    EXPECT_EQ(codes(), (std::vector<std::string>{"u9", "u1"}));
    guardsEveryRow();
}

TEST_F(UserExchangeTest, AFailedExchangeWithoutAMessageStillSaysItFailed) {
    Add("admin", "SA", "u1", "总账", "a");
    dir_.write("replies/CQ04.xml", "<RESPONSE/>");
    dir_.write("replies/CQ04.code", "7");
    keelhub::Tfrm_UserMgr form;
    form.LoadSubApps();
    form.tBtnUploadClick();
    ASSERT_GE(shown_.size(), 2u);
    EXPECT_EQ(shown_[shown_.size() - 2], "确定需要上传吗？");
    EXPECT_EQ(shown_.back(), "上传失败：");
    form.tBtnDownClick();
    EXPECT_EQ(shown_.back(), "下载失败：任务[CQ05]没有应答");
    // Declining the question sends nothing and leaves no file.
    answer_ = 7;
    form.tBtnUploadClick();
    EXPECT_EQ(Calls(), "CQ04|" + std::string(kUsersCompany) + "|\nCQ05|" + kUsersCompany + "|\n");
    std::filesystem::remove_all(dir_.file("replies/out"));
    EXPECT_TRUE(NoFilesLeft());
}

}  // namespace
