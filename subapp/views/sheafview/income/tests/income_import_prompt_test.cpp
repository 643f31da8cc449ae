// The normal-wage import offers zero wages only after rows came in: a
// cancelled import wizard asks nothing more, and neither does an import
// whose rows could not be stored. In the tax-management mode the batch
// zero-wage dialog takes the place of the question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "contracts/services/tax_item_stock_annuity.h"
#include "contracts/services/tax_nsr_manager.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/views/sheafview/importer/import_config_form.h"
#include "subapp/views/sheafview/incomemodes/batch_zero_wage.h"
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

TEST_F(IncomeImportPromptTest, InTheTaxManagementModeTheBatchDialogReplacesTheZeroWageQuestion) {
    AddPeopleWithWages(1);
    AddPerson("2001", "2001", "无工资", "110101199005051234");
    auto nsr = nsraccess::TaxNsrManager();
    nsr->Clear();
    ASSERT_EQ(nsr->Init(0, nullptr), 0);
    SetRunMode("97");   // the tax-management program
    bool shown = false;
    OnModal<sheafview::incomemodes::TFrmPLGXZero>([&](sheafview::incomemodes::TFrmPLGXZero* d) {
        shown = true;
        ASSERT_EQ(d->Rows().size(), 1u);
        EXPECT_EQ(d->Rows()[0].nsr->GetXM(), "无工资");
        // No income at all: as the box stands the person would be made
        // abnormal; the clerk wants a zero wage instead.
        QTest::mouseClick(d->chkNoSalary, Qt::LeftButton, {}, QPoint(6, d->chkNoSalary->height() / 2));
        EXPECT_EQ(d->Rows()[0].gxfs, sheafview::incomemodes::kZeroWageMode);
        d->SetRowChecked(0, true);
        (*ui)->QueueAnswer(svc::kAnswerOK);
        QTest::mouseClick(d->btnQuery, Qt::LeftButton, {}, QPoint(5, 5));
    });
    auto* w = Open("101-02-01-01-00");
    SetRunMode("");
    ASSERT_NE(w, nullptr) << answer;
    EXPECT_TRUE(shown);
    EXPECT_EQ(CountSaid("question|尚有[1]名员工没有工资信息。\r\n系统将为他们生成零工资信息，是否继续？|2"), 0);
    EXPECT_EQ(CountSaid("message|系统已根据纳税人基本信息生成了[202402]月份的工资薪金数据，请检查！"), 1);
    EXPECT_EQ(controller()->Manager()->GetTaxItems()->GetCount(), 2) << "the list shows the zero wage";
}

TEST_F(IncomeImportPromptTest, AnImportWhoseRowsWereNotStoredIsNotDoneAndAsksNoZeroWages) {
    AddPerson("1001", "001", "张三", "110101199003070010");
    AddPerson("2001", "2001", "无工资", "110101199005051234");
    auto nsr = nsraccess::TaxNsrManager();
    nsr->Clear();
    ASSERT_EQ(nsr->Init(0, nullptr), 0);
    auto* w = Open("101-02-01-01-00");
    ASSERT_NE(w, nullptr) << answer;
    const std::string book = Workbook("wages.xlsx", {{"工号", "姓名", "证照类型", "证照号码", "收入额"},
                                                     {"001", "张三", "居民身份证", "110101199003070010", "10000"}});
    // The database refuses every new wage row, as a full disk would.
    Exec("CREATE TRIGGER refuse_wages BEFORE INSERT ON ZCGZXJMXB BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    (*ui)->ClearShown();
    OnWageWizardImports(book);
    (*ui)->QueueAnswer(1);   // 继续导入
    EXPECT_FALSE(controller()->DoImport());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDYF='202402'"), "0");
    for (const std::string& line : Said()) EXPECT_EQ(line.find("没有工资信息"), std::string::npos) << line;
}

// The annuity receipts import through the event their manager was given,
// when it has one: the import menu stays closed and the list is read again.
TEST_F(IncomeImportPromptTest, TheAnnuityReceiptImportRunsTheManagersImportEventAndReloads) {
    AddPerson("3001", "3001", "年金领取人", "110101199003031234");
    auto* w = Open("101-02-01-10-00");
    ASSERT_NE(w, nullptr) << answer;
    ASSERT_EQ(grid()->DataList.size(), 0u);
    auto annuity = svc::QueryIntf<svc::ITaxNJLQManager>(controller()->Manager());
    ASSERT_TRUE(annuity);
    int calls = 0;
    annuity->SetNJLQEvent([&](svc::IInterface* sender) {
        ++calls;
        EXPECT_EQ(sender, nullptr);
        Exec("INSERT INTO NJLQB(KJYWRID, WYID, NSRID, SDXM, QSRQ, ZZRQ, SDYF, KJYF, CBBZ, BBLB, SRE, SRE_CJ, FTYFS) "
             "VALUES(7, 'N-3001', '3001', '0112', '2024-02-01', '2024-02-29', '202402', '202403', 0, 'SB0603', "
             "12000, 12000, 1)");
    });
    QTest::mouseClick(w->BtnImport, Qt::LeftButton);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no import menu";
    EXPECT_EQ(grid()->DataList.size(), 1u);
    annuity->SetNJLQEvent({});
}

}  // namespace
