// Tfrm_Log: the log viewer over the portal log table: search by date range,
// operator, type, level and sub-system, delete and export selected entries.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <string>

#include "platform/vcl/virtual_tree.h"
#include "portal/modules/admin/admin_page.h"
#include "portal/modules/admin/log_store.h"

namespace keelhub {

class Tfrm_Log : public TAdminPage {
    Q_OBJECT
public:
    // today: the day the date list counts from (the system date by default).
    explicit Tfrm_Log(QWidget* parent = nullptr, QDate today = QDate::currentDate());
    ~Tfrm_Log() override;

    // The date list's range for its entry (begin and end days, inclusive).
    void cbxDateChange();
    // The condition of the search panel as it stands.
    TLogCondition Condition() const;
    void sBtnFindClick();
    void sBtnClearClick();
    void SelectAll(bool select);
    // Deletes the selected rows, all or none; false when nothing changed.
    bool tbtnDeleteClick();
    // Exports the selected rows to the file: text unless xml.
    bool ExportTo(const std::string& path, bool xml);
    void tbtnExpLogClick();

    const TLoginfoList& Entries() const { return entries_; }
    std::vector<int> SelectedRows() const;
    // A seam for tests: the file dialog's answer (path, XML chosen); empty
    // path for Cancel.
    using SaveAsk = std::function<std::string(const std::string& dir, const std::string& name, bool& xml)>;
    void SetSaveAsk(SaveAsk ask) { saveAsk_ = std::move(ask); }

    QPushButton* tbtnFind;
    QPushButton* tbtnDelete;
    QPushButton* tbtnSelectAll;
    QPushButton* tbtnExpLog;
    QPushButton* tbtnClose;
    QWidget* pnlCondition;
    QComboBox* cbxDate;
    QWidget* pnlDateCondition;
    QDateEdit* dpBegin;
    QDateEdit* dpEnd;
    QLineEdit* cbxOperator;
    QComboBox* cbxLogType;
    QComboBox* cbxSystemType;
    QComboBox* cbxLogLevel;
    QPushButton* sBtnFind;
    QPushButton* sBtnClear;
    QLabel* lblDtBegin;
    QLabel* lblDtEnd;
    QLabel* lblOperator;
    vcl::TVirtualStringTree* vstLog;
    QMenu* pmuLogMgr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void PlaceGrid();

private:
    // Fills the list with the rows of the condition, or says why it cannot;
    // false when the form was closed while the rows were read.
    bool Load(const TLogCondition& condition);
    void UpdateActions();

    QDate today_;
    TLoginfoList entries_;
    std::string operatorCode_;
    SaveAsk saveAsk_;
};

// A new page (not yet shown; see admin_page.h for its hosting).
Tfrm_Log* CreateLogForm(QWidget* parent);

}  // namespace keelhub
