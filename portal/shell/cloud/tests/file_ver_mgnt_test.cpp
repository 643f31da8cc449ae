/*
 * Drives TFileVerMgnt against the fake store and checks its answers together with the requests
 * that reached the store, so that one login or query too many shows up as well as a wrong result.
 * The first two tests call plain rule functions; the others run on the fixture, whose NewStore
 * sets up a store in an installation folder. Stores of one company share account links and cached
 * states through TPubDataStore, which the fixture clears before and after a test.
 */
#include "portal/shell/cloud/file_ver_mgnt.h"

#include <gtest/gtest.h>

#include "platform/winsys/ini_file.h"
#include "portal/shell/cloud/cloud_state.h"
#include "portal/shell/cloud/tests/cloud_store_fixture.h"

using namespace cloud;
using namespace cloudtest;

// A bracketed code or the wording is enough by itself: [88880042] has no text, 短信验证码错误 has no
// code. The codes 88880006 and 88000006 both mean an unknown user, and a message that fits no
// class is Failed.
TEST(FileVerMgntRules, InitMessagesAreClassified) {
    struct Case {
        const char* message;
        InitState state;
    } cases[] = {
        {"[88880006]用户不存在", InitState::NoSuchUser},
        {"纳税人识别号对应的用户ID不存在", InitState::NoSuchUser},
        {"[88000006]x", InitState::NoSuchUser},
        {"[88880041]x", InitState::BadPassword},
        {"密码或用户名错误", InitState::BadPassword},
        {"[88880042]", InitState::BadSmsCode},
        {"短信验证码错误", InitState::BadSmsCode},
        {"网络不通", InitState::Failed},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassOfInitMessage(c.message), c.state) << c.message;
}

// Blank parts count as empty, so two blanks give the fallback as well; the underscore appears only
// between two filled parts.
TEST(FileVerMgntRules, AComputerWithoutNameGetsTheFallback) {
    EXPECT_EQ(DefaultComputerName("", ""), "电脑名称未设置");
    EXPECT_EQ(DefaultComputerName("pc", ""), "pc");
    EXPECT_EQ(DefaultComputerName("", "clerk"), "clerk");
    EXPECT_EQ(DefaultComputerName("pc", "clerk"), "pc_clerk");
    EXPECT_EQ(DefaultComputerName(" ", " "), "电脑名称未设置");
}

class FileVerMgntTest : public CloudStoreFixture {};

TEST_F(FileVerMgntTest, TheMachineIdIsMadeOnceAndTheInstallationFolderTellsInstallationsApart) {
    auto a = NewStore("inst1");
    auto b = NewStore("inst2");
    std::string id = winsys::IniFile(CloudConfigIniFile()).ReadString("System", "MachineID", "");
    ASSERT_EQ(id.size(), 38u);
    EXPECT_EQ(id.front(), '{');
    // The id in front is shared by the machine; the installation folder behind the underscore
    // makes inst1 and inst2 differ.
    EXPECT_EQ(a->StoreMachineId(), id + "_" + dir_.str() + "/inst1/");
    EXPECT_NE(a->StoreMachineId(), b->StoreMachineId());

    // The computer name belongs to the machine, not to the installation: set through one store, it
    // is read through the other.
    ASSERT_TRUE(a->SetComputerName("财务室"));
    EXPECT_EQ(b->GetComputerName(), "财务室");
}

TEST_F(FileVerMgntTest, TwoStoresOfOneCompanyShareOneLoginUntilThePasswordChanges) {
    auto a = NewStore();
    auto b = NewStore();
    b->SetSubSysCode("67");
    a->Initialize();
    b->Initialize();
    EXPECT_EQ(a->GetInitState(), InitState::Initialized);
    // The link is shared although the sub-system codes differ, 56 and 67, because the login
    // belongs to the account.
    EXPECT_EQ(a->AccountLink(), b->AccountLink());
    EXPECT_EQ(Count("sfs/login"), 1);

    std::string message;
    ASSERT_TRUE(a->UpdatePassword("001", kPassword, "pw-2", message)) << message;
    a->Initialize();
    EXPECT_EQ(Count("sfs/login"), 1);  // the link holds the new password

    // The other store still has the old one: it logs in again, is refused
    // as a wrong password, and the link keeps the password that works.
    EXPECT_THROW(b->Initialize(), CloudRunError);
    EXPECT_EQ(Count("sfs/login"), 2);
    EXPECT_EQ(b->GetInitState(), InitState::BadPassword);
    a->Initialize();
    EXPECT_EQ(Count("sfs/login"), 2);
}

