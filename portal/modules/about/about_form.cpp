// The about box and the help and movie openers (see about_form.h).
#include "portal/kit/window_drag.h"
#include "portal/modules/about/about_form.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWindow>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "contracts/values/data_vo.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "contracts/values/func_params.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/kit/kit_skin.h"
#include "portal/modules/appcentre/other_tax_soft.h"
#include "portal/modules/companynet/companynet_device.h"
#include "portal/modules/companysel/companysel_outside.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {

// What the update check's thread and the box share: the box, as long as it
// is open, and the request to stop.
struct TCheckUpdateState {
    // Becomes null by itself when the box is destroyed. Only the call queued to the GUI thread
    // looks through it; the worker thread merely keeps the state alive.
    QPointer<TfrmOrvixAbout> about;
    // Set by the box's destructor. The worker reads it before the check and again after it, and
    // the queued call reads it once more before it touches the box.
    std::atomic<bool> terminated{false};
};

namespace {

constexpr char kAboutCheckingText[] = "正在检查新版本";

// The update checks still running; each is joined before a new one starts
// or when the module goes, so none outlives the code it runs.
struct AboutCheckThreads {
    // The flag sits behind a shared pointer because the entry moves about inside the vector while
    // the thread still has to set it.
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex mu;
    std::vector<Entry> threads;
    // Destroying a std::thread that is still joinable ends the program, so every entry is joined
    // here; leaving therefore waits for a check that is still under way.
    ~AboutCheckThreads() {
        for (auto& e : threads)
            if (e.thread.joinable()) e.thread.join();
    }
};
AboutCheckThreads g_aboutChecks;

QLabel* AboutLabel(QWidget* parent, const char* name, const char* text = "") {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    return l;
}

// Only gives the label the look of a link. A QLabel has no click signal, so the clicks arrive
// through eventFilter, which the constructor installs on each link separately.
void AboutLink(QLabel* l) {
    l->setCursor(Qt::PointingHandCursor);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setStyleSheet("QLabel { color: #1464c0; }");
}

// On false the label keeps what it showed before: for an empty name, a missing file or one Qt
// cannot decode. FillBox relies on this for the white background and clears the logo itself.
bool AboutLoad(QLabel* image, const std::string& file) {
    if (file.empty() || !winsys::FileExists(file)) return false;
    QPixmap p(QString::fromStdString(file));
    if (p.isNull()) return false;
    image->setPixmap(p);
    return true;
}

// True when another program holds a lock on the file (it has it open for
// writing).
bool AboutFileInUse(const std::string& file) {
    // A file that cannot be opened for reading and writing counts as not in use, so the caller
    // goes on and tries to open it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    // Zeroed start and length together with SEEK_SET mean the whole file, however long it is.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // F_GETLK places no lock. It sets l_type to F_UNLCK when a write lock would be possible and
    // otherwise describes the lock in the way, so a reader's lock counts as busy too. Locks held
    // by this process itself are not reported.
    const bool busy = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return busy;
}

}  // namespace

