// The start parameters of the external declaration program: the checks of
// InitParam, the JSON parameter file (GBK, CRLF, a name with quotes kept
// intact, a fresh token each time under the configured key), a private
// file that goes with its writer, and the companion's start parameters and
// export through the module.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "contracts/services/dkdj_manager.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "platform/winsys/text.h"
#include "subapp/services/helmforge/dkdj_xinsb_intf.h"
#include "subapp/services/helmforge/tests/managers_fixture.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace {

namespace fs = std::filesystem;
using helmforge::TXinSBIntf;

std::string XinSBTestRead(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The time text back out of a token made under key.
std::string XinSBTestDecrypt(const std::string& token, const std::string& key) {
    auto bytes = [](const std::string& hex) {
        std::string out;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        return out;
    };
    std::string len = bytes(token.substr(0, 16)), cipher = bytes(token.substr(16));
    std::string plain(cipher.size() + 16, '\0');
    int n = 0, m = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &n,
                      reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size()));
    EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + n, &m);
    EVP_CIPHER_CTX_free(ctx);
    return plain.substr(0, static_cast<unsigned char>(len[0]));
}

class XinSBParams : public ::testing::Test {
protected:
    void SetUp() override { exe = dir.write("geshui/Geshui.exe", "x"); }
    std::string Companies(const std::string& name) {
        return helmforge::XinSBCompanyListJson({{"310101", "91310000A", "", "100", name}});
    }
    testkit::ScratchDir dir;
    std::string exe;
};

TEST_F(XinSBParams, InitParamRefusesWhatTheProgramCannotStartWith) {
    const std::string good = Companies("甲公司");
    struct Case {
        std::string exe, mark, nsrsbh, list, ver, channel, error;
    } cases[] = {
        {"/no/such.exe", "PC", "1", good, "1", "GSNG", "aGeshuiExeFile个税程序 参数的文件不存在。"},
        {"", "pc", "1", good, "1", "GSNG", "aEntryMark入口标记 参数值范围不正确。"},
        {"", "Tavrin", "1", good, "4", "GSNG", "aGDSVer国地税版本 参数值不正确，应该为1 或 2 或 3。"},
        {"", "PC", "1", good, "12", "GSNG", "aGDSVer国地税版本 参数值不正确，应该为1 或 2 或 3。"},
        {"", "PC", "", good, "1", "GSNG", "aCurNsrsbh当前税号 参数值不能为空。"},
        {"", "PC", "1", good, "1", "", "aLoginChannel登录渠道 参数值不能为空。"},
        {"", "PC", "1", "", "1", "GSNG", "aCompanyListJsonStr企业列表 参数值不能为空。"},
        {"", "PC", "1", "[]", "1", "GSNG", "企业列表不能为空。"},
        {"", "PC", "1", "[{'nsrsbh':'1'}]", "1", "GSNG", "aCompanyListJsonStr 参数值错误。"},
        {"", "PC", "1", R"([{"nsrsbh":"1","companyName":"","locationCode":"31"}])", "1", "GSNG",
         R"(企业信息不完整，请检查：{"companyName":"","locationCode":"31","nsrsbh":"1"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        TXinSBIntf intf;
        std::string why;
        EXPECT_FALSE(intf.InitParam(c.exe.empty() ? exe : c.exe, c.mark, c.nsrsbh, c.list, c.ver, c.channel, why));
        EXPECT_EQ(why, c.error);
        EXPECT_THROW(intf.GetStartParams(), std::runtime_error);
    }
}

TEST_F(XinSBParams, TheParameterFileIsValidGbkJsonWithAFreshTokenAndGoesWithItsWriter) {
    std::string file;
    {
        TXinSBIntf intf;
        std::string why;
        // Quotes of every kind in a name stay inside the JSON string.
        const std::string name = "O'Neil \"咨询\" 公司";
        ASSERT_TRUE(intf.InitParam(exe, "Tavrin", "91310000A", Companies(name), "2", "GSNG", why)) << why;
        std::string fragment = intf.GetStartParams();
        file = intf.GetParamFileName();
        EXPECT_EQ(fragment, " paramFile=\"" + file + "\" ");
        EXPECT_EQ(fs::path(file).parent_path().filename(), "Temp");
        EXPECT_EQ(fs::path(file).extension(), ".json");
        EXPECT_EQ(fs::path(file).stem().string().size(), 38u);
        struct stat st{};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);

        std::string bytes = XinSBTestRead(file);
        EXPECT_NE(bytes.find("\r\n"), std::string::npos);
        EXPECT_EQ(bytes.find("\\u"), std::string::npos);   // no escaped Chinese
        auto j = nlohmann::json::parse(winsys::GbkToUtf8(bytes));
        EXPECT_EQ(j["gsExeFile"], exe);
        EXPECT_EQ(j["entryMark"], "Tavrin");
        EXPECT_EQ(j["gdsVer"], "2");
        EXPECT_EQ(j["companyList"]["defaultCompany"], "91310000A");
        EXPECT_EQ(j["companyList"]["loginChannel"], "GSNG");
        EXPECT_EQ(j["companyList"]["companys"][0]["companyName"], name);
        std::string token = j["token"];
        EXPECT_EQ(token.size(), 48u);
        std::string time = XinSBTestDecrypt(token, TXinSBIntf::kDefaultTokenKey);
        EXPECT_EQ(time.size(), 14u);
        EXPECT_EQ(time.substr(0, 2), "20");

        // A second call writes the same file again.
        EXPECT_EQ(intf.GetStartParams(), fragment);
        EXPECT_TRUE(fs::exists(file));
    }
    // The token lets the program in: the file does not outlive its writer.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(XinSBParams, TheTokenIsTheLengthFollowedByTheZeroPaddedAesBlocks) {
    std::string token = TXinSBIntf::MakeToken("20261214093000", "0123456789abcdef");
    EXPECT_EQ(token.substr(0, 16), "0E00000000000000");
    EXPECT_EQ(token.size(), 48u);
    EXPECT_EQ(XinSBTestDecrypt(token, "0123456789abcdef"), "20261214093000");
    EXPECT_NE(TXinSBIntf::MakeToken("20261214093000", "fedcba9876543210"), token);
}

