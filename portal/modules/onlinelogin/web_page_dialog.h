// The dialog that shows one web page (registration, find password or user
// name of the Gansu login): the shell's browser when it offers one, a page
// view of the embedded browsers' library where it loads, else the desktop's
// browser with the address shown in the dialog.
#pragma once
#include <functional>
#include <string>

namespace keelhub {

// Shows the page modally; True only when it was closed with OK, which no
// visible control does (callers receive False).
bool ShowWebPageDialog(const std::string& url, const std::string& title);

// Replaces the dialog (tests record the call); empty restores it.
void SetWebPageDialogRunner(std::function<bool(const std::string& url, const std::string& title)> runner);

// Closes the shell's start-up status window named by the main-frame data
// ("InnerTag_AppInitStatusHandle"): copy-data of kind 9731 without data. A
// missing or unreadable handle sends nothing; True when a message was sent.
bool CloseAppInitStatusWindow();

}  // namespace keelhub
