// The cipher exports of the module library, called by name from the built
// Keelhub as other programs call them.
#include <gtest/gtest.h>

#include <cstring>

#include <cstdlib>
#include <filesystem>

#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/tests/test_util.h"

namespace fs = std::filesystem;

namespace {

class CryptExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        // The exports keep their intermediate files below the installation's
        // "Temp": the test's own folder plays the installation, so the
        // build's folder stays as it was built.
        winsys::SetInstallRoot(dir_.str());
        // The cipher library the exports load from the installation.
        fs::create_symlink(crypttest::DistFolder() + "Vaultra.so", dir_.file("Vaultra.so"));
        std::string error;
        module_ = winsys::LoadModule("Keelhub.dll", &error, winsys::JoinPath(crypttest::DistFolder(), "Modules"));
        ASSERT_NE(module_, nullptr) << error;
    }
    void TearDown() override {
        if (module_) winsys::FreeModule(module_);
        winsys::SetInstallRoot(oldRoot_);
    }
    template <class Fn>
    Fn Get(const char* name) {
        Fn fn = winsys::GetExportAs<Fn>(module_, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    winsys::ModuleHandle module_ = nullptr;
    std::string oldRoot_;
    testkit::ScratchDir dir_;
};

}  // namespace

TEST_F(CryptExportsTest, ScramblerExportsRoundTripWithinTheShortBuffer) {
    auto enc = Get<void (*)(char*, const char*)>("EncryptStr");
    auto dec = Get<void (*)(char*, const char*)>("DecryptStr");
    char scrambled[256], plain[256];
    enc(scrambled, "代理密码pwd");
    EXPECT_GT(std::strlen(scrambled), 0u);
    dec(plain, scrambled);
    EXPECT_STREQ(plain, "代理密码pwd");
    dec(plain, "not valid");
    EXPECT_STREQ(plain, "");
    std::string longText(400, 'x');
    enc(scrambled, longText.c_str());
    EXPECT_EQ(std::strlen(scrambled), 255u);
}

TEST_F(CryptExportsTest, ConfigurationExportsRoundTripAndRefuseDamage) {
    auto encCfg = Get<int (*)(const char*, const char*, const char*)>("GetEncryptCfg");
    auto decCfg = Get<int (*)(const char*, const char*, const char*)>("GetDecryptCfg");
    std::string plain = "<?xml version=\"1.0\" encoding=\"GBK\"?><cfg a=\"1\"/>\r\n";
    std::string src = dir_.write("plain.xml", plain), cfg = dir_.file("enc.cfg"), out = dir_.file("out.xml");
    ASSERT_EQ(encCfg(src.c_str(), cfg.c_str(), "QmtrUV73HARBOR"), 0);
    ASSERT_EQ(decCfg(cfg.c_str(), out.c_str(), "QmtrUV73HARBOR"), 0);
    EXPECT_EQ(testkit::ScratchDir::read(out), plain);
    EXPECT_TRUE(fs::is_directory(dir_.file("Temp"))) << "the intermediate files went elsewhere";
    // The file the export wrote is also read in memory.
    std::string text, back;
    ASSERT_TRUE(ciphers::LoadStringFromFile(cfg, text));
    EXPECT_EQ(ciphers::GetDecryptCfgMemToMem(text, "QmtrUV73HARBOR", back), 0);
    EXPECT_EQ(back, plain);

    std::string damaged = text;
    damaged[0] = damaged[0] == '0' ? '1' : '0';
    std::string bad = dir_.write("bad.cfg", damaged), badOut = dir_.file("bad.xml");
    EXPECT_EQ(decCfg(bad.c_str(), badOut.c_str(), "QmtrUV73HARBOR"), 2);
    EXPECT_FALSE(fs::exists(badOut));
    EXPECT_EQ(testkit::ScratchDir::read(bad), damaged);

    EXPECT_EQ(encCfg(dir_.file("none").c_str(), cfg.c_str(), "k"), 11);
    EXPECT_EQ(decCfg(dir_.file("none").c_str(), out.c_str(), "k"), 1);

    // A cut or empty file fails its check code; nothing is written and the
    // file stays as it was.
    for (const std::string& t : {text.substr(0, text.size() - 1), text.substr(0, 31), std::string()}) {
        std::string f = dir_.write("cut.cfg", t), o = dir_.file("cut.xml");
        EXPECT_EQ(decCfg(f.c_str(), o.c_str(), "QmtrUV73HARBOR"), 2) << t.size();
        EXPECT_FALSE(fs::exists(o)) << t.size();
        EXPECT_EQ(testkit::ScratchDir::read(f), t);
    }
    // A wrong key passes the check (it covers the enciphered body) and gives other bytes.
    std::string wrong = dir_.file("wrong.xml");
    EXPECT_EQ(decCfg(cfg.c_str(), wrong.c_str(), "NotTheKey"), 0);
    EXPECT_NE(testkit::ScratchDir::read(wrong), plain);
}

