// The online help manager: the catalogue's lists and the start of the
// classroom program.
#include "subapp/services/helmforge/online_help_mgr.h"

#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/host_links.h"
#include "subapp/services/helmforge/online_help_file.h"
#include "subapp/services/svcbase/service_module.h"

namespace helmforge {

const svcbase::PropList& THelpItem::StaticProps() {
    static const auto list = svcbase::DeriveProps<THelpItem>(Inherited::StaticProps(), [](auto& b) {
        b.String("Display", &THelpItem::Display)
            .String("Key", &THelpItem::Key)
            .StringAccessor("Value", &THelpItem::ValueProp, &THelpItem::SetValueProp)
            .String("Remark", &THelpItem::Remark);
    });
    return list;
}

void THelpItem::SetValue(const std::string& v) { Value = winsys::ReplaceAll(v, "|", "&"); }

void* TOLHelpList::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::IOLHelpList::kIID)) return static_cast<svc::IOLHelpList*>(this);
    return TItems::FindInterface(iid);
}

svc::Ref<svc::IHelpItem> TOLHelpList::GetHelpItem(int index) {
    return svc::QueryIntf<svc::IHelpItem>(GetItem(index));
}

svc::Ref<svc::IHelpItem> TOLHelpList::NewItem() { return svc::Ref<svc::IHelpItem>(new THelpItem()); }

svc::Ref<svc::IHelpItem> TOLHelpList::FindByKey(const std::string& key) {
    for (int i = 0; i < GetCount(); ++i) {
        auto item = GetHelpItem(i);
        if (item && item->GetKey() == key) return item;
    }
    return {};
}

const svcbase::PropList& TOnlineHelpMgr::StaticProps() { return Inherited::StaticProps(); }

TOnlineHelpMgr::TOnlineHelpMgr()
    : ywzy_(new TOLHelpList()), cjwt_(new TOLHelpList()), help_(new TOLHelpList()), keyValue_(new TOLHelpList()) {
    LoadFile();
}

void TOnlineHelpMgr::LoadFile() {
    svcbase::MethodTrace t("TOnlineHelpMgr.LoadFile");
    try {
        std::string file = globalvars::GetSubAppInfo()->GetConfigsPath() + "OnLineHelps.xml";
        if (!winsys::FileExists(file)) {
            svcbase::LogMessage("[TOnlineHelpMgr.LoadFile]" + file + "不存在");
            return;
        }
        TXMLOnLineHelpsType helps = LoadOnLineHelps(file);
        auto fill = [](svc::IOLHelpList* list, const std::vector<TXMLItemType>& items, bool keyValue) {
            for (auto& it : items) {
                auto item = list->NewItem();
                if (!keyValue) item->SetDisplay(it.Display);
                item->SetKey(it.Key);
                item->SetValue(it.Value);
                if (keyValue) item->SetRemark(it.Remark);
                list->Add(item.get());
            }
        };
        fill(ywzy_.get(), helps.OLYWZYList, false);
        fill(cjwt_.get(), helps.OLCJWTLIst, false);
        fill(help_.get(), helps.OLHelpList, false);
        fill(keyValue_.get(), helps.KeyValueList, true);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TOnlineHelpMgr.LoadFile]") + e.what());
    }
}

void TOnlineHelpMgr::ShowPage(const char* method, svc::IOLHelpList* list, const std::string& key) {
    svcbase::MethodTrace t(std::string("TOnlineHelpMgr.") + method);
    try {
        if (auto item = list->FindByKey(key)) OpenTutorvale("content", item->GetValue());
    } catch (const std::exception& e) {
        t.Fail(e.what());
    }
}

void TOnlineHelpMgr::ShowYWZY(const std::string& key) { ShowPage("ShowYWZY", ywzy_.get(), key); }
void TOnlineHelpMgr::ShowCJWT(const std::string& key) { ShowPage("ShowCJWT", cjwt_.get(), key); }

