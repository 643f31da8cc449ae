// The correction view and the void of a network declaration: a declared
// report's correction started, withdrawn, started again and the corrected
// report sent and accepted; a void only after its feedback was fetched.
#include <gtest/gtest.h>

#include "contracts/services/data_access.h"
#include "subapp/views/echodesk/frm_correct_declare.h"
#include "subapp/views/echodesk/declare_rows.h"
#include "subapp/views/echodesk/frm_declare_feedback.h"
#include "subapp/services/testing/fake_void_desk.h"
#include "subapp/views/echodesk/tests/echodesk_fixture.h"
#include "subapp/views/framework/tests/grid_fit_check.h"
#include "subapp/views/rosterdeck/ref_object.h"

namespace {

using echotest::OnModal;
using echotest::WaitFor;

// The data-access service's declaration part, whose feedback fails.
class TFailingFeedback final : public rosterdeck::TRefObject<svc::IDeclareFeedback> {
public:
    explicit TFailingFeedback(svc::Ref<svc::IDeclareFeedback> real) : real_(std::move(real)) {
        error_ = real_->GetLastError();
    }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    svc::Ref<svc::IDeclareParam> NewDeclareParam() override { return real_->NewDeclareParam(); }
    int Declare(svc::IDeclareParam* p, svc::IDeclareInfos* r, svc::IProgressView* v) override {
        return real_->Declare(p, r, v);
    }
    int GetFeedback(svc::IDeclareParam*, svc::IDeclareInfos*, svc::IProgressView*) override {
        ++fetches;
        error_->SetError(1, "获取申报反馈失败，请稍后重试。");
        return -1;
    }
    int InvalidExported(svc::IDeclareInfos* r, int n) override { return real_->InvalidExported(r, n); }
    int fetches = 0;

private:
    svc::Ref<svc::IDeclareFeedback> real_;
    svc::Ref<svc::IErrorInfo> error_;
};

class CorrectDeclareView : public echotest::EchodeskFixture {
protected:
    echodesk::TFrmDeclareFeedback* OpenDeclareView() {
        auto* view = Open<echodesk::TFrmDeclareFeedback>(echodesk::ShowDeclareAndFeedbackView, "103-02-00-00-00");
        if (view) WaitFor([view] { return !view->tmrCreateData->isActive(); });
        return view;
    }
    // The month's report declared and accepted through the declaration view.
    void Declared() {
        SeedGenerated();
        auto* view = OpenDeclareView();
        ASSERT_TRUE(view);
        OnModal("echodesk::Tfrm_AutoFeedback", [](QWidget* w) { static_cast<QDialog*>(w)->done(QDialog::Accepted); });
        view->mniWLSBClick();
        ASSERT_EQ(Flags(), "2/3/0");
        (*ui)->ClearShown();
    }
    echodesk::TFrmCorrectDeclare* OpenCorrectView() {
        auto* view = Open<echodesk::TFrmCorrectDeclare>(echodesk::ShowCorrectDeclareView, "103-03-00-00-00");
        if (view) QApplication::processEvents();
        return view;
    }
    int Records() {
        return std::stoi(Scalar("SELECT COUNT(*) FROM SBZB WHERE KJYWRID=7 AND SDYF=? AND BBLB='SB0603'",
                                {std::string(sheaftest::kMonth)}));
    }
};

// The hand and the click of the operation column belong to its picture
// alone, not to the rest of its cell or to the other columns.
TEST_F(CorrectDeclareView, OnlyTheOperationPictureIsHot) {
    Declared();
    auto* view = OpenCorrectView();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->Rows()->GetCount(), 1);
    ASSERT_TRUE(view->Flags(0).canAmend);
    auto* grid = view->VSTInfoList;
    auto* node = grid->GetFirst();
    ASSERT_NE(node, nullptr);
    constexpr int kOperationColumn = 9;   // "操作"
    const QRect op = grid->CellRect(node, kOperationColumn), month = grid->CellRect(node, 0);
    ASSERT_FALSE(op.isEmpty());
    EXPECT_TRUE(view->PictureAt(op.center())) << "the correction picture";
    EXPECT_FALSE(view->PictureAt(QPoint(op.left() + 2, op.center().y()))) << "beside the picture";
    EXPECT_FALSE(view->PictureAt(QPoint(op.center().x(), op.top() + 1))) << "above the picture";
    EXPECT_FALSE(view->PictureAt(month.center())) << "the month column";
}

