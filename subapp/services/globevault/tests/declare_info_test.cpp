// The declaration record on a keyed database: its state code and texts, the
// lazy loading of its detail rows and void records, and the save of a void
// record with its failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contracts/services/sb_info.h"
#include "subapp/services/globevault/base_global_var.h"
#include "subapp/services/globevault/declare_info.h"
#include "subapp/services/globevault/file_keys.h"
#include "subapp/services/globevault/hub_parts.h"
#include "subapp/services/globevault/kjywr_info.h"
#include "subapp/services/globevault/tests/fake_period.h"
#include "subapp/services/globevault/tests/fakes.h"

namespace {

using globevault::TDeclareInfo;
using globevault::TInvalidInfo;
using winsys::Currency;

// Builds declaration records, their detail and void rows, and lists of declarations on a scratch
// database, and checks what the getters, saves and searches make of them. The fixture replaces the
// period service with a fake one (202610, withholding month 202611); its helpers either write rows
// by SQL or build objects in memory. The helpers share one identity by default, so a row written
// by DetailRow or VoidRow belongs to the record that Record() builds. What a record has loaded
// stays with it, so a test that adds rows after reading takes a new record. DeclareNumber extends
// the fixture with an agent for the numbering tests.
class DeclareInfo : public gvtest::HubTest {
protected:
    // The base set-up goes first and the fakes are laid over it. The two months are static
    // members, so whichever FakeSBInfo the hub makes later reports the same period.
    void SetUp() override {
        HubTest::SetUp();
        gvtest::TheWorld().portalConnection = MakeDatabase(dir.file("portal.db"), "pk");
        gvtest::FakeSBInfo::month = "202610";
        gvtest::FakeSBInfo::withholdingMonth = "202611";
        // The factory makes a new object for each request. The cast to ISBInfo picks which
        // interface base the reference is taken from.
        globevault::RegisterHubPart(globevault::part::kSBInfo, [] {
            return svc::Ref<svc::IInterface>(static_cast<svc::ISBInfo*>(new gvtest::FakeSBInfo()));
        });
    }
    // Undoes SetUp from the inside out: the agent is cleared while the hub can still be reached,
    // and the fake period is unregistered so that it does not stay behind for the next test.
    void TearDown() override {
        if (auto hub = GV()) hub->SetKjywrInfo(nullptr);
        globevault::RegisterHubPart(globevault::part::kSBInfo, nullptr);
        HubTest::TearDown();
    }
    svc::Ref<svc::IDBMechanism> Con() { return GV()->GetDKDJConnection(); }
    // A failed ASSERT in a helper returns from the helper only. The test carries on with the
    // failure recorded, so later checks may fail as a consequence of the statement reported here.
    void Exec(const std::string& sql, dormath::Params params = {}) {
        auto cmd = Con()->NewCommand();
        ASSERT_TRUE(cmd->ExecSQL(sql, std::move(params))) << cmd->GetLastError();
    }
    // Gives the first column of the first row as text. The two bracketed words keep a failed
    // statement and an empty result apart from an empty cell, so an EXPECT_EQ on the result shows
    // which of them happened.
    std::string Cell(const std::string& sql, dormath::Params params = {}) {
        auto q = Con()->NewQuery();
        if (!q->OpenSQL(sql, std::move(params))) return "<error>";
        return q->Eof() ? "<none>" : q->GetFields()->GetField(0)->AsString();
    }
    // Only sets fields and stores nothing, so the SBCB and SBZFB rows a test inserts are all that
    // the record can find. The three flags default to a record for which no report has been
    // generated.
    static svc::Ref<TDeclareInfo> Record(int sbbz = 0, int sbfkbz = 0, int kkfkbz = 0) {
        svc::Ref<TDeclareInfo> r(new TDeclareInfo());
        r->SetKJYWRID(7);
        r->SetBBLB("SB0603");
        r->SetSDYF("202610");
        r->SetWYSBH("SB0603_A_1");
        r->SetSBBZ(sbbz);
        r->SetSBFKBZ(sbfkbz);
        r->SetKKFKBZ(kkfkbz);
        return r;
    }
    // RS is fixed at 2, so a total of RS is twice the number of rows. The amount is bound as text
    // and never passes through a floating-point value here.
    void DetailRow(const std::string& sdxm, int gxbz, const std::string& sre, int kjywrid = 7) {
        Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS, SRE) VALUES(?, ?, ?, ?, ?, ?, ?)",
             {int64_t{kjywrid}, std::string("202610"), std::string("SB0603"), sdxm, int64_t{gxbz}, int64_t{2}, sre});
    }
    // Writes the row past SaveObject, so a test can choose state and time freely. ZFXX is not
    // among the columns and stays at the table's default.
    void VoidRow(const std::string& zfpch, const std::string& zfsj, int zt) {
        Exec("INSERT INTO SBZFB(KJYWRID, WYSBH, ZFPCH, SDYF, KJYF, BBLB, ZFSJ, ZT) VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
             {int64_t{7}, std::string("SB0603_A_1"), zfpch, std::string("202610"), std::string("202611"),
              std::string("SB0603"), zfsj, int64_t{zt}});
    }
    // The object counterpart of VoidRow: nothing reaches the table until SaveObject is called. Two
    // objects with the same zfpch agree in their other keys as well and therefore stand for the
    // same stored void.
    static svc::Ref<TInvalidInfo> Void(const std::string& zfpch, int zt, const std::string& zfxx) {
        svc::Ref<TInvalidInfo> v(new TInvalidInfo());
        v->SetKJYWRID(7);
        v->SetWYSBH("SB0603_A_1");
        v->SetZFPCH(zfpch);
        v->SetSDYF("202610");
        v->SetKJYF("202611");
        v->SetBBLB("SB0603");
        v->SetZFSJ(svcbase::StrToDateTimeEx("2026-11-05 10:20:30"));
        v->SetZT(zt);
        v->SetZFXX(zfxx);
        return v;
    }
};

