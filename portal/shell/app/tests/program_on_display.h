// Test fixture of the tests that drive the real program on a virtual X
// display as a clerk does: the program started from a copy of the
// installation with the widget probe on, waits on what its widgets show,
// clicks and typing through the display, and pictures of the screen (kept in
// the folder CORVANE_KEEP_PICTURES names, when set). Header-only.
#pragma once
#include <algorithm>
#include <vector>
#include <gtest/gtest.h>
#include <signal.h>

#include <QImage>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "portal/shell/app/tests/shell_run.h"
#include "portal/shell/app/tests/widget_state.h"
#include "portal/shell/app/tests/x_display.h"

namespace shelltest {

// Waits are generous: a machine of two busy cores starts the program slowly.
constexpr int kLongWait = 90000;
constexpr int kShortWait = 30000;

class ProgramOnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwd", "xwininfo"})
            ASSERT_TRUE(xtest::OnPath(tool)) << tool << " is missing: scripts/install-deps.sh installs it";
        ASSERT_TRUE(display_.Running()) << "no virtual display could be started";
        install_.KeepShippedSysConfig();
        UseProbe(install_.Scratch() + "/widgets.txt");
        fitWatch_ = std::thread([this] { WatchTheScreenFit(); });
    }
    void TearDown() override {
        EndTheFitWatch();
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ShellInstall::Wait(pid_, 5000);
        }
        // Every window the test met fits the screen with its buttons.
        std::lock_guard<std::mutex> lock(fitLock_);
        for (const auto& fault : unfit_) ADD_FAILURE() << "does not fit the screen: " << fault;
    }
    ~ProgramOnDisplay() override { EndTheFitWatch(); }
    // The probe's file the test reads from here on (another computer's
    // program, another start), watched for the screen fit too.
    void UseProbe(const std::string& file) {
        std::lock_guard<std::mutex> lock(fitLock_);
        state_ = file;
    }
    // The windows of the state fit the screen; what does not fit is told
    // with what.
    void ExpectFitsTheScreen(const WidgetState& s, const std::string& what) {
        const auto faults = ScreenFitFaults(s);
        EXPECT_TRUE(faults.empty()) << what << ": " << faults.front();
    }
    void StartProgram(const std::vector<std::string>& env = {}) {
        std::vector<std::string> all = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display_.Name(),
                                        "CORVANE_TEST_WIDGETS=" + state_,
                                        "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu",
                                        "QTWEBENGINE_DISABLE_SANDBOX=1"};
        all.insert(all.end(), env.begin(), env.end());
        pid_ = install_.Start({"FrameCode=A01"}, 0, all);
        ASSERT_GT(pid_, 0);
    }
    // What a sanitizer said on the program's standard error (the sanitizer
    // build's walk): the program has stopped there, and the log cannot say why.
    std::string SanitizerReport() const {
        const std::string err = install_.Stderr();
        std::size_t at = err.find("ERROR: AddressSanitizer");
        if (at == std::string::npos) at = err.find("runtime error:");
        if (at == std::string::npos) return {};
        return "\nthe program's sanitizer report:\n" + err.substr(err.rfind('\n', at) == std::string::npos ? 0 : err.rfind('\n', at) + 1, 6000);
    }
    // Waits for the check; on a time-out the test stops with what showed.
    WidgetState Await(const std::string& what, const std::function<bool(const WidgetState&)>& check,
                      int timeoutMs = kLongWait) {
        WidgetState last("");
        const bool ok = WaitForState(state_, check, timeoutMs, &last);
        EXPECT_TRUE(ok) << "waited for " << what << "\n" << testkit::ScratchDir::read(state_) << "\n" << install_.Log()
                        << SanitizerReport();
        if (!ok) throw std::runtime_error("waited in vain for " + what);
        return last;
    }
    // The pointer moved to the screen's bottom right corner, off every
    // window's items, and the hints it left (a menu entry's balloon, a tool
    // tip, each a window of its own that goes by itself) gone: what a
    // picture of the window should show.
    WidgetState PointerAway() {
        EXPECT_TRUE(display_.Move(1365, 767));
        return Await("the pointer's hints gone", [](const WidgetState& st) {
            return !st.Find([](const ProbeEntry& e) { return e.kind == 'T' && (e.cls == "QLabel" || e.cls == "QTipLabel"); });
        });
    }
    // The entry as the program shows it now, once it takes a click: listed,
    // enabled where it can be disabled, and in the same place in two of the
    // probe's writes in a row (a window still being laid out, or a menu
    // being rebuilt, moves it; a click at the place first read then lands
    // beside it). When that does not come within the short wait, the entry
    // as last seen.
    ProbeEntry Settled(const ProbeEntry& e) {
        auto same = [&e](const ProbeEntry& x) {
            return x.kind == e.kind && x.cls == e.cls && x.name == e.name && x.window == e.window &&
                   ((e.kind == 'W' && !e.name.empty()) || e.kind == 'M' || x.text == e.text);
        };
        const bool canBeDisabled = e.kind == 'W' || e.kind == 'M' || e.kind == 'A';
        ProbeEntry last = e;
        std::optional<QRect> seen;  // where the previous write showed it, ready
        std::optional<std::filesystem::file_time_type> write;
        for (int waited = 0; waited < kShortWait; waited += 50, ::usleep(50 * 1000)) {
            std::error_code ec;
            const auto now = std::filesystem::last_write_time(state_, ec);
            if (ec || (write && now == *write)) continue;
            write = now;
            const WidgetState st(testkit::ScratchDir::read(state_));
            auto found = st.Find(same);
            if (!found || found->rect.isEmpty() || (canBeDisabled && !found->flag)) {
                seen.reset();
                continue;
            }
            last = *found;
            if (seen && *seen == found->rect) return last;
            seen = found->rect;
        }
        return last;
    }
    // A click in the middle of what the state shows, where it shows once
    // it takes clicks.
    void ClickOn(const std::optional<ProbeEntry>& e, const std::string& what) {
        ASSERT_TRUE(e) << what;
        const QPoint at = Settled(*e).rect.center();
        ASSERT_TRUE(display_.Click(at.x(), at.y())) << what;
    }
    // Clicks until the check holds: a click the program has not acted on
    // (a box came up first, the window went on being built) is given again
    // (three times at most), each where the entry shows then.
    WidgetState ClickUntil(const std::optional<ProbeEntry>& e, const std::string& what,
                           const std::function<bool(const WidgetState&)>& check) {
        WidgetState last("");
        for (int attempt = 0; attempt < 3; ++attempt) {
            ClickOn(e, what);
            if (WaitForState(state_, check, attempt < 2 ? kShortWait : kLongWait, &last)) return last;
        }
        // With pictures kept, the screen as the click left it tells where the
        // click went.
        if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
            display_.Shot().save(QString::fromUtf8(keep) + "/no_effect_of_clicking.png", "PNG");
        ADD_FAILURE() << "after clicking " << what << "\n" << testkit::ScratchDir::read(state_) << "\n" << install_.Log() << SanitizerReport();
        throw std::runtime_error("no effect of clicking " + what);
    }
    // A point of the drawn title bar of a window the kit's form skin frames:
    // its drawn close button (33 x 19 at the right end, whose top five rows
    // belong to the resize edge), and a point of the caption band free of
    // the buttons.
    static QPoint SkinnedCloseButton(const QRect& window) { return {window.right() - 33 + 14, window.top() + 12}; }
    static QPoint SkinnedTitleBand(const QRect& window) { return {window.left() + window.width() / 2, window.top() + 12}; }
    // Clicks the drawn close button of such a window until the check holds,
    // each time where the window stands then, as ClickUntil does.
    WidgetState ClickSkinnedCloseUntil(const std::string& window, const std::string& what,
                                       const std::function<bool(const WidgetState&)>& check) {
        WidgetState last("");
        for (int attempt = 0; attempt < 3; ++attempt) {
            auto w = Now().Window(window);
            if (!w) break;
            const QPoint at = SkinnedCloseButton(Settled(*w).rect);
            if (!display_.Click(at.x(), at.y())) break;
            if (WaitForState(state_, check, attempt < 2 ? kShortWait : kLongWait, &last)) return last;
        }
        ADD_FAILURE() << "after clicking " << what << "\n" << testkit::ScratchDir::read(state_) << "\n" << install_.Log()
                      << SanitizerReport();
        throw std::runtime_error("no effect of clicking " + what);
    }
    // What the program's windows show now.
    WidgetState Now() const { return WidgetState(testkit::ScratchDir::read(state_)); }
    // The login form filled with the operator and password and sent; back
    // once the program has gone past it. The operator field keeps the last
    // operator; its text is replaced by erasing it (select-all does not
    // reach it).
    void FillTheLoginForm(const std::string& code, const std::string& password, const std::string& where = "") {
        WidgetState s = Await("the login form" + where, [](const WidgetState& st) {
            return st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
        });
        auto user = s.Widget("edtOperatorID", "frm_Login");
        if (user && user->text != code) {
            ClickOn(user, "the operator field");
            ASSERT_TRUE(display_.Key("End"));
            for (size_t i = 0; i < user->text.size() + 2; ++i) ASSERT_TRUE(display_.Key("BackSpace"));
            ASSERT_TRUE(display_.Type(code));
            Await("the operator typed", [&code](const WidgetState& st) {
                auto f = st.Widget("edtOperatorID", "frm_Login");
                return f && f->text == code;
            });
        }
        TypeInto("frm_Login", "edtOperatorPwd", password, true);
        ClickUntil(Now().Widget("imgbtn_login", "frm_Login"), "the login button",
                   [](const WidgetState& st) { return !st.Window("frm_Login"); });
    }
    // Types into the field until it holds the text (a password field shows
    // as many stars).
    void TypeInto(const std::string& window, const std::string& field, const std::string& text, bool secret = false) {
        const std::string shown = secret ? std::string(text.size(), '*') : text;
        auto holds = [&](const WidgetState& st) {
            auto f = st.Widget(field, window);
            return f && f->text == shown;
        };
        // Characters outside the keyboard map reach the program through a
        // borrowed key that xdotool maps again for the next one; a program
        // slow to read its input (a busy machine) then reads the next mapping
        // or none. Such text is typed a character at a time, each awaited.
        std::vector<std::string> pieces;
        const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
        if (ascii || secret)
            pieces.push_back(text);
        else
            for (size_t i = 0; i < text.size();) {
                size_t n = 1;
                while (i + n < text.size() && (text[i + n] & 0xC0) == 0x80) ++n;
                pieces.push_back(text.substr(i, n));
                i += n;
            }
        for (int attempt = 0; attempt < 3; ++attempt) {
            const WidgetState s(testkit::ScratchDir::read(state_));
            ClickOn(s.Widget(field, window), field);
            ASSERT_TRUE(display_.Key("ctrl+a")) << field;
            std::string typed;
            for (const auto& piece : pieces) {
                if (pieces.size() == 1) {
                    ASSERT_TRUE(display_.Type(piece)) << field;
                    typed += piece;
                    continue;
                }
                // A character read wrong is taken back and typed again.
                for (int retry = 0; retry < 3; ++retry) {
                    ASSERT_TRUE(display_.Type(piece)) << field;
                    const std::string now = typed + piece;
                    WidgetState seen("");
                    if (WaitForState(state_, [&](const WidgetState& st) {
                            auto f = st.Widget(field, window);
                            return f && f->text == now;
                        }, kShortWait, &seen))
                        break;
                    auto f = seen.Widget(field, window);
                    if (!f || f->text.rfind(typed, 0) != 0) break;  // typed over: the whole text again
                    for (int extra = Characters(f->text) - Characters(typed); extra > 0; --extra)
                        ASSERT_TRUE(display_.Key("BackSpace")) << field;
                    const std::string before = typed;
                    WaitForState(state_, [&](const WidgetState& st) {
                        auto g = st.Widget(field, window);
                        return g && g->text == before;
                    }, kShortWait);
                }
                typed += piece;
            }
            if (WaitForState(state_, holds, kShortWait)) return;
        }
        FAIL() << field << " does not take the typed text\n" << testkit::ScratchDir::read(state_);
    }
    // Characters, not bytes, of UTF-8 text.
    static int Characters(const std::string& text) {
        return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    }
    static bool Inside(const QRect& screen, const QRect& r) { return !r.isEmpty() && screen.contains(r); }
    // The add-company guide of a new installation as the clerk fills it: the
    // agency that keeps the clients' companies, then the first company; the
    // clerk adds no other.
    void PassTheAddCompanyGuide(const std::string& agencyCode, const std::string& agencyName,
                                const std::string& nsrsbh) {
        Await("the guide's agency page", [](const WidgetState& st) { return st.Widget("edtAgentCode", "frm_UnitMain").has_value(); });
        TypeInto("frm_UnitMain", "edtAgentCode", agencyCode);
        TypeInto("frm_UnitMain", "edtAgentName", agencyName);
        WidgetState s(testkit::ScratchDir::read(state_));
        s = ClickUntil(s.Widget("btnNext", "frm_UnitMain"), "the guide's next button",
                       [](const WidgetState& st) { return st.Widget("edtNsrsbh", "frm_UnitMain").has_value(); });
        TypeInto("frm_UnitMain", "edtNsrsbh", nsrsbh);
        s = WidgetState(testkit::ScratchDir::read(state_));
        ClickUntil(s.Widget("btnNext", "frm_UnitMain"), "the guide's next button", [](const WidgetState& st) {
            return st.Window("QMessageBox") || !st.Window("frm_UnitMain");
        });
        // The guide may ask whether to add another company.
        if (WidgetState(testkit::ScratchDir::read(state_)).Window("QMessageBox")) AnswerMessage("继续添加企业", "否");
    }
    // A message box of the program holding the text, answered by its button.
    void AnswerMessage(const std::string& part, const std::string& button) {
        const WidgetState s = Await("a message with " + part, [&](const WidgetState& st) {
            return st.Window("QMessageBox") && st.WindowShows("QMessageBox", part);
        });
        const std::vector<std::string> faults = MessagePictureFaultsOnceShown("message");
        EXPECT_TRUE(faults.empty()) << faults.front();
        // Until this message is gone: a message that follows it is the
        // caller's to answer, not closed by a repeated click that lands on it.
        ClickUntil(s.WidgetWithText("QMessageBox", button), "the message's button " + button,
                   [&](const WidgetState& st) { return !st.WindowShows("QMessageBox", part); });
    }
    // The close button and 是 to the question it asks: the program then
    // goes on to its end.
    void CloseThroughTheButton() {
        const WidgetState s =
            ClickUntil(Now().MenuButton("Sysbar", "ORVIX-CLOSE"), "the close button",
                       [](const WidgetState& st) { return st.WindowShows("QMessageBox", kCloseQuestion); });
        ConfirmTheClose(s);
    }
    // 是 to the close question shown in s. The program may end before its
    // widgets are listed again: the caller waits for what follows.
    void ConfirmTheClose(const WidgetState& s) { ClickOn(s.WidgetWithText("QMessageBox", "是"), "是 to the close question"); }
    static constexpr const char* kCloseQuestion = "确定要退出系统吗？";
    // What the picture of the message box showing now lacks, once it has
    // had the time to show: the box is listed as it maps, its first paint
    // may follow a moment later, and a window manager may still place it, so
    // the state and the picture are taken again until it shows whole,
    // within a deadline.
    std::vector<std::string> MessagePictureFaultsOnceShown(const std::string& name) {
        std::vector<std::string> faults = shelltest::MessagePictureFaults(Picture(name), Now());
        for (int i = 0; i < 50 && !faults.empty(); ++i) {
            ::usleep(100 * 1000);
            faults = shelltest::MessagePictureFaults(Picture(name), Now());
        }
        return faults;
    }
    QImage Picture(const std::string& name) {
        QImage shot = display_.Shot();
        // CORVANE_KEEP_PICTURES names a folder that keeps them after the run.
        const char* keep = std::getenv("CORVANE_KEEP_PICTURES");
        const std::string folder = keep && *keep ? std::string(keep) : install_.Scratch();
        if (!shot.isNull()) shot.save(QString::fromStdString(folder + "/" + name + ".png"));
        return shot;
    }

    // Reads each of the probe's writes while the test runs: a window that
    // leaves the screen's available area, or shows an enabled button outside
    // it, in two writes in a row at the same place (not a window still being
    // placed) is kept for the test's end, once per fault.
    void WatchTheScreenFit() {
        std::string file;
        std::vector<std::string> before;
        std::optional<std::filesystem::file_time_type> written;
        while (!fitStop_) {
            {
                std::lock_guard<std::mutex> lock(fitLock_);
                if (file != state_) {
                    file = state_;
                    before.clear();
                    written.reset();
                }
            }
            std::error_code ec;
            const auto now = std::filesystem::last_write_time(file, ec);
            if (!ec && (!written || now != *written)) {
                written = now;
                const std::vector<std::string> faults = ScreenFitFaults(WidgetState(testkit::ScratchDir::read(file)));
                std::lock_guard<std::mutex> lock(fitLock_);
                for (const auto& f : faults)
                    if (std::find(before.begin(), before.end(), f) != before.end() &&
                        std::find(unfit_.begin(), unfit_.end(), f) == unfit_.end())
                        unfit_.push_back(f);
                before = faults;
            }
            ::usleep(50 * 1000);
        }
    }
    void EndTheFitWatch() {
        fitStop_ = true;
        if (fitWatch_.joinable()) fitWatch_.join();
    }

    xtest::VirtualDisplay display_;
    LoginInstall install_;
    std::string state_;
    pid_t pid_ = -1;
    std::thread fitWatch_;
    std::atomic<bool> fitStop_{false};
    std::mutex fitLock_;
    std::vector<std::string> unfit_;
};

}  // namespace shelltest
