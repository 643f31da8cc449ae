// The real main window's menus object: not attached to the window yet, so
// the arrangement is only logged.
#include "portal/shell/app/mainframe_menus.h"

#include "portal/shell/pubroutines/shell_log.h"

namespace harrowport {

TMainFrameMenus* MainFrameMenus() { return nullptr; }

void ArrangeMainFrameMoreMenu() { LogDebugText("ArrangeMoreMenu: 主窗口未提供菜单对象"); }

}  // namespace harrowport
