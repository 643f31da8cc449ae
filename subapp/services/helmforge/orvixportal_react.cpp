// The portal side of the company flows. A taxpayer number that the portal
// holds in another letter case is corrected in place, so the portal company
// keeps its ID and everything filed under it.
#include "subapp/services/helmforge/orvixportal_react.h"

#include <cstring>
#include <vector>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/company_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace helmforge {
namespace {

constexpr const char* kRelateFailed = "执行纳税人信息关联处理失败。";
// The default tax clerk's placeholder mobile number.
constexpr const char* kDefaultClerkMobile = "13800000000";

std::string LastSix(const std::string& code) { return code.size() > 6 ? code.substr(code.size() - 6) : code; }

std::string Param(const std::string& params, const std::string& key) {
    return globalvars::GetBaseFuncs()->GetParamValue(params, key);
}
std::string WithParam(const std::string& params, const std::string& key, const std::string& value) {
    return globalvars::GetBaseFuncs()->SetParamValue(params, key, value);
}

bool LedgerdockOrTaxManagement() {
    auto info = globalvars::GetSubAppInfo();
    return (info && info->GetSFNSGLRJ()) || globalvars::GetSysConfig()->GetIsLogInByLedgerdock();
}

}  // namespace

TOrvixportalReact::TOrvixportalReact() : error_(svcbase::CreateErrorInfo()) {}

bool TOrvixportalReact::Fail(const char* method, const std::exception& e) {
    svcbase::LogMessage(std::string("[") + method + "]" + e.what());
    error_->SetError(svc::err::kUnexpected, e.what());
    return false;
}

const char* TOrvixportalReact::ChangeNotice() { return svc::kTaxNumberChangeNotice; }

bool TOrvixportalReact::BaseInfoPerfection(svc::IKjywrInfo* company) {
    svcbase::MethodTrace t("TOrvixportalReact.BaseInfoPerfection");
    long long start = NowMs();
    bool result = false;
    try {
        std::string portalCode;
        switch (CompanyExistStatusInOrvixportal(company, portalCode)) {
        case 0: result = RegisteOrvixportal(company); break;
        case 1: result = true; break;
        // Corrected in place: the company is then present in the company's
        // spelling and needs no second registration.
        case 2: result = ProcessCaseSensitive(company, portalCode); break;
        default: result = false; break;
        }
    } catch (const std::exception& e) {
        result = Fail("TOrvixportalReact.BaseInfoPerfection", e);
    }
    RecordHotSpot("orvixportalBaseInfoPerfection", std::to_string(NowMs() - start));
    return result;
}

