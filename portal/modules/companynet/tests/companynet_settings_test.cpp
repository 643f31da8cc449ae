// Portal settings and service addresses: the restart parameters never carry
// the password, encoders, network-type choice, the update product list and
// the identity key as a setting.
#include <sys/stat.h>

#include "contracts/values/func_params.h"
#include "platform/orvixlib/orvix_state.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/modules/companynet/companynet_urls.h"
#include "portal/modules/companynet/tests/companynet_fixture.h"
#include "platform/ciphers/des_text.h"
#include "portal/modules/infra/base64.h"

namespace {

class PortalSettings : public cnettest::CompanyNetTest {
protected:
    void SetUp() override {
        CompanyNetTest::SetUp();
        user_.setStringParameter("CZY_DM", "admin");
        user_.setStringParameter("PWD", "5f4dcc3b5aa765d61d8327deb882cf99");
        keelhub::SetProgramArguments({});
    }
    void TearDown() override {
        keelhub::SetProgramArguments({});
        CompanyNetTest::TearDown();
    }
};

TEST_F(PortalSettings, RestartParametersHandThePasswordInAPrivateFile) {
    std::string cmd = keelhub::BuildAppCmdParams();
    EXPECT_EQ(cmd.find("PWD="), std::string::npos) << cmd;
    EXPECT_EQ(cmd.find("5f4dcc3b"), std::string::npos) << cmd;
    ASSERT_EQ(cmd.rfind("CZY_DM=admin;PwdFile=", 0), 0u) << cmd;
    EXPECT_EQ(cmd.substr(cmd.size() - 13), ";PwdCrypted=1");
    std::string file = portal::GetFuncParamsValue(cmd, "PwdFile");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(testkit::ScratchDir::read(file), "5f4dcc3b5aa765d61d8327deb882cf99");
}

TEST_F(PortalSettings, APasswordOnTheCommandLineGoesIntoAPrivateFileForTheRestart) {
    keelhub::SetProgramArguments({"FrameCode=A01", "CZY_DM=admin;PWD=Clear#4711;Qysbh=91440300MA5START02"});
    std::string cmd = keelhub::BuildAppCmdParams();
    EXPECT_EQ(cmd.find("PWD="), std::string::npos) << cmd;
    EXPECT_EQ(cmd.find("Clear#4711"), std::string::npos) << cmd;
    ASSERT_EQ(cmd.rfind("FrameCode=A01 CZY_DM=admin;", 0), 0u) << cmd;
    EXPECT_EQ(portal::GetFuncParamsValue(cmd, "Qysbh"), "91440300MA5START02") << cmd;
    EXPECT_EQ(portal::GetFuncParamsValue(cmd, "PwdCrypted"), "1") << cmd;
    const std::string file = portal::GetFuncParamsValue(cmd, "PwdFile");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0) << cmd;
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The file holds the password as the operator's record stores it.
    EXPECT_EQ(testkit::ScratchDir::read(file), "5f4dcc3b5aa765d61d8327deb882cf99");
}

TEST_F(PortalSettings, CommandLineThatNamesTheOperatorGetsNothingAdded) {
    keelhub::SetProgramArguments({"FrameCode=A01", "xCZY_DM=guest"});
    EXPECT_EQ(keelhub::BuildAppCmdParams(), "FrameCode=A01 xCZY_DM=guest");
}

