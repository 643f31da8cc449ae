// Tfrm_MainFrame, the shell's real main window: banner area, left menu
// column, tab strip of hosted views with the home page, navigation path,
// status line, window messages, company and function requests, post-show
// initialisation and the guarded close sequence.
#pragma once
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/winsys/window.h"
#include "portal/shell/frame/main_frame.h"
#include "portal/shell/frame/mainframe_geometry.h"
#include "portal/shell/pages/view_host.h"

namespace lumaskin {
class TLumaskinPageControlSP;
}
namespace kit {
class TPNGImageButtonEx;
class TZoomForm;
}

namespace harrowport {

// One hosted form's tab. The form is held by a guarded pointer and named by
// its number (FormId) in messages; a number is only ever compared with the
// forms still alive, never turned back into a pointer.
struct TFormTabRecord {
    std::string FuncCode;
    QPointer<QWidget> Form;
    uintptr_t FormId = 0;
    bool HasHelp = false;
    std::string HelpPage;
    std::string ParentFuncCode;
    uintptr_t ParentFormId = 0;
    std::string Params;
    bool IsView = false;
    bool Closing = false;
    std::string PrevFuncCode;
    std::string Caption;
    std::string SubAppCode;
};

// Deferred event list of the post-show initialisation (TTriggerEventLst).
class TTriggerEventLst {
public:
    void AddEvent(std::function<void()> method) { events_.push_back(std::move(method)); }
    void Clear() { events_.clear(); }
    int Count() const { return static_cast<int>(events_.size()); }
    // Runs every event in order and clears the list; an exception stops the
    // run, is logged and leaves the list as it was.
    void RunEvents();

private:
    std::vector<std::function<void()>> events_;
};

// What the menus area plugs into the window: the banner made by its class
// name (null: no class of that name) and the left menu. Until installed the
// window shows plain placeholders in their places.
struct TMainFramePartMakers {
    std::function<QWidget*(const std::string& bannerClass, QWidget* parent)> makeBanner;
    std::function<QWidget*(QWidget* parent)> makeLeftMenu;
    // The banner's buttons by id (case ignored) for the shell's exports:
    // bounds in the window's client coordinates (channel bar, then tool
    // bar), the channel badge count (channel bar only; 1 found, 0 not) and
    // the custom icon style. Empty: no banner buttons, nothing found.
    std::function<bool(QWidget* banner, const std::string& id, int& left, int& top, int& right, int& bottom)>
        itemBounds;
    std::function<int(QWidget* banner, const std::string& id, int count)> setChannelMsgNum;
    std::function<bool(QWidget* banner, const std::string& id, const std::string& style)> setCustomNavMenuStyle;
    // Hands the banner the current company's name and industry.
    std::function<void(QWidget* banner, const std::string& company, const std::string& industry)> setBannerCompany;
    // The help pane's browser (wbHelp) and how it opens a page by URL;
    // without them the pane keeps a plain placeholder and only records the
    // address.
    std::function<QWidget*(QWidget* parent)> makeHelpBrowser;
    std::function<void(QWidget* browser, const std::string& url)> openHelpPage;
    // The left column takes the skin's colour again ("LeftMenuBgColor");
    // run each time the window becomes the active one.
    std::function<void()> applyLeftMenuSkin;
};
void SetMainFramePartMakers(TMainFramePartMakers makers);
const TMainFramePartMakers& GetMainFramePartMakers();
// The banner class the navigator names ("AppBannerClass"); empty or not
// registered gives "TAppStandardBanner".
inline constexpr const char kMainFrameStandardBanner[] = "TAppStandardBanner";

// A web-show request for copy-data 3031: the sender registers it in this
// process and sends the number it got (never an address); the window takes
// it once. "=1;" (an empty parameter name with "1") in the parameter text
// asks for the browser panel over the body. No module of this system sends
// 3031: RegisterWebShowRequest serves a module of another maker that does,
// and tests stand in for it.
struct TWebShowRequest {
    std::string url, funcNames;
    intptr_t moduleHandle = 0;
    std::string params;
};
// A seam for tests until a module hands the window web pages this way.
uint64_t RegisterWebShowRequest(TWebShowRequest request);
bool TakeWebShowRequest(uint64_t id, TWebShowRequest& request);

// What the window hands to the program for the company-context requests
// (copy-data 1319 and 2304-2312) and re-login; installed by the program.
struct TMainFrameRequests {
    std::function<intptr_t(uintptr_t code, const std::string& text)> companyContext;
    // Re-login (reLogin true) or company change; request text in/out.
    std::function<bool(std::string& request, bool reLogin, bool force, bool confirm)> reLogin;
    // Ends a process of this user by id within the time limit.
    std::function<bool(int pid, int timeoutMs)> terminateProcess;
    // Loads the default sub-application (the framework's LoadDefaultSubApp)
    // in the post-show initialisation; unset: the step only logs.
    std::function<void()> loadDefaultSubApp;
    // Shows a web-show request's page with the given parent (the browser
    // panel over the body or the sub-applications' host area); unset:
    // copy-data 3031 is logged and answered -1.
    std::function<bool(QWidget* parent, const TWebShowRequest& request)> webShow;
    // Runs the desktop agent's registered function of an id (copy-data
    // 3035, "AntId"); unset: logged and answered -1.
    std::function<bool(const std::string& antId)> agentFunction;
    // Restarts the program as the operator the request names (copy-data
    // 3026, "CZY_DM" and "CZY_MC"; the user is asked first); unset: logged
    // and answered -1.
    std::function<bool(const std::string& request)> restartAsOperator;
    // Opens an address in a browser window of the helper program with the
    // display text (IncMultiProcWebBrowser without a parent); unset: the
    // close-time reminder is logged as not shown and kept for the next close.
    std::function<bool(const std::string& url, const std::string& display)> multiProcBrowser;
    // Rewrites this installation's record of the shared block with the
    // current login (copy-data 1364); unset: logged and answered -1.
    std::function<bool()> writeLoginRecord;
    // A relocation request names a company this installation does not have:
    // finds whether one has the tax number (the company's ID, empty when
    // none) and adds it through the module library's set-up guide (its
    // whole answer, or the failure's text). Unset: no company is added.
    std::function<std::string(const std::string& nsrsbh)> companyIdOf;
    std::function<bool(std::string& answer)> addCompanyForLocate;
    // A relocation names the window of the program that started the shell:
    // it is kept in the running instances' shared record too (the value of
    // "DLCS_apphandle"). Unset: only the main-frame values hold it.
    std::function<void(const std::string& appHandle)> shareAppHandle;
    // After a company change: the new current company goes to the maker's
    // common data (in the background). Unset: logged.
    std::function<void()> syncCompanyToCommon;
    // The portable device's calls: the removal watch (0 when the device took
    // it; the notice may come on another thread), the eject and the data
    // backup before it, each with its parameter text (0 on success). Unset:
    // the device is not watched, the eject says so.
    std::function<int(std::function<void(const std::string& text)> onRemoved)> tavrinMonitor;
    std::function<int(std::string& params)> tavrinPullOut;
    std::function<int(std::string& params)> tavrinDataBackup;
    // The monthly question whether the company's contact data the tax
    // authority holds are still right (the module library's
    // PopContactToRevenue for the tax number); it returns at once and asks
    // only when the month has not been confirmed. Unset: logged.
    std::function<void(const std::string& nsrsbh)> contactCheck;
    // Applies the area differences again with the request's text (copy-data
    // 3027); unset: logged and answered -1.
    std::function<bool(const std::string& params)> reDiffer;
    // The post-show initialisation's outside calls: the start-up programs
    // of a run moment (10 and 11, once a run each), the module library's
    // upgrade check after login and its report of unused functions. Unset:
    // logged.
    std::function<void(int moment)> startupPrograms;
    std::function<void()> checkUpgradeOnLogin;
    std::function<void()> gatherCustomJSNoUsedFuncodes;
    // The left menu: the first item (depth first) whose function code is
    // the code loses its selection; answers whether there was one. With
    // clearWhenMissing and none found the menu's whole selection goes.
    std::function<bool(const std::string& code, bool clearWhenMissing)> deselectMenuItem;
    // Another tab came forward: the tab browser on the browser panel goes
    // behind it (the browse control hides its host). Unset: it stays.
    std::function<void()> hideTabBrowser;
};
// Property of the path labels that are links.
inline constexpr const char kNavPathLinkProperty[] = "navPathLink";

class TAppSplitter;
class TSplitterArrow;
class Tfrm_MainFrame;
// The current main window when it is the real one (null otherwise).
Tfrm_MainFrame* CurrentMainFrameForm();

void SetMainFrameRequests(TMainFrameRequests requests);

const TMainFrameRequests& GetMainFrameRequests();

class Tfrm_MainFrame;

// When the window hands the message-centre link to the program.
enum class TMessageLinkMoment {
    FormShow,        // first show with frame code "A03"
    PostShowCount,   // post-show: the first count of unread reminders
    PostShowTrack,   // post-show: user data and window (frame codes "A01", "A02")
    PopMsg,          // copy-data 3075: the centre's pop-up was asked for
    CompanyChanged,  // a company change went through
};
// What the program's menus object does for the window: the channel "more"
// menu after a resize, the menu messages (copy-data 1314 rules and 1363
// badge, plain 1362 reload of other makers' channels) and the message-centre
// link. Unset routines leave the window to log the request.
struct TMainFrameMenuHooks {
    std::function<void(Tfrm_MainFrame& frame)> formResize;
    std::function<void(Tfrm_MainFrame& frame, uintptr_t code, const std::string& text)> menuMessage;
    std::function<void(Tfrm_MainFrame& frame, TMessageLinkMoment moment, const std::string& params)> messageLink;
    // Selects the left menu's item of the function code (a request that ran
    // it with "MenuSelect=1").
    std::function<void(const std::string& funcCode)> selectMenuItem;
};
void SetMainFrameMenuHooks(TMainFrameMenuHooks hooks);
// A copy: a hook may replace the set while it runs.
TMainFrameMenuHooks GetMainFrameMenuHooks();

// The current help page name a module set (shown by message 1284 and kept
// by each new tab that has help); at most 50 characters are kept. No module
// of this system sets one yet; tests set it.
void SetHelpHtml(const std::string& name);
std::string GetHelpHtml();

// Whether the main window may close at all: cleared when a main window is
// made and while a sub-application loads, set again when the load ends.
// While clear every close request is refused without a question.
void SetMainCloseEnabled(bool enabled);

// Lets the module library's dialogs and pages speak to the main window: a
// message without text is sent to it, one with text as copy-data (F1 its
// help, the tool page's maximise and restore).
void ConnectModuleMessagesToMainFrame();
bool IsMainCloseEnabled();

// Main-thread routines that message 1366 may run, by registered id (never by
// address). Ids are positive; Unregister frees one.
int RegisterMainThreadRoutine(std::function<int(intptr_t argument)> routine);
void UnregisterMainThreadRoutine(int id);

// Makes the real main window (the program's SetMainFrameFactory uses it).
std::unique_ptr<IMainFrameWindow> CreateTfrmMainFrame(const TMainFrameHooks& hooks);

class Tfrm_MainFrame : public QMainWindow, public IMainFrameWindow, public IViewHost {
public:
    explicit Tfrm_MainFrame(TMainFrameHooks hooks);
    ~Tfrm_MainFrame() override;

