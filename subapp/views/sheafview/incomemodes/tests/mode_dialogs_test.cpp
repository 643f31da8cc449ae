// The income lists' dialogs, offscreen: the verification result list and
// its deletion, the batch zero-wage update with its reasons, ticks, marking
// and generation, and the fiscal payroll's tax already paid.
#include <gtest/gtest.h>

#include <memory>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "subapp/views/sheafview/incomemodes/batch_zero_wage.h"
#include "subapp/views/sheafview/incomemodes/cztf_se_dialog.h"
#include "subapp/views/sheafview/incomemodes/tax_item_error_list.h"
#include "subapp/views/sheafview/incomemodes/tests/modes_fixture.h"

namespace {

using namespace sheafview::incomemodes;

// Runs the dialogs against the fixture's real services and database. A test writes persons and
// income rows by SQL, reloads the person manager, builds a dialog and calls its handlers directly.
// Answers to questions are queued before the handler that asks them. The outcome is then read from
// the tables, from the dialog's result and from the lines the user was shown.
class ModeDialogsTest : public modestest::ModesTest {
protected:
    // Hands out the normal-wage manager and initialises it on first use only. The checks are
    // EXPECT because gtest's ASSERT macros need a function returning void.
    svc::Ref<svc::ITaxItemManager> Wages() {
        auto m = svcbase::GetTaxService()->GetTaxZCGZXJManager();
        EXPECT_TRUE(m);
        if (m && !m->GetInited()) {
            EXPECT_EQ(m->Init(0), 0);
        }
        return m;
    }
    // Reads the wage rows into a new list, so rows written with Income() must be there before the
    // call.
    svc::Ref<svc::ITaxItems> LoadedWages() {
        auto m = Wages();
        auto items = m->CreateTaxItems();
        EXPECT_EQ(m->LoadObjects(items.get(), true, nullptr, nullptr), 0) << m->GetLastError()->GetErrorMsg();
        return items;
    }
    // The persons of the numbers, as the taxpayer manager knows them.
    svc::Ref<svc::INsrItems> Persons(const std::vector<std::string>& ids) {
        auto nsrm = nsraccess::TaxNsrManager();
        auto list = nsrm->NewNsrItems();
        for (const std::string& id : ids) {
            svc::Ref<svc::INsrItem> p;
            // Persons written by AddPerson are found only after ReloadPersons(). An unknown number
            // fails the test and is left out, which makes the list shorter than ids.
            nsrm->GetNsrItemByNsrid(id, p);
            EXPECT_TRUE(p) << id;
            if (p) list->Add(p.get());
        }
        return list;
    }
    // Newest month first, so a status recorded for 202402 comes ahead of the 202401 record that
    // AddPerson writes with status 0.
    std::string Nsrzt(const std::string& id) {
        return Scalar("SELECT NSRZT FROM NSRJCXXBDB WHERE NSRID = ? ORDER BY SDYF DESC", {id});
    }
    int WageRows() { return Count("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDYF = '202402'"); }
};

// ---- verification result list ----

TEST_F(ModeDialogsTest, NoFailedRowsShowNoDialog) {
    // A null list and an empty one both end at the early return, so no modal handler has to be set
    // up here.
    EXPECT_FALSE(ShowTaxItemErrors("正常工资薪金", Wages().get(), nullptr));
    auto empty = Wages()->CreateTaxItems();
    EXPECT_FALSE(ShowTaxItemErrors("正常工资薪金", Wages().get(), empty.get()));
}

TEST_F(ModeDialogsTest, FailedRowsAreListedAndDeletedOnlyWhenConfirmed) {
    AddPerson("P1", "110101199001011237", "张三", "001");
    AddPerson("P2", "110101199002021230", "李四", "002");
    ReloadPersons();
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    Income("ZCGZXJMXB", "W2", "P2", "0101", "9000");
    auto rows = LoadedWages();
    ASSERT_EQ(rows->GetCount(), 2);
    // Built directly rather than through ShowTaxItemErrors, whose modal call would block before
    // ClearErrorItems could be tried.
    TFrmErrorTaxItemList dialog("正常工资薪金", Wages().get(), rows.get());
    dialog.ShowRows();
    viewfw::TVSTStringTree* tree = dialog.Grid()->vstMain();
    ASSERT_EQ(tree->VisibleRowCount(), 2);
    std::vector<std::string> captions;
    for (int c = 0; c < dialog.Grid()->Columns.Count(); ++c) captions.push_back(dialog.Grid()->Columns[c]->Caption);
    // Seven captions: the empty one belongs to the hidden lead column, the other six follow the
    // column table.
    EXPECT_EQ(captions, (std::vector<std::string>{"", "工号", "姓名", "所得项目", "收入额", "应补（退）税额", "错误信息"}));
    EXPECT_FALSE(dialog.sBtnSave->isVisible());
    // No: nothing is deleted and the dialog stays.
    (*ui)->QueueAnswer(svc::kAnswerNo);
    dialog.ClearErrorItems();
    EXPECT_EQ(WageRows(), 2);
    // Still the initial 0, since the refused question returns before done().
    EXPECT_EQ(dialog.result(), 0);
    // Yes: the failed rows go, the result is shown and the dialog closes.
    (*ui)->QueueAnswer(svc::kAnswerYes);
    // Both rows are marked as deleted and removed from the list, which leaves it empty and closes
    // the dialog as accepted.
    dialog.ClearErrorItems();
    EXPECT_EQ(WageRows(), 0) << ::testing::PrintToString(Said());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST_F(ModeDialogsTest, ShownDialogCarriesTheItemNameInItsTitle) {
    AddPerson("P1", "110101199001011237", "张三");
    ReloadPersons();
    Income("ZCGZXJMXB", "W1", "P1", "0101", "8000");
    auto rows = LoadedWages();
    std::string title;
    // Has to be registered before the call below, which returns only when the dialog is closed;
    // reject() in the handler ends it.
    modestest::OnModal("sheafview::incomemodes::TFrmErrorTaxItemList", [&title](QWidget* w) {
        title = w->windowTitle().toStdString();
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_TRUE(ShowTaxItemErrors("正常工资薪金", Wages().get(), rows.get()));
    EXPECT_EQ(title, "正常工资薪金_纳税基础信息校验结果");
}

// ---- batch zero wage ----

TEST_F(ModeDialogsTest, ReasonsAndUpdatesFollowIncomeOfTheMonthAndTheBox) {
    AddPerson("P1", "110101199001011237", "张三", "001");
    AddPerson("P2", "110101199002021230", "李四", "002");
    ReloadPersons();
    // P1 gets income in another table but no wage, P2 gets none at all. That difference produces
    // the two reasons and the two update modes below.
    Income("FGZXJB", "L1", "P1", "0401", "500");
    TFrmPLGXZero dialog(Wages().get());
    ASSERT_TRUE(dialog.Execute(Persons({"P1", "P2"}).get()));
    ASSERT_EQ(dialog.Rows().size(), 2u);
    EXPECT_EQ(dialog.Rows()[0].yy, "无工资正常雇员");
    EXPECT_EQ(dialog.Rows()[0].gxfs, kZeroWageMode);
    EXPECT_EQ(dialog.Rows()[1].yy, "无收入正常雇员");
    // Abnormal marking is proposed because the box is still in its initial state; unticking it
    // further down changes this same row to a zero wage.
    EXPECT_EQ(dialog.Rows()[1].gxfs, kAbnormalMode);
    viewfw::TVSTStringTree* tree = dialog.Grid()->vstMain();
    EXPECT_EQ(Cell(tree, 1, 1), kAbnormalMode);
    EXPECT_EQ(Cell(tree, 1, 3), "李四");
    // Unticked box: every row gets a zero wage; the ticks survive the change.
    dialog.SetRowChecked(1, true);
    dialog.chkNoSalary->setChecked(false);
    // Qt's setChecked() does not emit clicked(), so the test calls the click handler itself.
    dialog.chkNoSalaryClick();
    EXPECT_EQ(dialog.Rows()[1].gxfs, kZeroWageMode);
    ASSERT_EQ(dialog.Grid()->GetCheckedData().size(), 1u);
    // The ticked entry is traced back to its row, which shows that the tick stayed with the same
    // person and not just that one tick was left.
    EXPECT_EQ(dialog.RowOf(dialog.Grid()->GetCheckedData()[0])->nsr->GetXM(), "李四");
}

TEST_F(ModeDialogsTest, ProgressShowsFromOneHundredAndOneTaxpayers) {
    // The two sides of the limit: 100 persons must load without a progress window, 101 with one.
    for (int n : {100, 101}) {
        std::vector<std::string> ids;
        for (int i = int(ids.size()); i < n; ++i) {
            // The round's size is part of the number ("Q100_0", "Q101_0"), so the second round
            // does not collide with persons of the first.
            const std::string id = "Q" + std::to_string(n) + "_" + std::to_string(i);
            AddPerson(id, "Z" + id, "人" + std::to_string(i));
            ids.push_back(id);
        }
        ReloadPersons();
        (*ui)->ClearShown();
        TFrmPLGXZero dialog(Wages().get());
        ASSERT_TRUE(dialog.Execute(Persons(ids).get()));
        EXPECT_EQ(dialog.Rows().size(), size_t(n));
        // The expected line carries the person count, and the comparison with n > 100 asks for its
        // absence in the first round and its presence in the second.
        EXPECT_EQ(WasShown("show|正在加载数据请稍后...|" + std::to_string(n) + "|进度"), n > 100) << n;
    }
}

TEST_F(ModeDialogsTest, NothingTickedIsToldAndTheDialogStays) {
    AddPerson("P1", "110101199001011237", "张三");
    ReloadPersons();
    TFrmPLGXZero dialog(Wages().get());
    ASSERT_TRUE(dialog.Execute(Persons({"P1"}).get()));
    dialog.UpdateSelected();
    // Compares everything said, so it also proves that no confirmation was asked before the
    // message.
    EXPECT_EQ(Said(), (std::vector<std::string>{"message|请选择待更新人员"}));
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(ModeDialogsTest, TickedPersonsWithoutIncomeAreOnlyMarkedAbnormal) {
    AddPerson("P1", "110101199001011237", "张三");
    AddPerson("P2", "110101199002021230", "李四");
    ReloadPersons();
    TFrmPLGXZero dialog(Wages().get());
    ASSERT_TRUE(dialog.Execute(Persons({"P1", "P2"}).get()));
    dialog.SetRowChecked(0, true);
    dialog.SetRowChecked(1, true);
    (*ui)->QueueAnswer(svc::kAnswerOK);
    dialog.UpdateSelected();
    // Neither person has income and the box was left alone, so both rows are in abnormal mode and
    // their status goes from 0 to 1.
    EXPECT_EQ(Nsrzt("P1"), "1");
    EXPECT_EQ(Nsrzt("P2"), "1");
    EXPECT_EQ(WageRows(), 0);
    EXPECT_TRUE(WasShown("message|更新无收入人员为非正常人员成功。"));
    // With no zero-wage row among the ticked ones, nothing is generated and the message about
    // generated wages must not appear.
    EXPECT_FALSE(WasSaidStart("message|系统已根据纳税人基本信息生成了"));
}

TEST_F(ModeDialogsTest, UntickedBoxGivesEveryTickedRowAZeroWage) {
    AddPerson("P1", "110101199001011237", "张三");
    AddPerson("P2", "110101199002021230", "李四");
    ReloadPersons();
    TFrmPLGXZero dialog(Wages().get());
    ASSERT_TRUE(dialog.Execute(Persons({"P1", "P2"}).get()));
    dialog.chkNoSalary->setChecked(false);
    dialog.chkNoSalaryClick();
    dialog.SetRowChecked(0, true);
    dialog.SetRowChecked(1, true);
    (*ui)->QueueAnswer(svc::kAnswerOK);
    dialog.UpdateSelected();
    // The question names the number of ticked rows, here 2.
    EXPECT_TRUE(WasShown("question|确定对已选2人进行工资更新？|1"));
    EXPECT_EQ(WageRows(), 2);
    // The status stays at 0: with the box unticked, a person without income gets a wage row and is
    // not marked.
    EXPECT_EQ(Nsrzt("P1"), "0");
    EXPECT_TRUE(WasShown("message|系统已根据纳税人基本信息生成了[202402]月份的工资薪金数据，请检查！"));
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST_F(ModeDialogsTest, AFailedGenerationUndoesTheAbnormalMarking) {
    AddPerson("P1", "110101199001011237", "张三");
    AddPerson("P2", "110101199002021230", "李四");
    ReloadPersons();
    // Gives P1 a zero-wage row beside P2's abnormal one, so that a single update has both a
    // marking and a generation to do.
    Income("FGZXJB", "L1", "P1", "0401", "500");
    TFrmPLGXZero dialog(Wages().get());
    ASSERT_TRUE(dialog.Execute(Persons({"P1", "P2"}).get()));
    dialog.SetRowChecked(0, true);
    dialog.SetRowChecked(1, true);
    // A declared month refuses the generation.
    LockMonth();
    (*ui)->QueueAnswer(svc::kAnswerOK);
    // The month was locked after Execute(), so the rows were prepared while it was open and the
    // refusal comes during the update itself.
    dialog.UpdateSelected();
    EXPECT_EQ(WageRows(), 0);
    // P2's marking does not outlast the failed generation of P1's wage: the status is back at 0,
    // and the success message is withheld too.
    EXPECT_EQ(Nsrzt("P2"), "0");
    EXPECT_FALSE(WasShown("message|更新无收入人员为非正常人员成功。"));
    // The manager's refusal is shown by its error number.
    EXPECT_TRUE(WasShown("message|系统处理失败，请联系服务商。错误代码[2002004]")) << ::testing::PrintToString(Said());
}

// ---- fiscal payroll tax already paid ----

TEST_F(ModeDialogsTest, TaxAlreadyPaidIsSavedForTheMonth) {
    // Entered by hand only where it is not summed from the details.
    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "IsCZTFMXMS", "0");
    // The setting is written before the dialog is created, so whatever the dialog reads from it is
    // already in place.
    TFrmCZTFSE dialog;
    EXPECT_EQ(dialog.lblKJNY->text().toStdString(), "2024年02月");
    ASSERT_TRUE(dialog.Prepare());
    // The dialog is never shown, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the button would appear with it.
    EXPECT_TRUE(dialog.btnSave->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.btnSave->isEnabled());
    EXPECT_FALSE(dialog.edtDYYJSE->isReadOnly());
    dialog.edtDYYJSE->setText(QStringLiteral("1234.56"));
    dialog.btnSaveClick();
    EXPECT_TRUE(WasShown("message|当月已缴税额信息保存成功！")) << ::testing::PrintToString(Said());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(Scalar("SELECT DYYSBSE FROM CZTFYSBSEB WHERE SDYF = '202402'"), "1234.56");
}

TEST_F(ModeDialogsTest, DetailModeOfAnAdministrativeInstitutionShowsThePayrollSumReadOnly) {
    globalvars::GetKjywrInfo()->SetSFTFDW(1);
    // The only wage row of the month, so the expected sum is simply its 100.25.
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDYF, SDXM, YSBSE) VALUES(7, 'P1', '202402', '0101', 100.25)");
    TFrmCZTFSE dialog;
    ASSERT_TRUE(dialog.Prepare());
    // Called by hand, as the dialog is not shown in this test.
    dialog.FormShow();
    EXPECT_EQ(dialog.edtDYYJSE->text().toStdString(), "100.25");
    EXPECT_TRUE(dialog.edtDYYJSE->isReadOnly());
    EXPECT_FALSE(dialog.btnSave->isEnabled());
}

TEST_F(ModeDialogsTest, DeclaredMonthShowsTheAmountReadOnlyWithoutConfirm) {
    LockMonth();
    TFrmCZTFSE dialog;
    ASSERT_TRUE(dialog.Prepare());
    EXPECT_TRUE(dialog.edtDYYJSE->isReadOnly());
    // In a declared month the button is hidden, while in detail mode above it is only disabled.
    EXPECT_FALSE(dialog.btnSave->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.CheckCanSave());
    EXPECT_TRUE(WasShown("message|已申报不允许录入财政统发数据！"));
}

TEST_F(ModeDialogsTest, ConnectedModeNeedsTheMonthsOwnDeclarationRecord) {
    globalvars::GetGlobalVars()->GetSysConfig()->SetConnectedBIMS(true);
    TFrmCZTFSE dialog;
    // No declaration record has been written for the month yet, which connected mode refuses with
    // a message of its own.
    EXPECT_FALSE(dialog.CheckCanSave());
    EXPECT_TRUE(WasShown("message|[202402]申报记录[扣缴所得税报告表]不存在，请联系服务商！"));
    // A correction declared one month after its income month.
    Exec("INSERT INTO SBZB(KJYWRID, SDYF, KJYF, BBLB, CBBZ, SBBZ, SBLX, SBCS) VALUES(7, '202402', '202403', "
         "'SB0603', 0, 1, 1, 1)");
    // The record was inserted by SQL behind the service's back; the refresh makes the same dialog
    // see it in the second check.
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    (*ui)->ClearShown();
    // The record now exists, but its declaring month 202403 differs from the income month 202402,
    // so saving is still refused, for another reason.
    EXPECT_FALSE(dialog.CheckCanSave());
    EXPECT_EQ(Said(), (std::vector<std::string>{"message|往月更正不能修改财政统发数据！"}));
}

}  // namespace
