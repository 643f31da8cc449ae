// Proxy file and user configuration: defaults, the enabled flags, the
// encrypted and scrambled passwords, the key setting and the use type.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/ciphers/aes_string.h"
#include "platform/ciphers/scrambler.h"
#include "portal/netkit/proxy_settings.h"

using namespace netkit;

namespace {

class ProxySettings : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str());
        setenv("CORVANE_DRIVE_C", dir_.file("drive_c").c_str(), 1);
        file_ = dir_.file("cfg/proxy.ini");
    }
    void TearDown() override {
        winsys::SetInstallRoot("");
        unsetenv("CORVANE_DRIVE_C");
    }
    static TProxyInfor Sample() {
        TProxyInfor i;
        i.ProxyEnable = true;
        i.ProxyMode = 2;
        i.ProxyServer = "10.0.0.8";
        i.ProxyPort = 1080;
        i.ProxyAuthor = true;
        i.ProxyUser = "张三";
        i.ProxyPassword = "p@ss;=word";
        return i;
    }

    testkit::ScratchDir dir_;
    std::string file_;
};

TEST_F(ProxySettings, MissingFileGivesInitialValue) {
    TProxyInfor i = GetProxyInfor(kPortalProxySection, file_);
    EXPECT_FALSE(i.ProxyEnable);
    EXPECT_EQ(i.ProxyPort, 8080);
    EXPECT_EQ(i.ProxyServer, "");
    EXPECT_EQ(GetProxyUseType(kProxyUseTypeSection, file_), 0);
}

TEST_F(ProxySettings, FileValuesAndDefaults) {
    dir_.write("cfg/proxy.ini",
               "[PortalNetWork]\r\nProxyEnable=2\r\nProxyAuthor=1\r\nProxyServer=proxy.local\r\n"
               "[NetWork]\r\nProxyEnable=1\r\nProxyPort=3128\r\nProxyAuthor=2\r\n");
    TProxyInfor p = GetProxyInfor(kPortalProxySection, file_);
    EXPECT_FALSE(p.ProxyEnable);  // only 1 means enabled
    EXPECT_TRUE(p.ProxyAuthor);
    EXPECT_EQ(p.ProxyPort, 80);   // section without ProxyPort
    EXPECT_EQ(p.ProxyServer, "proxy.local");
    TProxyInfor n = GetProxyInfor(kBusinessProxySection, file_);
    EXPECT_TRUE(n.ProxyEnable);
    EXPECT_FALSE(n.ProxyAuthor);
    EXPECT_EQ(n.ProxyPort, 3128);
}

TEST_F(ProxySettings, PasswordRoundTripsEncrypted) {
    ASSERT_TRUE(SetProxyInfor(Sample(), kPortalProxySection, file_));
    winsys::IniFile ini(file_);
    std::string stored = ini.ReadString(kPortalProxySection, "ProxyPassword", "");
    EXPECT_EQ(stored.find("p@ss"), std::string::npos);
    // Other portal products read the file with the shared key.
    EXPECT_EQ(stored, ciphers::EncryptString("p@ss;=word", "{p/3m8x2+hd:_?|r", true, ciphers::kb128));
    TProxyInfor back = GetProxyInfor(kPortalProxySection, file_);
    EXPECT_EQ(back.ProxyPassword, "p@ss;=word");
    EXPECT_EQ(back.ProxyUser, "张三");
    EXPECT_EQ(back.ProxyMode, 2);
    EXPECT_EQ(back.ProxyPort, 1080);
    EXPECT_TRUE(back.ProxyEnable && back.ProxyAuthor);
    // An empty password is written too, and reads back empty.
    TProxyInfor none = Sample();
    none.ProxyPassword.clear();
    ASSERT_TRUE(SetProxyInfor(none, kBusinessProxySection, file_));
    EXPECT_TRUE(ini.ValueExists(kBusinessProxySection, "ProxyPassword"));
    EXPECT_EQ(GetProxyInfor(kBusinessProxySection, file_).ProxyPassword, "");
}

TEST_F(ProxySettings, HandEditedPasswordReadsEmpty) {
    ASSERT_TRUE(SetProxyInfor(Sample(), kPortalProxySection, file_));
    winsys::IniFile(file_).WriteString(kPortalProxySection, "ProxyPassword", "not-hex!");
    TProxyInfor i = GetProxyInfor(kPortalProxySection, file_);
    EXPECT_EQ(i.ProxyPassword, "");
    EXPECT_EQ(i.ProxyServer, "10.0.0.8");
}

