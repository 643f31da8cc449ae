// The declaration period service on a keyed database: the periods, the
// record lists of the current company, saving and deleting SBZB and SBCB
// rows in one transaction with the portal told, and the checks the views
// and income-item managers ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "contracts/services/tax_service.h"
#include "subapp/services/globevault/declare_info.h"
#include "subapp/services/globevault/error_info.h"
#include "subapp/services/globevault/hub_parts.h"
#include "subapp/services/globevault/kjywr_info.h"
#include "subapp/services/globevault/sb_info.h"
#include "subapp/services/globevault/tests/fakes.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_locator.h"

namespace sbtest {

// An income-item manager with fixed month totals; "fail" answers an error.
class TotalsManager final : public svcbase::TBusinessObject, public virtual svc::ITaxItemManager {
    SVC_CLASS(TotalsManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxItemManager)
public:
    // The income is given as text, so amounts such as 1200.5 come in as exact decimals. The text
    // must parse, since its value is taken without a check.
    TotalsManager(int rs, const char* sre, bool fail) : rs_(rs), sre_(winsys::Currency::Parse(sre).value()), fail_(fail) {}
    std::string GetItemCaption() override { return "totals"; }
    std::string GetSDXMList() override { return {}; }
    void ResetManager() override {}
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    // The month is noted before the failure branch, so a refused request shows in the record too.
    // On failure n stays as the caller passed it, and the reason is in the error object.
    int GetTotalRS(const std::string& month, int& n, const std::string&) override {
        months.push_back(month);
        if (fail_) {
            error_->SetError(1000002, "查询人数信息出错！");
            return -1;
        }
        n = rs_;
        return 0;
    }
    // This one succeeds even for a failing manager, so a caller that must stop has to notice the
    // result of the count.
    int GetTotalSRE(const std::string& month, winsys::Currency& sre, const std::string&) override {
        months.push_back(month);
        sre = sre_;
        return 0;
    }
    // Both total methods add to this list; refreshing one item with one count and one income puts
    // the same month in twice.
    std::vector<std::string> months;

private:
    int rs_;
    winsys::Currency sre_;
    bool fail_;
    svc::Ref<svc::IErrorInfo> error_ = globevault::NewErrorInfo();
};
inline const svcbase::PropList& TotalsManager::StaticProps() { return Inherited::StaticProps(); }

// The tax service with a manager of its own per income-item code.
class TotalsTaxService final : public svcbase::TBusinessObject, public virtual svc::ITaxService {
    SVC_CLASS(TotalsTaxService, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxService)
public:
    std::vector<svc::Ref<svc::ITaxItemManager>> GetTaxItemManagers() override { return {}; }
    // The lookups here answer with an empty Ref; the tests reach a manager through its income-item
    // code alone.
    svc::Ref<svc::ITaxItemManager> GetManagerByIID(const std::string&) override { return {}; }
    svc::Ref<svc::ITaxItemManager> GetTaxNJLQManager() override { return {}; }
    svc::Ref<svc::ITaxItemManager> GetTaxWJRYSYJJManager() override { return {}; }
    svc::Ref<svc::ITaxItemManager> GetTaxGRFWCZSDManager() override { return {}; }
    svc::Ref<svc::ITaxItemManager> GetTaxSYYLJManager() override { return {}; }
    // An unknown code gives an empty Ref, which stands for an item without a manager, such as 0999
    // in the status test.
    svc::Ref<svc::ITaxItemManager> GetManagerBySDXM(const std::string& code) override {
        auto at = managers.find(code);
        return at == managers.end() ? svc::Ref<svc::ITaxItemManager>() : svc::Ref<svc::ITaxItemManager>(at->second);
    }
    // These are plain pointers that own nothing. The fixture's vector holds the references and has
    // to live as long as lookups can happen.
    std::map<std::string, TotalsManager*> managers;
};
inline const svcbase::PropList& TotalsTaxService::StaticProps() { return Inherited::StaticProps(); }

}  // namespace sbtest

