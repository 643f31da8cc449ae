#include "portal/modules/outsideapp/search_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <stdexcept>
#include <QPainter>
#include <QPixmap>

#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/lumaskin/controls.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/modules/outsideapp/program_icon.h"

namespace keelhub {
namespace {

// The first picture of the result list: a plain program tile.
QImage DefaultLargeImage() {
    QImage tile(48, 48, QImage::Format_ARGB32);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x99, 0xAF, 0xC6));
    p.setBrush(QColor(0xE8, 0xEE, 0xF5));
    p.drawRoundedRect(QRectF(4.5, 6.5, 39, 35), 5, 5);
    p.fillRect(QRectF(5, 7, 38, 8), QColor(0x99, 0xAF, 0xC6));
    return tile;
}

// The picture of the information panel: a program window under a magnifier.
QImage SearchPicture() {
    QImage tile(48, 48, QImage::Format_ARGB32);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x99, 0xAF, 0xC6));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2.5, 4.5, 34, 28), 3, 3);
    p.fillRect(QRectF(3, 5, 33, 6), QColor(0x1E, 0x8C, 0xDC));
    p.setPen(QPen(QColor(0x01, 0x77, 0xBD), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(34, 34), QPointF(44, 44));
    p.setPen(QPen(QColor(0x1E, 0x8C, 0xDC), 3));
    p.setBrush(QColor(0xBF, 0xE0, 0xF8, 200));
    p.drawEllipse(QPointF(27, 27), 10, 10);
    return tile;
}

// The progress tile: a glossy blue strip, light at the top.
QImage ProgressTile() {
    QImage tile(8, 16, QImage::Format_ARGB32);
    for (int y = 0; y < tile.height(); ++y) {
        const QColor c = y < 6 ? QColor(0x7F, 0xC0, 0xF0) : QColor(0x1E, 0x8C, 0xDC).darker(100 + (y - 6) * 3);
        for (int x = 0; x < tile.width(); ++x) tile.setPixelColor(x, y, x == 7 ? c.darker(115) : c);
    }
    return tile;
}

}  // namespace

TTGaugeEx::TTGaugeEx(QWidget* parent) : QProgressBar(parent) { setTextVisible(true); }

void TTGaugeEx::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void TTGaugeEx::paintEvent(QPaintEvent* e) {
    if (picture_.isNull()) {
        QProgressBar::paintEvent(e);
        return;
    }
    // Drawn off screen first, so a repaint never shows half a gauge.
    QPixmap buffer(size());
    buffer.fill(palette().color(QPalette::Window));
    {
        QPainter p(&buffer);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF client = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QColor(0x99, 0xAF, 0xC6));
        p.setBrush(Qt::white);
        p.drawRoundedRect(client, 5, 5);
        const QRect inner = rect().adjusted(3, 3, -3, -3);
        const int span = maximum() - minimum();
        const int done = value() - minimum();
        const int width = span <= 0 || done >= span ? inner.width()
                                                    : static_cast<int>(static_cast<long long>(inner.width()) *
                                                                       std::max(done, 0) / span);
        if (width > 0 && inner.height() > 0) {
            const QImage tile = picture_.scaled(picture_.width(), inner.height());
            p.setRenderHint(QPainter::Antialiasing, false);
            for (int x = 0; x < width; x += tile.width())
                p.drawImage(QPoint(inner.left() + x, inner.top()), tile, QRect(0, 0, std::min(tile.width(), width - x), tile.height()));
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QColor(0x01, 0x77, 0xBD));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(inner.left(), inner.top(), width, inner.height()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        }
        const int percent = span <= 0 ? 100 : static_cast<int>(100LL * std::clamp(done, 0, span) / span);
        const QString text = QString::asprintf("%d%%", percent);
        p.setFont(font());
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setPen(Qt::black);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy) p.drawText(rect().translated(dx, dy), Qt::AlignCenter, text);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, text);
    }
    QPainter(this).drawPixmap(0, 0, buffer);
}

