// The function guide: its file's faces and steps, the history of shown
// steps, stepping and the buttons, locating controls by path, and the
// overlay's layout and picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QPainter>
#include <QPushButton>
#include <QWheelEvent>

#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "portal/kit/display_compositing.h"
#include "portal/shell/guide/fun_navigation.h"
#include "portal/shell/guide/tests/guide_fixture.h"

namespace {

using harrowport::guide::TFunNavigation;
using harrowport::guide::TFunNavigationEx;

// Each test gets a shown 800 by 600 form with a panel and a button inside it, a guide folder of
// its own and one guide. Tests write a guide file through Load, put the guide over form_ with
// StartOn or ShowOn, then read its state or its drawn picture. folder_ is declared before form_,
// so it is destroyed after the form.
class FunNavigationTest : public ::testing::Test {
protected:
    // The object names set here are what the FindPath values in the tests refer to. The form must
    // be shown before a guide is loaded, because a step with ShowFlag 2 is already dropped during
    // loading when its control cannot be found.
    void SetUp() override {
        form_.setObjectName("frmGuideTarget");
        form_.setGeometry(50, 40, 800, 600);
        panel_ = new QWidget(&form_);
        panel_->setObjectName("pnlTools");
        panel_->setGeometry(500, 380, 260, 180);
        // btnOk sits at 20,20 in a panel at 500,380, so its corner is at 520,400 in the form. The
        // highlight expectations below build on these numbers.
        button_ = new QPushButton("OK", panel_);
        button_->setObjectName("btnOk");
        button_->setGeometry(20, 20, 80, 30);
        form_.show();
        QApplication::processEvents();
        nav_ = new TFunNavigation(folder_.root);
        // The guide is counted by references. This one belongs to the test, so nav_ can still be
        // questioned after a step or a button has ended the guide, until TearDown releases it.
        nav_->AddRef();
    }
    // The guide is stopped while form_ still exists, since the fixture's members are destroyed
    // only after TearDown. nav_ must not be used after Release.
    void TearDown() override {
        nav_->Stop();
        nav_->Release();
        QApplication::processEvents();
    }
    // Wraps the steps, and any extra faces, in the fixture's guide text and parses it. A second
    // call in the same test overwrites Test.xml but leaves the history file Test.His, so steps
    // already recorded there count as seen on the next load.
    bool Load(const std::string& steps, const std::string& faces = {}) {
        folder_.Write("Guide/Test.xml", guidetest::GuideXml(steps, faces));
        return nav_->parseConfig(folder_.root + "Guide", "Test.xml");
    }
    // Sends a move, a press and a release straight to the overlay at the button's centre, so no
    // real pointer is needed. The first button with the given action is taken, and it must be
    // showing. A failed ASSERT leaves only this helper, so the calling test goes on.
    void ClickButton(const std::string& action) {
        for (const auto& b : nav_->Buttons()) {
            if (b.Action != action) continue;
            ASSERT_TRUE(nav_->ButtonShown(b)) << action;
            const QPointF at(b.Left + b.Width / 2.0, b.Top + b.Height / 2.0);
            QMouseEvent move(QEvent::MouseMove, at, nav_->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QMouseEvent down(QEvent::MouseButtonPress, at, nav_->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            QMouseEvent up(QEvent::MouseButtonRelease, at, nav_->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
            QApplication::sendEvent(nav_, &move);
            QApplication::sendEvent(nav_, &down);
            QApplication::sendEvent(nav_, &up);
            // Returning at once matters: the click may step or stop the guide, and the loop must
            // not go on over a button list that the click may have changed.
            return;
        }
        FAIL() << "no button " << action;
    }
    guidetest::GuideFolder folder_;
    QWidget form_;
    QWidget* panel_ = nullptr;
    QPushButton* button_ = nullptr;
    TFunNavigation* nav_ = nullptr;
};

// Five elements, of which three become steps: the Other element and the Step with neither ID nor
// content are skipped without failing the load. s1 points at the button, s2 at the panel with
// ShowFlag 1, and s3 at nothing, so it has no highlight.
const char* const kThreeSteps =
    R"(<Step ID="s1" FormID="F1" FindPath="frmGuideTarget,pnlTools,btnOk"><Content Title="第一步">点这里确定</Content></Step>
<Step ID="s2" FormID="F1" ShowFlag="1" FindPath="frmGuideTarget,pnlTools"><Content Title="第二步">工具区</Content></Step>
<Other/>
<Step FormID="F1"/>
<Step ID="s3" FormID="F1"><Content Title="第三步">没有高亮</Content></Step>)";

TEST_F(FunNavigationTest, LoadsFacesAndStepsAndRejectsBrokenFiles) {
    ASSERT_TRUE(Load(kThreeSteps)) << nav_->GetLastError();
    EXPECT_EQ(nav_->GetGuideID(), "TestGuide");
    ASSERT_EQ(nav_->Steps().size(), 3u);
    ASSERT_EQ(nav_->Faces().size(), 1u);
    const auto& face = *nav_->Faces()[0];
    EXPECT_EQ(face.Buttons.size(), 3u);
    EXPECT_EQ(face.Buttons[2].Layout.VerAlign, harrowport::guide::VATop);  // words compare ignoring case
    EXPECT_EQ(face.Content.MessageBox.Font.Name, "宋体");                  // not installed
    EXPECT_EQ(face.Content.MessageBox.Width, 260);
    EXPECT_EQ(face.Content.HighLight.Visible, 1);
    EXPECT_EQ(nav_->HistoryFile(), folder_.root + "Guide/Test.His");

    // Each file lacks one thing that the parser asks for. The first has neither an ID nor a face,
    // and the missing ID is what gets reported. In the last, the step names the face "zz", which
    // is not defined.
    struct Case {
        const char* xml;
        const char* error;
    } cases[] = {
        {"<G><Forms/><GuideSteps/></G>", "Guide中ID未定义"},
        {"<G ID='x'><GuideSteps/></G>", "Guide中未找到Forms定义"},
        {"<G ID='x'><Forms><F ID='a'/></Forms></G>", "Guide中未找到GuideSteps定义"},
        {"<G ID='x'><Forms><F ID='a'/></Forms><GuideSteps><Step ID='1' FormID='zz'/></GuideSteps></G>",
         "当前向导步骤：ID=1 未找到对应的FormID"},
    };
    // The good guide's three steps are still held when the first broken file is read, so the empty
    // list shows that a failed load also drops what an earlier one had left.
    for (const Case& c : cases) {
        folder_.Write("Guide/Bad.xml", c.xml);
        EXPECT_FALSE(nav_->parseConfig(folder_.root + "Guide", "Bad.xml")) << c.xml;
        EXPECT_EQ(nav_->GetLastError(), c.error);
        EXPECT_TRUE(nav_->Steps().empty());
    }
    EXPECT_FALSE(nav_->parseConfig(folder_.root + "NoFolder", "x.xml"));
    EXPECT_EQ(nav_->GetLastError(), "传入的路径不正确：" + folder_.root + "NoFolder");
}

TEST_F(FunNavigationTest, LaterInheritedFaceGivesDefaultsAndPartialLightArea) {
    // F3 inherits from F4, which comes after it, and F4 inherits from F1, which comes before. A
    // face can take values only from one already read, so the order of faces in the file matters.
    const std::string faces = R"(<Face2 ID="F3" Inherited="F4"/><Face4 ID="F4" Inherited="F1"><Pointer Margins="1,2"/></Face4>)";
    ASSERT_TRUE(Load(R"(<Step ID="a" FormID="F4" LightArea="7,9" VerAlign="VATop"><Content>x</Content></Step>)", faces));
    // The load succeeds although an error text is set: an unresolved Inherited is reported but
    // does not reject the file. Callers cannot take a non-empty GetLastError as a failed load.
    EXPECT_EQ(nav_->GetLastError(), "Guide中未找到Inherited定义的被继承窗口！");
    EXPECT_EQ(nav_->Faces()[1]->Content.MessageBox.Width, 0);    // F3: defaults
    EXPECT_EQ(nav_->Faces()[2]->Content.MessageBox.Width, 260);  // F4 from F1
    EXPECT_EQ(nav_->Faces()[2]->Content.Pointer.Margins.Top, 2);
    // LightArea="7,9" gives only the first two of its four numbers. They override X and Y, while
    // width and height keep the face's values.
    const auto& hl = nav_->Steps()[0]->Content.HighLight;
    EXPECT_EQ(hl.X, 7);
    EXPECT_EQ(hl.Y, 9);
    EXPECT_EQ(hl.Width, 0);  // the face's
    EXPECT_EQ(hl.VerAlign, harrowport::guide::VATop);
}

TEST_F(FunNavigationTest, StepsShownOnceUnlessAlwaysAndFinishWritesAll) {
    ASSERT_TRUE(Load(kThreeSteps));
    nav_->StartOn(&form_);
    ASSERT_TRUE(nav_->IsRunning());
    EXPECT_EQ(nav_->Title(), "第一步");
    // The first step points at the button inside the panel.
    const QRect hl = nav_->HighlightRect();
    // The button's corner is at 520,400 in the form, and the highlight starts one pixel further
    // right and down. Its size stays the control's own, 80 by 30.
    EXPECT_EQ(hl, QRect(521, 401, 80, 30));
    EXPECT_FALSE(nav_->ButtonShown(nav_->Buttons()[3]));  // no "back" on the first step
    ClickButton("ACNext");
    EXPECT_EQ(nav_->StepIndex(), 1);
    EXPECT_EQ(nav_->Title(), "第二步");
    // Finishing on the second step also records s3, which was not shown. The history holds one
    // section per guide ID, with the step ID as key and "1" as value.
    ClickButton("ACFinished");
    EXPECT_FALSE(nav_->IsRunning());
    winsys::IniFile his(folder_.root + "Guide/Test.His");
    for (const char* id : {"s1", "s2", "s3"}) EXPECT_EQ(his.ReadString("TestGuide", id, ""), "1") << id;

    // Everything seen: the always-shown step stays but counts for nothing.
    ASSERT_TRUE(Load(kThreeSteps));
    // Loading still returns true when there is nothing left to show. The empty step list and this
    // text tell the caller so, not the return value.
    EXPECT_EQ(nav_->GetLastError(), "当前所有向导步骤已经提示过，不需要再提示!");
    EXPECT_TRUE(nav_->Steps().empty());
}

// Shown again after its target was away, the overlay comes back with the
// target focused: the first time on its own, after that re-show made the
// target active only on an armed switch (the main window arms it when it
// comes to the front), which the re-show then uses up. Restoring the
// minimised application arms it.
TEST_F(FunNavigationTest, AfterTheFirstReShowTheOverlayComesBackOnlyOnAnArmedSwitch) {
    // The switch is shared by the whole process, so it is reset before the test. The local struct
    // resets it again on the way out, including when an ASSERT returns early.
    harrowport::guide::TTriggerSwitch& sw = harrowport::guide::TriggerSwitch();
    sw = harrowport::guide::TTriggerSwitch{};
    struct Back {
        ~Back() { harrowport::guide::TriggerSwitch() = harrowport::guide::TTriggerSwitch{}; }
    } back;
    QWidget other;
    other.setObjectName("frmOther");
    other.setGeometry(900, 40, 200, 150);
    other.show();
    // Window activation is asynchronous, so this waits up to five seconds for it and returns false
    // if the window did not become active.
    auto activate = [](QWidget& w) {
        w.activateWindow();
        return QTest::qWaitFor([&] { return w.isActiveWindow(); }, 5000);
    };
    ASSERT_TRUE(Load(kThreeSteps));
    nav_->StartOn(&form_);
    ASSERT_TRUE(nav_->isVisible());
    ASSERT_TRUE(nav_->ShowAllowed());
    // Hides the target, lets the overlay follow, and shows the target again. It does not wait for
    // the overlay to return; each use checks that itself, as the outcome depends on the switch.
    auto away = [&] {
        form_.hide();
        QApplication::processEvents();
        EXPECT_FALSE(nav_->isVisible()) << "the overlay goes with its target";
        form_.show();
    };

    away();
    ASSERT_TRUE(activate(form_));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav_->isVisible() && !nav_->ShowAllowed(); }, 5000))
        << "the first re-show needs no switch and makes the target active";
    EXPECT_FALSE(sw.Busy);

