// Item tree of the menu bar: layout, measuring, hit testing and painting
// (see menubar_items.h). The behaviour that mouse input drives is in
// menubar_interact.cpp.
#include "portal/shell/menus/menubar_items.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "platform/vcl/qt_color.h"
#include "portal/shell/menus/menubar_control.h"

namespace menubar {

namespace {
constexpr TColor kBadgeKeyColor = 1193046;   // red 86, green 52, blue 18

// Margin, padding or border sums along or across a direction.
int ItemsMarginsAlong(const TMargins& m, bool vertical) {
    return vertical ? m.Top() + m.Bottom() : m.Left() + m.Right();
}
int ItemsBorderAlong(const TBorder& b, bool vertical) {
    return vertical ? GetBorderVertWidth(&b) : GetBorderHorzWidth(&b);
}

QRect ItemsQRect(const TRect& r) { return QRect(r.Left, r.Top, RectWidth(r), RectHeight(r)); }
}  // namespace

std::string FlashNumText(int n) { return n >= 100 ? std::string("99+") : std::to_string(n); }

TQoxMenuItem::TQoxMenuItem(TQoxMenus* collection) : collection_(collection) {
    flashFont_.Charset = 134;
    flashFont_.Color = vcl::clWhite;
    flashFont_.Name = "微软雅黑";
    flashFont_.Size = 9;
    flashFont_.Bold = true;
    styles_ = std::make_unique<TMenuStyles>();
    styles_->OnChange = [this](TPersistentSet*) { Changed(this); };
    subMenus_ = std::make_unique<TQoxMenus>(this, collection, nullptr);
    subMenus_->OnMenusChange = [this](TPersistentSet* s, bool needLayout) { SubMenusChanged(s, needLayout); };
    if (collection) {
        if (collection->DefaultStyles().Hereditary()) {
            styles_->BeginUpdate();
            styles_->Assign(collection->DefaultStyles());
            styles_->EndUpdate();
            subMenus_->DefaultStyles().Assign(collection->DefaultStyles());
        }
        if (collection->MenuContainer().Hereditary()) subMenus_->MenuContainer().Assign(collection->MenuContainer());
    }
}

TQoxMenuItem::~TQoxMenuItem() {
    try {
        for (auto it = notifyWindows_.rbegin(); it != notifyWindows_.rend(); ++it) {
            winsys::SendMessage(*it, kMenuItemDestroyMsg, winsys::WPARAM(reinterpret_cast<uintptr_t>(this)), 1);
        }
        if (subMenus_) subMenus_->ForceClosePopup();
    } catch (...) {
    }
}

void TQoxMenuItem::Changed(TPersistentSet* sender) {
    (void)sender;
    TPersistentSet::Changed(this);
}

void TQoxMenuItem::SetTitle(const std::string& v) {
    if (title_ == v) return;
    title_ = v;
    Changed(this);
}
void TQoxMenuItem::SetEnabled(bool v) {
    enabled_ = v;
    state_ = v ? misNormal : misDisabled;
    Changed(this);
}
void TQoxMenuItem::SetShowDivider(bool v) {
    if (showDivider_ == v) return;
    showDivider_ = v;
    Changed(this);
}
void TQoxMenuItem::SetVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    Changed(this);
}
void TQoxMenuItem::SetSubMenus(std::unique_ptr<TQoxMenus> menus) {
    if (!menus) return;
    subMenus_ = std::move(menus);
    subMenus_->ownerItem_ = this;
    subMenus_->parent_ = collection_;
    subMenus_->OnMenusChange = [this](TPersistentSet* s, bool needLayout) { SubMenusChanged(s, needLayout); };
}
void TQoxMenuItem::SetFlashNumFont(const TMenuFont& f) {
    flashFont_ = f;
    BarRefresh();
}
void TQoxMenuItem::SetFlashBackColor(TColor c) {
    flashBackColor_ = c;
    BarRefresh();
}
void TQoxMenuItem::SetFlashNumtopMargin(int v) {
    flashTop_ = v;
    BarRefresh();
}
void TQoxMenuItem::SetFlashNumRightMargin(int v) {
    flashRight_ = v;
    BarRefresh();
}
void TQoxMenuItem::SetFlashNumInnerMargin(int v) {
    flashInner_ = v;
    BarRefresh();
}
void TQoxMenuItem::SetFlashNum(int v) {
    if (flashNum_ == v) return;
    flashNum_ = v;
    BarRefresh();
}

