// The child view list's operations.
#include "portal/modules/viewmodel/child_view_impl.h"

#include <stdexcept>

namespace keelhub {

svc::Ref<portal::IChildView> TChildViews::GetItem(int32_t index) {
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return svc::Ref<portal::IChildView>(views_[static_cast<size_t>(index)].get());
}

svc::Ref<TChildView> TChildViews::AddView() {
    svc::Ref<TChildView> v(new TChildView);
    views_.push_back(v);
    return v;
}

}  // namespace keelhub
