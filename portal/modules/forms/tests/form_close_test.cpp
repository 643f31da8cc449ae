// The shared close handler frees the form once its close has run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

#include "portal/modules/forms/form_close.h"

namespace {
// Checks that DLLFormClose closes a form and frees it through a deferred delete, and that a form
// whose closeEvent ignores the event stays alive and visible until it agrees to close.
class RefusingForm : public QWidget {
public:
    bool refuse = true;
protected:
    void closeEvent(QCloseEvent* e) override {
        if (refuse) e->ignore();
        else e->accept();
    }
};
}  // namespace

TEST(FormClose, ClosedFormIsFreedAfterItsCloseHasRun) {
    QPointer<QWidget> form = new QWidget;
    form->show();
    keelhub::DLLFormClose(form);
    EXPECT_FALSE(form->isVisible());
    // A deferred delete is only a posted event, and no event loop runs here to deliver it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    keelhub::DLLFormClose(nullptr);  // ignored
}

TEST(FormClose, AFormThatRefusesToCloseStays) {
    QPointer<RefusingForm> form = new RefusingForm;
    form->show();
    keelhub::DLLFormClose(form);
    // Delivered here too, so that a delete posted despite the refusal would show.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    form->refuse = false;
    keelhub::DLLFormClose(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}
