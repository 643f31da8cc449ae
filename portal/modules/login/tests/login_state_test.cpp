// Remembered logins: the stored password form against an independent AES
// (OpenSSL), the private file, what is written with and without remember,
// reading back, the skin's offer, the key setting and the last operators.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "portal/modules/login/login_state.h"

using namespace keelhub;

namespace {

// AES-128-ECB with PKCS#7 of OpenSSL, as `openssl enc -aes-128-ecb -K <hex>`
// computes it, in upper-case hexadecimal.
std::string OpenSslAes128EcbHex(const std::string& plain, const std::string& keyText) {
    // The array starts as zeros and at most 16 characters are copied, so a short key is padded and
    // a long one cut. The 11 characters of the default key leave five zero bytes; AnotherKey123456
    // fills all 16.
    unsigned char key[16] = {};
    for (size_t i = 0; i < keyText.size() && i < 16; ++i) key[i] = static_cast<unsigned char>(keyText[i]);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key, nullptr);
    // PKCS#7 adds between 1 and 16 bytes, so 32 spare bytes are enough for any input. The resize
    // below cuts the rest off.
    std::string out(plain.size() + 32, '\0');
    int n1 = 0, n2 = 0;
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n1,
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    // The padded last block goes behind what the update call wrote. For the 8 bytes of Secret#1
    // the update yields n1 = 0 and this call n2 = 16, which makes 32 hexadecimal digits.
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(n1 + n2);
    std::string hex;
    char b[3];
    for (unsigned char c : out) {
        std::snprintf(b, sizeof b, "%02X", c);
        hex += b;
    }
    return hex;
}

// The install root points into a scratch directory and one registered sub-application, A01, is
// made current, so the skin, the key setting and the user files are all read and written below
// dir_.
class LoginStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str());
        basalt::ClearSubAppInfos();
        basalt::SubAppInfo app;
        app.appCode = "A01";
        basalt::RegisterSubAppInfo(std::move(app));
        basalt::SetSubAppPath("A01", dir_.str() + "/app/");
        basalt::SetCurSubAppCode("A01");
    }
    void TearDown() override {
        // The sub-application list, the current code and the install root outlive the fixture
        // object, so they are reset here; the next test would otherwise start with paths into this
        // test's directory.
        basalt::ClearSubAppInfos();
        basalt::SetCurSubAppCode("");
        winsys::SetInstallRoot("");
    }
    // Writes the skin file anew, so a test can save under one offer and read under another. The
    // values go in as given, which lets a case pass a 1 with blanks around it.
    void OfferBoxes(const std::string& remember, const std::string& automatic) {
        dir_.write("app/AppComs/Skins/SysSkin.ini",
                   "[loginview]\nShowRememberLogin=" + remember + "\nShowAutoLogin=" + automatic + "\n");
    }
    // Reads the file directly instead of through ReadRememberedLogin, so a test sees what was
    // really stored. The default text marks an absent entry.
    std::string UserValue(const char* section, const std::string& key) {
        return winsys::IniFile(LoginUserConfigFile()).ReadString(section, key, "<none>");
    }

    testkit::ScratchDir dir_;
};

TEST_F(LoginStateTest, RememberedPasswordIsAes128EcbOfTheDefaultKeyInAPrivateFile) {
    OfferBoxes("1", "0");
    SaveRememberedLogin(true, false, true, "admin", "Secret#1", false);
    const std::string stored = UserValue("LoginInfo", "Pwd");
    // The key "%^&7790QEKT" zero-filled to 16 bytes: 255E263737393051454B540000000000.
    EXPECT_EQ(stored, OpenSslAes128EcbHex("Secret#1", "%^&7790QEKT"));
    EXPECT_EQ(UserValue("LoginInfo", "Code"), "admin");
    EXPECT_EQ(UserValue("LoginInfo", "Remember"), "1");
    struct stat st {};
    ASSERT_EQ(::stat(LoginUserConfigFile().c_str(), &st), 0);
    // The mask drops the file type bits from st_mode; 0600 leaves reading and writing to the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Searches the whole file, so a plain copy of the password under some other entry would be
    // caught too.
    EXPECT_EQ(dir_.read(LoginUserConfigFile()).find("Secret#1"), std::string::npos);

    // Both flags start as the opposite of what is expected, so the checks fail if the call leaves
    // either untouched.
    bool remember = false, automatic = true;
    std::string code, password;
    EXPECT_TRUE(ReadRememberedLogin(remember, automatic, code, password, false));
    EXPECT_TRUE(remember);
    EXPECT_FALSE(automatic);
    EXPECT_EQ(code, "admin");
    EXPECT_EQ(password, "Secret#1");
}

TEST_F(LoginStateTest, AnExistingReadableUserFileIsMadePrivateBeforeAPasswordGoesIn) {
    OfferBoxes("1", "1");
    const std::string file = dir_.write("AppComs/Main/UserConfig.ini", "[NetWork]\nProxyEnable=0\n");
    ::chmod(file.c_str(), 0644);
    SaveRememberedLogin(true, true, true, "admin", "pw", false);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The setting that was there before must survive: saving a login changes the file's entries
    // and does not replace the file.
    EXPECT_EQ(UserValue("NetWork", "ProxyEnable"), "0");
}

