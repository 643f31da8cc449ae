// The per-company cloud settings in the user configuration.
#include <gtest/gtest.h>

#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/key_settings.h"
#include "platform/ciphers/aes_string.h"
#include "portal/shell/cloud/tests/cloud_fixture.h"

using namespace cloud;
using cloudtest::CloudFixture;

class CloudState : public CloudFixture {
protected:
    winsys::IniFile Ini() const { return winsys::IniFile(CloudUserConfigFile()); }
};

TEST_F(CloudState, PendingOpeningKeepsItsDataAndSettledErasesThem) {
    SavePendingCloudState("N1", "13800000000", "001", kCloudOpenWanted, "secret");
    auto ini = Ini();
    EXPECT_EQ(ini.ReadInteger("CorvaneCloudTemp", "N1", 0), 1);
    EXPECT_EQ(ini.ReadString("C_N1", "Mobile", ""), "13800000000");
    // Kept enciphered, never in the clear.
    const std::string stored = ini.ReadString("C_N1", "Pwd", "");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("secret"), std::string::npos);
    std::string mobile, account, password;
    EXPECT_EQ(LoadPendingCloudState("N1", mobile, account, password), 1);
    EXPECT_EQ(mobile, "13800000000");
    EXPECT_EQ(account, "001");
    EXPECT_EQ(password, "secret");

    SavePendingCloudState("N1", "139", "001", kCloudOpenWanted, "");
    EXPECT_EQ(Ini().ReadString("C_N1", "Pwd", "x"), "");

    SavePendingCloudState("N1", "", "", kCloudSettled, "");
    EXPECT_FALSE(Ini().SectionExists("C_N1"));
    EXPECT_EQ(LoadPendingCloudState("N1", mobile, account, password), kCloudSettled);
    EXPECT_EQ(LoadPendingCloudState("N2", mobile, account, password), kCloudNothingPending);
}

TEST_F(CloudState, APasswordThatDoesNotDecipherReadsEmpty) {
    WriteUserConfigValue("CorvaneCloudTemp", "N1", "1");
    WriteUserConfigValue("C_N1", "Pwd", "not hex");
    std::string mobile, account, password = "x";
    EXPECT_EQ(LoadPendingCloudState("N1", mobile, account, password), 1);
    EXPECT_EQ(password, "");
}

TEST_F(CloudState, TheCipherKeysAreInstallationSettingsWithTheEarlierDefaults) {
    // What an earlier installation wrote under the built-in key reads back.
    WriteUserConfigValue("CorvaneCloudTemp", "N1", "1");
    WriteUserConfigValue("C_N1", "Pwd", ciphers::EncryptString("old", kDefaultPendingPwdKey));
    std::string mobile, account, password;
    LoadPendingCloudState("N1", mobile, account, password);
    EXPECT_EQ(password, "old");
    // An installation with its own key writes and reads under it.
    ASSERT_TRUE(winsys::WriteKeySetting(kPendingPwdKeySetting, "OwnKey0123456789"));
    SavePendingCloudState("N1", "", "001", 1, "new");
    EXPECT_EQ(ciphers::DecryptString(Ini().ReadString("C_N1", "Pwd", ""), "OwnKey0123456789"), "new");
    LoadPendingCloudState("N1", mobile, account, password);
    EXPECT_EQ(password, "new");
}

TEST_F(CloudState, ForgettingTheRememberedPasswordKeepsTheAccount) {
    SaveRememberedAccount("002", "pw", true);
    std::string account, password;
    EXPECT_TRUE(LoadRememberedAccount(account, password));
    EXPECT_EQ(account, "002");
    EXPECT_EQ(password, "pw");
    const std::string section = RememberSection("91330200AAAA");
    EXPECT_EQ(Ini().ReadString(section, "pwd", "").find("pw"), std::string::npos);

    SaveRememberedAccount("009", "other", false);
    EXPECT_EQ(Ini().ReadString(section, "pwd", "x"), "");
    EXPECT_EQ(Ini().ReadString(section, "act", ""), "002");
    EXPECT_FALSE(LoadRememberedAccount(account, password));
    EXPECT_EQ(account, "001");
    EXPECT_EQ(password, "");
}

TEST_F(CloudState, ALongTaxpayerNumberCutsTheSectionNameTo34Characters) {
    const std::string longNumber(40, '9');
    EXPECT_EQ(RememberSection(longNumber), "Act_" + std::string(30, '9'));
    EXPECT_EQ(RememberSection("N1"), "Act_N1");
}

TEST_F(CloudState, TheCloudSwitchReadsAbsentOnOrOff) {
    EXPECT_EQ(ReadCloudSwitch("N1"), 0);
    WriteUserConfigValue("CorvaneCloud", "N1", "1");
    EXPECT_EQ(ReadCloudSwitch("N1"), 1);
    WriteUserConfigValue("CorvaneCloud", "N1", "0");
    EXPECT_EQ(ReadCloudSwitch("N1"), 2);
}

TEST_F(CloudState, TheHeldAccountAndTheCachedFirstRecord) {
    SetCloudAccount("001", "pw");
    std::string message;
    ASSERT_NE(GetCloudInfEx("DKDJ", "", message, false), nullptr);
    CloudRecord* first = GetFirstRecord();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Store().Password(), "pw");
    ClearCloudAccount();
    EXPECT_EQ(GetCloudDataAccess().firstRecord, nullptr);
    EXPECT_EQ(GetCloudDataAccess().password, "");
    EXPECT_TRUE(DjxhKnown());
    company_.setStringParameter("QYDJXH", "91330200AAAA");
    EXPECT_FALSE(DjxhKnown());
}
