#include "subapp/views/pierdeck/settings/declare_password.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <stdexcept>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/net_manager.h"
#include "contracts/services/user_config.h"
#include "platform/quorlin/quorlin_api.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"

namespace pierdeck::settings {

namespace {

constexpr char kWaitSection[] = "PassWordWait";

std::string SbmmTimeText(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// A stored local time; false when the text is not one.
bool SbmmParseTime(const std::string& text, std::time_t& out) {
    std::tm tm{};
    int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                        &tm.tm_min, &tm.tm_sec);
    if (n != 6) return false;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    out = std::mktime(&tm);
    return out != static_cast<std::time_t>(-1);
}

bool SbmmServerFailure(int r) { return r == -1 || r == 1 || r == 8001 || r == 9001 || r == 9002 || r == 9999; }

}  // namespace

int SbmmLockRest(int storedSeconds, std::time_t lastWrong, std::time_t now) {
    if (lastWrong > now) return storedSeconds;
    const double elapsed = std::difftime(now, lastWrong);
    return storedSeconds - static_cast<int>(elapsed + 0.5);
}

std::string SbmmCountdownText(int seconds) {
    if (seconds < 0) seconds = 0;
    return std::to_string(seconds / 60) + "分" + std::to_string(seconds % 60) + "秒";
}

std::string SbmmDigest(const std::string& password) { return quorlin::Md5Hex(winsys::Utf8ToGbk(password)); }

SbmmGuard::SbmmGuard(std::string kjywrbm, std::time_t now) : kjywrbm_(std::move(kjywrbm)) {
    auto cfg = globalvars::GetUserConfig();
    int stored = 0;
    try {
        stored = std::stoi(cfg->ReadUserValue(kWaitSection, kjywrbm_ + "SBMMWaitSecond", "0"));
    } catch (const std::exception&) {
        stored = 0;
    }
    std::time_t lastWrong = now;
    if (!SbmmParseTime(cfg->ReadUserValue(kWaitSection, kjywrbm_ + "SBMMLastWrongTime", ""), lastWrong)) lastWrong = now;
    const int rest = SbmmLockRest(stored, lastWrong, now);
    if (rest >= 1) {
        locked_ = true;
        seconds_ = rest;
        attempts_ = 0;
    }
}

void SbmmGuard::Reset() {
    locked_ = false;
    seconds_ = kSbmmLockSeconds;
    attempts_ = kSbmmAttempts;
}

bool SbmmGuard::Tick() {
    if (!locked_) return false;
    if (--seconds_ > 0) return false;
    globalvars::GetUserConfig()->WriteUserValue(kWaitSection, kjywrbm_ + "SBMMWaitSecond", "0");
    Reset();
    return true;
}

bool SbmmGuard::Wrong() {
    if (attempts_ > 0) --attempts_;
    if (attempts_ > 0) return false;
    locked_ = true;
    seconds_ = kSbmmLockSeconds;
    return true;
}

void SbmmGuard::Succeeded() {
    globalvars::GetUserConfig()->WriteUserValue(kWaitSection, kjywrbm_ + "SBMMWaitSecond", "0");
    Reset();
}

void SbmmGuard::Persist(std::time_t now) const {
    if (!locked_) return;
    auto cfg = globalvars::GetUserConfig();
    cfg->WriteUserValue(kWaitSection, kjywrbm_ + "SBMMWaitSecond", std::to_string(seconds_));
    cfg->WriteUserValue(kWaitSection, kjywrbm_ + "SBMMLastWrongTime", SbmmTimeText(now));
}

SbmmChange ChangeDeclarePassword(SbmmGuard& guard, const std::string& oldPassword, const std::string& newPassword) {
    svcbase::MethodTrace trace("TfrmSbmm.DoChangePwd");
    SbmmChange out;
    try {
        auto net = globalvars::GetGlobalVars()->GetNetManagerEx();
        if (!net) throw std::runtime_error("创建网络管理接口失败！");
        auto info = net->NewNetInfo("6029");
        if (!info) {
            out.message = net->GetLastError()->GetErrorMsg();
            return out;
        }
        info->GetHead()->SetSBMM(SbmmDigest(oldPassword));
        info->GetHead()->SetNEWSBMM(SbmmDigest(newPassword));
        const int r = net->HttpPost(info.get());
        out.message = net->GetLastError()->GetErrorMsg();
        if (SbmmServerFailure(r)) return out;
        if (r == 2) {
            if (guard.Wrong())
                out.message = "抱歉，您的原密码已输错5次，申报密码修改功能将锁定，请5分钟后再试。";
            else
                out.message = "原密码错误！您还有" + std::to_string(guard.AttemptsLeft()) + "次机会。";
            return out;
        }
        guard.Succeeded();
        if (auto agent = globalvars::GetKjywrInfo())
            globalvars::GetUserConfig()->WriteUserValue("SysConfig",
                                                        "ResetedSBMM_" + std::to_string(agent->GetKJYWRID()), "1");
        out.ok = true;
        out.message.clear();
    } catch (const std::exception& e) {
        out.ok = false;
        out.message = std::string("[TfrmSbmm.DoChangePwd]") + e.what();
        svcbase::LogMessage(out.message);
    }
    return out;
}

}  // namespace pierdeck::settings
