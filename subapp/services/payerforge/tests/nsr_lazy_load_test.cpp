// Taxpayers loaded as the rows of their query and made into records on first
// use: the month's list and counts read from the rows equal those of the
// records; one record per person whichever list makes it; paging, finding
// by key, deleting and saving with most persons still unmade.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "subapp/services/payerforge/nsr_items.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/payerforge/tests/nsr_manager_fixture.h"

namespace {

using nsrmgrtest::NsrManagerTest;

// How many persons of the list have their record made.
int MadeCount(svc::INsrItems* items) {
    auto* list = dynamic_cast<payerforge::TNsrItems*>(items);
    EXPECT_TRUE(list);
    int made = 0, row = -1;
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (!list->Unmade(i, row)) ++made;
    return made;
}

std::set<std::string> Ids(svc::INsrItems* items) {
    std::set<std::string> ids;
    for (int i = 0; i < items->GetCount(); ++i) ids.insert(items->GetNsrItem(i)->GetNSRID());
    return ids;
}

// What a person's record answers after a load and the month's walk.
std::string Facts(svc::INsrItem* t) {
    auto ranges = t->GetNsrBDItems();
    return t->GetNSRID() + "|" + t->GetXM() + "|" + t->GetZZLX() + "|" + t->GetZZHM() + "|" + t->GetSDYF() + "|" +
           t->GetBDYF() + "|" + std::to_string(t->GetNSRZT()) + std::to_string(t->GetSFGY()) +
           std::to_string(t->GetSFJWRY()) + std::to_string(t->GetSBZT()) + std::to_string(t->GetRZZT()) + "|" +
           std::to_string(ranges ? ranges->GetCount() : -1) + "|" + std::to_string(t->IsIncreasedInSDYF()) +
           std::to_string(t->IsDecreasedInSDYF());
}

// Agent 7: A employed since January; B with a 15-digit card, new and not
// employed in March; C a foreigner whose number has blanks around it; D
// left in March; E without ranges; F ended in January, identity check
// failed; G out in February and back in March. Agent 8's H is another's.
class NsrLazy : public NsrManagerTest {
protected:
    void SetUp() override {
        NsrManagerTest::SetUp();
        AddPerson({"A", "10", "110101199001011237", "甲", 7, "156", 0, 0, 0});
        AddPerson({"B", "10", "110101900102123", "乙", 7, "156", 0, 1, 0});
        AddPerson({"C", "208", " P1234567 ", "丙", 7, "840", 1, 2, 0});
        AddPerson({"D", "10", "110101199001031238", "丁", 7, "156", 0, 3, 0});
        AddPerson({"E", "10", "110101199001041233", "戊", 7, "156", 0, 0, 0});
        AddPerson({"F", "10", "110101199001051239", "己", 7, "156", 0, 0, 3});
        AddPerson({"G", "10", "110101199001061234", "庚", 7, "156", 0, 1, 0});
        AddPerson({"H", "10", "110101199001071230", "辛", 8, "156", 0, 0, 0});
        AddRange("A", "202401", "999999");
        AddRange("B", "202403", "999999", 0, 0);
        AddRange("C", "202402", "999999");
        AddRange("D", "202401", "202402");
        AddRange("D", "202403", "999999", 1);
        AddRange("F", "202312", "202401");
        AddRange("G", "202401", "202401");
        AddRange("G", "202402", "202402", 1);
        AddRange("G", "202403", "999999", 0);
        AddRange("H", "202401", "999999", 0, 1, 8);
        Exec("UPDATE NSRJCXXZB SET GH = 'g-' || NSRID");
    }
    svc::Ref<svc::ITaxNsrManager> Started() {
        auto m = NewManager();
        EXPECT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
        return m;
    }
};

// Init reads the month from the rows and makes no record; what the rows
// told (the month's persons and nine counters) and every record made later
// equal what a manager whose records were all made gives, for months
// before, inside and after the ranges.
TEST_F(NsrLazy, TheMonthFromTheRowsIsTheMonthOfTheRecords) {
    for (const std::string month : {"202312", "202401", "202402", "202403", "202405"}) {
        SetMonth(month);
        auto rows = Started();
        EXPECT_EQ(MadeCount(rows->GetAllNsrItems().get()), 0) << month;
        const std::vector<int> counted = Counters(rows.get());
        auto made = Started();
        auto all = made->GetAllNsrItems();
        for (int i = 0; i < all->GetCount(); ++i) all->GetNsrItem(i);
        ASSERT_EQ(made->ChangeSDYF(month), 0);
        EXPECT_EQ(counted, Counters(made.get())) << month;
        EXPECT_EQ(Ids(rows->GetNsrItems().get()), Ids(made->GetNsrItems().get())) << month;
        auto lazyAll = rows->GetAllNsrItems();
        ASSERT_EQ(lazyAll->GetCount(), all->GetCount());
        for (int i = 0; i < all->GetCount(); ++i)
            EXPECT_EQ(Facts(lazyAll->GetNsrItem(i).get()), Facts(all->GetNsrItem(i).get())) << month;
    }
}

// A person made through one list is the same record in every other list,
// whether it was changed before the other list first asked for it or after.
TEST_F(NsrLazy, APersonChangedBeforeOrAfterItsFirstUseIsOneRecordInEveryList) {
    auto m = Started();
    auto all = m->GetAllNsrItems();
    auto work = m->GetNsrItems();
    auto a = work->GetNsrItem(work->IndexOfNSRID("A"));
    a->SetXM("甲二");
    auto again = all->GetNsrItem(all->IndexOfNSRID("A"));
    EXPECT_EQ(again.get(), a.get());
    EXPECT_EQ(again->GetXM(), "甲二");
    auto c = all->GetNsrItem(all->IndexOfNSRID("C"));
    c->SetXM("丙二");
    EXPECT_EQ(work->IndexOf(c.get()), work->IndexOfNSRID("C"));
    EXPECT_EQ(work->GetNsrItem(work->IndexOfNSRID("C"))->GetXM(), "丙二");
    // An unmade person is no record anybody holds.
    auto stranger = m->NewNsrItem();
    EXPECT_EQ(all->IndexOf(stranger.get()), -1);
}

// Unmade persons are found by their unique key (a 15-digit card by its
// 18-digit form, a number by its trimmed text), NSRID and staff number
// (blanks dropped), and the look-ups make no record.
TEST_F(NsrLazy, UnmadePersonsAreFoundByTheirKeys) {
    auto m = Started();
    auto all = m->GetAllNsrItems();
    const int b = all->IndexOfZZLXZZHM("10", "110101199001021232");
    const int c = all->IndexOfZZLXZZHM("208", "P1234567");
    const int d = all->IndexOfNSRID("D");
    EXPECT_EQ(all->IndexOfZZLXZZHM("10", "110101900102123"), b);
    EXPECT_EQ(all->IndexOfNSRID("H"), -1);
    EXPECT_EQ(MadeCount(all.get()), 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(c, 0);
    ASSERT_GE(d, 0);
    EXPECT_EQ(all->GetNsrItem(b)->GetNSRID(), "B");
    EXPECT_EQ(all->GetNsrItem(c)->GetZZHM(), "P1234567");
    EXPECT_EQ(all->GetNsrItem(d)->GetXM(), "丁");
    Exec("UPDATE NSRJCXXZB SET GH = ' g G ' WHERE NSRID = 'G'");
    auto again = Started();
    auto list = again->GetAllNsrItems();
    const int g = list->IndexOfNSRID("G");
    EXPECT_FALSE(list->FindByGH("nobody"));
    EXPECT_EQ(MadeCount(list.get()), 0);
    auto found = list->FindByGH("gG");
    ASSERT_TRUE(found);
    EXPECT_EQ(found.get(), list->GetNsrItem(g).get());
    EXPECT_EQ(found->GetGH(), "gG");
    EXPECT_EQ(list->FindByGH("g-A")->GetNSRID(), "A");
}

// The month's list files its unmade persons under the hashes their rows'
// keys gave the load, and a person made and given another number under the
// new one: the row's key no longer tells for it.
TEST_F(NsrLazy, TheMonthsListFindsUnmadePersonsAndAChangedNumberByItsNewKey) {
    auto m = Started();
    auto all = m->GetAllNsrItems();
    auto work = m->GetNsrItems();
    auto a = all->GetNsrItem(all->IndexOfNSRID("A"));
    a->SetZZHM("110101199001081236");
    const int at = work->IndexOfNSRID("A");
    ASSERT_GE(at, 0);
    EXPECT_EQ(work->IndexOfZZLXZZHM("10", "110101199001081236"), at);
    EXPECT_EQ(work->IndexOfZZLXZZHM("10", "110101199001011237"), -1);
    const int b = work->IndexOfNSRID("B"), c = work->IndexOfNSRID("C");
    ASSERT_GE(b, 0);
    ASSERT_GE(c, 0);
    EXPECT_EQ(work->IndexOfZZLXZZHM("10", "110101900102123"), b);
    EXPECT_EQ(work->IndexOfZZLXZZHM("10", "110101199001021232"), b);
    EXPECT_EQ(work->IndexOfZZLXZZHM("208", "P1234567"), c);
    EXPECT_EQ(work->IndexOfZZLXZZHM("10", "110101199001071230"), -1);
    EXPECT_EQ(MadeCount(work.get()), 1);
}

// Deleting an unmade person leaves the others found where they are, its
// key free for a new person, and the list one shorter.
TEST_F(NsrLazy, DeletingAnUnmadePersonKeepsTheOthersAndFreesItsKey) {
    auto m = Started();
    auto all = m->GetAllNsrItems();
    const int count = all->GetCount();
    all->Delete(all->IndexOfNSRID("B"));
    all->Remove(all->GetNsrItem(all->IndexOfNSRID("D")).get());
    EXPECT_EQ(all->GetCount(), count - 2);
    EXPECT_EQ(all->IndexOfNSRID("B"), -1);
    EXPECT_EQ(all->IndexOfNSRID("D"), -1);
    for (const char* id : {"A", "C", "E", "F", "G"}) {
        const int at = all->IndexOfNSRID(id);
        ASSERT_GE(at, 0) << id;
        EXPECT_EQ(all->GetNsrItem(at)->GetNSRID(), id);
    }
    auto newcomer = m->NewNsrItem();
    newcomer->SetZZLX("10");
    newcomer->SetZZHM("110101199001021232");
    EXPECT_EQ(all->AddNsr(newcomer.get()), count - 2);
    EXPECT_EQ(all->IndexOfZZLXZZHM("10", "110101900102123"), count - 2);
}

// Paging a working list of unmade persons makes the records of the page
// shown only, and counts every person.
TEST_F(NsrManagerTest, PagingPastUnmadePersonsMakesOnlyThePageShown) {
    Exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 3500) "
         "INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, GXSJ, GXBZ) "
         "SELECT 7, printf('N%05d', i), '208', 'Z' || i, '人' || i, '840', 1, 1, '2024-03-01', 1 FROM k");
    Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
         "SELECT 7, NSRID, '202401', '999999', 0, 0, 1, 0, -1 FROM NSRJCXXZB");
    auto m = NewManager();
    ASSERT_EQ(m->Init(0, nullptr), 0);
    auto result = m->NewNsrItems();
    ASSERT_EQ(m->LoadObjects(result.get(), true, m->NewQueryCondition().get(), nullptr), 0);
    auto paging = m->GetPageInfo();
    ASSERT_EQ(paging->GetPageSize(), 1000);
    paging->SetPageIndex(3);
    auto page = m->GetPageNsrItems();
    ASSERT_EQ(page->GetCount(), 1000);
    for (int i = 0; i < page->GetCount(); ++i)
        ASSERT_EQ(page->GetNsrItem(i).get(), result->GetNsrItem(2000 + i).get()) << i;
    EXPECT_EQ(paging->GetRecordCount(), 3500);
    EXPECT_EQ(m->GetAllNsrItems()->GetCount(), 3500);
    // The third page's persons only.
    EXPECT_EQ(MadeCount(m->GetAllNsrItems().get()), 1000);
}

