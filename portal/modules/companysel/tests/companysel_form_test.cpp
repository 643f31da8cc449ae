// The selection form "单位选择" and the switch dialog offscreen: what they
// list and how they filter, the large list's grey hint, deleting the last
// company, the switch dialog's numbering and answer, and their pictures.
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <functional>

#include "contracts/values/func_params.h"
#include "platform/basalt/message_table.h"
#include "platform/basalt/tests/balloon_recorder.h"
#include "portal/common/guide_hook.h"

#include "platform/orvixlib/orvix_state.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_list_mgr.h"
#include "portal/modules/companysel/companysel_form.h"
#include "portal/modules/companysel/companysel_switch_form.h"
#include "portal/modules/companysel/tests/companysel_test_env.h"

using namespace keelhub;

namespace {

// Seeds three companies and hands one borrowed list manager to the forms under test. The manager
// answers GetItem usefully after a load, so the tests read it once a form was shown or after
// calling LoadCompanies themselves. Message texts are compared through shown_, which comes from
// the environment base.
class CompanySelFormTest : public companyseltest::CompanySelEnv {
protected:
    void SetUp() override {
        CompanySelEnv::SetUp();
        basalt::SetAppVerTypeCode("50");
        AddCompany("91110000000000001A", "甲公司");
        AddCompany("91110000000000002B", "O'Neil 商贸");
        AddCompany("91310000000000003C", "丙科技");
        // Built after the edition and the three companies are in place. The forms receive the raw
        // pointer, so list_ has to outlive every form a test creates.
        list_ = std::make_unique<TCompanyListMgr>("admin", "0", "", false, false, true);
    }
    void TearDown() override {
        // Released before the base tears down the environment the manager was made in.
        list_.reset();
        CompanySelEnv::TearDown();
    }
    // Returns the texts of the given column in displayed order. The column decides what comes
    // back: in the selection form 0 is the tax number and 1 the name, in the switch dialog 0 is
    // the row number and 1 the tax number.
    static std::vector<std::string> TaxNumbers(vcl::TVirtualStringTree* tree, int column) {
        std::vector<std::string> out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) out.push_back(tree->topLevelItem(i)->text(column).toStdString());
        return out;
    }
    std::unique_ptr<TCompanyListMgr> list_;
};

TEST_F(CompanySelFormTest, ListsFiltersAndLeavesTheIgnoredCompanyOut) {
    Tfrm_CompanySelect form(nullptr, "", false, list_.get());
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(TaxNumbers(form.vstCompList, 0),
              (std::vector<std::string>{"91110000000000001A", "91110000000000002B", "91310000000000003C"}));
    // Lower-case "0002b" has to match the end of 91110000000000002B, so the tax number filter
    // ignores case and accepts a part of the number.
    form.edtSbh->setText("0002b");
    form.btnQueryClick();
    EXPECT_EQ(TaxNumbers(form.vstCompList, 1), std::vector<std::string>{"O'Neil 商贸"});
    // Both filters would pick the same company, so the number is cleared first; otherwise a name
    // filter that did nothing would go unnoticed.
    form.edtSbh->clear();
    // The apostrophe has to be taken as an ordinary character of the name, and the case is ignored
    // here too.
    form.edtName->setText("o'neil");
    form.btnQueryClick();
    EXPECT_EQ(TaxNumbers(form.vstCompList, 0), std::vector<std::string>{"91110000000000002B"});
    form.reject();

    ASSERT_GT(list_->GetCount(), 0);
    // The second constructor argument is the QYID to leave out. Item 0 is 91110000000000001A, so
    // the other two companies remain.
    Tfrm_CompanySelect without(nullptr, list_->GetItem(0)->main.base.QYID.Get(), false, list_.get());
    without.show();
    QApplication::processEvents();
    EXPECT_EQ(TaxNumbers(without.vstCompList, 0),
              (std::vector<std::string>{"91110000000000002B", "91310000000000003C"}));
    without.reject();
}

