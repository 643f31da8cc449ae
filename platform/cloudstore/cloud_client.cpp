#include "platform/cloudstore/cloud_client.h"

#include <sys/stat.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <thread>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace cloudstore {

namespace fs = std::filesystem;

namespace {

std::string S(std::string_view v) { return std::string(v); }

// The answer buffer the library writes into, released after each call.
class AnswerBuffer {
public:
    AnswerBuffer() : data_(new char[kAnswerBufferSize]()) {}
    char** Address() {
        ptr_ = data_.get();
        return &ptr_;
    }
    std::string Text() const {
        data_[kAnswerBufferSize - 1] = '\0';
        return std::string(data_.get());
    }

private:
    std::unique_ptr<char[]> data_;
    char* ptr_ = nullptr;
};

void ReadLockAnswer(const ResponseList& a, LockAnswer& out) {
    if ((out.hasLockTime = a.Has("lockTime"))) out.lockTime = a.Value("lockTime");
    if ((out.hasMachineId = a.Has("machineId"))) out.machineId = a.Value("machineId");
    if ((out.hasExtinfo = a.Has("extinfo"))) out.extinfo = a.Value("extinfo");
}

thread_local RequestWaiter t_waiter;
thread_local RequestWaiter t_threadWaiter;
thread_local int t_waiting = 0;

}  // namespace

RequestWaitScope::RequestWaitScope(RequestWaiter waiter) : previous_(std::move(t_waiter)) { t_waiter = std::move(waiter); }

RequestWaitScope::~RequestWaitScope() { t_waiter = std::move(previous_); }

void SetThreadRequestWaiter(RequestWaiter waiter) { t_threadWaiter = std::move(waiter); }

bool RequestWaitInstalled() { return t_waiter != nullptr || t_threadWaiter != nullptr || t_waiting > 0; }

int TCorvaneCloud::Carry(std::string_view service, const std::function<int()>& call) {
    const bool scoped = t_waiter != nullptr;
    if (!scoped && (t_waiting > 0 || !t_threadWaiter)) return call();
    std::atomic<bool> done{false};
    int rc = kRequestNotMade;
    std::thread worker([&] {
        rc = call();
        done.store(true);
    });
    bool cancelled = false;
    auto cancel = [&] {
        if (cancelled || !cancelRequests_) return;
        cancelled = true;
        cancelRequests_(1);
    };
    // A request made while the waiter lets events run is made plainly.
    RequestWaiter waiter = scoped ? std::move(t_waiter) : t_threadWaiter;
    t_waiter = nullptr;
    ++t_waiting;
    try {
        waiter(service, [&] { return done.load(); }, cancel);
    } catch (...) {
        // The request is not left behind: it is waited for below.
    }
    --t_waiting;
    if (scoped) t_waiter = std::move(waiter);
    worker.join();  // a cancelled request ends within about a second
    if (cancelled) cancelRequests_(0);
    return cancelled && rc != 0 ? kSkyCancelled : rc;
}

TCorvaneCloud::TCorvaneCloud(std::string_view folder) {
    std::string f = winsys::Trim(folder);
    base_ = winsys::IncludeTrailingSlash(f.empty() ? winsys::ExeDir() : winsys::ToNativePath(f));
    PurgeTemp();
    std::string lib = base_ + "Skyrest.so";
    if (!winsys::FileExists(lib)) return;
    module_ = winsys::LoadModule(lib);
    if (!module_) return;
    doService_ = winsys::GetExportAs<DoServiceFn>(module_, "doService");
    doUploadFile_ = winsys::GetExportAs<DoUploadFileFn>(module_, "doUploadFile");
    doDownloadFile_ = winsys::GetExportAs<DoDownloadFileFn>(module_, "doDownloadFile");
    testConn_ = winsys::GetExportAs<TestConnFn>(module_, "testConn");
    getErrorMessage_ = winsys::GetExportAs<GetErrorMessageFn>(module_, "getErrorMessage");
    initNetworkConfig_ = winsys::GetExportAs<InitNetworkConfigFn>(module_, "initNetworkConfig");
    cancelRequests_ = winsys::GetExportAs<CancelRequestsFn>(module_, "cancelRequests");
}

TCorvaneCloud::~TCorvaneCloud() {
    if (module_) winsys::FreeModule(module_);
}

void TCorvaneCloud::PurgeTemp(long long maxAgeSeconds) {
    std::error_code ec;
    fs::path temp = fs::path(base_) / "CorvaneCloudTemp";
    if (!fs::is_directory(temp, ec)) return;
    const time_t limit = ::time(nullptr) - static_cast<time_t>(maxAgeSeconds);
    std::vector<fs::path> old;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        // The entry's own time: a link is judged and removed as a link.
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && st.st_mtime < limit) old.push_back(it->path());
    }
    for (const auto& p : old) fs::remove_all(p, ec);
}

