// The module-wide state behind the view-model exports: the partner switch,
// the single view models and the start-up process.
#include "portal/modules/viewmodel/polymer_impl.h"

#include <exception>

#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/crypt_settings.h"
#include "portal/modules/viewmodel/polymer_xml_utils.h"
#include "portal/modules/viewmodel/sys_process_impl.h"
#include "portal/modules/viewmodel/view_model_wrappers.h"

namespace keelhub {
namespace {

bool g_partners = false;
bool g_sysProcessLoaded = false;

TOrvixNavigatorViewModelWrapper& Navigator() {
    static TOrvixNavigatorViewModelWrapper w;
    return w;
}
TOrvixNavigatorViewModelWrapper& OtherTaxNavigator() {
    static TOrvixNavigatorViewModelWrapper w;
    return w;
}
TMenusViewModelWrapper& Menus() {
    static TMenusViewModelWrapper w;
    return w;
}
TOrvixMenubarViewModelWrapper& MenuBar() {
    static TOrvixMenubarViewModelWrapper w;
    return w;
}
// Held by the module until it unloads; the shell holds counted references.
svc::Ref<TSysProcess>& SysProcess() {
    static svc::Ref<TSysProcess> p;
    return p;
}

}  // namespace

bool ReadViewModelFile(const std::string& fileName, std::string& xml) {
    std::string text;
    if (fileName.empty() || !ciphers::LoadStringFromFile(fileName, text)) return false;
    try {
        return ciphers::GetDecryptCfgMemToMem(text, ciphers::ConfigFileKey(), xml) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

int InitVelquartParams(const std::string& params) {
    g_partners = portal::GetFuncParamsValue(params, "canLoad3rd") != "0";
    return 0;
}

bool PartnerEntriesEnabled() { return g_partners; }

svc::Ref<portal::IChildViews> GetVelquartChildViews(const std::string& fileName) {
    std::string xml;
    if (!ReadViewModelFile(fileName, xml)) return {};
    svc::Ref<TOrvixChildViewModelWrapper> views = TOrvixChildViewModelWrapper::Obtain();
    views->LoadChildViews(xml);
    return svc::Ref<portal::IChildViews>(views.get());
}

namespace {

svc::Ref<portal::INavigatorViewModel> LoadNavigatorInto(TOrvixNavigatorViewModelWrapper& w, const std::string& fileName) {
    std::string xml;
    if (!ReadViewModelFile(fileName, xml)) return {};
    w.LoadNavigatorView(xml, g_partners);
    return svc::Ref<portal::INavigatorViewModel>(&w);
}

}  // namespace

svc::Ref<portal::INavigatorViewModel> GetVelquartNavbarView(const std::string& fileName) {
    return LoadNavigatorInto(Navigator(), fileName);
}

svc::Ref<portal::INavigatorViewModel> GetOtherTaxView(const std::string& fileName) {
    return LoadNavigatorInto(OtherTaxNavigator(), fileName);
}

svc::Ref<portal::IMenuBarViewModel> GetVelquartMenuBarView(const std::string& fileName) {
    std::string xml;
    if (!ReadViewModelFile(fileName, xml)) return {};
    MenuBar().LoadMenuBarView(xml);
    return svc::Ref<portal::IMenuBarViewModel>(&MenuBar());
}

svc::Ref<portal::IMenusViewModel> GetVelquartMenusView(const std::string& folder, const std::string& channelId) {
    std::string menuCfg;
    for (const auto& ch : ModuleChannelsRecord().channels) {
        if (winsys::SameText(ch.id, channelId)) {
            menuCfg = ch.menucfg;
            break;
        }
    }
    if (menuCfg.empty()) return {};
    std::string xml;
    std::string path = folder;
    if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
    if (!ReadViewModelFile(path + menuCfg, xml)) return {};
    Menus().LoadMenusView(xml, channelId, g_partners);
    return svc::Ref<portal::IMenusViewModel>(&Menus());
}

svc::Ref<portal::ISysProcess> GetSysProcess(const std::string& fileName) {
    svc::Ref<TSysProcess>& process = SysProcess();
    if (!process) process = svc::Ref<TSysProcess>(new TSysProcess);
    if (g_sysProcessLoaded) return svc::Ref<portal::ISysProcess>(process.get());
    std::string xml;
    if (!ReadViewModelFile(fileName, xml)) return {};
    pugi::xml_document doc;
    try {
        ParseXmlText(xml, doc);
    } catch (const std::exception& e) {
        basalt::Info("0", std::string("解析出错：err ") + e.what());
        return {};
    }
    if (!process->LoadFromXml(doc)) {
        basalt::Info("0", "解析出错：err " + process->GetErrMsg());
        return {};
    }
    g_sysProcessLoaded = true;
    return svc::Ref<portal::ISysProcess>(process.get());
}

}  // namespace keelhub
