// The communication file parser and the loading of every application's
// file into its communication bag: format rules, name filters, malformed
// entries, the failure that a bad file now reports and the user's copy of a
// file read in place of the installation's.
#include "portal/modules/settings/communi_config.h"

#include "platform/basalt/config.h"
#include "portal/modules/settings/tests/settings_test_env.h"

namespace {

using keelhub::TCommuniConfig;
using keelhub::TCommuniConfigMgr;

class CommuniConfigTest : public settingstest::SettingsEnv {
protected:
    std::string Write(const std::string& name, const std::string& entries, const char* root = "ROOT") {
        return dir_.write(name, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + root + ">" + entries +
                                    "</" + root + ">");
    }
};

const char kAuth[] =
    "<COMMUNICATIONS>"
    "<ENTRY><NAME>AUTHCOMMUNICATION</NAME><DESCRIBE>认证</DESCRIBE>"
    "<SERVERS><S><SERVERIP>https://a.example</SERVERIP><PORT>8443</PORT><SERVERACTION>/auth</SERVERACTION></S>"
    "<S/><S><SERVERIP>b.example</SERVERIP><PORT></PORT></S></SERVERS>"
    "<TIMEOUT>30</TIMEOUT><SSLENABLE>1</SSLENABLE><SSLMETHOD>TLSv1_2</SSLMETHOD><CRYPTCOMPONENT>x.dll</CRYPTCOMPONENT>"
    "<EXT><I name=\"readonly\" value=\"1\"/><I value=\"lost\"/><I name=\"CanVisible\" value=\"0\"/></EXT>"
    "</ENTRY>"
    "<ENTRY><NAME>UPDATE</NAME></ENTRY>"
    "</COMMUNICATIONS>";

TEST_F(CommuniConfigTest, ReadsEntryFieldsServersAndExtensionValues) {
    TCommuniConfigMgr mgr(true);
    std::string msg;
    ASSERT_TRUE(mgr.LoadFromFile(Write("c.xml", kAuth), msg)) << msg;
    ASSERT_EQ(mgr.Count(), 2);
    TCommuniConfig* e = mgr.Items(0);
    EXPECT_EQ(e->GetName(), "AUTHCOMMUNICATION");
    EXPECT_EQ(e->GetDescribe(), "认证");
    EXPECT_EQ(e->GetTimeOut(), 30);
    EXPECT_EQ(e->GetSSLEnable(), 1);
    EXPECT_EQ(e->GetSSLMethod(), "TLSv1_2");
    EXPECT_EQ(e->GetCryptComponent(), "x.dll");
    EXPECT_EQ(e->GetServerType(), 0) << "an absent element keeps the default";
    ASSERT_EQ(e->GetServerCount(), 3) << "every child of SERVERS is a server";
    EXPECT_EQ(e->GetServer(0)->ServerIP, "https://a.example");
    EXPECT_EQ(e->GetServer(0)->Port, 8443);
    EXPECT_EQ(e->GetServer(0)->ServerAction, "/auth");
    EXPECT_EQ(e->GetServer(1)->ServerIP, "");
    EXPECT_EQ(e->GetServer(1)->Port, 0);
    EXPECT_EQ(e->GetServer(2)->Port, 0) << "an empty PORT leaves 0";
    EXPECT_EQ(e->GetServer(-1), nullptr);
    EXPECT_EQ(e->GetServer(3), nullptr);
    EXPECT_EQ(e->GetExtValue("READONLY"), "1");
    EXPECT_EQ(e->GetExtValue("canvisible"), "0");
    EXPECT_EQ(e->GetExtValue("missing"), "");
}

TEST_F(CommuniConfigTest, MalformedFilesAndEntriesAreRefusedWithTheirMessage) {
    struct Case {
        const char* what;
        std::string body;
        const char* filter;
        bool ok;
        int count;
        const char* message;  // after the "网络配置文件[path]" prefix
    };
    const Case cases[] = {
        {"no COMMUNICATIONS", "<OTHER/>", "", true, 0, ""},
        {"empty TIMEOUT", "<COMMUNICATIONS><E><NAME>A</NAME><TIMEOUT></TIMEOUT></E></COMMUNICATIONS>", "", false, 0,
         "格式不正确,请检查!"},
        {"PORT not a number",
         "<COMMUNICATIONS><E><NAME>A</NAME><SERVERS><S><PORT>80x</PORT></S></SERVERS></E></COMMUNICATIONS>", "",
         false, 0, "格式不正确,请检查!"},
        {"entry without NAME fails even with a filter",
         "<COMMUNICATIONS><E><NAME>A</NAME></E><E><DESCRIBE>x</DESCRIBE></E></COMMUNICATIONS>", "zzz", false, 0,
         "格式不正确,请检查!"},
        {"entries before the bad one stay",
         "<COMMUNICATIONS><E><NAME>A</NAME></E><E><NAME>B</NAME><SSLCERTDEPTH>x</SSLCERTDEPTH></E></COMMUNICATIONS>",
         "", false, 1, "格式不正确,请检查!"},
        {"filter ignores case", kAuth, "authcommunication", true, 1, ""},
    };
    for (const auto& c : cases) {
        std::string path = Write("case.xml", c.body);
        TCommuniConfigMgr mgr(true);
        std::string msg;
        EXPECT_EQ(mgr.LoadFromFile(path, msg, c.filter), c.ok) << c.what;
        EXPECT_EQ(mgr.Count(), c.count) << c.what;
        EXPECT_EQ(msg, c.ok ? std::string() : "网络配置文件[" + path + "]" + c.message) << c.what;
    }

    TCommuniConfigMgr mgr(true);
    std::string msg;
    std::string missing = dir_.file("none.xml");
    EXPECT_FALSE(mgr.LoadFromFile(missing, msg));
    EXPECT_EQ(msg, "网络配置文件[" + missing + "]不存在,请检查配置!");
    std::string broken = dir_.write("broken.xml", "<ROOT><COMMUNICATIONS>");
    EXPECT_FALSE(mgr.LoadFromFile(broken, msg));
    EXPECT_EQ(msg, "网络配置文件[" + broken + "]加载失败,请检查!");
}

TEST_F(CommuniConfigTest, LoadingAllApplicationsFillsTheirBagsAndReportsABadFile) {
    dir_.write("AppComs/Main/Communication.xml",
               "<R><COMMUNICATIONS><E><NAME>Upd</NAME><TIMEOUT>1</TIMEOUT></E>"
               "<E><NAME>UPD</NAME><TIMEOUT>2</TIMEOUT></E></COMMUNICATIONS></R>");
    dir_.write("AppComs/A1/Comm.xml", "<R><COMMUNICATIONS><E><NAME>Tax</NAME></E></COMMUNICATIONS></R>");
    basalt::SubAppInfo main;
    main.appCode = "Main";
    main.comConfigFile = "Communication.xml";
    basalt::SetMainFrameInfo(std::move(main));
    basalt::SubAppInfo a1;
    a1.appCode = "A1";
    a1.comConfigFile = "Comm.xml";
    basalt::RegisterSubAppInfo(std::move(a1));
    basalt::SubAppInfo a2;
    a2.appCode = "A2";
    a2.comConfigFile = "Missing.xml";
    a2.enabled = false;
    basalt::RegisterSubAppInfo(std::move(a2));
    basalt::SubAppInfo a3;  // names no file: nothing to load, no failure
    a3.appCode = "A3";
    basalt::RegisterSubAppInfo(std::move(a3));

    std::string msg;
    EXPECT_FALSE(keelhub::LoadAllCommuniConfigs(false, msg)) << "a named file that is missing is a failure";
    EXPECT_NE(msg.find("Missing.xml]不存在"), std::string::npos) << msg;

    auto* bag = basalt::GetMainFrameInfo()->communicationVO.get();
    ASSERT_EQ(bag->getCount(), 1) << "names that differ only in case are one entry";
    auto* upd = bag->getObjectAs<TCommuniConfig>("upd");
    ASSERT_NE(upd, nullptr);
    EXPECT_EQ(upd->GetTimeOut(), 2) << "the later entry wins";
    EXPECT_NE(basalt::GetpSubAppInfo("A1")->communicationVO->getObjectAs<TCommuniConfig>("Tax"), nullptr)
        << "the other applications are still loaded";

    EXPECT_TRUE(keelhub::LoadAllCommuniConfigs(true, msg)) << "the switched-off application is not read: " << msg;
    EXPECT_EQ(msg, "");
}

TEST_F(CommuniConfigTest, TheUsersCopyOfACommunicationFileIsReadInsteadOfTheInstallations) {
    dir_.write("AppComs/A1/Comm.xml", "<R><COMMUNICATIONS><E><NAME>Tax</NAME><TIMEOUT>1</TIMEOUT></E></COMMUNICATIONS></R>");
    basalt::SubAppInfo main;
    main.appCode = "Main";
    basalt::SetMainFrameInfo(std::move(main));
    basalt::SubAppInfo a1;
    a1.appCode = "A1";
    a1.rootPath = "DKDJ\\";
    a1.comConfigFile = "Comm.xml";
    basalt::RegisterSubAppInfo(std::move(a1));
    const std::string copy = keelhub::UserCommuniConfigCopy(*basalt::GetpSubAppInfo("A1"));
    EXPECT_EQ(copy, winsys::ToNativePath(basalt::GetSubAppUserPath("Main") + "DKDJ/Comm.xml"));

    std::string msg;
    ASSERT_TRUE(keelhub::LoadAppCommuniConfig(*basalt::GetpSubAppInfo("A1"), msg)) << msg;
    EXPECT_EQ(basalt::GetpSubAppInfo("A1")->communicationVO->getObjectAs<TCommuniConfig>("Tax")->GetTimeOut(), 1);
    dir_.write(copy.substr(dir_.str().size() + 1),
               "<R><COMMUNICATIONS><E><NAME>Tax</NAME><TIMEOUT>7</TIMEOUT></E></COMMUNICATIONS></R>");
    ASSERT_TRUE(keelhub::LoadAppCommuniConfig(*basalt::GetpSubAppInfo("A1"), msg)) << msg;
    EXPECT_EQ(basalt::GetpSubAppInfo("A1")->communicationVO->getObjectAs<TCommuniConfig>("Tax")->GetTimeOut(), 7);
}

}  // namespace
