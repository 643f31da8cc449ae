// The notice form (see bulletin_form.h).
#include "portal/kit/window_drag.h"
#include "portal/shell/notice/bulletin_form.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QWindow>

#include "platform/basalt/skin.h"
#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"

namespace harrowport {

namespace {

constexpr vcl::TColor kBulletinBorder = 9342606;
constexpr vcl::TColor kBulletinTabBack = 14999775;

QPointer<Tfrm_bulletin>& BulletinSlot() {
    static QPointer<Tfrm_bulletin> form;
    return form;
}

QWidget* BulletinShape(QWidget* parent, const char* name) {
    auto* s = new QWidget(parent);
    s->setObjectName(name);
    s->setAutoFillBackground(true);
    QPalette pal = s->palette();
    pal.setColor(QPalette::Window, vcl::ToQColor(kBulletinBorder));
    s->setPalette(pal);
    return s;
}

QPushButton* BulletinButton(QWidget* parent, const char* name, const char* glyph, const char* hint) {
    auto* b = new QPushButton(QString::fromUtf8(glyph), parent);
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(hint));
    b->setFlat(true);
    b->setFixedSize(18, 18);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

Tfrm_bulletin::Tfrm_bulletin() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("frm_bulletin");
    setWindowTitle(QString::fromUtf8("公告资讯"));
    setFont(kit::MakeFont("微软雅黑", 9));
    setAutoFillBackground(true);
    resize(672, 436);
    sp_left = BulletinShape(this, "sp_left");
    sp_top = BulletinShape(this, "sp_top");
    sp_down = BulletinShape(this, "sp_down");
    sp_right = BulletinShape(this, "sp_right");
    pnl_tab = new QWidget(this);
    pnl_tab->setObjectName("pnl_tab");
    pnl_tab->setAutoFillBackground(true);
    pnl_tab->installEventFilter(this);
    tab_bulletin = new QTabWidget(this);
    tab_bulletin->setObjectName("tab_bulletin");
    tab_bulletin->setDocumentMode(true);
    tab_bulletin->tabBar()->installEventFilter(this);
    LumaskinTabSheet1 = new QWidget;
    LumaskinTabSheet1->setObjectName("LumaskinTabSheet1");
    tab_bulletin->addTab(LumaskinTabSheet1, QString::fromUtf8("公告资讯"));
    pnl_resize = new QWidget(this);
    pnl_resize->setObjectName("pnl_resize");
    pnl_resize->setAutoFillBackground(true);
    sp_bulletinForm = BulletinButton(pnl_resize, "sp_bulletinForm", "❐", "恢复窗口");
    sp_bulletinMax = BulletinButton(pnl_resize, "sp_bulletinMax", "□", "最大化窗口");
    sp_bulletinClose = BulletinButton(pnl_resize, "sp_bulletinClose", "×", "关闭窗口");
    sp_bulletinForm->move(7, 2);
    sp_bulletinMax->move(7, 2);
    sp_bulletinClose->move(27, 2);
    sp_bulletinForm->hide();
    connect(sp_bulletinMax, &QPushButton::clicked, this, [this] { sp_bulletinMaxClick(); });
    connect(sp_bulletinForm, &QPushButton::clicked, this, [this] { sp_bulletinFormClick(); });
    connect(sp_bulletinClose, &QPushButton::clicked, this, [this] { sp_bulletinCloseClick(); });
    // FormCreate.
    dockMode_ = kModeCreated;
    ApplyBulletinSkin();
}

void Tfrm_bulletin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    sp_left->setGeometry(0, 0, 1, h);
    sp_right->setGeometry(w - 1, 0, 1, h);
    sp_top->setGeometry(0, 0, w, 1);
    sp_down->setGeometry(0, h - 1, w, 1);
    pnl_tab->setGeometry(1, 1, w - 2, 22);
    tab_bulletin->setGeometry(1, 1, w - 2, h - 2);
    // FormResize: the buttons at the right end of the title strip.
    pnl_resize->setGeometry(1 + pnl_tab->width() - 50, 1, 50, 22);
    pnl_resize->raise();
}