Tfrm_search3rdProgram::Tfrm_search3rdProgram(QWidget* owner)
    : kit::Tfrm_CustomDlgNew(owner), search_(std::make_unique<TAutoSearch3rdPro>()) {
    setObjectName(QStringLiteral("frm_search3rdProgram"));
    SetClientSize(600, 400);
    SetSysTitle(QStringLiteral("第三方软件自动搜索"));
    RealignBody();
    // The information panel across the top: the search picture on its left,
    // the hint and the gauge beside it.
    plovaSearchInfo = new QFrame(pnl_client);
    plovaSearchInfo->setObjectName(QStringLiteral("plovaSearchInfo"));
    plovaSearchInfo->setGeometry(16, 8, 568, 60);
    plovaSearchInfo->setStyleSheet(
        QStringLiteral("QFrame#plovaSearchInfo{background:#F3F7FB;border:1px solid #C6AF99;}"));
    Image1 = new QLabel(plovaSearchInfo);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(6, 6, 48, 48);
    Image1->setPixmap(QPixmap::fromImage(SearchPicture()));
    lblHint = new QLabel(QStringLiteral("提示信息"), plovaSearchInfo);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setGeometry(62, 7, 496, 22);
    gauProgressTemp = new QProgressBar(plovaSearchInfo);
    gauProgressTemp->setObjectName(QStringLiteral("gauProgressTemp"));
    gauProgressTemp->setGeometry(62, 32, 496, 20);
    gauProgressTemp->hide();
    Image2 = new QLabel(pnl_client);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(QPixmap::fromImage(ProgressTile()));
    Image2->hide();
    gauProgress = new TTGaugeEx(gauProgressTemp->parentWidget());
    gauProgress->setObjectName(QStringLiteral("gauProgress"));
    gauProgress->setGeometry(gauProgressTemp->geometry());
    gauProgress->setSizePolicy(gauProgressTemp->sizePolicy());
    QFont gaugeFont(QStringLiteral("宋体"));
    gaugeFont.setPointSize(9);
    gauProgress->setFont(gaugeFont);
    QPalette gaugePalette = gauProgress->palette();
    gaugePalette.setColor(QPalette::Text, gaugePalette.color(QPalette::WindowText));
    gauProgress->setPalette(gaugePalette);
    gauProgress->setValue(0);
    gauProgress->SetPicture(Image2->pixmap().toImage());
    XPTree = new QListWidget(pnl_client);
    XPTree->setObjectName(QStringLiteral("XPTree"));
    XPTree->setGeometry(16, 76, 568, 308);
    XPTree->setIconSize(QSize(48, 48));
    btnOk = new lumaskin::TModalSpeedButton(pnl_bottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setText(QStringLiteral("确定"));
    btnOk->setGeometry(500, 8, 84, 28);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    search_->OnMessage = [this](const std::string& text) {
        btnOk->setEnabled(false);
        lblHint->setText(QString::fromStdString(text));
        QApplication::processEvents();
    };
    search_->OnProgress = [this](int position, int maximum) {
        if (gauProgress->maximum() != maximum) gauProgress->setMaximum(maximum);
        gauProgress->setValue(position);
        QApplication::processEvents();
    };
    search_->OnFound = [this](const T3rdProInfo& entry) {
        shown_.push_back(entry);
        auto* item = new QListWidgetItem(
            QString::fromStdString(entry.sysDisplayName.empty() ? entry.sysFullName : entry.sysDisplayName), XPTree);
        item->setCheckState(Qt::Checked);
        item->setSizeHint(QSize(560, 50));
        // The program's own icon; the list's first picture when it has none.
        const QImage icon = ProgramIconImage(entry.foundFile, entry.foundIcon);
        item->setIcon(QIcon(QPixmap::fromImage(icon.isNull() ? DefaultLargeImage() : icon)));
    };
    search_->OnFinish = [this] {
        lblHint->setText(XPTree->count()
                             ? QStringLiteral("搜索完毕,找到%1款软件,请选择需要加入到系统中的软件").arg(XPTree->count())
                             : QStringLiteral("搜索完毕,在您的系统中没找到新软件！"));
        btnOk->setEnabled(true);
    };
}

Tfrm_search3rdProgram::~Tfrm_search3rdProgram() = default;

void Tfrm_search3rdProgram::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomDlgNew::showEvent(e);
    btnOk->setFocus();
    if (started_) return;
    started_ = true;
    // The search starts once the dialog is visible.
    QTimer::singleShot(0, this, [this] { RunSearch(); });
}

void Tfrm_search3rdProgram::RunSearch() {
    if (!search_->Search()) {
        // A setup that does not read says why before the search gives up.
        if (!search_->setupMessage.empty()) basalt::InfoMsgBox(search_->setupMessage);
        basalt::InfoMsgBox("当前没有设置AppComs\\yyzx\\3rdSearchSetup.xml文件，请先设置", 0x30);
        btnOk->setEnabled(true);
    }
}

void Tfrm_search3rdProgram::btnOkClick() {
    selected_.clear();
    for (int i = 0; i < XPTree->count(); ++i)
        if (XPTree->item(i)->checkState() == Qt::Checked) selected_.push_back(shown_[static_cast<size_t>(i)]);
    if (selected_.empty()) {
        basalt::InfoMsgBox("当前没有新的软件可以加入到系统中！");
        accept();
        return;
    }
    if (basalt::InfoMsgBox("确定要装当前选中的" + std::to_string(selected_.size()) + "款软件加入到系统中吗？",
                           4 | 0x20) == 6)
        accept();
}

const T3rdProInfo& Tfrm_search3rdProgram::getselItems(int i) const {
    if (i < 0 || i >= SelCount()) throw std::out_of_range("Tfrm_search3rdProgram.getselItems 越界");
    return selected_[static_cast<size_t>(i)];
}

void Tfrm_search3rdProgram::reject() {
    search_->Cancel();
    kit::Tfrm_CustomDlgNew::reject();
}

bool RunAutoSearch() {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_search3rdProgram>();
    MarkIntegratedApplications(form->Search());
    const bool ok = form->ShowModal() == QDialog::Accepted;
    std::vector<T3rdProInfo> chosen;
    for (int i = 0; i < form->SelCount(); ++i) chosen.push_back(form->getselItems(i));
    kit::Tfrm_CustomDlgNew::Destroy(form);
    if (!ok) return false;
    int added = 0;
    for (const T3rdProInfo& e : chosen) {
        std::string code, message;
        if (AddSearchedApplication(e, code, message))
            ++added;
        else if (!message.empty())
            basalt::InfoMsgBox(message);
    }
    // The shell reloads its outside applications.
    if (added) winsys::PostMessage(basalt::GetMainFrameHandle(), 0x0552, 0, 0);
    return added > 0;
}

}  // namespace keelhub
