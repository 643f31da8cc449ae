// Tests that must hold on both backends of the portal database run one
// table of cases on each: the keyed SQLite file and a MariaDB server (this
// test program's private one). A test opens "MainAppCon" through
// OpenPortalDatabase in place of InitADOCon, or derives its fixture from
// PortalBackendTest, and is instantiated with BothBackends():
//
//   class OperatorsBoth : public portal_testing::PortalBackendTest {};
//   TEST_P(OperatorsBoth, ...) { ... }
//   INSTANTIATE_TEST_SUITE_P(Both, OperatorsBoth, portal_testing::BothBackends(),
//                            portal_testing::BackendName);
//
// Where the server programs are not installed the MySQL cases skip with
// that message. A statement either backend refuses for its text fails the
// test that ran it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/basalt/db_mysql.h"
#include "platform/testkit/scratch.h"

namespace portal_testing {

enum class Backend { SQLite, MySQL };

inline auto BothBackends() { return ::testing::Values(Backend::SQLite, Backend::MySQL); }
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

// What was opened: the file, or the server's settings (host = its socket).
struct PortalDatabase {
    Backend backend = Backend::SQLite;
    std::string file;
    basalt::MySQLConParams server;
};

inline constexpr const char* kTestFileKey = "portal-test-key";

// Whether the database refused a statement for its text (a syntax it does
// not speak, a column, table or function it does not know), not for the
// data it met.
bool IsStatementTextError(const std::string& kind, const std::string& error);
// From here on, every statement of the process that a database refuses for
// its text fails the running test (OpenPortalDatabase sets this).
void FailOnStatementTextErrors();

// Registers the connection (by default "MainAppCon") on a new, empty
// database of the backend and completes the portal schema there: a keyed
// file "portal.db" in folder, or a new database with a user of its own on
// the private server. False with the reason in why; skipped is set where
// the server cannot run here (the caller skips with why then).
bool OpenPortalDatabase(Backend backend, const std::string& folder, PortalDatabase& opened, std::string& why,
                        bool& skipped, const std::string& name = "MainAppCon");

// A fixture whose SetUp opens "MainAppCon" on the parameter's backend in
// a scratch folder, and whose TearDown forgets every connection.
class PortalBackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    bool OnServer() const { return GetParam() == Backend::MySQL; }

    testkit::ScratchDir dir_;
    PortalDatabase db_;
};

}  // namespace portal_testing
