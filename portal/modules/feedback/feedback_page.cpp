// The feedback page's address and options (see feedback_page.h).
#include "portal/modules/feedback/feedback_page.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "platform/ciphers/aes_string.h"
#include "portal/netkit/proxy_settings.h"
#include "portal/netkit/timer_service.h"

namespace keelhub {

namespace {

std::string FeedbackProducts() {
    std::string list;
    auto add = [&list](const basalt::SubAppInfo* app) {
        if (!app || app->productCode.empty()) return;
        list += app->productCode + "=" + app->dataVO->getStringParameter("ProductStatus", "0") + ";";
    };
    for (const std::string& code : basalt::GetALLSubAppCodeList()) add(basalt::GetpSubAppInfo(code));
    add(basalt::GetMainFrameInfo());
    return list;
}

}  // namespace

TFeedbackFacts GatherFeedbackFacts() {
    TFeedbackFacts f;
    f.nsrsbh = basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", "");
    f.nickName = basalt::GetUserInfoVO()->getStringParameter("CZY_MC", "");
    f.accountId = basalt::GetUserInfoVO()->getStringParameter("CZY_DM", "");
    f.softCode = FeedbackProducts();
    f.dljgdm = GetAgentNsrsbh();
    if (basalt::GetAppVerTypeCode() == "50") f.zbsrsbh = GetFirstUserMobile();
    f.serverTime = basalt::GetMainFrameDataVO()->getStringParameter("serverTime", "");
    return f;
}

std::string FeedbackTokenJson(const TFeedbackFacts& f) {
    nlohmann::ordered_json token;
    token["nsrsbh"] = f.nsrsbh;
    token["nick_name"] = f.nickName;
    token["account_id"] = f.accountId;
    token["soft_code"] = f.softCode;
    token["dljgdm"] = f.dljgdm;
    token["zbsrsbh"] = f.zbsrsbh;
    token["server_time"] = f.serverTime;
    // Texts that are not UTF-8 are written with replacement characters, never
    // as broken JSON.
    return token.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string FeedbackToken(const TFeedbackFacts& facts) {
    return ciphers::EncryptBytes(FeedbackTokenJson(facts), netkit::ProxyPasswordKey(), true, ciphers::kb128, ciphers::cmECB);
}

bool SyncFeedbackTime() { return netkit::TimerService(false).initNetServTime(false); }

int BuildFeedbackPage(const TFeedbackFacts& facts, const std::function<bool()>& syncTime, TFeedbackPage& page,
                      std::string& message) {
    if (!syncTime || !syncTime()) {
        message = "无法连接服务器，可能网络不通，请设置正确的网络连接。";
        return 0;
    }
    const std::string base = CorvaneNetUrlByNetType();
    if (base.empty()) {
        message = "无法连接服务器，请求的网址不存在。";
        return 0;
    }
    page.url = base + "/tucao/gotoAddAdvise.action?t=" + FeedbackToken(facts);
    std::string o = portal::SetFuncParamsValue({}, "openMode", "webkit");
    o = portal::SetFuncParamsValue(o, "online", "1");
    o = portal::SetFuncParamsValue(o, "showmodal", "1");
    o = portal::SetFuncParamsValue(o, "modalSize", "835,505");
    o = portal::SetFuncParamsValue(o, "modalCaption", basalt::GetSysConfigParam("SysCofig", "tucaoTips", "我要吐槽"));
    page.options = portal::SetFuncParamsValue(o, "showIcon", "0");
    return 1;
}

int BrowseTuCaoWebBuffers(const TFeedbackFacts& facts, const std::function<bool()>& syncTime, char* url,
                          size_t urlSize, char* second, size_t secondSize, char* options, size_t optionsSize) {
    TFeedbackPage page;
    std::string message;
    if (BuildFeedbackPage(facts, syncTime, page, message) != 1) {
        basalt::InfoMsgBox(message);
        return 0;
    }
    const bool fits = url && second && options && page.url.size() < urlSize && secondSize > 0 &&
                      page.options.size() < optionsSize;
    if (!fits) {
        basalt::InfoMsgBox("吐槽页面的地址过长，无法打开。");
        return 0;
    }
    std::memcpy(url, page.url.c_str(), page.url.size() + 1);
    second[0] = '\0';
    std::memcpy(options, page.options.c_str(), page.options.size() + 1);
    return 1;
}

}  // namespace keelhub