TMenuBar* TQoxMenuItem::RootBar() const {
    if (!collection_ || collection_->ParentMenus() || collection_->OwnerItem()) return nullptr;
    return dynamic_cast<TMenuBar*>(collection_->HostWidget());
}

void TQoxMenuItem::BarRefresh() {
    if (TMenuBar* bar = RootBar()) bar->update();
}

TQoxMenuItem* TQoxMenuItem::OwnerItem() const { return collection_ ? collection_->OwnerItem() : nullptr; }
int TQoxMenuItem::Index() const { return collection_ ? collection_->IndexOf(this) : -1; }

void TQoxMenuItem::SubMenusChanged(TPersistentSet* sender, bool needLayout) {
    (void)sender;
    if (needLayout || (subMenus_->MenuContainer().DisplayStyle() == dsExpand && expanded_)) Changed(this);
}

void TQoxMenuItem::AddNotifyWindow(winsys::HWND wnd) {
    if (std::find(notifyWindows_.begin(), notifyWindows_.end(), wnd) == notifyWindows_.end())
        notifyWindows_.push_back(wnd);
}
void TQoxMenuItem::RemoveNotifyWindow(winsys::HWND wnd) {
    notifyWindows_.erase(std::remove(notifyWindows_.begin(), notifyWindows_.end(), wnd), notifyWindows_.end());
}

// ---- layout ----

void TQoxMenuItem::PlaceDivider(TRect& cursor) {
    const TMenuDivider& d = collection_->MenuContainer().Divider();
    TRect r = DeflateRectByMargins(cursor, &d.Margins());
    switch (collection_->MenuContainer().ItemAlign()) {
    case miaTop:
        r.Bottom = r.Top + d.Size();
        itemRect_.Bottom = cursor.Top = r.Bottom + d.Margins().Bottom();
        break;
    case miaBottom:
        r.Top = r.Bottom - d.Size();
        itemRect_.Top = cursor.Bottom = r.Top - d.Margins().Top();
        break;
    case miaLeft:
        r.Right = r.Left + d.Size();
        itemRect_.Right = cursor.Left = r.Right + d.Margins().Right();
        break;
    case miaRight:
        r.Left = r.Right - d.Size();
        itemRect_.Left = cursor.Right = r.Left - d.Margins().Left();
        break;
    }
    dividerRect_ = r;
}

void TQoxMenuItem::PlaceBody(TRect& cursor) {
    const TMenuStyle& st = CurrentStyle();
    TRect b = cursor;
    switch (collection_->MenuContainer().ItemAlign()) {
    case miaTop:
        b.Bottom = b.Top + st.Size() + st.Margins().Top() + st.Margins().Bottom();
        itemRect_.Bottom = cursor.Top = b.Bottom;
        break;
    case miaBottom:
        b.Top = b.Bottom - st.Size() - st.Margins().Top() - st.Margins().Bottom();
        itemRect_.Top = cursor.Bottom = b.Top;
        break;
    case miaLeft:
        b.Right = b.Left + st.Size() + st.Margins().Left() + st.Margins().Right();
        itemRect_.Right = cursor.Left = b.Right;
        break;
    case miaRight:
        b.Left = b.Right - st.Size() - st.Margins().Left() - st.Margins().Right();
        itemRect_.Left = cursor.Right = b.Left;
        break;
    }
    bodyRect_ = b;
}

