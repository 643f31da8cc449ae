// Shared fixture of the settings area's tests: a scratch installation folder
// as the install root, an empty record registry, and a keyed portal database
// registered as "MainAppCon" on demand.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"

namespace settingstest {

inline constexpr const char* kPortalKey = "portal-test-key";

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
        basalt::SetRunAtTavrin(false);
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
