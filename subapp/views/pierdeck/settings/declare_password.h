// The declaration password's change over the network (service 6029) and the
// lock that follows five wrong old passwords. The lock outlives the page in
// the user configuration and is recomputed when the page is made again.
#pragma once
#include <ctime>
#include <string>

namespace pierdeck::settings {

inline constexpr int kSbmmLockSeconds = 300;
inline constexpr int kSbmmAttempts = 5;

// Seconds of lock still to run when the page is made: the stored seconds
// less those elapsed since the page was closed during the lock. A closing
// time later than now (a clock set back, a hand-edited file) keeps the whole
// stored lock rather than lifting it.
int SbmmLockRest(int storedSeconds, std::time_t lastWrong, std::time_t now);

// "分" and "秒" of the countdown, without leading zeros.
std::string SbmmCountdownText(int seconds);

// Lower-case hexadecimal MD5 of the password's GBK bytes: the form the
// acceptance server compares.
std::string SbmmDigest(const std::string& password);

// Attempts and lock of one company's declaration password change.
class SbmmGuard {
public:
    // Reads the stored lock of the company (its tax number).
    explicit SbmmGuard(std::string kjywrbm, std::time_t now = std::time(nullptr));

    bool Locked() const { return locked_; }
    int SecondsLeft() const { return seconds_; }
    int AttemptsLeft() const { return attempts_; }

    // One second of the countdown; true when the lock just ended.
    bool Tick();
    // One wrong old password; true when it started the lock.
    bool Wrong();
    // A successful change: the stored lock is cleared, the counts reset.
    void Succeeded();
    // The page closes: a running lock is stored with the closing time.
    void Persist(std::time_t now = std::time(nullptr)) const;

private:
    void Reset();

    std::string kjywrbm_;
    bool locked_ = false;
    int seconds_ = kSbmmLockSeconds;
    int attempts_ = kSbmmAttempts;
};

struct SbmmChange {
    bool ok = false;
    std::string message;
};

// Sends the two digests with service 6029 and reads its result code: 2 is a
// wrong old password (counted by the guard), the server's failure codes fail
// with the network manager's message, anything else is success. Neither the
// passwords nor their digests are logged.
SbmmChange ChangeDeclarePassword(SbmmGuard& guard, const std::string& oldPassword, const std::string& newPassword);

}  // namespace pierdeck::settings
