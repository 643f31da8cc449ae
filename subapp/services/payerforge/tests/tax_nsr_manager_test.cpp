// The taxpayer manager: its state before Init, the loading of one agent's
// taxpayers with their month ranges, the working list and nine counters of an
// income month kept per agent in NsrTemp.ini, an interrupted load, and the
// reload of ranges after a supplementary-entry month.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <set>
#include <stdexcept>

#include "subapp/services/payerforge/tests/log_tail.h"
#include "subapp/services/payerforge/tests/nsr_manager_fixture.h"
#include "subapp/services/svcbase/service_locator.h"

namespace {

using nsrmgrtest::NsrManagerTest;
using payerforge::TTaxNsrManager;

// As a set the ids compare without regard to the order of the list. Duplicates would vanish in it,
// so a test that must exclude them also checks GetCount.
std::set<std::string> NsrIds(svc::INsrItems* items) {
    std::set<std::string> ids;
    for (int i = 0; i < items->GetCount(); ++i) ids.insert(items->GetNsrItem(i)->GetNSRID());
    return ids;
}

// The three lists raise, while the page of taxpayers merely comes back empty and the table name
// and title are available at once.
TEST_F(NsrManagerTest, BeforeInitTheListsRaiseAndNothingIsPaged) {
    auto m = NewManager();
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have three different types and could not stand in one braced list.
    for (auto call : {+[](svc::ITaxNsrManager* x) { x->GetNsrItems(); },
                      +[](svc::ITaxNsrManager* x) { x->GetAllNsrItems(); },
                      +[](svc::ITaxNsrManager* x) { x->GetRYLBList(); }}) {
        // Caught by hand because the message matters as well as the type; ADD_FAILURE reports a
        // call that returned normally.
        try {
            call(m.get());
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "请先调用TTaxNsrManager.Init函数");
        }
    }
    EXPECT_FALSE(m->GetPageNsrItems());
    EXPECT_EQ(m->GetTableName(), "NSRJCXXZB");
    EXPECT_EQ(m->GetName(), "纳税人基础信息管理");
}

// Works on a manager without Init. The loop asks far faster than a clock with coarse steps moves
// on, and a repeated id would leave the set smaller than 2000.
TEST_F(NsrManagerTest, UniqueIdsNeverRepeatWithinOneManager) {
    auto m = NewManager();
    std::set<std::string> ids;
    for (int i = 0; i < 2000; ++i) {
        std::string id = m->NewUniqueID();
        ASSERT_EQ(id.size(), 18u) << id;
        ASSERT_EQ(id[0], 'F');
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 2000u);
}

// Ids given out run ahead of the clock; a manager cleared and initialised
// again goes on after the last of them.
TEST_F(NsrManagerTest, UniqueIdsDoNotRepeatAcrossAClearAndASecondInit) {
    auto m = NewManager();
    ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    std::set<std::string> ids;
    // Enough ids in one go to get ahead of the clock. If the second Init started from the current
    // time again, it could hand out ids already in the set; insert().second would then be false.
    for (int i = 0; i < 3000; ++i) ids.insert(m->NewUniqueID());
    m->Clear();
    ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    for (int i = 0; i < 3000; ++i) EXPECT_TRUE(ids.insert(m->NewUniqueID()).second) << "repeated after Init";
    EXPECT_EQ(ids.size(), 6000u);
}

// Agent 7 in 202403: A normal and employed since January, B new and not
// employed, C an employed foreigner, D left (not normal) from March on;
// agent 8's E is somebody else's.
class NsrMonth : public NsrManagerTest {
protected:
    // Adds to the tables before a test calls Init, which reads them. The last three numbers of a
    // person are the foreigner flag, the declaration state and the result of the identity check,
    // where 3 stands for failed.
    void SetUp() override {
        NsrManagerTest::SetUp();
        AddPerson({"A", "10", "110101199001011237", "甲", 7, "156", 0, 0, 3});
        AddPerson({"B", "10", "110101199001021232", "乙", 7, "156", 0, 1, 0});
        AddPerson({"C", "208", "P1234567", "丙", 7, "840", 1, 2, 0});
        AddPerson({"D", "10", "110101199001031238", "丁", 7, "156", 0, 3, 0});
        AddPerson({"E", "10", "110101199001041233", "戊", 8, "156", 0, 0, 0});
        // A range runs from its first to its last month, with 999999 for an open end. The optional
        // numbers after it are the state, 1 being not normal, then the employed flag and the
        // agent. D has two ranges that meet without a gap, so its state changes from 202402 to
        // 202403.
        AddRange("A", "202401", "999999");
        AddRange("B", "202403", "999999", 0, 0);
        AddRange("C", "202402", "999999");
        AddRange("D", "202401", "202402");
        AddRange("D", "202403", "999999", 1);
        AddRange("E", "202401", "999999", 0, 1, 8);
    }
};

