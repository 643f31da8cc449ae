// The taxpayer record: defaults of a new person, the setters' rules, the
// unique key, data derived from a resident identity number, period
// attributes from the change records, and copying.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "contracts/services/base_funcs.h"
#include "subapp/services/codedict/base_funcs.h"
#include "subapp/services/payerforge/nsr_base.h"
#include "subapp/services/payerforge/nsr_bd_item.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/nsr_items.h"
#include "subapp/services/payerforge/tests/payer_fixture.h"
#include "subapp/services/svcbase/date_time.h"

namespace {

using payerforge::TNsrItem;

svc::Ref<svc::INsrItem> NewNsr() { return svc::Ref<svc::INsrItem>(new TNsrItem()); }

TEST(NsrItem, NewPersonDefaults) {
    auto r = NewNsr();
    EXPECT_EQ(r->GetZZLX(), "10");
    EXPECT_EQ(r->GetXB(), -1);
    EXPECT_EQ(r->GetZFD(), 1);
    EXPECT_EQ(r->GetGXBZ(), 1);
    EXPECT_TRUE(r->GetSFGY());
    EXPECT_FALSE(r->GetSFGD());
    EXPECT_EQ(r->GetNSRZT(), 0);
    EXPECT_EQ(r->GetSFWZS(), -1);
    EXPECT_EQ(r->GetDZTXFS(), "40");
    for (double d : {r->GetCSNY(), r->GetLHSJ(), r->GetYJLJSJ(), r->GetRZSGRQ(), r->GetLZRQ(), r->GetSCRJSJ()})
        EXPECT_EQ(d, svcbase::kMinDateTime);
    EXPECT_EQ(r->GetJRDWSJ(), 0);
    std::set<std::string> ids;
    for (int i = 0; i < 100; ++i) ids.insert(NewNsr()->GetNSRID());
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_FALSE(r->GetNSRID().empty());
}

TEST(NsrItem, SettersTrimAndStaffNumberLosesBlanks) {
    auto r = NewNsr();
    r->SetGH("  A B 1 ");
    EXPECT_EQ(r->GetGH(), "AB1");
    r->SetXM("  张 三\t");
    EXPECT_EQ(r->GetXM(), "张 三");
    // By name as the views set them: the same rules run.
    r->SetPropTextByName("GH", " 0 7 ");
    EXPECT_EQ(r->GetPropTextByName("GH"), "07");
    r->SetPropTextByName("YHZH", " 6222 ");
    EXPECT_EQ(r->GetYHZH(), " 6222 ");   // a plain property keeps its blanks
}

TEST(NsrItem, DocumentNumberDerivesBothIdentityForms) {
    struct Case {
        const char *zzlx, *zzhm, *sfz15, *sfz18;
    } cases[] = {
        {"10", "110105491231002", "110105491231002", "11010519491231002X"},
        {"10", "11010519491231002X", "110105491231002", "11010519491231002X"},
        {"10", "1101051949123100", "", ""},   // 16 characters: neither form
        {"208", "110105491231002", "", ""},   // another document type
    };
    for (const auto& c : cases) {
        auto r = NewNsr();
        r->SetZZLX(c.zzlx);
        r->SetZZHM(c.zzhm);
        EXPECT_EQ(r->GetSFZ15(), c.sfz15) << c.zzlx << " " << c.zzhm;
        EXPECT_EQ(r->GetSFZ18(), c.sfz18) << c.zzlx << " " << c.zzhm;
    }
}

// The record takes both forms from the base functions: a malformed number
// gets no invented check character, and its key stays its own.
TEST(NsrItem, IdentityFormsComeFromTheBaseFunctions) {
    svc::Ref<svc::IBaseFuncs> funcs = codedict::NewBaseFuncs();
    struct Case {
        const char *zzhm, *sfz15, *sfz18, *unique;
    } cases[] = {
        {"110105491231002", "110105491231002", "11010519491231002X", "10_11010519491231002X"},
        {"11010549123100A", "11010549123100A", "", "10_11010549123100A"},
        {"1101051949123100AB", "", "1101051949123100AB", "10_1101051949123100AB"},
        {"11010519491231002x", "110105491231002", "11010519491231002x", "10_11010519491231002x"},
    };
    for (const auto& c : cases) {
        auto r = NewNsr();
        r->SetZZHM(c.zzhm);
        EXPECT_EQ(r->GetSFZ15(), c.sfz15) << c.zzhm;
        EXPECT_EQ(r->GetSFZ18(), c.sfz18) << c.zzhm;
        EXPECT_EQ(r->GetUniqueID(), c.unique) << c.zzhm;
        const bool short15 = std::string(c.zzhm).size() == 15;
        EXPECT_EQ(short15 ? r->GetSFZ18() : r->GetSFZ15(),
                  short15 ? funcs->SFZ15To18(c.zzhm) : funcs->SFZ18To15(c.zzhm))
            << c.zzhm;
    }
    // Two malformed numbers are two people.
    auto list = svc::Ref<payerforge::TNsrItems>(new payerforge::TNsrItems());
    for (const char* zzhm : {"11010549123100A", "11010549123100B"}) {
        auto r = NewNsr();
        r->SetZZHM(zzhm);
        list->AddNsr(r.get());
    }
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->IndexOfZZLXZZHM("10", "11010549123100B"), 1);
}

