// The version store's identity, account, status and lock operations, and the
// process-wide registry of account links.
#include "portal/shell/cloud/file_ver_mgnt.h"

#include <pwd.h>
#include <unistd.h>

#include "contracts/values/func_params.h"
#include "platform/basalt/runtime.h"
#include "platform/cloudstore/cloud_log.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/cloud/cloud_state.h"
#include "portal/shell/cloud/data_pack.h"

namespace cloud {
namespace {

constexpr char kResultMsg[] = "ResultMsgStr";
constexpr auto kNetworkPause = std::chrono::milliseconds(800);

std::string Msg(const std::string& params) { return portal::GetFuncParamsValue(params, kResultMsg); }
std::string MsgParams(std::string_view text) { return portal::SetFuncParamsValue("", kResultMsg, text); }
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string WithTrailingSeparator(std::string_view path) {
    std::string p(path);
    if (!p.empty() && p.back() != '\\' && p.back() != '/') p += '/';
    return p;
}

}  // namespace

InitState ClassOfInitMessage(std::string_view m) {
    if (Contains(m, "[88880006]") || Contains(m, "用户不存在") || Contains(m, "[88000006]") ||
        Contains(m, "纳税人识别号对应的用户ID不存在"))
        return InitState::NoSuchUser;
    if (Contains(m, "[88880041]") || Contains(m, "密码或用户名错误")) return InitState::BadPassword;
    if (Contains(m, "[88880042]") || Contains(m, "短信验证码错误")) return InitState::BadSmsCode;
    return InitState::Failed;
}

std::string UserStatusName(cloudstore::TUserStatus s) {
    switch (s) {
        case cloudstore::TUserStatus::usClosed: return "usClosed";
        case cloudstore::TUserStatus::usDisabled: return "usDisabled";
        case cloudstore::TUserStatus::usEnabled: return "usEnabled";
        default: return "usUnknow";
    }
}

std::string CloudConfigIniFile() { return cloudstore::LocalCloudFolder() + "Config.ini"; }

std::string DefaultComputerName(std::string_view host, std::string_view user) {
    std::string name = !host.empty() && !user.empty() ? std::string(host) + "_" + std::string(user)
                                                      : std::string(host.empty() ? user : host);
    name = winsys::Trim(name);
    return name.empty() || name == "_" ? "电脑名称未设置" : name;
}

MachineIdentity ReadMachineIdentity() {
    MachineIdentity id;
    winsys::ForceDirectories(cloudstore::LocalCloudFolder());
    winsys::IniFile ini(CloudConfigIniFile());
    id.machineId = ini.ReadString("System", "MachineID", "");
    // Made once per installation; several processes starting together agree
    // on the first one written.
    if (id.machineId.empty()) id.machineId = ini.WriteStringOnce("System", "MachineID", NewGUIDString());
    id.computerName = ini.ReadString("System", "ComputerName", "");
    if (id.computerName.empty()) {
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
        std::string user;
        if (const passwd* pw = ::getpwuid(::getuid())) user = pw->pw_name;
        id.computerName = DefaultComputerName(host, user);
    }
    return id;
}

// ---------------------------------------------------------------- registry

TPubDataStore& TPubDataStore::Instance() {
    static TPubDataStore store;
    return store;
}

void TPubDataStore::SetClientSettings(std::string libraryFolder, std::string frameCode) {
    libraryFolder_ = std::move(libraryFolder);
    frameCode_ = std::move(frameCode);
    frameCodeSet_ = !frameCode_.empty();
}

void TPubDataStore::Clear() {
    links_.clear();
    statuses_.clear();
    accountClient_.reset();
    lastModifyCounter_ = -100;
    lastNetworkFailure_ = std::chrono::steady_clock::now() - std::chrono::milliseconds(900);
}

std::unique_ptr<cloudstore::TCorvaneCloudBackup> TPubDataStore::NewClient(std::string_view machineId,
                                                                   std::string_view computerName) const {
    std::string frame = frameCodeSet_ ? frameCode_ : orvix::GetRealFrameCode();
    return std::make_unique<cloudstore::TCorvaneCloudBackup>(std::string(machineId), std::string(computerName), frame,
                                                      libraryFolder_);
}

bool TPubDataStore::WithinNetworkPause(int64_t& sinceMs) const {
    auto since = std::chrono::steady_clock::now() - lastNetworkFailure_;
    sinceMs = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return since < kNetworkPause;
}

cloudstore::TCorvaneCloudBackup* TPubDataStore::GetAccountLink(std::string_view areaCode, std::string_view machineId,
                                                        std::string_view computerName, std::string_view taxNumber,
                                                        std::string_view djxh, std::string_view accountCode,
                                                        std::string_view password, int64_t& modifyCounter,
                                                        std::string& message) {
    modifyCounter = -100;
    message.clear();
    cloudstore::TCorvaneCloudBackup* answer = nullptr;
    int64_t since = 0;
    auto it = links_.find(std::string(taxNumber));
    if (it != links_.end()) {
        cloudstore::TCorvaneCloudBackup& link = *it->second.client;
        answer = &link;
        if (it->second.accountCode == accountCode && it->second.password == password) {
            modifyCounter = lastModifyCounter_;
        } else if (WithinNetworkPause(since)) {
            message = MsgParams("网络不通");
            cloudstore::CloudLogFmt("直接判网络不通:%d ", since);
        } else {
            if (link.InitAccount(taxNumber, djxh, password, areaCode, accountCode, modifyCounter, message)) {
                lastModifyCounter_ = modifyCounter;
                it->second.accountCode = std::string(accountCode);
                it->second.password = std::string(password);
            } else {
                // The link keeps the credentials that last worked.
                link.SetAccountCode(it->second.accountCode);
                link.SetPassword(it->second.password);
                cloudstore::CloudLogFmt("初始化失败!:%s %s %s", Msg(message), taxNumber, djxh);
                if (Msg(message).empty()) message = MsgParams("初始化失败!");
            }
        }
    } else if (WithinNetworkPause(since)) {
        message = MsgParams("网络不通");
        cloudstore::CloudLogFmt("直接判网络不通:%d ", since);
    } else {
        auto client = NewClient(machineId, computerName);
        if (client->InitAccount(taxNumber, djxh, password, areaCode, accountCode, modifyCounter, message)) {
            lastModifyCounter_ = modifyCounter;
            answer = client.get();
            links_[std::string(taxNumber)] = Link{std::move(client), std::string(accountCode), std::string(password)};
        } else {
            cloudstore::CloudLogFmt("初始化失败:%s %s %s", Msg(message), taxNumber, djxh);
            if (Msg(message).empty()) message = MsgParams("初始化失败!");
        }
    }
    if (Contains(message, "网络不通")) lastNetworkFailure_ = std::chrono::steady_clock::now();
    return answer;
}

cloudstore::TCorvaneCloudBackup& TPubDataStore::GetAccountClient(std::string_view machineId, std::string_view computerName) {
    if (!accountClient_) {
        accountClient_ = NewClient(machineId, computerName);
    } else {
        accountClient_->SetMachineId(std::string(machineId));
        accountClient_->SetComputerName(std::string(computerName));
        accountClient_->SetTaxNumber("");
        accountClient_->SetRegistrationNumber("");
    }
    return *accountClient_;
}

void TPubDataStore::SetLinkPassword(std::string_view taxNumber, std::string_view password) {
    auto it = links_.find(std::string(taxNumber));
    if (it == links_.end()) return;
    it->second.client->SetPassword(password);
    it->second.password = std::string(password);
}

bool TPubDataStore::CachedStatus(std::string_view taxNumber, TUserShDjxh& out) const {
    auto it = statuses_.find(std::string(taxNumber));
    if (it == statuses_.end() || it->second.status == cloudstore::TUserStatus::usUnknow) return false;
    out = it->second;
    return true;
}

void TPubDataStore::CacheStatus(std::string_view taxNumber, cloudstore::TUserStatus status, std::string_view djxh) {
    TUserShDjxh& s = statuses_[std::string(taxNumber)];
    s.status = status;
    s.djxh = std::string(djxh);
}

// ---------------------------------------------------------------- version store

TFileVerMgnt::TFileVerMgnt()
    : data_(std::make_unique<TCloudDataMgnt>()), mainSysPath_(winsys::InstallRoot()), identity_(ReadMachineIdentity()) {}

TFileVerMgnt::~TFileVerMgnt() = default;

void TFileVerMgnt::SetAreaCode(std::string_view v) {
    areaCode_ = std::string(v);
    data_->SetAreaCode(areaCode_);
}

void TFileVerMgnt::SetSoftType(std::string_view v) {
    softType_ = winsys::AsciiLower(v);
    data_->SetSoftType(softType_);
}

void TFileVerMgnt::SetSubSysCode(std::string_view v) {
    subSysCode_ = std::string(v);
    data_->SetSubSysCode(subSysCode_);
}



void TFileVerMgnt::ForgetLink() {
    link_ = nullptr;
    accountExists_ = false;
}

void TFileVerMgnt::SetNsrsbh(std::string_view v) {
    if (v != nsrsbh_) ForgetLink();
    nsrsbh_ = std::string(v);
    data_->SetNsrsbh(nsrsbh_);
}

void TFileVerMgnt::SetDjxh(std::string_view v) {
    if (!djxh_.empty() && v != djxh_) ForgetLink();
    djxh_ = std::string(v);
    data_->SetDjxh(djxh_);
}

void TFileVerMgnt::SetSubSysPath(std::string_view v) {
    std::string p = WithTrailingSeparator(v);
    if (p == subSysPath_) return;
    subSysPath_ = p;
    data_->SetBaseFolder(subSysPath_);
    if (winsys::FileExists(subSysPath_ + "CloudConfig.xml"))
        data_->LoadConfig(subSysPath_ + "CloudConfig.xml");
    else
        data_->LoadEmptyConfig();
}

void TFileVerMgnt::SetAccountCode(std::string_view v) {
    accountCode_ = std::string(v);
    spaceName_ = accountCode_.empty() || accountCode_ == "001" ? "def" : accountCode_;
}

bool TFileVerMgnt::SetComputerName(std::string_view name) {
    winsys::ForceDirectories(cloudstore::LocalCloudFolder());
    if (!winsys::IniFile(CloudConfigIniFile()).WriteString("System", "ComputerName", name)) return false;
    identity_.computerName = std::string(name);
    return true;
}

std::string TFileVerMgnt::GetComputerName() {
    identity_ = ReadMachineIdentity();
    return identity_.computerName;
}

std::string TFileVerMgnt::StoreMachineId() const {
    return identity_.machineId + "_" + WithTrailingSeparator(mainSysPath_);
}

// The cloud switch lives in the user configuration the cloud settings
// share, so the login checks read what the status query wrote.
std::string TFileVerMgnt::UserConfigFile() const { return CloudUserConfigFile(); }

bool TFileVerMgnt::ReadSwitchedOn() const {
    return winsys::IniFile(UserConfigFile()).ReadBool("CorvaneCloud", nsrsbh_, false);
}

void TFileVerMgnt::WriteSwitchedOn(bool on) const {
    winsys::ForceDirectories(winsys::ExtractFileDir(UserConfigFile()));
    if (!winsys::IniFile(UserConfigFile()).WriteBool("CorvaneCloud", nsrsbh_, on))
        cloudstore::CloudLogFmt("写入云功能开关失败：%s", UserConfigFile());
}

void TFileVerMgnt::Initialize() {
    initialized_ = true;
    modifyCounter_ = 0;
    serviceEffective_ = false;
    auto require = [](const std::string& v, const char* text) {
        if (v.empty()) throw CloudRunError(text);
    };
    require(areaCode_, "Initialize中AreaCode不能为空！");
    require(softType_, "Initialize中SoftType不能为空！");
    require(nsrsbh_, "Initialize中nsrsbh不能为空！");
    if (accountCode_.empty()) SetAccountCode("001");
    require(subSysCode_, "Initialize中subSysCode不能为空！");
    require(subSysPath_, "Initialize中subSysPath不能为空！");
    require(mainSysPath_, "Initialize中FMainSysPath不能为空！");
    cloudstore::CloudLogFmt("正在Initialize  %s %s Begin", nsrsbh_, djxh_);
    initState_ = InitState::Failed;
    std::string message;
    link_ = TPubDataStore::Instance().GetAccountLink(areaCode_, StoreMachineId(), identity_.computerName, nsrsbh_,
                                                     djxh_, accountCode_, password_, modifyCounter_, message);
    if (!link_ || !Msg(message).empty()) {
        std::string text = Msg(message).empty() ? "初始化失败!" : Msg(message);
        initState_ = ClassOfInitMessage(text);
        throw CloudRunError(text);
    }
    initState_ = InitState::Initialized;
    cloudstore::CloudLog("正在Initialize End");
    serviceEffective_ = data_->ConfigTableCount() > 0;
    if (djxh_.empty()) {
        if (!link_->RegistrationNumber().empty()) {
            SetDjxh(link_->RegistrationNumber());
            cloudstore::CloudLogFmt("Initialize  云端返回djxh %s djxh[%s] Begin", nsrsbh_, djxh_);
        } else if (IsRegistered()) {
            SetDjxh(GetCachedDjxh());
        }
        if (djxh_.empty()) cloudstore::CloudLog(nsrsbh_ + " Initialize时djxh无法获取！");
    }
}

void TFileVerMgnt::EnsureInit() {
    if (!initialized_) Initialize();
}

void TFileVerMgnt::EnsureReady(bool requireSwitchedOn) {
    if (!link_) Initialize();
    if (!link_) throw CloudRunError("未成功调用过Initialize");
    if (!serviceEffective_) throw CloudRunError("当前云服务未生效！");
    if (requireSwitchedOn && !IsRegistered()) throw CloudRunError("当前用户未开通云功能！");
}

bool TFileVerMgnt::isRegister() {
    EnsureInit();
    if (nsrsbh_.empty()) {
        cloudstore::CloudLog("isRegister nsrsbh 为空");
        return false;
    }
    TPubDataStore& pub = TPubDataStore::Instance();
    TUserShDjxh cached;
    if (pub.CachedStatus(nsrsbh_, cached)) {
        cloudstore::CloudLogFmt("%s从缓存中获取状态成功%s", nsrsbh_, UserStatusName(cached.status));
        accountExists_ = cached.status != cloudstore::TUserStatus::usClosed;
        return cached.status == cloudstore::TUserStatus::usEnabled;
    }
    std::unique_ptr<cloudstore::TCorvaneCloudBackup> temporary;
    cloudstore::TCorvaneCloudBackup* client = link_;
    if (!client) {
        temporary = pub.NewClient(StoreMachineId(), identity_.computerName);
        client = temporary.get();
    }
    cloudstore::CloudLog("正在QueryUserStatus Begin");
    std::string regNo, params;
    cloudstore::TUserStatus status = cloudstore::TUserStatus::usUnknow;
    if (client->ObtainUserStatus(nsrsbh_, areaCode_, accountCode_, regNo, status, statusMobile_, params)) {
        if (regNo.empty()) regNo = client->RegistrationNumber();
        else if (regNo != client->RegistrationNumber()) client->SetRegistrationNumber(regNo);
        pub.CacheStatus(nsrsbh_, status, regNo);
        cloudstore::CloudLogFmt("%s [%s] 查询状态返回%s", nsrsbh_, regNo, UserStatusName(status));
        accountExists_ = status != cloudstore::TUserStatus::usClosed;
        bool on = status == cloudstore::TUserStatus::usEnabled;
        if (on != ReadSwitchedOn()) WriteSwitchedOn(on);
    } else {
        cloudstore::CloudLogFmt("%s %s 查询状态异常%s", djxh_, nsrsbh_, Msg(params));
    }
    cloudstore::CloudLog("正在QueryUserStatus End");
    bool on = ReadSwitchedOn();
    if (on) accountExists_ = true;
    return on;
}

bool TFileVerMgnt::IsRegistered() {
    isRegister();
    return accountExists_;
}

std::string TFileVerMgnt::GetCachedDjxh() {
    EnsureInit();
    if (!link_) throw CloudRunError("必须先调用Initialize");
    if (link_->RegistrationNumber().empty()) isRegister();
    TUserShDjxh cached;
    return TPubDataStore::Instance().CachedStatus(nsrsbh_, cached) ? cached.djxh : std::string();
}

bool TFileVerMgnt::GetLinkMobile(std::string& mobile) const {
    if (!link_) return false;
    mobile = link_->Mobile();
    return true;
}

bool TFileVerMgnt::SetCloudUserStatus(bool switchOn, std::string_view mobile, std::string_view password,
                                      std::string_view accountCode, std::string& outMessage) {
    accountExists_ = true;
    SetAccountCode(accountCode);
    password_ = std::string(password);
    if (!mobile.empty()) regMobile_ = std::string(mobile);
    if (nsrsbh_.empty()) {
        cloudstore::CloudLog("SetCloudUserStatus nsrsbh 为空");
        return false;
    }
    std::unique_ptr<cloudstore::TCorvaneCloudBackup> temporary;
    bool answer = false;
    cloudstore::CloudLog("正在UpdateUserStatus Begin");
    try {
        if (!link_) temporary = TPubDataStore::Instance().NewClient(StoreMachineId(), identity_.computerName);
        std::string params;
        if (switchOn && temporary && !accountCode.empty() &&
            !temporary->RegisterAccount(nsrsbh_, djxh_, accountCode_, areaCode_, password_, regMobile_, params) &&
            !Contains(Msg(params), "[88880005]"))
            throw CloudRunError(Msg(params));
        if (!switchOn && initState_ == InitState::NoSuchUser) {
            cloudstore::CloudLog("正在UpdateUserStatus END");
            return false;
        }
        temporary.reset();
        link_ = nullptr;
        Initialize();
        params.clear();
        if (link_->SetEnabled(switchOn, params)) {
            auto status = switchOn ? cloudstore::TUserStatus::usEnabled : cloudstore::TUserStatus::usDisabled;
            TPubDataStore::Instance().CacheStatus(nsrsbh_, status, link_->RegistrationNumber());
            WriteSwitchedOn(switchOn);
            cloudstore::CloudLogFmt("%s %s 状态已更新为%s", link_->RegistrationNumber(), nsrsbh_,
                                 switchOn ? "True" : "False");
            cloudstore::CloudLogFmt("%s设置缓存状态%s", nsrsbh_, UserStatusName(status));
            answer = true;
        } else {
            outMessage = MsgParams(Msg(params));
            cloudstore::CloudLogFmt("%s %s 状态更新失败%s", link_->RegistrationNumber(), nsrsbh_, Msg(params));
        }
    } catch (const std::exception& e) {
        outMessage = MsgParams(e.what());
        answer = false;
    }
    cloudstore::CloudLog("正在UpdateUserStatus END");
    // The next operation logs in again with what was set here.
    link_ = nullptr;
    return answer;
}

namespace {
// Runs an account operation on the shared client; the message goes out
// under ResultMsgStr.
template <class Call>
bool AccountOperation(const std::string& machineId, const std::string& computerName, std::string& outMessage,
                      Call call) {
    cloudstore::TCorvaneCloudBackup& client = TPubDataStore::Instance().GetAccountClient(machineId, computerName);
    std::string params;
    bool ok = call(client, params);
    if (!ok) outMessage = MsgParams(Msg(params));
    return ok;
}
}  // namespace

bool TFileVerMgnt::GetValidCode(std::string_view accountCode, std::string& outMessage) {
    return AccountOperation(StoreMachineId(), identity_.computerName, outMessage, [&](auto& c, std::string& p) {
        return c.GetValidCode(nsrsbh_, djxh_, accountCode, areaCode_, p);
    });
}

bool TFileVerMgnt::GetValidCodeForMobile(std::string_view accountCode, std::string_view mobile,
                                         std::string& outMessage) {
    return AccountOperation(StoreMachineId(), identity_.computerName, outMessage, [&](auto& c, std::string& p) {
        return c.GetValidCodeForMobile(nsrsbh_, djxh_, accountCode, areaCode_, mobile, p);
    });
}

bool TFileVerMgnt::ResetPassword(std::string_view accountCode, std::string_view validCode,
                                 std::string_view newPassword, std::string& outMessage) {
    bool ok = AccountOperation(StoreMachineId(), identity_.computerName, outMessage, [&](auto& c, std::string& p) {
        return c.ResetPassword(nsrsbh_, djxh_, accountCode, areaCode_, validCode, newPassword, p);
    });
    if (ok) {
        password_ = std::string(newPassword);
        if (link_) TPubDataStore::Instance().SetLinkPassword(nsrsbh_, newPassword);
    }
    return ok;
}

bool TFileVerMgnt::UpdateMobile(std::string_view accountCode, std::string_view password, std::string_view newMobile,
                                std::string_view validCode, std::string& outMessage) {
    return AccountOperation(StoreMachineId(), identity_.computerName, outMessage, [&](auto& c, std::string& p) {
        return c.UpdateMobile(nsrsbh_, djxh_, accountCode, areaCode_, password, newMobile, validCode, p);
    });
}

bool TFileVerMgnt::UpdatePassword(std::string_view accountCode, std::string_view oldPassword,
                                  std::string_view newPassword, std::string& outMessage) {
    bool ok = AccountOperation(StoreMachineId(), identity_.computerName, outMessage, [&](auto& c, std::string& p) {
        return c.UpdatePassword(nsrsbh_, djxh_, accountCode, areaCode_, oldPassword, newPassword, p);
    });
    if (ok) {
        password_ = std::string(newPassword);
        if (link_) TPubDataStore::Instance().SetLinkPassword(nsrsbh_, newPassword);
    }
    return ok;
}

bool TFileVerMgnt::ObtainMobile(std::string_view accountCode, std::string& mobile, std::string& outMessage) {
    return AccountOperation(StoreMachineId(), identity_.computerName, outMessage, [&](auto& c, std::string& p) {
        return c.ObtainMobile(nsrsbh_, djxh_, accountCode, areaCode_, mobile, p);
    });
}

bool TFileVerMgnt::WriteServerLog(int logType, std::string_view text) {
    EnsureInit();
    if (!link_) return false;
    std::string params;
    return link_->WriteServerLog(logType, text, params);
}

void TFileVerMgnt::ShowCloudMessage(std::string_view text) {
    constexpr int kMbIconInformation = 0x40;
    basalt::InfoMsgBox(winsys::ReplaceAll(text, "ResultMsgStr=", ""), kMbIconInformation);
}

int TFileVerMgnt::Lock(bool force, std::string& params) {
    EnsureReady(true);
    identity_.computerName = ReadMachineIdentity().computerName;
    cloudstore::CloudLog("正在Lock Begin");
    std::string holder = StoreMachineId(), holderName = identity_.computerName, lockTime;
    return link_->LockPath(GetLockPath(), holder, holderName, lockTime, force, params);
}

bool TFileVerMgnt::LockData(std::string& message) {
    // The store's lock keeps two installations from writing the company's
    // data at once; a refusal is the store's answer, not a success.
    std::string params;
    int r = 0;
    try {
        r = Lock(false, params);
    } catch (const std::exception& e) {
        params = MsgParams(e.what());
    }
    if (r == 1) return true;
    message = r == 2 ? cloudstore::TCorvaneCloudBackupCommon::Instance().FormatResultMessage(
                           Msg(params), cloudstore::kCodeLockRefused)
                     : Msg(params);
    cloudstore::CloudLogFmt("锁定云端数据失败：%s", message);
    return false;
}

bool TFileVerMgnt::UnlockData(std::string& message) {
    std::string params, holder = StoreMachineId(), holderName = identity_.computerName, lockTime;
    int r = 0;
    try {
        EnsureReady(true);
        r = link_->UnlockPath(GetLockPath(), holder, holderName, lockTime, false, params);
    } catch (const std::exception& e) {
        params = MsgParams(e.what());
    }
    if (r == 1) return true;
    message = r == 2 ? cloudstore::TCorvaneCloudBackupCommon::Instance().FormatResultMessage(
                           Msg(params), cloudstore::kCodeUnlockRefused)
                     : Msg(params);
    cloudstore::CloudLogFmt("解锁云端数据失败：%s", message);
    return false;
}

TDealFileCapRec& TFileVerMgnt::GetTimeCostRecord(std::string_view key, std::string_view archiveName,
                                                 std::string_view businessMonth) {
    auto [it, made] = timeCosts_.try_emplace(winsys::AsciiLower(key));
    if (made) {
        it->second.archiveName = std::string(archiveName);
        it->second.businessMonth = businessMonth.empty() ? "full" : std::string(businessMonth);
    }
    return it->second;
}

std::string TFileVerMgnt::GetTimeCostSummary() const {
    std::string s;
    for (const auto& [key, r] : timeCosts_)
        s += subSysCode_ + "," + r.businessMonth + "," + std::to_string(r.size) + "," + std::to_string(r.moveMs) + "," +
             std::to_string(r.dealMs) + "|";
    return s;
}

void TFileVerMgnt::ResetRunInfo() {
    exportError.clear();
    importError.clear();
    downloadError.clear();
    uploadError.clear();
    timeCosts_.clear();
}

}  // namespace cloud
