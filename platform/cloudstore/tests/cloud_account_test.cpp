#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/cloudstore/cloud_account.h"
#include "platform/cloudstore/tests/cloud_fixture.h"

using namespace cloudstore;
namespace fs = std::filesystem;

namespace {
const std::string kUser = "znbf2$A$001$T$R";
const TCorvaneCloudBackupCommon& Common() { return TCorvaneCloudBackupCommon::Instance(); }
}  // namespace

class CloudAccountTest : public cloudtest::CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        drive_ = dir_.str() + "/drive_c";
        fs::create_directories(drive_);
        ::setenv("CORVANE_DRIVE_C", drive_.c_str(), 1);
        store_.AddAccount(kUser, cloudtest::Account("pw", "sk-1"));
        account_ = std::make_unique<TCorvaneCloudBackup>("machine-1", "PC-1", "A01", libFolder_);
    }
    void TearDown() override { ::unsetenv("CORVANE_DRIVE_C"); }

    bool Init(std::string& params) {
        int64_t counter = -1;
        return account_->InitAccount(" T ", "R", "pw", "A", "001", counter, params);
    }
    static std::string Msg(const std::string& params) { return portal::GetFuncParamsValue(params, "ResultMsgStr"); }
    std::vector<std::string> LogLines() {
        std::string text;
        if (!fs::exists(AccountLogFile())) return {};
        text = testkit::ScratchDir::read(AccountLogFile());
        std::vector<std::string> lines;
        for (size_t p = 0, e; (e = text.find("\r\n", p)) != std::string::npos; p = e + 2) lines.push_back(text.substr(p, e - p));
        return lines;
    }

    std::string drive_;
    std::unique_ptr<TCorvaneCloudBackup> account_;
};

TEST_F(CloudAccountTest, BackupSequenceLogsInListsAllLocksUploadsAndUnlocks) {
    std::string params = "Keep=1;";
    ASSERT_TRUE(Init(params)) << Msg(params);
    EXPECT_EQ(account_->UserId(), kUser);
    std::vector<TFileDigestInfo> files;
    std::string body;
    ASSERT_TRUE(account_->ListFiles({"Company\\T", "Other"}, body, params, files)) << Msg(params);
    EXPECT_TRUE(files.empty());  // 88880004: an empty listing
    std::string holder, holderName, lockTime;
    ASSERT_EQ(account_->LockPath("Company\\T", holder, holderName, lockTime, false, params), 1);
    EXPECT_TRUE(store_.IsLocked(kUser, "/Company/T/"));
    TUploadFileResult up;
    std::string local = dir_.write("p.pck", "pack");
    ASSERT_TRUE(account_->UploadFile("Company\\T\\2026\\p.pck", local, params, up)) << Msg(params);
    EXPECT_EQ(up.attempts, 1);
    EXPECT_EQ(up.version, 1);
    EXPECT_EQ(up.storeFolder, "/Company/T/2026/");
    EXPECT_EQ(account_->ModifyCounter(), 1);
    ASSERT_EQ(account_->UnlockPath("Company\\T", holder, holderName, lockTime, false, params), 1);
    EXPECT_FALSE(store_.IsLocked(kUser, "/Company/T/"));

    EXPECT_EQ(store_.Services(), (std::vector<std::string>{"sfs/login", "sfs/listSubDirtAndFile", "sfs/lock",
                                                           "sfs/upload", "sfs/unlock"}));
    auto req = store_.Requests();
    EXPECT_EQ(req[0].params["userId"], kUser);
    EXPECT_EQ(req[1].params["fetchNum"], "99999");
    EXPECT_EQ(req[1].params["dirFullPath"], "/Company/T/,/Other/");
    EXPECT_EQ(req[1].params["recursive"], "true");
    EXPECT_EQ(req[2].params["path"], "/Company/T/");
    EXPECT_EQ(req[2].params["machineId"], "machine-1");
    EXPECT_EQ(req[2].params["extinfo"], "PC-1");
    EXPECT_EQ(req[2].params["force"], "False");
    EXPECT_EQ(req[2].params["type"], "D");
    EXPECT_EQ(req[3].params["serverPath"], "/Company/T/2026/p.pck");
    EXPECT_EQ(req[3].params["mode"], "Replace");
    EXPECT_EQ(req[3].params["storageType"], "OSS");
    EXPECT_EQ(Msg(params), "");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "Keep"), "1");

    // The listing now shows the file with its folder.
    ASSERT_TRUE(account_->ListFiles({"Company\\T"}, body, params, files));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].customFileId, "/Company/T/2026/p.pck");
    EXPECT_EQ(files[0].customFileFolder, "/Company/T/2026/");
    EXPECT_EQ(files[0].name, "p.pck");
    EXPECT_EQ(files[0].fileSize, 4);
    EXPECT_EQ(body.find("\\/"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(body).size(), 1u);

    TDownloadFileResult down;
    ASSERT_TRUE(account_->DownloadFile("Company/T/2026/p.pck", "", params, down, false)) << Msg(params);
    EXPECT_EQ(down.localFile, DownloadFolder() + "p.pck");
    EXPECT_EQ(testkit::ScratchDir::read(down.localFile), "pack");
    ASSERT_TRUE(account_->DownloadFile(up.fileId, "", params, down, true)) << Msg(params);
    EXPECT_EQ(down.localFile, DownloadFolder() + up.fileId + ".dat");
}

