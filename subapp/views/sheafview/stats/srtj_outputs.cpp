// The personal income statistics' outputs: the printed list, the list
// workbook of the ticked taxpayers, and one workbook of monthly rows per
// taxpayer.
#include <QCoreApplication>
#include <exception>
#include <filesystem>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/string_list.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/query/query_support.h"
#include "subapp/views/sheafview/stats/srtj_export_set.h"
#include "subapp/views/sheafview/stats/srtj_main.h"

namespace sheafview::stats {

using query::QueryFuncs;
using query::QueryUI;
using query::Yuan;

namespace {

// Turns the queried taxpayers into a report handed to the platform's print service, a list
// workbook filled into a template, or a folder with one detail workbook per taxpayer. Each path
// checks for rows first, then for the files or folder it needs, and only then produces output. The
// print walks the whole of items_, the list export takes the ticked rows, and the detail export
// takes the ticked rows or, with none ticked, what the grid lists. Headings take their period from
// start_ and end_ or from the caller, not from the month boxes. The functions that write a
// workbook leave showing the result to their callers.
constexpr char kListTemplate[] = "个人收入纳税统计_统计清单.xlsx";

std::string Today() { return svcbase::FormatDateTime("yyyy-mm-dd", svcbase::Now()); }

// A day number of 0 or less gives empty text, so a heading keeps its label with nothing behind it
// instead of showing a meaningless date.
std::string DayText(double day) { return day > 0 ? svcbase::FormatDateTime("yyyy-mm-dd", day) : std::string(); }

// Without agent information the code is empty text, so headings are still written with their label
// alone; AgentName follows the same rule.
std::string AgentCode() {
    auto agent = globalvars::GetKjywrInfo();
    return agent ? agent->GetKJYWRBM() : std::string();
}

std::string AgentName() {
    auto agent = globalvars::GetKjywrInfo();
    return agent ? agent->GetKJYWRMC() : std::string();
}

// Reads an amount through its property name, which lets the detail export serve columns known only
// at run time with one piece of code. YXKCSF is read this way in all the outputs too.
winsys::Currency PropMoney(svc::ITaxItem* item, const std::string& prop) {
    return winsys::Currency::ParseOr(item->GetPropTextByName(prop));
}

// Maps a report code to the caption in the detail workbook's BBLB column, for example "SB0603" to
// "扣缴所得税报告表". An unlisted code gives empty text and so a blank cell; a new report needs its own
// entry here.
std::string ReportCaption(const std::string& bblb) {
    if (bblb == "SB0603") return "扣缴所得税报告表";
    if (bblb == "SB0636") return "限售股转让所得报告表";
    if (bblb == "SB0611") return "特定行业工资薪金报告表";
    return {};
}

// A missing dictionary and a code it doesn't know both end as empty text, so callers need no check
// of their own.
std::string ZZLXName(const std::string& code) {
    auto dict = svcbase::GetZZLXCodeDict();
    return dict ? dict->GetNameByCode(code).value_or("") : std::string();
}

}  // namespace

// ---- the printed list ----

svc::Ref<svc::IMemDataSet> TfrmSRTJMain::CreateNsrIncomePrintTable() {
    // Works in two stages, each with its own message: the field definitions, which must be
    // complete before CreateDataSet, and then the rows. On failure it has already logged the error
    // and told the user, so the caller that gets a null table just stops.
    svc::Ref<svc::IMemDataSet> data;
    try {
        data = QueryFuncs()->NewMemDataSet();
        // Thrown so that a missing data set takes the same path as an exception from the calls
        // below: one log entry, one message, a null result.
        if (!data) throw std::runtime_error("no data set");
        data->AddFieldDef("GH", svc::kMemFieldString, 0, 50);
        data->AddFieldDef("NSRXM", svc::kMemFieldString, 0, 100);
        // The ID type is stored as a number although the rows hold it as text, hence the
        // conversion for every row below and the number-to-name callback set in DoPrint.
        data->AddFieldDef("ZZLX", svc::kMemFieldInteger, 0, 0);
        data->AddFieldDef("ZZHM", svc::kMemFieldString, 0, 100);
        for (const char* f : {"SRE", "MSXMHJ", "YXKCSY", "JMSE", "SJYNSE"})
            data->AddFieldDef(f, svc::kMemFieldFloat, 0, 0);
        data->CreateDataSet();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJMain.CreateNsrIncomePrintTable]") + e.what());
        QueryUI()->ShowMessage("打印个人收入纳税统计表失败，原因：打开打印临时表失败，请联系服务商！");
        return {};
    }
    try {
        for (int i = 0; i < items_->GetCount(); ++i) {
            svc::Ref<svc::ITaxItem> row = items_->GetTaxItem(i);
            if (!row) continue;
            // An ID type that is no whole number ends the whole print rather than skipping the
            // row: the exception leaves the loop, and the rows gathered so far are dropped with
            // the table.
            int64_t type = 0;
            if (!winsys::TryStrToInt64(row->GetZZLX(), type))
                throw std::invalid_argument("'" + row->GetZZLX() + "' is not a valid integer value");
            // Append opens a record, the Set calls up to Post fill it, and Post stores it. The
            // conversion above therefore comes first, so that a bad ID type leaves no half-filled
            // record behind.
            data->Append();
            data->SetFieldAsString("GH", row->GetGH());
            data->SetFieldAsString("NSRXM", row->GetXM());
            data->SetFieldAsInteger("ZZLX", type);
            data->SetFieldAsString("ZZHM", row->GetZZHM());
            data->SetFieldAsFloat("SRE", Yuan(row->GetSRE()));
            data->SetFieldAsFloat("MSXMHJ", Yuan(row->GetMSXMHJ()));
            data->SetFieldAsFloat("YXKCSY", Yuan(PropMoney(row.get(), "YXKCSF")));
            data->SetFieldAsFloat("JMSE", Yuan(row->GetJMSE()));
            data->SetFieldAsFloat("SJYNSE", Yuan(row->GetSJYNSE()));
            data->Post();
        }
        return data;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJMain.CreateNsrIncomePrintTable]") + e.what());
        QueryUI()->ShowMessage("打印个人收入纳税统计表失败，原因：写临时表失败，请联系服务商！");
        return {};
    }
}

