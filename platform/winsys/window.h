// Window handles and numbered window messages inside one process, in place
// of the Windows window manager: a registry of windows (class name, title,
// owning thread, handler), SendMessage carried to the owning thread while the
// sender waits, PostMessage queued until the owning thread pumps, FindWindow.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace winsys {

using HWND = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_COPYDATA = 0x004A;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_USER = 0x0400;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM WA_ACTIVE = 1;

// The block a WM_COPYDATA message points at through its LPARAM; valid only
// during the call.
struct COPYDATASTRUCT {
    uintptr_t dwData = 0;
    uint32_t cbData = 0;
    const void* lpData = nullptr;
    // The sending process and its user as the transport saw them (this
    // process for an in-process send; the socket's peer credentials for
    // another process), so a receiver can act only for its own user.
    int senderPid = 0;
    uint32_t senderUid = 0;
};

using WindowProc = std::function<LRESULT(HWND, uint32_t msg, WPARAM, LPARAM)>;

// Registers a window owned by the calling thread. Handles are 32-bit numbers,
// never 0, unique among this user's processes, so they name a window
// system-wide.
HWND CreateWindowHandle(std::string_view className, std::string_view title, WindowProc proc);
// Removes the window; messages still queued for it are dropped and senders
// waiting on it get 0.
bool DestroyWindowHandle(HWND hwnd);
bool IsWindow(HWND hwnd);
std::string GetWindowClassName(HWND hwnd);
std::string GetWindowTitle(HWND hwnd);
bool SetWindowTitle(HWND hwnd, std::string_view title);
std::thread::id GetWindowThread(HWND hwnd);
// The process that owns a window: this one, or the one that published it; 0 when unknown.
// A seam for tests: the program finds other processes' windows through
// PublishedWindowsOfProcess.
int HandleProcessId(HWND hwnd);

// First window (in creation order) of the class and title, each compared
// ignoring case; an empty text matches any. 0 when none.
HWND FindWindow(std::string_view className, std::string_view title);

// Calls the window's handler and answers its result. From another thread the
// call is carried to the owning thread, which runs it when it pumps; while
// waiting, the sender still handles messages sent to its own thread. 0 when
// the window does not exist or its thread has ended.
LRESULT SendMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam);
// The same with a limit; false on time-out or a missing window.
bool SendMessageTimeout(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam, int timeoutMs, LRESULT* result);
// Queues the message for the owning thread; false when the window is missing.
bool PostMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam);

// Delivers every message waiting for the calling thread (sent ones first);
// answers how many were delivered.
int PumpMessages();
// Delivers only the messages sent (not posted) to the calling thread, as a
// wait that lets sent messages through does.
int PumpSentMessages();
// Waits up to timeoutMs (< 0: no limit) for a message for the calling thread
// and delivers what is there; answers how many were delivered.
int WaitAndPumpMessages(int timeoutMs);
// A routine called (from whichever thread queues) when a message arrives
// for the calling thread, so an event loop can schedule PumpMessages.
void SetMessageWakeHook(std::function<void()> hook);
// The routine that lets the calling thread's event loop handle what waits
// for it (painting, input), set by the host of a GUI toolkit so that a
// service waiting on the window thread keeps the window alive without naming
// the toolkit. Empty: none.
void SetPendingEventsHook(std::function<void()> hook);
// Delivers the waiting messages (PumpMessages), then runs the thread's
// pending-events routine; answers how many messages were delivered.
int ProcessPendingEvents();

// Sends WM_COPYDATA (WPARAM = sender) with a copy-data block of the bytes.
// A window not of this process is reached through its published socket
// (copydata_ipc.h); 0 when it cannot be reached.
LRESULT SendCopyData(HWND target, HWND sender, uintptr_t dataWord, std::string_view bytes);

// Window state for bringing a window to the front.
bool IsIconic(HWND hwnd);
void SetIconic(HWND hwnd, bool minimised);
// Restores a minimised window (sends WM_SYSCOMMAND SC_RESTORE).
bool RestoreWindow(HWND hwnd);
// Makes the window the foreground window and sends it WM_ACTIVATE.
bool SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
// Restores the window when minimised and makes it the foreground window
// (the steps the shell and the module library take to bring a window to the
// front); true when it is in front at the end.
bool ForceForegroundWindow(HWND hwnd);

}  // namespace winsys
