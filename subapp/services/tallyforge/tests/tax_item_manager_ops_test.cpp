// The generic income-item manager's bulk operations: copying an earlier
// month, whole-column edits, zero-income rows, the taxpayer list, import.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "contracts/services/excel_service.h"
#include "contracts/services/import_info.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "platform/winsys/log.h"
#include "subapp/services/payerforge/tests/log_tail.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/temp_file_guard.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tests/tally_mgr_fixture.h"

namespace tallytest {
namespace {

// Base of the bulk-operation tests. The copy tests call SaveSeptember first, which fills 201809
// and leaves 201810 as the current month, and then copy from the one into the other.
class TaxItemManagerOps : public TallyMgrTest {
protected:
    // Saves rows of 201809 (deduction 3,500): one per (nsrid, income, remark).
    void SaveSeptember(const std::vector<std::tuple<std::string, std::string, std::string>>& rows,
                       const std::string& fund = "0") {
        // The month must change before the items are made: nothing below sets a month on them, so
        // they take the current one.
        ChangeMonth("201809");
        auto items = mgr_->CreateTaxItems();
        for (auto& [nsrid, income, remark] : rows) {
            // The unchecked form skips the eligibility test, so that rows of a non-employee or of
            // a person in an abnormal state can be stored for the copy to refuse later. NewItem
            // also expects its own tax computation to succeed, which is why the remark that makes
            // it fail is set afterwards.
            auto item = NewItem(nsrid, income, false);
            item->SetFYKCBZ(winsys::Currency::FromInt(3500));
            item->SetBZ(remark);
            // A declared tax other than zero, so that a copy which clears it can be told from one
            // that merely found nothing there.
            item->SetYSBSE(winsys::Currency::FromInt(7));
            item->SetPropTextByName("ZFGJJ", fund);
            items->AddTaxItem(item.get());
        }
        ASSERT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0) << mgr_->GetLastError()->GetErrorMsg();
        // ImportFromPreMonth copies into the current month, so this makes 201810 the target of the
        // copies that follow.
        ChangeMonth("201810");
    }
};

// An entered income month is stored as YYYYMM; a text that gives no month
// is refused, whatever its length.
TEST_F(TaxItemManagerOps, AnEnteredIncomeMonthIsStoredOnlyWhenItIsAMonth) {
    ASSERT_EQ(mgr_->Init(0), 0) << mgr_->GetLastError()->GetErrorMsg();
    // The column is looked up by property name because SetValueByColumn takes an index; a negative
    // index would mean that the definition has no such column.
    const int column = mgr_->GetColumnInfos()->IndexOfPropName("SDYF");
    ASSERT_GE(column, 0);
    struct Case {
        const char* text;
        const char* stored;   // nullptr: refused
    };
    // "2023-5" and "abcdef" have six characters just as a YYYYMM text has, and "2023年13月" has the
    // right shape but an impossible month, so neither length nor shape is enough to accept a text.
    // A full date is refused too.
    const Case cases[] = {
        {"2023年05月", "202305"}, {"202306", "202306"}, {"2023-5", nullptr},
        {"2023年13月", nullptr},  {"abcdef", nullptr},  {"2023-05-01", nullptr},
    };
    for (const Case& c : cases) {
        auto item = NewItem("1001", "1000");
        ASSERT_TRUE(item);
        const std::string before = item->GetSDYF();
        if (c.stored) {
            EXPECT_NO_THROW(mgr_->SetValueByColumn(item.get(), column, c.text)) << c.text;
            EXPECT_EQ(item->GetSDYF(), c.stored) << c.text;
        } else {
            // Caught by hand and not with EXPECT_THROW, because the message has to quote the
            // entered text, and a text that was wrongly taken should show the month it became.
            try {
                mgr_->SetValueByColumn(item.get(), column, c.text);
                ADD_FAILURE() << c.text << " was taken as " << item->GetSDYF();
            } catch (const std::invalid_argument& e) {
                EXPECT_EQ(std::string(e.what()), std::string("[") + c.text + "]不是正确的月份数据格式。");
            }
            // A refusal must come before the item is touched, so the month it had stays in place.
            EXPECT_EQ(item->GetSDYF(), before) << c.text;
        }
    }
}

TEST_F(TaxItemManagerOps, CopyTakesTheNewStandardClearsDeclaredTaxAndRecomputes) {
    SaveSeptember({{"1001", "10000", ""}});
    auto target = mgr_->CreateTaxItems();
    // The copy does two things at once: it puts the new rows into the target list and saves them,
    // so the queries below find them without a call to SaveObjects.
    ASSERT_EQ(mgr_->ImportFromPreMonth("201809", 0, target.get(), nullptr), 0) << mgr_->GetLastError()->GetErrorMsg();
    EXPECT_NE(ReportText().find("成功复制【1】条，失败【0】条"), std::string::npos);
    ASSERT_EQ(target->GetCount(), 1);
    // The old deduction of 3,500 is replaced by 5,000 and the tax is computed anew: 10,000 - 5,000
    // = 5,000, of which 10 % is 500. With the old deduction it would have been 650. The declared
    // tax of 7 becomes 0.
    EXPECT_EQ(Scalar("SELECT FYKCBZ || '/' || YSBSE || '/' || YNSE FROM ZCGZXJMXB WHERE SDYF='201810'"), "5000/0/500");
    // The income period moves to the first and last day of the target month, and the withholding
    // month comes from the current declaration information, not from the source row.
    EXPECT_EQ(Scalar("SELECT QSRQ || '/' || ZZRQ || '/' || KJYF FROM ZCGZXJMXB WHERE SDYF='201810'"),
              "2018-10-01/2018-10-31/" + globalvars::GetSBInfo()->GetKJYF());
    EXPECT_EQ(RowCount("201809"), 1) << "the source month stays";
}

// Copying a month leaves one report in the temporary folder, the one its
// error names for the clerk (the report of the save inside the copy goes),
// and none once it was shown; a copy that fails leaves none.
TEST_F(TaxItemManagerOps, ACopyLeavesOnlyTheReportItNamesInTheTemporaryFolder) {
    SaveSeptember({{"1001", "10000", ""}, {"1002", "8000", ""}});
    // Number 2 doesn't stand for a failure here: after a successful save the message holds the
    // path of the report file. The path is read before the report is dropped and tells which
    // folder to watch.
    ASSERT_EQ(mgr_->GetLastError()->GetErrorCode(), 2);
    const std::filesystem::path folder = std::filesystem::path(mgr_->GetLastError()->GetErrorMsg()).parent_path();
    svcbase::DropReportFile(mgr_->GetLastError().get());
    auto reports = [&folder] {
        int n = 0;
        for (const auto& f : std::filesystem::directory_iterator(folder)) n += f.path().extension() == ".~tmp" ? 1 : 0;
        return n;
    };
    // Counted after the report of the September save is gone, and compared as a difference, so
    // that files already lying in the folder don't matter.
    const int before = reports();
    ASSERT_EQ(mgr_->ImportFromPreMonth("201809", 0, nullptr, nullptr), 0) << mgr_->GetLastError()->GetErrorMsg();
    EXPECT_NE(ReportText().find("成功复制【2】条"), std::string::npos);
    EXPECT_EQ(reports(), before + 1);
    svcbase::DropReportFile(mgr_->GetLastError().get());
    EXPECT_EQ(reports(), before);

    // A copy that fails (from a later month) leaves nothing behind.
    EXPECT_EQ(mgr_->ImportFromPreMonth("201811", 0, nullptr, nullptr), -1);
    // Callers take the message of error 2 for a file path, so a refused copy must carry another
    // number.
    EXPECT_NE(mgr_->GetLastError()->GetErrorCode(), 2);
    EXPECT_EQ(reports(), before);
}

TEST_F(TaxItemManagerOps, CopyReportsEveryRefusedAndFailedRow) {
    AddPerson({"1004", "10", "110101199004041234", "赵六"}, 0, 0);   // not an employee
    AddPerson({"1005", "10", "110101199005051234", "钱七"}, 1, 1);   // abnormal state
    AddPerson({"1006", "10", "110101199006061234", "孙八"});
    // 周九 gets no September row and therefore appears in neither count of the report. The row
    // without a taxpayer is the one inserted below under 1099.
    AddPerson({"1007", "10", "110101199007071234", "周九"});
    // AddPerson writes straight to the database, so the taxpayer manager has to load again before
    // it knows the four added persons.
    StartNsrManager();
    SaveSeptember({{"1001", "10000", ""}, {"1004", "9000", ""}, {"1005", "9000", ""}, {"1006", "9000", "算税失败"}});
    // 1007 leaves the company: a row of a taxpayer that no longer exists.
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, XM, ZZLX, ZZHM, SDXM, SDYF, CBBZ, QSRQ, ZZRQ, SRE_CJ) "
         "VALUES(7, '1099', '吴十', '10', '110101199009091234', '0199', '201809', 0, '2018-09-01', '2018-09-30', 5000)");
    // One copied row is enough for a result of 0, even with four refused; the caller learns of the
    // refusals from the report. The five source rows are 1001, 1004, 1005, 1006 and 1099.
    ASSERT_EQ(mgr_->ImportFromPreMonth("201809", 0, nullptr, nullptr), 0) << mgr_->GetLastError()->GetErrorMsg();
    std::string report = ReportText();
    const char* expected[] = {
        "成功复制【1】条，失败【4】条",
        "失败明细信息如下：",
        "姓名[吴十] 证照类型[居民身份证] 证照号码[110101199009091234]，该纳税人不存在。",
        "姓名[赵六] 证照类型[居民身份证] 证照号码[110101199004041234]，人员类型为[非雇员]。",
        "姓名[钱七] 证照类型[居民身份证] 证照号码[110101199005051234]，人员状态为[非正常]。",
        "姓名[孙八] 证照类型[居民身份证] 证照号码[110101199006061234]，重新算税失败：测试算税失败。",
    };
    // Each text is looked for on its own, so the order of the lines in the report is left open.
    for (const char* e : expected) EXPECT_NE(report.find(e), std::string::npos) << e << "\n" << report;
    EXPECT_EQ(RowCount("201810"), 1);
}