// An operator whose role was given no company sees an empty list that says
// why; one that has companies sees no such word.
TEST_F(CompanySelFormTest, AnEmptyListOfARoleWithoutCompaniesSaysWhy) {
    TCompanyListMgr none("clerk", "R-EMPTY", "", false, false, true);
    Tfrm_CompanySelect empty(nullptr, "", false, &none);
    empty.show();
    QApplication::processEvents();
    EXPECT_EQ(empty.vstCompList->topLevelItemCount(), 0);
    ASSERT_TRUE(empty.lblNoCompany->isVisible());
    EXPECT_NE(empty.lblNoCompany->text().toStdString().find("角色没有分配企业"), std::string::npos);
    // geometry() is relative to the parent widget, so the comparison holds as long as the label
    // and the tree share one parent.
    EXPECT_TRUE(empty.vstCompList->geometry().contains(empty.lblNoCompany->geometry()));
    empty.reject();

    Tfrm_CompanySelect listed(nullptr, "", false, list_.get());
    listed.show();
    QApplication::processEvents();
    EXPECT_EQ(listed.vstCompList->topLevelItemCount(), 3);
    EXPECT_FALSE(listed.lblNoCompany->isVisible());
    listed.reject();
}

// The third constructor argument turns on the large-list mode. There the hint is the edit's real
// text, so the query has to recognise it: taken literally it would match none of the three tax
// numbers.
TEST_F(CompanySelFormTest, TheLargeListsGreyHintIsNoFilter) {
    Tfrm_CompanySelect form(nullptr, "", true, list_.get());
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.edtSbh->text().toStdString(), "输入税号或税号末6位");
    form.btnQueryClick();
    EXPECT_EQ(form.vstCompList->topLevelItemCount(), 3);
    form.reject();
}

TEST_F(CompanySelFormTest, TheLastCompanyCannotBeDeleted) {
    // The delete column is expected with this frame code and the add button switched on. The code
    // is not part of the form, so it is set before the form is built and put back to A01 at the
    // end.
    orvix::SetFrameAppCode("A02");
    Tfrm_CompanySelect form(nullptr, "", false, list_.get());
    form.SetShowAddButton(true);
    form.show();
    QApplication::processEvents();
    ASSERT_GE(form.DeleteColumn(), 0);
    EXPECT_EQ(form.vstCompList->topLevelItem(0)->text(form.DeleteColumn()).toStdString(), "删除");
    // The filter leaves one listed row while the store still holds three companies. DeleteRow
    // refuses on that single row, and the row's record has to stay in the store.
    form.edtSbh->setText("0003C");
    form.btnQueryClick();
    ASSERT_EQ(form.vstCompList->topLevelItemCount(), 1);
    form.DeleteRow(0);
    EXPECT_EQ(shown_, std::vector<std::string>{"已经是最后一家企业，不能删除！"});
    // Scalar answers "<no row>" when the query finds nothing, so inequality proves that the record
    // still exists.
    EXPECT_NE(Scalar("SELECT QYID FROM Orvix_QYKZXX WHERE QYSBH=?", {"91310000000000003C"}), "<no row>");
    form.reject();
    orvix::SetFrameAppCode("A01");
}

