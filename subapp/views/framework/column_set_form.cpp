// The column settings dialog.
#include "subapp/views/framework/column_set_form.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <stdexcept>

#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/framework/column_dialogs_ui.h"

namespace viewfw {

namespace {

// Shows a column set as a tree with painted check pictures and lets the user change visibility,
// sums and order. The rules and the items live in logic_; the tree's nodes only point at those
// items, and each edit goes to logic_ first and is then shown again by a repaint or a Rebuild.
// Init must run before the buttons are used, since saving and resetting go through the manager it
// stores. Changes reach the manager through SaveChanges, and Execute wraps the whole run from
// creating the dialog to destroying it.
constexpr int kSumColumn = 3;
constexpr int kShowColumn = 2;
constexpr int kPictureSize = 13;


// Gives null for a missing node or one without data, so callers test the result.
svc::IColumnSetItem* ItemOf(const TVSTNode* node) { return static_cast<svc::IColumnSetItem*>(node ? node->Data : nullptr); }

// The manager's reason without its "[Class.Method]" tag.
std::string Reason(const std::string& error) {
    // "[A.B]disk full" becomes "disk full"; a text that opens with a bracket but never closes it
    // is returned whole.
    if (!error.empty() && error.front() == '[') {
        size_t end = error.find(']');
        if (end != std::string::npos) return error.substr(end + 1);
    }
    return error;
}

}  // namespace

TfrmColumnSet::TfrmColumnSet(QWidget* owner) : Tfrm_CustomDlgNew(owner) {
    setObjectName("frmColumnSet");
    SetSysTitle(QStringLiteral("显示列设定"));
    SetClientSize(460, 400);
    RealignBody();
    vstColumns = new TVSTStringTree(pnl_client);
    vstColumns->setObjectName("vstColumns");
    vstColumns->setGeometry(10, 8, 440, 384);
    vstColumns->MultiSelect = false;
    vstColumns->PaintOptions = poHorzGridLines;
    vstColumns->SetHeaderHeight(30);
    vstColumns->SetDefaultNodeHeight(28);
    vstColumns->HeaderFont = kit::MakeFont("微软雅黑", 9);
    // The last two captions stay empty because HeaderDraw writes them itself, moved right to leave
    // room for a check box.
    const std::pair<const char*, int> columns[] = {{"序号", 60}, {"列名称", 196}, {"", 90}, {"", 90}};
    for (auto& [caption, width] : columns) {
        TVSTHeaderColumn& c = vstColumns->Model()->AddColumn();
        c.Text = QString::fromUtf8(caption);
        c.Width = width;
        c.Clickable = false;
    }
    vstColumns->Model()->Column(0).Alignment = 2;
    // A child of the tree, so its position is in the tree's own coordinates, over the header.
    chkSFXS = new TITSCheckBox(vstColumns);
    chkSFXS->setObjectName("chkSFXS");
    chkSFXS->resize(16, 16);
    chkSFHJ = new TITSCheckBox(vstColumns);
    chkSFHJ->setObjectName("chkSFHJ");
    chkSFHJ->resize(16, 16);
    chkSFHJ->hide();

    btnUP = DialogButton(pnl_bottom, QStringLiteral("上移"), "btnUP", 10, 60);
    btnDown = DialogButton(pnl_bottom, QStringLiteral("下移"), "btnDown", 76, 60);
    btnReset = DialogButton(pnl_bottom, QStringLiteral("重置"), "btnReset", 198, 76);
    btnOK = DialogButton(pnl_bottom, QStringLiteral("确定"), "btnOK", 282, 76);
    btnCancel = DialogButton(pnl_bottom, QStringLiteral("取消"), "btnCancel", 366, 76);
    btnCancel->SetButtonKind(mbkCancel);
    btnUP->OnClick = [this](QObject*) { btnUPClick(); };
    btnDown->OnClick = [this](QObject*) { btnDownClick(); };
    btnReset->OnClick = [this](QObject*) { btnResetClick(); };
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    btnCancel->OnClick = [this](QObject*) { btnCancelClick(); };
    chkSFXS->OnClick = [this](QObject*) { chkSFXSUp(); };
    chkSFHJ->OnClick = [this](QObject*) { chkSFHJUp(); };

    // The node gets a plain pointer; the item is held by logic_. After the items are reordered or
    // replaced, the nodes must be initialised again, which Rebuild does.
    vstColumns->OnInitNode = [this](TVSTStringTree*, TVSTNode*, TVSTNode* n) { n->Data = logic_.Item(int(n->Index)); };
    vstColumns->OnGetText = [](TVSTStringTree*, TVSTNode* n, int column, QString& text) {
        svc::IColumnSetItem* it = ItemOf(n);
        if (!it) return;
        if (column == 0) text = QString::number(it->GetXH());
        if (column == 1) text = QString::fromStdString(it->GetCaption());
    };
    vstColumns->OnGetHint = [](TVSTStringTree*, TVSTNode* n, int column, QString& hint) {
        if (column == 1 && ItemOf(n)) hint = QString::fromStdString(ItemOf(n)->GetCaption());
    };
    vstColumns->OnBeforeCellPaint = [](TVSTStringTree* t, QPainter& p, TVSTNode* n, int, const QRect& cell) {
        p.fillRect(cell, t->VisibleIndexOf(n) % 2 == 1 ? QColor(250, 250, 250) : QColor(Qt::white));
    };
    vstColumns->OnPaintSelection = [](TVSTStringTree* t, QPainter& p, TVSTNode* n, int, const QRect& cell, bool& handled) {
        // Set before the early return, so it also holds for rows that get no colour here.
        handled = true;
        if (n != t->GetFirstSelected()) return;
        p.fillRect(cell, QColor(208, 234, 213));
        p.setPen(QColor(208, 234, 213));
        p.drawLine(cell.topLeft(), cell.topRight());
        p.drawLine(cell.bottomLeft(), cell.bottomRight());
    };
    vstColumns->OnPaintText = [](TVSTStringTree*, TVSTTextStyle& s, TVSTNode*, int) { s.Color = QColor(51, 51, 51); };
    vstColumns->OnAfterCellPaint = [this](TVSTStringTree*, QPainter& p, TVSTNode* n, int column, const QRect& cell) {
        svc::IColumnSetItem* it = ItemOf(n);
        if (!it || (column != kShowColumn && column != kSumColumn)) return;
        // GetIsSum has three states in this dialog: 1 is summed, 0 is not summed, and -1 means the
        // column cannot be summed.
        bool checked = column == kShowColumn ? it->GetIsVisible() : it->GetIsSum() == 1;
        // Greys the box under the same conditions in which ToggleVisible and ToggleSum refuse a
        // click. A change to one side has to be made on the other too, or a box would look usable
        // and not react.
        bool locked = it->GetIsFix() || (column == kShowColumn && it->GetbMust() && it->GetIsVisible()) ||
                      (column == kSumColumn && (it->GetIsSum() == -1 || !it->GetIsVisible()));
        QRect box = CheckImageRect(cell);
        p.setPen(locked ? QColor(190, 190, 190) : QColor(51, 51, 51));
        p.setBrush(locked ? QColor(240, 240, 240) : QColor(Qt::white));
        // One less each way, because a one-pixel outline is drawn one pixel beyond the rectangle's
        // width and height.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        if (checked) {
            p.setPen(QPen(locked ? QColor(150, 150, 150) : QColor(0, 128, 0), 2));
            p.drawLine(box.left() + 3, box.top() + 6, box.left() + 5, box.top() + 9);
            p.drawLine(box.left() + 5, box.top() + 9, box.left() + 10, box.top() + 3);
        }
    };
    vstColumns->OnHeaderDraw = [this](TVSTStringTree*, QPainter& p, int column, const QRect& r) { HeaderDraw(p, column, r); };
    // The header boxes are widgets and not part of the painted content, so they have to be moved
    // along by hand.
    vstColumns->OnScroll = [this](TVSTStringTree*, int, int) { PlaceHeaderBoxes(); };
    vstColumns->installEventFilter(this);
}