namespace {

using globevault::TSBInfo;
using winsys::Currency;

// Sets up the service as part of the hub, with company 7 as the current one, fixed periods and
// three income-item managers. The helpers write rows directly by SQL, so a test can build states
// without going through the service it checks.
class SBInfo : public gvtest::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        gvtest::TheWorld().portalConnection = MakeDatabase(dir.file("portal.db"), "pk");
        sb = svc::Ref<TSBInfo>(new TSBInfo());
        // The lambda captures this local Ref, so the registration itself keeps the service alive
        // until TearDown replaces it.
        auto shared = sb;
        globevault::RegisterHubPart(globevault::part::kSBInfo,
                                    [shared] { return svc::Ref<svc::IInterface>(static_cast<svc::ISBInfo*>(shared.get())); });
        // Code that asks the hub must get the very object the tests drive through sb, or the two
        // would hold different periods and lists. The cast makes both sides pointers to the same
        // interface.
        ASSERT_EQ(GV()->GetSBInfo().get(), static_cast<svc::ISBInfo*>(sb.get()));
        agent = svc::Ref<globevault::TKjywrInfo>(new globevault::TKjywrInfo());
        // Company 7 is also the default of Row and is written out in Detail; the three have to
        // change together.
        agent->SetKJYWRID(7);
        agent->SetKJYWRBM("91310000AAA");
        agent->SetDJXH("10013100000000001");
        agent->SetSWDJZH("91310000AAA");
        GV()->SetKjywrInfo(agent.get());
        // Income month 202610 belongs to withholding month 202611. Tests that pass an empty month
        // rely on these values.
        sb->SetKJYF("202611");
        sb->SetSDYF("202610");
        // The income-item managers give each item's count and income.
        tax = svc::Ref<sbtest::TotalsTaxService>(new sbtest::TotalsTaxService());
        // A map is walked in key order, so managers[0] is the one for 0101, as the status test
        // expects. Item 0401 gets the failing manager.
        for (auto& [code, m] : std::map<std::string, svc::Ref<sbtest::TotalsManager>>{
                 {"0101", svc::Ref<sbtest::TotalsManager>(new sbtest::TotalsManager(2, "16000", false))},
                 {"0103", svc::Ref<sbtest::TotalsManager>(new sbtest::TotalsManager(1, "1200.5", false))},
                 {"0401", svc::Ref<sbtest::TotalsManager>(new sbtest::TotalsManager(0, "0", true))}}) {
            // The reference is stored before the plain pointer goes into the service, since the
            // temporary map and its references end with the loop.
            managers.push_back(m);
            tax->managers[code] = m.get();
        }
        svcbase::GetServiceFactory()->RegisterService(svc::ITaxService::kIID,
                                                      static_cast<svc::IInterface*>(static_cast<svc::ITaxService*>(tax.get())));
    }
    // Takes back what SetUp registered before the base class closes down, so later tests do not
    // find this service, agent or tax service. The hub is asked for first because it may be
    // absent.
    void TearDown() override {
        svcbase::GetServiceFactory()->UnregisterService(svc::ITaxService::kIID);
        if (auto hub = GV()) hub->SetKjywrInfo(nullptr);
        globevault::RegisterHubPart(globevault::part::kSBInfo, nullptr);
        HubTest::TearDown();
    }
    svc::Ref<svc::IDBMechanism> Con() { return GV()->GetDKDJConnection(); }
    // A failed statement marks the test as failed but leaves this helper alone; the test body goes
    // on after the call.
    void Exec(const std::string& sql, dormath::Params params = {}) {
        auto cmd = Con()->NewCommand();
        ASSERT_TRUE(cmd->ExecSQL(sql, std::move(params))) << cmd->GetLastError();
    }
    // Reads the first column of the first row as text. A failed query and an empty result give two
    // different marker words, so a comparison shows which of them happened.
    std::string Cell(const std::string& sql, dormath::Params params = {}) {
        auto q = Con()->NewQuery();
        if (!q->OpenSQL(sql, std::move(params))) return "<error>";
        return q->Eof() ? "<none>" : q->GetFields()->GetField(0)->AsString();
    }
    // Tests fill this by position, so the order of the members matters: {"202610", "SB0603", 0, 1,
    // 2} is type 0, count 1, status 2. In these tests status 1 is generated, 2 declared and 3
    // void.
    struct Row {
        std::string sdyf, bblb = "SB0603";
        int sblx = 0, sbcs = 1, sbbz = 1, xzcs = 0;
        std::string sjynse = "0";
        int kjywrid = 7;
        std::string wysbh;
    };
    void Insert(const Row& r) {
        // Without a given number one is built from category, month, type, count and company; the
        // defaults with month 202610 give SB0603_202610_0_1_7. The deletion test writes that text
        // out, so the pattern must stay the same.
        std::string wysbh = r.wysbh.empty() ? r.bblb + "_" + r.sdyf + "_" + std::to_string(r.sblx) + "_" +
                                                  std::to_string(r.sbcs) + "_" + std::to_string(r.kjywrid)
                                            : r.wysbh;
        Exec("INSERT INTO SBZB(KJYWRID,SDYF,BBLB,SBLX,SBCS,SBBZ,XZCS,SJYNSE,WYSBH,KJYF) VALUES(?,?,?,?,?,?,?,?,?,?)",
             {int64_t{r.kjywrid}, r.sdyf, r.bblb, int64_t{r.sblx}, int64_t{r.sbcs}, int64_t{r.sbbz},
              int64_t{r.xzcs}, r.sjynse, wysbh, std::string("202611")});
    }
    // Adds a detail row for company 7 with the changed flag 0, one person and income 1, values
    // that are easy to tell from what the managers report.
    void Detail(const std::string& sdyf, const std::string& sdxm, const std::string& bblb = "SB0603") {
        Exec("INSERT INTO SBCB(KJYWRID,SDYF,BBLB,SDXM,GXBZ,RS,SRE) VALUES(7,?,?,?,0,1,'1')", {sdyf, bblb, sdxm});
    }
    // Builds a record in memory with declaration count 1; nothing reaches the database until it is
    // saved. The result takes its own reference while r still holds the object.
    svc::Ref<svc::IDeclareInfo> NewRecord(const std::string& sdyf, const std::string& wysbh, int sblx = 0) {
        svc::Ref<globevault::TDeclareInfo> r(new globevault::TDeclareInfo());
        r->SetSDYF(sdyf);
        r->SetBBLB("SB0603");
        r->SetSBLX(sblx);
        r->SetSBCS(1);
        r->SetWYSBH(wysbh);
        r->SetSBSJ(svcbase::kMinDateTime);
        r->SetFKSJ(svcbase::kMinDateTime);
        return svc::Ref<svc::IDeclareInfo>(r.get());
    }
    std::string Error() { return sb->GetErrorInfo()->GetErrorMsg(); }

    svc::Ref<TSBInfo> sb;
    svc::Ref<globevault::TKjywrInfo> agent;
    svc::Ref<sbtest::TotalsTaxService> tax;
    // Owns the managers that the tax service knows by plain pointer.
    std::vector<svc::Ref<sbtest::TotalsManager>> managers;
};

