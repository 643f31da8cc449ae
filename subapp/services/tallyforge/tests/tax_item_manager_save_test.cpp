// The generic income-item manager's statements, saving (counts, reports,
// an INSERT of a known key, failures, transactions), loading and totals.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <functional>

#include "contracts/services/nsr_declare.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "subapp/services/payerforge/tests/log_tail.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/tests/tally_mgr_fixture.h"

namespace tallytest {
namespace {

// Drives a tax item manager against a database and checks what a save leaves in the rows, in the
// report text and on the items. Most tests build items with NewItem, put them in a list from
// CreateTaxItems, pass that list to SaveObjects with a SAVETYPE parameter, and read the table back
// with Scalar or RowCount. Plain SQL through Exec stages rows and states that the manager did not
// write itself. The fixture's rows belong to company 7 and start in month 201812, so rows of
// company 8 or of another month serve as bystanders.
class TaxItemManagerSave : public TallyMgrTest {};

// Amounts are bound with the same text the database layer would give them.
TEST(TaxItemManagerMoney, BindTextIsTheFourDecimalText) {
    // The raw values count ten-thousandths, so 9999 and 10000 lie on either side of one whole
    // unit. INT64_MIN is in the list because its magnitude does not fit in an int64_t: code that
    // simply negates a negative amount overflows there, while INT64_MIN + 1 is the lowest value
    // that can still be negated.
    const int64_t raws[] = {0, 1, -1, 9999, -9999, 10000, -10000, 123456789, -50001, 99999999999999999LL,
                            INT64_MAX, INT64_MIN, INT64_MIN + 1};
    for (int64_t raw : raws) {
        auto c = winsys::Currency::FromRaw(raw);
        EXPECT_EQ(tallyforge::tim::MoneyBindText(c), c.ToString(4)) << raw;
    }
    // The loop only shows that two routines agree with each other. This literal pins the text
    // itself: -50001 is five units and one ten-thousandth, and the zeros after the point must
    // survive.
    EXPECT_EQ(tallyforge::tim::MoneyBindText(winsys::Currency::FromRaw(-50001)), "-5.0001");
}

TEST_F(TaxItemManagerSave, StatementsComeFromTheColumnDescriptionsWithTypedParameters) {
    ASSERT_EQ(mgr_->Init(0), 0) << mgr_->GetLastError()->GetErrorMsg();
    // A case with present set to false passes only when the text is absent from the whole
    // statement, both as a column name and inside a parameter name.
    struct Case {
        const char* params;
        const char* contains;
        bool present;
    } cases[] = {
        {"", "INSERT INTO ZCGZXJMXB(GH, XM, ZZLX", true},
        {"", ":mSRE_CJ", true},
        {"", ":dQSRQ", true},
        {"", ":iKJYWRID", true},
        {"", "XZCS", false},                                    // a "BG" column only on the change table
        {"SAVEBG=1;", "INSERT INTO ZCGZXJMXBBG(", true},
        {"SAVEBG=1;", ":iXZCS", true},
    };
    for (const auto& c : cases) {
        // The opening bracket in the expected texts matters: ZCGZXJMXB is a prefix of ZCGZXJMXBBG,
        // so without the bracket the search for the plain table would also match the change table.
        // The letter after the colon goes with the value's type: m for an amount, d for a date, i
        // for a whole number and s for text.
        std::string sql;
        ASSERT_EQ(mgr_->DoGetInsertSQL(sql, c.params), 0);
        EXPECT_EQ(sql.find(c.contains) != std::string::npos, c.present) << c.params << " / " << c.contains << "\n" << sql;
    }
    std::string update, del;
    ASSERT_EQ(mgr_->DoGetUpdateSQL(update, ""), 0);
    EXPECT_NE(update.find("SET GH=:sGH, XM=:sXM"), std::string::npos) << update;
    EXPECT_NE(update.find("WHERE 1=1 and NSRID=:sNSRID and KJYWRID=:iKJYWRID"), std::string::npos) << update;
    // The trailing comma tells the two places apart. Conditions in the WHERE part are joined with
    // "and", so the key followed by a comma could only come from the SET list.
    EXPECT_EQ(update.find("NSRID=:sNSRID,"), std::string::npos) << "a key column is never set: " << update;
    ASSERT_EQ(mgr_->DoGetDeleteSQL(del, ""), 0);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test and anything may follow the key condition.
    EXPECT_EQ(del.rfind("DELETE FROM ZCGZXJMXB WHERE 1=1 and NSRID=:sNSRID", 0), 0u) << del;
}

TEST_F(TaxItemManagerSave, UpdateWithoutAnyValueColumnIsRefused) {
    // The description is replaced before Init, which builds on it. NSRID is a key and SJLY has
    // FieldType 10, and neither counts as a column to set, so the SET list would be empty.
    WriteColumns("TESTMGRB",
                 "<Columns><Column Caption=\"纳税人ID\" PropName=\"NSRID\" FieldName=\"NSRID\" FieldKey=\"1\"/>"
                 "<Column Caption=\"序号\" PropName=\"SJLY\" FieldName=\"SJLY\" FieldType=\"10\"/></Columns>");
    ASSERT_EQ(mgr_->Init(0), 0);
    std::string sql;
    // The refusal comes while the text is being built, so no UPDATE with an empty SET list ever
    // reaches the database.
    EXPECT_EQ(mgr_->DoGetUpdateSQL(sql, ""), -1);
    EXPECT_EQ(mgr_->GetLastError()->GetErrorCode(), 2002005);
    EXPECT_EQ(mgr_->GetLastError()->GetErrorMsg(), "组织更新数据的SQL出错：没有更新字段！");
}

TEST_F(TaxItemManagerSave, InsertOfAKnownKeyIsWrittenAsUpdateAndCounted) {
    auto items = mgr_->CreateTaxItems();
    // The Ref returned by NewItem dies at the end of this statement, yet the item is saved and
    // read later, so the list has to keep the item alive itself.
    items->AddTaxItem(NewItem("1001", "10000").get());
    items->AddTaxItem(NewItem("1002", "8000").get());
    ASSERT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0) << mgr_->GetLastError()->GetErrorMsg();
    EXPECT_NE(ReportText().find("共处理[2]条信息，其中新增[2]条，修改[0]条，删除[0]条。"), std::string::npos);
    EXPECT_EQ(RowCount("201812"), 2);
    EXPECT_EQ(Scalar("SELECT SRE_CJ FROM ZCGZXJMXB WHERE NSRID='1001'"), "10000");
    // The dates were not set here: they come with the new item and span the whole month, from its
    // first day to its last.
    EXPECT_EQ(Scalar("SELECT QSRQ || '/' || ZZRQ FROM ZCGZXJMXB WHERE NSRID='1001'"), "2018-12-01/2018-12-31");

