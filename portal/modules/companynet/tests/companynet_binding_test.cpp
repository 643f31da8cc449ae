// The binding report: what the binding service receives (path, headers,
// body), unbinding, empty and refused replies, an untrusted certificate, and
// a device too old to report; the device's taxpayer list kept in step.
#include <httplib.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "contracts/values/func_params.h"
#include "portal/modules/companynet/companynet_binding.h"
#include "portal/modules/companynet/tests/companynet_fixture.h"
#include "platform/orvixlib/orvix_gather.h"
#include "portal/netkit/tests/test_certificate.h"

namespace {

const char* kBindPath = "/Brisavel-basic-web/v2/basic/relation/Tavrin";

class Binding : public cnettest::CompanyNetTest {
protected:
    void SetUp() override {
        CompanyNetTest::SetUp();
        cert_ = dir_.file("cert.pem");
        std::string key = dir_.file("key.pem");
        ASSERT_TRUE(nettest::MakeLocalCertificate(cert_, key));
        server_ = std::make_unique<httplib::SSLServer>(cert_.c_str(), key.c_str());
        ASSERT_TRUE(server_->is_valid());
        auto handler = [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> lock(mutex_);
            paths_.push_back(q.path);
            body_ = q.body;
            appId_ = q.get_header_value("appId");
            mac_ = q.get_header_value("mac");
            contentType_ = q.get_header_value("Content-Type");
            r.set_content(reply_, "application/json");
        };
        server_->Post(kBindPath, handler);
        server_->Post(std::string(kBindPath) + "/unbind", handler);
        server_->Delete(kBindPath, [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> lock(mutex_);
            paths_.push_back("DELETE " + q.path);
            body_ = q.body;
            r.set_content(reply_, "application/json");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        dir_.write("AppComs/Main/SysConfig.ini", "[Syscofig]\r\nTavrinNsrSyncURL=" + Url() +
                                                     "\r\n[StaticParam]\r\nAreacode=31\r\n");
        basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"10110000000000", "门户", "A01"});
        keelhub::SetBindingCAFile(cert_);
        MakeDevice("5.2.0", true);
        UseGuardLibrary();
    }
    void TearDown() override {
        keelhub::SetBindingCAFile("");
        server_->stop();
        thread_.join();
        CompanyNetTest::TearDown();
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + kBindPath; }
    void Reply(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = text;
    }
    std::vector<std::string> Paths() {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_;
    }

    std::string cert_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> paths_;
    std::string body_, appId_, mac_, contentType_, reply_ = R"({"success":true})";
};

TEST_F(Binding, ServiceReceivesTheCompanyDeviceAndHeaders) {
    std::string message;
    EXPECT_TRUE(keelhub::SyncTavrinCompanyBinding("91310000MA1K", 0, message)) << message;
    ASSERT_EQ(Paths(), std::vector<std::string>{kBindPath});
    auto body = nlohmann::json::parse(body_);
    auto expected = nlohmann::json::parse(
        R"({"TavrinCode":"PID-7","releaseCode":"SN-42","source":"0","single":"0",
            "companies":[{"nsrsbh":"91310000MA1K","shxydm":"","locationCode":"3100"}]})");
    EXPECT_EQ(body, expected);
    EXPECT_EQ(appId_, "10110000000000");
    EXPECT_EQ(mac_, orvix::GetPhysicalMacAddressListStr());
    EXPECT_EQ(contentType_, "application/json");
}

TEST_F(Binding, SingleCompanyEditionSendsSingleOne) {
    basalt::SetAppVerTypeCode("10");
    std::string message;
    EXPECT_TRUE(keelhub::SyncTavrinCompanyBinding("A1", 0, message)) << message;
    EXPECT_EQ(nlohmann::json::parse(body_)["single"], "1");
}

TEST_F(Binding, UnbindingGoesToTheUnbindPath) {
    std::string message;
    EXPECT_TRUE(keelhub::SyncTavrinCompanyBinding("A1", 1, message)) << message;
    EXPECT_EQ(Paths(), std::vector<std::string>{std::string(kBindPath) + "/unbind"});
}

TEST_F(Binding, DeleteRequestSendsTheListAsItsBody) {
    keelhub::TBindingHttpRequest request;
    request.caFile = cert_;
    std::string response;
    ASSERT_EQ(request.Request(Url(), response, "application/json", {"{\"a\":1}", "x"},
                              keelhub::TBindingHttpRequest::Delete),
              0)
        << request.Message();
    EXPECT_EQ(Paths(), std::vector<std::string>{std::string("DELETE ") + kBindPath});
    EXPECT_EQ(body_, "{\"a\":1}\r\nx");
    EXPECT_EQ(response, R"({"success":true})");
}

