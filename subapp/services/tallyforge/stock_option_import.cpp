// Import of stock-option income from the three templates (recognised by the
// hash of their header row, read by fixed positions, rows of one taxpayer
// collected in one item) and export of the month's items as text cells.
#include <cmath>
#include <exception>
#include <filesystem>
#include <optional>

#include "contracts/services/excel_service.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/text_service.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/stock_option_item.h"
#include "subapp/services/tallyforge/stock_option_manager.h"
#include "subapp/services/tallyforge/stock_option_templates.h"
#include "subapp/services/tallyforge/stock_option_text.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge {
namespace {

using winsys::Currency;

// Strips blanks, tabs and line ends on both sides. A text of nothing but these gives an empty
// string; without that test substr would be called with npos as its start and throw.
std::string SoiTrim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// One data row of the sheet and the conversions of the template tables.
struct SoiRow {
    // Not owned: the row is a view over the sheet's cells, so the reference held by
    // DoImportObjects must outlive it.
    svc::ICells* cells;
    int row;
    // GetCellText takes the column first and the row second. Both count from 0, so column 2 is the
    // third cell of the row.
    std::string Text(int col) const { return SoiTrim(cells->GetCellText(col, row)); }
    // A text that cannot be read as a date counts as today. floor cuts the time of day, the
    // fraction of the day number: 45000.75 becomes 45000.
    double Date(int col) const {
        double d = 0;
        if (!tim::Funcs()->TextToDateTime(Text(col), d)) d = std::floor(svcbase::Now());
        return d;
    }
    Currency Price(int col) const { return Currency::ParseOr(Text(col)).RoundTo(4, winsys::Rounding::HalfUp); }
    // The whole cell must be one integer. "100" gives 100; for "100.5" stol stops after 3 of 5
    // characters and the result is 0. An empty cell makes stol throw, which also ends as 0.
    int64_t Count(int col) const {
        try {
            size_t used = 0;
            std::string t = Text(col);
            long v = std::stol(t, &used);
            return used == t.size() ? static_cast<int32_t>(v) : 0;
        } catch (const std::exception&) {
            return 0;
        }
    }
    // Only a filled cell sets the item's amount; a cell that is no number sets 0.
    std::optional<Currency> Amount(int col) const {
        std::string t = Text(col);
        if (t.empty()) return std::nullopt;
        return Currency::ParseOr(t).RoundTo(2, winsys::Rounding::HalfUp);
    }
};

// Where the item columns of a template start: LJXQSR, GDYFS, MSSD, the four
// other deductions, ZYKCJZE, JMSE, YSBSE, BZ follow in this order.
int SoiItemColumns(const std::string& kind) { return kind == "GPQQ" ? 13 : kind == "GPZZQ" ? 10 : 14; }

// The row fields of each template, in column order.
void ReadGPQQRow(const SoiRow& r, svc::IGPQQXQSRMXItem* row) {
        // Columns 5 to 12 belong to the detail row here, and SoiItemColumns starts the item's part
        // at 13. A column added to the template shifts both.
        row->SetXQR(r.Date(5));
        row->SetSQR(r.Date(6));
        row->SetGPMC(r.Text(7));
        row->SetGPDM(r.Text(8));
        row->SetGPLX(r.Text(9));
        row->SetGPQQXQGPMGJG(r.Price(10));
        row->SetGPQQZFMGSQJG(r.Price(11));
        row->SetGPQQGPSL(r.Count(12));
}

// Columns 5 to 9 only, the shortest of the three layouts. This template has no name, code or type
// of the share, so those fields stay as NewItem made them.
void ReadGPZZQRow(const SoiRow& r, svc::IGPQQXQSRMXItem* row) {
        row->SetXQR(r.Date(5));
        row->SetSQR(r.Date(6));
        row->SetGPZZXQRGPJG(r.Price(7));
        row->SetGPZZSQRGPJG(r.Price(8));
        row->SetGPZZXQGPFS(r.Count(9));
}

// Share counts go through Price, not Count, because these two fields hold Currency: a count such
// as 12.5 keeps its fraction, whereas Count would turn it into 0.
void ReadXZXGPRow(const SoiRow& r, svc::IGPQQXQSRMXItem* row) {
        row->SetJJR(r.Date(5));
        row->SetGPMC(r.Text(6));
        row->SetGPDM(r.Text(7));
        row->SetGPLX(r.Text(8));
        row->SetXZXGPDJRJG(r.Price(9));
        row->SetXZXGPJJZJG(r.Price(10));
        row->SetXZXGPJJGPFS(r.Price(11));
        row->SetXZXGPBJLDXGPFS(r.Price(12));
        row->SetXZXGPBJLDXZFJE(r.Price(13));
}

// The last branch takes every kind that is not one of the first two, just as SoiItemColumns falls
// back to 14. The caller has already refused an empty kind; a fourth template needs a branch in
// both functions.
void SoiReadRowFields(const std::string& kind, const SoiRow& r, svc::IGPQQXQSRMXItem* row) {
    if (kind == "GPQQ") ReadGPQQRow(r, row);
    else if (kind == "GPZZQ") ReadGPZZQRow(r, row);
    else ReadXZXGPRow(r, row);
}

// The kind of the workbook's template by the hash of its header row, empty
// for a workbook that is none of ours.
std::string RecognizeImportTemplate(svc::ICells* cells) {
    // The same number of cells is read whichever template it is, because the kind is not known
    // yet. The texts go into the hash as the sheet gives them, without SoiTrim.
    std::vector<std::string> header;
    for (int c = 0; c < kStockOptionHeaderCells; ++c) header.push_back(cells->GetCellText(c, 0));
    return StockOptionKindOfHeaderHash(StockOptionHeaderHash(header));
}

}  // namespace

