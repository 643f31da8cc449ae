// The service library started with the installation's own modules,
// Globevault and Helmforge: Helmforge's upgrade service reaches the
// database through Globevault's hub, which takes the connection the portal
// handed to the hosting side; Helmforge's manager base makes its error list
// through Globevault's export.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/dormath/dormath.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_connections.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/app_manager.h"
#include "contracts/services/column_infos.h"
#include "contracts/services/db_mechanism.h"
#include "contracts/services/platform_manager.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/items.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/shared_objects.h"

// A person with a staff number (external linkage on purpose).
namespace helmprobe {
class TStaff : public svcbase::TBusinessObject {
    SVC_CLASS(TStaff, svcbase::TBusinessObject)
public:
    explicit TStaff(std::string gh = {}) : GH(std::move(gh)) {}
    std::string GH;
};
const svcbase::PropList& TStaff::StaticProps() {
    static const auto list = svcbase::DeriveProps<TStaff>(Inherited::StaticProps(),
                                                          [](auto& b) { b.String("GH", &TStaff::GH); });
    return list;
}
}  // namespace helmprobe

namespace {

std::string Dkdj() {
    const char* d = std::getenv("CORVANE_DIST");
    return std::string(d && *d ? d : HELMFORGE_DIST_DIR) + "/DKDJ";
}

class RealModules : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(svcbase::LoadTollbury(Dkdj() + "/Tollbury.dll"));
        auto f = svcbase::GetServiceFactory();
        ASSERT_TRUE(f->Initialize(Dkdj(), "Module=GSCORE\\Globevault.dll\nModule=GSCORE\\Helmforge.dll\n", nullptr))
            << f->GetLastErrorMsg();
    }
    void TearDown() override { svcbase::UnloadTollbury(); }

    testkit::ScratchDir dir;
};

TEST_F(RealModules, UpgradeRunsOnTheHubsConnectionAcrossModules) {
    auto f = svcbase::GetServiceFactory();
    // The portal's part: hand the open sub-application database over.
    svc::Ref<svc::IInterface> obj;
    ASSERT_TRUE(f->CreateService(svc::IPlatformManager::kIID, svc::IPlatformManager::kIID, obj));
    f->RegisterService(svc::IPlatformManager::kIID, obj.get());
    auto conn = svc::WrapDBMechanism(dormath::NewMechanism("VADIZMainCon", dir.file("dkdj.db"), "", true));
    svc::QueryIntf<tollbury::IHostConnections>(obj)->SetConnection("VADIZMainCon", conn.get());

    std::string script = dir.file("up.xml");
    std::ofstream(script) << "<Upgrade><Sql>CREATE TABLE T_DONE(A INTEGER)</Sql></Upgrade>";
    auto up = helmforge::GetDBUpgradeService();
    ASSERT_EQ(up->Execute(script, nullptr), 0) << up->GetLastErrorMsg();
    EXPECT_TRUE(conn->TableExists("KJYWRXXB"));
    EXPECT_TRUE(conn->TableExists("T_DONE"));
}

TEST_F(RealModules, WithoutAConnectionTheUpgradeFailsWithTheHubsText) {
    auto up = helmforge::GetDBUpgradeService();
    std::string script = dir.file("up.xml");
    std::ofstream(script) << "<Upgrade/>";
    EXPECT_EQ(up->Execute(script, nullptr), -1);
    EXPECT_EQ(up->GetLastErrorMsg(), "连接代扣代缴数据库失败！");
}

TEST_F(RealModules, ManagerBaseAndSharedObjectsComeFromTheGlobalServicesModule) {
    svc::Ref<svc::IAppManager> m(new helmforge::TAppManager());
    ASSERT_TRUE(m->GetLastError());
    m->GetLastError()->SetError(1000002, "执行数据库操作失败，请联系服务商。");
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 1000002);
    EXPECT_EQ(m->InitSubApp(), 0);
    auto columns = svcbase::CreateColumnInfos();
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->GetCount(), 0);
}

TEST_F(RealModules, StaffNumbersSortByTheBaseFunctionsOfTheRunningHub) {
    auto hub = globalvars::GetGlobalVars();
    auto funcs = hub->GetBaseFuncs();
    ASSERT_TRUE(funcs);
    svc::Ref<svc::ISortItems> list(new svcbase::TSortItems());
    for (const char* gh : {"A9", "B1", "A10", "10", "9"})
        list->Add(static_cast<svc::IBusinessObject*>(new helmprobe::TStaff(gh)));
    ASSERT_EQ(list->SortBy("GH", "", true, true), 0);
    std::vector<std::string> order;
    for (int i = 0; i < list->GetCount(); ++i) order.push_back(list->GetSortItem(i)->GetPropTextByName("GH"));
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(funcs->CompareGH(order[i - 1], order[i]), 0) << order[i - 1] << " before " << order[i];
    // The base functions' order, not a built-in one of digit runs.
    EXPECT_EQ(svcbase::CompareStaffNumbers("A10", "A9"), funcs->CompareGH("A10", "A9"));
}

}  // namespace
