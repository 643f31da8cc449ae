// The preview grid's in-place drop-down and edit.
#include "subapp/views/sheafview/importer/str_grid_viewer.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>
#include <algorithm>

// The combo and edit headers need the bubble they hold a pointer to.
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"

namespace sheafview {

// One combo and one edit serve the whole grid and are moved onto whichever cell is selected. They
// are children of the grid's parent, lying over the grid as siblings, so the grid must already
// have its parent when the viewer is made. The viewer itself is a child of the grid.
TStrGridViewer::TStrGridViewer(QTableWidget* grid) : QObject(grid), grid_(grid) {
    // Rows and columns stay where the file has them.
    grid_->setDragDropMode(QAbstractItemView::NoDragDrop);
    grid_->horizontalHeader()->setSectionsMovable(false);
    grid_->verticalHeader()->setSectionsMovable(false);
    // The grid's own item editing stays off, since text typed through it would bypass
    // OnComboChanged and OnEditChanged.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    QWidget* parent = grid_->parentWidget();
    combo_ = new viewfw::TITSComboBox(parent);
    combo_->setObjectName("StrGridCombo");
    combo_->SetStyle(viewfw::csDropDownList);
    combo_->SetDropDownCount(16);
    combo_->SetAutoCalDropArrayWidth(true);
    // A list of that many rows with a scroll bar, not one over the whole screen.
    combo_->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    combo_->hide();
    combo_->OnExit = [this](QObject*) { ComboExit(); };
    combo_->installEventFilter(this);
    // The open list is a widget of its own that receives the keys, so Left and Right need the
    // filter there too.
    combo_->view()->installEventFilter(this);
    // activated follows a choice by the user, even of the item already shown, and not
    // setCurrentIndex, so code that sets the index has to call ComboExit itself.
    connect(combo_, &QComboBox::activated, this, [this] {
        ComboExit();
        grid_->setFocus();
    });
    edit_ = new viewfw::TITSEdit(parent);
    edit_->setObjectName("StrGridEdit");
    edit_->hide();
    edit_->OnExit = [this](QObject*) { EditExit(); };
    grid_->viewport()->installEventFilter(this);
    // Qt passes the row first, SelectCell takes the column first. selecting_ keeps the change made
    // by SetCurrentCellQuiet from entering SelectCell a second time.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        if (!selecting_ && row >= 0 && col >= 0) SelectCell(col, row);
    });
}

TStrGridViewer::~TStrGridViewer() = default;

// The boxes are held by pointer, so the one returned stays valid while more are added, until
// ClearDropBoxes. Until the caller sets Col and Row it stands for cell (0, 0).
TDropBoxInfo* TStrGridViewer::AddDropBox() {
    dropBoxes_.push_back(std::make_unique<TDropBoxInfo>());
    return dropBoxes_.back().get();
}

void TStrGridViewer::ClearDropBoxes() { dropBoxes_.clear(); }

// Colours the cells of row 0 that already have an item, so the row must be filled first.
void TStrGridViewer::SetFixedColor(const QColor& color) {
    for (int c = 0; c < grid_->columnCount(); ++c)
        if (auto* item = grid_->item(0, c)) item->setBackground(color);
}

std::string TStrGridViewer::GetCell(int col, int row) const {
    auto* item = grid_->item(row, col);
    return item ? item->text().toStdString() : std::string();
}

// Positions outside the grid are ignored, which covers the initial -1 position and a commit after
// the grid has shrunk. A new item passes to the grid, which frees it.
void TStrGridViewer::SetCell(int col, int row, const std::string& text) {
    if (col < 0 || row < 0 || col >= grid_->columnCount() || row >= grid_->rowCount()) return;
    auto* item = grid_->item(row, col);
    if (!item) {
        item = new QTableWidgetItem();
        grid_->setItem(row, col, item);
    }
    item->setText(QString::fromStdString(text));
}

int TStrGridViewer::ColCount() const { return grid_->columnCount(); }
int TStrGridViewer::RowCount() const { return grid_->rowCount(); }

// The result is in the coordinates of the grid's parent, where the editors live. The height is the
// default row height, not that of this row.
QRect TStrGridViewer::CellRect(int col, int row) const {
    QRect r = grid_->visualRect(grid_->model()->index(row, col));
    QPoint at = grid_->viewport()->mapTo(grid_->parentWidget(), r.topLeft());
    return QRect(at, QSize(r.width(), grid_->verticalHeader()->defaultSectionSize()));
}