void TQoxMenuItem::PlaceSubMenus(TRect& cursor) {
    TQoxMenus& sub = *subMenus_;
    if (sub.MenuContainer().DisplayStyle() != dsExpand || !expanded_) return;
    sub.Layout(cursor);
    const TRect& c = sub.ContentRect();
    const TMargins& m = sub.MenuContainer().Margins();
    if (RectWidth(c) > 0 && RectHeight(c) > 0) {
        switch (collection_->MenuContainer().ItemAlign()) {
        case miaTop: itemRect_.Bottom = cursor.Top = c.Bottom + m.Bottom(); break;
        case miaBottom: itemRect_.Top = cursor.Bottom = c.Top - m.Top(); break;
        case miaLeft: itemRect_.Right = cursor.Left = c.Right + m.Right(); break;
        case miaRight: itemRect_.Left = cursor.Right = c.Left - m.Left(); break;
        }
    } else if (state_ == misExpanded) {
        state_ = misNormal;
    }
    sub.SetAreaRect(sub.ContentRect());
}

void TQoxMenuItem::Layout(TRect& cursor) {
    itemRect_ = bodyRect_ = dividerRect_ = signRect_ = iconRect_ = titleRect_ = TRect{};
    if (!visible_ || !collection_) return;
    itemRect_ = cursor;
    const TMenuContainer& cont = collection_->MenuContainer();
    if (showDivider_ && cont.Divider().DividerPosion() == dpBegin) PlaceDivider(cursor);
    TMenuItemAlign align = cont.ItemAlign();
    if (align == miaTop || align == miaLeft) {
        PlaceBody(cursor);
        PlaceSubMenus(cursor);
    } else {
        PlaceSubMenus(cursor);
        PlaceBody(cursor);
    }
    if (showDivider_ && cont.Divider().DividerPosion() == dpEnd) PlaceDivider(cursor);
    // The state may have fallen back while placing the sub-menus.
    const TMenuStyle& st = CurrentStyle();
    bodyRect_ = DeflateRectByMargins(bodyRect_, &st.Margins());
    TRect content = DeflateRectByMargins(DeflateRectByBorder(bodyRect_, &st.Border()), &st.Padding());
    const TSubMenuSign& sign = st.SubMenuSign();
    if (subMenus_->HasSubItems() && sign.Visible()) {
        TRect s = DeflateRectByMargins(content, &sign.Margins());
        switch (subMenus_->MenuContainer().PopupPosion()) {
        case ppUpLeft:
        case ppUpRight:
            s.Bottom = s.Top + sign.Size();
            content.Top = s.Bottom + sign.Margins().Bottom();
            break;
        case ppDownLeft:
        case ppDownRight:
            s.Top = s.Bottom - sign.Size();
            content.Bottom = s.Top - sign.Margins().Top();
            break;
        case ppLeftUp:
        case ppLeftDown:
            s.Right = s.Left + sign.Size();
            content.Left = s.Right + sign.Margins().Right();
            break;
        case ppRightUp:
        case ppRightDown:
            s.Left = s.Right - sign.Size();
            content.Right = s.Left - sign.Margins().Left();
            break;
        }
        signRect_ = s;
    }
    const TMenuIcon& icon = st.Icon();
    const TMenuTitle& title = st.Title();
    if (icon.Visible()) {
        TRect ir = DeflateRectByMargins(content, &icon.Margins());
        switch (st.GlyphLayout()) {
        case glGlyphLeft: ir.Right = ir.Left + icon.Size(); break;
        case glGlyphRight: ir.Left = ir.Right - icon.Size(); break;
        case glGlyphTop: ir.Bottom = ir.Top + icon.Size(); break;
        case glGlyphBottom: ir.Top = ir.Bottom - icon.Size(); break;
        }
        iconRect_ = ir;
        if (title.Visible()) {
            TRect tr = DeflateRectByMargins(content, &title.Margins());
            switch (st.GlyphLayout()) {
            case glGlyphLeft: tr.Left = ir.Right + icon.Margins().Right() + title.Margins().Left(); break;
            case glGlyphRight: tr.Right = ir.Left - icon.Margins().Left() - title.Margins().Right(); break;
            case glGlyphTop: tr.Top = ir.Bottom + icon.Margins().Bottom() + title.Margins().Top(); break;
            case glGlyphBottom: tr.Bottom = ir.Top - icon.Margins().Top() - title.Margins().Bottom(); break;
            }
            titleRect_ = tr;
        }
        iconRect_ = DeflateRectByMargins(iconRect_, &icon.Padding());
    } else if (title.Visible()) {
        titleRect_ = DeflateRectByMargins(content, &title.Margins());
    }
}

