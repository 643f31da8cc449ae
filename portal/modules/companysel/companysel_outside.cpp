// The slots of the routines other areas lend the company selection, and
// their fallbacks while an area has not installed one.
#include "portal/modules/companysel/companysel_outside.h"

#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "platform/winsys/paths.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_mgr_binding.h"

namespace keelhub {
namespace {

std::mutex g_companySelOutsideLock;
// Built on first use: the module hands the routines over while it loads,
// possibly before this file's own globals are made.
TCompanySelOutside& CompanySelOutsideStore() {
    static TCompanySelOutside outside;
    return outside;
}

TCompanySelOutside CompanySelOutsideCopy() {
    std::lock_guard<std::mutex> lock(g_companySelOutsideLock);
    return CompanySelOutsideStore();
}

void CompanySelMissing(const char* what) { basalt::WriteDebugLog(std::string("[companysel]") + what + "未提供"); }

}  // namespace

void SetCompanySelOutside(TCompanySelOutside outside) {
    std::lock_guard<std::mutex> lock(g_companySelOutsideLock);
    CompanySelOutsideStore() = std::move(outside);
}

TCompanySelOutside GetCompanySelOutside() { return CompanySelOutsideCopy(); }

bool CompanySelSyncCompanyData(std::string& message) {
    auto o = CompanySelOutsideCopy();
    if (!o.syncCompanyData) {
        CompanySelMissing("企业同步(DoSyncCompanyData)");
        message = "企业同步未提供";
        return false;
    }
    return o.syncCompanyData(message);
}

int CompanySelCheckUpgrade(const std::string& request, std::string& answer, std::string& message) {
    auto o = CompanySelOutsideCopy();
    if (o.checkUpgrade) return o.checkUpgrade(request, answer, message);
    // The module library's own export, bound by name: a 5,120-byte answer
    // buffer (holding the request going in) and a 102,400-byte message buffer.
    portal::TParamsBuffer answerBuffer(request, 5120), messageBuffer("", 102400);
    if (!answerBuffer.Data() || !messageBuffer.Data()) {
        message = "内存分配不足";
        return -1;
    }
    const int r = GetCompanyMgrBinding().CallCheckUpgrade(answerBuffer.Data(), answerBuffer.Size(),
                                                          messageBuffer.Data(), messageBuffer.Size());
    answer = answerBuffer.Text();
    message = portal::GetFuncParamsValue(messageBuffer.Text(), "ResultMsgStr");
    if (message.empty()) message = messageBuffer.Text();
    return r;
}

int CompanySelCheckUpdateInfo(const std::string& nsrsbh, const std::string& products, const std::string& params,
                              std::string& answer, std::string& message) {
    auto o = CompanySelOutsideCopy();
    if (!o.checkUpdateInfo) {
        CompanySelMissing("升级信息查询(CheckUpdateInfo)");
        message = "升级信息查询未提供";
        return -1;
    }
    return o.checkUpdateInfo(nsrsbh, products, params, answer, message);
}

int CompanySelUpgradeApp(const std::string& params, std::string& message) {
    message.clear();
    auto o = CompanySelOutsideCopy();
    if (o.upgradeApp) return o.upgradeApp(params, message);
    portal::TParamsBuffer buffer(params, 51200);
    if (!buffer.Data()) {
        basalt::WriteDebugLog("内存分配不足,请求退出!");
        return -1;
    }
    const int r = GetCompanyMgrBinding().CallUpgradeApp(buffer.Data(), buffer.Size());
    if (r != 0) message = portal::GetFuncParamsValue(buffer.Text(), "ResultMsgStr");
    return r;
}

int CompanySelUpgradeApp(const std::string& params) {
    std::string ignored;
    return CompanySelUpgradeApp(params, ignored);
}

bool CompanySelTavrinSyncEnabled() {
    auto o = CompanySelOutsideCopy();
    return o.isTavrinCompanySyncEnabled && o.isTavrinCompanySyncEnabled();
}

bool CompanySelReadTavrinTaxpayer(std::string& params) {
    auto o = CompanySelOutsideCopy();
    if (!o.tavrinGetTaxpayer) {
        CompanySelMissing("移动设备纳税人查询(TavrinGetTaxpayer)");
        return false;
    }
    try {
        std::string answer = "IsReadMHDB=0";
        const int ret = o.tavrinGetTaxpayer(answer);
        if (ret != 0) {
            basalt::WriteDebugLog("调用接口GetTaxpayerInfo 返回失败 Ret:" + std::to_string(ret) + ",Msg:" + answer);
            return false;
        }
        const std::string file = portal::GetFuncParamsValue(answer, "taxpayerfile");
        std::string text;
        if (file.empty() || !winsys::ReadFileBytes(winsys::ToNativePath(file), text) || text.empty()) {
            basalt::WriteDebugLog("调用接口TavrinGetTaxpayer 返回文件路径[taxpayerfile:" + file + "]不存在或为空:");
            return false;
        }
        const auto json = nlohmann::json::parse(text, nullptr, false);
        if (!json.is_object() || !json.contains("taxpayers") || !json["taxpayers"].is_array()) {
            basalt::WriteDebugLog("调用接口TavrinGetTaxpayer 返回数据格式不正确请检查[taxpayerfile:" + file + "]:");
            return false;
        }
        const auto& list = json["taxpayers"];
        if (list.empty()) {
            basalt::WriteDebugLog("调用接口TavrinGetTaxpayer 返回企业数据内容为空,无须注册[taxpayerfile:" + file + "]:");
            return false;
        }
        const auto& first = list.front();
        auto field = [&first](const char* key) {
            return first.is_object() && first.contains(key) && first[key].is_string() ? first[key].get<std::string>()
                                                                                   : std::string();
        };
        params = portal::SetFuncParamsValue(params, "nsrsbh", field("nsrsbh"));
        params = portal::SetFuncParamsValue(params, "nsrmc", field("nsrmc"));
        // The device keeps the tax office in its zonecode; the area is the
        // installation's own.
        params = portal::SetFuncParamsValue(params, "ssswjgdm", field("zonecode"));
        params = portal::SetFuncParamsValue(params, "zonecode", GetStaticAreaCode());
        return true;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("调用接口TavrinGetTaxpayer  异常 err:") + e.what());
        return false;
    }
}

bool CompanySelSbmmLogin(std::string& message) {
    auto o = CompanySelOutsideCopy();
    if (!o.sbmmLogin) {
        CompanySelMissing("申报密码登录(SbmmLogin)");
        message = "申报密码登录未提供，无法登录该企业。";
        return false;
    }
    return o.sbmmLogin();
}

}  // namespace keelhub