void TfrmSRTJMain::DoPrint() {
    // Checks run from the cheapest to the dearest: rows, the three report files, then the table.
    // Nothing is sent to the print service until all of them have passed.
    svcbase::MethodTrace trace("TfrmSRTJMain.DoPrint");
    try {
        auto ui = QueryUI();
        if (items_->GetCount() == 0) {
            ui->ShowMessage("没有可以打印的纳税人收入数据！");
            return;
        }
        auto list = svcbase::GetListService();
        // The report's variables travel as "name=value" entries; a period of 202401 to 202402, for
        // example, goes as "sdyf=2024年01月至2024年02月". The names are shared with the report's files,
        // so renaming one here alone would leave its place in the report unfilled.
        auto vars = list->NewStringList();
        vars->Add("dwmc=" + AgentName());
        vars->Add("sdyf=" + PeriodText(start_, end_));
        vars->Add("nsrCount=" + std::to_string(items_->GetCount()) + "人");
        vars->Add("Date=" + Today());
        vars->Add("NSRSBH=" + AgentCode());
        const std::string reports = globalvars::GetSubAppInfo()->GetReportsPath();
        const std::string layout = reports + "srnstj.rav", definition = reports + "rpt_grsrnstj.xml",
                          printer = reports + "PrinterSet.xml";
        // Each file has its own message, so the user learns which one is absent. ShowMessage's
        // result can be returned directly because both functions return void.
        if (!std::filesystem::exists(layout)) return ui->ShowMessage("打印模板文件不存在！");
        if (!std::filesystem::exists(definition)) return ui->ShowMessage("打印模板配置文件不存在！");
        if (!std::filesystem::exists(printer)) return ui->ShowMessage("打印配置文件不存在！");
        svc::Ref<svc::IMemDataSet> data = CreateNsrIncomePrintTable();
        if (!data) return;
        // Turns the stored ID type number into text when the report asks for it. "50" gets a fixed
        // text instead of a dictionary lookup; any other value, such as "201", is looked up by
        // ZZLXName.
        data->SetOnGetText("ZZLX", [](const std::string& value) {
            return value == "50" ? std::string("特殊证件类型") : ZZLXName(value);
        });
        // The call fills message, which is shown when it returns false. The variables and the
        // table are passed as bare pointers, so the local references to them have to outlive the
        // call.
        std::string message;
        if (!globalvars::GetPlatformManager()->PrintReport(layout, definition, nullptr, message, vars.get(),
                                                          data.get(), svcbase::ModuleAppHandle(), 1, 1, printer))
            ui->ShowErrorMessage(message);
    } catch (const std::exception& e) {
        trace.Fail(std::string("[TfrmSRTJMain.DoPrint]") + e.what());
    }
}

