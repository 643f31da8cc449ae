// Transfers of a version store against the fake cloud store: the request
// order of a backup, the archive the store receives, the store's lock, a
// failed upload in the middle of a run, a stalled upload killed, conflicts,
// and the way back into an empty database.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/basalt/runtime.h"
#include "platform/sqldb/sqldb.h"
#include "portal/shell/cloud/tests/cloud_store_fixture.h"
#include "portal/shell/cloud/tests/vstore_fixture.h"
#include "contracts/dkdj_schema/schema.h"

using namespace cloud;
using namespace cloudtest;
namespace fs = std::filesystem;

namespace {

using vstore_test::Shell;

// A conflict handler that keeps the local data of every month it is asked.
ConflictHandler KeepLocal(TFileVerMgnt& store, int* asked = nullptr) {
    return [&store, asked](const std::string&, const std::vector<std::string>& months, bool&) {
        if (asked) ++*asked;
        store.SetConflictChoices(months, {});
    };
}

class VersionTransferTest : public CloudStoreFixture {
protected:
    // An installation: its program folder, the withholding sub-application's
    // folder with the shipped export configuration, and its database.
    struct Installation {
        std::string root, db;
        std::unique_ptr<sqldb::Database> conn;
        std::unique_ptr<TFileVerMgnt> store;
    };

    Installation Open(const std::string& name, bool fill) {
        Installation in;
        in.root = dir_.str() + "/" + name + "/";
        fs::create_directories(in.root + "DKDJ");
        fs::copy_file(testkit::DistDir() + "/DKDJ/CloudConfig.xml", in.root + "DKDJ/CloudConfig.xml",
                      fs::copy_options::overwrite_existing);
        in.db = in.root + "DKDJ/dkdj.db";
        in.conn = std::make_unique<sqldb::Database>(in.db);
        dkdj_schema::Apply(*in.conn);
        if (fill) vstore_test::FillCompany(*in.conn, kTax);
        in.store = std::make_unique<TFileVerMgnt>();
        TFileVerMgnt& s = *in.store;
        s.SetMainSysPath(in.root);
        s.SetAreaCode(kArea);
        s.SetSoftType("DKDJ");
        s.SetNsrsbh(kTax);
        s.SetDjxh(kDjxh);
        s.SetSubSysCode("57");
        s.SetSubSysPath(in.root + "DKDJ");
        s.SetDBConnection(in.conn.get());
        s.SetPassword(kPassword);
        return in;
    }

    // A clerk's change of a month's wages, as the services record it.
    static void Change(Installation& in, const std::string& month) {
        in.store->DataMgnt().AppendModifyRecord("ZCGZXJMXB", kDjxh, false, kTax, "dkdjdata", "-", "-", month, "-");
    }
    static int64_t Rows(Installation& in, const std::string& sql) { return std::get<int64_t>(*in.conn->Scalar(sql, {})); }

