// The host's close question to an income list (sent before the settings
// close the business tabs): a value still being typed into a cell asks the
// clerk whether to store it, and "取消" keeps the list open with the value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "contracts/portal/view_module_exports.h"
#include "platform/testkit/qt_modal.h"
#include "platform/winsys/window.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"

namespace {

using incometest::IncomeViewTest;

class IncomeCloseQueryTest : public IncomeViewTest {
protected:
    int Column(const std::string& prop) {
        for (int i = 0; i < grid()->Columns.Count(); ++i)
            if (grid()->Columns[i]->PropName == prop) return i;
        return -1;
    }
    bool MayClose() {
        portal::TViewCloseQuery query;
        winsys::SendMessage(window->Handle(), portal::kViewCloseQueryMsg, 0, reinterpret_cast<winsys::LPARAM>(&query));
        return query.CanClose;
    }
};

TEST_F(IncomeCloseQueryTest, ATypedCellAsksAndIsKeptOnCancelAndStoredOnSave) {
    AddPeopleWithWages(1);
    ASSERT_NE(Open("101-02-01-01-00"), nullptr) << answer;
    (*ui)->ClearShown();
    EXPECT_TRUE(MayClose()) << "nothing typed: no question";
    EXPECT_TRUE(Said().empty());

    viewfw::TVSTStringTree* tree = grid()->vstMain();
    ASSERT_TRUE(tree->EditNode(tree->GetFirst(), Column("SRE_CJ")));
    auto* editor = tree->findChild<viewfw::TITSEdit*>(QStringLiteral("TaxCellEditBox"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12000"));

    (*ui)->QueueAnswer(3);   // 取消
    EXPECT_FALSE(MayClose());
    EXPECT_TRUE(tree->IsEditing()) << "the typed value is still there";
    EXPECT_EQ(CountSaid("choice|提示消息|您的数据尚未保存,是否保存?|保存;不保存;取消|3"), 1);

    (*ui)->QueueAnswer(1);   // 保存
    EXPECT_TRUE(MayClose());
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_EQ(Scalar("SELECT SRE_CJ FROM ZCGZXJMXB"), "12000");
}

// The page's own close button ("关闭窗口") went through the framework's close
// alone, so the clerk landed on the main view: it leads back to the income overview.
TEST_F(IncomeCloseQueryTest, ThePagesCloseButtonClosesTheListAndOpensTheIncomeOverview) {
    ASSERT_NE(Open("101-02-01-01-00"), nullptr) << answer;
    const std::string overview = "OpenFunction|" + globalvars::GetSubAppInfo()->GetCode() + "101-02-00-01-00";
    (*platform)->SetAnswer("OpenFunction:" + globalvars::GetSubAppInfo()->GetCode() + "101-02-00-01-00", "");
    (*platform)->ClearCalls();
    QPointer<QWidget> list = window;
    window->spToolPageClose->click();
    EXPECT_TRUE(testkit::WaitFor([&] { return !list || !list->isVisible(); }));
    const auto calls = (*platform)->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), overview), 1) << ::testing::PrintToString(calls);
}

// In the Tavrin2 run mode "报表报送" opened the income forms page for every
// list; it opens the report submission of the list's own report.
TEST_F(IncomeCloseQueryTest, TheReportSubmissionButtonOpensTheSubmissionOfTheListsOwnReport) {
    SetRunMode("Tavrin2");
    AddPeopleWithWages(1);
    ASSERT_NE(Open("101-02-01-01-00"), nullptr) << answer;
    const std::string code = globalvars::GetSubAppInfo()->GetCode() + "103-02-00-00-00";
    (*platform)->SetAnswer("OpenFunction:" + code, "");
    (*platform)->ClearCalls();
    // The window names its item as the Tavrin2 mode's controller does.
    window->lblBBInfo->setText(QString::fromStdString(svcbase::GetTaxService()->GetTaxZCGZXJManager()->GetSDXMName()));
    window->btnSBBBSClick();
    const auto calls = (*platform)->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OpenFunction|" + code + "|BBLB=SB0603"), 1)
        << ::testing::PrintToString(calls) << ::testing::PrintToString(Said());
    SetRunMode("");
}

}  // namespace
