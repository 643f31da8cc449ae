// The company lists on the offscreen platform over companies registered
// against the fake tax server: the selector's numbering from 1 and its
// counters by declaration state, the search, the department columns, the
// limit on adding, entering the current company, deleting, the remark kept
// only when saved, the list dialog's serial numbers under sorting, and a
// picture of the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

#include "contracts/services/ui_service.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/qt_modal.h"
#include "platform/winsys/window.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/rosterdeck/company_list.h"
#include "subapp/views/rosterdeck/company_part_entry.h"
#include "subapp/views/rosterdeck/frm_company_mgr.h"
#include "subapp/views/rosterdeck/list_tree.h"
#include "subapp/views/rosterdeck/tests/roster_fixture.h"

namespace rostertest {
namespace {

using rosterdeck::TFrmCompanyMgrView;
namespace col = rosterdeck::col;

class CompanyLists : public RosterFixture {
protected:
    void SetUp() override {
        RosterFixture::SetUp();
        if (HasFatalFailure()) return;
        a_ = RegisterByCode("91440300LISTA0001", "乙公司", "10114403000701");
        b_ = RegisterByCode("91440300LISTB0002", "甲公司", "10114403000702");
        // The third is recorded for department declaration.
        QueueCompanies("J034", {companytest::Qyxx("91440300LISTC0003", "丙公司", "10114403000703",
                                                  R"({"fbmsbbabz":"1"})")});
        auto info = Manager()->NewRegisteInfo();
        info->SetKJYWRBM("91440300LISTC0003");
        Manager()->RegisteCompany(info.get(), nullptr, c_);
        ASSERT_TRUE(a_ && b_ && c_);
    }
    // Shows the selector without its modal loop.
    std::unique_ptr<TFrmCompanyMgrView> OpenView() {
        auto view = std::make_unique<TFrmCompanyMgrView>();
        view->show();
        QApplication::processEvents();
        return view;
    }
    // The row showing the company with that number; nullptr when none does.
    static viewfw::TVSTNode* NodeOf(rosterdeck::TCompanyGridDlg& dlg, const std::string& number) {
        for (viewfw::TVSTNode* n = dlg.VSTMain->GetFirst(); n; n = dlg.VSTMain->GetNext(n))
            if (auto c = dlg.CompanyAt(n); c && c->GetKJYWRBM() == number) return n;
        return nullptr;
    }
    // The rows' texts of a column, top to bottom.
    static QStringList Texts(rosterdeck::TCompanyGridDlg& dlg, int column) {
        QStringList out;
        for (viewfw::TVSTNode* n = dlg.VSTMain->GetFirst(); n; n = dlg.VSTMain->GetNext(n))
            out << dlg.VSTMain->Model()->Text(n, column);
        return out;
    }
    static QString Cell(rosterdeck::TCompanyGridDlg& dlg, const std::string& number, int column) {
        viewfw::TVSTNode* node = NodeOf(dlg, number);
        return node ? dlg.VSTMain->Model()->Text(node, column) : QStringLiteral("<no row>");
    }
    static bool Shown(rosterdeck::TCompanyGridDlg& dlg, int column) {
        return dlg.VSTMain->Model()->Column(column).Visible;
    }
    static void Mouse(viewfw::TVSTStringTree* tree, QEvent::Type type, QPoint at) {
        QMouseEvent e(type, at, tree->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree, &e);
    }
    // A click of the mouse in the middle of a cell.
    static void ClickCell(viewfw::TVSTStringTree* tree, viewfw::TVSTNode* node, int column) {
        QPoint at = tree->CellRect(node, column).center();
        Mouse(tree, QEvent::MouseButtonPress, at);
        Mouse(tree, QEvent::MouseButtonRelease, at);
    }
    void Declare(svc::IKjywrInfo* company, int sbbz, int sbfkbz, int kkfkbz) {
        std::string sdyf = globalvars::GetSBInfo()->GetSDYF();
        ASSERT_TRUE(Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, SBBZ, SBFKBZ, KKFKBZ) VALUES(?, ?, 'SB0603', ?, ?, ?)",
                         {int64_t(company->GetKJYWRID()), sdyf, int64_t(sbbz), int64_t(sbfkbz), int64_t(kkfkbz)}));
    }

