// The pages of the left menu's group 应用服务 in the real program on a
// virtual X display: 第三方软件, 其他办税软件 and 应用中心 each open as a page
// in a tab of the main window (no window of their own), fill the tab's
// page area, answer their own buttons, come to the front again when the
// clerk chooses the entry a second time (one page, not two), and close by
// their own close button; the list page's search shows each program it
// finds with the program's icon. CORVANE_KEEP_PICTURES keeps the pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "platform/ciphers/cfg_file.h"
#include "platform/winsys/text.h"
#include "portal/shell/app/tests/program_on_display.h"

namespace {

using shelltest::WidgetState;

constexpr char kServicesPassword[] = "Clerk#2026";
constexpr char kServicesMain[] = "frm_MainFrame";

class AppServicePagesOnDisplayTest : public shelltest::ProgramOnDisplay {
protected:
    static std::optional<shelltest::ProbeEntry> Entry(const WidgetState& st, const std::string& title) {
        return st.Find([&title](const shelltest::ProbeEntry& e) {
            return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == title;
        });
    }
    static int Count(const WidgetState& st, const std::string& name) {
        int n = 0;
        for (const shelltest::ProbeEntry& e : st.Entries())
            if (e.kind == 'W' && e.name == name && !e.rect.isEmpty()) ++n;
        return n;
    }
    // The page shows inside the main window, not as a window of its own.
    static std::function<bool(const WidgetState&)> PageShows(const std::string& page, const std::string& mark) {
        return [page, mark](const WidgetState& st) {
            auto p = st.Widget(page, kServicesMain);
            auto m = st.Widget(mark, kServicesMain);
            return p && !p->rect.isEmpty() && m && !m->rect.isEmpty() && p->rect.contains(m->rect) &&
                   !st.Window(page);
        };
    }
    // The close button of the page's own tool bar.
    static std::optional<shelltest::ProbeEntry> PageClose(const WidgetState& st, const std::string& page) {
        auto p = st.Widget(page, kServicesMain);
        if (!p) return std::nullopt;
        return st.Find([&p](const shelltest::ProbeEntry& e) {
            return e.kind == 'W' && e.name == "spToolPageClose" && !e.rect.isEmpty() && p->rect.contains(e.rect);
        });
    }
    WidgetState LogIn() {
        Await("the login form", [](const WidgetState& st) {
            return st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
        });
        TypeInto("frm_Login", "edtOperatorPwd", kServicesPassword, true);
        ClickUntil(Now().Widget("imgbtn_login", "frm_Login"), "the login button",
                   [](const WidgetState& st) { return !st.Window("frm_Login"); });
        return Await("the main window with its left menu", [](const WidgetState& st) {
            return st.Window(kServicesMain) && Entry(st, "应用服务").has_value();
        });
    }
    WidgetState Choose(const std::string& title, const std::function<bool(const WidgetState&)>& opened) {
        WidgetState s = Now();
        if (!Entry(s, title))
            s = ClickUntil(Entry(s, "应用服务"), "the group 应用服务",
                           [&](const WidgetState& st) { return Entry(st, title).has_value(); });
        return ClickUntil(Entry(s, title), "the entry " + title, opened);
    }
    // The page fills the main window's page area and its picture shows text.
    void ExpectFillsThePageArea(const WidgetState& s, const std::string& page, const std::string& picture) {
        auto p = s.Widget(page, kServicesMain);
        auto area = s.Widget("pnl_ClientParent", kServicesMain);
        ASSERT_TRUE(p && area);
        EXPECT_TRUE(area->rect.contains(p->rect)) << page << " leaves the page area";
        EXPECT_GE(p->rect.width(), area->rect.width() - 4) << page << " does not fill the page area";
        EXPECT_GE(p->rect.height(), area->rect.height() / 2) << page << " does not fill the page area";
        const QImage shot = Picture(picture);
        EXPECT_GT(shelltest::CountPixels(shot, p->rect, shelltest::IsDark), 200) << page << " shows no text";
    }
};

TEST_F(AppServicePagesOnDisplayTest, EachPageOpensInATabAnswersItsButtonsAndClosesByItsOwnButton) {
    ASSERT_TRUE(install_.MakeStores(kServicesPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install_.AddCompany("91110108MA01C4HN0X", "O'Neil 商贸", "1101", agency);
    // One other maker's program, so that the list has a row.
    install_.SetIni("AppComs/Main/T01AppComs.trd",
                    winsys::Utf8ToGbk("<SUBAPP><SUBAPPNAME>账务软件</SUBAPPNAME><SUBAPPCODE>T01</SUBAPPCODE><ROOTPATH>"
                                      "AppModules\\T01Trd\\</ROOTPATH><ENABLE>TRUE</ENABLE><VISIBLE>TRUE</VISIBLE>"
                                      "<DESC>单位的记账程序</DESC></SUBAPP>"));
    install_.SetIni("AppModules/T01Trd/AppComs/T013rdPartCfg.xml",
                    winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><root><sysinfo><apppartname>账务软件"
                                      "</apppartname><visittype>10</visittype><entrypath>/bin/true</entrypath>"
                                      "<loginsetting>0</loginsetting></sysinfo></root>"));
    StartProgram();
    LogIn();

    // 第三方软件: its row, its count and its header buttons in the tab.
    WidgetState s = Choose("第三方软件", PageShows("frm_3rdPartApp", "lblAppCaption"));
    EXPECT_TRUE(s.PageNamed("第三方软件"));
    EXPECT_EQ(s.Widget("lblAppCaption", kServicesMain)->text, "账务软件");
    EXPECT_NE(s.Widget("lblAppCount", kServicesMain)->text.find(">1<"), std::string::npos) << s.Widget("lblAppCount", kServicesMain)->text;
    EXPECT_TRUE(s.Widget("btnAutoSearch", kServicesMain) && s.Widget("btnManager", kServicesMain));
    ExpectFillsThePageArea(s, "frm_3rdPartApp", "app_service_outside_programs");
    // 自动搜索 runs the search, whose dialog says the setup is missing.
    ClickUntil(s.Widget("btnAutoSearch", kServicesMain), "自动搜索", [](const WidgetState& st) {
        return st.Window("QMessageBox").has_value();
    });
    AnswerMessage("3rdSearchSetup.xml", "确定");
    s = Await("the search dialog", [](const WidgetState& st) { return st.Window("frm_search3rdProgram").has_value(); });
    ClickUntil(s.Widget("btnOk", "frm_search3rdProgram"), "确定 of the search",
               [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
    AnswerMessage("当前没有新的软件可以加入到系统中！", "确定");
    Await("the list page again", [](const WidgetState& st) {
        return !st.Window("frm_search3rdProgram") && PageShows("frm_3rdPartApp", "lblAppCaption")(st);
    });

    // 其他办税软件: the note of what it needs, in its own tab.
    s = Choose("其他办税软件", PageShows("frmOtherTaxSoft", "lblNothing"));
    EXPECT_TRUE(s.PageNamed("其他办税软件"));
    EXPECT_NE(s.Widget("lblNothing", kServicesMain)->text.find("OtherTaxCfg.app"), std::string::npos);
    ExpectFillsThePageArea(s, "frmOtherTaxSoft", "app_service_other_tax_software");

    // 应用中心: its three pages, the installable one saying where an offer comes from.
    s = Choose("应用中心", [](const WidgetState& st) {
        return PageShows("frm_Yyzx", "CorvaneListMenu1")(st) && st.Row("CorvaneListMenu1", "可安装产品");
    });
    EXPECT_TRUE(s.PageNamed("应用中心"));
    ExpectFillsThePageArea(s, "frm_Yyzx", "app_service_application_centre");
    s = ClickUntil(s.Row("CorvaneListMenu1", "可安装产品"), "可安装产品", PageShows("frm_Yyzx", "lblNoOffer"));
    Picture("app_service_application_centre_installable");

    // 第三方软件 again: its tab comes to the front, one page, not a second.
    s = ClickUntil(Entry(Now(), "第三方软件"), "the entry 第三方软件 again", PageShows("frm_3rdPartApp", "lblAppCaption"));
    EXPECT_EQ(Count(s, "frm_3rdPartApp"), 1);

    // Each page closes by its own close button, its tab with it.
    for (const char* page : {"frm_3rdPartApp", "frmOtherTaxSoft", "frm_Yyzx"}) {
        SCOPED_TRACE(page);
        const std::string name = page;
        if (!PageClose(Now(), name)) {
            const char* entry = name == "frm_3rdPartApp" ? "第三方软件" : name == "frmOtherTaxSoft" ? "其他办税软件" : "应用中心";
            ClickUntil(Entry(Now(), entry), std::string("the entry ") + entry,
                       [&](const WidgetState& st) { return PageClose(st, name).has_value(); });
        }
        ClickUntil(PageClose(Now(), name), "the page's close button",
                   [&](const WidgetState& st) { return !st.Widget(name, kServicesMain); });
    }
    s = Now();
    EXPECT_FALSE(s.PageNamed("第三方软件") || s.PageNamed("其他办税软件") || s.PageNamed("应用中心"));
}

// 自动搜索 on the list page finds a program of the search setup among the
// desktop's entries and lists it ticked with the program's own icon; 确定
// and 是 make it an outside application, which the list shows at once.
TEST_F(AppServicePagesOnDisplayTest, TheSearchListsAFoundProgramWithItsIconAndAddsItToTheList) {
    ASSERT_TRUE(install_.MakeStores(kServicesPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install_.AddCompany("91110108MA01C4HN0X", "O'Neil 商贸", "1101", agency);
    install_.SetIni("Soft/ledger.sh", "#!/bin/sh\n");
    const std::string program = install_.Root() + "Soft/ledger.sh";
    ::chmod(program.c_str(), 0700);
    // The program's icon: a red square, which the picture must show.
    QImage red(48, 48, QImage::Format_ARGB32);
    red.fill(QColor(220, 0, 0));
    const std::string icon = install_.Scratch() + "/ledger.png";
    ASSERT_TRUE(red.save(QString::fromStdString(icon), "PNG"));
    const std::string desktop = install_.Scratch() + "/desktop";
    ::mkdir(desktop.c_str(), 0700);
    {
        FILE* f = std::fopen((desktop + "/ledger.desktop").c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs(("[Desktop Entry]\nType=Application\nName=Ledger Pro\nIcon=" + icon + "\nExec=" + program + "\n").c_str(),
                   f);
        std::fclose(f);
    }
    install_.SetIni("AppComs/yyzx/3rdSearchSetup.xml",
                    winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><Setup><T3rdPrograms>"
                                      "<P><sysSimName>账本</sysSimName><sysFullName>Ledger Pro</sysFullName>"
                                      "<sysDisplayName>Ledger Pro 记账</sysDisplayName><ExeName>ledger.sh</ExeName>"
                                      "<ENABLE>true</ENABLE></P></T3rdPrograms></Setup>"));
    StartProgram({"XDG_DESKTOP_DIR=" + desktop});
    LogIn();
    WidgetState s = Choose("第三方软件", [](const WidgetState& st) {
        auto count = st.Widget("lblAppCount", kServicesMain);
        return PageShows("frm_3rdPartApp", "btnAutoSearch")(st) && count && count->text.find(">0<") != std::string::npos;
    });
    s = ClickUntil(s.Widget("btnAutoSearch", kServicesMain), "自动搜索", [](const WidgetState& st) {
        return st.Row("XPTree", "ledger pro 记账").has_value() && st.Widget("btnOk", "frm_search3rdProgram");
    });
    s = Await("the search finished", [](const WidgetState& st) {
        auto hint = st.Widget("lblHint", "frm_search3rdProgram");
        return hint && hint->text == "搜索完毕,找到1款软件,请选择需要加入到系统中的软件";
    });
    auto row = s.Row("XPTree", "ledger pro 记账");
    ASSERT_TRUE(row);
    auto gauge = s.Widget("gauProgress", "frm_search3rdProgram");
    ASSERT_TRUE(gauge);
    EXPECT_TRUE(row->flag) << "the found program is ticked";
    EXPECT_GE(row->rect.height(), 50);
    const QImage shot = Picture("app_service_search_found");
    EXPECT_GT(shelltest::CountPixels(shot, row->rect,
                                     [](const QColor& c) { return c.red() > 180 && c.green() < 60 && c.blue() < 60; }),
              600)
        << "the program's icon is not drawn in its row";
    // The finished search's gauge: tiled all along inside the darker blue
    // frame of the done part, "100%" in white outlined in black.
    auto near = [](const QColor& c, int r, int g, int b) {
        return std::abs(c.red() - r) <= 3 && std::abs(c.green() - g) <= 3 && std::abs(c.blue() - b) <= 3;
    };
    EXPECT_GT(shelltest::CountPixels(shot, gauge->rect, [&](const QColor& c) { return near(c, 0x01, 0x77, 0xBD); }),
              gauge->rect.width())
        << "the done part has no frame";
    EXPECT_GT(shelltest::CountPixels(shot, gauge->rect, [&](const QColor& c) { return near(c, 0x7F, 0xC0, 0xF0); }),
              gauge->rect.width() * 3)
        << "the gauge is not tiled with its picture";
    const QRect middle(gauge->rect.center().x() - 30, gauge->rect.top(), 60, gauge->rect.height());
    EXPECT_GT(shelltest::CountPixels(shot, middle, [&](const QColor& c) { return near(c, 0, 0, 0); }), 15)
        << "no outlined percentage";
    EXPECT_GT(shelltest::CountPixels(shot, middle, [&](const QColor& c) { return near(c, 255, 255, 255); }), 8)
        << "no outlined percentage";
    // The information panel across the top holds the search picture, the
    // hint and the gauge; the list lies below it.
    auto panel = s.Widget("plovaSearchInfo", "frm_search3rdProgram");
    auto picture = s.Widget("Image1", "frm_search3rdProgram");
    auto hint = s.Widget("lblHint", "frm_search3rdProgram");
    ASSERT_TRUE(panel && picture && hint) << "no information panel with its picture";
    EXPECT_TRUE(panel->rect.contains(picture->rect) && panel->rect.contains(hint->rect) &&
                panel->rect.contains(gauge->rect))
        << "the picture, hint and gauge do not sit on the information panel";
    EXPECT_LT(picture->rect.right(), std::min(hint->rect.left(), gauge->rect.left())) << "the picture is not on the left";
    EXPECT_LE(panel->rect.bottom(), s.Widget("XPTree", "frm_search3rdProgram")->rect.top());
    EXPECT_GT(shelltest::CountPixels(shot, picture->rect, [&](const QColor& c) { return near(c, 0x1E, 0x8C, 0xDC); }),
              30)
        << "the panel's picture is not drawn";
    ClickUntil(s.Widget("btnOk", "frm_search3rdProgram"), "确定 of the search",
               [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
    AnswerMessage("确定要装当前选中的1款软件加入到系统中吗？", "是");
    s = Await("the list with the added program", [](const WidgetState& st) {
        auto name = st.Widget("lblAppCaption", kServicesMain);
        return !st.Window("frm_search3rdProgram") && name && name->text == "账本";
    });
    Picture("app_service_search_added");
}

// 其他办税软件 with more rows than the page holds: the page's own bar at its
// right edge, and a wheel notch over a button moves the rows by 10 pixels.
TEST_F(AppServicePagesOnDisplayTest, TheOtherTaxPageScrollsItsRowsByItsOwnBar) {
    ASSERT_TRUE(install_.MakeStores(kServicesPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install_.AddCompany("91110108MA01C4HN0X", "O'Neil 商贸", "1101", agency);
    std::string entries;
    for (int i = 0; i < 18; ++i)
        entries += "<node><id>T" + std::to_string(i) + "</id><displayname>办税程序" + std::to_string(i) +
                   "</displayname><hint>第" + std::to_string(i) +
                   "个办税程序</hint><execprop><apptype>0</apptype><appcode>02</appcode><execmode>1</execmode>"
                   "</execprop></node>";
    // In the micro portal's folder.
    install_.SetIni("AppComs/Main/AppComs/YYZX/placeholder", "");
    std::string reason;
    ASSERT_TRUE(ciphers::FileEncrypt(install_.Root() + "AppComs/Main/AppComs/YYZX/OtherTaxCfg.app",
                                     "<navigator><channel_panel><buttons>" + entries +
                                         "</buttons></channel_panel></navigator>",
                                     reason))
        << reason;
    StartProgram();
    LogIn();
    WidgetState s = Choose("其他办税软件", PageShows("frmOtherTaxSoft", "rightScrollbar"));
    auto bar = s.Widget("rightScrollbar", kServicesMain);
    auto box = s.Widget("ScrollBox1", kServicesMain);
    ASSERT_TRUE(bar && box);
    EXPECT_LE(std::abs(bar->rect.right() - box->rect.right()), 1) << "the bar is not at the page's right edge";
    EXPECT_EQ(bar->rect.top(), box->rect.top());
    EXPECT_GE(bar->rect.height(), box->rect.height() - 2);
    const QImage shot = Picture("other_tax_software_scroll_bar");
    EXPECT_GT(shelltest::CountPixels(shot, bar->rect, shelltest::IsDark), 20) << "the bar is not drawn";
    // The fifth program: the second item of the second row's list menu.
    auto button = s.Row("CorvaneListMenuRow1", "办税程序4");
    ASSERT_TRUE(button);
    const int top = button->rect.top();
    ASSERT_TRUE(display_.Wheel(button->rect.center().x(), button->rect.center().y(), true));
    s = Await("the rows 10 pixels higher", [top](const WidgetState& st) {
        auto b = st.Row("CorvaneListMenuRow1", "办税程序4");
        return b && b->rect.top() == top - 10;
    });
    auto hint = s.Widget("pnlHead", kServicesMain);
    ASSERT_TRUE(hint);
    ASSERT_TRUE(display_.Wheel(hint->rect.center().x(), hint->rect.center().y() + 2, false));
    Await("the rows back", [top](const WidgetState& st) {
        auto b = st.Row("CorvaneListMenuRow1", "办税程序4");
        return b && b->rect.top() == top;
    });
}

}  // namespace
