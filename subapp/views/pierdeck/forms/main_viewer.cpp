// The withholding sub-application's main view.
#include <cstring>

#include "subapp/views/pierdeck/forms/main_viewer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLayoutItem>
#include <QResizeEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <exception>
#include <unistd.h>

#include "contracts/services/error_info.h"
#include "contracts/services/ca_manager.h"
#include "contracts/services/data_access.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/online_help_mgr.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/shca_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/ui_service.h"
#include "contracts/services/user_config.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/process_exit.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/custom_hint.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/pierdeck/chuanhao_check.h"
#include "subapp/views/pierdeck/forms/frm_add_wsb.h"
#include "subapp/views/pierdeck/forms/frm_app_notice.h"
#include "subapp/views/pierdeck/forms/frm_select_ca.h"
#include "subapp/views/pierdeck/forms/startup_notice_forms.h"
#include "subapp/views/pierdeck/month_change.h"
#include "subapp/views/pierdeck/month_text.h"
#include "subapp/views/pierdeck/report_reminders.h"
#include "subapp/views/pierdeck/risk_push.h"
#include "subapp/views/pierdeck/shell_bindings.h"

namespace pierdeck {
namespace {

// The setting SetSDYF answers when the month has no withholding report.
constexpr int kNoDeclareInfoOfMonth = 2002043;
constexpr const char* kPictureFolder = "MainView/";

svc::IDataAccessService* g_dataAccess = nullptr;
// A QPointer becomes null by itself when the view is destroyed. MakeMainView then builds a new
// view, and MainViewForm returns null rather than a dangling pointer.
QPointer<Tfrm_MainViewer> g_mainView;

svc::Ref<svc::IDataAccessService> DataAccessService() {
    return svcbase::GetService(g_dataAccess, "创建数据库访问接口失败！", svcbase::AccessorFailure::Log,
                               "[DataAccessService]");
}

// A failing platform manager gives an empty code. The callers compare substr(0, 2) with a
// two-digit prefix, which is valid on an empty string and simply does not match, so the regional
// work is skipped.
std::string Region() {
    try {
        return globalvars::GetPlatformManager()->GetCurrentXZQHDM();
    } catch (const std::exception&) {
        return {};
    }
}

// Meant for differences only: the start work reads it twice to time the feedback step.
// steady_clock never runs backwards, so a change of the system time cannot make the span negative.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// "202403" gives 1 March 2024: characters 0 to 3 are the year, 4 and 5 the month. Text that
// IsMonthText rejects gives today's date and never reaches stoi.
QDate FirstDayOf(const std::string& month) {
    if (!IsMonthText(month)) return QDate::currentDate();
    return QDate(std::stoi(month.substr(0, 4)), std::stoi(month.substr(4, 2)), 1);
}

struct TNotice {
    const char* title;
    const char* date;
    const char* key;
    bool isNew;
};
// The four entries fill rows 1 to 4 of the notice grid, below the title in row 0. The constructor
// sets row stretches for just these rows, so a fifth entry would also need a stretch there.
const TNotice kNotices[] = {
    {"关于科技人员取得职务科技成果转化现金奖励有关个人所得税征管问题的公告", "2018.06.11", "Notice1URL", true},
    {"关于科技人员取得职务科技成果转化现金奖励有关个人所得税政策的通知", "2018.05.29", "Notice2URL", true},
    {"关于开展个人税收递延型商业养老保险试点有关征管问题的公告", "2018.04.02", "Notice3URL", false},
    {"关于开展个人税收递延型商业养老保险试点的通知", "2018.04.28", "Notice4URL", false},
};

}  // namespace

// Builds the fixed parts of the page once, including those that start hidden. From top to bottom
// the column holds the month bar (44 pixels), the step grid (stretch 62), the notice grid (stretch
// 38) and a 12-pixel strip. The cells of both grids are not made here: BuildFlowGrid and
// FillNotices make them on each show.
Tfrm_MainViewer::Tfrm_MainViewer(QWidget* owner) : Tfrm_DKDJCustomForm(owner, vfEntry) {
    setObjectName(QStringLiteral("frm_MainViewer"));
    setWindowTitle(QStringLiteral("代扣代缴"));
    resize(1000, 640);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    // The entry page has no tool bar buttons: the bar takes no room rather
    // than standing as an empty band over the month.
    pnlToolBar->hide();

    auto* body = body_ = new QWidget(pnlClient);
    body->setObjectName(QStringLiteral("pnlMainBody"));
    vcl::SetAlign(body, vcl::alClient);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(6);

    pnlSDYF = new kit::TPlovaPanel(body);
    pnlSDYF->setObjectName(QStringLiteral("pnlSDYF"));
    pnlSDYF->setFixedHeight(44);
    lblSDYF = new QLabel(QStringLiteral("税款所属月份"), pnlSDYF);
    lblSDYF->setObjectName(QStringLiteral("lblSDYF"));
    lblSDYF->setFont(kit::MakeFont("微软雅黑", 11));
    lblSDYF->setGeometry(8, 10, 100, 24);
    dtSDYF = new QDateEdit(pnlSDYF);
    dtSDYF->setObjectName(QStringLiteral("dtSDYF"));
    dtSDYF->setDisplayFormat(QStringLiteral("yyyy年MM月"));
    dtSDYF->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The field is read-only and has no buttons, so its date changes only through SetPickerMonth
    // and PickMonth. A click on it is turned into opening the picker by eventFilter.
    dtSDYF->setReadOnly(true);
    dtSDYF->setFont(kit::MakeFont("微软雅黑", 11));
    dtSDYF->setGeometry(112, 8, 118, 28);
    dtSDYF->setCursor(Qt::PointingHandCursor);
    dtSDYF->hide();   // shown once the start work is done
    imgSDYF = new QLabel(pnlSDYF);
    imgSDYF->setObjectName(QStringLiteral("imgSDYF"));
    imgSDYF->setGeometry(232, 12, 20, 20);
    imgSDYF->setCursor(Qt::PointingHandCursor);
    btnTransDataToXSB = new QPushButton(QStringLiteral("数据迁移"), pnlSDYF);
    btnTransDataToXSB->setObjectName(QStringLiteral("btnTransDataToXSB"));
    btnTransDataToXSB->setGeometry(280, 8, 90, 28);
    btnTransDataToXSB->hide();
    column->addWidget(pnlSDYF);

    grdViewers = new QWidget(body);
    grdViewers->setObjectName(QStringLiteral("grdViewers"));
    flowLayout_ = new QGridLayout(grdViewers);
    flowLayout_->setContentsMargins(0, 0, 0, 0);
    flowLayout_->setSpacing(0);
    // Both sets of stretch factors add up to 100, so they read as percentages: the title row gets
    // 16 and the two rows of steps 42 each. FitFlowRows adds minimum heights that can override
    // these shares.
    const int flowColumns[] = {33, 33, 34}, flowRows[] = {16, 42, 42};
    for (int i = 0; i < 3; ++i) flowLayout_->setColumnStretch(i, flowColumns[i]);
    for (int i = 0; i < 3; ++i) flowLayout_->setRowStretch(i, flowRows[i]);
    column->addWidget(grdViewers, 62);
    grdViewers->installEventFilter(this);

    grdNews = new QWidget(body);
    grdNews->setObjectName(QStringLiteral("grdNews"));
    newsLayout_ = new QGridLayout(grdNews);
    newsLayout_->setContentsMargins(0, 0, 0, 0);
    newsLayout_->setSpacing(0);
    newsLayout_->setColumnStretch(0, 70);
    newsLayout_->setColumnStretch(1, 30);
    // 300 and four times 175 make 1000, so the title takes 30 % of the height and each notice 17.5
    // %.
    newsLayout_->setRowStretch(0, 300);
    for (int i = 1; i <= 4; ++i) newsLayout_->setRowStretch(i, 175);
    column->addWidget(grdNews, 38);
    body->installEventFilter(this);

    pnlBottom = new kit::TPlovaPanel(body);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(12);
    column->addWidget(pnlBottom);

    // The pictures of the form: the cells find theirs by name.
    imgContainer = new QWidget(this);
    imgContainer->setObjectName(QStringLiteral("imgContainer"));
    imgContainer->hide();
    // BuildFlowGrid looks these labels up by testing whether the object name contains the wanted
    // text. A new name that contains an existing one could therefore be found in its place.
    for (const char* name : {"imgSuffix", "imgIncomeQuery", "imgIncomeFill", "imgClerk", "imgDeclare", "imgPayTax"}) {
        auto* l = new QLabel(imgContainer);
        l->setObjectName(QString::fromUtf8(name));
        l->setPixmap(Picture(name));
    }
    // These labels hang on the view itself and not in imgContainer, so the search through the
    // container does not meet them. The finders return them by exact name through the members set
    // here.
    auto hiddenPicture = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromUtf8(name));
        l->setPixmap(Picture(name));
        l->hide();
        return l;
    };
    imgTitle = hiddenPicture("imgTitle");
    imgNew = hiddenPicture("imgNew");
    imgWarn = hiddenPicture("imgWarn");
    imgSDYF->setPixmap(Picture("imgSDYF"));

    // A child of the view and not of the month bar, because a child widget is clipped to its
    // parent and the panel has to drop below the 44-pixel bar. Its position must therefore be
    // given in the view's coordinates.
    pnlSDYFSelect = new QWidget(this);
    pnlSDYFSelect->setObjectName(QStringLiteral("pnlSDYFSelect"));
    pnlSDYFSelect->setAutoFillBackground(true);
    pnlSDYFSelect->hide();
    FrmRQ = new TFrmRQ(pnlSDYFSelect);
    FrmRQ->OnPick = [this](QLabel* year, QLabel* month) { PickMonth(year, month); };

    tmrSHCA = new QTimer(this);
    tmrSHCA->setObjectName(QStringLiteral("tmrSHCA"));
    tmrSHCA->setSingleShot(true);
    connect(tmrSHCA, &QTimer::timeout, this, [this] { tmrSHCATimer(); });
    StudyTimer = new QTimer(this);
    StudyTimer->setObjectName(QStringLiteral("StudyTimer"));
    StudyTimer->setInterval(100);
    connect(StudyTimer, &QTimer::timeout, this, [this] { StudyTimerTimer(); });

    for (QObject* o : {static_cast<QObject*>(dtSDYF), static_cast<QObject*>(imgSDYF)}) o->installEventFilter(this);
    // The date field's inner line edit gets the mouse events over the text itself, so it needs the
    // filter too. eventFilter recognises it by its parent.
    if (auto* edit = dtSDYF->findChild<QLineEdit*>()) edit->installEventFilter(this);

    // ChangeMonth calls this when the picked month has no report yet. It can be replaced, and an
    // empty function counts there as a refusal.
    OfferAddMonth = [](const std::string& month, std::string& kind) { return ShowAddReportMonth(month, kind); };
    // A service that fails here is only logged: the view is still built and the button keeps the
    // hidden state set above.
    try {
        if (globalvars::GetPlatformManager()->IsTavrinEntry() && Region().substr(0, 2) == "65")
            btnTransDataToXSB->show();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_MainViewer.FormCreate]") + e.what());
    }
}