TEST_F(CorrectDeclareView, ACorrectionIsStartedWithdrawnAndStartedAgainAndTheCorrectedReportIsAccepted) {
    Declared();
    for (const char* code : {"57101-02-01-00-00", "57101-02-00-00-00"}) (*platform)->SetAnswer(std::string("OpenFunction:") + code, "");
    auto* view = OpenCorrectView();
    ASSERT_TRUE(view);
    const char* captions[] = {"所得月份", "申报种类", "申报时间", "纳税人数", "收入总额",
                              "应纳税额", "应补（退）税额", "申报类型", "更正差额", "操作"};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(view->VSTInfoList->Model()->Column(c).Text.toStdString(), captions[c]);
    ASSERT_EQ(view->Rows()->GetCount(), 1);
    ASSERT_TRUE(view->Flags(0).canAmend);

    // StartAmend: the hint (ticked), then the confirmation.
    (*ui)->QueueAnswer(1);
    (*ui)->QueueAnswer(svc::kAnswerYes);
    EXPECT_EQ(view->DoModifyAction(view->Rows()->GetDeclareInfo(0).get()), 0);
    EXPECT_EQ(Records(), 2);
    EXPECT_EQ(Flags(), "0/0/0");

    // RevokeAmend back to the accepted declaration.
    view->btnSearchClick();
    int correction = -1;
    for (int i = 0; i < view->Rows()->GetCount(); ++i)
        if (view->Flags(i).canRevokeAmend) correction = i;
    ASSERT_GE(correction, 0);
    (*ui)->QueueAnswer(svc::kAnswerYes);
    view->OperationClick(correction);
    EXPECT_EQ(Records(), 1);
    EXPECT_EQ(Flags(), "2/3/0");
    bool revoked = false;
    for (const auto& s : Shown()) revoked = revoked || s == "message|撤销成功！";
    EXPECT_TRUE(revoked);

    // Started again, the corrected report is generated and sent again.
    view->btnSearchClick();
    ASSERT_EQ(view->Rows()->GetCount(), 1);
    (*ui)->QueueAnswer(svc::kAnswerYes);
    ASSERT_EQ(view->DoModifyAction(view->Rows()->GetDeclareInfo(0).get()), 0);
    Exec("UPDATE SBZB SET SBBZ=1 WHERE KJYWRID=7 AND SDYF=? AND SBCS=2", {std::string(sheaftest::kMonth)});
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    auto* declare = OpenDeclareView();
    ASSERT_TRUE(declare);
    ASSERT_EQ(declare->Rows()->GetCount(), 1);
    EXPECT_EQ(declare->Rows()->GetDeclareInfo(0)->GetXZCS(), 1);
    // The clerk sees that the report about to go is a correction.
    viewfw::TVSTStringTree* grid = declare->VSTSBFKGrid;
    ASSERT_GE(grid->VisibleRowCount(), 1);
    EXPECT_EQ(grid->Model()->Text(grid->VisibleRow(0), echodesk::colSBLX).toStdString(), "更正申报");
    OnModal("echodesk::Tfrm_AutoFeedback", [](QWidget* w) { static_cast<QDialog*>(w)->done(QDialog::Accepted); });
    declare->mniWLSBClick();
    EXPECT_EQ(desk_->DeclarationsReceived(), 2);
    EXPECT_EQ(Flags(), "2/3/0");
}

TEST_F(CorrectDeclareView, AStartMonthAfterTheEndMonthListsNothing) {
    Declared();
    auto* view = OpenCorrectView();
    ASSERT_TRUE(view);
    view->cbbQSSBYF->addItem(QStringLiteral("2099年01月"));
    view->cbbQSSBYF->setCurrentIndex(view->cbbQSSBYF->count() - 1);
    view->btnSearchClick();
    EXPECT_EQ(view->Rows()->GetCount(), 0);
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "message|所得月份起不能大于所得月份止。");
}