// The flags are read in steps: SBBZ decides first, SBFKBZ counts once SBBZ is 2, and KKFKBZ counts
// once SBFKBZ is 3. So 2/1/0 gives 4 whatever the payment, while 2/3/1 gives 7.
TEST_F(DeclareInfo, StateCodeAndNameFollowFlagsAndFeedback) {
    struct Case {
        int sbbz, sbfkbz, kkfkbz, code;
        const char* name;
    };
    // A failed payment (2/3/2) shares code 5 with one not yet made (2/3/0). Values outside the
    // known ones, such as 2/3/6 or 5/0/0, give -1 with an empty name instead of an error.
    std::vector<Case> cases = {
        {0, 0, 0, 0, "报表未生成"}, {1, 0, 0, 3, "待申报"},      {2, 1, 0, 4, "已申报未反馈"},
        {2, 3, 0, 5, "未扣款"},     {2, 3, 2, 5, "未扣款"},      {2, 3, 1, 7, "已扣款"},
        {2, 3, 3, 8, "无需扣款"},   {2, 3, 4, 9, "冻结扣款"},    {2, 3, 6, -1, ""},
        {3, 0, 0, 99, "已作废"},    {5, 0, 0, -1, ""},
    };
    for (auto& c : cases) {
        auto r = Record(c.sbbz, c.sbfkbz, c.kkfkbz);
        EXPECT_EQ(r->GetStateCode(), c.code) << c.sbbz << "/" << c.sbfkbz << "/" << c.kkfkbz;
        EXPECT_EQ(r->GetStateName(), c.name) << c.sbbz << "/" << c.sbfkbz << "/" << c.kkfkbz;
    }
    // The payment name tells the failure that code 5 hides. It is shown only for an accepted
    // declaration: with SBFKBZ at 1 the same KKFKBZ gives six blanks, not an empty string.
    EXPECT_EQ(Record(2, 3, 2)->GetKKFKName(), "扣款失败");
    EXPECT_EQ(Record(2, 1, 2)->GetKKFKName(), "      ");
    // Code 6 has a text of its own although no row of the table above leads to it.
    EXPECT_EQ(globevault::StateCodeToText(6), "部分扣款");
}

// A row with GXBZ 0 leaves the generated report at code 3. One row with GXBZ 1 is enough to turn
// it into 1, which asks for a new generation and forbids sending, although SBBZ itself is still 1.
TEST_F(DeclareInfo, ChangedDetailRowMakesAGeneratedReportOutOfDate) {
    DetailRow("0101", 0, "10.00");
    EXPECT_EQ(Record(1)->GetStateCode(), 3);
    DetailRow("0400", 1, "5.00");
    // The second row was inserted after the first check, so the state is asked of a new record
    // that has loaded nothing yet.
    auto r = Record(1);
    EXPECT_EQ(r->GetStateCode(), 1);
    EXPECT_TRUE(r->NeedsGeneration());
    EXPECT_FALSE(r->CanSend());
}

// The load is filtered by agent: the row of agent 8 has the same month, category and code as the
// first one and would otherwise raise the count to 3 and the amount by 99.
TEST_F(DeclareInfo, DetailRowsLoadFromTheirColumnsAndOnlyOfTheRecord) {
    DetailRow("0101", 0, "1234.5678");
    DetailRow("0400", 1, "0.01");
    DetailRow("0101", 1, "99.00", 8);  // another withholding agent
    auto items = Record()->GetSBCBItems();
    ASSERT_EQ(items->GetCount(), 2);
    EXPECT_EQ(items->GetSBCBItem(0)->GetSDXM(), "0101");
    EXPECT_EQ(items->GetSBCBItem(0)->GetSRE(), Currency::ParseOr("1234.5678"));
    EXPECT_EQ(items->GetSBCBItem(0)->GetRS(), 2);
    EXPECT_EQ(items->GetSBCBItem(0)->GetGXBZ(), 0);
    // The unique ID is put together from SDYF, BBLB and SDXM with underscores.
    EXPECT_EQ(items->GetSBCBItem(0)->GetUniqueID(), "202610_SB0603_0101");
    EXPECT_EQ(items->GetSBCBItem(1)->GetGXBZ(), 1);
    EXPECT_EQ(items->GetTotalRS(), 4);
    // The total keeps all four decimals: 1234.5678 and 0.01 make 1234.5778.
    EXPECT_EQ(items->GetTotalSRE(), Currency::ParseOr("1234.5778"));
}

