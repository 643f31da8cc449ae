// The taxpayer information manager view offscreen: what it shows with no
// person and with persons, the page size edit, the tabs, the delete and the
// batch change with its all-or-nothing store, and the host's close question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>

#include "contracts/portal/view_module_exports.h"
#include "contracts/services/nsr_declare.h"
#include "platform/winsys/window.h"
#include "subapp/views/sheafview/nsr/frm_nsr_plxg.h"
#include "subapp/views/sheafview/nsr/tests/nsr_view_fixture.h"
#include "subapp/views/sheafview/nsredit/frm_nsr_change_id.h"

namespace {

using nsrviewtest::NsrViewTest;
using nsrviewtest::OnModal;
using nsrviewtest::WaitFor;

// Drives the view of the shared fixture offscreen and compares what the clerk would see with the
// manager's state and the database. Persons are inserted first, OpenView then builds the view, and
// a test acts through clicks, window messages or direct calls. Answers to questions are queued,
// and OnModal handlers set, before the step that opens the dialog, because that step does not
// return while the dialog is up. ClearShown drops earlier messages, so the next Said holds just
// those that came after it. The helper that opens the code reads a caption from three widget
// kinds.
std::string Caption(QWidget* w) {
    if (auto* b = qobject_cast<viewfw::TITSSpeedButton*>(w)) return b->Caption().toStdString();
    if (auto* p = qobject_cast<viewfw::TPopControl*>(w)) return p->Text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    // A widget of no known kind gives an empty text, which matches no expected caption, so the
    // comparison fails instead of reading a null pointer.
    return {};
}

TEST_F(NsrViewTest, WithNoPersonTheViewShowsItsTitlesButtonsAndEmptyPaging) {
    ASSERT_TRUE(OpenView());
    EXPECT_EQ(view->windowTitle().toStdString(), "纳税人信息管理");
    EXPECT_EQ(view->lblTitle->text().toStdString(), "人员信息采集");
    // The type is local to this test, where its name hides the fixture's Shown().
    struct Shown {
        QWidget* widget;
        const char* caption;
    } shown[] = {{view->btnAdd, "添加"},        {view->btnImport, "导入"},   {view->btnExport, "导出"},
                 {view->btnTopAdvance, "更多操作"}, {view->btnBSDJ, "报送"}, {view->btnHQFK, "获取反馈"},
                 {view->lbl1, "总人数："},      {view->btnSearch, "展开查询条件"}};
    for (const Shown& s : shown) {
        // toStdString gives UTF-8, so the literals have to be stored in UTF-8 as well.
        EXPECT_EQ(Caption(s.widget), s.caption);
        EXPECT_TRUE(s.widget->isVisible()) << s.caption;
    }
    // isVisible is also false when a parent is hidden. The search panel further down is asked with
    // isHidden, which looks at its own state alone.
    EXPECT_FALSE(view->btnDel->isVisible()) << "delete and modify are in 更多操作";
    EXPECT_FALSE(view->btnModify->isVisible());
    // With no rows both the page and the number of pages are zero; a single page with rows reads
    // "1/1".
    EXPECT_EQ(view->lblPageInfo->text().toStdString(), "0/0");
    EXPECT_EQ(view->lblPageRecCount->text().toStdString(), "共0条记录");
    EXPECT_EQ(view->lblZRS->text().toStdString(), "0");
    EXPECT_FALSE(view->btnExport->isEnabled()) << "nothing to export";
    EXPECT_FALSE(view->miModify->isEnabled());
    // The month is not set in this test; it comes with the fixture, so a change of the fixture's
    // month has to be repeated here.
    EXPECT_EQ(view->lblSDYF->text().toStdString(), "2024年02月");
    EXPECT_TRUE(view->pnlSearchArea->isHidden()) << "the search panel starts closed";
}

// The tip after the counts shows whole at the tab's width of the default
// window (about 810 pixels) as on a wide one: on its own line under the
// counts when the line has no room for it, never cut at the right or over
// the grid.
TEST_F(NsrViewTest, TheTipIsNeverCutAtTheRight) {
    ASSERT_TRUE(OpenView());
    for (int width : {1200, 810}) {
        SCOPED_TRACE(width);
        view->resize(width, 560);
        // Laying out after the resize can post further events, so a second round runs before
        // anything is measured.
        QApplication::processEvents();
        QApplication::processEvents();
        // An empty label would pass the size checks below without showing a tip.
        ASSERT_FALSE(view->lblWXTS->text().isEmpty());
        // The label and its panel have different parents, so both rectangles are mapped into the
        // view's coordinates before they are compared.
        const QRect tip(view->lblWXTS->mapTo(view, QPoint(0, 0)), view->lblWXTS->size());
        const QRect counts(view->pnlCount->mapTo(view, QPoint(0, 0)), view->pnlCount->size());
        EXPECT_TRUE(counts.contains(tip)) << "the tip is cut: " << tip.right() << " of " << counts.right();
        // Whole lines that fit the label's height, at least one: a height of 34 with a line
        // spacing of 16 gives 2.
        const int lines = std::max(1, view->lblWXTS->height() / view->lblWXTS->fontMetrics().lineSpacing());
        // The text in one line must not be longer than all lines together: two lines of 300 pixels
        // have room for a text of up to 600. The room lost where a line wraps is not counted.
        EXPECT_GE(view->lblWXTS->width() * lines,
                  view->lblWXTS->fontMetrics().horizontalAdvance(view->lblWXTS->text()));
        const QWidget* grid = view->Grid()->vstMain();
        // QRect::bottom() is top + height - 1, so a panel of height 40 at 0 ends at 39 and a grid
        // right below it starts at 40.
        EXPECT_LE(counts.bottom(), grid->mapTo(view, QPoint(0, 0)).y()) << "the counts' panel covers the grid";
    }
}

TEST_F(NsrViewTest, PersonsAreListedWithTheMonthsCountsAndTheirPage) {
    AddPerson({"A", "10", "110101199001011237", "张三"});
    AddPerson({"B", "10", "110101199002021230", "李四"});
    // The last value, 1, puts this person on the foreign list; the two above leave it out and stay
    // on the domestic one.
    AddPerson({"C", "208", "P1234567", "SMITH JOHN", 0, 0, "", 1});
    ASSERT_TRUE(OpenView());
    auto names = RowNames();
    // The order of the list is not tested. Sorting compares UTF-8 bytes, which puts 张 (E5) before
    // 李 (E6), and the expected names are written in that order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"张三", "李四"})) << "the domestic tab lists the domestic persons";
    EXPECT_EQ(view->lblPageInfo->text().toStdString(), "1/1");
    EXPECT_EQ(view->lblPageRecCount->text().toStdString(), "共2条记录");
    // The total is compared with the manager's two counts, not with a number, because it covers
    // the month and not the two rows of the open tab.
    EXPECT_EQ(view->lblZRS->text().toStdString(), std::to_string(view->Manager()->GetCurSdyfNsrCount() +
                                                                 view->Manager()->GetCurSdyfFGYCount()));
    EXPECT_TRUE(view->btnExport->isEnabled());
    // Changing the tab reloads the list, so the rows, the column set and the search fields below
    // belong to the foreign persons.
    view->btnForeignerClick();
    EXPECT_EQ(RowNames(), std::vector<std::string>{"SMITH JOHN"});
    // The chosen tab stands at state 1 and the other one at state 2.
    EXPECT_EQ(view->btnForeigner->StateIndex(), 1);
    EXPECT_EQ(view->btnChinese->StateIndex(), 2);
    EXPECT_EQ(view->ColumnSetName(), "NSRJCXXB_WJR");
    // Hidden columns are left out, so a column that is defined but not shown fails the check.
    // Further visible columns do no harm.
    std::vector<std::string> shown;
    for (int i = 0; i < view->Grid()->Columns.Count(); ++i)
        if (view->Grid()->Columns[i]->Visible) shown.push_back(view->Grid()->Columns[i]->Caption);
    for (const char* caption : {"姓名", "中文名", "证照号码", "首次入境时间", "预计离境时间", "报送状态"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), caption), shown.end())
            << "the foreign list shows the column " << caption << " from the installation's definitions";
    EXPECT_FALSE(view->edtGJ->isHidden()) << "the foreign list searches the nationality by name";
    EXPECT_TRUE(view->cbxGJ_search->isHidden());
}

