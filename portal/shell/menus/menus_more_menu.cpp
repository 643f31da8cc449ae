// The channel bar's "more" pop-up as the main window arranges it (see
// menus_more_menu.h).
#include "portal/shell/menus/menus_more_menu.h"

#include "portal/kit/listmenu_items.h"

namespace harrowport {

namespace lm = kit::listmenu;

lm::TCorvaneMenuItem* TMoreMenu::At(int i) const {
    auto& m = popup_->Menus();
    return i >= 0 && i < m.Count() ? m.Item(i) : nullptr;
}

int TMoreMenu::ItemCount() const { return popup_->Menus().Count(); }
bool TMoreMenu::ItemVisible(int i) const { return At(i) && At(i)->Visible(); }
void TMoreMenu::SetItemVisible(int i, bool v) {
    if (auto* it = At(i)) it->SetVisible(v);
}
bool TMoreMenu::ItemEnabled(int i) const { return At(i) && At(i)->Enabled(); }
void TMoreMenu::SetItemEnabled(int i, bool v) {
    if (auto* it = At(i)) it->SetEnabled(v);
}
bool TMoreMenu::ItemCanSelect(int i) const { return At(i) && At(i)->CanSelected(); }
void TMoreMenu::SetItemCanSelect(int i, bool v) {
    if (auto* it = At(i)) it->SetCanSelected(v);
}
int TMoreMenu::ItemSize(int i) const { return At(i) ? At(i)->Styles().NormalStyle().Size() : 0; }
void TMoreMenu::SetItemSize(int i, int size) {
    if (auto* it = At(i))
        for (int s = 0; s < 4; ++s) it->Styles().Style(s).SetSize(size);
}
void TMoreMenu::SetAutoSize(bool autoHeight, bool autoWidth) {
    popup_->SetAutoHeight(autoHeight);
    popup_->SetAutoWidth(autoWidth);
}

}  // namespace harrowport
