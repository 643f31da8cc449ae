// TTaxKJSBManager's two Excel exports of the withholding income tax report:
// the full form (header block, body from sheet row 8, totals row below the
// body, every amount a number cell) and the simplified form.
#include <exception>

#include "contracts/services/excel_service.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/report_fill_mode_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/tax_query_condition.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/kjsb_item.h"
#include "subapp/services/tallyforge/kjsb_manager.h"
#include "subapp/services/tallyforge/kjsb_templates.h"
#include "subapp/services/tallyforge/tax_host.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge {

namespace {

using winsys::Currency;

// An amount of a row's property read from its text; 0 when absent or not a number.
Currency KjsbPropMoney(svc::ITaxItem* row, const char* prop) {
    if (!row->HasProp(prop)) return {};
    return Currency::ParseOr(row->GetPropTextByName(prop));
}

// The layout operation of the template rows: rows as high as their texts.
void KjsbFitRows(svc::IExcelSheet* sheet, int from, int to) {
    // Both ends are included: (10, 11) fits two rows and (7, 7) fits one.
    for (int r = from; r <= to; ++r) sheet->AutoFitRow(r);
}

// The sums of the full export's totals row, by column.
struct KjsbTotals {
    // Indexed by sheet column, not by position in kKjsbTotalColumns, so a sum and the cell it is
    // written to share one number. Columns that are not totalled keep a zero that is never
    // written.
    Currency col[kKjsbColumns];
};

// Columns 20, 23 and 24 are left out on purpose: 20 is written as text, while 23 (GetSL) and 24
// (GetSSKCS) are written for each row but not added up. A column listed here must also be filled
// in v by ExportToExcel, or its total stays 0.
constexpr int kKjsbTotalColumns[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 25, 26, 27, 28, 29};

// The fill-mode entry of the income-item groups (kind 2); none when the
// fill-mode data cannot be had (logged once per export, not once per row).
svc::Ref<svc::IRepFillModeItem> KjsbItemGroups() {
    // Failure is not fatal to an export: an exception, a missing manager or a missing list gives
    // an empty reference, and KjsbItemText then prints the bare codes.
    try {
        auto fill = svcbase::GetReportFillModeManager();
        auto modes = fill ? fill->GetModeItems() : svc::Ref<svc::IRepFillModeItems>();
        return modes ? modes->GetItemByMode(2) : svc::Ref<svc::IRepFillModeItem>();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxKJSBManager.GetSDXMValue]") + e.what());
        return {};
    }
}

// The name of the code's group ("0100" for "0103"), else the code itself.
std::string KjsbItemText(svc::IRepFillModeItem* groups, const std::string& code) {
    // A code shorter than two characters has no group prefix to look up, so it comes back
    // unchanged, as does every code when groups is null.
    if (!groups || code.size() < 2) return code;
    std::string name = groups->FindName(code.substr(0, 2) + "00");
    return name.empty() ? code : name;
}

}  // namespace

// Exports the rows GetTaxItems already holds; unlike ExportKJBGBToExcel_JJYS it loads nothing.
// sdyf only supplies the period printed in the header and does not filter rows, so the rows of
// that month have to be loaded before the call.
int TTaxKJSBManager::ExportKJBGBToExcel(const std::string& fileName, const std::string& sdyf,
                                        svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxKJSBManager.ExportKJBGBToExcel");
    try {
        svc::Ref<svc::IProgressView> holder;
        // The result is used without a null test from here on. holder is declared in the same
        // scope so that whatever ProgressOr stores in it lives as long as the pointer.
        progress = tim::ProgressOr(progress, holder);
        if (fileName.empty()) {
            LastError->SetErrorMsg("导出文件路径不能为空！");
            return -1;
        }
        if (sdyf.empty()) {
            LastError->SetErrorMsg("所得月份不能为空！");
            return -1;
        }
        return ExportToExcel(GetTaxItems().get(), fileName, sdyf, progress) == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxKJSBManager.ExportKJBGBToExcel]") + e.what());
        return -1;
    }
}

