// The query and statistics views' shared routines.
#include "subapp/views/sheafview/query/query_support.h"

#include <QComboBox>
#include <exception>

#include "contracts/services/rdcj_manager.h"
#include "contracts/services/sb_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/importer/excel_data_encode.h"

namespace sheafview::query {

// Supplies the query views with host services, month boxes, text forms and the stored column sort.
// FillMonthBox sets the layout that CheckMonthRange and ChosenMonth rely on: the prompt at index
// 0, then the months, each with its "yyyyMM" as item data. Sorting depends on an order of calls:
// BindColumnSet links grid columns to set items, SaveHeaderSort writes a direction through that
// link, and SavedSort reads it back. QueryUI and QueryFuncs throw when their service is missing,
// so callers need no null test.
svc::Ref<svc::IUIService> QueryUI() {
    auto ui = viewfw::UIServiceOrNull();
    if (!ui) throw std::runtime_error("用户界面服务不可用。");
    return ui;
}

svc::Ref<svc::IBaseFuncs> QueryFuncs() {
    auto funcs = viewfw::BaseFuncsOrNull();
    if (!funcs) throw std::runtime_error("基础函数服务不可用。");
    return funcs;
}

svc::Ref<svc::IExcelService> NewQueryExcel() { return NewImportExcelService(); }

void RecordQueryUse(const char* code, const std::string& text) {
    try {
        const std::string shown = viewfw::IsTaxManagementMode() ? "Brisavel-个税纳管-" + text : text;
        if (auto rdcj = svcbase::GetRDCJManager()) rdcj->Record(code, shown, 0);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[RDCJManager]") + e.what());
    }
}

std::vector<std::string> DeclaredMonths() {
    std::string list;
    globalvars::GetSBInfo()->GetSdyfList("yyyymm", true, list);
    std::vector<std::string> months;
    // Line ends are made uniform first, so both kinds split alike. "202402\r\n\r\n202401" gives
    // two months, as the empty line fails the length test below.
    for (std::string& line : winsys::Split(winsys::ReplaceAll(list, "\r\n", "\n"), '\n', false)) {
        line = winsys::Trim(line);
        if (line.size() == 6) months.push_back(line);
    }
    return months;
}

std::string MonthIn(const std::string& month, const char* mask) {
    if (month.size() != 6) return month;
    const std::string y = month.substr(0, 4), m = month.substr(4, 2);
    // Made a string so that the comparisons are by content and not by pointer. "202403" becomes
    // "2024-03" or "2024年03月"; an unknown mask returns it unchanged.
    const std::string kind = mask;
    if (kind == "yyyy-mm") return y + "-" + m;
    if (kind == "yyyy年MM月") return y + "年" + m + "月";
    return month;
}

void FillMonthBox(QComboBox* box, const std::vector<std::string>& months, const char* mask) {
    box->clear();
    box->addItem(Q(kSelectPrompt));
    // The mask affects only the shown text. The item data stays "yyyyMM", which the search below
    // and ChosenMonth depend on.
    for (const std::string& m : months) box->addItem(Q(MonthIn(m, mask)), Q(m));
    if (months.empty()) {
        box->setCurrentIndex(0);
        return;
    }
    // findData answers -1 for a month not in the list, and setting that index leaves the box
    // without a selection.
    const int at = box->findData(Q(globalvars::GetSBInfo()->GetSDYF()));
    box->setCurrentIndex(at);
}

bool CheckMonthRange(const QComboBox* from, const QComboBox* to) {
    // Comparing positions stands in for comparing dates, so both boxes must be filled from the
    // same list.
    const int a = from->currentIndex(), b = to->currentIndex();
    // Index -1, no selection, counts as the prompt too.
    const bool aPrompt = a <= 0, bPrompt = b <= 0;
    if (aPrompt && bPrompt) return true;
    if (aPrompt != bPrompt) {
        QueryUI()->ShowMessage("请选择所得月份的起止时间！");
        return false;
    }
    // Newest first: a start listed above the end is later than it.
    if (a < b) {
        // With 202403 at 1 and 202401 at 3, from 202403 to 202401 gives 1 < 3 and is refused.
        // Equal positions pass and mean a single month.
        QueryUI()->ShowMessage("终止所得月份不应小于开始所得月份！");
        return false;
    }
    return true;
}

std::string ChosenMonth(const QComboBox* box) {
    return box->currentIndex() > 0 ? S(box->currentData().toString()) : std::string();
}

std::string AmountText(winsys::Currency value) { return value.ToString(2); }

std::string SafeFileName(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    // Read as unsigned so that the bytes of UTF-8 characters, 0x80 and up, do not fall below 0x20
    // and count as control characters.
    for (unsigned char c : name) {
        const bool bad = c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
                         c == '"' || c == '<' || c == '>' || c == '|';
        out += bad ? '_' : char(c);
    }
    // A name of dots only, or one that starts with a dot, would climb out of
    // the folder or hide itself.
    for (char& c : out) {
        // Stops at the first other character, so only leading dots change: "..a.xls" becomes
        // "__a.xls".
        if (c != '.') break;
        c = '_';
    }
    return out.empty() ? std::string("_") : out;
}

svc::Ref<svc::IColumnSetItems> BindColumnSet(viewfw::TVSTGridViewer* grid, const char* key) {
    svc::Ref<svc::IColumnInfos> infos = svcbase::CreateColumnInfos();
    for (int i = 0; infos && i < grid->Columns.Count(); ++i) {
        viewfw::TVSTColumn* col = grid->Columns.GetColumn(i);
        auto info = col->PropName.empty() ? svc::Ref<svc::IColumnInfo>() : svcbase::CreateServiceObject<svc::IColumnInfo>();
        if (!info) continue;
        info->SetCaption(col->Caption);
        info->SetPropName(col->PropName);
        // The property doubles as field name, which is what FindByFieldName is asked for further
        // down.
        info->SetFieldName(col->PropName);
        info->SetVisible(col->Visible);
        info->SetIsExport(col->Visible);
        infos->Add(info.get());
    }
    auto sets = svcbase::GetColumnSetManager();
    svc::Ref<svc::IColumnSetItems> set = sets && infos ? sets->LoadColumnSet(key, infos.get()) : svc::Ref<svc::IColumnSetItems>();
    for (int i = 0; i < grid->Columns.Count(); ++i) {
        viewfw::TVSTColumn* col = grid->Columns.GetColumn(i);
        // Data is a bare pointer to an item of the set. The caller has to keep the returned set
        // for as long as the columns use it.
        col->Data = set && !col->PropName.empty() ? set->FindByFieldName(col->PropName).get() : nullptr;
    }
    return set;
}

bool SaveHeaderSort(svc::IColumnSetItems* set, viewfw::TVSTColumn* column, bool ascending, const char* key) {
    // The cast relies on Data having been filled by BindColumnSet and nothing else.
    auto* item = column ? static_cast<svc::IColumnSetItem*>(column->Data) : nullptr;
    if (!item || !set) {
        svcbase::LogMessage("AVSTColumn.Data 没有赋值列信息");
        return false;
    }
    // Clearing has to come before the new direction is set, or it would wipe that one as well.
    set->ClearSortDirection();
    item->SetSortDirection(ascending ? svc::sdAsc : svc::sdDesc);
    if (auto sets = svcbase::GetColumnSetManager()) sets->SaveColumnSetItems(key, set);
    return true;
}

bool SavedSort(svc::IColumnSetItems* set, bool& ascending, std::string& field) {
    auto sets = svcbase::GetColumnSetManager();
    if (!sets || !set) return false;
    // Starts as no sort, so an answer that leaves it untouched ends in false.
    svc::TColSortDirection direction = svc::sdNull;
    field.clear();
    sets->GetSortColumn(direction, field);
    // Also false when there is no sort at all, so the value counts only if the function returns
    // true.
    ascending = direction == svc::sdAsc;
    return direction != svc::sdNull && !field.empty();
}

}  // namespace sheafview::query