TEST_F(LoginStateTest, TheKeyIsASettingThatWritingAndReadingShare) {
    OfferBoxes("1", "0");
    dir_.write("AppComs/Main/Crypt.ini", "[Keys]\nRememberLoginKey=AnotherKey123456\n");
    SaveRememberedLogin(true, false, true, "op1", "abc", false);
    // The comparison with OpenSSL proves that writing uses the configured key. The read below
    // proves that reading does too, since the default key would not give abc back.
    EXPECT_EQ(UserValue("LoginInfo", "Pwd"), OpenSslAes128EcbHex("abc", "AnotherKey123456"));
    bool remember = false, automatic = false;
    std::string code, password;
    ReadRememberedLogin(remember, automatic, code, password, false);
    EXPECT_EQ(password, "abc");
}

TEST_F(LoginStateTest, WhatTheSkinOffersDecidesWhetherAnythingIsRead) {
    // One offered box is enough for both ticks to be read: with 0 and 1 the remember tick still
    // comes back true. Blanks around the 1 do not matter.
    struct Case {
        const char* remember;
        const char* automatic;
        bool read;
    } cases[] = {{"0", "0", false}, {"1", "0", true}, {"0", "1", true}, {" 1 ", "0", true}};
    for (const Case& c : cases) {
        // Both boxes are offered while saving, so each row starts from the same full record and
        // the narrower offer affects the reading alone.
        OfferBoxes("1", "1");
        SaveRememberedLogin(true, true, true, "admin", "pw", false);
        OfferBoxes(c.remember, c.automatic);
        bool remember = false, automatic = false;
        // The code starts with a text of its own, so the rows that read nothing also show that it
        // is cleared and not left as it was.
        std::string code = "keep", password;
        ReadRememberedLogin(remember, automatic, code, password, false);
        EXPECT_EQ(remember, c.read) << c.remember << c.automatic;
        EXPECT_EQ(automatic, c.read) << c.remember << c.automatic;
        EXPECT_EQ(password, c.read ? "pw" : "") << c.remember << c.automatic;
        EXPECT_EQ(code, c.read ? "admin" : "") << c.remember << c.automatic;
    }
}

TEST_F(LoginStateTest, PerOperatorValuesNeedACodeAndANonEmptyPassword) {
    OfferBoxes("1", "0");
    SaveRememberedLogin(true, true, true, "", "pw", true);
    EXPECT_EQ(UserValue("LoginParams", ""), "<none>");
    // An empty password still stores the tick under Remember_u1, but makes no entry for u1 in
    // LoginParams.
    SaveRememberedLogin(true, false, true, "u1", "", true);
    EXPECT_EQ(UserValue("LoginInfo", "Remember_u1"), "1");
    EXPECT_EQ(UserValue("LoginParams", "u1"), "<none>");
    SaveRememberedLogin(true, true, true, "u1", "pw1", true);
    bool remember = false, automatic = false;
    // With the last argument true, the code is an input: the stored names carry it, so it has to
    // be filled in before reading.
    std::string code = "u1", password;
    ReadRememberedLogin(remember, automatic, code, password, true);
    EXPECT_TRUE(remember);
    EXPECT_TRUE(automatic);
    EXPECT_EQ(code, "u1");
    EXPECT_EQ(password, "pw1");
}

TEST_F(LoginStateTest, APasswordThatReadsLikeThePlaceholderIsKeptAsTyped) {
    OfferBoxes("1", "0");
    SaveRememberedLogin(true, false, true, "admin", "密码", false);
    bool remember = false, automatic = false;
    std::string code, password;
    ReadRememberedLogin(remember, automatic, code, password, false);
    EXPECT_EQ(password, "密码");
}

TEST_F(LoginStateTest, UndecipherableStoredPasswordReadsEmpty) {
    OfferBoxes("1", "0");
    // ZZ12 is not hexadecimal, so there is nothing to decipher. The tick must be read all the
    // same, and the password, preset to x, must come back cleared.
    dir_.write("AppComs/Main/UserConfig.ini", "[LoginInfo]\nRemember=1\nCode=admin\nPwd=ZZ12\n");
    bool remember = false, automatic = false;
    std::string code, password = "x";
    ReadRememberedLogin(remember, automatic, code, password, false);
    EXPECT_TRUE(remember);
    EXPECT_EQ(password, "");
}

TEST_F(LoginStateTest, PrevOperatorIsWrittenIntoANewUserFolder) {
    EXPECT_EQ(GetPrevOperatorID("admin"), "admin");
    SetPrevOperatorID("op7");
    EXPECT_EQ(GetPrevOperatorID("admin"), "op7");
    SetOnlinePrevOperatorID("web1");
    EXPECT_EQ(GetOnlinePrevOperatorID(""), "web1");
    // Nothing in the fixture creates app/UserData, so the setters must have made the folder
    // themselves.
    EXPECT_TRUE(winsys::FileExists(dir_.str() + "/app/UserData/UserConfig.ini"));
}

}  // namespace
