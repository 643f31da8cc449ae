// A menu item found by its path of titles inside a menu bar, for the
// function guide: the rectangle to highlight and the top-level item whose
// pop-up the guide keeps open while its step is shown.
#pragma once
#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace menubar {

// Looks the comma-separated path of titles up in the bar. False when the
// control is not a TMenuBar (nothing else is touched then). Otherwise true,
// with rect the item's rectangle in the bar's client coordinates (empty and
// error set when a part names no visible item). When the top-level item's
// sub-menu pops up for the path, held keeps it open: resetting held closes
// it again; itemGone is called with the item's title when the item is
// destroyed first.
bool LookUpMenuPath(QWidget* control, const std::string& path,
                    const std::function<void(const std::string& title)>& itemGone, QRect& rect, std::string& error,
                    std::shared_ptr<void>& held);

// The item of the bar under a screen point: true with its path of titles
// from the top-level item down, joined by "," (what a step's MenuPath
// says); false when the control is no TMenuBar or no item is there.
bool MenuPathAt(QWidget* control, const QPoint& global, std::string& path);

}  // namespace menubar
