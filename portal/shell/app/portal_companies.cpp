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
                const std::string& userCode, const std::string& userName, std::string& user) {
    auto service = CompanyService();
    auto users = svc::QueryIntf<portal::ICompanyUserInterface>(service);
    if (!users) return -1;
    std::string answer = params;
    const int result = users->RegisterTaxPersonUser(mobile, "", userName, userCode, "", ClerkCompany(qyid), answer, user);
    if (result != 0)
        basalt::WriteDebugLog("[PortalTaxClerks]新增办税员失败：" + portal::GetFuncParamsValue(answer, "ResultMsgStr"));
    return result;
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
    basalt::SetPortalStateFlag(false);
}

void PortalHomeShown() {
    static bool shownOnce = false;
    if (shownOnce) return;
    shownOnce = true;
    basalt::SetPortalStateFlag(true);
}

}  // namespace harrowport
