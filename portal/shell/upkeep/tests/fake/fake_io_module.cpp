// The device input/output library's connection-text export: answers the
// text FAKE_IO_CONSTR holds and counts its calls (FakeIoCalls).
#include <cstdlib>
#include <cstring>

#include "contracts/export.h"

namespace {
int g_fakeIoCalls = 0;
}

CORVANE_EXPORT bool GetSubAppADOConStr(const char*, const char*, char** buffer) {
    ++g_fakeIoCalls;
    const char* text = std::getenv("FAKE_IO_CONSTR");
    if (!text) return false;
    std::strncpy(*buffer, text, 204799);
    return true;
}

CORVANE_EXPORT int FakeIoCalls() { return g_fakeIoCalls; }
