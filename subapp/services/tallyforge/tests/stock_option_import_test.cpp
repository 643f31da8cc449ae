// Import of stock-option income from a template workbook (rows of one
// taxpayer in one item, refused rows reported with their row and reason,
// the summary counts, a workbook that is no template) and the export.
#include <gtest/gtest.h>

#include <filesystem>

#include "contracts/services/excel_service.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/stock_option_templates.h"
#include "subapp/services/tallyforge/tests/stock_annuity_fixture.h"

namespace stockanntest {
namespace {

// Runs the stock-option manager's import and export against workbook files written to the
// fixture's directory. Three seeded residents give the identity numbers in the rows someone to
// match, and rows matching the same person end up in one item. The helpers build a sheet under the
// template's own header, save it, and hand the path to the manager, which fills an item list and
// leaves its findings in its last error. The excel service comes from a global accessor, so
// building a workbook begins and ends with a reset.
class StockOptionImportTest : public StockAnnuityTest {
protected:
    void SetUp() override {
        StockAnnuityTest::SetUp();
        // Residents' identity cards, by the identity-document dictionary's code.
        const std::string card = svcbase::GetZZLXCodeDict()->NameToCode("居民身份证");
        // A fatal failure in SetUp keeps the test body from running, so a dictionary without this
        // name shows up here and not as rows that match nobody.
        ASSERT_FALSE(card.empty());
        AddPerson({"1001", card, "110101199001011234", "张三"});
        AddPerson({"1002", card, "110101199002021234", "李四"});
        AddPerson({"1003", card, "110101199003031234", "王五"});
        StartNsrManager();
        manager_ = new tallyforge::TTaxGPQQXQSRManager();
        ASSERT_EQ(manager_->Init(0), 0) << manager_->GetLastError()->GetErrorMsg();
    }
    void TearDown() override {
        // The manager is let go before the base fixture is torn down, so the test holds no
        // reference to it while the environment under it is dismantled.
        manager_ = nullptr;
        StockAnnuityTest::TearDown();
    }
    // A workbook of the stock-option template with the data rows given as cells.
    std::string Workbook(const std::vector<std::vector<std::string>>& rows, bool spoilHeader = false) {
        auto excel = globalvars::GetExcelService();
        excel->Reset();
        auto cells = excel->GetSheet()->GetCells();
        const auto& header = tallyforge::StockOptionTemplates()[0].header;
        // Cells are addressed column first, then row. Spoiling adds one full-width mark to the
        // eighth caption only, which leaves a sheet that differs from the template in a single
        // header cell.
        for (size_t c = 0; c < header.size(); ++c) cells->SetCellText(int(c), 0, header[c] + (spoilHeader && c == 7 ? "！" : ""));
        // Data row r lands on sheet row r + 1, below the header. An empty vector writes no cells
        // but still uses up its row, leaving a blank line between filled ones.
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) cells->SetCellText(int(c), int(r + 1), rows[r][c]);
        std::string file = dir.file("import.xlsx");
        // An ASSERT cannot be used in a function that returns a value, so a failed save is
        // recorded here and the path is returned anyway.
        EXPECT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();
        excel->Reset();
        return file;
    }
    // One option exercise: market price 15.5, exercise price 8.25, shares.
    std::vector<std::string> Row(const std::string& zzhm, const std::string& name, const std::string& shares,
                                 const std::string& months = "1个月") {
        // The row's income is (15.5 − 8.25) × shares, so 1000 shares give 7.25 × 1000 = 7,250. The
        // cells are matched to the header by position: a value added or left out shifts all that
        // follow.
        return {"1", "", "居民身份证", zzhm, "", "2018-12-01", "2018-01-01", name, "600001", "A股", "15.5", "8.25", shares, "",
                months};
    }
    int Import(const std::string& file, svc::ITaxItems* items) {
        auto info = svcbase::CreateImportInfo();
        info->SetFileName(file);
        info->SetFileType(1);
        return manager_->ImportObjects(items, info.get(), nullptr, true);
    }
    // When rows were refused, the last error carries code 2 and its message is the path of a
    // report file, not a text. The file is GBK, so it is converted before being compared with the
    // UTF-8 literals here. Call it right after the import, before another call can replace the
    // last error.
    std::string Report() {
        EXPECT_EQ(manager_->GetLastError()->GetErrorCode(), 2);
        return winsys::GbkToUtf8(svcbase::ReadFileToString(manager_->GetLastError()->GetErrorMsg()));
    }