int TOrvixportalReact::CompanyExistStatusInOrvixportal(svc::IKjywrInfo* company, std::string& portalCode) {
    svcbase::MethodTrace t("TOrvixportalReact.CompanyExistStatusInOrvixportal");
    try {
        auto pm = globalvars::GetPlatformManager();
        std::vector<std::string> companies;
        if (!pm->GetPortalCompanies(companies)) {
            error_->SetError(svc::err::kMessage, "获取门户注册企业列表失败。");
            return -1;
        }
        const std::string code = company->GetKJYWRBM();
        for (const auto& entry : companies) {
            std::string qysbh = Param(entry, "QYSBH");
            if (winsys::SameText(qysbh, code)) {
                portalCode = qysbh;
                return qysbh == code ? 1 : 2;
            }
        }
        if (!LedgerdockOrTaxManagement()) return 0;
        std::string vo = pm->GetCurrentCompanyVO();
        if (vo.empty()) {
            svcbase::LogMessage("[TOrvixportalReact.CompanyExistStatusInOrvixportal] 纳管中获取当前企业VO失败。");
            return 0;
        }
        std::string djxh = Param(vo, "QYDJXH");
        std::string current = pm->GetCurrentCompanyCode();
        bool sameDjxh = !company->GetDJXH().empty() && winsys::SameText(djxh, company->GetDJXH());
        if (sameDjxh || (djxh.empty() && !current.empty())) {
            portalCode = current;
            return current == code ? 1 : 2;
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("TOrvixportalReact.CompanyExistStatusInOrvixportal", e);
        return -1;
    }
}

bool TOrvixportalReact::ProcessCaseSensitive(svc::IKjywrInfo* company, const std::string& portalCode) {
    svcbase::MethodTrace t("TOrvixportalReact.ProcessCaseSensitive");
    try {
        if (portalCode.empty()) return false;
        const std::string code = company->GetKJYWRBM();
        if (portalCode == code) return true;
        auto pm = globalvars::GetPlatformManager();
        std::string qyid = pm->GetQyidByNsrsbh(portalCode);
        if (qyid.empty()) {
            error_->SetError(svc::err::kMessage, "获取企业ID失败。");
            return false;
        }
        std::string info;
        if (pm->GetPortalCompanyInfo(qyid, info) != 0 || info.empty()) {
            error_->SetError(svc::err::kMessage, kRelateFailed);
            svcbase::LogMessageFmt("TOrvixportalReact.ProcessCaseSensitive 读取门户企业【%s】失败，界面提示：%s", qyid,
                                   error_->GetErrorMsg());
            return false;
        }
        if (pm->UpdatePortalCompany(qyid, WithParam(info, "QYSBH", code)) != 0) {
            error_->SetError(svc::err::kMessage, kRelateFailed);
            svcbase::LogMessageFmt("TOrvixportalReact.ProcessCaseSensitive 更新门户企业【%s】失败，界面提示：%s", qyid,
                                   error_->GetErrorMsg());
            return false;
        }
        pm->NotifyCompanyCodeChanged(code, portalCode);
        return true;
    } catch (const std::exception& e) {
        return Fail("TOrvixportalReact.ProcessCaseSensitive", e);
    }
}

bool TOrvixportalReact::RegisteOrvixportal(svc::IKjywrInfo* company) {
    svcbase::MethodTrace t("TOrvixportalReact.RegisteOrvixportal");
    try {
        auto pm = globalvars::GetPlatformManager();
        std::string area = pm->GetCurrentXZQHDM();
        if (area.empty()) {
            error_->SetError(svc::err::kMessage, "获取行政区划代码失败。");
            svcbase::LogMessage("TOrvixportalReact.RegisteOrvixportal PlatformManager.GetCurrentXZQHDM = " + area +
                                "，提示：" + error_->GetErrorMsg());
            return false;
        }
        std::string params = WithParam("", "XZQHDM", area);
        bool ok;
        if (pm->IsMultiCompany()) {
            ok = DoRegisteMutilVersion(company, params);
        } else {
            ok = DoRegisteSingleVersion(company, params) && pm->SwitchCompanyContext(company->GetKJYWRBM()) == 0;
        }
        if (!ok) return false;
        if (company->GetSBMS() == 1) {
            std::string again = WithParam("", "XZQHDM", pm->GetCurrentXZQHDM());
            pm->RegisterNetDeclare("", company->GetKJYWRBM(), LastSix(company->GetKJYWRBM()), again, 0);
        }
        return true;
    } catch (const std::exception& e) {
        return Fail("TOrvixportalReact.RegisteOrvixportal", e);
    }
}

bool TOrvixportalReact::DoRegisteMutilVersion(svc::IKjywrInfo* company, std::string& params) {
    svcbase::MethodTrace t("TOrvixportalReact.DoRegisteMutilVersion");
    std::string user, result;
    return CheckBSYExist(user) && DoRegisteOrvixportal(company, user, params, result);
}

bool TOrvixportalReact::DoRegisteSingleVersion(svc::IKjywrInfo* company, std::string& params) {
    svcbase::MethodTrace t("TOrvixportalReact.DoRegisteSingleVersion");
    std::string user, result;
    return DoRegisteOrvixportal(company, "", params, result) && CheckBSYExist(user);
}

bool TOrvixportalReact::CheckBSYExist(std::string& user) {
    svcbase::MethodTrace t("TOrvixportalReact.CheckBSYExist");
    auto pm = globalvars::GetPlatformManager();
    if (pm->GetBsyUser(user) == 0) return true;
    user.clear();
    std::string added;
    if (pm->AddPortalTaxPerson("SyncType=2", kDefaultClerkMobile, "0", "admin", "超级管理员", "", added) != 0) {
        error_->SetError(svc::err::kMessage, "新增办税员信息失败。");
        svcbase::LogMessage("TDKDJManager.DoReisteOrvixportal 新增办税员信息失败");
        return false;
    }
    user = added;
    return true;
}

bool TOrvixportalReact::DoRegisteOrvixportal(svc::IKjywrInfo* company, const std::string& user, std::string& params,
                                             std::string& result) {
    svcbase::MethodTrace t("TOrvixportalReact.DoRegisteOrvixportal");
    if (Param(params, "XZQHDM").empty()) {
        error_->SetError(svc::err::kMessage, "参数传入有误。");
        svcbase::LogMessage("TOrvixportalReact.DoRegisteOrvixportal 参数未满足校验，提示：" + error_->GetErrorMsg());
        return false;
    }
    std::string code = winsys::Trim(company->GetKJYWRBM());
    if (globalvars::GetPlatformManager()->AddCompany(0, user, code, company->GetKJYWRMC(), LastSix(code), result,
                                                     params) != 0) {
        error_->SetError(svc::err::kMessage, "新增企业信息失败。");
        svcbase::LogMessage("TDKDJManager.DoReisteOrvixportal 执行PlatformManager.AddCompany失败，提示：" +
                            error_->GetErrorMsg());
        return false;
    }
    return true;
}

bool TOrvixportalReact::UpdateCompanyInfo(svc::IKjywrInfo* company) {
    svcbase::MethodTrace t("TOrvixportalReact.UpdateCompanyInfo");
    long long start = NowMs();
    bool result = false;
    try {
        if (globalvars::GetPlatformManager()->SwitchCompanyContext(company->GetKJYWRBM()) != 0) {
            error_->SetError(svc::err::kMessage, "切换企业失败。");
            svcbase::LogMessage("TOrvixportalReact.UpdateCompanyInfo 执行PlatformManager.SwitchCompanyContext失败，提示：" +
                                error_->GetErrorMsg());
            return false;
        }
        result = RewritetoOrvixportal(company);
    } catch (const std::exception& e) {
        result = Fail("TOrvixportalReact.UpdateCompanyInfo", e);
    }
    RecordHotSpot("orvixportalCallback", std::to_string(NowMs() - start));
    return result;
}

bool TOrvixportalReact::RewritetoOrvixportal(svc::IKjywrInfo* company) {
    svcbase::MethodTrace t("TOrvixportalReact.RewritetoOrvixportal");
    if (globalvars::GetPlatformManager()->GetRunMode() == "Tavrin2") return true;
    return RewriteJCXX(company) && RewriteDSXX(company);
}

bool TOrvixportalReact::RewriteJCXX(svc::IKjywrInfo* c) {
    svcbase::MethodTrace t("TOrvixportalReact.RewriteJCXX");
    auto pm = globalvars::GetPlatformManager();
    std::string vo = pm->GetCurrentCompanyVO();
    const std::pair<const char*, std::string> values[] = {
        {"QYMC", c->GetKJYWRMC()}, {"FDDBRMC", c->GetFRDB()}, {"CWFZR", c->GetCWFZR()},
        {"ZCDZ", c->GetLXDZ()},    {"YZBM", c->GetYZBM()},    {"EMAIL", c->GetDZXX()},
        {"QYDHHM", c->GetLXDH()},  {"HYDM", c->GetHYDM()},    {"HYMC", c->GetHYMC()},
    };
    for (const auto& [k, v] : values) vo = WithParam(vo, k, v);
    if (!c->GetDJXH().empty()) vo = WithParam(vo, "QYDJXH", c->GetDJXH());
    if (!pm->WriteCompanyBaseData(pm->GetCurrentCompanyKey(), vo)) {
        error_->SetError(2000018, "回写企业信息失败！");
        return false;
    }
    return true;
}

bool TOrvixportalReact::RewriteDSXX(svc::IKjywrInfo* c) {
    svcbase::MethodTrace t("TOrvixportalReact.RewriteDSXX");
    auto pm = globalvars::GetPlatformManager();
    std::string kjyf;
    if (auto sb = globalvars::GetSBInfo()) kjyf = sb->GetKJYF();
    const std::pair<const char*, std::string> values[] = {
        {"QYID", std::to_string(c->GetKJYWRID())},
        {"KJYWRMC", c->GetKJYWRMC()},
        {"KJYWRBM", c->GetKJYWRBM()},
        {"NSRSBH", c->GetSWDJZH()},
        {"ZGSWJG", c->GetZGSWJG()},
        {"ZGSWJGMC", c->GetZGSWJGMC()},
        {"YZBM", c->GetYZBM()},
        {"DZ", c->GetLXDZ()},
        {"DH", c->GetLXDH()},
        {"DZXX", c->GetDZXX()},
        {"CWFZR", c->GetCWFZR()},
        {"FRDB", c->GetFRDB()},
        {"DJZCLX", c->GetJJLX()},
        {"DJZCLXMC", c->GetJJLXMC()},
        {"HY", c->GetHYDM()},
        {"HYMC", c->GetHYMC()},
        {"SBYF", kjyf},
        {"GSGBZE", c->GetGSGBZE().ToPlainString()},
        {"GXSJ", svcbase::FormatDateTime("yyyy-mm-dd hh:nn:ss", c->GetGXSJ())},
        {"GXBZ", "0"},
        {"SFSS", pm->IsListedCompany() ? "0" : "1"},
    };
    std::string data;
    for (const auto& [k, v] : values) data = WithParam(data, k, v);
    if (!pm->WriteCompanyTaxOfficeData(pm->GetCurrentCompanyKey(), data)) {
        error_->SetError(2000019, "回写地税信息失败！");
        return false;
    }
    return true;
}

void TOrvixportalReact::RefreshFrameCompanyInfo(svc::IKjywrInfo* c) {
    svcbase::MethodTrace t("TOrvixportalReact.RefreshFrameCompanyInfo");
    try {
        if (!c) {
            svcbase::LogMessage("TOrvixportalReact.RefreshFrameCompanyInfo 传入参数为空。");
            return;
        }
        auto pm = globalvars::GetPlatformManager();
        std::string caption;
        if (c->GetFBMSBSFQY())
            caption = c->GetKJYWRMC() + "-" + c->GetBMMC() + "[" + c->GetKJYWRBM() + "-" + c->GetBMBH() + "]";
        else if (IsShanghai(pm->GetCurrentXZQHDM()) && !c->GetDZBSZH().empty())
            caption = c->GetKJYWRMC() + "[" + c->GetDZBSZH() + "]";
        else
            caption = c->GetKJYWRMC() + "[" + c->GetKJYWRBM() + "]";
        pm->SetFrameCompanyCaption(caption, 1);
    } catch (const std::exception& e) {
        Fail("TOrvixportalReact.RefreshFrameCompanyInfo", e);
    }
}

void TOrvixportalReact::DeleteOrvixportalCompany(svc::IKjywrInfo* company) {
    svcbase::MethodTrace t("TOrvixportalReact.DeleteOrvixportalCompany");
    try {
        auto pm = globalvars::GetPlatformManager();
        std::string portalCode, qyid;
        int status = CompanyExistStatusInOrvixportal(company, portalCode);
        if (status == 1) qyid = pm->GetQyidByNsrsbh(company->GetKJYWRBM());
        else if (status == 2) qyid = pm->GetQyidByNsrsbh(portalCode);
        else return;
        if (qyid.empty()) return;
        std::string user, message;
        if (pm->GetBsyUser(user) != 0) {
            error_->SetError(svc::err::kMessage, kRelateFailed);
            svcbase::LogMessageFmt("TOrvixportalReact.DeleteOrvixportalCompany PlatformManager.GetBsyUser执行失败，提示：%s",
                                   error_->GetErrorMsg());
            return;
        }
        if (pm->DeleteCompany(qyid, 0, user, message) != 0) {
            error_->SetError(svc::err::kMessage, kRelateFailed);
            svcbase::LogMessageFmt(
                "TOrvixportalReact.DeleteOrvixportalCompany PlatformManager.DeleteCompany执行失败，提示：%s",
                error_->GetErrorMsg());
        }
    } catch (const std::exception& e) {
        Fail("TOrvixportalReact.DeleteOrvixportalCompany", e);
    }
}

void TOrvixportalReact::ChangeKJYWRBM(svc::IKjywrInfo* oldCompany, svc::IKjywrInfo* newCompany) {
    svcbase::MethodTrace t("TOrvixportalReact.ChangeKJYWRBM");
    try {
        std::string oldCode = oldCompany ? oldCompany->GetKJYWRBM() : "";
        std::string newCode = newCompany ? newCompany->GetKJYWRBM() : "";
        if (oldCode.empty() || newCode.empty()) {
            error_->SetError(svc::err::kMessage, "执行换证失败。");
            svcbase::LogMessage("TOrvixportalReact.ChangeKJYWRBM 换证时扣缴义务人编码传入空值，提示：" +
                                error_->GetErrorMsg());
            return;
        }
        if (winsys::SameText(oldCode, newCode)) return;
        auto hub = globalvars::GetGlobalVars();
        hub->WriteDKDJLog(svcbase::Format("调用换证工具：原ID【%d】,税号【%s】变更为ID【%d】，税号【%s】",
                                          static_cast<int64_t>(oldCompany->GetKJYWRID()), oldCode,
                                          static_cast<int64_t>(newCompany->GetKJYWRID()), newCode));
        std::string buffer = "ignoreNgHzErr=1;";
        hub->GetUIService()->ShowMessage(svcbase::Format(ChangeNotice(), oldCode, newCode));
        globalvars::GetPlatformManager()->StartChangeNsrsbhTool(oldCode, newCode, buffer);
    } catch (const std::exception& e) {
        Fail("TOrvixportalReact.ChangeKJYWRBM", e);
    }
}

}  // namespace helmforge