void Tfrm_bulletin::ApplyBulletinSkin() {
    const basalt::SkinScheme& skin = basalt::CurrentSkin();
    QFont f = kit::MakeFont(skin.gsSysFont, skin.giSysFontSize);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, vcl::ToQColor(skin.gclSysFontColor));
    pal.setColor(QPalette::Window, vcl::ToQColor(skin.gclModuleBackColor));
    setPalette(pal);
    basalt::SetSkinSchemeCtrls(this);
    for (QWidget* w : {pnl_tab, pnl_resize}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, vcl::ToQColor(kBulletinTabBack));
        w->setPalette(p);
    }
}

void Tfrm_bulletin::SyncDockButtons(uint8_t mode) {
    if (mode == kModeFloating) {
        sp_bulletinMax->show();
        sp_bulletinForm->hide();
    } else if (mode == kModeDocked) {
        sp_bulletinMax->hide();
        sp_bulletinForm->show();
    } else {
        return;
    }
    sp_top->show();
}

void Tfrm_bulletin::SetDockMode(uint8_t mode) {
    dockMode_ = mode;
    SyncDockButtons(mode);
}

void Tfrm_bulletin::SetDockTarget(QWidget* mainWindow, QWidget* appEdge) {
    mainWindow_ = mainWindow;
    appEdge_ = appEdge;
}

void Tfrm_bulletin::DockOverAppEdge() {
    if (dockMode_ != kModeDocked || !appEdge_) return;
    setGeometry(QRect(appEdge_->mapToGlobal(QPoint(0, 0)), appEdge_->size()));
}

void Tfrm_bulletin::FloatOverMainWindow() {
    if (mainWindow_) {
        const QRect m = mainWindow_->geometry();
        setGeometry(m.left() + (m.width() - kNormalWidth) / 2, m.top() + (m.height() - kNormalHeight) / 2,
                    kNormalWidth, kNormalHeight);
    } else {
        resize(kNormalWidth, kNormalHeight);
    }
    SetDockMode(kModeFloating);
}

void Tfrm_bulletin::sp_bulletinMaxClick() {
    if (dockMode_ != kModeFloating) return;
    SetDockMode(kModeDocked);
    DockOverAppEdge();
}

void Tfrm_bulletin::sp_bulletinFormClick() { FloatOverMainWindow(); }

void Tfrm_bulletin::sp_bulletinCloseClick() { hide(); }

void Tfrm_bulletin::pnl_tabDblClick() {
    if (dockMode_ == kModeFloating) sp_bulletinMaxClick();
    else sp_bulletinFormClick();
}

void Tfrm_bulletin::FreeEmbeddedForms() {
    const QList<QWidget*> forms = Page()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) delete *it;
}

void Tfrm_bulletin::closeEvent(QCloseEvent* event) {
    // Never closed, by the window manager's close or Alt+F4 either: only its own close
    // button hides it.
    event->ignore();
}

bool Tfrm_bulletin::eventFilter(QObject* watched, QEvent* event) {
    const bool strip = watched == pnl_tab || watched == tab_bulletin->tabBar();
    if (strip && event->type() == QEvent::MouseButtonDblClick) {
        pnl_tabDblClick();
        return true;
    }
    if (strip && event->type() == QEvent::MouseButtonPress && dockMode_ == kModeFloating &&
        static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) {
        kit::StartWindowDrag(this, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

Tfrm_bulletin* GetBulletinForm() {
    QPointer<Tfrm_bulletin>& slot = BulletinSlot();
    if (!slot) slot = new Tfrm_bulletin();
    return slot.data();
}

bool BulletinFormExists() { return !BulletinSlot().isNull(); }

void FreeBulletinForm() {
    QPointer<Tfrm_bulletin>& slot = BulletinSlot();
    delete slot.data();
    slot = nullptr;
}

void CloseDockedBulletin() {
    try {
        if (BulletinFormExists() && GetBulletinForm()->DockMode() == Tfrm_bulletin::kModeDocked) GetBulletinForm()->hide();
    } catch (...) {
    }
}

}  // namespace harrowport
