// The column settings dialog against the column-set manager: settings saved
// and read back, the rules of fixed, required and summed items, cancel and
// reset, and a failed save that keeps the dialog open.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "column_dialogs_fixture.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/column_set_form.h"

using namespace viewfw;
using coltest::ColumnDialogsTest;

namespace {

// A column-set manager whose store cannot be written; every other answer
// comes from the real manager.
class TUnwritableColumnSets final : public svcbase::TBusinessObject, public virtual svc::IColumnSetManager {
    SVC_CLASS(TUnwritableColumnSets, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IColumnSetManager)
public:
    explicit TUnwritableColumnSets(svc::Ref<svc::IColumnSetManager> real)
        : real_(std::move(real)), error_(svcbase::CreateErrorInfo()) {}
    svc::Ref<svc::IColumnSetItem> NewColumnSetItem() override { return real_->NewColumnSetItem(); }
    svc::Ref<svc::IColumnSetItems> NewColumnSetItems() override { return real_->NewColumnSetItems(); }
    svc::Ref<svc::IColumnSetItems> LoadColumnSet(const std::string& n, svc::IColumnInfos* c) override {
        return real_->LoadColumnSet(n, c);
    }
    int SaveColumnSetItems(const std::string&, svc::IColumnSetItems*) override {
        error_->SetError(1000001, "[TColumnSetManager.SaveColumnSetItems]用户配置文件不可写。");
        return -1;
    }
    void ResetColumnSet(const std::string& n, svc::IColumnInfos* c) override { real_->ResetColumnSet(n, c); }
    svc::Ref<svc::IColumnSetItems> MergeDefaultItems(svc::IColumnInfos* c) override { return real_->MergeDefaultItems(c); }
    svc::Ref<svc::IColumnSetItems> GetColumnSetItems() override { return real_->GetColumnSetItems(); }
    void GetSortColumn(svc::TColSortDirection& d, std::string& f) override { real_->GetSortColumn(d, f); }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }

private:
    svc::Ref<svc::IColumnSetManager> real_;
    svc::Ref<svc::IErrorInfo> error_;
};
const svcbase::PropList& TUnwritableColumnSets::StaticProps() { return Inherited::StaticProps(); }

svc::Ref<svc::IColumnSetManager> NewColumnSetManager() {
    svc::Ref<svc::IInterface> obj;
    if (!svcbase::GetServiceFactory()->CreateService(svc::GuidKey(svc::IColumnSetManager::kIID),
                                                     svc::IColumnSetManager::kIID, obj))
        return {};
    return svc::QueryIntf<svc::IColumnSetManager>(obj);
}

class ColumnSetForm : public ColumnDialogsTest {
protected:
    // 0 GH fixed, 1 XM required, 2 SRE and 3 SE summed amounts, 4 BZ.
    static svc::Ref<svc::IColumnInfos> Five() {
        return Columns({{"GH", "工号", 0, true, true},
                        {"XM", "姓名", 0, true, false, true},
                        {"SRE", "收入额", 2},
                        {"SE", "税额", 3},
                        {"BZ", "备注", 0}});
    }
    void Select(TfrmColumnSet& dlg, int row) {
        TVSTNode* n = dlg.vstColumns->Model()->Root(uint32_t(row));
        dlg.vstColumns->ClearSelection();
        dlg.vstColumns->SetSelected(n, true);
        dlg.vstColumns->SetFocusedNode(n);
    }
    // A real click on the check picture of a cell.
    void ClickPicture(TfrmColumnSet& dlg, int row, int column) {
        TVSTStringTree* t = dlg.vstColumns;
        QPoint at = TfrmColumnSet::CheckImageRect(t->CellRect(t->Model()->Root(uint32_t(row)), column)).center();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), t->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), t->mapToGlobal(QPointF(at)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(t, &release);
    }
    static std::vector<std::string> Order(TfrmColumnSet& dlg) {
        std::vector<std::string> out;
        for (auto& it : dlg.Logic().GetItems()) out.push_back(it->GetFieldName());
        return out;
    }
};

}  // namespace

