// The company lists on the offscreen platform over companies registered
// against the fake tax server: the selector's numbering from 1 and its
// counters by declaration state, the search, the department columns, the
// limit on adding, entering the current company, deleting, the remark kept
// only when saved, the list dialog's serial numbers under sorting, and a
// picture of the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

#include "contracts/services/ui_service.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/rosterdeck/company_list.h"
#include "subapp/views/rosterdeck/frm_company_mgr.h"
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
    static QStringList Column(QTreeWidget* grid, int column) {
        QStringList out;
        for (int i = 0; i < grid->topLevelItemCount(); ++i) out << grid->topLevelItem(i)->text(column);
        return out;
    }
    QTreeWidgetItem* RowOf(QTreeWidget* grid, const std::string& number) {
        for (int i = 0; i < grid->topLevelItemCount(); ++i)
            if (grid->topLevelItem(i)->text(col::kNumber).toStdString() == number) return grid->topLevelItem(i);
        return nullptr;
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
    EXPECT_EQ(Column(view->VSTMain, col::kSerial), (QStringList{"1", "2", "3"}));
    view->VSTMain->sortByColumn(col::kName, Qt::DescendingOrder);
    QApplication::processEvents();
    EXPECT_EQ(Column(view->VSTMain, col::kSerial), (QStringList{"1", "2", "3"}));
    EXPECT_NE(Column(view->VSTMain, col::kNumber).first(), QStringLiteral("91440300LISTA0001"));
}

TEST_F(CompanyLists, TheCountersCountOnlyDeclaredStatesWhileTheColumnShowsEveryStatesText) {
    Declare(a_.get(), 2, 3, 1);   // declared and paid
    Declare(b_.get(), 2, 3, 4);   // payment frozen
    auto view = OpenView();
    EXPECT_EQ(view->lbl_QYZS->text(), QStringLiteral("3"));
    EXPECT_EQ(view->lbl_YSB->text(), QStringLiteral("1"));
    EXPECT_EQ(view->lbl_WSB->text(), QStringLiteral("2"));
    EXPECT_EQ(RowOf(view->VSTMain, "91440300LISTA0001")->text(col::kDeclareState), QStringLiteral("申报成功,扣款成功"));
    EXPECT_EQ(RowOf(view->VSTMain, "91440300LISTB0002")->text(col::kDeclareState), QStringLiteral("申报成功,扣款已冻结"));
    EXPECT_EQ(RowOf(view->VSTMain, "91440300LISTC0003")->text(col::kDeclareState), QStringLiteral("未申报"));
    EXPECT_FALSE(view->VSTMain->isColumnHidden(col::kDeclareState));
}

TEST_F(CompanyLists, TheSearchFindsTextInsideTheNumberAndTheDepartmentColumnsFollowAllCompanies) {
    ASSERT_EQ(Manager()->SaveCompany(c_.get(), "FBMSBSFQY=True;BMBH=1;BMMC=销售部"), 0);
    auto view = OpenView();
    EXPECT_FALSE(view->VSTMain->isColumnHidden(col::kDepartment));
    EXPECT_EQ(view->width(), view->DesignedWidth() + 250);
    view->edtNSRSBH->setText(QStringLiteral("LISTB"));
    view->btnSearchClick();
    EXPECT_EQ(Column(view->VSTMain, col::kNumber), QStringList{"91440300LISTB0002"});
    // The company with departments is filtered out; the columns stay.
    EXPECT_FALSE(view->VSTMain->isColumnHidden(col::kDepartmentState));
    EXPECT_EQ(view->lbl_QYZS->text(), QStringLiteral("1"));
    view->edtNSRSBH->clear();
    view->edtNSRMC->setText(QStringLiteral("丙"));
    view->btnSearchClick();
    ASSERT_EQ(view->VSTMain->topLevelItemCount(), 1);
    EXPECT_EQ(view->VSTMain->topLevelItem(0)->text(col::kDepartment), QStringLiteral("销售部[1]"));
    EXPECT_EQ(view->VSTMain->topLevelItem(0)->text(col::kDepartmentState), QStringLiteral("已启用"));
    EXPECT_EQ(RowOf(view->VSTMain, "91440300LISTC0003")->text(col::kDepartmentState), QStringLiteral("已启用"));
    view->edtNSRMC->clear();
    view->btnSearchClick();
    EXPECT_EQ(view->VSTMain->topLevelItemCount(), 3);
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
        QTimer::singleShot(0, [&] { view.VSTMainClick(RowOf(view.VSTMain, c.number), col::kEnter); });
        auto picked = view.Select();
        EXPECT_EQ(bool(picked), c.picked);
        if (picked) EXPECT_EQ(picked->GetKJYWRBM(), c.number);
        EXPECT_FALSE(view.isVisible());
    }
}

