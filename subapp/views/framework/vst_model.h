// The rows and header columns behind the views' string tree: nodes that
// carry one row reference each, initialised when first reached through the
// owner's callbacks, and the Qt item model over them that the tree paints
// from (display text, check state, alignment, header captions and hints).
#pragma once
#include <QAbstractItemModel>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/graphics.h"

namespace viewfw {

struct TVSTNode {
    TVSTNode* Parent = nullptr;   // nullptr at the top level
    uint32_t Index = 0;           // position among its siblings
    uint16_t Level = 0;
    void* Data = nullptr;         // the node data: the owner's row reference, not owned
    Qt::CheckState CheckState = Qt::Unchecked;
    bool CheckBox = false;        // check type: a check box, or none
    bool Initialized = false;
    bool HasChildren = false;
    bool ChildrenInitialized = false;
    bool Expanded = false;
    bool Selected = false;
    std::vector<std::unique_ptr<TVSTNode>> Children;
};

// One header column of the tree.
struct TVSTHeaderColumn {
    QString Text;
    QString Hint;
    int Width = 50;
    uint8_t Alignment = 0;           // 0 left, 1 right, 2 centre
    vcl::TColor Color = vcl::clWindow;
    bool Visible = true;
    bool Fixed = false;              // stays in place when the rows scroll sideways
    bool ParentColor = true;         // the tree's colour, not Color
    bool Clickable = true;
    bool Enabled = true;
    bool GlyphBottom = false;
    // The least width the owner's own drawing in the column needs (a picture
    // or a link it paints over the cell); text widths the tree measures.
    int MinWidth = 0;
};

class TVSTItemModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The owner's answers: the row a new node shows (Data, HasChildren,
    // CheckBox), the number of children, the text of a cell, and the order
    // of two nodes on a column (negative when the first comes first).
    std::function<void(TVSTNode* parent, TVSTNode* node)> OnInitNode;
    std::function<void(TVSTNode* node, uint32_t& count)> OnInitChildren;
    std::function<void(TVSTNode* node, int column, QString& text)> OnGetText;
    std::function<void(TVSTNode* a, TVSTNode* b, int column, int& result)> OnCompareNodes;
    // A node's check state changed (by the user or through setData).
    std::function<void(TVSTNode* node)> OnChecked;

    explicit TVSTItemModel(QObject* parent = nullptr);
    ~TVSTItemModel() override;

    // Rows.
    uint32_t RootNodeCount() const { return uint32_t(roots_.size()); }
    // Keeps the nodes that stay; new ones are initialised when reached.
    void SetRootNodeCount(uint32_t count);
    // Every top-level node is initialised again when next reached (its
    // children are dropped).
    void ReinitRoots();
    void Clear();
    TVSTNode* Root(uint32_t index);
    // The node initialised (OnInitNode) on first use.
    TVSTNode* Init(TVSTNode* node);
    uint32_t ChildCount(TVSTNode* node);
    TVSTNode* Child(TVSTNode* node, uint32_t index);
    // Pre-order walk over every node, children included (initialising them).
    TVSTNode* GetFirst();
    TVSTNode* GetNext(TVSTNode* node);
    TVSTNode* GetNextSibling(TVSTNode* node);
    TVSTNode* GetPreviousSibling(TVSTNode* node);
    QString Text(TVSTNode* node, int column);
    void SetCheckState(TVSTNode* node, Qt::CheckState state);

    // Header columns.
    int ColumnCount() const { return int(columns_.size()); }
    TVSTHeaderColumn& Column(int index) { return columns_[size_t(index)]; }
    const TVSTHeaderColumn& Column(int index) const { return columns_[size_t(index)]; }
    TVSTHeaderColumn& AddColumn();
    void ClearColumns();
    // Header columns changed in place (width, visibility, fixed, text).
    void ColumnsChanged();

    // Stable sort of every sibling list on the column (OnCompareNodes).
    void SortNodes(int column, Qt::SortOrder order);
    // The row and structure version: changes whenever nodes come, go or move.
    uint64_t Generation() const { return generation_; }

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QModelIndex IndexOf(TVSTNode* node, int column = 0) const;
    static TVSTNode* NodeOf(const QModelIndex& index) { return static_cast<TVSTNode*>(index.internalPointer()); }

signals:
    void structureChanged();

private:
    std::vector<std::unique_ptr<TVSTNode>>& Siblings(TVSTNode* node);
    void SortList(std::vector<std::unique_ptr<TVSTNode>>& list, int column, Qt::SortOrder order);
    void Touch();

    std::vector<std::unique_ptr<TVSTNode>> roots_;
    std::vector<TVSTHeaderColumn> columns_;
    uint64_t generation_ = 1;
};

}  // namespace viewfw
