// The voucher upload dialog of a foreign person's income row against the
// voucher manager and the fake voucher service: stored vouchers offer only
// their view link, the 1M limit holds on the bytes, one report names every
// failure, the row's vouchers are stored, a declared month refuses the
// upload, and the preview fits its picture with a 32-pixel margin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <fstream>

#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/tax_service.h"
#include "platform/testkit/qt_modal.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/testing/fake_tax_server.h"
#include "subapp/views/sheafview/incomeedit/income_detail_dialogs.h"
#include "subapp/views/sheafview/incomeframes/frm_add_ms_pzxx.h"
#include "subapp/views/sheafview/testing/sheafview_fixture.h"

namespace {

namespace fs = std::filesystem;
using sheafview::incomeframes::TfrmAddMsPzxx;
// Answers are queued and received requests are counted under this same path, so both sides of a
// test must use the one constant.
constexpr const char* kVoucherService = "/dkdj/service/J090";

// Every test starts with a new 0102 row of person 2001 and the list of its stored vouchers. SetUp
// has already filled that list, so a test that inserts vouchers by SQL must call LoadObjects again
// before it opens the dialog.
class AddMsPzxxTest : public sheaftest::SheafviewFixture {
protected:
    void SetUp() override {
        SheafviewFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the result is asked
        // for here before the platform pointer is used.
        if (HasFatalFailure()) return;
        (*platform)->SetAnswer("GetAcceptServerAddress:" + globalvars::GetSubAppInfo()->GetCode(),
                               server.Host() + "||" + std::to_string(server.Port()) + "|10");
        // Keep this after the address answer above, which names the host and port of the local
        // fake server; the voucher requests have to end there.
        ASSERT_EQ(globalvars::GetNetManagerJson()->Init(""), 0);
        auto wages = svcbase::GetTaxService()->GetTaxWJRYGZXJManager();
        ASSERT_TRUE(wages);
        ASSERT_EQ(wages->NewTaxItem(row, "0102"), 0);
        row->SetKJYWRID(sheaftest::kCompany);
        row->SetNSRID("2001");
        row->SetSDYF(sheaftest::kMonth);
        row->SetXM("JOHN SMITH");
        row->SetZZLX("208");
        row->SetZZHM("P1234567");
        manager = svcbase::GetCqwjrPzxxManager();
        vouchers = manager->NewItems();
        // Company, person, month and item are on the row by now. The tests insert their vouchers
        // under the same values (7, 2001, the test month, 0102), so a later load for this row
        // finds them.
        ASSERT_EQ(manager->LoadObjects(row.get(), vouchers.get()), 0) << manager->GetLastError()->GetErrorMsg();
    }
    void TearDown() override {
        // The dialog was built on raw pointers to the list and the row, so it goes first. In a
        // test that opened none the pointer is null and the delete does nothing.
        delete dialog;
        // The references are dropped before the base TearDown, so this fixture holds no service
        // object while the base takes its own parts down.
        vouchers = {};
        manager = {};
        row = {};
        SheafviewFixture::TearDown();
    }
    // The dialog as its entry shows it (the stored vouchers listed).
    TfrmAddMsPzxx* Open() {
        // Call this once per test: a second call would overwrite the pointer and TearDown would
        // delete just the later dialog. show() returns at once, so the test can call the dialog's
        // handlers itself.
        dialog = new TfrmAddMsPzxx(vouchers.get(), row.get());
        dialog->show();
        return dialog;
    }
    // Writes a file of exactly the given number of bytes. The content is no real picture, so the
    // tests using it rest on name and size alone; the folder allows two files of the same name.
    std::string File(const std::string& name, size_t bytes, const std::string& folder = "pics") {
        fs::create_directories(dir.path() / folder);
        const fs::path p = dir.path() / folder / name;
        // The unnamed stream is closed at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
        return p.string();
    }
    // The parameter row hides the fixture's row member. The item is used without a null check, so
    // the cell must exist.
    std::string Cell(int row, int col) { return dialog->vstZJSC->item(row, col)->text().toStdString(); }
    // For tests where other lines may be shown too; tests that compare the whole of Shown() also
    // prove that nothing else appeared.
    bool WasShown(const std::string& line) {
        for (const auto& s : Shown())
            if (s == line) return true;
        return false;
    }

