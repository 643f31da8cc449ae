// TVSTFrame: the frame under the grid viewer. The rows tree, the one-row
// footer tree under it, the select-all box over the first column, and two
// range bars in place of the trees' own scroll bars: the frame works out
// the content's size, shows a bar only when the content does not fit, and
// keeps rows, footer and bars at the same offsets, so the footer scrolls
// sideways with the rows and never up or down.
#pragma once
#include <QWidget>
#include <functional>

#include "platform/winsys/window.h"
#include "subapp/views/framework/range_bar.h"
#include "subapp/views/framework/vst_tree.h"

namespace viewfw {

class TITSCheckBox;

// Messages of the frame: 1802 to the frame starts editing node WParam at
// column LParam; 1803 to the rows tree scrolls it sideways to -WParam,
// brings bars and footer in step and edits the focused cell.
constexpr uint32_t kVSTEditCellMsg = winsys::WM_USER + 778;    // 1802
constexpr uint32_t kVSTScrollEditMsg = winsys::WM_USER + 779;  // 1803

class TVSTFrame : public QWidget {
    Q_OBJECT
public:
    explicit TVSTFrame(QWidget* parent = nullptr);
    ~TVSTFrame() override;

    // Published parts.
    TVSTStringTree* vstMain;
    TVSTStringTree* vstFooter;
    TITSCheckBox* chkSelectAll;
    QWidget* VBarPanel;
    TRangeBar* RangeBar1;   // vertical
    TRangeBar* RangeBar2;   // horizontal

    // Places the frame in the control, filling it as the control resizes.
    void AlignClient(QWidget* parent);
    void RecalcScrollRanges();
    void SetShowSelectAll(bool visible, vcl::TColor color);
    void ClearRows();
    winsys::HWND Handle() const { return handle_; }

    int ContentWidth() const { return contentWidth_; }
    int ContentHeight() const { return contentHeight_; }

    // Handlers.
    void FrameResize();
    void vstMainCollapsed();
    void vstMainExpanded();
    void vstMainColumnResize(int column);
    void vstMainMouseWheel();
    void vstMainScroll();
    void vstFooterMouseWheel();
    void vstFooterScroll();
    void RangeBar1Change();
    void RangeBar2Change();
    void chkSelectAllClick();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LayoutParts();
    void PlaceSelectAll();
    void CalcContentSize();
    void EndEditAndFocus();
    winsys::LRESULT MainWindowProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam);
    winsys::LRESULT FrameWindowProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam);

    std::function<winsys::LRESULT(uint32_t, winsys::WPARAM, winsys::LPARAM)> previousMainProc_;
    bool syncing_ = false, wheeling_ = false;
    int contentWidth_ = 0, contentHeight_ = 0;
    winsys::HWND handle_ = 0;
};

}  // namespace viewfw
