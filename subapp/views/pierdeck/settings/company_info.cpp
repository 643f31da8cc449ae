#include "subapp/views/pierdeck/settings/company_info.h"

#include <exception>

#include "contracts/services/dkdj_company_manager.h"
#include "contracts/services/error_info.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/pierdeck/shell_bindings.h"

namespace pierdeck::settings {

namespace {

// An amount of at most two decimals, no sign; empty is 0.
bool ParseCapital(const std::string& text, winsys::Currency& out) {
    if (text.empty()) {
        out = winsys::Currency();
        return true;
    }
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot), part = dot == std::string::npos ? "" : text.substr(dot + 1);
    if ((whole.empty() && part.empty()) || part.size() > 2 || whole.size() > 14) return false;
    for (const std::string* s : {&whole, &part})
        for (unsigned char c : *s)
            if (c < '0' || c > '9') return false;
    const auto parsed = winsys::Currency::Parse(text);
    if (!parsed) return false;
    out = *parsed;
    return true;
}

}  // namespace

std::string CapitalText(winsys::Currency capital) { return capital.ToString(2); }

CompanySaver DefaultCompanySaver() {
    return [](svc::IKjywrInfo* agent, const std::string& params, std::string& error) {
        auto companies = DKDJCompanyManager();
        if (!companies) {
            error = "创建企业管理接口失败！";
            return -1;
        }
        const int rc = companies->SaveCompany(agent, params);
        if (rc != 0) {
            auto e = companies->GetLastError();
            error = e ? e->GetErrorMsg() : std::string();
        }
        return rc;
    };
}

CompanySave SaveCompanyInfo(svc::IKjywrInfo* agent, const CompanyEdit& edit, const CompanySaver& save) {
    svcbase::MethodTrace trace("Tfrm_CompanyInfo.btnSaveClick");
    CompanySave out;
    try {
        if (!agent) {
            out.message = "当前企业信息不存在。";
            return out;
        }
        if (edit.email.find_first_of(";=") != std::string::npos) {
            out.message = "电子邮箱不能包含“;”或“=”。";
            out.focus = CompanyField::Email;
            return out;
        }
        winsys::Currency capital;
        if (!ParseCapital(edit.capital, capital)) {
            out.message = "公司股本总额请输入金额，最多两位小数。";
            out.focus = CompanyField::Capital;
            return out;
        }
        if (edit.email == agent->GetDZXX() && edit.listed == agent->GetSFSS() &&
            CapitalText(capital) == CapitalText(agent->GetGSGBZE()))
            return out;
        const std::string params = "DZXX=" + edit.email + ";SFSS=" + (edit.listed ? "True" : "False") +
                                   ";GSGBZE=" + CapitalText(capital) + ";";
        std::string error;
        if (save(agent, params, error) != 0) {
            out.message = error.empty() ? "保存失败。" : error;
            return out;
        }
        out.saved = true;
        out.message = "保存成功。";
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_CompanyInfo.btnSaveClick]") + e.what());
        out.message = e.what();
    }
    return out;
}

}  // namespace pierdeck::settings
