// A stand-in library that loads but exports none of the managers' entry points.
#include "contracts/export.h"

CORVANE_EXPORT int FakeEmptyModuleVersion() { return 1; }
