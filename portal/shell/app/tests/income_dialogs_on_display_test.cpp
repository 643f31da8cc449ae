// Every income kind the month's forms offer, as a clerk reaches it on a
// 1366×768 screen without a window manager: "管理表单" ticks every form, and
// for each form of the overview its 填写 opens the kind's list, whose 添加
// opens the income edit dialog of a new row and whose 修改 that of the
// month's row; each dialog lies inside the screen with every button it shows
// in sight (保存 and 关闭 among them), and 添加 says nothing before the
// dialog of the new row shows. The foreign employees' wage dialog
// (外籍人员正常工资薪金 新增) is pictured: income_wjgzxj_add. Set
// CORVANE_KEEP_PICTURES to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::ProbeEntry;
using shelltest::WaitForState;
using shelltest::WidgetState;

const QRect kScreen(0, 0, 1366, 768);

class IncomeDialogsOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // Two residents and a foreign employee, and in the income month (the
    // month before today's) one row of each income item in its table: the
    // resident's, the foreign employee's in the foreigners' tables.
    void Seed() {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const int64_t agent = shelltest::kSubAppKjywrId;
        const struct {
            const char *nsrid, *zzlx, *zzhm, *xm, *gj, *gh;
            int foreign;
        } persons[] = {{"P1", "10", "110101199001011237", "张三", "156", "001", 0},
                       {"P2", "10", "110101199002021230", "李四", "156", "002", 0},
                       {"P3", "208", "E12345678", "John Smith", "840", "003", 1}};
        for (const auto& p : persons) {
            db.Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GH, LXDH, GXSJ, "
                    "GXBZ) VALUES(?, ?, ?, ?, ?, ?, 1, ?, 1, 1, ?, '13800000000', datetime('now', 'localtime'), 1)",
                    {agent, std::string(p.nsrid), std::string(p.zzlx), std::string(p.zzhm), std::string(p.xm),
                     std::string(p.gj), int64_t(p.foreign), std::string(p.gh)});
            db.Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                    "VALUES(?, ?, '200001', '999999', 0, 0, 1, 0, -1)",
                    {agent, std::string(p.nsrid)});
        }
        const QDate first = QDate::currentDate().addMonths(-1);
        const QDate start(first.year(), first.month(), 1);
        const struct {
            const char *table, *sdxm, *nsrid;
        } rows[] = {{"ZCGZXJMXB", "0101", "P1"},   {"WJRYXJMXB", "0102", "P3"},   {"QNYCXSR", "0103", "P1"},
                    {"WZSGRSYJJB", "0104", "P3"},  {"TSHYGZXJB", "0106", "P1"},   {"NTBCB", "0107", "P1"},
                    {"JCHTBCB", "0108", "P1"},     {"GPQQXQSRMXB", "0109", "P1"}, {"QYNJB", "0110", "P1"},
                    {"TQTXBTB", "0111", "P1"},     {"NJLQB", "0112", "P1"},       {"XSGZRSDB", "0904", "P1"},
                    {"FGZXJB", "0401", "P1"},      {"FGZXJB", "0501", "P1"},      {"FGZXJB", "0601", "P1"},
                    {"FGZXJB", "0701", "P1"},      {"FGZXJB", "0801", "P1"},      {"FGZXJB", "0802", "P1"},
                    {"FGZXJB", "0803", "P1"},      {"FGZXJB", "0901", "P1"},      {"FGZXJB", "0902", "P1"},
                    {"FGZXJB", "0905", "P1"},      {"FGZXJB", "0906", "P1"},      {"FGZXJB", "0907", "P1"},
                    {"FGZXJB", "0999", "P1"},      {"FGZXJB", "1001", "P1"},      {"FGZXJB", "9901", "P1"},
                    {"FGZXJB", "9999", "P1"}};
        int n = 0;
        for (const auto& r : rows)
            db.Exec(std::string("INSERT INTO ") + r.table +
                        "(KJYWRID, WYID, NSRID, GH, XM, ZZLX, ZZHM, SDXM, SDYF, KJYF, QSRQ, ZZRQ, SRE, SRE_CJ, CBBZ, "
                        "XZCS, SJLY) SELECT KJYWRID, ?, NSRID, GH, XM, ZZLX, ZZHM, ?, ?, ?, ?, ?, 1000, 1000, 0, 0, 0 "
                        "FROM NSRJCXXZB WHERE KJYWRID = ? AND NSRID = ?",
                    {"W-" + std::to_string(++n), std::string(r.sdxm), start.toString("yyyyMM").toStdString(),
                     QDate::currentDate().toString("yyyyMM").toStdString(), start.toString("yyyy-MM-dd").toStdString(),
                     start.addMonths(1).addDays(-1).toString("yyyy-MM-dd").toStdString(), agent, std::string(r.nsrid)});
    }

    // What the windows over the main window say (a box's texts).
    static std::string BoxText(const WidgetState& s) {
        std::string said;
        for (const auto& e : s.Entries())
            if (e.kind == 'T' && e.name != "frm_MainFrame") {
                said += "[" + e.name + " \"" + e.text + "\"]";
                for (const auto& w : s.Entries())
                    if (w.kind == 'W' && w.window == e.name && !w.text.empty()) said += " " + w.text;
                said += "\n";
            }
        return said;
    }

    // The dialog as it shows, settled: inside the screen with 保存, 关闭 and
    // every other button it shows in sight. Pictured as picture when named.
    void CheckTheDialog(const std::string& dialog, const std::string& what, const std::string& picture = "") {
        auto save = Now().Widget("btnSave", dialog);
        ASSERT_TRUE(save) << what;
        Settled(*save);
        const WidgetState s = Now();
        auto window = s.Window(dialog);
        ASSERT_TRUE(window) << what;
        EXPECT_TRUE(kScreen.contains(window->rect))
            << what << " at " << shelltest::RectText(window->rect) << " leaves the 1366×768 screen";
        for (const char* button : {"btnSave", "btnCancel"}) {
            auto b = s.Widget(button, dialog);
            EXPECT_TRUE(b && kScreen.contains(b->rect)) << what << ": " << button << " is not in sight";
        }
        ExpectFitsTheScreen(s, what);
        if (!picture.empty()) {
            const QImage shot = Picture(picture);
            EXPECT_GT(shelltest::CountPixels(shot, window->rect, shelltest::IsDark), 500) << what << " shows nothing";
            KeepPart(shot, window->rect, picture + "_window");
        }
    }
    // 关闭 in the dialog until it is gone (a question about unsaved
    // changes answered 否).
    void CloseTheDialog(const std::string& dialog, const std::string& what) {
        ClickUntil(Now().Widget("btnCancel", dialog), "关闭 of " + what,
                   [&](const WidgetState& st) { return !st.Window(dialog) || BoxShows(st); });
        AnswerBoxes();
        Await(what + " closed", [&](const WidgetState& st) { return !st.Window(dialog) && !BoxShows(st); });
    }

    // The list of the form in front, loaded: its 添加 takes clicks. What
    // comes up over it is answered, the wage list's step guide too, which
    // can come a moment after the list is ready (and then before 添加).
    WidgetState AwaitTheList(const std::string& form) {
        for (int round = 0; round < 8; ++round) {
            const WidgetState s = Await("the list of " + form, [](const WidgetState& st) {
                auto add = st.Widget("btn_Add", "frm_MainFrame");
                auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
                return BoxShows(st) || (add && add->flag && count && count->text.rfind("共", 0) == 0);
            });
            if (!BoxShows(s)) return s;
            AnswerBoxes();
        }
        return Await("the list of " + form, [](const WidgetState& st) {
            auto add = st.Widget("btn_Add", "frm_MainFrame");
            return add && add->flag && !BoxShows(st);
        });
    }

    // 添加 and, on the list's first row, 修改: each dialog checked and
    // closed. Answers whether the change dialog could be opened.
    bool CheckTheListsDialogs(const std::string& form) {
        ++done_;
        WidgetState s = AwaitTheList(form);
        if (auto tab = s.Find([](const ProbeEntry& e) { return e.kind == 'B' && e.cls == "pcWindows" && e.flag; }))
            std::cout << "[ info ] " << form << " opens the list " << tab->text << std::endl;
        const std::string add = form + " 新增";
        std::string dialog, said, spoke;
        for (int attempt = 0; attempt < 3 && dialog.empty(); ++attempt) {
            s = ClickUntil(Now().Widget("btn_Add", "frm_MainFrame"), "添加 of " + form,
                           [](const WidgetState& st) { return !EditDialog(st).empty() || BoxShows(st); });
            dialog = EditDialog(s);
            if (!dialog.empty()) break;
            // A message first, answered so that the walk goes on. When the
            // dialog follows it, 添加 said it, and a new row has nothing to
            // complain about; otherwise it was the list's own notice of its
            // first load, which came up just before the click and took it.
            const std::string box = BoxText(s);
            said += box;
            std::cout << "[ info ] 添加 of " << form << " said: " << box << std::endl;
            AnswerBoxes();
            WaitForState(state_, [](const WidgetState& st) { return !EditDialog(st).empty(); }, 5000, &s);
            dialog = EditDialog(s);
            if (!dialog.empty()) spoke += box;
            else AwaitTheList(form);
        }
        EXPECT_FALSE(dialog.empty()) << "添加 of " << form << " opened no dialog: " << said;
        EXPECT_EQ(spoke, "") << "添加 of " << form << " spoke before anything was typed";
        if (dialog.empty()) return false;
        CheckTheDialog(dialog, add, form == "外籍人员正常工资薪金" ? "income_wjgzxj_add" : "");
        CloseTheDialog(dialog, add);

        s = AwaitTheList(form);
        auto count = s.Widget("lblPageRecCount", "frm_MainFrame");
        EXPECT_TRUE(count && count->text != "共0条记录") << form << "'s list shows no row of the month";
        if (!count || count->text == "共0条记录") return false;
        // The first row lies under the grid's header line.
        const QRect grid = s.Widget("vstMain", "frm_MainFrame")->rect;
        const std::string change = form + " 修改";
        // The header takes one line or two: the row is tried at each.
        said.clear();
        dialog.clear();
        for (int y : {54, 38, 30, 70}) {
            if (!dialog.empty()) break;
            if (!display_.Click(grid.left() + 160, grid.top() + y)) break;
            s = ClickUntil(Now().Widget("btn_Modify", "frm_MainFrame"), "修改 of " + form,
                           [](const WidgetState& st) { return !EditDialog(st).empty() || BoxShows(st); });
            dialog = EditDialog(s);
            if (dialog.empty()) {  // the row was not chosen: the list says so
                said += BoxText(s);
                AnswerBoxes();
            }
        }
        if (dialog.empty()) Picture("modify_refused_" + std::to_string(done_));
        EXPECT_FALSE(dialog.empty()) << "修改 of " << form << " opened no dialog: " << said << "\n"
                                     << testkit::ScratchDir::read(state_);
        if (dialog.empty()) return false;
        CheckTheDialog(dialog, change);
        CloseTheDialog(dialog, change);
        return true;
    }

    // 管理表单: every form ticked (a category's tick ticks its forms), the
    // tree read to its end; its leaves, the forms offered, are answered.
    std::set<std::string> TickEveryForm() {
        WidgetState s = Now();
        s = ClickUntil(s.Widget("btnSDXM", "frm_MainFrame"), "管理表单",
                       [](const WidgetState& st) { return st.Widget("VSTSDXM", "frm_MainFrame").has_value(); });
        std::map<std::string, std::string> offered;  // path -> name
        for (int page = 0; page < 20; ++page) {
            s = Now();
            for (int round = 0; round < 40; ++round) {
                auto unticked = s.Find([](const ProbeEntry& e) { return e.kind == 'R' && e.cls == "VSTSDXM" && e.detail == "0"; });
                if (!unticked) break;
                const int depth = static_cast<int>(std::count(unticked->name.begin(), unticked->name.end(), '.'));
                const std::string path = unticked->name;
                bool ticked = false;
                // The check box stands after the branch's indentation.
                for (int offset : {10, 4, 16}) {
                    if (!display_.Click(unticked->rect.left() + 20 * (depth + 1) + offset, unticked->rect.center().y())) break;
                    ticked = WaitForState(state_, [&](const WidgetState& st) {
                        auto r = st.Find([&](const ProbeEntry& e) { return e.kind == 'R' && e.cls == "VSTSDXM" && e.name == path; });
                        return r && r->flag;
                    }, 3000, &s);
                    if (ticked) break;
                }
                EXPECT_TRUE(ticked) << "管理表单's row " << unticked->text << " takes no tick\n"
                                    << testkit::ScratchDir::read(state_);
                if (!ticked) return {};
            }
            for (const auto& [path, name] : Rows(s, "VSTSDXM")) offered[path] = name.substr(0, name.find('|'));
            if (!Scroll("VSTSDXM", "VSTSDXM", true)) break;
        }
        std::set<std::string> forms;
        for (const auto& [path, name] : offered) {
            const bool branch = std::any_of(offered.begin(), offered.end(),
                                            [&](const auto& other) { return other.first.rfind(path + ".", 0) == 0; });
            if (!branch) forms.insert(name);
        }
        EXPECT_GT(forms.size(), 10u) << "管理表单 offers too few forms";
        EXPECT_TRUE(forms.count("外籍人员正常工资薪金")) << "管理表单 does not offer the foreign employees' wage";
        s = ClickUntil(Now().Widget("btnSDXM", "frm_MainFrame"), "管理表单 once more",
                       [](const WidgetState& st) { return !st.Widget("VSTSDXM", "frm_MainFrame"); });
        return forms;
    }

    int done_ = 0;  // the forms whose lists were opened

    // The overview of the forms in front once more: the tab in front (a
    // list) closed by its close button until the forms' tab shows.
    WidgetState BackToTheForms() {
        auto forms = [](const WidgetState& st) {
            auto tab = st.Tab("pcWindows", "扣缴所得税报告表填写");
            return tab && tab->flag && st.Widget("VSTShowInfo", "frm_MainFrame") && !BoxShows(st);
        };
        WidgetState s = Now();
        for (int round = 0; round < 4 && !forms(s); ++round) {
            auto current = s.Find([](const ProbeEntry& e) { return e.kind == 'B' && e.cls == "pcWindows" && e.flag; });
            if (current && current->text != "扣缴所得税报告表填写" && current->text != "首页") {
                auto close = s.Widget("pcWindows.close." + current->name, "frm_MainFrame");
                const std::string text = current->text;
                if (close)
                    s = ClickUntil(close, "the close button of the tab " + text, [&text](const WidgetState& st) {
                        return !st.Tab("pcWindows", text) || BoxShows(st);
                    });
                AnswerBoxes();
            } else if (auto tab = s.Tab("pcWindows", "扣缴所得税报告表填写")) {
                s = ClickUntil(tab, "the forms' tab", [&](const WidgetState& st) { return forms(st) || BoxShows(st); });
                AnswerBoxes();
            }
            s = Now();
        }
        return Await("the forms' overview", forms);
    }

    // The rows of a tree as the probe lists them now, by path.
    static std::map<std::string, std::string> Rows(const WidgetState& st, const std::string& list) {
        std::map<std::string, std::string> rows;
        for (const auto& e : st.Entries())
            if (e.kind == 'R' && e.cls == list) rows[e.name] = e.text;
        return rows;
    }
    // The mouse wheel over the widget, a notch down or up, until what the
    // tree lists changes (false at its end).
    bool Scroll(const std::string& widget, const std::string& list, bool down) {
        const WidgetState before = Now();
        auto w = before.Widget(widget, "frm_MainFrame");
        if (!w) return false;
        const auto rows = Rows(before, list);
        EXPECT_TRUE(xtest::RunWithDisplay(display_.Name(), {"xdotool", "mousemove", std::to_string(w->rect.center().x()),
                                                            std::to_string(w->rect.center().y()), "click",
                                                            down ? "5" : "4"}) == 0);
        return WaitForState(state_, [&](const WidgetState& st) { return Rows(st, list) != rows; }, 3000);
    }
};

