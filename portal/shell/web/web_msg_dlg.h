// The shell's two detail panes of the runtime's message form: rich text
// (Tfrm_MsgDlgRich) and an HTML page (Tfrm_MsgDlgHtml: HTML source, a local
// file, an address, or a solution page built from JSON). A solution page is
// written to a private temporary file that goes with the dialog.
#pragma once
#include <QTextEdit>
#include <QWebEngineView>
#include <string>

#include "portal/kit/msg_dlg.h"

namespace harrowport::web {

class Tfrm_MsgDlgRich : public kit::Tfrm_MsgDlg {
    Q_OBJECT
public:
    explicit Tfrm_MsgDlgRich(QWidget* owner = nullptr);
    std::string GetDetailMsg() const override;
    void SetDetailMsg(const std::string& text) override;
    QWidget* Panel3;
    QTextEdit* moInfo;
};

// The solution page of a JSON detail: solutionMode when "type" is
// "solution" (any letter case); the page only when there is an array
// "content" of {"key", "value"} (both escaped for HTML).
struct TSolutionPage {
    bool solutionMode = false;
    bool hasPage = false;
    std::string html;
};
TSolutionPage BuildSolutionPage(const std::string& json);

class Tfrm_MsgDlgHtml : public kit::Tfrm_MsgDlg {
    Q_OBJECT
public:
    Tfrm_MsgDlgHtml(QWidget* owner, int msgKind);
    ~Tfrm_MsgDlgHtml() override;
    std::string GetDetailMsg() const override { return detailText_; }
    // A text that differs from the last one is shown by the dialog's kind.
    void SetDetailMsg(const std::string& text) override;
    int PNL_DETAIL_Height() const override { return 280; }
    std::string GetShowDetailCaption() const override;
    std::string GetHideDetailCaption() const override;
    void SetDlg(const std::string& text, int style) override;
    void sBtnDetailClick() override;
    bool SolutionMode() const { return solutionMode_; }
    const std::string& DetailFile() const { return detailFile_; }
    // How often the page was (re)loaded.
    int Loads() const { return loads_; }

    QWebEngineView* moInfo;
    QWidget* pnlHelpOnline;
    QLabel* btnHelpOnline;
    // Online help: hides the dialog, runs function "01004-02-02", shows it again.
    void OpenHelpOnline();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RemoveDetailFile();
    std::string detailText_;
    std::string detailFile_;
    bool solutionMode_ = false;
    int loads_ = 0;
};

// Registers both forms as the runtime's class references.
void RegisterMessageDialogClasses();

}  // namespace harrowport::web
