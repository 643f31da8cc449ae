// The donation-ratio rule on a real incidental-income row: the list shows
// the dictionary's captions and the row's code, the deductible donation is
// typed only under "混合", an unknown code shows the first ratio without
// changing the row, and without a row nothing moves.
#include <gtest/gtest.h>

#include "contracts/services/tax_service.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/incomeframes/donation_ratio_rule.h"
#include "subapp/views/sheafview/testing/sheafview_fixture.h"

namespace {

using sheafview::incomeframes::TDonationRatioRule;

class DonationRatioRuleTest : public sheaftest::SheafviewFixture {
protected:
    void SetUp() override {
        SheafviewFixture::SetUp();
        if (HasFatalFailure()) return;
        auto incidental = svcbase::GetTaxService()->GetTaxORSDManager();
        ASSERT_TRUE(incidental);
        ASSERT_EQ(incidental->NewTaxItem(row, "1001"), 0);
        QObject::connect(&list, &QComboBox::currentIndexChanged, [this] { ++changes; });
    }
    void TearDown() override {
        row = {};
        SheafviewFixture::TearDown();
    }
    QStringList Items() const {
        QStringList out;
        for (int i = 0; i < list.count(); ++i) out << list.itemText(i);
        return out;
    }

    svc::Ref<svc::ITaxItem> row;
    viewfw::TITSComboBox list;
    viewfw::TITSEdit zykcjze;
    int changes = 0;
};

TEST_F(DonationRatioRuleTest, MixedRatioOpensTheDonationAndAnotherClosesIt) {
    row->SetYXLZJZBL(2);
    TDonationRatioRule::WriteRatioList(row.get(), &list, &zykcjze);
    EXPECT_EQ(Items(), (QStringList{"0.3", "1.0", "混合"}));
    EXPECT_EQ(list.currentText(), "混合");
    EXPECT_FALSE(zykcjze.isReadOnly());
    EXPECT_EQ(zykcjze.SideLines(), viewfw::kAllSideLines);
    EXPECT_EQ(changes, 0);  // the list's own filling is no change of the user

    list.SetItemIndex(0);
    TDonationRatioRule::ReadRatioList(row.get(), &list);
    EXPECT_EQ(row->GetYXLZJZBL(), 0);
    EXPECT_TRUE(TDonationRatioRule::BeforeRecompute(row.get(), &zykcjze));
    EXPECT_TRUE(zykcjze.isReadOnly());
    EXPECT_EQ(zykcjze.SideLines(), 0);
}

TEST_F(DonationRatioRuleTest, AnUnknownCodeShowsTheFirstRatioAndTheRowKeepsIt) {
    row->SetYXLZJZBL(5);
    TDonationRatioRule::WriteRatioList(row.get(), &list, &zykcjze);
    EXPECT_EQ(list.currentText(), "0.3");
    EXPECT_TRUE(zykcjze.isReadOnly());
    EXPECT_EQ(row->GetYXLZJZBL(), 5);
    TDonationRatioRule::ReadRatioList(row.get(), &list);
    EXPECT_EQ(row->GetYXLZJZBL(), 0);
}

TEST_F(DonationRatioRuleTest, WithoutARowTheListKeepsWhatItShows) {
    list.addItems({"x", "y"});
    list.SetItemIndex(1);
    TDonationRatioRule::WriteRatioList(nullptr, &list, &zykcjze);
    TDonationRatioRule::ReadRatioList(nullptr, &list);
    EXPECT_EQ(Items(), (QStringList{"x", "y"}));
    EXPECT_EQ(list.currentText(), "y");
    EXPECT_FALSE(TDonationRatioRule::BeforeRecompute(nullptr, &zykcjze));
}

}  // namespace
