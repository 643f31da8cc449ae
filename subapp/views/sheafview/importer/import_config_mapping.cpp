// The file page of the import wizard: loading the chosen file, the preview
// with its mapping row, the required captions and the confirmed rule.
#include <QHeaderView>
#include <exception>

#include "contracts/services/sub_app_info.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/beside_progress.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/importer/import_config_form.h"
#include "subapp/views/sheafview/importer/import_text_file.h"

namespace sheafview {

namespace {

// Turns a chosen file into a confirmed column mapping. ChooseFile sets the file kind and calls
// LoadFile, which reads the saved rule, checks the file, matches its columns when needed and draws
// the preview. The mapping lives in row 1 of the grid as one cell per column, and as text it is
// the same cells joined with "|". ruleText_ is the source from which that row is drawn, so edits
// must be copied back into it before a redraw. Confirm checks the required captions, saves the
// rule and closes the dialog.
constexpr int kPreviewDataRows = 7;

std::vector<std::string> PreviewCells(const std::string& line) { return winsys::Split(line, '\t', true); }

// Empty parts keep their separators, so {"a", "", "b"} joined with "|" gives "a||b". The rule
// relies on this, because a field's position is its column number.
std::string JoinedWith(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

}  // namespace

// The rule starts as the saved one and is replaced only if matching succeeds. A false return means
// the user has been told why and the import button is off. Success does not enable the button
// here: ChooseFile does that.
bool Tfrm_import_config::LoadFile(const std::string& importKey, const std::string& fileName) {
    svcbase::LogMethodEnter("Tfrm_import_config.LoadFile");
    ImportKey = importKey;
    // The copy of a file loaded before is no longer the one to import.
    if (FileName != fileName) DropImportCopy(FileName);
    FileName = fileName;
    const bool excel = FileKind == kExcel;
    if (excel) rule_.ReadExcelRule(importKey);
    else rule_.ReadTextRule(importKey);
    SetTitleQuiet(rule_.HasTitleLine);
    cbtnHasTitleLine->setEnabled(true);
    // Kept as the fallback: when matching is not needed, or throws, the preview is drawn from this
    // text.
    ruleText_ = rule_.Rule;
    preview_.clear();
    textLines_.clear();
    ClearPreview();

    // Reading a workbook of ten thousand rows and matching its columns take
    // seconds: both run beside the progress window, which shows from the
    // read on.
    svc::Ref<svc::IProgressView> progress;
    if (auto ui = viewfw::UIServiceOrNull()) progress = ui->GetProgressView();
    if (progress) progress->Show("正在处理文件，请稍等", 100, "进度");
    TFileCheck check;
    try {
        // The check takes the progress up to 50 and the matching below goes on from there to 99.
        // The progress pointer may be null when there is no UI service.
        svcbase::RunBesideProgress(progress.get(), [&] {
            check = excel ? CheckExcelImportFile(fileName) : CheckTextImportFile(fileName);
        }, 50);
    } catch (const std::exception& e) {
        // An exception is turned into an ordinary failed check, so both kinds of failure go
        // through the same refusal below.
        check.ok = false;
        check.message = e.what();
    }
    if (!check.ok) {
        if (progress) progress->Close();
        // A file that cannot be used is not matched either.
        RefuseFile(fileName, check.message);
        forceMatch_ = false;
        svcbase::LogMethodLeave("Tfrm_import_config.LoadFile");
        return false;
    }
    if (excel) {
        preview_ = check.preview;
        // The first preview line identifies the workbook. If it equals the one Confirm stored for
        // this key, the saved rule is used again without matching. An empty preview is tested
        // first, since front() on an empty vector is undefined.
        if (!forceMatch_ && (preview_.empty() || !IsLastImportFile(importKey, preview_.front()))) forceMatch_ = true;
    } else {
        textLines_ = check.preview;
        forceMatch_ = true;
    }

    if (!forceMatch_ && progress) progress->Close();
    if (forceMatch_) {
        // Cleared before the work begins, so a request to match serves one load only, even if the
        // matching throws.
        forceMatch_ = false;
        try {
            if (progress) progress->SetPosition(50);
            const std::string spec = globalvars::GetSubAppInfo()->GetConfigsPath() + "DKDJInfoDict.xml;" + importKey;
            TExcelDataEncode encoder;
            if (importKey == "SHGXHLTaxRuleKey") encoder.SetHeaderKeywords("股票代码");
            const std::string defaults = captions_->DefaultMatches();
            // The workbook the check read: the file is read once.
            int loaded = 0;
            svcbase::RunBesideProgress(progress.get(), [&] {
                loaded = excel ? encoder.LoadExcel(check.workbook, spec, defaults) : encoder.LoadText(fileName, spec, defaults);
            }, 99);
            if (progress) progress->Close();
            progress = nullptr;
            // The grid was cleared above and is not filled on this path, so no mapping from an
            // earlier file stays on view.
            if (loaded == -1) {
                btnOK->setEnabled(false);
                if (auto ui = viewfw::UIServiceOrNull()) ui->ShowErrorMessage(kMissingIdColumn);
                else svcbase::LogMessage(std::string("[Tfrm_import_config.LoadFile]") + kMissingIdColumn);
                svcbase::LogMethodLeave("Tfrm_import_config.LoadFile");
                return false;
            }
            // From here on FileName is the converted copy, while the file box still shows the
            // user's own file. The lines are read again from the copy so that the preview has the
            // columns the import will see. The next load of another file passes the copy to
            // DropImportCopy.
            if (!encoder.GetConvertedFile().empty()) {
                FileName = encoder.TakeConvertedFile();
                textLines_ = CheckTextImportFile(FileName).preview;
            }
            encoder.GetMatchedColumns(lastItems_);
            ruleText_ = captions_->RuleFromMatch(lastItems_);
        } catch (const std::exception& e) {
            // The saved rule stays.
            svcbase::LogMessage(std::string("[Tfrm_import_config.LoadFile]") + e.what());
            if (progress) progress->Close();
        }
    }

    fixed_ = IsStockOption();
    // With a fixed mapping there is no mapping row to read back, so CurrentRule returns this text
    // instead.
    rememberedRule_ = ruleText_;
    btnOK->SetCaption(QStringLiteral("导入"));
    if (excel) {
        ShowExcelPreview();
    } else {
        // A file with one line has nothing left to show if that line is taken as a title, so the
        // box is cleared and locked. This must come before the preview is drawn, which reads the
        // box.
        if (textLines_.size() == 1) {
            SetTitleQuiet(false);
            cbtnHasTitleLine->setEnabled(false);
        }
        ShowTextPreview();
    }
    // Called for its tips only. A file with missing captions still counts as loaded, because the
    // user can assign them by hand before Confirm checks again.
    RequiredCheck();
    svcbase::LogMethodLeave("Tfrm_import_config.LoadFile");
    return true;
}

// The drop-down boxes go first, because they refer to cells by column and row and the grid is
// about to have none.
void Tfrm_import_config::ClearPreview() {
    viewer_->ClearDropBoxes();
    StringGrid1->clearContents();
    StringGrid1->setRowCount(0);
    StringGrid1->setColumnCount(0);
}

// Row 0 holds the column letters, row 1 the mapping when there is one, and the data starts at
// dataFrom. With 7 data rows the grid has 9 rows with a mapping and 8 without. Empty input leaves
// the grid cleared.
void Tfrm_import_config::FillPreview(const std::vector<std::string>& lines, int letters, int dataFrom, bool mappingRow,
                                     const std::vector<std::string>& headerCaptions) {
    ClearPreview();
    if (lines.empty()) return;
    const int cols = std::min(PreviewColumnCount(lines), letters);
    StringGrid1->setColumnCount(cols);
    StringGrid1->setRowCount(dataFrom + kPreviewDataRows);
    for (int c = 0; c < cols; ++c) viewer_->SetCell(c, 0, ImportColumnLetter(c));
    viewer_->SetFixedColor(QColor(0xEE, 0xEE, 0xEE));
    if (mappingRow) {
        std::vector<std::string> fields;
        // Field c of the rule belongs to column c. An empty rule gives an empty list, and
        // MappingCell then works out each cell without a field.
        if (!ruleText_.empty()) fields = winsys::Split(ruleText_, '|', true);
        for (int c = 0; c < cols; ++c) viewer_->SetCell(c, 1, MappingCell(*captions_, fields, c));
    }
    const size_t skip = cbtnHasTitleLine->Checked() ? 1 : 0;
    for (int i = 0; i < kPreviewDataRows; ++i) {
        const size_t at = static_cast<size_t>(i) + skip;
        if (at >= lines.size()) break;
        const auto cells = PreviewCells(lines[at]);
        for (int c = 0; c < cols && c < static_cast<int>(cells.size()); ++c) viewer_->SetCell(c, dataFrom + i, cells[c]);
    }
    choices_ = captions_->Choices(headerCaptions);
    // The mapping cells are filled by now, as RefreshChoices reads them to narrow each list. The
    // boxes must be created first, since it only changes boxes that exist.
    if (mappingRow) {
        BindMapping();
        RefreshChoices();
    }
    // Wide enough for a mapping cell's list and its longest caption.
    StringGrid1->resizeColumnsToContents();
    // A column fitted to 80 becomes 120 and one fitted to 130 becomes 154.
    for (int c = 0; c < cols; ++c) StringGrid1->setColumnWidth(c, std::max(StringGrid1->columnWidth(c) + 24, 120));
}

// With a fixed mapping the mapping row is left out and the data moves up to row 1. The first
// preview line supplies the header captions offered in the lists.
void Tfrm_import_config::ShowExcelPreview() {
    FillPreview(preview_, kExcelPreviewColumns, fixed_ ? 1 : 2, !fixed_,
                preview_.empty() ? std::vector<std::string>() : PreviewCells(preview_.front()));
}

void Tfrm_import_config::ShowTextPreview() {
    // Each line of the file counts as one header caption.
    FillPreview(textLines_, kTextPreviewColumns, 2, true, textLines_);
}

void Tfrm_import_config::BindMapping() {
    viewer_->SetCurrentCellQuiet(0, 1);
    viewer_->ClearDropBoxes();
    for (int c = 0; c < viewer_->ColCount(); ++c) {
        TDropBoxInfo* box = viewer_->AddDropBox();
        box->Col = c;
        box->Row = 1;
        box->Items = choices_;
    }
}

// Each list is built anew from the full choices_ and the whole mapping row, not from its previous
// content, so a change in one column can both remove and bring back entries in the others.
void Tfrm_import_config::RefreshChoices() {
    const auto mapping = MappingRow();
    for (int i = 0; i < viewer_->DropBoxCount(); ++i) {
        TDropBoxInfo* box = viewer_->DropBox(i);
        box->Items = TImportCaptions::ChoicesFor(choices_, mapping, box->Col);
    }
}

// An empty result stands for no mapping row: the mapping is fixed, or the grid is cleared and has
// fewer than 2 rows.
std::vector<std::string> Tfrm_import_config::MappingRow() const {
    std::vector<std::string> row;
    if (fixed_ || viewer_->RowCount() < 2) return row;
    for (int c = 0; c < viewer_->ColCount(); ++c) row.push_back(viewer_->GetCell(c, 1));
    return row;
}

std::string Tfrm_import_config::CurrentRule() const {
    return fixed_ ? rememberedRule_ : JoinedWith(MappingRow(), "|");
}

// The list of missing captions is out of date after an edit, so it is hidden and the standard tip
// returns. The required captions are not checked again until Confirm.
void Tfrm_import_config::MappingChanged(const std::string& newText, const std::string& oldText) {
    if (newText == kNotImported && oldText == kNotImported) return;
    RefreshChoices();
    LabelTips->setText(QString::fromUtf8(kFirstUseTip));
    LabelBDX->hide();
    ArrangeFilePage();
}

// A fixed mapping has no cells to assign and passes at once. The labels are arranged at the end
// because showing or hiding the missing list changes where the grid starts.
std::vector<std::string> Tfrm_import_config::RequiredCheck() {
    std::vector<std::string> missing;
    if (!fixed_) missing = captions_->MissingRequired(CurrentRule());
    if (missing.empty()) {
        std::string tip;
        if (fixed_) tip = "导入文件加载完毕，您可进行导入处理";
        else if (caption_.find("人员信息") != std::string::npos) tip = "系统所有必导项已为您自动匹配，您可进行导入处理。";
        else tip = "系统所有必导项已为您自动匹配，您可进行导入处理。其中【工号】、【姓名】将从人员登记信息中自动带出，无需导入。";
        LabelTips->setText(QString::fromStdString(tip));
        LabelBDX->hide();
    } else {
        LabelTips->setText(QStringLiteral("如下系统必导项尚未关联您选择文件的表格列，请选择表格第一行进行关联："));
        LabelBDX->setText(QString::fromStdString("[" + JoinedWith(missing, ",") + "]"));
        LabelBDX->show();
    }
    ArrangeFilePage();
    return missing;
}

bool Tfrm_import_config::Confirm() {
    svcbase::LogMethodEnter("Tfrm_import_config.Confirm");
    // Puts an edit still open in a cell into the grid, so that the rule read next contains it.
    viewer_->Commit();
    const auto missing = RequiredCheck();
    bool done = false;
    if (!missing.empty()) {
        Message("如下系统必导项尚未关联您选择文件的表格列，请选择表格第一行进行关联：[" + JoinedWith(missing, ",") + "]");
    } else if (const std::string rule = CurrentRule(); !rule.empty()) {
        // Lets the next load of a workbook with the same first line start from the rule saved
        // here. Text files leave preview_ empty and are matched on each load.
        if (!preview_.empty()) StoreLastImportFile(ImportKey, preview_.front());
        const bool title = cbtnHasTitleLine->Checked();
        const bool saved = FileKind == kExcel ? rule_.SaveExcelRule(title, rule, ImportKey)
                                              : rule_.SaveTextRule(title, rule, ImportKey);
        // The dialog closes only once the rule is saved. With missing captions, an empty rule or a
        // failed save it stays open and the method returns false.
        if (saved) {
            done = true;
            accept();
        } else {
            Message("保存当前设置失败！");
        }
    }
    svcbase::LogMethodLeave("Tfrm_import_config.Confirm");
    return done;
}

void Tfrm_import_config::cbtnHasTitleLineClick() {
    if (quietTitle_) return;
    viewer_->Commit();
    // The redraw fills the mapping row from ruleText_, so the user's current choices are copied
    // there first or they would be lost. The file is not read again: only the first data line
    // shown changes.
    ruleText_ = CurrentRule();
    if (FileKind == kExcel) ShowExcelPreview();
    else ShowTextPreview();
}

void Tfrm_import_config::btnClearClick() {
    auto ui = viewfw::UIServiceOrNull();
    if (!ui || ui->ShowQuestion("系统将重新读取您选择的文件进行智能匹配，是否继续？", svc::kQuestionYesNo) != svc::kAnswerYes)
        return;
    viewer_->Commit();
    forceMatch_ = true;
    // Uses the path in the file box, because FileName may be a converted copy, which LoadFile
    // drops when it is given another name.
    LoadFile(ImportKey, UserFile());
}

bool Tfrm_import_config::CheckChosenFile(const std::string& file) {
    if (winsys::Trim(file).empty()) {
        Message("没有指定要导入的数据文件！");
        return false;
    }
    if (!winsys::FileExists(file)) {
        Message("没有找到指定的导入文件：[" + file + "]");
        return false;
    }
    // Without a dot, rfind gives npos, which min cuts to the length, so the extension is empty and
    // the file is refused. "D:\a.TXT" gives ".txt".
    std::string ext = winsys::AsciiLower(file.substr(std::min(file.rfind('.'), file.size())));
    if (ext != ".txt" && ext != ".xls" && ext != ".xlsx" && ext != ".et") {
        Message("您指定的导入文件类型不符合要求，目前系统支持四种格式[*.txt、*.xls、*.xlsx、*.et]！");
        return false;
    }
    return true;
}

void Tfrm_import_config::BtnBrowserClick() {
    auto ui = viewfw::UIServiceOrNull();
    std::string file;
    // The spreadsheet service reads no .et workbook, so none is offered.
    if (!ui || !ui->OpenFileDialog("请选择导入文件", "导入文件（*.txt;*.xls;*.xlsx）|*.txt;*.xls;*.xlsx", file)) return;
    ChooseFile(file);
}

// The existence check comes first because only here is the file box cleared. CheckChosenFile then
// tests the type, and a refusal there leaves the box as it was.
bool Tfrm_import_config::ChooseFile(const std::string& file) {
    if (!winsys::FileExists(file)) {
        Message("没有找到指定的导入文件：[" + file + "]");
        edtImpFile->clear();
        return false;
    }
    if (!CheckChosenFile(file)) return false;
    const std::string ext = winsys::AsciiLower(file.substr(std::min(file.rfind('.'), file.size())));
    // Must be set before LoadFile, which picks the rule, the check and the preview by it.
    FileKind = ext == ".txt" ? kText : kExcel;
    edtImpFile->setText(QString::fromStdString(file));
    if (!LoadFile(ImportKey, file)) return false;
    btnOK->setEnabled(true);
    btnOK->show();
    // With a fixed mapping there is nothing to match again, so the reset button is hidden and the
    // back button takes its place.
    if (fixed_) {
        btnClear->hide();
        btnPrevForm->setGeometry(btnClear->geometry());
    } else {
        btnClear->show();
    }
    if (OfferPrev) {
        btnPrevForm->show();
        btnPrevForm->setEnabled(true);
    }
    // Set again after each successful load, because a refused file puts Mode back to "0".
    Mode = "2";
    return true;
}

}  // namespace sheafview
