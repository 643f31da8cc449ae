// Test fixture of the company part: the company manager's installation copy
// (Globevault and Helmforge started through the service library, a fresh
// sub-application database, the scripted platform manager and user
// interface, the fake acceptance server) with the acceptance server's form
// path, the company part's requests in Action.ini, the module's hooks
// emptied and its company manager made anew for each test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/winsys/module.h"
#include "subapp/services/helmforge/tests/company_fixture.h"
#include "subapp/views/rosterdeck/company_mgr.h"
#include "subapp/views/rosterdeck/view_hooks.h"

namespace rostertest {

namespace fs = std::filesystem;

class RosterFixture : public companytest::CompanyFixture {
protected:
    void SetUp() override {
        CompanyFixture::SetUp();
        if (HasFatalFailure()) return;
        {
            std::ofstream ini(root_ + "DKDJ/Action.ini", std::ios::app);
            ini << "[6002]\r\nIsCrypt=0\r\n[6058]\r\nIsCrypt=0\r\nIsCompress=0\r\n[6071]\r\nIsCrypt=0\r\nIsCompress=0\r\n";
        }
        Answer("GetAcceptServerAddress:57",
               server_.Host() + "|" + server_.Path() + "|" + std::to_string(server_.Port()) + "|10");
        // The per-user settings live in the user's data folder.
        fs::create_directories(root_ + "DKDJ/UserData");
        temp_ = scratch_.file("temp") + "/";
        fs::create_directories(temp_);
        globalvars::GetSubAppInfo()->SetTempPath(temp_);
        globalvars::GetBaseFuncs()->SetTempPath(temp_, 1);
        rosterdeck::ViewHooks() = rosterdeck::TViewHooks{};
        rosterdeck::FreeCompanyManager();
    }
    void TearDown() override {
        rosterdeck::ViewHooks() = rosterdeck::TViewHooks{};
        rosterdeck::FreeCompanyManager();
        CompanyFixture::TearDown();
    }

    // What the user interface showed, messages only.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        if (!ui_) return out;
        for (auto& s : ui_->Shown())
            if (s.rfind("message|", 0) == 0) out.push_back(s.substr(8));
        return out;
    }
    // Files left anywhere under the temporary folder.
    std::vector<std::string> TempLeftovers() {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(temp_)) out.push_back(e.path().string());
        return out;
    }
    // A file of the acceptance server's answer enciphered with the
    // installation's data-file key (flag 0, as the company data comes).
    taxfake::ZipEntry Enciphered(const std::string& name, const std::string& plain, int mode = 0) {
        std::string src = scratch_.write("plain.bin", plain), sealed = scratch_.file("sealed.bin");
        auto hub = globalvars::GetGlobalVars();
        EXPECT_TRUE(hub->GetBaseFuncs()->EncryptDataFile(src, sealed, mode, hub->GetDataFileKey()));
        std::ifstream in(sealed, std::ios::binary);
        return {name, std::string(std::istreambuf_iterator<char>(in), {})};
    }
    std::string Deciphered(const std::string& sealed, int mode) {
        std::string src = scratch_.write("sealed.in", sealed), plain = scratch_.file("plain.out");
        auto hub = globalvars::GetGlobalVars();
        if (!hub->GetBaseFuncs()->DecryptDataFile(src, plain, mode, hub->GetDataFileKey())) return {};
        std::ifstream in(plain, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The form requests of an action code the server received.
    std::vector<taxfake::Request> FormRequests(const std::string& code) {
        std::vector<taxfake::Request> out;
        for (auto& r : server_.FormRequests())
            if (r.Field("ACTION_CODE") == code) out.push_back(r);
        return out;
    }
    rosterdeck::TCompanyMgr* Mgr() { return rosterdeck::CompanyManager(); }
    // A value of the system configuration store (SysConfig.dat).
    static void SetSysConfig(const std::string& key, const std::string& value) {
        auto app = globalvars::GetSubAppInfo();
        app->ReadSysConfig("SysConfig", key, "0");   // makes the store on first use
        app->WriteSysConfig("SysConfig", key, value);
    }

    std::string temp_;
};

}  // namespace rostertest
