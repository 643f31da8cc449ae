// Base control of the in-house collection: outer margins, inner padding, a
// child-alignment engine that honours both (alignment order, anchors,
// deferred bounds) and the scroll-bar settings object of scrolling panels.
#pragma once
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/graphics.h"

namespace kit {

class TPlovaCustomControl;

class TPlovaMargins {
public:
    explicit TPlovaMargins(TPlovaCustomControl* control) : control_(control) {}
    virtual ~TPlovaMargins() = default;

    int Left() const { return v_[0]; }
    int Top() const { return v_[1]; }
    int Right() const { return v_[2]; }
    int Bottom() const { return v_[3]; }
    void SetLeft(int v) { SetSide(0, v); }
    void SetTop(int v) { SetSide(1, v); }
    void SetRight(int v) { SetSide(2, v); }
    void SetBottom(int v) { SetSide(3, v); }

    // Outer bounds with the margins: 0 left, 1 top, 2 width, 3 height.
    int ControlBound(int index) const;
    void SetControlBounds(int left, int top, int width, int height, bool aligning);
    void Assign(const TPlovaMargins& src);   // copies the sides, then Change

    std::function<void(TPlovaMargins*)> OnChange;

protected:
    void Change() {
        if (OnChange) OnChange(this);
    }

private:
    void SetSide(int i, int v);
    TPlovaCustomControl* control_;
    int v_[4] = {0, 0, 0, 0};
};

class TPlovaPadding : public TPlovaMargins {
public:
    using TPlovaMargins::TPlovaMargins;
};

class TPlovaCustomControl : public QWidget {
    Q_OBJECT
public:
    explicit TPlovaCustomControl(QWidget* parent = nullptr);
    ~TPlovaCustomControl() override;

    bool AlignWithMargins() const { return alignWithMargins_; }
    // No control here aligns with margins yet: its tests set it.
    void SetAlignWithMargins(bool v);
    TPlovaMargins& Margins() { return *margins_; }
    TPlovaPadding& Padding() { return *padding_; }
    void SetMargins(const TPlovaMargins& m) { margins_->Assign(m); }
    void SetPadding(const TPlovaMargins& p) { padding_->Assign(p); }

    // Bounds that honour a deferred update.
    virtual int GetLeft() const;
    virtual int GetTop() const;
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual void SetLeftV(int v) { SetBounds(v, GetTop(), GetWidth(), GetHeight()); }
    virtual void SetTopV(int v) { SetBounds(GetLeft(), v, GetWidth(), GetHeight()); }
    virtual void SetWidthV(int v) { SetBounds(GetLeft(), GetTop(), v, GetHeight()); }
    virtual void SetHeightV(int v) { SetBounds(GetLeft(), GetTop(), GetWidth(), v); }
    virtual void SetBounds(int left, int top, int width, int height);
    // Batched bounds changes: part of the control's interface that no
    // control of this program uses yet; its tests drive it.
    void BeginBoundsUpdate();
    void EndBoundsUpdate();
    int BoundsUpdateCount() const { return boundsCounter_; }

    // Client rectangle in widget coordinates (panels leave out their borders).
    virtual QRect ClientRectW() const { return rect(); }
    virtual void AdjustClientRect(QRect& r) const;
    // Re-aligns the children now; aControl is the child that asked for it.
    void Realign(QWidget* aControl = nullptr);
    virtual void AlignControls(QWidget* aControl, QRect& r);
    virtual void GetAlignClientSize(QWidget* child, QSize& size) const;
    void RefreshAnchorRules();
    // Resize limits that the aligned children impose (0 means none); the
    // values are outer sizes of this control. No form here asks for them
    // yet: its tests do.
    virtual void CalcChildConstraints(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight);
    virtual void MoveChildren(int dx, int dy);
    // Automatic sizing: with AutoSize the control takes the extents of its
    // visible children (plus its own border and padding) after each
    // alignment; an aligned side keeps what the alignment gives it.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    // Outer bounds of the visible children; (INT_MAX, INT_MAX, 0, 0) as
    // left, top, right, bottom when there are none.
    virtual void GetControlExtents(int& left, int& top, int& right, int& bottom) const;
    virtual bool CanAutoSize(int& newWidth, int& newHeight);
    void AdjustSize();
    // Alignment through the parent (what a change of Margins asks for).
    void RequestParentAlign();
    bool Aligning() const { return aligningFlag_; }
    void SetAligningFlag(bool v) { aligningFlag_ = v; }
    void DisableAlign() { ++alignDisabled_; }
    void EnableAlign() { --alignDisabled_; }

