// TfrmAddRyPzxx ("证件上传"): the clerk picks identity pictures of a foreign
// person from disk into a pending list and uploads them one after the other
// through the certificate manager, with a progress window and a report of
// what failed.
#pragma once
#include <QLabel>
#include <QTableWidget>

#include "contracts/services/nsr_item.h"
#include "contracts/services/outside_managers.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview {

// The largest picture that may be uploaded, in bytes.
inline constexpr int64_t kPzxxMaxBytes = 1000000;
// The size text of a file: bytes / 1000 with two decimals and "kb".
std::string PzxxSizeText(int64_t bytes);

class TfrmAddRyPzxx : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    TfrmAddRyPzxx(svc::ICqwjrRyxxItem* record, svc::INsrItem* person);

    QLabel* Label1;
    QTableWidget* vstZJSC;
    viewfw::TITSSpeedButton* btnAdd;
    viewfw::TITSSpeedButton* btnUpload;

    svc::ICqwjrPzxxItems* Pending() const { return pending_.get(); }

    void btnAddClick();
    // Adds one chosen file (what btnAddClick does after the file dialog).
    void AddFile(const std::string& path);
    void btnUploadClick();
    void RefreshZJSCList();
    // The link of a cell position in column 3: 1 view, 2 delete, 0 none.
    static int LinkAt(int x, int y);
    // A click at (x, y) inside the operations cell of row.
    void vstZJSCClick(int row, int x, int y);
    // The title bar's close: asks first while pictures are pending.
    void CloseAsked();

    // The title bar's close and Escape: CloseAsked.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    svc::Ref<svc::ICqwjrPzxxManager> manager_;
    svc::Ref<svc::ICqwjrRyxxItem> record_;
    svc::Ref<svc::INsrItem> person_;
    svc::Ref<svc::ICqwjrPzxxItems> pending_;
    bool closing_ = false;
};

// Shows the dialog modally; 1 after an upload run that did not stop at
// storing the record.
int ShowAddRyPzxx(svc::ICqwjrRyxxItem* record, svc::INsrItem* person);

}  // namespace sheafview
