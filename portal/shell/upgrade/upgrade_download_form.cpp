// The manual upgrade download dialog: links chosen by the upgrade URL rules,
// a tip from the micro portal's individuation values, the system browser.
#include "portal/shell/upgrade/upgrade_download_form.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/upgrade/url_map.h"

namespace harrowport {

namespace {

QLabel* MakeLink(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(13);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: rgb(17,102,211);"));
    l->move(x, y);
    l->adjustSize();
    l->setFocusPolicy(Qt::StrongFocus);
    return l;
}

QLabel* MakeIcon(QWidget* parent, const char* name, int x, int y) {
    auto* i = new QLabel(parent);
    i->setObjectName(QString::fromLatin1(name));
    i->setPixmap(parent->style()->standardIcon(QStyle::SP_ArrowDown).pixmap(16, 16));
    i->setGeometry(x, y, 16, 16);
    return i;
}

}  // namespace

std::string UpgradeTipText(const std::string& value) {
    std::string t = winsys::ReplaceAll(value, "#13#10", "\n", true);
    return winsys::ReplaceAll(t, "#32", "　", true);
}

TfrmUpgradeDownload::TfrmUpgradeDownload(QWidget* owner) : Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frmUpgradeDownload"));
    SetSysTitle(QStringLiteral("软件升级"));
    setWindowTitle(QStringLiteral("软件升级"));
    SetClientSize(580, 183);
    RealignBody();
    lblTip = new QLabel(pnl_client);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    QFont tf(QStringLiteral("微软雅黑"));
    tf.setPixelSize(16);
    lblTip->setFont(tf);
    lblTip->setGeometry(32, 24, 480, 42);
    lblTip->setWordWrap(true);
    imgDownload = MakeIcon(pnl_bottom, "imgDownload", 32, 16);
    lblUrlDownload = MakeLink(pnl_bottom, "lblUrlDownload", QStringLiteral("点击下载手工升级包"), 50, 15);
    imgwtURL = MakeIcon(pnl_bottom, "imgwtURL", 136, 16);
    lblwtURL = MakeLink(pnl_bottom, "lblwtURL", QStringLiteral("网通下载"), 154, 15);
    imgwtURL->hide();
    lblwtURL->hide();
    btnBtnCenter = new QPushButton(QStringLiteral("关闭"), pnl_bottom);
    btnBtnCenter->setObjectName(QStringLiteral("btnBtnCenter"));
    btnBtnCenter->setGeometry(489, 12, 67, 30);
    btnBtnCenter->setDefault(true);
    connect(btnBtnCenter, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    for (QLabel* l : {lblUrlDownload, lblwtURL}) l->installEventFilter(this);
    OpenURL = [](const std::string& url) {
        std::string error;
        if (winsys::ShellExecute("open", winsys::Trim(url), "", "", &error) < 0)
            LogDebugText("TfrmUpgradeDownload: 打开地址失败 " + error);
    };
}

void TfrmUpgradeDownload::InitLinks(const std::string& ruleFile, const std::string& today) {
    const TMatchedURL m =
        GetMatchedURL(orvix::GetOrvixStaticParam("AreaCode", ""), orvix::GetRealFrameCode(),
                      orvix::GetOrvixStaticParam("InnerVerType", ""), productVers_,
                      ruleFile.empty() ? GetUpdateUrlRuleFile() : ruleFile, today);
    url_ = m.URL;
    dx_ = m.Dx;
    wt_ = m.Wt;
    const bool twoLinks = !url_.empty() && !dx_.empty() && !wt_.empty();
    if (url_.empty()) url_ = kUpgradeServicePage;
    lblUrlDownload->setText(twoLinks ? QStringLiteral("电信下载") : QStringLiteral("点击下载手工升级包"));
    lblUrlDownload->adjustSize();
    lblwtURL->setVisible(twoLinks);
    imgwtURL->setVisible(twoLinks);

    std::string appCode;
    if (const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo()) appCode = mp->appCode;
    const std::string tip =
        appCode.empty() ? std::string()
                        : basalt::GetSubAppIndividuationParam(appCode, twoLinks ? "upgradDxWtTips" : "upgradNormalTips", "");
    std::string text;
    if (!tip.empty()) text = UpgradeTipText(tip);
    else if (upgradeType_ == "2")
        text = "获取升级信息失败，如您的软件不是最新版本，您可以通过点击\n如下手工升级包链接进行下载。下载完成后请执行手工升级包程序。";
    else
        text = "检测到您的软件需升级，但升级包下载失败。您可以通过点击如下\n手工升级包链接进行下载。下载完成后请执行手工升级包程序。";
    lblTip->setText(QString::fromStdString(text));
}

void TfrmUpgradeDownload::lblUrlDownloadClick() {
    // With one carrier's link only, the rule's text is "wt=<address>": the
    // address is what opens, never the text itself.
    const std::string& link = !dx_.empty() ? dx_ : !wt_.empty() ? wt_ : url_;
    if (OpenURL) OpenURL(winsys::Trim(link));
}

void TfrmUpgradeDownload::lblwtURLClick() {
    if (OpenURL && !wt_.empty()) OpenURL(winsys::Trim(wt_));
}

bool TfrmUpgradeDownload::eventFilter(QObject* watched, QEvent* event) {
    auto* link = qobject_cast<QLabel*>(watched);
    if (link && (link == lblUrlDownload || link == lblwtURL)) {
        QFont f = link->font();
        switch (event->type()) {
            case QEvent::Enter:
                f.setUnderline(true);
                link->setFont(f);
                link->setCursor(Qt::PointingHandCursor);
                break;
            case QEvent::Leave:
                f.setUnderline(false);
                link->setFont(f);
                link->unsetCursor();
                break;
            case QEvent::MouseButtonRelease:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                    link == lblUrlDownload ? lblUrlDownloadClick() : lblwtURLClick();
                    return true;
                }
                break;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Space) {
                    link == lblUrlDownload ? lblUrlDownloadClick() : lblwtURLClick();
                    return true;
                }
                break;
            }
            default: break;
        }
    }
    return Tfrm_CustomDlgNew::eventFilter(watched, event);
}

}  // namespace harrowport
