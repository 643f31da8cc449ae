// Adapters between the navigation dispatch and the shell's controls (see
// menus_nav_adapters.h).
#include "portal/shell/menus/menus_nav_adapters.h"

#include <QPalette>

#include "platform/vcl/qt_color.h"
#include "platform/winsys/paths.h"
#include "portal/shell/menus/banner_intf.h"

namespace harrowport {

namespace {
// Any value other than Center and Right falls back to left; AdaptV falls back to top in the same
// way.
menubar::THorzAlign AdaptH(TNavHAlign a) {
    return a == TNavHAlign::Center ? menubar::haCenter : a == TNavHAlign::Right ? menubar::haRight : menubar::haLeft;
}
menubar::TVertAlign AdaptV(TNavVAlign a) {
    return a == TNavVAlign::Center ? menubar::vaCenter : a == TNavVAlign::Bottom ? menubar::vaBottom : menubar::vaTop;
}

// Loads a picture into a layer; an empty file leaves the layer as it was.
bool AdaptPicture(menubar::TPictureLayer& layer, const TNavPicture& pic) {
    if (pic.file.empty()) return false;
    // The effects and alignment below are set only after a successful load, so a missing file does
    // not change how the layer places its present picture.
    if (!layer.Picture().LoadFromFile(winsys::ToNativePath(pic.file))) return false;
    layer.SetStretchEffect(pic.stretch == TNavStretch::StretchAll ? menubar::seStretchAll : menubar::seNone);
    layer.SetRepeatEffect(pic.repeat == TNavRepeat::RepeatAll ? menubar::reRepeatAll : menubar::reNone);
    layer.SetHorzAlign(AdaptH(pic.hAlign));
    layer.SetVertAlign(AdaptV(pic.vAlign));
    layer.SetTransparent(pic.transparent);
    return true;
}

void AdaptMargins(menubar::TMargins& m, const TNavMargins& n) { m.SetAll(n.left, n.top, n.right, n.bottom); }
}  // namespace

// Copies one state's look into a style inside a single update. Some parts are conditional: title
// centring, font and pictures are touched only when the look names them, so what the style held
// before shows through. Sizes, margins, padding and alignments are overwritten each time.
void ApplyNavItemStyle(menubar::TMenuStyle& style, const TNavItemStyle& look) {
    style.BeginUpdate();
    style.Border().SetWidth(look.borderWidth);
    // There is no else branch: a look that does not centre the title keeps the style's layout and
    // alignment.
    if (look.titleCentered) {
        style.Title().SetLayout(menubar::tlCenter);
        style.Title().SetAlignment(menubar::taCenter);
    }
    switch (look.glyphLayout) {
    case TNavGlyphLayout::GlyphLeft: style.SetGlyphLayout(menubar::glGlyphLeft); break;
    case TNavGlyphLayout::GlyphRight: style.SetGlyphLayout(menubar::glGlyphRight); break;
    case TNavGlyphLayout::GlyphBottom: style.SetGlyphLayout(menubar::glGlyphBottom); break;
    default: style.SetGlyphLayout(menubar::glGlyphTop); break;
    }
    style.SetTransparent(look.transparent);
    style.SetSize(look.size);
    AdaptMargins(style.Margins(), look.margins);
    AdaptMargins(style.Title().Margins(), look.titleMargins);
    style.Padding().SetTop(look.paddingTop);
    style.Padding().SetBottom(look.paddingBottom);
    auto& icon = style.Icon();
    // These alignments, set before the picture is loaded, are what remains when the look has no
    // icon file; a successful AdaptPicture replaces them with the picture's own.
    icon.IconImage().SetHorzAlign(AdaptH(look.iconHAlign));
    icon.IconImage().SetVertAlign(AdaptV(look.iconVAlign));
    // The longer side decides, so a 24 by 16 picture gives an icon size of 24. If nothing was
    // loaded the size stays as it was, even when a picture from earlier is still in the layer.
    if (AdaptPicture(icon.IconImage(), look.icon) && look.iconSizeFromPicture) {
        const auto& pic = icon.IconImage().Picture();
        icon.SetSize(std::max(pic.Width(), pic.Height()));
    }
    AdaptMargins(icon.Margins(), look.iconMargins);
    // Both flags must agree: the look can hide the icon, and so can the picture's own settings.
    icon.SetVisible(look.iconVisible && look.icon.visible);
    if (look.font.set) {
        // Works on a copy of the style's font so that whatever the look does not name is carried
        // over, then sets it back as a whole.
        menubar::TMenuFont f = style.Title().Font();
        f.Name = look.font.name;
        // A look that names no size (0) keeps the style's: no font is
        // asked for a size of nothing.
        if (look.font.size > 0) f.Size = look.font.size;
        f.Color = menubar::TColor(look.font.color);
        // The look can add bold, italic or underline but not remove them: a style that is already
        // bold stays bold when look.font.bold is false.
        f.Bold = f.Bold || look.font.bold;
        f.Italic = f.Italic || look.font.italic;
        f.Underline = f.Underline || look.font.underline;
        style.Title().SetFont(f);
    }
    AdaptPicture(style.BackgroundImage(), look.background);
    // Set after the load, unlike the icon's, so backHAlign and backVAlign win over the alignment
    // stored with the background picture.
    style.BackgroundImage().SetHorzAlign(AdaptH(look.backHAlign));
    style.BackgroundImage().SetVertAlign(AdaptV(look.backVAlign));
    style.EndUpdate();
}

TQoxNavMenuItem::~TQoxNavMenuItem() {
    // The dispatch keeps one model per filled item; the item gives it back.
    if (fill_.data) GetNavigateDispatch().ReleaseExecProp(static_cast<INavMenuItem*>(this));
}

bool TQoxNavMenuItem::ScreenRect(int& left, int& top, int& right, int& bottom) {
    // Climbs to the outermost owner because the host widget is asked of the root's collection,
    // while the rectangle used is still that of the item itself.
    menubar::TQoxMenuItem* root = item_;
    while (root && root->OwnerItem()) root = root->OwnerItem();
    QWidget* host = root && root->Collection() ? root->Collection()->HostWidget() : nullptr;
    // Without a host there is nothing to map from, so the four outputs are left untouched and the
    // caller must check the result.
    if (!host) return false;
    const auto& r = item_->ItemRect();
    // Both corners are mapped as points, so right and bottom keep the meaning they have in
    // ItemRect().
    const QPoint topLeft = host->mapToGlobal(QPoint(r.Left, r.Top));
    const QPoint bottomRight = host->mapToGlobal(QPoint(r.Right, r.Bottom));
    left = topLeft.x();
    top = topLeft.y();
    right = bottomRight.x();
    bottom = bottomRight.y();
    return true;
}

TQoxNavMenuItem* TQoxNavMenuItem::Of(menubar::TQoxMenuItem* item) {
    // The dynamic_cast gives null both for an item without data and for one whose data is of
    // another kind.
    return item ? dynamic_cast<TQoxNavMenuItem*>(item->Data()) : nullptr;
}

// Carries the whole fill over to the menu item; until it runs, changes made through Fill() are not
// visible. It may be called again, since each property, style and event is overwritten.
void TQoxNavMenuItem::Apply() {
    menubar::TQoxMenuItem* it = item_;
    it->SetName(fill_.name);
    it->SetTitle(fill_.title);
    it->SetHint(fill_.hint);
    it->SetEnabled(fill_.enabled);
    it->SetShowDivider(fill_.showDivider);
    it->SetVisible(fill_.visible);
    it->SetCanSelected(fill_.canSelected);
    auto& S = it->Styles();
    ApplyNavItemStyle(S.NormalStyle(), fill_.styles[nsNormal]);
    ApplyNavItemStyle(S.DisableStyle(), fill_.styles[nsDisable]);
    ApplyNavItemStyle(S.FocusedStyle(), fill_.styles[nsFocused]);
    ApplyNavItemStyle(S.SelectedStyle(), fill_.styles[nsSelected]);
    // The expanded state has no look of its own in this mapping and shows the selected one.
    ApplyNavItemStyle(S.ExpandedStyle(), fill_.styles[nsSelected]);
    INavMenuItem* self = this;
    // The closure keeps a copy of the handler and a raw pointer to this adapter, which the item
    // holds as its data. An empty handler clears the event, so one from an earlier Apply() does
    // not linger.
    it->OnClick = fill_.onClick ? menubar::TItemNotify([self, f = fill_.onClick](menubar::TQoxMenuItem*) { f(self); })
                                : menubar::TItemNotify();
    it->OnMouseEnter = fill_.onMouseEnter
                           ? menubar::TItemNotify([self, f = fill_.onMouseEnter](menubar::TQoxMenuItem*) { f(self); })
                           : menubar::TItemNotify();
    it->OnMouseLeave = fill_.onMouseLeave
                           ? menubar::TItemNotify([self, f = fill_.onMouseLeave](menubar::TQoxMenuItem*) { f(self); })
                           : menubar::TItemNotify();
    it->OnSelected = fill_.onSelected ? menubar::TOnSelectedEvent([self, f = fill_.onSelected](
                                                                      menubar::TQoxMenuItem*, bool& can) { f(self, can); })
                                      : menubar::TOnSelectedEvent();
}

void TQoxNavMenuBar::BeginUpdate() {
    // Counts the open updates so that EndUpdate() closes no more collection updates than were
    // begun here.
    ++updates_;
    bar_->Menus().BeginCollectionUpdate();
}

void TQoxNavMenuBar::EndUpdate() {
    // The bar's own look is pushed here and not in BeginUpdate(), so the dispatch can change
    // Fill() at any point between the two calls.
    auto& c = bar_->Menus().MenuContainer();
    c.BeginUpdate();
    c.SetTransparent(fill_.transparent);
    c.SetItemAlign(fill_.rightAligned ? menubar::miaRight : menubar::miaLeft);
    auto& d = c.Divider();
    d.SetTransparent(fill_.divider.transparent);
    d.Border().SetWidth(fill_.divider.borderWidth);
    d.SetDividerPosion(fill_.divider.atBegin ? menubar::dpBegin : menubar::dpEnd);
    // Must come before the size below, which may be read from this picture: with size -1 and a
    // picture 7 wide, the divider becomes 7.
    AdaptPicture(d.BackgroundImage(), fill_.divider.background);
    // A negative size asks for the width of the divider's picture.
    d.SetSize(fill_.divider.size < 0 ? d.BackgroundImage().Picture().Width() : fill_.divider.size);
    d.SetColor(menubar::TColor(fill_.divider.color));
    AdaptMargins(d.Margins(), fill_.divider.margins);
    c.SetColor(menubar::TColor(fill_.color));
    AdaptPicture(c.BackgroundImage(), fill_.background);
    c.EndUpdate();
    bar_->setVisible(fill_.visible);
    bar_->setEnabled(fill_.enabled);
    // An EndUpdate() without a matching BeginUpdate() still applies the look above but leaves the
    // collection's update state alone.
    if (updates_ > 0) {
        --updates_;
        bar_->Menus().EndCollectionUpdate();
    }
}

INavMenuItem* TQoxNavMenuBar::AddItem() {
    menubar::TQoxMenuItem* item = bar_->Menus().Add();
    auto adapter = std::make_shared<TQoxNavMenuItem>(item);
    // Taken before the move, which empties adapter. The pointer is good only while the menu item
    // keeps the adapter as its data.
    TQoxNavMenuItem* raw = adapter.get();
    item->SetData(std::move(adapter));
    return raw;
}

void TQoxNavMenuBar::ClearSelection() { bar_->Menus().ClearSelection(); }

void TWidgetNavControl::SetBounds(int width, int height) { w_->resize(width, height); }
void TWidgetNavControl::SetEnabled(bool enabled) { w_->setEnabled(enabled); }
void TWidgetNavControl::SetVisible(bool visible) { w_->setVisible(visible); }
void TWidgetNavControl::SetColor(int32_t color) {
    // A kit panel has its own colour property; any other widget is coloured through its palette.
    if (auto* p = dynamic_cast<kit::TPlovaCustomPanel*>(w_)) {
        p->SetColor(vcl::TColor(color));
        return;
    }
    QPalette pal = w_->palette();
    pal.setColor(QPalette::Window, vcl::ToQColor(vcl::TColor(color)));
    w_->setPalette(pal);
    // By default Qt does not fill a child widget's background, so the palette colour alone would
    // not show.
    w_->setAutoFillBackground(true);
}

bool TLabelNavImage::Load(const std::string& file) {
    QPixmap pm;
    // On failure the label keeps the pixmap it had and the caller gets false.
    if (!pm.load(QString::fromStdString(winsys::ToNativePath(file)))) return false;
    label_->setPixmap(pm);
    return true;
}
void TLabelNavImage::SetLook(bool transparent, bool stretch, bool visible) {
    label_->setAttribute(Qt::WA_TranslucentBackground, transparent);
    label_->setScaledContents(stretch);
    label_->setVisible(visible);
}
// Gives the picture's own width, not the width it is shown at: a 60 wide pixmap stretched over a
// label of 200 gives 60. The label's width is used only when it has no pixmap.
int TLabelNavImage::Width() { return label_->pixmap().isNull() ? label_->width() : label_->pixmap().width(); }
void TLabelNavImage::SetSize(int width, int height) { label_->resize(width, height); }

void TPlovaNavPanel::SetBackground(const std::string& file, bool transparent, bool stretch) {
    auto* p = dynamic_cast<kit::TPlovaCustomPanel*>(panel_);
    // The background applies to kit panels only; for another kind of widget the call does nothing,
    // though SetVisible still works.
    if (!p) return;
    QImage img;
    // With an empty or unreadable file the old picture stays, while transparency and stretching
    // are still updated.
    if (!file.empty() && img.load(QString::fromStdString(winsys::ToNativePath(file)))) p->SetBackgroundPicture(img);
    p->SetTransparent(transparent);
    p->SetBackgroundOptions(stretch ? kit::poStretch : 0u);
}
void TPlovaNavPanel::SetVisible(bool visible) { panel_->setVisible(visible); }

menubar::TQoxMenuItem* FindBannerItem(IAppBannerIntf* banner, void* sender) {
    if (!banner || !sender) return nullptr;
    // Searched in this order, and a bar the banner does not have is skipped. Only the top-level
    // items of each bar are compared.
    for (menubar::TMenuBar* bar : {banner->GetNavigatorChannelBar(), banner->GetNavigatorToolBar(), banner->GetSysbar()}) {
        if (!bar) continue;
        menubar::TQoxMenus& items = bar->Menus();
        for (int i = 0; i < items.Count(); ++i) {
            TQoxNavMenuItem* nav = TQoxNavMenuItem::Of(items.Items(i));
            // sender is a bare address, so the adapter must be turned into its INavMenuItem
            // pointer first; comparing the TQoxNavMenuItem address could miss the match.
            if (nav && static_cast<INavMenuItem*>(nav) == sender) return items.Items(i);
        }
    }
    return nullptr;
}

}  // namespace harrowport