// Returns 0 once the sheet has been gone through, even if rows were refused: the refusals stand in
// the report file, not in the result. -1 means the import as a whole stopped.
int TTaxGPQQXQSRManager::DoImportObjects(svc::ITaxItems* items, svc::IImportInfo* info, svc::IProgressView* progress,
                                         bool clearFirst) {
    svcbase::MethodTrace trace("TTaxGPQQXQSRManager.DoImportObjects");
    // Tells the catch block whether the progress view was opened and so has to be closed.
    bool shown = false;
    try {
        LastError->Clear();
        const std::string fileName = info->GetFileName();
        if (!std::filesystem::exists(fileName)) {
            LastError->SetErrorFmt(svc::err::kMessage, "您选择的导入文件[%s]不存在！", {fileName});
            return -1;
        }
        if (info->GetFileType() != 1) {
            LastError->SetError(svc::err::kMessage, "不支持该类型文件的导入。");
            return -1;
        }
        auto excel = globalvars::GetExcelService();
        // The export takes its Excel service from the same global accessor, so the workbook state
        // is reset before opening a file.
        excel->Reset();
        if (!excel->OpenFile(fileName)) {
            std::string why = excel->GetErrorText();
            LastError->SetError(2002018, why.empty() ? "读取文件出错。" : why);
            return -1;
        }
        auto cells = excel->GetSheet()->GetCells();
        const std::string kind = RecognizeImportTemplate(cells.get());
        if (kind.empty()) {
            LastError->SetError(svc::err::kMessage, "您选择的文件非系统模板，请下载系统导入模板进行收入信息填写。");
            return -1;
        }
        // The header counts as a row, so the data rows are 1 to R - 1.
        const int R = cells->GetRowCount();
        progress->Show("正在导入文件，请稍等", 100, "进度");
        shown = true;
        progress->SetMax(R);
        progress->SetPosition(0);
        // Cleared only after the file has been opened and recognised, so a file refused above
        // leaves the list as it was.
        if (clearFirst) items->Clear();
        auto sys = globalvars::GetSysConfig();
        // These settings switch three deduction columns. With a column off, a filled cell in it is
        // ignored without an entry in the report.
        const bool showTXF = sys->GetShowQTTXF(), hideJKBX = sys->GetHideSYJKBX(), yanglao = sys->GetCanSyylbxUse();
        auto zzlx = svcbase::GetZZLXCodeDict();
        const std::string header1 = tim::kReportRule + "\r\n" + GetSDXMName() + " 导入信息" + "\r\n" + tim::kReportRule + "\r\n";
        std::string entries;
        int accepted = 0;
        auto entry = [&](const std::string& label, const std::string& why) {
            entries += "\r\n" + svcbase::Format("%s\r\n%s\r\n\r\n", label, why);
        };
        // i counts from 0 while the label counts as a spreadsheet does: the first data row, i = 1,
        // is reported as row 2.
        for (int i = 1; i < R; ++i) {
            progress->SetPosition(i);
            progress->SetCaption(svcbase::Format("正在读取文件[%d/%d]", i, R));
            std::string label = svcbase::Format("行:%d ", i + 1);
            // A blank row leaves no entry in the report, but it is still part of the R - 1 rows
            // the summary states as read.
            if (cells->IsRowEmpty(i)) continue;
            svc::Ref<svc::ITaxItem> fresh;
            if (NewTaxItem(fresh, "0109") != 0) {
                entry(label, LastError->GetErrorMsg());
                LastError->Clear();
                // Unlike a bad row, this ends the loop. Rows accepted so far stay in the list and
                // the report is still written.
                break;
            }
            // The new item is marked for insertion; DoBeforeSaveObject turns that into an update
            // if another item of the taxpayer is already in the manager's list.
            fresh->SetTagParam(kTaxTagEditState, "3");
            fresh->SetTagParam(kTaxTagSaveType, "INSERT");
            SoiRow r{cells.get(), i};
            // The sheet holds the display name of the document type, while the lookup key is made
            // of its code and the document number, joined by an underscore.
            const std::string type = zzlx->NameToCode(r.Text(2));
            if (UpdateNsrInfo(type + "_" + r.Text(3), fresh.get(), 0, false) != 0) {
                entry(label, LastError->GetErrorMsg());
                LastError->Clear();
                continue;
            }
            // The undo copy restores an item that already held rows when this
            // row is refused after it was added.
            svc::Ref<svc::ITaxItem> undo;
            NewTaxItem(undo, "0109");
            svc::Ref<svc::ITaxItem> item = fresh;
            bool listed = false;
            // Rows of one taxpayer share one item. If it is listed already, fresh has only served
            // to find the taxpayer's identifier and is dropped.
            int at = items->IndexOfNSRID(fresh->GetNSRID());
            if (at >= 0) {
                item = items->GetTaxItem(at);
                listed = true;
                if (!svc::QueryIntf<svc::ITaxItemGPQQXQSR>(item)) {
                    svcbase::LogMessage("TTaxGPQQXQSRManager.DoImportObjects：接口类型转换出错！");
                    progress->Close();
                    return -1;
                }
            } else {
                bool found = false;
                // Reached by the first row of a taxpayer, and again by the next one if that first
                // row was refused, since a refused new item never enters the list.
                LoadExistData(item.get(), found);
            }
            // Taken after the loading and before the first change, so that undoRow goes back to
            // exactly this state, detail rows included.
            undo->AssignFrom(item.get());
            // so and item are two interfaces of one object: what is set through one is seen
            // through the other.
            auto so = svc::QueryIntf<svc::ITaxItemGPQQXQSR>(item);
            auto rows = so->GetMXItems();
            auto row = rows->NewItem();
            row->SetNSRID(item->GetNSRID());
            row->SetSDYF(item->GetSDYF());
            // The kind has to be set before the income is computed: StockOptionEventIncome gives 0
            // for an unknown kind.
            row->SetGPQQSRLB(kind);
            SoiReadRowFields(kind, r, row.get());
            std::string rowField;
            // The income is computed first, so that Verify sees the row with its result. The row
            // is not in the item yet, and a refusal here needs no undo.
            if (row->CalcBCXQSR() != 0 || row->Verify(rowField) != 0) {
                entry(label, row->GetLastError()->GetErrorMsg());
                continue;
            }
            const int ic = SoiItemColumns(kind);
            // StrToGDYFS keeps the value within 0 to 13. 0 is the "please choose" line and is
            // refused; 13 stands for more than 12 months and is taxed as 12 by DoCalcTax_HS.
            const int months = so->StrToGDYFS(r.Text(ic + 1));
            if (months <= 0) {
                entry(label, "规定月份数不能小于等于零，请选择规定月份数！");
                continue;
            }
            // From here on the item is changed, so each later refusal has to call undoRow before
            // going on to the next row.
            rows->AddItem(row.get());
            // These amounts belong to the item, not to the detail row, so with several rows of a
            // taxpayer the last filled cell wins. 5000 in the first row and a blank in the second
            // leave 5000; a 0 in the second sets 0.
            if (auto v = r.Amount(ic)) so->SetLJXQSR(*v);
            so->SetGDYFS(months);
            if (auto v = r.Amount(ic + 2)) item->SetMSSD(*v);
            if (auto v = r.Amount(ic + 3); v && showTXF) so->SetQTTXF(*v);
            if (auto v = r.Amount(ic + 4); v && !hideJKBX) so->SetQTSYJKBX(*v);
            if (auto v = r.Amount(ic + 5); v && yanglao) so->SetQTSYYLBX(*v);
            if (auto v = r.Amount(ic + 6)) so->SetQTQTFY(*v);
            if (auto v = r.Amount(ic + 7)) item->SetZYKCJZE(*v);
            if (auto v = r.Amount(ic + 8)) item->SetJMSE(*v);
            if (auto v = r.Amount(ic + 9)) item->SetYSBSE(*v);
            if (std::string bz = r.Text(ic + 10); !bz.empty()) item->SetBZ(bz);
            label += svcbase::Format("姓名：%s  证照类型：%s  证照号码：%s", item->GetXM(), zzlx->CodeToName(item->GetZZLX()),
                                     item->GetZZHM());
            // Takes the new row out and copies the saved state back; AssignFrom rebuilds the
            // detail rows as copies, and the item's amounts return too. It also clears LastError,
            // so the message must be put in the report before this is called.
            auto undoRow = [&] {
                rows->DeleteItem(row.get());
                item->AssignFrom(undo.get());
                LastError->Clear();
            };
            if (DoUpdateTaxItemBasicDataEx(item.get(), nullptr, 0) != 0) {
                // The row was added already: take it out as the later refusals do.
                entry(label, LastError->GetErrorMsg());
                undoRow();
                continue;
            }
            // With edit state "2" the tax computation sums the detail rows anew. Otherwise an item
            // whose income is already above 0.004 would keep it, and the row just added would not
            // be taxed.
            item->SetTagParam(kTaxTagEditState, "2");
            if (item->CalcTax("") != 0) {
                entry(label, item->GetLastError()->GetErrorMsg());
                undoRow();
                continue;
            }
            std::string caption;
            // -1 refuses the row; 1 is a warning, which is reported while the row is still
            // accepted.
            int v = VerifyObject(item.get(), caption, "");
            if (v == -1) {
                entry(label, LastError->GetErrorMsg());
                undoRow();
                continue;
            }
            if (v == 1) {
                std::string warn = LastError->GetErrorMsg();
                // Takes the line breaks out of the warning so that it fills one line of the
                // report.
                for (size_t p; (p = warn.find("\r\n")) != std::string::npos;) warn.erase(p, 2);
                entry(label, warn);
                LastError->Clear();
            }
            // Counts rows, not items: three good rows of one taxpayer add 3 here and one item to
            // the list.
            ++accepted;
            // A new item joins the list only after passing all checks; one found there before must
            // not be added twice.
            if (!listed) items->AddTaxItem(item.get());
        }
        const std::string report =
            header1 + "\r\n" +
            svcbase::Format("%s\r\n共读取[%d]条信息，其中[%d]条信息正确，可以导入。\r\n%s\r\n", tim::kReportRule, R - 1,
                            accepted, tim::kReportRule) +
            "\r\n" + entries;
        WriteReportFile(report);
        progress->Close();
        return 0;
    } catch (const std::exception& e) {
        if (shown) progress->Close();
        return FailWith("DoImportObjects", e);
    }
}