TEST_F(IncomeDialogsOnDisplayTest, EveryIncomeKindsAddAndChangeDialogsLieInsideTheScreenWithTheirButtons) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] { Seed(); });
    s = CloseTheFirstNotice();
    for (int attempt = 0; attempt < 3 && !s.Widget("btnSDXM", "frm_MainFrame"); ++attempt) {
        s = ClickUntil(s.Widget("cellIncomeFill", "frm_MainFrame"), "扣缴所得税报告表填写", [](const WidgetState& st) {
            return st.Widget("btnSDXM", "frm_MainFrame").has_value() || BoxShows(st);
        });
        s = AnswerBoxes();
    }
    s = Await("the forms' overview", [](const WidgetState& st) {
        return st.Widget("VSTShowInfo", "frm_MainFrame") && st.Widget("btnSDXM", "frm_MainFrame") && !BoxShows(st);
    });

    std::set<std::string> forms = TickEveryForm();
    ASSERT_GT(forms.size(), 10u);
    s = Now();

    // Each form of the overview: 填写, then its list's dialogs.
    std::set<std::string> done, changed;
    const QRect tree = s.Widget("VSTShowInfo", "frm_MainFrame")->rect;
    for (int round = 0; round < 200 && done.size() < forms.size(); ++round) {
        s = Now();
        const auto fills = FillButtons(s);
        auto next = std::find_if(fills.begin(), fills.end(), [&](const auto& f) {
            return forms.count(f.first) && !done.count(f.first);
        });
        if (next != fills.end()) {
            const std::string form = next->first;
            done.insert(form);
            // Every row's 填写 has the same name: it is found by its row
            // each time (Settled would take the first row's).
            bool opened = false;
            for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
                auto fill = FillButtons(Now());
                if (!fill.count(form)) break;
                ASSERT_TRUE(display_.Click(fill[form].rect.center().x(), fill[form].rect.center().y()));
                opened = WaitForState(state_, [](const WidgetState& st) {
                    return st.Widget("btn_Add", "frm_MainFrame").has_value() || BoxShows(st);
                }, attempt < 2 ? kShortWait : kLongWait);
            }
            EXPECT_TRUE(opened) << "填写 of " << form << " opens no list\n" << testkit::ScratchDir::read(state_);
            if (!opened) continue;
            if (CheckTheListsDialogs(form)) changed.insert(form);
            BackToTheForms();
            continue;
        }
        // The 填写 column stands at the right: the rows are scrolled there
        // first, then down to the forms not yet reached.
        if (fills.empty() && !Rows(s, "VSTShowInfo").empty()) {
            EXPECT_TRUE(display_.Drag(tree.left() + 40, tree.bottom() - 8, tree.right() - 10, tree.bottom() - 8));
            WaitForState(state_, [](const WidgetState& st) { return !FillButtons(st).empty(); }, kShortWait);
            continue;
        }
        if (!Scroll("VSTShowInfo", "VSTShowInfo", true)) break;
    }
    for (const auto& form : forms) {
        EXPECT_TRUE(done.count(form)) << "the overview shows no 填写 of " << form;
        EXPECT_TRUE(changed.count(form)) << "no change dialog of " << form << " was checked";
    }
}

