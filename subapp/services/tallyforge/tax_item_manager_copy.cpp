// TTaxItemManager: copying the rows of an earlier month into the current one
// (refused rows and failed computations reported, all or nothing), and the
// whole-column edit with its report.
#include <stdexcept>

#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/tax_query_condition.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/temp_file_guard.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/deduction_ceilings.h"
#include "subapp/services/tallyforge/tax_item_manager.h"
#include "subapp/services/tallyforge/tax_host.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/wage_pass.h"

namespace tallyforge {

namespace {

// Writes four decimals, then drops trailing zeros and a bare point, so 12.5000 becomes 12.5 and
// 100.0000 becomes 100. The point stops the zero loop, which keeps the zeros of the whole part.
std::string CopyTrimZeros(const winsys::Currency& c) {
    std::string t = c.ToString(4);
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

}  // namespace

// Checks the manager and the month, opens the transaction and leaves the work to
// DoImportFromPreMonth. Returns 0 after a commit, 6 when no row was left to copy and -1 on a
// refusal or an exception. Anything but 0 skips Commit, so the transaction object goes out of
// scope uncommitted.
int TTaxItemManager::ImportFromPreMonth(const std::string& sourceMonth, int option, svc::ITaxItems* target,
                                        svc::IProgressView* progress) {
    svcbase::LogMethodEnter("TTaxItemManager.ImportFromPreMonth");
    int result = -1;
    try {
        TWagePass pass;
        if (!Inited && Init(0) != 0) {
            svcbase::LogMethodLeave("TTaxItemManager.ImportFromPreMonth");
            return -1;
        }
        // A month that is already declared must not receive new rows, so this is tested before the
        // transaction is opened.
        if (MonthDeclared()) {
            LastError->SetErrorFmt(2002004, "发放月份[%s]的数据已经正常申报，不能再重新生成数据！", {CurSdyf()});
            svcbase::LogMethodLeave("TTaxItemManager.ImportFromPreMonth");
            return -1;
        }
        // holder is declared outside the ProgressOr call so that a view placed in it lives as long
        // as pv is used.
        svc::Ref<svc::IProgressView> holder;
        svc::IProgressView* pv = tim::ProgressOr(progress, holder);
        svcbase::TOwnedTransaction tx(tim::Connection().get(), "TTaxItemManager.ImportFromPreMonth");
        result = DoImportFromPreMonth(sourceMonth, option, target, pv);
        if (result == 0) tx.Commit();
    } catch (const std::exception& e) {
        result = FailWith("ImportFromPreMonth", e);
    }
    svcbase::LogMethodLeave("TTaxItemManager.ImportFromPreMonth");
    return result;
}

// Loads the source month into a private list, drops the rows that may not be copied, moves the
// rest to the current month, recomputes them and inserts them. The caller's target is touched at
// the very end, after the save has succeeded.
int TTaxItemManager::DoImportFromPreMonth(const std::string& sourceMonth, int option, svc::ITaxItems* target,
                                          svc::IProgressView* progress) {
    (void)option;
    try {
        std::string month = CurSdyf();
        // Months are compared as text, which gives calendar order because they are six digits with
        // the year first: 202312 is less than 202401. The same month is refused as well as a later
        // one.
        if (!(sourceMonth < month)) {
            LastError->SetErrorFmt(2002026, "不支持从[%s]所得月份数据生成[%s]所得月份明细数据。", {sourceMonth, month});
            return -1;
        }
        auto items = CreateTaxItems();
        auto cond = CreateQueryCondition();
        // Both bounds get the same month, so the query covers that single month.
        cond->SetSDYF_Q(sourceMonth);
        cond->SetSDYF_Z(sourceMonth);
        if (LoadObjects(items.get(), true, nullptr, progress, cond.get(), false) != 0) return -1;
        int loaded = items->GetCount();
        progress->Show("", loaded, "进度");
        // Stops here on an empty month; the code below reads row 0 to choose the deduction
        // standard.
        if (loaded == 0) {
            LastError->SetErrorFmt(svc::err::kMessage, "所得月份[%s]没有[%s]数据，无法复制。", {sourceMonth, GetSDXMName()});
            return -1;
        }
        double start = tim::MonthStart(month), end = tim::MonthEnd(month);
        auto nsrMgr = nsraccess::TaxNsrManager();
        if (!nsrMgr) throw std::runtime_error("纳税人管理服务未提供。");
        auto all = nsrMgr->GetAllNsrItems();
        auto zhcs = svcbase::GetZHCSCodeDict();
        auto zzlx = svcbase::GetZZLXCodeDict();
        // The first row decides for the whole list which deduction standard applies, so the rows
        // loaded here are expected to share one kind of income item.
        bool foreign = items->GetTaxItem(0)->GetSDXM() == "0102";
        winsys::Currency standard = foreign ? zhcs->GetWZSFYKCSBySDYF(month) : zhcs->GetYZSFYKCSBySDYF(month);
        winsys::Currency before = foreign ? zhcs->GetWZSFYKCSBySDYF(sourceMonth) : zhcs->GetYZSFYKCSBySDYF(sourceMonth);
        // The standard is written to the rows just when it differs between the two months.
        // Otherwise a row keeps the FYKCBZ it was stored with.
        bool standardChanged = standard != before;
        auto sys = globalvars::GetSysConfig();
        auto agent = globalvars::GetKjywrInfo();
        // A ceiling the data cannot give is none.
        const auto fundCeiling = HousingFundCeiling(month), annuityCeiling = AnnuityCeiling(month);
        // An absent ceiling becomes zero here, but that zero is not compared with anything: both
        // checks below first test that the optional holds a value.
        const winsys::Currency fundLimit = fundCeiling.value_or(winsys::Currency()).RoundTo(2, kTaxRounding);
        const winsys::Currency annuityLimit = annuityCeiling.value_or(winsys::Currency()).RoundTo(2, kTaxRounding);
        // Decides whether YSBSE survives the copy. It is cleared by default and kept for an
        // administrative institute with the IsCZTFMXMS setting, except in regions whose code
        // starts with 45 once the month reaches GetCZTFMXTXJZYF. The month is compared as a
        // number, so 202405 is 202405.
        bool keepDeclared = false;
        if (agent && agent->GetIsAdminInstitute() && sys->GetIsCZTFMXMS()) {
            std::string region = TaxProvinceCode();
            int monthNo = std::stoi(month);
            keepDeclared = !(region.rfind("45", 0) == 0 && monthNo >= sys->GetCZTFMXTXJZYF());
        }
        std::string refusals;
        int failed = 0;
        // Runs from the last row to the first because refused rows are deleted on the way:
        // Delete(i) shifts just the rows behind i, which are already done. The progress still
        // counts up, since with 10 rows i = 9 shows 1 and i = 0 shows 10.
        for (int i = loaded - 1; i >= 0; --i) {
            progress->SetPosition(loaded - i);
            progress->SetCaption(svcbase::Format("正在重新算税[%d/%d]", loaded - i, loaded));
            auto item = items->GetTaxItem(i);
            // Describes the person for the report, from the attached taxpayer record if there is
            // one and otherwise from the row's own fields. The format needs exactly three text
            // places: name, document type and number.
            auto who = [&](const char* format) {
                auto nsr = item->GetNsrItem();
                std::string xm = nsr ? nsr->GetXM() : item->GetXM();
                std::string type = zzlx->CodeToName(nsr ? nsr->GetZZLX() : item->GetZZLX());
                std::string number = nsr ? nsr->GetZZHM() : item->GetZZHM();
                return svcbase::Format(format, xm, type, number);
            };
            // Notes the reason, removes row i and counts it. Each call has to be followed by
            // continue, because index i no longer means this row afterwards. As the loop runs
            // backwards, the reasons are listed from the last row to the first.
            auto refuse = [&](const std::string& text) {
                refusals += text + "\r\n";
                items->Delete(i);
                ++failed;
            };
            int at = all->IndexOfNSRID(item->GetNSRID());
            if (at < 0) {
                refuse(who("姓名[%s] 证照类型[%s] 证照号码[%s]，该纳税人不存在。"));
                continue;
            }
            auto nsr = all->GetNsrItem(at);
            // Attached before the status checks, so the messages and the later computation use the
            // taxpayer's present record rather than what the old month held.
            item->SetNsrItem(nsr.get());
            if (!nsr->GetSFGY()) {
                refuse(who("姓名[%s] 证照类型[%s] 证照号码[%s]，人员类型为[非雇员]。"));
                continue;
            }
            if (nsr->GetNSRZT() != 0) {
                refuse(who("姓名[%s] 证照类型[%s] 证照号码[%s]，人员状态为[非正常]。"));
                continue;
            }
            // The check applies when the row has the property, a ceiling is known for the month
            // and the configuration does not allow deducting more than the ceiling.
            if (item->HasProp("ZFGJJ") && fundCeiling && !sys->GetCXGJJYXKC()) {
                winsys::Currency fund = tim::MoneyOf(item->GetPropTextByName("ZFGJJ"));
                // Above the limit by more than the 1e-8 the amounts may carry.
                if (fund > fundLimit) {
                    refuse(who("姓名：%s 证照类型：%s 证照号码：%s，") +
                           svcbase::Format("住房公积金超过本地缴存上限[%.2f]，无法复制", fundLimit));
                    continue;
                }
            }
            if (item->HasProp("QTNJ") && annuityCeiling && !sys->GetCXNJYXKC()) {
                // Rounded to two places with the same rounding as the limit, so both sides are
                // compared at one scale.
                winsys::Currency annuity = tim::MoneyOf(item->GetPropTextByName("QTNJ")).RoundTo(2, kTaxRounding);
                if (annuity > annuityLimit) {
                    refuse(who("姓名：%s 证照类型：%s 证照号码：%s，") +
                           svcbase::Format("年金超过本地缴存上限[%.2f]，无法复制", annuityLimit));
                    continue;
                }
            }
            // A row turned down by this hook is counted as failed but adds no text to refusals, so
            // the failure count can be higher than the number of reasons listed.
            if (!DoAcceptPreMonthItem(item.get())) {
                items->Delete(i);
                ++failed;
                continue;
            }
            // The month and its dates are changed before any computation, so that
            // DoCalcPreMonthItem and CalcTax see a row of the current month.
            item->SetSDYF(month);
            item->SetQSRQ(start);
            item->SetZZRQ(end);
            item->SetKJYF(CurKjyf());
            // A result of 0 means the hook has computed the row completely; the new standard, the
            // clearing of YSBSE and the general CalcTax are then skipped. Any other result leads
            // to the general path below.
            if (DoCalcPreMonthItem(item.get()) == 0) continue;
            if (standardChanged) item->SetFYKCBZ(standard);
            if (!keepDeclared) item->SetYSBSE(winsys::Currency());
            if (item->CalcTax("") != 0) {
                std::string why = item->GetLastError()->GetErrorMsg();
                svcbase::LogMessage(svcbase::Format("NSRID[%s]:%s", item->GetNSRID(), why));
                // Unlike a silent drop, the clerk sees which row was not copied and why.
                refuse(who("姓名[%s] 证照类型[%s] 证照号码[%s]，") + "重新算税失败：" + why);
                continue;
            }
        }
        progress->Close();
        // Refused rows are already deleted, so the count of items is the number of rows copied.
        std::string report = tim::kReportRule + "\r\n" + GetSDXMName() + " 复制往月信息\r\n" + tim::kReportRule + "\r\n" +
                             svcbase::Format("成功复制【%d】条，失败【%d】条", items->GetCount(), failed);
        // Both tests are needed: when every failure came from DoAcceptPreMonthItem, failed is
        // above zero while there are no details to print.
        if (failed > 0 && !refusals.empty())
            report += "\r\n" + tim::kReportRule + "\r\n失败明细信息如下：\r\n" + tim::kReportRule + "\r\n" + refusals;
        // With nothing left to save the report still tells why, and the result 6 lets the caller
        // distinguish this from an error.
        if (items->GetCount() == 0) {
            WriteReportFile(report);
            return 6;
        }
        // The report is written after the save, so a failed save returns -1 with the error
        // SaveObjects left and without a report of copied rows.
        if (SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr) != 0) return -1;
        WriteReportFile(report);
        // target is optional. It receives the rows whose save result tag is 1, not simply every
        // row that was passed to SaveObjects.
        if (target)
            for (int i = 0; i < items->GetCount(); ++i) {
                auto item = items->GetTaxItem(i);
                if (item->GetTagParam(kTaxTagSaveResult) == "1") target->AddTaxItem(item.get());
            }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoImportFromPreMonth", e);
    }
}

// --- whole-column edits ---

int TTaxItemManager::ModifyEntireColumn(svc::ITaxItems* items, int column, svc::IProgressView* progress,
                                        const std::string& op, const std::string& operand) {
    try {
        TWagePass pass;
        if (!Inited && Init(0) != 0) return -1;
        // The index is checked and then turned into a caption, and DoModifyEntireColumn looks the
        // column up again by that caption. Captions therefore have to identify a column uniquely
        // for this path to edit the one asked for.
        if (column < 0 || column >= ColumnInfos->GetCount()) {
            LastError->SetErrorFmt(2002041, "列[%s]不存在，请检查。", {std::to_string(column)});
            return -1;
        }
        return ModifyEntireColumn(items, op, ColumnInfos->GetItem(column)->GetCaption(), operand, progress);
    } catch (const std::exception& e) {
        return FailWith("ModifyEntireColumn", e);
    }
}

// Applies the same guards as the copy, then hands over to DoModifyEntireColumn. A null or empty
// list returns 6, and any other failure is reduced to -1. No transaction is opened at this level.
int TTaxItemManager::ModifyEntireColumn(svc::ITaxItems* items, const std::string& op, const std::string& caption,
                                        const std::string& operand, svc::IProgressView* progress) {
    svcbase::LogMethodEnter("TTaxItemManager.ModifyEntireColumn");
    int result = -1;
    try {
        TWagePass pass;
        if (!Inited && Init(0) != 0) {
            svcbase::LogMethodLeave("TTaxItemManager.ModifyEntireColumn");
            return -1;
        }
        if (MonthDeclared()) {
            LastError->SetErrorFmt(2002004, "发放月份[%s]的数据已经正常申报，不能再重新生成数据！", {CurSdyf()});
            svcbase::LogMethodLeave("TTaxItemManager.ModifyEntireColumn");
            return -1;
        }
        if (!items || items->GetCount() == 0) {
            LastError->SetError(svc::err::kMessage, "没有可处理的数据！");
            svcbase::LogMethodLeave("TTaxItemManager.ModifyEntireColumn");
            return 6;
        }
        svc::Ref<svc::IProgressView> holder;
        result = DoModifyEntireColumn(items, op, caption, operand, tim::ProgressOr(progress, holder)) == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        result = FailWith("ModifyEntireColumn", e);
    }
    svcbase::LogMethodLeave("TTaxItemManager.ModifyEntireColumn");
    return result;
}

// Changes one column row by row, recomputing and verifying each row, then saves the rows that
// passed in one call. Rejected rows appear in the report and do not make the method fail; the
// result depends on the save and on the checks made before the loop.
int TTaxItemManager::DoModifyEntireColumn(svc::ITaxItems* items, const std::string& op, const std::string& caption,
                                          const std::string& operand, svc::IProgressView* progress) {
    try {
        int ci = ColumnInfos->IndexOfCaption(caption);
        if (ci < 0) {
            LastError->SetErrorFmt(2002041, "列[%s]不存在，请检查。", {caption});
            return -1;
        }
        auto col = ColumnInfos->GetItem(ci);
        int type = col->GetColumnType();
        std::string prop = col->GetPropName();
        // The four arithmetic operators are the full-width or typographic characters, so an ASCII
        // + or * is refused as unsupported. The equals sign is the ASCII one.
        bool arithmetic = op == "＋" || op == "－" || op == "×" || op == "÷";
        if (op != "=" && !arithmetic) {
            LastError->SetErrorFmt(2002040, "不支持的操作[%s]。", {op});
            return -1;
        }
        // A division by zero is refused before any item is touched.
        if (op == "÷" && (type == 1 || type == 2 || type == 3)) {
            auto d = winsys::Currency::Parse(operand);
            if (d && *d == winsys::Currency()) {
                LastError->SetError(svc::err::kMessage, "除数不能为零，请重新输入。");
                return -1;
            }
        }
        // Collects the rows that passed, and just these go to SaveObjects.
        auto changed = CreateTaxItems();
        std::string report = tim::kReportRule + "\r\n" + GetSDXMName() + " 修改[" + col->GetCaption() + "]信息\r\n" +
                             tim::kReportRule + "\r\n";
        int n = items->GetCount();
        progress->Show("", 100, "进度");
        for (int i = 0; i < n; ++i) {
            // Whole-number percentage: three rows give 33, 66 and 100.
            progress->SetPosition(n ? (i + 1) * 100 / n : 100);
            progress->SetCaption(svcbase::Format("正在修改整列[%d/%d], 请稍等", i + 1, n));
            auto item = items->GetTaxItem(i);
            std::string line = "纳税人[" + item->GetXM() + "]：";
            std::string code = item->GetSDXM();
            // These income items refresh their basic data before the edit. A failure skips the
            // row, and LastError is cleared so that its text does not turn up again in a later
            // message.
            if (code == "0103" || code == "0110" || code == "0107") {
                if (UpdateTaxItemBasicData(item.get(), nullptr, 0) != 0) {
                    report += "\r\n" + line + LastError->GetErrorMsg();
                    LastError->Clear();
                    continue;
                }
            }
            std::string old = GetTextByColumn(item.get(), ci);
            // Arithmetic works on the stored text, not on the displayed one. A zero FYKCBZ of a
            // 0101 row, for example, is displayed as 不减除, which is no number.
            std::string stored = item->HasProp(prop) ? item->GetPropTextByName(prop) : old;
            std::string value;
            if (op == "=") {
                value = operand;
            } else if (type == 1) {
                // Takes the text just when all of it is a whole number; 12a or 3.5 gives the
                // default instead of the leading digits.
                auto whole = [](const std::string& t, int64_t def) {
                    try {
                        size_t used = 0;
                        int64_t v = std::stoll(t, &used);
                        return used == t.size() ? v : def;
                    } catch (const std::exception&) {
                        return def;
                    }
                };
                int64_t cur = whole(stored, 0);
                // An unreadable divisor counts as 1, which leaves the value as it was and keeps
                // the default from being a zero divisor. The division drops the remainder: 7 ÷ 2
                // gives 3.
                int64_t o = whole(operand, op == "÷" ? 1 : 0);
                int64_t r = op == "＋" ? cur + o : op == "－" ? cur - o : op == "×" ? cur * o : cur / o;
                value = std::to_string(r);
            } else if (type == 2 || type == 3) {
                winsys::Currency cur = winsys::Currency::Parse(stored).value_or(winsys::Currency());
                winsys::Currency o = winsys::Currency::Parse(operand).value_or(
                    op == "÷" ? winsys::Currency::FromInt(1) : winsys::Currency());
                winsys::Currency r = op == "＋"   ? cur + o
                                     : op == "－" ? cur - o
                                     : op == "×"  ? cur.Mul(o, kTaxRounding)
                                                  : cur.Div(o, kTaxRounding);
                value = CopyTrimZeros(r);
            } else {
                // The remaining column types can be overwritten with = but have no arithmetic, so
                // the row is reported and left unchanged.
                LastError->SetErrorFmt(2002040, "不支持的操作[%s]。", {op});
                report += "\r\n" + line + LastError->GetErrorMsg();
                LastError->Clear();
                continue;
            }
            // Undoes an edit that failed: puts the stored text back, recomputes so the dependent
            // amounts follow it, and removes the change tag.
            auto restore = [&]() {
                if (item->HasProp(prop)) item->SetPropTextByName(prop, stored);
                item->CalcTax("");
                item->DeleteTagParam(kTaxTagUserChange);
            };
            try {
                // The conversions that refuse a text throw before they store anything, so the row
                // is reported and no restore is made here.
                SetValueByColumn(item.get(), ci, value);
            } catch (const std::exception& e) {
                report += "\r\n" + line + e.what();
                continue;
            }
            // The tag has to be set before CalcTax, since it names the property the user changed.
            // It is removed again once the row is accepted or restored.
            item->SetTagParam(kTaxTagUserChange, prop);
            if (prop != "FYKCBZ") item->SetTagParam(kTaxTagReadOnly, "FYKCBZ");
            if (item->CalcTax("") != 0) {
                // The message is taken before restore(), because restore() runs CalcTax again and
                // that may replace the item's last error.
                line += item->GetLastError()->GetErrorMsg();
                restore();
                report += "\r\n" + line;
                continue;
            }
            std::string field;
            int v = item->Verify(field, "");
            if (v == -1) {
                std::string msg = item->GetLastError()->GetErrorMsg();
                line += msg;
                restore();
                report += "\r\n" + line;
                item->GetLastError()->Clear();
                continue;
            }
            // A result of 1 is a warning: it goes into the report, with its line breaks removed to
            // stay on one line, and the row is still saved. A result of -1 above undoes the edit.
            if (v == 1) {
                std::string msg = item->GetLastError()->GetErrorMsg();
                for (size_t p; (p = msg.find("\r\n")) != std::string::npos;) msg.erase(p, 2);
                report += "\r\n" + line + msg;
                item->GetLastError()->Clear();
            }
            changed->AddTaxItem(item.get());
            item->DeleteTagParam(kTaxTagUserChange);
        }
        progress->Close();
        report += "\r\n" + tim::kReportRule + "\r\n" +
                  svcbase::Format("共处理[%d]条信息，其中成功编辑[%d]条。", n, changed->GetCount()) + "\r\n" +
                  tim::kReportRule + "\r\n";
        progress->Show("正在保存修改, 请稍等", 100, "进度");
        // With no accepted row there is nothing to save, which counts as success, and the report
        // alone explains the outcome.
        int saved = changed->GetCount() > 0 ? SaveObjects(changed.get(), "SAVETYPE=UPDATE;", nullptr) : 0;
        progress->Close();
        std::string outcome;
        if (changed->GetCount() > 0) {
            // SaveObjects answers through LastError: with the code kReportFile the message is the
            // path of a report file, otherwise it is the text itself. The file is GBK and is
            // converted because the text built here is UTF-8.
            if (LastError->GetErrorCode() == svc::err::kReportFile) {
                // The save's own report is folded into this one and goes.
                svcbase::TTempFileGuard saveReport(LastError->GetErrorMsg());
                try {
                    outcome = winsys::GbkToUtf8(svcbase::ReadFileToString(LastError->GetErrorMsg()));
                } catch (const std::exception&) {
                    // A report of the save that cannot be read is left out; the edit's own report
                    // is still written.
                    outcome.clear();
                }
            } else {
                outcome = LastError->GetErrorMsg();
            }
        }
        // Written even after a failed save, so the clerk gets the row messages together with the
        // result -1.
        WriteReportFile(report + "\r\n" + outcome);
        return saved == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        return FailWith("DoModifyEntireColumn", e);
    }
}

}  // namespace tallyforge
