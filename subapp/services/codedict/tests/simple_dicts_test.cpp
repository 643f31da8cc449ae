// The simple code dictionaries: countries with China's regions, the fixed
// tables, the yes/no texts, the region file and the head-office table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "subapp/services/codedict/base_funcs.h"
#include "subapp/services/codedict/builtin_code_lists.h"
#include "subapp/services/codedict/simple_dicts.h"
#include "subapp/services/codedict/tests/dict_more_fixture.h"
#include "subapp/services/codedict/xml_dicts.h"

namespace codedict {
namespace {

using SimpleDictsTest = test::DictMoreTest;

// Checks the small dictionaries on hand-written input: countries from JSON and XML rows, tables
// built into the code, the yes/no texts, the head-office table and the protected region file. Each
// test makes its own dictionary, and several query it before UpdateDict as well, to pin what a
// getter answers without a load. The failure cases matter as much: depending on the dictionary,
// bad input returns -1 or returns 0 with an error code left in GetLastError, and the rows read
// before the fault remain.
const char* kCountries = R"({"gjhdqxxLb":[
  {"gjdm":"156","gjmc":"中华人民共和国","gjjc":"中国"},
  {"gjdm":"344","gjmc":"中国香港特别行政区","gjjc":"中国香港"},
  {"gjdm":"446","gjmc":"中国澳门特别行政区","gjjc":"中国澳门"},
  {"gjdm":"158","gjmc":"中国台湾","gjjc":"台湾"},
  {"gjdm":"840","gjmc":"美利坚合众国","gjjc":"美国"}]})";

TEST_F(SimpleDictsTest, CountriesWithChinaAndItsRegions) {
    AddJson("gjhdqGz", 1, kCountries);
    auto d = Make<TGJDQCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetZGMC(), "中国");
    EXPECT_EQ(d->GetXGMC(), "中国香港");
    EXPECT_EQ(d->GetTWMC(), "中国台湾");  // whatever the configuration says
    // The row gives 台湾 as the short name, so the loaded value is replaced and not just added to.
    EXPECT_EQ(d->GetShortNameByCode("158"), "中国台湾");
    EXPECT_TRUE(d->IsZGDQ("158"));
    // The code is compared exactly; a trailing blank is not trimmed.
    EXPECT_FALSE(d->IsZGDQ("156 "));
    EXPECT_FALSE(d->IsZGDQ("840"));
    EXPECT_TRUE(d->IsZGDQByName("中国澳门特别行政区"));
    // Yields the short name, not 美利坚合众国, and an empty text for an unknown code.
    EXPECT_EQ(d->GetCodeText2("840"), "美国");
    EXPECT_EQ(d->GetCodeText2("999"), "");
}

TEST_F(SimpleDictsTest, CountriesWithoutTaiwanFailButKeepTheirRows) {
    AddJson("gjhdqGz", 1, R"({"gjhdqxxLb":[{"gjdm":"156","gjmc":"中国","gjjc":"中国"}]})");
    auto d = Make<TGJDQCodeDict>();
    // The result is -1, yet the row for 156 can still be queried afterwards, so a failed load must
    // not be taken for an empty dictionary.
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1000001);
    // rfind with start position 0 can only match at the beginning, which makes this a test for the
    // prefix.
    EXPECT_EQ(d->GetLastError()->GetErrorMsg().rfind("[TGJDQCodeDict.DoUpdateDict]", 0), 0u);
    EXPECT_EQ(d->GetCodeList(), "156\r\n");
}

TEST_F(SimpleDictsTest, XmlCountriesWithoutTaiwanStillLoad) {
    AddXml("1007", 1, R"(<R><Record><Row Gjdm="156" Gjmc="中国" Gjjc="中国"/><Row Gjdm="840" Gjmc="美国" Gjjc="美国"/></Record></R>)");
    auto d = Make<TGJDQCodeDict_XML>();
    // Unlike the JSON dictionary, this one returns 0 for the same gap. Only the error code on the
    // next line tells that an entry was not found.
    EXPECT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1000001);
    EXPECT_EQ(d->GetCodeList(), "156\r\n840\r\n");
}