    std::string StorePath(const std::string& month) const {
        return "/def/" + std::string(kArea) + "/dkdj/" + kDjxh + "/" + month + "/[57][dkdjdata].pck";
    }
};

TEST_F(VersionTransferTest, ABackupLogsInLocksListsUploadsAndUnlocks) {
    auto in = Open("inst1", true);
    Change(in, "202401");
    ASSERT_EQ(in.store->SyncDatas(nullptr), 1);

    std::vector<std::string> sent;
    for (const auto& s : store_.Services())
        if (s != "sfs/obtainUserStatus") sent.push_back(s);  // the switch-on check
    EXPECT_EQ(sent, (std::vector<std::string>{"sfs/login", "sfs/lock", "sfs/listSubDirtAndFile", "sfs/upload",
                                              "sfs/unlock"}));
    for (const auto& r : store_.Requests()) {
        if (r.service == "sfs/listSubDirtAndFile") {
            EXPECT_EQ(r.params.at("fetchNum"), "99999");
        }
    }
    EXPECT_FALSE(store_.IsLocked(kUser, "/dkdj/33/"));

    // The archive the store holds is a zip with its index and ASCII packs.
    auto versions = store_.Versions(kUser, StorePath("202401"));
    ASSERT_EQ(versions.size(), 1u);
    std::string pck = dir_.write("got.pck", versions[0].content);
    std::string listing = Shell("unzip -l '" + pck + "' 2>&1; echo rc=$?");
    EXPECT_NE(listing.find("FilesIdx.cfg"), std::string::npos) << listing;
    EXPECT_NE(listing.find("[57][zcgzxjmxb][all][202401].exp"), std::string::npos) << listing;
    EXPECT_NE(listing.find("rc=0"), std::string::npos) << listing;
    std::string exp = Shell("unzip -p '" + pck + "' '\\[57\\]\\[zcgzxjmxb\\]\\[all\\]\\[202401\\].exp'");
    ASSERT_FALSE(exp.empty());
    EXPECT_TRUE(std::all_of(exp.begin(), exp.end(), [](char c) { return static_cast<unsigned char>(c) < 128; }));
    EXPECT_NE(exp.find("\\u"), std::string::npos);

    // Recorded locally: the version the store answered, nothing pending.
    EXPECT_EQ(Rows(in, "select count(*) from FileVerMgnt where businessMonth = '202401' and Ver = 1"), 1);
    EXPECT_EQ(Rows(in, "select count(*) from QOXDataRecord"), 0);

    // Nothing pending: nothing packed, nothing sent.
    store_.ClearRequests();
    EXPECT_EQ(in.store->SyncDatas(nullptr), 0);
    EXPECT_EQ(Count("sfs/upload"), 0);
    EXPECT_EQ(Count("sfs/lock"), 0);
}

TEST_F(VersionTransferTest, ABackupWhileAnotherInstallationHoldsTheLockSendsNothing) {
    auto in = Open("inst1", true);
    Change(in, "202401");
    in.store->IsRegistered();
    store_.SetLock(kUser, "/dkdj/33/", "other-machine", "财务室2");
    try {
        in.store->SyncDatas(nullptr);
        FAIL();
    } catch (const CloudRunError& e) {
        EXPECT_NE(std::string(e.what()).find("[88000001]"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Count("sfs/upload"), 0);
    EXPECT_TRUE(store_.Versions(kUser, StorePath("202401")).empty());
    EXPECT_EQ(Rows(in, "select count(*) from QOXDataRecord"), 1);
    EXPECT_EQ(Rows(in, "select count(*) from FileVerMgnt"), 0);
}

// The store keeps what it accepted before a later archive failed: that
// archive stays recorded, the failed one pending, and the next backup sends
// only the failed one, without taking our own data for a conflict.
TEST_F(VersionTransferTest, AnArchiveTheStoreAcceptedStaysRecordedWhenALaterOneFails) {
    auto in = Open("inst1", true);
    Change(in, "202401");
    Change(in, "202402");
    bool injected = false;
    in.store->SetProgressCallback([&](const std::string& text, int, int) {
        if (text == "正在将数据备份到云端..." && !injected) {
            injected = true;
            store_.InjectError("sfs/upload", 88880019, 1, "存储空间已满");
        }
    });
    try {
        in.store->SyncDatas(nullptr);
        FAIL();
    } catch (const CloudRunError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("SyncDatas异常：同步到云端失败！", 0), 0u) << e.what();
    }
    EXPECT_NE(in.store->uploadError.find("存储空间已满"), std::string::npos) << in.store->uploadError;
    EXPECT_FALSE(store_.IsLocked(kUser, "/dkdj/33/"));
    EXPECT_EQ(store_.Versions(kUser, StorePath("202401")).size(), 1u);
    EXPECT_TRUE(store_.Versions(kUser, StorePath("202402")).empty());
    EXPECT_EQ(Rows(in, "select count(*) from FileVerMgnt where businessMonth = '202401' and Ver = 1"), 1);
    EXPECT_EQ(Rows(in, "select count(*) from FileVerMgnt where businessMonth = '202402'"), 0);
    EXPECT_EQ(Rows(in, "select count(*) from QOXDataRecord where BusinessMonth = '202402'"), 1);
    EXPECT_EQ(Rows(in, "select count(*) from QOXDataRecord where BusinessMonth = '202401'"), 0);

    in.store->SetProgressCallback(nullptr);
    bool asked = false;
    EXPECT_EQ(in.store->SyncDatas([&](const std::string&, const std::vector<std::string>&, bool&) { asked = true; }), 1);
    EXPECT_FALSE(asked);
    EXPECT_EQ(store_.Versions(kUser, StorePath("202401")).size(), 1u);
    EXPECT_EQ(store_.Versions(kUser, StorePath("202402")).size(), 1u);
    EXPECT_EQ(Rows(in, "select count(*) from QOXDataRecord"), 0);
}

// The shell killed while the store holds back an upload: the database is
// whole, the month still pending, and the next backup sends it.
TEST_F(VersionTransferTest, AShellKilledDuringAStalledUploadLeavesTheChangesPending) {
    std::string db;
    {
        auto in = Open("inst1", true);
        Change(in, "202401");
        db = in.db;
    }
    store_.HoldUploads(true);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The shell: its own connection, a backup that waits on the store.
        auto in = Open("inst1", false);
        try {
            in.store->SyncDatas(nullptr);
        } catch (...) {
        }
        _exit(0);
    }
    for (int i = 0; i < 200 && !store_.IsLocked(kUser, "/dkdj/33/"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(store_.IsLocked(kUser, "/dkdj/33/"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    store_.HoldUploads(false);

    auto in = Open("inst1", false);
    EXPECT_EQ(std::get<std::string>(*in.conn->Scalar("pragma integrity_check", {})), "ok");
    EXPECT_EQ(Rows(in, "select count(*) from QOXDataRecord where BusinessMonth = '202401'"), 1);
    EXPECT_EQ(Rows(in, "select count(*) from FileVerMgnt"), 0);
    EXPECT_EQ(Rows(in, "select count(*) from ZCGZXJMXB"), 4);

    // The lock the killed shell left is this installation's own: the next
    // backup takes it again and sends the month. Whether the held upload
    // reached the store is not known here, so a version there is a conflict
    // the clerk decides.
    EXPECT_EQ(in.store->SyncDatas(KeepLocal(*in.store)), 1);
    EXPECT_EQ(Rows(in, "select count(*) from QOXDataRecord"), 0);
    EXPECT_FALSE(store_.Versions(kUser, StorePath("202401")).empty());
}

TEST_F(VersionTransferTest, ANewerCloudVersionIsAConflictTheHandlerDecides) {
    auto first = Open("inst1", true);
    Change(first, "202401");
    ASSERT_EQ(first.store->SyncDatas(nullptr), 1);
    // Another installation of the company sent the month again.
    auto second = Open("inst2", true);
    Change(second, "202401");
    ASSERT_EQ(second.store->SyncDatas(KeepLocal(*second.store)), 1);
    ASSERT_EQ(store_.Versions(kUser, StorePath("202401")).size(), 1u + 1u);

    // Cancelled: nothing sent, the change stays pending.
    Change(first, "202401");
    std::vector<std::string> months;
    auto cancel = [&](const std::string& code, const std::vector<std::string>& m, bool& c) {
        EXPECT_EQ(code, "57");
        months = m;
        c = true;
    };
    try {
        first.store->SyncDatas(cancel);
        FAIL();
    } catch (const CloudRunError& e) {
        EXPECT_NE(std::string(e.what()).find("用户取消"), std::string::npos) << e.what();
    }
    EXPECT_EQ(months, (std::vector<std::string>{"202401"}));
    EXPECT_EQ(store_.Versions(kUser, StorePath("202401")).size(), 2u);
    EXPECT_EQ(Rows(first, "select count(*) from QOXDataRecord"), 1);

    // Kept local by the handler's choice: sent without a question box.
    EXPECT_EQ(first.store->SyncDatas(KeepLocal(*first.store)), 1);
    EXPECT_EQ(store_.Versions(kUser, StorePath("202401")).size(), 3u);
    EXPECT_EQ(Rows(first, "select count(*) from FileVerMgnt where businessMonth = '202401' and Ver = 3"), 1);
}

// Two computers closing at almost the same moment: the one that closes
// while the other compares its versions cannot slip its upload in between;
// it sends nothing, and when it tries again the other's newer version is a
// conflict it is asked about.
TEST_F(VersionTransferTest, TwoClosingsInterleavedAskTheSecondAboutTheConflict) {
    auto first = Open("inst1", true);
    Change(first, "202401");
    ASSERT_EQ(first.store->SyncDatas(nullptr), 1);
    auto second = Open("inst2", true);
    std::vector<std::string> lines, newer;
    ASSERT_TRUE(second.store->GetNewerVersions({"202401"}, false, nullptr, lines, newer));
    second.store->RestoreDatas({"202401"}, 1, nullptr);
    ASSERT_EQ(Rows(second, "select count(*) from FileVerMgnt where businessMonth = '202401' and Ver = 1"), 1);

    Change(first, "202401");
    Change(second, "202401");
    int firstAsked = 0, secondAsked = 0;
    std::string firstRun;
    bool interleaved = false;
    second.store->SetProgressCallback([&](const std::string& text, int, int) {
        // The second computer has compared its versions with the cloud's;
        // the first one closes now.
        if (text != "正在检查数据一致性..." || interleaved) return;
        interleaved = true;
        try {
            firstRun = std::to_string(first.store->SyncDatas(KeepLocal(*first.store, &firstAsked)));
        } catch (const CloudRunError& e) {
            firstRun = e.what();
        }
    });
    EXPECT_EQ(second.store->SyncDatas(KeepLocal(*second.store, &secondAsked)), 1);
    ASSERT_TRUE(interleaved);
    EXPECT_EQ(secondAsked, 0);
    EXPECT_NE(firstRun.find("[88000001]"), std::string::npos) << firstRun;
    EXPECT_EQ(store_.Versions(kUser, StorePath("202401")).size(), 2u);
    EXPECT_EQ(Rows(first, "select count(*) from QOXDataRecord"), 1);

    // The first computer's next try meets the second's version.
    EXPECT_EQ(first.store->SyncDatas(KeepLocal(*first.store, &firstAsked)), 1);
    EXPECT_EQ(firstAsked, 1);
    EXPECT_EQ(store_.Versions(kUser, StorePath("202401")).size(), 3u);
}

// Each computer numbers its companies itself. Computer A holds X as 1 and
// the company as 2, computer B the company alone as 1: B's month and base
// data land in A under the company, X stays as it was; a computer without
// the company refuses B's month and changes nothing.
TEST_F(VersionTransferTest, APackLandsUnderItsTaxpayersCompanyWhateverNumberItCarries) {
    const std::string otherTax = "91330100OTHER0002";
    auto b = Open("instB", true);
    // The company's own code is the same on every computer.
    b.conn->Exec("update KJYWRXXB set KJYWRBM = 'BM2'");
    b.conn->Exec("update KJYWRXXBMFB set KJYWRBM = 'BM2'");
    b.conn->Exec("update ZCGZXJMXB set SRE = 555.5 where SDYF = '202401'");
    Change(b, "202401");
    b.store->DataMgnt().AppendModifyRecord("KJYWRXXB", kDjxh, false, kTax, "dkdjdata", "-", "-", "full", "-");
    ASSERT_EQ(b.store->SyncDatas(nullptr), 2);

    auto companyRows = [](Installation& in, int id) {
        std::string out;
        for (const char* t : {"KJYWRXXB", "KJYWRXXBMFB", "NSRJCXXZB", "NSRJCXXFB", "ZCGZXJMXB", "SBZB"})
            out += Shell("sqlite3 '" + in.db + "' \"select * from " + t + " where KJYWRID = " + std::to_string(id) +
                         " order by 1, 2, 3\"");
        return out;
    };
    auto a = Open("instA", false);
    vstore_test::FillCompany(*a.conn, otherTax, 1);
    vstore_test::FillCompany(*a.conn, kTax, 2);
    const std::string x = companyRows(a, 1);
    ASSERT_NE(x.find(otherTax), std::string::npos) << x;
    std::vector<std::string> lines, newer;
    ASSERT_TRUE(a.store->GetNewerVersions({"202401", "full"}, false, nullptr, lines, newer));
    a.store->RestoreDatas({"202401", "full"}, 1, nullptr);
    EXPECT_EQ(companyRows(a, 1), x);
    EXPECT_EQ(Rows(a, "select count(*) from KJYWRXXB where KJYWRID = 2 and NSRSBH = '91330100TAX0001'"), 1);
    EXPECT_EQ(Rows(a, "select count(*) from KJYWRXXB"), 2);
    EXPECT_EQ(Rows(a, "select count(*) from ZCGZXJMXB where KJYWRID = 2 and SDYF = '202401' and SRE = 555.5"), 2);
    EXPECT_EQ(Rows(a, "select count(*) from ZCGZXJMXB where SRE = 555.5"), 2);
    EXPECT_EQ(Rows(a, "select count(*) from NSRJCXXZB where KJYWRID = 2 and NSRID in ('101', '102')"), 2);
    EXPECT_EQ(Rows(a, "select count(*) from NSRJCXXZB where KJYWRID = 2"), 2);

    auto c = Open("instC", false);
    vstore_test::FillCompany(*c.conn, otherTax, 1);
    const std::string before = Shell("sqlite3 '" + c.db + "' .dump");
    ASSERT_TRUE(c.store->GetNewerVersions({"202401"}, false, nullptr, lines, newer));
    try {
        c.store->RestoreDatas({"202401"}, 1, nullptr);
        ADD_FAILURE() << "restored into a computer without the company";
    } catch (const CloudRunError& e) {
        EXPECT_NE(std::string(e.what()).find("本机没有纳税人识别号为91330100TAX0001的企业"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Shell("sqlite3 '" + c.db + "' .dump"), before);
}

// Taking the cloud's side of a conflict applies the cloud's data here and
// leaves the store's copy as it is.
TEST_F(VersionTransferTest, AConflictDecidedForTheCloudTakesTheCloudsDataAndSendsNothing) {
    auto first = Open("inst1", true);
    Change(first, "202401");
    ASSERT_EQ(first.store->SyncDatas(nullptr), 1);
    auto second = Open("inst2", true);
    second.conn->Exec("update ZCGZXJMXB set SRE = 77.5 where SDYF = '202401'");
    Change(second, "202401");
    ASSERT_EQ(second.store->SyncDatas(KeepLocal(*second.store)), 1);

    Change(first, "202401");
    auto takeCloud = [&](const std::string&, const std::vector<std::string>& m, bool&) {
        first.store->SetConflictChoices({}, m);
    };
    EXPECT_EQ(first.store->SyncDatas(takeCloud), 1);
    EXPECT_EQ(store_.Versions(kUser, StorePath("202401")).size(), 2u);
    EXPECT_EQ(Rows(first, "select count(*) from ZCGZXJMXB where SDYF = '202401' and SRE = 77.5"), 2);
    EXPECT_EQ(Rows(first, "select count(*) from FileVerMgnt where businessMonth = '202401' and Ver = 2"), 1);
    EXPECT_EQ(Rows(first, "select count(*) from QOXDataRecord"), 0);
}

// The months come with the company's base data, which brings the company
// the months' rows belong to, whatever order they are asked in.
TEST_F(VersionTransferTest, TheCloudsMonthsComeBackIntoAnEmptyDatabaseWithTheBaseData) {
    auto first = Open("inst1", true);
    Change(first, "202401");
    Change(first, "202402");
    first.store->DataMgnt().AppendModifyRecord("KJYWRXXB", kDjxh, false, kTax, "dkdjdata", "-", "-", "full", "-");
    ASSERT_EQ(first.store->SyncDatas(nullptr), 3);

    auto fresh = Open("inst2", false);
    std::vector<std::string> lines, newer, pending;
    ASSERT_TRUE(fresh.store->GetNewerVersions({"202401", "202402", "202403"}, false, &pending, lines, newer));
    EXPECT_EQ(newer, (std::vector<std::string>{"202401", "202402"}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 7), "202401|");
    EXPECT_TRUE(pending.empty());

    ASSERT_TRUE(fresh.store->GetNewerVersions({"202401", "202402", "full"}, false, &pending, lines, newer));
    fresh.store->RestoreDatas({"202401", "202402", "full"}, 1, nullptr);
    EXPECT_EQ(Rows(fresh, "select count(*) from KJYWRXXB"), 1);
    EXPECT_EQ(Rows(fresh, "select count(*) from ZCGZXJMXB where KJYWRID = 1"), 4);
    EXPECT_EQ(Rows(fresh, "select count(*) from FileVerMgnt where Ver = 1"), 3);
    // Restored data are the cloud's: nothing new was sent.
    EXPECT_EQ(store_.Versions(kUser, StorePath("202401")).size(), 1u);
    EXPECT_FALSE(fresh.store->GetNewerVersions({"202401", "202402"}, false, nullptr, lines, newer));
}

}  // namespace

namespace {

TEST_F(VersionTransferTest, TheCloudListingCountsOnlyThisSubSystemsRequestedMonths) {
    auto first = Open("inst1", true);
    Change(first, "202401");
    Change(first, "202402");
    ASSERT_EQ(first.store->SyncDatas(nullptr), 2);

    auto fresh = Open("inst2", false);
    std::vector<std::string> lines, newer, pending;
    ASSERT_TRUE(fresh.store->GetNewerVersions({"202402"}, false, &pending, lines, newer));
    EXPECT_EQ(newer, (std::vector<std::string>{"202402"}));
    EXPECT_EQ(lines.size(), 1u);

    auto other = Open("inst3", false);
    other.store->SetSubSysCode("67");
    EXPECT_FALSE(other.store->GetNewerVersions({"202401", "202402"}, false, &pending, lines, newer));
    EXPECT_TRUE(lines.empty());

    // A month marked for restore (version 2147483647) is newer here than the
    // cloud's: with older versions asked for it is both newer and pending.
    fresh.store->CreateVersionRecord("202401");
    ASSERT_TRUE(fresh.store->GetNewerVersions({"202401"}, true, &pending, lines, newer));
    EXPECT_EQ(newer, (std::vector<std::string>{"202401"}));
    EXPECT_EQ(pending, (std::vector<std::string>{"202401"}));
}

}  // namespace

namespace {

// The conflict question a transfer asks when no handler decided the month:
// what the box shows and what each answer does.
struct AskedBox {
    std::string text, caption;
    int style = 0;
};

class ConflictBoxTest : public VersionTransferTest {
protected:
    void SetUp() override {
        VersionTransferTest::SetUp();
        basalt::SetCaptionMessagePresenter([this](const std::string& text, const std::string& caption, int style) {
            asked_.push_back({text, caption, style});
            return answer_;
        });
    }
    void TearDown() override {
        basalt::SetCaptionMessagePresenter(nullptr);
        VersionTransferTest::TearDown();
    }
    // Two installations of the company: the second sent 202401 after the
    // first, whose own change of the month is now pending.
    void MakeConflict(Installation& first, Installation& second) {
        Change(first, "202401");
        ASSERT_EQ(first.store->SyncDatas(nullptr), 1);
        second.conn->Exec("update ZCGZXJMXB set SRE = 77.5 where SDYF = '202401'");
        Change(second, "202401");
        ASSERT_EQ(second.store->SyncDatas(KeepLocal(*second.store)), 1);
        Change(first, "202401");
    }
    std::vector<AskedBox> asked_;
    int answer_ = 2;
};

struct AnswerCase {
    int answer;
    size_t cloudVersions;  // after the run
    int64_t pending;       // change records left
    int64_t cloudRows;     // rows with the second installation's value
};

class ConflictAnswerTest : public ConflictBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

// Yes keeps the local data and sends it; No takes the cloud's; Cancel
// leaves all as it was and answers without an error.
INSTANTIATE_TEST_SUITE_P(Answers, ConflictAnswerTest,
                         ::testing::Values(AnswerCase{6, 3, 0, 0}, AnswerCase{7, 2, 0, 2}, AnswerCase{2, 2, 1, 0}));

TEST_P(ConflictAnswerTest, TheBackupsQuestionIsAWarningUnderItsCaptionAndEachAnswerActs) {
    const AnswerCase c = GetParam();
    answer_ = c.answer;
    auto first = Open("inst1", true);
    auto second = Open("inst2", true);
    MakeConflict(first, second);
    std::vector<int> checks;  // positions of the decisions' progress
    first.store->SetProgressCallback([&](const std::string& text, int, int position) {
        if (text == "正在检查数据一致性...") checks.push_back(position);
    });
    int result = -1;
    EXPECT_NO_THROW(result = first.store->SyncDatas(nullptr));
    if (c.answer != 2) EXPECT_EQ(result, 1);  // a cancel answers what the export gave
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].caption, "注意");
    EXPECT_EQ(asked_[0].text,
              "发现您的202401数据与云端数据冲突，需要复盖云端数据吗？\r\n点是为复盖云端，点否为复盖本地！");
    // Yes/No/Cancel, the second button the default, a warning, topmost.
    EXPECT_EQ(asked_[0].style, 0x3 | 0x30 | 0x100 | 0x40000);
    // The comparison of the one group, the question at 30, and, once it is
    // decided, the end of the deciding at 40.
    if (c.answer != 2) EXPECT_EQ(checks.back(), 40);
    EXPECT_EQ(store_.Versions(kUser, StorePath("202401")).size(), c.cloudVersions);
    EXPECT_EQ(Rows(first, "select count(*) from QOXDataRecord"), c.pending);
    EXPECT_EQ(Rows(first, "select count(*) from ZCGZXJMXB where SDYF = '202401' and SRE = 77.5"), c.cloudRows);
}

TEST_F(ConflictBoxTest, CancelInTheExchangesQuestionRollsBackAndAnswersWithoutAnError) {
    auto first = Open("inst1", true);
    auto second = Open("inst2", true);
    MakeConflict(first, second);
    std::vector<std::string> lines, newer;
    ASSERT_TRUE(first.store->GetNewerVersions({"202401"}, false, nullptr, lines, newer));
    answer_ = 2;
    EXPECT_NO_THROW(first.store->RestoreDatas({"202401"}, 0, nullptr));
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].caption, "注意");
    // Nothing changed here or in the cloud; the change is still pending.
    EXPECT_EQ(store_.Versions(kUser, StorePath("202401")).size(), 2u);
    EXPECT_EQ(Rows(first, "select count(*) from QOXDataRecord"), 1);
    EXPECT_EQ(Rows(first, "select count(*) from ZCGZXJMXB where SDYF = '202401' and SRE = 77.5"), 0);
    EXPECT_EQ(Rows(first, "select count(*) from FileVerMgnt where businessMonth = '202401' and Ver = 1"), 1);
}

}  // namespace
