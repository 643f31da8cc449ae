// The month's forms as a clerk fills them on a 1366×768 display: "管理表单"
// shows 稿酬所得 and 其他财产租赁所得 beside 正常工资薪金, the clerk enters a
// wage, a royalty and a rent in their edit dialogs, the forms page totals
// all three, "申报表报送" generates the report and sends it, and what the fake
// tax server received holds the three rows under their own codes with the
// forms page's totals; the report's name in the declaration view opens its
// query. Pictures (CORVANE_KEEP_PICTURES): forms_royalty_edit_window and
// forms_rent_edit_window (the two dialogs), forms_three_filled_window (the
// forms page), forms_report_generated_window (the generation's result),
// forms_report_declared_window (the declared report with the three forms'
// totals), forms_report_query_window (the query the report's name opens).
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "portal/shell/app/tests/withholding_on_display.h"
#include "subapp/services/testing/fake_declare_desk.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::ProbeEntry;
using shelltest::WaitForState;
using shelltest::WidgetState;

constexpr char kFormsZhangId[] = "110108198503127715";
constexpr char kFormsLiId[] = "110105199206082026";
constexpr char kFormsWangId[] = "110106197809254533";

class ReportFormsOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // Three residents of the company, registered with the tax authority
    // (their natural-person numbers received).
    void Seed() {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const struct {
            const char *nsrid, *zzhm, *xm, *gh;
        } persons[] = {{"P1", kFormsZhangId, "张明", "001"}, {"P2", kFormsLiId, "李芳", "002"}, {"P3", kFormsWangId, "王建国", "003"}};
        for (const auto& p : persons) {
            db.Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GH, LXDH, "
                    "ZZRDJXH, GXSJ, GXBZ) VALUES(?, ?, '10', ?, ?, '156', 1, 0, 1, 1, ?, '13800000000', ?, "
                    "datetime('now', 'localtime'), 1)",
                    {shelltest::kSubAppKjywrId, std::string(p.nsrid), std::string(p.zzhm), std::string(p.xm),
                     std::string(p.gh), "DJ" + std::string(p.nsrid)});
            db.Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                    "VALUES(?, ?, '200001', '999999', 0, 0, 1, 0, -1)",
                    {shelltest::kSubAppKjywrId, std::string(p.nsrid)});
        }
    }
    // The rows of a tree as the probe lists them now: path -> name.
    static std::map<std::string, std::string> Rows(const WidgetState& st, const std::string& list) {
        std::map<std::string, std::string> rows;
        for (const auto& e : st.Entries())
            if (e.kind == 'R' && e.cls == list) rows[e.name] = e.text.substr(0, e.text.find('|'));
        return rows;
    }
    std::optional<ProbeEntry> RowNamed(const WidgetState& st, const std::string& list, const std::string& name) {
        return st.Find([&](const ProbeEntry& e) {
            return e.kind == 'R' && e.cls == list && e.text.substr(0, e.text.find('|')) == name;
        });
    }
    // The mouse wheel a notch down over the widget until its rows change.
    bool ScrollDown(const std::string& widget, const std::string& list) {
        const WidgetState before = Now();
        auto w = before.Widget(widget, "frm_MainFrame");
        if (!w) return false;
        const auto rows = Rows(before, list);
        EXPECT_EQ(xtest::RunWithDisplay(display_.Name(), {"xdotool", "mousemove", std::to_string(w->rect.center().x()),
                                                          std::to_string(w->rect.center().y()), "click", "5"}),
                  0);
        return WaitForState(state_, [&](const WidgetState& st) { return Rows(st, list) != rows; }, 3000);
    }
    // 管理表单: the form's box ticked (the tree scrolled to it), the panel
    // closed again.
    WidgetState ShowTheForm(const std::string& form) {
        WidgetState s = ClickUntil(Now().Widget("btnSDXM", "frm_MainFrame"), "管理表单",
                                   [](const WidgetState& st) { return st.Widget("VSTSDXM", "frm_MainFrame").has_value(); });
        for (int page = 0; page < 10 && !RowNamed(s, "VSTSDXM", form); ++page) {
            if (!ScrollDown("VSTSDXM", "VSTSDXM")) break;
            s = Now();
        }
        auto row = RowNamed(s, "VSTSDXM", form);
        if (!row) throw std::runtime_error("管理表单 offers no " + form + "\n" + testkit::ScratchDir::read(state_));
        const std::string path = row->name;
        const int depth = static_cast<int>(std::count(path.begin(), path.end(), '.'));
        bool ticked = row->flag;
        for (int offset : {10, 4, 16}) {
            if (ticked) break;
            EXPECT_TRUE(display_.Click(row->rect.left() + 20 * (depth + 1) + offset, row->rect.center().y()));
            ticked = WaitForState(state_, [&](const WidgetState& st) {
                auto r = st.Find([&](const ProbeEntry& e) { return e.kind == 'R' && e.cls == "VSTSDXM" && e.name == path; });
                return r && r->flag;
            }, 3000, &s);
        }
        EXPECT_TRUE(ticked) << "管理表单's " << form << " takes no tick";
        return ClickUntil(Now().Widget("btnSDXM", "frm_MainFrame"), "管理表单 once more",
                          [&form](const WidgetState& st) {
                              return !st.Widget("VSTSDXM", "frm_MainFrame") && st.Row("VSTShowInfo", form).has_value();
                          });
    }
    // The 填写 in the form's row of the overview, the rows scrolled right
    // (the column stands last) and down until it is in sight.
    std::optional<ProbeEntry> FillOf(const std::string& form) {
        for (int attempt = 0; attempt < 12; ++attempt) {
            const WidgetState s = Now();
            auto tree = s.Widget("VSTShowInfo", "frm_MainFrame");
            auto row = RowNamed(s, "VSTShowInfo", form);
            if (!tree) return std::nullopt;
            bool anyFill = false;
            for (const auto& e : s.Entries()) {
                if (e.kind != 'W' || e.name != "imgAdd" || e.window != "frm_MainFrame" || !tree->rect.contains(e.rect))
                    continue;
                anyFill = true;
                if (row && e.rect.center().y() >= row->rect.top() && e.rect.center().y() <= row->rect.bottom()) return e;
            }
            if (!anyFill) {
                EXPECT_TRUE(display_.Drag(tree->rect.left() + 40, tree->rect.bottom() - 8, tree->rect.right() - 10,
                                          tree->rect.bottom() - 8));
                WaitForState(state_, [](const WidgetState& st) {
                    return st.Find([](const ProbeEntry& e) { return e.kind == 'W' && e.name == "imgAdd"; }).has_value();
                }, kShortWait);
            } else if (!row || !tree->rect.contains(row->rect)) {
                ScrollDown("VSTShowInfo", "VSTShowInfo");
            }
        }
        return std::nullopt;
    }
    // 填写 of a non-wage form, its list's 添加: the person taken by part of
    // the name, the income typed, the tax due awaited, 保存; then 返回
    // until the forms show the month's total.
    WidgetState FillTheForm(const std::string& form, const std::string& namePart, const std::string& id,
                            const std::string& income, const std::string& tax, const std::string& total,
                            const std::string& picture) {
        auto fill = FillOf(form);
        if (!fill) throw std::runtime_error("no 填写 of " + form + "\n" + testkit::ScratchDir::read(state_));
        // The list opens in a tab of its own, in front of the forms (the
        // wage list's tab stays behind them).
        auto inFront = [&form](const WidgetState& st) {
            auto tab = st.Tab("pcWindows", form);
            return tab && tab->flag;
        };
        // Every row's 填写 has the same name: it is clicked where its row
        // shows it.
        WidgetState s = Now();
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_TRUE(display_.Click(fill->rect.center().x(), fill->rect.center().y()));
            if (WaitForState(state_, [&](const WidgetState& st) {
                    return (inFront(st) && st.Widget("btn_Add", "frm_MainFrame")) || BoxShows(st);
                }, attempt < 2 ? kShortWait : kLongWait, &s))
                break;
            fill = FillOf(form);
            if (!fill) break;
        }
        s = AnswerBoxes();
        s = Await("the list of " + form, [&](const WidgetState& st) {
            auto add = st.Widget("btn_Add", "frm_MainFrame");
            return inFront(st) && add && add->flag && !BoxShows(st);
        });
        std::string dialog;
        for (int attempt = 0; attempt < 3 && dialog.empty(); ++attempt) {
            s = ClickUntil(Now().Widget("btn_Add", "frm_MainFrame"), "添加 of " + form,
                           [](const WidgetState& st) { return !EditDialog(st).empty() || BoxShows(st); });
            dialog = EditDialog(s);
            if (dialog.empty()) AnswerBoxes();
        }
        if (dialog.empty()) throw std::runtime_error("添加 of " + form + " opened no dialog");
        TypeInto(dialog, "edtEdtXM", namePart);
        EXPECT_TRUE(display_.Key("Return"));
        Await("the person chosen", [&](const WidgetState& st) {
            auto f = st.Widget("edtEdtZZHM", dialog);
            return f && f->text == id;
        });
        TypeInto(dialog, "edtEdtSRE_CJ", income);
        EXPECT_TRUE(display_.Key("Tab"));
        Await("the computed tax of " + form, [&](const WidgetState& st) {
            auto f = st.Widget("edtEdtSJYNSE", dialog);
            return f && f->text == tax;
        });
        PictureShowing(Now(), picture, dialog, "tbcClientPanel", 300, "the dialog shows nothing");
        s = ClickUntil(Now().Widget("btnSave", dialog), "保存 of " + form, [&](const WidgetState& st) {
            auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
            return (count && count->text == "共1条记录") || BoxShows(st);
        });
        s = CloseBoxes();
        if (!WaitForState(state_, [&](const WidgetState& st) { return !st.Window(dialog); }, 5000, &s) &&
            s.Widget("btnCancel", dialog))
            ClickUntil(s.Widget("btnCancel", dialog), "关闭",
                       [&](const WidgetState& st) { return !st.Window(dialog) || BoxShows(st); });
        s = CloseBoxesUntil("the list with the saved row", [&](const WidgetState& st) {
            auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
            return !st.Window(dialog) && count && count->text == "共1条记录";
        });
        return BackToTheForms(total);
    }
    // 返回 in a list until the forms show the month's total.
    WidgetState BackToTheForms(const std::string& total) {
        return ClickUntil(Now().Widget("lblReturn", "frm_MainFrame"), "返回", [&total](const WidgetState& st) {
            auto sum = st.Widget("lblSRZE", "frm_MainFrame");
            return st.Widget("VSTShowInfo", "frm_MainFrame") && sum && sum->text == total;
        });
    }
};

