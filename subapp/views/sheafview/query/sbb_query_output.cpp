// The declaration overview's outputs: the export into a copy of the
// overview workbook and the printed list through the portal's report
// printer.
#include <exception>
#include <filesystem>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/mem_data_set.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/string_list.h"
#include "contracts/services/sub_app_info.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/sheafview/query/query_support.h"
#include "subapp/views/sheafview/query/sbb_query.h"

namespace sheafview::query {

namespace {

// Joined to GetTemplatesPath() by plain concatenation, so that path has to end with a separator.
constexpr char kSbbTemplate[] = "申报情况查询导出模板.xlsx";
// Stands in the month, time, type and state columns of an item row, which has none of its own; the
// export and the printed list share it.
constexpr char kChildDash[] = "————";

}  // namespace

// Runs the checks from the cheapest question to the file work: the save dialog, the target, then
// the template. Each failed check returns at once, so ExportTo starts only with a target and a
// template that are not in use. Cancelling the dialog ends quietly.
void TfrmSBBQuery::DoToolBarExportClick() {
    svcbase::MethodTrace trace("TfrmSBBQuery.DoToolBarExportClick");
    try {
        auto ui = QueryUI();
        auto funcs = QueryFuncs();
        std::string target = "申报情况查询导出";
        if (!ui->SaveFileDialog("导出申报情况查询结果", "导出EXCEL文件（*.xlsx）|*.xlsx", "xlsx", target)) return;
        // The workbook written is Office Open XML: its name says so.
        const std::string ext = std::filesystem::path(target).extension().string();
        // The extension is compared in lower case: "a.XLSX" keeps its name, "a" becomes "a.xlsx"
        // and "a.xls" becomes "a.xls.xlsx". The old ending is kept rather than replaced.
        std::string lower = ext;
        // tolower is undefined for negative values, which a plain char holding a byte of a Chinese
        // name can be; hence the cast.
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (lower != ".xlsx") target += ".xlsx";
        // Checked after the extension was added, so that this test and the next see the name that
        // is really written.
        if (!funcs->CheckExportFile(target)) return;
        if (funcs->IsFileInUse(target)) {
            ui->ShowMessage("文件正在使用，请关闭或重命名后导出。");
            return;
        }
        const std::string templateFile = globalvars::GetSubAppInfo()->GetTemplatesPath() + kSbbTemplate;
        if (!std::filesystem::exists(templateFile)) {
            ui->ShowMessage("申报情况查询导出模板不存在，请联系服务提供商。");
            return;
        }
        if (funcs->IsFileInUse(templateFile)) {
            ui->ShowMessage("模板文件正在使用，请关闭后导出。");
            return;
        }
        std::string reason;
        if (!ExportTo(target, templateFile, reason)) {
            ui->ShowMessage(reason);
            return;
        }
        ui->ShowMessage("导出成功。");
    } catch (const std::exception& e) {
        trace.Fail(std::string("[TfrmSBBQuery.DoToolBarExportClick]") + e.what());
    }
}

// Opens the template, fills it through the sheet and saves it under target, so the template file
// itself is only read. Exceptions end here: every false return has set reason, which the caller
// shows as it is.
bool TfrmSBBQuery::ExportTo(const std::string& target, const std::string& templateFile, std::string& reason) {
    try {
        auto excel = NewQueryExcel();
        excel->Reset();
        if (!excel->OpenFile(templateFile)) {
            reason = "读取模板文件[" + templateFile + "]出错！" + excel->GetErrorText();
            return false;
        }
        auto sheet = excel->GetSheet();
        auto cells = sheet->GetCells();
        // Cells are addressed column first, then row, both counted from 0.
        cells->SetCellText(0, 0, start_ + "-" + end_ + "申报情况");
        int row = 2;
        // Writes one line at the current row without moving it. A report has its name in column 0,
        // an item in column 1, which makes the items look indented; the other of the two cells is
        // emptied.
        auto writeRow = [&](const TDeclareRepShowData& data, bool child) {
            cells->SetCellText(0, row, child ? std::string() : data.BBMC);
            cells->SetCellText(1, row, child ? data.BBMC : std::string());
            cells->SetCellText(2, row, child ? kChildDash : MonthIn(data.SDYF, "yyyy年MM月"));
            cells->SetCellText(3, row, child ? kChildDash : data.SBSJ);
            cells->SetCellText(4, row, child ? kChildDash : data.SBLX);
            cells->SetCellText(5, row, child ? kChildDash : data.BBZT);
            // The amounts and the head count go in as numbers, not text, so the workbook can
            // calculate with them.
            cells->SetCellFloat(6, row, Yuan(data.SRE));
            cells->SetCellFloat(7, row, double(data.NSRS));
            cells->SetCellFloat(8, row, Yuan(data.SE));
        };
        // row is the next free line at the top of each pass. A first report with two items takes
        // rows 2, 3 and 4, and only row 4 is inserted; the next report then starts at row 5.
        for (int i = 0; i < provider_.GetCount(); ++i) {
            const TDeclareRepShowData& report = *provider_.GetItem(i);
            // Rows 2 and 3 are prepared in the template.
            if (row > 3) sheet->InsertRows(row, 1);
            // A report's name spans columns 0 and 1. Item rows stay unmerged because their name
            // needs column 1 for itself.
            sheet->MergeCells(0, row, 1, row);
            writeRow(report, false);
            for (const auto& child : report.Items) {
                // Stepped before writing, so after the loop row is the last line written, with or
                // without items; the step below moves past it.
                ++row;
                if (row > 3) sheet->InsertRows(row, 1);
                writeRow(*child, true);
            }
            ++row;
        }
        // Saved only when every row was written: a half-filled copy would
        // pass for the result.
        if (!excel->SaveToFile(target)) {
            reason = "写文件失败，失败原因：" + excel->GetErrorText();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSBBQuery.DoToolBarExportClick]") + e.what());
        reason = std::string("导出失败：") + e.what();
        return false;
    }
}

// Flattens the reports and their items into one table, in the same order and with the same blanks
// and dashes as the workbook. The fields are defined first, then CreateDataSet makes the table,
// and only then are rows appended.
svc::Ref<svc::IMemDataSet> TfrmSBBQuery::DoCreatePrintDataSet() {
    svcbase::MethodTrace trace("TfrmSBBQuery.DoCreatePrintDataSet");
    // Declared outside the try so that the catch can still close the window after a failure
    // halfway.
    svc::Ref<svc::IProgressView> progress;
    try {
        svc::Ref<svc::IMemDataSet> data = QueryFuncs()->NewMemDataSet();
        if (!data) throw std::runtime_error("创建打印数据表失败。");
        data->AddFieldDef("BBMC", svc::kMemFieldString, 0, 40);
        data->AddFieldDef("BBMCEX", svc::kMemFieldString, 0, 40);
        data->AddFieldDef("SBYF", svc::kMemFieldString, 0, 40);
        data->AddFieldDef("SBSJ", svc::kMemFieldString, 0, 40);
        data->AddFieldDef("SBLX", svc::kMemFieldString, 0, 20);
        data->AddFieldDef("BBZT", svc::kMemFieldString, 0, 40);
        data->AddFieldDef("SRE", svc::kMemFieldFloat, 0, 0);
        // A string field, unlike the amounts, so the head count is converted with to_string below.
        data->AddFieldDef("NSRS", svc::kMemFieldString, 0, 10);
        data->AddFieldDef("YNSSDE", svc::kMemFieldFloat, 0, 0);
        progress = QueryUI()->GetProgressView();
        const int count = provider_.GetCount();
        // The total counts reports only; items do not move the bar. The view may be null, and the
        // table is then built without it.
        if (progress) progress->Show("进度", count, "进度");
        data->CreateDataSet();
        auto add = [&](const TDeclareRepShowData& row, bool child) {
            data->Append();
            data->SetFieldAsString("BBMC", child ? std::string() : row.BBMC);
            data->SetFieldAsString("BBMCEX", child ? row.BBMC : std::string());
            data->SetFieldAsString("SBYF", child ? kChildDash : MonthIn(row.SDYF, "yyyy年MM月"));
            data->SetFieldAsString("SBSJ", child ? kChildDash : row.SBSJ);
            data->SetFieldAsString("SBLX", child ? kChildDash : row.SBLX);
            data->SetFieldAsString("BBZT", child ? kChildDash : row.BBZT);
            data->SetFieldAsFloat("SRE", Yuan(row.SRE));
            data->SetFieldAsString("NSRS", std::to_string(row.NSRS));
            data->SetFieldAsFloat("YNSSDE", Yuan(row.SE));
            data->Post();
        };
        for (int i = 0; i < count; ++i) {
            if (progress) {
                progress->SetPosition(i);
                progress->SetCaption("正在准备打印数据[" + std::to_string(i + 1) + "/" + std::to_string(count) +
                                     "]，请稍等");
            }
            const TDeclareRepShowData& report = *provider_.GetItem(i);
            add(report, false);
            for (const auto& child : report.Items) add(*child, true);
        }
        if (progress) progress->Close();
        return data;
    } catch (const std::exception& e) {
        if (progress) progress->Close();
        trace.Fail(std::string("[TfrmSBBQuery.DoCreatePrintDataSet]") + e.what());
        return {};
    }
}

// Does nothing for an empty result. When the data set could not be built, the failure is already
// logged and printing stops without a message.
void TfrmSBBQuery::DoToolBarPrintClick() {
    svcbase::MethodTrace trace("DoToolBarPrintClick.PrintDeclareInfos");
    try {
        if (provider_.GetCount() == 0) return;
        svc::Ref<svc::IMemDataSet> data = DoCreatePrintDataSet();
        if (!data) return;
        auto list = svcbase::GetListService();
        auto vars = list->NewStringList();
        auto second = list->NewStringList();
        auto agent = globalvars::GetKjywrInfo();
        // Report variables are passed as "name=value" lines, for example "QSSJ=2024年01月" for
        // January 2024.
        vars->Add("QSSJ=" + MonthIn(start_, "yyyy年MM月"));
        vars->Add("ZZSJ=" + MonthIn(end_, "yyyy年MM月"));
        // Without agent information the line is still added with an empty value, so the variable
        // is present either way.
        vars->Add("NSRSBH=" + (agent ? agent->GetKJYWRBM() : std::string()));
        vars->Add("NSRMC=" + (agent ? agent->GetKJYWRMC() : std::string()));
        const std::string reports = globalvars::GetSubAppInfo()->GetReportsPath();
        std::string message;
        const bool printed = globalvars::GetPlatformManager()->PrintReport(
            reports + "rpt_DeclareInfoQuery.rav", reports + "rpt_DeclareInfoQuery.xml", second.get(), message,
            vars.get(), data.get(), svcbase::ModuleAppHandle(), 1, 0, reports + "PrinterSet.xml");
        // The printer's answer is shown: a failed print must not pass for done.
        if (!printed && !message.empty()) QueryUI()->ShowMessage(message);
    } catch (const std::exception& e) {
        trace.Fail(std::string("[DoToolBarPrintClick.PrintDeclareInfos]") + e.what());
    }
}

}  // namespace sheafview::query
