// The company manager: registering a company together with its portal row,
// making a company current (and what a failure leaves), the region and tax
// office codes, and the write-backs of the company forms.
#include <ctime>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/basalt/config.h"
#include "platform/basalt/message_center.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_data.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/tests/company_test_env.h"

namespace {

using companytest::CompanyEnv;
using keelhub::TCompanyMgr;

// Fills the caller's own tm with local time, not UTC, and formats it. The buffer holds 32 bytes
// and the longest format used here, "%Y-%m-%d", gives 10 characters. strftime returns 0 and leaves
// the buffer unspecified when the text does not fit, so a much longer format needs a larger
// buffer.
std::string TodayText(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

// Adds nothing of its own: company_, user_, account_, dir_, Exec, Scalar and AddCompany are
// inherited, and the derived name only gives these tests their own suite.
class CompanyMgrTest : public CompanyEnv {};

// The runtime's message centre as the program installs it; records the user
// data it is given.
class RecordingCentre : public basalt::IMessageCenter {
public:
    int CountMessages(const std::string&) override { return 0; }
    // Appends instead of overwriting, so a test can check how many times it was called and in
    // which order.
    void SetUserData(const std::string& params) override { userData.push_back(params); }
    void SetMainWndParams(const std::string&) override {}
    void SetStateText(const std::string&) override {}
    // One entry per SetUserData call, the oldest at index 0.
    std::vector<std::string> userData;
};

// An apostrophe ends an SQL string literal, so a statement pasted together from text would break
// on this name. The test takes it through the insert, the account store, the bag and the update.
TEST_F(CompanyMgrTest, NameWithApostropheIsStoredAndReadBackEverywhere) {
    const std::string name = "O'Neil 商贸";
    const std::string qyid = AddCompany("91330200MA2AB0001X", name);
    // Stops the test here, because each later query uses this id as its key.
    ASSERT_FALSE(qyid.empty());
    EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), name);
    // Registration writes the name to two stores, the portal row and the account company, so both
    // are read back.
    EXPECT_EQ(AccountCompanyName(qyid), name);

    TCompanyMgr mgr;
    ASSERT_TRUE(mgr.ChangeGlobalCompanyInfo(qyid));
    EXPECT_EQ(company_.getStringParameter("QYMC", ""), name);

