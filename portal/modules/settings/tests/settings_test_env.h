// Shared fixture of the settings area's tests: a scratch installation folder
// as the install root, an empty record registry, and a keyed portal database
// registered as "MainAppCon" on demand.
#pragma once
#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"

namespace settingstest {

inline constexpr const char* kPortalKey = "portal-test-key";

// A database file with one row, under the key.
inline std::string KeyedDb(const std::string& file, const std::string& key) {
    sqldb::Database db(file, key, true);
    db.ExecScript("CREATE TABLE T(V TEXT); INSERT INTO T VALUES('x');");
    return file;
}

// A backup zip at file holding the given files under the given entry names.
inline std::string BackupZip(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    if (!z) return file;
    for (const auto& [entry, path] : entries)
        zip_file_add(z, entry.c_str(), zip_source_file(z, path.c_str(), 0, -1), ZIP_FL_ENC_UTF_8);
    EXPECT_EQ(zip_close(z), 0);
    return file;
}

class SettingsEnv : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str());
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        basalt::SetMicroPortalInfo(std::nullopt);
        basalt::ClearADOConNamePaths();
        basalt::CloseAllDBConn();
        basalt::SetAppVerTypeCode("");
        basalt::SetTavrinGeneration(0);
    }
    void TearDown() override {
        basalt::CloseAllDBConn();
        basalt::ClearADOConNamePaths();
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        basalt::SetMicroPortalInfo(std::nullopt);
        basalt::SetAppVerTypeCode("");
        winsys::SetInstallRoot(oldRoot_);
    }

    // Creates (or opens) the portal database file and registers it.
    std::string OpenPortalDb(const std::string& name = "portal.db") {
        std::string file = dir_.file("Data/" + name);
        winsys::ForceDirectories(dir_.file("Data"));
        std::string err;
        EXPECT_TRUE(basalt::InitADOCon("MainAppCon", file, kPortalKey, err, true)) << err;
        return file;
    }

    // The key the portal database is under: the one the installation keeps
    // for it (kPortalKey is the built-in key its configuration names).
    std::string PortalFileKey() const {
        return winsys::IniFile(dir_.file("AppComs/Main/Crypt.ini")).ReadString("Keys", "MainAppDBKey", "");
    }

    // Runs SQL on the portal connection, expecting success.
    void Exec(const std::string& sql, const std::vector<sqldb::Value>& params = {}) {
        std::string err;
        auto con = basalt::GetDBConnection("MainAppCon", err);
        ASSERT_TRUE(con) << err;
        auto cmd = con->CreateCommand();
        ASSERT_TRUE(cmd->Execute(sql, params)) << sql << ": " << cmd->LastError();
    }

    std::string Scalar(const std::string& sql, const std::vector<sqldb::Value>& params = {}) {
        std::string err;
        auto con = basalt::GetDBConnection("MainAppCon", err);
        if (!con) return "<no connection>";
        auto q = con->CreateQuery();
        if (!q->Open(sql, params)) return "<error " + q->LastError() + ">";
        if (q->Eof()) return "<no row>";
        return q->Field(0)->AsString();
    }

    testkit::ScratchDir dir_;
    std::string oldRoot_;
};

}  // namespace settingstest
