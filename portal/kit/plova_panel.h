// Panel family: a container panel with a two-part border (outer and inner
// frame style with a border-width band between), a flat colour, gradient,
// background picture or the parent's background, an optional grid and its
// caption; the scrolling panel; and the dock manager of docking panels.
#pragma once
#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "portal/kit/plova_controls.h"
#include "portal/kit/plova_frame_controller.h"
#include "portal/kit/plova_grafx.h"

class QScrollBar;

namespace kit {

class TPlovaPanelDockManager;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TAlignmentVertical { avTop, avCenter, avBottom };
enum TPlovaGridStyle { gsDots, gsDottedLines, gsSolidLines };
enum TPlovaPicOption : unsigned { poStretch = 1 };

// Visual themes of the desktop (off on our desktops; tests switch it).
bool ThemesActive();
void SetThemesActive(bool v);

class TPlovaCustomPanel : public TPlovaCustomControl {
    Q_OBJECT
    Q_PROPERTY(uint Color READ Color WRITE SetColorP)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
public:
    explicit TPlovaCustomPanel(QWidget* parent = nullptr);
    ~TPlovaCustomPanel() override;

    // Properties (setters ignore an unchanged value unless stated).
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    void SetColorP(uint c) { SetColor(TColor(c)); }
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a) { alignment_ = a; update(); }
    TAlignmentVertical AlignmentVertical() const { return alignmentVertical_; }
    void SetAlignmentVertical(TAlignmentVertical v);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int v) { SetBorderProp(bevelWidth_, v, true); }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int v) { SetBorderProp(borderWidth_, v, true); }
    TFrameStyleEx BorderInner() const { return borderInner_; }
    void SetBorderInner(TFrameStyleEx v) { SetBorderProp(borderInner_, v, true); }
    TFrameStyleEx BorderOuter() const { return borderOuter_; }
    void SetBorderOuter(TFrameStyleEx v) { SetBorderProp(borderOuter_, v, true); }
    TSides BorderSides() const { return borderSides_; }
    void SetBorderSides(TSides v) { SetBorderProp(borderSides_, v, true); }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor v) { SetBorderProp(borderColor_, v, false); }
    TColor BorderHighlight() const { return borderHighlight_; }
    void SetBorderHighlight(TColor v) { SetBorderProp(borderHighlight_, v, false); }
    TColor BorderShadow() const { return borderShadow_; }
    void SetBorderShadow(TColor v) { SetBorderProp(borderShadow_, v, false); }
    TColor FlatColor() const { return flatColor_; }
    void SetFlatColor(TColor v) { SetBorderProp(flatColor_, v, false); }
    int FlatColorAdjustment() const { return flatColorAdjustment_; }
    void SetFlatColorAdjustment(int v) { SetBorderProp(flatColorAdjustment_, v, false); }
    TColor GradientColorStart() const { return gradientStart_; }
    void SetGradientColorStart(TColor v) { SetBorderProp(gradientStart_, v, false); }
    TColor GradientColorStop() const { return gradientStop_; }
    void SetGradientColorStop(TColor v) { SetBorderProp(gradientStop_, v, false); }
    TGradientDirection GradientDirection() const { return gradientDirection_; }
    void SetGradientDirection(TGradientDirection v) { SetBorderProp(gradientDirection_, v, false); }
    TColor GridColor() const { return gridColor_; }
    void SetGridColor(TColor v) { SetBorderProp(gridColor_, v, false); }
    TPlovaGridStyle GridStyle() const { return gridStyle_; }
    void SetGridStyle(TPlovaGridStyle v) { SetBorderProp(gridStyle_, v, false); }
    int GridXSize() const { return gridX_; }
    void SetGridXSize(int v) { SetBorderProp(gridX_, v, false); }
    int GridYSize() const { return gridY_; }
    void SetGridYSize(int v) { SetBorderProp(gridY_, v, false); }
    bool ShowGrid() const { return showGrid_; }
    void SetShowGrid(bool v) { SetBorderProp(showGrid_, v, false); }
    bool UseGradients() const { return useGradients_; }
    void SetUseGradients(bool v) { SetBorderProp(useGradients_, v, false); }
    bool ThemeAware() const { return themeAware_; }
    void SetThemeAware(bool v) { if (v != themeAware_) themeAware_ = v, update(); }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool FullRepaint() const { return fullRepaint_; }
    void SetFullRepaint(bool v) { fullRepaint_ = v; }
    bool Locked() const { return locked_; }
    void SetLocked(bool v) { locked_ = v; }
    bool ShowDockClientCaptions() const { return showDockClientCaptions_; }
    void SetShowDockClientCaptions(bool v) { showDockClientCaptions_ = v; }
    const QImage& BackgroundPicture() const { return picture_; }
    void SetBackgroundPicture(const QImage& img);
    unsigned BackgroundOptions() const { return backgroundOptions_; }
    void SetBackgroundOptions(unsigned v) {
        backgroundOptions_ = v;
        update();
        FaceChanged();
    }
    TPlovaFrameController* FrameController() const { return frameController_; }
    void SetFrameController(TPlovaFrameController* c);
    bool DockSite() const { return dockSite_; }
    void SetDockSite(bool v);
    bool UseDockManager() const { return useDockManager_; }
    void SetUseDockManager(bool v);
    TPlovaPanelDockManager* DockManager() const { return dockManager_.get(); }
    // Docks client into this panel (the dock-client message): the client
    // becomes a child placed by the dock manager below or beside its
    // grabber; dockRect is where it was dropped, in this panel's terms.
    virtual void DockClient(QWidget* client, const QRect& dockRect);
    // Gives a docked client to newParent (nullptr: a window of its own).
    virtual void UndockClient(QWidget* client, QWidget* newParent);
    const std::vector<QPointer<QWidget>>& DockClients() const { return dockClients_; }
    bool Docking() const { return docking_; }
    bool CanAutoSize(int& newWidth, int& newHeight) override;
    void AdjustClientRect(QRect& r) const override;

    std::function<void(QObject*)> OnMouseEnter, OnMouseLeave, OnPaint;

    // Insets for the borders on the sides in BorderSides.
    virtual void AdjustBorderRect(QRect& r, bool includeBorderWidth) const;
    QRect ClientRectW() const override;
    void AlignControls(QWidget* aControl, QRect& r) override;
    void SetBounds(int left, int top, int width, int height) override;
    virtual QRect GetFullRect() const { return QRect(0, 0, width(), height()); }
    // The mouse cursor in client coordinates.
    virtual QPoint GetClientCursorPos() const;
    virtual void ApplyFrameControllerSettings();
    // The inside of the borders at the last paint (widget coordinates).
    QRect LastInnerRect() const { return innerRect_; }
    // Renders the whole panel as it paints (off screen), for tests and snapshots.
    QImage RenderPanel();

