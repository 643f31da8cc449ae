// Entries of the shipped menus in the running program on a virtual X
// display, where the installation lacks what they open: each says what it
// needs instead of leading nowhere. CORVANE_KEEP_PICTURES keeps the
// pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "portal/shell/app/tests/program_on_display.h"
#include "portal/shell/app/tests/sub_app_install.h"

namespace {

using shelltest::kLongWait;
using shelltest::WidgetState;

class ShippedEntriesOnDisplayTest : public shelltest::ProgramOnDisplay {
protected:
    static std::function<std::optional<shelltest::ProbeEntry>(const WidgetState&)> Entry(const char* text) {
        return [text](const WidgetState& st) {
            return st.Find([text](const shelltest::ProbeEntry& e) { return e.kind == 'A' && e.text == text; });
        };
    }
};

// The entries of the shipped menus whose files the installation does not
// ship: "帮助" and "教学视频" say in one message what is missing and where to
// get it, "其他办税软件" says which configuration it needs instead of
// opening empty, and the installable page of "应用中心" says where an offer
// comes from.
TEST_F(ShippedEntriesOnDisplayTest, EntriesWhoseFilesAreNotShippedSayWhatTheyNeed) {
    shelltest::PrepareSubAppInstallation(install_, 1, true);
    ASSERT_FALSE(HasFatalFailure());
    StartProgram();
    WidgetState s = Await("the main window", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("Sysbar", "ORVIX-MAINMENU");
    });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();

    for (const auto& [entry, said] : {std::pair<const char*, const char*>{"帮助", "本安装未附带系统帮助"},
                                      std::pair<const char*, const char*>{"教学视频", "本安装未附带教学视频"}}) {
        SCOPED_TRACE(entry);
        s = WidgetState(testkit::ScratchDir::read(state_));
        s = ClickUntil(s.MenuButton("Sysbar", "ORVIX-MAINMENU"), "the system menu button",
                       [](const WidgetState& st) { return Entry("系统服务")(st).has_value(); });
        s = ClickUntil(Entry("系统服务")(s), "the services entry",
                       [&](const WidgetState& st) { return Entry(entry)(st).has_value(); });
        ClickUntil(Entry(entry)(s), entry, [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
        AnswerMessage(said, "确定");
    }

    auto leftEntry = [](const char* title) {
        return [title](const WidgetState& st) {
            return st.Find([title](const shelltest::ProbeEntry& e) {
                return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == title;
            });
        };
    };
    s = Await("the left menu's group 应用服务", [&](const WidgetState& st) {
        return leftEntry("应用服务")(st).has_value() || leftEntry("其他办税软件")(st).has_value();
    });
    if (!leftEntry("其他办税软件")(s))
        s = ClickUntil(leftEntry("应用服务")(s), "the group 应用服务",
                       [&](const WidgetState& st) { return leftEntry("其他办税软件")(st).has_value(); });
    // The page is in a tab of the main window.
    s = ClickUntil(leftEntry("其他办税软件")(s), "其他办税软件", [](const WidgetState& st) {
        auto note = st.Widget("lblNothing", "frm_MainFrame");
        return note && !note->rect.isEmpty() && st.Widget("frmOtherTaxSoft", "frm_MainFrame");
    });
    EXPECT_NE(s.Widget("lblNothing", "frm_MainFrame")->text.find("OtherTaxCfg.app"), std::string::npos)
        << s.Widget("lblNothing", "frm_MainFrame")->text;
    const QImage page = Picture("other_tax_software_not_configured");
    EXPECT_GT(shelltest::CountPixels(page, s.Widget("lblNothing", "frm_MainFrame")->rect, shelltest::IsDark), 40)
        << "the note is not drawn";
    s = ClickUntil(s.Widget("spToolPageClose", "frm_MainFrame"), "the page's close button",
                   [](const WidgetState& st) { return !st.Widget("frmOtherTaxSoft", "frm_MainFrame"); });

    s = Await("the entry 应用中心", [&](const WidgetState& st) { return leftEntry("应用中心")(st).has_value(); });
    s = ClickUntil(leftEntry("应用中心")(s), "应用中心",
                   [](const WidgetState& st) { return st.Row("CorvaneListMenu1", "可安装产品").has_value(); });
    {
        // The centre's page menu runs across its top in this order, the
        // first page's item selected.
        auto all = s.Row("CorvaneListMenu1", "全部产品");
        auto installable = s.Row("CorvaneListMenu1", "可安装产品");
        auto installed = s.Row("CorvaneListMenu1", "已安装产品");
        ASSERT_TRUE(all && installable && installed);
        EXPECT_EQ(all->rect.top(), installable->rect.top());
        EXPECT_EQ(installable->rect.top(), installed->rect.top());
        EXPECT_LT(all->rect.right(), installable->rect.left());
        EXPECT_LT(installable->rect.right(), installed->rect.left());
        EXPECT_TRUE(all->flag);
        EXPECT_FALSE(installable->flag);
    }
    s = ClickUntil(s.Row("CorvaneListMenu1", "可安装产品"), "可安装产品", [](const WidgetState& st) {
        auto note = st.Widget("lblNoOffer", "frm_MainFrame");
        return note && !note->rect.isEmpty();
    });
    EXPECT_NE(s.Widget("lblNoOffer", "frm_MainFrame")->text.find("暂无可安装的产品"), std::string::npos);
    s = Await("the installable item selected", [](const WidgetState& st) {
        auto item = st.Row("CorvaneListMenu1", "可安装产品");
        return item && item->flag;
    });
    EXPECT_FALSE(s.Row("CorvaneListMenu1", "全部产品")->flag);
    {
        // The selected item stands on its blue plate; the others on the
        // menu's pale colour.
        const QImage centre = Picture("application_centre_nothing_offered");
        auto plate = [](const QColor& c) { return c.blue() > 180 && c.red() < 100 && c.blue() - c.red() > 100; };
        const QRect selected = s.Row("CorvaneListMenu1", "可安装产品")->rect;
        const QRect other = s.Row("CorvaneListMenu1", "全部产品")->rect;
        EXPECT_GT(shelltest::CountPixels(centre, selected, plate), selected.width() * selected.height() / 2);
        EXPECT_EQ(shelltest::CountPixels(centre, other, plate), 0);
        EXPECT_GT(shelltest::CountPixels(centre, other, shelltest::IsDark), 20) << "the caption is not drawn";
    }
    // The centre's tool bar shows in the portal's own frame.
    ClickUntil(s.Widget("spToolPageClose", "frm_MainFrame"), "the centre's close button",
               [](const WidgetState& st) { return !st.Widget("frm_Yyzx", "frm_MainFrame"); });
}

}  // namespace
