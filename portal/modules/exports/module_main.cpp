// Keelhub's load and unload: the library names its log and its process-wide
// singletons are freed when the module is unloaded (static destructors).
#include "contracts/export.h"
#include "portal/kit/kit_message_presenter.h"

// Answers the library's interface version, so a host can tell it loaded the
// module it expects.
CORVANE_EXPORT int KeelhubVersion() { return 1; }

namespace {
// Loaded into a program that has a GUI, the module library shows numbered
// messages in the kit's boxes from then on; Basalt outlives the module, so
// the boxes are taken back when it is unloaded.
struct MessageBoxes {
    MessageBoxes() { kit::RegisterMessagePresenter(); }
    ~MessageBoxes() { kit::UnregisterMessagePresenter(); }
};
const MessageBoxes kMessageBoxes;
}  // namespace