    // The same people again, as an import would hand them over.
    auto again = mgr_->CreateTaxItems();
    again->AddTaxItem(NewItem("1001", "12000").get());
    again->AddTaxItem(NewItem("1002", "8000").get());
    // The save type is still INSERT, but both keys exist, so each row turns into an update. The
    // second row carries the same 8000 as before and is counted as changed all the same: the count
    // follows the statements run, not the differences found.
    ASSERT_EQ(mgr_->SaveObjects(again.get(), "SAVETYPE=INSERT;", nullptr), 0);
    EXPECT_NE(ReportText().find("共处理[2]条信息，其中新增[0]条，修改[2]条，删除[0]条。"), std::string::npos);
    EXPECT_EQ(RowCount("201812"), 2);
    EXPECT_EQ(Scalar("SELECT SRE_CJ FROM ZCGZXJMXB WHERE NSRID='1001'"), "12000");
    // The mark is set on the caller's own item, and a row written as an update gets it just like a
    // new one.
    EXPECT_EQ(again->GetTaxItem(0)->GetTagParam("SAVERESULT"), "1");
}

// The rows of one save are bound one after the other into the same
// statement: each stores its own values, whether read from the item's
// fields (texts, amounts whole and with decimals, a ratio, dates, whole
// numbers) or through its accessors, with texts longer and shorter than
// the row before's.
TEST_F(TaxItemManagerSave, EachRowOfASaveStoresItsOwnValues) {
    // The expected text names the storage class as well as the value. A whole amount such as 10000
    // ends up as an integer and 8000.5 as a real, because SQLite's numeric columns turn number
    // text into the simplest fitting form. The middle row has an empty note, a zero fund, ratio
    // and source, so a value left bound from the first row would show up there.
    const struct {
        const char *nsrid, *bz, *income, *fund;
        double ratio;
        int day, source;
        const char* stored;
    } rows[] = {
        {"1001", "一行比短字符串更长的备注", "10000", "1200.5", 0.25, 1, 3,
         "一行比短字符串更长的备注|张三|110101199001011234|integer:10000|real:1200.5|0.25|2018-12-01|2018-12-31|3|201812"},
        {"1002", "", "8000.5", "0", 0, 15, 0, "|李四|110101199002021234|real:8000.5|integer:0|0.0|2018-12-15|2018-12-31|0|201812"},
        {"1003", "短", "123.4567", "99.0001", 1.5, 31, 7,
         "短|王五|110101199003031234|real:123.4567|real:99.0001|1.5|2018-12-31|2018-12-31|7|201812"},
    };
    auto items = mgr_->CreateTaxItems();
    for (const auto& r : rows) {
        auto item = NewItem(r.nsrid, r.income);
        ASSERT_TRUE(item);
        // ZFGJJ is written straight to the concrete item's field below, so the object behind the
        // interface is needed. The other values go through setters, which covers both ways a value
        // can reach the statement.
        auto* own = dynamic_cast<TTestMgrItem*>(item->GetObject());
        ASSERT_NE(own, nullptr);
        item->SetBZ(r.bz);
        item->SetGZFDBL(r.ratio);
        // Only the start date moves with the row; the end date stays at the 31st, so the third row
        // starts and ends on the same day.
        item->SetQSRQ(svcbase::EncodeDate(2018, 12, r.day));
        item->SetSJLY(r.source);
        own->ZFGJJ = winsys::Currency::Parse(r.fund).value();
        items->AddTaxItem(item.get());
    }
    ASSERT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0) << mgr_->GetLastError()->GetErrorMsg();
    // A NULL note would be shown as "-", so the second row's empty start also proves that an empty
    // text is stored as an empty text. Name and number are never set in this test and must come
    // from the taxpayer behind the identifier.
    for (const auto& r : rows)
        EXPECT_EQ(Scalar("SELECT ifnull(BZ, '-') || '|' || XM || '|' || ZZHM || '|' || typeof(SRE_CJ) || ':' || SRE_CJ || "
                         "'|' || typeof(ZFGJJ) || ':' || ZFGJJ || '|' || GZFDBL || '|' || QSRQ || '|' || ZZRQ || '|' || "
                         "SJLY || '|' || SDYF FROM ZCGZXJMXB WHERE NSRID=?",
                         {std::string(r.nsrid)}),
                  r.stored)
            << r.nsrid;
}

