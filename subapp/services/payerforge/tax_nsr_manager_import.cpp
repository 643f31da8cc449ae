// Taxpayer import from a spreadsheet or text table, with the report of
// refused rows, and the lookup of taxpayers from pasted text.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "contracts/services/excel_service.h"
#include "contracts/services/text_service.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_column_texts.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/beside_progress.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {

namespace {

// Handed to GetService on each lookup; the import itself goes through ImportDicts, which raises an
// exception when the service cannot be had.
svc::ICodeDictService* g_importDicts = nullptr;

svc::Ref<svc::ICodeDictService> ImportDicts() {
    return svcbase::GetService(g_importDicts, "创建代码字典服务接口失败！", svcbase::AccessorFailure::Raise,
                               "[CodeDictService]");
}

const std::string kImportRule51(51, '=');

// The import report: ANSI lines framed by rules of 51 "=".
class ImportReport {
public:
    // The text is collected as it comes and turned into GBK only when ImportRows writes it to a
    // file.
    ImportReport() { text_ = kImportRule51 + "\r\n导入信息\r\n" + kImportRule51 + "\r\n"; }
    void Add(const std::string& prefix, const std::string& message) {
        text_ += "\r\n" + prefix + "\r\n" + message + "\r\n\r\n";
    }
    // Closes the report with the totals, for example 12 rows read and 9 accepted; it is called
    // once, after the last row.
    void Finish(int read, int accepted) {
        text_ += "\r\n" + kImportRule51 + "\r\n" +
                 svcbase::Format("共读取[%d]条信息，其中[%d]条信息正确，可以导入。", read, accepted) + "\r\n" +
                 kImportRule51 + "\r\n";
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The cleaned caption of a rule piece: every "*" removed, trimmed.
std::string ImportPieceCaption(const std::string& piece) {
    return winsys::Trim(winsys::ReplaceAll(piece, "*", ""));
}

// Returns the first piece that equals the caption, or -1. As ImportRows drops the leading flag
// first, the index is also the column number in the file.
int ImportPieceIndex(const std::vector<std::string>& pieces, const char* caption) {
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i] == caption) return static_cast<int>(i);
    return -1;
}

// These properties decide how a text that cannot be stored is handled: for them the row is
// refused, for other columns the cell is passed over.
bool IsImportDateProp(const std::string& prop) {
    return winsys::SameText(prop, "CSNY") || winsys::SameText(prop, "RZSGRQ") || winsys::SameText(prop, "LZRQ");
}

std::string CellOf(svc::ICells* cells, int col, int row) {
    // A negative column, meaning that the rule lacks it, reads as an empty cell, so callers need
    // no test of their own for optional columns.
    return col < 0 ? std::string() : winsys::Trim(cells->GetCellText(col, row));
}

}  // namespace

// Outer shell of the import: it supplies a progress view and turns every nonzero result into -1.
// After a 0, errors_ is not empty: it holds code 2 and the path of the report file, which the
// caller shows to the user.
int TTaxNsrManager::ImportObjects(svc::Ref<svc::INsrItems>& items, svc::IImportInfo* info, bool clearFirst,
                                  svc::IProgressView* progress) {
    svcbase::LogMethodEnter("TTaxNsrManager.ImportObjects");
    int result = -1;
    try {
        errors_->Clear();
        auto view = svcbase::ProgressOrDefault(progress);
        result = DoImportObjects(items, info, clearFirst, view.get()) == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        result = FailWith("ImportObjects", e);
    }
    svcbase::LogMethodLeave("TTaxNsrManager.ImportObjects");
    return result;
}

