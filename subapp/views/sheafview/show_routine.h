// Sheafview's Show exports run the view framework's shared steps; the names
// stay reachable under the module's namespace.
#pragma once
#include "subapp/views/framework/show_routine.h"

namespace sheafview {

using viewfw::CopyShowParams;
using viewfw::kShowParamsSize;
using viewfw::ReadShowParams;
using viewfw::RunShowRoutine;
using viewfw::TShowContext;
using viewfw::TShowViewProc;
using viewfw::TViewMaker;

}  // namespace sheafview
