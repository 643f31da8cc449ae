// The grid frame: its parts, the content size, the range bars and the
// offsets kept in step.
#include "subapp/views/framework/grid_frame.h"

#include <QEvent>
#include <cmath>

#include "subapp/views/framework/its_check_box.h"

namespace viewfw {

namespace {
constexpr int kBarThickness = 18;
constexpr int kSelectAllSize = 16;
int Ceil(double v) { return int(std::ceil(v)); }
}  // namespace

TVSTFrame::TVSTFrame(QWidget* parent) : QWidget(parent) {
    setObjectName("TVSTFrame");
    vstMain = new TVSTStringTree(this);
    vstMain->setObjectName("vstMain");
    vstFooter = new TVSTStringTree(this);
    vstFooter->setObjectName("vstFooter");
    vstFooter->SetHeaderVisible(false);
    vstFooter->setFocusPolicy(Qt::NoFocus);
    vstFooter->resize(width(), vstFooter->DefaultNodeHeight() + 2);
    // The sums stand under their columns: both trees take the wider text.
    vstMain->WidthPartner = vstFooter;
    vstFooter->WidthPartner = vstMain;
    chkSelectAll = new TITSCheckBox(this);
    chkSelectAll->setObjectName("chkSelectAll");
    chkSelectAll->resize(kSelectAllSize, kSelectAllSize);
    chkSelectAll->hide();
    VBarPanel = new QWidget(this);
    VBarPanel->setObjectName("VBarPanel");
    RangeBar1 = new TRangeBar(Qt::Vertical, VBarPanel);
    RangeBar1->setObjectName("RangeBar1");
    RangeBar2 = new TRangeBar(Qt::Horizontal, this);
    RangeBar2->setObjectName("RangeBar2");

    vstFooter->SetRootNodeCount(1);
    resize(980, 680);
    RangeBar2->resize(RangeBar2->width(), kBarThickness);
    RangeBar1->SetIncrement(vstMain->DefaultNodeHeight());
    VBarPanel->hide();
    RangeBar2->hide();
    VBarPanel->raise();
    RangeBar2->raise();

    vstMain->OnCollapsed = [this](TVSTStringTree*, TVSTNode*) { vstMainCollapsed(); };
    vstMain->OnExpanded = [this](TVSTStringTree*, TVSTNode*) { vstMainExpanded(); };
    vstMain->OnColumnResize = [this](TVSTStringTree*, int column) { vstMainColumnResize(column); };
    vstMain->OnMouseWheel = [this](TVSTStringTree*) { vstMainMouseWheel(); };
    vstMain->OnScroll = [this](TVSTStringTree*, int, int) { vstMainScroll(); };
    vstFooter->OnColumnResize = [this](TVSTStringTree*, int) { RecalcScrollRanges(); };
    vstFooter->OnMouseWheel = [this](TVSTStringTree*) { vstFooterMouseWheel(); };
    vstFooter->OnScroll = [this](TVSTStringTree*, int, int) { vstFooterScroll(); };
    RangeBar1->OnChange = [this](QObject*) { RangeBar1Change(); };
    RangeBar2->OnChange = [this](QObject*) { RangeBar2Change(); };
    chkSelectAll->OnClick = [this](QObject*) { chkSelectAllClick(); };

    previousMainProc_ = vstMain->WindowProc;
    vstMain->WindowProc = [this](uint32_t msg, winsys::WPARAM w, winsys::LPARAM l) { return MainWindowProc(msg, w, l); };
    handle_ = winsys::CreateWindowHandle("TVSTFrame", "", [this](winsys::HWND, uint32_t msg, winsys::WPARAM w,
                                                                 winsys::LPARAM l) { return FrameWindowProc(msg, w, l); });
    LayoutParts();
}

TVSTFrame::~TVSTFrame() {
    winsys::DestroyWindowHandle(handle_);
    vstMain->WindowProc = previousMainProc_;
}

winsys::LRESULT TVSTFrame::FrameWindowProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg == kVSTEditCellMsg) {
        auto* node = reinterpret_cast<TVSTNode*>(wParam);
        // The row may have gone between the post and now.
        if (vstMain->IsNodeOfTree(node)) vstMain->EditNode(node, int(lParam));
    }
    return 0;
}