    // IMainFrameWindow
    winsys::HWND Handle() const override { return handle_; }
    std::string Caption() const override;
    int Width() const override { return width(); }
    void ShowMainFrame() override;
    bool IsMainFrameVisible() const override { return isVisible(); }
    void BringToFront() override;
    bool CloseMainFrame(bool quiet) override;
    bool IsClosed() const override { return closed_; }
    void SetAppStatusBarText(const std::string& text) override;
    std::string AppStatusBarText() const override;
    void SetBottomCompanyText(const std::string& text) override;
    std::string BottomCompanyText() const override;
    void SetBannerCompanyText(const std::string& text) override;
    std::string BannerCompanyText() const override;
    void SetIndustryText(const std::string& text) override;
    std::string IndustryText() const override { return industry_; }
    void SetBannerCompany(const std::string& name, const std::string& industry) override;
    void SetFootLogoVisible(bool visible) override;
    void* NativeWidget() const override { return const_cast<Tfrm_MainFrame*>(this); }

    // IViewHost
    bool AddFormTab(const std::string& code, QWidget* form, const std::string& caption, bool isView,
                    std::string& error) override;
    bool ActivateTabByCode(const std::string& code) override;
    bool IsTabOpen(const std::string& code) const override { return IndexOfTabCode(code) >= 0; }
    bool CloseTabByCode(const std::string& code) override;
    bool RemoveTabByCode(const std::string& code) override;
    void CloseAllFormTabs() override;
    std::string CurFuncCode() const override { return curFuncCode_; }
    int TabCount() const override;
    bool IsToolAndListVisible() const override;

