// A save of a month's rows killed (SIGKILL) at random moments: the month is
// each time either as it was or as the save meant it to be, never between.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "platform/sqldb/installation_key.h"
#include "platform/sqldb/sqldb.h"
#include "subapp/services/tallyforge/tests/tally_mgr_fixture.h"

namespace tallytest {
namespace {

class TaxItemManagerCrash : public TallyMgrTest {
protected:
    static constexpr int kRows = 10000;
    static constexpr int kBefore = 5000;

    // The month as it was: 5,000 rows of 1,000.00.
    void ResetMonth() {
        Exec("DELETE FROM ZCGZXJMXB");
        Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDXM, SDYF, KJYF, CBBZ, QSRQ, ZZRQ, SRE_CJ) "
             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
             "SELECT 7, printf('P%05d', i), '0199', '201812', '201812', 0, '2018-12-01', '2018-12-31', 1000 FROM n",
             {int64_t(kBefore - 1)});
    }
    // What the save means to write: 10,000 rows of 2,000.00, half of them
    // over the rows already there.
    svc::Ref<svc::ITaxItems> Planned() {
        auto items = mgr_->CreateTaxItems();
        for (int i = 0; i < kRows; ++i) {
            svc::Ref<svc::ITaxItem> item;
            EXPECT_EQ(mgr_->NewTaxItem(item, "0199"), 0);
            char id[16];
            std::snprintf(id, sizeof id, "P%05d", i);
            item->SetNSRID(id);
            item->SetSRE_CJ(winsys::Currency::FromInt(2000));
            items->AddTaxItem(item.get());
        }
        return items;
    }
    // Rows of the month and how many carry the new amount, read through a
    // connection of its own (under the key the installation moved the file to).
    std::pair<int, int> MonthState() {
        std::string key;
        EXPECT_TRUE(sqldb::FindConnectionKey("VADIZMainCon", dir.file("dkdj.db"), "k", key));
        sqldb::Database db(dir.file("dkdj.db"), key);
        auto rows = db.Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDYF='201812'");
        auto fresh = db.Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDYF='201812' AND SRE_CJ=2000");
        return {static_cast<int>(std::get<int64_t>(*rows)), static_cast<int>(std::get<int64_t>(*fresh))};
    }
    // Runs the save in a child process; kills it after delay (or lets it end).
    bool SaveInChild(svc::ITaxItems* items, std::chrono::microseconds delay, bool kill) {
        pid_t pid = fork();
        if (pid == 0) {
            int r = mgr_->SaveObjects(items, "SAVETYPE=INSERT;UpdateSBStatus=1;", nullptr);
            _exit(r == 0 ? 0 : 1);
        }
        if (pid < 0) return false;
        if (kill) {
            std::this_thread::sleep_for(delay);
            ::kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return true;
    }
};

TEST_F(TaxItemManagerCrash, KilledSaveLeavesTheMonthAsItWasOrAsItWasToBe) {
    ASSERT_EQ(mgr_->Init(0), 0);
    auto items = Planned();
    // One uninterrupted save gives the span the kills are spread over.
    ResetMonth();
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(SaveInChild(items.get(), {}, false));
    auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(MonthState(), std::make_pair(kRows, kRows));

    std::mt19937 rng(20261214);
    std::uniform_int_distribution<int64_t> when(0, span.count() * 11 / 10);
    int untouched = 0, done = 0;
    for (int round = 0; round < 20; ++round) {
        ResetMonth();
        ASSERT_EQ(MonthState(), std::make_pair(kBefore, 0));
        ASSERT_TRUE(SaveInChild(items.get(), std::chrono::microseconds(when(rng)), true));
        auto state = MonthState();
        bool asItWas = state == std::make_pair(kBefore, 0);
        bool asToBe = state == std::make_pair(kRows, kRows);
        EXPECT_TRUE(asItWas || asToBe) << "round " << round << ": " << state.first << " rows, " << state.second
                                       << " of them new";
        untouched += asItWas;
        done += asToBe;
    }
    RecordProperty("untouched", untouched);
    RecordProperty("done", done);
}

}  // namespace
}  // namespace tallytest
