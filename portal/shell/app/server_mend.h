// At start, when the portal database's server cannot be reached: the clerk
// is offered the database settings there, or this computer's own database
// again, instead of a start that only ends.
#pragma once
#include <string>

namespace harrowport {

// Asks with the reason; true when the settings were changed (the caller
// tries again), false when the clerk ends the start.
bool MendServerConnectionAtStart(const std::string& reason);

}  // namespace harrowport