    taxfake::FakeTaxServer server;
    svc::Ref<svc::ITaxItem> row;
    svc::Ref<svc::ICqwjrPzxxManager> manager;
    svc::Ref<svc::ICqwjrPzxxItems> vouchers;
    TfrmAddMsPzxx* dialog = nullptr;
};

TEST_F(AddMsPzxxTest, StoredVouchersOfferOnlyTheirViewLink) {
    for (const char* name : {"a.jpg", "b.jpg", "c.png"})
        Exec("INSERT INTO CQWJRPZXXB(KJYWRID, NSRID, SDYF, SDXM, WJMC, WJLJ, WJDX, ZT) VALUES(7, '2001', ?, '0102', ?, "
             "'', 2048, 1)",
             {std::string(sheaftest::kMonth), std::string(name)});
    // The load in SetUp ran before these inserts, so the list is filled again.
    ASSERT_EQ(manager->LoadObjects(row.get(), vouchers.get()), 0);
    Open();
    ASSERT_EQ(dialog->vstZJSC->rowCount(), 3);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "证件上传");
    EXPECT_EQ(dialog->SysTitle().toStdString(), "凭证上传");
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Cell(r, 0), std::to_string(r + 1));
        // The size is counted in thousands, not in 1024s: 2048 / 1000 = 2.048, shown as 2.05.
        EXPECT_EQ(Cell(r, 2), "2.05kb");
        EXPECT_EQ(Cell(r, 3), "查看");
    }
    dialog->AddFile(File("new.jpg", 10));
    // The added file follows the three stored ones as row 3 and, not yet being uploaded, carries
    // the delete link as well.
    EXPECT_EQ(Cell(3, 3), "查看  删除");
    // The links' places, bounds excluded.
    struct Case {
        // State 1 is a stored voucher, state 0 a waiting one; link 1 is the view, 2 the delete, 0
        // no link. A stored row answers for x from 31 to 69 and y from 5 to 29. A waiting row has
        // its view up to x = 49 and its delete from 51 to 79, with 50 belonging to neither.
        int state, x, y, link;
    } cases[] = {{1, 31, 5, 1}, {1, 69, 29, 1}, {1, 30, 10, 0}, {1, 70, 10, 0}, {1, 40, 4, 0}, {1, 40, 30, 0},
                 {0, 21, 10, 1}, {0, 49, 10, 1}, {0, 50, 10, 0}, {0, 51, 10, 2}, {0, 79, 10, 2}, {0, 80, 10, 0}};
    for (const auto& c : cases) EXPECT_EQ(TfrmAddMsPzxx::LinkAt(c.state, c.x, c.y), c.link) << c.state << " " << c.x;
    // A stored voucher has no delete link: the click there does nothing.
    dialog->vstZJSCClick(0, 60, 10);
    // Pending() counts the stored vouchers too: 3 + 1 = 4. At x = 60 a stored row gives the view
    // link, so nothing is removed.
    EXPECT_EQ(dialog->Pending()->GetCount(), 4);
}

TEST_F(AddMsPzxxTest, ANameAlreadyListedIsRefused) {
    Exec("INSERT INTO CQWJRPZXXB(KJYWRID, NSRID, SDYF, SDXM, WJMC, WJLJ, WJDX, ZT) VALUES(7, '2001', ?, '0102', "
         "'stored.jpg', '', 10, 1)",
         {std::string(sheaftest::kMonth)});
    ASSERT_EQ(manager->LoadObjects(row.get(), vouchers.get()), 0);
    Open();
    dialog->AddFile(File("receipt.png", 10, "a"));
    // Another folder and another size, yet refused: the file name alone decides what is a
    // duplicate.
    dialog->AddFile(File("receipt.png", 20, "b"));
    dialog->AddFile(File("stored.jpg", 20));
    // The two are stored.jpg from the table and the first receipt.png.
    EXPECT_EQ(dialog->Pending()->GetCount(), 2);
    // The stored vouchers are in the list as well, so the list's message
    // comes first for them.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message|receipt.png 已添加，请勿重复添加。",
                                                 "message|stored.jpg 已添加，请勿重复添加。"}));
}