TEST_F(CloudAccountTest, ALockHeldByAnotherInstallationIsRefused) {
    std::string params;
    ASSERT_TRUE(Init(params));
    store_.SetLock(kUser, "/Company/T/", "machine-2", "PC-2");
    std::string holder, holderName, lockTime;
    EXPECT_EQ(account_->LockPath("Company/T", holder, holderName, lockTime, false, params), 2);
    EXPECT_EQ(Msg(params), "目标已被其他设备[PC-2]锁定，无法锁定");
    EXPECT_EQ(holder, "machine-2");
    EXPECT_FALSE(lockTime.empty());

    holder.clear(), holderName.clear();
    EXPECT_EQ(account_->UnlockPath("Company/T", holder, holderName, lockTime, false, params), 2);
    EXPECT_EQ(Msg(params), "目标已被其他设备[PC-2]锁定，无法解锁");
    EXPECT_TRUE(store_.IsLocked(kUser, "/Company/T/"));

    // A forced unlock the store still refuses is a failure; the holder's
    // machine stands in for a computer name it did not give.
    store_.InjectError("sfs/unlock", kCodeUnlockRefused);
    holder.clear(), holderName.clear();
    EXPECT_EQ(account_->UnlockPath("Company/T", holder, holderName, lockTime, true, params), 0);
    EXPECT_EQ(Msg(params), "目标已被其他设备[]锁定，无法解锁");
    EXPECT_EQ(account_->UnlockPath("Company/T", holder, holderName, lockTime, true, params), 1);
    EXPECT_FALSE(store_.IsLocked(kUser, "/Company/T/"));
}

TEST_F(CloudAccountTest, AnExpiredLoginIsRenewedAndTheRequestRepeatedOnce) {
    std::string params;
    ASSERT_TRUE(Init(params));
    store_.ClearRequests();
    store_.DropLogins();  // the store answers 88880011 to the old token
    std::string holder, holderName, lockTime;
    EXPECT_EQ(account_->LockPath("Company/T", holder, holderName, lockTime, false, params), 1) << Msg(params);
    EXPECT_EQ(store_.Services(), (std::vector<std::string>{"sfs/lock", "sfs/login", "sfs/lock"}));

    store_.ClearRequests();
    std::string local = dir_.write("p.pck", "pack");
    TUploadFileResult up;
    store_.InjectError("sfs/upload", 88880011);
    ASSERT_TRUE(account_->UploadFile("Company/T/p.pck", local, params, up)) << Msg(params);
    EXPECT_EQ(up.attempts, 2);
    EXPECT_EQ(store_.Services(), (std::vector<std::string>{"sfs/upload", "sfs/login", "sfs/upload"}));

    // Only once: a second refusal stands, with the login dropped.
    store_.ClearRequests();
    store_.InjectError("sfs/lock", 88880011, 2, "登录已失效");
    EXPECT_EQ(account_->LockPath("Company/T", holder, holderName, lockTime, false, params), 0);
    EXPECT_EQ(Msg(params), "[88880011]登录已失效");
    EXPECT_FALSE(account_->LoggedIn());
    EXPECT_EQ(store_.Services(), (std::vector<std::string>{"sfs/lock", "sfs/login", "sfs/lock"}));
}

