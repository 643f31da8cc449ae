// The period runs over a fake version store: the first backup with its
// range question, the automatic restore with its candidate periods and
// questions, the manual backup and restore of the ticked rows, and what the
// clerk is told when a run fails or is cancelled.
#include <gtest/gtest.h>

#include <memory>

#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "portal/shell/cloud/cloud_login_check.h"
#include "portal/shell/cloud/cloud_runs.h"
#include "portal/shell/cloud/progress_view.h"
#include "portal/shell/cloud/tests/cloud_fixture.h"

using namespace cloud;
using harrowport::cloud::TRestoreInfo;

namespace {

// Remembers what a run did to the progress display without drawing anything. visible follows the
// latest Show or Hide, while shows only grows, so shows > 0 together with visible == false proves
// that progress appeared and was taken away again.
struct PeriodRunView : harrowport::cloud::ProgressView {
    void Show(int, const std::string&) override {
        visible = true;
        ++shows;
    }
    void Hide() override { visible = false; }
    void Reset() override {}
    void SetRunFlag(bool on) override { flag = on; }
    bool RunFlag() const override { return flag; }
    bool visible = false, flag = false;
    int shows = 0;
};

// Keeps each report as the key, a space and the parameters. Sent() relies on that space to match a
// whole key, so the two must change together.
struct PeriodRunStatistics : orvix::IOrvixEnvUpdate {
    int DataCollection(const std::string&, const std::string&, const std::string& params,
                       const std::string& key) override {
        sent.push_back(key + " " + params);
        return 0;
    }
    std::vector<std::string> sent;
};

// Replaces every question and message of the runs with a recorder. A test sets script_ for what
// the version store holds or fails with, sets confirm_ and startRestore_ for the clerk's answers,
// starts a run, and then reads the recorded calls, questions and texts.
class PeriodRunTest : public cloudtest::CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        basalt::SubAppInfo info;
        info.appCode = "DKDJ";
        basalt::RegisterSubAppInfo(std::move(info));
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 1;
        });
        // confirm_ is read when the question comes, not when the hook is installed, so a test can
        // change the clerk's answer between two runs.
        SetRunConflictDialog([this](int mode, const std::string& text) {
            asked_.emplace_back(mode, text);
            return confirm_;
        });
        RunDialogs d;
        d.firstBackupRange = [this](bool asking) {
            rangeAsks_.push_back(asking);
            return 13;
        };
        d.restoreQuestion = [this](const std::string& from, const std::string& to) {
            restoreQuestions_.push_back(from + "-" + to);
            return startRestore_;
        };
        // Plays a clerk who ticks the first row offered and runs at once. The rows are copied
        // before the tick, so selectionRows_ shows them as they were offered. Without rows nothing
        // is run. The year is passed as 0, so the periods moved have to come from the rows
        // themselves.
        d.periodSelection = [this](bool backup, TRestoreInfoList& rows, PeriodRowsHandler, PeriodRowsHandler onRun) {
            selections_.push_back(backup);
            selectionRows_ = rows;
            if (rows.empty()) return;
            rows[0].checked = true;
            onRun(backup, 0, rows);
        };
        SetRunDialogs(d);
        harrowport::cloud::SetProgressView(&view_);
        statistics_ = std::make_shared<PeriodRunStatistics>();
        orvix::SetOrvixEnvUpdateObject(statistics_);
        InstallCloudRuns();
        bool notRegistered = false;
        std::string message;
        // The runs need a bound cloud record, and this activation provides it.
        // WithNoBoundRecordEveryRunEndsAtOnceShowingNothing takes the record away again to show
        // what happens without one.
        ASSERT_TRUE(CloudIsActive(notRegistered, message, false, 0)) << message;
        // Activation leaves store calls of its own; dropping them lets a test expect exact calls,
        // or none, from the run it starts.
        script_->calls.clear();
    }
    // The hooks capture this, and the progress view is a plain pointer to a member, so all of them
    // are taken out of the global state before the test object goes. The base class is torn down
    // last, mirroring SetUp.
    void TearDown() override {
        SetRunConflictDialog(nullptr);
        SetRunDialogs({});
        SetCloudRuns({});
        harrowport::cloud::SetProgressView(nullptr);
        orvix::SetOrvixEnvUpdateObject(nullptr);
        basalt::SetTextMessagePresenter(nullptr);
        basalt::ClearSubAppInfos();
        CloudFixture::TearDown();
    }
    // The period transfers in order, as "mode:period".
    std::vector<std::string> Transfers() const {
        std::vector<std::string> t;
        // The prefix has 13 characters, so "RestoreDatas:0:202401" becomes "0:202401". Backups and
        // automatic restores both appear with mode 0 and a manual restore with mode 1, so the mode
        // alone doesn't tell which way the data went.
        for (const auto& c : script_->calls)
            if (c.rfind("RestoreDatas:", 0) == 0) t.push_back(c.substr(13));
        return t;
    }
    // True if one report has exactly this key and contains part anywhere after its start. An empty
    // part is found in any text, so leaving it out asks about the key alone.
    bool Sent(const std::string& key, const std::string& part = "") const {
        for (const auto& s : statistics_->sent)
            if (s.rfind(key + " ", 0) == 0 && s.find(part) != std::string::npos) return true;
        return false;
    }
    // Clears what was recorded, not what was set up: the script's months, errors and conflicts
    // stay, as do confirm_, startRestore_ and the recorded selections. A test that runs twice must
    // undo its own settings, or they act on the second run too.
    void Reset() {
        script_->calls.clear();
        shown_.clear();
        asked_.clear();
        rangeAsks_.clear();
        restoreQuestions_.clear();
        statistics_->sent.clear();
    }

    PeriodRunView view_;
    std::shared_ptr<PeriodRunStatistics> statistics_;
    std::vector<std::string> shown_;
    std::vector<std::pair<int, std::string>> asked_;
    bool confirm_ = true;
    std::vector<bool> rangeAsks_;
    std::vector<std::string> restoreQuestions_;
    bool startRestore_ = true;
    std::vector<bool> selections_;
    TRestoreInfoList selectionRows_;
};

