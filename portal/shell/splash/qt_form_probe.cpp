// The window monitor's probe of the Qt forms.
#include "portal/shell/splash/qt_form_probe.h"

#include <QApplication>
#include <QWidget>
#include <string>

#include "platform/vcl/controls.h"
#include "portal/shell/asyncjobs/monitor_window.h"

namespace harrowport {

void InstallQtFormListProbe() {
    SetFormListProbe([] {
        std::vector<TMonitoredForm> forms;
        // The list changes on the GUI thread only, so it is read there.
        vcl::RunOnMainThread(
            [&forms] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (!w->isVisible()) continue;
                    // Class names compare without their namespace.
                    std::string cls = w->metaObject()->className();
                    size_t colon = cls.rfind("::");
                    if (colon != std::string::npos) cls = cls.substr(colon + 2);
                    forms.push_back({cls, w->isModal()});
                }
            },
            true);
        return forms;
    });
}

}  // namespace harrowport
