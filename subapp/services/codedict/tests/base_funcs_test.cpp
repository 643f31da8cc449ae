// Host base functions: parameter strings, months, comparisons, rounding,
// JSON members and the data-file cipher.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/testkit/scratch.h"
#include "subapp/services/codedict/base_funcs.h"
#include "subapp/services/codedict/dict_env.h"

namespace codedict {
namespace {

// Checks the helpers of TBaseFuncs, the data-file cipher, temporary files and the default
// environment against fixed values. Pure helpers are called directly, while the file tests run in
// a scratch directory of their own: they encrypt a plain file, decrypt it with right and wrong
// keys, and look at what is on disk afterwards. Environment variables and the installed DictEnv
// belong to the process, so the tests that depend on them set them first.
TEST(BaseFuncs, ParameterStrings) {
    TBaseFuncs f;
    std::string p = "A=1;B=x&eq%y;";
    // "&eq%" inside a value stands for an equals sign, which would otherwise look like the
    // separator. Names match in either letter case.
    EXPECT_EQ(f.GetParamValue(p, "b"), "x=y");
    EXPECT_EQ(f.GetParamValue(p, "C"), "");
    EXPECT_TRUE(f.HasParam(p, "A"));
    EXPECT_FALSE(f.HasParam(p, "C"));
    p = f.SetParamValue(p, "A", "2;3");
    // The semicolon is also the separator between parameters, so the setter has to escape it for
    // the value to come back whole.
    EXPECT_EQ(f.GetParamValue(p, "A"), "2;3");
    // A name that is not there yet is added; the result is a new string, which the caller must
    // keep.
    p = f.SetParamValue(p, "C", "z");
    EXPECT_EQ(f.GetParamValue(p, "C"), "z");
}

TEST(BaseFuncs, MonthsAndFormats) {
    TBaseFuncs f;
    EXPECT_EQ(f.GetPriorMonth("202001"), "201912");
    EXPECT_EQ(f.GetPriorMonth("201811"), "201810");
    EXPECT_EQ(f.GetPriorMonth("2020"), "");
    EXPECT_EQ(f.FormatYM("202001", "yyyy年MM月"), "2020年01月");
    // As a double 1.005 lies slightly below the tie, so rounding the binary value would give 1.00.
    EXPECT_EQ(f.FormatAmount(2, 1.005), "1.01");
    // A negative amount that rounds to zero loses its minus sign.
    EXPECT_EQ(f.FormatAmount(2, -0.001), "0.00");
    EXPECT_EQ(f.EscapeSQLValue("O'Brien"), "O''Brien");
}

TEST(BaseFuncs, MonthsOfTheViews) {
    TBaseFuncs f;
    struct Case { const char* text; const char* month; } cases[] = {
        {"2020年01月", "202001"}, {"2020-01", "202001"}, {"2020-1", "202001"}, {"202012", "202012"},
        {"2020/11", "202011"},    {"2020年13月", ""},    {"20201", ""},        {"abc", ""},
        {"2020-01x", ""},         {"", ""},
    };
    // One month digit is enough after a separator, as in "2020-1", but "20201" without one is
    // refused. Text after the month is refused as well.
    for (const auto& c : cases) EXPECT_EQ(f.ParseMonth(c.text), c.month) << c.text;
    EXPECT_EQ(f.FormatMonth("2020-03", "yyyy年MM月"), "2020年03月");
    EXPECT_EQ(f.FormatMonth("202003", "yyyy-mm"), "2020-03");
    EXPECT_EQ(f.FormatMonth("no month", "yyyy-mm"), "");
    // 2020-02-01 is day 43862 from 1899-12-30; a leap February ends on the 29th.
    EXPECT_EQ(f.FirstDayOfMonth("202002"), 43862.0);
    // 28 days after the first, which is the 29th.
    EXPECT_EQ(f.LastDayOfMonth("202002"), 43890.0);
    EXPECT_EQ(f.LastDayOfMonth("2021-02"), 44255.0);
    // Text that is no month gives this far-off day number and no exception, so callers have to
    // test for it.
    EXPECT_EQ(f.FirstDayOfMonth("2020"), -657434.0);
}

TEST(BaseFuncs, MoneyAndNumberTexts) {
    TBaseFuncs f;
    // The raw value counts ten-thousandths: 12345000 is 1234.5.
    EXPECT_EQ(f.FormatMoney(winsys::Currency::FromRaw(12345000)), "1,234.50");
    EXPECT_EQ(f.FormatMoney(winsys::Currency::FromRaw(-12345678900)), "-1,234,567.89");
    // The whole part is zero here, so the sign cannot be taken from it.
    EXPECT_EQ(f.FormatMoney(winsys::Currency::FromRaw(-5000)), "-0.50");
    EXPECT_EQ(f.FormatMoney(winsys::Currency()), "0.00");
    EXPECT_LT(f.CompareNumbers("9.5", "10"), 0);
    // Equality goes by value, not by spelling.
    EXPECT_EQ(f.CompareNumbers("1.50", "1.5"), 0);
    EXPECT_LT(f.CompareNumbers("3", "abc"), 0) << "a number before a text that is none";
    EXPECT_GT(f.CompareNumbers("b", "a"), 0);
}

TEST(BaseFuncs, RoundFloatIsHalfAwayOnTheDecimalForm) {
    TBaseFuncs f;
    struct Case { int d; double v, want; } cases[] = {
        {2, 1.005, 1.01}, {2, 2.675, 2.68}, {2, -1.005, -1.01}, {2, 1.004999, 1.0},
        {4, 0.12345, 0.1235}, {0, 2.5, 3}, {2, 1234567.125, 1234567.13}, {2, 0.0, 0.0},
    };
    // Compared exactly, so the result must be the double nearest to the decimal answer. 2.675 is
    // stored slightly low and still has to give 2.68, while 1.004999 must not be pushed up to
    // 1.01.
    for (const auto& c : cases) EXPECT_EQ(f.RoundFloat(c.d, c.v), c.want) << c.v;
}

TEST(BaseFuncs, Comparisons) {
    TBaseFuncs f;
    // By value 2 comes before 10; a plain text comparison would say the opposite.
    EXPECT_LT(f.CompareGH("2", "10"), 0);
    EXPECT_GT(f.CompareGH("b", "A"), 0);
    EXPECT_EQ(f.CompareGH("007", "007"), 0);
    EXPECT_LT(f.CompareSL("3", "10"), 0);
    // An empty text sorts before a number.
    EXPECT_LT(f.CompareSL("", "3"), 0);
}

TEST(BaseFuncs, UniqueIdsAndTempFiles) {
    testkit::ScratchDir dir;
    TBaseFuncs f;
    EXPECT_NE(f.CreateUniqueID(), f.CreateUniqueID());
    f.SetTempPath(dir.str(), 0);
    std::string a = f.GetTempFileName(".~tmp"), b = f.GetTempFileName(".~tmp");
    EXPECT_NE(a, b);
    // The file is created together with its name, which keeps a later call from handing out the
    // same one.
    EXPECT_TRUE(std::filesystem::exists(a));
    EXPECT_EQ(std::filesystem::path(a).extension(), ".~tmp");
}

TEST(BaseFuncs, JsonMemberText) {
    TBaseFuncs f;
    auto j = nlohmann::json::parse(R"({"a":"x","n":12,"b":true,"z":null})");
    EXPECT_EQ(f.GetJsonMemberText(j, "a"), "x");
    EXPECT_EQ(f.GetJsonMemberText(j, "n"), "12");
    EXPECT_EQ(f.GetJsonMemberText(j, "b"), "true");
    // A null member and a missing one give the same empty text.
    EXPECT_EQ(f.GetJsonMemberText(j, "z"), "");
    EXPECT_EQ(f.GetJsonMemberText(j, "missing"), "");
}

TEST(BaseFuncs, DataFileRoundTripAndRefusals) {
    testkit::ScratchDir dir;
    TBaseFuncs f;
    std::string plain = "<root>税率</root>";
    std::string src = dir.write("plain.xml", plain);
    std::string enc = dir.file("data.dat"), dec = dir.file("back.xml");
    ASSERT_TRUE(f.EncryptDataFile(src, enc, 0, "k1"));
    // The marker is readable in the encrypted file.
    EXPECT_NE(testkit::ScratchDir::read(enc).find("CVDF"), std::string::npos);
    ASSERT_TRUE(f.DecryptFile(enc, dec, 0, "k1"));
    EXPECT_EQ(testkit::ScratchDir::read(dec), plain);
    EXPECT_FALSE(f.DecryptFile(enc, dir.file("x"), 0, "other key"));
    // Mode 1 (a server's answer) is the same cipher; other modes are refused.
    ASSERT_TRUE(f.DecryptDataFile(enc, dir.file("mode1.xml"), 1, "k1"));
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("mode1.xml")), plain);
    EXPECT_FALSE(f.DecryptFile(enc, dir.file("x"), 2, "k1"));
    EXPECT_FALSE(f.DecryptFile(dir.file("missing.dat"), dir.file("x"), 0, "k1"));
    std::string bytes = testkit::ScratchDir::read(enc);
    // One changed bit in the middle is enough for the whole file to be refused.
    bytes[bytes.size() / 2] ^= 1;
    std::string bad = dir.write("bad.dat", bytes);
    EXPECT_FALSE(f.DecryptFile(bad, dir.file("x"), 0, "k1"));
    // Four refused calls named this target, and none of them may leave a file there, not even a
    // partial one.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x")));
}

