// Exports of Helmforge: the five service-module protocol routines through
// which the service library starts and stops the module.
#include "subapp/services/svcbase/protocol_exports.h"

SVCBASE_PROTOCOL_EXPORTS()
