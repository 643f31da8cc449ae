#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <filesystem>
#include <set>

#include "platform/cloudstore/cloud_client.h"
#include "platform/cloudstore/tests/cloud_fixture.h"
#include "platform/testkit/test_certificate.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/paths.h"

using namespace cloudstore;
namespace fs = std::filesystem;

TEST(CloudCodec, ParameterValuesEscapeAssignAndSeparatorAndComeBackWhole) {
    EXPECT_EQ(BuildParamText({{"v", "a=b;c"}, {"w", ""}}), "v=a&eq%b&lim%c;w=;");
    EXPECT_EQ(BuildParamText({}), "");
    ResponseList r("v=a&eq%b&lim%c;;;W=2;");
    EXPECT_EQ(r.Value("v"), "a=b;c");
    EXPECT_EQ(r.Value("w"), "2");  // names ignore letter case
    EXPECT_EQ(r.Entries().size(), 2u);  // empty pieces add nothing
    EXPECT_EQ(r.Value("missing"), "");
    EXPECT_FALSE(r.Has("missing"));
}

TEST(CloudCodec, TokenHasTwoDigitsPerByteAndUnscrambles) {
    const std::string key = "6A3F09C7E1B25D84";
    std::string plain = "科沃恩数据云备份服务中心2026-12-16 12:00:00";
    std::string token = ScrambleToken(key, 0xA7, plain);
    EXPECT_EQ(token.size(), 2 + 2 * plain.size());
    EXPECT_EQ(token.substr(0, 2), "A7");
    std::string back;
    ASSERT_TRUE(UnscrambleToken(key, token, back));
    EXPECT_EQ(back, plain);
    ASSERT_TRUE(UnscrambleToken("0000000000000000", token, back));
    EXPECT_NE(back, plain);
    std::set<std::string> starts;
    for (int i = 0; i < 20; ++i) starts.insert(MakeClientToken(key).substr(0, 2));
    EXPECT_GT(starts.size(), 5u);
}

