// The privilege manager (password check, login variants, the current user in
// the user data) and the login session with the permission tree of the
// operator's role.
#include "portal/modules/login/session.h"

#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <random>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/common/date_time.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/modules/login/permit_tree.h"
#include "portal/modules/login/role_mgr.h"
#include "portal/modules/security/privilege_interface_mgr.h"

namespace keelhub {
namespace {

constexpr const char* kSessionKey = "TPSession";
constexpr auto kGrantLifetime = std::chrono::minutes(2);

struct AutoLoginGrant {
    std::string operatorCode;
    std::chrono::steady_clock::time_point expires;
};
std::mutex g_grantLock;
std::map<std::string, AutoLoginGrant> g_grants;

std::mutex g_onlineLock;
OnlineLoginRunner g_onlineRunner;

// The one session of the process; the user data holds only a reference, so
// it is withdrawn from there when the module goes away.
struct SessionOwner {
    std::unique_ptr<TPSessionImpl> session;
    ~SessionOwner() {
        if (!session) return;
        portal::TDataVO* user = basalt::GetUserInfoVO();
        if (user && user->getObjectParameter(kSessionKey, nullptr) == session.get()) user->delParameter(kSessionKey);
    }
};
SessionOwner& TheSessionOwner() {
    static SessionOwner owner;
    return owner;
}

portal::TDateTime SessionNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return portal::EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string SessionTimeText(portal::TDateTime value) {
    int y = 0, m = 0, d = 0;
    portal::DecodeDate(value, y, m, d);
    double fraction = value - static_cast<double>(static_cast<int64_t>(value));
    if (fraction < 0) fraction = -fraction;
    int minutes = static_cast<int>(fraction * 24 * 60 + 0.5);
    if (minutes >= 24 * 60) minutes = 24 * 60 - 1;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", y, m, d, minutes / 60, minutes % 60);
    return text;
}

std::string NewGrantText() {
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 32; ++i) text += hex[device() & 15];
    return text;
}

}  // namespace

uint8_t LoginKindOfCheckAnswer(int answer) {
    switch (answer) {
        case 15: return 0;
        case 39: return 1;
        case 38: return 3;
        default: return kLoginKindOther;
    }
}

std::string IssueAutoLoginGrant(const std::string& operatorCode) {
    if (operatorCode.empty()) return {};
    std::lock_guard<std::mutex> lock(g_grantLock);
    const auto now = std::chrono::steady_clock::now();
    for (auto it = g_grants.begin(); it != g_grants.end();)
        it = it->second.expires <= now ? g_grants.erase(it) : std::next(it);
    std::string grant = NewGrantText();
    g_grants[grant] = {operatorCode, now + kGrantLifetime};
    return grant;
}

bool ConsumeAutoLoginGrant(const std::string& grant, const std::string& operatorCode) {
    if (grant.empty()) return false;
    std::lock_guard<std::mutex> lock(g_grantLock);
    auto it = g_grants.find(grant);
    if (it == g_grants.end()) return false;
    const AutoLoginGrant entry = it->second;
    g_grants.erase(it);  // good once, whatever the outcome
    return entry.expires > std::chrono::steady_clock::now() && winsys::SameText(entry.operatorCode, operatorCode);
}

void ClearAutoLoginGrants() {
    std::lock_guard<std::mutex> lock(g_grantLock);
    g_grants.clear();
}

namespace {
std::mutex g_typedLock;
std::string g_typedPassword;
}  // namespace

void KeepTypedLoginPassword(const std::string& password) {
    std::lock_guard<std::mutex> lock(g_typedLock);
    g_typedPassword = password;
}

std::string TypedLoginPassword() {
    std::lock_guard<std::mutex> lock(g_typedLock);
    return g_typedPassword;
}

void SetOnlineLoginRunner(OnlineLoginRunner runner) {
    std::lock_guard<std::mutex> lock(g_onlineLock);
    g_onlineRunner = std::move(runner);
}

TPrivilegeMgr::TPrivilegeMgr(std::shared_ptr<IOrvixAccountInterFace> account)
    : operators_(std::make_unique<TOperatorMgr>(std::move(account))) {}

TPrivilegeMgr::~TPrivilegeMgr() = default;

bool TPrivilegeMgr::CheckLogin(TOperatorInfo& record, uint8_t& kind) {
    kind = kLoginKindOther;
    try {
        std::string params;
        const int answer =
            operators_->Account().CheckUser(record.base.account.Get(), record.base.password.Get(), params);
        if (answer != 0) {
            kind = LoginKindOfCheckAnswer(answer);
            return false;
        }
        if (!operators_->GetOperatorInfo(record.base.account.Get(), record)) {
            basalt::InfoMsgBox("获取操作员信息出错！");
            return false;
        }
        return true;
    } catch (const std::exception&) {
        kind = kLoginKindOther;
        return false;
    }
}

