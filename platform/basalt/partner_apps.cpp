// Partner application records and the frame's application code, kept in
// this library so that the shell and the module library see the same values.
#include "platform/basalt/partner_apps.h"

#include <mutex>

#include "platform/winsys/text.h"

namespace basalt {
namespace {

// Keeps the partner records and the frame code in one process-wide object, made on first use,
// whose mutex the functions below hold while they read or change it. Lookups hand out copies, so
// callers never hold a reference into the list.
struct PartnerState {
    std::mutex m;
    std::vector<ThirdAppInfo> apps;
    std::string frameAppCode;
};

PartnerState& PartnerStore() {
    static PartnerState s;
    return s;
}

}  // namespace

void Register3rdAppInfo(ThirdAppInfo info) {
    auto& s = PartnerStore();
    std::lock_guard<std::mutex> lk(s.m);
    for (auto& a : s.apps) {
        if (winsys::SameText(a.appCode, info.appCode)) {
            // Replacing in place keeps the record's position, but the code takes the new spelling:
            // "ab" followed by "AB" leaves one entry, "AB".
            a = std::move(info);
            return;
        }
    }
    s.apps.push_back(std::move(info));
}

void Clear3rdAppInfos() {
    auto& s = PartnerStore();
    std::lock_guard<std::mutex> lk(s.m);
    s.apps.clear();
}

void GetALL3rdAppCodeList(std::vector<std::string>& codes) {
    auto& s = PartnerStore();
    std::lock_guard<std::mutex> lk(s.m);
    for (const auto& a : s.apps) codes.push_back(a.appCode);
}

bool Getp3rdAppInfo(const std::string& appCode, ThirdAppInfo& info) {
    auto& s = PartnerStore();
    std::lock_guard<std::mutex> lk(s.m);
    for (const auto& a : s.apps) {
        if (winsys::SameText(a.appCode, appCode)) {
            info = a;
            return true;
        }
    }
    // info is left untouched here, so after false its contents say nothing about appCode.
    return false;
}

std::string GetFrameAppCode() {
    auto& s = PartnerStore();
    std::lock_guard<std::mutex> lk(s.m);
    return s.frameAppCode;
}

void SetFrameAppCode(const std::string& code) {
    auto& s = PartnerStore();
    std::lock_guard<std::mutex> lk(s.m);
    s.frameAppCode = code;
}

}  // namespace basalt