// Returns 0 once the file is saved and -1 otherwise. The steps depend on their order: header cells
// are written at template positions, then the body rows are inserted, then the rows are filled
// while the sums build up, and the totals row comes last because its position and values depend on
// the body.
int TTaxKJSBManager::ExportToExcel(svc::ITaxItems* rows, const std::string& fileName, const std::string& sdyf,
                                   svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxKJSBManager.ExportToExcel");
    svc::Ref<svc::IProgressView> holder;
    progress = tim::ProgressOr(progress, holder);
    int result = -1;
    try {
        LastError->Clear();
        progress->Show("正在查询明细数据，请稍等", 100, "进度");
        const int count = rows ? rows->GetCount() : 0;
        // A null list and an empty one are treated alike: the call ends with -1 before the
        // template is opened, so no file is written.
        if (count == 0) {
            progress->Close();
            return -1;
        }
        const std::string tpl = globalvars::GetSubAppInfo()->GetTemplatesPath() + kKjsbFullTemplate;
        auto excel = globalvars::GetExcelService();
        excel->Reset();
        if (!excel->OpenFile(tpl)) {
            LastError->SetErrorFmt(svc::err::kMessage, "读取模板文件[%s]出错！", {tpl});
            progress->Close();
            return -1;
        }
        progress->Show("正在导出收入纳税明细数据，请稍等", count, "进度");
        progress->SetMax(count);
        progress->SetPosition(0);
        auto sheet = excel->GetSheet();
        auto cells = sheet->GetCells();
        auto agent = globalvars::GetKjywrInfo();
        // The period runs from the first to the last day of the month: for February 2023 it reads
        // 2023年02月01日 至 2023年02月28日.
        const std::string period = svcbase::FormatDateTime("yyyy年mm月dd日", TaxFirstDayOfMonth(sdyf)) + " 至 " +
                                   svcbase::FormatDateTime("yyyy年mm月dd日", TaxLastDayOfMonth(sdyf));
        // Cell arguments are column first, then row: these three calls fill column 3 of rows 1, 2
        // and 3. Without agent data the name and number cells are written empty.
        cells->SetCellText(3, 1, period);
        cells->SetCellText(3, 2, agent ? agent->GetKJYWRMC() : "");
        cells->SetCellText(3, 3, agent ? agent->GetKJYWRBM() : "");
        // Exactly one of the two boxes is filled in; missing agent data counts as the general
        // case.
        cells->SetCellText(24, 2, agent && agent->GetSFTDHY() ? "□一般行业 ■特定行业月份申报"
                                                              : "■一般行业 □特定行业月份申报");
        // Rows 10 and 11 are template positions, so this call has to stay ahead of InsertRows,
        // which shifts what lies below the body.
        KjsbFitRows(sheet.get(), 10, 11);
        // Written before the body is inserted, so it moves down with the rows below.
        cells->SetCellText(0, kKjsbDateRow, svcbase::FormatDateTime("填表日期：yyyy年 mm月 dd日", svcbase::Now()));
        // One row is inserted for each record. With 3 records the body takes kKjsbBodyRow to
        // kKjsbBodyRow + 2, and the totals go to kKjsbBodyRow + 3.
        sheet->InsertRows(kKjsbBodyRow, count);

        auto zzlx = svcbase::GetZZLXCodeDict();
        const std::string special = zzlx->GetTSZJLX();
        // Looked up once and reused for every row; it may be null, which KjsbItemText accepts.
        auto groups = KjsbItemGroups();
        KjsbTotals sums;
        auto number = [&](int col, int row, Currency v) { cells->SetCellFloat(col, row, v.ToDouble()); };
        for (int n = 0; n < count; ++n) {
            progress->SetPosition(n + 1);
            auto row = rows->GetTaxItem(n);
            const int r = n + kKjsbBodyRow;
            // Declared inside the loop so that every row starts from zeros. The index is the sheet
            // column; slot 20 stays unused because that cell is text.
            Currency v[kKjsbColumns];
            cells->SetCellText(0, r, std::to_string(n + 1));
            std::string name = row->GetXM();
            // When the taxpayer item has this flag set, the cell shows two names separated by a
            // line break. A row without a taxpayer item keeps the row's own name.
            if (auto nsr = row->GetNsrItem(); nsr && nsr->GetSFJWRY()) name = nsr->GetXMZW() + "\r\n" + nsr->GetXM();
            cells->SetCellText(1, r, name);
            const std::string type = row->GetZZLX();
            // The special type takes its name from GetSpecialName instead of the code lookup; a
            // code the dictionary does not know is printed as it is.
            cells->SetCellText(2, r, type == special ? zzlx->GetSpecialName() : zzlx->GetNameByCode(type).value_or(type));
            cells->SetCellText(3, r, row->GetZZHM());
            cells->SetCellText(4, r, KjsbItemText(groups.get(), row->GetSDXM()));
            cells->SetCellText(5, r, svcbase::FormatDateTime("yyyy-mm-dd", row->GetQSRQ()) + " 至 " +
                                         svcbase::FormatDateTime("yyyy-mm-dd", row->GetZZRQ()));
            v[6] = row->GetSRE();
            v[7] = row->GetMSSD();
            // A report row's own fields; any other row by its properties' texts.
            if (auto* k = dynamic_cast<TTaxItemKJSB*>(row.get())) {
                v[8] = k->YLBX, v[9] = k->YLOBX, v[10] = k->SYBX, v[11] = k->ZFGJJ, v[12] = k->CCYZ;
                v[13] = k->YXKCSF;
                // The four deduction columns are amounts like the others.
                v[14] = k->QTNJ, v[15] = k->QTSYJKBX, v[16] = k->QTTZDK, v[17] = k->QTSYYLBX;
                // Column 18 combines two fields: 200 and 50 print as 250.
                v[18] = k->QTTXF + k->QTQTFY;
            } else {
                // This branch must fill the same columns, 8 to 18, as the one above. A column
                // missed here would print as 0 and add nothing to its total.
                v[8] = KjsbPropMoney(row.get(), "YLBX");
                v[9] = KjsbPropMoney(row.get(), "YLOBX");
                v[10] = KjsbPropMoney(row.get(), "SYBX");
                v[11] = KjsbPropMoney(row.get(), "ZFGJJ");
                v[12] = KjsbPropMoney(row.get(), "CCYZ");
                v[13] = KjsbPropMoney(row.get(), "YXKCSF");
                v[14] = KjsbPropMoney(row.get(), "QTNJ");
                v[15] = KjsbPropMoney(row.get(), "QTSYJKBX");
                v[16] = KjsbPropMoney(row.get(), "QTTZDK");
                v[17] = KjsbPropMoney(row.get(), "QTSYYLBX");
                v[18] = KjsbPropMoney(row.get(), "QTTXF") + KjsbPropMoney(row.get(), "QTQTFY");
            }
            v[19] = row->GetSQKCXMHJ();
            v[21] = row->GetZYKCJZE();
            v[22] = row->GetYNSSDE();
            v[23] = row->GetSL();
            v[24] = row->GetSSKCS();
            v[25] = row->GetYNSE();
            v[26] = row->GetJMSE();
            // Derived from columns 25 and 26: 500 less 120 gives 380. It is summed like the
            // others, so in the totals row column 27 also equals column 25 minus column 26.
            v[27] = row->GetYNSE() - row->GetJMSE();
            v[28] = row->GetYSBSE();
            v[29] = row->GetSJYNSE();
            for (int col = 6; col <= 29; ++col)
                if (col != 20) number(col, r, v[col]);
            const Currency standard = row->GetFYKCBZ();
            // Only a positive amount is printed as a figure; zero or a negative one prints 不减除.
            // Because the cell can hold words, it is text and has no total.
            cells->SetCellText(20, r, standard > Currency() ? standard.ToString(2) : "不减除");
            cells->SetCellText(30, r, row->GetBZ());
            // Sums are kept in Currency and turned into double only when a cell is written, so
            // conversion error does not build up over the rows.
            for (int col : kKjsbTotalColumns) sums.col[col] += v[col];
        }
        KjsbFitRows(sheet.get(), 7, 7);
        const int totalRow = count + kKjsbBodyRow;
        for (int col : kKjsbTotalColumns) number(col, totalRow, sums.col[col]);
        // totalRow - 1 is the last body row. Fitting follows the row's texts, so it has to come
        // after the loop has written them.
        KjsbFitRows(sheet.get(), totalRow - 1, totalRow - 1);
        progress->SetCaption("正在保存数据，请稍候...");
        if (!excel->SaveToFile(fileName)) {
            LastError->SetErrorFmt(svc::err::kMessage, "写文件失败，失败原因：%s", {excel->GetErrorText()});
            result = -1;
        } else {
            result = 0;
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxKJSBManager.ExportToExcel]") + e.what());
        result = -1;
    }
    // Reached after a save, a failed save and an exception alike; the early returns above close
    // the progress themselves.
    progress->Close();
    return result;
}

