// The main window's construction, skin and layout and its geometry; the
// process-wide seams the program and the menus area fill in.
#include "portal/kit/window_drag.h"
#include "portal/kit/zoom_form.h"
#include "portal/shell/agent/agent_helper.h"
#include "portal/shell/frame/mainframe_env_update.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/frame/mainframe_skin.h"
#include "portal/shell/guide/fun_navigation.h"
#include "portal/shell/guide/main_guides.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QWindowStateChangeEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>

#include "contracts/portal/view_module_exports.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/lumaskin/controls.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/copydata_ipc.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "portal/kit/kit_skin.h"
#include "portal/kit/plova_image_button.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/container_views.h"
#include "portal/shell/notice/bulletin_form.h"
#include "portal/shell/frame/mainframe_drag.h"
#include "portal/shell/frame/mainframe_splitter.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "portal/shell/pubroutines/shell_log.h"

namespace harrowport {

namespace {

std::mutex g_mainFrameSeamMutex;
TMainFramePartMakers& MainFramePartSlot() {
    static TMainFramePartMakers makers;
    return makers;
}
TMainFrameRequests& MainFrameRequestSlot() {
    static TMainFrameRequests requests;
    return requests;
}
TMainFrameMenuHooks& MainFrameMenuHookSlot() {
    static TMainFrameMenuHooks hooks;
    return hooks;
}
std::atomic<bool> g_mainCloseEnabled{true};
std::string g_mainFrameHelpHtml;

}  // namespace

void SetMainFramePartMakers(TMainFramePartMakers makers) {
    std::lock_guard lock(g_mainFrameSeamMutex);
    MainFramePartSlot() = std::move(makers);
}
const TMainFramePartMakers& GetMainFramePartMakers() {
    std::lock_guard lock(g_mainFrameSeamMutex);
    return MainFramePartSlot();
}
Tfrm_MainFrame* CurrentMainFrameForm() {
    IMainFrameWindow* frame = GetMainFrame();
    return frame ? dynamic_cast<Tfrm_MainFrame*>(frame) : nullptr;
}

void SetMainFrameRequests(TMainFrameRequests requests) {
    std::lock_guard lock(g_mainFrameSeamMutex);
    MainFrameRequestSlot() = std::move(requests);
}
const TMainFrameRequests& GetMainFrameRequests() {
    std::lock_guard lock(g_mainFrameSeamMutex);
    return MainFrameRequestSlot();
}

namespace {

struct TWebShowRequests {
    std::mutex m;
    uint64_t next = 1;
    std::map<uint64_t, TWebShowRequest> pending;
};
TWebShowRequests& WebShowRequests() {
    static TWebShowRequests r;
    return r;
}

// A link of the status line and the path row: blue, underlined and orange
// under the mouse, a click runs its action.
class TFrameLinkLabel : public QLabel {
public:
    TFrameLinkLabel(const QString& text, const char* name, QWidget* parent) : QLabel(text, parent) {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
        SetHover(false);
    }
    std::function<void()> OnClick;

protected:
    void enterEvent(QEnterEvent*) override { SetHover(true); }
    void leaveEvent(QEvent*) override { SetHover(false); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick) OnClick();
    }

private:
    // Hover 2454271 and rest 13404160 in the Windows colour order.
    void SetHover(bool on) {
        setStyleSheet(QString("color: %1; text-decoration: %2;")
                          .arg(vcl::ToQColor(on ? 2454271 : 13404160).name(), on ? "underline" : "none"));
    }
};

QLabel* MainFrameSeparator(const char* name, QWidget* parent) {
    auto* l = new QLabel("|", parent);
    l->setObjectName(name);
    l->setStyleSheet("color: #9aa9b8;");
    return l;
}

// A page button with its normal and hover pictures from the installation's
// Image/Frame folder.
kit::TPNGImageButtonEx* MainFramePageButton(const char* name, const char* hint, const char* picture, QWidget* parent) {
    auto* b = new kit::TPNGImageButtonEx(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setFixedSize(16, 16);
    b->setCursor(Qt::PointingHandCursor);
    const std::string folder = winsys::ToNativePath(basalt::GetAppPath() + "Image/Frame/");
    b->PngImg().LoadFromFile(folder + picture + ".png");
    b->PngOver().LoadFromFile(folder + picture + "_hot.png");
    b->PngDown().LoadFromFile(folder + picture + "_hot.png");
    return b;
}

// Keeps a panel over its parent's whole client area.
class TOverlayFollower : public QObject {
public:
    TOverlayFollower(QWidget* overlay, QWidget* under) : QObject(overlay), overlay_(overlay) {
        under->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) overlay_->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

private:
    QWidget* overlay_;
};

// The help pane's title row is its splitter: dragging it up or down sizes
// the pane below it while the pane is open.
class THelpSplitterDrag : public QObject {
public:
    THelpSplitterDrag(QWidget* title, QWidget* pane, std::function<bool(int)> canResize)
        : QObject(title), title_(title), pane_(pane), canResize_(std::move(canResize)) {
        title->installEventFilter(this);
        title->setMouseTracking(true);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        const bool open = pane_->isVisibleTo(pane_->parentWidget());
        switch (event->type()) {
            case QEvent::MouseMove: {
                auto* e = static_cast<QMouseEvent*>(event);
                title_->setCursor(open ? Qt::SplitVCursor : Qt::ArrowCursor);
                if (!dragging_) return false;
                const int height = pressHeight_ - (qRound(e->globalPosition().y()) - pressY_);
                if (height >= 0 && height != pane_->height() && canResize_(height)) pane_->setFixedHeight(height);
                return true;
            }
            case QEvent::MouseButtonPress: {
                auto* e = static_cast<QMouseEvent*>(event);
                if (e->button() != Qt::LeftButton || !open) return false;
                dragging_ = true;
                pressY_ = qRound(e->globalPosition().y());
                pressHeight_ = pane_->height();
                return false;
            }
            case QEvent::MouseButtonRelease: dragging_ = false; return false;
            default: return false;
        }
    }

private:
    QWidget* title_;
    QWidget* pane_;
    std::function<bool(int)> canResize_;
    bool dragging_ = false;
    int pressY_ = 0, pressHeight_ = 0;
};

constexpr int kFrameEdgeWidth = 3;

// The edge panel: over its 3-pixel rim the cursor shows the side, and a press
// there resizes the window from that side while it is not maximised.
class TFrameEdgePanel : public QWidget {
public:
    TFrameEdgePanel(Tfrm_MainFrame* frame, QWidget* parent) : QWidget(parent), frame_(frame) {
        setObjectName("pnlAppEdge");
        setMouseTracking(true);
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet("#pnlAppEdge { background: white; }");
    }

protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        if (frame_->WindowStateByte() != 0) return;
        const QPoint p = e->position().toPoint();
        setCursor(CursorOfHitCode(EdgeHitTest(p.x(), p.y(), width(), height())));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || frame_->WindowStateByte() != 0) return;
        const QPoint p = e->position().toPoint();
        const Qt::Edges edges = EdgesOfHitCode(EdgeHitTest(p.x(), p.y(), width(), height()));
        if (edges) kit::StartWindowDrag(frame_, e->globalPosition().toPoint(), edges);
    }

private:
    Tfrm_MainFrame* frame_;
};

