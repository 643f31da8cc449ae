// The period runs end to end: the registry's real version stores over the
// withholding sub-application's database, with the shipped export
// configuration, talking to the fake cloud store. A first backup, the first
// automatic restore into a fresh installation, the manual runs of ticked
// periods, and a backup while another installation holds the store's lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "portal/shell/cloud/cloud_login_check.h"
#include "portal/shell/cloud/cloud_runs.h"
#include "portal/shell/cloud/cloud_state.h"
#include "portal/shell/cloud/file_ver_store.h"
#include "portal/shell/cloud/progress_view.h"
#include "portal/shell/cloud/tests/cloud_store_fixture.h"
#include "portal/shell/cloud/tests/vstore_fixture.h"
#include "contracts/dkdj_schema/schema.h"

using namespace cloud;
using namespace cloudtest;
using harrowport::cloud::TRestoreInfo;
namespace fs = std::filesystem;

namespace {

struct QuietView : harrowport::cloud::ProgressView {
    void Show(int, const std::string&) override {}
    void Hide() override {}
    void Reset() override {}
    void SetRunFlag(bool on) override { flag = on; }
    bool RunFlag() const override { return flag; }
    bool flag = false;
};

// A clerk who cancels the closing's backup once the store stalls its upload.
struct CancellingView : QuietView {
    explicit CancellingView(const cloudstore::testing::FakeCloudStore& s) : store(s) {}
    void WaitCancellable(const std::function<bool()>& finished, const std::function<void()>& onCancel) override {
        while (!finished()) {
            if (cancels == 0 && store.UploadsHeld() > 0) {
                ++cancels;
                onCancel();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    const cloudstore::testing::FakeCloudStore& store;
    int cancels = 0;
};

// The company's tables, each row as its columns' values, rows sorted: the
// month's income forms read the persons, their state records, the wage
// rows and the declaration.
const char* const kCompanyTables[] = {"KJYWRXXB",  "KJYWRXXBMFB", "NSRJCXXZB", "NSRJCXXFB",
                                      "NSRJCXXBDB", "ZCGZXJMXB",   "SBZB"};

class CloudPeriodStoreTest : public CloudStoreFixture {
protected:
    void SetUp() override {
        CloudStoreFixture::SetUp();
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        year_ = local.tm_year + 1900;
        // Two months of last year: inside the first restore's candidates,
        // and from March on outside the recent thirteen months.
        const std::string last = std::to_string(year_ - 1);
        p1_ = last + "01";
        p2_ = last + "02";
        month_ = local.tm_mon + 1;
        now_ = std::to_string(year_ * 100 + month_);
        rangeMonths_ = (year_ - 2007) * 12;  // all the data
        company_.setStringParameter("QYSBH", kTax);
        company_.setStringParameter("QYDJXH", kDjxh);
        company_.setStringParameter("QYMC", "杭州乙公司");
        company_.setStringParameter("XZQHDM", "330100");
        basalt::SetCompanyInfoVO(&company_);
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 1;
        });
        SetRunConflictDialog([this](int mode, const std::string& text) {
            asked_.emplace_back(mode, text);
            return confirm_;
        });
        RunDialogs d;
        d.firstBackupRange = [this](bool asking) {
            rangeAsks_.push_back(asking);
            return rangeMonths_;
        };
        d.restoreQuestion = [this](const std::string& from, const std::string& to) {
            restoreQuestions_.push_back(from + "-" + to);
            return true;
        };
        d.periodSelection = [this](bool backup, TRestoreInfoList& rows, PeriodRowsHandler onYear,
                                   PeriodRowsHandler onRun) {
            // The clerk turns to the year of the data and ticks its periods.
            ASSERT_TRUE(onYear(backup, year_ - 1, rows));
            for (auto& r : rows) r.checked = std::find(tick_.begin(), tick_.end(), r.period) != tick_.end();
            onRun(backup, year_ - 1, rows);
        };
        SetRunDialogs(d);
        harrowport::cloud::SetProgressView(&view_);
        statistics_ = std::make_shared<Statistics>();
        orvix::SetOrvixEnvUpdateObject(statistics_);
        SetCloudAccount("001", kPassword);
        SetCloudVersionStoreFactory([] { return MakeFileVerStore(); });
        InstallCloudRuns();
    }
    void TearDown() override {
        SetRunConflictDialog(nullptr);
        SetRunDialogs({});
        SetCloudRuns({});
        harrowport::cloud::SetProgressView(nullptr);
        orvix::SetOrvixEnvUpdateObject(nullptr);
        basalt::SetTextMessagePresenter(nullptr);
        ClearCloudRecords();
        ResetCloudMgntObjectForTests();
        ClearCloudAccount();
        GetCloudDataAccess().FbNeedReChkRegister = false;
        GetCloudDataAccess().lastDjxh.clear();
        SetCloudVersionStoreFactory(nullptr);
        basalt::CloseAllDBConn();
        basalt::ClearSubAppInfos();
        basalt::SetCompanyInfoVO(nullptr);
        CloudStoreFixture::TearDown();
    }

    struct Statistics : orvix::IOrvixEnvUpdate {
        int DataCollection(const std::string&, const std::string&, const std::string&, const std::string&) override {
            return 0;
        }
    };

    // An installation of the program with the withholding sub-application
    // (its export configuration, data library and database), made the
    // running one; with fill, the company's rows in the two months.
    void Open(const std::string& name, bool fill) {
        const std::string sub = dir_.str() + "/" + name + "/DKDJ/";
        fs::create_directories(sub);
        fs::copy_file(testkit::DistDir() + "/DKDJ/CloudConfig.xml", sub + "CloudConfig.xml",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(dataLib_, sub + "Pierdeck.so", fs::copy_options::overwrite_existing);
        {
            sqldb::Database db(sub + "dkdj.db");
            dkdj_schema::Apply(db);
            if (fill) {
                vstore_test::FillCompany(db, kTax);
                db.Exec("update ZCGZXJMXB set SDYF = ? where SDYF = '202401'", {p1_});
                db.Exec("update ZCGZXJMXB set SDYF = ? where SDYF = '202402'", {p2_});
                db.Exec("update SBZB set SDYF = ?", {p1_});
                db.Exec("insert into SBZB (KJYWRID, WYSBH, BBLB, SDYF, SJYNSE) values (1, 'WY2', '1', ?, 80.5)", {p2_});
                // The persons' state from the month they were registered,
                // before the months with income: the wage list counts
                // only employed persons in service.
                for (const char* nsrid : {"101", "102"})
                    db.Exec("insert into NSRJCXXBDB (KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                            "values (1, ?, '200001', '999999', 0, 0, 1, 0, -1)",
                            {std::string(nsrid)});
            }
        }
        Use(name);
    }
    // Runs the installation as the program would: its folders, its
    // sub-application's connection, its own login and the company's cloud
    // records.
    void Use(const std::string& name) {
        ClearCloudRecords();
        // Another computer: a login of its own, not the last one's.
        TPubDataStore::Instance().Clear();
        basalt::CloseAllDBConn();
        root_ = dir_.str() + "/" + name + "/";
        const std::string sub = root_ + "DKDJ/";
        winsys::SetInstallRoot(root_);
        fs::create_directories(winsys::LogFolder());  // the cloud log, for a failure's story
        basalt::ClearSubAppInfos();
        basalt::SubAppInfo info;
        info.appCode = code_;
        basalt::RegisterSubAppInfo(std::move(info));
        basalt::SetSubAppPath(code_, sub);
        std::string error;
        ASSERT_TRUE(basalt::InitADOCon("VADIZMainCon", sub + "dkdj.db", "", error)) << error;
        bool notRegistered = false;
        std::string message;
        ASSERT_TRUE(CloudIsActive(notRegistered, message, false, 0)) << message;
        ASSERT_FALSE(notRegistered);
        store_.ClearRequests();
    }
    // The company's login, the clerk's cloud password remembered.
    void Login() {
        SaveRememberedAccount("001", kPassword, true);
        CheckCloudRegister(false, false);
    }

    // Runs SQL on the installation's database as the sub-application would.
    void Exec(const std::string& sql, const std::vector<sqldb::Value>& params = {}) {
        std::string error;
        auto conn = basalt::GetDBConnection("VADIZMainCon", error);
        ASSERT_TRUE(conn) << error;
        auto cmd = conn->CreateCommand();
        ASSERT_TRUE(cmd->Execute(sql, params)) << cmd->LastError();
    }
    // A clerk's change of a month's wages, recorded as the services do.
    void ChangeWages(const std::string& month) {
        Exec("update ZCGZXJMXB set SRE = SRE + 1 where SDYF = ?", {month});
        ASSERT_TRUE(RecordTableChange(code_, "ZCGZXJMXB", kDjxh, kTax, "SDYF", month));
    }
    std::vector<std::string> Rows(const std::string& sql) {
        std::string error;
        auto conn = basalt::GetDBConnection("VADIZMainCon", error);
        std::vector<std::string> rows;
        if (!conn) return {error};
        auto q = conn->CreateQuery();
        if (!q->Open(sql)) return {q->LastError()};
        for (; !q->Eof(); q->Next()) {
            std::string row;
            for (int i = 0; i < q->FieldCount(); ++i) {
                auto f = q->Field(i);
                row += f->Name() + "=" + (f->IsNull() ? std::string("<null>") : f->AsString()) + "|";
            }
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::string Dump() {
        std::string out;
        for (const char* t : kCompanyTables) {
            out += std::string("[") + t + "]\n";
            for (const auto& r : Rows(std::string("select * from ") + t)) out += r + "\n";
        }
        return out;
    }
    // The local store's bookkeeping: versions and pending changes.
    std::string Bookkeeping() {
        std::string out;
        for (const auto& r : Rows("select * from FileVerMgnt")) out += r + "\n";
        for (const auto& r : Rows("select * from QOXDataRecord")) out += r + "\n";
        return out;
    }
    // The periods whose packs the store received, in order.
    std::vector<std::string> UploadedPeriods() const {
        std::vector<std::string> periods;
        for (const auto& r : store_.Requests()) {
            if (r.service != "sfs/upload") continue;
            std::string path = r.params.at("serverPath");
            const size_t end = path.rfind('/');
            const size_t begin = path.rfind('/', end - 1);
            periods.push_back(path.substr(begin + 1, end - begin - 1));
        }
        return periods;
    }
    std::string LockPath() const {
        for (const auto& r : store_.Requests())
            if (r.service == "sfs/lock") return r.params.at("path");
        return {};
    }
    TRestoreInfo* Row(TRestoreInfoList& rows, const std::string& period) {
        for (auto& r : rows)
            if (r.period == period) return &r;
        return nullptr;
    }

    void ManualRestoreOfAChangedMonth();

    // The first backup after the cloud was opened, in the running installation.
    void FirstBackup() {
        CloudBackupDatas(true);
        ASSERT_TRUE(shown_.empty()) << shown_[0];
    }

    // The withholding sub-application's code in the program.
    std::string code_ = "57";
    // The data library the installation gets: the stand-in, or the
    // sub-application's own module.
    std::string dataLib_ = DATALIB_MODULE;
    portal::TDataVO company_;
    QuietView view_;
    std::shared_ptr<Statistics> statistics_;
    int year_ = 0;
    std::string p1_, p2_, now_, root_;
    int rangeMonths_ = 0, month_ = 0;
    std::vector<std::string> shown_;
    std::vector<std::pair<int, std::string>> asked_;
    bool confirm_ = true;
    std::vector<bool> rangeAsks_;
    std::vector<std::string> restoreQuestions_;
    std::vector<std::string> tick_;
};

TEST_F(CloudPeriodStoreTest, AFirstBackupSendsTheChosenRangesMonthsAndTheBaseDataAndKeepsTheVersionBuffer) {
    Open("inst1", true);
    FirstBackup();
    EXPECT_EQ(rangeAsks_, std::vector<bool>{true});
    EXPECT_EQ(UploadedPeriods(), (std::vector<std::string>{p1_, p2_, "full"}));
    EXPECT_TRUE(asked_.empty());
    // Recorded locally, one version per period.
    EXPECT_EQ(Rows("select businessMonth from FileVerMgnt where Ver > 0 group by businessMonth").size(), 3u);

    winsys::IniFile buffer(VersionBufferFile());
    EXPECT_NE(buffer.ReadString(std::string("SH_") + kTax, "MAXID", "-101"), "-101") << VersionBufferFile();
    EXPECT_NE(buffer.ReadString(std::string("SH_") + kTax, "VERS", ""), "");
}

// The withholding sub-application's own module answers the months at the
// login, before the sub-application is opened: the months of this company
// only, though another company of the database declared this month.
TEST_F(CloudPeriodStoreTest, AFirstBackupAtLoginSendsTheMonthsTheWithholdingModuleFindsForTheCompany) {
    dataLib_ = testkit::DistDir() + "/DKDJ/Pierdeck.so";
    Open("inst1", true);
    Exec("insert into KJYWRXXB (KJYWRID, KJYWRBM, NSRSBH) values (2, 'BM2', '91330100OTHER0002')");
    Exec("insert into KJYWRXXBMFB (KJYWRID, KJYWRBM) values (2, 'BM2')");
    Exec("insert into SBZB (KJYWRID, WYSBH, BBLB, SDYF, SJYNSE) values (2, 'WYX', '1', ?, 1)", {now_});
    FirstBackup();
    EXPECT_EQ(rangeAsks_, std::vector<bool>{true});
    EXPECT_EQ(UploadedPeriods(), (std::vector<std::string>{p1_, p2_, "full"}));
}

TEST_F(CloudPeriodStoreTest, AFirstBackupOfTheRecentMonthsLeavesTheOlderOnesOnThisComputer) {
    Open("inst1", true);
    Exec("insert into SBZB (KJYWRID, WYSBH, BBLB, SDYF, SJYNSE) values (1, 'WY9', '1', ?, 9.5)", {now_});
    rangeMonths_ = 13;
    FirstBackup();
    EXPECT_EQ(rangeAsks_, std::vector<bool>{true});
    // The thirteen months end with this one.
    std::vector<std::string> recent;
    if (month_ == 1) recent.push_back(p1_);
    if (month_ <= 2) recent.push_back(p2_);
    recent.push_back(now_);
    recent.push_back("full");
    EXPECT_EQ(UploadedPeriods(), recent);
}

TEST_F(CloudPeriodStoreTest, AFreshInstallationsFirstRestoreBringsBackTheCompanysData) {
    Open("inst1", true);
    FirstBackup();
    const std::string original = Dump();

    Open("inst2", false);
    ASSERT_EQ(Dump().find("广州"), std::string::npos);
    Login();
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(restoreQuestions_, std::vector<std::string>{p1_ + "-" + p2_});
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(UploadedPeriods(), std::vector<std::string>{});
    EXPECT_EQ(Dump(), original);
}

TEST_F(CloudPeriodStoreTest, ALaterLoginTakesWhatAnotherInstallationBackedUpSinceWithoutAsking) {
    Open("inst1", true);
    FirstBackup();
    Open("inst2", false);
    Login();
    // A new month's declaration and wages entered on the second computer,
    // sent when it closes.
    Exec("insert into SBZB (KJYWRID, WYSBH, BBLB, SDYF, SJYNSE) values (1, 'WY9', '1', ?, 9.5)", {now_});
    Exec("insert into ZCGZXJMXB (KJYWRID, NSRID, XM, SDYF, SRE, YNSE, SKFDFS) values (1, '101', '张三', ?, 8000, 0, 0)",
         {now_});
    ASSERT_TRUE(RecordTableChange(code_, "SBZB", kDjxh, kTax, "SDYF", now_));
    ASSERT_TRUE(RecordTableChange(code_, "ZCGZXJMXB", kDjxh, kTax, "SDYF", now_));
    EXPECT_GT(ExitUploadModifiyData(), 0);
    const std::string second = Dump();

    Use("inst1");
    ASSERT_NE(Dump(), second);
    restoreQuestions_.clear();
    Login();
    EXPECT_TRUE(shown_.empty()) << shown_[0];
    EXPECT_TRUE(restoreQuestions_.empty());
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(Dump(), second);
}

TEST_F(CloudPeriodStoreTest, TheYearsRowsSayHowEachPeriodStandsAndAManualBackupSendsTheTickedMonth) {
    Open("inst1", true);
    FirstBackup();
    ChangeWages(p2_);
    // A month that only this computer holds.
    const std::string p3 = std::to_string(year_ - 1) + "03";
    Exec("insert into SBZB (KJYWRID, WYSBH, BBLB, SDYF, SJYNSE) values (1, 'WY3', '1', ?, 1.5)", {p3});

    TRestoreInfoList rows;
    ASSERT_TRUE(GetMonthsListByYear(false, year_ - 1, rows));
    ASSERT_TRUE(Row(rows, p1_) && Row(rows, p2_)) << rows.size();
    EXPECT_EQ(Row(rows, p1_)->relation, 0);
    EXPECT_EQ(Row(rows, p2_)->relation, 1);  // changed here since the backup
    EXPECT_EQ(Row(rows, p3), nullptr);       // not in the cloud
    ASSERT_TRUE(GetMonthsListByYear(true, year_ - 1, rows));
    ASSERT_TRUE(Row(rows, p1_) && Row(rows, p2_) && Row(rows, p3)) << rows.size();
    EXPECT_EQ(Row(rows, p1_)->relation, 3);
    // The backup side compares versions only: the month's change is still
    // to be sent, its cloud copy is the one this computer made.
    EXPECT_EQ(Row(rows, p2_)->relation, 3);
    EXPECT_EQ(Row(rows, p3)->relation, 5);
    EXPECT_FALSE(Row(rows, p1_)->backupTime.empty());

    tick_ = {p2_};
    store_.ClearRequests();
    ShowCloudDataBackupOrRestore(true);
    EXPECT_TRUE(shown_.empty());
    // The ticked month and the base data, nothing else.
    EXPECT_EQ(UploadedPeriods(), (std::vector<std::string>{p2_, "full"}));
    EXPECT_EQ(Rows("select * from QOXDataRecord").size(), 0u);
}

TEST_F(CloudPeriodStoreTest, AManualRestoreOfALocallyChangedMonthAsksOnceAndTakesTheCloudsCopyOnlyWhenConfirmed) {
    ManualRestoreOfAChangedMonth();
}

// A sub-application whose code has letters: its packs' names carry the code
// in lower case, and their rows still reach its database.
TEST_F(CloudPeriodStoreTest, ASubApplicationWhoseCodeHasLettersGetsTheCloudsCopyBack) {
    code_ = "DKDJ";
    ManualRestoreOfAChangedMonth();
}

void CloudPeriodStoreTest::ManualRestoreOfAChangedMonth() {
    Open("inst1", true);
    FirstBackup();
    const std::string backedUp = Dump();
    ChangeWages(p2_);
    const std::string changed = Dump();
    ASSERT_NE(changed, backedUp);
    tick_ = {p2_};

    confirm_ = false;
    ShowCloudDataBackupOrRestore(false);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].first, 0);
    EXPECT_NE(asked_[0].second.find("本地数据将被云端数据覆盖"), std::string::npos) << asked_[0].second;
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(Dump(), changed);

    asked_.clear();
    confirm_ = true;
    ShowCloudDataBackupOrRestore(false);
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(shown_.empty()) << shown_[0];
    EXPECT_EQ(Dump(), backedUp);
}

TEST_F(CloudPeriodStoreTest, ABackupWhileAnotherInstallationHoldsTheLockTellsTheClerkAndWritesNothingLocally) {
    struct Case {
        const char* name;
        bool lockHeld;  // else the store answers 88880045
    } cases[] = {{"store busy", false}, {"lock held", true}};
    Open("inst1", true);
    FirstBackup();
    const std::string lockPath = LockPath();
    ASSERT_FALSE(lockPath.empty());
    ChangeWages(p2_);
    tick_ = {p2_};
    for (const Case& c : cases) {
        const std::string before = Bookkeeping(), data = Dump();
        shown_.clear();
        store_.ClearRequests();
        if (c.lockHeld) store_.SetLock(kUser, lockPath, "other-machine", "财务室2");
        else store_.InjectError("sfs/lock", 88880045, 1, "当前企业正在备份");
        ShowCloudDataBackupOrRestore(true);
        EXPECT_EQ(shown_, std::vector<std::string>{"当前企业正通过其它环境备份数据，请稍后重试。"}) << c.name;
        EXPECT_EQ(UploadedPeriods(), std::vector<std::string>{}) << c.name;
        EXPECT_EQ(Bookkeeping(), before) << c.name;
        EXPECT_EQ(Dump(), data) << c.name;
    }
}

// The lock a later login takes for its restore is the restore's only: the
// other computer, still logged in on its own, backs up when it closes.
TEST_F(CloudPeriodStoreTest, ALaterLoginGivesTheLockBackSoTheOtherComputersExitBackupSends) {
    Open("inst1", true);
    Login();  // the first login sends what the cloud lacks
    const std::string lockPath = LockPath();
    ASSERT_FALSE(lockPath.empty());
    Open("inst2", false);
    Login();
    // An old month entered on the second computer, sent when it closes: the
    // first computer's next login finds the cloud changed, though nothing
    // of the months it restores.
    Exec("insert into SBZB (KJYWRID, WYSBH, BBLB, SDYF, SJYNSE) values (1, 'WY0', '1', '201001', 3.5)");
    ASSERT_TRUE(RecordTableChange(code_, "SBZB", kDjxh, kTax, "SDYF", "201001"));
    ASSERT_GT(ExitUploadModifiyData(), 0);

    Use("inst1");
    store_.ClearRequests();
    Login();
    ASSERT_TRUE(shown_.empty()) << shown_[0];
    ASSERT_EQ(LockPath(), lockPath);  // the login took the lock
    EXPECT_FALSE(store_.IsLocked(kUser, lockPath));

    // The first computer stays open; the second changes a month and closes.
    Use("inst2");
    ChangeWages(p1_);
    confirm_ = false;
    EXPECT_GT(ExitUploadModifiyData(), 0);
    EXPECT_TRUE(asked_.empty()) << asked_[0].second;
    EXPECT_EQ(UploadedPeriods(), std::vector<std::string>{p1_});
    EXPECT_FALSE(store_.IsLocked(kUser, lockPath));
}

// The store stalls the closing's upload: the clerk's cancel ends it at once
// (the request is cancelled, not timed out), nothing is asked again, and the
// data and their pending changes stay as they were on this computer.
TEST_F(CloudPeriodStoreTest, AStalledExitBackupIsCancelledAtOnceAndLeavesTheLocalData) {
    Open("inst1", true);
    FirstBackup();
    const std::string lockPath = LockPath();
    ChangeWages(p2_);
    const std::string data = Dump(), pending = Bookkeeping();
    CancellingView cancelling(store_);
    harrowport::cloud::SetProgressView(&cancelling);
    store_.HoldUploads(true);
    confirm_ = false;
    EXPECT_EQ(ExitUploadModifiyData(), 0);
    EXPECT_EQ(cancelling.cancels, 1);
    const std::string accountLog = testkit::ScratchDir::read(cloudstore::AccountLogFile());
    EXPECT_NE(accountLog.find("[80000007]"), std::string::npos) << accountLog;
    EXPECT_EQ(accountLog.find("[80000002]"), std::string::npos) << accountLog;
    EXPECT_EQ(store_.UploadsHeld(), 1);  // the store never answered it
    EXPECT_TRUE(asked_.empty()) << asked_[0].second;
    EXPECT_TRUE(shown_.empty()) << shown_[0];
    EXPECT_EQ(Dump(), data);
    EXPECT_EQ(Bookkeeping(), pending);
    EXPECT_FALSE(store_.IsLocked(kUser, lockPath));
    store_.HoldUploads(false);
    harrowport::cloud::SetProgressView(&view_);
}

}  // namespace