// Used for both painting and hit testing, which keeps the clickable area on the picture. In a cell
// 90 wide and 28 high the picture starts 38 from the left, (90 - 13) / 2, and 7 from the top.
QRect TfrmColumnSet::CheckImageRect(const QRect& cell) {
    return QRect(cell.left() + (cell.width() - kPictureSize) / 2, cell.top() + (cell.height() - kPictureSize) / 2, kPictureSize,
                 kPictureSize);
}

void TfrmColumnSet::Init(svc::IColumnSetManager* manager, svc::IColumnInfos* columns, const std::string& name,
                         bool showSum, svc::IColumnInfos* defaults) {
    manager_ = svc::Ref<svc::IColumnSetManager>(manager);
    columns_ = svc::Ref<svc::IColumnInfos>(columns);
    defaults_ = svc::Ref<svc::IColumnInfos>(defaults);
    showSum_ = showSum;
    saved_ = false;
    // Reads through the manager without a check, so it must not be null; Execute tests that
    // beforehand. The items must be loaded before Rebuild, which takes the row count from them.
    logic_.Load(manager, name, columns);
    TVSTHeaderColumn& sum = vstColumns->Model()->Column(kSumColumn);
    sum.Visible = showSum;
    sum.Enabled = showSum;
    chkSFHJ->hide();
    Rebuild();
}