TEST_F(TaxItemManagerOps, CopyRefusesFundsAboveTheLocalCeiling) {
    // The ceiling check depends on this configuration switch, and the ceiling itself on the
    // average wage set next.
    globalvars::GetSysConfig()->SetCheckZFGJJSX(true);
    SetAverageWage("6000");
    winsys::Currency limit =
        svcbase::GetZHCSCodeDict()->GetZYKCGJJBySDYF("201810").RoundTo(2, winsys::Rounding::HalfUp);
    // Pins the ceiling before it is used: 6,000 x 3 x 12 % = 2,160. If the wage failed to load,
    // the test would stop here and not compare against a meaningless limit.
    ASSERT_EQ(limit, winsys::Currency::FromInt(2160));
    SaveSeptember({{"1001", "10000", ""}}, limit.ToString(2));
    // SaveSeptember has already moved on to 201810, so the month goes back to add a second source
    // row.
    ChangeMonth("201809");
    auto over = mgr_->CreateTaxItems();
    auto item = NewItem("1002", "10000");
    // One cent above the limit, 2,160.01, while 1001 holds exactly 2,160.00: the two rows sit on
    // either side of the boundary.
    item->SetPropTextByName("ZFGJJ", (limit + winsys::Currency::Parse("0.01").value()).ToString(2));
    over->AddTaxItem(item.get());
    // Saving accepts the excess fund, so the row exists as a source; the refusal comes from the
    // copy.
    ASSERT_EQ(mgr_->SaveObjects(over.get(), "SAVETYPE=INSERT;", nullptr), 0);
    ChangeMonth("201810");
    ASSERT_EQ(mgr_->ImportFromPreMonth("201809", 0, nullptr, nullptr), 0);
    std::string report = ReportText();
    EXPECT_NE(report.find("姓名：李四 证照类型：居民身份证 证照号码：110101199002021234，住房公积金超过本地缴存上限[" +
                          limit.ToString(2) + "]，无法复制"),
              std::string::npos)
        << report;
    EXPECT_EQ(Scalar("SELECT NSRID FROM ZCGZXJMXB WHERE SDYF='201810'"), "1001") << "a fund equal to the limit is copied";
}

