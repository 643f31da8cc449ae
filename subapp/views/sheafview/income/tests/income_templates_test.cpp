// The import templates the income lists hand out with "模板下载": every
// list's manager names a workbook of the help folder ("zy/" + item name +
// ".xlsx"), the installation ships it, and its caption row has every column
// the list's import requires. The stock-option list hands out one archive
// with the template of each income type, and never an empty one.
#include <gtest/gtest.h>
#include <zip.h>

#include <QAction>
#include <filesystem>
#include <fstream>
#include <set>

#include "contracts/services/excel_service.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/views/sheafview/importer/excel_data_encode.h"
#include "subapp/views/sheafview/income/income_kinds.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace {

using incometest::IncomeViewTest;

class IncomeTemplatesTest : public IncomeViewTest {};

TEST_F(IncomeTemplatesTest, EveryListsTemplateIsShippedWithTheColumnsItsImportRequires) {
    auto tax = svcbase::GetTaxService();
    ASSERT_TRUE(tax);
    const std::string help = globalvars::GetSubAppInfo()->GetHelpPath();
    for (const auto& kind : sheafview::income::IncomeKinds()) {
        SCOPED_TRACE(kind.className);
        // The stock options hand out a package of one workbook per type.
        if (std::string(kind.className) == "TfrmStockIncome") continue;
        svc::Ref<svc::ITaxItemManager> manager = kind.manager(tax.get());
        ASSERT_TRUE(manager);
        ASSERT_EQ(manager->Init(0), 0);
        const std::string name = manager->GetSDXMName();
        ASSERT_FALSE(name.empty());
        const std::string file = winsys::JoinPath(help, "zy/" + name + ".xlsx");
        if (!std::filesystem::is_regular_file(winsys::ToNativePath(file))) {
            ADD_FAILURE() << "no template " << file << " (" << manager->GetColumnConfigName() << ")";
            continue;
        }

        auto excel = sheafview::NewImportExcelService();
        ASSERT_TRUE(excel->OpenFile(file)) << file;
        auto cells = excel->GetSheet()->GetCells();
        std::set<std::string> captions;
        for (int col = 0; col < cells->GetColCount(); ++col)
            captions.insert(winsys::ReplaceAll(cells->GetCellText(col, 0), "*", ""));
        // Every column the import requires has its place in the template.
        auto columns = manager->GetColumnInfos();
        ASSERT_TRUE(columns);
        for (int i = 0; i < columns->GetCount(); ++i) {
            auto c = columns->GetItem(i);
            if (c && c->GetIsImport() && c->GetIsMust()) {
                EXPECT_TRUE(captions.count(c->GetCaption())) << name << ": " << c->GetCaption();
            }
        }
    }
}

// The names of an archive's entries, sorted; empty when it cannot be read.
std::set<std::string> Entries(const std::string& file) {
    std::set<std::string> out;
    int error = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) out.insert(zip_get_name(z, zip_uint64_t(i), 0));
    zip_close(z);
    return out;
}

// An archive of the named entries, each a few bytes.
void MakeZip(const std::string& file, const std::vector<std::string>& names) {
    int error = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(z);
    for (const std::string& n : names) {
        zip_source_t* s = zip_source_buffer(z, "xlsx", 4, 0);
        ASSERT_GE(zip_file_add(z, n.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

TEST_F(IncomeTemplatesTest, TheStockOptionListHandsOutTheTemplateOfEachIncomeType) {
    ASSERT_NE(Open("101-02-01-08-00"), nullptr) << answer;
    const std::string item = controller()->Manager()->GetSDXMName();
    const std::string target = dir.file("stock");
    (*ui)->QueueText(target);
    (*ui)->ClearShown();
    window->N_ModuleDownload->trigger();
    EXPECT_EQ(Entries(target + ".zip"),
              (std::set<std::string>{item + "-股票期权.xlsx", item + "-股票增值权.xlsx", item + "-限制性股票.xlsx"}));
    EXPECT_EQ(Said(), std::vector<std::string>{"message|模板下载成功。\r\n模板中包括三种收入类型模板：股票期权、股票增值权、"
                                               "限制性股票。请根据实际收入类型选择对应的模板填写。"});
}

TEST_F(IncomeTemplatesTest, AnArchiveTakesOnlyTheTypesThePackageHoldsAndIsNotWrittenWithoutAny) {
    const std::vector<std::string> types{"股票期权", "股票增值权", "限制性股票"};
    struct Case {
        const char* what;
        std::vector<std::string> package;   // entries; none: no package at all
        int copied;
        std::set<std::string> written;      // empty: no archive
    } cases[] = {
        {"every type", {"X-股票期权.xlsx", "X-股票增值权.xlsx", "X-限制性股票.xlsx", "说明.txt"}, 3,
         {"X-股票期权.xlsx", "X-股票增值权.xlsx", "X-限制性股票.xlsx"}},
        {"one type missing", {"X-股票期权.xlsx", "X-限制性股票.xlsx"}, 2, {"X-股票期权.xlsx", "X-限制性股票.xlsx"}},
        {"another item's templates only", {"Y-股票期权.xlsx"}, 0, {}},
        {"no package", {}, -1, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string package = dir.file("package" + std::to_string(n) + ".zip");
        const std::string target = dir.file("out" + std::to_string(n++) + ".zip");
        if (!c.package.empty()) MakeZip(package, c.package);
        EXPECT_EQ(sheafview::income::PackTypeTemplates(package, "X", types, target), c.copied);
        EXPECT_EQ(std::filesystem::exists(target), !c.written.empty());
        if (!c.written.empty()) {
            EXPECT_EQ(Entries(target), c.written);
        }
    }
}

}  // namespace