TEST_F(TaxItemManagerSave, FailedExecuteKeepsItsActionWordAndTheOthersAreWritten) {
    // ABORT undoes only the statement that raised it and leaves the transaction open, so the row
    // written before it can still be committed.
    Exec("CREATE TRIGGER refuse_bad BEFORE INSERT ON ZCGZXJMXB WHEN NEW.NSRID='1002' "
         "BEGIN SELECT RAISE(ABORT, '拒绝写入'); END");
    auto items = mgr_->CreateTaxItems();
    items->AddTaxItem(NewItem("1001", "10000").get());
    items->AddTaxItem(NewItem("1002", "8000").get());
    // A row that fails does not fail the save: the result is 0, and a caller learns of the refused
    // row only from the report and from the missing mark.
    ASSERT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0);
    std::string report = ReportText();
    EXPECT_NE(report.find("纳税人[李四]：新增出错:"), std::string::npos) << report;
    EXPECT_NE(report.find("拒绝写入"), std::string::npos) << report;
    // Two rows were handled but one was added. The failed row counts in the first number and in
    // none of the other three, so the parts need not add up to the total.
    EXPECT_NE(report.find("共处理[2]条信息，其中新增[1]条，修改[0]条，删除[0]条。"), std::string::npos) << report;
    EXPECT_EQ(RowCount("201812"), 1);
    EXPECT_EQ(items->GetTaxItem(1)->GetTagParam("SAVERESULT"), "");
}

TEST_F(TaxItemManagerSave, SaveJoinsTheCallersTransaction) {
    auto con = globalvars::GetDKDJConnection();
    // The transaction is opened on the shared connection before the save, which has to notice it
    // and leave both commit and rollback to the caller.
    con->BeginTrans();
    auto items = mgr_->CreateTaxItems();
    items->AddTaxItem(NewItem("1001", "10000").get());
    ASSERT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0);
    EXPECT_TRUE(con->InTransaction()) << "the save must not commit a transaction it did not open";
    con->Rollback();
    // The rollback also takes the saved row away, which shows that the row was written inside the
    // caller's transaction and not committed on its own.
    EXPECT_EQ(RowCount("201812"), 0);
}

