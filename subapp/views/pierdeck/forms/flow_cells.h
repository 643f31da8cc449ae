// The owner-drawn cells of the main view's grids: TFlowGridCell paints one
// TFlowCell (rounded frame, picture, wrapped title, its elements one per
// line or side by side) and passes mouse moves and clicks to it; the step
// cells of the flow of steps and the layout cells of the title and notice
// rows derive from it.
#pragma once
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "subapp/views/pierdeck/flow_cell_model.h"

namespace pierdeck {

// Finds the picture of a name (the cell's or an element's); null when none.
using TPictureFinder = std::function<QPixmap(const std::string& name)>;

class TFlowGridCell : public QWidget {
    Q_OBJECT
public:
    explicit TFlowGridCell(QWidget* parent = nullptr);

    TFlowCell& Cell() { return cell_; }
    const TFlowCell& Cell() const { return cell_; }
    void SetPictureFinder(TPictureFinder finder) { pictures_ = std::move(finder); }
    // Wide while the parent is wider than 1,000 pixels.
    bool Wide() const;
    // The height that shows the title and every element at the cell's width.
    int NeededHeight() const;
    bool MouseInside() const { return mouseInside_; }

    // The cell painted into an image of its size (tests and snapshots).
    QImage Render();
    // A mouse move and a click at a point of the cell (what the events do).
    void MouseMoveAt(const QPoint& p);
    void ClickAt(const QPoint& p);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void Paint(class QPainter& p);

    TFlowCell cell_;
    TPictureFinder pictures_;
    bool mouseInside_ = false;
};

// The layout cells: a title cell (picture and title), a plain cell and a
// cell of one element in #333333, the latter two neither clickable nor
// bordered.
class TTitleCell : public TFlowGridCell {
    Q_OBJECT
public:
    TTitleCell(QWidget* parent, const std::string& title, const std::string& picture);
};
class TPlainCell : public TFlowGridCell {
    Q_OBJECT
public:
    explicit TPlainCell(QWidget* parent);
};
class TSingleSubCell : public TFlowGridCell {
    Q_OBJECT
public:
    TSingleSubCell(QWidget* parent, const std::string& caption);
};

// The step cells: each opens its function through the opener it is given
// (by function code).
using TFunctionOpener = std::function<void(const std::string& funcCode)>;

class TNaturalPersonCell : public TFlowGridCell {
    Q_OBJECT
public:
    // counts: the taxpayers whose real-name check failed and those not yet
    // sent (recomputed on every refresh).
    TNaturalPersonCell(QWidget* parent, const std::string& funcCode, TFunctionOpener open,
                       std::function<int()> realNameFailed, std::function<int()> notSent);
    // Recomputes the counts; the description shows when both are 0, the
    // count links otherwise. True when a caption changed its first character.
    bool RefreshMarks();
};
class TIncomeTaxReportFillCell : public TFlowGridCell {
    Q_OBJECT
public:
    TIncomeTaxReportFillCell(QWidget* parent, const std::string& funcCode, TFunctionOpener open);
};
class TSuffixReportFillCell : public TFlowGridCell {
    Q_OBJECT
public:
    // pensionCode empty: the pension link is left out.
    TSuffixReportFillCell(QWidget* parent, const std::string& healthCode, const std::string& pensionCode,
                          const std::string& reductionCode, TFunctionOpener open);
};
// The reports whose declaration state the declaration step shows: each
// report's name and state text ("扣缴所得税报告表", "已报送").
using TDeclareStates = std::function<std::vector<std::pair<std::string, std::string>>()>;

class TDeclareCell : public TFlowGridCell {
    Q_OBJECT
public:
    TDeclareCell(QWidget* parent, const std::string& funcCode, TFunctionOpener open, TDeclareStates states = {});
    // Asks for the reports' states again and shows them under the
    // description, one report a line ("扣缴所得税报告表：已报送"), coloured
    // by the state; the same lines, joined by "；", are the cell's
    // accessible description.
    void RefreshState();
    // The state lines shown now, joined by "；" (empty: none).
    std::string StateText() const;

private:
    TDeclareStates states_;
};
class TPayTaxCell : public TFlowGridCell {
    Q_OBJECT
public:
    TPayTaxCell(QWidget* parent, const std::string& funcCode, TFunctionOpener open);
};
class TIncomeQueryCell : public TFlowGridCell {
    Q_OBJECT
public:
    TIncomeQueryCell(QWidget* parent, const std::string& funcCode, TFunctionOpener open);
};

}  // namespace pierdeck
