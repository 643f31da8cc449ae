// The restricted-share manager: registration of code 0904, the query
// condition with the securities account, the load query (values bound,
// LIKE wildcards escaped), the import that reads and reports every row of
// the file, and the print template.
#include "subapp/services/tallyforge/restricted_stock_manager.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>

#include "contracts/services/cells.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/text_service.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/restricted_stock_item.h"
#include "subapp/services/tallyforge/tax_host.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/tax_item_registry.h"

namespace tallyforge {
namespace {

// Serves one kind of income, code 0904, from query to import. CreateQueryCondition presets a
// condition, and DoGetLoadSQL turns its filled fields into SQL text plus a parameter list that
// must stay in the same order. DoImportObjects reads a file by a rule string whose entries stand
// for its columns. Each non-empty row becomes an item that passes identification, column values, a
// duplicate test, tax calculation and verification before it joins the list. Rows that fail go to
// a report, and the totals are left in the Import fields.
TaxItemFamily<TTaxItemXSG, TTaxXSGManager> gXSGFamily("0904");
svcbase::ServiceUnit<svc::ITaxXSGManager, TTaxXSGManager> gXSGManagerUnit;

std::string XsgTrimText(const std::string& s) { return winsys::Trim(s); }

// "%" + text + "%" with the LIKE wildcards escaped by "\".
std::string XsgLike(const std::string& text) {
    // The backslash has to be escaped as well, or one in the text would swallow the character
    // after it. 50%_a becomes %50\%\_a%, which finds the literal text 50%_a anywhere in the
    // column.
    std::string out = "%";
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out + "%";
}

// column is joined into the SQL text as it stands, so it must be a fixed name; only value is
// bound. Each call adds one placeholder and one parameter, which keeps the two in step.
void XsgTextClause(std::string& sql, dormath::Params& params, const char* column, const std::string& value,
                   bool precise) {
    if (precise) {
        sql += std::string(" AND ") + column + "=?";
        params.emplace_back(value);
    } else {
        sql += std::string(" AND ") + column + " LIKE ? ESCAPE '\\'";
        params.emplace_back(XsgLike(value));
    }
}

}  // namespace

// ---------------------------------------------------------------- condition

const svcbase::PropList& TTaxXSGQueryCondition::StaticProps() {
    static const auto list = svcbase::DeriveProps<TTaxXSGQueryCondition>(
        Inherited::StaticProps(), [](auto& b) { b.String("ZJZHH", &TTaxXSGQueryCondition::ZJZHH); });
    return list;
}

// ZJZHH is emptied whatever clearSDXM says; the flag is only passed on to the base class.
void TTaxXSGQueryCondition::DoClear(bool clearSDXM) {
    TTaxQueryCondition::DoClear(clearSDXM);
    ZJZHH.clear();
}

// ---------------------------------------------------------------- manager

const svcbase::PropList& TTaxXSGManager::StaticProps() { return Inherited::StaticProps(); }

TTaxXSGManager::TTaxXSGManager() {
    ItemClass = svc::ClassOf<TTaxItemXSG>();
    SetSDXMList("0904");
}

// The dictionary's name wins; an empty one, or an exception from the dictionary, falls back to the
// caption, so the import heading always has a name.
std::string TTaxXSGManager::GetSDXMName() {
    try {
        std::string name = svcbase::GetSDXMCodeDict()->CodeToName("0904");
        return name.empty() ? GetCaption() : name;
    } catch (const std::exception&) {
        return GetCaption();
    }
}

svc::Ref<svc::ITaxQueryCondition> TTaxXSGManager::CreateQueryCondition() {
    auto* raw = new TTaxXSGQueryCondition();
    svc::Ref<svc::ITaxQueryCondition> c(static_cast<svc::ITaxQueryCondition*>(raw));
    std::string month;
    // A failing month lookup is tolerated: month stays empty, and DoGetLoadSQL then adds no month
    // clause. Otherwise the same month at both ends limits the load to that one month.
    try {
        month = globalvars::GetSBInfo()->GetSDYF();
    } catch (const std::exception&) {
    }
    c->SetSDYF_Q(month);
    c->SetSDYF_Z(month);
    // kMinDateTime stands for no date limit; DoGetLoadSQL tests for this value and leaves the
    // clause out.
    c->SetQSRQ(svcbase::kMinDateTime);
    c->SetZZRQ(svcbase::kMinDateTime);
    c->SetSDXM(GetSDXMListText());
    return c;
}

// Collects clauses in where and their values in p, then assembles the statement. Each filled field
// adds placeholder and value together, because parameters are matched by position. The n. columns
// belong to NSRJCXXZB, so a clause on one of them must also set join; without it the alias n would
// be unknown.
int TTaxXSGManager::DoGetLoadSQL(std::string& sql, dormath::Params& params, const std::string&, bool totalsOnly,
                                 svc::ITaxQueryCondition* condition) {
    try {
        sql.clear();
        params.clear();
        auto c = svc::QueryIntf<svc::ITaxXSGQueryCondition>(condition);
        if (!c) throw std::runtime_error("查询条件不是限售股转让所得的查询条件。");
        std::string where;
        dormath::Params p;
        bool join = false;
        // Exact or LIKE matching concerns the XM, ZZHM and ZJZHH filters; GH, ZZLX, GJ and NSRID
        // compare for equality in both modes.
        const bool precise = c->GetPreciseQuery();
        if (!c->GetGH().empty()) {
            where += " AND n.GH=?";
            p.emplace_back(c->GetGH());
            join = true;
        }
        if (!c->GetXM().empty()) {
            XsgTextClause(where, p, "n.XM", c->GetXM(), precise);
            join = true;
        }
        if (!c->GetZZLX().empty()) {
            where += " AND n.ZZLX=?";
            p.emplace_back(c->GetZZLX());
            join = true;
        }
        if (!c->GetZZHM().empty()) {
            XsgTextClause(where, p, "n.ZZHM", c->GetZZHM(), precise);
            join = true;
        }
        if (!c->GetGJ().empty()) {
            where += " AND n.GJ=?";
            p.emplace_back(c->GetGJ());
            join = true;
        }
        if (!c->GetNSRID().empty()) {
            where += " AND t.NSRID=?";
            p.emplace_back(c->GetNSRID());
        }
        if (!c->GetSDYF_Q().empty()) {
            where += " AND t.SDYF>=? ";
            p.emplace_back(c->GetSDYF_Q());
        }
        if (!c->GetSDYF_Z().empty()) {
            where += " AND t.SDYF<=? ";
            p.emplace_back(c->GetSDYF_Z());
        }
        if (c->GetQSRQ() != svcbase::kMinDateTime) {
            where += " AND t.QSRQ>=? ";
            p.emplace_back(svcbase::FormatDateTime("yyyy-mm-dd", c->GetQSRQ()));
        }
        if (c->GetZZRQ() != svcbase::kMinDateTime) {
            where += " AND t.ZZRQ<=? ";
            p.emplace_back(svcbase::FormatDateTime("yyyy-mm-dd", c->GetZZRQ()));
        }
        // A negative CBBZ means no filter, while 0 is a real value to search for.
        if (c->GetCBBZ() >= 0) {
            where += " AND t.CBBZ=? ";
            p.emplace_back(static_cast<int64_t>(c->GetCBBZ()));
        }
        // The condition's ZJZHH is compared with column ZQZH of the main table, so no join is
        // needed.
        if (!c->GetZJZHH().empty()) XsgTextClause(where, p, "t.ZQZH", c->GetZJZHH(), precise);
        const std::string select =
            totalsOnly ? "SUM(SRE) + 0.00 AS TotalSRE, SUM(SJYNSE) + 0.00 as TotalSJYNSE" : "t.*";
        sql = "SELECT " + select + " FROM " + GetTableName() + " t" +
              (join ? " LEFT JOIN NSRJCXXZB n ON t.KJYWRID=n.KJYWRID and t.NSRID=n.NSRID" : "") +
              " WHERE t.KJYWRID=? " + where;
        if (!totalsOnly) sql += " order by t.rowid asc";
        // KJYWRID comes first because its placeholder stands before all those in where; p follows
        // in clause order.
        params.emplace_back(static_cast<int64_t>(CurKjywrid()));
        params.insert(params.end(), p.begin(), p.end());
        svcbase::DebugLog("查询SQL:" + sql);
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoGetLoadSQL", e);
    }
}

// Answers 0 without looking at the item, so this manager adds no check of its own here, and
// propName stays untouched.
int TTaxXSGManager::DoVerifyObject(svc::ITaxItem*, std::string&, const std::string&) {
    svcbase::MethodTrace trace("TTaxXSGManager.DoVerifyObject");
    return 0;
}

int TTaxXSGManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                     std::string& printerSettings, std::string& secondText,
                                     std::string& templateFile) {
    try {
        // The base runs first and its failure code is passed on unchanged. secondText is assigned
        // afterwards, so the template path replaces whatever the base put there.
        int r = TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile);
        if (r != 0) return r;
        // The path is joined without a separator, so GetReportsPath has to end with one.
        secondText = globalvars::GetSubAppInfo()->GetReportsPath() + "rpt_xsg.xml";
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoSetPrintParams", e);
    }
}