bool TStrGridViewer::SelectCell(int col, int row) {
    // The editor of the cell being left writes its value first.
    Commit();
    grid_->setFocus();
    // At most two rows with an empty cell in column 0 of row 1 count as a grid without content.
    if (RowCount() <= 2 && GetCell(0, 1).empty()) return false;
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return false;
    // Must precede opening an editor: ComboExit and EditExit write to col_ and row_. The scrolling
    // comes before CellRect, which measures where the cell is now on screen.
    SetCurrentCellQuiet(col, row);
    grid_->scrollTo(grid_->model()->index(row, col));
    const QRect rect = CellRect(col, row);
    for (const auto& box : dropBoxes_) {
        if (box->Col != col || box->Row != row) continue;
        {
            const QSignalBlocker quiet(combo_);
            combo_->clear();
            for (const auto& item : box->Items) combo_->addItem(QString::fromStdString(item));
            // A cell text that is not among the items gives index -1; leaving the list without a
            // choice then changes nothing.
            combo_->setCurrentIndex(combo_->findText(QString::fromStdString(GetCell(col, row))));
        }
        combo_->setGeometry(rect);
        combo_->show();
        combo_->raise();
        combo_->setFocus();
        // A click opens the list when the button comes up, so that the
        // release does not close it at once.
        if (!popupOnRelease_) combo_->showPopup();
        return true;
    }
    // A column without settings, or a read-only one, becomes current without an editor, and the
    // call still succeeds.
    if (col < static_cast<int>(columnInfos_.size()) && !columnInfos_[static_cast<size_t>(col)].ReadOnly) {
        const TSTColumnInfo& info = columnInfos_[static_cast<size_t>(col)];
        edit_->SetInputStyle(info.InputStyle == 1 ? viewfw::ISNumber : viewfw::ISText);
        edit_->SetDecimalLength(info.DecimalLength);
        edit_->setMaxLength(info.MaxLength > 0 ? info.MaxLength : 32767);
        edit_->setGeometry(rect);
        edit_->setText(QString::fromStdString(GetCell(col, row)));
        edit_->show();
        edit_->raise();
        edit_->setFocus();
    }
    return true;
}

// Several paths lead here for one exit: the choice, the loss of focus and Commit. The hidden check
// makes the later ones do nothing, so the value is written and reported once.
void TStrGridViewer::ComboExit() {
    if (combo_->isHidden()) return;
    if (combo_->view()->isVisible()) combo_->hidePopup();
    combo_->hide();
    if (combo_->currentIndex() < 0) return;
    const std::string old = GetCell(col_, row_);
    SetCell(col_, row_, combo_->currentText().toStdString());
    if (OnComboChanged) OnComboChanged(col_, row_, GetCell(col_, row_), old);
}

void TStrGridViewer::ComboKeyDown(int key) {
    if (grid_->currentRow() != 1) return;
    int col = grid_->currentColumn();
    if (key == Qt::Key_Left) col = std::max(col - 1, 0);
    else if (key == Qt::Key_Right) col = std::min(col + 1, ColCount() - 1);
    else return;
    // At the border the column does not change and the list stays open without writing. With three
    // columns, Right in column 2 gives min(3, 2) = 2.
    if (col != grid_->currentColumn()) SelectCell(col, 1);
}

// Unlike the combo, which needs a selected item, the edit writes its text even when that is empty.
void TStrGridViewer::EditExit() {
    if (edit_->isHidden()) return;
    edit_->hide();
    const std::string old = GetCell(col_, row_);
    SetCell(col_, row_, edit_->text().toStdString());
    if (OnEditChanged) OnEditChanged(grid_, col_, GetCell(col_, row_), old, row_);
}

void TStrGridViewer::SetCurrentCellQuiet(int col, int row) {
    selecting_ = true;
    grid_->setCurrentCell(row, col);
    selecting_ = false;
    col_ = col;
    row_ = row;
}

void TStrGridViewer::Commit() {
    ComboExit();
    EditExit();
}

bool TStrGridViewer::eventFilter(QObject* watched, QEvent* event) {
    // Only the pointer and keys matter here. The grid's and the list's other
    // events come also while they are being destroyed, when asking them for
    // their viewport or view is no longer allowed.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        QModelIndex index = grid_->indexAt(me->position().toPoint());
        // A click below the letters row opens that cell's list at once.
        if (me->button() == Qt::LeftButton && index.isValid() && index.row() != 0) {
            // Set before SelectCell, which reads it to hold the list back until the release.
            // Returning true keeps the grid from handling the press as well.
            popupOnRelease_ = true;
            SelectCell(index.column(), index.row());
            return true;
        }
    }
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonRelease && popupOnRelease_) {
        popupOnRelease_ = false;
        if (!combo_->isHidden()) combo_->showPopup();
        return true;
    }
    if ((watched == combo_ || watched == combo_->view()) && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && grid_->currentRow() == 1) {
            ComboKeyDown(key);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace sheafview
