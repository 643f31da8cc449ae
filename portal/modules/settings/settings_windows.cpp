// Opening the settings windows for the export wrappers.
#include "portal/modules/settings/settings_windows.h"

#include <QApplication>

#include "contracts/portal/view_module_exports.h"
#include "platform/basalt/frame.h"
#include "platform/vcl/controls.h"
#include "portal/modules/settings/db_backup_restore_form.h"

namespace keelhub {

bool OpenDbBackupRestoreWindow(void* parentWidget) {
    if (!QApplication::instance()) return false;
    bool ok = false;
    vcl::RunOnMainThread(
        [&] {
            auto* w = ShowDbBackupRestoreWindow(static_cast<QWidget*>(parentWidget));
            w->setAttribute(Qt::WA_DeleteOnClose);
            ok = true;
        },
        true);
    return ok;
}

bool OpenDbBackupRestoreForHost(uintptr_t host, char* params, size_t size) {
    if (!QApplication::instance()) return false;
    bool ok = false;
    vcl::RunOnMainThread(
        [&] {
            auto* w = new Tfrm_DbBackupRestoreInner(nullptr);
            w->CompleteConstruction();
            // The container finds the window it is handed by this handle.
            w->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(w->Handle()));
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->FormShow();
            ok = params && basalt::ModuleFormShowProc(host, static_cast<uintptr_t>(w->Handle()), params, size);
            // Without a container to take it, the window stands on its own.
            if (!ok) w->show();
        },
        true);
    return true;
}

}  // namespace keelhub
