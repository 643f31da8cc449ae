// Kept so that includes written before the shell's base pages moved to
// portal/shell/pages keep building; new code includes the pages header.
#pragma once
#include "portal/shell/pages/view_host.h"
