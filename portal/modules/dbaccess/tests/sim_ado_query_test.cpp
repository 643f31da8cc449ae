// ExecSimAdoQuery on a named SQLCipher connection: missing connections,
// failures and their debug-log lines, the reusable field, and the UTF-8 XML
// conversion.
#include <gtest/gtest.h>

#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/text.h"
#include "portal/modules/dbaccess/sim_ado_query.h"

using keelhub::ExecSimAdoQuery;
using keelhub::TSimAdoQuery;

namespace {

size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
}

class SimAdoQuery : public ::testing::Test {
protected:
    void SetUp() override {
        std::string file = dir_.file("portal.db");
        {
            sqldb::Database db(file, "key", true);
            db.ExecScript("CREATE TABLE CZY(DM TEXT PRIMARY KEY, MC TEXT, JE NUMERIC, XML TEXT);"
                          "INSERT INTO CZY VALUES('001','张三',10.5,NULL);"
                          "INSERT INTO CZY VALUES('002','李四',20,NULL);");
        }
        std::string err;
        ASSERT_TRUE(basalt::InitADOCon("MainAppCon", file, "key", err)) << err;
        winsys::SetLogFolder(dir_.file("Log"));
    }
    void TearDown() override {
        basalt::CloseAllDBConn();
        winsys::SetLogFolder("");
    }
    std::string DebugLog() const { return testkit::ScratchDir::read(winsys::LogFilePath("DBDebug")); }

    testkit::ScratchDir dir_;
};

TEST_F(SimAdoQuery, UnknownConnectionGivesMessageAndNoLogLine) {
    TSimAdoQuery q;
    std::string err;
    EXPECT_FALSE(ExecSimAdoQuery("NoSuchCon", "SELECT 1", q, err, true));
    EXPECT_EQ(err, "[NoSuchCon]数据库连接未初始化！");
    EXPECT_FALSE(ExecSimAdoQuery("NoSuchCon", "DELETE FROM CZY", q, err, false));
    EXPECT_EQ(DebugLog(), "");
}

TEST_F(SimAdoQuery, BeforeAnyQueryThereIsNothingToRead) {
    TSimAdoQuery q;
    EXPECT_FALSE(q.Eof());
    EXPECT_EQ(q.RecordCount(), 0);
    q.Next();
    EXPECT_EQ(q.FieldByName("DM"), nullptr);
    EXPECT_EQ(q.Fields(0), nullptr);
}

TEST_F(SimAdoQuery, FailingCommandLogsOneLineFailingQueryNone) {
    TSimAdoQuery q;
    std::string err;
    EXPECT_FALSE(ExecSimAdoQuery("MainAppCon", "SELECT * FROM MISSING", q, err, true));
    EXPECT_NE(err.find("MISSING"), std::string::npos);
    EXPECT_EQ(Count(DebugLog(), "[eror]SQL:"), 0u);

    EXPECT_FALSE(ExecSimAdoQuery("MainAppCon", "UPDATE MISSING SET A=1", q, err, false));
    EXPECT_FALSE(q.IsQuery());
    std::string log = DebugLog();
    EXPECT_EQ(Count(log, "[eror]SQL:"), 1u);
    EXPECT_NE(log.find("[MainAppCon(portal.db)][eror]SQL:UPDATE MISSING SET A=1\r\n原因：" + err),
              std::string::npos);
}

TEST_F(SimAdoQuery, RowsAreReadThroughOneReusableField) {
    TSimAdoQuery q;
    std::string err;
    ASSERT_TRUE(ExecSimAdoQuery("MainAppCon", "SELECT DM, MC, JE FROM CZY ORDER BY DM", q, err, true)) << err;
    EXPECT_TRUE(q.IsQuery());
    ASSERT_EQ(q.RecordCount(), 2);
    auto* a = q.FieldByName("DM");
    EXPECT_EQ(a->AsString(), "001");
    auto* b = q.FieldByName("MC");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->AsString(), "张三");
    EXPECT_EQ(q.Fields(2)->AsCurrency().ToString(2), "10.50");
    q.Next();
    EXPECT_EQ(q.FieldByName("JE")->AsInteger(), 20);
    EXPECT_DOUBLE_EQ(q.FieldByName("JE")->AsFloat(), 20.0);
    q.Next();
    EXPECT_TRUE(q.Eof());
}

TEST_F(SimAdoQuery, CommandWithBoundValuesKeepsApostrophes) {
    TSimAdoQuery q;
    std::string err;
    ASSERT_TRUE(ExecSimAdoQuery("MainAppCon", "INSERT INTO CZY(DM, MC) VALUES(?, ?)", q, err, false,
                                {std::string("003"), std::string("O'Neil")}))
        << err;
    EXPECT_EQ(q.RecordCount(), 0);  // a command leaves no rows to read
    ASSERT_TRUE(ExecSimAdoQuery("MainAppCon", "SELECT MC FROM CZY WHERE DM = ?", q, err, true,
                                {std::string("003")}));
    EXPECT_EQ(q.FieldByName("MC")->AsString(), "O'Neil");
}

TEST(Utf8XmlText, OnlyTextsDeclaredUtf8AreConverted) {
    const std::string body = winsys::Utf8ToGbk("<a>中文</a>");
    struct Case {
        std::string stored;
        std::string expected;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body,
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>中文</a>"},
        {"  \r\n<?XML VERSION=\"1.0\" ENCODING=\"UTF-8\"?>" + body,
         "  \r\n<?XML VERSION=\"1.0\" ENCODING=\"UTF-8\"?><a>中文</a>"},
        {"<?xml version=\"1.0\" encoding=\"gbk\"?>" + body, "<?xml version=\"1.0\" encoding=\"gbk\"?>" + body},
        // Already UTF-8 inside: unchanged.
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a>中文</a>",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>中文</a>"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(keelhub::Utf8XmlText(c.stored), c.expected) << c.stored;
}

TEST_F(SimAdoQuery, ConvertFlagAppliesToStoredXml) {
    std::string gbkXml = " <?xml version=\"1.0\" encoding=\"UTF-8\"?>" + winsys::Utf8ToGbk("<x>中文</x>");
    {
        TSimAdoQuery w;
        std::string err;
        // Stored as bytes of the system code page, the way older data holds it
    // (GBK bytes that are no valid UTF-8).
        ASSERT_TRUE(ExecSimAdoQuery("MainAppCon", "UPDATE CZY SET XML = CAST(? AS TEXT) WHERE DM='001'", w, err,
                                    false, {gbkXml}));
    }
    std::string err;
    TSimAdoQuery plain(nullptr, false), converting(nullptr, true);
    ASSERT_TRUE(ExecSimAdoQuery("MainAppCon", "SELECT XML FROM CZY WHERE DM='001'", plain, err, true));
    ASSERT_TRUE(ExecSimAdoQuery("MainAppCon", "SELECT XML FROM CZY WHERE DM='001'", converting, err, true));
    EXPECT_EQ(plain.FieldByName("XML")->AsString(), gbkXml);
    EXPECT_EQ(converting.FieldByName("XML")->AsString(), " <?xml version=\"1.0\" encoding=\"UTF-8\"?><x>中文</x>");
}

}  // namespace
