// The import wizard's creator functions: each makes the dialog, shows it
// modally and frees it.
#include "subapp/views/sheafview/importer/import_wizard.h"

#include <QApplication>
#include <exception>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/importer/import_config_form.h"
#include "subapp/views/sheafview/importer/import_text_file.h"

namespace sheafview {

namespace {

// The usage statistics of the import choices.
void RecordUse(const char* code, const char* text) {
    // A std::exception thrown by the statistics ends here as a log line, so it does not reach the
    // wizard function that is about to return the user's choice.
    try {
        if (auto rdcj = svcbase::GetRDCJManager()) rdcj->Record(code, text, 0);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[RDCJManager]") + e.what());
    }
}

// The dialog returned is filled in but not yet shown, and it belongs to the caller, which reads
// its result fields and then hands it to Destroy. manager is null for the two rule dialogs.
Tfrm_import_config* NewWizard(const std::string& caption, const std::string& importKey, svc::IColumnInfos* columns,
                              svc::ITaxItemManager* manager, const char* kind) {
    auto* dlg = Tfrm_import_config::Create<Tfrm_import_config>(QApplication::activeWindow());
    dlg->SetManager(manager);
    dlg->SetColumns(columns);
    dlg->SetItemCaption(caption);
    dlg->ImportKey = importKey;
    dlg->WizardKind = kind;
    return dlg;
}

// If LoadFile fails, the modal loop is not entered and the result is false. fileName is assigned
// here after acceptance alone, because the page may have replaced the path with that of a tabbed
// copy.
bool ShowRuleDialog(const std::string& caption, const std::string& importKey, std::string& fileName,
                    svc::IColumnInfos* columns, int fileKind) {
    auto* dlg = NewWizard(caption, importKey, columns, nullptr, kWizardConfig);
    dlg->OfferPrev = false;
    dlg->FileKind = fileKind;
    dlg->ShowFilePage();
    dlg->edtImpFile->setText(QString::fromStdString(fileName));
    bool ok = false;
    if (dlg->LoadFile(importKey, fileName)) {
        dlg->btnOK->setEnabled(true);
        dlg->btnClear->show();
        ok = dlg->ShowModal() == QDialog::Accepted;
        if (ok) fileName = dlg->FileName;
    }
    // A copy nobody will import goes with the dialog.
    if (!ok) DropImportCopy(dlg->FileName);
    // dlg must not be touched after this line; the path and the result were copied out above.
    Tfrm_import_config::Destroy(dlg);
    return ok;
}

}  // namespace

bool ShowImportWizard(const std::string& caption, const std::string& historyMonths, const std::string& importKey,
                      std::string& month, std::string& fileName, std::string& mode, svc::IColumnInfos* columns,
                      svc::ITaxItemManager* manager) {
    auto* dlg = NewWizard(caption, importKey, columns, manager, kWizardPrompt);
    dlg->SetupChoicePage(historyMonths, month);
    // Closed without a choice (the title's close, Escape): nothing is
    // imported, whatever file the page showed.
    if (dlg->ShowModal() != QDialog::Accepted) dlg->Mode = "0";
    month = dlg->Month;
    // A choice other than the file import answers an empty path. With Mode "1" and Month "202401",
    // for instance, the caller gets that month and no file, and a copy made while the file page
    // was open is dropped on the next line.
    fileName = dlg->Mode == kImportModeFile ? dlg->FileName : std::string();
    if (dlg->Mode != kImportModeFile) DropImportCopy(dlg->FileName);
    mode = dlg->Mode;
    // Taken before Destroy, because the statistics below run when the dialog is gone.
    const auto kind = dlg->ItemKind();
    Tfrm_import_config::Destroy(dlg);
    if (mode == kImportModeFile) {
        using K = Tfrm_import_config::TItemKind;
        if (kind == K::NormalWage) RecordUse("0101010002", "正常工资薪金-导入-标准模板导入-导入");
        else if (kind == K::ForeignWage) RecordUse("0101010003", "外籍人正常工资薪金-导入-标准模板导入-导入");
        else if (kind == K::AnnualBonus) RecordUse("0101010004", "全年一次性奖金-导入-标准模板导入-导入");
    }
    return true;
}

bool ShowTextImportRule(const std::string& caption, const std::string& importKey, std::string& fileName,
                        svc::IColumnInfos* columns) {
    return ShowRuleDialog(caption, importKey, fileName, columns, Tfrm_import_config::kText);
}

bool ShowExcelImportRule(const std::string& caption, const std::string& importKey, std::string& fileName,
                         svc::IColumnInfos* columns) {
    return ShowRuleDialog(caption, importKey, fileName, columns, Tfrm_import_config::kExcel);
}

bool ShowImportFileDialog(const std::string& caption, const std::string& importKey, int& fileKind,
                          std::string& fileName, svc::IColumnInfos* columns, svc::ITaxItemManager* manager) {
    auto* dlg = NewWizard(caption, importKey, columns, manager, kWizardConfig);
    dlg->OfferPrev = false;
    dlg->ShowFilePage();
    const bool ok = dlg->ShowModal() == QDialog::Accepted;
    if (ok) {
        // Translates the dialog's own kind into the header's constants: kText gives 1, another
        // kind gives 0.
        fileKind = dlg->FileKind == Tfrm_import_config::kText ? kImportFileText : kImportFileExcel;
        fileName = dlg->FileName;
    } else {
        DropImportCopy(dlg->FileName);
    }
    Tfrm_import_config::Destroy(dlg);
    // With a null manager, as the taxpayer import passes, the service lookup is skipped and
    // nothing is recorded.
    if (ok && manager) {
        // The lookup runs outside RecordUse's own handler. Catching its exception here lets the
        // user's confirmed result still be returned.
        try {
            if (auto lwbc = svcbase::GetTaxService()->GetTaxLWBCSDManager(); lwbc && lwbc->GetItemCaption() == caption)
                RecordUse("0101010005", "劳务报酬-导入文件-导入");
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[ShowImportFileDialog]") + e.what());
        }
    }
    return ok;
}

}  // namespace sheafview
