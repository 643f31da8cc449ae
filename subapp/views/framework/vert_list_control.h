// The cascading list picker: a path of up to four levels (an occupation
// category and the occupation, an address down its administrative levels)
// from lists the owning view supplies one level at a time. The box shows the
// path joined with "/"; its drop-down has up to four columns side by side.
#pragma once
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"
#include "subapp/views/framework/control_palette.h"

class QScrollBar;

namespace viewfw {

class TVertListControl;
class TFrmVertListControl;

using TBlankClickEvent = std::function<void(QObject* sender, QString& list)>;
using TListClickEvent1 = std::function<void(QObject* sender, const QString& name1, QString& list)>;
using TListClickEvent2 = std::function<void(QObject* sender, const QString& name1, const QString& name2, QString& list)>;
using TListClickEvent3 =
    std::function<void(QObject* sender, const QString& name1, const QString& name2, const QString& name3, QString& list)>;
using TListClickEvent4 = std::function<void(QObject* sender, const QString& name1, const QString& name2,
                                            const QString& name3, const QString& name4)>;

// Whether a path is complete for the columns in use: the first text set and
// no set text after an empty one. Without columns it never is.
bool IsPathComplete(const std::array<QString, 4>& texts, int columnsInUse);
// The set texts in order joined with "/".
QString PathTextOf(const std::array<QString, 4>& texts);

// One row of a column: its text in Hint, its index in Tag; a cut text shows
// whole in a bubble after 500 ms under the mouse, for a second.
class TMyPanel : public QWidget {
    Q_OBJECT
public:
    TMyPanel(QWidget* parent, int column, int index, const QString& text);
    ~TMyPanel() override;
    QString Hint;
    int Tag;
    int Column;
    vcl::TColor TextColor = 0x000000;
    bool Hovered() const { return hovered_; }
    void SetHovered(bool v);
    QTimer ShowTimer, HideTimer;
    class TControlMsgHint* Bubble() const { return bubble_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void ShowBubble();
    void ReleaseBubble();
    bool hovered_ = false;
    QPointer<class TControlMsgHint> bubble_;
};

class TFrmVertListControl : public QWidget {
    Q_OBJECT
public:
    explicit TFrmVertListControl(TVertListControl* owner);
    ~TFrmVertListControl() override;

    static constexpr int kColumnWidth = 150;
    std::array<QStringList, 4> ColumnRows;
    std::array<int, 4> ChosenIndex{{-1, -1, -1, -1}};
    std::array<QString, 4> ChosenText;
    const std::vector<TMyPanel*>& Panels(int column) const { return panels_[size_t(column)]; }
    QWidget* Box(int column) const { return boxes_[size_t(column)]; }
    QScrollBar* ScrollBar(int column) const { return bars_[size_t(column)]; }
    // How many columns show now; a seam for tests.
    int VisibleColumns() const;

    // Loads column n (0-based) from a list of lines.
    void LoadColumn(int n, const QString& list, int scrollOffset = 0);
    void RowClicked(TMyPanel* row);
    void ReExpand();
    void Scroll(int column, int position);
    void Wheel(QPoint pos, int delta);

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void Highlight(int column, int index);
    void SizeForm();
    TVertListControl* owner_;
    std::array<QWidget*, 4> boxes_{};
    std::array<QScrollBar*, 4> bars_{};
    std::array<std::vector<TMyPanel*>, 4> panels_;
};

class TVertListControl : public QWidget {
    Q_OBJECT
public:
    explicit TVertListControl(QWidget* parent = nullptr);
    ~TVertListControl() override;

    QString DefaultText;
    vcl::TColor BorderColor = 0xF28541;
    int ItemHeight = 25;
    TBlankClickEvent OnBlankClick;
    TListClickEvent1 OnListClick1;
    TListClickEvent2 OnListClick2;
    TListClickEvent3 OnListClick3;
    TListClickEvent4 OnListClick4;
    const std::string& ExtraTag() const { return extraTag_; }
    void SetExtraTag(const std::string& t) { extraTag_ = t; }
    THintType CustomedHintType() const { return hint_.Type(); }
    void SetCustomedHintType(THintType t);
    QString CustomedHintText() const { return hint_.Text(); }
    void SetCustomedHintText(const QString& t);

    QString Box1Text() const { return form_->ChosenText[0]; }
    QString Box2Text() const { return form_->ChosenText[1]; }
    QString Box3Text() const { return form_->ChosenText[2]; }
    QString Box4Text() const { return form_->ChosenText[3]; }
    void SetBox1Text(const QString& t) { SetBoxText(0, t); }
    void SetBox2Text(const QString& t) { SetBoxText(1, t); }
    void SetBox3Text(const QString& t) { SetBoxText(2, t); }
    void SetBox4Text(const QString& t) { SetBoxText(3, t); }
    void SetBoxText(int i, const QString& t);

    int ColumnsInUse() const;
    bool IsComplete() const;
    QString PathText() const;
    void ClearSelection();
    // A click on the picker (the clear button when complete and dropped down).
    void VertListClick(QPoint pos);
    void Toggle();
    bool Active() const { return active_; }
    bool ClearMode() const { return clearMode_; }
    QRect ButtonRect() const;
    TFrmVertListControl* DropDown() const { return form_; }
    TControlMsgHint* MsgHint() const { return hint_.Bubble(); }
    QImage Render();

    // Called by the drop-down when a choice ends.
    void ChoiceEnded(int lastColumn);
    void DropDownHidden();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    TFrmVertListControl* form_;
    TCustomedHint hint_;
    std::string extraTag_;
    bool active_ = false, clearMode_ = false, hover_ = false;
};

// The picker whose drop-down was opened last. Each drop-down acts on the
// picker that owns it; this accessor is a seam for tests.
TVertListControl* ActiveVertList();

}  // namespace viewfw
