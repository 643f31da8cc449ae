// The taxpayer list's way into the dialogs of the other taxpayer folders:
// the person edit form and the import wizard's file page.
#include "subapp/views/sheafview/nsr/nsr_dialogs.h"

#include "subapp/views/sheafview/importer/import_wizard.h"

namespace sheafview {

bool OpenNsrEditView(svc::INsrItem* person, int mode) { return ShowNsrEditView(person, mode) == kNsrEditSaved; }

bool SelectNsrImportFile(const std::string& title, svc::ITaxNsrManager* manager, int& fileKind,
                         std::string& fileName, QWidget* owner) {
    (void)owner;
    if (!manager) return false;
    return ShowImportFileDialog(title, manager->GetTableName(), fileKind, fileName, manager->GetColumnInfos().get(),
                                nullptr);
}

}  // namespace sheafview