TEST_F(SimpleDictsTest, FixedTables) {
    auto sygs = Make<TSYGSCodeDict>();
    ASSERT_EQ(sygs->UpdateDict(0), 0);
    EXPECT_EQ(sygs->GetCodeByName("公式(3) 满1年但不超过5年"), "2");  // through the alias
    // An alias helps GetCodeByName only; it has no position of its own in the list.
    EXPECT_EQ(sygs->IndexOfName("公式(3) 满1年但不超过5年"), -1);
    EXPECT_EQ(sygs->GetShortNameByCode("4"), "公式五");

    auto xb = Make<TNSRXBCodeDict>();
    ASSERT_EQ(xb->UpdateDict(0), 0);
    EXPECT_EQ(xb->GetNameList(), "－请选择－\r\n男\r\n女\r\n");
    EXPECT_EQ(xb->GetCodeByName("女"), "2");

    auto zifd = Make<TZIFDCodeDict>();
    // Starts with a text, so that the empty result shows the getter overwrote it and did not leave
    // it alone.
    std::string s = "x";
    zifd->GetJNZFMC(s);
    EXPECT_EQ(s, "");  // empty before the load
    ASSERT_EQ(zifd->UpdateDict(0), 0);
    zifd->GetJNWZFDM(s);
    EXPECT_EQ(s, "3");
    zifd->GetJWZFMC(s);
    EXPECT_EQ(s, "境外支付");
    EXPECT_EQ(zifd->GetFirstName(), "境内支付");
    EXPECT_EQ(zifd->GetShortNameByCode("3"), "境内外");

    auto ziwu = Make<TZIWUCodeDict>();
    // This name is there before UpdateDict, in contrast to the names of the dictionary above.
    EXPECT_EQ(ziwu->GetPTMC(), "普通");
    ASSERT_EQ(ziwu->UpdateDict(0), 0);
    EXPECT_EQ(ziwu->GetNameByCode("2"), "中层");
}

TEST_F(SimpleDictsTest, YesAndNo) {
    auto d = Make<TSIFUCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    // Letter case counts, so "Y" is 1 but "y" is -1. Parts of a word are enough, as "es" and
    // "Canc" show, and even a lone "|" gives 1. Empty and unknown texts give -1.
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"Y", 1}, {"y", -1}, {"No", 0}, {"", -1}, {"是", 1}, {"es", 1}, {"|", 1}, {"Canc", 0}, {"可能", -1}};
    for (const Case& c : cases) EXPECT_EQ(d->ParseYesNo(c.text), c.value) << c.text;
    EXPECT_EQ(d->GetTextByValue(255), "－请选择－");
    // A code that is no number falls back to the prompt text, while an empty code, two lines
    // below, has no text at all.
    EXPECT_EQ(d->GetTextByCode("abc"), "－请选择－");
    EXPECT_EQ(d->GetTextByCode("1"), "是");
    EXPECT_EQ(d->GetTextByCode(""), std::nullopt);
    // The lists of this dictionary have no line break after the last entry, unlike the name and
    // code lists of the others.
    EXPECT_EQ(d->GetValueList(), "-1\r\n1\r\n0");
    EXPECT_EQ(d->GetTextList(), "－请选择－\r\n是\r\n否");
    EXPECT_EQ(d->GetYesNoList(), "是\r\n否");
    d->SetNoText("不是");
    EXPECT_EQ(d->GetNoText(), "不是");
    // 否 is still recognised after the displayed text was changed to 不是.
    EXPECT_EQ(d->NameToCode("否"), "0");
    EXPECT_EQ(d->NameToCode("可能"), "");
}