    // Hit test of the point (widget coordinates): OnHitTest may answer it.
    std::function<void(QPoint pos, int& result, bool& done)> OnHitTest;
    virtual int HitTest(QPoint pos);

    int AlignCount() const { return alignRuns_; }

protected:
    virtual void MarginsChanged() { RequestParentAlign(); }
    virtual void PaddingChanged() { Realign(); }
    virtual void PositionControl(QWidget* child, int align, QRect& r, QSize newSize);
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    QSize prevClientSize_{0, 0};

private:
    static QRect OuterBounds(QWidget* w);
    bool alignWithMargins_ = false;
    bool autoSize_ = false, autoSizing_ = false;
    TPlovaMargins* margins_;
    TPlovaPadding* padding_;
    vcl::TAnchors savedAnchors_ = vcl::kDefaultAnchors;
    bool aligningFlag_ = false;
    int boundsCounter_ = 0;
    int pending_[4] = {0, 0, 0, 0};
    int alignDisabled_ = 0;
    int alignRuns_ = 0;
    QPoint anchorRule_, anchorCentre_;
    QSize referenceParentSize_;
};

// Flat scroll bar settings of one direction of a scrolling panel.
class IScrollBarHost {
public:
    virtual ~IScrollBarHost() = default;
    virtual int HostClientWidth() const = 0;
    virtual int HostClientHeight() const = 0;
    virtual bool HostHasBorder() const = 0;
    virtual bool HostBarShowing(int kind) const = 0;
    virtual void HostApplyBar(int kind, bool show, int max, int page, int position) = 0;
    virtual void HostMoveChildren(int dx, int dy) = 0;
    virtual std::vector<QWidget*> HostChildren() const = 0;
    virtual void HostUpdate() = 0;
    virtual bool HostRightToLeft() const { return false; }
};

enum TScrollBarKind { sbHorizontal = 0, sbVertical = 1 };
enum TScrollBarStyle { ssRegular = 0, ssFlat = 1, ssHotTrack = 2 };

class TPlovaScrollBar {
public:
    static constexpr int kScrollMetric = 17;   // SM_CXVSCROLL / SM_CYHSCROLL

    TPlovaScrollBar(IScrollBarHost* control, TScrollBarKind kind);
    void Assign(const TPlovaScrollBar& src);

    TScrollBarKind Kind() const { return kind_; }
    int Position() const { return position_; }
    void SetPosition(int v);
    int Range() const { return range_; }
    void SetRange(int v);
    int CalcRange() const { return calcRange_; }
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    vcl::TColor Color() const { return color_; }
    void SetColor(vcl::TColor c);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    void SetStyle(TScrollBarStyle s);
    void SetThumbSize(int v);
    void SetButtonSize(int v);
    void SetSize(int v);

    int Increment = 8;
    int PageIncrement = 80;
    int Margin = 0;
    bool Tracking = false;
    bool Smooth = false;
    int Delay = 10;
    int LineDiv = 4;
    int PageDiv = 12;
    bool UpdateNeeded = true;

    int ClientExtent(bool controlSB, bool assumeSB) const;
    bool NeedsBar() const { return ClientExtent(false, false) < range_; }
    void UpdateBarState() { UpdateBar(NeedsBar(), false); }
    void UpdateBar(bool controlSB, bool assumeSB);
    void RecalcAutoRange();
    // code: SB_*; pos: the message's position; trackPos: the 32-bit track position.
    void HandleScrollMessage(int code, int pos, int trackPos = -1);
    void ResetForRightToLeft();

    // Positions reported while stepping (tests watch smooth scrolling here).
    std::function<void(int position)> OnStep;

private:
    IScrollBarHost* control_;
    TScrollBarKind kind_;
    int position_ = 0, range_ = 0, calcRange_ = 0;
    bool autoScroll_ = false, visible_ = true, parentColor_ = false;
    vcl::TColor color_ = 0x00E0C9A1;
    TScrollBarStyle style_ = ssRegular;
    int thumbSize_ = 0, buttonSize_ = 0, size_ = 0;
};

}  // namespace kit