TEST_F(CorrectDeclareView, ANetworkVoidGoesAheadOnlyAfterItsFeedbackWasFetched) {
    taxfake::FakeVoidDesk voids(*server_, *desk_);
    (*platform)->SetAnswer("OpenFunction:57103-02-00-00-00", "");
    Declared();
    auto* view = OpenDeclareView();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->Rows()->GetCount(), 1);
    auto record = view->Rows()->GetDeclareInfo(0);
    ASSERT_TRUE(view->CanVoid(record.get()));
    svc::Ref<svc::IDeclareFeedback> real(view->DeclareService());
    auto* failing = new TFailingFeedback(real);
    view->SetDeclareService(svc::Ref<svc::IDeclareFeedback>(failing));
    (*ui)->QueueAnswer(svc::kAnswerYes);
    view->VoidRow(record.get());
    EXPECT_EQ(failing->fetches, 1);
    // No void question, no void request: the failure was told.
    EXPECT_EQ((*ui)->PendingAnswers(), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SBZFB WHERE KJYWRID=7"), "0");
    EXPECT_EQ(voids.VoidsReceived(), 0);
    bool told = false;
    for (const auto& s : Shown()) told = told || s.find("获取申报反馈失败") != std::string::npos;
    EXPECT_TRUE(told);

    // With the feedback fetched, the void is asked and requested.
    view->SetDeclareService(real);
    view->VoidRow(view->Rows()->GetDeclareInfo(0).get());
    EXPECT_EQ((*ui)->PendingAnswers(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SBZFB WHERE KJYWRID=7"), "1");
    EXPECT_EQ(voids.VoidsReceived(), 1);
}

}  // namespace

namespace {

// The correction view's "操作" column, where "更正" is clicked, ends inside
// the grid at the tab's width, down to tabs narrower than the columns'
// design widths.
TEST_F(CorrectDeclareView, TheOperationColumnShowsAtTheTabsWidth) {
    auto* view = OpenCorrectView();
    ASSERT_TRUE(view);
    for (int width : {1100, 950, 810}) {
        SCOPED_TRACE(width);
        view->resize(width, 640);
        QApplication::processEvents();
        const QRect column = view->VSTInfoList->HeaderColumnRect(9);
        EXPECT_EQ(view->VSTInfoList->Model()->Column(9).Text.toStdString(), "操作");
        EXPECT_TRUE(view->VSTInfoList->rect().contains(column))
            << "操作 is at " << column.x() << "+" << column.width() << " of " << view->VSTInfoList->width();
    }
}

// At the tab's width in the default window (about 810 pixels) the month's
// report after its feedback reads whole in 申报表报送: every cell fits its
// column, "应补（退）税额" with its figure shows without scrolling, and the
// bar reaches the last column.
TEST_F(CorrectDeclareView, AfterTheFeedbackTheDeclarationViewShowsEveryFigureWholeAtTheDefaultWidth) {
    Declared();
    auto* view = OpenDeclareView();
    ASSERT_TRUE(view);
    view->resize(810, 520);
    gridfit::Settle();
    viewfw::TVSTStringTree* grid = view->VSTSBFKGrid;
    ASSERT_EQ(grid->RootNodeCount(), 1u);
    EXPECT_EQ(gridfit::CutCells(grid, grid->HorzScrollBarShown()), std::vector<std::string>{});
    EXPECT_TRUE(gridfit::LastColumnReached(grid));
    int tax = -1;
    for (int c = 0; c < grid->Model()->ColumnCount(); ++c)
        if (grid->Model()->Column(c).Text == QStringLiteral("应补（退）税额")) tax = c;
    ASSERT_GE(tax, 0);
    EXPECT_LE(grid->ColumnLeft(tax) + grid->Model()->Column(tax).Width, grid->width())
        << "应补（退）税额 lies past the grid's right edge";
    EXPECT_FALSE(grid->Model()->Text(grid->GetFirst(), tax).isEmpty());
}

// The correction view at that width: its months and times read whole (not
// "2026年1…"), and the bar reaches "操作".
TEST_F(CorrectDeclareView, TheCorrectionViewShowsEveryCellWholeAtTheDefaultWidth) {
    Declared();
    auto* view = OpenCorrectView();
    ASSERT_TRUE(view);
    view->resize(810, 520);
    gridfit::Settle();
    viewfw::TVSTStringTree* grid = view->VSTInfoList;
    ASSERT_GE(grid->RootNodeCount(), 1u);
    EXPECT_EQ(gridfit::CutCells(grid, grid->HorzScrollBarShown()), std::vector<std::string>{});
    EXPECT_TRUE(gridfit::LastColumnReached(grid));
    EXPECT_GE(grid->Model()->Column(9).Width, 70) << "操作 is narrower than its picture";
}

}  // namespace

namespace {

// The marks were always the view's blue; inside the tax-management software
// and in the "Tavrin2" run mode they take those programs' colours.
TEST_F(CorrectDeclareView, TheMarksTakeTheColourOfTheProgramTheViewRunsIn) {
    struct Case {
        const char* runMode;
        QColor feedback, correct;
    } cases[] = {
        {"", QColor(0x36, 0x7A, 0xB4), QColor(0x36, 0x7A, 0xB4)},
        {"97", QColor(0xCA, 0x8B, 0x42), QColor(0xCA, 0x8B, 0x42)},
        {"Tavrin2", QColor(0xCA, 0x8B, 0x42), QColor(0x31, 0xC3, 0x7C)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runMode);
        SetRunMode(c.runMode);
        EXPECT_EQ(echodesk::FeedbackMarkColour(), c.feedback);
        EXPECT_EQ(echodesk::CorrectMarkColour(), c.correct);
    }
    SetRunMode("");
}

}  // namespace
