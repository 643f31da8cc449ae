// The outside applications' search log of the scratch installation, as text,
// and waits for a condition or for a line in the log.
#pragma once
#include <string>

#include "platform/deskwin/tests/login_window.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace outsidetest {

inline std::string SearchLog() {
    return winsys::GbkToUtf8(
        testkit::ScratchDir::read(winsys::ToNativePath(winsys::InstallRoot() + "Temp/3rdSoftSearchLog.Log")));
}

using deskwintest::Await;

// Polls the log until it holds the text.
inline bool AwaitSearchLog(const std::string& text, int timeoutMs = 60000) {
    return Await([&] { return SearchLog().find(text) != std::string::npos; }, timeoutMs);
}

inline size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace outsidetest
