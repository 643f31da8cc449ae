// The container's routines over the real main window's banner and left menu:
// channel and menu items as held wrappers, channel selection and parameters,
// the channel refresh, the menu bar title and picture, tab captions and the
// agent message, and the switched-in view's left menu, tool bars and caption.
// Each looks the main window up when it is called.
#pragma once
#include <memory>

namespace menubar {
class TQoxMenuItem;
}

namespace harrowport {

class TContainerNavItem;

// Copies the container's current routines and fills the banner and
// left-menu ones from the main window (GetMainFrame() at call time); without
// a main window they answer empty/false and log "未提供".
void InstallMainFrameContainerHost();
// The container's held wrapper of a live item of one of the main window's
// menu bars (a banner bar or the left menu); null for an item of none.
std::shared_ptr<TContainerNavItem> MainFrameNavItemOf(menubar::TQoxMenuItem* item);

}  // namespace harrowport
