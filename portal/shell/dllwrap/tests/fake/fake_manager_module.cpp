// A stand-in module library for the wrapper tests: it exports ChangeHYxx,
// CheckIndivSubAppUpgrade and InitCurCompanyCryptType, and none of the
// managers' other entry points. Calls are counted in an exported variable.
#include <cstring>
#include <string>

#include "contracts/export.h"

CORVANE_EXPORT int g_FakeCryptTypeCalls = 0;

CORVANE_EXPORT int ChangeHYxx(const char* companyId, const char* industryCode, const char* industryName) {
    return std::string(companyId) == "Q1" && std::string(industryCode) == "6510" &&
                   std::string(industryName) == "软件开发"
               ? 0
               : -1;
}

// "same" leaves the buffer as it was; anything else gets ",checked" appended.
CORVANE_EXPORT bool CheckIndivSubAppUpgrade(char* buffer) {
    if (std::strcmp(buffer, "same") == 0) return true;
    std::strcat(buffer, ",checked");
    return true;
}

CORVANE_EXPORT void InitCurCompanyCryptType() { ++g_FakeCryptTypeCalls; }