    // Tabs. The record at position i belongs to page i; position 0 is the
    // home page, which never closes.
    bool AddFormTabEx(const std::string& code, bool triggerOnShow, bool closeOthers, const std::string& kind,
                      QWidget* form, const std::string& caption, const std::string& hasHelp,
                      const std::string& prevCode);
    bool ActivateTabByForm(uintptr_t formId);
    void SetFormTabCaption(const std::string& code, const std::string& caption);
    // The home link of the path bar ("首页" when empty); the path's links
    // follow just right of it.
    void SetHomeCaption(const std::string& caption);
    int IndexOfTabCode(const std::string& code) const;
    int IndexOfTabForm(uintptr_t formId) const;
    void CloseTab(int index);
    void CloseTabs(bool closeAll, bool noTrigger);
    // Closes every business tab but the one of code, or none: a form that
    // keeps its unsaved work (the clerk's "取消") stops the whole closing.
    // False when a tab stayed.
    bool CloseTabsExcept(const std::string& code);
    // Asks the tab's form whether it may go (its unsaved work); true when
    // it may, or when it does not answer.
    bool TabMayClose(int index);
    void RemoveTabRecord(int index);
    bool RemoveTabByForm(uintptr_t formId);
    void PurgeStaleTabs();
    std::string ResolvePrevFuncCode(const std::string& code) const;
    void pcWindowsChange();
    // Tells a hosted form, through the window it carries, that its tab is
    // the one in front (1334).
    static void TellFormTabActivated(QWidget* form);
    void pcWindowsTabClose(int index, bool& allowClose);
    void pmuiCloseAllModuleFormClick();
    // The tab strip's menu: closes the page in front (its frame given back
    // first when it fills the window), or every page but the one in front.
    void pmuiCloseModuleFormClick();
    void pmuiCloseOthersClick();
    // "首页" of the path row: closes every business page, empties the path
    // and brings the home page to the front.
    void lblNavHomeClick();
    const std::vector<std::unique_ptr<TFormTabRecord>>& FormTabs() const { return tabs_; }
    bool IsLiveForm(uintptr_t formId) const;
    bool MultiTab() const { return multiTab_; }