// ---- first backup ----------------------------------------------------------

TEST_F(PeriodRunTest, AFirstBackupAsksTheRangeOnlyWhenTheDatabaseHasDataAndNoVersions) {
    struct Case {
        std::vector<std::string> data, versions;
        bool asked;
    } cases[] = {
        {{"202401", "202402"}, {}, true},
        {{"202401", "202402"}, {"202401"}, false},
        {{}, {}, false},
    };
    for (const auto& c : cases) {
        Reset();
        script_->businessMonths = c.data;
        script_->versionMonths = c.versions;
        CloudBackupDatas(true);
        // One entry is expected in each case, including those without a question: the range hook
        // is called every time, and its flag says whether the clerk is to be asked. A missing call
        // would fail here just as a wrong flag would.
        EXPECT_EQ(rangeAsks_, std::vector<bool>{c.asked}) << c.data.size() << " " << c.versions.size();
        // The local periods of the chosen range are sent, the base data last.
        const std::vector<std::string> sent =
            c.data.empty() ? std::vector<std::string>{} : std::vector<std::string>{"0:202401", "0:202402", "0:full"};
        EXPECT_EQ(Transfers(), sent);
        EXPECT_TRUE(shown_.empty());
    }
}

// The months are given newest first and must still go up oldest first. Data is made for a month
// directly before that month is sent, not for all months in advance, and "full" is sent without a
// MakeData call.
TEST_F(PeriodRunTest, AFirstBackupMakesEachPeriodsDataBeforeSendingItAndHidesItsProgress) {
    script_->businessMonths = {"202402", "202401"};
    CloudBackupDatas(true);
    std::vector<std::string> order;
    for (const auto& c : script_->calls)
        if (c.rfind("MakeData:", 0) == 0 || c.rfind("RestoreDatas:", 0) == 0) order.push_back(c);
    EXPECT_EQ(order, (std::vector<std::string>{"MakeData:202401", "RestoreDatas:0:202401", "MakeData:202402",
                                               "RestoreDatas:0:202402", "RestoreDatas:0:full"}));
    EXPECT_GT(view_.shows, 0);
    EXPECT_FALSE(view_.visible);
    EXPECT_EQ(GetCloudDataAccess().periodsDone, (std::vector<std::string>{"202401", "202402", "full"}));
}

