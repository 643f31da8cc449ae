// Tests of the connection configuration service: paths moved under a new
// root (and kept relative), files left alone when nothing changes, database
// copies that never overwrite, every failure reported, the saved file's
// layout, and passwords kept out of the log.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/cfg_file.h"
#include "portal/shell/dbconfig/dbc_change_service.h"

using namespace harrowport;

namespace {

namespace fs = std::filesystem;

constexpr char kTestKey[] = "dbc-test-key";

std::string Config(const std::string& localDb, const std::string& extra = {}, const std::string& source = {}) {
    return "<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<DBCONFIG><DATABACKUP_PATH>b</DATABACKUP_PATH><DATABASES>"
           "<DATABASE><NAME>MainAppCon</NAME><CONTYPE>SQLITE</CONTYPE><LOCALDB>" + localDb + "</LOCALDB>" + extra +
           "<DETAILS><DATASOURCE>" + source + "</DATASOURCE><USERID>sa</USERID>"
           "<JET_OLEDB_PASSWORD>jetSecret9</JET_OLEDB_PASSWORD><PASSWORD>pwSecret7</PASSWORD></DETAILS>"
           "</DATABASE></DATABASES></DBCONFIG>";
}

class DbcChangeServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetLogFolder(dir_.str() + "/Log");
        file_ = dir_.file("DBConfig.xml");
        svc_.SetConfigFile(file_);
        svc_.SetCipher(
            [](const std::string& f, std::string& c, std::string& r) { return ciphers::FileDecrypt(f, c, r, kTestKey); },
            [](const std::string& f, std::string_view c, std::string& r) {
                return ciphers::FileEncrypt(f, c, r, kTestKey);
            });
    }
    void Write(const std::string& plain) {
        std::string reason;
        ASSERT_TRUE(ciphers::FileEncrypt(file_, winsys::Utf8ToGbk(plain), reason, kTestKey)) << reason;
    }
    std::string Plain() {
        std::string content, reason;
        EXPECT_TRUE(ciphers::FileDecrypt(file_, content, reason, kTestKey)) << reason;
        return winsys::GbkToUtf8(content);
    }
    std::string Raw() { return testkit::ScratchDir::read(file_); }
    std::string Element(const std::string& xml, const std::string& name) {
        const auto a = xml.find("<" + name + ">");
        if (a == std::string::npos) return "<absent>";
        const auto b = xml.find("</" + name + ">", a);
        return xml.substr(a + name.size() + 2, b - a - name.size() - 2);
    }
    std::string LogText() {
        std::string all;
        for (const auto& e : fs::directory_iterator(dir_.str() + "/Log")) all += testkit::ScratchDir::read(e.path());
        return all;
    }

    testkit::ScratchDir dir_;
    std::string file_;
    TDBCChangeService svc_;
};

