// Keelhub's load and unload: the library names its log and its process-wide
// singletons are freed when the module is unloaded (static destructors).
#include "contracts/export.h"

// Answers the library's interface version, so a host can tell it loaded the
// module it expects.
CORVANE_EXPORT int KeelhubVersion() { return 1; }
