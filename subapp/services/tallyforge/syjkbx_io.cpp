// The health insurance manager's exchanges: the seven-column and the
// ten-column imports with a GBK report of every row, the export form (a
// failed write is a failure) and the printed list.
#include <exception>
#include <filesystem>
#include <map>
#include <set>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/syjkbx_manager.h"
#include "subapp/services/tallyforge/syylbx_items.h"
#include "subapp/services/tallyforge/syylbx_shared.h"
#include "subapp/services/tallyforge/syylbx_templates.h"
#include "contracts/services/class_ref.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge {

namespace {

using winsys::Currency;

// Moves health insurance policies between workbooks, item lists and a printed report. Both imports
// open their workbook through SyjkbxOpenTemplate, then check each row inside a lambda; a refused
// row leaves a message for the report and the loop goes on. ImportObjects adds accepted rows to a
// flat list, while ImportObjectsEx groups them into one summary per person and report kind and
// checks the summaries again at the end. Neither import saves anything itself. The public methods
// leave their messages in error_, which the imports also fill on success.
const char* SyjkbxKindOfReport(const std::string& name) {
    if (name == "扣缴所得税报告表") return "SB0603";
    if (name == "特定行业工资薪金报告表") return "SB0611";
    return "";
}

// Rows are counted from 0 in the code and from 1 in messages, so row 2 is reported as "行:3 ".
std::string SyjkbxRowPrefix(int row) { return svcbase::Format("行:%d ", row + 1); }

// Opens the workbook and checks its header; -1 with the message otherwise.
int SyjkbxOpenTemplate(svc::IErrorInfo* error, const std::string& fileName, const InsureTemplate& tpl,
                       svc::Ref<svc::ICells>& cells) {
    if (!std::filesystem::exists(winsys::ToNativePath(fileName))) {
        error->SetErrorFmt(svc::err::kMessage, "您选择的导入文件[%s]不存在！", {fileName});
        return -1;
    }
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    if (!excel->OpenFile(fileName)) {
        std::string why = excel->GetErrorText();
        error->SetError(svc::err::kMessage, why.empty() ? "读取文件出错。" : why);
        return -1;
    }
    // Set before the header is checked, so cells can be filled even when the result is -1; callers
    // must go by the return value.
    cells = excel->GetSheet()->GetCells();
    std::vector<std::string> header;
    // The cell calls take the column first and the row second, here and in the rest of the code
    // below.
    for (int c = 0; c < tpl.hashedCells; ++c) header.push_back(cells->GetCellText(c, tpl.headerRow));
    if (!InsureHeaderMatches(tpl, header)) {
        error->SetError(svc::err::kMessage, "您选择的文件非系统模板，请下载系统导入模板进行收入信息填写。");
        return -1;
    }
    return 0;
}

// The three amounts of a row in the order BQKCJE, NDBF, YDBF; the message
// of the first that is no number or below zero.
bool SyjkbxReadAmounts(svc::ICells* cells, int row, int colBqkcje, int colNdbf, int colYdbf, svc::ISYJKBXItem* rec,
                       std::string& message) {
    // Ties a column to its caption and setter, so that one loop can serve all three amounts. The
    // order of the entries decides which message the user sees when several amounts are wrong.
    struct Amount {
        int col;
        const char* caption;
        void (svc::ISYJKBXItem::*set)(Currency);
    };
    for (const Amount& a : {Amount{colBqkcje, "本期扣除金额", &svc::ISYJKBXItem::SetBQKCJE},
                            Amount{colNdbf, "年度保费", &svc::ISYJKBXItem::SetNDBF},
                            Amount{colYdbf, "月度保费", &svc::ISYJKBXItem::SetYDBF}}) {
        std::string text = cells->GetCellText(a.col, row);
        if (!InsureIsPlainNumber(text)) {
            message = std::string(a.caption) + "必须是数字。";
            return false;
        }
        Currency v = InsureCellMoney(text);
        // Zero is accepted. A refusal here leaves the amounts before it already set in rec, so the
        // callers drop the whole record when the result is false.
        if (v < Currency()) {
            message = std::string(a.caption) + "不能小于零。";
            return false;
        }
        (rec->*a.set)(v);
    }
    return true;
}

std::string SyjkbxDayText(double d) { return svcbase::FormatDateTime("yyyy年mm月dd日", d); }

// A policy without an effective date holds 0 or the minimum date: both
// read as no date.
std::string SyjkbxEffectiveDateText(double d) {
    if (d == 0 || d <= svcbase::kMinDateTime) return std::string();
    return svcbase::FormatDateTime("yyyy-MM-dd", d);
}

}  // namespace

