// The tax of a fresh installation: the service library and its modules
// started from a copy of the folder the build lays out, with the settings
// and rule files it ships and the database it makes on its first start.
#include <gtest/gtest.h>

#include <filesystem>

#include "contracts/services/global_vars.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/service_factory.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/tax_item_wage.h"
#include "contracts/services/tax_service.h"
#include "contracts/services/declare_info.h"
#include "platform/basalt/process_data.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/money.h"
#include "platform/winsys/paths.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace {

namespace fs = std::filesystem;

winsys::Currency FreshMoney(const char* text) { return winsys::Currency::Parse(text).value(); }

class FreshInstallationTax : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = svctest::CopyInstallationForGlobalServices(scratch_.path() / "inst");
        const std::string dist = svctest::LaidOutInstallation();
        for (const char* module : {"DKDJ/GSCORE/Payerforge.so", "DKDJ/GSCORE/Tallyforge.so"})
            fs::copy(dist + module, root_ + module, fs::copy_options::overwrite_existing);
        ASSERT_TRUE(svcbase::LoadTollbury(root_ + "DKDJ/Tollbury.so"));
        factory_ = svcbase::GetServiceFactory();
        ASSERT_TRUE(factory_);
        ASSERT_TRUE(factory_->Initialize(root_ + "DKDJ/",
                                         "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Payerforge.dll\n"
                                         "Module=GSCORE\\Tallyforge.dll\n",
                                         nullptr))
            << factory_->GetLastErrorMsg();
        hub_ = globalvars::GetGlobalVars();
        ASSERT_TRUE(hub_);
        ASSERT_EQ(hub_->Init("STARTTYPE=1;"), 0) << hub_->GetErrorInfo()->GetErrorMsg();
        auto agent = hub_->NewKjywrInfo();
        agent->SetKJYWRID(7);
        agent->SetKJYWRBM("91310000MA1TEST07");
        hub_->SetKjywrInfo(agent.get());
        hub_->GetSBInfo()->SetSDYF("201812");
    }
    void TearDown() override {
        basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "");
        hub_ = nullptr;
        factory_ = nullptr;
        svcbase::UnloadTollbury();
        winsys::SetInstallRoot("");
    }

    testkit::ScratchDir scratch_;
    std::string root_;
    svc::Ref<svc::IServiceFactory> factory_;
    svc::Ref<svc::IGlobalVars> hub_;
};

// The shipped settings check the housing fund against its ceiling, and the
// shipped rule files know no average wage, so no ceiling can be known: the
// whole fund is deducted. 10,000 less 1,200 and 5,000 leaves 3,800: 170.00.
TEST_F(FreshInstallationTax, AMonthlyWageWithAHousingFundGetsTheStatutoryTax) {
    ASSERT_TRUE(hub_->GetSysConfig()->GetCheckZFGJJSX());
    auto tax = svcbase::GetTaxService();
    ASSERT_TRUE(tax);
    auto wages = tax->GetTaxZCGZXJManager();
    ASSERT_TRUE(wages) << tax->GetLastError()->GetErrorMsg();
    svc::Ref<svc::ITaxItem> row;
    ASSERT_EQ(wages->NewTaxItem(row, "0101"), 0) << wages->GetLastError()->GetErrorMsg();
    auto wage = svc::QueryIntf<svc::ITaxItemZCGZXJ>(row);
    ASSERT_TRUE(wage);
    EXPECT_EQ(row->GetFYKCBZ(), FreshMoney("5000"));
    row->SetSRE_CJ(FreshMoney("10000"));
    wage->SetZFGJJ(FreshMoney("1200"));
    ASSERT_EQ(row->CalcTax(""), 0) << row->GetLastError()->GetErrorMsg();
    EXPECT_EQ(wage->GetZYKCZFGJJ(), FreshMoney("1200"));
    EXPECT_EQ(row->GetYNSSDE(), FreshMoney("3800"));
    EXPECT_EQ(row->GetYNSE(), FreshMoney("170"));
}

// Started on its own, the sub-application keeps no declaration record for a
// month unless the platform runs it in the mode that declares through it:
// then the first manager of a report category makes the month's record.
TEST_F(FreshInstallationTax, AManagerMakesItsMonthsRecordOnlyInThePlatformsDeclaringMode) {
    auto sb = hub_->GetSBInfo();
    auto tax = svcbase::GetTaxService();
    ASSERT_TRUE(tax);
    auto recorded = [&] {
        sb->RefreshDeclareInfos();
        auto infos = sb->GetDeclareInfos();
        return infos && infos->IndexOfSDYFBBLB("201812", "SB0603") >= 0;
    };
    auto wages = tax->GetTaxZCGZXJManager();
    ASSERT_TRUE(wages) << tax->GetLastError()->GetErrorMsg();
    ASSERT_EQ(wages->Init(0), 0) << wages->GetLastError()->GetErrorMsg();
    EXPECT_FALSE(recorded());
    basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "Tavrin2");
    auto bonus = tax->GetTaxQNYCXJJManager();
    ASSERT_TRUE(bonus) << tax->GetLastError()->GetErrorMsg();
    ASSERT_EQ(bonus->Init(0), 0) << bonus->GetLastError()->GetErrorMsg();
    EXPECT_TRUE(recorded());
}

// In that mode a save also brings the month's declaration record up to date
// with the item's income.
TEST_F(FreshInstallationTax, ASaveInThePlatformsDeclaringModeUpdatesTheMonthsDeclarationRecord) {
    basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "Tavrin2");
    auto sb = hub_->GetSBInfo();
    auto tax = svcbase::GetTaxService();
    ASSERT_TRUE(tax);
    auto wages = tax->GetTaxZCGZXJManager();
    ASSERT_TRUE(wages) << tax->GetLastError()->GetErrorMsg();
    ASSERT_EQ(wages->Init(0), 0) << wages->GetLastError()->GetErrorMsg();
    sb->RefreshDeclareInfos();
    auto record = sb->GetDeclareInfos()->FindDeclareInfo("201812", "SB0603");
    ASSERT_TRUE(record);
    sb->SetCurDeclareInfo(record.get());
    svc::Ref<svc::ITaxItem> row;
    ASSERT_EQ(wages->NewTaxItem(row, "0101"), 0) << wages->GetLastError()->GetErrorMsg();
    row->SetNSRID("1001");
    row->SetSRE_CJ(FreshMoney("10000"));
    ASSERT_EQ(row->CalcTax(""), 0) << row->GetLastError()->GetErrorMsg();
    auto list = wages->CreateTaxItems();
    list->AddTaxItem(row.get());
    ASSERT_EQ(wages->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0) << wages->GetLastError()->GetErrorMsg();
    auto lines = sb->GetCurDeclareInfo()->GetSBCBItems();
    auto line = lines->GetSBCBItem(lines->IndexOfUniqueID("201812_SB0603_0101"));
    ASSERT_TRUE(line) << "no line of the item in the month's record";
    EXPECT_EQ(line->GetSRE(), FreshMoney("10000"));
    EXPECT_EQ(line->GetGXBZ(), 1);
}

}  // namespace
