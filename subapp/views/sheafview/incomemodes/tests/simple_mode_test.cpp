// The simple-mode entry view, offscreen: opened through its export with its
// handle answered, the first load's questions (import wizard, zero wages),
// the month totals and paging, search, delete and month clearing, the
// declared month's lock and the declaration type in the header.
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "contracts/services/data_access.h"
#include "contracts/services/service_factory.h"
#include "contracts/services/sys_config.h"
#include "contracts/values/func_params.h"
#include "subapp/views/sheafview/incomemodes/income_jysb.h"
#include "subapp/views/sheafview/incomemodes/tests/modes_fixture.h"
#include "subapp/views/sheafview/show_routine.h"

namespace {

using namespace sheafview::incomemodes;

constexpr const char* kWizardQuestion =
    "question|您本月[2024年02月]还没有生成过正常工资薪金明细数据，\r\n需要使用自动导入正常工资薪金数据向导吗？|7";

class SimpleModeTest : public modestest::ModesTest {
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
    TFrmIncomeJYSB* Open() {
        const std::string params = "MainFrameHandle=0;FunCode=101-02-00-00-00;";
        buffer.assign(sheafview::kShowParamsSize, 0);
        std::copy(params.begin(), params.end(), buffer.begin());
        char* p = buffer.data();
        ShowSimpleModeView(0, 0, &p);
        view = SimpleModeView();
        if (!view) return nullptr;
        view->resize(1300, 700);
        view->show();
        modestest::WaitFor([this] { return !view->tmInitSystem->isActive() && view->isEnabled() && view->Grid() &&
                                view->Grid()->Columns.Count() > 0; });
        modestest::WaitFor([] { return false; }, 50);
        return view;
    }
    int Rows() { return Count("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDYF = '202402'"); }