// A save after some persons were made writes the changed person and
// leaves every other row and the month's counts as they were.
TEST_F(NsrLazy, ASaveAfterSomePersonsWereMadeChangesOnlyThem) {
    auto m = Started();
    const std::string others =
        "SELECT group_concat(NSRID || XM || ZZLX || ZZHM || GH || SBZT || RZZT || SFJWRY, ',') FROM "
        "(SELECT * FROM NSRJCXXZB WHERE NSRID <> 'C' ORDER BY NSRID)";
    const std::string before = Scalar(others);
    const std::string ranges = Scalar("SELECT group_concat(NSRID || SDYF || BDYF || NSRZT || SFGY, ',') FROM "
                                      "(SELECT * FROM NSRJCXXBDB ORDER BY NSRID, SDYF)");
    const std::vector<int> counted = Counters(m.get());
    auto all = m->GetAllNsrItems();
    auto c = all->GetNsrItem(all->IndexOfNSRID("C"));
    c->SetXM("丙二");
    auto one = m->NewNsrItems();
    one->Add(c.get());
    ASSERT_EQ(m->SaveObjects(one.get(), "SAVETYPE=UPDATE;", nullptr, false), 0)
        << m->GetLastError()->GetErrorMsg();
    EXPECT_LT(MadeCount(all.get()), all->GetCount());
    EXPECT_EQ(Scalar("SELECT XM FROM NSRJCXXZB WHERE NSRID = 'C'"), "丙二");
    EXPECT_EQ(Scalar(others), before);
    EXPECT_EQ(Scalar("SELECT group_concat(NSRID || SDYF || BDYF || NSRZT || SFGY, ',') FROM "
                     "(SELECT * FROM NSRJCXXBDB ORDER BY NSRID, SDYF)"),
              ranges);
    EXPECT_EQ(Counters(m.get()), counted);
    EXPECT_EQ(Counters(Started().get()), counted);
}

}  // namespace

