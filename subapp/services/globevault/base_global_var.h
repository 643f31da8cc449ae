// TBaseGlobalVar: base of the configuration and information objects, with
// grouped property updates and change notification: listeners see the
// changes before they are stored.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "contracts/services/base_global_var.h"
#include "subapp/services/svcbase/business_object.h"

namespace globevault {

class TBaseGlobalVar : public svcbase::TBusinessObject, public virtual svc::IBaseGlobalVar {
    SVC_CLASS(TBaseGlobalVar, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IBaseGlobalVar)

public:
    TBaseGlobalVar();
    svc::Ref<svc::IErrorInfo> GetErrorInfo() override { return errorInfo_; }
    int Init() override { return 0; }
    void RegisterNotify(const std::string& name, svc::ChangeNotify callback) override;
    void UnregisterNotify(const std::string& name) override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void CancelUpdate() override;

    // A property change: queued while an update is open, else made as an
    // update of its own.
    virtual void SetPropValue(const std::string& name, const std::string& value);
    virtual void DoChangeNotify(const svc::PropChanges& changes);
    virtual void Clear();

    bool Updating() const { return updating_; }
    bool Applying() const { return applying_; }
    const svc::PropChanges& PendingChanges() const { return pending_; }

protected:
    svc::Ref<svc::IErrorInfo> errorInfo_;

private:
    std::vector<std::pair<std::string, svc::ChangeNotify>> notify_;
    svc::PropChanges pending_;
    bool updating_ = false;
    bool applying_ = false;
};

// Declares a text property whose setter follows the change protocol: while
// the base applies changes (or outside the protocol) it stores the field.
#define GLOBEVAULT_TEXT_PROP(Name, field)                                        \
public:                                                                           \
    std::string Get##Name() override { return field; }                           \
    void Set##Name(const std::string& v) override {                              \
        if (Applying()) field = v;                                                \
        else SetPropValue(#Name, v);                                              \
    }                                                                             \
                                                                                  \
private:

}  // namespace globevault
