#include "portal/modules/paramcenter/channel_config.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <exception>
#include <mutex>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/function_rights.h"
#include "platform/basalt/log.h"
#include "platform/basalt/partner_apps.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/crypt_settings.h"
#include "platform/ciphers/des_file.h"

namespace keelhub {

template <class T>
int TKeyedList<T>::IndexOf(const std::string& key) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        const T& item = *items_[i];
        if constexpr (std::is_same_v<T, TConfigChannel>) {
            if (winsys::SameText(item.ID, key)) return static_cast<int>(i);
        } else {
            if (winsys::SameText(item.Key, key)) return static_cast<int>(i);
        }
    }
    return -1;
}

template <class T>
T* TKeyedList<T>::FindOrAdd(const std::string& key) {
    if (T* found = Find(key)) return found;
    auto item = std::make_unique<T>();
    if constexpr (std::is_same_v<T, TConfigChannel>)
        item->ID = key;
    else
        item->Key = key;
    items_.push_back(std::move(item));
    return items_.back().get();
}

template class TKeyedList<TChannelMenu>;
template class TKeyedList<TConfigChannel>;

namespace {

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

bool SameName(const char* a, const char* b) { return winsys::SameText(a, b); }

// The text of the child element of that name, '' when absent.
std::string NodeText(const pugi::xml_node& node, const char* name) { return node.child(name).text().as_string(); }

// A host message's text with its parameters joined by the character 1.
std::string HostMsg(int msgNo, const std::vector<std::string>& params) {
    std::string joined;
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) joined += '\x01';
        joined += params[i];
    }
    return basalt::GetMsgA(msgNo, "", joined, 0);
}

std::string MainAppCode() {
    const basalt::SubAppInfo* info = basalt::GetMainFrameInfo();
    return info ? info->appCode : std::string();
}

basalt::SubAppInfo* AppRecord(const std::string& code) {
    if (basalt::SubAppInfo* info = basalt::GetpSubAppInfo(code)) return info;
    basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    return main && winsys::SameText(main->appCode, code) ? main : nullptr;
}

std::string MicroPortalAppCode() {
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    if (!mp) mp = basalt::GetDefaultMicroPortalInfo();
    return mp ? mp->appCode : std::string();
}

// Agency mode: the first application whose user configuration names an
// agency type decides; without one the micro portal's does.
bool DefaultAgencyMode() {
    std::string target;
    for (const std::string& code : basalt::GetALLSubAppCodeList()) {
        if (!basalt::GetSubAppUserConfigParam(code, "UserConfig", "AgencyType", "").empty()) {
            target = code;
            break;
        }
    }
    if (target.empty()) target = MicroPortalAppCode();
    return basalt::GetSubAppUserConfigParam(target, "UserConfig", "AgencyType", "") == "1";
}

TShowParam DefaultShowParam() {
    const std::string mp = MicroPortalAppCode();
    TShowParam p;
    p.OnlyShowCurAppParam = basalt::GetSubAppIndividuationParam(mp, "OnlyShowCurAppParam", "");
    p.OrvixInOtherAppParam = basalt::GetSubAppIndividuationParam(mp, "OrvixInOtherAppParam", "ALL");
    p.OrvixInOnlyAppParam = basalt::GetSubAppIndividuationParam(mp, "OrvixInOnlyAppParam", "ALL");
    p.isFilterAll = basalt::GetSubAppIndividuationParam(mp, "isFilterAll", "0") == "1";
    return p;
}

std::mutex g_lock;
TChannelEnv g_env = DefaultChannelEnv();
std::unique_ptr<TConfigChannelList> g_list;

bool InCodeList(const std::string& code, const std::string& list) {
    return (Upper(list) + ",").find(Upper(code) + ",") != std::string::npos;
}

// A top-level menu passes the micro portal's lists of the menus it allows.
bool TopMenuAllowed(const std::string& code, const TShowParam& show, const std::string& cur,
                    const std::string& base) {
    const std::string& only = show.OnlyShowCurAppParam;
    if ((winsys::SameText(cur, only) || winsys::SameText(cur, base)) && show.OrvixInOnlyAppParam != "ALL" &&
        !InCodeList(code, show.OrvixInOnlyAppParam))
        return false;
    if (!winsys::SameText(cur, only) && show.OrvixInOtherAppParam != "ALL" &&
        !InCodeList(code, show.OrvixInOtherAppParam))
        return false;
    return true;
}

}  // namespace

