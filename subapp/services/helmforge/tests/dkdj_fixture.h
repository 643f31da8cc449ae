// Test fixture of the withholding-system manager: a copy of the laid-out
// installation with the global services and Helmforge started through the
// service library, the hub initialised on its own keyed database with the
// schema, and one current withholding agent.
#pragma once
#include <gtest/gtest.h>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>
#include <string>

#include "contracts/services/dkdj_manager.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/platform_manager.h"
#include "platform/tollbury/host_script.h"
#include "contracts/services/service_factory.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/installation_copy.h"

namespace dkdjtest {

class DKDJInstallation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        scratch_ = new testkit::ScratchDir();
        root_ = svctest::CopyInstallationForGlobalServices(scratch_->path());
        fs::copy(fs::path(svctest::LaidOutInstallation()) / "DKDJ/GSCORE/Helmforge.so",
                 fs::path(root_) / "DKDJ/GSCORE/Helmforge.so", fs::copy_options::overwrite_existing);
        // The per-user settings live in the user's data folder.
        fs::create_directories(fs::path(root_) / "DKDJ/UserData");
        ASSERT_TRUE(winsys::WriteFileAtomic(root_ + "DKDJ/SysConfig.ini", "[SysConfig]\r\nVersion=3.2.100\r\n"));
        ASSERT_TRUE(svcbase::LoadTollbury(root_ + "DKDJ/Tollbury.so"));
        auto f = svcbase::GetServiceFactory();
        ASSERT_TRUE(f->Initialize(root_ + "DKDJ/",
                                  "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Helmforge.dll\n", nullptr))
            << f->GetLastErrorMsg();
    }
    static void TearDownTestSuite() {
        if (auto f = svcbase::GetServiceFactory()) {
            f->UnregisterService(svc::IDKDJManager::kIID);
            f->UnregisterService(svc::IGlobalVars::kIID);
        }
        svcbase::UnloadTollbury();
        winsys::SetInstallRoot("");
        delete scratch_;
        scratch_ = nullptr;
    }

    void SetUp() override {
        auto hub = globalvars::GetGlobalVars();
        ASSERT_EQ(hub->Init("STARTTYPE=1;"), 0) << hub->GetErrorInfo()->GetErrorMsg();
        auto con = hub->GetDKDJConnection();
        con->BeginTrans();
        std::string error;
        bool ok = con->ExecScript(dkdj_schema::CreateScript(), &error);
        if (ok) con->Commit();
        else con->Rollback();
        ASSERT_TRUE(ok) << error;
        for (auto& t : {"PZB", "CSB", "KJYWRXXB", "KJYWRXXBMFB"}) Exec(std::string("DELETE FROM ") + t);
        temp_ = scratch_->file("temp") + "/";
        std::filesystem::remove_all(temp_);
        std::filesystem::create_directories(temp_);
        hub->GetBaseFuncs()->SetTempPath(temp_, 1);
        auto agent = hub->GetKjywrInfo();
        ASSERT_TRUE(agent);
        agent->SetKJYWRID(7);
        agent->SetKJYWRBM("91310000TEST00007X");
    }
    void TearDown() override {
        if (auto p = PlatformScript()) p->SetScripted(false);
        if (auto f = svcbase::GetServiceFactory()) {
            f->UnregisterService(svc::IDKDJManager::kIID);
            f->UnregisterService(svc::IGlobalVars::kIID);
        }
    }

    // The manager as the program reaches it: by GUID through the factory,
    // one instance registered for the process.
    static svc::Ref<svc::IDKDJManager> Manager() {
        auto f = svcbase::GetServiceFactory();
        if (auto found = f->FindService(svc::IDKDJManager::kIID)) return svc::QueryIntf<svc::IDKDJManager>(found);
        svc::Ref<svc::IInterface> obj;
        if (!f->CreateService(svc::GuidKey(svc::IDKDJManager::kIID), svc::IDKDJManager::kIID, obj)) return {};
        f->RegisterService(svc::IDKDJManager::kIID, obj.get());
        return svc::QueryIntf<svc::IDKDJManager>(obj);
    }
    // The portal side's stand-in, answering from a script.
    static svc::Ref<tollbury::IPlatformScript> PlatformScript() {
        svc::Ref<svc::IInterface> obj;
        svcbase::GetServiceFactory()->CreateService(svc::GuidKey(svc::IPlatformManager::kIID),
                                                    svc::IPlatformManager::kIID, obj);
        return svc::QueryIntf<tollbury::IPlatformScript>(obj);
    }
    static svc::Ref<svc::IDBMechanism> Db() { return globalvars::GetDKDJConnection(); }
    static void Exec(const std::string& sql, dormath::Params params = {}) {
        auto cmd = Db()->NewCommand();
        ASSERT_TRUE(cmd->ExecSQL(sql, params)) << sql << ": " << cmd->GetLastError();
    }
    static std::string Scalar(const std::string& sql, dormath::Params params = {}) {
        auto q = Db()->NewQuery();
        if (!q->OpenSQL(sql, params) || q->Eof()) return "<none>";
        return q->GetFields()->GetField(0)->AsString();
    }

    // Files left in the services' temporary folder.
    static std::vector<std::string> TempLeftovers() {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::recursive_directory_iterator(temp_)) out.push_back(e.path().string());
        return out;
    }
    // Writes plain bytes enciphered with the hub's data-file key.
    static void WriteEnciphered(const std::string& target, const std::string& plain) {
        auto hub = globalvars::GetGlobalVars();
        std::string src = scratch_->write("plain.tmp", plain);
        ASSERT_TRUE(hub->GetBaseFuncs()->EncryptDataFile(src, target, 0, hub->GetDataFileKey()));
        std::filesystem::remove(src);
    }
    // A zip of (name, bytes) entries, names taken as they are.
    static std::string MakeZip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string file = scratch_->file(name);
        std::filesystem::remove(file);
        int err = 0;
        zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_TRUE(z);
        for (auto& [n, bytes] : entries) {
            auto* copy = static_cast<char*>(malloc(bytes.size() + 1));
            memcpy(copy, bytes.data(), bytes.size());
            zip_source_t* src = zip_source_buffer(z, copy, bytes.size(), 1);
            EXPECT_GE(zip_file_add(z, n.c_str(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE), 0);
        }
        EXPECT_EQ(zip_close(z), 0);
        return file;
    }

    static inline std::string temp_;
    static inline testkit::ScratchDir* scratch_ = nullptr;
    static inline std::string root_;
};

}  // namespace dkdjtest
