// The data service agreement shown before the cloud backup is opened: a
// local page of the installation in the shell's browser, a hint with "刷新"
// when the page cannot be shown, and how long the form was open. And the
// one usage record of each opening decision.
#pragma once
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <string>

#include "portal/shell/pages/container_base_forms.h"

namespace harrowport::cloud {

// The agreement page: "CloudBackup/kq24/staticPage/views/index.html" of the
// installation, as a file address.
std::string CloudAgreementAddress();
// Whether a loaded document is the browser's own error page (an address
// beginning "res://" in any case, or a load that failed).
bool IsBrowserErrorPage(const std::string& address, bool loadedOk);

class TfrmCloudAgreement : public Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TfrmCloudAgreement(QWidget* owner = nullptr);
    // Milliseconds since creation while open; after closing, how long it
    // was open.
    int64_t OpenTime() const;

    QPushButton* btnCancel;
    QWidget* pnl1;
    QTextEdit* rchAgreement;
    // The holder of the page's browser (portal/shell/webgate/web_gate.h).
    QWidget* WebBrowser1;
    QWidget* pnlOfflineHint;
    QWidget* pnlOfflineHintSub;
    QLabel* Image1;
    QLabel* Label1;
    QPushButton* btnRefresh;

    void btnRefreshClick();
    // A document finished loading (or failed): the error page shows the hint.
    void WebBrowser1DocumentComplete(const std::string& address, bool loadedOk);
    // Whether the hint shows (a seam for tests).
    bool OfflineHintShown() const;
    // Address the next refresh loads (tests give one that cannot load).
    std::string Address;
    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void PlaceHint();
    QElapsedTimer created_;
    int64_t openTime_ = -1;
    bool refreshed_ = false;
};

// Shows the agreement modally over owner and answers how long it was open.
int64_t ShowCloudAgreement(QWidget* owner);

// The usage record of an opening decision (event "orvix-CloudRegister"):
// 0 when handed to the environment updater, -1 when that failed (logged).
int SendCloudOpeningStatistic(bool poppedUp, int64_t agreementTime, bool switchedOn);
// The record's parameter text, as sent.
std::string CloudOpeningStatisticParams(bool poppedUp, int64_t agreementTime, bool switchedOn);

}  // namespace harrowport::cloud