class CompanionParams : public mgrtest::ManagersTest {};

TEST_F(CompanionParams, TheStartParametersNameTheExportNotAnAddress) {
    (*platform)->SetAnswer("GetPlatformCode", "97");
    (*platform)->SetAnswer("GetRegionCode", "3101");
    auto m = Create<svc::IDKDJManager>();
    ASSERT_TRUE(m);
    std::string params;
    m->SetTavrinFuncParams(params);
    auto funcs = globalvars::GetBaseFuncs();
    EXPECT_EQ(funcs->GetParamValue(params, "channelCode"), "GSNG");
    EXPECT_EQ(funcs->GetParamValue(params, "nsrsbh"), "91310000MA1TEST07");
    EXPECT_EQ(funcs->GetParamValue(params, "locationCode"), "3101");
    EXPECT_EQ(funcs->GetParamValue(params, "XinSBParamsCallBack"), "GetTavrinStartParams");
    // The routine behind that name answers in the caller's buffer.
    std::string err;
    void* module = winsys::LoadModule(root_ + "DKDJ/GSCORE/Helmforge.so", &err);
    ASSERT_TRUE(module) << err;
    using Fn = int (*)(char*, int);
    auto fn = reinterpret_cast<Fn>(winsys::GetExport(module, "GetTavrinStartParams"));
    ASSERT_TRUE(fn);
    char small[4];
    EXPECT_EQ(fn(small, sizeof small), -1);
    winsys::FreeModule(module);

    (*platform)->SetAnswer("GetPlatformCode", "12");
    params.clear();
    m->SetTavrinFuncParams(params);
    EXPECT_EQ(funcs->GetParamValue(params, "channelCode"), "DKDJ");
    EXPECT_FALSE(funcs->HasParam(params, "XinSBParamsCallBack"));
}