Tfrm_MainViewer::~Tfrm_MainViewer() = default;

// Gives a null pixmap when the images path cannot be read or the file cannot be loaded. A
// separator is added only if missing, so "Images" and "Images/" both lead to
// Images/MainView/imgNew.png for "imgNew".
QPixmap Tfrm_MainViewer::Picture(const std::string& name) const {
    std::string folder;
    try {
        folder = globalvars::GetSubAppInfo()->GetImagesPath();
    } catch (const std::exception&) {
        return {};
    }
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return QPixmap(QString::fromStdString(winsys::ToNativePath(folder + kPictureFolder + name + ".png")));
}

// The field's date as six digits, the form FirstDayOf reads back: any day of March 2024 gives
// "202403".
std::string Tfrm_MainViewer::ShownMonth() const { return dtSDYF->date().toString(QStringLiteral("yyyyMM")).toStdString(); }

void Tfrm_MainViewer::SetPickerMonth(const std::string& month) { dtSDYF->setDate(FirstDayOf(month)); }

// Empty text shows nothing, so callers can pass an optional text, such as the warning of a month
// check, without testing it first.
void Tfrm_MainViewer::Tell(const std::string& text) {
    if (text.empty()) return;
    if (auto ui = globalvars::GetUIService()) ui->ShowMessage(text);
}

// Queues the message instead of handling it at once: WndProc gets it after the running method has
// returned to the message loop. FormShow and ChangeMonth count on this to finish their loading
// first.
void Tfrm_MainViewer::PostSelf(uint32_t msg, winsys::LPARAM lParam) { winsys::PostMessage(Handle(), msg, 0, lParam); }

void Tfrm_MainViewer::resizeEvent(QResizeEvent* e) {
    Tfrm_DKDJCustomForm::resizeEvent(e);
    // Keeps an open drop-down under the month field when the resized layout moves the field.
    if (pnlSDYFSelect->isVisible()) {
        const QPoint below = dtSDYF->mapTo(this, QPoint(0, dtSDYF->height()));
        pnlSDYFSelect->move(below);
    }
}

bool Tfrm_MainViewer::eventFilter(QObject* o, QEvent* e) {
    // Only a change of width matters here, because what a cell needs in height depends on its
    // width. FitFlowRows itself changes row heights, and ignoring pure height changes keeps it
    // from being started again by its own effect. The event is not consumed.
    if (o == grdViewers && e->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(e)->size().width() != static_cast<QResizeEvent*>(e)->oldSize().width())
        FitFlowRows();
    if (o == body_ && e->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(e)->size().height() != static_cast<QResizeEvent*>(e)->oldSize().height())
        FitNoticeRows();
    // The parent test catches the line edit inside the date field. Returning true consumes the
    // release, so neither the field nor the base class handles the click as well.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
        (o == dtSDYF || o == imgSDYF || o->parent() == dtSDYF)) {
        ToggleMonthPicker();
        return true;
    }
    return Tfrm_DKDJCustomForm::eventFilter(o, e);
}

