// The module's current online login chosen by "LoginType", the per-type
// factory, and the DoSMLogin export of the built module with its bounded
// buffers, against a fake single-sign-on server.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "portal/modules/onlinelogin/online_login_factory.h"
#include "portal/modules/onlinelogin/tests/online_test_env.h"

using namespace keelhub;

namespace {

class OnlineLoginSelection : public ::testing::Test {
protected:
    void TearDown() override { FreeOnlineLoginModule(); }
    onlinetest::TestInstall install_;
};

}  // namespace

TEST_F(OnlineLoginSelection, LoginTypeChoosesTheCurrentOnlineLogin) {
    struct Case {
        const char* setting;  // null: no such line
        int type;             // -1: no current online login
    } cases[] = {{nullptr, 0}, {"0", 0}, {"1", 1}, {"4", 4}, {"256", 0}, {"260", 4},
                 {"abc", 0},   {"2", -1}, {"3", -1}, {"5", -1}};
    for (const auto& c : cases) {
        install_.SysConfig(c.setting ? std::string("LoginType=") + c.setting + "\r\n" : std::string());
        FreeOnlineLogin();
        svc::Ref<IOnlineLogin> login = GetPrivilegeOnlineLogin();
        if (c.type < 0) {
            EXPECT_FALSE(login) << c.setting;
            continue;
        }
        ASSERT_TRUE(login) << (c.setting ? c.setting : "(none)");
        EXPECT_EQ(login->GetLoginType(), c.type) << (c.setting ? c.setting : "(none)");
        // The same object until it is freed.
        EXPECT_EQ(GetPrivilegeOnlineLogin().get(), login.get());
    }
}

TEST_F(OnlineLoginSelection, FactoryKeepsOneInstancePerType) {
    TLoginSingletonFactory& factory = LoginSingletonFactory();
    svc::Ref<IOnlineLogin> a, b, c, d;
    factory.GetLoginInstance(3, a);
    factory.GetLoginInstance(3, b);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->GetLoginType(), 3);
    EXPECT_TRUE(svc::QueryIntf<ICAOnlineLogin>(a));
    factory.GetLoginInstance(0, c);
    factory.GetLoginInstance(4, d);
    ASSERT_TRUE(c && d);
    EXPECT_NE(c.get(), d.get());
    EXPECT_EQ(d->GetLoginType(), 4);
    EXPECT_TRUE(svc::QueryIntf<IOnlineLoginParams>(d));
    svc::Ref<IOnlineLogin> none;
    factory.GetLoginInstance(9, none);
    EXPECT_FALSE(none);
    // A type registered again keeps its first class.
    factory.RegisterLoginClass(9, [] { return svc::Ref<IOnlineLogin>(); });
    factory.RegisterLoginClass(0, [] { return svc::Ref<IOnlineLogin>(); });
    factory.Clear();
    factory.GetLoginInstance(0, none);
    EXPECT_TRUE(none);
}

TEST_F(OnlineLoginSelection, DoSMLoginExportWritesWithinItsBuffers) {
    nettest::LocalServer server;
    int companies = 1;
    server.server().Get("/ssoserver/simpleLogin", [&](const httplib::Request& q, httplib::Response& r) {
        auto token = nlohmann::json::parse(portal::Base64DecryptStr(q.get_param_value("token")));
        if (token["password"] != "right") {
            r.set_content(R"({"success":false,"msgCode":3,"message":"密码错误"})", "application/json");
            return;
        }
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < companies; ++i)
            list.push_back({{"nsrsbhGs", "50010" + std::to_string(i)}, {"gsNsrmc", std::string(70, 'M')}});
        r.set_content(nlohmann::json({{"success", true}, {"data", nlohmann::json({{"nsrInfoList", list}}).dump()}}).dump(),
                      "application/json");
    });
    server.Start();
    install_.SysConfig("LoginType=0\r\nSsoLoginUrl=" + server.Url("") + "\r\n");

    winsys::ModuleHandle module = winsys::LoadModule(testkit::DistDir() + "/Modules/Keelhub.so");
    ASSERT_TRUE(module);
    using DoSMLoginFn = bool (*)(const char*, const char*, int, char*, char*);
    auto doLogin = winsys::GetExportAs<DoSMLoginFn>(module, "DoSMLogin");
    ASSERT_TRUE(doLogin);
    std::vector<char> error(5120, 0), company(5120, 0);
    std::strcpy(company.data(), "UNTOUCHED");
    EXPECT_FALSE(doLogin("clerk", "wrong", 0, error.data(), company.data()));
    EXPECT_STREQ(error.data(), "密码错误");
    EXPECT_STREQ(company.data(), "UNTOUCHED");

    std::fill(error.begin(), error.end(), 0);
    EXPECT_TRUE(doLogin("clerk", "right", 0, error.data(), company.data()));
    auto json = nlohmann::json::parse(std::string(company.data()));
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["sQYSBH"], "500100");

    // A list longer than the buffer is refused with a message, never cut.
    companies = 80;
    std::vector<char> guardedCompany(5120 + 16, 'G');
    guardedCompany[0] = 0;
    EXPECT_FALSE(doLogin("clerk", "right", 0, error.data(), guardedCompany.data()));
    EXPECT_NE(std::string(error.data()).find("缓冲区"), std::string::npos);
    for (size_t i = 5120; i < guardedCompany.size(); ++i) ASSERT_EQ(guardedCompany[i], 'G');
}
