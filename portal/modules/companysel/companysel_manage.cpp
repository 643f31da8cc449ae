// The add and delete actions that the company management page and the
// company selection share.
#include "portal/modules/companysel/companysel_manage.h"

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "portal/common/guide_hook.h"
#include "portal/modules/ca/crypt_types.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/company_list_mgr.h"
#include "portal/modules/companysel/companysel_init_proc.h"
#include "portal/modules/login/session.h"

namespace keelhub {
namespace {

void ManageMsg(int msgNo, const std::string& param = {}) { basalt::InforMsgA(msgNo, "", param, 0); }

TBaseAgencyMgr* MainEntityObject(const char* key) {
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    return company ? company->getObjectAs<TBaseAgencyMgr>(key) : nullptr;
}

}  // namespace

void ReloadMainEntityCompanies() {
    TBaseAgencyMgr* entity = MainEntityObject("DLJGXX");
    if (!entity) entity = MainEntityObject("GRDLXX");
    if (entity) entity->Reload();
}

bool AddCompanyByGuide(TCompanyListMgr* list) {
    std::string params = portal::SetFuncParamsValue("", "guideType", "1");
    std::string message;
    const portal::GuideAnswer answer = portal::RunShowGuideHook(0, params, message);
    if (answer != portal::GuideAnswer::Ok) {
        if (answer == portal::GuideAnswer::Error && !message.empty()) basalt::InfoMsgBox(message, 0x30);
        return false;
    }
    TPSessionImpl* session = CurrentSession();
    const std::string newID = portal::GetFuncParamsValue(params, "newqyid");
    if (session && !newID.empty()) session->AddCompany(newID);
    ReloadMainEntityCompanies();
    if (list) list->LoadCompanies();
    if (session) session->ReloadPermissions();
    ManageMsg(106017);
    return true;
}

bool MulGuideAddsCompanies() {
    const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo();
    return basalt::GetAppVerTypeCode() == "50" &&
           !basalt::GetSubAppIndividuationParam(frame ? frame->appCode : std::string(), "MulGuidAddCompanyFunccode", "")
                .empty();
}

void AddCompanyByMulGuide(TCompanyListMgr* list) {
    CallMulGuideAddCompany(false);
    if (list) list->LoadCompanies();
    if (TPSessionImpl* session = CurrentSession()) session->ReloadPermissions();
    if (TBaseAgencyMgr* personal = MainEntityObject("GRDLXX")) personal->Reload();
}

bool DeleteCompanyOf(TCompanyListMgr* list, const std::string& qyid, const std::string& nsrsbh) {
    const portal::TDataVO* company = basalt::GetCompanyInfoVO();
    if (company && company->getStringParameter("QYID", "") == qyid) {
        ManageMsg(106007);
        return false;
    }
    // MB_YESNO | MB_ICONQUESTION; IDYES is 6.
    if (basalt::InforMsgA(106008, "", nsrsbh, 4 | 0x20) != 6) return false;
    if (!DeleteCompany(qyid, false, true, false)) {
        ManageMsg(106010, "70019505");
        return false;
    }
    if (TPSessionImpl* session = CurrentSession()) session->RemoveCompany(qyid);
    ManageMsg(106009);
    DeleteUserCAFile(nsrsbh);
    if (list) list->RemoveCompany(qyid);
    ReloadMainEntityCompanies();
    return true;
}

}  // namespace keelhub