// Loads the month itself before exporting, so the rows the manager held before are replaced by
// those of sdyf. A failed load ends the call with -1 and no file.
int TTaxKJSBManager::ExportKJBGBToExcel_JJYS(const std::string& fileName, const std::string& sdyf,
                                             svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxKJSBManager.ExportKJBGBToExcel_JJYS");
    try {
        svc::Ref<svc::IProgressView> holder;
        progress = tim::ProgressOr(progress, holder);
        if (fileName.empty()) {
            LastError->SetErrorMsg("导出文件路径不能为空！");
            return -1;
        }
        if (sdyf.empty()) {
            LastError->SetErrorMsg("所得月份不能为空！");
            return -1;
        }
        auto c = GetQueryCondition();
        // Clearing comes first so that criteria left from an earlier query cannot narrow the
        // export; setting both ends of the range to sdyf then selects that single month.
        c->DoClear(true);
        c->SetSDYF_Q(sdyf);
        c->SetSDYF_Z(sdyf);
        // No target list is passed; the loaded rows are read back through GetTaxItems on the next
        // line.
        if (LoadObjects(nullptr, true, c.get(), progress) != 0) return -1;
        return DoExportKJBGBToExcel_JJYS(GetTaxItems().get(), fileName, progress, sdyf) == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        return FailWith("ExportKJBGBToExcel_JJYS", e);
    }
}

