// The screen-fit check every display test runs, offscreen, over what the
// widget probe writes of real windows: a window inside its screen's free
// area with its buttons passes; one that leaves it, or shows an enabled
// button outside it, is named; a button scrolled out of its view or
// disabled is not held against the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <memory>
#include <string>
#include <vector>

#include "portal/shell/app/tests/widget_state.h"
#include "portal/shell/app/widget_probe.h"

namespace {

std::vector<std::string> FaultsNow() {
    QApplication::processEvents();
    return shelltest::ScreenFitFaults(shelltest::WidgetState(harrowport::DescribeVisibleWidgets()));
}

std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += s + "\n";
    return out;
}

TEST(ScreenFitCheck, NamesAWindowThatLeavesTheScreenAndAButtonOutsideItButNotOneOutOfSight) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("frmFitProbe"));
    window->setWindowTitle(QStringLiteral("收入 新增"));
    window->setGeometry(area.left() + 20, area.top() + 20, 300, 200);
    auto* save = new QPushButton(QStringLiteral("保存"), window.get());
    save->setObjectName(QStringLiteral("btnSave"));
    save->setGeometry(200, 160, 80, 30);
    // A button of a scrolled view, far below what the view shows.
    auto* scroll = new QScrollArea(window.get());
    scroll->setGeometry(10, 10, 150, 100);
    auto* inner = new QWidget;
    inner->resize(150, 2000);
    auto* hidden = new QPushButton(QStringLiteral("下一页"), inner);
    hidden->setGeometry(10, 1900, 80, 30);
    scroll->setWidget(inner);
    window->show();
    EXPECT_TRUE(FaultsNow().empty()) << Joined(FaultsNow());

    // Taller than the screen: the window and its 保存 leave it, each named.
    window->setGeometry(area.left() + 20, area.bottom() - 100, 300, 200);
    std::vector<std::string> faults = FaultsNow();
    ASSERT_EQ(faults.size(), 2u) << Joined(faults);
    EXPECT_NE(faults[0].find("window frmFitProbe \"收入 新增\""), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("leaves the screen's available area"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("its button btnSave \"保存\""), std::string::npos) << faults[1];

    // A disabled button outside is not one the clerk is to press.
    save->setEnabled(false);
    faults = FaultsNow();
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_EQ(faults[0].find("its button"), std::string::npos) << faults[0];
}

// A window whose contents the program maps elsewhere than the frame it
// shows (the platform window left believing it stands at 0,0 under a
// window manager) is named; a decorated window's client inside its frame is
// not.
TEST(ScreenFitCheck, NamesAWindowWhoseContentsMapOutsideItsFrame) {
    auto probe = [](int x, int y) {
        return "T\tkeelhub::Tfrm_ParamCenter\tfrm_ParamCenter\t系统设置\t1\t263\t22\t820\t645\t0\t0\t1366\t768\n"
               "W\tkeelhub::Tfrm_ParamCenter\tfrm_ParamCenter\t\t1\t" +
               std::to_string(x) + "\t" + std::to_string(y) + "\t820\t645\tfrm_ParamCenter\n";
    };
    std::vector<std::string> faults = shelltest::ScreenFitFaults(shelltest::WidgetState(probe(0, 0)));
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_NE(faults[0].find("window frm_ParamCenter \"系统设置\" at 263,22 820x645 maps its contents to 0,0 820x645"),
              std::string::npos)
        << faults[0];
    EXPECT_TRUE(shelltest::ScreenFitFaults(shelltest::WidgetState(probe(263, 22))).empty());
    const std::string decorated =
        "T\tQMainWindow\tfrm_MainFrame\tMirova\t1\t178\t40\t1010\t688\t0\t0\t1366\t768\n"
        "W\tQMainWindow\tfrm_MainFrame\t\t1\t179\t60\t1008\t667\tfrm_MainFrame\n";
    EXPECT_TRUE(shelltest::ScreenFitFaults(shelltest::WidgetState(decorated)).empty());
    // A frame the manager has not sized yet.
    const std::string unsized =
        "T\tpierdeck::Tfrm_AppNotice\tfrm_AppNotice\t通知\t1\t367\t144\t1\t1\t0\t0\t1366\t768\n"
        "W\tpierdeck::Tfrm_AppNotice\tfrm_AppNotice\t\t1\t367\t144\t612\t400\tfrm_AppNotice\n";
    EXPECT_TRUE(shelltest::ScreenFitFaults(shelltest::WidgetState(unsized)).empty());
}

}  // namespace