// ---- messages ----

winsys::LRESULT Tfrm_MainViewer::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    // An exception from a handler called here ends in the log and the message counts as handled,
    // so it does not unwind into the code that delivered the message.
    try {
        switch (msg) {
            case kMsgEnable:
                // The timer has the view as its context object, so the call is dropped if the view
                // is destroyed within the 100 ms. The view's handle is registered only once the
                // view is enabled.
                QTimer::singleShot(100, this, [this] {
                    setEnabled(true);
                    globalvars::GetSubAppInfo()->SetMainViewHandle(static_cast<uint32_t>(Handle()));
                });
                return 0;
            case kMsgStartTools:
                // FormShow posts this message on every show. The flag is set before the call, so a
                // repeated message does nothing, even if it comes while the tools are still
                // starting or after they failed.
                if (!toolsDone_) {
                    toolsDone_ = true;
                    StartCompanionTools();
                }
                return 0;
            case kMsgStartWork:
                // Setting the flag first matters here because StartWork pumps events: a second
                // kMsgStartWork can be delivered in the middle of the first run and must not start
                // the work again.
                if (!startWorkDone_) {
                    startWorkDone_ = true;
                    StartWork();
                } else {
                    // Every later show puts the loading text up again; the
                    // start work that closes it runs once only.
                    basalt::CloseSplash();
                }
                return 0;
            case kMsgRefreshMarks: RefreshMarks(); return 0;
            case kMsgAppNotice:
                if (!noticeDone_) {
                    noticeDone_ = true;
                    QTimer::singleShot(500, this, [] { ShowAppNotice(); });
                }
                return 0;
            case viewfw::kMainViewMsg:
                // The value 4 repeats the whole show, which posts its own messages and rebuilds
                // both grids. Any other value only reloads the declaration data. In both cases the
                // marks are refreshed afterwards by a posted message.
                if (lParam == 4) {
                    FormShow();
                } else {
                    business_.LoadDeclareInfos();
                }
                PostSelf(kMsgRefreshMarks);
                return 0;
            case winsys::WM_COPYDATA: CopyData(lParam); return 0;
            case kMsgCompanyChanged: ReloadAfterCompanyChange(); return 0;
            default: break;
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_MainViewer.WndProc]") + e.what());
        return 0;
    }
    return Tfrm_DKDJCustomForm::WndProc(msg, wParam, lParam);
}

void Tfrm_MainViewer::CopyData(winsys::LPARAM lParam) {
    const auto* cds = reinterpret_cast<const winsys::COPYDATASTRUCT*>(lParam);
    if (!cds || !cds->lpData) return;
    // The copy is bounded by cbData, so the sender's data needs no terminator. It is then cut at
    // the first NUL, so that a C string sent with its terminator still equals kEndProcessText. Any
    // other text is ignored without a log entry.
    std::string text(static_cast<const char*>(cds->lpData), cds->cbData);
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    if (text != kEndProcessText) return;
    // Only the user's own programs may end this one, and it ends through
    // its normal shut-down so that nothing is left half written.
    if (cds->senderUid != static_cast<uint32_t>(::getuid())) {
        svcbase::LogMessage("[Tfrm_MainViewer.WMCopyData]拒绝其他用户的结束请求，发送进程：" +
                            std::to_string(cds->senderPid));
        return;
    }
    svcbase::LogMessage("[Tfrm_MainViewer.WMCopyData]收到结束请求，程序正常退出。发送进程：" +
                        std::to_string(cds->senderPid));
    // The close request is posted, so the frame handles it after this handler has returned. The
    // process is ended directly only when there is no live main frame to close.
    const winsys::HWND mainFrame = basalt::GetMainFrameHandle();
    if (mainFrame && winsys::IsWindow(mainFrame)) winsys::PostMessage(mainFrame, winsys::WM_CLOSE, 0, 0);
    else winsys::TerminateOwnProcess(0);
}

// The stored data is renewed before the view reads it: taxpayers are cleared and loaded again, the
// wage manager is reset and the declaration infos are refreshed. InitSDYF takes the month from the
// same SBInfo, so it has to follow that refresh. The other forms are closed because they may still
// show the previous company's data.
void Tfrm_MainViewer::ReloadAfterCompanyChange() {
    svcbase::MethodTrace trace("Tfrm_MainViewer.WMCompanyChanged");
    if (auto nsr = nsraccess::TaxNsrManager()) {
        nsr->Clear();
        nsr->Init(0, nullptr);
    }
    if (auto wage = svcbase::GetTaxService()->GetTaxZCGZXJManager()) wage->ResetManager();
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    basalt::CloseALLOtherForm();
    business_.LoadDeclareInfos();
    InitSDYF();
    RefreshMarks();
}

// ---- show ----

void Tfrm_MainViewer::FormShow() {
    svcbase::MethodTrace trace("Tfrm_MainViewer.FormShow");
    Tfrm_DKDJCustomForm::FormShow();
    // The notices and the loading below have separate try blocks, so a failing notice or upgrade
    // guide does not keep the month and the menus from being set up.
    try {
        basalt::CloseSplash();
        auto sys = globalvars::GetSysConfig();
        if (sys->GetShowUpgrade() &&
            globalvars::GetUserConfig()->ReadUserValue("StartUpgrade", "DKDJUpdateShowed", "0") == "0")
            ShowUpgradeSteps();
        ShowStartupNotice();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_MainViewer.FormShow]") + e.what());
    }
    // This text stays up until the kMsgStartWork handler closes it, through StartWork on the first
    // show and through its else branch later. That message therefore has to be posted on every
    // show.
    basalt::SplashStatus("正在加载页面，请稍后");
    try {
        business_.LoadDeclareInfos();
        InitSDYF();
        InitMenus();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_MainViewer.FormShow]") + e.what());
    }
    // The three messages are queued and handled after this method, so the grids built below are
    // already in place when StartWork refreshes their marks.
    PostSelf(kMsgEnable);
    PostSelf(kMsgStartTools);
    PostSelf(kMsgStartWork);
    // Needs the menus_ that InitMenus loaded. With an empty list the payment and query steps are
    // left out and the suffix cell gets no pension code.
    BuildFlowGrid();
    FillNotices();
    PostSelf(kMsgAppNotice);
}

void Tfrm_MainViewer::FormActivate() {
    PostSelf(kMsgRefreshMarks);
    viewfw::TCustomHint::SetAppHintClass(true);
    if (basalt::GetCurFuncCode() == "93") {
        std::string message;
        if (auto helps = svcbase::GetOnlineHelpMgr()) helps->ShowOnlineHelps("93100-01-00-00-00", message);
    }
}

