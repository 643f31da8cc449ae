// Feature pages and the daily invoice-receipt notice (see header).
#include "portal/modules/companynet/companynet_notice.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>

#include "contracts/portal/invoice_notice.h"

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/companynet/companynet_context.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/modules/companynet/companynet_urls.h"
#include "portal/modules/infra/file_utils.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {

namespace {
std::mutex g_noticeLock;
// Made on first use: the module's wiring installs them while the module's
// files are still being initialised.
InvoiceNoticeRequest& NoticeRequestStore() {
    static InvoiceNoticeRequest request;
    return request;
}
AdvtPageShower& NoticeShowerStore() {
    static AdvtPageShower shower;
    return shower;
}

std::string NoticeToday() {
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char text[16];
    strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

std::string NoticeReplaceNoCase(const std::string& text, const std::string& from, const std::string& to) {
    return portal::ReplaceStrCase(text, from, to, false);
}

bool NoticeEnabled() {
    for (const std::string& app : basalt::GetALLSubAppCodeList())
        if (basalt::GetSubAppIndividuationParam(app, "RecvInvNoticeEnable", "0") == "1") return true;
    return basalt::GetSysConfigParam("individuation", "RecvInvNoticeEnable", "0") == "1";
}

std::string NoticeUserConfigApp() { return orvix::GetFrameAppCode(); }

std::string& NoticeComponentStore() {
    static std::string file;
    return file;
}
}  // namespace

std::string InvoiceNoticeComponentFile() {
    std::lock_guard<std::mutex> lock(g_noticeLock);
    return NoticeComponentStore().empty() ? basalt::GetAppPath() + "Modules/OrvixNotice.so" : NoticeComponentStore();
}

void SetInvoiceNoticeComponentFile(const std::string& file) {
    std::lock_guard<std::mutex> lock(g_noticeLock);
    NoticeComponentStore() = file;
}

bool RequestInvoiceNotice(const std::string& nsrsbh, const std::vector<TInvoiceProduct>& products,
                          std::string& notice) {
    namespace in = portal::invoice_notice;
    const std::string file = InvoiceNoticeComponentFile();
    winsys::ModuleHandle module = winsys::FileExists(file) ? winsys::LoadModule(file) : nullptr;
    if (!module) {
        basalt::WriteLog("发票待收通知服务组件未提供：" + file);
        return false;
    }
    bool ok = false;
    if (auto fn = winsys::GetExportAs<in::NbglReq6001Fn>(module, in::kRequestExport)) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& p : products) list.push_back({{"qyid", p.qyid}, {"nsrsbh", p.nsrsbh}, {"cpbm", p.productCode}});
        std::string result(in::kResultBytes, '\0'), text(in::kNoticeBytes, '\0');
        const int ret = fn(nsrsbh.c_str(), list.dump().c_str(), result.data(), in::kResultBytes, text.data(),
                           in::kNoticeBytes);
        result.back() = '\0';
        text.back() = '\0';
        ok = ret == 0;
        if (ok)
            notice = text.c_str();
        else
            basalt::WriteLog("发票待收通知请求失败[" + std::to_string(ret) + "]：" +
                             portal::GetFuncParamsValue(result.c_str(), "ResultMsgStr"));
    } else {
        basalt::WriteLog("发票待收通知服务组件未提供请求入口：" + file);
    }
    winsys::FreeModule(module);
    return ok;
}

void SetAdvtPageShower(AdvtPageShower shower) {
    std::lock_guard<std::mutex> lock(g_noticeLock);
    NoticeShowerStore() = std::move(shower);
}

std::string FillAdvtPage(const std::string& page, const std::string& serviceUrl, const std::string& webUrl) {
    std::string out = NoticeReplaceNoCase(page, "[%qoxwurl%]", serviceUrl);
    return NoticeReplaceNoCase(out, "[%qoxwewmurl%]", webUrl);
}