bool TPrivilegeMgr::LoginHandedOver(const std::string& code, const std::string& grant, TOperatorInfo& record,
                                    std::string& message) {
    ClearRecord(record);
    if (code.empty() || !ConsumeAutoLoginGrant(grant, code)) {
        message = "自动登录未获授权，请输入密码登录。";
        return false;
    }
    if (operators_->GetOperatorInfo(code, record)) return true;
    message = "获取操作员信息出错，可能该操作员不存在！";
    return false;
}

bool TPrivilegeMgr::Login(const std::string& code, const std::string& password, bool passwordIsDigest,
                          bool automatic, TOperatorInfo& record, std::string& message,
                          const std::string& autoLoginGrant) {
    ClearRecord(record);
    record.base.account.Set(code);
    if (!automatic) {
        // Digests compare as lower-case hex of the password's UTF-8 bytes.
        record.base.password.Set(passwordIsDigest ? winsys::AsciiLower(password) : AccountPasswordDigest(password));
        uint8_t kind = kLoginKindOther;
        if (CheckLogin(record, kind)) {
            // Only a typed password is tested again after login.
            if (!passwordIsDigest) basalt::GetUserInfoVO()->setStringParameter("Need_chkPwd", "1");
            else basalt::GetUserInfoVO()->delParameter("Need_chkPwd");
            KeepTypedLoginPassword(passwordIsDigest ? std::string() : password);
            return true;
        }
        GetLoginErrorMsg(kind, message);
        return false;
    }

    std::string target = GetPrevOperatorID("admin");
    if (target.empty()) target = code;
    if (!ConsumeAutoLoginGrant(autoLoginGrant, target)) {
        message = "自动登录未获授权，请输入密码登录。";
        return false;
    }
    portal::TDataVO* frame = basalt::GetMainFrameDataVO();
    const int loginMode = static_cast<int>(
        winsys::StrToInt64Def(basalt::GetSysConfigParam("individuation", "LoginMode", "0"), 0));
    const bool serverCheck = loginMode == 1 && !frame->FindParameter("DLCS_Token") &&
                             !frame->FindParameter("DLCS_TokenPath");
    if (!serverCheck) {
        if (operators_->GetOperatorInfo(target, record)) return true;
        message = "获取操作员信息出错，可能该操作员不存在！";
        basalt::InfoMsgBox(message);
        return false;
    }

    OnlineLoginRunner runner;
    {
        std::lock_guard<std::mutex> lock(g_onlineLock);
        runner = g_onlineRunner;
    }
    const std::string serverUser = frame->getStringParameter("DLCS_User", "");
    TOnlineLoginResult result;
    basalt::SplashStatus("正在进行服务端登录校验，请稍候。");
    if (runner) result = runner(serverUser, frame->getStringParameter("DLCS_password", ""));
    else result.errMsg = "服务端登录校验未提供";
    basalt::CloseSplash();
    if (result.code != 0) {
        basalt::WriteLog("OnlineLogin.Login Errcode:" + std::to_string(result.code) + ";LastErr:" + result.errMsg);
        message = result.errMsg.empty() ? std::string("服务端登录校验失败。") : result.errMsg;
        basalt::InfoMsgBox(message);
        DoCallUpgradeControl();
        return false;
    }
    if (result.companyCount <= 0) {
        message = "获取服务端企业列表为空，无法登录！";
        basalt::InfoMsgBox(message);
        DoCallUpgradeControl();
        return false;
    }
    frame->setIntParameter("onLineLoinQyCount", result.companyCount);
    frame->setStringParameter("onLineLoinQyList", result.companyListJson);
    WriteStrToFile(basalt::GetAppPath() + "Data/loginQylist.json", result.companyListJson);
    basalt::WriteDebugLog("onLineLoinQyList:" + result.companyListJson);
    // The server's user works as the local operator of that name; it never
    // becomes the installation's system account.
    if (!serverUser.empty() && operators_->GetOperatorInfo(serverUser, record) && !record.base.systemUser)
        return true;
    ClearRecord(record);
    message = "获取操作员信息出错，可能该操作员不存在！";
    basalt::InfoMsgBox(message);
    return false;
}

