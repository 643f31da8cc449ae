// Stand-in of the regional CA's safe-engine library (never shipped): the
// session opens with the PIN "11111111" (or $CORVANE_FAKE_SEH_PIN) and the
// local certificate is a fixed text.
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
std::string EnginePin() {
    const char* p = std::getenv("CORVANE_FAKE_SEH_PIN");
    return p ? p : "11111111";
}
bool gEngineSession = false;
}  // namespace

extern "C" {
__attribute__((visibility("default"))) int SEH_InitialSession(int, const char*, const char* password, int, int,
                                                              const char*, const char*) {
    gEngineSession = password && EnginePin() == password;
    return gEngineSession ? 0 : static_cast<int>(0x82040037u);
}
__attribute__((visibility("default"))) int SEH_GetSelfCertificate(int, const char*, const char*,
                                                                  unsigned char* buffer, int* length) {
    static const char cert[] = "FAKE-SHCA-CERTIFICATE";
    if (!gEngineSession || !buffer || !length || *length < static_cast<int>(sizeof cert)) return 1;
    std::memcpy(buffer, cert, sizeof cert - 1);
    *length = static_cast<int>(sizeof cert - 1);
    return 0;
}
__attribute__((visibility("default"))) int SEH_ClearSession() {
    gEngineSession = false;
    return 0;
}
__attribute__((visibility("default"))) int SEH_Envelope() { return 0; }
__attribute__((visibility("default"))) int SEH_SignData() { return 0; }
__attribute__((visibility("default"))) int SEH_GetCertDetail() { return 0; }
}
