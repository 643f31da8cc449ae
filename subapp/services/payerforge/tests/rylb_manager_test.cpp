// Person categories: scoped to the current agent, the default flag kept in
// one transaction, clash checks, numbers read back padded, and the four
// standard categories made once and only when all four are stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subapp/services/payerforge/rylb_manager.h"
#include "subapp/services/payerforge/tests/side_fixture.h"

namespace {

using payerforge::TRYLBManager;

// Stores person categories through TRYLBManager and checks the results mainly with plain SQL on
// the fixture's own connection, so the manager's answers are not the only evidence. The manager
// works for whichever agent is current, which is why tests switch agents with SetAgent between
// calls. Each test starts from a new database with agent 7 current. Besides the rows, the standard
// categories leave a per-agent marker in the system configuration, and the last two tests check
// both together.
class PersonCategories : public sidetest::SideTest {
protected:
    svc::Ref<svc::IRYLBManager> Manager() { return svc::Ref<svc::IRYLBManager>(new TRYLBManager()); }
    // Builds the item in memory only; nothing reaches the table until it is passed to SaveObject
    // or SetDefault. The number is text, so a leading zero as in "05" matters.
    static svc::Ref<svc::INSRLBItem> Category(svc::IRYLBManager* m, const std::string& lbbh, const std::string& lbmc,
                                              int sfmr = 0) {
        auto c = m->NewNSRLBItem();
        c->SetLBBH(lbbh);
        c->SetLBMC(lbmc);
        c->SetSFMR(sfmr);
        return c;
    }
    // The agent's id is part of the section name, for example NSGL7, so each agent has its own
    // marker. "0" is also the answer when the key is absent.
    std::string Marker(int agent) {
        return globalvars::GetSubAppInfo()->ReadSysConfigFile("NSGL" + std::to_string(agent), "RYLBInit", "0");
    }
};

TEST_F(PersonCategories, HighestNumberAndListBelongToTheCurrentAgent) {
    auto m = Manager();
    ASSERT_EQ(m->SaveObject(svc::kRYLBInsert, Category(m.get(), "05", "司机").get(), nullptr), 0);
    SetAgent(8, "91310000MA1TEST08");
    auto other = Manager();
    // Agent 8 gets the higher number on purpose: a query that ignored the agent would return "09"
    // instead of "05".
    ASSERT_EQ(other->SaveObject(svc::kRYLBInsert, Category(other.get(), "09", "厨师").get(), nullptr), 0);
    SetAgent(7, "91310000MA1TEST07");
    std::string top;
    EXPECT_EQ(m->SelectMaxLBBH(top), 0);
    EXPECT_EQ(top, "05");
    svc::Ref<svc::INSRLBItems> list;
    ASSERT_EQ(m->LoadObject(list), 0);
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetNSRLBItem(0)->GetLBMC(), "司机");
}

TEST_F(PersonCategories, HighestNumberOfAnAgentWithoutCategoriesIsZeroZero) {
    auto m = Manager();
    // Starts with a junk value to show that the call overwrites it even when there are no rows.
    std::string top = "x";
    EXPECT_EQ(m->SelectMaxLBBH(top), 0);
    EXPECT_EQ(top, "00");
}

