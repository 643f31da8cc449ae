// TOwnedTransaction: a transaction of a withholding connection that an
// operation opens only when its caller has none open, so the operation's
// writes join the caller's transaction or stand alone, all or nothing.
#pragma once
#include <exception>
#include <string>

#include "contracts/services/db_mechanism.h"
#include "subapp/services/svcbase/service_module.h"

namespace svcbase {

class TOwnedTransaction {
public:
    // owner names the operation in the log line of a failed rollback.
    explicit TOwnedTransaction(svc::IDBMechanism* con, std::string owner = "TOwnedTransaction")
        : con_(con), owner_(std::move(owner)) {
        if (!con_->InTransaction()) {
            con_->BeginTrans();
            owned_ = true;
        }
    }
    // An owned transaction that was not committed is rolled back.
    ~TOwnedTransaction() {
        if (owned_ && !done_) {
            try {
                if (con_->InTransaction()) con_->Rollback();
            } catch (const std::exception& e) {
                LogMessage("[" + owner_ + "]回滚事务失败：" + e.what());
            }
        }
    }
    TOwnedTransaction(const TOwnedTransaction&) = delete;
    TOwnedTransaction& operator=(const TOwnedTransaction&) = delete;

    bool Owned() const { return owned_; }
    // Commits an owned transaction (true when it did); a joined one is left
    // to its caller.
    bool Commit() {
        done_ = true;
        if (!owned_) return false;
        con_->Commit();
        return true;
    }

private:
    svc::IDBMechanism* con_;
    std::string owner_;
    bool owned_ = false;
    bool done_ = false;
};

}  // namespace svcbase