    void TearDown() override {
        // The companies go before the service library that made them.
        a_ = b_ = c_ = nullptr;
        RosterFixture::TearDown();
    }

    svc::Ref<svc::IKjywrInfo> a_, b_, c_;
};

TEST_F(CompanyLists, TheSelectorNumbersItsRowsFromOneAndRenumbersThemAfterSorting) {
    auto view = OpenView();
    EXPECT_EQ(Texts(*view, col::kSerial), (QStringList{"1", "2", "3"}));
    view->VSTMainHeaderClick(col::kName);
    view->VSTMainHeaderClick(col::kName);   // the second click turns the order round
    EXPECT_EQ(view->VSTMain->SortDirection(), Qt::DescendingOrder);
    EXPECT_EQ(Texts(*view, col::kSerial), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Texts(*view, col::kName), (QStringList{"乙公司", "甲公司", "丙公司"}));
}

TEST_F(CompanyLists, TheCountersCountOnlyDeclaredStatesWhileTheColumnShowsEveryStatesText) {
    Declare(a_.get(), 2, 3, 1);   // declared and paid
    Declare(b_.get(), 2, 3, 4);   // payment frozen
    auto view = OpenView();
    EXPECT_EQ(view->lbl_QYZS->text(), QStringLiteral("3"));
    EXPECT_EQ(view->lbl_YSB->text(), QStringLiteral("1"));
    EXPECT_EQ(view->lbl_WSB->text(), QStringLiteral("2"));
    EXPECT_EQ(Cell(*view, "91440300LISTA0001", col::kDeclareState), QStringLiteral("申报成功,扣款成功"));
    EXPECT_EQ(Cell(*view, "91440300LISTB0002", col::kDeclareState), QStringLiteral("申报成功,扣款已冻结"));
    EXPECT_EQ(Cell(*view, "91440300LISTC0003", col::kDeclareState), QStringLiteral("未申报"));
    EXPECT_TRUE(Shown(*view, col::kDeclareState));
}

TEST_F(CompanyLists, TheSearchFindsTextInsideTheNumberAndTheDepartmentColumnsFollowAllCompanies) {
    ASSERT_EQ(Manager()->SaveCompany(c_.get(), "FBMSBSFQY=True;BMBH=1;BMMC=销售部"), 0);
    auto view = OpenView();
    EXPECT_TRUE(Shown(*view, col::kDepartment));
    EXPECT_EQ(view->width(), view->DesignedWidth() + 250);
    view->edtNSRSBH->setText(QStringLiteral("LISTB"));
    view->btnSearchClick();
    EXPECT_EQ(Texts(*view, col::kNumber), QStringList{"91440300LISTB0002"});
    // The company with departments is filtered out; the columns stay.
    EXPECT_TRUE(Shown(*view, col::kDepartmentState));
    EXPECT_EQ(view->lbl_QYZS->text(), QStringLiteral("1"));
    view->edtNSRSBH->clear();
    view->edtNSRMC->setText(QStringLiteral("丙"));
    view->btnSearchClick();
    ASSERT_EQ(view->VSTMain->RootNodeCount(), 1u);
    EXPECT_EQ(Texts(*view, col::kDepartment), QStringList{"销售部[1]"});
    EXPECT_EQ(Cell(*view, "91440300LISTC0003", col::kDepartmentState), QStringLiteral("已启用"));
    view->edtNSRMC->clear();
    view->btnSearchClick();
    EXPECT_EQ(view->VSTMain->RootNodeCount(), 3u);
}

