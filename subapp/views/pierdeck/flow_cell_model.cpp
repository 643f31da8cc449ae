// The flow cells' data.
#include "subapp/views/pierdeck/flow_cell_model.h"

namespace pierdeck {

// Owns a cell's elements, finds the one under a click and recomputes captions. Clicks are tested
// against the bounds the last paint stored, so an element not drawn yet is never hit. Refreshing
// only rewrites captions; repainting is left to the caller.
TSubElement* TSubList::Get(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

TSubElement& TSubList::Add(std::string caption) {
    // Each element has its own heap block, so the returned reference stays valid while the list
    // grows; Replace ends the life of the element it swaps out.
    items_.push_back(std::make_unique<TSubElement>(std::move(caption)));
    return *items_.back();
}

void TSubList::Replace(int index, std::unique_ptr<TSubElement> element) {
    if (index >= 0 && index < Count() && element) items_[static_cast<size_t>(index)] = std::move(element);
}

TSubElement* TFlowCell::ElementAt(int x, int y) const {
    for (int i = 0; i < elements_.Count(); ++i) {
        TSubElement* e = elements_.Get(i);
        if (e->Visible() && e->Bounds().Contains(x, y)) return e;
    }
    return nullptr;
}

bool TFlowCell::Click(int x, int y) {
    if (OnClick) {
        OnClick();
        return true;
    }
    TSubElement* e = ElementAt(x, y);
    if (!e || !e->OnClick) return false;
    e->OnClick(*e);
    return true;
}

bool TFlowCell::RefreshCaptions() {
    bool changed = false;
    for (int i = 0; i < elements_.Count(); ++i) {
        TSubElement* e = elements_.Get(i);
        if (!e->OnFormat) continue;
        const std::string before = e->Caption();
        e->SetCaption(e->OnFormat(i, e->FormatText()));
        if (before.substr(0, 1) != e->Caption().substr(0, 1)) changed = true;
    }
    return changed;
}

}  // namespace pierdeck