bool TPrivilegeMgr::SetGlobalUserInfo(const TOperatorInfo& record, bool withSession) {
    try {
        portal::TDataVO* user = basalt::GetUserInfoVO();
        user->setStringParameter("CZY_DM", record.base.account.Get());
        user->setStringParameter("CZY_MC", record.base.accountName.Get());
        user->setStringParameter("PWD", record.base.password.Get());
        user->setStringParameter("CZY_LB", record.role.JS_DM.Get());
        user->setStringParameter("JSM_MC", record.role.JS_MC.Get());
        user->setStringParameter("SSBM", record.person.departmentName.Get());
        user->setStringParameter("DESCRIPTION", record.base.describe.Get());
        user->setStringParameter("DHHM", record.person.mobile.Get());
        user->setStringParameter("EMAIL", record.person.email.Get());
        user->setStringParameter("ZZ", record.person.address.Get());
        user->setStringParameter("YXBZ", record.base.enabled ? "-1" : "0");
        user->setStringParameter("SFXZSJ", record.ext.SFXZSJ.Get());
        user->setDateTimeParameter("ZHDLSJ", record.ext.ZHDLSJ);
        user->setStringParameter("MAINID", record.base.mainID.Get());
        user->setStringParameter("USERID", record.person.userID.Get());
        user->setStringParameter("POSTID", record.person.postID.Get());
        user->setStringParameter("ORGID", record.person.orgID.Get());
        user->setStringParameter("XM", winsys::Trim(record.person.name.Get()));
        user->setStringParameter("XZQHDM", record.person.regionCode.Get());
        user->setStringParameter("SFZHM", record.person.IDCard.Get());
        user->setStringParameter("CW", record.person.title.Get());
        user->setStringParameter("SEX", record.person.sex.Get());
        user->setStringParameter("BIRTHDAY", record.person.birthday.Get());
        user->setStringParameter("QQ", record.person.qq.Get());
        // A typed password is never kept in the user data.
        user->delParameter("ORG_Pwd");
        if (withSession) {
            if (TPSessionImpl* session = CurrentSession()) {
                session->ReloadPermissions();
            } else {
                SessionOwner& owner = TheSessionOwner();
                owner.session = std::make_unique<TPSessionImpl>();
                user->setObjectParameter(kSessionKey, owner.session.get());
            }
        }
        return true;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[TPrivilegeMgr.SetGlobalUserInfo]") + e.what());
        return false;
    }
}

bool TPrivilegeMgr::InitGlobalUserInfo(const std::string& code, const std::string& mainID) {
    try {
        TOperatorInfo record;
        ClearRecord(record);
        if (!operators_->GetOperatorInfo(code, record, mainID)) return false;
        return SetGlobalUserInfo(record, true);
    } catch (const std::exception&) {
        return false;
    }
}

bool TPrivilegeMgr::ChangePassword(const std::string& code, const std::string& newCode, const std::string& oldDigest,
                                   const std::string& newDigest, std::string& messageText) {
    return operators_->ChangePassword(code, newCode, oldDigest, newDigest, messageText);
}

TPSessionImpl* CurrentSession() {
    return basalt::GetUserInfoVO()->getObjectAs<TPSessionImpl>(kSessionKey);
}

TCurrentUser GetCurrentUser() {
    portal::TDataVO* user = basalt::GetUserInfoVO();
    return {user->getStringParameter("CZY_DM", ""), user->getStringParameter("CZY_MC", ""),
            user->getStringParameter("CZY_LB", ""), user->getStringParameter("MAINID", ""),
            user->getStringParameter("USERID", "")};
}

TPSessionImpl::TPSessionImpl() : tree_(std::make_unique<TRolePermissions>()) { ReloadPermissions(); }
TPSessionImpl::~TPSessionImpl() = default;

bool TPSessionImpl::GetFlag() { return flag_; }
void TPSessionImpl::SetFlag(bool value) { flag_ = value; }
bool TPSessionImpl::ReadFlag() { return flag_; }

void TPSessionImpl::GetLastLoginText(std::string& text) {
    const portal::TDateTime value = basalt::GetUserInfoVO()->getDateTimeParameter("ZHDLSJ", 0);
    int y = 0, m = 0, d = 0;
    portal::DecodeDate(value, y, m, d);
    text = (y == 1899 && m == 12 && d == 30) ? std::string("——") : SessionTimeText(value);
}

