// Opening the settings windows for the export wrappers.
#include "portal/modules/settings/settings_windows.h"

#include <QApplication>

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

}  // namespace keelhub
