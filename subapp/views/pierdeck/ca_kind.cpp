// The declaration security kind.
#include "subapp/views/pierdeck/ca_kind.h"

#include <pugixml.hpp>

#include <exception>
#include <stdexcept>

#include "contracts/services/ca_manager.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/ui_service.h"
#include "contracts/services/user_config.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"

namespace pierdeck {
namespace {

// Reads the offered security kinds from an XML file and keeps the sub-application set to one of
// them. SelectCAKind leaves a stored kind alone while the file still offers it; otherwise it sets
// the first kind and may open the choice. SaveCAKind applies a chosen kind. Both set the kind
// through the platform manager and then ask the CA manager through CurrentKind whether one is in
// place. Messages go through TellCA, which prefers the caller's hook.
pugi::xml_node ChildNoCase(pugi::xml_node parent, const char* name) {
    for (pugi::xml_node c : parent.children())
        if (c.type() == pugi::node_element && winsys::SameText(c.name(), name)) return c;
    return {};
}

void TellCA(const TCAKindHooks& hooks, const std::string& text) {
    // A configuration with a foreign entry fails without a text: the log
    // says why, and no empty message box shows.
    if (text.empty()) {
        svcbase::LogMessage("[SelectCAKind]cryptConfig.xml含有CRYPT以外的节点，未加载申报安全类型。");
        return;
    }
    // Without a hook or a user-interface service the text is dropped.
    if (hooks.message) hooks.message(text);
    else if (auto ui = globalvars::GetUIService()) ui->ShowMessage(text);
}

std::string CryptSubAppCode() { return globalvars::GetSubAppInfo()->GetCode(); }

std::string CurrentKind() {
    auto ca = globalvars::GetGlobalVars()->GetCAManager();
    // A missing CA manager and a blank type both read as no kind, which callers treat as a failed
    // setting.
    return ca ? winsys::Trim(ca->GetCertType()) : std::string();
}

}  // namespace

std::string CryptConfigFile() {
    return winsys::ToNativePath(globalvars::GetSubAppInfo()->GetPath() + "AppComs\\crypt\\cryptConfig.xml");
}

bool LoadCryptKinds(const std::string& file, TCryptKinds& kinds, std::string& message) {
    kinds = {};
    message.clear();
    try {
        pugi::xml_document doc;
        // Thrown so that an unreadable file ends in the same catch, with the same message, as an
        // entry lacking NAME or DESC.
        if (!winsys::FileExists(file) || !doc.load_file(file.c_str())) throw std::runtime_error("load");
        for (pugi::xml_node c : doc.document_element().children()) {
            // Comments and stray text between the entries are skipped and do not count as foreign
            // entries.
            if (c.type() != pugi::node_element) continue;
            if (!winsys::SameText(c.name(), "CRYPT")) {
                // Entries read so far are dropped, so a failed load hands out no partial list.
                kinds = {};
                return false;   // the empty message of an unexpected child
            }
            pugi::xml_node name = ChildNoCase(c, "NAME"), desc = ChildNoCase(c, "DESC");
            if (!name || !desc) throw std::runtime_error("NAME/DESC");
            // Both lists grow together: descs[i] belongs to codes[i]. The elements must exist but
            // may be empty.
            kinds.descs.push_back(desc.text().as_string());
            kinds.codes.push_back(name.text().as_string());
        }
        return true;
    } catch (const std::exception&) {
        kinds = {};
        message = kCryptConfigInvalid;
        return false;
    }
}

void SelectCAKind(const TCAKindHooks& hooks) {
    svcbase::MethodTrace trace("SelectCAKind");
    try {
        TCryptKinds kinds;
        std::string message;
        if (!LoadCryptKinds(CryptConfigFile(), kinds, message)) {
            TellCA(hooks, message);
            return;
        }
        // A file without entries loads successfully, so this check is what makes front() below
        // valid.
        if (kinds.codes.empty()) return;
        auto agent = globalvars::GetKjywrInfo();
        const std::string section = agent ? agent->GetKJYWRBM() : std::string();
        const std::string stored = globalvars::GetUserConfig()->ReadUserValue(section, "cryptType", "");
        // The comparison is exact, including letter case. With codes A and B, a stored B returns
        // here, while a stored C falls through and A is set.
        for (const auto& code : kinds.codes)
            if (!stored.empty() && code == stored) return;
        globalvars::GetPlatformManager()->SetSubAppCertType(CryptSubAppCode(), kinds.codes.front());
        if (CurrentKind().empty()) {
            TellCA(hooks, "设置证书失败。");
            return;
        }
        // The first kind is already in place, so it stays if the choice is closed without saving.
        if (kinds.codes.size() > 1 && hooks.choose) hooks.choose(kinds);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[SelectCAKind]") + e.what());
    }
}

bool SaveCAKind(const std::string& code, const std::string& desc, const TCAKindHooks& hooks) {
    globalvars::GetPlatformManager()->SetSubAppCertType(CryptSubAppCode(), code);
    if (CurrentKind().empty()) {
        TellCA(hooks, "设置证书失败。");
        return false;
    }
    TellCA(hooks, "设置证书成功。");
    // Only the first two characters count, so "3201" matches. The search for "CA" in the text is
    // case-sensitive.
    if (globalvars::GetPlatformManager()->GetCurrentXZQHDM().substr(0, 2) == "32" &&
        desc.find("CA") != std::string::npos && hooks.regionalTip)
        hooks.regionalTip();
    return true;
}

}  // namespace pierdeck