    sw.Armed = false;
    away();
    ASSERT_TRUE(activate(form_));
    // The wait is for the overlay's pending check to end, not for a fixed time. Checking the
    // hidden state earlier would pass even if the overlay were about to come back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav_->WatchPending(); }, 5000));
    EXPECT_FALSE(nav_->isVisible()) << "no one armed the switch";

    // The other window has to become active first, so that activating form_ afterwards is a real
    // change of window.
    ASSERT_TRUE(activate(other));
    sw.Arm(1);
    ASSERT_TRUE(activate(form_));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav_->isVisible(); }, 5000)) << "armed, it comes back";
    EXPECT_FALSE(sw.Armed) << "the re-show used the arming up";
    EXPECT_TRUE(form_.isActiveWindow());

    form_.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav_->isVisible(); }, 5000)) << "minimised, the overlay hides";
    // The arming is cleared while the form is minimised, so if the overlay returns, the restore
    // itself must have armed the switch.
    sw.Armed = false;
    form_.showNormal();
    ASSERT_TRUE(activate(form_));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav_->isVisible(); }, 5000)) << "restored, it comes back";
    EXPECT_FALSE(sw.Armed);
    EXPECT_TRUE(nav_->IsRunning());
}

TEST_F(FunNavigationTest, PriorStepOnTheFirstStopsAndBackReturns) {
    ASSERT_TRUE(Load(kThreeSteps));
    nav_->StartOn(&form_);
    // NextStep leaves s1 and records it. The back button then leaves s2 without a record, and
    // PriorStep on the first step ends the guide instead of staying there.
    nav_->NextStep();
    ClickButton("ACPreView");
    EXPECT_EQ(nav_->StepIndex(), 0);
    nav_->PriorStep();
    EXPECT_FALSE(nav_->IsRunning());
    // Going back writes nothing: only s1 was left by "next".
    winsys::IniFile his(folder_.root + "Guide/Test.His");
    EXPECT_EQ(his.ReadString("TestGuide", "s1", ""), "1");
    EXPECT_EQ(his.ReadString("TestGuide", "s2", ""), "");
}