// The lookup loads the rows first and returns the stored one with its own spelling, here a01 for
// A01. A code that is not there gets a new item instead of a null result, so callers can fill it
// in directly.
TEST_F(DeclareInfo, GetSBCBItemAddsAMissingCodeOnceAndFindsCaseInsensitively) {
    DetailRow("a01", 0, "1.00");
    auto r = Record();
    EXPECT_EQ(r->GetSBCBItem("A01")->GetSDXM(), "a01");
    auto added = r->GetSBCBItem("0400");
    // The new item takes month and category from the record and starts as changed.
    EXPECT_EQ(added->GetGXBZ(), 1);
    EXPECT_EQ(added->GetSDYF(), "202610");
    EXPECT_EQ(added->GetBBLB(), "SB0603");
    // Comparing the pointers shows that the second request finds the added item and does not make
    // another one.
    EXPECT_EQ(r->GetSBCBItem("0400").get(), added.get());
    EXPECT_EQ(r->GetSBCBItems()->GetCount(), 2);
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBCB"), "1");  // in memory only
}

// NewItem only creates: the count stays 0 until Add or Insert puts the items in, and the list is
// not filled from the table.
TEST_F(DeclareInfo, DetailListSearchesInsertsRemovesAndTotalsExactly) {
    auto items = Record()->NewSBCBItems();
    auto a = items->NewItem(), b = items->NewItem(), c = items->NewItem();
    EXPECT_EQ(a->GetGXBZ(), 1);
    EXPECT_EQ(items->GetCount(), 0);
    a->SetSDYF("202610"), a->SetBBLB("SB0603"), a->SetSDXM("0101x"), a->SetSRE(Currency::ParseOr("0.01"));
    b->SetSDXM("0400"), b->SetSRE(Currency::ParseOr("0.02")), b->SetRS(3);
    c->SetSDXM("0400");
    items->Add(a.get());
    items->Add(b.get());
    // Inserting at 0 moves the others up, so the order is now c, a, b. The index checks below
    // depend on it.
    items->Insert(0, c.get());
    EXPECT_EQ(items->GetSBCBItem(0).get(), c.get());
    EXPECT_EQ(items->IndexOfSDXM("0101X"), 1);
    // Both c at 0 and b at 2 carry this code.
    EXPECT_EQ(items->IndexOfSDXM("0400"), 0);  // first match
    // The search by unique ID ignores case too, in the category as well as in the code.
    EXPECT_EQ(items->IndexOfUniqueID("202610_sb0603_0101X"), 1);
    EXPECT_EQ(items->IndexOfUniqueID("nothing"), -1);
    // The amount of c was never set and adds nothing: 0.01 and 0.02 make 0.03.
    EXPECT_EQ(items->GetTotalSRE(), Currency::ParseOr("0.03"));
    EXPECT_EQ(items->GetTotalRS(), 3);
    // Remove returns the index the item had, and -1 once it is no longer in the list, so a second
    // removal does no harm.
    EXPECT_EQ(items->Remove(c.get()), 0);
    EXPECT_EQ(items->Remove(c.get()), -1);
    // Two items are left, so position 5 lies beyond the end and is refused rather than moved to
    // the last place.
    EXPECT_THROW(items->Insert(5, c.get()), std::out_of_range);
    // GetObject reaches the object behind the interface. The static_cast checks nothing at run
    // time, so it holds only as long as the list class derives from TItems.
    auto* obj = static_cast<svcbase::TItems*>(items->GetObject());
    EXPECT_TRUE(obj->Changed());
}

// The table is renamed rather than dropped so that it can come back for the second attempt on the
// same record. A failed load must not count as loaded, or the record would go on with an empty
// list.
TEST_F(DeclareInfo, FailedDetailLoadRaisesAndTheNextCallTriesAgain) {
    Exec("ALTER TABLE SBCB RENAME TO SBCB_AWAY");
    auto r = Record(1);
    try {
        r->GetSBCBItems();
        // By default FAIL records the failure and returns from the test; it does not throw and so
        // cannot end up in the catch below.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "加载申报从表信息失败！");
    }
    Exec("ALTER TABLE SBCB_AWAY RENAME TO SBCB");
    // This row is written after the failed call, so a count of 1 can only come from a second read
    // of the table.
    DetailRow("0101", 1, "1.00");
    EXPECT_EQ(r->GetSBCBItems()->GetCount(), 1);
}

