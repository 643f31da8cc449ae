// The Chongqing CA-device login with a software stand-in of the CA control:
// the PIN check before any request, the two signed requests with the
// device's client authentication, the reuse of an opened device, and the
// listener's plug-in and pull-out reports.
#include <gtest/gtest.h>

#include <stdexcept>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/basalt/runtime.h"
#include "portal/modules/onlinelogin/ca_login_cq.h"
#include "portal/modules/onlinelogin/tests/online_test_env.h"

using namespace keelhub;

namespace {

// A CA control in memory: PIN "1234", user list of five lines.
struct SoftCAState {
    std::atomic<bool> present{true}, presenceFails{false};
    std::atomic<int> opens{0}, randoms{0}, clientAuths{0}, presenceAsks{0};
    std::string userList = "u1||u2||SoftProvider||SoftContainer||end";
    std::string serverResultSeen;
};

class SoftCACryptCtl : public ICACryptCtl {
public:
    explicit SoftCACryptCtl(std::shared_ptr<SoftCAState> s) : s_(std::move(s)) {}
    TCryptCtlResult OpenDevice(const std::string& provider, const std::string& container, int,
                               const std::string& pin) override {
        ++s_->opens;
        return provider == "SoftProvider" && container == "SoftContainer" && pin == "1234" ? Ok("") : Err("打开设备失败");
    }
    TCryptCtlResult GenRandom(int) override { return Ok("RND" + std::to_string(++s_->randoms)); }
    TCryptCtlResult ClientAuth(const std::string& serverResult) override {
        ++s_->clientAuths;
        s_->serverResultSeen = serverResult;
        return Ok("SIGNED(" + serverResult + ")");
    }
    TCryptCtlResult GetCertInfo(const std::string&, int command) override {
        switch (command) {
            case 1: return Ok("AB12CD");
            case 27: return Ok("重庆软证书公司");
            case 71: return Ok("91500000SOFT0001");
            default: return Err("未知命令");
        }
    }
    bool IsDevicePresent() override {
        ++s_->presenceAsks;
        if (s_->presenceFails) throw std::runtime_error("设备控件无响应");
        return s_->present;
    }
    TCryptCtlResult VerifyPin(const std::string& pin) override {
        if (!s_->present) return Err("未检测到CA设备");
        return pin == "1234" ? Ok("") : Err("口令错误，还剩5次");
    }
    TCryptCtlResult GetFileUserList() override { return Ok(s_->userList); }

private:
    static TCryptCtlResult Ok(std::string r) { return {0, "", std::move(r)}; }
    static TCryptCtlResult Err(std::string e) { return {1, std::move(e), ""}; }
    std::shared_ptr<SoftCAState> s_;
};

class CALoginFake : public ::testing::Test {
protected:
    void SetUp() override {
        SetCADeviceFactories({[this] { return std::unique_ptr<ICACryptCtl>(new SoftCACryptCtl(state_)); }, nullptr});
        server_.server().Post(R"(/dkdj/service/csslogin/(\w+))", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> lock(mutex_);
            ops_.push_back(q.matches[1]);
            bodies_.push_back(nlohmann::json::parse(q.body));
            if (q.matches[1] == "caws") {
                r.set_content(R"({"type":"SUCCESS","data":{"strResult":"SRV-CHALLENGE","authcode":"AUTH-9"}})",
                              "application/json");
            } else {
                r.set_content(R"({"type":"SUCCESS","data":{"yhxm":"钱七","nsrsbh":"91500000SOFT0001",)"
                              R"("nsrmc":"重庆软证书公司","djxh":"101","zgsws":"15001"}})",
                              "application/json");
            }
        });
        server_.Start();
    }
    void TearDown() override { SetCADeviceFactories(DefaultCADeviceFactories()); }
    svc::Ref<TCALogin_CQ> CALogin() {
        svc::Ref<TCALogin_CQ> login(new TCALogin_CQ);
        login->SetLoginUrl(server_.Url(""));
        login->SetListenInterval(10);
        login->SetHandlerRunner([](std::function<void()> fn) { fn(); });
        return login;
    }

