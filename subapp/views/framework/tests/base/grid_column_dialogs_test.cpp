// The batch edit dialog and the column chooser over a grid: what they offer,
// what they refuse and say, and what the caller gets back.
#include <gtest/gtest.h>

#include <QListWidget>

#include "column_dialogs_fixture.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/framework/custom_col_dialog.h"
#include "subapp/views/framework/edit_col_dialog.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/grid_viewer.h"

using namespace viewfw;
using coltest::ColumnDialogsTest;

namespace {

class GridColumnDialogs : public ColumnDialogsTest {
protected:
    void SetUp() override {
        ColumnDialogsTest::SetUp();
        parent_ = vftest::ShownForm(600, 300);
        grid_ = std::make_unique<TVSTGridViewer>(parent_.get());
    }
    void TearDown() override {
        grid_.reset();
        parent_.reset();
        ColumnDialogsTest::TearDown();
    }
    TVSTColumn* Add(const std::string& caption, const std::string& prop, uint8_t dataType) {
        TVSTColumn* c = grid_->Columns.Add();
        c->Caption = caption;
        c->PropName = prop;
        c->DataType = dataType;
        return c;
    }
    static QStringList Items(QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }

    std::unique_ptr<QWidget> parent_;
    std::unique_ptr<TVSTGridViewer> grid_;
};

}  // namespace

TEST_F(GridColumnDialogs, AGridOfOnlyFixedOrReadOnlyColumnsOffersNothingToEdit) {
    Add("姓名", "XM", 0)->Fixed = true;
    Add("收入额", "SRE", 2)->ReadOnly = true;
    Add("已申报税额", "YSBSE", 2);
    grid_->BuildGrid();
    TEditColParam param;
    param.ColIndex = 9;
    testkit::OnModal<TFrmEditCol>([&](TFrmEditCol* dlg) {
        EXPECT_EQ(Items(dlg->CBoxCol), QStringList{"－请选择－"});
        EXPECT_EQ(dlg->SysTitle(), "批量修改");
        // The column box has the focus; Return is OK.
        vftest::PumpUntil([&] { return QApplication::focusWidget() == dlg->CBoxCol; }, 500);
        EXPECT_EQ(QApplication::focusWidget(), dlg->CBoxCol);
        vftest::Key(dlg, Qt::Key_Return);
        EXPECT_TRUE(dlg->isVisible());
        dlg->btnCancelClick();
    });
    EXPECT_FALSE(ShowEditColDialog(*grid_, "批量修改", param));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message|请选择需要编辑的列！"}));
    // The record is cleared before the dialog opens.
    EXPECT_EQ(param.ColIndex, 0);
    EXPECT_EQ(param.ColCaption, "");
}

TEST_F(GridColumnDialogs, TheBatchEditDialogChecksTheValueAndFillsTheRecord) {
    Add("姓名", "XM", 0);
    Add(" 收入额 ", "SRE", 2);
    Add("税款所属月份", "SKSSYF", 1);
    Add("备注", "BZ", 0);
    Add("减除费用", "FYKCBZ", 0);
    Add("隐藏列", "YC", 1)->Visible = false;
    grid_->BuildGrid();
    TFrmEditCol dlg;
    dlg.SetSysTitle("批量修改");
    dlg.FillFrom(*grid_);
    vftest::Activate(&dlg);
    EXPECT_EQ(Items(dlg.CBoxCol), (QStringList{"－请选择－", "收入额", "税款所属月份", "减除费用"}));
    EXPECT_TRUE(dlg.rbCurPage->Checked());

    // A month: a whole number, the operator fixed to "＝ ".
    dlg.SetOperator(3);
    dlg.CBoxCol->setCurrentIndex(2);
    EXPECT_EQ(dlg.Operator(), 1);
    EXPECT_EQ(dlg.btnOperator->PopupMenu(), nullptr);
    EXPECT_EQ(dlg.edtValue->maxLength(), 9);
    EXPECT_EQ(dlg.edtValue->DecimalLength(), 0);

    // The deduction column takes one of the dictionary's amounts.
    dlg.CBoxCol->setCurrentIndex(3);
    EXPECT_FALSE(dlg.edtValue->isVisible());
    EXPECT_TRUE(dlg.cbxKCBZ->isVisible());
    EXPECT_FALSE(dlg.pnlOperator->isEnabled());

    // An amount: two decimals, any operator; typing 1.234 leaves 1.23.
    dlg.CBoxCol->setCurrentIndex(1);
    EXPECT_TRUE(dlg.edtValue->isVisible());
    EXPECT_NE(dlg.btnOperator->PopupMenu(), nullptr);
    ASSERT_TRUE(vftest::Focus(dlg.edtValue));
    dlg.edtValue->selectAll();
    vftest::Type(dlg.edtValue, "1.234");
    EXPECT_EQ(dlg.edtValue->text(), "1.23");
    kit::SaveSnapshot(&dlg, vftest::SnapshotFolder(), "edit_col_dialog");
    // Division by zero is refused, multiplication by zero is not.
    dlg.edtValue->setText("0");
    dlg.SetOperator(5);
    dlg.btnOKClick();
    EXPECT_TRUE(dlg.isVisible());
    dlg.edtValue->setText("abc");
    dlg.SetOperator(2);
    dlg.btnOKClick();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message|除数不能为零，请重新输入！",
                                                 "message|您输入的数值不符合要求，请重新输入！"}));
    dlg.edtValue->setText("0");
    dlg.SetOperator(4);
    dlg.btnOKClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    TEditColParam param;
    dlg.FillParam(param);
    EXPECT_EQ(param.ColCaption, "收入额");
    EXPECT_EQ(param.ColIndex, 1);
    EXPECT_EQ(param.NewValue, dlg.edtValue->text().toStdString());
    EXPECT_TRUE(winsys::Currency::Parse(param.NewValue)->IsZero());
    EXPECT_EQ(param.Operator, 4);
    EXPECT_EQ(param.Scope, 1);
}