// Both objects name batch P1, so the first save inserts and the second updates the same row: one
// row remains, with ZT 1 in place of 2.
TEST_F(DeclareInfo, VoidSavedInsideATransactionLoadsBackAndUpdatesItsRow) {
    // With a transaction already open, SaveObject joins it and leaves the commit to the caller.
    Con()->BeginTrans();
    EXPECT_EQ(Void("P1", 2, "处理中")->SaveObject(), 0);
    EXPECT_EQ(Void("P1", 1, "作废成功")->SaveObject(), 0);
    Con()->Commit();
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBZFB"), "1");
    auto all = Record()->GetInvalidInfos();
    ASSERT_EQ(all->GetCount(), 1);
    auto v = all->GetInvalidInfo(0);
    EXPECT_EQ(v->GetZT(), 1);
    EXPECT_EQ(v->GetZFXX(), "作废成功");
    EXPECT_EQ(v->GetKJYF(), "202611");
    // The time is compared as text down to the second, the precision in which Void gave it.
    EXPECT_EQ(svcbase::FormatDateTime("yyyy-mm-dd hh:nn:ss", v->GetZFSJ()), "2026-11-05 10:20:30");
}

// With no transaction open, SaveObject begins and commits its own, and only then is the change
// reported.
TEST_F(DeclareInfo, StandaloneVoidSaveCommitsAndTellsThePortal) {
    svc::Ref<globevault::TKjywrInfo> agent(new globevault::TKjywrInfo());
    agent->SetKJYWRID(7);
    agent->SetDJXH("10013");
    agent->SetSWDJZH("91310000AAA");
    // The hub is given a plain pointer while the test keeps its own reference. TearDown takes the
    // agent out of the hub again.
    GV()->SetKjywrInfo(agent.get());
    EXPECT_EQ(Void("P1", 1, "")->SaveObject(), 0);
    EXPECT_FALSE(Con()->InTransaction());
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBZFB"), "1");
    // Comparing the whole vector proves that there was exactly one report, made of the table name
    // and the void's month SDYF.
    EXPECT_EQ(gvtest::TheWorld().tableChanges, std::vector<std::string>{"SBZFB:202610"});
    // Inside a caller's transaction the caller commits, and nobody is told yet.
    Con()->BeginTrans();
    EXPECT_EQ(Void("P2", 1, "")->SaveObject(), 0);
    Con()->Rollback();
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBZFB"), "1");
    EXPECT_EQ(gvtest::TheWorld().tableChanges.size(), 1u);
}

// The row is there beforehand, so the save has to take the update path, which is the one the
// trigger blocks; an insert would pass it.
TEST_F(DeclareInfo, StandaloneVoidSaveThatFailsRollsItsTransactionBack) {
    VoidRow("P1", "2026-11-01 08:00:00", 2);
    Exec("CREATE TRIGGER NO_UPDATE BEFORE UPDATE ON SBZFB BEGIN SELECT RAISE(ABORT, 'locked'); END");
    EXPECT_THROW(Void("P1", 1, "作废成功")->SaveObject(), std::runtime_error);
    // Having begun the transaction itself, the save must also end it before the exception leaves.
    // An open one would swallow the next caller's work.
    EXPECT_FALSE(Con()->InTransaction());
    EXPECT_EQ(Cell("SELECT ZT FROM SBZFB WHERE ZFPCH = ?", {std::string("P1")}), "2");
    EXPECT_TRUE(gvtest::TheWorld().tableChanges.empty());
}

// The same blocked update inside a transaction of the caller. The exception carries a fixed text
// and not the database's own message, and ending the transaction is left to the caller.
TEST_F(DeclareInfo, FailedVoidUpdateRaisesAndLeavesTheOldRowWhole) {
    VoidRow("P1", "2026-11-01 08:00:00", 2);
    Exec("CREATE TRIGGER NO_UPDATE BEFORE UPDATE ON SBZFB BEGIN SELECT RAISE(ABORT, 'locked'); END");
    Con()->BeginTrans();
    try {
        Void("P1", 1, "作废成功")->SaveObject();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "更新申报作废表失败!");
    }
    Con()->Rollback();
    EXPECT_EQ(Cell("SELECT ZT FROM SBZFB WHERE ZFPCH = ?", {std::string("P1")}), "2");
}

// The save first looks for an existing row to decide between insert and update. Without the table
// that query already fails, so its text appears and not the one for updating.
TEST_F(DeclareInfo, VoidSaveWithoutTheTableRaisesTheQueryText) {
    Exec("DROP TABLE SBZFB");
    try {
        Void("P1", 1, "")->SaveObject();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "查询申报作废表失败!");
    }
}

