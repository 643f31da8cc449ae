// TfrmAddMsPzxx ("凭证上传"): the vouchers of a foreign person's income row
// with tax-free income. The clerk sees the row's stored vouchers, picks
// further pictures into the list and uploads them through the voucher
// manager, with a progress window and one report of what failed; TfrmPzxx
// ("图片预览") shows one picture.
#pragma once
#include <QLabel>
#include <QTableWidget>
#include <string>

#include "contracts/services/outside_managers.h"
#include "contracts/services/tax_item.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::incomeframes {

class TfrmAddMsPzxx : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    // The row's stored vouchers (loaded by the caller) and the row; both are
    // kept, and the set grows by every voucher uploaded here.
    TfrmAddMsPzxx(svc::ICqwjrPzxxItems* vouchers, svc::ITaxItem* item);

    QLabel* Label1;
    QTableWidget* vstZJSC;
    viewfw::TITSSpeedButton* btnAdd;
    viewfw::TITSSpeedButton* btnUpload;

    // What the list shows: the stored vouchers, then those picked here.
    svc::ICqwjrPzxxItems* Pending() const { return pending_.get(); }

    void FormShow() override;
    void btnAddClick();
    // Adds one chosen file (what btnAddClick does after the file dialog).
    void AddFile(const std::string& path);
    void btnUploadClick();
    void RefreshList();
    // The link under a position inside a row's operations cell: 1 view,
    // 2 delete (only a voucher not uploaded yet offers it), 0 none.
    static int LinkAt(int state, int x, int y);
    // A click at (x, y) inside the operations cell of row.
    void vstZJSCClick(int row, int x, int y);
    // The title bar's close: asks first while picked vouchers wait.
    void CloseAsked();
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int WaitingCount() const;

    svc::Ref<svc::ICqwjrPzxxManager> manager_;
    svc::Ref<svc::ICqwjrPzxxItems> vouchers_;
    svc::Ref<svc::ITaxItem> item_;
    svc::Ref<svc::ICqwjrPzxxItems> pending_;
    bool closing_ = false;
};

// The picture of a file, with a 32-pixel margin round it.
class TfrmPzxx : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit TfrmPzxx(const std::string& path);
    QLabel* imgPzxx;
};

// Shows the upload dialog modally: 1 when it closed after an upload run
// whose vouchers were stored (also when none succeeded), else 0.
int ShowAddMsPzxx(svc::ICqwjrPzxxItems* vouchers, svc::ITaxItem* item);
// Shows the picture of the file modally.
void ShowPzxxImage(const std::string& path);

}  // namespace sheafview::incomeframes
