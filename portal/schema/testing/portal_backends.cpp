// Opening the portal database on either backend for the tests.
#include "portal/schema/testing/portal_backends.h"

#include "platform/basalt/db.h"
#include "platform/testkit/mariadb_server.h"
#include "portal/schema/portal_schema.h"

namespace portal_testing {

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::MySQL ? "MySQL" : "SQLite";
}

bool IsStatementTextError(const std::string& kind, const std::string& error) {
    if (kind == "MYSQL") {
        // Parse errors, unknown columns, tables and functions, mixed
        // collations, wrong argument counts.
        for (const char* code : {"[1064]", "[1054]", "[1146]", "[1305]", "[1267]", "[1271]", "[1582]", "[1583]", "[1630]"})
            if (error.rfind(code, 0) == 0) return true;
        return false;
    }
    for (const char* text : {"syntax error", "no such column", "no such table", "no such function", "unrecognized token",
                             "wrong number of arguments"})
        if (error.find(text) != std::string::npos) return true;
    return false;
}

void FailOnStatementTextErrors() {
    basalt::SetStatementFailureWatch([](const std::string& kind, const std::string& sql, const std::string& error) {
        if (IsStatementTextError(kind, error))
            ADD_FAILURE() << "a statement of the portal that " << kind << " cannot run:\n" << sql << "\n" << error;
    });
}

bool OpenPortalDatabase(Backend backend, const std::string& folder, PortalDatabase& opened, std::string& why,
                        bool& skipped, const std::string& name) {
    skipped = false;
    FailOnStatementTextErrors();
    opened = PortalDatabase{};
    opened.backend = backend;
    if (backend == Backend::SQLite) {
        opened.file = folder + "/portal.db";
        if (!basalt::InitADOCon(name, opened.file, kTestFileKey, why, true)) return false;
    } else {
        testkit::MariaDBServer* server = testkit::MariaDBServer::Shared(why);
        if (!server) {
            skipped = true;
            return false;
        }
        testkit::MariaDBServer::Account a;
        if (!server->NewDatabase(a, why)) return false;
        opened.server.host = a.host;
        opened.server.database = a.database;
        opened.server.user = a.user;
        opened.server.password = a.password;
        if (!basalt::InitMySQLCon(name, opened.server, why)) return false;
    }
    return portal_schema::ApplyOnConnection(name, why);
}

void PortalBackendTest::SetUp() {
    std::string why;
    bool skipped = false;
    if (OpenPortalDatabase(GetParam(), dir_.str(), db_, why, skipped)) return;
    if (skipped) GTEST_SKIP() << why;
    FAIL() << why;
}

void PortalBackendTest::TearDown() { basalt::CloseAllDBConn(); }

}  // namespace portal_testing
