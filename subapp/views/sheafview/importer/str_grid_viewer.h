// TStrGridViewer: turns a plain string grid (a QTableWidget whose cells hold
// texts) into a preview in which chosen cells open an in-place drop-down
// list, or, where column settings are registered, an in-place edit, and
// tells its owner of every change. Row 0 is the grid's fixed row.
#pragma once
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTableWidget;

namespace viewfw {
class TITSComboBox;
class TITSEdit;
}  // namespace viewfw

namespace sheafview {

// The cell that owns a drop-down list and the list's items.
struct TDropBoxInfo {
    int Col = 0;
    int Row = 0;
    std::vector<std::string> Items;
};

// Settings of a column's in-place edit.
struct TSTColumnInfo {
    bool ReadOnly = false;
    uint8_t InputStyle = 0;   // 0 free text, 1 a number
    int DecimalLength = 0;
    int MaxLength = 0;
};

class TStrGridViewer : public QObject {
    Q_OBJECT
public:
    explicit TStrGridViewer(QTableWidget* grid);
    ~TStrGridViewer() override;

    // A new drop-down for the caller to fill; owned by the viewer.
    TDropBoxInfo* AddDropBox();
    void ClearDropBoxes();
    int DropBoxCount() const { return static_cast<int>(dropBoxes_.size()); }
    TDropBoxInfo* DropBox(int index) { return dropBoxes_[static_cast<size_t>(index)].get(); }
    // The in-place edit's settings by column index.
    std::vector<TSTColumnInfo>& ColumnInfos() { return columnInfos_; }

    void SetFixedColor(const QColor& color);
    std::string GetCell(int col, int row) const;
    void SetCell(int col, int row, const std::string& text);
    int ColCount() const;
    int RowCount() const;

    // The cell selection: false (refused) for an empty grid; else the cell
    // becomes current and its drop-down or edit opens on it.
    bool SelectCell(int col, int row);
    // Leaving the drop-down: hides it and writes a selected item into the
    // current cell (OnComboChanged then runs).
    void ComboExit();
    // A key in the drop-down while the grid's current row is 1: Left and
    // Right move to the neighbouring column.
    void ComboKeyDown(int key);
    // Leaving the edit: hides it and writes its text into the current cell.
    void EditExit();
    // Writes what an open drop-down or edit holds, as leaving it does.
    void Commit();
    // Makes the cell current without opening its drop-down or edit.
    void SetCurrentCellQuiet(int col, int row);

    viewfw::TITSComboBox* Combo() const { return combo_; }
    viewfw::TITSEdit* Edit() const { return edit_; }
    int CurrentCol() const { return col_; }
    int CurrentRow() const { return row_; }

    // (col, row, new text, old text)
    std::function<void(int, int, const std::string&, const std::string&)> OnComboChanged;
    // (grid, col, new text, old text, row)
    std::function<void(QTableWidget*, int, const std::string&, const std::string&, int)> OnEditChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect CellRect(int col, int row) const;
    QTableWidget* grid_;
    std::vector<std::unique_ptr<TDropBoxInfo>> dropBoxes_;
    std::vector<TSTColumnInfo> columnInfos_;
    viewfw::TITSComboBox* combo_;
    viewfw::TITSEdit* edit_;
    int col_ = -1, row_ = -1;
    bool selecting_ = false, popupOnRelease_ = false;
};

}  // namespace sheafview
