// The sub-applications' menu codes.
#include "platform/basalt/sub_app_menus.h"

#include <map>
#include <mutex>

#include "platform/winsys/text.h"

namespace basalt {
namespace {

// Keeps the menu codes in one process-wide map, with every access under the mutex. Both functions
// upper-case the application code first, so "ab" and "AB" share one entry, and a reader gets its
// own copy of the list.
struct Menus {
    std::mutex m;
    std::map<std::string, std::vector<std::string>> byApp;   // upper-case code
};
Menus& M() {
    static Menus m;
    return m;
}

}  // namespace

void SetSubAppMenuCodes(const std::string& appCode, std::vector<std::string> codes) {
    std::lock_guard l(M().m);
    M().byApp[winsys::AsciiUpper(appCode)] = std::move(codes);
}

std::vector<std::string> GetSubAppMenuCodes(const std::string& appCode) {
    std::lock_guard l(M().m);
    auto it = M().byApp.find(winsys::AsciiUpper(appCode));
    return it == M().byApp.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace basalt
