// The web show page and dialog on the shell's base forms, each with the
// browser host control filling its client panel.
#include "portal/shell/web/web_show_forms.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/winsys/log.h"
#include "portal/shell/web/web_browser.h"

namespace harrowport::web {

namespace {

const char kWebShowCaption[] = " WEB浏览器";

// The browser fills the panel and follows its size.
TCorvaneBrowse* WebShowBrowserIn(QWidget* panel) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* browser = new TCorvaneBrowse(panel);
    layout->addWidget(browser);
    return browser;
}

// The forms own their browser and free it before they go; a failure there
// must not stop the form's own end.
void WebShowFreeBrowser(TCorvaneBrowse*& browser, const char* form) {
    try {
        delete browser;
    } catch (const std::exception& e) {
        winsys::LogLine(winsys::LogLevel::Error, std::string(form) + ".FormDestroy: " + e.what());
    }
    browser = nullptr;
}

}  // namespace

TfrmWebShow::TfrmWebShow(QWidget* parent) : harrowport::Tfrm_CustomEx(parent) {
    setObjectName(QStringLiteral("frmWebShow"));
    setWindowTitle(QString::fromUtf8(kWebShowCaption));
    pnlToolBar->hide();
    pnlToolResize->hide();
    Browser = WebShowBrowserIn(pnlClient);
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

TfrmWebShow::~TfrmWebShow() { WebShowFreeBrowser(Browser, "TfrmWebShow"); }

void TfrmWebShow::FormActivate() {
    if (!refreshOnActivate_ || !Browser) return;
    try {
        Browser->Refresh();
    } catch (...) {
        // A page that cannot reload keeps what it shows.
    }
}

bool TfrmWebShow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return harrowport::Tfrm_CustomEx::eventFilter(watched, e);
}

void TfrmWebShow::showEvent(QShowEvent* e) {
    harrowport::Tfrm_CustomEx::showEvent(e);
    // The first showing is the page's opening, not a return to it.
    if (shownOnce_) FormActivate();
    shownOnce_ = true;
}

TfrmWebShowDlg::TfrmWebShowDlg(QWidget* owner) : harrowport::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frmWebShowDlg"));
    setWindowTitle(QString::fromUtf8(kWebShowCaption));
    SetSysTitle(QString::fromUtf8(kWebShowCaption));
    pnl_bottom->hide();
    pnl_bottom->resize(pnl_bottom->width(), 0);
    Browser = WebShowBrowserIn(pnl_client);
    resize(807, 477);
    RealignBody();
}

TfrmWebShowDlg::~TfrmWebShowDlg() {
    // The shadow goes with the dialog's own end first, then the browser.
    FormDestroy();
    WebShowFreeBrowser(Browser, "TfrmWebShowDlg");
}

void TfrmWebShowDlg::ShowTitleIcon(bool show) {
    btn_SysTitile->setVisible(show);
    lblSysTitle->move(show ? 38 : btn_SysTitile->x(), lblSysTitle->y());
}

void TfrmWebShowDlg::ShowTitleBar(bool show) {
    pnl_Titile->setVisible(show);
    RealignBody();
}

void TfrmWebShowDlg::SetBodyColor(uint32_t color) {
    pnlBody->SetColor(color);
    pnlBody->SetBorderColor(color);
}

void TfrmWebShowDlg::FormActivate() {
    raise();
    activateWindow();
}

void TfrmWebShowDlg::showEvent(QShowEvent* e) {
    harrowport::Tfrm_CustomDlgNew::showEvent(e);
    FormActivate();
}

}  // namespace harrowport::web
