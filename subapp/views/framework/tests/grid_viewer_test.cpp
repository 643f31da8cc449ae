// The grid viewer: cells through the value object, frozen columns, hidden
// columns, sorting, check boxes kept with the selection, the in-cell viewer,
// iterator and bookmark, looks.
#include <gtest/gtest.h>

#include <QPainter>
#include <stdexcept>

#include "grid_test_rows.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/property_edit_link.h"

using namespace viewfw;
using gridtest::GridFixture;
using gridtest::RowSpec;

namespace {

// Drives the whole grid through its public face and compares what the trees show, report and
// paint. Build gives the tests the same four columns in a fixed order, and the numbers 0 to 3 in
// the tests are positions in it: name, amount, age, yes/no. A test that changes column or grid
// settings afterwards calls BuildGrid or UpdateColumns where the change affects the layout, then
// loads rows, shows the form and acts. Sorting, checking, editing and moving the focus are checked
// both in the grid's state and in the events it raises.
void Build(GridFixture& f) {
    f.AddColumn("姓名", "XM");
    TVSTColumn* sre = f.AddColumn("收入额", "SRE");
    sre->DataType = 2;
    sre->Alignment = 1;
    f.AddColumn("年龄", "NL")->DataType = 1;
    TVSTColumn* yn = f.AddColumn("是否", "SFBZ");
    yn->DataType = 3;
    yn->SortType = 3;
    f.grid->BuildGrid();
}

// Ages and amounts are all different, so a cell or an edit box shows which row it came from: "20"
// and 5 belong only to row 1.
const std::vector<RowSpec> kThree = {{"王五", "300.50", 40, "1"}, {"zhang", "20", 5, "0"}, {"Li", "1000", 23, ""}};

}  // namespace

TEST(GridViewer, NilParentIsRefused) {
    try {
        // The constructor has to throw here. If it returns, FAIL records the error, and an
        // exception of another type escapes the catch and fails the test as well.
        TVSTGridViewer grid(nullptr);
        FAIL() << "built without a parent";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "AParent can not nil!");
    }
}

TEST(GridViewer, CellsComeThroughTheValueObjectAndYesNoColumnsReadAsYesOrNo) {
    GridFixture f;
    Build(f);
    // The whole text has to match: "11" reads as no although it begins with "1". The word "yes" is
    // not among the accepted spellings, and an empty value counts as no.
    const std::vector<std::pair<std::string, std::string>> yesNo = {
        {"1", "是"}, {"true", "是"}, {"TRUE", "是"}, {"True", "是"}, {"是", "是"},
        {"0", "否"}, {"", "否"}, {"yes", "否"}, {"否", "否"}, {"11", "否"}};
    std::vector<RowSpec> specs;
    for (auto& [value, shown] : yesNo) specs.push_back({"x", "1234.5", 7, value});
    f.SetRows(specs);
    ASSERT_EQ(f.Main()->RootNodeCount(), yesNo.size());
    for (size_t i = 0; i < yesNo.size(); ++i) EXPECT_EQ(f.Cell(int(i), 3), yesNo[i].second) << "value " << yesNo[i].first;
    EXPECT_EQ(f.Cell(0, 0), "x");
    EXPECT_EQ(f.Cell(0, 1), "1234.5");
    EXPECT_EQ(f.Cell(0, 2), "7");
    // A column without a property name shows nothing.
    f.grid->Columns.GetColumn(0)->PropName.clear();
    EXPECT_EQ(f.Cell(0, 0), "");
}

