// The binding report to the maker's service and the device's taxpayer list
// (see header).
#include "portal/modules/companynet/companynet_binding.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "contracts/portal/tavrin_device.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/companynet/companynet_device.h"
#include "portal/netkit/http_exchange.h"
#include "portal/netkit/proxy_settings.h"

namespace keelhub {

namespace {
std::mutex g_bindLock;
std::string g_bindCAFile;

std::string BindCAFile() {
    std::lock_guard<std::mutex> lock(g_bindLock);
    return g_bindCAFile;
}

std::string BindLog(const std::string& text) {
    basalt::WriteLog(text);
    return text;
}

// pid and sn of the device, from the information library of its mirror.
enum class BindInfo { Ok, Older, Failed };
BindInfo BindDeviceInfo(std::string& pid, std::string& sn) {
    basalt::WriteLog("begin TTavrinNsrSync.GetTavrinSNInfo ");
    struct Leave {
        ~Leave() { basalt::WriteLog("end TTavrinNsrSync.GetTavrinSNInfo"); }
    } leave;
    std::string params;
    int ret = TavrinLocalMirrorPath(params);
    if (ret != 0) {
        BindLog("GetTavrinLocalMirrorPath 返回失败：Errmsg:[" + portal::GetFuncParamsValue(params, "ResultMsgStr") +
                "]");
        return BindInfo::Failed;
    }
    std::string mirror = portal::GetFuncParamsValue(params, "LocalMirrorPath");
    BindLog("localMirrorPath:" + mirror);
    if (!mirror.empty() && mirror.back() != '/' && mirror.back() != '\\') mirror += '/';
    std::string file = winsys::ToNativePath(mirror + "Brindle.dll");
    if (!winsys::FileExists(file)) file = winsys::ChangeFileExt(file, ".so");
    if (mirror.empty() || !winsys::FileExists(file)) {
        BindLog("未找到文件[" + mirror + "Brindle.dll]，无法获取Tavrin硬件ID");
        return BindInfo::Older;
    }
    std::string error;
    winsys::ModuleHandle module = winsys::LoadModule(file, &error);
    if (!module) {
        BindLog("加载DLL 失败[" + file + "]，Ret:[0],LastErr:[" + error + "]");
        return BindInfo::Failed;
    }
    struct Unload {
        winsys::ModuleHandle m;
        ~Unload() { winsys::FreeModule(m); }
    } unload{module};
    auto fn = winsys::GetExportAs<portal::tavrin::GetTavrinSNFn>(module, "GetTavrinSN");
    if (!fn) {
        BindLog("未找到[" + file + "]导出方法[GetTavrinSN]");
        return BindInfo::Failed;
    }
    std::string buffer(portal::tavrin::kSnBufferBytes, '\0');
    int code = fn(buffer.data());
    std::string reply(buffer.c_str());
    if (code != 0) {
        BindLog("GetTavrinSN 调用失败，error Msg[" + reply + "]");
        return BindInfo::Failed;
    }
    auto json = nlohmann::json::parse(reply, nullptr, false);
    if (!json.is_object() || !json.contains("info") || !json["info"].is_array() || json["info"].empty() ||
        !json["info"][0].is_object()) {
        BindLog("GetTavrinSN 返回数据[" + reply + "]格式不正确，请检查");
        return BindInfo::Failed;
    }
    const auto& first = json["info"][0];
    pid = first.value("pid", "");
    sn = first.value("sn", "");
    BindLog("GetTavrinSN 返回的数据如下：pid:[" + pid + "],sn:[" + sn + "]");
    return BindInfo::Ok;
}

std::string BindLocationCode() {
    std::string code = basalt::GetOrvixStaticParam("Areacode", "");
    if (code.size() < 4) code += std::string(4 - code.size(), '0');
    return code;
}
}  // namespace

TBindingHttpRequest::TBindingHttpRequest() = default;

bool TBindingHttpRequest::Prepare() {
    if (prepared_) return true;
    netkit::TProxyInfor info = netkit::GetProxyInfor(netkit::kPortalProxySection, "");
    if (info.ProxyEnable && !info.ProxyServer.empty()) {
        proxy_.kind = info.ProxyMode == 1   ? netkit::THttpProxy::Socks4
                      : info.ProxyMode == 2 ? netkit::THttpProxy::Socks5
                                            : netkit::THttpProxy::Http;
        proxy_.host = info.ProxyServer;
        proxy_.port = info.ProxyPort;
        if (info.ProxyAuthor || !info.ProxyUser.empty()) {
            proxy_.user = info.ProxyUser;
            proxy_.password = info.ProxyPassword;
            proxy_.basicAuth = proxy_.kind == netkit::THttpProxy::Http && info.ProxyAuthor;
        }
    }
    prepared_ = true;
    return true;
}

int TBindingHttpRequest::Request(const std::string& url, std::string& response, const std::string& contentType,
                                 const std::vector<std::string>& params, int reqType) {
    Prepare();
    std::string body;
    for (size_t i = 0; i < params.size(); ++i) body += (i ? "\r\n" : "") + params[i];
    basalt::WriteLog("begin Req url:[" + url + "],Params:[" + body + "],ReqType:[" + std::to_string(reqType) + "]");
    netkit::THttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    request.followRedirects = true;
    request.userAgent = "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0";
    request.proxy = proxy_;
    request.caFile = caFile;
    auto headers = headers_;
    if (!contentType.empty()) headers.emplace_back("Content-Type", contentType);
    std::string method = reqType == Get ? "GET" : reqType == Delete ? "DELETE" : "POST";
    netkit::THttpExchangeReply reply = netkit::HttpExchange(request, method, reqType == Get ? std::string() : body, headers);
    response = reply.body;
    basalt::WriteLog("End Req url:[" + url + "],Params:[" + body + "],Response:[" + response + "]");
    if (!reply.completed) {
        message_ = reply.error.empty() ? "报文不符合规范，服务器异常" : reply.error;
        return -1;
    }
    if (response.empty()) {
        message_ = "报文不符合规范，服务器异常";
        return -1;
    }
    return 0;
}

std::string TavrinNsrSyncURL() {
    return basalt::GetSysConfigParam("Syscofig", "TavrinNsrSyncURL",
                                     "https://basic.corvane.example/Brisavel-basic-web/v2/basic/relation/Tavrin");
}

void SetBindingCAFile(const std::string& file) {
    std::lock_guard<std::mutex> lock(g_bindLock);
    g_bindCAFile = file;
}

std::string BuildBindingBody(const std::string& pid, const std::string& sn, const std::string& nsrsbh,
                             const std::string& locationCode, bool single) {
    nlohmann::ordered_json body;
    body["TavrinCode"] = pid;
    body["releaseCode"] = sn;
    body["source"] = "0";
    body["single"] = single ? "1" : "0";
    nlohmann::ordered_json company;
    company["nsrsbh"] = nsrsbh;
    company["shxydm"] = "";
    company["locationCode"] = locationCode;
    body["companies"] = nlohmann::ordered_json::array({company});
    return body.dump();
}

bool ReadBindingReply(const std::string& reply, std::string& message) {
    auto json = nlohmann::json::parse(reply, nullptr, false);
    if (!json.is_object()) return false;
    bool result = false;
    auto it = json.find("success");
    if (it != json.end() && it->is_boolean()) {
        result = it->get<bool>();
    } else if (auto head = json.find("head"); head != json.end() && head->is_object()) {
        auto text = [&](const char* key) {
            auto v = head->find(key);
            return v != head->end() && v->is_string() ? v->get<std::string>() : std::string();
        };
        message = text("time") + " " + text("msg");
    }
    if (!result && winsys::Trim(message).empty()) message = "同步企业数据出错,服务端反馈处理结果失败。";
    return result;
}

bool SyncTavrinCompanyBinding(const std::string& nsrsbh, int mode, std::string& message) {
    message.clear();
    std::string url = TavrinNsrSyncURL();
    std::string pid, sn;
    BindInfo info = BindDeviceInfo(pid, sn);
    basalt::WriteLog("begin TTavrinNsrSync.doRequest ");
    struct Leave {
        ~Leave() { basalt::WriteLog("end TTavrinNsrSync.doRequest"); }
    } leave;
    if (info == BindInfo::Older) {
        message = "获取Tavrin硬件信息失败，可能Tavrin未升级，本次同步操作取消！";
        return true;
    }
    if (info == BindInfo::Failed) {
        message = "获取Tavrin硬件信息失败，本次同步请求失败！";
        return false;
    }
    try {
        TBindingHttpRequest request;
        request.caFile = BindCAFile();
        const auto* portal = basalt::GetMicroPortalInfo();
        request.AddHeader("appId", portal ? portal->productCode : std::string());
        request.AddHeader("mac", orvix::GetPhysicalMacAddressListStr());
        std::string target = mode == 1 ? url + "/unbind" : url;
        std::string body =
            BuildBindingBody(pid, sn, nsrsbh, BindLocationCode(), basalt::GetAppVerTypeCode() == "10");
        std::string response;
        int ret = request.Request(target, response, "application/json", {body}, TBindingHttpRequest::Post);
        if (ret != 0) {
            message = request.Message();
            BindLog("请求失败[" + target + "],iRet:[" + std::to_string(ret) + "],ErrMsg:[" + message + "]");
            return false;
        }
        BindLog("请求后，获取到反馈的报文数据为[" + response + "]");
        if (!nlohmann::json::parse(response, nullptr, false).is_object()) {
            BindLog("解析反馈报文失败 url:[" + target + "],Response:[" + response + "] ");
            message = "解析反馈报文失败";
            return false;
        }
        bool result = ReadBindingReply(response, message);
        BindLog("解析反馈报文成功 url:[" + target + "],Result:[" + (result ? "True" : "False") + "],errMsg:[" +
                message + "]");
        return result;
    } catch (const std::exception& e) {
        message = BindLog(std::string("TTavrinNsrSync.doRequest err :") + e.what());
        return false;
    }
}

bool TSyncNsrbhToTavrin::IsOnDevice() {
    std::string params = portal::SetFuncParamsValue("", "nsrsbh", nsrsbh_);
    params = portal::SetFuncParamsValue(params, "IsReadMHDB", "0");
    int ret = TavrinGetTaxpayer(params, portal::tavrin::kParamBufferBytes);
    if (ret != 0) {
        basalt::WriteLog("TavrinGetTaxpayer Fail iRet:" + std::to_string(ret) +
                         ", RetMsg:" + portal::GetFuncParamsValue(params, "ResultMsgStr") + " ");
        return false;
    }
    std::string file = portal::GetFuncParamsValue(params, "taxpayerfile");
    return !file.empty() && winsys::FileExists(file);
}

bool TSyncNsrbhToTavrin::AddNsrsbhToTavrin() {
    try {
        if (IsOnDevice()) return true;
        std::string params = portal::SetFuncParamsValue("", "nsrsbh", nsrsbh_);
        params = portal::SetFuncParamsValue(params, "nsrmc", nsrmc_);
        params = portal::SetFuncParamsValue(params, "qyid", qyid_);
        params = portal::SetFuncParamsValue(params, "zonecode", zonecode_);
        int ret = TavrinAddTaxpayer(params);
        if (ret == 0) return true;
        basalt::WriteLog("TavrinAddTaxpayer Fail: iRet:" + std::to_string(ret) +
                         ", msg:" + portal::GetFuncParamsValue(params, "ResultMsgStr"));
    } catch (const std::exception& e) {
        basalt::WriteLog(std::string("AddNsrsbhToTavrin err :") + e.what());
    }
    return false;
}

bool TSyncNsrbhToTavrin::RemoveNsrsbhFromTavrin() {
    try {
        if (!IsOnDevice()) return true;
        std::string params = portal::SetFuncParamsValue("", "nsrsbh", nsrsbh_);
        int ret = TavrinDelTaxpayer(params);
        if (ret == 0) return true;
        basalt::WriteLog("TavrinDelTaxpayer Fail: iRet:" + std::to_string(ret) +
                         ", msg:" + portal::GetFuncParamsValue(params, "ResultMsgStr"));
    } catch (const std::exception& e) {
        basalt::WriteLog(std::string("RemoveNsrsbhFromTavrin err :") + e.what());
    }
    return false;
}

TSyncNsrbhToTavrin& GetSyncNsrbhToTavrin() {
    static TSyncNsrbhToTavrin instance;
    return instance;
}

bool AddCompanyToTavrin(const std::string& nsrsbh, const std::string& nsrmc, const std::string& zonecode) {
    TSyncNsrbhToTavrin& sync = GetSyncNsrbhToTavrin();
    sync.SetNsrsbh(nsrsbh);
    sync.SetNsrmc(nsrmc);
    sync.SetZonecode(zonecode);
    sync.SetQyid("");
    return sync.AddNsrsbhToTavrin();
}

bool RemoveCompanyFromTavrin(const std::string& nsrsbh) {
    TSyncNsrbhToTavrin& sync = GetSyncNsrbhToTavrin();
    sync.SetNsrsbh(nsrsbh);
    return sync.RemoveNsrsbhFromTavrin();
}

bool ChangeTavrinCompanyInfo(const std::string& params) {
    portal::TParamsBuffer buffer(params, portal::tavrin::kParamBufferBytes);
    return buffer.Data() && GetTavrinExtInterface().ChangTavrinCompanyInfo(buffer.Data()) == 0;
}

}  // namespace keelhub
