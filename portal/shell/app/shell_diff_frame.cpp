// The area difference engine's host in the running shell.
#include "portal/shell/app/shell_diff_frame.h"

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_state.h"
#include "portal/schema/orvix_params.h"
#include "portal/shell/app/startup_steps.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/dllwrap/base_dll.h"
#include "portal/shell/pubroutines/shell_log.h"

namespace harrowport {

bool TShellDiffFrame::GetSubAppInfo(const std::string& code, TDiffSubAppInfo& info) {
    const basalt::SubAppInfo* rec = basalt::GetpSubAppInfo(code);
    if (!rec) {
        const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
        if (!main || main->appCode != code) return false;
        rec = main;
    }
    info = TDiffSubAppInfo{};
    info.appCode = rec->appCode;
    info.title = rec->appName;
    info.path = basalt::GetSubAppPath(rec->appCode);
    info.version = rec->version;
    info.productCode = rec->productCode;
    info.hasParams = rec->dataVO != nullptr;
    return true;
}

std::vector<std::string> TShellDiffFrame::SubAppCodes() { return basalt::GetALLSubAppCodeList(); }
std::string TShellDiffFrame::AppPath() { return orvix::GetAppPath(); }

std::string TShellDiffFrame::BaseAppCode() {
    const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    return main ? main->appCode : std::string();
}

std::string TShellDiffFrame::BaseAppProductCode() { return orvix::GetBaseAppProductCode(); }
std::string TShellDiffFrame::PortalProductCode() { return orvix::GetBaseAppProductCode(); }

std::string TShellDiffFrame::MicroPortalCode() {
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    return micro ? micro->appCode : std::string();
}

std::string TShellDiffFrame::SubAppSysConfigFile(const std::string& code) {
    return code.empty() ? std::string() : basalt::GetSubAppSysConfigFile(code);
}

int TShellDiffFrame::FrameInnerVer() { return frameInnerVer ? frameInnerVer() : 1; }
std::string TShellDiffFrame::RealFrameCode() { return orvix::GetRealFrameCode(); }
std::string TShellDiffFrame::AppVerTypeCode() { return basalt::GetAppVerTypeCode(); }

void TShellDiffFrame::SetParam(const std::string& code, const std::string& name, const TDiffParamValue& value) {
    basalt::SubAppInfo* rec = basalt::GetpSubAppInfo(code);
    if (!rec && basalt::GetMainFrameInfo() && basalt::GetMainFrameInfo()->appCode == code)
        rec = basalt::GetMainFrameInfo();
    if (!rec || !rec->dataVO) return;
    switch (value.kind) {
        case TDiffParamValue::Integer:
            rec->dataVO->setIntParameter(name, static_cast<int32_t>(value.integer));
            break;
        case TDiffParamValue::Boolean:
            rec->dataVO->setBoolParameter(name, value.boolean);
            break;
        case TDiffParamValue::Float:
            rec->dataVO->setStringParameter(name, std::to_string(value.number));
            break;
        case TDiffParamValue::Text:
            rec->dataVO->setStringParameter(name, value.text);
            break;
    }
}

void TShellDiffFrame::Log(const std::string& text) { LogDebugText(text); }

std::string TShellDiffFrame::StaticAreaCode() { return orvix::GetOrvixStaticParam("areaCode", ""); }

std::string TShellDiffFrame::UseAreaCodeParam() {
    return portal_schema::OrvixParamsGet("DIFFERENCE", "USEAREACODE", "");
}

std::string TShellDiffFrame::CompanyValue(const std::string& key) {
    return basalt::GetCompanyInfoVO()->getStringParameter(key, "");
}

// Configuration files are read from disk on every call here: nothing is cached.
void TShellDiffFrame::ReloadConfigFiles() {}
void TShellDiffFrame::ReinitGlobalParameters() {}

void TShellDiffFrame::ReInitAppNetConfig() {
    if (reInitAppNetConfig)
        reInitAppNetConfig();
    else
        LogDebugText("ReInitAppNetConfig未提供");
}

std::string TShellDiffFrame::IndividuationTitle(const std::string& code, const std::string& current) {
    return basalt::GetSubAppIndividuationParam(code, "title", current);
}

void TShellDiffFrame::SetSubAppTitle(const std::string& code, const std::string& title) {
    if (basalt::SubAppInfo* rec = basalt::GetpSubAppInfo(code)) rec->appName = title;
}

// The sub-applications an installation added while the shell runs.
bool TShellDiffFrame::DynLoadSubAppInfo(std::vector<std::string>& codes, std::string& error) {
    return GetAppContainer().DynLoadSubAppInfo(codes, error);
}

void TShellDiffFrame::ChangeDBC(const std::vector<std::string>& codes, bool copy) { harrowport::ChangeDBC(&codes, copy); }

bool TShellDiffFrame::LoadMessagesProc(const std::vector<std::string>& codes, std::string& error) {
    if (loadMessages) return loadMessages(codes, error);
    error = "LoadMessagesProc未提供";
    return false;
}

void TShellDiffFrame::CheckIndivSubAppUpgrade(const std::string& codesOneALine) {
    std::string text = codesOneALine;
    if (TCompanyMgr* mgr = GetCompanyMgr(orvix::GetAppPath()); mgr && !mgr->CheckIndivSubAppUpgrade(text))
        LogDebugText("CheckIndivSubAppUpgrade:" + mgr->LastError());
}

TShellDiffFrame& GetShellDiffFrame() {
    static TShellDiffFrame frame;
    return frame;
}

}  // namespace harrowport
