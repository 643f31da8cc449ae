// Every income-item code whose frame lives here, as the edit dialog reaches
// it: the registry gives the frame of the code, the frame manager shows it
// for a new row of the code's manager, an income typed into the frame goes
// through the change cycle, and the manager verifies and saves the row.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "contracts/services/tax_service.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/frame_manager.h"
#include "subapp/views/sheafview/incomeedit/income_frame_registry.h"
#include "subapp/views/sheafview/incomeedit/tests/income_edit_fixture.h"
#include "subapp/views/sheafview/incomeframes/income_frames.h"

namespace {

// Prepares month 201901 and two more persons beside 1001: the foreigner 2001 for code 0104 and the
// specific-industry resident 1003 for code 0106. Both are written straight to the tables, so the
// person manager has to be reloaded at the end of SetUp.
class FrameRegistrationsTest : public incomeedittest::IncomeEditFixture {
protected:
    void SetUp() override {
        IncomeEditFixture::SetUp();
        if (HasFatalFailure()) return;
        // The month gets an undeclared declaration row (SBBZ 0) before SetSDYF switches to it.
        Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, CBBZ, SBBZ) VALUES(?, '201901', 'SB0603', 0, 0)",
             {int64_t(sheaftest::kCompany)});
        globalvars::GetSBInfo()->SetSDYF("201901");
        // A foreign employee with a passport for the foreigners' items.
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GXSJ, GXBZ) "
             "VALUES(?, '2001', ?, 'P1234567', 'JOHN SMITH', '840', 1, 1, 0, 0, '2018-12-01 10:00:00', 1)",
             {int64_t(sheaftest::kCompany), svcbase::GetZZLXCodeDict()->GetCode208()});
        // The months 199001 and 999999 enclose 201901, so the record covers the month under test.
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(?, '2001', '199001', '999999', 0, 0, 1, 0, -1)",
             {int64_t(sheaftest::kCompany)});
        // A resident of a specific industry for its annual wage.
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SFTDHY, SBZT, RZZT, GXSJ, GXBZ) "
             "VALUES(?, '1003', ?, '110101199003031234', '王五', '156', 1, 0, 1, 0, 0, '2018-12-01 10:00:00', 1)",
             {int64_t(sheaftest::kCompany), svcbase::GetZZLXCodeDict()->GetSFZCode()});
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(?, '1003', '199001', '999999', 0, 0, 1, 0, -1)",
             {int64_t(sheaftest::kCompany)});
        // The persons came in by SQL after the base SetUp, so the manager is emptied and read
        // again before UpdateNsrInfo looks them up.
        nsrManager->Clear();
        ASSERT_EQ(nsrManager->Init(0, nullptr), 0);
    }
};

// One line of the table below. Two codes may share a frame class, as 0112 and 0113 do, and fill
// may be null for a row that needs nothing but an income.
struct Registration {
    const char* code;
    const char* frameClass;
    const char* person;
    // Values the row needs beyond an income to pass its checks.
    std::function<void(svc::ITaxItem*)> fill;
};

// Counts days from 30 December 1899, the form the row's date setters take here: 1 January 2013 is
// 41275.
double DayNumber(int y, int m, int d) { return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }
// Values go in as text under their property names, in the order listed. Nothing is checked here,
// so a missing value shows up at the verification or the save.
void Set(svc::ITaxItem* r, std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [prop, text] : values) r->SetPropTextByName(prop, text);
}

