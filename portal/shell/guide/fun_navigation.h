// TFunNavigation, the function guide: loads a guide file's faces and steps,
// walks through the steps over a target window of the shell and draws each
// as a translucent overlay (mask, see-through highlight, arrow, message box
// with its buttons). TFunNavigationEx resolves the assistant's steps
// through its agent filter. Reference-counted; the last release frees it.
#pragma once
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/function_nav.h"
#include "portal/shell/guide/guide_authoring.h"
#include "portal/shell/guide/guide_config.h"

namespace harrowport::guide {

// A picture of the guide with its inner (text) rectangle, which a picture
// file may name in its "TextRect" text ("left,top,right,bottom"); the whole
// picture otherwise. Stretching keeps the borders around that rectangle.
struct TGuidePicture {
    std::string File;
    QImage Image;
    QRect TextRect;
    bool Load(const std::string& file);
    bool IsNull() const { return Image.isNull(); }
    // The picture at the size with its borders kept, and its text rectangle
    // there.
    QImage Stretched(const QSize& size, QRect* textRect = nullptr) const;
};

// The process-wide switch that lets a re-show make the target active once
// more after the user went elsewhere.
struct TTriggerSwitch {
    bool Armed = false;
    int Count = 1;
    uint8_t Value = 1;
    bool Busy = false;
    void Arm(uint8_t value) {
        Value = value;
        Armed = true;
        Count = 1;
    }
    bool Consume() {
        if (!Armed) return false;
        if (--Count <= 0) Armed = false;
        return true;
    }
};
TTriggerSwitch& TriggerSwitch();

class TFunNavigation : public QWidget, public virtual portal::IFunctionNavInterfaceEx {
public:
    explicit TFunNavigation(const std::string& programFolder = {});
    ~TFunNavigation() override;

    // svc::IInterface
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override;
    int32_t Release() override;

    // portal::IFunctionNavInterface
    std::string GetLastError() override { return lastError_; }
    std::string GetGuideID() override { return guideId_; }
    bool IsRunning() override { return running_; }
    void SetTarget(void* control) override { SetTargetWidget(static_cast<QWidget*>(control)); }
    bool parseConfig(const std::string& folder, const std::string& fileName) override;
    void Start() override;
    void Stop() override;
    void StartOn(void* control) override { StartOnWidget(static_cast<QWidget*>(control)); }
    void NextStep() override;
    void PriorStep() override;
    // portal::IFunctionNavInterfaceEx (used only by the extension)
    void SetAgentFilter(AgentFilter filter) override { agentFilter_ = std::move(filter); }
    AgentFilter GetAgentFilter() override { return agentFilter_; }
    TButtonClick GetOnButtonClick() override { return onButtonClick_; }
    std::string GetTitle() override { return title_; }
    std::string GetMessage() override { return message_; }
    TButtonCheck GetButtonFilter() override { return buttonFilter_; }
    portal::TNavURLHook GetURLHook() override { return urlHook_; }
    void SetMaskLayer(const std::string& file, const portal::TNavParams& params) override;
    void SetPointer(const std::string& file, const portal::TNavParams& params) override;
    void SetMessageBox(const std::string& file, const portal::TNavParams& params) override;
    void SetHighLight(const std::string& file, const portal::TNavParams& params) override;
    void SetTitleStyle(const portal::TNavParams& params) override;
    bool AddButton(const portal::TNavButton& button) override;
    void HighlightControl(void* control) override { HighlightControl(static_cast<QWidget*>(control)); }
    void ShowOn(void* control) override { ShowOnWidget(static_cast<QWidget*>(control)); }
    void GetControlUnderCursor(std::string& classPath, std::string& findPath, std::string& menuPath,
                               std::string& namePath) override;
    // The target is the control, else the program's main window.
    void ShowOnWidget(QWidget* target);

