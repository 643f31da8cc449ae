// The standard-mode entry view, offscreen: opened through its export with
// its handle answered, the overview of the shown forms with their state and
// the grand totals, the management tree's rules, the remove and clear
// actions, the fill action's function (every form's own list) and the
// fiscal payroll button's region rule; the management tree after the fill
// modes were read again.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <fstream>
#include <functional>
#include <memory>
#include <pugixml.hpp>

#include "contracts/services/data_access.h"
#include "contracts/values/func_params.h"
#include "platform/winsys/text.h"
#include "subapp/services/testing/fake_declare_desk.h"
#include "subapp/services/testing/fake_tax_server.h"
#include "subapp/views/sheafview/income/income_kinds.h"
#include "subapp/views/sheafview/incomemodes/income_bzsb.h"
#include "subapp/views/sheafview/incomemodes/tests/modes_fixture.h"
#include "subapp/views/sheafview/show_routine.h"

namespace {

using namespace sheafview::incomemodes;

class StandardModeTest : public modestest::ModesTest {
protected:
    void SetUp() override {
        ModesTest::SetUp();
        if (HasFatalFailure()) return;
        AddPerson("P1", "110101199001011237", "张三", "001");
        AddPerson("P2", "110101199002021230", "李四", "002");
        ReloadPersons();
    }
    void TearDown() override {
        delete view;
        view = nullptr;
        ModesTest::TearDown();
    }
    // The view as its export makes it; the buffer keeps the answer.
    TFrmIncomeBZSB* Open() {
        const std::string params = "MainFrameHandle=0;funccode=101-02-01-00-00;";
        buffer.assign(sheafview::kShowParamsSize, 0);
        std::copy(params.begin(), params.end(), buffer.begin());
        char* p = buffer.data();
        ShowStandardModeView(0, 0, &p);
        view = StandardModeView();
        if (!view) return nullptr;
        view->resize(1200, 700);
        view->show();
        modestest::WaitFor([this] { return !view->tmrShowInfo->isActive(); });
        return view;
    }
    QTreeWidgetItem* Row(const char* name) {
        auto found = view->VSTShowInfo->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.front();
    }
    QTreeWidgetItem* Node(const char* name) {
        auto found = view->VSTSDXM->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.front();
    }
    QToolButton* Action(const char* row, const char* name) {
        QWidget* cell = view->VSTShowInfo->itemWidget(Row(row), 6);
        return cell ? cell->findChild<QToolButton*>(QString::fromUtf8(name)) : nullptr;
    }
    void Enable(const char* name, bool on) {
        auto categories = svcbase::GetReportFillModeManager()->GetCategory();
        for (int c = 0; c < categories->GetCount(); ++c) {
            auto reports = categories->GetCategory(c)->GetReportItems();
            const int i = reports->IndexOfName(name);
            if (i >= 0) reports->GetReport(i)->SetEnable(on);
        }
    }

