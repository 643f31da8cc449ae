// The pieces the main window takes from the menus area by plain routines:
// its banner by class name, its left column, and the banner buttons the
// shell's exports reach by id (bounds, channel badge, custom icons).
#pragma once
#include <string>

class QWidget;

namespace harrowport {

// The banner of a registered class as a child of parent (owned by it); null
// when no class is registered under the name. The widget is also the
// banner's IAppBannerIntf (dynamic_cast).
QWidget* MakeMenusBanner(const std::string& bannerClass, QWidget* parent);
// The left column (TLeftMenuArea) as a child of parent, with the process's
// left menu presenter and column presenter made on it.
QWidget* MakeMenusLeftColumn(QWidget* parent);
// Bounds of the button named id (channel bar, then tool bar; case ignored)
// in the client coordinates of the banner's window; false when not found.
bool MenusBannerItemBounds(QWidget* banner, const std::string& id, int& left, int& top, int& right, int& bottom);
// Badge of a channel-bar button (the tool bar is not searched), dressed from
// its execution parameters; 1 found, 0 not.
int MenusSetChannelMsgNum(QWidget* banner, const std::string& id, int count);
// Icons of a channel or tool-bar button from the style parameters ("AppCode"
// and the four "...IcoImg" files); true when the button was found.
bool MenusSetCustomNavMenuStyle(QWidget* banner, const std::string& id, const std::string& style);
// The current company's name and industry handed to the banner.
void MenusSetBannerCompany(QWidget* banner, const std::string& company, const std::string& industry);

}  // namespace harrowport
