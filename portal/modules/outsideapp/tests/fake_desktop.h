// A desktop of made-up windows for the login tests: a tree of windows with
// their classes, texts and processes, and a record of what the login did to
// them ("front 3", "restore 3", "post 3 5120 0 0", "focus 4", "key 4
// Return", "click 5 0 0"). Typed text goes to the focused window (a field
// that echoes shows it as its text); every connection handed out shares the
// one state, so a script runner's thread sees what the test set up.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/deskwin/desktop.h"

namespace outsidetest {

struct FakeWindow {
    deskwin::WindowId id = 0, parent = 0;
    std::string cls, text;
    int pid = 0;
    bool visible = true;
    bool echoes = false;  // shows what is typed into it as its text
    std::string typed;
};

struct FakeDesktopState {
    std::mutex m;
    std::vector<FakeWindow> windows;  // top-level ones topmost first
    std::vector<std::string> calls;
    deskwin::WindowId focus = 0;
    // Called (under the lock) after each key or click on the window.
    std::function<void(FakeDesktopState&, deskwin::WindowId, const std::string& call)> onInput;

    deskwin::WindowId Add(deskwin::WindowId parent, const std::string& cls, const std::string& text, int pid = 0) {
        std::lock_guard<std::mutex> lock(m);
        FakeWindow w;
        w.id = windows.size() + 1;
        w.parent = parent;
        w.cls = cls;
        w.text = text;
        w.pid = pid;
        windows.push_back(w);
        return w.id;
    }
    FakeWindow* Find(deskwin::WindowId id) {
        for (auto& w : windows)
            if (w.id == id) return &w;
        return nullptr;
    }
    // Under the lock.
    void Remove(deskwin::WindowId id) {
        windows.erase(std::remove_if(windows.begin(), windows.end(), [&](const FakeWindow& w) { return w.id == id; }),
                      windows.end());
    }
    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> lock(m);
        return calls;
    }
    std::string Typed(deskwin::WindowId id) {
        std::lock_guard<std::mutex> lock(m);
        const FakeWindow* w = Find(id);
        return w ? w->typed : std::string();
    }
};

class FakeDesktop final : public deskwin::Desktop {
public:
    explicit FakeDesktop(std::shared_ptr<FakeDesktopState> state) : s_(std::move(state)) {}

    std::vector<deskwin::WindowId> TopLevelWindows() override { return Under(0); }
    std::vector<deskwin::WindowId> Children(deskwin::WindowId window) override { return Under(window); }
    std::string ClassName(deskwin::WindowId window) override {
        std::lock_guard<std::mutex> lock(s_->m);
        const FakeWindow* w = s_->Find(window);
        return w ? w->cls : std::string();
    }
    std::string Text(deskwin::WindowId window) override {
        std::lock_guard<std::mutex> lock(s_->m);
        const FakeWindow* w = s_->Find(window);
        return w ? w->text : std::string();
    }
    int ProcessId(deskwin::WindowId window) override {
        std::lock_guard<std::mutex> lock(s_->m);
        const FakeWindow* w = s_->Find(window);
        return w ? w->pid : 0;
    }
    bool IsVisible(deskwin::WindowId window) override {
        std::lock_guard<std::mutex> lock(s_->m);
        const FakeWindow* w = s_->Find(window);
        return w && w->visible;
    }
    bool Exists(deskwin::WindowId window) override {
        std::lock_guard<std::mutex> lock(s_->m);
        return s_->Find(window) != nullptr;
    }
    bool BringToFront(deskwin::WindowId window) override { return Record(window, "front"); }
    bool Restore(deskwin::WindowId window) override { return Record(window, "restore"); }
    bool PostMessage(deskwin::WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) override {
        return Record(window, "post " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                                  std::to_string(lParam));
    }
    bool Focus(deskwin::WindowId window) override {
        std::lock_guard<std::mutex> lock(s_->m);
        if (!s_->Find(window)) return false;
        s_->focus = window;
        s_->calls.push_back("focus " + std::to_string(window));
        return true;
    }
    bool TypeText(std::string_view text) override {
        std::lock_guard<std::mutex> lock(s_->m);
        FakeWindow* w = s_->Find(s_->focus);
        if (!w) return false;
        w->typed += text;
        if (w->echoes) w->text = w->typed;
        s_->calls.push_back("type " + std::to_string(w->id));
        Input(w->id, "type");
        return true;
    }
    bool PressKey(deskwin::Key key) override {
        std::lock_guard<std::mutex> lock(s_->m);
        FakeWindow* w = s_->Find(s_->focus);
        if (!w) return false;
        const char* name = key == deskwin::Key::Delete      ? "Delete"
                           : key == deskwin::Key::BackSpace ? "BackSpace"
                           : key == deskwin::Key::Return    ? "Return"
                           : key == deskwin::Key::Up        ? "Up"
                                                            : "Down";
        if (key == deskwin::Key::BackSpace && !w->typed.empty()) w->typed.pop_back();
        if (w->echoes) w->text = w->typed;
        const std::string call = std::string("key ") + std::to_string(w->id) + " " + name;
        s_->calls.push_back(call);
        Input(w->id, call);
        return true;
    }
    bool Click(deskwin::WindowId window, int x, int y) override {
        std::lock_guard<std::mutex> lock(s_->m);
        if (!s_->Find(window)) return false;
        const std::string call = "click " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y);
        s_->calls.push_back(call);
        Input(window, call);
        return true;
    }

private:
    std::vector<deskwin::WindowId> Under(deskwin::WindowId parent) {
        std::lock_guard<std::mutex> lock(s_->m);
        std::vector<deskwin::WindowId> out;
        for (const auto& w : s_->windows)
            if (w.parent == parent) out.push_back(w.id);
        return out;
    }
    bool Record(deskwin::WindowId window, const std::string& what) {
        std::lock_guard<std::mutex> lock(s_->m);
        if (!s_->Find(window)) return false;
        s_->calls.push_back(what.substr(0, what.find(' ')) + " " + std::to_string(window) +
                            (what.find(' ') == std::string::npos ? "" : what.substr(what.find(' '))));
        return true;
    }
    void Input(deskwin::WindowId window, const std::string& call) {
        if (s_->onInput) s_->onInput(*s_, window, call);
    }
    std::shared_ptr<FakeDesktopState> s_;
};

// The opener the login hooks take: each call a connection to the state.
inline std::function<std::unique_ptr<deskwin::Desktop>(std::string&)> FakeOpener(
    std::shared_ptr<FakeDesktopState> state) {
    return [state](std::string&) { return std::make_unique<FakeDesktop>(state); };
}

}  // namespace outsidetest
