// The login-time initial procedure: an empty account store opens the
// add-company guide with the guide type the edition asks for, a missing
// guide stops the start with a clear text, and a store with a company goes
// on without asking; the portable device's taxpayer is read from the list
// file its query names.
#include "portal/modules/companysel/companysel_init_proc.h"

#include <filesystem>

#include "portal/modules/company/company_account.h"
#include "portal/modules/companysel/companysel_outside.h"
#include "portal/modules/companysel/tests/companysel_test_env.h"

using namespace keelhub;

namespace {

// What the guide was last asked with and how often it was opened.
struct GuideCall {
    std::string params;
    int calls = 0;
};
// Global because the hooks are static functions without access to the fixture. It outlives a test,
// so SetUp clears it.
GuideCall g_guideCall;

class CompanyInitProcTest : public companyseltest::CompanySelEnv {
protected:
    void SetUp() override {
        CompanySelEnv::SetUp();
        g_guideCall = {};
    }
    // A guide that registers the company a user would enter.
    static portal::GuideAnswer AddingGuide(intptr_t, std::string& params, std::string&) {
        ++g_guideCall.calls;
        // Kept before newqyid is added, so the tests see the text exactly as the guide received
        // it.
        g_guideCall.params = params;
        TCompanyMgr mgr;
        TUnitInfo unit;
        unit.QYSBH = "91110000000000001A";
        unit.QYMC = "O'Neil 商贸";
        std::string p;
        // RegisterUnit fills in unit.QYID, which is read below as the guide's answer, so a failed
        // registration must leave before that point.
        if (!mgr.RegisterUnit(TRegisterKind::Company, unit, p, false)) return portal::GuideAnswer::Error;
        params = portal::SetFuncParamsValue(params, "newqyid", unit.QYID);
        return portal::GuideAnswer::Ok;
    }
    static portal::GuideAnswer CancelledGuide(intptr_t, std::string& params, std::string&) {
        ++g_guideCall.calls;
        g_guideCall.params = params;
        return portal::GuideAnswer::Cancelled;
    }
};

TEST_F(CompanyInitProcTest, EmptyStoreOpensTheGuideForACompanyInEveryEdition) {
    for (const char* edition : {"10", "50", "100"}) {
        SCOPED_TRACE(edition);
        basalt::SetAppVerTypeCode(edition);
        // Cleared for each edition so that the expected count of 1 belongs to this pass and not to
        // the sum of the passes.
        g_guideCall = {};
        portal::SetShowGuideHook(&CancelledGuide);
        std::string params;
        bool writeBack = false;
        // A cancelled guide stops the start: the result is false, and UserChange is not set
        // because no company came of it.
        EXPECT_FALSE(LoadInitProcRun(0, params, writeBack));
        EXPECT_EQ(g_guideCall.calls, 1);
        EXPECT_EQ(portal::GetFuncParamsValue(g_guideCall.params, "GuideType"), "0");
        EXPECT_TRUE(portal::GetFuncParamsValue(params, "UserChange").empty());
    }
}

TEST_F(CompanyInitProcTest, AGuideThatAddsTheCompanyLetsTheStartGoOnAndNotAskAgain) {
    basalt::SetAppVerTypeCode("10");
    // The NeedGuide cases below ask for the guide for an operator without a USERID even when a
    // company exists, so this value keeps the second start from depending on that rule.
    user_.setStringParameter("USERID", "u1");  // an operator with a personal user
    portal::SetShowGuideHook(&AddingGuide);
    std::string params;
    bool writeBack = false;
    EXPECT_TRUE(LoadInitProcRun(0, params, writeBack));
    // Tells the caller that params now carries an answer to copy back, here UserChange=1.
    EXPECT_TRUE(writeBack);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "UserChange"), "1");
    EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYSBH=?", {"91110000000000001A"}), "O'Neil 商贸");

    std::string id, code;
    EXPECT_TRUE(HasMainEntity(id, code));
    EXPECT_EQ(code, "91110000000000001A");
    params.clear();
    // The store now has a company, so the start succeeds without the hook; the call count stays at
    // 1 from the first start.
    EXPECT_TRUE(LoadInitProcRun(0, params, writeBack));
    EXPECT_EQ(g_guideCall.calls, 1);
}

// Sets no guide hook, so it relies on none being left over from an earlier test. The text looked
// for, 未提供, says that the guide is not provided.
TEST_F(CompanyInitProcTest, WithoutTheGuideTheStartStopsWithAClearText) {
    basalt::SetAppVerTypeCode("50");
    std::string params;
    bool writeBack = false;
    EXPECT_FALSE(LoadInitProcRun(0, params, writeBack));
    EXPECT_NE(portal::GetFuncParamsValue(params, "ResultMsgStr").find("未提供"), std::string::npos) << params;
}

