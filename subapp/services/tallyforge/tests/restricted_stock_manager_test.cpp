// The restricted-share manager: its import reads and reports every row of
// the file (a row that lacks a required value is refused and the rows after
// it are still read; the count is that of this import), prices keep four
// decimals through a save, and its load query binds the securities account
// with "_" taken as itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "contracts/services/excel_service.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tests/nonwage_fixture.h"

namespace nonwagetest {
namespace {

// Drives a restricted-share manager over a test database with three taxpayers, through import,
// save, load and print. Workbook turns the cells from Row into a spreadsheet file, Import feeds
// that file to the manager under kRule, and Report reads back the text the import wrote. The
// manager does not hand the report over directly: its last error holds the report's path, so
// Report must run before another call replaces that error. SetUp adds the persons before it starts
// the taxpayer manager and creates the share manager last; TearDown releases it first.
class RestrictedStockManagerTest : public NonWageTest {
protected:
    void SetUp() override {
        NonWageTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the set-up would go on over a half-built fixture.
        if (HasFatalFailure()) return;
        const std::string card = svcbase::GetZZLXCodeDict()->GetSFZCode();
        AddPerson({"1001", card, "110101199001011234", "张三"});
        AddPerson({"1002", card, "110101199002021234", "李四"});
        AddPerson({"1003", card, "110101199003031234", "王五"});
        StartNsrManager();
        manager_ = new tallyforge::TTaxXSGManager();
        ASSERT_EQ(manager_->Init(0), 0) << manager_->GetLastError()->GetErrorMsg();
    }
    void TearDown() override {
        manager_ = nullptr;
        NonWageTest::TearDown();
    }

    // The seven names after the leading field repeat the header cells that Workbook writes, in the
    // same order; keep the two lists in step.
    static constexpr const char* kRule = "1|证照类型|证照号码|证券帐户号|股票代码|股票名称|每股计税价格|转让股数";
    std::vector<std::string> Row(const char* zzhm, const char* account, const char* name, const char* price,
                                 const char* shares) {
        // Price and share count stay text, so a test can put a cell such as "abc" into a number
        // column.
        return {"居民身份证", zzhm, account, "600519", name, price, shares};
    }
    std::string Workbook(const std::vector<std::vector<std::string>>& rows) {
        auto excel = globalvars::GetExcelService();
        excel->Reset();
        auto cells = excel->GetSheet()->GetCells();
        const std::vector<std::string> header = {"证照类型", "证照号码", "证券帐户号", "股票代码", "股票名称", "每股计税价格", "转让股数"};
        for (size_t c = 0; c < header.size(); ++c) cells->SetCellText(int(c), 0, header[c]);
        // Cells are addressed column first. Data row r goes to sheet row r + 1, below the header;
        // an empty row writes nothing but still takes up its place in the sheet.
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) cells->SetCellText(int(c), int(r + 1), rows[r][c]);
        std::string file = dir.file("xsg.xlsx");
        EXPECT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();
        excel->Reset();
        return file;
    }
    int Import(const std::string& file, svc::ITaxItems* items, bool clearFirst) {
        auto info = svcbase::CreateImportInfo();
        info->SetFileName(file);
        info->SetFileType(1);
        info->SetImportColumns(kRule);
        return manager_->ImportObjects(items, info.get(), nullptr, clearFirst);
    }
    std::string Report() {
        // Code 2 goes with a successful import here: ImportObjects returns 0 and the message is
        // the path of a GBK text file, converted so it can be compared with the UTF-8 literals.
        EXPECT_EQ(manager_->GetLastError()->GetErrorCode(), 2);
        return winsys::GbkToUtf8(svcbase::ReadFileToString(manager_->GetLastError()->GetErrorMsg()));
    }