// The left column's QR-code picture: a click runs the window's QR-code
// function, and the cursor over it is the hand while there is one.
class TEwmImageClick : public QObject {
public:
    TEwmImageClick(QWidget* image, Tfrm_MainFrame* frame) : QObject(image), frame_(frame) {
        image->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* image = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
            if (frame_->EwmFuncCode.empty()) image->unsetCursor();
            else image->setCursor(Qt::PointingHandCursor);
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                   image->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            frame_->imgERWMClick();
        }
        return false;
    }

private:
    Tfrm_MainFrame* frame_;
};

// F1 anywhere in the window runs the installation's help function and goes
// no further: the window sees the key before its controls do.
class TFrameHelpKey : public QObject {
public:
    explicit TFrameHelpKey(Tfrm_MainFrame* frame) : QObject(frame), frame_(frame) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
            static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != frame_) return false;
        frame_->ShowAppHelp();
        return true;
    }

private:
    Tfrm_MainFrame* frame_;
};

// Keeps a panel at its parent's top (or bottom) right corner, in front.
class TCornerFollower : public QObject {
public:
    TCornerFollower(QWidget* panel, QWidget* under) : QObject(panel), panel_(panel) { under->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            auto* under = static_cast<QWidget*>(watched);
            // With the tabs at the bottom the buttons go down with them.
            const bool below = panel_->property(kTabsBelowProperty).toBool();
            panel_->move(under->width() - panel_->width(), below ? under->height() - panel_->height() : 0);
            panel_->raise();
        }
        return false;
    }

private:
    QWidget* panel_;
};

}  // namespace

uint64_t RegisterWebShowRequest(TWebShowRequest request) {
    TWebShowRequests& r = WebShowRequests();
    std::lock_guard lock(r.m);
    const uint64_t id = r.next++;
    r.pending.emplace(id, std::move(request));
    return id;
}

bool TakeWebShowRequest(uint64_t id, TWebShowRequest& request) {
    TWebShowRequests& r = WebShowRequests();
    std::lock_guard lock(r.m);
    auto it = r.pending.find(id);
    if (it == r.pending.end()) return false;
    request = std::move(it->second);
    r.pending.erase(it);
    return true;
}

void SetMainFrameMenuHooks(TMainFrameMenuHooks hooks) {
    std::lock_guard lock(g_mainFrameSeamMutex);
    MainFrameMenuHookSlot() = std::move(hooks);
}
TMainFrameMenuHooks GetMainFrameMenuHooks() {
    std::lock_guard lock(g_mainFrameSeamMutex);
    return MainFrameMenuHookSlot();
}

bool Tfrm_MainFrame::RunMenuMessage(uintptr_t code, const std::string& text) {
    const TMainFrameMenuHooks hooks = GetMainFrameMenuHooks();
    if (!hooks.menuMessage) {
        LogDebugText("菜单消息" + std::to_string(code) + "：程序未提供主窗口菜单");
        return false;
    }
    hooks.menuMessage(*this, code, text);
    return true;
}

bool Tfrm_MainFrame::RunMessageLink(TMessageLinkMoment moment, const std::string& params) {
    const TMainFrameMenuHooks hooks = GetMainFrameMenuHooks();
    if (!hooks.messageLink) {
        LogDebugText("消息中心连接：程序未提供主窗口菜单");
        return false;
    }
    hooks.messageLink(*this, moment, params);
    return true;
}

void SetHelpHtml(const std::string& name) {
    std::lock_guard lock(g_mainFrameSeamMutex);
    g_mainFrameHelpHtml = QString::fromStdString(name).left(50).toStdString();
}
std::string GetHelpHtml() {
    std::lock_guard lock(g_mainFrameSeamMutex);
    return g_mainFrameHelpHtml;
}

void SetMainCloseEnabled(bool enabled) { g_mainCloseEnabled = enabled; }
bool IsMainCloseEnabled() { return g_mainCloseEnabled; }

std::unique_ptr<IMainFrameWindow> CreateTfrmMainFrame(const TMainFrameHooks& hooks) {
    return std::make_unique<Tfrm_MainFrame>(hooks);
}

