// Base dialog and tool-page forms.
#include "portal/kit/custom_dlg_new.h"
#include "portal/kit/skin_windows.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/skin.h"
#include "platform/lumaskin/controls.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/paths.h"
#include "portal/kit/kit_art.h"
#include "portal/kit/kit_skin.h"
#include "portal/kit/window_drag.h"
#include "platform/vcl/controls.h"

namespace kit {

using namespace vcl;

namespace {
// Guards g_imeReader. FormImeEnter calls the reader while holding this lock, so a reader must not
// call SetSysImeReader itself.
std::mutex g_imeLock;
std::function<std::string()> g_imeReader;

void SetButtonGlyphs(TPNGImageButtonEx* b, Glyph g) {
    auto n = std::make_unique<lumaskin::TPNGObject>();
    n->AssignImage(DrawGlyph(g, GlyphState::Normal, 26, 26));
    b->SetPngImg(n.get());
    n->AssignImage(DrawGlyph(g, GlyphState::Hover, 26, 26));
    b->SetPngOver(n.get());
    n->AssignImage(DrawGlyph(g, GlyphState::Down, 26, 26));
    b->SetPngDown(n.get());
}

// Handles of the open base dialogs and tool pages (GUI thread only).
std::vector<winsys::HWND>& OpenForms() {
    static std::vector<winsys::HWND> forms;
    return forms;
}

using FormProc = std::function<winsys::LRESULT(uint32_t, winsys::WPARAM, winsys::LPARAM)>;

// Gives a form a message handle and enters it in the broadcast list. The proc usually captures its
// owner, so the owner must unregister the handle before it goes away.
winsys::HWND RegisterForm(const char* className, FormProc proc) {
    // Called only for its side effect: the listener exists before the first form can expect a skin
    // message.
    SkinListenerHandle();
    winsys::HWND h = winsys::CreateWindowHandle(
        className, "", [proc](winsys::HWND, uint32_t msg, winsys::WPARAM w, winsys::LPARAM l) { return proc(msg, w, l); });
    OpenForms().push_back(h);
    return h;
}

// Takes the handle off the list before destroying it, so a broadcast that starts later cannot pick
// up a dead handle.
void UnregisterForm(winsys::HWND h) {
    auto& v = OpenForms();
    v.erase(std::remove(v.begin(), v.end(), h), v.end());
    winsys::DestroyWindowHandle(h);
}

// Tries the setting as a path as it stands, then below the path returned for an empty
// sub-application code. The result is empty when the setting is empty or neither file exists, and
// ApplySkin takes that as "leave the present picture".
std::string ResolvePicture(const std::string& setting) {
    if (setting.empty()) return {};
    if (winsys::FileExists(setting)) return winsys::ToNativePath(setting);
    std::string rel = winsys::JoinPath(basalt::GetSubAppPath(""), setting);
    return winsys::FileExists(rel) ? winsys::ToNativePath(rel) : std::string();
}
}  // namespace

// The one window that receives skin changes for the whole kit. It is created on the first call,
// kept from then on, and relays the message unchanged to each registered form. It answers 1 for a
// skin change and 0 for anything else.
winsys::HWND SkinListenerHandle() {
    static winsys::HWND listener = winsys::CreateWindowHandle(
        "TKitSkinListener", "", [](winsys::HWND, uint32_t msg, winsys::WPARAM w, winsys::LPARAM l) {
            if (msg != uint32_t(WM_PORTAL_SKINCHANGED)) return winsys::LRESULT{0};
            // Registering or unregistering changes the vector and would invalidate the loop's
            // iterators. A form opened during the loop misses this message, but its constructor
            // has already read the current skin.
            const std::vector<winsys::HWND> forms = OpenForms();   // a handler may open or close forms
            for (winsys::HWND h : forms) winsys::SendMessage(h, msg, w, l);
            return winsys::LRESULT{1};
        });
    return listener;
}

// Lets a window that is not derived from the forms below receive the same skin broadcasts.
// Whatever proc captures must outlive the handle, so pair this with UnregisterSkinWindow.
winsys::HWND RegisterSkinWindow(const char* className,
                                std::function<winsys::LRESULT(uint32_t, winsys::WPARAM, winsys::LPARAM)> proc) {
    return RegisterForm(className, std::move(proc));
}

void UnregisterSkinWindow(winsys::HWND handle) {
    // A zero handle means nothing was registered, so owners can call this without checking.
    if (handle) UnregisterForm(handle);
}

Tfrm_CustomDlgNew::Tfrm_CustomDlgNew(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    InstallSkinHooks();
    RegisterKitArt();
    setFont(MakeFont("微软雅黑", 12, true));
    pnlBody = new TPlovaPanel(this);
    pnlBody->setObjectName(QStringLiteral("pnlBody"));
    pnlBody->SetBorderWidth(1);
    pnlBody->SetColor(clWhite);
    pnlBody->SetBorderColor(0x00C8C8C8);

    pnl_Titile = new TPlovaPanel(pnlBody);
    pnl_Titile->setObjectName(QStringLiteral("pnl_Titile"));
    pnl_Titile->setGeometry(0, 0, 631, 35);
    SetAlign(pnl_Titile, alTop);
    pnl_Titile->SetBackgroundOptions(poStretch);

    btn_SysTitile = new TPNGImageButtonEx(pnl_Titile);
    btn_SysTitile->setObjectName(QStringLiteral("btn_SysTitile"));
    btn_SysTitile->SetAutoSize(false);
    btn_SysTitile->setGeometry(14, 9, 16, 16);
    {
        lumaskin::TPNGObject icon;
        icon.AssignImage(DrawGlyph(Glyph::TitleIcon, GlyphState::Normal, 16, 16));
        btn_SysTitile->SetPngImg(&icon);
    }

    lblSysTitle = new QLabel(QStringLiteral("标题"), pnl_Titile);
    lblSysTitle->setObjectName(QStringLiteral("lblSysTitle"));
    lblSysTitle->move(38, 7);
    lblSysTitle->setFont(MakeFont("微软雅黑", 15, true, true));
    lblSysTitle->setProperty("kitKeepFont", true);
    lblSysTitle->setAttribute(Qt::WA_TranslucentBackground);
    lblSysTitle->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblSysTitle->resize(400, 22);

    plovaPnlTopRight = new TPlovaPanel(pnl_Titile);
    plovaPnlTopRight->setObjectName(QStringLiteral("plovaPnlTopRight"));
    plovaPnlTopRight->setGeometry(531, 0, 100, 35);
    SetAlign(plovaPnlTopRight, alRight);
    plovaPnlTopRight->SetTransparent(true);

    auto makeBtn = [this](const char* name, int x, Glyph g) {
        auto* b = new TPNGImageButtonEx(plovaPnlTopRight);
        b->setObjectName(QString::fromLatin1(name));
        b->SetAutoSize(false);
        b->setGeometry(x, 5, 26, 26);
        SetButtonGlyphs(b, g);
        return b;
    };
    // Restore and maximise share x = 42 because at most one of them shows at a time. Each is 26
    // wide and so ends at 68; close starts at 71 and ends at 97 in the 100-pixel panel, which
    // leaves 3-pixel gaps.
    sbtn_restore = makeBtn("sbtn_restore", 42, Glyph::Restore);
    sbtn_restore->hide();
    sbtn_Max = makeBtn("sbtn_Max", 42, Glyph::Max);
    // With both buttons hidden sbtn_MaxClick does nothing, so a dialog cannot be maximised until
    // sbtn_Max is shown.
    sbtn_Max->hide();
    sbtn_Close = makeBtn("sbtn_Close", 71, Glyph::Close);
    sbtn_restore->OnClick = [this](QObject*) { sbtn_MaxClick(); };
    sbtn_Max->OnClick = [this](QObject*) { sbtn_MaxClick(); };
    sbtn_Close->OnClick = [this](QObject*) { sbtn_CloseClick(); };

    pnl_bottom = new TPlovaPanel(pnlBody);
    pnl_bottom->setObjectName(QStringLiteral("pnl_bottom"));
    pnl_bottom->setGeometry(0, 325, 631, 50);
    SetAlign(pnl_bottom, alBottom);
    pnl_bottom->SetColor(16249840);

    pnl_client = new TPlovaPanel(pnlBody);
    pnl_client->setObjectName(QStringLiteral("pnl_client"));
    SetAlign(pnl_client, alClient);
    pnl_client->SetColor(clWhite);

    // A press goes to the child under the mouse, not to the dialog, so each title part needs the
    // filter. The three window buttons are left out and keep their own clicks.
    for (QWidget* w : {static_cast<QWidget*>(pnl_Titile), static_cast<QWidget*>(btn_SysTitile),
                       static_cast<QWidget*>(lblSysTitle), static_cast<QWidget*>(plovaPnlTopRight)})
        w->installEventFilter(this);

    // The extra 2 in each direction make room for the body's 1-pixel border on both sides: 631 by
    // 375 inside, 633 by 377 outside.
    resize(631 + 2, 375 + 2);
    // Qt holds back the resize event of a hidden widget until it is shown, so the first layout has
    // to be asked for here.
    RealignBody();

    // Must come last: it skins the panels and reads the state of the buttons made above.
    FormCreate();
}

void Tfrm_CustomDlgNew::FormCreate() {
    // Shadow, context, skin, edits, MaxAllowed.
    shadow_ = new TFormShadow(this);
    shadow_->SetTargetForm(this);
    context_.MainFrameHandle = uint32_t(basalt::GetMainFrameHandle());
    context_.AppPath = basalt::GetSubAppPath("");
    basalt::GetCurSubAppCode(context_.CurSubAppCode);
    // An empty code is the request that gave AppPath above, so with no current sub-application
    // CurSubAppPath is left unset.
    if (!context_.CurSubAppCode.empty()) context_.CurSubAppPath = basalt::GetSubAppPath(context_.CurSubAppCode);
    context_.UserVO = basalt::GetUserInfoVO();
    context_.CompanyVO = basalt::GetCompanyInfoVO();
    context_.CurFuncCode = basalt::GetCurFuncCode();
    context_.SkinSchemeName = basalt::CurrentSkin().SchemeName;
    FuncCode = context_.CurFuncCode;
    // The base's skin now; a derived form's ApplySkin cannot run from here.
    Tfrm_CustomDlgNew::ApplySkin();
    maxAllowed_ = !sbtn_Max->isHidden();
    handle_ = RegisterForm("Tfrm_CustomDlgNew",
                           [this](uint32_t m, winsys::WPARAM w, winsys::LPARAM l) { return WndProc(m, w, l); });
    // Queued, so it runs from the event loop after the derived constructors have finished and the
    // virtual ApplySkin can reach the derived version. With this as the context object, Qt drops
    // the call if the dialog is deleted first.
    QMetaObject::invokeMethod(this, [this] { CompleteConstruction(); }, Qt::QueuedConnection);
}

// Second half of construction, reached from the queued call or from the Polish event, whichever
// comes first. The flag turns the other one into a no-op, and it is cleared before ApplySkin so
// that an event raised in there cannot start it again.
void Tfrm_CustomDlgNew::CompleteConstruction() {
    if (!constructionPending_) return;
    constructionPending_ = false;
    ApplySkin();
}

bool Tfrm_CustomDlgNew::event(QEvent* e) {
    // Qt polishes a widget before it is first shown, so a dialog shown before the queued call has
    // run still gets its derived skin in time.
    if (e->type() == QEvent::Polish) CompleteConstruction();
    return QDialog::event(e);
}

Tfrm_CustomDlgNew::~Tfrm_CustomDlgNew() {
    // First of all, because the handle's procedure captures this and must not be called on a
    // half-destroyed dialog.
    UnregisterForm(handle_);
    FormDestroy();
}

void Tfrm_CustomDlgNew::FormDestroy() {
    if (shadow_) {
        shadow_->SetShadowActive(false);
        shadow_->SetTargetForm(nullptr);
    }
}

// Deletes the dialog on the main thread, whichever thread asks. The caller must treat the pointer
// as gone once this has been called; null is ignored.
void Tfrm_CustomDlgNew::Destroy(Tfrm_CustomDlgNew* form) {
    if (!form) return;
    vcl::RunOnMainThread([form] { delete form; }, false);
}

int Tfrm_CustomDlgNew::ShowModal() {
    int r = 0;
    // The lambda writes to the local r by reference, so exec() has to end before this function
    // returns.
    vcl::RunOnMainThread([&] { r = exec(); }, true);
    return r;
}

void Tfrm_CustomDlgNew::SetSysTitle(const QString& text) { lblSysTitle->setText(text); }

// The height is meant without the bars: with the title at 35 and the bottom bar at 50, a request
// for 600 by 400 resizes the dialog to 600 by 485. isHidden is used because isVisible would be
// false for both bars until the dialog itself is shown.
void Tfrm_CustomDlgNew::SetClientSize(int w, int h) {
    int extra = (pnl_Titile->isHidden() ? 0 : pnl_Titile->height()) + (pnl_bottom->isHidden() ? 0 : pnl_bottom->height());
    resize(w, h + extra);
}

void Tfrm_CustomDlgNew::RealignBody() {
    pnlBody->setGeometry(rect());
    pnlBody->Realign();
}

// Copies the current skin into the dialog's own parts. It runs at least twice while a dialog is
// set up and again on each skin change, so it, and any override, must be repeatable.
void Tfrm_CustomDlgNew::ApplySkin() {
    const auto& s = basalt::CurrentSkin();
    QFont f = font();
    f.setFamily(QtFontFamily(s.gsSysFont));
    // Qt rejects point sizes of zero or less, so such a skin value keeps the present size.
    if (s.giSysFontSize > 0) f.setPointSize(s.giSysFontSize);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToQColor(s.gclSysFontColor));
    setPalette(pal);
    pnl_client->SetColor(s.gclModuleBackColor);
    pnl_Titile->SetColor(s.gclTopBarColor);
    pnl_Titile->SetBackgroundOptions(s.gclFormTitleBarBackImgStretch ? unsigned(poStretch) : 0u);
    try {
        std::string pic = ResolvePicture(s.gsFormTitleBarImage);
        if (!pic.empty()) pnl_Titile->SetBackgroundPicture(QImage(QString::fromStdString(pic)));
        std::string logo = ResolvePicture(s.gsFormTitleLogo);
        if (!logo.empty()) {
            lumaskin::TPNGObject p;
            // Only a logo that loads replaces the icon; otherwise the glyph drawn in the
            // constructor, or the last good logo, stays.
            if (p.LoadFromFile(logo)) btn_SysTitile->SetPngImg(&p);
        }
    } catch (...) {
        // A broken picture keeps the previous look.
    }
    // The label got a style sheet in the constructor, and that overrides the palette, so the new
    // colour must go in the same way.
    lblSysTitle->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                   .arg(ToQColor(s.gclFormTitleFontColor).name()));
    pnl_bottom->SetColor(s.gclFormBottomBarColor);
    basalt::SetSkinSchemeCtrls(this);
}

