// The company information view's stores on both backends of the portal
// database: the save of base record, local-tax and national-tax row reads
// back field by field, and a refused write of any of the three leaves all
// three as they were; the edit permissions merge; the real-name password is
// never stored as typed.
#include <gtest/gtest.h>

#include "platform/winsys/paths.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/company_mgr_internal.h"
#include "portal/modules/companyinfo/company_info_store.h"
#include "portal/schema/orvix_params.h"
#include "portal/schema/testing/portal_backends.h"
#include "portal/modules/companyinfo/tests/company_info_env.h"

namespace {

using companyinfotest::CompanyInfoBoth;
using keelhub::TCompanyMgr;

// The base record is read back through the manager, while the two tax rows are read with plain
// SQL, so an error shared by the store's own writing and reading could not hide in them.
TEST_P(CompanyInfoBoth, ASaveReadsBackFieldByFieldInAllThree) {
    const std::string qyid = CompanyWithRows("91330200MA2AC0101X", "甲公司");
    keelhub::TCompanyInfoSave save = EditedSave(qyid);
    TCompanyMgr mgr;
    std::string error;
    ASSERT_TRUE(keelhub::SaveCompanyInfoUnit(mgr, save, error)) << error;

    portal::TCompanyBaseInfo base{};
    keelhub::TCompanyJCEx ex;
    ASSERT_TRUE(mgr.ReadCompanyFromAccount(qyid, base, &ex));
    // The apostrophe would end an SQL literal early if the name were pasted into the statement, so
    // the whole name coming back shows that it passes as data. The full name is in ex, the
    // remaining checked fields are in base.
    EXPECT_EQ(ex.QYMC, "O'Brien 商贸（新）");
    EXPECT_EQ(base.FDDBRMC.Get(), "张三");
    EXPECT_EQ(base.EMAIL.Get(), "a@b.cn");
    EXPECT_EQ(base.QYDHHM.Get(), "0574-1234567");

    EXPECT_EQ(Scalar("SELECT NSRSBH FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "DS-NEW");
    EXPECT_EQ(Scalar("SELECT DZXX FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "a@b.cn");
    // The amount is compared as text, so the trailing zero counts: 12345.6 would fail on either
    // backend.
    EXPECT_EQ(Scalar("SELECT GSGBZE FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "12345.60");
    EXPECT_EQ(Scalar("SELECT SFSS FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "0");
    EXPECT_EQ(Scalar("SELECT GXBZ FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "1");
    // The column must hold the day alone; a time of day after it would break the comparison.
    EXPECT_EQ(Scalar("SELECT GXSJ FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), keelhub::CompanyToday("%Y-%m-%d"));

    EXPECT_EQ(Scalar("SELECT NSRMC FROM Orvix_QYGSXX WHERE QYID=?", {qyid}), "O'Brien 商贸（新）");
    EXPECT_EQ(Scalar("SELECT KKYH FROM Orvix_QYGSXX WHERE QYID=?", {qyid}), "工商银行");
    EXPECT_EQ(Scalar("SELECT FDDBRMC FROM Orvix_QYGSXX WHERE QYID=?", {qyid}), "张三");
    // The registration type is a text like any other, stored as typed.
    EXPECT_EQ(Scalar("SELECT DJZCLX_DM FROM Orvix_QYGSXX WHERE QYID=?", {qyid}), "1' or '");
    // There is no WHERE here on purpose: the row that CompanyWithRows made must have been updated,
    // and a second one inserted beside it would give 2.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYGSXX"), "1");
    ExpectNoOpenTransaction();
}

// Only NSRSBH is set in the national-tax part, so the other columns checked at the end must be
// filled by the save itself: the name from the company's record, the registration type as 0 and
// GXBZ as 1.
TEST_P(CompanyInfoBoth, ANationalTaxRowAskedForIsInserted) {
    const std::string qyid = AddCompany("91330200MA2AC0102X", "乙公司");
    keelhub::TCompanyInfoSave save;
    save.qyid = qyid;
    TCompanyMgr mgr;
    // The save takes the base record as well, so it is first loaded with the company's present
    // values; left blank, it would offer empty ones in their place.
    ASSERT_TRUE(mgr.ReadCompanyFromAccount(qyid, save.base, &save.ex));
    save.hasGs = true;
    save.gs.NSRSBH.Set("91330200MA2AC0102X");
    std::string error;
    ASSERT_TRUE(keelhub::SaveCompanyInfoUnit(mgr, save, error)) << error;
    // Joining the columns checks them in one query; a missing value in any of them changes the
    // text.
    EXPECT_EQ(Scalar("SELECT NSRMC || '|' || DJZCLX_DM || '|' || GXBZ FROM Orvix_QYGSXX WHERE QYID=?", {qyid}),
              "乙公司|0|1");
}

// Each case makes one of the writes fail and then looks at all three places, because a failure in
// a later write has to undo the earlier ones too.
TEST_P(CompanyInfoBoth, ARefusedWriteLeavesAllThreeAsTheyWere) {
    struct Case {
        const char* name;
        const char* lockedTable;  // null: the account service refuses
    } cases[] = {{"national-tax row, the last write", "Orvix_QYGSXX"},
                 {"local-tax row", "Orvix_QYDSXX"},
                 {"account service", nullptr}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier cases' companies stay in the database, so each case needs its own number: n
        // gives 10, 11 and 12, and the two digits keep the number 18 characters long.
        const std::string nsrsbh = "91330200MA2AC02" + std::to_string(10 + n++) + "X";
        const std::string qyid = CompanyWithRows(nsrsbh, "丙公司");
        keelhub::TCompanyInfoSave save = EditedSave(qyid);
        // The refusal is set up only after CompanyWithRows has written its rows, so that it meets
        // the save and not the preparation.
        if (c.lockedTable)
            LockTable(c.lockedTable);
        else
            account_->refuse["ChangeCompany"] = 7;
        TCompanyMgr mgr;
        std::string error;
        EXPECT_FALSE(keelhub::SaveCompanyInfoUnit(mgr, save, error));
        EXPECT_FALSE(error.empty());
        // Both kinds of refusal are lifted before the next case, which must fail only for its own
        // reason.
        account_->refuse.clear();
        if (c.lockedTable) Exec("DROP TRIGGER refuse_u");

        EXPECT_EQ(AccountCompanyName(qyid), "丙公司");
        EXPECT_EQ(Scalar("SELECT NSRSBH FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "DS-OLD");
        // A successful save turns this flag to 1, as the first test shows, so 0 means that the
        // row's update did not stay.
        EXPECT_EQ(Scalar("SELECT GXBZ FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "0");
        EXPECT_EQ(Scalar("SELECT NSRMC FROM Orvix_QYGSXX WHERE QYID=?", {qyid}), "丙公司");
        EXPECT_EQ(Scalar("SELECT KKYH FROM Orvix_QYGSXX WHERE QYID=?", {qyid}), "旧银行");
        ExpectNoOpenTransaction();
    }
}

TEST_P(CompanyInfoBoth, TheRealNamePasswordIsNeverStoredAsTyped) {
    ASSERT_TRUE(keelhub::SaveAuthAccount("42", {"O'Brien", "Secret&Pw1"}));
    const std::string stored = portal_schema::OrvixParamsGet("AUTH_ACCOUNT", "42", "");
    // The account name is kept readable under CZY; only the password is enciphered, which the next
    // check shows by its absence.
    EXPECT_NE(stored.find("CZY=O'Brien"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("Secret&Pw1"), std::string::npos) << stored;
    const keelhub::TAuthAccount read = keelhub::LoadAuthAccount("42");
    EXPECT_EQ(read.account, "O'Brien");
    // Reading deciphers the password again, so the caller gets it as it was typed, ampersand
    // included.
    EXPECT_EQ(read.password, "Secret&Pw1");
    // A value that is not ours does not decipher and reads as no password.
    ASSERT_TRUE(portal_schema::OrvixParamsSet("AUTH_ACCOUNT", "43", "CZY=x;PWD=plain;"));
    EXPECT_EQ(keelhub::LoadAuthAccount("43").password, "");
}

// Without this line the TEST_P bodies above would not run; it runs each of them once per backend,
// with the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Both, CompanyInfoBoth, portal_testing::BothBackends(), portal_testing::BackendName);

class CmdCompanyInfoTest : public ::testing::Test {
protected:
    // Returns the full path, so that a file can be written and loaded in one expression.
    std::string Write(const std::string& name, const std::string& xml) {
        dir_.write(name, xml);
        return dir_.file(name);
    }
    testkit::ScratchDir dir_;
};

// Both files go into the same object, and a permission is the OR of what they say: QYMC is false
// and then true, YZBM true and then false, and both end editable. Keys are compared without regard
// to case or surrounding spaces, so " yzbm " and "YZBM" are one key.
TEST_F(CmdCompanyInfoTest, FilesMergeWithTrueWinning) {
    keelhub::TCmdCompanyInfo cmd;
    std::string error;
    ASSERT_TRUE(cmd.LoadFile(Write("a.xml", R"(<r><jcxx><i key="QYMC" edit="false"/><i key=" yzbm " edit="TRUE"/></jcxx>
        <gsxx visible="true"><i key="KKYH" edit="true"/></gsxx></r>)"),
                             error))
        << error;
    ASSERT_TRUE(cmd.LoadFile(Write("b.xml", R"(<r><jcxx><i key="qymc" edit="true"/><i key="YZBM" edit="false"/>
        <i key="EMAIL" edit="false"/></jcxx><gsxx visible="false"/></r>)"),
                             error))
        << error;
    // The groups are kept apart: KKYH is editable only in the national-tax group, where it was
    // listed. FDDBRMC is in neither file and so is not editable.
    struct {
        const char* key;
        bool jc;
        bool gs;
    } cases[] = {{"QYMC", true, false}, {"YZBM", true, false}, {"EMAIL", false, false},
                 {"FDDBRMC", false, false}, {"KKYH", false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(cmd.IsJcEditable(c.key), c.jc) << c.key;
        EXPECT_EQ(cmd.IsGsEditable(c.key), c.gs) << c.key;
    }
    EXPECT_TRUE(cmd.GsVisible()) << "a later file never hides the group again";
    // Neither file mentions the local-tax group, so it stays hidden by default.
    EXPECT_FALSE(cmd.DsVisible());
}

TEST_F(CmdCompanyInfoTest, MissingAndBrokenFilesAreReported) {
    keelhub::TCmdCompanyInfo cmd;
    std::string error;
    EXPECT_FALSE(cmd.LoadFile(dir_.file("none.xml"), error));
    EXPECT_EQ(error, "配置文件不存在。");
    const std::string broken = Write("broken.xml", "<r><jcxx>");
    EXPECT_FALSE(cmd.LoadFile(broken, error));
    // rfind with position 0 is a starts-with test: the prefix and path are fixed, while the
    // parser's own text after them is left open.
    EXPECT_EQ(error.rfind("解析文件" + broken + "出错：", 0), 0u) << error;
    // A file that fails to parse grants nothing.
    EXPECT_FALSE(cmd.IsJcEditable("QYMC"));
}

}  // namespace
