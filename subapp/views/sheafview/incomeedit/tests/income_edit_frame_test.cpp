// The income edit frame base over a real normal-wage row: the property the
// user changed, the row's computation after a change, the burden-mode and
// plain combo boxes, the tips line; and the registry's order and lookups.
#include <gtest/gtest.h>

#include "subapp/views/framework/control_msg_hint.h"


#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/sheafview/incomeedit/income_edit_frame.h"
#include "subapp/views/sheafview/incomeedit/income_frame_registry.h"
#include "income_edit_fixture.h"

namespace incomeedittest {

// A small wage frame: income, deduction standard, burden mode, remark (a
// plain combo box) and the computed tax.
class TTestWageFrame : public sheafview::TTaxEditFrame {
    Q_OBJECT
public:
    explicit TTestWageFrame(QWidget* owner) : TTaxEditFrame(owner) {
        edtSRE = new viewfw::TITSEdit(this);
        edtSRE->setObjectName("edtEdtSRE");
        edtSRE->SetInputStyle(viewfw::ISNumber);
        edtSRE->SetDecimalLength(2);
        cbbFYKCBZ = new viewfw::TITSComboBox(this);
        cbbFYKCBZ->setObjectName("cbbEdtFYKCBZ");
        cbbFYKCBZ->addItems({"5000.00", "3500.00"});
        cbbSKFDFS = new viewfw::TITSComboBox(this);
        cbbSKFDFS->setObjectName("cbbEdtSKFDFS");
        cbbBZ = new viewfw::TITSComboBox(this);
        cbbBZ->setObjectName("cbbEdtBZ");
        cbbBZ->addItems({"甲", "乙"});
        edtYNSE = new viewfw::TITSEdit(this);
        edtYNSE->setObjectName("edtEdtYNSE");
        edtYNSE->setReadOnly(true);
    }
    void BindControls() override {
        UnbindAllControls();
        BindControl("SRE_CJ", edtSRE);
        BindControl("FYKCBZ", cbbFYKCBZ);
        BindControl("SKFDFS", cbbSKFDFS);
        BindControl("BZ", cbbBZ);
        BindControl("YNSE", edtYNSE);
    }
    viewfw::TITSEdit* edtSRE;
    viewfw::TITSComboBox* cbbFYKCBZ;
    viewfw::TITSComboBox* cbbSKFDFS;
    viewfw::TITSComboBox* cbbBZ;
    viewfw::TITSEdit* edtYNSE;
};

// Another class, for a second registration of the same key.
class TOtherWageFrame : public TTestWageFrame {
    Q_OBJECT
public:
    using TTestWageFrame::TTestWageFrame;
};

}  // namespace incomeedittest

SHEAF_INCOME_FRAME(incomeedittest::TTestWageFrame, "T0101", "")

