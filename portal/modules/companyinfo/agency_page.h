// The agency settings page "代理机构设置": the tax agent's own code, name,
// tax office, person in charge, phone, post code and address (the company
// bag's "DLJGXX" object), saved through the account service.
#pragma once
#include <QLineEdit>
#include <QPushButton>

#include "portal/modules/admin/admin_page.h"

namespace portal {
class TBaseAgencyMgr;
}  // namespace portal

namespace keelhub {

using portal::TBaseAgencyMgr;

class TfrmGljgsz : public TAdminPage {
    Q_OBJECT
public:
    explicit TfrmGljgsz(QWidget* parent = nullptr);
    // "保存"; true when the account service took the data.
    bool tbtnSaveClick();

    QPushButton* tbtnSave;
    QPushButton* tbtnClose;
    QLineEdit *edtAgentCode, *edtAgentName, *edtTaxAuthorities, *edtLegalRepresentative, *edtPhone, *edtPostCode,
        *edtAddr, *edtCount;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Reads the agency and its company count from the account service and
    // fills the page; a failure is told and leaves the fields empty.
    void ReadAgency();

    TBaseAgencyMgr* agency_ = nullptr;
};

TfrmGljgsz* CreateAgencyPage();

}  // namespace keelhub
