// The remembered-password switch of the regional CA password: per user and
// per withholding agent, in the section "SysConfig" under "SHCARember" and
// the agent's KJYWRID, which the regional CA manager reads back.
#pragma once
#include <string>

namespace rosterdeck {

// The key of the current withholding agent ("SHCARember" + KJYWRID).
std::string CARememberKey();
// Writes "1" or "0" for the current withholding agent.
void WriteCARememberFlag(bool remember);

}  // namespace rosterdeck
