// The user behaviour log "YHXWRZ.dat" of the sub-application's temporary
// folder: one JSON object {"rzList":[…]} in GBK, an entry per network
// declaration (function, time, company, time taken, outcome).
#pragma once
#include <string>

namespace echodesk {

inline constexpr const char* kBehaviourLogFile = "YHXWRZ.dat";

// Adds one entry built from the parameter string ("sjid=…;gndm=…;…"; a key
// it lacks gives an empty member) to the log in folder (the sub-application's
// temporary folder when empty). A file that is not a log (no JSON object
// with an "rzList" array) is kept aside as "YHXWRZ.dat.bad" and a new log is
// started, so later entries are not lost. The file is replaced whole by way
// of a temporary file. Failures are logged, never raised.
void WriteYHXWRZ(const std::string& params, const std::string& folder = {});

}  // namespace echodesk