TEST_F(PeriodRunTest, AFirstBackupWhoseCloudDiffersAsksOnceAndACancelStopsQuietly) {
    script_->businessMonths = {"202401", "202402"};
    script_->differing = {"202402"};
    confirm_ = false;
    CloudBackupDatas(true);
    ASSERT_EQ(asked_.size(), 1u);
    // Mode 1 is the question of a backup; the restore tests expect 0. The text names the month in
    // the clerk's form, so 202402 has to appear as 2024年02月.
    EXPECT_EQ(asked_[0].first, 1);
    EXPECT_NE(asked_[0].second.find("2024年02月"), std::string::npos);
    EXPECT_TRUE(Transfers().empty());
    EXPECT_TRUE(shown_.empty());
    EXPECT_FALSE(view_.visible);

    // Reset leaves the differing month in place, so the second run meets the same question.
    // Confirmed this time, it sends the two months and the base data, three transfers for one
    // question.
    Reset();
    confirm_ = true;
    CloudBackupDatas(true);
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_EQ(Transfers().size(), 3u);
}

TEST_F(PeriodRunTest, AFailedBackupTellsTheClerkWhy) {
    // The number in brackets chooses the text: 998 gives the connection advice and 88880045 the
    // notice that another environment is backing up. An error without such a number, like the full
    // disk, is appended unchanged to the general text.
    struct Case {
        std::string error;
        const char* shown;
    } cases[] = {
        {"RestoreDatas异常：[998]连接失败",
         "无法连接云备份服务器，可能原因如下：\r\n（1）电脑网络不通（请联网后重试）；\r\n（2）云备份服务器繁忙（可稍后再试）。"},
        {"RestoreDatas异常：[88880045]企业正在备份", "当前企业正通过其它环境备份数据，请稍后重试。"},
        {"磁盘已满", "云功能出现异常：请联系软件服务商。\r\n磁盘已满"},
    };
    script_->businessMonths = {"202401"};
    for (const auto& c : cases) {
        Reset();
        script_->transferError = c.error;
        CloudBackupDatas(true);
        EXPECT_EQ(shown_, std::vector<std::string>{c.shown});
        EXPECT_FALSE(view_.visible);
    }
}

// A month that can't be made ends the whole run: the base data, which would follow the months,
// isn't sent either.
TEST_F(PeriodRunTest, APeriodWhoseDataCannotBeMadeStopsTheBackupBeforeItIsSent) {
    script_->businessMonths = {"202401"};
    script_->makeDataOk = false;
    CloudBackupDatas(true);
    EXPECT_TRUE(Transfers().empty());
    EXPECT_EQ(shown_, std::vector<std::string>{"云功能出现异常：请联系软件服务商。\r\n数据无法生成"});
    EXPECT_FALSE(view_.visible);
}

TEST_F(PeriodRunTest, AFailedDigestCheckIsCountedAndShown) {
    script_->businessMonths = {"202401"};
    script_->digestError = "[998]连接失败";
    CloudBackupDatas(true);
    EXPECT_TRUE(Sent("orvix_ColudException", "获取文件摘要"));
    ASSERT_EQ(shown_.size(), 1u);
    // rfind with position 0 tests that the text starts with this phrase. The digest error lacks
    // the "RestoreDatas异常：" prefix of the transfer errors, yet its 998 must lead to the same
    // advice.
    EXPECT_EQ(shown_[0].rfind("无法连接云备份服务器", 0), 0u);
    EXPECT_TRUE(Transfers().empty());
}