void TPSessionImpl::StampLastLogin() {
    try {
        const std::string code = basalt::GetUserInfoVO()->getStringParameter("CZY_DM", "");
        if (code.empty()) return;
        const portal::TDateTime now = SessionNow();
        std::string error;
        // The row is optional (an operator added later has none): the stamp
        // makes it.
        TSimAdoQuery query(nullptr, true);
        if (ExecSimAdoQuery(kOperatorConnection, "SELECT CZY_DM FROM Orvix_CZYKZXX WHERE CZY_DM=?", query, error, true,
                            {code}) &&
            query.Eof()) {
            TSimAdoQuery insert(nullptr, true);
            ExecSimAdoQuery(kOperatorConnection, "INSERT INTO Orvix_CZYKZXX(CZY_DM, SFXZSJ, ZHDLSJ) VALUES(?, '0', ?)",
                            insert, error, false, {code, now});
            return;
        }
        TSimAdoQuery update(nullptr, true);
        ExecSimAdoQuery(kOperatorConnection, "UPDATE Orvix_CZYKZXX SET ZHDLSJ=? where CZY_DM=?", update, error, false,
                        {now, code});
    } catch (...) {
    }
}

portal::TDataVO* TPSessionImpl::GetUserInfoVO() { return basalt::GetUserInfoVO(); }

void TPSessionImpl::GetCompanyID(std::string& text) {
    text = basalt::GetCompanyInfoVO()->getStringParameter("QYID", "");
}

portal::TDataVO* TPSessionImpl::GetCompanyInfoVO() { return basalt::GetCompanyInfoVO(); }

bool TPSessionImpl::GetPermittedProducts(const std::string& text, std::vector<std::string>& list) {
    list.clear();
    portal::TDataVO* user = basalt::GetUserInfoVO();
    std::string companyID;
    GetCompanyID(companyID);
    if (text.empty() || user->getStringParameter("CZY_DM", "").empty() ||
        user->getStringParameter("CZY_LB", "").empty() || companyID.empty())
        return false;
    TCompPermit* company = tree_->FindCompany(companyID);
    if (!company) return false;
    for (int i = 0; i < company->Count(); ++i) list.push_back(static_cast<TAppPermit*>(company->GetItem(i))->ProductCode);
    return true;
}

bool TPSessionImpl::GetPermittedCompanies(std::vector<std::string>& list) {
    list.clear();
    for (int i = 0; i < tree_->Count(); ++i) list.push_back(static_cast<TCompPermit*>(tree_->GetItem(i))->QYID);
    return true;
}

int TPSessionImpl::GetPermittedCompanyCount() {
    std::vector<std::string> list;
    GetPermittedCompanies(list);
    return static_cast<int>(list.size());
}

portal::TAbstractPermit* TPSessionImpl::GetPermissions() { return tree_.get(); }

void TPSessionImpl::ReloadPermissions() {
    TRolesMgr roles;
    if (!roles.LoadRolePermissions(basalt::GetUserInfoVO()->getStringParameter("CZY_LB", ""), tree_.get()))
        basalt::Error("0", "[70018504]取用户权限范围出错。");
}

bool TPSessionImpl::AddCompany(const std::string& companyID) {
    if (tree_->FindCompany(companyID)) return false;
    TRolesMgr roles;
    std::string newID;
    const std::string role = basalt::GetUserInfoVO()->getStringParameter("CZY_LB", "");
    roles.AddPermissionNode(role, companyID, newID, "10", "0", companyID, companyID);
    if (newID.empty()) return false;
    return roles.LoadRolePermissions(role, tree_.get());
}

bool TPSessionImpl::RemoveCompany(const std::string& companyID) {
    TCompPermit* company = tree_->FindCompany(companyID);
    if (!company) return false;
    TRolesMgr roles;
    const std::string role = basalt::GetUserInfoVO()->getStringParameter("CZY_LB", "");
    if (IsBuiltInRole(role, true)) return roles.LoadRolePermissions(role, tree_.get());
    if (!roles.DeleteRolePermission(role, company->PermitID)) return false;
    return roles.LoadRolePermissions(role, tree_.get());
}

int DoCallUpgradeControl() {
    basalt::WriteDebugLog("begin DoCallUpgradeControl ");
    basalt::SplashStatus("正在检测升级，请稍候。");
    int result = 0;
    try {
        std::vector<char> buffer(10240, '\0');
        const std::string params = "NeedDownLoadErrHint=0";
        std::copy(params.begin(), params.end(), buffer.begin());
        result = CallUpgradeApp(buffer.data(), buffer.size());
    } catch (const std::exception& e) {
        basalt::WriteLog(std::string("DoCallUpgradeControl err :") + e.what());
        result = 0;
    }
    basalt::CloseSplash();
    basalt::WriteDebugLog("end DoCallUpgradeControl");
    return result;
}

}  // namespace keelhub
