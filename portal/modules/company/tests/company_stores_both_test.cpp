// The company manager's portal rows on both backends of the portal
// database (the keyed file and a MariaDB server), one table of cases: names
// with an apostrophe and Chinese text read back everywhere, a unit saved
// twice is one row, and a write that fails in the portal or the account
// store leaves the rows as they were with no transaction left open.
#include <gtest/gtest.h>

#include "portal/modules/company/company_data.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/tests/company_both_env.h"

namespace {

using keelhub::TCompanyMgr;
using portal_testing::Backend;

class CompanyStoresBoth : public companytest::CompanyBothEnv {
protected:
    void LockCompanyRows() { LockTable("Orvix_QYKZXX"); }
};

TEST_P(CompanyStoresBoth, NamesReadBackEverywhere) {
    struct Case {
        const char* nsrsbh;
        const char* name;
        const char* edited;
        const char* address;
    } cases[] = {
        {"91330200MA2AB0001X", "O'Neil 商贸", "O'Neil 商贸 (总店)", "King's Road 1号"},
        {"91330200MA2AB0002X", "宁波甲乙丙有限公司", "宁波甲乙丙有限公司（新）", "中山路\\1号"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string qyid = AddCompany(c.nsrsbh, c.name);
        ASSERT_FALSE(qyid.empty());
        EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), c.name);
        EXPECT_EQ(keelhub::GetQyidByNsrsbh(c.nsrsbh, false), qyid);
        TCompanyMgr mgr;
        portal::TDataVO edit;
        edit.setStringParameter("QYMC", c.edited);
        edit.setStringParameter("YYDZ", c.address);
        std::string error;
        ASSERT_TRUE(mgr.CallBackToWriteQYJCXX(qyid, &edit, error)) << error;
        EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), c.edited);
        EXPECT_EQ(Scalar("SELECT YYDZ FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), c.address);
        ASSERT_TRUE(mgr.ChangeGlobalCompanyInfo(qyid));
        EXPECT_EQ(company_.getStringParameter("QYMC", ""), c.edited);
    }
}

TEST_P(CompanyStoresBoth, AUnitSavedTwiceIsOneRowWithTheSecondValues) {
    keelhub::TUnitInfo unit;
    unit.QYID = "77";
    unit.QYSBH = "A1";
    unit.QYMC = "第一次";
    TCompanyMgr mgr;
    ASSERT_TRUE(mgr.SaveUnitInfo(unit, false)) << mgr.ErrorText();
    unit.QYMC = "第二次";
    unit.XZQHDM = "330201";
    ASSERT_TRUE(mgr.SaveUnitInfo(unit, false)) << mgr.ErrorText();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX"), "1");
    EXPECT_EQ(Scalar("SELECT QYMC || '|' || XZQHDM FROM Orvix_QYKZXX WHERE QYID=77"), "第二次|330201");
}

// The company's registration date, read by its taxpayer number at login.
TEST_P(CompanyStoresBoth, TheRegistrationDateReadsBack) {
    Exec("INSERT INTO Orvix_QYGSXX(QYID, NSRSBH, SWDJRQ) VALUES('5', '91330200MA2AB0005X', '2019-03-08')");
    EXPECT_EQ(keelhub::GetCompanySWDJRQ(nullptr, "91330200MA2AB0005X"), "2019-03-08");
    EXPECT_EQ(keelhub::GetCompanySWDJRQ(nullptr, "91330200MA2AB0006X"), "");
}

// A unit saved under the number of another company's row is refused and
// the row stays the other's.
TEST_P(CompanyStoresBoth, AUnitNeverTakesAnotherCompanysRow) {
    keelhub::TUnitInfo unit;
    unit.QYID = "78";
    unit.QYSBH = "A1";
    unit.QYMC = "甲";
    TCompanyMgr mgr;
    ASSERT_TRUE(mgr.SaveUnitInfo(unit, false)) << mgr.ErrorText();
    unit.QYSBH = "B2";
    unit.QYMC = "乙";
    EXPECT_FALSE(mgr.SaveUnitInfo(unit, false));
    EXPECT_NE(mgr.ErrorText().find("A1"), std::string::npos) << mgr.ErrorText();
    EXPECT_EQ(Scalar("SELECT QYSBH || '|' || QYMC FROM Orvix_QYKZXX WHERE QYID=78"), "A1|甲");
}

TEST_P(CompanyStoresBoth, FailedWritesLeaveTheRowsAsTheyWere) {
    // The account store refuses the new company's base data: no row stays.
    keelhub::TUnitInfo unit;
    unit.QYSBH = "91330200MA2AB0003X";
    unit.QYMC = "甲";
    unit.HYDM = "5191";
    unit.HYMC = "批发";
    account_->refuse["ChangeCompany"] = 7;
    std::string params;
    EXPECT_FALSE(TCompanyMgr().RegisterUnit(keelhub::TRegisterKind::Company, unit, params, false));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX"), "0");
    ExpectNoOpenTransaction();
    account_->refuse.clear();

    // The portal refuses a write-back: the row keeps its values.
    const std::string qyid = AddCompany("91330200MA2AB0011X", "庚");
    LockCompanyRows();
    portal::TDataVO vo;
    vo.setStringParameter("QYMC", "新名称");
    std::string error;
    EXPECT_FALSE(TCompanyMgr().CallBackToWriteQYJCXX(qyid, &vo, error));
    EXPECT_NE(error.find("locked"), std::string::npos) << error;
    EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "庚");
    ExpectNoOpenTransaction();
}

INSTANTIATE_TEST_SUITE_P(Both, CompanyStoresBoth, portal_testing::BothBackends(), portal_testing::BackendName);

}  // namespace