winsys::LRESULT Tfrm_CustomDlgNew::WndProc(uint32_t msg, winsys::WPARAM, winsys::LPARAM) {
    if (msg != uint32_t(WM_PORTAL_SKINCHANGED)) return 0;
    SkinChanged();
    return 1;
}

// Clearing the flag makes HookEdits search again, which also picks up edits created since the last
// pass. Edits that already have a handler are skipped, so none is hooked twice.
void Tfrm_CustomDlgNew::SkinChanged() {
    ApplySkin();
    editsHooked_ = false;
    HookEdits();
}

// A seam for tests; without one the choice is the common user setting.
void Tfrm_CustomDlgNew::SetSysImeReader(std::function<std::string()> reader) {
    std::lock_guard<std::mutex> g(g_imeLock);
    // An empty function switches back to the user setting.
    g_imeReader = std::move(reader);
}

// Called when the dialog is shown rather than from the constructor, since derived forms add their
// edits later. An edit with an OnEnter of its own keeps it and takes no part in the input method
// choice.
void Tfrm_CustomDlgNew::HookEdits() {
    if (editsHooked_) return;
    editsHooked_ = true;
    imeName_.clear();
    for (auto* e : findChildren<lumaskin::TLumaskinEdit*>())
        if (!e->OnEnter) e->OnEnter = [this](QWidget* w) { FormImeEnter(w); };
}

