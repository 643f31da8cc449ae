// The portal side the sub-applications' platform manager reads.
#include "portal/shell/app/portal_companies.h"

#include <QCoreApplication>
#include <QThread>

#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/basalt/log.h"
#include "platform/basalt/portal_side.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "contracts/portal/company_intf.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/dllwrap/base_dll.h"

namespace harrowport {
namespace {

constexpr const char* kPortalConnection = "MainAppCon";
constexpr const char* kColumns[] = {"QYID", "QYSBH", "QYMC", "XZQHDM", "SSSWJG", "SHXYDM"};

// The module library's company service with the caller's reference; null
// with the reason in the debug log.
svc::Ref<portal::ICompanyInterface> CompanyService() {
    TCompanyMgr* mgr = GetCompanyMgr();
    if (!mgr || !mgr->Load() || !mgr->NewCompanyMgrService) {
        basalt::WriteDebugLog("[PortalTaxClerks]模块库未提供企业服务：" + (mgr ? mgr->LastError() : std::string()));
        return {};
    }
    using NewService = portal::ICompanyInterface* (*)();
    return svc::Ref<portal::ICompanyInterface>::Attach(reinterpret_cast<NewService>(mgr->NewCompanyMgrService)());
}

// The portal company a new tax clerk belongs to: the one named when the
// portal has it, else the portal's current company (a sub-application names
// its own company's number, which the portal does not know).
std::string ClerkCompany(const std::string& qyid) {
    std::vector<std::string> companies;
    std::string message;
    if (!qyid.empty() && ReadPortalCompanies(companies, message))
        for (const auto& c : companies)
            if (portal::GetFuncParamsValue(c, "QYID") == qyid) return qyid;
    return basalt::GetCurCompanyInfo().companyID;
}

// The logged-in operator's own person, which a sub-application's filer
// never rewrites.
bool IsOperatorsOwnPerson(const std::string& user) {
    return !user.empty() && basalt::GetUserInfoVO()->getStringParameter("USERID", "") == user;
}

int GetTaxClerk(std::string& user) {
    auto service = CompanyService();
    if (!service) return -1;
    std::string mobile, name, address, unused;
    if (service->GetTaxPersonInfo(user, mobile, name, address, unused) != 0 || user.empty() ||
        IsOperatorsOwnPerson(user)) {
        user.clear();
        return 1;
    }
    return 0;
}

int AddTaxClerk(const std::string& params, const std::string& mobile, const std::string& qyid,
                const std::string& userCode, const std::string& userName, const std::string& address,
                std::string& user) {
    auto service = CompanyService();
    auto users = svc::QueryIntf<portal::ICompanyUserInterface>(service);
    if (!users) return -1;
    std::string answer = params;
    const int result = users->RegisterTaxPersonUser(mobile, "", userName, userCode, "", ClerkCompany(qyid), answer, user);
    if (result != 0) {
        basalt::WriteDebugLog("[PortalTaxClerks]新增办税员失败：" + portal::GetFuncParamsValue(answer, "ResultMsgStr"));
        return result;
    }
    // The registration takes no address: the new clerk's record gets it
    // alone, and he stays with his company. The clerk is added either way.
    if (!address.empty()) {
        std::string changed = params;
        if (users->ModifyUserAddress(user, address, changed) != 0)
            basalt::WriteDebugLog("[PortalTaxClerks]办税员联系地址未写入：" +
                                  portal::GetFuncParamsValue(changed, "ResultMsgStr"));
    }
    return 0;
}

int UpdateTaxClerk(const std::string& user, const std::string& mobile, const std::string& name,
                   const std::string& userCode, const std::string& address, const std::string& params) {
    if (IsOperatorsOwnPerson(user)) {
        basalt::WriteDebugLog("[PortalTaxClerks]办税员是当前操作员本人，不予修改");
        return -1;
    }
    auto service = CompanyService();
    auto users = svc::QueryIntf<portal::ICompanyUserInterface>(service);
    if (!users) return -1;
    std::string answer = params;
    const int result = users->ModifyUser(user, mobile, "", name, userCode, address, answer);
    if (result != 0)
        basalt::WriteDebugLog("[PortalTaxClerks]修改办税员失败：" + portal::GetFuncParamsValue(answer, "ResultMsgStr"));
    return result;
}

// A sub-application's company caption (kind 1: the company it logged into)
// in the status line's "当前操作企业", on the window's own thread.
void ShowFrameCompanyCaption(const std::string& caption, int kind) {
    if (kind != 1) {
        basalt::WriteDebugLog("[SetFrameCompanyCaption]门户未提供标题类型" + std::to_string(kind) + "：" + caption);
        return;
    }
    auto show = [caption] { GetAppFrameWork().ShowCompanyName(caption); };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        show();
    else
        QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
}

// The taxpayer number of the portal company under the key (its QYID).
std::string CompanyNumber(const std::string& key, std::string& message) {
    std::vector<std::string> companies;
    if (!ReadPortalCompanies(companies, message)) return {};
    for (const auto& c : companies)
        if (!key.empty() && portal::GetFuncParamsValue(c, "QYID") == key) return portal::GetFuncParamsValue(c, "QYSBH");
    message = "门户没有企业[" + key + "]";
    return {};
}

// Takes the value of name from data into field when data names it.
template <class Field>
void TakeValue(const std::string& data, const char* name, Field& field) {
    if (portal::DeleteFuncParamsKeyValue(data, name) != data) field.Set(portal::GetFuncParamsValue(data, name));
}

// A sub-application's company names, address and contacts into the portal's
// record of the company; what the text does not name stays.
bool WriteCompanyBase(const std::string& key, const std::string& data, std::string& message) {
    const std::string number = CompanyNumber(key, message);
    if (number.empty()) return false;
    auto service = CompanyService();
    if (!service) {
        message = "模块库未提供企业服务";
        return false;
    }
    portal::TCompanyMainInfo rec{};
    if (service->GetCompanyInfo(number, rec) != 0) {
        message = "读取门户企业[" + number + "]失败";
        return false;
    }
    portal::TCompanyBaseInfo& b = rec.base;
    TakeValue(data, "QYMC", b.QYMC);
    TakeValue(data, "FDDBRMC", b.FDDBRMC);
    TakeValue(data, "CWFZR", b.CWFZR);
    TakeValue(data, "ZCDZ", b.ZCDZ);
    TakeValue(data, "YZBM", b.YZBM);
    TakeValue(data, "EMAIL", b.EMAIL);
    TakeValue(data, "QYDHHM", b.QYDHHM);
    TakeValue(data, "HYDM", b.HYDM);
    TakeValue(data, "HYMC", b.HYMC);
    TakeValue(data, "QYDJXH", b.QYDJXH);
    if (service->UpdateCompanyInfo(number, rec) != 0) {
        message = "门户未能保存企业[" + number + "]的基础信息";
        return false;
    }
    return true;
}

// The sub-application's tax-office data of the company into the portal's
// local-tax record of it.
bool WriteCompanyTaxOffice(const std::string& key, const std::string& data, std::string& message) {
    const std::string number = CompanyNumber(key, message);
    if (number.empty()) return false;
    auto service = CompanyService();
    if (!service) {
        message = "模块库未提供企业服务";
        return false;
    }
    portal::TCompanyDSInfo rec{};
    if (service->GetCompanyDsInfo(number, rec) != 0) {
        message = "读取门户企业[" + number + "]的税务信息失败";
        return false;
    }
    TakeValue(data, "KJYWRMC", rec.KJYWRMC);
    TakeValue(data, "KJYWRBM", rec.KJYWRBM);
    TakeValue(data, "NSRSBH", rec.NSRSBH);
    TakeValue(data, "ZGSWJG", rec.ZGSWJG);
    TakeValue(data, "ZGSWJGMC", rec.ZGSWJGMC);
    TakeValue(data, "YZBM", rec.YZBM);
    TakeValue(data, "DZ", rec.DZ);
    TakeValue(data, "DH", rec.DH);
    TakeValue(data, "DZXX", rec.DZXX);
    TakeValue(data, "CWFZR", rec.CWFZR);
    TakeValue(data, "FRDB", rec.FRDB);
    TakeValue(data, "DJZCLX", rec.DJZCLX);
    TakeValue(data, "DJZCLXMC", rec.DJZCLXMC);
    TakeValue(data, "HY", rec.HY);
    TakeValue(data, "HYMC", rec.HYMC);
    TakeValue(data, "SBYF", rec.SBYF);
    TakeValue(data, "GSGBZE", rec.GSGBZE);
    TakeValue(data, "SFSS", rec.SFSS);
    TakeValue(data, "GXSJ", rec.GXSJ);
    TakeValue(data, "GXBZ", rec.GXBZ);
    if (service->UpdateCompanyDsInfo(number, rec) != 0) {
        message = "门户未能保存企业[" + number + "]的税务信息";
        return false;
    }
    return true;
}

// The module library's change of a company's taxpayer number (it runs the
// change tool, which closes the program when it succeeds).
int ChangeCompanyTaxNumber(const std::string& oldNumber, const std::string& newNumber, std::string& params) {
    TCompanyMgr* mgr = GetCompanyMgr();
    if (!mgr || !mgr->Load() || !mgr->ChangeNsrsbh) {
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", "模块库未提供纳税人识别号变更");
        basalt::WriteDebugLog("[ChangeCompanyTaxNumber]模块库未提供纳税人识别号变更：" +
                              (mgr ? mgr->LastError() : std::string()));
        return -1;
    }
    using Change = int (*)(const char*, const char*, char*);
    portal::TParamsBuffer buffer(params, portal::kExportBufferSize);
    if (!buffer.Data()) return -1;
    const int ret = reinterpret_cast<Change>(mgr->ChangeNsrsbh)(oldNumber.c_str(), newNumber.c_str(), buffer.Data());
    params = buffer.Text();
    return ret == 0 ? 0 : -1;
}

}  // namespace

bool ReadPortalCompanies(std::vector<std::string>& companies, std::string& message) {
    companies.clear();
    std::string error;
    auto con = basalt::GetDBConnection(kPortalConnection, error);
    if (!con) {
        message = "门户数据库未连接：" + error;
        return false;
    }
    auto q = con->CreateQuery();
    if (!q->Open("SELECT QYID, QYSBH, QYMC, XZQHDM, SSSWJG, SHXYDM FROM Orvix_QYKZXX ORDER BY QYID")) {
        message = "读取门户企业失败：" + q->LastError();
        return false;
    }
    for (; !q->Eof(); q->Next()) {
        std::string text;
        for (const char* column : kColumns) text = portal::SetFuncParamsValue(text, column, q->FieldByName(column)->AsString());
        companies.push_back(std::move(text));
    }
    return true;
}

void WirePortalSide() {
    basalt::SetPortalCompaniesReader(ReadPortalCompanies);
    basalt::SetPortalTaxClerks({GetTaxClerk, AddTaxClerk, UpdateTaxClerk});
    basalt::SetFrameCompanyCaptionRoutine(ShowFrameCompanyCaption);
    basalt::SetPortalCompanyWriters({WriteCompanyBase, WriteCompanyTaxOffice, ChangeCompanyTaxNumber});
    basalt::SetPortalStateFlag(false);
}

void PortalHomeShown() {
    static bool shownOnce = false;
    if (shownOnce) return;
    shownOnce = true;
    basalt::SetPortalStateFlag(true);
}

}  // namespace harrowport