TEST_F(CompanySelFormTest, ARealNameCellShowsItsEntriesInTheBalloonBelowTheCursor) {
    // The setting is written before the form is created, because the real-name column must already
    // exist when the test asks for its index.
    dir_.write("SysConfig.ini", "[individuation]\r\nShowSMXX=1\r\n");
    Tfrm_CompanySelect form(nullptr, "", false, list_.get());
    form.show();
    QApplication::processEvents();
    ASSERT_GE(form.RealNameColumn(), 0);
    // Entries are keyed by tax number, not by row. This one belongs to the second row,
    // 91110000000000002B, and the first row stays without entries for the closing case below.
    form.RealNames()["91110000000000002B"] = {TSMRZXX{"", "Y", "", "张三丰", "办税员", "13812345678"}};
    basalttest::BalloonRecorder balloons;
    // References rather than copies, so that they follow what the recorder gathers after this
    // point.
    const std::vector<basalt::BalloonRequest>& shown = balloons.shown;
    const int& closed = balloons.closed;
    // Read before the click, since the balloon is placed from the cursor: same x, and y ten pixels
    // lower.
    const QPoint cursor = QCursor::pos();
    // Emitting the signal directly reaches the form's click handling without a real mouse event,
    // and so without moving the cursor.
    emit form.vstCompList->itemClicked(form.vstCompList->topLevelItem(1), form.RealNameColumn());
    ASSERT_EQ(shown.size(), 1u);
    // The heading masks personal data: 张三丰 loses its middle character, and 13812345678 keeps its
    // first three and last four digits, giving 138****5678.
    EXPECT_EQ(shown[0].heading, "办税员：张*丰 138****5678");
    EXPECT_EQ(shown[0].iconKind, 2);
    EXPECT_EQ(shown[0].x, cursor.x());
    EXPECT_EQ(shown[0].y, cursor.y() + 10);
    // A company without entries closes it.
    emit form.vstCompList->itemClicked(form.vstCompList->topLevelItem(0), form.RealNameColumn());
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(closed, 1);
    form.reject();
}

TEST_F(CompanySelFormTest, PictureShowsTheListInsideTheFormWithItsRowsAndHeader) {
    Tfrm_CompanySelect form(nullptr, "", false, list_.get());
    form.show();
    QApplication::processEvents();
    EXPECT_LE(form.width(), 650);
    const QRect tree = form.vstCompList->geometry();
    EXPECT_TRUE(QRect(QPoint(0, 0), form.pnl_client->size()).contains(tree)) << tree.x() << "," << tree.width();
    QImage picture = form.vstCompList->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    const int header = form.vstCompList->header()->height();
    // visualItemRect counts from the top of the viewport, which starts below the header, while the
    // grabbed picture includes the header. The header height is therefore added: a row centre at
    // 30 under a header of 24 is read at pixel 54.
    const int row = form.vstCompList->visualItemRect(form.vstCompList->topLevelItem(1)).center().y() + header;
    // The second (odd) row is painted light grey at its right end, past the text.
    const int x = form.vstCompList->columnWidth(0) + form.vstCompList->columnWidth(1) - 4;
    EXPECT_EQ(QColor(picture.pixel(x, row)), QColor(0xF5, 0xF5, 0xF5));
    // The header band has the form's header colour (0xFFF2E4 as BGR).
    EXPECT_EQ(QColor(picture.pixel(x, 2)), QColor(0xE4, 0xF2, 0xFF));
    // Both texts of the first row lie inside the tree.
    EXPECT_LE(form.vstCompList->columnWidth(0) + form.vstCompList->columnWidth(1), tree.width() + 1);
    form.reject();
}

// Gives the switch dialog an agent that answers from memory, filled with copies of the three
// seeded companies. The dialog's own work (leaving a company out, numbering, sorting, answering)
// is thus checked apart from any real query.
class AdvSwitchTest : public CompanySelFormTest {
protected:
    void SetUp() override {
        CompanySelFormTest::SetUp();
        agent_ = std::make_unique<TestAgent>();
        // No form has been shown yet, so the list must be loaded explicitly before its items can
        // be copied.
        ASSERT_TRUE(list_->LoadCompanies());
        ASSERT_EQ(list_->GetCount(), 3);
        for (int i = 0; i < list_->GetCount(); ++i) agent_->rows.push_back(list_->GetItem(i)->main);
    }
    // The main entity's companies as the dialog asks for them.
    class TestAgent : public TAccountIngImp {
    public:
        TestAgent() : TAccountIngImp("") {}
        bool QueryCompanies(const std::string& tax, const std::string& name,
                            std::vector<portal::TCompanyMainInfo>& out) override {
            // The answer replaces what the caller passed in. A company matches when both filters
            // accept it; an empty filter accepts every company, and the comparison is
            // case-sensitive, unlike the selection form's.
            out.clear();
            for (const auto& r : rows)
                if ((tax.empty() || r.base.QYSBH.Get().find(tax) != std::string::npos) &&
                    (name.empty() || r.base.QYMC.Get().find(name) != std::string::npos))
                    out.push_back(r);
            return true;
        }
        std::vector<portal::TCompanyMainInfo> rows;
    };
    void TearDown() override {
        // The parameter holds a plain pointer to the agent, so it is cleared before the agent is
        // destroyed; the other order would leave it pointing at freed memory.
        company_.setObjectParameter("GRDLXX", nullptr);
        agent_.reset();
        CompanySelFormTest::TearDown();
    }
    std::unique_ptr<TestAgent> agent_;
};

