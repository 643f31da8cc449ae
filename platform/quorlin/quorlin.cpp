// The account component's exports in their six call forms. Every call must
// carry a check string that verifies under the shared key, and gets one
// back; answers are written into the caller's buffers within their agreed
// sizes, and a reply that does not fit is refused, never cut.
#include <cstring>
#include <functional>
#include <string>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/quorlin/quorlin_api.h"
#include "platform/quorlin/quorlin_sms.h"
#include "platform/quorlin/quorlin_store.h"

namespace {

using quorlin::Store;

std::string BufferText(char** buffer, size_t size) {
    if (!buffer || !*buffer) return {};
    return std::string(*buffer, strnlen(*buffer, size));
}

bool WriteBuffer(char** buffer, size_t size, const std::string& text) {
    if (!buffer || !*buffer || text.size() + 1 > size) return false;
    std::memcpy(*buffer, text.data(), text.size());
    (*buffer)[text.size()] = '\0';
    return true;
}

// Runs one request: check string, open store, the operation, the answers.
int RunQuorlinCall(char** check, char** params, size_t paramSize, char** list,
                   const std::function<int(std::string& params, std::string& list)>& op) {
    std::string key = quorlin::AccountCheckKey();
    std::string text = BufferText(params, paramSize);
    std::string listText;
    int result = 0;
    if (!quorlin::VerifyCheckString(BufferText(check, quorlin::kCheckStringLength + 1), key)) {
        result = quorlin::kBadCheckString;
        text = portal::SetFuncParamsValue(text, "ResultMsgStr", "校验串无效");
    } else {
        try {
            result = op(text, listText);
        } catch (const std::exception& e) {
            result = quorlin::kStoreFailed;
            text = portal::SetFuncParamsValue(text, "ResultMsgStr", std::string("账户组件出错：") + e.what());
        }
    }
    if (list && !WriteBuffer(list, quorlin::kListBufferSize, listText)) {
        WriteBuffer(list, quorlin::kListBufferSize, "[]");
        if (result == 0) {
            result = quorlin::kRequestRefused;
            text = portal::SetFuncParamsValue(text, "ResultMsgStr", "列表超出缓冲区");
        }
    }
    if (!WriteBuffer(params, paramSize, text)) {
        if (result == 0) result = quorlin::kRequestRefused;
        WriteBuffer(params, paramSize, "ResultMsgStr=应答超出缓冲区;");
    }
    WriteBuffer(check, quorlin::kCheckStringLength + 1, quorlin::MakeCheckString(key));
    return result;
}

int NeedStore(std::string& params) {
    if (Store().IsOpen()) return 0;
    params = portal::SetFuncParamsValue(params, "ResultMsgStr", "账户数据库未打开");
    return quorlin::kNoDatabase;
}

// A change of a person that carries a verification code ("Sjyzm") goes
// through only when it is the code last sent to the person's new number.
int CheckGivenCode(std::string& params) {
    const std::string code = portal::GetFuncParamsValue(params, "Sjyzm");
    if (code.empty()) return 0;
    std::string check = portal::SetFuncParamsValue("", "mobile", portal::GetFuncParamsValue(params, "mobile"));
    check = portal::SetFuncParamsValue(check, "mobileYzm", code);
    const int result = quorlin::CheckMobileCode(check);
    if (result != 0)
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", portal::GetFuncParamsValue(check, "ResultMsgStr"));
    return result;
}

int ChangePerson(std::string& params) {
    const int refused = CheckGivenCode(params);
    return refused ? refused : Store().ChangeUserInfo(params);
}

}  // namespace

#define QUORLIN_FORM_A(name, expr)                                                                     \
    CORVANE_EXPORT int name(const char*, char** check, char** params) {                                \
        return RunQuorlinCall(check, params, quorlin::kParamBufferSize, nullptr,                       \
                              [&](std::string& p, std::string&) { return NeedStore(p) ? NeedStore(p) : (expr); }); \
    }
