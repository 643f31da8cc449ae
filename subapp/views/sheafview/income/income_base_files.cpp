// The income controller's file work: import with its rule dialogs and check
// result, saving the imported rows, export, print, and the template
// download with the columns the configuration hides taken out.
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QString>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>

#include "contracts/services/base_funcs.h"
#include "contracts/services/error_info.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/export_info.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/import_info.h"
#include "contracts/services/print_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/paths.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/beside_progress.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/importer/import_rule.h"
#include "subapp/views/sheafview/importer/import_text_file.h"
#include "subapp/views/sheafview/importer/import_wizard.h"
#include "subapp/views/sheafview/income/income_form_base.h"
#include "subapp/views/sheafview/income/income_kinds.h"

namespace sheafview::income {

namespace {

// Moves income rows between files and the manager behind this controller. An import goes from
// DoImport through choosing a file and rule, reading the rows, showing the check result and
// storing them, and each step runs only if the one before it succeeded. Messages come back through
// the manager's last error, so it has to be shown or copied before another manager call can
// replace it. Export and print hand a list to the manager in an info object. The template
// downloads copy or pack workbooks from the help folder without changing them there.
constexpr const char* kIncomeWorkbookFilter = "导出EXCEL文件（*.xlsx）|*.xlsx";
constexpr const char* kIncomeExportFilter = "导出EXCEL文件（*.xlsx）|*.xlsx|导出文本文件（*.txt）|*.txt";

// Without a UI service the message is dropped, so callers still have to report failure through
// their return value.
void FileTell(const std::string& text) {
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(text);
}

// Gives the extension in lower case with its dot, so "Pay.XLSX" yields ".xlsx". A dot that stands
// before the last slash belongs to a folder: "v1.2/data" yields an empty string. Both slash kinds
// count, since paths may carry either.
std::string FileExtOf(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return QString::fromStdString(name.substr(dot)).toLower().toStdString();
}

// Used for messages only; file operations keep the full path.
std::string BareName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The trimmed name with ext appended when its own extension differs.
std::string WithExt(const std::string& name, const std::string& ext) {
    // The comparison uses the lower-cased extension, so "a.XLSX" stays as typed, while "a.csv"
    // with ".xlsx" becomes "a.csv.xlsx". Nothing is cut off, which keeps names with dots in them
    // whole.
    std::string t = QString::fromStdString(name).trimmed().toStdString();
    if (FileExtOf(t) != ext) t += ext;
    return t;
}

// May return null when there is no UI service. Callers pass that null on to the manager and test
// it before their own calls on the view.
svc::Ref<svc::IProgressView> FileProgress() {
    auto ui = viewfw::UIServiceOrNull();
    return ui ? ui->GetProgressView() : nullptr;
}

// The items list of an item list that also answers IItems (export and
// print infos take IItems).
svc::Ref<svc::IItems> AsItems(svc::ITaxItems* items) {
    // QueryInterface hands over a reference of its own, and the Ref takes another. The Release
    // gives back the first one; without it the list would never be freed. It must come after the
    // Ref is built, so that the count cannot reach zero in between.
    void* p = nullptr;
    if (!items || items->QueryInterface(svc::IItems::kIID, &p) != svc::S_OK_ || !p) return nullptr;
    svc::Ref<svc::IItems> r(static_cast<svc::IItems*>(p));
    static_cast<svc::IItems*>(p)->Release();
    return r;
}

}  // namespace

void TIncomeBase::ImportData() { DoImport(); }

bool TIncomeBase::DoImport() {
    svcbase::MethodTrace trace("TIncomeBase.DoImport");
    try {
        // The empty name makes GetImportParam open the file dialog. ShowTSLHZInfo runs after a
        // cancelled or refused import too, and the result is kept aside so that it doesn't depend
        // on that call.
        const bool done = DoImportFromFile("");
        ShowTSLHZInfo();
        return done;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

// Fills in the file, its kind and the rule text for the import. With a name given, the extension
// decides the kind and only the rule dialog is shown; with an empty name, the import dialog
// supplies both name and kind. False means there is nothing to import, be it a cancelled dialog or
// an extension not handled here.
bool TIncomeBase::GetImportParam(std::string& fileName, std::string& param, int& kind) {
    if (!fileName.empty()) {
        const std::string ext = FileExtOf(fileName);
        if (ext == ".txt") kind = kImportFileText;
        else if (ext == ".xls" || ext == ".xlsx") kind = kImportFileExcel;
        else if (ext == ".et") {
            // Workbooks of that program cannot be read here.
            FileTell("不支持导入.et格式的文件，请另存为.xlsx文件后再导入！");
            return false;
        } else {
            return false;
        }
        if (!SetImportRule(fileName, ext)) return false;
    } else {
        if (!ShowImportFileDialog(manager_->GetSDXMName(), manager_->GetImportRuleKey(), kind, fileName,
                                  manager_->GetColumnInfos().get(), manager_.get()))
            return false;
    }
    std::string rule;
    bool flag = false;
    // Read only after the dialogs have closed, so that a rule the user has just changed there is
    // the one picked up. Text files and workbooks have separate rules, chosen by the 1 or 0.
    manager_->ReadImportRule(kind == kImportFileText ? 1 : 0, rule, flag);
    param = ImportRuleParam(flag, rule);
    return true;
}

bool TIncomeBase::DoImportFromFile(const std::string& fileName) {
    svcbase::MethodTrace trace("TIncomeBase.DoImportFromFile");
    try {
        // A working copy, because GetImportParam writes the chosen name back into it.
        std::string file = fileName;
        std::string param;
        int kind = 0;
        if (!GetImportParam(file, param, kind)) return false;
        // Built before the file is read and held until this function returns, so it spans the
        // reading, the check dialog and the save.
        TImportCopyGuard copy(file);
        svc::Ref<svc::ITaxItems> items;
        if (!ImportObjectsFromFile(file, param, items)) {
            viewfw::ShowErrorInfo("导入结果", manager_->GetLastError().get(), "关闭");
            return false;
        }
        auto ui = viewfw::UIServiceOrNull();
        // Shows the check result and returns the button chosen. Without a UI or error info it
        // returns 0, which the caller below takes as a refusal, so rows are never stored without
        // an answer from the user.
        auto showCheck = [&](const std::string& buttons) {
            svc::Ref<svc::IErrorInfo> err = manager_->GetLastError();
            if (!ui || !err) return 0;
            // With code 2 the message is the path of a result file, not text to show. The file is
            // deleted once the dialog has closed; the error_code form of remove keeps a failed
            // deletion from throwing and losing the user's choice.
            if (err->GetErrorCode() == 2) {
                const std::string result = err->GetErrorMsg();
                if (result.empty()) return 0;
                const int choice = ui->ShowResultEx(result, true, buttons, "导入校验结果", "结果");
                std::error_code ec;
                std::filesystem::remove(result, ec);
                return choice;
            }
            return ui->ShowResultEx(err->GetErrorMsg(), false, buttons, "导入校验结果", "结果");
        };
        if (items && items->GetCount() > 0) {
            // Only 1, the first button, goes on to the save. Exporting the result, cancelling or
            // getting 0 back all end the import with nothing stored.
            if (showCheck("继续导入;导出结果;取消") != 1) return false;
            // An import whose rows were not stored is not done.
            return SaveImportObjects(items);
        }
        // No row passed the check, so there is nothing to store. The result is still shown, and
        // the choice made there doesn't alter the return value.
        showCheck("保存;关闭");
        return false;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

// Reads the file into a new list, replacing whatever the caller's reference held, even when the
// import then fails. Nothing is stored here; the rows wait for the user's decision in
// DoImportFromFile. A return of 0 from the manager counts as success.
bool TIncomeBase::ImportObjectsFromFile(const std::string& fileName, const std::string& param,
                                        svc::Ref<svc::ITaxItems>& items) {
    svcbase::MethodTrace trace("TIncomeBase.ImportObjectsFromFile");
    try {
        items = manager_->CreateTaxItems();
        svc::Ref<svc::IImportInfo> info = manager_->CreateImportInfo();
        const int kind = ImportFileKind(fileName);
        // A negative kind marks a file type that can't be imported.
        if (!info || kind < 0) return false;
        info->SetFileName(fileName);
        // The manager reads the rule from the import columns.
        info->SetImportColumns(param);
        info->SetFileType(kind);
        svc::Ref<svc::IProgressView> progress = FileProgress();
        const int r = manager_->ImportObjects(items.get(), info.get(), progress.get(), true);
        if (progress) progress->Close();
        return r == 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

// Stores the checked rows, loads the view again and shows the messages of the save. The result is
// true as soon as one row was stored, even if others were refused. The list is taken by reference
// so that the caller's own hold on the rows can be let go here.
bool TIncomeBase::SaveImportObjects(svc::Ref<svc::ITaxItems>& items) {
    svcbase::MethodTrace trace("TIncomeBase.SaveImportObjects");
    try {
        svc::Ref<svc::IProgressView> progress = FileProgress();
        // The save fills the first half of the bar and the reload below the second, so the user
        // sees one run from 0 to 100.
        if (progress) progress->SetProgressRange(0, 50);
        if (auto globals = viewfw::GlobalVarsOrNull()) globals->WriteDKDJLog("用户导入收入信息。");
        const int r = manager_->SaveObjects(items.get(), "SAVETYPE=INSERT;", progress.get());
        svc::Ref<svc::IErrorInfo> errors = svcbase::CreateErrorInfo();
        // The messages are copied now because the reload below works through the same manager and
        // may replace its last error before they are shown.
        if (auto err = manager_->GetLastError(); errors && err) errors->Assign(err.get());
        if (r == 0) {
            if (progress) progress->SetProgressRange(50, 100);
            svc::Ref<svc::ITaxItems> failed = manager_->CreateTaxItems();
            LoadData(failed.get(), progress.get());
        }
        // Done only when rows were stored: a save that wrote none (each row
        // refused, the database failing) reports its rows and is not done.
        bool stored = false;
        // Stops at the first stored row: with tags "0", "1", "1" it ends after the second. If the
        // save as a whole returned anything but 0, the loop doesn't run and nothing counts as
        // stored. It has to come before the rows are freed below, as the tags are read from them.
        for (int i = 0; r == 0 && !stored && i < items->GetCount(); ++i)
            if (auto row = items->GetTaxItem(i); row && row->GetTagParam(svc::kTaxTagSaveResult) == "1") stored = true;
        // A hundred thousand imported rows take a quarter of a second to
        // free: beside the progress, before it comes down (the list shows
        // the rows loaded again, not these).
        if (progress && progress->IsShowing())
            svcbase::RunBesideProgress(progress.get(), [this, &items] { LetGoOfImportedRows(items); });
        if (progress) progress->Close();
        viewfw::ShowErrorInfo("导入结果", errors.get(), "关闭");
        return stored;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

// Shows the rule dialog that fits the extension. The name goes in by reference, so the dialog can
// change it. An exception gives false, which GetImportParam treats like a cancelled dialog; any
// other extension needs no rule and gives true.
bool TIncomeBase::SetImportRule(std::string& fileName, const std::string& extension) {
    svcbase::MethodTrace trace("TIncomeBase.SetImportRule");
    try {
        if (extension == ".txt")
            return ShowTextImportRule(manager_->GetSDXMName(), manager_->GetImportRuleKey(), fileName,
                                      manager_->GetColumnInfos().get());
        if (extension == ".xls" || extension == ".xlsx")
            return ShowExcelImportRule(manager_->GetSDXMName(), manager_->GetImportRuleKey(), fileName,
                                       manager_->GetColumnInfos().get());
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

// One handler serves both export actions: the number stored in the sender's data picks the full
// list or the current page.
void TIncomeBase::DoExport(QAction* sender) {
    svcbase::MethodTrace trace("TIncomeBase.DoExport");
    try {
        if (!sender) return;
        auto ui = viewfw::UIServiceOrNull();
        if (!ui) return;
        const std::string name = manager_->GetSDXMName();
        std::string sdyf;
        if (auto sb = globalvars::GetSBInfo()) sdyf = sb->GetSDYF();
        std::string file = sdyf + "_" + name;
        if (!ui->SaveFileDialog("导出" + name, kIncomeExportFilter, "xlsx", file) || file.empty()) return;
        // Only ".txt" selects a text export; any other ending becomes a workbook. So "a.csv" is
        // written as "a.csv.xlsx", and the name always agrees with the file type set below. The
        // export check comes afterwards, so it sees the final name.
        const bool text = FileExtOf(file) == ".txt";
        file = WithExt(file, text ? ".txt" : ".xlsx");
        if (auto funcs = viewfw::BaseFuncsOrNull(); funcs && !funcs->CheckExportFile(file)) return;
        svc::Ref<svc::IExportInfo> info = manager_->CreateExportInfo();
        if (!info) return;
        info->SetFileName(file);
        info->SetFileType(text ? 0 : 1);
        // An action without data converts to 0 and exports the current page. The local reference
        // keeps the list alive until the export has finished.
        svc::Ref<svc::ITaxItems> rows = sender->data().toInt() != 0 ? manager_->GetTaxItems() : CurrentPageItems();
        info->SetItems(AsItems(rows.get()).get());
        svc::Ref<svc::IProgressView> progress = FileProgress();
        manager_->ExprotObjects(info.get(), progress.get());
        if (progress) progress->Close();
        viewfw::ShowErrorInfo("导出结果", manager_->GetLastError().get(), "关闭");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Prints the current page only. The button is disabled for the duration, so a second click can't
// start another print while this one is running.
void TIncomeBase::DoPrint() {
    svcbase::MethodTrace trace("TIncomeBase.DoPrint");
    if (btn_Print) btn_Print->setEnabled(false);
    try {
        svc::Ref<svc::IPrintInfo> info = manager_->CreatePrintInfo();
        if (info) {
            info->SetIntParam(1);
            info->SetItems(AsItems(CurrentPageItems().get()).get());
            svc::Ref<svc::IProgressView> progress = FileProgress();
            manager_->PrintObjects(info.get(), "", progress.get());
            if (progress) progress->Close();
            viewfw::ShowErrorInfo("打印", manager_->GetLastError().get(), "关闭");
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    // Stands after the catch so that the button also comes back when printing threw.
    if (btn_Print) btn_Print->setEnabled(true);
}

void TIncomeBase::ModuleDownload() {
    std::string help;
    try {
        // A failed lookup leaves the path empty instead of ending the download here; the file test
        // in ModuleInfoDownload then decides what the user is told.
        help = globalvars::GetSubAppInfo()->GetHelpPath();
    } catch (const std::exception&) {
    }
    const std::string name = manager_ ? manager_->GetSDXMName() : std::string();
    ModuleInfoDownload(winsys::JoinPath(help, "zy/" + name + ".xlsx"), name);
}

// Saves a copy of one template under a name the user picks. The checks for overwriting and for a
// file in use run on the name with its final extension, since that is the file about to be
// replaced.
bool TIncomeBase::ModuleInfoDownload(const std::string& templateFile, const std::string& name) {
    svcbase::MethodTrace trace("Tfrm_import_config.ModuleInfoDownload");
    namespace fs = std::filesystem;
    try {
        std::error_code ec;
        if (templateFile.empty() || !fs::is_regular_file(templateFile, ec)) {
            FileTell("模板文件不存在！");
            return false;
        }
        auto ui = viewfw::UIServiceOrNull();
        std::string target = name + ".xlsx";
        if (!ui || !ui->SaveFileDialog("保存", kIncomeWorkbookFilter, "xlsx", target) || target.empty()) return false;
        target = WithExt(target, ".xlsx");
        auto funcs = viewfw::BaseFuncsOrNull();
        if (funcs && !funcs->CheckSaveFile(target)) return false;
        if (funcs && funcs->IsFileInUse(target)) {
            FileTell("\"" + BareName(target) + "\"文件正在被使用，请先关闭该文件，再进行本操作。");
            return false;
        }
        fs::copy_file(templateFile, target, fs::copy_options::overwrite_existing, ec);
        if (ec) return false;
        // Works on the copy, after it has been made, so the template in the help folder keeps all
        // its columns for a later change of configuration.
        if (manager_) RemoveHiddenTemplateColumns(target);
        FileTell(name + "模板下载成功！");
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

void TIncomeBase::RemoveHiddenTemplateColumns(const std::string& workbook) {
    // Both default to shown, so without a configuration no column is taken out.
    bool showTXF = true, showBurden = true;
    if (auto cfg = globalvars::GetSysConfig()) {
        showTXF = cfg->GetShowQTTXF();
        showBurden = cfg->GetShowWJRSKFDFS();
    }
    // The three burden columns depend on their setting only for this item list; in other templates
    // they stay whatever the setting says.
    const bool foreign = manager_->GetSDXMList() == "0102";
    auto hidden = [&](const std::string& caption) {
        if (caption == "通讯费") return !showTXF;
        if (foreign && (caption == "税款负担方式" || caption == "雇主负担比例" || caption == "雇主负担税额"))
            return !showBurden;
        return false;
    };
    auto excel = globalvars::GetExcelService();
    if (!excel || !excel->OpenFile(workbook)) return;
    svc::Ref<svc::IExcelSheet> sheet = excel->GetSheet();
    svc::Ref<svc::ICells> cells = sheet ? sheet->GetCells() : nullptr;
    if (!cells) return;
    bool changed = false;
    int cols = cells->GetColCount();
    const int rows = cells->GetRowCount();
    // There is no step in the loop header, because after a removal the next column has moved into
    // position c and must be tested too. With captions A, X, Y, B and both X and Y hidden, X goes
    // at c = 1, Y is then found at c = 1 and goes as well, leaving A, B and cols = 2.
    for (int c = 0; c < cols;) {
        const std::string caption = QString::fromStdString(cells->GetCellText(c, 0)).trimmed().toStdString();
        if (!hidden(caption)) {
            ++c;
            continue;
        }
        // The columns to its right move one to the left; the last is emptied.
        for (int r = 0; r < rows; ++r) {
            // Only cell texts are moved, row by row from the left, so each cell is read before it
            // is overwritten. Cells are addressed by column first, then row.
            for (int k = c; k + 1 < cols; ++k) cells->SetCellText(k, r, cells->GetCellText(k + 1, r));
            cells->SetCellText(cols - 1, r, "");
        }
        --cols;
        changed = true;
    }
    // A template with nothing hidden is left exactly as it was copied.
    if (changed) excel->SaveToFile(workbook);
}

// Copies the entries named item-type.xlsx from the package into a new archive. Returns the number
// copied, 0 if the package holds none of them, or -1 if an archive can't be opened, read or
// written; the caller words its message by that difference. A type missing from the package is
// skipped and doesn't fail the rest.
int PackTypeTemplates(const std::string& package, const std::string& item, const std::vector<std::string>& types,
                      const std::string& target) {
    int error = 0;
    zip_t* source = zip_open(winsys::ToNativePath(package).c_str(), ZIP_RDONLY, &error);
    if (!source) return -1;
    // ZIP_TRUNCATE makes the new archive start empty even if the target exists. libzip writes the
    // file only in zip_close, so until then an existing target stays as it is.
    zip_t* out = zip_open(winsys::ToNativePath(target).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!out) {
        zip_close(source);
        return -1;
    }
    int copied = 0;
    bool failed = false;
    for (const std::string& type : types) {
        const std::string name = item + "-" + type + ".xlsx";
        const zip_int64_t index = zip_name_locate(source, name.c_str(), ZIP_FL_ENC_UTF_8);
        zip_stat_t st;
        if (index < 0 || zip_stat_index(source, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            continue;
        // The entry is read whole: templates are a few kilobytes.
        void* data = std::malloc(st.size ? st.size : 1);
        zip_file_t* in = data ? zip_fopen_index(source, zip_uint64_t(index), 0) : nullptr;
        const bool read = in && zip_fread(in, data, st.size) == zip_int64_t(st.size);
        if (in) zip_fclose(in);
        // The last argument, 1, hands the memory to the zip source, which frees it when it is
        // done. It has to outlive this loop, as libzip reads it only when the archive is closed.
        zip_source_t* buffer = read ? zip_source_buffer(out, data, st.size, 1) : nullptr;
        if (!buffer) {
            // No source took over the memory, so it is still ours to free; free accepts the null
            // left by a failed malloc.
            std::free(data);
            failed = true;
            break;
        }
        // A type listed twice replaces its earlier entry instead of failing on the duplicate name.
        if (zip_file_add(out, name.c_str(), buffer, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // The archive takes the source over only when the add succeeds. After a failure it
            // must be freed here, and that frees the data with it, so data must not be freed
            // again.
            zip_source_free(buffer);
            failed = true;
            break;
        }
        ++copied;
    }
    // An archive without a template is not written at all.
    if (failed || copied == 0) {
        zip_discard(out);
    } else if (zip_close(out) != 0) {
        // A failed zip_close leaves the archive open, so it has to be discarded to release it.
        zip_discard(out);
        failed = true;
    }
    zip_close(source);
    return failed ? -1 : copied;
}

// Stock income has one template per income type, so the download is an archive of several
// workbooks in place of the single one the base class copies. Hidden columns are not taken out
// here.
void TfrmStockIncomeKind::ModuleDownload() {
    svcbase::MethodTrace trace("TfrmStockIncome.DownloadTemplates");
    try {
        auto ui = viewfw::UIServiceOrNull();
        const std::string item = Manager() ? Manager()->GetSDXMName() : std::string();
        std::string target = item;
        if (!ui || !ui->SaveFileDialog("保存", "导出EXCEL文件（*.zip）|*.zip", "zip", target) || target.empty()) return;
        target = WithExt(target, ".zip");
        auto funcs = viewfw::BaseFuncsOrNull();
        if (funcs && funcs->IsFileInUse(target)) {
            FileTell("\"" + BareName(target) + "\"文件正在被使用，请先关闭该文件，再进行本操作。");
            return;
        }
        const std::string package =
            winsys::JoinPath(globalvars::GetSubAppInfo()->GetHelpPath(), "zy/" + item + ".zip");
        std::vector<std::string> types;
        // The dictionary gives its names as one text with line breaks. Splitting on runs of them
        // and skipping empty parts turns "A\r\n\r\nB" into A and B. The names become part of the
        // entry names looked up in the package, so they must match those exactly.
        for (const QString& t : QString::fromStdString(svcbase::GetGQSRCodeDict()->GetNameList())
                                    .split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts))
            types.push_back(t.trimmed().toStdString());
        // A package without any of the type templates is a failure, not an
        // empty archive reported as a download.
        std::error_code ec;
        // A missing package counts as 0 copied and so shares the message for a package without
        // matching templates, while -1 gets the message about writing.
        const int copied = std::filesystem::is_regular_file(winsys::ToNativePath(package), ec)
                               ? PackTypeTemplates(package, item, types, target)
                               : 0;
        if (copied <= 0) {
            FileTell(copied == 0 ? "模板文件不存在！" : "\"" + BareName(target) + "\"无法写入，模板下载失败！");
            return;
        }
        FileTell("模板下载成功。\r\n模板中包括三种收入类型模板：股票期权、股票增值权、限制性股票。请根据实际收入类型选择对应的模板填写。");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

}  // namespace sheafview::income
