// The entries of the add-company guide: ShowGuideProc's logic on a
// parameter string, the personal-data guide of EditUserInfoEx, and the
// installation of the guide hook the company selection calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "portal/common/guide_hook.h"
#include "portal/modules/company/orvix_account.h"

namespace keelhub {

// Runs the guide for the parameter string. Ok when the guide ended with OK,
// was not needed or had no page; Cancelled when the user cancelled. After a
// shown guide params carries "newqyid" (empty when no company was made);
// otherwise it is left as it was.
portal::GuideAnswer ShowGuideText(intptr_t appHandle, std::string& params, std::string& message,
                                  std::shared_ptr<IOrvixAccountInterFace> account = nullptr);

// The operator's own user data (guide type 3). Ok: params gets "Modifyed" =
// "1"; Cancelled and Error leave it unchanged.
portal::GuideAnswer EditUserInfoText(intptr_t appHandle, std::string& params, std::string& message);

// The exports' buffer handling: the text is read from the buffer and the
// answer written back only within bufferSize bytes; an answer that does not
// fit is refused (the buffer then carries only "ResultMsgStr").
// ShowGuideProc: true when the guide ended with OK or was not needed.
bool ShowGuideProcBuffer(intptr_t appHandle, char* buffer, size_t bufferSize);
// EditUserInfoEx: 0 saved ("Modifyed" = "1") and 0 cancelled (buffer
// unchanged); -1 only when the guide failed or its answer did not fit.
int EditUserInfoBuffer(intptr_t appHandle, char* buffer, size_t bufferSize);

// Makes ShowGuideText the guide the company selection opens.
void InstallGuideHook();

// Tests drive the modal guide through this: called with the built guide
// window just before it would be shown; it answers whether the guide ended
// with OK (the window is not shown then).
class Tfrm_UnitMain;
using GuideModalRunner = bool (*)(Tfrm_UnitMain& guide);
void SetGuideModalRunner(GuideModalRunner runner);

}  // namespace keelhub