TEST_F(AdvSwitchTest, TheIgnoredCompanyIsLeftOutAndRowsAreRenumbered) {
    TfrmAdvSwitchCompay form(nullptr, agent_.get());
    // Must be set before show(), which fills the list. Leaving out item 1 keeps the first and
    // third companies, and these are numbered 1 and 2, not 1 and 3.
    form.IgnoreQyid = list_->GetItem(1)->main.base.QYID.Get();
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(TaxNumbers(form.vstCompList, 0), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(TaxNumbers(form.vstCompList, 1), (std::vector<std::string>{"91110000000000001A", "91310000000000003C"}));
    // Sorting by the number column, twice, lists the highest number first.
    form.vstCompList->ClickHeader(0, Qt::LeftButton);
    // The first click sorts upwards, which looks the same as the initial order; the second turns
    // it round, and that is what the check can see.
    form.vstCompList->ClickHeader(0, Qt::LeftButton);
    EXPECT_EQ(TaxNumbers(form.vstCompList, 0), (std::vector<std::string>{"2", "1"}));
    // A query that matches nothing empties the list; switching then does nothing.
    form.edtSbh->setText("nothing");
    form.btnQueryClick();
    EXPECT_EQ(form.vstCompList->topLevelItemCount(), 0);
    // With no rows the click is ignored silently and the dialog stays open. With rows but no
    // selection it shows a message instead, as the export test below checks.
    form.btnSwitchClick();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(shown_.empty());
    form.reject();
}

TEST_F(AdvSwitchTest, TheExportAnswersTheChosenCompanyAndACancelLeavesTheTextAsItWas) {
    // The export takes nothing but the parameter text, so the agent is handed over through this
    // object parameter.
    company_.setObjectParameter("GRDLXX", agent_.get());
    // Registered before the call because LoadAdvSwitchCompanyFormRun blocks in the modal dialog.
    // The first click answers with the message and leaves the dialog open; the second, with a row
    // selected, closes it with OK.
    testkit::OnModal<TfrmAdvSwitchCompay>([](TfrmAdvSwitchCompay* form) {
        form->btnSwitchClick();  // nothing selected yet
        form->vstCompList->topLevelItem(2)->setSelected(true);
        form->btnSwitchClick();
    });
    std::string params = "ignoreQyid=;CZY_DM=admin;";
    EXPECT_TRUE(LoadAdvSwitchCompanyFormRun(params));
    EXPECT_EQ(shown_, std::vector<std::string>{"选择后再进行切换。"});
    EXPECT_EQ(portal::GetFuncParamsValue(params, "QYSBH"), "91310000000000003C");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "QYID"), list_->GetItem(2)->main.base.QYID.Get());

    testkit::OnModal<TfrmAdvSwitchCompay>([](TfrmAdvSwitchCompay* w) { w->reject(); });
    // Set afresh because the first run added QYID and QYSBH to the text. After the cancel it has
    // to be identical, including ignoreQyid=5.
    params = "ignoreQyid=5;CZY_DM=admin;";
    EXPECT_FALSE(LoadAdvSwitchCompanyFormRun(params));
    EXPECT_EQ(params, "ignoreQyid=5;CZY_DM=admin;");
}

