// The portal's answers to the sub-applications' platform manager.
#include "platform/basalt/portal_side.h"

#include <atomic>
#include <mutex>

#include "platform/winsys/log.h"

namespace basalt {
namespace {

struct PortalSide {
    std::mutex m;
    PortalCompaniesReader companies;
    std::atomic<bool> stateFlag{false};
};
PortalSide& P() {
    static PortalSide p;
    return p;
}

}  // namespace

void SetPortalCompaniesReader(PortalCompaniesReader reader) {
    std::lock_guard l(P().m);
    P().companies = std::move(reader);
}

bool GetPortalCompanies(std::vector<std::string>& companies) {
    companies.clear();
    PortalCompaniesReader reader;
    {
        std::lock_guard l(P().m);
        reader = P().companies;
    }
    if (!reader) {
        winsys::LogLine(winsys::LogLevel::Warn, "GetPortalCompanies: 门户未提供企业列表");
        return false;
    }
    std::string message;
    if (reader(companies, message)) return true;
    companies.clear();
    winsys::LogLine(winsys::LogLevel::Warn, "GetPortalCompanies: " + message);
    return false;
}

void SetPortalStateFlag(bool on) { P().stateFlag = on; }

bool GetPortalStateFlag() { return P().stateFlag; }

}  // namespace basalt