TEST_F(TaxItemManagerOps, CopyRefusalsThatChangeNothing) {
    SaveSeptember({{"1001", "10000", ""}});
    // Not an earlier month.
    for (const char* month : {"201810", "201811"}) {
        // The source month must be strictly earlier than the current one: 201810 itself is refused
        // just as the later 201811 is.
        EXPECT_EQ(mgr_->ImportFromPreMonth(month, 0, nullptr, nullptr), -1) << month;
        EXPECT_EQ(mgr_->GetLastError()->GetErrorCode(), 2002026);
        EXPECT_EQ(mgr_->GetLastError()->GetErrorMsg(),
                  std::string("不支持从[") + month + "]所得月份数据生成[201810]所得月份明细数据。");
    }
    // A month without rows says so.
    EXPECT_EQ(mgr_->ImportFromPreMonth("201808", 0, nullptr, nullptr), -1);
    // 201808 passes the month check but holds no rows, which is reported as an error of its own
    // and not as a copy of zero rows.
    EXPECT_EQ(mgr_->GetLastError()->GetErrorMsg(), "所得月份[201808]没有[测试工资]数据，无法复制。");
    EXPECT_EQ(RowCount("201810"), 0);
}

TEST_F(TaxItemManagerOps, CopyWhereEveryRowIsRefusedSavesNothingAndReports) {
    SaveSeptember({{"1001", "10000", "算税失败"}, {"1002", "8000", "算税失败"}});
    // The result 6 sets "nothing was left to save" apart from 0, where at least one row was
    // copied, and from -1, where the copy was refused outright. Error 2 still names a report, so
    // the reasons reach the clerk.
    EXPECT_EQ(mgr_->ImportFromPreMonth("201809", 0, nullptr, nullptr), 6);
    std::string report = ReportText();
    EXPECT_NE(report.find("成功复制【0】条，失败【2】条"), std::string::npos) << report;
    EXPECT_NE(report.find("姓名[李四]"), std::string::npos) << report;
    EXPECT_EQ(RowCount("201810"), 0);
}