// ---- the list workbook ----

void TfrmSRTJMain::ExportList() {
    svcbase::MethodTrace trace("TfrmSRTJMain.ExportList");
    try {
        auto ui = QueryUI();
        auto funcs = QueryFuncs();
        // Unlike the print and the detail export, the list export has no fallback to all rows:
        // without a tick it asks for a selection and ends before any dialog opens.
        const std::vector<svc::ITaxItem*> rows = CheckedRows();
        if (rows.empty()) {
            ui->ShowMessage("请选择需要导出的记录");
            return;
        }
        std::string folder;
        // A cancelled folder choice ends the export silently; a folder that doesn't exist gets a
        // message.
        if (!ui->SelectFolderDialog("请选择清单文件的保存目录", folder)) return;
        if (folder.empty() || !std::filesystem::is_directory(folder)) {
            ui->ShowMessage("您选择的文件导出目录不存在，请重新选择！");
            return;
        }
        const std::string templateFile = globalvars::GetSubAppInfo()->GetTemplatesPath() + kListTemplate;
        if (!std::filesystem::exists(templateFile)) {
            ui->ShowMessage(std::string(kListTemplate) + "模板文件不存在，请检查。");
            return;
        }
        // The file name is fixed, so a second export into the same folder meets the first one's
        // file. CheckExportFile and the in-use test therefore come before the template is opened
        // and filled.
        std::string target = winsys::IncludeTrailingSlash(folder) + "纳税人收入统计清单.xlsx";
        if (!funcs->CheckExportFile(target)) return;
        if (funcs->IsFileInUse(target)) {
            ui->ShowMessage("文件正在被使用，请先关闭该文件，再进行本操作。");
            return;
        }
        // Carries both outcomes: after success the complete text with count and path, after
        // failure only the reason, which is put behind the failure heading here.
        std::string message;
        if (DoExportToExcel(target, templateFile, message, rows))
            ui->ShowResult(message, false, "保存;确定", "导出");
        else
            ui->ShowResult("纳税人收入统计清单导出失败，原因：\r\n    " + message, false, "保存;确定", "导出");
    } catch (const std::exception& e) {
        trace.Fail(std::string("[TfrmSRTJMain.ExportList]") + e.what());
    }
}