int TTaxNsrManager::DoImportObjects(svc::Ref<svc::INsrItems>& items, svc::IImportInfo* info, bool clearFirst,
                                    svc::IProgressView* progress) {
    svcbase::LogMethodEnter("TTaxNsrManager.DoImportObjects");
    int result = -1;
    bool shown = false;
    // Declared outside the try block so that the shared text service is reset below even when
    // reading ends in an exception.
    svc::Ref<svc::ITextService> textService;
    try {
        errors_->Clear();
        if (!info) throw std::invalid_argument("导入信息为空。");
        std::string rule = winsys::Trim(info->GetImportColumns());
        std::string fileName = info->GetFileName();
        int fileType = info->GetFileType();
        // Rule, file and type are checked before the caller's list is touched, so a refusal here
        // leaves items as it was, even with clearFirst set.
        if (rule.empty()) {
            errors_->SetError(0, "导入规则不存在，请检查！");
        } else if (!winsys::FileExists(fileName)) {
            errors_->SetError(0, svcbase::Format("您选择的导入文件[%s]不存在！", fileName));
        } else if (fileType >= 2 || fileType < 0) {
            errors_->SetError(0, "不支持该类型文件的导入。");
        } else {
            auto funcs = globalvars::GetBaseFuncs();
            std::string params = info->GetExtraText();
            // Simple mode needs IMPORTTYPE to be exactly "Chinese" in the extra text; with an
            // empty or different text the standard mode applies.
            bool simpleMode = !params.empty() && funcs->GetParamValue(params, "IMPORTTYPE") == "Chinese";
            // A null list is created here and handed back through the reference; a given list is
            // extended unless clearFirst empties it.
            if (!items) items = NewNsrItems();
            if (clearFirst) items->Clear();
            // The rule is one text divided by "|": a flag for the caption row, then one caption
            // for each file column, for example "1|*证照类型|证照号码|工号".
            std::vector<std::string> pieces = winsys::Split(rule, '|');
            for (auto& p : pieces) p = winsys::TrimLeft(p);
            if (pieces.empty()) {
                errors_->SetError(1, "导入规则不正确，请检查！");
            } else {
                progress->Show("正在导入文件，请稍等", 100, "进度");
                shown = true;
                result = ImportRows(items, pieces, fileName, fileType, simpleMode, progress, textService);
            }
        }
    } catch (const std::exception& e) {
        result = FailWith("DoImportObjects", e);
    }
    if (textService) textService->Reset();
    if (shown) progress->Close();
    svcbase::LogMethodLeave("TTaxNsrManager.DoImportObjects");
    return result;
}

