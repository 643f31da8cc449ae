// The rich text of the cloud dialogs, the conflict dialog, the first
// backup's range and the progress cake.
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <string>

#include "platform/orvixlib/orvix_state.h"
#include "portal/shell/cloud/cloud_login_check.h"
#include "portal/shell/cloud/forms/cloud_area_sel.h"
#include "portal/shell/cloud/forms/cloud_conflict_dlg.h"
#include "portal/shell/cloud/forms/cloud_period_dlg.h"
#include "portal/shell/cloud/forms/cloud_progress_cake.h"
#include "portal/shell/cloud/forms/cloud_rich_text.h"
#include "portal/shell/cloud/forms/tests/cloud_forms_fixture.h"

namespace {

using namespace harrowport::cloud;
using cloudformstest::CloudFormsTest;

TEST(CloudRichText, ColoursSizesAndGbkBytesOfTheFramesBecomeHtml) {
    const std::string html = RichTextToHtml(QuestionFrame("\\cf1\\fs22 请问\\cf2\\fs26 2024年1月\\cf1\\fs22 \\'ce\\'a2\\par x"));
    EXPECT_NE(html.find("color:#000000;font-size:11.0pt;\">请问"), std::string::npos) << html;
    EXPECT_NE(html.find("color:#f35135;font-size:13.0pt;\">2024年1月"), std::string::npos) << html;
    EXPECT_NE(html.find("微"), std::string::npos) << html;
    EXPECT_NE(html.find("<br>"), std::string::npos);
    // The font table's face name is not text.
    EXPECT_EQ(html.find("微软雅黑"), std::string::npos) << html;
    const std::string grey = RichTextToHtml(ExplanationFrame("\\cf1 a\\cf2\\b\\i b\\b0\\i0 c"));
    EXPECT_NE(grey.find("color:#646464;\">a"), std::string::npos) << grey;
    EXPECT_NE(grey.find("color:#e22221;font-weight:bold;font-style:italic;\">b"), std::string::npos) << grey;
}

TEST(CloudRichText, TextThatIsNotRichTextIsRefused) {
    for (const char* bad : {"plain words", "{\\rtf1 open", "{\\rtf1 {a}", "{\\rtf1 \\'c"})
        EXPECT_THROW(RichTextToHtml(bad), RichTextError) << bad;
    EXPECT_NO_THROW(RichTextToHtml("{\\rtf1 a \\{b\\} c\\\\}"));
}

TEST_F(CloudFormsTest, TheConflictDialogsButtonFollowsItsModeAndBadTextKeepsTheDesign) {
    struct Case {
        int mode;
        const char* caption;
    } cases[] = {{0, "继续恢复"}, {1, "继续备份"}, {2, "继续重试"}, {5, "继续备份"}};
    for (const Case& c : cases) {
        Tfrm_DealConflict dlg;
        dlg.SetMode(c.mode);
        EXPECT_EQ(dlg.btnEnter->text().toStdString(), c.caption) << c.mode;
    }
    Tfrm_DealConflict dlg;
    dlg.rchContent->setPlainText(QStringLiteral("design"));
    dlg.SetText("\\cf1 {broken");
    EXPECT_EQ(dlg.rchContent->toPlainText().toStdString(), "design");
    dlg.SetText("\\cf1\\fs22 数据备份失败");
    EXPECT_NE(dlg.rchContent->toPlainText().toStdString().find("数据备份失败"), std::string::npos);
}

TEST_F(CloudFormsTest, TheConflictDialogAnswersYesOnReturnAndNoOnCancelOrClose) {
    WhenModal<Tfrm_DealConflict>([](Tfrm_DealConflict* d) {
        EXPECT_EQ(d->focusWidget(), d->btnEnter);
        QTest::keyClick(d, Qt::Key_Return);
    });
    EXPECT_TRUE(ShowConflictDialog(2, "\\cf1\\fs22  \\par当前企业正通过其它环境备份数据，请稍后重试。"));
    WhenModal<Tfrm_DealConflict>([](Tfrm_DealConflict* d) { d->btnCancel->click(); });
    EXPECT_FALSE(ShowConflictDialog(1, "x"));
    WhenModal<Tfrm_DealConflict>([](Tfrm_DealConflict* d) { d->sbtn_CloseClick(); });
    EXPECT_FALSE(ShowConflictDialog(0, "x"));
}

TEST_F(CloudFormsTest, TheConflictAndPeriodDialogsStandOverTheMainForm) {
    QWidget main;
    CloudFormsEnv env = FormsEnv();
    env.mainForm = [&main] { return &main; };
    SetCloudFormsEnv(env);
    QWidget* conflictOwner = nullptr;
    WhenModal<Tfrm_DealConflict>([&](Tfrm_DealConflict* d) {
        conflictOwner = d->parentWidget();
        d->btnCancel->click();
    });
    EXPECT_FALSE(ShowConflictDialog(1, "x"));
    EXPECT_EQ(conflictOwner, &main);
    QWidget* periodOwner = nullptr;
    main.setGeometry(0, 0, 300, 200);
    WhenModal<Tfrm_CloudDataRestore>([&](Tfrm_CloudDataRestore* d) {
        periodOwner = d->parentWidget();
        // Centred on the screen, not on its small owner.
        const QRect screen = d->screen()->availableGeometry();
        EXPECT_LE(std::abs(d->frameGeometry().center().x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(d->frameGeometry().center().y() - screen.center().y()), 1);
        d->sBtnCancle->click();
    });
    TRestoreInfoList rows;
    ShowCloudPeriodDialog(true, rows, nullptr, nullptr);
    EXPECT_EQ(periodOwner, &main);
}

TEST_F(CloudFormsTest, ConflictDialogPicture) {
    Tfrm_DealConflict dlg;
    dlg.SetMode(1);
    dlg.SetText("\\cf1\\fs22[\\cf2\\fs26 个人所得税\\cf1\\fs22]要备份的数据中，\\cf2\\fs26 2024年1月、2024年2月\\cf1\\fs22 "
                "的数据与云端不一致，如果您选择继续备份，云端数据将被覆盖。一旦覆盖，云端数据无法找回！");
    dlg.show();
    Settle();
    const QImage img = dlg.grab().toImage();
    // The question's red period text is drawn.
    bool red = false;
    for (int y = 0; y < img.height() && !red; ++y)
        for (int x = 0; x < img.width() && !red; ++x) {
            const QColor c = img.pixelColor(x, y);
            red = c.red() > 200 && c.green() < 120 && c.blue() < 100;
        }
    EXPECT_TRUE(red);
    EXPECT_FALSE(Picture(&dlg, "cloud_conflict").empty());
}

TEST_F(CloudFormsTest, TheFirstBackupRangeNeedsNoDialogWhenConfiguredOrForANewCompany) {
    Dir().write("AppComs/Main/SysConfig.ini", "[SysCofig]\r\nUseDefaultCloudBackupCfg=1\r\n");
    EXPECT_EQ(AskFirstBackupRange(true), 13);
    EXPECT_EQ(AskFirstBackupRange(false), 13);
    Dir().write("AppComs/Main/SysConfig.ini", "[SysCofig]\r\nUseDefaultCloudBackupCfg=0\r\n");
    EXPECT_EQ(AskFirstBackupRange(false), 13);
    djxh.clear();
    EXPECT_EQ(AskFirstBackupRange(true), 13);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CloudFormsTest, TheFirstBackupRangeIsAskedAndAllDataCountsTheYearsSince2007) {
    AreaSelEnv env;
    env.currentYear = [] { return 2017; };
    WhenModal<Tf_CloudDataAreaSel>([this](Tf_CloudDataAreaSel* d) {
        EXPECT_EQ(d->lblQYMC->text().toStdString(), "O'Neil 商贸有限公司");
        // No choice yet: the reminder, and neither Escape nor close leaves.
        d->btnEnter->click();
        EXPECT_EQ(boxes, std::vector<std::string>{"请选择首次备份的数据范围！"});
        QTest::keyClick(d, Qt::Key_Escape);
        d->close();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->sbtn_Close->isHidden());
        Picture(d, "cloud_first_range");
        d->rdBackupAll->setChecked(true);
        QTest::keyClick(d, Qt::Key_Return);
    });
    EXPECT_EQ(AskFirstBackupRange(true, env), 120);
    WhenModal<Tf_CloudDataAreaSel>([](Tf_CloudDataAreaSel* d) {
        d->rdBakup12->setChecked(true);
        d->btnEnter->click();
    });
    EXPECT_EQ(AskFirstBackupRange(true, env), 13);
}

TEST_F(CloudFormsTest, TheCakeClampsItsPercentAndFillsTheEndKnobAtAHundred) {
    TProgressCake cake;
    auto* f = cake.Form();
    cake.Show(150, "正在进行数据备份 ◆◇◇");
    Settle();
    EXPECT_EQ(f->Percent(), 100);
    EXPECT_TRUE(f->isVisible());
    // The end knob sits at the top with the start knob: at 100 its outer
    // ring is the third colour, not white.
    const int W = 500, H = 300, D = 200, R = D / 5;
    const QPoint knob(W / 2, (H - D) / 2 - 40 + R / 2);
    const QColor atTop = f->Layer().pixelColor(knob.x(), knob.y() - R / 4 + 1);
    EXPECT_EQ(atTop, QColor(25, 212, 32));
    cake.Show(-5, "x");
    EXPECT_EQ(f->Percent(), 0);
    EXPECT_EQ(f->Layer().pixelColor(knob.x(), knob.y() - R / 4 + 1), QColor(255, 255, 255));
    cake.Hide();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(CloudFormsTest, TheCakeDrawsOnceForTheSamePercentAndNoBackdropWithoutAMessage) {
    TProgressCake cake;
    auto* f = cake.Form();
    cake.SetPercent(40);
    const int after = f->LayerPaints();
    cake.SetPercent(40);
    EXPECT_EQ(f->LayerPaints(), after);
    cake.SetMessageBackdrop(true);
    cake.SetMessage("");
    f->PaintLayered(QString(), 100);
    EXPECT_TRUE(f->BackdropRect().isNull());
    cake.SetMessage("正在恢复数据中");
    EXPECT_FALSE(f->BackdropRect().isNull());
    cake.Reset();
    EXPECT_EQ(f->Percent(), 0);
    EXPECT_EQ(f->Suffix, QStringLiteral("%"));
}

TEST_F(CloudFormsTest, TheCakeIsTheRunsProgressViewOnceInstalled) {
    InstallCloudForms();
    ProgressView& view = GetProgressView();
    EXPECT_EQ(&view, &GetProgressCake());
    // In the blues the A01 frame gives it.
    view.SetColours(0x3E77BA, 0x509AD3, 0x76C2FC);
    view.Show(37, "正在进行数据备份 ◆◆◇");
    Settle();
    EXPECT_EQ(GetProgressCake().Form()->Percent(), 37);
    // The cake alone, as its layer draws it (CORVANE_KEEP_PICTURES keeps the picture).
    const char* keep = std::getenv("CORVANE_KEEP_PICTURES");
    const std::string folder = keep && *keep ? std::string(keep) : Dir().str();
    EXPECT_FALSE(kit::SaveImageSnapshot(GetProgressCake().Form()->Layer(), folder, "cloud_progress").empty());
    view.Hide();
    SetProgressView(nullptr);
}

// While a run waits on the store the cake offers "取消": the clerk's click
// cancels the request, and a click on another window does nothing meanwhile.
TEST_F(CloudFormsTest, TheCakeOffersACancelWhileARunWaitsAndTakesTheClerksInputAlone) {
    TProgressCake cake;
    cake.Show(40, "正在进行数据备份 ◆◇◇");
    auto* cancel = cake.Form()->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(cancel->isHidden());  // no run waits yet
    // Inside the window, under the ring (whose square ends 210 pixels down).
    EXPECT_TRUE(QRect(0, 0, 500, 300).contains(cancel->geometry())) << cancel->geometry().y();
    EXPECT_GE(cancel->geometry().top(), 210);
    QWidget other;
    auto* elsewhere = new QPushButton(QStringLiteral("关闭"), &other);
    int elsewhereClicks = 0;
    QObject::connect(elsewhere, &QPushButton::clicked, [&] { ++elsewhereClicks; });
    other.show();
    bool finished = false;
    int cancels = 0;
    testkit::When(
        "the cake's cancel button",
        [&] { return cancel->isVisible() && cancel->isEnabled(); },
        [&] {
            QTest::mouseClick(elsewhere, Qt::LeftButton);
            QTest::mouseClick(cancel, Qt::LeftButton);
        },
        [&] { finished = true; });
    cake.WaitCancellable([&] { return finished; },
                         [&] {
                             ++cancels;
                             finished = true;  // the request ends
                         });
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(elsewhereClicks, 0);
    EXPECT_EQ(cancel->text().toStdString(), "正在取消…");
    // Once the run is over the other windows take input again.
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_EQ(elsewhereClicks, 1);
    cake.Hide();
    EXPECT_TRUE(cancel->isHidden());
}

// A check that waits on the store keeps the window thread running (its
// timers fire) without showing the cake, and no window takes a click
// meanwhile; afterwards they do again.
TEST_F(CloudFormsTest, TheQuietWaitRunsTheWindowThreadAndHoldsEveryWindowsInput) {
    TProgressCake cake;
    QWidget other;
    auto* button = new QPushButton(QStringLiteral("退出"), &other);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    other.show();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    bool finished = false;
    testkit::When(
        "the window thread's timer", [&] { return ticks >= 3; },
        [&] {
            QTest::mouseClick(button, Qt::LeftButton);
            finished = true;
        },
        [&] { finished = true; });
    cake.Wait([&] { return finished; });
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(cake.Form()->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// The activation check dresses the runs' cake in the frame's colours: the
// A01 frame's blues, the others keep the cake's greens.
TEST_F(CloudFormsTest, TheActivationCheckGivesTheCakeTheA01FramesBlues) {
    struct Case {
        const char* frame;
        QColor first, second, third;
    } cases[] = {{"A02", QColor(100, 200, 50), QColor(65, 186, 99), QColor(25, 212, 32)},
                 {"A01", QColor(62, 119, 186), QColor(80, 154, 211), QColor(118, 194, 252)}};
    const int W = 500, H = 300, D = 200, R = D / 5;
    const QPoint knob(W / 2, (H - D) / 2 - 40 + R / 2);
    for (const Case& c : cases) {
        TProgressCake cake;
        SetProgressView(&cake);
        orvix::SetFrameAppCode(c.frame);
        bool notRegistered = false;
        std::string message;
        cloud::CloudIsActive(notRegistered, message, false, 0);
        auto* f = cake.Form();
        EXPECT_EQ(f->FirstColour, c.first) << c.frame;
        EXPECT_EQ(f->SecondColour, c.second) << c.frame;
        EXPECT_EQ(f->ThirdColour, c.third) << c.frame;
        // A finished run's end dot is drawn in the third colour.
        cake.Show(100, "正在进行数据备份 ◆◆◆");
        Settle();
        EXPECT_EQ(f->Layer().pixelColor(knob.x(), knob.y() - R / 4 + 1), c.third) << c.frame;
        cake.Hide();
        SetProgressView(nullptr);
    }
    orvix::SetFrameAppCode("A01");
}

}  // namespace
