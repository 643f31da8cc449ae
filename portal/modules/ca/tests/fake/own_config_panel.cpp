// A crypt type's own configuration routine for the tests: it puts one edit
// on the panel it is handed, holding the parameter text it got, and notes
// the host window it was called with.
#include <QApplication>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <string>

#include "contracts/export.h"
#include "contracts/portal/view_module_exports.h"

namespace {
std::string g_host;
}

CORVANE_EXPORT void OwnConfigPanel(uintptr_t host, uintptr_t panel, char** params) {
    g_host = std::to_string(host);
    for (QWidget* w : QApplication::allWidgets()) {
        const QVariant v = w->property(portal::kWidgetHandleProperty);
        if (!v.isValid() || v.toULongLong() != panel) continue;
        auto* edit = new QLineEdit(QString::fromLocal8Bit(*params), w);
        edit->setObjectName(QStringLiteral("own_config"));
        edit->show();
        return;
    }
}

CORVANE_EXPORT const char* OwnConfigHost() { return g_host.c_str(); }
