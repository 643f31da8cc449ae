// The taxpayer-number change: the history of earlier numbers read from the
// company row with a bound value, and the change tool started with an
// argument list (no ";" splitting of values), waited for, its code reported.
#include "contracts/values/func_params.h"
#include "portal/modules/companynet/companynet_nsrsbh.h"
#include "portal/modules/companynet/tests/companynet_fixture.h"
#include "portal/modules/dbaccess/sim_ado_query.h"

namespace {

class NsrsbhChange : public cnettest::CompanyNetTest {
protected:
    void AddCompany(const std::string& qyid, const std::string& nsrsbh, const std::string& bz) {
        keelhub::TSimAdoQuery q;
        std::string err;
        ASSERT_TRUE(keelhub::ExecSimAdoQuery("MainAppCon",
                                             "INSERT INTO Orvix_QYKZXX(QYID, QYSBH, QYMC, BZ) VALUES(?1, ?2, ?3, ?4)",
                                             q, err, false, {qyid, nsrsbh, std::string("O'Neil 商贸"), bz}))
            << err;
    }
};

TEST_F(NsrsbhChange, HistoryFollowsTheThirteenCharacterPrefix) {
    OpenPortalDb();
    AddCompany("1", "330", "HZ20261214001 110->220->330");
    AddCompany("2", "550", "换证记录换证记录换证记录换 440->550");
    AddCompany("3", "660", "HZ20261214001");
    struct Case {
        const char* nsrsbh;
        int result;
        const char* list;
        const char* message;
    };
    const Case cases[] = {
        {"330", 0, "110,220,330", ""},
        {"550", 0, "440,550", ""},
        {"660", -1, "", ""},
        {"77'0", -1, "", "没有查询到税号为[77'0]的企业！"},
    };
    for (const Case& c : cases) {
        std::string params = "keep=1;";
        EXPECT_EQ(keelhub::GetHistoryNsrsbhList(c.nsrsbh, params), c.result) << c.nsrsbh;
        EXPECT_EQ(portal::GetFuncParamsValue(params, "NsrsbhList"), c.list) << c.nsrsbh;
        EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), c.message) << c.nsrsbh;
        EXPECT_EQ(portal::GetFuncParamsValue(params, "keep"), "1");
    }
}

TEST_F(NsrsbhChange, WithoutTheToolNothingStarts) {
    std::string params;
    EXPECT_EQ(keelhub::ChangeNsrsbh("OLD", "NEW", params), -1);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), "换证工具不存在，无法进行换证！");
}

TEST_F(NsrsbhChange, ToolGetsEachValueAsOneArgumentAndItsCodeIsReported) {
    std::string tool = PlaceRecorder("Rellowick/Rellowick");
    std::string out = dir_.file("tool.txt");
    ::setenv("CORVANE_RECORDER_OUT", out.c_str(), 1);
    ::setenv("CORVANE_RECORDER_EXIT", "3", 1);
    int pumps = 0;
    keelhub::SetChangeNsrsbhWaitPump([&] { ++pumps; });
    std::string params = "a=1;b=x&lim%y;c=with blank;";
    EXPECT_EQ(keelhub::ChangeNsrsbh("OLD'1", "NEW 2", params), 3);
    keelhub::SetChangeNsrsbhWaitPump(nullptr);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), "启动换证工具失败！");
    std::vector<std::string> expected = {dir_.file("Rellowick"), "orvixpath=" + root_, "oldnsr=OLD'1",
                                         "newnsr=NEW 2", "killorvix=1", "a=1", "b=x;y", "c=with blank"};
    EXPECT_EQ(RecordedLines(out), expected);
}

TEST_F(NsrsbhChange, SuccessfulChangeClosesTheHostForm) {
    PlaceRecorder("Rellowick/Rellowick");
    ::setenv("CORVANE_RECORDER_EXIT", "0", 1);
    bool closed = false;
    keelhub::SetCloseHostFormHook([&] { closed = true; });
    std::string params;
    EXPECT_EQ(keelhub::ChangeNsrsbh("A", "B", params), 0);
    keelhub::SetCloseHostFormHook(nullptr);
    EXPECT_TRUE(closed);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), "");
}

}  // namespace