TEST_F(NsrViewTest, APageSizeThatIsNoPositiveNumberGivesOneThousandAndTooLargeIsRefusedWhileTyping) {
    ASSERT_TRUE(OpenView());
    // One text that is no number, the zero and a negative number take the same way to the default
    // of 1000.
    for (const char* typed : {"abc", "0", "-5"}) {
        view->edtPageNum->setText(QString::fromUtf8(typed));
        view->edtPageNumChange();   // typing letters raises nothing
        // The size is taken over by the button; the change handler before it only looks at what is
        // being typed.
        view->btnPageNumClick();
        EXPECT_EQ(view->edtPageNum->text().toStdString(), "1000") << typed;
        EXPECT_EQ(view->Manager()->GetPageInfo()->GetPageSize(), 1000) << typed;
    }
    view->edtPageNum->setText("20");
    view->btnPageNumClick();
    EXPECT_EQ(view->Manager()->GetPageInfo()->GetPageSize(), 20);
    EXPECT_EQ(view->edtPageNum->text().toStdString(), "20") << "the stored size shows";
    (*ui)->ClearShown();
    // One above the limit of 10000. The change handler alone puts the edit back to 1000, without
    // the button being pressed.
    view->edtPageNum->setText("10001");
    view->edtPageNumChange();
    EXPECT_EQ(view->edtPageNum->text().toStdString(), "1000");
    // The whole list is compared, so the refusal must come exactly once.
    EXPECT_EQ(Said(), std::vector<std::string>{"message|每页最多显示10000条！"});
}

