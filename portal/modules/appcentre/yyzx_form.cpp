#include "portal/modules/appcentre/yyzx_form.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

#include "contracts/portal/view_module_exports.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/partner_apps.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/basalt/skin.h"
#include "platform/lumaskin/controls.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "portal/common/shell_utils.h"
#include "portal/kit/hosted_pages.h"
#include "portal/kit/kit_skin.h"
#include "portal/kit/progress_windows.h"
#include "portal/modules/appcentre/http_down.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/netkit/proxy_settings.h"

namespace keelhub {
namespace {

std::string CompanyNumber() {
    portal::TDataVO* vo = basalt::GetCompanyInfoVO();
    return vo ? vo->getStringParameter("QYSBH", "") : std::string();
}

bool DefaultOpen(const std::string& file) {
    std::string error;
    if (winsys::ShellExecute("open", file, "", "", &error) >= 0) return true;
    basalt::InfoMsgBox("无法打开文件：" + error);
    return false;
}

// The hand-over file, then the stand-in setup program with the package.
bool DefaultSetup(const std::string& file) {
    winsys::IniFile ini(winsys::InstallRoot() + "Modules/setup.ini");
    ini.WriteString("system", "setuppath", file);
    ini.WriteString("system", "portalpath", winsys::GetProcessFilePath(winsys::CurrentProcessId()));
    std::string error;
    const std::string setup = portal::GetExePath() + "DeploySetup";
    if (winsys::StartProcess(setup, {file, "/VERYSILENT", "/DIR=" + winsys::ToNativePath(winsys::InstallRoot())}, "",
                             &error) < 0) {
        basalt::InfoMsgBox("无法启动安装程序：" + error);
        return false;
    }
    return true;
}

QPixmap CardIcon(const std::string& picture) {
    QPixmap pic;
    const std::string own = winsys::ToNativePath(winsys::InstallRoot() + picture);
    if (picture.empty() || !pic.load(QString::fromStdString(own)))
        pic.load(QString::fromStdString(winsys::ToNativePath(winsys::InstallRoot() + "Image/3rdImage/默认-ico.png")));
    if (pic.isNull()) {
        pic = QPixmap(62, 56);
        pic.fill(QColor(0x99, 0xAF, 0xC6));
    }
    return pic;
}

// A card's button: the style's normal picture (also while pressed), its
// hover picture while the mouse is over it, the caption in white. Without a
// normal picture it stays the kit's plain button.
class TCardButton : public lumaskin::TModalSpeedButton {
public:
    using TModalSpeedButton::TModalSpeedButton;
    // A picture that does not load ends the styling there.
    void SetPictures(const std::string& normal, const std::string& hover) {
        normal_ = QImage(QString::fromStdString(winsys::ToNativePath(normal)));
        if (!normal_.isNull()) hover_ = QImage(QString::fromStdString(winsys::ToNativePath(hover)));
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (normal_.isNull()) {
            TModalSpeedButton::paintEvent(e);
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const bool hot = hot_ && !isDown() && !hover_.isNull();
        p.drawImage(rect(), hot ? hover_ : normal_);
        p.setPen(Qt::white);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
    void enterEvent(QEnterEvent* e) override {
        TModalSpeedButton::enterEvent(e);
        hot_ = true;
        update();
    }
    void leaveEvent(QEvent* e) override {
        TModalSpeedButton::leaveEvent(e);
        hot_ = false;
        update();
    }

private:
    QImage normal_, hover_;
    bool hot_ = false;
};

// A card whose button keeps to the right edge, 50 pixels in, the version
// 90 pixels before it, and whose description takes the width up to the
// version, fitted again when the width changes.
class TProductCard : public QFrame {
public:
    QLabel* description = nullptr;
    QLabel* version = nullptr;
    QPushButton* button = nullptr;
    QString text;
    void Relayout();

protected:
    void resizeEvent(QResizeEvent* e) override {
        QFrame::resizeEvent(e);
        Relayout();
    }

private:
    int laidOutWidth_ = -1;
};

}  // namespace

QString SplitToWidth(const QString& text, int width, const std::function<int(const QString&)>& measure) {
    const QString whole = text.left(2000);
    QString line = whole;
    while (line.size() > 1 && measure(line) >= width) line.truncate(line.size() / 2);
    while (line.size() < whole.size() && measure(line) < width) line += whole.at(line.size());
    return line;
}

TFittedDescription FitDescription(const QString& description, int labelWidth,
                                  const std::function<int(const QString&)>& measure, int wrapWidth) {
    TFittedDescription fitted{QString(), description};
    QString shown = description;
    if (!description.contains(QLatin1Char('\r'))) {
        if (measure(description) > wrapWidth) {
            QString wrapped, rest = description;
            for (;;) {
                const QString line = SplitToWidth(rest, wrapWidth, measure);
                wrapped += line + QStringLiteral("\r\n");
                rest = rest.mid(line.size());
                if (rest.trimmed().isEmpty()) break;
                if (measure(rest) < wrapWidth) {
                    wrapped += rest + QStringLiteral("\r\n");
                    break;
                }
            }
            fitted.hint = wrapped;
        }
    } else {
        shown.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    }
    fitted.caption = measure(shown) > labelWidth
                         ? SplitToWidth(shown, labelWidth - measure(QStringLiteral("...")) - 10, measure) +
                               QStringLiteral("...")
                         : shown;
    return fitted;
}

void TProductCard::Relayout() {
    if (!description || !version || !button || width() == laidOutWidth_) return;
    laidOutWidth_ = width();
    button->move(std::max(0, width() - button->width() - 50), (height() - button->height()) / 2);
    version->move(button->x() - 90, (height() - version->height()) / 2);
    description->resize(std::max(40, version->x() - 100), description->height());
    const QFontMetrics metrics = description->fontMetrics();
    const TFittedDescription fitted =
        FitDescription(text, description->width(), [&metrics](const QString& t) { return metrics.horizontalAdvance(t); });
    description->setText(fitted.caption);
    description->setToolTip(fitted.hint);
}

Tfrm_Yyzx::Tfrm_Yyzx(QWidget* owner) : TAdminPage(owner), openPackage(DefaultOpen), runSetup(DefaultSetup) {
    setObjectName(QStringLiteral("frm_Yyzx"));
    setWindowTitle(QStringLiteral("应用中心"));
    nsrsbh_ = CompanyNumber();
    // The page's tool bar (close, maximise) only in the portal's own frame.
    const bool ownFrame = basalt::GetFrameAppCode() == "A01";
    pnlToolBar->setVisible(ownFrame);
    pnlToolResize->setVisible(ownFrame);
    if (!ownFrame) pnlToolResize->SetColor(pnlClient->Color());
    auto* clientLayout = new QVBoxLayout(pnlClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    CorvaneListMenu1 = new kit::listmenu::TCorvaneListMenu(pnlClient);
    CorvaneListMenu1->setObjectName(QStringLiteral("CorvaneListMenu1"));
    CorvaneListMenu1->setFixedHeight(40);
    {
        using namespace kit::listmenu;
        TMenuOptions& options = CorvaneListMenu1->MenuOptions();
        options.SetAlign(miaLeft);
        options.SetSize(130);
        options.ContainerOptions().SetColor(0x00F1DCCA);
        options.DividerOptions().SetSize(1);
        options.DividerOptions().SetColor(0x00D8C0A8);
        TCorvaneMenus& menus = CorvaneListMenu1->Menus();
        menus.BeginUpdate();
        for (const char* caption : {"全部产品", "可安装产品", "已安装产品"}) {
            TCorvaneMenuItem* item = menus.Add();
            item->SetCaption(caption);
            item->OnPaint = [this](TCorvaneMenuItem* i, QPainter& c, vcl::TRect r) { CorvaneListMenu1Menus0Paint(i, c, r); };
            const int page = menus.Count() / 2;
            item->OnClick = [this, page](TCorvaneMenuItem*) { ShowPage(page); };
            menus.Add()->SetMenuType(mtDivider);
        }
        menus.EndUpdate();
    }
    // The selected item's picture: a blue plate a little inside the item.
    Image1 = QImage(118, 32, QImage::Format_ARGB32_Premultiplied);
    Image1.fill(Qt::transparent);
    {
        QPainter p(&Image1);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3D, 0x8B, 0xD9));
        p.drawRoundedRect(QRectF(0, 0, 118, 32), 4, 4);
    }
    clientLayout->addWidget(CorvaneListMenu1);
    pages = new QStackedWidget(pnlClient);
    clientLayout->addWidget(pages, 1);
    auto page = [&](const char* name) {
        auto* s = new QScrollArea;
        s->setObjectName(QString::fromUtf8(name));
        s->setFrameShape(QFrame::NoFrame);
        s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        s->setWidgetResizable(true);
        auto* host = new QWidget;
        // The page shows the module colour below its last card too.
        for (QWidget* w : {static_cast<QWidget*>(s->viewport()), host}) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Window, vcl::ToQColor(basalt::CurrentSkin().gclModuleBackColor));
            w->setPalette(palette);
            w->setAutoFillBackground(true);
        }
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(2, 1, 2, 1);
        layout->setSpacing(1);
        layout->addStretch(1);
        s->setWidget(host);
        pages->addWidget(s);
        return s;
    };
    scrollBox_all = page("scrollBox_all");
    ScrollBox_Kaz = page("ScrollBox_Kaz");
    ScrollBox_Yaz = page("ScrollBox_Yaz");
    chk_tx = new QCheckBox(QStringLiteral("相同情况下不再弹出重复提醒"), pnlClient);
    chk_tx->setObjectName(QStringLiteral("chk_tx"));
    chk_tx->hide();
    // Ticked by the program or by a click: either way the setting follows.
    connect(chk_tx, &QCheckBox::toggled, this, [this] { chk_txClick(); });
}

