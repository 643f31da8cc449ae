// The extended dictionaries (validity flags, special deductions with their
// sub-dictionaries, system parameters) and the dividend dictionaries.
#include <gtest/gtest.h>

#include "subapp/services/codedict/extended_dicts.h"
#include "subapp/services/codedict/payment_ratio_dict.h"
#include "subapp/services/codedict/tests/dict_more_fixture.h"

namespace codedict {
namespace {

using ExtendedTest = test::DictMoreTest;

TEST_F(ExtendedTest, ValidFlagFilter) {
    AddJson("khyhGz", 1, R"({"gzLb":[
      {"dm":" 102 ","mc":" 中国工商银行 ","xybz":" y "},
      {"dm":"103","mc":"中国农业银行","xybz":"N"},
      {"dm":"104","mc":"中国银行"},
      {"dm":"105","mc":"中国建设银行","xybz":"Y"}]})");
    auto d = Make<TBanksCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    // Code, name and flag are trimmed and the flag ignores letter case, so " y " keeps bank 102.
    // "N" drops 103, and a missing flag drops 104.
    EXPECT_EQ(d->GetCodeList(), "102\r\n105\r\n");
    // Rows without a valid flag are dropped while loading, so the valid list and the full list are
    // the same here.
    EXPECT_EQ(d->GetValidNameList(), d->GetNameList());
    // The index counts kept rows from zero: 105 is the fourth row of the rule but the second one
    // kept.
    EXPECT_EQ(d->IndexOfValidCode("105"), 1);
    EXPECT_EQ(d->GetNameByCode("102"), "中国工商银行");
}

TEST_F(ExtendedTest, MissingRuleListOrArray) {
    auto d = Make<TXELICodeDict>();
    // First there is no rule at all, then a rule without the gzLb array. Both fail with -1 and
    // leave the list empty.
    EXPECT_EQ(d->UpdateDict(0), -1);
    AddJson("xlGz", 1, R"({"other":[]})");
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetCodeList(), "");
}

// One rule feeds three dictionaries. Rows without sjdm are the kinds of deduction; rows with sjdm
// are children of the kind it names. The stray blanks in " Y" and "0100 " and the small "y" are
// deliberate edge cases.
const char* kDeductions = R"({"gzLb":[
  {"dm":"0100","mc":"子女教育","xybz":"Y"},
  {"dm":"0200","mc":"大病医疗","xybz":" Y"},
  {"dm":"0300","mc":"住房贷款利息","xybz":"N"},
  {"dm":"0101","mc":"学前教育阶段","sjdm":"0100","xybz":"Y"},
  {"dm":"0102","mc":"义务教育","sjdm":"0100","xybz":"N"},
  {"dm":"0103","mc":"高中阶段教育","sjdm":"0100 ","xybz":"Y"},
  {"dm":"0201","mc":"恶性肿瘤","sjdm":"0200","xybz":"y"}]})";

TEST_F(ExtendedTest, SpecialDeductionsAndTheirChildren) {
    auto kinds = Make<TTaxDeductCodeDict>();
    // Asked before any rule is stored, the fixed-name getter answers with an empty text.
    EXPECT_EQ(kinds->GetZNJYZCMC(), "");
    AddJson("zxkcdmGz", 1, kDeductions);
    ASSERT_EQ(kinds->UpdateDict(0), 0);
    // Unlike the bank dictionary, this one keeps invalid rows: 0300 is listed and has a name, but
    // is missing from the valid list and has no valid index.
    EXPECT_EQ(kinds->GetCodeList(), "0100\r\n0200\r\n0300\r\n");
    EXPECT_EQ(kinds->GetValidCodeList(), "0100\r\n");  // " Y" is not trimmed here
    EXPECT_EQ(kinds->GetNameByCode("0300"), "住房贷款利息");
    EXPECT_EQ(kinds->IndexOfValidCode("0300"), -1);
    EXPECT_EQ(kinds->GetZNJYZCMC(), "子女教育");
    EXPECT_EQ(kinds->GetPropTextByName("DBYLCZMC"), "大病医疗");

    auto phases = Make<TEduPhaseCodeDict>();
    ASSERT_EQ(phases->UpdateDict(0), 0);
    // Only children of 0100 appear. 0103 is left out because its parent code "0100 " is compared
    // with its trailing blank.
    EXPECT_EQ(phases->GetCodeList(), "0101\r\n0102\r\n");
    EXPECT_EQ(phases->GetValidCodeList(), "0101\r\n");
    EXPECT_EQ(phases->GetShortNameByCode("0102"), "义务教育");
    auto causes = Make<TPathogenyCodeDict>();
    ASSERT_EQ(causes->UpdateDict(0), 0);
    EXPECT_EQ(causes->GetCodeList(), "0201\r\n");
    // The flag "y" of 0201 counts, so letter case is ignored even where blanks are not.
    EXPECT_EQ(causes->GetValidCodeList(), "0201\r\n");
}