TEST_F(NsrViewTest, PagingMovesWithinTheResult) {
    for (int i = 0; i < 5; ++i)
        AddPerson({"P" + std::to_string(i), "208", "PP00" + std::to_string(i), "PERSON " + std::to_string(i), 0, 0,
                   "", 1});
    ASSERT_TRUE(OpenView());
    view->btnForeignerClick();
    // Five persons at two a page make three pages of 2, 2 and 1 rows, which is why the last page
    // lists a single row.
    view->edtPageNum->setText("2");
    view->btnPageNumClick();
    EXPECT_EQ(view->lblPageInfo->text().toStdString(), "1/3");
    // From page 1 the three calls lead to 2, 3 and again 3.
    view->NextPage();
    view->NextPage();
    view->NextPage();   // past the end stays on the last page
    EXPECT_EQ(view->lblPageInfo->text().toStdString(), "3/3");
    EXPECT_EQ(RowNames().size(), 1u);
    view->PreviousPage();
    EXPECT_EQ(view->lblPageInfo->text().toStdString(), "2/3");
    // The record count is that of the whole result, not of the page on show.
    EXPECT_EQ(view->lblPageRecCount->text().toStdString(), "共5条记录");
}

// The host embeds the view in its tab: the right panel with the link
// "功能说明" stands beside the grid, which leaves it room, and the link opens
// the function description again.
TEST_F(NsrViewTest, TheEmbeddedViewShowsTheRightPanelBesideTheGridAndItsLinkOpensTheDescription) {
    AddPerson({"A", "10", "110101199001011237", "张三"});
    ASSERT_TRUE(OpenView());
    QWidget tab;
    tab.resize(1280, 720);
    // A bare window handle to stand for the host's tab; its procedure answers 1 to every message.
    const winsys::HWND handle = winsys::CreateWindowHandle("TTestTab", "", [](winsys::HWND, uint32_t, winsys::WPARAM,
                                                                              winsys::LPARAM) { return winsys::LRESULT{1}; });
    // The tab widget carries the handle that the embed message will name, so the property is set
    // before the message is sent. The explicit qulonglong fixes the type stored in the variant.
    tab.setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(handle));
    tab.show();
    winsys::SendMessage(view->Handle(), viewfw::kEmbedViewMsg, 0, static_cast<winsys::LPARAM>(handle));
    QApplication::processEvents();
    EXPECT_TRUE(view->pnlRight1->isVisible());
    EXPECT_TRUE(view->btnGNSM->isVisible());
    const QRect panel(view->pnlRight1->mapTo(view, QPoint(0, 0)), view->pnlRight1->size());
    QWidget* grid = view->Grid()->vstMain();
    const QRect gridRect(grid->mapTo(view, QPoint(0, 0)), grid->size());
    EXPECT_GT(panel.width(), 0);
    // Both rectangles are in the view's coordinates, where the grid may reach up to the panel's
    // left edge but not past it.
    EXPECT_LE(gridRect.right(), panel.left()) << "the grid leaves the panel its room";
    // QRect::right() is left + width - 1, so a panel flush with the edge of a view 1280 wide ends
    // at 1279.
    EXPECT_EQ(panel.right(), view->width() - 1);
    bool described = false;
    // The handler is set before the click, notes that the description came up and closes it, since
    // an open modal dialog would hold up the test.
    OnModal("sheafview::TfrmGNSMView", [&](QWidget* d) {
        described = true;
        static_cast<QDialog*>(d)->reject();
    });
    QTest::mouseClick(view->btnGNSM, Qt::LeftButton, {}, QPoint(5, 5));
    // The description need not be up when the click returns, so the flag is waited for.
    EXPECT_TRUE(WaitFor([&] { return described; }));
    // A QWidget deletes its children. The view is taken out of the local tab before the tab goes
    // out of scope, so the fixture's pointer stays valid.
    view->setParent(nullptr);
    winsys::DestroyWindowHandle(handle);
}