TEST_F(TaxItemManagerOps, DivisionByZeroIsRefusedBeforeAnyItemChanges) {
    auto items = mgr_->CreateTaxItems();
    items->AddTaxItem(NewItem("1001", "10000").get());
    items->AddTaxItem(NewItem("1002", "8000").get());
    ASSERT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0);
    EXPECT_EQ(mgr_->ModifyEntireColumn(items.get(), "÷", "收入额", "0", nullptr), -1);
    EXPECT_EQ(mgr_->GetLastError()->GetErrorMsg(), "除数不能为零，请重新输入。");
    // Both the list in memory and the stored rows are checked, since ModifyEntireColumn changes
    // and saves the two together. The stored sum stays 10,000 + 8,000.
    EXPECT_EQ(items->GetTaxItem(0)->GetSRE_CJ(), winsys::Currency::FromInt(10000));
    EXPECT_EQ(Scalar("SELECT SUM(SRE_CJ) FROM ZCGZXJMXB"), "18000");
}

TEST_F(TaxItemManagerOps, WholeColumnArithmeticByColumnType) {
    auto items = mgr_->CreateTaxItems();
    items->AddTaxItem(NewItem("1001", "10000").get());
    ASSERT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0);
    // The item is held once and read after each step, because the edits change the objects of the
    // list in place.
    auto item = items->GetTaxItem(0);
    struct Case {
        const char *caption, *op, *operand, *prop, *expected;
    } cases[] = {
        {"雇主负担比例", "=", "10.5", "GZFDBL", "10.5"},
        {"雇主负担比例", "＋", "100", "GZFDBL", "110.5"},   // a type-2 column keeps its decimals
        {"收入额", "×", "1.5", "SRE_CJ", "15000"},
        {"收入额", "÷", "x", "SRE_CJ", "15000"},           // an unreadable divisor divides by 1
        {"收入额", "－", "2000", "SRE_CJ", "13000"},
        {"数据来源", "＋", "abc", "SJLY", "0"},             // type 1, unreadable operand adds 0
        {"数据来源", "＋", "7", "SJLY", "7"},
        {"数据来源", "÷", "2", "SJLY", "3"},                // whole-number division
    };
    for (const auto& c : cases) {
        ASSERT_EQ(mgr_->ModifyEntireColumn(items.get(), c.op, c.caption, c.operand, nullptr), 0)
            << c.caption << c.op << c.operand << ": " << mgr_->GetLastError()->GetErrorMsg();
        // Both sides are parsed, so that a property text with trailing zeros equals the short form
        // in the table.
        EXPECT_EQ(winsys::Currency::Parse(item->GetPropTextByName(c.prop)), winsys::Currency::Parse(c.expected))
            << c.caption << c.op << c.operand << " gave " << item->GetPropTextByName(c.prop);
    }
    // The test item has no deduction or fund here, so its tax is 10 % of the whole 13,000. That
    // the table shows both values proves that the edit itself saves, as nothing else saved after
    // the first call.
    EXPECT_EQ(Scalar("SELECT SRE_CJ || '/' || YNSE FROM ZCGZXJMXB"), "13000/1300") << "recomputed and saved";
    EXPECT_EQ(mgr_->ModifyEntireColumn(items.get(), "＋", "没有的列", "1", nullptr), -1);
    EXPECT_EQ(mgr_->GetLastError()->GetErrorMsg(), "列[没有的列]不存在，请检查。");
    // An empty list is neither a success nor an error: it gives 6, as does a copy that leaves no
    // row to save.
    EXPECT_EQ(mgr_->ModifyEntireColumn(mgr_->CreateTaxItems().get(), "＋", "收入额", "1", nullptr), 6);
}

