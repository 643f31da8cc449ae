// The settings windows as the export wrappers open them, without Qt types:
// the backup and restore window as a top-level window or inside the
// caller's parent control (a QWidget of this process).
#pragma once

namespace keelhub {

// Runs on the GUI thread; false when the window could not be made (no
// application object).
bool OpenDbBackupRestoreWindow(void* parentWidget);

}  // namespace keelhub
