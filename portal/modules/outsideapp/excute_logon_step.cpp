// The outside program's login script on the desktop's windows.
#include "portal/modules/outsideapp/excute_logon_step.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <thread>

#include "platform/winsys/named_mutex.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"

namespace keelhub {

namespace {

using deskwin::WindowId;

// The descendants a search by enumeration looks at.
constexpr size_t kMostDescendants = 3493;

// Every command of every runner (typing, clicking, bringing forward) runs
// alone, so the keys of two logins never interleave.
std::mutex& CommandLock() {
    static std::mutex lock;
    return lock;
}

std::string Hex8(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(value));
    return text;
}

std::string Lower(std::string_view text) { return winsys::AsciiLower(winsys::Trim(text)); }

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Exists(const TOtherLoginparm& field) { return !field.name.empty() || !field.value.empty(); }

}  // namespace

bool ClassMatches(std::string_view className, std::string_view pattern) {
    const std::string actual = Lower(className);
    std::string p = Lower(pattern);
    if (p.empty()) return false;
    const bool leading = p.front() == '%';
    if (leading) p.erase(0, 1);
    const bool trailing = !p.empty() && p.back() == '%';
    if (trailing) p.pop_back();
    const bool contains = actual.find(p) != std::string::npos;
    if (leading && trailing) return contains;
    if (leading) return actual.size() >= p.size() && actual.compare(actual.size() - p.size(), p.size(), p) == 0;
    if (trailing) return actual.compare(0, p.size(), p) == 0;
    return actual == p || contains;
}

TRunningProgram FindRunningProgram(deskwin::Desktop* desktop, const std::string& entrypath) {
    TRunningProgram found;
    const std::string path = winsys::Trim(entrypath);
    const std::string name = winsys::AsciiLower(winsys::ExtractFileName(path));
    if (name.empty()) return found;
    const std::string native = winsys::ToNativePath(path);
    for (const winsys::ProcessEntry& e : winsys::ListProcesses()) {
        if (!winsys::SameExeName(e.exeName, name)) continue;
        const bool first = !found.running;
        if (!first && !winsys::SameText(winsys::GetProcessFilePath(e.pid), native)) continue;
        found.running = true;
        found.pid = e.pid;
        found.mainWindow = desktop ? deskwin::MainWindowOf(*desktop, e.pid) : 0;
        if (!first) break;
    }
    return found;
}

TLogonScript::TLogonScript(const T3rdPartConfig& config, const TUserLoginparms& user, bool alreadyRan)
    : steps_(config.loginSteps),
      user_(user),
      appName_(config.apppartname),
      entrypath_(config.entrypath),
      alreadyRan_(alreadyRan),
      bringToFront_(config.bringToFront),
      waitMs_(config.startdelay) {
    std::copy(std::begin(config.otherParams), std::end(config.otherParams), fields_);
}

TLogonScript::~TLogonScript() { std::fill(user_.A3RD_PWD.begin(), user_.A3RD_PWD.end(), '\0'); }

bool TLogonScript::Pause(int ms) {
    const int64_t end = NowMs() + ms;
    for (;;) {
        if (stopped && stopped()) return false;
        const int64_t left = end - NowMs();
        if (left <= 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(left, 50)));
    }
}

