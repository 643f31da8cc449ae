// The dispatch's pop-up targets over the kit's list pop-up menu.
#include "portal/shell/nav/qt/nav_popup_adapter.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace harrowport {

namespace lm = kit::listmenu;

namespace {

// Carries the dispatch's fill records into the kit's pop-up menu. The caller gets an item from
// AddItem, writes its Fill record and calls Apply, which pushes caption, looks, data and callbacks
// into the list entry. The menu's own Fill record is read only in EndUpdate, so it must be
// complete by then. Each wrapper and its list entry point at each other, which is why wrappers are
// taken down before the entries.
QImage NavPopupLoad(const std::string& file) {
    if (file.empty()) return QImage();
    return QImage(QString::fromStdString(file));
}

void NavPopupStyle(lm::TMenuStyle& style, const TNavPopupStyle& look) {
    style.BeginUpdate();
    lm::TIconOptions& icon = style.IconOptions();
    icon.SetHorzAlign(lm::haCenter);
    icon.SetVertAlign(lm::vaTop);
    QImage picture = NavPopupLoad(look.icon.file);
    // A missing or unreadable picture leaves the style's present icon and size alone, so applying
    // an empty file name does not clear an earlier one.
    if (!picture.isNull()) {
        icon.SetPicture(picture);
        // The icon area is a square on the longer side: a 32 by 16 picture gets 32 by 32.
        int side = std::max(picture.width(), picture.height());
        icon.SetWidth(side);
        icon.SetHeight(side);
    }
    lm::TCaptionOptions& caption = style.CaptionOptions();
    if (look.font.set) {
        // Starts from the caption's present font, so an empty name or a size of 0 keeps what the
        // style already has.
        QFont font = caption.Font();
        if (!look.font.name.empty()) font.setFamily(QString::fromStdString(look.font.name));
        if (look.font.size > 0) font.setPointSize(look.font.size);
        // Bold, italic and underline are added, never taken away.
        if (look.font.bold) font.setBold(true);
        if (look.font.italic) font.setItalic(true);
        if (look.font.underline) font.setUnderline(true);
        caption.SetFont(font);
        caption.SetFontColor(static_cast<lm::TColor>(look.font.color));
    }
    caption.SetLayout(lm::tlCenter);
    caption.SetAlignment(lm::taCenter);
    style.SetColor(static_cast<lm::TColor>(look.color));
    QImage back = NavPopupLoad(look.background.file);
    if (!back.isNull()) style.BackgroundOptions().SetPicture(back);
    style.BackgroundOptions().SetStretchEffect(lm::seStretchAll);
    style.EndUpdate();
}

}  // namespace

TNavListPopupItem::TNavListPopupItem(lm::TCorvaneMenuItem* item, TNavigateDispatch* dispatch)
    : item_(item), dispatch_(dispatch) {}

TNavListPopupItem::~TNavListPopupItem() {
    // The dispatch finds the model by this item's address, so it is given back while the object
    // still exists.
    if (dispatch_) dispatch_->ReleaseExecProp(this);
    if (item_) {
        // The selection handler holds a pointer to this object; left in place, it would be called
        // on a destroyed item.
        item_->OnSelected = nullptr;
        item_->OnPaint = nullptr;
        item_->Data = nullptr;
    }
}

void TNavListPopupItem::Apply() {
    if (!item_) return;
    item_->SetCaption(fill_.caption);
    item_->SetVisible(fill_.visible);
    for (int s = 0; s < 4; ++s) NavPopupStyle(item_->Styles().Style(s), fill_.styles[s]);
    item_->Data = fill_.data;
    if (fill_.onSelected) {
        // Reads fill_ when the entry is selected, not now, but whether a handler is installed at
        // all changes only with the next Apply.
        item_->OnSelected = [this](lm::TCorvaneMenuItem*, bool& can) { fill_.onSelected(this, can); };
    } else {
        item_->OnSelected = nullptr;
    }
    if (fill_.widenedPaint) {
        // The selected colour one pixel beyond the item on either side.
        item_->OnPaint = [](lm::TCorvaneMenuItem* sender, QPainter& canvas, lm::TRect r) {
            QColor color = lm::ToQColor(sender->Styles().SelectedStyle().Color());
            // With Left 0 and Right 100 the strips are painted at x = -1 and x = 100.
            canvas.fillRect(QRect(r.Left - 1, r.Top, 1, r.Height()), color);
            canvas.fillRect(QRect(r.Right, r.Top, 1, r.Height()), color);
        };
    } else {
        item_->OnPaint = nullptr;
    }
}

// Without a dispatch of its own the menu uses the shared one, so items always have somewhere to
// return their models.
TNavListPopupMenu::TNavListPopupMenu(lm::TCorvanePopupMenu* popup, TNavigateDispatch* dispatch)
    : popup_(popup), dispatch_(dispatch ? dispatch : &GetNavigateDispatch()) {}

TNavListPopupMenu::~TNavListPopupMenu() { items_.clear(); }

void TNavListPopupMenu::Clear() {
    // The wrappers go first, since their destructors still write to the list entries that the next
    // line removes.
    items_.clear();
    if (popup_) popup_->Menus().Clear();
}

void TNavListPopupMenu::BeginUpdate() {
    if (popup_) popup_->Menus().BeginUpdate();
}

void TNavListPopupMenu::EndUpdate() {
    if (!popup_) return;
    lm::TMenuOptions& options = popup_->MenuOptions();
    options.SetAlign(fill_.itemsLeft ? lm::miaLeft : lm::miaTop);
    lm::TMenuContainerOptions& container = options.ContainerOptions();
    container.SetSize(fill_.containerSize);
    container.SetColor(static_cast<lm::TColor>(fill_.color));
    // A negative border colour means none was given, and the container keeps its own.
    if (fill_.borderColor >= 0) container.BorderOptions().SetColor(static_cast<lm::TColor>(fill_.borderColor));
    popup_->Menus().EndUpdate();
}

INavPopupItem* TNavListPopupMenu::AddItem() {
    if (!popup_) return nullptr;
    // The menu owns the wrapper. Being held by pointer, it keeps its address as the list grows, so
    // the returned pointer stays valid until Clear or the menu's destruction.
    items_.push_back(std::make_unique<TNavListPopupItem>(popup_->Menus().Add(), dispatch_));
    return items_.back().get();
}

void TNavListPopupMenu::ClosePopup() {
    if (popup_ && popup_->Shown()) popup_->Hide();
}

}  // namespace harrowport
