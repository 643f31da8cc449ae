// Listed communication entries, the view's pending changes and storing them.
#include "portal/modules/netconfig/business_servers.h"

#include <pugixml.hpp>
#include <sstream>

#include "contracts/values/data_vo.h"
#include "platform/basalt/config.h"
#include "platform/basalt/communi_files.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/companynet/companynet_settings.h"

namespace keelhub {
namespace {

// The user's copy when it exists, else the installation's file, as it is
// on disk (its declaration and text bytes kept).
bool LoadCommunicationDoc(const basalt::SubAppInfo& app, pugi::xml_document& doc, std::string& error) {
    const std::string file = basalt::CommuniConfigFileInForce(app);
    std::string bytes;
    if (!winsys::ReadFileBytes(file, bytes) ||
        !doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration,
                         pugi::encoding_utf8)) {
        error = "网络配置文件[" + file + "]读取失败";
        return false;
    }
    return true;
}

}  // namespace

std::vector<TCommuniDisplay> ListedEntries(const basalt::SubAppInfo& app) {
    std::vector<TCommuniDisplay> out;
    if (!app.communicationVO) return out;
    const std::string userConfig = BusinessUserConfigFile();
    for (int i = 0; i < app.communicationVO->getCount(); ++i) {
        const std::string name = app.communicationVO->GetParamName(i);
        const auto* entry = app.communicationVO->getObjectAs<TCommuniConfig>(name);
        if (!entry || entry->GetServerCount() == 0 || entry->GetExtValue("CanVisible") == "0") continue;
        TCommuniDisplay d;
        d.name = name;
        for (int k = 0; k < entry->GetServerCount(); ++k) {
            const TCommuniServer* s = entry->GetServer(k);
            d.servers.push_back({s->ServerIP, s->Port, s->ServerAction});
        }
        d.description = entry->GetDescribe();
        d.ip = basalt::ReadIniValueStr(userConfig, name, "ip", "");
        d.port = basalt::ReadIniValueStr(userConfig, name, "port", "");
        d.readOnly = entry->GetExtValue("readonly") == "1";
        d.serverCount = entry->GetServerCount();
        out.push_back(std::move(d));
    }
    return out;
}

const TNetModify* TNetModifyList::Find(const std::string& appCode, int row, const std::string& field) const {
    for (const TNetModify& m : items_)
        if (winsys::SameText(m.appCode, appCode) && m.row == row && m.field == field) return &m;
    return nullptr;
}

void TNetModifyList::Leave(const std::string& appCode, int row, const std::string& field, const std::string& text,
                           const std::string& stored) {
    const std::string value = winsys::Trim(text);
    for (TNetModify& m : items_)
        if (winsys::SameText(m.appCode, appCode) && m.row == row && m.field == field) {
            m.value = value;
            return;
        }
    if (value != stored) items_.push_back({appCode, row, field, value});
}

std::string StoredRowValue(const TCommuniDisplay& entry, const std::string& field) {
    if (entry.readOnly || entry.servers.empty()) return {};
    const TMyServerInfo& first = entry.servers.front();
    if (field == "SERVERIP") return first.address;
    return first.port > 0 ? std::to_string(first.port) : std::string();
}

std::string BusinessUserConfigFile() { return MainUserConfigFile(); }

bool StoreNetModify(const TNetModify& change, std::string& error) {
    basalt::SubAppInfo* app = basalt::GetpSubAppInfo(change.appCode);
    if (!app) {
        error = "子系统[" + change.appCode + "]不存在";
        return false;
    }
    const std::vector<TCommuniDisplay> listed = ListedEntries(*app);
    if (change.row < 1 || change.row > static_cast<int>(listed.size())) {
        error = "第" + std::to_string(change.row) + "行没有服务器";
        return false;
    }
    const TCommuniDisplay& display = listed[static_cast<size_t>(change.row - 1)];
    const bool address = change.field == "SERVERIP";
    if (display.readOnly) {
        const std::string file = BusinessUserConfigFile();
        if (!basalt::WriteIniValueStr(file, display.name, address ? "ip" : "port", change.value)) {
            error = file;
            return false;
        }
        return true;
    }
    if (auto* entry = app->communicationVO->getObjectAs<TCommuniConfig>(display.name)) {
        if (TCommuniServer* first = entry->GetServer(0)) {
            if (address)
                first->ServerIP = change.value;
            else
                first->Port = winsys::StrToIntDef(change.value, 0);
        }
    }
    pugi::xml_document doc;
    if (!LoadCommunicationDoc(*app, doc, error)) return false;
    // The row's element is the row-th entry element that has servers.
    int k = 0;
    pugi::xml_node target;
    for (pugi::xml_node e : doc.document_element().child("COMMUNICATIONS").children())
        if (e.type() == pugi::node_element && e.child("SERVERS") && ++k == change.row) {
            target = e;
            break;
        }
    if (pugi::xml_node value = target.child("SERVERS").first_child().child(address ? "SERVERIP" : "PORT"))
        value.text().set(change.value.c_str());
    const std::string copy = UserCommuniConfigCopy(*app);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    if (!winsys::ForceDirectories(winsys::ExtractFileDir(copy)) || !winsys::WriteFileAtomic(copy, out.str())) {
        error = copy;
        return false;
    }
    return true;
}

}  // namespace keelhub
