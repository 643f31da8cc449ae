// The pension deduction editor's column descriptions and in-cell editor.
#include "subapp/views/sheafview/insure/insurance_edit_link.h"

#include <QKeyEvent>
#include <exception>

#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/vst_model.h"

namespace sheafview::insure {

namespace {

// Compared with the UTF-8 byte count first, then used as a count of UTF-16 units for the cut.
constexpr size_t kInfoTextMax = 100;

std::string InfoText(const std::string& s) {
    // Cut at a character boundary: a caption is UTF-8.
    if (s.size() <= kInfoTextMax) return s;
    // Forty Chinese characters take 120 bytes and so reach this line, but left(100) counts 40
    // units and keeps them whole.
    QString q = QString::fromStdString(s).left(int(kInfoTextMax));
    return q.toStdString();
}

}  // namespace

// The order of calls fixes each column's index. The edit link looks up infos_ by that index and
// treats columns 2 to 5 specially, so inserting a description earlier shifts both.
void AddColumnInfoEx(TVSTColumnInfoExs& infos, const std::string& caption, int32_t width, uint8_t alignment,
                     bool visible, int32_t minWidth, bool fixed, int32_t imageIndex, const std::string& propName,
                     uint8_t editKind, bool readOnly) {
    TVSTColumnInfoEx info;
    info.Caption = InfoText(caption);
    info.Width = width;
    info.Alignment = alignment;
    info.Visible = visible;
    info.MinWidth = minWidth;
    info.Fixed = fixed;
    info.ImageIndex = imageIndex;
    info.PropName = InfoText(propName);
    info.Caption2 = info.Caption;
    info.EditKind = editKind;
    info.ReadOnly = readOnly;
    infos.push_back(std::move(info));
}

// Rebuilds the header from scratch. highIndex is inclusive: 5 takes the first six descriptions, or
// fewer if the list is shorter, and a negative value leaves no columns.
void BuildTreeColumns(viewfw::TVSTStringTree* tree, const TVSTColumnInfoExs& infos, int highIndex, int mode) {
    viewfw::TVSTItemModel* model = tree->Model();
    model->ClearColumns();
    for (int i = 0; i <= highIndex && i < int(infos.size()); ++i) {
        const TVSTColumnInfoEx& info = infos[size_t(i)];
        viewfw::TVSTHeaderColumn& c = model->AddColumn();
        c.Text = QString::fromStdString(info.Caption);
        // MinWidth is a floor: a Width of 60 with a MinWidth of 80 gives 80.
        c.Width = std::max(info.Width, info.MinWidth);
        c.Alignment = info.Alignment;
        c.Fixed = info.Fixed;
        c.Visible = info.Visible;
        // Mode 2 shows the columns described as hidden too, but pins them as fixed; in other modes
        // they stay hidden.
        if (!info.Visible && mode == 2) {
            c.Visible = true;
            c.Fixed = true;
        }
    }
    model->ColumnsChanged();
}

// ---- TPropertyEditLink_DWInfo ---------------------------------------------------------

TPropertyEditLink_DWInfo::TPropertyEditLink_DWInfo(int editorKind, TAfterEdit afterEdit,
                                                   svc::ISYYLBXSummaryItem* summary, const TVSTColumnInfoExs& infos)
    : editorKind_(editorKind), afterEdit_(std::move(afterEdit)), summary_(summary), infos_(infos) {}

TPropertyEditLink_DWInfo::~TPropertyEditLink_DWInfo() { FreeEditBox(); }

// The box may still be handling a key press, as eventFilter calls MoveOn, which opens the next
// cell. Hence deleteLater instead of delete, with the filter removed so no late event reaches this
// link.
void TPropertyEditLink_DWInfo::FreeEditBox() {
    if (!edit_) return;
    edit_->removeEventFilter(this);
    edit_->hide();
    edit_->deleteLater();
    edit_ = nullptr;
}

// Character 8 is backspace, which must pass or a wrong digit could not be erased.
bool TPropertyEditLink_DWInfo::DigitsOnlyKey(QChar key) {
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QChar(8);
}

// Builds a hidden editor for one cell; BeginEdit shows it later. The old box goes before the
// checks, so a refusal leaves edit_ null and BeginEdit then answers false.
bool TPropertyEditLink_DWInfo::PrepareEdit(viewfw::TVSTStringTree* tree, viewfw::TVSTNode* node, int column) {
    tree_ = tree;
    node_ = node;
    column_ = column;
    FreeEditBox();
    // Only nodes whose business object is an ISYYLBXItem can be edited, since EndEdit writes
    // through that interface.
    if (!tree || !node || !dynamic_cast<svc::ISYYLBXItem*>(static_cast<svc::IBusinessObject*>(node->Data)))
        return false;
    // A column without a caption takes no editor.
    if (column < 0 || column >= tree->Model()->ColumnCount() || tree->Model()->Column(column).Text.isEmpty())
        return false;
    if (column >= int(infos_.size())) return false;
    const TVSTColumnInfoEx& info = infos_[size_t(column)];
    edit_ = new viewfw::TITSEdit(tree);
    edit_->setObjectName(QStringLiteral("CellEditBox"));
    edit_->setReadOnly(info.ReadOnly);
    edit_->setFont(tree->font());
    edit_->SetSideLines(0);
    edit_->SetTabOnEnter(false);
    edit_->setAlignment((info.Alignment == 1 ? Qt::AlignRight : info.Alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft) |
                        Qt::AlignVCenter);
    edit_->hide();
    if (column >= 2 && column <= 5) {
        // The description's Width serves as the character limit here, so changing a column's width
        // also changes how much can be typed.
        edit_->setMaxLength(info.Width);
        edit_->OnKeyPress = [](QObject*, QChar& key) {
            // A refused key is replaced by a null character through the reference.
            if (!DigitsOnlyKey(key)) key = QChar();
        };
    } else if (info.EditKind == kEditAmount) {
        edit_->SetInputStyle(viewfw::ISNumber);
        edit_->SetDecimalLength(2);
    } else if (info.EditKind == kEditCheckCode) {
        edit_->SetInputStyle(viewfw::ISNumber);
        edit_->SetDecimalLength(1);
    } else {
        edit_->setMaxLength(info.Width);
    }
    // Filled from the model, the same source EndEdit compares against to detect a change.
    edit_->setText(tree->Model()->Text(node, column));
    edit_->installEventFilter(this);
    propName_ = info.PropName;
    return true;
}

bool TPropertyEditLink_DWInfo::BeginEdit() {
    if (!edit_) return false;
    edit_->show();
    edit_->setFocus();
    edit_->selectAll();
    return true;
}

// Only hides the box and drops its text; nothing is written to the item. The box itself is freed
// by the next PrepareEdit or the destructor.
bool TPropertyEditLink_DWInfo::CancelEdit() {
    // A retired editor hears no more keys.
    if (edit_) {
        edit_->removeEventFilter(this);
        edit_->hide();
    }
    return true;
}

// Writes the cell back. True means that editing is over, also when nothing changed or the node has
// no item; false keeps the editor open after a failed write.
bool TPropertyEditLink_DWInfo::EndEdit() {
    if (!edit_ || !tree_) return true;
    const QString now = edit_->text();
    const QString before = tree_->Model()->Text(node_, column_);
    auto finish = [this] {
        edit_->removeEventFilter(this);
        edit_->hide();
        tree_->setFocus();
    };
    // The comparison ignores case, so changing "ab" to "AB" counts as unmodified and isn't stored.
    if (QString::compare(now, before, Qt::CaseInsensitive) == 0) {
        svcbase::LogMessage("数据无修改");
        finish();
        return true;
    }
    auto* item = dynamic_cast<svc::ISYYLBXItem*>(static_cast<svc::IBusinessObject*>(node_ ? node_->Data : nullptr));
    if (!item) {
        svcbase::LogMessage("节点对象错误");
        finish();
        return true;
    }
    bool stored = false;
    try {
        if (item->HasProp(propName_)) {
            item->SetPropTextByName(propName_, now.toStdString());
            // The single month of the "SB0603" layout is both ends of the range.
            if (column_ == 2) item->SetSBKCYF_Z(now.toStdString());
            // Set only after the setters have returned, so the handler below can tell a failed
            // write from a failure in the repaint or the callback.
            stored = true;
        }
        tree_->update();
        if (afterEdit_) afterEdit_(true);
        finish();
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TPropertyEditLink_DWInfo.EndEdit]") + e.what());
        // The value is already in the item, so a later failure is only logged and the editor
        // closes; otherwise the user gets the box back with the text still in it.
        if (stored) {
            finish();
            return true;
        }
        edit_->show();
        edit_->setFocus();
        tree_->update();
        return false;
    }
}

