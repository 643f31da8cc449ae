// Monthly change records: a change of a month's attributes splits, shortens
// and merges the month ranges so that they stay sorted, gapless and
// minimal, the last one open ("999999").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/winsys/text.h"
#include "subapp/services/payerforge/nsr_bd_item.h"

namespace {

using payerforge::TNsrBDItem;
using payerforge::TNsrBDItems;

// Ranges written "first-last:NSRZT", comma separated.
svc::Ref<TNsrBDItems> NsrRanges(const std::string& text) {
    svc::Ref<TNsrBDItems> list(new TNsrBDItems());
    // An empty text has to give no parts at all, as a single empty part would make substr(7, 6)
    // throw; the case with an empty list relies on this.
    for (const auto& part : winsys::Split(text, ',', false)) {
        svc::Ref<TNsrBDItem> r(new TNsrBDItem());
        // The fields sit at fixed places: "202001-202304:0" gives 202001 from 0, 202304 from 7 and
        // the number from 14 on, so every month needs exactly six characters.
        r->SDYF = part.substr(0, 6);
        r->BDYF = part.substr(7, 6);
        r->NSRZT = std::stoi(part.substr(14));
        list->AddBDItem(r.get());
    }
    return list;
}

// The inverse of NsrRanges, so a whole list is compared as one string. Just the months and NSRZT
// show in it; a difference in another attribute stays unseen.
std::string NsrRangesText(svc::INsrBDItems* list) {
    std::string out;
    for (int i = 0; i < list->GetCount(); ++i) {
        auto r = list->GetBDItem(i);
        out += (i ? "," : "") + r->GetSDYF() + "-" + r->GetBDYF() + ":" + std::to_string(r->GetNSRZT());
    }
    return out;
}

// before and after use the notation of NsrRanges. name becomes part of the test's name, so it must
// be unique and hold only letters and digits.
struct RangeCase {
    const char* name;
    const char* before;
    const char* month;
    int nsrzt;
    const char* after;
};

// The cases run as suite Cases/MonthRanges, so the plain tests below can use the name MonthRanges
// without a clash.
class MonthRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(MonthRanges, ChangeOfOneMonth) {
    const auto& c = GetParam();
    auto list = NsrRanges(c.before);
    // The new record carries no months of its own: those expected in the result come from c.month
    // and the ranges already listed.
    svc::Ref<TNsrBDItem> n(new TNsrBDItem());
    n->NSRZT = c.nsrzt;
    ASSERT_EQ(list->RefreshForMonth(n.get(), c.month), 0);
    EXPECT_EQ(NsrRangesText(list.get()), c.after);
}

// A change in an open range holds from its month to 999999, in a closed one for that month alone.
// Splitting 202001-202312 at 202305 leaves a rest from 202306, which ends at 999999 if the range
// was the last and at 202312 if another follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonthRanges,
    ::testing::Values(
        RangeCase{"EmptyListGetsOneOpenRange", "", "202305", 0, "202305-999999:0"},
        RangeCase{"OpenRangeSplitsAtTheMonth", "202001-999999:0", "202305", 1, "202001-202304:0,202305-999999:1"},
        RangeCase{"SameAttributesChangeNothing", "202001-999999:0", "202305", 0, "202001-999999:0"},
        RangeCase{"InsideClosedLastRangeSplitsInThree", "202001-202312:0", "202305", 1,
                  "202001-202304:0,202305-202305:1,202306-999999:0"},
        RangeCase{"InsideClosedRangeBeforeAnother", "202001-202312:0,202401-999999:1", "202305", 1,
                  "202001-202304:0,202305-202305:1,202306-202312:0,202401-999999:1"},
        RangeCase{"OpenRangeChangedInItsFirstMonth", "202001-202212:1,202301-999999:0", "202301", 1,
                  "202001-999999:1"},
        RangeCase{"ClosedRangeChangedInItsFirstMonth", "202301-202312:0,202401-999999:1", "202301", 1,
                  "202301-202301:1,202302-202312:0,202401-999999:1"},
        RangeCase{"ClosedRangeChangedInItsLastMonth", "202301-202312:0,202401-999999:1", "202312", 1,
                  "202301-202311:0,202312-999999:1"},
        RangeCase{"OneMonthRangeTakesTheAttributesAndMerges",
                  "202301-202304:0,202305-202305:1,202306-999999:0", "202305", 0, "202301-999999:0"},
        RangeCase{"TwoMonthRangeChangedInItsFirstMonth", "202301-202304:0,202305-202306:1,202307-999999:0",
                  "202305", 0, "202301-202305:0,202306-202306:1,202307-999999:0"},
        RangeCase{"TwoMonthRangeChangedInItsLastMonth", "202301-202304:0,202305-202306:1,202307-999999:0",
                  "202306", 0, "202301-202304:0,202305-202305:1,202306-999999:0"},
        RangeCase{"MonthBeforeEveryRangeIsAddedAndChained", "202305-999999:0", "202301", 1,
                  "202301-202304:1,202305-999999:0"},
        RangeCase{"YearBoundary", "202201-999999:0", "202301", 1, "202201-202212:0,202301-999999:1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonthRanges, NeighboursWithEqualAttributesAreMergedByNormalize) {
    auto list = NsrRanges("202301-202302:0,202303-202306:0,202307-999999:1");
    list->Normalize();
    EXPECT_EQ(NsrRangesText(list.get()), "202301-202306:0,202307-999999:1");
}

// Both end months count: 202305 to 202402 is 12 - 3 + 1 = 10. A reversed range or an unreadable
// month gives 1, not zero or an error.
TEST(MonthRanges, MonthAmount) {
    struct Case {
        const char *first, *last;
        int months;
    } cases[] = {{"202305", "202402", 10}, {"202305", "202305", 1}, {"202305", "202304", 1},
                 {"2023x5", "202402", 1}, {"202312", "202401", 2}};
    for (const auto& c : cases) {
        svc::Ref<TNsrBDItem> r(new TNsrBDItem());
        r->SDYF = c.first;
        r->BDYF = c.last;
        EXPECT_EQ(r->GetMonthAmount(), c.months) << c.first << ".." << c.last;
    }
}

// IndexOfSDYF finds the range that contains the month, not just one that starts with it: 202304
// lies in the first range, 209912 in the open one, and 202212 before both gives -1.
TEST(MonthRanges, IndexOfMonthAndCopy) {
    auto list = NsrRanges("202301-202304:0,202305-999999:1");
    EXPECT_EQ(list->IndexOfSDYF("202212"), -1);
    EXPECT_EQ(list->IndexOfSDYF("202304"), 0);
    EXPECT_EQ(list->IndexOfSDYF("209912"), 1);
    svc::Ref<TNsrBDItems> copy(new TNsrBDItems());
    copy->AssignItems(list.get());
    copy->GetBDItem(0)->SetNSRZT(1);
    EXPECT_EQ(NsrRangesText(list.get()), "202301-202304:0,202305-999999:1");
    EXPECT_EQ(NsrRangesText(copy.get()), "202301-202304:1,202305-999999:1");
    // The second record was not changed, so only its address can tell that it was copied too and
    // is not shared.
    EXPECT_NE(copy->GetBDItem(1).get(), list->GetBDItem(1).get());
}

}  // namespace
