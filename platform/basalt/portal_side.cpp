// The portal's answers to the sub-applications' platform manager.
#include "platform/basalt/portal_side.h"

#include <atomic>
#include <mutex>

#include "platform/basalt/frame.h"
#include "platform/winsys/log.h"
#include "platform/winsys/window.h"

namespace basalt {
namespace {

// Keeps the routines the shell installs and forwards the sub-applications' questions to them. A
// forwarding call copies its routine under the shared mutex and runs it after the lock is
// released, so a slow routine holds up no other caller and one that calls back into these
// functions does not deadlock. Without a routine the caller gets a failure value, or 0 for the
// server time. Switching the company takes another path: it sends a request to the main window.
struct PortalSide {
    std::mutex m;
    PortalCompaniesReader companies;
    PortalTaxClerks clerks;
    FrameCompanyCaption caption;
    PortalCompanyWriters writers;
    std::atomic<bool> stateFlag{false};
};
PortalSide& P() {
    static PortalSide p;
    return p;
}

// Copies all three routines together, so a call under way keeps its set even if SetPortalTaxClerks
// replaces it meanwhile.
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
    // The reader writes straight into the caller's list, so a failure halfway may leave entries
    // there; clearing makes false always come with an empty list.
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
    // Each routine is checked by itself: a set with only get filled in answers here but gives -1
    // for adding and updating.
    return clerks.get ? clerks.get(user) : NoClerks("办税员信息");
}

int AddPortalTaxClerk(const std::string& params, const std::string& mobile, const std::string& qyid,
                      const std::string& userCode, const std::string& userName, const std::string& address,
                      std::string& user) {
    // Cleared first, so that a missing routine cannot leave an old key beside the -1.
    user.clear();
    auto clerks = Clerks();
    return clerks.add ? clerks.add(params, mobile, qyid, userCode, userName, address, user) : NoClerks("办税员新增");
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

bool SwitchCompanyContext(const std::string& request) {
    const winsys::HWND main = GetMainFrameHandle();
    // A non-null handle can outlive its window, hence both tests before sending.
    if (!main || !winsys::IsWindow(main)) {
        winsys::LogLine(winsys::LogLevel::Warn, "SwitchCompanyContext: 门户主窗口不存在，不能切换企业");
        return false;
    }
    // The block carries the text and its terminating zero; the window
    // answers 0 for a switched company.
    return winsys::SendCopyData(main, 0, 2304, std::string_view(request.c_str(), request.size() + 1)) == 0;
}

void SetPortalCompanyWriters(PortalCompanyWriters writers) {
    std::lock_guard l(P().m);
    P().writers = std::move(writers);
}

namespace {

bool WriteCompanyData(bool base, const std::string& key, const std::string& data) {
    std::function<bool(const std::string&, const std::string&, std::string&)> write;
    {
        std::lock_guard l(P().m);
        // base picks the writer here and the wording of the log lines below. The two writers are
        // checked separately, so one may be installed without the other.
        write = base ? P().writers.base : P().writers.taxOffice;
    }
    const char* what = base ? "企业基础信息" : "企业税务信息";
    if (!write) {
        winsys::LogLine(winsys::LogLevel::Warn, std::string("PortalCompanyWriters: 门户未提供") + what + "回写");
        return false;
    }
    std::string message;
    if (write(key, data, message)) return true;
    winsys::LogLine(winsys::LogLevel::Warn, std::string("PortalCompanyWriters: ") + what + "回写失败：" + message);
    return false;
}

}  // namespace

bool WritePortalCompanyBaseData(const std::string& key, const std::string& data) {
    return WriteCompanyData(true, key, data);
}

bool WritePortalCompanyTaxOfficeData(const std::string& key, const std::string& data) {
    return WriteCompanyData(false, key, data);
}

int ChangePortalTaxNumber(const std::string& oldNumber, const std::string& newNumber, std::string& params) {
    std::function<int(const std::string&, const std::string&, std::string&)> change;
    {
        std::lock_guard l(P().m);
        change = P().writers.taxNumber;
    }
    if (!change) {
        winsys::LogLine(winsys::LogLevel::Warn, "PortalCompanyWriters: 门户未提供纳税人识别号变更");
        return -1;
    }
    // The routine's result is returned unchanged; on the -1 above, params still holds the caller's
    // options.
    return change(oldNumber, newNumber, params);
}

namespace {
// Stored outside PortalSide but guarded by its mutex: the returned reference may be used only
// while P().m is held, as both callers do.
std::function<double()>& ServerTimeReader() {
    static std::function<double()> reader;
    return reader;
}
}  // namespace

void SetServerTimeReader(std::function<double()> reader) {
    std::lock_guard l(P().m);
    ServerTimeReader() = std::move(reader);
}

double GetCorvaneServTime() {
    std::function<double()> reader;
    {
        std::lock_guard l(P().m);
        reader = ServerTimeReader();
    }
    // A missing reader gives 0 without a log line, the same value as a server that has not
    // answered, so callers cannot tell the two apart.
    return reader ? reader() : 0;
}

// The flag is atomic, so it is set and read without the mutex.
void SetPortalStateFlag(bool on) { P().stateFlag = on; }

bool GetPortalStateFlag() { return P().stateFlag; }

}  // namespace basalt