TEST(GridViewer, RefilledListOfTheSameLengthShowsTheNewRows) {
    GridFixture f;
    Build(f);
    f.SetRows(kThree);
    f.Show();
    // These extra references keep the first rows alive after the refill. The new rows therefore
    // cannot land on the old addresses, and a grid still holding old rows would show the old names
    // instead of touching freed memory.
    std::vector<svc::Ref<svc::IBusinessObject>> old = f.rows;
    // The owner refills the list without BeginUpdate; the grid must not
    // keep the first rows' references.
    f.rows.clear();
    f.grid->DataList.clear();
    // Three rows again, so the row count gives the grid no hint that the list has changed.
    for (const char* name : {"a", "b", "c"}) {
        auto* r = new gridtest::TRow();
        r->XM = name;
        f.rows.emplace_back(r);
        f.grid->DataList.push_back(r);
    }
    f.grid->ShowData();
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(GridViewer, OnlyTheUnbrokenLeadingRunOfFixedColumnsIsFrozen) {
    // Four columns of 120 need 480 pixels, so a form 300 wide leaves something to scroll sideways.
    GridFixture f(300, 200);
    Build(f);
    f.grid->Columns.GetColumn(0)->Fixed = true;
    f.grid->Columns.GetColumn(1)->Fixed = false;
    // Column 2 asks to be fixed but stands behind the unfixed column 1, so the run ends after
    // column 0 and the count is 1.
    f.grid->Columns.GetColumn(2)->Fixed = true;
    f.grid->BuildGrid();
    f.SetRows(kThree);
    f.Show();
    EXPECT_EQ(f.grid->MainViewer()->FixedCount, 1);
    EXPECT_TRUE(f.Main()->IsColumnFrozen(0));
    EXPECT_FALSE(f.Main()->IsColumnFrozen(2));
    EXPECT_TRUE(f.Footer()->IsColumnFrozen(0));
    EXPECT_FALSE(f.Footer()->IsColumnFrozen(2));
    // Scrolled sideways, the frozen column stays and the third moves.
    f.Main()->SetOffsetX(-100);
    EXPECT_EQ(f.Main()->ColumnLeft(0), 0);
    // Two columns of 120 stand before it, so it starts at 240 and moves to 140.
    EXPECT_EQ(f.Main()->ColumnLeft(2), 240 - 100);
    // The frozen column covers what scrolls under it.
    EXPECT_EQ(f.Main()->ColumnAt(60), 0);
}

TEST(GridViewer, AllColumnsHiddenShowsNothingUntilOneComesBack) {
    GridFixture f;
    Build(f);
    for (int i = 0; i < f.grid->Columns.Count(); ++i) f.grid->Columns.GetColumn(i)->Visible = false;
    f.grid->BuildGrid();
    f.SetRows(kThree);
    f.grid->UpdateColumns();
    EXPECT_FALSE(f.Main()->HeaderVisible());
    // DataList still holds the three rows. Only the tree nodes are gone, which is why showing a
    // column again needs no new SetRows.
    EXPECT_EQ(f.Main()->RootNodeCount(), 0u);
    EXPECT_EQ(f.Footer()->RootNodeCount(), 0u);
    f.grid->Columns.GetColumn(2)->Visible = true;
    f.grid->UpdateColumns();
    EXPECT_TRUE(f.Main()->HeaderVisible());
    EXPECT_EQ(f.Main()->RootNodeCount(), 3u);
    EXPECT_EQ(f.Footer()->RootNodeCount(), 1u);
    // Column numbers count hidden columns too: the age is still column 2 although it is the only
    // one visible.
    EXPECT_EQ(f.Cell(1, 2), "5");
}

TEST(GridViewer, HeaderClicksSortByTheColumnsRule) {
    GridFixture f;
    Build(f);
    // The amounts tell number order from text order: as text "100" would come before "9.5", as
    // numbers -3, 9.5, 20, 100 gives D, C, a, b.
    f.SetRows({{"b", "100", 10, "1"}, {"C", "9.5", 2, "0"}, {"a", "20", 30, "1"}, {"D", "-3", 30, "0"}});
    f.Show();
    // Both start with values the query must overwrite, so an untouched output cannot pass for the
    // expected "SRE" and false.
    std::string prop = "?";
    bool ascending = true;
    std::vector<std::pair<std::string, bool>> sorts;
    f.grid->Events.OnSort = [&](TVSTColumn* c, bool asc) { sorts.emplace_back(c->PropName, asc); };

    f.ClickHeader(1);   // amounts as numbers
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"D", "C", "a", "b"}));
    // A second click on the same column turns the direction round.
    f.ClickHeader(1);
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"b", "a", "C", "D"}));
    EXPECT_EQ(f.grid->GetDataSetAndColInfo(prop, ascending), 0);
    EXPECT_EQ(prop, "SRE");
    EXPECT_FALSE(ascending);

    // An order by character code would put the capitals C and D before a and b.
    f.grid->Columns.GetColumn(0)->SortType = 1;   // text without case
    f.ClickHeader(0);
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"a", "b", "C", "D"}));
    // Build gave this column SortType 3. The click must leave the order alone and raise no OnSort,
    // hence only three entries in the list below.
    f.ClickHeader(3);   // not sortable
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"a", "b", "C", "D"}));
    EXPECT_EQ(sorts, (std::vector<std::pair<std::string, bool>>{{"SRE", true}, {"SRE", false}, {"XM", true}}));

    // The owner's comparison gets the values and the upper-cased name.
    f.grid->Columns.GetColumn(2)->SortType = 2;
    std::string seen;
    f.grid->Events.OnCompare = [&](const TPropVariant& a, const TPropVariant& b, const std::string& name, int& r) {
        seen = name;
        // A negative result puts the first row ahead: ages 30 and 10 give 10 - 30 = -20, so 30
        // comes first. Both values must hold int64_t, or std::get throws.
        r = int(std::get<int64_t>(b) - std::get<int64_t>(a));   // descending ages
    };
    f.ClickHeader(2);
    EXPECT_EQ(seen, "NL");
    // Equal ages keep their order.
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"a", "D", "b", "C"}));
}

