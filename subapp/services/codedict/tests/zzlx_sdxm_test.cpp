// The ID document type and income item dictionaries over their JSON rows.
#include <gtest/gtest.h>

#include "subapp/services/codedict/sdxm_code_dict.h"
#include "subapp/services/codedict/tests/dict_fixture.h"
#include "subapp/services/codedict/zzlx_code_dict.h"

namespace codedict {
namespace {

// Loads the ID document type and income item dictionaries from small JSON tables and checks their
// lookups, derived codes, fixed lists and failure results. The document type tests share one
// table, loaded in SetUp before each test, and the failure test then empties it. The income item
// tests plant their own rows and load them in the test body, since one of them needs a table that
// cannot be used.
class ZzlxTest : public test::DictTest {
protected:
    void SetUp() override {
        test::DictTest::SetUp();
        // Each row covers a case: the second has no code in use, 216 is kept out of the lists, 227
        // names its own registration type, and the first has an empty one, which counts as not
        // given.
        AddJson("zzlxGz", 1, R"({"zzlxdzLb":[
          {"zzlxdm_old":"10","zzlxdm":"201","zzlxmc":"居民身份证","hxscbz":"Y","djzclxdm":"","sfdsfjy":"Y"},
          {"zzlxdm_old":"","zzlxdm":"201X","zzlxmc":"无旧代码","hxscbz":"N"},
          {"zzlxdm_old":"213","zzlxdm":"213","zzlxmc":"台湾居民来往大陆通行证"},
          {"zzlxdm_old":"216","zzlxdm":"216","zzlxmc":"外交官证","hxscbz":"Y","sfdsfjy":"Y"},
          {"zzlxdm_old":"227","zzlxdm":"227","zzlxmc":"中国护照","djzclxdm":"499"},
          {"zzlxdm_old":"233","zzlxdm":"233","zzlxmc":"外国人永久居留身份证"},
          {"zzlxdm_old":"208","zzlxdm":"208","zzlxmc":"外国护照"}]})");
        // A fatal failure in SetUp keeps the test body from running, so no test works on an
        // unloaded dictionary.
        ASSERT_EQ(dict->UpdateDict(0), 0) << dict->GetLastError()->GetErrorMsg();
    }
    svc::Ref<TZZLXCodeDict> dict{new TZZLXCodeDict()};
};

TEST_F(ZzlxTest, RowsCodesAndNewerCodes) {
    // Seven rows less 216 take positions 0 to 5, and the added special type 50 takes position 6.
    EXPECT_EQ(dict->GetCodeList(), "10\r\n201X\r\n213\r\n227\r\n233\r\n208\r\n50\r\n");
    EXPECT_EQ(dict->GetNewCode("201X"), "201X");  // no code in use: the newer code serves
    EXPECT_EQ(dict->GetNewCode("10"), "201");
    EXPECT_EQ(dict->GetOldCode("201"), "10");
    EXPECT_EQ(dict->MapToExchangeCode("999"), "");
    EXPECT_EQ(dict->IndexOfNewCode("50"), 6);
    // Code 10 has a short name that differs from its name, and the two lookups after this one find
    // the row by that short name as well.
    EXPECT_EQ(dict->GetShortNameByCode("10"), "身份证");
    EXPECT_EQ(dict->GetCodeByName("身份证"), "10");
    EXPECT_EQ(dict->IndexOfName("身份证"), 0);
}

TEST_F(ZzlxTest, Code216IsFlaggedButNotListed) {
    EXPECT_EQ(dict->IndexOfCode("216"), -1);
    // The flags are collected apart from the lists, so 216 appears here although no index finds
    // it. Row 201X is flagged "N" and stays out.
    EXPECT_EQ(dict->GetHxscbzCodeList(), "10\r\n216\r\n");
    EXPECT_EQ(dict->GetSfdsfjyCodes(), (std::vector<std::string>{"10", "216"}));
    EXPECT_EQ(dict->GetZRRDJZCLXByCode("216"), "433");
}

TEST_F(ZzlxTest, RegistrationTypes) {
    // The row names no type, so the code itself decides it.
    EXPECT_EQ(dict->GetZRRDJZCLXByCode("213"), "432");
    EXPECT_EQ(dict->GetZRRDJZCLXByCode("10"), "431");
    EXPECT_EQ(dict->GetZRRDJZCLXByCode("227"), "499");  // given by the row
    EXPECT_EQ(dict->GetZRRDJZCLXByCode(""), "431");
    EXPECT_EQ(dict->GetZRRDJZCLXByCode("50"), "431");
    // Neither 99 nor 777 has a row: 99 belongs to a fixed group, and a code outside every group
    // gives an empty text.
    EXPECT_EQ(dict->GetZRRDJZCLXByCode("99"), "433");
    EXPECT_EQ(dict->GetZRRDJZCLXByCode("777"), "");
}