TEST_F(ColumnSetForm, SettingsSavedThroughTheManagerAreReadBackAndApplied) {
    auto manager = svcbase::GetColumnSetManager();
    ASSERT_TRUE(manager);
    auto columns = Five();
    TfrmColumnSet dlg;
    dlg.Init(manager.get(), columns.get(), "GRIDSAVE", true, Five().get());
    dlg.show();
    vftest::Pump(20);
    EXPECT_EQ(Order(dlg), (std::vector<std::string>{"GH", "XM", "SRE", "SE", "BZ"}));
    EXPECT_TRUE(dlg.chkSFXS->Checked());

    ClickPicture(dlg, 4, 2);   // hide BZ
    EXPECT_FALSE(dlg.chkSFXS->Checked());
    ClickPicture(dlg, 2, 3);   // unsum SRE
    Select(dlg, 3);
    dlg.btnUPClick();          // SE before SRE
    EXPECT_EQ(Order(dlg), (std::vector<std::string>{"GH", "XM", "SE", "SRE", "BZ"}));
    EXPECT_EQ(dlg.vstColumns->FocusedNode()->Index, 2u);
    kit::SaveSnapshot(&dlg, vftest::SnapshotFolder(), "column_set_form");

    dlg.btnOKClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.Saved());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message|显示列设定保存成功。"}));
    // Field, order, shown, summed, exported, fixed, sort; a fixed item sums nothing.
    EXPECT_EQ(Stored("GRIDSAVE"), "GH,0,1,-1,1,1,0|XM,1,1,-1,1,0,0|SE,2,1,1,1,0,0|SRE,3,1,0,1,0,0|BZ,4,0,-1,1,0,0");

    // A fresh manager reads the set back.
    auto fresh = NewColumnSetManager();
    ASSERT_TRUE(fresh);
    auto back = fresh->LoadColumnSet("GRIDSAVE", Five().get());
    EXPECT_EQ(back->FindByFieldName("SE")->GetXH(), 2);
    EXPECT_EQ(back->FindByFieldName("SRE")->GetIsSum(), 0);
    EXPECT_FALSE(back->FindByFieldName("BZ")->GetIsVisible());
    // The caller's columns follow the stored set.
    EXPECT_EQ(Props(columns.get()), (std::vector<std::string>{"GH", "XM", "SE", "SRE", "BZ"}));
    EXPECT_FALSE(columns->GetItem(4)->GetVisible());
    EXPECT_EQ(columns->GetItem(3)->GetTag(), "0");
}

TEST_F(ColumnSetForm, FixedRequiredAndSummedItemsKeepTheirRules) {
    auto manager = svcbase::GetColumnSetManager();
    TfrmColumnSet dlg;
    dlg.Init(manager.get(), Five().get(), "GRIDRULES", true, Five().get());
    dlg.show();
    vftest::Pump(20);
    TColumnSetLogic& logic = dlg.Logic();
    struct Case {
        int row, column;
        bool changes;
    };
    // Fixed: neither hidden nor summed. Required and shown: not hidden.
    // A summable item: summed off and on; hidden, it takes no sum.
    const Case cases[] = {{0, 2, false}, {0, 3, false}, {1, 2, false}, {1, 3, false}, {2, 3, true}, {2, 3, true}};
    for (const Case& c : cases) {
        logic.SetChanged(false);
        dlg.ClickCheckImage(c.row, c.column);
        EXPECT_EQ(logic.Changed(), c.changes) << c.row << "," << c.column;
    }
    EXPECT_TRUE(logic.Item(0)->GetIsVisible());
    EXPECT_EQ(logic.Item(0)->GetIsSum(), -1);
    EXPECT_TRUE(logic.Item(1)->GetIsVisible());
    EXPECT_EQ(logic.Item(2)->GetIsSum(), 1);
    dlg.ClickCheckImage(2, 2);   // hiding a summed item unsums it
    EXPECT_FALSE(logic.Item(2)->GetIsVisible());
    EXPECT_EQ(logic.Item(2)->GetIsSum(), 0);
    logic.SetChanged(false);
    dlg.ClickCheckImage(2, 3);   // hidden: no sum
    EXPECT_FALSE(logic.Changed());

    // Moving: a fixed item does not move, nor does anything past it; the
    // first row up and the last row down change nothing.
    const std::vector<std::string> order = {"GH", "XM", "SRE", "SE", "BZ"};
    for (auto [row, up] : std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {1, true}, {4, false}}) {
        Select(dlg, row);
        up ? dlg.btnUPClick() : dlg.btnDownClick();
        EXPECT_EQ(Order(dlg), order) << row << up;
        EXPECT_FALSE(logic.Changed()) << row << up;
    }
    // Without a selected row the buttons say so.
    dlg.vstColumns->ClearSelection();
    dlg.btnUPClick();
    dlg.btnDownClick();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message|请选择需要上移的可选信息", "message|请选择需要下移的可选信息"}));

    // The header box shows every item, and hides every item but the fixed
    // and the required one, unsumming them.
    vftest::Click(dlg.chkSFXS, QPoint(8, 8));
    EXPECT_TRUE(logic.AllVisible());
    EXPECT_TRUE(dlg.chkSFXS->Checked());
    logic.Item(3)->SetIsSum(1);
    vftest::Click(dlg.chkSFXS, QPoint(8, 8));
    EXPECT_TRUE(logic.Item(0)->GetIsVisible());
    EXPECT_TRUE(logic.Item(1)->GetIsVisible());
    EXPECT_FALSE(logic.Item(3)->GetIsVisible());
    EXPECT_EQ(logic.Item(3)->GetIsSum(), 0);
    EXPECT_FALSE(dlg.chkSFXS->Checked());
    dlg.done(QDialog::Rejected);
}

