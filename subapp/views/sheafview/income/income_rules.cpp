// The list rules the income-kind controller and the simple-mode entry view
// share: column looks and footers by column type, the page size, the
// whole-column sign, the import parameter and file kind, the confirmation
// and lock texts.
#include <QString>
#include <charconv>

#include "subapp/views/sheafview/income/income_base.h"

namespace sheafview::income {

namespace {

// Holds stateless rules that turn a column type, a file name or a typed value into a code or text
// for the income lists. The functions depend only on their arguments, and input they do not know
// gets a fallback value instead of an error.
std::string LowerExtensionOf(const std::string& fileName) {
    const size_t dot = fileName.find_last_of('.');
    const size_t slash = fileName.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "v1.2/list" has its dot at 2 and slash
    // at 4, so it has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return QString::fromStdString(fileName.substr(dot)).toLower().toStdString();
}

}  // namespace

// Types not listed keep the default-constructed look. Among types 0 and 12, the property "GH"
// differs from the others in the third value only.
TIncomeColumnLook ColumnLookOf(int columnType, const std::string& propName) {
    TIncomeColumnLook look;
    switch (columnType) {
        case 0:
        case 12:
            look = {true, 0, propName == "GH" ? 2 : 1, 0};
            break;
        case 10:
            look = {true, 1, 2, 1};
            break;
        case 1:
        case 2:
        case 3:
            look = {true, 1, 0, 1};
            break;
        case 6:
        case 7:
        case 8:
            look = {true, 1, 0, 2};
            break;
        case 11:
            look = {true, 0, 1, 3};
            break;
        default:
            break;
    }
    return look;
}

// The name "XM" is decided before the type is looked at. Otherwise kind 1 needs type 2 or 3, a
// name outside the three exceptions, and a tag that is empty or "1"; type 2 with tag "0" gives 0.
int FooterKindOf(const std::string& propName, int columnType, const std::string& tag) {
    if (propName == "XM") return 4;
    if ((columnType == 2 || columnType == 3) && propName != "SSKCS" && propName != "FYKCBZ" && propName != "SL" &&
        (tag.empty() || tag == "1"))
        return 1;
    return 0;
}

// Surrounding blanks are ignored, so " 50 " gives 50. Text that is not a number, zero and negative
// values give 1000.
int PageSizeOf(const std::string& text) {
    const QString t = QString::fromStdString(text).trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n > 0 ? n : 1000;
}

std::string EditColSign(int op) {
    switch (op) {
        case 1: return "=";
        case 2: return "＋";
        case 3: return "－";
        case 4: return "×";
        case 5: return "÷";
        default: return {};
    }
}

int ImportFileKind(const std::string& fileName) {
    const std::string ext = LowerExtensionOf(fileName);
    if (ext == ".txt") return 0;
    if (ext == ".xls" || ext == ".xlsx" || ext == ".et") return 1;
    return -1;
}

// The name is used only when count is 1 or less; with 3 the text carries the number instead.
std::string DeleteConfirmText(int count, const std::string& name) {
    if (count > 1) return "确认要删除这[" + std::to_string(count) + "]条信息？";
    return "确认要删除[" + name + "]这条信息？";
}

std::string LockedMonthText(const std::string& monthText) {
    return "您本月[" + monthText + "]数据已经申报，不能修改明细数据！";
}

}  // namespace sheafview::income