// The generic manager leaves out the persons whose row fails verification
// and writes no report of them: the wage views show none after generating, so
// a report file would only stay behind with the persons' ID numbers in it.
TEST_F(TaxItemManagerOps, ZeroIncomeRowsLeaveOutTheRefusedPersonsWithoutAReportFile) {
    // The name is what matters: the test manager's own check refuses a taxpayer called "拒绝".
    AddPerson({"1004", "10", "110101199004041234", "拒绝"});
    StartNsrManager();
    svc::Ref<svc::INsrItems> persons;
    // The fifth argument, 0, selects taxpayers without a row in the current month. No rows exist
    // yet, so it finds the three residents of the fixture and 1004.
    ASSERT_EQ(mgr_->LoadNsrByOption(persons, true, nullptr, nullptr, 0, ""), 0) << mgr_->GetLastError()->GetErrorMsg();
    ASSERT_EQ(persons->GetCount(), 4);
    // Where the base functions put report files: a name they make there.
    const std::filesystem::path folder =
        std::filesystem::path(globalvars::GetBaseFuncs()->GetTempFileName(".~tmp")).parent_path();
    auto reports = [&folder] {
        int n = 0;
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(folder, ec))
            n += f.path().extension() == ".~tmp" ? 1 : 0;
        return n;
    };
    const int before = reports();
    auto target = mgr_->CreateTaxItems();
    ASSERT_EQ(mgr_->GenerateZeroSRObjects(persons.get(), target.get(), nullptr, "SJLY=3;"), 0);
    // The result is 0 although a person was left out, and the error stays empty, so a caller
    // learns of the omission by comparing counts: 4 persons went in and 3 rows came out.
    EXPECT_NE(mgr_->GetLastError()->GetErrorCode(), 2) << mgr_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(mgr_->GetLastError()->GetErrorMsg(), "");
    EXPECT_EQ(reports(), before) << "no report file stays behind";
    EXPECT_EQ(target->GetCount(), 3);
    // The option text "SJLY=3;" is written into each generated row: three rows with 3 in each add
    // up to 9.
    EXPECT_EQ(Scalar("SELECT COUNT(*) || '/' || SUM(SJLY) FROM ZCGZXJMXB WHERE SDYF='201812'"), "3/9");
    // Everybody with a row now: nobody left without one.
    svc::Ref<svc::INsrItems> rest;
    ASSERT_EQ(mgr_->LoadNsrByOption(rest, true, nullptr, nullptr, 0, ""), 0);
    // The refused 1004 still has no row and is therefore listed again, while the three with
    // generated rows have dropped out.
    EXPECT_EQ(rest->GetCount(), 1);
    // A filter number the manager doesn't know is an error, not an empty list.
    EXPECT_EQ(mgr_->LoadNsrByOption(rest, true, nullptr, nullptr, 5, ""), -1);
}