namespace {

// The side table's values load only for an overseas person: a domestic
// holder of another document type keeps a new record's values, whether the
// side table has a row left of him or none (a NULL payment place would read
// 0, not the new record's 1); an overseas person gets his row's values. The
// start's load, the load of everybody and the load of one person agree.
TEST_F(NsrManagerTest, SideTableValuesLoadOnlyForAnOverseasPerson) {
    AddPerson({"P1", "227", "E1001", "王五", 7, "156", 0, 0, 0});
    AddPerson({"P2", "227", "E1002", "赵六", 7, "156", 0, 0, 0});
    AddPerson({"P3", "208", "X3003", "John Smith", 7, "840", 1, 0, 0});
    for (const char* id : {"P1", "P2", "P3"}) AddRange(id, "202401", "999999");
    Exec("INSERT INTO NSRJCXXFB(KJYWRID, NSRID, XMZW, ZFD, RZQX, JWZFDGJ, JNRZDWMC, CSD, LHSJ) "
         "VALUES(7, 'P1', '旧名', 2, 30, '840', '旧单位', '纽约', '2020-01-02')");
    Exec("INSERT INTO NSRJCXXFB(KJYWRID, NSRID, XMZW, ZFD, RZQX, JWZFDGJ, JNRZDWMC, CSD, LHSJ) "
         "VALUES(7, 'P3', '史密斯', 2, 30, '840', '某公司', '纽约', '2020-01-02')");
    auto side = [](svc::INsrItem* t) {
        return t->GetXMZW() + "|" + std::to_string(t->GetZFD()) + "|" + std::to_string(t->GetRZQX()) + "|" +
               t->GetJWZFDGJ() + "|" + t->GetJNRZDWMC() + "|" + t->GetCSD() + "|" +
               std::to_string(t->GetLHSJ() == svcbase::kMinDateTime);
    };
    const std::string domestic = "|1|0||||1";
    const std::string overseas = "史密斯|2|30|840|某公司|纽约|0";
    auto check = [&](svc::INsrItems* items, const std::string& what) {
        for (const auto& [id, want] : std::vector<std::pair<std::string, std::string>>{
                 {"P1", domestic}, {"P2", domestic}, {"P3", overseas}}) {
            svc::Ref<svc::INsrItem> t;
            for (int i = 0; i < items->GetCount() && !t; ++i)
                if (items->GetNsrItem(i)->GetNSRID() == id) t = items->GetNsrItem(i);
            ASSERT_TRUE(t) << what << " " << id;
            EXPECT_EQ(side(t.get()), want) << what << " " << id;
        }
    };
    auto m = NewManager();
    ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    check(m->GetAllNsrItems().get(), "the start's load");
    svc::Ref<svc::INsrItems> all;
    ASSERT_EQ(m->QueryAllNsr(all, 7, false), 0) << m->GetLastError()->GetErrorMsg();
    check(all.get(), "the load of everybody");
    auto fresh = NewManager();
    svc::Ref<svc::INsrItems> one = fresh->NewNsrItems();
    for (const char* id : {"P1", "P2", "P3"}) {
        svc::Ref<svc::INsrItem> t;
        fresh->GetNsrItemByNsrid(id, t);
        ASSERT_TRUE(t) << id;
        one->AddNsr(t.get());
    }
    check(one.get(), "the load of one person");
}

}  // namespace