void Tfrm_CustomDlgNew::FormImeEnter(QWidget*) {
    // Mode 1 follows the user setting. The default text means "please choose", so that or an empty
    // value counts as no choice and drops to mode 0, in which later calls do nothing. Any other
    // non-zero mode becomes 2 with the fixed name for English.
    if (imeMode_ == 1) {
        std::string v;
        {
            std::lock_guard<std::mutex> g(g_imeLock);
            v = g_imeReader ? g_imeReader() : basalt::GetCommonUserConfigParam("RunParameter", "SysIME", "-请选择-");
        }
        if (v == "-请选择-" || v.empty()) imeMode_ = 0;
        else imeName_ = QString::fromStdString(v);
    } else if (imeMode_ != 0) {
        imeMode_ = 2;
        imeName_ = QStringLiteral("英语");
    }
}

void Tfrm_CustomDlgNew::sbtn_CloseClick() { close(); }

// Toggles between maximised and normal, for both buttons and for a double click on the title.
// maximised_ holds the state, and the visible button follows it.
void Tfrm_CustomDlgNew::sbtn_MaxClick() {
    if (sbtn_Max->isHidden() && sbtn_restore->isHidden()) return;
    if (maximised_) {
        maximised_ = false;
        setWindowState(Qt::WindowNoState);
        if (normalGeometry_.isValid()) setGeometry(normalGeometry_);
        sbtn_Max->show();
        sbtn_restore->hide();
    } else {
        // Saved before the state changes; afterwards geometry() could already be the maximised one
        // and there would be nothing to restore to.
        normalGeometry_ = geometry();
        maximised_ = true;
        setWindowState(Qt::WindowMaximized);
        // The available area leaves out space the desktop reserves, such as a task bar.
        if (QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen()) setGeometry(sc->availableGeometry());
        sbtn_Max->hide();
        sbtn_restore->show();
    }
}

