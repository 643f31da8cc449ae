// The listing of the downloaded health insurance policies: in force on the
// month's first day, filtered by name, code, policy state and deduction
// state, the deduction state worked out from this company's income rows of
// the month only, and filter texts taken as values.
#include <gtest/gtest.h>

#include "subapp/services/tallyforge/insplat_exchange.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace insplatlistingtest {
namespace {

using namespace tallyforge::insplat;

class InsplatListing : public tallytest::TallyDbTest {
protected:
    void SetUp() override {
        TallyDbTest::SetUp();
        if (HasFatalFailure()) return;
        AddThreePersons();
        auto policy = [](const char* lsid, const char* nsrid, const char* xm, const char* zzhm, const char* sysbm,
                         const char* bdsxrq, const char* bdzt) {
            ZbxPolicy p;
            p.LSID = lsid;
            p.NSRID = nsrid;
            p.XM = xm;
            p.ZZLX = "1";
            p.ZZHM = zzhm;
            p.SYSBM = sysbm;
            p.BDSXRQ = bdsxrq;
            p.BDZT = bdzt;
            p.NDBF = *winsys::Currency::Parse("2400");
            return p;
        };
        std::string message;
        ASSERT_EQ(SaveZbxPolicies(kAgent, "201812",
                                  {policy("L1", "1001", "张三", "110101199001011234", "201800000000000011", "2018-01-01", "01"),
                                   // In force only from the month's second day.
                                   policy("L2", "1002", "李四", "110101199002021234", "201800000000000021", "2018-12-02", "01"),
                                   policy("L3", "1003", "王五", "110101199003031234", "201800000000000031", "2018-12-01", "02")},
                                  message),
                  0)
            << message;
        ASSERT_EQ(SaveZbxPolicies(8, "201812",
                                  {policy("L8", "1001", "张三", "110101199001011234", "201800000000000081", "2018-01-01", "01")},
                                  message),
                  0);
        // 张三 has a health insurance amount in the month; 王五 has one only
        // at another company and in another month, and as a non-wage row of
        // an income item the list does not name.
        Exec("INSERT INTO ZCGZXJMXB(KJYWRID, SDYF, NSRID, QTSYJKBX) VALUES(7, '201812', '1001', 100)");
        Exec("INSERT INTO ZCGZXJMXB(KJYWRID, SDYF, NSRID, QTSYJKBX) VALUES(8, '201812', '1003', 100)");
        Exec("INSERT INTO ZCGZXJMXB(KJYWRID, SDYF, NSRID, QTSYJKBX) VALUES(7, '201811', '1003', 100)");
        Exec("INSERT INTO FGZXJB(KJYWRID, SDYF, NSRID, SDXM, QTSYJKBX) VALUES(7, '201812', '1003', '0402', 100)");
    }
    std::string Listed(const ZbxListFilter& filter) {
        std::vector<ZbxPolicy> out;
        std::string message, ids;
        EXPECT_EQ(LoadZbxListing(kAgent, "201812", DefaultZbxIncomeTables(), filter, out, message), 0) << message;
        for (const auto& p : out) ids += (ids.empty() ? "" : ",") + p.LSID + ":" + p.DKZT;
        return ids;
    }
};

TEST_F(InsplatListing, TheFiltersAndTheDeductionStateSelectTheCompanysPoliciesInForce) {
    struct Case {
        ZbxListFilter filter;
        std::string listed;
    } cases[] = {
        {{"", "01", "", ""}, "L1:1"},
        {{"", "00", "", ""}, "L1:1,L3:0"},
        {{"", "", "", ""}, "L1:1,L3:0"},
        {{"", "02", "", ""}, "L3:0"},
        {{"张", "00", "", ""}, "L1:1"},
        {{"", "00", "0031", ""}, "L3:0"},
        {{"", "00", "", "1"}, "L1:1"},
        {{"", "00", "", "0"}, "L3:0"},
        {{"O'Brien%' OR '1'='1", "00", "", ""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.XM + "|" + c.filter.BDZT + "|" + c.filter.SYSBM + "|" + c.filter.DKZT);
        EXPECT_EQ(Listed(c.filter), c.listed);
    }
}

TEST_F(InsplatListing, AnEmptyTableListIsRefusedAndAnUnknownTableIsIgnored) {
    std::vector<ZbxPolicy> out;
    std::string message;
    EXPECT_EQ(LoadZbxListing(kAgent, "201812", {}, {}, out, message), -1);
    EXPECT_EQ(message, "查询数据异常，请联系软件开发商。");
    EXPECT_EQ(LoadZbxListing(kAgent, "201812", {{"0101", "KJYWRXXB; DROP TABLE SBZB"}}, {}, out, message), -1);
    ASSERT_EQ(LoadZbxListing(kAgent, "201812", {{"0101", "KJYWRXXB"}, {"0401", "FGZXJB"}}, {"", "00", "", ""}, out,
                             message),
              0)
        << message;
    ASSERT_EQ(out.size(), 2u);
    // Only the non-wage rows of the item named count: 0402 is not 0401.
    EXPECT_EQ(out[1].DKZT, "0");
}

TEST(InsplatStates, CaptionsAndCodesOfThePolicyAndDeductionStates) {
    const std::pair<const char*, const char*> bdzt[] = {{"01", "有效"}, {"02", "中止"}, {"03", "终止"}, {"00", "全部"}};
    for (const auto& [code, name] : bdzt) {
        EXPECT_EQ(ZbxBDZTCodeToName(code), name);
        EXPECT_EQ(ZbxBDZTNameToCode(name), code);
    }
    EXPECT_EQ(ZbxBDZTCodeToName("04"), "");
    EXPECT_EQ(ZbxBDZTNameToCode("无效"), "");
    EXPECT_EQ(ZbxDKZTCodeToName("0"), "未抵扣");
    EXPECT_EQ(ZbxDKZTCodeToName("1"), "已抵扣");
    EXPECT_EQ(ZbxDKZTCodeToName("2"), "");
    EXPECT_EQ(ZbxDKZTNameToCode("已抵扣"), "1");
    EXPECT_EQ(ZbxDKZTNameToCode("x"), "");
}

}  // namespace
}  // namespace insplatlistingtest
