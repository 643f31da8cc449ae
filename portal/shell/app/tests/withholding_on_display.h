// Test fixture of the display tests that open the withholding
// sub-application's views as a clerk does: a new installation with one
// company whose tax services answer from the fake tax server, the program
// started and the withholding channel chosen, the boxes that come up over a
// view closed, and windows' pictures kept. Header-only.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <functional>
#include <stdexcept>
#include <string>

#include "portal/shell/app/tests/program_on_display.h"
#include "portal/shell/app/tests/sub_app_install.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace shelltest {

class WithholdingOnDisplay : public ProgramOnDisplay {
protected:
    // The program on a new installation with one company (seeded by seed
    // before the start), its main window up and the withholding channel
    // chosen until the main view's step named cell shows.
    WidgetState OpenWithholdingChannel(const std::string& cell, const std::function<void()>& seed = {}) {
        PrepareSubAppInstallation(install_, 1, true);
        if (::testing::Test::HasFatalFailure()) throw std::runtime_error("the installation was not prepared");
        if (seed) seed();
        install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", CommunicationFile(server_));
        StartProgram();
        const WidgetState s = Await("the main window", [](const WidgetState& st) {
            return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
        });
        if (!install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) {
            ADD_FAILURE() << install_.Log();
            throw std::runtime_error("the main window's home page did not show");
        }
        return ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
                          [&cell](const WidgetState& st) { return st.Widget(cell, "frm_MainFrame").has_value(); });
    }

    // What can come up over a view: message boxes, the function description
    // of a view's first start, the sub-application's notice, the wage list's
    // step guide.
    static bool BoxShows(const WidgetState& st) {
        return st.Window("QMessageBox") || st.Window("frmGNSMView") || st.Window("frm_AppNotice") ||
               st.Window("frmStepInfo");
    }
    // Closes one box that shows in s: a message by 确定, the description by
    // 关闭 (pictured first), the notice by 关闭 once its count-down has run,
    // the step guide by 我知道了 (pictured first). False when none could be
    // closed.
    bool CloseBox(WidgetState s) {
        if (s.Window("frmStepInfo")) {
            Picture("wage_step_guide");
            ClickUntil(s.Widget("btnClose", "frmStepInfo"), "the guide's 我知道了",
                       [](const WidgetState& st) { return !st.Window("frmStepInfo"); });
            return true;
        }
        if (s.Window("frmGNSMView")) {
            Picture("function_description");
            ClickUntil(s.Widget("btnClose", "frmGNSMView"), "the description's 关闭",
                       [](const WidgetState& st) { return !st.Window("frmGNSMView"); });
            return true;
        }
        if (s.Window("frm_AppNotice")) {
            WaitForState(state_, [](const WidgetState& st) {
                auto b = st.Widget("btnClose", "frm_AppNotice");
                return !b || b->flag;
            }, kShortWait, &s);
            if (auto b = s.Widget("btnClose", "frm_AppNotice"))
                ClickUntil(b, "the notice's 关闭", [](const WidgetState& st) { return !st.Window("frm_AppNotice"); });
            return true;
        }
        if (s.Window("QMessageBox")) {
            auto ok = s.WidgetWithText("QMessageBox", "确定");
            if (!ok) return false;
            ClickUntil(ok, "a message's OK", [](const WidgetState& st) { return !st.Window("QMessageBox"); });
            return true;
        }
        return false;
    }
    // Closes the boxes that come up until the check holds with none showing.
    WidgetState CloseBoxesUntil(const std::string& what, const std::function<bool(const WidgetState&)>& check) {
        for (int round = 0; round < 8; ++round) {
            WidgetState s("");
            const bool seen = WaitForState(
                state_, [&](const WidgetState& st) { return check(st) || BoxShows(st); }, kLongWait, &s);
            if (seen && !BoxShows(s)) return s;
            if (!CloseBox(s)) break;
        }
        return Await(what, check);
    }
    // Closes the boxes showing now; answers what shows then.
    WidgetState CloseBoxes() {
        WidgetState s(testkit::ScratchDir::read(state_));
        for (int round = 0; round < 8 && BoxShows(s) && CloseBox(s); ++round)
            s = WidgetState(testkit::ScratchDir::read(state_));
        return s;
    }
    // Waits a moment for what a click brings and closes its boxes.
    WidgetState Settle(int ms = 3000) {
        ::usleep(ms * 1000);
        return CloseBoxes();
    }
    // The part r of a picture kept under name when CORVANE_KEEP_PICTURES
    // names a folder (a window on its own, for the documentation).
    static void KeepPart(const QImage& shot, const QRect& r, const std::string& name) {
        if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep && !shot.isNull())
            shot.copy(r).save(QString::fromUtf8(keep) + "/" + QString::fromStdString(name) + ".png", "PNG");
    }

    // A picture of the screen under name, the window also kept alone (name
    // + "_window"); in it the widget of that window must show dark pixels
    // (rows, letters) at more than minDark points, else the fault is told.
    QImage PictureShowing(const WidgetState& s, const std::string& name, const std::string& window,
                          const std::string& widget, int minDark, const std::string& fault) {
        const QImage shot = Picture(name);
        const auto w = s.Widget(widget, window);
        const auto win = s.Window(window);
        EXPECT_FALSE(shot.isNull()) << "no picture " << name;
        EXPECT_TRUE(w && win) << "no " << widget << " in " << window;
        if (shot.isNull() || !w || !win) return shot;
        EXPECT_GT(CountPixels(shot, w->rect, IsDark), minDark) << fault;
        KeepPart(shot, win->rect, name + "_window");
        return shot;
    }

    taxfake::FakeTaxServer server_;
};

}  // namespace shelltest