TEST_F(CompanyLists, DeletingSkipsTheCurrentCompanyOnceAndDeletesTheOthers) {
    globalvars::GetKjywrInfo()->AssignFrom(a_.get());
    auto view = OpenView();
    EXPECT_FALSE(view->btnDelete->isVisible());   // not at the first showing
    view->chbAll->setChecked(true);
    view->chbAllClick();
    EXPECT_EQ(view->TickedCompanies().size(), 3u);
    EXPECT_EQ(view->VSTMain->selectedItems().size(), 3);
    ui_->QueueAnswer(svc::kAnswerYes);
    view->btnDeleteClick();
    EXPECT_EQ(Messages(), std::vector<std::string>{"不能删除当前登录的企业。"});
    EXPECT_EQ(Column(view->VSTMain, col::kNumber), QStringList{"91440300LISTA0001"});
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
    view->VSTMain->clearSelection();
    view->VSTMain->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(view->TickedCompanies().size(), 1u);
    EXPECT_FALSE(view->chbAll->isChecked());
    for (int i = 0; i < 3; ++i) view->VSTMain->topLevelItem(i)->setCheckState(col::kCheck, Qt::Checked);
    EXPECT_TRUE(view->chbAll->isChecked());
    EXPECT_EQ(view->VSTMain->selectedItems().size(), 3);
}

TEST_F(CompanyLists, ARemarkThatCannotBeSavedIsNotShownAsKept) {
    auto view = OpenView();
    QTreeWidgetItem* row = RowOf(view->VSTMain, "91440300LISTA0001");
    auto edit = [&](const QString& text) {
        // The editor of an earlier edit is gone first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view->VSTMainClick(row, col::kRemark);
        auto* editor = view->VSTMain->findChild<QLineEdit*>(QStringLiteral("edtRemark"));
        ASSERT_TRUE(editor);
        editor->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QApplication::processEvents();
    };
    edit(QStringLiteral("季度申报"));
    EXPECT_EQ(row->text(col::kRemark), QStringLiteral("季度申报"));
    EXPECT_EQ(Scalar("SELECT BZ FROM KJYWRXXBMFB WHERE KJYWRID = ?", {int64_t(a_->GetKJYWRID())}), "季度申报");

    // The store refuses the next one: the remark and its cell stay as stored.
    for (const char* op : {"INSERT", "UPDATE", "DELETE"})
        ASSERT_TRUE(Exec(std::string("CREATE TRIGGER no_remark_") + op + " BEFORE " + op +
                         " ON KJYWRXXBMFB BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    edit(QStringLiteral("月度申报"));
    EXPECT_EQ(row->text(col::kRemark), QStringLiteral("季度申报"));
    EXPECT_EQ(view->CompanyAt(row)->GetBZ(), "季度申报");
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().rfind("备注保存失败。", 0), 0u);
}

TEST_F(CompanyLists, TheListDialogsSerialNumberStaysWithItsCompanyWhenSortedAndIsPictured) {
    rosterdeck::TFrmCompanyMgr dlg;
    dlg.show();
    QApplication::processEvents();
    EXPECT_FALSE(dlg.pnl_KjywrInfo->isVisible());
    EXPECT_FALSE(dlg.btnDelete->isVisible());
    EXPECT_TRUE(dlg.VSTMain->isColumnHidden(col::kDeclareState));
    std::map<QString, QString> serials;
    for (int i = 0; i < dlg.VSTMain->topLevelItemCount(); ++i)
        serials[dlg.VSTMain->topLevelItem(i)->text(col::kNumber)] = dlg.VSTMain->topLevelItem(i)->text(col::kSerial);
    EXPECT_EQ(serials.size(), 3u);
    dlg.VSTMain->sortByColumn(col::kName, Qt::AscendingOrder);
    QApplication::processEvents();
    for (int i = 0; i < dlg.VSTMain->topLevelItemCount(); ++i) {
        auto* row = dlg.VSTMain->topLevelItem(i);
        EXPECT_EQ(row->text(col::kSerial), serials[row->text(col::kNumber)]);
    }
    dlg.VSTMain->sortByColumn(col::kSerial, Qt::DescendingOrder);
    EXPECT_EQ(Column(dlg.VSTMain, col::kSerial), (QStringList{"3", "2", "1"}));

    std::string png = kit::SaveSnapshot(&dlg, scratch_.file("pictures"), "company_list_dialog");
    QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    // A zebra row and the enter button's blue are in the grid.
    QRect second = dlg.VSTMain->visualItemRect(dlg.VSTMain->topLevelItem(1));
    QPoint zebra = dlg.VSTMain->viewport()->mapTo(&dlg, QPoint(dlg.VSTMain->columnViewportPosition(col::kName) + 200,
                                                               second.center().y()));
    EXPECT_EQ(QColor(img.pixel(zebra)), QColor(0xF2, 0xF2, 0xF2));
    auto view = OpenView();
    std::string viewPng = kit::SaveSnapshot(view.get(), scratch_.file("pictures"), "company_list_view");
    EXPECT_FALSE(QImage(QString::fromStdString(viewPng)).isNull());
}

}  // namespace
}  // namespace rostertest
