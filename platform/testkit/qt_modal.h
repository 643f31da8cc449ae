// Helpers of the tests of forms: answering the next modal dialog while its
// exec() blocks the caller, acting once a condition holds inside a loop the
// code under test runs, and letting events run until a check holds.
// A wait has a deadline: a window that never comes, or another one in its
// way, fails the running test and is closed, so no test hangs in a modal
// loop nobody ends. Header-only, for Qt test programs (gtest).
#pragma once
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace testkit {

// Long enough for a loaded machine; a wait only lasts this long when the
// window does not come, which is a failure anyway.
inline constexpr int kModalDeadlineMs = 20000;

// The expected modal window: the class it inherits (a QObject class name
// with its namespace, "keelhub::Tfrm_X"), its object name and its title;
// a part left empty matches any. An optional one may not come at all (a
// test that checks it does not): it is answered if it comes, and neither
// its absence nor the time fails the test.
struct Modal {
    const char* cls = nullptr;
    QString name;
    QString title;
    int ms = kModalDeadlineMs;
    bool optional = false;
};

// "class "objectName" titled "title"", and a message box's text: what a
// failure names.
inline std::string Describe(const QWidget* w) {
    if (!w) return "no modal window";
    std::string s = w->metaObject()->className();
    if (!w->objectName().isEmpty()) s += " \"" + w->objectName().toStdString() + "\"";
    s += " titled \"" + w->windowTitle().toStdString() + "\"";
    if (auto* box = qobject_cast<const QMessageBox*>(w)) s += " saying \"" + box->text().toStdString() + "\"";
    return s;
}

namespace modal_detail {

struct Wait {
    std::string what;
    std::function<bool(QWidget*)> match;   // a modal wait: the window it answers
    std::function<bool()> ready;           // a condition wait: when it acts
    std::function<void(QWidget*)> act;
    std::function<void()> onTimeout;       // ends the loop a condition wait was in
    bool mustCome = true;                  // false: the test may end without it
    bool expires = true;                   // false: no deadline (an optional window)
    QElapsedTimer since;
    int ms = kModalDeadlineMs;
    const ::testing::TestInfo* test = nullptr;
};

struct State {
    std::vector<std::shared_ptr<Wait>> waits;   // in the order they were set
    std::vector<QPointer<QWidget>> claimed;     // windows a wait took
    std::vector<QPointer<QWidget>> before;      // modal windows up when a wait began
    std::vector<QPointer<QWidget>> reported;    // strays already named
    // Classes of windows that go by themselves: the progress runner's window
    // closes when its steps are done.
    std::vector<std::string> passing{"kit::Tfrm_CustomProgress"};
    QPointer<QTimer> timer;
    bool listening = false;
};

inline State& S() {
    static State s;
    return s;
}

inline bool In(const std::vector<QPointer<QWidget>>& list, const QWidget* w) {
    return std::any_of(list.begin(), list.end(), [w](const QPointer<QWidget>& p) { return p == w; });
}

inline void Prune(std::vector<QPointer<QWidget>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const QPointer<QWidget>& p) { return p.isNull(); }),
               list.end());
}

// Drops a window from one of the lists once it hides: a form shown again
// (many are kept and run again) is a new showing.
class ForgetOnHide : public QObject {
public:
    ForgetOnHide(QWidget* w, std::vector<QPointer<QWidget>>& list) : QObject(w), list_(list) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Hide && o == parent()) {
            list_.erase(std::remove(list_.begin(), list_.end(), QPointer<QWidget>(static_cast<QWidget*>(o))),
                        list_.end());
            o->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    std::vector<QPointer<QWidget>>& list_;
};

inline void Keep(std::vector<QPointer<QWidget>>& list, QWidget* w) {
    if (In(list, w)) return;
    list.emplace_back(w);
    new ForgetOnHide(w, list);
}

inline void Remove(const std::shared_ptr<Wait>& w) {
    auto& v = S().waits;
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
}

// Ends a window's modal loop without its own close handling (which may ask
// a question of its own).
inline void Close(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
    else w->close();
    if (w->isVisible()) w->hide();
}

// Closes every modal window that is up, the innermost first.
inline void CloseModals() {
    for (int guard = 0; guard < 50; ++guard) {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        Close(w);
    }
}

// A dialog that asks something (a message box, a form run with exec()); a
// progress dialog or a wait window goes away by itself.
inline bool Asks(QWidget* w) {
    if (!qobject_cast<QDialog*>(w) || qobject_cast<QProgressDialog*>(w)) return false;
    const auto& passing = S().passing;
    return std::none_of(passing.begin(), passing.end(), [w](const std::string& c) { return w->inherits(c.c_str()); });
}

inline void Tick();
inline void Start(std::shared_ptr<Wait> w);

// A timer does not fire again while its own handler runs, and an answer
// may open a nested loop (a dialog's exec()): before calling out, polling
// goes on with a fresh timer, and the running one goes once it returns.
inline void Rearm() {
    State& s = S();
    if (s.timer) {
        s.timer->stop();
        s.timer->deleteLater();
    }
    s.timer = new QTimer(qApp);
    QObject::connect(s.timer, &QTimer::timeout, [] { Tick(); });
    s.timer->start(10);
}

// An answered window must go: one the answer left open past the deadline
// fails the test and is closed, so its loop does not run for ever.
inline void WatchClosing(const QPointer<QWidget>& p) {
    if (!p || !p->isVisible()) return;
    auto w = std::make_shared<Wait>();
    w->what = Describe(p) + " to close after its answer";
    w->ready = [p] { return !p || !p->isVisible(); };
    w->act = [](QWidget*) {};
    w->onTimeout = [p] {
        if (p) Close(p);
    };
    w->mustCome = false;
    Start(std::move(w));
}

