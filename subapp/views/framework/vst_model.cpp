// The string tree's nodes and its Qt item model.
#include "subapp/views/framework/vst_model.h"

#include <algorithm>

namespace viewfw {

// Keeps a tree of nodes that fills itself on demand and presents it to Qt views. Init asks the
// owner for a node's details at its first use, and ChildCount creates the children at the first
// count; the Qt overrides rely on the same two. Model indexes carry raw node pointers, so nodes
// are dropped only inside a model reset. A node's Index must equal its position among its
// siblings, which the sibling steps and the model's rows depend on.
TVSTItemModel::TVSTItemModel(QObject* parent) : QAbstractItemModel(parent) {}
TVSTItemModel::~TVSTItemModel() = default;

// Called once the reset or layout signals are complete, so listeners find the finished structure.
// The counter rises first, so they also read the new number.
void TVSTItemModel::Touch() {
    ++generation_;
    emit structureChanged();
}

// Growing from 3 to 5 keeps the first three nodes with their state and adds uninitialized ones
// with Index 3 and 4. Shrinking frees the last roots with their subtrees, so pointers to those
// must not be kept.
void TVSTItemModel::SetRootNodeCount(uint32_t count) {
    if (count == roots_.size()) return;
    beginResetModel();
    if (count < roots_.size()) {
        roots_.resize(count);
    } else {
        roots_.reserve(count);
        for (uint32_t i = uint32_t(roots_.size()); i < count; ++i) {
            auto n = std::make_unique<TVSTNode>();
            n->Index = i;
            roots_.push_back(std::move(n));
        }
    }
    endResetModel();
    Touch();
}

// The root nodes survive with their Index, but everything below them is freed. The owner is asked
// about each root again at its next use.
void TVSTItemModel::ReinitRoots() {
    beginResetModel();
    for (auto& n : roots_) {
        n->Initialized = false;
        n->ChildrenInitialized = false;
        n->HasChildren = false;
        n->Expanded = false;
        n->Children.clear();
        n->Data = nullptr;
        n->Selected = false;
        n->CheckState = Qt::Unchecked;
    }
    endResetModel();
    Touch();
}

void TVSTItemModel::Clear() {
    if (roots_.empty()) return;
    beginResetModel();
    roots_.clear();
    endResetModel();
    Touch();
}

TVSTNode* TVSTItemModel::Root(uint32_t index) {
    return index < roots_.size() ? Init(roots_[index].get()) : nullptr;
}

TVSTNode* TVSTItemModel::Init(TVSTNode* node) {
    if (node && !node->Initialized) {
        // Set before the callback, so an owner that reads this node through the model does not
        // start its initialization again.
        node->Initialized = true;
        if (OnInitNode) OnInitNode(node->Parent, node);
    }
    return node;
}

// A null node stands for the invisible parent of the roots. Children are asked for only if
// HasChildren is set, normally by the owner in OnInitNode, and only once.
uint32_t TVSTItemModel::ChildCount(TVSTNode* node) {
    if (!node) return RootNodeCount();
    Init(node);
    if (!node->HasChildren) return 0;
    if (!node->ChildrenInitialized) {
        node->ChildrenInitialized = true;
        uint32_t count = 0;
        if (OnInitChildren) OnInitChildren(node, count);
        node->Children.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            auto c = std::make_unique<TVSTNode>();
            c->Parent = node;
            c->Index = i;
            c->Level = uint16_t(node->Level + 1);
            node->Children.push_back(std::move(c));
        }
        // The owner promised children but gave none, so the node becomes a leaf.
        if (count == 0) node->HasChildren = false;
    }
    return uint32_t(node->Children.size());
}

TVSTNode* TVSTItemModel::Child(TVSTNode* node, uint32_t index) {
    if (!node) return Root(index);
    return index < ChildCount(node) ? Init(node->Children[index].get()) : nullptr;
}

TVSTNode* TVSTItemModel::GetFirst() { return Root(0); }

// Walks depth first: root A with children A1 and A2, then root B, gives A, A1, A2, B and null. It
// counts the children of each node it leaves, so a full walk loads the whole tree, expanded or
// not.
TVSTNode* TVSTItemModel::GetNext(TVSTNode* node) {
    if (!node) return nullptr;
    if (ChildCount(node) > 0) return Child(node, 0);
    while (node) {
        if (TVSTNode* s = GetNextSibling(node)) return s;
        node = node->Parent;
    }
    return nullptr;
}

// Dereferences node, so callers check for null first.
std::vector<std::unique_ptr<TVSTNode>>& TVSTItemModel::Siblings(TVSTNode* node) {
    return node->Parent ? node->Parent->Children : roots_;
}

TVSTNode* TVSTItemModel::GetNextSibling(TVSTNode* node) {
    if (!node) return nullptr;
    auto& list = Siblings(node);
    return node->Index + 1 < list.size() ? Init(list[node->Index + 1].get()) : nullptr;
}

TVSTNode* TVSTItemModel::GetPreviousSibling(TVSTNode* node) {
    if (!node || node->Index == 0) return nullptr;
    return Init(Siblings(node)[node->Index - 1].get());
}

QString TVSTItemModel::Text(TVSTNode* node, int column) {
    QString text;
    if (node && OnGetText) OnGetText(Init(node), column, text);
    return text;
}