void Tfrm_MainViewer::InitSDYF() {
    SetPickerMonth(globalvars::GetSBInfo()->GetSDYF());
    dtSDYF->setDisplayFormat(QStringLiteral("yyyy年MM月"));
}

// menus_ is read before the early return, so MenusContain works even without a menu manager. The
// two single menus are switched after SetMenusState, so that their own conditions have the last
// word. Without a withholding agent the second menu is hidden.
void Tfrm_MainViewer::InitMenus() {
    svcbase::MethodTrace trace("Tfrm_MainViewer.InitMenus");
    // The sub-application's menus the flow cells depend on: a step shows
    // when the installation offers its function.
    menus_ = globalvars::GetPlatformManager()->GetSubAppMenus();
    if (auto fill = svcbase::GetReportFillModeManager()) fill->Reload();
    auto menus = svcbase::GetMenuManager();
    if (!menus) return;
    if (menus->SetMenusState("00") != 0) svcbase::LogMessage("初始化菜单失败！");
    UpdateReductionMenu();
    const std::string zdgs = menus->MakeFuncCode("101-02-05-02-00");
    auto agent = globalvars::GetKjywrInfo();
    if (agent && agent->GetSFZDGS()) menus->ShowMenu(zdgs);
    else menus->HideMenu(zdgs);
}

// The menu shows only when the code dictionary is valid and CBBZ is below 2. A missing or throwing
// dictionary leaves inUse false and hides it. ChangeMonth calls this again, because the values are
// read afresh from the services and can differ for the new month.
void Tfrm_MainViewer::UpdateReductionMenu() {
    auto menus = svcbase::GetMenuManager();
    if (!menus) return;
    const std::string code = menus->MakeFuncCode("101-02-01-15-00");
    bool inUse = false;
    try {
        if (auto dict = svcbase::GetJMXXCodeDict()) inUse = dict->GetValid();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_MainViewer.InitMenus]") + e.what());
    }
    if (inUse && globalvars::GetSBInfo()->GetCBBZ() < 2) menus->ShowMenu(code);
    else menus->HideMenu(code);
}

bool Tfrm_MainViewer::MenusContain(const std::string& funcCode) const {
    for (const auto& code : menus_)
        if (winsys::SameText(code, funcCode)) return true;
    return false;
}

// ---- the grids ----

void Tfrm_MainViewer::ClearGrid(QWidget* grid, std::vector<TFlowGridCell*>& cells) {
    // Removing and hiding take effect at once, while deleteLater keeps each cell alive until the
    // event loop runs. A rebuild reached from a cell's own click handler thus does not destroy the
    // object that is still executing.
    for (TFlowGridCell* c : cells) {
        if (grid->layout()) grid->layout()->removeWidget(c);
        c->hide();
        c->deleteLater();
    }
    cells.clear();
}

// Cells are placed in the order they are added, three to a row: index 4 goes to row 1, column 1.
// The title and two fillers occupy row 0, so the person cell, index 3, opens row 1. The optional
// steps come last so that leaving one out does not move the fixed ones; without the payment cell
// the query cell takes index 7 instead of 8, that is row 2, column 1.
void Tfrm_MainViewer::BuildFlowGrid() {
    svcbase::MethodTrace trace("Tfrm_MainViewer.BuildFlowGrid");
    ClearGrid(grdViewers, flowCells_);
    // These raw pointers refer to cells that ClearGrid has just scheduled for deletion, so they
    // have to be dropped together with them.
    countCells_.clear();
    declareCell_ = nullptr;
    auto finder = [this](const std::string& name) {
        // The first picture of the container whose name holds the cell's.
        for (QLabel* l : imgContainer->findChildren<QLabel*>())
            if (l->objectName().contains(QString::fromStdString(name))) return l->pixmap();
        if (name == "imgTitle") return imgTitle->pixmap();
        if (name == "imgWarn") return imgWarn->pixmap();
        if (name == "imgNew") return imgNew->pixmap();
        return QPixmap();
    };
    auto add = [&](TFlowGridCell* cell) {
        const int index = static_cast<int>(flowCells_.size());
        cell->SetPictureFinder(finder);
        flowLayout_->addWidget(cell, index / 3, index % 3);
        cell->show();
        flowCells_.push_back(cell);
    };
    auto open = [this](const std::string& code) { OpenFunction(code); };
    auto menus = svcbase::GetMenuManager();
    // Without a menu manager the code is empty; the cell is still added and keeps its place in the
    // grid.
    auto code = [&](const char* menu) { return menus ? menus->MakeFuncCode(menu) : std::string(); };
    const std::string subApp = globalvars::GetSubAppInfo()->GetCode();

    add(new TTitleCell(grdViewers, "常用功能", "imgTitle"));
    add(new TPlainCell(grdViewers));
    add(new TSingleSubCell(grdViewers, ""));
    // The two count functions fetch the taxpayer manager on each call instead of keeping it, so
    // they stay valid when its data is reloaded. Without a manager they give 0.
    auto* person = new TNaturalPersonCell(
        grdViewers, code("101-01-00-00-00"), open,
        [] {
            auto nsr = nsraccess::TaxNsrManager();
            return nsr ? nsr->GetCurSdyfRZBTGCount() : 0;
        },
        [] {
            auto nsr = nsraccess::TaxNsrManager();
            return nsr ? nsr->GetCurSdyfDBSCount() : 0;
        });
    add(person);
    countCells_.push_back(person);
    add(new TIncomeTaxReportFillCell(grdViewers, code("101-02-01-00-00"), open));
    const std::string pension = subApp + "101-02-01-17-00";
    add(new TSuffixReportFillCell(grdViewers, code("101-02-01-16-00"), MenusContain(pension) ? pension : std::string(),
                                  code("101-02-01-15-00"), open));
    declareCell_ = new TDeclareCell(grdViewers, code("103-02-00-00-00"), open, [this] {
        return business_.DeclareStateLines();
    });
    add(declareCell_);
    // The step appears when either payment menu is offered. The stored model "YHD" selects the
    // bank code; any other value, or a failed read, keeps the online one. The try block lets the
    // rest of the grid be built in either case.
    const std::string online = code("104-04-01-00-00"), bank = subApp + "104-04-03-00-00";
    if (MenusContain(online) || MenusContain(bank)) {
        std::string pay = online;
        try {
            auto agent = globalvars::GetKjywrInfo();
            const std::string model = globalvars::GetUserConfig()->ReadUserValue(
                agent ? agent->GetKJYWRBM() : std::string(), "PayTaxModel", "SFXY");
            if (model == "YHD") pay = bank;
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[Tfrm_MainViewer.BuildFlowGrid]") + e.what());
        }
        add(new TPayTaxCell(grdViewers, pay, open));
    }
    const std::string query = subApp + "106-01-00-00-00";
    if (MenusContain(query)) add(new TIncomeQueryCell(grdViewers, query, open));
    RefreshMarks();
}

