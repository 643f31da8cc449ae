// Business parameters, follow-help hints with regional variants, the
// tax-burden modes per income item and the residence-year classes.
#include <gtest/gtest.h>

#include "subapp/services/codedict/code_dict_service.h"
#include "subapp/services/codedict/param_help_dicts.h"
#include "subapp/services/codedict/tests/dict_fixture.h"

namespace codedict {
namespace {

using ParamHelpTest = test::DictTest;

// Walks through three states of the source: no record gives 2000005, a record without the expected
// element gives 2000006, and a record holding just XZCFSBJG is enough to load. Each added record
// carries a later date, and the next update reads that one.
TEST_F(ParamHelpTest, BusinessParameters) {
    svc::Ref<TYWCSCodeDict> d(new TYWCSCodeDict());
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 2000005);
    EXPECT_EQ(d->GetLastError()->GetErrorMsg(), "编码字典[业务参数]配置文件不存在！");
    AddXml("1017", 1, "<YWCS><Other/></YWCS>", "2020-01-01");
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 2000006);
    AddXml("1017", 1, "<YWCS><XZCFSBJG>3</XZCFSBJG></YWCS>", "2021-01-01");
    ASSERT_EQ(d->UpdateDict(0), 0);
    std::string v;
    d->GetXZCFSBJG(v);
    EXPECT_EQ(v, "3");
    // A parameter absent from the record reads as "-1" and does not make the update fail.
    d->GetSFYXLSGZ(v);
    EXPECT_EQ(v, "-1");
    d->GetBDSXSJ(v);
    EXPECT_EQ(v, "-1");
    AddXml("1017", 1, "<YWCS><XZCFSBJG>1</XZCFSBJG><SFYXLSGZ>0</SFYXLSGZ><BDSXSJ>12</BDSXSJ></YWCS>", "2022-01-01");
    ASSERT_EQ(d->UpdateDict(0), 0);
    d->GetBDSXSJ(v);
    EXPECT_EQ(v, "12");
}

// Holds a plain XM row next to one prefixed with an income item, nested region codes 31 and 3101,
// an area with an empty code, and one custom column.
const char* kHelp = R"(<?xml version="1.0" encoding="UTF-8"?>
<Help>
  <Row Caption="姓名" PropName="XM" Hint="填写姓名"/>
  <Row Caption="工资" PropName="0101_XM" Hint="工资的姓名">
    <Area XZQHDM="31" Hint="上海提示"/>
    <Area XZQHDM="3101" Hint="上海市区提示"/>
  </Row>
  <Row Caption="其他" PropName="QT" Hint="一般">
    <Area XZQHDM="32" Hint="江苏提示"/>
    <Area XZQHDM="" Hint="空代码"/>
  </Row>
  <Row Caption="自定义列1" PropName="ZDYL1" Hint="自定义"/>
</Help>)";

TEST_F(ParamHelpTest, FollowHelpHintsAndRegions) {
    svc::Ref<TFollowHelpCodeDict> d(new TFollowHelpCodeDict());
    // Before a load the answer is an empty string; after it, an unknown name gives nullopt. The
    // two cases can be told apart.
    EXPECT_EQ(d->HintByPropName("XM", ""), "");  // before any load
    dir.write("FollowHelp.dat", kHelp);
    ASSERT_EQ(d->UpdateDict(0), 0);
    // The item 0101 selects the row 0101_XM, and there the longer region code 3101 wins over 31.
    EXPECT_EQ(d->HintByPropName("XM", "0101"), "上海市区提示");
    // No row is named 0401_XM, so the lookup falls back to plain XM.
    EXPECT_EQ(d->HintByPropName("XM", "0401"), "填写姓名");
    // The area with an empty code does not act as a wildcard, so the row's own hint stands.
    EXPECT_EQ(d->HintByPropName("QT", ""), "一般");
    EXPECT_EQ(d->HintByPropName("NONE", ""), std::nullopt);
    EXPECT_EQ(d->GetShortNameByCode("XM"), "姓名");
}

TEST_F(ParamHelpTest, FollowHelpRebindAndSave) {
    svc::Ref<TFollowHelpCodeDict> d(new TFollowHelpCodeDict());
    EXPECT_EQ(d->Save(), -1);  // nothing loaded
    std::string file = dir.write("FollowHelp.dat", kHelp);
    ASSERT_EQ(d->ReLoadDict(file), 0);
    EXPECT_EQ(d->SetPropNameByCaption("自定义列1", "GH"), 0);
    // Returns 0 although nothing changes, so 0 means the caption was found, not that a column was
    // rebound.
    EXPECT_EQ(d->SetPropNameByCaption("姓名", "GH"), 0);  // not a custom column: left alone
    EXPECT_EQ(d->SetPropNameByCaption("无此列", "GH"), -1);
    ASSERT_EQ(d->Save(), 0);
    svc::Ref<TFollowHelpCodeDict> again(new TFollowHelpCodeDict());
    ASSERT_EQ(again->ReLoadDict(file), 0);
    // The name of a code is its hint, while the short name is its caption. The custom column now
    // answers to GH in place of ZDYL1.
    EXPECT_EQ(again->GetNameByCode("GH"), "自定义");
    EXPECT_EQ(again->GetNameByCode("XM"), "填写姓名");
    // A file with more rows than were loaded is not overwritten.
    dir.write("FollowHelp.dat", std::string(kHelp).replace(std::string(kHelp).find("</Help>"), 7,
                                                         "<Row Caption=\"x\" PropName=\"X\" Hint=\"x\"/></Help>"));
    // The file now has five rows and d still holds four.
    EXPECT_EQ(d->Save(), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1000001);
}