// The foreign employees' wage list at the main window's first size on the
// 1366×768 screen: 展开查询条件 shows every condition in sight, none under
// 查询 or 重置 (they covered 证照号码, and 国籍(地区) lay beyond the window's
// edge); the clerk types a part of a country's name into the country box,
// takes the country offered and 查询 lists the employee of that country.
// Pictured: income_foreign_query.
TEST_F(IncomeDialogsOnDisplayTest, TheForeignWageListsConditionsAllShowAndTheCountryBoxFindsTheEmployee) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] { Seed(); });
    s = CloseTheFirstNotice();
    for (int attempt = 0; attempt < 3 && !s.Widget("btnSDXM", "frm_MainFrame"); ++attempt) {
        s = ClickUntil(s.Widget("cellIncomeFill", "frm_MainFrame"), "扣缴所得税报告表填写", [](const WidgetState& st) {
            return st.Widget("btnSDXM", "frm_MainFrame").has_value() || BoxShows(st);
        });
        s = AnswerBoxes();
    }
    ASSERT_TRUE(TickEveryForm().count("外籍人员正常工资薪金"));
    const std::string form = "外籍人员正常工资薪金";
    const QRect tree = Now().Widget("VSTShowInfo", "frm_MainFrame")->rect;
    bool opened = false;
    for (int round = 0; round < 40 && !opened; ++round) {
        s = Now();
        auto fills = FillButtons(s);
        if (fills.count(form)) {
            ASSERT_TRUE(display_.Click(fills[form].rect.center().x(), fills[form].rect.center().y()));
            opened = WaitForState(state_, [](const WidgetState& st) {
                return st.Widget("btn_Add", "frm_MainFrame").has_value() || BoxShows(st);
            }, kLongWait);
            continue;
        }
        if (fills.empty() && !Rows(s, "VSTShowInfo").empty()) {
            EXPECT_TRUE(display_.Drag(tree.left() + 40, tree.bottom() - 8, tree.right() - 10, tree.bottom() - 8));
            WaitForState(state_, [](const WidgetState& st) { return !FillButtons(st).empty(); }, kShortWait);
            continue;
        }
        if (!Scroll("VSTShowInfo", "VSTShowInfo", true)) break;
    }
    ASSERT_TRUE(opened) << "填写 of " << form << " opens no list";
    s = AwaitTheList(form);
    s = ClickUntil(s.Widget("btn_Find", "frm_MainFrame"), "展开查询条件",
                   [](const WidgetState& st) { return st.Widget("edtGJ", "frm_MainFrame").has_value(); });
    s = Await("the conditions", [](const WidgetState& st) {
        auto panel = st.Widget("pnlSearchCZ", "frm_MainFrame");
        return panel && st.Widget("btnSearch", "frm_MainFrame") && st.Widget("edtGJ", "frm_MainFrame");
    });
    const QRect panel = s.Widget("pnlSearchCZ", "frm_MainFrame")->rect;
    const QRect search = s.Widget("btnSearch", "frm_MainFrame")->rect;
    const QRect clear = s.Widget("btnClear", "frm_MainFrame")->rect;
    for (const char* field : {"edtEdtGH", "edtEdtXM", "cbbEdtZZLX", "edtEdtZZHM", "edtGJ", "img3"}) {
        auto w = s.Widget(field, "frm_MainFrame");
        ASSERT_TRUE(w) << field << " is not in sight";
        EXPECT_TRUE(panel.contains(w->rect)) << field << " at " << shelltest::RectText(w->rect) << " leaves the conditions' panel "
                                             << shelltest::RectText(panel);
        EXPECT_FALSE(w->rect.intersects(search) || w->rect.intersects(clear)) << field << " lies under 查询 or 重置";
    }
    ExpectFitsTheScreen(s, "the foreign wage list's conditions");

    // Part of a country's name: the countries holding it, the one taken.
    TypeInto("frm_MainFrame", "edtGJ", "美");
    s = Await("the countries listed", [](const WidgetState& st) {
        return st.Widget("lstNsr", "frm_MainFrame").has_value();
    });
    Picture("income_foreign_query");
    auto list = s.Widget("lstNsr", "frm_MainFrame");
    EXPECT_TRUE(kScreen.contains(list->rect)) << "the countries' list leaves the screen";
    // 亚美尼亚 first, then 美国: down to it and taken with Return.
    ASSERT_TRUE(display_.Key("Down"));
    ASSERT_TRUE(display_.Key("Return"));
    s = Await("美国 taken", [](const WidgetState& st) {
        auto gj = st.Widget("edtGJ", "frm_MainFrame");
        return gj && gj->text == "美国" && !st.Widget("lstNsr", "frm_MainFrame");
    });
    // 查询: the list of the employees of that country, John Smith's row.
    s = ClickUntil(s.Widget("btnSearch", "frm_MainFrame"), "查询", [](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return count && count->text == "共1条记录";
    });
    auto grid = s.Widget("vstMain", "frm_MainFrame");
    EXPECT_TRUE(grid && grid->detail.find("姓名=John Smith") != std::string::npos) << "the list does not show the employee of 美国";
}

}  // namespace
