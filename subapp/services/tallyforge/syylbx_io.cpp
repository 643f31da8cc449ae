// The pension insurance manager's exchanges: the import template merged
// into summaries with a GBK report of every row, the export form filled
// from the records (a failed write is a failure) and the printed list.
#include <exception>
#include <filesystem>
#include <map>
#include <set>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/syylbx_manager.h"
#include "subapp/services/tallyforge/syylbx_shared.h"
#include "subapp/services/tallyforge/syylbx_templates.h"
#include "contracts/services/class_ref.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge {

namespace {

using winsys::Currency;

// Empty text fails here, so a caller with its own wording for a missing value has to test that
// first, as the import does with the verification code. The test goes byte by byte, so full-width
// digits, being several bytes each in UTF-8, fail as well.
bool SyylbxAllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "yyyy年MM月" of a month.
std::string SyylbxMonthText(const std::string& m) {
    // Text that isn't six characters long comes back unchanged, so an odd month appears in the
    // export as it was stored. "201801" gives "2018年01月".
    if (m.size() != 6) return m;
    return m.substr(0, 4) + "年" + m.substr(4, 2) + "月";
}

// "YYYY年MM月DD日" of a "yyyy-MM-dd" text.
std::string SyylbxDayText(const std::string& ymd) {
    // Cuts by fixed position: year at 0, month at 5, day at 8, which makes "2018-02-28" into
    // "2018年02月28日". Shorter text is returned as it is, so the empty dates of an unusable month
    // stay empty.
    if (ymd.size() < 10) return ymd;
    return ymd.substr(0, 4) + "年" + ymd.substr(5, 2) + "月" + ymd.substr(8, 2) + "日";
}

// First and last day of a month as "yyyy-MM-dd".
std::pair<std::string, std::string> SyylbxMonthDays(const std::string& m) {
    // A month of the wrong length gives two empty strings rather than an error.
    if (m.size() != 6) return {};
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // stoi throws when no number can be read from a part. Both callers, the export and the print,
    // run inside a try block that turns this into a failed call.
    int y = std::stoi(m.substr(0, 4)), mo = std::stoi(m.substr(4, 2));
    int last = (mo >= 1 && mo <= 12) ? days[mo - 1] : 30;
    // Leap year rule: 2020 and 2000 have a 29th of February, 1900 has not. "202002" therefore ends
    // on "2020-02-29" and "201802" on "2018-02-28".
    if (mo == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) last = 29;
    std::string head = m.substr(0, 4) + "-" + m.substr(4, 2) + "-";
    return {head + "01", head + (last < 10 ? "0" : "") + std::to_string(last)};
}

}  // namespace

