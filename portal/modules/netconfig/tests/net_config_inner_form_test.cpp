// The network and business-server settings view offscreen: the business
// rows of a sub-application, a changed server stored in the user's copy of
// the communication file (the installation's file kept), a store that
// fails reported, a read-only entry's pick list and the closing question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "contracts/values/data_vo.h"
#include "platform/basalt/communi_files.h"
#include "platform/basalt/config.h"
#include "platform/winsys/ini_file.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/modules/netconfig/frm_net_config_inner.h"
#include "netconfig_env.h"

using namespace keelhub;
using netconfigtest::CommunicationXml;
using netconfigtest::TEntryRow;

namespace {

class NetConfigInnerForm : public netconfigtest::NetConfigEnv {
protected:
    void SetUp() override {
        NetConfigEnv::SetUp();
        basalt::SubAppInfo main;
        main.appCode = "MAIN";
        main.appName = "门户";
        basalt::SetSubAppPath("MAIN", dir_.file("AppComs/Main") + "/");
        basalt::SetMainFrameInfo(std::move(main));
        dir_.write("MainCommunication.ncc",
                   CommunicationXml({{"AUTHCOMMUNICATION", "0", "", {{"update.test.invalid", 8000, "/upd"}}, ""}}));
    }
    // The sub-application with its communication file loaded.
    void AddSubApp(const std::vector<TEntryRow>& entries) {
        dir_.write("DKDJ/Communication.ncc", CommunicationXml(entries));
        basalt::SubAppInfo sub;
        sub.appCode = "DKDJ";
        sub.appName = "扣缴";
        sub.rootPath = "DKDJ\\";
        sub.comConfigFile = "Communication.ncc";
        basalt::SetSubAppPath("DKDJ", dir_.file("DKDJ") + "/");
        basalt::RegisterSubAppInfo(std::move(sub));
        std::string message;
        ASSERT_TRUE(LoadAppCommuniConfig(*basalt::GetpSubAppInfo("DKDJ"), message)) << message;
    }
    static void Leave(Tfrm_NetConfigInner& v, int row, bool address, const char* text) {
        (address ? v.edtaddr : v.edtport)[row - 1]->setText(QString::fromUtf8(text));
        v.edtaddrExit(row, address);
    }
    static QTreeWidgetItem* SubNode(Tfrm_NetConfigInner& v) {
        const auto found = v.tv->findItems("扣缴", Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    std::string UserCopy() { return UserCommuniConfigCopy(*basalt::GetpSubAppInfo("DKDJ")); }
};

// The view's proxy page names its three proxy types.
TEST_F(NetConfigInnerForm, TheProxyTypesAreHttpSocks4AndSocks5) {
    Tfrm_NetConfigInner v;
    QStringList types;
    for (int i = 0; i < v.proxyserver->cbxProxySvrType->count(); ++i) types << v.proxyserver->cbxProxySvrType->itemText(i);
    EXPECT_EQ(types, (QStringList{"HTTP代理", "SOCKS4代理", "SOCKS5代理"}));
}

TEST_F(NetConfigInnerForm, AChangedServerGoesIntoTheUsersCopyAndTheEntry) {
    AddSubApp({{"GRSDSFSJSCOMMUNICATION", "0", "申报服务器", {{"sb.tax.invalid", 7001, "/sb"}}, ""},
               {"FKCOMMUNICATION", "0", "", {{"fk.tax.invalid", 7002, "/fk"}}, ""}});
    const std::string installed = testkit::ScratchDir::read(dir_.file("DKDJ/Communication.ncc"));
    Tfrm_NetConfigInner v;
    ASSERT_NE(SubNode(v), nullptr);
    v.tv->setCurrentItem(SubNode(v));
    EXPECT_EQ(v.PageKind(), "other");
    EXPECT_EQ(v.lblCaption->text(), " 扣缴参数 ");
    EXPECT_EQ(v.lblTip[0]->text(), "申报服务器：");
    EXPECT_EQ(v.lblTip[1]->text(), "扣缴服务器2：");
    EXPECT_EQ(v.edtaddr[0]->text(), "sb.tax.invalid");
    EXPECT_EQ(v.edtport[1]->text(), "7002");
    EXPECT_FALSE(v.edtaddr[2]->isVisibleTo(&v));

    Leave(v, 1, true, " 10.0.0.5 ");
    Leave(v, 2, false, "70000");
    EXPECT_EQ(v.edtport[1]->text(), "65535");
    ASSERT_EQ(v.Modifications().Items().size(), 2u);
    v.tbtnSave->click();
    EXPECT_EQ(LastMessage(), "保存成功。");
    EXPECT_TRUE(v.Saved());

    // The installation's file is as shipped; the user's copy holds both.
    EXPECT_EQ(testkit::ScratchDir::read(dir_.file("DKDJ/Communication.ncc")), installed);
    ASSERT_TRUE(std::filesystem::exists(UserCopy())) << UserCopy();
    EXPECT_EQ(UserCopy(), dir_.file("AppComs/Main/UserData/DKDJ/Communication.ncc"));
    TCommuniConfigMgr mgr(true);
    std::string message;
    ASSERT_TRUE(mgr.LoadFromFile(UserCopy(), message)) << message;
    ASSERT_EQ(mgr.Count(), 2);
    EXPECT_EQ(mgr.Items(0)->GetServer(0)->ServerIP, "10.0.0.5");
    EXPECT_EQ(mgr.Items(0)->GetServer(0)->Port, 7001);
    EXPECT_EQ(mgr.Items(1)->GetServer(0)->Port, 65535);
    EXPECT_EQ(mgr.Items(1)->GetDescribe(), "");
    // The host's entry object took the change at once.
    auto* entry = basalt::GetpSubAppInfo("DKDJ")->communicationVO->getObjectAs<TCommuniConfig>("GRSDSFSJSCOMMUNICATION");
    EXPECT_EQ(entry->GetServer(0)->ServerIP, "10.0.0.5");
    // The proxy went into the sub-application's user files too.
    EXPECT_TRUE(std::filesystem::exists(basalt::GetSubAppUserConfigFile("")));
}

// A new installation ships no main communication file (so no update
// server) and the acceptance server's entry without an address. The clerk
// types the address and port into the business page and saves: the empty
// update server does not stand in the way, and the user's copy, the file the
// requests read, holds what was typed.
TEST_F(NetConfigInnerForm, OnANewInstallationTheTypedAcceptanceServerIsSavedWithoutAnUpdateServer) {
    std::filesystem::remove(dir_.file("MainCommunication.ncc"));
    dir_.write("DKDJ/Communication.ncc",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><COMMUNICATIONCONFIG><COMMUNICATIONS><COMMUNICATION>"
               "<NAME>GRSDSFSJSCOMMUNICATION</NAME><DESCRIBE>税务局受理服务器</DESCRIBE><SERVERS><SERVER>"
               "<SERVERIP></SERVERIP><PORT></PORT><SERVERACTION></SERVERACTION></SERVER></SERVERS>"
               "<TIMEOUT>60</TIMEOUT></COMMUNICATION></COMMUNICATIONS></COMMUNICATIONCONFIG>");
    basalt::SubAppInfo sub;
    sub.appCode = "DKDJ";
    sub.appName = "扣缴";
    sub.rootPath = "DKDJ\\";
    sub.comConfigFile = "Communication.ncc";
    basalt::SetSubAppPath("DKDJ", dir_.file("DKDJ") + "/");
    basalt::RegisterSubAppInfo(std::move(sub));
    std::string message;
    ASSERT_TRUE(LoadAppCommuniConfig(*basalt::GetpSubAppInfo("DKDJ"), message)) << message;

    Tfrm_NetConfigInner v;
    EXPECT_TRUE(v.upgradeserver->UpdateServer->currentText().isEmpty());
    ASSERT_NE(SubNode(v), nullptr);
    v.tv->setCurrentItem(SubNode(v));
    EXPECT_EQ(v.lblTip[0]->text(), "税务局受理服务器：");
    ASSERT_TRUE(v.edtaddr[0]->isVisibleTo(&v));
    EXPECT_EQ(v.edtaddr[0]->text(), "");
    EXPECT_EQ(v.edtport[0]->text(), "") << "a server without a port shows one";
    v.edtaddr[0]->clear();
    QTest::keyClicks(v.edtaddr[0], "http://127.0.0.1");
    v.edtport[0]->clear();
    QTest::keyClicks(v.edtport[0], "18080");
    v.tbtnSave->click();
    EXPECT_EQ(LastMessage(), "保存成功。");
    EXPECT_TRUE(v.Saved());
    EXPECT_TRUE(std::find(messages_.begin(), messages_.end(), "更新服务器地址不能为空！") == messages_.end());

    ASSERT_EQ(basalt::CommuniConfigFileInForce(*basalt::GetpSubAppInfo("DKDJ")), UserCopy());
    TCommuniConfigMgr mgr(true);
    ASSERT_TRUE(mgr.LoadFromFile(UserCopy(), message)) << message;
    ASSERT_EQ(mgr.Count(), 1);
    EXPECT_EQ(mgr.Items(0)->GetServer(0)->ServerIP, "http://127.0.0.1");
    EXPECT_EQ(mgr.Items(0)->GetServer(0)->Port, 18080);
    // No update server was made up.
    EXPECT_FALSE(std::filesystem::exists(dir_.file("MainCommunication.ncc")));
}

TEST_F(NetConfigInnerForm, AStoreThatFailsIsReportedAndTheViewStaysUnsaved) {
    AddSubApp({{"GRSDSFSJSCOMMUNICATION", "0", "", {{"sb.tax.invalid", 7001, "/sb"}}, ""}});
    // Where the user's copy belongs there is a file: no folder can be made.
    dir_.write("AppComs/Main/UserData/DKDJ", "in the way");
    Tfrm_NetConfigInner v;
    v.tv->setCurrentItem(SubNode(v));
    Leave(v, 1, true, "10.0.0.6");
    v.tbtnSave->click();
    EXPECT_EQ(LastMessage().rfind("以下设置保存失败：", 0), 0u) << LastMessage();
    EXPECT_NE(LastMessage().find("业务服务器设置"), std::string::npos) << LastMessage();
    EXPECT_FALSE(v.Saved());
}

TEST_F(NetConfigInnerForm, AReadOnlyEntryChoosesAServerFromItsList) {
    AddSubApp({{"GRSDSFSJSCOMMUNICATION", "1", "申报",
                {{"a.tax.invalid", 7001, "/a"}, {"b.tax.invalid", 7101, "/b"}, {"c.tax.invalid", 7201, "/c"}},
                ""}});
    Tfrm_NetConfigInner v;
    v.tv->setCurrentItem(SubNode(v));
    EXPECT_TRUE(v.cmbaddr[0]->isVisibleTo(&v));
    EXPECT_EQ(v.cmbaddr[0]->count(), 3);
    EXPECT_TRUE(v.edtaddr[0]->isReadOnly());
    v.cmbaddr[0]->setCurrentIndex(1);
    v.cmbaddrChange(1);
    EXPECT_EQ(v.edtaddr[0]->text(), "b.tax.invalid");
    EXPECT_EQ(v.edtport[0]->text(), "7101");
    EXPECT_EQ(v.edtaddr[0]->property("path").toString(), "/b");
    EXPECT_EQ(v.Modifications().Items().size(), 2u);
    v.tbtnSave->click();
    EXPECT_EQ(LastMessage(), "保存成功。");
    winsys::IniFile user(MainUserConfigFile());
    EXPECT_EQ(user.ReadString("GRSDSFSJSCOMMUNICATION", "ip", ""), "b.tax.invalid");
    EXPECT_EQ(user.ReadString("GRSDSFSJSCOMMUNICATION", "port", ""), "7101");
    EXPECT_FALSE(std::filesystem::exists(UserCopy()));

    // Shown again, the view takes the user's choice.
    Tfrm_NetConfigInner again;
    again.tv->setCurrentItem(SubNode(again));
    EXPECT_EQ(again.edtaddr[0]->text(), "b.tax.invalid");
}

TEST_F(NetConfigInnerForm, HiddenEntriesGetNoNodeAndAFifthEntryNoRow) {
    std::vector<TEntryRow> five;
    for (int i = 1; i <= 5; ++i)
        five.push_back({"E" + std::to_string(i), "0", "", {{"h" + std::to_string(i) + ".invalid", 7000 + i, "/"}}, ""});
    AddSubApp(five);
    Tfrm_NetConfigInner v;
    v.tv->setCurrentItem(SubNode(v));
    for (int k = 0; k < kBusinessRows; ++k) EXPECT_TRUE(v.edtaddr[k]->isVisibleTo(&v)) << k;
    EXPECT_EQ(v.edtaddr[3]->text(), "h4.invalid");

    basalt::ClearSubAppInfos();
    AddSubApp({{"HIDDEN", "0", "", {{"h.invalid", 1, "/"}}, "0"}});
    Tfrm_NetConfigInner hidden;
    EXPECT_EQ(SubNode(hidden), nullptr);
    // The business node itself shows the hint.
    hidden.tv->setCurrentItem(hidden.tv->findItems("业务服务器", Qt::MatchExactly).front());
    EXPECT_TRUE(hidden.lblHint->isVisibleTo(&hidden));
}

TEST_F(NetConfigInnerForm, ChangesAreKeptAcrossNodesAndClosingWithoutSavingStoresNothing) {
    AddSubApp({{"GRSDSFSJSCOMMUNICATION", "0", "", {{"sb.tax.invalid", 7001, "/sb"}}, ""}});
    Tfrm_NetConfigInner v;
    v.tv->setCurrentItem(SubNode(v));
    Leave(v, 1, true, "10.9.9.9");
    v.tv->setCurrentItem(v.tv->findItems("代理服务器", Qt::MatchExactly).front());
    EXPECT_EQ(v.PageKind(), "proxy");
    v.tv->setCurrentItem(SubNode(v));
    EXPECT_EQ(v.edtaddr[0]->text(), "10.9.9.9");
    Leave(v, 1, true, "10.9.9.8");  // typed again after the snapshot
    std::vector<std::string> asked;
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        asked.push_back(text);
        return 7;  // no
    });
    EXPECT_TRUE(v.FormCloseQuery());
    EXPECT_EQ(asked, std::vector<std::string>{"是否保存您当前的修改？"});
    EXPECT_FALSE(std::filesystem::exists(UserCopy()));
}

// The clerk types an address (over the one shown), clicks 代理服务器 and
// then the sub-application again, and closes without typing anything more:
// the close asks, and 是 stores the typed address (an answered 否 to the
// same walk stores nothing).
TEST_F(NetConfigInnerForm, AnAddressTypedBeforeVisitingAnotherPageIsAskedAboutAtTheClose) {
    AddSubApp({{"GRSDSFSJSCOMMUNICATION", "0", "", {{"sb.tax.invalid", 7001, "/sb"}}, ""}});
    for (const int answer : {7, 6}) {
        SCOPED_TRACE(answer == 6 ? "是" : "否");
        Tfrm_NetConfigInner v;
        v.show();
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        v.tv->setCurrentItem(SubNode(v));
        v.edtaddr[0]->setFocus();
        v.edtaddr[0]->selectAll();
        QTest::keyClicks(v.edtaddr[0], "10.9.9.9");
        // The click on the tree takes the focus from the box first.
        v.tv->setFocus();
        v.tv->setCurrentItem(v.tv->findItems("代理服务器", Qt::MatchExactly).front());
        ASSERT_EQ(v.PageKind(), "proxy");
        v.tv->setCurrentItem(SubNode(v));
        EXPECT_EQ(v.edtaddr[0]->text(), "10.9.9.9") << "the typed address is shown again";
        std::vector<std::string> asked;
        basalt::SetTextMessagePresenter([&](const std::string& text, int) {
            asked.push_back(text);
            return text == "是否保存您当前的修改？" ? answer : 1;
        });
        EXPECT_TRUE(v.FormCloseQuery());
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), "是否保存您当前的修改？");
        if (answer == 7) {
            EXPECT_FALSE(std::filesystem::exists(UserCopy()));
            continue;
        }
        EXPECT_TRUE(v.Saved());
        TCommuniConfigMgr mgr(true);
        std::string message;
        ASSERT_TRUE(mgr.LoadFromFile(UserCopy(), message)) << message;
        EXPECT_EQ(mgr.Items(0)->GetServer(0)->ServerIP, "10.9.9.9");
    }
}

}  // namespace