int TQoxMenuItem::MeasureExtent(QPainter* canvas) {
    if (!canvas || !collection_) return 0;
    const TMenuStyle& st = CurrentStyle();
    const TMenuTitle& title = st.Title();
    const TMenuIcon& icon = st.Icon();
    const TSubMenuSign& sign = st.SubMenuSign();
    canvas->setFont(title.Font().ToQFont());
    QFontMetrics fm(canvas->font());
    bool vertical = collection_->Vertical();
    TPopupPosion pp = subMenus_->MenuContainer().PopupPosion();
    bool signCounts = subMenus_->HasSubItems() && sign.Visible();
    if (vertical) {
        int text = fm.horizontalAdvance(QString::fromStdString(title_)) + GetMarginsWidth(&title.Margins()) +
                   GetMarginsWidth(&title.Padding()) + GetBorderHorzWidth(&title.Border());
        int ic = GetMarginsWidth(&icon.Margins()) + GetBorderHorzWidth(&icon.Border()) + icon.Size();
        int r = (st.GlyphLayout() == glGlyphLeft || st.GlyphLayout() == glGlyphRight) ? text + ic : std::max(text, ic);
        if (signCounts && pp >= ppLeftUp) r += GetMarginsWidth(&sign.Margins()) + GetBorderHorzWidth(&sign.Border());
        return r + GetMarginsWidth(&st.Margins()) + GetMarginsWidth(&st.Padding()) + GetBorderHorzWidth(&st.Border());
    }
    int text = fm.height() + GetMarginsHeight(&title.Margins()) + GetMarginsHeight(&title.Padding()) +
               GetBorderVertWidth(&title.Border());
    int ic = GetMarginsHeight(&icon.Margins()) + GetBorderVertWidth(&icon.Border()) + icon.Size();
    int r = (st.GlyphLayout() == glGlyphLeft || st.GlyphLayout() == glGlyphRight) ? std::max(text, ic) : text + ic;
    if (signCounts && pp <= ppDownRight) r += GetMarginsHeight(&sign.Margins()) + GetBorderVertWidth(&sign.Border());
    return r + GetMarginsHeight(&st.Margins()) + GetMarginsHeight(&st.Padding()) + GetBorderVertWidth(&st.Border());
}

// ---- painting ----

void TQoxMenuItem::PaintTitle(QPainter* canvas) {
    std::string trimmed = title_;
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
    if (trimmed.empty() || RectEmpty(titleRect_)) return;
    const TMenuTitle& t = CurrentStyle().Title();
    canvas->save();
    canvas->setFont(t.Font().ToQFont());
    canvas->setPen(vcl::ToQColor(t.Font().Color));
    int flags = Qt::TextExpandTabs;
    flags |= t.Alignment() == taRightJustify ? Qt::AlignRight : t.Alignment() == taCenter ? Qt::AlignHCenter
                                                                                           : Qt::AlignLeft;
    if (t.WordWrap()) flags |= Qt::TextWordWrap;
    QString text = QString::fromStdString(title_);
    // "&" marks an accelerator only while ShowAccelChar is on; off, the
    // title is drawn as written.
    if (t.ShowAccelChar()) flags |= Qt::TextShowMnemonic;
    QRect r = ItemsQRect(titleRect_);
    if (t.Layout() != tlTop) {
        // A lone accelerator mark would measure as nothing.
        const bool bare = text.isEmpty() || (t.ShowAccelChar() && text == QStringLiteral("&"));
        QRect measured = canvas->boundingRect(r, flags, bare ? text + QStringLiteral(" ") : text);
        int h = measured.height();
        int top = t.Layout() == tlBottom ? titleRect_.Bottom - h : titleRect_.Top + (RectHeight(titleRect_) - h) / 2;
        int bottom = top + h;
        top = std::max(top, titleRect_.Top);
        bottom = std::min(bottom, titleRect_.Bottom);
        r = QRect(titleRect_.Left, top, RectWidth(titleRect_), bottom - top);
    }
    canvas->drawText(r, flags | Qt::AlignTop, text);
    canvas->restore();
}