    void SetTargetWidget(QWidget* target);
    void StartOnWidget(QWidget* target);
    QWidget* Target() const { return target_; }
    bool LoadStepsFile(const std::string& folder, const std::string& fileName, int& count) override;
    bool LoadSteps(const std::string& xml, int& count) override;
    void SetTitle(const std::string& text) override;
    void SetMessage(const std::string& text) override;
    const std::string& Title() const { return title_; }
    const std::string& Message() const { return message_; }
    void SetOnButtonClick(TButtonClick handler) override { onButtonClick_ = std::move(handler); }
    void SetButtonFilter(TButtonCheck filter) override { buttonFilter_ = std::move(filter); }
    void SetURLHook(portal::TNavURLHook hook) override {
        urlHook_ = std::move(hook);
    }
    void HighlightControl(QWidget* control);
    void SetHighlightRect(int x, int y, int w, int h) override;
    bool HighlightByPath(const std::string& path) override;
    void SetHighlightLayout(int x, int y, int w, int h, uint8_t verAlign, uint8_t horAlign) override;
    bool AddButton(TButtonState button);
    void ClearButtons() override;
    void ClickHighlight() override;
    void Refresh() override;
    // Runs a button's action as a click on it would.
    void RunAction(const std::string& action, const std::string& caption = {});

    // What the overlay shows, for the owner and tests.
    const std::vector<std::unique_ptr<TStepsCfg>>& Steps() const { return steps_; }
    const std::vector<std::unique_ptr<TFaceConfig>>& Faces() const { return faces_; }
    int StepIndex() const { return stepIndex_; }
    const TStepsCfg* CurrentStep() const { return curStep_; }
    QRect HighlightRect() const { return highlight_; }
    QRect TargetRect() const { return targetRect_; }
    QRect MessageBoxRect() const { return msgBoxRect_; }
    QPoint ArrowTip() const { return arrowTip_; }
    bool ArrowMirroredX() const { return arrowMirrorX_; }
    bool ArrowMirroredY() const { return arrowMirrorY_; }
    const std::vector<std::string>& MessageLines() const { return msgLines_; }
    int VisibleLineCount() const { return visibleLines_; }
    int FirstVisibleLine() const { return firstLine_; }
    const std::vector<TButtonState>& Buttons() const { return buttons_; }
    // Whether a live button would be drawn now.
    bool ButtonShown(const TButtonState& b) const;
    const std::string& HistoryFile() const { return history_.File(); }
    void ScrollLines(int n);
    // Whether the next re-show may come without an armed switch (set by
    // StartOn, cleared once a re-show made the target window active), and
    // whether a check of the overlay's visibility is due.
    bool ShowAllowed() const { return showAllowed_; }
    bool WatchPending() const { return watch_.isActive(); }
    // The drawn picture of the overlay (target-sized).
    const QImage& Frame() const { return frame_; }
    // Whether the last picture was drawn opaque over a dimmed snapshot of
    // the covered windows, for a display that cannot blend translucency.
    bool OpaqueBackdrop() const { return opaqueBackdrop_; }
    // Opens an address of ACOpenWeb; ends the application for
    // ACFinishedAndCloseAPP. The program installs both.
    static void SetWebOpener(std::function<void(const std::string& url, const std::string& params)> opener);
    static void SetApplicationCloser(std::function<void()> closer);
    // Finds a menu item by its path of titles inside a located control: false
    // when the control is no menu bar; else the item's rectangle in the
    // control's client coordinates (empty, with error set when a title is
    // missing) and what keeps the item's pop-up open while the step shows
    // (reset lets go; itemGone when the item is destroyed first). The menus
    // install it: the guide does not link them.
    using TMenuPathLookup =
        std::function<bool(QWidget* control, const std::string& path,
                           const std::function<void(const std::string& title)>& itemGone, QRect& rect,
                           std::string& error, std::shared_ptr<void>& held)>;
    static void SetMenuPathLookup(TMenuPathLookup lookup);

protected:
    // The extension: a step of the assistant names its form by the
    // assistant's parameters.
    bool extended_ = false;
    AgentFilter agentFilter_;

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearConfig();
    bool ApplyStep(int index);
    // Applies, locates and draws the step at the index; leaving the list or
    // a step that cannot be applied ends the guide (false).
    bool ShowStepAt(int index);
    void ApplyContent(const TContentCfg& content);
    bool LocateStep(TStepsCfg& step);
    bool FindPathControl(const TStepsCfg& step, QWidget*& control);
    // Whether the step's control (and its menu item) can be found now, as
    // locating it would, without touching what the overlay shows.
    bool CanLocate(const TStepsCfg& step);
    // The step's menu item inside the located control as the highlight.
    bool LocateMenuItem(const TStepsCfg& step);
    void ReleaseMenuItem() { heldMenuItem_.reset(); }
    void ApplyHighlightLayout();
    void ReattachTarget();
    void ShowOverlay();
    // The watch: a check of the overlay's visibility asked for by the target
    // and the application's activation, run once their events are through.
    void RequestCheck();
    void WatchTick();
    // Shows the overlay over its target again and gives the target the
    // focus; after the first time only on an armed switch.
    bool ReShow();
    void FinishReShow();
    bool TargetAreaInFront() const;
    void Draw();
    // Our own windows under the overlay as they look now, target-sized:
    // the target's window and the ones stacked over it.
    QImage CoveredWindows() const;
    void LayoutText(const QRect& contentRect);
    void PlaceArrow(int tw, int th, int boxTextWidth);
    void PlaceMessageBox();
    void PlaceButtons();
    void DrawButtons(QPainter& p);
    int HitButton(const QPoint& pos) const;
    void WriteAllHistory();
    // The authoring aid of the debug mode, opened or refreshed after a load;
    // in the debug mode it also shows the guide's log lines and errors.
    void OpenAuthoring();
    TGuideAuthoring* Aid();
    // A line of the debug log.
    void Note(const std::string& text);
    // The last error.
    void Fail(const std::string& text);
    QFont MakeFont(const TNavFont& f) const;
    std::vector<std::string> Wrap(const std::string& text, const QFont& font, int width) const;