// 1,000,000 bytes pass; 1,000,001 bytes read 1000.00kb as well but are over
// the limit and refused; a refusal of the service is reported with its text.
TEST_F(AddMsPzxxTest, OneReportNamesEveryFailureAndTheRowsVouchersAreStored) {
    // Answers are handed out in the order of the requests. The two oversized files are not sent,
    // so SUCCESS goes to exact.png and FAIL to refused.jpg.
    server.QueueJson(kVoucherService, {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "", "")});
    server.QueueJson(kVoucherService,
                     {taxfake::Fault::None, taxfake::JsonEnvelope("FAIL", "3001", "影像无法识别", "", "")});
    Open();
    const std::string exact = File("exact.png", 1000000);
    dialog->AddFile(exact);
    dialog->AddFile(File("onebyte.png", 1000001));
    dialog->AddFile(File("big.jpg", 1005000));
    dialog->AddFile(File("refused.jpg", 10));
    EXPECT_EQ(Cell(0, 2), "1000.00kb");
    EXPECT_EQ(Cell(1, 2), "1000.00kb");
    EXPECT_EQ(Cell(2, 2), "1005.00kb");
    dialog->btnUploadClick();
    // One stored file out of four is enough here for the dialog to close as accepted.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(WasShown("result|结果|本次共选择了[4]个文件，成功上传[1]个，失败[3]个，失败详情如下：\r\n"
                         "文件名[onebyte.png]：图片大小超过1M\r\n文件名[big.jpg]：图片大小超过1M\r\n"
                         "文件名[refused.jpg]：影像无法识别\r\n"))
        << ::testing::PrintToString(Shown());
    // Four files but two requests: the size limit is checked before anything is sent.
    EXPECT_EQ(server.JsonRequests(kVoucherService).size(), 2u);
    // The list passed in by the caller receives the uploaded voucher and none of the failed ones.
    EXPECT_EQ(vouchers->GetCount(), 1);
    // No WHERE is needed since the table holds a single row. Month, item and person in it come
    // from the income row, not from the file.
    EXPECT_EQ(Scalar("SELECT WJMC || '/' || SDYF || '/' || SDXM || '/' || NSRID FROM CQWJRPZXXB"),
              "exact.png/202402/0102/2001");
    // A private copy is stored; the clerk's file stays where it was.
    const std::string stored = Scalar("SELECT WJLJ FROM CQWJRPZXXB");
    EXPECT_NE(stored, exact);
    EXPECT_TRUE(fs::exists(exact));
    EXPECT_TRUE(fs::exists(stored));
}

TEST_F(AddMsPzxxTest, AllUploadedSaysSoAndCloses) {
    Open();
    dialog->AddFile(File("a.jpg", 10));
    dialog->AddFile(File("b.jpg", 10));
    // No answer is queued in this test; the fake service then accepts both uploads.
    dialog->btnUploadClick();
    EXPECT_TRUE(WasShown("result|结果|本次共选择了[2]个文件，成功上传[2]个。")) << ::testing::PrintToString(Shown());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CQWJRPZXXB"), "2");
}

TEST_F(AddMsPzxxTest, NothingPickedOrADeclaredMonthUploadsNothing) {
    Open();
    dialog->btnUploadClick();
    // Comparing the whole record shows that the empty list gives this one message and no report.
    EXPECT_EQ(Shown(), std::vector<std::string>{"message|请先选择需上传的证件图片。"});
    (*ui)->ClearShown();
    // Together with the insert below this leaves a declared month (SBBZ 2) whether or not the
    // fixture already had a declaration row: the update changes an existing one, the insert adds
    // one when there is none.
    Exec("UPDATE SBZB SET SBBZ=2 WHERE KJYWRID=7 AND SDYF=? AND BBLB='SB0603'", {std::string(sheaftest::kMonth)});
    Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, CBBZ, SBBZ) SELECT 7, ?, 'SB0603', 0, 2 WHERE NOT EXISTS("
         "SELECT 1 FROM SBZB WHERE KJYWRID=7 AND SDYF=? AND BBLB='SB0603')",
         {std::string(sheaftest::kMonth), std::string(sheaftest::kMonth)});
    // The declaration was changed by SQL, past the object that reports it, so that object is
    // refreshed before the upload asks about the month.
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    dialog->AddFile(File("a.jpg", 10));
    dialog->btnUploadClick();
    EXPECT_EQ(Shown(), std::vector<std::string>{"message|您本月【202402】数据已经申报，不能修改明细数据。"});
    // The month is checked before the first request, and the refusal leaves the dialog open with
    // its list.
    EXPECT_TRUE(server.JsonRequests(kVoucherService).empty());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(AddMsPzxxTest, ClosingWithAWaitingVoucherAsksAndNoStays) {
    Open();
    dialog->AddFile(File("visa.jpg", 10));
    (*ui)->QueueAnswer(svc::kAnswerNo);
    // The answer has to be queued before this call, because the question is asked and answered
    // inside reject().
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    // The last field of the recorded line is the answer given: 7 for the No here, 6 for the Yes
    // below.
    EXPECT_EQ(Shown().back(), "question|您添加的附件尚未上传，是否继续退出?|7");
    // Deleted from the list, nothing waits and the close asks nothing.
    (*ui)->QueueAnswer(svc::kAnswerYes);
    // In a waiting row x = 60 lies between 50 and 80, on the delete link.
    dialog->vstZJSCClick(0, 60, 10);
    EXPECT_EQ(dialog->Pending()->GetCount(), 0);
    EXPECT_EQ(Shown().back(), "question|确认删除？|6");
    (*ui)->ClearShown();
    // The record was cleared just before, so an empty one afterwards proves that no question was
    // asked.
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CQWJRPZXXB"), "0");
}

