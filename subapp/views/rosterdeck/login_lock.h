// The lock of the company login: after five wrong passwords in a row the
// login waits 300 seconds with a visible count-down, and a lock that runs
// when the dialog closes is stored (seconds left and the closing time) so
// that it goes on after a restart. The clock is a parameter, so tests move
// time without waiting.
#pragma once
#include <chrono>
#include <functional>
#include <string>

namespace rosterdeck {

class TLoginLock {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Reads and writes the values of the per-user section "PassWordWait".
    struct Store {
        std::function<std::string(const std::string& key, const std::string& def)> read;
        std::function<void(const std::string& key, const std::string& value)> write;
    };
    static constexpr int kLockSeconds = 300;
    static constexpr int kTries = 5;

    // An empty clock is the system clock.
    TLoginLock(Store store, Clock clock = {});

    // The dialog shows: the stored lock less the time that passed since it
    // was stored. A stored time later than now (a clock put back) counts as
    // no time passed, so it never lifts the lock. True when locked.
    bool Restore();
    // A wrong password; true when it was the last try and the login is locked.
    bool Wrong();
    // One second of the count-down; true when the lock ended with it.
    bool Tick();
    // The dialog closes: a running lock is stored with its seconds left and
    // the time now.
    void Save();
    // The clerk set a new password: the lock and its stored rest go.
    void Lift();

    bool Locked() const { return locked_; }
    int SecondsLeft() const { return secondsLeft_; }
    int TriesLeft() const { return triesLeft_; }

    // "4分59秒后重新登录" for 299 seconds.
    static std::string CountdownCaption(int secondsLeft);
    // The message of a wrong password with tries left, or of the lock.
    static std::string WrongMessage(int triesLeft);
    // Date and time as stored ("yyyy-MM-dd hh:nn:ss", local time) and back;
    // false when the text is no such time.
    static std::string TimeText(std::chrono::system_clock::time_point t);
    static bool ParseTime(const std::string& text, std::chrono::system_clock::time_point& t);

private:
    void Unlock();
    std::chrono::system_clock::time_point Now() const;

    Store store_;
    Clock clock_;
    bool locked_ = false;
    int secondsLeft_ = kLockSeconds;
    int triesLeft_ = kTries;
};

}  // namespace rosterdeck