// The cases sit on the two turning points. In January the previous month falls into the year
// before, so 202401 gives 202312. The income year changes on 1 July: 30 June 2024 still belongs to
// 2023, the next day to 2024.
TEST_F(SBInfo, InitTakesThePeriodsFromTheDateAlone) {
    struct Case {
        int y, m, d;
        const char *dqyf, *kjyf, *sdnf;
    };
    std::vector<Case> cases = {{2024, 1, 15, "202401", "202312", "2023"},
                               {2024, 6, 30, "202406", "202405", "2023"},
                               {2024, 7, 1, "202407", "202406", "2024"},
                               {2024, 12, 31, "202412", "202411", "2024"}};
    for (auto& c : cases) {
        // A value other than 0 is set first, so the check below shows that InitAt resets it.
        sb->SetCBBZ(5);
        ASSERT_EQ(sb->InitAt(svcbase::EncodeDate(c.y, c.m, c.d)), 0);
        EXPECT_EQ(sb->GetDQYF(), c.dqyf) << c.dqyf;
        EXPECT_EQ(sb->GetKJYF(), c.kjyf) << c.dqyf;
        EXPECT_EQ(sb->GetSDYF(), c.kjyf) << c.dqyf;
        EXPECT_EQ(sb->GetSDNF(), c.sdnf) << c.dqyf;
        EXPECT_EQ(sb->GetCBBZ(), 0);
        // The property read by name has to give the same text as the getter.
        EXPECT_EQ(sb->GetPropTextByName("SDNF"), c.sdnf);
    }
}

TEST_F(SBInfo, PeriodChangesAreAnnouncedToListeners) {
    std::vector<std::string> seen;
    // The callback writes into a local vector by reference, so it has to be unregistered before
    // that vector goes out of scope.
    sb->RegisterNotify("test", [&](const svc::PropChanges& changes) {
        for (auto& c : changes) seen.push_back(c.name + ":" + c.oldValue + "->" + c.newValue);
    });
    sb->SetSDYF("202612");
    sb->SetCBBZ(1);
    sb->UnregisterNotify("test");
    // Each change carries its name with the old and new value as text, numbers included, in the
    // order of the setter calls.
    EXPECT_EQ(seen, (std::vector<std::string>{"SDYF:202610->202612", "CBBZ:0->1"}));
    EXPECT_EQ(sb->GetCBBZ(), 1);
}

// While a current record is set, its month is the one reported. The month set meanwhile is still
// stored and comes to light once the record is cleared.
TEST_F(SBInfo, CurrentRecordsMonthWinsUntilItIsCleared) {
    sb->SetCurDeclareInfo(NewRecord("202305", "W1").get());
    sb->SetSDYF("202306");
    EXPECT_EQ(sb->GetSDYF(), "202305");
    sb->SetCurDeclareInfo(nullptr);
    EXPECT_EQ(sb->GetSDYF(), "202306");
}

// Month 202610 with SB0603 has counts 1, 2 and a void 3, so count 2 stands for it. Months run from
// new to old and, within a month, SB0603 comes before SB0636.
TEST_F(SBInfo, LatestListHoldsOneRecordPerMonthAndCategoryNewestFirstWithoutVoids) {
    Insert({"202609"});
    Insert({"202610", "SB0636"});
    Insert({"202610", "SB0603", 0, 1, 2});
    Insert({"202610", "SB0603", 0, 2, 2});
    Insert({"202610", "SB0603", 0, 3, 3});   // a void declaration is never the latest
    Insert({"202610", "SB0603", 0, 1, 1, 0, "0", 8});   // another company
    auto all = sb->GetDeclareInfos();
    ASSERT_EQ(all->GetCount(), 3);
    std::vector<std::string> keys;
    for (int i = 0; i < all->GetCount(); ++i) keys.push_back(all->GetDeclareInfo(i)->GetRecordKey());
    EXPECT_EQ(keys, (std::vector<std::string>{"202610_SB0603_2", "202610_SB0636_1", "202609_SB0603_1"}));
    // The current record is the one for the service's month 202610, and it follows the same rule:
    // count 2, not the void 3.
    EXPECT_EQ(sb->GetCurDeclareInfo()->GetSBCS(), 2);
    EXPECT_EQ(sb->GetSentDeclareInfos()->GetCount(), 1);
    EXPECT_EQ(sb->GetToSendDeclareInfos()->GetCount(), 2);   // generated, unchanged
    EXPECT_EQ(sb->GetNotSentDeclareInfos()->GetCount(), 2);
    EXPECT_EQ(sb->GetToGenerateDeclareInfos()->GetCount(), 0);

    svc::Ref<svc::IDeclareInfos> list;
    // Asking for count 3 by number does find the void row; voids are left out when the latest is
    // chosen, not from every load. Here -1 and an empty text leave a filter open.
    ASSERT_EQ(sb->LoadDeclareInfos(list, false, "202610", "SB0603", 3, -1, -1, nullptr), 0);
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetDeclareInfo(0)->GetSBCS(), 3);
    ASSERT_EQ(sb->LoadAllDeclareInfos(list, true, false, "202610", "", "SB0603", -1, -1, -1, nullptr), 0);
    EXPECT_EQ(list->GetCount(), 2);   // both companies
}