// Writes one line per item under a header line; the detail rows are not exported. Text and Excel
// files are filled through the same cell interface and differ only in how they are opened and
// saved.
int TTaxGPQQXQSRManager::DoExprotObjects(svc::IExportInfo* info, svc::IColumnInfos* columns,
                                         svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxGPQQXQSRManager.DoExprotObjects");
    bool shown = false;
    try {
        auto items = svc::QueryIntf<svc::ITaxItems>(info->GetItems().get());
        // A list of another type counts as empty and gives the same message.
        const int n = items ? items->GetCount() : 0;
        if (n == 0) {
            LastError->SetError(svc::err::kMessage, "没有可处理的数据！");
            return -1;
        }
        const int kind = info->GetFileType();
        svc::Ref<svc::ITextService> text;
        svc::Ref<svc::IExcelService> excel;
        svc::Ref<svc::ICells> cells;
        if (kind == 0) {
            text = globalvars::GetTextService();
            text->Reset();
            cells = text->GetCells();
        } else if (kind == 1) {
            excel = globalvars::GetExcelService();
            excel->Reset();
            cells = excel->GetSheet()->GetCells();
        } else {
            LastError->SetError(svc::err::kMessage, "不支持该类型文件的导出。");
            return -1;
        }
        // Without a column list from the caller, the manager's own columns are used.
        svc::IColumnInfos* cols = columns ? columns : ColumnInfos.get();
        std::vector<int> own;
        for (int i = 0; i < cols->GetCount(); ++i) {
            auto c = cols->GetItem(i);
            if (!c->GetVisible()) continue;
            // The target column is the number of columns taken so far, so hidden ones leave no
            // gap: with the second of three hidden, the third goes to column 1.
            cells->SetCellText(static_cast<int>(own.size()), 0, c->GetCaption());
            // GetTextByColumn expects an index into the manager's own columns, and the caller's
            // list may be ordered otherwise, so the column is looked up by property name. One that
            // is not found gives -1 and blank cells under its caption.
            own.push_back(ColumnInfos->IndexOfPropName(c->GetPropName()));
        }
        const int last = own.empty() ? 0 : static_cast<int>(own.size()) - 1;
        // Touches the far corner before the loop: the header is row 0, so the last item is row n.
        // Three columns and ten items give column 2, row 10.
        cells->SetCellText(last, n, "");
        progress->Show("", n, "进度");
        shown = true;
        for (int j = 0; j < n; ++j) {
            progress->SetPosition(j);
            progress->SetCaption(svcbase::Format("正在导出[%d/%d]，请稍等", j + 1, n));
            auto item = items->GetTaxItem(j);
            for (size_t k = 0; k < own.size(); ++k)
                cells->SetCellText(static_cast<int>(k), j + 1, own[k] < 0 ? std::string() : GetTextByColumn(item.get(), own[k]));
        }
        const std::string fileName = info->GetFileName();
        if (kind == 0) {
            bool ok = text->SaveToFile(fileName);
            // The reason is read before Reset, which runs whether or not the saving succeeded.
            std::string why = text->GetErrorText();
            text->Reset();
            if (!ok) {
                LastError->SetErrorFmt(svc::err::kMessage, "写文件失败，失败原因：%s", {why});
                progress->Close();
                return -1;
            }
        } else {
            for (size_t k = 0; k < own.size(); ++k) excel->GetSheet()->AutoFitColumn(static_cast<int>(k));
            if (!excel->SaveToFile(fileName)) {
                LastError->SetErrorFmt(svc::err::kMessage, "写文件失败，失败原因：%s", {excel->GetErrorText()});
                progress->Close();
                return -1;
            }
            excel->Reset();
        }
        progress->SetPosition(n);
        progress->Close();
        // Success leaves a message in LastError as well, so a caller has to judge by the return
        // value and not by whether there is a text.
        LastError->SetErrorFmt(svc::err::kMessage, "成功导出%d条信息。", {static_cast<int64_t>(n)});
        return 0;
    } catch (const std::exception& e) {
        if (shown) progress->Close();
        return FailWith("DoExprotObjects", e);
    }
}

}  // namespace tallyforge