TEST_F(GridColumnDialogs, TheFocusedColumnAndASelectionOfRowsArePreset) {
    Add("姓名", "XM", 0);
    Add("收入额", "SRE", 2);
    Add("税额", "SE", 2);
    grid_->BuildGrid();
    // Rows the tree can select; the dialog looks only at how many are.
    grid_->DataList.assign(3, nullptr);
    grid_->ShowData();
    TVSTStringTree* tree = grid_->vstMain();
    tree->SetFocusedColumn(2);
    tree->SetSelected(tree->Model()->Root(0), true);
    tree->SetSelected(tree->Model()->Root(1), true);
    TFrmEditCol dlg;
    dlg.FillFrom(*grid_);
    EXPECT_EQ(dlg.CBoxCol->currentText(), "税额");
    EXPECT_TRUE(dlg.rbSelected->Checked());
    dlg.edtValue->setText("12.5");
    dlg.btnOKClick();
    TEditColParam param;
    dlg.FillParam(param);
    EXPECT_EQ(param.ColIndex, 2);
    EXPECT_EQ(param.Operator, 1);
    EXPECT_EQ(param.Scope, 0);
    EXPECT_EQ(param.NewValue, "12.5");
}

TEST_F(GridColumnDialogs, TheColumnChooserTogglesLinesAndShowsOrHidesTheGridsColumns) {
    Add("工号", "GH", 0)->Fixed = true;
    Add("姓名", "XM", 0);
    Add("收入额", "SRE", 2)->Visible = false;
    Add(" ", "KONG", 0);
    grid_->BuildGrid();
    testkit::OnModal<Tfrm_Custom_col>([&](Tfrm_Custom_col* dlg) {
        EXPECT_EQ(dlg->lblTitle->text(), "显示列");
        QListWidget* list = dlg->chkLstCol;
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), "姓名");
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
        // A click on a line's text toggles it once.
        QRect text = list->visualItemRect(list->item(1));
        QPoint at(text.right() - 10, text.center().y());
        vftest::Click(list->viewport(), at);
        EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
        dlg->btnSelectNone->Click();
        EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
        dlg->btnSelectAll->Click();
        list->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(dlg->Changed());
        kit::SaveSnapshot(dlg, vftest::SnapshotFolder(), "custom_col_dialog");
        vftest::Key(dlg, Qt::Key_Return);
    });
    ShowCustomColDialog(*grid_, "显示列");
    EXPECT_TRUE(grid_->Columns.GetColumn(0)->Visible);
    EXPECT_FALSE(grid_->Columns.GetColumn(1)->Visible);
    EXPECT_TRUE(grid_->Columns.GetColumn(2)->Visible);
    EXPECT_FALSE(grid_->vstMain()->Model()->Column(1).Visible);
    EXPECT_TRUE(grid_->vstMain()->Model()->Column(2).Visible);
}
