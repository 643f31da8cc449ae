// Enciphered registry values: texts, binary data and numbers round-trip
// through Vaultra and the key store; stored data is not the plain value;
// oversize and foreign values get the documented results.
#include <gtest/gtest.h>

#include <cstring>

#include <cstdlib>

#include "platform/testkit/scratch.h"
#include "platform/winsys/keystore.h"
#include "platform/winsys/paths.h"
#include "platform/ciphers/reg_values.h"
#include "test_util.h"

using namespace ciphers;
using winsys::Hive;
namespace ks = winsys::keystore;

namespace {

// A private key store and the installation folder where Vaultra lives.
class RegValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("CORVANE_REGISTRY_DIR");
        hadOldDir_ = old != nullptr;
        if (old) oldDir_ = old;
        ::setenv("CORVANE_REGISTRY_DIR", dir_.str().c_str(), 1);
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(crypttest::DistFolder());
    }
    void TearDown() override {
        if (hadOldDir_)
            ::setenv("CORVANE_REGISTRY_DIR", oldDir_.c_str(), 1);
        else
            ::unsetenv("CORVANE_REGISTRY_DIR");
        winsys::SetInstallRoot(oldRoot_);
    }
    static constexpr const char* kPath = "Software\\davevovev\\Test";
    testkit::ScratchDir dir_;
    std::string oldDir_, oldRoot_;
    bool hadOldDir_ = false;
};

}  // namespace

TEST_F(RegValuesTest, TextRoundTripsAndIsStoredEnciphered) {
    ASSERT_EQ(RegSetStr("Test", "User", "申报密码abc"), 0);
    auto stored = ks::ReadValue(Hive::CurrentUser, kPath, "User");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->type, winsys::RegValueType::Binary);
    EXPECT_EQ(stored->bytes.find("abc"), std::string::npos);
    char text[kRegTextBuffer];
    EXPECT_EQ(RegGetStr("Test", "User", text), 0);
    EXPECT_STREQ(text, "申报密码abc");
}

TEST_F(RegValuesTest, NumbersRoundTripIncludingZeroAndNegatives) {
    for (int32_t n : {0, 1, -1, 2147483647, -2147483647 - 1, 123456}) {
        ASSERT_EQ(RegSetDWD("Test", "N", n), 0);
        int32_t back = 7;
        EXPECT_EQ(RegGetDWD("Test", "N", &back), 0);
        EXPECT_EQ(back, n);
    }
}

TEST_F(RegValuesTest, BinaryBufferTooSmallIsRefusedAndLeftUntouched) {
    const char data[] = {1, 0, 2, 0, 3, 4, 5};
    ASSERT_EQ(RegSetBin("Test", "B", data, 7), 0);
    char small[6];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(RegGetBin("Test", "B", small, 6), -1);
    EXPECT_EQ(std::string(small, 6), "xxxxxx");
    char big[16] = {};
    EXPECT_EQ(RegGetBin("Test", "B", big, 16), 7);
    EXPECT_EQ(std::string(big, 7), std::string(data, 7));
}

TEST_F(RegValuesTest, ReadingUnderAMissingSubKeyCreatesIt) {
    char text[kRegTextBuffer];
    EXPECT_FALSE(ks::KeyExists(Hive::CurrentUser, "Software\\davevovev\\Fresh"));
    EXPECT_EQ(RegGetStr("Fresh", "Nothing", text), -1);  // no bytes do not decipher
    EXPECT_TRUE(ks::KeyExists(Hive::CurrentUser, "Software\\davevovev\\Fresh"));
}