TEST_F(ExtendedTest, SystemParameters) {
    AddJson("xtcsGz", 1, R"({"gzLb":[{"dm":"GZ_SFYZCXKG","mc":"是否验证查询开关","ywlxdm":"01","nr":"Y"}]})");
    auto d = Make<TXTCSCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    // The second load must replace the entries of the first; if it appended, the code below would
    // be listed twice.
    ASSERT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetCodeList(), "GZ_SFYZCXKG\r\n");
    // The code is found regardless of letter case. An unknown code gives an empty text and leaves
    // no error message behind.
    EXPECT_EQ(d->GetNRByCode("gz_sfyzcxkg"), "Y");
    EXPECT_EQ(d->GetNRByCode("GZ_NONE"), "");
    EXPECT_EQ(d->GetLastError()->GetErrorMsg(), "");
    EXPECT_EQ(d->GetBusinessTypeCodeList(), "01\r\n");
}

TEST_F(ExtendedTest, PaymentRatios) {
    auto d = Make<TSHGXHLJSBLCodeDict>();
    // The error is already there without a call to UpdateDict, since the dictionary has tried to
    // load by then.
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 2000005);
    EXPECT_EQ(d->GetLastError()->GetErrorMsg(), "编码字典[支付比例]配置文件不存在！");
    EXPECT_EQ(d->GetZfbldm1(), "");
    AddXml("1031", 1, R"(<R><Record>
      <Row Zfbldm="1" Zfblmc="持股1个月以内" Zfbl="1"/>
      <Row Zfbldm="2" Zfblmc="持股1个月至1年" Zfbl="0.5"/>
      <Row Zfbldm="4" Zfblmc="限售股" Zfbl="half"/>
      <Row Zfbldm="5" Zfblmc="其他" Zfbl="0"/></Record></R>)");
    EXPECT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1000001);
    // Ratios are stored as fractions and returned as percentages: 0.5 becomes 50, 1 becomes 100.
    EXPECT_EQ(d->GetZfblByDm("2"), Yuan("50"));
    // The row whose ratio is "half" and the row whose ratio is 0 are both missing from the list.
    EXPECT_EQ(d->GetZfblmcList(), "持股1个月以内\r\n持股1个月至1年\r\n");
    EXPECT_EQ(d->GetZfblmcItems(), d->GetZfblmcList());
    // The code of the third ratio is fixed, so it is answered although the rule has no such row;
    // its name is then empty and its ratio 0.
    EXPECT_EQ(d->GetZfbldm3(), "3");
    EXPECT_EQ(d->GetZfblmc3(), "");
    EXPECT_EQ(d->GetZfbl3(), Yuan("0"));
    EXPECT_EQ(d->GetZfbl1(), Yuan("100"));
    EXPECT_EQ(d->GetZfblByMc("不存在"), Yuan("0"));
    EXPECT_EQ(d->GetZfbldmByMc("持股1个月至1年"), "2");
}

TEST_F(ExtendedTest, DepositoryBranches) {
    // With no rule stored the getter returns an empty text and the last error is set.
    auto none = Make<TZDGXHLFJXXCodeDict>();
    EXPECT_EQ(none->GetDefaultDjxh(), "");
    EXPECT_EQ(none->GetLastError()->GetErrorCode(), 1000001);
    AddJson("zdgsxxGz", 1, R"({"zdgsxxLb":[
      {"djxh":"10013100001430001272","zgswjgdm":"13100000000","zgswjgmc":"国家税务总局上海市税务局"},
      {"djxh":"10014403000000000001","zgswjgdm":"14403000000","zgswjgmc":"国家税务总局深圳市税务局"},
      {"djxh":"10013100001430009999","zgswjgdm":"13100000000","zgswjgmc":"国家税务总局上海市税务局"}]})");
    auto d = Make<TZDGXHLFJXXCodeDict>();
    // The default is the first of the three rows.
    EXPECT_EQ(d->GetDefaultDjxh(), "10013100001430001272");
    // Rows one and three share this office code; the first match wins.
    EXPECT_EQ(d->GetDjxhByZgswjgdm("13100000000"), "10013100001430001272");
    EXPECT_EQ(d->GetZgswjgmcByDjxh("10014403000000000001"), "国家税务总局深圳市税务局");
    EXPECT_EQ(d->UpdateDict(0), 0);
    // A number has 20 digits plus the line end, 22 bytes; three rows make 66 and the second load
    // brings it to 132.
    EXPECT_EQ(d->GetDjxhList().size(), 2 * 3 * 22u);  // a second load lists every branch twice
}

TEST_F(ExtendedTest, DepositoryBranchesFromXml) {
    // The second row has no zgswjgDm. Loading fails there with 1000001, the row read before it
    // stays listed, and no default is set.
    AddXml("1032", 1, R"(<R><Record><Row djxh="1" zgswjgDm="A" zgswjgmc="甲"/><Row djxh="2" zgswjgmc="乙"/></Record></R>)");
    auto d = Make<TZDGXHLFJXXCodeDict_XML>();
    EXPECT_EQ(d->GetDjxhList(), "1\r\n");
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1000001);
    EXPECT_EQ(d->GetDefaultDjxh(), "");
}

}  // namespace
}  // namespace codedict