TEST(NsrItem, UniqueIDUsesTheEighteenDigitForm) {
    auto r = NewNsr();
    r->SetZZHM("110105491231002");
    EXPECT_EQ(r->GetUniqueID(), "10_11010519491231002X");
    r->SetZZLX("208");
    r->SetZZHM("E123");
    EXPECT_EQ(r->GetUniqueID(), "208_E123");
    EXPECT_EQ(r->GetPropTextByName("UniqueID"), "208_E123");
}

TEST(NsrItem, EmptyDepartmentReadsAsUnassignedAndKeepsIt) {
    auto r = NewNsr();
    EXPECT_EQ(r->GetBMID(), "999999");
    EXPECT_EQ(r->GetPropTextByName("BMID"), "999999");
    r->SetBMID(" 000001 ");
    EXPECT_EQ(r->GetBMID(), "000001");
}

TEST(NsrItem, SideTablePropertiesOfTheConstantList) {
    auto r = NewNsr();
    for (const char* p : {"ZFD", "RZQX", "XMZW", "YJLJDD"}) EXPECT_TRUE(r->IsNSRJCXXFBProp(p)) << p;
    for (const char* p : {"JWZFDGJ", "CSD", "JNRZDWMC", "XM", "ZF"}) EXPECT_FALSE(r->IsNSRJCXXFBProp(p)) << p;
}

TEST(NsrItem, TagParameters) {
    auto r = NewNsr();
    r->SetTagParam(svc::kNsrTagSaveType, "INSERT");
    r->SetTagParam(svc::kNsrTagState, "2");
    r->SetTagParam(svc::kNsrTagState, "1");
    EXPECT_EQ(r->GetTag(), "SAVETYPE=INSERT;STATE=1;");
    EXPECT_EQ(r->GetTagParam("state"), "1");
    EXPECT_EQ(r->GetTagParam(svc::kNsrTagVerifyProp), "");
}

TEST(NsrItem, AddYCInfoKeepsKeysUnique) {
    auto r = NewNsr();
    r->AddYCInfo("K1", "first", nullptr, 1);
    r->AddYCInfo("K1", "second", nullptr, 2);
    r->AddYCInfo("K2", "other", nullptr, 3);
    ASSERT_EQ(r->GetNsrYCInfos()->GetCount(), 2);
    EXPECT_EQ(r->GetNsrYCInfos()->GetYCInfo(0)->GetYCText(), "first");
}

TEST(NsrItem, AssignFromCopiesRangesAndSharesAnomalies) {
    auto src = NewNsr();
    src->SetZZLX("208");
    src->SetZZHM("E123");
    src->SetSFZ15("keep15");
    src->SetXM("O'Brien");
    src->SetGRGBZE(winsys::Currency::FromRaw(123456));
    svc::Ref<payerforge::TNsrBDItem> range(new payerforge::TNsrBDItem());
    range->SDYF = "202301";
    src->GetNsrBDItems()->AddBDItem(range.get());
    src->AddYCInfo("K", "t", nullptr, 0);

    auto copy = NewNsr();
    copy->AssignFrom(src.get());
    EXPECT_EQ(copy->GetNSRID(), src->GetNSRID());
    EXPECT_EQ(copy->GetUniqueID(), "208_E123");
    EXPECT_EQ(copy->GetSFZ15(), "keep15");
    EXPECT_EQ(copy->GetXM(), "O'Brien");
    EXPECT_EQ(copy->GetGRGBZE(), src->GetGRGBZE());
    ASSERT_EQ(copy->GetNsrBDItems()->GetCount(), 1);
    copy->GetNsrBDItems()->GetBDItem(0)->SetNSRZT(1);
    EXPECT_EQ(range->NSRZT, 0);
    EXPECT_EQ(copy->GetNsrYCInfos()->GetYCInfo(0).get(), src->GetNsrYCInfos()->GetYCInfo(0).get());
}

