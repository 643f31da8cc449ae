// The declaration detail query's outputs: the manager's export of the listed
// rows into a workbook or a text file, and the printed list through the
// portal's report printer.
#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "contracts/services/export_info.h"
#include "contracts/services/items.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/string_list.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/tax_query_condition.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/sheafview/query/query_support.h"
#include "subapp/views/sheafview/query/sbmx_query.h"

namespace sheafview::query {

namespace {

// Writes the listed rows to a workbook or text file and sends them to the report printer. Both
// paths take the manager's whole list rather than the page on screen, so they need a search to
// have filled it. The export button settles a file name and type and passes them to ExportTo;
// printing checks its inputs, builds a table from the visible columns and hands it to the platform
// manager with a few named values. Exceptions are logged in the button handlers and do not reach
// the window.
constexpr char kSbmxExportFilter[] = "导出EXCEL文件（*.xlsx）|*.xlsx|导出文本文件（*.txt）|*.txt";
constexpr char kSbmxPrintConfig[] = "rpt_nsgl_sbmx.xml";

}  // namespace

void TfrmSBMXQuery::DoToolBarExportClick() {
    svcbase::MethodTrace trace("TIncomeBase.DoExport");
    try {
        TFrmSBMXCX* f = Frame();
        if (!f) return;
        // With the prompt or no selection in the report box, the manager's own name stands in, so
        // the file name still ends in a report name.
        const std::string report =
            f->cbxSBB->currentIndex() > 0 ? S(f->cbxSBB->currentText()) : Manager()->GetManagerName();
        svc::Ref<svc::ITaxQueryCondition> cond = Manager()->GetQueryCondition();
        std::string file = cond->GetSDYF_Q() + "_" + cond->GetSDYF_Z() + "_" + report;
        // The variable carries the suggested name in and the chosen path out. A cancelled dialog
        // ends the export without a message.
        if (!QueryUI()->SaveFileDialog("导出" + report, kSbmxExportFilter, "xlsx", file)) return;
        file = S(Q(file).trimmed());
        if (file.empty()) return;
        const bool text = QFileInfo(Q(file)).suffix().toLower() == QStringLiteral("txt");
        // Just the last extension counts, in either case: "a.TXT" is written as text, "a" becomes
        // "a.xlsx" and "a.xls" becomes "a.xls.xlsx". The extension is added before CheckExportFile
        // so that the check sees the final path.
        if (!text && QFileInfo(Q(file)).suffix().toLower() != QStringLiteral("xlsx")) file += ".xlsx";
        if (!QueryFuncs()->CheckExportFile(file)) return;
        ExportTo(file, text ? 0 : 1);
    } catch (const std::exception& e) {
        trace.Fail(std::string("[TIncomeBase.DoExport]") + e.what());
    }
}

// Throws when no export information can be made, so a caller needs a handler, as
// DoToolBarExportClick has. The progress view is closed before the result box opens, and the
// result is true just for a return code of 0.
bool TfrmSBMXQuery::ExportTo(const std::string& target, int fileType) {
    svc::Ref<svc::IExportInfo> info = Manager()->CreateExportInfo();
    if (!info) throw std::runtime_error("创建导出信息失败。");
    info->SetFileName(target);
    info->SetFileType(fileType);
    info->SetItems(svc::QueryIntf<svc::IItems>(Manager()->GetTaxItems()).get());
    svc::Ref<svc::IProgressView> progress = QueryUI()->GetProgressView();
    const int r = Manager()->ExprotObjects(info.get(), progress.get());
    if (progress) progress->Close();
    viewfw::ShowErrorInfo("导出结果", Manager()->GetLastError().get(), "关闭");
    return r == 0;
}

svc::Ref<svc::IMemDataSet> TfrmSBMXQuery::DoCreatePrintDataSet() {
    svcbase::MethodTrace trace("TfrmSBMXQuery.DoCreatePrintDataSet");
    try {
        svc::Ref<svc::IMemDataSet> data = QueryFuncs()->NewMemDataSet();
        if (!data) throw std::runtime_error("创建打印数据表失败。");
        struct Field {
            std::string prop, caption;
            int kind;
        };
        std::vector<Field> fields;
        svc::Ref<svc::IColumnInfos> columns = Manager()->GetColumnInfos();
        for (int i = 0; columns && i < columns->GetCount(); ++i) {
            svc::Ref<svc::IColumnInfo> c = columns->GetItem(i);
            // Hidden columns and those without a property name get no field, so the printed table
            // follows the visible columns of the manager.
            if (!c || !c->GetVisible()) continue;
            const std::string prop = S(Q(c->GetPropName()).trimmed());
            if (prop.empty()) continue;
            const int type = c->GetColumnType();
            // Column type 6 becomes a date field, 3 and 10 become numbers, and the rest are
            // strings. A string field is at least 1 wide, so a column width of 0 still gives a
            // usable field.
            const int kind = type == 6 ? svc::kMemFieldDate : (type == 3 || type == 10) ? svc::kMemFieldFloat
                                                                                         : svc::kMemFieldString;
            data->AddFieldDef(prop, kind, 0, kind == svc::kMemFieldString ? std::max(c->GetWidth(), 1) : 0);
            fields.push_back({prop, c->GetCaption(), kind});
        }
        // The field definitions must be complete before the table is created, and the table must
        // exist before the first Append.
        data->CreateDataSet();
        svc::Ref<svc::ITaxItems> list = Manager()->GetTaxItems();
        for (int r = 0; list && r < list->GetCount(); ++r) {
            svc::Ref<svc::ITaxItem> item = list->GetTaxItem(r);
            if (!item) continue;
            data->Append();
            for (const Field& f : fields) {
                // A property the item lacks is read as empty text, so a date falls back to 0 and a
                // number to the parser's default. String fields don't use this value; the manager
                // supplies their display text by the column caption.
                const std::string raw = item->HasProp(f.prop) ? item->GetPropTextByName(f.prop) : std::string();
                if (f.kind == svc::kMemFieldDate) {
                    data->SetFieldAsDateTime(f.prop, svcbase::StrToDateDefEx(raw, 0));
                } else if (f.kind == svc::kMemFieldFloat) {
                    data->SetFieldAsFloat(f.prop, winsys::Currency::ParseOr(raw).ToDouble());
                } else {
                    data->SetFieldAsString(f.prop, Manager()->GetTextByCaption(item.get(), f.caption));
                }
            }
            data->Post();
        }
        return data;
    } catch (const std::exception& e) {
        trace.Fail(std::string("[TfrmSBMXQuery.DoCreatePrintDataSet]") + e.what());
        return {};
    }
}

void TfrmSBMXQuery::DoPrint() {
    svcbase::MethodTrace trace("TfrmSBMXQuery.DoPrint");
    try {
        svc::Ref<svc::ITaxItems> list = Manager()->GetTaxItems();
        if (!list || list->GetCount() == 0) {
            QueryUI()->ShowMessage("当前列表中没有纳税人信息，无法打印！");
            return;
        }
        const std::string reports = globalvars::GetSubAppInfo()->GetReportsPath();
        // The path and the file name are joined as they stand, so the reports path has to end in a
        // separator. The test comes before the table is built, which saves that work when the
        // configuration is absent.
        if (!std::filesystem::exists(reports + kSbmxPrintConfig)) {
            QueryUI()->ShowMessage(std::string("没有找到相应的配置文件[") + kSbmxPrintConfig + "]！");
            return;
        }
        svc::Ref<svc::IMemDataSet> data = DoCreatePrintDataSet();
        // The failure has already been logged while building the table, so printing just stops.
        if (!data) return;
        auto strings = svcbase::GetListService();
        auto vars = strings->NewStringList();
        auto second = strings->NewStringList();
        auto agent = globalvars::GetKjywrInfo();
        // Without agent information the entry is still passed, with nothing after the equals sign.
        vars->Add("kjywrbm=" + (agent ? agent->GetKJYWRBM() : std::string()));
        // Counts the table's records, not the list's, because null items were skipped while
        // filling it.
        vars->Add("rowcount=" + std::to_string(data->GetRecordCount()));
        std::string message;
        const bool printed = globalvars::GetPlatformManager()->PrintReport(
            reports + "nsrjcxxNJXX.rav", reports + kSbmxPrintConfig, second.get(), message, vars.get(), data.get(),
            svcbase::ModuleAppHandle(), 1, 0, reports + "PrinterSet.xml");
        if (!printed && !message.empty()) QueryUI()->ShowMessage(message);
    } catch (const std::exception& e) {
        trace.Fail(std::string("[TfrmSBMXQuery.DoPrint]") + e.what());
    }
}

}  // namespace sheafview::query