void DisplayAdvtPage(const std::string& funcCode, const std::string& params) {
    if (funcCode.empty()) return;
    // The page belongs to the sub-application whose module carries the
    // function; a function the configuration does not place falls back to
    // the sub-application being worked in.
    std::string app, exportName, moduleFile;
    if (basalt::GetFuncExportEntry(funcCode, exportName, moduleFile))
        if (const basalt::SubAppModuleInfo* module = basalt::GetSubAppMoudleByPath(moduleFile)) app = module->appCode;
    if (app.empty()) basalt::GetCurSubAppCode(app);
    if (app.empty()) return;
    std::string qyid = cnet::CompanyValue("QYID"), qysbh = cnet::CompanyValue("QYSBH"),
                qymc = cnet::CompanyValue("QYMC");
    basalt::CloseSplash();
    std::string folder = basalt::GetSubAppPath(app);
    std::string page = basalt::GetSubAppSysConfigParam(app, "indiv_advt", funcCode, "");
    std::string file = page.empty() ? std::string() : winsys::ToNativePath(folder + page);
    if (file.empty() || !winsys::FileExists(file)) {
        std::string def = basalt::GetSubAppSysConfigParam(app, "indiv_advt", "DefaultPage", "");
        file = def.empty() ? std::string() : winsys::ToNativePath(folder + def);
    }
    if (file.empty() || !winsys::FileExists(file)) {
        if (portal::GetFuncParamsValue(params, "RetCode") == "-2") basalt::InfoMsgBox(GetDllLoadErrorMsg());
        return;
    }
    std::string text;
    if (!winsys::ReadFileBytes(file, text)) return;
    // The web address needs the sub-application's product: without its
    // record that placeholder stays as it is.
    bool codePage = false;
    if (auto* info = basalt::GetpSubAppInfo(app)) {
        codePage = text.find("%qoxwewmurl%") != std::string::npos;
        text = FillAdvtPage(text, GetServiceWebUrl(qyid, qysbh),
                            BuildCompanyWebUrl(qysbh, qymc, cnet::StaticAreaCode(), info->productCode, "", params));
    } else {
        text = NoticeReplaceNoCase(text, "[%qoxwurl%]", GetServiceWebUrl(qyid, qysbh));
    }
    // A size that is not a number takes the default instead of ending the
    // page with the temporary file left behind.
    const int width = winsys::StrToIntDef(basalt::GetSubAppSysConfigParam(app, "indiv_advt", "PageWidth", "800"), 800);
    const int height =
        winsys::StrToIntDef(basalt::GetSubAppSysConfigParam(app, "indiv_advt", "PageHeight", "600"), 600);
    // Date, minutes, seconds and milliseconds: a name of its own per showing.
    const auto now = std::chrono::system_clock::now();
    const time_t seconds = std::chrono::system_clock::to_time_t(now);
    struct tm local {};
    localtime_r(&seconds, &local);
    char stamp[40];
    const size_t used = strftime(stamp, sizeof stamp, "%Y%m%d%M%S", &local);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::snprintf(stamp + used, sizeof stamp - used, "%03d", static_cast<int>(millis));
    std::string temp = winsys::ExtractFileDir(file) + "/tmpAdv_" + stamp + ".html";
    if (!winsys::WriteFileAtomic(temp, text)) return;
    AdvtPageShower shower;
    {
        std::lock_guard<std::mutex> lock(g_noticeLock);
        shower = NoticeShowerStore();
    }
    try {
        if (shower)
            shower(basalt::GetSysConfigParam("indiv_advt", "Caption", "功能介绍"), temp, width, height, codePage);
        else
            basalt::WriteLog("功能介绍页面显示未提供：" + temp);
    } catch (...) {
    }
    portal::DeleteFileForce(temp);
}

std::vector<TInvoiceProduct> BuildInvoiceProductList(const std::string& nsrsbh) {
    std::vector<TInvoiceProduct> list;
    for (const std::string& code : cnet::AllProductCodes()) list.push_back({"", nsrsbh, code});
    if (orvix::ISRunAtTavrin5()) list.push_back({"", nsrsbh, "07040100050000"});
    for (const std::string& app : basalt::GetALLSubAppCodeList()) {
        std::vector<std::string> items;
        portal::SplitStrToList(basalt::GetSubAppIndividuationParam(app, "RelatedProductList", ""), items, ',');
        for (const auto& item : items)
            if (!winsys::Trim(item).empty()) list.push_back({"", nsrsbh, winsys::Trim(item)});
    }
    return list;
}

void SetInvoiceNoticeRequest(InvoiceNoticeRequest request) {
    std::lock_guard<std::mutex> lock(g_noticeLock);
    NoticeRequestStore() = std::move(request);
}

int doInvoiceInfoEx(const std::string& nsrsbh) {
    if (nsrsbh.empty()) return 0;
    SetCompanyNoticeFlag(nsrsbh, false);
    std::string today = NoticeToday();
    std::string app = NoticeUserConfigApp();
    if (NoticeEnabled() && basalt::GetSubAppUserConfigParam(app, "SvrNbglReq6001", nsrsbh, "") != today) {
        InvoiceNoticeRequest request;
        {
            std::lock_guard<std::mutex> lock(g_noticeLock);
            request = NoticeRequestStore();
        }
        std::string notice;
        const auto products = BuildInvoiceProductList(nsrsbh);
        bool ok = request ? request(nsrsbh, products, notice) : RequestInvoiceNotice(nsrsbh, products, notice);
        if (ok) SetCompanyNoticeFlag(nsrsbh, true);
        if (GetCompanyNoticeFlag(nsrsbh)) basalt::SetSubAppUserConfigParam(app, "SvrNbglReq6001", nsrsbh, today);
        if (auto* vo = basalt::GetMainFrameDataVO()) {
            vo->delParameter(nsrsbh + "tsxx");
            if (!notice.empty()) {
                vo->setStringParameter(nsrsbh + "tsxx", notice);
                std::string file = basalt::GetSubAppUserPath(app) + "tsxx/" + nsrsbh + "_" + today + "_" +
                                   orvix::GetFrameAppCode() + ".dat";
                winsys::ForceDirectories(winsys::ExtractFileDir(file));
                winsys::WriteFileAtomic(file, notice);
            }
        }
    }
    basalt::WriteLog("send CONST_WM_USER_INVOICE_MSG Msg ...");
    portal::DLLSendMsgStr(2321, "ASync=1");
    if (!cnet::MainFrameValue(nsrsbh + "tsxx").empty()) portal::DLLSendMsgStr(2321, "");
    return 0;
}

}  // namespace keelhub