TEST_F(ZzlxTest, SpecialTypeAndFixedCodes) {
    // The special type is in the code list but left out of the name list; it can still be found by
    // name.
    EXPECT_EQ(dict->GetNameList().find("特殊证件类型"), std::string::npos);
    // Five characters of three UTF-8 bytes each and the line break make 17 bytes.
    EXPECT_EQ(dict->GetNameList().substr(0, 17), "居民身份证\r\n");
    // The name list ends without a break, unlike the code list, which ends in CR LF.
    EXPECT_NE(dict->GetNameList().substr(dict->GetNameList().size() - 2), "\r\n");
    EXPECT_EQ(dict->GetCodeByName("特殊证件类型"), "50");
    // A second wording leads to the same code and position.
    EXPECT_EQ(dict->GetCodeOrName("特别证件"), "50");
    EXPECT_EQ(dict->IndexOfName("特别证件"), 6);
    // The list is fixed: 30 and 40 appear although no row was loaded for them.
    EXPECT_EQ(dict->GetCodeListA(",", "'"), "'10','30','40','227'");
    EXPECT_EQ(dict->GetCodeListB(",", "'"), "'208','227','210','213'");
    EXPECT_TRUE(dict->IsOtherZZLX("227"));
    EXPECT_FALSE(dict->IsOtherZZLX("203"));
    EXPECT_FALSE(dict->IsOtherZZLX(""));
    EXPECT_EQ(dict->GetName10(), "居民身份证");
    EXPECT_EQ(dict->GetName30(), "");
    EXPECT_EQ(dict->GetName233Loaded(), "外国人永久居留身份证");
    // One line for each of 10, 30, 40 and 227; the two without a row give empty lines, so
    // positions still match the code list above.
    EXPECT_EQ(dict->GetNameListA(), "居民身份证\r\n\r\n\r\n中国护照\r\n");
    EXPECT_EQ(dict->GetSSGSGDZZZHM(), "XX91110000MA0001");
    // The key is the special type's code, an underscore and the number.
    EXPECT_EQ(dict->GetSSGSGDZKey(), "50_XX91110000MA0001");
    // The names other callers use for the same values.
    EXPECT_EQ(dict->GetSSGSGDZZHM(), "XX91110000MA0001");
    EXPECT_EQ(dict->GetSSGSGDNSRID(), "50_XX91110000MA0001");
    EXPECT_EQ(dict->GetTSZJLX(), "50");
    EXPECT_EQ(dict->GetNCXYSKey(), "50_NCXYS0000000000");
    EXPECT_EQ(dict->GetHZSBKey(), "50_HZSB0000000000");
    EXPECT_EQ(dict->GetHZSBName(), "");
}

TEST_F(ZzlxTest, FailedLoadStillKnowsTheSpecialType) {
    // SetUp has already loaded the rows, so this also shows that a failed update drops the earlier
    // lists.
    env->con->NewCommand()->ExecSQL("DELETE FROM PZB_NEW");
    EXPECT_EQ(dict->UpdateDict(0), -1);
    EXPECT_EQ(dict->GetLastError()->GetErrorCode(), 1000001);
    EXPECT_EQ(dict->GetLastError()->GetErrorMsg().rfind("[TZZLXCodeDict.DoUpdateDict]", 0), 0u);
    EXPECT_EQ(dict->GetCodeList(), "");
    // The special type has no row now, so the answer does not depend on the lists.
    EXPECT_EQ(dict->GetCodeByName("特殊证件类型"), "50");
    EXPECT_EQ(dict->GetCodeByText("特殊证件类型"), "50");
    EXPECT_EQ(dict->GetCodeOrName("特别证件"), "50");
}

// There is no SetUp here: the dictionary starts unloaded, which the last test relies on when it
// expects no default names.
class SdxmTest : public test::DictTest {
protected:
    svc::Ref<TSDXMCodeDict> dict{new TSDXMCodeDict()};
};

// The rows are out of code order, contain 0105, and give 0701 three kinds of separators. 0801
// keeps one of them, to tell a rule for 0701 from a general one.
const char* kItems = R"({"sdxxLb":[
  {"sdxmbm":"0401","sdxmmc":"劳务报酬所得","zspmdm":"101060400","sdxmdmnew":"0400"},
  {"sdxmbm":"0101","sdxmmc":"正常工资薪金","zspmdm":"101060100","sdxmdmnew":"0101",
   "zmxxlb":[{"sdzmdm":"01","sdzmmc":"一般"},{"sdzmdm":"02","sdzmmc":"Bonus"}]},
  {"sdxmbm":"0105","sdxmmc":"不要","zspmdm":"x"},
  {"sdxmbm":"0701","sdxmmc":"利息，股息、红利,所得","zspmdm":"101060700"},
  {"sdxmbm":"0904","sdxmmc":"限售股转让所得"},
  {"sdxmbm":"0801","sdxmmc":"财产租赁、所得"}]})";