// Reads the sheet row by row, merges each accepted row into the taxpayer's already loaded
// schedule, then verifies every schedule touched. Refused rows end up in the report and do not
// change the result: -1 means the file was missing, unreadable or not the template, while 0 can
// still mean that no row was taken.
int TSYYLBXManager::ImportObjects(const std::string&, const std::string& fileName,
                                  svc::Ref<svc::ISYYLBXSummaryItems>& summaries, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TSYYLBXManager.ImportObjects");
    svc::Ref<svc::IProgressView> holder;
    svc::IProgressView* pv = tim::ProgressOr(progress, holder);
    if (!std::filesystem::exists(winsys::ToNativePath(fileName))) {
        error_->SetErrorFmt(svc::err::kMessage, "您选择的导入文件[%s]不存在！", {fileName});
        return -1;
    }
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    if (!excel->OpenFile(fileName)) {
        std::string why = excel->GetErrorText();
        error_->SetError(svc::err::kMessage, why.empty() ? "读取文件出错。" : why);
        return -1;
    }
    auto cells = excel->GetSheet()->GetCells();
    const auto& tpl = SyylbxImportTemplate();
    std::vector<std::string> header;
    // The columns below are read by fixed number, so a sheet with another layout would put values
    // into the wrong fields. The header cells are compared with the template before any data row
    // is read.
    for (int c = 0; c < tpl.hashedCells; ++c) header.push_back(cells->GetCellText(c, tpl.headerRow));
    if (!InsureHeaderMatches(tpl, header)) {
        error_->SetError(svc::err::kMessage, "您选择的文件非系统模板，请下载系统导入模板进行收入信息填写。");
        return -1;
    }
    const std::string crlf = "\r\n";
    std::string report = tim::kReportRule + crlf + "导入信息" + crlf + tim::kReportRule + crlf;
    // A collection passed in by the caller is reused but emptied. This comes after the file and
    // header checks, so a file refused there leaves the caller's summaries as they were.
    if (!summaries) summaries = NewSummaryItems();
    summaries->Clear();
    error_->Clear();
    // Taxpayer id plus report kind of those turned away as a whole. Later rows with the same key
    // are skipped without another message, so the report names the reason once.
    std::set<std::string> refused;
    std::map<std::string, int> counts;   // rows merged into each summary taken
    const std::string month = SyylbxCurrentMonth();
    const int agent = SyylbxCurrentAgent();
    // Schedules of the current month, loaded once for each report kind before the rows are read. A
    // row can only be merged into a schedule found here; the import creates none itself.
    std::map<std::string, svc::Ref<svc::ISYYLBXSummaryItems>> loaded;
    for (const char* kind : {"SB0603", "SB0611"}) {
        svc::Ref<svc::ISYYLBXQueryCondition> cond = NewQueryCondition();
        cond->SetSDYF(month);
        cond->SetBBLB(kind);
        svc::Ref<svc::ISYYLBXSummaryItems> list, detailOnly;
        svc::Ref<svc::IProgressView> silent(new svcbase::TDefaultProgressView());
        LoadObjects(cond, list, detailOnly, silent.get(), false);
        // A missing list is replaced by an empty one, because the row loop calls Find on it
        // without a null check.
        loaded[kind] = list ? list : NewSummaryItems();
    }
    auto zzlxDict = svcbase::GetZZLXCodeDict();
    InsureNsrFinder finder;
    const int rows = cells->GetRowCount();
    int good = 0;
    pv->Show("正在加载数据，请稍候...", rows, "进度");
    // The loop index counts from zero, while the label in the report adds one so that it matches
    // the row number a user sees in the spreadsheet.
    for (int r = tpl.firstDataRow; r < rows; ++r) {
        pv->SetPosition(r);
        const std::string label = svcbase::Format("行:%d ", r + 1);
        if (cells->IsRowEmpty(r)) continue;
        std::string message;
        try {
            auto cell = [&](int c) { return winsys::Trim(cells->GetCellText(c, r)); };
            const std::string type = cell(3), number = cell(4), name = cell(2);
            const std::string prefix = "【" + name + ":" + number + "】";
            // The lambda is called on the spot so that a failed check can leave the row with a
            // plain return. Each "return void(message = ...)" sets the row's message and stops;
            // the counters at the end are reached only by rows that passed everything.
            [&] {
                if (number.empty()) return void(message = "【证照号码】为空，无法导入。");
                if (type.empty()) return void(message = prefix + "【证照类型】为空，无法导入。");
                // The sheet holds the name of the document type, but taxpayers are looked up by
                // its code. Without the dictionary no name can be translated, so each row that
                // gets this far is refused here.
                if (!zzlxDict || zzlxDict->IndexOfName(type) < 0)
                    return void(message = prefix + "证照类型不符合校验规则，请检查。");
                auto nsr = finder.ByDocument(agent, zzlxDict->NameToCode(type), number);
                if (!nsr) return void(message = prefix + "在系统中不存在，无法导入");
                // A status above zero in the current month bars the taxpayer, even though the
                // document was found.
                if (finder.StatusIn(agent, nsr->GetNSRID(), month) > 0)
                    return void(message = prefix + "为【非正常】状态，无法导入");
                const std::string reportName = cell(0);
                std::string kind = reportName == "扣缴所得税报告表"         ? "SB0603"
                                   : reportName == "特定行业工资薪金报告表" ? "SB0611"
                                                                            : "";
                if (kind.empty()) return void(message = prefix + "【" + reportName + "】" + "不是有效的报表类型");
                auto rec = NewItem("SB0603");
                rec->SetSDYF(month);
                rec->SetNsrItem(nsr.get());
                rec->SetKJYWRID(agent);
                const std::string key = nsr->GetNSRID() + kind;
                // Placed before the checks on the policy columns, so further rows of a refused
                // taxpayer add no complaints about their account, months or amounts.
                if (refused.count(key)) return;
                const std::string account = cell(5), first = cell(6), last = cell(7), code = cell(8);
                if (account.empty()) return void(message = prefix + "【税延养老账号编号】为空，无法导入。");
                rec->SetSYYLZHBH(account);
                if (first.empty()) return void(message = prefix + "【申报扣除月份起】为空，无法导入。");
                rec->SetSBKCYF_Q(first);
                if (last.empty()) return void(message = prefix + "【申报扣除月份止】为空，无法导入。");
                // A SB0603 row covers a single month, so its end month is set to the start month
                // whatever the sheet says. For start 201803 and end 201805, SB0603 stores 201803
                // to 201803 and SB0611 stores 201803 to 201805.
                rec->SetSBKCYF_Z(kind == "SB0603" ? first : last);
                if (code.empty()) return void(message = prefix + "【报税校验码】为空，无法导入。");
                // Digits only: a sign or a point makes no verification code.
                if (!SyylbxAllDigits(code)) return void(message = prefix + "【报税校验码】必须都为数字，无法导入。");
                rec->SetBSJYM(code);
                struct Amount {
                    int col;
                    const char* caption;
                    void (svc::ISYYLBXItem::*set)(Currency);
                };
                // Pairs a column with its caption and setter, so the three amounts share the same
                // checks. The order decides which complaint comes first: the deduction, then the
                // annual and the monthly premium.
                for (const Amount& a : {Amount{11, "本期扣除金额", &svc::ISYYLBXItem::SetBQKCJE},
                                        Amount{9, "年度保费", &svc::ISYYLBXItem::SetNDBF},
                                        Amount{10, "月度保费", &svc::ISYYLBXItem::SetYDBF}}) {
                    std::string text = cells->GetCellText(a.col, r);
                    if (!InsureIsPlainNumber(text)) return void(message = prefix + a.caption + "必须是数字。");
                    Currency v = InsureCellMoney(text);
                    if (v < Currency()) return void(message = prefix + a.caption + "不能小于零。");
                    (rec.get()->*a.set)(v);
                }
                // Has to come before Verify, which chooses the required premium by the report
                // kind. The record was requested as SB0603 for both kinds, and a SB0611 row needs
                // its annual premium, not the monthly one.
                rec->SetBBLB(kind);
                std::string field, why;
                if (rec->Verify(field, why, "") != 0) return void(message = prefix + why);
                auto summary = summaries->Find(nsr.get(), kind);
                // Must be put together exactly like the key in the verification loop below. If the
                // two differed, a dropped schedule would find a count of zero there and its rows
                // would stay in the total.
                const std::string countKey = kind + "_" + nsr->GetZZLX() + "_" + nsr->GetZZHM();
                if (!summary) {
                    // First row of this taxpayer and kind: the loaded schedule is taken over
                    // together with the policies it already holds. Those count towards the limit
                    // of five and are verified along with the imported ones.
                    summary = loaded[kind]->Find(nsr.get(), kind);
                    if (!summary) {
                        report += crlf + label +
                                  svcbase::Format("【%s:%s】", nsr->GetXM(), nsr->GetZZHM()) +
                                  svcbase::Format("对应的纳税人未在%s中填写税延养老保险费，无需填写税延养老保险附表，请检查。",
                                                  reportName) +
                                  crlf;
                        refused.insert(key);
                        return;
                    }
                    summaries->Add(summary.get());
                    counts[countKey] = 0;
                }
                auto items = summary->GetSYYLBXItems();
                // Account number and verification code together identify a policy. Two rows with
                // the same pair leave one policy with the later row's values, and both rows count
                // as good.
                const std::string merge = rec->GetSYYLZHBH() + rec->GetBSJYM();
                bool merged = false;
                // Runs backwards because Delete shifts the items behind the index. Entries with
                // neither account nor code are dropped on the way, and the merged flag keeps a
                // second entry with the same key from being overwritten too.
                for (int i = items->GetCount() - 1; i >= 0; --i) {
                    auto old = items->GetSYYLBXItem(i);
                    std::string oldKey = old->GetSYYLZHBH() + old->GetBSJYM();
                    if (oldKey.empty()) {
                        items->Delete(i);
                    } else if (oldKey == merge && !merged) {
                        old->AssignFrom(rec.get());
                        merged = true;
                    }
                }
                // Tested after the blank entries are gone, and only for a new policy. Four
                // policies and one blank leave room for a fifth; with five real ones, a row that
                // replaces one of them still passes and a sixth is refused.
                if (!merged && items->GetCount() >= 5) {
                    report += crlf + label + svcbase::Format(" 【%s:%s】", nsr->GetXM(), nsr->GetZZHM()) +
                              svcbase::Format("对应的纳税人在%s中税延养老保险附表最多允许添加5条保单明细，请检查。",
                                              reportName) +
                              crlf;
                    refused.insert(key);
                    return;
                }
                if (!merged) items->Add(rec.get());
                ++good;
                ++counts[countKey];
            }();
        } catch (const std::exception& e) {
            // An exception costs only its own row: the text becomes that row's message and the
            // loop goes on.
            message = e.what();
        }
        if (!message.empty()) report += crlf + label + crlf + message + crlf + crlf;
    }
    pv->Close();
    pv->Show("正在校验数据，请稍候...", summaries->GetCount(), "进度");
    // Backwards again, since failing schedules are deleted during the loop.
    for (int i = summaries->GetCount() - 1; i >= 0; --i) {
        pv->SetPosition(summaries->GetCount() - i);
        auto s = summaries->GetSummaryItem(i);
        std::string field;
        // A result of -1 removes the schedule from the import. Other non-zero results are only
        // reported, and the schedule stays.
        int v = VerifyObject(s.get(), field, "False");
        if (v == 0) continue;
        auto nsr = s->GetNSRInfo();
        std::string text = error_->GetErrorMsg();
        // The message gets the taxpayer's name and document number in front unless it already
        // contains the number, so each entry can be traced to a person.
        if (text.find(nsr->GetZZHM()) == std::string::npos)
            text = svcbase::Format("【%s:%s】", nsr->GetXM(), nsr->GetZZHM()) + text;
        report += crlf + text + crlf;
        if (v == -1) {
            // Takes back all rows merged into the dropped schedule: with 10 good rows and 3 of
            // them in this one, 7 remain.
            good -= counts[s->GetBBLB() + "_" + nsr->GetZZLX() + "_" + nsr->GetZZHM()];
            summaries->Delete(i);
        }
    }
    pv->Close();
    try {
        // Put together last, because the number of good rows is known only once the schedules have
        // been verified.
        std::string text = tim::kReportRule + crlf +
                           svcbase::Format("共读取[%d]条信息，其中[%d]条信息正确，可以导入。", std::max(rows - 1, 0),
                                           good) +
                           crlf + tim::kReportRule + crlf + report + crlf;
        error_->Clear();
        // The report travels in the error object although the method returns 0. Callers have to
        // look for the kReportFile code after a successful import as well, and must not take a
        // filled error for a failure.
        error_->SetError(svc::err::kReportFile, tim::WriteReportText(text));
        return 0;
    } catch (const std::exception& e) {
        return Fail("ImportObjects", e);
    }
}

