// The department settings dialog, the filer data dialog and the two pick
// dialogs on the offscreen platform: a company keeps its own department
// number, another department's number is refused, the dialog stays out of
// sight while the program's browser window is open; the filer dialog's
// collector answers whether the data were saved, and the menu's filer
// dialog opens on the stored filer and keeps what was not typed over; the
// pick dialogs number
// their rows and hand back what was clicked or confirmed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTest>

#include "contracts/services/ui_service.h"
#include "platform/testkit/qt_modal.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/rosterdeck/department_setting.h"
#include "subapp/views/rosterdeck/frm_add_company_bmxx.h"
#include "subapp/views/rosterdeck/frm_czy_data_collect.h"
#include "subapp/views/rosterdeck/frm_select_pick.h"
#include "subapp/views/rosterdeck/roster_services.h"
#include "subapp/views/rosterdeck/tests/roster_fixture.h"

namespace rostertest {
namespace {

// Opens the department dialog, the filer dialog and the two pick dialogs and operates their
// fields, buttons and rows as a clerk would. Since a modal call does not return until its dialog
// closes, a test first registers an action for the dialog type, then makes the call; the action
// fills in, checks and closes the dialog. Results are read from the return value, the messages
// shown and, for saved data, the database. Most of the tests start from two department records
// numbered 1 and 2 that share one taxpayer code, while the menu's department dialog is not modal
// and is driven directly.
const std::string kDept = R"({"fbmsbbabz":"1"})";

class DepartmentAndPick : public RosterFixture {
protected:
    // Two department records of one taxpayer, both switched on.
    void TwoDepartments() {
        // Both records carry the same code and name and differ in this registration number, which
        // is what makes them two departments and not one company registered twice.
        for (const char* djxh : {"10114403000961", "10114403000962"}) {
            QueueCompanies("J034", {companytest::Qyxx("91440300DEPT00961", "部门公司", djxh, kDept)});
            auto info = Manager()->NewRegisteInfo();
            info->SetKJYWRBM("91440300DEPT00961");
            svc::Ref<svc::IKjywrInfo> company;
            Manager()->RegisteCompany(info.get(), nullptr, company);
            ASSERT_TRUE(company) << Manager()->GetLastError()->GetErrorMsg();
            // Order matters to the tests: index 0 is the record ending in 961 with department
            // number 1, index 1 the one ending in 962 with number 2.
            departments_.push_back(company);
        }
        // A result of 0 means saved. The tests below count on the numbers and names given here.
        ASSERT_EQ(Manager()->SaveCompany(departments_[0].get(), "FBMSBSFQY=True;BMBH=1;BMMC=一部"), 0);
        ASSERT_EQ(Manager()->SaveCompany(departments_[1].get(), "FBMSBSFQY=True;BMBH=2;BMMC=二部"), 0);
    }
    template <class D>
    static void WhenModal(std::function<void(D&)> act) {
        // The action is kept until a dialog of type D is open, so it must be registered before the
        // call that opens it, and any local it refers to must outlive that call. It also has to
        // get the dialog closed, or the modal call never returns.
        testkit::OnModal<D>([act](D* dlg) { act(*dlg); });
    }
    void TearDown() override {
        // Members live until the destructor, which runs after TearDown. Clearing the list here
        // lets go of the company references before the fixture's own teardown.
        departments_.clear();
        RosterFixture::TearDown();
    }