Tfrm_MainFrame::Tfrm_MainFrame(TMainFrameHooks hooks) : hooks_(std::move(hooks)) {
    LogDebugText("begin Tfrm_MainFrame.FormCreate.");
    setObjectName("frm_MainFrame");
    setAttribute(Qt::WA_DeleteOnClose, false);
    std::string title;
    GetAppTitle(title);
    setWindowTitle(QString::fromStdString(title));
    setWindowFlag(Qt::FramelessWindowHint, true);
    TerminateProgram = [](int code) { std::_Exit(code); };
    WorkArea = [] {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    };
    // Closing waits for the first load of a sub-application (the post-show
    // initialisation sets the flag again when that load ends).
    SetMainCloseEnabled(false);

    const std::string frameCode = orvix::GetFrameAppCode();
    const QRect work = WorkArea();
    const TFrameRect b = MainFrameCreateBounds({work.left(), work.top(), work.width(), work.height()}, frameCode);
    setGeometry(b.left, b.top, b.width, b.height);
    UpdateMinimumSize();

    multiTab_ = orvix::GetSysConfigParam("SysCofig", "MultiTab", "0") == "1";
    returnParentForm_ = multiTab_ && orvix::GetSysConfigParam("SysCofig", "ReturnParentForm", "0") == "1";
    BuildControls();
    new TFrameHelpKey(this);
    ZoomDrag = new kit::TZoomForm(this);
    ZoomDrag->Attach(pnl_all);
    // The home page owns the first record.
    auto home = std::make_unique<TFormTabRecord>();
    tabs_.push_back(std::move(home));
    pcWindowsChange();
    ApplyFrameSkin();
    SetHomeCaption("首页");
    // The telephone and registration links show only when configured.
    const QString tel = QString::fromStdString(orvix::GetSysConfigParam("individuation", "TelMe", ""));
    lblTelMe->setText(tel);
    lblTelMe->setVisible(!tel.isEmpty());
    const QString reg = QString::fromStdString(orvix::GetSysConfigParam("individuation", "realNameReg", ""));
    lblReg->setText(reg);
    lblReg->setVisible(!reg.isEmpty());

    std::string micro;
    if (const basalt::MicroPortalInfo* m = basalt::GetMicroPortalInfo()) micro = m->appCode;
    EwmFuncCode = basalt::GetSubAppIndividuationParam(micro, "FuncEWMFuncCode", "");
    const std::string span = basalt::GetSubAppIndividuationParam(micro, "CheckSpanDay", "15");
    checkSpanDays_ = MainFrameIntDef(span, 15);
    checkTimeIntervalMs_ = MainFrameIntDef(basalt::GetSubAppIndividuationParam(micro, "checkTimeInterval", "15"), 15) *
                           1000;
    tmrcheckSvrTime->setInterval(checkTimeIntervalMs_);
    // The window opens maximised when it was left maximised.
    if (basalt::GetSubAppUserConfigParam("", "MainView", "MaxWindowState", "0") == "1") ToggleMaximize();
    if (portal::TDataVO* vo = basalt::GetMainFrameDataVO()) {
        LaunchAppHandle = MainFrameIntDef(vo->getStringParameter("DLCS_apphandle", "0"), 0);
        LaunchHostHandle = MainFrameIntDef(vo->getStringParameter("DLCS_hosthandle", "0"), 0);
    }

    InstallQtMessagePump();
    handle_ = winsys::CreateWindowHandle(kMainFrameClassName, title,
                                         [this](winsys::HWND, uint32_t msg, winsys::WPARAM w, winsys::LPARAM l) {
                                             return WndProc(msg, w, l);
                                         });
    std::string error;
    if (!winsys::PublishWindow(handle_, &error)) LogDebugText("main frame not published: " + error);
    basalt::SetMainFrameHandle(handle_);
    // The page panel is the main window's parent form for the modules.
    clientHandle_ = winsys::CreateWindowHandle("TPanel", "", [](winsys::HWND, uint32_t, winsys::WPARAM, winsys::LPARAM) {
        return winsys::LRESULT{0};
    });
    pnl_Client->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(clientHandle_));
    basalt::SetgsMainFrameParentForm(clientHandle_);
    SetViewHost(this);
    // A module's CloseALLOtherForm closes every business tab but the active one.
    basalt::SetCloseOtherFormsRoutine([this] { CloseTabsExcept(CurFuncCode()); });
    RegisterMainFrame(this);
    // Progress windows disable this window and centre on it; the kit's
    // dialogs take it as their owner.
    kit::SetApplicationWindow(this);
    std::string areaCode;
    GetAppFrameWork().GetAreaCode(areaCode);
    InitEnvUpdate(areaCode);
    StartTavrinDiskMonitor();
    LogDebugText("End Tfrm_MainFrame.FormCreate.");
}

Tfrm_MainFrame::~Tfrm_MainFrame() {
    ForgetMainFrame(this);
    if (kit::ApplicationWindow() == this) kit::SetApplicationWindow(nullptr);
    guide::FreeMainGuides();
    // The notice form goes with the window it serves, the bulletin module's
    // forms on it first.
    if (BulletinFormExists()) {
        CloseDockedBulletin();
        GetBulletinForm()->FreeEmbeddedForms();
        FreeBulletinForm();
    }
    if (GetViewHost() == this) {
        SetViewHost(nullptr);
        basalt::SetCloseOtherFormsRoutine({});
    }
    if (basalt::GetMainFrameHandle() == handle_) basalt::SetMainFrameHandle(0);
    if (handle_) winsys::DestroyWindowHandle(handle_);
    if (basalt::GetgsMainFrameParentForm() == clientHandle_) basalt::SetgsMainFrameParentForm(0);
    if (clientHandle_) winsys::DestroyWindowHandle(clientHandle_);
    if (pcWindows) pcWindows->ChangeEventAttached = false;
    // The hosted forms are their modules': they leave the window before its
    // pages go, so that freeing the window frees none of them.
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) ReleaseTabForm(i);
    ReleaseFrmView(pnl_Client);
}

