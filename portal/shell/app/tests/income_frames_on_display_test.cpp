// The income items the wage list's 所得项目 ▼ switches to, as a clerk reaches
// them on a 1366×768 screen: the stock option list's 添加 opens the edit
// dialog of a new exercise income, whose own 添加 opens the dialog of one
// exercise ("个人股票期权行权收入"); the annual bonus's and the annuity
// lists' 添加 open their edit dialogs; in the non-wage list 修改 of an
// auction income opens its frame, where 是 to the voucher question opens the
// cost value and leaves the rate 20.00. Each dialog lies inside the screen
// with its buttons in sight. Set CORVANE_KEEP_PICTURES to a folder to keep
// the pictures.
#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <string>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::ProbeEntry;
using shelltest::WaitForState;
using shelltest::WidgetState;

const QRect kWholeScreen(0, 0, 1366, 768);

class IncomeFramesOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // Two registered persons; 李四 has a normal wage of 10,000 in the income
    // month (the month before today's).
    void Seed() {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        const int64_t agent = shelltest::kSubAppKjywrId;
        const struct {
            const char *nsrid, *zzhm, *xm, *gh;
        } persons[] = {{"P1", "110101199001011237", "张三", "001"}, {"P2", "110101199002021230", "李四", "002"}};
        for (const auto& p : persons) {
            db.Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GH, LXDH, GXSJ, "
                    "GXBZ) VALUES(?, ?, '10', ?, ?, '156', 1, 0, 1, 1, ?, '13800000000', datetime('now', 'localtime'), 1)",
                    {agent, std::string(p.nsrid), std::string(p.zzhm), std::string(p.xm), std::string(p.gh)});
            db.Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                    "VALUES(?, ?, '200001', '999999', 0, 0, 1, 0, -1)",
                    {agent, std::string(p.nsrid)});
        }
        const QDate first = QDate::currentDate().addMonths(-1);
        const QDate start(first.year(), first.month(), 1);
        db.Exec("INSERT INTO ZCGZXJMXB(KJYWRID, WYID, NSRID, SDXM, QSRQ, ZZRQ, SDYF, KJYF, CBBZ, BBLB, SRE, SRE_CJ, "
                "FYKCBZ, YNSSDE, SL, SSKCS, YNSE, YINGKJSE, SJYNSE) VALUES(?, 'W-P2', 'P2', '0101', ?, ?, ?, ?, 0, "
                "'SB0603', 10000, 10000, 5000, 5000, 10, 210, 290, 290, 290)",
                {agent, start.toString("yyyy-MM-dd").toStdString(),
                 start.addMonths(1).addDays(-1).toString("yyyy-MM-dd").toStdString(),
                 start.toString("yyyyMM").toStdString(), QDate::currentDate().toString("yyyyMM").toStdString()});
        // 张三's auction income of 1,000 without a voucher of the cost value.
        db.Exec("INSERT INTO FGZXJB(KJYWRID, WYID, NSRID, GH, XM, ZZLX, ZZHM, SDXM, SDYF, KJYF, QSRQ, ZZRQ, SRE, SRE_CJ, "
                "SL, CBBZ, XZCS, SJLY) SELECT KJYWRID, 'W-PM', NSRID, GH, XM, ZZLX, ZZHM, '0905', ?, ?, ?, ?, 1000, 1000, "
                "3, 0, 0, 0 FROM NSRJCXXZB WHERE KJYWRID = ? AND NSRID = 'P1'",
                {start.toString("yyyyMM").toStdString(), QDate::currentDate().toString("yyyyMM").toStdString(),
                 start.toString("yyyy-MM-dd").toStdString(),
                 start.addMonths(1).addDays(-1).toString("yyyy-MM-dd").toStdString(), agent});
    }

    // The wage list's 所得项目 ▼ and its entry: the list of that item in
    // front, loaded (its 添加 takes clicks), what came over it closed.
    WidgetState SwitchTo(const std::string& entry, const std::string& tab) {
        auto shown = [&entry](const WidgetState& st) {
            return st.Find([&entry](const ProbeEntry& e) { return e.kind == 'A' && e.text == entry; }).has_value();
        };
        WidgetState s = ClickUntil(Now().Widget("btn_SDXM", "frm_MainFrame"), "所得项目 ▼", shown);
        auto action = s.Find([&entry](const ProbeEntry& e) { return e.kind == 'A' && e.text == entry; });
        s = ClickUntil(action, entry, [&tab](const WidgetState& st) {
            auto t = st.Tab("pcWindows", tab);
            return (t && t->flag) || BoxShows(st);
        });
        return CloseBoxesUntil("the list of " + entry, [&tab](const WidgetState& st) {
            auto t = st.Tab("pcWindows", tab);
            auto add = st.Widget("btn_Add", "frm_MainFrame");
            auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
            return t && t->flag && add && add->flag && count && count->text.rfind("共", 0) == 0;
        });
    }

    // The dialog as it shows: inside the screen, the named buttons in sight,
    // pictured as picture.
    void CheckTheDialog(const std::string& dialog, const std::string& what, const std::string& picture,
                        std::initializer_list<const char*> buttons = {"btnSave", "btnCancel"}) {
        const WidgetState s = Now();
        auto window = s.Window(dialog);
        ASSERT_TRUE(window) << what;
        EXPECT_TRUE(kWholeScreen.contains(window->rect))
            << what << " at " << shelltest::RectText(window->rect) << " leaves the 1366×768 screen";
        for (const char* button : buttons) {
            auto b = s.Widget(button, dialog);
            EXPECT_TRUE(b && kWholeScreen.contains(b->rect)) << what << ": " << button << " is not in sight";
        }
        const QImage shot = Picture(picture);
        EXPECT_GT(shelltest::CountPixels(shot, window->rect, shelltest::IsDark), 500) << what << " shows nothing";
        KeepPart(shot, window->rect, picture + "_window");
    }
    // 关闭 of the dialog until it is gone (a question answered 否, the
    // question about unsaved data 不保存).
    void CloseTheDialog(const std::string& dialog, const std::string& what) {
        auto dontSave = [](const WidgetState& st) {
            return st.Find([](const ProbeEntry& e) { return e.kind == 'W' && e.text == "不保存"; });
        };
        WidgetState s = ClickUntil(Now().Widget("btnCancel", dialog), "关闭 of " + what, [&](const WidgetState& st) {
            return !st.Window(dialog) || BoxShows(st) || dontSave(st).has_value();
        });
        if (auto no = dontSave(s))
            ClickUntil(no, "不保存", [&](const WidgetState& st) { return !dontSave(st).has_value(); });
        AnswerBoxes();
        Await(what + " closed", [&](const WidgetState& st) { return !st.Window(dialog) && !BoxShows(st); });
    }
    // 添加 of the list in front: its edit dialog, known by a widget of the
    // item's frame.
    std::string AddInTheList(const std::string& what, const std::string& frameWidget) {
        WidgetState s = ClickUntil(Now().Widget("btn_Add", "frm_MainFrame"), "添加 of " + what,
                                   [&](const WidgetState& st) { return !DialogOf(st, frameWidget).empty(); });
        const std::string dialog = DialogOf(s, frameWidget);
        auto save = s.Widget("btnSave", dialog);
        if (save) Settled(*save);
        return dialog;
    }
};

