// The desktop agent helper: show decision, groups of entries, the agent's
// events and the tool list.
#include "portal/shell/agent/agent_helper.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/frame_version.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_funcs.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/keystore.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/pubroutines/shell_files.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/pubroutines/usage_records.h"

namespace harrowport::agent {

namespace pa = portal::agent;

namespace {

std::unique_ptr<TCorvaneAgentHelper> g_helper;

std::string JsonText(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// [MainView] of the micro portal's configuration when it has the key, else
// of the system configuration.
std::string MainViewValue(const std::string& key, const std::string& def) {
    std::string app;
    if (const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo()) app = mp->appCode;
    if (!app.empty() && winsys::IniFile(basalt::GetSubAppSysConfigFile(app)).ValueExists("MainView", key))
        return basalt::GetSubAppSysConfigParam(app, "MainView", key, def);
    return orvix::GetSysConfigParam("MainView", key, def);
}

// The agent's call-backs reach the helper.
int ItemClickThunk(void* context, int a, const char* itemId, char* params) {
    auto* h = static_cast<TCorvaneAgentHelper*>(context);
    std::string p = params ? params : "";
    const int rc = h->OnAgentItemClick(a, itemId ? itemId : "", p);
    if (params && p.size() < pa::kParamsBytes) std::memcpy(params, p.c_str(), p.size() + 1);
    return rc;
}
void DataThunk(void* context, int kind, const char* data, char* params) {
    auto* h = static_cast<TCorvaneAgentHelper*>(context);
    std::string p = params ? params : "";
    h->OnAgentData(kind, data ? data : "", p);
    if (params && p.size() < pa::kParamsBytes) std::memcpy(params, p.c_str(), p.size() + 1);
}
void ParamsThunk(void* context, char* buffer, int size) {
    auto* h = static_cast<TCorvaneAgentHelper*>(context);
    const std::string p = h->ContextParams ? h->ContextParams() : std::string();
    if (!buffer || size <= 0) return;
    if (p.size() >= static_cast<size_t>(size)) {
        buffer[0] = '\0';
        return;
    }
    std::memcpy(buffer, p.c_str(), p.size() + 1);
}

}  // namespace

std::string BuildToolsHelpXml(const std::string& data, const std::string& groupId) {
    LogDebugText("返回数据大小:" + std::to_string(data.size()));
    if (data.size() < 11) return {};
    const nlohmann::json list = nlohmann::json::parse(data, nullptr, false);
    if (!list.is_array()) return {};
    std::string items;
    int i = 0;
    for (const auto& e : list) {
        const int index = i++;
        if (!e.is_object()) continue;
        std::string p = JsonText(e, "Params");
        p = portal::SetFuncParamsValue(p, "AntCode", JsonText(e, "Code"));
        p = portal::SetFuncParamsValue(p, "AntTitle", JsonText(e, "Caption"));
        items += "<Item id=\"" + std::to_string(index) + "\" Title=\"" + XmlEscape(JsonText(e, "Caption")) +
                 "\" caption=\"" + XmlEscape(JsonText(e, "Hint")) + "\" funccode=\"" + XmlEscape(JsonText(e, "ID")) +
                 "\" funParams=\"" + XmlEscape(p) + "\"/>";
    }
    if (items.empty()) return {};
    return "<?xml version=\"1.0\" encoding=\"GBK\"?><OnlineHelps><ShowByID><Group id=\"" + XmlEscape(groupId) +
           "\" Mode=\"2\" BoxWidth=\"158\" FontSize=\"10\" FontName=\"微软雅黑\" FontColor=\"$000000\" "
           "WaitTime=\"3000\"><List>" +
           items + "</List></Group></ShowByID></OnlineHelps>";
}

std::string BuildAgentOptions(const THelpGroup& group) {
    nlohmann::json reg = nlohmann::json::array();
    auto noComma = [](const std::string& s) { return winsys::ReplaceAll(s, ",", "#44"); };
    for (const THelpItem& item : group.Items) {
        const std::string plain = item.Caption ? item.Caption->PlainText() : std::string();
        reg.push_back({{"Code", item.FuncCode},
                       {"Title", noComma(item.Title) + "," + noComma(plain) + ","},
                       {"ActType", "4"},
                       {"Params", item.FunParams}});
    }
    return nlohmann::json{{"RegInfo", reg}}.dump();
}

bool AssistantProgramInstalled() {
    const char* key = "Software\\Corvane\\vmbo2.0";
    const auto folder = winsys::keystore::ReadValue(winsys::Hive::CurrentUser, key, "InstalledPath");
    const auto file = winsys::keystore::ReadValue(winsys::Hive::CurrentUser, key, "FileName");
    if (!folder || !file || folder->text.empty() || file->text.empty()) return false;
    return winsys::FileExists(winsys::ToNativePath(winsys::IncludeTrailingSlash(folder->text) + file->text));
}

TCorvaneAgentHelper::TCorvaneAgentHelper(std::unique_ptr<TAbstractCorvaneAgent> agent) : agent_(std::move(agent)) {
    if (!agent_) agent_ = std::make_unique<TCorvaneAgent>(basalt::GetAppPath());
}

TCorvaneAgentHelper::~TCorvaneAgentHelper() { basalt::GetMainFrameDataVO()->delParameter("CORVANEAGENTOBJ"); }

bool TCorvaneAgentHelper::IsShowHelpFloat() {
    if (basalt::GetMainFrameDataVO()->getStringParameter("DLCS_silence", "") == "1") return false;
    if (showDecided_ < 0) {
        showDecided_ = MainViewValue("ShowHelpFloat", "0") == "1" ? 1 : 0;
        style_ = MainViewValue("Stylecode", "");
        // The maker's assistant program, when installed, shows the float in
        // its own style in frame A01.
        if (orvix::GetRealFrameCode() == "A01" && basalt::GetFrameInnerVer() == 1 &&
            !winsys::SameText(style_, "sg") && AssistantProgramInstalled()) {
            style_ = "zs";
            showDecided_ = 1;
            basalt::GetMainFrameDataVO()->setStringParameter("AgentStylecode", "zs");
        }
    }
    const std::string custom = orvix::GetCustomSkinConfigParam("ShowHelpFloat", "");
    if (custom == "1") return true;
    if (custom == "0") return false;
    return showDecided_ == 1;
}

bool TCorvaneAgentHelper::AutoShowAgent() { return MainViewValue("AutoShowAgent", "1") == "1"; }

const std::string& TCorvaneAgentHelper::GetAgentStylecode() {
    IsShowHelpFloat();
    return style_;
}

std::string TCorvaneAgentHelper::SetAgentAreaCode(const std::string& params) {
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    std::string area;
    if (!company->getStringParameter("QYSBH", "").empty()) {
        area = company->getStringParameter("GDS_SWGGDM", "");
        if (!area.empty()) area.erase(0, 1);
    } else {
        area = orvix::GetOrvixStaticParam("areaCode", "");
    }
    return portal::SetFuncParamsValue(params, "areaCode", area);
}

void TCorvaneAgentHelper::LoadAgent(void* host, const std::string& contextParams) {
    LogDebugText("TCorvaneAgentHelper.LoadAgent");
    if (loaded_) return;
    if (!IsShowHelpFloat()) {
        LogDebugText("经判断无须加载Corvane精灵DLL相关导出方法");
        return;
    }
    LogDebugText("正在加载Corvane精灵DLL相关导出方法");
    if (auto* real = dynamic_cast<TCorvaneAgent*>(agent_.get())) real->LoadDLL();
    LogDebugText("加载Corvane精灵DLL相关导出方法完毕");
    std::string params = contextParams;
    InitMonitor(host, params);
    loaded_ = true;
}

void TCorvaneAgentHelper::InitMonitor(void* host, std::string& params) {
    if (orvix::ISRunAtTavrin()) params = portal::SetFuncParamsValue(params, "runmode", "Tavrin");
    params = portal::SetFuncParamsValue(params, "stylecode", GetAgentStylecode());
    if (!AutoShowAgent()) params = portal::SetFuncParamsValue(params, "AlwaysDisplay", "0");
    params = SetAgentAreaCode(params);
    LogDebugText("TCorvaneAgentHelper.InitMonitor Params:[" + params + "]");
    agent_->InitMonitor(host, params, &ItemClickThunk, &DataThunk, &ParamsThunk, this);
}

bool TCorvaneAgentHelper::ParseOnlineHelps(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) return false;
    pugi::xml_node byId = doc.child("OnlineHelps").child("ShowByID");
    for (pugi::xml_node g = byId.first_child(); g; g = g.next_sibling()) {
        if (g.type() != pugi::node_element || std::string(g.attribute("id").as_string()).empty()) continue;
        auto group = std::make_unique<THelpGroup>();
        group->ID = g.attribute("id").as_string();
        group->Mode = g.attribute("Mode").as_int(1);
        group->WaitTime = g.attribute("WaitTime").as_int(4000);
        group->BoxWidth = g.attribute("BoxWidth").as_int(118);
        group->Comment = g.attribute("comment").as_string();
        group->FontSize = g.attribute("FontSize").as_int(14);
        group->FontName = g.attribute("FontName").as_string("微软雅黑");
        group->FontColor = g.attribute("FontColor").as_int(255);
        for (pugi::xml_node it = g.child("List").first_child(); it; it = it.next_sibling()) {
            if (it.type() != pugi::node_element || std::string(it.attribute("id").as_string()).empty()) continue;
            THelpItem item;
            item.ID = it.attribute("id").as_string("None");
            item.Title = it.attribute("Title").as_string();
            item.Caption = std::make_unique<TStrParse>(it.attribute("caption").as_string());
            item.FuncCode = it.attribute("funccode").as_string();
            item.FunParams = winsys::ReplaceAll(it.attribute("funParams").as_string(), "|", "&");
            group->Items.push_back(std::move(item));
        }
        if (group->Items.empty()) continue;
        firstItemParams_ = group->Items.front().FunParams;
        groups_.push_back(std::move(group));
    }
    return true;
}

void TCorvaneAgentHelper::SendGroups(int mode, const std::string& groupId) {
    for (const auto& g : groups_)
        if (g->Mode == mode && g->ID == groupId) agent_->AddFixedOptions(groupId, BuildAgentOptions(*g));
}

void TCorvaneAgentHelper::RemoveGroups(int mode) {
    for (size_t i = groups_.size(); i-- > 0;) {
        if (mode != 0 && groups_[i]->Mode != mode) continue;
        agent_->ClearFixedOptions(groups_[i]->ID);
        groups_.erase(groups_.begin() + static_cast<long>(i));
    }
}

void TCorvaneAgentHelper::AgentShowOnlineHelps(const std::string& xml, const std::string& groupId, int showMode) {
    if (!IsShowHelpFloat()) return;
    RemoveGroups(1);
    if (!xml.empty() && ParseOnlineHelps(xml)) SendGroups(1, groupId);
    AutoShow(showMode);
}

void TCorvaneAgentHelper::AutoShow(int mode) {
    LogDebugText("begin TCorvaneAgentHelper.AutoShow");
    agent_->ShowCorvaneAgent(mode);
    LogDebugText("end TCorvaneAgentHelper.AutoShow");
}

void TCorvaneAgentHelper::StartAppMonitor(int a, int b) { agent_->StartAppMonitor(a, b); }

void TCorvaneAgentHelper::StartAfterStartup() {
    if (!IsShowHelpFloat()) return;
    StartAppMonitor(0, 1);
    AgentShowOnlineHelps("", "", 1);
}

void TCorvaneAgentHelper::ApplyFrameStyle(const std::string& frameCode,
                                          const std::function<std::string()>& vmboVisible) {
    if (frameCode != "A01" || winsys::SameText(GetAgentStylecode(), "sg")) return;
    ChangeCorvaneAgentStyle("Style", vmboVisible && vmboVisible() == "1" ? "2" : "1");
}

void TCorvaneAgentHelper::ClearOnlineHelps() {
    agent_->ClearFixedOptions("");
    agent_->RefreshCorvaneAgent();
}

void TCorvaneAgentHelper::CloseAgent() { agent_->CloseCorvaneAgent(); }

void TCorvaneAgentHelper::CloseAgentIfShown() {
    if (IsShowHelpFloat()) CloseAgent();
}

int TCorvaneAgentHelper::ExecAppRegFuncByCode(int a, int b, std::string& params, const std::string& code) {
    LogDebugText("begin TCorvaneAgentHelper.ExecAppRegFuncByCode id:" + code + ";params" + params);
    const int rc = agent_->ExecAppRegFuncByCode(a, b, code, params);
    LogDebugText("end TCorvaneAgentHelper.ExecAppRegFuncByCode id:" + code + ";params" + params);
    return rc;
}

void TCorvaneAgentHelper::ChangeCorvaneAgentStyle(const std::string& topic, const std::string& value) {
    LogDebugText("begin TCorvaneAgentHelper.ChangeCorvaneAgentStyle topic:" + topic + ";params" + value);
    agent_->ChangeCorvaneAgentStyle(topic, value);
    LogDebugText("End TCorvaneAgentHelper.ChangeCorvaneAgentStyle topic:" + topic + ";params" + value);
}

void TCorvaneAgentHelper::ChangeSGStyle() {
    LogDebugText("TCorvaneAgentHelper.ChangeSGStyle. _gStylecode: " + GetAgentStylecode());
    if (!winsys::SameText(GetAgentStylecode(), "sg")) return;
    LogDebugText("TCorvaneAgentHelper.ChangeSGStyle");
    if (MainViewValue("ShowMoreBtn", "0") == "1") ChangeCorvaneAgentStyle("", "2");
    else if (MainViewValue("ShowOnlineBtn", "0") != "1") ChangeCorvaneAgentStyle("", "0");
    else ChangeCorvaneAgentStyle("", "1");
}

void TCorvaneAgentHelper::OnAgentData(int kind, const std::string& data, std::string& params) {
    if (kind == 0) {
        const std::string xml = BuildToolsHelpXml(data, "qoxExtTools");
        const nlohmann::json list = nlohmann::json::parse(data, nullptr, false);
        if (data.size() >= 11 && list.is_array()) toolList_ = data;
        agentParams_ = portal::SetFuncParamsValue(params, "IsAgent", "1");
        if (ToolsHandler) ToolsHandler(xml);
    } else if (kind == 1) {
        if (ToolItemHandler) ToolItemHandler(data, params);
    }
}

int TCorvaneAgentHelper::ExecAppRegFunc(int, const std::string& code, std::string& params) {
    // Only a function the installation configures runs.
    if (code.empty() || !orvix::GetFuncConfigHash(code)) {
        LogDebugText("warning.. 未找到功能点[" + code + "],对应的文件 ,请检查.");
        return 0;
    }
    std::vector<char> buffer(5120, '\0');
    if (params.size() >= buffer.size()) {
        LogDebugText("ExecAppRegFunc[" + code + "]: 参数超过5120字节，未执行");
        return 0;
    }
    std::memcpy(buffer.data(), params.data(), params.size());
    if (basalt::ExecuteFunc(nullptr, code, buffer.data(), buffer.size())) params = buffer.data();
    return 0;
}

int TCorvaneAgentHelper::OnAgentItemClick(int a, const std::string& itemId, std::string& params) {
    std::string k = portal::GetFuncParamsValue(params, "RDCJ_KZXX");
    std::string tabApp, tabFunc, tabName;
    if (ActiveTab && ActiveTab(tabApp, tabFunc, tabName) && !tabApp.empty()) {
        k = portal::SetFuncParamsValue(k, "AppCode", tabApp);
        k = portal::SetFuncParamsValue(k, "FunCode", tabFunc);
        k = portal::SetFuncParamsValue(k, "TabName", tabName);
    }
    k = portal::SetFuncParamsValue(k, "EnterType", "dtAnt");
    params = portal::SetFuncParamsValue(params, "AntCall", "1");
    // The agent names an entry by its function code.
    const std::string& code = itemId;
    int r = 0;
    LogDebugText("begin TCorvaneSpriteHelper.ExecAppRegFunc ");
    try {
        // The parameters stay out of the log: they may carry the clerk's entries.
        LogDebugText("执行功能ID=" + itemId);
        r = ExecAppRegFunc(a, code, params);
        LogDebugText("执行功能 End ID=" + itemId);
    } catch (const std::exception& e) {
        LogDebugText(std::string("TCorvaneSpriteHelper.ExecAppRegFunc err :") + e.what());
    }
    LogDebugText("end TCorvaneSpriteHelper.ExecAppRegFunc");
    GatherOrvixPortalAnt(itemId, portal::GetFuncParamsValue(params, "Title"), k, GetAgentStylecode());
    return r;
}

TCorvaneAgentHelper& GetAgentHelper() {
    if (!g_helper) g_helper = std::make_unique<TCorvaneAgentHelper>();
    return *g_helper;
}

void FreeAgentHelper() { g_helper.reset(); }

}  // namespace harrowport::agent
