// The withholding income tax report of one month: its rows built from the
// income tables (one company, one month, one transaction), their totals, the
// report manager's bound query condition, the two Excel exports read back by
// another spreadsheet reader, and the residents' half's totals and checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "contracts/services/excel_service.h"
#include "contracts/services/kjsb_managers.h"
#include "contracts/services/kjsb_report.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/tax_bonus_items.h"
#include "contracts/services/tax_query_condition.h"
#include "contracts/services/tax_wage_managers.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/kjsb_group_managers.h"
#include "subapp/services/tallyforge/kjsb_manager.h"
#include "subapp/services/tallyforge/kjsb_report_data.h"
#include "subapp/services/tallyforge/kjsb_templates.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace tallytest {
namespace {

using winsys::Currency;

// There is no fallback for unreadable text here, unlike ParseOr, so the amounts passed in must be
// well formed.
Currency KjsbMoney(const char* text) { return Currency::Parse(text).value(); }

class KjsbReportTest : public TallyDbTest {
protected:
    void SetUp() override {
        TallyDbTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function; without this check the
        // code below would run on a fixture that is half built.
        if (HasFatalFailure()) return;
        card_ = svcbase::GetZZLXCodeDict()->GetSFZCode();
        AddPerson({"1001", card_, "110101199001011234", "张三"});
        AddPerson({"1002", card_, "110101199002021234", "李四"});
        AddPerson({"1003", card_, "110101199003031234", "王五"});
        auto nsr = nsraccess::TaxNsrManager();
        ASSERT_TRUE(nsr);
        // Emptied and loaded again after the three persons were added, so that the lookups by
        // taxpayer id below find them.
        nsr->Clear();
        ASSERT_EQ(nsr->Init(0, nullptr), 0) << nsr->GetLastError()->GetErrorMsg();
        tax_ = tallyforge::GetTaxService();
        ASSERT_TRUE(tax_);
        data_ = svc::Ref<tallyforge::TKJSBReportData>(new tallyforge::TKJSBReportData());
        // The shipped export workbooks, in this installation's template folder.
        const std::string templates = globalvars::GetSubAppInfo()->GetTemplatesPath();
        std::filesystem::create_directories(templates);
        // Overwriting is allowed because copy_file otherwise fails when a template is already in
        // the folder.
        for (const char* t : {tallyforge::kKjsbFullTemplate, tallyforge::kKjsbBriefTemplate})
            std::filesystem::copy_file(svctest::LaidOutInstallation() + "DKDJ/Misc/Template/" + t, templates + t,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        // The report manager's loaded rows hold taxpayer records: drop them
        // while the taxpayer module is still there.
        if (report_) report_->ResetManager();
        // These references go before the base TearDown, so that no report or tax object held by
        // the fixture outlives the environment it was created in.
        report_ = nullptr;
        data_ = nullptr;
        tax_ = nullptr;
        TallyDbTest::TearDown();
    }

    // A computed, saved row of the code for the taxpayer; the wages with
    // the standard deduction of 5,000.
    void SaveRow(svc::ITaxItemManager* m, const char* code, const char* nsrid, const char* income,
                 const char* expectedTax) {
        // Follows the path of an entered row: create it for the code, fill in the taxpayer, set
        // the income, compute, then insert. A failed ASSERT returns from this helper alone, so the
        // calling test goes on and fails later on its totals.
        svc::Ref<svc::ITaxItem> item;
        ASSERT_EQ(m->NewTaxItem(item, code), 0) << m->GetLastError()->GetErrorMsg();
        ASSERT_EQ(m->UpdateNsrInfo(nsrid, item.get(), true), 0) << m->GetLastError()->GetErrorMsg();
        item->SetSRE_CJ(KjsbMoney(income));
        // Set before CalcTax, because the deduction enters the result: a wage of 10,000 leaves
        // 5,000 taxable and gives 290, one of 6,000 leaves 1,000 and gives 30.
        if (std::string(code) == "0101") item->SetFYKCBZ(KjsbMoney("5000"));
        ASSERT_EQ(item->CalcTax(""), 0) << item->GetLastError()->GetErrorMsg();
        // Checked before saving, so a wrong tax is reported at the row that caused it and not
        // first in a report total.
        EXPECT_EQ(item->GetYNSE(), KjsbMoney(expectedTax)) << code << " " << income;
        auto list = m->CreateTaxItems();
        list->AddTaxItem(item.get());
        ASSERT_EQ(m->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0) << m->GetLastError()->GetErrorMsg();
    }
    // Two wages (10,000 and 6,000) and, unless told, one labour fee (3,000).
    void SeedMonth(bool withLabour = true) {
        // The three rows belong to three different taxpayers, which is why the tests can expect
        // the number of persons to equal the number of rows.
        SaveRow(tax_->GetTaxZCGZXJManager().get(), "0101", "1001", "10000", "290");
        SaveRow(tax_->GetTaxZCGZXJManager().get(), "0101", "1002", "6000", "30");
        // Without this row taxpayer 1003 has no income in the month, which the report check tests
        // rely on.
        if (withLabour) SaveRow(tax_->GetTaxLWBCSDManager().get(), "0401", "1003", "3000", "440");
    }
    int Generate() {
        // Starts at -1 so that a count that was never written cannot pass for an empty report.
        int rows = -1;
        // EXPECT and not ASSERT, since gtest's fatal assertions cannot be used in a function that
        // returns a value.
        EXPECT_EQ(data_->GenerateReportData("SB0603", "201812", rows, nullptr), 0)
            << data_->GetLastError()->GetErrorMsg();
        return rows;
    }
    svc::Ref<svc::ITaxItems> ReportRows() {
        svc::Ref<svc::ITaxItems> rows;
        // Loads the saved report rows anew at each call, so changes made to the table by SQL since
        // the generation are seen.
        EXPECT_EQ(data_->LoadReportRows("SB0603", "201812", rows, nullptr), 0) << data_->GetLastError()->GetErrorMsg();
        return rows;
    }
    tallyforge::TTaxKJSBManager* ReportManager() {
        // The member keeps the manager alive behind the raw pointer returned here, and lets
        // TearDown reset its loaded rows. Callers have to assert the result, because the cast
        // gives null for another type.
        report_ = tax_->GetTaxKJSBManager();
        return dynamic_cast<tallyforge::TTaxKJSBManager*>(report_.get());
    }
    // Runs a Python script with the spreadsheet reader; its output.
    std::string Python(const std::string& name, const std::string& body) {
        // The import line is put in front of the body, so scripts passed in can use openpyxl at
        // once.
        std::string script = dir.write(name + ".py", "import openpyxl\n" + body);
        std::string out = dir.file(name + ".out");
        // Error output goes to the same file, so a failing script's traceback appears in the test
        // message. It also means that a warning printed by the reader would become part of the
        // text the tests compare.
        EXPECT_EQ(std::system(("/usr/bin/python3 '" + script + "' > '" + out + "' 2>&1").c_str()), 0)
            << testkit::ScratchDir::read(out);
        return testkit::ScratchDir::read(out);
    }

    // The identity type code of an ordinary person, read from the dictionary so that the tests do
    // not depend on its value.
    std::string card_;
    svc::Ref<svc::ITaxService> tax_;
    // Stays null in tests that never call ReportManager; TearDown checks for that before the
    // reset.
    svc::Ref<svc::ITaxItemManager> report_;
    svc::Ref<tallyforge::TKJSBReportData> data_;
};

TEST_F(KjsbReportTest, MonthOfTwoWagesAndALabourFeeTotalsSevenHundredSixty) {
    SeedMonth();
    EXPECT_EQ(Generate(), 3);
    svc::TKJSBReportTotals t;
    ASSERT_EQ(data_->GetReportTotals("SB0603", "201812", t), 0);
    EXPECT_EQ(t.RowCount, 3);
    // One row per person here, so persons and rows agree. The residents' half has a test where one
    // person has two income items.
    EXPECT_EQ(t.RS, 3);
    EXPECT_EQ(t.YNSE, KjsbMoney("760"));   // 290 + 30 + 440
    EXPECT_EQ(t.SJYNSE, KjsbMoney("760"));
    // 10,000 + 6,000 + 3,000, the incomes before any deduction.
    EXPECT_EQ(t.SRE, KjsbMoney("19000"));
    auto rows = ReportRows();
    ASSERT_EQ(rows->GetCount(), 3);
    // The generated rows must come back as report rows and not as plain tax items, hence the query
    // for the report row's interface.
    ASSERT_TRUE(svc::QueryIntf<svc::ITaxItemKJSB>(rows->GetTaxItem(0)));
    // The wages come before the labour fee in the loaded order, so index 0 is the wage of 10,000
    // and index 2 the fee.
    EXPECT_EQ(rows->GetTaxItem(0)->GetXM(), "张三");
    EXPECT_EQ(rows->GetTaxItem(0)->GetFYKCBZ(), KjsbMoney("5000"));
    EXPECT_EQ(rows->GetTaxItem(2)->GetSDXM(), "0401");
}

// A royalty beside another property's lease: both are rows of the report,
// each under its own code, with the tax to withhold they were computed with.
TEST_F(KjsbReportTest, ALeaseBesideARoyaltyIsInTheReportWithItsTaxToWithhold) {
    // The managers are looked up by income code. Of 5,000 a fifth is deducted and 20% of the
    // remaining 4,000 is 800; the lease of 4,000 loses a flat 800 and 20% of 3,200 is 640.
    SaveRow(tax_->GetManagerBySDXM("0501").get(), "0501", "1001", "5000", "800");
    SaveRow(tax_->GetManagerBySDXM("0803").get(), "0803", "1002", "4000", "640");
    // Formatted to two decimals in SQL so that it can be compared as text with the report row's
    // property further down.
    const std::string royalty = Scalar("SELECT printf('%.2f', YINGKJSE) FROM FGZXJB WHERE SDXM='0501'");
    // Guards the later comparison: two zeros would match without showing that the amount was
    // carried over.
    EXPECT_NE(royalty, "0.00");
    EXPECT_EQ(Scalar("SELECT printf('%.2f', YINGKJSE) FROM FGZXJB WHERE SDXM='0803'"), "640.00");
    EXPECT_EQ(Generate(), 2);
    svc::TKJSBReportTotals t;
    ASSERT_EQ(data_->GetReportTotals("SB0603", "201812", t), 0);
    EXPECT_EQ(t.SRE, KjsbMoney("9000"));
    // 800 for the royalty and 640 for the lease.
    EXPECT_EQ(t.YNSE, KjsbMoney("1440"));
    auto rows = ReportRows();
    ASSERT_EQ(rows->GetCount(), 2);
    EXPECT_EQ(rows->GetTaxItem(0)->GetSDXM(), "0501");
    EXPECT_EQ(rows->GetTaxItem(0)->GetPropTextByName("YINGKJSE"), royalty);
    EXPECT_EQ(rows->GetTaxItem(1)->GetSDXM(), "0803");
    EXPECT_EQ(rows->GetTaxItem(1)->GetPropTextByName("YINGKJSE"), "640.00");
}

TEST_F(KjsbReportTest, RegeneratingReplacesOnlyThisCompanysMonth) {
    SeedMonth();
    // Two rows that regeneration must not touch: another company in the same month, and this
    // company in the month before. Their tax amounts of 99 and 77 serve as marks to recognise them
    // by.
    Exec("INSERT INTO KJSDSBGB(KJYWRID, NSRID, SDXM, SDYF, CBBZ, YNSE) VALUES(8, '9001', '0101', '201812', 0, 99)");
    Exec("INSERT INTO KJSDSBGB(KJYWRID, NSRID, SDXM, SDYF, CBBZ, YNSE) VALUES(7, '1001', '0101', '201811', 0, 77)");
    EXPECT_EQ(Generate(), 3);
    // The second run has to replace the rows of the first; if it merely added its own, the count
    // below would be 6.
    EXPECT_EQ(Generate(), 3);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KJSDSBGB WHERE KJYWRID=7 AND SDYF='201812'"), "3");
    EXPECT_EQ(Scalar("SELECT YNSE FROM KJSDSBGB WHERE KJYWRID=8"), "99");
    EXPECT_EQ(Scalar("SELECT YNSE FROM KJSDSBGB WHERE SDYF='201811'"), "77");
}

TEST_F(KjsbReportTest, GenerationInsideAFailedTransactionLeavesTheOldRows) {
    SeedMonth();
    EXPECT_EQ(Generate(), 3);
    auto con = globalvars::GetDKDJConnection();
    // The generation runs inside this outer transaction and must leave its outcome to it. A commit
    // of its own would make the new rows survive the rollback.
    con->BeginTrans();
    int rows = 0;
    // Takes the labour fee away, so the generation inside the transaction yields the 2 wages and
    // can be told from the earlier 3 rows.
    Exec("DELETE FROM FGZXJB");
    ASSERT_EQ(data_->GenerateReportData("SB0603", "201812", rows, nullptr), 0);
    EXPECT_EQ(rows, 2);
    con->Rollback();
    // Back to 3: the rollback undid both the removal of the old report rows and the insertion of
    // the new ones.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KJSDSBGB WHERE KJYWRID=7"), "3");
}

TEST_F(KjsbReportTest, OtherReportCategoriesAreRefused) {
    // The empty category is refused like the two others, and its message then shows empty
    // brackets.
    for (const char* bblb : {"SB0611", "SB0636", ""}) {
        int rows = 0;
        svc::TKJSBReportTotals t;
        std::vector<std::string> none, errors;
        EXPECT_EQ(data_->GenerateReportData(bblb, "201812", rows, nullptr), -1) << bblb;
        EXPECT_EQ(data_->GetLastError()->GetErrorCode(), 2001017) << bblb;
        EXPECT_EQ(data_->GetLastError()->GetErrorMsg(), std::string("不支持的报表类别[") + bblb + "]！");
        EXPECT_EQ(data_->GetReportTotals(bblb, "201812", t), -1) << bblb;
        EXPECT_EQ(data_->CheckReportData(bblb, "201812", none, errors, nullptr), -1) << bblb;
    }
}

TEST_F(KjsbReportTest, CheckListsTaxpayersWithoutIncomeWithoutFailing) {
    SeedMonth(false);
    std::vector<std::string> none, errors;
    // A taxpayer without income is reported in the list while the call still answers 0; the next
    // test shows what makes it answer -1.
    EXPECT_EQ(data_->CheckReportData("SB0603", "201812", none, errors, nullptr), 0)
        << data_->GetLastError()->GetErrorMsg();
    const std::string card = svcbase::GetZZLXCodeDict()->CodeToName(card_);
    // An empty name would turn the expected text below into one that a missing dictionary entry
    // could also produce.
    ASSERT_FALSE(card.empty());
    EXPECT_EQ(none, std::vector<std::string>{"证照类型[" + card + "] 证照号码[110101199003031234] 姓名[王五]"});
    EXPECT_TRUE(errors.empty());
}

// A taxpayer made abnormal after his wage was entered: the check names his
// row by the taxpayer's state and the income item, not by a row's reason.
TEST_F(KjsbReportTest, CheckNamesTheRowOfAnAbnormalTaxpayerByItsStateAndItem) {
    SeedMonth(false);
    // The state is changed directly in the table, so the taxpayer manager has to be emptied and
    // loaded again before the check can see it.
    Exec("UPDATE NSRJCXXBDB SET NSRZT=1 WHERE NSRID='1002'");
    auto nsr = nsraccess::TaxNsrManager();
    nsr->Clear();
    ASSERT_EQ(nsr->Init(0, nullptr), 0) << nsr->GetLastError()->GetErrorMsg();
    std::vector<std::string> none, errors;
    // An abnormal taxpayer with income makes the check fail, unlike one without income. The wage
    // of taxpayer 1001 adds no error, so exactly one is expected.
    EXPECT_EQ(data_->CheckReportData("SB0603", "201812", none, errors, nullptr), -1);
    const std::string card = svcbase::GetZZLXCodeDict()->CodeToName(card_);
    const std::string wage = svcbase::GetSDXMCodeDict()->CodeToName("0101");
    ASSERT_FALSE(wage.empty());
    // Fatal, because the next comparison reads the first element; the message itself avoids that
    // read when the list is empty.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(errors[0], "证照类型[" + card + "] 证照号码[110101199002021234] 姓名[李四] 状态为[非正常] 存在[" + wage + "]收入");
}

TEST_F(KjsbReportTest, FullExportHasNumbersBodyTotalsAndTheDateMovedDown) {
    SeedMonth();
    Generate();
    // Changes the generated labour row before it is loaded for export: a zero deduction to see how
    // it is shown, a fraction in one amount column and a whole number in another.
    Exec("UPDATE KJSDSBGB SET FYKCBZ=0, QTNJ=12.5, QTSYJKBX=200 WHERE SDXM='0401'");
    auto* m = ReportManager();
    ASSERT_TRUE(m);
    std::string file = dir.file("report.xlsx");
    // The list returned by ReportRows is a temporary, but it lives until the whole statement ends
    // and so outlasts the export.
    ASSERT_EQ(m->ExportToExcel(ReportRows().get(), file, "201812", nullptr), 0) << m->GetLastError()->GetErrorMsg();
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    ASSERT_TRUE(excel->OpenFile(file));
    auto cells = excel->GetSheet()->GetCells();
    // Positions are column first, then row, both counted from 0. The three body rows are therefore
    // 8, 9 and 10, and the totals stand in row 11.
    EXPECT_EQ(cells->GetCellText(1, 8), "张三");
    EXPECT_EQ(cells->GetCellText(1, 10), "王五");
    EXPECT_EQ(cells->GetCellText(0, 11), "合计");   // the template's totals row below the three rows
    EXPECT_EQ(cells->GetCellText(25, 11), "760");
    EXPECT_EQ(cells->GetCellText(6, 11), "19000");
    EXPECT_EQ(cells->GetCellText(20, 8), "5000.00");
    // A deduction of zero is shown in words, while the wage row above keeps its 5000.00.
    EXPECT_EQ(cells->GetCellText(20, 10), "不减除");
    EXPECT_EQ(cells->GetCellText(0, 14), "扣缴义务人（签章）：");   // the template's row 11, moved down too
    // Compares just the start of the cell, since the rest is a date that changes with the day of
    // the run.
    EXPECT_EQ(cells->GetCellText(0, 17).rfind("填表日期：", 0), 0u) << cells->GetCellText(0, 17);
    // The month 201812 is written out as its first and last day.
    EXPECT_EQ(cells->GetCellText(3, 1), "2018年12月01日 至 2018年12月31日");
    excel->Reset();
    // Another reader sees numbers, not texts, in the amount columns (the
    // four deduction columns included) of a body row and of the totals.
    std::string out = Python("kjsb_full",
                             "ws = openpyxl.load_workbook(r'" + file + "').active\n"
                             "for r in (11, 12):\n"
                             "    print(r, [type(ws.cell(row=r, column=c).value).__name__ for c in (7, 15, 16, 17, 18, 26, 30)])\n"
                             "print(ws.cell(row=11, column=15).value, ws.cell(row=11, column=16).value, ws.cell(row=12, column=26).value)\n");
    // A cell written as text would print as 'str'. Column 16 is a float in both rows because of
    // the 12.5 stored earlier, which is also its total.
    EXPECT_EQ(out,
              "11 ['int', 'float', 'int', 'int', 'int', 'int', 'int']\n"
              "12 ['int', 'float', 'int', 'int', 'int', 'int', 'int']\n"
              "12.5 200 760\n");
}

TEST_F(KjsbReportTest, SimplifiedExportLoadsTheMonthAndEndsWithItsTotals) {
    SeedMonth();
    Generate();
    auto* m = ReportManager();
    ASSERT_TRUE(m);
    std::string file = dir.file("brief.xlsx");
    // Takes no list, unlike ExportToExcel: the rows come from the month given, so the report must
    // have been generated before.
    ASSERT_EQ(m->ExportKJBGBToExcel_JJYS(file, "201812", nullptr), 0) << m->GetLastError()->GetErrorMsg();
    std::string out = Python("kjsb_brief",
                             "ws = openpyxl.load_workbook(r'" + file + "').active\n"
                             "print([ws.cell(row=5, column=c).value for c in range(1, 9)])\n"
                             "print(ws.cell(row=2, column=2).value, ws.cell(row=4, column=7).value)\n");
    // The body starts in row 2, so three rows put the totals in row 5. The 8200 is what remains
    // taxable: 5,000 and 1,000 of the wages after 5,000 each, and 2,200 of the labour fee after
    // 800.
    EXPECT_EQ(out, "[None, None, '合计：', 19000, 8200, 0, 760, '--']\n张三 440\n");
}

TEST_F(KjsbReportTest, ExportsRefuseMissingNamesAndAnEmptyReport) {
    auto* m = ReportManager();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->ExportKJBGBToExcel("", "201812", nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "导出文件路径不能为空！");
    EXPECT_EQ(m->ExportKJBGBToExcel(dir.file("x.xlsx"), "", nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "所得月份不能为空！");
    // An empty list is refused without a message, so a caller has to go by the return value and
    // cannot rely on the error text.
    EXPECT_EQ(m->ExportToExcel(m->CreateTaxItems().get(), dir.file("x.xlsx"), "201812", nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "");
    // None of the refused calls may leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.xlsx")));
}

TEST_F(KjsbReportTest, ConditionBindsTheIdentityTypeAndKnowsTheVirtualTaxpayers) {
    auto zzlx = svcbase::GetZZLXCodeDict();
    // The rows are written straight to the report table, so the query is tested without the
    // generation: one for a person on file, one for the rural credit cooperative, whose id comes
    // from the dictionary.
    Exec("INSERT INTO KJSDSBGB(KJYWRID, NSRID, SDXM, SDYF, CBBZ, XM) VALUES(7, '1001', '0101', '201812', 0, '张三')");
    Exec("INSERT INTO KJSDSBGB(KJYWRID, NSRID, SDXM, SDYF, CBBZ, XM) VALUES(7, ?, '0401', '201812', 0, '农村信用社')",
         {zzlx->GetNCXYSNSRID()});
    auto* m = ReportManager();
    ASSERT_TRUE(m);
    struct Case {
        const char* what;
        std::string zzlx, xm;
        // The number of rows the condition must find among the two inserted above.
        int rows;
    } cases[] = {
        {"the person's type", card_, "", 1},
        {"the special type finds the cooperative", zzlx->GetTSZJLX(), "", 1},
        {"a type that carries SQL finds nothing", card_ + " OR 1=1", "", 0},
        {"the cooperative's exact name", "", zzlx->GetNCXYSName(), 1},
    };
    // An empty type or name does not restrict the query: the cases that set one of them still find
    // their row with the other left empty.
    for (const auto& c : cases) {
        auto cond = m->CreateQueryCondition();
        cond->SetSDYF_Q("201812");
        cond->SetSDYF_Z("201812");
        cond->SetZZLX(c.zzlx);
        // In the last case the name alone must lead to the cooperative's row, although the
        // inserted row stores a different name.
        cond->SetXM(c.xm);
        cond->SetPreciseQuery(true);
        auto list = m->CreateTaxItems();
        ASSERT_EQ(m->LoadObjects(list.get(), true, cond.get(), nullptr), 0) << c.what << m->GetLastError()->GetErrorMsg();
        EXPECT_EQ(list->GetCount(), c.rows) << c.what;
    }
}

TEST_F(KjsbReportTest, VirtualTaxpayerRowsTakeTheirIdentityFromTheDictionary) {
    auto zzlx = svcbase::GetZZLXCodeDict();
    auto* m = ReportManager();
    ASSERT_TRUE(m);
    svc::Ref<svc::ITaxItem> row;
    ASSERT_EQ(m->NewTaxItem(row, "0401"), 0);
    ASSERT_TRUE(svc::QueryIntf<svc::ITaxItemKJSB>(row));
    // The cooperative is not among the persons the fixture added, yet the call must succeed, with
    // name, identity type and number filled from the dictionary.
    ASSERT_EQ(m->UpdateNsrInfo(zzlx->GetNCXYSNSRID(), row.get(), true), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(row->GetXM(), zzlx->GetNCXYSName());
    EXPECT_EQ(row->GetZZLX(), zzlx->GetTSZJLX());
    EXPECT_EQ(row->GetZZHM(), zzlx->GetNCXYSZZHM());
}

TEST_F(KjsbReportTest, SpecificIndustryRowsShowTheWageItemOfTheirPersonGroup) {
    // A fourth person, added for these cases; the manager is reloaded below because SetUp filled
    // it before this person existed.
    AddPerson({"2001", card_, "X1234567", "Smith", kAgent, "840", 1});
    auto nsr = nsraccess::TaxNsrManager();
    nsr->Clear();
    ASSERT_EQ(nsr->Init(0, nullptr), 0);
    auto* m = ReportManager();
    ASSERT_TRUE(m);
    // The column infos used below are read after Init, and the column is found by its property
    // name because its position is not fixed here.
    ASSERT_EQ(m->Init(0), 0) << m->GetLastError()->GetErrorMsg();
    const int column = m->GetColumnInfos()->IndexOfPropName("SDXM");
    ASSERT_GE(column, 0);
    auto dict = svcbase::GetSDXMCodeDict();
    struct Case {
        const char* nsrid;   // empty: no taxpayer
        std::string shown;
    } cases[] = {
        {"1001", dict->GetNameByCode("0101").value_or("?")},
        {"2001", dict->GetNameByCode("0102").value_or("?")},
        {"", ""},
    };
    for (const auto& c : cases) {
        // A fresh row per case, so no taxpayer is carried over from the case before.
        svc::Ref<svc::ITaxItem> row;
        ASSERT_EQ(m->NewTaxItem(row, "0106"), 0);
        // The qualified name calls the base class version and not the report's own, which gives
        // the text to expect when the row has no taxpayer.
        std::string base = m->TTaxItemManager::GetTextByColumn(row.get(), column);
        if (*c.nsrid) ASSERT_EQ(m->UpdateNsrInfo(c.nsrid, row.get(), true), 0) << m->GetLastError()->GetErrorMsg();
        // The same code 0106 shows as the name of 0101 for taxpayer 1001 and of 0102 for taxpayer
        // 2001. The last case compares with the base text, and its own expected text is not used.
        EXPECT_EQ(m->GetTextByColumn(row.get(), column), *c.nsrid ? c.shown : base) << c.nsrid;
    }
}

// ---- the residents' half

class KjsbHalfTest : public KjsbReportTest {
protected:
    // The month's detail records of the codes, as the declaration records keep them.
    void MarkCodes(std::initializer_list<const char*> codes) {
        // The halves take the codes to work on from these records, so income rows alone are not
        // enough for their totals. The rows are inserted with company 7, month 201812 and the code
        // bound as a parameter.
        for (const char* c : codes)
            Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS, SRE) VALUES(7, '201812', 'SB0603', ?, 1, 1, 0)",
                 {std::string(c)});
        // The declaration info has to be read again after the direct insert, or the new codes
        // would go unnoticed.
        globalvars::GetSBInfo()->RefreshDeclareInfos();
    }
    svc::Ref<svc::ITaxItemManager> China() {
        auto c = tax_->GetTaxKJSBManager_China();
        EXPECT_TRUE(c);
        return c;
    }
};

TEST_F(KjsbHalfTest, ATaxpayerWithWagesAndALabourFeeCountsOncePerIncomeItem) {
    // Leaves out the labour fee of taxpayer 1003, so that the fee saved next belongs to someone
    // who already has a wage.
    SeedMonth(false);
    SaveRow(tax_->GetTaxLWBCSDManager().get(), "0401", "1001", "3000", "440");
    MarkCodes({"0101", "0401"});
    auto china = China();
    int count = -1;
    ASSERT_EQ(china->GetTotalRS("201812", count, ""), 0) << china->GetLastError()->GetErrorMsg();
    EXPECT_EQ(count, 3);   // 张三 and 李四 for wages, 张三 again for the labour fee
    Currency ynse;
    ASSERT_EQ(china->GetTotalYNSE("201812", ynse, ""), 0);
    // 290 + 30 for the wages and 440 for the labour fee.
    EXPECT_EQ(ynse, KjsbMoney("760"));
}

TEST_F(KjsbHalfTest, TotalsRefuseSqlTextInTheirParameters) {
    SeedMonth();
    MarkCodes({"0101", "0401"});
    auto china = China();
    Currency sre;
    // The parameter text is refused outright, and the output stays at zero. The plain call that
    // follows shows that the data itself gives 19,000.
    EXPECT_EQ(china->GetTotalSRE("201812", sre, "TOTALQUERY= OR 1=1;"), -1);
    EXPECT_EQ(sre, Currency());
    ASSERT_EQ(china->GetTotalSRE("201812", sre, ""), 0);
    EXPECT_EQ(sre, KjsbMoney("19000"));
}

TEST_F(KjsbHalfTest, MonthsWithoutDeclarationDataAddNothing) {
    SeedMonth();
    // The income rows stay in their tables; just the declaration records go. The total must then
    // be zero with a successful return, not an error.
    Exec("DELETE FROM SBCB");
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    auto china = China();
    Currency sre;
    ASSERT_EQ(china->GetTotalSRE("201812", sre, ""), 0);
    EXPECT_EQ(sre, Currency());
}

TEST_F(KjsbHalfTest, ResidentsHalfRefusesAPersonFromAbroad) {
    AddPerson({"2001", card_, "X1234567", "Smith", kAgent, "840", 1});
    auto nsr = nsraccess::TaxNsrManager();
    nsr->Clear();
    ASSERT_EQ(nsr->Init(0, nullptr), 0);
    auto china = China();
    svc::Ref<svc::ITaxItem> item;
    ASSERT_EQ(china->NewTaxItem(item, "0101"), 0) << china->GetLastError()->GetErrorMsg();
    // The row is accepted for the code first; it is the taxpayer that is turned down, when the
    // identity is filled in.
    EXPECT_EQ(china->UpdateNsrInfo("2001", item.get(), true), -1);
    EXPECT_EQ(china->GetLastError()->GetErrorCode(), 2002034);
    EXPECT_EQ(china->GetLastError()->GetErrorMsg(), "纳税人需为[境内人员]。");
    // The refused attempt must leave the row usable: the same one now takes a resident.
    ASSERT_EQ(china->UpdateNsrInfo("1001", item.get(), true), 0) << china->GetLastError()->GetErrorMsg();
}


TEST_F(KjsbHalfTest, SaveAndLoadHandEachItemToItsOwnManager) {
    auto china = China();
    // Creates and computes a row through the half's own manager, so the choice of the manager
    // behind it is left to the half. EXPECT is used because the lambda returns the row.
    auto make = [&](const char* code, const char* nsrid, const char* income) {
        svc::Ref<svc::ITaxItem> item;
        EXPECT_EQ(china->NewTaxItem(item, code), 0) << china->GetLastError()->GetErrorMsg();
        EXPECT_EQ(china->UpdateNsrInfo(nsrid, item.get(), true), 0) << china->GetLastError()->GetErrorMsg();
        item->SetSRE_CJ(KjsbMoney(income));
        if (std::string(code) == "0101") item->SetFYKCBZ(KjsbMoney("5000"));
        EXPECT_EQ(item->CalcTax(""), 0);
        return item;
    };
    auto list = china->CreateTaxItems();
    // The reference returned by make ends with this statement, so from here on the list has to
    // hold the row.
    list->AddTaxItem(make("0101", "1001", "10000").get());
    list->AddTaxItem(make("0401", "1002", "3000").get());
    ASSERT_EQ(china->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0) << china->GetLastError()->GetErrorMsg();
    // The two rows were saved in one call and must end up in two different tables, the wage in one
    // and the labour fee in the other.
    EXPECT_EQ(Scalar("SELECT NSRID FROM ZCGZXJMXB WHERE KJYWRID=7 AND SDXM='0101'"), "1001");
    EXPECT_EQ(Scalar("SELECT NSRID FROM FGZXJB WHERE KJYWRID=7 AND SDXM='0401'"), "1002");
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    auto all = china->CreateTaxItems();
    // With no condition the rows of both income items come back in one list; the condition on 0401
    // below narrows that to the labour fee.
    ASSERT_EQ(china->LoadObjects(all.get(), true, nullptr, nullptr), 0) << china->GetLastError()->GetErrorMsg();
    EXPECT_EQ(all->GetCount(), 2);
    auto cond = china->CreateQueryCondition();
    cond->SetSDXM("0401");
    auto labour = china->CreateTaxItems();
    ASSERT_EQ(china->LoadObjects(labour.get(), true, cond.get(), nullptr), 0) << china->GetLastError()->GetErrorMsg();
    ASSERT_EQ(labour->GetCount(), 1);
    EXPECT_EQ(labour->GetTaxItem(0)->GetNSRID(), "1002");
}

// A wage saved through the report recomputes the person's annual bonus as
// the report shows it, as well as in its table: wage 3,000 and bonus 36,000
// make 1,020.00; the wage raised to 6,000 makes 1,080.00.
TEST_F(KjsbHalfTest, AWageSavedThroughTheReportRecomputesTheLoadedBonusRow) {
    // 3,000 is below the deduction of 5,000, so there is no tax, and 2,000 of the deduction is
    // left over for the bonus.
    SaveRow(tax_->GetTaxZCGZXJManager().get(), "0101", "1001", "3000", "0");
    auto bonusManager = tax_->GetTaxQNYCXJJManager();
    svc::Ref<svc::ITaxItem> bonus;
    ASSERT_EQ(bonusManager->NewTaxItem(bonus, "0103"), 0) << bonusManager->GetLastError()->GetErrorMsg();
    ASSERT_EQ(bonusManager->UpdateNsrInfo("1001", bonus.get(), true), 0) << bonusManager->GetLastError()->GetErrorMsg();
    // The wage of the bonus month and its deduction are not set through the general item, so the
    // bonus interface is queried for them.
    auto q = svc::QueryIntf<svc::ITaxItemQNYCXJJ>(bonus);
    ASSERT_TRUE(q);
    bonus->SetSRE_CJ(KjsbMoney("36000"));
    bonus->SetFYKCBZ(KjsbMoney("5000"));
    q->SetDYGZ(KjsbMoney("3000"));
    q->SetDYGZJCFY(KjsbMoney("5000"));
    ASSERT_EQ(bonus->CalcTax(""), 0) << bonus->GetLastError()->GetErrorMsg();
    // 36,000 less the unused 2,000 is 34,000; a twelfth of it is about 2,833, which falls in the
    // 3% band, and 3% of 34,000 is 1,020.
    ASSERT_EQ(bonus->GetYNSE(), KjsbMoney("1020"));
    auto one = bonusManager->CreateTaxItems();
    one->AddTaxItem(bonus.get());
    ASSERT_EQ(bonusManager->SaveObjects(one.get(), "SAVETYPE=INSERT;", nullptr), 0)
        << bonusManager->GetLastError()->GetErrorMsg();
    // Makes both codes known to the half before it loads, so that wage and bonus are among its
    // rows.
    MarkCodes({"0101", "0103"});

    auto china = China();
    ASSERT_EQ(china->Init(0), 0) << china->GetLastError()->GetErrorMsg();
    // A null list loads into the manager's own list, the one GetTaxItems returns next. The
    // recomputation is meant to reach those rows.
    ASSERT_EQ(china->LoadObjects(nullptr, true, nullptr, nullptr), 0) << china->GetLastError()->GetErrorMsg();
    auto shown = china->GetTaxItems();
    int w = shown->IndexOfNSRIDSDXM("1001", "0101", 0), b = shown->IndexOfNSRIDSDXM("1001", "0103", 0);
    ASSERT_GE(w, 0);
    ASSERT_GE(b, 0);
    auto wage = shown->GetTaxItem(w);
    // Held across the save: the checks at the end read this same object, so the loaded row itself
    // has to be updated and not replaced by a new one.
    auto shownBonus = shown->GetTaxItem(b);
    EXPECT_EQ(shownBonus->GetYNSE(), KjsbMoney("1020"));
    // With 6,000 the wage uses up its whole deduction and nothing is left for the bonus, so the
    // tax becomes 3% of the full 36,000, which is 1,080.
    wage->SetSRE_CJ(KjsbMoney("6000"));
    ASSERT_EQ(wage->CalcTax(""), 0) << wage->GetLastError()->GetErrorMsg();
    auto changed = china->CreateTaxItems();
    // The wage alone is handed over; the bonus has to follow from the save without being in the
    // batch.
    changed->AddTaxItem(wage.get());
    ASSERT_EQ(china->SaveObjects(changed.get(), "SAVETYPE=UPDATE;", nullptr), 0) << china->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar("SELECT YNSE FROM QNYCXSR WHERE KJYWRID=7 AND NSRID='1001'"), "1080");
    EXPECT_EQ(svc::QueryIntf<svc::ITaxItemQNYCXJJ>(shownBonus)->GetDYGZ(), KjsbMoney("6000"));
    EXPECT_EQ(shownBonus->GetYNSE(), KjsbMoney("1080"));
    // The wage manager's own events are back as they were.
    auto events = svc::QueryIntf<svc::ITaxManagerEvents>(tax_->GetTaxZCGZXJManager());
    ASSERT_TRUE(events);
    // Handlers left in place would go on reacting to wages saved directly through that manager,
    // outside the report.
    EXPECT_FALSE(events->GetOnUpdateBasicDataQNYCXJJ());
    EXPECT_FALSE(events->GetOnUpdateBasicDataQYNJ());
}

// A row of an item the half has no manager for would be left unsaved while
// the save answered success: the batch is refused and nothing is written.
TEST_F(KjsbHalfTest, ARowOfAnItemTheHalfDoesNotHoldRefusesTheBatch) {
    auto china = China();
    svc::Ref<svc::ITaxItem> wage;
    // A valid row goes first in the batch. If rows were saved one by one without undoing them, it
    // would already be in its table when the second is refused.
    ASSERT_EQ(china->NewTaxItem(wage, "0101"), 0) << china->GetLastError()->GetErrorMsg();
    ASSERT_EQ(china->UpdateNsrInfo("1001", wage.get(), true), 0) << china->GetLastError()->GetErrorMsg();
    wage->SetSRE_CJ(KjsbMoney("10000"));
    wage->SetFYKCBZ(KjsbMoney("5000"));
    ASSERT_EQ(wage->CalcTax(""), 0);
    auto foreignWages = tax_->GetTaxWJRYGZXJManager();
    svc::Ref<svc::ITaxItem> other;
    ASSERT_EQ(foreignWages->NewTaxItem(other, "0102"), 0) << foreignWages->GetLastError()->GetErrorMsg();
    // The identity is set directly, so the row carries the name that the refusal message has to
    // quote.
    other->SetNSRID("1002");
    other->SetXM("李四");
    other->SetSRE_CJ(KjsbMoney("8000"));
    auto list = china->CreateTaxItems();
    list->AddTaxItem(wage.get());
    list->AddTaxItem(other.get());
    EXPECT_EQ(china->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), -1);
    const std::string msg = china->GetLastError()->GetErrorMsg();
    EXPECT_NE(msg.find("所得项目[0102]"), std::string::npos) << msg;
    EXPECT_NE(msg.find("李四"), std::string::npos) << msg;
    // The valid wage must not have been written either; the batch is taken whole or not at all.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM WJRYXJMXB"), "0");
}

TEST_F(KjsbHalfTest, ForeignersHalfShowsAndTakesYearsOfResidenceByTheirDictionaryNames) {
    auto foreign = tax_->GetTaxKJSBManager_Foreign();
    auto* m = dynamic_cast<tallyforge::TTaxItemManager*>(foreign.get());
    ASSERT_TRUE(m);
    ASSERT_EQ(m->Init(0), 0) << m->GetLastError()->GetErrorMsg();
    auto cols = m->GetColumnInfos();
    ASSERT_GT(cols->GetCount(), 0);
    int index = cols->IndexOfPropName("ZHJZNS");
    if (index < 0) {
        // The half's column file may leave the column out: one of its
        // columns plays it.
        index = cols->GetCount() - 1;
        cols->GetItem(index)->SetPropName("zhjzns");   // compared without regard to case
    }
    svc::Ref<svc::ITaxItem> item;
    ASSERT_EQ(m->NewTaxItem(item, "0102"), 0) << m->GetLastError()->GetErrorMsg();
    ASSERT_TRUE(item->HasProp("ZHJZNS"));
    struct Case {
        // Each name stands for a range, and the number stored is its lower end: 5 for "at least 5
        // and under 6 years".
        const char* name;
        double years;
    } cases[] = {{"不满1年", 0}, {"满1年不满5年", 1}, {"满5年不满6年", 5}, {"超过6年", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m->SetValueByColumn(item.get(), index, c.name);
        // Compared as a number, so the way the property is written as text does not matter.
        EXPECT_DOUBLE_EQ(std::stod(item->GetPropTextByName("ZHJZNS")), c.years);
        EXPECT_EQ(m->GetTextByColumn(item.get(), index), c.name);
    }
    // A stored number the dictionary does not know shows as empty.
    item->SetPropTextByName("ZHJZNS", "3");
    EXPECT_EQ(m->GetTextByColumn(item.get(), index), "");
    // An unknown name is refused with the entered text; the value stays.
    item->SetPropTextByName("ZHJZNS", "5");
    try {
        // Has to throw before anything is stored; reaching the next line fails the test, and the 5
        // set above must still be there afterwards.
        m->SetValueByColumn(item.get(), index, "满10年");
        ADD_FAILURE() << "an unknown name was taken";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "[满10年]为不支持的[在华居住年数]选项。");
    }
    EXPECT_DOUBLE_EQ(std::stod(item->GetPropTextByName("ZHJZNS")), 5);
    // The residents' half keeps the stored number.
    auto* china = dynamic_cast<tallyforge::TTaxItemManager*>(China().get());
    ASSERT_TRUE(china);
    // Given the very column that shows names in the foreigners' half, the residents' half must
    // pass the text through unchanged.
    EXPECT_EQ(china->DoGetTextByColumn("5", cols->GetItem(index).get()), "5");
}

TEST_F(KjsbHalfTest, EachReportPrintsWithItsOwnShippedTemplate) {
    struct Case {
        svc::Ref<svc::ITaxItemManager> manager;
        const char* file;
    } cases[] = {
        {tax_->GetTaxKJSBManager(), "rpt_kjsdsbgb.xml"},
        {tax_->GetTaxKJSBManager_China(), "rpt_kjsdsbgb_china.xml"},
        {tax_->GetTaxKJSBManager_Foreign(), "rpt_kjsdsbgb_foreign.xml"},
    };
    const std::string reports = globalvars::GetSubAppInfo()->GetReportsPath();
    for (auto& c : cases) {
        auto* m = dynamic_cast<tallyforge::TTaxItemManager*>(c.manager.get());
        ASSERT_TRUE(m) << c.file;
        std::vector<std::string> params;
        std::string printer, second, templ;
        ASSERT_EQ(m->DoSetPrintParams(nullptr, params, 0, printer, second, templ), 0) << c.file;
        // The template path is the one output compared; it must point into the reports folder and
        // differ among the three managers.
        EXPECT_EQ(second, reports + c.file);
        // Looks for the file in the laid-out installation and not under the path returned above,
        // so this checks that the template is shipped.
        EXPECT_TRUE(std::filesystem::exists(svctest::LaidOutInstallation() + "DKDJ/Report/" + c.file)) << c.file;
    }
}

}  // namespace
}  // namespace tallytest
