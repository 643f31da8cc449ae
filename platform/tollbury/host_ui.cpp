// The user-interface service stand-in of the service library: it has no
// widgets. Messages go to the log and questions answer cancel, so nothing
// goes ahead unasked; a program with a display registers its own service
// over this one. Tests script the answers (host_script.h).
#include <deque>
#include <mutex>
#include <string_view>

#include "contracts/services/class_ref.h"
#include "contracts/services/ui_question_check.h"
#include "contracts/services/ui_service.h"
#include "platform/tollbury/host_script.h"
#include "platform/tollbury/host_stand_ins.h"
#include "platform/tollbury/object.h"
#include "platform/winsys/log.h"

namespace tollbury {
namespace {

struct UIScript {
    std::mutex m;
    bool on = false;
    std::deque<int> answers;
    std::deque<std::string> texts;
    std::vector<std::string> shown;
};
UIScript& U() {
    static UIScript s;
    return s;
}

// Records a line while scripted; logs it otherwise.
void Note(const std::string& line) {
    std::lock_guard l(U().m);
    if (U().on) U().shown.push_back(line);
    // What is shown may name a person: unscripted, only its kind is logged.
    else winsys::LogLine(winsys::LogLevel::Info, "[TUIService]" + line.substr(0, line.find('|')));
}

class HostProgressView final : public Object<svc::IProgressView> {
public:
    int GetMax() override { return max_; }
    void SetMax(int max) override { max_ = max; }
    int GetPosition() override { return position_; }
    void SetPosition(int position) override {
        // The same figure again shows nothing new (work that keeps a window
        // live sets it every few milliseconds).
        const bool moved = position != position_ || !noted_;
        position_ = position;
        if (showing_ && moved) {
            noted_ = true;
            Note("position|" + std::to_string(position));
        }
    }
    void SetCaption(const std::string& text) override {
        if (showing_) Note("caption|" + text);
    }
    void Show(const std::string& caption, int max, const std::string& title) override {
        max_ = max;
        position_ = 0;
        noted_ = false;
        showing_ = true;
        Note("show|" + caption + "|" + std::to_string(max) + "|" + title);
    }
    void Close() override {
        if (!showing_) return;
        showing_ = false;
        Note("close");
    }
    bool IsShowing() override { return showing_; }
    void Reshow() override {}
    void SetProgressRange(int from, int to) override {
        from_ = from;
        to_ = to;
        SetPosition(from);
    }
    void EndProgressStage() override { SetPosition(to_ > from_ ? to_ : position_); }

private:
    int max_ = 0;
    int position_ = 0;
    int from_ = 0;
    int to_ = 0;
    bool showing_ = false;
    bool noted_ = false;   // a figure was noted since Show
};

class HostUIService final : public Object<svc::IUIService, IUIScript, svc::IUIQuestionCheck> {
public:
    static std::string_view StaticClassName() { return "TUIService"; }

    void ShowMessage(const std::string& text) override { Note("message|" + text); }
    int ShowQuestion(const std::string& text, int) override {
        std::lock_guard l(U().m);
        int answer = svc::kAnswerCancel;
        if (U().on && !U().answers.empty()) {
            answer = U().answers.front();
            U().answers.pop_front();
        }
        if (U().on) U().shown.push_back("question|" + text + "|" + std::to_string(answer));
        else   // the question may name a person: it stays out of the log
            winsys::LogLine(winsys::LogLevel::Warn, "[TUIService]无界面，问题按取消回答：question");
        return answer;
    }
    // The first queued answer is the button, the next one the box (non-zero
    // ticks it; without one the box stays as it was).
    int ShowQuestionWithCheck(const std::string& text, int, bool& ticked, const std::string& checkCaption) override {
        std::lock_guard l(U().m);
        int answer = svc::kAnswerCancel;
        if (U().on && !U().answers.empty()) {
            answer = U().answers.front();
            U().answers.pop_front();
            if (!U().answers.empty()) {
                ticked = U().answers.front() != 0;
                U().answers.pop_front();
            }
        }
        if (U().on)
            U().shown.push_back("questioncheck|" + text + "|" + checkCaption + "|" + std::to_string(answer) + "|" +
                                (ticked ? "1" : "0"));
        else   // the question may name a person: only its box goes to the log
            winsys::LogLine(winsys::LogLevel::Warn, "[TUIService]无界面，问题按取消回答：questioncheck|" + checkCaption);
        return answer;
    }
    svc::Ref<svc::IProgressView> NewProgressView() override { return Make<HostProgressView, svc::IProgressView>(); }
    svc::Ref<svc::IProgressView> GetProgressView() override {
        static svc::Ref<svc::IProgressView> shared = Make<HostProgressView, svc::IProgressView>();
        return shared;
    }
    void ShowWaitView(const std::string& text) override { Note("wait|" + text); }
    void HideWaitView() override { Note("wait-hide"); }
    bool InputBox(const std::string& caption, const std::string&, std::string& text) override {
        return Entry("input", caption, text);
    }
    bool OpenFileDialog(const std::string& title, const std::string&, std::string& path) override {
        return Entry("open", title, path);
    }
    bool SaveFileDialog(const std::string& title, const std::string&, const std::string&, std::string& path) override {
        return Entry("save", title, path);
    }
    bool SelectFolderDialog(const std::string& title, std::string& path) override { return Entry("folder", title, path); }
    // One button only closes the viewer; with several, a script's queued
    // answer is the button pressed, and without one none is (0).
    int ShowResult(const std::string& textOrFile, bool, const std::string& buttonCaption,
                   const std::string& caption) override {
        if (buttonCaption.find(';') == std::string::npos) {
            Note("result|" + caption + "|" + textOrFile);
            return 1;
        }
        std::lock_guard l(U().m);
        int answer = 0;
        if (U().on && !U().answers.empty()) {
            answer = U().answers.front();
            U().answers.pop_front();
        }
        std::string line = "result|" + caption + "|" + textOrFile + "|" + buttonCaption + "|" + std::to_string(answer);
        if (U().on) U().shown.push_back(line);
        else winsys::LogLine(winsys::LogLevel::Warn, "[TUIService]无界面，结果窗未选择按钮：" + line);
        return answer;
    }