TEST_F(PeriodRunTest, AfterContinuingOnceTheRunsLaterConflictsPassWithoutAQuestion) {
    script_->businessMonths = {"202401", "202402"};
    script_->conflictPeriods = {"202401"};
    CloudBackupDatas(true);
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_EQ(Transfers().size(), 3u);
    EXPECT_TRUE(shown_.empty());
    // Every conflict, asked or not, lets the store overwrite the cloud's copy.
    int overwrites = 0;
    // Each comparison adds 0 or 1. The expected three match the three transfers, though only the
    // first conflict asked the clerk; a run that remembered the answer but skipped the choice for
    // later conflicts would give fewer.
    for (const auto& c : script_->calls) overwrites += c == "Choices:202401,|";
    EXPECT_EQ(overwrites, 3);
}

// The steps build on each other, because VersionChanged writes as well as reads: with no section
// stored it answers true and records the number, so the same question asked again answers false.
TEST_F(PeriodRunTest, TheVersionBufferTellsALoginWhetherAnythingChanged) {
    CloudRecord* record = GetFirstRecord();
    ASSERT_NE(record, nullptr);
    // An id of 0 counts as no change, even though nothing has been stored for the company to
    // compare it with.
    script_->modifyId = 0;
    EXPECT_FALSE(VersionChanged(record));
    script_->modifyId = 7;
    // No section for the company yet: changed, and the section is written.
    EXPECT_TRUE(VersionChanged(record));
    EXPECT_FALSE(VersionChanged(record));
    script_->modifyId = 8;
    EXPECT_TRUE(VersionChanged(record));
    // Saving records id 8, which turns the next answer to false. An empty taxpayer number has no
    // section to write to and is refused below.
    EXPECT_TRUE(SaveVersionBuffer(record->Store().Nsrsbh()));
    EXPECT_FALSE(VersionChanged(record));
    EXPECT_FALSE(SaveVersionBuffer(""));
}

// Both a local month and a differing cloud month are scripted, so a run that went on would have
// work to do and questions to ask. InnerBackup and InnerRestore are also called directly, since
// each must stop by itself and not rely on its caller.
TEST_F(PeriodRunTest, WithNoBoundRecordEveryRunEndsAtOnceShowingNothing) {
    script_->businessMonths = {"202401"};
    script_->differing = {"202401"};
    InvalidateAllRecords();
    CloudBackupDatas(true);
    CloudRestoreDatas(true);
    CheckIsHaveNeedBackup(true, {}, {"202401"});
    EXPECT_FALSE(InnerBackup(false, {"202401", "full"}));
    EXPECT_FALSE(InnerRestore({"202401", "full"}, true));
    EXPECT_TRUE(script_->calls.empty());
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(rangeAsks_.empty());
    EXPECT_TRUE(restoreQuestions_.empty());
    EXPECT_FALSE(view_.visible);
}

// ---- automatic restore -----------------------------------------------------

TEST(CloudRestorePeriods, TheCandidatesWalkBackOverTheYears) {
    // Counts down with both ends included and pads the month to two digits: months(2018, 2, 1)
    // gives 201802, 201801.
    auto months = [](int year, int from, int to) {
        std::vector<std::string> m;
        for (int i = from; i >= to; --i) m.push_back(std::to_string(year) + (i < 10 ? "0" : "") + std::to_string(i));
        return m;
    };
    auto joined = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // A later restore covers fourteen months and a first one thirteen. From February 2018 that is
    // two months of 2018 and twelve of 2017; from December 2018, twelve of 2018 and then 201712
    // and 201711. Each year's own entry stands before its months, and "full" follows the newest
    // year only.
    struct Case {
        bool first;
        int year, month;
        std::vector<std::string> periods;
        std::vector<int> years;
    } cases[] = {
        // The fourteenth month is January 2017: 2016 is listed too.
        {false, 2018, 2, joined({{"2018", "full"}, months(2018, 2, 1), {"2017"}, months(2017, 12, 1), {"2016"}}),
         {2018, 2017, 2016}},
        {true, 2018, 1, joined({{"2018", "full", "201801", "2017"}, months(2017, 12, 1)}), {2018, 2017}},
        {false, 2018, 1, joined({{"2018", "full", "201801", "2017"}, months(2017, 12, 1), {"2016", "201612"}}),
         {2018, 2017, 2016}},
        {false, 2018, 12, joined({{"2018", "full"}, months(2018, 12, 1), {"2017"}, months(2017, 12, 11)}),
         {2018, 2017}},
    };
    for (const auto& c : cases) {
        std::vector<int> years;
        // The call also fills years with the years it listed, newest first, including 2016 in the
        // first case, where that year has no month in the list.
        EXPECT_EQ(RestoreCandidatePeriods(c.first, c.year, c.month, years), c.periods) << c.year << c.month;
        EXPECT_EQ(years, c.years);
    }
}

