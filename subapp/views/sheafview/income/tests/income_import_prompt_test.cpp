// The normal-wage import offers zero wages only after rows came in: a
// cancelled import wizard asks nothing more.
#include <gtest/gtest.h>

#include "contracts/services/tax_nsr_manager.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"

namespace {

using incometest::IncomeViewTest;
using incometest::OnModal;

class IncomeImportPromptTest : public IncomeViewTest {};

TEST_F(IncomeImportPromptTest, ACancelledImportIsNotFollowedByTheZeroWageQuestion) {
    AddPeopleWithWages(1);
    AddPerson("2001", "2001", "无工资", "110101199005051234");
    auto nsr = nsraccess::TaxNsrManager();
    nsr->Clear();
    ASSERT_EQ(nsr->Init(0, nullptr), 0);
    auto* w = Open("101-02-01-01-00");
    ASSERT_NE(w, nullptr) << answer;
    // The first load asked it: a person has no row.
    // The first load asked it: a person has no row.
    EXPECT_EQ(CountSaid("question|尚有[1]名员工没有工资信息。\r\n系统将为他们生成零工资信息，是否继续？|2"), 1);
    (*ui)->ClearShown();
    bool wizard = false;
    OnModal("sheafview::Tfrm_import_config", [&](QWidget* d) {
        wizard = true;
        d->close();
    });
    EXPECT_FALSE(controller()->DoImport());
    EXPECT_TRUE(wizard);
    for (const std::string& line : Said()) EXPECT_EQ(line.find("没有工资信息"), std::string::npos) << line;
}

}  // namespace
