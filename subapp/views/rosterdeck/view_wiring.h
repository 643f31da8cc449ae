// Installs the module's forms into its view hooks (view_hooks.h): the
// company views handed to the company service and the dialogs of the
// company manager. Runs once, on the thread of the first export called.
#pragma once

namespace rosterdeck {

void WireViews();

}  // namespace rosterdeck