// Fills a copy of the form held in memory and leaves the saving, and the final result, to
// InsureSaveExport. Empty input, a missing or locked template and a locked target file are refused
// before the form is opened.
int TSYYLBXManager::ExportObjects(const std::string& fileName, svc::ISYYLBXItems* items, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TSYYLBXManager.ExportObjects");
    svc::Ref<svc::IProgressView> holder;
    svc::IProgressView* pv = tim::ProgressOr(progress, holder);
    try {
        if (!items || items->GetCount() == 0) {
            error_->SetError(svc::err::kMessage, "没有可导出信息。");
            return -1;
        }
        const auto& tpl = SyylbxExportTemplate();
        const std::string templ = globalvars::GetSubAppInfo()->GetTemplatesPath() + tpl.fileName;
        auto funcs = tim::Funcs();
        if (!std::filesystem::exists(winsys::ToNativePath(templ))) {
            error_->SetErrorFmt(svc::err::kMessage, "出错：在[%s]路径下未找到导出模板。", {templ});
            return -1;
        }
        if (funcs->IsFileInUse(templ)) {
            error_->SetErrorFmt(svc::err::kMessage, "模板文件[%s]正在被使用，请先关闭该模板文件，再进行本操作。", {templ});
            return -1;
        }
        if (std::filesystem::exists(winsys::ToNativePath(fileName))) {
            if (funcs->IsFileInUse(fileName)) {
                error_->SetErrorFmt(svc::err::kMessage, "文件[%s]正在被使用，请先关闭该文件，再进行本操作。",
                                    {std::filesystem::path(fileName).filename().string()});
                return -1;
            }
        }
        auto excel = globalvars::GetExcelService();
        excel->Reset();
        if (!excel->OpenFile(templ)) {
            error_->SetErrorFmt(svc::err::kMessage, "读取模板文件[%s]出错！", {templ});
            return -1;
        }
        auto sheet = excel->GetSheet();
        auto cells = sheet->GetCells();
        const int n = items->GetCount();
        // The form brings spareRows ready-made lines, and only the excess is inserted, below the
        // first data row. If spareRows were 10, 12 records would add 2 lines. Without this, long
        // lists would run into whatever follows the table.
        if (n > tpl.spareRows) sheet->InsertRows(tpl.firstDataRow + 1, n - tpl.spareRows);
        pv->Show("正在导出到Excel文件，请稍等", n, "进度");
        // The period in the title comes from the month of the first record alone, so the list is
        // expected to hold one month.
        auto days = SyylbxMonthDays(items->GetSYYLBXItem(0)->GetSDYF());
        std::string title = cells->GetCellText(0, 1);
        cells->SetCellText(0, 1, winsys::ReplaceAll(title, kInsurePeriodPlaceholder,
                                                    SyylbxDayText(days.first) + "至" + SyylbxDayText(days.second)));
        auto agent = globalvars::GetKjywrInfo();
        // Cell arguments are column first, then row. Without agent information both cells are
        // cleared, which also removes any text the form has there.
        cells->SetCellText(3, 4, agent ? agent->GetKJYWRMC() : std::string());
        cells->SetCellText(7, 4, agent ? agent->GetKJYWRBM() : std::string());
        auto zzlx = svcbase::GetZZLXCodeDict();
        for (int i = 0; i < n; ++i) {
            auto r = items->GetSYYLBXItem(i);
            const int row = tpl.firstDataRow + i;
            cells->SetCellFloat(0, row, i + 1);
            cells->SetCellText(1, row, r->GetXM());
            cells->SetCellText(2, row, zzlx ? zzlx->CodeToName(r->GetZZLX()) : r->GetZZLX());
            cells->SetCellText(3, row, r->GetZZHM());
            cells->SetCellText(4, row, r->GetSYYLZHBH());
            // SB0603 shows one month, "2018年03月"; other kinds show the span, "2018年03月-2018年05月".
            cells->SetCellText(5, row, r->GetBBLB() == "SB0603" ? SyylbxMonthText(r->GetSBKCYF_Q())
                                                                : SyylbxMonthText(r->GetSBKCYF_Q()) + "-" +
                                                                      SyylbxMonthText(r->GetSBKCYF_Z()));
            cells->SetCellText(6, row, r->GetBSJYM());
            cells->SetCellFloat(7, row, r->GetNDBF().ToDouble());
            cells->SetCellFloat(8, row, r->GetYDBF().ToDouble());
            cells->SetCellFloat(9, row, r->GetBQKCJE().ToDouble());
            pv->SetPosition(i + 1);
        }
        return InsureSaveExport(excel.get(), fileName, pv, error_.get());
    } catch (const std::exception& e) {
        pv->Close();
        return Fail("ExportObjects", e);
    }
}