    onlinetest::TestInstall install_;
    std::shared_ptr<SoftCAState> state_ = std::make_shared<SoftCAState>();
    nettest::LocalServer server_;
    std::mutex mutex_;
    std::vector<std::string> ops_;
    std::vector<nlohmann::json> bodies_;
};

bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

}  // namespace

TEST_F(CALoginFake, PinThenTwoSignedRequestsGiveTheCompany) {
    // The debug bypass of client authentication no longer exists.
    install_.SysConfig("CADebug=1\r\n");
    auto login = CALogin();
    ASSERT_TRUE(login->initLogin());
    ASSERT_EQ(login->Login("ignored", "1234"), 0) << login->GetErrMsg();
    ASSERT_EQ(ops_, (std::vector<std::string>{"caws", "casfyz"}));
    EXPECT_EQ(bodies_[0]["ca"], "ab12cd");  // serial number in lower case
    EXPECT_EQ(bodies_[0]["nsrsbh"], "91500000SOFT0001");
    EXPECT_EQ(bodies_[0]["cryptcode"], "RND1");
    EXPECT_EQ(bodies_[0]["jqm"], "");
    EXPECT_EQ(bodies_[1]["authcode"], "AUTH-9");
    EXPECT_EQ(bodies_[1]["clientauth"], "SIGNED(SRV-CHALLENGE)");
    EXPECT_EQ(state_->clientAuths.load(), 1);
    EXPECT_EQ(login->GetLoginUserName(), "钱七");
    ASSERT_EQ(login->GetCompanyCount(), 1);
    EXPECT_EQ((*login->GetCompanyList())[0].main.base.QYMC.Get(), "重庆软证书公司");
    std::string name;
    login->GetCANsrmc(name);
    EXPECT_EQ(name, "重庆软证书公司");

    // A second login reuses the opened device and asks only for new random data.
    ASSERT_EQ(login->Login("", "1234"), 0);
    EXPECT_EQ(state_->opens.load(), 1);
    EXPECT_EQ(bodies_[2]["cryptcode"], "RND2");
}

TEST_F(CALoginFake, StatusWindowTellsEachStepAndClosesAfterIt) {
    std::vector<std::string> steps;
    int open = 0;
    basalt::SetSplashHooks({[&](const std::string& text) {
                                steps.push_back(text);
                                ++open;
                            },
                            [&] { --open; }});
    auto login = CALogin();
    ASSERT_TRUE(login->initLogin());
    EXPECT_EQ(login->Login("", "1234"), 0) << login->GetErrMsg();
    std::string name;
    login->GetCANsrmc(name);
    login->GetCANsrmc(name);  // cached: no device call, no status
    basalt::SetSplashHooks({});
    EXPECT_EQ(steps, (std::vector<std::string>{"正在校验CA口令，请稍候...", "正在获取CA序列号，请稍候...",
                                               "正在读取纳税人识别号，请稍候...", "正在生成校验数据，请稍候...",
                                               "正在校验密码，请稍后...", "正在校验密码，请稍后...",
                                               "正在读取纳税人名称，请稍候..."}));
    EXPECT_EQ(open, 0);

    // A wrong PIN still closes the status window.
    steps.clear();
    basalt::SetSplashHooks({[&](const std::string& text) {
                                steps.push_back(text);
                                ++open;
                            },
                            [&] { --open; }});
    EXPECT_EQ(login->Login("", "9999"), -1);
    basalt::SetSplashHooks({});
    EXPECT_EQ(steps, std::vector<std::string>{"正在校验CA口令，请稍候..."});
    EXPECT_EQ(open, 0);
}

