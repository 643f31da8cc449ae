// The taxpayer list's search panel offscreen: what the clerk sets in the
// panel reaches the manager's query condition, 查询 lists only the matching
// persons, 重置 brings every person back, and the foreign list's nationality
// edit counts as no choice while it shows its hint.
#include <gtest/gtest.h>

#include <QDate>
#include <QTest>
#include <algorithm>
#include <functional>

#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/nsr/tests/nsr_view_fixture.h"

namespace {

using nsrviewtest::NsrViewTest;
using Names = std::vector<std::string>;

// Checks the search panel from its controls through the manager's query condition to the listed
// rows. Persons are written straight into the two tables, with the fields a search can ask for
// under the test's control. Names of ID types, countries and states come from the code
// dictionaries, so they match what the combos offer. A test sets the controls, presses 查询 and then
// compares the rows, the count label and the condition; setting a control alone is not expected to
// change the list. The last test measures the layout of the open panel instead.
class NsrSearchViewTest : public NsrViewTest {
protected:
    // The defaults describe a domestic employee of normal status who holds no shares. Tests fill
    // the fields by position, so their order is part of every call.
    struct Searched {
        std::string nsrid, gh, xm, zzlx, zzhm, gj;
        int nsrzt = 0, sfgd = 0, sfgy = 1, sfcj = 0, sfjwry = 0;
        std::string gxsj;
    };
    void AddSearched(const Searched& p) {
        // The columns are not in the order of the struct: the name comes after the ID number here.
        // The values have to follow the question marks.
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, GH, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, LXDH, SFCJ, GXSJ, "
             "GXBZ) VALUES(7, ?, ?, ?, ?, ?, ?, 1, ?, 0, 0, '13800000000', ?, ?, 1)",
             {p.nsrid, p.gh, p.zzlx, p.zzhm, p.xm, p.gj, int64_t(p.sfjwry), int64_t(p.sfcj), p.gxsj});
        // Status, shareholder and employee are kept in this second table, tied to the first by the
        // same KJYWRID and NSRID. The value sfcj goes into both tables, as SFCJ there and as
        // SFCJLSGL here.
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(7, ?, '202401', '999999', ?, ?, ?, ?, -1)",
             {p.nsrid, int64_t(p.sfcj), int64_t(p.sfgd), int64_t(p.sfgy), int64_t(p.nsrzt)});
    }
    // Gives one line of a text list, counted from 0. For "a\r\nb\r\n" and 1 the start moves to 3,
    // the cut gives "b\r" and the carriage return is dropped, leaving "b". A last line without a
    // line break is taken up to the end.
    static std::string Line(const std::string& list, int at) {
        size_t from = 0;
        for (int i = 0; i < at; ++i) from = list.find('\n', from) + 1;
        std::string line = list.substr(from, list.find('\n', from) - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    static void Choose(viewfw::TITSComboBox* combo, const std::string& name) {
        // findText gives -1 for a name the combo does not have. The assertion then leaves this
        // helper only, and the calling test goes on with a failure noted.
        const int at = combo->findText(QString::fromStdString(name));
        ASSERT_GE(at, 0) << name << " is not offered by " << combo->objectName().toStdString();
        combo->SetItemIndex(at);
    }
    // Sorted by UTF-8 bytes, so expected names have to be written in that order: 张三, 张小明, 李四.
    Names SortedRows() {
        Names names = RowNames();
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(NsrSearchViewTest, TheConditionsSetInThePanelListOnlyTheMatchingPersons) {
    auto zzlx = svcbase::GetZZLXCodeDict();
    auto gjdq = svcbase::GetGJDQCodeDict();
    auto nsrzt = svcbase::GetNSRZTCodeDict();
    // The first two domestic ID types, whichever the dictionary holds, so that one person can
    // differ from the others in the type.
    const std::string idCard = Line(zzlx->GetDomesticNames(), 0), otherId = Line(zzlx->GetDomesticNames(), 1);
    ASSERT_FALSE(otherId.empty());
    // A missing entry becomes an empty string here; the assertions on the names stop the test
    // before empty names are searched for.
    const std::string idCardCode = zzlx->GetCodeByName(idCard).value_or(""),
                      otherIdCode = zzlx->GetCodeByName(otherId).value_or("");
    const std::string china = gjdq->GetNameByCode("156").value_or(""), hongKong = gjdq->GetNameByCode("344").value_or("");
    ASSERT_FALSE(china.empty());
    ASSERT_FALSE(hongKong.empty());
    const std::string normal = nsrzt->GetNameByCode("0").value_or(""), departed = nsrzt->GetNameByCode("1").value_or("");
    ASSERT_FALSE(departed.empty());
    const std::string yes = "是", no = "否";

    // The three persons are chosen so that single conditions tell them apart: the second differs
    // in status, shares, employment and sfcj, the third in ID type and nationality, and each was
    // updated in another month.
    AddSearched({"A", "001", "张三", idCardCode, "110101199001011237", "156", 0, 0, 1, 0, 0, "2024-01-10 09:00:00"});
    AddSearched({"B", "002", "张小明", idCardCode, "110101199002021230", "156", 1, 1, 0, 1, 0, "2024-02-15 09:00:00"});
    AddSearched({"C", "013", "李四", otherIdCode, "H60123456", "344", 0, 0, 1, 0, 0, "2024-03-20 09:00:00"});
    ASSERT_TRUE(OpenView());
    view->btnSearchClick();
    EXPECT_FALSE(view->pnlSearchArea->isHidden());
    // Opening the panel filters nothing; everyone is still listed.
    EXPECT_EQ(SortedRows(), (Names{"张三", "张小明", "李四"}));

    using View = sheafview::TfrmNsrManager;
    // Each case sets some controls and names the persons expected, in sorted order. The lambdas
    // hold the local names by reference, so the table must not outlive this function. "01" is part
    // of 001 and 013 but not of 002.
    const struct Case {
        const char* what;
        std::function<void(View*)> set;
        Names listed;
    } cases[] = {
        {"part of the work number", [](View* v) { v->edtGH_search->setText("01"); }, {"张三", "李四"}},
        {"part of the name, blanks trimmed", [](View* v) { v->edtXM_search->setText(" 张 "); }, {"张三", "张小明"}},
        {"ID type", [&](View* v) { Choose(v->cbxZZLX_search, otherId); }, {"李四"}},
        {"part of the ID number", [](View* v) { v->edtZZHM_search->setText("1990020"); }, {"张小明"}},
        {"nationality", [&](View* v) { Choose(v->cbxGJ_search, hongKong); }, {"李四"}},
        {"person status", [&](View* v) { Choose(v->cbxNSRZT_search, departed); }, {"张小明"}},
        {"orphan, disabled, martyr's family or old", [&](View* v) { Choose(v->cbxSFJCLSGL_search, yes); }, {"张小明"}},
        {"shareholder", [&](View* v) { Choose(v->cbxSFGDTZZ_search, yes); }, {"张小明"}},
        {"no shareholder", [&](View* v) { Choose(v->cbxSFGDTZZ_search, no); }, {"张三", "李四"}},
        {"no employee", [&](View* v) { Choose(v->cbxSFGY_search, no); }, {"张小明"}},
        {"updated from", [](View* v) { v->dtGXSJ_Q->SetDate(QDate(2024, 2, 1)); }, {"张小明", "李四"}},
        {"updated until", [](View* v) { v->dtGXSJ_Z->SetDate(QDate(2024, 2, 28)); }, {"张三", "张小明"}},
        {"updated within",
         [](View* v) {
             // Of the updates on January 10, February 15 and March 20 only the second lies between
             // the two dates.
             v->dtGXSJ_Q->SetDate(QDate(2024, 2, 1));
             v->dtGXSJ_Z->SetDate(QDate(2024, 2, 28));
         },
         {"张小明"}},
        {"name and status together",
         [&](View* v) {
             // The conditions are joined by "and": two persons have 张 in their name, but one of
             // them has departed.
             v->edtXM_search->setText("张");
             Choose(v->cbxNSRZT_search, normal);
         },
         {"张三"}},
        {"a name nobody has", [](View* v) { v->edtXM_search->setText("王"); }, {}},
    };
    for (const Case& c : cases) {
        // The reset keeps a condition of the case before from narrowing this one.
        view->ResetQueryConditions();
        c.set(view);
        (*ui)->ClearShown();
        view->btn1->Click();   // 查询
        EXPECT_EQ(SortedRows(), c.listed) << c.what;
        // The expected count comes from the same list as the names, so a case without a match has
        // to read "共0条记录".
        EXPECT_EQ(view->lblPageRecCount->text().toStdString(), "共" + std::to_string(c.listed.size()) + "条记录")
            << c.what;
        // A search that finds nobody is no error and must not bring up a message.
        EXPECT_TRUE(Said().empty()) << c.what << ": " << (Said().empty() ? "" : Said().front());
        EXPECT_TRUE(view->Manager()->GetQueryCondition()->GetHasAdvOption()) << c.what;
    }

    // What the panel holds is what the query holds.
    view->ResetQueryConditions();
    // The blanks around the number have to be gone in the condition below.
    view->edtGH_search->setText(" 01 ");
    view->edtXM_search->setText("张");
    view->edtZZHM_search->setText("1101");
    Choose(view->cbxZZLX_search, idCard);
    Choose(view->cbxGJ_search, china);
    Choose(view->cbxNSRZT_search, departed);
    Choose(view->cbxSFGDTZZ_search, yes);
    Choose(view->cbxSFGY_search, no);
    view->dtGXSJ_Q->SetDate(QDate(2024, 2, 1));
    view->btn1->Click();
    // From here the condition itself is compared and not the rows: combos hand over codes instead
    // of the names chosen, 是 and 否 become 1 and 0, and dates take the form 2024-02-01.
    svc::Ref<svc::INsrQueryCondition> q = view->Manager()->GetQueryCondition();
    EXPECT_EQ(q->GetGH(), "01");
    EXPECT_EQ(q->GetXM(), "张");
    EXPECT_EQ(q->GetZZHM(), "1101");
    EXPECT_EQ(q->GetZZLX(), idCardCode);
    EXPECT_EQ(q->GetGJ(), "156");
    EXPECT_EQ(q->GetNSRZT(), 1);
    EXPECT_EQ(q->GetSFGD(), 1);
    EXPECT_EQ(q->GetSFGY(), 0);
    EXPECT_EQ(q->GetGXSJ_Q(), "2024-02-01");
    EXPECT_EQ(q->GetGXSJ_Z(), "") << "an empty end date is no bound";

    // 重置 empties the panel and lists everyone again.
    view->btn6->Click();
    EXPECT_TRUE(view->edtXM_search->text().isEmpty());
    EXPECT_EQ(view->cbxNSRZT_search->Text().toStdString(), "－请选择－");
    EXPECT_TRUE(view->dtGXSJ_Q->Text().isEmpty());
    // The condition is read from the manager only after 查询 has been pressed again, so it reflects
    // the emptied panel.
    view->btn1->Click();
    EXPECT_EQ(SortedRows(), (Names{"张三", "张小明", "李四"}));
    q = view->Manager()->GetQueryCondition();
    EXPECT_EQ(q->GetXM(), "");
    // No choice is -1, because 0 is a status of its own, the normal one.
    EXPECT_EQ(q->GetNSRZT(), -1);
    EXPECT_EQ(q->GetGXSJ_Q(), "");
}

TEST_F(NsrSearchViewTest, TheUpdateTimeAndEmployeeCaptionsOfTheListEndWithAnAsciiColon) {
    ASSERT_TRUE(OpenView());
    // Other captions, such as 总人数：, end with the full-width colon, so the two kinds are easily
    // mixed up when a caption is edited.
    EXPECT_EQ(view->lblGXSJ->text().toStdString(), "更新时间:");
    EXPECT_EQ(view->lblSFGY->text().toStdString(), "是否雇员:");
}

TEST_F(NsrSearchViewTest, TheForeignListsNationalityEditCountsOnlyWithANameTyped) {
    auto gjdq = svcbase::GetGJDQCodeDict();
    const std::string usa = gjdq->GetNameByCode("840").value_or(""), japan = gjdq->GetNameByCode("392").value_or("");
    ASSERT_FALSE(usa.empty());
    ASSERT_FALSE(japan.empty());
    // The 1 before the time marks the person as foreign; without it the row would not be on the
    // list opened below.
    AddSearched({"F1", "", "SMITH JOHN", "208", "P1234567", "840", 0, 0, 1, 0, 1, "2024-02-01 10:00:00"});
    AddSearched({"F2", "", "TANAKA TARO", "208", "P7654321", "392", 0, 0, 1, 0, 1, "2024-02-01 10:00:00"});
    ASSERT_TRUE(OpenView());
    view->btnForeignerClick();
    view->btnSearchClick();
    ASSERT_TRUE(view->edtGJ->isVisible());
    // The empty edit, its own hint and the placeholder of the combos must all leave the
    // nationality open, not be searched for as a name.
    for (const QString& hint : {QString(), QStringLiteral("请输入国籍(地区)名称"), QStringLiteral("－请选择－")}) {
        view->edtGJ->setText(hint);
        view->btn1->Click();
        EXPECT_EQ(view->Manager()->GetQueryCondition()->GetGJ(), "") << hint.toStdString();
        EXPECT_EQ(SortedRows(), (Names{"SMITH JOHN", "TANAKA TARO"})) << hint.toStdString();
    }
    view->edtGJ->setText(QString::fromStdString(japan));
    view->btn1->Click();
    // The typed name reaches the condition as its code.
    EXPECT_EQ(view->Manager()->GetQueryCondition()->GetGJ(), "392");
    EXPECT_EQ(RowNames(), Names{"TANAKA TARO"});
}

// Beside the foreign list's nationality edit stands a magnifier picture (no
// text the fonts may lack); clicking it puts the caret in the edit.
TEST_F(NsrSearchViewTest, TheNationalityEditHasAMagnifierPictureThatFocusesIt) {
    ASSERT_TRUE(OpenView());
    view->btnForeignerClick();
    view->btnSearchClick();
    // The picture is waited for, since the opened panel may still have to be laid out.
    ASSERT_TRUE(WaitFor([this] { return view->img3->isVisible(); }));
    EXPECT_TRUE(view->img3->text().isEmpty());
    const QImage lens = view->img3->pixmap().toImage();
    ASSERT_FALSE(lens.isNull()) << "the installation's magnifier picture is shown";
    EXPECT_EQ(lens.size(), QSize(16, 16));
    // Single pixels are probed, at places that fit the 16 by 16 picture checked above. An alpha
    // over 128 means mostly opaque.
    EXPECT_GT(qAlpha(lens.pixel(6, 2)), 128) << "the rim of the lens is drawn";
    // qGray runs from 0 for black to 255 for white, so the rim has to be dark enough to stand out
    // on a light panel.
    EXPECT_LT(qGray(lens.pixel(6, 2)), 200);
    EXPECT_EQ(qAlpha(lens.pixel(6, 6)), 0) << "the lens is open in the middle";
    EXPECT_GT(qAlpha(lens.pixel(13, 13)), 128) << "and has its handle";
    // A widget has the focus only in the active window, so the window is activated before the
    // click.
    view->activateWindow();
    QTest::mouseClick(view->img3, Qt::LeftButton, {}, QPoint(13, 13));
    EXPECT_TRUE(WaitFor([this] { return view->edtGJ->hasFocus(); }));
}

}  // namespace

// The open panel keeps every field, 查询 and 重置 inside the view at any
// width (the main window's first size leaves the view about 800 pixels):
// the fields wrap onto more lines, none lies over another, and the grid
// starts under the panel.
TEST_F(NsrSearchViewTest, TheOpenPanelWrapsItsFieldsInsideTheViewAtEveryWidth) {
    ASSERT_TRUE(OpenView());
    view->btnSearchClick();
    for (const int width : {1200, 805, 560}) {
        SCOPED_TRACE(width);
        view->resize(width, 700);
        // Waits for the layout to settle. The outcome is not used here; the checks below report
        // what is wrong if it never does.
        WaitFor([this, width] { return view->pnlSearchArea->width() <= width && view->pnlGrid->y() >= view->pnlSearchArea->geometry().bottom(); });
        QWidget* panel = view->pnlBasicSearch;
        // Direct children only, without those hidden themselves, so the geometries share one
        // coordinate system.
        std::vector<QWidget*> shown;
        for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden()) shown.push_back(w);
        // Makes sure that the fields and both buttons are among the widgets measured; a hidden one
        // would otherwise escape the checks.
        for (QWidget* name : {static_cast<QWidget*>(view->edtZZHM_search), static_cast<QWidget*>(view->cbxNSRZT_search),
                              static_cast<QWidget*>(view->btn1), static_cast<QWidget*>(view->btn6)})
            EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end()) << name->objectName().toStdString();
        // The width is that of the outer search area: a field can lie within a wider inner panel
        // and still be cut off at the view's edge.
        const QRect inside(0, 0, view->pnlSearchArea->width(), panel->height());
        for (QWidget* w : shown) {
            // Only for the failure text: a widget without an object name is reported by its label
            // text.
            const std::string n = w->objectName().isEmpty() ? (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : QString()).toStdString()
                                                           : w->objectName().toStdString();
            EXPECT_TRUE(inside.contains(w->geometry()))
                << n << " at " << w->x() << "," << w->y() << " " << w->width() << "x" << w->height() << " outside "
                << inside.width() << "x" << inside.height();
            // Overlaps count between two widgets that are not labels; a label may lie under or
            // beside its field without failing.
            for (QWidget* other : shown)
                if (other != w && other->parentWidget() == w->parentWidget() && qobject_cast<QLabel*>(w) == nullptr)
                    EXPECT_FALSE(w->geometry().intersects(other->geometry()) && qobject_cast<QLabel*>(other) == nullptr)
                        << n << " lies over " << other->objectName().toStdString();
        }
        EXPECT_GE(view->pnlGrid->y(), view->pnlSearchArea->geometry().bottom()) << "the grid starts under the panel";
    }
}
