// Tfrm_Custom_col: the column chooser of an open view. One line per column
// that may be hidden (captioned, not fixed), checked when shown; on OK the
// grid's columns follow the lines. Nothing is stored.
#pragma once
#include <QLabel>
#include <QListWidget>
#include <string>

#include "portal/kit/custom_dlg_new.h"
#include "subapp/views/framework/its_speed_button.h"

namespace viewfw {

class TVSTGridViewer;

// The withholding dialog base, until the framework's own is in place.
using TCustomColDialogBase = kit::Tfrm_CustomDlgNew;

class Tfrm_Custom_col : public TCustomColDialogBase {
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
