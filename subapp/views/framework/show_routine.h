// The steps every Show export of the view modules shares: the menu manager's gate,
// the host's main frame, the run mode, the normalised function code, the
// borderless view and its window handle answered under UI_HANDLE into the
// caller's buffer, never past the agreed 5,120 bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "contracts/values/func_params.h"
#include "platform/winsys/window.h"

namespace viewfw {

class Tfrm_DKDJCustomForm;

// The size of the caller's parameter buffer a Show export may use, its
// terminating zero included.
inline constexpr size_t kShowParamsSize = portal::kExportBufferSize;

// The form of a Show export: (application window, an ignored integer, the
// address of the caller's pointer to its zero-terminated parameter buffer of
// kShowParamsSize bytes).
using TShowViewProc = void (*)(winsys::HWND appHandle, int32_t reserved, char** params);

// What a Show export read before its view is made.
struct TShowContext {
    std::string routine;          // the export's name, for the log
    std::string params;           // the caller's parameter string
    winsys::HWND appHandle = 0;   // the application window the module adopted
    bool tavrin2 = false;         // the run mode "Tavrin2": the view is made without an owner
};

// Makes the view (borderless setup, handle and code are the routine's);
// null when it could not be made.
using TViewMaker = std::function<Tfrm_DKDJCustomForm*(const TShowContext& context)>;

// The parameter string in the caller's buffer, read within kShowParamsSize.
std::string ReadShowParams(const char* buffer);
// Copies the text and its zero into the buffer when both fit kShowParamsSize;
// false, with the buffer untouched, when they do not.
bool CopyShowParams(const std::string& text, char* buffer);

// The shared steps of a Show export: log entry and the parameter string; the
// menu manager's IsMenuUse with the whole string (nothing made on false);
// "MainFrameHandle"; a non-zero application window adopted; the view made
// (right help panel hidden in "Tavrin2"); the main frame and "funccode"
// stored in it, the code with the sub-application's prefix
// (viewfw::ViewFuncCode); borderless; "UI_HANDLE" set to its window and the
// string copied back. An answer that does not fit the buffer is refused: the
// view is freed and the buffer left as it was. Exceptions are logged as
// "[routine]" + message and not passed on. Answers the view, or null.
Tfrm_DKDJCustomForm* RunShowRoutine(const char* routine, winsys::HWND appHandle, char** params,
                                           const TViewMaker& make);

}  // namespace viewfw
