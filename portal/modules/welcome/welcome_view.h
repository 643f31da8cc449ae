// The frame's welcome view (Tfrm_FrameView): the application's name image in
// the middle, the version at the bottom right over a decoration, the
// configured background colour, and the operator's welcome line.
#pragma once
#include <QLabel>
#include <string>

#include "portal/kit/custom_dlg_new.h"

namespace keelhub {

class Tfrm_FrameView : public kit::Tfrm_Custom {
    Q_OBJECT
public:
    explicit Tfrm_FrameView(QWidget* parent = nullptr);

    // The welcome line of the first show: fills the head labels and answers
    // "<operator> 您好！欢迎登录<FrameDisplay>，上次登录时间：<last login>".
    std::string BuildWelcomeLine();
    // Places the name image, decoration and version label (FormResize).
    void FormResize();

    QWidget* pnlBody;
    QLabel* imgAppName;
    QLabel* img_BottomRight;
    QLabel* lblVersion;
    QWidget* pnlHead;
    QLabel* lblUseName;
    QLabel* lblWelcome;
    QLabel* lblLastTime;
    QLabel* Image1;

    // The body colour (0x00BBGGRR) and the version text shown.
    uint32_t BodyColor() const { return bodyColor_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LoadVersion();
    void LoadNameImage();
    void LoadBackground();
    uint32_t bodyColor_ = 0;
};

// Shows a module form in the container whose window handle is given: the
// form joins the container widget (looked up by its handle, never taken as
// an address) and its own handle goes into the parameter string. False when
// the answer does not fit the buffer.
bool ModuleFormShowProc(winsys::HWND containerHandle, kit::Tfrm_Custom* form, char* params, int32_t paramsSize);

// The exports' logic. ShowFrmView creates the one view on its first call
// (and then sends the welcome line as copy-data 1328); 1 when shown.
bool WelcomeInitSubApp(winsys::HWND appHandle);
int32_t WelcomeShowFrmView(winsys::HWND appHandle, winsys::HWND containerHandle, char* params, int32_t paramsSize);
bool WelcomeFreeDLLProc(winsys::HWND appHandle);
// The view made by the first show (null before) and the application window
// the exports adopted last: seams only tests need.
Tfrm_FrameView* WelcomeView();
winsys::HWND WelcomeAppHandle();

}  // namespace keelhub
