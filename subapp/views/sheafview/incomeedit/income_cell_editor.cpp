// The in-cell editor of the income lists.
#include "subapp/views/sheafview/incomeedit/income_cell_editor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <exception>

#include "platform/winsys/window.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/vst_model.h"

namespace sheafview {

namespace {

// Per-share prices are entered with four decimals.
bool IsSharePrice(const std::string& prop) {
    // The match is by exact property name. A new per-share column must be added here, or
    // PrepareEdit gives it two decimals.
    for (const char* p : {"GPQQXQGPMGJG", "GPQQZFMGSQJG", "GPZZXQRGPJG", "GPZZSQRGPJG", "XZXGPDJRJG", "XZXGPJJZJG",
                          "MGJSJG"})
        if (prop == p) return true;
    return false;
}

// The node's untyped pointer must first be cast to the interface it was stored as; only then can
// dynamic_cast find the tax item and adjust the address. An empty node or another kind of object
// gives null. The result is borrowed from the node.
svc::ITaxItem* RowOfNode(viewfw::TVSTNode* node) {
    if (!node || !node->Data) return nullptr;
    return dynamic_cast<svc::ITaxItem*>(static_cast<svc::IBusinessObject*>(node->Data));
}

}  // namespace

TPropertyEditLink_TaxBase::TPropertyEditLink_TaxBase(svc::ITaxItemManager* manager, TDblClick onDblClick,
                                                     TSaved onSaved)
    : manager_(manager), onDblClick_(std::move(onDblClick)), onSaved_(std::move(onSaved)) {
    // The manager may be shared and already initialised, so Init runs only when needed. A null
    // manager is accepted; PrepareEdit then finds no column information and refuses the edit.
    if (manager_ && !manager_->GetInited()) manager_->Init(0);
}

TPropertyEditLink_TaxBase::~TPropertyEditLink_TaxBase() { FreeEditBox(); }

// Deletion is deferred because this can run while the box is still handling its own key event. The
// filter goes first, so late events of the box no longer reach this link.
void TPropertyEditLink_TaxBase::FreeEditBox() {
    if (!edit_) return;
    edit_->removeEventFilter(this);
    edit_->hide();
    edit_->deleteLater();
    edit_ = nullptr;
}

// Columns are matched by caption, not by position, so the order in the tree may differ from the
// manager's. An index out of range, an empty caption or an unknown one gives an empty reference.
svc::Ref<svc::IColumnInfo> TPropertyEditLink_TaxBase::InfoOfColumn(int column) {
    if (!manager_ || !tree_ || column < 0 || column >= tree_->Model()->ColumnCount()) return {};
    const QString caption = tree_->Model()->Column(column).Text;
    if (caption.isEmpty()) return {};
    auto infos = manager_->GetColumnInfos();
    if (!infos) return {};
    const int at = infos->IndexOfCaption(caption.toStdString());
    return at >= 0 ? infos->GetItem(at) : svc::Ref<svc::IColumnInfo>();
}

// Builds the box for one cell and must come before the other edit calls, which do nothing useful
// without it. The tree is stored first because InfoOfColumn reads it; a false result leaves no box
// behind.
bool TPropertyEditLink_TaxBase::PrepareEdit(viewfw::TVSTStringTree* tree, viewfw::TVSTNode* node, int column) {
    tree_ = tree;
    node_ = node;
    column_ = column;
    FreeEditBox();
    auto info = InfoOfColumn(column);
    if (!info) return false;
    edit_ = new viewfw::TITSEdit(tree);
    edit_->setObjectName(QStringLiteral("TaxCellEditBox"));
    // A column that is not editable still gets a box, which allows selecting its text and
    // double-clicking it. EndEdit then finds the text unchanged and saves nothing.
    edit_->setReadOnly(!info->GetEditable());
    edit_->setFont(tree->font());
    edit_->SetSideLines(0);
    edit_->SetTabOnEnter(false);
    const uint8_t align = tree->Model()->Column(column).Alignment;
    edit_->setAlignment((align == 1 ? Qt::AlignRight : align == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    edit_->hide();
    propName_ = info->GetPropName();
    const int type = info->GetColumnType();
    // Types 1 and 12 accept whole numbers, except ZZHM and GH, which stay free text like the
    // remaining types. Type 3 takes two decimals, or four for the per-share prices.
    if ((type == 1 || type == 12) && propName_ != "ZZHM" && propName_ != "GH") {
        edit_->SetInputStyle(viewfw::ISNumber);
        edit_->SetDecimalLength(0);
    } else if (type == 3) {
        edit_->SetInputStyle(viewfw::ISNumber);
        edit_->SetDecimalLength(IsSharePrice(propName_) ? 4 : 2);
    }
    edit_->setText(tree->Model()->Text(node, column));
    edit_->installEventFilter(this);
    return true;
}

bool TPropertyEditLink_TaxBase::BeginEdit() {
    if (!edit_) return false;
    edit_->show();
    edit_->setFocus();
    edit_->selectAll();
    return true;
}

// Only hides the box. It is released by the next PrepareEdit or by the destructor.
bool TPropertyEditLink_TaxBase::CancelEdit() {
    if (edit_) {
        edit_->removeEventFilter(this);
        edit_->hide();
    }
    return true;
}

// Used after a failed save: the typed text stays in the box and can be corrected.
void TPropertyEditLink_TaxBase::KeepOpen() {
    if (edit_) {
        edit_->show();
        edit_->setFocus();
    }
    if (tree_) tree_->update();
}

// Saves the typed value through a copy of the row, so a failed calculation, check or save leaves
// the listed row as it was. False means that the box stays open; true means that the edit is over,
// whether or not anything was saved.
bool TPropertyEditLink_TaxBase::EndEdit() {
    if (!edit_ || !tree_) return true;
    auto finish = [this] {
        edit_->removeEventFilter(this);
        edit_->hide();
        tree_->update();
        tree_->setFocus();
    };
    const QString typed = edit_->text();
    // Only an identical text is no change: a change of letter case is saved.
    if (typed == tree_->Model()->Text(node_, column_)) {
        finish();
        return true;
    }
    svc::ITaxItem* row = RowOfNode(node_);
    if (!row || !manager_) {
        finish();
        return true;
    }
    bool saved = false;
    try {
        svc::Ref<svc::ITaxItem> copy;
        if (manager_->NewTaxItem(copy, row->GetSDXM()) != 0 || !copy) throw std::runtime_error("创建收入对象失败！");
        copy->AssignFrom(row);
        // Names the property the user changed, for example "SRE_CJ|ZYKCJZE", and has to be set
        // before the calculation and the save that follow.
        copy->SetTagParam(svc::kTaxTagUserChange, propName_ + "|ZYKCJZE");
        copy->SetTagParam(svc::kTaxTagSaveType, "UPDATE");
        const std::string caption = tree_->Model()->Column(column_).Text.toStdString();
        manager_->SetValueByCaption(copy.get(), caption, typed.toStdString());
        // For item 9999 a new income also sets MSSD to a quarter of it: 1000.00 gives 250.00. This
        // must happen before CalcTax so that the tax is worked out with it.
        if (copy->GetSDXM() == "9999" && caption == "收入额")
            copy->SetMSSD(winsys::Currency::FromRaw(copy->GetSRE_CJ().raw() / 4).RoundTo(2, winsys::Rounding::HalfUp));
        if (copy->CalcTax("") != 0) {
            KeepOpen();
            return false;
        }
        std::string failing;
        // A result of -1 stops the save with a message, while 1 shows the message and goes on
        // saving.
        const int verified = manager_->VerifyObject(copy.get(), failing, "");
        if (verified == -1) {
            viewfw::ShowErrorInfo("报表编辑：", manager_->GetLastError().get(), "关闭");
            KeepOpen();
            return false;
        }
        if (verified == 1) viewfw::ShowErrorInfo("报表编辑：", manager_->GetLastError().get(), "关闭");
        auto list = manager_->CreateTaxItems();
        if (!list) throw std::runtime_error("创建收入列表失败！");
        list->AddTaxItem(copy.get());
        if (manager_->SaveObjects(list.get(), "SAVETYPE=UPDATE;", nullptr) != 0) {
            viewfw::ShowErrorInfo("报表编辑：", manager_->GetLastError().get(), "关闭");
            KeepOpen();
            return false;
        }
        // From here on the data is stored, so an exception in the steps below no longer reopens
        // the box. It is still logged and passed on to the caller.
        saved = true;
        row->AssignFrom(copy.get());
        if (onSaved_) onSaved_(1);
        finish();
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TPropertyEditLink_TaxBase.EndEdit]") + e.what());
        if (!saved) KeepOpen();
        throw;
    }
}

QRect TPropertyEditLink_TaxBase::GetBounds() { return edit_ ? edit_->geometry() : QRect(); }

void TPropertyEditLink_TaxBase::ProcessMessage(uint32_t, winsys::WPARAM, winsys::LPARAM) {}

void TPropertyEditLink_TaxBase::SetBounds(QRect r) {
    if (!edit_ || !tree_) return;
    const QRect column = tree_->HeaderColumnRect(column_);
    // Left and right follow the header's column, while top and height come from the caller. A
    // column from 100 to 179 gives a box from 100 to 178; with no header rectangle the caller's
    // one is used whole.
    if (!column.isNull()) {
        r.setLeft(column.left());
        r.setRight(column.right() - 1);
    }
    edit_->setGeometry(r);
}

// Ends the edit and opens the next editable cell, first to the right and then in the row below.
// Everything needed later is copied into locals first, because EndEditNode may release this link;
// no member may be used after it.
void TPropertyEditLink_TaxBase::MoveOn() {
    QPointer<viewfw::TVSTStringTree> tree = tree_;
    viewfw::TVSTNode* node = node_;
    const int column = column_;
    svc::Ref<svc::ITaxItemManager> manager = manager_;
    if (!tree || !tree->EndEditNode()) return;
    // This link may be retired now; only the saved values are used below.
    viewfw::TVSTItemModel* model = tree->Model();
    auto infos = manager ? manager->GetColumnInfos() : svc::Ref<svc::IColumnInfos>();
    svc::Ref<svc::IColumnInfo> last;
    // A column without information of its own inherits that of the last known column. An editable
    // column ends the walk, so what is inherited within a walk is read-only and the column is
    // skipped. Only when no known column came before does the walk stop with -2.
    auto infoOf = [&](int c) -> svc::Ref<svc::IColumnInfo> {
        const QString caption = model->Column(c).Text;
        const int at = infos && !caption.isEmpty() ? infos->IndexOfCaption(caption.toStdString()) : -1;
        if (at >= 0) last = infos->GetItem(at);
        return last;
    };
    // The first editable column from `from` on; -1 past the end, -2 when a
    // visible column without information ends the walk.
    auto walk = [&](int from) {
        for (int c = from; c < model->ColumnCount(); ++c) {
            if (!model->Column(c).Visible) continue;
            auto info = infoOf(c);
            if (!info) return -2;
            if (info->GetEditable()) return c;
        }
        return -1;
    };
    int target = walk(column + 1);
    if (target == -2) return;
    if (target == -1) {
        tree->SetSelected(node, false);
        viewfw::TVSTNode* below = tree->GetNextSibling(node);
        if (!below) return;
        tree->SetSelected(below, true);
        tree->SetFocusedNode(below);
        node = below;
        // Cleared so that the new row's first columns do not inherit from the end of the row
        // above.
        last = {};
        target = walk(0);
        if (target < 0) return;
    }
    tree->SetFocusedColumn(target);
    // Adds up the fixed columns and the scrolling ones left of the target. With scrolling columns
    // of 80 and 100 before it, the offset becomes -180 and the target moves up against the fixed
    // columns.
    int fixedWidth = 0, before = 0;
    for (int c = 0; c < model->ColumnCount(); ++c) {
        const auto& h = model->Column(c);
        if (!h.Visible) continue;
        if (h.Fixed) fixedWidth += h.Width;
        else if (c < target) before += h.Width;
    }
    const QRect rect = tree->HeaderColumnRect(target);
    // The target counts as cut off if it runs past the right edge or begins under the fixed
    // columns.
    const bool cutOff = !rect.isNull() && (rect.right() > tree->width() || rect.left() < fixedWidth);
    if (cutOff && !model->Column(target).Fixed) {
        tree->SetOffsetX(-before);
        // The frame moves footer and bars along and starts the edit.
        winsys::PostMessage(tree->Handle(), viewfw::kVSTScrollEditMsg, winsys::WPARAM(before), 0);
        return;
    }
    tree->EditNode(node, target);
}

bool TPropertyEditLink_TaxBase::eventFilter(QObject* o, QEvent* e) {
    if (o == edit_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab) {
            // The link may be gone after this call, so nothing but the return follows. The key is
            // consumed even if the save failed and the cell stayed open, which keeps Tab from
            // moving the focus away.
            MoveOn();
            return true;
        }
    } else if (o == edit_ && e->type() == QEvent::MouseButtonDblClick) {
        // Hands the row's object to the callback. The double click is consumed either way, so the
        // box does not select a word.
        if (onDblClick_ && node_ && node_->Data) onDblClick_(static_cast<svc::IBusinessObject*>(node_->Data));
        return true;
    }
    return QObject::eventFilter(o, e);
}

}  // namespace sheafview