TEST_F(ParamHelpTest, FollowHelpMissingFile) {
    svc::Ref<TFollowHelpCodeDict> d(new TFollowHelpCodeDict());
    EXPECT_EQ(d->UpdateDict(0), -1);
    // rfind with start position 0 tests for a prefix; the rest of the message is left open.
    EXPECT_EQ(d->GetLastError()->GetErrorMsg().rfind("[TFollowHelpCodeDict.ReLoadDict]", 0), 0u);
}

TEST_F(ParamHelpTest, ShippedFollowHelpLoads) {
    svc::Ref<TFollowHelpCodeDict> d(new TFollowHelpCodeDict());
    ASSERT_EQ(d->ReLoadDict(testkit::DistDir() + "/DKDJ/Configs/FollowHelp.dat"), 0);
    // Checks just that a hint exists, so its wording can change without breaking the test.
    EXPECT_TRUE(d->HintByPropName("ZZHM", "").has_value());
}

TEST_F(ParamHelpTest, BurdenModes) {
    svc::Ref<TFDFSCodeDict> d(new TFDFSCodeDict());
    ASSERT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetCodeList(), "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    // Code 5 has a full name but no short name, so the two lookups must be handled separately.
    EXPECT_EQ(d->GetShortNameByCode("5"), std::nullopt);
    EXPECT_EQ(d->GetNameByCode("5"), "实发收入");
    // Second codes do not follow the order of the codes: 2 gives 04 and 3 gives 03.
    EXPECT_EQ(d->GetSecondCodeByCode("2"), "04");
    EXPECT_EQ(d->GetSecondCodeByCode("3"), "03");
    EXPECT_EQ(d->GetSecondCodeByCode("9"), std::nullopt);
    EXPECT_EQ(d->GetYNSECode(), 6);
    EXPECT_EQ(d->GetSelfBorneCode(), 0);

    // Modes per income item need the income-item dictionary of the service.
    svc::Ref<TCodeDictService> service(new TCodeDictService());
    // The cast goes through ICodeDictService to settle which IInterface base pointer env receives.
    env->dictService = svc::Ref<svc::IInterface>(static_cast<svc::IInterface*>(static_cast<svc::ICodeDictService*>(service.get())));
    AddJson("sdxxGz", 1, R"({"sdxxLb":[{"sdxmbm":"0101","sdxmmc":"正常工资薪金"},{"sdxmbm":"0401","sdxmmc":"劳务报酬所得"},
        {"sdxmbm":"0103","sdxmmc":"全年一次性奖金收入"},{"sdxmbm":"0901","sdxmmc":"财产转让所得"}]})");
    // Restricted lists have no line break at the end, unlike the full list returned for 0103.
    EXPECT_EQ(d->GetCodeListBySDXM("0401"), "0\r\n1");
    EXPECT_EQ(d->GetCodeListBySDXM("正常工资薪金"), "0\r\n1\r\n2\r\n3");
    EXPECT_EQ(d->GetShortNameListBySDXM("0101"), "自行负担\r\n全额负担\r\n定额负担\r\n比例负担");
    EXPECT_EQ(d->GetCodeListBySDXM("0103"), "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    // Seven codes but five short names, because modes without a short name are skipped. Positions
    // in the two lists therefore do not correspond.
    EXPECT_EQ(d->GetShortNameListBySDXM("全年一次性奖金收入"), "自行负担\r\n全额负担\r\n定额负担\r\n比例负担\r\n超原居住国税款\r\n");
    // 0901 is a known income item, yet it has no modes, which gives nullopt and not an empty list.
    EXPECT_EQ(d->GetCodeListBySDXM("0901"), std::nullopt);
    // Releases the reference held by env, so the service does not stay registered after the test.
    env->dictService = nullptr;
}

TEST_F(ParamHelpTest, ResidenceYears) {
    svc::Ref<TJZNSCodeDict> d(new TJZNSCodeDict());
    ASSERT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetNameByCode("5.00"), "满5年不满6年");
    EXPECT_EQ(d->GetCodeByName("超过6年"), "6.00");
    // Codes are text with two decimals, so "1.00" is matched as a string; the index counts from
    // zero.
    EXPECT_EQ(d->IndexOfCode("1.00"), 1);
    // A second update must replace the entries; appending would list the four codes twice.
    d->UpdateDict(0);
    EXPECT_EQ(d->GetCodeList(), "0.00\r\n1.00\r\n5.00\r\n6.00\r\n");
}

}  // namespace
}  // namespace codedict
