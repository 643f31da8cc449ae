// Reading communication files into entry objects and storing them in the
// host's communication bags. The bags only refer to the objects, so the
// objects stored there are kept alive here for the life of the process.
#include "portal/modules/settings/communi_config.h"

#include <mutex>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/communi_files.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace keelhub {

TCommuniServer* TCommuniConfigImpl::GetServer(int index) const {
    if (index < 0 || index >= GetServerCount()) return nullptr;
    return servers_[static_cast<size_t>(index)].get();
}

int TCommuniConfigImpl::AddServer(std::unique_ptr<TCommuniServer> server) {
    servers_.push_back(std::move(server));
    return GetServerCount();
}

std::string TCommuniConfigImpl::GetExtValue(const std::string& name) const {
    return portal::GetFuncParamsValue(ext_, name);
}

void TCommuniConfigImpl::SetExtValue(const std::string& name, const std::string& value) {
    ext_ = portal::SetFuncParamsValue(ext_, name, value);
}

void TCommuniConfigMgr::Clear() {
    if (ownsObjects_)
        for (auto& [_, e] : list_) delete e;
    list_.clear();
}

TCommuniConfig* TCommuniConfigMgr::Items(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return list_[static_cast<size_t>(index)].second;
}

std::vector<std::pair<std::string, TCommuniConfig*>> TCommuniConfigMgr::Release() {
    std::vector<std::pair<std::string, TCommuniConfig*>> out;
    out.swap(list_);
    return out;
}

namespace {

const char kBadFormat[] = "格式不正确,请检查!";

// An integer element's value; the whole text must be a number.
int32_t ToInt(const pugi::xml_node& node) {
    std::string t = winsys::Trim(node.child_value());
    int64_t v = 0;
    if (t.empty() || !winsys::TryStrToInt64(t, v) || v < INT32_MIN || v > INT32_MAX)
        throw std::runtime_error("not an integer");
    return static_cast<int32_t>(v);
}

// The file's text as UTF-8: a file that declares a Chinese code page is
// converted, anything else is taken as UTF-8.
std::string FileTextUtf8(const std::string& bytes) {
    auto end = bytes.find("?>");
    std::string head = winsys::AsciiLower(bytes.substr(0, end == std::string::npos ? 0 : end));
    if (head.find("gbk") != std::string::npos || head.find("gb2312") != std::string::npos ||
        head.find("gb18030") != std::string::npos)
        return winsys::GbkToUtf8(bytes);
    return bytes;
}

}  // namespace

bool TCommuniConfigMgr::LoadFromFile(const std::string& path, std::string& message, const std::string& nameFilter) {
    message.clear();
    std::string native = winsys::ToNativePath(path);
    if (!winsys::FileExists(native)) {
        message = "网络配置文件[" + path + "]不存在,请检查配置!";
        return false;
    }
    std::string bytes;
    pugi::xml_document doc;
    if (!winsys::ReadFileBytes(native, bytes)) {
        message = "网络配置文件[" + path + "]加载失败,请检查!";
        return false;
    }
    std::string text = FileTextUtf8(bytes);
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) {
        message = "网络配置文件[" + path + "]加载失败,请检查!";
        return false;
    }
    pugi::xml_node root = doc.document_element();
    pugi::xml_node list = root.child("COMMUNICATIONS");
    if (!list) return true;
    for (pugi::xml_node entry : list.children()) {
        if (entry.type() != pugi::node_element) continue;
        std::string msg;
        if (!LoadEntry(nameFilter, entry, msg)) {
            message = "网络配置文件[" + path + "]" + msg;
            return false;
        }
    }
    return true;
}

