// The hosted views' company exports: the company init runs once per company
// after the application's init, the requests of the main window reach a
// view's exports by application code, and a freed module starts its
// companies anew.
#include "platform/basalt/process_data.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_company.h"
#include "portal/shell/frame/tests/container_fixture.h"

namespace {

using harrowport::ExecuteFunction;
using harrowport::GetSubAppCompanyMarks;

constexpr int kCompanyViewInits = 0, kCompanyInits = 4, kCompanyFrees = 5;
constexpr char kCompanyExports[] =
    "<EXPORTNAMEINITCOMPANY>FakeInitCompany</EXPORTNAMEINITCOMPANY>"
    "<EXPORTNAMEFREECOMPANY>FakeFreeCompany</EXPORTNAMEFREECOMPANY>";

class ContainerCompanyTest : public frametest::ContainerFixture {
protected:
    void SetUp() override {
        ContainerFixture::SetUp();
        GetSubAppCompanyMarks().Clear();
    }
    void TearDown() override {
        GetSubAppCompanyMarks().Clear();
        ContainerFixture::TearDown();
    }
    void SetCompany(const std::string& nsrsbh) { basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", nsrsbh); }
    std::string LastCompanyParams() {
        return winsys::GetExportAs<const char* (*)()>(fake_, "FakeLastCompanyParams")();
    }
};

TEST_F(ContainerCompanyTest, CompanyInitRunsOncePerCompanyAfterTheApplicationsInit) {
    WriteContainerInstallation("V3.10.0", "V3.9.0", kCompanyExports);
    LoadContainer();
    SetCompany("91110000A");
    std::string params;
    ASSERT_EQ(ExecuteFunction("VZ-VIEW", params), 0) << LogText();
    EXPECT_EQ(FakeCount(kCompanyViewInits), 1);
    EXPECT_EQ(FakeCount(kCompanyInits), 1);
    EXPECT_EQ(portal::GetFuncParamsValue(LastCompanyParams(), "Nsrsbh"), "91110000A");
    EXPECT_TRUE(GetSubAppCompanyMarks().IsSubAppCompanyInit("VZ", "91110000A"));

    ASSERT_EQ(ExecuteFunction("VZ-RUN", params), 0);
    EXPECT_EQ(FakeCount(kCompanyInits), 1) << "the same company is not initialised twice";

    SetCompany("91110000B");
    ASSERT_EQ(ExecuteFunction("VZ-RUN", params), 0);
    EXPECT_EQ(FakeCount(kCompanyInits), 2);
    EXPECT_EQ(FakeCount(kCompanyViewInits), 1);
}

TEST_F(ContainerCompanyTest, WithoutACurrentCompanyOrCompanyExportNothingIsCalled) {
    WriteContainerInstallation();
    LoadContainer();
    SetCompany("91110000A");
    std::string params;
    ASSERT_EQ(ExecuteFunction("VZ-VIEW", params), 0);
    EXPECT_EQ(FakeCount(kCompanyInits), 0) << "the view names no company export";

    Reset();
    WriteContainerInstallation("V3.10.0", "V3.9.0", kCompanyExports);
    LoadContainer();
    ASSERT_EQ(ExecuteFunction("VZ-RUN", params), 0);
    EXPECT_EQ(FakeCount(kCompanyInits), 0) << "no current company";
}

TEST_F(ContainerCompanyTest, FailedCompanyInitIsNotMarkedAndIsTriedAgain) {
    WriteContainerInstallation("V3.10.0", "V3.9.0", kCompanyExports);
    LoadContainer();
    SetCompany("91110000A");
    std::string request = "Nsrsbh=91110000A;SubAppCode=VZ;FailCompany=1";
    ASSERT_EQ(harrowport::ContainerInitSubAppView("SubAppCode=VZ"), 0);
    EXPECT_EQ(harrowport::ContainerInitSubAppForCompany(request), -1);
    EXPECT_FALSE(GetSubAppCompanyMarks().IsSubAppCompanyInit("VZ", "91110000A"));
    EXPECT_EQ(harrowport::ContainerInitSubAppForCompany("Nsrsbh=91110000A;SubAppCode=VZ"), 0);
    EXPECT_EQ(FakeCount(kCompanyInits), 2);
    EXPECT_EQ(portal::GetFuncParamsValue(LastCompanyParams(), "SubAppCode"), "VZ") << "the whole request arrives";
}

TEST_F(ContainerCompanyTest, CompanyRequestsAnswerByTheirRules) {
    WriteContainerInstallation("V3.10.0", "V3.9.0", kCompanyExports);
    LoadContainer();
    const std::string forA = "Nsrsbh=91110000A;SubAppCode=VZ";
    struct Case {
        const char* what;
        std::function<int()> call;
        int answer;
        int companyInits, companyFrees;
    };
    const Case cases[] = {
        {"company init before the application's init", [&] { return harrowport::ContainerInitSubAppForCompany(forA); }, -1, 0, 0},
        {"company free of a company never initialised", [&] { return harrowport::ContainerFreeSubAppForCompany(forA); }, 0, 0, 0},
        {"init of an unknown application", [] { return harrowport::ContainerInitSubAppView("SubAppCode=QQ"); }, -1, 0, 0},
        {"init of the application", [] { return harrowport::ContainerInitSubAppView("SubAppCode=VZ"); }, 0, 0, 0},
        {"company init without a taxpayer number", [] { return harrowport::ContainerInitSubAppForCompany("SubAppCode=VZ"); }, -1, 0, 0},
        {"company init", [&] { return harrowport::ContainerInitSubAppForCompany(forA); }, 0, 1, 0},
        {"company init again", [&] { return harrowport::ContainerInitSubAppForCompany(forA); }, 0, 1, 0},
        {"company free", [&] { return harrowport::ContainerFreeSubAppForCompany(forA); }, 0, 1, 1},
        {"company free again", [&] { return harrowport::ContainerFreeSubAppForCompany(forA); }, 0, 1, 1},
        {"free of the application", [] { return harrowport::ContainerFreeSubAppView("SubAppCode=VZ"); }, 0, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), c.answer) << c.what;
        EXPECT_EQ(FakeCount(kCompanyInits), c.companyInits) << c.what;
        EXPECT_EQ(FakeCount(kCompanyFrees), c.companyFrees) << c.what;
    }
    EXPECT_EQ(FakeCount(2), 1) << "the free export ran once";
}

TEST_F(ContainerCompanyTest, FreedViewsInitialiseTheirCompanyAgainOnNextUse) {
    WriteContainerInstallation("V3.10.0", "V3.9.0", kCompanyExports);
    LoadContainer();
    SetCompany("91110000A");
    std::string params;
    ASSERT_EQ(ExecuteFunction("VZ-RUN", params), 0);
    ASSERT_TRUE(harrowport::FreeSubAppViews());  // company change, re-login
    EXPECT_FALSE(GetSubAppCompanyMarks().IsSubAppInit("VZ"));
    ASSERT_EQ(ExecuteFunction("VZ-RUN", params), 0);
    EXPECT_EQ(FakeCount(kCompanyViewInits), 2);
    EXPECT_EQ(FakeCount(kCompanyInits), 2) << "the module was freed, so its company state is gone";
}

}  // namespace
