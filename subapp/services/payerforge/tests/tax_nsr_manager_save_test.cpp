// Saving taxpayers through the manager: insert, update and delete in one
// transaction, texts with apostrophes stored intact, refusals of deletion,
// a failing taxpayer undoing its whole batch with the side file, and the
// checks against other taxpayers before saving.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/winsys/text.h"
#include "subapp/services/payerforge/nsr_dao.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/payerforge/tests/log_tail.h"
#include "subapp/services/payerforge/tests/nsr_manager_fixture.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/testing/host_scripts.h"

namespace {

using payerforge::TTaxNsrManager;

// Gives a test a manager of its own, initialised on the database the base fixture prepares. Two
// ways of saving sit side by side: Save() for tests that look at the result code, message and
// rows, and List() with a direct SaveObjects call for tests that also need what the save did to
// the caller's list or that pass other arguments.
class NsrSave : public nsrmgrtest::NsrManagerTest {
protected:
    // The base comes first because Init loads from the database it prepares. A failing ASSERT here
    // makes gtest skip the test body, so the tests can take an initialised manager for granted.
    void SetUp() override {
        NsrManagerTest::SetUp();
        mgr_ = svc::Ref<TTaxNsrManager>(new TTaxNsrManager());
        ASSERT_EQ(mgr_->Init(0, nullptr), 0) << mgr_->GetLastError()->GetErrorMsg();
    }
    // Assigning an empty Ref lets go of the manager before the base takes down what the manager
    // worked on. Keep this order when adding to it.
    void TearDown() override {
        mgr_ = {};
        NsrManagerTest::TearDown();
    }
    // Builds an unsaved person through the manager's factory with just document type, document
    // number, name and country. No NSRID is set here; tests read it from the object after a
    // successful INSERT. Calling it twice with the same number and name gives two separate objects
    // for one taxpayer, which is how the tests stage an existing person.
    svc::Ref<svc::INsrItem> Person(const std::string& zzhm, const std::string& xm) {
        auto r = mgr_->NewNsrItem();
        r->SetZZLX("10");
        r->SetZZHM(zzhm);
        r->SetXM(xm);
        r->SetGJ("156");
        return r;
    }
    // Takes borrowed pointers: the callers keep their own Refs alive while the list is in use.
    svc::Ref<svc::INsrItems> List(std::initializer_list<svc::INsrItem*> people) {
        auto l = mgr_->NewNsrItems();
        for (auto* p : people) l->Add(p);
        return l;
    }
    // Builds the parameter text, such as "SAVETYPE=INSERT;", around a temporary list that is gone
    // on return. The closing false sets these saves apart from the question test below, which
    // passes true and queues answers for the user.
    int Save(std::initializer_list<svc::INsrItem*> people, const std::string& type) {
        auto l = List(people);
        return mgr_->SaveObjects(l.get(), "SAVETYPE=" + type + ";", nullptr, false);
    }
    // Counts the stored persons of agent 7. The count comes back as text, so it is compared with
    // "0" or "2", not with numbers.
    std::string Rows() { return Scalar("select count(*) from NSRJCXXZB where kjywrid = 7"); }
    // Holds the outcome of a success as well as of a failure. After a successful save of several
    // persons it is the path of a report file instead of a sentence, which is why tests hand it to
    // filesystem::remove. Read it before the next save replaces it.
    std::string Msg() { return mgr_->GetLastError()->GetErrorMsg(); }
    // A database that refuses to store the person of that name.
    void RefuseName(const std::string& xm) {
        // SQLite takes no bound parameters in a trigger, so the name is joined into the SQL text
        // and has to be one without an apostrophe. ABORT undoes just the refused statement and
        // leaves the transaction open, so undoing the persons stored before it is up to the
        // manager. The trigger's name is fixed: call this once per test.
        Exec("CREATE TRIGGER refuse_one BEFORE INSERT ON NSRJCXXZB WHEN NEW.XM = '" + xm +
             "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }

    svc::Ref<TTaxNsrManager> mgr_;
};

// An apostrophe ends a text in SQL, so name, bank, account number and custom field each carry one,
// and the update brings a value with two. Reading the columns back shows whether they were stored
// neither cut short nor doubled.
TEST_F(NsrSave, InsertUpdateAndDeleteKeepApostrophes) {
    auto r = Person("11010519491231002X", "O'Brien");
    r->SetKHYH("Bank o'f China");
    r->SetYHZH("6222'00000000");
    r->SetZDY1("it's");
    ASSERT_EQ(Save({r.get()}, "INSERT"), 0) << Msg();
    EXPECT_EQ(Msg(), "新增人员[O'Brien]成功。");
    // The column name has to be part of the SQL text, since a parameter can stand for a value but
    // not for a column. The NSRID is bound, and is read from the person at the time of the call.
    auto col = [&](const char* c) {
        return Scalar(std::string("select ") + c + " from NSRJCXXZB where nsrid = ?", {r->GetNSRID()});
    };
    EXPECT_EQ(col("XM"), "O'Brien");
    EXPECT_EQ(col("KHYH"), "Bank o'f China");
    EXPECT_EQ(col("YHZH"), "6222'00000000");
    EXPECT_EQ(col("ZDY1"), "it's");
    // The database and the manager's list in memory are checked separately, here and after the
    // delete, because a save has to change both.
    EXPECT_EQ(mgr_->GetAllNsrItems()->GetCount(), 1);

    r->SetZDY1("O'Neil's");
    ASSERT_EQ(Save({r.get()}, "UPDATE"), 0) << Msg();
    EXPECT_EQ(Msg(), "修改人员[O'Brien]成功。");
    EXPECT_EQ(col("ZDY1"), "O'Neil's");

    ASSERT_EQ(Save({r.get()}, "DELETE"), 0) << Msg();
    EXPECT_EQ(Msg(), "删除人员[O'Brien]成功！");
    EXPECT_EQ(Rows(), "0");
    EXPECT_EQ(mgr_->GetAllNsrItems()->GetCount(), 0);
}

TEST_F(NsrSave, DeletingAPersonWithIncomeRowsDeletesNothing) {
    auto r = Person("11010519491231002X", "张三");
    ASSERT_EQ(Save({r.get()}, "INSERT"), 0) << Msg();
    // The first of the income detail tables is enough: a single row there with the person's NSRID
    // blocks the deletion.
    const std::string table = payerforge::TNsrDAO::IncomeDetailTables().front();
    Exec("INSERT INTO " + table + "(KJYWRID, NSRID, SDYF) VALUES(7, ?, '202403')", {r->GetNSRID()});
    auto l = List({r.get()});
    // Refusing to delete counts as a completed call, so the result is 0 and the reason is found in
    // the message. A delete the database itself refuses gives -1, as
    // OneFailingDeleteUndoesTheOthers shows.
    ASSERT_EQ(mgr_->SaveObjects(l.get(), "SAVETYPE=DELETE;", nullptr, false), 0);
    EXPECT_EQ(Msg(), "人员[张三]不能删除，因为存在收入明细数据。若该人员已离职或退休，请将人员状态修改为非正常。");
    EXPECT_EQ(l->GetCount(), 0);   // the caller's list keeps only the deleted
    EXPECT_EQ(Rows(), "1");
    EXPECT_EQ(mgr_->GetAllNsrItems()->GetCount(), 1);
}

TEST_F(NsrSave, DeletingTwoOfWhichOneHasIncomeRowsReportsBoth) {
    auto a = Person("11010519491231002X", "张三");
    auto b = Person("320106198001011233", "李四");
    ASSERT_EQ(Save({a.get(), b.get()}, "INSERT"), 0) << Msg();
    // Saving two persons wrote a report file. It is removed now, while Msg() still names it; after
    // the next save the path would be lost.
    std::filesystem::remove(Msg());
    const std::string table = payerforge::TNsrDAO::IncomeDetailTables().front();
    Exec("INSERT INTO " + table + "(KJYWRID, NSRID, SDYF) VALUES(7, ?, '202403')", {a->GetNSRID()});
    auto l = List({a.get(), b.get()});
    ASSERT_EQ(mgr_->SaveObjects(l.get(), "SAVETYPE=DELETE;", nullptr, false), 0) << Msg();
    // Code 2 tells that the message is the path of a report file. It is asserted before the file
    // is opened, as a plain sentence would otherwise be taken for a path.
    ASSERT_EQ(mgr_->GetLastError()->GetErrorCode(), 2);
    // Read as binary so that the "\r\n" line ends looked for below arrive unchanged on a platform
    // that translates them.
    std::ifstream in(Msg(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // The report is written in GBK while the expected texts here are UTF-8, so it is converted
    // before searching.
    const std::string text = winsys::GbkToUtf8(ss.str());
    EXPECT_NE(text.find("人员[张三]不能删除，因为存在收入明细数据。"), std::string::npos) << text;
    EXPECT_NE(text.find("删除人员[李四]成功！\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("共选择了[2]个人员，其中[1]个人员被删除了。"), std::string::npos) << text;
    // Two went in and one was refused, so the caller's list shrinks to the one deleted, while the
    // database and the manager keep the other.
    ASSERT_EQ(l->GetCount(), 1);
    EXPECT_EQ(l->GetNsrItem(0)->GetXM(), "李四");
    EXPECT_EQ(Rows(), "1");
    EXPECT_EQ(mgr_->GetAllNsrItems()->GetCount(), 1);
    std::filesystem::remove(Msg());
}

// The refused person stands in the middle of three, so one has already been written when the
// failure comes and one is still waiting. Result -1 must leave no trace of the first and no
// attempt at the third.
TEST_F(NsrSave, OneFailingTaxpayerLeavesNothingOfTheBatchWritten) {
    RefuseName("李四");
    auto a = Person("11010519491231002X", "张三");
    auto b = Person("320106198001011233", "李四");
    auto c = Person("440524188001010014", "王五");
    auto l = List({a.get(), b.get(), c.get()});
    EXPECT_EQ(mgr_->SaveObjects(l.get(), "SAVETYPE=INSERT;", nullptr, false), -1);
    EXPECT_NE(Msg().find("增加人员[李四]失败！"), std::string::npos) << Msg();
    EXPECT_EQ(Rows(), "0");
    // The month ranges live in a table of their own, so they need to be rolled back along with the
    // person rows.
    EXPECT_EQ(Scalar("select count(*) from NSRJCXXBDB"), "0");
    EXPECT_EQ(mgr_->GetAllNsrItems()->GetCount(), 0);
    EXPECT_EQ(mgr_->GetNsrItems()->GetCount(), 0);
}

TEST_F(NsrSave, SavingLogsCountsAndFailuresButNoPersonsData) {
    auto a = Person("11010519491231002X", "张三");
    auto b = Person("320106198001011233", "李四");
    auto c = Person("440524188001010014", "王五");
    for (auto* p : {a.get(), b.get(), c.get()}) {
        p->SetCSNY(svcbase::EncodeDate(1949, 12, 31));
        p->SetLXDH("13812345678");
        p->SetYHZH("6222020200112233");
    }
    // The values to look for, written as a log line would show them: the birth date set through
    // EncodeDate is searched for as text. When a new personal field is set above, add its value
    // here too, or the test says nothing about it.
    const char* personal[] = {"张三", "李四", "王五", "1949-12-31", "11010519491231002X", "320106198001011233",
                              "440524188001010014", "13812345678", "6222020200112233"};
    {
        // The tail is made before the save whose lines it is to hold; the failing save in the next
        // block gets another one.
        payertest::LogTail tail;
        ASSERT_EQ(Save({a.get(), b.get()}, "INSERT"), 0) << Msg();
        std::filesystem::remove(Msg());
        const std::string log = tail.Text();
        EXPECT_NE(log.find("保存人员：共[2]个，新增[2]个，更新[0]个，失败[0]个。"), std::string::npos) << log;
        for (const char* p : personal) EXPECT_EQ(log.find(p), std::string::npos) << p << "\n" << log;
    }
    {
        RefuseName("王五");
        payertest::LogTail tail;
        EXPECT_EQ(Save({c.get()}, "INSERT"), -1);
        const std::string log = tail.Text();
        // The database's own error text does reach the log. The trigger's message is the fixed
        // word "refused" without the name; a message containing the name would make the search for
        // personal data below fail.
        EXPECT_NE(log.find("执行失败：refused"), std::string::npos) << log;
        EXPECT_NE(log.find("保存人员：共[1]个，新增[0]个，更新[0]个，失败[1]个。"), std::string::npos) << log;
        for (const char* p : personal) EXPECT_EQ(log.find(p), std::string::npos) << p << "\n" << log;
    }
}

// The company's log line of a save of several is written with the persons
// (in their transaction): a saved batch has exactly one, a rolled back batch
// none, and a single person none.
TEST_F(NsrSave, CompanyLogLineComesAndGoesWithTheBatch) {
    // Counts the company's log rows by a phrase of their text, with no condition on the agent. The
    // expected values are therefore running totals over the whole test.
    auto lines = [&] { return Scalar("select count(*) from RZB where CZNR like '%导入人员信息%'"); };
    auto a = Person("11010519491231002X", "张三");
    auto b = Person("320106198001011233", "李四");
    ASSERT_EQ(Save({a.get(), b.get()}, "INSERT"), 0) << Msg();
    std::filesystem::remove(Msg());
    EXPECT_EQ(lines(), "1");
    EXPECT_NE(Scalar("select CZNR from RZB where CZNR like '%导入人员信息%'").find("共[2]个人员，其中[2]个人员新增成功。"),
              std::string::npos);

    RefuseName("赵六");
    auto c = Person("440524188001010014", "王五");
    auto d = Person("110105194912310038", "赵六");
    // The first of the two can be stored and the second is refused. A company line written outside
    // the transaction would survive this and make the count 2 instead of 1.
    EXPECT_EQ(Save({c.get(), d.get()}, "INSERT"), -1);
    EXPECT_EQ(lines(), "1");
    EXPECT_EQ(Rows(), "2");

    // Saves again the very object whose batch was just rolled back, so a failed insert must leave
    // a person fit for another try. As a single person it adds a row, from 2 to 3, but no company
    // line.
    ASSERT_EQ(Save({c.get()}, "INSERT"), 0) << Msg();
    EXPECT_EQ(lines(), "1");
    EXPECT_EQ(Rows(), "3");
}

TEST_F(NsrSave, OneFailingDeleteUndoesTheOthers) {
    auto a = Person("11010519491231002X", "张三");
    auto b = Person("320106198001011233", "李四");
    ASSERT_EQ(Save({a.get(), b.get()}, "INSERT"), 0) << Msg();
    std::filesystem::remove(Msg());
    // A delete trigger sees the row as OLD, not NEW. Neither person has income rows, so the
    // manager's own check lets both through and the failure comes from the database in the middle
    // of the transaction.
    Exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON NSRJCXXZB WHEN OLD.XM = '张三' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto l = List({a.get(), b.get()});
    EXPECT_EQ(mgr_->SaveObjects(l.get(), "SAVETYPE=DELETE;", nullptr, false), -1);
    EXPECT_NE(Msg().find("删除人员[张三]失败！"), std::string::npos) << Msg();
    EXPECT_EQ(Rows(), "2");
    EXPECT_EQ(mgr_->GetAllNsrItems()->GetCount(), 2);
    EXPECT_EQ(mgr_->GetNsrItems()->GetCount(), 2);
}

// A database rollback does not reach a file on disk, so the manager has to put the file back
// itself. The person marked abnormal is first in the batch, and the failure comes with the second.
TEST_F(NsrSave, RolledBackSaveRestoresTheAbnormalPersonsFile) {
    const std::string file = ConfigsPath() + "YCRYJSON.json";
    {
        // The inner block closes the stream, so the text is on disk before the save touches the
        // file. The same text is expected back byte for byte.
        std::ofstream out(file, std::ios::binary);
        out << R"({"items":[]})";
    }
    RefuseName("李四");
    auto yc = Person("E1234567", "John Smith");
    yc->SetZZLX("208");
    yc->SetGJ("840");
    yc->SetSFJWRY(true);
    yc->SetSFYC(true);
    yc->SetXMZW("约翰");
    auto b = Person("320106198001011233", "李四");
    EXPECT_EQ(Save({yc.get(), b.get()}, "INSERT"), -1);
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), R"({"items":[]})");
    EXPECT_EQ(Scalar("select count(*) from NSGL_NSRJCXXZB_YC"), "0");
}

TEST_F(NsrSave, BatchInsertReportsInAGbkFile) {
    auto a = Person("11010519491231002X", "张三");
    ASSERT_EQ(Save({a.get()}, "INSERT"), 0) << Msg();
    // A second object for a person already stored, without an NSRID of its own. The insert must
    // recognise the taxpayer and turn into an update for this one: of two persons one is added and
    // one updated, and the table ends at 2 rows, not 3.
    auto again = Person("11010519491231002X", "张三");
    auto b = Person("320106198001011233", "李四");
    auto l = List({again.get(), b.get()});
    ASSERT_EQ(mgr_->SaveObjects(l.get(), "SAVETYPE=INSERT;", nullptr, false), 0) << Msg();
    ASSERT_EQ(mgr_->GetLastError()->GetErrorCode(), 2);
    std::ifstream in(Msg(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = winsys::GbkToUtf8(ss.str());
    EXPECT_NE(text.find("共[2]个人员，其中成功新增[1]个人员、成功更新[1]个人员。"), std::string::npos) << text;
    EXPECT_NE(text.find("新增人员[李四]成功！\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("修改人员[张三]成功！\r\n"), std::string::npos) << text;
    EXPECT_EQ(again->GetNSRID(), a->GetNSRID());   // the existing person kept its id
    EXPECT_EQ(Rows(), "2");
    std::filesystem::remove(Msg());
}

TEST_F(NsrSave, VerificationAgainstOtherTaxpayers) {
    auto held = Person("11010519491231002X", "张三");
    held->SetGH("007");
    held->SetLXDH("13800138000");
    ASSERT_EQ(Save({held.get()}, "INSERT"), 0) << Msg();
    auto other = Person("320106198001011233", "李四");
    other->SetLXDH("13800138001");
    ASSERT_EQ(Save({other.get()}, "INSERT"), 0) << Msg();

    // Each case makes its person anew, so nothing VerifyObject does to one carries over to the
    // next. The phone numbers differ from those of the two stored persons, which keeps a shared
    // number from deciding a case. The last three cases check the same person and differ in the
    // parameters alone: EDITSTATE=3 or EDITGH=1 turns the taken staff number into -1, without them
    // it passes with 0.
    struct Case {
        const char* what;
        std::function<svc::Ref<svc::INsrItem>()> make;
        std::string params;
        int rc;
        std::string msgStart;
    } cases[] = {
        {"new person holding the document of one of the same name",
         [&] { auto p = Person("11010519491231002X", "张三"); p->SetLXDH("13800138002"); return p; },
         "SAVETYPE=INSERT;", 4, "人员[姓名: 张三 证照类型: "},
        {"document changed to one another person holds",
         [&] { auto p = Person("11010519491231002X", "赵六"); p->SetLXDH("13800138003"); return p; },
         "SAVETYPE=UPDATE;COL_USERCHANGE=ZZHM;", -1, "人员[姓名：赵六 证照类型："},
        {"staff number of another person in an import",
         [&] { auto p = Person("440524188001010014", "王五"); p->SetGH("007"); p->SetLXDH("13800138004"); return p; },
         "SAVETYPE=INSERT;EDITSTATE=3;", -1, "人员[王五]工号[007]在系统中已经存在，请检查。"},
        {"staff number of another person typed by the user",
         [&] { auto p = Person("440524188001010014", "王五"); p->SetGH("007"); p->SetLXDH("13800138004"); return p; },
         "SAVETYPE=INSERT;EDITGH=1;", -1, "工号[007]已经存在。"},
        {"staff number of another person, not typed",
         [&] { auto p = Person("440524188001010014", "王五"); p->SetGH("007"); p->SetLXDH("13800138004"); return p; },
         "SAVETYPE=INSERT;", 0, ""},
    };
    for (const auto& c : cases) {
        auto p = c.make();
        std::string caption;
        EXPECT_EQ(mgr_->VerifyObject(p.get(), caption, c.params), c.rc) << c.what << ": " << Msg();
        // rfind with position 0 finds the text at the very start or not at all. The empty text of
        // the last case fits whatever message there is, so that case rests on its result code.
        EXPECT_EQ(Msg().rfind(c.msgStart, 0), 0u) << c.what << ": " << Msg();
    }
}

}  // namespace

namespace {

// Puts the nine counters in one fixed order so that two managers can be compared in a single
// expectation.
std::vector<int> MonthCounts(svc::ITaxNsrManager* m) {
    return {m->GetCurSdyfDecNsrCount(), m->GetCurSdyfNewIncNsrCount(), m->GetCurSdyfNsrCount(),
            m->GetCurSdyfWjrCount(),    m->GetCurSdyfFGYCount(),       m->GetCurSdyfDBSCount(),
            m->GetCurSdyfDFKCount(),    m->GetCurSdyfYBSCount(),       m->GetCurSdyfRZBTGCount()};
}

// The counts a manager started afresh on the same database makes, of its
// working list without the person of that NSRID when one is given.
std::vector<int> FreshMonthCounts(const std::string& without = "") {
    // Runs beside the test's own manager on the same database. If Init fails the result is an
    // empty vector, which cannot equal nine counts, so the comparison fails instead of passing
    // unnoticed.
    svc::Ref<TTaxNsrManager> fresh(new TTaxNsrManager());
    if (fresh->Init(0, nullptr) != 0) return {};
    if (!without.empty()) {
        // Taking a person off the working list does not adjust the counts, hence the recount. The
        // person has to be on the list, as the index found is used without a check.
        fresh->GetNsrItems()->Delete(fresh->GetNsrItems()->IndexOfNSRID(without));
        fresh->RecountCurSdyf();
    }
    return MonthCounts(fresh.get());
}

}  // namespace

// An insert counts only the new persons into the month's counts; they must
// come out as a full count would, also after the working list changed
// behind the counts' back, and after an insert that updated a person.
TEST_F(NsrSave, MonthCountsAfterInsertsAreThoseOfAFullCount) {
    auto a = Person("11010519491231002X", "张三");
    auto b = Person("320106198001011233", "李四");
    ASSERT_EQ(Save({a.get(), b.get()}, "INSERT"), 0) << Msg();
    // Guards the comparisons: if the counts were zero throughout, a manager that counted nothing
    // would pass them.
    EXPECT_NE(MonthCounts(mgr_.get()), std::vector<int>(9, 0));
    EXPECT_EQ(MonthCounts(mgr_.get()), FreshMonthCounts());

    // A person taken from the working list without a recount: the next
    // insert cannot add to counts that no longer fit the list.
    auto working = mgr_->GetNsrItems();
    // Changes the working list alone; the person stays in the database. After the next insert the
    // list holds the second and third persons, and the fresh manager reaches the same two by
    // loading three and dropping the first.
    working->Delete(working->IndexOfNSRID(a->GetNSRID()));
    auto c = Person("110105198001010030", "王五");
    ASSERT_EQ(Save({c.get()}, "INSERT"), 0) << Msg();
    EXPECT_EQ(MonthCounts(mgr_.get()), FreshMonthCounts(a->GetNSRID()));

    auto again = Person("320106198001011233", "李四");
    auto d = Person("110105198001010049", "赵六");
    // One of these exists and one is new, so the list grows from two to three, not four. Adding
    // both to the counts would make them differ from the fresh manager's.
    ASSERT_EQ(Save({again.get(), d.get()}, "INSERT"), 0) << Msg();
    EXPECT_EQ(MonthCounts(mgr_.get()), FreshMonthCounts(a->GetNSRID()));
    std::filesystem::remove(Msg());
}

// The insert asks before it updates a person who exists with a record in the
// month; a ticked "后续人员执行相同操作。" answers the rest of that insert alike.
TEST_F(NsrSave, TheInsertsQuestionWithItsBoxAnswersTheRestOfTheInsert) {
    // One round of the question test: the scripted answers, how many questions they must satisfy,
    // and the fate expected for the two existing persons.
    struct Case {
        std::vector<int> answers;   // button, box, button, box ...
        int questions;
        const char* first;          // what became of each existing person
        const char* second;
        const char* zzhm1;
        const char* zzhm2;
    };
    // No with the box ticked leaves both persons alone after one question, and Yes with the box
    // ticked updates both after one. With the box unticked the second person brings a second
    // question, answered differently. The rounds share one database, so each needs document
    // numbers of its own.
    const Case cases[] = {
        {{svc::kAnswerNo, 1}, 1, "exists", "exists", "110101198001010010", "110101198002020026"},
        {{svc::kAnswerYes, 1}, 1, "updated", "updated", "110101198003030031", "110101198004040047"},
        {{svc::kAnswerYes, 0, svc::kAnswerNo, 0}, 2, "updated", "exists", "110101198005050052",
         "110101198006060068"},
    };
    int round = 0;
    for (const Case& c : cases) {
        const std::string xm1 = "张" + std::string(round == 0 ? "一" : round == 1 ? "二" : "三") + "甲";
        const std::string xm2 = "李" + std::string(round == 0 ? "一" : round == 1 ? "二" : "三") + "乙";
        ++round;
        auto a = Person(c.zzhm1, xm1);
        auto b = Person(c.zzhm2, xm2);
        ASSERT_EQ(Save({a.get(), b.get()}, "INSERT"), 0) << Msg();
        std::filesystem::remove(Msg());
        // The script comes after the first save, so the answers are queued for the second save,
        // where the same two taxpayers come as new objects.
        svctest::UIScript ui;
        ASSERT_TRUE(ui);
        for (int answer : c.answers) ui->QueueAnswer(answer);
        auto a2 = Person(c.zzhm1, xm1);
        auto b2 = Person(c.zzhm2, xm2);
        auto l = List({a2.get(), b2.get()});
        ASSERT_EQ(mgr_->SaveObjects(l.get(), "SAVETYPE=INSERT;", nullptr, true), 0) << Msg();
        int asked = 0;
        // A question with a box is recorded as a line beginning "questioncheck|". Counting these
        // shows whether the tick really spared the second question, which the fates alone would
        // not tell.
        for (const std::string& line : ui->Shown())
            if (line.rfind("questioncheck|", 0) == 0) {
                ++asked;
                EXPECT_NE(line.find("|后续人员执行相同操作。|"), std::string::npos) << line;
            }
        EXPECT_EQ(asked, c.questions) << round;
        std::ifstream in(Msg(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = winsys::GbkToUtf8(ss.str());
        // Gives "?" when the report mentions neither outcome, so a failed comparison says so. The
        // comparisons use EXPECT_STREQ because these are C strings, to be compared by text and not
        // by address.
        auto fate = [&](const std::string& xm) {
            if (text.find("修改人员[" + xm + "]成功！") != std::string::npos) return "updated";
            if (text.find("人员[" + xm + "]在系统中已经存在！") != std::string::npos) return "exists";
            return "?";
        };
        EXPECT_STREQ(fate(xm1), c.first) << text;
        EXPECT_STREQ(fate(xm2), c.second) << text;
        std::filesystem::remove(Msg());
    }
}