TEST_F(PersonCategories, NewDefaultClearsTheOtherDefaultsOfTheAgentOnly) {
    // The other agent's default is stored first, so the two saves for agent 7 would clear it if
    // the update were not limited to one agent.
    SetAgent(8, "91310000MA1TEST08");
    auto other = Manager();
    ASSERT_EQ(other->SaveObject(svc::kRYLBInsert, Category(other.get(), "01", "他人默认", 1).get(), nullptr), 0);
    SetAgent(7, "91310000MA1TEST07");
    auto m = Manager();
    ASSERT_EQ(m->SaveObject(svc::kRYLBInsert, Category(m.get(), "01", "管理人员", 1).get(), nullptr), 0);
    // Saving "02" as default must take the flag from "01", leaving one default for agent 7.
    ASSERT_EQ(m->SaveObject(svc::kRYLBInsert, Category(m.get(), "02", "技术人员", 1).get(), nullptr), 0);
    EXPECT_EQ(Scalar("SELECT SFMR FROM NSGL_RYLB WHERE KJYWRID = 7 AND LBBH = '01'"), "0");
    EXPECT_EQ(Scalar("SELECT SFMR FROM NSGL_RYLB WHERE KJYWRID = 7 AND LBBH = '02'"), "1");
    EXPECT_EQ(Scalar("SELECT SFMR FROM NSGL_RYLB WHERE KJYWRID = 8"), "1");
    std::string name = "unchanged";
    m->GetMRLBMC(name);
    EXPECT_EQ(name, "技术人员");
}

TEST_F(PersonCategories, SetDefaultKeepsTheFlagOfTheCategoryItself) {
    auto m = Manager();
    ASSERT_EQ(m->SaveObject(svc::kRYLBInsert, Category(m.get(), "01", "管理人员", 1).get(), nullptr), 0);
    auto second = Category(m.get(), "02", "技术人员", 1);
    // Written past the manager, so "01" and "02" both carry the flag when SetDefault runs; it has
    // to clear the first without clearing its own category.
    Exec("INSERT INTO NSGL_RYLB(KJYWRID, LBBH, LBMC, SFMR) VALUES (7, '02', '技术人员', 1)");
    ASSERT_EQ(m->SetDefault(second.get()), 0);
    EXPECT_EQ(Scalar("SELECT SFMR FROM NSGL_RYLB WHERE LBBH = '02'"), "1");
    EXPECT_EQ(Scalar("SELECT SFMR FROM NSGL_RYLB WHERE LBBH = '01'"), "0");
}