TEST_F(CloudAccountTest, UploadRepeatsFailuresUpToThreeAttemptsAndLogsEach) {
    std::string params;
    ASSERT_TRUE(Init(params));
    std::string local = dir_.write("p.pck", "pack");
    TUploadFileResult up;
    store_.InjectError("sfs/upload", 88880045, 2, "当前企业正在备份");
    ASSERT_TRUE(account_->UploadFile("Company/T/p.pck", local, params, up));
    EXPECT_EQ(up.attempts, 3);
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("】第1次上传文件[Serverdir:/Company/T/;filename:" + local + "]失败：[88880045]当前企业正在备份"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[0].rfind("【", 0), 0u);
    EXPECT_NE(lines[1].find("第2次上传文件"), std::string::npos);

    // A final failure is not repeated.
    store_.InjectError("sfs/upload", 88880019, 3);
    EXPECT_FALSE(account_->UploadFile("Company/T/p.pck", local, params, up));
    EXPECT_EQ(up.attempts, 1);
    EXPECT_EQ(up.code, 88880019);
    EXPECT_EQ(Msg(params), "[88880019]注入的错误");
}

// One attempt of the common upload: counted whatever its outcome; the
// store's answer is taken only from a success.
TEST_F(CloudAccountTest, OneUploadCountsItsAttemptAndTakesTheAnswerOfASuccess) {
    std::string params;
    ASSERT_TRUE(Init(params));
    TUploadInfo info;
    info.storeFolder = "/Company/T/";
    info.storePath = "/Company/T/p.pck";
    info.fileName = "p.pck";
    info.localFile = dir_.write("p.pck", "pack");
    Common().UploadOne(*client_, info, "OSS", account_->StorageKey(), account_->LoginToken(), account_->UserId());
    EXPECT_EQ(info.result.code, 0);
    EXPECT_EQ(info.result.attempts, 1);
    EXPECT_EQ(info.result.version, 1);
    EXPECT_FALSE(info.result.fileId.empty());
    const std::string fileId = info.result.fileId;
    ASSERT_EQ(store_.Versions(kUser, "/Company/T/p.pck").size(), 1u);

    store_.InjectError("sfs/upload", 88880045, 1);
    Common().UploadOne(*client_, info, "OSS", account_->StorageKey(), account_->LoginToken(), account_->UserId());
    EXPECT_EQ(info.result.code, 88880045);
    EXPECT_EQ(info.result.attempts, 2);
    EXPECT_EQ(info.result.version, 1);  // the failure's answer is not taken
    EXPECT_EQ(info.result.fileId, fileId);

    Common().UploadOne(*client_, info, "OSS", account_->StorageKey(), account_->LoginToken(), account_->UserId());
    EXPECT_EQ(info.result.code, 0);
    EXPECT_EQ(info.result.attempts, 3);
    EXPECT_EQ(info.result.version, 2);
    EXPECT_EQ(store_.Versions(kUser, "/Company/T/p.pck").size(), 2u);
}

// The holder a caller names replaces this installation's identity only
// when a login lets the lock be asked.
TEST_F(CloudAccountTest, AHolderNamedWhileTheLoginFailsIsNotTaken) {
    std::string params;
    int64_t counter = 0;
    ASSERT_FALSE(account_->InitAccount("T", "R", "wrong", "A", "001", counter, params));
    std::string holder = "machine-9", holderName = "PC-9", lockTime;
    EXPECT_EQ(account_->LockPath("Company/T", holder, holderName, lockTime, false, params), 0);
    EXPECT_FALSE(store_.IsLocked(kUser, "/Company/T/"));

    account_->SetPassword("pw");
    holder.clear();
    holderName.clear();
    store_.ClearRequests();
    ASSERT_EQ(account_->LockPath("Company/T", holder, holderName, lockTime, false, params), 1) << Msg(params);
    std::vector<cloudstore::testing::FakeRequest> locks;
    for (const auto& r : store_.Requests())
        if (r.service == "sfs/lock") locks.push_back(r);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].params.at("machineId"), "machine-1");
    EXPECT_EQ(locks[0].params.at("extinfo"), "PC-1");
}

