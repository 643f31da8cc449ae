// IUIService: the host's user-interface service (message boxes, questions,
// a wait view, progress views) and IProgressView, the progress display of
// long operations. The host provides both; services never show widgets.
#pragma once
#include <functional>
#include <string>

#include "contracts/services/interface.h"

namespace svc {

// Progress of one long operation. Positions run from 0 to the maximum; a
// range (SetProgressRange .. EndProgressStage) maps a sub-step onto part of
// the bar.
class IProgressView : public virtual IInterface {
public:
    static constexpr const char* kIID = "{561CB6B8-48AF-45E4-8D55-826A5F8A4BF3}";
    virtual int GetMax() = 0;
    virtual void SetMax(int max) = 0;
    virtual int GetPosition() = 0;
    virtual void SetPosition(int position) = 0;
    virtual void SetCaption(const std::string& text) = 0;   // the line above the bar
    // The line above the bar as last set; empty by default.
    virtual std::string GetCaption() { return {}; }
    // Whether a caption set now would reach the screen: a view repaints a
    // few times a second, so a caller that builds a caption for every row
    // builds it only when this answers true. True by default.
    virtual bool WantsCaption() { return true; }
    // Opens the view: the text above the bar, the maximum, the window title.
    virtual void Show(const std::string& caption, int max, const std::string& title) = 0;
    virtual void Close() = 0;
    // The window that shows the view; -1 when it has none (the default, so
    // views without a window of their own need not answer it).
    virtual int GetHandle() { return -1; }
    virtual bool IsShowing() = 0;
    virtual void Reshow() = 0;   // shows again after a dialog hid it
    // Begins a sub-range of the bar (positions from .. to); EndProgressStage
    // moves to its end.
    virtual void SetProgressRange(int from, int to) = 0;
    virtual void EndProgressStage() = 0;
};

// Answers of ShowQuestion.
inline constexpr int kAnswerOK = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// Options of ShowQuestion: the buttons offered.
inline constexpr int kQuestionOKCancel = 1;
inline constexpr int kQuestionYesNo = 4;
inline constexpr int kQuestionYesNoCancel = 3;

class IUIService : public virtual IInterface {
public:
    static constexpr const char* kIID = "{48E1C55B-0026-4FB0-9DCB-174156FD2DF5}";
    // A plain message with an OK button; waits until it is closed.
    virtual void ShowMessage(const std::string& text) = 0;
    // A question with the buttons of the option; answers kAnswer*.
    virtual int ShowQuestion(const std::string& text, int option) = 0;
    // A new progress view owned by the caller.
    virtual Ref<IProgressView> NewProgressView() = 0;
    // The service's one shared progress view (waits between polls use it).
    virtual Ref<IProgressView> GetProgressView() = 0;
    // A small "please wait" window without a bar.
    virtual void ShowWaitView(const std::string& text) = 0;
    virtual void HideWaitView() = 0;

    // The dialogs the views ask for (the default bodies are a host without
    // them: nothing is asked, and the answer is "cancelled").
    // An input box: true when confirmed, text then holding the entry.
    virtual bool InputBox(const std::string& caption, const std::string& prompt, std::string& text) {
        (void)caption, (void)prompt, (void)text;
        return false;
    }
    // Open and save dialogs: filter as "(*.ext)|*.ext|..."; true with the
    // chosen path, false when cancelled. The save dialog adds defaultExt to
    // a name without an extension.
    virtual bool OpenFileDialog(const std::string& title, const std::string& filter, std::string& path) {
        (void)title, (void)filter, (void)path;
        return false;
    }
    virtual bool SaveFileDialog(const std::string& title, const std::string& filter, const std::string& defaultExt,
                                std::string& path) {
        (void)title, (void)filter, (void)defaultExt, (void)path;
        return false;
    }
    // A folder dialog under a title: true with the chosen folder in path
    // (which holds the preselected one on entry), false when cancelled.
    virtual bool SelectFolderDialog(const std::string& title, std::string& path) {
        (void)title, (void)path;
        return false;
    }
    // The result viewer: a text, or the contents of a report file when
    // isFile, under a caption, with the buttons of buttonCaption (captions
    // separated by ";", "立即缴款;取消" for instance; empty gives "关闭"), each
    // of which closes it. Answers the 1-based number of the pressed button,
    // 0 when it was closed otherwise.
    virtual int ShowResult(const std::string& textOrFile, bool isFile, const std::string& buttonCaption,
                           const std::string& caption) {
        (void)isFile, (void)buttonCaption, (void)caption;
        ShowMessage(textOrFile);
        return 0;
    }
    // The result viewer with a title line above the text (the import check's
    // "导入校验结果" under the window caption "结果", for instance); answers
    // as ShowResult. A host without a title line shows it as ShowResult.
    virtual int ShowResultEx(const std::string& textOrFile, bool isFile, const std::string& buttonCaption,
                             const std::string& title, const std::string& caption) {
        (void)title;
        return ShowResult(textOrFile, isFile, buttonCaption, caption);
    }
    // A message shown as an error, with an OK button.
    virtual void ShowErrorMessage(const std::string& text) { ShowMessage(text); }
    // A text under a caption with the buttons of buttonCaptions (captions
    // separated by ";", "保存;不保存;取消" for instance), each of which closes
    // it. Answers the 1-based number of the pressed button, 0 when it was
    // closed otherwise.
    virtual int ShowChoice(const std::string& caption, const std::string& text, const std::string& buttonCaptions) {
        (void)caption, (void)buttonCaptions;
        ShowMessage(text);
        return 0;
    }
    // A message under a caption with a check box of checkCaption ("不再提醒"
    // for instance); ticked holds the box's state on entry and whether the
    // user left it ticked on return.
    virtual void ShowTipWithCheck(const std::string& caption, const std::string& text, bool& ticked,
                                  const std::string& checkCaption) {
        (void)caption, (void)checkCaption;
        ShowMessage(text);
        (void)ticked;
    }
    // The step guide: the steps of the guide named guideName in a step file,
    // shown one after another over the screen rectangle given (the
    // application's main window); studyCentre runs when the user asks for
    // the study centre from it. Answers whether the guide was shown: false
    // when the file holds no such guide or the host has none (the default).
    // A step file is UTF-8 XML: <StepGuide><Guide Name="..." Title="...">
    // <Step Caption="...">text</Step>...</Guide></StepGuide>.
    virtual bool ShowStepGuide(const std::string& file, const std::string& guideName, int left, int top, int width,
                               int height, const std::function<void()>& studyCentre) {
        (void)file, (void)guideName, (void)left, (void)top, (void)width, (void)height, (void)studyCentre;
        return false;
    }
    void ShowMessageWithCheck(const std::string& text, bool& ticked, const std::string& checkCaption) {
        ShowTipWithCheck("提示", text, ticked, checkCaption);
    }
};

}  // namespace svc