    svc::Ref<tallyforge::TTaxXSGManager> manager_;
};

TEST_F(RestrictedStockManagerTest, ARowWithoutARequiredValueDoesNotStopTheImport) {
    auto items = manager_->CreateTaxItems();
    // One item held before the import: the count is that of the file's rows.
    svc::Ref<svc::ITaxItem> held;
    ASSERT_EQ(manager_->NewTaxItem(held, "0904"), 0);
    items->AddTaxItem(held.get());
    // Of the five entries the blank one is not counted, which gives 4 read. The one without a
    // stock name and the one priced "abc" are refused, which leaves 2 correct.
    std::string file = Workbook({Row("110101199001011234", "A001", "贵州茅台", "12.345678", "1000"),
                                 Row("110101199002021234", "A002", "", "10", "100"),      // no stock name
                                 {},
                                 Row("110101199003031234", "A003", "贵州茅台", "10", "100"),
                                 Row("110101199001011234", "A001", "贵州茅台", "abc", "10")});
    // Without clearing first the held item stays at index 0, so the imported rows start at index 1
    // and the list ends with 1 + 2 = 3 items.
    ASSERT_EQ(Import(file, items.get(), false), 0) << manager_->GetLastError()->GetErrorMsg();
    std::string report = Report();
    EXPECT_NE(report.find("共读取[4]条信息，其中[2]条信息正确，可以导入。"), std::string::npos) << report;
    EXPECT_NE(report.find("股票名称必导项目不能为空"), std::string::npos) << report;
    ASSERT_EQ(items->GetCount(), 3);
    auto first = svc::QueryIntf<svc::ITaxItemXSGColumns>(items->GetTaxItem(1));
    ASSERT_TRUE(first);
    // The price is rounded before it is multiplied: 12.345678 becomes 12.3457, and × 1,000 gives
    // 12,345.7 rather than 12,345.678.
    EXPECT_EQ(first->GetMGJSJG(), NwMoney("12.3457"));
    EXPECT_EQ(first->GetSRE_CJ(), NwMoney("12345.7"));
    EXPECT_EQ(items->GetTaxItem(2)->GetNSRID(), "1003");
    // A price cell that is no number counts as 0: the zero income is refused.
    EXPECT_NE(report.find("行:6 "), std::string::npos) << report;
}

TEST_F(RestrictedStockManagerTest, SavedRowsKeepTheirPriceAndLoadByAccount) {
    auto items = manager_->CreateTaxItems();
    ASSERT_EQ(Import(Workbook({Row("110101199001011234", "AB1", "贵州茅台", "12.3456", "1000"),
                               Row("110101199001011234", "CD2", "贵州茅台", "10", "100"),
                               Row("110101199002021234", "C'9", "贵州茅台", "10", "100")}),
                     items.get(), true),
              0);
    ASSERT_EQ(items->GetCount(), 2) << Report();   // "C'9" is no account number
    for (int i = 0; i < items->GetCount(); ++i) items->GetTaxItem(i)->SetTagParam("SAVETYPE", "INSERT");
    ASSERT_EQ(manager_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM XSGZRSDB WHERE KJYWRID=7 AND NSRID='1001'"), "2");
    // Two decimals would turn 12.3456 into 12.35 and shift the income and the tax with it.
    EXPECT_EQ(Scalar("SELECT MGJSJG FROM XSGZRSDB WHERE ZQZH='AB1'"), "12.3456");
    // The income is 12.3456 × 1,000 = 12,345.60; 17 percent of it is 2,098.752, stored as 2098.75.
    EXPECT_EQ(Scalar("SELECT YNSE FROM XSGZRSDB WHERE ZQZH='AB1'"), "2098.75");
    auto c = svc::QueryIntf<svc::ITaxXSGQueryCondition>(manager_->CreateQueryCondition());
    ASSERT_TRUE(c);
    // The lambda holds the condition by reference, so each setter below acts on the next call. It
    // returns every account followed by a space; an empty string means that no row matched.
    auto load = [&] {
        auto list = manager_->CreateTaxItems();
        EXPECT_EQ(manager_->LoadObjects(list.get(), true, nullptr, nullptr, c.get(), true), 0)
            << manager_->GetLastError()->GetErrorMsg();
        std::string accounts;
        for (int i = 0; i < list->GetCount(); ++i)
            accounts += svc::QueryIntf<svc::ITaxItemXSGColumns>(list->GetTaxItem(i))->GetZQZH() + " ";
        return accounts;
    };
    EXPECT_EQ(load(), "AB1 CD2 ");
    // Without the precise flag a part of the account is enough: "B" finds AB1.
    c->SetZJZHH("B");
    EXPECT_EQ(load(), "AB1 ");
    // "_" is itself, not any character.
    c->SetZJZHH("A_");
    EXPECT_EQ(load(), "");
    // The flag stays set for the queries that follow, so "B" now has to equal a whole account and
    // finds nothing.
    c->SetPreciseQuery(true);
    c->SetZJZHH("B");
    EXPECT_EQ(load(), "");
    c->SetZJZHH("CD2");
    EXPECT_EQ(load(), "CD2 ");
    // Pasted into the SQL text, this value would make the condition true for both rows; as a bound
    // value it is compared as plain text and equals no account.
    c->SetZJZHH("x' OR '1'='1");
    EXPECT_EQ(load(), "");
    c->DoClear(false);
    EXPECT_EQ(c->GetZJZHH(), "");
}

TEST_F(RestrictedStockManagerTest, PrintsWithTheirOwnTemplates) {
    auto items = manager_->CreateTaxItems();
    ASSERT_EQ(Import(Workbook({Row("110101199001011234", "AB1", "贵州茅台", "12.3456", "1000")}), items.get(), true), 0);
    ASSERT_EQ(items->GetCount(), 1);
    svctest::PlatformScript script;
    ASSERT_TRUE(script);
    // The script stands in for the platform's printing: it answers PrintReport and keeps the
    // calls, whose arguments are checked below.
    script->SetAnswer("PrintReport", "1");
    auto info = manager_->CreatePrintInfo();
    info->SetItems(svc::QueryIntf<svc::IItems>(items.get()).get());
    ASSERT_EQ(manager_->PrintObjects(info.get(), "", nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    // A per-code non-wage manager prints with the template named after its columns.
    svc::Ref<tallyforge::TTaxLWBCSDManager> labour(new tallyforge::TTaxLWBCSDManager());
    ASSERT_EQ(labour->Init(0), 0) << labour->GetLastError()->GetErrorMsg();
    svc::Ref<svc::ITaxItem> row;
    ASSERT_EQ(labour->NewTaxItem(row, "0401"), 0);
    ASSERT_EQ(labour->UpdateNsrInfo("1001", row.get(), 0, true), 0);
    auto rows = labour->CreateTaxItems();
    rows->AddTaxItem(row.get());
    // The same print info is used again with other items, so the template has to follow from the
    // manager that prints.
    info->SetItems(svc::QueryIntf<svc::IItems>(rows.get()).get());
    ASSERT_EQ(labour->PrintObjects(info.get(), "", nullptr), 0) << labour->GetLastError()->GetErrorMsg();
    auto calls = script->Calls();
    ASSERT_EQ(calls.size(), 2u);
    // rfind with position 0 tests for a prefix, which leaves the arguments after the printer
    // settings open.
    EXPECT_EQ(calls[0].rfind("PrintReport|Taxreport.rav|rpt_xsg.xml|PrinterSet.xml|", 0), 0u) << calls[0];
    EXPECT_NE(calls[0].find("rowcount=1"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1].rfind("PrintReport|Taxreport.rav|rpt_LWBCSD.xml|PrinterSet.xml|", 0), 0u) << calls[1];
    // The templates ship with the installation.
    const std::string reports = svctest::LaidOutInstallation() + "DKDJ/Report/";
    for (const char* file : {"Taxreport.rav", "rpt_xsg.xml", "rpt_LWBCSD.xml", "rpt_FGZXJB.xml"})
        EXPECT_TRUE(std::filesystem::exists(reports + file)) << reports + file;
}

}  // namespace
}  // namespace nonwagetest