// Builds the widgets and reads just the two names; pictures, statements and rows wait for FillBox.
// Qt draws siblings in the order they were created, so moving a creation line can hide one widget
// behind another. The parents delete the widgets.
TfrmOrvixAbout::TfrmOrvixAbout(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner), dotsTimer_(new QTimer(this)) {
    setObjectName("frmOrvixAbout");
    setWindowTitle(QString::fromUtf8("关于"));
    SetSysTitle(QString::fromUtf8("关于"));
    SetClientSize(520, 330);
    // Created first so that everything else in the client area is drawn over it.
    ImgBak = AboutLabel(pnl_client, "ImgBak");
    ImgBak->setGeometry(0, 0, 520, 330);
    ImgBak->setScaledContents(true);
    ImgBak->setStyleSheet("QLabel { background: white; }");
    ImgLogo = AboutLabel(pnl_client, "ImgLogo");
    ImgLogo->move(24, 16);
    ImgQOXLogo = AboutLabel(pnl_client, "ImgQOXLogo");
    ImgQOXLogo->move(380, 16);
    ImgQOXLogo->hide();
    Label1 = AboutLabel(pnl_client, "Label1", "系统内部版本号：");
    Label1->setGeometry(30, 92, 200, 20);
    ImgVerBack = AboutLabel(pnl_client, "ImgVerBack");
    ImgVerBack->setGeometry(30, 116, 460, 110);
    ImgVerBack->setScaledContents(true);
    pnlAppVer = new QScrollArea(pnl_client);
    pnlAppVer->setObjectName("pnlAppVer");
    pnlAppVer->setGeometry(30, 116, 460, 110);
    pnlAppVer->setFrameShape(QFrame::NoFrame);
    pnlAppVer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pnlAppVer->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The area, its viewport and the rows widget all have to be transparent, or ImgVerBack, which
    // lies beneath in the same rectangle, would not show.
    pnlAppVer->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
    // Needs no parent here, since setWidget hands it to the scroll area, which owns it from then
    // on.
    pnlAppVerRows = new QWidget;
    pnlAppVerRows->setObjectName("pnlAppVerRows");
    pnlAppVer->setWidget(pnlAppVerRows);
    lblCheckUpdate = AboutLabel(pnl_client, "lblCheckUpdate", "检查更新");
    lblCheckUpdate->move(30, 240);
    lblUpdate = AboutLabel(pnl_client, "lblUpdate", "立即升级");
    AboutLink(lblUpdate);
    lblUpdate->hide();
    lblUpdate->installEventFilter(this);
    lblAgreement = AboutLabel(pnl_client, "lblAgreement", "软件使用协议");
    AboutLink(lblAgreement);
    lblAgreement->move(400, 240);
    lblAgreement->installEventFilter(this);
    lblDev = AboutLabel(pnl_client, "lblDev");
    lblDev->setGeometry(0, 272, 520, 20);
    lblDev->setAlignment(Qt::AlignCenter);
    lblCopyRight = AboutLabel(pnl_client, "lblCopyRight");
    lblCopyRight->setGeometry(0, 294, 520, 20);
    lblCopyRight->setAlignment(Qt::AlignCenter);
    for (QLabel* l : {ImgBak, ImgLogo}) l->installEventFilter(this);
    btn_OrvixClose = new QPushButton(QString::fromUtf8("关闭"), pnl_bottom);
    btn_OrvixClose->setObjectName("btn_OrvixClose");
    btn_OrvixClose->setToolTip(QString::fromUtf8("关闭"));
    btn_OrvixClose->setGeometry(420, 8, 80, 28);
    btn_OrvixClose->setDefault(true);
    // Closing gives the result Rejected; Accepted is left to an upgrade that has started.
    connect(btn_OrvixClose, &QPushButton::clicked, this, [this] { reject(); });
    dotsTimer_->setInterval(500);
    connect(dotsTimer_, &QTimer::timeout, this, [this] {
        // dots_ runs through 0, 1, 2 and the text shows one dot more. StartUpdateCheck sets it to
        // 0, so the first tick shows two dots, the next three, then one.
        dots_ = (dots_ + 1) % 3;
        lblCheckUpdate->setText(QString::fromUtf8(kAboutCheckingText) + QString(dots_ + 1, '.'));
        lblCheckUpdate->adjustSize();
    });

    SystemName = AboutSystemName();
    CompanyName = AboutCompanyName();
}

// Does not wait for the thread, which may still be in its request; g_aboutChecks joins it later.
// check_ is null when no check was started.
TfrmOrvixAbout::~TfrmOrvixAbout() {
    // The running check no longer touches this box.
    if (check_) check_->terminated = true;
}