void Tfrm_MainViewer::FitNoticeRows() {
    // The last notices are left out, then the title, while the view's
    // column cannot hold what the steps need above them: a row without
    // room goes whole rather than drawn cut.
    QLayout* column = body_ ? body_->layout() : nullptr;
    if (!column) return;
    const int rows = newsLayout_->rowCount();
    auto show = [this](int row, bool on) {
        for (int c = 0; c < newsLayout_->columnCount(); ++c)
            if (QLayoutItem* item = newsLayout_->itemAtPosition(row, c); item && item->widget())
                item->widget()->setVisible(on);
    };
    // All rows are shown first, so that a view that has grown gets its notices back. Then rows are
    // hidden from the bottom up until the column fits: of five rows with two too many, rows 4 and
    // 3 go and shown ends at 3. It reaches 0 only when the title had to go too.
    for (int row = 0; row < rows; ++row) show(row, true);
    int shown = rows;
    for (int last = rows - 1; last >= 0; --last) {
        // Drops the layout's cached sizes. Otherwise minimumSize could still give the height from
        // before the last row was hidden, and the loop would hide too many rows.
        column->invalidate();
        if (column->minimumSize().height() <= body_->height()) break;
        show(last, false);
        shown = last;
    }
    // Without a row the notices take no share of the height: the steps do.
    if (auto* box = qobject_cast<QBoxLayout*>(column)) box->setStretchFactor(grdNews, shown > 0 ? 38 : 0);
}

void Tfrm_MainViewer::FitFlowRows() {
    // The title row keeps its share; each row of steps at least what its
    // tallest cell needs at its width.
    for (int row = 1; row < flowLayout_->rowCount(); ++row) {
        // Starts at 0, so a row left without cells loses the minimum height an earlier grid gave
        // it.
        int needed = 0;
        for (int column = 0; column < flowLayout_->columnCount(); ++column)
            if (QLayoutItem* item = flowLayout_->itemAtPosition(row, column))
                if (auto* cell = qobject_cast<TFlowGridCell*>(item->widget()))
                    needed = std::max(needed, cell->NeededHeight());
        // Cells needing 120, 96 and 140 pixels give the row a minimum of 140. It is set only when
        // it differs, which avoids another layout pass when nothing changed.
        if (flowLayout_->rowMinimumHeight(row) != needed) flowLayout_->setRowMinimumHeight(row, needed);
    }
    // Comes last, because the column's minimum height, which decides how many notices fit,
    // includes the row heights just set.
    FitNoticeRows();
}

void Tfrm_MainViewer::RefreshMarks() {
    // The search compares addresses only, so the cell is not touched unless it is still one of the
    // grid's cells. A failing state query is logged and leaves the counts below to be refreshed.
    if (declareCell_ && std::find(flowCells_.begin(), flowCells_.end(), declareCell_) != flowCells_.end()) {
        try {
            declareCell_->RefreshState();
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[Tfrm_MainViewer.RefreshMarks]") + e.what());
        }
    }
    // The iterator moves on only for a kept cell, since erase already returns the next one. A
    // dropped cell comes back only when BuildFlowGrid fills the list again.
    for (auto it = countCells_.begin(); it != countCells_.end();) {
        TNaturalPersonCell* cell = *it;
        const bool inGrid = std::find(flowCells_.begin(), flowCells_.end(), cell) != flowCells_.end();
        // The order of the test matters: a cell that is no longer in the grid may be deleted, so
        // its Active flag is read only after inGrid has proved true.
        if (!inGrid || !cell->Cell().Active) {
            it = countCells_.erase(it);
            continue;
        }
        try {
            cell->RefreshMarks();
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[Tfrm_MainViewer.RefreshMarks]") + e.what());
        }
        ++it;
    }
    // A state line more or less changes what the steps need.
    FitFlowRows();
}

// Rebuilds the notices from the fixed table: the title in row 0, then one row per entry with the
// link in column 0 and the date in column 1. place shows each new cell, so FitNoticeRows has to
// run at the end to hide those without room.
void Tfrm_MainViewer::FillNotices() {
    ClearGrid(grdNews, newsCells_);
    auto finder = [this](const std::string& name) {
        if (name == "imgTitle") return imgTitle->pixmap();
        if (name == "imgNew") return imgNew->pixmap();
        return QPixmap();
    };
    auto place = [&](TFlowGridCell* cell, int row, int col) {
        cell->SetPictureFinder(finder);
        newsLayout_->addWidget(cell, row, col);
        cell->show();
        newsCells_.push_back(cell);
    };
    place(new TTitleCell(grdNews, "税务通知", "imgTitle"), 0, 0);
    place(new TPlainCell(grdNews), 0, 1);
    int row = 1;
    for (const TNotice& n : kNotices) {
        auto* link = new TFlowGridCell(grdNews);
        link->Cell().Bordered = false;
        link->Cell().Elements().Horizontal = true;
        TSubElement& e = link->Cell().Elements().Add(n.title);
        e.SetColor(kTitleColor);
        if (n.isNew) {
            e.Picture = "imgNew";
            e.SetPictureAfterText(true);
        }
        // The handler gets its own copy of the key, because it runs on a later click, when the
        // locals of this loop are gone.
        const std::string key = n.key;
        e.OnClick = [key](TSubElement&) { OpenTipAddress(key, "https://www.chinatax.gov.cn/"); };
        link->setAccessibleName(QString::fromUtf8(n.title));
        place(link, row, 0);
        auto* date = new TFlowGridCell(grdNews);
        date->Cell().Bordered = false;
        // The date shares the row with the link but does nothing: it takes no clicks, and hovering
        // is switched off below so that it does not look like a link.
        date->Cell().Clickable = false;
        date->Cell().Elements().RightAligned = true;
        TSubElement& d = date->Cell().Elements().Add(n.date);
        d.SetColor(kDescriptionColor);
        d.SetHover(false);
        place(date, row, 1);
        ++row;
    }
    FitNoticeRows();
}

// ---- the income month ----

void Tfrm_MainViewer::ToggleMonthPicker() {
    // A click on the month field works as a switch: an open panel is closed and nothing is picked,
    // so the working month stays.
    if (FrmRQ->IsOpen()) {
        FrmRQ->Close();
        return;
    }
    // The position is worked out on each opening, as the layout may have moved the field, and
    // before Open, so that the panel appears in the right place.
    pnlSDYFSelect->move(dtSDYF->mapTo(this, QPoint(0, dtSDYF->height())));
    FrmRQ->Open();
}

// Takes three kinds of pick. Year and month, such as "2024" and " 3 ", give 1 March 2024, close
// the panel and apply the month. A year alone only moves the field and leaves the panel open and
// the working month unchanged. Neither label means the current-month link, which picks the month
// before today's: 202402 on any day in March 2024. Day 1 is used because it exists in every month.
void Tfrm_MainViewer::PickMonth(QLabel* year, QLabel* month) {
    if (year && month) {
        const int y = year->text().trimmed().toInt(), m = month->text().trimmed().toInt();
        dtSDYF->setDate(QDate(y, m, 1));
        FrmRQ->Close();
        // Has to follow setDate, because dtSDYFCloseUp takes the month to apply from the field.
        dtSDYFCloseUp();
    } else if (year) {
        dtSDYF->setDate(QDate(year->text().trimmed().toInt(), dtSDYF->date().month(), 1));
    } else {
        SetPickerMonth(PrevMonth(MonthOf(svcbase::Now())));
        FrmRQ->Close();
        dtSDYFCloseUp();
    }
    dtSDYF->setDisplayFormat(QStringLiteral("yyyy年MM月"));
}