void TLogonScript::Run(const std::string& runnerId) {
    if (steps_.empty() || !d_) return;
    const TSysLoginStep& first = steps_.front();
    std::string error;
    bool existed = false;
    std::unique_ptr<winsys::NamedMutex> turn = winsys::NamedMutex::Create(
        "M_" + appName_ + "_" + first.classname + "_" + first.chwndclass + "_" + first.winname, false, &existed,
        &error);
    tag_ = appName_ + "[" + runnerId + "]";
    const int tries = alreadyRan_ ? 1 : 3;
    waitMs_ = alreadyRan_ ? 3000 : std::max(waitMs_, 10000);
    WriteSearchLog("\r\n当前应用:" + tag_ + "步数:" + std::to_string(steps_.size()));
    if (!turn) WriteSearchLog(tag_ + " 无法与同一窗口的其他登录轮流：" + error);
    bool completed = false, restart = false;
    for (int attempt = 1; attempt <= tries; ++attempt) {
        const std::string now = tag_ + " 当前:" + std::to_string(attempt);
        if (!WaitForAnyStepWindow()) {
            if (stopped && stopped()) break;
            WriteSearchLog(now + " NoFound");
            if (completed) {
                WriteSearchLog(now + " 成功结束");
                break;
            }
            if (!Pause(1500)) break;
        } else {
            // Other runs for the same window, in any process, go first.
            bool owned = false;
            while (turn && !owned && !(stopped && stopped())) {
                const auto waited = turn->Wait(200);
                owned = waited == winsys::NamedMutex::WaitResult::Acquired;
                if (waited == winsys::NamedMutex::WaitResult::Failed) break;
            }
            if (stopped && stopped()) break;
            WriteSearchLog(now + "---------------------------- IN");
            sameWindowCount_ = 0;
            lastClass_.clear();
            for (size_t i = 0; i < steps_.size(); ++i) {
                const TSysLoginStep& step = steps_[i];
                WriteSearchLog(tag_ + " Step = " + std::to_string(i));
                if (step.classname != lastClass_ || sameWindowCount_ == 0) {
                    sameWindowCount_ = 1;
                    lastClass_ = step.classname;
                } else {
                    ++sameWindowCount_;
                }
                if (step.winname.empty() && step.classname.empty()) continue;
                if (!RunStep(step)) {
                    WriteSearchLog("需要重新再来");
                    restart = true;
                    break;
                }
                Pause(50);
            }
            WriteSearchLog(now + "---------------------------- OUT");
            if (owned) turn->Release();
            if (stopped && stopped()) break;
            if (!restart) {
                completed = true;
                if (!Pause(2000)) break;
                if (!FindTarget(steps_.back(), 10).target) {
                    WriteSearchLog(tag_ + "-> OK");
                    break;
                }
            }
        }
        if (completed) waitMs_ = 3000;
        WriteSearchLog(tag_ + " iTryCnt=" + std::to_string(attempt) + "/" + std::to_string(tries));
    }
    turn.reset();
    // The password is not kept past the run.
    std::fill(user_.A3RD_PWD.begin(), user_.A3RD_PWD.end(), '\0');
    WriteSearchLog(tag_ + "->结束执行");
}

bool TLogonScript::WaitForAnyStepWindow() {
    const int64_t start = NowMs();
    while (NowMs() - start < waitMs_) {
        if (!Pause(100)) return false;
        for (const TSysLoginStep& step : steps_)
            if ((!step.winname.empty() || !winsys::Trim(step.classname).empty()) && FindTarget(step, 10).target)
                return true;
    }
    return false;
}

TStepTarget TLogonScript::WaitForTarget(const TSysLoginStep& step) {
    const int limit = std::max<int>(step.delay, 5000);
    const int pause = sameWindowCount_ == 1 ? 900 : 400;
    const int64_t start = NowMs();
    while (NowMs() - start < limit) {
        const TStepTarget found = FindTarget(step, pause);
        if (found.target) return found;
        if (!Pause(100)) break;
    }
    return {};
}

bool TLogonScript::RunStep(const TSysLoginStep& step) {
    bool found = false, done = false;
    for (int left = 3; left > 0 && !found;) {
        if (!Pause(100)) return false;
        const TStepTarget target = WaitForTarget(step);
        if (target.target) {
            found = true;
            std::lock_guard<std::mutex> lock(CommandLock());
            if (bringToFront_) {
                WriteSearchLog(tag_ + " 置前");
                d_->BringToFront(target.top);
                d_->Restore(target.top);
                Pause(100);
            }
            done = Command(step, target);
        } else {
            WriteSearchLog(tag_ + " GetTagHandle  失败");
        }
        --left;
        WriteSearchLog(tag_ + " Command：" + std::to_string(step.cmdidex) + "返回" + (done ? "-1" : "0") +
                       " 当前:" + std::to_string(left));
    }
    return found && done;
}

