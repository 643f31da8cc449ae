// TfrmWtzc: the large modal dialog that shows one web page in its client
// panel, closing the shell's start-up status window when it is made.
#pragma once
#include <QLabel>
#include <QPushButton>
#include <string>

#include "portal/kit/custom_dlg_new.h"

namespace keelhub {

class TfrmWtzc : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TfrmWtzc(QWidget* owner = nullptr);

    std::string URL;
    // How the page is shown: "shell" (the shell's browser), "webengine", or
    // "desktop" (the system browser, with the address shown here).
    std::string ViewKind() const { return viewKind_; }

    void FormCreate();
    void FormShow();
    void btnOKClick();

    QPushButton* btnOK;
    QLabel* lblAddress;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool shown_ = false;
    std::string viewKind_;
};

}  // namespace keelhub
