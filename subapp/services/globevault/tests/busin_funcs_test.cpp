// Block deletes and updates of a table in key ranges: the rows they reach,
// one transaction over all ranges, the refusals, and the parameter table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subapp/services/globevault/kjywr_info.h"
#include "subapp/services/globevault/tests/fakes.h"

namespace {

using gvtest::TheWorld;

class BlockTable : public gvtest::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        TheWorld().portalConnection = MakeDatabase(dir.file("portal.db"), "pk");
        Exec("CREATE TABLE BLOCKT (K INTEGER, TAG TEXT)");
        funcs = GV()->GetBusinFuncs();
        ASSERT_TRUE(funcs);
        GV()->GetSysConfig()->SetBlockSize(2000);
    }
    void TearDown() override {
        funcs.reset();
        HubTest::TearDown();
    }
    svc::Ref<svc::IDBMechanism> Con() { return GV()->GetDKDJConnection(); }
    void Exec(const std::string& sql, dormath::Params params = {}) {
        auto cmd = Con()->NewCommand();
        ASSERT_TRUE(cmd->ExecSQL(sql, std::move(params))) << cmd->GetLastError();
    }
    // Rows with these row keys, K equal to the key, TAG "a" for odd keys.
    void Fill(const std::vector<int64_t>& keys) {
        Con()->BeginTrans();
        for (auto k : keys) Exec("INSERT INTO BLOCKT (ROWID, K, TAG) VALUES (?, ?, ?)", {k, k, k % 2 ? "a" : "b"});
        Con()->Commit();
    }
    static std::vector<int64_t> Range(int64_t from, int64_t to) {
        std::vector<int64_t> v;
        for (auto k = from; k <= to; ++k) v.push_back(k);
        return v;
    }
    int64_t Count(const std::string& where = "1=1", dormath::Params params = {}) {
        auto q = Con()->NewQuery();
        EXPECT_TRUE(q->OpenSQL("SELECT count(*) FROM BLOCKT WHERE " + where, std::move(params)));
        return q->GetFields()->GetField(0)->AsInteger();
    }
    svc::Ref<svc::IBusinFuncs> funcs;
};