TEST_F(CALoginFake, FailuresBeforeAnyRequest) {
    auto login = CALogin();
    ASSERT_TRUE(login->initLogin());
    EXPECT_EQ(login->Login("", "9999"), -1);
    EXPECT_EQ(login->GetErrMsg(), "口令错误，还剩5次");
    EXPECT_TRUE(ops_.empty());

    state_->userList = "a||b||c";
    auto short_ = CALogin();
    ASSERT_TRUE(short_->initLogin());
    EXPECT_EQ(short_->Login("", "1234"), -1);
    EXPECT_EQ(short_->GetErrMsg(), "获取设备信息异常，请联系服务提供商。");
    EXPECT_TRUE(ops_.empty());

    SetCADeviceFactories({});
    auto none = CALogin();
    EXPECT_FALSE(none->initLogin());
    EXPECT_EQ(none->GetErrMsg(), "CA设备控件未提供，无法使用CA登录");
}

TEST_F(CALoginFake, ListenerReportsEachPlugInAndPullOutOnce) {
    auto login = CALogin();
    ASSERT_TRUE(login->initLogin());
    std::atomic<int> ins{0}, outs{0};
    auto ca = svc::QueryIntf<ICAOnlineLogin>(static_cast<IOnlineLogin*>(login.get()));
    ASSERT_TRUE(ca);
    ca->SetCAEvents([&] { ++ins; }, [&] { ++outs; });
    ASSERT_TRUE(WaitFor([&] { return ins == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // several passes
    EXPECT_EQ(ins.load(), 1);
    EXPECT_EQ(outs.load(), 0);

    state_->present = false;
    ASSERT_TRUE(WaitFor([&] { return outs == 1; }));
    // A pull-out forgets the device: the next login must initialise again.
    EXPECT_EQ(login->Login("", "1234"), -1);
    state_->present = true;
    ASSERT_TRUE(login->initLogin());
    ASSERT_TRUE(WaitFor([&] { return ins == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(ins.load(), 2);
    EXPECT_EQ(outs.load(), 1);
}

TEST_F(CALoginFake, AFailingPresenceQuestionReportsNothing) {
    auto login = CALogin();
    ASSERT_TRUE(login->initLogin());
    std::atomic<int> ins{0}, outs{0};
    auto ca = svc::QueryIntf<ICAOnlineLogin>(static_cast<IOnlineLogin*>(login.get()));
    ASSERT_TRUE(ca);
    ca->SetCAEvents([&] { ++ins; }, [&] { ++outs; });
    ASSERT_TRUE(WaitFor([&] { return ins == 1; }));
    state_->presenceFails = true;
    const int asked = state_->presenceAsks;
    ASSERT_TRUE(WaitFor([&] { return state_->presenceAsks >= asked + 3; }));
    EXPECT_EQ(outs.load(), 0) << "the device was not pulled out";
    state_->presenceFails = false;
    // The device still counts as initialised and plugged in.
    EXPECT_EQ(login->Login("", "1234"), 0) << login->GetErrMsg();
    EXPECT_EQ(ins.load(), 1);
}

TEST_F(CALoginFake, PagesAndDriverDownload) {
    std::vector<std::string> opened;
    SetOnlineLoginUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto login = CALogin();
    EXPECT_TRUE(login->doBeforeLogin());  // no device yet: the driver page
    ASSERT_TRUE(login->initLogin());
    EXPECT_FALSE(login->doBeforeLogin());
    EXPECT_TRUE(login->OpenCAHelpPage());
    // Without a USB-key library the password page address cannot be asked for.
    EXPECT_FALSE(login->OpenChangeCAPwdPage());
    EXPECT_EQ(login->GetErrMsg(), "未获取到相关参数!");
    SetOnlineLoginUrlOpener(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0].find("/downloadFile?type=drive"), std::string::npos);
    EXPECT_NE(opened[1].find("/bsfw/fwq/bgxz/rjxz/201603/cahelp.doc"), std::string::npos);
}

// Support staff find each device and service step in the logs.
TEST_F(CALoginFake, DeviceAndServiceStepsReachTheLogs) {
    auto login = CALogin();
    ASSERT_TRUE(login->initLogin());
    ASSERT_EQ(login->Login("", "1234"), 0) << login->GetErrMsg();
    EXPECT_NE(install_.AllFiles().find("TCQCA.GetKJYWR 校验CA服务器认证：SRV-CHALLENGE"), std::string::npos);
    for (int step : {0, 6, 11, 12})
        EXPECT_NE(install_.AllFiles().find("GetCACompanyInfo " + std::to_string(step) + " "), std::string::npos) << step;

    state_->userList = "a||b||c";
    auto short_ = CALogin();
    ASSERT_TRUE(short_->initLogin());
    EXPECT_EQ(short_->Login("", "1234"), -1);
    EXPECT_NE(install_.AllFiles().find("TCQCA.GetKJYWR 解析GetFileUserList异常：a||b||c"), std::string::npos);
}

TEST_F(CALoginFake, PinNeverReachesALog) {
    auto login = CALogin();
    ASSERT_TRUE(login->initLogin());
    ASSERT_EQ(login->Login("", "1234"), 0);
    EXPECT_EQ(login->Login("", "98765"), -1);
    const std::string everything = install_.AllFiles();
    ASSERT_NE(everything.find("TCALogin_CQ.Login"), std::string::npos);
    EXPECT_EQ(everything.find("98765"), std::string::npos);
    EXPECT_EQ(everything.find("Pwd:["), std::string::npos);
}

namespace {

class SoftUsbKey : public ICAUsbKey {
public:
    bool GetKeyNumber(const std::string& keyType, int index, std::string& keyNumber) override {
        keyNumber = keyType == "MHWS" && index == 1 ? "KEY-77" : "";
        return !keyNumber.empty();
    }
    bool GetCertSerial(const std::string& keyType, const std::string& keyNumber, const std::string& appId,
                       std::string& serial) override {
        serial = keyType == "MHWS" && keyNumber == "KEY-77" && appId == "CTAIS001" ? "SER-1" : "";
        return !serial.empty();
    }
};

}  // namespace

TEST_F(CALoginFake, ChangePasswordPageAddressComesFromTheEtaxService) {
    nettest::LocalServer etax;
    std::string postData, contentType;
    etax.server().Post("/ajax.sword", [&](const httplib::Request& q, httplib::Response& r) {
        postData = q.get_param_value("postData");
        contentType = q.get_header_value("Content-Type");
        r.set_content(R"({"data":[{"name":"x","value":"1"},{"name":"url","value":"https://etax.example/ca/pwd"}]})",
                      "application/json");
    });
    etax.Start();
    install_.SysConfig("CQEtaxUrl=" + etax.Url("") + "\r\n");
    SetCADeviceFactories({[this] { return std::unique_ptr<ICACryptCtl>(new SoftCACryptCtl(state_)); },
                          [] { return std::unique_ptr<ICAUsbKey>(new SoftUsbKey); }});
    std::vector<std::string> opened;
    SetOnlineLoginUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto login = CALogin();
    ASSERT_TRUE(login->initLogin());
    EXPECT_TRUE(login->OpenChangeCAPwdPage()) << login->GetErrMsg();
    SetOnlineLoginUrlOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://etax.example/ca/pwd"});
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    auto body = nlohmann::json::parse(postData);
    EXPECT_EQ(body["nsrsbh"], "91500000SOFT0001");
    EXPECT_EQ(body["zsxlh"], "SER-1");
    EXPECT_EQ(body["icnumber"], "KEY-77");
    EXPECT_EQ(body["keyType"], "MHWS");
    EXPECT_EQ(body["ctrl"], "WBLoginCtrl_cammcz");
    const std::string logs = install_.AllFiles();
    EXPECT_NE(logs.find("ARequestStream.DataString = postData="), std::string::npos);
    EXPECT_NE(logs.find("AResponseStream.DataString = {\"data\""), std::string::npos);
}