#define QUORLIN_FORM_B(name, expr)                                                                     \
    CORVANE_EXPORT int name(const char*, char** check, char** list, char** params) {                   \
        return RunQuorlinCall(check, params, quorlin::kParamBufferSize, list,                          \
                              [&](std::string& p, std::string& l) { return NeedStore(p) ? NeedStore(p) : (expr); }); \
    }
#define QUORLIN_FORM_C(name, expr)                                                                     \
    CORVANE_EXPORT int name(const char*, const char* key, char** check, char** list, char** params) {   \
        std::string k = corvane::ArgString(key);                                                       \
        return RunQuorlinCall(check, params, quorlin::kParamBufferSize, list,                          \
                              [&](std::string& p, std::string& l) { return NeedStore(p) ? NeedStore(p) : (expr); }); \
    }
#define QUORLIN_REFUSED_A(name)                                                                        \
    QUORLIN_FORM_A(name, (p = portal::SetFuncParamsValue(p, "ResultMsgStr", "账户组件未提供此操作"),    \
                          quorlin::kRequestRefused))

CORVANE_EXPORT int InitDB(const char*, char** check, const char* firstText, const char*, char** params) {
    std::string folder = corvane::ArgString(firstText);
    return RunQuorlinCall(check, params, quorlin::kParamBufferSize, nullptr, [&](std::string& p, std::string&) {
        std::string dir = portal::GetFuncParamsValue(p, "DBFileDir");
        return Store().Open(dir.empty() ? folder : dir, p);
    });
}

CORVANE_EXPORT int CheckUser(const char*, const char* userName, const char* password, char** check, char** params) {
    std::string user = corvane::ArgString(userName), pwd = corvane::ArgString(password);
    return RunQuorlinCall(check, params, quorlin::kCheckUserBufferSize, nullptr, [&](std::string& p, std::string&) {
        return NeedStore(p) ? NeedStore(p) : Store().CheckUser(user, pwd, p);
    });
}

CORVANE_EXPORT int GenerateToken(const char*, char** check, char** params) {
    return RunQuorlinCall(check, params, quorlin::kParamBufferSize, nullptr,
                          [&](std::string& p, std::string&) { return Store().GenerateToken(p); });
}

