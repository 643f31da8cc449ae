// OrvixLib's services the shell reaches through it: the process-wide lock
// (AbsMutexEvent), the account service that knows the companies of a tax
// number, and the environment-update object that queues usage records. The
// account and usage services are installed by whoever provides them; until
// then their calls fail with a message.
#pragma once
#include <memory>
#include <string>

namespace orvix {

// The process-wide lock of the portal runtime (recursive).
class AbsMutexEvent {
public:
    static void EnterCriticalSectionCode();
    static void LeaveCriticalSectionCode();
};
// Holds AbsMutexEvent for a scope.
class AbsMutexGuard {
public:
    AbsMutexGuard() { AbsMutexEvent::EnterCriticalSectionCode(); }
    ~AbsMutexGuard() { AbsMutexEvent::LeaveCriticalSectionCode(); }
    AbsMutexGuard(const AbsMutexGuard&) = delete;
    AbsMutexGuard& operator=(const AbsMutexGuard&) = delete;
};

class IOrvixAccount {
public:
    virtual ~IOrvixAccount() = default;
    // The companies the parameter text asks for ("qyType", "nsrsbh") as a
    // JSON array text; 0 on success.
    virtual int GetCompanyList(const std::string& params, std::string& result) = 0;
};
// Null until a provider is installed.
std::shared_ptr<IOrvixAccount> GetOrvixAccountImp();
void SetOrvixAccountImp(std::shared_ptr<IOrvixAccount> account);

class IOrvixEnvUpdate {
public:
    virtual ~IOrvixEnvUpdate() = default;
    // Queues one usage record: taxpayer number, product code, parameter
    // text, collection key. 0 when queued.
    virtual int DataCollection(const std::string& taxpayerNo, const std::string& productCode,
                               const std::string& params, const std::string& collectionKey) = 0;
    // The updater's session: opened with "AreaCode=...;", closed at the end.
    // Products and functions in use are reported when they start and end.
    // An updater that does not take a notice answers -1.
    virtual int Initialize(const std::string& params) { (void)params; return -1; }
    virtual int Close() { return -1; }
    virtual int ProductStart(const std::string& taxpayerNo, const std::string& productCode,
                             const std::string& params) {
        (void)taxpayerNo, (void)productCode, (void)params;
        return -1;
    }
    virtual int ProductEnd(const std::string& taxpayerNo, const std::string& productCode, const std::string& params) {
        (void)taxpayerNo, (void)productCode, (void)params;
        return -1;
    }
    virtual int FunctionStart(const std::string& taxpayerNo, const std::string& productCode,
                              const std::string& funcCode, const std::string& params) {
        (void)taxpayerNo, (void)productCode, (void)funcCode, (void)params;
        return -1;
    }
    virtual int FunctionEnd(const std::string& taxpayerNo, const std::string& productCode,
                            const std::string& funcCode, const std::string& params) {
        (void)taxpayerNo, (void)productCode, (void)funcCode, (void)params;
        return -1;
    }
    // The proxy the updater goes through (the password in the clear: the
    // updater needs it, nothing here keeps or logs it).
    virtual int SetProxy(const std::string& server, const std::string& user, const std::string& password, int mode,
                         int port, bool enabled, bool authenticate) {
        (void)server, (void)user, (void)password, (void)mode, (void)port, (void)enabled, (void)authenticate;
        return -1;
    }
};
// Null until a provider is installed.
std::shared_ptr<IOrvixEnvUpdate> GetOrvixEnvUpdateObject();
void SetOrvixEnvUpdateObject(std::shared_ptr<IOrvixEnvUpdate> object);

// The simple menu maker through which the runtime serves other modules: a
// view's menu tree and the main navigator's channels as JSON texts.
class TAbstractSimpleMenuMaker {
public:
    virtual ~TAbstractSimpleMenuMaker() = default;
    // "[]" when there is no such view.
    virtual void MakeMenuJson(const std::string& appCode, const std::string& viewId, std::string& out) = 0;
    virtual bool GetChannelsJson(const std::string& ignored, std::string& out) = 0;
};
// The shell installs its maker at start (it lives for the whole run); null
// until then.
TAbstractSimpleMenuMaker* SimpleMenuMaker();
void SetSimpleMenuMaker(TAbstractSimpleMenuMaker* maker);

}  // namespace orvix
