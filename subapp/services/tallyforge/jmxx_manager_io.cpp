// TJMXXManager: the reduction schedule's import template, its import (every
// row checked and reported in a GBK ".~tmp" file) and the export of a
// month's schedule into the export template.
#include <exception>
#include <filesystem>
#include <map>
#include <set>

#include "contracts/services/excel_service.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/tax_nsr_manager.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/jmxx_items.h"
#include "subapp/services/tallyforge/jmxx_manager.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/jmxx_sql.h"
#include "subapp/services/tallyforge/jmxx_templates.h"
#include "subapp/services/tallyforge/tax_host.h"

namespace tallyforge {

namespace {

namespace fs = std::filesystem;


// One accepted spreadsheet row.
struct JmxxImportRow {
    // rowNo is the sheet row as a clerk counts it, so index 1 is stored as "2". The codes have
    // been looked up already, while sdxmText keeps the cell text as typed.
    std::string rowNo, sdxm, jmsx, jmxz, fgzxjid, sdxmText;
    // jmse is the row's own amount after rounding. reportJmse is the full amount of the income row
    // it was matched to, not what is left of it.
    winsys::Currency jmse, reportJmse;
    svc::Ref<svc::INsrItem> nsr;
};

// The accepted rows of one report kind, with its taxpayers in order of
// their first row.
struct JmxxKindRows {
    std::vector<JmxxImportRow> rows;
    // Holds each taxpayer object once. The second import pass walks this list, so records come out
    // in the order the taxpayers first appear in the sheet.
    std::vector<svc::Ref<svc::INsrItem>> persons;
};

// One income row of the tax report against which imported rows are charged. Several sheet rows may
// draw on the same one.
struct JmxxReportSide {
    svc::Ref<svc::IJMSXItem> item;
    winsys::Currency left;   // what the rows matched so far leave of its amount
};

// Trimming here means a cell holding only spaces counts as empty in the blank-row test and in
// every required-field check of the import.
std::string JmxxCell(svc::ICells* cells, int col, int row) { return winsys::Trim(cells->GetCellText(col, row)); }

// Looks at the eight columns of the import template and nothing to the right of them, so a note in
// a ninth column does not turn a blank row into a data row.
bool JmxxRowBlank(svc::ICells* cells, int row) {
    for (int c = 0; c < 8; ++c)
        if (!JmxxCell(cells, c, row).empty()) return false;
    return true;
}

// Picks one line of a newline-separated list by position. A missing line gives an empty string
// instead of an exception, so a code without a name is still written with a blank name cell.
std::string JmxxLines(const std::string& list, int index) {
    auto parts = winsys::Split(list, '\n', true);
    if (index < 0 || index >= static_cast<int>(parts.size())) return {};
    std::string s = parts[static_cast<size_t>(index)];
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
}

// Unlike JmxxLines, this drops empty lines. ExportTemplate pairs codes from here with names from
// JmxxLines by position, so the code list and the name list must run in the same order without
// gaps.
std::vector<std::string> JmxxLineList(const std::string& list) {
    std::vector<std::string> out;
    for (auto s : winsys::Split(list, '\n', false)) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        if (!s.empty()) out.push_back(s);
    }
    return out;
}


}  // namespace

// ---- Template

