// Tfrm_Custom_col: the column chooser of an open view. One line per column
// that may be hidden (captioned, not fixed), checked when shown; on OK the
// grid's columns follow the lines. Nothing is stored.
#pragma once
#include <QLabel>
#include <QListWidget>
#include <string>

#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/its_speed_button.h"

namespace viewfw {

class TVSTGridViewer;

class Tfrm_Custom_col : public Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit Tfrm_Custom_col(QWidget* owner = nullptr);

    // Published parts.
    QLabel* lblTitle;
    QListWidget* chkLstCol;
    TITSSpeedButton* btnSelectAll;
    TITSSpeedButton* btnSelectNone;
    TITSSpeedButton* btnOK;

    void FillFrom(TVSTGridViewer& grid, const std::string& title);
    void SetAll(bool checked);
    void btnOKClick() { done(QDialog::Accepted); }
    bool Changed() const { return changed_; }
    // The grid's columns take the lines' checks; the grid updates.
    void ApplyTo(TVSTGridViewer& grid);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ItemClicked(QListWidgetItem* item);
    bool changed_ = false;
    // A click on the box itself toggles once: the click event after it
    // leaves the line alone.
    bool boxToggled_ = false;
    bool filling_ = false;
};

void ShowCustomColDialog(TVSTGridViewer& grid, const std::string& title);

}  // namespace viewfw