    rosterdeck::Companies departments_;
};

TEST_F(DepartmentAndPick, ACompanyKeepsItsOwnDepartmentNumberButNotAnotherDepartmentsOne) {
    TwoDepartments();
    svc::Ref<svc::IKjywrInfo> first = departments_[0];
    struct Case {
        const char* number;
        const char* name;
        bool saved;
    } cases[] = {{"1", "一部改名", true}, {"2", "一部", false}, {"3", "三部", true}};
    // The rows build on each other. Number 1 is the record's own and is accepted with a new name,
    // 2 belongs to the other department and is refused, and 3 is free, so the record ends with
    // number 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        ui_->ClearShown();
        bool done = true;
        WhenModal<rosterdeck::TFrmAddCompanyBMXX>([&](rosterdeck::TFrmAddCompanyBMXX& dlg) {
            dlg.edtBMBH->setText(QString::fromUtf8(c.number));
            dlg.edtBMMC->setText(QString::fromUtf8(c.name));
            dlg.btnSaveClick();
            // A successful save closes the dialog, so visibility tells the two outcomes apart
            // while the action still runs.
            done = !dlg.isVisible();
            if (!done) {
                // After a refusal the cursor must be back in the number field, ready for another
                // entry. The dialog is then closed by hand, because a refused save leaves it open
                // and BranchSet waiting.
                EXPECT_EQ(dlg.focusWidget(), dlg.edtBMBH);
                dlg.btnCloseSBMSClick();
            }
        });
        rosterdeck::TFrmAddCompanyBMXX dlg;
        EXPECT_EQ(dlg.BranchSet(first.get()), c.saved);
        EXPECT_EQ(done, c.saved);
        if (c.saved) {
            EXPECT_EQ(Messages(), std::vector<std::string>{"部门设置成功。"});
            // Reads the row back by the record's id, so the success message alone is not taken as
            // proof of the save.
            EXPECT_EQ(Scalar("SELECT BMBH FROM KJYWRXXBMFB WHERE KJYWRID = ?", {int64_t(first->GetKJYWRID())}), c.number);
        } else {
            EXPECT_EQ(Messages(), std::vector<std::string>{"当前部门编号已被本企业使用，请输入其他部门编号。"});
        }
    }
}

TEST_F(DepartmentAndPick, TheDialogShowsTheCompanysDepartmentAndSwitchingOffOnlyLetsItClose) {
    TwoDepartments();
    rosterdeck::TFrmAddCompanyBMXX dlg;
    QString number, name;
    bool saveOn = true, editsOn = true;
    QString hint;
    WhenModal<rosterdeck::TFrmAddCompanyBMXX>([&](rosterdeck::TFrmAddCompanyBMXX& d) {
        number = d.edtBMBH->text();
        name = d.edtBMMC->text();
        d.chkSFQYFBM->setChecked(false);
        // Setting the check mark from code does not emit the clicked signal, so the click handler
        // is called directly.
        d.chkSFQYFBMClick();
        saveOn = d.btnSave->isEnabled();
        editsOn = d.edtBMBH->isEnabled();
        // With departments switched off, the number field shows the hint text in place of the
        // number 2 read above.
        hint = d.edtBMBH->text();
        d.btnCloseSBMSClick();
    });
    // Closing after switching off is not a save, so the answer is false.
    EXPECT_FALSE(dlg.BranchSet(departments_[1].get()));
    EXPECT_EQ(number, QStringLiteral("2"));
    EXPECT_EQ(name, QStringLiteral("二部"));
    EXPECT_FALSE(saveOn);
    EXPECT_FALSE(editsOn);
    EXPECT_EQ(hint.toStdString(), rosterdeck::kBMBHHint);
    // The timer belongs to the menu's way of opening; the modal way must not leave it running.
    EXPECT_FALSE(dlg.tmrShow->isActive());
}

TEST_F(DepartmentAndPick, FromTheMenuTheDialogStaysHiddenWhileTheProgramsBrowserWindowIsOpen) {
    TwoDepartments();
    QDialog browser;
    // The browser window is recognised by its object name, so a plain dialog under that name is
    // enough for the test.
    browser.setObjectName(QStringLiteral("frm_PopupBrowser"));
    browser.show();
    rosterdeck::TFrmAddCompanyBMXX dlg;
    dlg.ShowFor(departments_[0].get());
    EXPECT_TRUE(dlg.tmrShow->isActive());
    // Calls the timer's handler directly, so the test needs neither the interval nor an event
    // loop.
    dlg.tmrShowTimer();
    EXPECT_FALSE(dlg.isVisible());
    // Another window of the same kind is no browser of ours.
    browser.hide();
    QDialog other;
    other.setObjectName(QStringLiteral("frmSomethingElse"));
    other.show();
    dlg.tmrShowTimer();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.edtBMBH->text(), QStringLiteral("1"));
    dlg.btnCloseSBMSClick();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.tmrShow->isActive());
}

TEST_F(DepartmentAndPick, TheMenusSettingsOpenForTheCurrentCompanyOnlyWhenItDeclaresByDepartments) {
    TwoDepartments();
    auto plain = RegisterByCode("91440300PLAIN0971", "普通公司", "10114403000971");
    ASSERT_TRUE(plain);
    auto current = globalvars::GetKjywrInfo();
    // Looks for the dialog among the top-level windows, since the menu call does not hand it back.
    // The object name is checked before the cast, and a dialog that exists but is hidden counts as
    // not shown.
    auto shown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FrmAddCompanyBMXX") && w->isVisible())
                return static_cast<rosterdeck::TFrmAddCompanyBMXX*>(w);
        return static_cast<rosterdeck::TFrmAddCompanyBMXX*>(nullptr);
    };
    // The menu works on the global current company, so copying a record into it is how the test
    // switches companies.
    current->AssignFrom(plain.get());
    rosterdeck::DepartmentInfoSettingDialog();
    EXPECT_EQ(Messages(), std::vector<std::string>{"本企业未进行分部门申报功能备案。"});
    EXPECT_FALSE(shown());
    current->AssignFrom(departments_[1].get());
    rosterdeck::DepartmentInfoSettingDialog();
    // This opening is not modal: the call has returned with the dialog on screen, so it can be
    // examined here and must be closed here.
    auto* dlg = shown();
    ASSERT_TRUE(dlg);
    // The service's own record of the company is the one set.
    EXPECT_EQ(dlg->Company()->GetKJYWRID(), departments_[1]->GetKJYWRID());
    EXPECT_EQ(dlg->edtBMMC->text(), QStringLiteral("二部"));
    dlg->btnCloseSBMSClick();
    EXPECT_FALSE(shown());
}