// The first record finds no voids and shows the payment. Once there is a void, its result takes
// the place of the payment text, in the short form too.
TEST_F(DeclareInfo, StateTextsFollowTheLatestVoidThenThePaymentFeedback) {
    auto r = Record(2, 3, 1);
    EXPECT_EQ(r->GetStateText(), "申报成功,扣款成功");
    EXPECT_EQ(r->GetStateShortText(), "扣款成功");
    VoidRow("P1", "2026-11-01 08:00:00", 1);
    VoidRow("P2", "2026-11-03 08:00:00", 0);
    // A new record is needed because the first one was asked for its texts before the rows
    // existed.
    auto v = Record(2, 3, 1);
    // The latest void counts, not the best one: P2 of 3 November failed and hides the success of
    // P1 two days earlier.
    EXPECT_EQ(v->GetLastInvalidInfo()->GetZFPCH(), "P2");
    EXPECT_EQ(v->GetStateText(), "申报成功,作废失败");
    EXPECT_EQ(v->GetStateShortText(), "作废失败");
    struct Case {
        int sbbz, sbfkbz, sbfs;
        const char *longText, *shortText;
    };
    // SBFS changes only the long text of a sent declaration without an answer; the short text is
    // the same for exported and sent ones.
    std::vector<Case> cases = {
        {2, 4, 0, "申报失败", "申报失败"},        {1, 0, 0, "未申报", "未申报"},
        {2, 5, 0, "申报处理中", "申报处理中"},    {2, 0, 1, "已导出", "未反馈"},
        {2, 0, 0, "已申报未反馈", "未反馈"},
    };
    for (auto& c : cases) {
        auto x = Record(c.sbbz, c.sbfkbz);
        x->SetSBFS(c.sbfs);
        EXPECT_EQ(x->GetStateText(), c.longText) << c.sbbz << "/" << c.sbfkbz;
        EXPECT_EQ(x->GetStateShortText(), c.shortText) << c.sbbz << "/" << c.sbfkbz;
    }
}

// Every combination of flags the declaration, feedback, medium and void
// services store has a text the clerk can read, in the list and in the
// overview alike.
TEST_F(DeclareInfo, EveryStoredStateHasItsText) {
    // SBFS matters only while there is no answer: 2/0/0 reads differently with SBFS 1, but 2/3/0
    // reads the same with either value. An SBFKBZ of 4 shows the refusal under SBBZ 1 as well as
    // 2.
    struct Case {
        int sbbz, sbfkbz, kkfkbz, sbfs;
        const char *longText, *shortText;
    } cases[] = {
        {0, 0, 0, 0, "未申报", "未申报"},                       // a new record
        {1, 0, 0, 0, "未申报", "未申报"},                       // generated, or a refused send that must upgrade
        {1, 2, 0, 0, "未申报", "未申报"},                       // the office knew no such declaration
        {1, 4, 0, 0, "申报失败", "申报失败"},                   // refused
        {2, 0, 0, 0, "已申报未反馈", "未反馈"},                 // sent, answer unknown
        {2, 0, 0, 1, "已导出", "未反馈"},                       // exported for the office
        {2, 1, 0, 0, "已申报未反馈", "未反馈"},                 // receipt confirmed
        {2, 2, 0, 0, "已申报未反馈", "未反馈"},                 // receipt answered with a fault
        {2, 5, 0, 0, "申报处理中", "申报处理中"},               // the office is processing it
        {2, 4, 0, 0, "申报失败", "申报失败"},
        {2, 3, 0, 0, "申报成功,未扣款", "未扣款"},
        {2, 3, 1, 0, "申报成功,扣款成功", "扣款成功"},
        {2, 3, 2, 0, "申报成功,扣款失败", "扣款失败"},
        {2, 3, 3, 0, "申报成功,无需扣款", "无需扣款"},
        {2, 3, 4, 0, "申报成功,扣款已冻结", "扣款已冻结"},
        {2, 3, 5, 0, "申报成功,扣款处理中", "扣款处理中"},
        {2, 3, 0, 1, "申报成功,未扣款", "未扣款"},              // a medium feedback accepted it
    };
    for (const auto& c : cases) {
        auto r = Record(c.sbbz, c.sbfkbz, c.kkfkbz);
        r->SetSBFS(c.sbfs);
        // All four flags go into the failure message, since the expected texts repeat and would
        // not identify the row.
        const std::string flags = std::to_string(c.sbbz) + "/" + std::to_string(c.sbfkbz) + "/" +
                                  std::to_string(c.kkfkbz) + "/" + std::to_string(c.sbfs);
        EXPECT_EQ(r->GetStateText(), c.longText) << flags;
        EXPECT_EQ(r->GetStateShortText(), c.shortText) << flags;
    }
    // An accepted record with a void in any of its stored states.
    const struct {
        // ZT 2 and -1 both mean that the void is still running and drop the leading part about the
        // accepted declaration. The finished states 0 and 1 keep it in the long text.
        int zt;
        const char *longText, *shortText;
    } voids[] = {{2, "作废处理中", "作废处理中"}, {-1, "作废处理中", "作废处理中"},
                 {0, "申报成功,作废失败", "作废失败"}, {1, "申报成功,作废成功", "作废成功"}};
    // The rows of earlier rounds stay in the table, so each void must be later than the last: V1
    // is dated 2026-11-01 and V4 2026-11-04. The date pattern has room for one digit, which limits
    // the table to nine entries.
    int n = 0;
    for (const auto& v : voids) {
        ++n;
        VoidRow("V" + std::to_string(n), "2026-11-0" + std::to_string(n) + " 08:00:00", v.zt);
        auto r = Record(2, 3, 1);
        EXPECT_EQ(r->GetStateText(), v.longText) << v.zt;
        EXPECT_EQ(r->GetStateShortText(), v.shortText) << v.zt;
    }
}

