// Opening the network and database connection settings windows for the
// export wrappers.
#include "portal/modules/netconfig/net_config_windows.h"

#include <QApplication>

#include "platform/basalt/frame.h"
#include "platform/vcl/controls.h"
#include "portal/modules/netconfig/frm_db_config.h"
#include "portal/modules/netconfig/frm_net_config_inner.h"
#include "portal/modules/netconfig/frm_net_config_new.h"

namespace keelhub {

bool OpenNetConfigNewDialog() {
    if (!QApplication::instance()) return false;
    bool saved = false;
    vcl::RunOnMainThread([&] { saved = ShowNetConfigNewDialog(); }, true);
    return saved;
}

bool OpenNetConfigNewInParent(void* parentWidget) {
    if (!QApplication::instance() || !parentWidget) return false;
    return ShowNetConfigNewInParent(static_cast<QWidget*>(parentWidget));
}

bool OpenNetConfigInnerForHost(uintptr_t host, char* params, size_t size) {
    if (!QApplication::instance()) return false;
    bool ok = false;
    vcl::RunOnMainThread(
        [&] {
            Tfrm_NetConfigInner* view = ShowNetConfigInner(nullptr);
            ok = basalt::ModuleFormShowProc(host, static_cast<uintptr_t>(view->Handle()), params, size);
        },
        true);
    return ok;
}

bool OpenNetConfigInnerInParent(void* parentWidget) {
    if (!QApplication::instance() || !parentWidget) return false;
    vcl::RunOnMainThread([&] { ShowNetConfigInner(static_cast<QWidget*>(parentWidget)); }, true);
    return true;
}

bool OpenDBConfigDialog() {
    if (!QApplication::instance()) return false;
    bool saved = false;
    vcl::RunOnMainThread([&] { saved = ShowDBConfigDialog(); }, true);
    return saved;
}

}  // namespace keelhub
