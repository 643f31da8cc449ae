// The Chongqing token login (type 0) and personal-user login (type 2)
// against fake servers that check the wire form: the token's JSON, and the
// request signature recomputed by the fake over the exact body it received.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "portal/modules/infra/base64.h"
#include "portal/modules/onlinelogin/online_login_dsgr.h"
#include "portal/modules/onlinelogin/tests/online_test_env.h"

using namespace keelhub;

namespace {

std::string Md5Hex(const std::string& text) {
    unsigned char md[16];
    unsigned int mdLen = 0;
    EVP_Digest(text.data(), text.size(), md, &mdLen, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < mdLen; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

// The signature as the service computes it, with OpenSSL directly.
std::string ServiceSignature(const std::string& key, const std::string& body, const std::string& date,
                             const std::string& path) {
    std::string toSign = "POST\n" + Md5Hex(portal::Base64EncodeStr(body)) + "\napplication/json\n" + date + "\n" + path;
    unsigned char mac[32];
    size_t macLen = 0;
    EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.data(), key.size(),
              reinterpret_cast<const unsigned char*>(toSign.data()), toSign.size(), mac, sizeof mac, &macLen);
    return "fuzgpwk_km_przpwzb:" + portal::Base64EncodeStr(std::string(reinterpret_cast<char*>(mac), macLen));
}

bool IsUpperHex32(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

class ChongqingFake : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server_.server();
        s.Get("/ssoserver/simpleLogin", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> lock(mutex_);
            tokenJson_ = portal::Base64DecryptStr(q.get_param_value("token"));
            auto token = nlohmann::json::parse(tokenJson_, nullptr, false);
            r.set_content(ssoAnswer_(token), "application/json");
        });
        s.Post(R"(/dkdj/service/csslogin/(\w+))", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> lock(mutex_);
            const std::string date = q.get_header_value("Date");
            const bool signedOk =
                q.get_header_value("Authorization") == ServiceSignature("quinbel4093", q.body, date, q.path) &&
                date.size() == 14 && q.get_header_value("TaxId") == "06" &&
                IsUpperHex32(q.get_header_value("sequenceid")) &&
                q.get_header_value("Content-Type") == "application/json";
            sequenceIds_.push_back(q.get_header_value("sequenceid"));
            paths_.push_back(q.path);
            bodies_.push_back(q.body);
            if (!signedOk) {
                r.set_content(R"({"type":"ERROR","errorMessage":"签名校验失败"})", "application/json");
                return;
            }
            r.set_content(dkdjAnswer_(q.matches[1], nlohmann::json::parse(q.body)), "application/json");
        });
        server_.Start();
    }

    svc::Ref<TOnlineLoginDSGR_CQ> Personal() {
        svc::Ref<TOnlineLoginDSGR_CQ> login(new TOnlineLoginDSGR_CQ);
        login->SetLoginUrl(server_.Url(""));
        return login;
    }

    onlinetest::TestInstall install_;
    nettest::LocalServer server_;
    std::mutex mutex_;
    std::string tokenJson_;
    std::vector<std::string> sequenceIds_, paths_, bodies_;
    std::function<std::string(const nlohmann::json&)> ssoAnswer_;
    std::function<std::string(const std::string&, const nlohmann::json&)> dkdjAnswer_;
};

const char* kRightPassword = "p=w\"d&1+";

}  // namespace

TEST_F(ChongqingFake, PersonalLoginIsSignedOverTheExactBodyAndFillsCompanies) {
    dkdjAnswer_ = [](const std::string& op, const nlohmann::json& body) {
        if (op != "jygryhsf" || body.value("password", "") != kRightPassword || body.value("username", "") != "clerk")
            return std::string(R"({"type":"ERROR","errorMessage":"用户名或密码错误"})");
        nlohmann::json answer = {
            {"type", "SUCCESS"},
            {"data",
             {{"user", {{"yhxm", "王五"}}},
              {"qhnsrdwrow",
               {{{"nsrsbh", "91500000MA5U7X1234"}, {"nsrmc", "重庆测试公司"}, {"djxh", "10115000000012345"},
                 {"zgsws", "15001030000"}},
                {{"nsrsbh", "91500000MA5U7X5678"}, {"nsrmc", "第二公司"}, {"djxh", "2"}, {"zgsws", "3"}}}}}}};
        return answer.dump();
    };
    auto login = Personal();
    login->SetYZM("123456");
    ASSERT_EQ(login->Login("clerk", kRightPassword), 0) << login->GetErrMsg();
    ASSERT_EQ(paths_.size(), 1u);
    EXPECT_EQ(paths_[0], "/dkdj/service/csslogin/jygryhsf");
    auto sent = nlohmann::json::parse(bodies_[0]);
    EXPECT_EQ(sent["password"], kRightPassword);
    EXPECT_EQ(sent["type"], "0102");
    EXPECT_EQ(sent["dtyzm"], "123456");
    EXPECT_EQ(login->GetLoginUserName(), "王五");
    ASSERT_EQ(login->GetCompanyCount(), 2);
    auto list = login->GetCompanyList();
    EXPECT_EQ((*list)[0].main.base.QYSBH.Get(), "91500000MA5U7X1234");
    EXPECT_EQ((*list)[0].main.base.QYMC.Get(), "重庆测试公司");
    EXPECT_EQ((*list)[0].main.base.QYDJXH.Get(), "10115000000012345");
    EXPECT_EQ((*list)[0].main.ext.SSSWJG.Get(), "15001030000");
    EXPECT_EQ(nlohmann::json::parse(login->GetNsrInfoList()).size(), 2u);

    EXPECT_NE(login->Login("clerk", "wrong"), 0);
    EXPECT_EQ(login->GetErrMsg(), "用户名或密码错误");
    // A refused login leaves the earlier list in place.
    EXPECT_EQ(login->GetCompanyCount(), 2);
}