// To be called once per box and before it is shown: the row labels are created anew on each call
// without removing earlier ones, and Qt does not show children added to a visible parent by
// itself.
void TfrmOrvixAbout::FillBox() {
    // The leading application's value decides when it is not empty, and then anything but "0"
    // shows the link. Otherwise the system setting must be exactly "1", which is also its default.
    // A "2" thus shows the link in the first place and hides it in the second.
    const std::string visible = basalt::GetSubAppIndividuationParam(Lookup.LeadAppCode, "AgreementVisible", "");
    lblAgreement->setVisible(!visible.empty() ? visible != "0"
                                              : basalt::GetSysConfigParam("individuation", "AgreementVisible", "1") == "1");
    AboutLoad(ImgBak, Lookup.EditionImage("AboutBackImg"));
    if (!AboutLoad(ImgLogo, Lookup.EditionImage("AboutLogoImg"))) ImgLogo->clear();
    ImgLogo->adjustSize();
    AboutLoad(ImgVerBack, Lookup.EditionImage("AboutVerBackImg"));
    if (AboutLoad(ImgQOXLogo, Lookup.EditionImage("CompanyLogoImg"))) ImgQOXLogo->adjustSize();
    const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    const bool companyLogo = winsys::FileExists(Lookup.LeadCfgFile) &&
                             winsys::IniFile(Lookup.LeadCfgFile).ReadString("About", "CompanyLogoVisble", "") == "1";
    // The setting "1" shows the logo in any case. Without it the main frame must be known, have a
    // code other than "A01" and a picture must have loaded: "02" with a picture shows it, "A01"
    // does not.
    ImgQOXLogo->setVisible(companyLogo || (main && main->appCode != "A01" && !ImgQOXLogo->pixmap().isNull()));
    for (auto [label, key] : {std::pair{lblDev, "DevStatement"}, std::pair{lblCopyRight, "CopyRightStatement"}}) {
        // The main frame's text is the base and is replaced only by a lookup result that is not
        // blank, so an override of mere spaces leaves it standing.
        std::string text = winsys::FileExists(Lookup.MainCfgFile)
                               ? winsys::IniFile(Lookup.MainCfgFile).ReadString("About", key, "")
                               : std::string();
        const std::string over = winsys::Trim(Lookup.Text("About", key));
        if (!over.empty()) text = over;
        label->setText(QString::fromStdString(text));
    }
    std::vector<TAboutAppRow> rows = AboutAppRows(Lookup);
    // Added after AboutAppRows has filtered and ordered its rows, so the device always comes last
    // and no filter drops it.
    if (basalt::IsRunAtTavrin5()) {
        std::string answer;
        const int r = TavrinVersion(answer);
        std::string version = portal::GetFuncParamsValue(answer, "Version");
        // A missing version is only logged; the row still appears, with its version left blank.
        if (version.empty())
            basalt::WriteDebugLog("未获取到当前Tavrin的版本号为空.iRet:" + std::to_string(r) + ",Params:" + answer);
        rows.push_back({basalt::GetSysConfigParam("SysCofig", "TavrinDisplayName", "安全U盾"), version});
    }
    QFont font = kit::MakeFont("微软雅黑", 9);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows are 24 pixels apart after a margin of 10: row 0 starts at 10, row 1 at 34. The
        // labels are 19 high, which leaves a gap of 5.
        const int top = static_cast<int>(i) * 24 + 10;
        auto* name = new QLabel(QString::fromStdString(rows[i].name), pnlAppVerRows);
        name->setObjectName(QString("lblAppName%1").arg(i));
        auto* ver = new QLabel(QString::fromStdString(rows[i].version), pnlAppVerRows);
        ver->setObjectName(QString("lblVer%1").arg(i));
        for (QLabel* l : {name, ver}) {
            l->setFont(font);
            l->adjustSize();
            l->setFixedHeight(19);
        }
        name->move(15, top);
        ver->move(250, top);
    }
    // No layout sizes this widget, so it must be resized by hand for scrolling to work. Three rows
    // need 92 pixels and fit the area's 110; four need 116 and bring up the scroll bar, for which
    // the width of 440 out of 460 leaves room.
    pnlAppVerRows->resize(440, static_cast<int>(rows.size()) * 24 + 20);
    // The start-up status window learns that the about box is up.
    if (const std::string handle = basalt::GetMainFrameDataVO()->getStringParameter("InnerTag_AppInitStatusHandle", "");
        !handle.empty()) {
        int64_t h = 0;
        // The handle travels as text; one that is not a number, or is zero or negative, sends
        // nothing.
        if (winsys::TryStrToInt64(handle, h) && h > 0)
            winsys::SendCopyData(static_cast<winsys::HWND>(h), 0, 9731, std::string());
    }
}