bool TfrmSRTJMain::DoExportToExcel(const std::string& target, const std::string& templateFile, std::string& message,
                                   const std::vector<svc::ITaxItem*>& rows) {
    // Declared before the closer that refers to it, so it is destroyed after it. The closer sees
    // whatever view is assigned later and closes it on every way out, the early returns and
    // exceptions included.
    svc::Ref<svc::IProgressView> progress;
    struct Closer {
        svc::Ref<svc::IProgressView>& p;
        ~Closer() {
            if (p) p->Close();
        }
    } closer{progress};
    try {
        auto excel = query::NewQueryExcel();
        excel->Reset();
        if (!excel->OpenFile(templateFile)) {
            message = "读取模板文件[" + templateFile + "]出错！";
            return false;
        }
        progress = QueryUI()->GetProgressView();
        const int n = int(rows.size());
        if (progress) progress->Show("正在导出收入纳税明细数据，请稍等", n, "进度");
        auto sheet = excel->GetSheet();
        auto cells = sheet->GetCells();
        auto funcs = QueryFuncs();
        // Cell calls take the column first and the row second, both counted from 0. Rows 1 to 3 of
        // the template receive the date, agent and period; an empty month leaves only its label.
        cells->SetCellText(0, 1, "生成报表日期：" + Today());
        cells->SetCellText(0, 2, "扣缴义务人编码：" + AgentCode());
        cells->SetCellText(4, 2, "扣缴义务人名称：" + AgentName());
        cells->SetCellText(0, 3, "所得月份起：" + (start_.empty() ? std::string() : DayText(funcs->FirstDayOfMonth(start_))));
        cells->SetCellText(4, 3, "所得月份止：" + (end_.empty() ? std::string() : DayText(funcs->LastDayOfMonth(end_))));
        // Makes room at row 6, pushing down what the template holds there. With two taxpayers,
        // rows 6 and 7 take the data and the totals go to row 8.
        if (n > 0) sheet->InsertRows(6, n);
        winsys::Currency sre, yxkcsf, jmse, sjynse;
        for (int i = 0; i < n; ++i) {
            svc::ITaxItem* row = rows[size_t(i)];
            const int r = 6 + i;
            if (progress) progress->SetPosition(i);
            // The loop runs on the user interface's thread, so pending events are handled here to
            // keep the progress window painting.
            QCoreApplication::processEvents();
            cells->SetCellText(0, r, row->GetGH());
            cells->SetCellText(1, r, row->GetXM());
            cells->SetCellText(2, r, row->GetZZHM());
            // Read once for both the cell and the total, so the column and its sum can't differ.
            const winsys::Currency fee = PropMoney(row, "YXKCSF");
            cells->SetCellFloat(3, r, Yuan(row->GetSRE()));
            cells->SetCellFloat(4, r, Yuan(fee));
            cells->SetCellFloat(5, r, Yuan(row->GetJMSE()));
            cells->SetCellFloat(6, r, Yuan(row->GetSJYNSE()));
            // Totals are kept as Currency and converted by Yuan once at the end; adding up the
            // converted cell values would collect floating-point rounding.
            sre += row->GetSRE();
            yxkcsf += fee;
            jmse += row->GetJMSE();
            sjynse += row->GetSJYNSE();
        }
        const int total = 6 + n;
        cells->SetCellText(1, total, "合计");
        cells->SetCellFloat(3, total, Yuan(sre));
        cells->SetCellFloat(4, total, Yuan(yxkcsf));
        cells->SetCellFloat(5, total, Yuan(jmse));
        cells->SetCellFloat(6, total, Yuan(sjynse));
        // Colours just the cells written in the totals row; column 2, the ID numbers, has no total
        // and is left out.
        for (int col : {1, 3, 4, 5, 6}) sheet->SetFontColor(col, total, 0xFF0000);
        if (!excel->SaveToFile(target)) {
            message = "写文件失败，失败原因：" + excel->GetErrorText();
            return false;
        }
        message = "纳税人收入统计清单导出成功，共 " + std::to_string(n) + " 人：\r\n    导出文件路径：" + target;
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJMain.DoExportToExcel]") + e.what());
        // The exception's own text goes to the log, while the user gets this general reason.
        message = "写文件失败！";
        return false;
    }
}

// ---- one workbook per taxpayer ----