TEST_F(ChongqingFake, SignatureRulesOfTheWireForm) {
    EXPECT_EQ(TOnlineLoginDSGR_CQ::SignedPath("http://dkdj.example:7888/dkdj/service/csslogin/jygryhsf"),
              "/dkdj/service/csslogin/jygryhsf");
    // The authority is never part of the signed path, whatever the scheme.
    EXPECT_EQ(TOnlineLoginDSGR_CQ::SignedPath("https://dkdj.example/dkdj/service/csslogin/caws?x=1"),
              "/dkdj/service/csslogin/caws?x=1");
    // The digest line is the MD5 of the Base64 of the body ("e30="), not of
    // the body itself.
    EXPECT_EQ(TOnlineLoginDSGR_CQ::StringToSign("{}", "20260101120000", "/p"),
              "POST\n" + Md5Hex("e30=") + "\napplication/json\n20260101120000\n/p");
    EXPECT_NE(Md5Hex("e30="), Md5Hex("{}"));
    // The signature checks out against the service's own computation.
    EXPECT_EQ(TOnlineLoginDSGR_CQ::kAuthPrefix +
                  TOnlineLoginDSGR_CQ::Signature("quinbel4093",
                                                 TOnlineLoginDSGR_CQ::StringToSign("{}", "20260101120000", "/p")),
              ServiceSignature("quinbel4093", "{}", "20260101120000", "/p"));
}