// Once a month is declared its rows stay as the tax office got them,
// whether the save comes while that month is the working one or from a
// list left open after the clerk moved on to the next month; the deletion
// of the declaration itself still takes them.
TEST_F(TaxItemManagerSave, EverySaveDeleteAndClearingOfADeclaredMonthIsRefused) {
    auto rows = mgr_->CreateTaxItems();
    rows->AddTaxItem(NewItem("1001", "10000").get());
    rows->AddTaxItem(NewItem("1002", "8000").get());
    ASSERT_EQ(mgr_->SaveObjects(rows.get(), "SAVETYPE=INSERT;", nullptr), 0) << mgr_->GetLastError()->GetErrorMsg();
    // The declaration is marked by plain SQL behind the program's back, so the declaration info
    // held in memory must be refreshed before the manager can see the month as declared.
    Exec("UPDATE SBZB SET SBBZ=2, SBFKBZ=3 WHERE KJYWRID=7 AND SDYF='201812'");
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    auto changed = rows->GetTaxItem(0);
    // The edit makes a wrongly accepted save visible: with 25000 in place of 10000 the month would
    // add up to 33000 and not 18000.
    changed->SetSRE_CJ(winsys::Currency::Parse("25000").value());
    ASSERT_EQ(changed->CalcTax(""), 0);
    const char* refusal = "您本月[201812]数据已经申报，不能修改明细数据！";
    // withRows separates the two ways a save learns its month. Saves of rows take it from the rows
    // themselves, while the clearing kinds get an empty list and work on a month given by the
    // parameters or by the session.
    struct Case {
        const char* params;
        bool withRows;
    } cases[] = {{"SAVETYPE=UPDATE;", true},  {"SAVETYPE=INSERT;", true}, {"SAVETYPE=DELETE;", true},
                 {"SAVETYPE=DELFFYF;", false}, {"SAVETYPE=DELETEBySJLY;DELSJLY=0;", false}};
    // The order matters: the month changes once, at the start of the second pass, and stays at
    // 201901 for the checks after the loop. The rows were created under 201812 and keep that
    // month.
    for (const char* working : {"201812", "201901"}) {
        if (std::string(working) != "201812") ChangeMonth(working);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(working) + " " + c.params);
            // A whole-month clearing names the declared month when another
            // month is the working one.
            std::string params = c.params;
            if (!c.withRows && std::string(working) != "201812") params += "DELSDYF=201812;";
            auto none = mgr_->CreateTaxItems();
            EXPECT_EQ(mgr_->SaveObjects(c.withRows ? rows.get() : none.get(), params, nullptr), -1);
            EXPECT_EQ(mgr_->GetLastError()->GetErrorMsg(), refusal);
            // Checked after every attempt, so a partial deletion cannot hide behind a later case.
            EXPECT_EQ(RowCount("201812"), 2);
            EXPECT_EQ(Scalar("SELECT SUM(SRE_CJ) FROM ZCGZXJMXB WHERE SDYF='201812'"), "18000");
        }
    }
    // The undeclared working month takes its own rows.
    auto next = mgr_->CreateTaxItems();
    // The item is created after the month change and so belongs to 201901. The declaration of
    // 201812 must not block it.
    next->AddTaxItem(NewItem("1003", "6000").get());
    EXPECT_EQ(mgr_->SaveObjects(next.get(), "SAVETYPE=INSERT;", nullptr), 0) << mgr_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(RowCount("201901"), 1);
    // This kind needs no list at all, hence the null. It is the one way in this test to remove
    // rows of a declared month, and DELSDYF must name that month because 201901 is the working
    // one.
    EXPECT_EQ(mgr_->SaveObjects(nullptr, "SAVETYPE=CANCELFFYF;DELSDYF=201812;", nullptr), 0)
        << mgr_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(RowCount("201812"), 0);
}

TEST_F(TaxItemManagerSave, SaveKindsAndTheirRefusals) {
    auto empty = mgr_->CreateTaxItems();
    // A code of -1 means that the error code is not checked, as the save is expected to succeed.
    struct Case {
        const char* params;
        int result;
        int code;
    } cases[] = {
        {"SAVETYPE=INSERT;", 6, 2002011},   // nothing to save
        {"SAVETYPE=MERGE;", -1, 2002009},
        {"", -1, 2002009},
        {"SAVETYPE=DELFFYF;", 0, -1},       // an empty list is accepted for a month deletion
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mgr_->SaveObjects(empty.get(), c.params, nullptr), c.result) << c.params;
        if (c.code > 0) {
            EXPECT_EQ(mgr_->GetLastError()->GetErrorCode(), c.code) << c.params;
        }
    }
}

