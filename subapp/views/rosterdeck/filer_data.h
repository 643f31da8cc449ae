// The filer's data (the clerk who files for the company): the checks of
// name, mobile and post, the operator manager's save, and the portal's
// tax-clerk user kept in step, as the wizard's filer step and the operator
// data dialog need them. Plain C++.
#pragma once
#include <string>

#include "subapp/views/rosterdeck/registe_checks.h"

namespace rosterdeck {

namespace field {
inline constexpr const char* kXM = "XM";
inline constexpr const char* kSJ = "SJ";
inline constexpr const char* kGW = "GW";
}  // namespace field

struct TFilerInput {
    std::string xm, sj, gddh, gw, lxdz;
};

// The characters the mobile and landline edits take besides their own:
// copy, backspace, enter and paste.
bool IsEditControlChar(char32_t c);
bool MobileKeyAllowed(char32_t c);     // digits
bool LandlineKeyAllowed(char32_t c);   // digits and "-"

// Name, mobile (the base functions' mobile check) and post, in that order.
TInputError CheckFilerInput(const TFilerInput& in);

// The operator manager gets the trimmed values and the update mark.
void ApplyFilerInput(const TFilerInput& in);

// The operator manager's own check and save after the form's checks: the
// field its check names, or the manager's text; "" field when none.
TInputError VerifyAndSaveFiler();

// The portal's tax-clerk user of the filer: rewritten when the portal has
// one, else added under the current company. False (with the message to
// show) when the portal refused to add it.
bool SyncPortalFiler(const TFilerInput& in, std::string& message);

// The wizard's filer step: checks, save, portal user. Ok when the step is
// done.
TInputError SaveFilerStep(const TFilerInput& in);

// The operator data dialog's save: the values go to the operator manager
// first, then the checks and the save. Ok when saved.
TInputError SaveCollectedFiler(const TFilerInput& in);

}  // namespace rosterdeck