void Tfrm_MainFrame::BuildControls() {
    pnl_all = new QWidget(this);
    pnl_all->setObjectName("pnl_all");
    setCentralWidget(pnl_all);
    auto* all = new QVBoxLayout(pnl_all);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);

    pnlBannerArea = new QWidget(pnl_all);
    pnlBannerArea->setObjectName("pnlBannerArea");
    pnlBannerArea->setFixedHeight(89);
    new QHBoxLayout(pnlBannerArea);
    pnlBannerArea->layout()->setContentsMargins(0, 0, 0, 0);
    all->addWidget(pnlBannerArea);
    BuildBanner();

    // The white edge round the caption strip and the body: the borderless
    // window's handle for resizing.
    // The skin's border round the body (no border unless the skin gives one).
    pnlBoarder = new QWidget(pnl_all);
    pnlBoarder->setObjectName("pnlBoarder");
    pnlBoarder->setAttribute(Qt::WA_StyledBackground, true);
    auto* boarder = new QVBoxLayout(pnlBoarder);
    boarder->setContentsMargins(0, 0, 0, 0);
    all->addWidget(pnlBoarder, 1);
    auto* edge = new TFrameEdgePanel(this, pnlBoarder);
    pnlAppEdge = edge;
    auto* edgeLayout = new QVBoxLayout(pnlAppEdge);
    edgeLayout->setContentsMargins(kFrameEdgeWidth, kFrameEdgeWidth, kFrameEdgeWidth, kFrameEdgeWidth);
    edgeLayout->setSpacing(0);
    boarder->addWidget(pnlAppEdge, 1);

    pnlAppCaption = new QWidget(pnlAppEdge);
    pnlAppCaption->setObjectName("pnlAppCaption");
    pnlAppCaption->setFixedHeight(25);
    auto* cap = new QHBoxLayout(pnlAppCaption);
    cap->setContentsMargins(4, 0, 4, 0);
    lblAppUserInfo = new QLabel(pnlAppCaption);
    lblAppUserInfo->setObjectName("lblAppUserInfo");
    cap->addWidget(lblAppUserInfo, 1);
    pnlAppCaption->hide();
    edgeLayout->addWidget(pnlAppCaption);

    pnl_Body = new QWidget(pnlAppEdge);
    pnl_Body->setObjectName("pnl_Body");
    auto* body = new QHBoxLayout(pnl_Body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    edgeLayout->addWidget(pnl_Body, 1);

    pnlBroswer = new QWidget(pnl_Body);
    pnlBroswer->setObjectName("pnlBroswer");
    pnlBroswer->hide();
    new TOverlayFollower(pnlBroswer, pnl_Body);

    pnl_ListBox = new QWidget(pnl_Body);
    pnl_ListBox->setObjectName("pnl_ListBox");
    pnl_ListBox->setFixedWidth(195);
    auto* list = new QVBoxLayout(pnl_ListBox);
    list->setContentsMargins(0, 0, 0, 0);
    const TMainFramePartMakers makers = GetMainFramePartMakers();
    LeftMenu = makers.makeLeftMenu ? makers.makeLeftMenu(pnl_ListBox) : nullptr;
    if (!LeftMenu) {
        LeftMenu = new QWidget(pnl_ListBox);
        LeftMenu->setObjectName("mnbrLeftMenu");
    }
    list->addWidget(LeftMenu, 1);
    if (auto* ewm = LeftMenu->findChild<QWidget*>("imgERWM")) new TEwmImageClick(ewm, this);
    body->addWidget(pnl_ListBox);
    // The bar beside the column and its fold arrow over it.
    AppSplitter = new TAppSplitter(pnl_Body);
    AppSplitter->Column = pnl_ListBox;
    AppSplitter->CanResize = [this](int width) { return AppSplitterCanResize(width); };
    AppSplitter->Moved = [this] { AppSplitterMoved(); };
    body->addWidget(AppSplitter);
    AppSplitterArrow = new TSplitterArrow(pnl_Body);
    AppSplitterArrow->OnClick = [this] { AppSplitterArrowClick(); };

    pnl_ClientParent = new QWidget(pnl_Body);
    pnl_ClientParent->setObjectName("pnl_ClientParent");
    auto* client = new QVBoxLayout(pnl_ClientParent);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    body->addWidget(pnl_ClientParent, 1);

    pnlTools = new QWidget(pnl_ClientParent);
    pnlTools->setObjectName("pnlTools");
    auto* tools = new QVBoxLayout(pnlTools);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(0);
    client->addWidget(pnlTools, 1);

    pnlNavBar = new QWidget(pnlTools);
    pnlNavBar->setObjectName("pnlNavBar");
    pnlNavBar->setFixedHeight(26);
    auto* nav = new QHBoxLayout(pnlNavBar);
    nav->setContentsMargins(8, 0, 8, 0);
    // The way home: every business page closes and the path empties.
    auto* home = new TFrameLinkLabel("首页", "lblNavHome", pnlNavBar);
    home->OnClick = [this] { lblNavHomeClick(); };
    lblNavHome = home;
    nav->addWidget(lblNavHome);
    pnlNavFuncMenusArea = new QWidget(pnlNavBar);
    pnlNavFuncMenusArea->setObjectName("pnlNavFuncMenusArea");
    new QHBoxLayout(pnlNavFuncMenusArea);
    pnlNavFuncMenusArea->layout()->setContentsMargins(0, 0, 0, 0);
    nav->addWidget(pnlNavFuncMenusArea, 1);
    pnlRightUser = new QWidget(pnlNavBar);
    pnlRightUser->setObjectName("pnlRightUser");
    auto* user = new QHBoxLayout(pnlRightUser);
    user->setContentsMargins(0, 0, 0, 0);
    lblUsr = new QLabel(pnlRightUser);
    lblUsr->setObjectName("lblUsr");
    lblCurTime = new QLabel(pnlRightUser);
    lblCurTime->setObjectName("lblCurTime");
    user->addWidget(lblUsr);
    user->addWidget(lblCurTime);
    pnlRightUser->hide();
    nav->addWidget(pnlRightUser);
    auto* close = new QPushButton("关闭", pnlNavBar);
    close->setObjectName("pngbtnPageClose");
    close->setToolTip("关闭当前业务窗口");
    QObject::connect(close, &QPushButton::clicked, this, [this] { pmuiCloseModuleFormClick(); });
    pngbtnPageClose = close;
    nav->addWidget(close);
    pngbtnPageMax = MainFramePageButton("pngbtnPageMax", "最大化", "page_max", pnlNavBar);
    pngbtnPageMax->OnClick = [this](QObject*) { pngbtnPageMaxClick(); };
    pngbtnPageReset = MainFramePageButton("pngbtnPageReset", "还原", "page_restore", pnlNavBar);
    pngbtnPageReset->OnClick = [this](QObject*) { pngbtnPageResetClick(); };
    pngbtnPageReset->hide();
    nav->addWidget(pngbtnPageMax);
    nav->addWidget(pngbtnPageReset);
    tools->addWidget(pnlNavBar);

    pnl_MultTab = new QWidget(pnlTools);
    pnl_MultTab->setObjectName("pnl_MultTab");
    auto* multTab = new QVBoxLayout(pnl_MultTab);
    multTab->setContentsMargins(0, 0, 0, 0);
    pcWindows = new lumaskin::TLumaskinPageControlSP(pnl_MultTab);
    pcWindows->setObjectName("pcWindows");
    pcWindows->setToolTip("双击鼠标左键可以关闭当前业务窗口");
    pcWindows->SetShowTabCloseButton(true);
    multTab->addWidget(pcWindows);
    tools->addWidget(pnl_MultTab, 1);
    // The page buttons at the right end of the tab strip, kept there on
    // every resize of the strip.
    pnl_status = new QWidget(pnl_MultTab);
    pnl_status->setObjectName("pnl_status");
    pnl_status->setFixedSize(43, 33);
    auto* statusRow = new QHBoxLayout(pnl_status);
    statusRow->setContentsMargins(0, 9, 12, 8);
    PNGImageButtonEx3 = MainFramePageButton("PNGImageButtonEx3", "最大化", "page_max", pnl_status);
    PNGImageButtonEx3->OnClick = [this](QObject*) { pngbtnPageMaxClick(); };
    PNGImageButtonEx2 = MainFramePageButton("PNGImageButtonEx2", "还原", "page_restore", pnl_status);
    PNGImageButtonEx2->OnClick = [this](QObject*) { pngbtnPageResetClick(); };
    PNGImageButtonEx2->hide();
    statusRow->addStretch(1);
    statusRow->addWidget(PNGImageButtonEx3);
    statusRow->addWidget(PNGImageButtonEx2);
    new TCornerFollower(pnl_status, pnl_MultTab);
    // The page buttons lie over the strip's right end: an empty corner of
    // their width keeps the tabs and the strip's arrows clear of them.
    auto* corner = new QWidget(pcWindows);
    corner->setObjectName("pnlTabCorner");
    auto* room = new QHBoxLayout(corner);
    room->setContentsMargins(0, 0, 0, 0);
    room->addSpacing(pnl_status->width());
    pcWindows->setCornerWidget(corner, Qt::TopRightCorner);

    // The home page hosts the client area; business forms get pages of their own.
    auto* first = pcWindows->AddPage("首页");
    first->setObjectName("tsFirstPage");
    pcWindows->SetPageCloseButtonVisible(0, false);
    tsFirstPage = first;
    auto* firstLayout = new QVBoxLayout(first);
    firstLayout->setContentsMargins(0, 0, 0, 0);
    pnl_Client = new QWidget(first);
    pnl_Client->setObjectName("pnl_Client");
    pnl_Client->setAttribute(Qt::WA_StyledBackground, true);
    pnl_Client->setStyleSheet("#pnl_Client { background: white; }");
    new QVBoxLayout(pnl_Client);
    pnl_Client->layout()->setContentsMargins(0, 0, 0, 0);
    firstLayout->addWidget(pnl_Client, 1);
    // The help pane: a title row with its toggle, shown while the active
    // tab has help, and below it the pane with the help browser.
    pnlHelpTitle = new QWidget(pnl_ClientParent);
    pnlHelpTitle->setObjectName("pnlHelpTitle");
    pnlHelpTitle->setFixedHeight(24);
    auto* helpTitle = new QHBoxLayout(pnlHelpTitle);
    helpTitle->setContentsMargins(46, 0, 8, 0);
    helpTitle->addWidget(new QLabel("帮助信息", pnlHelpTitle), 1);
    tbtnHelp = new QPushButton(pnlHelpTitle);
    tbtnHelp->setObjectName("tbtnHelp");
    QObject::connect(tbtnHelp, &QPushButton::clicked, this, [this] { tbtnHelpClick(); });
    helpTitle->addWidget(tbtnHelp);
    pnlHelpTitle->hide();
    client->addWidget(pnlHelpTitle);
    pnlHelpInfo = new QWidget(pnl_ClientParent);
    pnlHelpInfo->setObjectName("pnlHelpInfo");
    pnlHelpInfo->setFixedHeight(172);
    auto* helpBody = new QVBoxLayout(pnlHelpInfo);
    helpBody->setContentsMargins(0, 0, 0, 0);
    const TMainFramePartMakers helpMakers = GetMainFramePartMakers();
    wbHelp = helpMakers.makeHelpBrowser ? helpMakers.makeHelpBrowser(pnlHelpInfo) : nullptr;
    if (!wbHelp) wbHelp = new QLabel(pnlHelpInfo);
    wbHelp->setObjectName("wbHelp");
    helpBody->addWidget(wbHelp);
    pnlHelpInfo->hide();
    client->addWidget(pnlHelpInfo);
    new THelpSplitterDrag(pnlHelpTitle, pnlHelpInfo, [this](int height) { return HelpSplitterCanResize(height); });

    pcWindows->OnChange = [this] { pcWindowsChange(); };
    pcWindows->OnTabClose = [this](int index, bool& allow) { pcWindowsTabClose(index, allow); };
    pcWindows->OnTabDblClick = [this](int) {
        bool allow = false;
        pcWindowsTabClose(pcWindows->ActivePageIndex(), allow);
    };
    popModuleWindows = new QMenu(this);
    popModuleWindows->setObjectName("popModuleWindows");
    QAction* closeOne = popModuleWindows->addAction("关闭");
    closeOne->setObjectName("pmuiCloseModuleForm");
    QObject::connect(closeOne, &QAction::triggered, this, [this] { pmuiCloseModuleFormClick(); });
    popModuleWindows->addSeparator()->setObjectName("N4");
    QAction* closeAll = popModuleWindows->addAction("关闭所有窗口");
    closeAll->setObjectName("pmuiCloseAllModuleForm");
    QObject::connect(closeAll, &QAction::triggered, this, [this] {
        pmuiCloseAllModuleFormClick();
        pcWindowsChange();
    });
    QAction* closeOthers = popModuleWindows->addAction("关闭所有其他窗口");
    closeOthers->setObjectName("pmuiCloseOthers");
    QObject::connect(closeOthers, &QAction::triggered, this, [this] { pmuiCloseOthersClick(); });
    // A right press on a tab brings it to the front first, so that the menu
    // acts on the tab pressed.
    pcWindows->OnMouseDown = [this](Qt::MouseButton button, int x, int y) {
        if (button != Qt::RightButton) return;
        const int i = pcWindows->TabAtPos(x, y);
        if (i >= 0 && i != pcWindows->ActivePageIndex()) pcWindows->SetActivePageIndex(i);
        popModuleWindows->popup(pcWindows->mapToGlobal(QPoint(x, y)));
    };

    pnlAppStatusBar = new QWidget(pnl_all);
    pnlAppStatusBar->setObjectName("pnlAppStatusBar");
    pnlAppStatusBar->setFixedHeight(25);
    auto* status = new QHBoxLayout(pnlAppStatusBar);
    status->setContentsMargins(8, 0, 8, 0);
    imgFootLogo = new QLabel(pnlAppStatusBar);
    imgFootLogo->setObjectName("imgFootLogo");
    lbl_qymc_bottom = new QLabel("企业名称", pnlAppStatusBar);
    lbl_qymc_bottom->setObjectName("lbl_qymc_bottom");
    // A long company line gives way to the status text and the links at its
    // right (it is cut there, whole in its tip) instead of running under them.
    lbl_qymc_bottom->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblAppStatusBar = new QLabel(pnlAppStatusBar);
    lblAppStatusBar->setObjectName("lblAppStatusBar");
    lblAppStatusBar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The links: the registration (shown when configured), help, about,
    // log out and exit, each with the separator that follows it.
    auto link = [this](const char* text, const char* name, std::function<void()> onClick) {
        auto* l = new TFrameLinkLabel(text, name, pnlAppStatusBar);
        l->OnClick = std::move(onClick);
        return l;
    };
    // The device's safe eject, shown only on the device with its panel.
    lblPopTavrin = link("拔出U盘", "lblPopTavrin", [this] { lblPopTavrinClick(); });
    lblPopTavrin->hide();
    lblTelMe = new QLabel(pnlAppStatusBar);
    lblTelMe->setObjectName("lblTelMe");
    lblTelMe->hide();
    lblReg = link("实名注册", "lblReg", [this] { lblRegClick(); });
    lblReg->hide();
    lblPopupAffiche = link("通知公告", "lblPopupAffiche", [this] {
        std::string error;
        if (!GetAppFrameWork().ShowBulletinForm(this, error, true) && !error.empty()) basalt::InfoMsgBox(error);
    });
    lblHelp = link("帮助", "lblHelp", [this] { ShowAppHelp(); });
    lblSeparate2 = MainFrameSeparator("lblSeparate2", pnlAppStatusBar);
    lblAbout = link("关于", "lblAbout", [this] { ShowAppAbout(); });
    lblSeparate3 = MainFrameSeparator("lblSeparate3", pnlAppStatusBar);
    lblLongOut = link("注销", "lblLongOut", [this] { Logout(); });
    lblSeparate4 = MainFrameSeparator("lblSeparate4", pnlAppStatusBar);
    lblExit = link("退出", "lblExit", [this] { M_ExitClick(); });
    status->setSpacing(10);
    status->addWidget(imgFootLogo);
    status->addWidget(lbl_qymc_bottom, 1);
    status->addWidget(lblAppStatusBar);
    // The eject link, when shown, stands right of the telephone and the
    // registration links, as the resize places it.
    for (QWidget* w : std::initializer_list<QWidget*>{lblTelMe, lblReg, lblPopTavrin, lblPopupAffiche, lblHelp, lblSeparate2,
                                                      lblAbout, lblSeparate3, lblLongOut, lblSeparate4, lblExit})
        status->addWidget(w);
    all->addWidget(pnlAppStatusBar);

    tm_LoadDefault = new QTimer(this);
    tm_LoadDefault->setObjectName("tm_LoadDefault");
    tm_LoadDefault->setSingleShot(true);
    tm_LoadDefault->setInterval(15);
    QObject::connect(tm_LoadDefault, &QTimer::timeout, this, [this] { tm_LoadDefaultTimer(); });
    tmrcheckSvrTime = new QTimer(this);
    tmrcheckSvrTime->setObjectName("tmrcheckSvrTime");
    tmrcheckSvrTime->setSingleShot(true);
    QObject::connect(tmrcheckSvrTime, &QTimer::timeout, this, [this] { tmrcheckSvrTimeTimer(); });
    tmrTime = new QTimer(this);
    tmrTime->setObjectName("tmrTime");
    tmrTime->setInterval(1000);
    QObject::connect(tmrTime, &QTimer::timeout, this, [this] { ShowWelcomeAndTime(); });
}