void Tfrm_Yyzx::chk_txClick() { WriteMainUserConfigStr("Yyzx", "tx", chk_tx->isChecked() ? "1" : "0"); }

void Tfrm_Yyzx::showEvent(QShowEvent* e) {
    TAdminPage::showEvent(e);
    if (built_) return;
    // A missing setting becomes "1" here, as the tick writes it.
    if (ReadMainUserConfigStr("Yyzx", "tx") != "0") chk_tx->setChecked(true);
    BuildProductLists();
    BuildPages();
    PageItem(0)->SetSelected(true);
    ShowPage(0);
    CorvaneListMenu1->setFocus();
}

kit::listmenu::TCorvaneMenuItem* Tfrm_Yyzx::PageItem(int page) const {
    return CorvaneListMenu1->Menus().Item(page * 2);
}

void Tfrm_Yyzx::CorvaneListMenu1Menus0Paint(kit::listmenu::TCorvaneMenuItem* item, QPainter& canvas, vcl::TRect rect) {
    const QRect r(rect.Left, rect.Top, rect.Width(), rect.Height());
    canvas.fillRect(r, vcl::ToQColor(0x00F1DCCA));
    if (item->Selected()) canvas.drawImage(r.center() - QPoint(Image1.width() / 2, Image1.height() / 2), Image1);
    canvas.setFont(kit::MakeFont("微软雅黑", 14, true));
    canvas.setPen(item->Selected() ? QColor(Qt::white) : QColor(0x33, 0x33, 0x33));
    canvas.drawText(r, Qt::AlignCenter, QString::fromStdString(item->Caption()));
}

