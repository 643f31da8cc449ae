#include "platform/cloudstore/testing/fake_cloud_store.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

#include "platform/cloudstore/cloud_codec.h"
#include "platform/cloudstore/skyrest_api.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"

namespace cloudstore::testing {

namespace {

constexpr int kNoSuchUser = 88880006;
constexpr int kBadPassword = 88880007;
constexpr int kBadLogin = 88880041;
constexpr int kLoginInvalid = 88880011;
constexpr int kEmptyListing = 88880004;
constexpr int kUserExists = 88880002;
constexpr int kBadValidCode = 88880009;
constexpr int kBadClientToken = 88880090;
constexpr int kBadStorageKey = 88880020;
constexpr int kNoSuchFile = 88880030;
constexpr int kLockRefused = 88000001;
constexpr int kUnlockRefused = 88000002;

std::string Now() { return winsys::LocalTimeText(); }

std::string Answer(int code, const std::string& message, const ParamList& values = {}) {
    return nlohmann::json{{"code", code}, {"message", message}, {"answer", BuildParamText(values)}}.dump();
}

std::string Field(const httplib::Request& req, const std::string& name) {
    if (req.is_multipart_form_data()) return req.has_file(name) ? req.get_file_value(name).content : std::string();
    return req.get_param_value(name);
}

std::map<std::string, std::string> Params(const std::string& text) {
    std::map<std::string, std::string> out;
    ResponseList list(text);
    for (const auto& e : list.Entries()) {
        size_t eq = e.find('=');
        if (eq != std::string::npos) out[e.substr(0, eq)] = e.substr(eq + 1);
    }
    return out;
}

// Store folders of a comma-separated list.
std::vector<std::string> Folders(const std::string& list) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) out.push_back(StoreFolder(list.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

}  // namespace

struct FakeCloudStore::Impl {
    struct Lock {
        std::string machineId, extinfo, lockTime;
    };
    struct Injected {
        int code = 0, times = 0;
        std::string message;
    };
    struct StoredFile {
        std::vector<FakeFileVersion> versions;
    };

    std::string tokenKey;
    std::unique_ptr<httplib::Server> server;
    bool tls = false;
    int port = 0;
    std::thread thread;

    mutable std::mutex lock;
    std::condition_variable released;
    bool holdUploads = false, stopping = false;
    int uploadsHeld = 0;
    std::set<std::string> heldServices;
    std::map<std::string, int> servicesHeld;  // requests waiting now, per service
    std::map<std::string, FakeAccount> accounts;
    std::map<std::string, std::string> logins;  // token -> userId
    std::map<std::string, Injected> injected;
    std::map<std::pair<std::string, std::string>, Lock> locks;
    std::map<std::pair<std::string, std::string>, StoredFile> files;
    std::map<std::string, std::string> validCodes;
    std::vector<FakeRequest> requests;
    std::vector<std::string> serverLog;
    int nextId = 1;
    int pings = 0;
    std::mt19937 random{std::random_device{}()};

    // Checks the client token, logs the request and answers an injected
    // error; true when the request goes on.
    bool Begin(const std::string& service, const httplib::Request& req, FakeRequest& r, int& code,
               std::string& message) {
        std::string plain;
        r.service = service;
        r.userId = Field(req, "userId");
        if (service == "sfs/upload") {
            for (const char* n : {"fileName", "serverDir", "serverPath", "callerText", "mode", "storageType"})
                r.params[n] = Field(req, n);
        } else if (service == "sfs/download") {
            for (const char* n : {"fileId", "filePath"}) r.params[n] = Field(req, n);
        } else {
            r.params = Params(Field(req, "params"));
        }
        requests.push_back(r);
        if (!UnscrambleToken(tokenKey, Field(req, "clientToken"), plain) ||
            plain.rfind(std::string(kTokenCompanyText), 0) != 0) {
            code = kBadClientToken;
            message = "客户端令牌无效";
            return false;
        }
        auto it = injected.find(service);
        if (it != injected.end() && it->second.times > 0) {
            --it->second.times;
            code = it->second.code;
            message = it->second.message.empty() ? "注入的错误" : it->second.message;
            return false;
        }
        return true;
    }

    // The account of a request that needs a login; code set when refused.
    FakeAccount* LoggedIn(const httplib::Request& req, const std::string& userId, int& code, std::string& message) {
        auto l = logins.find(Field(req, "token"));
        auto a = accounts.find(userId);
        if (l == logins.end() || l->second != userId || a == accounts.end()) {
            code = kLoginInvalid;
            message = "登录已失效，请重新登录";
            return nullptr;
        }
        return &a->second;
    }

    bool StorageKeyOk(const httplib::Request& req, const FakeAccount& a) {
        std::string key;
        return DecipherStorageKey(Field(req, "storageKey"), tokenKey, key) && key == a.storageKey;
    }

    // A request of a held service is taken and gets no answer while held.
    void WaitWhileHeld(const std::string& service) {
        std::unique_lock<std::mutex> g(lock);
        ++servicesHeld[service];
        released.wait(g, [&] { return !heldServices.count(service) || stopping; });
        --servicesHeld[service];
    }

    std::string Service(const std::string& service, const httplib::Request& req) {
        std::lock_guard<std::mutex> g(lock);
        FakeRequest r;
        int code = 0;
        std::string message;
        if (!Begin(service, req, r, code, message)) return Answer(code, message);
        const auto& p = r.params;
        auto get = [&](const char* n) {
            auto it = p.find(n);
            return it == p.end() ? std::string() : it->second;
        };
        if (service == "sfs/login") {
            auto a = accounts.find(get("userId"));
            if (a == accounts.end()) return Answer(kNoSuchUser, "用户不存在");
            // A failed login's code is the one the client takes for a wrong
            // account or password (and asks the clerk again).
            if (a->second.password != get("password")) return Answer(kBadLogin, "密码或用户名错误");
            std::string token = "T" + std::to_string(random());
            logins[token] = a->first;
            std::string body = nlohmann::json{{"userExtInfo", a->second.userExtInfo}, {"djxh", a->second.djxh}}.dump();
            return Answer(0, "", {{"token", token},
                                  {"storageKey", a->second.storageKey},
                                  {"modifyFlag", std::to_string(a->second.modifyFlag)},
                                  {"djxh", a->second.djxh},
                                  {"uploadingFileCount", "0"},
                                  {"mobile", a->second.mobile},
                                  {"_corvane_cloud_response_body_content", body}});
        }
        if (service == "sfs/getValidCode") {
            std::string c = std::to_string(100000 + random() % 900000);
            validCodes[get("userId")] = c;
            return Answer(0, "");
        }
        if (service == "sfs/reginfo") {
            if (accounts.count(get("userId"))) return Answer(kUserExists, "用户已存在");
            FakeAccount a;
            a.password = get("password");
            auto info = nlohmann::json::parse(get("reginfo"), nullptr, false);
            if (info.is_object() && info.contains("mobile") && info["mobile"].is_string()) a.mobile = info["mobile"];
            accounts[get("userId")] = a;
            return Answer(0, "");
        }
        if (service == "sfs/resetPwd" || service == "sfs/updatePwd" || service == "sfs/updateMobile" ||
            service == "sfs/obtainMobile" || service == "sfs/obtainUserStatus") {
            auto a = accounts.find(get("userId"));
            // Without its registration number (a new installation asks for
            // it) the company's account is found by the rest of its id.
            const std::string id = get("userId");
            if (a == accounts.end() && !id.empty() && id.back() == '$')
                for (auto it = accounts.begin(); it != accounts.end(); ++it)
                    if (it->first.rfind(id, 0) == 0) a = it;
            if (a == accounts.end()) return Answer(kNoSuchUser, "用户不存在");
            FakeAccount& acc = a->second;
            if (service == "sfs/resetPwd") {
                if (validCodes[a->first].empty() || validCodes[a->first] != get("validCode"))
                    return Answer(kBadValidCode, "验证码错误");
                acc.password = get("password");
            } else if (service == "sfs/updatePwd") {
                if (acc.password != get("oldPwd")) return Answer(kBadPassword, "密码错误");
                acc.password = get("password");
            } else if (service == "sfs/updateMobile") {
                if (acc.password != get("password")) return Answer(kBadPassword, "密码错误");
                if (validCodes[a->first].empty() || validCodes[a->first] != get("validCode"))
                    return Answer(kBadValidCode, "验证码错误");
                acc.mobile = get("mobile");
            } else if (service == "sfs/obtainMobile") {
                return Answer(0, "", {{"mobile", acc.mobile}});
            } else {
                return Answer(0, "", {{"userExtInfo", acc.userExtInfo}, {"mobile", acc.mobile}});
            }
            return Answer(0, "");
        }
        // The rest need a login.
        FakeAccount* acc = LoggedIn(req, r.userId, code, message);
        if (!acc) return Answer(code, message);
        if (service == "sfs/updateUserExtInfo") {
            acc->userExtInfo = get("userExtInfo");
            return Answer(0, "");
        }
        if (service == "sfs/log") {
            serverLog.push_back(get("logType") + ":" + get("log"));
            return Answer(0, "");
        }
        if (service == "sfs/lock" || service == "sfs/unlock") {
            auto key = std::make_pair(r.userId, StoreFolder(get("path")));
            auto it = locks.find(key);
            bool force = get("force") == "True";
            if (it != locks.end() && it->second.machineId != get("machineId") && !force) {
                const Lock& l = it->second;
                return Answer(service == "sfs/lock" ? kLockRefused : kUnlockRefused, "目标已被其他设备锁定",
                              {{"machineId", l.machineId}, {"extinfo", l.extinfo}, {"lockTime", l.lockTime}});
            }
            if (service == "sfs/unlock") {
                if (it != locks.end()) locks.erase(it);
                return Answer(0, "", {{"machineId", get("machineId")}});
            }
            Lock l{get("machineId"), get("extinfo"), Now()};
            locks[key] = l;
            return Answer(0, "", {{"machineId", l.machineId}, {"extinfo", l.extinfo}, {"lockTime", l.lockTime}});
        }
        if (service == "sfs/listSubDirtAndFile") {
            nlohmann::json list = nlohmann::json::array();
            bool recursive = get("recursive") == "true";
            for (const auto& folder : Folders(get("dirFullPath"))) {
                for (const auto& [key, file] : files) {
                    if (key.first != r.userId || file.versions.empty() || key.second.rfind(folder, 0) != 0) continue;
                    std::string rest = key.second.substr(folder.size());
                    if (!recursive && rest.find('/') != std::string::npos) continue;
                    const FakeFileVersion& v = file.versions.back();
                    list.push_back({{"fileSize", static_cast<int64_t>(v.content.size())},
                                    {"id", v.id},
                                    {"fileUrl", "/files/" + v.id},
                                    {"modifyTime", v.createTime},
                                    {"name", key.second.substr(key.second.rfind('/') + 1)},
                                    {"type", "F"},
                                    {"customFileId", key.second},
                                    {"md5", ""},
                                    {"version", v.version},
                                    {"bz", ""}});
                }
            }
            if (list.empty()) return Answer(kEmptyListing, "目录下没有文件");
            return Answer(0, "", {{"_corvane_cloud_response_body_content", list.dump()}});
        }
        return Answer(kEmptyListing + 99, "不支持的服务");
    }

    void Upload(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock<std::mutex> g(lock);
        ++uploadsHeld;
        released.wait(g, [&] { return !holdUploads || stopping; });
        --uploadsHeld;
        FakeRequest r;
        int code = 0;
        std::string message;
        if (!Begin("sfs/upload", req, r, code, message)) return res.set_content(Answer(code, message), "application/json");
        FakeAccount* acc = LoggedIn(req, r.userId, code, message);
        if (!acc) return res.set_content(Answer(code, message), "application/json");
        if (!StorageKeyOk(req, *acc)) return res.set_content(Answer(kBadStorageKey, "存储密钥错误"), "application/json");
        std::string path = StoreFilePath(Field(req, "serverPath"));
        StoredFile& f = files[{r.userId, path}];
        FakeFileVersion v{std::to_string(nextId++), Field(req, "file"), Now(), static_cast<int>(f.versions.size()) + 1};
        f.versions.push_back(v);
        ++acc->modifyFlag;
        res.set_content(Answer(0, "", {{"fileId", v.id},
                                       {"version", std::to_string(v.version)},
                                       {"createTime", v.createTime},
                                       {"modifyFlag", std::to_string(acc->modifyFlag)}}),
                        "application/json");
    }

    void Download(const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> g(lock);
        FakeRequest r;
        int code = 0;
        std::string message;
        auto refuse = [&](int c, const std::string& m) {
            res.set_header("X-Result-Code", std::to_string(c));
            res.set_content(Answer(c, m), "application/json");
        };
        if (!Begin("sfs/download", req, r, code, message)) return refuse(code, message);
        FakeAccount* acc = LoggedIn(req, r.userId, code, message);
        if (!acc) return refuse(code, message);
        if (!StorageKeyOk(req, *acc)) return refuse(kBadStorageKey, "存储密钥错误");
        std::string id = Field(req, "fileId"), path = Field(req, "filePath");
        for (const auto& [key, file] : files) {
            if (key.first != r.userId) continue;
            for (const auto& v : file.versions) {
                bool match = !id.empty() ? v.id == id : (key.second == StoreFilePath(path) && &v == &file.versions.back());
                if (match) {
                    res.set_header("X-Result-Code", "0");
                    res.set_content(v.content, "application/octet-stream");
                    return;
                }
            }
        }
        refuse(kNoSuchFile, "文件不存在");
    }
};

FakeCloudStore::FakeCloudStore(std::string tokenKey, const std::string& certFile, const std::string& keyFile)
    : impl_(std::make_unique<Impl>()) {
    impl_->tokenKey = tokenKey.empty() ? std::string(kDefaultTokenKey) : tokenKey;
    Impl* d = impl_.get();
    d->tls = !certFile.empty();
    if (d->tls)
        d->server = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    else
        d->server = std::make_unique<httplib::Server>();
    d->server->Post(R"(/(sfs/[A-Za-z]+))", [d](const httplib::Request& req, httplib::Response& res) {
        std::string service = req.matches[1];
        if (service == "sfs/upload") return d->Upload(req, res);
        if (service == "sfs/download") return d->Download(req, res);
        d->WaitWhileHeld(service);
        res.set_content(d->Service(service, req), "application/json");
    });
    d->server->Get("/sfs/ping", [d](const httplib::Request&, httplib::Response& res) {
        std::lock_guard<std::mutex> g(d->lock);
        ++d->pings;
        res.set_content("ok", "text/plain");
    });
    d->port = d->server->bind_to_any_port("127.0.0.1");
    d->thread = std::thread([d] { d->server->listen_after_bind(); });
    for (int i = 0; i < 2000 && !d->server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeCloudStore::~FakeCloudStore() {
    {
        std::lock_guard<std::mutex> g(impl_->lock);
        impl_->stopping = true;
    }
    impl_->released.notify_all();
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string FakeCloudStore::Address() const {
    return (impl_->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(impl_->port);
}

void FakeCloudStore::WriteClientSettings(const std::string& folder, const std::string& caFile) const {
    winsys::IniFile ini(folder + "/" + std::string(kSkyrestSettingsFile), winsys::IniEncoding::Utf8);
    ini.WriteString("Store", "Address", Address());
    ini.WriteString("Store", "CAFile", caFile);
    ini.WriteInteger("Store", "Timeout", 30);
}

void FakeCloudStore::AddAccount(const std::string& userId, const FakeAccount& account) {
    std::lock_guard<std::mutex> g(impl_->lock);
    impl_->accounts[userId] = account;
}

bool FakeCloudStore::HasAccount(const std::string& userId) const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->accounts.count(userId) > 0;
}

FakeAccount FakeCloudStore::Account(const std::string& userId) const {
    std::lock_guard<std::mutex> g(impl_->lock);
    auto it = impl_->accounts.find(userId);
    return it == impl_->accounts.end() ? FakeAccount{} : it->second;
}

void FakeCloudStore::DropLogins() {
    std::lock_guard<std::mutex> g(impl_->lock);
    impl_->logins.clear();
}

void FakeCloudStore::InjectError(const std::string& service, int code, int times, const std::string& message) {
    std::lock_guard<std::mutex> g(impl_->lock);
    impl_->injected[service] = Impl::Injected{code, times, message};
}

void FakeCloudStore::HoldUploads(bool hold) {
    {
        std::lock_guard<std::mutex> g(impl_->lock);
        impl_->holdUploads = hold;
    }
    impl_->released.notify_all();
}

void FakeCloudStore::HoldService(const std::string& service, bool hold) {
    {
        std::lock_guard<std::mutex> g(impl_->lock);
        if (hold)
            impl_->heldServices.insert(service);
        else
            impl_->heldServices.erase(service);
    }
    impl_->released.notify_all();
}

int FakeCloudStore::ServiceHeld(const std::string& service) const {
    std::lock_guard<std::mutex> g(impl_->lock);
    auto it = impl_->servicesHeld.find(service);
    return it == impl_->servicesHeld.end() ? 0 : it->second;
}

int FakeCloudStore::UploadsHeld() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->uploadsHeld;
}

void FakeCloudStore::SetLock(const std::string& userId, const std::string& path, const std::string& machineId,
                             const std::string& extinfo) {
    std::lock_guard<std::mutex> g(impl_->lock);
    impl_->locks[{userId, StoreFolder(path)}] = Impl::Lock{machineId, extinfo, Now()};
}

bool FakeCloudStore::IsLocked(const std::string& userId, const std::string& path) const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->locks.count({userId, StoreFolder(path)}) > 0;
}

std::string FakeCloudStore::ValidCode(const std::string& userId) const {
    std::lock_guard<std::mutex> g(impl_->lock);
    auto it = impl_->validCodes.find(userId);
    return it == impl_->validCodes.end() ? std::string() : it->second;
}

std::vector<FakeRequest> FakeCloudStore::Requests() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->requests;
}

std::vector<std::string> FakeCloudStore::Services() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    std::vector<std::string> out;
    for (const auto& r : impl_->requests) out.push_back(r.service);
    return out;
}

void FakeCloudStore::ClearRequests() {
    std::lock_guard<std::mutex> g(impl_->lock);
    impl_->requests.clear();
}

std::vector<FakeFileVersion> FakeCloudStore::Versions(const std::string& userId, const std::string& storePath) const {
    std::lock_guard<std::mutex> g(impl_->lock);
    auto it = impl_->files.find({userId, StoreFilePath(storePath)});
    return it == impl_->files.end() ? std::vector<FakeFileVersion>{} : it->second.versions;
}

std::vector<std::string> FakeCloudStore::ServerLog() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->serverLog;
}

int FakeCloudStore::PingCount() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->pings;
}

}  // namespace cloudstore::testing