QRect TPropertyEditLink_DWInfo::GetBounds() { return edit_ ? edit_->geometry() : QRect(); }

void TPropertyEditLink_DWInfo::ProcessMessage(uint32_t, winsys::WPARAM, winsys::LPARAM) {}

void TPropertyEditLink_DWInfo::SetBounds(QRect r) {
    if (!edit_ || !tree_) return;
    const QRect column = tree_->HeaderColumnRect(column_);
    if (!column.isNull()) {
        // The caller's rectangle keeps its top and bottom, while the sides follow the header. A
        // column at 100 with width 80 has its right edge at 179, so the box spans 100 to 178.
        r.setLeft(column.left());
        r.setRight(column.right() - 1);
    }
    edit_->setGeometry(r);
}

// Commits the cell, then opens the next visible column, or the next row once the columns run out.
// If the tree doesn't end the edit, the focus stays put.
void TPropertyEditLink_DWInfo::MoveOn() {
    QPointer<viewfw::TVSTStringTree> tree = tree_;
    viewfw::TVSTNode* node = node_;
    const int column = column_;
    if (!tree || !tree->EndEditNode()) return;
    // This link is retired now; only the saved values are used below.
    const int count = tree->Model()->ColumnCount();
    int next = column + 1;
    while (next < count && !tree->Model()->Column(next).Visible) ++next;
    if (next < count) {
        tree->SetFocusedColumn(next);
        // A cell beyond either edge comes into view with its column at the
        // left edge.
        const QRect cell = tree->HeaderColumnRect(next);
        if (cell.left() < 0 || cell.right() >= tree->width()) {
            int before = 0;
            for (int c = 0; c < next; ++c)
                if (tree->Model()->Column(c).Visible) before += tree->Model()->Column(c).Width;
            // Hidden columns take no room and are left out of the sum. With widths 40, 100, a
            // hidden 60 and the target at index 3, the offset becomes -140.
            tree->SetOffsetX(-before);
        }
        tree->EditNode(node, next);
        return;
    }
    viewfw::TVSTNode* below = tree->GetNextSibling(node);
    tree->SetSelected(node, false);
    // On the last row the walk stops here, with that row already deselected.
    if (!below) return;
    tree->SetSelected(below, true);
    tree->SetFocusedNode(below);
    tree->SetFocusedColumn(0);
    if (tree->OffsetX() != 0) tree->SetOffsetX(0);
    // The number column takes no editor: the row's first cell that does.
    for (int c = 0; c < count; ++c) {
        if (!tree->Model()->Column(c).Visible) continue;
        tree->SetFocusedColumn(c);
        // EditNode answers false for a cell that takes no editor, and the loop tries the next one.
        // If none accepts, the focus ends on the last visible column.
        if (tree->EditNode(below, c)) break;
    }
}

// Returning true consumes the key, so Tab doesn't trigger Qt's own focus change and Escape doesn't
// travel on to a surrounding dialog.
bool TPropertyEditLink_DWInfo::eventFilter(QObject* o, QEvent* e) {
    if (o == edit_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
                MoveOn();
                return true;
            case Qt::Key_Escape:
                if (tree_) tree_->CancelEditNode();
                return true;
            default:
                break;
        }
    }
    return QObject::eventFilter(o, e);
}

}  // namespace sheafview::insure