// Reads the rows for one report, bblb, into items. A list passed in is kept and extended, and its
// entries take part in the duplicate and limit checks; an empty reference gets a new list. Returns
// 0 even when rows were refused, and -1 when the workbook, Init or the run as a whole fails.
int TSYJKBXManager::ImportObjects(const std::string& bblb, const std::string& fileName, svc::IProgressView* progress,
                                  svc::Ref<svc::ISYJKBXItems>& items) {
    svcbase::MethodTrace trace("TSYJKBXManager.ImportObjects");
    const auto& tpl = SyjkbxImportTemplate();
    svc::Ref<svc::ICells> cells;
    if (SyjkbxOpenTemplate(error_.get(), fileName, tpl, cells) != 0) return -1;
    try {
        if (Init() != 0) return -1;
        if (!items) items = NewItems();
        svc::Ref<svc::IProgressView> holder;
        svc::IProgressView* pv = tim::ProgressOr(progress, holder);
        const int rows = cells->GetRowCount();
        pv->Show("正在加载数据，请稍候...", rows, "进度");
        const std::string reportName = bblb == "SB0603" ? "扣缴所得税报告表"
                                       : bblb == "SB0611" ? "特定行业工资薪金报告表"
                                                          : "申报明细";
        const std::string month = SyylbxCurrentMonth();
        // month is text of the form yyyymm. "202412" gives "2024" directly; the other months take
        // the year that InsureAnnualYear returns. Only the SB0611 branch below uses the result.
        const std::string year = month.substr(4, 2) == "12" ? month.substr(0, 4) : InsureAnnualYear(month);
        auto zzlx = svcbase::GetZZLXCodeDict();
        // Any kind other than SB0611 is looked up in the SB0603 list, even when reportName has
        // fallen back to "申报明细".
        auto list = bblb == "SB0611" ? nsr0611_ : nsr0603_;
        std::string report = tim::kReportRule + "\r\n导入信息\r\n" + tim::kReportRule + "\r\n";
        for (int r = tpl.firstDataRow; r < rows; ++r) {
            pv->SetPosition(r);
            if (cells->IsRowEmpty(r)) continue;
            std::string message;
            try {
                auto cell = [&](int c) { return winsys::Trim(cells->GetCellText(c, r)); };
                // The lambda lets a check leave the row with a plain return. An empty message
                // afterwards means the row was added; the try around it turns an exception into
                // this row's message, so later rows are still read.
                [&] {
                    const std::string type = cell(1), number = cell(2);
                    if (type.empty() || number.empty()) return void(message = "证照类型[或证照号码]为空，请检查。");
                    if (!zzlx || zzlx->IndexOfName(type) < 0) return void(message = "证照类型不符合校验规则，请检查。");
                    const std::string code = zzlx->NameToCode(type);
                    int at = list ? list->IndexOfZZLXZZHM(code, number) : -1;
                    // The person must be in the list of this report. The search by document only
                    // picks the message: unknown to the current agent altogether, or known but
                    // absent from this report's list. The row is refused either way.
                    if (at < 0) {
                        InsureNsrFinder finder;
                        if (!finder.ByDocument(SyylbxCurrentAgent(), code, number))
                            return void(message = svcbase::Format("不存在当前纳税人[%s]，请检查。", number));
                        return void(message = svcbase::Format("系统无法检索当前企业[%s]对应的纳税人信息，请检查。",
                                                              reportName));
                    }
                    auto rec = NewItem();
                    rec->SetNsrItem(list->GetNsrItem(at).get());
                    const std::string sysbm = cell(3);
                    if (sysbm.empty()) return void(message = "税优识别码为空，请检查。");
                    rec->SetSYSBM(sysbm);
                    // Amounts sit in columns 6, 4 and 5 for BQKCJE, NDBF and YDBF. The helper has
                    // already filled message when it returns false, so a bare return is enough.
                    if (!SyjkbxReadAmounts(cells.get(), r, 6, 4, 5, rec.get(), message)) return;
                    rec->SetBBLB(bblb);
                    rec->SetSDYF(month);
                    // The effective date: the row's own, else that of the
                    // person's saved policy of the same code.
                    double bdsxrq = 0;
                    if (!cell(7).empty()) svcbase::TryStrToDateTime(cell(7), '-', bdsxrq);
                    // 0 stands for "no date yet" and is part of the loop condition: the search
                    // runs only when the row gave no date, passes over saved policies that have
                    // none either, and ends at the first one with a date.
                    for (int i = 0; bdsxrq == 0 && i < allRows_->GetCount(); ++i) {
                        auto saved = allRows_->GetSYJKBXItem(i);
                        if (saved->GetSYSBM() == sysbm && saved->GetNsrItem() &&
                            saved->GetNsrItem()->GetNSRID() == rec->GetNsrItem()->GetNSRID())
                            bdsxrq = saved->GetBDSXRQ();
                    }
                    rec->SetBDSXRQ(bdsxrq);
                    std::string field, why;
                    // Only -1 refuses the row. Any other result lets it through, and a text left
                    // in why is not reported here, unlike in ImportObjectsEx.
                    if (CheckAddObject(rec.get(), why, field) == -1) return void(message = why);
                    // Starts with this row's amount and adds those of the same person, matched by
                    // document type and number, from the rows already in items. The same pass
                    // refuses a code that is already listed, even when it belongs to the same
                    // person.
                    Currency sum = rec->GetBQKCJE();
                    for (int i = 0; i < items->GetCount(); ++i) {
                        auto other = items->GetSYJKBXItem(i);
                        if (other->GetSYSBM() == sysbm)
                            return void(message = svcbase::Format("税优识别码[%s]已经被证照号码[%s]姓名[%s]使用，请检查。",
                                                                  sysbm, other->GetZZHM(), other->GetXM()));
                        if (other->GetZZLX() == rec->GetZZLX() && other->GetZZHM() == rec->GetZZHM())
                            sum += other->GetBQKCJE();
                    }
                    Currency limit = LimitOf(bblb);
                    if (bblb == "SB0611") {
                        // SB0611 covers the whole year, so "202412" gives 2024-01-01 to
                        // 2024-12-31; the other kinds cover just the current month.
                        rec->SetQSRQ(svcbase::StrToDateDefEx(year + "-01-01", 0));
                        rec->SetZZRQ(svcbase::StrToDateDefEx(year + "-12-31", 0));
                    } else {
                        rec->SetQSRQ(tim::MonthStart(month));
                        rec->SetZZRQ(tim::MonthEnd(month));
                    }
                    // Reaching the limit exactly is allowed. With a limit of 200 and 150 already
                    // listed, a row of 50 passes and a row of 60 is refused with a sum of 210.
                    if (sum > limit) return void(message = "累计扣除金额超上限[" + limit.ToString(2) + "]");
                    // Adding comes last, so a refused row neither blocks its code nor counts
                    // towards the sum for the rows after it.
                    items->Add(rec.get());
                }();
            } catch (const std::exception& e) {
                message = e.what();
            }
            if (!message.empty()) report += "\r\n" + SyjkbxRowPrefix(r) + "\r\n" + message + "\r\n\r\n";
        }
        pv->Close();
        // The first figure comes from the sheet's row count less two, not from a count of the rows
        // handled: 12 rows show as 10, blank ones included.
        report += "\r\n" + tim::kReportRule + "\r\n" +
                  svcbase::Format("共读取[%d]条信息，其中[%d]条信息正确，可以导入。", std::max(rows - 2, 0),
                                  items->GetCount()) +
                  "\r\n" + tim::kReportRule + "\r\n";
        error_->Clear();
        // Success also fills error_: the result of WriteReportText travels there under kReportFile
        // while the method returns 0. A caller must judge by the return value and not by whether
        // error_ is empty.
        error_->SetError(svc::err::kReportFile, tim::WriteReportText(report));
        return 0;
    } catch (const std::exception& e) {
        return Fail("ImportObjects", e);
    }
}