    // The report of that name as the fill-mode manager holds it now.
    static svc::Ref<svc::IRFModeReportItem> Report(const std::string& name) {
        auto categories = svcbase::GetReportFillModeManager()->GetCategory();
        for (int c = 0; c < categories->GetCount(); ++c) {
            auto reports = categories->GetCategory(c)->GetReportItems();
            const int i = reports->IndexOfName(name);
            if (i >= 0) return reports->GetReport(i);
        }
        return {};
    }
    // Ticks or unticks a node of "管理表单" as a clerk does: the button
    // opens the panel, a click selects the form and Space toggles its box.
    void Toggle(QTreeWidgetItem* node) {
        if (!view->plovapnlSDXM->isVisible()) view->btnSDXM->OnClick(view->btnSDXM);
        ASSERT_TRUE(view->plovapnlSDXM->isVisible());
        view->VSTSDXM->scrollToItem(node);
        QWidget* area = view->VSTSDXM->viewport();
        const QPointF at = view->VSTSDXM->visualItemRect(node).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(area, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, area->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(area, &release);
        ASSERT_EQ(view->VSTSDXM->currentItem(), node);
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(view->VSTSDXM, &space);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(view->VSTSDXM, &up);
    }

    std::string Dump() {
        std::string out;
        for (QTreeWidgetItemIterator it(view->VSTShowInfo); *it; ++it) out += (*it)->text(0).toStdString() + "|";
        out += " / ";
        for (QTreeWidgetItemIterator it(view->VSTSDXM); *it; ++it) out += (*it)->text(0).toStdString() + "|";
        return out;
    }
    std::vector<char> buffer;
    TFrmIncomeBZSB* view = nullptr;
};

TEST_F(StandardModeTest, ExportAnswersTheViewsHandleAndTheOverviewShowsTheShownForms) {
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    Income("ZCGZXJMXB", "W2", "P2", "0101", "2000");
    Enable("全年一次性奖金收入", true);
    ASSERT_TRUE(Open());
    EXPECT_EQ(portal::GetFuncParamsValue(buffer.data(), "UI_HANDLE"), std::to_string(view->Handle()));
    EXPECT_EQ(view->lblSDYF->text().toStdString(), "2024年02月");
    // The wage category has two shown forms: a category row with children.
    QTreeWidgetItem* category = Row("工资、薪金所得");
    ASSERT_TRUE(category);
    EXPECT_EQ(category->text(1).toStdString(), "----");
    EXPECT_EQ(category->childCount(), 2);
    QTreeWidgetItem* wages = Row("正常工资薪金");
    ASSERT_TRUE(wages) << Dump();
    EXPECT_EQ(wages->text(1).toStdString(), "已填写");
    EXPECT_EQ(wages->text(2).toStdString(), "2");
    EXPECT_EQ(wages->text(3).toStdString(), "10000.00");
    QTreeWidgetItem* bonus = Row("全年一次性奖金收入");
    ASSERT_TRUE(bonus);
    EXPECT_EQ(bonus->text(1).toStdString(), "未填写");
    EXPECT_TRUE(bonus->text(2).isEmpty());
    // Hidden forms are not listed.
    EXPECT_FALSE(Row("稿酬所得"));
    // Actions: fill always, clear with data, remove unless mandatory.
    EXPECT_TRUE(Action("正常工资薪金", "imgAdd"));
    EXPECT_TRUE(Action("正常工资薪金", "imgClear"));
    EXPECT_FALSE(Action("正常工资薪金", "imgDelete"));
    EXPECT_FALSE(Action("全年一次性奖金收入", "imgClear"));
    EXPECT_TRUE(Action("全年一次性奖金收入", "imgDelete"));
    EXPECT_EQ(view->lblSRZE->text().toStdString(), "10000.00");
    EXPECT_EQ(view->People, 2);
}

TEST_F(StandardModeTest, NormalWageFormCannotBeUncheckedOrRemoved) {
    ASSERT_TRUE(Open());
    QTreeWidgetItem* node = Node("正常工资薪金");
    ASSERT_TRUE(node) << Dump();
    auto item = TFrmIncomeBZSB::ItemOf(node);
    ASSERT_TRUE(item);
    // Unchecking it under its category is undone.
    if (node->flags() & Qt::ItemIsUserCheckable) {
        node->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(node->checkState(0), Qt::Checked);
    }
    EXPECT_TRUE(item->GetEnable());
    EXPECT_TRUE(Row("正常工资薪金"));
    view->DoDeleteAction(item.get());
    EXPECT_EQ(Said(), (std::vector<std::string>{"message|[正常工资薪金]项目不允许删除。"}));
    EXPECT_TRUE(item->GetEnable());
}

TEST_F(StandardModeTest, HidingAFilledFormAsksOncePerOperationAndNoKeepsItShown) {
    Enable("全年一次性奖金收入", true);
    Enable("外籍人员数月奖金", true);
    Income("QNYCXSR", "B1", "P1", "0103", "5000");
    Income("WZSGRSYJJB", "F1", "P2", "0104", "5000");
    ASSERT_TRUE(Open());
    QTreeWidgetItem* bonus = Node("全年一次性奖金收入");
    QTreeWidgetItem* foreign = Node("外籍人员数月奖金");
    ASSERT_TRUE(bonus && foreign);
    view->ManagementTreeClicked();
    (*ui)->QueueAnswer(svc::kAnswerNo);
    bonus->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(bonus->checkState(0), Qt::Checked);
    EXPECT_TRUE(TFrmIncomeBZSB::ItemOf(bonus)->GetEnable());
    // The same operation takes the same answer without asking again.
    foreign->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(foreign->checkState(0), Qt::Checked);
    int asked = 0;
    for (const std::string& s : Said()) asked += s.rfind("question|当前所得项目本月已填写申报数据，确认隐藏表单？", 0) == 0;
    EXPECT_EQ(asked, 1);
    // A new click asks again; yes hides the form and the overview drops it.
    view->ManagementTreeClicked();
    (*ui)->QueueAnswer(svc::kAnswerYes);
    bonus->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(bonus->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(TFrmIncomeBZSB::ItemOf(bonus)->GetEnable());
    EXPECT_FALSE(Row("全年一次性奖金收入"));
}

TEST_F(StandardModeTest, UncheckingACategoryHidesItsOptionalFormsWithoutAskingAndStaysMixed) {
    Enable("全年一次性奖金收入", true);
    Income("QNYCXSR", "B1", "P1", "0103", "5000");
    ASSERT_TRUE(Open());
    QTreeWidgetItem* category = Node("工资、薪金所得");
    ASSERT_TRUE(category);
    category->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(Said().empty()) << ::testing::PrintToString(Said());
    EXPECT_FALSE(TFrmIncomeBZSB::ItemOf(Node("全年一次性奖金收入"))->GetEnable());
    EXPECT_TRUE(TFrmIncomeBZSB::ItemOf(Node("正常工资薪金"))->GetEnable());
    EXPECT_EQ(category->checkState(0), Qt::PartiallyChecked);
}

TEST_F(StandardModeTest, RemovingAFormOfADeclaredMonthIsRefused) {
    Enable("全年一次性奖金收入", true);
    LockMonth();
    ASSERT_TRUE(Open());
    auto bonus = TFrmIncomeBZSB::ItemOf(Row("全年一次性奖金收入"));
    ASSERT_TRUE(bonus);
    view->DoDeleteAction(bonus.get());
    view->DoClearAction(bonus.get());
    EXPECT_EQ(Said(), (std::vector<std::string>{"message|您本月[202402]数据已经申报，不能删除数据！",
                                                "message|您本月[202402]数据已经申报，不能清空数据！"}));
    EXPECT_TRUE(bonus->GetEnable());
}

TEST_F(StandardModeTest, ClearingAFormDeletesTheMonthsRowsAndRefreshesTheTotals) {
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    ASSERT_TRUE(Open());
    auto wages = TFrmIncomeBZSB::ItemOf(Row("正常工资薪金"));
    (*ui)->QueueAnswer(svc::kAnswerYes);
    view->DoClearAction(wages.get());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDYF = '202402'"), 0);
    EXPECT_EQ(view->lblSRZE->text().toStdString(), "0.00");
    EXPECT_EQ(Row("正常工资薪金")->text(1).toStdString(), "未填写");
}

TEST_F(StandardModeTest, FillOpensTheFormsFunctionWithThisWindowAsHandle) {
    ASSERT_TRUE(Open());
    (*platform)->SetAnswer("OpenFunction:57101-02-01-01-00", "");
    view->DoFillAction(TFrmIncomeBZSB::ItemOf(Row("正常工资薪金")).get());
    const std::string call = "OpenFunction|57101-02-01-01-00|Handle=" + std::to_string(view->Handle());
    const auto calls = (*platform)->Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << ::testing::PrintToString(calls);
    // An income window gone refreshes the totals.
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    svcbase::GetTaxService()->GetTaxZCGZXJManager()->ResetManager();
    winsys::SendMessage(view->Handle(), kIncomeWindowGoneMsg, 0, 0);
    EXPECT_EQ(view->lblSRZE->text().toStdString(), "8000.00");
}

// The shipped fill-mode file names, for each form, the function its "填写"
// opens; that function must be the list registered for the form's own
// manager, for every form the installation offers.
TEST_F(StandardModeTest, FillOfEveryFormOpensTheListOfItsOwnIncome) {
    using sheafview::income::IncomeKinds;
    std::vector<std::string> names;
    auto categories = svcbase::GetReportFillModeManager()->GetCategory();
    for (int c = 0; c < categories->GetCount(); ++c) {
        auto reports = categories->GetCategory(c)->GetReportItems();
        for (int r = 0; r < reports->GetCount(); ++r) {
            reports->GetReport(r)->SetEnable(true);
            names.push_back(reports->GetReport(r)->GetReportName());
        }
    }
    // The shipped forms less the ones this company does not file.
    ASSERT_GE(names.size(), 19u);
    // Every registered list opens; an unregistered code stays unanswered.
    for (const auto& kind : IncomeKinds()) (*platform)->SetAnswer(std::string("OpenFunction:57") + kind.menuCode, "");
    ASSERT_TRUE(Open());
    auto tax = svcbase::GetTaxService();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        QToolButton* fill = Action(name.c_str(), "imgAdd");
        ASSERT_TRUE(fill) << Dump();
        const size_t before = (*platform)->Calls().size(), said = Said().size();
        fill->click();
        std::string opened;
        modestest::WaitFor([&] {
            const auto calls = (*platform)->Calls();
            for (size_t i = before; i < calls.size(); ++i)
                if (calls[i].rfind("OpenFunction|", 0) == 0) opened = calls[i].substr(13, calls[i].find('|', 13) - 13);
            return !opened.empty() || Said().size() > said;
        });
        ASSERT_FALSE(opened.empty()) << "no list opened: " << ::testing::PrintToString(Said());
        ASSERT_EQ(opened.rfind("57", 0), 0u) << opened;
        const sheafview::income::TIncomeKindSpec* kind = nullptr;
        for (const auto& k : IncomeKinds())
            if (opened.substr(2) == k.menuCode) kind = &k;
        ASSERT_TRUE(kind) << opened;
        auto own = Report(name)->GetTaxManager();
        auto listed = kind->manager(tax.get());
        ASSERT_TRUE(own && listed);
        EXPECT_EQ(listed.get(), own.get()) << opened << " opens " << kind->name;
    }
}

// The form's name is underlined as a link: a click on it opens the form's
// income list as its "填写" does; a click on a category's name opens none.
TEST_F(StandardModeTest, AClickOnAFormsNameOpensItsListAsFillDoes) {
    using sheafview::income::IncomeKinds;
    for (const auto& kind : IncomeKinds()) (*platform)->SetAnswer(std::string("OpenFunction:57") + kind.menuCode, "");
    ASSERT_TRUE(Open());
    // The function the next action opens, empty when none did.
    auto opened = [this](const std::function<void()>& act) {
        const size_t before = (*platform)->Calls().size(), said = Said().size();
        act();
        std::string code;
        modestest::WaitFor([&] {
            const auto calls = (*platform)->Calls();
            for (size_t i = before; i < calls.size(); ++i)
                if (calls[i].rfind("OpenFunction|", 0) == 0) code = calls[i].substr(13, calls[i].find('|', 13) - 13);
            return !code.empty() || Said().size() > said;
        }, 1500);
        return code;
    };
    auto clickName = [this](const char* name) {
        QTreeWidgetItem* row = Row(name);
        ASSERT_TRUE(row) << Dump();
        view->VSTShowInfo->scrollToItem(row);
        QWidget* area = view->VSTShowInfo->viewport();
        const QRect rect = view->VSTShowInfo->visualItemRect(row);
        const QPointF at(view->VSTShowInfo->header()->sectionViewportPosition(0) +
                             view->VSTShowInfo->header()->sectionSize(0) / 2,
                         rect.center().y());
        QMouseEvent press(QEvent::MouseButtonPress, at, area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(area, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, area->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(area, &release);
    };
    for (const char* name : {"正常工资薪金", "全年一次性奖金收入"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Row(name)) << Dump();
        EXPECT_TRUE(Row(name)->font(0).underline());
        const std::string byName = opened([&] { clickName(name); });
        QToolButton* fill = Action(name, "imgAdd");
        ASSERT_TRUE(fill);
        const std::string byFill = opened([&] { fill->click(); });
        EXPECT_FALSE(byName.empty()) << "the name's click opened nothing";
        EXPECT_EQ(byName, byFill);
    }
    EXPECT_EQ(opened([&] { clickName("工资、薪金所得"); }), "") << "a category is no form";
}

// The main view reads the fill modes again while this view is open; ticking
// and unticking a form afterwards acts on the forms as they are now.
TEST_F(StandardModeTest, TickingAFormAfterTheFillModesWereReadAgainShowsAndHidesIt) {
    ASSERT_TRUE(Open());
    QTreeWidgetItem* bonus = Node("全年一次性奖金收入");
    ASSERT_TRUE(bonus) << Dump();
    ASSERT_EQ(bonus->checkState(0), Qt::Checked);
    svcbase::GetReportFillModeManager()->Reload();
    Toggle(bonus);
    auto now = Report("全年一次性奖金收入");
    ASSERT_TRUE(now);
    EXPECT_FALSE(now->GetEnable());
    EXPECT_EQ(bonus->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(Row("全年一次性奖金收入")) << Dump();
    svcbase::GetReportFillModeManager()->Reload();
    Toggle(bonus);
    now = Report("全年一次性奖金收入");
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->GetEnable());
    EXPECT_EQ(bonus->checkState(0), Qt::Checked);
    EXPECT_TRUE(Row("全年一次性奖金收入")) << Dump();
}

// Two labour rows saved through the non-wage list's manager: the labour
// form's state and the grand totals show them once the list is closed, and
// again when the view is opened anew.
TEST_F(StandardModeTest, IncomeSavedThroughTheNonWageListShowsInTheTotals) {
    Enable("劳务报酬所得", true);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Row("劳务报酬所得")) << Dump();
    EXPECT_EQ(Row("劳务报酬所得")->text(1).toStdString(), "未填写");
    EXPECT_EQ(view->lblSRZE->text().toStdString(), "0.00");
    auto nonWage = svcbase::GetTaxService()->GetTaxFGZXJManager();
    ASSERT_TRUE(nonWage);
    auto list = nonWage->CreateTaxItems();
    for (const auto& [nsrid, income] : {std::pair{"P1", "3000"}, std::pair{"P2", "4000"}}) {
        svc::Ref<svc::ITaxItem> row;
        ASSERT_EQ(nonWage->NewTaxItem(row, "0401"), 0) << nonWage->GetLastError()->GetErrorMsg();
        ASSERT_EQ(nonWage->UpdateNsrInfo(nsrid, row.get(), true), 0) << nonWage->GetLastError()->GetErrorMsg();
        row->SetSRE_CJ(winsys::Currency::ParseOr(income));
        ASSERT_EQ(row->CalcTax(""), 0) << row->GetLastError()->GetErrorMsg();
        row->SetTagParam("SAVETYPE", "INSERT");
        list->AddTaxItem(row.get());
    }
    ASSERT_EQ(nonWage->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0) << nonWage->GetLastError()->GetErrorMsg();
    auto shows = [this] {
        QTreeWidgetItem* labour = Row("劳务报酬所得");
        ASSERT_TRUE(labour) << Dump();
        EXPECT_EQ(labour->text(1).toStdString(), "已填写");
        EXPECT_EQ(labour->text(2).toStdString(), "2");
        EXPECT_EQ(labour->text(3).toStdString(), "7000.00");
        EXPECT_EQ(labour->text(4).toStdString(), "1080.00");
        EXPECT_EQ(view->lblSRZE->text().toStdString(), "7000.00");
        EXPECT_EQ(view->lblYNSE->text().toStdString(), "1080.00");
    };
    // The list window gone refreshes the view.
    winsys::SendMessage(view->Handle(), kIncomeWindowGoneMsg, 0, 0);
    shows();
    delete view;
    view = nullptr;
    ASSERT_TRUE(Open());
    shows();
}

TEST_F(StandardModeTest, TaxAlreadyPaidOfRegion45IsRefusedFrom2016On) {
    ASSERT_TRUE(Open());
    (*platform)->SetAnswer("GetRegionCode", "450100");
    view->btnCZTFYJSEClick();
    EXPECT_EQ(Said(), (std::vector<std::string>{"message|财政统发功能仅限于税款所属期为2016年1月1日前由财政部门已经代扣代缴的税款,"
                                                "\r\n2016年1月1日后不再允许扣除财政统发已缴税款。"}));
}

}  // namespace

namespace {

// "操作" with "填写" lies inside the overview at the tab's width (about 810
// pixels in the default window), down to tabs narrower than the columns'
// design widths: the columns share the grid's width rather than run past
// its right edge, and the overview has nothing to scroll sideways.
TEST_F(StandardModeTest, TheOperationColumnShowsAtTheTabsWidth) {
    ASSERT_TRUE(Open());
    for (int width : {1200, 1000, 810}) {
        SCOPED_TRACE(width);
        view->resize(width, 700);
        QApplication::processEvents();
        QTreeWidget* grid = view->VSTShowInfo;
        const QRect room = grid->viewport()->rect();
        const int right = grid->header()->sectionViewportPosition(6) + grid->header()->sectionSize(6);
        EXPECT_LE(right, room.width()) << "the columns end past the grid";
        // Nothing to scroll: the overview never stays scrolled to the right
        // after a form it opened was closed.
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        QToolButton* fill = Action("正常工资薪金", "imgAdd");
        ASSERT_TRUE(fill);
        const QRect shown(fill->mapTo(grid->viewport(), QPoint(0, 0)), fill->size());
        EXPECT_TRUE(room.contains(shown)) << "填写 is at " << shown.x() << "+" << shown.width() << " of "
                                          << room.width();
    }
}

// With every form ticked the overview is taller than the tab: the vertical
// bar comes with the rows, after the view was laid out at the tab's width
// (about 810 pixels in the default window), and covers no "删除".
TEST_F(StandardModeTest, WithEveryFormTickedTheVerticalBarCoversNoOperation) {
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    // A filled form that may be removed shows all three: 填写, 清空, 删除.
    Income("FGZXJB", "L1", "P1", "0401", "3000");
    auto categories = svcbase::GetReportFillModeManager()->GetCategory();
    for (int c = 0; c < categories->GetCount(); ++c) {
        auto reports = categories->GetCategory(c)->GetReportItems();
        for (int i = 0; i < reports->GetCount(); ++i) reports->GetReport(i)->SetEnable(true);
    }
    const std::string params = "MainFrameHandle=0;funccode=101-02-01-00-00;";
    buffer.assign(sheafview::kShowParamsSize, 0);
    std::copy(params.begin(), params.end(), buffer.begin());
    char* p = buffer.data();
    ShowStandardModeView(0, 0, &p);
    view = StandardModeView();
    ASSERT_TRUE(view);
    view->resize(810, 560);
    view->show();
    modestest::WaitFor([this] { return !view->tmrShowInfo->isActive(); });
    QApplication::processEvents();
    QTreeWidget* grid = view->VSTShowInfo;
    ASSERT_TRUE(grid->verticalScrollBar()->isVisible()) << "the forms fit: nothing to test";
    const QRect room = grid->viewport()->rect();
    int deletes = 0;
    for (QTreeWidgetItemIterator it(grid); *it; ++it) {
        QWidget* cell = grid->itemWidget(*it, 6);
        auto* del = cell ? cell->findChild<QToolButton*>(QStringLiteral("imgDelete")) : nullptr;
        if (!del) continue;
        ++deletes;
        const QRect shown(del->mapTo(grid->viewport(), QPoint(0, 0)), del->size());
        EXPECT_LE(shown.right(), room.right())
            << (*it)->text(0).toStdString() << ": 删除 ends at " << shown.right() << " of " << room.width();
    }
    EXPECT_GT(deletes, 0);
    QToolButton* clear = Action("劳务报酬所得", "imgClear");
    ASSERT_TRUE(clear) << "the labour form is not filled";
    QToolButton* del = Action("劳务报酬所得", "imgDelete");
    ASSERT_TRUE(del);
}

// Every form the page offers is declared with the report: beside a royalty
// (5,000.00, tax 560.00), each offered form with one row (4,000.00, tax
// 640.00) gives the page's grand totals, and the package the fake tax server
// receives carries both rows under their own codes, in its rows and in its
// head, with the page's totals.
TEST_F(StandardModeTest, EveryOfferedFormIsDeclaredWithTheReportAndThePackageTotalsTheFormsPage) {
    taxfake::FakeTaxServer server;
    taxfake::FakeDeclareDesk desk(server);
    std::ofstream(root_ + "DKDJ/Action.ini") << "[6012]\nIsCrypt=0\nYBFK=2\n";
    (*platform)->SetAnswer("GetAcceptServerAddress:" + globalvars::GetSubAppInfo()->GetCode(),
                           "http://127.0.0.1|" + server.Path() + "|" + std::to_string(server.Port()) + "|5");
    Exec("INSERT INTO SBZB(KJYWRID, WYSBH, SDYF, KJYF, BBLB, CBBZ, SBBZ, SBLX, SBCS) "
         "VALUES(7, 'SB0603_91310000MA1TEST07_202402', ?, ?, 'SB0603', 0, 1, 0, 1)",
         {std::string(sheaftest::kMonth), std::string(sheaftest::kMonth)});
    svc::IDataAccessService* cache = nullptr;
    auto service = svcbase::GetService(cache, "创建数据库访问接口失败！");
    ASSERT_TRUE(service);
    auto record = [] {
        auto sb = globalvars::GetSBInfo();
        sb->RefreshDeclareInfos();
        auto list = sb->NewDeclareInfos();
        if (auto r = sb->GetDeclareInfos()->FindDeclareInfo(sheaftest::kMonth, "SB0603")) list->Add(r.get());
        return list;
    };
    struct Form {
        std::string name, code, table;
    };
    std::vector<Form> forms;
    auto categories = svcbase::GetReportFillModeManager()->GetCategory();
    for (int c = 0; c < categories->GetCount(); ++c) {
        auto reports = categories->GetCategory(c)->GetReportItems();
        for (int i = 0; i < reports->GetCount(); ++i) {
            auto m = reports->GetReport(i)->GetTaxManager();
            ASSERT_TRUE(m) << reports->GetReport(i)->GetReportName();
            const std::string code = winsys::Trim(winsys::Split(m->GetSDXMText(), ',', false).front());
            if (code != "0501") forms.push_back({reports->GetReport(i)->GetReportName(), code, m->GetTableName()});
        }
    }
    ASSERT_GT(forms.size(), 15u);
    auto row = [this](const std::string& table, const char* wyid, const char* nsrid, const std::string& code,
                      const char* sre, const char* tax) {
        Exec("INSERT INTO " + table +
                 "(KJYWRID, WYID, NSRID, GH, XM, ZZLX, ZZHM, SDXM, SDYF, KJYF, QSRQ, ZZRQ, SRE, SRE_CJ, YNSE, YINGKJSE, "
                 "SJYNSE, CBBZ, XZCS, SJLY) SELECT 7, ?, NSRID, GH, XM, ZZLX, ZZHM, ?, ?, ?, '2024-02-01', "
                 "'2024-02-29', ?, ?, ?, ?, ?, 0, 0, 0 FROM NSRJCXXZB WHERE KJYWRID = 7 AND NSRID = ?",
             {std::string(wyid), code, std::string(sheaftest::kMonth), std::string(sheaftest::kMonth),
              std::string(sre), std::string(sre), std::string(tax), std::string(tax), std::string(tax),
              std::string(nsrid)});
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name + " " + form.code);
        Exec("DELETE FROM KJSDSBGB");
        for (const Form& other : forms) Exec("DELETE FROM " + other.table);
        Exec("DELETE FROM FGZXJB");
        Exec("UPDATE SBZB SET SBBZ=1, SBFKBZ=0, KKFKBZ=0, SBFKXX='' WHERE KJYWRID=7");
        Exec("DELETE FROM SBFSJLB");
        row("FGZXJB", "R1", "P1", "0501", "5000", "560");
        row(form.table, "F1", "P2", form.code, "4000", "640");

        ASSERT_TRUE(Open());
        const std::string income = view->lblSRZE->text().toStdString(), tax = view->lblYBTSE->text().toStdString();
        delete view;
        view = nullptr;
        EXPECT_EQ(income, "9000.00");
        EXPECT_EQ(tax, "1200.00");

        auto generate = service->GetGenerateReportData();
        ASSERT_EQ(generate->GenerateReportData(record()->GetDeclareInfo(0).get(), nullptr), 0)
            << generate->GetLastError()->GetErrorMsg();
        auto feedback = service->GetDeclareFeedback();
        ASSERT_EQ(feedback->Declare(feedback->NewDeclareParam().get(), record().get(), nullptr), 0)
            << feedback->GetLastError()->GetErrorMsg();
        const auto kept = desk.KeptDeclarations();
        ASSERT_FALSE(kept.empty());
        ASSERT_EQ(kept.back().entries.size(), 2u);
        pugi::xml_document head, rows;
        ASSERT_TRUE(head.load_string(kept.back().entries[0].data.c_str()));
        ASSERT_TRUE(rows.load_string(kept.back().entries[1].data.c_str()));
        EXPECT_EQ(std::string(head.child("SBZB").child_value("ZFSRE")), income);
        EXPECT_EQ(std::string(head.child("SBZB").child_value("SJYNSE")), tax);
        EXPECT_EQ(std::string(head.child("SBZB").child_value("HS")), "2");
        std::vector<std::string> codes;
        winsys::Currency sre, sjynse, withheld;
        for (auto r : rows.child("KJSDSBGB").children("ROW")) {
            codes.push_back(r.child_value("SDXM"));
            sre = sre + winsys::Currency::ParseOr(r.child_value("SRE"));
            sjynse = sjynse + winsys::Currency::ParseOr(r.child_value("SJYNSE"));
            withheld = withheld + winsys::Currency::ParseOr(r.child_value("YINGKJSE"));
        }
        EXPECT_EQ(codes, (std::vector<std::string>{"0501", form.code}));
        EXPECT_EQ(sre.ToString(2), income);
        EXPECT_EQ(sjynse.ToString(2), tax);
        EXPECT_EQ(withheld.ToString(2), tax);
    }
}

}  // namespace