TEST_F(CloudAccountTest, UserStatusFollowsTheStoredExtraInformation) {
    struct Case {
        std::string ext;
        TUserStatus status;
    } cases[] = {{R"({"Enabled":"-1","nsrsbh":"T"})", TUserStatus::usEnabled},
                 {R"({"Enabled":"0","nsrsbh":"T"})", TUserStatus::usDisabled},
                 {"", TUserStatus::usClosed}};
    for (const auto& c : cases) {
        auto a = cloudtest::Account("pw", "sk-1");
        a.userExtInfo = c.ext;
        store_.AddAccount(kUser, a);
        std::string params;
        ASSERT_TRUE(Init(params));
        EXPECT_EQ(account_->Status(), c.status) << c.ext;
        std::string reg = "";
        TUserStatus st = TUserStatus::usUnknow;
        std::string mobile;
        ASSERT_TRUE(account_->ObtainUserStatus("T", "A", "001", reg = "R", st, mobile, params));
        EXPECT_EQ(st, c.status) << c.ext;
    }
}

TEST_F(CloudAccountTest, SwitchingOnWritesTheExtraInformationAndTheStatus) {
    std::string params;
    ASSERT_TRUE(Init(params));
    store_.DropLogins();
    ASSERT_TRUE(account_->SetEnabled(true, params)) << Msg(params);
    EXPECT_EQ(account_->Status(), TUserStatus::usEnabled);
    auto ext = nlohmann::json::parse(store_.Account(kUser).userExtInfo);
    EXPECT_EQ(ext["Enabled"], "-1");
    EXPECT_EQ(ext["nsrsbh"], "T");
    EXPECT_EQ(ext["djxh"], "R");
    EXPECT_EQ(ext["OperTime"].get<std::string>().size(), 19u);
    ASSERT_TRUE(account_->SetEnabled(false, params));
    EXPECT_EQ(account_->Status(), TUserStatus::usDisabled);
}

TEST_F(CloudAccountTest, InstallationTextIsJsonWhateverTheValuesHold) {
    std::string params;
    int64_t counter = 0;
    store_.AddAccount("znbf2$A\"1$001$T\",\"x\":\"$R", cloudtest::Account("pw"));
    ASSERT_TRUE(account_->InitAccount("T\",\"x\":\"", "R", "pw", "A\"1", "001", counter, params)) << Msg(params);
    auto env = nlohmann::json::parse(store_.Requests().back().params["envInfo"]);
    ASSERT_TRUE(env.is_object());
    EXPECT_EQ(env.size(), 4u);
    EXPECT_EQ(env["Nsrsbh"], "T\",\"x\":\"");
    EXPECT_EQ(env["AreaCode"], "A\"1");
    EXPECT_EQ(env["Maclist"], MacList());
    EXPECT_EQ(store_.Requests().back().params["envInfo"].rfind("{\"Nsrsbh\":", 0), 0u);
}

TEST_F(CloudAccountTest, FailedLoginsSayWhyAndAMissingUserIsClosed) {
    std::string params;
    int64_t counter = 0;
    EXPECT_FALSE(account_->InitAccount("T", "R", "wrong", "A", "001", counter, params));
    EXPECT_EQ(Msg(params), "[88880041]密码或用户名错误");
    EXPECT_FALSE(account_->InitAccount("X", "R", "pw", "A", "001", counter, params));
    EXPECT_EQ(Msg(params), "[88880006]用户不存在");
    EXPECT_EQ(account_->Status(), TUserStatus::usClosed);
}

