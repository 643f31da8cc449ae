// TTaxItemKJSB: report rows pass verification whatever their income, keep
// their own remark and deduction total, and take the extra columns of the
// restricted-share and specific-industry items they are made from.
#include <gtest/gtest.h>

#include "subapp/services/tallyforge/kjsb_item.h"

namespace tallytest {

using winsys::Currency;

// Source items of the two kinds a report row takes extra columns from.
class KjsbXsgSource : public tallyforge::TTaxItem, public virtual svc::ITaxItemXSG {
    SVC_CLASS(KjsbXsgSource, tallyforge::TTaxItem)
    SVC_INTERFACES(svc::ITaxItemXSG)
public:
    // The three amounts differ so that the copy test can tell which getter feeds which report
    // column: 100 must arrive in CCYZ, 7.5 in YXKCSF, and 107.5, the sum of both, in SQKCXMHJ.
    winsys::Currency GetXSGYZ() override { return Currency::ParseOr("100"); }
    winsys::Currency GetHLSF() override { return Currency::ParseOr("7.5"); }
    winsys::Currency GetYZSFHJ() override { return Currency::ParseOr("107.5"); }
};
// Forwards to the base item's list, so this kind adds no property names of its own and a report
// row has to read its amounts through the interface.
inline const svcbase::PropList& KjsbXsgSource::StaticProps() { return tallyforge::TTaxItem::StaticProps(); }

class KjsbTdhySource : public tallyforge::TTaxItem, public virtual svc::ITaxItemTDHY {
    SVC_CLASS(KjsbTdhySource, tallyforge::TTaxItem)
    SVC_INTERFACES(svc::ITaxItemTDHY)
public:
    // Chosen to differ from the YNSSDE of 1 that the copy test stores in the same item, so the
    // copied value shows which of the two was used.
    winsys::Currency GetYYNSSDE() override { return Currency::ParseOr("4321"); }
};
inline const svcbase::PropList& KjsbTdhySource::StaticProps() { return tallyforge::TTaxItem::StaticProps(); }

namespace {

TEST(TaxItemKJSB, PassesVerificationWithZeroOrNegativeIncome) {
    for (const char* sre : {"0", "-5", "10"}) {
        svc::Ref<tallyforge::TTaxItemKJSB> row(new tallyforge::TTaxItemKJSB());
        row->SRE_CJ = Currency::ParseOr(sre);
        row->SJYNSE = Currency::ParseOr("-1");
        std::string field = "untouched";
        EXPECT_EQ(row->Verify(field, ""), 0) << sre;
    }
}

TEST(TaxItemKJSB, RemarkAndDeductionTotalAreTheRowsOwn) {
    svc::Ref<tallyforge::TTaxItemKJSB> row(new tallyforge::TTaxItemKJSB());
    row->SetBZ("备注");
    // The same object seen through the general interface: the remark must read alike there and by
    // property name.
    svc::Ref<svc::ITaxItem> asItem(row);
    EXPECT_EQ(asItem->GetBZ(), "备注");
    EXPECT_EQ(row->GetPropTextByName("BZ"), "备注");
    // Written as text by name, the amount has to reach both the interface getter and the row's own
    // field; a second copy of the column would leave one of them at zero.
    row->SetPropTextByName("SQKCXMHJ", "12.34");
    EXPECT_EQ(asItem->GetSQKCXMHJ(), Currency::ParseOr("12.34"));
    EXPECT_EQ(row->rowSQKCXMHJ, Currency::ParseOr("12.34"));
    // Each name is published once.
    int bz = 0;
    // Adds 1 for each matching name, so a BZ published by both the base item and the report row
    // would give 2.
    for (int i = 0; i < row->GetPropCount(); ++i) bz += row->GetPropName(i) == "BZ";
    EXPECT_EQ(bz, 1);
}

TEST(TaxItemKJSB, TakesTheExtraColumnsOfItsSourceKind) {
    svc::Ref<KjsbXsgSource> xsg(new KjsbXsgSource());
    xsg->SDXM = "0904";
    xsg->YNSE = Currency::ParseOr("20");
    svc::Ref<tallyforge::TTaxItemKJSB> a(new tallyforge::TTaxItemKJSB());
    a->AssignFrom(xsg.get());
    EXPECT_EQ(a->GetCCYZ(), Currency::ParseOr("100"));
    EXPECT_EQ(a->GetYXKCSF(), Currency::ParseOr("7.5"));
    EXPECT_EQ(a->GetSQKCXMHJ(), Currency::ParseOr("107.5"));
    EXPECT_EQ(a->YNSE, Currency::ParseOr("20"));

    svc::Ref<KjsbTdhySource> tdhy(new KjsbTdhySource());
    tdhy->YNSSDE = Currency::ParseOr("1");
    svc::Ref<tallyforge::TTaxItemKJSB> b(new tallyforge::TTaxItemKJSB());
    b->AssignFrom(tdhy.get());
    // The interface's 4321 wins over the item's own YNSSDE of 1.
    EXPECT_EQ(b->YNSSDE, Currency::ParseOr("4321"));
    EXPECT_EQ(b->GetCCYZ(), Currency());

    // Implements neither extra interface: its plain YNSSDE of 55 is copied as it stands and the
    // restricted-share columns stay at their default.
    svc::Ref<tallyforge::TTaxItem> plain(new tallyforge::TTaxItem());
    plain->YNSSDE = Currency::ParseOr("55");
    svc::Ref<tallyforge::TTaxItemKJSB> c(new tallyforge::TTaxItemKJSB());
    c->AssignFrom(plain.get());
    EXPECT_EQ(c->YNSSDE, Currency::ParseOr("55"));
    EXPECT_EQ(c->GetCCYZ(), Currency());
    EXPECT_EQ(c->GetYXKCSF(), Currency());
}

TEST(TaxItemKJSB, ComputesNothingAndOffersNoRates) {
    svc::Ref<tallyforge::TTaxItemKJSB> row(new tallyforge::TTaxItemKJSB());
    row->SDYF = "201812";
    row->SRE_CJ = row->SRE = Currency::ParseOr("10000");
    row->SL = Currency::ParseOr("20");
    // A preset tax and rate beside a real income: CalcTax must report success and still leave 745
    // and 20 alone.
    row->YNSE = Currency::ParseOr("745");
    EXPECT_EQ(row->CalcTax(""), 0);
    EXPECT_EQ(row->YNSE, Currency::ParseOr("745"));
    EXPECT_EQ(row->SL, Currency::ParseOr("20"));
    // Both outputs start with other values, so the empty list and the selection of -1 must have
    // been written by the call.
    std::string list = "x";
    int selected = 0;
    EXPECT_EQ(row->GetSLList(list, selected), 0);
    EXPECT_EQ(list, "");
    EXPECT_EQ(selected, -1);
}

}  // namespace
}  // namespace tallytest