void TfrmOrvixAbout::StartUpdateCheck() {
    lblCheckUpdate->setText(QString::fromUtf8(kAboutCheckingText));
    lblCheckUpdate->adjustSize();
    dots_ = 0;
    dotsTimer_->start();
    // Shared with the thread, so the state outlives the box when the user closes it before the
    // check has ended.
    check_ = std::make_shared<TCheckUpdateState>();
    check_->about = this;
    std::lock_guard<std::mutex> lock(g_aboutChecks.mu);
    // Finished checks are joined; one still running is left to end.
    std::erase_if(g_aboutChecks.threads, [](AboutCheckThreads::Entry& e) {
        // The flag is set as the thread's last act, so this join does not hold up the GUI thread.
        // It must come before the erase, which destroys the std::thread.
        if (!*e.done) return false;
        e.thread.join();
        return true;
    });
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Captures the state and the flag by value and never the box, which may be gone before the
    // thread is.
    std::thread thread([state = check_, done] {
        if (!state->terminated) {
            std::string answer, message;
            const int code = CompanySelCheckUpgrade("", answer, message);
            const TUpdateCheckResult result = ReadUpdateCheck(code, answer, message);
            // Asked again because the box may have been closed during the request.
            if (!state->terminated)
                QMetaObject::invokeMethod(
                    qApp,
                    [state, result] {
                        // Queued to the application object, which outlives the box. The call runs
                        // on the GUI thread, where the box is also destroyed, so the box cannot
                        // vanish between this test and its use.
                        if (!state->terminated && state->about) state->about->ShowUpdateResult(result);
                    },
                    Qt::QueuedConnection);
        }
        *done = true;
    });
    g_aboutChecks.threads.push_back({std::move(thread), done});
}

// Takes its place from the width of lblCheckUpdate, so callers must set that label's text and
// adjust its size first.
void TfrmOrvixAbout::PlaceUpdateLink() {
    lblUpdate->adjustSize();
    lblUpdate->move(lblCheckUpdate->x() + lblCheckUpdate->width() + 2, lblCheckUpdate->y());
    lblUpdate->show();
}

// A new version offers the upgrade and a failed check a retry; a check that worked and found
// nothing leaves the link hidden, as the constructor set it.
void TfrmOrvixAbout::ShowUpdateResult(const TUpdateCheckResult& result) {
    dotsTimer_->stop();
    lblCheckUpdate->setText(QString::fromStdString(result.text));
    lblCheckUpdate->adjustSize();
    if (result.newVersion) {
        lblUpdate->setText(QString::fromUtf8("立即升级"));
        PlaceUpdateLink();
    } else if (!result.checkDone) {
        lblUpdate->setText(QString::fromUtf8("重试"));
        PlaceUpdateLink();
    }
}

// The upgrade is started on the GUI thread, so the box does not react until the call returns; the
// splash text covers that time.
void TfrmOrvixAbout::lblUpdateClick() {
    lblUpdate->hide();
    lblCheckUpdate->setText(QString::fromUtf8("正在升级，请稍等..."));
    lblCheckUpdate->adjustSize();
    basalt::SplashStatus("正在启动升级，请稍候...");
    // Starts as a failure, so an exception from the call ends in the retry branch with the general
    // text.
    int r = -1;
    std::string reason;
    try {
        r = CompanySelUpgradeApp("", reason);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[TfrmOrvixAbout.lblUpdateClick]") + e.what());
    }
    // Closed before the outcome is looked at, so the splash goes away on success, on failure and
    // after a caught exception alike.
    basalt::CloseSplash();
    if (r == 0) {
        accept();
        return;
    }
    // The upgrade's own reason when it gave one.
    lblCheckUpdate->setText(QString::fromStdString(reason.empty() ? std::string("获取升级信息失败。") : reason));
    lblCheckUpdate->adjustSize();
    lblUpdate->setText(QString::fromUtf8("重试"));
    PlaceUpdateLink();
}

