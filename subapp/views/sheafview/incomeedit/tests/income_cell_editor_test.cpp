// The income grid's cell editor over the normal-wage manager's columns: a
// changed income saved through the manager, an unchanged text, a refused
// value that leaves the list's row as it was, and Enter moving on.
#include <gtest/gtest.h>

#include <QApplication>

#include "subapp/views/framework/vst_model.h"
#include "subapp/views/framework/vst_tree.h"
#include "subapp/views/sheafview/incomeedit/income_cell_editor.h"
#include "income_edit_fixture.h"

namespace incomeedittest {
namespace {

// Runs the cell editor in a real tree whose single node stands for one wage row, already computed
// and inserted in the database. SetUp takes five of the manager's columns at most and notes their
// property names in the same order, so a test can turn a name into a column number. Each test
// opens an edit on a cell, changes the editor's text and ends the edit, then compares the row, the
// database and the kinds collected from the editor's callback. The tree holds a plain pointer to
// the row, so the row has to outlive it.
class IncomeCellEditorTest : public IncomeEditFixture {
protected:
    void SetUp() override {
        IncomeEditFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before wage is used.
        if (HasFatalFailure()) return;
        UseMonth("201901");
        ASSERT_EQ(wage->Init(0), 0);
        row = NewWageRow(true);
        row->SetSRE_CJ(Money("10000"));
        row->SetFYKCBZ(Money("5000"));
        ASSERT_EQ(row->CalcTax(""), 0);
        auto list = wage->CreateTaxItems();
        list->AddTaxItem(row.get());
        ASSERT_EQ(wage->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0);
        // The grid: the name, then the editable amounts of the manager's columns.
        auto infos = wage->GetColumnInfos();
        ASSERT_TRUE(infos);
        tree = std::make_unique<viewfw::TVSTStringTree>();
        tree->resize(4000, 300);
        auto* model = tree->Model();
        for (int i = 0; i < infos->GetCount(); ++i) {
            auto info = infos->GetItem(i);
            const std::string prop = info->GetPropName();
            // Columns left out get neither a model column nor a props entry, which keeps the two
            // numberings equal.
            if (prop != "XM" && prop != "SRE_CJ" && prop != "ZFGJJ" && prop != "YNSE" && prop != "BZ") continue;
            model->AddColumn().Text = QString::fromStdString(info->GetCaption());
            props.push_back(prop);
        }
        model->ColumnsChanged();
        ASSERT_GE(props.size(), 4u);
        model->OnInitNode = [this](viewfw::TVSTNode*, viewfw::TVSTNode* node) {
            node->Data = static_cast<svc::IBusinessObject*>(row.get());
        };
        // Cell text is looked up by the column's caption, the one thing the model column keeps
        // from the manager's column info.
        model->OnGetText = [this](viewfw::TVSTNode*, int column, QString& text) {
            text = QString::fromStdString(
                wage->GetTextByCaption(row.get(), tree->Model()->Column(column).Text.toStdString()));
        };
        tree->OnCreateEditor = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode*, int,
                                      std::unique_ptr<viewfw::IVTEditLink>& link) {
            link = std::make_unique<sheafview::TPropertyEditLink_TaxBase>(
                wage.get(), nullptr, [this](int kind) { saved.push_back(kind); });
        };
        tree->SetRootNodeCount(1);
        tree->show();
    }
    void TearDown() override {
        // The tree goes first, as its node and callbacks still refer to row and wage.
        tree.reset();
        row = {};
        IncomeEditFixture::TearDown();
    }
    int Column(const std::string& prop) {
        for (size_t i = 0; i < props.size(); ++i)
            if (props[i] == prop) return int(i);
        // -1 when the manager offers no such column; the remark test relies on this to skip.
        return -1;
    }
    viewfw::TITSEdit* Editor() {
        // Null while no edit is open. The box belongs to the current edit, so the tests fetch it
        // anew instead of keeping it.
        return tree->findChild<viewfw::TITSEdit*>(QStringLiteral("TaxCellEditBox"), Qt::FindDirectChildrenOnly);
    }
    std::string Stored(const char* column) {
        // Adding 0.0 makes the database return a computed number, so the comparison doesn't depend
        // on how the column stores the amount.
        return Scalar(std::string("SELECT ") + column + " + 0.0 FROM ZCGZXJMXB WHERE NSRID='1001'");
    }

