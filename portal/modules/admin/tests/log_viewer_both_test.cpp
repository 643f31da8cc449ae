// The log viewer's filters on both backends of the portal database (the
// keyed file and a MariaDB server): one seeded log and one table of
// conditions give the same rows, in the same order, on each.
#include <gtest/gtest.h>

#include "portal/common/date_time.h"
#include "portal/modules/admin/log_store.h"
#include "portal/modules/admin/tests/admin_both_env.h"

namespace {

// Seeds six log rows into the backend named by the test parameter and runs one table of conditions
// over them through LoadLogs. Each condition starts from 1 to 3 March and may narrow it by
// operator, type, level or sub-system; an empty field does not filter. The messages are all
// different, so they are enough to tell which rows came back.
class LogViewerBoth : public admintest::AdminBothEnv {
protected:
    void SetUp() override {
        AdminBothEnv::SetUp();
        // A skip or failure in the base's SetUp returns from that function only, so without this
        // test the seeding would go on with no server database open.
        if (IsSkipped() || HasFatalFailure()) return;
        user_.setStringParameter("CZY_DM", "admin");
        // The times sit on the edges of the range: 28 February 23:59:59 and 4 March 00:00:00 must
        // stay out, 1 March 00:00:00 and 3 March 23:59:59 must come in.
        struct Row {
            double time;
            const char *czy, *type, *level, *subsystem, *message;
        } rows[] = {
            {portal::EncodeDateTime(2026, 2, 28, 23, 59, 59), "admin", "0", "3", "门户", "before the range"},
            {portal::EncodeDateTime(2026, 3, 1, 0, 0, 0), "admin", "1", "6", "门户", "first moment"},
            {portal::EncodeDateTime(2026, 3, 2, 12, 0, 0), "O'Brien", "1", "6", "门户", "新增O'Brien用户。"},
            {portal::EncodeDateTime(2026, 3, 2, 13, 0, 0), "张三", "1", "6", "扣缴", "张三的操作"},
            {portal::EncodeDateTime(2026, 3, 3, 23, 59, 59), "admin", "0", "4", "门户", "last second <b> & more"},
            {portal::EncodeDateTime(2026, 3, 4, 0, 0, 0), "admin", "0", "7", "门户", "after the range"},
        };
        for (const Row& r : rows) ASSERT_TRUE(keelhub::WriteLogRow(r.time, r.czy, r.type, r.level, r.subsystem, r.message));
    }
};

TEST_P(LogViewerBoth, FiltersGiveTheSameRowsOnEitherBackend) {
    struct Case {
        const char* what;
        std::string czy, type, level, subsystem;
        std::vector<std::string> messages;  // newest first
    } cases[] = {
        {"the whole range, its last second included", "", "", "", "",
         {"last second <b> & more", "张三的操作", "新增O'Brien用户。", "first moment"}},
        {"operator O'Brien", "O'Brien", "", "", "", {"新增O'Brien用户。"}},
        {"operator with a Chinese name", "张三", "", "", "", {"张三的操作"}},
        {"operator that closes the quote", "x' OR '1'='1", "", "", "", {}},
        {"operation log", "", "1", "", "", {"张三的操作", "新增O'Brien用户。", "first moment"}},
        {"system log at level warning", "", "0", "4", "", {"last second <b> & more"}},
        {"sub-system", "", "", "", "扣缴", {"张三的操作"}},
    };
    for (const Case& c : cases) {
        // A fresh condition for each case keeps an earlier case's filter from narrowing the next.
        keelhub::TLogCondition cond = keelhub::DayRange(2026, 3, 1, 2026, 3, 3);
        cond.operatorCode = c.czy;
        cond.logType = c.type;
        cond.level = c.level;
        cond.subsystem = c.subsystem;
        keelhub::TLoginfoList list;
        std::string error;
        ASSERT_TRUE(keelhub::LoadLogs(cond, list, error)) << c.what << ": " << error;
        std::vector<std::string> messages;
        for (const auto& e : list) messages.push_back(e.message);
        // Comparing vectors checks the order too, so a backend that gives the right rows in
        // another order fails.
        EXPECT_EQ(messages, c.messages) << c.what;
    }
}

// Each backend gets its own named run, and a machine that cannot run the server skips the MySQL
// one.
INSTANTIATE_TEST_SUITE_P(Both, LogViewerBoth, portal_testing::BothBackends(), portal_testing::BackendName);

}  // namespace
