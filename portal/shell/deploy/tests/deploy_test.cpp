// Deployment of an offered application against a local HTTPS application
// centre and mirror with a test certificate, run through the stand-in
// installer; and the URL list, name rules, file copy and progress block.
#include <gtest/gtest.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <filesystem>
#include <thread>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include "contracts/portal/tavrin_device.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/process.h"
#include "platform/winsys/shared_memory.h"
#include "platform/winsys/text.h"
#include "portal/netkit/proxy_settings.h"
#include "portal/netkit/tests/test_certificate.h"
#include "portal/shell/deploy/deploy_app_centre.h"
#include "portal/shell/deploy/deploy_deployment.h"
#include "portal/shell/deploy/deploy_download.h"
#include "portal/shell/deploy/deploy_itd_strings.h"
#include "portal/shell/deploy/deploy_share_mem.h"
#include "portal/shell/deploy/deploy_tavrin_store.h"

using namespace harrowport::deploy;
namespace fs = std::filesystem;

namespace {

// A zip package holding "setup.manifest" and the named files.
std::string MakeDeployPackage(const std::string& path, const std::string& manifest,
                              const std::vector<std::pair<std::string, std::string>>& files) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    auto add = [&](const std::string& name, const std::string& bytes) {
        // libzip reads the buffer only at zip_close, after this lambda has returned, so it gets a
        // heap copy and frees it itself (last argument 1). The extra byte keeps malloc from being
        // asked for 0 bytes when the content is empty.
        char* copy = static_cast<char*>(malloc(bytes.size() + 1));
        memcpy(copy, bytes.data(), bytes.size());
        zip_source_t* src = zip_source_buffer(z, copy, bytes.size(), 1);
        zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
    };
    // The manifest is stored as given and is not compared with the files, so a test can list a
    // file that the package lacks.
    add("setup.manifest", manifest);
    for (auto& [n, b] : files) add(n, b);
    // The archive is written here; reading it back has to come after.
    zip_close(z);
    return testkit::ScratchDir::read(path);
}

// Runs a whole deployment inside one scratch folder. One local HTTPS server plays both the
// application centre and the package mirror, the real installer program is started as a process,
// and the user's dialogs are replaced by callbacks that record their texts. Tests change the flags
// below, or fetch, edit and set the environment again, before calling PerformDeployment.
class DeployFlow : public ::testing::Test {
protected:
    void SetUp() override {
        cert_ = dir_.file("cert.pem");
        std::string key = dir_.file("key.pem");
        // The certificate is made anew for each test and handed to the deployment as caFile, so
        // certificate checking stays switched on.
        ASSERT_TRUE(nettest::MakeLocalCertificate(cert_, key));
        server_ = std::make_unique<httplib::SSLServer>(cert_.c_str(), key.c_str());
        ASSERT_TRUE(server_->is_valid());
        good_ = MakeDeployPackage(dir_.file("good.zip"), "AppComs/Demo/demo.app\nModules/Demo.so\n",
                                  {{"AppComs/Demo/demo.app", "[APP]\nCODE=DEMO\n"}, {"Modules/Demo.so", "module"}});
        // The manifest names Modules/Missing.so, which is not in the archive: the download is
        // whole, yet the installer must fail with exit code 4.
        broken_ = MakeDeployPackage(dir_.file("broken.zip"), "AppComs/Demo/demo.app\nModules/Missing.so\n",
                                    {{"AppComs/Demo/demo.app", "[APP]\n"}});
        // The handler reads the fixture's members at request time. That is why it can use port_,
        // which is known only after the bind below, and why a test may change the answer after
        // SetUp.
        server_->Get("/Brisavel-basic-web/basic/app/details", [this](const httplib::Request& q, httplib::Response& r) {
            ++centreCalls_;
            lastAppCode_ = q.get_param_value("appCode");
            lastUserInfo_ = q.get_param_value("userInfo");
            // Unless a test sets its own digest, it is computed from whichever package is being
            // served, so a broken package still passes the MD5 check and gets as far as the
            // installer.
            std::string md5 = centreMd5_.empty() ? Md5Of(Package()) : centreMd5_;
            r.set_content(R"({"head":{"code":")" + centreCode_ + R"(","msg":"产品不存在","time":"t"},)"
                          R"("body":{"appUrl":"https://127.0.0.1:)" + std::to_string(port_) +
                              R"(/pkg/demo.zip","appVersion":"3.1.0","md5Code":")" + md5 + R"(","appSize":12}})",
                          "application/json");
        });
        server_->Get("/pkg/demo.zip", [this](const httplib::Request& q, httplib::Response& r) {
            // httplib answers HEAD requests through the same handler; only real fetches are to be
            // counted.
            if (q.method == "GET") ++packageGets_;
            std::string body = Package();
            if (!chunked_) {
                r.set_content(body, "application/zip");
                return;
            }
            // The body is captured by value because the provider runs after the handler has
            // returned. Chunked transfer sends no Content-Length. A body of 5000 bytes would go
            // out as 4096 and then 904, with done() in the second call since 4096 + 4096 is past
            // the end.
            r.set_chunked_content_provider("application/zip", [body](size_t offset, httplib::DataSink& sink) {
                if (offset < body.size()) sink.write(body.data() + offset, std::min<size_t>(4096, body.size() - offset));
                if (offset + 4096 >= body.size()) sink.done();
                return true;
            });
        });
        // Binding comes before the thread starts, so the port is known here; the loop then waits
        // about two seconds at most for the server to run.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        program_ = dir_.file("prog");
        fs::create_directories(program_);
        // The entry has neither url nor md5, only an AppCenterID, so the address and the digest
        // have to come from the centre.
        dir_.write("prog/AppComs/YYZX/AppUrls.json",
                   R"({"Version":"1","appUrls":[{"id":"P-DEMO","appcode":"DEMO","desc":"示例应用","ver":3,)"
                   R"("url":"","md5":"","AppCenterID":"AC-DEMO"}]})");
        TDeployEnv env;
        env.programFolder = program_;
        env.urlListFiles = {program_ + "/AppComs/YYZX/AppUrls.json"};
        env.appCenterTemplate = "https://127.0.0.1:" + std::to_string(port_) +
                                "/Brisavel-basic-web/basic/app/details?appCode=%s&userInfo=%s";
        env.areaCode = "1101";
        env.taxNumber = "91110000TEST";
        env.caFile = cert_;
        env.installerProgram = DEPLOY_SETUP_PROGRAM;
        // The user agrees to every question; the recorded texts show whether and what was asked.
        env.confirm = [this](const std::string& q) {
            questions_.push_back(q);
            return true;
        };
        env.inform = [this](const std::string& t) { informs_.push_back(t); };
        env.splash = [this](const std::string& t) { splashes_.push_back(t); };
        env.isSubAppKnown = [](const std::string&) { return false; };
        // Counts the reloads and reports success each time.
        env.initChangedSubApps = [this](const std::string&) { return ++reloads_ > 0; };
        SetDeployEnv(env);
    }
    // stop() makes listen_after_bind return, so it must precede join(). The environment is shared
    // by the process and is emptied for the next test.
    void TearDown() override {
        server_->stop();
        thread_.join();
        SetDeployEnv({});
    }
    std::string Package() const { return serveBroken_ ? broken_ : good_; }
    // Uses the deployment's own file digest, so expected values have the same form as those it
    // compares.
    static std::string Md5Of(const std::string& bytes) {
        testkit::ScratchDir d;
        return GetFileMD5Hex(d.write("f", bytes));
    }
    bool Installed() const { return fs::exists(program_ + "/Modules/Demo.so"); }
    // With an error code, a missing TempDeploy folder gives an empty list instead of an exception.
    std::vector<std::string> TempDeployFiles() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(program_ + "/TempDeploy", ec)) out.push_back(e.path().string());
        return out;
    }

    testkit::ScratchDir dir_;
    std::string cert_, program_, good_, broken_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    // The counters are raised on the server's threads and read on the test's, hence atomic.
    std::atomic<int> centreCalls_{0};
    std::atomic<int> packageGets_{0};
    std::string lastAppCode_, lastUserInfo_;
    std::string centreCode_ = "00000000", centreMd5_;
    bool serveBroken_ = false, chunked_ = false;
    std::vector<std::string> questions_, informs_, splashes_;
    int reloads_ = 0;
};