    void ShowErrorMessage(const std::string& text) override { Note("error|" + text); }
    // The next queued answer is the button pressed; none (0) without one.
    int ShowChoice(const std::string& caption, const std::string& text, const std::string& buttonCaptions) override {
        const int answer = NextAnswer(0);
        Record("choice|" + caption + "|" + text + "|" + buttonCaptions + "|" + std::to_string(answer),
               "[TUIService]无界面，选择框未选择按钮：");
        return answer;
    }
    // A non-zero queued answer ticks the box, zero clears it; without one
    // the box stays as it was.
    void ShowTipWithCheck(const std::string& caption, const std::string& text, bool& ticked,
                          const std::string& checkCaption) override {
        ticked = NextAnswer(ticked ? 1 : 0) != 0;
        Note("tip|" + caption + "|" + text + "|" + checkCaption + "|" + (ticked ? "1" : "0"));
    }

    // No widgets: while scripted the guide counts as shown (recorded with
    // the rectangle) and a non-zero queued answer asks for the study
    // centre; otherwise nothing is shown (logged).
    bool ShowStepGuide(const std::string& file, const std::string& guideName, int left, int top, int width,
                       int height, const std::function<void()>& studyCentre) override {
        bool scripted = false;
        {
            std::lock_guard l(U().m);
            scripted = U().on;
        }
        const std::string line = "stepguide|" + file + "|" + guideName + "|" + std::to_string(left) + "," +
                                 std::to_string(top) + "," + std::to_string(width) + "," + std::to_string(height);
        if (!scripted) {
            winsys::LogLine(winsys::LogLevel::Warn, "[TUIService]无界面，步骤向导未显示：" + line);
            return false;
        }
        const bool study = NextAnswer(0) != 0;
        Note(line + (study ? "|study" : ""));
        if (study && studyCentre) studyCentre();
        return true;
    }

    void QueueText(const std::string& text) override {
        std::lock_guard l(U().m);
        U().texts.push_back(text);
    }
    void SetScripted(bool on) override {
        std::lock_guard l(U().m);
        U().on = on;
        U().texts.clear();
        U().answers.clear();
        U().shown.clear();
    }
    void QueueAnswer(int answer) override {
        std::lock_guard l(U().m);
        U().answers.push_back(answer);
    }
    int PendingAnswers() override {
        std::lock_guard l(U().m);
        return static_cast<int>(U().answers.size());
    }
    std::vector<std::string> Shown() override {
        std::lock_guard l(U().m);
        return U().shown;
    }
    void ClearShown() override {
        std::lock_guard l(U().m);
        U().shown.clear();
    }

private:
    // The next queued answer while scripted, else def.
    int NextAnswer(int def) {
        std::lock_guard l(U().m);
        if (!U().on || U().answers.empty()) return def;
        const int answer = U().answers.front();
        U().answers.pop_front();
        return answer;
    }
    // Recorded while scripted, else logged as a warning after prefix.
    void Record(const std::string& line, const std::string& prefix) {
        std::lock_guard l(U().m);
        if (U().on) U().shown.push_back(line);
        else winsys::LogLine(winsys::LogLevel::Warn, prefix + line);
    }
    // A dialog without widgets: the next queued entry while scripted, else
    // cancelled (logged).
    bool Entry(const char* kind, const std::string& caption, std::string& value) {
        std::lock_guard l(U().m);
        if (!U().on || U().texts.empty()) {
            const std::string line = std::string(kind) + "|" + caption + "|<cancel>";
            if (U().on) U().shown.push_back(line);
            else winsys::LogLine(winsys::LogLevel::Warn, "[TUIService]无界面，对话框按取消回答：" + line);
            return false;
        }
        value = U().texts.front();
        U().texts.pop_front();
        U().shown.push_back(std::string(kind) + "|" + caption + "|" + value);
        return true;
    }
};

}  // namespace

void RegisterUIService(svc::INamedClassList& list) {
    std::string name = svc::GuidKey(svc::IUIService::kIID);
    if (list.IndexOf(name) < 0) list.Add(name, svc::ClassOf<HostUIService>());
}

}  // namespace tollbury
