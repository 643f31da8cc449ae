// Shared fixture of the guide area's tests: a scratch installation with the
// account component and its database, the portal database with the portal
// schema as "MainAppCon", value bags of the test's own, and message boxes
// that are recorded and answered by the test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/guide/guide_params.h"
#include "portal/schema/portal_schema.h"

namespace guidetest {

// Gives each test its own scratch installation and points process-wide state at it: the install
// root, the edition code, three value bags, the MainAppCon connection, the network probe and both
// message presenters. SetUp puts these in place and TearDown takes them back, so a derived fixture
// that overrides either must call this one too. The helpers write settings files into the scratch
// directory and run SQL on MainAppCon. A test sets yesNoAnswer_ before the call it checks and
// reads messages_ or numbered_ afterwards.
class GuideEnv : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the root is changed, because TearDown restores it from here.
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str() + "/");
        std::filesystem::create_symlink(QUORLIN_MODULE, dir_.file("Quorlin.so"));
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        basalt::SetMicroPortalInfo(std::nullopt);
        basalt::CloseAllDBConn();
        basalt::SetAppVerTypeCode("50");
        // The runtime is given the addresses of this fixture's members, so TearDown has to unset
        // them before the object is destroyed.
        basalt::SetUserInfoVO(&user_);
        basalt::SetCompanyInfoVO(&company_);
        basalt::SetMainFrameDataVO(&frame_);
        user_.setStringParameter("CZY_DM", "admin");
        user_.setStringParameter("CZY_LB", "0");
        // The database file lies in this directory, so the directory is made first.
        winsys::ForceDirectories(dir_.file("Data"));
        std::string err;
        // A failed ASSERT leaves SetUp at once; the test body is then skipped, but TearDown still
        // runs.
        ASSERT_TRUE(basalt::InitADOCon("MainAppCon", dir_.file("Data/portal.db"), "portal-test-key", err, true)) << err;
        ASSERT_TRUE(portal_schema::ApplyOnConnection("MainAppCon", err)) << err;
        keelhub::ReleaseOrvixAccountImp();
        keelhub::SetGuideNetworkProbe([] { return true; });
        basalt::SetTextMessagePresenter([this](const std::string& text, int style) {
            messages_.push_back(text);
            // The low four bits of a message box style name its buttons, and 4 means yes/no. A
            // style of 0x24 gives 4 and gets yesNoAnswer_; other button sets get 1, which is OK.
            return (style & 0xF) == 4 ? yesNoAnswer_ : 1;
        });
        basalt::SetMessagePresenter({[this](int no, const std::string&, const std::string& params, int style) {
                                         // Number 12 with parameters "a" is recorded as "12:a",
                                         // and without parameters as "12".
                                         numbered_.push_back(std::to_string(no) + (params.empty() ? "" : ":" + params));
                                         return (style & 0xF) == 4 ? yesNoAnswer_ : 1;
                                     },
                                     nullptr, this});
    }
    void TearDown() override {
        // The same pointer was handed over with the presenter in SetUp and names whose presenter
        // to take back.
        basalt::TakeBackMessagePresenter(this);
        basalt::SetTextMessagePresenter(nullptr);
        keelhub::SetGuideNetworkProbe(nullptr);
        keelhub::ReleaseOrvixAccountImp();
        basalt::CloseAllDBConn();
        basalt::SetUserInfoVO(nullptr);
        basalt::SetCompanyInfoVO(nullptr);
        basalt::SetMainFrameDataVO(nullptr);
        basalt::ClearSubAppInfos();
        basalt::SetAppVerTypeCode("");
        winsys::SetInstallRoot(oldRoot_);
    }

    // A failed ASSERT ends just this helper, not the calling test, which goes on with its next
    // line.
    void Exec(const std::string& sql, const std::vector<sqldb::Value>& params = {}) {
        std::string err;
        auto con = basalt::GetDBConnection("MainAppCon", err);
        ASSERT_TRUE(con) << err;
        auto cmd = con->CreateCommand();
        ASSERT_TRUE(cmd->Execute(sql, params)) << sql << ": " << cmd->LastError();
    }
    // Returns the first column of the first row. ASSERT needs a void function, so failures come
    // back as bracketed texts that show up in the caller's comparison.
    std::string Scalar(const std::string& sql, const std::vector<sqldb::Value>& params = {}) {
        std::string err;
        auto con = basalt::GetDBConnection("MainAppCon", err);
        if (!con) return "<no connection>";
        auto q = con->CreateQuery();
        if (!q->Open(sql, params)) return "<error " + q->LastError() + ">";
        if (q->Eof()) return "<no row>";
        return q->Field(0)->AsString();
    }
    // The portal's system configuration (AppComs/Main/SysConfig.ini), which
    // also holds the individuation settings when no application is set.
    void SysConfig(const std::string& text) { dir_.write("AppComs/Main/SysConfig.ini", text); }
    void Individuation(const std::string& lines) { dir_.write("SysConfig.ini", "[individuation]\r\n" + lines); }
    // Compares whole texts, so part of a message does not match.
    bool Said(const std::string& text) const {
        for (const auto& m : messages_)
            if (m == text) return true;
        return false;
    }

    testkit::ScratchDir dir_;
    std::string oldRoot_;
    portal::TDataVO user_, company_, frame_;
    std::vector<std::string> messages_;
    std::vector<std::string> numbered_;
    int yesNoAnswer_ = 7;  // No
};

}  // namespace guidetest
