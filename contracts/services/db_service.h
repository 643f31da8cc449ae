// IDBService: the database service that the hub loads from Dormath outside
// the portal and registers with the factory as an application service.
#pragma once
#include <atomic>
#include <string>
#include <string_view>

#include "platform/dormath/dormath.h"
#include "contracts/services/db_mechanism.h"

namespace svc {

// Puts a Dormath database service behind a GUID-queried, reference-counted interface. The wrapper
// holds one Dormath reference and forwards the database calls to it unchanged. Connections it
// hands out are wrapped in turn, so callers stay on this library's interfaces unless they ask for
// the Dormath object.
class IDBService : public virtual IInterface {
public:
    static constexpr const char* kIID = "{3447FD57-8ED5-4A50-9801-8E67A0CF7277}";
    virtual dormath::Ref<dormath::IDBService> Service() = 0;
    virtual bool LoadConfig(std::string_view baseFolder, std::string_view configFile, int replace,
                            int reserved) = 0;
    // Empty when the configuration has no such connection.
    virtual Ref<IDBMechanism> GetConnection(std::string_view name) = 0;
    virtual std::string GetLastError() = 0;
};

class DBServiceWrapper final : public IDBService {
public:
    explicit DBServiceWrapper(dormath::Ref<dormath::IDBService> s) : s_(std::move(s)) {}
    int32_t QueryInterface(std::string_view iid, void** out) override {
        if (SameGuid(iid, kIID) || SameGuid(iid, IInterface::kIID)) {
            *out = static_cast<IDBService*>(this);
            // The caller receives its own reference and must Release it.
            AddRef();
            return S_OK_;
        }
        *out = nullptr;
        return E_NOINTERFACE_;
    }
    int32_t AddRef() override { return ++refs_; }
    int32_t Release() override {
        // The count is kept in a local because no member may be read after the delete.
        int32_t n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    dormath::Ref<dormath::IDBService> Service() override { return s_; }
    bool LoadConfig(std::string_view base, std::string_view file, int replace, int reserved) override {
        return s_->LoadConfig(base, file, replace, reserved);
    }
    Ref<IDBMechanism> GetConnection(std::string_view name) override {
        // Every call makes a new wrapper, so two results for one name differ by pointer; an empty
        // connection stays empty.
        return WrapDBMechanism(s_->GetConnection(name));
    }
    std::string GetLastError() override { return s_->GetLastError(); }

private:
    // Private, so the object must live on the heap and end through Release.
    ~DBServiceWrapper() = default;
    std::atomic<int32_t> refs_{0};
    dormath::Ref<dormath::IDBService> s_;
};

}  // namespace svc
