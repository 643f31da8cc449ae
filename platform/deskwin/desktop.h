// The windows of other programs on the desktop the program shows on, in
// place of the Windows window calls the outside-application login makes
// into other makers' programs: list top-level and child windows with their
// class names, texts and processes, bring one forward, send it a numbered
// message, and type and click into it as the user would. Desktop is the
// seam; OpenDesktop answers the X display's (x_desktop.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace deskwin {

// A window of the desktop; 0 is none.
using WindowId = uint64_t;

enum class Key { Delete, BackSpace, Return, Up, Down };

// One connection to the desktop, used by one thread at a time.
class Desktop {
public:
    virtual ~Desktop() = default;
    // The programs' top-level windows, the topmost first.
    virtual std::vector<WindowId> TopLevelWindows() = 0;
    // The window's children in the order the program made them.
    virtual std::vector<WindowId> Children(WindowId window) = 0;
    // The class the program gave the window ('' when none).
    virtual std::string ClassName(WindowId window) = 0;
    // The window's text (its name, UTF-8; '' when none).
    virtual std::string Text(WindowId window) = 0;
    // The process that shows the window; 0 when it does not say.
    virtual int ProcessId(WindowId window) = 0;
    // The window exists and shows on the screen.
    virtual bool IsVisible(WindowId window) = 0;
    virtual bool Exists(WindowId window) = 0;
    // Makes the top-level window the active one, in front of the others.
    virtual bool BringToFront(WindowId window) = 0;
    // Shows a minimised top-level window again.
    virtual bool Restore(WindowId window) = 0;
    // Queues a numbered message with its two arguments for the window's program.
    virtual bool PostMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) = 0;
    // Gives the window the keyboard focus.
    virtual bool Focus(WindowId window) = 0;
    // Types the text (UTF-8) into the window that has the focus, character
    // by character, also characters the keyboard has no key for.
    virtual bool TypeText(std::string_view text) = 0;
    // Presses and releases the key in the window that has the focus.
    virtual bool PressKey(Key key) = 0;
    // Presses and releases the left button at the point of the window.
    virtual bool Click(WindowId window, int x, int y) = 0;
};

// The desktop of the X display $DISPLAY names; nullptr with *error when it
// cannot be reached.
std::unique_ptr<Desktop> OpenDesktop(std::string* error = nullptr);

// The first top-level window (topmost first) of exactly that class and
// text; an empty class or text matches any. 0 when none.
WindowId FindWindow(Desktop& desktop, std::string_view className, std::string_view text);
// The process's main window: its first visible top-level window. 0 when none.
WindowId MainWindowOf(Desktop& desktop, int pid);
// The window's descendants, depth first in each window's child order, at
// most `limit` of them.
std::vector<WindowId> Descendants(Desktop& desktop, WindowId window, size_t limit);

}  // namespace deskwin
