// The certificate upload dialog against the certificate manager: the 1M
// limit held on the file's bytes, the same name from another folder refused,
// uploaded pictures kept as private copies in the person's record, and the
// question when pictures are still pending.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/nsredit/frm_add_ry_pzxx.h"
#include "subapp/views/sheafview/testing/sheafview_fixture.h"

namespace {

namespace fs = std::filesystem;
using sheafview::TfrmAddRyPzxx;

// Drives the upload dialog through its own methods and checks the result in three places: the
// messages the fixture records, the person's record, and the table CQWJRRYPZXXB. SetUp loads an
// empty record for one unsaved person and hands both to the dialog. The tests add files made in
// the fixture's folder, then upload or close, with answers to questions queued beforehand.
class AddRyPzxxTest : public sheaftest::SheafviewFixture {
protected:
    void SetUp() override {
        SheafviewFixture::SetUp();
        person = nsraccess::TaxNsrManager()->NewNsrItem();
        person->SetXM("JOHN SMITH");
        person->SetZZLX("208");
        person->SetZZHM("P1234567");
        manager = svcbase::GetCqwjrPzxxManager();
        record = manager->NewRyxxItem();
        // A failed assertion here leaves SetUp before the dialog is created; dialog is then still
        // null, which TearDown may delete.
        ASSERT_EQ(manager->LoadRyxx(person.get(), record.get()), 0) << manager->GetLastError()->GetErrorMsg();
        dialog = new TfrmAddRyPzxx(record.get(), person.get());
    }
    void TearDown() override {
        // The dialog was given raw pointers to the record and the person, so it goes before the
        // references that keep them.
        delete dialog;
        record = {};
        manager = {};
        person = {};
        SheafviewFixture::TearDown();
    }
    // Writes a file of exactly the given number of bytes. The content is just the letter x, so
    // these tests depend on name and size, not on a readable picture.
    std::string File(const std::string& name, size_t bytes, const std::string& folder = "pics") {
        fs::create_directories(dir.path() / folder);
        const fs::path p = dir.path() / folder / name;
        std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
        return p.string();
    }
    svc::Ref<svc::INsrItem> person;
    svc::Ref<svc::ICqwjrPzxxManager> manager;
    svc::Ref<svc::ICqwjrRyxxItem> record;
    TfrmAddRyPzxx* dialog = nullptr;
};

TEST_F(AddRyPzxxTest, SizeTextIsBytesByThousandWithTwoDecimals) {
    EXPECT_EQ(sheafview::PzxxSizeText(1000000), "1000.00kb");
    // 1000001 / 1000 is 1000.001, which rounds to the same text as exactly 1000000 bytes. The text
    // therefore cannot decide the limit.
    EXPECT_EQ(sheafview::PzxxSizeText(1000001), "1000.00kb");
    EXPECT_EQ(sheafview::PzxxSizeText(1000010), "1000.01kb");
    EXPECT_EQ(sheafview::PzxxSizeText(1536), "1.54kb");
}

TEST_F(AddRyPzxxTest, TheLimitHoldsOnTheBytesNotOnTheRoundedText) {
    const std::string exact = File("exact.png", 1000000);
    dialog->AddFile(exact);
    dialog->AddFile(File("onebyte.png", 1000001));
    dialog->AddFile(File("tenbytes.jpg", 1000010));
    // Oversized files are accepted into the pending list; they are refused only at upload.
    ASSERT_EQ(dialog->Pending()->GetCount(), 3);
    EXPECT_EQ(dialog->vstZJSC->item(1, 2)->text().toStdString(), "1000.00kb");
    EXPECT_EQ(dialog->vstZJSC->item(0, 3)->text().toStdString(), "查看  删除");

    dialog->btnUploadClick();
    // The dialog closes as accepted although two of the three files failed.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    bool reported = false;
    for (const auto& line : Shown())
        if (line == "result|结果|本次共选择了[3]个文件，成功上传[1]个，失败[2]个，失败详情如下：\r\n"
                    "文件名[onebyte.png]：图片大小超过1M\r\n文件名[tenbytes.jpg]：图片大小超过1M\r\n")
            reported = true;
    EXPECT_TRUE(reported) << ::testing::PrintToString(Shown());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CQWJRRYPZXXB"), "1");
    EXPECT_EQ(Scalar("SELECT WJMC FROM CQWJRRYPZXXB"), "exact.png");

    // The record holds a private copy; the clerk's file is left as it was.
    const std::string stored = Scalar("SELECT WJLJ FROM CQWJRRYPZXXB");
    // The stored path must differ from the clerk's, otherwise the record would depend on a file
    // the clerk may move or delete.
    EXPECT_NE(stored, exact);
    EXPECT_TRUE(fs::exists(exact));
    ASSERT_TRUE(fs::exists(stored));
    // The mask keeps the permission bits alone; equality then means that group and others have no
    // access at all.
    EXPECT_EQ(fs::status(stored).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // This is the same record object the dialog was given, so the upload updates it in memory as
    // well as in the table.
    EXPECT_EQ(record->GetPzxxItems()->GetCount(), 1);

    // Reloaded, the person's record shows the picture; adding it again is refused.
    auto again = manager->NewRyxxItem();
    ASSERT_EQ(manager->LoadRyxx(person.get(), again.get()), 0);
    ASSERT_EQ(again->GetPzxxItems()->GetCount(), 1);
    EXPECT_EQ(again->GetPzxxItems()->GetPzxx(0)->GetFileSize(), "1000.00kb");
    (*ui)->ClearShown();
    // The new dialog has nothing pending, so the refusal must come from the pictures already in
    // the reloaded record. Its wording differs from that for a name that is merely pending.
    TfrmAddRyPzxx second(again.get(), person.get());
    second.AddFile(exact);
    EXPECT_EQ(Shown(), std::vector<std::string>{"message|exact.png 已上传，请勿重复上传。"});
}

TEST_F(AddRyPzxxTest, TheSameNameFromAnotherFolderIsRefused) {
    dialog->AddFile(File("passport.png", 10, "a"));
    // Folder and size both differ from the first file, so the name alone makes it a duplicate.
    dialog->AddFile(File("passport.png", 20, "b"));
    EXPECT_EQ(dialog->Pending()->GetCount(), 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"message|passport.png 已添加，请勿重复添加。"});
}

TEST_F(AddRyPzxxTest, ClosingWithPendingPicturesAsksAndNoStays) {
    // Shown first, because a dialog that was never visible could not prove that the refused close
    // kept it open.
    dialog->show();
    dialog->AddFile(File("visa.jpg", 10));
    (*ui)->QueueAnswer(svc::kAnswerNo);
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Shown().back(), "question|您添加的附件尚未上传，是否继续退出?|7");
    (*ui)->QueueAnswer(svc::kAnswerYes);
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    // Leaving with Yes drops the pending picture without writing a row.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CQWJRRYPZXXB"), "0");
}

TEST_F(AddRyPzxxTest, UploadingNothingSaysSo) {
    dialog->btnUploadClick();
    EXPECT_EQ(Shown(), std::vector<std::string>{"message|请先选择需上传的证件图片。"});
}

}  // namespace
