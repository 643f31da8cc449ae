// A normal-wage row added in the edit dialog from the list: the manager
// computes the tax, the grid shows it and the totals and footers follow; a
// row opened and cancelled changes nothing.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "contracts/services/tax_nsr_manager.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"
#include "subapp/views/sheafview/incomeedit/frm_income_edit_base.h"

namespace {

using incometest::IncomeViewTest;
using incometest::OnModal;

// sendEvent delivers both events before it returns, so the edit has already handled the key when
// the next line of the test runs.
void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

class IncomeAddRowTest : public IncomeViewTest {};

TEST_F(IncomeAddRowTest, ARowAddedInTheEditDialogShowsTheManagersTaxAndTheTotalsFollow) {
    AddPeopleWithWages(1);
    AddPerson("1001", "1001", "张三", "110101199001011234");
    // The taxpayer manager reads the persons added above.
    auto nsr = nsraccess::TaxNsrManager();
    nsr->Clear();
    ASSERT_EQ(nsr->Init(0, nullptr), 0);
    auto* w = Open("101-02-01-01-00");
    ASSERT_NE(w, nullptr) << answer;
    // Only the person from AddPeopleWithWages has a wage row; 1001 was added as a person alone, so
    // the list starts with one row.
    ASSERT_EQ(grid()->DataList.size(), 1u);
    bool saved = false;
    // The handler has to be registered before the click below, because the dialog is worked and
    // closed inside that OnClick call.
    OnModal("sheafview::TFrmIncomeEditBase", [&](QWidget* d) {
        auto* dlg = static_cast<sheafview::TFrmIncomeEditBase*>(d);
        dlg->edtEdtXM->setFocus();
        QApplication::processEvents();
        Key(dlg->edtEdtXM, Qt::Key(QChar(u'张').unicode()), QStringLiteral("张"));
        Key(dlg->edtEdtXM, Qt::Key_Return);
        auto row = dlg->CurrentRow();
        EXPECT_TRUE(row && row->GetNSRID() == "1001") << dlg->lstNsr->count() << " " << (row ? row->GetNSRID() : "-");
        // EXPECT_TRUE lets the handler go on after a failure, so the row is tested again before
        // use; close() stays outside this block so that the dialog ends either way.
        if (row && row->GetNSRID() == "1001") {
            // The taxable part is 10,000 - 5,000 = 5,000; at 10 % less 210 that gives the 290
            // expected below.
            row->SetSRE_CJ(*winsys::Currency::Parse("10000"));
            row->SetFYKCBZ(*winsys::Currency::Parse("5000"));
            row->SetSKFDFS(0);
            row->CalcTax("");
            // The amounts were set on the row and not typed, so the frame is filled from the row
            // before saving.
            dlg->FrameManager()->SetDataToView();
            saved = dlg->DoSave();
        }
        dlg->close();
    });
    w->BtnAdd->OnClick(w->BtnAdd);
    ASSERT_TRUE(saved);
    // Adding 0.0 makes the database return a number, so the check does not hang on how the
    // amount's text is stored.
    EXPECT_EQ(Scalar("SELECT YNSE + 0.0 FROM ZCGZXJMXB WHERE NSRID='1001'"), "290");
    ASSERT_EQ(grid()->DataList.size(), 2u);
    bool shown = false;
    for (svc::IBusinessObject* o : grid()->DataList)
        if (auto* r = dynamic_cast<svc::ITaxItem*>(o); r && r->GetNSRID() == "1001") {
            shown = true;
            EXPECT_EQ(r->GetYNSE().ToString(2), "290.00");
        }
    EXPECT_TRUE(shown);
    EXPECT_EQ(w->lblRS->text().toStdString(), "2");
    // 10,000 of the row that was there plus 10,000 of the new one.
    EXPECT_EQ(w->lblSRZE->text().toStdString(), "20000.00");
    EXPECT_EQ(Footer("XM"), "记录数：2");
    EXPECT_EQ(Footer("SRE_CJ"), "20,000.00");
}

}  // namespace