void TQoxMenuItem::PaintBadge(QPainter* canvas) {
    if (RectEmpty(bodyRect_)) return;
    QString text = QString::fromStdString(FlashNumText(flashNum_));
    canvas->save();
    if (flashBackColor_ == 1) {
        int w = flashPicture_.Empty() ? 23 : flashPicture_.Width();
        int h = flashPicture_.Empty() ? 15 : flashPicture_.Height();
        QRect box(bodyRect_.Right - w - flashRight_, bodyRect_.Top + flashTop_, w, h);
        if (!flashPicture_.Empty()) {
            canvas->drawImage(box.topLeft(), flashPicture_.Image());
        } else {
            canvas->setPen(Qt::NoPen);
            canvas->setBrush(QColor(255, 0, 0));
            canvas->setRenderHint(QPainter::Antialiasing, true);
            canvas->drawEllipse(box);
        }
        QFont f = TMenuFont{"微软雅黑", 9, vcl::clWhite}.ToQFont();
        canvas->setFont(f);
        QFontMetrics fm(f);
        canvas->setPen(Qt::white);
        int x = box.left() + (23 - fm.horizontalAdvance(text)) / 2;
        int y = box.top() + (15 - fm.height()) / 2;
        canvas->drawText(QRect(x, y, fm.horizontalAdvance(text) + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, text);
    } else {
        QFont f = flashFont_.ToQFont();
        QFontMetrics fm(f);
        int w8 = fm.horizontalAdvance(QStringLiteral("8"));
        int inner = flashInner_;
        int width = (int(text.size()) + 1) * w8 + 2 * inner;
        int height = 2 * inner + fm.height();
        height = std::max(height, 2 * inner + w8);
        width = std::max(width, height);
        QImage pill(width, height, QImage::Format_ARGB32_Premultiplied);
        pill.fill(vcl::ToQColor(kBadgeKeyColor));
        {
            QPainter pp(&pill);
            pp.setPen(Qt::NoPen);
            pp.setBrush(vcl::ToQColor(flashBackColor_));
            pp.drawRoundedRect(QRect(0, 0, width, height), height / 2.0, height / 2.0);
            pp.setFont(f);
            pp.setPen(vcl::ToQColor(flashFont_.Color));
            int tx = (width - fm.horizontalAdvance(text)) / 2;
            int ty = (height - fm.height()) / 2 - 1;
            pp.drawText(QRect(tx, ty, fm.horizontalAdvance(text) + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop,
                        text);
        }
        // Drawn transparent with the key colour.
        QImage keyed = pill.convertToFormat(QImage::Format_ARGB32);
        QRgb key = vcl::ToQColor(kBadgeKeyColor).rgb();
        for (int y = 0; y < keyed.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x)
                if ((line[x] | 0xFF000000u) == (key | 0xFF000000u)) line[x] = 0;
        }
        canvas->drawImage(QPoint(bodyRect_.Right - flashRight_ - width, bodyRect_.Top + flashTop_), keyed);
    }
    canvas->restore();
}

void TQoxMenuItem::Paint(QPainter* canvas) {
    if (!canvas || !visible_) return;
    TMenuStyle& st = CurrentStyle();
    st.Paint(canvas, bodyRect_);
    if (st.Icon().Visible()) st.Icon().Paint(canvas, iconRect_);
    if (st.Title().Visible()) {
        st.Title().Paint(canvas, titleRect_);
        PaintTitle(canvas);
    }
    if (st.SubMenuSign().Visible() && subMenus_->HasSubItems()) st.SubMenuSign().Paint(canvas, signRect_);
    if (showDivider_) collection_->MenuContainer().Divider().Paint(canvas, dividerRect_);
    if (subMenus_->MenuContainer().DisplayStyle() == dsExpand && expanded_) subMenus_->Paint(canvas);
    if (flashNum_ > 0 || flashAlways_) PaintBadge(canvas);
    if (OnPaint) OnPaint(this, canvas, bodyRect_);
}

// ---- collection ----

TQoxMenus::TQoxMenus(TQoxMenuItem* ownerItem, TQoxMenus* parent, QWidget* hostWidget)
    : ownerItem_(ownerItem), parent_(parent), hostWidget_(hostWidget) {
    container_.OnChange = [this](TPersistentSet* s) { Changed(s); };
}

TQoxMenus::~TQoxMenus() {
    if (panel_) {
        TPopupPanel* p = panel_;
        panel_ = nullptr;
        delete p;
    }
    changing_ = true;
    hotItem_ = nullptr;
    items_.clear();
}

void TQoxMenus::Changed(TPersistentSet* sender) {
    if (changing_) return;
    if (OnMenusChange) OnMenusChange(sender, false);
}

void TQoxMenus::CollectionUpdate() {
    if (changing_ || collectionUpdate_ > 0) return;
    if (OnMenusChange) OnMenusChange(this, true);
}

void TQoxMenus::EndCollectionUpdate() {
    if (collectionUpdate_ > 0) --collectionUpdate_;
    if (collectionUpdate_ == 0) CollectionUpdate();
}

TQoxMenuItem* TQoxMenus::Insert(int index) {
    auto item = std::make_unique<TQoxMenuItem>(this);
    TQoxMenuItem* raw = item.get();
    raw->OnChange = [this](TPersistentSet* s) { Changed(s); };
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, std::move(item));
    CollectionUpdate();
    return raw;
}

