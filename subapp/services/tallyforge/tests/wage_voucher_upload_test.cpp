// The vouchers of a foreign person's income row against the fake JSON
// service: an upload sends the picture to the voucher service and keeps a
// private copy, a refused or oversized file stays where it was, and the
// row's vouchers are stored and loaded again as that row's only.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "contracts/services/sub_app_info.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"
#include "subapp/services/tallyforge/wage_foreign_item.h"
#include "subapp/services/tallyforge/wage_voucher_manager.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace {

namespace fs = std::filesystem;
// Runs the voucher manager against a test database and a fake JSON service. The fixture points the
// voucher action at the fake server and creates one income row and one manager; a test then writes
// a file of chosen size, uploads it and looks at three places: the requests the server received,
// the voucher object and the stored table. A voucher starts in state 0 and reaches 1 by an
// accepted upload, and storing depends on that, so uploads come before SaveObjects.
constexpr const char* kVoucherPath = "/dkdj/service/J090";

class VoucherUploadTest : public tallytest::TallyDbTest {
protected:
    void SetUp() override {
        TallyDbTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this test
        // the setup would go on with a half-built environment.
        if (HasFatalFailure()) return;
        script_ = std::make_unique<svctest::PlatformScript>();
        ASSERT_TRUE(*script_);
        // Appended, so the existing sections of the file stay. The action's address and the
        // scripted server answer are both in place before Init is called.
        std::ofstream(root_ + "DKDJ/Action.ini", std::ios::app)
            << "\n[J090]\nJSONUrl=" << kVoucherPath << "\n";
        (*script_)->SetAnswer("GetAcceptServerAddress:" + globalvars::GetSubAppInfo()->GetCode(),
                              server_.Host() + "||" + std::to_string(server_.Port()) + "|10");
        ASSERT_EQ(globalvars::GetNetManagerJson()->Init(""), 0);
        // The upload test expects this number again as kjywrdjxh in the request.
        globalvars::GetKjywrInfo()->SetDJXH("10113101000000000007");
        row_ = Row("1001", "201812");
        manager_ = svc::Ref<tallyforge::TCqwjrPzxxManager>(new tallyforge::TCqwjrPzxxManager());
    }
    // Releases the manager and the row first, then the script, and only then lets the base class
    // take down the environment they were created in.
    void TearDown() override {
        manager_ = {};
        row_ = {};
        script_.reset();
        TallyDbTest::TearDown();
    }

    static svc::Ref<svc::ITaxItem> Row(const std::string& nsrid, const std::string& month) {
        svc::Ref<tallyforge::TTaxItemWJRYGZXJ> item(new tallyforge::TTaxItemWJRYGZXJ());
        item->SetKJYWRID(kAgent);
        item->SetNSRID(nsrid);
        item->SetSDYF(month);
        item->SetSDXM("0102");
        item->SetXM("John Smith");
        item->SetZZLX("3");
        item->SetZZHM("E12345678");
        return svc::Ref<svc::ITaxItem>(item.get());
    }
    // A picked voucher of that many bytes.
    svc::Ref<svc::ICqwjrPzxxItem> Picked(const std::string& name, size_t bytes) {
        // The content is plain x's, so size and name are what a test varies and the encoded text
        // can be computed independently.
        const std::string path = dir.write("picked/" + name, std::string(bytes, 'x'));
        auto v = manager_->NewItem();
        v->SetFilePath(path);
        v->SetFileName(name);
        return v;
    }
    std::string Error() { return manager_->GetLastError()->GetErrorMsg(); }

    taxfake::FakeTaxServer server_;
    std::unique_ptr<svctest::PlatformScript> script_;
    svc::Ref<svc::ITaxItem> row_;
    svc::Ref<tallyforge::TCqwjrPzxxManager> manager_;
};

TEST_F(VoucherUploadTest, AnUploadSendsThePictureAndKeepsAPrivateCopy) {
    auto v = Picked("receipt.jpg", 2048);
    EXPECT_EQ(v->GetState(), 0);
    ASSERT_EQ(manager_->UploadFile(row_.get(), v.get()), 0) << Error();
    const auto sent = server_.JsonRequests(kVoucherPath);
    ASSERT_EQ(sent.size(), 1u);
    const auto body = nlohmann::json::parse(sent[0].body);
    EXPECT_EQ(body["kjywrdjxh"], "10113101000000000007");
    EXPECT_EQ(body["sdyf"], "201812");
    EXPECT_EQ(body["sdxm"], "0102");
    EXPECT_EQ(body["sfzjhm"], "E12345678");
    EXPECT_EQ(body["wjmc"], "receipt.jpg");
    const std::string bytes(2048, 'x');
    // Base64 turns each started group of 3 bytes into 4 characters: 2048 bytes give 683 groups and
    // 2732 characters. The extra byte takes the terminating zero that EVP_EncodeBlock writes; its
    // return value excludes that zero, so the resize cuts it off.
    std::string expected(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    expected.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()),
                                    reinterpret_cast<const unsigned char*>(bytes.data()), 2048));
    EXPECT_EQ(body["wjnr"], expected);
    // The voucher now names a private copy inside the installation.
    EXPECT_EQ(v->GetState(), 1);
    EXPECT_NE(v->GetFilePath(), dir.file("picked/receipt.jpg"));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(v->GetFilePath().rfind(globalvars::GetSubAppInfo()->GetUserDataPath() + "Pzxx/7/", 0), 0u);
    struct stat st {};
    ASSERT_EQ(stat(v->GetFilePath().c_str(), &st), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner and
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(v->GetByteCount(), 2048);
}

