// The progress view that shows nothing.
#include "subapp/services/svcbase/default_progress_view.h"

namespace svcbase {

// Gives a service a view it can call without a test: ProgressOrDefault wraps the caller's view or
// makes a silent one, and QueryInterface clears the output first, then takes a reference only when
// the identifier matched.
int32_t TDefaultProgressView::QueryInterface(std::string_view iid, void** out) {
    if (!out) return svc::E_NOINTERFACE_;
    *out = nullptr;
    if (svc::SameGuid(iid, svc::IInterface::kIID) || svc::SameGuid(iid, svc::IProgressView::kIID))
        *out = static_cast<svc::IProgressView*>(this);
    if (!*out) return svc::E_NOINTERFACE_;
    AddRef();
    return svc::S_OK_;
}

svc::Ref<svc::IProgressView> ProgressOrDefault(svc::IProgressView* view) {
    if (view) return svc::Ref<svc::IProgressView>(view);
    return svc::Ref<svc::IProgressView>(new TDefaultProgressView());
}

}  // namespace svcbase
