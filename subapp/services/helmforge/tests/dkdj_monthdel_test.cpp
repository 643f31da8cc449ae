// Deleting a month's declaration data: every income-item manager drops the
// record's month under that month's own declaration state, the record goes,
// only the current company's records are touched, and any failure leaves
// everything (and the current month) as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contracts/services/dkdj_manager.h"
#include "contracts/services/sb_info.h"
#include "subapp/services/helmforge/tests/managers_fixture.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/testing/null_tax_nsr_manager.h"

namespace mgrtest {

// Records each deletion as "<name>|<parameters>|<current month>"; fails when told.
class MonthDelManager final : public svcbase::TBusinessObject, public virtual svc::ITaxItemManager {
    SVC_CLASS(MonthDelManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxItemManager)
public:
    MonthDelManager(std::string name, std::vector<std::string>* calls, std::string* failing)
        : name_(std::move(name)), calls_(calls), failing_(failing) {}
    std::string GetItemCaption() override { return name_; }
    std::string GetSDXMList() override { return name_; }
    void ResetManager() override {}
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    int SaveObjects(svc::ITaxItems*, const std::string& params, svc::IProgressView*) override {
        calls_->push_back(name_ + "|" + params + "|" + globalvars::GetSBInfo()->GetSDYF());
        if (*failing_ != name_) return 0;
        error_->SetError(1, name_ + "删除失败");
        return -1;
    }

private:
    std::string name_;
    std::vector<std::string>* calls_;
    std::string* failing_;
    svc::Ref<svc::IErrorInfo> error_ = svcbase::CreateErrorInfo();
};
inline const svcbase::PropList& MonthDelManager::StaticProps() { return Inherited::StaticProps(); }

// Two income items, the report, the restricted shares and the special industry.
class MonthDelTaxService final : public svcbase::TBusinessObject, public virtual svc::ITaxService {
    SVC_CLASS(MonthDelTaxService, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxService)
public:
    MonthDelTaxService() {
        for (const char* n : {"wage", "bonus", "report", "xsg", "tdhy"})
            m[n] = svc::Ref<svc::ITaxItemManager>(new MonthDelManager(n, &calls, &failing));
    }
    std::vector<svc::Ref<svc::ITaxItemManager>> GetTaxItemManagers() override { return {m["wage"], m["bonus"]}; }
    svc::Ref<svc::ITaxItemManager> GetManagerByIID(const std::string&) override { return {}; }
    svc::Ref<svc::ITaxItemManager> GetTaxNJLQManager() override { return {}; }
    svc::Ref<svc::ITaxItemManager> GetTaxWJRYSYJJManager() override { return {}; }
    svc::Ref<svc::ITaxItemManager> GetTaxGRFWCZSDManager() override { return {}; }
    svc::Ref<svc::ITaxItemManager> GetTaxSYYLJManager() override { return {}; }
    svc::Ref<svc::ITaxItemManager> GetTaxKJSBManager() override { return m["report"]; }
    svc::Ref<svc::ITaxItemManager> GetTaxXSGManager() override { return m["xsg"]; }
    svc::Ref<svc::ITaxItemManager> GetTaxTDHYManager() override { return m["tdhy"]; }

    std::map<std::string, svc::Ref<svc::ITaxItemManager>> m;
    std::vector<std::string> calls;
    std::string failing;
};
inline const svcbase::PropList& MonthDelTaxService::StaticProps() { return Inherited::StaticProps(); }

// Taxpayers that follow every month.
class MonthDelNsrManager final : public svctest::NullTaxNsrManager {
    SVC_CLASS(MonthDelNsrManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxNsrManager)
public:
    int ChangeSDYF(const std::string&) override { return 0; }
};
inline const svcbase::PropList& MonthDelNsrManager::StaticProps() { return Inherited::StaticProps(); }

}  // namespace mgrtest