TChannelEnv DefaultChannelEnv() {
    TChannelEnv env;
    env.showParam = DefaultShowParam;
    env.baseAppCode = MainAppCode;
    env.enabledAppCodes = [] { return basalt::GetEnabledSubAppCodeList(); };
    env.appFolder = [](const std::string& code) { return basalt::GetSubAppPath(code); };
    env.channelFileName = [](const std::string& code) {
        basalt::SubAppInfo* info = AppRecord(code);
        return info && info->dataVO ? info->dataVO->getStringParameter("PARMSCONFIG", "") : std::string();
    };
    env.frameCode = [] { return basalt::GetFrameAppCode(); };
    env.editionCode = [] { return basalt::GetAppVerTypeCode(); };
    // A menu may run only what the installation's function files declare,
    // and only what the logged-in operator's role may use.
    env.functionCanUse = [](const std::string& code) {
        return basalt::IsFuncCodeConfigured(code) && basalt::CheckFunctionCanUse(code);
    };
    env.agencyMode = DefaultAgencyMode;
    env.runAtTavrin = [] { return basalt::IsRunAtTavrin(); };
    env.configKey = [] { return ciphers::ConfigFileKey(); };
    return env;
}

void SetChannelEnv(TChannelEnv env) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_env = std::move(env);
    g_list.reset();
}

std::string MenuFuncCode(const std::string& code) { return winsys::Trim(code.substr(0, code.find('^'))); }

