// Base dialog of the module library: borderless, skinned, with its own
// title bar (icon, title, maximise/restore and close buttons), a shadow
// around it and a bottom button bar. Creation, modal display and
// destruction may be asked for from a worker thread; they then run on the
// GUI thread.
#pragma once
#include <QDialog>
#include <QLabel>
#include <functional>
#include <string>

#include "portal/kit/plova_image_button.h"
#include "portal/kit/plova_panel.h"
#include "platform/winsys/window.h"
#include "portal/kit/shadow_frame.h"

namespace portal {
class TDataVO;
}

namespace kit {

// Context of the process captured when a form is created.
struct TFormContext {
    uint32_t ApplicationHandle = 0, MainFrameHandle = 0;
    std::string AppPath, CurSubAppPath, CurSubAppCode, CurFuncCode, SkinSchemeName;
    portal::TDataVO* UserVO = nullptr;
    portal::TDataVO* CompanyVO = nullptr;
};

class Tfrm_CustomDlgNew : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_CustomDlgNew(QWidget* owner = nullptr);
    ~Tfrm_CustomDlgNew() override;

    // Builds a form on the GUI thread (waits when called from another one).
    template <class T, class... A>
    static T* Create(A&&... args) {
        T* out = nullptr;
        vcl::RunOnMainThread(
            [&] {
                out = new T(std::forward<A>(args)...);
                out->CompleteConstruction();
            },
            true);
        return out;
    }
    // Frees a form on the GUI thread (does not wait from another one).
    static void Destroy(Tfrm_CustomDlgNew* form);
    // The modal loop on the GUI thread; the result of exec().
    int ShowModal();

    void SetSysTitle(const QString& text);
    QString SysTitle() const { return lblSysTitle->text(); }
    void SetClientSize(int width, int height);
    // Lays the body out at the dialog's size now; a hidden dialog gets no
    // resize event until it shows, and forms measure their panels before.
    void RealignBody();
    // The skin of the whole form. The constructor applies the base's; an
    // override runs once the form is built (CompleteConstruction).
    virtual void ApplySkin();
    // The skin changed (message 1303 to Handle()): applies it again.
    void SkinChanged();
    // Runs what needs the finished object (the virtual ApplySkin); called
    // by Create, else at the first polish or the next pass of the event
    // loop, whichever comes first. Once only.
    void CompleteConstruction();
    // The form's window handle: it answers 1303 (the skin changed).
    winsys::HWND Handle() const { return handle_; }
    // The messages sent or posted to Handle(); the base answers 1303 by
    // applying the skin again. Derived forms answer their own messages and
    // pass the rest on.
    virtual winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam);

    bool MaxAllowed() const { return maxAllowed_; }
    const TFormContext& Context() const { return context_; }
    std::string FuncCode;
    TFormShadow* Shadow() const { return shadow_; }
    bool IsMaximisedState() const { return maximised_; }
    int DragRequests() const { return dragRequests_; }
    // The IME state a Lumaskin edit asked for when it was entered.
    QString ImeName() const { return imeName_; }
    int ImeMode() const { return imeMode_; }   // 0 don't care, 1 open, 2 closed

    // Published parts.
    TPlovaPanel* pnlBody;
    TPlovaPanel* pnl_Titile;
    TPNGImageButtonEx* btn_SysTitile;
    QLabel* lblSysTitle;
    TPlovaPanel* plovaPnlTopRight;
    TPNGImageButtonEx* sbtn_restore;
    TPNGImageButtonEx* sbtn_Max;
    TPNGImageButtonEx* sbtn_Close;
    TPlovaPanel* pnl_client;
    TPlovaPanel* pnl_bottom;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    // F1 asks the shell for help; true when the key was handled.
    bool FormKeyDown(int key);
    void sbtn_CloseClick();
    void sbtn_MaxClick();
    void pnl_TitileMouseDown();
    // The same from a press at the global point.
    void pnl_TitileMouseDown(const QPoint& globalPress);
    void FormImeEnter(QWidget* edit);
    // A dialog larger than its screen's free area is made to fit it, and
    // one that stands partly outside is moved in, so that its title and its
    // buttons stay within reach (as it shows).
    void KeepInsideScreen();

    // The input method an edit opens with is the common user setting SysIME
    // of section RunParameter. Seam for tests: they may put their own reader
    // in place of the user settings (nullptr goes back to them).
    static void SetSysImeReader(std::function<std::string()> reader);

protected:
    void HookEdits();
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

    int imeMode_ = 1;

private:
    bool constructionPending_ = true;
    winsys::HWND handle_ = 0;
    TFormShadow* shadow_ = nullptr;
    bool maxAllowed_ = false, maximised_ = false, editsHooked_ = false;
    int dragRequests_ = 0;
    QRect normalGeometry_;
    TFormContext context_;
    QString imeName_;
};

// Base page of the shell's tabs: a tool bar on top and a client area.
class Tfrm_Custom : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_Custom(QWidget* parent = nullptr);
    ~Tfrm_Custom() override;
    // As the dialog's: the base's skin in the constructor, an override once
    // the page is built.
    virtual void ApplySkin();
    void CompleteConstruction();
    // The page's window handle: it answers 1303 (the skin changed).
    winsys::HWND Handle() const { return handle_; }
    // The messages of Handle(), as the dialog's.
    virtual winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam);
    TPlovaPanel* pnlToolBar;
    TPlovaPanel* pnlClient;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    bool constructionPending_ = true;
    winsys::HWND handle_ = 0;
};

// The kit's listener for the shell's skin-changed message: a window of
// class "TKitSkinListener" that passes 1303 on to every open base dialog
// and tool page. Created on the GUI thread with the first form.
winsys::HWND SkinListenerHandle();

// A hosted page with maximise, restore and close buttons on its tool bar.
class Tfrm_CustomEx : public Tfrm_Custom {
    Q_OBJECT
public:
    explicit Tfrm_CustomEx(QWidget* parent = nullptr);
    void ApplySkin() override;
    void SetPageState(int state);
    int PageState() const { return pageState_; }

    TPlovaPanel* pnlToolResize;
    QPushButton* spToolPageForm;
    QPushButton* spToolPageMax;
    QPushButton* spToolPageClose;

    void FormResize();
    void spToolPageMaxClick();
    void spToolPageFormClick();
    // The page's close button ("关闭窗口"); a page may lead somewhere after it closed.
    virtual void spToolPageCloseClick();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    int pageState_ = 1;
};

}  // namespace kit