// 增加企业 runs the guide for one more company (as 单位管理's 新增 does) and
// announces the company it added; a cancelled guide adds nothing.
TEST_F(CompanySelFormTest, AddingACompanyRunsTheGuideForOneMoreCompany) {
    std::vector<std::string> numbered;
    // Records a message as its number, with ":" and the parameters when there are some. The
    // presenter refers to a local variable, so it is taken back under the same key, this, before
    // the test returns.
    basalt::SetMessagePresenter({[&numbered](int no, const std::string&, const std::string& params, int) {
                                     numbered.push_back(std::to_string(no) + (params.empty() ? "" : ":" + params));
                                     return 1;
                                 },
                                 nullptr, this});
    // The guide hook is a plain function pointer, so its lambda cannot capture; what it shares
    // with the test has to be static.
    static std::string asked;
    static std::function<std::string()> addOne;
    static bool cancel = true;
    addOne = [this] { return AddCompany("91440000000000004D", "丁商行"); };
    portal::SetShowGuideHook([](intptr_t, std::string& params, std::string&) {
        asked = portal::GetFuncParamsValue(params, "guideType");
        if (cancel) return portal::GuideAnswer::Cancelled;
        // The guide reports the new company's QYID to its caller as newqyid. The cancelled path
        // above returns before that and adds nothing.
        params = portal::SetFuncParamsValue(params, "newqyid", addOne());
        return portal::GuideAnswer::Ok;
    });
    Tfrm_CompanySelect form(nullptr, "", false, list_.get());
    form.SetShowAddButton(true);
    form.show();
    QApplication::processEvents();
    form.btnAddCompanyClick();
    EXPECT_EQ(asked, "1");
    EXPECT_TRUE(numbered.empty());
    EXPECT_EQ(form.vstCompList->topLevelItemCount(), 3);
    cancel = false;
    form.btnAddCompanyClick();
    EXPECT_EQ(numbered, std::vector<std::string>{"106017"});
    EXPECT_EQ(form.vstCompList->topLevelItemCount(), 4);
    form.reject();
    basalt::TakeBackMessagePresenter(this);
}

// The delete cell deletes as 单位管理 does: never the current company, and
// only after the question that names the tax number.
TEST_F(CompanySelFormTest, TheDeleteCellRefusesTheCurrentCompanyAndAsksWithTheTaxNumber) {
    orvix::SetFrameAppCode("A02");
    std::vector<std::string> numbered;
    // The answer given to yes/no questions, in the values of the Windows message box: 7 is No, 6
    // is Yes.
    int yes = 7;
    basalt::SetMessagePresenter({[&](int no, const std::string&, const std::string& params, int style) {
                                     numbered.push_back(std::to_string(no) + (params.empty() ? "" : ":" + params));
                                     // The low four bits of the style select the buttons, and 4 is
                                     // the Yes/No pair. A style of 0x24 gives 0x24 & 0xF = 4 and
                                     // gets the answer in yes; other boxes get 1, OK.
                                     return (style & 0xF) == 4 ? yes : 1;
                                 },
                                 nullptr, this});
    Tfrm_CompanySelect form(nullptr, "", false, list_.get());
    form.SetShowAddButton(true);
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.vstCompList->topLevelItemCount(), 3);
    // Set after the form was shown, so DeleteRow has to look up the current company at the time of
    // the deletion.
    company_.setStringParameter("QYID", Scalar("SELECT QYID FROM Orvix_QYKZXX WHERE QYSBH=?", {"91110000000000001A"}));
    int current = -1, other = -1;
    for (int i = 0; i < 3; ++i) {
        // Rows are found by tax number, so the test does not depend on the display order.
        const std::string nsrsbh = form.vstCompList->topLevelItem(i)->text(0).toStdString();
        if (nsrsbh == "91110000000000001A") current = i;
        if (nsrsbh == "91310000000000003C") other = i;
    }
    // The current company is refused with 106007 alone; the question 106008 must not appear.
    form.DeleteRow(current);
    EXPECT_EQ(numbered, std::vector<std::string>{"106007"});
    numbered.clear();
    form.DeleteRow(other);  // answered No
    EXPECT_EQ(numbered, std::vector<std::string>{"106008:91310000000000003C"});
    EXPECT_EQ(form.vstCompList->topLevelItemCount(), 3);
    numbered.clear();
    yes = 6;
    // With Yes the question is followed by 106009, and the company leaves both the list and the
    // store.
    form.DeleteRow(other);
    EXPECT_EQ(numbered, (std::vector<std::string>{"106008:91310000000000003C", "106009"}));
    EXPECT_EQ(form.vstCompList->topLevelItemCount(), 2);
    EXPECT_EQ(Scalar("SELECT QYID FROM Orvix_QYKZXX WHERE QYSBH=?", {"91310000000000003C"}), "<no row>");
    // The streamed part is evaluated when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(shown_.empty()) << shown_.front();
    form.reject();
    basalt::TakeBackMessagePresenter(this);
    company_.delParameter("QYID");
    orvix::SetFrameAppCode("A01");
}