// Opens the file, works out where each column goes, then takes the rows one by one. Each row
// becomes a record that is merged with the known person, refreshed and verified, and lands in
// items if it passes. A refused row adds an entry to the report and does not stop the import. The
// pieces come by value because they are edited here.
int TTaxNsrManager::ImportRows(svc::Ref<svc::INsrItems>& items, std::vector<std::string> pieces,
                               const std::string& fileName, int fileType, bool simpleMode,
                               svc::IProgressView* progress, svc::Ref<svc::ITextService>& textService) {
    // Open the file: a text table through the shared text service, a
    // spreadsheet through a new spreadsheet service object.
    svc::Ref<svc::ICells> cells;
    if (fileType == 0) {
        textService = globalvars::GetTextService();
        textService->Reset();
        if (!textService->OpenFile(fileName)) {
            std::string why = textService->GetErrorText();
            errors_->SetError(1, why.empty() ? "读取文件出错。" : why);
            return -1;
        }
        cells = textService->GetCells();
    } else {
        auto factory = svcbase::GetServiceFactory();
        svc::Ref<svc::IInterface> obj;
        svc::Ref<svc::IExcelService> excel;
        if (factory && factory->CreateService(svc::GuidKey(svc::IExcelService::kIID), svc::IExcelService::kIID, obj))
            excel = svc::QueryIntf<svc::IExcelService>(obj);
        if (!excel) {
            errors_->SetError(1, "创建Excel服务对象失败。");
            svcbase::LogMessage("[TYDTImportManager.ImportFromExcel]创建Excel服务对象失败。");
            return -1;
        }
        excel->Reset();
        // A workbook of a hundred thousand rows takes a second to read: it
        // is read beside the progress window, which keeps the window alive.
        bool opened = false;
        // The lambda writes to opened by reference and the result is tested on the next line, so
        // the reading has to be finished when this call returns.
        svcbase::RunBesideProgress(progress, [&] { opened = excel->OpenFile(fileName); });
        if (!opened) {
            std::string why = excel->GetErrorText();
            errors_->SetError(1, why.empty() ? "读取文件出错。" : why);
            return -1;
        }
        cells = excel->GetSheet()->GetCells();
        // Both kinds reset the shared text service at the end.
        textService = globalvars::GetTextService();
    }

    // "@" before the title-row flag: the rule comes from the import wizard,
    // and the file's caption row is looked for among its first ten rows
    // (title rows above it are skipped); otherwise the flag says whether the
    // first row holds the captions.
    const bool findCaptionRow = !pieces.front().empty() && pieces.front()[0] == '@';
    bool titleRow = pieces.front() == "1";
    // The loop moves the cursor before it reads, so the cursor stands on the last row already
    // used: 0 makes row 1 the first data row, and -1 starts with row 0.
    int cursor = titleRow ? 0 : -1;
    // Once the flag is removed, piece 0 belongs to file column 0; the index lookups below depend
    // on that. In "1|*证照类型|证照号码|工号" the document number then has index 1.
    pieces.erase(pieces.begin());
    for (auto& p : pieces) p = ImportPieceCaption(p);
    const int colZZLX = ImportPieceIndex(pieces, "证照类型");
    const int colZZHM = ImportPieceIndex(pieces, "证照号码");
    const int colJWRY = ImportPieceIndex(pieces, "是否境外人员");
    const int colAddress[6] = {ImportPieceIndex(pieces, "居住省份"),     ImportPieceIndex(pieces, "居住城市"),
                               ImportPieceIndex(pieces, "居住所在区（县）"), ImportPieceIndex(pieces, "户籍所在省份"),
                               ImportPieceIndex(pieces, "户籍所在城市"), ImportPieceIndex(pieces, "户籍所在区（县）")};
    const char* addressCaptions[6] = {"居住省份",     "居住城市",     "居住所在区（县）",
                                      "户籍所在省份", "户籍所在城市", "户籍所在区（县）"};
    // Document type and number together identify a person, so without either column no row could
    // be matched and the import stops before reading.
    if (colZZLX < 0 || colZZHM < 0) {
        errors_->SetError(1, svcbase::Format("[%s]为必导入列，请重新选择。", colZZLX < 0 ? "证照类型" : "证照号码"));
        return -1;
    }
    // These columns are written by their own steps in the row loop, so the general column pass
    // leaves them out. An absent one is -1 and matches no file column.
    auto isSpecial = [&](int c) {
        if (c == colZZLX || c == colZZHM || c == colJWRY) return true;
        return std::find(std::begin(colAddress), std::end(colAddress), c) != std::end(colAddress);
    };

    int rows = cells->GetRowCount();
    if (findCaptionRow) {
        cursor = -1;
        // The row is recognised by the document number's caption in that column, with or without
        // "*". Found in row 2, data starts at row 3; not found among the first ten, reading starts
        // at row 0.
        for (int r = 0; r < rows && r < 10; ++r)
            if (ImportPieceCaption(CellOf(cells.get(), colZZHM, r)) == "证照号码") {
                cursor = r;
                break;
            }
    }
    progress->SetCaption("正在读取文本文件");
    progress->SetMax(rows);
    progress->SetPosition(0);
    // Counter 1 takes the rows whose SFJWRY is false and counter 2 those where it is true; both
    // start again with each import.
    importCounter1_ = importCounter2_ = 0;
    ImportReport report;
    int emptyRows = 0;

    // The two lists serve different questions. The working list supplies the values of a known
    // person and decides between update and insert, while the complete list tells whether the
    // person's report is still pending.
    auto working = GetNsrItems();
    auto complete = GetAllNsrItems();
    auto dicts = ImportDicts();
    auto zzlxDict = dicts->GetZZLXCodeDict();
    auto gjDict = dicts->GetGJDQCodeDict();
    auto sifu = dicts->GetSIFUCodeDict();
    auto funcs = globalvars::GetBaseFuncs();
    std::string agentName;
    if (auto agent = globalvars::GetKjywrInfo()) agentName = agent->GetKJYWRMC();
    const std::string china = gjDict->GetZGDM();
    // The four document types whose holders are first taken as not overseas persons; every other
    // type sets SFJWRY to true at the start of a row.
    const std::string mainland[4] = {zzlxDict->GetCode10(), zzlxDict->GetCode30(), zzlxDict->GetCode40(),
                                     zzlxDict->GetCode203()};
    std::string yesWord;
    sifu->GetYesText(yesWord);
    auto columns = GetColumnInfos();

    // What each file column goes to, found once per sheet: the record's
    // column by the rule's caption, its property and the way a text is
    // stored there, and the file's caption text the report names.
    struct ImportTarget {
        int column = -1;  // in the column definitions; -1: not imported
        std::string prop;
        NsrColumnTarget to;
        bool date = false, department = false;
        int overseasOnly = -1;   // the property is one of overseas persons only; -1: not asked yet
        std::string header;
    };
    TNsrColumnTexts texts;
    // Without definitions, or with an index out of range, this gives a default target, so the
    // caller needs no check of its own.
    auto targetOf = [&](int column) {
        return columns && column >= 0 && column < columns->GetCount() ? NsrColumnTarget(columns->GetItem(column).get())
                                                                      : NsrColumnTarget();
    };
    auto columnOf = [&](const std::string& caption) { return columns ? columns->IndexOfCaption(caption) : -1; };
    std::vector<ImportTarget> targets(pieces.size());
    for (int c = 0; c < static_cast<int>(pieces.size()); ++c) {
        ImportTarget& t = targets[c];
        t.header = winsys::Trim(cells->GetCellText(c, 0));
        // Skipped columns keep -1, as do captions that the definitions lack. The row loop passes
        // over their cells without a word in the report.
        if (pieces[c] == "不导入" || isSpecial(c)) continue;
        t.column = columnOf(pieces[c]);
        if (t.column < 0) continue;
        t.to = targetOf(t.column);
        t.prop = t.to.PropName();
        t.date = IsImportDateProp(t.prop);
        t.department = winsys::SameText(t.prop, "BMID");
    }
    // Type, number and address columns were skipped above, so their targets are found here by
    // fixed captions, whether or not the file has the columns.
    NsrColumnTarget zzlxTarget = targetOf(columnOf("证照类型")), zzhmTarget = targetOf(columnOf("证照号码"));
    NsrColumnTarget addressTargets[6];
    for (int i = 0; i < 6; ++i) addressTargets[i] = targetOf(columnOf(addressCaptions[i]));

    while (cursor < rows - 1) {
        // Moving on at the top lets every continue below go to the next row without further care.
        // With 5 rows and the cursor at 0, rows 1 to 4 are read.
        ++cursor;
        progress->SetPosition(cursor);
        // The file column being read, which a failure's line names (-1: none).
        int atColumn = -1;
        // Built anew at each use, so it names the column reached at that moment. The numbers shown
        // to the user start at 1: cursor 4 is reported as row 5.
        auto prefixText = [&] {
            return atColumn < 0 ? svcbase::Format("行:%d ", cursor + 1)
                                : svcbase::Format("行:%d 列:%s ", cursor + 1, targets[atColumn].header);
        };
        if (cells->IsRowEmpty(cursor)) {
            // Empty rows are not reported; they are counted so that the total at the end can leave
            // them out.
            ++emptyRows;
            continue;
        }
        svc::Ref<svc::INsrItem> r = NewNsrItem();
        // Without a record no later row could be read either, so this ends the loop; the report is
        // still written with what was collected.
        if (!r) {
            report.Add(prefixText(), errors_->GetErrorMsg());
            errors_->Clear();
            break;
        }
        bool valid = true;
        try {
            // Type and number go in first, since SFJWRY and the search for a known person both
            // depend on them. They are read back from the record afterwards, because a cell may
            // hold a name where the record keeps a code.
            texts.SetValue(r.get(), zzlxTarget, CellOf(cells.get(), colZZLX, cursor));
            texts.SetValue(r.get(), zzhmTarget, CellOf(cells.get(), colZZHM, cursor));
            std::string zzlx = r->GetZZLX();
            r->SetSFJWRY(std::find(std::begin(mainland), std::end(mainland), zzlx) == std::end(mainland));
            int found = working->IndexOfZZLXZZHM(r->GetZZLX(), r->GetZZHM());
            if (found >= 0) {
                // An existing person keeps every value the file leaves out.
                std::string zzhm = r->GetZZHM();
                bool jwry = r->GetSFJWRY();
                // The copy comes before the remaining cells, so that the file's values are laid
                // over the known ones. Number and SFJWRY are set again after it, because here the
                // file decides and not the stored record.
                r->AssignFrom(working->GetNsrItem(found).get());
                r->SetZZHM(zzhm);
                r->SetSFJWRY(jwry);
            }
            // The six address parts go in fixed order, province, city, district, for residence and
            // then for registered residence, whatever order the file's columns have.
            for (int i = 0; i < 6; ++i)
                texts.SetValue(r.get(), addressTargets[i], CellOf(cells.get(), colAddress[i], cursor));
            for (int c = 0; c < static_cast<int>(pieces.size()); ++c) {
                atColumn = c;
                ImportTarget& t = targets[c];
                if (t.column < 0) continue;
                std::string cell = CellOf(cells.get(), c, cursor);
                // A blank cell is no instruction to erase: the value copied from the known person,
                // or the new record's own, stays.
                if (cell.empty()) continue;
                if (!r->IsJWRY()) {
                    // A record of this module answers by the name alone.
                    const bool ours = NsrRecordOf(r.get()) != nullptr;
                    // The answer is asked once per column and kept for later rows, but only for
                    // records of this module, where it depends on the property name alone. Other
                    // records are asked every time. A column meant only for overseas persons is
                    // passed over when the row's person is not one.
                    if (!ours || t.overseasOnly < 0) {
                        const bool only = r->IsNSRJCXXFBProp(t.prop);
                        if (ours) t.overseasOnly = only;
                        if (only) continue;
                    } else if (t.overseasOnly) {
                        continue;
                    }
                }
                // The agent's own name in the department column is not stored, so the record keeps
                // the department it already has.
                if (t.department && cell == agentName) continue;
                try {
                    texts.SetValue(r.get(), t.to, cell);
                } catch (const std::exception&) {
                    // Only a bad date refuses the row, and the remaining columns are then not
                    // read. In other columns a text that cannot be stored is passed over and the
                    // row goes on.
                    if (t.date) {
                        valid = false;
                        report.Add(prefixText(), pieces[c] + "不是合法的日期格式。");
                        break;
                    }
                }
            }
            // Nationality and SFJWRY are settled after all cells are in, as the file may have
            // changed both. A person who is not from overseas gets the code for China whatever the
            // file says.
            if (!r->IsJWRY() && r->GetGJ() != china) r->SetGJ(china);
            // For this document type with Chinese nationality the document does not settle the
            // matter, so the file's own column decides: only the dictionary's word for yes sets
            // SFJWRY, and a missing column or blank cell gives false.
            if (r->GetZZLX() == zzlxDict->GetCode227() && r->GetGJ() == china)
                r->SetSFJWRY(colJWRY >= 0 && CellOf(cells.get(), colJWRY, cursor) == yesWord);
            // A nationality other than China overrides what was worked out before.
            if (r->GetGJ() != china) r->SetSFJWRY(true);
        } catch (const std::exception& e) {
            report.Add(prefixText(), e.what());
            continue;
        }
        // Counted before the checks that follow, so the counters include rows refused further
        // down, but not those that ended in the catch above.
        if (r->GetSFJWRY()) ++importCounter2_;
        else ++importCounter1_;
        if (!valid) continue;

        const std::string prefix = svcbase::Format("行:%d ", cursor + 1);
        svc::Ref<svc::INsrItem> stored;
        if (int i = complete->IndexOfZZLXZZHM(r->GetZZLX(), r->GetZZHM()); i >= 0) stored = complete->GetNsrItem(i);
        // A person whose report awaits an answer must not change in the meantime, so the row is
        // refused. The complete list is asked for this, not the working one.
        if (stored && stored->GetSBZT() == 1) {
            report.Add(prefix, svcbase::Format("姓名[%s]证件号码[%s]报送状态为待反馈，不允许修改。", r->GetXM(), r->GetZZHM()));
            continue;
        }
        r->SetSBZT(0);
        // A changed name takes an RZZT of 3 back to 0; with the same name, or when the person is
        // not in the complete list, it stays 3.
        if (r->GetRZZT() == 3 && stored && stored->GetXM() != r->GetXM()) r->SetRZZT(0);
        r->SetSFCJLSGL(false);
        if (r->RefreshData("") != 0) {
            report.Add(prefix, r->GetLastError()->GetErrorMsg());
            // The message belongs to the record's own error object, not to errors_, so it is read
            // and cleared there.
            r->GetLastError()->Clear();
            continue;
        }
        // The save parameters tell the verification whether the row updates a known person or adds
        // a new one. They also go into the record's tag, so they travel with it in items.
        std::string rowParams;
        if (int i = working->IndexOfZZLXZZHM(r->GetZZLX(), r->GetZZHM()); i >= 0) {
            auto old = working->GetNsrItem(i);
            rowParams = "SAVETYPE=UPDATE;";
            if (old->GetZZHM() != r->GetZZHM()) rowParams = funcs->SetParamValue(rowParams, svc::kNsrTagUserChange, "ZZHM");
            if (old->GetZZLX() != r->GetZZLX()) rowParams = funcs->SetParamValue(rowParams, svc::kNsrTagUserChange, "ZZLX");
        } else {
            rowParams = "SAVETYPE=INSERT;";
        }
        rowParams = funcs->SetParamValue(rowParams, svc::kNsrTagEditState, "3");
        r->SetTag(rowParams);

        // Called for its side effect: a hint left by an earlier check would otherwise be taken for
        // one about this row.
        TakeSFZCheckBitHint();
        std::string verifyCaption;
        // Only -1 refuses the row. The error is cleared after it has been reported, so the next
        // row does not start with this one's message.
        if (VerifyObject(r.get(), verifyCaption, rowParams) == -1) {
            report.Add(prefix, errors_->GetErrorMsg());
            errors_->Clear();
            continue;
        }
        // A doubtful check character is reported; the row stays accepted.
        if (TakeSFZCheckBitHint()) report.Add(prefix, errors_->GetErrorMsg());
        errors_->Clear();
        std::string gh = r->GetGH();
        if (!gh.empty()) {
            // Looks among the rows accepted so far, so of two persons with the same job number in
            // the file the first stays and the second is refused. The same NSRID is no conflict,
            // and an empty job number is not compared.
            auto same = items->FindByGH(gh);
            if (same && same->GetNSRID() != r->GetNSRID()) {
                report.Add(prefix, svcbase::Format("人员[%s]工号[%s]在导入文件中已重复，请检查。", r->GetXM(), gh));
                continue;
            }
        }
        if (items->IndexOfZZLXZZHM(r->GetZZLX(), r->GetZZHM()) >= 0) {
            std::string typeName = zzlxDict->GetNameByCode(r->GetZZLX()).value_or("");
            report.Add(prefix, svcbase::Format("人员[%s](%s:%s)在导入文件中已重复，请检查。", r->GetXM(), typeName,
                                               r->GetZZHM()));
        }
        // Tested at the end, because whether the person counts as from overseas is certain only
        // after nationality and SFJWRY are settled.
        if (simpleMode && r->IsJWRY()) {
            report.Add(prefix, svcbase::Format("人员[%s]工号[%s]是外籍人，简易模式无法导入外籍人，如需导入外籍人请切换至标准模式。",
                                               r->GetXM(), r->GetGH()));
            continue;
        }
        items->AddNsr(r.get());
    }

    rows -= emptyRows;
    if (textService) textService->Reset();
    // The total leaves out empty rows and a caption row announced by the flag: 12 rows with 2
    // empty ones and captions give 9. The max keeps a file with no data rows from showing a
    // negative number.
    report.Finish(titleRow ? std::max(rows - 1, 0) : rows, items->GetCount());
    std::string file = funcs->GetTempFileName(".~tmp");
    svcbase::WriteStringToFile(winsys::Utf8ToGbk(report.Text()), file);
    // Hands the report over through the error object: code 2 marks the text as a file path. The
    // result is 0 even when every row was refused, so the caller learns about refusals from the
    // report and from the items.
    errors_->SetError(2, file);
    return 0;
}

