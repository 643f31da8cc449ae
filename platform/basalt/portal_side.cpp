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
    PortalTaxClerks clerks;
    FrameCompanyCaption caption;
    std::atomic<bool> stateFlag{false};
};
PortalSide& P() {
    static PortalSide p;
    return p;
}

PortalTaxClerks Clerks() {
    std::lock_guard l(P().m);
    return P().clerks;
}

int NoClerks(const char* what) {
    winsys::LogLine(winsys::LogLevel::Warn, std::string("PortalTaxClerks: 门户未提供") + what);
    return -1;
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

void SetPortalTaxClerks(PortalTaxClerks clerks) {
    std::lock_guard l(P().m);
    P().clerks = std::move(clerks);
}

int GetPortalTaxClerk(std::string& user) {
    user.clear();
    auto clerks = Clerks();
    return clerks.get ? clerks.get(user) : NoClerks("办税员信息");
}

int AddPortalTaxClerk(const std::string& params, const std::string& mobile, const std::string& qyid,
                      const std::string& userCode, const std::string& userName, std::string& user) {
    user.clear();
    auto clerks = Clerks();
    return clerks.add ? clerks.add(params, mobile, qyid, userCode, userName, user) : NoClerks("办税员新增");
}

int UpdatePortalTaxClerk(const std::string& user, const std::string& mobile, const std::string& name,
                         const std::string& userCode, const std::string& address, const std::string& params) {
    auto clerks = Clerks();
    return clerks.update ? clerks.update(user, mobile, name, userCode, address, params) : NoClerks("办税员修改");
}

void SetFrameCompanyCaptionRoutine(FrameCompanyCaption routine) {
    std::lock_guard l(P().m);
    P().caption = std::move(routine);
}

void SetFrameCompanyCaption(const std::string& caption, int kind) {
    FrameCompanyCaption routine;
    {
        std::lock_guard l(P().m);
        routine = P().caption;
    }
    if (!routine) {
        winsys::LogLine(winsys::LogLevel::Warn, "SetFrameCompanyCaption: 门户未提供企业标题");
        return;
    }
    routine(caption, kind);
}

void SetPortalStateFlag(bool on) { P().stateFlag = on; }

bool GetPortalStateFlag() { return P().stateFlag; }

}  // namespace basalt
