// The update and change-notification protocol of the configuration and
// information objects.
#include "subapp/services/globevault/base_global_var.h"

#include "platform/winsys/text.h"
#include "subapp/services/globevault/error_info.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

const svcbase::PropList& TBaseGlobalVar::StaticProps() { return Inherited::StaticProps(); }

TBaseGlobalVar::TBaseGlobalVar() : errorInfo_(NewErrorInfo()) {}

void TBaseGlobalVar::RegisterNotify(const std::string& name, svc::ChangeNotify callback) {
    std::string n = winsys::Trim(name);
    if (n.empty()) return;
    for (auto& [k, cb] : notify_)
        if (k == n) {
            cb = std::move(callback);
            return;
        }
    notify_.emplace_back(n, std::move(callback));
}

void TBaseGlobalVar::UnregisterNotify(const std::string& name) {
    std::string n = winsys::Trim(name);
    for (auto it = notify_.begin(); it != notify_.end(); ++it)
        if (it->first == n) {
            notify_.erase(it);
            return;
        }
}

void TBaseGlobalVar::BeginUpdate() {
    updating_ = true;
    pending_.clear();
}

void TBaseGlobalVar::CancelUpdate() {
    updating_ = false;
    pending_.clear();
}

void TBaseGlobalVar::SetPropValue(const std::string& name, const std::string& value) {
    if (updating_) {
        std::string text = value;
        if (auto* p = FindProp(name); p && p->typeName == "Boolean")
            text = (winsys::SameText(value, "true") || value == "1") ? "1" : "0";
        for (auto& c : pending_)
            if (winsys::SameText(c.name, name)) {
                c.newValue = text;
                return;
            }
        pending_.push_back({name, text, GetPropTextByName(name)});
        return;
    }
    try {
        BeginUpdate();
        TBusinessObject::SetPropTextByName(name, value);
        EndUpdate();
    } catch (...) {
        CancelUpdate();
    }
}

void TBaseGlobalVar::EndUpdate() {
    if (!updating_) return;
    try {
        svc::PropChanges changes = pending_;
        DoChangeNotify(changes);
        for (auto& c : changes) {
            applying_ = true;
            try {
                TBusinessObject::SetPropTextByName(c.name, c.newValue);
            } catch (...) {
                applying_ = false;
                throw;
            }
            applying_ = false;
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TBaseGlobalVar.EndUpdate]") + e.what());
    }
    updating_ = false;
    pending_.clear();
}

void TBaseGlobalVar::DoChangeNotify(const svc::PropChanges& changes) {
    try {
        // A copy: a listener may register or unregister while it is called.
        auto listeners = notify_;
        for (auto& [name, cb] : listeners)
            if (cb) cb(changes);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TBaseGlobalVar.DoChangeNotify]") + e.what());
    }
}

void TBaseGlobalVar::Clear() {
    try {
        ClearProps();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TBaseGlobalVar.Clear]") + e.what());
    }
}

}  // namespace globevault
