// TfrmOrvixAbout ("关于"): the product's pictures and statements, the
// versions of the installed applications, the licence agreement, and an
// update check that runs in the background with a link that starts the
// upgrade. Also the openers of the help and the tutorial movie.
#pragma once
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <memory>
#include <string>

#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/about/about_config.h"

namespace keelhub {

struct TCheckUpdateState;

class TfrmOrvixAbout : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TfrmOrvixAbout(QWidget* owner = nullptr);
    ~TfrmOrvixAbout() override;

    // Pictures, statements and version rows from the configuration.
    void FillBox();
    // Starts the update check on a thread of its own (TCheckUpdateThread).
    void StartUpdateCheck();
    // The check's outcome, on the GUI thread.
    void ShowUpdateResult(const TUpdateCheckResult& result);
    void lblUpdateClick();
    void lblAgreementClick();

    std::string SystemName, CompanyName;
    TAboutLookup Lookup;

    QLabel* ImgBak;
    QLabel* ImgLogo;
    QLabel* ImgVerBack;
    QLabel* ImgQOXLogo;
    QLabel* lblDev;
    QLabel* lblCopyRight;
    QLabel* Label1;
    QLabel* lblCheckUpdate;
    QLabel* lblUpdate;
    QLabel* lblAgreement;
    QScrollArea* pnlAppVer;
    QWidget* pnlAppVerRows;
    QPushButton* btn_OrvixClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceUpdateLink();
    QTimer* dotsTimer_;
    int dots_ = 0;
    std::shared_ptr<TCheckUpdateState> check_;
};

// OpenAbout: the box, filled, its update check started, shown modally.
void OpenAboutBox();
// OpenHelpFile / OpenMovieFile: what the user is told when nothing can be
// opened comes in a message box; true when something was opened.
bool OpenHelp();
bool OpenMovie();

}  // namespace keelhub