// Reads the stored rule and separates its flag. From "1|工号|姓名" it makes hasTitleRow true and the
// rule "工号|姓名"; a text of two characters or fewer leaves an empty rule. Kind 1 and kind 0 have a
// stored rule each, and any other kind gives an empty one.
void TTaxNsrManager::ReadImportRule(int fileKind, std::string& rule, bool& hasTitleRow) {
    svcbase::LogMethodEnter("TTaxNsrManager.ReadImportRule");
    rule.clear();
    hasTitleRow = false;
    try {
        if (fileKind == 1) rule = globalvars::GetUserConfig()->ReadImportRule("NSRJCXXZB");
        else if (fileKind == 0) rule = globalvars::GetUserConfig()->ReadExcelImportRule("NSRJCXXZB");
        if (!rule.empty()) {
            hasTitleRow = rule[0] == '1';
            rule = rule.size() > 2 ? rule.substr(2) : std::string();
        }
    } catch (const std::exception& e) {
        FailWith("ReadImportRule", e);
    }
    svcbase::LogMethodLeave("TTaxNsrManager.ReadImportRule");
}

// Only fetches the text. A clipboard that cannot be read is logged and gives -1 before items is
// looked at; the search itself is in GetNsrItemsByText.
int TTaxNsrManager::GetNsrItemsByClipboard(svc::Ref<svc::INsrItems>& items, svc::IProgressView* progress) {
    std::string text;
    try {
        text = globalvars::GetBaseFuncs()->GetClipboardText();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxNsrManager.GetNsrItemsByClipboard]") + e.what());
        return -1;
    }
    return GetNsrItemsByText(text, items, progress);
}