TEST_F(CloudAccountTest, NetworkIsTestedOnceWithinFiveSecondsAndNotInModeTwo) {
    std::string params;
    EXPECT_TRUE(account_->EnsureNetwork(params, 5));
    EXPECT_TRUE(account_->EnsureNetwork(params, 5));
    EXPECT_EQ(store_.PingCount(), 1);
    EXPECT_TRUE(account_->EnsureNetwork(params, 0));
    EXPECT_EQ(store_.PingCount(), 2);

    TCorvaneCloudBackup portable("m", "pc", "A03", libFolder_);
    EXPECT_TRUE(portable.EnsureNetwork(params, 5));
    EXPECT_EQ(store_.PingCount(), 2);

    // A store that cannot be reached: no request is sent.
    fs::remove(libFolder_ + "Skyrest.ini");
    TCorvaneCloudBackup offline("m", "pc", "A01", libFolder_);
    int64_t counter = 0;
    EXPECT_FALSE(offline.InitAccount("T", "R", "pw", "A", "001", counter, params));
    EXPECT_EQ(Msg(params), "网络不通。");
}

TEST_F(CloudAccountTest, AccountOperationsUseTheIdentityTheyAreGiven) {
    std::string params;
    const std::string user = Common().BuildUserId("T2", "R2", "A", "002");
    EXPECT_EQ(user, "znbf2$A$002$T2$R2");
    ASSERT_TRUE(account_->RegisterAccount("T2", "R2", "002", "A", "pw2", "13800000000", params)) << Msg(params);
    EXPECT_EQ(store_.Account(user).mobile, "13800000000");
    EXPECT_EQ(store_.Requests().back().params["reginfo"], R"({"mobile":"13800000000"})");
    EXPECT_EQ(store_.Requests().back().userId, user);
    ASSERT_TRUE(account_->GetValidCode("T2", "R2", "002", "A", params));
    std::string code = store_.ValidCode(user);
    EXPECT_FALSE(account_->ResetPassword("T2", "R2", "002", "A", "000", "pw3", params));
    EXPECT_EQ(Msg(params), "[88880009]验证码错误");
    ASSERT_TRUE(account_->ResetPassword("T2", "R2", "002", "A", code, "pw3", params));
    ASSERT_TRUE(account_->UpdatePassword("T2", "R2", "002", "A", "pw3", "pw4", params));
    EXPECT_EQ(store_.Account(user).password, "pw4");
    ASSERT_TRUE(account_->GetValidCodeForMobile("T2", "R2", "002", "A", "13900000000", params));
    ASSERT_TRUE(account_->UpdateMobile("T2", "R2", "002", "A", "pw4", "13900000000", store_.ValidCode(user), params));
    std::string mobile;
    ASSERT_TRUE(account_->ObtainMobile("T2", "R2", "002", "A", mobile, params));
    EXPECT_EQ(mobile, "13900000000");
}

TEST(CloudAccountLog, LinesGoToTheFileAndAFolderThatCannotBeMadeIsAnError) {
    testkit::ScratchDir dir;
    std::string file = dir.str() + "/Log/a.log";
    Common().WriteAccountLog("一", file);
    Common().WriteAccountLog("two", file);
    std::string text = testkit::ScratchDir::read(file);
    EXPECT_EQ(text.size(), 2 * std::string("【2026-12-16 12:00:00】\r\n").size() + std::string("一two").size());
    EXPECT_NE(text.find("】一\r\n【"), std::string::npos);
    dir.write("blocker", "x");
    EXPECT_THROW(Common().WriteAccountLog("x", dir.str() + "/blocker/sub/a.log"), std::runtime_error);
}

TEST(CloudAccountCodes, ClassesOfResultCodes) {
    for (auto [code, cls] : std::initializer_list<std::pair<int, int>>{
             {0, 0}, {88880011, 1}, {88880035, 1}, {88880037, 1}, {88880004, 3}, {88880019, 3}, {88880045, 2}, {-99, 2}})
        EXPECT_EQ(Common().ClassifyResult(code), cls) << code;
    EXPECT_EQ(Common().FormatResultMessage("x", 5), "[5]x");
}