void TVSTItemModel::SetCheckState(TVSTNode* node, Qt::CheckState state) {
    // An unchanged state ends here, so OnChecked reports real changes only and a handler that sets
    // the same state again does not loop.
    if (!node || node->CheckState == state) return;
    node->CheckState = state;
    if (OnChecked) OnChecked(node);
}

// The reset ends before the caller fills in the column, so call ColumnsChanged once the texts are
// set. Use the reference before the next AddColumn or ClearColumns, as adding may move the
// columns.
TVSTHeaderColumn& TVSTItemModel::AddColumn() {
    beginResetModel();
    columns_.emplace_back();
    endResetModel();
    return columns_.back();
}

void TVSTItemModel::ClearColumns() {
    beginResetModel();
    columns_.clear();
    endResetModel();
}

void TVSTItemModel::ColumnsChanged() {
    // Without columns the last section would be -1, so nothing is announced.
    if (!columns_.empty()) emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
}

void TVSTItemModel::SortList(std::vector<std::unique_ptr<TVSTNode>>& list, int column, Qt::SortOrder order) {
    // The nodes are initialized before the sort, so the comparison sees the owner's data and no
    // callback fills nodes in the middle of it.
    for (auto& n : list) Init(n.get());
    // A merge sort: stable, and safe with an owner's comparison that is not
    // a strict order.
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
        // Without a comparison r stays 0 and the order is kept. Descending order flips the test
        // instead of reversing the list, so equal nodes keep their order both ways.
        int r = 0;
        if (OnCompareNodes) OnCompareNodes(a.get(), b.get(), column, r);
        return order == Qt::AscendingOrder ? r < 0 : r > 0;
    });
    for (uint32_t i = 0; i < list.size(); ++i) {
        list[i]->Index = i;
        // Only children already loaded are sorted; those loaded later come in the order the owner
        // gives them.
        if (list[i]->ChildrenInitialized) SortList(list[i]->Children, column, order);
    }
}

void TVSTItemModel::SortNodes(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged();
    SortList(roots_, column, order);
    emit layoutChanged();
    Touch();
}

QModelIndex TVSTItemModel::IndexOf(TVSTNode* node, int column) const {
    if (!node || column < 0 || column >= int(columns_.size())) return {};
    return createIndex(int(node->Index), column, node);
}

QModelIndex TVSTItemModel::index(int row, int column, const QModelIndex& parent) const {
    // Qt's read methods are const, but reading may create and initialize nodes here, hence the
    // cast.
    auto* self = const_cast<TVSTItemModel*>(this);
    TVSTNode* p = parent.isValid() ? NodeOf(parent) : nullptr;
    if (row < 0 || column < 0 || column >= int(columns_.size())) return {};
    TVSTNode* n = self->Child(p, uint32_t(row));
    return n ? createIndex(row, column, n) : QModelIndex();
}

QModelIndex TVSTItemModel::parent(const QModelIndex& child) const {
    TVSTNode* n = child.isValid() ? NodeOf(child) : nullptr;
    if (!n || !n->Parent) return {};
    // Parents are always given in column 0, matching rowCount, which reports children for that
    // column only.
    return createIndex(int(n->Parent->Index), 0, n->Parent);
}

int TVSTItemModel::rowCount(const QModelIndex& parent) const {
    auto* self = const_cast<TVSTItemModel*>(this);
    if (parent.isValid() && parent.column() != 0) return 0;
    return int(self->ChildCount(parent.isValid() ? NodeOf(parent) : nullptr));
}

int TVSTItemModel::columnCount(const QModelIndex&) const { return int(columns_.size()); }

QVariant TVSTItemModel::data(const QModelIndex& index, int role) const {
    auto* self = const_cast<TVSTItemModel*>(this);
    TVSTNode* n = index.isValid() ? self->Init(NodeOf(index)) : nullptr;
    if (!n) return {};
    switch (role) {
        case Qt::DisplayRole:
            return self->Text(n, index.column());
        case Qt::CheckStateRole:
            // The box belongs to the first column; elsewhere, or without CheckBox, an empty value
            // makes the view draw none.
            if (index.column() == 0 && n->CheckBox) return int(n->CheckState);
            return {};
        case Qt::TextAlignmentRole: {
            uint8_t a = columns_[size_t(index.column())].Alignment;
            // 1 aligns right, 2 centres and any other value aligns left.
            return int((a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        default:
            return {};
    }
}

bool TVSTItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TVSTNode* n = index.isValid() ? Init(NodeOf(index)) : nullptr;
    if (!n || role != Qt::CheckStateRole || !n->CheckBox) return false;
    // OnChecked runs before dataChanged, so views repaint with whatever the handler has settled.
    SetCheckState(n, Qt::CheckState(value.toInt()));
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant TVSTItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size())) return {};
    if (role == Qt::DisplayRole) return columns_[size_t(section)].Text;
    if (role == Qt::ToolTipRole) return columns_[size_t(section)].Hint;
    return {};
}

Qt::ItemFlags TVSTItemModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    TVSTNode* n = NodeOf(index);
    if (index.column() == 0 && n && n->CheckBox) f |= Qt::ItemIsUserCheckable;
    return f;
}

// Qt views call this for a header click when sorting is enabled.
void TVSTItemModel::sort(int column, Qt::SortOrder order) { SortNodes(column, order); }

}  // namespace viewfw
