// The real main window's banner and menu operations (the "more" menu, the
// menu-visibility rules, the channel badges, the message button), kept in
// one object per main window.
#pragma once

namespace harrowport {

class TMainFrameMenus;
class Tfrm_MainFrame;
class INavMainWindow;

// The menus object of the current main window; null while there is none.
TMainFrameMenus* MainFrameMenus();
// Fits the channel buttons into the banner and moves the rest into the
// "more" menu; logged and nothing done without a main window.
void ArrangeMainFrameMoreMenu();

// The menus object of the given window, made on first request and freed
// with the window. It works on the window's current banner (a new banner
// takes the same "more" menu) and gives the banner that menu.
TMainFrameMenus* MainFrameMenusOf(Tfrm_MainFrame& frame);
// The main window as the navigation dispatch reaches it: the banner
// buttons' actions (more menu, system menu, settings, operator info,
// minimise, maximise, close, company change) and the channel names. It
// looks the current main window up at each call.
INavMainWindow* MainFrameNavWindow();
// Hands the window's resize, menu messages and message-centre moments to
// the menus object (the program's wiring calls it once).
void InstallMainFrameMenus();

}  // namespace harrowport
