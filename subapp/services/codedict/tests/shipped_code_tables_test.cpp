// The code tables the installation ships: each file loads into its
// dictionary in the downloaded format and answers as the law sets it.
#include <gtest/gtest.h>

#include "platform/testkit/scratch.h"
#include "subapp/services/codedict/extended_dicts.h"
#include "subapp/services/codedict/limited_rate_dict.h"
#include "subapp/services/codedict/occupation_dict.h"
#include "subapp/services/codedict/payment_ratio_dict.h"
#include "subapp/services/codedict/residence_address_dict.h"
#include "subapp/services/codedict/simple_dicts.h"
#include "subapp/services/codedict/tests/dict_more_fixture.h"
#include "subapp/services/codedict/zhcs_dict.h"

namespace codedict {
namespace {

// Copies the JSON and XML tables of the distribution directory into configuration rows and checks
// what the dictionaries answer from them. SetUp has the rows in place before a test body runs, so
// a test makes its dictionary, loads it and compares a few known entries. What is loaded depends
// on state set beforehand: env->sdyf picks the month of the deduction amounts, and
// more->reportsPath leads to the region file, which is read from a folder and not from the rows.
class ShippedCodeTablesTest : public test::DictMoreTest {
protected:
    void SetUp() override {
        test::DictMoreTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so without a distribution
        // directory no test goes on with empty tables.
        ASSERT_FALSE(testkit::DistDir().empty());
        folder = testkit::DistDir() + "/DKDJ/Configs/Dicts/";
        for (const char* t : {"gjhdqGz", "zyxxGz", "jcfyxxGz", "syjkbxxxGz", "gjjxxGz", "njxxGz", "pjgzxxGz", "ssxdGz",
                              "jzdzGz", "jdxzGz"})
            AddJson(t, 1, testkit::ScratchDir::read(folder + t + ".json"));
        for (const char* t : {"1016", "1031"}) AddXml(t, 1, testkit::ScratchDir::read(folder + t + ".xml"));
    }
    // Ends with a slash, because SetUp appends the bare file name to it.
    std::string folder;
};

TEST_F(ShippedCodeTablesTest, Countries) {
    auto d = Make<TGJDQCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0) << d->GetLastError()->GetErrorMsg();
    EXPECT_EQ(d->GetZGMC(), "中国");
    EXPECT_EQ(d->GetXGMC(), "中国香港");
    EXPECT_EQ(d->GetAMMC(), "中国澳门");
    EXPECT_EQ(d->GetTWMC(), "中国台湾");
    EXPECT_EQ(d->GetNameByCode("840"), "美国");
    EXPECT_EQ(d->GetCodeByName("日本"), "392");
    EXPECT_EQ(d->GetCodeByName("德国"), "276");
}

TEST_F(ShippedCodeTablesTest, Occupations) {
    auto d = Make<TZIYECodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->IndexOfName("专业技术人员"), 1);
    // Going from name to code takes the names of both levels; going from code to name, below,
    // takes the codes of both.
    EXPECT_EQ(d->GetSubCode("专业技术人员", "工程技术人员"), "202");
    EXPECT_EQ(d->GetSubName("4", "404"), "信息传输、软件和信息技术服务人员");
}