void TfrmOrvixAbout::lblAgreementClick() {
    std::string error;
    const std::string copy = WriteLicenseCopy(&error);
    if (copy.empty()) {
        basalt::InfoMsgBox(error);
        return;
    }
    const std::string url = QUrl::fromLocalFile(QString::fromStdString(copy)).toString().toStdString();
    if (portal::CallIncMultiProcWebBrowser(nullptr, url, false, nullptr, "OpenMode=1;HideWebBoarder=1;HideToolBar=1") != 1)
        basalt::InfoMsgBox("无法打开软件使用协议：浏览器未提供。");
}

// Links act on the release of the left button, pictures on its press. Returning true ends the
// event here; everything else goes on to the base class.
bool TfrmOrvixAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblUpdate) {
            lblUpdateClick();
            return true;
        }
        if (watched == lblAgreement) {
            lblAgreementClick();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && (watched == ImgBak || watched == ImgLogo) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Dragging has to begin at the press, while the button is still down, and takes the
        // pointer's place on the screen.
        kit::StartWindowDrag(this, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return kit::Tfrm_CustomDlgNew::eventFilter(watched, event);
}

// The check's result is a queued call, which the modal loop delivers. Closing the box early
// destroys it on return, and its destructor then flags the check.
void OpenAboutBox() {
    TfrmOrvixAbout box(QApplication::activeWindow());
    box.FillBox();
    box.StartUpdateCheck();
    box.ShowModal();
}

bool OpenHelp() {
    const THelpTarget t = ResolveHelpTarget();
    if (!t.url.empty()) {
        std::string url = t.url;
        // The topic joins a query that is already there: "page" with topic "T1" becomes
        // "page?funccode=T1", and "page?x=1" becomes "page?x=1&funccode=T1".
        if (!t.topic.empty()) url += (url.find('?') == std::string::npos ? "?funccode=" : "&funccode=") + t.topic;
        if (portal::CallIncMultiProcWebBrowser(nullptr, url, false, nullptr,
                                               "HidePageControl=0;HideToolBar=1;FullScreen=1") == 1)
            return true;
        basalt::InfoMsgBox("无法打开帮助：浏览器未提供。");
        return false;
    }
    if (!t.file.empty()) {
        // A topic needs a viewer that can jump to it. Without one the whole file goes to the
        // desktop's own program, after the test for a lock.
        if (!t.topic.empty()) {
            if (ShowHelpTopic(t.file, t.topic)) return true;
            basalt::InfoMsgBox("无法打开帮助主题：本系统没有编译的HTML帮助文件（.chm）的查看程序（xchm）。");
            return false;
        }
        if (AboutFileInUse(t.file)) {
            basalt::InfoMsgBox("系统帮助文件已经打开");
            return false;
        }
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(t.file)));
    }
    basalt::InfoMsgBox("帮助文件不存在！本安装未附带系统帮助（没有帮助文件，也没有设置在线帮助地址），请向软件服务商索取。");
    return false;
}

bool OpenMovie() {
    const std::string file = ResolveMovieFile();
    // Two different messages: with no file configured nothing can be named, while a configured but
    // missing file is named with its path so the user knows where to put it.
    if (file.empty() || !winsys::FileExists(file)) {
        basalt::InfoMsgBox(file.empty() ? std::string("动画文件不存在！本安装未附带教学视频，请向软件服务商索取。")
                                        : "动画文件不存在！本安装未附带教学视频“" + file +
                                              "”，请向软件服务商索取后放到该位置。");
        return false;
    }
    if (AboutFileInUse(file)) {
        basalt::InfoMsgBox("动画文件已经打开");
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
}

}  // namespace keelhub