bool TLogonScript::Command(const TSysLoginStep& step, const TStepTarget& target) {
    switch (step.cmdidex) {
        case 0:
            return false;
        case 1:
        case 2:
        case 3: {
            WriteSearchLog(tag_ + " Command：" + std::to_string(step.cmdidex) + " HD=" + Hex8(target.target));
            const std::string& text = step.cmdidex == 1 ? user_.A3RD_DM : step.cmdidex == 2 ? user_.A3RD_MC
                                                                                           : user_.A3RD_PWD;
            return EnterText(target.target, text, step.inputType);
        }
        case 4:
        case 5:
        case 6: {
            const TOtherLoginparm& field = fields_[step.cmdidex - 4];
            if (Exists(field) && field.type == 0) {
                const TStepTarget again = WaitForTarget(step);
                if (again.target) EnterText(again.target, field.value, step.inputType);
            }
            return true;
        }
        case 10:
            d_->Focus(target.target);
            d_->Click(target.target, 0, 0);
            return true;
        case 11:
            d_->Click(target.target, step.xpos, step.ypos);
            return true;
        default:
            return true;
    }
}

bool TLogonScript::EnterText(WindowId window, const std::string& text, int inputType) {
    const std::string head = "HD=" + std::to_string(window) + " inputType=" + std::to_string(inputType);
    bool result = true;
    int64_t last = 0;  // the answer to the last input: 0 taken
    if (inputType >= 1 && inputType <= 4) {
        // Another program's text cannot be set from outside on this desktop:
        // the field is emptied and typed into for every way of entry.
        for (int i = 0; i < 50; ++i) {
            d_->Focus(window);
            d_->PressKey(deskwin::Key::Delete);
        }
        for (int i = 0; i < 50; ++i) {
            d_->Focus(window);
            d_->PressKey(deskwin::Key::BackSpace);
        }
        d_->Focus(window);
        last = d_->TypeText(text) ? 0 : 1;
        // One line for the whole text: the log shows neither it nor its length.
        WriteSearchLog(head + "返回" + std::to_string(last));
        result = last == 0 && Check(window, text);
        if (inputType == 1 || inputType == 3) {
            Pause(100);
            d_->Focus(window);
            d_->PressKey(deskwin::Key::Return);
        }
        return result;
    }
    if (inputType != 5) return result;
    // A list: from the top, down until the wanted entry shows.
    d_->Focus(window);
    d_->PressKey(deskwin::Key::Down);
    for (int i = 0; i < 50; ++i) {
        d_->Focus(window);
        d_->PressKey(deskwin::Key::Up);
    }
    std::string current = d_->Text(window);
    last = static_cast<int64_t>(current.size());
    WriteSearchLog(head + "返回" + std::to_string(last));
    const std::string wanted = Lower(text);
    if (current.empty()) result = d_->IsVisible(window);
    std::string previous = current;
    int unchanged = 0;
    for (int i = 0; i < 80; ++i) {
        if (Lower(current) == wanted) break;
        d_->Focus(window);
        d_->PressKey(deskwin::Key::Down);
        current = d_->Text(window);
        last = static_cast<int64_t>(current.size());
        WriteSearchLog(head + " 返回" + std::to_string(last));
        if (current == previous && ++unchanged > 3) {
            WriteSearchLog(" BREAK");
            break;
        }
        previous = current;
    }
    if (last == 0) result = Check(window, text);
    return result;
}

bool TLogonScript::Check(WindowId window, const std::string& wanted) {
    if (!d_->IsVisible(window)) return false;
    const std::string shown = d_->Text(window);
    if (!shown.empty() && shown != wanted) {
        WriteSearchLog("HD=" + std::to_string(window) + " 数据错误！");
        return false;
    }
    return true;
}

WindowId TLogonScript::ClassSearch(const std::string& pattern, bool withProcess) {
    const WindowId main = withProcess ? FindRunningProgram(d_, entrypath_).mainWindow : 0;
    WindowId found = 0;
    for (const WindowId w : d_->TopLevelWindows()) {
        if (!ClassMatches(d_->ClassName(w), pattern)) continue;
        if (!found) found = w;
        if (main && w == main) {
            found = w;
            break;
        }
    }
    if (found && found == main) WriteSearchLog("找到:[" + Hex8(found) + "]" + entrypath_);
    return found ? found : main;
}

WindowId TLogonScript::NthWindow(WindowId top, int depth, int index, const std::function<bool(WindowId)>& matches) {
    std::vector<WindowId> level;
    if (depth == 0) {
        // No level down: the top-level window and those after it.
        level = d_->TopLevelWindows();
        level.erase(level.begin(), std::find(level.begin(), level.end(), top));
    }
    WindowId w = top;
    for (int i = 0; i < depth; ++i) {
        level = d_->Children(w);
        if (level.empty()) return 0;
        w = level.front();
    }
    int count = 0;
    for (const WindowId candidate : level)
        if (matches(candidate) && ++count == index) return candidate;
    return 0;
}