TEST_F(DepartmentAndPick, TheCollectorAnswersWhetherTheFilerWasSaved) {
    auto collector = rosterdeck::NewOperatorCollector();
    int id = 0;
    // Closed without saving: nothing collected.
    WhenModal<rosterdeck::Tfrm_CZYDataCollect>([](rosterdeck::Tfrm_CZYDataCollect& dlg) { dlg.reject(); });
    EXPECT_FALSE(collector->CollectOperator(id));
    // A refused entry keeps the dialog; the values typed stay unsaved on the manager.
    WhenModal<rosterdeck::Tfrm_CZYDataCollect>([&](rosterdeck::Tfrm_CZYDataCollect& dlg) {
        EXPECT_EQ(dlg.focusWidget(), dlg.filer.edt_XM);
        dlg.filer.edt_XM->setText(QStringLiteral(" 李四 "));
        dlg.filer.edt_SJ->setText(QStringLiteral("13900139000"));
        // Index -1 leaves no post chosen, which makes the first save fail with the message checked
        // below.
        dlg.filer.cbb_GW->setCurrentIndex(-1);
        dlg.btnSaveClick();
        EXPECT_TRUE(dlg.isVisible());
        // The name is trimmed and already handed to the manager although the save was refused; the
        // database gets it with the second save.
        EXPECT_EQ(rosterdeck::CZYManager()->GetXM(), "李四");
        dlg.filer.cbb_GW->setCurrentIndex(2);
        // With a post chosen the save succeeds and closes the dialog, so no reject is needed.
        dlg.btnSaveClick();
    });
    EXPECT_TRUE(collector->CollectOperator(id));
    EXPECT_EQ(Messages(), std::vector<std::string>{"请选择岗位。"});
    EXPECT_EQ(Scalar("SELECT XM FROM CZYXXB"), "李四");
    // With a name on record there is nothing to collect.
    EXPECT_FALSE(collector->CollectOperator(id));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// 企业管理 › 办税人员信息 opens the dialog through the company manager: it
// shows the filer the settings centre shows, and a save after the mobile
// alone was retyped keeps the name, landline, post and address.
TEST_F(DepartmentAndPick, TheMenusFilerDialogShowsTheStoredFilerAndASaveKeepsWhatWasNotTyped) {
    auto czy = rosterdeck::CZYManager();
    czy->SetXM("王五");
    czy->SetSJ("13800138000");
    czy->SetGDDH("010-62345678");
    czy->SetGW("会计");
    czy->SetLXDZ("北京市海淀区中关村大街1号");
    czy->SetGXBZ(1);
    // Receives details from the check and is printed if the check does not answer 0.
    std::string field;
    ASSERT_EQ(czy->VerifyUserInfo(field), 0) << field;
    // Here -1 is the failure value, unlike the check above, where anything but 0 is a failure.
    ASSERT_NE(czy->SaveUserInfo(), -1);
    // The company manager reaches the dialog through this hook, so it has to be set before
    // ShowCollectDialog is called on the manager.
    rosterdeck::ViewHooks().showCollectDialog = [] { return rosterdeck::ShowCollectDialog(); };
    WhenModal<rosterdeck::Tfrm_CZYDataCollect>([](rosterdeck::Tfrm_CZYDataCollect& dlg) {
        rosterdeck::TFilerFields& f = dlg.filer;
        EXPECT_EQ(f.edt_XM->text(), QStringLiteral("王五"));
        EXPECT_EQ(f.edt_SJ->text(), QStringLiteral("13800138000"));
        EXPECT_EQ(f.edt_GDDH->text(), QStringLiteral("010-62345678"));
        EXPECT_EQ(f.cbb_GW->currentText(), QStringLiteral("会计"));
        EXPECT_EQ(f.edt_LXDZ->text(), QStringLiteral("北京市海淀区中关村大街1号"));
        EXPECT_EQ(dlg.focusWidget(), f.edt_XM);
        // The clerk retypes the mobile and presses Return.
        f.edt_SJ->setFocus();
        // Selecting the old number first makes the typed digits replace it; otherwise they would
        // be added to it.
        f.edt_SJ->selectAll();
        QTest::keyClicks(f.edt_SJ, QStringLiteral("13900139001"));
        QTest::keyClick(f.edt_SJ, Qt::Key_Return);
        // If Return did not save, the dialog is still open. Rejecting it lets the modal call
        // return, and the test then fails on its result and does not hang.
        if (dlg.isVisible()) dlg.reject();
    });
    EXPECT_TRUE(Mgr()->ShowCollectDialog());
    // The streamed part is evaluated just when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(Scalar("SELECT SJ FROM CZYXXB"), "13900139001");
    EXPECT_EQ(Scalar("SELECT XM FROM CZYXXB"), "王五");
    EXPECT_EQ(Scalar("SELECT GDDH FROM CZYXXB"), "010-62345678");
    // The table holds the post's code and not its caption, so the expected value is converted the
    // same way.
    EXPECT_EQ(Scalar("SELECT GW FROM CZYXXB"), czy->GetGWCode("会计"));
    EXPECT_EQ(Scalar("SELECT LXDZ FROM CZYXXB"), "北京市海淀区中关村大街1号");
}

TEST_F(DepartmentAndPick, TheDepartmentPickNumbersItsRowsAndHandsBackTheRowClicked) {
    TwoDepartments();
    QStringList numbers;
    WhenModal<rosterdeck::Tfrm_SelectBM>([&](rosterdeck::Tfrm_SelectBM& dlg) {
        viewfw::TVSTStringTree* tree = dlg.VSTMain;
        for (auto* n = tree->GetFirst(); n; n = tree->GetNext(n)) numbers << tree->Model()->Text(n, 0);
        // The mouse on the second row's department name.
        QPoint at = tree->CellRect(tree->VisibleRow(1), 2).center();
        // A full click needs press and release. The held buttons differ: the left button is still
        // down in the press event and no longer in the release.
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, tree->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(tree, &e);
        }
    });
    auto picked = rosterdeck::SelectDepartment(departments_);
    // The numbers come from the row's position in the pick, counting from 1.
    EXPECT_EQ(numbers, (QStringList{"1", "2"}));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->GetKJYWRID(), departments_[1]->GetKJYWRID());
    // Leaving without a click must give back no company at all, not the first or last row.
    WhenModal<rosterdeck::Tfrm_SelectBM>([](rosterdeck::Tfrm_SelectBM& dlg) { dlg.reject(); });
    EXPECT_FALSE(rosterdeck::SelectDepartment(departments_));
}