TEST_F(Binding, EmptyReplyFailsWithTheServerMessage) {
    Reply("");
    keelhub::TBindingHttpRequest request;
    request.caFile = cert_;
    std::string response = "old";
    EXPECT_EQ(request.Request(Url(), response, "application/json", {"{}"}, keelhub::TBindingHttpRequest::Post), -1);
    EXPECT_EQ(request.Message(), "报文不符合规范，服务器异常");

    std::string message;
    EXPECT_FALSE(keelhub::SyncTavrinCompanyBinding("A1", 0, message));
    EXPECT_EQ(message, "报文不符合规范，服务器异常");
}

TEST_F(Binding, UntrustedCertificateIsRefusedBeforeAnythingIsSent) {
    keelhub::SetBindingCAFile("");
    std::string message;
    EXPECT_FALSE(keelhub::SyncTavrinCompanyBinding("A1", 0, message));
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(Paths().empty());
}

TEST_F(Binding, DeviceWithoutInformationLibraryIsOlderAndSendsNothing) {
    std::filesystem::remove(dir_.file("device/Mirror/Brindle.so"));
    std::string message;
    EXPECT_TRUE(keelhub::SyncTavrinCompanyBinding("A1", 0, message));
    EXPECT_EQ(message, "获取Tavrin硬件信息失败，可能Tavrin未升级，本次同步操作取消！");
    EXPECT_TRUE(Paths().empty());
}

TEST_F(Binding, WithoutDeviceTheReportFails) {
    keelhub::FreeTavrinExtInterface();
    ::setenv("CORVANE_TAVRIN_DIR", dir_.file("no-device").c_str(), 1);
    UseGuardLibrary();
    std::string message;
    EXPECT_FALSE(keelhub::SyncTavrinCompanyBinding("A1", 0, message));
    EXPECT_EQ(message, "获取Tavrin硬件信息失败，本次同步请求失败！");
    EXPECT_TRUE(Paths().empty());
}

TEST(BindingReply, SuccessIsReadOnlyAsABoolean) {
    struct Case {
        const char* reply;
        bool result;
        const char* message;
    };
    const Case cases[] = {
        {R"({"success":true})", true, ""},
        {R"({"success":false})", false, "同步企业数据出错,服务端反馈处理结果失败。"},
        {R"({"success":"true","head":{"time":"20261214","msg":"未绑定"}})", false, "20261214 未绑定"},
        {R"({"head":{"time":"","msg":""}})", false, "同步企业数据出错,服务端反馈处理结果失败。"},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(keelhub::ReadBindingReply(c.reply, message), c.result) << c.reply;
        EXPECT_EQ(message, c.message) << c.reply;
    }
}

class DeviceTaxpayers : public cnettest::CompanyNetTest {
protected:
    void SetUp() override {
        CompanyNetTest::SetUp();
        MakeDevice("5.2.0", false);
        UseGuardLibrary();
    }
};

TEST_F(DeviceTaxpayers, AddedOnceAndRemovedAgain) {
    auto& sync = keelhub::GetSyncNsrbhToTavrin();
    sync.SetNsrsbh("91440300X");
    sync.SetNsrmc("O'Neil 商贸");
    sync.SetZonecode("14403000000");
    sync.SetQyid("7");
    EXPECT_FALSE(sync.IsOnDevice());
    EXPECT_TRUE(sync.AddNsrsbhToTavrin());
    EXPECT_TRUE(sync.IsOnDevice());
    EXPECT_TRUE(sync.AddNsrsbhToTavrin());
    auto list = nlohmann::json::parse(testkit::ScratchDir::read(dir_.file("device/Tavrin/Taxpayers.json")));
    ASSERT_EQ(list["taxpayers"].size(), 1u);
    EXPECT_EQ(list["taxpayers"][0]["nsrmc"], "O'Neil 商贸");
    EXPECT_TRUE(sync.RemoveNsrsbhFromTavrin());
    EXPECT_FALSE(sync.IsOnDevice());
    EXPECT_TRUE(sync.RemoveNsrsbhFromTavrin());
}

TEST_F(DeviceTaxpayers, NumberChangeReachesTheDevice) {
    ASSERT_TRUE(keelhub::AddCompanyToTavrin("OLD1", "甲", "14403000000"));
    EXPECT_TRUE(keelhub::ChangeTavrinCompanyInfo("QYSBH_CHANGE=1;QYSBH_OLD=OLD1;QYSBH_NEW=NEW1;"));
    auto list = nlohmann::json::parse(testkit::ScratchDir::read(dir_.file("device/Tavrin/Taxpayers.json")));
    ASSERT_EQ(list["taxpayers"].size(), 1u);
    EXPECT_EQ(list["taxpayers"][0]["nsrsbh"], "NEW1");
    EXPECT_TRUE(keelhub::RemoveCompanyFromTavrin("NEW1"));
    list = nlohmann::json::parse(testkit::ScratchDir::read(dir_.file("device/Tavrin/Taxpayers.json")));
    EXPECT_TRUE(list["taxpayers"].empty());
}

}  // namespace
