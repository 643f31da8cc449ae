// The shared input-method handlers.
#include "subapp/views/framework/ime_share.h"

#include <QVariant>
#include <QWidget>
#include <exception>
#include <utility>

#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/skin_manage.h"
#include "subapp/views/framework/view_services.h"

namespace viewfw {

uint8_t ControlImeMode(const QWidget* control) {
    return control ? static_cast<uint8_t>(control->property("ImeMode").toUInt()) : 0;
}

QString ControlImeName(const QWidget* control) { return control ? control->property("ImeName").toString() : QString(); }

void SetControlIme(QWidget* control, uint8_t mode, const QString& name) {
    if (!control) return;
    control->setProperty("ImeMode", static_cast<uint>(mode));
    control->setProperty("ImeName", name);
}

void SharedImeEnter(QWidget* control) {
    auto hub = GlobalVarsOrNull();
    if (!hub || !control) return;
    try {
        SetControlIme(control, hub->GetImeMode(), QString::fromStdString(hub->GetImeName()));
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[SharedImeEnter]") + e.what());
    }
}

void SharedImeExit(QWidget* control) {
    auto hub = GlobalVarsOrNull();
    if (!hub || !control) return;
    try {
        hub->SetImeMode(ControlImeMode(control));
        hub->SetImeName(ControlImeName(control).toStdString());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[SharedImeExit]") + e.what());
    }
}

namespace {

// The form's own exit handler (a lookup when the field is left, say) still
// runs after the input method is remembered.
template <class Control>
void ShareIme(Control* c) {
    if (c->OnEnter) return;
    c->OnEnter = [](QObject* s) { SharedImeEnter(qobject_cast<QWidget*>(s)); };
    c->OnExit = [own = std::move(c->OnExit)](QObject* s) {
        SharedImeExit(qobject_cast<QWidget*>(s));
        if (own) own(s);
    };
}

}  // namespace

void InstallSharedIme(QWidget* owner) {
    ForEachOwnedComponent(owner, [](QObject* o) {
        if (auto* e = qobject_cast<TITSEdit*>(o))
            ShareIme(e);
        else if (auto* c = qobject_cast<TITSComboBox*>(o))
            ShareIme(c);
    });
}

}  // namespace viewfw
