// Entering an application that the URL list offers but that is not
// installed: the container has it fetched from a local HTTPS application
// centre, checked and installed by the stand-in installer, loads its new
// record and enters it; a failed deployment enters nothing.
#include <httplib.h>
#include <zip.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "contracts/portal/tavrin_device.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "portal/netkit/tests/test_certificate.h"
#include "portal/shell/deploy/deploy_deployment.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/tests/container_fixture.h"

namespace {

namespace dp = harrowport::deploy;

std::string ContainerDeployZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    std::string manifest;
    auto add = [&](const std::string& name, const std::string& bytes) {
        char* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
        std::memcpy(copy, bytes.data(), bytes.size());
        zip_file_add(z, name.c_str(), zip_source_buffer(z, copy, bytes.size(), 1), ZIP_FL_OVERWRITE);
    };
    for (const auto& [name, bytes] : files) {
        add(name, bytes);
        manifest += name + "\n";
    }
    add("setup.manifest", manifest);
    zip_close(z);
    return testkit::ScratchDir::read(path);
}

class ContainerDeployTest : public frametest::ContainerFixture {
protected:
    void SetUp() override {
        ContainerFixture::SetUp();
        const std::string cert = dir_.file("tls/cert.pem"), key = dir_.file("tls/key.pem");
        winsys::ForceDirectories(dir_.file("tls"));
        ASSERT_TRUE(nettest::MakeLocalCertificate(cert, key));
        server_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        ASSERT_TRUE(server_->is_valid());
        // The package installs the application's enciphered record.
        const std::string record = testkit::ScratchDir::read(Enciphered(
            "pkgsrc/Demo.app",
            frametest::AppFile("DM", "<SUBAPPNAME>示例应用</SUBAPPNAME><PRODUCTCODE>PDM</PRODUCTCODE><VERSION>1.0</VERSION>"
                                     "<ROOTPATH>AppModules\\DEMO\\</ROOTPATH><ENABLE>1</ENABLE><VISIBLE>1</VISIBLE>"
                                     "<MAINVIEW><MODULECODE>DM01</MODULECODE></MAINVIEW><MODULES><MODULE>"
                                     "<MODULECODE>DM01</MODULECODE><DLL_NAME>" FAKE_VIEW_MODULE
                                     "</DLL_NAME></MODULE></MODULES>")));
        winsys::ForceDirectories(dir_.file("pkg"));
        package_ = ContainerDeployZip(dir_.file("pkg/demo.zip"), {{"AppComs/Main/Demo.app", record}});
        server_->Get("/Brisavel-basic-web/basic/app/details", [this](const httplib::Request& q, httplib::Response& r) {
            ++centreCalls_;
            {
                std::lock_guard<std::mutex> lock(asked_);
                userInfos_.push_back(q.get_param_value("userInfo"));
            }
            const std::string md5 = centreMd5_.empty() ? dp::GetFileMD5Hex(dir_.file("pkg/demo.zip")) : centreMd5_;
            r.set_content(R"({"head":{"code":"00000000","msg":"","time":"t"},"body":{"appUrl":"https://127.0.0.1:)" +
                              std::to_string(port_) + R"(/pkg/demo.zip","appVersion":"1.0","md5Code":")" + md5 +
                              R"("}})",
                          "application/json");
        });
        server_->Get("/pkg/demo.zip", [this](const httplib::Request&, httplib::Response& r) {
            ++packageGets_;
            r.set_content(package_, "application/zip");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        dir_.write("AppComs/YYZX/AppUrls.json",
                   R"({"Version":"1","appUrls":[{"id":"P-DEMO","appcode":"DM","desc":"示例应用","ver":1,)"
                   R"("url":"","md5":"","AppCenterID":"AC-DEMO"}]})");
        dp::TDeployEnv env;
        env.programFolder = root_;
        env.urlListFiles = {root_ + "AppComs/YYZX/AppUrls.json"};
        env.appCenterTemplate = "https://127.0.0.1:" + std::to_string(port_) +
                                "/Brisavel-basic-web/basic/app/details?appCode=%s&userInfo=%s";
        env.areaCode = "1101";
        env.taxNumber = "91110000TEST";
        env.caFile = cert;
        env.installerProgram = FRAME_DEPLOY_SETUP;
        env.confirm = [this](const std::string& q) {
            questions_.push_back(q);
            return answer_;
        };
        env.inform = [this](const std::string& t) { informs_.push_back(t); };
        // Known applications and the reload after the installation are the
        // container's own.
        dp::SetDeployEnv(env);
    }
    void TearDown() override {
        server_->stop();
        thread_.join();
        dp::SetDeployEnv({});
        ContainerFixture::TearDown();
    }

    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::string package_, centreMd5_;
    std::atomic<int> centreCalls_{0};
    std::atomic<int> packageGets_{0};
    bool answer_ = true;
    std::vector<std::string> questions_, informs_;
    std::mutex asked_;
    std::vector<std::string> userInfos_;  // of the centre's requests, in order
};

