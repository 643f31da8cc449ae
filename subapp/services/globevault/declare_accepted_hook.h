// What follows an accepted declaration: the hook another module registers
// under IDeclareAcceptedHook's GUID (the insurance platform uploads), run
// once when the feedback first marks a record accepted.
#pragma once

#include "contracts/services/declare_info.h"

namespace globevault {

// Runs the registered hook for the record; a missing hook or its failure is
// logged and changes nothing of the declaration. Never raises.
void RunDeclareAcceptedHook(svc::IDeclareInfo* record);

}  // namespace globevault