QWidget* Tfrm_MainFrame::MakeBannerOfClass(const std::string& className) {
    const TMainFramePartMakers makers = GetMainFramePartMakers();
    if (!makers.makeBanner) return nullptr;
    QWidget* banner = nullptr;
    if (!className.empty()) banner = makers.makeBanner(className, pnlBannerArea);
    if (banner) {
        bannerClass_ = className;
    } else {
        banner = makers.makeBanner(kMainFrameStandardBanner, pnlBannerArea);
        if (banner) bannerClass_ = kMainFrameStandardBanner;
    }
    return banner;
}

void Tfrm_MainFrame::BuildBanner() {
    std::string cls;
    if (portal::TDataVO* vo = basalt::GetMainFrameDataVO()) cls = vo->getStringParameter("AppBannerClass", "");
    Banner = MakeBannerOfClass(cls);
    if (!Banner) {
        // No banner classes are registered: a plain header keeps the place
        // and the upper company label.
        Banner = new QWidget(pnlBannerArea);
        Banner->setObjectName(kMainFrameStandardBanner);
        bannerClass_.clear();
        auto* row = new QHBoxLayout(Banner);
        row->setContentsMargins(16, 0, 16, 0);
        auto* title = new QLabel(windowTitle(), Banner);
        title->setObjectName("lblBannerTitle");
        QFont f = title->font();
        f.setPointSize(16);
        f.setBold(true);
        title->setFont(f);
        row->addWidget(title);
        row->addStretch(1);
        lbl_qymc_top = new QLabel(Banner);
        lbl_qymc_top->setObjectName("lbl_qymc_top");
        row->addWidget(lbl_qymc_top);
        Banner->setStyleSheet(MainFrameColorSheet("QWidget", 0x00B0661C) + " QLabel { color: white; }");
        Banner->setAttribute(Qt::WA_StyledBackground, true);
    }
    if (!lbl_qymc_top) lbl_qymc_top = Banner->findChild<QLabel*>("lbl_qymc_top");
    pnlBannerArea->layout()->addWidget(Banner);
}

