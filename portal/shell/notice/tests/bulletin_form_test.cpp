// The notice form: never closed, only hidden; floated and docked by its
// title strip; a docked form covers the main window's edge panel and is
// hidden when a view comes forward; the module's forms go with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>

#include "platform/testkit/scratch.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/notice/bulletin_form.h"

namespace {

using harrowport::Tfrm_bulletin;

class BulletinFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        main_.setGeometry(100, 80, 1010, 688);
        edge_ = new QWidget(&main_);
        edge_->setGeometry(200, 120, 600, 400);
        main_.show();
        form_ = harrowport::GetBulletinForm();
        form_->SetDockTarget(&main_, edge_);
    }
    void TearDown() override { harrowport::FreeBulletinForm(); }
    void DoubleClickStrip() {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(20, 10), QPointF(20, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(form_->pnl_tab, &e);
    }
    QWidget main_;
    QWidget* edge_ = nullptr;
    Tfrm_bulletin* form_ = nullptr;
};

TEST_F(BulletinFormTest, ACloseIsRefusedAndTheCloseButtonOnlyHidesTheOneForm) {
    form_->FloatOverMainWindow();
    form_->show();
    QCloseEvent close;   // the window manager's close, Alt+F4
    QApplication::sendEvent(form_, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(form_->isVisible()) << "Alt+F4 hid the form before";
    EXPECT_FALSE(form_->close());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_TRUE(harrowport::BulletinFormExists());
    EXPECT_EQ(harrowport::GetBulletinForm(), form_) << "a later request shows the same form";
    form_->sp_bulletinClose->click();
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(BulletinFormTest, TheTitleStripDocksAFloatingFormAndFloatsADockedOne) {
    form_->FloatOverMainWindow();
    form_->show();
    EXPECT_EQ(form_->geometry(), QRect(100 + (1010 - 645) / 2, 80 + (688 - 463) / 2, 645, 463));
    EXPECT_FALSE(form_->sp_bulletinMax->isHidden());
    EXPECT_TRUE(form_->sp_bulletinForm->isHidden());
    DoubleClickStrip();
    EXPECT_EQ(form_->DockMode(), Tfrm_bulletin::kModeDocked);
    EXPECT_EQ(form_->geometry(), QRect(edge_->mapToGlobal(QPoint(0, 0)), edge_->size()));
    EXPECT_TRUE(form_->sp_bulletinMax->isHidden());
    EXPECT_FALSE(form_->sp_bulletinForm->isHidden());
    // The docked form keeps covering the panel when the window changes.
    edge_->setGeometry(210, 130, 500, 300);
    form_->DockOverAppEdge();
    EXPECT_EQ(form_->geometry(), QRect(edge_->mapToGlobal(QPoint(0, 0)), QSize(500, 300)));
    DoubleClickStrip();
    EXPECT_EQ(form_->DockMode(), Tfrm_bulletin::kModeFloating);
    EXPECT_EQ(form_->size(), QSize(645, 463));
    testkit::ScratchDir dir;
    kit::SaveSnapshot(form_, dir.str(), "notice_form");
}

TEST_F(BulletinFormTest, AViewComingForwardHidesADockedFormOnly) {
    form_->FloatOverMainWindow();
    form_->show();
    harrowport::CloseDockedBulletin();
    EXPECT_TRUE(form_->isVisible()) << "a floating form stays";
    form_->sp_bulletinMaxClick();
    harrowport::CloseDockedBulletin();
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(BulletinFormTest, TheModulesFormsOnThePageAreFreedLastFirst) {
    std::vector<std::string> freed;
    for (const char* name : {"first", "second"}) {
        auto* w = new QWidget(form_->Page());
        w->setObjectName(name);
        QObject::connect(w, &QObject::destroyed, [&freed, name] { freed.push_back(name); });
    }
    form_->FreeEmbeddedForms();
    EXPECT_EQ(freed, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(form_->Page()->findChildren<QWidget*>().isEmpty());
}

}  // namespace