    std::atomic<int32_t> refs_{0};
    std::string programFolder_, configFolder_, configFile_;
    TGuideHistory history_;
    QPointer<TGuideAuthoring> authoring_;
    std::string guideId_, lastError_;
    std::vector<std::unique_ptr<TFaceConfig>> faces_;
    std::vector<std::unique_ptr<TStepsCfg>> steps_;
    TContentCfg content_;
    TGuidePicture maskPic_, highlightPic_, pointerPic_, msgBoxPic_;
    int stepIndex_ = 0;
    TStepsCfg* curStep_ = nullptr;
    std::string faceId_;
    std::string title_, message_;
    QPointer<QWidget> target_;
    QMetaObject::Connection targetGone_;
    // The target's window, watched for its minimising and activation.
    QPointer<QWidget> targetWindow_;
    QTimer watch_;
    bool wantCheck_ = false;
    bool reShowPending_ = false;
    QRect targetRect_;
    QRect highlight_;
    QPointer<QWidget> located_;
    // The top-level menu item whose pop-up shows the current step's item.
    std::shared_ptr<void> heldMenuItem_;
    bool running_ = false;
    bool showAllowed_ = true;
    TButtonClick onButtonClick_;
    TButtonCheck buttonFilter_;
    portal::TNavURLHook urlHook_;
    std::vector<TButtonState> buttons_;
    std::vector<QImage> buttonPics_;
    bool layoutDirty_ = true;
    std::vector<std::string> msgLines_, titleLines_;
    int visibleLines_ = 0, firstLine_ = 0, lineHeight_ = 0, titleLineHeight_ = 0;
    int trackTop_ = 0, trackBottom_ = 0;
    QRect msgBoxRect_, msgArea_, titleArea_, contentRect_;
    QPoint arrowTip_, arrowEnd_;
    QRect arrowRect_;
    bool arrowMirrorX_ = false, arrowMirrorY_ = false;
    int hovered_ = -1;
    bool dragging_ = false;
    QTimer repeat_;
    QImage frame_;
    bool opaqueBackdrop_ = false;
    QImage backdrop_;
};

class TFunNavigationEx : public TFunNavigation {
public:
    explicit TFunNavigationEx(const std::string& programFolder = {}) : TFunNavigation(programFolder) {
        extended_ = true;
    }
};

}  // namespace harrowport::guide