void Tfrm_CustomDlgNew::pnl_TitileMouseDown() { pnl_TitileMouseDown(QCursor::pos()); }

void Tfrm_CustomDlgNew::pnl_TitileMouseDown(const QPoint& globalPress) {
    // A maximised window stays put; dragging it would leave maximised_ and the visible button out
    // of step with its position.
    if (maximised_) return;
    ++dragRequests_;
    StartWindowDrag(this, globalPress);
}

bool Tfrm_CustomDlgNew::eventFilter(QObject* o, QEvent* e) {
    // Derived dialogs watch their own fields through this filter too; only
    // the title bar's parts move or maximise the window, a press in a field
    // belongs to the field.
    const bool onTitle = o == pnl_Titile || o == btn_SysTitile || o == lblSysTitle || o == plovaPnlTopRight;
    if (!onTitle) return QDialog::eventFilter(o, e);
    // Qt delivers a press before the double click, so with the left button pnl_TitileMouseDown has
    // already run once by now.
    if (e->type() == QEvent::MouseButtonDblClick) {
        sbtn_MaxClick();
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        pnl_TitileMouseDown(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        // The icon is a button and still receives its press; for the other title parts the press
        // ends here.
        return o != btn_SysTitile;
    }
    return QDialog::eventFilter(o, e);
}

bool Tfrm_CustomDlgNew::FormKeyDown(int key) {
    if (key != Qt::Key_F1) return false;
    SendShellMessage(WM_PORTAL_HELP);
    return true;
}

void Tfrm_CustomDlgNew::keyPressEvent(QKeyEvent* e) {
    if (FormKeyDown(e->key())) {
        e->accept();
        return;
    }
    // The remaining keys keep QDialog's handling, such as Escape rejecting the dialog.
    QDialog::keyPressEvent(e);
}

void Tfrm_CustomDlgNew::FormShow() {
    if (shadow_) shadow_->SetShadowActive(true);
}

void Tfrm_CustomDlgNew::showEvent(QShowEvent* e) {
    HookEdits();
    QDialog::showEvent(e);
    // After the base handler and before FormShow, so the shadow is switched on once the dialog has
    // its final size and place.
    KeepInsideScreen();
    FormShow();
}

// Shrinks the dialog to the screen's available area, then shifts it inside. For an area of 1920 by
// 1040 at (0, 0) and no outer frame, a 633 by 1200 dialog at (500, -30) becomes 633 by 1040; x may
// lie from 0 to 1287 and stays 500, y may only be 0.
void Tfrm_CustomDlgNew::KeepInsideScreen() {
    const QScreen* s = screen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const QSize frame = vcl::ShownFrame(this).size() - size();  // a window manager's frame
    const QSize fits = size().boundedTo(area.size() - frame);
    if (fits != size()) resize(fits);
    // Read again because the resize may have changed it.
    const QRect g = vcl::ShownFrame(this);
    // QRect::right() is left + width - 1, hence the + 1. The inner max keeps the upper bound from
    // falling below the lower one when the window is still too large, which std::clamp does not
    // allow.
    const QPoint at(std::clamp(g.x(), area.left(), std::max(area.left(), area.right() + 1 - g.width())),
                    std::clamp(g.y(), area.top(), std::max(area.top(), area.bottom() + 1 - g.height())));
    // Moves by the difference, because pos() and the measured frame need not have the same origin.
    if (at != g.topLeft()) move(pos() + (at - g.topLeft()));
}

void Tfrm_CustomDlgNew::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    pnlBody->setGeometry(rect());
}