    // The banner of the class a loaded navigator names: the current banner
    // when it is of that class (or the class is unknown and the banner is
    // the standard one), else a new banner in its place. An empty or
    // unregistered name gives "TAppStandardBanner". Null without a banner.
    QWidget* GetAppBanner(const std::string& className);
    const std::string& BannerClassName() const { return bannerClass_; }

    // Navigation path, help and page layout.
    void SetNavPath(const std::string& code, const std::string& caption, const std::string& prevCode);
    // A link of the path: the page in front closes and the link's function
    // runs with the link before it as its PrevFuncCode.
    void lblNavFuncMenuClick(QLabel* link);
    // The left column's fold arrow: folds the column away or brings it back.
    void AppSplitterArrowClick();
    // The column may be dragged up to 300 pixels wide.
    bool AppSplitterCanResize(int newWidth) const;
    // The help pane may be dragged only to heights below 173 pixels.
    bool HelpSplitterCanResize(int newHeight) const;
    bool LeftPaneExpanded = true;
    const std::string& NavPathText() const { return navPathText_; }
    void SetPageLayout(const std::string& text);
    void ApplyPageModeText(const std::string& text);
    void SetLeftListVisible(bool visible);
    // The tool row above the pages: the tab strip with its page buttons, or
    // the navigation path row without tabs (the pages themselves stay).
    void SetToolPanelVisible(bool visible);
    bool ToolPanelShown() const;
    int PageMode() const { return pageMode_; }
    // The page buttons (beside the tabs and on the path row) and their
    // clicks: the page takes the whole window, or gets its frame back.
    void pngbtnPageMaxClick();
    void pngbtnPageResetClick();
    void SetPageModeButtons(int mode);
    void SetTabHelp(bool hasHelp, const std::string& page);
    // Opens "help/help_<name>" of the current sub-application (else of the
    // program folder) in the help pane while the active tab has help; a
    // name that leaves the help folder is refused.
    void ShowHelpPage(const std::string& name);
    void tbtnHelpClick();
    bool HelpOpen() const;
    // The address the help pane was last sent to (empty: none).
    const std::string& HelpUrl() const { return helpUrl_; }

