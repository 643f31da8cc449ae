// The dictionary bases: configuration rows by agent and time, the XML and
// JSON loaders with their failures, and the lookups.
#include <gtest/gtest.h>

#include "subapp/services/codedict/code_dict.h"
#include "subapp/services/codedict/tests/dict_fixture.h"

namespace codedict {
namespace {

// Runs the loaders and lookups of TBaseCodeDict through two small country dictionaries, one fed by
// JSON rows in PZB_NEW and the other by XML rows in PZB. A test inserts rows under an agent
// number, calls UpdateDict, then compares the lists, a lookup or the last error. The environment
// answers agent 1, so rows under other numbers belong to other agents. UpdateDict answers 0 for a
// load and -1 for a failure.
class TJsonCountryDict : public TBaseCodeDict {
public:
    // LXID selects the configuration rows and the three keys name the fields read from each entry.
    // The alias is added here, outside loading, so a reload does not touch it.
    TJsonCountryDict() {
        DictName = "国家地区";
        LXID = "gjdqGz";
        CodeKey = "gjdm";
        NameKey = "gjmc";
        ShortNameKey = "gjjc";
        AddAlias("中华人民共和国", "156");
    }
    // Replaces the base's XML loader; the argument is the name of the array that holds the
    // entries.
    int DoUpdateDict(int32_t) override { return PraseGzxx("gjdqLb"); }
};

class TXmlCountryDict : public TBaseCodeDict {
public:
    // Has no DoUpdateDict of its own, so the base's XML loader runs. An empty shortKey tests the
    // case without a short name attribute.
    explicit TXmlCountryDict(std::string shortKey = "gjjc") {
        DictName = "国家地区";
        LXID = "gjdq";
        CodeKey = "gjdm";
        NameKey = "gjmc";
        ShortNameKey = std::move(shortKey);
    }
};

template <class T, class... A>
svc::Ref<T> Make(A&&... a) {
    return svc::Ref<T>(new T(std::forward<A>(a)...));
}

using CodeDictTest = test::DictTest;

// The second entry has its Chinese text as the short name, so a search by name and one by short
// name give different answers for it.
const char* kCountries = R"({"gjdqLb":[{"gjdm":"156","gjmc":"中国","gjjc":"CHN"},
                                      {"gjdm":"840","gjmc":"USA","gjjc":"美国"}]})";

TEST_F(CodeDictTest, JsonRowOfTheAgentIsRead) {
    AddJson("gjdqGz", 1, kCountries);
    // Newer than the agent's own row, yet it must lose: the agent comes before the time.
    AddJson("gjdqGz", 2, R"({"gjdqLb":[{"gjdm":"999","gjmc":"other"}]})", "2030-01-01 00:00:00");
    auto d = Make<TJsonCountryDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    // Entries keep the order of the array, and the last one ends with a line break too.
    EXPECT_EQ(d->GetCodeList(), "156\r\n840\r\n");
    EXPECT_EQ(d->GetNameList(), "中国\r\nUSA\r\n");
    EXPECT_EQ(d->GetShortNameList(), "CHN\r\n美国\r\n");
}

TEST_F(CodeDictTest, JsonFallsBackToTheNewestRowOnlyWhenTheAgentHasNone) {
    AddJson("gjdqGz", 2, R"({"gjdqLb":[{"gjdm":"1","gjmc":"old"}]})", "2019-01-01 00:00:00");
    AddJson("gjdqGz", 3, kCountries, "2020-06-01 00:00:00");
    auto d = Make<TJsonCountryDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetCodeList(), "156\r\n840\r\n");
    // Once the agent has rows of other types, the other agents' rows are not used.
    AddJson("zzlxGz", 1, R"({"zzlxdzLb":[]})");
    EXPECT_EQ(d->UpdateDict(0), -1);
    // The failed load leaves the lists empty; the two codes of the load before are gone.
    EXPECT_EQ(d->GetCodeList(), "");
}

TEST_F(CodeDictTest, JsonFailures) {
    auto d = Make<TJsonCountryDict>();
    EXPECT_EQ(d->UpdateDict(0), -1);  // no row at all
    AddJson("gjdqGz", 1, R"({"other":[]})");
    EXPECT_EQ(d->UpdateDict(0), -1);  // array missing
    // The earlier row has the same agent, type and time, so leaving it would make it unclear which
    // row is read.
    env->con->NewCommand()->ExecSQL("DELETE FROM PZB_NEW");
    AddJson("gjdqGz", 1, R"({"gjdqLb":[]})");
    EXPECT_EQ(d->UpdateDict(0), 0);  // empty array loads
    EXPECT_EQ(d->GetNameList(), "");
    env->con->NewCommand()->ExecSQL("DELETE FROM PZB_NEW");
    AddJson("gjdqGz", 1, "{not json");
    EXPECT_EQ(d->UpdateDict(0), -1);
}

TEST_F(CodeDictTest, ReloadLeavesEachCodeOnce) {
    AddJson("gjdqGz", 1, kCountries);
    auto d = Make<TJsonCountryDict>();
    d->UpdateDict(0);
    d->UpdateDict(0);
    EXPECT_EQ(d->GetCodeList(), "156\r\n840\r\n");
}