// The centre is asked for the company current at each query: after a
// company change the next query names the new company and its area.
TEST_F(ContainerDeployTest, TheCentreIsAskedForTheCompanyCurrentAtEachQuery) {
    dir_.write("AppComs/YYZX/AppUrls.json",
               R"({"Version":"1","appUrls":[{"id":"P-DEMO","appcode":"DM","desc":"示例应用","ver":1,)"
               R"("url":"","md5":"","AppCenterID":"AC-DEMO"},{"id":"P-DN","appcode":"DN","desc":"另一应用",)"
               R"("ver":1,"url":"","md5":"","AppCenterID":"AC-DN"}]})");
    dp::TDeployEnv& env = dp::GetDeployEnv();
    env.areaCode.clear();
    env.taxNumber.clear();
    answer_ = false;  // the clerk declines: only the centre's answers matter here
    WriteContainerInstallation();
    LoadContainer();
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    company->setStringParameter("QYSBH", "91110108MA01C4HN0X");
    company->setStringParameter("ZONECODE", "11101");
    std::string params;
    EXPECT_EQ(harrowport::ExecuteDiffAppsFunc("DM", "", false, true, params), -1);
    company->setStringParameter("QYSBH", "91440300MA5OTHER02");
    company->setStringParameter("ZONECODE", "24403");
    params.clear();
    EXPECT_EQ(harrowport::ExecuteDiffAppsFunc("DN", "", false, true, params), -1);
    std::lock_guard<std::mutex> lock(asked_);
    EXPECT_EQ(userInfos_, (std::vector<std::string>{R"({"locationCode":"110100","nsrsbh":"91110108MA01C4HN0X"})",
                                                    R"({"locationCode":"440300","nsrsbh":"91440300MA5OTHER02"})"}));
    for (const char* k : {"QYSBH", "ZONECODE"}) company->delParameter(k);
}

TEST_F(ContainerDeployTest, OfferedApplicationIsInstalledThenEntered) {
    WriteContainerInstallation();
    LoadContainer();
    ASSERT_EQ(harrowport::GetAppContainer().GetSubAppInfo("DM"), nullptr);
    std::string params;
    ASSERT_EQ(harrowport::ExecuteDiffAppsFunc("DM", "", false, true, params), 0)
        << (informs_.empty() ? LogText() : informs_.back());
    EXPECT_EQ(questions_, std::vector<std::string>{"您确定要下载并安装「示例应用」吗？"});
    EXPECT_TRUE(informs_.empty());
    ASSERT_NE(harrowport::GetAppContainer().GetSubAppInfo("DM"), nullptr) << "the new record was loaded";
    EXPECT_FALSE(dp::NeedAppTobeInstalled("DM"));
    EXPECT_EQ(FakeCount(0), 1) << "its view was initialised";
    EXPECT_EQ(keys_, std::vector<std::string>{"DM"}) << "and shown in a tab";

    // Entering it again installs nothing again.
    params.clear();
    ASSERT_EQ(harrowport::ExecuteDiffAppsFunc("DM", "", false, true, params), 0);
    EXPECT_EQ(centreCalls_, 1);
}

TEST_F(ContainerDeployTest, ThePortalsChangedApplicationsRoutineBringsTheNewApplicationInOrEndsSilently) {
    for (const bool succeeds : {true, false}) {
        Reset();
        dp::SetDeployEnv(dp::GetDeployEnv());
        std::filesystem::remove(root_ + "AppComs/Main/Demo.app");  // installed by the first round
        informs_.clear();
        keys_.clear();
        WriteContainerInstallation();
        LoadContainer();
        std::vector<std::string> loaded;
        harrowport::TAppFrameWork& fw = harrowport::GetAppFrameWork();
        fw.InitChangesSunApp = [&] {
            std::string error;
            if (!harrowport::GetAppContainer().DynLoadSubAppInfo(loaded, error)) return false;
            return succeeds;
        };
        std::string params;
        const int entered = harrowport::ExecuteDiffAppsFunc("DM", "", false, true, params);
        fw.InitChangesSunApp = nullptr;
        EXPECT_EQ(loaded, std::vector<std::string>{"DM"}) << succeeds;
        EXPECT_NE(basalt::GetMainFrameDataVO()->getStringParameter("DLCS_ALLAppCodeLst", "").find("DM"),
                  std::string::npos)
            << "the main-frame values list the new application";
        if (succeeds) {
            EXPECT_EQ(entered, 0);
            EXPECT_EQ(keys_, std::vector<std::string>{"DM"});
        } else {
            EXPECT_EQ(entered, -1);
            EXPECT_TRUE(informs_.empty()) << "the routine logs its own failure: " << informs_.front();
            EXPECT_TRUE(keys_.empty());
        }
    }
}

