// Unused function codes of custom roles: the role scope from the permission
// map (bound values, built-in roles left out), the unused list with its
// duplicates, the record handed over, and the answer when handing it over
// fails.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/frame_version.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/common/param_list.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/modules/login/login_unused_funcs.h"
#include "portal/schema/portal_schema.h"

using namespace keelhub;

namespace {

// Runs the gathering of unused function codes against a real portal database, with the service
// that receives the result replaced by a recorder. SetUp seeds the permission map, the
// applications, a function lister and the current user and company;
// GatherCustomJSNoUsedFuncodesRun combines them and calls DataCollection, whose arguments the
// tests then inspect. Apart from the database, these inputs are process-wide, so TearDown detaches
// the recorder and the lister and clears the registry.
struct RecordingEnvUpdate : orvix::IOrvixEnvUpdate {
    // Zero lets the hand-over succeed; the refusal test sets -1 to make the whole run answer
    // false.
    int answer = 0;
    int calls = 0;
    std::string taxpayer, key, params;
    int DataCollection(const std::string& t, const std::string&, const std::string& p, const std::string& k) override {
        ++calls;
        taxpayer = t;
        params = p;
        key = k;
        return answer;
    }
};

class UnusedFuncsTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str());
        { sqldb::Database created(dir_.file("portal.db"), "key", true); }
        std::string err;
        // The block above creates the file with this key and closes it at its end, so the
        // connection opens an existing database.
        ASSERT_TRUE(basalt::InitADOCon("MainAppCon", dir_.file("portal.db"), "key", err)) << err;
        ASSERT_TRUE(portal_schema::ApplyOnConnection("MainAppCon", err)) << err;
        // Company O'Neil (id 7) with application 02 and two functions; the
        // custom role R'1 of operator o'brien is granted the company.
        Exec("INSERT INTO Orvix_PRMSMAP(PRMS_DM,DYDM,PARENT_DM,PRMS_TYPE) VALUES(1,?1,0,'10')", {"7'x"});
        // The map is a tree: application 02 hangs under node 1, and F1 and F2 hang under node 2.
        // The role is granted node 1 only, so both functions must be found by walking down from
        // the company.
        Exec("INSERT INTO Orvix_PRMSMAP(PRMS_DM,DYDM,PARENT_DM,PRMS_TYPE) VALUES(2,'02',1,'20')");
        Exec("INSERT INTO Orvix_PRMSMAP(PRMS_DM,DYDM,PARENT_DM,PRMS_TYPE) VALUES(3,'F1',2,'30')");
        Exec("INSERT INTO Orvix_PRMSMAP(PRMS_DM,DYDM,PARENT_DM,PRMS_TYPE) VALUES(4,'F2',2,'30')");
        Exec("INSERT INTO Orvix_ROLES(JS_DM,JS_MC) VALUES(?1,?2)", {"R'1", "出纳's 角色"});
        Exec("INSERT INTO Orvix_CZYROLE(CZY_DM,JS_DM) VALUES(?1,?2)", {"o'brien", "R'1"});
        Exec("INSERT INTO Orvix_ROLEPRMS(JS_DM,PRMS_DM) VALUES(?1,1)", {"R'1"});
        // SYSTEM gets the same grant as the custom role, so an empty scope for "sys" can only come
        // from leaving the built-in role out, not from a missing grant.
        Exec("INSERT INTO Orvix_CZYROLE(CZY_DM,JS_DM) VALUES('sys','SYSTEM')");
        Exec("INSERT INTO Orvix_ROLEPRMS(JS_DM,PRMS_DM) VALUES('SYSTEM',1)");

        basalt::ClearSubAppInfos();
        basalt::SubAppInfo main;
        main.appCode = "02";
        basalt::SetMainFrameInfo(std::move(main));
        for (const char* code : {"03", "04"}) {
            basalt::SubAppInfo app;
            app.appCode = code;
            // Only 03 is enabled; 04 stays registered but disabled, which separates the two lists
            // checked later.
            app.enabled = std::string(code) == "03";
            basalt::RegisterSubAppInfo(std::move(app));
        }
        // F3 is listed by both 02 and 03 to produce a duplicate, and "F 4" holds a blank to force
        // quoting. F9 would turn up only if the disabled 04 were asked.
        SetSubAppFuncLister([](const std::string& code) -> std::vector<std::string> {
            if (code == "02") return {"F1", "F2", "F3"};
            if (code == "03") return {"F3", "F 4"};
            return {"F9"};
        });
        basalt::GetUserInfoVO()->setStringParameter("CZY_DM", "o'brien");
        basalt::GetUserInfoVO()->setStringParameter("CZY_LB", "R'1");
        basalt::GetCompanyInfoVO()->setStringParameter("QYID", "7'x");
        // With this number empty, the expected taxpayer is built from the area code 3301 in the
        // file below, followed by zeros.
        basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "");
        dir_.write("AppComs/Main/OrvixStatic.cfg", "[StaticInfo]\nareaCode=3301\n");
        orvix::SetOrvixEnvUpdateObject(env_);
    }
    void TearDown() override {
        orvix::SetOrvixEnvUpdateObject(nullptr);
        SetSubAppFuncLister(nullptr);
        basalt::SetMainFrameInfo(std::nullopt);
        basalt::ClearSubAppInfos();
        basalt::CloseAllDBConn();
        winsys::SetInstallRoot("");
    }
    void Exec(const std::string& sql, const std::vector<sqldb::Value>& params = {}) {
        TSimAdoQuery q;
        std::string err;
        ASSERT_TRUE(ExecSimAdoQuery("MainAppCon", sql, q, err, false, params)) << err;
    }

    testkit::ScratchDir dir_;
    // Shared ownership lets the test go on reading the recorder after it has been taken out of the
    // global slot.
    std::shared_ptr<RecordingEnvUpdate> env_ = std::make_shared<RecordingEnvUpdate>();
};