TEST_F(BlockTable, DeletesEveryMatchingRowAcrossTheRanges) {
    struct Case {
        const char* name;
        std::vector<int64_t> keys;
        std::string where;
        dormath::Params values;
        int64_t left;
    };
    const std::vector<Case> cases = {
        {"keys 1 to 4500 in three ranges", Range(1, 4500), "", {}, 0},
        {"keys 10 and 5000, an empty middle range", {10, 5000}, "", {}, 0},
        {"only the rows of the condition", Range(1, 4500), "TAG=?", {std::string("a")}, 2250},
        {"the condition with a range of keys", Range(1, 4500), "K>? AND K<=?", {int64_t(100), int64_t(4000)}, 600},
        {"an empty table", {}, "", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM BLOCKT");
        Fill(c.keys);
        std::string err = "old";
        EXPECT_TRUE(funcs->BlockDeleteTable("BLOCKT", err, c.where, c.values)) << err;
        EXPECT_EQ(err, "");
        EXPECT_EQ(Count(), c.left);
    }
}

TEST_F(BlockTable, FailedRangeLeavesEveryRowInPlace) {
    Fill(Range(1, 4500));
    // The second range (keys 2002 to 4001) cannot delete key 3000.
    Exec("CREATE TRIGGER BLOCKT_KEEP BEFORE DELETE ON BLOCKT WHEN old.K = 3000 "
         "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    std::string err;
    EXPECT_FALSE(funcs->BlockDeleteTable("BLOCKT", err, ""));
    EXPECT_EQ(err, "分段删除[BLOCKT]表ROWID为[2001-4001]间数据时出错！");
    EXPECT_EQ(Count(), 4500);   // the first range came back too
    EXPECT_FALSE(Con()->InTransaction());
}

TEST_F(BlockTable, JoinsTheCallersTransaction) {
    Fill(Range(1, 10));
    Con()->BeginTrans();
    std::string err;
    EXPECT_TRUE(funcs->BlockDeleteTable("BLOCKT", err, ""));
    EXPECT_TRUE(Con()->InTransaction());   // not committed on the caller's behalf
    Con()->Rollback();
    EXPECT_EQ(Count(), 10);
}

TEST_F(BlockTable, RefusesWhatItCannotRunSafely) {
    Fill(Range(1, 50));
    struct Case {
        const char* name;
        int blockSize;
        std::string table;
        bool update;
        std::string set;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"blank table name", 2000, "  ", false, "", "表名不能为空！"},
        {"table name with SQL", 2000, "BLOCKT; DROP TABLE CSB", false, "", "表名[BLOCKT; DROP TABLE CSB]不合法！"},
        {"block size 0", 0, "BLOCKT", false, "", "分段处理的记录数[0]必须大于零！"},
        {"negative block size", -5, "BLOCKT", true, "TAG=?", "分段处理的记录数[-5]必须大于零！"},
        {"empty set clause", 2000, "BLOCKT", true, " ", "更新字段信息不能为空！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GV()->GetSysConfig()->SetBlockSize(c.blockSize);
        std::string err;
        bool ok = c.update ? funcs->BlockUpdateTable(c.table, c.set, err, "", {std::string("x")})
                           : funcs->BlockDeleteTable(c.table, err, "");
        EXPECT_FALSE(ok);
        EXPECT_EQ(err, c.message);
        EXPECT_EQ(Count(), 50);
        EXPECT_EQ(Count("TAG='x'"), 0);
    }
    EXPECT_TRUE(Con()->TableExists("CSB"));
}

TEST_F(BlockTable, UpdateBindsTheSetValuesBeforeTheCondition) {
    Fill(Range(1, 4500));
    std::string err;
    ASSERT_TRUE(funcs->BlockUpdateTable("BLOCKT", "TAG=?", err, "K>?", {std::string("O'Brien"), int64_t(4000)})) << err;
    EXPECT_EQ(Count("TAG=?", {std::string("O'Brien")}), 500);
    EXPECT_EQ(Count("K<=4000 AND TAG IN ('a','b')"), 4000);
}

TEST_F(BlockTable, ParameterRowIsStoredUpperCaseAndUpdatedInPlace) {
    EXPECT_TRUE(funcs->UpdateDKDJCSB(" nsgl ", "lastmonth", " 202611 ", "备注"));
    EXPECT_TRUE(funcs->UpdateDKDJCSB("NSGL", "LASTMONTH", "202612", ""));
    EXPECT_FALSE(funcs->UpdateDKDJCSB("", "X", "1", ""));
    auto q = Con()->NewQuery();
    ASSERT_TRUE(q->OpenSQL("SELECT CSLX, CSM, CSZ, BZ, count(*) FROM CSB GROUP BY CSLX, CSM"));
    auto f = q->GetFields();
    EXPECT_EQ(f->GetField(0)->AsString(), "NSGL");
    EXPECT_EQ(f->GetField(1)->AsString(), "LASTMONTH");
    EXPECT_EQ(f->GetField(2)->AsString(), "202612");
    EXPECT_EQ(f->GetField(3)->AsString(), "");
    EXPECT_EQ(f->GetField(4)->AsInteger(), 1);
}

TEST_F(BlockTable, NamesCarryTheAgentCode) {
    svc::Ref<globevault::TKjywrInfo> agent(new globevault::TKjywrInfo(true));
    agent->SetKJYWRBM("91310000AAA");
    GV()->SetKjywrInfo(agent.get());
    EXPECT_EQ(funcs->BuildAgentName("NSR_202611_X"), "91310000AAA_202611");
    std::string temp = funcs->GetAgentTempFileName("DR", ".xlsx");
    EXPECT_EQ(temp.rfind(GV()->GetSubAppInfo()->GetTempPath() + "DR_91310000AAA_", 0), 0u) << temp;
    EXPECT_EQ(temp.substr(temp.size() - 5), ".xlsx");
    GV()->SetKjywrInfo(nullptr);
}

}  // namespace