TEST_F(CodeDictTest, Lookups) {
    AddJson("gjdqGz", 1, kCountries);
    auto d = Make<TJsonCountryDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetCodeByName("usa"), "840");  // letter case ignored
    EXPECT_EQ(d->GetCodeByName("中华人民共和国"), "156");  // alias
    EXPECT_EQ(d->GetCodeByName("美国"), std::nullopt);  // a short name is not a name
    EXPECT_EQ(d->GetCodeByText("美国"), "840");
    // GetCodeByText answers an empty string when nothing matches, where GetCodeByName answers
    // nullopt.
    EXPECT_EQ(d->GetCodeByText("nothing"), "");
    EXPECT_EQ(d->GetNameByCode("156"), "中国");
    EXPECT_EQ(d->GetNameByCode("000"), std::nullopt);
    EXPECT_EQ(d->GetShortNameByCode("156"), "CHN");
    // Works in both directions: a known name gives its code, a known code its name.
    EXPECT_EQ(d->GetCodeOrName("中国"), "156");
    EXPECT_EQ(d->GetCodeOrName("840"), "USA");
    EXPECT_EQ(d->GetCodeOrName("x"), std::nullopt);
    // Positions count from 0 in load order, and -1 means not found.
    EXPECT_EQ(d->IndexOfCode("840"), 1);
    EXPECT_EQ(d->IndexOfName("中国"), 0);
    EXPECT_EQ(d->IndexOfShortName("none"), -1);
    EXPECT_EQ(d->CodeToName("000"), "");
    EXPECT_EQ(d->FindCode("nothing"), std::nullopt);
    d->Clear();
    EXPECT_EQ(d->GetCodeList(), "");
    EXPECT_EQ(d->GetCodeByName("中华人民共和国"), "156");  // aliases survive Clear
}

// The spaces around 156 are there for the trimming test.
const char* kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Root><Record><Row gjdm=" 156 " gjmc="中国" gjjc="CHN"/><Row gjdm="840" gjmc="USA" gjjc="US"/></Record></Root>)";

TEST_F(CodeDictTest, XmlLoaderTrimsAndTakesTheNewestRowOfTheAgent) {
    AddXml("gjdq", 1, R"(<Root><Record><Row gjdm="1" gjmc="old" gjjc="o"/></Record></Root>)", "2019-01-01");
    AddXml("gjdq", 1, kXml, "2020-01-01");
    auto d = Make<TXmlCountryDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetCodeList(), "156\r\n840\r\n");
    EXPECT_EQ(d->GetShortNameByCode("840"), "US");
}

// Here the fallback goes by type: agent 1 has a row, but of another type, and agent 7's is still
// used. The JSON lookup would stop at that point.
TEST_F(CodeDictTest, XmlOfAnotherAgentIsUsedWhenTheAgentHasNoneOfTheType) {
    AddXml("other", 1, kXml);
    AddXml("gjdq", 7, kXml);
    auto d = Make<TXmlCountryDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetNameByCode("156"), "中国");
}

TEST_F(CodeDictTest, XmlWithoutShortNameKeyUsesTheName) {
    AddXml("gjdq", 1, kXml);
    auto d = Make<TXmlCountryDict>("");
    ASSERT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetShortNameByCode("156"), "中国");
}

// The times rise from step to step, so the row just added is the newest and the one read. The
// three steps are no row, a document without Record, and one that does not parse, each with its
// own error code.
TEST_F(CodeDictTest, XmlFailures) {
    auto d = Make<TXmlCountryDict>();
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 2000005);
    EXPECT_EQ(d->GetLastError()->GetErrorMsg(), "编码字典[国家地区]配置文件不存在！");

    AddXml("gjdq", 1, "<Root><Other/></Root>", "2020-01-01");
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 2000006);
    EXPECT_EQ(d->GetLastError()->GetErrorMsg(), "编码字典[国家地区]配置文件解析出错，请检查您的配置信息是否正确！");

    AddXml("gjdq", 1, "<Root><Record>", "2021-01-01");
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1000001);
    // rfind from position 0 matches only at the start, so this checks the prefix and leaves the
    // parser's own words open.
    EXPECT_EQ(d->GetLastError()->GetErrorMsg().rfind("[TBaseCodeDict.DoUpdateDict]", 0), 0u);
}

// Row 2 has no gjmc, so reading stops there: code 1 stays, code 3 is never reached. UpdateDict
// still answers 0, and only the last error tells of the stop.
TEST_F(CodeDictTest, XmlRowWithoutAnAttributeKeepsTheRowsBeforeIt) {
    AddXml("gjdq", 1, R"(<R><Record><Row gjdm="1" gjmc="a" gjjc="x"/><Row gjdm="2" gjjc="y"/><Row gjdm="3" gjmc="c" gjjc="z"/></Record></R>)");
    auto d = Make<TXmlCountryDict>();
    EXPECT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetCodeList(), "1\r\n");
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1000001);
}

TEST_F(CodeDictTest, UnopenableQueriesCountAsMissingConfiguration) {
    // With both tables gone the queries cannot open; the getters answer an empty string, which the
    // loader reports as a missing file, 2000005.
    env->con->ExecScript("DROP TABLE PZB_NEW; DROP TABLE PZB;");
    EXPECT_EQ(TCodeDict::GetConfigJOSN("gjdqGz", 1), "");
    EXPECT_EQ(TCodeDict::GetConfigXML("gjdq", 1), "");
    auto d = Make<TXmlCountryDict>();
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 2000005);
}

}  // namespace
}  // namespace codedict
