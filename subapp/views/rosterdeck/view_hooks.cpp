// The module's one set of form hooks.
#include "subapp/views/rosterdeck/view_hooks.h"

#include "subapp/services/svcbase/service_module.h"

namespace rosterdeck {

TViewHooks& ViewHooks() {
    static TViewHooks hooks;
    return hooks;
}

void LogViewMissing(const std::string& what) { svcbase::LogMessage("[Rosterdeck]界面未提供：" + what); }

}  // namespace rosterdeck