    std::vector<char> buffer;
    TFrmIncomeJYSB* view = nullptr;
};

TEST_F(SimpleModeTest, AnEmptyMonthOffersTheWizardThenZeroWagesForTheRegisteredPersons) {
    (*ui)->QueueAnswer(svc::kAnswerNo);    // no wizard
    (*ui)->QueueAnswer(svc::kAnswerYes);   // zero wages
    ASSERT_TRUE(Open());
    EXPECT_EQ(portal::GetFuncParamsValue(buffer.data(), "UI_HANDLE"), std::to_string(view->Handle()));
    EXPECT_EQ(view->FuncCode, "57101-02-00-00-00");
    EXPECT_TRUE(WasShown(kWizardQuestion)) << ::testing::PrintToString(Said());
    EXPECT_TRUE(WasShown("question|尚有[2]名员工没有工资信息。\r\n系统将为他们生成零工资信息，是否继续？|6"));
    EXPECT_EQ(Rows(), 2);
    EXPECT_TRUE(WasShown("message|系统已根据人员登记信息生成了[202402]月份的工资薪金数据，请检查！"));
    EXPECT_EQ(view->lblRS->text().toStdString(), "2人");
    EXPECT_EQ(view->lblPageRecCount->text().toStdString(), "共2条记录");
    EXPECT_EQ(view->lblSDYF->text().toStdString(), "2024年02月");
    EXPECT_EQ(view->lblSBLX->text().toStdString(), "正常申报");
    EXPECT_FALSE(view->btnCXGZ->isVisible());
}

TEST_F(SimpleModeTest, LoadedRowsShowTotalsAndSearchAndDeleteWork) {
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    Income("ZCGZXJMXB", "W2", "P2", "0101", "9000");
    ASSERT_TRUE(Open());
    EXPECT_FALSE(WasShown(kWizardQuestion));
    EXPECT_EQ(view->Grid()->DataList.size(), 2u);
    EXPECT_EQ(view->lblSRZE->text().toStdString(), "17000.00元");
    EXPECT_TRUE(view->btnDelete->isEnabled());
    EXPECT_TRUE(view->miMonthDelete->isEnabled());
    // Search by name.
    view->btnSearchShowClick();
    EXPECT_EQ(view->btnSearchShow->Caption().toStdString(), "收折查询条件");
    view->edtXM->setText(QStringLiteral("李四"));
    view->btnSearch->OnClick(view->btnSearch);
    ASSERT_EQ(view->Grid()->DataList.size(), 1u);
    // Delete the one row shown.
    viewfw::TVSTStringTree* tree = view->Grid()->vstMain();
    tree->SetFocusedNode(tree->VisibleRow(0));
    tree->SetSelected(tree->VisibleRow(0), true);
    (*ui)->ClearShown();
    (*ui)->QueueAnswer(svc::kAnswerYes);
    view->DoDeleteData();
    EXPECT_TRUE(WasShown("question|确认要删除[李四]这条信息？|6")) << ::testing::PrintToString(Said());
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(view->Grid()->DataList.size(), 0u);
    // Clearing the search finds the other row again; the whole month goes.
    view->btnClearClick();
    view->btnSearch->OnClick(view->btnSearch);
    EXPECT_EQ(view->Grid()->DataList.size(), 1u);
    (*ui)->QueueAnswer(svc::kAnswerYes);
    view->MonthDelete();
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(WasShown("message|2024年02月的正常薪金明细数据删除成功！"));
    EXPECT_EQ(view->lblPageRecCount->text().toStdString(), "共0条记录");
    EXPECT_FALSE(view->btnDelete->isEnabled());
}

// A click on an amount cell opens the cell editor; the changed income is
// computed and saved by the manager, and the row and the totals follow.
TEST_F(SimpleModeTest, AnIncomeChangedInItsCellIsSavedWithItsTaxAndTheTotalsFollow) {
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    Exec("UPDATE ZCGZXJMXB SET FYKCBZ = 5000 WHERE WYID = 'W1'");
    ASSERT_TRUE(Open());
    viewfw::TVSTGridViewer* grid = view->Grid();
    int column = -1;
    for (int i = 0; i < grid->Columns.Count(); ++i)
        if (grid->Columns[i]->PropName == "SRE_CJ") column = i;
    ASSERT_GE(column, 0);
    EXPECT_TRUE(grid->Columns[column]->Editable);
    viewfw::TVSTStringTree* tree = grid->vstMain();
    viewfw::TVSTNode* node = tree->VisibleRow(0);
    ASSERT_TRUE(node);
    // Wide enough that the income column is on screen.
    view->resize(5000, 700);
    QApplication::processEvents();
    const QPoint at = tree->CellRect(node, column).center();
    ASSERT_TRUE(tree->rect().contains(at));
    QMouseEvent press(QEvent::MouseButtonPress, at, tree->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, tree->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(tree, &press);
    QApplication::sendEvent(tree, &release);
    viewfw::TITSEdit* editor = nullptr;
    ASSERT_TRUE(modestest::WaitFor([&] {
        editor = tree->findChild<viewfw::TITSEdit*>(QStringLiteral("TaxCellEditBox"));
        return editor && editor->isVisible();
    })) << "no cell editor opened";
    editor->setText(QStringLiteral("12000"));
    ASSERT_TRUE(tree->EndEditNode());
    // 12,000 less 5,000 at 10 % less 210.
    EXPECT_EQ(Scalar("SELECT YNSE + 0.0 FROM ZCGZXJMXB WHERE WYID = 'W1'"), "490");
    EXPECT_EQ(view->lblSRZE->text().toStdString(), "12000.00元");
    EXPECT_EQ(view->lblYNSE->text().toStdString(), "490.00元");
}

// The view left open in its tab while the month was declared elsewhere
// locks when it comes forward again and opens again once a correction of
// the month started; once another month is the working one it closes.
TEST_F(SimpleModeTest, ShownAgainTheViewLocksADeclaredMonthOpensACorrectedOneAndClosesOnAnotherMonth) {
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    ASSERT_TRUE(Open());
    ASSERT_FALSE(view->Locked());
    view->hide();
    LockMonth();
    view->show();
    EXPECT_TRUE(modestest::WaitFor([this] { return view->Locked(); }));
    EXPECT_TRUE(WasShown("message|您本月[202402]数据已经申报，不能修改明细数据！"));
    EXPECT_FALSE(view->btnEdit->isEnabled());
    EXPECT_FALSE(view->btnDelete->isEnabled());

    // A correction of the month started elsewhere: the view opens again.
    view->hide();
    Exec("UPDATE SBZB SET SBBZ=0, SBLX=1 WHERE KJYWRID=7 AND SDYF='202402'");
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    view->show();
    EXPECT_TRUE(modestest::WaitFor([this] { return !view->Locked() && view->isEnabled(); }));
    EXPECT_TRUE(view->btnAdd->isEnabled());
    EXPECT_TRUE(view->btnEdit->isEnabled());
    EXPECT_TRUE(view->Grid()->Editable);
    // The header reads the correction, which the clerk may cancel here.
    EXPECT_EQ(view->lblSBLX->text().toStdString(), "更正申报");
    EXPECT_TRUE(view->btnCXGZ->isVisible());

    QPointer<TFrmIncomeJYSB> open(view);
    view->hide();
    auto sb = globalvars::GetSBInfo();
    sb->SetCurDeclareInfo(nullptr);
    sb->SetSDYF("202403");
    view->show();
    EXPECT_TRUE(modestest::WaitFor([&open] { return !open || !open->isVisible(); }));
    if (!open) view = nullptr;
    sb->SetSDYF("202402");
}

TEST_F(SimpleModeTest, ADeclaredMonthIsReadOnly) {
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    LockMonth();
    ASSERT_TRUE(Open());
    EXPECT_TRUE(view->Locked());
    EXPECT_TRUE(WasShown("message|您本月[202402]数据已经申报，不能修改明细数据！"));
    for (QWidget* w : {static_cast<QWidget*>(view->btnAdd), static_cast<QWidget*>(view->btnEdit),
                       static_cast<QWidget*>(view->btnDelete), static_cast<QWidget*>(view->btnCopy),
                       static_cast<QWidget*>(view->btnImport)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QAction* a : {view->miEditCol, view->miMonthDelete, view->miZeroIncome}) EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(view->Grid()->Editable);
    // No zero-wage offer and no wizard for a locked month.
    EXPECT_FALSE(WasSaidStart("question|尚有["));
    (*ui)->ClearShown();
    EXPECT_FALSE(view->DoImport());
    EXPECT_EQ(Said(), (std::vector<std::string>{"message|本发放月份的数据已经正常申报，不能再导入数据！"}));
}

TEST_F(SimpleModeTest, ACorrectionShowsItsTypeAndTheCancelButton) {
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    Exec("INSERT INTO SBZB(KJYWRID, SDYF, KJYF, BBLB, CBBZ, SBBZ, SBLX, SBCS) VALUES(7, '202402', '202402', "
         "'SB0603', 0, 1, 1, 1)");
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    ASSERT_TRUE(Open());
    EXPECT_EQ(view->lblSBLX->text().toStdString(), "更正申报");
    EXPECT_TRUE(view->btnCXGZ->isVisible());
}

// The data-access service of the installation, whose correction part notes
// the tax of the record it was asked to revoke.
class TNotingAccess final : public svc::IDataAccessService, public svc::IAmendDeclare {
public:
    TNotingAccess(svc::Ref<svc::IDataAccessService> real) : real_(std::move(real)), amend_(real_->GetAmendDeclare()) {}
    int32_t QueryInterface(std::string_view iid, void** out) override {
        *out = nullptr;
        if (svc::SameGuid(iid, svc::IDataAccessService::kIID) || svc::SameGuid(iid, svc::IInterface::kIID))
            *out = static_cast<svc::IDataAccessService*>(this);
        else if (svc::SameGuid(iid, svc::IAmendDeclare::kIID))
            *out = static_cast<svc::IAmendDeclare*>(this);
        if (!*out) return svc::E_NOINTERFACE_;
        AddRef();
        return svc::S_OK_;
    }
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override {
        const int32_t n = --count_;
        if (n == 0) delete this;
        return n;
    }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return amend_->GetLastError(); }
    int PrintDeclareInfos(svc::IDeclareInfos* r, int k, svc::IProgressView* p) override {
        return real_->PrintDeclareInfos(r, k, p);
    }
    svc::Ref<svc::IGenerateReportData> GetGenerateReportData() override { return real_->GetGenerateReportData(); }
    svc::Ref<svc::IAmendDeclare> GetAmendDeclare() override { return svc::Ref<svc::IAmendDeclare>(this); }
    svc::Ref<svc::IDeclareFeedback> GetDeclareFeedback() override { return real_->GetDeclareFeedback(); }
    svc::Ref<svc::ISolidifyService> GetSolidifyService() override { return real_->GetSolidifyService(); }
    bool CanAmend(svc::IDeclareInfo* r) override { return amend_->CanAmend(r); }
    bool CanRevokeAmend(svc::IDeclareInfo* r) override {
        asked.push_back(r->GetSJYNSE().ToString(2));
        return amend_->CanRevokeAmend(r);
    }
    int StartAmend(svc::IDeclareInfo* r, svc::IProgressView* p) override { return amend_->StartAmend(r, p); }
    int RevokeAmend(svc::IDeclareInfo* r, svc::IProgressView* p) override { return amend_->RevokeAmend(r, p); }
    bool CanInvalid(svc::IDeclareInfo* r) override { return amend_->CanInvalid(r); }
    bool Invalid(svc::IDeclareInfo* r, svc::IProgressView* p) override { return amend_->Invalid(r, p); }
    bool IsInvalidPending(svc::IDeclareInfo* r) override { return amend_->IsInvalidPending(r); }

    std::vector<std::string> asked;

private:
    std::atomic<int32_t> count_{0};
    svc::Ref<svc::IDataAccessService> real_;
    svc::Ref<svc::IAmendDeclare> amend_;
};

// A correction of a month whose specific-industry report stands beside the
// withholding report: "撤销更正" asks about the month's record of the view's
// list, which folds that report's tax in when connected to the business
// system, and the correction goes while the accepted declaration stays.
TEST_F(SimpleModeTest, CancellingTheCorrectionRevokesTheListedRecordConnectedOrNot) {
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    svc::IDataAccessService* cache = nullptr;
    auto real = svcbase::GetService(cache, "创建数据库访问接口失败！");
    ASSERT_TRUE(real);
    svc::Ref<TNotingAccess> noting(new TNotingAccess(real));
    auto factory = svcbase::GetServiceFactory();
    factory->RegisterService(svc::IDataAccessService::kIID, static_cast<svc::IDataAccessService*>(noting.get()));
    auto config = globalvars::GetGlobalVars()->GetSysConfig();
    const struct {
        bool connected;
        const char* tax;
    } cases[] = {{false, "100.00"}, {true, "130.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connected ? "connected" : "not connected");
        Exec("DELETE FROM SBZB");
        Exec("INSERT INTO SBZB(KJYWRID, SDYF, KJYF, BBLB, CBBZ, SBBZ, SBFKBZ, SBLX, SBCS, XZCS, SJYNSE, NSRS) VALUES"
             "(7, '202402', '202402', 'SB0603', 0, 2, 3, 0, 1, 0, 100, 1),"
             "(7, '202402', '202402', 'SB0603', 0, 1, 0, 1, 2, 1, 100, 1),"
             "(7, '202402', '202402', 'SB0611', 0, 1, 0, 0, 1, 0, 30, 1)");
        config->SetConnectedBIMS(c.connected);
        globalvars::GetSBInfo()->RefreshDeclareInfos();
        if (!view) ASSERT_TRUE(Open());
        view->ShowDeclareInfo();
        ASSERT_TRUE(view->btnCXGZ->isVisible());
        noting->asked.clear();
        (*ui)->ClearShown();
        (*ui)->QueueAnswer(svc::kAnswerYes);
        view->btnCXGZClick();
        EXPECT_EQ(noting->asked, std::vector<std::string>{c.tax});
        EXPECT_TRUE(WasShown("question|您确定要撤销[2024年02月]的更正申报吗？|6")) << ::testing::PrintToString(Said());
        EXPECT_TRUE(WasShown("message|撤销成功！")) << ::testing::PrintToString(Said());
        EXPECT_EQ(Count("SELECT COUNT(*) FROM SBZB WHERE BBLB = 'SB0603' AND SBCS = 2"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM SBZB WHERE BBLB = 'SB0603' AND SBCS = 1 AND SBBZ = 2"), 1);
        EXPECT_EQ(view->lblSBLX->text().toStdString(), "正常申报");
    }
    config->SetConnectedBIMS(false);
    factory->UnregisterService(svc::IDataAccessService::kIID);
}

TEST_F(SimpleModeTest, HelpPagesToggleTheSidePanel) {
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    ASSERT_TRUE(Open());
    view->ShowYWZY();
    EXPECT_EQ(view->HelpShown(), 1);
    EXPECT_TRUE(view->plovapnlHideShow->isVisible());
    view->ShowCJWT();
    EXPECT_EQ(view->HelpShown(), 2);
    view->ShowCJWT();
    EXPECT_EQ(view->HelpShown(), 0);
    EXPECT_FALSE(view->plovapnlHideShow->isVisible());
}

}  // namespace

namespace {

TEST_F(SimpleModeTest, AddAndEditOpenTheNormalWageEditDialog) {
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    ASSERT_TRUE(Open());
    std::string title;
    auto closeDialog = [&title](QWidget* w) {
        title = w->windowTitle().toStdString();
        static_cast<QDialog*>(w)->reject();
    };
    modestest::OnModal("sheafview::TFrmIncomeEditBase", closeDialog);
    view->AddData();
    EXPECT_TRUE(title.size() > 7 && title.substr(title.size() - 7) == " 新增") << title;
    // Editing the focused row; nothing is changed by cancelling.
    viewfw::TVSTStringTree* tree = view->Grid()->vstMain();
    tree->SetFocusedNode(tree->VisibleRow(0));
    tree->SetSelected(tree->VisibleRow(0), true);
    title.clear();
    modestest::OnModal("sheafview::TFrmIncomeEditBase", closeDialog);
    view->ModifyData();
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Scalar("SELECT SRE FROM ZCGZXJMXB WHERE WYID = 'W1'"), "8000");
}

}  // namespace

namespace {

// The view as drawn: the header, the totals and the rows of the grid. Set
// CORVANE_KEEP_PICTURES to a folder to keep the picture.
TEST_F(SimpleModeTest, PictureShowsTheHeaderTotalsAndRows) {
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    Income("ZCGZXJMXB", "W2", "P2", "0101", "9000");
    ASSERT_TRUE(Open());
    const QImage shot = view->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        shot.save(QString::fromUtf8(keep) + QStringLiteral("/income_simple_mode.png"));
    auto dark = [&shot](const QRect& r) {
        int n = 0;
        for (int y = std::max(0, r.top()); y <= std::min(shot.height() - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(shot.width() - 1, r.right()); ++x)
                if (QColor(shot.pixel(x, y)).lightness() < 100) ++n;
        return n;
    };
    EXPECT_GT(dark(view->lblBBInfo->geometry()), 30) << "no header text";
    EXPECT_GT(dark(view->lblSRZE->geometry()), 10) << "no total";
    const QRect grid = view->plovapnlMain->geometry();
    // Below the header row of the grid: the two rows' texts.
    EXPECT_GT(dark(QRect(grid.left(), grid.top() + 30, grid.width(), 60)), 100) << "the grid shows no row";
}

}  // namespace

namespace {

// After the import wizard the grid shows from its left edge again, also
// when the clerk had scrolled it to the right before.
TEST_F(SimpleModeTest, AfterTheImportTheGridShowsFromItsLeftEdge) {
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    ASSERT_TRUE(Open());
    view->resize(600, 500);
    QApplication::processEvents();
    viewfw::TVSTStringTree* tree = view->Grid()->vstMain();
    tree->SetOffsetX(-300);
    ASSERT_LT(tree->OffsetX(), 0) << "the grid is narrower than its columns";
    bool wizard = false;
    modestest::OnModal("sheafview::Tfrm_import_config", [&](QWidget* d) {
        wizard = true;
        d->close();
    });
    view->DoImport();
    EXPECT_TRUE(wizard);
    EXPECT_EQ(tree->OffsetX(), 0);
}

// 复制 takes last month's wages and says so in its own words: the copy's
// report, which this view shows nobody, does not stay in the temporary
// folder.
TEST_F(SimpleModeTest, CopyingLastMonthLeavesNoReportInTheTemporaryFolder) {
    Income("ZCGZXJMXB", "J1", "P1", "0101", "8000", "202401");
    Income("ZCGZXJMXB", "J2", "P2", "0101", "6000", "202401");
    (*ui)->QueueAnswer(svc::kAnswerNo);   // no wizard
    (*ui)->QueueAnswer(svc::kAnswerNo);   // no zero wages
    ASSERT_TRUE(Open());
    const std::string probe = globalvars::GetBaseFuncs()->GetTempFileName(".~probe");
    const std::filesystem::path folder = std::filesystem::path(probe).parent_path();
    std::filesystem::remove(probe);
    auto reports = [&folder] {
        int n = 0;
        for (const auto& f : std::filesystem::directory_iterator(folder)) n += f.path().extension() == ".~tmp" ? 1 : 0;
        return n;
    };
    const int before = reports();
    view->btnCopy->OnClick(view->btnCopy);
    EXPECT_EQ(Rows(), 2);
    EXPECT_TRUE(WasShown("message|系统已经从[202401]月份数据生成了[202402]月份的工资薪金数据，请检查！"))
        << ::testing::PrintToString(Said());
    EXPECT_EQ(reports(), before);
}

}  // namespace

// 导出全部 with a name typed without its ending: the workbook gets the
// ending of the kind it is; the text kind is known by its ".txt".
TEST_F(SimpleModeTest, AnExportNamedWithoutItsEndingIsWrittenWithIt) {
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    ASSERT_TRUE(Open());
    const std::string book = dir.file("工资");
    (*ui)->QueueText(book);
    view->DoExport(view->miExportAll);
    EXPECT_TRUE(std::filesystem::exists(book + ".xlsx")) << ::testing::PrintToString(Said());
    EXPECT_FALSE(std::filesystem::exists(book)) << "a workbook without its ending";
    const std::string text = dir.file("工资.txt");
    (*ui)->QueueText(text);
    view->DoExport(view->miExportAll);
    EXPECT_TRUE(std::filesystem::exists(text)) << ::testing::PrintToString(Said());
    EXPECT_FALSE(std::filesystem::exists(text + ".xlsx"));
}
