// Company-context requests through the container's views: a sub-application
// is initialised and freed by its view's exports, and its company exports
// run once per company, only for an initialised sub-application.
#include <set>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/mainframe_company_views.h"
#include "portal/shell/frame/tests/container_fixture.h"

namespace {

using harrowport::GetAppContainer;

// Indexes that FakeCount takes: each picks the counter of one of the fake view's exports, so a
// test can tell a request that called an export from one that merely answered 0.
constexpr int kCompanyViewInits = 0, kCompanyViewFrees = 2, kCompanyInits = 4, kCompanyFrees = 5;

// The fixture keeps the company marks in a plain set, so a test can compare what the requests
// recorded with what the fake exports counted. Each test starts from ShownView, because the
// company requests need an initialised view.
class CompanyViewsTest : public frametest::ContainerFixture {
protected:
    // The VZ view shown once (initialised), with its company exports named.
    harrowport::TSubAppView* ShownView() {
        WriteContainerInstallation();
        LoadContainer();
        std::string params;
        // Showing the view is what initialises it, so the view-init counter already stands at 1
        // when a test begins. A failed show gives nullptr, which the tests assert on first.
        if (harrowport::ExecuteFunction("VZ-VIEW", params) != 0) return nullptr;
        harrowport::TAppViewEntity* e = GetAppContainer().GetAppViewEntity("VZ");
        // The names go on the view's entity, not on the sub-application view; a test that clears
        // the name later makes the next company init fail.
        e->InitCompanyExportName = "FakeInitCompany";
        e->FreeCompanyExportName = "FakeFreeCompany";
        return GetAppContainer().GetSubAppView("VZ");
    }
    // Builds the query and the setter that the company requests use to remember who is
    // initialised. The key is code, slash, company number, so VZ with company 111 becomes
    // "VZ/111". Both lambdas capture this, so the result must not outlive the fixture.
    harrowport::TSubAppCompanyMarks Marks() {
        return {[this](const std::string& c, const std::string& n) { return marks_.count(c + "/" + n) > 0; },
                [this](const std::string& c, const std::string& n, bool on) {
                    if (on) marks_.insert(c + "/" + n);
                    else marks_.erase(c + "/" + n);
                }};
    }
    std::set<std::string> marks_;
};

TEST_F(CompanyViewsTest, InitAndFreeRequestsCallTheViewsExportsAndAnUnknownCodeFails) {
    harrowport::TSubAppView* view = ShownView();
    ASSERT_NE(view, nullptr) << LogText();
    EXPECT_EQ(harrowport::InitSubAppViewRequest("SubAppCode=NONE;"), -1);
    EXPECT_EQ(harrowport::FreeSubAppViewRequest("SubAppCode=NONE;"), -1);
    EXPECT_EQ(harrowport::InitSubAppViewRequest(""), -1);

    EXPECT_EQ(harrowport::InitSubAppViewRequest("SubAppCode=VZ;"), 0);
    // The one count comes from ShownView; the request answered 0 without calling the export.
    EXPECT_EQ(FakeCount(kCompanyViewInits), 1) << "an initialised view is not initialised twice";
    EXPECT_EQ(harrowport::FreeSubAppViewRequest("SubAppCode=VZ;"), 0);
    EXPECT_EQ(FakeCount(kCompanyViewFrees), 1);
    EXPECT_FALSE(view->Initialised);
    EXPECT_EQ(harrowport::InitSubAppViewRequest("SubAppCode=VZ;"), 0);
    EXPECT_EQ(FakeCount(kCompanyViewInits), 2) << "a freed view is initialised again";
}

TEST_F(CompanyViewsTest, CompanyInitRunsOncePerCompanyWithTheWholeRequest) {
    harrowport::TSubAppView* view = ShownView();
    ASSERT_NE(view, nullptr) << LogText();
    // Plays the caller's sub-application, so that a change left behind by the company call would
    // show below.
    basalt::SetCurSubAppCode("02");
    const harrowport::TSubAppCompanyMarks marks = Marks();
    EXPECT_EQ(harrowport::InitSubAppForCompanyRequest("SubAppCode=VZ;", marks), -1) << "no company";
    EXPECT_EQ(harrowport::InitSubAppForCompanyRequest("Nsrsbh=111;SubAppCode=VZ;", marks), 0);
    EXPECT_EQ(FakeCount(kCompanyInits), 1);
    // Comparing the whole set also proves that the request without a company left no mark.
    EXPECT_EQ(marks_, std::set<std::string>{"VZ/111"});
    EXPECT_EQ(harrowport::InitSubAppForCompanyRequest("Nsrsbh=111;SubAppCode=VZ;", marks), 0);
    EXPECT_EQ(FakeCount(kCompanyInits), 1) << "the company is initialised already";
    // The current sub-application is the caller's again after the call.
    std::string cur;
    basalt::GetCurSubAppCode(cur);
    EXPECT_EQ(cur, "02");

    // A failing export leaves no mark.
    EXPECT_EQ(harrowport::InitSubAppForCompanyRequest("Nsrsbh=222;SubAppCode=VZ;FailCompany=1;", marks), -1);
    EXPECT_EQ(marks_.count("VZ/222"), 0u);
    // A sub-application that is not initialised answers -1 and calls nothing.
    view->Initialised = false;
    EXPECT_EQ(harrowport::InitSubAppForCompanyRequest("Nsrsbh=333;SubAppCode=VZ;", marks), -1);
    // One call for 111 and one for the failing 222; the refused 333 added none.
    EXPECT_EQ(FakeCount(kCompanyInits), 2);
    // Set back so that the next -1 can only come from the missing export name.
    view->Initialised = true;
    // A view without a company export cannot be initialised for a company.
    GetAppContainer().GetAppViewEntity("VZ")->InitCompanyExportName.clear();
    EXPECT_EQ(harrowport::InitSubAppForCompanyRequest("Nsrsbh=444;SubAppCode=VZ;", marks), -1);
}

TEST_F(CompanyViewsTest, CompanyFreeClearsTheMarkOnlyForAMarkedCompany) {
    ASSERT_NE(ShownView(), nullptr) << LogText();
    const harrowport::TSubAppCompanyMarks marks = Marks();
    EXPECT_EQ(harrowport::FreeSubAppForCompanyRequest("SubAppCode=VZ;", marks), -1);
    // A company without a mark answers 0, unlike a request without a company, which answers -1.
    EXPECT_EQ(harrowport::FreeSubAppForCompanyRequest("Nsrsbh=111;SubAppCode=VZ;", marks), 0);
    EXPECT_EQ(FakeCount(kCompanyFrees), 0) << "not initialised for that company: nothing to free";
    ASSERT_EQ(harrowport::InitSubAppForCompanyRequest("Nsrsbh=111;SubAppCode=VZ;", marks), 0);
    EXPECT_EQ(harrowport::FreeSubAppForCompanyRequest("Nsrsbh=111;SubAppCode=VZ;", marks), 0);
    EXPECT_EQ(FakeCount(kCompanyFrees), 1);
    EXPECT_TRUE(marks_.empty());
}

}  // namespace