TEST_F(CompanyInitProcTest, NeedGuideAsksForTheClerkOnlyWhenTheOperatorLacksPersonalData) {
    basalt::SetAppVerTypeCode("10");
    // With a company present, a missing company cannot be the reason for the guide; what remains
    // is the operator's own data, reported as type "2".
    AddCompany("91110000000000001A", "甲公司");
    struct Case {
        const char* userID;
        const char* mobile;
        const char* kind;
        bool need;
    } cases[] = {
        {"", "", "0", true},                 // no personal user
        {"u1", "", "0", false},              // the super administrator
        {"u1", "", "BUSINESS", true},        // a clerk without a mobile
        {"u1", "13800000000", "BUSINESS", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.userID) + "/" + c.mobile + "/" + c.kind);
        // All three values are written in every pass, so nothing carries over from the case
        // before. For instance u1 without a mobile needs no guide as kind "0" but needs it as
        // BUSINESS, until a mobile is given.
        user_.setStringParameter("USERID", c.userID);
        user_.setStringParameter("DHHM", c.mobile);
        user_.setStringParameter("CZY_LB", c.kind);
        std::string type, id, code;
        EXPECT_EQ(NeedGuide(type, id, code), c.need);
        EXPECT_EQ(type, c.need ? "2" : "0");
    }
}

TEST_F(CompanyInitProcTest, SimpleInitNeverOpensTheGuide) {
    basalt::SetAppVerTypeCode("50");
    portal::SetShowGuideHook(&CancelledGuide);
    // The store is empty, which would otherwise open the guide in this edition. The cancelling
    // hook would then turn the result to false, so true with zero calls shows that it was skipped.
    std::string params = "SimpleInit=1;";
    bool writeBack = false;
    EXPECT_TRUE(LoadInitProcRun(0, params, writeBack));
    EXPECT_EQ(g_guideCall.calls, 0);
}

}  // namespace

namespace {

// The portable device's taxpayer list, as its query answers it.
class DeviceTaxpayerTest : public companyseltest::CompanySelEnv {
protected:
    // Installs a device query that returns the given answer and names the list file. An empty list
    // writes no file, yet the query still names its path, which plays a device whose file is
    // missing.
    void UseDevice(int answer, const std::string& list) {
        if (!list.empty()) dir_.write("device/Taxpayers.json", list);
        TCompanySelOutside o;
        o.isTavrinCompanySyncEnabled = [] { return true; };
        o.tavrinGetTaxpayer = [this, answer](std::string& params) {
            // The request is kept first, because the same string is then overwritten with the
            // answer.
            asked_ = params;
            params = "taxpayerfile=" + dir_.file("device/Taxpayers.json") + ";";
            return answer;
        };
        SetCompanySelOutside(o);
    }
    std::string asked_;
};

TEST_F(DeviceTaxpayerTest, TheFirstTaxpayerOfTheDeviceIsReadWithTheInstallationsArea) {
    // Supplies the installation's own area. The device's zonecode comes back as ssswjgdm, while
    // zonecode in the result is the installation's value, so the two must not be mixed up.
    dir_.write("AppComs/Main/OrvixStatic.cfg", "[StaticInfo]\nareaCode=131\n");
    UseDevice(0, R"({"taxpayers":[{"nsrsbh":"91130100MA0DEV001","nsrmc":"设备企业","zonecode":"11301000000"},)"
                 R"({"nsrsbh":"91130100MA0DEV002","nsrmc":"第二家"}]})");
    std::string params;
    ASSERT_TRUE(CompanySelReadTavrinTaxpayer(params));
    EXPECT_EQ(asked_, "IsReadMHDB=0");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "nsrsbh"), "91130100MA0DEV001");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "nsrmc"), "设备企业");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ssswjgdm"), "11301000000");
    // Without this check the next comparison would also pass if both sides were empty.
    EXPECT_FALSE(GetStaticAreaCode().empty());
    EXPECT_EQ(portal::GetFuncParamsValue(params, "zonecode"), GetStaticAreaCode());

    // The start of a single-company installation creates that company.
    basalt::SetAppVerTypeCode("10");
    std::string qyid;
    // Reads the device again by itself and returns the QYID of the company it created, which the
    // queries below use to find the record.
    ASSERT_TRUE(InsertLocalCompanyOnInit(qyid));
    EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "设备企业");
    EXPECT_EQ(Scalar("SELECT QYSBH FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "91130100MA0DEV001");
}

TEST_F(DeviceTaxpayerTest, ADeviceWithoutATaxpayerCreatesNothing) {
    // In the first case the list is good and the answer -1 alone must stop the reading. The others
    // answer 0 and fail on the file: missing, a text in place of the array, an empty array, and
    // content that is not JSON.
    struct Case {
        int answer;
        const char* list;
    } cases[] = {{-1, R"({"taxpayers":[{"nsrsbh":"91130100MA0DEV001"}]})"},
                 {0, ""},
                 {0, R"({"taxpayers":"broken"})"},
                 {0, R"({"taxpayers":[]})"},
                 {0, "not json"}};
    basalt::SetAppVerTypeCode("10");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // UseDevice writes nothing for an empty list, so the first case's good file would still be
        // read in the second. Removing a file that does not exist is no error, which covers the
        // first pass.
        std::filesystem::remove(dir_.file("device/Taxpayers.json"));
        UseDevice(c.answer, c.list);
        std::string params;
        EXPECT_FALSE(CompanySelReadTavrinTaxpayer(params));
        EXPECT_TRUE(portal::GetFuncParamsValue(params, "nsrsbh").empty());
        std::string qyid;
        EXPECT_FALSE(InsertLocalCompanyOnInit(qyid));
    }
    // Counted after the loop, so a company created in one of the cases would show here.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX"), "0");
}

}  // namespace
