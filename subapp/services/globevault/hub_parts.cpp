// Makers of the hub's sub-objects, by name.
#include "subapp/services/globevault/hub_parts.h"

#include <map>

namespace globevault {
namespace {
// Keeps the table of makers in a function-local static, which is built on first use, so a unit may
// register its maker even during static initialization. Nothing locks the table.
std::map<std::string, PartMaker>& Makers() {
    static std::map<std::string, PartMaker> m;
    return m;
}
}  // namespace

void RegisterHubPart(const std::string& name, PartMaker maker) {
    if (maker) Makers()[name] = std::move(maker);
    else Makers().erase(name);
}

bool HasHubPart(const std::string& name) { return Makers().count(name) != 0; }

svc::Ref<svc::IInterface> MakeHubPart(const std::string& name) {
    auto it = Makers().find(name);
    if (it == Makers().end()) return {};
    // The maker runs on each call and nothing is cached here; keeping the object is the caller's
    // part.
    return it->second();
}

}  // namespace globevault
