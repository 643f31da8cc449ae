// Stand-in of the device-information library: the device's product
// identifier and serial from Tavrin/TavrinStatic.cfg [TavrinInfo] Pid, Sn.
#include <nlohmann/json.hpp>

#include "contracts/export.h"
#include "contracts/portal/tavrin_device.h"
#include "platform/tavrindev/tavrin_folder.h"

CORVANE_EXPORT int GetTavrinSN(char* buffer) {
    if (tavrindev::DeviceFolder().empty()) {
        tavrindev::PutReply(buffer, portal::tavrin::kSnBufferBytes, "未检测到Tavrin设备");
        return -1;
    }
    nlohmann::ordered_json item;
    item["pid"] = tavrindev::StaticInfo("Pid", "");
    item["sn"] = tavrindev::StaticInfo("Sn", "");
    nlohmann::ordered_json reply;
    reply["info"] = nlohmann::ordered_json::array({item});
    return tavrindev::PutReply(buffer, portal::tavrin::kSnBufferBytes, reply.dump()) ? 0 : -1;
}
