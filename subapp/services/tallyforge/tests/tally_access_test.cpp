// The accessors of the services other modules give Tallyforge: the declaration
// data access and the regional CA manager come from the service factory once
// and are shared with every other module.
#include <gtest/gtest.h>

#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace {

class TallyAccess : public tallytest::TallyDbTest {};

TEST_F(TallyAccess, TheDataAccessAndTheRegionalCaManagerAreTheFactorysSharedInstances) {
    auto factory = svcbase::GetServiceFactory();
    ASSERT_TRUE(factory);
    auto access = tallyforge::GetDataAccessService();
    ASSERT_TRUE(access);
    EXPECT_EQ(tallyforge::GetDataAccessService().get(), access.get());
    EXPECT_EQ(svc::QueryIntf<svc::IDataAccessService>(factory->FindService(svc::IDataAccessService::kIID)).get(),
              access.get());
    auto ca = tallyforge::GetSHCAManager();
    ASSERT_TRUE(ca);
    EXPECT_EQ(tallyforge::GetSHCAManager().get(), ca.get());
    EXPECT_EQ(svc::QueryIntf<svc::ISHCAManager>(factory->FindService(svc::ISHCAManager::kIID)).get(), ca.get());
}

}  // namespace
