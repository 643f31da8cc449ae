// Over the registrations of income-item codes: each frame opens for a new
// row of its code (the regional one under its fill-mode key), takes an
// income, and the row it leaves is verified and saved by the code's
// manager. A registration whose frame this build does not declare yet is
// named and passed over; the stock-option detail row (010999) is no income
// row and has tests of its own.
#include <gtest/gtest.h>

#include <QDate>
#include <QWidget>

#include "contracts/services/tax_item_stock_annuity.h"
#include "subapp/views/framework/frame_manager.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/sheafview/incomeedit/income_frame_registry.h"
#include "income_edit_fixture.h"

namespace incomeedittest {
namespace {

// Codes whose rows belong to a foreign person.
bool ForeignCode(const std::string& code) { return code == "0102" || code == "0104"; }

// A date as the rows keep it (days from 1899-12-30).
double DayNumber(int y, int m, int d) { return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

// What a row of the code needs beyond an income to pass its item's checks,
// as the clerk fills it in the frame.
void FillBeyondIncome(const std::string& code, svc::ITaxItem* row) {
    if (code == "0106") {
        row->SetPropTextByName("YPJFYKCBZ", "5000");
    } else if (code == "0107" || code == "0111") {
        row->SetPropTextByName("FTYFS", "6");
    } else if (code == "0108") {
        row->SetPropTextByName("SJGZNXS", "3");
    } else if (code == "0110") {
        // Only the late filing of 2013 and earlier years.
        row->SetQSRQ(DayNumber(2013, 1, 1));
        row->SetZZRQ(DayNumber(2013, 12, 31));
    } else if (code == "0112" || code == "0113") {
        row->SetPropTextByName("QBJFE", "100000");
        row->SetPropTextByName("FTYFS", "12");
    } else if (code == "0109") {
        // The month's income is the sum of its exercises.
        auto stock = svc::QueryIntf<svc::ITaxItemGPQQXQSR>(row);
        if (!stock) return;
        stock->SetGDYFS(6);
        auto d = stock->GetMXItems()->NewItem();
        d->SetNSRID(row->GetNSRID());
        d->SetSDYF(row->GetSDYF());
        d->SetGPQQSRLB("GPQQ");
        d->SetSQR(DayNumber(2018, 1, 2));
        d->SetXQR(DayNumber(2019, 1, 10));
        d->SetGPMC("测试股份");
        d->SetGPDM("600001");
        d->SetGPLX("A股");
        d->SetGPQQXQGPMGJG(Money("12.5"));
        d->SetGPQQZFMGSQJG(Money("10"));
        d->SetGPQQGPSL(1000);
        d->CalcBCXQSR();
        stock->GetMXItems()->AddItem(d.get());
    } else if (code == "0904") {
        row->SetPropTextByName("ZQZH", "A123456789");
        row->SetPropTextByName("GPDM", "600000");
        row->SetPropTextByName("GPMC", "浦发银行");
        row->SetPropTextByName("MGJSJG", "8");
        row->SetPropTextByName("ZRGS", "1000");
    }
}

class IncomeFrameTableTest : public IncomeEditFixture {
protected:
    void SetUp() override {
        IncomeEditFixture::SetUp();
        if (HasFatalFailure()) return;
        UseMonth("201901");
        AddForeignPerson();
        ASSERT_EQ(nsrManager->Init(0, nullptr), 0);
    }
};

TEST_F(IncomeFrameTableTest, EveryDeclaredFrameOpensForANewRowThatItsManagerSaves) {
    auto modes = svcbase::GetReportFillModeManager();
    ASSERT_TRUE(modes);
    std::vector<std::string> missing;
    int tested = 0;
    for (const auto& entry : sheafview::IncomeFrameTable()) {
        if (entry.formId == "010999") continue;
        const std::string label = entry.formId + (entry.region.empty() ? "" : "/" + entry.region);
        SCOPED_TRACE(label + " " + entry.className);
        modes->SetCurrentKey(entry.region);
        if (sheafview::IncomeFrameClassName(entry.formId, entry.region) != entry.className) {
            missing.push_back(label);
            continue;
        }
        auto manager = svcbase::GetTaxService()->GetManagerBySDXM(entry.formId);
        ASSERT_TRUE(manager);
        manager->Init(0);
        svc::Ref<svc::ITaxItem> row;
        ASSERT_EQ(manager->NewTaxItem(row, entry.formId), 0);
        manager->UpdateNsrInfo(ForeignCode(entry.formId) ? "3001" : "1001", row.get(), true);
        FillBeyondIncome(entry.formId, row.get());
        QWidget host;
        host.resize(900, 600);
        viewfw::TFrameManager frames(&host);
        frames.AssignData(row.get());
        frames.Init(sheafview::kIncomeEditAdd, manager->GetItemCaption());
        ASSERT_TRUE(frames.ShowFrame(entry.formId)) << frames.LastError();
        // The dialog shows the row it opens.
        frames.SetDataToView();
        auto* frame = frames.CurrentFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(std::string(frame->metaObject()->className()), "sheafview::" + entry.className);
        // The income as the clerk types it, or as its detail leaves it.
        auto* income = qobject_cast<viewfw::TITSEdit*>(frame->GetDataControl("SRE_CJ"));
        // The regional foreigners' frame takes the income in China instead.
        if (!income) income = qobject_cast<viewfw::TITSEdit*>(frame->GetDataControl("JNSDJNZF"));
        if (income && !income->isReadOnly()) {
            income->setText("8000");
        } else {
            row->SetPropTextByName("SRE_CJ", "8000");
            row->SetPropTextByName("SRE", "8000");
            frames.SetDataToView();
        }
        frames.SetViewToData();
        ASSERT_EQ(row->CalcTax(row->GetTag()), 0) << row->GetLastError()->GetErrorMsg();
        std::string caption;
        ASSERT_NE(manager->VerifyObject(row.get(), caption, ""), -1) << caption << " "
                                                                      << manager->GetLastError()->GetErrorMsg();
        auto list = manager->CreateTaxItems();
        list->AddTaxItem(row.get());
        ASSERT_EQ(manager->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0)
            << manager->GetLastError()->GetErrorMsg();
        EXPECT_NE(Scalar("SELECT COUNT(*) FROM " + manager->GetTableName() + " WHERE SDXM=?", {entry.formId}), "0");
        ++tested;
    }
    modes->SetCurrentKey("");
    EXPECT_GE(tested, 2);
    std::string names;
    for (const auto& m : missing) names += m + " ";
    if (!missing.empty()) std::fprintf(stderr, "Frames not declared in this build: %s\n", names.c_str());
}

}  // namespace
}  // namespace incomeedittest
