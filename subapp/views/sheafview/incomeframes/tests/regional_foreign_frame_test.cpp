// The foreigners' wage frame of region 4400 over a real 0102 row: it is the
// frame of 0102 under that fill-mode key only; the burden mode decides which
// of share, amount and home-country tax are asked; the treaty question
// stores TRUE or FALSE; the residence days go to their own property and a
// stored further day count is kept; the income total follows the two
// income edits; a row without document type gets no tax-free detail.
#include <gtest/gtest.h>

#include "contracts/services/tax_item_wage.h"
#include "contracts/services/tax_service.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/incomeedit/tests/income_edit_fixture.h"
#include "subapp/views/sheafview/incomeframes/frm_sdxm_wjgzxj_gd.h"

namespace {

using sheafview::Tfrm_wjgzxj_gd;

class RegionalForeignFrameTest : public incomeedittest::IncomeEditFixture {
protected:
    void SetUp() override {
        IncomeEditFixture::SetUp();
        if (HasFatalFailure()) return;
        UseMonth("201901");
        AddForeignPerson();
        ASSERT_EQ(nsrManager->Init(0, nullptr), 0);
        // The region's own layout and residence rules.
        svcbase::GetReportFillModeManager()->SetCurrentKey("4400");
    }
    void TearDown() override {
        delete frame;
        row = {};
        if (auto modes = svcbase::GetReportFillModeManager()) modes->SetCurrentKey("");
        IncomeEditFixture::TearDown();
    }
    Tfrm_wjgzxj_gd* Open(const std::function<void(svc::ITaxItemWJRYGZXJ*)>& prepare = nullptr, bool withPerson = true) {
        auto manager = svcbase::GetTaxService()->GetManagerBySDXM("0102");
        EXPECT_TRUE(manager);
        if (!manager) return nullptr;
        manager->Init(0);
        svc::Ref<svc::ITaxItem> item;
        EXPECT_EQ(manager->NewTaxItem(item, "0102"), 0);
        if (withPerson) EXPECT_EQ(manager->UpdateNsrInfo("3001", item.get(), true), 0);
        row = svc::QueryIntf<svc::ITaxItemWJRYGZXJ>(item);
        EXPECT_TRUE(row);
        if (!row) return nullptr;
        if (prepare) prepare(row.get());
        frame = viewfw::TFrameBase::Create<Tfrm_wjgzxj_gd>(nullptr);
        frame->Data = svc::Ref<svc::IBusinessObject>(item.get());
        frame->AfterDataAssign();
        frame->Init(viewfw::kEditModeAdd, manager->GetItemCaption());
        frame->SetDataToView();
        frame->show();
        return frame;
    }
    void Type(viewfw::TITSEdit* e, const QString& text) {
        e->setText(text);
        frame->DoDataChangeEvent(e);
    }
    void Choose(viewfw::TITSComboBox* c, const QString& text) {
        const int at = c->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        c->SetItemIndex(at);
        frame->DoDataChangeEvent(c);
    }
    static bool Asked(viewfw::TITSEdit* e) { return e->isVisibleTo(e->parentWidget()); }

