// IDBMechanism: the sub-application's database connection ("VADIZMainCon")
// as a service interface, over a Dormath connection. Services reach it only
// through the global variables' GetDKDJConnection.
#pragma once
#include <atomic>
#include <string>
#include <string_view>

#include "platform/dormath/dormath.h"
#include "contracts/services/interface.h"

namespace svc {

class IDBMechanism : public virtual IInterface {
public:
    static constexpr const char* kIID = "{0A375635-B6CB-4859-8E08-AD839F88BF38}";
    // The Dormath connection behind it.
    virtual dormath::Ref<dormath::IDBMechanism> Mechanism() = 0;
    virtual std::string GetDBType() = 0;
    virtual dormath::Ref<dormath::IDBDatabase> GetDatabase() = 0;
    virtual dormath::Ref<dormath::IDBQuery> NewQuery(int flag = 0) = 0;
    virtual dormath::Ref<dormath::IDBCommand> NewCommand(int flag = 0) = 0;
    virtual bool TableExists(std::string_view table) = 0;
    virtual bool FieldExists(std::string_view table, std::string_view column) = 0;
    // Start a transaction only when none is open; each raises dormath::Error.
    virtual void BeginTrans() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() = 0;
    // Our own multi-statement scripts, never texts from outside.
    virtual bool ExecScript(std::string_view sql, std::string* error = nullptr) = 0;
    virtual std::string GetLastError() = 0;
};

// The service interface over a Dormath connection (for the hub, and for
// whoever hands out the portal's connection).
class DBMechanismWrapper final : public IDBMechanism {
public:
    explicit DBMechanismWrapper(dormath::Ref<dormath::IDBMechanism> m) : m_(std::move(m)) {}
    int32_t QueryInterface(std::string_view iid, void** out) override {
        if (SameGuid(iid, kIID) || SameGuid(iid, IInterface::kIID)) {
            *out = static_cast<IDBMechanism*>(this);
            AddRef();
            return S_OK_;
        }
        *out = nullptr;
        return E_NOINTERFACE_;
    }
    int32_t AddRef() override { return ++refs_; }
    int32_t Release() override {
        int32_t n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    dormath::Ref<dormath::IDBMechanism> Mechanism() override { return m_; }
    std::string GetDBType() override { return m_->GetDBType(); }
    dormath::Ref<dormath::IDBDatabase> GetDatabase() override { return m_->GetDatabase(); }
    dormath::Ref<dormath::IDBQuery> NewQuery(int flag) override { return m_->NewQuery(flag); }
    dormath::Ref<dormath::IDBCommand> NewCommand(int flag) override { return m_->NewCommand(flag); }
    bool TableExists(std::string_view t) override { return m_->TableExists(t); }
    bool FieldExists(std::string_view t, std::string_view c) override { return m_->FieldExists(t, c); }
    void BeginTrans() override { m_->BeginTrans(); }
    void Commit() override { m_->Commit(); }
    void Rollback() override { m_->Rollback(); }
    bool InTransaction() override { return m_->InTransaction(); }
    bool ExecScript(std::string_view sql, std::string* error) override { return m_->ExecScript(sql, error); }
    std::string GetLastError() override { return m_->GetLastError(); }

private:
    ~DBMechanismWrapper() = default;
    std::atomic<int32_t> refs_{0};
    dormath::Ref<dormath::IDBMechanism> m_;
};

inline Ref<IDBMechanism> WrapDBMechanism(dormath::Ref<dormath::IDBMechanism> m) {
    if (!m) return {};
    return Ref<IDBMechanism>(new DBMechanismWrapper(std::move(m)));
}

}  // namespace svc
