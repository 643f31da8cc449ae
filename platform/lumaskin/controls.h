// Lumaskin controls used by the forms: the modal speed button, one-line
// edits, the memo and the page control. Each keeps the original's
// published names that the forms set or hook.
#pragma once
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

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

class TLumaskinTabSheetSP : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class TLumaskinPageControlSP : public QTabWidget {
    Q_OBJECT
public:
    explicit TLumaskinPageControlSP(QWidget* parent = nullptr);
    TLumaskinTabSheetSP* AddPage(const QString& caption);
    int PageCount() const { return count(); }
};

}  // namespace lumaskin