// A correction is measured against the newest non-void declaration whose correction count is one
// lower. For count 2 that is the row with 90, neither the older 100.5 nor the void 1, so the
// difference is 130.25 - 90 = 40.25.
TEST_F(SBInfo, CorrectionRecordGetsItsDifferenceToTheDeclarationItCorrects) {
    Insert({"202610", "SB0603", 0, 1, 2, 1, "100.5"});
    Insert({"202610", "SB0603", 0, 2, 2, 1, "90"});   // newest non-void of correction count 1
    Insert({"202610", "SB0603", 0, 3, 3, 1, "1"});    // void: not taken
    Insert({"202610", "SB0603", 1, 4, 1, 2, "130.25"});
    Insert({"202609", "SB0603", 1, 1, 1, 2, "5"});    // nothing to correct
    svc::Ref<svc::IDeclareInfos> list;
    // The 1 asks for type 1, which leaves the two corrections out of the five rows.
    ASSERT_EQ(sb->LoadDeclareInfos(list, false, "", "", -1, 1, -1, nullptr), 0);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetDeclareInfo(0)->GetYBTSE(), Currency::Parse("40.25").value());
    // Without an earlier declaration in its month the correction gets a zero difference, not its
    // full amount of 5.
    EXPECT_EQ(list->GetDeclareInfo(1)->GetYBTSE(), Currency());
}

TEST_F(SBInfo, SavingTwiceUpdatesOneRowRoundsAmountsAndTellsThePortal) {
    auto r = NewRecord("202610", "W-SAVE");
    r->SetSJYNSE(Currency::Parse("1234.5678").value());
    r->SetYINGKJSE(Currency::Parse("0.005").value());
    // The closing quote must come back unchanged, which it would not if the text were joined into
    // the SQL statement.
    r->SetSBFKXX("申报成功'");
    r->GetSBCBItem("0101")->SetSRE(Currency::Parse("99.995").value());
    ASSERT_EQ(sb->SaveDeclareInfo(r.get(), true, nullptr), 0) << Error();
    r->SetSBBZ(2);
    ASSERT_EQ(sb->SaveDeclareInfo(r.get(), true, nullptr), 0) << Error();
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBZB"), "1");
    EXPECT_EQ(Cell("SELECT SBBZ FROM SBZB"), "2");
    EXPECT_EQ(Cell("SELECT SJYNSE FROM SBZB"), "1234.57");
    EXPECT_EQ(Cell("SELECT YINGKJSE FROM SBZB"), "0.01");
    EXPECT_EQ(Cell("SELECT SBFKXX FROM SBZB"), "申报成功'");
    // The record was given no withholding month; the stored one is the 202611 of the service.
    EXPECT_EQ(Cell("SELECT KJYF FROM SBZB"), "202611");
    EXPECT_EQ(Cell("SELECT SRE FROM SBCB WHERE SDXM='0101'"), "100");
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBCB"), "1");
    // Each save with details reports both tables with the income month, main table first, so two
    // saves give four entries.
    EXPECT_EQ(gvtest::TheWorld().tableChanges,
              (std::vector<std::string>{"SBZB:202610", "SBCB:202610", "SBZB:202610", "SBCB:202610"}));
    EXPECT_EQ(globevault::StoredAmount(Currency::Parse("-2.345").value()), "-2.35");
    // The saved record is the month's entry of the full list.
    EXPECT_TRUE(sb->SBLock("SB0603", "202610"));
}

// A transaction opened by the caller is neither committed nor rolled back by the save. The portal
// is not told either, since the rollback may still undo the row it would hear about.
TEST_F(SBInfo, SaveInsideACallersTransactionLeavesItToTheCaller) {
    Con()->BeginTrans();
    ASSERT_EQ(sb->SaveDeclareInfo(NewRecord("202610", "W-TX").get(), false, nullptr), 0);
    EXPECT_TRUE(Con()->InTransaction());
    Con()->Rollback();
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBZB"), "0");
    EXPECT_TRUE(gvtest::TheWorld().tableChanges.empty());
}

