// Version stores of one company wired to a fresh fake cloud store: a scratch
// drive C (machine identity, account log), a copy of the store library and
// installations (program folders) of their own.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "contracts/values/func_params.h"
#include "platform/cloudstore/cloud_account.h"
#include "platform/cloudstore/testing/fake_cloud_store.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/shell/cloud/file_ver_mgnt.h"

namespace cloudtest {

inline constexpr char kTax[] = "91330100TAX0001";
inline constexpr char kDjxh[] = "10013300000001";
inline constexpr char kArea[] = "33";
inline constexpr char kPassword[] = "pw-1";
inline const std::string kUser = "znbf2$33$001$91330100TAX0001$10013300000001";
inline const std::string kStatusUser = "znbf2$33$001$91330100TAX0001$";

class CloudStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        drive_ = dir_.str() + "/drive_c";
        fs::create_directories(drive_);
        ::setenv("CORVANE_DRIVE_C", drive_.c_str(), 1);
        winsys::SetInstallRoot(dir_.str() + "/");
        libFolder_ = dir_.str() + "/CloudBackup/";
        fs::create_directories(libFolder_);
        fs::copy_file(SKYREST_MODULE, libFolder_ + "Skyrest.so");
        store_.WriteClientSettings(libFolder_);
        cloud::TPubDataStore::Instance().Clear();
        cloud::TPubDataStore::Instance().SetClientSettings(libFolder_, "A01");
        AddCompany(R"({"Enabled":"-1"})");
    }
    void TearDown() override {
        cloud::TPubDataStore::Instance().Clear();
        cloud::TPubDataStore::Instance().SetClientSettings("", "");
        ::unsetenv("CORVANE_DRIVE_C");
        winsys::SetInstallRoot("");
    }

    // The company's account; the status query reaches it without the
    // registration number.
    void AddCompany(const std::string& userExtInfo) {
        cloudstore::testing::FakeAccount a;
        a.password = kPassword;
        a.storageKey = "sk-1";
        a.userExtInfo = userExtInfo;
        a.djxh = kDjxh;
        store_.AddAccount(kUser, a);
        store_.AddAccount(kStatusUser, a);
    }

    // A version store of the company in an installation folder of its own,
    // with the withholding sub-application's export configuration unless
    // the sub-application has none.
    std::unique_ptr<cloud::TFileVerMgnt> NewStore(const std::string& installation = "inst1", bool configured = true) {
        std::string root = dir_.str() + "/" + installation + "/";
        std::filesystem::create_directories(root + "Apps/kk/");
        if (configured)
            std::filesystem::copy_file(testkit::DistDir() + "/DKDJ/CloudConfig.xml", root + "Apps/kk/CloudConfig.xml",
                                       std::filesystem::copy_options::overwrite_existing);
        auto s = std::make_unique<cloud::TFileVerMgnt>();
        s->SetMainSysPath(root);
        s->SetAreaCode(kArea);
        s->SetSoftType("ZNBF");
        s->SetNsrsbh(kTax);
        s->SetDjxh(kDjxh);
        s->SetSubSysCode("56");
        s->SetSubSysPath(root + "Apps/kk");
        s->SetPassword(kPassword);
        return s;
    }

    int Count(const std::string& service) const {
        int n = 0;
        for (const auto& s : store_.Services()) n += s == service;
        return n;
    }
    static std::string Msg(const std::string& params) { return portal::GetFuncParamsValue(params, "ResultMsgStr"); }

    testkit::ScratchDir dir_;
    std::string drive_, libFolder_;
    cloudstore::testing::FakeCloudStore store_;
};

}  // namespace cloudtest