// A wait the test left when it ended failed: the window never came.
class EndOfTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override {
        auto waits = S().waits;
        for (const auto& w : waits) {
            if (w->test != &info) continue;
            Remove(w);
            if (w->mustCome)
                ADD_FAILURE() << "expected " << w->what << ", which had not come when the test ended (found "
                              << Describe(QApplication::activeModalWidget()) << ")";
        }
        if (S().waits.empty() && S().timer) S().timer->stop();
        S().claimed.clear();
        S().before.clear();
        S().reported.clear();
    }
};

inline void Start(std::shared_ptr<Wait> w) {
    State& s = S();
    if (!s.listening) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new EndOfTest);
        s.listening = true;
    }
    Prune(s.claimed);
    Prune(s.before);
    Prune(s.reported);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isModal()) Keep(s.before, top);
    w->since.start();
    w->test = ::testing::UnitTest::GetInstance()->current_test_info();
    s.waits.push_back(std::move(w));
    if (!s.timer) Rearm();
    else if (!s.timer->isActive()) s.timer->start(10);
}

// One look at the windows. Re-entered when an answer runs a loop of its own,
// so nothing is held across a call into the test's code.
inline void Tick() {
    State& s = S();
    auto waits = s.waits;
    for (const auto& w : waits) {
        if (!w->expires || w->since.elapsed() <= w->ms) continue;
        Remove(w);
        ADD_FAILURE() << "expected " << w->what << ", found " << Describe(QApplication::activeModalWidget())
                      << " after " << w->ms << " ms";
        Rearm();
        if (w->onTimeout) w->onTimeout();
        CloseModals();
        return;
    }
    QWidget* top = QApplication::activeModalWidget();
    if (top && top->isVisible() && !In(s.claimed, top)) {
        for (const auto& w : waits) {
            if (!w->match || !w->match(top)) continue;
            Remove(w);
            Keep(s.claimed, top);
            const QPointer<QWidget> answered(top);
            Rearm();
            w->act(top);
            WatchClosing(answered);
            return;
        }
        if (!In(s.before, top) && Asks(top)) {
            if (!In(s.reported, top)) {
                Keep(s.reported, top);
                ADD_FAILURE() << "while waiting for " << (waits.empty() ? std::string("nothing") : waits.front()->what)
                              << ", closed another modal window: " << Describe(top);
            }
            Rearm();
            Close(top);
            return;
        }
    }
    for (const auto& w : waits) {
        if (!w->ready || !w->ready()) continue;
        Remove(w);
        Rearm();
        w->act(nullptr);
        return;
    }
    if (s.waits.empty() && s.timer) s.timer->stop();
}

template <class T>
std::string TypeName() {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string s = status == 0 && name ? name : typeid(T).name();
    std::free(name);
    return s;
}

inline std::string What(const Modal& m, std::string cls) {
    std::string s = cls.empty() ? std::string("a modal window") : cls;
    if (!m.name.isEmpty()) s += " \"" + m.name.toStdString() + "\"";
    if (!m.title.isEmpty()) s += " titled \"" + m.title.toStdString() + "\"";
    return s;
}

inline bool Fits(const Modal& m, QWidget* w) {
    return (!m.cls || w->inherits(m.cls)) && (m.name.isEmpty() || w->objectName() == m.name) &&
           (m.title.isEmpty() || w->windowTitle() == m.title);
}

}  // namespace modal_detail

// Runs handle on the expected modal window once it is the active one
// (polling, since its exec() blocks the caller), in the order the waits were
// set. Until then another modal dialog that comes up is closed and fails the
// test; past the deadline the test fails and every modal window is closed.
inline void OnModal(const Modal& expected, std::function<void(QWidget*)> handle) {
    auto w = std::make_shared<modal_detail::Wait>();
    w->what = modal_detail::What(expected, expected.cls ? expected.cls : "");
    w->match = [expected](QWidget* x) { return modal_detail::Fits(expected, x); };
    w->act = std::move(handle);
    w->ms = expected.ms;
    w->mustCome = w->expires = !expected.optional;
    modal_detail::Start(std::move(w));
}

// The modal window whose class inherits className.
inline void OnModal(const char* className, std::function<void(QWidget*)> handle) {
    OnModal(Modal{className}, std::move(handle));
}

// The modal window of type T (and of expected's name and title), handed over
// as T: OnModal<QFileDialog>([](QFileDialog* d) { ... }).
template <class T>
void OnModal(std::function<void(T*)> handle, Modal expected = {}) {
    auto w = std::make_shared<modal_detail::Wait>();
    w->what = modal_detail::What(expected, modal_detail::TypeName<T>());
    w->match = [expected](QWidget* x) { return dynamic_cast<T*>(x) && modal_detail::Fits(expected, x); };
    w->act = [handle](QWidget* x) { handle(dynamic_cast<T*>(x)); };
    w->ms = expected.ms;
    w->mustCome = w->expires = !expected.optional;
    modal_detail::Start(std::move(w));
}

// Runs act once check holds, from inside whatever loop the code under test
// runs (a drop-down's, a menu's); past the deadline the test fails and
// onTimeout ends that loop. what names the awaited state in the failure.
inline void When(std::string what, std::function<bool()> check, std::function<void()> act,
                 std::function<void()> onTimeout, int ms = kModalDeadlineMs) {
    auto w = std::make_shared<modal_detail::Wait>();
    w->what = std::move(what);
    w->ready = std::move(check);
    w->act = [act = std::move(act)](QWidget*) { act(); };
    w->onTimeout = std::move(onTimeout);
    w->ms = ms;
    modal_detail::Start(std::move(w));
}

// Lets events run until the check holds or the time is up.
inline bool WaitFor(const std::function<bool()>& check, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!check()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace testkit