TEST_F(AddMsPzxxTest, ViewingAVoucherWhoseFileIsGoneSaysSo) {
    Open();
    const std::string path = File("gone.jpg", 10);
    dialog->AddFile(path);
    // Removed after it was added, so the list still names a file that is no longer on disk.
    fs::remove(path);
    // In a waiting row x = 30 is on the view link.
    dialog->vstZJSCClick(0, 30, 10);
    EXPECT_EQ(Shown(), std::vector<std::string>{"message|文件不存在。"});
}

TEST_F(AddMsPzxxTest, ThePreviewFitsItsPictureWithAMargin) {
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::red);
    // PNG keeps colours without loss, which the exact pixel comparison at the end relies on.
    const std::string path = dir.file("pic.png");
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
    sheafview::incomeframes::TfrmPzxx preview(path);
    EXPECT_EQ(preview.SysTitle().toStdString(), "图片预览");
    EXPECT_EQ(preview.imgPzxx->geometry(), QRect(32, 32, 120, 80));
    // One margin on either side: 120 + 2 * 32 = 184.
    EXPECT_EQ(preview.width(), 120 + 64);
    // The height also has to hold the title and bottom panels, whose heights are read from the
    // dialog and not fixed here.
    EXPECT_EQ(preview.height(), 80 + preview.pnl_Titile->height() + preview.pnl_bottom->height() + 64);
    EXPECT_EQ(preview.imgPzxx->pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
}

// The tax-free allowances of a foreign person's row count the row's stored
// vouchers; "进入" opens the upload on them, and after an upload the count
// follows what was stored.
TEST_F(AddMsPzxxTest, TheTaxFreeDetailCountsTheStoredVouchersAndEnterOpensTheUpload) {
    // Written before the detail dialog opens; the assertion below makes sure the setting is really
    // in force.
    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "IsCqwjr", "1");
    ASSERT_TRUE(globalvars::GetSysConfig()->GetIsCqwjr());
    Exec("INSERT INTO CQWJRPZXXB(KJYWRID, NSRID, SDYF, SDXM, WJMC, WJLJ, WJDX, ZT) VALUES(7, '2001', ?, '0102', "
         "'stored.jpg', '', 10, 1)",
         {std::string(sheaftest::kMonth)});
    const std::string picked = File("passport.jpg", 10);
    std::string countShown, countAfter;
    bool uploadOpened = false;
    // The handler is registered first because ShowForeignMSXMDetail blocks until its dialog
    // closes; all steps inside the dialog must run from here.
    testkit::OnModal({.name = "frm_income_foreign_msxm"}, [&](QWidget* detail) {
        auto* count = detail->findChild<QLabel*>(QStringLiteral("lblPzsl"));
        ASSERT_TRUE(count);
        countShown = count->text().toStdString();
        // Registered before the button is pressed, for the same reason: the upload dialog runs
        // inside the click.
        testkit::OnModal<TfrmAddMsPzxx>([&](TfrmAddMsPzxx* upload) {
            uploadOpened = true;
            EXPECT_EQ(upload->vstZJSC->rowCount(), 1);
            upload->AddFile(picked);
            // The successful upload accepts the dialog, which ends the inner modal loop.
            upload->btnUploadClick();
        });
        auto* enter = detail->findChild<viewfw::TITSSpeedButton*>(QStringLiteral("btnEnter"));
        ASSERT_TRUE(enter);
        // Returns after the upload dialog has closed, so the count read next is the one after the
        // upload.
        enter->OnClick(enter);
        countAfter = count->text().toStdString();
        auto* close = detail->findChild<viewfw::TITSSpeedButton*>(QStringLiteral("ITSSpeedButton1"));
        ASSERT_TRUE(close);
        // Without this click the detail dialog would stay open and the call below would not
        // return.
        close->OnClick(close);
    });
    // The result is false although a voucher was stored meanwhile; the counts below are what shows
    // the upload.
    EXPECT_FALSE(sheafview::ShowForeignMSXMDetail("附表二", row.get(), true));
    EXPECT_EQ(countShown, "1");
    EXPECT_TRUE(uploadOpened);
    EXPECT_EQ(countAfter, "2");
    EXPECT_EQ(server.JsonRequests(kVoucherService).size(), 1u);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CQWJRPZXXB WHERE NSRID='2001' AND SDXM='0102'"), "2");
}

}  // namespace