// Unlike the detail rows, whose failed load raises, voids that cannot be read count as none: the
// getter returns an empty reference and the text falls back to the payment. A list of declarations
// can thus still be displayed.
TEST_F(DeclareInfo, LastVoidFailureIsSwallowed) {
    Exec("DROP TABLE SBZFB");
    EXPECT_FALSE(Record(2, 3, 1)->GetLastInvalidInfo());
    EXPECT_EQ(Record(2, 3, 1)->GetStateText(), "申报成功,扣款成功");
}

// A paid declaration normally needs no more feedback. The exception takes both a small amount and
// the current month 202610: 2.00 fails the first condition and 202609 the second.
TEST_F(DeclareInfo, SmallTaxOfTheCurrentMonthAlsoFetchesFeedbackWhenPaid) {
    auto r = Record(2, 3, 1);  // state 7
    r->SetSJYNSE(Currency::ParseOr("0.50"));
    EXPECT_TRUE(r->CanAutoFeedback());
    r->SetSJYNSE(Currency::ParseOr("2.00"));
    EXPECT_FALSE(r->CanAutoFeedback());
    r->SetSJYNSE(Currency::ParseOr("0.50"));
    r->SetSDYF("202609");
    EXPECT_FALSE(r->CanAutoFeedback());
    // State 4 still waits for its answer and qualifies without an amount being set.
    EXPECT_TRUE(Record(2, 1)->CanAutoFeedback());
}

// The lookup compares case, unlike the list searches by category, so a lower-case code gets the
// text for an unknown category.
TEST_F(DeclareInfo, CategoryNamesAreExactCodes) {
    EXPECT_EQ(globevault::BBLBToName("SB0603"), "扣缴所得税报告表");
    EXPECT_EQ(globevault::BBLBToName("SB0636"), "限售股转让所得报告表");
    EXPECT_EQ(globevault::BBLBToName("SB0611"), "特定行业工资薪金报告表");
    EXPECT_EQ(globevault::BBLBToName("SB0639"), "上市公司派发股息红利报告表");
    EXPECT_EQ(globevault::BBLBToName("sb0603"), "未知报表类别");
}

// AssignData copies KJYF and the figures ZFSRE and NSRS. The target keeps its own category and
// state, and the tax amount YBTSE is not carried over either.
TEST_F(DeclareInfo, ResetAndAssignDataTouchOnlyTheirColumns) {
    auto src = Record(2, 3, 1);
    src->SetKJYF("202611");
    src->SetZFSRE(Currency::ParseOr("100.25"));
    src->SetNSRS(4);
    src->SetYBTSE(Currency::ParseOr("9.00"));
    auto dst = Record(1);
    dst->SetBBLB("SB0636");
    dst->AssignData(src.get());
    EXPECT_EQ(dst->GetKJYF(), "202611");
    EXPECT_EQ(dst->GetZFSRE(), Currency::ParseOr("100.25"));
    EXPECT_EQ(dst->GetNSRS(), 4);
    EXPECT_EQ(dst->GetBBLB(), "SB0636");
    EXPECT_EQ(dst->GetSBBZ(), 1);
    EXPECT_EQ(dst->GetYBTSE(), Currency());
    // Set away from its starting value, so that the 1 found after Reset is really written by it.
    // SBCS goes back to 1 and not to 0.
    dst->SetSBCS(3);
    dst->Reset();
    EXPECT_EQ(dst->GetSBBZ(), 0);
    EXPECT_EQ(dst->GetSBCS(), 1);
    EXPECT_EQ(dst->GetZFSRE(), Currency());
    EXPECT_EQ(dst->GetNSRS(), 0);
    EXPECT_EQ(dst->GetSBSJ(), svcbase::kMinDateTime);
    // Reset clears results, not identity: the withholding month stays, and so do the month and
    // category seen in the record key.
    EXPECT_EQ(dst->GetKJYF(), "202611");
    EXPECT_EQ(dst->GetRecordKey(), "202610_SB0636_1");
}

