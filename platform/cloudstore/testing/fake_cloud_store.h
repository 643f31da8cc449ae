// A cloud store for tests (never shipped): an HTTP server on 127.0.0.1 that
// speaks what Skyrest.so sends, with accounts, logins, per-path locks, a
// versioned file store, a log of the requests it received and an error
// injected per service. It checks every client token and storage key the
// way the real store does.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cloudstore::testing {

struct FakeAccount {
    std::string password;
    std::string storageKey = "store-key-0001";
    std::string userExtInfo;  // the JSON text the account was given
    std::string djxh;
    std::string mobile;
    int64_t modifyFlag = 0;
};

struct FakeRequest {
    std::string service;  // "sfs/login", "sfs/upload", ...
    std::string userId;
    std::map<std::string, std::string> params;  // decoded values
};

struct FakeFileVersion {
    std::string id, content, createTime;
    int version = 0;
};

class FakeCloudStore {
public:
    // With a certificate and its key the store speaks https only.
    explicit FakeCloudStore(std::string tokenKey = {}, const std::string& certFile = {},
                            const std::string& keyFile = {});
    ~FakeCloudStore();
    FakeCloudStore(const FakeCloudStore&) = delete;
    FakeCloudStore& operator=(const FakeCloudStore&) = delete;

    std::string Address() const;
    // Writes Skyrest.ini into folder so the library there reaches this store
    // (trusting caFile when given).
    void WriteClientSettings(const std::string& folder, const std::string& caFile = {}) const;

    void AddAccount(const std::string& userId, const FakeAccount& account);
    bool HasAccount(const std::string& userId) const;
    FakeAccount Account(const std::string& userId) const;
    // Ends every login: the next request with an old token gets 88880011.
    void DropLogins();
    // The next `times` requests of service (e.g. "sfs/lock") answer code
    // (with message), doing nothing else.
    void InjectError(const std::string& service, int code, int times = 1, const std::string& message = {});
    // Uploads wait while held, until released (or the store stops).
    void HoldUploads(bool hold);
    // Uploads waiting now (also those whose client went away meanwhile).
    int UploadsHeld() const;
    // Requests of service (not uploads nor downloads) are taken and get no
    // answer while held, until released (or the store stops).
    void HoldService(const std::string& service, bool hold);
    // Requests of service waiting now.
    int ServiceHeld(const std::string& service) const;
    // Sets a lock as another machine would have taken it.
    void SetLock(const std::string& userId, const std::string& path, const std::string& machineId,
                 const std::string& extinfo);
    bool IsLocked(const std::string& userId, const std::string& path) const;
    // The validation code last sent to userId.
    std::string ValidCode(const std::string& userId) const;

    std::vector<FakeRequest> Requests() const;
    std::vector<std::string> Services() const;  // the service of each request, in order
    void ClearRequests();
    // Versions of a stored file (store path), oldest first.
    std::vector<FakeFileVersion> Versions(const std::string& userId, const std::string& storePath) const;
    std::vector<std::string> ServerLog() const;
    // Reachability tests received (they are not in Requests()).
    int PingCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cloudstore::testing
