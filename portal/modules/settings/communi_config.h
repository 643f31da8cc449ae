// Communication configuration: the entries of an application's
// communication file (how one kind of request reaches its server), the
// parser that reads them, and the loading of every application's file into
// the host's communication bags.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "contracts/values/object.h"

namespace basalt {
struct SubAppInfo;
}

namespace keelhub {

struct TCommuniServer {
    std::string ServerIP;
    int32_t Port = 0;
    std::string ServerAction;
};

using TArrayCommuniSever = std::vector<std::unique_ptr<TCommuniServer>>;

// One communication entry as its consumers hold it.
class TCommuniConfig : public portal::TObject {
public:
    virtual std::string GetName() const = 0;
    virtual void SetName(const std::string& v) = 0;
    virtual std::string GetDescribe() const = 0;
    virtual void SetDescribe(const std::string& v) = 0;
    virtual int32_t GetServerType() const = 0;
    virtual void SetServerType(int32_t v) = 0;
    virtual int32_t GetTimeOut() const = 0;
    virtual void SetTimeOut(int32_t v) = 0;
    virtual int32_t GetCommunType() const = 0;
    virtual void SetCommunType(int32_t v) = 0;
    virtual int32_t GetCompressType() const = 0;
    virtual void SetCompressType(int32_t v) = 0;
    virtual std::string GetCompressComponent() const = 0;
    virtual void SetCompressComponent(const std::string& v) = 0;
    virtual int32_t GetCryptType() const = 0;
    virtual void SetCryptType(int32_t v) = 0;
    virtual std::string GetCryptComponent() const = 0;
    virtual void SetCryptComponent(const std::string& v) = 0;
    virtual int32_t GetSSLEnable() const = 0;
    virtual void SetSSLEnable(int32_t v) = 0;
    virtual std::string GetSSLMethod() const = 0;
    virtual void SetSSLMethod(const std::string& v) = 0;
    virtual int32_t GetSSLVerifyPeer() const = 0;
    virtual void SetSSLVerifyPeer(int32_t v) = 0;
    virtual int32_t GetSSLFailIfNoPeerCert() const = 0;
    virtual void SetSSLFailIfNoPeerCert(int32_t v) = 0;
    virtual int32_t GetSSLVerifyClientOnce() const = 0;
    virtual void SetSSLVerifyClientOnce(int32_t v) = 0;
    virtual int32_t GetSSLCertDepth() const = 0;
    virtual void SetSSLCertDepth(int32_t v) = 0;
    virtual int GetServerCount() const = 0;
    // Null when the index is negative or not below the count.
    virtual TCommuniServer* GetServer(int index) const = 0;
    // The entry takes the record; answers the new count.
    virtual int AddServer(std::unique_ptr<TCommuniServer> server) = 0;
    // The extension value under the name (ignoring case), "" when absent.
    virtual std::string GetExtValue(const std::string& name) const = 0;
    virtual void SetExtValue(const std::string& name, const std::string& value) = 0;
};

class TCommuniConfigImpl final : public TCommuniConfig {
public:
    std::string GetName() const override { return name_; }
    void SetName(const std::string& v) override { name_ = v; }
    std::string GetDescribe() const override { return describe_; }
    void SetDescribe(const std::string& v) override { describe_ = v; }
    int32_t GetServerType() const override { return serverType_; }
    void SetServerType(int32_t v) override { serverType_ = v; }
    int32_t GetTimeOut() const override { return timeOut_; }
    void SetTimeOut(int32_t v) override { timeOut_ = v; }
    int32_t GetCommunType() const override { return communType_; }
    void SetCommunType(int32_t v) override { communType_ = v; }
    int32_t GetCompressType() const override { return compressType_; }
    void SetCompressType(int32_t v) override { compressType_ = v; }
    std::string GetCompressComponent() const override { return compressComponent_; }
    void SetCompressComponent(const std::string& v) override { compressComponent_ = v; }
    int32_t GetCryptType() const override { return cryptType_; }
    void SetCryptType(int32_t v) override { cryptType_ = v; }
    std::string GetCryptComponent() const override { return cryptComponent_; }
    void SetCryptComponent(const std::string& v) override { cryptComponent_ = v; }
    int32_t GetSSLEnable() const override { return sslEnable_; }
    void SetSSLEnable(int32_t v) override { sslEnable_ = v; }
    std::string GetSSLMethod() const override { return sslMethod_; }
    void SetSSLMethod(const std::string& v) override { sslMethod_ = v; }
    int32_t GetSSLVerifyPeer() const override { return sslVerifyPeer_; }
    void SetSSLVerifyPeer(int32_t v) override { sslVerifyPeer_ = v; }
    int32_t GetSSLFailIfNoPeerCert() const override { return sslFailIfNoPeerCert_; }
    void SetSSLFailIfNoPeerCert(int32_t v) override { sslFailIfNoPeerCert_ = v; }
    int32_t GetSSLVerifyClientOnce() const override { return sslVerifyClientOnce_; }
    void SetSSLVerifyClientOnce(int32_t v) override { sslVerifyClientOnce_ = v; }
    int32_t GetSSLCertDepth() const override { return sslCertDepth_; }
    void SetSSLCertDepth(int32_t v) override { sslCertDepth_ = v; }
    int GetServerCount() const override { return static_cast<int>(servers_.size()); }
    TCommuniServer* GetServer(int index) const override;
    int AddServer(std::unique_ptr<TCommuniServer> server) override;
    std::string GetExtValue(const std::string& name) const override;
    void SetExtValue(const std::string& name, const std::string& value) override;

private:
    std::string name_, describe_;
    int32_t serverType_ = 0, timeOut_ = 0, communType_ = 0, compressType_ = 0;
    std::string compressComponent_;
    int32_t cryptType_ = 0;
    std::string cryptComponent_;
    int32_t sslEnable_ = 0;
    std::string sslMethod_;
    int32_t sslVerifyPeer_ = 0, sslFailIfNoPeerCert_ = 0, sslVerifyClientOnce_ = 0, sslCertDepth_ = 0;
    TArrayCommuniSever servers_;
    std::string ext_;  // parameter string of the extension values
};

// The entries of one communication file, in file order (names may repeat).
class TCommuniConfigMgr {
public:
    explicit TCommuniConfigMgr(bool ownsObjects) : ownsObjects_(ownsObjects) {}
    ~TCommuniConfigMgr() { Clear(); }
    TCommuniConfigMgr(const TCommuniConfigMgr&) = delete;
    TCommuniConfigMgr& operator=(const TCommuniConfigMgr&) = delete;