TEST_F(ContainerDeployTest, FailedOrRefusedDeploymentEntersNothing) {
    const struct {
        const char* what;
        const char* md5;
        bool answer;
        size_t informs;
    } cases[] = {
        {"wrong digest", "0123456789ABCDEF0123456789ABCDEF", true, 1},
        {"user said no", "", false, 0},
    };
    for (const auto& c : cases) {
        Reset();
        auto env = dp::GetDeployEnv();
        dp::SetDeployEnv(env);  // no status cached from the last case
        centreMd5_ = c.md5;
        answer_ = c.answer;
        informs_.clear();
        navigationEnabled_.clear();
        WriteContainerInstallation();
        LoadContainer();
        std::string params;
        EXPECT_EQ(harrowport::ExecuteDiffAppsFunc("DM", "", false, true, params), -1) << c.what;
        EXPECT_EQ(informs_.size(), c.informs) << c.what;
        EXPECT_EQ(harrowport::GetAppContainer().GetSubAppInfo("DM"), nullptr) << c.what;
        EXPECT_FALSE(winsys::FileExists(root_ + "AppComs/Main/Demo.app")) << c.what;
        EXPECT_TRUE(dp::NeedAppTobeInstalled("DM")) << c.what;
        EXPECT_EQ(FakeCount(0), 0) << c.what;
        EXPECT_TRUE(keys_.empty()) << c.what;
        EXPECT_EQ(navigationEnabled_, std::vector<bool>{true}) << c.what << ": the left menu is enabled again";
    }
}

TEST_F(ContainerDeployTest, ApplicationNeitherInstalledNorOfferedIsRefusedWithoutAsking) {
    WriteContainerInstallation();
    LoadContainer();
    std::string params;
    EXPECT_EQ(harrowport::ExecuteDiffAppsFunc("QQ", "", false, true, params), -1);
    EXPECT_TRUE(questions_.empty());
    EXPECT_EQ(centreCalls_, 0);
}

// The portal runs from the portable device, whose guard library sits in the
// device's Tavrin/ folder and holds the application's package.
class ContainerDeviceDeployTest : public ContainerDeployTest {
protected:
    void SetUp() override {
        ContainerDeployTest::SetUp();
        device_ = dir_.file("device");
        winsys::ForceDirectories(device_ + "/Tavrin");
        std::filesystem::copy_file(FRAME_WARDLOCK_MODULE, device_ + "/Tavrin/Wardlock.so");
        ::setenv("CORVANE_TAVRIN_DIR", device_.c_str(), 1);
        basalt::SetTavrinGeneration(5);
    }
    void TearDown() override {
        basalt::SetTavrinGeneration(0);
        ::unsetenv("CORVANE_TAVRIN_DIR");
        ContainerDeployTest::TearDown();
    }
    int HoldOnDevice(const std::string& version) {
        winsys::ModuleHandle guard = winsys::LoadModule(device_ + "/Tavrin/Wardlock.so");
        if (!guard) return -100;
        auto add = winsys::GetExportAs<portal::tavrin::Fn4>(guard, "TavrinAddApp");
        std::vector<char> buffer(portal::tavrin::kAppPackageBufferBytes, '\0');
        const std::string params = "AppId=P-DEMO;AppVersion=" + version + ";AppPath=" + dir_.file("pkg/demo.zip") + ";";
        std::copy(params.begin(), params.end(), buffer.begin());
        const int result = add ? add(nullptr, nullptr, nullptr, buffer.data()) : -101;
        winsys::FreeModule(guard);
        return result;
    }
    std::string device_;
};

TEST_F(ContainerDeviceDeployTest, PackageOnTheDeviceIsInstalledWithoutDownloadOrQuestion) {
    ASSERT_EQ(HoldOnDevice("1.0"), 0);
    WriteContainerInstallation();
    LoadContainer();
    std::string params;
    ASSERT_EQ(harrowport::ExecuteDiffAppsFunc("DM", "", false, true, params), 0)
        << (informs_.empty() ? LogText() : informs_.back());
    EXPECT_EQ(packageGets_, 0);
    EXPECT_TRUE(questions_.empty());
    EXPECT_NE(harrowport::GetAppContainer().GetSubAppInfo("DM"), nullptr);
    EXPECT_FALSE(dp::NeedAppTobeInstalled("DM"));
}

}  // namespace