TEST(GridViewer, WithCheckBoxesTheSelectionIsWhatIsChecked) {
    GridFixture f;
    Build(f);
    f.grid->Options.SetShowCheckBox(true);
    f.grid->Options.ShowSelectAll = true;
    // Build has already laid the grid out without check boxes, so it is built again to take up the
    // new options.
    f.grid->BuildGrid();
    f.SetRows({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
    f.Show();
    TITSCheckBox* box = f.grid->Frame()->chkSelectAll;
    EXPECT_TRUE(box->isVisible());

    // A plain click starts the selection, and each Ctrl click adds a row to it: rows 0, 2 and 4.
    f.ClickCell(0, 1);
    f.ClickCell(2, 1, Qt::ControlModifier);
    f.ClickCell(4, 1, Qt::ControlModifier);
    // Joins the names in list order, so "ace" checks the order of the returned rows as well as
    // which ones they are.
    auto names = [&](const TVSTDataList& list) {
        std::string s;
        for (auto* r : list) s += static_cast<gridtest::TRow*>(r->GetObject())->XM;
        return s;
    };
    EXPECT_EQ(names(f.grid->GetCheckedData()), "ace");
    EXPECT_EQ(names(f.grid->GetSelectedData()), "ace");
    EXPECT_FALSE(box->Checked());

    // Ctrl+A checks every row, and the select-all box follows.
    vftest::Key(f.Main(), Qt::Key_A, "a", Qt::ControlModifier);
    EXPECT_EQ(names(f.grid->GetCheckedData()), "abcde");
    EXPECT_EQ(names(f.grid->GetSelectedData()), "abcde");
    EXPECT_TRUE(box->Checked());

    // Unchecking one row deselects it and unticks the box.
    f.Main()->SetCheckState(f.Row(1), Qt::Unchecked);
    EXPECT_EQ(names(f.grid->GetSelectedData()), "acde");
    EXPECT_FALSE(box->Checked());

    // The box itself checks and unchecks every row.
    box->click();
    EXPECT_EQ(names(f.grid->GetCheckedData()), "abcde");
    box->click();
    EXPECT_EQ(names(f.grid->GetCheckedData()), "");
    EXPECT_EQ(names(f.grid->GetSelectedData()), "");

    // A click on the first header does not sort with check boxes on.
    f.grid->Columns.GetColumn(0)->SortType = 1;
    f.SetRows({{"b"}, {"a"}});
    f.ClickHeader(0);
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(box->Checked());
}

TEST(GridViewer, AClickOpensTheCellViewerOnlyOnEditableColumnsOfAnEditableGrid) {
    GridFixture f;
    Build(f);
    // Both switches are needed: the grid's own and the column's. Only column 1 gets the second
    // one.
    f.grid->Editable = true;
    f.grid->Columns.GetColumn(1)->Editable = true;
    std::vector<std::string> clicks, dbl;
    f.grid->Events.SetOnClick([&](svc::IBusinessObject* r, int level) {
        clicks.push_back(static_cast<gridtest::TRow*>(r->GetObject())->XM + "/" + std::to_string(level));
    });
    f.grid->Events.SetOnDblClick([&](svc::IBusinessObject* r, int) {
        dbl.push_back(static_cast<gridtest::TRow*>(r->GetObject())->XM);
    });
    f.SetRows(kThree);
    f.Show();

    f.ClickCell(1, 2);   // not editable
    // Messages are pumped before this check too, so an editor that opens late would still be
    // caught.
    winsys::PumpMessages();
    EXPECT_FALSE(f.Main()->IsEditing());
    f.ClickCell(1, 1);
    winsys::PumpMessages();
    ASSERT_TRUE(f.Main()->IsEditing());
    EXPECT_EQ(f.Main()->EditColumn(), 1);
    // The box is a child of the tree and is found by its object name.
    auto* box = f.Main()->findChild<TITSEdit*>("PropertyEditBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), "20");
    // The box only shows the value; the user cannot type into it.
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->geometry().left(), f.Main()->ColumnLeft(1));
    // Both clicks are reported, the one that opened the viewer and the one that did not.
    EXPECT_EQ(clicks, (std::vector<std::string>{"zhang/0", "zhang/0"}));

    // A double click in the viewer reaches the owner with the row.
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(3, 3), box->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    // The event goes to the box itself, not to the tree, so the box has to pass it on for the
    // owner to hear of it.
    QApplication::sendEvent(box, &e);
    EXPECT_EQ(dbl, (std::vector<std::string>{"zhang"}));
    // Down moves to the next row and ends the edit; Escape cancels one.
    vftest::Key(box, Qt::Key_Down);
    vftest::Pump(20);
    EXPECT_FALSE(f.Main()->IsEditing());
    // Nothing has been sorted, so display row 2 and DataList[2] are the same object.
    EXPECT_EQ(f.grid->GetFocusedData(), f.grid->DataList[2]);

    // A grid that is not editable never opens it.
    f.grid->Editable = false;
    f.ClickCell(0, 1);
    winsys::PumpMessages();
    EXPECT_FALSE(f.Main()->IsEditing());
}

TEST(GridViewer, IteratorAndBookmarkMoveOverTheRows) {
    GridFixture f;
    Build(f);
    f.SetRows(kThree);
    f.Show();
    TVSTIteator* it = f.grid->Iterator();
    EXPECT_TRUE(it->Next());   // no focus yet: goes to the first row
    EXPECT_EQ(it->GetCurrentData(), f.grid->DataList[0]);
    EXPECT_TRUE(it->Next());
    EXPECT_EQ(it->GetCurrentData(), f.grid->DataList[1]);
    // The result tells whether another row follows the new position, not whether the move took
    // place. A loop that stops on false still has the last row to handle.
    EXPECT_FALSE(it->Next());   // moved to the last, nothing follows
    EXPECT_EQ(it->GetCurrentData(), f.grid->DataList[2]);
    EXPECT_FALSE(it->Next());   // at the end: nothing changes
    EXPECT_EQ(it->GetCurrentData(), f.grid->DataList[2]);
    EXPECT_TRUE(it->Prior());
    EXPECT_EQ(f.grid->GetSelectedData(), (TVSTDataList{f.grid->DataList[1]}));

    // The text is the same word whatever the row. GotoBookmark takes no argument, so the grid
    // itself remembers the position.
    EXPECT_EQ(f.grid->GetBookmark(), "Bookmark");
    it->First();
    EXPECT_EQ(f.grid->GetFocusedData(), f.grid->DataList[0]);
    int changes = 0;
    // Attached after First, so the counter sees only what GotoBookmark does. Going back restores
    // focus and selection without raising OnChange.
    f.grid->Events.SetOnChange([&](svc::IBusinessObject*) { ++changes; });
    f.grid->GotoBookmark();
    EXPECT_EQ(f.grid->GetFocusedData(), f.grid->DataList[1]);
    EXPECT_EQ(f.grid->GetSelectedData(), (TVSTDataList{f.grid->DataList[1]}));
    EXPECT_EQ(changes, 0);
}

TEST(GridViewer, StylesPaintTheirHeaderRowsAndSelection) {
    struct Case {
        int style;
        QRgb header, oddRow, firstSelected;
    };
    // Style 3 paints no row background of its own: the tree's window colour.
    const Case cases[] = {{2, 0xF2F2F2, 0xF2F2F2, 0}, {3, 0xF2F2F2, 0xFFFFFF, 0xD0EAD5}, {4, 0xF4F6F9, 0xFFFFFF, 0x3399FF}};
    for (const Case& c : cases) {
        GridFixture f(500, 260);
        Build(f);
        f.grid->ApplyStyle(c.style);
        f.grid->BuildGrid();
        f.SetRows(kThree);
        f.Show();
        // Selects row 2, which leaves row 1 unselected for the row background check.
        f.ClickCell(2, 0);
        QImage img = f.Main()->Render();
        EXPECT_EQ(f.Main()->HeaderHeight(), 36);
        EXPECT_EQ(f.Main()->DefaultNodeHeight(), 36);
        QRect head = f.Main()->HeaderColumnRect(1);
        // Three pixels in from the corner, the sample hits the background and not the cell's edge.
        EXPECT_EQ(vftest::Px(img, head.left() + 3, head.top() + 3), c.header) << "style " << c.style;
        QRect odd = f.Main()->CellRect(f.Row(1), 1);
        EXPECT_EQ(vftest::Px(img, odd.left() + 3, odd.top() + 3), c.oddRow) << "style " << c.style;
        if (c.firstSelected) {
            QRect sel = f.Main()->CellRect(f.Row(2), 1);
            EXPECT_EQ(vftest::Px(img, sel.left() + 3, sel.top() + 3), c.firstSelected) << "style " << c.style;
        }
        // Only this style gets a picture, with a frozen column and two footer summaries added. The
        // rows are loaded again after the rebuild, and the saved image is not compared with
        // anything.
        if (c.style == 3) {
            f.grid->Columns.GetColumn(0)->Fixed = true;
            f.grid->Columns.GetColumn(1)->Footer->SummaryType = 1;
            f.grid->Columns.GetColumn(1)->Footer->DisplayFormat = "#,##0.00;-#,##0.00";
            f.grid->Columns.GetColumn(0)->Footer->SummaryType = 4;
            f.grid->Columns.GetColumn(0)->Footer->DisplayFormat = "记录数：0";
            f.grid->BuildGrid();
            f.SetRows(kThree);
            f.ClickCell(1, 0);
            vftest::Pump(20);
            kit::SaveSnapshot(f.parent.get(), vftest::SnapshotFolder(), "grid_viewer_style3");
        }
    }
}