TEST_F(ColumnSetForm, CancelAfterAChangeAsksAndANoStoresNothingWhileResetTakesTheDefaults) {
    auto columns = Five();
    (*ui_)->QueueAnswer(svc::kAnswerYes);   // reset
    (*ui_)->QueueAnswer(svc::kAnswerNo);    // keep the change?
    bool stillDefaults = false;
    testkit::OnModal<TfrmColumnSet>([&](TfrmColumnSet* dlg) {
        dlg->ClickCheckImage(4, 2);
        dlg->btnResetClick();
        stillDefaults = dlg->Logic().AllVisible() && dlg->Logic().Changed();
        dlg->ClickCheckImage(4, 2);
        dlg->btnCancelClick();
    });
    EXPECT_FALSE(TfrmColumnSet::Execute(columns.get(), "GRIDCANCEL", true, Five().get()));
    EXPECT_TRUE(stillDefaults);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"question|确定重置显示列设定吗？|6", "question|是否保存当前修改？|7"}));
    EXPECT_EQ(Stored("GRIDCANCEL"), "<none>");
    EXPECT_TRUE(columns->GetItem(4)->GetVisible());
}

TEST_F(ColumnSetForm, AFailedSaveKeepsTheDialogOpenAndSaysWhy) {
    auto columns = Five();
    // The views' column-set manager cannot write its store.
    auto factory = svcbase::GetServiceFactory();
    svc::Ref<svc::IColumnSetManager> unwritable(new TUnwritableColumnSets(NewColumnSetManager()));
    factory->RegisterService(svc::IColumnSetManager::kIID, static_cast<svc::IInterface*>(unwritable.get()));
    (*ui_)->QueueAnswer(svc::kAnswerNo);
    bool openAfterOK = false, stillChanged = false;
    testkit::OnModal<TfrmColumnSet>([&](TfrmColumnSet* dlg) {
        dlg->ClickCheckImage(4, 2);
        dlg->btnOKClick();
        vftest::Pump(10);
        openAfterOK = dlg->isVisible() && QApplication::activeModalWidget() == dlg;
        stillChanged = dlg->Logic().Changed();
        if (openAfterOK) dlg->btnCancelClick();
    });
    EXPECT_FALSE(TfrmColumnSet::Execute(columns.get(), "GRIDFAIL", true, Five().get()));
    factory->UnregisterService(svc::IColumnSetManager::kIID);
    EXPECT_TRUE(openAfterOK);
    EXPECT_TRUE(stillChanged);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message|显示列设定保存失败。\n用户配置文件不可写。",
                                                 "question|是否保存当前修改？|7"}));
    // The caller's columns are as they were.
    EXPECT_EQ(Props(columns.get()), (std::vector<std::string>{"GH", "XM", "SRE", "SE", "BZ"}));
    EXPECT_TRUE(columns->GetItem(4)->GetVisible());
}

// The bottom bar: 上移 and 下移 at the left, 重置, 确定 and 取消 at the right,
// each whole inside the bar and none over another (a click on a button's
// edge lands on that button).
TEST_F(ColumnSetForm, TheButtonsOfTheBottomBarStandApartInsideIt) {
    TfrmColumnSet dlg;
    dlg.Init(svcbase::GetColumnSetManager().get(), Five().get(), "GRIDBAR", false, Five().get());
    dlg.show();
    vftest::Pump(20);
    const std::vector<TITSSpeedButton*> buttons = {dlg.btnUP, dlg.btnDown, dlg.btnReset, dlg.btnOK, dlg.btnCancel};
    const QRect bar = dlg.pnl_bottom->rect();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const QRect r = buttons[i]->geometry();
        EXPECT_TRUE(bar.contains(r)) << buttons[i]->Caption().toStdString() << " lies outside the bar";
        if (i > 0) {
            EXPECT_GE(r.left() - buttons[i - 1]->geometry().right(), 5)
                << buttons[i]->Caption().toStdString() << " touches " << buttons[i - 1]->Caption().toStdString();
        }
    }
}