TEST_F(TaxItemManagerOps, TaxpayerFiltersTraceWhereTheyBeginAndEnd) {
    StartNsrManager();
    auto debugger = svcbase::GetDebugger();
    ASSERT_TRUE(debugger);
    const bool was = debugger->DebugOn();
    debugger->SetDebugOn(true);
    payertest::LogTail log;
    svc::Ref<svc::INsrItems> persons;
    // The three results are kept and checked after the debug switch is back in its former state,
    // so the tracing covers just these calls. The first call also supplies the persons for the
    // second.
    const int listed = mgr_->LoadNsrByOption(persons, true, nullptr, nullptr, 0, "");
    const int generated = mgr_->GenerateZeroSRObjects(persons.get(), mgr_->CreateTaxItems().get(), nullptr, "");
    const int errors = mgr_->LoadErrorObjects(mgr_->CreateTaxItems().get(), 0, nullptr);
    debugger->SetDebugOn(was);
    EXPECT_EQ(listed, 0) << mgr_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(generated, 0) << mgr_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(errors, 0) << mgr_->GetLastError()->GetErrorMsg();
    const std::string text = log.Text();
    // Three public calls must leave traces of eight methods, the inner steps included. Looking for
    // both edges catches a method that logs its start but returns without logging its end.
    for (const char* op : {"LoadNsrByOption", "DoLoadNsrZeroData", "GetNsrListFromDB", "DoFilterWJLNsrByNsrIdList",
                           "DoFilterNsr", "DoGenerateZeroSRObjects", "LoadErrorObjects", "DoLoadErrorObjects"})
        for (const char* edge : {"Enter TTaxItemManager.", "Leave TTaxItemManager."})
            EXPECT_NE(text.find(std::string(edge) + op), std::string::npos) << edge << op << "\n" << text;
}

TEST_F(TaxItemManagerOps, TaxpayerListThatCannotBeFilledIsAnError) {
    // A taxpayer query that fails: the list stays empty and the reason is
    // the manager's error, not only a log line.
    struct FailingQuery : TTestMgrManager {
        // The override hands out an empty list along with its failure, so that the caller of
        // GetNsrInfos can still walk through the result.
        int DoQueryNsrInfos(const std::string&, svc::Ref<svc::INsrItems>& list, bool) override {
            if (!list) list = nsraccess::TaxNsrManager()->NewNsrItems();
            LastError->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
    };
    svc::Ref<FailingQuery> m(new FailingQuery());
    // GetNsrInfos returns the list and no result code, so the manager's last error is the one
    // place where a caller can tell a failed query from an agent without taxpayers.
    auto list = m->GetNsrInfos();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 2002007);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "查询数据库信息失败！");
}

