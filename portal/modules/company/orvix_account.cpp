// The account service over the account component: the wrapped call of the
// six call forms, the check string, the token and the process's one
// instance.
#include "portal/modules/company/orvix_account_imp.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/db_mysql.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/proc/ostrafel.h"
#include "portal/common/products.h"

namespace keelhub {
namespace {

constexpr const char* kAccountProductCode = "07390100010000";
constexpr const char* kSyncPluginGuid = "{F6111795-1A82-4EC7-8C39-3D712883E06D}";

// The account store's own connection to the office's server, beside the
// portal's: its transactions run apart from those the portal holds open.
constexpr const char* kAccountServerConnection = "OrvixAccountCon";

std::mutex g_accountImpLock;
std::shared_ptr<IOrvixAccountInterFace> g_accountImp;
// The making started by OpenOrvixAccountImpBeside; waited for before the
// module goes (its thread runs the module's code).
std::mutex g_accountOpeningLock;
std::future<void> g_accountOpening;

// The portal database's kind: that of its open connection, else the one its
// connection configuration names; empty when neither is known yet.
std::string PortalDatabaseKind() {
    std::string error;
    if (std::string kind = basalt::GetDBType("MainAppCon", error); !kind.empty()) return kind;
    const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo();
    if (!frame) return {};
    std::vector<std::string> names, captions, kinds, paths;
    std::string message;
    if (!basalt::GetADOConNamePath(frame->appCode, names, captions, kinds, paths, message)) return {};
    for (size_t i = 0; i < names.size() && i < kinds.size(); ++i)
        if (winsys::SameText(names[i], "MainAppCon")) return kinds[i];
    return {};
}

// A buffer of a fixed size that the component may write into: the text,
// then a zero (the component ends what it writes with one, and the last
// byte is one too). The rest is left as it comes: a list buffer is five
// megabytes, and clearing it took a thousand fresh pages at every call, two
// calls before the login form shows.
struct AccountBuffer {
    std::unique_ptr<char[]> bytes;
    size_t size;
    char* address;
    AccountBuffer(const std::string& text, size_t n) : bytes(new char[n]), size(n) {
        const size_t used = std::min(text.size(), n - 1);
        std::memcpy(bytes.get(), text.data(), used);
        bytes[used] = '\0';
        bytes[n - 1] = '\0';
        address = bytes.get();
    }
    std::string Text() const { return std::string(bytes.get(), strnlen(bytes.get(), size)); }
};

}  // namespace

std::string AccountPasswordDigest(const std::string& text) { return quorlin::Md5Hex(text); }

TOrvixAccountInterfaceImp::TOrvixAccountInterfaceImp(const std::string& componentFile) {
    componentPath_ = componentFile.empty()
                         ? portal::GetInstallPath(kAccountProductCode, basalt::GetAppPath() + "Quorlin.dll")
                         : componentFile;
    std::string error;
    if (!winsys::FindModuleFile(componentPath_).empty()) module_ = winsys::LoadModule(componentPath_, &error);
    if (!module_) basalt::WriteDebugLog("[TOrvixAccountInterfaceImp]账户组件未提供：" + componentPath_ + " " + error);
    syncDirection_ = basalt::GetSysConfigParam("individuation", "PhoneVerifyType", "0");
}

TOrvixAccountInterfaceImp::~TOrvixAccountInterfaceImp() {
    if (module_) winsys::FreeModule(module_);
}

std::string TOrvixAccountInterfaceImp::AccountTypeCode(const std::string& code) {
    if (code == "200") return "3";
    if (code == "100") return "2";
    if (code == "50") return "1";
    return "0";
}

int TOrvixAccountInterfaceImp::Call(const char* exportName, Form form, std::string& params, std::string* list,
                                    const std::string& key, const std::string& first, const std::string& second,
                                    bool sync) {
    const std::string typeCode = AccountTypeCode(basalt::GetAppVerTypeCode());
    const std::string checkKey = quorlin::AccountCheckKey();
    void* entry = module_ ? winsys::GetExport(module_, exportName) : nullptr;
    if (!entry) return kAccountCallFailed;

    std::string request = params;
    if (form != Form::F) {
        request = portal::SetFuncParamsValue(request, "SyncDirection", syncDirection_);
        std::string token;
        GetCurToken(token);
        request = portal::SetFuncParamsValue(request, "token", token);
    }
    const size_t paramSize = form == Form::E ? quorlin::kCheckUserBufferSize : quorlin::kParamBufferSize;
    if (request.size() + 1 > paramSize) {
        // The component's buffer is fixed; a longer request would be cut.
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", "请求参数超出账户组件缓冲区长度，已拒绝");
        return kAccountCallFailed;
    }
    const std::string check = quorlin::MakeCheckString(checkKey);
    AccountBuffer paramBuf(request, paramSize);
    AccountBuffer checkBuf(check, check.size() + 1);
    std::unique_ptr<AccountBuffer> listBuf;
    if (form == Form::B || form == Form::C) listBuf = std::make_unique<AccountBuffer>("", quorlin::kListBufferSize);

    int result = kAccountCallFailed;
    try {
        switch (form) {
            case Form::A:
            case Form::F:
                result = reinterpret_cast<quorlin::FormA>(entry)(typeCode.c_str(), &checkBuf.address,
                                                                 &paramBuf.address);
                break;
            case Form::B:
                result = reinterpret_cast<quorlin::FormB>(entry)(typeCode.c_str(), &checkBuf.address,
                                                                 &listBuf->address, &paramBuf.address);
                break;
            case Form::C:
                result = reinterpret_cast<quorlin::FormC>(entry)(typeCode.c_str(), key.c_str(), &checkBuf.address,
                                                                 &listBuf->address, &paramBuf.address);
                break;
            case Form::D:
                result = reinterpret_cast<quorlin::FormD>(entry)(typeCode.c_str(), &checkBuf.address, first.c_str(),
                                                                 second.c_str(), &paramBuf.address);
                break;
            case Form::E:
                result = reinterpret_cast<quorlin::FormE>(entry)(typeCode.c_str(), first.c_str(), second.c_str(),
                                                                 &checkBuf.address, &paramBuf.address);
                break;
        }
    } catch (...) {
        result = kAccountCallFailed;
    }
    // The component answers with a check string of its own; an answer that
    // does not carry a valid one is not the component's.
    if (!quorlin::VerifyCheckString(checkBuf.Text(), checkKey)) {
        params = portal::SetFuncParamsValue(request, "ResultMsgStr", "账户组件应答校验失败");
        return quorlin::kBadCheckString;
    }
    params = paramBuf.Text();
    if (list && listBuf) *list = listBuf->Text();
    if (sync && result == 0) StartSync();
    return result;
}

void TOrvixAccountInterfaceImp::StartSync() {
    if (syncStarter_) {
        syncStarter_();
        return;
    }
    const std::string dir = basalt::GetAppPath();
    const std::string plugin = dir + "Marlowet.dll";
    if (winsys::FindModuleFile(plugin).empty()) return;
    std::string text;
    portal::TOstrafel::StartTask(plugin, dir + "Marlowet.plg", kSyncPluginGuid, text);
}

#define ACCOUNT_FORM_A(name, sync) \
    int TOrvixAccountInterfaceImp::name(std::string& params) { return Call(#name, Form::A, params, nullptr, {}, {}, {}, sync); }
#define ACCOUNT_FORM_B(name) \
    int TOrvixAccountInterfaceImp::name(std::string& list, std::string& params) { return Call(#name, Form::B, params, &list); }
#define ACCOUNT_FORM_C(name)                                                                                  \
    int TOrvixAccountInterfaceImp::name(const std::string& key, std::string& list, std::string& params) {     \
        return Call(#name, Form::C, params, &list, key);                                                      \
    }

ACCOUNT_FORM_A(SetServerInfo, false)
ACCOUNT_FORM_A(SetZTPassword, false)
ACCOUNT_FORM_A(AddUser, true)
ACCOUNT_FORM_A(GetUserInfoEx, false)
ACCOUNT_FORM_B(GetAccountList)
ACCOUNT_FORM_C(GetUserList)
ACCOUNT_FORM_A(AddAccount, false)
ACCOUNT_FORM_A(LogOutAccount, false)
ACCOUNT_FORM_A(DelUser, true)
ACCOUNT_FORM_A(ClearUser, false)
ACCOUNT_FORM_A(GetUser, false)
ACCOUNT_FORM_A(ChangSysUserPassword, false)
ACCOUNT_FORM_A(ChangeAccountPassword, true)
ACCOUNT_FORM_A(ChangeAccountInfo, false)
ACCOUNT_FORM_A(ChangeUserInfo, true)
ACCOUNT_FORM_C(GetCompanyQYID)
ACCOUNT_FORM_A(GetCompanyNum, false)
ACCOUNT_FORM_A(AddCompany, false)
ACCOUNT_FORM_A(AddAccountCompany, true)
ACCOUNT_FORM_A(AddAgentCompany, true)
ACCOUNT_FORM_B(GetCompanyList)
ACCOUNT_FORM_C(GetAccountCompanyList)
ACCOUNT_FORM_C(GetAgentCompanyList)
ACCOUNT_FORM_A(GetCompany, false)
ACCOUNT_FORM_A(ChangeCompany, false)
ACCOUNT_FORM_A(DelCompany, true)
ACCOUNT_FORM_A(ClearCompany, false)
ACCOUNT_FORM_A(SyncCompany, false)
ACCOUNT_FORM_A(AddAccounting, true)
ACCOUNT_FORM_B(GetAccountingList)
ACCOUNT_FORM_A(GetAccounting, false)
ACCOUNT_FORM_A(ChangeAccounting, true)
ACCOUNT_FORM_A(AddAgent, true)
ACCOUNT_FORM_B(GetAgentList)
ACCOUNT_FORM_A(GetAgent, false)
ACCOUNT_FORM_A(ChangeAgent, true)
ACCOUNT_FORM_A(AddOrganization, false)
ACCOUNT_FORM_C(GetOrganizationlist)
ACCOUNT_FORM_A(GetOrganization, false)
ACCOUNT_FORM_A(ChangeOrganization, false)
ACCOUNT_FORM_A(DelOrganization, false)
ACCOUNT_FORM_A(AddPost, false)
ACCOUNT_FORM_C(GetPostList)
ACCOUNT_FORM_A(GetPost, false)
ACCOUNT_FORM_A(ChangePost, true)
ACCOUNT_FORM_A(DelPost, false)
ACCOUNT_FORM_B(GetUserGXList)
ACCOUNT_FORM_A(AddUserGX, true)
ACCOUNT_FORM_A(DelUserGX, true)
ACCOUNT_FORM_A(GetAccount, false)
ACCOUNT_FORM_A(GetMobileYZM, false)
ACCOUNT_FORM_A(CheckMobileYZM, false)
ACCOUNT_FORM_A(BatchAccountAppUpdate, true)
ACCOUNT_FORM_B(GetAccountAppList)
ACCOUNT_FORM_A(CloseDB, false)
ACCOUNT_FORM_A(ClearErrMobileInfo, false)

int TOrvixAccountInterfaceImp::CheckUser(const std::string& userName, const std::string& password,
                                         std::string& params) {
    return Call("CheckUser", Form::E, params, nullptr, {}, userName, password);
}

int TOrvixAccountInterfaceImp::InitDB(std::string& params, const std::string& firstText,
                                      const std::string& secondText) {
    return Call("InitDB", Form::D, params, nullptr, {}, firstText, secondText);
}

int TOrvixAccountInterfaceImp::GenerateToken(std::string& params) { return Call("GenerateToken", Form::F, params); }

void TOrvixAccountInterfaceImp::GetToken(const std::string& nsrsbh, const std::string& nickName,
                                         const std::string& password, const std::string& position,
                                         const std::string& serverTime, std::string& token) {
    token.clear();
    std::string params = portal::SetFuncParamsValue("", "nsrsbh", nsrsbh);
    params = portal::SetFuncParamsValue(params, "nickname", nickName);
    params = portal::SetFuncParamsValue(params, "password", password);
    params = portal::SetFuncParamsValue(params, "position", position);
    params = portal::SetFuncParamsValue(params, "serverTime", serverTime);
    if (GenerateToken(params) == 0) token = portal::GetFuncParamsValue(params, "token");
}

void TOrvixAccountInterfaceImp::GetCurToken(std::string& token) {
    std::string key;
    GetCurUserKey(key);
    GetToken(basalt::GetCurCompanyInfo().taxNumber, key, basalt::GetCurUserInfo().password, "", "", token);
}

void TOrvixAccountInterfaceImp::GetCurUserKey(std::string& key) {
    const basalt::CurUserInfo user = basalt::GetCurUserInfo();
    if (basalt::GetAppVerTypeCode() == "50" && !user.userKey.empty()) {
        key = user.userKey;
        return;
    }
    key = winsys::CutToGbkBytes(user.userName, 40) + "@" + basalt::GetCurMainCompany();
}

void TOrvixAccountInterfaceImp::GetMD5Str(const std::string& text, std::string& digest) {
    digest = AccountPasswordDigest(text);
}

void TOrvixAccountInterfaceImp::SYNCData() {
    auto fn = module_ ? winsys::GetExportAs<quorlin::FormVoid>(module_, "SYNCData") : nullptr;
    if (!fn) return;
    try {
        fn();
    } catch (...) {
    }
}

std::shared_ptr<IOrvixAccountInterFace> GetOrvixAccountImp() {
    std::lock_guard<std::mutex> lock(g_accountImpLock);
    if (!g_accountImp) {
        auto imp = std::make_shared<TOrvixAccountInterfaceImp>();
        g_accountImp = imp;
        // The account database lies in the portal's root ("Data/OrvixAccount.db"),
        // or, where the portal database is on a server, on that server, so
        // that every computer of the office has the same operators and
        // companies.
        std::string params = portal::SetFuncParamsValue("", "DBFileDir", basalt::GetAppPath());
        std::string error;
        if (basalt::GetDBType("MainAppCon", error) == "MYSQL") {
            // Never the local file instead: without the connection the
            // store stays closed and says why.
            if (!basalt::InitMySQLConLike(kAccountServerConnection, "MainAppCon", error))
                basalt::WriteDebugLog("账户数据的服务器连接失败：" + error);
            params = portal::SetFuncParamsValue(params, "DBConnection", kAccountServerConnection);
        }
        const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo();
        imp->InitDB(params, basalt::GetAppPath(), basalt::GetAppPath() + (frame ? frame->appCode : std::string()));
    }
    return g_accountImp;
}

void OpenOrvixAccountImpBeside() {
    std::lock_guard<std::mutex> opening(g_accountOpeningLock);
    if (g_accountOpening.valid()) return;
    {
        std::lock_guard<std::mutex> lock(g_accountImpLock);
        if (g_accountImp) return;
    }
    // The store on the office's server needs the portal's own connection
    // first; a kind not known yet is left to the first use as well.
    const std::string kind = PortalDatabaseKind();
    if (kind.empty() || winsys::SameText(kind, "MYSQL")) return;
    g_accountOpening = std::async(std::launch::async, [] {
        try {
            GetOrvixAccountImp();
        } catch (const std::exception& e) {
            basalt::WriteDebugLog(std::string("[OpenOrvixAccountImpBeside]") + e.what());
        }
    });
}

void SetOrvixAccountImp(std::shared_ptr<IOrvixAccountInterFace> service) {
    std::lock_guard<std::mutex> lock(g_accountImpLock);
    g_accountImp = std::move(service);
}

// A seam for tests: drops the account service so the next case makes its own.
void ReleaseOrvixAccountImp() {
    {
        std::lock_guard<std::mutex> opening(g_accountOpeningLock);
        if (g_accountOpening.valid()) g_accountOpening.get();
    }
    std::lock_guard<std::mutex> lock(g_accountImpLock);
    g_accountImp.reset();
}

}  // namespace keelhub
