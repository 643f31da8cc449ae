// The income edit dialog over the normal-wage manager: adding a row with a
// taxpayer found by part of the name, the tax the row computes, the fresh
// row after a save; an edited row left by cancel; an unregistered code;
// the search list's limits and keys; the kinds' item lists; no save's
// report left in the temporary folder.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/winsys/log.h"
#include "subapp/views/sheafview/incomeedit/frm_income_edits.h"
#include "income_edit_fixture.h"

namespace incomeedittest {
namespace {

// Drives whole dialogs against the fixture's database: a test opens one for adding, changing or
// browsing, types or clicks as a clerk would, and saves or closes it. Results are read from
// several sides, namely the dialog's current row, the list's row, the stored columns, the messages
// the fixture recorded and the kinds passed to OnSaved. A wage manager set to January 2019 lies
// behind them, and changes made to persons directly in the database need a reload before a dialog
// can find them. The log is read as a whole, so a test notes its length first and looks at what
// was added.
std::string IncomeLogText() {
    std::ifstream f(winsys::LogFilePath("Tollbury"), std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Collects the OnSaved kinds in saved: 0 after an added row, 1 after a changed one. Dialogs are
// created per test through Open, or directly where other callbacks must be in place before
// Prepare.
class IncomeEditDialogTest : public IncomeEditFixture {
protected:
    void SetUp() override {
        IncomeEditFixture::SetUp();
        if (HasFatalFailure()) return;
        // January 2019: the 5,000 threshold and the 2018-10 rate table.
        UseMonth("201901");
        ASSERT_EQ(wage->Init(0), 0);
    }
    std::unique_ptr<sheafview::TFrmIncomeEditBase> Open(sheafview::TIncomeEditKind kind, svc::ITaxItem* listRow,
                                                        int mode) {
        // The callback and the managers are set before Prepare, which fills the dialog for the
        // mode. The event loop then runs once so that showing and focus have taken effect when the
        // test goes on.
        auto d = sheafview::CreateIncomeEditDialog(kind);
        d->OnSaved = [this](int k) { saved.push_back(k); };
        d->SetManagers(wage.get(), listRow);
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(d->Prepare(mode));
        d->show();
        QCoreApplication::processEvents();
        return d;
    }
    // Types into a search edit as the user does.
    void Type(viewfw::TITSEdit* edit, const QString& text) {
        // Focus has to have arrived before the keys are sent, as the search reacts to an edit the
        // user is in.
        edit->setFocus();
        QCoreApplication::processEvents();
        KeyClicks(edit, text);
    }
    std::string Stored(const char* column) {
        return Scalar(std::string("SELECT ") + column + " + 0.0 FROM ZCGZXJMXB WHERE KJYWRID=7 AND NSRID='1001'");
    }
    // The persons again, after the test changed them.
    void ReloadPersons() {
        // Both lists are renewed: the person manager reads the database again, and the wage
        // manager's own list is emptied so that it holds no persons from before the change.
        nsrManager->Clear();
        ASSERT_EQ(nsrManager->Init(0, nullptr), 0);
        wage->GetNsrInfos()->Clear();
    }
    // The save reports (".~tmp") in the base functions' temporary folder.
    static std::vector<std::string> TempReports() {
        auto funcs = globalvars::GetBaseFuncs();
        // A temporary name is asked for just to learn the folder. The probe is removed before the
        // count, as it carries the very extension that is searched for.
        const std::string probe = funcs->GetTempFileName(".~tmp");
        const std::filesystem::path folder = std::filesystem::path(probe).parent_path();
        std::filesystem::remove(probe);
        std::vector<std::string> found;
        // With the error code a folder that can't be read gives an empty list instead of an
        // exception.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            if (e.path().extension() == ".~tmp") found.push_back(e.path().string());
        return found;
    }
    std::vector<int> saved;
};

TEST_F(IncomeEditDialogTest, AddingAWageRowFindsThePersonAndSavesTheTaxTheRowComputes) {
    auto d = Open(sheafview::TIncomeEditKind::Normal, nullptr, sheafview::kIncomeEditAdd);
    EXPECT_EQ(d->SysTitle().toStdString(), wage->GetItemCaption() + " 新增");
    // One character is enough to search by, and 张三 is the one person it matches.
    Type(d->edtEdtXM, "张");
    ASSERT_TRUE(d->pnlListBox->isVisible());
    ASSERT_EQ(d->lstNsr->count(), 1);
    EXPECT_EQ(d->lstNsr->item(0)->text(), "张三");
    KeyClick(d->edtEdtXM, Qt::Key_Return);
    EXPECT_FALSE(d->pnlListBox->isVisible());
    EXPECT_EQ(d->edtEdtZZHM->text(), "110101199001011234");
    EXPECT_FALSE(d->edtEdtZZLX->text().isEmpty());
    auto row = d->CurrentRow();
    // Kept until the end of the test: while this reference holds the old row, a new row can't get
    // the same address, so the comparison of pointers after the save means something.
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetNSRID(), "1001");
    // The amounts as the frame hands them to the row.
    row->SetSRE_CJ(Money("10000"));
    row->SetFYKCBZ(Money("5000"));
    row->SetSKFDFS(0);
    ASSERT_EQ(row->CalcTax(""), 0);
    // Brings the frame's controls in line with the amounts set on the row directly, so that the
    // save doesn't meet older values in them.
    d->FrameManager()->SetDataToView();
    const size_t before = Shown().size();
    ASSERT_TRUE(d->DoSave());
    // 10000 less 5000 leaves 5000; at 10 percent that is 500, less the quick deduction of 210
    // gives 290.
    EXPECT_EQ(Stored("YNSE"), "290");
    EXPECT_EQ(saved, std::vector<int>{0});
    EXPECT_TRUE(d->Changed());
    ASSERT_GT(Shown().size(), before);
    EXPECT_EQ(Shown().back(), "message|新增成功！");
    // The dialog stays for the next row: a fresh one, prompts back.
    EXPECT_NE(d->CurrentRow().get(), row.get());
    EXPECT_EQ(d->edtEdtXM->text(), "");
    EXPECT_EQ(d->edtEdtXM->placeholderText(), "请输入姓名");
    EXPECT_TRUE(d->rBtnMX->isChecked());
}

// 保存 in the dialog leaves no report behind: a new row, a changed row,
// and a save whose handling fails after the row was written.
TEST_F(IncomeEditDialogTest, ASaveThroughTheDialogLeavesNoReportInTheTemporaryFolder) {
    // The folder must be empty at the start, or a report left by something else would be counted
    // against the saves below.
    ASSERT_EQ(TempReports(), std::vector<std::string>{});
    auto d = Open(sheafview::TIncomeEditKind::Normal, nullptr, sheafview::kIncomeEditAdd);
    d->activateWindow();
    Type(d->edtEdtZZHM, "1101011990010");
    KeyClick(d->edtEdtZZHM, Qt::Key_Return);
    ASSERT_EQ(d->CurrentRow()->GetNSRID(), "1001");
    // The income is typed into the frame's own control here, so the save takes the way from key to
    // database.
    auto* income = qobject_cast<QLineEdit*>(d->FrameManager()->CurrentFrame()->GetDataControl("SRE_CJ"));
    ASSERT_TRUE(income);
    QTest::keyClicks(income, "10000");
    QTest::mouseClick(d->btnSave, Qt::LeftButton);
    ASSERT_FALSE(Shown().empty());
    ASSERT_EQ(Shown().back(), "message|新增成功！");
    EXPECT_EQ(TempReports(), std::vector<std::string>{}) << "after a new row";

    ASSERT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE NSRID='1001'"), "1");
    // Loads the rows from the database, so the dialog for changing gets the stored row and not the
    // object that was just added.
    ASSERT_EQ(wage->Init(0), 0);
    auto stored = wage->GetTaxItems();
    ASSERT_TRUE(stored && stored->GetCount() == 1);
    auto changed = Open(sheafview::TIncomeEditKind::Normal, stored->GetTaxItem(0).get(), sheafview::kIncomeEditModify);
    changed->CurrentRow()->SetSRE_CJ(Money("12000"));
    ASSERT_EQ(changed->CurrentRow()->CalcTax(""), 0);
    changed->FrameManager()->SetDataToView();
    QTest::mouseClick(changed->btnSave, Qt::LeftButton);
    ASSERT_EQ(Shown().back(), "message|修改成功！");
    EXPECT_EQ(TempReports(), std::vector<std::string>{}) << "after a changed row";

    // The list's own handling of the saved row fails.
    changed->OnSaved = [](int) { throw std::runtime_error("the list could not take the row"); };
    changed->CurrentRow()->SetSRE_CJ(Money("13000"));
    ASSERT_EQ(changed->CurrentRow()->CalcTax(""), 0);
    changed->FrameManager()->SetDataToView();
    // DoSave reports the failure, yet 13000 is stored: the exception from the handler doesn't undo
    // the write.
    EXPECT_FALSE(changed->DoSave());
    EXPECT_EQ(Stored("SRE_CJ"), "13000");
    EXPECT_EQ(TempReports(), std::vector<std::string>{}) << "after a save whose handling failed";
}

TEST_F(IncomeEditDialogTest, SavingWithoutATaxpayerIsRefused) {
    auto d = Open(sheafview::TIncomeEditKind::Normal, nullptr, sheafview::kIncomeEditAdd);
    EXPECT_FALSE(d->DoSave());
    EXPECT_EQ(Shown().back(), "message|纳税人信息不全，系统不能进行保存，请检查！");
    // The message alone would not prove the refusal; the table must be empty too.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB"), "0");
}

TEST_F(IncomeEditDialogTest, TheSearchListsAtMostFiftyNormalPersonsInAnyLetterCase) {
    // Gives ids 2000 to 2059 and 18-character numbers, a 13-character start plus five digits.
    // Sixty matches exceed the fifty lines the list shows.
    for (int i = 0; i < 60; ++i) {
        char id[32], no[32];
        std::snprintf(id, sizeof id, "2%03d", i);
        std::snprintf(no, sizeof no, "1101011990010%05d", i);
        AddPerson(id, no, "Zhao" + std::to_string(i));
    }
    ReloadPersons();
    auto d = Open(sheafview::TIncomeEditKind::Normal, nullptr, sheafview::kIncomeEditAdd);
    auto nsrs = d->DialogNsrs();
    // More than 60, because the fixture's own persons are there as well; this shows that the cut
    // to 50 is made by the search and not by the loading.
    ASSERT_GT(nsrs->GetCount(), 60);
    // Lower case on purpose: the names begin with "Zh".
    Type(d->edtEdtXM, "zh");
    EXPECT_EQ(d->lstNsr->count(), 50);
    EXPECT_TRUE(d->lstNsr->item(0)->text().startsWith("Zhao"));
    // Down on the last line stays there; Escape hides the list.
    d->lstNsr->setCurrentRow(49);
    KeyClick(d->edtEdtXM, Qt::Key_Down);
    EXPECT_EQ(d->lstNsr->currentRow(), 49);
    KeyClick(d->edtEdtXM, Qt::Key_Up);
    EXPECT_EQ(d->lstNsr->currentRow(), 48);
    KeyClick(d->edtEdtXM, Qt::Key_Escape);
    EXPECT_FALSE(d->pnlListBox->isVisible());
}

TEST_F(IncomeEditDialogTest, AnAbnormalPersonIsNeverListed) {
    auto all = wage->GetNsrInfos();
    ASSERT_TRUE(all);
    const int at = all->IndexOfNSRID("1002");
    ASSERT_GE(at, 0);
    // Set on the wage manager's list before the dialog opens. 1002 is 李四, so the search for 李
    // below would list this person if the flag were ignored.
    all->GetNsrItem(at)->SetSFYC(true);
    auto d = Open(sheafview::TIncomeEditKind::Normal, nullptr, sheafview::kIncomeEditAdd);
    Type(d->edtEdtXM, "李");
    EXPECT_FALSE(d->pnlListBox->isVisible());
    EXPECT_EQ(d->lstNsr->count(), 0);
    // Puts the flag back, as the list belongs to the manager and not to this test.
    all->GetNsrItem(at)->SetSFYC(false);
}

TEST_F(IncomeEditDialogTest, PickingByJobNumberRecomputesAndKeepsTheFocusThere) {
    Exec("UPDATE NSRJCXXZB SET GH='A01' WHERE NSRID='1001'");
    // The job number was written straight to the database, so the persons loaded earlier don't
    // have it yet.
    ReloadPersons();
    auto d = Open(sheafview::TIncomeEditKind::Normal, nullptr, sheafview::kIncomeEditAdd);
    Type(d->edtEdtGH, "a0");
    ASSERT_EQ(d->lstNsr->count(), 1);
    // The line shows number and name together, but picking it puts just "A01" into the edit and
    // the name into its own field.
    EXPECT_EQ(d->lstNsr->item(0)->text(), "A01[张三]");
    d->DoDoubleClick();
    EXPECT_EQ(d->edtEdtGH->text(), "A01");
    EXPECT_EQ(d->edtEdtXM->text(), "张三");
    EXPECT_EQ(d->CurrentRow()->GetNSRID(), "1001");
}

TEST_F(IncomeEditDialogTest, OpeningARowAndCancellingChangesNothing) {
    auto list = wage->CreateTaxItems();
    auto row = NewWageRow(true);
    row->SetSRE_CJ(Money("10000"));
    row->SetFYKCBZ(Money("5000"));
    ASSERT_EQ(row->CalcTax(""), 0);
    list->AddTaxItem(row.get());
    ASSERT_EQ(wage->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0);
    // Joins the three amounts into one text, so a single comparison after closing covers them all.
    const std::string before = Scalar("SELECT SRE_CJ || '/' || YNSE || '/' || FYKCBZ FROM ZCGZXJMXB");
    const std::string tag = row->GetTag();
    auto d = Open(sheafview::TIncomeEditKind::Normal, row.get(), sheafview::kIncomeEditModify);
    EXPECT_EQ(d->SysTitle().toStdString(), wage->GetItemCaption() + " 编辑");
    EXPECT_FALSE(d->edtEdtXM->isEnabled());
    EXPECT_TRUE(d->btnBtnNext->isVisible());
    // The dialog works on a row of its own. That is why closing it can leave the list's row, its
    // tag included, as it was.
    EXPECT_NE(d->CurrentRow().get(), row.get());
    d->close();
    EXPECT_EQ(saved, std::vector<int>{});
    EXPECT_EQ(row->GetSRE_CJ(), Money("10000"));
    EXPECT_EQ(row->GetYNSE(), Money("290"));
    EXPECT_EQ(row->GetTag(), tag);
    EXPECT_EQ(Scalar("SELECT SRE_CJ || '/' || YNSE || '/' || FYKCBZ FROM ZCGZXJMXB"), before);
}

TEST_F(IncomeEditDialogTest, SavingAnEditedRowUpdatesTheListsRow) {
    auto list = wage->CreateTaxItems();
    auto row = NewWageRow(true);
    row->SetSRE_CJ(Money("10000"));
    row->SetFYKCBZ(Money("5000"));
    ASSERT_EQ(row->CalcTax(""), 0);
    list->AddTaxItem(row.get());
    ASSERT_EQ(wage->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0);
    auto d = Open(sheafview::TIncomeEditKind::Normal, row.get(), sheafview::kIncomeEditModify);
    // Changes the dialog's own row; the list's row is still at 10000 until DoSave.
    d->CurrentRow()->SetSRE_CJ(Money("12000"));
    ASSERT_EQ(d->CurrentRow()->CalcTax(""), 0);
    d->FrameManager()->SetDataToView();
    ASSERT_TRUE(d->DoSave());
    EXPECT_EQ(Shown().back(), "message|修改成功！");
    EXPECT_EQ(saved, std::vector<int>{1});
    // After the save the list's row has the new income without being loaded again.
    EXPECT_EQ(row->GetSRE_CJ(), Money("12000"));
    EXPECT_EQ(Stored("YNSE"), "490");
}

TEST_F(IncomeEditDialogTest, BrowsingIsReadOnlyAndNavigationFollowsTheList) {
    std::vector<svc::Ref<svc::ITaxItem>> rows;
    // The rows are filled from persons but never saved; browsing needs nothing more than the
    // objects.
    for (const char* id : {"1001", "1002"}) {
        svc::Ref<svc::ITaxItem> r;
        ASSERT_EQ(wage->NewTaxItem(r, "0101"), 0);
        ASSERT_EQ(wage->UpdateNsrInfo(id, r.get(), true), 0);
        rows.push_back(r);
    }
    auto d = sheafview::CreateIncomeEditDialog(sheafview::TIncomeEditKind::Normal);
    int at = 0;
    // Stands in for the list: it hands over the neighbouring row and says whether that is the last
    // or the first. With two rows, going forward gives index 1, so atLast is true and atFirst
    // false.
    d->OnNavigate = [&](bool next, svc::Ref<svc::ITaxItem>& row, bool& atLast, bool& atFirst) {
        at = next ? 1 : 0;
        row = rows[size_t(at)];
        atLast = at == 1;
        atFirst = at == 0;
    };
    d->SetManagers(wage.get(), rows[0].get());
    ASSERT_TRUE(d->Prepare(sheafview::kIncomeEditBrowse));
    EXPECT_FALSE(d->btnSave->isEnabled());
    EXPECT_TRUE(d->edtEdtXM->isReadOnly() || !d->edtEdtXM->isEnabled());
    EXPECT_NE(d->SysTitle().indexOf(" 浏览"), -1);
    d->NavigateRecord(true);
    EXPECT_EQ(d->edtEdtXM->text(), "李四");
    // The buttons follow the two flags: no way on from the last row, but a way back.
    EXPECT_FALSE(d->btnBtnNext->isEnabled());
    EXPECT_TRUE(d->btnBtnPrev->isEnabled());
}

TEST_F(IncomeEditDialogTest, ACodeWithoutAFrameIsLoggedAndShowsNoFrame) {
    auto d = Open(sheafview::TIncomeEditKind::Normal, nullptr, sheafview::kIncomeEditAdd);
    auto* before = d->FrameManager()->CurrentFrame();
    // The length before the call marks where new text begins, so entries of earlier dialogs can't
    // satisfy the searches below.
    const size_t logStart = IncomeLogText().size();
    // 0105 has no row in IncomeFrameTable. The call fails and the frame shown before stays in
    // place.
    EXPECT_FALSE(d->FrameManager()->ShowFrame("0105"));
    const std::string log = IncomeLogText().substr(logStart);
    EXPECT_NE(log.find("[FindFrameClass]"), std::string::npos) << log;
    EXPECT_NE(log.find("[TFrameManager.ShowFrame]窗体ID[0105]未注册！"), std::string::npos) << log;
    EXPECT_EQ(d->FrameManager()->CurrentFrame(), before);
}

TEST_F(IncomeEditDialogTest, TheKindsOfferTheirItems) {
    // Expected number of income items per kind, and whether the panel around the item box is
    // shown.
    struct Case {
        sheafview::TIncomeEditKind kind;
        int items;
        bool panel;
    } cases[] = {
        {sheafview::TIncomeEditKind::Normal, 1, true},
        {sheafview::TIncomeEditKind::Annuitant, 2, false},
        {sheafview::TIncomeEditKind::LimitStock, 1, true},
    };
    for (const auto& c : cases) {
        auto d = sheafview::CreateIncomeEditDialog(c.kind);
        EXPECT_EQ(d->cbbEdtSDXM->count(), c.items) << sheafview::IncomeEditKindName(c.kind);
        // isVisibleTo asks whether the panel would show once the dialog does; these dialogs are
        // never shown, so isVisible would be false throughout.
        EXPECT_EQ(d->pnlSDXM->isVisibleTo(d.get()), c.panel) << sheafview::IncomeEditKindName(c.kind);
        // A box with a single item offers no choice and must stay hidden, even where its panel is
        // shown.
        EXPECT_FALSE(d->cbbEdtSDXM->isVisibleTo(d.get()) && c.items == 1);
    }
    auto annuitant = sheafview::CreateIncomeEditDialog(sheafview::TIncomeEditKind::Annuitant);
    EXPECT_TRUE(annuitant->pnlNJLQ->isVisibleTo(annuitant.get()));
}

TEST(IncomeEditKinds, NamesGoBothWays) {
    sheafview::TIncomeEditKind kind;
    ASSERT_TRUE(sheafview::IncomeEditKindByName("TfrmAnnuitantIncomeEdit", kind));
    EXPECT_EQ(kind, sheafview::TIncomeEditKind::Annuitant);
    EXPECT_EQ(sheafview::IncomeEditKindName(sheafview::TIncomeEditKind::Foreigner), "TfrmForeignerIncomeEdit");
    // An unknown name is reported by the return value.
    EXPECT_FALSE(sheafview::IncomeEditKindByName("TfrmNoSuchEdit", kind));
}

}  // namespace
}  // namespace incomeedittest

namespace incomeedittest {
namespace {

TEST_F(IncomeEditDialogTest, EnterOnTheIDNumberPicksAndGoesToTheFramesFirstField) {
    auto d = Open(sheafview::TIncomeEditKind::Normal, nullptr, sheafview::kIncomeEditAdd);
    d->activateWindow();
    // The first 13 digits are enough to find the person; the listed line has the whole number with
    // the name in brackets.
    Type(d->edtEdtZZHM, "1101011990010");
    ASSERT_EQ(d->lstNsr->count(), 1);
    EXPECT_EQ(d->lstNsr->item(0)->text(), "110101199001011234[张三]");
    KeyClick(d->edtEdtZZHM, Qt::Key_Return);
    EXPECT_EQ(d->CurrentRow()->GetNSRID(), "1001");
    auto* frame = d->FrameManager()->CurrentFrame();
    ASSERT_TRUE(frame);
    QWidget* income = frame->GetDataControl("SRE_CJ");
    ASSERT_TRUE(income);
    // The control that takes the focus is the very one the frame gives for SRE_CJ, so the clerk
    // can go on with the income.
    EXPECT_EQ(d->FocusFirstFrameControl(), income);
}

// A click in a search field is the field's: the dialog stays where it was
// (no window move starts from a field) and what is typed next lands there.
TEST_F(IncomeEditDialogTest, ClickingIntoAFieldTypesThereAndNeverMovesTheDialog) {
    auto d = Open(sheafview::TIncomeEditKind::Normal, nullptr, sheafview::kIncomeEditAdd);
    d->activateWindow();
    for (viewfw::TITSEdit* edit : {d->edtEdtGH, d->edtEdtXM}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        // Position and drag count are taken anew for each field, so a move caused by the first
        // click can't hide in the second check.
        const QPoint where = d->pos();
        const int drags = d->DragRequests();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(20, edit->height() / 2));
        EXPECT_EQ(d->DragRequests(), drags);
        EXPECT_EQ(d->pos(), where);
        ASSERT_EQ(QApplication::focusWidget(), edit);
        // The keys go to whichever widget has the focus and not to edit by name, so the text shows
        // where a user's typing would land.
        QTest::keyClicks(QApplication::focusWidget(), "zz");
        EXPECT_EQ(edit->text(), "zz");
    }
}

// The clerk picks the person, types the income and tabs on: Tab passes
// over the computed amounts (含税收入额 first), Shift+Tab comes back; after
// 保存 the next row starts at 姓名 again, where the dialog opened.
TEST_F(IncomeEditDialogTest, TabSkipsTheComputedAmountsAndASavedRowSendsTheFocusBackToTheName) {
    auto d = Open(sheafview::TIncomeEditKind::Normal, nullptr, sheafview::kIncomeEditAdd);
    d->activateWindow();
    Type(d->edtEdtZZHM, "1101011990010");
    ASSERT_EQ(d->lstNsr->count(), 1);
    KeyClick(d->edtEdtZZHM, Qt::Key_Return);
    ASSERT_EQ(d->CurrentRow()->GetNSRID(), "1001");
    auto* frame = d->FrameManager()->CurrentFrame();
    ASSERT_TRUE(frame);
    auto* income = qobject_cast<QLineEdit*>(frame->GetDataControl("SRE_CJ"));
    auto* taxed = qobject_cast<QLineEdit*>(frame->GetDataControl("SRE"));
    ASSERT_TRUE(income && taxed);
    ASSERT_TRUE(taxed->isReadOnly());
    // Return in the search has already moved the focus on to the income.
    ASSERT_EQ(QApplication::focusWidget(), income);
    QTest::keyClicks(income, "10000");
    QWidget* at = income;
    // Six steps on from the income; after each one the widget with the focus must differ from the
    // computed amount and, if it is a line edit, must be writable.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        ASSERT_TRUE(at);
        SCOPED_TRACE(at->objectName().toStdString());
        EXPECT_NE(at, taxed);
        if (auto* e = qobject_cast<QLineEdit*>(at)) EXPECT_FALSE(e->isReadOnly()) << "Tab landed on a computed amount";
    }
    at = QApplication::focusWidget();
    // Goes back until the income is reached. The comparison with before stops the test if
    // Shift+Tab leaves the focus where it is, which would otherwise loop for ever.
    while (at && at != income) {
        QWidget* before = at;
        QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
        at = QApplication::focusWidget();
        ASSERT_NE(at, before);
        ASSERT_NE(at, taxed);
    }
    EXPECT_EQ(at, income);