// The month is taken from the clock, because the candidates are counted back from the current
// month and a fixed one would drop out of them in time.
TEST_F(PeriodRunTest, ALaterRestoreTakesTheNewerCloudPeriodsWithoutAsking) {
    const std::string now = CurrentMonthText();
    script_->versionMonths = {now};
    script_->differing = {now};
    CloudRestoreDatas(false);
    EXPECT_TRUE(restoreQuestions_.empty());
    EXPECT_EQ(Transfers(), std::vector<std::string>{"0:" + now});
    EXPECT_TRUE(Called("OnDealEvent:1"));
    EXPECT_TRUE(Called("OnDealEvent:2"));
    EXPECT_FALSE(view_.visible);
}

TEST_F(PeriodRunTest, AFirstRestoreAsksBeforeItRestoresAndBacksUpWhatOnlyThisComputerHolds) {
    const std::string now = CurrentMonthText();
    // December of the previous year, so 202405 gives 202312. It is never more than twelve months
    // before the current month, whatever day the test runs.
    const std::string lastYear = std::to_string(std::stoi(now.substr(0, 4)) - 1) + "12";
    script_->groupLines = {now + "|2024-01-02 10:00:00|3|"};
    script_->differing = {now};
    script_->businessMonths = {lastYear};
    // Declining the restore must not stop the other half of the run: the month that only this
    // computer holds is still sent, and the base data after it.
    startRestore_ = false;
    CloudRestoreDatas(true);
    EXPECT_EQ(restoreQuestions_, std::vector<std::string>{now + "-" + now});
    // The period the cloud lacks went up; nothing came down.
    EXPECT_EQ(Transfers(), (std::vector<std::string>{"0:" + lastYear, "0:full"}));

    Reset();
    startRestore_ = true;
    // Without local months the second run has nothing to send, so the single transfer expected
    // below can only be the restored month.
    script_->businessMonths.clear();
    CloudRestoreDatas(true);
    EXPECT_EQ(restoreQuestions_.size(), 1u);
    EXPECT_EQ(Transfers(), std::vector<std::string>{"0:" + now});
}

TEST_F(PeriodRunTest, ACancelledRestoreConflictEndsTheRestoreQuietly) {
    const std::string now = CurrentMonthText();
    script_->versionMonths = {now};
    // Changed here and waiting for a restore: both sides changed.
    script_->differing = {now};
    // It takes all three lists to make this conflict: the month differs, waits for a restore and
    // was changed here. The later restore test sets only the versions and the difference, and is
    // not asked.
    script_->pendingRestore = {now};
    script_->changedMonths = {now};
    confirm_ = false;
    EXPECT_NO_THROW(CloudRestoreDatas(false));
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].first, 0);
    EXPECT_TRUE(Transfers().empty());
    EXPECT_TRUE(shown_.empty());
    EXPECT_FALSE(view_.visible);

    // A conflict the store itself asks about ends the same way.
    Reset();
    // With these two lists emptied, the question can only come from the store during the transfer.
    // That second path must also end without an exception or a message.
    script_->changedMonths.clear();
    script_->pendingRestore.clear();
    script_->conflictPeriods = {now};
    EXPECT_NO_THROW(CloudRestoreDatas(false));
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(shown_.empty());
    EXPECT_FALSE(view_.visible);
}

