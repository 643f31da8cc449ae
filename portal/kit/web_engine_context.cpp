// Deferring WebEngine's shared OpenGL context. WebEngine makes it in a
// routine the application object's constructor runs, and only when no
// shared context is set yet: an empty context (never created) holds the
// place until the first page; then the real one takes it, made with the
// default format and announced with Qt::AA_ShareOpenGLContexts, as
// WebEngine's own routine does. A WebEngine loaded after the application
// object (the embedded browsers' library is) makes none at all: the first
// page gets one here too. The two routines that read and set the
// shared context are Qt GUI's exports for that purpose (WebEngine declares
// them the same way).
#include "portal/kit/web_engine_context.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace kit {
namespace {

// The name of the place holder, so that any binary of the process knows it.
constexpr char kPlaceHolderName[] = "corvane-deferred-webengine-context";
QOpenGLContext* g_shared = nullptr;

bool IsPlaceHolder(const QOpenGLContext* context) {
    return context && context->objectName() == QLatin1String(kPlaceHolderName);
}

void DeleteShared() {
    if (qt_gl_global_share_context() == g_shared) qt_gl_set_global_share_context(nullptr);
    delete g_shared;
    g_shared = nullptr;
}

}  // namespace

void DeferWebEngineContext() {
    if (QCoreApplication::instance() || qt_gl_global_share_context()) return;
    auto* holder = new QOpenGLContext;
    holder->setObjectName(QLatin1String(kPlaceHolderName));
    qt_gl_set_global_share_context(holder);
}

bool WebEngineContextDeferred() { return IsPlaceHolder(qt_gl_global_share_context()); }

void StartWebEngineContext() {
    // The engine loaded after the application object (its library loads at
    // the first page) found none made and expects one before its first page.
    QOpenGLContext* current = qt_gl_global_share_context();
    if ((current && !IsPlaceHolder(current)) || !QCoreApplication::instance()) return;
    if (current) {
        qt_gl_set_global_share_context(nullptr);
        delete current;
    }
    g_shared = new QOpenGLContext;
    g_shared->setFormat(QSurfaceFormat::defaultFormat());
    // Without OpenGL (offscreen, say) the context stays invalid and the
    // engine draws in software, as it would have.
    g_shared->create();
    qAddPostRoutine(DeleteShared);
    qt_gl_set_global_share_context(g_shared);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace kit