int TJMXXManager::ExportTemplate(const std::string& templateFile, const std::string& targetFile,
                                 svc::IProgressView* progress) {
    // Copies the template first, then writes the valid pairs of reduction item and nature into the
    // copy. Every failure after the copy is attempted deletes the target, so no half-filled
    // template stays behind. Returns 0 or -1, with the message in error_.
    svcbase::MethodTrace trace("TJMXXManager.ExportTemplate");
    svc::Ref<svc::IProgressView> holder;
    svc::IProgressView* pv = JmxxProgress(progress, holder);
    // Closes the display on every way out, exceptions included. It is declared after holder and so
    // destroyed before it, which keeps a view owned by holder alive while Close runs.
    struct CloseView {
        svc::IProgressView* v;
        ~CloseView() { v->Close(); }
    } closer{pv};
    // The error_code overload keeps remove from throwing over a missing or locked file, which
    // matters because the catch block calls this too.
    auto dropTarget = [&] {
        std::error_code ec;
        fs::remove(targetFile, ec);
    };
    try {
        pv->Show("正在下载减免事项附表模板...", 100, "进度");
        std::error_code ec;
        fs::copy_file(templateFile, targetFile, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            dropTarget();
            error_->SetError(svc::err::kMessage, "减免事项附表模板下载失败，请重试！");
            return -1;
        }
        pv->SetCaption("正在获取减免事项对照有效信息...");
        auto dict = svcbase::GetJMXXCodeDict();
        // A missing dictionary is treated as an empty code list, so the test below covers both
        // cases and dict can be used without a check after it.
        auto codes = dict ? JmxxLineList(dict->GetValidJmsxdmList()) : std::vector<std::string>();
        if (codes.empty()) {
            dropTarget();
            error_->SetError(svc::err::kMessage, "获取减免事项对照有效信息失败！");
            return -1;
        }
        auto names = dict->GetValidJmsxmcList();
        std::vector<std::array<std::string, 4>> entries;
        // Flattens the two levels into one entry per item and nature. An item with three natures
        // gives three entries repeating its code and name; an item with no natures gives none.
        for (size_t i = 0; i < codes.size(); ++i) {
            auto natures = JmxxLineList(dict->GetValidJmxzdmList(codes[i]));
            auto natureNames = dict->GetValidJmxzmcList(codes[i]);
            for (size_t k = 0; k < natures.size(); ++k)
                entries.push_back({codes[i], JmxxLines(names, static_cast<int>(i)), natures[k],
                                   JmxxLines(natureNames, static_cast<int>(k))});
        }
        pv->SetCaption("正在写入减免事项对照有效信息...");
        // The writing has a display of its own, counting the pairs.
        pv->Close();
        pv->Show("正在写入文件，请稍等", 100, "进度");
        pv->SetMax(static_cast<int>(entries.size()));
        auto excel = globalvars::GetExcelService();
        excel->Reset();
        bool ok = excel->OpenFile(targetFile);
        if (ok) {
            auto cells = excel->GetSheet()->GetCells();
            // Entries go downwards from the lookup row, four columns each: item code, item name,
            // nature code, nature name.
            int r = kJmxxLookupRow;
            for (size_t i = 0; i < entries.size(); ++i, ++r) {
                pv->SetPosition(static_cast<int>(i));
                for (int c = 0; c < 4; ++c) cells->SetCellText(kJmxxLookupCol + c, r, entries[i][static_cast<size_t>(c)]);
            }
            // A template that cannot be written is a failure, not a message.
            ok = excel->SaveToFile(targetFile);
            if (ok) pv->SetPosition(pv->GetMax());
        }
        // The error text is read before Reset, and Reset comes before the target is deleted, so
        // the service has finished with the file by then.
        if (!ok) svcbase::LogMessage("[TJMXXManager.WriteTemplateToFile]写文件失败！", excel->GetErrorText());
        excel->Reset();
        if (!ok) {
            dropTarget();
            error_->SetError(svc::err::kMessage, "写入减免事项对照有效信息失败！");
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        dropTarget();
        return Fail("ExportTemplate", e);
    }
}

// ---- Import

int TJMXXManager::ImportJMSXsFromFile(const std::string& fileName, svc::Ref<svc::IJMRecords>& records0603,
                                      svc::Ref<svc::IJMRecords>& records0611, svc::IProgressView* progress) {
    // Works in two passes. The first checks each sheet row alone and matches it to an income row
    // of the report; the second groups accepted rows by taxpayer and income row, checks each group
    // as a whole and adds it to the records. Bad rows go to the report text and do not stop the
    // import.
    svcbase::MethodTrace trace("TJMXXManager.ImportJMSXsFromFile");
    svc::Ref<svc::IProgressView> holder;
    svc::IProgressView* pv = JmxxHostProgress(progress, holder);
    struct CloseView {
        svc::IProgressView* v;
        ~CloseView() { v->Close(); }
    } closer{pv};
    try {
        std::error_code ec;
        if (!fs::is_regular_file(fileName, ec)) {
            error_->SetError(svc::err::kMessage, svcbase::Format("您选择的导入文件[%s]不存在！", fileName));
            return -1;
        }
        auto excel = globalvars::GetExcelService();
        excel->Reset();
        if (!excel->OpenFile(fileName)) {
            std::string why = excel->GetErrorText();
            error_->SetError(svc::err::kMessage, why.empty() ? svcbase::Format("读取文件[%s]出错！", fileName) : why);
            return -1;
        }
        auto cells = excel->GetSheet()->GetCells();
        // Row 0 must carry the eight template headers exactly. These cells are compared untrimmed,
        // so even a stray space in a header rejects the file.
        for (int c = 0; c < 8; ++c)
            if (cells->GetCellText(c, 0) != kJmxxImportHeaders[static_cast<size_t>(c)]) {
                error_->SetError(svc::err::kMessage,
                                 "您选择的文件非系统模板，请下载系统导入模板进行减免事项填写。");
                return -1;
            }
        // Lists handed in by the caller are kept and added to; new ones are made only for null
        // references.
        if (!records0603) records0603 = NewJMRecords();
        if (!records0611) records0611 = NewJMRecords();
        svc::Ref<svc::IJMSXItems> reportItems;
        if (DOGetJMSXLSBItems(reportItems, pv) != 0) {
            // Sets the message left by the failed call again under kMessage, so the caller sees
            // the same error kind as for the other early failures.
            error_->SetError(svc::err::kMessage, error_->GetErrorMsg());
            return -1;
        }
        // The list is completed before any row is read. The matching below keeps pointers into it,
        // and adding an element later could move the storage under them.
        std::vector<JmxxReportSide> side;
        for (int i = 0; i < reportItems->Count(); ++i)
            side.push_back({reportItems->GetItem(i), reportItems->GetItem(i)->GetReportJMSE()});

        std::string month = globalvars::GetSBInfo()->GetSDYF();
        int agent = CurrentAgent();
        auto zzlxDict = svcbase::GetZZLXCodeDict();
        auto sdxmDict = svcbase::GetSDXMCodeDict();
        auto jmxxDict = svcbase::GetJMXXCodeDict();
        auto persons = nsraccess::TaxNsrManager()->GetAllNsrItems();
        int readCount = 0, okCount = 0;
        std::string log, prefix;
        // prefix is captured by reference, so each message starts with whatever row or taxpayer
        // label was set last. It must be set before any check that can report.
        auto err = [&](const std::string& m) { log += "\r\n" + prefix + m + "\r\n"; };
        auto empty = [&](const char* col) { err(svcbase::Format("【%s】项为空，无法导入，请检查。", col)); };
        auto invalid = [&](const char* col, const std::string& v) {
            err(svcbase::Format("【%s】项数据不合法，无法导入，请检查。[%s]", col, v));
        };
        JmxxKindRows kinds[2];
        int rowCount = cells->GetRowCount();
        pv->Show("正在加载数据，请稍候...", rowCount - 1, "进度");
        for (int row = 1; row < rowCount; ++row) {
            pv->SetPosition(row);
            // Blank rows are skipped before readCount goes up, so gaps in the sheet do not show up
            // as read but rejected.
            if (JmxxRowBlank(cells.get(), row)) continue;
            ++readCount;
            prefix = svcbase::Format("行:%d ", row + 1);
            // The try block covers one row, so an exception is logged under that row's number and
            // the loop goes on with the next.
            try {
                std::string bb = JmxxCell(cells.get(), 0, row), xm = JmxxCell(cells.get(), 1, row),
                            zzlxText = JmxxCell(cells.get(), 2, row), zzhm = JmxxCell(cells.get(), 3, row),
                            sdxmText = JmxxCell(cells.get(), 4, row), jmsxText = JmxxCell(cells.get(), 5, row),
                            jmxzText = JmxxCell(cells.get(), 6, row), jmseText = JmxxCell(cells.get(), 7, row);
                // The checks follow the column order, and each failure leaves the row at once. A
                // row therefore gets one message at most in this pass, and later checks can rely
                // on the earlier values.
                int kind;
                if (bb.empty()) { empty("报表类别"); continue; }
                if (bb == "扣缴所得税报告表") kind = 0;
                else if (bb == "特定行业工资薪金报告表") kind = 1;
                else { invalid("报表类别", bb); continue; }
                if (zzlxText.empty()) { empty("证照类型"); continue; }
                std::string zzlx = zzlxDict ? zzlxDict->NameToCode(zzlxText) : "";
                if (zzlx.empty()) { invalid("证照类型", zzlxText); continue; }
                if (zzhm.empty()) { empty("证照号码"); continue; }
                // Taxpayers are found by document type and number. The name cell is not compared;
                // it is only quoted in messages.
                int at = persons ? persons->IndexOfZZLXZZHM(zzlx, zzhm) : -1;
                svc::Ref<svc::INsrItem> nsr = at >= 0 ? persons->GetNsrItem(at) : svc::Ref<svc::INsrItem>();
                if (!nsr) { err(svcbase::Format("【%s：%s】在系统中不存在，无法导入", xm, zzhm)); continue; }
                if (nsr->GetNSRZT() != 0) { err(svcbase::Format("【%s：%s】为【非正常】状态，无法导入", xm, zzhm)); continue; }
                if (kind == 1 && !nsr->GetSFTDHY()) {
                    err(svcbase::Format("【%s：%s】非特定行业人员，无需填写特定行业减免事项附表", xm, zzhm));
                    continue;
                }
                if (sdxmText.empty()) { empty("所得项目"); continue; }
                // For the specific-industry report the income item is fixed at 0106 whatever the
                // cell says, though the cell must not be empty. The other report looks the typed
                // name up.
                std::string sdxm = kind == 1 ? JmxxCode("0106") : (sdxmDict ? sdxmDict->NameToCode(sdxmText) : "");
                if (sdxm.empty()) { invalid("所得项目", sdxmText); continue; }
                if (sdxm == JmxxCode("0501")) { err("稿酬所得对应的减免事项由系统自动生成，无需导入。"); continue; }
                if (jmsxText.empty()) { empty("减免事项"); continue; }
                // The cell may hold the item's name or its code. The name is tried first, and the
                // text is taken as a code only if the dictionary knows a name for it. Without a
                // dictionary jmsx stays empty and the row is refused, so the lookups of the nature
                // below can use jmxxDict directly.
                std::string jmsx = jmxxDict ? jmxxDict->GetJmsxdmByJmsxmc(jmsxText) : "";
                if (jmsx.empty() && jmxxDict && !jmxxDict->GetJmsxmcByJmsxdm(jmsxText).empty()) jmsx = jmsxText;
                if (jmsx.empty()) { invalid("减免事项", jmsxText); continue; }
                if (jmxzText.empty()) { empty("减免性质"); continue; }
                std::string jmxz = jmxxDict->GetJmxzdmByJmxzmc(jmsx, jmxzText);
                if (jmxz.empty() && !jmxxDict->GetJmxzmcByJmxzdm(jmsx, jmxzText).empty()) jmxz = jmxzText;
                if (jmxz.empty()) { invalid("减免性质", jmxzText); continue; }
                if (jmseText.empty()) { empty("减免税额"); continue; }
                auto amount = winsys::Currency::Parse(jmseText);
                if (!amount) { err("【减免税额】必须是数字。"); continue; }
                // Rounded to two places before any comparison, so the sign test, the matching and
                // the group total all work on the same figure.
                winsys::Currency jmse = TaxRoundTo(2, *amount);
                if (jmse < winsys::Currency()) { err("【减免税额】不能小于零。"); continue; }
                // The income row: with several rows of one item, the one whose
                // remaining amount the row fits (exactly first), else the first.
                JmxxReportSide* match = nullptr;
                JmxxReportSide* fits = nullptr;
                JmxxReportSide* first = nullptr;
                // Say two income rows of one item have 300.00 and 500.00 left. A sheet row of
                // 500.00 takes the second as an exact match; a following 200.00 fits the first and
                // leaves 100.00; a later 100.00 then matches that exactly. The outcome depends on
                // the order of the sheet rows.
                for (auto& s : side) {
                    if (s.item->GetSDYF() != month || s.item->GetSDXM() != sdxm ||
                        JmxxNsrid(s.item->GetNsrItem().get()) != nsr->GetNSRID())
                        continue;
                    if (!first) first = &s;
                    if (!match && s.left == jmse && !s.left.IsZero()) match = &s;
                    if (!fits && jmse <= s.left && !s.left.IsZero()) fits = &s;
                }
                JmxxReportSide* chosen = match ? match : fits ? fits : first;
                winsys::Currency reportJmse = chosen ? chosen->item->GetReportJMSE() : winsys::Currency();
                // Also true when no income row was found, because the amount then defaults to
                // zero. Past this point chosen is not null.
                if (reportJmse.IsZero()) {
                    err(svcbase::Format("【%s：%s】未在【%s】中填写减免税额，无需填写减免事项附表", xm, zzhm, sdxmText));
                    continue;
                }
                // Compares with the full reported amount, not the remainder. Against a reported
                // 300.00, two rows of 200.00 both pass here; the group total of 400.00 is what
                // fails in the second pass.
                if (jmse > reportJmse) {
                    err(svcbase::Format("【%s：%s】填写的减免税额【%s】大于了【%s】中填写的减免税额【%s】,无法导入", xm,
                                        zzhm, jmse.ToString(2), JmxxSdxmName(chosen->item->GetSDXM()),
                                        reportJmse.ToString(2)));
                    continue;
                }
                // The remainder can fall below zero when the row was given to the first income row
                // as a fallback. Such an income row no longer counts as an exact or fitting match
                // for later rows.
                chosen->left -= jmse;
                // The values are assigned by position, so their order has to follow the field
                // order of JmxxImportRow.
                JmxxImportRow r{std::to_string(row + 1), sdxm, jmsx, jmxz, chosen->item->GetFGZXJID(), sdxmText,
                                jmse, reportJmse, nsr};
                auto& k = kinds[kind];
                k.rows.push_back(r);
                bool known = false;
                // Taxpayers are compared by object, not by ID, here and in the grouping below.
                // This relies on GetNsrItem returning the same object each time for one index.
                for (auto& p : k.persons) known = known || p.get() == nsr.get();
                if (!known) k.persons.push_back(nsr);
            } catch (const std::exception& e) {
                err(e.what());
            }
        }
        pv->SetCaption("正在校验数据，请稍候...");
        // Grouping waits until all rows are read, since rows of one income row may lie anywhere in
        // the sheet and the total is only meaningful once complete.
        for (int kind = 0; kind < 2; ++kind) {
            auto& k = kinds[kind];
            auto& target = kind == 0 ? records0603 : records0611;
            for (auto& person : k.persons) {
                // One record per income row of the taxpayer, in order of first row.
                std::vector<std::pair<std::string, std::string>> rowKeys;
                for (auto& r : k.rows) {
                    if (r.nsr.get() != person.get()) continue;
                    // The income item and the FGZXJID of the matched report row together identify
                    // a record, so a taxpayer with two income rows of one item gets two records.
                    std::pair<std::string, std::string> key{r.sdxm, r.fgzxjid};
                    bool seen = false;
                    for (auto& x : rowKeys) seen = seen || x == key;
                    if (!seen) rowKeys.push_back(key);
                }
                for (auto& key : rowKeys) {
                    auto rec = NewJMRecord();
                    std::string rowList, dupMsg, lastRow, itemName;
                    std::vector<const JmxxImportRow*> members;
                    for (auto& r : k.rows) {
                        if (r.nsr.get() != person.get() || r.sdxm != key.first || r.fgzxjid != key.second) continue;
                        if (members.empty()) {
                            rec->SetKJYWRID(agent);
                            rec->SetNsrItem(person.get());
                            rec->SetFGZXJID(r.fgzxjid);
                            rec->SetSDXM(r.sdxm);
                            rec->SetSDYF(month);
                            rec->SetJMSE(r.jmse);
                        } else {
                            // The total takes in duplicate rows as well, although they add no
                            // detail. This has no effect on the result, because a group with a
                            // duplicate is refused before the total is checked.
                            rec->SetJMSE(rec->GetJMSE() + r.jmse);
                        }
                        rowList += (rowList.empty() ? "" : ",") + r.rowNo;
                        lastRow = r.rowNo;
                        const JmxxImportRow* dup = nullptr;
                        // Two rows are duplicates when both item and nature agree; the same item
                        // with another nature is a separate detail. Only the first clash found in
                        // the group is kept for the message.
                        for (auto* m : members)
                            if (!dup && m->jmsx == r.jmsx && m->jmxz == r.jmxz) dup = m;
                        members.push_back(&r);
                        if (dup) {
                            if (dupMsg.empty())
                                dupMsg = svcbase::Format("在行%s和行%s中填写了相同的减免事项，请合并后导入。", dup->rowNo,
                                                         r.rowNo);
                            continue;
                        }
                        auto d = rec->NewJMSXItem();
                        d->SetJMSX(r.jmsx);
                        d->SetJMXZ(r.jmxz);
                        d->SetJMSE(r.jmse);
                        d->SetReportJMSE(r.reportJmse);
                        rec->GetJMSXItems()->Add(d.get());
                    }
                    if (members.empty()) continue;
                    // From here messages are labelled with the group's last row and the taxpayer.
                    // For rows 2, 3 and 5 the label shows row 5, while rowList gives "2,3,5".
                    prefix = svcbase::Format("行:%s 【%s:%s】", lastRow, person->GetXM(), person->GetZZHM());
                    auto details = rec->GetJMSXItems();
                    int n = details->Count();
                    // Must come before the count check, since n leaves duplicates out and would be
                    // too low.
                    if (!dupMsg.empty()) {
                        err(dupMsg);
                        continue;
                    }
                    // The limit applies to one income row, not to the taxpayer. A sixth detail
                    // refuses the whole group, not just the surplus row.
                    if (n > 5) {
                        err(svcbase::Format("共填写了【%d】条减免事项[行:%s]，系统最多支持添加5条，请修改", n, rowList));
                        continue;
                    }
                    // The details must add up exactly to the reported amount: 300.00 and 200.00
                    // pass against 500.00, 300.00 and 100.00 do not. The first detail can stand
                    // for the group because its rows were matched to the same income row.
                    if (rec->GetJMSE() != details->GetItem(0)->GetReportJMSE()) {
                        err(svcbase::Format("共填写了【%d】条减免事项[行:%s]，但总减免税额与【%s】中的减免税额不一致，无法导入",
                                            n, rowList, JmxxSdxmName(rec->GetSDXM())));
                        continue;
                    }
                    if (Verify(rec.get()) != 0) {
                        std::string m = error_->GetErrorMsg();
                        auto at = m.find("定额[");
                        if (at != std::string::npos) {
                            auto end = m.find(']', at);
                            // The marker takes 7 bytes in UTF-8, so the quota starts at at + 7.
                            // With the marker at 0 and a quota of 1000, the closing bracket is at
                            // byte 11 and the length is 11 - 0 - 7 = 4. Without a closing bracket
                            // the rest of the message is taken.
                            std::string q = m.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
                            err(svcbase::Format("的[残疾、孤老、烈属减征个人所得税]减免税额超过定额[%s]，请修改。[行:%s]", q,
                                                rowList));
                        }
                        // Clears what Verify left in error_, since its failure concerns this group
                        // and not the import as a whole.
                        error_->Clear();
                        continue;
                    }
                    // Adds the number of details, not one per record. Groups with duplicates are
                    // gone by now, so this equals the number of sheet rows and can be set against
                    // readCount.
                    okCount += n;
                    target->Add(rec.get());
                }
            }
        }
        std::string report = tim::kReportRule + "\r\n减免事项附表 导入信息\r\n" + tim::kReportRule + "\r\n";
        report += "\r\n" + tim::kReportRule + "\r\n" +
                  svcbase::Format("共读取[%d]条信息，其中[%d]条信息正确，可以导入。", readCount, okCount) + "\r\n" +
                  tim::kReportRule + "\r\n";
        report += log.empty() ? "\r\n" : "\r\n错误信息如下：\r\n" + log;
        error_->Clear();
        // On success error_ carries the result of WriteReportText under kReportFile. A return of 0
        // means the import ran to its end, not that every row was accepted.
        error_->SetError(svc::err::kReportFile, tim::WriteReportText(report));
        return 0;
    } catch (const std::exception& e) {
        return Fail("ImportJMSXsFromFile", e);
    }
}

// ---- Export

int TJMXXManager::ExportObjects(svc::IJMSXItems* jmsxItems, svc::ISSXDItems* ssxdItems, const std::string& fileName,
                                const std::string& bblb) {
    // Fills the template from the detail rows to the summary and saves it as fileName. Rows are
    // inserted and deleted as it goes, so the order of the steps decides which row numbers are
    // valid at each point.
    svcbase::MethodTrace trace("TJMXXManager.ExportObjects");
    svc::Ref<svc::IExcelService> excel;
    // Once the template is open the target file is written whatever comes,
    // so a failed export still leaves the clerk the template to fill.
    auto saveAsIs = [&] {
        // Catches and logs its own exceptions, because it also runs inside the catch block below,
        // where a second one would hide the first failure from the caller.
        try {
            if (excel && !excel->SaveToFile(fileName))
                svcbase::LogMessage("[TJMXXManager.ExportObjects]", excel->GetErrorText());
            if (excel) excel->Reset();
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TJMXXManager.ExportObjects]") + e.what());
        }
    };
    try {
        std::string tpl = globalvars::GetSubAppInfo()->GetTemplatesPath() + kJmxxExportTemplate;
        std::error_code ec;
        if (!fs::is_regular_file(tpl, ec)) {
            error_->SetError(svc::err::kMessage, "减免信息导出模板不存在");
            return -1;
        }
        excel = globalvars::GetExcelService();
        excel->Reset();
        if (!excel->OpenFile(tpl)) {
            error_->SetError(svc::err::kMessage, "读取减免信息导出模板失败：" + excel->GetErrorText());
            excel->Reset();
            excel = nullptr;
            return -1;
        }
        // A null list counts as empty. If both are empty the bare template is still saved, but the
        // call returns -1.
        int nj = jmsxItems ? jmsxItems->Count() : 0, ns = ssxdItems ? ssxdItems->Count() : 0;
        if (nj == 0 && ns == 0) {
            saveAsIs();
            error_->SetError(svc::err::kMessage, "减免事项和税收协定列表均为0。");
            return -1;
        }
        auto sheet = excel->GetSheet();
        auto cells = sheet->GetCells();
        // The rows below the detail template row must exist for insertions.
        if (cells->GetRowCount() <= kJmxxExpDetailRow + 1) cells->SetCellText(0, kJmxxExpDetailRow + 1, "");
        // The first item's month stands for the whole export, so both lists should hold items of a
        // single month.
        std::string month = nj > 0 ? jmsxItems->GetItem(0)->GetSDYF() : ssxdItems->GetItem(0)->GetSDYF();
        auto cfg = globalvars::GetSysConfig();
        std::string area;
        if (auto pm = globalvars::GetPlatformManager()) area = pm->GetRegionCode().substr(0, 2);
        // Selects how treaty items are grouped and worded below. Without a system configuration
        // the connection test counts as not connected, and without a platform manager area stays
        // empty, which leaves the new layout on.
        bool newLayout = !(cfg && cfg->GetConnectedBIMS()) && area != "50" && area != "14";
        // The tax period: the month, or for the specific-industry report the
        // year before, except for December.
        int y = std::stoi(month.substr(0, 4)), m = std::stoi(month.substr(4, 2));
        std::string from, to;
        auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
        if (bblb == "SB0611") {
            // For 202405 the period is the whole of 2023; for 202412 it is the whole of 2024.
            if (m != 12) --y;
            from = std::to_string(y) + "年01月01";
            to = std::to_string(y) + "年12月31日";
        } else {
            from = std::to_string(y) + "年" + two(m) + "月01";
            // The last day is worked out from the month, so 202402 ends on day 29 and 202302 on
            // day 28.
            std::string last = svcbase::FormatDateTime("dd", TaxLastDayOfMonth(month));
            to = std::to_string(y) + "年" + two(m) + "月" + last + "日";
        }
        cells->SetCellText(0, kJmxxExpPeriodRow,
                           "税款所属期：" + from + "至" + to + std::string(39, ' ') + "金额单位：人民币元（列至角分）");
        auto agent = globalvars::GetKjywrInfo();
        cells->SetCellText(2, kJmxxExpAgentRow, agent ? agent->GetKJYWRMC() : "");
        cells->SetCellText(7, kJmxxExpAgentRow, agent ? agent->GetSWDJZH() : "");
        auto zzlx = svcbase::GetZZLXCodeDict();
        auto dict = svcbase::GetJMXXCodeDict();
        // Fills the name, document type and document number columns for both detail loops. A null
        // taxpayer leaves them blank and the row is still written.
        auto person = [&](svc::INsrItem* nsr, int r) {
            cells->SetCellText(2, r, nsr ? nsr->GetXM() : "");
            cells->SetCellText(3, r, nsr && zzlx ? zzlx->CodeToName(nsr->GetZZLX()) : "");
            cells->SetCellText(4, r, nsr ? nsr->GetZZHM() : "");
        };
        int r = kJmxxExpDetailRow;
        // Details are written before the summary. The summary's row numbers do not depend on the
        // number of details, so it stands above them, and its insertions would shift the detail
        // row away from kJmxxExpDetailRow.
        for (int i = 0; i < nj; ++i, ++r) {
            auto it = jmsxItems->GetItem(i);
            sheet->InsertRows(r, 1);
            sheet->MergeCells(5, r, 7, r);
            // The running number comes from the row position, so it starts at 1 only with the
            // detail row at 12. The offset has to change together with kJmxxExpDetailRow.
            cells->SetCellText(1, r, std::to_string(r - 11));
            person(it->GetNsrItem().get(), r);
            cells->SetCellText(5, r, dict ? dict->GetJmsxmcByJmsxdm(it->GetJMSX()) : it->GetJMSX());
            cells->SetCellText(8, r, it->GetJMSE().ToString(2));
        }
        // r is not reset, so treaty items follow directly below the reduction items and the
        // numbering runs on.
        for (int i = 0; i < ns; ++i, ++r) {
            auto it = ssxdItems->GetItem(i);
            sheet->InsertRows(r, 1);
            sheet->MergeCells(5, r, 7, r);
            cells->SetCellText(1, r, std::to_string(r - 11));
            person(it->GetNsrItem().get(), r);
            cells->SetCellText(5, r, newLayout && dict ? dict->GetTreatyJmsxmcByPair(it->GetXDNR(), it->GetSSXDJMSXDM())
                                                       : it->GetSSXDMCJTK());
            cells->SetCellText(8, r, it->GetJMSE().ToString(2));
        }
        // Each insertion pushed the unused template row down by one, so it now sits at r, right
        // after the last detail.
        sheet->DeleteRows(r, r);
        int totalCount = 0;
        winsys::Currency totalSum;
        auto codes = DoGetJMSXCodeList(jmsxItems, {"JMSX"});
        int k = 0;
        for (const auto& code : codes) {
            // Each code is inserted below the previous one, which keeps the template row of this
            // block just under the codes until it is deleted further down.
            int row = kJmxxExpItemSumRow + k;
            sheet->InsertRows(row, 1);
            sheet->MergeCells(2, row, 6, row);
            int n = 0;
            winsys::Currency s;
            jmsxItems->SumJMSE(code, "", n, s);
            cells->SetCellText(1, row, std::to_string(k + 1));
            cells->SetCellText(2, row, dict ? dict->GetJmsxmcByJmsxdm(code) : code);
            cells->SetCellText(7, row, std::to_string(n));
            cells->SetCellText(8, row, s.ToString(2));
            totalCount += n;
            totalSum += s;
            ++k;
        }
        int mCodes = k;
        // These names set what makes a treaty group: agreement, clause code and clause text in the
        // new layout, agreement and one combined text in the other.
        std::vector<std::string> names = newLayout ? std::vector<std::string>{"XDNR", "SSXDDM", "SSXDTK"}
                                                   : std::vector<std::string>{"XDNR", "SSXDMCJTK"};
        auto combos = DoGetSSXDCodeList(ssxdItems, names);
        int t = 0;
        for (const auto& combo : combos) {
            auto f = winsys::Split(combo, '|', true);
            // The older layout yields two fields, so resizing adds an empty third one and f[2] can
            // be read in both cases.
            f.resize(3);
            int n = 0;
            winsys::Currency s;
            if (newLayout)
                ssxdItems->SumJMSEByClause(f[0], f[1], f[2], "", "", n, s);
            else
                ssxdItems->SumJMSE(f[0], "", f[1], n, s);
            // The offset 8 still counts the template row left under the codes. With two codes the
            // first treaty row goes in at 10.
            int row = mCodes + 8 + t;
            sheet->InsertRows(row, 1);
            sheet->MergeCells(4, row, 6, row);
            // Continues the numbering of the code rows: with two codes, row 10 gives number 3.
            cells->SetCellText(1, row, std::to_string(row - 7));
            cells->SetCellText(3, row, dict ? dict->GetXdnrmcByXdnrdm(f[0]) : f[0]);
            cells->SetCellText(4, row, newLayout ? (dict ? dict->GetSsxdmcBySsxddm(f[1]) : f[1]) + f[2] : f[1]);
            cells->SetCellText(7, row, std::to_string(n));
            cells->SetCellText(8, row, s.ToString(2));
            totalCount += n;
            totalSum += s;
            ++t;
        }
        int nCombos = t;
        // Removes the two leftover template rows, upper one first; the second index already allows
        // for that shift. With two codes and three treaty groups, row 9 goes, the groups move from
        // 10-12 to 9-11, then row 12 goes and the total row takes its place at 12.
        sheet->DeleteRows(mCodes + 7, mCodes + 7);
        sheet->DeleteRows(mCodes + nCombos + 7, mCodes + nCombos + 7);
        int total = mCodes + nCombos + 7;
        cells->SetCellText(7, total, std::to_string(totalCount));
        cells->SetCellText(8, total, totalSum.ToString(2));
        // Merging waits until the deletions are done, because total and the block limits are right
        // only for the final rows.
        sheet->MergeCells(0, kJmxxExpSummaryRow, 0, total);
        if (nCombos > 0) {
            // The treaty label spans the rows of all groups, 9 to 11 in the case of two codes and
            // three groups. Without groups the range would be upside down, hence the test.
            sheet->MergeCells(2, mCodes + 7, 2, total - 1);
            cells->SetCellText(2, mCodes + 7, "税收协定");
        }
        if (!excel->SaveToFile(fileName)) {
            error_->SetError(svc::err::kMessage, "导出文件保存失败：" + excel->GetErrorText());
            excel->Reset();
            return -1;
        }
        excel->Reset();
        // error_ also carries the success message, so callers must judge by the return value and
        // not by whether a message is set.
        error_->SetError(svc::err::kMessage, "导出成功！");
        return 0;
    } catch (const std::exception& e) {
        // The failure is recorded first. saveAsIs only writes to the log, so the error set here is
        // the one the caller reads.
        int r = Fail("ExportObjects", e);
        saveAsIs();
        return r;
    }
}

}  // namespace tallyforge