// A row that no load of this company's months would show as this
// manager's income is refused by name, and nothing of its batch is written.
TEST_F(TaxItemManagerSave, RowsThatAreNoIncomeOfThisManagerRefuseTheWholeBatch) {
    // spoil breaks one property of an otherwise good item, and reason is the part of the message
    // that must name that property. Where brackets are expected they quote the offending value, so
    // an empty month reads as [].
    struct Case {
        const char* what;
        std::function<void(svc::ITaxItem&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"negative income", [](svc::ITaxItem& i) { i.SetSRE_CJ(winsys::Currency::FromInt(-500)); i.CalcTax(""); },
         "收入额"},
        {"no month", [](svc::ITaxItem& i) { i.SetSDYF(""); }, "所得月份[]"},
        {"month 13", [](svc::ITaxItem& i) { i.SetSDYF("201813"); }, "所得月份[201813]"},
        {"another item's code", [](svc::ITaxItem& i) { i.SetSDXM("0501"); }, "所得项目[0501]"},
        {"no company", [](svc::ITaxItem& i) { i.SetKJYWRID(0); }, "扣缴义务人"},
    };
    for (const Case& c : cases) {
        auto items = mgr_->CreateTaxItems();
        // The good row comes first on purpose of the check: if rows were written while being
        // examined, this one would already be in the table when the second is refused.
        items->AddTaxItem(NewItem("1001", "10000").get());
        auto bad = NewItem("1002", "8000");
        c.spoil(*bad);
        items->AddTaxItem(bad.get());
        EXPECT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), -1) << c.what;
        const std::string msg = mgr_->GetLastError()->GetErrorMsg();
        EXPECT_NE(msg.find("李四"), std::string::npos) << c.what << ": " << msg;
        EXPECT_NE(msg.find(c.reason), std::string::npos) << c.what << ": " << msg;
        // Only the offending person may be named; the good row's name in the message would send
        // the clerk to the wrong entry.
        EXPECT_EQ(msg.find("张三"), std::string::npos) << c.what << ": " << msg;
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB"), "0") << c.what;
    }
    // Neither is another company's row updated or deleted through this one.
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDXM, SDYF, CBBZ, SRE_CJ, QSRQ, ZZRQ) "
         "VALUES(8, '1002', '0199', '201812', 0, 8000, '2018-12-01', '2018-12-31')");
    for (const char* type : {"UPDATE", "DELETE"}) {
        auto items = mgr_->CreateTaxItems();
        // The income of 1 differs from the stored 8000, so an update that slipped through would
        // show, and a deletion would leave no value to read. The same stored row serves both
        // passes because the first must leave it untouched.
        auto other = NewItem("1002", "1");
        other->SetKJYWRID(8);
        items->AddTaxItem(other.get());
        EXPECT_EQ(mgr_->SaveObjects(items.get(), std::string("SAVETYPE=") + type + ";", nullptr), -1) << type;
        EXPECT_EQ(Scalar("SELECT SRE_CJ FROM ZCGZXJMXB WHERE KJYWRID=8"), "8000") << type;
    }
}

TEST_F(TaxItemManagerSave, UpdateAndDeleteByKeyAndWholeMonthDeletionInBlocks) {
    auto items = mgr_->CreateTaxItems();
    items->AddTaxItem(NewItem("1001", "10000").get());
    items->AddTaxItem(NewItem("1002", "8000").get());
    items->AddTaxItem(NewItem("1003", "6000").get());
    ASSERT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0);
    // Lists share their items: the change is made through the first list, and the same item is
    // then put into a list of its own so that only this row is updated.
    items->GetTaxItem(0)->SetSRE_CJ(winsys::Currency::FromInt(11000));
    auto one = mgr_->CreateTaxItems();
    one->AddTaxItem(items->GetTaxItem(0).get());
    ASSERT_EQ(mgr_->SaveObjects(one.get(), "SAVETYPE=UPDATE;", nullptr), 0);
    EXPECT_EQ(Scalar("SELECT SRE_CJ FROM ZCGZXJMXB WHERE NSRID='1001'"), "11000");
    auto two = mgr_->CreateTaxItems();
    two->AddTaxItem(items->GetTaxItem(1).get());
    ASSERT_EQ(mgr_->SaveObjects(two.get(), "SAVETYPE=DELETE;", nullptr), 0);
    // Three rows less the deleted 1002 leaves 1001 and 1003, which are the rows the month deletion
    // has to find.
    EXPECT_EQ(RowCount("201812"), 2);
    // A row of another company and month stays when the month is deleted.
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDXM, SDYF, CBBZ) VALUES(8, '1001', '0199', '201812', 0)");
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDXM, SDYF, CBBZ) VALUES(7, '1001', '0199', '201811', 0)");
    // With a block size of 1 the two remaining rows cannot go in a single block, so the deletion
    // has to repeat until the month is empty. Stopping after the first block would leave one row
    // behind.
    globalvars::GetSysConfig()->SetBlockSize(1);
    ASSERT_EQ(mgr_->SaveObjects(mgr_->CreateTaxItems().get(), "SAVETYPE=DELFFYF;", nullptr), 0)
        << mgr_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(RowCount("201812"), 0);
    // The two survivors are the row of company 8 and the row of month 201811, so the deletion is
    // bound by company and month together.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB"), "2");
}

