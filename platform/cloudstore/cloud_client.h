// The shell's client of the cloud store: loads the cloud client library
// (Skyrest.so) from a folder, binds its six entry points and offers one
// operation per request of the store ("sfs/..."). Every operation answers
// the library's result code (0 success), or kRequestNotMade (-99) when the
// library is missing or the request could not be made. It knows nothing of
// accounts or versions: TCorvaneCloudBackup (cloud_account.h) decides what is sent
// and what a code means.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/cloudstore/cloud_codec.h"
#include "platform/cloudstore/skyrest_api.h"

namespace cloudstore {

struct LoginAnswer {
    std::string token, body, storageKey, modifyFlag, djxh, mobile;
    bool hasStorageKey = false, hasModifyFlag = false;
    int uploadingFileCount = 0;
};

struct ListAnswer {
    std::string body, directoryNum;
    bool hasDirectoryNum = false;
};

// What the store says of a lock's holder; read whatever the result.
struct LockAnswer {
    std::string lockTime, machineId, extinfo;
    bool hasLockTime = false, hasMachineId = false, hasExtinfo = false;
};

// Read whatever the result; empty when the answer lacks them.
struct UploadAnswer {
    std::string fileId, version, createTime, modifyFlag;
};

struct UploadRequest {
    std::string localFile;   // full local path
    std::string fileName;    // the file's name in the store
    std::string serverDir;   // store folder (brought into store form)
    std::string serverPath;  // store path of the file (brought into store form)
    std::string callerText;
    std::string mode = "Replace";
    std::string storageType = "OSS";
    std::string storageKey;  // plain; enciphered here before it leaves
};

// How a thread waits for its requests while a waiter is installed there:
// the library then carries each request out on a thread of its own, and
// the waiter returns once finished() answers true. cancel() ends the
// request at once; it then answers kSkyCancelled. service names the
// request ("sfs/upload", "sfs/unlock", ...).
using RequestWaiter = std::function<void(std::string_view service, const std::function<bool()>& finished,
                                         const std::function<void()>& cancel)>;
// Installs a waiter on the calling thread for the scope's life; without one
// requests block the calling thread as the library answers.
class RequestWaitScope {
public:
    explicit RequestWaitScope(RequestWaiter waiter);
    ~RequestWaitScope();
    RequestWaitScope(const RequestWaitScope&) = delete;
    RequestWaitScope& operator=(const RequestWaitScope&) = delete;

private:
    RequestWaiter previous_;
};
// The calling thread's own waiter, for its requests outside every scope
// (the program gives its window thread one, so that whatever window starts
// a request goes on drawing meanwhile); a scope's waiter comes first, and a
// request made inside either is made plainly. Empty: none.
void SetThreadRequestWaiter(RequestWaiter waiter);
// True when requests of the calling thread go through a waiter, or the
// thread is inside one now (a request made there is made plainly).
bool RequestWaitInstalled();

class TCorvaneCloud {
public:
    // folder: where the library is; empty means the program's folder.
    // Purges the temporary folder, then loads the library if it is there.
    explicit TCorvaneCloud(std::string_view folder);
    ~TCorvaneCloud();
    TCorvaneCloud(const TCorvaneCloud&) = delete;
    TCorvaneCloud& operator=(const TCorvaneCloud&) = delete;

    const std::string& BaseFolder() const { return base_; }
    bool Loaded() const { return doService_ != nullptr; }

    // The generic request: parameters in order, the answer parsed.
    int CallService(std::string_view userId, std::string_view loginToken, std::string_view servicePath,
                    const ParamList& params, ResponseList& answer);

    int Login(std::string_view userId, std::string_view password, std::string_view envInfo, LoginAnswer& out);
    int ListSubDirAndFile(std::string_view userId, std::string_view loginToken, std::string_view directoryId,
                          std::string_view dirFullPath, std::string_view startNum, std::string_view fetchNum,
                          std::string_view directoryNum, std::string_view includeDir, std::string_view recursive,
                          ListAnswer& out);
    int Lock(std::string_view userId, std::string_view loginToken, std::string_view machineId,
             std::string_view path, std::string_view objectId, std::string_view force, std::string_view type,
             std::string_view extinfo, LockAnswer& out);
    int Unlock(std::string_view userId, std::string_view loginToken, std::string_view machineId,
               std::string_view path, std::string_view objectId, std::string_view force, std::string_view type,
               LockAnswer& out);
    int UpdateUserExtInfo(std::string_view userId, std::string_view loginToken, std::string_view userExtInfo);
    int GetValidCode(std::string_view userId, std::string_view mobile);
    int RegInfo(std::string_view userId, std::string_view password, std::string_view reginfo);
    int RegisterWithMobile(std::string_view userId, std::string_view password, std::string_view mobile);
    int ResetPassword(std::string_view userId, std::string_view validCode, std::string_view password);
    int UpdatePassword(std::string_view userId, std::string_view oldPassword, std::string_view password);
    int UpdateMobile(std::string_view userId, std::string_view password, std::string_view mobile,
                     std::string_view validCode);
    int ObtainMobile(std::string_view userId, std::string& mobile);
    int ObtainUserStatus(std::string_view userId, std::string& userExtInfo, std::string& mobile);
    int WriteServerLog(std::string_view userId, std::string_view loginToken, int logType, std::string_view log);
    int UploadFile(std::string_view userId, std::string_view loginToken, const UploadRequest& request,
                   UploadAnswer& out);
    // Exactly one of fileId and storePath is given.
    int DownloadFile(std::string_view userId, std::string_view loginToken, std::string_view fileId,
                     std::string_view storePath, std::string_view localFile, std::string_view storageKey);
    // 0 when the store can be reached.
    int TestConnection();
    // The library's text of a code; empty when it has none or is missing.
    std::string GetErrorText(int code);

    // Removes entries of the temporary folder older than maxAgeSeconds.
    void PurgeTemp(long long maxAgeSeconds = 7LL * 24 * 3600);

private:
    // One call of the library, through the thread's waiter when it has one.
    int Carry(std::string_view service, const std::function<int()>& call);

    std::string base_;
    void* module_ = nullptr;
    DoServiceFn doService_ = nullptr;
    DoUploadFileFn doUploadFile_ = nullptr;
    DoDownloadFileFn doDownloadFile_ = nullptr;
    TestConnFn testConn_ = nullptr;
    GetErrorMessageFn getErrorMessage_ = nullptr;
    InitNetworkConfigFn initNetworkConfig_ = nullptr;
    CancelRequestsFn cancelRequests_ = nullptr;
};

// The one client of a folder in this process, made on first use. "D:\App"
// and "d:\app\" name the same client.
TCorvaneCloud& GetCloudClient(std::string_view folder);
// The registry's key of a folder: trimmed, "/" at the end, lower case.
std::string CloudClientKey(std::string_view folder);

}  // namespace cloudstore