int TSYYLBXManager::PrintObjects(svc::ISYYLBXItems* items, svc::IProgressView*) {
    svcbase::MethodTrace trace("TSYYLBXManager.PrintObjects");
    try {
        error_->Clear();
        if (!items || items->GetCount() == 0) {
            error_->SetError(svc::err::kMessage, "没有可处理的数据！");
            return -1;
        }
        svc::Ref<svc::IMemDataSet> data;
        // A failure while collecting the data is logged with its own text, and the user gets the
        // general message below. The inner try keeps it apart from errors of the printing itself.
        try {
            auto zzlx = svcbase::GetZZLXCodeDict();
            // Called for each record and property name. The document type is stored as a code and
            // is turned into its name for the paper, if the dictionary is available.
            data = InsurePrintDataSet(columns_.get(), items->GetCount(), [&](int k, const std::string& prop) {
                std::string text = items->GetSYYLBXItem(k)->GetPropTextByName(prop);
                return prop == "ZZLX" && zzlx ? zzlx->CodeToName(text) : text;
            });
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TSYYLBXManager.DoCreatePrintDataSet]") + e.what());
            data = nullptr;
        }
        if (!data) {
            error_->SetError(2002020, "创建打印数据集失败！");
            return -1;
        }
        auto first = items->GetSYYLBXItem(0);
        const std::string month = SyylbxCurrentMonth();
        std::pair<std::string, std::string> period;
        // The first record's kind sets the period for the whole list: the current month for
        // SB0603, otherwise January 1 to December 31 of the year InsureAnnualYear returns. Lists
        // of mixed kinds would share one heading.
        if (first->GetBBLB() == "SB0603") {
            period = SyylbxMonthDays(month);
        } else {
            std::string y = InsureAnnualYear(month);
            period = {y + "-01-01", y + "-12-31"};
        }
        std::string message;
        if (!InsurePrintReport(data.get(), SyylbxDayText(period.first), SyylbxDayText(period.second), "rpt_syylbx",
                               "PrinterSet.xml", message)) {
            error_->SetError(2002024, message);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("PrintObjects", e);
    }
}

}  // namespace tallyforge
