#include "portal/shell/cloud/forms/cloud_agreement.h"

#include <QCloseEvent>
#include <QPointer>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/paths.h"
#include "portal/common/param_list.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/cloud/forms/cloud_forms_env.h"
#include "portal/shell/webgate/web_gate.h"

namespace harrowport::cloud {

std::string CloudAgreementAddress() {
    return QUrl::fromLocalFile(QString::fromStdString(winsys::InstallRoot() +
                                                      "CloudBackup/kq24/staticPage/views/index.html"))
        .toString()
        .toStdString();
}

bool IsBrowserErrorPage(const std::string& address, bool loadedOk) {
    if (!loadedOk) return true;
    return QString::fromStdString(address).left(6).compare(QStringLiteral("res://"), Qt::CaseInsensitive) == 0;
}

TfrmCloudAgreement::TfrmCloudAgreement(QWidget* owner) : harrowport::Tfrm_CustomDlgNew(owner) {
    created_.start();
    setObjectName(QStringLiteral("frmCloudAgreement"));
    setWindowTitle(QStringLiteral("云备份协议"));
    SetSysTitle(QStringLiteral("云备份协议"));
    SetClientSize(805, 606);
    RealignBody();
    btnCancel = new QPushButton(QStringLiteral("关闭"), pnl_bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setDefault(true);
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
    pnl1 = new QWidget(pnl_client);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setAutoFillBackground(true);
    QPalette pal = pnl1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pnl1->setPalette(pal);
    auto* lay = new QVBoxLayout(pnl1);
    lay->setContentsMargins(6, 6, 6, 6);
    rchAgreement = new QTextEdit(pnl1);
    rchAgreement->setObjectName(QStringLiteral("rchAgreement"));
    rchAgreement->setReadOnly(true);
    rchAgreement->hide();
    WebBrowser1 = webgate::NewBrowser(pnl1, 1);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    lay->addWidget(WebBrowser1);
    pnlOfflineHint = new QWidget(pnl1);
    pnlOfflineHint->setObjectName(QStringLiteral("pnlOfflineHint"));
    pnlOfflineHint->setAutoFillBackground(true);
    pnlOfflineHint->setPalette(pal);
    pnlOfflineHint->hide();
    pnlOfflineHintSub = new QWidget(pnlOfflineHint);
    pnlOfflineHintSub->setObjectName(QStringLiteral("pnlOfflineHintSub"));
    pnlOfflineHintSub->resize(241, 225);
    Image1 = new QLabel(pnlOfflineHintSub);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(96, 96));
    Image1->setGeometry(72, 10, 96, 96);
    Label1 = new QLabel(QStringLiteral("网络不通，请确认网络正常后查看。"), pnlOfflineHintSub);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 120, 241, 40);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    btnRefresh = new QPushButton(QStringLiteral("刷新"), pnlOfflineHintSub);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setGeometry(80, 175, 80, 30);
    connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
    Address = CloudAgreementAddress();
}

int64_t TfrmCloudAgreement::OpenTime() const { return openTime_ >= 0 ? openTime_ : created_.elapsed(); }

bool TfrmCloudAgreement::OfflineHintShown() const { return !pnlOfflineHint->isHidden(); }

void TfrmCloudAgreement::resizeEvent(QResizeEvent* e) {
    Tfrm_CustomDlgNew::resizeEvent(e);
    pnl1->setGeometry(pnl_client->rect());
    btnCancel->setGeometry(pnl_bottom->width() - 100, 10, 80, 30);
    PlaceHint();
}

void TfrmCloudAgreement::PlaceHint() {
    pnlOfflineHint->setGeometry(pnl1->rect());
    // Centred, rounded towards the top left.
    pnlOfflineHintSub->move((pnl1->width() - pnlOfflineHintSub->width()) / 2,
                            (pnl1->height() - pnlOfflineHintSub->height()) / 2);
}

void TfrmCloudAgreement::btnRefreshClick() {
    pnlOfflineHint->hide();
    if (!webgate::BrowserOpenUrl(WebBrowser1, Address) || refreshed_) return;
    refreshed_ = true;
    QPointer<TfrmCloudAgreement> self(this);
    webgate::OnBrowserLoaded(WebBrowser1, [self](const std::string& url, bool ok) {
        if (self) self->WebBrowser1DocumentComplete(url, ok);
    });
}

void TfrmCloudAgreement::WebBrowser1DocumentComplete(const std::string& address, bool loadedOk) {
    if (!IsBrowserErrorPage(address, loadedOk)) return;
    PlaceHint();
    pnlOfflineHint->raise();
    pnlOfflineHint->show();
    // The error page underneath gives way to a blank white page.
    webgate::BrowserSetHtml(WebBrowser1, "<html><body style=\"background-color:#ffffff\"></body></html>");
    btnRefresh->setFocus();
}

void TfrmCloudAgreement::showEvent(QShowEvent* e) {
    Tfrm_CustomDlgNew::showEvent(e);
    winsys::PostMessage(Handle(), kCloudFrontMsg, 1, 1);
    btnCancel->setFocus();
    btnRefreshClick();
}

void TfrmCloudAgreement::closeEvent(QCloseEvent* e) {
    Tfrm_CustomDlgNew::closeEvent(e);
    if (e->isAccepted()) openTime_ = created_.elapsed();
}

winsys::LRESULT TfrmCloudAgreement::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg == kCloudFrontMsg) {
        BringToFront(this);
        return 0;
    }
    return Tfrm_CustomDlgNew::WndProc(msg, wParam, lParam);
}

int64_t ShowCloudAgreement(QWidget* owner) {
    TfrmCloudAgreement form(owner ? owner : kit::ApplicationWindow());
    form.ShowModal();
    return form.OpenTime();
}

std::string CloudOpeningStatisticParams(bool poppedUp, int64_t agreementTime, bool switchedOn) {
    std::string params = portal::SetParamListValue("", "AppVer", "V1.0.0.0");
    params = portal::SetParamListValue(params, "content", "云备份开通情况");
    nlohmann::json items = nlohmann::json::array();
    auto add = [&](const char* key, const std::string& value) { items.push_back({{"key", key}, {"value", value}}); };
    add("OpenType", poppedUp ? "自动弹出" : "手工点击");
    add("IsOpenAgreement", agreementTime != 0 ? "1" : "0");
    add("OpenAgreementTime", std::to_string(agreementTime));
    add("IsEnable", switchedOn ? "1" : "0");
    if (FormsEnv().addCustomFields) FormsEnv().addCustomFields(items);
    nlohmann::json gather;
    gather["body"]["params"]["param"] = items;
    gather["body"]["files"]["customField"] = nlohmann::json::array();
    return portal::SetParamListValue(params, "gatherData", gather.dump());
}

int SendCloudOpeningStatistic(bool poppedUp, int64_t agreementTime, bool switchedOn) {
    try {
        const std::string params = CloudOpeningStatisticParams(poppedUp, agreementTime, switchedOn);
        auto updater = orvix::GetOrvixEnvUpdateObject();
        if (!updater) throw std::runtime_error("环境更新对象未安装");
        if (updater->DataCollection(CurrentTaxNumber(), orvix::GetBaseAppProductCode(), params, "orvix-CloudRegister") != 0)
            throw std::runtime_error("采集数据未能提交");
        return 0;
    } catch (const std::exception& e) {
        orvix::WriteDebugLog(std::string("采集通用功能出现异常[") + e.what() + "],请检查.");
        return -1;
    }
}

}  // namespace harrowport::cloud