TEST_F(UnusedFuncsTest, ScopeComesFromTheCustomRolesOfTheOperatorForTheCompany) {
    std::set<std::string> scope;
    ASSERT_TRUE(GetCurJSInnerFuncodes("o'brien", "7'x", scope));
    EXPECT_EQ(scope, (std::set<std::string>{"F1", "F2"}));
    // The set still holds F1 and F2 from the first call, so finding it empty also shows that the
    // call replaces the old content. Having no scope is still a successful answer.
    ASSERT_TRUE(GetCurJSInnerFuncodes("sys", "7'x", scope));
    EXPECT_TRUE(scope.empty());
    EXPECT_EQ(GetJSName("R'1"), "出纳's 角色");
    EXPECT_EQ(GetJSName("none"), "");
}

TEST_F(UnusedFuncsTest, HandsOverTheUnusedCodesOfEnabledApplicationsWithDuplicates) {
    basalt::SetFrameInnerVer(2);
    const bool ran = GatherCustomJSNoUsedFuncodesRun();
    // The version is process-wide and is put back before the first assertion, because a failed
    // ASSERT would leave the test and keep the 2 for later tests.
    basalt::SetFrameInnerVer(0);
    ASSERT_TRUE(ran);
    ASSERT_EQ(env_->calls, 1);
    EXPECT_EQ(env_->key, "Rdcj_CustomJSUnUsedFunc");
    EXPECT_EQ(env_->taxpayer, "3301000000000000");
    EXPECT_EQ(portal::GetParamListValue(env_->params, "AppVer"), "V1.0.0.0");
    EXPECT_EQ(portal::GetParamListValue(env_->params, "content"), "门户角色信息采集");
    auto json = nlohmann::json::parse(portal::GetParamListValue(env_->params, "gatherData"));
    std::map<std::string, std::string> values;
    std::vector<std::string> keys;
    // The vector keeps the order of the keys, which is part of the expected format, while the map
    // serves the lookups by name.
    for (const auto& p : json["body"]["params"]["param"]) {
        keys.push_back(p["key"]);
        values[p["key"]] = p["value"];
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"UnUsedFuncodes", "subAppCodeList", "GDSVer", "UserName", "JSName", "Mac",
                                              "FrameCode", "AreaCode", "IsTavrin"}));
    // 02 lists F1, F2 and F3, and taking away the scope leaves F3; 03 adds F3 and "F 4", both
    // unused. The repeated F3 is kept, and the item with the blank is quoted.
    EXPECT_EQ(values["UnUsedFuncodes"], "F3|F3|\"F 4\"");
    // The disabled 04 is named here although it adds no codes above.
    EXPECT_EQ(values["subAppCodeList"], "02|03|04");
    EXPECT_EQ(values["GDSVer"], "2") << "the installation's inner version the shell published";
    EXPECT_EQ(values["UserName"], "o'brien");
    EXPECT_EQ(values["JSName"], "出纳's 角色");
    EXPECT_EQ(values["IsTavrin"], "0");
    EXPECT_TRUE(json["body"]["files"]["customField"].is_array());
}

TEST_F(UnusedFuncsTest, ARefusedOrImpossibleHandOverAnswersFalse) {
    env_->answer = -1;
    EXPECT_FALSE(GatherCustomJSNoUsedFuncodesRun());
    // The one call shows that false came from the service's refusal, not from giving up earlier.
    EXPECT_EQ(env_->calls, 1);
    orvix::SetOrvixEnvUpdateObject(nullptr);
    EXPECT_FALSE(GatherCustomJSNoUsedFuncodesRun());
}

TEST_F(UnusedFuncsTest, OnlyBuiltInRolesOrAFailingQueryHandNothingOver) {
    basalt::GetUserInfoVO()->setStringParameter("CZY_DM", "sys");
    EXPECT_FALSE(GatherCustomJSNoUsedFuncodesRun());
    basalt::GetUserInfoVO()->setStringParameter("CZY_DM", "o'brien");
    // Without this table the scope cannot be read. The run must then stop, since an empty scope
    // would make every function look unused.
    Exec("DROP TABLE Orvix_ROLEPRMS");
    EXPECT_FALSE(GatherCustomJSNoUsedFuncodesRun());
    // Covers both runs above: neither the built-in role nor the failed query reached the service.
    EXPECT_EQ(env_->calls, 0);
}

TEST(UnusedFuncsJoinTest, DelimitedTextQuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(JoinDelimited({}), "");
    EXPECT_EQ(JoinDelimited({"a", "b"}), "a|b");
    // A blank, a quote or the delimiter itself causes quoting, and an inner quote is doubled: c"d
    // becomes "c""d".
    EXPECT_EQ(JoinDelimited({"a b", "c\"d", "e|f"}), "\"a b\"|\"c\"\"d\"|\"e|f\"");
}

}  // namespace