TEST_F(IncomeFramesOnDisplayTest, TheStockOptionAndAnnuityDialogsOfTheItemSwitchShowInsideTheScreen) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] { Seed(); });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "10000.00");
    s = OpenTheWageList(s, "尚有[1]名员工没有工资信息", 1);

    s = SwitchTo("股票期权行权收入", "股票期权行权收入");
    const std::string income = AddInTheList("股票期权行权收入", "frm_gpqqxq");
    ASSERT_FALSE(income.empty()) << testkit::ScratchDir::read(state_);
    CheckTheDialog(income, "股票期权行权收入 新增", "income_gpqqxq_add");

    // The person first (an exercise needs the person's document type), then
    // the exercise of the new income: its own 添加.
    TypeInto(income, "edtEdtXM", "张三");
    EXPECT_TRUE(display_.Key("Return"));
    Await("the person chosen", [&](const WidgetState& st) {
        auto f = st.Widget("edtEdtZZHM", income);
        return f && f->text == "110101199001011237";
    });
    s = ClickUntil(Now().Widget("btnAdd", income), "添加 of the exercises",
                   [](const WidgetState& st) { return st.Window("frm_gpqqxq_mx").has_value() || BoxShows(st); });
    if (!s.Window("frm_gpqqxq_mx")) {
        // A person is asked for first: 张三 is taken.
        ADD_FAILURE() << "添加 of the exercises said something\n" << testkit::ScratchDir::read(state_);
        AnswerBoxes();
    } else {
        auto save = s.Widget("btnSave", "frm_gpqqxq_mx");
        if (save) Settled(*save);
        CheckTheDialog("frm_gpqqxq_mx", "个人股票期权行权收入", "income_gpqqxq_mx");
        // 1,000 shares at a market price of 12.5 and an exercise price of 10:
        // the exercise's income follows the last figure typed, and 确定 takes
        // the exercise into the income's list.
        TypeInto("frm_gpqqxq_mx", "edtGPMC", "华信科技");
        TypeInto("frm_gpqqxq_mx", "edtGPDM", "600001");
        TypeInto("frm_gpqqxq_mx", "edtGPQQXQGPMGJG", "12.5");
        TypeInto("frm_gpqqxq_mx", "edtGPQQZFMGSQJG", "10");
        TypeInto("frm_gpqqxq_mx", "edtGPQQGPSL", "1000");
        EXPECT_TRUE(display_.Key("Tab"));
        s = Await("the exercise's income", [](const WidgetState& st) {
            auto f = st.Widget("edtBCXQSR", "frm_gpqqxq_mx");
            return f && f->text == "2500.00";
        });
        KeepPart(Picture("income_gpqqxq_mx_typed"), s.Window("frm_gpqqxq_mx")->rect, "income_gpqqxq_mx_typed_window");
        CloseTheDialog("frm_gpqqxq_mx", "个人股票期权行权收入");
    }
    CloseTheDialog(income, "股票期权行权收入 新增");

    for (const auto& [entry, widget, picture] :
         {std::tuple<const char*, const char*, const char*>{"全年一次性奖金收入", "frm_qnjj", "income_qnjj_add"},
          {"2014年前企业年金（企业缴纳部分）", "frm_qynj", "income_qynj_add"},
          {"年金（领取）收入", "frm_njlq", "income_njlq_add"}}) {
        s = SwitchTo(entry, entry);
        const std::string dialog = AddInTheList(entry, widget);
        ASSERT_FALSE(dialog.empty()) << entry << "\n" << testkit::ScratchDir::read(state_);
        CheckTheDialog(dialog, std::string(entry) + " 新增", picture);
        CloseTheDialog(dialog, std::string(entry) + " 新增");
    }

    // The non-wage incomes share one list: 修改 on 张三's auction income
    // opens the auction frame, whose voucher answer decides the rate and
    // whether the cost value is entered.
    s = SwitchTo("非工资薪金收入", "非工资薪金收入");
    const QRect grid = s.Widget("vstMain", "frm_MainFrame")->rect;
    std::string auction;
    for (int y : {54, 38, 30, 70}) {
        EXPECT_TRUE(display_.Click(grid.left() + 160, grid.top() + y));
        s = ClickUntil(Now().Widget("btn_Modify", "frm_MainFrame"), "修改 of the auction income",
                       [](const WidgetState& st) { return !DialogOf(st, "rbYES").empty() || BoxShows(st); });
        auction = DialogOf(s, "rbYES");
        if (!auction.empty()) break;
        CloseBoxes();
    }
    ASSERT_FALSE(auction.empty()) << testkit::ScratchDir::read(state_);
    Settled(*Now().Widget("btnSave", auction));
    s = Now();
    EXPECT_FALSE(s.Widget("edtEdtCCYZ", auction)->flag) << "the cost value is entered only with a voucher";
    EXPECT_FALSE(s.Widget("edtEdtJMSE", auction)->flag) << "the auction's reduction is not entered";
    CheckTheDialog(auction, "财产拍卖所得 编辑", "income_pmsd_change");
    s = ClickUntil(s.Widget("rbYES", auction), "是 of the voucher question", [&](const WidgetState& st) {
        auto cost = st.Widget("edtEdtCCYZ", auction);
        auto rate = st.Widget("cbbEdtSL", auction);
        return cost && cost->flag && rate && rate->text == "20.00";
    });
    KeepPart(Picture("income_pmsd_voucher"), s.Window(auction)->rect, "income_pmsd_voucher_window");
    CloseTheDialog(auction, "财产拍卖所得 编辑");
}

}  // namespace

