// The drop-down list of the entry forms: the edit's soft frame with a flat
// drop arrow, Enter moving on, a drop-down list that can widen to its
// longest item or instead show a cut item's full text (optionally with a
// related text) in a tooltip, and an error message shown in the bubble.
#pragma once
#include <QComboBox>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <string>

#include "platform/vcl/graphics.h"
#include "subapp/views/framework/control_palette.h"
#include "subapp/views/framework/its_edit.h"

class QLabel;

namespace viewfw {

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TITSComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TITSComboBox(QWidget* parent = nullptr);
    ~TITSComboBox() override;

    // Stored colours the drawing does not use (kept for the forms that set them).
    vcl::TColor SelectButtonColor = 0xC78D8D;
    vcl::TColor SelectBorderColor = 0x800000;
    vcl::TColor UnSelectButtonColor = 0xDEBCBC;
    vcl::TColor UnSelectBorderColor = 0x800000;
    vcl::TColor OutBackGroudColor = vcl::cl3DLight;
    vcl::TColor DisableColor = 0x808080;
    vcl::TColor HintBackGroundColor = vcl::clInfoBk;

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle s);
    bool ActiveHintWhenHidden() const { return activeHint_; }
    void SetActiveHintWhenHidden(bool v) { activeHint_ = v; }
    bool AutoCalDropArrayWidth() const { return autoCal_; }
    void SetAutoCalDropArrayWidth(bool v);
    const QStringList& RelateItems() const { return relateItems_; }
    void SetRelateItems(const QStringList& items) { relateItems_ = items; }
    bool ShowRelateItems = false;
    QString ItemsHeaderWord, RelateItemsHeaderWord;
    bool TabOnEnter() const { return tabOnEnter_; }
    void SetTabOnEnter(bool v) { tabOnEnter_ = v; }
    bool AutoComplete() const { return autoComplete_; }
    void SetAutoComplete(bool v);
    bool AutoDropDown = false;
    bool AutoCloseUp = false;
    THintType CustomedHintType() const { return hint_.Type(); }
    void SetCustomedHintType(THintType t);
    QString CustomedHintText() const { return hint_.Text(); }
    void SetCustomedHintText(const QString& t);
    const std::string& ExtraTag() const { return extraTag_; }
    void SetExtraTag(const std::string& t) { extraTag_ = t; }

    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int i) { setCurrentIndex(i); }
    QString Text() const { return currentText(); }
    void SetText(const QString& t);
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int n) { setMaxVisibleItems(n); }
    void SetMaxLength(int n);
    int MaxLength() const { return maxLength_; }

    vcl::TColor Color() const { return color_; }
    bool Hot() const { return hot_; }
    bool DroppedDown() const { return dropped_; }
    // Width of the dropped-down list (0 until widened) and of the list's rows.
    int DroppedWidth() const { return droppedWidth_; }
    int DropListWidth() const { return dropListWidth_; }
    // The tooltip text of an item: the item, or with ShowRelateItems the
    // header words with the item and its related text in brackets.
    QString TooltipText(int index) const;
    // Whether the cut-item tooltip shows and its text (test seam).
    bool TooltipShowing() const;
    QString TooltipShown() const;
    // Shows the tooltip of a highlighted row of the dropped-down list when
    // its text is cut (the list's highlight follows the mouse).
    void ItemHighlighted(int index);
    TControlMsgHint* MsgHint() const { return hint_.Bubble(); }
    QImage Render();
    int RepaintRequests() const { return repaints_; }

    TNotifyEvent OnMouseMoveIn, OnMouseMoveOut, OnDropDown, OnCloseUp;
    // The focus came from, or went to, another control (not a window switch).
    TNotifyEvent OnEnter, OnExit;
    // Owner drawing of a row (owner-drawn styles): index, painter, rectangle, selected.
    std::function<void(QObject*, int, QPainter&, const QRect&, bool)> OnDrawItem;

    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Repaint();
    void ApplyColors();
    void HideTooltip();
    void EnteredOrChanged();
    void PaintOverlay(QPainter& p);

    TComboBoxStyle style_ = csDropDown;
    bool activeHint_ = false, autoCal_ = false, tabOnEnter_ = true, autoComplete_ = true;
    QStringList relateItems_;
    TCustomedHint hint_;
    std::string extraTag_;
    vcl::TColor color_ = vcl::clWindow;
    vcl::TColor tooltipTextColor_ = 0xFF00FF;
    bool hot_ = false, dropped_ = false, loaded_ = false;
    bool inOwnList_ = false;   // the focus went to the box's own list
    int droppedWidth_ = 0, dropListWidth_ = 0, maxLength_ = 0, repaints_ = 0;
    QPointer<QLabel> tooltip_;
};

}  // namespace viewfw