void Tfrm_Yyzx::BuildProductLists() {
    if (!products_) products_ = std::make_unique<T3rdSoftMgnt>();
    keelhub::BuildProductLists(nsrsbh_, installed_, notInstalled_, products_.get());
}

void Tfrm_Yyzx::AddProductCard(QScrollArea* page, int row, const TCPXX& product, bool installed) {
    const QString base = page->objectName();
    auto* card = new TProductCard;
    card->setObjectName(base + QStringLiteral("_pnl_%1").arg(row));
    card->setFixedHeight(90);
    card->setToolTip(QString::fromStdString(product.desc));
    card->setStyleSheet(QStringLiteral("QFrame#%1{background:#FFFFFF;border-bottom:1px solid #E4E4E4}"
                                       "QFrame#%1:hover{background:#E4EBF5}")
                            .arg(card->objectName()));
    auto* icon = new QLabel(card);
    icon->setObjectName(base + QStringLiteral("_img_%1").arg(row));
    icon->setGeometry(15, 17, 62, 56);
    icon->setScaledContents(true);
    icon->setPixmap(CardIcon(product.picture));
    auto* name = new QLabel(QString::fromStdString(product.name), card);
    name->setGeometry(100, 18, 380, 22);
    name->setFont(kit::MakeFont("宋体", 12, false, true));
    name->setStyleSheet(QStringLiteral("color:#383838;background:transparent"));
    auto* description = new QLabel(card);
    description->setObjectName(base + QStringLiteral("_desc_%1").arg(row));
    description->setGeometry(100, 48, 380, 20);
    description->setStyleSheet(QStringLiteral("color:#606060;background:transparent"));
    auto* version = new QLabel(QString::fromStdString(product.version), card);
    version->setGeometry(480, 35, 100, 20);
    version->setStyleSheet(QStringLiteral("color:#606060;background:transparent"));
    auto* button = new TCardButton(card);
    button->setObjectName(base + QStringLiteral("_imgButton_%1").arg(row));
    button->setText(installed ? QStringLiteral("已经安装") : QStringLiteral("点击下载"));
    const std::string pictures = winsys::InstallRoot() + "Image/3rdImage/" + (installed ? "应用中心-点击更新" : "应用中心-点击下载");
    button->SetPictures(pictures + ".png", pictures + "-on.png");
    button->setGeometry(580, 31, 77, 27);
    button->setToolTip(QString::fromStdString(product.url));
    button->setCursor(Qt::PointingHandCursor);
    const std::string url = product.url;
    connect(button, &QPushButton::clicked, this, [this, url] { DownloadProduct(url); });
    card->description = description;
    card->version = version;
    card->button = button;
    card->text = QString::fromStdString(product.desc);
    card->Relayout();
    auto* layout = static_cast<QVBoxLayout*>(page->widget()->layout());
    layout->insertWidget(row, card);
}