// Resting the mouse on a real-name cell shows its entries as a click does.
TEST_F(CompanySelFormTest, ARealNameCellShowsItsEntriesWhenTheMouseRestsOnIt) {
    dir_.write("SysConfig.ini", "[individuation]\r\nShowSMXX=1\r\n");
    Tfrm_CompanySelect form(nullptr, "", false, list_.get());
    form.show();
    QApplication::processEvents();
    ASSERT_GE(form.RealNameColumn(), 0);
    form.RealNames()["91110000000000002B"] = {TSMRZXX{"", "Y", "", "张三丰", "办税员", "13812345678"}};
    basalttest::BalloonRecorder balloons;
    auto rest = [&](int row, int column) {
        // visualRect gives viewport coordinates, so the tooltip event goes to the viewport, with
        // the same point mapped to the screen as its global position. This stands for a resting
        // mouse without waiting for the tooltip delay.
        const QRect cell = form.vstCompList->visualRect(form.vstCompList->model()->index(row, column));
        QHelpEvent e(QEvent::ToolTip, cell.center(), form.vstCompList->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(form.vstCompList->viewport(), &e);
    };
    // The event does not move the cursor. The balloon is expected ten pixels below this position,
    // not below the centre of the cell.
    const QPoint cursor = QCursor::pos();
    rest(1, form.RealNameColumn());
    ASSERT_EQ(balloons.shown.size(), 1u);
    EXPECT_EQ(balloons.shown[0].heading, "办税员：张*丰 138****5678");
    EXPECT_EQ(balloons.shown[0].y, cursor.y() + 10);
    rest(0, form.RealNameColumn());  // no entries
    EXPECT_EQ(balloons.shown.size(), 1u);
    EXPECT_EQ(balloons.closed, 1);
    form.reject();
}

}  // namespace

namespace {

// Makes a window the active one as the window system does and lets the
// events of the change run.
void ActivateOffscreen(QWidget* w) {
    QApplication::setActiveWindow(w);
    // Waits up to two seconds while events run. The result is not passed on, so a window that
    // never became active shows up in the caller's own checks.
    testkit::WaitFor([w] { return QApplication::activeWindow() == w; }, 2000);
}

std::vector<std::string> TreeColumn(vcl::TVirtualStringTree* tree, int column) {
    std::vector<std::string> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) out.push_back(tree->topLevelItem(i)->text(column).toStdString());
    return out;
}

}  // namespace