TEST_F(SimpleDictsTest, XmlListsAndCurrency) {
    AddXml("1015", 1, R"(<R><Record><Row Bzdm="156" Bzmc="人民币"/><Row Bzdm="840" Bzmc="美元"/></Record></R>)");
    auto bz = Make<TBIZHCodeDict>();
    ASSERT_EQ(bz->UpdateDict(0), 0);
    EXPECT_EQ(bz->GetRMBMC(), "人民币");
    auto hy = Make<THYCodeDict>();
    // No row was added for this dictionary, which gives 2000005. The table below exists but has no
    // entries, which gives 2000006, so the two cases can be told apart.
    EXPECT_EQ(hy->UpdateDict(0), -1);
    EXPECT_EQ(hy->GetLastError()->GetErrorCode(), 2000005);
    EXPECT_EQ(hy->GetLastError()->GetErrorMsg(), "编码字典[行业]配置文件不存在！");
    AddXml("1011", 1, R"(<R><Record/></R>)");
    auto dj = Make<TDJLXCodeDict>();
    EXPECT_EQ(dj->UpdateDict(0), -1);
    EXPECT_EQ(dj->GetLastError()->GetErrorCode(), 2000006);
}

TEST_F(SimpleDictsTest, HeadOfficeTable) {
    auto d = Make<TZFJGCodeDict>();
    EXPECT_EQ(d->UpdateDict(0), 0);  // no table: empty, no error
    EXPECT_FALSE(d->GetDictLoaded());
    // The flag is trimmed and its case ignored: "n" leaves row 1 out and " y " takes row 2. Row 3
    // has no flag and ends the reading, so row 4 is not reached despite its "Y".
    AddXml("1025", 1, R"(<R><Record><Row YXBZ="n" BTFDWBH="1" BTFDWMC="甲"/><Row YXBZ=" y " BTFDWBH="2" BTFDWMC="乙"/>
                       <Row BTFDWBH="3" BTFDWMC="丙"/><Row YXBZ="Y" BTFDWBH="4" BTFDWMC="丁"/></Record></R>)");
    // Still 0, although reading broke off; the error code checked below is the only sign.
    EXPECT_EQ(d->UpdateDict(0), 0);
    EXPECT_TRUE(d->GetDictLoaded());
    EXPECT_EQ(d->GetCodeList(), "2\r\n");  // reading stops at the row without a flag
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1000001);
    more->swdjzh = "310101000000000";
    // With swdjzh set and no xsjgdm given by this test an update is asked for; once xsjgdm is
    // filled in below, it no longer is.
    EXPECT_TRUE(d->CheckNeedUpdateXSJGDM());
    more->xsjgdm = "13101010000";
    EXPECT_FALSE(d->CheckNeedUpdateXSJGDM());
}

TEST_F(SimpleDictsTest, RegionFile) {
    auto d = Make<TXZQHDMCodeDict>();
    EXPECT_EQ(d->UpdateDict(0), 0);  // no file: empty
    EXPECT_EQ(d->GetCodeList(), "");
    // An ofstream does not create folders; without this the file would silently not be written.
    std::filesystem::create_directories(more->reportsPath);
    {
        // The inner block closes the stream, so the content is on disk before UpdateDict reads it.
        // Binary mode keeps the line ends exactly as written.
        std::ofstream f(more->reportsPath + "CantonCode4.dat", std::ios::binary);
        // A line is the four-digit code in plain text followed directly by the encoded name.
        f << "3200" << EncodeDataLine("江苏省") << "\r\n" << "3201" << EncodeDataLine("南京市") << "\r\n";
    }
    ASSERT_EQ(d->UpdateDict(0), 0) << d->GetLastError()->GetErrorMsg();
    std::string s;
    // The name of 3200 comes first, then that of 3201, with two blanks between them.
    d->GetFullNameByCode("3201", s);
    EXPECT_EQ(s, "江苏省  南京市");
    d->GetFullNameByCode("3200", s);
    EXPECT_EQ(s, "江苏省  江苏省");
    // An unknown code clears the text left in s by the lookup before.
    d->GetFullNameByCode("9901", s);
    EXPECT_EQ(s, "");
    {
        // Appends, so the broken line comes after two good ones.
        std::ofstream f(more->reportsPath + "CantonCode4.dat", std::ios::app | std::ios::binary);
        f << "3202" << "not-a-protected-line\r\n";
    }
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1000001);
    EXPECT_EQ(d->GetCodeList(), "3200\r\n3201\r\n");  // the lines before stay
}

