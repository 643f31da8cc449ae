// Lumaskin controls used by the forms: the modal speed button, one-line
// edits, the memo and the page control. Each keeps the original's
// published names that the forms set or hook.
#pragma once
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <vector>

#include "platform/vcl/graphics.h"

namespace lumaskin {

enum TModalButtonKind { mbkNormal, mbkCancel };

class TModalSpeedButton : public QPushButton {
    Q_OBJECT
public:
    explicit TModalSpeedButton(QWidget* parent = nullptr);
    void SetColors(vcl::TColor color, vcl::TColor downColor, vcl::TColor hotColor, vcl::TColor fontColor);
    vcl::TColor Color() const { return color_; }
    TModalButtonKind ButtonKind() const { return kind_; }
    void SetButtonKind(TModalButtonKind k);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    int ModalResult = 0;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    vcl::TColor color_ = 0x00CA8B41, down_ = 0x00AD7539, hot_ = 0x00E19B4A, font_ = 0x00FFFFFF;
    TModalButtonKind kind_ = mbkNormal;
    bool hot_state_ = false;
};

// One-line edit; OnEnter is the hookable enter event.
class TLumaskinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TLumaskinEdit(QWidget* parent = nullptr);
    std::function<void(QWidget* sender)> OnEnter;
    void SetPasswordChar(QChar c);   // QChar() for none
    QChar PasswordChar() const { return pwd_; }

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    QChar pwd_;
};

class TLumaskinEditEx : public TLumaskinEdit {
    Q_OBJECT
public:
    using TLumaskinEdit::TLumaskinEdit;
};

class TLumaskinMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TLumaskinMemo(QWidget* parent = nullptr);
    std::function<void(QWidget* sender)> OnEnter;
    // The text as its lines, each followed by a line break.
    QString LinesText() const;
    void SetLinesText(const QString& t);

protected:
    void focusInEvent(QFocusEvent* e) override;
};

// A page of the tab strip: its data reference (the owner's record, never
// owned by the page) and its hint.
class TLumaskinTabSheetSP : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void* Data = nullptr;
    QString Hint;
};

// The main window's tab strip of hosted views: pages with a data reference,
// a change event that also fires on programmatic selection, close buttons
// whose close the owner decides, double-click and tab-at-point queries.
class TLumaskinPageControlSP : public QTabWidget {
    Q_OBJECT
public:
    explicit TLumaskinPageControlSP(QWidget* parent = nullptr);
    TLumaskinTabSheetSP* AddPage(const QString& caption);
    int PageCount() const { return count(); }
    TLumaskinTabSheetSP* Page(int index) const;
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index);

    // Close buttons on every tab; a page can opt out (the home page).
    void SetShowTabCloseButton(bool show);
    bool ShowTabCloseButton() const { return showClose_; }
    void SetPageCloseButtonVisible(int index, bool visible);
    bool PageCloseButtonVisible(int index) const;
    // Index of the tab under a point of the control, -1 when none.
    int TabAtPos(int x, int y) const;

    void SetFrameBoderColor(vcl::TColor c) { frameBorder_ = c; }
    vcl::TColor FrameBoderColor() const { return frameBorder_; }
    void SetMargin(int v) { margin_ = v; }
    void SetTabMargin(int v) { tabMargin_ = v; }
    void SetTabInnerMargin(int v) { tabInnerMargin_ = v; }
    void SetImageMargin(int v) { imageMargin_ = v; }
    void SetTopMargin(int v) { topMargin_ = v; }
    int Margin() const { return margin_; }
    int TabMargin() const { return tabMargin_; }
    int TabInnerMargin() const { return tabInnerMargin_; }
    int ImageMargin() const { return imageMargin_; }
    int TopMargin() const { return topMargin_; }
    void SetTabHeight(int h);
    int TabHeight() const { return tabHeight_; }
    // Colours of the strip's background, unselected tabs and pages.
    void SetStripColors(vcl::TColor background, vcl::TColor unselectedTab, vcl::TColor page);

    // Active page changed (also when set from code). Null: nothing.
    std::function<void()> OnChange;
    // Close button pressed on a tab; allowClose starts true, the owner may
    // refuse the default close (which would remove the page).
    std::function<void(int index, bool& allowClose)> OnTabClose;
    std::function<void(int index)> OnTabDblClick;
    // A press anywhere on the strip (button, position in control coordinates).
    std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;
    // Lets the owner detach and re-attach the change event as the forms do.
    bool ChangeEventAttached = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyCloseButtons();
    bool showClose_ = false;
    vcl::TColor frameBorder_ = 0x00CAC8BA;
    int margin_ = 0, tabMargin_ = 0, tabInnerMargin_ = 0, imageMargin_ = 0, topMargin_ = 0, tabHeight_ = 28;
    std::vector<int> noClose_;
};

}  // namespace lumaskin