TEST_F(SdxmTest, ItemsAreSortedAnd0105IsLeftOut) {
    AddJson("sdxxGz", 1, kItems);
    ASSERT_EQ(dict->UpdateDict(0), 0);
    EXPECT_EQ(dict->GetCodeList(), "0101\r\n0401\r\n0701\r\n0801\r\n0904\r\n");
    EXPECT_EQ(dict->GetName0105(), "");
    EXPECT_EQ(dict->GetNameByCode("0701"), "利息股息红利所得");
    EXPECT_EQ(dict->GetNameByCode("0801"), "财产租赁、所得");
    EXPECT_EQ(dict->GetZSPMDMByCode("0401"), "101060400");
    EXPECT_EQ(dict->GetZSPMDMByText("正常工资薪金"), "101060100");
    // The text may be a name or a code; one that is neither gives no value, which differs from an
    // empty text.
    EXPECT_EQ(dict->GetZSPMDMByText("0401"), "101060400");
    EXPECT_EQ(dict->GetZSPMDMByText("none"), std::nullopt);
    EXPECT_EQ(dict->GetSDXMDMNew("0401"), "0400");
}

TEST_F(SdxmTest, GroupsDefaultsAndNonWageCodes) {
    AddJson("sdxxGz", 1, kItems);
    ASSERT_EQ(dict->UpdateDict(0), 0);
    // No row has 0201, 0112 or 0100; their names are supplied by the dictionary after a load.
    EXPECT_EQ(dict->GetNameByCode("0201"), "生产、经营");
    EXPECT_EQ(dict->GetName0112(), "企业年金（领取）");
    EXPECT_EQ(dict->GetName0100(), "工资薪金");
    EXPECT_EQ(dict->GetName0101(), "正常工资薪金");
    EXPECT_EQ(dict->GetZCGZXJName(), "正常工资薪金");
    // Codes that count as wages give false even without a row, like 0113, and so does 0904, which
    // is no wage item.
    EXPECT_FALSE(dict->IsFGZXJCode("0101"));
    EXPECT_FALSE(dict->IsFGZXJCode("0113"));
    EXPECT_FALSE(dict->IsFGZXJCode("0904"));
    EXPECT_TRUE(dict->IsFGZXJCode("0401"));
    // Of the five listed items, 0101 and 0904 drop out.
    EXPECT_EQ(dict->GetFGZXJCodeList(",", "'"), "'0401','0701','0801'");
    EXPECT_EQ(dict->GetFGZXJNameList("|", ""), "劳务报酬所得|利息股息红利所得|财产租赁、所得");
    // The unknown code is skipped together with its comma.
    EXPECT_EQ(dict->GetNamesByCodes("0101,0401,9999"), "正常工资薪金,劳务报酬所得");
    EXPECT_EQ(dict->GetReportSDXMCodes("SB0636"), "0904");
}

TEST_F(SdxmTest, SubItems) {
    AddJson("sdxxGz", 1, kItems);
    ASSERT_EQ(dict->UpdateDict(0), 0);
    EXPECT_EQ(dict->GetSDZMNames("0101"), "一般,Bonus");
    EXPECT_EQ(dict->GetSDZMCodes("0101"), "01,02");
    // A known item without sub-items gives an empty text, an unknown item no value at all; the
    // count below is 0 for both.
    EXPECT_EQ(dict->GetSDZMNames("0401"), "");
    EXPECT_EQ(dict->GetSDZMNames("9999"), std::nullopt);
    EXPECT_EQ(dict->IndexOfSDZMDM("0101", "02"), 1);
    EXPECT_EQ(dict->IndexOfSDZMDM("9999", "02"), -1);
    // Names of sub-items are compared without regard to ASCII letter case.
    EXPECT_EQ(dict->IndexOfSDZMMC("0101", "bonus"), 1);
    EXPECT_EQ(dict->GetSDZMCount("0401"), 0);
    EXPECT_EQ(dict->GetSDZMCount("9999"), 0);
    EXPECT_EQ(dict->GetSDZMMCByDM("0101", "01"), "一般");
    EXPECT_EQ(dict->GetSDZMDMByMC("0101", "BONUS"), "02");
    EXPECT_EQ(dict->GetSDZMDMByMC("0101", "x"), "");
}

TEST_F(SdxmTest, FailedLoadLeavesTheListsEmpty) {
    // The JSON is valid but lacks the expected list, and that alone makes the load fail.
    AddJson("sdxxGz", 1, R"({"other":[]})");
    EXPECT_EQ(dict->UpdateDict(0), -1);
    EXPECT_EQ(dict->GetLastError()->GetErrorCode(), 1000001);
    EXPECT_EQ(dict->GetCodeList(), "");
    EXPECT_EQ(dict->GetName0112(), "");  // never loaded: no defaults yet
}

}  // namespace
}  // namespace codedict