// "zz" is in no URL list, so the answer comes from the list alone and the centre is not called.
TEST_F(DeployFlow, UnknownCodeNeedsNoInstallation) {
    EXPECT_FALSE(NeedAppTobeInstalled("zz"));
    EXPECT_FALSE(PerformDeployment("zz"));
    EXPECT_EQ(centreCalls_, 0);
}

// The micro portal's own URL list is read before the program folder's.
TEST_F(DeployFlow, TheMicroPortalsUrlListComesBeforeTheProgramFolders) {
    // Same id and code as in the program folder's list, with another description: the text of the
    // question then tells which list was used.
    dir_.write("prog/MP/AppComs/YYZX/AppUrls.json",
               R"({"Version":"1","appUrls":[{"id":"P-DEMO","appcode":"DEMO","desc":"微门户的应用","ver":3,)"
               R"("url":"","md5":"","AppCenterID":"AC-DEMO"}]})");
    basalt::SetSubAppPath("MP", program_ + "/MP/");
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P-MP", "微门户", "MP"});
    TDeployEnv env = GetDeployEnv();
    // The fixture names one list file outright; clearing it makes the deployment look for the
    // lists itself, where the micro portal's path comes in.
    env.urlListFiles.clear();
    SetDeployEnv(env);
    EXPECT_TRUE(NeedAppTobeInstalled("DEMO"));
    EXPECT_TRUE(PerformDeployment("DEMO")) << (informs_.empty() ? "" : informs_.back());
    EXPECT_EQ(questions_, std::vector<std::string>{"您确定要下载并安装「微门户的应用」吗？"});
    // The micro portal's information outlives the test and would lead later ones to this scratch
    // folder.
    basalt::SetMicroPortalInfo(std::nullopt);
}

// Follows the full path: question, request to the centre, download, MD5 check, installer, reload
// and clean-up. A second call must then find nothing to do.
TEST_F(DeployFlow, OfferedApplicationIsFetchedOverVerifiedTlsCheckedAndInstalled) {
    EXPECT_TRUE(NeedAppTobeInstalled("demo"));  // the code's letter case does not matter
    ASSERT_TRUE(PerformDeployment("DEMO")) << (informs_.empty() ? "" : informs_.back());
    EXPECT_TRUE(informs_.empty());
    EXPECT_TRUE(Installed());
    EXPECT_EQ(testkit::ScratchDir::read(program_ + "/AppComs/Demo/demo.app"), "[APP]\nCODE=DEMO\n");
    EXPECT_FALSE(NeedAppTobeInstalled("DEMO"));
    EXPECT_EQ(reloads_, 1);
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0], "您确定要下载并安装「示例应用」吗？");
    EXPECT_EQ(lastAppCode_, "AC-DEMO");
    // The area code "1101" reaches the centre padded with zeros to six digits.
    EXPECT_EQ(lastUserInfo_, R"({"locationCode":"110100","nsrsbh":"91110000TEST"})");
    // While the centre is asked, the clerk is told so; then it closes.
    const auto asking = std::find(splashes_.begin(), splashes_.end(), "正在获取「示例应用」相关信息，请稍候。");
    ASSERT_NE(asking, splashes_.end());
    ASSERT_NE(asking + 1, splashes_.end());
    // An empty splash text is the signal to close the splash.
    EXPECT_EQ(*(asking + 1), "");
    // The installer's progress arrived through its block, up to the end.
    EXPECT_NE(std::find(splashes_.begin(), splashes_.end(), "正在安装「示例应用」 100%"), splashes_.end());
    EXPECT_TRUE(TempDeployFiles().empty());  // the package is removed afterwards
    EXPECT_TRUE(PerformDeployment("DEMO"));  // already installed: nothing fetched again
    EXPECT_EQ(centreCalls_, 1);
}

TEST_F(DeployFlow, WrongMd5InstallsNothingAndNamesTheDownloadedFile) {
    // A well-formed digest that the served package does not have: the download succeeds and only
    // the comparison fails.
    centreMd5_ = "0123456789ABCDEF0123456789ABCDEF";
    EXPECT_FALSE(PerformDeployment("DEMO"));
    EXPECT_FALSE(Installed());
    ASSERT_EQ(informs_.size(), 1u);
    const std::string prefix = "下载「示例应用」失败：下载文件[" + program_ + "/TempDeploy/";
    const std::string suffix = "demo.zip]Md5校验失败。";
    EXPECT_EQ(informs_[0].rfind(prefix, 0), 0u) << informs_[0];
    // Asserted first, because the substr further down would start before the text if the message
    // were too short.
    ASSERT_GE(informs_[0].size(), prefix.size() + 5 + suffix.size());
    EXPECT_EQ(informs_[0].size(), prefix.size() + 5 + suffix.size()) << informs_[0];  // five base-32 digits
    EXPECT_EQ(informs_[0].substr(informs_[0].size() - suffix.size()), suffix);
    EXPECT_TRUE(NeedAppTobeInstalled("DEMO"));
    // The centre's answer stays cached for the next attempt.
    EXPECT_FALSE(PerformDeployment("DEMO"));
    // Still 1 after two attempts: the second one reused the first answer.
    EXPECT_EQ(centreCalls_, 1);
}

// The installer stages demo.app, finds Modules/Missing.so absent, removes what it staged and exits
// with 4. So neither file is in place, no reload happens and the application still counts as
// needed.
TEST_F(DeployFlow, InstallerExitingWithAnErrorLeavesTheApplicationNotInstalled) {
    serveBroken_ = true;
    EXPECT_FALSE(PerformDeployment("DEMO"));
    ASSERT_EQ(informs_.size(), 1u);
    EXPECT_EQ(informs_[0].rfind("安装「示例应用」失败：", 0), 0u) << informs_[0];
    EXPECT_TRUE(NeedAppTobeInstalled("DEMO"));
    EXPECT_FALSE(fs::exists(program_ + "/AppComs/Demo/demo.app"));  // nothing half-installed
    EXPECT_EQ(reloads_, 0);
}

TEST_F(DeployFlow, UntrustedCentreCertificateIsRefused) {
    auto env = GetDeployEnv();
    // Without the test's own certificate file nothing vouches for the server, the TLS connection
    // fails, and the user reads the same text as for a lost network.
    env.caFile.clear();
    SetDeployEnv(env);
    EXPECT_FALSE(PerformDeployment("DEMO"));
    ASSERT_EQ(informs_.size(), 1u);
    EXPECT_EQ(informs_[0], "网络不通，请您确认网络连接正常后重试！");
    EXPECT_FALSE(Installed());
}

// The package comes chunked, without a length announced, so the transfer must end by the end of
// the body and not by a byte count.
TEST_F(DeployFlow, UnknownPackageSizeStillDownloadsAndInstalls) {
    chunked_ = true;
    ASSERT_TRUE(PerformDeployment("DEMO")) << (informs_.empty() ? "" : informs_.back());
    EXPECT_TRUE(Installed());
}

