// The Gansu SMS-code login against a fake that decrypts user name and
// password with its private key: the Base64 values must arrive intact (URL
// encoded), the key is fetched once per object, and the login sends the
// code and the ticket of the code request.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>

#include "portal/modules/onlinelogin/online_login_gans.h"
#include "portal/modules/onlinelogin/tests/online_test_env.h"
#include "portal/modules/onlinelogin/web_page_dialog.h"

using namespace keelhub;

namespace {

class GansuFake : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server_.server();
        s.Get("/login-web/base/getRsaPublicKey.do", [this](const httplib::Request&, httplib::Response& r) {
            ++keyRequests_;
            nlohmann::json data = {{"pk", rsa_.PublicKeyBase64()}};
            r.set_content(nlohmann::json({{"success", "true"}, {"data", data.dump()}}).dump(), "application/json");
        });
        s.Post("/login-web/auth/gs/sendVerifyCode.do", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> lock(mutex_);
            user_ = rsa_.Decrypt(q.get_param_value("loginName"));
            pass_ = rsa_.Decrypt(q.get_param_value("passWord"));
            if (user_ == "gsuser" && pass_ == "Gs+pw/=1")
                r.set_content(R"({"success":"true","data":{"dzswj_tgc":"TGC-42"}})", "application/json");
            else
                r.set_content(R"({"success":"false","message":"用户名或密码错误"})", "application/json");
        });
        s.Post("/login-web/login", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> lock(mutex_);
            loginQuery_ = q.params;
            loginType_ = q.get_header_value("Content-Type");
            bool ok = rsa_.Decrypt(q.get_param_value("username")) == "gsuser" &&
                      rsa_.Decrypt(q.get_param_value("password")) == "Gs+pw/=1" &&
                      q.get_param_value("captchCode") == "8848" && q.get_param_value("dzswj_tgc") == "TGC-42" &&
                      q.get_param_value("qd") == "client" && q.get_param_value("single") == "02";
            if (!ok) {
                r.set_content(R"({"success":false,"message":"验证码错误"})", "application/json");
                return;
            }
            nlohmann::json list = {{{"shxyDm", "91620000MA7X"}, {"nsrsbhGs", "620100000000001"}, {"gsNsrmc", "甘肃一"}},
                                   {{"shxyDm", ""}, {"nsrsbhGs", "620100000000002"}, {"gsNsrmc", "甘肃二"}}};
            nlohmann::json info = {{"nsrInfoList", list}};
            nlohmann::json data = {{"ssoLoginInfo", info.dump()}};
            r.set_content(nlohmann::json({{"success", true}, {"data", data}}).dump(), "application/json");
        });
        server_.Start();
    }
    svc::Ref<TOnlineLogin_GanS> Gansu() {
        svc::Ref<TOnlineLogin_GanS> login(new TOnlineLogin_GanS);
        login->SetLoginUrl(server_.Url(""));
        return login;
    }

    onlinetest::TestInstall install_;
    onlinetest::RsaPair rsa_;
    nettest::LocalServer server_;
    std::mutex mutex_;
    std::atomic<int> keyRequests_{0};
    std::string user_, pass_, loginType_;
    std::multimap<std::string, std::string> loginQuery_;
};

}  // namespace

TEST_F(GansuFake, CodeThenLoginWithDecryptableValues) {
    auto login = Gansu();
    EXPECT_FALSE(login->IsYZMSent());
    ASSERT_TRUE(login->GetYZM("gsuser", "Gs+pw/=1")) << login->GetErrMsg();
    // The private key recovers both values: the Base64 arrived unchanged.
    EXPECT_EQ(user_, "gsuser");
    EXPECT_EQ(pass_, "Gs+pw/=1");
    EXPECT_TRUE(login->IsYZMSent());
    EXPECT_EQ(login->Ticket(), "TGC-42");

    login->SetYZM("8848");
    ASSERT_EQ(login->Login("gsuser", "Gs+pw/=1"), 0) << login->GetErrMsg();
    EXPECT_EQ(loginType_, "application/x-www-form-urlencoded");
    ASSERT_EQ(login->GetCompanyCount(), 2);
    auto list = login->GetCompanyList();
    EXPECT_EQ((*list)[0].main.base.QYSBH.Get(), "91620000MA7X");
    EXPECT_EQ((*list)[1].main.base.QYSBH.Get(), "620100000000002");  // empty credit code: the tax number
    EXPECT_EQ((*list)[1].main.base.QYMC.Get(), "甘肃二");
    // One key request for the whole object.
    EXPECT_EQ(keyRequests_.load(), 1);
}