bool Tfrm_MainViewer::dtSDYFCloseUp() { return ChangeMonth(ShownMonth()); }

// Returns true only when the change went through. PickMonth has already written the picked month
// into the field, so each refusal below puts the working month back with SetPickerMonth.
bool Tfrm_MainViewer::ChangeMonth(const std::string& month) {
    svcbase::MethodTrace trace("Tfrm_MainViewer.dtSDYFCloseUp");
    try {
        auto gv = globalvars::GetGlobalVars();
        auto sb = gv->GetSBInfo();
        auto sys = gv->GetSysConfig();
        auto agent = gv->GetKjywrInfo();
        const std::string current = sb->GetSDYF();
        TMonthChangeRules rules;
        // The values come from several services and are collected here, so the comparison itself
        // is left to CheckMonthChange. Without an agent, sbms is 0 and zgswjg empty.
        rules.region = Region();
        rules.sbms = agent ? agent->GetSBMS() : 0;
        rules.zgswjg = agent ? agent->GetZGSWJG() : std::string();
        rules.firstUsable = winsys::Trim(sys->GetXTZXKYNY());
        rules.currentMonth = sb->GetDQYF();
        rules.selectNextMonth = sys->GetSelectNextSDYF() == 1;
        rules.showChangeMessage = sys->GetShowSDYFChangeMessage();
        rules.today = MonthOf(svcbase::Now());
        const TMonthCheckResult check = CheckMonthChange(month, current, rules);
        switch (check.check) {
            // Picking the month already in force ends here, so no forms are closed and nothing is
            // loaded again.
            case TMonthCheck::Same: return false;
            case TMonthCheck::BelowLower:
                Tell(check.message);
                SetPickerMonth(current);
                return false;
            case TMonthCheck::AboveUpper:
                // The working month stays: the field shows it again, not the
                // bound, whose state the view does not show.
                Tell(check.message);
                SetPickerMonth(current);
                // The picker's year label may still show the refused year; "202403" puts "2024"
                // back.
                FrmRQ->lblNF->setText(QString::fromStdString(current.substr(0, 4)));
                FrmRQ->Close();
                return false;
            case TMonthCheck::Allowed: break;
        }
        // A warning only informs: unlike the two bounds above it does not stop the change.
        Tell(check.warning);
        auto manager = svcbase::GetDKDJManager();
        auto ui = gv->GetUIService();
        // Zero means the month was set. The temporary that GetProgressView returns lives until the
        // whole condition has been evaluated, so the raw pointer stays valid during the call.
        if (manager->SetSDYF(month, kReportKindKJSB, ui ? ui->GetProgressView().get() : nullptr, "") != 0) {
            auto error = manager->GetLastError();
            // A month without a report is the one failure that can go on, by offering to add the
            // report. Any other error, or a failure without an error object, is told to the user
            // and the working month is restored.
            if (!error || error->GetErrorCode() != kNoDeclareInfoOfMonth) {
                Tell(error ? error->GetErrorMsg() : std::string("修改所得月份失败！"));
                SetPickerMonth(current);
                FrmRQ->Close();
                return false;
            }
            std::string kind;
            const bool added = OfferAddMonth && OfferAddMonth(month, kind);
            if (!added) {
                SetPickerMonth(current);
                FrmRQ->Close();
                return false;
            }
            sb->RefreshDeclareInfos();
        }
        // The lists and forms open in other tabs hold the month left: they
        // close with it, as they do when the company's data changed.
        basalt::CloseALLOtherForm();
        // Posted and not called, so the marks are drawn from the data that LoadDeclareInfos reads
        // below.
        PostSelf(kMsgRefreshMarks);
        UpdateReductionMenu();
        business_.LoadDeclareInfos();
        InitSDYF();
        viewfw::PostMainViewMessage(2);
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_MainViewer.dtSDYFCloseUp]") + e.what());
        return false;
    }
}

// ---- functions ----

bool Tfrm_MainViewer::OpenFunction(const std::string& funcCode, intptr_t parent, const std::string& params) {
    svcbase::MethodTrace trace("Tfrm_MainViewer.OpenFunction");
    try {
        // A copy, because OpenFunction takes the parameters in this string and gives its answer
        // back in it. On failure the reason is read from "ExecuteMsg", and a general text naming
        // the function stands in when there is none.
        std::string result = params;
        if (globalvars::GetPlatformManager()->OpenFunction(parent, funcCode, result)) return true;
        std::string why = portal::GetFuncParamsValue(result, "ExecuteMsg");
        if (why.empty()) why = "功能[" + funcCode + "]未能打开。";
        svcbase::LogMessage("[Tfrm_MainViewer.OpenFunction]" + funcCode + "：" + why);
        Tell(why);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_MainViewer.OpenFunction]") + e.what());
    }
    return false;
}

// ---- start work ----

void Tfrm_MainViewer::StartCompanionTools() {
    svcbase::MethodTrace trace("Tfrm_MainViewer.StartCompanionTools");
    try {
        // The companion core tools are not part of this installation.
        if (globalvars::GetUserConfig()->ReadUserValue("IITCoreTools", "IITCoreTools_notstart", "0") != "1")
            svcbase::DebugLog("CheckStartIITCoreTools 未找到Pellworth.exe，不启动核心工具。");
        ShowDKDJGuid();
        std::string params = "enable=1;";
        SendInnerMsg(3074, params);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_MainViewer.StartCompanionTools]") + e.what());
    }
}

void Tfrm_MainViewer::ShowDKDJGuid() {
    try {
        guide_ = GetFunNavigation(reinterpret_cast<uintptr_t>(this));
        const std::string name = winsys::Trim(globalvars::GetSysConfig()->GetDKDJGuidFileName());
        // Without a guide from the portal, a log entry is made only when a guide file is
        // configured; with no name there was nothing to show.
        if (!guide_) {
            if (!name.empty()) svcbase::LogMessage("[ShowDKDJGuid]门户未提供功能引导：" + name);
            return;
        }
        // A guide that is already running is left as it is, so its target and file are not changed
        // under it.
        if (guide_->IsRunning() || name.empty()) return;
        const std::string folder = globalvars::GetSubAppInfo()->GetPath() + "Guide/";
        // The name is lowered before the test, so "Guide.XML" is accepted as well.
        if (!winsys::AsciiLower(name).ends_with(".xml")) {
            svcbase::LogMessage("向导差异化配置文件名不合法，应为[.xml]文件。DKDJGuidFileName:" + folder + name);
            return;
        }
        // The guide walks over the shell's main frame, the window that holds
        // this page's tab.
        guide_->SetTarget(window());
        if (!guide_->parseConfig(folder, name)) {
            svcbase::LogMessage("[ShowDKDJGuid]" + guide_->GetLastError());
            return;
        }
        guide_->Start();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_MainViewer.ShowDKDJGuid]") + e.what());
    }
}

