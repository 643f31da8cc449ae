// The step guide of the Qt user-interface service: the clerk walks the
// steps of the named guide over the main window with "下一步" and "上一步",
// asks for the study centre from it and closes it; a file without that
// guide shows nothing.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <fstream>

#include "platform/hostui/qt_ui_service.h"
#include "platform/hostui/step_guide.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"

namespace {

// The decoy guide comes first and has a single step, so a lookup that ignored the name would show
// the wrong text and a count of 1 instead of 共2步.
constexpr char kSteps[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<StepGuide>
  <Guide Name="other"><Step Caption="别的">不属于升级</Step></Guide>
  <Guide Name="update" Title="升级说明">
    <Step Caption="新版本已安装">本次升级调整了申报表报送。</Step>
    <Step Caption="申报前先获取反馈">请先获取上月申报的反馈。</Step>
  </Guide>
</StepGuide>
)";

TEST(StepGuide, TheClerkWalksTheGuidesStepsOverTheMainWindowAndMayAskForTheStudyCentre) {
    testkit::ScratchDir dir;
    const std::string file = dir.file("updateStep.xml");
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the service reads it.
    std::ofstream(file) << kSteps;
    auto ui = hostui::NewQtUIService();
    int studyAsked = 0;
    std::vector<std::string> seen;
    QRect where;
    // Set up before ShowStepGuide, since the dialog is driven while that call runs; the captured
    // locals are checked once it returns.
    testkit::OnModal("hostui::StepGuideDialog", [&](QWidget* w) {
        auto* dlg = static_cast<hostui::StepGuideDialog*>(w);
        where = dlg->geometry();
        auto note = [&] {
            seen.push_back(dlg->lblStep->text().toStdString() + " " + dlg->lblCaption->text().toStdString() + " " +
                           dlg->lblText->text().toStdString());
        };
        note();
        EXPECT_FALSE(dlg->btnPrior->isEnabled());
        dlg->btnNext->click();
        note();
        // The two ends differ: the first step disables btnPrior, while the last hides btnNext.
        EXPECT_FALSE(dlg->btnNext->isVisible());
        dlg->btnPrior->click();
        note();
        // Emitting the signal stands in for a click on the link. The guide must stay open
        // afterwards, as the next two clicks still use it.
        emit dlg->lblStudy->linkActivated(QStringLiteral("study"));
        dlg->btnNext->click();
        dlg->btnDone->click();
    });
    EXPECT_TRUE(ui->ShowStepGuide(file, "update", 100, 50, 1000, 700, [&] { ++studyAsked; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"第1步/共2步 新版本已安装 本次升级调整了申报表报送。",
                                              "第2步/共2步 申报前先获取反馈 请先获取上月申报的反馈。",
                                              "第1步/共2步 新版本已安装 本次升级调整了申报表报送。"}));
    EXPECT_EQ(studyAsked, 1);
    EXPECT_TRUE(QRect(100, 50, 1000, 700).contains(where)) << "over the main window";
    // QRect centres are whole pixels, here (599, 399), so a distance of 2 leaves room for rounding
    // by one on each axis.
    EXPECT_LE((where.center() - QRect(100, 50, 1000, 700).center()).manhattanLength(), 2) << "centred on it";
}

TEST(StepGuide, AFileWithoutTheGuideOrUnreadableShowsNothing) {
    testkit::ScratchDir dir;
    const std::string file = dir.file("updateStep.xml");
    std::ofstream(file) << kSteps;
    const std::string broken = dir.file("broken.xml");
    // The named guide and its step are present but the outer tags never close, so steps read
    // before the parse error must not be shown.
    std::ofstream(broken) << "<StepGuide><Guide Name=\"update\"><Step Caption=\"a\">x</Step>";
    auto ui = hostui::NewQtUIService();
    const struct {
        std::string file;
        const char* guide;
    } cases[] = {{file, "missing"}, {dir.file("none.xml"), "update"}, {broken, "update"}};
    for (const auto& c : cases) EXPECT_FALSE(ui->ShowStepGuide(c.file, c.guide, 0, 0, 800, 600, {})) << c.file;
}

}  // namespace
