// The entry exports of a view module that the shell's sub-application
// container calls ("InitSubApp", "ShowFrmView", "FreeDLLProc" by default),
// and how a shown form is handed back to the shell for its tab.
#pragma once
#include <cstdint>
#include <string>

#include "platform/winsys/window.h"

namespace portal {

// Init and free exports: (application window, an ignored integer) -> done.
using TViewInitProc = bool (*)(winsys::HWND appHandle, int32_t reserved);
using TViewFreeProc = bool (*)(winsys::HWND appHandle, int32_t reserved);
// Show export: (application window, a value the view ignores or passes on as
// the parent of its form (the container hands its host form), the view's
// parameter string in a zero-terminated buffer of paramsSize bytes) -> 1 when
// the view is shown, 0 otherwise. The export writes
// its form's window handle into the parameter string under kViewFormHandleKey
// (the sub-application's views) or kHostedFormHandleKey (the portal's own
// views); an answer that does not fit the buffer is refused, never cut.
// The container puts that form in a tab and then sends it kEmbedViewMsg.
using TViewShowProc = int32_t (*)(winsys::HWND appHandle, winsys::HWND containerHandle, char* params,
                                  int32_t paramsSize);

// Show export of a web view (display type "WEB"): (application window, the
// host form of the views, the child view ID (empty for a main view), the URL
// buffer, the buffer of the page's function-name list, the view's parameter
// buffer, each a zero-terminated text of its size) -> true when it answered
// a page. The container opens the URL in the embedded browser in a tab of
// the view's own, the listed functions callable from the page.
using TViewWebShowProc = bool (*)(winsys::HWND appHandle, winsys::HWND containerHandle, const char* childViewId,
                                  char* url, int32_t urlSize, char* pageFuncs, int32_t pageFuncsSize, char* params,
                                  int32_t paramsSize);

// Company init and free exports (the view configuration names them; none by
// default): the init takes the company's parameter string in a zero-terminated
// buffer of paramsSize bytes, which it may answer into.
using TViewInitCompanyProc = bool (*)(winsys::HWND appHandle, char* params, int32_t paramsSize);
using TViewFreeCompanyProc = bool (*)(winsys::HWND appHandle, int32_t reserved);

inline constexpr const char* kDefaultInitExport = "InitSubApp";
inline constexpr const char* kDefaultShowExport = "ShowFrmView";
inline constexpr const char* kDefaultFreeExport = "FreeDLLProc";

// Parameter keys of the shown form's window handle (decimal): the
// sub-application's views write UI_HANDLE, the portal's own views FormHandle;
// the container reads UI_HANDLE first.
inline constexpr const char* kViewFormHandleKey = "UI_HANDLE";
inline constexpr const char* kHostedFormHandleKey = "FormHandle";

// Embedding exchange between the container and a hosted view's form, sent to
// and from the window handles named above.
// kEmbedViewMsg, container to view (sent once the form is in its tab):
// wParam the address of two int32_t (width, height) of the container or 0,
// lParam the container window that the form becomes the child of.
inline constexpr uint32_t kEmbedViewMsg = 0x8301;
// kViewRecreatedMsg, view to container (posted): lParam the view's new window
// handle. kViewClosingMsg, view to container (sent): the view is closing.
inline constexpr uint32_t kViewRecreatedMsg = 0x8302;
inline constexpr uint32_t kViewClosingMsg = 0x8303;
// kViewCloseQueryMsg, container to view (sent before the container closes the
// view's tab on its own, such as when the settings open): lParam the address
// of a TViewCloseQuery the container filled with "may close". A view with
// unsaved work asks the clerk and may keep its tab (CanClose false), naming
// a function to go to instead; a view with nothing to say leaves it.
inline constexpr uint32_t kViewCloseQueryMsg = 0x8305;
struct TViewCloseQuery {
    bool CanClose = true;
    std::u16string FuncCode;
};

// Who owns a shown form: the module that made it, for the form's whole life.
// The shell hosts it in a tab of the main window (the form becomes a child of
// the tab's page) but never frees it:
// - closing the tab asks the form to close (QWidget::close); once the form
//   accepted, the shell takes it out of the page (it is then hidden and has
//   no parent) and forgets it; the module may show it again later;
// - when the main window goes, every form still hosted is taken out of it
//   first, so freeing the window frees no module's form;
// - a module frees its form when it wants to: on close (Qt::WA_DeleteOnClose)
//   or in its free export; a form freed while it is in a tab loses its tab.
// A module may therefore keep a plain pointer to its form until it frees it.

// Qt property (an unsigned 64-bit number) that names the window handle of a
// form or host widget, so that a handle from another module is looked up
// among the application's widgets, never taken as an address.
inline constexpr const char* kWidgetHandleProperty = "corvaneHandle";

// A function export of a view module (named by the function's FUNC_NAME):
// (the host form, the function code, the URL buffer, the second buffer (a
// page's function-name list), the parameter buffer, each with its size) ->
// true when the function ran. The buffers are zero-terminated texts; the
// parameter buffer comes back with the answer.
using TViewFuncProc = bool (*)(winsys::HWND host, const char* funcCode, char* url, int32_t urlSize, char* second,
                               int32_t secondSize, char* params, int32_t paramsSize);

// A form function's export (ISFORM true in the function file, the view
// modules' exports whose names begin with Show): (application window, an
// ignored integer, the address of the caller's pointer to its
// zero-terminated parameter buffer of kExportBufferSize bytes). It makes a
// borderless form, writes its window handle under kViewFormHandleKey and
// never writes past the buffer; the container puts the form in a tab and
// sends it kEmbedViewMsg, as it does a view's.
using TViewFormFuncProc = void (*)(winsys::HWND appHandle, int32_t reserved, char** params);
// A form function asked to show its form only under a condition that does
// not hold (the request's own choice, not a failure) answers "1" under this
// key and no handle: the container then opens no tab and says nothing.
inline constexpr const char* kFormWithheldKey = "FormWithheld";

// A page function's export (STYPE "PAGE" in the function file; the
// settings pages a host window places inside itself): (application window,
// the window of the panel the page fills, seven unused arguments). The page
// becomes a borderless child of that panel, which owns and frees it; nothing
// is answered. The container gives a panel of its own and answers its
// window handle under kHostedFormHandleKey, for the caller to place.
using TViewPageFuncProc = void (*)(winsys::HWND appHandle, winsys::HWND panel, intptr_t, intptr_t, intptr_t, intptr_t,
                                   intptr_t, intptr_t, intptr_t);
inline constexpr const char* kPageFuncType = "PAGE";

// A dialog function (STYPE "DIALOG" in the function file) is a form
// function's export (TViewFormFuncProc) that shows a modal dialog and
// returns once it is closed, answering no form: the container runs it where
// the clerk is and puts nothing in a tab.
inline constexpr const char* kDialogFuncType = "DIALOG";

// The shell's lister of a sub-application's function codes, handed to the
// module library's "SetSubAppFuncListerProc": writes the codes, one per
// line, zero-terminated into the buffer when they fit, and answers the size
// they need (terminating zero included).
using TSubAppFuncListerProc = int32_t (*)(const char* appCode, char* buffer, int32_t size);
using TSetSubAppFuncListerProc = void (*)(TSubAppFuncListerProc lister);

}  // namespace portal
