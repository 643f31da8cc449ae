// The code tables the installation ships load into their dictionaries when
// written as configuration rows.
#include <gtest/gtest.h>

#include "subapp/services/codedict/jmxx_code_dict.h"
#include "subapp/services/codedict/sdxm_code_dict.h"
#include "subapp/services/codedict/tests/dict_fixture.h"
#include "subapp/services/codedict/zzlx_code_dict.h"

namespace codedict {
namespace {

// Writes four of the distribution's JSON tables as configuration rows and checks the ID document,
// income item and reduction dictionaries against known entries. The first two are loaded with
// UpdateDict before they are queried, while the reduction dictionary is asked at once.
class ShippedTablesTest : public test::DictTest {
protected:
    void SetUp() override {
        test::DictTest::SetUp();
        ASSERT_FALSE(testkit::DistDir().empty());
        for (const char* t : {"zzlxGz", "sdxxGz", "jmxxGz", "ssxdGz"})
            AddJson(t, 1, testkit::ScratchDir::read(testkit::DistDir() + "/DKDJ/Configs/Dicts/" + t + ".json"));
    }
};

TEST_F(ShippedTablesTest, IdDocumentTypes) {
    svc::Ref<TZZLXCodeDict> d(new TZZLXCodeDict());
    ASSERT_EQ(d->UpdateDict(0), 0) << d->GetLastError()->GetErrorMsg();
    EXPECT_EQ(d->GetName10(), "居民身份证");
    EXPECT_EQ(d->GetNewCode("10"), "201");
    // value_or turns an unknown code into an empty text, so one check covers both a missing code
    // and an empty name.
    for (const char* c : {"30", "40", "203", "208", "210", "213", "219", "220", "221", "227", "233"})
        EXPECT_FALSE(d->GetNameByCode(c).value_or("").empty()) << c;
    EXPECT_EQ(d->GetZRRDJZCLXByCode("216"), "433");
    // 216 is not among the loaded entries, yet the lookup above still maps it to 433.
    EXPECT_EQ(d->IndexOfCode("216"), -1);
}

TEST_F(ShippedTablesTest, IncomeItems) {
    svc::Ref<TSDXMCodeDict> d(new TSDXMCodeDict());
    ASSERT_EQ(d->UpdateDict(0), 0) << d->GetLastError()->GetErrorMsg();
    EXPECT_EQ(d->GetName0101(), "正常工资薪金");
    EXPECT_EQ(d->GetName0701(), "利息股息红利所得");
    // For 0105 the getter returns an empty text instead of failing.
    EXPECT_EQ(d->GetName0105(), "");
    EXPECT_EQ(d->GetZSPMDMByCode("0401"), "101060400");
    EXPECT_TRUE(d->IsFGZXJCode("9999"));
}

TEST_F(ShippedTablesTest, Reductions) {
    svc::Ref<TJMXXCodeDict> d(new TJMXXCodeDict());
    // No UpdateDict comes first; GetValid has to be true on a newly made object.
    EXPECT_TRUE(d->GetValid());
    EXPECT_EQ(d->GetValidJmxzdmList("SXA031900438"), "0005135501\r\n");
    EXPECT_EQ(d->GetXdnrmcByXdnrdm("12"), "特许权使用费");
}

}  // namespace
}  // namespace codedict