void Tfrm_MainViewer::StartWork() {
    svcbase::MethodTrace trace("Tfrm_MainViewer.StartWork");
    // Runs one piece of work and logs its exception under the step's name, so that a failing step
    // does not stop those after it. The work is called at once, which is why the steps can capture
    // local variables by reference.
    auto step = [](const char* name, const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[Tfrm_MainViewer.StartWork]") + name + "：" + e.what());
        }
    };
    basalt::CloseSplash();
    // Lets the pending events through, so that the page can be painted before the long steps below
    // hold up the event loop.
    QApplication::processEvents();
    auto gv = globalvars::GetGlobalVars();
    const std::string region = Region();
    step("CA", [&] {
        auto ca = gv->GetCAManager();
        // Applies only to region codes starting with 21 and certificate type "0019". The new type
        // goes both to the platform manager and, when there is an agent, to the stored user
        // setting, so that the two agree.
        if (region.substr(0, 2) == "21" && ca && ca->GetCertType() == "0019") {
            gv->GetPlatformManager()->SetSubAppCertType(gv->GetSubAppInfo()->GetCode(), "0006");
            if (auto agent = gv->GetKjywrInfo()) gv->GetUserConfig()->WriteUserValue(agent->GetKJYWRBM(), "cryptType", "0006");
        }
    });
    step("ChuanHao", [] { ChuanHaoProtection(false); });
    step("OnlineTips", [&] {
        auto agent = gv->GetKjywrInfo();
        if (region.substr(0, 2) == "32" && agent) ShowOnlineTips(this, agent->GetZGSWJG());
    });
    step("AutoBackup", [&] {
        if (region.substr(0, 2) != "36") return;
        // The configured backup folder; empty lets the portal take its own.
        const std::string folder = gv->GetUserConfig()->GetBackupPath();
        const std::string params = "Enable=1;HintWhenBak=0;BackupPath=" + folder +
                                   ";AutoDelete=1;SaveLastCnt=10;HintWhenBakEnd=0";
        if (!basalt::SetAutoDBSaveRestoreEx(params)) svcbase::LogMessage("调用门户SetAutoDBSaveRestoreEx失败");
    });
    // When the choice dialog opens, the steps below wait until it is closed, because ShowModal
    // returns only then.
    step("SelectCAKind", [] { SelectCAKindWithDialog(); });
    step("Feedback", [&] {
        const int64_t start = NowMs();
        auto ui = gv->GetUIService();
        // Loads the taxpayers whose counts the person cell shows; the RefreshMarks at the end of
        // the start work brings them onto the page.
        if (auto nsr = nsraccess::TaxNsrManager()) nsr->Init(0, ui ? ui->GetProgressView().get() : nullptr);
        business_.LoadDeclareInfos();
        auto list = business_.LoadFeedbackInfos(true);
        if (list && list->GetCount() > 0) {
            DownLoadFeedback(list.get());
            // The recorded time starts before the taxpayers are loaded and also includes the time
            // a result box of DownLoadFeedback stayed open. Nothing is recorded when there was no
            // report to ask about.
            if (auto rdcj = svcbase::GetRDCJManager()) rdcj->Record("mainFormFeedback", std::to_string(NowMs() - start), 0);
        }
    });
    step("Reload", [&] {
        business_.LoadDeclareInfos();
        InitSDYF();
        svcbase::GetDKDJManager()->ReSetDatabaseParams();
        // A single shot with no delay: the check runs from the event loop and not inside this
        // step, so its messages do not hold up the work here.
        if (gv->GetSysConfig()->GetNeedCheckCA()) tmrSHCA->start(0);
    });
    step("FrameInfo", [&] {
        if (auto companies = DKDJCompanyManager()) companies->RefreshCustomedFrameInfo(gv->GetKjywrInfo().get());
        Tell(winsys::Trim(gv->GetSysConfig()->GetJZSBFirstHint()));
    });
    step("RiskPush", [&] {
        auto agent = gv->GetKjywrInfo();
        const QString code = QString::fromStdString(agent ? agent->GetKJYWRBM() : std::string());
        // The company is remembered before its notices are counted, so it is asked about once per
        // view even when there are none. With the function switched off it is not marked as
        // handled.
        if (!gv->GetSysConfig()->GetIsFXTSUse() || handledCompanies_.contains(code)) return;
        handledCompanies_ << code;
        auto fxts = GetFXTSManager();
        if (fxts && fxts->GetNoticeCount(code.toStdString()) > 0)
            IncMultiProcWebBrowser(fxts->GetNoticeUrl(code.toStdString()),
                                   "Title=;HideNativate=1;OpenMode=3;HideHeadBar=0;HideWebBoarder=1;HidePageControl=1;"
                                   "HideToolBar=1");
    });
    step("Reminders", [&] {
        const std::string sdyf = gv->GetSBInfo()->GetSDYF();
        // The reminder appears only while the working month is the one just before today's. In
        // March 2024 with 202402 in force, NextMonth gives 202403, which matches, and 202401 is
        // passed on.
        if (MonthOf(svcbase::Now()) == NextMonth(sdyf)) ShowWSBCGWJKCGTX(PrevMonth(sdyf));
    });
    // Reached even after failed steps, since step catches their exceptions. The constructor kept
    // the field hidden until this point.
    dtSDYF->show();
    RefreshMarks();
    svcbase::LogMessage("Tfrm_MainViewer 主界面启动工作完成，所得月份：" + ShownMonth());
}

namespace {
// Compared byte for byte with the end of each result line, punctuation included, so it has to
// match the wording of the feedback text.
constexpr const char* kNoFeedbackNeeded = "，无需再次获取反馈。";
}  // namespace