// An update or a deletion whose key no row matches wrote nothing: the row is
// reported and not counted, and keeps no saved mark, so the clerk's edit is
// not taken for stored.
TEST_F(TaxItemManagerSave, AnUpdateOrDeletionMatchingNoRowIsReportedAndNotCounted) {
    for (const char* kind : {"UPDATE", "DELETE"}) {
        SCOPED_TRACE(kind);
        // Each pass starts from an empty table, otherwise the row left by the update pass would
        // turn the next insert into an update.
        Exec("DELETE FROM ZCGZXJMXB");
        auto items = mgr_->CreateTaxItems();
        items->AddTaxItem(NewItem("1001", "10000").get());
        items->AddTaxItem(NewItem("1002", "8000").get());
        ASSERT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0);
        // The second row is gone meanwhile (another window deleted it).
        Exec("DELETE FROM ZCGZXJMXB WHERE NSRID='1002'");
        items->GetTaxItem(0)->SetSRE_CJ(winsys::Currency::FromInt(11000));
        items->GetTaxItem(1)->SetSRE_CJ(winsys::Currency::FromInt(9000));
        // The insert has already marked both items as saved. Without clearing the marks, the
        // second row's old "1" would look like a success of the save under test.
        for (int i = 0; i < 2; ++i) items->GetTaxItem(i)->SetTagParam("SAVERESULT", "");
        ASSERT_EQ(mgr_->SaveObjects(items.get(), std::string("SAVETYPE=") + kind + ";", nullptr), 0);
        const std::string report = ReportText();
        // The error line and the closing count use different words for an update, 更新 in the first
        // and 修改 in the second, so the two cannot be built from one string.
        const std::string word = std::string(kind) == "UPDATE" ? "更新" : "删除";
        EXPECT_NE(report.find("纳税人[李四]：" + word + "出错:数据库中没有找到这条数据。"), std::string::npos) << report;
        EXPECT_NE(report.find(std::string(kind) == "UPDATE" ? "其中新增[0]条，修改[1]条，删除[0]条。"
                                                           : "其中新增[0]条，修改[0]条，删除[1]条。"),
                  std::string::npos)
            << report;
        EXPECT_EQ(items->GetTaxItem(0)->GetTagParam("SAVERESULT"), "1");
        EXPECT_EQ(items->GetTaxItem(1)->GetTagParam("SAVERESULT"), "");
        EXPECT_EQ(RowCount("201812"), std::string(kind) == "UPDATE" ? 1 : 0);
    }
}

TEST_F(TaxItemManagerSave, DataSourceRangeMustBeWholeNumbers) {
    // One bad entry refuses the whole list: the valid 1 in front of the x is not used on its own.
    EXPECT_EQ(mgr_->SaveObjects(mgr_->CreateTaxItems().get(), "SAVETYPE=DELETEBySJLY;DELSJLY=1,x;", nullptr), -1);
    EXPECT_EQ(mgr_->GetLastError()->GetErrorMsg(), "数据来源不是整数！");
}

TEST_F(TaxItemManagerSave, LoadReadsTheMonthOfTheCompanyWithTaxpayersAttached) {
    auto items = mgr_->CreateTaxItems();
    items->AddTaxItem(NewItem("1001", "10000").get());
    items->AddTaxItem(NewItem("1002", "8000").get());
    ASSERT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0);
    // This third row shares the month but belongs to company 8; a load that filtered by month
    // alone would return three rows.
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDXM, SDYF, CBBZ) VALUES(8, '1003', '0199', '201812', 0)");
    auto loaded = mgr_->CreateTaxItems();
    ASSERT_EQ(mgr_->LoadObjects(loaded.get(), true, nullptr, nullptr), 0) << mgr_->GetLastError()->GetErrorMsg();
    ASSERT_EQ(loaded->GetCount(), 2);
    auto first = loaded->GetTaxItem(0);
    EXPECT_EQ(first->GetNSRID(), "1001");
    EXPECT_EQ(first->GetXM(), "张三");
    EXPECT_EQ(first->GetSRE_CJ(), winsys::Currency::FromInt(10000));
    // The tax is compared with the saved item and not with a fixed number, so the check holds the
    // round trip through the table, not the tax rules.
    EXPECT_EQ(first->GetYNSE(), items->GetTaxItem(0)->GetYNSE());
    EXPECT_EQ(first->GetQSRQ(), items->GetTaxItem(0)->GetQSRQ());

    // The manager's own list reads the same rows when they are asked for,
    // and knows the month's totals before any is read.
    ASSERT_EQ(mgr_->LoadObjects(nullptr, true, nullptr, nullptr), 0) << mgr_->GetLastError()->GetErrorMsg();
    auto own = mgr_->GetTaxItems();
    // The total of 10000 and 8000 is asked for before the count and the rows, so it must not
    // depend on rows having been fetched.
    EXPECT_EQ(own->GetTotalSRE(), winsys::Currency::FromInt(18000));
    ASSERT_EQ(own->GetCount(), 2);
    EXPECT_EQ(own->GetTaxItem(1)->GetXM(), "李四");
    EXPECT_EQ(own->GetTaxItem(1)->GetSRE_CJ(), winsys::Currency::FromInt(8000));
}