winsys::LRESULT TVSTFrame::MainWindowProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg != kVSTScrollEditMsg) return previousMainProc_ ? previousMainProc_(msg, wParam, lParam) : 0;
    if (syncing_) return 0;
    vstMain->BeginUpdate();
    vstMain->SetOffsetX(-int(wParam));
    vstMain->EndUpdate();
    syncing_ = true;
    RangeBar1->SetPosition(-vstMain->OffsetY());
    vstMain->update();
    RangeBar2->SetPosition(-vstMain->OffsetX());
    vstFooter->SetOffsetX(vstMain->OffsetX());
    vstFooter->update();
    syncing_ = false;
    vstMain->EditNode(vstMain->FocusedNode(), vstMain->FocusedColumn());
    return 0;
}

// ---- size and bars ----

void TVSTFrame::CalcContentSize() {
    contentHeight_ = vstMain->VisibleRowCount() * (vstMain->DefaultNodeHeight() + 2) + 50;
    // Columns that share the rows' width end at its edge: no slack to scroll.
    contentWidth_ = vstMain->ContentWidth() + (vstMain->SharesColumnWidths() ? 0 : 40);
}

void TVSTFrame::RecalcScrollRanges() {
    // The trees clamp their offsets as they resize; the bars follow at the
    // end, so no bar answers with a position of before.
    const bool wasSyncing = syncing_;
    syncing_ = true;
    CalcContentSize();
    const int footerHeight = vstFooter->isVisibleTo(this) ? vstFooter->height() : 0;
    const int headerHeight = vstMain->HeaderVisible() ? vstMain->HeaderHeight() : 0;
    bool vbar = VBarPanel->isVisibleTo(this);
    bool hbar;
    if (vbar) {
        hbar = width() - VBarPanel->width() < contentWidth_;
        if (hbar) {
            RangeBar1->SetRange(footerHeight + contentHeight_);
            RangeBar2->SetRange(contentWidth_);
        }
    } else {
        hbar = width() < contentWidth_;
        if (hbar) RangeBar2->SetRange(contentWidth_);
    }
    RangeBar2->setVisible(hbar);
    if (hbar) {
        vbar = height() - headerHeight - footerHeight - RangeBar2->height() < contentHeight_;
        if (vbar) {
            RangeBar1->SetRange(contentHeight_);
            RangeBar2->SetRange(contentWidth_);
        }
    } else {
        vbar = height() - headerHeight - footerHeight < contentHeight_;
        if (vbar) RangeBar1->SetRange(footerHeight + contentHeight_);
    }
    VBarPanel->setVisible(vbar);
    LayoutParts();
    if (!hbar) RangeBar2->SetPosition(0);
    if (!vbar) RangeBar1->SetPosition(0);
    RangeBar1->SetPosition(-vstMain->OffsetY());
    RangeBar2->SetPosition(-vstMain->OffsetX());
    vstFooter->SetOffsetX(vstMain->OffsetX());
    syncing_ = wasSyncing;
}

void TVSTFrame::LayoutParts() {
    const int w = width(), h = height();
    const int vbarW = VBarPanel->isVisibleTo(this) ? kBarThickness : 0;
    const int hbarH = RangeBar2->isVisibleTo(this) ? RangeBar2->height() : 0;
    const int footerH = vstFooter->isVisibleTo(this) ? vstFooter->height() : 0;
    vstMain->setGeometry(0, 0, std::max(0, w - vbarW), std::max(0, h - hbarH - footerH));
    vstFooter->setGeometry(0, std::max(0, h - hbarH - footerH), std::max(0, w - vbarW), footerH);
    VBarPanel->setGeometry(w - vbarW, 0, vbarW, std::max(0, h - hbarH));
    RangeBar1->setGeometry(0, 0, vbarW, std::max(0, h - hbarH));
    RangeBar2->setGeometry(0, h - hbarH, std::max(0, w - vbarW), hbarH == 0 ? kBarThickness : hbarH);
    PlaceSelectAll();
}

void TVSTFrame::PlaceSelectAll() {
    QRect r = vstMain->HeaderColumnRect(0);
    if (r.isNull()) return;
    chkSelectAll->move(r.left() + (r.width() - kSelectAllSize) / 2, (r.height() - kSelectAllSize) / 2);
    chkSelectAll->raise();
}

void TVSTFrame::SetShowSelectAll(bool visible, vcl::TColor color) {
    chkSelectAll->setVisible(visible);
    if (visible && vstMain->Model()->ColumnCount() > 0) {
        vstMain->Model()->Column(0).Alignment = 2;
        vstMain->Model()->ColumnsChanged();
    }
    chkSelectAll->Color = color;
    chkSelectAll->update();
    PlaceSelectAll();
}