TEST_F(ProxySettings, KeyIsAnInstallationSetting) {
    dir_.write("AppComs/Main/Crypt.ini", "[Keys]\r\nProxyPasswordKey=0123456789abcdef\r\n");
    ASSERT_TRUE(SetProxyInfor(Sample(), kPortalProxySection, file_));
    EXPECT_EQ(winsys::IniFile(file_).ReadString(kPortalProxySection, "ProxyPassword", ""),
              ciphers::EncryptString("p@ss;=word", "0123456789abcdef", true, ciphers::kb128));
    EXPECT_EQ(GetProxyInfor(kPortalProxySection, file_).ProxyPassword, "p@ss;=word");
    // A key too short for AES-128 is not taken.
    dir_.write("AppComs/Main/Crypt.ini", "[Keys]\r\nProxyPasswordKey=short\r\n");
    EXPECT_EQ(ProxyPasswordKey(), "{p/3m8x2+hd:_?|r");
}

TEST_F(ProxySettings, CommonFileOnTheSystemDrive) {
    std::string common = GetCommonProxycfgfile();
    EXPECT_EQ(common, winsys::ToNativePath("C:\\Corvane\\common\\proxy.ini"));
    EXPECT_TRUE(SetProxyInfor(Sample(), kPortalProxySection, ""));
    EXPECT_TRUE(winsys::FileExists(common));
    EXPECT_EQ(GetProxyInfor(kPortalProxySection, "").ProxyServer, "10.0.0.8");
    EXPECT_TRUE(SetProxyUseType(2, kProxyUseTypeSection, ""));
    EXPECT_EQ(GetProxyUseType(kProxyUseTypeSection, ""), 2);
}

TEST_F(ProxySettings, UserConfigKeepsScrambledCopy) {
    std::string path = dir_.write("AppComs/Main/UserConfig.ini", "[Other]\r\nA=1\r\n");
    ::chmod(path.c_str(), 0444);  // read-only
    ASSERT_TRUE(SaveProxyInforToUserConfig(Sample()));
    winsys::IniFile ini(path);
    std::string stored = ini.ReadString(kBusinessProxySection, "ProxyPassword", "");
    ASSERT_EQ(stored.substr(0, 3), "(*)");
    EXPECT_EQ(ciphers::DecryptStr(stored.substr(3)), "p@ss;=word");
    EXPECT_EQ(ini.ReadString(kBusinessProxySection, "ProxyServer", ""), "10.0.0.8");
    EXPECT_EQ(ini.ReadString("Other", "A", ""), "1");
    TProxyInfor none = Sample();
    none.ProxyPassword.clear();
    ASSERT_TRUE(SaveProxyInforToUserConfig(none));
    EXPECT_EQ(ini.ReadString(kBusinessProxySection, "ProxyPassword", "x"), "");
}

// Every log file's text, to find a message the routines wrote.
std::string AllLogText() {
    std::string all;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(winsys::LogFolder(), ec))
        all += testkit::ScratchDir::read(e.path().string());
    return all;
}

TEST_F(ProxySettings, UserConfigRefusesAPasswordTooLongToReadBack) {
    TProxyInfor first = Sample();
    ASSERT_TRUE(SaveProxyInforToUserConfig(first));
    std::string path = winsys::ToNativePath(winsys::InstallRoot() + "AppComs\\Main\\UserConfig.ini");
    const std::string before = testkit::ScratchDir::read(path);

    TProxyInfor longer = Sample();
    longer.ProxyServer = "10.9.9.9";
    longer.ProxyPassword = std::string(150, 'x');
    EXPECT_FALSE(SaveProxyInforToUserConfig(longer));
    EXPECT_EQ(testkit::ScratchDir::read(path), before);  // nothing of the refused record stored
    EXPECT_EQ(GetProxyInfor(kBusinessProxySection, path).ProxyServer, "10.0.0.8");
    std::string log = AllLogText();
    EXPECT_NE(log.find("SaveProxyInforToUserConfig"), std::string::npos) << log;
    EXPECT_NE(log.find("too long"), std::string::npos) << log;
    EXPECT_EQ(log.find(longer.ProxyPassword), std::string::npos);  // the secret is never logged

    // The longest password whose scrambled form fits reads back whole.
    for (const std::string& pw : {std::string(111, 'y'), std::string("代理") + std::string(107, 'z')}) {
        TProxyInfor fits = Sample();
        fits.ProxyPassword = pw;
        ASSERT_TRUE(SaveProxyInforToUserConfig(fits)) << pw.size();
        std::string stored = winsys::IniFile(path).ReadString(kBusinessProxySection, "ProxyPassword", "");
        ASSERT_EQ(stored.substr(0, 3), "(*)");
        EXPECT_EQ(ciphers::DecryptStr(stored.substr(3)), pw);
    }
}

}  // namespace