TEST_F(SimpleDictsTest, BuiltInLists) {
    auto gplx = Make<TGPLXCodeDict>();
    ASSERT_EQ(gplx->UpdateDict(0), 0);
    EXPECT_EQ(gplx->GetCodeByName("美股"), "4");
    // The unknown code gives nullopt here, not an empty text.
    EXPECT_EQ(gplx->GetNameByCode("6"), std::nullopt);

    auto gqsr = Make<TGQSRCodeDict>();
    EXPECT_EQ(gqsr->GetGQSR_XZXGP(), "XZXGP");  // valid before the load
    ASSERT_EQ(gqsr->UpdateDict(0), 0);
    // Loaded twice on purpose: the list below must still have three entries, so a reload replaces
    // the entries and does not add to them.
    ASSERT_EQ(gqsr->UpdateDict(0), 0);
    EXPECT_EQ(gqsr->GetCodeList(), "GPQQ\r\nGPZZQ\r\nXZXGP\r\n");
    // The code is found regardless of letter case.
    EXPECT_EQ(gqsr->GetNumericCodeByCode("xzxgp"), "03");

    auto lz = Make<TYXLZJZECodeDict>();
    // -1 stands for "not loaded", since 0 is a real code here, as the 30 getter shows after the
    // load.
    EXPECT_EQ(lz->GetLZBLCode_HH(), -1);
    ASSERT_EQ(lz->UpdateDict(0), 0);
    EXPECT_EQ(lz->GetLZBLCode_30(), 0);
    EXPECT_EQ(lz->GetLZBLCode_100(), 1);
    EXPECT_EQ(lz->GetMixedRatioCode(), 2);
    // Code 2 is the mixed one, which has no single ratio and gives 0.00.
    EXPECT_EQ(lz->GetLZBLByCode("2"), "0.00");

    auto js = Make<TDYBAJSCGCodeDict>();
    // 0 before the load is also the code of the prompt entry, so an early call looks like no
    // choice made.
    EXPECT_EQ(js->GetQTCG(), 0);
    ASSERT_EQ(js->UpdateDict(0), 0);
    EXPECT_EQ(js->GetQTCG(), 6);
    EXPECT_EQ(js->GetCodeByName("－请选择－"), "0");

    auto sj = Make<TDYBASJLBCodeDict>();
    ASSERT_EQ(sj->UpdateDict(0), 0);
    EXPECT_EQ(sj->GetSSGS_XZXGP(), "DYBA0203");

    // Properties are read by name and come back as text, so the number 6 becomes "6".
    EXPECT_EQ(js->GetPropTextByName("QTCG"), "6");  // published, read-only
    EXPECT_EQ(gqsr->GetPropTextByName("GQSR_GPZZQ"), "GPZZQ");

    auto zs = Make<TJNYWZSCodeDict>();
    EXPECT_EQ(zs->GetPropTextByName("NoName"), "无");
    // The flag answers "is there none?": 有 gives 0 and 无 gives 1. Anything else gives -1.
    EXPECT_EQ(zs->GetFlagByName("有"), 0);
    EXPECT_EQ(zs->GetFlagByName("无"), 1);
    EXPECT_EQ(zs->GetFlagByName(""), -1);
    EXPECT_EQ(zs->GetNameByFlag(2), "");
    EXPECT_EQ(zs->GetNameList(), "有\r\n无");
}

}  // namespace
}  // namespace codedict