QWidget* Tfrm_MainFrame::GetAppBanner(const std::string& className) {
    auto same = [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
    };
    const std::string wanted = className.empty() ? std::string(kMainFrameStandardBanner) : className;
    if (Banner && !bannerClass_.empty() && same(bannerClass_, wanted)) return Banner;
    const std::string shown = bannerClass_;
    QWidget* made = MakeBannerOfClass(wanted);
    if (!made) {
        bannerClass_ = shown;
        return shown.empty() ? nullptr : Banner;
    }
    if (Banner && !shown.empty() && same(shown, bannerClass_)) {
        // An unknown class fell back to the class already shown.
        made->hide();
        made->deleteLater();
        return Banner;
    }
    const QString companyText = lbl_qymc_top ? lbl_qymc_top->text() : QString();
    if (Banner) {
        pnlBannerArea->layout()->removeWidget(Banner);
        Banner->hide();
        // The old banner may be inside one of its own handlers.
        Banner->deleteLater();
    }
    Banner = made;
    lbl_qymc_top = Banner->findChild<QLabel*>("lbl_qymc_top");
    if (lbl_qymc_top) lbl_qymc_top->setText(companyText);
    GiveBannerCompany();
    pnlBannerArea->layout()->addWidget(Banner);
    Banner->setEnabled(LeftMenuEnabled);
    Banner->show();
    return Banner;
}

bool Tfrm_MainFrame::AppSplitterCanResize(int newWidth) const { return newWidth <= 300; }

bool Tfrm_MainFrame::HelpSplitterCanResize(int newHeight) const { return newHeight < 173; }

void Tfrm_MainFrame::PositionArrow() {
    if (!AppSplitter || !AppSplitterArrow) return;
    AppSplitterArrow->raise();
    const double top = AppSplitter->y() + (AppSplitter->height() - AppSplitterArrow->height()) / 2.0;
    AppSplitterArrow->move(AppSplitter->x(), static_cast<int>(std::lrint(top)));
}

void Tfrm_MainFrame::AppSplitterMoved() {
    GetAppFrameWork().AlignBulletinForm();
    PositionArrow();
}

void Tfrm_MainFrame::AppSplitterArrowClick() {
    try {
        LeftPaneExpanded = !LeftPaneExpanded;
        AppSplitterArrow->Expanded = LeftPaneExpanded;
        AppSplitterArrow->update();
        pnl_ListBox->setVisible(LeftPaneExpanded);
        QApplication::processEvents();
        PositionArrow();
    } catch (...) {
    }
}

QLabel* Tfrm_MainFrame::NewNavPathLink(const QString& display) {
    auto* link = new TFrameLinkLabel(display, "lblNavFuncMenu", pnlNavFuncMenusArea);
    link->setProperty(kNavPathLinkProperty, true);
    link->OnClick = [this, link] { lblNavFuncMenuClick(link); };
    return link;
}