// Persons added and registered in the session (saved through the taxpayer
// manager and given their registration by the feedback, not loaded at its
// start) are the rows' taxpayers when the list is read, and no row looks up
// a person before it knows its identifier: such a look-up found nobody with
// a statement over the whole taxpayer table, twice per row of a list.
TEST_F(TaxItemManagerSave, ListRowsOfPersonsAddedInTheSessionFindThemInMemory) {
    auto nsr = nsraccess::TaxNsrManager();
    auto persons = nsr->NewNsrItems();
    const char* numbers[] = {"110101199004041234", "110101199005051234"};
    const char* names[] = {"赵六", "钱七"};
    for (int i = 0; i < 2; ++i) {
        auto p = nsr->NewNsrItem();
        p->SetZZLX("10");
        p->SetZZHM(numbers[i]);
        p->SetXM(names[i]);
        p->SetGJ("156");
        // The identifier is assigned before the person is saved and is used again further down to
        // create the income rows.
        p->SetNSRID(nsr->NewUniqueID());
        if (auto bd = p->GetNsrBDItems()) {
            auto range = bd->NewBDItem();
            // The range runs from 199001 to 999999 and so encloses the working month 201812.
            range->SetSDYF("199001");
            range->SetBDYF("999999");
            range->SetSFGY(true);
            bd->AddBDItem(range.get());
        }
        persons->AddNsr(p.get());
    }
    ASSERT_EQ(nsr->SaveObjects(persons.get(), "SAVETYPE=INSERT;", nullptr, false), 0)
        << nsr->GetLastError()->GetErrorMsg();
    // The feedback's answer registers both.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><bsjg>1</bsjg><sbyy></sbyy><cjxxfkLb>";
    for (int i = 0; i < 2; ++i)
        xml += std::string("<cjxxfk><sfzjlxDm>201</sfzjlxDm><sfzjhm>") + numbers[i] + "</sfzjhm><zrrdjxh>DJ" +
               std::to_string(i) + "</zrrdjxh><zrrdah>DA</zrrdah><nsrsbh>S</nsrsbh><djjg></djjg><djsbyy></djsbyy>"
               "<jdjg>00</jdjg><jdsbyy></jdsbyy><sfyzzt>0</sfyzzt></cjxxfk>";
    xml += "</cjxxfkLb></taxML>";
    // Base64 turns every started group of three bytes into four characters, and EVP_EncodeBlock
    // adds a terminating zero, hence the extra one. For 4 bytes the buffer is 4 * (6 / 3) + 1 = 9.
    // The call returns the length without the zero, here 8, and the resize drops it so that the
    // text ends with the encoding.
    std::string data(4 * ((xml.size() + 2) / 3) + 1, '\0');
    data.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(data.data()),
                                                    reinterpret_cast<const unsigned char*>(xml.data()),
                                                    static_cast<int>(xml.size()))));
    // The feedback is handled by the same taxpayer manager through another of its interfaces, so
    // the registration lands on the persons it already holds.
    auto declare = svc::QueryIntf<svc::ITaxNsrDeclare>(nsr);
    ASSERT_TRUE(declare);
    auto request = declare->NewNsrSBItems()->NewItem();
    request->SetYBLSH("R1");
    std::string messages;
    ASSERT_EQ(declare->DealWithNSRXXFKWJ(request.get(), data, messages), 0) << nsr->GetLastError()->GetErrorMsg();
    auto items = mgr_->CreateTaxItems();
    for (int i = 0; i < 2; ++i) items->AddTaxItem(NewItem(persons->GetNsrItem(i)->GetNSRID(), "9000").get());
    ASSERT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0) << mgr_->GetLastError()->GetErrorMsg();

    payertest::LogTail log;
    ASSERT_EQ(mgr_->LoadObjects(nullptr, true, nullptr, nullptr), 0) << mgr_->GetLastError()->GetErrorMsg();
    auto own = mgr_->GetTaxItems();
    ASSERT_EQ(own->GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto row = own->GetTaxItem(i);
        // Pointers are compared, not contents: the row must refer to the very object in the
        // session, so that later changes to the person show in the row.
        EXPECT_EQ(row->GetNsrItem().get(), persons->GetNsrItem(i).get()) << i;
        EXPECT_EQ(row->GetXM(), names[i]);
        EXPECT_EQ(row->GetZZHM(), numbers[i]);
        EXPECT_EQ(row->GetNsrItem()->GetZZRDJXH(), "DJ" + std::to_string(i));
        EXPECT_EQ(row->GetNsrItem()->GetSBZT(), 2);
    }
    // A failed look-up followed by a successful one would end at the same person and pass the
    // checks above. Only the log reveals it, as the look-up leaves its name there.
    EXPECT_EQ(log.Text().find("GetNsrItemByNsrid"), std::string::npos) << log.Text();
}