    svc::Ref<svc::ITaxItemWJRYGZXJ> row;
    Tfrm_wjgzxj_gd* frame = nullptr;
};

TEST_F(RegionalForeignFrameTest, IsTheFrameOf0102OnlyUnderTheRegionKey) {
    EXPECT_EQ(sheafview::IncomeFrameClassName("0102", "4400"), "Tfrm_wjgzxj_gd");
    EXPECT_EQ(sheafview::IncomeFrameClassName("0102", ""), "Tfrm_wjgzxj");
}

TEST_F(RegionalForeignFrameTest, TheBurdenModeDecidesWhichEmployerRowsAreAsked) {
    ASSERT_TRUE(Open());
    auto fdfs = svcbase::GetFDFSCodeDict();
    ASSERT_TRUE(fdfs);
    struct Case {
        const char* code;
        bool share, amount, homeTax;
    } cases[] = {{"4", false, false, true}, {"2", false, true, false}, {"3", true, false, false},
                 {"1", false, false, true}, {"0", false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString name = QString::fromStdString(fdfs->CodeToName(c.code));
        if (frame->cbbEdtSKFDFS->findText(name) < 0) continue;  // not offered for 0102
        Choose(frame->cbbEdtSKFDFS, name);
        EXPECT_EQ(std::to_string(row->GetSKFDFS()), c.code);
        EXPECT_EQ(Asked(frame->edtEdtGZFDBL), c.share);
        EXPECT_EQ(Asked(frame->edtEdtGZFDSE), c.amount);
        EXPECT_EQ(Asked(frame->edtEdtYGYNSE), c.homeTax);
        for (auto* e : {frame->edtEdtGZFDBL, frame->edtEdtGZFDSE, frame->edtEdtYGYNSE})
            if (!Asked(e)) {
                EXPECT_EQ(e->text(), "0.00") << e->objectName().toStdString();
            }
    }
    // An amount the employer bears under mode 2 reaches the row.
    const QString fixed = QString::fromStdString(fdfs->CodeToName("2"));
    if (frame->cbbEdtSKFDFS->findText(fixed) >= 0) {
        Choose(frame->cbbEdtSKFDFS, fixed);
        Type(frame->edtEdtGZFDSE, "300");
        EXPECT_EQ(row->GetGZFDSE(), incomeedittest::Money("300"));
    }
}

TEST_F(RegionalForeignFrameTest, TheTreatyQuestionStoresTrueOrFalse) {
    ASSERT_TRUE(Open([](svc::ITaxItemWJRYGZXJ* r) { r->SetCanUseXdsl(true); }));
    EXPECT_EQ(frame->cbbEdtCanUseXdsl->currentText(), "是");
    Choose(frame->cbbEdtCanUseXdsl, "否");
    EXPECT_FALSE(row->GetCanUseXdsl());
    Choose(frame->cbbEdtCanUseXdsl, "是");
    EXPECT_TRUE(row->GetCanUseXdsl());
}

TEST_F(RegionalForeignFrameTest, ResidenceFactsGoToTheirPropertiesAndAStoredFurtherDayCountStays) {
    ASSERT_TRUE(Open([](svc::ITaxItemWJRYGZXJ* r) {
        r->SetBNLJJZTS(200);
        r->SetBNZHGZTS(150);
        r->SetZHJZNS(5);
        r->SetSFYZS(0);
    }));
    // The residence days are shown, not the further day count.
    EXPECT_EQ(frame->edtEdtBNLJJZTS->text().toDouble(), 200.0);
    EXPECT_EQ(frame->cbbEdtZHJZNS->currentText(), "满5年不满6年");
    EXPECT_EQ(frame->cbbEdtSFYZS->currentText(), "否");
    Type(frame->edtEdtBNLJJZTS, "180");
    EXPECT_DOUBLE_EQ(row->GetBNLJJZTS(), 180.0);
    EXPECT_DOUBLE_EQ(row->GetBNZHGZTS(), 150.0);
    Choose(frame->cbbEdtZHJZNS, "超过6年");
    EXPECT_DOUBLE_EQ(row->GetZHJZNS(), 6.0);
    Choose(frame->cbbEdtSFYZS, "是");
    EXPECT_EQ(row->GetSFYZS(), 1);
    EXPECT_DOUBLE_EQ(row->GetBNLJJZTS(), 180.0);
    EXPECT_DOUBLE_EQ(row->GetBNZHGZTS(), 150.0);
}

TEST_F(RegionalForeignFrameTest, TheIncomeTotalFollowsBothIncomeEditsAndTheRowComputes) {
    ASSERT_TRUE(Open([](svc::ITaxItemWJRYGZXJ* r) {
        r->SetBNLJJZTS(200);
        r->SetZHJZNS(6);
    }));
    // No formula field here: a new row counts both incomes.
    EXPECT_EQ(row->GetSYGS(), 2);
    Type(frame->edtEdtSRE_JN, "12000");
    EXPECT_EQ(frame->edtSRZE->text(), "12000.00");
    Type(frame->edtEdtSRE_JW, "3000");
    EXPECT_EQ(frame->edtSRZE->text(), "15000.00");
    EXPECT_EQ(row->GetJNSDJNZF(), incomeedittest::Money("12000"));
    EXPECT_EQ(row->GetJWSDJWZF(), incomeedittest::Money("3000"));
    EXPECT_EQ(frame->edtEdtGJDQ->isVisibleTo(frame), true);
    EXPECT_FALSE(frame->edtEdtGJDQ->text().isEmpty());
    // More than six years: the whole income is taxed here.
    EXPECT_EQ(row->GetSRE(), incomeedittest::Money("15000"));
    EXPECT_NE(frame->edtEdtYNSE->text(), "0.00");
}

TEST_F(RegionalForeignFrameTest, AStoredFormulaIsKept) {
    ASSERT_TRUE(Open([](svc::ITaxItemWJRYGZXJ* r) { r->SetSYGS(4); }));
    EXPECT_EQ(row->GetSYGS(), 4);
}

TEST_F(RegionalForeignFrameTest, ARowWithoutDocumentTypeGetsNoTaxFreeDetail) {
    // A row of nobody the register knows, its own document type empty.
    ASSERT_TRUE(Open([](svc::ITaxItemWJRYGZXJ* r) { r->SetZZLX(""); }, false));
    (*ui)->ClearShown();
    frame->btnMSXMXXClick();
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "message|纳税人信息不全，不能编辑信息，请检查！");
}

}  // namespace
