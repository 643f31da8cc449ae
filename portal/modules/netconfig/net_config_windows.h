// The network and database connection settings windows as the export
// wrappers open them, without Qt types: each runs on the GUI thread and
// answers false when no application object exists to show it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace keelhub {

// The network parameter dialog, modal; true when it was saved.
bool OpenNetConfigNewDialog();
// The dialog inside the parent control (a QWidget of this process).
bool OpenNetConfigNewInParent(void* parentWidget);
// The network and business-server view handed to the container that asked
// for it (its handle under "UI_HANDLE" of the caller's buffer of size bytes).
bool OpenNetConfigInnerForHost(uintptr_t host, char* params, size_t size);
// The view inside the parent control (a QWidget of this process).
bool OpenNetConfigInnerInParent(void* parentWidget);
// The database connection dialog, modal; true when edits were stored.
bool OpenDBConfigDialog();

}  // namespace keelhub
