// Every income-item code whose frame lives here, as the edit dialog reaches
// it: the registry gives the frame of the code, the frame manager shows it
// for a new row of the code's manager, an income typed into the frame goes
// through the change cycle, and the manager verifies and saves the row.
#include <gtest/gtest.h>

#include <functional>

#include "contracts/services/tax_service.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/frame_manager.h"
#include "subapp/views/sheafview/incomeedit/income_frame_registry.h"
#include "subapp/views/sheafview/incomeedit/tests/income_edit_fixture.h"
#include "subapp/views/sheafview/incomeframes/income_frames.h"

namespace {

class FrameRegistrationsTest : public incomeedittest::IncomeEditFixture {
protected:
    void SetUp() override {
        IncomeEditFixture::SetUp();
        if (HasFatalFailure()) return;
        Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, CBBZ, SBBZ) VALUES(?, '201901', 'SB0603', 0, 0)",
             {int64_t(sheaftest::kCompany)});
        globalvars::GetSBInfo()->SetSDYF("201901");
        // A foreign employee with a passport for the foreigners' items.
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GXSJ, GXBZ) "
             "VALUES(?, '2001', ?, 'P1234567', 'JOHN SMITH', '840', 1, 1, 0, 0, '2018-12-01 10:00:00', 1)",
             {int64_t(sheaftest::kCompany), svcbase::GetZZLXCodeDict()->GetCode208()});
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(?, '2001', '199001', '999999', 0, 0, 1, 0, -1)",
             {int64_t(sheaftest::kCompany)});
        nsrManager->Clear();
        ASSERT_EQ(nsrManager->Init(0, nullptr), 0);
    }
};

struct Registration {
    const char* code;
    const char* frameClass;
    const char* person;
    // Values the row needs beyond an income to pass its checks.
    std::function<void(svc::ITaxItem*)> fill;
};

TEST_F(FrameRegistrationsTest, EachCodesFrameOpensForANewRowAndItsRowIsSaved) {
    const Registration table[] = {
        {"0103", "Tfrm_qnjj", "1001", nullptr},
        {"0104", "Tfrm_wzssyjj", "2001", nullptr},
        {"0401", "Tfrm_lwbc", "1001", nullptr},
        {"0501", "Tfrm_gcsd", "1001", nullptr},
        {"0601", "Tfrm_txqsyfsd", "1001", nullptr},
        {"0701", "Tfrm_lxgxhlsd", "1001", nullptr},
        {"0801", "Tfrm_cczlsd", "1001", nullptr},
        {"0802", "Tfrm_grfwczsd", "1001", nullptr},
        {"0803", "Tfrm_qtcczlsd", "1001", nullptr},
        {"0901", "Tfrm_cczrsd", "1001", nullptr},
        {"0902", "Tfrm_grfwzrsd", "1001", nullptr},
        {"0905", "Tfrm_pmsd", "1001", nullptr},
        {"0906", "Tfrm_gqzrsd", "1001", nullptr},
        {"0907", "Tfrm_gpzrsd", "1001", nullptr},
        {"0999", "Tfrm_qtcczrsd", "1001", nullptr},
        {"1001", "Tfrm_orsd", "1001", nullptr},
        {"9901", "Tfrm_qtsd", "1001", nullptr},
        {"9999", "Tfrm_syylj", "1001", nullptr},
    };
    for (const auto& reg : table) {
        SCOPED_TRACE(reg.code);
        EXPECT_EQ(sheafview::IncomeFrameClassName(reg.code), reg.frameClass);
        auto manager = svcbase::GetTaxService()->GetManagerBySDXM(reg.code);
        ASSERT_TRUE(manager);
        ASSERT_EQ(manager->Init(0), 0) << manager->GetLastError()->GetErrorMsg();
        svc::Ref<svc::ITaxItem> row;
        ASSERT_EQ(manager->NewTaxItem(row, reg.code), 0);
        ASSERT_EQ(manager->UpdateNsrInfo(reg.person, row.get(), true), 0);
        row->SetSDXM(reg.code);
        if (reg.fill) reg.fill(row.get());

        QWidget host;
        host.resize(800, 600);
        viewfw::TFrameManager frames(&host);
        frames.AssignData(row.get());
        frames.Init(viewfw::kEditModeAdd, manager->GetItemCaption());
        ASSERT_TRUE(frames.ShowFrame(reg.code)) << frames.LastError();
        auto* frame = qobject_cast<sheafview::TSheetFrame*>(frames.CurrentFrame());
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->LogName(), reg.frameClass);
        frames.SetDataToView();
        // The income the clerk types (the restricted shares compute theirs).
        if (auto* income = frame->Sheet.Edit("SRE_CJ"); income && !income->isReadOnly()) {
            income->setText("1000");
            frame->DoDataChangeEvent(income);
        } else {
            frame->DoDataChangeEvent(frame->Sheet.Edit("ZRGS"));
        }
        frames.SetViewToData();
        EXPECT_GT(row->GetSRE_CJ(), winsys::Currency()) << reg.code;

        std::string caption;
        EXPECT_NE(manager->VerifyObject(row.get(), caption, ""), -1) << caption << " "
                                                                    << manager->GetLastError()->GetErrorMsg();
        auto list = manager->CreateTaxItems();
        list->AddTaxItem(row.get());
        EXPECT_EQ(manager->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0)
            << manager->GetLastError()->GetErrorMsg();
    }
}

}  // namespace