// The right panel's parts (the two help pictures and "功能说明") stay whole
// in it and follow one another, in the page the window gives the view at its
// first size as in a larger one.
TEST_F(NsrViewTest, TheRightPanelsPartsStayWholeInItAtTheWindowsFirstSizeAndInALargerOne) {
    ASSERT_TRUE(OpenView());
    QWidget tab;
    const winsys::HWND handle = winsys::CreateWindowHandle("TTestTab", "", [](winsys::HWND, uint32_t, winsys::WPARAM,
                                                                              winsys::LPARAM) { return winsys::LRESULT{1}; });
    tab.setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(handle));
    // The tab has the small size before the view is embedded, so the view starts with it instead
    // of being shrunk to it.
    tab.resize(807, 511);
    tab.show();
    winsys::SendMessage(view->Handle(), viewfw::kEmbedViewMsg, 0, static_cast<winsys::LPARAM>(handle));
    // The small size comes again after the large one, to show that the parts move back when the
    // room shrinks.
    for (const QSize size : {QSize(807, 511), QSize(1280, 720), QSize(807, 511)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        tab.resize(size);
        view->resize(size);
        QApplication::processEvents();
        ASSERT_TRUE(view->pnlRight1->isVisible());
        // rect() starts at 0,0 and is in the same coordinates as the geometry of the panel's
        // children, so no mapping is needed.
        const QRect panel = view->pnlRight1->rect();
        // The first free row under the part before: a part at 0 with height 100 has its bottom at
        // 99 and sets this to 100. The parts are therefore listed from top to bottom.
        int below = 0;
        for (QWidget* part : {static_cast<QWidget*>(view->imgYWZY), static_cast<QWidget*>(view->imgCJWT),
                              static_cast<QWidget*>(view->btnGNSM)}) {
            EXPECT_TRUE(part->isVisible()) << part->objectName().toStdString();
            EXPECT_TRUE(panel.contains(part->geometry()))
                << part->objectName().toStdString() << " lies outside the panel's " << panel.width() << "x"
                << panel.height();
            EXPECT_GE(part->y(), below) << part->objectName().toStdString() << " covers the part above it";
            below = part->geometry().bottom() + 1;
        }
        // The caption shows its four characters.
        EXPECT_GE(view->btnGNSM->height(), view->btnGNSM->sizeHint().height());
    }
    view->setParent(nullptr);
    winsys::DestroyWindowHandle(handle);
}