TEST(CloudCodec, StorageKeyFillsWholeGridRowsAndDeciphers) {
    const std::string key = "6A3F09C7E1B25D84";
    EXPECT_EQ(EncipherStorageKey("", key), "");
    for (std::string plain : {"k", "abcdefgh", "abcdefghi", "a-much-longer-storage-key-0123456789"}) {
        std::string enc = EncipherStorageKey(plain, key);
        size_t rows = (plain.size() + kStorageKeyColumns - 1) / kStorageKeyColumns;
        // PKCS#7 adds a block when the text fills its last one.
        size_t bytes = (rows * kStorageKeyColumns / 16 + 1) * 16;
        EXPECT_EQ(enc.size(), 2 * bytes) << plain;
        EXPECT_EQ(enc.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        std::string back;
        ASSERT_TRUE(DecipherStorageKey(enc, key, back));
        EXPECT_EQ(back, plain);
    }
}

TEST(CloudCodec, StoreFormOfFoldersAndFiles) {
    EXPECT_EQ(StoreFolder("a\\b"), "/a/b/");
    EXPECT_EQ(StoreFolder("//a/b//"), "/a/b/");
    EXPECT_EQ(StoreFolder(""), "/");
    EXPECT_EQ(StoreFilePath("\\a\\b\\f.pck"), "/a/b/f.pck");
    EXPECT_EQ(StoreFilePath("f.pck"), "/f.pck");
}

TEST(CloudClientRegistry, FoldersDifferingInCaseAndEndSlashShareOneClient) {
    EXPECT_EQ(CloudClientKey("D:\\App"), CloudClientKey(" d:\\app\\ "));
    EXPECT_EQ(&GetCloudClient("D:\\App"), &GetCloudClient("d:\\app\\"));
    EXPECT_NE(&GetCloudClient("D:\\App"), &GetCloudClient("D:\\Other"));
}

TEST(CloudClientRegistry, WithoutTheLibraryRequestsAreNotMade) {
    testkit::ScratchDir dir;
    TCorvaneCloud c(dir.str());
    EXPECT_FALSE(c.Loaded());
    LoginAnswer a;
    EXPECT_EQ(c.Login("u", "p", "{}", a), kRequestNotMade);
    UploadAnswer u;
    EXPECT_EQ(c.UploadFile("u", "t", UploadRequest{}, u), kRequestNotMade);
    EXPECT_EQ(c.DownloadFile("u", "t", "1", "", dir.file("x"), ""), kRequestNotMade);
    EXPECT_NE(c.TestConnection(), 0);
    EXPECT_EQ(c.GetErrorText(88880011), "");
}

TEST(CloudClientRegistry, TemporaryEntriesOlderThanSevenDaysAreRemoved) {
    testkit::ScratchDir dir;
    const time_t now = ::time(nullptr);
    auto make = [&](const std::string& name, time_t age, bool folder) {
        std::string p = dir.str() + "/CorvaneCloudTemp/" + name;
        if (folder) {
            fs::create_directories(p + "/inner");
            dir.write("CorvaneCloudTemp/" + name + "/inner/f", "x");
        } else {
            dir.write("CorvaneCloudTemp/" + name, "x");
        }
        struct utimbuf t {now - age, now - age};
        ::utime(p.c_str(), &t);
        return p;
    };
    const time_t week = 7 * 24 * 3600;
    std::string kept = make("exactly-7-days", week - 5, false);  // a few seconds pass before the purge
    std::string oldFile = make("old-file", week + 60, false);
    std::string oldDir = make("old-folder", week + 60, true);
    std::string fresh = make("fresh", 10, true);
    TCorvaneCloud c(dir.str());
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_FALSE(fs::exists(oldFile));
    EXPECT_FALSE(fs::exists(oldDir));
}

using CloudClientStore = cloudtest::CloudFixture;
using cloudtest::Account;

TEST_F(CloudClientStore, ParameterWithAssignAndSeparatorTravelsEscapedAndComesBack) {
    store_.AddAccount("u1", Account("pw"));
    LoginAnswer login;
    ASSERT_EQ(client_->Login("u1", "pw", "{}", login), 0);
    EXPECT_EQ(login.storageKey, "sk-0");
    LockAnswer lock;
    ASSERT_EQ(client_->Lock("u1", login.token, "m1", "/a/", "", "False", "D", "a=b;c", lock), 0);
    // The store received the value as it was meant, and hands it back the same.
    auto req = store_.Requests().back();
    EXPECT_EQ(req.service, "sfs/lock");
    EXPECT_EQ(req.params["extinfo"], "a=b;c");
    EXPECT_EQ(lock.extinfo, "a=b;c");
    EXPECT_EQ(lock.machineId, "m1");
    EXPECT_FALSE(lock.lockTime.empty());
}

TEST_F(CloudClientStore, UploadAndDownloadCarryTheFileWithTheEncipheredStorageKey) {
    store_.AddAccount("u1", Account("pw", "sk-1"));
    LoginAnswer login;
    ASSERT_EQ(client_->Login("u1", "pw", "{}", login), 0);
    std::string local = dir_.write("f.pck", std::string("PK\x03\x04 data\0more", 15));
    UploadRequest up{local, "f.pck", "a\\b", "a\\b\\f.pck", "", "Replace", "OSS", login.storageKey};
    UploadAnswer ans;
    ASSERT_EQ(client_->UploadFile("u1", login.token, up, ans), 0);
    EXPECT_EQ(ans.version, "1");
    EXPECT_FALSE(ans.fileId.empty());
    EXPECT_EQ(ans.modifyFlag, "1");
    ASSERT_EQ(store_.Versions("u1", "/a/b/f.pck").size(), 1u);
    EXPECT_EQ(store_.Versions("u1", "/a/b/f.pck")[0].content, std::string("PK\x03\x04 data\0more", 15));

    std::string target = dir_.file("back.pck");
    ASSERT_EQ(client_->DownloadFile("u1", login.token, ans.fileId, "", target, login.storageKey), 0);
    EXPECT_EQ(testkit::ScratchDir::read(target), std::string("PK\x03\x04 data\0more", 15));
    ASSERT_EQ(client_->DownloadFile("u1", login.token, "", "/a/b/f.pck", dir_.file("b2"), login.storageKey), 0);

    // A wrong storage key is refused and leaves no file behind.
    std::string refused = dir_.file("refused.pck");
    EXPECT_NE(client_->DownloadFile("u1", login.token, ans.fileId, "", refused, "other"), 0);
    EXPECT_FALSE(fs::exists(refused));
    EXPECT_FALSE(fs::exists(refused + ".part~"));
}

TEST_F(CloudClientStore, ErrorsCarryTheStoresTextAndOwnCodes) {
    EXPECT_EQ(client_->TestConnection(), 0);
    LoginAnswer login;
    EXPECT_EQ(client_->Login("nobody", "pw", "{}", login), 88880006);
    EXPECT_EQ(client_->GetErrorText(88880006), "用户不存在");
    std::string mobile;
    store_.InjectError("sfs/obtainMobile", 88880045, 1, "当前企业正在备份");
    EXPECT_EQ(client_->ObtainMobile("u", mobile), 88880045);
    // Without an address the library answers its own code and text.
    fs::remove(libFolder_ + "Skyrest.ini");
    EXPECT_EQ(client_->Login("u", "p", "{}", login), kSkyNotConfigured);
    EXPECT_EQ(client_->GetErrorText(kSkyNotConfigured), "未配置云存储服务地址");
}

TEST_F(CloudClientStore, AStoreThatIsGoneIsNotReached) {
    auto other = std::make_unique<cloudstore::testing::FakeCloudStore>();
    other->WriteClientSettings(libFolder_);
    other.reset();
    EXPECT_NE(client_->TestConnection(), 0);
    LoginAnswer login;
    EXPECT_EQ(client_->Login("u", "p", "{}", login), kSkyNetwork);
}

TEST(CloudClientTls, AStoreIsReachedOverHttpsOnlyWithATrustedCertificate) {
    testkit::ScratchDir dir;
    std::string cert = dir.file("cert.pem"), key = dir.file("key.pem");
    ASSERT_TRUE(testkit::MakeLocalCertificate(cert, key));
    cloudstore::testing::FakeCloudStore store({}, cert, key);
    ASSERT_EQ(store.Address().rfind("https://", 0), 0u);
    store.AddAccount("u1", cloudtest::Account("pw"));
    std::filesystem::copy_file(SKYREST_MODULE, dir.file("Skyrest.so"));
    TCorvaneCloud client(dir.str());
    LoginAnswer login;
    store.WriteClientSettings(dir.str());
    EXPECT_EQ(client.Login("u1", "pw", "{}", login), kSkyNetwork);
    EXPECT_TRUE(store.Requests().empty());
    store.WriteClientSettings(dir.str(), cert);
    EXPECT_EQ(client.Login("u1", "pw", "{}", login), 0);
    EXPECT_EQ(client.TestConnection(), 0);
}

TEST_F(CloudClientStore, TheTokenKeyIsTheInstallationsSetting) {
    struct RootGuard {
        std::string saved = winsys::InstallRoot();
        ~RootGuard() { winsys::SetInstallRoot(saved); }
    } guard;
    winsys::SetInstallRoot(dir_.str() + "/");
    store_.AddAccount("u1", cloudtest::Account("pw"));
    LoginAnswer login;
    EXPECT_EQ(TokenKey(), std::string(kDefaultTokenKey));
    ASSERT_TRUE(winsys::WriteKeySetting(kTokenKeySetting, "0123456789ABCDEF"));
    EXPECT_EQ(TokenKey(), "0123456789ABCDEF");
    // A store that knows the built-in key only refuses the tokens.
    EXPECT_EQ(client_->Login("u1", "pw", "{}", login), 88880090);
    cloudstore::testing::FakeCloudStore other("0123456789ABCDEF");
    other.AddAccount("u1", cloudtest::Account("pw", "sk-9"));
    other.WriteClientSettings(libFolder_);
    ASSERT_EQ(client_->Login("u1", "pw", "{}", login), 0);
    // The storage key is enciphered under the same key, or the store refuses it.
    std::string local = dir_.write("f.dat", "x");
    UploadAnswer up;
    EXPECT_EQ(client_->UploadFile("u1", login.token, {local, "f.dat", "/a/", "/a/f.dat", "", "Replace", "OSS", "sk-9"}, up), 0);
}

TEST_F(CloudClientStore, AHeldUploadWaitsUntilTheStoreReleasesIt) {
    store_.AddAccount("u1", cloudtest::Account("pw"));
    LoginAnswer login;
    ASSERT_EQ(client_->Login("u1", "pw", "{}", login), 0);
    std::string local = dir_.write("f.dat", "x");
    store_.HoldUploads(true);
    std::atomic<int> rc{-1};
    std::thread t([&] {
        UploadAnswer up;
        rc = client_->UploadFile("u1", login.token, {local, "f.dat", "/a/", "/a/f.dat", "", "Replace", "OSS", "sk-0"}, up);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(rc.load(), -1);
    EXPECT_TRUE(store_.Versions("u1", "/a/f.dat").empty());
    store_.HoldUploads(false);
    t.join();
    EXPECT_EQ(rc.load(), 0);
    EXPECT_EQ(store_.Versions("u1", "/a/f.dat").size(), 1u);
}

// The network test waits as every request does: through the thread's waiter
// when one is installed, which a request made inside it does not reach.
TEST_F(CloudClientStore, TheNetworkTestGoesThroughTheThreadsWaiter) {
    EXPECT_FALSE(RequestWaitInstalled());
    std::vector<std::string> waited;
    bool installedInside = false;
    int inner = -1;
    {
        RequestWaitScope scope([&](std::string_view service, const std::function<bool()>& finished,
                                   const std::function<void()>&) {
            waited.emplace_back(service);
            installedInside = RequestWaitInstalled();
            inner = client_->TestConnection();  // made plainly
            while (!finished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        EXPECT_TRUE(RequestWaitInstalled());
        EXPECT_EQ(client_->TestConnection(), 0);
    }
    EXPECT_FALSE(RequestWaitInstalled());
    EXPECT_EQ(waited, std::vector<std::string>{"sfs/ping"});
    EXPECT_TRUE(installedInside);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(store_.PingCount(), 2);
}

// A thread's own waiter carries its requests made outside every scope; a
// scope's waiter comes first, a request made inside a waiter is made
// plainly, and another thread's requests never reach it.
TEST_F(CloudClientStore, TheThreadsOwnWaiterCarriesTheRequestsMadeOutsideEveryScope) {
    std::vector<std::string> own, scoped;
    int inner = -1;
    SetThreadRequestWaiter([&](std::string_view service, const std::function<bool()>& finished,
                               const std::function<void()>&) {
        own.emplace_back(service);
        if (own.size() == 1) inner = client_->TestConnection();  // made plainly
        while (!finished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    EXPECT_TRUE(RequestWaitInstalled());
    EXPECT_EQ(client_->TestConnection(), 0);
    {
        RequestWaitScope scope([&](std::string_view service, const std::function<bool()>& finished,
                                   const std::function<void()>&) {
            scoped.emplace_back(service);
            while (!finished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        EXPECT_EQ(client_->TestConnection(), 0);
    }
    int other = -1;
    std::thread([&] { other = client_->TestConnection(); }).join();
    EXPECT_EQ(client_->TestConnection(), 0);
    SetThreadRequestWaiter({});
    EXPECT_FALSE(RequestWaitInstalled());
    EXPECT_EQ(client_->TestConnection(), 0);
    EXPECT_EQ(own, (std::vector<std::string>{"sfs/ping", "sfs/ping"}));
    EXPECT_EQ(scoped, std::vector<std::string>{"sfs/ping"});
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(store_.PingCount(), 6);
}