protected:
    virtual void PaintFace(QPainter& p);   // client area, in client coordinates
    virtual void DrawCaption(QPainter& p, QRect r);
    virtual void DrawGrid(QPainter& p, QRect r);
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent*) override;
    void RedrawFrame();
    virtual void CreateDockManager();
    // The panel paints every pixel itself unless it is transparent or has
    // a background picture.
    void UpdateOpaque();
    // What shows through this panel changed (its parent's face, or its own
    // transparency): it repaints, dropping whatever it kept of it.
    virtual void BackgroundChanged() { update(); }
    // Tells the transparent panels on this one that its face changed.
    void FaceChanged();
    virtual void MouseEntered();
    virtual void MouseLeft();

    template <class T>
    void SetBorderProp(T& field, T v, bool realign) {
        if (field == v) return;
        field = v;
        if (realign) Realign();
        RedrawFrame();
    }

    TColor color_ = vcl::clBtnFace;
    bool parentColor_ = false;
    QString caption_;
    TAlignment alignment_ = taCenter;
    TAlignmentVertical alignmentVertical_ = avCenter;
    int bevelWidth_ = 1, borderWidth_ = 0;
    TFrameStyleEx borderInner_ = fsNone, borderOuter_ = fsNone;
    TSides borderSides_ = kAllSides;
    TColor borderColor_ = 0x008E8E8E, borderHighlight_ = vcl::clBtnHighlight, borderShadow_ = vcl::clBtnShadow;
    TColor flatColor_ = vcl::clBtnShadow;
    int flatColorAdjustment_ = 30;
    TColor gradientStart_ = 0x00FFFFFF, gradientStop_ = vcl::clBtnFace;
    TGradientDirection gradientDirection_ = gdHorizontalEnd;
    TColor gridColor_ = vcl::clBtnShadow;
    TPlovaGridStyle gridStyle_ = gsDots;
    int gridX_ = 8, gridY_ = 8;
    bool showGrid_ = false, useGradients_ = false, themeAware_ = true, transparent_ = false;
    bool fullRepaint_ = true, locked_ = false, showDockClientCaptions_ = true, dockSite_ = false;
    QImage picture_;
    unsigned backgroundOptions_ = 0;
    QPointer<TPlovaFrameController> frameController_;
    std::map<QWidget*, QString> childStates_;
    QRect innerRect_;
    bool useDockManager_ = true, docking_ = false;
    std::unique_ptr<TPlovaPanelDockManager> dockManager_;
    std::vector<QPointer<QWidget>> dockClients_;
};