TEST_F(FileVerMgntTest, InitializeRefusesMissingSetupAndTellsAnUnknownUser) {
    auto s = NewStore();
    s->SetAreaCode("");
    try {
        s->Initialize();
        FAIL();
    } catch (const CloudRunError& e) {
        EXPECT_STREQ(e.what(), "Initialize中AreaCode不能为空！");
    }
    // The empty area code is refused before anything is sent to the store.
    EXPECT_TRUE(store_.Services().empty());

    s = NewStore();
    s->SetNsrsbh("OTHER");
    EXPECT_THROW(s->Initialize(), CloudRunError);
    EXPECT_EQ(s->GetInitState(), InitState::NoSuchUser);

    // Switching off for a user the store does not know asks nothing more.
    store_.ClearRequests();
    std::string message;
    EXPECT_FALSE(s->SetCloudUserStatus(false, "", kPassword, "001", message));
    EXPECT_TRUE(store_.Services().empty());
}

TEST_F(FileVerMgntTest, NoLoginIsTriedRightAfterANetworkFailure) {
    // A store address where nothing listens.
    winsys::IniFile(libFolder_ + "Skyrest.ini", winsys::IniEncoding::Utf8)
        .WriteString("Store", "Address", "http://127.0.0.1:9");
    auto s = NewStore();
    try {
        s->Initialize();
        FAIL();
    } catch (const CloudRunError& e) {
        EXPECT_NE(std::string(e.what()).find("网络不通"), std::string::npos) << e.what();
    }
    int64_t counter = 0;
    std::string message;
    // Asks the shared data store directly for the same company right after the failure: there is
    // no link, and the network message comes back. The message is parameter text here, so Msg
    // takes ResultMsgStr out of it, while the exception above held plain text.
    auto* link = TPubDataStore::Instance().GetAccountLink(kArea, "m", "pc", cloudtest::kTax, cloudtest::kDjxh, "001",
                                                          kPassword, counter, message);
    EXPECT_EQ(link, nullptr);
    EXPECT_EQ(Msg(message), "网络不通");
    EXPECT_EQ(counter, -100);
}

TEST_F(FileVerMgntTest, ACachedStatusAnswersWithoutAskingTheStore) {
    auto s = NewStore();
    s->Initialize();
    // The cached state contradicts the account, which the fixture created with the cloud switched
    // on, so the false below comes from the cache. A disabled user still exists, hence
    // AccountExists stays true.
    TPubDataStore::Instance().CacheStatus(cloudtest::kTax, cloudstore::TUserStatus::usDisabled, cloudtest::kDjxh);
    store_.ClearRequests();
    EXPECT_FALSE(s->isRegister());
    EXPECT_TRUE(s->AccountExists());
    EXPECT_TRUE(store_.Services().empty());
}

TEST_F(FileVerMgntTest, TheStatusQueryWritesTheSwitchOfTheCompany) {
    auto s = NewStore();
    EXPECT_TRUE(s->IsRegistered());
    EXPECT_TRUE(s->isRegister());
    EXPECT_EQ(Count("sfs/obtainUserStatus"), 1);  // the second answer came from the cache
    winsys::IniFile user(CloudUserConfigFile());
    EXPECT_EQ(ReadCloudSwitch(kTax), 1);
    // The default is the opposite of the expected value, here false and after switching off true,
    // so an entry that is not in the file fails the check.
    EXPECT_TRUE(user.ReadBool("CorvaneCloud", cloudtest::kTax, false));

    std::string message;
    ASSERT_TRUE(s->SetCloudUserStatus(false, "", kPassword, "001", message)) << message;
    EXPECT_FALSE(user.ReadBool("CorvaneCloud", cloudtest::kTax, true));
    EXPECT_NE(store_.Account(cloudtest::kUser).userExtInfo.find("\"Enabled\":\"0\""), std::string::npos);
    EXPECT_FALSE(s->isRegister());
}

TEST_F(FileVerMgntTest, EnsureReadyNeedsAConfiguredServiceAndASwitchedOnCloud) {
    // Without CloudConfig.xml in the sub-application's folder the service counts as not in effect,
    // although the company's account has the cloud switched on.
    auto s = NewStore("inst1", false);
    try {
        s->EnsureReady(true);
        FAIL();
    } catch (const CloudRunError& e) {
        EXPECT_STREQ(e.what(), "当前云服务未生效！");
    }
    AddCompany("");  // the account exists, the cloud was never switched on
    s = NewStore();
    try {
        s->EnsureReady(true);
        FAIL();
    } catch (const CloudRunError& e) {
        EXPECT_STREQ(e.what(), "当前用户未开通云功能！");
    }
}