// A number may belong to one row. The check covers a new record and a change of an existing row,
// and it names the number in the error text.
TEST_F(SBInfo, DuplicateNumberIsRefusedWithoutSavingOrEndingTheProgram) {
    Insert({"202609", "SB0603", 0, 1, 1, 0, "0", 7, "W-DUP"});
    // A new record with a number another row carries.
    auto r = NewRecord("202610", "W-DUP");
    EXPECT_EQ(sb->SaveDeclareInfo(r.get(), true, nullptr), -1);
    EXPECT_NE(Error().find("W-DUP"), std::string::npos) << Error();
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBZB"), "1");
    // The refused save has to close the transaction it opened itself, or the statements that
    // follow would run inside it.
    EXPECT_FALSE(Con()->InTransaction());
    // An existing row changed to another row's number.
    Insert({"202610", "SB0603", 0, 1, 1, 0, "0", 7, "W-OWN"});
    auto own = NewRecord("202610", "W-DUP");
    own->SetSBBZ(2);
    EXPECT_EQ(sb->SaveDeclareInfo(own.get(), false, nullptr), -1);
    EXPECT_EQ(Cell("SELECT WYSBH FROM SBZB WHERE SDYF='202610'"), "W-OWN");
    // The status in the row is still 1 though the record asked for 2, so no part of the refused
    // update was written.
    EXPECT_EQ(Cell("SELECT SBBZ FROM SBZB WHERE SDYF='202610'"), "1");
    // The row keeping its own number saves.
    own->SetWYSBH("W-OWN");
    EXPECT_EQ(sb->SaveDeclareInfo(own.get(), false, nullptr), 0) << Error();
    // The run mode that skips the check.
    gvtest::TheWorld().runMode = "C4";
    auto c4 = NewRecord("202611", "W-DUP");
    EXPECT_EQ(sb->SaveDeclareInfo(c4.get(), false, nullptr), 0) << Error();
}

// The two rows share company, month, category and count and differ in their type, so the type has
// to be part of the condition. The details belong to the month and stay unless the caller asks for
// them to go.
TEST_F(SBInfo, DeleteRemovesOnlyTheRowOfItsDeclarationType) {
    Insert({"202610", "SB0603", 0, 1, 1});
    Insert({"202610", "SB0603", 1, 1, 1, 1});
    Detail("202610", "0101");
    auto correction = NewRecord("202610", "x", 1);
    EXPECT_EQ(sb->DelDeclareInfo(correction.get(), false, nullptr), 0) << Error();
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBZB"), "1");
    EXPECT_EQ(Cell("SELECT SBLX FROM SBZB"), "0");
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBCB"), "1");
    EXPECT_EQ(sb->DelDeclareInfo(NewRecord("202610", "x").get(), true, nullptr), 0);
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBZB"), "0");
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBCB"), "0");
    // The two deletions together report four table changes.
    EXPECT_EQ(gvtest::TheWorld().tableChanges.size(), 4u);
}