bool TCommuniConfigMgr::LoadEntry(const std::string& nameFilter, const pugi::xml_node& entry, std::string& message) {
    pugi::xml_node nameNode = entry.child("NAME");
    if (!nameNode) {
        message = kBadFormat;
        return false;
    }
    std::string name = nameNode.child_value();
    if (!nameFilter.empty() && !winsys::SameText(nameFilter, name)) return true;
    auto cfg = std::make_unique<TCommuniConfigImpl>();
    try {
        cfg->SetName(name);
        if (auto n = entry.child("DESCRIBE")) cfg->SetDescribe(n.child_value());
        if (auto servers = entry.child("SERVERS")) {
            for (pugi::xml_node s : servers.children()) {
                auto server = std::make_unique<TCommuniServer>();
                auto ip = s.child("SERVERIP");
                if (ip && *ip.child_value()) server->ServerIP = ip.child_value();
                auto port = s.child("PORT");
                if (port && *port.child_value()) server->Port = ToInt(port);
                auto action = s.child("SERVERACTION");
                if (action && *action.child_value()) server->ServerAction = action.child_value();
                cfg->AddServer(std::move(server));
            }
        }
        // In the order the file format lists them; an integer that does not
        // read rejects the entry.
        auto readInt = [&](const char* el, void (TCommuniConfigImpl::*set)(int32_t)) {
            if (auto n = entry.child(el)) (cfg.get()->*set)(ToInt(n));
        };
        auto readText = [&](const char* el, void (TCommuniConfigImpl::*set)(const std::string&)) {
            if (auto n = entry.child(el)) (cfg.get()->*set)(n.child_value());
        };
        readInt("SERVERTYPE", &TCommuniConfigImpl::SetServerType);
        readInt("TIMEOUT", &TCommuniConfigImpl::SetTimeOut);
        readInt("COMMUNTYPE", &TCommuniConfigImpl::SetCommunType);
        readInt("COMPRESSTYPE", &TCommuniConfigImpl::SetCompressType);
        readText("COMPRESSCOMPONENT", &TCommuniConfigImpl::SetCompressComponent);
        readInt("CRYPTTYPE", &TCommuniConfigImpl::SetCryptType);
        readText("CRYPTCOMPONENT", &TCommuniConfigImpl::SetCryptComponent);
        readInt("SSLENABLE", &TCommuniConfigImpl::SetSSLEnable);
        readText("SSLMETHOD", &TCommuniConfigImpl::SetSSLMethod);
        readInt("SSLVERIFYPEER", &TCommuniConfigImpl::SetSSLVerifyPeer);
        readInt("SSLFAILIFNOPEERCERT", &TCommuniConfigImpl::SetSSLFailIfNoPeerCert);
        readInt("SSLVERIFYCLIENTONCE", &TCommuniConfigImpl::SetSSLVerifyClientOnce);
        readInt("SSLCERTDEPTH", &TCommuniConfigImpl::SetSSLCertDepth);
    } catch (const std::exception&) {
        message = kBadFormat;
        return false;
    }
    if (auto ext = entry.child("EXT")) {
        for (pugi::xml_node item : ext.children()) {
            std::string n = item.attribute("name").value();
            if (!n.empty()) cfg->SetExtValue(n, item.attribute("value").value());
        }
    }
    Add(name, cfg.release());
    return true;
}

namespace {

// Stored entry objects live as long as the process: the host's bags refer
// to them and other code may hold them.
std::mutex g_keepMutex;
std::vector<std::unique_ptr<TCommuniConfig>>& Kept() {
    static auto* kept = new std::vector<std::unique_ptr<TCommuniConfig>>();
    return *kept;
}

}  // namespace

std::string AppCommuniConfigFile(const basalt::SubAppInfo& record) { return basalt::InstalledCommuniConfigFile(record); }

std::string UserCommuniConfigCopy(const basalt::SubAppInfo& record) { return basalt::UserCommuniConfigFile(record); }

bool LoadAppCommuniConfig(basalt::SubAppInfo& record, std::string& message) {
    message.clear();
    if (winsys::Trim(record.comConfigFile).empty()) return true;
    // A server the user changed lives in the user's copy; without the copy
    // the change would be gone at the next start.
    const std::string path = basalt::CommuniConfigFileInForce(record);
    TCommuniConfigMgr mgr(false);
    if (!mgr.LoadFromFile(path, message)) {
        for (auto& [_, e] : mgr.Release()) delete e;
        return false;
    }
    if (!record.communicationVO) record.communicationVO = std::make_unique<portal::TDataVO>();
    std::lock_guard<std::mutex> lock(g_keepMutex);
    for (auto& [name, e] : mgr.Release()) {
        Kept().emplace_back(e);
        record.communicationVO->setObjectParameter(name, e);
    }
    return true;
}

bool LoadAllCommuniConfigs(bool enabledOnly, std::string& message) {
    message.clear();
    bool ok = true;
    auto load = [&](basalt::SubAppInfo* rec) {
        if (!rec) return;
        std::string msg;
        if (!LoadAppCommuniConfig(*rec, msg)) {
            ok = false;
            if (!message.empty()) message += "\r\n";
            message += msg;
        }
    };
    load(basalt::GetMainFrameInfo());
    auto codes = enabledOnly ? basalt::GetEnabledSubAppCodeList() : basalt::GetALLSubAppCodeList();
    for (const auto& code : codes) load(basalt::GetpSubAppInfo(code));
    return ok;
}

}  // namespace keelhub