// An automatic restore throws its failure to the caller, while a backup or a manual run shows it
// to the clerk and returns. A cancel is not a failure and doesn't throw, as the test above checks.
TEST_F(PeriodRunTest, AFailedAutomaticRestoreReachesItsCaller) {
    const std::string now = CurrentMonthText();
    script_->versionMonths = {now};
    script_->differing = {now};
    script_->transferError = "RestoreDatas异常：网络中断";
    EXPECT_THROW(CloudRestoreDatas(false), std::runtime_error);
    // A finished restore sends event 2, so it must be missing after a failure. The progress still
    // has to be hidden, although the run is left by an exception.
    EXPECT_FALSE(Called("OnDealEvent:2"));
    EXPECT_FALSE(view_.visible);
}

TEST_F(PeriodRunTest, ALoginAfterOpeningRunsTheRealFirstRestore) {
    const std::string now = CurrentMonthText();
    script_->groupLines = {now + "|2024-01-02 10:00:00|3|"};
    script_->differing = {now};
    startRestore_ = false;
    // Starts from the login check instead of calling the run, so the question appears only if
    // InstallCloudRuns connected the two and the login chose the first restore, the kind that
    // asks.
    CheckCloudRegister(false, false);
    EXPECT_EQ(restoreQuestions_, std::vector<std::string>{now + "-" + now});
}

// ---- manual runs -----------------------------------------------------------

TEST_F(PeriodRunTest, TheYearsRowsSayHowEachPeriodStandsOnTheOtherSide) {
    using R = harrowport::cloud::TRestoreRelation;
    // A backup lists the local months and a restore those in the cloud, so 202403 and 202404 each
    // show up with nothing on the other side. Two cloud backups of 202401 still make one row, and
    // "full" makes none.
    struct Case {
        bool backup;
        std::vector<std::string> local, groups, differing;
        std::vector<std::pair<std::string, int>> rows;
    } cases[] = {
        {true,
         {"202401", "202402", "202403"},
         {"202401|2024-02-01|1|", "202401|2024-03-01|2|", "202402|2024-02-01|1|"},
         {"202402"},
         {{"202401", R::kRelSameAsCloud}, {"202402", R::kRelDiffersFromCloud}, {"202403", R::kRelNoCloudData}}},
        {false,
         {"202401", "202402"},
         {"202401|2024-02-01|1|", "202402|2024-02-01|1|", "202404|2024-05-01|1|", "full|2024-05-01|1|"},
         {"202402"},
         {{"202401", R::kRelSameAsLocal}, {"202402", R::kRelDiffersFromLocal}, {"202404", R::kRelNoLocalData}}},
    };
    for (const auto& c : cases) {
        script_->businessMonths = c.local;
        script_->groupLines = c.groups;
        script_->differing = c.differing;
        TRestoreInfoList rows;
        ASSERT_TRUE(GetMonthsListByYear(c.backup, 2024, rows));
        std::vector<std::pair<std::string, int>> got;
        for (const auto& r : rows) got.emplace_back(r.period, r.relation);
        EXPECT_EQ(got, c.rows) << c.backup;
    }
    // The later of two backups of a period gives its time.
    script_->businessMonths = {"202401"};
    // The newer backup is listed first, so taking whichever line comes last would give the wrong
    // time.
    script_->groupLines = {"202401|2024-03-01|2|", "202401|2024-02-01|1|"};
    TRestoreInfoList rows;
    ASSERT_TRUE(GetMonthsListByYear(true, 2024, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].backupTime, "2024-03-01");
}

TEST_F(PeriodRunTest, AManualRunMovesTheTickedPeriodsAndTheBaseData) {
    struct Case {
        bool backup;
        std::vector<std::string> transfers;
    } cases[] = {
        {true, {"0:202401", "0:full"}},
        // A restore takes the base data first: they bring the company.
        {false, {"1:full", "1:202401"}},
    };
    for (const auto& c : cases) {
        Reset();
        // The rows hold months only; the run adds "full" itself, and 202402 stays behind because
        // it isn't ticked. Relation 3 raises no question in either direction.
        TRestoreInfoList rows{{"202401", "", 3, true}, {"202402", "", 3, false}};
        EXPECT_TRUE(OnBackupOrRestore(c.backup, 2024, rows));
        EXPECT_EQ(Transfers(), c.transfers);
        EXPECT_TRUE(asked_.empty());
        EXPECT_FALSE(view_.visible);
    }
}