// What the office may hold is never deleted: a sending awaiting its answer
// (under this or an earlier number of the month), an accepted declaration
// that was not voided, an exported file. The month goes with its details;
// one declaration count alone is judged by its own row and sendings.
TEST_F(SBInfo, ADeclarationTheTaxOfficeMayHoldIsNotDeleted) {
    // This is the number Insert builds for a row of month 202610 with default values, so the
    // sendings below belong to that row.
    const std::string number = "SB0603_202610_0_1_7";
    // Records one sending with its state: 0 is answer unknown, 1 awaiting feedback, 2 refused and
    // 3 accepted. Another company's id shows that its sendings do not hold back a deletion here.
    auto sending = [&](const std::string& wysbh, int zt, int agent = 7) {
        Exec("INSERT INTO SBFSJLB(KJYWRID, WYSBH, BBLB, SDYF, YBLSH, ZT) VALUES(?, ?, 'SB0603', '202610', 'L', ?)",
             {int64_t{agent}, wysbh, int64_t{zt}});
    };
    // The setup is a function, so it can run after the tables are emptied and the common rows are
    // in. The details flag is passed on to the deletion, and the refusal is a piece of the
    // expected message.
    struct Case {
        const char* what;
        std::function<void()> setup;
        bool details;
        const char* refusal;   // empty: deleted
    } cases[] = {
        {"answer unknown", [&] { sending(number, 0); }, true, "获取反馈"},
        {"awaiting feedback under an earlier number", [&] { sending("W-EARLIER", 1); }, true, "获取反馈"},
        {"awaiting feedback, one count", [&] { sending(number, 1); }, false, "获取反馈"},
        {"accepted", [&] { Exec("UPDATE SBZB SET SBBZ=2, SBFKBZ=3"); }, true, "申报成功"},
        {"accepted by its sending, row put back", [&] { sending(number, 3); }, false, "申报成功"},
        {"declared, no sending on record", [&] { Exec("UPDATE SBZB SET SBBZ=2"); }, true, "获取反馈"},
        {"exported", [&] { Exec("UPDATE SBZB SET SBBZ=2, SBFS=1"); }, true, "导出"},
        {"refused by the office", [&] { sending(number, 2); }, true, ""},
        {"another company's sending", [&] { sending(number, 1, 8); }, true, ""},
        {"accepted and voided",
         [&] {
             // The row and its sending both say accepted, which alone would refuse the deletion.
             // The void record for the same number, in state 1, lifts that.
             Exec("UPDATE SBZB SET SBBZ=2, SBFKBZ=3");
             sending(number, 3);
             Exec("INSERT INTO SBZFB(KJYWRID, WYSBH, ZFPCH, SDYF, BBLB, ZT) VALUES(7, ?, 'Z1', '202610', 'SB0603', 1)",
                  {number});
         },
         true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM SBZB");
        Exec("DELETE FROM SBCB");
        Exec("DELETE FROM SBFSJLB");
        Exec("DELETE FROM SBZFB");
        Insert({"202610"});
        Detail("202610", "0101");
        c.setup();
        // Cleared after the setup, so what is found later was reported by the deletion itself.
        gvtest::TheWorld().tableChanges.clear();
        auto r = NewRecord("202610", number);
        // Tests the first character: an empty refusal text means that the deletion must succeed.
        if (*c.refusal) {
            EXPECT_EQ(sb->DelDeclareInfo(r.get(), c.details, nullptr), -1);
            EXPECT_NE(Error().find(c.refusal), std::string::npos) << Error();
            EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBZB"), "1");
            // A refusal leaves both the row and its detail, so the check has to come before the
            // first delete statement.
            EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBCB"), "1");
            EXPECT_TRUE(gvtest::TheWorld().tableChanges.empty());
        } else {
            EXPECT_EQ(sb->DelDeclareInfo(r.get(), c.details, nullptr), 0) << Error();
            EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBZB"), "0");
        }
        // Holds for both outcomes: the deletion ends the transaction it used.
        EXPECT_FALSE(Con()->InTransaction());
    }
    // An unsent correction of an accepted month goes alone, never with the month.
    Exec("DELETE FROM SBFSJLB");
    Exec("DELETE FROM SBZFB");
    Insert({"202610", "SB0603", 0, 1, 2});
    // The update has no condition, so it must run before the correction is inserted; otherwise
    // that row would be marked accepted as well.
    Exec("UPDATE SBZB SET SBFKBZ=3");
    sending(number, 3);
    Insert({"202610", "SB0603", 0, 2, 0, 1});
    auto correction = NewRecord("202610", "SB0603_202610_0_2_7");
    // NewRecord sets count 1, so without this line the record would stand for the accepted
    // declaration and not for the correction.
    correction->SetSBCS(2);
    // With details the request covers the whole month and meets the accepted declaration. Without
    // them it is judged by count 2 alone, which was not sent, and count 1 remains.
    EXPECT_EQ(sb->DelDeclareInfo(correction.get(), true, nullptr), -1);
    EXPECT_EQ(sb->DelDeclareInfo(correction.get(), false, nullptr), 0) << Error();
    EXPECT_EQ(Cell("SELECT GROUP_CONCAT(SBCS) FROM SBZB"), "1");
}

// The blocks run from the newest count to the oldest. Type 0 is shown as normal and type 1 as a
// correction.
TEST_F(SBInfo, FeedbackHistoryShowsEachFeedbacksOwnTimeAndMode) {
    Insert({"202610", "SB0603", 0, 1, 2});
    Insert({"202610", "SB0603", 1, 2, 3});
    // Just count 1 gets times and modes. The block of count 2 therefore has no time lines at all,
    // which shows that one declaration's times do not slip into another's block.
    Exec("UPDATE SBZB SET SBSJ='2026-11-03 09:00:00', SBFS=0, FKSJ='2026-11-20 16:30:00', KKFS=1, "
         "SBFKXX='申报成功', KKFKXX='扣款成功' WHERE SBCS=1");
    std::string text = sb->GetSBFKLogInfo("202610", "SB0603");
    std::string expected =
        "【扣缴所得税报告表】\r\n申报反馈信息如下：\r\n所得月份：2026年10月\r\n\r\n"
        "申报类型：更正 申报次数：2\r\n申报反馈信息：\r\n扣款反馈信息：\r\n\r\n"
        "申报类型：正常 申报次数：1\r\n"
        "申报反馈时间：2026-11-03 09:00:00 申报方式：网络申报\r\n申报反馈信息：申报成功\r\n"
        "扣款反馈时间：2026-11-20 16:30:00 反馈方式：介质反馈\r\n扣款反馈信息：扣款成功\r\n";
    EXPECT_EQ(text, expected);
    // A month without declarations gives an empty text, without the heading.
    EXPECT_EQ(sb->GetSBFKLogInfo("202609", "SB0603"), "");
}

// Neither an undeclared row of the current company nor a declared row of company 8 is enough; it
// takes status 2 and company 7 in the same row.
TEST_F(SBInfo, ExistYSBLooksForADeclaredRecordOfTheCompany) {
    EXPECT_FALSE(sb->ExistYSB());
    Insert({"202609", "SB0603", 0, 1, 1});
    Insert({"202609", "SB0603", 0, 1, 2, 0, "0", 8});
    EXPECT_FALSE(sb->ExistYSB());
    Insert({"202610", "SB0603", 0, 1, 2});
    EXPECT_TRUE(sb->ExistYSB());
}

// Item 0101 exists only in 202603 and 0401 only in 202601. A month without a record in between
// must not end the search, one matching code of the list is enough, and a range whose end lies
// before its start finds nothing.
TEST_F(SBInfo, CheckHasSBDataLooksAtEveryMonthOfTheRange) {
    Insert({"202601"});
    Detail("202601", "0401");
    Insert({"202603"});
    Detail("202603", "0101");
    struct Case {
        const char *first, *last, *codes;
        bool has;
    };
    std::vector<Case> cases = {{"202601", "202603", "0101", true},   // 202602 has no record
                               {"202601", "202603", "0103,0401", true},
                               {"202601", "202602", "0101", false},
                               {"202601", "202603", "0999", false},
                               {"202604", "202603", "0101", false}};
    for (auto& c : cases)
        EXPECT_EQ(sb->CheckHasSBData(c.first, c.last, "SB0603", c.codes), c.has) << c.first << " " << c.codes;
}

TEST_F(SBInfo, CreateBIMSDeclareInfoSavesAllThreeOrNone) {
    // The trigger rejects SB0611 alone, so finding no row at all shows that the other two were not
    // kept without it.
    Exec("CREATE TRIGGER NO_0611 BEFORE INSERT ON SBZB WHEN NEW.BBLB='SB0611' BEGIN SELECT RAISE(ABORT,'no'); END");
    EXPECT_EQ(sb->CreateBIMSDeclareInfo("202610", 0, nullptr), -1);
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBZB"), "0");
    // The failed run must also have ended its transaction, since the same connection is used for
    // the next attempt.
    EXPECT_FALSE(Con()->InTransaction());
    Exec("DROP TRIGGER NO_0611");
    // The second argument is stored as the declaration type of all three rows, here 3.
    EXPECT_EQ(sb->CreateBIMSDeclareInfo("202610", 3, nullptr), 0) << Error();
    EXPECT_EQ(Cell("SELECT GROUP_CONCAT(BBLB) FROM (SELECT BBLB FROM SBZB WHERE SBLX=3 ORDER BY BBLB)"),
              "SB0603,SB0611,SB0636");
}

// Result 2 says that the month is already there and 0 that a row was created, starting with count
// 1. Repeating the call for 202609 gives 2, so the new row is known at once.
TEST_F(SBInfo, NewDeclareInfoForAMonthAlreadyListedWritesNothing) {
    Insert({"202610"});
    EXPECT_EQ(sb->NewDeclareInfo("202610", "202611", "SB0603"), 2);
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBZB"), "1");
    EXPECT_EQ(sb->NewDeclareInfo("202609", "202610", "SB0603"), 0) << Error();
    EXPECT_EQ(Cell("SELECT SBCS FROM SBZB WHERE SDYF='202609'"), "1");
    EXPECT_EQ(sb->NewDeclareInfo("202609", "202610", "SB0603"), 2);
}

// Month 202610 has status 2 and is locked, 202609 has status 1 and is not. A month or category
// without any record counts as open.
TEST_F(SBInfo, MonthIsLockedOnlyWhenItsLatestRecordIsDeclared) {
    Insert({"202610", "SB0603", 0, 1, 2});
    Insert({"202609", "SB0603", 0, 1, 1});
    EXPECT_TRUE(sb->SBLock("SB0603", ""));   // the service's month
    EXPECT_FALSE(sb->SBLock("SB0603", "202609"));
    EXPECT_FALSE(sb->SBLock("SB0636", "202610"));
    EXPECT_FALSE(sb->SBLock("SB0603", "202608"));
}

TEST_F(SBInfo, MonthListFillsTheGapsOrListsOnlyDeclaredMonths) {
    // The old content shows that the text is replaced even when there is nothing to list.
    std::string list = "stale";
    sb->GetSdyfList("yyyyMM", false, list);
    EXPECT_EQ(list, "");
    Insert({"202611"});
    Insert({"202608"});
    // Two rows at the ends give four lines: the months between them are filled in, newest first,
    // with line breaks between and none at the end.
    sb->GetSdyfList("yyyy年MM月", false, list);
    EXPECT_EQ(list, "2026年11月\r\n2026年10月\r\n2026年09月\r\n2026年08月");
    // With true the months without a row are left out. The month part of the pattern may be
    // written in small letters.
    sb->GetSdyfList("yyyy-mm", true, list);
    EXPECT_EQ(list, "2026-11\r\n2026-08");
}

TEST_F(SBInfo, UpdateSBStatusMarksEachIncomeItemOfTheMonthChanged) {
    Insert({"202610"});
    Detail("202610", "0101");
    Exec("UPDATE SBCB SET GXBZ=0");
    // An empty list of codes is an error, not a call with nothing to do.
    EXPECT_EQ(sb->UpdateSBStatus("", "SB0603", ""), -1);
    // The empty month stands for the service's 202610. Item 0101 has its flag raised from 0 to 1,
    // and 0103, which had no detail row, gets one.
    ASSERT_EQ(sb->UpdateSBStatus("0101,0103", "SB0603", ""), 0) << Error();
    EXPECT_EQ(Cell("SELECT GROUP_CONCAT(SDXM || ':' || GXBZ) FROM (SELECT * FROM SBCB ORDER BY SDXM)"),
              "0101:1,0103:1");
    // The current record in memory has to show the change as well, not just the database rows.
    EXPECT_EQ(sb->GetCurDeclareInfo()->GetStateCode(), 1);
}

// The to-do list and the fill-mode manager read RS and SRE of the detail
// rows: each save brings them up to date from the item's own manager.
TEST_F(SBInfo, UpdateSBStatusRefreshesEachItemsCountAndIncomeFromItsManager) {
    Insert({"202610"});
    Detail("202610", "0101");   // stale: one person, income 1
    // Each code takes another path: 0101 replaces stale figures with 2 and 16000, 0103 is created
    // with 1 and 1200.50, and 0999 has no manager and gets zeros instead of an error.
    ASSERT_EQ(sb->UpdateSBStatus("0101,0103,0999", "SB0603", ""), 0) << Error();
    EXPECT_EQ(Cell("SELECT GROUP_CONCAT(SDXM || ':' || GXBZ || ':' || RS || ':' || printf('%.2f', SRE)) FROM "
                   "(SELECT * FROM SBCB ORDER BY SDXM)"),
              "0101:1:2:16000.00,0103:1:1:1200.50,0999:1:0:0.00");
    // The manager is asked for the month twice, once for the count and once for the income.
    EXPECT_EQ(managers[0]->months, (std::vector<std::string>{"202610", "202610"}));
    auto rows = sb->GetCurDeclareInfo()->GetSBCBItems();
    // The sum over the refreshed rows is 2 + 1 + 0 = 3.
    EXPECT_EQ(rows->GetTotalRS(), 3);

    // A manager that cannot count stops the update with its own message.
    EXPECT_EQ(sb->UpdateSBStatus("0401", "SB0603", ""), -1);
    EXPECT_EQ(Error(), "查询人数信息出错！");
    // No half-filled row may remain for an item whose count failed.
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM SBCB WHERE SDXM='0401'"), "0");
}

// The record brings just its number, and the other fields come from the row found by it. An
// unknown number is not an error: the call returns 0 and the month stays empty, so callers have to
// look at the record.
TEST_F(SBInfo, LoadByNumberFillsTheRecordFromItsRow) {
    Insert({"202610", "SB0603", 0, 2, 2, 0, "12.34", 7, "W-ONE"});
    auto r = NewRecord("", "W-ONE");
    ASSERT_EQ(sb->LoadDeclareInfos(r.get()), 0);
    EXPECT_EQ(r->GetSDYF(), "202610");
    EXPECT_EQ(r->GetSBCS(), 2);
    EXPECT_EQ(r->GetSJYNSE(), Currency::Parse("12.34").value());
    auto none = NewRecord("", "W-NONE");
    EXPECT_EQ(sb->LoadDeclareInfos(none.get()), 0);
    EXPECT_EQ(none->GetSDYF(), "");
}

// Two conditions must meet in one company. At first the declared row belongs to company 7,
// registered as not valid, and valid company 8 has only a generated one. Raising company 8 to
// status 2 turns the answer.
TEST_F(SBInfo, DepartmentDeclarationsCountOnlyWhenDeclaredForAValidDepartment) {
    Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(7, '91310000AAA', 0), (8, '91310000BBB', 1)");
    Insert({"202610", "SB0603", 0, 1, 2});   // company-wide
    Insert({"202610", "SB0603", 0, 1, 1, 0, "0", 8});
    // Gives both rows a department, so that the outcome hangs on status and validity.
    Exec("UPDATE SBZB SET BMBH='D1'");
    EXPECT_FALSE(sb->ExistFBMSBDeclareInfos());   // the declared one's department is not valid
    Exec("UPDATE SBZB SET SBBZ=2 WHERE KJYWRID=8");
    EXPECT_TRUE(sb->ExistFBMSBDeclareInfos());
}

// Each company is represented by its highest count: company 7 by count 2, though count 1 is the
// declared one, and company 8 by count 1. The SB0636 row with count 5 does not take part.
TEST_F(SBInfo, MonthListOfEveryCompanyTakesEachCompanysLatestReport) {
    Insert({"202610", "SB0603", 0, 1, 2});
    Insert({"202610", "SB0603", 0, 2, 1});
    Insert({"202610", "SB0603", 0, 1, 1, 0, "0", 8});
    Insert({"202610", "SB0636", 0, 5, 1});
    svc::Ref<svc::IDeclareInfos> list;
    ASSERT_EQ(sb->LoadAllDeclareInfosBySDYF(list, "202610", -1), 0);
    ASSERT_EQ(list->GetCount(), 2);
    std::vector<std::string> seen;
    for (int i = 0; i < list->GetCount(); ++i)
        seen.push_back(std::to_string(list->GetDeclareInfo(i)->GetKJYWRID()) + ":" +
                       std::to_string(list->GetDeclareInfo(i)->GetSBCS()));
    // Sorted before comparing, so the test does not demand an order between companies.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"7:2", "8:1"}));
    // A company id in the last argument narrows the list to that company, while -1 above takes
    // them all.
    ASSERT_EQ(sb->LoadAllDeclareInfosBySDYF(list, "202610", 8), 0);
    EXPECT_EQ(list->GetCount(), 1);
}

}  // namespace