TEST(DbcRelativePath, TailOfDrivePathsOthersUnchanged) {
    const std::pair<const char*, const char*> cases[] = {
        {"D:\\Soft\\Data\\a.db", "\\Data\\a.db"},
        {"D:\\\\Soft\\\\Data\\\\a.db", "\\Data\\a.db"},
        {"D:\\Soft/Data/a.db", "\\Data\\a.db"},
        {"/opt/soft/Data/a.db", "\\Data\\a.db"},
        {"D:\\a.db", "D:\\a.db"},
        {"Data\\a.db", "Data\\a.db"},
        {"a.db", "a.db"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TDBCChangeService::RelativeDbPath(in), out) << in;
}

TEST_F(DbcChangeServiceTest, MovesPathUnderNewRootAndKeepsRelativePath) {
    Write(Config("D:\\Soft\\Data\\a.db", {}, "D:\\Soft\\Src\\b.mdb"));
    svc_.SetNewRootPath("E:\\User\\");
    ASSERT_TRUE(svc_.ChangeDBC()) << svc_.LastError();
    const std::string xml = Plain();
    EXPECT_EQ(Element(xml, "LOCALDB"), "E:\\User\\Data\\a.db");
    EXPECT_EQ(Element(xml, "LOCALDB_BAKUP"), "\\Data\\a.db");
    EXPECT_EQ(Element(xml, "DATASOURCE"), "E:\\User\\Src\\b.mdb");
    EXPECT_EQ(Element(xml, "DATASOURCE_BAKUP"), "\\Src\\b.mdb");
    EXPECT_EQ(Element(xml, "PASSWORD"), "pwSecret7") << "other values kept";

    // Already under the root: not rewritten at all.
    const std::string before = Raw();
    ASSERT_TRUE(svc_.ChangeDBC());
    EXPECT_EQ(Raw(), before);

    // A later root uses the stored relative path, not the current full path.
    svc_.SetNewRootPath("F:\\Other");
    ASSERT_TRUE(svc_.ChangeDBC());
    EXPECT_EQ(Element(Plain(), "LOCALDB"), "F:\\Other\\Data\\a.db");
}

TEST_F(DbcChangeServiceTest, AServersDataSourceStaysAsWritten) {
    for (const char* kind : {"MYSQL", "mysql", "MSSQLSERVER", "ORACLE"}) {
        SCOPED_TRACE(kind);
        Write(Config("D:\\Soft\\Data\\a.db", std::string("<DBTYPE>") + kind + "</DBTYPE>", "db.office.lan"));
        svc_.SetNewRootPath("E:\\User\\");
        ASSERT_TRUE(svc_.ChangeDBC()) << svc_.LastError();
        const std::string xml = Plain();
        EXPECT_EQ(Element(xml, "DATASOURCE"), "db.office.lan");
        EXPECT_EQ(Element(xml, "DATASOURCE_BAKUP"), "<absent>");
        EXPECT_EQ(Element(xml, "LOCALDB"), "E:\\User\\Data\\a.db") << "a local file still moves";
    }
    // A file database's data source still moves.
    Write(Config("D:\\Soft\\Data\\a.db", "<DBTYPE>MSACCESS</DBTYPE>", "D:\\Soft\\Src\\b.mdb"));
    ASSERT_TRUE(svc_.ChangeDBC()) << svc_.LastError();
    EXPECT_EQ(Element(Plain(), "DATASOURCE"), "E:\\User\\Src\\b.mdb");
}

TEST_F(DbcChangeServiceTest, StoredRelativePathWinsOverCurrentPath) {
    Write(Config("D:\\Soft\\Data\\a.db", "<LOCALDB_BAKUP>\\Kept\\k.db</LOCALDB_BAKUP>"));
    svc_.SetNewRootPath("E:\\User");
    ASSERT_TRUE(svc_.ChangeDBC());
    EXPECT_EQ(Element(Plain(), "LOCALDB"), "E:\\User\\Kept\\k.db");
}

TEST_F(DbcChangeServiceTest, FailuresAreReportedAndFileKept) {
    struct Case {
        const char* name;
        std::string content;  // empty: no file
        std::string error;
    };
    const Case cases[] = {
        {"missing", "", "File [" + file_ + "] not found!"},
        {"not xml", "plain <not xml", "LoadDBCONFIGBYXML Err  dbcXml is Nil."},
        {"no databases", "<DBCONFIG><X/></DBCONFIG>", "waring File[" + file_ + "] DATABASES Node is Nil ."},
    };
    for (const auto& c : cases) {
        fs::remove(file_);
        if (!c.content.empty()) Write(c.content);
        EXPECT_FALSE(svc_.ChangeDBC()) << c.name;
        EXPECT_EQ(svc_.LastError(), c.error) << c.name;
    }
    // A file that fails its check cannot be deciphered.
    std::ofstream(file_) << "0123456789ABCDEF0123456789ABCDEFgarbage";
    EXPECT_FALSE(svc_.ChangeDBC());
    EXPECT_EQ(svc_.LastError().rfind("FileDecrypt File [" + file_ + "]  ErrInfo:[", 0), 0u) << svc_.LastError();

    // A failed save reports failure and leaves the old file.
    Write(Config("D:\\Soft\\Data\\a.db"));
    const std::string before = Raw();
    svc_.SetCipher(
        [](const std::string& f, std::string& c, std::string& r) { return ciphers::FileDecrypt(f, c, r, kTestKey); },
        [](const std::string&, std::string_view, std::string& r) {
            r = "disk full";
            return false;
        });
    svc_.SetNewRootPath("E:\\User");
    EXPECT_FALSE(svc_.ChangeDBC());
    EXPECT_EQ(svc_.LastError(), "SaveXmlContenttoFile Err.");
    EXPECT_EQ(Raw(), before);
}

TEST_F(DbcChangeServiceTest, EmptyDecipheredContentIsAFailure) {
    std::ofstream(file_) << "x";
    svc_.SetCipher([](const std::string&, std::string& c, std::string&) { c.clear(); return true; },
                   [](const std::string&, std::string_view, std::string&) { return true; });
    EXPECT_FALSE(svc_.ChangeDBC());
    EXPECT_EQ(svc_.LastError(), "warning FileDecrypt File [" + file_ + "]  Content is Empty ");
}

TEST_F(DbcChangeServiceTest, PasswordsNeverReachTheLog) {
    Write(Config("D:\\Soft\\Data\\a.db"));
    svc_.SetNewRootPath("E:\\User");
    ASSERT_TRUE(svc_.ChangeDBC());
    const std::string log = LogText();
    EXPECT_NE(log.find("before ChangeXML:"), std::string::npos);
    EXPECT_NE(log.find("End FormatXml:"), std::string::npos);
    EXPECT_EQ(log.find("pwSecret7"), std::string::npos);
    EXPECT_EQ(log.find("jetSecret9"), std::string::npos);
    EXPECT_NE(log.find("<PASSWORD>******</PASSWORD>"), std::string::npos);
}

TEST_F(DbcChangeServiceTest, CopiesMissingDatabaseNeverOverwrites) {
    const std::string src = dir_.str() + "/inst", dst = dir_.str() + "/user";
    dir_.write("inst/Data/a.db", "source db");
    dir_.write("inst/Data/a.db-wal", "source wal");
    dir_.write("user/Data/a.db-shm", "stale shm");
    dir_.write("inst/Src/b.mdb", "source mdb");
    dir_.write("user/Src/b.mdb", "user's own data");
    Write(Config("D:\\Soft\\Data\\a.db", {}, "D:\\Soft\\Src\\b.mdb"));
    svc_.SetNewRootPath(dst + "/");
    svc_.SetSourceRootPath(src + "/");
    svc_.SetCopyDatabase(true);
    ASSERT_TRUE(svc_.ChangeDBC()) << svc_.LastError();
    EXPECT_EQ(Element(Plain(), "LOCALDB"), dst + "/Data/a.db");
    EXPECT_EQ(testkit::ScratchDir::read(dst + "/Data/a.db"), "source db");
    EXPECT_EQ(testkit::ScratchDir::read(dst + "/Data/a.db-wal"), "source wal");
    EXPECT_FALSE(fs::exists(dst + "/Data/a.db-shm")) << "stale side file removed";
    EXPECT_EQ(testkit::ScratchDir::read(dst + "/Src/b.mdb"), "user's own data");

    EXPECT_FALSE(svc_.CopyDBToTavrinWhenNoExist(src + "/none.db", dst + "/none.db", true));
    EXPECT_TRUE(svc_.CopyDBToTavrinWhenNoExist("", dst + "/none.db", true));
}

// A database copied for the user is the user's alone, whatever the
// creation mask and the source's permissions.
TEST_F(DbcChangeServiceTest, CopiedDatabaseAndTheFoldersMadeForItAreTheUsersAlone) {
    const mode_t oldMask = ::umask(022);
    const std::string src = dir_.write("inst/Data/a.db", "source db");
    dir_.write("inst/Data/a.db-wal", "source wal");
    fs::permissions(src, fs::perms(0644), fs::perm_options::replace);
    const std::string dst = dir_.str() + "/user/Data/a.db";
    const bool copied = svc_.CopyDBToTavrinWhenNoExist(src, dst, true);
    ::umask(oldMask);
    ASSERT_TRUE(copied);
    auto mode = [](const std::string& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(dst), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mode(dst + "-wal"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mode(dir_.str() + "/user/Data"), fs::perms::owner_all);
    EXPECT_EQ(mode(dir_.str() + "/user"), fs::perms::owner_all);
}

TEST(DbcFormatXml, LayoutEscapingAndCdata) {
    pugi::xml_document doc;
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"GBK\"?><R a=\"x&quot;y\"><T>a&lt;b&amp;\"c</T><E/>"
        "<C><![CDATA[one]]]]><![CDATA[>two]]></C><!--note--><N><M>1</M></N></R>";
    ASSERT_TRUE(doc.load_string(xml.c_str(), pugi::parse_default | pugi::parse_declaration | pugi::parse_comments));
    const std::string out = TDBCChangeService::FormatXmlNode(doc, "");
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n"
        "<R a=\"x&quot;y\">\r\n"
        "        <T>a&lt;b&amp;&quot;c</T>\r\n"
        "        <E/>\r\n";
    EXPECT_EQ(out.substr(0, expected.size()), expected);
    EXPECT_NE(out.find("        <!--note-->\r\n"), std::string::npos);
    EXPECT_NE(out.find("        <N>\r\n                <M>1</M>\r\n        </N>\r\n</R>\r\n"), std::string::npos);

    pugi::xml_document one;
    auto c = one.append_child("C");
    c.append_child(pugi::node_cdata).set_value("a]]>b");
    EXPECT_EQ(TDBCChangeService::FormatXmlNode(one, ""), "<C><![CDATA[a]]]><![CDATA[]>b]]></C>\r\n");
    pugi::xml_document back;
    ASSERT_TRUE(back.load_string(TDBCChangeService::FormatXmlNode(one, "").c_str()));
    std::string joined;
    for (const auto& part : back.child("C").children()) joined += part.value();
    EXPECT_EQ(joined, "a]]>b") << "the two sections hold the whole text";
}

TEST(DbcMask, PasswordElementsMasked) {
    EXPECT_EQ(MaskDbConfigSecrets("<A><PASSWORD>p;w</PASSWORD><JET_OLEDB_PASSWORD>j</JET_OLEDB_PASSWORD></A>"),
              "<A><PASSWORD>******</PASSWORD><JET_OLEDB_PASSWORD>******</JET_OLEDB_PASSWORD></A>");
    EXPECT_EQ(MaskDbConfigSecrets("<USERID>sa</USERID>"), "<USERID>sa</USERID>");
}

}  // namespace
