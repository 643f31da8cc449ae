// The income lists' export: "导出全部" writes the columns the list shows
// under the user's column settings, not the manager's whole column list.
#include <gtest/gtest.h>

#include <algorithm>

#include "contracts/services/column_set_manager.h"
#include "contracts/services/excel_service.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"

namespace {

using incometest::IncomeViewTest;

constexpr char kExportedWages[] = "101-02-01-01-00";

class IncomeExportTest : public IncomeViewTest {
protected:
    // The header line of the first sheet of a workbook.
    std::vector<std::string> HeaderOf(const std::string& file) {
        auto excel = svctest::NewHostService<svc::IExcelService>();
        std::vector<std::string> header;
        if (!excel) return header;
        excel->Reset();
        EXPECT_TRUE(excel->OpenFile(file)) << excel->GetErrorText();
        auto cells = excel->GetSheet()->GetCells();
        for (int c = 0; c < cells->GetColCount(); ++c) header.push_back(cells->GetCellText(c, 0));
        return header;
    }
    // Hides the column of that field in the user's settings of the list's
    // column set, then lets the list take its columns again.
    void HideInColumnSettings(const std::string& field) {
        auto sets = svcbase::GetColumnSetManager();
        ASSERT_TRUE(sets);
        const std::string name = window->windowTitle().toStdString();
        auto items = sets->LoadColumnSet(name, controller()->Manager()->GetColumnInfos().get());
        ASSERT_TRUE(items);
        auto item = items->FindByFieldName(field);
        ASSERT_TRUE(item) << field;
        item->SetIsVisible(false);
        ASSERT_EQ(sets->SaveColumnSetItems(name, items.get()), 0);
        controller()->InitColumns();
    }
    static bool Holds(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

TEST_F(IncomeExportTest, ExportingAllWritesTheColumnsTheUsersSettingsShow) {
    AddPeopleWithWages(2);
    ASSERT_NE(Open(kExportedWages), nullptr) << answer;
    auto columns = controller()->Manager()->GetColumnInfos();
    const int at = columns->IndexOfPropName("ZZHM");
    ASSERT_GE(at, 0);
    const std::string hidden = columns->GetItem(at)->GetCaption();
    HideInColumnSettings("ZZHM");

    const std::string file = dir.file("wages.xlsx");
    (*ui)->QueueText(file);
    window->miExportAll->trigger();
    const std::vector<std::string> header = HeaderOf(file);
    ASSERT_FALSE(header.empty());
    EXPECT_TRUE(Holds(header, "姓名"));
    EXPECT_FALSE(Holds(header, hidden)) << hidden << " is hidden in the user's settings";
}

}  // namespace