    svc::Ref<svc::ITaxItem> row;
    std::unique_ptr<viewfw::TVSTStringTree> tree;
    std::vector<std::string> props;
    std::vector<int> saved;
};

TEST_F(IncomeCellEditorTest, AChangedIncomeIsComputedAndSavedThroughTheManager) {
    auto* node = tree->GetFirst();
    ASSERT_TRUE(tree->EditNode(node, Column("SRE_CJ")));
    ASSERT_TRUE(Editor());
    EXPECT_EQ(Editor()->DecimalLength(), 2);
    Editor()->setText("12000");
    ASSERT_TRUE(tree->EndEditNode());
    EXPECT_EQ(row->GetSRE_CJ(), Money("12000"));
    // 12000 less 5000 leaves 7000; at 10 percent that is 700, less the quick deduction of 210
    // gives 490.
    EXPECT_EQ(row->GetYNSE(), Money("490"));
    EXPECT_EQ(Stored("YNSE"), "490");
    EXPECT_EQ(saved, std::vector<int>{1});
}

TEST_F(IncomeCellEditorTest, TheSameTextSavesNothing) {
    ASSERT_TRUE(tree->EditNode(tree->GetFirst(), Column("SRE_CJ")));
    // Ending the edit still succeeds; an unchanged text is no error, there is just nothing to
    // save.
    ASSERT_TRUE(tree->EndEditNode());
    EXPECT_TRUE(saved.empty());
}

TEST_F(IncomeCellEditorTest, ARefusedValueKeepsTheEditOpenAndTheRowAsItWas) {
    ASSERT_TRUE(tree->EditNode(tree->GetFirst(), Column("SRE_CJ")));
    Editor()->setText("-100");
    // The refusal comes back as false and the box stays, so Editor() below still finds it with the
    // text as typed.
    EXPECT_FALSE(tree->EndEditNode());
    EXPECT_EQ(row->GetSRE_CJ(), Money("10000"));
    EXPECT_EQ(Stored("SRE_CJ"), "10000");
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(Editor()->text(), "-100");
    // Closes the refused edit, which would otherwise still be open when the tree is destroyed.
    tree->CancelEditNode();
}

TEST_F(IncomeCellEditorTest, EnterMovesToTheNextEditableColumn) {
    auto* node = tree->GetFirst();
    ASSERT_TRUE(tree->EditNode(node, Column("SRE_CJ")));
    Editor()->setText("11000");
    KeyClick(Editor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(row->GetSRE_CJ(), Money("11000"));
    // Focus alone would not show that an edit was opened there; the check of EditNodeNow adds that
    // the same node is being edited again.
    EXPECT_EQ(tree->FocusedColumn(), Column("ZFGJJ"));
    EXPECT_EQ(tree->EditNodeNow(), node);
}

TEST_F(IncomeCellEditorTest, AChangeOfLetterCaseOnlyIsSaved) {
    const int bz = Column("BZ");
    if (bz < 0) GTEST_SKIP() << "no remark column in this list";
    row->SetBZ("abc");
    auto list = wage->CreateTaxItems();
    list->AddTaxItem(row.get());
    // Stores "abc" first, so that the row and the database differ from the typed "ABC" in letter
    // case alone. A comparison that ignored case would save nothing here.
    ASSERT_EQ(wage->SaveObjects(list.get(), "SAVETYPE=UPDATE;", nullptr), 0);
    ASSERT_TRUE(tree->EditNode(tree->GetFirst(), bz));
    if (Editor()->isReadOnly()) GTEST_SKIP() << "the remark column is not editable";
    Editor()->setText("ABC");
    ASSERT_TRUE(tree->EndEditNode());
    EXPECT_EQ(row->GetBZ(), "ABC");
    EXPECT_EQ(Scalar("SELECT BZ FROM ZCGZXJMXB WHERE NSRID='1001'"), "ABC");
    EXPECT_EQ(saved, std::vector<int>{1});
}

}  // namespace
}  // namespace incomeedittest