TQoxMenuItem* TQoxMenus::Add() { return Insert(Count()); }

void TQoxMenus::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    if (hotItem_ == items_[size_t(index)].get()) hotItem_ = nullptr;
    auto doomed = std::move(items_[size_t(index)]);
    items_.erase(items_.begin() + index);
    doomed.reset();
    CollectionUpdate();
}

void TQoxMenus::ClearItems() {
    hotItem_ = nullptr;
    auto doomed = std::move(items_);
    items_.clear();
    doomed.clear();
    CollectionUpdate();
}

int TQoxMenus::IndexOf(const TQoxMenuItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return int(i);
    return -1;
}

void TQoxMenus::SetVerScrollPostion(int v) {
    if (v > maxPosition_) v = maxPosition_;
    if (v < 0) v = 0;
    position_ = v;
    Changed(this);
}

int TQoxMenus::ContentExtent() const {
    bool v = Vertical();
    const TMenuContainer& c = container_;
    int e = ItemsMarginsAlong(c.Margins(), v) + ItemsMarginsAlong(c.Padding(), v) + ItemsBorderAlong(c.Border(), v);
    for (const auto& it : items_) {
        if (!it->Visible()) continue;
        const TMenuStyle& st = it->CurrentStyle();
        e += ItemsMarginsAlong(st.Margins(), v) + st.Size();
        if (it->ShowDivider()) e += ItemsMarginsAlong(c.Divider().Margins(), v) + c.Divider().Size();
        if (it->SubMenus().MenuContainer().DisplayStyle() == dsExpand && it->Expanded())
            e += it->SubMenus().ContentExtent();
    }
    return e;
}

bool TQoxMenus::HasSubItems() const {
    for (const auto& it : items_) {
        if (!it->Visible()) continue;
        if (it->CurrentStyle().Size() != 0) return true;
        if (it->ShowDivider() && container_.Divider().Size() != 0) return true;
    }
    return false;
}