bool ParseChannelFile(TConfigChannelList& list, const std::string& appCode, const std::string& fileName,
                      const std::string& iconBase, const TShowParam& show, const std::string& curAppCode,
                      const TChannelEnv& env) {
    if (fileName.empty() || !winsys::FileExists(fileName)) return true;
    std::string raw;
    std::string plain;
    const int rc = ciphers::LoadStringFromFile(fileName, raw) ? ciphers::GetDecryptCfgMemToMem(raw, env.configKey(), plain) : 1;
    if (rc != 0) {
        basalt::WriteDebugLog("解密参数设置配置文件[" + fileName + "]出错：Error [" + ciphers::GetEncryptDecryptRetMsg(rc) + "]");
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(plain.data(), plain.size());
    const pugi::xml_node root = doc.document_element();
    if (!parsed) {
        basalt::WriteDebugLog(HostMsg(101024, {"70017016", fileName}) + "\r\n" + "原因：" + parsed.description());
    }
    if (!root) {
        basalt::WriteDebugLog(HostMsg(101024, {"70017017", fileName}));
        return false;
    }
    try {
        for (const pugi::xml_node& node : root.child("CHANELS").children()) {
            if (!SameName(node.name(), "CHANEL")) continue;
            const std::string id = NodeText(node, "ID");
            if (id.empty()) continue;
            TConfigChannel* ch = list.FindOrAdd(id);
            ch->FocusIcon = iconBase + NodeText(node, "ICONFOCUS");
            ch->NormalIcon = iconBase + NodeText(node, "ICONNORMAL");
            ch->DisplayName = NodeText(node, "DISPLAYNAME");
        }
        const std::string base = env.baseAppCode();
        const std::string frame = env.frameCode();
        for (const pugi::xml_node& node : root.child("MENUES").children()) {
            if (!SameName(node.name(), "MENUE")) continue;
            const std::string chanelId = NodeText(node, "CHANELID");
            const std::string code = NodeText(node, "CODE");
            if (chanelId.empty() || code.empty()) continue;
            std::string parent = NodeText(node, "PARENTCODE");
            if (parent.empty() && !show.OnlyShowCurAppParam.empty() && (appCode == base || show.isFilterAll) &&
                !TopMenuAllowed(code, show, curAppCode, base))
                continue;
            const std::string frames = NodeText(node, "FrameCodes");
            if (!frames.empty() && frames.find(frame) == std::string::npos) continue;
            TConfigChannel* ch = list.FindOrAdd(chanelId);
            if (parent.empty()) parent = code;
            TChannelMenu* menu = ch->Menus.FindOrAdd(parent);
            if (parent != code) menu = menu->SubMenus.FindOrAdd(code);
            menu->FuncCode = code;
            menu->AppCode = appCode;
            menu->FocusIcon = iconBase + NodeText(node, "ICONFOCUS");
            menu->NormalIcon = iconBase + NodeText(node, "ICONNORMAL");
            menu->DisplayName = NodeText(node, "DISPLAYNAME");
            menu->EditionFilter = NodeText(node, "INNERAPPTYPEFILTER");
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(HostMsg(101026, {"70017016", fileName}) + "\r\n" + "原因：" + e.what());
        return false;
    }
    return true;
}

void LoadChannels(TConfigChannelList& list, const std::string& curAppCode, const TChannelEnv& env) {
    list.Clear();
    const TShowParam show = env.showParam();
    const std::string& only = show.OnlyShowCurAppParam;
    const std::string base = env.baseAppCode();
    std::vector<std::string> codes = env.enabledAppCodes();
    codes.insert(codes.begin(), base);
    for (const std::string& code : codes) {
        bool read = false;
        if (only.empty()) {
            read = true;
        } else if (winsys::SameText(curAppCode, only)) {
            read = winsys::SameText(code, only) || winsys::SameText(code, base) || curAppCode != only;
        } else {
            read = !winsys::SameText(code, only) || (code == only && winsys::SameText(curAppCode, base));
        }
        if (!read) continue;
        const std::string folder = env.appFolder(code);
        const std::string name = env.channelFileName(code);
        ParseChannelFile(list, code, name.empty() ? std::string() : folder + name, folder, show, curAppCode, env);
    }
}

bool IsMenuVisible(const std::string& funcCode, const std::string& filter, bool agency, const std::string& hidden,
                   const TChannelEnv& env) {
    if (funcCode.empty() || !env.functionCanUse(funcCode)) return false;
    for (const std::string& h : winsys::Split(hidden, '|', false))
        if (winsys::SameText(winsys::Trim(h), funcCode)) return false;
    if (filter.empty()) return true;
    const std::string token = agency ? ",100," : "," + env.editionCode() + ",";
    return ("," + filter + ",").find(token) != std::string::npos;
}

void FilterChannels(TConfigChannelList& list, const std::string& hidden, const TChannelEnv& env) {
    const bool agency = env.agencyMode();
    for (int c = list.Count() - 1; c >= 0; --c) {
        TConfigChannel* ch = list.Items(c);
        for (int m = ch->Menus.Count() - 1; m >= 0; --m) {
            TChannelMenu* menu = ch->Menus.Items(m);
            bool keep;
            if (menu->SubMenus.Count() == 0) {
                const std::string code = MenuFuncCode(menu->FuncCode);
                keep = IsMenuVisible(code, menu->EditionFilter, agency, hidden, env) &&
                       !(code == "01007-01-17-00-00" && env.runAtTavrin());
            } else {
                for (int s = menu->SubMenus.Count() - 1; s >= 0; --s) {
                    TChannelMenu* sub = menu->SubMenus.Items(s);
                    if (!IsMenuVisible(MenuFuncCode(sub->FuncCode), sub->EditionFilter, agency, hidden, env))
                        menu->SubMenus.Delete(s);
                }
                keep = menu->SubMenus.Count() > 0;
            }
            if (!keep) ch->Menus.Delete(m);
        }
        if (ch->Menus.Count() == 0) list.Delete(c);
    }
}

TConfigChannelList* GetChannelList(const std::string& curAppCode, const std::string& hidden) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_list) {
        auto list = std::make_unique<TConfigChannelList>();
        LoadChannels(*list, curAppCode, g_env);
        FilterChannels(*list, hidden, g_env);
        g_list = std::move(list);
    }
    return g_list.get();
}

void FreeChannelList() {
    std::lock_guard<std::mutex> lock(g_lock);
    g_list.reset();
}

}  // namespace keelhub
