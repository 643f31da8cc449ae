// The event bus and its export. The bus is cached after the first fetch so
// that every later call answers the same reference without asking the core.
#include "portal/shell/eventbus/event_bus.h"

#include <memory>

#include "platform/winsys/text.h"
#include "portal/common/view_model_define.h"
#include "portal/shell/eventbus/core_host.h"

namespace harrowport {
namespace {

svc::Ref<portal::IEventBus> g_cachedEventBus;
std::unique_ptr<TApplicationContextEvents> g_contextEvents;

}  // namespace

int32_t TEventBus::QueryInterface(std::string_view iid, void** out) {
    return portal::QueryIntfOf<portal::IEventBus>(this, iid, out);
}

int32_t TEventBus::Release() {
    int32_t n = --count_;
    if (n == 0) delete this;
    return n;
}

void TEventBus::Publish(const std::string& params, const std::string& eventName, int32_t /*flag*/) {
    std::vector<Handler> handlers;
    {
        std::lock_guard<std::mutex> lk(m_);
        for (const auto& s : subs_)
            if (winsys::SameText(s.eventName, eventName)) handlers.push_back(s.handler);
    }
    // Outside the lock, so a handler may subscribe, unsubscribe or publish.
    for (auto& h : handlers) h(eventName, params);
}

int32_t TEventBus::Subscribe(const std::string& eventName, Handler handler) {
    if (!handler) return 0;
    std::lock_guard<std::mutex> lk(m_);
    int32_t id = nextId_++;
    subs_.push_back({id, eventName, std::move(handler)});
    return id;
}

void TEventBus::Unsubscribe(int32_t id) {
    std::lock_guard<std::mutex> lk(m_);
    for (auto it = subs_.begin(); it != subs_.end(); ++it) {
        if (it->id == id) {
            subs_.erase(it);
            return;
        }
    }
}

TApplicationContextEvents::~TApplicationContextEvents() { g_cachedEventBus.reset(); }

void TApplicationContextEvents::ReleaseEventBus() { g_cachedEventBus.reset(); }

void FinalizeEventBusUnit() {
    g_cachedEventBus.reset();
    g_contextEvents.reset();
}

}  // namespace harrowport

CORVANE_EXPORT void EventBus(portal::IEventBus** bus) {
    using namespace harrowport;
    if (!bus) return;
    *bus = nullptr;
    TCoreApplication* core = CoreApplication();
    if (!g_cachedEventBus && core) {
        if (!g_contextEvents) {
            g_contextEvents = std::make_unique<TApplicationContextEvents>();
            core->AddContextEndHandler([] {
                if (g_contextEvents) g_contextEvents->ReleaseEventBus();
            });
        }
        g_cachedEventBus = svc::QueryIntf<portal::IEventBus>(core->FindService(portal::IEventBus::kIID));
    }
    *bus = svc::Ref<portal::IEventBus>(g_cachedEventBus).Detach();
}
