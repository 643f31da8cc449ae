// The two dialogs of the CA check: the CA notice (CA declaration or
// ordinary declaration) and the CA driver help shown when no usable device
// or driver is found. InstallCaDialogs puts them, the PIN prompt and the
// device's change-PIN prompt behind the CA check's user interface.
#pragma once
#include <QLabel>
#include <QTextEdit>
#include <functional>
#include <string>

#include "platform/lumaskin/controls.h"
#include "portal/kit/custom_dlg_new.h"

namespace keelhub {

class Tfrm_CANotice : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_CANotice(QWidget* owner = nullptr);
    lumaskin::TModalSpeedButton* btn1;
    lumaskin::TModalSpeedButton* btn2;
    QTextEdit* rchNotice;
    // The answer: kCaNoticeUseCA, kCaNoticeOrdinary or kCaNoticeCancel.
    int Answer = 2;
};

class Tfrm_CADriverHelp : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_CADriverHelp(QWidget* owner = nullptr);
    QLabel* lbl1;
    QLabel* Label1;
    lumaskin::TModalSpeedButton* btnUKDriver;
    lumaskin::TModalSpeedButton* btnKPPDriver;

    void btnUKDriverClick();
    void btnKPPDriverClick();
    // Installers are never started from here: a pre-downloaded one is
    // pointed out to the user, else its download address is opened.
    bool DoRunCADriver(const std::string& fileName, const std::string& address);
    static std::string GetPreDowloadSoftPath(const std::string& fileName);
    // What the last driver button did, for the user and the tests.
    std::string LastAction;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void RunDriver(const char* key, const char* builtIn, const char* fileName);
};

// Opens a download address (default: the desktop's opener); tests replace it.
void SetCaUrlOpener(std::function<bool(const std::string& url)> opener);

int ShowCANotice();
bool ShowCADriverHelpFrm();
void InstallCaDialogs();

// Built-in download addresses of the two installers.
extern const char* const kUKDriverURL;
extern const char* const kKPPDriverURL;

}  // namespace keelhub
