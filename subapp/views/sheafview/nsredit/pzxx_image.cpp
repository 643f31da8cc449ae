// The picture viewer TfrmPzxx: the picture scaled into a scrolling area.
#include "subapp/views/sheafview/nsredit/pzxx_image.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include "subapp/views/framework/base_dialogs.h"

namespace sheafview {

// Builds a dialog on the stack, fills its client panel with a scroll area around one label, and
// blocks in ShowModal until the viewer closes.
void ShowPzxxImage(const std::string& path) {
    viewfw::Tfrm_DKDJCustomDlg viewer;
    viewer.setObjectName(QStringLiteral("frmPzxx"));
    viewer.setWindowTitle(QStringLiteral("查看证件"));
    viewer.SetSysTitle(QStringLiteral("查看证件"));
    viewer.SetClientSize(720, 540);
    viewer.RealignBody();
    auto* layout = new QVBoxLayout(viewer.pnlDlgClient);
    auto* area = new QScrollArea(viewer.pnlDlgClient);
    auto* picture = new QLabel(area);
    picture->setObjectName(QStringLiteral("imgPzxx"));
    picture->setAlignment(Qt::AlignCenter);
    const QPixmap pixmap(QString::fromStdString(path));
    // A missing or undecodable file gives a null pixmap. Wide pictures shrink to 700 with their
    // proportions kept, so 1400 x 2000 becomes 700 x 1000 and scrolls vertically.
    if (pixmap.isNull()) picture->setText(QStringLiteral("无法显示该图片。"));
    else picture->setPixmap(pixmap.width() > 700 ? pixmap.scaledToWidth(700, Qt::SmoothTransformation) : pixmap);
    area->setWidget(picture);
    // Lets the label fill the viewport, so a small picture is centred.
    area->setWidgetResizable(true);
    layout->addWidget(area);
    viewer.ShowModal();
}

}  // namespace sheafview