TEST_F(FrameRegistrationsTest, EachCodesFrameOpensForANewRowAndItsRowIsSaved) {
    const Registration table[] = {
        {"0103", "Tfrm_qnjj", "1001", nullptr},
        {"0104", "Tfrm_wzssyjj", "2001", nullptr},
        {"0106", "Tfrm_tshynx", "1003", [](svc::ITaxItem* r) { Set(r, {{"YPJFYKCBZ", "5000"}}); }},
        {"0107", "Tfrm_nbty", "1001", [](svc::ITaxItem* r) { Set(r, {{"FTYFS", "6"}}); }},
        {"0108", "Tfrm_jcht", "1001", [](svc::ITaxItem* r) { Set(r, {{"SJGZNXS", "3"}}); }},
        {"0110", "Tfrm_qynj", "1001",
         [](svc::ITaxItem* r) {
             // The period is the whole of 2013, day numbers 41275 to 41639.
             r->SetQSRQ(DayNumber(2013, 1, 1));
             r->SetZZRQ(DayNumber(2013, 12, 31));
         }},
        {"0111", "Tfrm_tqtx", "1001", [](svc::ITaxItem* r) { Set(r, {{"FTYFS", "6"}}); }},
        {"0112", "Tfrm_njlq", "1001", [](svc::ITaxItem* r) { Set(r, {{"QBJFE", "100000"}, {"FTYFS", "12"}}); }},
        {"0113", "Tfrm_njlq", "1001", [](svc::ITaxItem* r) { Set(r, {{"QBJFE", "100000"}, {"FTYFS", "12"}}); }},
        {"0904", "Tfrm_xsgzr", "1001",
         [](svc::ITaxItem* r) {
             // This code's income is not typed, so the row needs its share count and price up
             // front for the recompute to yield one.
             Set(r, {{"ZQZH", "A123456789"}, {"GPDM", "600000"}, {"GPMC", "浦发银行"}, {"MGJSJG", "8"}, {"ZRGS", "1000"}});
         }},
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
        // Adds the code to every failure message of this pass. A failing ASSERT still leaves the
        // whole test, so the codes after it are not tried.
        SCOPED_TRACE(reg.code);
        EXPECT_EQ(sheafview::IncomeFrameClassName(reg.code), reg.frameClass);
        auto manager = svcbase::GetTaxService()->GetManagerBySDXM(reg.code);
        ASSERT_TRUE(manager);
        ASSERT_EQ(manager->Init(0), 0) << manager->GetLastError()->GetErrorMsg();
        svc::Ref<svc::ITaxItem> row;
        ASSERT_EQ(manager->NewTaxItem(row, reg.code), 0);
        ASSERT_EQ(manager->UpdateNsrInfo(reg.person, row.get(), true), 0);
        row->SetSDXM(reg.code);
        // Calling an empty std::function throws, hence the test for the lines with nullptr.
        if (reg.fill) reg.fill(row.get());

        // Host and frame manager are declared after the row and so destroyed before it; the row
        // outlives the frame that shows it.
        QWidget host;
        host.resize(800, 600);
        viewfw::TFrameManager frames(&host);
        // The row and the edit mode are handed over before ShowFrame, which brings up the frame
        // for them.
        frames.AssignData(row.get());
        frames.Init(viewfw::kEditModeAdd, manager->GetItemCaption());
        ASSERT_TRUE(frames.ShowFrame(reg.code)) << frames.LastError();
        // The cast gives null when the code leads to a frame that is not a TSheetFrame.
        auto* frame = qobject_cast<sheafview::TSheetFrame*>(frames.CurrentFrame());
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->LogName(), reg.frameClass);
        // Fills the fields from the row before the typing below, so the typed income is not
        // overwritten by the row's empty one.
        frames.SetDataToView();
        // The income the clerk types (the restricted shares compute theirs).
        if (auto* income = frame->Sheet.Edit("SRE_CJ"); income && !income->isReadOnly()) {
            income->setText("1000");
            // The test starts the change cycle itself with the edited field, in place of a clerk
            // leaving it.
            frame->DoDataChangeEvent(income);
        } else {
            // Taken when the frame has no income edit or a read-only one; the ZRGS edit then
            // starts the cycle with the count set by fill.
            frame->DoDataChangeEvent(frame->Sheet.Edit("ZRGS"));
        }
        frames.SetViewToData();
        // A default Currency is zero, so this proves that the typed or computed income reached the
        // row.
        EXPECT_GT(row->GetSRE_CJ(), winsys::Currency()) << reg.code;

        std::string caption;
        // Only -1 counts as a failure here; other results pass. The caption the check hands back
        // goes into the message.
        EXPECT_NE(manager->VerifyObject(row.get(), caption, ""), -1) << caption << " "
                                                                    << manager->GetLastError()->GetErrorMsg();
        auto list = manager->CreateTaxItems();
        list->AddTaxItem(row.get());
        // All codes save into the same database, so rows of earlier codes are already there when a
        // later one is verified and saved.
        EXPECT_EQ(manager->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0)
            << manager->GetLastError()->GetErrorMsg();
    }
}

}  // namespace