void TfrmColumnSet::showEvent(QShowEvent* e) {
    Tfrm_CustomDlgNew::showEvent(e);
    // With no item that can be summed, the sum column would hold only locked boxes, so it is left
    // out.
    if (!logic_.AnySummable()) vstColumns->Model()->Column(kSumColumn).Visible = false;
    // A fixed item never shows a sum.
    if (vstColumns->Model()->Column(kSumColumn).Visible) logic_.MarkFixedUnsummed();
    vstColumns->Model()->ColumnsChanged();
    PlaceHeaderBoxes();
    SyncHeaderBoxes();
    vstColumns->setFocus();
}

void TfrmColumnSet::Rebuild() {
    // Read before the nodes are renewed and put back afterwards, so the list stays at the same
    // scroll position after a move.
    int offset = vstColumns->OffsetY();
    vstColumns->SetRootNodeCount(uint32_t(logic_.Count()));
    vstColumns->ReinitNodes();
    vstColumns->SetOffsetY(offset);
    SyncHeaderBoxes();
    vstColumns->update();
}

void TfrmColumnSet::PlaceHeaderBoxes() {
    int left = vstColumns->ColumnLeft(kShowColumn);
    // Centres the box in the header: with a height of 30 and a box of 16 it sits 7 down.
    int top = (vstColumns->HeaderHeight() - chkSFXS->height()) / 2;
    // A negative left leaves the box where it is.
    if (left >= 0) chkSFXS->move(left + 5, top);
    int sumLeft = vstColumns->ColumnLeft(kSumColumn);
    if (sumLeft >= 0) chkSFHJ->move(sumLeft + 5, top);
    chkSFXS->raise();
}

void TfrmColumnSet::SyncHeaderBoxes() {
    // Guards against SetChecked raising OnClick. With five of six columns shown the box turns
    // unchecked, and chkSFXSUp would then take that for a click and hide the columns.
    syncingBoxes_ = true;
    chkSFXS->SetChecked(logic_.Count() > 0 && logic_.AllVisible());
    bool allSummed = logic_.Count() > 0;
    for (auto& it : logic_.GetItems())
        if (it->GetIsSum() == 0 && it->GetIsVisible()) allSummed = false;
    chkSFHJ->SetChecked(allSummed);
    syncingBoxes_ = false;
}

void TfrmColumnSet::HeaderDraw(QPainter& p, int column, const QRect& r) {
    PaintRaisedHeader(p, r, QColor(245, 245, 245), QColor(224, 224, 224));
    const char* text = column == kShowColumn ? "是否显示" : column == kSumColumn ? "是否合计" : nullptr;
    if (!text) return;
    p.setFont(vstColumns->HeaderFont);
    p.setPen(QColor(51, 51, 51));
    p.drawText(r.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(text));
}

bool TfrmColumnSet::eventFilter(QObject* o, QEvent* e) {
    if (o == vstColumns && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        QPoint pos = m->position().toPoint();
        TVSTNode* node = vstColumns->NodeAt(pos);
        int column = vstColumns->ColumnAt(pos.x());
        // Only a left press on the picture itself toggles; the rest of the cell does not. The
        // event is still passed on below and not consumed here.
        if (m->button() == Qt::LeftButton && node && (column == kShowColumn || column == kSumColumn) &&
            CheckImageRect(vstColumns->CellRect(node, column)).contains(pos))
            ClickCheckImage(int(node->Index), column);
    }
    return Tfrm_CustomDlgNew::eventFilter(o, e);
}

void TfrmColumnSet::ClickCheckImage(int row, int column) {
    // The sum box also needs its column enabled, which Init ties to showSum. A refused toggle
    // returns false and leaves the display alone.
    bool changed = column == kShowColumn ? logic_.ToggleVisible(row)
                                         : column == kSumColumn && vstColumns->Model()->Column(kSumColumn).Enabled &&
                                               logic_.ToggleSum(row);
    if (!changed) return;
    SyncHeaderBoxes();
    vstColumns->update();
}

void TfrmColumnSet::chkSFXSUp() {
    if (syncingBoxes_) return;
    logic_.SetAllVisible(chkSFXS->Checked());
    // The box is worked out anew because the request may be met only in part: a hidden fixed
    // column stays hidden, so the box goes back to unchecked after "show all".
    SyncHeaderBoxes();
    vstColumns->update();
}