TEST_F(ReportFormsOnDisplayTest, AWageARoyaltyAndARentAreAllDeclaredAndTheServerReceivesThem) {
    taxfake::FakeDeclareDesk desk(server_);
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] { Seed(); });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "0.00");
    s = ShowTheForm("稿酬所得");
    s = ShowTheForm("其他财产租赁所得");

    // The wage: 12,000 less the 5,000 allowance at 10 % less 210.
    s = OpenTheWageList(s, "还没有生成过正常工资薪金明细数据", 0);
    s = SaveTheWage(EnterWageInTheEditDialog(s, "张", kFormsZhangId, "12000", "490.00", "forms_wage_edit"), 1);
    s = BackToTheForms("12000.00");
    // The royalty: 5,000 less 20 % at 20 %, 30 % of it remitted; the rent:
    // 4,000 less 800 at 20 %.
    s = FillTheForm("稿酬所得", "李", kFormsLiId, "5000", "560.00", "17000.00", "forms_royalty_edit");
    s = FillTheForm("其他财产租赁所得", "王", kFormsWangId, "4000", "640.00", "21000.00", "forms_rent_edit");
    EXPECT_EQ(s.Widget("lblYBTSE", "frm_MainFrame")->text, "1690.00");
    for (const char* form : {"正常工资薪金", "稿酬所得", "其他财产租赁所得"})
        EXPECT_NE(s.Row("VSTShowInfo", form)->text.find("已填写"), std::string::npos) << form;
    PictureShowing(s, "forms_three_filled", "frm_MainFrame", "VSTShowInfo", 300, "the forms show no rows");

    // 申报表报送: the month's report generated, then sent; the feedback
    // fetched.
    s = ClickUntil(s.Widget("btnSBBBS", "frm_MainFrame"), "申报表报送",
                   [](const WidgetState& st) { return st.Widget("VSTSBFKGrid", "frm_MainFrame") || BoxShows(st); });
    s = CloseBoxesUntil("the generation's result", [](const WidgetState& st) {
        return st.Window("ResultViewer") && st.WindowShows("ResultViewer", "[扣缴所得税报告表]已生成");
    });
    KeepPart(Picture("forms_report_generated"), s.Window("ResultViewer")->rect, "forms_report_generated_window");
    ClickUntil(s.WidgetWithText("ResultViewer", "确定"), "the result's 确定",
               [](const WidgetState& st) { return !st.Window("ResultViewer"); });
    s = CloseBoxesUntil("the declaration view", [](const WidgetState& st) {
        auto send = st.Widget("btnFSSBWL", "frm_MainFrame");
        return st.Widget("VSTSBFKGrid", "frm_MainFrame") && st.PageNamed("申报表报送") && send && send->flag;
    });
    const std::string seen = SendAndFetchTheFeedback(s, desk, "forms_auto_feedback");
    ASSERT_EQ(desk.DeclarationsReceived(), 1) << seen;

    // What the server received: the three rows under their codes, in the
    // rows and in the head, with the forms page's totals.
    const auto kept = desk.KeptDeclarations();
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(kept[0].entries.size(), 2u);
    pugi::xml_document head, rows;
    ASSERT_TRUE(head.load_string(kept[0].entries[0].data.c_str()));
    ASSERT_TRUE(rows.load_string(kept[0].entries[1].data.c_str()));
    std::map<std::string, std::string> received;
    for (auto r : rows.child("KJSDSBGB").children("ROW"))
        received[r.child_value("SDXM")] = std::string(r.child_value("SRE")) + "/" + r.child_value("SJYNSE");
    EXPECT_EQ(received, (std::map<std::string, std::string>{
                            {"0101", "12000.00/490.00"}, {"0501", "5000.00/560.00"}, {"0803", "4000.00/640.00"}}));
    EXPECT_EQ(std::string(head.child("SBZB").child_value("ZFSRE")), "21000.00");
    EXPECT_EQ(std::string(head.child("SBZB").child_value("SJYNSE")), "1690.00");
    EXPECT_EQ(std::string(head.child("SBZB").child_value("HS")), "3");

    // The report's name in the declaration view opens its query.
    s = AwaitTheReportAccepted();
    auto grid = s.Widget("VSTSBFKGrid", "frm_MainFrame");
    ASSERT_TRUE(grid);
    EXPECT_NE(grid->detail.find("收入总额=21000.00"), std::string::npos) << grid->detail;
    PictureShowing(s, "forms_report_declared", "frm_MainFrame", "VSTSBFKGrid", 150, "the grid shows no report");
    EXPECT_NE(grid->detail.find("申报种类=扣缴所得税报告表"), std::string::npos) << grid->detail;
    std::string said;
    bool opened = false;
    // The one row lies under the header line, its name after the tick.
    for (const QPoint at : {QPoint(60, 53), QPoint(90, 53), QPoint(60, 45), QPoint(60, 62)}) {
        if (opened) break;
        ASSERT_TRUE(display_.Click(grid->rect.left() + at.x(), grid->rect.top() + at.y()));
        WaitForState(state_, [](const WidgetState& st) { return st.PageNamed("申报表查询") || BoxShows(st); },
                     kShortWait, &s);
        if (BoxShows(s)) {
            for (const auto& e : s.Entries())
                if (e.kind == 'W' && e.window == "QMessageBox" && e.name == "qt_msgbox_label") said += e.text + "\n";
            CloseBoxes();
        }
        opened = s.PageNamed("申报表查询");
    }
    EXPECT_TRUE(opened) << "the report's name opened nothing: " << said;
    EXPECT_EQ(said.find("未配置"), std::string::npos) << said;
    if (opened) {
        s = CloseBoxesUntil("the query's rows", [](const WidgetState& st) {
            auto exportButton = st.Widget("btn_Export", "frm_MainFrame");
            return st.PageNamed("申报表查询") && st.Widget("cbbQSSBYF", "frm_MainFrame") && exportButton &&
                   exportButton->flag;
        });
        PictureShowing(s, "forms_report_query", "frm_MainFrame", "tbcClientPanel", 200, "the query shows no row");
    }
}

}  // namespace