void Tfrm_Yyzx::BuildPages() {
    built_ = true;
    // A second build replaces the cards of the first.
    for (QScrollArea* page : {scrollBox_all, ScrollBox_Kaz, ScrollBox_Yaz}) {
        QLayout* layout = page->widget()->layout();
        while (layout->count() > 1) {
            QLayoutItem* item = layout->takeAt(0);
            delete item->widget();
            delete item;
        }
    }
    if (notInstalled_.empty()) {
        // Nothing offered: the page says where an offer would come from
        // instead of staying blank.
        lblNoOffer = new QLabel(QStringLiteral(
            "暂无可安装的产品。可安装的产品由软件服务商的产品服务器为本单位下发，本安装尚未收到；"
            "其他厂商的产品需登记在安装目录的“AppComs\\YYZX\\3rdSoftList.xml”中。"));
        lblNoOffer->setObjectName(QStringLiteral("lblNoOffer"));
        lblNoOffer->setWordWrap(true);
        lblNoOffer->setStyleSheet(QStringLiteral("font-size:14px;color:#555;padding:24px 16px;"));
        QLayout* layout = ScrollBox_Kaz->widget()->layout();
        static_cast<QVBoxLayout*>(layout)->insertWidget(0, lblNoOffer);
    } else {
        lblNoOffer = nullptr;
    }
    int k = 0;
    for (const TCPXX& p : notInstalled_) {
        AddProductCard(scrollBox_all, k, p, false);
        AddProductCard(ScrollBox_Kaz, k, p, false);
        ++k;
    }
    int j = 0;
    for (const TCPXX& p : installed_) {
        AddProductCard(scrollBox_all, k + j, p, true);
        AddProductCard(ScrollBox_Yaz, j, p, true);
        ++j;
    }
}

void Tfrm_Yyzx::ShowPage(int index) {
    if (index >= 0 && index < pages->count()) pages->setCurrentIndex(index);
}

std::vector<QPushButton*> Tfrm_Yyzx::PageButtons(int page) const {
    std::vector<QPushButton*> out;
    QLayout* layout = static_cast<QScrollArea*>(pages->widget(page))->widget()->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* card = layout->itemAt(i)->widget())
            if (auto* b = card->findChild<QPushButton*>()) out.push_back(b);
    return out;
}

