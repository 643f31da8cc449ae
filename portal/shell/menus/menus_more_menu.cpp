// The channel bar's "more" pop-up (see menus_more_menu.h).
#include "portal/shell/menus/menus_more_menu.h"

#include "platform/winsys/paths.h"
#include "portal/kit/kit_skin.h"
#include "portal/kit/listmenu_items.h"

namespace harrowport {

namespace lm = kit::listmenu;

// One item as the dispatch fills it; its events reach the fill's handlers
// with this object as sender.
class TMoreMenuItem : public INavPopupItem {
public:
    // The adapter starts empty: item_ is only borrowed from the pop-up, and the menu sees nothing
    // of fill_ until Apply() is called.
    explicit TMoreMenuItem(lm::TCorvaneMenuItem* item) : item_(item) {}
    TNavPopupItemFill& Fill() override { return fill_; }
    void Apply() override {
        item_->SetCaption(fill_.caption);
        item_->SetVisible(fill_.visible);
        item_->Data = fill_.data;
        // The same index s addresses both the fill's styles and the menu's, so the two must list
        // their four states in the same order.
        for (int s = 0; s < 4; ++s) {
            const TNavPopupStyle& look = fill_.styles[s];
            lm::TMenuStyle& st = item_->Styles().Style(s);
            st.SetColor(vcl::TColor(look.color));
            // Without font.set the style keeps the font and font colour it already has.
            if (look.font.set) {
                st.CaptionOptions().SetFont(kit::MakeFont(look.font.name, look.font.size, false, look.font.bold));
                st.CaptionOptions().SetFontColor(vcl::TColor(look.font.color));
            }
            QImage icon;
            // An empty file name or a failed load leaves the style's present picture alone; the
            // background below follows the same rule.
            if (!look.icon.file.empty() && icon.load(QString::fromStdString(winsys::ToNativePath(look.icon.file))))
                st.IconOptions().SetPicture(icon);
            QImage back;
            if (!look.background.file.empty() &&
                back.load(QString::fromStdString(winsys::ToNativePath(look.background.file))))
                st.BackgroundOptions().SetPicture(back);
        }
        // The handler is copied into the closure but the sender is a raw pointer, so this adapter
        // must live as long as the menu item can fire. Changing fill_.onSelected later has no
        // effect until the next Apply().
        INavPopupItem* self = this;
        item_->OnSelected = fill_.onSelected
                                ? lm::TMenuSelected([self, f = fill_.onSelected](lm::TCorvaneMenuItem*, bool& can) {
                                      f(self, can);
                                  })
                                : lm::TMenuSelected();
    }

private:
    lm::TCorvaneMenuItem* item_;
    TNavPopupItemFill fill_;
};

TMoreMenu::TMoreMenu(QWidget* owner) : popup_(owner) {}
// Defined here because destroying items_ needs the complete TMoreMenuItem, which the header only
// declares.
TMoreMenu::~TMoreMenu() = default;

lm::TCorvaneMenuItem* TMoreMenu::At(int i) const {
    // The cast is there because Menus() is called on a non-const pop-up; At() itself changes
    // nothing.
    auto& m = const_cast<lm::TCorvanePopupMenu&>(popup_).Menus();
    // An index outside 0..Count()-1 gives null, which makes the setters do nothing and the getters
    // return false or 0.
    return i >= 0 && i < m.Count() ? m.Item(i) : nullptr;
}

int TMoreMenu::ItemCount() const { return const_cast<lm::TCorvanePopupMenu&>(popup_).Menus().Count(); }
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
// The normal style can speak for the item because SetItemSize writes one size to all four styles.
int TMoreMenu::ItemSize(int i) const { return At(i) ? At(i)->Styles().NormalStyle().Size() : 0; }
void TMoreMenu::SetItemSize(int i, int size) {
    if (auto* it = At(i))
        for (int s = 0; s < 4; ++s) it->Styles().Style(s).SetSize(size);
}
void TMoreMenu::SetAutoSize(bool autoHeight, bool autoWidth) {
    popup_.SetAutoHeight(autoHeight);
    popup_.SetAutoWidth(autoWidth);
}

void TMoreMenu::Clear() {
    // The menu items go first, since their OnSelected closures point at the adapters that items_
    // frees next.
    popup_.Menus().Clear();
    items_.clear();
}

INavPopupItem* TMoreMenu::AddItem() {
    // Each adapter is allocated on its own, so the pointer returned stays valid when the vector
    // grows; Clear() ends its life.
    items_.push_back(std::make_unique<TMoreMenuItem>(popup_.Menus().Add()));
    return items_.back().get();
}

}  // namespace harrowport