// Fetches the feedback, turns the changes it brought into the result text, offers the payment
// where possible and reloads the declaration data. The records belong to the caller and are read
// again after the fetch to see what changed.
void Tfrm_MainViewer::DownLoadFeedback(svc::IDeclareInfos* records) {
    svcbase::MethodTrace trace("Tfrm_MainViewer.DownLoadFeedback");
    if (!records) {
        svcbase::LogMessage("Tfrm_MainViewer.DownLoadFeedback函数传入的参数ADeclareInfos为nil");
        return;
    }
    if (records->GetCount() == 0) return;
    auto gv = globalvars::GetGlobalVars();
    auto access = DataAccessService();
    auto feedback = access ? access->GetDeclareFeedback() : nullptr;
    if (!feedback) return;
    // The error object carries the result text even after a successful fetch and is read below
    // either way, so a text left from an earlier call has to be cleared first.
    if (auto e = feedback->GetLastError()) e->Clear();
    auto ui = gv->GetUIService();
    auto progress = ui ? ui->GetProgressView() : nullptr;
    // Must be taken before GetFeedback: FeedbackChanges compares these texts with the records as
    // they are after the fetch.
    const std::vector<std::string> before = StateTexts(records);
    const bool ok = feedback->GetFeedback(feedback->NewDeclareParam().get(), records, progress.get()) == 0;
    TFeedbackOutcome outcome;
    if (ok) outcome = EvaluateFeedback(records);
    auto error = feedback->GetLastError();
    // A report this fetch found accepted (or refused) is said so: the fetch
    // runs by itself at every start, and the clerk has not asked.
    if (const std::string changed = ok ? FeedbackChanges(records, before) : std::string();
        !changed.empty() && error && error->GetErrorCode() != svc::err::kReportFile) {
        // Saved before SetError replaces the message, so that the service's own text can follow
        // the list of changes.
        const std::string said = error->GetErrorMsg();
        error->SetError(1, "获取反馈成功，申报结果如下：\r\n" + changed + (said.empty() ? "" : "\r\n" + said));
    }
    // The note that an accepted report needs no feedback answers a clerk who
    // asked for one; this fetch runs by itself at every start.
    if (error && !error->GetErrorMsg().empty()) {
        std::string kept;
        std::string rest = error->GetErrorMsg();
        // Goes through the message line by line and leaves out lines ending in the note. Of "A",
        // CR LF and "B，无需再次获取反馈。" only "A" is kept. The length is tested first, because for a
        // shorter line the start position of the comparison would wrap around.
        while (!rest.empty()) {
            const size_t cut = rest.find("\r\n");
            const std::string line = rest.substr(0, cut);
            rest = cut == std::string::npos ? std::string() : rest.substr(cut + 2);
            if (line.size() >= std::strlen(kNoFeedbackNeeded) &&
                line.compare(line.size() - std::strlen(kNoFeedbackNeeded), std::string::npos, kNoFeedbackNeeded) == 0)
                continue;
            kept += (kept.empty() ? "" : "\r\n") + line;
        }
        // With nothing kept the error is cleared, and its empty message then keeps the result box
        // below from appearing.
        if (kept.empty()) error->Clear();
        else if (kept != error->GetErrorMsg()) error->SetErrorMsg(kept);
    }
    const int payType = gv->GetSysConfig()->GetPayType();
    auto agent = gv->GetKjywrInfo();
    const std::string model =
        gv->GetUserConfig()->ReadUserValue(agent ? agent->GetKJYWRBM() : std::string(), "PayTaxModel", "");
    const std::string payCode = PayFunctionCode(gv->GetSubAppInfo()->GetCode(), model, payType);
    // The payment is offered only where its page can open.
    const bool offerPay =
        outcome.payable && payType >= 1 && !payCode.empty() && gv->GetPlatformManager()->CanOpenFunction(payCode);
    // With tax to pay the result offers the payment in the same box.
    int pressed = 0;
    // Without a message no box is shown and pressed stays 0. Button 1 leads to the payment only
    // together with offerPay, so closing the one-button box cannot open it.
    if (error && !error->GetErrorMsg().empty())
        pressed = viewfw::ShowErrorInfo(offerPay ? "网络反馈结果" : "上次网络反馈结果", error.get(),
                                        offerPay ? "立即缴款;取消" : "关闭");
    // The payment pages open under the current parent form and learn the
    // application window.
    const std::string payParams =
        portal::SetFuncParamsValue("", "Handle", std::to_string(static_cast<uint64_t>(basalt::GetAppHandle())));
    const auto payParent = static_cast<intptr_t>(basalt::GetCurParentForm());
    bool wentToPay = false;
    if (offerPay && pressed == 1) wentToPay = OpenFunction(payCode, payParent, payParams);
    // Opened for unpaid tax only when the payment page was not: wentToPay stays false when the
    // offer was not made, was declined, or the page failed to open.
    if (gv->GetSysConfig()->GetShowSwitchSKJN() && outcome.unpaid && !wentToPay)
        OpenFunction(gv->GetSubAppInfo()->GetCode() + "104-04-04-00-00", payParent, payParams);
    business_.LoadDeclareInfos();
}

void Tfrm_MainViewer::tmrSHCATimer() {
    tmrSHCA->stop();
    try {
        auto gv = globalvars::GetGlobalVars();
        auto agent = gv->GetKjywrInfo();
        auto czy = GetCZYManager();
        // A missing operator manager does not block the check, while a missing agent does. SBMS
        // has to be 1 and the run mode "93".
        if (!agent || agent->GetSBMS() != 1 || (czy && czy->GetSFQY()) || gv->GetPlatformManager()->GetRunMode() != "93")
            return;
        auto shca = SHCAManager();
        if (!shca) return;
        if (!shca->GetIdentityVerified()) Tell("您进入软件时没有通过局端的身份验证，可能影响正常的网络申报。");
        if (gv->GetSysConfig()->GetUseCA() && shca->RemindOverDate()) ShowCAOverdue(shca->GetOverDate());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_MainViewer.tmrSHCATimer]") + e.what());
    }
}

// The shown mark is written only after the guide really appeared. With a missing file or a guide
// that did not show, the mark stays unset and a later FormShow tries again.
void Tfrm_MainViewer::ShowUpgradeSteps() {
    const std::string folder = basalt::GetSubAppPath("93");
    const std::string steps = winsys::ToNativePath(folder + "help\\updateStep.xml");
    if (folder.empty() || !winsys::FileExists(steps)) return;
    auto ui = globalvars::GetUIService();
    // Over the application's main window, the one that holds this page.
    const QRect main = vcl::ShownFrame(window());
    const bool shown = ui && ui->ShowStepGuide(steps, "update", main.x(), main.y(), main.width(), main.height(), [this] {
        StudyTimer->start();
        if (auto helps = svcbase::GetOnlineHelpMgr()) helps->OpenCenterStudy("1");
    });
    if (shown) globalvars::GetUserConfig()->WriteUserValue("StartUpgrade", "DKDJUpdateShowed", "1");
    else svcbase::LogMessage("[Tfrm_MainViewer.FormShow]升级步骤向导未显示：" + steps);
}

// While a visible top-level window named frmSubBrowser exists, each tick, 100 ms apart, brings it
// to the front. The first tick that finds none stops the timer.
void Tfrm_MainViewer::StudyTimerTimer() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QStringLiteral("frmSubBrowser")) {
            w->raise();
            return;
        }
    StudyTimer->stop();
}

// ---- the entry's maker ----

uintptr_t MakeMainView(intptr_t) {
    try {
        // Repeated calls return the handle of the same view as long as it lives. A failure while
        // building it is logged and gives 0, so the caller has to expect a zero handle.
        if (!g_mainView) g_mainView = new Tfrm_MainViewer();
        return static_cast<uintptr_t>(g_mainView->Handle());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[MakeMainView]") + e.what());
        return 0;
    }
}

Tfrm_MainViewer* MainViewForm() { return g_mainView.data(); }

}  // namespace pierdeck