// ---- tool pages ----------------------------------------------------------

Tfrm_Custom::Tfrm_Custom(QWidget* parent) : QWidget(parent) {
    InstallSkinHooks();
    pnlToolBar = new TPlovaPanel(this);
    pnlToolBar->setObjectName(QStringLiteral("pnlToolBar"));
    pnlToolBar->SetColor(0x00F5F1EE);
    pnlClient = new TPlovaPanel(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    pnlClient->SetColor(clWhite);
    resize(800, 500);
    // Only the base look can be applied here. Overrides run later through CompleteConstruction,
    // which is deferred in the same way as in the dialog.
    Tfrm_Custom::ApplySkin();
    handle_ = RegisterForm("Tfrm_Custom",
                           [this](uint32_t m, winsys::WPARAM w, winsys::LPARAM l) { return WndProc(m, w, l); });
    QMetaObject::invokeMethod(this, [this] { CompleteConstruction(); }, Qt::QueuedConnection);
}

Tfrm_Custom::~Tfrm_Custom() { UnregisterForm(handle_); }

void Tfrm_Custom::CompleteConstruction() {
    if (!constructionPending_) return;
    constructionPending_ = false;
    ApplySkin();
}

bool Tfrm_Custom::event(QEvent* e) {
    if (e->type() == QEvent::Polish) CompleteConstruction();
    return QWidget::event(e);
}

winsys::LRESULT Tfrm_Custom::WndProc(uint32_t msg, winsys::WPARAM, winsys::LPARAM) {
    if (msg != uint32_t(WM_PORTAL_SKINCHANGED)) return 0;
    ApplySkin();
    return 1;
}

void Tfrm_Custom::ApplySkin() { pnlToolBar->SetColor(basalt::CurrentSkin().gclFormBottomBarColor); }

void Tfrm_Custom::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A hidden bar gives its 30 pixels to the client: an 800 by 500 page has a client of 800 by
    // 470 with the bar and 800 by 500 without. Hiding or showing the bar takes effect here only at
    // the next resize.
    int th = pnlToolBar->isHidden() ? 0 : 30;
    pnlToolBar->setGeometry(0, 0, width(), th);
    pnlClient->setGeometry(0, th, width(), height() - th);
}

