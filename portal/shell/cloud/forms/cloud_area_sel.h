// The first backup's range: thirteen months by default, or, when the
// configuration lets the user choose and the company is not new, the recent
// twelve months or all data as the user picks in Tf_CloudDataAreaSel.
// The first backup of the cloud runs asks it.
#pragma once
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "portal/shell/pages/container_base_forms.h"

namespace harrowport::cloud {

class Tf_CloudDataAreaSel : public Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tf_CloudDataAreaSel(QWidget* owner = nullptr);
    bool Closing() const { return closing_; }

    QLabel* lbl_caption;
    QLabel* lblQYMC;
    QLabel* LumaskinLabel1;
    QRadioButton* rdBakup12;
    QLabel *Label1, *Label2, *Label3;
    QRadioButton* rdBackupAll;
    QLabel *Label4, *Label5;
    QPushButton* btnEnter;

    void btnEnterClick();
    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;

public slots:
    // Neither Escape nor the window's close leaves before a choice.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool closing_ = false;
};

// The number of months the first backup takes. The year is a seam for tests
// (default: the local clock's).
struct AreaSelEnv {
    std::function<int()> currentYear;
};
int AskFirstBackupRange(bool askingAllowed, const AreaSelEnv& env = {});

}  // namespace harrowport::cloud