    svc::Ref<tallyforge::TTaxGPQQXQSRManager> manager_;
};

TEST_F(StockOptionImportTest, RowsOfOneTaxpayerCollectAndRefusalsAreReported) {
    auto items = manager_->CreateTaxItems();
    std::string file = Workbook({Row("110101199001011234", "星河科技", "1000"),    // 7,250
                                 Row("110101199001011234", "星河科技", "2000"),    // 14,500, same person
                                 {},                                               // an empty row
                                 Row("110101199002021234", "", "1000"),            // no stock name
                                 Row("110101199003031234", "星河科技", "1000", "")});  // no months
    // Refused rows do not fail the import: it returns 0 and takes in the correct ones.
    ASSERT_EQ(Import(file, items.get()), 0) << manager_->GetLastError()->GetErrorMsg();
    std::string report = Report();
    // Four data rows and the empty one count as read; two are correct.
    EXPECT_NE(report.find("共读取[5]条信息，其中[2]条信息正确，可以导入。"), std::string::npos) << report;
    // The report counts sheet rows from 1 with the header as row 1. The blank line is row 4, so
    // the fourth entry is row 5 and the fifth is row 6.
    EXPECT_NE(report.find("行:5 \r\n股票名称（简称）不能为空。"), std::string::npos) << report;
    EXPECT_NE(report.find("行:6 \r\n规定月份数不能小于等于零，请选择规定月份数！"), std::string::npos) << report;
    // 1002 and 1003 had one row each, both refused, so no empty item is made for them.
    ASSERT_EQ(items->GetCount(), 1);
    auto item = svc::QueryIntf<svc::ITaxItemGPQQXQSR>(items->GetTaxItem(0));
    EXPECT_EQ(item->GetNSRID(), "1001");
    EXPECT_EQ(item->GetMXItems()->GetCount(), 2);
    // 7,250 + 14,500 = 21,750.
    EXPECT_EQ(item->GetSRE_CJ(), Money("21750"));
    EXPECT_EQ(item->GetGDYFS(), 1);
}

TEST_F(StockOptionImportTest, WorkbookThatIsNoTemplateIsRefused) {
    auto items = manager_->CreateTaxItems();
    // The data row is one that imports in the other tests, so only the header can be the cause of
    // the refusal.
    std::string file = Workbook({Row("110101199001011234", "星河科技", "1000")}, true);
    EXPECT_EQ(Import(file, items.get()), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "您选择的文件非系统模板，请下载系统导入模板进行收入信息填写。");
    EXPECT_EQ(items->GetCount(), 0);
    EXPECT_EQ(Import(dir.file("missing.xlsx"), items.get()), -1);
    EXPECT_NE(manager_->GetLastError()->GetErrorMsg().find("不存在"), std::string::npos);
}

TEST_F(StockOptionImportTest, ExportWritesEveryItemAsText) {
    auto items = manager_->CreateTaxItems();
    ASSERT_EQ(Import(Workbook({Row("110101199001011234", "星河科技", "1000"), Row("110101199002021234", "星河科技", "10")}),
                     items.get()),
              0);
    ASSERT_EQ(items->GetCount(), 2);
    auto info = svcbase::CreateExportInfo();
    info->SetItems(svc::QueryIntf<svc::IItems>(items.get()).get());
    info->SetFileType(2);
    info->SetFileName(dir.file("out.xlsx"));
    // Type 2 is turned down with a message; the same info object then succeeds once its type is 1.
    EXPECT_EQ(manager_->ExprotObjects(info.get(), nullptr), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "不支持该类型文件的导出。");
    info->SetFileType(1);
    ASSERT_EQ(manager_->ExprotObjects(info.get(), nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    // On success too the last error holds a message, here the count of exported items.
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "成功导出2条信息。");
    auto excel = globalvars::GetExcelService();
    ASSERT_TRUE(excel->OpenFile(dir.file("out.xlsx")));
    auto cells = excel->GetSheet()->GetCells();
    // One header row and two items.
    EXPECT_EQ(cells->GetRowCount(), 3);
    // The imported cells hold no person's name, so this one was taken from the resident found by
    // identity number.
    EXPECT_EQ(cells->GetCellText(1, 1), "张三");
}

}  // namespace
}  // namespace stockanntest
