#include "portal/modules/outsideapp/search_dialog.h"

#include <QApplication>
#include <QShowEvent>
#include <QTimer>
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

}  // namespace

Tfrm_search3rdProgram::Tfrm_search3rdProgram(QWidget* owner)
    : kit::Tfrm_CustomDlgNew(owner), search_(std::make_unique<TAutoSearch3rdPro>()) {
    setObjectName(QStringLiteral("frm_search3rdProgram"));
    SetClientSize(600, 400);
    SetSysTitle(QStringLiteral("第三方软件自动搜索"));
    RealignBody();
    lblHint = new QLabel(QStringLiteral("提示信息"), pnl_client);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setGeometry(16, 10, 568, 22);
    gauProgress = new QProgressBar(pnl_client);
    gauProgress->setObjectName(QStringLiteral("gauProgress"));
    gauProgress->setGeometry(16, 36, 568, 20);
    gauProgress->setValue(0);
    XPTree = new QListWidget(pnl_client);
    XPTree->setObjectName(QStringLiteral("XPTree"));
    XPTree->setGeometry(16, 64, 568, 320);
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
        if (gauProgress->maximum() != maximum) gauProgress->setMaximum(std::max(maximum, 1));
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

void Tfrm_search3rdProgram::reject() {
    search_->Cancel();
    kit::Tfrm_CustomDlgNew::reject();
}

bool RunAutoSearch() {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_search3rdProgram>();
    MarkIntegratedApplications(form->Search());
    const bool ok = form->ShowModal() == QDialog::Accepted;
    const std::vector<T3rdProInfo> chosen = form->Selected();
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