void TfrmColumnSet::chkSFHJUp() {
    if (syncingBoxes_) return;
    logic_.SetAllSum(chkSFHJ->Checked());
    SyncHeaderBoxes();
    vstColumns->update();
}

void TfrmColumnSet::Move(bool up) {
    TVSTNode* selected = vstColumns->GetFirstSelected();
    if (!selected) {
        ColumnDialogMessage(up ? "请选择需要上移的可选信息" : "请选择需要下移的可选信息");
        return;
    }
    int row = int(selected->Index);
    int moved = up ? logic_.MoveUp(row) : logic_.MoveDown(row);
    // Negative when the row is at the end of the list or when it or its neighbour is fixed; the
    // list and the selection then stay as they are.
    if (moved < 0) return;
    Rebuild();
    // The moved column is selected at its new row, so pressing the button again moves the same
    // column on.
    TVSTNode* node = vstColumns->Model()->Root(uint32_t(moved));
    vstColumns->ClearSelection();
    vstColumns->SetSelected(node, true);
    vstColumns->SetFocusedNode(node);
}

void TfrmColumnSet::btnUPClick() { Move(true); }
void TfrmColumnSet::btnDownClick() { Move(false); }

bool TfrmColumnSet::SaveChanges() {
    std::string error;
    // A failed save leaves Changed() true, so a later OK tries again and a later Cancel still
    // asks.
    if (logic_.Save(manager_.get(), columns_.get(), error) == 0) {
        saved_ = true;
        ColumnDialogMessage("显示列设定保存成功。");
        return true;
    }
    // The dialog stays open with the user's choices, saying why.
    std::string reason = Reason(error);
    ColumnDialogMessage(reason.empty() ? "显示列设定保存失败。" : "显示列设定保存失败。\n" + reason);
    return false;
}

void TfrmColumnSet::btnOKClick() {
    // Nothing to store: the dialog is accepted but saved_ stays false, so Execute returns false.
    if (!logic_.Changed()) {
        done(QDialog::Accepted);
        return;
    }
    if (SaveChanges()) done(QDialog::Accepted);
}

void TfrmColumnSet::btnCancelClick() {
    if (!logic_.Changed()) {
        done(QDialog::Rejected);
        return;
    }
    // "No" drops the edits. "Yes" saves them and ends as accepted, so Execute then returns true
    // although Cancel was pressed; if the save fails, the dialog stays open.
    if (!ColumnDialogAsk("是否保存当前修改？")) {
        done(QDialog::Rejected);
        return;
    }
    if (SaveChanges()) done(QDialog::Accepted);
}

void TfrmColumnSet::btnResetClick() {
    if (!ColumnDialogAsk("确定重置显示列设定吗？")) return;
    // Marks the set as changed, so OK stores the defaults and Cancel asks first.
    logic_.Reset(manager_.get(), defaults_.get());
    Rebuild();
}

void TfrmColumnSet::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    // Takes the same way as the Cancel button, so unsaved edits are asked about before the dialog
    // goes.
    if (e->key() == Qt::Key_Escape) {
        btnCancelClick();
        return;
    }
    Tfrm_CustomDlgNew::keyPressEvent(e);
}

void TfrmColumnSet::closeEvent(QCloseEvent* e) {
    Tfrm_CustomDlgNew::closeEvent(e);
    logic_.Clear();
    vstColumns->Clear();
}

bool TfrmColumnSet::Execute(svc::IColumnInfos* columns, const std::string& name, bool showSum,
                            svc::IColumnInfos* defaults, QWidget* owner) {
    svcbase::MethodTrace t("TfrmColumnSet.Execute");
    TfrmColumnSet* dlg = nullptr;
    try {
        svc::Ref<svc::IColumnSetManager> manager = svcbase::GetColumnSetManager();
        if (!manager) throw std::runtime_error("列设置管理接口不可用");
        dlg = Create<TfrmColumnSet>(owner);
        dlg->Init(manager.get(), columns, name, showSum, defaults);
        // Accepted alone is not enough, as OK without a change gives it too. The result is read
        // here because the dialog is destroyed before the return.
        bool saved = dlg->ShowModal() == QDialog::Accepted && dlg->Saved();
        dlg->logic_.Clear();
        Destroy(dlg);
        return saved;
    } catch (const std::exception& e) {
        t.Fail(e.what());
        // dlg is still null when the manager was missing or creation failed; otherwise the dialog
        // is destroyed here, as the normal path was cut short.
        if (dlg) Destroy(dlg);
        return false;
    }
}

}  // namespace viewfw