// With the global services: the current income month and agent.
class NsrItemPeriod : public payertest::PayerDbTest {};

TEST_F(NsrItemPeriod, StoreCurrentPeriodWritesTheMonthRange) {
    auto r = NewNsr();
    r->SetNSRZT(1);
    r->StoreCurrentPeriod();
    auto list = r->GetNsrBDItems();
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetBDItem(0)->GetSDYF(), "202305");
    EXPECT_EQ(r->GetSDYF(), "202305");
    EXPECT_EQ(r->GetBDYF(), "999999");
    EXPECT_EQ(r->GetNSRZT(), 1);
}

TEST_F(NsrItemPeriod, ApplyWithoutARangeOfTheMonthEmptiesOnlyTheMonths) {
    auto r = NewNsr();
    r->SetSDYF("202001");
    r->SetBDYF("202002");
    r->SetNSRZT(1);
    r->SetSFGD(true);
    r->SetSFWZS(2);
    r->ApplyCurrentPeriod();
    EXPECT_EQ(r->GetSDYF(), "");
    EXPECT_EQ(r->GetBDYF(), "");
    EXPECT_EQ(r->GetNSRZT(), 1);
    EXPECT_TRUE(r->GetSFGD());
    EXPECT_EQ(r->GetSFWZS(), 2);
}

TEST_F(NsrItemPeriod, IncreasedAndDecreasedInTheMonth) {
    auto only = NewNsr();
    only->StoreCurrentPeriod();
    EXPECT_TRUE(only->IsIncreasedInSDYF());
    EXPECT_FALSE(only->IsDecreasedInSDYF());

    auto left = NewNsr();
    SetMonth("202304");
    left->StoreCurrentPeriod();
    SetMonth("202305");
    left->SetNSRZT(1);
    left->StoreCurrentPeriod();
    ASSERT_EQ(left->GetNsrBDItems()->GetCount(), 2);
    EXPECT_FALSE(left->IsIncreasedInSDYF());
    EXPECT_TRUE(left->IsDecreasedInSDYF());

    auto none = NewNsr();
    EXPECT_FALSE(none->IsIncreasedInSDYF());
}

TEST_F(NsrItemPeriod, RefreshAllDataByZZHMTakesTheAgentsData) {
    struct Case {
        const char* phone;
        const char* expected;
    } cases[] = {{"13800138000", "13800138000"}, {"88776655", ""}};
    for (const auto& c : cases) {
        auto agent = SetAgent(7, "91310000MA1TEST07");
        agent->SetKJYWRMC("测试公司");
        agent->SetLXDH(c.phone);
        agent->SetLXDZ("上海");
        auto r = NewNsr();
        r->SetZZHM("11010519491231002X");
        ASSERT_EQ(r->RefreshAllDataByZZHM(), 0) << r->GetLastError()->GetErrorMsg();
        EXPECT_EQ(r->GetLXDH(), c.expected);
        EXPECT_EQ(r->GetGZDW(), "测试公司");
        EXPECT_EQ(r->GetLXDZ(), "上海");
        EXPECT_EQ(r->GetGJ(), "156");
        EXPECT_EQ(r->GetXB(), 2);
        EXPECT_EQ(svcbase::FormatDateTime("yyyy-MM-dd", r->GetCSNY()), "1949-12-31");
        EXPECT_EQ(r->GetSDYF(), "202305");
    }
}

TEST_F(NsrItemPeriod, RefreshAllDataByZZHMWithUnreadableBirthDateFails) {
    auto r = NewNsr();
    r->SetZZHM("110105194913310021");   // month 13
    EXPECT_EQ(r->RefreshAllDataByZZHM(), -1);
    EXPECT_EQ(r->GetLastError()->GetErrorCode(), svc::err::kUnexpected);
    EXPECT_EQ(r->GetLastError()->GetErrorMsg().rfind("[TNsrItem.RefreshAllDataByZZHM]", 0), 0u);
    EXPECT_EQ(r->GetXB(), 2);   // set before the date failed
}

}  // namespace