// Two installations backing up the same company: the store's lock lets only
// one write at a time, and the refusal carries the store's code.
TEST_F(FileVerMgntTest, ASecondInstallationIsRefusedByTheStoresLock) {
    auto first = NewStore("inst1");
    auto second = NewStore("inst2");
    std::string message;
    ASSERT_TRUE(first->LockData(message)) << message;
    EXPECT_TRUE(store_.IsLocked(cloudtest::kUser, "/znbf/33/"));
    EXPECT_FALSE(second->LockData(message));
    EXPECT_EQ(message.rfind("[88000001]目标已被其他设备[", 0), 0u) << message;
    // A store that does not hold the lock cannot release it: the call fails and the lock of the
    // first store remains.
    EXPECT_FALSE(second->UnlockData(message));
    EXPECT_TRUE(store_.IsLocked(cloudtest::kUser, "/znbf/33/"));

    ASSERT_TRUE(first->UnlockData(message)) << message;
    EXPECT_FALSE(store_.IsLocked(cloudtest::kUser, "/znbf/33/"));
    EXPECT_TRUE(second->LockData(message)) << message;
    auto req = store_.Requests();
    EXPECT_EQ(req.back().params["path"], "/znbf/33/");
    // This id contains the installation folder, so the requests of two installations on one
    // computer can be told apart.
    EXPECT_EQ(req.back().params["machineId"], second->StoreMachineId());
}

TEST_F(FileVerMgntTest, AnExpiredLoginIsRenewedAndTheLockAskedOnceMore) {
    auto s = NewStore();
    ASSERT_TRUE(s->IsRegistered());
    store_.DropLogins();
    store_.ClearRequests();
    std::string message;
    ASSERT_TRUE(s->LockData(message)) << message;
    // The first lock request fails because the logins were dropped; one login follows and the
    // request is sent again. The caller sees just the success.
    EXPECT_EQ(store_.Services(), (std::vector<std::string>{"sfs/lock", "sfs/login", "sfs/lock"}));

    // A login refused a second time is not repeated again.
    store_.InjectError("sfs/unlock", 88880011, 2);
    store_.ClearRequests();
    EXPECT_FALSE(s->UnlockData(message));
    EXPECT_EQ(Count("sfs/unlock"), 2);
    // Both unlock requests met the injected error, so the lock taken above is still held.
    EXPECT_TRUE(store_.IsLocked(cloudtest::kUser, "/znbf/33/"));
}

TEST_F(FileVerMgntTest, TimeCostsAreKeptPerArchiveAndSummarised) {
    auto s = NewStore();
    // The record is found by its archive path without regard to case, and the reference leads into
    // the store's own records. The next call therefore raises dealMs of this record from 7 to 8,
    // and its other name and empty period do not replace those given here.
    auto& r = s->GetTimeCostRecord("/def/33/znbf/1/202401/[56][kk].pck", "[56][kk].pck", "202401");
    r.size = 10, r.moveMs = 5, r.dealMs = 7;
    s->GetTimeCostRecord("/DEF/33/znbf/1/202401/[56][KK].pck", "x", "").dealMs += 1;
    s->GetTimeCostRecord("/def/33/znbf/1/full/[56][kk].pck", "[56][kk].pck", "");
    // An entry holds the sub-system code, period, size, move time and deal time; the archive
    // recorded with an empty period shows as full.
    EXPECT_EQ(s->GetTimeCostSummary(), "56,202401,10,5,8|56,full,0,0,0|");
    s->uploadError = "x";
    s->ResetRunInfo();
    EXPECT_EQ(s->GetTimeCostSummary(), "");
    EXPECT_EQ(s->uploadError, "");
}

// A text with the separators of the parameter text reaches the store as it
// was written (escaped on the wire as "a&eq%b&lim%c").
TEST_F(FileVerMgntTest, AServerLogTextWithSeparatorsArrivesWhole) {
    auto s = NewStore();
    ASSERT_TRUE(s->WriteServerLog(1, "a=b;c"));
    EXPECT_EQ(store_.ServerLog(), (std::vector<std::string>{"1:a=b;c"}));
}