// The report kind comes from column 0 of each row, so one workbook can mix both kinds and the
// first parameter is not used. In contrast to ImportObjects, a summary list passed in is emptied
// first.
int TSYJKBXManager::ImportObjectsEx(const std::string&, const std::string& fileName, svc::IProgressView* progress,
                                    svc::Ref<svc::ISYJKBXSummaryItems>& summaries) {
    svcbase::MethodTrace trace("TSYJKBXManager.ImportObjectsEx");
    const auto& tpl = SyjkbxImportExTemplate();
    svc::Ref<svc::ICells> cells;
    if (SyjkbxOpenTemplate(error_.get(), fileName, tpl, cells) != 0) return -1;
    try {
        svc::Ref<svc::IProgressView> holder;
        svc::IProgressView* pv = tim::ProgressOr(progress, holder);
        const int rows = cells->GetRowCount();
        if (!summaries) summaries = NewSummaryItems();
        summaries->Clear();
        error_->Clear();
        // Holds NSRID + kind of people with a refused row. Their later rows of that kind are
        // skipped without another message; rows accepted before the refusal stay in the summary.
        std::set<std::string> refused;
        std::map<std::string, std::string> usedCodes;   // code + kind -> NSRID
        const std::string month = SyylbxCurrentMonth();
        const int agent = SyylbxCurrentAgent();
        std::map<std::string, svc::Ref<svc::ISYJKBXSummaryItems>> loaded;
        // Both kinds are loaded before any row is read, since a row may need either. A failed load
        // counts as an empty list, so rows of that kind are later refused for having no summary.
        for (const char* kind : {"SB0603", "SB0611"}) {
            svc::Ref<svc::ISYJKBXQueryCondition> cond = NewQueryCondition();
            cond->SetSDYF(month);
            cond->SetBBLB(kind);
            svc::Ref<svc::ISYJKBXSummaryItems> list, without;
            svc::Ref<svc::IProgressView> silent(new svcbase::TDefaultProgressView());
            if (LoadObjectsEx(cond.get(), list, without, silent.get(), false) != 0) list = NewSummaryItems();
            loaded[kind] = list;
        }
        // Drops whatever the two loads left in error_, so that a failed load does not show up as
        // the outcome of the import.
        error_->Clear();
        auto zzlx = svcbase::GetZZLXCodeDict();
        InsureNsrFinder finder;
        std::string text;
        int good = 0;
        pv->Show("正在加载数据，请稍候...", rows, "进度");
        for (int r = tpl.firstDataRow; r < rows; ++r) {
            pv->SetPosition(r);
            if (cells->IsRowEmpty(r)) continue;
            const std::string prefix = SyjkbxRowPrefix(r);
            std::string message;
            bool stop = false;
            try {
                auto cell = [&](int c) { return winsys::Trim(cells->GetCellText(c, r)); };
                [&] {
                    const std::string reportName = cell(0);
                    const std::string kind = SyjkbxKindOfReport(reportName);
                    if (kind.empty()) {
                        // An unknown report name ends the whole import with -1 and no report file,
                        // whereas the other row errors only cost the row. Summaries filled by
                        // earlier rows remain in the caller's list.
                        error_->SetError(svc::err::kMessage, prefix + "【" + reportName + "】" + "不是有效的报表类型");
                        stop = true;
                        return;
                    }
                    const std::string type = cell(3), number = cell(4);
                    if (type.empty() || number.empty()) return void(message = "证照类型[或证照号码]为空，请检查。");
                    if (!zzlx || zzlx->IndexOfName(type) < 0) return void(message = "证照类型不符合校验规则，请检查。");
                    auto nsr = finder.ByDocument(agent, zzlx->NameToCode(type), number);
                    if (!nsr) return void(message = svcbase::Format("不存在当前纳税人[%s]，请检查。", number));
                    // Refusals above this line have no key yet, so they do not block the person's
                    // other rows; most refusals below do.
                    const std::string key = nsr->GetNSRID() + kind;
                    if (refused.count(key)) return;
                    svc::Ref<TSYJKBXItem> rec(new TSYJKBXItem());
                    rec->SetNsrItem(nsr.get());
                    rec->SDYF = month;
                    rec->QSRQ = tim::MonthStart(month);
                    rec->ZZRQ = tim::MonthEnd(month);
                    const std::string sysbm = cell(5);
                    if (sysbm.empty()) {
                        refused.insert(key);
                        return void(message = "税优识别码为空，请检查。");
                    }
                    rec->SYSBM = sysbm;
                    svcbase::TryStrToDateTime(cell(6), '-', rec->BDSXRQ);
                    if (!SyjkbxReadAmounts(cells.get(), r, 9, 7, 8, rec.get(), message)) {
                        refused.insert(key);
                        return;
                    }
                    rec->BBLB = kind;
                    std::string field, why;
                    // Three outcomes: -1 refuses the row and blocks the person for this kind, 1
                    // puts the text into the report but goes on with the row, and anything else
                    // passes silently.
                    int check = CheckAddObject(rec.get(), why, field);
                    if (check == -1) {
                        refused.insert(key);
                        return void(message = why);
                    }
                    if (check == 1) text += "\r\n" + prefix + "\r\n" + why + "\r\n";
                    // A code may be used once per kind, without regard to ASCII case: "ab1" and
                    // "AB1" clash within SB0603, but the same code may appear again under SB0611.
                    const std::string codeKey = winsys::AsciiUpper(sysbm) + kind;
                    auto used = usedCodes.find(codeKey);
                    if (used != usedCodes.end()) {
                        // A repeat by the same person is skipped silently and the first row
                        // stands. A repeat by someone else is reported with the holder's details,
                        // and it is the second person who is blocked.
                        if (used->second == nsr->GetNSRID()) return;
                        if (auto holder2 = finder.ById(agent, used->second)) {
                            text += "\r\n" + prefix +
                                    svcbase::Format(" 税优识别码【%s】已被姓名【%s】证照类型【%s】证照号码【%s】使用，请勿重复录入",
                                                    sysbm, holder2->GetXM(), zzlx->CodeToName(holder2->GetZZLX()),
                                                    holder2->GetZZHM()) +
                                    "\r\n";
                            refused.insert(key);
                        }
                        return;
                    }
                    // The first accepted row of a person and kind takes the loaded summary and
                    // empties its details, so the workbook replaces the saved policies. Later rows
                    // find the summary in summaries and must not clear it again, or they would
                    // wipe the rows imported before them.
                    auto summary = summaries->Find(nsr.get(), kind);
                    if (!summary) {
                        summary = loaded[kind]->Find(nsr.get(), kind);
                        if (summary) {
                            summary->GetItems()->Clear();
                            summaries->Add(summary.get());
                        }
                    }
                    // With no loaded summary either, the person has nothing for this insurance in
                    // that report, so there is nothing to attach the policy to.
                    if (!summary) {
                        text += "\r\n" + prefix +
                                svcbase::Format("姓名【%s】证照类型【%s】证照号码【%s】", nsr->GetXM(), type, number) +
                                svcbase::Format("对应的纳税人未在%s中填写商业健康保险费，无需填写商业健康保险附表，请检查。",
                                                reportName);
                        refused.insert(key);
                        return;
                    }
                    auto details = summary->GetItems();
                    bool merged = false;
                    // Runs backwards because Delete shifts the entries behind the deleted one.
                    // Lines without a code are dropped, and at most one line with the same code is
                    // overwritten in place.
                    for (int i = details->GetCount() - 1; i >= 0; --i) {
                        auto d = details->GetSYJKBXItem(i);
                        if (d->GetSYSBM().empty()) {
                            details->Delete(i);
                        } else if (winsys::SameText(d->GetSYSBM(), sysbm) && !merged) {
                            d->Assign(rec.get());
                            merged = true;
                        }
                    }
                    // Checked after the empty lines are gone, so they do not use up places. An
                    // overwritten line adds nothing and passes even at five; a sixth policy is
                    // refused and the five before it stay.
                    if (!merged && details->GetCount() >= 5) {
                        text += "\r\n" + prefix +
                                svcbase::Format(" 姓名【%s】证照类型【%s】证照号码【%s】", nsr->GetXM(), type, number) +
                                svcbase::Format("对应的纳税人在%s中商业健康保险附表最多允许添加5条保单明细，请检查。",
                                                reportName);
                        refused.insert(key);
                        return;
                    }
                    if (!merged) details->Add(static_cast<svc::ISYJKBXItem*>(rec.get()));
                    ++good;
                    // The code is recorded only once the row is in, so a refused row does not
                    // reserve it for its owner.
                    usedCodes[codeKey] = nsr->GetNSRID();
                }();
            } catch (const std::exception& e) {
                message = e.what();
            }
            // The lambda can only end its own row, so the flag carries the decision to end the
            // import out to the loop.
            if (stop) {
                pv->Close();
                return -1;
            }
            if (!message.empty()) text += "\r\n" + prefix + "\r\n" + message + "\r\n\r\n";
        }
        pv->Close();
        // A second pass judges each summary as a whole, after CalcSYJKBXF has run on its final
        // details. It goes backwards because a failing summary is deleted from the list.
        for (int i = summaries->GetCount() - 1; i >= 0; --i) {
            auto s = summaries->GetSummaryItem(i);
            s->CalcSYJKBXF();
            std::string field;
            if (VerifyObject(s.get(), field, true)) continue;
            auto nsr = s->GetNsrItem();
            text += "\r\n" + svcbase::Format("姓名【%s】证照类型【%s】证照号码【%s】", nsr->GetXM(),
                                             zzlx->CodeToName(nsr->GetZZLX()), nsr->GetZZHM()) +
                    error_->GetErrorMsg();
            // Must be read before the delete. The rows of a rejected summary no longer count as
            // good: 7 good rows less a summary of 3 leaves 4.
            good -= s->GetItems()->GetCount();
            summaries->Delete(i);
        }
        // The totals head this report, but they are known only after the second pass; that is why
        // the row messages were gathered in text and are appended here.
        std::string out = tim::kReportRule + "\r\n" +
                          svcbase::Format("共读取[%d]条信息，其中[%d]条信息正确，可以导入。", std::max(rows - 1, 0),
                                          std::max(good, 0)) +
                          "\r\n" + tim::kReportRule + "\r\n" + text + "\r\n";
        error_->Clear();
        error_->SetError(svc::err::kReportFile, tim::WriteReportText(out));
        return 0;
    } catch (const std::exception& e) {
        return Fail("ImportObjectsEx", e);
    }
}