void TOnlineHelpMgr::ShowOnlineHelps(const std::string& funcCode, std::string& message) {
    svcbase::MethodTrace t("TOnlineHelpMgr.ShowOnlineHelps");
    try {
        std::string key = funcCode.empty() ? "93100-01-00-00-00" : funcCode;
        auto item = help_->FindByKey(key);
        if (!item) return;
        svcbase::DebugLog("[在线帮助]" + item->GetValue());
        if (!globalvars::GetPlatformManager()->ShowOnlineHelps(item->GetValue(), message))
            svcbase::LogMessage("门户提供的PlatformManager.ShowOnlineHelps异常");
    } catch (const std::exception& e) {
        t.Fail(e.what());
    }
}

void TOnlineHelpMgr::CloseOnlineHelps(std::string&) { svcbase::MethodTrace t("TOnlineHelpMgr.CloseOnlineHelps"); }

void TOnlineHelpMgr::OpenByKey(const std::string& key, const char* pageKind) {
    auto item = keyValue_->FindByKey(key);
    if (!item || item->GetValue().empty()) {
        svcbase::LogMessage("[OpenCenterStudy] sValue 为空");
        return;
    }
    OpenTutorvale(pageKind, item->GetValue());
}

void TOnlineHelpMgr::OpenCenterStudy(const std::string& key) { OpenByKey(key, "video"); }
void TOnlineHelpMgr::OpenCenterStudyContent(const std::string& key) { OpenByKey(key, "content"); }


bool TOnlineHelpMgr::StartTutorvale(const std::string& params) {
    // The program's file is named without ".exe" on this system.
    const std::string folder = globalvars::GetPlatformManager()->GetTutorvalePath();
    std::string exe = folder + "Tutorvale.exe";
    if (!winsys::FileExists(winsys::ToNativePath(exe)) && winsys::FileExists(winsys::ToNativePath(folder + "Tutorvale")))
        exe = folder + "Tutorvale";
    if (!winsys::FileExists(winsys::ToNativePath(exe))) {
        ShowUIMessage("学习中心浏览器组件文件不存在！");
        return false;
    }
    // The parameter string is one argument: caller text never reaches a shell.
    std::string error;
    if (winsys::StartProcess(winsys::ToNativePath(exe), {params}, {}, &error) < 0)
        throw std::runtime_error(error);
    return true;
}

int TOnlineHelpMgr::OpenTutorvale(const std::string& pageKind, const std::string& url) {
    svcbase::MethodTrace t("TOnlineHelpMgr.OpenTutorvale");
    try {
        auto funcs = globalvars::GetBaseFuncs();
        auto agent = globalvars::GetKjywrInfo();
        std::string p;
        p = funcs->SetParamValue(p, "act", "2");
        p = funcs->SetParamValue(p, "sh", agent ? agent->GetKJYWRBM() : std::string());
        p = funcs->SetParamValue(p, "cp", globalvars::GetSubAppInfo()->GetProductCode());
        p = funcs->SetParamValue(p, "area", globalvars::GetPlatformManager()->GetCurrentXZQHDM());
        p = funcs->SetParamValue(p, "type", pageKind);
        globalvars::GetPlatformManager()->AddInnerURL(p, url);
        StartTutorvale(p);
        return 0;
    } catch (const std::exception& e) {
        t.Fail(e.what());
        return -1;
    }
}

bool TOnlineHelpMgr::OpenCenterStudyByParams(const std::string& params) {
    auto funcs = globalvars::GetBaseFuncs();
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) throw std::runtime_error("当前扣缴义务人不存在！");
    std::string p;
    p = funcs->SetParamValue(p, "act", "2");
    p = funcs->SetParamValue(p, "cp", globalvars::GetSubAppInfo()->GetProductCode());
    p = funcs->SetParamValue(p, "sh", agent->GetKJYWRBM());
    p = funcs->SetParamValue(p, "area", globalvars::GetPlatformManager()->GetCurrentXZQHDM());
    size_t at = params.find("FunCode");
    if (at == std::string::npos) return false;
    p += params.substr(0, at);
    try {
        return StartTutorvale(p);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TOnlineHelpMgr.OpenTutorvale]") + e.what());
        return false;
    }
}

namespace {
svcbase::ServiceUnit<svc::IOnlineHelpMgr, TOnlineHelpMgr> onlineHelpMgrUnit;
}

}  // namespace helmforge