// The wage list's 更多操作 → 自定义显示列 opens the column settings dialog
// inside the screen: its 上移, 下移, 重置, 确定 and 取消 lie in the dialog and
// apart from each other; Escape without a change closes it without a
// question. Pictured: income_column_set.
TEST_F(IncomeFramesOnDisplayTest, TheWageListsColumnSettingsShowTheirButtonsApartAndEscapeClosesThem) {
    WidgetState s = OpenWithholdingChannel("cellIncomeFill", [this] { Seed(); });
    s = CloseTheFirstNotice();
    s = OpenTheIncomeForms(s, "10000.00");
    s = OpenTheWageList(s, "尚有[1]名员工没有工资信息", 1);
    auto entry = [](const ProbeEntry& e) { return e.kind == 'A' && e.text == "自定义显示列"; };
    s = ClickUntil(s.Widget("btn_Advance", "frm_MainFrame"), "更多操作",
                   [&entry](const WidgetState& st) { return st.Find(entry).has_value(); });
    s = ClickUntil(s.Find(entry), "自定义显示列", [](const WidgetState& st) {
        return st.Window("frmColumnSet").has_value() && st.Widget("btnCancel", "frmColumnSet");
    });
    s = Await("the dialog's list", [](const WidgetState& st) {
        return st.Widget("vstColumns", "frmColumnSet").has_value() && st.Widget("btnReset", "frmColumnSet");
    });
    const QRect dialog = s.Window("frmColumnSet")->rect;
    std::vector<std::pair<std::string, QRect>> buttons;
    for (const char* name : {"btnUP", "btnDown", "btnReset", "btnOK", "btnCancel"}) {
        auto b = s.Widget(name, "frmColumnSet");
        ASSERT_TRUE(b) << name << " is not in sight";
        EXPECT_TRUE(dialog.contains(b->rect)) << name << " at " << shelltest::RectText(b->rect) << " leaves the dialog "
                                              << shelltest::RectText(dialog);
        for (const auto& [other, rect] : buttons)
            EXPECT_FALSE(b->rect.intersects(rect)) << name << " lies over " << other;
        buttons.emplace_back(name, b->rect);
    }
    CheckTheDialog("frmColumnSet", "自定义显示列", "income_column_set", {"btnReset", "btnOK", "btnCancel"});
    ASSERT_TRUE(display_.Key("Escape"));
    s = Await("the dialog closed", [](const WidgetState& st) { return !st.Window("frmColumnSet"); });
    EXPECT_FALSE(BoxShows(s)) << "a question came without a change";
}