TEST_F(PersonCategories, NamesWithApostrophesAreStoredIntact) {
    auto m = Manager();
    // An apostrophe would end a quoted SQL literal early, so insert and update must both carry the
    // name through as data.
    ASSERT_EQ(m->SaveObject(svc::kRYLBInsert, Category(m.get(), "03", "O'Brien's team").get(), nullptr), 0);
    EXPECT_EQ(Scalar("SELECT LBMC FROM NSGL_RYLB WHERE LBBH = '03'"), "O'Brien's team");
    auto c = Category(m.get(), "03", "d'Arcy");
    ASSERT_EQ(m->SaveObject(svc::kRYLBUpdate, c.get(), nullptr), 0);
    EXPECT_EQ(Scalar("SELECT LBMC FROM NSGL_RYLB WHERE LBBH = '03'"), "d'Arcy");
    ASSERT_EQ(m->SaveObject(svc::kRYLBDelete, c.get(), nullptr), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSGL_RYLB"), "0");
    EXPECT_EQ(m->GetNSRLBItems()->GetCount(), 0);
}

TEST_F(PersonCategories, ClashesByNumberOrName) {
    auto m = Manager();
    ASSERT_EQ(m->SaveObject(svc::kRYLBInsert, Category(m.get(), "01", "管理人员").get(), nullptr), 0);
    ASSERT_EQ(m->SaveObject(svc::kRYLBInsert, Category(m.get(), "02", "技术人员").get(), nullptr), 0);
    struct Case {
        const char* kind;
        std::string lbbh, lbmc;
        int result;
    };
    // The result reads the other way round from a usual status: 0 means a clash was found and -1
    // means none. An insert clashes on either number or name. An update of "01" may keep its own
    // name or take an unused one, but not "技术人员", which belongs to "02". A delete reports no clash
    // even though its row exists.
    const std::vector<Case> cases = {
        {svc::kRYLBInsert, "01", "新类别", 0},       {svc::kRYLBInsert, "09", "技术人员", 0},
        {svc::kRYLBInsert, "09", "新类别", -1},      {svc::kRYLBUpdate, "01", "管理人员", -1},
        {svc::kRYLBUpdate, "01", "技术人员", 0},     {svc::kRYLBUpdate, "01", "改名", -1},
        {svc::kRYLBDelete, "01", "管理人员", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m->CheckRepeat(Category(m.get(), c.lbbh, c.lbmc).get(), c.kind), c.result)
            << c.kind << c.lbbh << c.lbmc;
}

TEST_F(PersonCategories, NumbersReadBackPaddedAndCompareAsIntegers) {
    // Stored without padding: '1' must read back as "01", while '12' stays as it is.
    Exec("INSERT INTO NSGL_RYLB(KJYWRID, LBBH, LBMC, SFMR) VALUES (7, '1', '管理人员', 0)");
    Exec("INSERT INTO NSGL_RYLB(KJYWRID, LBBH, LBMC, SFMR) VALUES (7, '12', '销售人员', 0)");
    auto m = Manager();
    auto list = m->GetNSRLBItems();
    std::string name, number;
    list->GetNameByID("01", name);
    EXPECT_EQ(name, "管理人员");
    // The variable still holds the name found before, so the empty result shows that an unknown
    // number clears it.
    list->GetNameByID("7", name);
    EXPECT_EQ(name, "");
    list->GetIDByName("管理人员", number);
    EXPECT_EQ(number, "01");
    // Numbers are compared as integers, so text that cannot be converted throws instead of
    // counting as not found.
    EXPECT_THROW(list->GetNameByID("A", name), std::invalid_argument);
    EXPECT_EQ(m->GetLBBHList(), "01\r\n12\r\n");
    EXPECT_EQ(m->GetLBMCList(), "管理人员\r\n销售人员\r\n");
    std::string def = "unchanged";
    m->GetMRLBMC(def);
    // With no default category the argument is left untouched, unlike the lookup by number, which
    // empties it.
    EXPECT_EQ(def, "unchanged");
}

TEST_F(PersonCategories, StandardCategoriesAreMadeOncePerAgent) {
    auto m = Manager();
    ASSERT_EQ(m->InitDefaultRYLB(), 0);
    // The second call also succeeds but must add nothing, so the count stays at 4 and not 8.
    ASSERT_EQ(m->InitDefaultRYLB(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSGL_RYLB WHERE KJYWRID = 7"), "4");
    // The inner query sorts by number so that the joined names come out in a fixed order.
    EXPECT_EQ(Scalar("SELECT group_concat(LBMC, ',') FROM (SELECT LBMC FROM NSGL_RYLB ORDER BY LBBH)"),
              "管理人员,技术人员,销售人员,行政人员");
    EXPECT_EQ(Marker(7), "1");
    EXPECT_EQ(m->GetNSRLBItems()->GetCount(), 4);
    SetAgent(8, "91310000MA1TEST08");
    // The same manager object now writes for agent 8, so the agent is looked up at the call and
    // not fixed at construction.
    ASSERT_EQ(m->InitDefaultRYLB(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSGL_RYLB WHERE KJYWRID = 8"), "4");
}

TEST_F(PersonCategories, FailedStandardCategoriesLeaveNoMarkerAndNoRows) {
    // Refuses just one of the four names. In SQLite, ABORT undoes only the failing statement, so
    // rows from earlier inserts disappear only if the manager rolls its transaction back.
    Exec("CREATE TRIGGER RYLB_NO_SALES BEFORE INSERT ON NSGL_RYLB WHEN NEW.LBMC = '销售人员' "
         "BEGIN SELECT RAISE(ABORT, 'no'); END");
    auto m = Manager();
    EXPECT_EQ(m->InitDefaultRYLB(), -1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSGL_RYLB"), "0");
    EXPECT_EQ(Marker(7), "0");
    Exec("DROP TRIGGER RYLB_NO_SALES");
    EXPECT_EQ(m->InitDefaultRYLB(), 0);   // tried again: nothing was marked done
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSGL_RYLB"), "4");
}

}  // namespace
