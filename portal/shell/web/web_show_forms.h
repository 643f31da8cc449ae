// The web show page and dialog: the shell's base page (in a parent such as a
// tab) and base dialog (modal) with an embedded browser filling their client
// area. The web show routines make them.
#pragma once
#include "portal/shell/pages/container_base_forms.h"

class QShowEvent;

namespace harrowport::web {

class TCorvaneBrowse;

// A page with a browser; its tool bar is hidden. Closing it (or message 1280)
// frees it, and its end reaches the main window as every page's does.
class TfrmWebShow : public harrowport::Tfrm_CustomEx {
    Q_OBJECT
public:
    explicit TfrmWebShow(QWidget* parent = nullptr);
    ~TfrmWebShow() override;
    // Reload the page each time the form becomes active again.
    void SetRefreshOnActivate(bool flag) { refreshOnActivate_ = flag; }
    bool RefreshOnActivate() const { return refreshOnActivate_; }
    void FormActivate();
    TCorvaneBrowse* Browser;  // owned

protected:
    void showEvent(QShowEvent* e) override;
    // Keeps the page maximised in its parent.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool refreshOnActivate_ = false;
    bool shownOnce_ = false;
};

// The modal web dialog: the shell's dialog without its bottom bar, the
// browser in its client panel.
class TfrmWebShowDlg : public harrowport::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TfrmWebShowDlg(QWidget* owner = nullptr);
    ~TfrmWebShowDlg() override;
    // Shows or hides the title icon; without it the title starts where the
    // icon was.
    void ShowTitleIcon(bool show);
    // Shows or hides the title bar.
    void ShowTitleBar(bool show);
    // Colour of the dialog's body (the ring around the client area), 0x00BBGGRR.
    void SetBodyColor(uint32_t color);
    void FormActivate();
    TCorvaneBrowse* Browser;  // owned

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace harrowport::web