    // Window messages: plain ones and copy-data with the sender's process and
    // user (another user's copy-data is ignored and answers 0).
    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam);
    winsys::LRESULT HandleCopyData(uintptr_t code, const std::string& text, int senderPid, uint32_t senderUid);

    // Function, relocation and company change requests.
    int DoExecuteFuncEx(const std::string& request);
    void ExecuteStartParams(const std::string& text);
    void LocateOperatorAction(const std::string& text);
    void RunQueuedLocate();
    void DoLocateOperation(const std::string& text);
    // Silent start: the program that started the shell hears of the main
    // window (3328) first; then the shell comes to the front.
    void BringShellToFront();
    bool AppChangeCompany(const std::string& request);
    void ChangeCompany();
    void Logout();
    void ExecuteCommand(const std::string& name);
    // The status line's links: help and about run the functions the system
    // configuration names (NameConfig FuncAppHelpCode / FuncAppAboutCode),
    // the registration link runs "01004-02-13" of application "01", exit
    // closes the window; a function the installation lacks is said so.
    void ShowAppHelp();
    void ShowAppAbout();
    void lblRegClick();
    void M_ExitClick();
    void ApplyCaptionLinkVisibility();
    // The page area beside the shown left column takes the path row's
    // border (none while the column is hidden).
    void SyncClientBorder();

    // Geometry and close.
    void ToggleMaximize();
    void FillWorkArea();
    void CenterOnWorkArea();
    // The window came to the front: it stands centred on the work area
    // again (unless maximised or being dragged), lays itself out, and a
    // shown assistant shows itself with it.
    void FormActivate();
    // The application minimised and restored.
    void AppMinimize();
    void AppRestore();
    int WindowStateByte() const { return windowStateByte_; }
    // Runs the close sequence's steps, each guarded; the log names each step.
    void RunCloseSequence();
    // The company's close-time reminder: with [individuation]
    // ShowJDQTXWhenClose "1", the address the common user configuration
    // keeps under [JDQTXWhenCloseURL] <QYSBH> opens once (in the helper's
    // browser, or in the classroom program when ShowClientBtnInDQTX is not
    // "1") and is cleared. False when it could not be shown.
    bool RunJDQTXWhenClose(const std::string& params);
    // The desktop agent's notice (copy-data 3032): while its float shows,
    // it shows itself and its guide follows (message 3033).
    void ShowAntNotify(const std::string& text);
    // The manual upgrade download dialog for an upgrade reminder (copy-data
    // 3024, "upgradeType"), modal.
    void ShowUpgradeDownload(const std::string& params);

    // The portable device: the removal watch (tried once), its notice
    // (always on the main thread: the message when one may be shown, the
    // close sequence, then the end with code -1), the safe eject and whether
    // a message may be shown (outside silent mode, or with a live launcher).
    bool StartTavrinDiskMonitor();
    void OnTavrinDiskPulledOut(const std::string& text);
    void lblPopTavrinClick();
    // Ends this user's companion browsers of this frame code (but the
    // classroom instances the configuration keeps) and the close-time
    // reminders this program opened.
    void CloseOnlineHelpProcesses();
    bool CanShowMessages() const;
    // Asks the user a yes/no question; tests replace it.
    std::function<bool(const std::string& text)> Confirm;
    // Shows an information message; tests replace it.
    std::function<void(const std::string& text)> Inform;

    // Post-show initialisation and clocks.
    void StartDefaultLoad(int delayMs);
    void tm_LoadDefaultTimer();
    bool InitDone() const { return initDone_; }
    void SetInitDone(bool done) { initDone_ = done; }
    TTriggerEventLst DeferredEvents;
    // One clock check; answers false when the local date is off by more than
    // CheckSpanDays (the window then ends the program after its clean-up).
    bool tmrcheckSvrTimeTimer();
    int CheckSpanDays() const { return checkSpanDays_; }
    int CheckTimeIntervalMs() const { return checkTimeIntervalMs_; }
    void ShowWelcomeAndTime();
    std::string PendingLocateParams;
    // Called once the post-show initialisation finished (home tab shown).
    std::function<void()> OnInitDone;
    bool LeftMenuEnabled = true;
    // The function a click on the left column's QR-code picture runs (the
    // micro-portal's FuncEWMFuncCode); none when empty.
    std::string EwmFuncCode;
    void imgERWMClick();
    // 关于 is left out of the links when the configuration says hideabout=1.
    static bool IsAboutHidden();
    int LaunchAppHandle = 0;
    int LaunchHostHandle = 0;
    // Ends the process after a failed clock check; tests replace it.
    std::function<void(int exitCode)> TerminateProgram;
    // The screen's work area the window fills and centres on; tests
    // replace it.
    std::function<QRect()> WorkArea;
    // Today's date as days since 1970 by the network clock and locally;
    // tests replace them.
    std::function<int64_t()> RealDateDays;
    std::function<int64_t()> LocalDateDays;