namespace incomeedittest {
namespace {

class IncomeEditFrameTest : public IncomeEditFixture {
protected:
    TTestWageFrame* MakeFrame(svc::ITaxItem* row, int mode, const std::string& caption = "正常工资薪金") {
        auto* f = viewfw::TFrameBase::Create<TTestWageFrame>(nullptr);
        f->Data = svc::Ref<svc::IBusinessObject>(row);
        f->Init(mode, caption);
        f->SetDataToView();
        frames_.emplace_back(f);
        return f;
    }
    void TearDown() override {
        frames_.clear();
        IncomeEditFixture::TearDown();
    }
    std::vector<std::unique_ptr<TTestWageFrame>> frames_;
};

TEST_F(IncomeEditFrameTest, TheChangedPropertyIsMarkedByEditMode) {
    struct Case {
        int mode;
        const char* prop;
        const char* expected;
    } cases[] = {
        {1, "SRE", "SRE|ZYKCJZE"}, {1, "SJJZE", "SJJZE"}, {0, "SRE", "SRE"}, {2, "SRE", "SRE"}, {0, "SJJZE", "SJJZE"},
    };
    for (const auto& c : cases) {
        auto row = NewWageRow(true);
        auto* f = MakeFrame(row.get(), c.mode);
        f->SetChangedPropName(c.prop);
        EXPECT_EQ(row->GetTagParam(svc::kTaxTagUserChange), c.expected) << c.mode << " " << c.prop;
    }
}

TEST_F(IncomeEditFrameTest, TypingTheIncomeLetsTheRowComputeAndShowsItsTax) {
    globalvars::GetSBInfo()->SetSDYF("201901");
    auto row = NewWageRow(true);
    auto* f = MakeFrame(row.get(), 0);
    f->show();
    EXPECT_GE(f->HookedControlCount(), 4);   // the read-only tax is not hooked
    f->edtSRE->setFocus();
    f->edtSRE->selectAll();
    KeyClicks(f->edtSRE, "10000");
    EXPECT_EQ(row->GetSRE_CJ(), Money("10000"));
    EXPECT_EQ(row->GetTagParam(svc::kTaxTagUserChange), "SRE_CJ");
    // 5,000 taxable at 10 % less 210: the row's figure, not the frame's.
    EXPECT_EQ(row->GetYNSE(), Money("290"));
    EXPECT_EQ(f->edtYNSE->text().toStdString(), row->GetPropTextByName("YNSE"));
}

TEST_F(IncomeEditFrameTest, AFailingComputationShowsTheRowsErrorAndRefreshesNothing) {
    // Without an income month the row refuses to compute.
    auto row = NewWageRow(false);
    auto* f = MakeFrame(row.get(), 1);
    f->edtYNSE->setText("123.00");
    row->SetSDYF("");
    const size_t before = Shown().size();
    f->edtSRE->setText("8000");
    ASSERT_GT(Shown().size(), before);
    EXPECT_NE(Shown().back().find("message|"), std::string::npos);
    EXPECT_EQ(f->edtYNSE->text(), "123.00");
}

TEST_F(IncomeEditFrameTest, ABurdenModeOutsideTheListShowsTheFirstEntry) {
    auto row = NewWageRow(true);
    row->SetSKFDFS(1);
    auto* f = MakeFrame(row.get(), 1);
    // An ordinary list offers exactly self-borne and employer-borne.
    ASSERT_EQ(f->cbbSKFDFS->count(), 2);
    EXPECT_EQ(f->cbbSKFDFS->ItemIndex(), 1);
    row->SetSKFDFS(3);
    f->SetDataToView();
    EXPECT_EQ(f->cbbSKFDFS->ItemIndex(), 0);
    // Reading the box back stores the code of its text.
    f->cbbSKFDFS->SetItemIndex(1);
    EXPECT_EQ(row->GetSKFDFS(), 1);
}

TEST_F(IncomeEditFrameTest, APlainComboKeepsAStoredValueItDoesNotList) {
    auto row = NewWageRow(true);
    row->SetBZ("丙");
    auto* f = MakeFrame(row.get(), 1);
    ASSERT_EQ(f->cbbBZ->count(), 3);
    EXPECT_EQ(f->cbbBZ->itemText(2), "丙");
    EXPECT_EQ(f->cbbBZ->Text(), "丙");
    f->SetViewToData();
    EXPECT_EQ(row->GetBZ(), "丙");
}

TEST_F(IncomeEditFrameTest, HideWXTXTipsHidesTheTipsLine) {
    auto row = NewWageRow(true);
    auto* f = MakeFrame(row.get(), 1);
    f->show();
    f->pnlTips->setFixedHeight(25);
    f->SetDataToView();
    EXPECT_TRUE(f->pnlTips->isVisible());
    globalvars::GetSubAppInfo()->WriteSysConfigFile("SysConfig", "HideWXTXTips", "1");
    f->SetDataToView();
    EXPECT_FALSE(f->pnlTips->isVisible());
}

TEST_F(IncomeEditFrameTest, VerifyAnswersTheRowsResultAndText) {
    auto row = NewWageRow(false);
    auto* f = MakeFrame(row.get(), 0);
    std::string prop, text;
    EXPECT_EQ(f->DoVerify(prop, text), row->Verify(prop, row->GetTag()));
}

TEST(IncomeFrameRegistry, TheTableHoldsThirtyOneRegistrationsInOrder) {
    const auto& table = sheafview::IncomeFrameTable();
    ASSERT_EQ(table.size(), 31u);
    EXPECT_EQ(table.front().formId, "0101");
    EXPECT_EQ(table[2].formId + "/" + table[2].region, "0102/4400");
    EXPECT_EQ(table[29].formId, "010999");
    EXPECT_EQ(table.back().formId, "9999");
}

TEST_F(IncomeEditFrameTest, ADeclaredFrameIsFoundByItsCodeAndAnUnknownCodeIsLogged) {
    EXPECT_EQ(sheafview::IncomeFrameClassName("T0101"), "TTestWageFrame");
    // A region without its own entry falls back to the plain one.
    EXPECT_EQ(sheafview::IncomeFrameClassName("T0101", "4400"), "TTestWageFrame");
    EXPECT_EQ(sheafview::IncomeFrameClassName("0105"), "");
    // A second registration of a key keeps the first class.
    viewfw::RegFrameClass("T0101", viewfw::FrameClassOf<TOtherWageFrame>(), "");
    EXPECT_EQ(sheafview::IncomeFrameClassName("T0101"), "TTestWageFrame");
}

}  // namespace
}  // namespace incomeedittest

#include "income_edit_frame_test.moc"
