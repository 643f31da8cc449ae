// TfrmEditWSBS: the clerk confirms or edits the company's online filing
// account after its tax number changed; the account is verified with the
// tax authority before it is kept.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "contracts/services/kjywr_info.h"
#include "portal/kit/custom_dlg_new.h"

namespace pierdeck {

class TfrmEditWSBS : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TfrmEditWSBS(svc::IKjywrInfo* agent, QWidget* owner = nullptr);

    QLabel* imgTip;
    QLabel* lblWSBSZH;
    QLineEdit* edtWSBSZH;
    QPushButton* btnSave;
    QPushButton* btnCancel;

    void FormShow();
    void btnSaveClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    svc::Ref<svc::IKjywrInfo> agent_;
    bool shown_ = false;
};

// The routine the withholding-system manager calls with the company whose
// account follows a new tax number: 0 when the clerk confirmed, -1 otherwise.
int ShowFrmEditWSBS(svc::IKjywrInfo* agent);

}  // namespace pierdeck