TEST_F(FunNavigationTest, PathWithMissingLastPartHighlightsThePanel) {
    // The first path has blanks around its parts, which are ignored, and a last part that does not
    // exist, so the highlight falls back to the deepest part found. The second names an unknown
    // form, and its ShowFlag 2 makes the step depend on that control.
    ASSERT_TRUE(Load(R"(<Step ID="p" FormID="F1" FindPath="frmGuideTarget, pnlTools , btnMissing"><Content>x</Content></Step>
<Step ID="q" FormID="F1" ShowFlag="2" FindPath="frmNoSuchForm,btnOk"><Content>dropped</Content></Step>)"));
    ASSERT_EQ(nav_->Steps().size(), 1u);  // ShowFlag 2 without its control is dropped
    nav_->StartOn(&form_);
    EXPECT_EQ(nav_->HighlightRect(), QRect(501, 381, 260, 180));
}

TEST_F(FunNavigationTest, LowerRightHighlightMirrorsTheArrowAndPutsTheBoxAboveLeft) {
    ASSERT_TRUE(Load(kThreeSteps));
    nav_->StartOn(&form_);
    // The button's highlight is centred near 561,416, right of and below the target's centre at
    // 400,300. The arrow is therefore mirrored both ways, and the box goes above and to the left,
    // where there is room.
    EXPECT_TRUE(nav_->ArrowMirroredX());
    EXPECT_TRUE(nav_->ArrowMirroredY());
    const QRect hl = nav_->HighlightRect(), box = nav_->MessageBoxRect();
    EXPECT_LT(box.top(), hl.top());
    EXPECT_LT(box.left(), hl.left() + hl.width() / 2);
    EXPECT_TRUE(QRect(0, 0, 800, 600).contains(box));
    // No highlight: the box sits in the middle.
    nav_->NextStep();
    nav_->NextStep();
    EXPECT_EQ(nav_->HighlightRect().width(), 0);
    EXPECT_NEAR(nav_->MessageBoxRect().center().x(), 400, 12);
    EXPECT_NEAR(nav_->MessageBoxRect().center().y(), 300, 12);
}

TEST_F(FunNavigationTest, TheArrowKeepsClearOfTheMessageBoxAtItsDrawnSize) {
    // The face draws its box 260 wide: an inner width of 240, whose left edge
    // in the middle of the 800-wide target is 400 - 120 - 5 = 275.
    struct Case {
        const char* area;
        int tipX;
    } cases[] = {
        {"100,200,300,40", 250},  // its end at 280 already reaches the box
        {"40,200,300,40", 245},   // its end at 220 moves right by 55
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        ASSERT_TRUE(Load(std::string("<Step ID=\"a\" FormID=\"F1\" LightArea=\"") + c.area +
                         "\" VerAlign=\"VATop\" HorAlign=\"HALeft\"><Content>x</Content></Step>"));
        nav_->StartOn(&form_);
        ASSERT_EQ(nav_->HighlightRect().width(), 300);
        EXPECT_FALSE(nav_->ArrowMirroredX());
        EXPECT_FALSE(nav_->ArrowMirroredY());
        EXPECT_EQ(nav_->ArrowTip(), QPoint(c.tipX, 240));
        nav_->Stop();
    }
}

TEST_F(FunNavigationTest, LongMessageShowsScrollButtonsAndTheWheelScrolls) {
    std::string longText;
    // The doubled backslash puts a backslash and an n into the guide file, not a real line break.
    for (int i = 0; i < 40; ++i) longText += "第" + std::to_string(i) + "行说明文字\\n";
    ASSERT_TRUE(Load("<Step ID=\"l\" FormID=\"F1\"><Content>" + longText + "</Content></Step>"
                     "<Step ID=\"m\" FormID=\"F1\"><Content>短</Content></Step>"));
    nav_->StartOn(&form_);
    ASSERT_GT(nav_->MessageLines().size(), static_cast<size_t>(nav_->VisibleLineCount()));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(nav_->ButtonShown(nav_->Buttons()[i]));
    // An angle of -120 is one notch of the wheel towards the user and moves the text down by one
    // line.
    QWheelEvent wheel(QPointF(400, 300), nav_->mapToGlobal(QPointF(400, 300)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(nav_, &wheel);
    EXPECT_EQ(nav_->FirstVisibleLine(), 1);
    nav_->NextStep();
    // The first three of the guide's buttons serve scrolling, so they go away once a message fits
    // in the box. Their place in the list, ahead of the back button at index 3, is what the tests
    // rely on.
    EXPECT_FALSE(nav_->ButtonShown(nav_->Buttons()[0]));
}

TEST_F(FunNavigationTest, PictureShowsMaskHoleAndMessage) {
    ASSERT_TRUE(Load(kThreeSteps));
    nav_->StartOn(&form_);
    const QImage& f = nav_->Frame();
    ASSERT_EQ(f.size(), QSize(800, 600));
    const QRect hl = nav_->HighlightRect();
    // The mask darkens the target; the highlight's inside is see-through.
    EXPECT_GT(qAlpha(f.pixel(10, 10)), 60);
    EXPECT_EQ(qAlpha(f.pixel(hl.center())), 0);
    // The message box is drawn with its text.
    const QRect box = nav_->MessageBoxRect();
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) dark += qGray(f.pixel(x, y)) < 100 && qAlpha(f.pixel(x, y)) > 200;
    EXPECT_GT(dark, 20);
    EXPECT_TRUE(nav_->isVisible());
}

// Step a gives the form's address as a number and step b gives its object name. The number is
// looked up like any other name and finds nothing, so that step has no highlight, yet the guide
// keeps running and the next step works.
TEST_F(FunNavigationTest, AssistantFormIsFoundByNameNeverByAddress) {
    auto* ex = new TFunNavigationEx(folder_.root);
    ex->AddRef();
    folder_.Write("Guide/Ant.xml", guidetest::GuideXml(
        "<Step ID='a' FormID='F1' FindPath='x' ShowParams='IsAgent=1;AgentForm=" +
        std::to_string(reinterpret_cast<uintptr_t>(&form_)) + ";'><Content>a</Content></Step>"
        "<Step ID='b' FormID='F1' FindPath='x' ShowParams='IsAgent=1;AgentForm=frmGuideTarget;'><Content>b</Content></Step>"));
    ASSERT_TRUE(ex->parseConfig(folder_.root + "Guide", "Ant.xml"));
    ex->StartOn(&form_);
    EXPECT_EQ(ex->HighlightRect().width(), 0);  // the address named nothing
    EXPECT_NE(ex->GetLastError().find("无法按路径"), std::string::npos);
    ex->NextStep();
    EXPECT_EQ(ex->HighlightRect().size(), QSize(800, 600));
    ex->Stop();
    ex->Release();
}

TEST_F(FunNavigationTest, ExecuteTimeClicksTheHighlightedControl) {
    int clicks = 0;
    QObject::connect(button_, &QPushButton::clicked, [&] { ++clicks; });
    // The path goes from the form straight to btnOk without the panel, so parts between the window
    // and the control may be left out. The step's click happens once, when NextStep leaves it.
    ASSERT_TRUE(Load(R"(<Step ID="c1" FormID="F1" FindPath="frmGuideTarget,btnOk" ExecuteTime="EWhenNext"><Content>x</Content></Step>
<Step ID="c2" FormID="F1"><Content>y</Content></Step>)"));
    nav_->StartOn(&form_);
    nav_->NextStep();
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// Returns the first top-level widget with this object name, or null. Callers cast the result to
// the authoring aid's type on the strength of the name alone, so no other window may use that
// name.
QWidget* TopWindowNamed(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

TEST_F(FunNavigationTest, InDebugModeTheAuthoringAidShowsTheGuidesLogLinesAndErrors) {
    orvix::SetDebug(true);
    const bool loaded = Load(std::string(kThreeSteps) +
                             R"(<Step ID="s4" FormID="F1" FindPath="frmGuideTarget,btnNone"><Content>x</Content></Step>)");
    ASSERT_TRUE(loaded);
    nav_->StartOn(&form_);
    nav_->NextStep();
    nav_->NextStep();
    nav_->NextStep();
    orvix::SetDebug(false);
    auto* aid = static_cast<harrowport::guide::TGuideAuthoring*>(TopWindowNamed("frmGuideAuthoring"));
    ASSERT_NE(aid, nullptr);
    const QString log = aid->memLog->toPlainText();
    // The text holds s1 to s4 but the count is 3, which fits s2 with its ShowFlag 1 not being
    // counted.
    EXPECT_TRUE(log.contains(QStringLiteral("找到有效步数：3"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("步骤:s4 无法按路径：frmGuideTarget,btnNone 找到对应控件！")))
        << log.toStdString();
    // Outside the debug mode the aid hears nothing more.
    aid->memLog->clear();
    // Going back to s3 and on again to s4 repeats the failed lookup that was logged above, so an
    // empty log shows that the debug switch is what silences it.
    nav_->PriorStep();
    nav_->NextStep();
    EXPECT_TRUE(aid->memLog->toPlainText().isEmpty());
    // The aid is a top-level window that outlives the guide's run. Left behind, it would be found
    // by the test that expects no aid outside the debug mode.
    delete aid;
}

TEST_F(FunNavigationTest, TheHotKeyInAnyWindowNamesTheControlUnderTheMouseAndShowsTheClosedAid) {
    orvix::SetDebug(true);
    const bool loaded = Load(kThreeSteps);
    // The debug switch is global, so it is turned off before the load's result is asserted.
    // Otherwise a failed ASSERT would leave it on for later tests.
    orvix::SetDebug(false);
    ASSERT_TRUE(loaded);
    auto* aid = static_cast<harrowport::guide::TGuideAuthoring*>(TopWindowNamed("frmGuideAuthoring"));
    ASSERT_NE(aid, nullptr);
    aid->close();
    ASSERT_FALSE(aid->isVisible());
    QCursor::setPos(button_->mapToGlobal(QPoint(10, 10)));
    form_.activateWindow();
    // The key goes to the target form, not to the aid, and the debug mode is already off. An aid
    // that exists but is closed still has to hear it.
    QTest::keyClick(&form_, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(aid->isVisible());
    EXPECT_EQ(aid->edtNames->text().toStdString(), "frmGuideTarget, pnlTools, btnOk");
    // The path names only the window and the control, while the names field lists the whole chain
    // of parents. It has the form of an attribute, with a trailing blank, ready to be put into a
    // Step element.
    EXPECT_EQ(aid->edtFindPath->text().toStdString(), "FindPath=\"frmGuideTarget,btnOk\" ");
    delete aid;
}

TEST_F(FunNavigationTest, InDebugModeTheAuthoringAidNamesControlsAndReloadsTheGuide) {
    ASSERT_TRUE(Load(kThreeSteps));
    EXPECT_EQ(TopWindowNamed("frmGuideAuthoring"), nullptr) << "no aid outside the debug mode";
    orvix::SetDebug(true);
    folder_.Write("Guide/Test.xml", guidetest::GuideXml(kThreeSteps));
    const bool loaded = nav_->parseConfig(folder_.root + "Guide", "Test.xml");
    orvix::SetDebug(false);
    ASSERT_TRUE(loaded);
    auto* aid = static_cast<harrowport::guide::TGuideAuthoring*>(TopWindowNamed("frmGuideAuthoring"));
    ASSERT_NE(aid, nullptr);
    EXPECT_TRUE(aid->isVisible());
    EXPECT_EQ(aid->windowTitle().toStdString(), "控件名称查找结果");

    aid->ShowControl(button_);
    EXPECT_EQ(aid->edtNames->text().toStdString(), "frmGuideTarget, pnlTools, btnOk");
    EXPECT_EQ(aid->edtClasses->text().toStdString(), "QWidget, QWidget, QPushButton");
    EXPECT_EQ(aid->edtFindPath->text().toStdString(), "FindPath=\"frmGuideTarget,btnOk\" ");
    // The aid's own log box is passed in, and the fields must keep the values of the button shown
    // before.
    aid->ShowControl(aid->memLog);
    EXPECT_EQ(aid->edtNames->text().toStdString(), "frmGuideTarget, pnlTools, btnOk") << "the aid names no own control";

    aid->btnReload->click();
    EXPECT_TRUE(aid->memLog->toPlainText().contains(
        QString::fromStdString("引导配置文件：" + folder_.root + "Guide/Test.xml已重新加载")));
    folder_.Write("Guide/Test.His", "x");
    aid->btnDeleteHistory->click();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder_.root + "Guide/Test.His")));
    EXPECT_TRUE(aid->memLog->toPlainText().contains(QStringLiteral("已清除历史文件:")));
    // The second click finds no history file any more, so the aid reports that clearing failed.
    aid->btnDeleteHistory->click();
    EXPECT_TRUE(aid->memLog->toPlainText().contains(QStringLiteral("清除失败！")));
    aid->btnClearLog->click();
    EXPECT_TRUE(aid->memLog->toPlainText().isEmpty());
}

}  // namespace

namespace {

// Puts the display's compositing answer back after a test forces it.
struct ForcedCompositing {
    // The probe answers with a fixed value for as long as this object lives, so the tests create
    // it before StartOn. Handing in an empty function at the end removes the forced answer.
    explicit ForcedCompositing(bool composited) {
        kit::SetCompositingProbe([composited] { return composited; });
    }
    ~ForcedCompositing() { kit::SetCompositingProbe({}); }
};

TEST_F(FunNavigationTest, WithoutCompositingThePictureShowsTheCoveredWindowDimmed) {
    // A bright, known colour over the whole target so its dimmed pixels can
    // be told from black.
    QPalette pal = form_.palette();
    pal.setColor(QPalette::Window, QColor(240, 200, 40));
    form_.setPalette(pal);
    form_.setAutoFillBackground(true);
    ASSERT_TRUE(Load(kThreeSteps));
    ForcedCompositing plain(false);
    nav_->StartOn(&form_);
    ASSERT_TRUE(nav_->OpaqueBackdrop());
    const QImage& f = nav_->Frame();
    ASSERT_EQ(f.size(), QSize(800, 600));
    const QRgb c = f.pixel(10, 10);
    // Opaque, darker than the form, and still its colour: not black.
    EXPECT_EQ(qAlpha(c), 255);
    // Dimming has to keep the colour's character. Halving 240,200,40, for example, gives
    // 120,100,20, which passes all three checks, while plain black fails the last two.
    EXPECT_LT(qRed(c), 240);
    EXPECT_GT(qRed(c), 20);
    EXPECT_GT(qRed(c), qBlue(c) + 10);
    // The highlighted button is drawn there too, under the hole's own shade.
    const QRect hl = nav_->HighlightRect();
    EXPECT_EQ(qAlpha(f.pixel(hl.center())), 255);
    // A hover redraw reuses the snapshot and keeps the picture.
    nav_->Refresh();
    EXPECT_EQ(nav_->Frame().pixel(10, 10), c);
}

TEST_F(FunNavigationTest, WithoutCompositingTheHighlightShowsTheControlAsItIsAndIsCutOpen) {
    ASSERT_TRUE(Load(kThreeSteps));
    ForcedCompositing plain(false);
    nav_->StartOn(&form_);
    ASSERT_TRUE(nav_->OpaqueBackdrop());
    // grab draws the form itself instead of reading the screen, so the overlay above it is not in
    // this reference picture.
    const QImage under = form_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& f = nav_->Frame();
    const QRect hl = nav_->HighlightRect();
    ASSERT_FALSE(hl.isEmpty());
    // Inside the highlight's frame, every pixel is the control's own,
    // neither dimmed nor black; outside it the mask dims.
    const QRect inside = hl.adjusted(5, 5, -5, -5);
    // TargetRect is in screen coordinates, so this is the place in the form of the picture's top
    // left pixel. Adding it turns a picture position into a form position.
    const QPoint o = form_.mapFromGlobal(nav_->TargetRect().topLeft());
    int differ = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if ((f.pixel(x, y) & 0xFFFFFF) != (under.pixel(o + QPoint(x, y)) & 0xFFFFFF)) ++differ;
    EXPECT_EQ(differ, 0);
    // The counterpart to the check above: the equal pixels inside the highlight would prove
    // nothing if the mask had not been drawn at all.
    EXPECT_NE(f.pixel(10, 10) & 0xFFFFFF, under.pixel(o + QPoint(10, 10)) & 0xFFFFFF);
    // The window is open there, so the control takes the clicks.
    EXPECT_FALSE(nav_->mask().contains(inside.center()));
    EXPECT_TRUE(nav_->mask().contains(QPoint(10, 10)));
}

TEST_F(FunNavigationTest, WithCompositingThePictureStaysTranslucent) {
    ASSERT_TRUE(Load(kThreeSteps));
    ForcedCompositing composited(true);
    nav_->StartOn(&form_);
    EXPECT_FALSE(nav_->OpaqueBackdrop());
    const QRgb c = nav_->Frame().pixel(10, 10);
    EXPECT_GT(qAlpha(c), 60);
    EXPECT_LT(qAlpha(c), 255);
}

TEST_F(FunNavigationTest, AButtonsCaptionIsCentredInItsRectangleWidenedToTheLeftAndTop) {
    ASSERT_TRUE(Load(kThreeSteps));
    ForcedCompositing composited(true);
    nav_->StartOn(&form_);
    // This points into the guide's own button list, so the guide must not be stepped or reloaded
    // while it is in use.
    const harrowport::guide::TButtonState* next = nullptr;
    for (const auto& b : nav_->Buttons())
        if (b.Action == "ACNext") next = &b;
    ASSERT_NE(next, nullptr);
    const QRect r(next->Left, next->Top, next->Width, next->Height);
    const QRgb face = qRgb(30, 120, 220);
    // The same caption drawn by hand where it belongs.
    QImage expected(nav_->Frame().size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.fillRect(r, QColor(face));
        QFont font(QString::fromStdString(next->Layout.Font.Name));
        font.setPointSize(next->Layout.Font.Size);
        p.setFont(font);
        p.setPen(QColor::fromRgba(next->Layout.Font.Color));
        // Widening by 4 to the left and 2 at the top moves the centre 2 pixels left and 1 up.
        // Centring in the plain rectangle would put the caption's bounds elsewhere.
        p.drawText(r.adjusted(-4, -2, 0, 0), Qt::AlignCenter, QStringLiteral("下一步"));
    }
    // Finds the smallest rectangle around the pixels that differ from the button's flat face
    // colour. Only these bounds are compared, so the result does not depend on the exact shade of
    // each smoothed pixel.
    auto ink = [&](const QImage& img) {
        QRect box;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) != (face & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect want = ink(expected);
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(ink(nav_->Frame()), want);
}

TEST_F(FunNavigationTest, ADialogOverTheTargetIsInTheSnapshotAndOtherWindowsAreNot) {
    ASSERT_TRUE(Load(kThreeSteps));
    // The dialog has form_ as its parent and the other window has none; that is the difference the
    // snapshot goes by, as both lie over the target on the screen.
    QWidget dialog(&form_, Qt::Dialog);
    dialog.setGeometry(100, 90, 120, 80);
    QPalette pal = dialog.palette();
    pal.setColor(QPalette::Window, QColor(0, 220, 0));
    dialog.setPalette(pal);
    dialog.setAutoFillBackground(true);
    dialog.show();
    QWidget stranger;
    stranger.setGeometry(400, 90, 120, 80);
    pal.setColor(QPalette::Window, QColor(0, 0, 230));
    stranger.setPalette(pal);
    stranger.setAutoFillBackground(true);
    stranger.show();
    QApplication::processEvents();
    ForcedCompositing plain(false);
    nav_->StartOn(&form_);
    const QImage& f = nav_->Frame();
    const QPoint origin = nav_->TargetRect().topLeft();
    // The dialog's centre is at 160,130 on the screen. With the target's corner at 50,40 this is
    // pixel 110,90 of the picture.
    const QRgb inDialog = f.pixel(dialog.mapToGlobal(QPoint(60, 40)) - origin);
    EXPECT_GT(qGreen(inDialog), qRed(inDialog) + 10);
    const QRgb underStranger = f.pixel(stranger.mapToGlobal(QPoint(60, 40)) - origin);
    // The form's usual background has about as much blue as red, and dimming keeps it so. The
    // other window's 0,0,230 would show up as a clear excess of blue.
    EXPECT_LE(qBlue(underStranger), qRed(underStranger) + 10);
}

}  // namespace

// Another module reaches the guide only through its interface: it sets the
// title, the message, the message box's font, a highlight and a close
// button of its own and shows them on its form without a guide file; the
// close button ends it. A picture that does not exist leaves the message
// box's picture, a button whose picture does not exist is not added.
TEST_F(FunNavigationTest, ThroughItsInterfaceAModuleShowsItsOwnMessageAndButtonWithoutAGuideFile) {
    // The guide is driven through the interface pointer, while nav_, the same object, serves only
    // to look at the result. No guide file has been parsed, so ShowOn must work without any steps.
    portal::IFunctionNavInterface* guide = nav_;
    guide->SetTitle("提示");
    guide->SetMessage("请先选择税款所属月份");
    EXPECT_EQ(guide->GetTitle(), "提示");
    EXPECT_EQ(guide->GetMessage(), "请先选择税款所属月份");
    portal::TNavParams box;
    box.FontName = "宋体";
    box.FontSize = 14;
    // Red is in the lowest byte here. Read in the usual red, green, blue order, the value would be
    // blue, and the count of red pixels below would stay at zero.
    box.FontColor = 0x0000FF;  // red, as Windows writes it
    guide->SetMessageBox(folder_.root + "Guide/Image/NoSuchBox.png", box);
    portal::TNavButton close;
    close.Action = "ACClose";
    close.Caption = "关闭";
    close.Container = 1;
    close.HorAlign = 2;
    close.VerAlign = 2;
    EXPECT_TRUE(guide->AddButton(close)) << "the guide's own button picture";
    portal::TNavButton missing = close;
    missing.Image = "Guide/Image/NoSuchButton.png";
    // A refused button must leave no trace, which the count of ACClose buttons checks after the
    // guide is shown.
    EXPECT_FALSE(guide->AddButton(missing));
    guide->ShowOn(&form_);
    // The highlight is set after ShowOn, and Refresh follows before the picture is examined.
    guide->SetHighlightRect(100, 100, 80, 30);
    guide->Refresh();
    EXPECT_TRUE(guide->IsRunning());
    EXPECT_TRUE(nav_->isVisible());
    const QImage& f = nav_->Frame();
    ASSERT_EQ(f.size(), QSize(800, 600));
    EXPECT_EQ(qAlpha(f.pixel(nav_->HighlightRect().center())), 0) << "no hole at the highlight";
    const QRect shown = nav_->MessageBoxRect();
    ASSERT_FALSE(shown.isEmpty()) << "the message box keeps its picture";
    int red = 0;
    for (int y = shown.top(); y <= shown.bottom(); ++y)
        for (int x = shown.left(); x <= shown.right(); ++x) {
            const QRgb p = f.pixel(x, y);
            red += qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
        }
    EXPECT_GT(red, 20) << "the message is not drawn in the red the module gave";
    int closes = 0;
    for (const auto& b : nav_->Buttons()) closes += b.Action == "ACClose";
    EXPECT_EQ(closes, 1);
    ClickButton("ACClose");
    EXPECT_FALSE(guide->IsRunning());
}

// The authoring names of the control under the mouse, through the interface.
TEST_F(FunNavigationTest, ThroughItsInterfaceTheControlUnderTheMouseIsNamed) {
    portal::IFunctionNavInterface* guide = nav_;
    QCursor::setPos(button_->mapToGlobal(button_->rect().center()));
    QApplication::processEvents();
    // Some displays do not let a program move the pointer. The test is then skipped, because
    // whatever lies under the real pointer would be named instead.
    if (QCursor::pos() != button_->mapToGlobal(button_->rect().center())) GTEST_SKIP() << "no pointer to move";
    std::string classes, findPath, menuPath, names;
    guide->GetControlUnderCursor(classes, findPath, menuPath, names);
    // The interface returns the bare path, without the FindPath="..." wrapping that the aid puts
    // around it. The menu path stays empty because a button is no menu item.
    EXPECT_EQ(findPath, "frmGuideTarget,btnOk");
    EXPECT_EQ(names, "frmGuideTarget, pnlTools, btnOk");
    EXPECT_NE(classes.find("QPushButton"), std::string::npos) << classes;
    EXPECT_EQ(menuPath, "");
}
