// The agency and accounting-user objects: loading and saving the main
// entity through the account service, and its company list.
#include "portal/modules/company/agency_mgr.h"

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_list_mgr.h"
#include "portal/modules/company/company_mgr_internal.h"
#include "portal/modules/company/orvix_account.h"

namespace keelhub {

// The name is published only if the object's kind fits the running program: an accounting user
// needs version type "50", an agency any other. With "50", an agency's call returns false and the
// published name stays as it was. FinishLoad depends on this result.
bool PublishMainEntityName(bool accounting, const std::string& name) {
    if (accounting != (basalt::GetAppVerTypeCode() == "50")) return false;
    basalt::SetgsAgencyInfo(name);
    return true;
}

// Defined in this source, which includes company_list_mgr.h, so that releasing companies_ sees the
// full type of the list.
TBaseAgencyMgrImpl::~TBaseAgencyMgrImpl() = default;

// Built on first use from the user data of that moment and then kept. A later change of user has
// no effect on the kept list until companies_ is reset. ReadCompanyCount does that, so a reference
// from here must not be held across a call to it.
TCompanyListMgr& TBaseAgencyMgrImpl::Companies() {
    if (!companies_) {
        const portal::TDataVO* user = basalt::GetUserInfoVO();
        companies_ = std::make_unique<TCompanyListMgr>(
            user->getStringParameter("CZY_DM", ""), user->getStringParameter("CZY_LB", ""),
            user->getStringParameter("MAINID", ""), true, false, readAgencyType_);
    }
    return *companies_;
}

// Counts the kept list, which may be older than the server's data; ReadCompanyCount is the one
// that asks anew.
int TBaseAgencyMgrImpl::GetCompanyCount() { return Companies().GetCount(); }

// True says that the service answered, while the id itself is not checked here. The id is cleared
// first, so after a failure it is empty and error holds the service's message.
bool FirstAgencyID(std::string& id, std::string& error) {
    std::string list, params;
    id.clear();
    if (GetOrvixAccountImp()->GetAgentList(list, params) != 0) {
        error = portal::GetFuncParamsValue(params, "ResultMsgStr");
        return false;
    }
    id = FirstJsonArrayMember(list, "qyid");
    return true;
}

// Copies eight descriptive fields through the interface, so the two objects may be of different
// kinds. The entity's id and the extra parameters are not carried over, and no Save is called
// here.
void CopyAgencyFields(const TBaseAgencyMgr& from, TBaseAgencyMgr& to) {
    to.SetCode(from.GetCode());
    to.SetName(from.GetName());
    to.SetTaxOffice(from.GetTaxOffice());
    to.SetRegion(from.GetRegion());
    to.SetLegalPerson(from.GetLegalPerson());
    to.SetPhone(from.GetPhone());
    to.SetPostCode(from.GetPostCode());
    to.SetAddress(from.GetAddress());
}

bool TBaseAgencyMgrImpl::ReadCompanyCount(int& count, std::string& error) {
    // Read anew each time, its entity looked up anew: another computer may
    // have added a company since, and a server gone silent has no count.
    companies_.reset();
    TCompanyListMgr& list = Companies();
    // A count of 0 can mean an empty list or a failed load; the return value tells them apart, and
    // error is filled only for the failure.
    count = list.Loaded() ? list.GetCount() : 0;
    error = list.Loaded() ? std::string() : list.LastError();
    return list.Loaded();
}

std::string TBaseAgencyMgrImpl::GetParam(const std::string& key) const {
    return portal::GetFuncParamsValue(params_, key);
}

// params_ is one text holding all names and values, and the helper returns the changed text, which
// has to be assigned back. TAccountIngImp::Save picks up "PhoneYZM" from here.
void TBaseAgencyMgrImpl::SetParam(const std::string& key, const std::string& value) {
    params_ = portal::SetFuncParamsValue(params_, key, value);
}

// The list is loaded again only after a successful deletion, so that it no longer shows the
// company. The result reports the deletion and not the reload.
bool TBaseAgencyMgrImpl::DeleteAgencyCompany(const std::string& qyid) {
    const bool deleted = DeleteCompany(qyid, true, false, true);
    if (deleted) Reload();
    return deleted;
}

bool TBaseAgencyMgrImpl::QueryCompanies(const std::string& taxFilter, const std::string& nameFilter,
                                        std::vector<portal::TCompanyMainInfo>& out) {
    return Companies().FilterCompanies(out, taxFilter, "", nameFilter);
}

// Loads into the list object that is already there, with the user data it was built with, unlike
// ReadCompanyCount, which replaces the object.
bool TBaseAgencyMgrImpl::Reload() { return Companies().LoadCompanies(); }

// Asks the account service directly and leaves the kept list alone. The output is emptied first,
// so a failure returns no old lines. Each row becomes one text such as "qyid=7;nsrsbh=N1;qymc=X",
// with no separator at the end.
bool TBaseAgencyMgrImpl::GetCompanyList(std::vector<std::string>& lines) {
    lines.clear();
    const std::string mainID = basalt::GetUserInfoVO()->getStringParameter("MAINID", "");
    std::string json, params;
    auto account = GetOrvixAccountImp();
    const int result = IsAccounting() ? account->GetAccountCompanyList(mainID, json, params)
                                      : account->GetAgentCompanyList(mainID, json, params);
    if (result != 0) return false;
    for (const auto& row : JsonArrayRows(json))
        lines.push_back("qyid=" + JsonRowValue(row, "qyid") + ";nsrsbh=" + JsonRowValue(row, "nsrsbh") +
                        ";qymc=" + JsonRowValue(row, "qymc"));
    return true;
}

// Both Load methods end here, after a failed load as well, so the name published is whatever name_
// holds by then. The flag is set only when the kind of the object fits the program.
void TBaseAgencyMgrImpl::FinishLoad() {
    if (PublishMainEntityName(IsAccounting(), name_)) basalt::SetgbAgencyVerExist(true);
}

// ----- agency -----------------------------------------------------------------

TAgentImp::TAgentImp(const std::string& id) : TBaseAgencyMgrImpl(false) { Load(id); }

// An empty id keeps the one from before, so Load("") reads the same agency again. If the service
// fails, the fields keep their earlier values and only loaded_ and error_ change.
bool TAgentImp::Load(const std::string& id) {
    if (!id.empty()) id_ = id;
    // p serves both ways: it carries the id to the service and afterwards holds the agency's
    // values or, on failure, the message.
    std::string p = portal::SetFuncParamsValue("", "qyid", id_);
    const bool ok = GetOrvixAccountImp()->GetAgent(p) == 0;
    loaded_ = ok;
    error_ = ok ? std::string() : portal::GetFuncParamsValue(p, "ResultMsgStr");
    if (ok) {
        auto v = [&](const char* key) { return portal::GetFuncParamsValue(p, key); };
        code_ = v("nsrsbh");
        name_ = v("qymc");
        taxOffice_ = v("ssgsswjgdm");
        legalPerson_ = v("fddbrmc");
        phone_ = v("bsylxhm");
        postCode_ = v("postCode");
        address_ = v("yydz");
        region_ = v("ssdxzqhdm");
    }
    FinishLoad();
    return ok;
}

// Sends the fields by name in one parameter text. After the call the same text holds the service's
// answer, from which the message is taken if the result is not 0.
bool TAgentImp::Save() {
    std::string p;
    auto put = [&](const char* key, const std::string& value) { p = portal::SetFuncParamsValue(p, key, value); };
    put("qyid", id_);
    put("nsrsbh", code_);
    put("qymc", name_);
    // Stored under the key Load reads, so the tax office survives a round trip.
    put("ssgsswjgdm", taxOffice_);
    put("fddbrmc", legalPerson_);
    put("bsylxhm", phone_);
    put("postCode", postCode_);
    put("yydz", address_);
    const bool ok = GetOrvixAccountImp()->ChangeAgent(p) == 0;
    if (!ok) error_ = portal::GetFuncParamsValue(p, "ResultMsgStr");
    PublishMainEntityName(false, name_);
    return ok;
}

// ----- accounting user ------------------------------------------------------

TAccountIngImp::TAccountIngImp(const std::string& id) : TBaseAgencyMgrImpl(true) { Load(id); }

// There are two sources. If the user data has a SERVPERSONID, the fields come from there, the id
// argument is ignored, no service is called and the load counts as successful. Otherwise the
// service is asked by user id.
bool TAccountIngImp::Load(const std::string& id) {
    const portal::TDataVO* user = basalt::GetUserInfoVO();
    bool ok = true;
    if (!user->getStringParameter("SERVPERSONID", "").empty()) {
        id_ = user->getStringParameter("PERSONID", "");
        phone_ = user->getStringParameter("DHHM", "");
        name_ = user->getStringParameter("CZY_MC", "");
        code_ = user->getStringParameter("SFZHM", "");
        address_ = user->getStringParameter("ZZ", "");
        // The user bag has no region: the region keeps the one loaded before.
    } else {
        // As for an agency, an empty id means the one already held.
        if (!id.empty()) id_ = id;
        std::string p = portal::SetFuncParamsValue("", "userID", id_);
        ok = GetOrvixAccountImp()->GetAccounting(p) == 0;
        error_ = ok ? std::string() : portal::GetFuncParamsValue(p, "ResultMsgStr");
        if (ok) {
            auto v = [&](const char* key) { return portal::GetFuncParamsValue(p, key); };
            phone_ = v("mobile");
            name_ = v("xm");
            code_ = v("IDCard");
            region_ = v("regionCode");
            address_ = v("address");
        }
        // Applies after a failed query too, so that an entity without a name is published under
        // the signed-in user's name.
        if (name_.empty()) name_ = basalt::GetCurUserInfo().userName;
    }
    reserved_.clear();
    loaded_ = ok;
    FinishLoad();
    return ok;
}

bool TAccountIngImp::Save() {
    std::string p;
    auto put = [&](const char* key, const std::string& value) { p = portal::SetFuncParamsValue(p, key, value); };
    // The account is that of the signed-in user and not a field of this object; both requests
    // below must name the same one.
    const std::string account = basalt::GetCurUserInfo().userName;
    put("userID", id_);
    put("mobile", phone_);
    put("account", account);
    put("xm", name_);
    put("IDCard", code_);
    put("regionCode", region_);
    put("address", address_);
    const std::string yzm = GetParam("PhoneYZM");
    // The two extra values go along only if a caller has set "PhoneYZM" through SetParam
    // beforehand; without it the request leaves them out altogether.
    if (!yzm.empty()) {
        put("SyncType", "0");
        put("Sjyzm", yzm);
    }
    auto service = GetOrvixAccountImp();
    bool ok = service->ChangeAccounting(p) == 0;
    if (!ok) {
        error_ = portal::GetFuncParamsValue(p, "ResultMsgStr");
    } else {
        // The account's display name is changed only once the user record has been accepted. The
        // result of Save is that of ChangeAccounting alone.
        std::string info = portal::SetFuncParamsValue("", "account", account);
        info = portal::SetFuncParamsValue(info, "accountName", name_);
        service->ChangeAccountInfo(info);
    }
    PublishMainEntityName(true, name_);
    return ok;
}

}  // namespace keelhub
