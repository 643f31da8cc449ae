// A seam only the program's end-to-end tests use: with CORVANE_TEST_WIDGETS
// naming a file, the program writes there, several times a second, what a
// user sees of its windows (the widgets' own state: class, name, text,
// visibility, screen geometry, and the owner-drawn menu buttons and tabs), so
// that a test driving the program through the display can find what to
// click and check what shows (a password field only as stars). Nothing is
// written without the variable.
#pragma once
#include <string>

class QWidget;

namespace harrowport {

// Starts the writer when the variable is set (the program's GUI set-up).
void InstallWidgetProbe();

// The state of every visible top-level window of the process as text lines
// (one per window, widget, menu button or tab; fields separated by tabs):
//   T <class> <name> <title> <active> <x> <y> <w> <h> <ax> <ay> <aw> <ah>
//   W <class> <name> <text> <enabled> <x> <y> <w> <h> <window name> [<detail>]
//   M <bar name> <item name> <title> <enabled> <selected> <x> <y> <w> <h>
//   B <tab bar name> <index> <text> <current> <x> <y> <w> <h>
//   A <menu name> <index> <text> <enabled> <x> <y> <w> <h>
//   R <list name> <row> <columns joined by "|"> <x> <y> <w> <h> [<ticked>]
//   K <class> <name> <text> <x> <y> <w> <h> <window name>
// A window's a* fields are the available area of its screen (the screen
// without the window manager's panels). K lists every enabled button of a
// window (Qt's and the kits' drawn ones), named or not, with the part of it
// its parents leave in sight.
// An owner-drawn control's detail is what it shows beyond its name (its
// accessible description), present only when it has one. A row of an opened
// branch of a tree is numbered by its path ("2.0"); a row with a check box
// ends with 1 (ticked) or 0. A tab's close button is a widget named after
// its tab, "<tab bar name>.close.<index>". Geometry is in
// screen coordinates; only what is visible is listed. A
// window is named by its object name, else by its class.
std::string DescribeVisibleWidgets();

}  // namespace harrowport