void TQoxMenus::Layout(const TRect& r) {
    bool wasChanging = changing_;
    changing_ = true;
    struct Reset {
        bool& flag;
        bool value;
        ~Reset() { flag = value; }
    } reset{changing_, wasChanging};

    areaRect_ = DeflateRectByMargins(r, &container_.Margins());
    TRect work = areaRect_;
    scrollBarRect_ = TRect{};
    vBarShown_ = hBarShown_ = false;
    int extent = -1;
    bool vertical = Vertical();
    if (vertical) {
        TVertScrollBar& bar = container_.VertScrollBar();
        if (bar.Visible()) {
            extent = ContentExtent();
            vBarShown_ = !bar.AutoShow() || RectHeight(work) < extent;
            if (vBarShown_) {
                if (bar.State() != sbsDown && bar.State() != sbsFocused)
                    bar.SetState(RectHeight(work) < extent ? sbsNormal : sbsDisabled);
                scrollBarRect_ = work;
                int w = bar.Size() + GetMarginsWidth(&bar.Margins());
                if (bar.ScrollBarPosition() == vpLeft) {
                    scrollBarRect_.Right = work.Left + w;
                    if (!bar.Float()) work.Left = scrollBarRect_.Right;
                } else {
                    scrollBarRect_.Left = work.Right - w;
                    if (!bar.Float()) work.Right = scrollBarRect_.Left;
                }
            }
        }
    } else {
        THorzScrollBar& bar = container_.HorzScrollBar();
        if (bar.Visible()) {
            extent = ContentExtent();
            hBarShown_ = !bar.AutoShow() || RectWidth(work) < extent;
            if (hBarShown_) {
                if (bar.State() != sbsDown && bar.State() != sbsFocused)
                    bar.SetState(RectWidth(work) < extent ? sbsNormal : sbsDisabled);
                scrollBarRect_ = work;
                int h = bar.Size() + GetMarginsHeight(&bar.Margins());
                if (bar.ScrollBarPosition() == hpTop) {
                    scrollBarRect_.Bottom = work.Top + h;
                    if (!bar.Float()) work.Top = scrollBarRect_.Bottom;
                } else {
                    scrollBarRect_.Top = work.Bottom - h;
                    if (!bar.Float()) work.Bottom = scrollBarRect_.Top;
                }
                scrollBarRect_ = DeflateRectByMargins(scrollBarRect_, &bar.Margins());
            }
        }
    }
    if ((vBarShown_ || hBarShown_) && position_ != 0) {
        if (position_ == maxPosition_) {
            if (extent < 0) extent = ContentExtent();
            int along = vertical ? RectHeight(areaRect_) : RectWidth(areaRect_);
            work = vertical ? OffsetRectY(work, along - extent) : OffsetRectX(work, along - extent);
        } else {
            int d = int(position_ * ratio_);
            work = vertical ? OffsetRectY(work, -d) : OffsetRectX(work, -d);
        }
    }
    TRect inner = DeflateRectByBorder(DeflateRectByMargins(work, &container_.Padding()), &container_.Border());
    TRect cursor = inner;
    bool any = false;
    auto place = [&](TQoxMenuItem* it) {
        if (!it->Visible()) {
            it->Layout(cursor);
            return;
        }
        any = true;
        it->Layout(cursor);
    };
    switch (container_.ItemAlign()) {
    case miaTop:
        cursor.Bottom = 10000;
        for (auto& it : items_) {
            place(it.get());
            if (it->Visible()) inner.Bottom = cursor.Top = it->ItemRect().Bottom;
        }
        break;
    case miaBottom:
        cursor.Top = -10000;
        for (auto i = items_.rbegin(); i != items_.rend(); ++i) {
            place(i->get());
            if ((*i)->Visible()) inner.Top = cursor.Bottom = (*i)->ItemRect().Top;
        }
        break;
    case miaLeft:
        cursor.Right = 10000;
        for (auto& it : items_) {
            place(it.get());
            if (it->Visible()) inner.Right = cursor.Left = it->ItemRect().Right;
        }
        break;
    case miaRight:
        cursor.Left = -10000;
        for (auto i = items_.rbegin(); i != items_.rend(); ++i) {
            place(i->get());
            if ((*i)->Visible()) inner.Left = cursor.Right = (*i)->ItemRect().Left;
        }
        break;
    }
    contentRect_ = any ? InflateRectByBorder(InflateRectByMargins(inner, &container_.Padding()), &container_.Border())
                       : TRect{};
}

TQoxMenuItem* TQoxMenus::ItemAtPos(int x, int y) const {
    for (const auto& it : items_) {
        if (!it->Visible()) continue;
        if (PointInRect(x, y, it->BodyRect())) return it.get();
        if (it->Expanded()) {
            if (TQoxMenuItem* hit = it->SubMenus().ItemAtPos(x, y)) return hit;
        }
    }
    return nullptr;
}

