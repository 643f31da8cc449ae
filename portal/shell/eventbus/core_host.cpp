// The in-process core: its services and its application context.
#include "portal/shell/eventbus/core_host.h"

#include <memory>

#include "contracts/portal/event_bus.h"
#include "portal/shell/eventbus/event_bus.h"

namespace harrowport {
namespace {
std::unique_ptr<TCoreApplication> g_core;
}  // namespace

void TCoreApplication::RegisterService(const std::string& iid, const svc::Ref<svc::IInterface>& service) {
    std::lock_guard<std::mutex> lk(m_);
    services_[svc::GuidKey(iid)] = service;
}

svc::Ref<svc::IInterface> TCoreApplication::FindService(const std::string& iid) {
    std::lock_guard<std::mutex> lk(m_);
    ++findCalls_;
    auto it = services_.find(svc::GuidKey(iid));
    return it == services_.end() ? svc::Ref<svc::IInterface>() : it->second;
}

void TCoreApplication::AddContextEndHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lk(m_);
    endHandlers_.push_back(std::move(handler));
}

void TCoreApplication::EndContext() {
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard<std::mutex> lk(m_);
        handlers.swap(endHandlers_);
    }
    for (auto& h : handlers)
        if (h) h();
}

int TCoreApplication::FindServiceCalls() const {
    std::lock_guard<std::mutex> lk(m_);
    return findCalls_;
}

int TCoreApplication::ContextEndHandlerCount() const {
    std::lock_guard<std::mutex> lk(m_);
    return static_cast<int>(endHandlers_.size());
}

TCoreApplication* CoreApplication() { return g_core.get(); }

void LoadCore() {
    if (g_core) return;
    g_core = std::make_unique<TCoreApplication>();
    svc::Ref<TEventBus> bus(new TEventBus);
    g_core->RegisterService(portal::IEventBus::kIID, svc::Ref<svc::IInterface>(static_cast<portal::IEventBus*>(bus.get())));
}

void UnloadCore() {
    if (!g_core) return;
    g_core->EndContext();
    g_core.reset();
}

}  // namespace harrowport