    QTest::mouseClick(d->btnSave, Qt::LeftButton);
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "message|新增成功！");
    EXPECT_EQ(Stored("SRE_CJ"), "10000");
    // The dialog is ready for the next person without a click.
    EXPECT_EQ(QApplication::focusWidget(), d->edtEdtXM);
}

// The add dialog opens with the focus in 姓名; the clerk types part of the
// name, Return takes the person and the focus goes on to the income, where
// the next keys land.
TEST_F(IncomeEditDialogTest, TheAddDialogOpensInTheNameAndReturnOnAPersonGoesOnToTheIncome) {
    auto d = Open(sheafview::TIncomeEditKind::Normal, nullptr, sheafview::kIncomeEditAdd);
    d->activateWindow();
    // Activation and the focus that comes with it arrive as events, so they are handled before the
    // focus is checked.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d->edtEdtXM);
    // Typed at the focus widget, so the search can only work if the dialog really opened in the
    // name field.
    KeyClicks(QApplication::focusWidget(), QStringLiteral("张"));
    ASSERT_TRUE(d->pnlListBox->isVisible());
    ASSERT_EQ(d->lstNsr->count(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(d->CurrentRow()->GetNSRID(), "1001");
    EXPECT_EQ(d->edtEdtXM->text(), "张三");
    auto* frame = d->FrameManager()->CurrentFrame();
    ASSERT_TRUE(frame);
    auto* income = qobject_cast<QLineEdit*>(frame->GetDataControl("SRE_CJ"));
    ASSERT_TRUE(income);
    EXPECT_EQ(QApplication::focusWidget(), income);
    QTest::keyClicks(QApplication::focusWidget(), "8000");
    // The edit may group the digits and add decimals: "8,000.00" becomes "8000.00" without the
    // comma, and its first four characters are compared.
    EXPECT_EQ(income->text().remove(',').toStdString().substr(0, 4), "8000");
}

}  // namespace
}  // namespace incomeedittest
