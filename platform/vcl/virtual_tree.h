// The string tree of the list views (a tree and grid control) on Qt: the
// options, colours and the events that list decorators hook, raised from
// the widget's own painting and input.
#pragma once
#include <QHeaderView>
#include <QTreeWidget>
#include <functional>
#include <map>

#include "platform/vcl/graphics.h"

namespace vcl {

enum THeaderOption : unsigned { hoHotTrack = 1, hoOwnerDraw = 2, hoVisible = 4 };
enum TPaintOption : unsigned { toHideFocusRect = 1, toHotTrack = 2, toShowHorzGridLines = 4 };
enum TSelectionOption : unsigned {
    toDisableDrawSelection = 1, toExtendedFocus = 2, toFullRowSelect = 4, toRightClickSelect = 8
};
enum THeaderPaintElement : unsigned { hpeBackground = 1, hpeDropMark = 2, hpeHeaderGlyph = 4, hpeSortGlyph = 8, hpeText = 16 };

class TVirtualStringTree;
using THeaderQueryEvent = std::function<void(TVirtualStringTree*, unsigned& elements)>;
using TAdvancedHeaderDrawEvent = std::function<void(TVirtualStringTree*, QPainter&, const QRect&, int column)>;
using THeaderClickEvent = std::function<void(TVirtualStringTree*, int column, Qt::MouseButton)>;
using TBeforeItemEraseEvent = std::function<void(TVirtualStringTree*, int nodeIndex, QColor& color)>;
using TPaintTextEvent = std::function<void(TVirtualStringTree*, QTreeWidgetItem*, int column, QColor& fontColor)>;
using TCheckedEvent = std::function<void(TVirtualStringTree*, QTreeWidgetItem*)>;
using TChangeEvent = std::function<void(TVirtualStringTree*)>;

class TVirtualStringTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TVirtualStringTree(QWidget* parent = nullptr);

    unsigned HeaderOptions = hoVisible;
    unsigned PaintOptions = 0;
    unsigned SelectionOptions = 0;
    bool AutoSort = false;
    int SortColumn = -1;
    Qt::SortOrder SortDirection = Qt::AscendingOrder;
    int DefaultNodeHeight = 18;
    int HeaderHeight = 19;
    bool FlatScrollBars = false, CheckImagesXP = false, SolidLines = false;
    TColor BorderColor = clBtnShadow;
    TColor TreeColor = clWindow;
    QString DefaultText = QStringLiteral("Node");
    QFont HeaderFont;
    std::map<int, TColor> ColumnColors;   // absent: the tree's colour

    THeaderQueryEvent OnHeaderDrawQueryElements;
    TAdvancedHeaderDrawEvent OnAdvancedHeaderDraw;
    THeaderClickEvent OnHeaderClick;
    TBeforeItemEraseEvent OnBeforeItemErase;
    TPaintTextEvent OnPaintText;
    TCheckedEvent OnChecked;
    TChangeEvent OnChange;

    // Applies the options above to the widget.
    void ApplyOptions();
    // The colours a row would be painted with (for tests and the delegate).
    QColor RowColor(int nodeIndex);
    QColor TextColor(QTreeWidgetItem* item, int column);
    void ClickHeader(int column, Qt::MouseButton button);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // A header click is a press and release on one section that did not
    // resize one; the header itself handles both (resizing, dragging).
    int pressedSection_ = -1;
    Qt::MouseButton pressedButton_ = Qt::NoButton;
    bool sectionResized_ = false;
};

}  // namespace vcl
