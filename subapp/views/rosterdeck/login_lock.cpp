// The company login's lock after wrong passwords.
#include "subapp/views/rosterdeck/login_lock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/winsys/text.h"

namespace rosterdeck {

TLoginLock::TLoginLock(Store store, Clock clock) : store_(std::move(store)), clock_(std::move(clock)) {}

std::chrono::system_clock::time_point TLoginLock::Now() const {
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

void TLoginLock::Unlock() {
    locked_ = false;
    secondsLeft_ = kLockSeconds;
    triesLeft_ = kTries;
}

bool TLoginLock::Restore() {
    auto now = Now();
    int wait = winsys::StrToIntDef(winsys::Trim(store_.read ? store_.read("LoginWaitSecond", "0") : "0"), 0);
    std::chrono::system_clock::time_point last = now;
    if (store_.read) ParseTime(store_.read("LastWrongTime", TimeText(now)), last);
    long long elapsed = 0;
    if (now >= last)
        elapsed = std::llround(std::chrono::duration<double>(now - last).count());
    long long left = static_cast<long long>(wait) - elapsed;
    if (left < 1) {
        Unlock();
        return false;
    }
    locked_ = true;
    secondsLeft_ = static_cast<int>(left);
    return true;
}

bool TLoginLock::Wrong() {
    if (locked_) return true;
    if (--triesLeft_ > 0) return false;
    triesLeft_ = 0;
    locked_ = true;
    secondsLeft_ = kLockSeconds;
    return true;
}

bool TLoginLock::Tick() {
    if (!locked_) return false;
    if (--secondsLeft_ > 0) return false;
    Unlock();
    if (store_.write) store_.write("LoginWaitSecond", "0");
    return true;
}

void TLoginLock::Lift() {
    Unlock();
    if (store_.write) store_.write("LoginWaitSecond", "0");
}

void TLoginLock::Save() {
    if (!locked_ || !store_.write) return;
    store_.write("LoginWaitSecond", std::to_string(secondsLeft_));
    store_.write("LastWrongTime", TimeText(Now()));
}

std::string TLoginLock::CountdownCaption(int secondsLeft) {
    return std::to_string(secondsLeft / 60) + "分" + std::to_string(secondsLeft % 60) + "秒后重新登录";
}

std::string TLoginLock::WrongMessage(int triesLeft) {
    if (triesLeft > 0) return "密码错误！您还有" + std::to_string(triesLeft) + "次机会。";
    return "抱歉，您的登录密码已输错5次，系统登录将锁定，请5分钟后重试";
}

std::string TLoginLock::TimeText(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

bool TLoginLock::ParseTime(const std::string& raw, std::chrono::system_clock::time_point& t) {
    std::string text = winsys::Trim(raw);
    std::tm tm{};
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &consumed) != 6 ||
        static_cast<size_t>(consumed) != text.size())
        return false;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    std::time_t tt = std::mktime(&tm);
    if (tt == static_cast<std::time_t>(-1)) return false;
    t = std::chrono::system_clock::from_time_t(tt);
    return true;
}

}  // namespace rosterdeck