    // Moves the window from its header: an outline follows the mouse and
    // the window takes its bounds on release. Attached to pnl_all.
    kit::TZoomForm* ZoomDrag = nullptr;

    // Controls other areas and tests reach by name.
    QWidget* pnl_all = nullptr;
    QWidget* pnlBannerArea = nullptr;
    QWidget* Banner = nullptr;
    QLabel* lbl_qymc_top = nullptr;
    // The body's white edge, 3 pixels wide, that resizes the window.
    QWidget* pnlAppEdge = nullptr;
    // The skin's border round the body ("boarderwidth", "boarderColor").
    QWidget* pnlBoarder = nullptr;
    QWidget* pnlAppCaption = nullptr;
    QLabel* lblAppUserInfo = nullptr;
    QWidget* pnl_Body = nullptr;
    // Hidden panel over the body (same bounds): parent of web pages shown
    // over the body (copy-data 3031).
    QWidget* pnlBroswer = nullptr;
    QWidget* pnl_ListBox = nullptr;
    QWidget* LeftMenu = nullptr;
    QWidget* pnl_ClientParent = nullptr;
    QWidget* pnlTools = nullptr;
    QWidget* pnl_MultTab = nullptr;
    lumaskin::TLumaskinPageControlSP* pcWindows = nullptr;
    // The strip's right-click menu: 关闭, 关闭所有窗口, 关闭所有其他窗口.
    QMenu* popModuleWindows = nullptr;
    QWidget* tsFirstPage = nullptr;
    QWidget* pnlNavBar = nullptr;
    QLabel* lblNavHome = nullptr;
    QWidget* pnlNavFuncMenusArea = nullptr;
    TAppSplitter* AppSplitter = nullptr;
    TSplitterArrow* AppSplitterArrow = nullptr;
    QWidget* pngbtnPageClose = nullptr;
    QWidget* pnlRightUser = nullptr;
    QLabel* lblUsr = nullptr;
    QLabel* lblCurTime = nullptr;
    QWidget* pnl_Client = nullptr;
    QWidget* pnlHelpInfo = nullptr;
    QWidget* pnlHelpTitle = nullptr;
    QPushButton* tbtnHelp = nullptr;
    QWidget* wbHelp = nullptr;
    QWidget* pnlAppStatusBar = nullptr;
    QLabel* lblAppStatusBar = nullptr;
    // The sub-application's status text as given; the label leaves out a copy
    // of the company line at its left (see ShowAppStatusText).
    QString appStatusText_;
    void ShowAppStatusText();
    QLabel* lbl_qymc_bottom = nullptr;
    QLabel* lblAbout = nullptr;
    QLabel* lblHelp = nullptr;
    QLabel* lblLongOut = nullptr;
    QLabel* lblExit = nullptr;
    QLabel* lblReg = nullptr;
    // "通知公告": the notice form with the new notices.
    QLabel* lblPopupAffiche = nullptr;
    QLabel* lblTelMe = nullptr;
    // "拔出U盘": the device's safe eject.
    QLabel* lblPopTavrin = nullptr;
    QLabel* lblSeparate2 = nullptr;
    QLabel* lblSeparate3 = nullptr;
    QLabel* lblSeparate4 = nullptr;
    QLabel* imgFootLogo = nullptr;
    // Right of the tab strip: the page's maximise and restore buttons; their
    // twins sit at the end of the navigation path row.
    QWidget* pnl_status = nullptr;
    kit::TPNGImageButtonEx* PNGImageButtonEx3 = nullptr;
    kit::TPNGImageButtonEx* PNGImageButtonEx2 = nullptr;
    kit::TPNGImageButtonEx* pngbtnPageMax = nullptr;
    kit::TPNGImageButtonEx* pngbtnPageReset = nullptr;
    QTimer* tm_LoadDefault = nullptr;
    QTimer* tmrcheckSvrTime = nullptr;
    QTimer* tmrTime = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A docked notice form follows the window.
    void moveEvent(QMoveEvent* event) override;
    // The window becoming the active one dresses the left column anew.
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void ApplyFrameSkin();
    // The skin's strip at the right of the left column ("MenuRightMergin").
    void ApplyMenuRightMargin();
    // After a move of the column's bar: the docked notice form and the arrow
    // follow.
    void AppSplitterMoved();
    void PositionArrow();
    // A path label that is a link (kNavPathLinkProperty set; a click runs
    // lblNavFuncMenuClick).
    QLabel* NewNavPathLink(const QString& display);
    // Message 1303: the frame, the notice form and every hosted form take
    // the skin again.
    void ReapplySkin();
    // Copy-data 1367: every form shown modally is hidden and cancelled.
    void CloseAllShowModalForms();
    // Copy-data 1318: the bulletin module has notices ("callback") or may
    // have some.
    void NewNoticesArrived(const std::string& text);
    // Post-show step 15: false when the search for other makers' programs
    // was due and failed (its message shown).
    bool AutoSearchOtherMakersPrograms();
    void BuildBanner();
    void GiveBannerCompany();
    QWidget* MakeBannerOfClass(const std::string& className);
    void FormShow();
    void FormResize();
    // The smallest size that shows the banner's mark, channels and buttons
    // and the status line's company line whole (no larger than the screen).
    void UpdateMinimumSize();
    // Hands a menu message or a message-link moment to the program's hooks;
    // false (logged) when the program installed none.
    bool RunMenuMessage(uintptr_t code, const std::string& text);
    bool RunMessageLink(TMessageLinkMoment moment, const std::string& params);
    void SendToForm(const TFormTabRecord& rec, int msg);
    void DeselectMenuItemByCode(const std::string& code);
    void ActivatePage(int index);
    // Puts the record's form into its page (the home page's client panel or
    // the tab sheet) and shows it.
    void PlaceTabForm(int index);
    // The record lets its form go without freeing it: out of the window,
    // no longer watched.
    void ReleaseTabForm(int index);
    bool CheckCloseAllowed();
    void SetHelpOpen(bool open);
    intptr_t RunMainThreadRoutine(winsys::WPARAM id, winsys::LPARAM argument);
    void PostShowStep(const char* logLine, const std::function<void()>& step);

