// The shell's cloud interfaces and their registry.
#include "portal/shell/cloud/cloud_service.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/frame_version.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/cloudstore/cloud_log.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/text.h"
#include "portal/shell/cloud/cloud_state.h"

namespace cloud {

namespace {

struct KeyLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
            return up(x) < up(y);
        });
    }
};

struct Registry {
    std::map<std::string, std::unique_ptr<CloudRecord>, KeyLess> records;
    CloudVersionStoreFactory factory;
    SubAppInitializer initSubApp;
};

Registry& R() {
    static Registry r;
    return r;
}

// Closes the splash status when the scope ends, whatever way it ends.
struct SplashScope {
    explicit SplashScope(bool show) : shown(show) {
        if (shown) basalt::SplashStatus(kCloudSplashText);
    }
    ~SplashScope() {
        if (shown) basalt::CloseSplash();
    }
    bool shown;
};

portal::TDataVO* Company() { return basalt::GetCompanyInfoVO(); }

std::string CompanyValue(const char* key) {
    portal::TDataVO* vo = Company();
    return vo ? winsys::Trim(vo->getStringParameter(key, "")) : std::string();
}

}  // namespace

// The interface object: the management object (no store) or one record's.
class TCloudInfObj final : public portal::ICloudMgntInf, public portal::ICorvaneCloudInf {
public:
    explicit TCloudInfObj(std::unique_ptr<CloudVersionStore> store) : store_(std::move(store)) {}

    // Counting is inert: the owner frees the object.
    int32_t QueryInterface(std::string_view iid, void** out) override {
        if (!out) return svc::E_NOINTERFACE_;
        *out = nullptr;
        if (svc::SameGuid(iid, portal::ICorvaneCloudInf::kIID) || svc::SameGuid(iid, svc::IInterface::kIID))
            *out = static_cast<portal::ICorvaneCloudInf*>(this);
        else if (svc::SameGuid(iid, portal::ICloudMgntInf::kIID))
            *out = static_cast<portal::ICloudMgntInf*>(this);
        if (!*out) return svc::E_NOINTERFACE_;
        AddRef();
        return svc::S_OK_;
    }
    int32_t AddRef() override {
        if (refs_ < 10) ++refs_;
        return refs_;
    }
    int32_t Release() override { return 1; }
    void* GetImplObject() override { return this; }

    bool IsMain() const { return !store_; }
    CloudVersionStore& Store() const { return *store_; }

    // Management interface.
    bool SetCompanyInfo(const std::string& qysbh, const std::string& djxh, const std::string& qymc,
                        const std::string& account, const std::string& password,
                        portal::CloudDBConnEvent onGetDBConn) override {
        if (winsys::Trim(qysbh).empty()) throw std::runtime_error("纳税人识别号不能为空!");
        if (!onGetDBConn) throw std::runtime_error("onGetDBEvent不能为空!");
        qysbh_ = winsys::Trim(qysbh);
        djxh_ = winsys::Trim(djxh);
        qymc_ = qymc;
        account_ = account;
        password_ = password;
        onGetDBConn_ = std::move(onGetDBConn);
        return true;
    }
    portal::ICorvaneCloudInf* GetCompanyCloudInf(const std::string& qysbh, const std::string& djxh,
                                                 const std::string& qymc, const std::string& account,
                                                 const std::string& password, const std::string& subAppCode,
                                                 std::string&, std::string& message) override {
        return BindCloudRecord({qysbh, djxh, qymc, account, password}, subAppCode, message, true);
    }
    int ClassifyCloudError(const std::string& message) override { return cloud::ClassifyCloudError(message); }

