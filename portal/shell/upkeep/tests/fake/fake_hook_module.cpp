// A company hook as an outside maker ships it: records each call (company
// id and taxpayer number, one line) in the file FAKE_HOOK_LOG names.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "contracts/export.h"

CORVANE_EXPORT bool HookRecord(uintptr_t, const char* qyid, const char* qysbh, char** buffer) {
    if (const char* log = std::getenv("FAKE_HOOK_LOG")) {
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s|%s\n", qyid, qysbh);
            std::fclose(f);
        }
    }
    std::strcpy(*buffer, "ResultMsgStr=refused");
    return false;
}
