// Upcrane's splash window on Qt.
#include "tools/upgrade/upcrane_splash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace upcrane {

class SplashForm : public QWidget {
public:
    SplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
        setObjectName("UpcraneSplash");
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QString::fromUtf8("单企业升级为多企业"));
        picture_ = new QLabel(this);
        picture_->setObjectName("SplashPicture");
        text_ = new QLabel(this);
        text_->setObjectName("SplashText");
        text_->setAlignment(Qt::AlignCenter);
        text_->setStyleSheet("QLabel{color:#ffffff;background:rgba(0,40,90,170);font-size:15px;padding:8px;}");
        close_ = new QToolButton(this);
        close_->setObjectName("SplashClose");
        close_->setText(QString::fromUtf8("×"));
        close_->setToolTip(QString::fromUtf8("关闭"));
        close_->setStyleSheet("QToolButton{color:#ffffff;background:transparent;border:none;font-size:18px;}");
        connect(close_, &QToolButton::clicked, this, &QWidget::close);
    }
    void Show(const QString& text, const QString& background) {
        QPixmap pic(background);
        if (pic.isNull()) {
            pic = QPixmap(480, 300);
            pic.fill(QColor(0x1d, 0x5f, 0xa8));
        }
        picture_->setPixmap(pic);
        resize(pic.size());
        picture_->setGeometry(0, 0, pic.width(), pic.height());
        text_->setText(text);
        text_->setGeometry(0, pic.height() - 44, pic.width(), 44);
        close_->setGeometry(pic.width() - 30, 4, 26, 26);
        if (!isVisible()) {
            if (QScreen* s = QGuiApplication::primaryScreen())
                move(s->availableGeometry().center() - rect().center());
            show();
        }
        raise();
        QApplication::processEvents();
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) drag_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - drag_);
    }

private:
    QLabel* picture_;
    QLabel* text_;
    QToolButton* close_;
    QPoint drag_;
};

struct SplashWindow::Impl {
    QPointer<SplashForm> form;
};

SplashWindow::SplashWindow() : impl_(std::make_unique<Impl>()) {}

SplashWindow::~SplashWindow() { Close(); }

void SplashWindow::Status(const std::string& text, const std::string& background) {
    if (!qApp) return;
    if (!impl_->form) impl_->form = new SplashForm;
    impl_->form->Show(QString::fromStdString(text), QString::fromStdString(background));
}

void SplashWindow::Close() {
    if (impl_->form) impl_->form->close();
    if (qApp) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* SplashWindow::Widget() const { return impl_->form.data(); }

}  // namespace upcrane