void TfrmSRTJMain::ExportDetailsOfQuery() {
    svcbase::MethodTrace trace("TfrmSRTJMain.btnDCSRNSMXClick");
    try {
        auto ui = QueryUI();
        if (items_->GetCount() == 0) {
            ui->ShowMessage("没有可以导出的纳税收入数据！");
            return;
        }
        // The settings dialog is offered the captions of the current detail columns, so a column
        // switched off by the configuration can't be chosen.
        std::vector<std::string> captions;
        for (const TDetailColumn& c : DetailColumns()) captions.push_back(c.Caption);
        bool start = false;
        // A false result means the dialog could not be prepared. Closing it without starting is a
        // different case: it leaves start false and ends below without a message. Testing
        // OpenExportSettings first matters because calling an empty std::function throws.
        if (!OpenExportSettings || !OpenExportSettings(captions, start)) {
            ui->ShowMessage("设置导出失败！");
            return;
        }
        if (!start) return;
        ExportDetails(start_, end_);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Exports for the caller's period instead of the last queried one and skips the settings dialog,
// using the saved columns and sort keys. Which taxpayers are exported still depends on this view's
// ticks and grid.
void TfrmSRTJMain::ExportDetailsForPeriod(const std::string& start, const std::string& end) {
    if (items_->GetCount() == 0) {
        QueryUI()->ShowMessage("没有可以导出的纳税收入数据！");
        return;
    }
    ExportDetails(start, end);
}

bool TfrmSRTJMain::ExportDetails(const std::string& start, const std::string& end) {
    svcbase::MethodTrace trace("TfrmSRTJMain.ExportDetails");
    auto ui = QueryUI();
    std::vector<std::string> columns;
    std::vector<std::string> captions;
    const std::vector<TDetailColumn> detail = DetailColumns();
    for (const TDetailColumn& c : detail) captions.push_back(c.Caption);
    if (!LoadExportColumns(columns, captions)) {
        ui->ShowMessage("获取导出列设置信息失败！");
        return false;
    }
    std::string mainCaption, mainOrder, petitCaption, petitOrder;
    if (!LoadExportKeys(mainCaption, mainOrder, petitCaption, petitOrder)) {
        ui->ShowMessage("获取关键字设置信息失败！");
        return false;
    }
    // The settings name columns by caption, while sorting needs the property. An empty or unknown
    // caption gives an empty property, and an empty first key later means no sorting at all.
    auto propOf = [&detail](const std::string& caption) {
        for (const TDetailColumn& c : detail)
            if (!caption.empty() && c.Caption == caption) return c.Prop;
        return std::string();
    };
    const std::string firstKey = propOf(mainCaption), secondKey = propOf(petitCaption);
    // Only "asc", in any letter case, sorts upwards; every other text, the empty one included,
    // sorts downwards.
    const bool firstAsc = winsys::AsciiLower(mainOrder) == "asc", secondAsc = winsys::AsciiLower(petitOrder) == "asc";

    std::string folder;
    if (!ui->SelectFolderDialog("请选择文件的保存目录", folder)) return false;
    if (folder.empty() || !std::filesystem::is_directory(folder)) {
        ui->ShowMessage("您选择的文件导出目录不存在，请重新选择！");
        return false;
    }
    // Date and time to the second, fourteen digits, for example 20240201103005, so exports started
    // in different seconds get folders of their own.
    const std::string stamp = svcbase::FormatDateTime("yyyymmddhhnnss", svcbase::Now());
    const std::string outFolder = winsys::IncludeTrailingSlash(folder) + "个人收入纳税明细(" + stamp + ")";
    std::error_code ec;
    std::filesystem::create_directories(outFolder, ec);
    // Ticked rows win. With none ticked the grid's rows are taken in their shown order, and the
    // cast leaves out any entry that is not a tax item.
    std::vector<svc::ITaxItem*> persons = CheckedRows();
    if (persons.empty())
        for (svc::IBusinessObject* o : grid_->DataList)
            if (auto* item = dynamic_cast<svc::ITaxItem*>(o)) persons.push_back(item);
    svc::Ref<svc::IProgressView> progress = ui->GetProgressView();
    if (progress) progress->Show("正在导出收入纳税明细数据，请稍等", int(persons.size()), "进度");
    std::string reason;
    bool ok = true;
    try {
        TIncomeDetailDataProvider provider;
        // One condition serves the whole run: the period is set once, and the loop changes just
        // the taxpayer's id before each load.
        svc::Ref<svc::ITaxQueryCondition> condition = provider.NewQueryCondition();
        condition->SetSDYF_Q(start);
        condition->SetSDYF_Z(end);
        svc::Ref<svc::ITaxItems> details;
        // The first failure ends the run. Workbooks written before it stay in the folder; nothing
        // here removes them.
        for (size_t k = 0; k < persons.size() && ok; ++k) {
            svc::ITaxItem* person = persons[k];
            if (progress) {
                progress->SetPosition(int(k) + 1);
                progress->SetCaption("正在导出纳税人[" + person->GetXM() + "]的纳税收入明细数据，请稍等");
            }
            condition->SetNSRID(person->GetNSRID());
            condition->SetPreciseQuery(true);
            if (provider.LoadData(details, condition.get(), nullptr, nullptr) != 0) {
                reason = provider.LastErrorText();
                ok = false;
                break;
            }
            // Must come before the writing, since the workbook lists the rows in the order details
            // holds them.
            if (!firstKey.empty()) details->SortBy(firstKey, secondKey, firstAsc, secondAsc);
            // DetailFileName replaces path characters, "1/2" becoming "1_2", so a taxpayer's name
            // can't lead out of the folder or into a sub-folder of it.
            const std::string file =
                outFolder + "/" + DetailFileName(person->GetXM(), person->GetZZHM(), person->GetZZLX());
            ok = DoExportDetailToExcelOne(details.get(), person, columns, file, start, end, reason);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJMain.ExportDetails]") + e.what());
        ok = false;
    }
    // Placed after the try block so that the progress window closes after success, failure and
    // exception alike, before the result is shown.
    if (progress) progress->Close();
    if (ok)
        ui->ShowResult("纳税明细数据导出成功,共" + std::to_string(persons.size()) + "人:\r\n    保存路径：" + outFolder,
                       false, "关闭", "导出");
    else
        ui->ShowResult("纳税明细数据导出失败，原因：\r\n    " + reason, false, "关闭", "导出");
    return ok;
}

bool TfrmSRTJMain::DoExportDetailToExcelOne(svc::ITaxItems* details, svc::ITaxItem* person,
                                            const std::vector<std::string>& columns, const std::string& file,
                                            const std::string& start, const std::string& end, std::string& reason) {
    // Starts from an empty workbook, not a template, so every heading is written here: the title
    // in row 0, date, agent and period in rows 1 to 3, the taxpayer in row 4, the column captions
    // in row 5 and the data from row 6.
    try {
        auto excel = query::NewQueryExcel();
        excel->Reset();
        auto cells = excel->GetSheet()->GetCells();
        auto funcs = QueryFuncs();
        auto dict = svcbase::GetSDXMCodeDict();
        cells->SetCellText(3, 0, "个人收入纳税明细表");
        cells->SetCellText(0, 1, "生成报表日期：" + Today());
        cells->SetCellText(4, 1, "单位：元");
        cells->SetCellText(0, 2, "扣缴义务人编码：" + AgentCode());
        cells->SetCellText(4, 2, "扣缴义务人名称：" + AgentName());
        cells->SetCellText(0, 3, "所得月份起：" + (start.empty() ? std::string() : DayText(funcs->FirstDayOfMonth(start))));
        cells->SetCellText(4, 3, "所得月份止：" + (end.empty() ? std::string() : DayText(funcs->LastDayOfMonth(end))));
        // The taxpayer's own record is preferred for name, job number and ID; the statistics row
        // stands in where there is none.
        svc::Ref<svc::INsrItem> nsr = person->GetNsrItem();
        cells->SetCellText(0, 4, "姓名：");
        cells->SetCellText(1, 4, nsr ? nsr->GetXM() : person->GetXM());
        cells->SetCellText(3, 4, "工号：");
        cells->SetCellText(4, 4, nsr ? nsr->GetGH() : person->GetGH());
        cells->SetCellText(5, 4, "证照类型：");
        cells->SetCellText(6, 4, ZZLXName(nsr ? nsr->GetZZLX() : person->GetZZLX()));
        cells->SetCellText(7, 4, "证照号码：");
        cells->SetCellText(8, 4, nsr ? nsr->GetZZHM() : person->GetZZHM());
        const std::vector<TDetailColumn> detail = DetailColumns();
        std::vector<std::string> props;
        // The position in columns is the sheet's column, so the saved order decides the layout. A
        // caption without a matching detail column fails the workbook, and through its caller the
        // whole export.
        for (size_t i = 0; i < columns.size(); ++i) {
            cells->SetCellText(int(i), 5, columns[i]);
            std::string prop;
            // Kept apart from prop because a defined column may have an empty property: that one
            // is accepted and its cells stay blank, while an undefined one is an error.
            bool found = false;
            for (const TDetailColumn& c : detail)
                if (c.Caption == columns[i]) prop = c.Prop, found = true;
            if (!found) {
                reason = "导出文件失败，未定义的列名：" + columns[i];
                return false;
            }
            props.push_back(winsys::Trim(prop));
        }
        const std::string bonus = dict->GetCode0103();
        // Runs parallel to props, starting at zero; the text columns, the rate and FYKCBZ never
        // add to it.
        std::vector<winsys::Currency> totals(props.size());
        const int n = details ? details->GetCount() : 0;
        for (int r = 0; r < n; ++r) {
            svc::Ref<svc::ITaxItem> item = details->GetTaxItem(r);
            if (!item) continue;
            // Taken from the index, not from a count of written rows: a null item leaves a blank
            // row, and the totals row stays at 6 + n.
            const int row = 6 + r;
            const std::string code = item->GetSDXM();
            for (size_t i = 0; i < props.size(); ++i) {
                const std::string& p = props[i];
                const int col = int(i);
                if (p == "SDYF") {
                    cells->SetCellText(col, row, query::MonthIn(item->GetSDYF(), "yyyy年MM月"));
                } else if (p == "SDXM") {
                    std::string shown = code;
                    // Code 0106 is shown under the name of 0102 for a taxpayer flagged as a
                    // foreigner and of 0101 otherwise, also when there is no taxpayer record. Only
                    // the shown name changes; code keeps its value for the bonus test further on.
                    if (code == dict->GetCode0106()) {
                        svc::Ref<svc::INsrItem> who = item->GetNsrItem();
                        shown = who && who->GetSFJWRY() ? dict->GetCode0102() : dict->GetCode0101();
                    }
                    cells->SetCellText(col, row, dict->GetNameByCode(shown).value_or(""));
                } else if (p == "BBLB") {
                    cells->SetCellText(col, row, ReportCaption(item->GetBBLB()));
                } else if (p == "FYKCBZ") {
                    // An amount above zero, such as 5000, is written as a number, anything else as
                    // "不减除". It is a standard and not a sum, so it has no total.
                    const winsys::Currency v = item->GetFYKCBZ();
                    if (v > winsys::Currency{}) cells->SetCellFloat(col, row, Yuan(v));
                    else cells->SetCellText(col, row, "不减除");
                } else if (p == "SL") {
                    // Written as text, a rate of 3 becoming "3%".
                    cells->SetCellText(col, row, item->GetSL().ToPlainString() + "%");
                } else if (p == "YLBX" || p == "YLOBX" || p == "SYBX" || p == "ZFGJJ" || p == "QT") {
                    // The annual bonus carries no insurance deductions.
                    const winsys::Currency v = code == bonus ? winsys::Currency{} : PropMoney(item.get(), p);
                    cells->SetCellFloat(col, row, Yuan(v));
                    // Adds the value as written, so the zero used for a bonus row counts as zero
                    // in the total too.
                    totals[i] += v;
                } else if (p == "SRE" || p == "MSSD" || p == "YXKCSF" || p == "ZYKCJZE" || p == "YNSSDE" ||
                           p == "JMSE" || p == "YSBSE" || p == "SJYNSE" || p == "YINGKJSE") {
                    const winsys::Currency v = PropMoney(item.get(), p);
                    cells->SetCellFloat(col, row, Yuan(v));
                    totals[i] += v;
                } else if (!p.empty() && item->HasProp(p)) {
                    // Any other property the row has is taken as an amount and totalled. A new
                    // text column therefore needs its own branch above, and an entry among the
                    // columns the totals loop skips.
                    const winsys::Currency v = PropMoney(item.get(), p);
                    cells->SetCellFloat(col, row, Yuan(v));
                    totals[i] += v;
                }
            }
        }
        // With no rows this is row 6, directly under the captions, and the amount columns show
        // zero.
        const int totalRow = 6 + n;
        cells->SetCellText(0, totalRow, "合计");
        for (size_t i = 0; i < props.size(); ++i) {
            // Rate and standard get a dash because a sum of them would mean nothing. Text columns
            // are skipped, which also keeps the "合计" label when one of them, such as the month,
            // comes first.
            const std::string& p = props[i];
            if (p == "FYKCBZ" || p == "SL") cells->SetCellText(int(i), totalRow, "－");
            else if (p == "SDXM" || p == "SDYF" || p == "BBLB" || p.empty()) continue;
            else cells->SetCellFloat(int(i), totalRow, Yuan(totals[i]));
        }
        if (!excel->SaveToFile(file)) {
            reason = "写文件失败，失败原因：" + excel->GetErrorText();
            return false;
        }
        excel->Reset();
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJMain.DoExportDetailToExcelOne]") + e.what());
        return false;
    }
}

}  // namespace sheafview::stats