TEST_F(CompanionParams, TheServiceCentreToolGetsOneArgumentAndNoShell) {
    std::string app = dir.path().string() + "/app93/";
    std::string tool = app + "Startup/gsFuWuZhongXin/Ambergate.exe";
    std::string out = dir.file("argv.txt");
    dir.write("app93/Startup/gsFuWuZhongXin/Ambergate.exe",
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + "'\n");
    fs::permissions(tool, fs::perms::owner_all);
    Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, YXBZ) VALUES(7, '91310000MA1TEST07', '甲', 1)");
    (*platform)->SetAnswer("GetAppInfo:93", "Code=93;Path=" + app + ";");
    (*platform)->SetAnswer("GetRegionCode", "31");
    auto m = Create<svc::IDKDJManager>();
    m->ExecuteGSFuWuZhongXin(true);
    for (int i = 0; i < 200 && XinSBTestRead(out).empty(); ++i) usleep(10000);
    std::string argv = XinSBTestRead(out);
    EXPECT_EQ(argv.rfind("ChannelId=dkdj;AreaCode=310000;Mode=start;RegNsrsbh=", 0), 0u) << argv;
    EXPECT_EQ(std::count(argv.begin(), argv.end(), '\n'), 1) << argv;
}

TEST_F(CompanionParams, TheDeadlineIsAskedWithJsonAndTheLastMatchingKindAnswers) {
    taxfake::FakeTaxServer server;
    std::ofstream(root_ + "DKDJ/Action.ini") << "[J027]\r\nJSONUrl=/dkdj/service/J027\r\nIsCrypt=0\r\n";
    (*platform)->SetAnswer("GetAcceptServerAddress:57", server.Host() + "||" + std::to_string(server.Port()) + "|10");
    globalvars::GetKjywrInfo()->SetZGSWJG("13101010000");
    // The hub started its JSON manager before the server was known.
    ASSERT_EQ(globalvars::GetNetManagerJson()->Init(""), 0);
    server.SetJson("/dkdj/service/J027",
                   {taxfake::Fault::None,
                    taxfake::JsonEnvelope("SUCCESS", "", "", "",
                                          R"([{"yzpzzldm":"10424","sbqx":"2018-12-17"},)"
                                          R"({"yzpzzldm":"10424","sbqx":"2018-12-15"},{"yzpzzldm":"1","sbqx":"x"}])")});
    auto m = Create<svc::IDKDJManager>();
    std::string deadline = "old";
    m->GetZQXX(10424, "", deadline);
    EXPECT_EQ(deadline, "");
    EXPECT_TRUE(server.JsonRequests("/dkdj/service/J027").empty());

    m->GetZQXX(10424, "201802", deadline);
    EXPECT_EQ(deadline, "2018-12-15") << m->GetLastError()->GetErrorMsg();
    auto sent = server.JsonRequests("/dkdj/service/J027");
    ASSERT_EQ(sent.size(), 1u);
    auto body = nlohmann::json::parse(sent[0].body);
    EXPECT_EQ(body["swjgdm"], "13101010000");
    EXPECT_EQ(body["bbsqGrid"][0]["yzpzzldm"], "10424");
    EXPECT_EQ(body["bbsqGrid"][0]["skssqq"], "20180201");
    EXPECT_EQ(body["bbsqGrid"][0]["skssqz"], "20180228");
    m->GetZQXX(77, "201802", deadline);
    EXPECT_EQ(deadline, "");
}

TEST(ServiceCentre, TheAreaCodeIsSixCharactersAndAtMost81CompaniesAreListed) {
    EXPECT_EQ(helmforge::ServiceCentreAreaCode("31"), "310000");
    EXPECT_EQ(helmforge::ServiceCentreAreaCode("3101234"), "310123");
    std::vector<std::string> codes;
    for (int i = 0; i < 100; ++i) codes.push_back("C" + std::to_string(i));
    std::string arg = helmforge::ServiceCentreArgument("31", codes, false);
    EXPECT_EQ(arg.rfind("ChannelId=dkdj;AreaCode=310000;Mode=stop;RegNsrsbh=C0,C1,", 0), 0u);
    EXPECT_NE(arg.find(",C80"), std::string::npos);
    EXPECT_EQ(arg.find(",C81"), std::string::npos);
}

}  // namespace
