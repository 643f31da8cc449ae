// The column chooser of an open view.
#include "subapp/views/framework/custom_col_dialog.h"

#include <QKeyEvent>

#include "platform/winsys/text.h"
#include "subapp/views/framework/column_dialogs_ui.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/grid_viewer.h"

namespace viewfw {

// Lets the user tick which columns of a grid are visible and writes the ticks back after OK.
// FillFrom makes the lines from the columns, and ApplyTo finds the columns again by trimmed
// caption, as a line keeps no link to its column. A click on the box and a click elsewhere on the
// line are told apart by the order of the list's signals: pressed, changed, clicked. filling_
// mutes the changed signal while code sets the checks.
Tfrm_Custom_col::Tfrm_Custom_col(QWidget* owner) : Tfrm_DKDJCustomDlg(owner) {
    setObjectName("frm_Custom_col");
    SetClientSize(320, 380);
    RealignBody();
    pnl_client->Realign();
    pnlDlgBackground->Realign();
    lblTitle = new QLabel(pnlDlgClient);
    lblTitle->setObjectName("lblTitle");
    lblTitle->setGeometry(16, 8, 288, 24);
    chkLstCol = new QListWidget(pnlDlgClient);
    chkLstCol->setObjectName("chkLstCol");
    chkLstCol->setGeometry(16, 36, 288, 300);
    btnSelectAll = DialogButton(pnl_bottom, QStringLiteral("全选"), "btnSelectAll", 16);
    btnSelectNone = DialogButton(pnl_bottom, QStringLiteral("全不选"), "btnSelectNone", 104);
    btnOK = DialogButton(pnl_bottom, QStringLiteral("确定(&O)"), "btnOK", 224);
    btnSelectAll->OnClick = [this](QObject*) { SetAll(true); };
    btnSelectNone->OnClick = [this](QObject*) { SetAll(false); };
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    connect(chkLstCol, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        if (filling_) return;
        boxToggled_ = true;
        changed_ = true;
    });
    // Each press starts with a clear flag. Otherwise a toggle by the space bar, which no click
    // follows, would make the next click on a line's text do nothing.
    connect(chkLstCol, &QListWidget::itemPressed, this, [this](QListWidgetItem*) { boxToggled_ = false; });
    connect(chkLstCol, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ItemClicked(item); });
}

void Tfrm_Custom_col::FillFrom(TVSTGridViewer& grid, const std::string& title) {
    // The lines are already in the list when their check is set, so each would report a change and
    // mark the dialog as changed.
    filling_ = true;
    lblTitle->setText(QString::fromStdString(title));
    chkLstCol->clear();
    for (int i = 0; i < grid.Columns.Count(); ++i) {
        TVSTColumn* c = grid.Columns.GetColumn(i);
        std::string caption = winsys::Trim(c->Caption);
        if (caption.empty() || c->Fixed) continue;
        auto* item = new QListWidgetItem(QString::fromStdString(c->Caption), chkLstCol);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(c->Visible ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
    changed_ = false;
}

void Tfrm_Custom_col::ItemClicked(QListWidgetItem* item) {
    if (boxToggled_) {
        boxToggled_ = false;
        return;
    }
    // Without this the toggle made here would pass for a click on the box and set boxToggled_. For
    // the same reason changed_ is set by hand.
    filling_ = true;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    filling_ = false;
    changed_ = true;
}

void Tfrm_Custom_col::showEvent(QShowEvent* e) {
    Tfrm_DKDJCustomDlg::showEvent(e);
    chkLstCol->setFocus();
    if (chkLstCol->count() > 0 && !chkLstCol->currentItem()) chkLstCol->setCurrentRow(0);
}

void Tfrm_Custom_col::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

void Tfrm_Custom_col::SetAll(bool checked) {
    filling_ = true;
    for (int i = 0; i < chkLstCol->count(); ++i) chkLstCol->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    // Counts as a change even when the lines already had that state.
    changed_ = true;
}

void Tfrm_Custom_col::ApplyTo(TVSTGridViewer& grid) {
    for (int i = 0; i < chkLstCol->count(); ++i) {
        QListWidgetItem* line = chkLstCol->item(i);
        std::string text = winsys::Trim(line->text().toStdString());
        for (int c = 0; c < grid.Columns.Count(); ++c) {
            TVSTColumn* col = grid.Columns.GetColumn(c);
            // There is no early exit: each column with this caption takes the check.
            if (winsys::Trim(col->Caption) == text) col->Visible = line->checkState() == Qt::Checked;
        }
    }
    grid.UpdateColumns();
}

void ShowCustomColDialog(TVSTGridViewer& grid, const std::string& title) {
    auto* dlg = Tfrm_Custom_col::Create<Tfrm_Custom_col>(grid.Frame());
    dlg->SetSysTitle(QString::fromStdString(title));
    dlg->FillFrom(grid, title);
    // Leaving the dialog in any way but OK, or OK without a change, leaves the grid untouched.
    // ApplyTo reads the list, so it has to run before Destroy.
    if (dlg->ShowModal() == QDialog::Accepted && dlg->Changed()) dlg->ApplyTo(grid);
    Tfrm_Custom_col::Destroy(dlg);
}

}  // namespace viewfw