// ---------------------------------------------------------------- import

int TTaxXSGManager::DoImportObjects(svc::ITaxItems* items, svc::IImportInfo* info, svc::IProgressView* progress,
                                    bool clearFirst) {
    // The result tells whether the file could be processed, not whether its rows were good: a row
    // turned down is logged and the result is still 0. A wrong rule, file or type gives -1 before
    // a row is read.
    const auto start = std::chrono::steady_clock::now();
    svc::Ref<svc::ITextService> text;
    bool shown = false;
    try {
        LastError->Clear();
        const std::string rule = info->GetImportColumns();
        if (XsgTrimText(rule).empty()) {
            LastError->SetError(svc::err::kMessage, "导入规则不存在，请检查！");
            return -1;
        }
        const std::string fileName = info->GetFileName();
        if (!std::filesystem::exists(fileName)) {
            LastError->SetErrorFmt(svc::err::kMessage, "您选择的导入文件[%s]不存在！", {fileName});
            return -1;
        }
        const int kind = info->GetFileType();
        if (kind != 0 && kind != 1) {
            LastError->SetError(svc::err::kMessage, "不支持该类型文件的导入。");
            return -1;
        }
        if (clearFirst) items->Clear();
        std::vector<std::string> entries;
        // Once the leading flag is removed, an entry's position is its file column, so an empty
        // entry in the middle must keep its place. Only empty ones at the end are dropped; a rule
        // of just | ends up with none and is refused.
        for (const auto& e : winsys::Split(rule, '|', false)) {
            size_t b = e.find_first_not_of(' ');
            entries.push_back(b == std::string::npos ? std::string() : e.substr(b));
        }
        while (!entries.empty() && entries.back().empty()) entries.pop_back();
        if (entries.empty()) {
            LastError->SetError(svc::err::kMessage, "导入规则不正确，请检查！");
            return -1;
        }
        progress->Show("正在导入文件，请稍等", 100, "进度");
        shown = true;
        svc::Ref<svc::ICells> cells;
        if (kind == 0) {
            text = globalvars::GetTextService();
            text->Reset();
            if (!text->OpenFile(fileName)) {
                std::string why = text->GetErrorText();
                LastError->SetError(2002018, why.empty() ? "读取文件出错。" : why);
                progress->Close();
                return -1;
            }
            cells = text->GetCells();
        } else {
            auto excel = globalvars::GetExcelService();
            excel->Reset();
            if (!excel->OpenFile(fileName)) {
                std::string why = excel->GetErrorText();
                LastError->SetError(2002018, why.empty() ? "读取文件出错。" : why);
                progress->Close();
                return -1;
            }
            cells = excel->GetSheet()->GetCells();
        }
        // The first entry is a flag, not a column: 1 means the file starts with a heading row.
        // With 1|*证照类型|证照号码 the flag is taken off, zzlxPos becomes 0 and zzhmPos 1, the column
        // numbers later passed to GetCellText.
        const bool header = entries[0] == "1";
        entries.erase(entries.begin());
        int zzlxPos = -1, zzhmPos = -1;
        // Collects the properties of the rule's columns, framed as |A|B|, for the tax calculation
        // and verification of each row. rowChanged further down holds just what its own row set.
        std::string changed = "|";
        for (size_t i = 0; i < entries.size(); ++i) {
            std::string& e = entries[i];
            e.erase(std::remove(e.begin(), e.end(), '*'), e.end());
            e = XsgTrimText(e);
            if (e == "证照类型") zzlxPos = static_cast<int>(i);
            else if (e == "证照号码") zzhmPos = static_cast<int>(i);
            std::string prop = ColumnInfos->PropNameOfCaption(e);
            if (!prop.empty()) changed += prop + "|";
        }
        const std::string calcParams = tim::Funcs()->SetParamValue("", kTaxTagUserChange, changed);
        // Both columns are needed because the key for UpdateNsrInfo is built from them. If both
        // are absent, the message names only 证照类型.
        if (zzlxPos < 0 || zzhmPos < 0) {
            LastError->SetErrorFmt(2002021, "[%s]为必导入列，请重新选择。", {zzlxPos < 0 ? "证照类型" : "证照号码"});
            progress->Close();
            return -1;
        }
        const std::string heading = tim::kReportRule + "\r\n" + GetSDXMName() + " 导入信息\r\n" + tim::kReportRule + "\r\n";
        std::string log;
        const int rows = cells->GetRowCount();
        progress->SetMax(rows);
        int emptyRows = 0, added = 0;
        auto zzlxDict = svcbase::GetZZLXCodeDict();
        std::string label;
        // label is captured by reference, so a message carries the position or person set last.
        // LastError is cleared afterwards to keep one row's message from showing up under the
        // next.
        auto addLog = [&](const std::string& message) {
            log += "\r\n" + label + "\r\n" + message + "\r\n\r\n";
            LastError->Clear();
        };
        // Rows count from 0 here and from 1 in the messages: with a heading, the first data row is
        // 1 and is reported as 行:2.
        for (int row = header ? 1 : 0; row < rows; ++row) {
            progress->SetPosition(row);
            progress->SetCaption(svcbase::Format("正在读取文件[%d/%d]", row, rows));
            label = svcbase::Format("行:%d ", row + 1);
            if (cells->IsRowEmpty(row)) {
                ++emptyRows;
                continue;
            }
            svc::Ref<svc::ITaxItem> item;
            // A failure here ends the reading, whereas the failures below skip just their own row.
            // Items already added stay in the list.
            if (NewTaxItem(item, "0904") != 0) {
                addLog(LastError->GetErrorMsg());
                break;
            }
            item->SetTagParam(kTaxTagEditState, "3");
            item->SetTagParam(kTaxTagSaveType, "INSERT");
            const std::string docType = XsgTrimText(cells->GetCellText(zzlxPos, row));
            const std::string docNo = XsgTrimText(cells->GetCellText(zzhmPos, row));
            // The key is the document type's code, an underscore and the number. The person is
            // settled before the other columns are written, and the column loop passes over these
            // two.
            if (UpdateNsrInfo(zzlxDict->NameToCode(docType) + "_" + docNo, item.get(), 0, false) != 0) {
                addLog(LastError->GetErrorMsg());
                continue;
            }
            DoAfterImportNsrInfo(item.get());
            std::string missing;
            try {
                std::string rowChanged = "|";
                for (size_t i = 0; i < entries.size(); ++i) {
                    const std::string& e = entries[i];
                    if (e == "不导入") continue;
                    // Set before the cell is read, so that an exception while writing the value is
                    // reported with its row, column and caption.
                    label = svcbase::Format("行:%d 列:%d 列名:[%s]", row + 1, static_cast<int>(i) + 1, e);
                    int ci = ColumnInfos->IndexOfCaption(e);
                    if (ci < 0) continue;
                    auto col = ColumnInfos->GetItem(ci);
                    const std::string cell = XsgTrimText(cells->GetCellText(static_cast<int>(i), row));
                    // Gaps are gathered so that one message can name all required columns left
                    // empty. The test stands before both skips below, because it must also cover
                    // the document columns and empty cells.
                    if (col->GetIsMust() && cell.empty()) missing += col->GetCaption() + ",";
                    if (static_cast<int>(i) == zzlxPos || static_cast<int>(i) == zzhmPos) continue;
                    const std::string prop = col->GetPropName();
                    // An empty cell leaves the new item's value alone; SYGS is the exception and
                    // is written even when empty.
                    if (cell.empty() && prop != "SYGS") continue;
                    std::string value = cell;
                    const int type = col->GetColumnType();
                    if (type == 2 || type == 3) {
                        // A cell that is no number counts as 0; prices keep four places.
                        auto number = winsys::Currency::Parse(cell);
                        // The text is brought to a fixed form before it reaches the item: 12.3
                        // becomes 12.3000 for MGJSJG and 12.30 for the other numeric columns.
                        const int places = prop == "MGJSJG" ? 4 : 2;
                        value = (number ? *number : winsys::Currency()).RoundTo(places, kTaxRounding).ToString(places);
                    }
                    SetValueByCaption(item.get(), e, value);
                    rowChanged += prop + "|";
                }
                item->SetTagParam(kTaxTagUserChange, rowChanged);
                DoAfterImportSetValues(item.get());
            } catch (const std::exception& ex) {
                addLog(ex.what());
                continue;
            }
            label = svcbase::Format("行:%d ", row + 1) +
                    svcbase::Format("姓名：%s  证照类型：%s  证照号码：%s", item->GetXM(),
                                    zzlxDict->CodeToName(item->GetZZLX()), item->GetZZHM());
            if (!missing.empty()) {
                // The row stays out; the rows after it are still read.
                missing.pop_back();
                addLog(missing + "必导项目不能为空");
                continue;
            }
            // The list also holds the rows accepted so far, so when keys must be unique, the first
            // of two rows with the same key is kept and the second reported.
            if (items->GetIsUnique() && items->IndexOfKey(item->GetUniqueKey()) >= 0) {
                addLog("该纳税人信息已经存在不能重复导入！");
                continue;
            }
            if (DoUpdateTaxItemBasicDataEx(item.get(), items, 0) != 0) {
                addLog(LastError->GetErrorMsg());
                continue;
            }
            if (item->CalcTax(calcParams) != 0) {
                // The message is taken from the item's own error object, not from the manager's
                // LastError.
                addLog(item->GetLastError()->GetErrorMsg());
                continue;
            }
            DoBeforeImportVerify(item.get());
            std::string caption;
            // A result of -1 keeps the row out. A result of 1 logs its text without line breaks,
            // and the item is still added.
            const int v = VerifyObject(item.get(), caption, calcParams);
            if (v == -1) {
                addLog(LastError->GetErrorMsg());
                continue;
            }
            if (v == 1) addLog(winsys::ReplaceAll(LastError->GetErrorMsg(), "\r\n", ""));
            items->AddTaxItem(item.get());
            ++added;
        }
        if (text) text->Reset();
        // Heading and empty rows do not count as read: 10 rows with a heading and 2 empty ones
        // give 7. The limit of 0 covers an empty file, where the heading would make it -1.
        const int read = std::max((header ? rows - 1 : rows) - emptyRows, 0);
        const std::string summary = tim::kReportRule + "\r\n" +
                                    svcbase::Format("共读取[%d]条信息，其中[%d]条信息正确，可以导入。", read, added) +
                                    "\r\n" + tim::kReportRule + "\r\n";
        progress->Close();
        // Cleared so that an exception while the report is written does not close the view a
        // second time.
        shown = false;
        WriteReportFile(heading + "\r\n" + summary + "\r\n" + log);
        ImportPending = true;
        ImportRowCount = read;
        ImportItemCount = added;
        ImportMillis =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        return 0;
    } catch (const std::exception& e) {
        if (shown) progress->Close();
        if (text) text->Reset();
        return FailWith("DoImportObjects", e);
    }
}

}  // namespace tallyforge
