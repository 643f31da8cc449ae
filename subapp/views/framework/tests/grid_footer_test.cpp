// The grid's footer: display formats, sums in fixed point, minimum, maximum,
// average and record count, the owner's own value, and the frame that keeps
// rows, footer and range bars in step.
#include <gtest/gtest.h>

#include "grid_test_rows.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/framework/display_format.h"

using namespace viewfw;
using gridtest::GridFixture;
using gridtest::Money;
using gridtest::RowSpec;

TEST(DisplayFormat, SectionsDigitPlacesThousandsAndLiterals) {
    struct Case {
        const char* format;
        const char* value;
        const char* shown;
    };
    const Case cases[] = {
        {"#,##0.00;-#,##0.00", "1234567.891", "1,234,567.89"},
        {"#,##0.00;-#,##0.00", "-1234.5", "-1,234.50"},
        {"#,##0.00;-#,##0.00", "0", "0.00"},
        {"#,##0.00;-#,##0.00", "999.995", "1,000.00"},
        {"#,##0.00;-#,##0.00", "-0.004", "0.00"},   // shows as zero: no minus
        {"记录数：0", "3", "记录数：3"},
        {"记录数：0", "12", "记录数：12"},
        {"MAX=0.00;MAX=-0.00", "-5", "MAX=-5.00"},
        {"0.00", "-5", "-5.00"},                    // no negative section: a minus in front
        {"0.00;;'零'", "0", "零"},
        {",0.00", "1234", "1,234.00"},
        {"#.##", "0.5", ".5"},
        {"0.0#", "2.5", "2.5"},
        {"000", "7", "007"},
        {"0", "12.5", "13"},
        {"'¥',0.00", "98765.4", "¥98,765.40"},
        {"#,##0.00", "922337203685477.5807", "922,337,203,685,477.58"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.format, Money(c.value)), c.shown) << c.format << " " << c.value;
}

TEST(DisplayFormat, DefaultsFollowTheValueKindAndSummaryType) {
    using K = TSummaryValue;
    EXPECT_EQ(DefaultDisplayFormat(K::Amount, 1), "¥,0.00;-¥,0.00");
    EXPECT_EQ(DefaultDisplayFormat(K::Amount, 3), "MAX=¥,0.00;MAX=-¥,0.00");
    EXPECT_EQ(DefaultDisplayFormat(K::Number, 2), "MIN=0.00;MIN=-0.00");
    EXPECT_EQ(DefaultDisplayFormat(K::Number, 5), "AVG=0.00;AVG=-0.00");
    EXPECT_EQ(DefaultDisplayFormat(K::Date, 2), "MIN=");
    EXPECT_EQ(DefaultDisplayFormat(K::Amount, 4), "0");
    EXPECT_EQ(CurrencyDisplayFormat({2, "US$.", 3}), ",0.00 US$'.'");
    EXPECT_EQ(CurrencyDisplayFormat({0, "", 0}), ",0.");

    EXPECT_EQ(FormatSummaryValue(K::Of(K::Amount, Money("-1234.5")), 1, ""), "-¥1,234.50");
    EXPECT_EQ(FormatSummaryValue(K::Of(K::Integer, Money("3")), 4, ""), "3");
    EXPECT_EQ(FormatSummaryValue({}, 1, "0.00"), "");
    K day;
    day.kind = K::Date;
    day.date = svcbase::EncodeDate(2024, 1, 5);
    EXPECT_EQ(FormatSummaryValue(day, 2, ""), "MIN=2024-01-05");
    day.date += 0.5;
    EXPECT_EQ(FormatSummaryValue(day, 3, ""), "MAX=2024-01-05 12:00:00");
}

namespace {

void BuildFooterGrid(GridFixture& f) {
    TVSTColumn* name = f.AddColumn("姓名", "XM");
    name->Footer->SummaryType = 4;
    name->Footer->DisplayFormat = "记录数：0";
    TVSTColumn* sre = f.AddColumn("收入额", "SRE");
    sre->DataType = 2;
    sre->Footer->SummaryType = 1;
    sre->Footer->DisplayFormat = "#,##0.00;-#,##0.00";
    sre->Footer->Alignment = 1;
    f.AddColumn("年龄", "NL");
    f.AddColumn("备注", "BZ");
    f.grid->BuildGrid();
}

// Reads SRE as nothing, so the sum falls back to the row's own text.
class NullAmounts : public TPropValueObject {
public:
    TPropVariant GetPropValue(svc::IBusinessObject* row, const std::string& name) override {
        if (name == "SRE") return {};
        return TPropValueObject::GetPropValue(row, name);
    }
};

}  // namespace