QUORLIN_FORM_A(CloseDB, (Store().Close(), 0))
QUORLIN_FORM_A(SetServerInfo, 0)
QUORLIN_FORM_A(GetAccount, Store().GetAccount(p))
QUORLIN_FORM_B(GetAccountList, Store().GetAccountList(l, p))
QUORLIN_FORM_A(AddAccount, Store().AddAccount(p))
QUORLIN_FORM_A(ChangeAccountInfo, Store().ChangeAccountInfo(p))
QUORLIN_FORM_A(ChangeAccountPassword, Store().ChangeAccountPassword(p))
QUORLIN_FORM_A(ChangSysUserPassword, Store().ChangSysUserPassword(p))
QUORLIN_FORM_A(LogOutAccount, Store().LogOutAccount(p))
QUORLIN_FORM_A(GetUserInfoEx, Store().GetUserInfoEx(p))
QUORLIN_FORM_A(AddUser, Store().AddUser(p))
QUORLIN_FORM_A(AddAccounting, Store().AddUser(p))
QUORLIN_FORM_A(GetUser, Store().GetUser(p))
QUORLIN_FORM_A(GetAccounting, Store().GetUser(p))
QUORLIN_FORM_C(GetUserList, Store().GetUserList(k, l, p))
QUORLIN_FORM_B(GetAccountingList, Store().GetAccountingList(l, p))
QUORLIN_FORM_A(ChangeUserInfo, ChangePerson(p))
QUORLIN_FORM_A(ChangeAccounting, ChangePerson(p))
QUORLIN_FORM_A(DelUser, Store().DelUser(p, false))
QUORLIN_FORM_A(ClearUser, Store().DelUser(p, true))
QUORLIN_FORM_A(SetZTPassword, Store().SetZTPassword(p))
QUORLIN_FORM_A(AddPost, Store().AddPost(p))
QUORLIN_FORM_A(GetPost, Store().GetPost(p))
QUORLIN_FORM_C(GetPostList, Store().GetPostList(l, p))
QUORLIN_FORM_A(ChangePost, Store().ChangePost(p))
QUORLIN_FORM_A(DelPost, Store().DelPost(p))
QUORLIN_FORM_A(AddOrganization, Store().AddOrganization(p))
QUORLIN_FORM_A(GetOrganization, Store().GetOrganization(p))
QUORLIN_FORM_C(GetOrganizationlist, Store().GetOrganizationlist(k, l, p))
QUORLIN_FORM_A(ChangeOrganization, Store().ChangeOrganization(p))
QUORLIN_FORM_A(DelOrganization, Store().DelOrganization(p))
QUORLIN_FORM_A(AddCompany, Store().AddCompany(p, {}, {}))
QUORLIN_FORM_A(AddAccountCompany, Store().AddCompany(p, portal::GetFuncParamsValue(p, "userID"), {}))
QUORLIN_FORM_A(AddAgentCompany, Store().AddCompany(p, {}, portal::GetFuncParamsValue(p, "agentid")))
QUORLIN_FORM_A(AddAgent, (p = portal::SetFuncParamsValue(p, "qyType", "20"), Store().AddCompany(p, {}, {})))
QUORLIN_FORM_A(GetCompany, Store().GetCompany(p))
QUORLIN_FORM_A(GetAgent, Store().GetCompany(p))
QUORLIN_FORM_B(GetCompanyList, Store().GetCompanyList(l, p))
QUORLIN_FORM_B(GetAgentList, (p = portal::SetFuncParamsValue(p, "qyType", "20"), Store().GetCompanyList(l, p)))
QUORLIN_FORM_C(GetAccountCompanyList, Store().GetAccountCompanyList(k, l, p))
QUORLIN_FORM_C(GetAgentCompanyList, Store().GetAgentCompanyList(k, l, p))
QUORLIN_FORM_C(GetCompanyQYID, Store().GetCompanyQYID(k, l, p))
QUORLIN_FORM_A(ChangeCompany, Store().ChangeCompany(p))
QUORLIN_FORM_A(ChangeAgent, Store().ChangeCompany(p))
QUORLIN_FORM_A(DelCompany, Store().DelCompany(p, false))
QUORLIN_FORM_A(ClearCompany, Store().DelCompany(p, true))
QUORLIN_FORM_A(SyncCompany, 0)
QUORLIN_FORM_A(GetCompanyNum, Store().GetCompanyNum(p))
QUORLIN_FORM_A(AddUserGX, Store().AddUserGX(p))
QUORLIN_FORM_A(DelUserGX, Store().DelUserGX(p))
QUORLIN_FORM_B(GetUserGXList, Store().GetUserGXList(l, p))
QUORLIN_FORM_B(GetAccountAppList, Store().GetAccountAppList(l, p))
QUORLIN_FORM_A(BatchAccountAppUpdate, Store().BatchAccountAppUpdate(p))
QUORLIN_FORM_A(ClearErrMobileInfo, 0)
QUORLIN_FORM_A(GetMobileYZM, quorlin::SendMobileCode(p))
QUORLIN_FORM_A(CheckMobileYZM, quorlin::CheckMobileCode(p))
QUORLIN_REFUSED_A(SynAccount)
QUORLIN_REFUSED_A(AddAgentUser)
QUORLIN_REFUSED_A(CreateMobileAccount)
QUORLIN_REFUSED_A(CancelUserInfo)

CORVANE_EXPORT void SYNCData() {}
