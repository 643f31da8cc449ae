// Copy-data messages between processes: a window published here can be sent
// WM_COPYDATA by another process of the same user over a local socket in the
// private runtime folder, and the sender gets the handler's integer answer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winsys/window.h"

namespace winsys {

// Largest data block one copy-data message may carry across processes.
constexpr size_t kMaxCopyDataBytes = 4u << 20;

// Publishes the window under its handle (with its class name and current
// title for FindPublishedWindow). Messages arrive on the window's thread
// through its queue. False with *error when the socket cannot be set up.
bool PublishWindow(HWND hwnd, std::string* error = nullptr);
// Stops listening and removes the socket; also done by DestroyWindowHandle.
void UnpublishWindow(HWND hwnd);
bool IsWindowPublished(HWND hwnd);

// A published window of any process of this user whose class and title
// match (ignoring case; an empty text matches any); 0 when none. Entries of
// processes that have ended are cleared on the way.
HWND FindPublishedWindow(std::string_view className, std::string_view title);

// The process that published the window; 0 when none did or it has ended.
int PublishedWindowProcessId(HWND hwnd);

// The windows a running process of this user published, lowest handle first.
struct PublishedWindowInfo {
    HWND hwnd = 0;
    std::string className;
};
std::vector<PublishedWindowInfo> PublishedWindowsOfProcess(int pid);

// Sends WM_COPYDATA to a published window of another process and answers its
// result; 0 when it cannot be reached, the peer is another user, the data is
// larger than kMaxCopyDataBytes or no answer comes within timeoutMs.
LRESULT SendCopyDataToProcess(HWND target, HWND sender, uintptr_t dataWord, std::string_view bytes,
                              int timeoutMs = 10000);

}  // namespace winsys
