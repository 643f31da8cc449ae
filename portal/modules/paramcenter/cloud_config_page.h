// The shell's cloud backup settings page in the parameter centre: the main
// window makes the page when it receives message 2323 and answers it; the
// centre either places it in the panel it hosts a function in, or hands it
// to a container through the function's parameter string.
#pragma once
#include <QWidget>
#include <cstddef>
#include <cstdint>

#include "platform/winsys/window.h"

namespace keelhub {

inline constexpr uint32_t kCloudSetupMessage = 2323;

// The page the main window answers for message 2323, or null (no main
// window, or the page could not be made: the shell told the clerk why).
QWidget* RequestCloudSetupPage();

// The page inside the panel of that window handle: filling it, without a
// border, shown. False when there is no page or no such panel.
bool OpenCloudConfigInPanel(winsys::HWND panel);

// The page handed to the host through the parameter buffer (its window
// handle under UI_HANDLE). False when there is no page or the buffer cannot
// hold the answer; the page is then let go.
bool OpenCloudConfigForHost(uintptr_t host, char* params, size_t size);

}  // namespace keelhub