TEST(GridFooter, RecordCountOverThreeRowsReadsRecordCount3) {
    GridFixture f;
    BuildFooterGrid(f);
    f.SetRows({});
    EXPECT_EQ(f.FooterCell(0), "");   // no rows: empty footer cells
    f.SetRows({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    f.Show();
    EXPECT_EQ(f.grid->SummaryValues[0], "记录数：3");
    EXPECT_EQ(f.FooterCell(0), "记录数：3");
    EXPECT_EQ(f.FooterCell(2), "");   // no summary under that column
}

// Views give a column a footer of its own after adding it; the footer row
// must follow the new one (the old one is gone).
TEST(GridFooter, AFooterGivenToAColumnAfterAddingItIsTheOneShown) {
    GridFixture f;
    TVSTColumn* name = f.AddColumn("姓名", "XM");
    name->Footer = std::make_unique<TVSTFooterColumn>();
    name->Footer->Column = name;
    name->Footer->SummaryType = 4;
    name->Footer->DisplayFormat = "记录数：0";
    f.AddColumn("收入额", "SRE");
    ASSERT_EQ(f.grid->Columns.FooterColumns().front(), name->Footer.get());
    f.grid->BuildGrid();
    f.SetRows({{"a", "1"}, {"b", "2"}});
    f.Show();
    EXPECT_EQ(f.FooterCell(0), "记录数：2");
}

TEST(GridFooter, AmountSumsAreFixedPointAndFormatted) {
    struct Case {
        std::vector<const char*> amounts;
        const char* shown;
    };
    // Half-way cases that a sum in binary floating point rounds the other way.
    const Case cases[] = {
        {{"1.115"}, "1.12"},
        {{"-2500", "1.005"}, "-2,499.00"},
        {{"0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1"}, "1.00"},
        {{"1234567.8", "-0.3"}, "1,234,567.50"},
        {{"-1000", "-0.5"}, "-1,000.50"},
        {{"333333333333.33", "333333333333.33", "333333333333.33"}, "999,999,999,999.99"},
    };
    for (const Case& c : cases) {
        GridFixture f;
        BuildFooterGrid(f);
        std::vector<RowSpec> specs;
        for (const char* a : c.amounts) specs.push_back({"x", a});
        f.SetRows(specs);
        EXPECT_EQ(f.FooterCell(1), c.shown) << c.amounts.front();
    }
}

TEST(GridFooter, ANullValueSumsTheRowsOwnTextAndABadRowIsSkipped) {
    GridFixture f;
    BuildFooterGrid(f);
    f.grid->SetValueObject(new NullAmounts());
    f.SetRows({{"a", "12.5"}, {"b", "12.5"}, {"c", "12.5"}});
    EXPECT_EQ(f.FooterCell(1), "37.50");
    // A row whose text is no number is left out of the sum.
    f.grid->Columns.GetColumn(1)->PropName = "BZ";
    f.RowObject(0)->BZ = "12.5";
    f.RowObject(1)->BZ = "abc";
    f.RowObject(2)->BZ = "1";
    f.grid->SetValueObject(new NullAmounts());
    f.grid->Refresh();
    EXPECT_EQ(f.FooterCell(1), "13.50");
}

TEST(GridFooter, MinimumMaximumAverageAndTheOwnersOwnValue) {
    GridFixture f;
    BuildFooterGrid(f);
    TVSTColumn* age = f.grid->Columns.GetColumn(2);
    f.SetRows({{"a", "1", 5}, {"b", "2", 3}, {"c", "3", 8}});
    struct Case {
        uint8_t type;
        const char* format;
        const char* shown;
    };
    const Case cases[] = {{2, "0", "3"}, {3, "0", "8"}, {2, "", "MIN=3.00"}, {3, "", "MAX=8.00"},
                          {5, "", "AVG=5.33"}, {5, "0.0000", "5.3333"}, {4, "", "3"}};
    for (const Case& c : cases) {
        age->Footer->SummaryType = c.type;
        age->Footer->DisplayFormat = c.format;
        f.grid->Refresh();
        EXPECT_EQ(f.FooterCell(2), c.shown) << int(c.type) << " " << c.format;
    }
    // Ages as texts "10" and "9" still compare as numbers.
    f.grid->Columns.GetColumn(3)->Footer->SummaryType = 3;
    f.grid->Columns.GetColumn(3)->Footer->DisplayFormat = "0";
    f.RowObject(0)->BZ = "10";
    f.RowObject(1)->BZ = "9";
    f.RowObject(2)->BZ = "";
    f.grid->Refresh();
    EXPECT_EQ(f.FooterCell(3), "10");

    // A handled answer replaces that column's summary only.
    int asked = 0;
    f.grid->Events.OnFooterSum = [&](TVSTFooterColumn* col, TSummaryValue& v, bool& handled) {
        ++asked;
        if (col->Column != age) return;
        v = TSummaryValue::Of(TSummaryValue::Number, Money("42"));
        handled = true;
    };
    f.grid->Refresh();
    EXPECT_EQ(f.FooterCell(2), "42");
    EXPECT_EQ(f.FooterCell(0), "记录数：3");
    EXPECT_EQ(f.FooterCell(1), "6.00");
    // The footer off: hidden, and nothing is computed.
    f.grid->Options.SetShowFooter(false);
    asked = 0;
    f.SetRows({{"a", "7"}});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(f.Footer()->height(), 0);
    f.grid->Options.SetShowFooter(true);
    f.grid->Refresh();
    EXPECT_EQ(f.FooterCell(1), "7.00");
    EXPECT_GT(f.Footer()->height(), 0);
}

TEST(GridFrame, ANarrowGridScrollsRowsAndFooterSidewaysTogether) {
    GridFixture f(300, 240);
    BuildFooterGrid(f);
    f.SetRows({{"a", "1"}, {"b", "2"}});
    f.Show();
    TVSTFrame* frame = f.grid->Frame();
    EXPECT_EQ(frame->ContentWidth(), 4 * 120 + 40);
    ASSERT_TRUE(frame->RangeBar2->isVisible());
    EXPECT_EQ(frame->RangeBar2->Range(), 4 * 120 + 40);
    EXPECT_FALSE(frame->VBarPanel->isVisible());

    frame->RangeBar2->SetPosition(99.2);
    EXPECT_EQ(f.Main()->OffsetX(), -100);
    EXPECT_EQ(f.Footer()->OffsetX(), -100);
    EXPECT_EQ(f.Main()->OffsetY(), 0);
    // The footer moves sideways with the rows, never up or down.
    f.Footer()->SetOffsetY(-30);
    EXPECT_EQ(f.Footer()->OffsetY(), 0);
    // A wheel turn with shift on the rows brings the bar and the footer along.
    QWheelEvent wheel(QPointF(50, 50), f.Main()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.Main(), &wheel);
    EXPECT_GT(f.Main()->OffsetX(), -100);
    EXPECT_EQ(f.Footer()->OffsetX(), f.Main()->OffsetX());
    EXPECT_EQ(int(frame->RangeBar2->Position()), -f.Main()->OffsetX());
    kit::SaveSnapshot(f.parent.get(), vftest::SnapshotFolder(), "grid_frame_scrolled");
}

TEST(GridFrame, TheVerticalBarShowsOnlyWhenTheRowsDoNotFit) {
    GridFixture f(600, 300);
    BuildFooterGrid(f);
    f.SetRows({{"a"}, {"b"}, {"c"}});
    f.Show();
    TVSTFrame* frame = f.grid->Frame();
    // 3 rows of 18 + 2 and 50 more fit in 300 less header and footer.
    EXPECT_EQ(frame->ContentHeight(), 3 * 20 + 50);
    EXPECT_FALSE(frame->VBarPanel->isVisible());
    f.parent->resize(600, 120);
    vftest::Pump(20);
    EXPECT_TRUE(frame->VBarPanel->isVisible());
    EXPECT_EQ(frame->RangeBar1->Range(), f.Footer()->height() + frame->ContentHeight());
    EXPECT_EQ(f.Main()->width(), 600 - frame->VBarPanel->width());
    f.parent->resize(600, 300);
    vftest::Pump(20);
    EXPECT_FALSE(frame->VBarPanel->isVisible());
}

TEST(GridFrame, ScrollEditMessageMovesRowsFooterAndBarsThenEditsTheFocusedCell) {
    GridFixture f(300, 240);
    BuildFooterGrid(f);
    f.grid->Columns.GetColumn(3)->Editable = true;
    f.grid->Editable = true;
    f.SetRows({{"a", "1"}, {"b", "2"}});
    f.Show();
    f.Main()->SetFocusedNode(f.Row(1));
    f.Main()->SetFocusedColumn(3);
    // An editor that moves on to another column posts WM_USER+779 to the rows.
    winsys::PostMessage(f.Main()->Handle(), winsys::WM_USER + 779, 150, 0);
    winsys::PumpMessages();
    TVSTFrame* frame = f.grid->Frame();
    EXPECT_EQ(f.Main()->OffsetX(), -150);
    EXPECT_EQ(f.Footer()->OffsetX(), -150);
    EXPECT_EQ(frame->RangeBar2->Position(), 150.0);
    EXPECT_EQ(frame->RangeBar1->Position(), 0.0);
    EXPECT_TRUE(f.Main()->IsEditing());
    EXPECT_EQ(f.Main()->EditColumn(), 3);
    // Moving the bar ends the edit.
    frame->RangeBar2->SetPosition(0);
    EXPECT_FALSE(f.Main()->IsEditing());
    EXPECT_EQ(f.Main()->OffsetX(), 0);
}
