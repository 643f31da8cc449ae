// The guide's authoring aid window.
#include "portal/shell/guide/guide_authoring.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QStringList>
#include <QVBoxLayout>

namespace harrowport::guide {

namespace {

TGuideAuthoring::TMenuPathAt& MenuPathAtLookup() {
    static TGuideAuthoring::TMenuPathAt lookup;
    return lookup;
}

}  // namespace

void TGuideAuthoring::SetMenuPathAt(TMenuPathAt lookup) { MenuPathAtLookup() = std::move(lookup); }

TControlPaths ControlPaths(const QWidget* control, const QWidget* menuBar, const std::string& menuPath) {
    TControlPaths p;
    if (!control) return p;
    QStringList names, classes;
    for (const QWidget* w = control; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        names.prepend(w->objectName());
        classes.prepend(QString::fromLatin1(w->metaObject()->className()));
    }
    p.names = names.join(QStringLiteral(", ")).toStdString();
    p.classes = classes.join(QStringLiteral(", ")).toStdString();
    const QWidget* form = control->window();
    const QWidget* named = menuBar ? menuBar : control;
    if (menuBar) {
        p.names += "[" + menuBar->objectName().toStdString() + "]";
        p.classes += "[" + std::string(menuBar->metaObject()->className()) + "]";
    }
    p.findPath = "FindPath=\"" + form->objectName().toStdString() + "," + named->objectName().toStdString() + "\" ";
    if (menuBar) p.findPath += "MenuPath=\"" + menuPath + "\" ";
    return p;
}

TGuideAuthoring::TGuideAuthoring() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("frmGuideAuthoring"));
    setWindowTitle(QStringLiteral("控件名称查找结果"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(500, 450);
    QFont f(QStringLiteral("宋体"), 9);
    setFont(f);
    auto* rows = new QFormLayout;
    edtNames = new QLineEdit(QStringLiteral("鼠标定位控件后按Ctrl+Shift+F12 可取控件名称！ "), this);
    edtNames->setObjectName(QStringLiteral("edtNames"));
    edtClasses = new QLineEdit(this);
    edtClasses->setObjectName(QStringLiteral("edtClasses"));
    edtFindPath = new QLineEdit(this);
    edtFindPath->setObjectName(QStringLiteral("edtFindPath"));
    rows->addRow(QStringLiteral("名称层次:"), edtNames);
    rows->addRow(QStringLiteral("控件类名:"), edtClasses);
    rows->addRow(QStringLiteral("FindPath:"), edtFindPath);
    memLog = new QPlainTextEdit(QStringLiteral("日志信息显示区"), this);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    memLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnReload = button("btnReload", "重新加载向导");
    btnDeleteHistory = button("btnDeleteHistory", "删除浏览记录");
    btnClearLog = button("btnClearLog", "清空日志");
    btnCopyFindPath = button("btnCopyFindPath", "复制FindPath");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnReload, btnDeleteHistory, btnClearLog, btnCopyFindPath}) buttons->addWidget(b);
    auto* all = new QVBoxLayout(this);
    all->addLayout(rows);
    all->addWidget(memLog, 1);
    all->addLayout(buttons);
    connect(btnReload, &QPushButton::clicked, this, [this] {
        if (reloadGuide) reloadGuide();
    });
    connect(btnDeleteHistory, &QPushButton::clicked, this, [this] {
        if (deleteHistory) deleteHistory();
    });
    connect(btnClearLog, &QPushButton::clicked, memLog, &QPlainTextEdit::clear);
    connect(btnCopyFindPath, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(edtFindPath->text()); });
    // The hot key works in every window of the program, also while this one
    // is closed (a key grab of the whole desktop is not taken); F5 inside
    // this window does the same.
    qApp->installEventFilter(this);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, [this] { ShowControlUnderCursor(); });
    Log("注册热键Shift+Ctrl+F12成功！");
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

bool TGuideAuthoring::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
        if (key->key() == Qt::Key_F12 && (key->modifiers() & both) == both && !key->isAutoRepeat()) {
            ShowControlUnderCursor();
            show();
            raise();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TGuideAuthoring::Log(const std::string& text) { memLog->appendPlainText(QString::fromStdString(text)); }

void TGuideAuthoring::ShowControlUnderCursor() { ShowControlAt(QCursor::pos()); }

bool ControlUnder(const QPoint& global, TControlUnder& out) {
    out = TControlUnder();
    QWidget* under = QApplication::widgetAt(global);
    if (!under) return false;
    // The bar itself, or a bar right inside the control, whose item is under
    // the mouse: the control is the one that holds the bar.
    if (MenuPathAtLookup()) {
        std::string path;
        if (!under->isWindow() && MenuPathAtLookup()(under, global, path)) {
            out.control = under->parentWidget();
            out.menuBar = under;
            out.menuPath = path;
        } else {
            for (QObject* o : under->children()) {
                auto* child = qobject_cast<QWidget*>(o);
                if (child && child->isVisible() && MenuPathAtLookup()(child, global, path)) {
                    out.control = under;
                    out.menuBar = child;
                    out.menuPath = path;
                    break;
                }
            }
        }
    }
    if (!out.control) out.control = under;
    out.paths = ControlPaths(out.control, out.menuBar, out.menuPath);
    const QWidget* named = out.menuBar ? out.menuBar : out.control;
    out.findPath = out.control->window()->objectName().toStdString() + "," + named->objectName().toStdString();
    return true;
}

void TGuideAuthoring::ShowControlAt(const QPoint& global) {
    TControlUnder under;
    if (ControlUnder(global, under)) ShowControl(under.control, under.menuBar, under.menuPath);
}

void TGuideAuthoring::ShowControl(const QWidget* control, const QWidget* menuBar, const std::string& menuPath) {
    // The aid's own rows say nothing about the guided window.
    if (!control || control->window() == this) return;
    const TControlPaths p = ControlPaths(control, menuBar, menuPath);
    edtNames->setText(QString::fromStdString(p.names));
    edtClasses->setText(QString::fromStdString(p.classes));
    edtFindPath->setText(QString::fromStdString(p.findPath));
}

}  // namespace harrowport::guide
