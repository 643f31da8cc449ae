// What the company login dialog does, without its widgets: the remembered
// password, the check of a password against the filer's, the lock after
// wrong passwords (login_lock.h), and what is stored when it closes.
#pragma once
#include <string>

#include "subapp/views/rosterdeck/login_lock.h"

namespace rosterdeck {

class TDKDJLoginLogic {
public:
    // The lock's values live in the per-user section "PassWordWait".
    explicit TDKDJLoginLogic(TLoginLock::Clock clock = {});

    struct ShowState {
        bool remember = false;
        std::string password;   // the remembered password, or empty
        bool locked = false;
    };
    ShowState Show();

    enum class Outcome { Wrong, LockedNow, Locked, LoggedIn };
    // Checks the trimmed password; message is what the clerk is told.
    Outcome Login(const std::string& password, bool remember, std::string& message);
    // One second of a running lock; true when it ended.
    bool Tick() { return lock_.Tick(); }
    // Stores a running lock.
    void Close() { lock_.Save(); }
    // A new password was set: the login is open again with every try.
    void PasswordReset() { lock_.Lift(); }

    const TLoginLock& Lock() const { return lock_; }

    // The remembered password is kept sealed (AES-256-GCM under a key drawn
    // from the installation's data-file key) in the per-user section
    // "SysConfig", only while "记住密码" is ticked.
    static void RememberPassword(const std::string& password);
    static void ForgetPassword();
    static std::string RememberedPassword();

private:
    TLoginLock lock_;
};

}  // namespace rosterdeck