std::string Tfrm_MainFrame::Caption() const { return windowTitle().toStdString(); }

void Tfrm_MainFrame::ShowMainFrame() {
    show();
    raise();
}

void Tfrm_MainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void Tfrm_MainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Without a window manager nothing holds an outside resize to the
    // minimum: the window takes its minimum back.
    if (!isMaximized() && !isMinimized() && !isFullScreen() &&
        (width() < minimumWidth() || height() < minimumHeight()))
        QTimer::singleShot(0, this, [this] {
            if (!closed_ && !isMaximized() && !isMinimized()) resize(size().expandedTo(minimumSize()));
        });
    FormResize();
    // The status text takes the room the new width leaves it.
    QTimer::singleShot(0, this, [this] {
        if (!closed_) ShowAppStatusText();
    });
}

void Tfrm_MainFrame::UpdateMinimumSize() {
    // The banner keeps its mark, a channel beside "更多" and its buttons at
    // 800 pixels; the status line needs its company line whole beside the
    // status text and the links.
    int status = 0;
    if (QLayout* line = pnlAppStatusBar ? pnlAppStatusBar->layout() : nullptr) {
        const QMargins m = line->contentsMargins();
        status = m.left() + m.right();
        int shown = 0;
        for (int i = 0; i < line->count(); ++i) {
            QWidget* w = line->itemAt(i)->widget();
            // The status text gives way (cut, whole in its tip).
            if (!w || !w->isVisibleTo(pnlAppStatusBar) || w == lblAppStatusBar) continue;
            ++shown;
            status += w == lbl_qymc_bottom ? w->fontMetrics().horizontalAdvance(lbl_qymc_bottom->text()) + 4
                                           : w->sizeHint().width();
        }
        status += std::max(0, shown - 1) * std::max(0, line->spacing());
    }
    const QRect work = WorkArea();
    const QSize least(std::min(std::max(800, status), work.width()), std::min(600, work.height()));
    setMinimumSize(least);
}

void Tfrm_MainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (!closing_ && !closed_) GetAppFrameWork().AlignBulletinForm();
}

void Tfrm_MainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (closing_ || closed_) return;
    if (event->type() == QEvent::WindowStateChange) {
        const bool wasMinimised = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
        if (isMinimized() && !wasMinimised) AppMinimize();
        else if (!isMinimized() && wasMinimised) AppRestore();
        return;
    }
    if (event->type() != QEvent::ActivationChange) return;
    if (!isActiveWindow()) {
        // The front went to another program when no window of this one
        // took it (the application's own activation, not the form's).
        leftForOtherProgram_ = QApplication::activeWindow() == nullptr;
        return;
    }
    if (leftForOtherProgram_) {
        // Back from another program: the clerk's placement stands; only a
        // skin changed meanwhile shows.
        leftForOtherProgram_ = false;
        const TMainFramePartMakers& makers = GetMainFramePartMakers();
        if (makers.applyLeftMenuSkin) makers.applyLeftMenuSkin();
        return;
    }
    FormActivate();
}

void Tfrm_MainFrame::FormActivate() {
    // A guide's re-show may bring its target forward once more; the
    // activation a re-show causes itself does not arm it again.
    if (!guide::TriggerSwitch().Busy) guide::TriggerSwitch().Arm(1);
    // Bounds a drag is putting in place are left to it.
    if (ZoomDrag && ZoomDrag->Moving()) return;
    if (windowStateByte_ == 0 && !isMaximized() && !isMinimized()) CenterOnWorkArea();
    FormResize();
    if (agent::TCorvaneAgentHelper& helper = agent::GetAgentHelper(); helper.IsShowHelpFloat()) helper.AutoShow(0);
    // A skin changed while another window was in front shows here.
    const TMainFramePartMakers& makers = GetMainFramePartMakers();
    if (makers.applyLeftMenuSkin) makers.applyLeftMenuSkin();
}

void Tfrm_MainFrame::AppMinimize() { guide::TriggerSwitch().Arm(0); }

void Tfrm_MainFrame::AppRestore() {
    guide::TriggerSwitch().Arm(1);
    // Maximised by itself, the window takes the work area again, which may
    // have changed while it was minimised.
    if (windowStateByte_ == 2) FillWorkArea();
}

void Tfrm_MainFrame::FormResize() {
    if (closing_ || closed_) return;
    GetAppFrameWork().AlignBulletinForm();
    // The channel buttons that no longer fit go into the "more" menu.
    const TMainFrameMenuHooks hooks = GetMainFrameMenuHooks();
    if (hooks.formResize) hooks.formResize(*this);
}

bool Tfrm_MainFrame::IsAboutHidden() {
    // Decided once a run: the custom skin first, then the micro portal's
    // own configuration when it says, else the installation's.
    static const bool hidden = [] {
        if (orvix::GetCustomSkinConfigParam("hideabout", "") == "1") return true;
        std::string micro;
        if (const basalt::MicroPortalInfo* m = basalt::GetMicroPortalInfo()) micro = m->appCode;
        const std::string own = micro.empty() ? "" : basalt::GetSubAppSysConfigParam(micro, "SysCofig", "hideabout", "");
        if (!own.empty()) return own == "1";
        return orvix::GetSysConfigParam("SysCofig", "hideabout", "0") == "1";
    }();
    return hidden;
}

void Tfrm_MainFrame::ApplyCaptionLinkVisibility() {
    auto shown = [](const char* key) { return orvix::GetSysConfigParam("SysCofig", key, "0") != "1"; };
    std::string hideLogout;
    if (portal::TDataVO* vo = basalt::GetMainFrameDataVO()) hideLogout = vo->getStringParameter("DLCS_HIDELOGOUT", "");
    lblExit->setVisible(shown("hideexit"));
    lblLongOut->setVisible(shown("hidelogout") && hideLogout != "1");
    lblHelp->setVisible(shown("hidehelp"));
    lblPopupAffiche->setVisible(shown("hideaffiche"));
    lblAbout->setVisible(!IsAboutHidden());
    // A separator goes with the link it follows.
    lblSeparate4->setVisible(lblLongOut->isVisibleTo(this) && lblExit->isVisibleTo(this));
    lblSeparate3->setVisible(lblAbout->isVisibleTo(this) && (lblLongOut->isVisibleTo(this) || lblExit->isVisibleTo(this)));
    lblSeparate2->setVisible(lblHelp->isVisibleTo(this) &&
                             (lblAbout->isVisibleTo(this) || lblLongOut->isVisibleTo(this) || lblExit->isVisibleTo(this)));
}

