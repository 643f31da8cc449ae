// The normal wages' step guide: which step a company's region asks for,
// the shipped guide file, and the guide on the list's first load (its
// "不再提示" kept in the user's settings; a function it opens ends the load
// and closes the list).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <memory>

#include "contracts/services/platform_manager.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/views/sheafview/income/income_show.h"
#include "subapp/views/sheafview/income/income_step_guide.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"

namespace {

using incometest::IncomeViewTest;
using incometest::OnModal;
using incometest::WaitFor;
using sheafview::income::TfrmStepInfo;
using sheafview::income::WageGuideStep;

class IncomeStepGuideTest : public IncomeViewTest {
protected:
    std::string Setting() { return globalvars::GetUserConfig()->ReadUserValue("SysConfig", "ZCGZXJTip", "0"); }
    // Opens the normal wage list and waits until its first load ran or the
    // window went.
    QPointer<sheafview::income::TFrmIncomeNormalBase> OpenWages() {
        const std::string given = "MainFrameHandle=0;FunCode=101-02-01-01-00;";
        std::vector<char> buffer(sheafview::kShowParamsSize, 0);
        std::copy(given.begin(), given.end(), buffer.begin());
        char* p = buffer.data();
        QPointer<sheafview::income::TFrmIncomeNormalBase> w(sheafview::income::ShowKJSBView(0, 0, &p));
        if (w) w->show();
        EXPECT_TRUE(WaitFor([&] {
            return !w || !w->isVisible() || (w->ControllerObject() && w->ControllerObject()->FirstLoadDone());
        }));
        return w;
    }
};

TEST(IncomeWageGuide, TheRegionAndTheStartupMarksChooseTheStep) {
    testkit::ScratchDir dir;
    const std::string both = dir.file("both.ini"), one = dir.file("one.ini");
    std::ofstream(both) << "[Start]\n0_91110000X=True\n1_91110000X=True\n0_OTHER=True\n";
    std::ofstream(one) << "[Start]\n0_91110000X=True\n1_91110000X=False\n";
    const struct {
        const char* region;
        const char* tip;
        std::string file;
        const char* step;
    } cases[] = {
        {"440300", "0", both, ""},             // other regions: no guide
        {"110105", "0", "", "ZZGZXJ1"},
        {"110105", "1", "", ""},               // the clerk said no more
        {"310101", "0", both, "ZZGZXJ1"},      // both marks of this company
        {"310101", "0", one, "ZZGZXJ2"},
        {"310101", "0", dir.file("none.ini"), "ZZGZXJ2"},
        {"310101", "1", one, ""},
        {"", "0", both, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.region) + " " + c.tip + " " + c.file);
        EXPECT_EQ(WageGuideStep(c.region, c.tip, c.file, "91110000X"), c.step);
    }
}

TEST_F(IncomeStepGuideTest, TheShippedGuideHasBothStepsOfTheWageList) {
    const std::string file = winsys::JoinPath(globalvars::GetSubAppInfo()->GetHelpPath(), "help/StepInfo.xml");
    for (const char* step : {"ZZGZXJ1", "ZZGZXJ2"}) {
        SCOPED_TRACE(step);
        const auto s = sheafview::income::ReadGuideStep(file, step);
        ASSERT_TRUE(s.found);
        EXPECT_FALSE(s.text.empty());
        EXPECT_EQ(s.function, "101-01-00-00-00");
    }
    EXPECT_FALSE(sheafview::income::ReadGuideStep(file, "ZZGZXJ9").found);
}

TEST_F(IncomeStepGuideTest, TheGuideOfRegion11IsShownOnTheFirstLoadUntilTheClerkTicksItsBox) {
    AddPeopleWithWages(1);
    (*platform)->SetAnswer("GetCurrentXZQHDM", "110105");
    // Shared with the handler, which outlives the test when no guide shows.
    auto shown = std::make_shared<std::string>();
    OnModal("sheafview::income::TfrmStepInfo", [shown](QWidget* w) {
        auto* guide = static_cast<TfrmStepInfo*>(w);
        *shown = guide->lblText->text().toStdString();
        EXPECT_TRUE(guide->btnOpen->isVisible());
        guide->chkNoMore->setChecked(true);
        guide->btnClose->Click();
    });
    QPointer<sheafview::income::TFrmIncomeNormalBase> w = OpenWages();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible()) << "closing the guide keeps the list";
    EXPECT_NE(shown->find("人员信息采集"), std::string::npos) << *shown;
    EXPECT_EQ(Setting(), "1");
    delete w.data();
}

TEST_F(IncomeStepGuideTest, AFunctionTheGuideOpensEndsTheLoadAndClosesTheList) {
    (*platform)->SetAnswer("GetCurrentXZQHDM", "310101");
    ASSERT_EQ(Setting(), "0");
    (*platform)->SetAnswer("OpenFunction:57101-01-00-00-00", "");
    (*platform)->ClearCalls();
    OnModal("sheafview::income::TfrmStepInfo", [](QWidget* w) { static_cast<TfrmStepInfo*>(w)->btnOpen->Click(); });
    QPointer<sheafview::income::TFrmIncomeNormalBase> w = OpenWages();
    EXPECT_TRUE(WaitFor([&] { return !w || !w->isVisible(); }));
    const auto calls = (*platform)->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OpenFunction|57101-01-00-00-00"), 1)
        << ::testing::PrintToString(calls);
    EXPECT_EQ(Setting(), "0") << "the box was not ticked";
    // No zero-wage question or other later step of the load.
    for (const std::string& line : Said()) EXPECT_NE(line.rfind("question|", 0), 0u) << line;
    delete w.data();
}

// The clerk clicks into the guide's text and presses Return: the guide
// closes as "我知道了" closes it, and the wage list stays open with no other
// function opened.
TEST_F(IncomeStepGuideTest, ReturnInTheGuideClosesOnlyTheGuide) {
    AddPeopleWithWages(1);
    (*platform)->SetAnswer("GetCurrentXZQHDM", "110105");
    (*platform)->SetAnswer("OpenFunction:57101-01-00-00-00", "");
    (*platform)->ClearCalls();
    auto answered = std::make_shared<bool>(false);
    OnModal("sheafview::income::TfrmStepInfo", [answered](QWidget* w) {
        auto* guide = static_cast<TfrmStepInfo*>(w);
        guide->activateWindow();
        // The guide settles its focus once it is up.
        ASSERT_TRUE(WaitFor([guide] { return guide->chkNoMore->hasFocus(); }));
        QTest::mouseClick(guide->lblText, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : guide;
        QTest::keyPress(at, Qt::Key_Return);
        QApplication::processEvents();
        // The release reaches whatever holds the focus by then.
        QWidget* then = QApplication::focusWidget() ? QApplication::focusWidget() : at;
        QTest::keyRelease(then, Qt::Key_Return);
        *answered = true;
    });
    QPointer<sheafview::income::TFrmIncomeNormalBase> w = OpenWages();
    ASSERT_TRUE(*answered);
    ASSERT_TRUE(w);
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible()) << "the list was closed with the guide";
    for (const std::string& call : (*platform)->Calls()) EXPECT_EQ(call.rfind("OpenFunction", 0), std::string::npos) << call;
    EXPECT_EQ(Setting(), "0");
    delete w.data();
}

}  // namespace
