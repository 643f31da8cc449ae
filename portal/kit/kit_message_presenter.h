// The kit's message boxes for Basalt's numbered messages: a Qt message box
// built from a Windows message-box style, and the one call that registers
// the boxes as Basalt's message presenter once the program has a GUI.
#pragma once
#include <string>

class QMessageBox;
class QWidget;

namespace kit {

// A box showing text with the buttons of the style (low bits), its default
// button (bits 8-9) and icon (bits 4-7); Escape and closing the box answer
// the style's safe choice; MB_TOPMOST (0x40000) keeps it above other
// windows. An empty caption is "提示". The caller owns the box.
QMessageBox* CreateMessageBox(const std::string& text, int style, QWidget* owner = nullptr,
                              const std::string& caption = {});
// The button id (IDOK 1 ... IDNO 7) of the button the user pressed in a box
// of this style; the safe choice when none was pressed.
int MessageBoxAnswer(const QMessageBox& box, int style);
// Shows text in a modal box over the active window and answers the pressed
// button's id. The box lives on the GUI thread; a call from another thread
// waits for it.
int ShowMessageBox(const std::string& text, int style, const std::string& caption = {});

// Makes the kit's boxes Basalt's message presenter, with the message texts
// of Basalt's table. A program calls it once it has a QApplication; without
// one nothing can be shown, so nothing is registered and the answer is
// false. Calling it again is harmless.
bool RegisterMessagePresenter();
// Takes the presenter back from Basalt when this copy of the kit registered
// it (a module that registered it calls this before it is unloaded).
void UnregisterMessagePresenter();

}  // namespace kit