void Tfrm_MainFrame::FormShow() {
    try {
        ApplyCaptionLinkVisibility();
        UpdateMinimumSize();
        // On the device the program marks in OrvixOut.ini that it has not
        // exited.
        if (orvix::ISRunAtTavrin() &&
            !winsys::IniFile(winsys::ToNativePath(orvix::GetAppPath() + "OrvixOut.ini")).WriteString("Info", "OrvixExit", "0"))
            LogDebugText("[Tfrm_MainFrame.FormShow]OrvixOut.ini 未能写入");
        PendingLocateParams.clear();
    } catch (const std::exception& e) {
        LogDebugText(std::string("[Tfrm_MainFrame.FormShow]") + e.what());
    }
    // Frame code "A03" links the message centre when shown, even after a
    // failure above; the others do it after the post-show initialisation.
    if (orvix::GetRealFrameCode() == "A03") RunMessageLink(TMessageLinkMoment::FormShow, {});
}

void Tfrm_MainFrame::BringToFront() {
    if (closed_) return;
    if (isMinimized() || !isVisible()) showNormal();
    raise();
    activateWindow();
    if (!bringing_) {
        bringing_ = true;
        winsys::SetIconic(handle_, false);
        winsys::SetForegroundWindow(handle_);
        bringing_ = false;
    }
}

void Tfrm_MainFrame::SetAppStatusBarText(const std::string& text) {
    appStatusText_ = QString::fromStdString(text);
    ShowAppStatusText();
}
std::string Tfrm_MainFrame::AppStatusBarText() const { return appStatusText_.toStdString(); }
void Tfrm_MainFrame::SetBottomCompanyText(const std::string& text) {
    lbl_qymc_bottom->setText(QString::fromStdString(text));
    lbl_qymc_bottom->setToolTip(QString::fromStdString(text));
    ShowAppStatusText();
}

void Tfrm_MainFrame::ShowAppStatusText() {
    // The company is named once: a status text that only repeats the company
    // line would take its room, and at the window's default width cut the
    // line ("…[91110108MA01M") under its own copy.
    QString shown = appStatusText_.trimmed();
    const bool companyLine = lbl_qymc_bottom->isVisibleTo(pnlAppStatusBar);
    if (!shown.isEmpty() && companyLine && lbl_qymc_bottom->text().contains(shown)) shown.clear();
    // A status text that ends with the company (after the agency, say)
    // keeps what comes before it.
    const int last = shown.lastIndexOf(QStringLiteral(" | "));
    if (last >= 0 && companyLine && lbl_qymc_bottom->text().contains(shown.mid(last + 3).trimmed()))
        shown = shown.left(last);
    // What room the company line and the links leave, the text takes, cut
    // where it does not fit.
    int room = pnlAppStatusBar->width();
    if (QLayout* line = pnlAppStatusBar->layout()) {
        const QMargins m = line->contentsMargins();
        room -= m.left() + m.right();
        for (int i = 0; i < line->count(); ++i) {
            QWidget* w = line->itemAt(i)->widget();
            if (!w || !w->isVisibleTo(pnlAppStatusBar) || w == lblAppStatusBar) continue;
            room -= (w == lbl_qymc_bottom ? w->fontMetrics().horizontalAdvance(lbl_qymc_bottom->text()) + 4
                                          : w->sizeHint().width()) +
                    std::max(0, line->spacing());
        }
    }
    const QString fitted = lblAppStatusBar->fontMetrics().elidedText(shown, Qt::ElideRight, std::max(0, room));
    lblAppStatusBar->setText(fitted);
    lblAppStatusBar->setToolTip(fitted == shown ? QString() : shown);
    UpdateMinimumSize();
}
std::string Tfrm_MainFrame::BottomCompanyText() const { return lbl_qymc_bottom->text().toStdString(); }
void Tfrm_MainFrame::SetBannerCompanyText(const std::string& text) {
    if (lbl_qymc_top) lbl_qymc_top->setText(QString::fromStdString(text));
}
std::string Tfrm_MainFrame::BannerCompanyText() const {
    return lbl_qymc_top ? lbl_qymc_top->text().toStdString() : std::string();
}
void Tfrm_MainFrame::SetFootLogoVisible(bool visible) { imgFootLogo->setVisible(visible); }

void Tfrm_MainFrame::SetIndustryText(const std::string& text) {
    industry_ = text;
    GiveBannerCompany();
}

void Tfrm_MainFrame::SetBannerCompany(const std::string& name, const std::string& industry) {
    companyName_ = name;
    industry_ = industry;
    GiveBannerCompany();
}

void Tfrm_MainFrame::GiveBannerCompany() {
    const TMainFramePartMakers& makers = GetMainFramePartMakers();
    if (Banner && companyName_ && makers.setBannerCompany) makers.setBannerCompany(Banner, *companyName_, industry_);
}

bool Tfrm_MainFrame::IsToolAndListVisible() const { return pnlTools->isVisible() && pnl_ListBox->isVisible(); }

// ---- geometry ----

void Tfrm_MainFrame::FillWorkArea() {
    const QRect work = WorkArea();
    setGeometry(work);
    // The banner follows the window's width through the layout.
}

void Tfrm_MainFrame::CenterOnWorkArea() {
    const QRect work = WorkArea();
    const TFrameRect r = MainFrameCenterBounds({work.left(), work.top(), work.width(), work.height()}, width(), height());
    // A window larger than the work area keeps its header on the screen.
    move(std::max(0, r.left), std::max(0, r.top));
}

void Tfrm_MainFrame::ToggleMaximize() {
    if (windowStateByte_ != 0) {
        windowStateByte_ = 0;
        const QRect work = WorkArea();
        const int h = MainFrameHeight(orvix::GetFrameAppCode());
        const TFrameRect r = MainFrameCenterBounds({work.left(), work.top(), work.width(), work.height()},
                                                   kMainFrameWidth, h);
        setGeometry(r.left, r.top, r.width, r.height);
    } else {
        windowStateByte_ = 2;
        FillWorkArea();
    }
    basalt::SetSubAppUserConfigParam("", "MainView", "MaxWindowState", windowStateByte_ == 2 ? "1" : "0");
}

void Tfrm_MainFrame::imgERWMClick() {
    if (EwmFuncCode.empty()) return;
    char buffer[5120] = "EnterType=dtEWM;";
    try {
        const int result = basalt::ExecuteFuncEx("", EwmFuncCode, buffer, sizeof buffer);
        if (result != 0) LogDebugText("执行功能点出错" + EwmFuncCode + ",err:" + std::string(buffer));
    } catch (const std::exception& e) {
        LogDebugText("执行功能点出现异常" + EwmFuncCode + ",param:EnterType=dtEWM;, err:" + e.what());
    }
}

}  // namespace harrowport
