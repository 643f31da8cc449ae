// The withholding dialog base of the company part's dialogs. Until the view
// framework's own base is built, the kit's skinned dialog stands in for it.
#pragma once
#include "portal/kit/custom_dlg_new.h"

namespace rosterdeck {

using Tfrm_DKDJCustomDlg = kit::Tfrm_CustomDlgNew;

}  // namespace rosterdeck