    // Per-company interface.
    void Initialize() override {
        CheckNotMain("Initialize");
        SplashScope splash(true);
        store_->Initialize();
    }
    bool isRegister() override {
        CheckNotMain("isRegister");
        SplashScope splash(true);
        return store_->IsRegistered();
    }
    bool isCloudEnabled() override {
        CheckNotMain("isCloudEnabled");
        SplashScope splash(true);
        return store_->isRegister();
    }
    bool SetCloudUserStatus(bool on) override {
        CheckNotMain("SetCloudUserStatus");
        std::string message;
        if (!store_->SetCloudUserStatus(on, "", store_->Password(), store_->AccountCode(), message))
            throw std::runtime_error(message);
        return true;
    }
    // The store's lock, really taken: another installation writing the same
    // company must not get it.
    int Lock(bool force, std::string& message) override {
        CheckNotMain("Lock");
        std::string why;
        int r = 0;
        try {
            r = store_->Lock(force, why);
        } catch (const std::exception& e) {
            why = e.what();
            r = 0;
        }
        if (r != 1) message = "锁定失败：" + why;
        return r;
    }
    int Unlock(int, std::string& message) override {
        CheckNotMain("Unlock");
        std::string why;
        bool ok = false;
        try {
            ok = store_->UnlockData(why);
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (!ok) {
            message = "解锁失败：" + why;
            return 0;
        }
        return 1;
    }
    int uploadData(portal::CloudConflictHandler onConflict) override {
        CheckNotMain("uploadData");
        return store_->SyncDatas(std::move(onConflict));
    }
    bool CheckHaveNewData(const std::vector<std::string>& periods, std::vector<std::string>& groupLines,
                          std::vector<std::string>& differing) override {
        CheckNotMain("CheckHaveNewData");
        return store_->GetNewerVersions(periods, groupLines, differing);
    }
    int RestoreDatas(const std::vector<std::string>& periods, portal::CloudConflictHandler onConflict) override {
        CheckNotMain("RestoreDatas");
        return store_->RestoreDatas(periods, 0, std::move(onConflict));
    }
    void SetConverData(const std::vector<std::string>& overwriteCloud,
                       const std::vector<std::string>& overwriteLocal) override {
        CheckNotMain("SetConverData");
        store_->SetConflictChoices(overwriteCloud, overwriteLocal);
    }
    void SaveComputerName(const std::string& name) override {
        CheckNotMain("SaveComputerName");
        store_->SetComputerName(name);
    }
    void GetComputerName(std::string& name) override {
        CheckNotMain("GetComputerName");
        name = store_->GetComputerName();
    }
    bool GetDataBusinessMonths(int n, std::vector<std::string>& periods) override {
        CheckNotMain("GetDataBusinessMonths");
        return store_->GetDataBusinessMonths(n, periods);
    }
    bool MakeDataByBusinessMonth(const std::vector<std::string>& periods) override {
        CheckNotMain("MakeDataByBusinessMonth");
        return store_->MakeData(periods);
    }
    void SetOperationProgress(portal::CloudProgressHandler onProgress) override {
        CheckNotMain("SetOperationProgress");
        store_->SetProgressCallback(std::move(onProgress));
    }
    void AppendModifyRecord(const std::string& tableName, const std::string& regID, const std::string& nsrsbh,
                            const std::string& packName, const std::string& restoreFilter, const std::string& filter,
                            const std::string& businessMonth, const std::string& subGroupName) override {
        CheckNotMain("AppendModifyRecord");
        store_->AppendModifyRecord(tableName, regID, nsrsbh, packName, restoreFilter, filter, businessMonth,
                                   subGroupName);
    }
    void StartTransaction() override {
        CheckNotMain("StartTransaction");
        store_->StartTransaction();
    }
    void CommitTransaction() override {
        CheckNotMain("CommitTransaction");
        store_->Commit();
    }
    void RollbackTransaction() override {
        CheckNotMain("RollbackTransaction");
        store_->RollbackTransaction();
    }
    bool GetActive() override {
        CheckNotMain("GetActive");
        return store_->GetActive();
    }
    void GetAllAccountList(std::vector<std::string>& accounts) override {
        CheckNotMain("GetAllAccountList");
        store_->GetAllAccountList(accounts);
    }
    void ParseGroupInfos(const std::vector<std::string>& lines, std::vector<portal::TCldGroupdInfo>& records) override {
        for (const auto& raw : lines) {
            std::string line = winsys::Trim(raw);
            if (line.empty()) continue;
            std::vector<std::string> parts;
            size_t start = 0;
            for (;;) {
                size_t bar = line.find('|', start);
                parts.push_back(winsys::Trim(line.substr(start, bar == std::string::npos ? std::string::npos
                                                                                          : bar - start)));
                if (bar == std::string::npos) break;
                start = bar + 1;
            }
            portal::TCldGroupdInfo g;
            if (parts.size() > 0) g.period = parts[0];
            if (parts.size() > 1) g.backupTime = parts[1];
            if (parts.size() > 2) g.version = std::atoi(parts[2].c_str());
            if (parts.size() > 3) g.fourth = parts[3];
            records.push_back(std::move(g));
        }
    }
    void ClearGroupInfos(std::vector<portal::TCldGroupdInfo>& records) override { records.clear(); }
    void GetChangedMonths(int n, std::vector<std::string>& periods) override {
        CheckNotMain("GetChangedMonths");
        store_->GetModifyMonths(n, periods);
    }
    bool IsCloudEnabledQuiet() override {
        CheckNotMain("IsCloudEnabledQuiet");
        return store_->isRegister();
    }
    bool SetCloudUserStatusEx(bool on, const std::string& mobile, const std::string& account,
                              const std::string& password, std::string& message) override {
        CheckNotMain("SetCloudUserStatusEx");
        return store_->SetCloudUserStatus(on, mobile, password, account, message);
    }
    void GetLocalFileInfo(const std::vector<std::string>& periods, std::vector<std::string>* info) override {
        if (!info) throw std::runtime_error("GetLocalFileInfo 传入的retAllInfo不能为Nil");
        CheckNotMain("GetLocalFileInfo");
        store_->GetLocalFileInfo(periods, *info);
    }
    int DownloadDatas(const std::vector<std::string>& periods, portal::CloudConflictHandler onConflict) override {
        CheckNotMain("DownloadDatas");
        return store_->RestoreDatas(periods, 1, std::move(onConflict));
    }
    int UploadDatas(const std::vector<std::string>& periods, portal::CloudConflictHandler onConflict) override {
        CheckNotMain("UploadDatas");
        return store_->RestoreDatas(periods, 0, std::move(onConflict));
    }
    bool GetCloudMobileNo(const std::string& account, std::string& mobile, std::string& message) override {
        CheckNotMain("GetCloudMobileNo");
        return store_->ObtainMobile(account, mobile, message);
    }
    bool GetFindPwdCode(const std::string& account, std::string& message) override {
        CheckNotMain("GetFindPwdCode");
        return store_->GetValidCode(account, message);
    }
    bool SendVerifyCode(const std::string& account, const std::string& mobile, std::string& message) override {
        CheckNotMain("SendVerifyCode");
        return store_->GetValidCodeForMobile(account, mobile, message);
    }
    bool ResetPassword(const std::string& account, const std::string& code, std::string& message,
                       const std::string& newPassword) override {
        CheckNotMain("ResetPassword");
        if (!store_->ResetPassword(account, code, newPassword, message)) return false;
        KeepAccount(account, newPassword);
        return true;
    }
    bool ModifyPassword(const std::string& account, const std::string& oldPassword, std::string& message,
                        const std::string& newPassword) override {
        CheckNotMain("ModifyPassword");
        if (!store_->UpdatePassword(account, oldPassword, newPassword, message)) return false;
        KeepAccount(account, newPassword);
        return true;
    }
    bool ModifyMobile(const std::string& account, const std::string& password, std::string& message,
                      const std::string& mobile, const std::string& code) override {
        CheckNotMain("ModifyMobile");
        return store_->UpdateMobile(account, password, mobile, code, message);
    }
    bool GetLinkMobile(std::string& mobile) override {
        CheckNotMain("GetLinkMobile");
        if (store_->InitState() != 1) {
            if (CloudRecord* rec = RecordOf(this)) {
                try {
                    store_->Initialize();
                    rec->initialised = true;
                } catch (const std::exception&) {
                    rec->initialised = false;
                }
            }
        }
        return store_->GetLinkMobile(mobile);
    }
    void UnionOtherSubSys(portal::ICorvaneCloudInf* other) override {
        CloudLog("Begin  TCloudInfObj.UnionOtherSubSys.");
        CheckNotMain("UnionOtherSubSys");
        auto* obj = other ? static_cast<TCloudInfObj*>(other->GetImplObject()) : nullptr;
        if (obj && !obj->IsMain() && obj != this) store_->LinkSubSystem(obj->Store());
        CloudLog("End  TCloudInfObj.UnionOtherSubSys.");
    }
    void ResetStoreMarks() override {
        CheckNotMain("ResetStoreMarks");
        store_->ClearLinks();
    }
    bool SendOptLog(int logType, const std::string& text) override {
        CheckNotMain("SendOptLog");
        std::string message;
        bool ok = store_->WriteServerLog(logType, text, message);
        if (!ok) CloudLog("SendOptLog失败：" + message);
        return ok;
    }

    // Handed-over values of the management object.
    std::string qysbh_, djxh_, qymc_, account_, password_;
    portal::CloudDBConnEvent onGetDBConn_;

private:
    void CheckNotMain(const char* name) const {
        if (IsMain()) throw std::runtime_error(std::string("当前为主管理接口，不支持当前") + name + "调用");
    }
    // A password changed through this object is the management object's
    // account from now on when it is for the management object's company.
    void KeepAccount(const std::string& account, const std::string& password);

    std::unique_ptr<CloudVersionStore> store_;
    int32_t refs_ = 0;
};

namespace {

std::unique_ptr<TCloudInfObj>& MgntSlot() {
    static std::unique_ptr<TCloudInfObj> obj;
    return obj;
}

TCloudInfObj* Mgnt() { return MgntSlot().get(); }

}  // namespace

void TCloudInfObj::KeepAccount(const std::string& account, const std::string& password) {
    TCloudInfObj* m = Mgnt();
    if (m && winsys::SameText(m->qysbh_, store_->Nsrsbh())) {
        m->account_ = account;
        m->password_ = password;
    }
}

CloudVersionStore& CloudRecord::Store() const { return face->Store(); }
portal::ICorvaneCloudInf* CloudRecord::Interface() const { return face.get(); }

void SetCloudVersionStoreFactory(CloudVersionStoreFactory factory) { R().factory = std::move(factory); }
void SetSubAppInitializer(SubAppInitializer init) { R().initSubApp = std::move(init); }

std::string GetCurNsrsbh() { return CompanyValue("QYSBH"); }

std::string GetCurDjxh() {
    std::string djxh = CompanyValue("QYDJXH");
    if (djxh == GetCurNsrsbh()) return {};
    return djxh;
}

std::string GetCurQymc() { return CompanyValue("QYMC"); }

std::string SettingsPageDjxh() {
    std::string djxh = GetCurDjxh();
    if (!djxh.empty()) return djxh;
    for (auto& [key, rec] : R().records) {
        if (!rec->bound || !rec->initialised) continue;
        // A company the clerk has not downloaded yet may still have a record
        // bound with the number its store holds.
        if (rec->Store().Nsrsbh() == GetCurNsrsbh()) djxh = winsys::Trim(rec->Store().Djxh());
        break;
    }
    return djxh;
}

std::string CloudAreaCodeOf(const std::string& areaCode) {
    std::string code = (areaCode + "0000").substr(0, 4);
    static const char* const kCities[] = {"2102", "3302", "3502", "3702", "4403"};
    for (const char* c : kCities)
        if (code == c) return code;
    return code.substr(0, 2);
}

std::string GetCloudAreaCode() { return CloudAreaCodeOf(CompanyValue("XZQHDM")); }

std::string StaticCloudAreaCode() { return orvix::GetOrvixStaticParam("areaCode", GetCloudAreaCode()); }

int ClassifyCloudError(const std::string& message) {
    auto has = [&](const char* s) { return message.find(s) != std::string::npos; };
    if (has("[88880006]") || has("用户不存在") || has("[88000006]") || has("纳税人识别号对应的用户ID不存在")) return 3;
    if (has("[88880041]") || has("密码或用户名错误")) return 4;
    if (has("[88880042]") || has("短信验证码错误")) return 5;
    return 2;
}

void CloudLog(const std::string& text) { cloudstore::CloudLogText(text); }

// The sub-system's connection for its store.
// The management object's callback answers for the company it was handed;
// a management object that was handed none, or another company's request,
// takes the registered connection.
static std::shared_ptr<basalt::IDBConnection> GetSubSysDBConnection(CloudVersionStore& store,
                                                                    const std::string& code) {
    const std::string name = store.ConnectName();
    TCloudInfObj* m = Mgnt();
    if (m && !m->qysbh_.empty() && winsys::SameText(m->qysbh_, store.Nsrsbh())) {
        if (!m->onGetDBConn_) throw std::runtime_error("FMainCloudInfMgnt.FonGetDBConnEvent不存在！");
        std::string message;
        auto conn = m->onGetDBConn_(m->qysbh_, m->djxh_, code, name, message);
        if (!conn) throw std::runtime_error("onGetDBConnEvent失败！" + message);
        return conn;
    }
    if (name.empty()) {
        CloudLog("子系统" + code + "的DB连接未配置");
        return nullptr;
    }
    auto ask = [&]() -> std::shared_ptr<basalt::IDBConnection> {
        std::string error;
        try {
            return basalt::GetDBConnection(name, error);
        } catch (const std::exception&) {
            return nullptr;
        }
    };
    auto conn = ask();
    if (!conn) {
        CloudLog("云备份调用" + code + "  InitSubApp");
        if (R().initSubApp) R().initSubApp(code);
        conn = ask();
        if (!conn) throw std::runtime_error(code + "连接" + name + "不存在！");
    }
    return conn;
}

static void ConfigureStore(CloudVersionStore& store, const CloudBinding& b, const std::string& code) {
    store.SetAreaCode(StaticCloudAreaCode());
    store.SetSoftType(std::to_string(basalt::GetFrameInnerVer()));
    store.SetNsrsbh(b.qysbh);
    store.SetDjxh(b.djxh);
    store.SetSubSysCode(code);
    store.SetAccountCode(b.account);
    store.SetPassword(b.password);
    store.SetMainSysPath(orvix::GetAppPath());
    store.SetSubSysPath(basalt::GetSubAppPath(code));
}

static void InitialiseRecord(CloudRecord& rec, std::string& message) {
    try {
        rec.Interface()->Initialize();
        rec.initialised = true;
    } catch (const std::exception& e) {
        rec.initialised = false;
        message = e.what();
    }
}

portal::ICorvaneCloudInf* BindCloudRecord(const CloudBinding& b, const std::string& code, std::string& message,
                                          bool initialise) {
    portal::ICorvaneCloudInf* face = nullptr;
    message.clear();
    const std::string key = b.qysbh + "_" + code;
    CloudLog("云备份" + code + "调GetCloudInf djxh=" + b.djxh + ";qysbh=" + b.qysbh);
    auto it = R().records.find(key);
    if (it != R().records.end()) {
        CloudRecord& rec = *it->second;
        CloudVersionStore& store = rec.Store();
        const bool changed = !store.GetActive() || (!b.djxh.empty() && b.djxh != store.Djxh()) ||
                             store.Nsrsbh() != b.qysbh || store.Password() != b.password ||
                             store.AccountCode() != b.account;
        if (changed) {
            rec.bound = false;
            rec.initialised = false;
            std::string ignored;
            rec.face->Unlock(0, ignored);
            CloudLog("[" + store.SubSysName() + "]税号变更：" + store.Nsrsbh() + " -> " + b.qysbh);
            rec.face->ResetStoreMarks();
            ConfigureStore(store, b, code);
            store.SetDBConnection(GetSubSysDBConnection(store, code));
            rec.bound = true;
            face = rec.Interface();
            if (initialise) InitialiseRecord(rec, message);
        } else {
            face = rec.Interface();
            rec.bound = true;
            if (!rec.initialised && initialise) InitialiseRecord(rec, message);
        }
    } else {
        if (!R().factory) {
            message = "云备份的版本库未接入，无法使用云功能";
            CloudLog(message);
            return nullptr;
        }
        auto rec = std::make_unique<CloudRecord>();
        rec->key = key;
        rec->face = std::make_unique<TCloudInfObj>(R().factory());
        CloudVersionStore& store = rec->Store();
        ConfigureStore(store, b, code);
        auto conn = GetSubSysDBConnection(store, code);
        if (conn) {
            store.SetDBConnection(conn);
            face = rec->Interface();
            rec->bound = true;
            CloudRecord& kept = *rec;
            R().records.emplace(key, std::move(rec));
            if (initialise) InitialiseRecord(kept, message);
        }
    }
    CloudLog("云备份" + code + "调GetCloudInf Result=" + std::to_string(reinterpret_cast<uintptr_t>(face)));
    return face;
}

portal::ICorvaneCloudInf* GetCloudInfFor(const std::string& code, CloudBinding b, std::string& message,
                                         bool initialise) {
    message.clear();
    b.qysbh = winsys::Trim(b.qysbh);
    b.djxh = winsys::Trim(b.djxh);
    TCloudInfObj* m = Mgnt();
    const bool named = !b.qysbh.empty() || !b.djxh.empty();
    if (m && !m->qysbh_.empty() && (!named || winsys::SameText(b.qysbh, m->qysbh_))) {
        // The management object's company: its keys and account.
        b.qysbh = m->qysbh_;
        if (!m->djxh_.empty()) b.djxh = m->djxh_;
        if (!m->qymc_.empty()) b.qymc = m->qymc_;
        if (!m->account_.empty()) b.account = m->account_;
        if (!m->password_.empty()) b.password = m->password_;
    } else if (!named) {
        b.djxh = GetCurDjxh();
        b.qysbh = GetCurNsrsbh();
        b.qymc = GetCurQymc();
    }
    if (b.password.empty() || b.account.empty()) {
        const TCloudDataAccess& run = GetCloudDataAccess();
        b.account = run.account;
        b.password = run.password;
    }
    if (b.djxh.empty() && b.qysbh.empty()) {
        message = "未找到有效的税号及登记序号,云功能暂未启用";
        return nullptr;
    }
    // A sub-system whose connection cannot be had is left out with the
    // reason; the caller's other sub-systems still go on.
    try {
        return BindCloudRecord(b, code, message, initialise);
    } catch (const std::exception& e) {
        message = e.what();
        CloudLog(message);
        return nullptr;
    }
}

portal::ICorvaneCloudInf* GetCloudInfEx(const std::string& code, const std::string& params, std::string& message,
                                        bool initialise) {
    CloudBinding b;
    b.djxh = portal::GetFuncParamsValue(params, "djxh");
    b.qysbh = portal::GetFuncParamsValue(params, "qysbh");
    b.qymc = portal::GetFuncParamsValue(params, "qymc");
    b.account = portal::GetFuncParamsValue(params, "Account");
    // The password comes from the management object or the held account,
    // never from the text (which modules log and pass around).
    return GetCloudInfFor(code, b, message, initialise);
}

bool CollectActiveRecords(std::vector<CloudRecord*>& list, std::string& message, bool includeFailed) {
    list.clear();
    message.clear();
    for (auto& [key, rec] : R().records) {
        if (!rec->bound) continue;
        if (!rec->initialised) {
            std::string why;
            InitialiseRecord(*rec, why);
            if (!rec->initialised) {
                message = why;
                if (!includeFailed) continue;
            }
        }
        list.push_back(rec.get());
    }
    for (CloudRecord* a : list)
        for (CloudRecord* b : list) {
            if (a == b) continue;
            try {
                a->Store().LinkSubSystem(b->Store());
                CloudLog("关联" + a->Store().SubSysName() + " -> " + b->Store().SubSysName() + " 成功");
            } catch (const std::exception& e) {
                CloudLog(std::string("关联失败：") + e.what());
            }
        }
    return !list.empty();
}

CloudRecord* GetFirstActiveRecord(bool skipInitialise, std::string& message) {
    for (auto& [key, rec] : R().records) {
        if (!rec->bound) continue;
        if (skipInitialise || rec->initialised) return rec.get();
        std::string why;
        InitialiseRecord(*rec, why);
        if (rec->initialised) return rec.get();
    }
    message = !GetCurDjxh().empty() ? "当前用户云备份未生效！" : "请先进入子系统下载基本信息后再试！";
    return nullptr;
}

portal::ICorvaneCloudInf* GetFirstActiveCloudInf(std::string& message, bool skipInitialise) {
    CloudRecord* rec = GetFirstActiveRecord(skipInitialise, message);
    return rec ? rec->Interface() : nullptr;
}

int LockFirstRecord(bool force, std::string& message) {
    CloudRecord* rec = GetFirstActiveRecord(false, message);
    if (!rec) return 0;
    return rec->face->Lock(force, message);
}

void InvalidateAllRecords() {
    for (auto& [key, rec] : R().records) rec->bound = false;
}

bool AnyRecordBound() {
    for (auto& [key, rec] : R().records)
        if (rec->bound) return true;
    return false;
}

CloudRecord* RecordOf(portal::ICorvaneCloudInf* face) {
    if (!face) return nullptr;
    for (auto& [key, rec] : R().records)
        if (rec->Interface() == face) return rec.get();
    return nullptr;
}

bool RecordTableChange(const std::string& subAppCode, const std::string& table, const std::string& djxh,
                       const std::string& swdjzh, const std::string& keyColumn, const std::string& keyValue) {
    auto it = R().records.find(GetCurNsrsbh() + "_" + subAppCode);
    if (it == R().records.end() || !it->second->bound) {
        CloudLog("未绑定云备份，修改记录未写：" + subAppCode + "," + table + "," + keyColumn + "," + keyValue);
        return false;
    }
    const std::string month = winsys::SameText(keyColumn, "SDYF") ? keyValue : std::string();
    it->second->Interface()->AppendModifyRecord(table, djxh, swdjzh, "", "", "", month, "");
    return true;
}

void ClearCloudRecords() {
    TCloudDataAccess& run = GetCloudDataAccess();
    run.firstRecord = nullptr;
    run.activeRecords.clear();
    run.FCurrentCldInf = nullptr;
    R().records.clear();
}

portal::ICloudMgntInf* GetCloudMgntObject() {
    if (!MgntSlot()) MgntSlot() = std::make_unique<TCloudInfObj>(nullptr);
    return MgntSlot().get();
}

bool CloudMgntObjectExists() { return Mgnt() != nullptr; }

void ResetCloudMgntObjectForTests() { MgntSlot().reset(); }

void TCloudOptLog::AddDictOptLog(const std::string& subSys, const std::string& period, const std::string& operate) {
    nlohmann::json arr = json_.empty() ? nlohmann::json::array() : nlohmann::json::parse(json_);
    arr.push_back({{"subSys", subSys.empty() ? std::string("All") : subSys},
                   {"period", period},
                   {"operate", operate},
                   {"mac", orvix::GetPhysicalMacAddressListStr()}});
    json_ = arr.dump();
    CloudLog("AddDictOptLog " + json_);
}

std::string TCloudOptLog::GetDictOPtLogs() const {
    CloudLog("GetDictOPtLogs " + json_);
    return json_;
}

void TCloudOptLog::Clear() {
    json_.clear();
    CloudLog("TCloudOptLog.Clear ");
}

void AddCloudCustomFields(nlohmann::json& params) {
    params.push_back({{"key", "MAC"}, {"value", orvix::GetPhysicalMacAddressListStr()}});
    params.push_back({{"key", "QYSBH"}, {"value", GetCurNsrsbh()}});
    params.push_back({{"key", "DJXH"}, {"value", CompanyValue("QYDJXH")}});
    params.push_back({{"key", "AreaCode"}, {"value", StaticCloudAreaCode()}});
}

void GatherCloudStatistic(const std::string& name, const std::string& title, const std::vector<std::string>& keys,
                          const std::vector<std::string>& values) {
    try {
        std::string params = portal::SetFuncParamsValue("", "AppVer", "V1.0.0.0");
        params = portal::SetFuncParamsValue(params, "content", title);
        if (keys.size() != values.size()) return;
        nlohmann::json list = nlohmann::json::array();
        for (size_t i = 0; i < keys.size(); ++i) list.push_back({{"key", keys[i]}, {"value", values[i]}});
        AddCloudCustomFields(list);
        nlohmann::json data = {{"body", {{"params", {{"param", list}}}, {"files", {{"customField", nlohmann::json::array()}}}}}};
        params = portal::SetFuncParamsValue(params, "gatherData", data.dump());
        auto env = orvix::GetOrvixEnvUpdateObject();
        if (!env) throw std::runtime_error("环境更新对象不存在");
        env->DataCollection(GetCurNsrsbh(), orvix::GetBaseAppProductCode(), params, name);
    } catch (const std::exception& e) {
        CloudLog(std::string("采集通用功能出现异常[") + e.what() + "],请检查.");
    }
}

std::string BuildCloudCompanyJson() {
    nlohmann::json j = {{"SoftType ", basalt::GetFrameInnerVer()},
                        {"AreaCode", StaticCloudAreaCode()},
                        {"DJXH", GetCurDjxh()},
                        {"Space", "def"},
                        {"Nsrmc", GetCurQymc()},
                        {"HYMC", CompanyValue("HYMC")},
                        {"HYDM", CompanyValue("HYDM")}};
    return j.dump();
}

}  // namespace cloud
