// Addresses of the maker's web services for the current company (see header).
#include "portal/modules/companynet/companynet_urls.h"

#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/process.h"
#include "portal/modules/companynet/companynet_context.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "platform/ciphers/des_text.h"
#include "portal/modules/infra/base64.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {

namespace {
std::string UrlMicroPortalApp() {
    const auto* portal = basalt::GetMicroPortalInfo();
    return portal ? portal->appCode : std::string();
}

std::string UrlEncipher(const std::string& text) {
    return portal::Base64EncodeStr(ciphers::DesEncryptTextUnchecked(text, WebIdentityKey()));
}

const char* kUrlBrowserParams =
    "Title=;HideNativate=1;OpenMode=3;HideHeadBar=0;HideWebBoarder=1;HidePageControl=1;HideToolBar=1";
}  // namespace

std::string UrlEncode(const std::string& text, bool blankAsPlus) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_') {
            out += static_cast<char>(c);
        } else if (c == ' ' && blankAsPlus) {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string BuildBrannockLoginParam(const std::string& qyid, const std::string& nsrsbh) {
    std::string swjg = cnet::CompanySwjgdm(qyid);
    std::string area = swjg.size() > 1 ? swjg.substr(1, 6) : std::string();
    if (area.size() < 6) area += std::string(6 - area.size(), '0');
    nlohmann::ordered_json json;
    json["nsrsbh"] = nsrsbh;
    json["areacode"] = area;
    std::string base = basalt::GetSubAppSysConfigParam(UrlMicroPortalApp(), "WEBHOST", "BrannockUrl",
                                                       "https://brannock.corvane.example");
    std::string url = base + "/api/login/corp/secret-auto?channel=" + orvix::GetRealFrameCode() +
                      "&force=0&data=" + UrlEncode(UrlEncipher(json.dump()), false) +
                      "&goto=" + UrlEncode(base + "/prodDetail.html?id=20", false);
    basalt::WriteLog("BuildBrannockLoginParam URL:" + url);
    return url;
}

std::string BuildClientIdentity(const std::string& nsrsbh) {
    return "yhlx=0&yhdm=" + nsrsbh + "&ywlx=2";
}

std::string GetServiceWebUrl(const std::string& qyid, const std::string& nsrsbh) {
    if (basalt::GetSysConfigParam("individuation", "IsBrannockZfEnable", "0") == "1")
        return BuildBrannockLoginParam(qyid, nsrsbh);
    return CorvaneNetUrlByNetType() + "/client.php?client=" + EncipherWebIdentity(BuildClientIdentity(nsrsbh));
}

std::string GetCpbmList() {
    std::string out;
    for (const std::string& code : cnet::AllProductCodes()) out += code + "|";
    return out;
}

std::string BuildCompanyWebJson(const std::string& nsrsbh, const std::string& nsrmc, const std::string& areaCode,
                                const std::string& cpbm, const std::string& theme, const std::string& params) {
    nlohmann::ordered_json json;
    json["nsrsbh"] = nsrsbh;
    json["nsrmc"] = nsrmc;
    json["areaCode"] = areaCode;
    json["yhtz"] = "0";
    json["cpbm"] = cpbm;
    std::string ywlx = portal::GetFuncParamsValue(params, "ywlx");
    json["ywlx"] = ywlx.empty() ? "020" : ywlx;
    json["yhlx"] = "0";
    json["cpxl"] = orvix::GetFrameAppCode();
    json["gdVer"] = std::to_string(cnet::FrameInnerVer());
    std::string qyid = cnet::CompanyValue("QYSBH") == nsrsbh ? cnet::CompanyValue("QYID") : std::string();
    json["swjgdm"] = cnet::CompanySwjgdm(qyid);
    json["cpbmList"] = GetCpbmList();
    if (!theme.empty()) json["theme"] = theme;
    return json.dump();
}

std::string BuildCompanyWebUrl(const std::string& nsrsbh, const std::string& nsrmc, const std::string& areaCode,
                               const std::string& cpbm, const std::string& theme, const std::string& params) {
    std::string data = UrlEncipher(BuildCompanyWebJson(nsrsbh, nsrmc, areaCode, cpbm, theme, params));
    std::string base = basalt::GetSubAppSysConfigParam(UrlMicroPortalApp(), "WEBHOST", "BaseUrl", "");
    if (base.empty()) {
        std::string frame = orvix::GetFrameAppCode();
        std::string site = CorvaneNetUrlByNetType();
        base = site + (frame == "A02"   ? "/client.php?Brisavel="
                       : frame == "A03" ? "/client.php?Fenrow="
                                        : "/client.php?common=");
    }
    return base + UrlEncode(data, false);
}

bool OpenKjzfURLBrowser(const std::string& params, std::string* urlOut) {
    std::string area = cnet::JgAreaCode(cnet::CompanyAreaCode());
    std::string nsrsbh = portal::GetFuncParamsValue(params, "selQysbh"), nsrmc;
    if (!nsrsbh.empty()) {
        nsrmc = portal::GetFuncParamsValue(params, "selQyMc");
    } else {
        nsrsbh = cnet::CompanyValue("QYSBH");
        nsrmc = cnet::CompanyValue("QYMC");
    }
    const auto* portal = basalt::GetMicroPortalInfo();
    std::string url = BuildCompanyWebUrl(nsrsbh, nsrmc, area, portal ? portal->productCode : "", "", params);
    basalt::WriteLog("OpenKjzfURLBrowser kjzfURL:" + url);
    if (urlOut) *urlOut = url;
    std::string browser = kUrlBrowserParams;
    if (portal::GetFuncParamsValue(params, "WaitProcess") == "1") browser += ";WaitProcess=1";
    return portal::CallIncMultiProcWebBrowser(nullptr, url, false, nullptr, browser) == 1;
}

bool OpenURLByCorvaneBrowser(const std::string& params) {
    basalt::WriteLog("begin OpenURLByCorvaneBrowser ");
    bool ok = false;
    try {
        std::string url = portal::GetFuncParamsValue(params, "url");
        if (portal::GetFuncParamsValue(params, "UseCorvaneBrowser") != "1") {
            std::string error;
            ok = winsys::ShellExecute("open", url, "", "", &error) >= 0;
            if (!ok) basalt::WriteLog("打开 url:[" + url + "]失败，错误信息[" + error + "]");
        } else {
            std::string browser = kUrlBrowserParams;
            if (portal::GetFuncParamsValue(params, "WaitProcess") == "1") browser += ";WaitProcess=1";
            ok = portal::CallIncMultiProcWebBrowser(nullptr, url, portal::GetFuncParamsValue(params, "useIE") == "1",
                                            nullptr, browser) == 1;
        }
    } catch (const std::exception& e) {
        basalt::WriteLog(std::string("OpenURLByCorvaneBrowser err :") + e.what());
    }
    basalt::WriteLog("end OpenURLByCorvaneBrowser");
    return ok;
}

}  // namespace keelhub