// Two kinds of refusal. With code 10000001 the centre was asked once and its own message is shown;
// with an empty area code the deployment stops before any request, so the count stays 0.
TEST_F(DeployFlow, CentreRefusalsReachTheUser) {
    struct Case {
        std::string code, area, expected;
        int calls;
    };
    for (const auto& c : std::vector<Case>{{"10000001", "1101", "产品不存在", 1},
                                           {"00000000", "", "获取应用详情请求url失败：地区代码或税号为空", 0}}) {
        centreCode_ = c.code;
        // The fixture serves both rows, so the counter and the recorded texts start afresh for
        // each.
        centreCalls_ = 0;
        informs_.clear();
        auto env = GetDeployEnv();
        env.areaCode = c.area;
        SetDeployEnv(env);
        EXPECT_FALSE(PerformDeployment("DEMO"));
        ASSERT_EQ(informs_.size(), 1u);
        EXPECT_EQ(informs_[0], c.expected);
        EXPECT_EQ(centreCalls_, c.calls);
        EXPECT_FALSE(Installed());
    }
}

TEST(DeployNames, InnoBlockNameIsLowerCaseWithSeparatorsAsUnderscores) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {R"(C:\Program Files\Corvane\TempDeploy\0A1BCApp.ZIP)", "inno_c__program files_corvane_tempdeploy_0a1bcapp.zip"},
        {R"(D:\\\a\\b/C.exe)", "inno_d__a_b_c.exe"},
        {"/home/User/x.zip", "inno__home_user_x.zip"},
    };
    // Second row step by step: lower case and "/" to "\" give d:\\\a\\b\c.exe; three backslashes
    // become one, then two become one, giving d:\a\b\c.exe; last, ":" and "\" turn into "_", which
    // leaves two underscores after the d.
    for (const auto& c : cases) EXPECT_EQ(InnoSharedMemoryName(c.path), c.name) << c.path;
}

// Short codes are filled with zeros on the right and long ones cut, but an empty code stays empty
// and does not become 000000.
TEST(DeployNames, LocationCodeIsPaddedOrCutToSix) {
    EXPECT_EQ(NormalizeLocationCode("11"), "110000");
    EXPECT_EQ(NormalizeLocationCode("12345678"), "123456");
    EXPECT_EQ(NormalizeLocationCode(""), "");
}

TEST(DeployNames, UniqueFileNameTakesFiveBase32DigitsAndAvoidsExistingFiles) {
    testkit::ScratchDir d;
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        std::string p = MakeUniqueFileName(d.str(), "pkg.zip");
        std::string name = fs::path(p).filename().string();
        // Five digits plus the seven characters of "pkg.zip".
        ASSERT_EQ(name.size(), 12u);
        // The set holds capitals only, so the first character outside it is the "p" of "pkg.zip"
        // at index 5; this proves that the five before it are base-32 digits.
        EXPECT_EQ(name.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUV"), 5u) << name;
        EXPECT_FALSE(fs::exists(p));
        // The name is only proposed, not created. Writing the file makes it taken, so the next
        // round has to find another.
        d.write(name, "x");
        seen.insert(name);
    }
    EXPECT_EQ(seen.size(), 20u);
}

