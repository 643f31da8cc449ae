// libFuzzer target of the multipart reader of the HTTP client's answers:
// any body with any boundary is read or refused, never crashes, and every
// part read lies within the body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/tollbury/multipart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t cut = data[0] % 16;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string boundary = rest.substr(0, cut < rest.size() ? cut : rest.size());
    std::string body = rest.substr(boundary.size());
    std::vector<tollbury::FormPart> parts;
    if (tollbury::ParseMultipart(body, boundary, parts)) {
        size_t total = 0;
        for (const auto& p : parts) total += p.data.size();
        if (total > body.size()) __builtin_trap();
    }
    tollbury::BoundaryOf(body);
    tollbury::MaskJsonPasswords(body);
    return 0;
}