TEST(BaseFuncs, ProtectedDataLines) {
    TBaseFuncs f;
    std::string line = EncodeDataLine("北京市");
    EXPECT_EQ(f.DecodeDataLine(line), "北京市");
    EXPECT_EQ(f.DecodeDataLine("not a line"), "");
    // A line made with the default key does not open with another, and the answer is empty, as for
    // text that is no line.
    EXPECT_EQ(DecodeDataLineWith(line, "other"), "");
}

TEST(BaseFuncs, ConfigFileDecipherAnswersTrueOnSuccess) {
    testkit::ScratchDir dir;
    TBaseFuncs f;
    std::string src = dir.write("plain.xml", "<DBConfig/>");
    std::string enc = dir.file("db.dbc");
    ASSERT_TRUE(f.EncryptDataFile(src, enc, 0, "cfg"));
    EXPECT_TRUE(f.DecryptConfigFile(enc, dir.file("out.xml"), "cfg"));
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("out.xml")), "<DBConfig/>");
    EXPECT_FALSE(f.DecryptConfigFile(enc, dir.file("bad.xml"), "other key"));
    // A missing file answers false just like a wrong key, with no exception.
    EXPECT_FALSE(f.DecryptConfigFile(dir.file("missing.dbc"), dir.file("bad.xml"), "cfg"));
}