int TCorvaneCloud::CallService(std::string_view userId, std::string_view loginToken, std::string_view servicePath,
                             const ParamList& params, ResponseList& answer) {
    answer = ResponseList();
    int result = kRequestNotMade;
    if (!doService_) return result;
    try {
        AnswerBuffer buffer;
        std::string text = BuildParamText(params);
        std::string token = MakeClientToken(TokenKey());
        result = Carry(servicePath, [&] {
            return doService_(token.c_str(), S(userId).c_str(), S(loginToken).c_str(), S(servicePath).c_str(), "",
                              text.c_str(), 0, buffer.Address());
        });
        answer.Parse(buffer.Text());
    } catch (...) {
        // A request that failed on our side keeps the code the library gave.
    }
    return result;
}

int TCorvaneCloud::Login(std::string_view userId, std::string_view password, std::string_view envInfo,
                       LoginAnswer& out) {
    ResponseList a;
    int rc = CallService(userId, "", "sfs/login", {{"userId", S(userId)}, {"password", S(password)}, {"envInfo", S(envInfo)}}, a);
    if (rc != 0) return rc;
    out.token = a.Value("token");
    out.body = a.Value("_corvane_cloud_response_body_content");
    if ((out.hasStorageKey = a.Has("storageKey"))) out.storageKey = a.Value("storageKey");
    if ((out.hasModifyFlag = a.Has("modifyFlag"))) out.modifyFlag = a.Value("modifyFlag");
    out.djxh = a.Value("djxh");
    out.uploadingFileCount = winsys::StrToIntDef(a.Value("uploadingFileCount"), 0);
    out.mobile = a.Value("mobile");
    return rc;
}

int TCorvaneCloud::ListSubDirAndFile(std::string_view userId, std::string_view loginToken, std::string_view directoryId,
                                   std::string_view dirFullPath, std::string_view startNum, std::string_view fetchNum,
                                   std::string_view directoryNum, std::string_view includeDir,
                                   std::string_view recursive, ListAnswer& out) {
    ResponseList a;
    int rc = CallService(userId, loginToken, "sfs/listSubDirtAndFile",
                         {{"directoryId", S(directoryId)},
                          {"dirFullPath", S(dirFullPath)},
                          {"startNum", startNum.empty() ? "0" : S(startNum)},
                          {"fetchNum", fetchNum.empty() ? "100" : S(fetchNum)},
                          {"directoryNum", S(directoryNum)},
                          {"includeDir", S(includeDir)},
                          {"recursive", S(recursive)}},
                         a);
    if (rc != 0) return rc;
    out.body = a.Value("_corvane_cloud_response_body_content");
    if ((out.hasDirectoryNum = a.Has("directoryNum"))) out.directoryNum = a.Value("directoryNum");
    return rc;
}

int TCorvaneCloud::Lock(std::string_view userId, std::string_view loginToken, std::string_view machineId,
                      std::string_view path, std::string_view objectId, std::string_view force, std::string_view type,
                      std::string_view extinfo, LockAnswer& out) {
    ResponseList a;
    int rc = CallService(userId, loginToken, "sfs/lock",
                         {{"machineId", S(machineId)},
                          {"path", S(path)},
                          {"objectId", S(objectId)},
                          {"force", S(force)},
                          {"type", S(type)},
                          {"extinfo", S(extinfo)}},
                         a);
    ReadLockAnswer(a, out);
    return rc;
}

int TCorvaneCloud::Unlock(std::string_view userId, std::string_view loginToken, std::string_view machineId,
                        std::string_view path, std::string_view objectId, std::string_view force, std::string_view type,
                        LockAnswer& out) {
    ResponseList a;
    int rc = CallService(userId, loginToken, "sfs/unlock",
                         {{"machineId", S(machineId)},
                          {"path", S(path)},
                          {"objectId", S(objectId)},
                          {"force", S(force)},
                          {"type", S(type)}},
                         a);
    ReadLockAnswer(a, out);
    return rc;
}

int TCorvaneCloud::UpdateUserExtInfo(std::string_view userId, std::string_view loginToken, std::string_view userExtInfo) {
    ResponseList a;
    return CallService(userId, loginToken, "sfs/updateUserExtInfo", {{"userExtInfo", S(userExtInfo)}}, a);
}

int TCorvaneCloud::GetValidCode(std::string_view userId, std::string_view mobile) {
    ResponseList a;
    return CallService(userId, "", "sfs/getValidCode", {{"userId", S(userId)}, {"mobile", S(mobile)}}, a);
}

int TCorvaneCloud::RegInfo(std::string_view userId, std::string_view password, std::string_view reginfo) {
    ResponseList a;
    return CallService(userId, "", "sfs/reginfo",
                       {{"userId", S(userId)}, {"password", S(password)}, {"reginfo", S(reginfo)}}, a);
}

int TCorvaneCloud::RegisterWithMobile(std::string_view userId, std::string_view password, std::string_view mobile) {
    return RegInfo(userId, password, nlohmann::json{{"mobile", S(mobile)}}.dump());
}