namespace {

using namespace mgrtest;

class MonthDeletion : public ManagersTest {
protected:
    void SetUp() override {
        ManagersTest::SetUp();
        nsrRef = svc::Ref<svc::ITaxNsrManager>(new MonthDelNsrManager());
        factory_->RegisterService(svc::ITaxNsrManager::kIID, static_cast<svc::IInterface*>(nsrRef.get()));
        tax = new MonthDelTaxService();
        taxHold = svc::Ref<svc::ITaxService>(tax);
        factory_->RegisterService(svc::ITaxService::kIID, static_cast<svc::IInterface*>(tax));
        Declaration(7, "201811", "SB0603");
        Declaration(7, "201812", "SB0603");
        Declaration(7, "201811", "SB0699");
        Declaration(8, "201811", "SB0603");   // another company's record of the month
        sb = globalvars::GetSBInfo();
        sb->RefreshDeclareInfos();
        sb->SetSDYF("201812");
        sb->SetCurDeclareInfo(sb->GetDeclareInfos()->FindDeclareInfo("201812", "SB0603").get());
        ASSERT_TRUE(sb->GetCurDeclareInfo());
        m = Create<svc::IDKDJManager>();
        ASSERT_TRUE(m);
    }
    void TearDown() override {
        m.reset();
        sb.reset();
        taxHold.reset();
        nsrRef.reset();
        ManagersTest::TearDown();
    }
    void Declaration(int agent, const std::string& month, const std::string& report) {
        Exec("INSERT INTO SBZB(KJYWRID, WYSBH, BBLB, SDYF, KJYF, SBCS) VALUES(?, ?, ?, ?, ?, 1)",
             {int64_t(agent), "W" + std::to_string(agent) + month + report, report, month, month});
    }
    std::string Records(int agent) {
        return Scalar("SELECT group_concat(SDYF || BBLB, ',') FROM (SELECT SDYF, BBLB FROM SBZB WHERE KJYWRID=? "
                      "ORDER BY SDYF, BBLB)",
                      {int64_t(agent)});
    }
    svc::Ref<svc::IDeclareInfo> Record(const std::string& month, const std::string& report) {
        auto r = sb->GetDeclareInfos()->FindDeclareInfo(month, report);
        EXPECT_TRUE(r) << month << report;
        return r;
    }