// Sets environment variables for one test and puts the former values back.
class EnvVars {
public:
    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive it. An empty optional records that the variable was not set, which differs from
        // an empty value.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvVars() {
        // Goes backwards so that a name set twice ends with its first saved value: after A, B, C
        // it restores B and then A.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(BaseFuncs, FallbackTempFolderMustBeTheUsersPrivateFolder) {
    namespace fs = std::filesystem;
    testkit::ScratchDir dir;
    const std::string folder = dir.file("corvane-" + std::to_string(::getuid()));
    // Declared after the scratch directory and so destroyed before it: the variables are back
    // before the folder they point to disappears.
    EnvVars vars;
    vars.Set("TMPDIR", dir.str());
    vars.Set("CORVANE_RUNTIME_DIR", folder);

    // Pre-created by someone for others to read, or a link elsewhere: refused, nothing written.
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"mode 0777", [&] { fs::create_directory(folder); fs::permissions(folder, fs::perms::all); }},
        {"mode 0755", [&] { fs::create_directory(folder); fs::permissions(folder, fs::perms(0755)); }},
        {"symbolic link", [&] {
             fs::create_directory(dir.file("elsewhere"));
             // The target itself is private, so the link is the one thing left to refuse.
             fs::permissions(dir.file("elsewhere"), fs::perms::owner_all);
             fs::create_directory_symlink(dir.file("elsewhere"), folder);
         }},
    };
    for (const Case& c : cases) {
        c.make();
        // A new object for each case, so no folder accepted or refused earlier can influence the
        // result.
        TBaseFuncs f;
        EXPECT_THROW(f.GetTempFileName(".~tmp"), std::runtime_error) << c.what;
        // For the link this looks through to the target, so a file written there would show as
        // well.
        EXPECT_TRUE(fs::is_empty(folder)) << c.what;
        std::error_code ec;
        // Removes the link and not its target. Each case needs the path free, and so does the last
        // part of the test, which expects no folder.
        fs::remove(folder, ec);
        fs::remove_all(dir.file("elsewhere"), ec);
    }

    // A folder that is not there yet is made private and used.
    TBaseFuncs f;
    std::string temp = f.GetTempFileName(".~tmp");
    EXPECT_EQ(fs::path(temp).parent_path(), fs::path(folder));
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    // The file must be closed to others by its own mode as well, not just by the folder around it.
    EXPECT_EQ(fs::status(temp).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(BaseFuncs, DecipheredFileIsPrivateWhateverStoodAtTheTarget) {
    namespace fs = std::filesystem;
    testkit::ScratchDir dir;
    TBaseFuncs f;
    std::string src = dir.write("plain.xml", "<Connection Key=\"secret\"/>");
    std::string enc = dir.file("db.dbc");
    ASSERT_TRUE(f.EncryptDataFile(src, enc, 0, "cfg"));
    std::string dest = dir.write("open.xml", "old");
    // An existing file that others can read: writing into it in place would keep mode 0644 and
    // expose the deciphered text.
    fs::permissions(dest, fs::perms(0644));
    ASSERT_TRUE(f.DecryptFile(enc, dest, 0, "cfg"));
    EXPECT_EQ(testkit::ScratchDir::read(dest), "<Connection Key=\"secret\"/>");
    EXPECT_EQ(fs::status(dest).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Nothing else is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

}  // namespace
}  // namespace codedict

namespace codedict {
namespace {

// Without the global services the dictionaries still get usable answers.
TEST(DictEnvDefault, AnswersWithoutGlobalServices) {
    // Clears any environment installed before, so that Env() answers with its built-in default.
    SetEnv(nullptr);
    DictEnv& env = Env();
    EXPECT_FALSE(env.Connection());
    EXPECT_EQ(env.KJYWRID(), 0);
    EXPECT_EQ(env.DataFileKey(), kDefaultDataFileKey);
    ASSERT_TRUE(env.BaseFuncs());
    EXPECT_EQ(env.BaseFuncs()->GetPriorMonth("201801"), "201712");
    // With no settings store behind it, a read returns the caller's own default.
    EXPECT_EQ(env.ReadUserString("S", "K", "d"), "d");
    EXPECT_FALSE(env.UserSectionExists("S"));
}

}  // namespace
}  // namespace codedict