// Fills a copy of the export template in memory, one row per item, and leaves the saving to
// InsureSaveExport. An empty or null list is an error, which also guarantees the first item used
// for the period.
int TSYJKBXManager::ExportObjectsToFile(const std::string& fileName, svc::ISYJKBXItems* items,
                                        svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TSYJKBXManager.ExportObjectsToFile");
    svc::Ref<svc::IProgressView> holder;
    // Obtained outside the try so that the handler at the end can still close it.
    svc::IProgressView* pv = tim::ProgressOr(progress, holder);
    try {
        if (!items || items->GetCount() == 0) {
            error_->SetError(svc::err::kMessage, "没有可导出信息。");
            return -1;
        }
        const auto& tpl = SyjkbxExportTemplate();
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
        // The target need not exist yet; only an existing file is tested for being in use. All
        // these tests come before the Excel service is touched.
        if (std::filesystem::exists(winsys::ToNativePath(fileName)) && funcs->IsFileInUse(fileName)) {
            error_->SetErrorFmt(svc::err::kMessage, "文件[%s]正在被使用，请先关闭该文件，再进行本操作。",
                                {std::filesystem::path(fileName).filename().string()});
            return -1;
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
        // The template already has spareRows lines for data, so only the excess is inserted: with
        // 10 spare lines, 13 items insert 3. Inserting below the first data row pushes what
        // follows the table down instead of overwriting it.
        if (n > tpl.spareRows) sheet->InsertRows(tpl.firstDataRow + 1, n - tpl.spareRows);
        pv->Show("正在导出到Excel文件，请稍等", n, "进度");
        auto first = items->GetSYJKBXItem(0);
        // The period in the title is that of the first item alone; the list is expected to share
        // one period.
        cells->SetCellText(0, 1, winsys::ReplaceAll(cells->GetCellText(0, 1), kInsurePeriodPlaceholder,
                                                    SyjkbxDayText(first->GetQSRQ()) + "至" +
                                                        SyjkbxDayText(first->GetZZRQ())));
        auto agent = globalvars::GetKjywrInfo();
        cells->SetCellText(2, 3, agent ? agent->GetKJYWRMC() : std::string());
        cells->SetCellText(6, 3, agent ? agent->GetSWDJZH() : std::string());
        auto zzlx = svcbase::GetZZLXCodeDict();
        for (int i = 0; i < n; ++i) {
            auto r = items->GetSYJKBXItem(i);
            const int row = tpl.firstDataRow + i;
            cells->SetCellFloat(0, row, i + 1);
            cells->SetCellText(1, row, r->GetXM());
            // Without the code dictionary the raw code is written instead of the name, so the
            // export still goes through.
            cells->SetCellText(2, row, zzlx ? zzlx->CodeToName(r->GetZZLX()) : r->GetZZLX());
            cells->SetCellText(3, row, r->GetZZHM());
            cells->SetCellText(4, row, r->GetSYSBM());
            cells->SetCellText(5, row, SyjkbxEffectiveDateText(r->GetBDSXRQ()));
            // Amounts are written as numbers, not as text, so the workbook can calculate with
            // them.
            cells->SetCellFloat(6, row, r->GetNDBF().ToDouble());
            cells->SetCellFloat(7, row, r->GetYDBF().ToDouble());
            cells->SetCellFloat(8, row, r->GetBQKCJE().ToDouble());
            pv->SetPosition(i + 1);
        }
        return InsureSaveExport(excel.get(), fileName, pv, error_.get());
    } catch (const std::exception& e) {
        pv->Close();
        return Fail("ExportObjectsToFile", e);
    }
}

int TSYJKBXManager::PrintObjects(svc::ISYJKBXItems* items, svc::IProgressView*) {
    svcbase::MethodTrace trace("TSYJKBXManager.PrintObjects");
    try {
        error_->Clear();
        if (!items || items->GetCount() == 0) {
            error_->SetError(svc::err::kMessage, "没有可处理的数据！");
            return -1;
        }
        svc::Ref<svc::IMemDataSet> data;
        try {
            auto zzlx = svcbase::GetZZLXCodeDict();
            // Called with an item index and a column's property name. Two properties differ from
            // their stored text: ZZLX shows the name for its code, and BDSXRQ is blank when there
            // is no date. The rest print as GetPropTextByName gives them.
            data = InsurePrintDataSet(columns_.get(), items->GetCount(), [&](int k, const std::string& prop) {
                auto r = items->GetSYJKBXItem(k);
                if (prop == "ZZLX") {
                    std::string code = r->GetPropTextByName(prop);
                    return zzlx ? zzlx->CodeToName(code) : code;
                }
                if (prop == "BDSXRQ") return SyjkbxEffectiveDateText(r->GetBDSXRQ());
                return r->GetPropTextByName(prop);
            });
        } catch (const std::exception& e) {
            // An exception while building the data is logged and turned into an empty data set, so
            // the user gets the message below and not the one from Fail.
            svcbase::LogMessage(std::string("[TSYJKBXManager.DoCreatePrintDataSet]") + e.what());
            data = nullptr;
        }
        if (!data) {
            error_->SetError(2002020, "创建打印数据集失败！");
            return -1;
        }
        auto first = items->GetSYJKBXItem(0);
        std::string message;
        // As in the export, the printed period is taken from the first item. On failure message
        // holds the reason, which is passed on through error_.
        if (!InsurePrintReport(data.get(), SyjkbxDayText(first->GetQSRQ()), SyjkbxDayText(first->GetZZRQ()), "rpt_sybx",
                               "PrinterSet_sybx.xml", message)) {
            error_->SetError(2002024, message);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("PrintObjects", e);
    }
}

}  // namespace tallyforge