    MonthDelTaxService* tax = nullptr;
    svc::Ref<svc::ITaxService> taxHold;
    svc::Ref<svc::ITaxNsrManager> nsrRef;
    svc::Ref<svc::ISBInfo> sb;
    svc::Ref<svc::IDKDJManager> m;
};

TEST_F(MonthDeletion, AnotherMonthOfTheCurrentReportIsDeletedUnderItsOwnMonth) {
    ASSERT_EQ(m->DelDeclareDatas(Record("201811", "SB0603").get(), 0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    const std::string p = "|SAVETYPE=CANCELFFYF;DELSDYF=201811;|201811";
    EXPECT_EQ(tax->calls, (std::vector<std::string>{"wage" + p, "bonus" + p, "report" + p}));
    EXPECT_EQ(sb->GetSDYF(), "201812");
    EXPECT_EQ(Records(7), "201811SB0699,201812SB0603");
    EXPECT_EQ(Records(8), "201811SB0603");
}

TEST_F(MonthDeletion, TheCurrentMonthIsDeletedWithoutMoving) {
    ASSERT_EQ(m->DelDeclareDatas(Record("201812", "SB0603").get(), 0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    ASSERT_EQ(tax->calls.size(), 3u);
    EXPECT_EQ(tax->calls[2], "report|SAVETYPE=CANCELFFYF;DELSDYF=201812;|201812");
    EXPECT_EQ(Records(7), "201811SB0603,201811SB0699");
    EXPECT_EQ(Records(8), "201811SB0603");
}

TEST_F(MonthDeletion, FailuresKeepEveryRecordAndTheCurrentMonth) {
    struct Case {
        const char* what;
        std::string report, failing;
        int code;
        std::string text;
        size_t calls;
    } cases[] = {
        {"an unknown report", "SB0699", "", 2001017, "不支持的报表类别[SB0699]！", 0},
        {"a failing income item stops the others", "SB0603", "bonus", 1, "bonus删除失败", 2},
    };
    for (const auto& c : cases) {
        tax->calls.clear();
        tax->failing = c.failing;
        EXPECT_EQ(m->DelDeclareDatas(Record("201811", c.report).get(), 0, nullptr), -1) << c.what;
        EXPECT_EQ(m->GetLastError()->GetErrorCode(), c.code) << c.what;
        EXPECT_EQ(m->GetLastError()->GetErrorMsg(), c.text) << c.what;
        EXPECT_EQ(tax->calls.size(), c.calls) << c.what;
        EXPECT_EQ(sb->GetSDYF(), "201812") << c.what;
        EXPECT_EQ(Records(7), "201811SB0603,201811SB0699,201812SB0603") << c.what;
    }
}

TEST_F(MonthDeletion, ConnectedToTheDeclarationSystemEveryReportOfTheMonthGoes) {
    globalvars::GetSysConfig()->SetConnectedBIMS(true);
    Declaration(7, "201811", "SB0636");
    sb->RefreshDeclareInfos();
    ASSERT_EQ(m->DelDeclareDatas(Record("201811", "SB0636").get(), 0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    globalvars::GetSysConfig()->SetConnectedBIMS(false);
    EXPECT_EQ(tax->calls.size(), 5u);   // the report kind asks no fewer managers
    EXPECT_EQ(Records(7), "201811SB0699,201812SB0603");
    EXPECT_EQ(Records(8), "201811SB0603");
}

// A month the tax office may hold (a sending awaiting its answer, under
// whatever number, or accepted and not voided, or an exported file) is
// refused before anything of it is deleted: deleted, it could be declared
// again and the first declaration's feedback would never be asked.
TEST_F(MonthDeletion, AMonthTheTaxOfficeMayHoldIsRefusedBeforeAnythingIsDeleted) {
    const std::string sending =
        "INSERT INTO SBFSJLB(KJYWRID, WYSBH, BBLB, SDYF, YBLSH, ZT) VALUES(7, ?, ?, '201811', 'L1', ?)";
    struct Case {
        const char* what;
        bool bims;
        std::string sql;
        dormath::Params params;
        const char* refusal;
    } cases[] = {
        {"awaiting feedback under an earlier number", false, sending, {"W-EARLIER", "SB0603", int64_t{1}}, "获取反馈"},
        {"answer unknown, another report of the month", true, sending, {"W-636", "SB0636", int64_t{0}}, "获取反馈"},
        {"accepted", false, sending, {"W7201811SB0603", "SB0603", int64_t{3}}, "申报成功"},
        {"exported", true, "UPDATE SBZB SET SBBZ=2, SBFS=1 WHERE KJYWRID=7 AND SDYF='201811' AND BBLB='SB0603'", {},
         "导出"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM SBFSJLB");
        Exec("UPDATE SBZB SET SBBZ=0, SBFS=0, SBFKBZ=0");
        Exec(c.sql, c.params);
        sb->RefreshDeclareInfos();
        sb->SetCurDeclareInfo(sb->GetDeclareInfos()->FindDeclareInfo("201812", "SB0603").get());
        tax->calls.clear();
        globalvars::GetSysConfig()->SetConnectedBIMS(c.bims);
        EXPECT_EQ(m->DelDeclareDatas(Record("201811", "SB0603").get(), 0, nullptr), -1);
        globalvars::GetSysConfig()->SetConnectedBIMS(false);
        EXPECT_NE(m->GetLastError()->GetErrorMsg().find(c.refusal), std::string::npos)
            << m->GetLastError()->GetErrorMsg();
        EXPECT_TRUE(tax->calls.empty());
        EXPECT_EQ(sb->GetSDYF(), "201812");
        EXPECT_EQ(Records(7), "201811SB0603,201811SB0699,201812SB0603");
    }
    // Another company's sending holds nothing of ours; a voided declaration
    // lets the month be started over.
    Exec("DELETE FROM SBFSJLB");
    Exec("UPDATE SBZB SET SBBZ=2, SBFS=0, SBFKBZ=3 WHERE SDYF='201811'");
    Exec("INSERT INTO SBFSJLB(KJYWRID, WYSBH, BBLB, SDYF, YBLSH, ZT) VALUES(8, 'W8201811SB0603', 'SB0603', '201811', "
         "'L8', 1), (7, 'W7201811SB0603', 'SB0603', '201811', 'L7', 3)");
    Exec("INSERT INTO SBZFB(KJYWRID, WYSBH, ZFPCH, SDYF, BBLB, ZT) VALUES(7, 'W7201811SB0603', 'Z1', '201811', "
         "'SB0603', 1)");
    sb->RefreshDeclareInfos();
    sb->SetCurDeclareInfo(sb->GetDeclareInfos()->FindDeclareInfo("201812", "SB0603").get());
    tax->calls.clear();
    ASSERT_EQ(m->DelDeclareDatas(Record("201811", "SB0603").get(), 0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(tax->calls.size(), 3u);
    EXPECT_EQ(Records(7), "201811SB0699,201812SB0603");
}

TEST_F(MonthDeletion, NoRecordIsRefused) {
    EXPECT_EQ(m->DelDeclareDatas(nullptr, 0, nullptr), -1);
    EXPECT_TRUE(tax->calls.empty());
}

}  // namespace
