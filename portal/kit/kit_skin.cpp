// Skin fonts, shell messages and snapshots of the kit.
#include "portal/kit/kit_skin.h"

#include <QApplication>
#include <QChildEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <mutex>

#include "platform/basalt/skin.h"
#include "platform/vcl/qt_color.h"

namespace kit {

namespace {
std::mutex g_lock;
ShellMessageSink g_sink;
QPointer<QWidget> g_appWindow;
}  // namespace

QString QtFontFamily(const std::string& name) {
    static const char* kCjk[] = {"宋体", "微软雅黑", "新宋体", "黑体", "楷体", "仿宋", "SimSun", "Microsoft YaHei",
                                 "NSimSun", "SimHei"};
    for (const char* n : kCjk)
        if (name == n) return QStringLiteral("Noto Sans CJK SC");
    if (name.empty()) return QStringLiteral("Noto Sans CJK SC");
    return QString::fromStdString(name);
}

QFont MakeFont(const std::string& name, int size, bool pixels, bool bold) {
    QFont f(QtFontFamily(name));
    if (pixels) f.setPixelSize(size);
    else f.setPointSize(size);
    f.setBold(bold);
    // The configured name stays with the font for whoever asks for it.
    return f;
}

QFont SkinFont() { return MakeFont(basalt::gsSysFont(), basalt::giSysFontSize()); }

void ApplySkinToControls(QWidget* form) {
    if (!form) return;
    const auto& s = basalt::CurrentSkin();
    for (QLabel* l : form->findChildren<QLabel*>()) {
        if (l->property("kitKeepFont").toBool()) continue;
        QFont f = l->font();
        f.setFamily(QtFontFamily(s.gsSysFont));
        l->setFont(f);
    }
}

void InstallSkinHooks() {
    static std::once_flag once;
    std::call_once(once, [] {
        basalt::SetSkinSchemeCtrlsHook([](void* form) { ApplySkinToControls(static_cast<QWidget*>(form)); });
        // Basalt outlives the module this code is linked into: the hook is
        // taken back when the module goes, before it points into unloaded code.
        struct Withdraw {
            ~Withdraw() { basalt::SetSkinSchemeCtrlsHook(nullptr); }
        };
        static const Withdraw withdraw;
        if (qApp) QApplication::setFont(SkinFont());
    });
}

void SetShellMessageSink(ShellMessageSink sink) {
    std::lock_guard<std::mutex> g(g_lock);
    g_sink = std::move(sink);
}

void SendShellMessage(int msg, int wparam) {
    ShellMessageSink s;
    {
        std::lock_guard<std::mutex> g(g_lock);
        s = g_sink;
    }
    if (s) s(msg, wparam, std::string());
}

void SendShellMessageStr(int msg, const std::string& text) {
    ShellMessageSink s;
    {
        std::lock_guard<std::mutex> g(g_lock);
        s = g_sink;
    }
    if (s) s(msg, 0, text);
}

namespace {

// Qt disables a widget's child windows with it; the windows the disabled
// application window owns (dialogs and bars standing above it, also those
// opened meanwhile) stay usable, as the window system leaves a disabled
// window's owned windows. One disabled of its own stays disabled.
bool OwnedByApplicationWindow(const QWidget* w) {
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (p == g_appWindow) return true;
    return false;
}

void KeepUsable(QWidget* w) {
    if (w && w->isWindow() && !w->isEnabled() && !w->testAttribute(Qt::WA_ForceDisabled) &&
        OwnedByApplicationWindow(w))
        w->setEnabled(true);
}

class OwnedWindowsKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::EnabledChange && e->type() != QEvent::ChildPolished) return false;
        QWidget* main = g_appWindow;
        if (!main || main->isEnabled()) return false;
        if (e->type() == QEvent::EnabledChange && o == main) {
            for (QWidget* w : main->findChildren<QWidget*>()) KeepUsable(w);
        } else if (e->type() == QEvent::ChildPolished) {
            KeepUsable(qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child()));
        }
        return false;
    }
};

}  // namespace

void SetApplicationWindow(QWidget* w) {
    g_appWindow = w;
    static QPointer<OwnedWindowsKeeper> keeper;
    if (w && !keeper && qApp) {
        keeper = new OwnedWindowsKeeper(qApp);
        qApp->installEventFilter(keeper);
    }
}
QWidget* ApplicationWindow() { return g_appWindow; }

std::string SaveImageSnapshot(const QImage& img, const std::string& folder, const std::string& name) {
    QDir().mkpath(QString::fromStdString(folder));
    QString path = QString::fromStdString(folder) + QLatin1Char('/') + QString::fromStdString(name) +
                   QStringLiteral(".png");
    img.save(path, "PNG");
    if (const char* dir = std::getenv("CORVANE_SNAPSHOT_DIR"); dir && *dir) {
        QDir().mkpath(QString::fromUtf8(dir));
        QString copy = QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png");
        QFile::remove(copy);
        QFile::copy(path, copy);
    }
    return path.toStdString();
}

std::string SaveSnapshot(QWidget* w, const std::string& folder, const std::string& name) {
    return SaveImageSnapshot(w->grab().toImage(), folder, name);
}

}  // namespace kit