    TMainFrameHooks hooks_;
    winsys::HWND handle_ = 0;
    // pnl_Client's handle, which the modules read as the main window's
    // parent form.
    winsys::HWND clientHandle_ = 0;
    bool closed_ = false;
    bool quietClose_ = false;
    bool closing_ = false;
    // The last loss of the front went to another program.
    bool leftForOtherProgram_ = false;
    bool bringing_ = false;
    bool shownOnce_ = false;
    std::string industry_;
    // The company's name once given (the banner keeps it across a change
    // of banner class).
    std::optional<std::string> companyName_;
    std::string bannerClass_;
    std::vector<std::unique_ptr<TFormTabRecord>> tabs_;
    std::string curFuncCode_;
    int activeTabPageIndex_ = 0;
    std::string removingTabCode_;
    bool multiTab_ = false;
    bool returnParentForm_ = false;
    int pageMode_ = 1;
    std::vector<std::string> queuedLocates_;
    bool pageModeLock_ = false;
    bool listBoxWasVisible_ = true;
    std::string navPathText_;
    bool helpAvailable_ = false;
    std::string helpUrl_;
    int windowStateByte_ = 0;
    bool initDone_ = false;
    bool postShowRunning_ = false;
    bool firstClockCheck_ = true;
    int checkSpanDays_ = 15;
    int checkTimeIntervalMs_ = 15000;
    int64_t realSeedLocalMs_ = 0;
    int64_t realSeedSteadyMs_ = 0;
    std::string upgradeReminderParams_;
    bool deviceMonitorStarted_ = false;
    int navBarBorderWidth_ = 0;
    uint32_t navBarBorderColor_ = 0xD8D8D8;
};

}  // namespace harrowport
