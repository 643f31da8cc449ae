// The withholding dialog base of the company part's dialogs: the view
// framework's Tfrm_DKDJCustomDlg.
#pragma once
#include "subapp/views/framework/base_dialogs.h"

namespace rosterdeck {

using Tfrm_DKDJCustomDlg = viewfw::Tfrm_DKDJCustomDlg;

}  // namespace rosterdeck