TStepTarget TLogonScript::FindTarget(const TSysLoginStep& step, int pauseMs) {
    TStepTarget found;
    const bool hasClass = !winsys::Trim(step.classname).empty();
    if (!entrypath_.empty() && hasClass) {
        found.top = ClassSearch(step.classname, true);
        if (!found.top) found.top = deskwin::FindWindow(*d_, step.classname, step.winname);
    } else {
        found.top = deskwin::FindWindow(*d_, step.classname, step.winname);
        if (!found.top && hasClass) found.top = ClassSearch(step.classname, false);
    }
    if (!found.top) return found;
    const bool byEnumeration = step.chwnddepth >= 100;
    if (byEnumeration)
        WriteSearchLog("findClassByEnum chwndclass" + step.chwndclass +
                       " chwndclassindex=" + std::to_string(step.chwndclassindex));
    if (winsys::Trim(step.chwndclass).empty()) {
        found.target = found.top;
        return found;
    }
    if (!Pause(pauseMs)) return found;
    if (byEnumeration) {
        int count = 0;
        for (const WindowId w : deskwin::Descendants(*d_, found.top, kMostDescendants))
            if (ClassMatches(d_->ClassName(w), step.chwndclass) && ++count == step.chwndclassindex) {
                found.target = w;
                break;
            }
        return found;
    }
    found.target = NthWindow(found.top, step.chwnddepth, step.chwndclassindex,
                             [&](WindowId w) { return ClassMatches(d_->ClassName(w), step.chwndclass); });
    if (found.target) return found;
    // Not by class: by the text the window holds.
    found.top = deskwin::FindWindow(*d_, step.classname, step.winname);
    if (!found.top || !Pause(pauseMs)) return found;
    found.target = NthWindow(found.top, step.chwnddepth, step.chwndclassindex, [&](WindowId w) {
        return !step.chwndcap.empty() && d_->Text(w).find(step.chwndcap) != std::string::npos;
    });
    return found;
}

namespace {

struct Runners {
    std::mutex lock;
    std::vector<std::unique_ptr<TExcuteLogonStep>> list;
    ~Runners() { Stop(); }
    // Each runner is asked to end first, then each is waited for.
    void Stop() {
        std::vector<std::unique_ptr<TExcuteLogonStep>> stopping;
        {
            std::lock_guard<std::mutex> guard(lock);
            stopping.swap(list);
        }
        for (auto& r : stopping) r->Terminate();
        stopping.clear();
    }
};

Runners& AllRunners() {
    static Runners runners;
    return runners;
}

}  // namespace

TExcuteLogonStep::TExcuteLogonStep(const T3rdPartConfig& config, const TUserLoginparms& user, bool alreadyRan,
                                   DesktopOpener openDesktop)
    : script_(config, user, alreadyRan), openDesktop_(std::move(openDesktop)) {
    script_.stopped = [this] { return Terminated(); };
}

TExcuteLogonStep::~TExcuteLogonStep() {
    Terminate();
    WaitFor();
}

void TExcuteLogonStep::Execute() {
    std::string error;
    std::unique_ptr<deskwin::Desktop> desktop = openDesktop_ ? openDesktop_(error) : nullptr;
    if (desktop) {
        script_.Attach(*desktop);
        script_.Run(Hex8(static_cast<uint64_t>(ThreadID())));
    } else {
        WriteSearchLog("窗口登录脚本未执行：" + error);
    }
    ended_ = true;
}

void TExcuteLogonStep::Start(std::unique_ptr<TExcuteLogonStep> runner) {
    Runners& all = AllRunners();
    std::vector<std::unique_ptr<TExcuteLogonStep>> ended;
    {
        std::lock_guard<std::mutex> lock(all.lock);
        auto gone = std::stable_partition(all.list.begin(), all.list.end(), [](const auto& r) { return !r->ended_; });
        std::move(gone, all.list.end(), std::back_inserter(ended));
        all.list.erase(gone, all.list.end());
        runner->Resume();
        all.list.push_back(std::move(runner));
    }
}

void TExcuteLogonStep::StopAll() { AllRunners().Stop(); }

}  // namespace keelhub
