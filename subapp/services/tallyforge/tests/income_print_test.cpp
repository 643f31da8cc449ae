// Printing an income list: every income kind hands the print engine the
// income lists' page layout with its own report definition, and that
// definition ships with the installation (a wage list once asked for its
// definition in place of the layout, and found neither).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/annuity_manager.h"
#include "subapp/services/tallyforge/bonus_manager.h"
#include "subapp/services/tallyforge/compensation_manager.h"
#include "subapp/services/tallyforge/industry_wage_manager.h"
#include "subapp/services/tallyforge/stock_option_manager.h"
#include "subapp/services/tallyforge/tests/nonwage_fixture.h"
#include "subapp/services/tallyforge/wage_foreign_manager.h"
#include "subapp/services/tallyforge/wage_regular_manager.h"

namespace nonwagetest {
namespace {

// Holds one taxpayer for the cases on 1001 and a second, with another document type and country,
// for 0102 and 0104.
class IncomePrintTest : public NonWageTest {
protected:
    void SetUp() override {
        NonWageTest::SetUp();
        if (HasFatalFailure()) return;
        AddPerson({"1001", svcbase::GetZZLXCodeDict()->GetSFZCode(), "110101199001011234", "张三"});
        AddPerson({"1002", "208", "P12345678", "SMITH JOHN", kAgent, "840", 1});
        // Comes last, when both persons are in the table.
        StartNsrManager();
    }
};

template <class M>
svc::Ref<tallyforge::TTaxItemManager> Make() {
    // Wraps the construction of one manager type so that the case table can hold it. The manager
    // is not built until its case runs, by which time that case's PlatformScript is in place.
    return svc::Ref<tallyforge::TTaxItemManager>(new M());
}

TEST_F(IncomePrintTest, EveryIncomeKindPrintsItsShippedDefinitionOnTheIncomeLayout) {
    const struct Case {
        const char* code;
        const char* person;
        std::function<svc::Ref<tallyforge::TTaxItemManager>()> make;
        // Listed by hand because the name does not follow from the income code: 0104 prints with
        // rpt_wzssyjj.xml.
        const char* definition;
    } cases[] = {
        {"0101", "1001", Make<tallyforge::TTaxZCGZXJManager>, "rpt_zcgzxj.xml"},
        {"0102", "1002", Make<tallyforge::TTaxWJRYGZXJManager>, "rpt_wjrygzxj.xml"},
        {"0103", "1001", Make<tallyforge::TTaxQNYCXJJManager>, "rpt_qnycxjj.xml"},
        {"0104", "1002", Make<tallyforge::TTaxWJRYSYJJManager>, "rpt_wzssyjj.xml"},
        {"0106", "1001", Make<tallyforge::TTaxTDHYManager>, "rpt_tshyxj.xml"},
        {"0107", "1001", Make<tallyforge::TTaxNTYCXBCManager>, "rpt_ntycxbc.xml"},
        {"0108", "1001", Make<tallyforge::TTaxJCLDHTYCXBCManager>, "rpt_jchtycxbc.xml"},
        {"0109", "1001", Make<tallyforge::TTaxGPQQXQSRManager>, "rpt_gpqqxq.xml"},
        {"0110", "1001", Make<tallyforge::TTaxQYNJManager>, "rpt_qynj.xml"},
        {"0111", "1001", Make<tallyforge::TTaxTQTXYCXBTManager>, "rpt_tqtx.xml"},
        {"0112", "1001", Make<tallyforge::TTaxNJLQManager>, "rpt_njlq.xml"},
    };
    const std::string reports = svctest::LaidOutInstallation() + "DKDJ/Report/";
    // The layout is shared by all cases, so it is checked once before the loop.
    ASSERT_TRUE(std::filesystem::exists(reports + "Taxreport.rav"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A new script per case keeps the recorded calls apart; with a shared one the count of one
        // print below would fail from the second case on.
        svctest::PlatformScript script;
        ASSERT_TRUE(script);
        script->SetAnswer("PrintReport", "1");
        svc::Ref<tallyforge::TTaxItemManager> manager = c.make();
        ASSERT_EQ(manager->Init(0), 0) << manager->GetLastError()->GetErrorMsg();
        svc::Ref<svc::ITaxItem> row;
        ASSERT_EQ(manager->NewTaxItem(row, c.code), 0) << manager->GetLastError()->GetErrorMsg();
        // The kind's own taxpayer checks are not what this prints through.
        manager->UpdateNsrInfo(c.person, row.get(), 0, true);
        auto rows = manager->CreateTaxItems();
        rows->AddTaxItem(row.get());
        auto info = manager->CreatePrintInfo();
        // SetItems wants the IItems interface, so the list is queried for it. That reference ends
        // with the statement, while rows keeps the list alive through the printing.
        info->SetItems(svc::QueryIntf<svc::IItems>(rows.get()).get());
        ASSERT_EQ(manager->PrintObjects(info.get(), "", nullptr), 0) << manager->GetLastError()->GetErrorMsg();
        std::vector<std::string> prints;
        // rfind with position 0 tests for a prefix; other platform calls of the case are passed
        // over.
        for (const std::string& call : script->Calls())
            if (call.rfind("PrintReport|", 0) == 0) prints.push_back(call);
        // Also guards prints[0] below.
        ASSERT_EQ(prints.size(), 1u);
        // For 0101 the call must begin "PrintReport|Taxreport.rav|rpt_zcgzxj.xml|PrinterSet.xml|":
        // layout first, then definition. What follows the last bar is not compared.
        EXPECT_EQ(prints[0].rfind(std::string("PrintReport|Taxreport.rav|") + c.definition + "|PrinterSet.xml|", 0), 0u)
            << prints[0];
        // The print engine is scripted and opens no file, so a definition that is not installed
        // shows up only here.
        EXPECT_TRUE(std::filesystem::exists(reports + c.definition)) << reports + c.definition;
    }
}

}  // namespace
}  // namespace nonwagetest