class TPlovaPanel : public TPlovaCustomPanel {
    Q_OBJECT
public:
    using TPlovaCustomPanel::TPlovaCustomPanel;
};

class TPlovaScrollPanel : public TPlovaPanel, public IScrollBarHost {
    Q_OBJECT
public:
    explicit TPlovaScrollPanel(QWidget* parent = nullptr);
    ~TPlovaScrollPanel() override;

    TPlovaScrollBar& HorzScrollBar() { return *hbar_; }
    TPlovaScrollBar& VertScrollBar() { return *vbar_; }
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool v);
    void RecalcRanges();
    void RefreshScrollBars();
    virtual void BringControlIntoView(QWidget* control);
    virtual void SizeStateChanged(int) {}

    QRect ClientRectW() const override;
    void AdjustClientRect(QRect& r) const override;
    void AlignControls(QWidget* aControl, QRect& r) override;

    // IScrollBarHost
    int HostClientWidth() const override;
    int HostClientHeight() const override;
    bool HostHasBorder() const override { return false; }
    bool HostBarShowing(int kind) const override;
    void HostApplyBar(int kind, bool show, int max, int page, int position) override;
    void HostMoveChildren(int dx, int dy) override { MoveChildren(dx, dy); }
    std::vector<QWidget*> HostChildren() const override;
    void HostUpdate() override { repaint(); }
    bool HostRightToLeft() const override { return layoutDirection() == Qt::RightToLeft; }

    // Mirrors the children horizontally (right-to-left reading): each
    // child's left becomes W - width - left, W being the client width or,
    // when the content is wider, the horizontal range.
    virtual void DoFlipChildren();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void LayoutBars();
    TPlovaScrollBar* hbar_;
    TPlovaScrollBar* vbar_;
    QScrollBar* hwidget_;
    QScrollBar* vwidget_;
    bool autoScroll_ = true;
    int rangeCalc_ = 0;
    bool updating_ = false, syncing_ = false;
};

// Dock manager of a docking panel: grabber of 14 pixels with the docked
// client's caption and a close box. It watches the panel's events while it
// exists (a click on the site repaints the grabbers) and lets go of them
// when it goes.
class TPlovaPanelDockManager : public QObject {
public:
    static constexpr int kGrabberSize = 14;
    explicit TPlovaPanelDockManager(TPlovaCustomPanel* panel);
    ~TPlovaPanelDockManager() override;
    void AdjustDockRect(QRect& r) const;
    void PaintDockFrame(QPainter& canvas, QWidget* client, const QRect& r) const;
    QFont CaptionFont() const { return captionFont_; }
    QFont ButtonFont() const { return buttonFont_; }
    // Zone of each docked client (panel coordinates), the grabber included.
    QRect ZoneOf(QWidget* client) const;
    // Places every docked client in its zone, beside or below its grabber.
    void ResetBounds();
    void PaintSite(QPainter& canvas) const;
    // The outline of a client's caption in its grabber (panel coordinates):
    // for a top or bottom aligned site the caption runs upwards from the
    // grabber's bottom, made to fit across the grabber and elided to end
    // below the close box. Empty for a site of the other alignments.
    QPainterPath VerticalCaption(QWidget* client) const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TPlovaCustomPanel* panel_;
    QFont captionFont_, buttonFont_;
};

// The extended panel's dock manager behaves as the panel's.
class TPlovaPanelDockManagerEx : public TPlovaPanelDockManager {
public:
    using TPlovaPanelDockManager::TPlovaPanelDockManager;
};

}  // namespace kit
