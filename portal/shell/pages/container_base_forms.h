// The shell's own base pages and dialog, from which its backup, upgrade and
// web forms derive: the kit's forms plus the portal context they were opened
// in, the main window's page messages, F1 for help and the report of their end.
#pragma once
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/winsys/window.h"
#include "portal/kit/custom_dlg_new.h"

namespace harrowport {

// Messages between a page and the main window.
inline constexpr uint32_t kShellPageCloseMsg = 1280;         // to the page: close
inline constexpr uint32_t kShellPageHelpMsg = 1296;          // to the main window: F1
inline constexpr uint32_t kShellPageDestroyedMsg = 1302;     // copy-data "FuncCode|form number"
inline constexpr uint32_t kShellPageSkinMsg = 1303;          // to the page: skin changed
inline constexpr uint32_t kShellPageTabActivatedMsg = 1334;  // to the page: its tab is active
inline constexpr uint32_t kShellPageTabRecordMsg = 1335;     // to the page: LParam = its tab record's number

// The portal context a page captures when it is made.
struct TShellPageContext {
    std::string FuncCode;  // the function the page was opened for (the active tab's code)
    winsys::HWND MainFrameHandle = 0;
    std::string AppPath, CurSubAppCode, CurSubAppPath;
    static TShellPageContext Capture();
};

// Told when a page that received a tab record goes (the main window clears
// that record's open mark); the record is a number, never an address. The
// main window learns of a form's end from the form's own destroyed signal
// and sends no record, so this is a seam only tests need.
void SetShellPageTabRecordHook(std::function<void(uintptr_t tabRecord)> hook);

// A page lives in a tab or a parent and reports its end; a dialog only
// follows the skin and passes F1 on.
enum class TShellFormKind { Page, Dialog };

// The shell's share of a page, without Qt: its message window and what the
// messages and the destruction do. TShellPage holds one.
class TShellPageCore {
public:
    TShellPageCore(std::function<void()> close, std::function<void()> applySkin, std::function<void()> tabActivated,
                   TShellFormKind kind = TShellFormKind::Page);
    ~TShellPageCore();
    TShellPageCore(const TShellPageCore&) = delete;
    TShellPageCore& operator=(const TShellPageCore&) = delete;

    // The page's own window handle, which receives 1280, 1303, 1334, 1335
    // (a dialog's answers 1303 only).
    winsys::HWND Handle() const { return handle_; }
    const TShellPageContext& Context() const { return context_; }
    uintptr_t TabRecord() const { return tabRecord_; }
    // F1 tells the main window to show the help.
    void HelpKey();
    // The page became active: the main window keeps its active title.
    void Activated();
    // The page goes: its tab record's open mark is cleared (when it has one)
    // and the main window hears 1302 with "FuncCode|form number". A dialog
    // reports nothing.
    void Destroyed(uintptr_t formNumber);
    TShellFormKind Kind() const { return kind_; }

private:
    winsys::LRESULT PageProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam);
    std::function<void()> close_, applySkin_, tabActivated_;
    TShellFormKind kind_;
    TShellPageContext context_;
    winsys::HWND handle_ = 0;
    uintptr_t tabRecord_ = 0;
    bool reported_ = false;
};

// A kit page (kit::Tfrm_Custom or kit::Tfrm_CustomEx) as the shell's page:
// freed when closed, answering the page messages, F1 for help, reporting its
// destruction once. On the kit's dialog (kit::Tfrm_CustomDlgNew) it is the
// shell's dialog: the shell's context and FuncCode, 1303 and F1 only; its
// owner frees it and its end is not reported.
template <class Base>
class TShellPage : public Base {
public:
    static constexpr bool kIsDialog = std::is_base_of_v<kit::Tfrm_CustomDlgNew, Base>;

    explicit TShellPage(QWidget* parent = nullptr)
        : Base(parent),
          core_([this] { this->close(); }, [this] { this->ApplySkin(); }, [this] { TabActivated(); },
                kIsDialog ? TShellFormKind::Dialog : TShellFormKind::Page) {
        if constexpr (kIsDialog)
            Base::FuncCode = core_.Context().FuncCode;
        else
            this->setAttribute(Qt::WA_DeleteOnClose);
    }
    ~TShellPage() override { core_.Destroyed(reinterpret_cast<uintptr_t>(static_cast<QWidget*>(this))); }
    // Runs when the page's tab becomes active (message 1334); nothing by default.
    virtual void TabActivated() {}
    winsys::HWND PageHandle() const { return core_.Handle(); }
    const TShellPageContext& Context() const { return core_.Context(); }
    const std::string& FuncCode() const { return core_.Context().FuncCode; }
    uintptr_t TabRecord() const { return core_.TabRecord(); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F1) {
            core_.HelpKey();
            e->accept();
            return;
        }
        Base::keyPressEvent(e);
    }
    void changeEvent(QEvent* e) override {
        Base::changeEvent(e);
        if constexpr (!kIsDialog)
            if (e->type() == QEvent::ActivationChange && this->isActiveWindow()) core_.Activated();
    }

private:
    TShellPageCore core_;
};

using Tfrm_Custom = TShellPage<kit::Tfrm_Custom>;
using Tfrm_CustomEx = TShellPage<kit::Tfrm_CustomEx>;
using Tfrm_CustomDlgNew = TShellPage<kit::Tfrm_CustomDlgNew>;

}  // namespace harrowport