TEST_F(DepartmentAndPick, TheCompanyPickNeedsATickedAndConfirmedCompany) {
    TwoDepartments();
    // A zero date must appear as an empty cell in column 10, not as the calendar's first day; the
    // text read there is compared at the end.
    departments_[0]->SetDJRQ(0);
    // Answers are used in the order queued: no for the first confirmation, yes for the second.
    // Attempts with nothing ticked ask no question and so use up neither.
    ui_->QueueAnswer(svc::kAnswerNo);
    ui_->QueueAnswer(svc::kAnswerYes);
    QString date;
    bool stillTicked = false;
    WhenModal<rosterdeck::TfrmSelectQYXX>([&](rosterdeck::TfrmSelectQYXX& dlg) {
        viewfw::TVSTStringTree* tree = dlg.vstQYXX;
        date = tree->Model()->Text(tree->VisibleRow(0), 10);
        dlg.btnSaveClick();   // nothing ticked
        // With nothing ticked even closing is refused, so the dialog is still open for the steps
        // that follow.
        dlg.reject();         // the close button asks the same
        // The mouse on the second row's radio button.
        QPoint at = tree->CellRect(tree->VisibleRow(1), 0).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, tree->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(tree, &press);
        // Answering no must keep the dialog open and the second row ticked, so the clerk can
        // confirm again without choosing anew.
        dlg.btnSaveClick();   // answered no
        stillTicked = dlg.isVisible() && tree->VisibleRow(1)->CheckState == Qt::Checked &&
                      tree->VisibleRow(0)->CheckState == Qt::Unchecked;
        dlg.btnSaveClick();   // answered yes
    });
    svc::Ref<svc::IKjywrInfo> picked;
    rosterdeck::PickOneCompany(departments_, picked);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->GetKJYWRID(), departments_[1]->GetKJYWRID());
    EXPECT_TRUE(stillTicked);
    EXPECT_EQ(date, QString());
    auto messages = Messages();
    // Exactly two messages: one for saving and one for closing without a tick. The two
    // confirmations add none.
    EXPECT_EQ(messages, (std::vector<std::string>{"请选择一家企业！", "请选择一家企业！"}));
}

}  // namespace
}  // namespace rostertest