TEST_F(NsrMonth, InitLoadsOnlyTheAgentsTaxpayersAndCountsTheMonth) {
    auto m = NewManager();
    ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(NsrIds(m->GetAllNsrItems().get()), (std::set<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(NsrIds(m->GetNsrItems().get()), (std::set<std::string>{"A", "B", "C", "D"}));
    // Dec D; new B; normal employed A, C; foreigner C; not employed B;
    // declaration states 0 A, 1 B, 2 C and 3 D; identity check failed A.
    EXPECT_EQ(Counters(m.get()), (std::vector<int>{1, 1, 2, 1, 1, 1, 1, 2, 1}));
    // D is the one person whose range for 202403 is not normal. B is not employed but normal, and
    // so does not count here.
    EXPECT_EQ(m->GetNonNormalNsrCount(nullptr), 1);
    EXPECT_EQ(m->Init(0, nullptr), 0);   // a second Init loads nothing again
    EXPECT_EQ(m->GetAllNsrItems()->GetCount(), 4);
}

TEST_F(NsrMonth, ChangeSDYFBuildsTheWorkingListOfTheMonth) {
    auto m = NewManager();
    ASSERT_EQ(m->Init(0, nullptr), 0);
    // In 202401 the ranges of A and D apply, and both are normal and employed. C joins in 202402,
    // making three. In 202405 B is on the list but not employed and D is no longer normal, so four
    // persons are listed and just A and C are counted.
    struct Case {
        std::string month;
        std::set<std::string> ids;
        int normalEmployed;
    } cases[] = {
        {"202312", {}, 0},                       // before every range
        {"202401", {"A", "D"}, 2},
        {"202402", {"A", "C", "D"}, 3},
        {"202405", {"A", "B", "C", "D"}, 2},     // inside the open ranges
    };
    for (const Case& c : cases) {
        // The views move the declaration state first, then the taxpayers.
        globalvars::GetSBInfo()->SetSDYF(c.month);
        ASSERT_EQ(m->ChangeSDYF(c.month), 0) << c.month;
        EXPECT_EQ(NsrIds(m->GetNsrItems().get()), c.ids) << c.month;
        EXPECT_EQ(m->GetCurSdyfNsrCount(), c.normalEmployed) << c.month;
    }
}

// Shows the round trip through the counter file: Init writes, and the next manager has the counts
// as soon as it is created, without an Init of its own.
TEST_F(NsrMonth, CountersAreStoredPerAgentAndReadBackByTheNextManager) {
    {
        auto m = NewManager();
        ASSERT_EQ(m->Init(0, nullptr), 0);
    }
    auto funcs = globalvars::GetBaseFuncs();
    // The stored texts, in the order of kCounterKeys. Each key carries the agent as a suffix, for
    // example FCurSdyfDecNsrCount_7, and the default "?" cannot be mistaken for a count when a key
    // is absent.
    const std::vector<std::string> stored{"1", "1", "2", "1", "1", "1", "1", "2", "1"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(funcs->ReadIniString(CounterFile(), "NsrCount",
                                       std::string(TTaxNsrManager::kCounterKeys[i]) + "_7", "?"),
                  stored[i])
            << TTaxNsrManager::kCounterKeys[i];
    auto again = NewManager();
    EXPECT_EQ(Counters(again.get()), (std::vector<int>{1, 1, 2, 1, 1, 1, 1, 2, 1}));
    // Agent 8 has no keys yet and starts with nine zeros. Its Init counts E and stores the result
    // under its own suffix, so agent 7's numbers must read the same afterwards.
    SetAgent(8);
    auto other = NewManager();
    EXPECT_EQ(Counters(other.get()), std::vector<int>(9, 0));
    ASSERT_EQ(other->Init(0, nullptr), 0);
    EXPECT_EQ(other->GetCurSdyfNsrCount(), 1);
    SetAgent(7);
    EXPECT_EQ(Counters(NewManager().get()), (std::vector<int>{1, 1, 2, 1, 1, 1, 1, 2, 1}));
}

// Every write of the counter file waits for the disk: a start writes the
// nine counts at once, and a start that changed none of them not at all.
TEST_F(NsrMonth, AStartThatChangesNoCountLeavesTheCounterFileAsItIs) {
    {
        auto m = NewManager();
        ASSERT_EQ(m->Init(0, nullptr), 0);
    }
    // Compared by inode: a file replaced by a new one gets another number, even when its contents
    // and size are the same.
    struct stat before {};
    ASSERT_EQ(::stat(CounterFile().c_str(), &before), 0);
    {
        auto m = NewManager();
        ASSERT_EQ(m->Init(0, nullptr), 0);
    }
    struct stat after {};
    ASSERT_EQ(::stat(CounterFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was written again";
    EXPECT_EQ(Counters(NewManager().get()), (std::vector<int>{1, 1, 2, 1, 1, 1, 1, 2, 1}));
}

TEST_F(NsrMonth, ANewInstallationWithoutItsUserDataFolderStillKeepsTheCounters) {
    const std::string folder = std::filesystem::path(CounterFile()).parent_path().string();
    // Removes the folder and not just the file, so Init has to create both before it can store the
    // counts.
    std::filesystem::remove_all(folder);
    auto m = NewManager();
    ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_TRUE(std::filesystem::exists(CounterFile()));
    // The mask keeps the plain permission bits. They must be exactly read, write and search for
    // the owner and nothing for group or others.
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all)
        << "a private folder";
}

// The counters are read in their fixed order and the second one is no number. The first keeps its
// 4; reading stops there, so the third stays 0 although the file says 6. The error is recorded by
// the constructor, and Init still succeeds.
TEST_F(NsrManagerTest, AnUnreadableCounterStopsTheReadingButNotTheManager) {
    auto funcs = globalvars::GetBaseFuncs();
    funcs->WriteIniString(CounterFile(), "NsrCount", "FCurSdyfDecNsrCount_7", "4");
    funcs->WriteIniString(CounterFile(), "NsrCount", "FCurSdyfNewIncNsrCount_7", "x5");
    funcs->WriteIniString(CounterFile(), "NsrCount", "FCurSdyfNsrCount_7", "6");
    auto m = NewManager();
    EXPECT_EQ(Counters(m.get()), (std::vector<int>{4, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), svc::err::kUnexpected);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg().rfind("[TTaxNsrManager.Create]", 0), 0u);
    EXPECT_EQ(m->Init(0, nullptr), 0);
}

TEST_F(NsrMonth, ReloadedRangesReplaceTheOnesATaxpayerHeld) {
    auto m = NewManager();
    ASSERT_EQ(m->Init(0, nullptr), 0);
    // Moves the start of agent 7's earliest ranges back to 202312, while agent 8's stay at 202401.
    ASSERT_EQ(m->ChangeBLSDYF("202312"), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar("SELECT MIN(SDYF) FROM NSRJCXXBDB WHERE KJYWRID = 7"), "202312");
    EXPECT_EQ(Scalar("SELECT MIN(SDYF) FROM NSRJCXXBDB WHERE KJYWRID = 8"), "202401");
    svc::Ref<svc::INsrItem> d;
    m->GetNsrItemByNsrid("D", d);
    ASSERT_TRUE(d);
    auto ranges = d->GetNsrBDItems();
    // D had two ranges, starting 202401 and 202403. Still two after the reload, now from 202312
    // and 202403, shows that the held ones were replaced; adding the reloaded ones to them would
    // give four.
    ASSERT_EQ(ranges->GetCount(), 2);
    EXPECT_EQ(ranges->GetBDItem(0)->GetSDYF(), "202312");
    EXPECT_EQ(ranges->GetBDItem(1)->GetSDYF(), "202403");
}

// A progress view through which the user clears the manager in the middle
// of a load (the host processes its messages while the view shows).
class ClearingView final : public svc::IProgressView {
public:
    // Knows just the progress view's own interface. For another id it clears the out pointer and
    // returns -1 without touching the count.
    int32_t QueryInterface(std::string_view iid, void** out) override {
        *out = svc::SameGuid(iid, svc::IProgressView::kIID) ? static_cast<svc::IProgressView*>(this) : nullptr;
        if (*out) AddRef();
        return *out ? 0 : -1;
    }
    // Counts without deleting: the view is a local variable of the test, so Release must not free
    // it even at zero. It therefore has to outlive the Init call it is passed to.
    int32_t AddRef() override { return ++count; }
    int32_t Release() override { return --count; }
    int GetMax() override { return 0; }
    void SetMax(int) override {}
    int GetPosition() override { return 0; }
    // Clears the manager from inside its own load, so when Init gets control back its lists are
    // gone. It happens at one exact position, and not at all while manager is null.
    void SetPosition(int position) override {
        if (manager && position == clearAt) manager->Clear();
    }
    void SetCaption(const std::string&) override {}
    // Remembers the captions so a test can tell afterwards whether progress was shown at all.
    void Show(const std::string& caption, int, const std::string&) override { captions.push_back(caption); }
    void Close() override {}
    bool IsShowing() override { return false; }
    void Reshow() override {}
    void SetProgressRange(int, int) override {}
    void EndProgressStage() override {}

    int count = 1;
    // Not owned. The test sets it back to null to let a later load with the same view run to its
    // end.
    svc::ITaxNsrManager* manager = nullptr;
    int clearAt = -1;
    std::vector<std::string> captions;
};

class NsrManyHolders : public NsrManagerTest {
protected:
    // n holders of resident identity cards of agent 7, each with an open range.
    void AddHolders(int n) {
        // The recursive query counts from 1 to n, so a single statement makes the persons N1, N2
        // and so on, which is much quicker than a thousand inserts.
        Exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
             "INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, GXSJ, GXBZ) "
             "SELECT 7, 'N' || i, '10', 'Z' || i, '人' || i, '156', 1, 0, '2024-03-01', 1 FROM k",
             {int64_t(n)});
        // Gives a range to whoever is in the person table, not just to those added above, so call
        // this on empty tables. With n = 3 it adds three ranges, from 202401 with an open end.
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "SELECT 7, NSRID, '202401', '999999', 0, 0, 1, 0, -1 FROM NSRJCXXZB");
    }
};

// A thousand holders are needed for the view to come into play, as the next test shows, and
// position 500 lies well inside the load. Result 3 stands for the interruption, and the lists must
// raise again as they do before Init. The same manager then loads completely, so no half-loaded
// taxpayers may remain to add to the 1000.
TEST_F(NsrManyHolders, AnInterruptedLoadLeavesTheManagerAsBeforeInit) {
    AddHolders(1000);
    auto m = NewManager();
    ClearingView view;
    view.manager = m.get();
    view.clearAt = 500;
    EXPECT_EQ(m->Init(0, &view), 3);
    EXPECT_THROW(m->GetNsrItems(), std::runtime_error);
    EXPECT_NE(m->GetLastError()->GetErrorMsg().find("中断"), std::string::npos);
    view.manager = nullptr;
    ASSERT_EQ(m->Init(0, &view), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(m->GetAllNsrItems()->GetCount(), 1000);
    EXPECT_EQ(m->GetNsrItems()->GetCount(), 1000);
}

TEST_F(NsrManyHolders, ProgressIsShownFromAThousandIdentityCardHolders) {
    // One below the limit and the limit itself. Both tables are emptied between the rounds,
    // otherwise the same ids would be inserted twice.
    for (int n : {999, 1000}) {
        Exec("DELETE FROM NSRJCXXZB");
        Exec("DELETE FROM NSRJCXXBDB");
        AddHolders(n);
        auto m = NewManager();
        ClearingView view;
        ASSERT_EQ(m->Init(0, &view), 0);
        EXPECT_EQ(!view.captions.empty(), n >= 1000) << n;
    }
}

}  // namespace

namespace {

using nsrmgrtest::NsrManagerTest;

class NsrAgents : public NsrManagerTest {
protected:
    // Stores the names as the captions of ZDY1, ZDY2 and so on, following their position: two
    // names fill the first two fields and leave the others without a row.
    void Captions(int kjywrid, const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); ++i)
            Exec("INSERT INTO NSGL_NSRDYSXB(KJYWRID, ZDM, ZDYMC, ZDYLX, ZDYCD, SFXS) VALUES(?, ?, ?, 1, 100, 1)",
                 {int64_t(kjywrid), "ZDY" + std::to_string(i + 1), names[i]});
    }
    std::string Caption(int kjywrid, const std::string& zdm) {
        return Scalar("SELECT ZDYMC FROM NSGL_NSRDYSXB WHERE KJYWRID = ? AND ZDM = ?", {int64_t(kjywrid), zdm});
    }
};

TEST_F(NsrAgents, InitRepairsAndRebuildsOnlyTheCurrentAgentsRows) {
    // Both agents hold a Hong Kong resident under the foreigner's permit type.
    AddPerson({"H7", "208", "H0001", "港七", 7, "344"});
    AddPerson({"H8", "208", "H0002", "港八", 8, "344"});
    AddRange("H7", "202401", "999999");
    // Agent 8 named its first custom field itself; agent 7 has none yet.
    Captions(8, {"工卡号", "岗位"});
    auto m = NewManager();
    ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    // Both persons have the same kind of document and country, so the agent is what makes the
    // difference: H7 gets type 227 and H8 keeps 208.
    EXPECT_EQ(Scalar("SELECT ZZLX FROM NSRJCXXZB WHERE NSRID = 'H7'"), "227");
    EXPECT_EQ(Scalar("SELECT ZZLX FROM NSRJCXXZB WHERE NSRID = 'H8'"), "208");
    // Agent 7 had no rows and receives the full set of ten. Agent 8's two rows are neither
    // completed nor renamed.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSGL_NSRDYSXB WHERE KJYWRID = 7"), "10");
    EXPECT_EQ(Caption(7, "ZDY1"), "考勤卡号");
    EXPECT_EQ(Caption(7, "ZDY10"), "学历");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSGL_NSRDYSXB WHERE KJYWRID = 8"), "2");
    EXPECT_EQ(Caption(8, "ZDY1"), "工卡号");
    svc::Ref<svc::INSRDYSXBItems> fields;
    ASSERT_EQ(m->GetNSRZDYItems(fields), 0);
    ASSERT_EQ(fields->GetCount(), 10);
    // Ordered as texts: ZDY10 follows ZDY1.
    EXPECT_EQ(fields->GetDYSXBItem(1)->GetZDYMC(), "学历");
    for (int i = 0; i < fields->GetCount(); ++i) EXPECT_EQ(fields->GetDYSXBItem(i)->GetKJYWRID(), 7);
}

TEST_F(NsrAgents, OlderCaptionsGetTheirNamesBackForTheCurrentAgentOnly) {
    // The first four names are those the fields should have and the rest are placeholders. After
    // Init the checked fields ZDY5 and ZDY9 carry their proper names, while ZDY10 keeps its stored
    // text. The identical rows of agent 8 show that the repair stops at the current agent.
    const std::vector<std::string> older{"考勤卡号", "岗位", "婚姻情况", "QQ", "旧5", "旧6", "旧7", "旧8", "旧9", "旧10"};
    Captions(7, older);
    Captions(8, older);
    auto m = NewManager();
    ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Caption(7, "ZDY5"), "籍贯");
    EXPECT_EQ(Caption(7, "ZDY9"), "民族");
    EXPECT_EQ(Caption(7, "ZDY10"), "旧10");
    EXPECT_EQ(Caption(8, "ZDY5"), "旧5");
}

