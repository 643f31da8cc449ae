// Reading a sub-application's communication file for the platform manager.
// The file is read at each call, so that an address the network settings
// rewrote is used at the next connection without a restart.
#include "platform/tollbury/host_communication.h"

#include <pugixml.hpp>

#include <cstdint>

#include "platform/basalt/config.h"
#include "platform/basalt/communi_files.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace tollbury {

namespace {

constexpr const char* kAcceptEntry = "GRSDSFSJSCOMMUNICATION";

// A whole decimal number of an element; false when it is not one.
bool ElementInt(const pugi::xml_node& parent, const char* name, int& value) {
    int64_t n = 0;
    if (!winsys::TryStrToInt64(winsys::Trim(parent.child_value(name)), n) || n < 0 || n > INT32_MAX) return false;
    value = static_cast<int>(n);
    return true;
}

}  // namespace

bool ReadAcceptServer(const std::string& subAppCode, AcceptServer& server, std::string& why) {
    const basalt::SubAppInfo* record = basalt::GetpSubAppInfo(subAppCode);
    if (!record || winsys::Trim(record->comConfigFile).empty()) {
        why = "子系统" + subAppCode + "没有配置通讯文件";
        return false;
    }
    // The network settings store a changed server in the user's copy of the
    // file; an installation without a copy keeps its own file in force.
    const std::string file = basalt::CommuniConfigFileInForce(*record);
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str())) {
        why = "通讯配置文件[" + file + "]不存在或无法读取";
        return false;
    }
    // Of two entries with one name the later counts, as in the portal's bag.
    pugi::xml_node entry;
    for (auto e : doc.document_element().child("COMMUNICATIONS").children())
        if (winsys::SameText(winsys::Trim(e.child_value("NAME")), kAcceptEntry)) entry = e;
    if (!entry) {
        why = "通讯配置文件[" + file + "]中没有" + kAcceptEntry;
        return false;
    }
    pugi::xml_node first;
    for (auto s : entry.child("SERVERS").children()) {
        if (s.type() != pugi::node_element) continue;
        first = s;
        break;
    }
    server = AcceptServer{};
    server.host = winsys::Trim(first.child_value("SERVERIP"));
    server.path = winsys::Trim(first.child_value("SERVERACTION"));
    if (server.host.empty() || !ElementInt(first, "PORT", server.port) || server.port == 0) {
        why = "通讯配置文件[" + file + "]中" + kAcceptEntry + "的服务器地址或端口未配置";
        return false;
    }
    if (!ElementInt(entry, "TIMEOUT", server.timeout)) server.timeout = 0;
    return true;
}

}  // namespace tollbury