// The null entry must be skipped without harm. "rpt" matches A1 and A2 in the first file and B1 in
// the second; the first match in the first file wins. ver is a JSON number and still reads as the
// text "3".
TEST(DeployUrlList, LookupsIgnoreCaseFirstEntryWinsAndValuesReadAsText) {
    testkit::ScratchDir d;
    std::string sub = d.write("sub/AppUrls.json",
                              R"({"appUrls":[null,{"id":"A1","appcode":"Rpt","ver":3,"desc":"报表"},)"
                              R"({"id":"A2","appcode":"RPT"}]})");
    std::string prog = d.write("prog/AppUrls.json", R"({"appUrls":[{"id":"B1","appcode":"RPT"}]})");
    TAppUrlsHelper h({sub, prog});
    std::string id;
    const auto* e = h.FindByAppCode("rpt", id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(id, "A1");
    EXPECT_EQ(e->ver(), "3");
    EXPECT_EQ(e->desc(), "报表");
    // A2 loses the lookup by code to A1 but is still found by its own id, again in any letter
    // case.
    EXPECT_NE(h.FindByID("a2"), nullptr);
    EXPECT_EQ(h.FindByAppCode("none", id), nullptr);
    // A miss clears the id left by the earlier hit.
    EXPECT_EQ(id, "");
    // A list written in the system code page reads the same.
    TAppUrlsHelper gbk({d.write("gbk/AppUrls.json", winsys::Utf8ToGbk(R"({"appUrls":[{"id":"G","desc":"报表"}]})"))});
    ASSERT_NE(gbk.FindByID("g"), nullptr);
    EXPECT_EQ(gbk.FindByID("g")->desc(), "报表");
    // A list file that does not exist counts as an empty list, not as an error.
    TAppUrlsHelper missing({d.file("nowhere.json")});
    EXPECT_EQ(missing.FindByID("A1"), nullptr);
}

// Valid JSON is not enough: an answer with a head but no body is refused as well. appSize is read
// as a number, the digest as text.
TEST(DeployCentreAnswer, ParseNeedsJsonWithHeadAndBody) {
    EXPECT_FALSE(TAppCenterResponse("not json").Parse());
    EXPECT_FALSE(TAppCenterResponse(R"({"head":{"code":"00000000"}})").Parse());
    TAppCenterResponse ok(R"({"head":{"code":"00000000","msg":"ok"},"body":{"appUrl":"u","appSize":42,"md5Code":"m"}})");
    ASSERT_TRUE(ok.Parse());
    EXPECT_EQ(ok.body.appSize, 42);
    EXPECT_EQ(ok.body.md5Code, "m");
}

TEST(DeployFiles, BlockCopyReportsEachBlockAndKeepsTheLength) {
    testkit::ScratchDir d;
    std::string src = d.write("a", std::string(16385, 'x'));
    std::vector<int> percents;
    ASSERT_TRUE(CopyFileBlocks(src, d.file("b"), [&](int64_t, int p) { percents.push_back(p); }));
    // 16385 bytes make a block of 16384 and one of 1. After the first, 16384 * 100 / 16385 is 99
    // in whole numbers; the last gives 100.
    EXPECT_EQ(percents, (std::vector<int>{99, 100}));
    EXPECT_EQ(fs::file_size(d.file("b")), 16385u);
    std::string empty = d.write("e", "");
    // The empty source must still cut the old content away, leaving a file of length 0.
    d.write("c", "old content");
    EXPECT_TRUE(CopyFileBlocks(empty, d.file("c")));
    EXPECT_EQ(fs::file_size(d.file("c")), 0u);
    // The missing source is noticed before the destination is opened.
    EXPECT_FALSE(CopyFileBlocks(d.file("none"), d.file("c")));
}

// Two objects in one process stand for the two sides. The process id in the name keeps parallel
// runs from meeting in the same block.
TEST(DeployFiles, ProgressBlockIsPrivateAndSharedByName) {
    TShareMemoryFile first("inno_test_block_" + std::to_string(::getpid()), 1024);
    EXPECT_FALSE(first.AlreadyExisted());
    // strcpy also writes the closing zero at which ReadText stops.
    std::strcpy(static_cast<char*>(first.Data()), "Per=40;");
    TShareMemoryFile second("inno_test_block_" + std::to_string(::getpid()), 1024);
    EXPECT_TRUE(second.AlreadyExisted());
    EXPECT_EQ(second.ReadText(), "Per=40;");
    struct stat st{};
    // On Linux a POSIX shared memory object shows up as a file below /dev/shm, where its access
    // rights can be read.
    std::string shm = "/dev/shm" + winsys::SharedMemory::ObjectName("inno_test_block_" + std::to_string(::getpid()));
    ASSERT_EQ(::stat(shm.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The block's event starts set, is reset by the wait that sees it, and is
// set again by the installer each time it writes its progress.
TEST(DeployFiles, ProgressBlocksEventWakesItsReaderWhenTheInstallerWrites) {
    EXPECT_EQ(ShareMemoryEventName("inno_c\\pkgs\\a.exe"), "sharemem_inno_c_pkgs_a.exe");
    testkit::ScratchDir d;
    const std::string target = d.file("prog");
    fs::create_directories(target);
    const std::string package = d.file("plain.zip");
    MakeDeployPackage(package, "a.txt\n", {{"a.txt", "a"}});
    // Created before the installer starts, since that only opens an existing block. The name comes
    // from the same package path that is passed as its first argument.
    TShareMemoryFile block(InnoSharedMemoryName(package), 1024);
    // The event is made set, so the first wait succeeds at once; that wait resets it, so the
    // second one finds nothing. From here on only the installer can set it.
    EXPECT_TRUE(block.WaitFor(0)) << "made set";
    EXPECT_FALSE(block.WaitFor(0)) << "the wait that saw it reset it";
    int code = -1;
    int pid = winsys::StartProcess(DEPLOY_SETUP_PROGRAM, {package, "/VERYSILENT", "/DIR=" + target});
    ASSERT_GT(pid, 0);
    ASSERT_EQ(winsys::WaitProcess(pid, 10000, &code), winsys::WaitStatus::Exited);
    EXPECT_EQ(code, 0);
    // The last value written stays readable after the installer has exited, because this object
    // still holds the block.
    EXPECT_EQ(block.ReadText(), "Per=100");
    EXPECT_TRUE(block.WaitFor(0)) << "the installer woke the reader";
}

// The unit changes exactly at 1024. Bytes and KB are whole numbers, while MB has two decimals.
// Status 404 has a text of its own, and 418 shows the general form with the number.
TEST(DeployDownload, ByteSizesAndStatusTexts) {
    EXPECT_EQ(FormatByteSize(1023), std::make_pair(std::string("1023"), std::string("B")));
    EXPECT_EQ(FormatByteSize(1024), std::make_pair(std::string("1"), std::string("KB")));
    EXPECT_EQ(FormatByteSize(1048576), std::make_pair(std::string("1.00"), std::string("MB")));
    EXPECT_EQ(DownloadStatusText(404), "未找到文件");
    EXPECT_EQ(DownloadStatusText(418), "HTTP错误[418]");
}

}  // namespace

namespace {

TEST_F(DeployFlow, DebugModeKeepsThePackageAndGivesTheInstallerALog) {
    auto env = GetDeployEnv();
    env.debugMode = true;
    SetDeployEnv(env);
    ASSERT_TRUE(PerformDeployment("DEMO"));
    auto kept = TempDeployFiles();
    ASSERT_EQ(kept.size(), 1u);
    // The kept file is the untouched download, byte for byte.
    EXPECT_EQ(testkit::ScratchDir::read(kept[0]), good_);
    std::vector<std::string> logs;
    for (auto& e : fs::directory_iterator(program_ + "/Log")) logs.push_back(e.path().filename().string());
    ASSERT_EQ(logs.size(), 1u);
    // The log is named after the package's unique file name and the id of the process that
    // deploys, here the test itself, not the installer's.
    const std::string stem = fs::path(kept[0]).stem().string() + "_" + std::to_string(::getpid()) + ".log";
    EXPECT_EQ(logs[0], stem);
}

// The first package really contains ../outside.txt, so the extraction would succeed if the name
// were not refused; 5 is the exit code for such a name. The other rows stop earlier, at the
// arguments or at opening the archive.
TEST(DeployInstaller, RefusesWhatItMustAndInstallsNothingOutsideItsFolder) {
    testkit::ScratchDir d;
    const std::string target = d.file("prog");
    fs::create_directories(target);
    const std::string escape = MakeDeployPackage(d.file("escape.zip"), "../outside.txt\n", {{"../outside.txt", "x"}}),
                      plain = MakeDeployPackage(d.file("plain.zip"), "a.txt\n", {{"a.txt", "a"}});
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{d.file("escape.zip"), "/VERYSILENT", "/DIR=" + target}, 5},
        {{d.file("plain.zip"), "/DIR=" + target}, 2},                    // never without the silent mode
        {{d.file("plain.zip"), "/VERYSILENT"}, 2},                       // no folder
        {{d.file("nothing.zip"), "/VERYSILENT", "/DIR=" + target}, 3},  // no package
    };
    for (const auto& c : cases) {
        int code = -1;
        int pid = winsys::StartProcess(DEPLOY_SETUP_PROGRAM, c.args, {}, nullptr);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(winsys::WaitProcess(pid, 10000, &code), winsys::WaitStatus::Exited);
        EXPECT_EQ(code, c.exitCode) << c.args[0];
    }
    // The target is a folder directly below the scratch folder, so ".." would have led to this
    // very path.
    EXPECT_FALSE(fs::exists(d.file("outside.txt")));
    EXPECT_TRUE(fs::is_empty(target));
    // A quoted folder, as a command line would give it, still lands in the folder.
    int code = -1;
    // The arguments are passed one by one with no shell between, so the quotes reach the installer
    // as characters and it has to strip them itself.
    int pid = winsys::StartProcess(DEPLOY_SETUP_PROGRAM, {d.file("plain.zip"), "/VERYSILENT", "/DIR=\"" + target + "\""});
    ASSERT_EQ(winsys::WaitProcess(pid, 10000, &code), winsys::WaitStatus::Exited);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(testkit::ScratchDir::read(target + "/a.txt"), "a");
}

TEST(DeployDownload, MirrorThatAnswersGoesFirstAndFailuresNameTheStatus) {
    httplib::Server server;
    std::atomic<int> missingGets{0};
    server.Get("/missing.bin", [&](const httplib::Request& q, httplib::Response& r) {
        // HEAD requests reach this handler too; counting GET alone shows whether the file itself
        // was ever fetched from here.
        if (q.method == "GET") ++missingGets;
        r.status = 404;
    });
    server.Get("/ok.bin", [](const httplib::Request&, httplib::Response& r) { r.set_content("payload", "text/plain"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread t([&] { server.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    testkit::ScratchDir d;

    TISDownloadHelper dl;
    dl.AddFile(base + "/missing.bin", d.file("a.bin"), 0);
    // The mirror is added to the file queued just before. The first address answers 404, the
    // mirror answers with content.
    dl.AddMirror(base + "/ok.bin");
    EXPECT_EQ(dl.DownloadFiles(), 0);
    EXPECT_EQ(testkit::ScratchDir::read(d.file("a.bin")), "payload");
    // Files that were fetched leave the queue.
    EXPECT_TRUE(dl.Queue().empty());
    EXPECT_EQ(missingGets, 0);  // the answering mirror was fetched first

    TISDownloadHelper bad;
    bad.AddFile(base + "/missing.bin", d.file("b.bin"), 0);
    // With no other source the run fails with 3, the status text carries the reason, and the file
    // stays queued.
    EXPECT_EQ(bad.DownloadFiles(), 3);
    EXPECT_EQ(bad.EnsureUIModel().StatusText, "下载失败[未找到文件]");
    EXPECT_EQ(bad.Queue().size(), 1u);
    server.stop();
    t.join();
}

// A loopback server whose /slow.bin sends a chunk, then holds the rest of
// the body until released (or a deadline passes), as a slow mirror does.
struct SlowMirror {
    httplib::Server server;
    std::thread thread;
    // sending is set by the server after the first piece, released by the test when the rest may
    // follow. releasedInTime records whether that came before the deadline, so a test can tell a
    // real release from a wait that ran out.
    std::atomic<bool> sending{false}, released{false}, releasedInTime{false};
    std::string base;
    SlowMirror() {
        server.Get("/slow.bin", [this](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
                // Returning true without done() makes httplib call again, now with offset 6, and
                // that second call does the waiting.
                if (offset == 0) {
                    sink.write("first-", 6);
                    sending = true;
                    return true;
                }
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (!released && std::chrono::steady_clock::now() < deadline) {
                    // When the client has gone the provider ends here, and releasedInTime stays
                    // false.
                    if (!sink.is_writable()) return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                releasedInTime = released.load();
                sink.write("rest", 4);
                sink.done();
                return true;
            });
        });
        int port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        base = "http://127.0.0.1:" + std::to_string(port);
    }
    // released comes first so that a waiting provider can finish; stop and join follow while the
    // flags it reads still exist.
    ~SlowMirror() {
        released = true;
        server.stop();
        thread.join();
    }
};

// The server holds the second part until the timer fires, and the timer can fire only if
// DownloadFiles keeps an event loop running on this thread. Were it to block, the server would
// wait out its five seconds and releasedInTime would be false.
TEST(DeployDownload, WindowThreadKeepsHandlingEventsDuringASlowTransfer) {
    SlowMirror mirror;
    testkit::ScratchDir d;
    TISDownloadHelper dl;
    dl.AddFile(mirror.base + "/slow.bin", d.file("slow.bin"), 6);
    // A timer of the window thread: only an event loop running during the
    // transfer lets it fire while the server is still sending.
    QTimer timer;
    bool firedMidTransfer = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (mirror.sending && !mirror.released) {
            firedMidTransfer = true;
            mirror.released = true;
        }
    });
    timer.start(10);
    std::vector<bool> progressOnWindowThread;
    // Records for each callback whether it ran on the application's thread, so handlers may touch
    // windows.
    dl.OnStatus = [&](int) { progressOnWindowThread.push_back(QThread::currentThread() == qApp->thread()); };
    EXPECT_EQ(dl.DownloadFiles(), 0);
    EXPECT_TRUE(firedMidTransfer);
    EXPECT_TRUE(mirror.releasedInTime);
    EXPECT_EQ(testkit::ScratchDir::read(d.file("slow.bin")), "first-rest");
    // The event loop used during the transfer must not leave the process marked as quitting.
    EXPECT_FALSE(EngineQuitFlag());
    ASSERT_FALSE(progressOnWindowThread.empty());
    EXPECT_TRUE(std::all_of(progressOnWindowThread.begin(), progressOnWindowThread.end(), [](bool b) { return b; }));
}

// The quit flag stays set for the rest of the process: the scenario runs in
// a process of its own and answers by its exit code.
TEST(DeployDownloadDeathTest, QuitWhileWaitingForTheTransferGivesOne) {
    // In this style the child starts the test program afresh instead of only forking, so it does
    // not inherit a copy of a process with threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's exit code tells which check failed: 10 plus the result for a result other than
    // 1, 20 for a missing quit flag, 21 when the transfer was not cut short or the queue does not
    // hold both files, 22 for the status text, 30 for the watchdog. Only 0 passes.
    EXPECT_EXIT(
        {
            SlowMirror mirror;
            testkit::ScratchDir d;
            TISDownloadHelper dl;
            dl.AddFile(mirror.base + "/slow.bin", d.file("slow.bin"), 6);
            dl.AddFile(mirror.base + "/slow.bin", d.file("second.bin"), 6);
            QTimer timer;
            QObject::connect(&timer, &QTimer::timeout, [&] {
                // Quits only once the first piece was sent, so that the quit falls in the middle
                // of the transfer.
                if (mirror.sending) QCoreApplication::quit();
            });
            int result = -1;
            // The download starts once the event loop runs (the quit needs a
            // loop to end); no window is waited for. A watchdog ends the
            // scenario with its own code should the quit never come.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            QObject::connect(&watchdog, &QTimer::timeout, [] { std::_Exit(30); });
            watchdog.start(60000);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&] {
                    timer.start(10);
                    result = dl.DownloadFiles();
                },
                Qt::QueuedConnection);
            QCoreApplication::exec();
            int code = 0;
            if (result != 1) code = 10 + result;
            else if (!EngineQuitFlag()) code = 20;
            else if (mirror.releasedInTime || dl.Queue().size() != 2) code = 21;
            else if (dl.EnsureUIModel().StatusText.rfind("下载失败[", 0) != 0) code = 22;
            mirror.released = true;
            std::fflush(nullptr);
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// A port on which nothing listens: bound without listening, then closed, so
// a connection is refused at once.
int DeployDeadPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    // Port 0 lets the system choose a free port, and getsockname tells which one it was. If either
    // call fails the answer is 0.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// Nothing listens on the proxy's port, so a request that goes by the proxy fails while the centre
// itself would have answered. The centre's count of 0 proves the route taken.
TEST_F(DeployFlow, CentreRequestsGoThroughThePortalProxyWhenItIsSwitchedOn) {
    netkit::TProxyInfor info;
    info.ProxyEnable = true;
    // Mode 0 is an HTTP proxy.
    info.ProxyMode = 0;
    info.ProxyServer = "127.0.0.1";
    info.ProxyPort = DeployDeadPort();
    const std::string file = dir_.file("proxy.ini");
    ASSERT_TRUE(netkit::SetProxyInfor(info, netkit::kPortalProxySection, file));
    auto env = GetDeployEnv();
    env.portalProxyFile = file;
    SetDeployEnv(env);
    EXPECT_FALSE(PerformDeployment("DEMO"));
    ASSERT_EQ(informs_.size(), 1u);
    EXPECT_EQ(informs_[0], "网络不通，请您确认网络连接正常后重试！");
    EXPECT_EQ(centreCalls_, 0);  // the request went to the proxy, not the centre

    info.ProxyEnable = false;  // switched off: straight to the centre
    // Only the file changes, and the environment is not set again: the proxy settings are read
    // anew for the next deployment.
    ASSERT_TRUE(netkit::SetProxyInfor(info, netkit::kPortalProxySection, file));
    informs_.clear();
    ASSERT_TRUE(PerformDeployment("DEMO")) << (informs_.empty() ? "" : informs_.back());
    EXPECT_EQ(centreCalls_, 1);
}

TEST_F(DeployFlow, DownloadsGoThroughTheirProxy) {
    auto env = GetDeployEnv();
    // Only the downloads get the dead proxy. The centre is still reached directly, so its count is
    // 1, while no fetch of the package arrives.
    env.downloadProxy = DownloadSystemProxy(0, "127.0.0.1", DeployDeadPort(), "");
    SetDeployEnv(env);
    EXPECT_FALSE(PerformDeployment("DEMO"));
    ASSERT_EQ(informs_.size(), 1u);
    EXPECT_EQ(informs_[0].rfind("下载「示例应用」失败：下载失败[", 0), 0u) << informs_[0];
    EXPECT_EQ(centreCalls_, 1);
    EXPECT_EQ(packageGets_, 0);
    EXPECT_FALSE(Installed());
}

// Each row gives the portal's settings and the proxy expected from them. Modes 0, 1 and 2 mean
// HTTP, SOCKS4 and SOCKS5; any other mode, an empty host or the switch turned off mean no proxy.
// Only HTTP with a user asks for basic authentication, while SOCKS4 carries the user without it.
TEST(DeployProxy, CentreProxyFollowsThePortalSettings) {
    using K = netkit::THttpProxy;
    struct Case {
        bool enabled;
        int mode;
        std::string host, user;
        int port;
        K::Kind kind;
        bool basicAuth;
        std::string wantUser;
        int wantPort;
    } cases[] = {
        {false, 0, "p", "u", 8080, K::None, false, "", 80},
        {true, 0, "p", "", 8080, K::Http, false, "", 8080},
        {true, 0, "p", "  ", 3128, K::Http, false, "", 3128},  // a blank user is no user
        {true, 0, "p", "u", 0, K::Http, true, "u", 80},        // no port number: 80
        {true, 1, "p", "u", 1080, K::Socks4, false, "u", 1080},
        {true, 2, "p", "", 1080, K::Socks5, false, "", 1080},
        {true, 7, "p", "u", 1080, K::None, false, "", 80},
        {true, 0, "", "u", 1080, K::None, false, "", 80},
    };
    for (const auto& c : cases) {
        K p = AppCentreProxy(c.enabled, c.mode, c.host, c.port, c.user, "pw");
        EXPECT_EQ(p.kind, c.kind) << c.mode << c.user;
        EXPECT_EQ(p.basicAuth, c.basicAuth) << c.mode << c.user;
        EXPECT_EQ(p.user, c.wantUser) << c.mode << c.user;
        // Port and password matter only when there is a proxy, so the 80 in the rows without one
        // is not compared.
        if (c.kind != K::None) {
            EXPECT_EQ(p.port, c.wantPort);
            // Without a user the password is dropped as well.
            EXPECT_EQ(p.password, c.wantUser.empty() ? "" : "pw");
        }
    }
    // The download's proxy follows similar rules: port 0 becomes 80, the bypass list is passed on,
    // and an unknown mode or an empty host gives no proxy.
    EXPECT_EQ(DownloadSystemProxy(0, "sys", 0, "a.local").port, 80);
    EXPECT_EQ(DownloadSystemProxy(0, "sys", 0, "a.local").bypass, "a.local");
    EXPECT_EQ(DownloadSystemProxy(-1, "sys", 8080, "").kind, K::None);
    EXPECT_EQ(DownloadSystemProxy(0, "", 8080, "").kind, K::None);
}

// 102 is a gap between known numbers and 999 lies beyond the table; both give an empty text, not
// an error.
TEST(DeployMessages, TableTextsCanBeOverriddenAndUnknownNumbersAreEmpty) {
    TITDStrings t;
    struct Case {
        int number;
        const char* text;
    } cases[] = {{100, "获取文件信息..."}, {101, "开始下载..."}, {103, "下载完成！"}, {104, "下载失败"},
                 {105, "正在下载 (%s)..."}, {300, "文件:"}, {305, "当前文件:"}, {400, "未知"},
                 {451, "秒"}, {456, "天"}, {458, "%1 %2/s"}, {459, "%1 %2 of %3 %4"}, {460, "%1 %2 of 未知"},
                 {461, "No"}, {473, "GB"}, {102, ""}, {999, ""}};
    for (const auto& c : cases) EXPECT_EQ(t.GetString(c.number), c.text) << c.number;
    t.SetString(104, "失败了");
    EXPECT_EQ(t.GetString(104), "失败了");
    // The override belongs to the one instance; the built-in text is unchanged.
    EXPECT_EQ(ITDBuiltInString(104), "下载失败");
}

TEST(DeployMessages, NumberedArgumentsReplaceTheHighestMarkersFirst) {
    std::vector<std::string> ten = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    // Step by step: %10 becomes "j" first, then %2 becomes "b" and %1 becomes "a" in both places.
    // Starting from %1 would have turned "%10" into "a0".
    EXPECT_EQ(FormatArgs("%10|%1|%2%1", ten), "j|a|ba");
    // Markers without an argument stay as they are.
    EXPECT_EQ(FormatArgs("%1 %2 of %3 %4", {"1", "KB"}), "1 KB of %3 %4");
    EXPECT_EQ(FormatCountUnit(1, "天", "days"), "1 天");
    EXPECT_EQ(FormatCountUnit(2, "day", "days"), "2 days");
}

// 90061 seconds are one day, one hour, one minute and one second, and the last two are left out.
// With 3 days and 59 seconds the next unit is zero, so a single unit remains and smaller ones are
// not fetched up.
TEST(DeployMessages, DurationsShowAtMostTwoUnits) {
    TITDStrings t;
    struct Case {
        int64_t seconds;
        const char* text;
    } cases[] = {{3725, "1 时, 2 分"}, {59, "59 秒"}, {0, "0 秒"}, {61, "1 分, 1 秒"}, {3600, "1 时"},
                 {90061, "1 天, 1 时"}, {86400 * 3 + 59, "3 天"}};
    for (const auto& c : cases) EXPECT_EQ(t.FormatDuration(c.seconds / 86400.0), c.text) << c.seconds;
    EXPECT_EQ(t.FormatDuration(-1), "未知");
    // Lower case on purpose: the switch to the clock form ignores letter case.
    t.SetString(461, "yes");
    EXPECT_EQ(t.FormatDuration(3725 / 86400.0), "01:02:05");
}

// Sizes in KB lose their fraction, so 1536 bytes per second read as 1 KB/s. When the total is
// unknown, the 0 passed for it does not appear in the text.
TEST(DeployMessages, ProgressAndSpeedTexts) {
    TITDStrings t;
    EXPECT_EQ(FormatProgressText(t, 2048, 1048576, false), "2 KB of 1.00 MB");
    EXPECT_EQ(FormatProgressText(t, 2048, 0, true), "2 KB of 未知");
    EXPECT_EQ(FormatSpeedText(t, 1536), "1 KB/s");
}

TEST(DeployDownload, ModelTextsFollowTheTransfer) {
    httplib::Server server;
    server.Get("/f.bin", [](const httplib::Request&, httplib::Response& r) { r.set_content("payload", "text/plain"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread th([&] { server.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    testkit::ScratchDir d;
    TISDownloadHelper dl;
    std::vector<std::string> overall;
    dl.OnStatus = [&](int state) {
        // State 0 is the one in which the overall text names the file being fetched, and it comes
        // up exactly once for a single file; the text at the end has already moved on to the
        // completion message.
        if (state == 0) overall.push_back(dl.EnsureUIModel().OverallStatusText);
    };
    dl.AddFile("http://127.0.0.1:" + std::to_string(port) + "/f.bin", d.file("f.bin"), 0);
    ASSERT_EQ(dl.DownloadFiles(), 0);
    const auto& m = dl.EnsureUIModel();
    EXPECT_EQ(overall, std::vector<std::string>{"正在下载 (f.bin)..."});
    EXPECT_EQ(m.StatusText, "下载完成！");
    EXPECT_EQ(m.OverallStatusText, "下载完成！");
    // "payload" has seven bytes. With one file in the queue, the file's own figures and the
    // overall ones agree.
    EXPECT_EQ(m.CurrentFileText, "7 B of 7 B");
    EXPECT_EQ(m.TotalText, "7 B of 7 B");
    EXPECT_EQ(m.FileCaption, "文件:");
    EXPECT_EQ(m.RemainingCaption, "剩余时间:");
    EXPECT_TRUE(m.FileNameText.empty());
    server.stop();
    th.join();
}

// The portal runs from the portable device, which holds a package of DEMO.
class DeployDeviceFlow : public DeployFlow {
protected:
    // The base fixture sets the environment first; this only adds the device's side to it, so the
    // server, the question and the installer work as in the other tests.
    void SetUp() override {
        DeployFlow::SetUp();
        devicePackage_ = dir_.write("device/Apps/demo.zip", good_);
        auto env = GetDeployEnv();
        env.runAtTavrin = true;
        // Stands for the device's answer: 1 when it holds a package, with path, version and digest
        // as "key=value;" pairs. The digest is that of the good package unless a test sets
        // another.
        env.tavrinExistApp = [this](const std::string& appId, std::string& reply) {
            asked_.push_back(appId);
            reply = "AppPath=" + devicePackage_ + ";AppVersion=" + deviceVersion_ + ";MD5=" +
                    (deviceMd5_.empty() ? Md5Of(good_) : deviceMd5_) + ";";
            return 1;
        };
        env.tavrinAddApp = [this](const std::string& params) {
            added_.push_back(params);
            return 0;
        };
        SetDeployEnv(env);
    }
    // The "V" before the version is deliberate: it must still match the centre's "3.1.0".
    std::string devicePackage_, deviceVersion_ = "V3.1.0", deviceMd5_;
    std::vector<std::string> asked_, added_;
};

// The digest and version agree with the centre, so the package is taken from the device: no
// question, no download, and the device's own file stays where it is.
TEST_F(DeployDeviceFlow, MatchingDevicePackageIsCopiedAndInstalledWithoutDownloadOrQuestion) {
    ASSERT_TRUE(PerformDeployment("DEMO")) << (informs_.empty() ? "" : informs_.back());
    EXPECT_TRUE(Installed());
    EXPECT_TRUE(questions_.empty());
    EXPECT_EQ(packageGets_, 0);
    EXPECT_EQ(centreCalls_, 1);  // the centre still gives version and MD5
    EXPECT_FALSE(asked_.empty());
    // The device is asked by product id, not by application code.
    EXPECT_EQ(asked_[0], "P-DEMO");
    EXPECT_TRUE(added_.empty());           // nothing downloaded: nothing handed back
    EXPECT_TRUE(TempDeployFiles().empty());  // the local copy is removed afterwards
    EXPECT_TRUE(fs::exists(devicePackage_));
}

// The device holds 3.2.0 while the centre offers 3.1.0, so the package is downloaded after the
// usual question and then offered to the device under the centre's version. The path handed over
// is the one in TempDeploy.
TEST_F(DeployDeviceFlow, OtherDeviceVersionDownloadsAndHandsThePackageToTheDevice) {
    deviceVersion_ = "3.2.0";
    ASSERT_TRUE(PerformDeployment("DEMO")) << (informs_.empty() ? "" : informs_.back());
    EXPECT_TRUE(Installed());
    EXPECT_EQ(questions_.size(), 1u);
    EXPECT_EQ(packageGets_, 1);
    ASSERT_EQ(added_.size(), 1u);
    EXPECT_EQ(added_[0].rfind("AppId=P-DEMO;AppVersion=3.1.0;AppPath=" + program_ + "/TempDeploy/", 0), 0u)
        << added_[0];
    EXPECT_NE(std::find(splashes_.begin(), splashes_.end(), "正往Tavrin添加「示例应用」"), splashes_.end());
}

TEST_F(DeployDeviceFlow, DevicePackageThatDiffersFromTheCentreDigestIsNotInstalled) {
    // The device vouches for the centre's digest, but its file is another one.
    deviceMd5_ = Md5Of(good_);
    // The answer still claims the good digest, but the file behind the path is the broken package.
    // The refusal names the copy in TempDeploy, so it is the copied file that is checked and not
    // the device's word.
    devicePackage_ = dir_.write("device/Apps/demo.zip", broken_);
    EXPECT_FALSE(PerformDeployment("DEMO"));
    EXPECT_FALSE(Installed());
    ASSERT_EQ(informs_.size(), 1u);
    EXPECT_EQ(informs_[0].rfind("安装「示例应用」失败：安装包[" + program_ + "/TempDeploy/", 0), 0u) << informs_[0];
    EXPECT_NE(informs_[0].find("]Md5校验失败。"), std::string::npos) << informs_[0];
    EXPECT_TRUE(TempDeployFiles().empty());
    EXPECT_TRUE(NeedAppTobeInstalled("DEMO"));
}

// The portal runs from the portable device: the device's guard library (the
// stand-in, over a folder) keeps the package store.
class DeployDeviceStoreFlow : public DeployFlow {
protected:
    // Here the hooks are real ones that call into a guard library. Its file is given outright, so
    // no folder is searched for it, while the environment variable points to the folder that plays
    // the device.
    void SetUp() override {
        DeployFlow::SetUp();
        device_ = dir_.file("device");
        fs::create_directories(device_ + "/Tavrin");
        ::setenv("CORVANE_TAVRIN_DIR", device_.c_str(), 1);
        auto env = GetDeployEnv();
        env.runAtTavrin = true;
        // Works because the base fixture leaves both device hooks unset; hooks already present
        // would be kept.
        InstallTavrinStore(env, DEPLOY_WARDLOCK_MODULE);
        SetDeployEnv(env);
    }
    // The variable belongs to the process and must not lead later tests to a deleted folder.
    void TearDown() override {
        ::unsetenv("CORVANE_TAVRIN_DIR");
        DeployFlow::TearDown();
    }
    // Hands a package to the device's store as a deployment does.
    int Hold(const std::string& version, const std::string& bytes, const std::string& id = "P-DEMO") {
        // The same source file is overwritten on each call, which is fine because the store keeps
        // a copy of its own.
        const std::string file = dir_.write("held/demo.zip", bytes);
        return GetDeployEnv().tavrinAddApp("AppId=" + id + ";AppVersion=" + version + ";AppPath=" + file + ";");
    }
    // What the store answers for the product: {result, AppPath, AppVersion, MD5}.
    std::vector<std::string> Held(const std::string& id = "P-DEMO") {
        std::string reply;
        // Without a held package the result is 0 and the three values are empty or of no use, so
        // tests look at the result first.
        const int result = GetDeployEnv().tavrinExistApp(id, reply);
        return {std::to_string(result), portal::GetFuncParamsValue(reply, "AppPath"),
                portal::GetFuncParamsValue(reply, "AppVersion"), portal::GetFuncParamsValue(reply, "MD5")};
    }
    std::string device_;
};

TEST_F(DeployDeviceStoreFlow, PackageTheDeviceHoldsAtTheCentresVersionIsInstalledWithoutDownload) {
    ASSERT_EQ(Hold("3.1.0", good_), 0);
    ASSERT_TRUE(PerformDeployment("DEMO")) << (informs_.empty() ? "" : informs_.back());
    EXPECT_TRUE(Installed());
    EXPECT_EQ(packageGets_, 0);
    EXPECT_TRUE(questions_.empty()) << "nothing to download, nothing to ask";
    EXPECT_EQ(Held()[0], "1") << "the device keeps its package";
}

TEST_F(DeployDeviceStoreFlow, OtherVersionOnTheDeviceDownloadsAndTheDeviceThenHoldsTheNewPackage) {
    // An older version with other content: afterwards the version, the digest and the bytes must
    // all be those of the new package, so none of the old entry may survive.
    ASSERT_EQ(Hold("3.0.0", broken_), 0);
    ASSERT_TRUE(PerformDeployment("DEMO")) << (informs_.empty() ? "" : informs_.back());
    EXPECT_TRUE(Installed());
    EXPECT_EQ(packageGets_, 1);
    const auto held = Held();
    ASSERT_EQ(held[0], "1");
    EXPECT_EQ(held[2], "3.1.0");
    EXPECT_EQ(held[3], Md5Of(good_)) << "the digest of the file the store holds";
    EXPECT_EQ(held[1].rfind(device_ + "/Tavrin/Apps/", 0), 0u) << held[1];
    EXPECT_EQ(testkit::ScratchDir::read(held[1]), good_);
    EXPECT_TRUE(TempDeployFiles().empty()) << "the download itself is cleaned up";

    // A later installation on another computer takes it from the device.
    SetDeployEnv(GetDeployEnv());
    // Removing the installed module makes the application count as missing again. The count of
    // fetches stays at 1, so this time the package came from the device.
    fs::remove_all(program_ + "/Modules");
    ASSERT_TRUE(PerformDeployment("DEMO"));
    EXPECT_TRUE(Installed());
    EXPECT_EQ(packageGets_, 1);
}

TEST_F(DeployDeviceStoreFlow, FailedHandOverToTheDeviceLeavesTheInstallationDone) {
    // The store's folder cannot be made: a file sits where it belongs.
    dir_.write("device/Tavrin/Apps", "not a folder");
    // Handing the package to the device is an extra: its failure neither undoes the installation
    // nor shows the user a message.
    ASSERT_TRUE(PerformDeployment("DEMO")) << (informs_.empty() ? "" : informs_.back());
    EXPECT_TRUE(Installed());
    EXPECT_TRUE(informs_.empty());
    EXPECT_FALSE(NeedAppTobeInstalled("DEMO"));
    EXPECT_EQ(Held()[0], "0");
}

// Each row hands one request to the store. The product id becomes the file name, so ids with path
// parts are refused, as are a missing id, a folder and a file that does not exist.
TEST_F(DeployDeviceStoreFlow, StoreCopiesOnlyFilesUnderItsOwnNameAndForgetsWhatIsGone) {
    const std::string outside = dir_.write("held/other.zip", "package");
    fs::create_directories(dir_.file("held/folder.zip"));
    const struct {
        const char* what;
        std::string params;
        bool stored;
    } cases[] = {
        {"a path in the product code", "AppId=../evil;AppVersion=1;AppPath=" + outside + ";", false},
        {"a slash in the product code", "AppId=a/b;AppVersion=1;AppPath=" + outside + ";", false},
        {"no product code", "AppVersion=1;AppPath=" + outside + ";", false},
        {"a folder as package", "AppId=P-DIR;AppVersion=1;AppPath=" + dir_.file("held/folder.zip") + ";", false},
        {"a missing package", "AppId=P-GONE;AppVersion=1;AppPath=" + dir_.file("held/none.zip") + ";", false},
        {"a file", "AppId=P-OK;AppVersion=2.0;AppPath=" + outside + ";", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetDeployEnv().tavrinAddApp(c.params) == 0, c.stored) << c.what;
    }
    EXPECT_TRUE(fs::exists(outside)) << "copied, never moved";
    std::vector<std::string> stored;
    for (auto& e : fs::directory_iterator(device_ + "/Tavrin/Apps")) stored.push_back(e.path().filename().string());
    std::sort(stored.begin(), stored.end());
    // Only the accepted package and the store's own index are there. The file took its name from
    // the product id P-OK, not from the source other.zip.
    EXPECT_EQ(stored, (std::vector<std::string>{"Apps.json", "P-OK.zip"}));
    EXPECT_EQ(Held("P-OK")[3], Md5Of("package"));
    EXPECT_EQ(Held("P-DIR")[0], "0");
    // The index still lists the package; the store has to look at the file as well before it
    // claims to hold it.
    fs::remove(device_ + "/Tavrin/Apps/P-OK.zip");
    EXPECT_EQ(Held("P-OK")[0], "0") << "a listed package whose file is gone is not held";
}

TEST(DeployDeviceStore, GuardLibraryComesOnlyFromTheDeviceOrTheInstallationsModules) {
    testkit::ScratchDir d;
    fs::create_directories(d.file("device/Tavrin"));
    fs::create_directories(d.file("prog/Modules/Tavrin"));
    // Libraries placed near the two permitted folders, but in neither of them: the scratch root,
    // the program folder and Modules itself. None may be picked up.
    d.write("Wardlock.so", "");
    d.write("prog/Wardlock.so", "");
    d.write("prog/Modules/Wardlock.so", "");
    EXPECT_EQ(LocateTavrinStoreLibrary(d.file("device"), d.file("prog")), "") << "nowhere else";
    const std::string own = d.write("prog/Modules/Tavrin/Wardlock.so", "");
    EXPECT_EQ(LocateTavrinStoreLibrary(d.file("device"), d.file("prog")), own);
    const std::string device = d.write("device/Tavrin/Wardlock.so", "");
    EXPECT_EQ(LocateTavrinStoreLibrary(d.file("device"), d.file("prog")), device) << "the device's own first";
    // An empty device folder is left out of the search instead of being read as the root
    // "/Tavrin/".
    EXPECT_EQ(LocateTavrinStoreLibrary("", d.file("prog")), own);
}

TEST(DeployDeviceStore, MissingGuardLibraryOffersNothingAndTakesNothing) {
    TDeployEnv env;
    testkit::ScratchDir d;
    InstallTavrinStore(env, d.file("none/Wardlock.so"));
    // A leftover value shows that the hook clears the reply even when there is no library to ask.
    std::string reply = "stale";
    EXPECT_EQ(env.tavrinExistApp("P-DEMO", reply), 0);
    EXPECT_TRUE(reply.empty());
    EXPECT_NE(env.tavrinAddApp("AppId=P-DEMO;AppVersion=1;AppPath=" + d.write("p.zip", "x") + ";"), 0);
}

}  // namespace

namespace {

// The guard takes a plain function pointer, so the callbacks cannot capture anything and count in
// globals. They are atomic because the call arrives while the test's thread is merely sleeping.
// Two counters tell the two registrations apart.
std::atomic<int> g_removedCalls{0};
void CountRemoved(const char*) { ++g_removedCalls; }
std::atomic<int> g_laterRemovedCalls{0};
void CountLaterRemoved(const char*) { ++g_laterRemovedCalls; }

// A folder device that the guard library finds, gone after the test.
class DeployDeviceRemoval : public ::testing::Test {
protected:
    void SetUp() override {
        device = d.str() + "/device";
        fs::create_directories(device + "/Tavrin");
        ::setenv("CORVANE_TAVRIN_DIR", device.c_str(), 1);
        // Kept as a member: the lookup holds the library loaded, and the function pointers taken
        // from it in the tests depend on that.
        guard = MakeTavrinGuardLookup(DEPLOY_WARDLOCK_MODULE);
    }
    void TearDown() override { ::unsetenv("CORVANE_TAVRIN_DIR"); }
    testkit::ScratchDir d;
    std::string device;
    TTavrinGuardLookup guard;
};

}  // namespace

// The folder device's removal: the safe eject leaves the marker that the
// device's watch takes for the device going, and the watch tells once.
TEST_F(DeployDeviceRemoval, EjectReachesTheWatchOnce) {
    auto monit = reinterpret_cast<portal::tavrin::Fn3>(guard("TavrinUDiskMonit"));
    auto pullOut = reinterpret_cast<portal::tavrin::Fn2>(guard("TavrinPullOut"));
    ASSERT_TRUE(monit && pullOut);
    // Static, so the buffer is still there if the watch uses it after the call or after the test
    // has ended.
    static char text[1024] = "";
    ASSERT_EQ(monit(nullptr, reinterpret_cast<void*>(&CountRemoved), text), 0);
    // Time for the watch to look at the device while it is present; a call in this span would be a
    // false alarm.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(g_removedCalls.load(), 0) << "the device is still there";
    char params[1024] = "ProcessName=/opt/x/Harrowport;";
    ASSERT_EQ(pullOut(nullptr, params), 0);
    // Waits up to two seconds (40 times 50 ms) but goes on as soon as the notice arrives.
    for (int i = 0; i < 40 && g_removedCalls.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(g_removedCalls.load(), 1);
    // A further pause after the first notice, so that a repeated one would show up in the counter.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(g_removedCalls.load(), 1) << "told once";
}

// A window that registers after another (the main window after the
// login-time guide) takes the notice over: the removal is told to it, once,
// and not to the one before.
TEST_F(DeployDeviceRemoval, TheNoticeRegisteredLastIsTold) {
    auto monit = reinterpret_cast<portal::tavrin::Fn3>(guard("TavrinUDiskMonit"));
    ASSERT_TRUE(monit);
    static char first[1024] = "", later[1024] = "";
    // The counters are the process's: an earlier case may have counted.
    g_removedCalls = 0;
    g_laterRemovedCalls = 0;
    ASSERT_EQ(monit(nullptr, reinterpret_cast<void*>(&CountRemoved), first), 0);
    ASSERT_EQ(monit(nullptr, reinterpret_cast<void*>(&CountLaterRemoved), later), 0);
    // Here the device goes without an eject: its folder simply disappears, and the watch must take
    // that for a removal too.
    fs::remove_all(device + "/Tavrin");
    for (int i = 0; i < 40 && g_laterRemovedCalls.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The later counter is checked first, since the loop above waits for it; the earlier
    // registration must then still be at 0.
    EXPECT_EQ(g_laterRemovedCalls.load(), 1);
    EXPECT_EQ(g_removedCalls.load(), 0) << "the notice before was taken over";
}