TEST_F(NsrMonth, TheLookupFromPastedTextTracesItsColumnSearchAndItsMatching) {
    auto m = NewManager();
    ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    // The lookup is called on the class itself, so the interface pointer is cast down to it first.
    auto* manager = dynamic_cast<TTaxNsrManager*>(m.get());
    ASSERT_TRUE(manager);
    auto debugger = svcbase::GetDebugger();
    ASSERT_TRUE(debugger);
    // The debugger is shared, so its setting is remembered and put back. That happens before the
    // assertions on the result, because a failing ASSERT leaves the test at once and would keep
    // tracing switched on for later tests.
    const bool was = debugger->DebugOn();
    debugger->SetDebugOn(true);
    payertest::LogTail log;
    svc::Ref<svc::INsrItems> found = m->NewNsrItems();
    // A tab separates the columns and a newline ends the row. The first column matches nobody, so
    // finding A depends on the search settling on the second.
    const int r = manager->GetNsrItemsByText("x\t甲\n", found, nullptr);   // the name in the second column
    debugger->SetDebugOn(was);
    EXPECT_EQ(r, 0);
    ASSERT_EQ(found->GetCount(), 1);
    EXPECT_EQ(found->GetNsrItem(0)->GetNSRID(), "A");
    const std::string text = log.Text();
    for (const char* line : {"Enter TTaxNsrManager.GetColIndex", "Leave TTaxNsrManager.GetColIndex",
                             "Enter TTaxNsrManager.DoGetNsrItemsByClipboard",
                             "Leave TTaxNsrManager.DoGetNsrItemsByClipboard"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

}  // namespace
