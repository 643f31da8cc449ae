// The dialog bases of the view modules: Tfrm_CustomDlgNew (the kit's
// borderless dialog with the views' skin and shared input method) and
// Tfrm_DKDJCustomDlg, the withholding dialog with its background and client
// panels. A dialog puts its title into lblSysTitle, its content into
// pnlDlgClient and its buttons into pnl_bottom; it is made and shown on the
// GUI thread and freed by its creator after ShowModal.
#pragma once
#include <QString>
#include <cstdint>

#include "portal/kit/custom_dlg_new.h"
#include "portal/kit/plova_image.h"

namespace viewfw {

class Tfrm_CustomDlgNew : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_CustomDlgNew(QWidget* owner = nullptr);

    // Whether the dialog may be maximised: its design left sbtn_Max visible
    // (read when it first shows).
    bool CanMaximize() const { return canMaximize_; }

    // Fonts, colours, title picture and bars of the fixed scheme.
    virtual void ApplySkinScheme();
    // The style handed to the skin manager when the dialog shows.
    virtual uint16_t GetSkinStyle() { return 1; }

    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;

    virtual void FormShow();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool shownOnce_ = false, canMaximize_ = false;
};

class Tfrm_DKDJCustomDlg : public Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_DKDJCustomDlg(QWidget* owner = nullptr);

    // Published parts, in pnl_client.
    kit::TPlovaImage* imgDlgBackground;
    kit::TPlovaPanel* pnlDlgBackground;
    kit::TPlovaPanel* pnlDlgClient;

    void ApplySkinScheme() override;
    // The kit's skin step, keeping the dialog's own client colour.
    void ApplySkin() override;
    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;
    // For a combo box that wants the system input method: open with the
    // user's configured input method when it asks for Chinese, else closed.
    void SetImeOnEnter(QWidget* sender);
    // How many times the skin was applied again (test seam).
    int SkinApplications() const { return skinApplications_; }

private:
    int skinApplications_ = 0;
};

}  // namespace viewfw