int TCorvaneCloud::ResetPassword(std::string_view userId, std::string_view validCode, std::string_view password) {
    ResponseList a;
    return CallService(userId, "", "sfs/resetPwd",
                       {{"userId", S(userId)}, {"validCode", S(validCode)}, {"password", S(password)}}, a);
}

int TCorvaneCloud::UpdatePassword(std::string_view userId, std::string_view oldPassword, std::string_view password) {
    ResponseList a;
    return CallService(userId, "", "sfs/updatePwd",
                       {{"userId", S(userId)}, {"oldPwd", S(oldPassword)}, {"password", S(password)}}, a);
}

int TCorvaneCloud::UpdateMobile(std::string_view userId, std::string_view password, std::string_view mobile,
                              std::string_view validCode) {
    ResponseList a;
    return CallService(userId, "", "sfs/updateMobile",
                       {{"userId", S(userId)}, {"password", S(password)}, {"mobile", S(mobile)}, {"validCode", S(validCode)}},
                       a);
}

int TCorvaneCloud::ObtainMobile(std::string_view userId, std::string& mobile) {
    ResponseList a;
    int rc = CallService(userId, "", "sfs/obtainMobile", {{"userId", S(userId)}}, a);
    if (rc == 0) mobile = a.Value("mobile");
    return rc;
}

int TCorvaneCloud::ObtainUserStatus(std::string_view userId, std::string& userExtInfo, std::string& mobile) {
    ResponseList a;
    int rc = CallService(userId, "", "sfs/obtainUserStatus", {{"userId", S(userId)}}, a);
    if (rc == 0) {
        userExtInfo = a.Value("userExtInfo");
        mobile = a.Value("mobile");
    }
    return rc;
}

int TCorvaneCloud::WriteServerLog(std::string_view userId, std::string_view loginToken, int logType, std::string_view log) {
    ResponseList a;
    return CallService(userId, loginToken, "sfs/log", {{"logType", std::to_string(logType)}, {"log", S(log)}}, a);
}

int TCorvaneCloud::UploadFile(std::string_view userId, std::string_view loginToken, const UploadRequest& r,
                            UploadAnswer& out) {
    if (!doUploadFile_) return kRequestNotMade;
    AnswerBuffer buffer;
    std::string token = MakeClientToken(TokenKey());
    std::string key = EncipherStorageKey(r.storageKey, TokenKey());
    std::string dir = StoreFolder(r.serverDir), path = StoreFilePath(r.serverPath);
    int rc = Carry("sfs/upload", [&] {
        return doUploadFile_(token.c_str(), S(userId).c_str(), S(loginToken).c_str(), r.localFile.c_str(),
                             r.fileName.c_str(), "", "", "", dir.c_str(), path.c_str(), "", r.callerText.c_str(),
                             r.mode.c_str(), r.storageType.c_str(), key.c_str(), 1, 0, buffer.Address());
    });
    ResponseList a(buffer.Text());
    out.fileId = a.Value("fileId");
    out.version = a.Value("version");
    out.createTime = a.Value("createTime");
    out.modifyFlag = a.Value("modifyFlag");
    return rc;
}

int TCorvaneCloud::DownloadFile(std::string_view userId, std::string_view loginToken, std::string_view fileId,
                              std::string_view storePath, std::string_view localFile, std::string_view storageKey) {
    if (!doDownloadFile_) return kRequestNotMade;
    std::string token = MakeClientToken(TokenKey());
    std::string key = EncipherStorageKey(storageKey, TokenKey());
    return Carry("sfs/download", [&] {
        return doDownloadFile_(token.c_str(), S(userId).c_str(), S(loginToken).c_str(), S(fileId).c_str(),
                               S(storePath).c_str(), S(localFile).c_str(), key.c_str(), 1, 0);
    });
}

int TCorvaneCloud::TestConnection() {
    if (!testConn_) return kRequestNotMade;
    return Carry("sfs/ping", [this] { return testConn_(); });
}

std::string TCorvaneCloud::GetErrorText(int code) {
    if (!getErrorMessage_) return {};
    char buffer[kErrorTextSize] = {};
    char* p = buffer;
    getErrorMessage_(code, &p);
    buffer[kErrorTextSize - 1] = '\0';
    return buffer;
}

std::string CloudClientKey(std::string_view folder) {
    std::string f = winsys::Trim(folder);
    if (f.empty()) f = winsys::ExeDir();
    f = winsys::ReplaceAll(f, "\\", "/");
    return winsys::AsciiLower(winsys::IncludeTrailingSlash(f));
}

TCorvaneCloud& GetCloudClient(std::string_view folder) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<TCorvaneCloud>> clients;
    std::lock_guard<std::mutex> l(lock);
    auto& c = clients[CloudClientKey(folder)];
    if (!c) c = std::make_unique<TCorvaneCloud>(folder);
    return *c;
}

}  // namespace cloudstore
