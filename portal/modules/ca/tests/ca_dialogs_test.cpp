// The CA notice and the CA driver help: answers, sizes, the face colour of
// the notice's buttons, and what a driver button does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "platform/testkit/qt_modal.h"
#include "platform/winsys/paths.h"
#include "portal/modules/ca/ca_check.h"
#include "portal/modules/ca/ca_dialogs.h"
#include "portal/modules/ca/tests/ca_fixture.h"

namespace {

TEST(CaNotice, ButtonsAnswerAndTheCloseButtonCancels) {
    struct Case {
        const char* button;
        int answer;
    } cases[] = {{"btn1", keelhub::kCaNoticeUseCA}, {"btn2", keelhub::kCaNoticeOrdinary}, {"sbtn_Close", keelhub::kCaNoticeCancel}};
    for (const Case& c : cases) {
        testkit::OnModal<keelhub::Tfrm_CANotice>([&](keelhub::Tfrm_CANotice* dlg) {
            if (std::string(c.button) == "sbtn_Close") dlg->sbtn_CloseClick();
            else dlg->findChild<QPushButton*>(c.button)->click();
        });
        EXPECT_EQ(keelhub::ShowCANotice(), c.answer) << c.button;
    }
}

TEST(CaNotice, LayoutAndButtonFace) {
    keelhub::Tfrm_CANotice dlg;
    dlg.show();
    QApplication::processEvents();
    // The client area the form was sized for, between title bar and bottom bar.
    EXPECT_EQ(dlg.width(), 426);
    EXPECT_EQ(dlg.height() - dlg.pnl_Titile->height() - dlg.pnl_bottom->height(), 328);
    EXPECT_EQ(dlg.btn1->geometry(), QRect(48, 48, 145, 45));
    EXPECT_EQ(dlg.btn2->geometry(), QRect(232, 48, 145, 45));
    EXPECT_EQ(dlg.btn1->text(), QStringLiteral("CA申报"));
    EXPECT_FALSE(dlg.rchNotice->isEnabled());
    EXPECT_TRUE(dlg.rchNotice->toPlainText().startsWith(QStringLiteral("注意事项：")));
    QImage img = dlg.btn1->grab().toImage();
    // A point of the face away from the caption.
    EXPECT_EQ(img.pixelColor(4, img.height() / 2), QColor(0, 128, 255));
    dlg.close();
}

// The notice's lines are broken where they are meant to break, and the box
// is disabled, so nothing can be scrolled: all eight lines show whole.
TEST(CaNotice, TheEightLinesShowWholeWithoutWrappingOrScrolling) {
    keelhub::Tfrm_CANotice dlg;
    dlg.show();
    QApplication::processEvents();
    QTextDocument* doc = dlg.rchNotice->document();
    EXPECT_EQ(doc->blockCount(), 8);
    int lines = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) lines += b.layout()->lineCount();
    EXPECT_EQ(lines, 8) << "a line of the notice wraps";
    const QSize viewport = dlg.rchNotice->viewport()->size();
    EXPECT_LE(doc->size().width(), viewport.width());
    EXPECT_LE(doc->size().height(), viewport.height()) << "the last lines lie below the box";
    EXPECT_FALSE(dlg.rchNotice->verticalScrollBar()->isVisible());
    dlg.close();
}

class CaDriverHelpTest : public catest::CaFixture {
protected:
    void SetUp() override {
        CaFixture::SetUp();
        keelhub::SetCaUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        keelhub::SetCaUrlOpener(nullptr);
        CaFixture::TearDown();
    }
    std::vector<std::string> opened;
};

TEST_F(CaDriverHelpTest, WithoutADownloadFolderTheDownloadAddressOpens) {
    ::setenv("CORVANE_DRIVE_C", (dir_.str() + "/c").c_str(), 1);
    testkit::OnModal<keelhub::Tfrm_CADriverHelp>(
        [](keelhub::Tfrm_CADriverHelp* w) { w->findChild<QPushButton*>("btnUKDriver")->click(); });
    EXPECT_TRUE(keelhub::ShowCADriverHelpFrm());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], keelhub::kUKDriverURL);
    ::unsetenv("CORVANE_DRIVE_C");
}

TEST_F(CaDriverHelpTest, AnIndividuationAddressReplacesTheBuiltInOneButAnEmptyOneDoesNot) {
    ::setenv("CORVANE_DRIVE_C", (dir_.str() + "/c").c_str(), 1);
    dir_.write("install/AppComs/A01/SysConfig.ini",
               "[individuation]\nUKDriverURL=https://example.test/uk.exe\nKPPDriverURL=\n");
    keelhub::Tfrm_CADriverHelp dlg;
    dlg.btnUKDriverClick();
    dlg.btnKPPDriverClick();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.test/uk.exe", keelhub::kKPPDriverURL}));
    ::unsetenv("CORVANE_DRIVE_C");
}

TEST_F(CaDriverHelpTest, ADownloadedInstallerIsShownNotRun) {
    ::setenv("CORVANE_DRIVE_C", (dir_.str() + "/c").c_str(), 1);
    dir_.write("c/Corvane/Common/installpath.ini", "[07770100010000]\nDownloadDir=C:\\Down\n");
    dir_.write("c/Down/Drumlee_xj.exe", "MZ");
    QString shown;
    testkit::OnModal<QMessageBox>([&](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    keelhub::Tfrm_CADriverHelp dlg;
    dlg.btnKPPDriverClick();
    EXPECT_TRUE(opened.empty());
    EXPECT_NE(dlg.LastAction.find("Down/Drumlee_xj.exe"), std::string::npos) << dlg.LastAction;
    EXPECT_TRUE(shown.contains(QStringLiteral("Drumlee_xj.exe")));
    ::unsetenv("CORVANE_DRIVE_C");
}

}  // namespace