TEST_F(ShippedCodeTablesTest, DeductionStandardsOfEachEra) {
    // Has to be set before the load, as the getters without a month argument answer for it. 201809
    // is the last month with 3500; 201810 already gives 5000.
    env->sdyf = "201809";
    auto d = Make<TZHCSCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0) << d->GetLastError()->GetErrorMsg();
    EXPECT_EQ(d->GetYZSFYKCS(), Yuan("3500"));
    EXPECT_EQ(d->GetWZSFYKCS(), Yuan("4800"));
    // The two amounts differ by this one: 4800 - 3500 = 1300.
    EXPECT_EQ(d->GetYYCYFYFJJCS(), Yuan("1300"));
    EXPECT_EQ(d->GetSYJKBXSX_KJSDSBGB(), Yuan("200"));
    EXPECT_EQ(d->GetSYJKBXSX_TDHY(), Yuan("2400"));
    // Most periods are tested on both sides of their border, so a limit that is off by one month
    // shows: 201108 must still give 2000 and 201109 already 3500.
    struct Case {
        const char* month;
        const char* yzs;
        const char* wzs;
    } cases[] = {{"199401", "800", "4000"},  {"200512", "800", "4000"},  {"200601", "1600", "4800"},
                 {"200802", "1600", "4800"}, {"200803", "2000", "4800"}, {"201108", "2000", "4800"},
                 {"201109", "3500", "4800"}, {"201809", "3500", "4800"}, {"201810", "5000", "5000"},
                 {"202401", "5000", "5000"},
                 // Before every period: the amount of the current income month.
                 {"199312", "3500", "4800"}};
    for (const Case& c : cases) {
        EXPECT_EQ(d->GetYZSFYKCSBySDYF(c.month), Yuan(c.yzs)) << c.month;
        EXPECT_EQ(d->GetWZSFYKCSBySDYF(c.month), Yuan(c.wzs)) << c.month;
    }
    // The same difference in earlier periods: 4800 - 1600 = 3200 for 200801, and 4800 - 2000 =
    // 2800 from 200803 on.
    EXPECT_EQ(d->GetYYCYFYFJJCSBySDYF("200801"), Yuan("3200"));
    EXPECT_EQ(d->GetYYCYFYFJJCSBySDYF("200803"), Yuan("2800"));

    env->sdyf = "202401";
    auto x = Make<TZHCSCodeDict_XML>();
    ASSERT_EQ(x->UpdateDict(0), 0) << x->GetLastError()->GetErrorMsg();
    EXPECT_EQ(x->GetYZSFYKCS(), Yuan("5000"));
    // The month argument wins over the current month: 202401 alone gives 5000, yet 201501 gives
    // 3500.
    EXPECT_EQ(x->GetYZSFYKCSBySDYF("201501"), Yuan("3500"));
    EXPECT_EQ(x->GetYZSFYKCSBySDYF("200512"), Yuan("800"));
    EXPECT_EQ(x->GetWZSFYKCSBySDYF("200512"), Yuan("4000"));
    EXPECT_EQ(x->GetWZSFYKCSBySDYF("200601"), Yuan("4800"));
    EXPECT_EQ(x->GetXSFZGED(), Yuan("800"));
}

TEST_F(ShippedCodeTablesTest, LimitedRatesAndPaymentRatios) {
    auto d = Make<TXDSLCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0) << d->GetLastError()->GetErrorMsg();
    // The treaties' rates and the statutory 20 %, which the items preselect.
    EXPECT_EQ(d->GetXdslCommaText("0701", "202401"), "5.00,7.00,10.00,15.00,20.00");
    // The list follows the income item: 0601 has a 6.00 and lacks the 5.00 and 15.00 of 0701.
    EXPECT_EQ(d->GetXdslCommaText("0601", "202401"), "6.00,7.00,10.00,20.00");
    auto r = Make<TSHGXHLJSBLCodeDict>();
    // Queried without a call to UpdateDict, unlike the dictionary above, so the getters must work
    // on a newly made object.
    EXPECT_EQ(r->GetZfbl1(), Yuan("100"));
    EXPECT_EQ(r->GetZfbl2(), Yuan("50"));
    EXPECT_EQ(r->GetZfbl3(), Yuan("0"));
    EXPECT_EQ(r->GetZfbl4(), Yuan("50"));
}

TEST_F(ShippedCodeTablesTest, ResidenceAddresses) {
    auto d = Make<TJZDZCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    // UpdateDict returns while the worker may still be building the tree; a lookup before this
    // wait could find nothing.
    d->WaitForLoad();
    EXPECT_EQ(d->GetProvinceCodeByName("广东省"), "440000");
    EXPECT_EQ(d->GetCityCodeByName("广东省", "深圳市"), "440300");
    EXPECT_EQ(d->GetCountyNameByCode("440000", "440300", "440305"), "南山区");
    // A municipality stands on the province and the city level at once, so its name, or its code
    // as in the street lookup below, is passed twice.
    EXPECT_EQ(d->GetCountyCodeByName("上海市", "上海市", "浦东新区"), "310115");
    EXPECT_EQ(d->GetStreetNameByCode("110000", "110000", "110101", "110101001"), "东华门街道");
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1);
}

TEST_F(ShippedCodeTablesTest, RegionFile) {
    // The path must be set before UpdateDict, which reads the file from there.
    more->reportsPath = testkit::DistDir() + "/DKDJ/Report/";
    auto d = Make<TXZQHDMCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0) << d->GetLastError()->GetErrorMsg();
    EXPECT_EQ(d->IndexOfCode("6500"), 36);  // every line deciphers
    std::string s;
    d->GetFullNameByCode("4403", s);
    EXPECT_EQ(s, "广东省  深圳市");
    // A code ending in 00 has no city of its own, so the same name fills both halves.
    d->GetFullNameByCode("1100", s);
    EXPECT_EQ(s, "北京市  北京市");
}

}  // namespace
}  // namespace codedict
