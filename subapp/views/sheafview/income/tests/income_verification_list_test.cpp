// The income list's first load of an undeclared month lists the rows whose
// taxpayer fails the check in "纳税基础信息校验结果", each with its reason;
// "清除" deletes them, and a row it could not delete stays listed with a
// message instead of a reported success.
#include <gtest/gtest.h>

#include <QTest>

#include "subapp/views/framework/prop_value.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"
#include "subapp/views/sheafview/incomemodes/tax_item_error_list.h"

namespace {

using incometest::IncomeViewTest;
using incometest::OnModal;
using sheafview::incomemodes::TFrmErrorTaxItemList;

class IncomeVerificationListTest : public IncomeViewTest {
protected:
    // A wage row of the month whose taxpayer is no longer on record.
    void OrphanWage() {
        Exec("INSERT INTO ZCGZXJMXB(KJYWRID, WYID, GH, XM, ZZLX, ZZHM, NSRID, SDXM, QSRQ, ZZRQ, SDYF, KJYF, CBBZ, "
             "BBLB, SRE, SRE_CJ, FYKCBZ) VALUES(7, 'W-GONE', '099', '离职者', ?, '110101198001011234', 'GONE1', "
             "'0101', '2024-02-01', '2024-02-29', '202402', '202403', 0, 'SB0603', 8000, 8000, 5000)",
             {card_});
    }
    std::string StoredOrphans() { return Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE NSRID='GONE1'"); }
    // The reason the dialog shows for its only row.
    static std::string Reason(TFrmErrorTaxItemList* d) {
        viewfw::TVSTGridViewer* g = d->Grid();
        if (g->DataList.size() != 1) return "<" + std::to_string(g->DataList.size()) + " rows>";
        return viewfw::PropVariantText(g->ValueObject()->GetPropValue(g->DataList[0], "ERRORMSG"));
    }
};

TEST_F(IncomeVerificationListTest, TheFirstLoadListsARowWithoutItsTaxpayerAndClearDeletesIt) {
    AddPeopleWithWages(1);
    OrphanWage();
    bool shown = false;
    OnModal<TFrmErrorTaxItemList>([&](TFrmErrorTaxItemList* d) {
        shown = true;
        EXPECT_EQ(d->windowTitle().toStdString(), "正常工资薪金_纳税基础信息校验结果");
        EXPECT_EQ(Reason(d), "当前企业没有证照号码为[110101198001011234]的人员信息，请检查。");
        (*ui)->QueueAnswer(svc::kAnswerYes);
        QTest::mouseClick(d->btnClear, Qt::LeftButton, {}, QPoint(5, 5));
    });
    ASSERT_TRUE(Open("101-02-01-01-00")) << answer;
    EXPECT_TRUE(shown);
    EXPECT_EQ(CountSaid("question|确定清除校验结果数据吗|" + std::to_string(svc::kAnswerYes)), 1);
    EXPECT_EQ(StoredOrphans(), "0") << "清除 deleted the row";
    EXPECT_EQ(controller()->Manager()->GetTaxItems()->GetCount(), 1) << "the list shows the employee's wage only";
}

TEST_F(IncomeVerificationListTest, ARowClearCannotDeleteStaysListedAndTheClerkIsTold) {
    AddPeopleWithWages(1);
    OrphanWage();
    bool stayed = false;
    OnModal<TFrmErrorTaxItemList>([&](TFrmErrorTaxItemList* d) {
        // Another window deleted the row meanwhile: nothing matches it.
        Exec("DELETE FROM ZCGZXJMXB WHERE NSRID='GONE1'");
        (*ui)->QueueAnswer(svc::kAnswerYes);
        QTest::mouseClick(d->btnClear, Qt::LeftButton, {}, QPoint(5, 5));
        stayed = d->isVisible();
        EXPECT_EQ(d->Grid()->DataList.size(), 1u);
        EXPECT_EQ(CountSaid("message|有[1]条数据未能清除，仍列在校验结果中。"), 1);
        QTest::mouseClick(d->ITSSpeedButton1, Qt::LeftButton, {}, QPoint(5, 5));
    });
    ASSERT_TRUE(Open("101-02-01-01-00")) << answer;
    EXPECT_TRUE(stayed) << "the dialog stays open with the row";
}

TEST_F(IncomeVerificationListTest, AMonthWhoseRowsAllPassShowsNoList) {
    AddPeopleWithWages(2);
    ASSERT_TRUE(Open("101-02-01-01-00")) << answer;
    EXPECT_EQ(controller()->Manager()->GetTaxItems()->GetCount(), 2);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<TFrmErrorTaxItemList*>(w), nullptr);
}

}  // namespace