TEST_F(ChongqingFake, CodeRequestsSpellTheirMembersAndCarryFreshSequenceIds) {
    dkdjAnswer_ = [](const std::string& op, const nlohmann::json&) {
        return std::string(op == "hqdtyzm" || op == "cxdtyzmsyqk" ? R"({"type":"SUCCESS","data":true})"
                                                                  : R"({"type":"ERROR","errorMessage":"x"})");
    };
    auto login = Personal();
    bool flag = false;
    EXPECT_TRUE(login->QueryYZMChannel("clerk", 0, "", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(login->GetYZM("clerk", "secret1"));
    ASSERT_EQ(bodies_.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(bodies_[0]), nlohmann::json({{"yhzcm", "clerk"}}));
    auto code = nlohmann::json::parse(bodies_[1]);
    EXPECT_EQ(code["passwrod"], "secret1");
    EXPECT_FALSE(code.contains("password"));
    EXPECT_EQ(code["fsfs"], "0");
    EXPECT_NE(sequenceIds_[0], sequenceIds_[1]);

    dkdjAnswer_ = [](const std::string&, const nlohmann::json&) { return std::string(R"({"type":"SUCCESS","data":false})"); };
    EXPECT_FALSE(login->QueryYZMChannel("clerk", 0, "", flag));
    EXPECT_FALSE(flag);
    dkdjAnswer_ = [](const std::string&, const nlohmann::json&) { return std::string("not json"); };
    EXPECT_FALSE(login->GetYZM("clerk", "secret1"));
    EXPECT_EQ(login->GetErrMsg(), "服务端报文解析出错");
}

TEST_F(ChongqingFake, TokenLoginSendsEscapedJsonAndReadsCompanies) {
    std::string longName(100, 'N');
    ssoAnswer_ = [&](const nlohmann::json& token) {
        if (token.is_discarded() || token.value("password", "") != "pa\"ss=+/" || token.value("nsrsbh", "x") != "")
            return std::string(R"({"success":false,"msgCode":17,"message":"密码错误"})");
        nlohmann::json list = {{{"nsrsbhGs", "500103000000001"},
                                {"gsNsrmc", longName},
                                {"djxh", "10115"},
                                {"fddbrxm", "赵六"},
                                {"fddbrxmyddh", "13900000000"},
                                {"scjydzxzqk", "500103"},
                                {"scjydz", "渝中区"},
                                {"hyDm", "6510"},
                                {"gsSwjgDm", "15001030000"}}};
        nlohmann::json data = {{"nsrInfoList", list}};
        return nlohmann::json({{"success", true}, {"data", data.dump()}}).dump();
    };
    svc::Ref<TOnlineLogin_CQ> login(new TOnlineLogin_CQ);
    login->SetLoginUrl(server_.Url(""));
    ASSERT_EQ(login->Login("clerk", "pa\"ss=+/"), 0) << login->GetErrMsg();
    auto token = nlohmann::json::parse(tokenJson_);
    EXPECT_EQ(token["username"], "clerk");
    EXPECT_EQ(token.size(), 4u);
    EXPECT_EQ(token["loginTime"].get<std::string>().size(), 19u);
    ASSERT_EQ(login->GetCompanyCount(), 1);
    const auto& rec = (*login->GetCompanyList())[0].main;
    EXPECT_EQ(rec.base.QYMC.Get(), std::string(80, 'N'));  // cut to the field's width
    EXPECT_EQ(rec.base.FDDBRMC.Get(), "赵六");
    EXPECT_EQ(rec.base.BSY.Get(), "赵六");
    EXPECT_EQ(rec.base.BSYLXHM.Get(), "13900000000");
    EXPECT_EQ(rec.ext.SSSWJG.Get(), "15001030000");

    EXPECT_EQ(login->Login("clerk", "wrong"), 17);
    EXPECT_EQ(login->GetErrMsg(), "密码错误");
    EXPECT_EQ(login->GetCompanyCount(), 0);  // a token login starts with an empty list
}

TEST_F(ChongqingFake, TokenLoginAnswersOfTheServer) {
    struct Case {
        std::string answer;
        int result;
        std::string error;
        int companies;
    } cases[] = {
        {R"({"success":true,"data":"{}"})", 0, "", 0},
        {R"({"success":true})", 0, "", 0},
        // A refusal without a code is still a refusal.
        {R"({"success":false,"message":"账号已锁定"})", -1, "账号已锁定", 0},
        {"<html>", -2, "服务端报文解析异常", 0},
        {R"({"success":true,"data":"not json"})", -2, "服务端报文解析异常", 0},
    };
    for (const auto& c : cases) {
        ssoAnswer_ = [&](const nlohmann::json&) { return c.answer; };
        svc::Ref<TOnlineLogin_CQ> login(new TOnlineLogin_CQ);
        login->SetLoginUrl(server_.Url(""));
        EXPECT_EQ(login->Login("u", "p"), c.result) << c.answer;
        EXPECT_EQ(login->GetErrMsg(), c.error) << c.answer;
        EXPECT_EQ(login->GetCompanyCount(), c.companies) << c.answer;
    }
}

TEST_F(ChongqingFake, TokenJsonEscapesValues) {
    std::string json = TOnlineLogin_CQ::BuildTokenJson("a\"b", "c\\d", "2026-01-01 00:00:00");
    EXPECT_EQ(json, R"({"username":"a\"b","password":"c\\d","nsrsbh":"","loginTime":"2026-01-01 00:00:00"})");
}

TEST_F(ChongqingFake, NoPasswordOrTokenInLogsOrFiles) {
    const std::string secret = "Zq7#secretPW";
    ssoAnswer_ = [](const nlohmann::json&) { return std::string(R"({"success":true,"data":"{}"})"); };
    dkdjAnswer_ = [](const std::string& op, const nlohmann::json&) {
        return std::string(op == "hqdtyzm" ? R"({"type":"SUCCESS","data":true})"
                                           : R"({"type":"SUCCESS","data":{"qhnsrdwrow":[]}})");
    };
    svc::Ref<TOnlineLogin_CQ> token(new TOnlineLogin_CQ);
    token->SetLoginUrl(server_.Url(""));
    ASSERT_EQ(token->Login("clerk", secret), 0);
    auto personal = Personal();
    ASSERT_EQ(personal->Login("clerk", secret), 0);
    ASSERT_TRUE(personal->GetYZM("clerk", secret));
    const std::string everything = install_.AllFiles();
    ASSERT_NE(everything.find("Server Login"), std::string::npos);  // the logs were written
    EXPECT_EQ(everything.find(secret), std::string::npos);
    const std::string b64 = portal::Base64EncodeStr(tokenJson_);
    EXPECT_EQ(everything.find(b64.substr(0, 24)), std::string::npos);
}
