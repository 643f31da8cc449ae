// The in-process core: its services and its application context.
#include "portal/shell/eventbus/core_host.h"

#include <memory>
#include <stdexcept>

#include <pugixml.hpp>

#include "contracts/portal/event_bus.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/eventbus/core_paths.h"
#include "portal/shell/eventbus/event_bus.h"
#include "portal/shell/eventbus/framework_debug_log.h"

namespace harrowport {
namespace {
std::unique_ptr<TCoreApplication> g_core;
}  // namespace

void TCoreConfiguration::SetFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lk(m_);
    folder_ = folder;
}

void TCoreConfiguration::LoadFromFile(const std::string& fileName) {
    std::string file = fileName;
    {
        std::lock_guard<std::mutex> lk(m_);
        values_.clear();
        loaded_.clear();
        if (!IsAbsolutePath(file) && !folder_.empty())
            file = CombinePath(folder_, file);
    }
    const std::string path = winsys::ToNativePath(file);
    if (!winsys::FileExists(path)) {
        FrameworkDebugLog("Configuration.LoadFromFile: file not found:" + file);
        return;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) throw std::runtime_error("配置文件[" + file + "]无法读取：" + parsed.description());
    std::map<std::string, std::string> values;
    for (pugi::xml_node n : doc.document_element().children()) {
        if (n.type() != pugi::node_element) continue;
        const std::string name = winsys::Trim(n.attribute("name").value());
        if (!name.empty()) values[winsys::AsciiUpper(name)] = n.attribute("value").value();
    }
    std::lock_guard<std::mutex> lk(m_);
    values_ = std::move(values);
    loaded_ = file;
    FrameworkDebugLog("Configuration.LoadFromFile: " + file);
}

std::string TCoreConfiguration::Value(const std::string& name, const std::string& def) const {
    std::lock_guard<std::mutex> lk(m_);
    auto it = values_.find(winsys::AsciiUpper(name));
    return it == values_.end() ? def : it->second;
}

std::string TCoreConfiguration::LoadedFile() const {
    std::lock_guard<std::mutex> lk(m_);
    return loaded_;
}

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
