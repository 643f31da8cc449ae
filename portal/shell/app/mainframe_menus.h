// The real main window's banner and menu operations (the "more" menu, the
// menu-visibility rules, the channel badges, the message button), kept in
// one object per main window.
#pragma once

namespace harrowport {

class TMainFrameMenus;

// The menus object of the current main window; null while there is none.
TMainFrameMenus* MainFrameMenus();
// Fits the channel buttons into the banner and moves the rest into the
// "more" menu; logged and nothing done without a main window.
void ArrangeMainFrameMoreMenu();

}  // namespace harrowport
