// The income lists' query-condition frames in the running lists: each list
// shows its kind's frame above the grid, and "查询" reloads the grid with the
// frame's conditions (work number, name, ID type and number, country, income
// item, securities account); "－请选择－" stands for no condition, and a
// country searched before does not stay in the condition once the box asks
// for none.
#include <gtest/gtest.h>

#include <functional>

#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"
#include "subapp/views/sheafview/incomemodes/income_search_frames.h"

namespace {

using incometest::IncomeViewTest;
using sheafview::incomemodes::TFrmWJCX;
using sheafview::incomemodes::TIncomeSearchFrame;

class IncomeSearchTest : public IncomeViewTest {
protected:
    void SetUp() override {
        IncomeViewTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this check keeps
        // the rows below from being inserted into a half-built fixture.
        if (HasFatalFailure()) return;
        // Three residents with a wage row each, two of them with labour
        // remuneration and restricted shares too.
        AddPeopleWithWages(3);
        // P0003 gets neither of these rows, so the labour and share lists hold two people and a
        // search has one to leave out.
        Row("FGZXJB", "L1", "P0001", "0401");
        Row("FGZXJB", "L2", "P0002", "0401");
        Row("XSGZRSDB", "X1", "P0001", "0904", "ZQZH", "A10001");
        Row("XSGZRSDB", "X2", "P0002", "0904", "ZQZH", "B20002");
        // Two foreigners of different countries with a foreigners' wage row.
        auto zzlx = svcbase::GetZZLXCodeDict();
        // The first of the foreigners' ID types.
        const std::string foreignTypes = zzlx->GetNameListB();
        // The name list holds one name a line. The cut is at the first CR or LF; with a single
        // name find_first_of gives npos and substr takes the whole text.
        passport = zzlx->NameToCode(foreignTypes.substr(0, foreignTypes.find_first_of("\r\n")));
        ASSERT_FALSE(passport.empty());
        auto gj = svcbase::GetGJDQCodeDict();
        usa = gj->CodeToName("840");
        japan = gj->CodeToName("392");
        ASSERT_FALSE(usa.empty());
        ASSERT_FALSE(japan.empty());
        // The people must be stored before their wage rows, because Row copies the personal
        // columns from NSRJCXXZB.
        Foreigner("F1", "JOHN SMITH", "E1000001", "840");
        Foreigner("F2", "TARO YAMADA", "E2000002", "392");
        Row("WJRYXJMXB", "J1", "F1", "0102");
        Row("WJRYXJMXB", "J2", "F2", "0102");
    }

    void Foreigner(const std::string& nsrid, const std::string& xm, const std::string& zzhm, const std::string& gj) {
        // nsrid is bound twice, for NSRID and for GH, so both columns hold the same text, for
        // example "F1".
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, GH, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, LXDH, GXSJ, GXBZ) "
             "VALUES(7, ?, ?, ?, ?, ?, ?, 1, 1, 0, 0, '13800000000', '2024-02-01 10:00:00', 1)",
             {nsrid, nsrid, passport, zzhm, xm, gj});
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(7, ?, '202401', '999999', 0, 0, 1, 0, -1)",
             {nsrid});
    }

    // An income row of the month in a table, with one more column when given.
    void Row(const std::string& table, const std::string& wyid, const std::string& nsrid, const std::string& sdxm,
             const std::string& column = "", const std::string& value = "") {
        const std::string extra = column.empty() ? "" : ", " + column;
        const std::string extraValue = column.empty() ? "" : ", ?";
        // The values must follow the order of the question marks in the SQL: WYID, SDXM, the
        // optional column, then the NSRID of the WHERE clause. Row X1 binds "X1", "0904",
        // "A10001", "P0001"; pushing nsrid earlier would put it into the optional column.
        dormath::Params params{wyid, sdxm};
        if (!column.empty()) params.push_back(value);
        params.push_back(nsrid);
        // INSERT ... SELECT adds nothing and raises no error when the person is not there, so a
        // mistyped nsrid shows up later as a missing grid row. Table and column names cannot be
        // bound and are joined into the text; the callers pass literals.
        Exec("INSERT INTO " + table +
                 "(KJYWRID, WYID, NSRID, GH, XM, ZZLX, ZZHM, SDXM, SDYF, KJYF, QSRQ, ZZRQ, BBLB, SRE, SRE_CJ, FYKCBZ, "
                 "YNSE, CBBZ, XZCS, SJLY" + extra +
                 ") SELECT 7, ?, NSRID, GH, XM, ZZLX, ZZHM, ?, '202402', '202403', '2024-02-01', '2024-02-29', "
                 "'SB0603', 10000, 10000, 5000, 0, 0, 0, 0" + extraValue +
                 " FROM NSRJCXXZB WHERE KJYWRID = 7 AND NSRID = ?",
             params);
    }

    // The list of the code; the restricted-share list through its own export.
    sheafview::income::TFrmIncomeNormalBase* OpenList(const std::string& code) {
        return code == "101-02-02-00-00" ? Open(code, &sheafview::income::ShowXSGView) : Open(code);
    }

    // Null without a controller, and also when the search frame is of another class, so callers
    // assert on the result before using it.
    TIncomeSearchFrame* Frame() {
        return controller() ? qobject_cast<TIncomeSearchFrame*>(controller()->SearchFrame()) : nullptr;
    }
    // The names in the grid, in its order.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& row : grid()->DataList) {
            auto item = svc::QueryIntf<svc::ITaxItem>(row);
            // A row that is no ITaxItem becomes "?" instead of being skipped, so it still breaks
            // the comparison with the expected names.
            out.push_back(item ? item->GetXM() : "?");
        }
        return out;
    }