TEST_F(CompanyLists, AddingStopsAtTheConfiguredNumberOfCompanies) {
    SetSysConfig("IsCompanyCountCtrl", "1");
    SetSysConfig("MaxCompanyCount", "3");
    auto view = OpenView();
    view->btnAddClick();
    EXPECT_EQ(Messages(), std::vector<std::string>{"为保证系统正常运行，最多可添加3户企业"});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(CompanyLists, EnteringTheCurrentCompanyEndsTheChoiceWithoutACompany) {
    globalvars::GetKjywrInfo()->AssignFrom(b_.get());
    struct Case {
        const char* number;
        const char* remark;   // of the current company
        bool picked;
    } cases[] = {{"91440300LISTA0001", "", true}, {"91440300LISTB0002", "", false},
                 {"91440300LISTB0002", "unlocalinit", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + "/" + c.remark);
        globalvars::GetKjywrInfo()->SetBZ(c.remark);
        TFrmCompanyMgrView view;
        // The mouse on the row's enter button.
        testkit::OnModal<TFrmCompanyMgrView>(
            [&](TFrmCompanyMgrView*) { ClickCell(view.VSTMain, NodeOf(view, c.number), col::kEnter); });
        auto picked = view.Select();
        EXPECT_EQ(bool(picked), c.picked);
        if (picked) EXPECT_EQ(picked->GetKJYWRBM(), c.number);
        EXPECT_FALSE(view.isVisible());
    }
}

// 企业管理 from the left menu: "进入" on the current company leaves the
// business tabs open (the main view among them: the shell closes them on
// message 1316); "进入" on another company closes them before its login.
TEST_F(CompanyLists, TheMenusListClosesTheTabsOnlyToEnterAnotherCompany) {
    std::vector<uintptr_t> sent;   // the copy-data numbers the main window got
    const winsys::HWND main = winsys::CreateWindowHandle(
        "Tfrm_MainFrame", "Mirova", [&](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM l) {
            if (msg == winsys::WM_COPYDATA) sent.push_back(reinterpret_cast<const winsys::COPYDATASTRUCT*>(l)->dwData);
            return winsys::LRESULT{0};
        });
    basalt::SetMainFrameHandle(main);
    auto selector = rosterdeck::NewMutilSelector();
    Manager()->SetMutilSelector(selector.get());
    const struct {
        const char* number;
        std::vector<uintptr_t> sent;
    } cases[] = {{"91440300LISTB0002", {}}, {"91440300LISTA0001", {1316}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        globalvars::GetKjywrInfo()->AssignFrom(b_.get());
        globalvars::GetKjywrInfo()->SetBZ("");
        sent.clear();
        bool listed = false;
        testkit::OnModal<TFrmCompanyMgrView>([&](TFrmCompanyMgrView* view) {
            listed = true;
            ClickCell(view->VSTMain, NodeOf(*view, c.number), col::kEnter);
        });
        rosterdeck::RunShowCompMgrCM();
        EXPECT_TRUE(listed);
        EXPECT_EQ(sent, c.sent);
    }
    Manager()->SetMutilSelector(nullptr);
    basalt::SetMainFrameHandle(0);
    winsys::DestroyWindowHandle(main);
}

TEST_F(CompanyLists, DeletingSkipsTheCurrentCompanyOnceAndDeletesTheOthers) {
    globalvars::GetKjywrInfo()->AssignFrom(a_.get());
    auto view = OpenView();
    EXPECT_FALSE(view->btnDelete->isVisible());   // not at the first showing
    view->chbAll->setChecked(true);
    view->chbAllClick();
    EXPECT_EQ(view->TickedCompanies().size(), 3u);
    EXPECT_EQ(view->VSTMain->SelectedCount(), 3u);
    ui_->QueueAnswer(svc::kAnswerYes);
    view->btnDeleteClick();
    EXPECT_EQ(Messages(), std::vector<std::string>{"不能删除当前登录的企业。"});
    EXPECT_EQ(Texts(*view, col::kNumber), QStringList{"91440300LISTA0001"});
    EXPECT_EQ(view->lbl_QYZS->text(), QStringLiteral("1"));
    // Nothing ticked: said, and no question.
    view->chbAll->setChecked(false);
    view->chbAllClick();
    view->btnDeleteClick();
    EXPECT_EQ(Messages().back(), "请选择需要删除的企业。");
    // A later showing offers deleting.
    view->done(QDialog::Rejected);
    view->show();
    QApplication::processEvents();
    EXPECT_TRUE(view->btnDelete->isVisible());
}

TEST_F(CompanyLists, TicksFollowTheSelectionAndTheAllBoxFollowsTheTicks) {
    auto view = OpenView();
    viewfw::TVSTStringTree* tree = view->VSTMain;
    EXPECT_EQ(view->TickedCompanies().size(), 1u);   // the first row is chosen at the start
    tree->ClearSelection();
    EXPECT_TRUE(view->TickedCompanies().empty());
    ClickCell(tree, tree->VisibleRow(1), col::kName);
    ASSERT_EQ(view->TickedCompanies().size(), 1u);
    EXPECT_EQ(view->TickedCompanies()[0]->GetKJYWRBM(), Texts(*view, col::kNumber)[1].toStdString());
    EXPECT_FALSE(view->chbAll->isChecked());
    // Ticking the other two boxes by the mouse chooses their rows too.
    for (int i : {0, 2}) {
        QRect cell = tree->CellRect(tree->VisibleRow(i), col::kCheck);
        Mouse(tree, QEvent::MouseButtonPress, QPoint(cell.left() + 8, cell.center().y()));
    }
    EXPECT_TRUE(view->chbAll->isChecked());
    EXPECT_EQ(tree->SelectedCount(), 3u);
}

TEST_F(CompanyLists, ARemarkThatCannotBeSavedIsNotShownAsKept) {
    auto view = OpenView();
    viewfw::TVSTStringTree* tree = view->VSTMain;
    viewfw::TVSTNode* row = NodeOf(*view, "91440300LISTA0001");
    QLineEdit* editor = nullptr;
    auto key = [&](int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        QApplication::processEvents();
    };
    auto edit = [&](const QString& text) {
        // The editor of an earlier edit is gone first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClickCell(tree, row, col::kRemark);
        editor = tree->findChild<QLineEdit*>(QStringLiteral("edtRemark"));
        ASSERT_TRUE(editor && editor->isVisible());
        EXPECT_EQ(editor->maxLength(), 100);
        editor->setText(text);
        key(Qt::Key_Return);
    };
    edit(QStringLiteral("季度申报"));
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_EQ(Cell(*view, "91440300LISTA0001", col::kRemark), QStringLiteral("季度申报"));
    EXPECT_EQ(Scalar("SELECT BZ FROM KJYWRXXBMFB WHERE KJYWRID = ?", {int64_t(a_->GetKJYWRID())}), "季度申报");

    // The store refuses the next one: the remark and its cell stay as stored,
    // the clerk is told, and the editor stays open with the text typed.
    for (const char* op : {"INSERT", "UPDATE", "DELETE"})
        ASSERT_TRUE(Exec(std::string("CREATE TRIGGER no_remark_") + op + " BEFORE " + op +
                         " ON KJYWRXXBMFB BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    edit(QStringLiteral("月度申报"));
    EXPECT_TRUE(tree->IsEditing());
    EXPECT_EQ(editor->text(), QStringLiteral("月度申报"));
    EXPECT_EQ(Cell(*view, "91440300LISTA0001", col::kRemark), QStringLiteral("季度申报"));
    EXPECT_EQ(view->CompanyAt(row)->GetBZ(), "季度申报");
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().rfind("备注保存失败。", 0), 0u);
    // Escape gives up the change.
    key(Qt::Key_Escape);
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_EQ(Cell(*view, "91440300LISTA0001", col::kRemark), QStringLiteral("季度申报"));
}

TEST_F(CompanyLists, TheListDialogsSerialNumberStaysWithItsCompanyWhenSortedAndIsPictured) {
    rosterdeck::TFrmCompanyMgr dlg;
    dlg.show();
    QApplication::processEvents();
    EXPECT_FALSE(dlg.pnl_KjywrInfo->isVisible());
    EXPECT_FALSE(dlg.btnDelete->isVisible());
    EXPECT_FALSE(Shown(dlg, col::kDeclareState));
    std::map<QString, QString> serials;
    QStringList numbers = Texts(dlg, col::kNumber), first = Texts(dlg, col::kSerial);
    for (int i = 0; i < numbers.size(); ++i) serials[numbers[i]] = first[i];
    EXPECT_EQ(serials.size(), 3u);
    dlg.VSTMainHeaderClick(col::kName);
    EXPECT_EQ(Texts(dlg, col::kName), (QStringList{"丙公司", "甲公司", "乙公司"}));
    numbers = Texts(dlg, col::kNumber);
    QStringList sorted = Texts(dlg, col::kSerial);
    for (int i = 0; i < numbers.size(); ++i) EXPECT_EQ(sorted[i], serials[numbers[i]]) << numbers[i].toStdString();
    dlg.VSTMainHeaderClick(col::kSerial);
    dlg.VSTMainHeaderClick(col::kSerial);
    EXPECT_EQ(Texts(dlg, col::kSerial), (QStringList{"3", "2", "1"}));

    std::string png = kit::SaveSnapshot(&dlg, scratch_.file("pictures"), "company_list_dialog");
    QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    // A zebra row and the enter button's blue are in the grid.
    QRect second = dlg.VSTMain->CellRect(dlg.VSTMain->VisibleRow(1), col::kName);
    QPoint zebra = dlg.VSTMain->mapTo(&dlg, QPoint(second.right() - 10, second.center().y()));
    EXPECT_EQ(QColor(img.pixel(zebra)), QColor(0xF2, 0xF2, 0xF2));
    QRect enter = dlg.VSTMain->CellRect(dlg.VSTMain->VisibleRow(1), col::kEnter);
    bool blue = false;
    for (int x = enter.left(); x < enter.right() && !blue; ++x)
        for (int y = enter.top(); y < enter.bottom() && !blue; ++y) {
            QColor c(img.pixel(dlg.VSTMain->mapTo(&dlg, QPoint(x, y))));
            blue = c.blue() > 150 && c.red() < 120;
        }
    EXPECT_TRUE(blue);
    auto view = OpenView();
    std::string viewPng = kit::SaveSnapshot(view.get(), scratch_.file("pictures"), "company_list_view");
    EXPECT_FALSE(QImage(QString::fromStdString(viewPng)).isNull());
}

TEST(CompanyListOrder, NamesFollowTheirGbkOrderAndLettersTheirOrderInEitherCase) {
    using rosterdeck::CompareAnsiText;
    struct Case {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"丙公司", "甲公司", -1}, {"甲公司", "乙公司", -1}, {"乙公司", "丙公司", 1},   // bing, jia, yi
        {"91440300abc", "91440300ABC", 0}, {"91440300ABD", "91440300abc", 1},
        {"", "甲", -1}, {"甲公司", "甲公司", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CompareAnsiText(c.a, c.b), c.order) << c.a << " / " << c.b;
}

TEST(ListTree, ARangeBarShowsWhenTheRowsDoNotFitAndKeepsInStepWithTheRows) {
    QWidget host;
    host.resize(300, 200);
    auto* tree = rosterdeck::parts::Tree(&host, "tree", {{QStringLiteral("序号"), 60}}, 30, 35);
    tree->setGeometry(0, 0, 300, 200);
    auto* scroll = new rosterdeck::parts::TTreeScroll(tree);
    tree->SetRootNodeCount(3);
    scroll->Recalc();
    EXPECT_FALSE(scroll->Bar()->isVisibleTo(&host));
    tree->SetRootNodeCount(40);
    scroll->Recalc();
    ASSERT_TRUE(scroll->Bar()->isVisibleTo(&host));
    EXPECT_EQ(scroll->Bar()->Range(), 40 * 30);
    // The wheel moves the rows and the bar follows; the bar moves the rows.
    QWheelEvent wheel(QPointF(50, 100), tree->mapToGlobal(QPointF(50, 100)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tree, &wheel);
    ASSERT_LT(tree->OffsetY(), 0);
    EXPECT_EQ(scroll->Bar()->Position(), -tree->OffsetY());
    scroll->Bar()->SetPosition(300);
    EXPECT_EQ(tree->OffsetY(), -300);
    // The last rows come into view at the end of the range.
    scroll->Bar()->SetPosition(scroll->Bar()->MaxPosition());
    EXPECT_EQ(tree->NodeAt(QPoint(10, 195)), tree->VisibleRow(39));
}

}  // namespace
}  // namespace rostertest
