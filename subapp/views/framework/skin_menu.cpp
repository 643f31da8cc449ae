// Owner-drawn menu items.
#include "subapp/views/framework/skin_menu.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <algorithm>
#include <QStyleOptionMenuItem>

#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"

namespace viewfw {

namespace {

// Gives pop-up menus a look of their own by replacing the menu item step of the style while other
// elements keep the base style's drawing. A menu handed to MakeMenuOwnerDrawn gets the shared
// style, whose size hook makes room for the item and whose drawing hook turns Qt's item option
// into a TMenuItemLook for DrawMenuItem. DrawMenuItem depends on that look alone, so it can also
// be called without a menu.
class TSkinMenuProxyStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
        const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
        if (element != CE_MenuItem || !mi) {
            QProxyStyle::drawControl(element, opt, p, w);
            return;
        }
        TMenuItemLook look;
        QString text = mi->text;
        // Qt passes caption and shortcut as one text split by a tab: "Open\tCtrl+O" has its tab at
        // 4, giving "Open" and "Ctrl+O". Without a tab the shortcut stays empty.
        const int tab = text.indexOf(QLatin1Char('\t'));
        look.caption = tab >= 0 ? text.left(tab) : text;
        look.shortcut = tab >= 0 ? text.mid(tab + 1) : QString();
        look.icon = mi->icon;
        look.selected = mi->state & State_Selected;
        look.grayed = !(mi->state & State_Enabled);
        look.separator = mi->menuItemType == QStyleOptionMenuItem::Separator;
        look.checked = mi->checkType != QStyleOptionMenuItem::NotCheckable && mi->checked;
        look.radio = mi->checkType == QStyleOptionMenuItem::Exclusive;
        DrawMenuItem(*p, mi->rect, look);
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* opt, const QSize& size,
                           const QWidget* w) const override {
        QSize s = QProxyStyle::sizeFromContents(type, opt, size, w);
        // The added 40 pixels cover the icon band and margins DrawMenuItem keeps free. Separators
        // get the width too but not the minimum height of 24, so they stay thin.
        if (type == CT_MenuItem) {
            const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
            if (mi && mi->menuItemType != QStyleOptionMenuItem::Separator) s.setHeight(std::max(s.height(), 24));
            s.setWidth(s.width() + 40);
        }
        return s;
    }
};

}  // namespace

void DrawMenuItem(QPainter& p, const QRect& r, const TMenuItemLook& item) {
    p.save();
    // A grayed item shows no bar under the mouse, while a selected separator does.
    const bool barred = item.selected && (!item.grayed || item.separator);
    p.fillRect(r, vcl::ToQColor(barred ? kMenuSelectedColor : vcl::clWhite));
    // The band is left out only for a selected enabled item, so that the bar runs the full width.
    if (!item.selected || item.grayed) p.fillRect(QRect(r.left(), r.top(), 30, r.height()), vcl::ToQColor(kMenuBandColor));
    if (item.separator) {
        // Both corners of this QRect share y and QRect includes its corners, so the line is one
        // pixel high; a height of 24 puts it at top + 11.
        const int y = r.top() + r.height() / 2 - 1;
        p.fillRect(QRect(QPoint(r.left() + 33, y), QPoint(r.right() - 2, y)), vcl::ToQColor(kMenuSeparatorColor));
        p.restore();
        return;
    }
    QFont f = kit::MakeFont("微软雅黑", 9);
    p.setFont(f);
    p.setPen(item.grayed ? vcl::ToQColor(vcl::clBtnShadow) : QColor(Qt::black));
    p.drawText(QRect(r.left() + 34, r.top() + 3, r.width() - 34, r.height() - 3), Qt::AlignLeft | Qt::AlignVCenter,
               item.caption);
    // Starting at 34 with a width 44 less than the item's, the shortcut ends 10 pixels before the
    // right edge.
    if (!item.shortcut.isEmpty())
        p.drawText(QRect(r.left() + 34, r.top() + 3, r.width() - 44, r.height() - 3), Qt::AlignRight | Qt::AlignVCenter,
                   item.shortcut);
    if (item.checked) {
        // The marks of a radio and a plain checked item, drawn as glyphs.
        QFont mark = f;
        mark.setPixelSize(16);
        p.setFont(mark);
        if (item.radio) p.drawText(QRect(r.left() + 4, r.top(), 24, r.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("●"));
        else p.drawText(QRect(r.left() + 2, r.top(), 24, r.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("✓"));
    } else if (!item.icon.isNull()) {
        // The icon of a selected enabled item moves up and left by one pixel, which makes it look
        // raised.
        const int off = item.selected && !item.grayed ? 2 : 3;
        item.icon.paint(&p, QRect(r.left() + off, r.top() + off, 16, 16), Qt::AlignCenter,
                        item.grayed ? QIcon::Disabled : QIcon::Normal);
    }
    p.restore();
}

QStyle* SkinMenuStyle() {
    // The application owns the style, and QPointer turns null when it is deleted, so a later call
    // makes a new one instead of returning a dangling pointer.
    static QPointer<QStyle> style;
    if (!style) {
        style = new TSkinMenuProxyStyle();
        style->setParent(qApp);
    }
    return style;
}

void MakeMenuOwnerDrawn(QMenu* menu) {
    if (!menu || IsMenuOwnerDrawn(menu)) return;
    menu->setStyle(SkinMenuStyle());
}

bool IsMenuOwnerDrawn(const QMenu* menu) { return menu && menu->style() == SkinMenuStyle(); }

}  // namespace viewfw