// Properties are exchanged as text in both directions: a number set by name arrives in the typed
// getter.
TEST_F(DeclareInfo, PublishesItsColumnsAsProperties) {
    auto r = Record(2);
    r->SetSJYNSE(Currency::ParseOr("12.3456"));
    EXPECT_EQ(r->GetPropTextByName("BBLB"), "SB0603");
    EXPECT_EQ(r->GetPropTextByName("SBBZ"), "2");
    r->SetPropTextByName("NSRC", "5");
    EXPECT_EQ(r->GetNSRC(), 5);
    EXPECT_TRUE(r->HasProp("YINGKJSE"));
    // The record has several interface bases whose pointers may differ, so both sides are cast to
    // the named interface before they are compared.
    EXPECT_EQ(svc::QueryIntf<svc::IDeclareInfo>(static_cast<svc::IBusinessObject*>(r.get())).get(),
              static_cast<svc::IDeclareInfo*>(r.get()));
}

class DeclareNumber : public DeclareInfo {
protected:
    // The base set-up has to run first, because the agent is handed to the hub it prepares.
    // KJYWRBM is the agent's only value set here, and it becomes the second part of new numbers.
    void SetUp() override {
        DeclareInfo::SetUp();
        agent = svc::Ref<globevault::TKjywrInfo>(new globevault::TKjywrInfo());
        agent->SetKJYWRBM("91310000AAA");
        GV()->SetKjywrInfo(agent.get());
    }
    // The installation's system settings with the client connected to the
    // tax authority's system.
    void Connected() {
        ASSERT_TRUE(gvtest::FakeEncrypt(dir.write("plain.ini", "[SysConfig]\nConnectBIMS=1\n"),
                                        dir.str() + "/DKDJ/SysConfig.dat", globevault::DataFileKey()));
        // Makes sure that the hub has really read the enciphered file. Otherwise the connected
        // tests would go on under the standalone rules and fail in misleading places.
        ASSERT_TRUE(GV()->GetSysConfig()->GetConnectedBIMS());
    }
    // Leaves the month empty, so it comes from the fake period; an empty kjyf is filled in the
    // same way. Each call uses a new list, so no earlier declaration can affect the number.
    svc::Ref<svc::IDeclareInfo> Make(int sblx, int sbcs, const std::string& previous, const std::string& kjyf = "") {
        svc::Ref<globevault::TDeclareInfos> list(new globevault::TDeclareInfos());
        return list->MakeDeclareInfo("SB0603", sblx, sbcs, "", kjyf, previous);
    }
    svc::Ref<globevault::TKjywrInfo> agent;
};

// BBLB_KJYWRBM_<17 digits>_SBLX_NN
::testing::AssertionResult FreshNumber(const std::string& n, const std::string& tail) {
    std::string head = "SB0603_91310000AAA_";
    // The length is tested before the substr calls, which need a string at least as long as the
    // head. With the tail _0_01 the whole number has 19 + 17 + 5 = 41 characters.
    if (n.rfind(head, 0) != 0 || n.size() != head.size() + 17 + tail.size() ||
        n.substr(head.size(), 17).find_first_not_of("0123456789") != std::string::npos ||
        n.substr(head.size() + 17) != tail)
        return ::testing::AssertionFailure() << n;
    return ::testing::AssertionSuccess();
}

// The agent was given no KJYWRID, and the new record has -1. The declaration time starts at the
// minimum date, the same value Reset writes.
TEST_F(DeclareNumber, MakeTakesThePeriodMonthsAndStartingValues) {
    auto r = Make(0, 1, "");
    EXPECT_EQ(r->GetSDYF(), "202610");
    EXPECT_EQ(r->GetKJYF(), "202611");
    EXPECT_EQ(r->GetKJYWRID(), -1);
    EXPECT_EQ(r->GetSBCS(), 1);
    EXPECT_EQ(r->GetSBSJ(), svcbase::kMinDateTime);
    EXPECT_TRUE(FreshNumber(r->GetWYSBH(), "_0_01"));
}

TEST_F(DeclareNumber, StandaloneNumbersAreFreshAndEmptyWithoutAnAgent) {
    // Without the connection a previous number is ignored: nothing of SB0603_X_1_0_02 is found in
    // the result, only the count 3 as the ending.
    EXPECT_TRUE(FreshNumber(Make(0, 3, "SB0603_X_1_0_02")->GetWYSBH(), "_0_03"));
    // No agent can be had: the hub's record cannot be made.
    GV()->SetKjywrInfo(nullptr);
    // The factory returns an empty reference, so the hub cannot replace the agent just removed.
    // The number then stays empty and no exception is raised.
    globevault::RegisterHubPart(globevault::part::kKjywrInfo, [] { return svc::Ref<svc::IInterface>(); });
    EXPECT_EQ(Make(0, 1, "")->GetWYSBH(), "");
    // TearDown does not unregister this part, so it is done here. The check above is an EXPECT,
    // which does not return, so this line is reached even when it fails.
    globevault::RegisterHubPart(globevault::part::kKjywrInfo, nullptr);
}

