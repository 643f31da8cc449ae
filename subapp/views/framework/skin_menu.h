// The owner-drawn menus of the views: white items with a grey icon band, a
// light blue bar under the selected item, thin separators. The skin and the
// main-view base make their pop-up menus draw this way.
#pragma once
#include <QIcon>
#include <QRect>
#include <QString>

class QMenu;
class QPainter;
class QStyle;

namespace viewfw {

// What one menu item shows.
struct TMenuItemLook {
    QString caption, shortcut;
    QIcon icon;
    bool selected = false, grayed = false, separator = false, checked = false, radio = false;
};

// Menu colours (0x00BBGGRR).
inline constexpr uint32_t kMenuSelectedColor = 15651521;
inline constexpr uint32_t kMenuBandColor = 14609903;
inline constexpr uint32_t kMenuSeparatorColor = 13160660;

// Draws one item into its rectangle.
void DrawMenuItem(QPainter& p, const QRect& r, const TMenuItemLook& item);
// The style that draws menu items with DrawMenuItem (one per process, owned
// by the application).
QStyle* SkinMenuStyle();
// Makes the menu draw its items with DrawMenuItem.
void MakeMenuOwnerDrawn(QMenu* menu);
bool IsMenuOwnerDrawn(const QMenu* menu);

}  // namespace viewfw
