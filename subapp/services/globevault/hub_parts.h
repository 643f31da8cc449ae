// The sub-objects of the hub that other units of this module provide (the
// withholding agent record, the declaration period service, the network
// and CA managers, the block-table functions): each unit registers a maker
// under its name, and the hub makes the object on first request.
#pragma once
#include <functional>
#include <string>

#include "contracts/services/interface.h"

namespace globevault {

namespace part {
inline constexpr const char* kKjywrInfo = "KjywrInfo";
inline constexpr const char* kSBInfo = "SBInfo";
inline constexpr const char* kNetManager = "NetManager";
inline constexpr const char* kNetManagerJson = "NetManagerJson";
inline constexpr const char* kNetManagerSxfw = "NetManagerSxfw";
inline constexpr const char* kCAManager = "CAManager";
inline constexpr const char* kBusinFuncs = "BusinFuncs";
}  // namespace part

using PartMaker = std::function<svc::Ref<svc::IInterface>()>;

// Replaces a maker of the same name; an empty maker removes it.
void RegisterHubPart(const std::string& name, PartMaker maker);
bool HasHubPart(const std::string& name);
// A new object, empty when no maker is registered or it made nothing.
svc::Ref<svc::IInterface> MakeHubPart(const std::string& name);

}  // namespace globevault