// The taxpayer query finds the person by name and number; the debug log
// shows its filter with the person's data masked.
TEST_F(TaxItemManagerOps, TaxpayerQueryLogsItsFilterWithoutThePersonsData) {
    auto debugger = svcbase::GetDebugger();
    ASSERT_TRUE(debugger);
    debugger->SetDebugOn(true);
    svc::Ref<svc::INsrItems> list;
    const int r = mgr_->DoQueryNsrInfos("QUERYMATCH=PRECISE;GH=7;XM=张三;ZZHM=110101199001011234;SFGY=1;", list);
    // Switched off before the first assertion that could end the test, so that a failure doesn't
    // leave debug logging on for the tests after it.
    debugger->SetDebugOn(false);
    ASSERT_EQ(r, 0) << mgr_->GetLastError()->GetErrorMsg();
    ASSERT_TRUE(list);
    std::ifstream in(winsys::LogFilePath("Tollbury"), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The mask follows the length up to a point: "7" gives one star, the six UTF-8 bytes of the
    // name give six, and the 18 digits of the number give eight. The match mode and the employee
    // flag stay readable.
    EXPECT_NE(log.find("纳税人过滤条件:QUERYMATCH=PRECISE;GH=*;XM=******;ZZHM=********;SFGY=1;"), std::string::npos)
        << log;
    // These searches run over the whole log file, so the person's data must not appear in another
    // line either, not just in the filter line.
    EXPECT_EQ(log.find("张三"), std::string::npos);
    EXPECT_EQ(log.find("110101199001011234"), std::string::npos);
}

TEST_F(TaxItemManagerOps, ImportReportsBadRowsAndSavesTheGoodOnes) {
    auto excel = globalvars::GetExcelService();
    auto write = [&](const std::string& file) {
        // The service is shared and keeps its workbook between uses, so it is emptied before the
        // cells are filled. SetCellText takes the column before the row.
        excel->Reset();
        auto cells = excel->GetSheet()->GetCells();
        const char* rows[][4] = {{"姓名", "证照类型", "证照号码", "收入额"},
                                 {"张三", "居民身份证", "110101199001011234", "10000"},
                                 {"李四", "居民身份证", "110101199002021234", "-1"},
                                 {"王五", "居民身份证", "110101199003031234", "6000"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) cells->SetCellText(c, r, rows[r][c]);
        ASSERT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();
    };
    std::string file = dir.file("wages.xlsx");
    write(file);
    auto info = mgr_->CreateImportInfo();
    info->SetFileName(file);
    info->SetFileType(1);
    info->SetImportColumns("1|姓名|*证照类型|*证照号码|收入额");
    // The same file is imported twice: the first round adds two rows, and the second finds them
    // and modifies them although SAVETYPE is still INSERT.
    for (int round = 0; round < 2; ++round) {
        auto items = mgr_->CreateTaxItems();
        ASSERT_EQ(mgr_->ImportObjects(items.get(), info.get(), nullptr, true), 0) << mgr_->GetLastError()->GetErrorMsg();
        // The import report has to be read before SaveObjects runs, because the save puts its own
        // report into the manager's last error.
        std::string report = ReportText();
        EXPECT_NE(report.find("共读取[3]条信息，其中[2]条信息正确，可以导入。"), std::string::npos) << report;
        EXPECT_NE(report.find("项目[收入额]不能小于零！"), std::string::npos) << report;
        EXPECT_NE(report.find("李四"), std::string::npos) << report;
        ASSERT_EQ(items->GetCount(), 2);
        ASSERT_EQ(mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0);
        EXPECT_NE(ReportText().find(round == 0 ? "共处理[2]条信息，其中新增[2]条，修改[0]条，删除[0]条。"
                                               : "共处理[2]条信息，其中新增[0]条，修改[2]条，删除[0]条。"),
                  std::string::npos);
    }
    // The inner ORDER BY gives the joined text a fixed order. Two entries after two rounds show
    // that the second import made no duplicates, and 1002 with its income of -1 was never stored.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(NSRID || ':' || SRE_CJ) FROM (SELECT * FROM ZCGZXJMXB ORDER BY NSRID)"),
              "1001:10000,1003:6000");
}

TEST_F(TaxItemManagerOps, ImportRefusesARuleWithoutTheDocumentNumber) {
    std::string file = dir.file("x.xlsx");
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    excel->GetSheet()->GetCells()->SetCellText(0, 0, "姓名");
    ASSERT_TRUE(excel->SaveToFile(file));
    auto info = mgr_->CreateImportInfo();
    info->SetFileName(file);
    info->SetFileType(1);
    // The rule leaves out 证照号码, and the import is refused for that reason before any row matters:
    // the sheet holds nothing but one heading.
    info->SetImportColumns("1|姓名|证照类型|收入额");
    auto items = mgr_->CreateTaxItems();
    EXPECT_EQ(mgr_->ImportObjects(items.get(), info.get(), nullptr, true), -1);
    EXPECT_EQ(mgr_->GetLastError()->GetErrorCode(), 2002021);
    EXPECT_EQ(mgr_->GetLastError()->GetErrorMsg(), "[证照号码]为必导入列，请重新选择。");
}

}  // namespace
}  // namespace tallytest
