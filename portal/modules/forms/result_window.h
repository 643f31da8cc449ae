// Result window: the lines of a batch operation in a read-only rich text
// box, each in its colour, with link words (mail, web, FTP addresses) blue,
// underlined and clickable; the text can be saved to a file or copied.
#pragma once
#include <QMenu>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/lumaskin/controls.h"
#include "portal/kit/custom_dlg_new.h"
#include "portal/kit/disp_result_list.h"

namespace keelhub {

// A word character is one with a code from 33 to 172.
bool IsWordChar(QChar c);
// A word is a link when, upper-cased, the first of "MAILTO:", "HTTP://",
// "FTP://", "WWW." that occurs in it occurs at its start.
bool IsLinkWord(const QString& word);

// Paints the visible lines lazily: every 100 ms, when the first visible
// line changed, up to 30 lines from it get their colours and links. The
// work runs on the GUI thread, driven by a timer of that thread.
class THelpThread : public QObject {
    Q_OBJECT
public:
    THelpThread(QTextEdit* edit, kit::TDispResultList* records, QObject* parent = nullptr);
    ~THelpThread() override;
    void Stop();
    void ColourVisibleLines();
    void MarkLinks(int line);
    int PaintedSteps() const { return paintedSteps_; }
    const std::vector<int>& Offsets() const { return offsets_; }

private:
    QTextEdit* edit_;
    kit::TDispResultList* records_;
    std::vector<int> offsets_;
    int lastFirstLine_ = -1, paintedSteps_ = 0;
    QTimer timer_;
};

class Tfrm_DispResult : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_DispResult(QWidget* owner = nullptr);
    ~Tfrm_DispResult() override;

    void SetResultList(kit::TDispResultList* list) { list_ = list; }
    void FillResult();
    static void AppendTextToFile(const std::string& text, const std::string& fileName);
    THelpThread* Worker() const { return worker_; }
    QString CurrentLink() const { return link_; }
    int FirstVisibleLine() const;

    // Handlers.
    void FormActivate() { FillResult(); }
    void sBtnConfirmClick() { accept(); }
    void edit_resultChange() {}   // nothing to do when the text changes
    void N1Click() { edit_result->selectAll(); }
    void N2Click() { edit_result->copy(); }
    void N4Click() {
        edit_result->selectAll();
        edit_result->copy();
    }
    void sBtnSaveClick();
    void edit_resultMouseMove(QPoint pos);
    void edit_resultMouseDown();

    lumaskin::TModalSpeedButton* sBtnSave;
    lumaskin::TModalSpeedButton* sBtnCustom;
    lumaskin::TModalSpeedButton* sBtnConfirm;
    QTextEdit* edit_result;
    QMenu* pm1;
    QAction *N1, *N2, *N3, *N4;

    // The shell's "open" of a link (replaceable for tests).
    static void SetShellOpen(std::function<void(const std::string&)> fn);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    kit::TDispResultList* list_ = nullptr;
    THelpThread* worker_ = nullptr;
    QString link_;
};

// Shows the list modally and frees the window when it closes.
void ShowDispResult(kit::TDispResultList& list, const std::string& title, bool showSaveButton,
                    const std::string& customCaption, const kit::TNotifyEvent& customClick);

// Registers the result window and the balloon drawing with the kit and
// Basalt (also done when the module library loads).
void RegisterFormsHooks();
// Takes both back (done when the module library is unloaded): Basalt and the
// kit outlive it.
void ReleaseFormsHooks();

}  // namespace keelhub
