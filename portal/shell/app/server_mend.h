// At start, when the portal database's server cannot be reached: the clerk
// is offered another try, the database settings there, or this computer's
// own database again, instead of a start that only ends.
#pragma once
#include <string>

namespace harrowport {

// Asks with the reason; true when the connection is to be tried again (the
// clerk chose 重试, closed the settings dialog or took the local database),
// false when the clerk ends the start.
bool MendServerConnectionAtStart(const std::string& reason);

}  // namespace harrowport
