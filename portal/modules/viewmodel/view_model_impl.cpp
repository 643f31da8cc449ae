// The entry list's operations; the other view-model objects are plain
// value holders declared in the header.
#include "portal/modules/viewmodel/view_model_impl.h"

#include <stdexcept>

#include "platform/winsys/text.h"

namespace keelhub {
namespace {

// An entry made by a list: the list's reference keeps it alive, and the
// last reference, the list's or a caller's, frees it.
class TListAction final : public TAction {
public:
    int32_t Release() override {
        int32_t n = TAction::Release();
        if (n == 0) delete this;
        return n;
    }
};

}  // namespace

svc::Ref<portal::IAction> TActionList::GetItem(int32_t index) {
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return items_[static_cast<size_t>(index)];
}

svc::Ref<portal::IAction> TActionList::NewAction() {
    items_.push_back(svc::Ref<portal::IAction>(new TListAction));
    return items_.back();
}

void TActionList::Clear() {
    while (!items_.empty()) items_.pop_back();
}

void TActionList::Delete(int32_t index) {
    if (index < 0 || index >= GetCount()) return;
    items_.erase(items_.begin() + index);
}

int32_t TActionList::IndexOf(const std::string& id) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (winsys::SameText(items_[i]->GetID(), id)) return static_cast<int32_t>(i);
    return -1;
}

void TActionList::AddAction(const svc::Ref<portal::IAction>& action) {
    if (!action) return;
    if (IndexOf(action->GetID()) >= 0) throw std::runtime_error("新增失败. ID已经存在.");
    items_.push_back(action);
}

}  // namespace keelhub
