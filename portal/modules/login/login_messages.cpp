// Messages of the login form and its door to the province's online login.
#include "portal/modules/login/login_messages.h"

#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "portal/modules/login/session.h"
#include "portal/modules/onlinelogin/online_login_factory.h"

namespace keelhub {
namespace {

constexpr char kOnlineMissing[] = "[70018601]在线登录：未配置可用的在线登录（LoginType）";

}  // namespace

std::string LoginMessageText(int msgNo) { return basalt::GetMsgA(msgNo, "", "", 0); }

void LoginInforMsg(int msgNo) { basalt::InforMsgA(msgNo, "", "", 0); }

void LoginInfoBox(const std::string& text) { basalt::InfoMsgBox(text, 0); }

TOnlineOutcome RunOnlineLogin(const std::string& user, const std::string& password, const std::string& yzm) {
    TOnlineOutcome out;
    svc::Ref<IOnlineLogin> login = GetPrivilegeOnlineLogin();
    if (!login) {
        out.error = kOnlineMissing;
        return out;
    }
    if (!yzm.empty()) login->SetYZM(yzm);
    out.code = login->Login(user, password);
    if (out.code != 0) {
        out.error = login->GetErrMsg();
        return out;
    }
    TSharedCompanyList list = login->GetCompanyList();
    out.companyCount = list ? static_cast<int>(list->size()) : 0;
    out.companyJson = login->GetCompanyListJson();
    return out;
}

bool OnlineYZMSent() {
    svc::Ref<IOnlineLogin> login = GetPrivilegeOnlineLogin();
    return login && login->IsYZMSent();
}

bool RequestOnlineYZM(const std::string& user, const std::string& password, std::string& error) {
    FreeOnlineLogin();
    svc::Ref<IOnlineLogin> login = GetPrivilegeOnlineLogin();
    if (!login) {
        error = kOnlineMissing;
        return false;
    }
    if (login->GetYZM(user, password)) return true;
    error = login->GetErrMsg();
    return false;
}

void EnsureOnlineLoginRunner() {
    SetOnlineLoginRunner([](const std::string& user, const std::string& password) {
        TOnlineOutcome o = RunOnlineLogin(user, password, "");
        TOnlineLoginResult r;
        r.code = o.code;
        r.errMsg = o.error;
        r.companyCount = o.companyCount;
        r.companyListJson = o.companyJson;
        return r;
    });
}

}  // namespace keelhub