Tfrm_CustomEx::Tfrm_CustomEx(QWidget* parent) : Tfrm_Custom(parent) {
    pnlToolResize = new TPlovaPanel(this);
    pnlToolResize->setObjectName(QStringLiteral("pnlToolResize"));
    pnlToolResize->resize(47, 22);
    pnlToolResize->SetColor(14999775);
    pnlToolResize->hide();
    auto mk = [this](const char* name, const char* hint, Glyph g, int x) {
        auto* b = new QPushButton(pnlToolResize);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        b->setToolTip(QString::fromUtf8(hint));
        b->setIcon(QIcon(QPixmap::fromImage(DrawGlyph(g, GlyphState::Down, 15, 15))));
        b->setGeometry(x, 3, 16, 16);
        return b;
    };
    // Shares x = 4 with spToolPageMax; SetPageState shows one and hides the other.
    spToolPageForm = mk("spToolPageForm", "恢复窗口", Glyph::Restore, 4);
    spToolPageForm->hide();
    spToolPageMax = mk("spToolPageMax", "最大化窗口", Glyph::Max, 4);
    spToolPageClose = mk("spToolPageClose", "关闭窗口", Glyph::Close, 26);
    connect(spToolPageMax, &QPushButton::clicked, this, [this] { spToolPageMaxClick(); });
    connect(spToolPageForm, &QPushButton::clicked, this, [this] { spToolPageFormClick(); });
    connect(spToolPageClose, &QPushButton::clicked, this, [this] { spToolPageCloseClick(); });
    pageState_ = 1;
}

