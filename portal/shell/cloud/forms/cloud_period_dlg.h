// The period selection of a manual backup or restore: the tax periods of
// one year with their relation to the other side; the user ticks the
// periods to move and runs. The year's rows and the run come from handlers
// the caller gives; the dialog stays open after a run until it is closed.
#pragma once
#include <QComboBox>
#include <QPushButton>
#include <QTextEdit>
#include <functional>
#include <string>

#include "platform/vcl/virtual_tree.h"
#include "portal/shell/cloud/restore_info.h"
#include "portal/shell/pages/container_base_forms.h"

namespace harrowport::cloud {

using PeriodYearHandler = std::function<bool(bool backup, int year, TRestoreInfoList& rows)>;
using PeriodRunHandler = std::function<bool(bool backup, int year, TRestoreInfoList& rows)>;

class Tfrm_CloudDataRestore : public Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_CloudDataRestore(QWidget* owner = nullptr);
    ~Tfrm_CloudDataRestore() override;
    // The caller's rows, shared: ticks set their checked flags.
    void SetRows(TRestoreInfoList* rows) { rows_ = rows; }
    void SetPeriodDialogMode(bool backup);
    bool Backup() const { return backup_; }
    int CurrentYear() const { return currentYear_; }
    const TRestoreInfoList& Rows() const { return *rows_; }
    PeriodYearHandler OnYear;
    PeriodRunHandler OnRun;
    // The local clock's year (a seam for tests).
    std::function<int()> ThisYear;

    QComboBox* cmbYearSel;
    QTextEdit* RichEdit1;
    vcl::TVirtualStringTree* VSTXhqd;
    QPushButton* sBtnClose;
    QPushButton* sBtnCancle;

    void LoadPeriodRows();
    void ShowPeriodHeader(bool empty, bool failed);
    // The header's markup (inside the header frame).
    std::string PeriodHeaderText(bool empty, bool failed) const;
    void cmbYearSelChange();
    void sBtnCloseClick();
    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ItemChanged(QTreeWidgetItem* item, int column);
    bool backup_ = true;
    int currentYear_ = -1;
    TRestoreInfoList own_;
    TRestoreInfoList* rows_ = &own_;
    bool filling_ = false;
};

// Creates the dialog owned by the application, shows it modally with the
// caller's rows and handlers, and frees it.
void ShowCloudPeriodDialog(bool backup, TRestoreInfoList& rows, PeriodYearHandler yearHandler,
                           PeriodRunHandler runHandler);

}  // namespace harrowport::cloud
