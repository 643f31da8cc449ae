// The tax service hands out the stock-option and annuity managers by their
// codes and interfaces; the annuity-receipt manager serves both its codes.
#include <gtest/gtest.h>

#include "subapp/services/tallyforge/tests/stock_annuity_fixture.h"

namespace stockanntest {
namespace {

class StockAnnuityServiceTest : public StockAnnuityTest {};

TEST_F(StockAnnuityServiceTest, FacadeHandsOutTheManagersOfTheCodes) {
    auto service = tallyforge::GetTaxService();
    ASSERT_TRUE(service);
    auto so = service->GetTaxGPQQXQSRManager();
    ASSERT_TRUE(so) << service->GetLastError()->GetErrorMsg();
    EXPECT_TRUE(svc::QueryIntf<svc::ITaxGPQQXQSRManager>(so));
    EXPECT_EQ(so->GetTableName(), "GPQQXQSRMXB");
    auto qynj = service->GetTaxQYNJManager();
    ASSERT_TRUE(qynj);
    EXPECT_TRUE(svc::QueryIntf<svc::ITaxQYNJManager>(qynj));
    EXPECT_EQ(qynj->GetTableName(), "QYNJB");
    auto njlq = service->GetTaxNJLQManager();
    ASSERT_TRUE(njlq);
    EXPECT_TRUE(svc::QueryIntf<svc::ITaxNJLQManager>(njlq));
    EXPECT_EQ(njlq->GetSDXMList(), "0112,0113");
    EXPECT_EQ(njlq->GetCaption(), "年金领取收入");
    EXPECT_EQ(service->GetManagerBySDXM("0113").get(), njlq.get());
}

}  // namespace
}  // namespace stockanntest
