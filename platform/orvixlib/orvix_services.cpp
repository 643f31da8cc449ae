// Process-wide lock and service slots of OrvixLib.
#include "platform/orvixlib/orvix_services.h"

#include <mutex>

namespace orvix {
namespace {
std::recursive_mutex g_absMutex;
std::mutex g_serviceSlotsMutex;
std::shared_ptr<IOrvixAccount> g_accountImp;
std::shared_ptr<IOrvixEnvUpdate> g_envUpdateObject;
TAbstractSimpleMenuMaker* g_simpleMenuMaker = nullptr;
}  // namespace

void AbsMutexEvent::EnterCriticalSectionCode() { g_absMutex.lock(); }
void AbsMutexEvent::LeaveCriticalSectionCode() { g_absMutex.unlock(); }

std::shared_ptr<IOrvixAccount> GetOrvixAccountImp() {
    std::lock_guard<std::mutex> lock(g_serviceSlotsMutex);
    return g_accountImp;
}
void SetOrvixAccountImp(std::shared_ptr<IOrvixAccount> account) {
    std::lock_guard<std::mutex> lock(g_serviceSlotsMutex);
    g_accountImp = std::move(account);
}
std::shared_ptr<IOrvixEnvUpdate> GetOrvixEnvUpdateObject() {
    std::lock_guard<std::mutex> lock(g_serviceSlotsMutex);
    return g_envUpdateObject;
}
void SetOrvixEnvUpdateObject(std::shared_ptr<IOrvixEnvUpdate> object) {
    std::lock_guard<std::mutex> lock(g_serviceSlotsMutex);
    g_envUpdateObject = std::move(object);
}
TAbstractSimpleMenuMaker* SimpleMenuMaker() {
    std::lock_guard<std::mutex> lock(g_serviceSlotsMutex);
    return g_simpleMenuMaker;
}
void SetSimpleMenuMaker(TAbstractSimpleMenuMaker* maker) {
    std::lock_guard<std::mutex> lock(g_serviceSlotsMutex);
    g_simpleMenuMaker = maker;
}

}  // namespace orvix
