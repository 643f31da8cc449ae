// Routines the shell's sub-application container hands the module library:
// the lister of each sub-application's function codes.
#include <string>
#include <vector>

#include "contracts/export.h"
#include "contracts/portal/view_module_exports.h"
#include "portal/modules/login/login_unused_funcs.h"

// Wraps the shell's plain function pointer in a callable that returns one sub-application's codes
// as a vector; a null pointer clears the registered lister instead.
CORVANE_EXPORT void SetSubAppFuncListerProc(portal::TSubAppFuncListerProc lister) {
    if (!lister) {
        keelhub::SetSubAppFuncLister(nullptr);
        return;
    }
    keelhub::SetSubAppFuncLister([lister](const std::string& appCode) {
        std::vector<char> buf(64 * 1024);
        int32_t need = lister(appCode.c_str(), buf.data(), static_cast<int32_t>(buf.size()));
        // A larger answer is the size needed: 70,000 against 65,536 grows the buffer to 70,000 and
        // asks once more.
        if (need > static_cast<int32_t>(buf.size())) {
            buf.assign(static_cast<size_t>(need), '\0');
            need = lister(appCode.c_str(), buf.data(), static_cast<int32_t>(buf.size()));
        }
        std::vector<std::string> codes;
        // Zero, a negative answer or a list still too big on the second call yields no codes.
        if (need <= 0 || need > static_cast<int32_t>(buf.size())) return codes;
        std::string line;
        for (const char* p = buf.data(); *p; ++p) {
            if (*p == '\n') {
                if (!line.empty()) codes.push_back(line);
                line.clear();
            } else {
                line += *p;
            }
        }
        // Keeps a last code without a newline: "A\n\nB" gives A and B.
        if (!line.empty()) codes.push_back(line);
        return codes;
    });
}