void TVSTFrame::ClearRows() {
    vstMain->Clear();
    auto handler = chkSelectAll->OnClick;
    chkSelectAll->OnClick = nullptr;
    chkSelectAll->SetChecked(false);
    chkSelectAll->OnClick = handler;
}

void TVSTFrame::AlignClient(QWidget* parent) {
    if (!parent) return;
    if (parentWidget() != parent) {
        if (parentWidget()) parentWidget()->removeEventFilter(this);
        setParent(parent);
        parent->installEventFilter(this);
    }
    setGeometry(parent->rect());
    show();
}

bool TVSTFrame::eventFilter(QObject* o, QEvent* e) {
    if (o == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(o, e);
}

void TVSTFrame::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FrameResize();
}

void TVSTFrame::FrameResize() {
    LayoutParts();
    RecalcScrollRanges();
}

void TVSTFrame::vstMainCollapsed() { RecalcScrollRanges(); }
void TVSTFrame::vstMainExpanded() { RecalcScrollRanges(); }

void TVSTFrame::vstMainColumnResize(int column) {
    vstMain->BeginUpdate();
    vstFooter->BeginUpdate();
    if (vstFooter->Model()->ColumnCount() > column && column >= 0) {
        vstFooter->Model()->Column(column).Width = vstMain->Model()->Column(column).Width;
        vstFooter->Model()->ColumnsChanged();
    }
    vstFooter->EndUpdate();
    vstMain->EndUpdate();
    RecalcScrollRanges();
    vstMain->update();
    vstFooter->update();
}

// ---- keeping offsets in step ----

void TVSTFrame::EndEditAndFocus() {
    if (vstMain->IsEditing()) {
        vstMain->EndEditNode();
        vstMain->setFocus();
    }
}

void TVSTFrame::RangeBar1Change() {
    if (syncing_ || wheeling_) return;
    syncing_ = true;
    vstMain->BeginUpdate();
    vstMain->SetOffsetXY(-Ceil(RangeBar2->Position()), -Ceil(RangeBar1->Position()));
    EndEditAndFocus();
    vstMain->EndUpdate();
    vstMain->update();
    syncing_ = false;
}

void TVSTFrame::RangeBar2Change() {
    if (syncing_ || wheeling_) return;
    syncing_ = true;
    vstMain->SetOffsetX(-Ceil(RangeBar2->Position()));
    EndEditAndFocus();
    vstMain->update();
    vstFooter->SetOffsetX(-Ceil(RangeBar2->Position()));
    vstFooter->update();
    syncing_ = false;
}

void TVSTFrame::vstMainMouseWheel() {
    if (syncing_) return;
    wheeling_ = true;
    RangeBar1->SetPosition(-vstMain->OffsetY());
    vstMain->update();
    RangeBar2->SetPosition(-vstMain->OffsetX());
    vstFooter->SetOffsetX(vstMain->OffsetX());
    vstFooter->update();
    wheeling_ = false;
}

void TVSTFrame::vstFooterMouseWheel() {
    if (syncing_) return;
    wheeling_ = true;
    RangeBar2->SetPosition(-vstFooter->OffsetX());
    wheeling_ = false;
    vstMain->SetOffsetX(-Ceil(RangeBar2->Position()));
    vstFooter->SetOffsetX(-Ceil(RangeBar2->Position()));
    vstMain->update();
    vstFooter->update();
}

void TVSTFrame::vstMainScroll() {
    RangeBar1->SetPosition(-vstMain->OffsetY());
    vstMain->update();
    PlaceSelectAll();
}

void TVSTFrame::vstFooterScroll() {
    RangeBar2->SetPosition(-vstFooter->OffsetX());
    vstMain->update();
    vstFooter->update();
}

void TVSTFrame::chkSelectAllClick() {
    if (!vstMain->GetFirst()) return;
    Qt::CheckState state = chkSelectAll->Checked() ? Qt::Checked : Qt::Unchecked;
    vstMain->BeginUpdate();
    for (TVSTNode* n = vstMain->GetFirst(); n; n = vstMain->GetNext(n)) vstMain->SetCheckState(n, state);
    vstMain->EndUpdate();
}

}  // namespace viewfw
