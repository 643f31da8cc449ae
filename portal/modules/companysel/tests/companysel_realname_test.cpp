// The real-name status of the selection form: masking, the batches of the
// query, reading the answer package and the local record that keeps no ID
// number or mobile.
#include "platform/basalt/config.h"
#include "portal/modules/companysel/companysel_realname.h"
#include "portal/modules/companysel/tests/companysel_test_env.h"

using namespace keelhub;

namespace {

class CompanyRealNameTest : public companyseltest::CompanySelEnv {};

TEST_F(CompanyRealNameTest, NamesAndMobilesAreMasked) {
    struct Case {
        const char* text;
        const char* name;
        const char* mobile;
    } cases[] = {
        {"张", "", "****"},
        {"张三", "张*", "****"},
        {"欧阳娜", "欧*娜", "****"},
        {"欧阳娜娜", "欧**娜", "****"},
        {"12345", "1***5", "****5"},
        {"13812345678", "1*********8", "138****5678"},
        {"1234567", "1*****7", "1****67"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MaskRealName(c.text), c.name);
        EXPECT_EQ(MaskMobile(c.text), c.mobile);
    }
}

TEST_F(CompanyRealNameTest, FortyFiveCompaniesGoInBatchesOfTwentyTwentyAndFive) {
    std::vector<std::string> all;
    for (int i = 0; i < 45; ++i) all.push_back("9111" + std::to_string(1000 + i));
    all[3].clear();
    auto batches = RealNameBatches(all);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].size(), 19u);  // the empty tax number is left out
    EXPECT_EQ(batches[1].size(), 20u);
    EXPECT_EQ(batches[2].size(), 5u);
}

TEST_F(CompanyRealNameTest, TheAnswerReplacesATaxNumbersRecordsAndWithoutAGridChangesNothing) {
    TRealNameList list;
    list["A1"] = {TSMRZXX{"1", "N", "", "旧", "", ""}};
    list["B2"] = {TSMRZXX{"2", "Y", "", "乙", "", ""}};
    dir_.write("answer.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><smrzxxGrid><smrzxxGridlb><nsrsbh>A1</nsrsbh>"
               "<smrzxx><smrzbz>Y</smrzbz><bdrzjhm>110101199001011234</bdrzjhm><bdrmc>张三丰</bdrmc>"
               "<bdrsf>办税员</bdrsf><bdrsjhm>13812345678</bdrsjhm></smrzxx>"
               "<smrzxx><smrzbz>N</smrzbz><bdrmc>李四</bdrmc></smrzxx></smrzxxGridlb></smrzxxGrid></taxML>");
    const std::string package = "<Packages><Package><Files><File>" + dir_.file("answer.xml") +
                                "</File></Files></Package></Packages>";
    ASSERT_TRUE(parseTy18Response(package, list, {{"A1", "7"}}));
    ASSERT_EQ(list["A1"].size(), 2u);
    EXPECT_EQ(list["A1"][0].QYID, "7");
    EXPECT_EQ(RealNameStatusText(list, "A1"), "已实名");
    EXPECT_EQ(RealNameHintText(list, "A1"), "办税员：张*丰 138****5678");
    EXPECT_EQ(RealNameStatusText(list, "B2"), "已实名");
    EXPECT_EQ(RealNameStatusText(list, "C3"), "");

    dir_.write("empty.xml", "<taxML><other/></taxML>");
    const TRealNameList before = list;
    EXPECT_TRUE(parseTy18Response("<Packages><Package><Files><File>" + dir_.file("empty.xml") +
                                      "</File></Files></Package></Packages>",
                                  list, {}));
    EXPECT_EQ(list.size(), before.size());
    dir_.write("bad.xml", "<taxML><smrzxxGrid><wrong/></smrzxxGrid></taxML>");
    EXPECT_FALSE(parseTy18Response("<Packages><Package><Files><File>" + dir_.file("bad.xml") +
                                       "</File></Files></Package></Packages>",
                                   list, {}));
    EXPECT_FALSE(parseTy18Response("", list, {}));
}

TEST_F(CompanyRealNameTest, TheLocalRecordKeepsNoIdNumberOrMobileAndIsPrivate) {
    basalt::SetSubAppPath("01", dir_.str() + "/sub01/");
    TRealNameList list;
    list["A1"] = {TSMRZXX{"7", "Y", "110101199001011234", "张三丰", "办税员", "13812345678"}};
    ASSERT_TRUE(SaveSMXXToLocal(list));
    const std::string file = dir_.str() + "/sub01/UserData/NsrSmxx.ini";
    const std::string text = testkit::ScratchDir::read(file);
    EXPECT_EQ(text.find("110101199001011234"), std::string::npos) << text;
    EXPECT_EQ(text.find("13812345678"), std::string::npos) << text;
    EXPECT_EQ(basalt::ReadIniValueStr(file, "A1_0", "SMRZBZ", ""), "Y");
    EXPECT_EQ(basalt::ReadIniValueStr(file, "A1_0", "BDRSF", ""), "办税员");
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