    // A form's write-back with apostrophes in several fields.
    portal::TDataVO edit;
    edit.setStringParameter("QYMC", "O'Neil 商贸 (总店)");
    edit.setStringParameter("YYDZ", "King's Road 1号");
    std::string error;
    ASSERT_TRUE(mgr.CallBackToWriteQYJCXX(qyid, &edit, error)) << error;
    EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "O'Neil 商贸 (总店)");
    EXPECT_EQ(Scalar("SELECT YYDZ FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "King's Road 1号");
    // ChangeGlobalCompanyInfo is not called again: the write-back itself must refresh the bag when
    // the edited company is the current one.
    EXPECT_EQ(company_.getStringParameter("QYMC", ""), "O'Neil 商贸 (总店)");
}

TEST_F(CompanyMgrTest, FailingRowStoreLeavesNoAccountCompanyBehind) {
    // The trigger aborts each insert into the row table, so the account service accepts the
    // company first and only the portal side fails. Its text 'disk full' is what the error checks
    // below look for.
    Exec("CREATE TRIGGER refuse_company BEFORE INSERT ON Orvix_QYKZXX BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    keelhub::TUnitInfo unit;
    unit.QYSBH = "91330200MA2AB0002X";
    unit.QYMC = "O'Neil 商贸";
    std::string params;
    TCompanyMgr mgr;
    EXPECT_FALSE(mgr.RegisterUnit(keelhub::TRegisterKind::Company, unit, params, false));
    // True means that the account service had already taken the company when the failure came, so
    // there was something to undo. The refusal of an existing tax number further down expects
    // false.
    EXPECT_TRUE(mgr.RegisteredBeforeFailure());
    EXPECT_NE(mgr.ErrorText().find("disk full"), std::string::npos) << mgr.ErrorText();
    // The message reaches the caller by two routes: the manager's ErrorText and the ResultMsgStr
    // entry in params.
    EXPECT_FALSE(portal::GetFuncParamsValue(params, "ResultMsgStr").empty());
    // The caller's struct must not carry the id of a company that has been undone.
    EXPECT_TRUE(unit.QYID.empty());
    EXPECT_EQ(keelhub::GetQyidByNsrsbh(unit.QYSBH, false), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX"), "0");
}

TEST_F(CompanyMgrTest, FailingBaseDataUpdateUndoesTheRowAndTheAccountCompany) {
    keelhub::TUnitInfo unit;
    unit.QYSBH = "91330200MA2AB0003X";
    unit.QYMC = "甲";
    unit.HYDM = "5191";
    unit.HYMC = "批发";
    // Makes the account service answer ChangeCompany with 7. The row is already inserted at that
    // point, so both the row and the account company have to be taken back.
    account_->refuse["ChangeCompany"] = 7;
    std::string params;
    TCompanyMgr mgr;
    EXPECT_FALSE(mgr.RegisterUnit(keelhub::TRegisterKind::Company, unit, params, false));
    EXPECT_EQ(keelhub::GetQyidByNsrsbh(unit.QYSBH, false), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX"), "0");
    // Nothing is left open on the portal connection.
    std::string err;
    // A begin on a connection whose transaction is still open would be refused, so success shows
    // that the failure path ended its own. The rollback that follows closes the one opened here.
    EXPECT_TRUE(basalt::DBBeginTrans("MainAppCon", err)) << err;
    basalt::DBRollbackTrans("MainAppCon", err);
}

TEST_F(CompanyMgrTest, ExistingTaxNumberIsRefusedAndTheCompanyKept) {
    const std::string first = AddCompany("91330200MA2AB0004X", "原有企业");
    keelhub::TUnitInfo again;
    // The blanks around the number are deliberate: without trimming, " 91330200MA2AB0004X " would
    // not match the stored number and would be registered as a second company.
    again.QYSBH = " 91330200MA2AB0004X ";
    again.QYMC = "新企业";
    std::string params;
    TCompanyMgr mgr;
    EXPECT_FALSE(mgr.RegisterUnit(keelhub::TRegisterKind::Company, again, params, false));
    // The refusal comes before anything is registered, so the manager has nothing of its own to
    // undo.
    EXPECT_FALSE(mgr.RegisteredBeforeFailure());
    EXPECT_NE(portal::GetFuncParamsValue(params, "ResultMsgStr").find("已存在"), std::string::npos);
    // The key rule of this test: the undo path must not run here, because deleting by this tax
    // number would remove the company that was there first.
    EXPECT_EQ(account_->Count("DelCompany"), 0);
    EXPECT_EQ(keelhub::GetQyidByNsrsbh("91330200MA2AB0004X", false), first);
    EXPECT_EQ(AccountCompanyName(first), "原有企业");
    EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {first}), "原有企业");
}

TEST_F(CompanyMgrTest, MakingACompanyCurrentFillsTheBag) {
    user_.setStringParameter("CZY_DM", "admin");
    // The digest is placed in the user bag so that the checks below can prove it does not leak
    // into the message.
    user_.setStringParameter("PWD", "secret-digest");
    std::string sent;
    keelhub::SetCompanyMessageCenter([&](const std::string& params) { sent = params; });
    const std::string qyid = AddCompany("91330200MA2AB0005X", "当前企业", "330201", "13302000000");
    // A temporary manager is enough, because the result lands in the shared bag and not in the
    // object.
    ASSERT_TRUE(TCompanyMgr().ChangeGlobalCompanyInfo(qyid));
    EXPECT_EQ(company_.getStringParameter("QYID", ""), qyid);
    EXPECT_EQ(company_.getStringParameter("QYSBH", ""), "91330200MA2AB0005X");
    EXPECT_EQ(company_.getStringParameter("QYMC", ""), "当前企业");
    EXPECT_EQ(company_.getStringParameter("XZQHDM", ""), "330201");
    EXPECT_EQ(company_.getStringParameter("ZONECODE", ""), "13302000000");
    EXPECT_EQ(company_.getStringParameter("LOCALSWJGDM", ""), "13302000000");
    // Without tax rows the tax objects are there, with empty values.
    auto* gs = company_.getObjectAs<portal::TDataVO>("QYGSXX");
    auto* ds = company_.getObjectAs<portal::TDataVO>("QYDSXX");
    ASSERT_NE(gs, nullptr);
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(gs->getStringParameter("NSRSBH", "<none>"), "");
    EXPECT_EQ(ds->getStringParameter("KJYWRBM", "<none>"), "");
    // The message centre learns the company and user, never the password.
    EXPECT_EQ(portal::GetFuncParamsValue(sent, "taxpayerNo"), "91330200MA2AB0005X");
    EXPECT_EQ(portal::GetFuncParamsValue(sent, "user"), "admin");
    EXPECT_EQ(portal::GetFuncParamsValue(sent, "areaCode"), "3302");
    EXPECT_EQ(portal::GetFuncParamsValue(sent, "Password"), "");
    // Looks for the digest in the whole text, so it would also be caught under a key other than
    // Password.
    EXPECT_EQ(sent.find("secret-digest"), std::string::npos);
    // Making a company current also writes its tax number to the user configuration, under
    // Login/Nsrsbh.
    EXPECT_EQ(basalt::GetCommonUserConfigParam("Login", "Nsrsbh", ""), "91330200MA2AB0005X");
}

TEST_F(CompanyMgrTest, MakingACompanyCurrentTellsTheRuntimesMessageCentre) {
    user_.setStringParameter("CZY_DM", "admin");
    user_.setStringParameter("PWD", "secret-digest");
    auto centre = std::make_shared<RecordingCentre>();
    basalt::SetMessageCenter(centre);
    const std::string a = AddCompany("91330200MA2AB0007X", "甲公司", "330201", "13302000000");
    const std::string b = AddCompany("91330200MA2AB0008X", "乙公司", "330203", "13302030000");
    const bool madeA = TCompanyMgr().ChangeGlobalCompanyInfo(a);
    const bool madeB = TCompanyMgr().ChangeGlobalCompanyInfo(b);
    // The centre is global, and a failing ASSERT returns from the test at once. It is therefore
    // removed before the first ASSERT, and the two results wait in madeA and madeB.
    basalt::SetMessageCenter(nullptr);
    ASSERT_TRUE(madeA);
    ASSERT_TRUE(madeB);
    // Must be an ASSERT, since the entries 0 and 1 are indexed next. Exactly two also shows that
    // the two AddCompany calls, made with the centre already installed, sent nothing.
    ASSERT_EQ(centre->userData.size(), 2u);
    // Each change hands the centre the company that became current.
    EXPECT_EQ(portal::GetFuncParamsValue(centre->userData[0], "taxpayerNo"), "91330200MA2AB0007X");
    EXPECT_EQ(portal::GetFuncParamsValue(centre->userData[1], "taxpayerNo"), "91330200MA2AB0008X");
    EXPECT_EQ(portal::GetFuncParamsValue(centre->userData[1], "user"), "admin");
    EXPECT_EQ(centre->userData[1].find("secret-digest"), std::string::npos);
}

TEST_F(CompanyMgrTest, FailureWhileMakingCurrentLeavesThePreviousCompanyWhole) {
    const std::string a = AddCompany("91330200MA2AB0006X", "甲公司");
    const std::string b = AddCompany("91330200MA2AB0007X", "乙公司");
    // Only the second company gets a local-tax row. If its values leaked into the bag, KJYWRBM
    // would read B1 where the first company has an empty value.
    Exec("INSERT INTO Orvix_QYDSXX(QYID, KJYWRBM, KJYWRMC) VALUES(?, 'B1', '乙扣缴')", {b});
    TCompanyMgr mgr;
    ASSERT_TRUE(mgr.ChangeGlobalCompanyInfo(a));
    // The addresses are kept to compare identity later: after a failure the bag must hold the same
    // objects, not equal copies, so pointers taken earlier stay usable.
    auto* gsBefore = company_.getObjectAs<portal::TDataVO>("QYGSXX");
    auto* dsBefore = company_.getObjectAs<portal::TDataVO>("QYDSXX");

    // The last step fails after the session, local-tax and national-tax
    // steps of the new company have run.
    keelhub::SetCompanyMessageCenter([](const std::string&) { throw std::runtime_error("centre down"); });
    // The exception thrown by the callback must be turned into a false return; if it escaped, the
    // test would fail here.
    EXPECT_FALSE(mgr.ChangeGlobalCompanyInfo(b));
    EXPECT_EQ(company_.getStringParameter("QYID", ""), a);
    EXPECT_EQ(company_.getStringParameter("QYSBH", ""), "91330200MA2AB0006X");
    EXPECT_EQ(company_.getStringParameter("QYMC", ""), "甲公司");
    EXPECT_EQ(company_.getObjectAs<portal::TDataVO>("QYGSXX"), gsBefore);
    EXPECT_EQ(company_.getObjectAs<portal::TDataVO>("QYDSXX"), dsBefore);
    // Read through the old pointer, this shows that the object was not overwritten in place by the
    // B1 row.
    EXPECT_EQ(dsBefore->getStringParameter("KJYWRBM", "<none>"), "");

    // A company the account service knows but without a portal row fails at
    // the first step, also leaving the bag alone.
    keelhub::SetCompanyMessageCenter(nullptr);
    // The throwing callback has been taken out first, so the failure that follows can only come
    // from the missing row.
    Exec("DELETE FROM Orvix_QYKZXX WHERE QYID=?", {b});
    EXPECT_FALSE(mgr.ChangeGlobalCompanyInfo(b));
    EXPECT_EQ(company_.getStringParameter("QYID", ""), a);
}

TEST_F(CompanyMgrTest, RegionCodesAreNormalisedAgainstTheStaticAreaCode) {
    // area is the configured AreaCode, text the input and code the expected result.
    struct Case {
        const char* area;
        const char* text;
        const char* code;
    };
    // An 11-digit code starting with 1 or 2 loses its first digit and gives the next four:
    // 23301000000 becomes 3301, even though the area is 3302. A six-digit region is kept when its
    // start matches the area: 330200 shares 33 with 3302, while 440100 does not and falls back to
    // 3302. With area 4403 four characters must match, so 440105 (4401) falls back although it
    // shares 44.
    const Case cases[] = {
        {"3302", "13302000000", "3302"},  // a tax office code gives its area part
        {"3302", "330200", "330200"},     // a region of the province stays
        {"3302", "440100", "3302"},       // another province's region
        {"3302", "", "3302"},
        {"3302", "23301000000", "3301"},
        {"3302", "93302000000", "3302"},  // a tax office code not starting 1 or 2
        {"4403", "440305", "440305"},     // Shenzhen checks four characters
        {"4403", "440105", "4403"},
    };
    for (const Case& c : cases) {
        // The file is rewritten on each pass, so the code under test has to read the area code
        // afresh. With a remembered 3302, the 4403 cases would fail.
        dir_.write("AppComs/Main/SysConfig.ini", std::string("[StaticParam]\r\nAreaCode=") + c.area + "\r\n");
        EXPECT_EQ(keelhub::NormalizeXZQHDM(c.text), c.code) << c.area << " " << c.text;
    }
    // Puts the area back to 3302 after the 4403 cases, which the two default offices below depend
    // on.
    dir_.write("AppComs/Main/SysConfig.ini", "[StaticParam]\r\nAreaCode=3302\r\n");
    // Built as a leading 1, the area 3302 and six zeros, 11 digits in all.
    EXPECT_EQ(keelhub::GetDefaultSWJGDM(), "13302000000");
    // The default office leads with the inner version the shell published.
    basalt::SetFrameInnerVer(2);
    // Only the leading digit changes, from 1 to 2.
    EXPECT_EQ(keelhub::GetDefaultSWJGDM(), "23302000000");
    // The inner version is shared state, so it is set back to 0 to keep the leading 2 out of later
    // tests.
    basalt::SetFrameInnerVer(0);
}

TEST_F(CompanyMgrTest, TaxOfficeCodeOfEvenLengthFallsBackToTheDefault) {
    // 1330200000 has 10 digits where a full code has 11, so it is not used and the default built
    // from area 3302 is returned instead.
    const std::string qyid = AddCompany("91330200MA2AB0008X", "丙", "330201", "1330200000");
    EXPECT_EQ(keelhub::GetCompanyTaxOfficeCode(qyid), "13302000000");
    // A national-tax row's code takes precedence over the base row's.
    Exec("INSERT INTO Orvix_QYGSXX(QYID, NSRSBH, SSSWJG_DM) VALUES(?, '91330200MA2AB0008X', '13302110000')", {qyid});
    EXPECT_EQ(keelhub::GetCompanyTaxOfficeCode(qyid), "13302110000");
    // An unknown company gives an empty text, not the default office: the fallback is only for a
    // company that exists.
    EXPECT_EQ(keelhub::GetCompanyTaxOfficeCode("999999"), "");
}

// The CA check asks by tax number, also for a company that is not the
// current one.
TEST_F(CompanyMgrTest, TaxOfficeIsFoundByTheCompanysTaxNumber) {
    // Neither company is made current, and their offices differ, so an answer taken from the bag
    // or from the default would not match.
    AddCompany("91330200MA2AB0010X", "丁", "330201", "13302050000");
    AddCompany("91330200MA2AB0011X", "戊", "330201", "13302060000");
    EXPECT_EQ(keelhub::GetTaxOfficeByNsrsbh("91330200MA2AB0010X"), "13302050000");
    EXPECT_EQ(keelhub::GetTaxOfficeByNsrsbh("91330200MA2AB0011X"), "13302060000");
    EXPECT_EQ(keelhub::GetTaxOfficeByNsrsbh("91330200MA2AB0099X"), "");
}

TEST_F(CompanyMgrTest, LongBankNameTravelsBesideTheNationalTaxRecord) {
    const std::string qyid = AddCompany("91330200MA2AB0009X", "丁");
    const std::string bank = "中国工商银行股份有限公司宁波市分行营业部";  // 40 GBK bytes
    // Guards the premise of the test: the name must be at least 40 GBK bytes long to be too long
    // for the record's KKYH field.
    ASSERT_GE(winsys::GbkLength(bank), 40u);
    Exec("INSERT INTO Orvix_QYGSXX(QYID, NSRSBH, KKYH) VALUES(?, '91330200MA2AB0009X', ?)", {qyid, bank});
    keelhub::TCompanyGSInfo rec{};
    TCompanyMgr mgr;
    ASSERT_TRUE(mgr.GetCompanyGSInfo(qyid, rec));
    // A name that does not fit leaves the field empty instead of being cut, so a reader cannot
    // mistake a part for the whole. The full text is in LongTexts under the field's name.
    EXPECT_EQ(rec.KKYH.Get(), "");
    EXPECT_EQ(portal::GetFuncParamsValue(rec.LongTexts.Get(), "KKYH"), bank);
    // The inserted row has no GXSJ, so the record supplies today's date.
    EXPECT_EQ(rec.GXSJ.Get(), TodayText("%Y-%m-%d"));
    ASSERT_TRUE(mgr.ChangeGlobalCompanyInfo(qyid));
    // The bag must hold the full name, so filling it from the record has to take LongTexts into
    // account and not just copy the empty KKYH.
    EXPECT_EQ(company_.getObjectAs<portal::TDataVO>("QYGSXX")->getStringParameter("KKYH", ""), bank);
}

TEST_F(CompanyMgrTest, LocalTaxWriteBackFillsDefaultsAndReloadsTheCurrentCompany) {
    const std::string qyid = AddCompany("91330200MA2AB0010X", "戊");
    TCompanyMgr mgr;
    ASSERT_TRUE(mgr.ChangeGlobalCompanyInfo(qyid));
    portal::TDataVO vo;
    vo.setStringParameter("KJYWRBM", "K001");
    vo.setStringParameter("KJYWRMC", "O'Neil 商贸");
    // Not a number on purpose: the write-back stores 0.00 instead of refusing the whole record.
    vo.setStringParameter("GSGBZE", "abc");
    std::string error;
    ASSERT_TRUE(mgr.CallBackToWriteQYDSXX(qyid, &vo, error)) << error;
    EXPECT_EQ(Scalar("SELECT GSGBZE FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "0.00");
    // GXBZ was not set in the form's data, so this 0 is a default filled in by the write-back.
    EXPECT_EQ(Scalar("SELECT GXBZ FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "0");
    EXPECT_EQ(Scalar("SELECT GXSJ FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), TodayText("%Y-%m-%d"));
    // Fetched from the bag again after the write-back, because the reload may have put a new
    // object there.
    auto* ds = company_.getObjectAs<portal::TDataVO>("QYDSXX");
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(ds->getStringParameter("KJYWRMC", ""), "O'Neil 商贸");

    vo.setStringParameter("GSGBZE", "1234.5");
    ASSERT_TRUE(mgr.CallBackToWriteQYDSXX(qyid, &vo, error)) << error;
    // The second write-back for the same company updates its row instead of adding another.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "1");
    // Amounts are stored with two decimals, so 1234.5 becomes 1234.50.
    EXPECT_EQ(Scalar("SELECT GSGBZE FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "1234.50");

    portal::TDataVO missing;
    // The company id is valid here, so it is the missing KJYWRBM that causes the refusal.
    EXPECT_FALSE(mgr.CallBackToWriteQYDSXX(qyid, &missing, error));
    EXPECT_EQ(error, "传入的企业ID或扣缴义务人编码为空");
    // A null object is reported through the error text instead of being dereferenced.
    EXPECT_FALSE(mgr.CallBackToWriteQYGSXX(qyid, nullptr, error));
    EXPECT_EQ(error, "传入的DataVO为nil");
}

TEST_F(CompanyMgrTest, TaxNumberChangeIsRecordedOnlyWhenAskedWithANewNumber) {
    const std::string qyid = AddCompany("330201000000001", "己");
    TCompanyMgr mgr;
    portal::TDataVO vo;
    std::string error;
    vo.setStringParameter("QYSBH_CHANGE", "1");  // no new number: no change
    ASSERT_TRUE(mgr.CallBackToWriteQYJCXX(qyid, &vo, error)) << error;
    EXPECT_EQ(Scalar("SELECT QYSBH FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "330201000000001");
    // IFNULL turns a BZ that was never written into '', so the check holds for both NULL and an
    // empty text.
    EXPECT_EQ(Scalar("SELECT IFNULL(BZ,'') FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "");

    // The flag is compared without its surrounding blanks, so " 1 " still asks for the change.
    vo.setStringParameter("QYSBH_CHANGE", " 1 ");
    vo.setStringParameter("QYSBH_NEW", "91330201000000001X");
    ASSERT_TRUE(mgr.CallBackToWriteQYJCXX(qyid, &vo, error)) << error;
    EXPECT_EQ(Scalar("SELECT QYSBH FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "91330201000000001X");
    // The note is made of today's date without dashes, the mark QYHZ:, the old number, an arrow
    // and the new number.
    EXPECT_EQ(Scalar("SELECT BZ FROM Orvix_QYKZXX WHERE QYID=?", {qyid}),
              TodayText("%Y%m%d") + "QYHZ:330201000000001->91330201000000001X");
    // QYSBH already holds the new number, so the old one has to come from what was recorded at the
    // change.
    EXPECT_EQ(keelhub::GetOldNsrsbhOfCompany(qyid), "330201000000001");
}

TEST_F(CompanyMgrTest, FailedBaseWriteBackLeavesNoOpenTransaction) {
    const std::string qyid = AddCompany("91330200MA2AB0011X", "庚");
    // Created after the company has been added, so that the write-back is the update that meets
    // it.
    Exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON Orvix_QYKZXX BEGIN SELECT RAISE(ABORT, 'locked'); END");
    portal::TDataVO vo;
    vo.setStringParameter("QYMC", "新名称");
    std::string error;
    EXPECT_FALSE(TCompanyMgr().CallBackToWriteQYJCXX(qyid, &vo, error));
    EXPECT_NE(error.find("locked"), std::string::npos) << error;
    std::string err;
    // Succeeds only if the failed write-back rolled its own transaction back; otherwise the shared
    // connection would be blocked for the next writer.
    EXPECT_TRUE(basalt::DBBeginTrans("MainAppCon", err)) << err;
    basalt::DBRollbackTrans("MainAppCon", err);
}

// A unit saved twice: company_stores_both_test.cpp, on both backends.

TEST_F(CompanyMgrTest, UpdatingBaseInfoKeepsTheAccountCompanysOtherFields) {
    keelhub::TUnitInfo unit;
    unit.QYSBH = "91330200MA2AB0012X";
    unit.QYMC = "辛";
    unit.ZCDZ = "注册地址1号";
    std::string params;
    TCompanyMgr mgr;
    ASSERT_TRUE(mgr.RegisterUnit(keelhub::TRegisterKind::Company, unit, params, false)) << mgr.ErrorText();
    // The registered address is not among the arguments, so the update has to merge into the
    // stored company. Sending a fresh record would blank zcdz.
    ASSERT_TRUE(keelhub::UpdateCompanyBaseInfo(unit.QYID, "13302000000", "辛 (新)", "", "批发", "5191"));
    std::string p = portal::SetFuncParamsValue("", "qyid", unit.QYID);
    // The qualified name bypasses virtual dispatch and runs the base class's GetCompany directly.
    // p carries the id in and the company's fields out.
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::GetCompany(p), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(p, "qymc"), "辛 (新)");
    EXPECT_EQ(portal::GetFuncParamsValue(p, "zcdz"), "注册地址1号");
    // An empty region is stored as the static area code.
    EXPECT_EQ(Scalar("SELECT XZQHDM || '|' || HYDM FROM Orvix_QYKZXX WHERE QYID=?", {unit.QYID}), "3302|5191");
}

}  // namespace
