// The conflict dialog of the cloud runs: asks whether to go on when local
// and cloud data of some periods differ (restore or backup), or whether to
// retry a failed exit backup. The question is rich-text markup built by the
// caller; the dialog only answers yes or no.
// The cloud runs' conflict handlers and exit retry show it.
#pragma once
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <string>

#include "portal/shell/pages/container_base_forms.h"

namespace harrowport::cloud {

class Tfrm_DealConflict : public Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_DealConflict(QWidget* owner = nullptr);
    // 0 restore conflict ("继续恢复"), 1 backup conflict ("继续备份"),
    // 2 retry ("继续重试"); any other mode keeps the design caption.
    void SetMode(int mode);
    // Loads the question into the frame; text that cannot be read keeps the
    // design text.
    void SetText(const std::string& text);
    int Mode() const { return mode_; }

    QLabel* Image1;
    QTextEdit* rchContent;
    QPushButton* btnEnter;
    QPushButton* btnCancel;

    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    int mode_ = 1;
    std::string text_;
};

// Shows the dialog modally over the main form; true when the user confirmed.
bool ShowConflictDialog(int mode, const std::string& text);

}  // namespace harrowport::cloud
