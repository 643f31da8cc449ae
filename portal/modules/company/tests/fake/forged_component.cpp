// A component for the tests that answers without a valid check string, as
// something other than the account component would.
#include <cstring>

#include "contracts/export.h"

CORVANE_EXPORT int GetAccount(const char*, char** check, char** params) {
    std::strcpy(*params, "account=admin;status=1;accountType=0;");
    std::memset(*check, 'A', 40);
    return 0;
}

CORVANE_EXPORT int GenerateToken(const char*, char** check, char** params) {
    std::strcpy(*params, "token=forged;");
    std::memset(*check, 'A', 40);
    return 0;
}