void TQoxMenus::Paint(QPainter* canvas) {
    if (!canvas) return;
    container_.Paint(canvas, areaRect_);
    for (auto& it : items_) it->Paint(canvas);
    if (vBarShown_) PaintScrollBar(canvas, &container_.VertScrollBar(), container_.VertScrollBar().SliderMinHeight());
    if (hBarShown_) PaintScrollBar(canvas, &container_.HorzScrollBar(), container_.HorzScrollBar().SliderMinWidth());
}

void TQoxMenus::PaintScrollBar(QPainter* canvas, TScrollBar* bar, int minSlider) {
    sliderRect_ = firstArrowRect_ = lastArrowRect_ = TRect{};
    if (!canvas || !bar) return;
    bool vertical = bar->PlacementCode() < 2;
    // Without content the slider length has no measure: neither measured nor
    // painted (a bar may be shown on empty content when AutoShow is off).
    if ((vertical ? RectHeight(contentRect_) : RectWidth(contentRect_)) <= 0) return;
    TScrollBarStyle& st = bar->CurrentStyle();
    TRect in = DeflateRectByBorder(DeflateRectByMargins(scrollBarRect_, &st.Padding()), &st.Border());
    TRect slider = in, first = in, last = in;
    const TScrollArrow& fa = st.FirstArrow();
    const TScrollArrow& la = st.LastArrow();
    const TSlider& sl = st.Slider();
    if (vertical) {
        first.Bottom = first.Top + GetMarginsHeight(&fa.Margins()) + fa.Size() + GetBorderVertWidth(&fa.Border());
        last.Top = last.Bottom - (la.Size() + GetMarginsHeight(&la.Margins()) + GetBorderVertWidth(&la.Border()));
        int track = last.Top - first.Bottom;
        int len = std::max(track * RectHeight(areaRect_) / RectHeight(contentRect_), minSlider);
        maxPosition_ = track - len;
        if (len == track) return;
        ratio_ = double(RectHeight(contentRect_) - RectHeight(areaRect_)) / double(track - len);
        slider.Top = first.Bottom + position_;
        slider.Bottom = slider.Top + len + GetMarginsHeight(&sl.Margins());
    } else {
        first.Right = first.Left + GetMarginsWidth(&fa.Margins()) + fa.Size() + GetBorderHorzWidth(&fa.Border());
        last.Left = last.Right - (la.Size() + GetMarginsWidth(&la.Margins()) + GetBorderHorzWidth(&la.Border()));
        int track = last.Left - first.Right;
        int len = std::max(track * RectWidth(areaRect_) / RectWidth(contentRect_), minSlider);
        maxPosition_ = track - len;
        if (len == track) return;
        ratio_ = double(RectWidth(contentRect_) - RectWidth(areaRect_)) / double(track - len);
        slider.Left = first.Right + position_;
        slider.Right = slider.Left + len + GetMarginsWidth(&sl.Margins());
    }
    sliderRect_ = DeflateRectByMargins(slider, &sl.Margins());
    firstArrowRect_ = DeflateRectByMargins(first, &fa.Margins());
    lastArrowRect_ = DeflateRectByMargins(last, &la.Margins());
    if (bar->HideOnLoseFocus() && !mouseInside_) return;
    st.Paint(canvas, scrollBarRect_);
    const_cast<TSlider&>(sl).Paint(canvas, sliderRect_);
    const_cast<TScrollArrow&>(fa).Paint(canvas, firstArrowRect_);
    const_cast<TScrollArrow&>(la).Paint(canvas, lastArrowRect_);
}

QWidget* TQoxMenus::HostControl() const {
    if (container_.DisplayStyle() == dsPopup && panel_) return reinterpret_cast<QWidget*>(panel_);
    const TQoxMenus* m = this;
    while (m->parent_) {
        if (m->parent_->container_.DisplayStyle() == dsPopup && m->parent_->panel_ && m->parent_ != this)
            return reinterpret_cast<QWidget*>(m->parent_->panel_);
        m = m->parent_;
    }
    return m->hostWidget_;
}

}  // namespace menubar
