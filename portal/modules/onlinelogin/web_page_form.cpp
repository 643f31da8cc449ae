// The web page dialog: the shell's browser when the running program offers
// one; a page view of the embedded browsers' library (portal/kit/web_gate.h)
// where a display is there; else the desktop's browser, the dialog then
// showing the address.
#include "portal/modules/onlinelogin/web_page_form.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <mutex>


#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/window.h"
#include "portal/kit/web_gate.h"
#include "portal/modules/onlinelogin/online_login_base.h"
#include "portal/modules/onlinelogin/web_page_dialog.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {
namespace {

std::mutex g_webPageRunnerMutex;
std::function<bool(const std::string&, const std::string&)> g_webPageRunner;

}  // namespace

bool CloseAppInitStatusWindow() {
    try {
        std::string text = basalt::GetMainFrameDataVO()->getStringParameter("InnerTag_AppInitStatusHandle", "");
        if (text.empty()) return false;
        size_t used = 0;
        unsigned long long handle = std::stoull(text, &used, 10);
        if (used != text.size() || handle == 0) return false;
        winsys::SendCopyData(static_cast<winsys::HWND>(handle), 0, 9731, {});
        return true;
    } catch (...) {
        return false;  // an unreadable handle is ignored
    }
}

TfrmWtzc::TfrmWtzc(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frmWtzc"));
    SetClientSize(1216, 676);
    RealignBody();
    lblAddress = new QLabel(pnl_client);
    lblAddress->setObjectName(QStringLiteral("lblAddress"));
    lblAddress->setWordWrap(true);
    lblAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblAddress->setGeometry(40, 40, 1130, 120);
    lblAddress->hide();
    btnOK = new QPushButton(QStringLiteral("关闭"), pnl_bottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(1120, 10, 75, 30);
    btnOK->setVisible(false);  // the dialog closes through its title bar
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    FormCreate();
}

void TfrmWtzc::FormCreate() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect work = screen->availableGeometry();
        move(work.left() + (work.width() - width()) / 2, work.top() + (work.height() - height()) / 2);
    }
    CloseAppInitStatusWindow();
}

void TfrmWtzc::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomDlgNew::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmWtzc::FormShow() {
    if (portal::CallIncMultiProcWebBrowser(pnl_client, URL, false, nullptr, "") == 1) {
        viewKind_ = "shell";
        return;
    }
    if (QGuiApplication::platformName() != QLatin1String("offscreen") &&
        QGuiApplication::platformName() != QLatin1String("minimal")) {
        if (const kit::TWebGateTable* web = kit::WebGate(); web && web->newPageView(pnl_client, URL)) {
            viewKind_ = "webengine";
            return;
        }
    }
    viewKind_ = "desktop";
    bool opened = TBaseOnlineLogin::OpenURLByBrowser(URL);
    lblAddress->setText((opened ? QStringLiteral("网页已在系统浏览器中打开：\n")
                                : QStringLiteral("无法打开网页，请在浏览器中访问：\n")) +
                        QString::fromStdString(URL));
    // The dialog may have been made smaller to fit its screen: the address
    // takes the panel's width as it shows.
    lblAddress->setGeometry(40, 40, std::max(0, pnl_client->width() - 86), 120);
    lblAddress->show();
}

void TfrmWtzc::btnOKClick() { reject(); }

void SetWebPageDialogRunner(std::function<bool(const std::string& url, const std::string& title)> runner) {
    std::lock_guard<std::mutex> lock(g_webPageRunnerMutex);
    g_webPageRunner = std::move(runner);
}

bool ShowWebPageDialog(const std::string& url, const std::string& title) {
    std::function<bool(const std::string&, const std::string&)> runner;
    {
        std::lock_guard<std::mutex> lock(g_webPageRunnerMutex);
        runner = g_webPageRunner;
    }
    if (runner) return runner(url, title);
    auto* form = kit::Tfrm_CustomDlgNew::Create<TfrmWtzc>();
    form->URL = url;
    form->SetSysTitle(QString::fromStdString(title));
    bool ok = form->ShowModal() == QDialog::Accepted;
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return ok;
}

}  // namespace keelhub