TEST_F(CryptExportsTest, FileExportsInPlaceAndRefusals) {
    auto encFile = Get<bool (*)(const char*, const char*, const char*, bool)>("CommonEncryptFile");
    auto decFile = Get<bool (*)(const char*, const char*, const char*, bool)>("CommonDecryptFile");
    std::string f = dir_.write("data.bin", "some data that is long enough");
    EXPECT_FALSE(encFile(f.c_str(), f.c_str(), "k", false));
    EXPECT_EQ(testkit::ScratchDir::read(f), "some data that is long enough");
    EXPECT_TRUE(encFile(f.c_str(), f.c_str(), "k", true));
    EXPECT_NE(testkit::ScratchDir::read(f), "some data that is long enough");
    EXPECT_TRUE(decFile(f.c_str(), f.c_str(), "k", true));
    EXPECT_EQ(testkit::ScratchDir::read(f), "some data that is long enough");
    EXPECT_FALSE(encFile(dir_.file("none").c_str(), dir_.file("x").c_str(), "k", false));
    EXPECT_FALSE(decFile(dir_.file("none").c_str(), dir_.file("x").c_str(), "k", false));
    EXPECT_FALSE(encFile(nullptr, nullptr, nullptr, true));
}

TEST_F(CryptExportsTest, FileExportsKeepTheSourceNamedByAnotherSpelling) {
    auto encFile = Get<bool (*)(const char*, const char*, const char*, bool)>("CommonEncryptFile");
    auto decFile = Get<bool (*)(const char*, const char*, const char*, bool)>("CommonDecryptFile");
    const std::string plain = "some data that is long enough";
    std::string f = dir_.write("data.bin", plain);
    fs::create_directories(dir_.path() / "sub");
    std::string d = dir_.str();
    std::string backslashed = d + "\\Data.BIN";
    for (const std::string& other : {d + "/DATA.bin", d + "//data.bin", d + "/sub/../data.bin", backslashed}) {
        EXPECT_TRUE(encFile(f.c_str(), other.c_str(), "k", true)) << other;
        ASSERT_TRUE(fs::exists(f)) << "source deleted through " << other;
        EXPECT_NE(testkit::ScratchDir::read(f), plain) << other;
        EXPECT_TRUE(decFile(other.c_str(), f.c_str(), "k", true)) << other;
        ASSERT_TRUE(fs::exists(f)) << "source deleted through " << other;
        EXPECT_EQ(testkit::ScratchDir::read(f), plain) << other;
    }
}

TEST_F(CryptExportsTest, RegistryExportsRoundTrip) {
    const char* old = std::getenv("CORVANE_REGISTRY_DIR");
    std::string oldDir = old ? old : "";
    ::setenv("CORVANE_REGISTRY_DIR", dir_.str().c_str(), 1);
    auto setStr = Get<int (*)(const char*, const char*, const char*)>("RegSetStr");
    auto getStr = Get<int (*)(const char*, const char*, char*)>("RegGetStr");
    auto setDwd = Get<int (*)(const char*, const char*, int32_t)>("RegSetDWD");
    auto getDwd = Get<int (*)(const char*, const char*, int32_t*)>("RegGetDWD");
    char text[1025];
    int32_t n = 0;
    EXPECT_EQ(setStr("Exports", "Name", "value 值"), 0);
    EXPECT_EQ(getStr("Exports", "Name", text), 0);
    EXPECT_STREQ(text, "value 值");
    EXPECT_EQ(setDwd("Exports", "Count", -42), 0);
    EXPECT_EQ(getDwd("Exports", "Count", &n), 0);
    EXPECT_EQ(n, -42);
    auto setBin = Get<int (*)(const char*, const char*, const void*, int)>("RegSetBin");
    auto getBin = Get<int (*)(const char*, const char*, void*, int)>("RegGetBin");
    const char data[] = {9, 0, 8, 0, 7};
    char back[8] = {};
    EXPECT_EQ(setBin("Exports", "Data", data, 5), 0);
    EXPECT_EQ(getBin("Exports", "Data", back, 4), -1);
    EXPECT_EQ(getBin("Exports", "Data", back, 8), 5);
    EXPECT_EQ(std::string(back, 5), std::string(data, 5));
    if (old)
        ::setenv("CORVANE_REGISTRY_DIR", oldDir.c_str(), 1);
    else
        ::unsetenv("CORVANE_REGISTRY_DIR");
}
