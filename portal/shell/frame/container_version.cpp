// Number-by-number comparison of version texts.
#include "portal/shell/frame/container_version.h"

#include <cctype>
#include <vector>

#include "platform/winsys/text.h"

namespace harrowport {

namespace {

std::vector<long long> VersionParts(const std::string& text) {
    std::string v = winsys::Trim(text);
    if (!v.empty() && (v[0] == 'V' || v[0] == 'v')) v.erase(0, 1);
    std::vector<long long> parts;
    for (const std::string& p : winsys::Split(v, '.')) {
        long long n = 0;
        for (size_t i = 0; i < p.size() && std::isdigit(static_cast<unsigned char>(p[i])) && n < 1000000000LL; ++i)
            n = n * 10 + (p[i] - '0');
        parts.push_back(n);
    }
    return parts;
}

}  // namespace

int CompareVersionNumbers(const std::string& a, const std::string& b) {
    const auto pa = VersionParts(a), pb = VersionParts(b);
    for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const long long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool FrameVersionMeets(const std::string& frameVersion, const std::string& requiredVersion) {
    if (winsys::Trim(requiredVersion).empty()) return true;
    return CompareVersionNumbers(frameVersion, requiredVersion) >= 0;
}

}  // namespace harrowport