// The base data must not go alone: with no month ticked the run stops at the reminder and returns
// false.
TEST_F(PeriodRunTest, AManualRunWithNothingTickedOnlyReminds) {
    struct Case {
        bool backup;
        const char* shown;
    } cases[] = {{true, "请选择需要备份的数据。"}, {false, "请选择需要恢复的数据。"}};
    for (const auto& c : cases) {
        Reset();
        TRestoreInfoList rows{{"202401", "", 3, false}};
        EXPECT_FALSE(OnBackupOrRestore(c.backup, 2024, rows));
        EXPECT_EQ(shown_, std::vector<std::string>{c.shown});
        EXPECT_TRUE(Transfers().empty());
    }
}

TEST_F(PeriodRunTest, TickedPeriodsThatDifferAskFirstAndADeclineMovesNothing) {
    // No difference or conflict is scripted, so the question has to come from the relation in the
    // ticked row: 4 for a backup, asked with mode 1, and 1 for a restore, asked with mode 0.
    struct Case {
        bool backup;
        int relation, mode;
    } cases[] = {{true, 4, 1}, {false, 1, 0}};
    for (const auto& c : cases) {
        Reset();
        confirm_ = false;
        TRestoreInfoList rows{{"202401", "", c.relation, true}};
        EXPECT_FALSE(OnBackupOrRestore(c.backup, 2024, rows));
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].first, c.mode);
        EXPECT_TRUE(Transfers().empty());
        EXPECT_TRUE(shown_.empty());
    }
}

TEST_F(PeriodRunTest, AFailedManualRunTellsTheClerkAndACancelledOneDoesNot) {
    TRestoreInfoList rows{{"202401", "", 3, true}};
    script_->transferError = "RestoreDatas异常：[88880045]企业正在备份";
    EXPECT_FALSE(OnBackupOrRestore(false, 2024, rows));
    EXPECT_EQ(shown_, std::vector<std::string>{"当前企业正通过其它环境备份数据，请稍后重试。"});
    EXPECT_FALSE(view_.visible);

    Reset();
    // Reset keeps the scripted error, and leaving it would let the failure text spoil the check
    // that a cancel shows nothing.
    script_->transferError.clear();
    script_->conflictPeriods = {"202401"};
    confirm_ = false;
    EXPECT_FALSE(OnBackupOrRestore(false, 2024, rows));
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(shown_.empty());
    EXPECT_FALSE(view_.visible);
}

TEST_F(PeriodRunTest, TheSettingsPagesButtonsReachThePeriodSelection) {
    const std::string year = CurrentMonthText().substr(0, 4);
    script_->businessMonths = {year + "01"};
    std::string message;
    // Action 0 opens the selection for a backup and action 1, below, is the restore. The month is
    // January of the current year, the one row offered, which the simulated clerk ticks and runs.
    EXPECT_TRUE(OnCloudSetupAction(0, "", "001", "pw", message)) << message;
    ASSERT_EQ(selections_, std::vector<bool>{true});
    ASSERT_EQ(selectionRows_.size(), 1u);
    EXPECT_EQ(selectionRows_[0].relation, harrowport::cloud::kRelNoCloudData);
    EXPECT_EQ(Transfers(), (std::vector<std::string>{"0:" + year + "01", "0:full"}));
    EXPECT_TRUE(Sent("orvix_CloudManualBRInfo", "手工备份"));

    // Without the period selection installed the clerk is told so.
    Reset();
    SetRunDialogs({});
    // The action counts as handled even without a selection to open: it returns true, and the
    // clerk learns the reason from the message shown.
    EXPECT_TRUE(OnCloudSetupAction(1, "", "001", "pw", message));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].find("尚未接入"), std::string::npos);
}

}  // namespace