TEST_F(TaxItemManagerSave, TotalsFollowTheCurrentDeclarationFlag) {
    auto items = mgr_->CreateTaxItems();
    items->AddTaxItem(NewItem("1001", "10000").get());
    ASSERT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0);
    // Rows of a supplementary declaration (CBBZ 1) of the same month.
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDXM, SDYF, CBBZ, SRE, YNSE, SJYNSE) "
         "VALUES(7, '1002', '0199', '201812', 1, 3000, 30, 30), (7, '1003', '0199', '201812', 1, 2000, 20, 20)");
    int rs = 0;
    winsys::Currency sre;
    ASSERT_EQ(mgr_->GetTotalRS("201812", rs, ""), 0);
    ASSERT_EQ(mgr_->GetTotalSRE("201812", sre, ""), 0);
    EXPECT_EQ(rs, 1);
    EXPECT_EQ(sre, winsys::Currency::FromInt(10000));
    // From here on the same calls with the same month must see the other set of rows: 3000 + 2000
    // = 5000 of income from two persons, and 30 + 20 = 50 of tax. The earlier results of 1 and
    // 10000 must not be reused.
    globalvars::GetSBInfo()->SetCBBZ(1);
    ASSERT_EQ(mgr_->GetTotalRS("201812", rs, ""), 0);
    ASSERT_EQ(mgr_->GetTotalSRE("201812", sre, ""), 0);
    EXPECT_EQ(rs, 2);
    EXPECT_EQ(sre, winsys::Currency::FromInt(5000));
    EXPECT_EQ(mgr_->GetCurTotalSJYNSE(), winsys::Currency::FromInt(50));
}

TEST_F(TaxItemManagerSave, CachedTotalIsRecomputedAfterASave) {
    ASSERT_EQ(mgr_->Init(0), 0);
    // This first call finds no rows and puts zero in the cache, which the next check relies on.
    EXPECT_EQ(mgr_->GetCurTotalSRE(), winsys::Currency());
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDXM, SDYF, CBBZ, SRE) VALUES(7, '1003', '0199', '201812', 0, 500)");
    EXPECT_EQ(mgr_->GetCurTotalSRE(), winsys::Currency()) << "the cached value serves until a save";
    auto items = mgr_->CreateTaxItems();
    items->AddTaxItem(NewItem("1001", "1000").get());
    ASSERT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0);
    // The save drops the cached zero, and the new total is read from the table: 500 from the row
    // added by SQL plus 1000 from the saved item.
    EXPECT_EQ(mgr_->GetCurTotalSRE(), winsys::Currency::FromInt(1500));
}

TEST_F(TaxItemManagerSave, NewItemsOfForeignCodesAreRefused) {
    svc::Ref<svc::ITaxItem> item;
    EXPECT_EQ(mgr_->NewTaxItem(item, "0198"), -1);
    EXPECT_EQ(mgr_->GetLastError()->GetErrorCode(), 2002002);
    EXPECT_EQ(mgr_->GetLastError()->GetErrorMsg(), "不支持的所得项目类型[0198]！");
    // The list now admits 0198 as well, but an empty code is still refused and not replaced by one
    // of the two.
    mgr_->SetSDXMList("0199,0198");
    EXPECT_EQ(mgr_->NewTaxItem(item, ""), -1);
    EXPECT_EQ(mgr_->GetLastError()->GetErrorMsg(), "所得项目不能为空！");
    EXPECT_EQ(mgr_->GetSDXMListText(), "0199,0198");
    EXPECT_TRUE(mgr_->IsMultiSDXM());
}

}  // namespace
}  // namespace tallytest