// Coming back to the form from another window loads the list again: a
// company added meanwhile shows, under the filter the clerk typed, and the
// row the clerk was on stays chosen.
TEST_F(CompanySelFormTest, ComingBackToTheFormLoadsTheListAgainUnderTheClerksFilter) {
    Tfrm_CompanySelect form(nullptr, "", false, list_.get());
    form.show();
    // The form has to be active once before another window takes over; otherwise the later
    // activation would not be a return.
    ActivateOffscreen(&form);
    form.edtSbh->setText("9111");
    form.btnQueryClick();
    ASSERT_EQ(TreeColumn(form.vstCompList, 0),
              (std::vector<std::string>{"91110000000000001A", "91110000000000002B"}));
    form.vstCompList->setCurrentItem(form.vstCompList->topLevelItem(1));
    QWidget other;
    other.show();
    ActivateOffscreen(&other);
    // Both companies are added behind the form's back. 91110000000000005E contains the typed
    // "9111" and must appear; 91320000000000006F does not and must stay out, which makes three
    // rows.
    AddCompany("91110000000000005E", "戊公司");
    AddCompany("91320000000000006F", "己公司");
    ActivateOffscreen(&form);
    // The reload comes through the event loop after the activation, so the count is awaited rather
    // than checked at once.
    EXPECT_TRUE(testkit::WaitFor([&] { return form.vstCompList->topLevelItemCount() == 3; }, 5000))
        << form.vstCompList->topLevelItemCount();
    EXPECT_EQ(TreeColumn(form.vstCompList, 1), (std::vector<std::string>{"甲公司", "O'Neil 商贸", "戊公司"}));
    EXPECT_EQ(form.edtSbh->text().toStdString(), "9111");
    ASSERT_NE(form.vstCompList->currentItem(), nullptr);
    EXPECT_EQ(form.vstCompList->currentItem()->text(0).toStdString(), "91110000000000002B");
    form.reject();
}

// A message box the form shows takes the activation away and gives it back
// while its handler still runs: the rows the handler holds stay until it
// ends, and the list comes again after it, once.
TEST_F(CompanySelFormTest, AReloadAskedWhileAHandlerRunsWaitsForItsEnd) {
    Tfrm_CompanySelect form(nullptr, "", false, list_.get());
    form.show();
    ActivateOffscreen(&form);
    // One matching row makes DeleteRow stop with its "last company" message, which is the box this
    // test needs while a handler is running.
    form.edtSbh->setText("9131");
    form.btnQueryClick();
    ASSERT_EQ(form.vstCompList->topLevelItemCount(), 1);
    QWidget box;
    bool sameRowsDuringTheBox = false;
    // This presenter does its own recording in shown_ and plays the whole loss and return of
    // activation inside DeleteRow's call.
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        shown_.push_back(text);
        QTreeWidgetItem* row = form.vstCompList->topLevelItem(0);
        const portal::TCompanyAllInfo* entry = form.EntryOfRow(0);
        box.show();
        ActivateOffscreen(&box);
        AddCompany("91310000000000009X", "庚科技");
        ActivateOffscreen(&form);
        // The box's own loop runs what is queued, a deferred reload too.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        // The count is compared first, then the identity of the tree item and of its entry: a
        // reload during the box would add 91310000000000009X and change the count to 2.
        sameRowsDuringTheBox = form.vstCompList->topLevelItemCount() == 1 &&
                               form.vstCompList->topLevelItem(0) == row && form.EntryOfRow(0) == entry;
        return 1;
    });
    form.DeleteRow(0);
    EXPECT_EQ(shown_, std::vector<std::string>{"已经是最后一家企业，不能删除！"});
    EXPECT_TRUE(sameRowsDuringTheBox);
    // Once DeleteRow has returned, the postponed reload may run, and the filter "9131" now lists
    // two companies.
    EXPECT_TRUE(testkit::WaitFor([&] { return form.vstCompList->topLevelItemCount() == 2; }, 5000));
    EXPECT_EQ(TreeColumn(form.vstCompList, 0),
              (std::vector<std::string>{"91310000000000003C", "91310000000000009X"}));
    form.reject();
}
