// The OpenGL context Qt WebEngine's pages share, made when the first page
// needs it instead of inside the application object's construction. Once
// WebEngine is loaded into a program, the application object's constructor
// makes that context; on a display without a graphics card that means
// loading and compiling the software renderer, about a tenth of a second
// before the program's first window, also in a start that opens no page.
#pragma once

namespace kit {

// Before the application object is made: the construction makes no shared
// context. Does nothing once an application object or a shared context
// exists.
void DeferWebEngineContext();
// Before the first WebEngine view, page or profile is made (on the window's
// thread): makes the shared context the construction left out (or that a
// WebEngine loaded after the application object never made), as WebEngine
// itself would have. Does nothing once a shared context is made.
void StartWebEngineContext();
// Whether the shared context is still to be made.
bool WebEngineContextDeferred();

}  // namespace kit
