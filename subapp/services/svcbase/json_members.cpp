#include "subapp/services/svcbase/json_members.h"

#include <nlohmann/json.hpp>

namespace svcbase {

bool TJsonMembers::Read(std::string_view text) {
    object_ = winsys::JsonTopMembers(text, members_);
    return object_;
}

std::string TJsonMembers::Text(std::string_view name) const {
    const std::string_view raw = winsys::JsonFindMember(members_, name);
    if (raw.empty() || raw == "null") return {};
    if (winsys::JsonIsString(raw)) return winsys::JsonStringValue(raw);
    // Numbers, flags and containers as a parser writes them again (short).
    return nlohmann::json::parse(raw).dump();
}

}  // namespace svcbase