// Writes the rows it is given without loading any. Row 0 is left as the template has it, records
// start at row 1, and no rows are inserted, so the cells are written straight over the template's.
int TTaxKJSBManager::DoExportKJBGBToExcel_JJYS(svc::ITaxItems* rows, const std::string& fileName,
                                               svc::IProgressView* progress, const std::string& sdyf) {
    (void)sdyf;
    svcbase::MethodTrace trace("TTaxKJSBManager.DoExportKJBGBToExcel_JJYS");
    svc::Ref<svc::IProgressView> holder;
    progress = tim::ProgressOr(progress, holder);
    try {
        LastError->Clear();
        const int count = rows ? rows->GetCount() : 0;
        // Returns before Show, so there is no progress to close here.
        if (count == 0) return -1;
        progress->Show("正在生成数据，请稍等", 100, "进度");
        progress->SetMax(count);
        progress->SetPosition(0);
        const std::string tpl = globalvars::GetSubAppInfo()->GetTemplatesPath() + kKjsbBriefTemplate;
        auto excel = globalvars::GetExcelService();
        excel->Reset();
        if (!excel->OpenFile(tpl)) {
            LastError->SetErrorFmt(svc::err::kMessage, "读取模板文件[%s]出错！", {tpl});
            progress->Close();
            return -1;
        }
        auto cells = excel->GetSheet()->GetCells();
        auto groups = KjsbItemGroups();
        Currency sre, ynssde, jmse, sjynse;
        for (int n = 0; n < count; ++n) {
            progress->SetPosition(n + 1);
            auto row = rows->GetTaxItem(n);
            const int r = n + 1;
            cells->SetCellText(0, r, std::to_string(n + 1));
            cells->SetCellText(1, r, row->GetXM());
            cells->SetCellText(2, r, KjsbItemText(groups.get(), row->GetSDXM()));
            cells->SetCellFloat(3, r, row->GetSRE().ToDouble());
            cells->SetCellFloat(4, r, row->GetYNSSDE().ToDouble());
            cells->SetCellFloat(5, r, row->GetJMSE().ToDouble());
            cells->SetCellFloat(6, r, row->GetSJYNSE().ToDouble());
            cells->SetCellText(7, r, row->GetBZ());
            sre += row->GetSRE();
            ynssde += row->GetYNSSDE();
            jmse += row->GetJMSE();
            sjynse += row->GetSJYNSE();
        }
        // The row right after the last record: 3 records fill rows 1 to 3 and the totals go to row
        // 4.
        const int t = count + 1;
        cells->SetCellText(0, t, "");
        cells->SetCellText(1, t, "");
        cells->SetCellText(2, t, "合计：");
        cells->SetCellFloat(3, t, sre.ToDouble());
        cells->SetCellFloat(4, t, ynssde.ToDouble());
        cells->SetCellFloat(5, t, jmse.ToDouble());
        cells->SetCellFloat(6, t, sjynse.ToDouble());
        cells->SetCellText(7, t, "--");
        int result = 0;
        if (!excel->SaveToFile(fileName)) {
            LastError->SetErrorFmt(svc::err::kMessage, "写文件失败，失败原因：%s", {excel->GetErrorText()});
            result = -1;
        }
        progress->Close();
        return result;
    } catch (const std::exception& e) {
        // Closed here because the exception skips the normal close at the end of the try block.
        progress->Close();
        return FailWith("DoExportKJBGBToExcel_JJYS", e);
    }
}

// A null row gives an empty text. For a field other than SDXM the text is still the row's raw
// code, not that field's value.
void TTaxKJSBManager::GetSDXMValue(svc::ITaxItem* row, const std::string& fieldName, std::string& text) {
    text = row ? row->GetSDXM() : std::string();
    // The temporary reference lives until the end of this statement, so the raw pointer from get()
    // stays valid during the call. The groups are fetched anew on each call, while the exports
    // fetch them once for all rows.
    if (fieldName == "SDXM") text = KjsbItemText(KjsbItemGroups().get(), text);
}

}  // namespace tallyforge