// Type 0 continues the previous number and replaces only its last part by the count, so 3 gives
// _03 and 100 gives _100: two digits are a minimum. Spaces around the previous number are cut off.
// Type 3 ignores it and dates the number on the first day of the month after 202610, filled up
// with zeros to 17 digits.
TEST_F(DeclareNumber, ConnectedNumbersFollowTypeAndPreviousNumber) {
    Connected();
    struct Case {
        int sblx, sbcs;
        const char *previous, *kjyf, *expected;
    };
    std::vector<Case> cases = {
        {0, 3, "SB0603_A_20261101_0_02", "", "SB0603_A_20261101_0_03"},
        {0, 12, "SB0603_A_20261101_0_02", "", "SB0603_A_20261101_0_12"},
        {0, 100, "SB0603_A_20261101_0_02", "", "SB0603_A_20261101_0_100"},
        {0, 2, "  SB0603_A_X_0_01  ", "", "SB0603_A_X_0_02"},
        {3, 2, "ignored", "", "SB0603_91310000AAA_20261101000000000_3_02"},
        {1, 2, "SB0603_A_X_1_01", "202610", "SB0603_A_X_1_02"},
    };
    for (auto& c : cases) EXPECT_EQ(Make(c.sblx, c.sbcs, c.previous, c.kjyf)->GetWYSBH(), c.expected) << c.expected;
    // Type 1 keeps the previous number when the withholding month is 202610, as in the last case
    // above. Here it is the default 202611, and a fresh number is made.
    EXPECT_TRUE(FreshNumber(Make(1, 2, "SB0603_A_X_1_01")->GetWYSBH(), "_1_02"));  // KJYF differs
    // A previous number of blanks counts as none.
    EXPECT_TRUE(FreshNumber(Make(0, 1, " ")->GetWYSBH(), "_0_01"));
}

TEST_F(DeclareNumber, CorrectionNumberAfterDecemberRollsIntoTheNextYear) {
    Connected();
    svc::Ref<globevault::TDeclareInfos> list(new globevault::TDeclareInfos());
    // The month after 202612 is January 2027, so the year has to move as well; adding 1 to the
    // month alone would give a thirteenth month.
    EXPECT_EQ(list->MakeDeclareInfo("SB0603", 3, 1, "202612", "", "")->GetWYSBH(),
              "SB0603_91310000AAA_20270101000000000_3_01");
    // This text has six characters like a valid month but not six digits, and it is refused before
    // a number is made from it.
    EXPECT_THROW(list->MakeDeclareInfo("SB0603", 3, 1, "2026-1", "", ""), std::runtime_error);
}

// The searches differ on purpose in direction and in case, so the list holds two records that
// agree in month and category and differ in spelling and number.
TEST_F(DeclareInfo, ListSearchesFindLatestMonthCategoryAndFirstNumberOrAgent) {
    svc::Ref<globevault::TDeclareInfos> list(new globevault::TDeclareInfos());
    auto a = Record(), b = Record(), c = Record();
    b->SetBBLB("sb0603");
    b->SetWYSBH("SB0603_A_2");
    c->SetSDYF("202609");
    c->SetKJYWRID(9);
    list->Add(a.get());
    list->Add(c.get());
    // Inserted between the two, which gives the order a, b, c that the indexes below refer to.
    list->Insert(1, b.get());
    EXPECT_THROW(list->Insert(4, b.get()), std::out_of_range);
    // Both a and b match, as the category is compared without case; the last one wins.
    EXPECT_EQ(list->IndexOfSDYFBBLB("202610", "SB0603"), 1);
    EXPECT_EQ(list->FindDeclareInfo("202610", "SB0603").get(), static_cast<svc::IDeclareInfo*>(b.get()));
    EXPECT_FALSE(list->FindDeclareInfo("202608", "SB0603"));
    EXPECT_EQ(list->IndexOfWYSBH("SB0603_A_1"), 0);
    // Declaration numbers are compared exactly, so the lower-case form is not found.
    EXPECT_EQ(list->IndexOfWYSBH("sb0603_a_1"), -1);
    // Records a and b share agent 7, and this search returns the first, unlike the one by month
    // and category.
    EXPECT_EQ(list->IndexOfKJYWRID(7), 0);
    EXPECT_EQ(list->IndexOfKJYWRID(9), 2);
    EXPECT_EQ(list->Remove(b.get()), 1);
    EXPECT_EQ(list->Remove(b.get()), -1);
    EXPECT_EQ(list->Last().get(), static_cast<svc::IDeclareInfo*>(c.get()));
    EXPECT_TRUE(svc::QueryIntf<svc::ISortItems>(static_cast<svc::IItems*>(list.get())));
}

}  // namespace
