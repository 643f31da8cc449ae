// The settings windows as the export wrappers open them, without Qt types:
// the backup and restore window as a top-level window or inside the
// caller's parent control (a QWidget of this process).
#pragma once
#include <cstddef>
#include <cstdint>

namespace keelhub {

// Runs on the GUI thread; false when the window could not be made (no
// application object).
bool OpenDbBackupRestoreWindow(void* parentWidget);
// The window for the container's form function: its handle goes back under
// "UI_HANDLE" in the caller's parameter buffer (size bytes); without a
// buffer it is shown as a top-level window.
bool OpenDbBackupRestoreForHost(uintptr_t host, char* params, size_t size);

}  // namespace keelhub