// The service's message reaches the caller unchanged, and the voucher keeps state 0 and its picked
// path, so a refusal leaves no trace in it.
TEST_F(VoucherUploadTest, ARefusalOfTheServiceIsTheManagersError) {
    server_.QueueJson(kVoucherPath, {taxfake::Fault::None,
                                     taxfake::JsonEnvelope("FAIL", "30001", "凭证格式不符合要求", "", "")});
    auto v = Picked("receipt.png", 100);
    EXPECT_EQ(manager_->UploadFile(row_.get(), v.get()), -1);
    EXPECT_EQ(Error(), "凭证格式不符合要求");
    EXPECT_EQ(v->GetState(), 0);
    EXPECT_EQ(v->GetFilePath(), dir.file("picked/receipt.png"));
}

// The limit holds for the bytes: a file one byte over 1,000,000 is refused
// although its rounded size text reads 1000.00kb, and nothing is sent.
TEST_F(VoucherUploadTest, TheOneMegabyteLimitCountsBytes) {
    struct Case {
        size_t bytes;
        int result;
    } cases[] = {{1000000, 0}, {1000001, -1}, {1005000, -1}};
    for (const auto& c : cases) {
        // Forgets the requests of the previous size, so the count below belongs to this upload
        // alone.
        server_.ClearRequests();
        auto v = Picked("size" + std::to_string(c.bytes) + ".jpg", c.bytes);
        EXPECT_EQ(manager_->UploadFile(row_.get(), v.get()), c.result) << c.bytes;
        EXPECT_EQ(server_.JsonRequests(kVoucherPath).size(), c.result == 0 ? 1u : 0u) << c.bytes;
        if (c.result != 0) EXPECT_EQ(Error(), "图片大小超过1M");
    }
}

// Each file breaks one rule only: the first has a picture's extension but doesn't exist, the
// second exists and is small but ends in .txt.
TEST_F(VoucherUploadTest, OnlyPicturesThatExistAreSent) {
    auto gone = manager_->NewItem();
    gone->SetFilePath(dir.file("picked/gone.jpg"));
    EXPECT_EQ(manager_->UploadFile(row_.get(), gone.get()), -1);
    EXPECT_EQ(Error(), "文件不存在。");
    auto text = Picked("notes.txt", 10);
    EXPECT_EQ(manager_->UploadFile(row_.get(), text.get()), -1);
    EXPECT_EQ(Error(), "文件格式不是jpg或png。");
    EXPECT_TRUE(server_.JsonRequests(kVoucherPath).empty());
}

TEST_F(VoucherUploadTest, TheRowsVouchersAreStoredAndLoadedAsThatRowsOnly) {
    // Differs from the fixture's row in the month alone, 201811 against 201812, so the empty list
    // below shows that the month takes part in the selection.
    Exec("INSERT INTO CQWJRPZXXB(KJYWRID, NSRID, SDYF, SDXM, WJMC, WJLJ, WJDX, ZT) "
         "VALUES(7, '1001', '201811', '0102', 'old.jpg', '/x/old.jpg', 10, 1)");
    auto set = manager_->NewItems();
    // Loading also ties the list to the row, even when it finds nothing; SaveObjects needs that
    // tie.
    ASSERT_EQ(manager_->LoadObjects(row_.get(), set.get()), 0) << Error();
    EXPECT_EQ(set->GetCount(), 0);
    // A list that was never loaded names no row and is not stored.
    EXPECT_EQ(manager_->SaveObjects(manager_->NewItems().get()), -1);

    auto a = Picked("a.jpg", 2048), pending = Picked("b.jpg", 10);
    ASSERT_EQ(manager_->UploadFile(row_.get(), a.get()), 0) << Error();
    set->AddPzxx(a.get());
    set->AddPzxx(pending.get());  // never uploaded: not the row's
    ASSERT_EQ(manager_->SaveObjects(set.get()), 0) << Error();

    auto again = manager_->NewItems();
    ASSERT_EQ(manager_->LoadObjects(row_.get(), again.get()), 0) << Error();
    // Two vouchers were added, but the one still in state 0 was not stored.
    ASSERT_EQ(again->GetCount(), 1);
    EXPECT_EQ(again->GetPzxx(0)->GetFileName(), "a.jpg");
    // The size text counts in thousands: 2048 / 1000 is 2.048, rounded to 2.05.
    EXPECT_EQ(again->GetPzxx(0)->GetFileSize(), "2.05kb");
    EXPECT_EQ(again->GetPzxx(0)->GetState(), 1);
    EXPECT_EQ(again->GetPzxx(0)->GetFilePath(), a->GetFilePath());
    // The other month's voucher is untouched.
    EXPECT_EQ(Scalar("SELECT group_concat(WJMC) FROM CQWJRPZXXB WHERE SDYF='201811'"), "old.jpg");
}

}  // namespace