    void Add(const std::string& name, TCommuniConfig* entry) { list_.emplace_back(name, entry); }
    // Frees the entries when the manager owns them, then empties the list.
    void Clear();
    int Count() const { return static_cast<int>(list_.size()); }
    TCommuniConfig* Items(int index) const;
    const std::string& Names(int index) const { return list_.at(static_cast<size_t>(index)).first; }
    // Without ownership the caller takes every entry over; the list empties.
    std::vector<std::pair<std::string, TCommuniConfig*>> Release();

    // Reads the entries of the file (all, or only those whose name equals
    // nameFilter ignoring case). False with a message when the file is
    // missing, cannot be read as XML or holds a malformed entry; entries
    // read before the malformed one stay.
    bool LoadFromFile(const std::string& path, std::string& message, const std::string& nameFilter = {});
    // Reads one entry element. False with a message when it is malformed.
    bool LoadEntry(const std::string& nameFilter, const pugi::xml_node& entry, std::string& message);

private:
    bool ownsObjects_;
    std::vector<std::pair<std::string, TCommuniConfig*>> list_;
};

// The installation's communication file of the record (its folder + the
// file it names) and the user's copy of it, which the network settings
// write when a server is changed: the portal's user folder + the record's
// root folder + the file name. Both empty when the record names no file.
std::string AppCommuniConfigFile(const basalt::SubAppInfo& record);
std::string UserCommuniConfigCopy(const basalt::SubAppInfo& record);

// Loads the record's communication file into its communication bag: every
// entry replaces a bag entry of the same name. The user's copy is read
// when it exists, else the installation's file. True when the record names
// no file or its file was read; false with the message when it names a file
// that is missing, unreadable or malformed (the bag then keeps what it had).
bool LoadAppCommuniConfig(basalt::SubAppInfo& record, std::string& message);

// The main frame's and every sub-application's communication file (with
// enabledOnly, only the enabled sub-applications). True when every named
// file was read; otherwise false with one message line per failed file,
// while the other records are still loaded.
bool LoadAllCommuniConfigs(bool enabledOnly, std::string& message);

}  // namespace keelhub
