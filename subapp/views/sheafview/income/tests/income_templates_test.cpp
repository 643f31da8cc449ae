// The import templates the income lists hand out with "模板下载": every
// list's manager names a workbook of the help folder ("zy/" + item name +
// ".xlsx"), the installation ships it, and its caption row has every column
// the list's import requires.
#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace
