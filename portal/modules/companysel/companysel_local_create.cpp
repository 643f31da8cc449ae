#include "portal/modules/companysel/companysel_local_create.h"

#include <exception>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/common/guide_hook.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_data.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/company_service.h"
#include "portal/modules/company/company_tax_records.h"

namespace keelhub {
namespace {

constexpr int kLocalCreateMbWarning = 0x30;

std::string LocalCreateFrameValue(const std::string& key) {
    return basalt::GetMainFrameDataVO()->getStringParameter(key, "");
}

// Stands in for a registration mobile that is missing or malformed.
std::string LocalCreatePlaceholderMobile() { return "1" + std::string(10, '8'); }

std::string LocalCreateElevenDigits(const std::string& mobile) {
    return IsValidMobile(mobile) ? mobile : LocalCreatePlaceholderMobile();
}

// The company service, released when the holder goes.
struct LocalCreateService {
    ICompanyInterface* svc = NewCompanyMgrService();
    ~LocalCreateService() {
        if (svc) svc->Release();
    }
};

bool LocalCreateTaxPerson(ICompanyInterface& svc, std::string& userID, std::string& message) {
    std::string mobile, name, address, unused;
    if (svc.GetTaxPersonInfo(userID, mobile, name, address, unused) == 0 && !userID.empty()) return true;
    const std::string regmode = LocalCreateFrameValue("DLCS_regmode");
    if (regmode == "2" || regmode == "3") {
        std::string regMobile = LocalCreateFrameValue("DLCS_RegMobile");
        std::string regName = "超级管理员";
        if (regmode == "2") {
            if (regMobile.empty()) regMobile = LocalCreatePlaceholderMobile();
        } else {
            regMobile = LocalCreateElevenDigits(regMobile);
            const std::string given = LocalCreateFrameValue("DLCS_RegBsyMC");
            if (!given.empty()) regName = given;
        }
        std::string params = portal::SetFuncParamsValue("", "SyncType", "2");
        if (svc.RegisterBsyUser(regMobile, "", regName, "admin", "", params, userID) != 0 || userID.empty()) {
            message = "添加办税员信息失败，请联系服务提供商!";
            basalt::WriteDebugLog(message + portal::GetFuncParamsValue(params, "ResultMsgStr"));
            basalt::InfoMsgBox(message, kLocalCreateMbWarning);
            return false;
        }
        return true;
    }
    // No registration to take the person from: the user enters one.
    std::string params = portal::SetFuncParamsValue("", "GuideType", "2");
    params = portal::SetFuncParamsValue(params, "GuideSync", "1");
    std::string guideMessage;
    const portal::GuideAnswer answer = portal::RunShowGuideHook(0, params, guideMessage);
    if (answer != portal::GuideAnswer::Ok) {
        message = answer == portal::GuideAnswer::Cancelled ? "用户取消了办税员信息的录入" : guideMessage;
        basalt::WriteDebugLog("TLocalCompanySync 办税员向导未完成:" + message);
        return false;
    }
    if (svc.GetTaxPersonInfo(userID, mobile, name, address, unused) != 0 || userID.empty()) {
        message = "添加办税员信息失败，请联系服务提供商!";
        basalt::InfoMsgBox(message, kLocalCreateMbWarning);
        return false;
    }
    return true;
}

}  // namespace

bool CreateLocalAgentCompany(const TLocalCompanyData& company, std::string& message) {
    try {
        LocalCreateService holder;
        if (!holder.svc) {
            message = "企业管理服务未提供";
            return false;
        }
        std::string userID;
        if (!LocalCreateTaxPerson(*holder.svc, userID, message)) return false;
        std::string params = portal::SetFuncParamsValue("", "XZQHDM", GetStaticAreaCode().substr(0, 4));
        params = portal::SetFuncParamsValue(params, "QYMC", company.nsrmc);
        params = portal::SetFuncParamsValue(params, "SWJGDM", company.zonecode);
        params = portal::SetFuncParamsValue(params, "Sync", "0");
        std::string qyid;
        if (holder.svc->AddAgentCompany("", userID, company.nsrsbh, company.nsrmc, qyid, params) != 0) {
            message = "添加本地企业信息失败！请联系服务提供商.";
            basalt::WriteDebugLog(message + portal::GetFuncParamsValue(params, "ResultMsgStr"));
            basalt::InfoMsgBox(message, kLocalCreateMbWarning);
            return false;
        }
        const std::string phone = winsys::Trim(company.officePhone);
        if (!phone.empty()) SetCompanyBsyOfficePhone(qyid, phone);
        return true;
    } catch (const std::exception& e) {
        message = std::string("TLocalCompanySync.writeData Err: ") + e.what();
        basalt::WriteDebugLog(message);
        return false;
    }
}

bool CreateLocalUnit(const TLocalCompanyData& company, std::string& message) {
    basalt::WriteDebugLog("TLocalCompanySync.writeData nsrsbh:[" + company.nsrsbh + "],nsrmc:[" + company.nsrmc +
                          "],AreaCode:[" + GetStaticAreaCode() + "]");
    if (winsys::Trim(company.nsrsbh).empty()) {
        message = "企业税号为空";
        return false;
    }
    try {
        // The account registration and the portal row go together: a row
        // that cannot be stored removes the account company again.
        TCompanyMgr mgr;
        TUnitInfo unit;
        unit.QYSBH = winsys::Trim(company.nsrsbh);
        unit.QYMC = company.nsrmc;
        unit.SSSWJG = company.zonecode;
        std::string params;
        if (!mgr.RegisterUnit(TRegisterKind::Company, unit, params, false)) {
            message = portal::GetFuncParamsValue(params, "ResultMsgStr");
            if (message.empty()) message = mgr.ErrorText();
            basalt::WriteDebugLog("InsertSingleQyInfo Err :" + message);
            return false;
        }
        const std::string qyid = unit.QYID;
        bool ok = true;
        const std::string phone = winsys::Trim(company.officePhone);
        if (!phone.empty() && !SetCompanyBsyOfficePhone(qyid, phone)) {
            message = "InsertqyKzxxData Fail Nsrsbh:[" + unit.QYSBH + "],ErrMsg:[办税员电话保存失败]";
            ok = false;
        }
        if (ok && !SetAccountMainID(qyid)) {
            message = "设置账户主企业失败";
            ok = false;
        }
        const std::string regmode = LocalCreateFrameValue("DLCS_regmode");
        if (ok && (regmode == "2" || regmode == "3")) {
            std::string mobile = LocalCreateFrameValue("DLCS_RegMobile");
            mobile = regmode == "3" ? LocalCreateElevenDigits(mobile)
                                    : (mobile.empty() ? LocalCreatePlaceholderMobile() : mobile);
            std::string userKey;
            if (!doAddTaxPerson(mobile, qyid, userKey, true, GetDlcsRegBsyMC())) {
                message = "doAddTaxPerson Err :" + qyid;
                ok = false;
            }
        }
        if (!ok) {
            basalt::WriteDebugLog(message);
            DeleteCompany(qyid, true, true, true);
        }
        return ok;
    } catch (const std::exception& e) {
        message = std::string("TLocalCompanySync.writeData Err: ") + e.what();
        basalt::WriteDebugLog(message);
        return false;
    }
}

}  // namespace keelhub
