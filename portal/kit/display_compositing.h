// Whether the display blends a translucent window with what lies below it.
// Without that (an X display with no compositing manager) a translucent
// window is drawn opaque, its clear pixels black.
#pragma once
#include <functional>

namespace kit {

// On X11: the screen's compositing-manager selection has an owner (asked
// on every call, so a compositor started or stopped later counts). Other
// platforms compose as they always did: true.
bool DisplayCanComposite();

// Seam for tests: answers DisplayCanComposite in place of the display; an
// empty function puts the display query back.
void SetCompositingProbe(std::function<bool()> probe);

}  // namespace kit