TCPXX Tfrm_Yyzx::FindProductByUrl(const std::string& url) const {
    // A product of the other makers' list first, by its download address.
    if (products_)
        if (const T3rdProMgnt* m = products_->FindByDownloadPath(url)) {
            TCPXX c;
            c.name = m->SYSFULLNAME;
            c.url = m->DOWNLOADPATH;
            c.openByBrowser = m->OpenByIE;
            c.fileName = m->FILENAME;
            c.thirdParty = true;
            return c;
        }
    for (const auto* list : {&installed_, &notInstalled_})
        for (const TCPXX& p : *list)
            if (winsys::SameText(winsys::Trim(p.url), url)) {
                // Only its name: the list's flags belong to the other makers' products.
                TCPXX c = p;
                c.openByBrowser = false;
                c.fileName.clear();
                c.thirdParty = false;
                return c;
            }
    return {};
}

bool Tfrm_Yyzx::DownloadProduct(const std::string& address) {
    const std::string url = winsys::Trim(address);
    if (url.empty()) {
        basalt::InfoMsgBox("暂时没有下载信息！");
        return false;
    }
    const TCPXX product = FindProductByUrl(url);
    // A list entry never opens a file of this computer.
    if (IsLocalFileAddress(url)) {
        basalt::InfoMsgBox("下载地址指向本机文件，已拒绝打开：" + url);
        return false;
    }
    if (product.openByBrowser) return openPackage(url);
    const std::string name = DownloadFileName(url, product);
    if (name.empty()) {
        basalt::InfoMsgBox("当前无法获取此下载地址的文件名！");
        return false;
    }
    const std::string target = GetPortalTempFolder() + name;
    TDownOptions options;
    options.proxy = netkit::HttpProxyOf(ReadDownloadProxy(DownloadProxySection()));
    std::string error;
    bool ok = false;
    {
        // Above this window and modal to it: the clerk sees the progress and
        // can cancel while the window thread waits for the server.
        kit::progressbar::TProcBar bar("应用中心", "", this);
        if (!product.name.empty()) bar.SetPrompt("正在下载“" + product.name + "”，请稍候...");
        bar.SetOnCancel([](QObject*) { CancelDownload(); });
        progressBar_ = bar.Form();
        bar.Start(100, 0);
        ok = DownloadFile(
            url, target, options, [&bar](const std::string& text, int percent) { bar.Step(text, percent, ""); },
            error);
        progressBar_ = nullptr;
    }
    if (!ok) {
        if (!winsys::Trim(error).empty()) basalt::InfoMsgBox(error);
        return false;
    }
    // Nothing downloaded is opened or installed before its digest matches.
    if (!PackageDigestMatches(winsys::ToNativePath(target), product)) {
        std::remove(winsys::ToNativePath(target).c_str());
        basalt::InfoMsgBox("下载的安装包校验失败，已删除，请重新下载。");
        return false;
    }
    return product.thirdParty ? openPackage(target) : runSetup(target);
}

bool YyzxMayOpen(const std::string& params) {
    const std::string nsrsbh = CompanyNumber();
    if (portal::GetFuncParamsValue(params, "zndk") == "1" && !IsYyzxFlagSet(nsrsbh)) return false;
    if (IsYyzxFlagSet(nsrsbh)) SetYyzxFlag(nsrsbh, false);
    return true;
}

Tfrm_Yyzx* OpenYyzxPage(char* params, size_t size) {
    const std::string given = params ? std::string(params, strnlen(params, size)) : std::string();
    if (!YyzxMayOpen(given)) {
        // The notice had nothing to say: the caller hears that no window was
        // meant, so nothing tells the clerk of a window that failed.
        const std::string answer = portal::SetFuncParamsValue(given, portal::kFormWithheldKey, "1");
        if (params && answer.size() < size) std::memcpy(params, answer.c_str(), answer.size() + 1);
        return nullptr;
    }
    auto* page = new Tfrm_Yyzx();
    HandOverAdminPage(page, params, size);
    return page;
}

Tfrm_Yyzx* PlaceYyzxPage(QWidget* parent, const std::string& params) {
    if (!YyzxMayOpen(params)) return nullptr;
    auto* page = new Tfrm_Yyzx(parent);
    // Filling the parent as it resizes is what maximised means inside it.
    if (parent)
        kit::EmbedPage(page, parent);
    else
        page->show();
    return page;
}

}  // namespace keelhub
