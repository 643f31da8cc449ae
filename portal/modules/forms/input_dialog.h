// Input dialog (one line, hidden password or several lines, with an
// optional minimum length before OK) and the balloon hints of the module
// library, whose drawing Basalt does.
#pragma once
#include <QLabel>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "platform/lumaskin/controls.h"
#include "portal/kit/custom_dlg_new.h"

namespace keelhub {

class Tfrm_Input : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_Input(QWidget* owner = nullptr);

    QLabel* lblmsg;
    lumaskin::TLumaskinMemo* memoInput;
    lumaskin::TLumaskinEdit* editInput;
    lumaskin::TModalSpeedButton* sBtnConfirm;

    std::string Text;
    bool MultiLine = false;
    bool Password = false;
    int MinLength = 0;

    void FormShow();
    void memoInputChange();
    // Enter in the one-line edit moves the focus to OK; true when swallowed.
    bool editInputKeyPress(int key);
    void sBtnConfirmClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::string VisibleText() const;
    bool shortened_ = false;
};

// True when the user pressed OK; text holds the dialog's text field.
bool ShowInputDlg(const std::string& title, const std::string& prompt, std::string& text, bool password,
                  bool multiLine, int minLength);

class TBalloonPopup {
public:
    TBalloonPopup() = default;
    void CloseBalloon();
    void PopupAt(const std::string& heading, const std::string& text, int x, int y);
    void PopupBelow(const std::string& heading, const std::string& text, int alignment, QWidget* window);
    // At a screen point, with and without the pointer; the module's own
    // callers place it under a control (PopupBalloonBelow), so only tests
    // call these two.
    void PopupBalloon(const std::string& heading, const std::string& text, int x, int y);
    void PopupBalloonEx(const std::string& heading, const std::string& text, int x, int y);
    void PopupHint(const std::string& text, int x, int y);
    void PopupHintAt(const std::string& text, QWidget* window, int alignment);
    // A titled balloon below the window (alignment as PopupBelow) that stays
    // displayTimeMs; the balloon's own time is kept for its other callers.
    void PopupBalloonBelow(const std::string& heading, const std::string& text, QWidget* window, int alignment,
                           int32_t displayTimeMs);

    uint8_t IconKind() const { return iconKind_; }
    // Where PopupBelow puts the balloon for a window rectangle.
    QPoint BelowPoint(const QRect& screenRect, int alignment) const;

private:
    uint8_t iconKind_ = 0;
    uint8_t optionFlag_ = 1;
    std::array<uint8_t, 16> block_{};
    void* pointer_ = nullptr;
    int32_t displayTime_ = 5000;
    int32_t xOffset_ = 0, yOffset_ = 0;
};

// The module library's one balloon, created on first use and freed with the
// module; FreeBalloonPopupObj is a seam only tests need, to start afresh.
TBalloonPopup* BalloonPopupObj();
// Frees the shared balloon; a seam for tests between cases (the program's
// balloon lives as long as the module).
void FreeBalloonPopupObj();
// Registers Basalt's balloon drawing (a tooltip-like window of our own).
void InstallBalloonDrawing();

}  // namespace keelhub