public:
    // Public because the fill functions reach these through an IncomeSearchTest pointer, which
    // protected access would not allow from the class TEST_F derives.
    std::string passport, usa, japan;
};

using TFill = std::function<void(TIncomeSearchFrame*, IncomeSearchTest*)>;

// ASSERT macros need a function returning void. A failure here leaves just this helper; the caller
// carries on with the failure recorded.
void SetEdit(viewfw::TITSEdit* e, const std::string& text) {
    ASSERT_NE(e, nullptr);
    e->setText(QString::fromStdString(text));
}
void SetCombo(viewfw::TITSComboBox* c, const std::string& text) {
    ASSERT_NE(c, nullptr);
    const int i = c->findText(QString::fromStdString(text));
    // findText gives -1 for a missing text, and setCurrentIndex(-1) would silently deselect
    // instead of choosing the entry.
    ASSERT_GE(i, 0) << text;
    c->setCurrentIndex(i);
}

struct SearchCase {
    const char* what;
    const char* code;          // the five-part menu code
    const char* frameClass;
    TFill fill;
    std::vector<std::string> names;  // the rows "查询" leaves, in order
};

// Each case opens its list afresh, fills the frame, searches and compares the names left. The name
// case types " P0003 " and still finds 员工P0003, so surrounding blanks are dropped and part of a
// name is enough.
TEST_F(IncomeSearchTest, EachListFiltersItsGridByItsFramesConditions) {
    const SearchCase cases[] = {
        {"normal wages, nothing set", "101-02-01-01-00", "sheafview::incomemodes::TFrmZCGZCX",
         [](TIncomeSearchFrame*, IncomeSearchTest*) {}, {"员工P0001", "员工P0002", "员工P0003"}},
        {"normal wages by work number", "101-02-01-01-00", "sheafview::incomemodes::TFrmZCGZCX",
         [](TIncomeSearchFrame* f, IncomeSearchTest*) { SetEdit(f->edtEdtGH, "P0002"); }, {"员工P0002"}},
        {"normal wages by part of the name", "101-02-01-01-00", "sheafview::incomemodes::TFrmZCGZCX",
         [](TIncomeSearchFrame* f, IncomeSearchTest*) { SetEdit(f->edtEdtXM, " P0003 "); }, {"员工P0003"}},
        {"normal wages by ID number", "101-02-01-01-00", "sheafview::incomemodes::TFrmZCGZCX",
         [](TIncomeSearchFrame* f, IncomeSearchTest*) { SetEdit(f->edtEdtZZHM, "110101199001010001"); },
         {"员工P0001"}},
        {"normal wages by ID type", "101-02-01-01-00", "sheafview::incomemodes::TFrmZCGZCX",
         [](TIncomeSearchFrame* f, IncomeSearchTest*) { SetCombo(f->cbbEdtZZLX, "居民身份证"); },
         {"员工P0001", "员工P0002", "员工P0003"}},
        {"normal wages, a name nobody has", "101-02-01-01-00", "sheafview::incomemodes::TFrmZCGZCX",
         [](TIncomeSearchFrame* f, IncomeSearchTest*) { SetEdit(f->edtEdtXM, "无此人"); }, {}},
        {"labour remuneration by name", "101-02-01-11-01", "sheafview::incomemodes::TFrmFGZCX",
         [](TIncomeSearchFrame* f, IncomeSearchTest*) { SetEdit(f->edtEdtXM, "P0002"); }, {"员工P0002"}},
        {"foreigners' wages by country", "101-02-01-02-00", "sheafview::incomemodes::TFrmWJCX",
         [](TIncomeSearchFrame* f, IncomeSearchTest* t) {
             // The country box is reached through TFrmWJCX, so the frame is cast first; a
             // different frame class gives null and ends the fill.
             auto* w = qobject_cast<TFrmWJCX*>(f);
             ASSERT_NE(w, nullptr);
             w->edtGJ->setFocus();
             SetEdit(w->edtGJ, t->japan);
         },
         {"TARO YAMADA"}},
        {"foreigners' wages, a country of no name", "101-02-01-02-00", "sheafview::incomemodes::TFrmWJCX",
         [](TIncomeSearchFrame* f, IncomeSearchTest*) {
             auto* w = qobject_cast<TFrmWJCX*>(f);
             ASSERT_NE(w, nullptr);
             // A country the dictionary does not know sets no condition, so both foreigners stay
             // listed. An unknown person's name, by contrast, empties the grid.
             w->edtGJ->setFocus();
             SetEdit(w->edtGJ, "没有这个国家");
         },
         {"JOHN SMITH", "TARO YAMADA"}},
        {"restricted shares by securities account", "101-02-02-00-00", "sheafview::incomemodes::TFrmXSGCX",
         [](TIncomeSearchFrame* f, IncomeSearchTest*) { SetEdit(f->edtEdtZQZHH, "B20002"); }, {"员工P0002"}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's window goes before the next list opens. The pointer is cleared at
        // once, so nothing is left dangling if opening fails and the ASSERT returns.
        delete window;
        window = nullptr;
        ASSERT_NE(OpenList(c.code), nullptr) << answer;
        TIncomeSearchFrame* f = Frame();
        ASSERT_NE(f, nullptr) << "no query frame above the list " << ::testing::PrintToString(Said());
        // className() returns a char pointer; wrapping the other side in std::string compares the
        // text, not the addresses.
        EXPECT_EQ(f->metaObject()->className(), std::string(c.frameClass));
        // "展开查询条件" shows it above the grid.
        window->btn_Find->Click();
        // isVisibleTo asks whether the frame would show if the window did, so the check holds
        // without showing the window here.
        EXPECT_TRUE(f->isVisibleTo(window));
        c.fill(f, this);
        f->btnSearch->Click();
        // Lets events posted by the click run before the grid is read.
        QApplication::processEvents();
        EXPECT_EQ(Names(), c.names);
    }
}

TEST_F(IncomeSearchTest, ACountrySearchedBeforeDoesNotStayOnceTheBoxAsksForNone) {
    ASSERT_NE(Open("101-02-01-02-00"), nullptr) << answer;
    auto* f = qobject_cast<TFrmWJCX*>(Frame());
    ASSERT_NE(f, nullptr);
    f->edtGJ->setFocus();
    f->edtGJ->setText(QString::fromStdString(usa));
    f->btnSearch->Click();
    // Proves that the country condition was in force; otherwise the full list at the end would
    // show nothing about its removal.
    EXPECT_EQ(Names(), std::vector<std::string>{"JOHN SMITH"});
    // Emptied again: the prompt comes back and both countries are listed.
    f->edtGJ->setText(QString());
    // Called directly, so the step does not depend on the focus really moving away. The prompt has
    // to be back before the search, since it is the state in which the box asks for no country.
    f->LeaveCountry();
    ASSERT_TRUE(f->ShowsPrompt());
    f->btnSearch->Click();
    EXPECT_EQ(Names(), (std::vector<std::string>{"JOHN SMITH", "TARO YAMADA"}));
}

TEST_F(IncomeSearchTest, TheFrameSpansTheSearchPanelAsItsWidthChanges) {
    ASSERT_NE(Open("101-02-01-01-00"), nullptr) << answer;
    TIncomeSearchFrame* f = Frame();
    ASSERT_NE(f, nullptr);
    // Qt holds back resize events for hidden widgets, so the window is shown before the panel is
    // resized.
    window->show();
    window->btn_Find->Click();
    QWidget* panel = f->parentWidget();
    // 1500 then 900 makes the second step a shrink, which a frame that merely grows would fail.
    // The width is read straight after resize, with no event loop turn between.
    for (int width : {1500, 900}) {
        panel->resize(width, panel->height());
        EXPECT_EQ(f->width(), width);
    }
}

TEST_F(IncomeSearchTest, ResetEmptiesTheConditionsAndTheNextSearchListsEveryRow) {
    ASSERT_NE(Open("101-02-01-01-00"), nullptr) << answer;
    TIncomeSearchFrame* f = Frame();
    ASSERT_NE(f, nullptr);
    f->edtEdtXM->setText(QStringLiteral("P0001"));
    f->btnSearch->Click();
    // One row first, so that the three rows after the reset can come from nothing but the emptied
    // condition.
    EXPECT_EQ(Names().size(), 1u);
    f->btnClear->Click();
    EXPECT_TRUE(f->edtEdtXM->text().isEmpty());
    f->btnSearch->Click();
    EXPECT_EQ(Names().size(), 3u);
}

TEST_F(IncomeSearchTest, TheResidentsReportSearchesByTheChosenIncomeItem) {
    ASSERT_NE(Open("101-02-01-13-00"), nullptr) << answer;
    TIncomeSearchFrame* f = Frame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->metaObject()->className(), std::string("sheafview::incomemodes::TFrmBZCX2"));
    SetCombo(f->cbbEdtSDXM, "劳务报酬所得");
    f->btnSearch->Click();
    // Checks the condition handed to the manager, not the grid: the chosen name must arrive as its
    // code, here "0401", the same code the labour rows carry.
    auto cond = controller()->Manager()->GetQueryCondition();
    ASSERT_TRUE(cond);
    EXPECT_EQ(cond->GetSDXM(), "0401");
    // The prompt line asks for no income item.
    f->cbbEdtSDXM->setCurrentIndex(0);
    f->btnSearch->Click();
    // The condition is fetched again after the second search, so the check does not rest on the
    // object read before.
    EXPECT_EQ(controller()->Manager()->GetQueryCondition()->GetSDXM(), "");
}

}  // namespace
