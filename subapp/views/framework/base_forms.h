// The bases of every window of the sub-application's view modules: the page
// bases Tfrm_Custom and Tfrm_CustomEx, the main-view base
// Tfrm_DKDJCustomForm that a Show export creates borderless and the host
// embeds into a tab's container with 0x8301, and the dialog bases
// Tfrm_CustomDlgNew and Tfrm_DKDJCustomDlg (base_dialogs.h). They stand on
// the portal kit's page and dialog and answer the host's numbered messages on
// their window handle.
#pragma once
#include <QFrame>
#include <QString>
#include <QToolBar>
#include <cstdint>
#include <string>

#include "contracts/portal/view_module_exports.h"
#include "portal/kit/custom_dlg_new.h"
#include "portal/kit/plova_image.h"
#include "portal/kit/plova_image_button.h"
#include "subapp/views/framework/skin_menu.h"

namespace viewfw {

// Messages between the host and the views (the embedding exchange is the
// container's, contracts/portal/view_module_exports.h).
inline constexpr uint32_t kEmbedViewMsg = portal::kEmbedViewMsg;          // host to view
inline constexpr uint32_t kViewRecreatedMsg = portal::kViewRecreatedMsg;  // view to host (posted)
inline constexpr uint32_t kViewClosingMsg = portal::kViewClosingMsg;      // view to host (sent)
inline constexpr uint32_t kCloseViewMsg = 0x500;       // host to view: close
inline constexpr uint32_t kSkinChangedMsg = 0x517;     // shell broadcast: the skin changed
inline constexpr uint32_t kTabActivatedMsg = 0x536;    // host to view: its tab came to the front
inline constexpr uint32_t kHostTabFlagMsg = 0x537;     // host to view: lParam the address of a host flag byte
inline constexpr uint32_t kToolPageMsg = 0x531;        // view to shell: "max" or "reset"
inline constexpr uint32_t kHelpMsg = 0x510;            // view to shell: F1
inline constexpr uint32_t kNcActivateMsg = 0x0086;     // WM_NCACTIVATE
// The parameter key under which a Show export answers its view's window.
inline constexpr const char* kViewHandleKey = portal::kViewFormHandleKey;

// The widget whose window handle this is (portal::kWidgetHandleProperty);
// null when no live widget carries it.
QWidget* FindWidgetOfHandle(winsys::HWND handle);

class Tfrm_Custom : public kit::Tfrm_CustomEx {
    Q_OBJECT
public:
    explicit Tfrm_Custom(QWidget* owner = nullptr);
    ~Tfrm_Custom() override;

    // Published parts (ImageList1 is the tool bar's icon size, 24 by 24).
    QFrame* Shape1;
    QToolBar* ModuleToolbar;

    // Fonts and colours of the fixed scheme; the skin manager applies the
    // look when the form shows, so creation does not call it.
    virtual void ApplySkinScheme();
    // The host brought the form's tab to the front (0x536).
    virtual void TabActivated() {}

    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;

    // The host's flag byte (0x537); null until the host gave one.
    uint8_t* HostTabFlag() const { return hostTabFlag_; }

    // Handlers.
    virtual void FormCreate();
    virtual void FormClose();
    virtual void FormDestroy();
    virtual void FormKeyDown(int) {}
    virtual void FormActivate() {}

    // The kit's skin step: only the view's own tool bar colours.
    void ApplySkin() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    uint8_t* hostTabFlag_ = nullptr;
};

// A page with the maximise, restore and close buttons of its tab.
class Tfrm_CustomEx : public Tfrm_Custom {
    Q_OBJECT
public:
    explicit Tfrm_CustomEx(QWidget* owner = nullptr);
    void ApplySkinScheme() override;
    void FormCreate() override;
};

// The base of the main views that the host embeds. A Show export creates
// the view (Create), writes FuncCode and answers Handle() under UI_HANDLE
// (RunShowRoutine); the host then puts it in a tab and sends 0x8301.
class Tfrm_DKDJCustomForm : public Tfrm_CustomEx {
    Q_OBJECT
public:
    // The entry module's variant takes its function code from the shell,
    // leaves the embedding to the host's tab, re-applies its skin on 0x517
    // and only shows and closes the online helps.
    enum TVariant { vfView, vfEntry };
    explicit Tfrm_DKDJCustomForm(QWidget* owner = nullptr, TVariant variant = vfView);
    ~Tfrm_DKDJCustomForm() override;

    // Published parts.
    kit::TPlovaPanel* pnlRight1;
    kit::TPlovaImage* imgBackground;
    kit::TPNGImageButtonEx* imgYWZY;
    kit::TPNGImageButtonEx* imgCJWT;

    std::string FuncCode;
    // The host's main frame as its Show export named it ("MainFrameHandle").
    int64_t MainFrameHandle = 0;
    winsys::HWND ContainerWnd = 0;
    TVariant Variant() const { return variant_; }

    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;
    void ApplySkinScheme() override;
    // Owner drawing of the view's menu items.
    virtual void MenuItemAdvancedDrawItem(QPainter& p, const QRect& r, const TMenuItemLook& item);
    // The style handed to the skin manager when the view shows.
    virtual uint16_t GetSkinStyle() { return 1; }

    virtual void FormShow();
    void FormClose() override;
    void imgYWZYClick();
    void imgCJWTClick();

    // How many times the form embedded itself (test seam).
    int Embeddings() const { return embeddings_; }

protected:
    void showEvent(QShowEvent* e) override;
    // 0x8301: becomes the child of the container and takes its size.
    void Embed(winsys::WPARAM wParam, winsys::LPARAM lParam);

private:
    TVariant variant_;
    int embeddings_ = 0;
};

// The function code a Show export gives its view: the code as it is when it
// starts with the running sub-application's code (or, in the tax-management
// mode, that of the tax-management sub-application), else prefixed with it.
std::string ViewFuncCode(const std::string& code);

}  // namespace viewfw
