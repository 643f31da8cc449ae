// Every entry of the left column and of the banner as the installation
// ships them (its menu, function and banner files, and the system menu's
// configuration), chosen twice in the real program on a virtual X display
// as a clerk does: after the login, the entry is chosen, its page (a tab
// or a window showing the entry's caption) or a message saying what it
// needs comes up, the clerk closes it with its own close control, chooses
// the entry again and sees it come up again. One test per entry, named
// after its place and code. CORVANE_KEEP_PICTURES keeps the pictures.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ciphers/cfg_file.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::ProbeEntry;
using shelltest::WidgetState;

// One entry as the shipped files place it.
struct ShippedEntry {
    std::string place;                  // "LeftColumn", "Channel", "ToolBar", "SystemMenu"
    std::string id;                     // function code, or the window command's id
    std::vector<std::string> path;      // what the clerk chooses in turn: group or submenu, then the entry
    std::vector<std::string> captions;  // what its page may be captioned
    std::string group;                  // the left column's group that holds it
};

std::string TestName(const ShippedEntry& e) {
    std::string name = e.place + "_" + e.id;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

void PrintTo(const ShippedEntry& e, std::ostream* os) {
    *os << e.place << " " << e.id;
    for (const auto& p : e.path) *os << " / " << p;
}

// A shipped configuration file, deciphered and read into doc (empty when
// it cannot be read).
void ShippedXml(const std::string& rel, pugi::xml_document& doc) {
    std::string text, reason;
    if (ciphers::FileDecrypt(testkit::DistDir() + "/" + rel, text, reason)) doc.load_string(text.c_str());
}

// The function points of the portal and of the withholding sub-application:
// code -> caption.
std::map<std::string, std::string> ShippedFunctions() {
    std::map<std::string, std::string> names;
    for (const char* file : {"AppComs/Main/Funcs/MirovaFunc.fnc", "DKDJ/Funcs/DKDJFunc.fnc"}) {
        pugi::xml_document doc;
        ShippedXml(file, doc);
        for (const auto& f : doc.child("FUNCTIONS").children("FUNCTION"))
            names[f.child_value("CODE")] = f.child_value("DISPLAY");
    }
    return names;
}

struct MenuNode {
    std::string code, caption, parent;
    std::vector<std::string> captions;  // its own and its function's
};

std::vector<ShippedEntry> ShippedEntries() {
    std::vector<ShippedEntry> entries;
    const auto functions = ShippedFunctions();
    auto captionsOf = [&functions](const std::string& code, const std::string& own) {
        std::vector<std::string> c;
        if (!own.empty()) c.push_back(own);
        auto f = functions.find(code);
        if (f != functions.end() && !f->second.empty() && f->second != own) c.push_back(f->second);
        return c;
    };

    // The left column: the menu's tree; a group runs nothing, its entries do.
    std::vector<MenuNode> nodes;
    pugi::xml_document menu;
    ShippedXml("AppComs/Main/Funcs/MirovaMenu.mnu", menu);
    for (const auto& p : menu.child("MENUS").children("POSTTION")) {
        MenuNode n{p.child_value("CODE"), p.child_value("DISPLAYNAME"), p.child_value("PARENT"), {}};
        n.captions = captionsOf(n.code, n.caption);
        if (n.caption.empty() && !n.captions.empty()) n.caption = n.captions.front();
        nodes.push_back(n);
    }
    auto children = [&nodes](const std::string& parent) {
        std::vector<MenuNode> c;
        for (const auto& n : nodes)
            if (n.parent == parent) c.push_back(n);
        return c;
    };
    std::function<void(const std::string&, std::vector<std::string>, const std::string&, const std::string&,
                       const std::function<bool(const std::string&)>&)>
        walk = [&](const std::string& parent, std::vector<std::string> path, const std::string& group,
                   const std::string& place, const std::function<bool(const std::string&)>& allowed) {
            for (const auto& n : children(parent)) {
                if (!allowed(n.code)) continue;
                std::vector<std::string> at = path;
                at.push_back(n.caption);
                const std::string top = group.empty() ? n.code : group;
                if (children(n.code).empty()) entries.push_back({place, n.code, at, n.captions, top});
                else walk(n.code, at, top, place, allowed);
            }
        };
    walk("0", {}, "", "LeftColumn", [](const std::string&) { return true; });

    // The banner: its channels run function codes; the tool bar's buttons
    // are the window's own commands.
    pugi::xml_document banner;
    ShippedXml("AppComs/Main/Views/Navigator.xml", banner);
    const auto navigator = banner.child("navigator");
    for (const auto& b : navigator.child("channel_panel").child("buttons").children("node")) {
        std::string code;
        for (const auto& p : b.child("execprop").child("params").children("param"))
            if (std::string(p.child_value("name")) == "funccode") code = p.child_value("value");
        std::vector<std::string> captions = captionsOf(code, "");
        captions.push_back(b.child_value("displayname"));
        entries.push_back({"Channel", b.child_value("id"), {b.child_value("displayname")}, captions, ""});
    }
    for (const auto& b : navigator.child("toolbar_panel").child("buttons").children("node"))
        entries.push_back(
            {"ToolBar", b.child_value("id"), {b.child_value("displayname")}, {b.child_value("displayname")}, ""});

    // The system menu of the banner's system bar: the menu's entries the
    // configuration allows, then the company, user and exit commands.
    const std::string allowed =
        "," + winsys::IniFile(testkit::DistDir() + "/AppComs/Main/SysConfig.ini").ReadString("SysMenu", "CanLoadMenuIds", "") + ",";
    auto isAllowed = [&allowed](const std::string& id) {
        return allowed == ",," || allowed.find("," + id + ",") != std::string::npos;
    };
    walk("0", {}, "", "SystemMenu", isAllowed);
    const std::string edition =
        winsys::IniFile(testkit::DistDir() + "/AppComs/Main/OrvixStatic.cfg").ReadString("StaticInfo", "AppType", "");
    if ((edition == "100" || edition == "50") && isAllowed("AppChangeCompany"))
        entries.push_back({"SystemMenu", "AppChangeCompany", {"切换企业"}, {"切换企业"}, ""});
    if (edition != "50" && isAllowed("AppLogout"))
        entries.push_back({"SystemMenu", "AppLogout", {"切换用户"}, {"切换用户"}, ""});
    // "退出" ends the program, and the system bar's other buttons minimise,
    // maximise, restore and close the window: none of them opens a page
    // (the program's own tests follow them).
    return entries;
}

// What the window's own commands bring up, which no file captions.
struct CommandShows {
    const char* window;   // the window that opens; empty: a question or a message
    const char* says;     // a part of the question or message
    bool otherCompany;    // it lists the operator's other company, added meanwhile
};
const std::map<std::string, CommandShows>& Commands() {
    static const std::map<std::string, CommandShows> commands = {
        {"ORVIX-CHANGECOMPANY", {"frm_CompanySelect", "", true}},
        {"AppChangeCompany", {"frm_CompanySelect", "", true}},
        {"ORVIX-MESSAGE", {"frmMessagePopup", "", false}},
        {"ORVIX-GDDZFPReLogin", {"", "重新登录", false}},
        {"AppLogout", {"", "重新登录", false}},
    };
    return commands;
}

// Boxes that come up over a view at its first start, closed on the way.
bool Passing(const std::string& window) {
    return window == "frmGNSMView" || window == "frm_AppNotice" || window == "frmStepInfo";
}
// Windows that show while something is being opened, and the hints that
// show under the pointer.
bool Transient(const ProbeEntry& t) {
    // A list's loading progress shows under its caption on a busy machine.
    return t.cls == "QMenu" || t.cls == "QLabel" || t.cls == "QTipLabel" || t.cls == "QProgressDialog" ||
           t.name == "frmWaiting" || t.name == "frm_PngSplashStatus" || Passing(t.name) || t.name == "QMessageBox" ||
           t.name == "frm_MainFrame";
}

class ShippedMenusOnDisplayTest : public shelltest::WithholdingOnDisplay,
                                  public ::testing::WithParamInterface<ShippedEntry> {
protected:
    // What came up: a message box, a window of its own, a page of the main
    // window (its tab), or a pop-up of the main window.
    enum class Kind { None, Message, Window, Page, Popup };
    struct Shown {
        Kind kind = Kind::None;
        std::string name;  // the window's name, the tab's text, the pop-up's name
    };

    // Whether the text names one of the captions: the caption's characters
    // in their order, others may stand between ("历史消息提醒" names
    // "历史消息", "办税人员基本信息" names "办税人员信息").
    static bool Holds(const std::string& text, const std::vector<std::string>& captions) {
        const QString shown = QString::fromStdString(text);
        return std::any_of(captions.begin(), captions.end(), [&shown](const std::string& c) {
            const QString caption = QString::fromStdString(c);
            qsizetype at = 0;
            for (const QChar ch : caption) {
                at = shown.indexOf(ch, at);
                if (at < 0) return false;
                ++at;
            }
            return !caption.isEmpty();
        });
    }
    static std::optional<ProbeEntry> MessageText(const WidgetState& st) {
        return st.Widget("qt_msgbox_label", "QMessageBox");
    }
    // What a window or a part of the main window shows beyond its frame:
    // texts other than its caption and its buttons' common words, and the
    // controls that hold data. An empty page shows none.
    int ContentOf(const WidgetState& st, const std::string& window, const QRect& inside = {}) const {
        static const std::set<std::string> frame = {"关闭", "关闭(X)", "取消", "确定", "退出", "×", "-", "|"};
        static const char* const holders[] = {"Edit", "Tree", "Table", "List", "Grid", "Combo", "Browser", "WebEngine"};
        const auto& captions = GetParam().captions;
        int n = 0;
        for (const auto& e : st.Entries()) {
            if (e.kind != 'W' || e.window != window || e.rect.isEmpty() || (!inside.isNull() && !inside.contains(e.rect)))
                continue;
            const bool text = !e.text.empty() && !frame.count(e.text) &&
                              std::find(captions.begin(), captions.end(), e.text) == captions.end();
            const bool holder = std::any_of(std::begin(holders), std::end(holders),
                                            [&e](const char* h) { return e.cls.find(h) != std::string::npos; });
            if (text || holder) ++n;
        }
        return n;
    }
    // The page area of the main window below the tab strip.
    static QRect PageArea(const WidgetState& st) {
        auto pages = st.Widget("pcWindows", "frm_MainFrame");
        auto tab = st.Find([](const ProbeEntry& e) { return e.kind == 'B' && e.cls == "pcWindows"; });
        if (!pages || !tab) return {};
        QRect r = pages->rect;
        r.setTop(tab->rect.bottom() + 1);
        return r;
    }

    // What the entry brought up, compared with what showed before it.
    Shown ShownNow(const WidgetState& st) const {
        const ShippedEntry& e = GetParam();
        if (auto text = MessageText(st); text && !text->text.empty()) return {Kind::Message, "QMessageBox"};
        auto command = Commands().find(e.id);
        if (command != Commands().end() && *command->second.window) {
            const std::string name = command->second.window;
            if (st.Window(name)) return {Kind::Window, name};
            if (auto w = st.Widget(name, "frm_MainFrame"); w && !w->rect.isEmpty()) return {Kind::Popup, name};
            return {};
        }
        for (const auto& t : st.Entries()) {
            if (t.kind != 'T' || Transient(t) || before_.count(t.name)) continue;
            const bool captioned = Holds(t.text, e.captions) || st.Find([&](const ProbeEntry& w) {
                return w.kind == 'W' && w.window == t.name && Holds(w.text, e.captions);
            });
            if (captioned) return {Kind::Window, t.name};
        }
        for (const auto& b : st.Entries())
            if (b.kind == 'B' && b.cls == "pcWindows" && b.flag && Holds(b.text, e.captions)) return {Kind::Page, b.text};
        return {};
    }
    bool PassingBox(const WidgetState& st) const {
        return std::any_of(st.Entries().begin(), st.Entries().end(),
                           [](const ProbeEntry& t) { return t.kind == 'T' && Passing(t.name); });
    }

    // The program from a copy of the installation, the company's
    // sub-application ready and its tax services on the fake server, the
    // clerk logged in by typing the password.
    void StartAndLogIn() {
        shelltest::PrepareSubAppInstallation(install_, 1, false);
        ASSERT_FALSE(HasFatalFailure());
        install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
        StartProgram();
        Await("the login form", [](const WidgetState& st) {
            return st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
        });
        TypeInto("frm_Login", "edtOperatorPwd", shelltest::kSubAppPassword, true);
        ClickUntil(Now().Widget("imgbtn_login", "frm_Login"), "the login button",
                   [](const WidgetState& st) { return !st.Window("frm_Login"); });
        Await("the main window with its banner and left column", [](const WidgetState& st) {
            return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-HOME") &&
                   st.MenuButton("Sysbar", "ORVIX-MAINMENU") &&
                   st.Find([](const ProbeEntry& e) { return e.kind == 'M' && e.cls == "mnbrLeftMenu"; });
        });
        ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
    }

    // The left column's item of the code (an entry, or a group's caption).
    static std::optional<ProbeEntry> LeftItem(const WidgetState& st, const std::string& code) {
        return st.Find([&code](const ProbeEntry& e) {
            return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.name.rfind(code + "|", 0) == 0;
        });
    }
    static std::optional<ProbeEntry> MenuEntry(const WidgetState& st, const std::string& text, bool top) {
        return st.Find([&](const ProbeEntry& e) {
            return e.kind == 'A' && e.text == text && (!top || e.cls == "pm_system");
        });
    }
    // An open group takes in its entries below its caption.
    static constexpr int kCaptionHeight = 40;

    // The clerk chooses the entry where the shipped files put it, until
    // something comes up.
    WidgetState Choose() {
        const ShippedEntry& e = GetParam();
        WidgetState s = Now();
        before_.clear();
        for (const auto& t : s.Entries())
            if (t.kind == 'T') before_.insert(t.name);
        auto shown = [this](const WidgetState& st) { return ShownNow(st).kind != Kind::None || PassingBox(st); };
        const std::string what = e.place + " " + e.id;
        if (e.place == "LeftColumn") {
            const std::string& group = e.group;
            auto open = [&](const WidgetState& st) {
                auto g = LeftItem(st, group);
                auto item = LeftItem(st, e.id);
                return g && item && g->rect.height() > kCaptionHeight && g->rect.contains(item->rect);
            };
            if (!open(s)) {
                // A click on the caption's top, not where an open group lists its entries.
                auto g = LeftItem(s, group);
                EXPECT_TRUE(g) << "the left column shows no group " << e.path.front();
                if (!g) throw std::runtime_error("no group");
                for (int attempt = 0; attempt < 3 && !open(s); ++attempt) {
                    auto now = LeftItem(Now(), group);
                    if (now) g = now;
                    const ProbeEntry settled = Settled(*g);
                    EXPECT_TRUE(display_.Click(settled.rect.center().x(), settled.rect.top() + kCaptionHeight / 2));
                    shelltest::WaitForState(state_, open, kShortWait, &s);
                }
                EXPECT_TRUE(open(s)) << "the group " << e.path.front() << " does not show " << e.path.back() << "\n"
                                     << testkit::ScratchDir::read(state_);
                if (!open(s)) throw std::runtime_error("entry not shown");
            }
            // An open group longer than the column shows its last entries
            // once the clerk turns the wheel over the column.
            auto inSight = [&](const WidgetState& st) {
                auto item = LeftItem(st, e.id);
                auto column = st.Widget("mnbrLeftMenu", "frm_MainFrame");
                return item && column && column->rect.contains(item->rect);
            };
            for (int notch = 0; notch < 60 && !inSight(s); ++notch) {
                auto column = s.Widget("mnbrLeftMenu", "frm_MainFrame");
                if (!column) break;
                EXPECT_TRUE(display_.Wheel(column->rect.center().x(), column->rect.center().y(), true));
                shelltest::WaitForState(state_, inSight, 300, &s);
            }
            EXPECT_TRUE(inSight(s)) << "the column never shows " << e.path.back() << "\n"
                                    << testkit::ScratchDir::read(state_);
            return ClickUntil(LeftItem(s, e.id), what, shown);
        }
        if (e.place == "Channel") return ClickUntil(s.MenuButton("NavigatorChannelBar", e.id), what, shown);
        if (e.place == "ToolBar") return ClickUntil(s.MenuButton("NavigatorToolBar", e.id), what, shown);
        // The system menu, its submenu, its entry.
        s = ClickUntil(s.MenuButton("Sysbar", "ORVIX-MAINMENU"), "the system menu button",
                       [&](const WidgetState& st) { return MenuEntry(st, e.path.front(), true).has_value(); });
        for (size_t i = 0; i + 1 < e.path.size(); ++i) {
            const std::string next = e.path[i + 1];
            s = ClickUntil(MenuEntry(s, e.path[i], i == 0), "the system menu's " + e.path[i],
                           [&](const WidgetState& st) { return MenuEntry(st, next, false).has_value(); });
        }
        return ClickUntil(MenuEntry(s, e.path.back(), e.path.size() == 1), what, shown);
    }
    // Waits for what the entry brings up, closing the boxes that come up
    // over a view at its first start; checks it and answers it.
    Shown AwaitShown(const std::string& round) {
        const ShippedEntry& e = GetParam();
        Shown got;
        for (int box = 0; box < 6; ++box) {
            WidgetState s("");
            const bool seen = shelltest::WaitForState(
                state_, [this](const WidgetState& st) { return ShownNow(st).kind != Kind::None || PassingBox(st); },
                kLongWait, &s);
            EXPECT_TRUE(seen) << round << ": nothing came up\n" << testkit::ScratchDir::read(state_) << "\n"
                              << install_.Log();
            if (!seen) throw std::runtime_error("nothing came up");
            if (PassingBox(s) && ShownNow(s).kind != Kind::Message) {
                CloseBox(s);
                continue;
            }
            got = ShownNow(s);
            break;
        }
        const WidgetState s = Now();
        const std::string picture = TestName(e) + "_" + round;
        switch (got.kind) {
            case Kind::Message: {
                auto text = MessageText(s);
                EXPECT_TRUE(text && text->text.size() > 6) << round << ": an empty message";
                const auto faults = MessagePictureFaultsOnceShown(picture);
                EXPECT_TRUE(faults.empty()) << round << ": " << faults.front();
                if (auto command = Commands().find(e.id); command != Commands().end() && *command->second.says)
                    EXPECT_NE(text->text.find(command->second.says), std::string::npos) << text->text;
                break;
            }
            case Kind::Window: {
                EXPECT_GT(ContentOf(s, got.name), 0) << round << ": the window " << got.name << " is empty\n"
                                                      << testkit::ScratchDir::read(state_);
                Picture(picture);
                break;
            }
            case Kind::Page: {
                EXPECT_GT(ContentOf(s, "frm_MainFrame", PageArea(s)), 0)
                    << round << ": the page " << got.name << " is empty\n" << testkit::ScratchDir::read(state_);
                Picture(picture);
                break;
            }
            case Kind::Popup: {
                auto popup = s.Widget(got.name, "frm_MainFrame");
                EXPECT_GT(ContentOf(s, "frm_MainFrame", popup->rect), 0) << round << ": the pop-up is empty";
                Picture(picture);
                break;
            }
            case Kind::None:
                ADD_FAILURE() << round << ": nothing of the entry came up\n" << testkit::ScratchDir::read(state_);
                throw std::runtime_error("nothing came up");
        }
        return got;
    }

    // Clicks the control until the check holds; a box that comes up over a
    // view at its first start (after the view showed) is closed first.
    void CloseBy(const std::function<std::optional<ProbeEntry>(const WidgetState&)>& control, const std::string& what,
                 const std::function<bool(const WidgetState&)>& closed) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            WidgetState s = Now();
            if (PassingBox(s)) {
                CloseBox(s);
                s = Now();
            }
            ClickOn(control(s), what);
            if (shelltest::WaitForState(
                    state_, [&](const WidgetState& st) { return closed(st) || PassingBox(st); }, kShortWait, &s) &&
                closed(s))
                return;
        }
        FAIL() << what << " closes nothing\n" << testkit::ScratchDir::read(state_);
    }

    // The clerk closes what came up with its own close control; a page of
    // the main window by its tab's close button (the home page has none: it
    // stays).
    void CloseShown(const Shown& shown, const std::string& round) {
        WidgetState s = Now();
        const std::string what = round + ": the close control of " + shown.name;
        switch (shown.kind) {
            case Kind::Message: {
                CloseBy(
                    [](const WidgetState& st) {
                        std::optional<ProbeEntry> button;
                        for (const char* text : {"否", "取消", "确定"})
                            if (!button) button = st.WidgetWithText("QMessageBox", text);
                        return button;
                    },
                    what, [](const WidgetState& st) { return !st.Window("QMessageBox"); });
                break;
            }
            case Kind::Window: {
                auto button = [&shown](const WidgetState& st) {
                    std::optional<ProbeEntry> b;
                    for (const char* name : {"sbtn_Close", "btnClose", "BtnClose", "btn_OrvixClose", "btn_close",
                                             "img_Close", "sBtnCancel", "btnCancel"})
                        if (!b) b = st.Widget(name, shown.name);
                    for (const char* text : {"关闭", "×", "取消", "退出"})
                        if (!b) b = st.WidgetWithText(shown.name, text);
                    return b;
                };
                if (!button(s)) {
                    // A window the form skin frames has its close button
                    // drawn in its title bar, not as a control of its own.
                    ClickSkinnedCloseUntil(shown.name, what, [&](const WidgetState& st) { return !st.Window(shown.name); });
                    break;
                }
                CloseBy(button, what, [&](const WidgetState& st) { return !st.Window(shown.name); });
                break;
            }
            case Kind::Page: {
                auto close = [&shown](const WidgetState& st) -> std::optional<ProbeEntry> {
                    auto tab = st.Tab("pcWindows", shown.name);
                    if (!tab) return std::nullopt;
                    return st.Widget("pcWindows.close." + tab->name, "frm_MainFrame");
                };
                ASSERT_TRUE(s.Tab("pcWindows", shown.name));
                if (!close(s)) return;  // the home page
                CloseBy(close, what, [&](const WidgetState& st) { return !st.Tab("pcWindows", shown.name); });
                break;
            }
            case Kind::Popup: {
                // It has no button: it goes when the pointer leaves it.
                auto window = s.Window("frm_MainFrame");
                ASSERT_TRUE(window);
                const QRect area = PageArea(s);
                ASSERT_EQ(xtest::RunWithDisplay(display_.Name(), {"xdotool", "mousemove",
                                                                  std::to_string(area.left() + 40),
                                                                  std::to_string(area.bottom() - 40)}),
                          0);
                Await(round + ": the pop-up gone", [&](const WidgetState& st) {
                    auto p = st.Widget(shown.name, "frm_MainFrame");
                    return !p || p->rect.isEmpty();
                }, kShortWait);
                break;
            }
            case Kind::None:
                break;
        }
        // A page the entry opened behind its message is closed too.
        s = Now();
        if (shown.kind == Kind::Message)
            if (auto page = ShownNow(s); page.kind == Kind::Page || page.kind == Kind::Window) CloseShown(page, round);
    }

    std::set<std::string> before_;
};

TEST_P(ShippedMenusOnDisplayTest, ChosenTwiceItOpensItsPageOrSaysWhatItNeeds) {
    const ShippedEntry& e = GetParam();
    ASSERT_FALSE(e.captions.empty() && !Commands().count(e.id)) << "the entry has no caption to look for";
    StartAndLogIn();
    ASSERT_FALSE(HasFatalFailure());
    if (auto command = Commands().find(e.id); command != Commands().end() && command->second.otherCompany)
        install_.AddCompany("91110108MA01SECOND", "Beifang Trading", "1101", install_.AgencyId());
    for (const char* round : {"first", "second"}) {
        SCOPED_TRACE(round);
        Choose();
        const Shown shown = AwaitShown(round);
        CloseShown(shown, round);
        ASSERT_FALSE(HasFatalFailure());
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedMenusOnDisplayTest, ::testing::ValuesIn(ShippedEntries()),
                         [](const ::testing::TestParamInfo<ShippedEntry>& info) { return TestName(info.param); });

}  // namespace