namespace {

// The staff fields only the tax-management software keeps (kind of staff,
// dates joined and started work, mobile number, the ten own fields) load
// there only: elsewhere a record keeps a new record's values, in the start's
// load, the load of everybody and the load of one person alike.
TEST_F(NsrManagerTest, StaffFieldsLoadOnlyInTheTaxManagementSoftware) {
    AddPerson({"P1", "10", "110101199001011234", "王五", 7, "156", 0, 0, 0});
    AddPerson({"P2", "208", "X3003", "John Smith", 7, "840", 1, 0, 0});
    for (const char* id : {"P1", "P2"}) AddRange(id, "202401", "999999");
    Exec("UPDATE NSRJCXXZB SET RYLB = 3, JRDWSJ = '2019-05-06', SJHM = '13800001111', ZDY1 = '甲', ZDY10 = 'Z'");
    auto staff = [](svc::INsrItem* t) {
        return std::to_string(t->GetRYLB()) + "|" + std::to_string(t->GetJRDWSJ()) + "|" + t->GetSJHM() + "|" +
               t->GetZDY1() + "|" + t->GetZDY10();
    };
    svc::Ref<svc::INsrItem> blank = NewManager()->NewNsrItem();
    const std::string fresh = staff(blank.get());
    const std::string stored = "3|" + std::to_string(svcbase::EncodeDate(2019, 5, 6)) + "|13800001111|甲|Z";
    for (bool management : {false, true}) {
        basalt::GetMainFrameDataVO()->setStringParameter("RunMode", management ? "97" : "");
        ASSERT_EQ(globalvars::GetSubAppInfo()->GetSFNSGLRJ(), management);
        const std::string want = management ? stored : fresh;
        const std::string where = management ? "tax-management software: " : "withholding client: ";
        auto check = [&](svc::INsrItems* items, const std::string& what) {
            ASSERT_EQ(items->GetCount(), 2) << where << what;
            for (int i = 0; i < items->GetCount(); ++i)
                EXPECT_EQ(staff(items->GetNsrItem(i).get()), want)
                    << where << what << " " << items->GetNsrItem(i)->GetNSRID();
        };
        auto m = NewManager();
        ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
        check(m->GetAllNsrItems().get(), "the start's load");
        svc::Ref<svc::INsrItems> all;
        ASSERT_EQ(m->QueryAllNsr(all, 7, false), 0) << m->GetLastError()->GetErrorMsg();
        check(all.get(), "the load of everybody");
        auto other = NewManager();
        svc::Ref<svc::INsrItems> one = other->NewNsrItems();
        for (const char* id : {"P1", "P2"}) {
            svc::Ref<svc::INsrItem> t;
            other->GetNsrItemByNsrid(id, t);
            ASSERT_TRUE(t) << where << id;
            one->AddNsr(t.get());
        }
        check(one.get(), "the load of one person");
    }
}

}  // namespace