TEST_F(RegValuesTest, OversizeAndForeignValues) {
    std::string big(1024, 'a');
    EXPECT_EQ(RegSetStr("Test", "Big", big.c_str()), -1);  // the enciphered form would pass 1,024 bytes
    EXPECT_FALSE(ks::ValueExists(Hive::CurrentUser, kPath, "Big"));
    std::string fits(1000, 'a');
    EXPECT_EQ(RegSetStr("Test", "Fits", fits.c_str()), 0);
    char text[kRegTextBuffer];
    EXPECT_EQ(RegGetStr("Test", "Fits", text), 0);
    EXPECT_EQ(std::string(text), fits);

    // Stored data larger than the reading buffers, of another type, or
    // written by another program.
    ks::WriteBinary(Hive::CurrentUser, kPath, "Huge", std::string(2000, 'z'));
    EXPECT_EQ(RegGetStr("Test", "Huge", text), -2);
    ks::WriteBinary(Hive::CurrentUser, kPath, "Wide", std::string(24, 'z'));
    int32_t n = 0;
    EXPECT_EQ(RegGetDWD("Test", "Wide", &n), -2);
    ks::WriteString(Hive::CurrentUser, kPath, "Str", "plain");
    EXPECT_EQ(RegGetStr("Test", "Str", text), -2);
    ks::WriteBinary(Hive::CurrentUser, kPath, "Foreign", std::string(16, '\x11'));
    EXPECT_EQ(RegGetStr("Test", "Foreign", text), -1);
    // The values on disk are as they were.
    EXPECT_EQ(ks::ReadBinary(Hive::CurrentUser, kPath, "Huge")->size(), 2000u);
    // A text read as a number is not 4 bytes.
    ASSERT_EQ(RegSetStr("Test", "T", "abcdef"), 0);
    EXPECT_EQ(RegGetDWD("Test", "T", &n), -1);
}

TEST_F(RegValuesTest, ChineseTextIsRefusedWhenItsUtf8FormWouldNotFitTheReadingBuffer) {
    // 400 Chinese characters: 800 GBK bytes would fit the cipher, but 1,200
    // UTF-8 bytes would not fit RegGetStr's buffer.
    std::string tooLong;
    for (int i = 0; i < 400; ++i) tooLong += "值";
    EXPECT_EQ(RegSetStr("Test", "Long", tooLong.c_str()), -1);
    EXPECT_FALSE(ks::ValueExists(Hive::CurrentUser, kPath, "Long"));
    // 341 characters are 1,023 UTF-8 bytes: written and read back whole.
    std::string fits;
    for (int i = 0; i < 341; ++i) fits += "值";
    ASSERT_EQ(RegSetStr("Test", "Fits", fits.c_str()), 0);
    char text[kRegTextBuffer];
    ASSERT_EQ(RegGetStr("Test", "Fits", text), 0);
    EXPECT_EQ(std::string(text), fits);
}

TEST_F(RegValuesTest, KeyAndVectorBytesAreInstallationSettingsWithTheBuiltInDefaults) {
    ASSERT_EQ(RegSetStr("Test", "Kept", "stored under the default bytes"), 0);
    testkit::ScratchDir install;
    winsys::SetInstallRoot(install.str() + "/");
    char text[kRegTextBuffer];
    // Without a settings file the defaults apply.
    ASSERT_EQ(RegGetStr("Test", "Kept", text), 0);
    EXPECT_STREQ(text, "stored under the default bytes");
    // The defaults written out as settings read the same value.
    install.write("AppComs/Main/Crypt.ini", "[Keys]\r\nRegistryKeyByte=55\r\nRegistryIvByte=107\r\n");
    ASSERT_EQ(RegGetStr("Test", "Kept", text), 0);
    EXPECT_STREQ(text, "stored under the default bytes");
    // Other bytes make other values: the old one no longer reads as it was.
    install.write("AppComs/Main/Crypt.ini", "[Keys]\r\nRegistryKeyByte=56\r\nRegistryIvByte=107\r\n");
    int r = RegGetStr("Test", "Kept", text);
    EXPECT_TRUE(r == -1 || std::string(text) != "stored under the default bytes") << r;
    ASSERT_EQ(RegSetStr("Test", "New", "under other bytes"), 0);
    ASSERT_EQ(RegGetStr("Test", "New", text), 0);
    EXPECT_STREQ(text, "under other bytes");
}
