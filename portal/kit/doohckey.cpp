// List look decorator and its manager.
#include "portal/kit/doohckey.h"

#include <QPainter>

#include "platform/basalt/skin.h"
#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"

namespace kit {

using namespace vcl;

namespace {
constexpr TColor kHeaderBack = 0x00F3F3F3, kHeaderLine = 0x00D9D9DA, kTreeBorder = 0x00D9D9D9,
                 kOddRow = 0x00F5F5F5;
}

void ApplyListLook(TVirtualStringTree* t, bool autoSort) {
    t->HeaderOptions |= hoHotTrack | hoOwnerDraw;
    QFont f = MakeFont(basalt::gsSysFont(), basalt::giSysFontSize());
    t->HeaderFont = f;
    t->setFont(f);
    t->SolidLines = true;
    t->SelectionOptions |= toDisableDrawSelection | toExtendedFocus | toFullRowSelect | toRightClickSelect;
    t->PaintOptions |= toHideFocusRect;
    if (autoSort) t->AutoSort = true;
    t->FlatScrollBars = true;
    t->DefaultNodeHeight = 30;
    t->HeaderHeight = 30;
    t->BorderColor = kTreeBorder;
    t->setFrameShape(QFrame::NoFrame);
    t->PaintOptions &= ~unsigned(toHotTrack);
    t->DefaultText.clear();
    t->CheckImagesXP = true;
    t->ApplyOptions();
}

TBaseDoohckey::TBaseDoohckey(TDoohckeyMgr* mgr, TVirtualStringTree* tree, bool checkSync, bool sortEnabled)
    : mgr_(mgr), sortEnabled_(sortEnabled), checkSync_(checkSync), tree_(tree) {
    Hook();
}

TBaseDoohckey::~TBaseDoohckey() { Unhook(); }

void TBaseDoohckey::Hook() {
    if (!tree_) return;
    TVirtualStringTree* t = tree_;
    ApplyListLook(t, sortEnabled_);
    oldQuery_ = t->OnHeaderDrawQueryElements;
    oldDraw_ = t->OnAdvancedHeaderDraw;
    oldClick_ = t->OnHeaderClick;
    oldErase_ = t->OnBeforeItemErase;
    oldPaintText_ = t->OnPaintText;
    oldChecked_ = t->OnChecked;
    oldChange_ = t->OnChange;
    hooked_ = true;
    t->OnHeaderDrawQueryElements = [this](TVirtualStringTree* s, unsigned& el) {
        el |= hpeBackground;
        if (oldQuery_) oldQuery_(s, el);
    };
    t->OnAdvancedHeaderDraw = [this](TVirtualStringTree* s, QPainter& p, const QRect& r, int column) {
        if (oldDraw_) oldDraw_(s, p, r, column);
        p.fillRect(r, ToQColor(kHeaderBack));
        p.fillRect(r.right(), r.top(), 1, r.height() - 1, ToQColor(kHeaderLine));
        p.fillRect(r.left(), r.bottom(), r.width(), 1, ToQColor(kHeaderLine));
    };
    t->OnHeaderClick = [this](TVirtualStringTree* s, int column, Qt::MouseButton button) {
        std::string key = "|" + std::to_string(column) + "|";
        bool excluded = ("|" + ExcludedColumns + "|").find(key) != std::string::npos;
        if (button == Qt::LeftButton && sortEnabled_ && column >= 0 && !excluded) {
            if (column != s->SortColumn) {
                if (s->SortColumn >= 0) s->ColumnColors.erase(s->SortColumn);
                s->SortColumn = column;
                s->ColumnColors[column] = clWhite;
            } else {
                s->SortDirection = s->SortDirection == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
            }
        }
        if (oldClick_) oldClick_(s, column, button);
    };
    t->OnBeforeItemErase = [this](TVirtualStringTree* s, int index, QColor& c) {
        if (index % 2 == 1) c = ToQColor(kOddRow);
        if (oldErase_) oldErase_(s, index, c);
    };
    t->OnPaintText = [this](TVirtualStringTree* s, QTreeWidgetItem* item, int column, QColor& fc) {
        // Only a selected row stands on the highlight: the current row
        // alone (the first one once the list has the focus) keeps the
        // plain background and so its plain text colour.
        if (item && item->isSelected()) fc = ToQColor(clHighlightText);
        if (oldPaintText_) oldPaintText_(s, item, column, fc);
    };
    if (checkSync_) {
        t->OnChecked = [this](TVirtualStringTree* s, QTreeWidgetItem* item) {
            item->setSelected(item->checkState(0) == Qt::Checked);
            if (oldChecked_) oldChecked_(s, item);
        };
        t->OnChange = [this](TVirtualStringTree* s) {
            QSignalBlocker block(s);
            for (int i = 0; i < s->topLevelItemCount(); ++i) {
                QTreeWidgetItem* it = s->topLevelItem(i);
                it->setCheckState(0, it->isSelected() ? Qt::Checked : Qt::Unchecked);
            }
            s->viewport()->update();
            if (oldChange_) oldChange_(s);
        };
    }
}

void TBaseDoohckey::Unhook() {
    if (!hooked_ || !tree_) return;
    hooked_ = false;
    tree_->OnHeaderDrawQueryElements = oldQuery_;
    tree_->OnAdvancedHeaderDraw = oldDraw_;
    tree_->OnHeaderClick = oldClick_;
    tree_->OnBeforeItemErase = oldErase_;
    tree_->OnPaintText = oldPaintText_;
    tree_->OnChecked = oldChecked_;
    tree_->OnChange = oldChange_;
}

TDoohckeyMgr::~TDoohckeyMgr() { items_.clear(); }

int TDoohckeyMgr::IndexOfTree(TVirtualStringTree* tree) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->Tree() == tree) return int(i);
    return -1;
}

void TDoohckeyMgr::AttachTree(TVirtualStringTree* tree, bool checkSync, bool sortEnabled) {
    int i = IndexOfTree(tree);
    if (i >= 0) {
        items_[size_t(i)]->Unhook();
        items_[size_t(i)]->Hook();
        return;
    }
    items_.push_back(std::make_unique<TBaseDoohckey>(this, tree, checkSync, sortEnabled));
}

void TDoohckeyMgr::DetachTree(TVirtualStringTree* tree) {
    int i = IndexOfTree(tree);
    if (i >= 0) items_.erase(items_.begin() + i);
}

TDoohckeyMgr* GetDoohckeyMgr() {
    // Created on first use, freed when the library ends with its decorators.
    static TDoohckeyMgr mgr;
    return &mgr;
}

}  // namespace kit