TEST(PortalEncoders, HttpEncodeAndUrlEncode) {
    struct Case {
        const char* text;
        const char* http;
        const char* urlPlus;
        const char* url;
    };
    const Case cases[] = {
        {"a b", "a+b", "a+b", "a%20b"},
        {"x&y~", "x%26y%7e", "x%26y%7E", "x%26y%7E"},
        {"A-z.0_9", "A-z.0_9", "A-z.0_9", "A-z.0_9"},
        {"(!$'*@)", "(!$'*@)", "%28%21%24%27%2A%40%29", "%28%21%24%27%2A%40%29"},
        {"中", "%e4%b8%ad", "%E4%B8%AD", "%E4%B8%AD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keelhub::HttpEncode(c.text), c.http) << c.text;
        EXPECT_EQ(keelhub::UrlEncode(c.text, true), c.urlPlus) << c.text;
        EXPECT_EQ(keelhub::UrlEncode(c.text, false), c.url) << c.text;
    }
}

TEST_F(PortalSettings, NetworkTypeChoosesTheAddress) {
    EXPECT_EQ(keelhub::SelectUrlByNetType("first", "second"), "first");
    EXPECT_EQ(keelhub::SelectUrlByNetType("", "second"), "second");
    EXPECT_EQ(keelhub::SelectUrlByNetType("first", ""), "first");
    dir_.write("IPD.DAT", "[MAIN]\r\nNETTYPE=2\r\n");
    EXPECT_EQ(keelhub::SelectUrlByNetType("first", "second"), "second");
    dir_.write("IPD.DAT", "[MAIN]\r\nNETTYPE=0\r\n");
    EXPECT_EQ(keelhub::SelectUrlByNetType("first", "second"), "first");
}

TEST_F(PortalSettings, UpdateProductsTakeTheFirstOfEachNamedVersionedItem) {
    orvix::SetFrameAppCode("A01");
    main_.setStringParameter("DLCS_UpdateProduct", "p1=1.0,p2=,p1=2.0,=3.0");
    keelhub::TProductList list;
    keelhub::BuildProductListForAppUpdate2("7", "9131", "", list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].productCode, "p1");
    EXPECT_EQ(list[0].version, "1.0");
    EXPECT_EQ(list[0].qyid, "7");
    EXPECT_EQ(list[0].nsrsbh, "9131");
}

TEST_F(PortalSettings, IdentityKeyIsASettingWithTheSharedDefault) {
    const std::string text = "yhlx=0&yhdm=9131&ywlx=2";
    auto expect = [&](const std::string& key) {
        return keelhub::UrlEncode(portal::Base64EncodeStr(ciphers::DesEncryptTextUnchecked(text, key)), false);
    };
    EXPECT_EQ(keelhub::WebIdentityKey(), "MVKHMVKH");
    EXPECT_EQ(keelhub::EncipherWebIdentity(text), expect("MVKHMVKH"));
    dir_.write("AppComs/Main/Crypt.ini", "[Keys]\r\nWebIdentityKey=K7Q2W9Z1\r\n");
    EXPECT_EQ(keelhub::EncipherWebIdentity(text), expect("K7Q2W9Z1"));
    EXPECT_NE(expect("K7Q2W9Z1"), expect("MVKHMVKH"));
}

TEST_F(PortalSettings, UpdateServerRewritesTheFirstWritableEntry) {
    dir_.write("MainCommunication.ncc",
               "<?xml version=\"1.0\"?><ROOT><COMMUNICATIONS>"
               "<C><NAME>AUTHCOMMUNICATION</NAME><EXT><P name=\"readonly\" value=\"1\"/></EXT>"
               "<SERVERS><S><SERVERIP>1.1.1.1</SERVERIP><PORT>1</PORT></S></SERVERS></C>"
               "<C><NAME>AUTHCOMMUNICATION</NAME>"
               "<SERVERS><S><SERVERIP>2.2.2.2</SERVERIP><PORT>2</PORT></S></SERVERS></C>"
               "</COMMUNICATIONS></ROOT>");
    EXPECT_TRUE(keelhub::SaveUpdateServerAddress(" 10.0.0.9 ", "8443"));
    std::string xml = testkit::ScratchDir::read(dir_.file("MainCommunication.ncc"));
    EXPECT_NE(xml.find("1.1.1.1"), std::string::npos);
    EXPECT_EQ(xml.find("2.2.2.2"), std::string::npos);
    EXPECT_NE(xml.find("10.0.0.9"), std::string::npos);
    EXPECT_NE(xml.find("8443"), std::string::npos);
}

}  // namespace