int TTaxNsrManager::GetNsrItemsByText(const std::string& text, svc::Ref<svc::INsrItems>& items,
                                      svc::IProgressView* progress) {
    svcbase::LogMethodEnter("TTaxNsrManager.GetNsrItemsByClipboard");
    // The list has to exist already: unlike the import, this lookup creates none and returns -1
    // without a message.
    if (!items) return -1;
    int result = -1;
    const char* nothing = "您复制的内容中找不到有效的[工号]或[证照号码]或[姓名]！";
    try {
        errors_->Clear();
        std::vector<std::string> lines;
        for (auto& l : winsys::Split(winsys::ReplaceAll(text, "\r\n", "\n"), '\n', false)) lines.push_back(l);
        if (lines.empty()) {
            svcbase::DebugLog(nothing);
            errors_->SetError(1, nothing);
        } else {
            auto view = svcbase::ProgressOrDefault(progress);
            view->Show("正在查询，请稍后...", 100, "进度");
            view->SetPosition(0);
            const char* props[3] = {"GH", "ZZHM", "XM"};
            const int positions[3] = {30, 60, 90};
            // Searches three times, by job number, document number and name, each time in the
            // field where that property was recognised. Matches add up across the passes, so text
            // with only names works as well as full rows.
            for (int i = 0; i < 3; ++i) {
                int col = GetColIndex(lines, props[i]);
                if (col != -1) DoGetNsrItemsByClipboard(lines, items.get(), props[i], col);
                view->SetPosition(positions[i]);
            }
            view->SetPosition(100);
            view->Close();
            if (items->GetCount() == 0) {
                svcbase::DebugLog(nothing);
                errors_->SetError(1, nothing);
            } else {
                result = 0;
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxNsrManager.GetNsrItemsByClipboard]") + e.what());
        result = -1;
    }
    svcbase::LogMethodLeave("TTaxNsrManager.GetNsrItemsByClipboard");
    return result;
}

namespace {

// The TAB-separated fields of a pasted line, trimmed.
std::vector<std::string> PastedFields(const std::string& line) {
    // Empty fields keep their place as far as Split returns them; the field index from GetColIndex
    // must mean the same position in every line.
    std::vector<std::string> out;
    for (auto& f : winsys::Split(line, '\t')) out.push_back(winsys::Trim(f));
    return out;
}

}  // namespace

// Finds the field that holds the property by comparing the pasted values with the known persons,
// not by reading captions. With "A01" as somebody's job number, the line "X, TAB, A01" gives 1 for
// GH. No match, an empty name or an exception gives -1.
int TTaxNsrManager::GetColIndex(const std::vector<std::string>& lines, const std::string& propName) {
    svcbase::MethodTrace trace("TTaxNsrManager.GetColIndex");
    if (propName.empty()) return -1;
    try {
        auto working = GetNsrItems();
        // Only the first five lines are tried. A caption line normally matches nobody and is
        // passed over, but if none of the five holds a known value, the property counts as absent
        // even when later lines have one.
        int n = std::min<int>(5, static_cast<int>(lines.size()));
        for (int l = 0; l < n; ++l) {
            auto fields = PastedFields(lines[l]);
            for (size_t k = 0; k < fields.size(); ++k) {
                if (fields[k].empty()) continue;
                for (int i = 0; i < working->GetCount(); ++i)
                    if (working->GetNsrItem(i)->GetPropTextByName(propName) == fields[k]) return static_cast<int>(k);
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxNsrManager.GetColIndex]") + e.what());
    }
    return -1;
}

// Adds every person of the working list whose property equals the field, so two persons with the
// same name are both added. An exception ends the search and is logged; the matches found before
// it stay in the result.
void TTaxNsrManager::DoGetNsrItemsByClipboard(const std::vector<std::string>& lines, svc::INsrItems* result,
                                              const std::string& propName, int fieldIndex) {
    svcbase::MethodTrace trace("TTaxNsrManager.DoGetNsrItemsByClipboard");
    try {
        auto working = GetNsrItems();
        for (auto& line : lines) {
            auto fields = PastedFields(line);
            // Lines with too few fields or an empty field are skipped; otherwise a blank would
            // match every person who lacks the property.
            if (fieldIndex < 0 || fieldIndex >= static_cast<int>(fields.size()) || fields[fieldIndex].empty()) continue;
            for (int i = 0; i < working->GetCount(); ++i) {
                auto item = working->GetNsrItem(i);
                if (item->GetPropTextByName(propName) == fields[fieldIndex]) result->AddNsr(item.get());
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxNsrManager.DoGetNsrItemsByClipboard]") + e.what());
    }
}

}  // namespace payerforge