// A person's new identity number, from "更多操作" of the list: the record
// keeps its key and the list shows the new number.
TEST_F(NsrViewTest, TheMoreMenuChangesAPersonsIdentityNumber) {
    AddPerson({"A", "10", "110101199001011237", "张三"});
    ASSERT_TRUE(OpenView());
    QTest::mouseClick(view->btnTopAdvance, Qt::LeftButton, {}, QPoint(5, 5));
    viewfw::TFrmPopMenuControl* list = view->btnTopAdvance->ListForm();
    ASSERT_TRUE(list && view->btnTopAdvance->ListShowing());
    // The entry is found by its caption, so its place in the menu does not matter. -1 means not
    // offered and stops the test before a row panel is asked for.
    int row = -1;
    for (int i = 0; i < list->RowCount(); ++i)
        if (list->RowItem(i).Caption == QStringLiteral("更换纳税人证照号码")) row = i;
    ASSERT_GE(row, 0) << "the entry is offered";
    bool asked = false;
    // The dialog opens out of the click on the menu row below, so its handler has to be in place
    // by then.
    OnModal<sheafview::TfrmNsrChangeID>([&](sheafview::TfrmNsrChangeID* d) {
        asked = true;
        QTest::keyClicks(d->edtZZHM_OLD, QStringLiteral("110101199001011237"));
        QTest::keyClicks(d->edtZZHM_NEW, QStringLiteral("110101199003071233"));
        QTest::mouseClick(d->btnok, Qt::LeftButton, {}, QPoint(5, 5));
    });
    QTest::mouseClick(list->RowPanel(row), Qt::LeftButton, {}, QPoint(5, 5));
    // The flag is already set when the handler starts typing. Waiting until no modal widget is
    // left makes sure that the dialog and its message are done before the store is read.
    ASSERT_TRUE(WaitFor([&] { return asked && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(WasShown("message|修改成功！"));
    // The record is looked up by its old key, so a delete and insert under a new key would fail
    // here.
    EXPECT_EQ(Scalar("SELECT ZZHM FROM NSRJCXXZB WHERE NSRID = 'A'"), "110101199003071233");
    EXPECT_EQ(CellText("张三", "ZZHM"), "110101199003071233") << "the list shows the new number";
}

TEST_F(NsrViewTest, DeletingAsksWithTheNameOrTheNumberAndAFailedDeleteLeavesTheGrid) {
    AddPerson({"A", "10", "110101199001011237", "张三"});
    AddPerson({"B", "10", "110101199002021230", "李四"});
    AddPerson({"C", "10", "110101199003031232", "王五"});
    ASSERT_TRUE(OpenView());
    (*ui)->QueueAnswer(svc::kAnswerNo);
    // The answer No is queued before each of the first two deletes, so both only ask.
    Select({"张三"});
    view->DeleteNSR();
    (*ui)->QueueAnswer(svc::kAnswerNo);
    Select({"张三", "李四", "王五"});
    view->DeleteNSR();
    // One selected person is asked for by name, several by their number.
    EXPECT_EQ(Said(), (std::vector<std::string>{"question|您确认要删除[张三]这个纳税人的信息吗？|7",
                                                 "question|您确认要删除这[3]个纳税人的信息吗？|7"}));
    // Refused twice, all three persons are still listed.
    EXPECT_EQ(RowNames().size(), 3u);
    // Deleted for real: the row goes from the list and the store.
    (*ui)->QueueAnswer(svc::kAnswerYes);
    Select({"李四"});
    view->DeleteNSR();
    // The names are read again after the delete; the list from before would still hold the person.
    auto names = RowNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "李四"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSRJCXXZB WHERE NSRID = 'B'"), "0");
    // Nothing selected.
    (*ui)->ClearShown();
    // Without a selection there is a message and no question. No answer is queued for this call.
    view->Grid()->vstMain()->ClearSelection();
    view->DeleteNSR();
    EXPECT_EQ(Said(), std::vector<std::string>{"message|请选择您要删除的纳税人信息。"});
}

TEST_F(NsrViewTest, TheBatchChangeOfTheEmploymentDateTouchesNoPersonWhenItCannotBeStored) {
    // The final 1 is the person status: both start as departed, which the loop after the failed
    // change checks.
    AddPerson({"A", "10", "110101199001011237", "张三", 0, 1});
    AddPerson({"B", "10", "110101199002021230", "李四", 0, 1});
    ASSERT_TRUE(OpenView());
    view->cbxNSRZT_search->SetItemIndex(0);
    // The status filter takes effect with the reload, and Select needs both persons in the list.
    view->LoadData(false);
    Select({"张三", "李四"});
    // The store cannot take the change: the persons stay departed in the list
    // as in the database.
    Exec("CREATE TRIGGER refuse BEFORE UPDATE ON NSRJCXXZB BEGIN SELECT RAISE(ABORT, 'refused'); END");
    OnModal("sheafview::TfrmNsrPlxg", [](QWidget* w) {
        auto* dlg = static_cast<sheafview::TfrmNsrPlxg*>(w);
        const auto& offered = dlg->Offered();
        // The dialog's combo follows the order of Offered(), so the index of the property there is
        // the index to choose.
        for (size_t i = 0; i < offered.size(); ++i)
            if (offered[i].prop == "RZSGRQ") dlg->cbxEditProp->SetItemIndex(int(i));
        dlg->dtpEdtProp->SetDate(QDate(2024, 2, 1));
        dlg->btnOKClick();
    });
    // The trigger aborts any UPDATE of NSRJCXXZB, so the store fails after the dialog was
    // confirmed with valid input.
    view->BatchModify();
    EXPECT_TRUE(WasShown("message|批量修改数据失败！"));
    // The manager's items in memory are checked, not the database: a change made there before the
    // failed store would have to be taken back.
    svc::Ref<svc::INsrItems> all = view->Manager()->GetNsrItems();
    for (int i = 0; i < all->GetCount(); ++i)
        EXPECT_EQ(all->GetNsrItem(i)->GetNSRZT(), 1) << all->GetNsrItem(i)->GetXM() << " kept its status";
    // Stored once the store takes it: the persons are normal again.
    Exec("DROP TRIGGER refuse");
    (*ui)->ClearShown();
    OnModal("sheafview::TfrmNsrPlxg", [](QWidget* w) {
        auto* dlg = static_cast<sheafview::TfrmNsrPlxg*>(w);
        for (size_t i = 0; i < dlg->Offered().size(); ++i)
            if (dlg->Offered()[i].prop == "RZSGRQ") dlg->cbxEditProp->SetItemIndex(int(i));
        dlg->dtpEdtProp->SetDate(QDate(2024, 2, 1));
        dlg->btnOKClick();
    });
    view->BatchModify();
    EXPECT_TRUE(WasShown("message|成功修改2条人员信息！"));
    // This reads through the list fetched before the second try, so the new status has to reach
    // those items too. An employment date sets the status from 1 to 0.
    for (int i = 0; i < all->GetCount(); ++i) EXPECT_EQ(all->GetNsrItem(i)->GetNSRZT(), 0);
}

TEST_F(NsrViewTest, TheBatchChangeDialogOffersTheColumnsAndChecksItsValues) {
    AddPerson({"A", "10", "110101199001011237", "张三"});
    AddPerson({"B", "10", "110101199002021230", "李四"});
    ASSERT_TRUE(OpenView());
    Select({"张三", "李四"});
    // The dialog gets a plain pointer to the persons. The reference is declared before the dialog
    // and so outlives it.
    svc::Ref<svc::INsrItems> persons = view->SelectedPersons();
    // Built directly and not run as a modal dialog, so the checks can be called one after another
    // between the inputs.
    sheafview::TfrmNsrPlxg dlg(view->Manager().get(), persons.get());
    EXPECT_EQ(dlg.lblSelectNsr->text().toStdString(), "已选择人数      2人");
    ASSERT_FALSE(dlg.Offered().empty());
    // The work number has to be the first property, since index 0 is chosen for it below.
    EXPECT_EQ(dlg.Offered().front().prop, "GH");
    // Nothing is chosen yet, which gives the first of the two messages compared at the end.
    EXPECT_FALSE(dlg.CheckData());
    dlg.cbxEditProp->SetItemIndex(0);   // GH
    dlg.edtProp->setText("RD");
    EXPECT_FALSE(dlg.CheckData()) << "a prefix without sequence number";
    dlg.edtProp2->setText("0001");
    ASSERT_TRUE(dlg.CheckData());
    // The result is read after CheckData and SaveData have both passed; the prefix "RD" and the
    // number "0001" are joined to "RD0001".
    ASSERT_TRUE(dlg.SaveData());
    EXPECT_EQ(dlg.Result().propName, "GH");
    EXPECT_EQ(dlg.Result().value, "RD0001");
    EXPECT_EQ(dlg.Result().format, "%q");
    // Two failed checks give two messages in this order; the check that passes and the save add
    // none.
    EXPECT_EQ(Said(), (std::vector<std::string>{"message|请选择待修改属性！", "message|请输入正确的工号顺序号！"}));
}

TEST_F(NsrViewTest, WithTheVoucherCheckOffTheCloseQuestionLeavesTheRecordAsItCame) {
    ASSERT_TRUE(OpenView());
    sheafview::TCloseQueryRec rec;
    // The record starts with false, so a view that answered the question would show by turning it
    // to true.
    rec.CanClose = false;
    rec.FuncCode = u"57101-02-01-00-00";
    // The message carries the address of the local record, and the view could write its answer
    // there; the record is read once the call is back.
    winsys::SendMessage(view->Handle(), sheafview::kCloseQueryMsg, 0, reinterpret_cast<winsys::LPARAM>(&rec));
    EXPECT_FALSE(rec.CanClose);
    EXPECT_EQ(rec.FuncCode, u"57101-02-01-00-00");
}

}  // namespace