TEST_F(GansuFake, RefusalsKeepTheServersMessage) {
    auto login = Gansu();
    EXPECT_FALSE(login->GetYZM("gsuser", "wrong"));
    EXPECT_EQ(login->GetErrMsg(), "服务端返回失败!详细信息： 用户名或密码错误");
    EXPECT_FALSE(login->IsYZMSent());
    // A login without a code request sends an empty ticket and is refused.
    EXPECT_EQ(login->Login("gsuser", "Gs+pw/=1"), -99);
    EXPECT_EQ(login->GetErrMsg(), "验证码错误");
    ASSERT_EQ(loginQuery_.count("dzswj_tgc"), 1u);
    EXPECT_EQ(loginQuery_.find("dzswj_tgc")->second, "");
    EXPECT_EQ(keyRequests_.load(), 1);
}

TEST_F(GansuFake, UnreachableServerFailsWithTheTransportText) {
    svc::Ref<TOnlineLogin_GanS> login(new TOnlineLogin_GanS);
    login->SetLoginUrl("http://127.0.0.1:" + std::to_string(nettest::ClosedPort()));
    EXPECT_FALSE(login->GetYZM("gsuser", "pw"));
    EXPECT_EQ(login->GetErrMsg(), "网络不通，请检查网络后重试。");
    EXPECT_EQ(login->Login("gsuser", "pw"), -1);
}

TEST_F(GansuFake, PagesOpenInTheWebPageDialogBelowTheServiceAddress) {
    std::vector<std::string> urls;
    SetWebPageDialogRunner([&](const std::string& url, const std::string& title) {
        urls.push_back(url + "|" + title);
        return false;
    });
    auto login = Gansu();
    login->OpenRegisterPage();
    login->OpenFindPwdPage();
    login->OpenFindUserPage();
    SetWebPageDialogRunner(nullptr);
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0], server_.Url("/ucenter/YhglPlat/pages/user/register.html?client=Y|"));
    EXPECT_EQ(urls[1], server_.Url("/ucenter/YhglPlat/pages/user/forgetPassword.html?client=Y|"));
    EXPECT_EQ(urls[2], server_.Url("/ucenter/YhglPlat/pages/user/findLoginName.html?client=Y|"));
}

TEST_F(GansuFake, LoginUrlSettingChoosesTheService) {
    install_.SysConfig("LoginUrl=" + server_.Url("") + "\r\n");
    svc::Ref<TOnlineLogin_GanS> login(new TOnlineLogin_GanS);
    EXPECT_EQ(login->GetLoginUrl(), server_.Url(""));
    EXPECT_TRUE(login->GetYZM("gsuser", "Gs+pw/=1")) << login->GetErrMsg();
}

TEST_F(GansuFake, NoPasswordOrRsaInputInLogsOrFiles) {
    auto login = Gansu();
    ASSERT_TRUE(login->GetYZM("gsuser", "Gs+pw/=1"));
    login->SetYZM("8848");
    ASSERT_EQ(login->Login("gsuser", "Gs+pw/=1"), 0);
    const std::string everything = install_.AllFiles();
    ASSERT_NE(everything.find("TOnlineLogin_GanS"), std::string::npos);
    EXPECT_EQ(everything.find("Gs+pw/=1"), std::string::npos);
    EXPECT_EQ(everything.find("calcRsa_"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(install_.dir().path() / "RSAConfig"));
}