// The base must run first, as it sets the bar colour copied here. The base constructor calls its
// own version by name, so this one is not entered before pnlToolResize exists.
void Tfrm_CustomEx::ApplySkin() {
    Tfrm_Custom::ApplySkin();
    pnlToolResize->SetColor(pnlToolBar->Color());
}

void Tfrm_CustomEx::FormResize() {
    if (pnlToolBar->isHidden()) return;
    // The button strip is a sibling of the bar, not its child, so it has to be raised to show on
    // top.
    pnlToolResize->raise();
    // Keeps the strip at the right end: on an 800-pixel bar the 47-pixel strip sits at x = 753.
    pnlToolResize->move(pnlToolBar->width() - pnlToolResize->width(), pnlToolBar->y() + 2);
}

void Tfrm_CustomEx::resizeEvent(QResizeEvent* e) {
    // The base sets the bar's new width, which FormResize then reads.
    Tfrm_Custom::resizeEvent(e);
    FormResize();
}

// The page does not resize itself; it sends the request to the shell and then records the state
// and swaps the buttons.
void Tfrm_CustomEx::spToolPageMaxClick() {
    SendShellMessageStr(WM_PORTAL_TOOLPAGE, "max");
    SetPageState(2);
}

void Tfrm_CustomEx::spToolPageFormClick() {
    SendShellMessageStr(WM_PORTAL_TOOLPAGE, "reset");
    SetPageState(1);
}

void Tfrm_CustomEx::spToolPageCloseClick() {
    // A page closed while maximised first asks the shell to reset, so the shell is not left in the
    // maximised layout.
    if (pageState_ == 2) SendShellMessageStr(WM_PORTAL_TOOLPAGE, "reset");
    close();
}

// State 1 is normal and 2 is maximised. This only records the state and swaps the buttons; telling
// the shell is up to the click handlers. Any other value is stored but leaves the buttons as they
// are.
void Tfrm_CustomEx::SetPageState(int state) {
    pageState_ = state;
    if (state == 1) {
        spToolPageMax->show();
        spToolPageForm->hide();
    } else if (state == 2) {
        spToolPageMax->hide();
        spToolPageForm->show();
    }
}

}  // namespace kit
