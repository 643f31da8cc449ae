// A scratch installation with a current company, a registered sub-system
// connection and fake version stores behind the cloud registry.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/basalt/db.h"
#include "platform/basalt/process_data.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/shell/cloud/cloud_state.h"
#include "portal/shell/cloud/tests/fake_version_store.h"

namespace cloudtest {

class CloudFixture : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str() + "/");
        company_.setStringParameter("QYSBH", "91330200AAAA");
        company_.setStringParameter("QYDJXH", "10013302000012345");
        company_.setStringParameter("QYMC", "宁波甲公司");
        company_.setStringParameter("XZQHDM", "330201");
        basalt::SetCompanyInfoVO(&company_);
        std::string error;
        ASSERT_TRUE(basalt::InitADOCon("DKDJ", dir_.file("dkdj.db"), "k", error, true)) << error;
        script_ = std::make_shared<StoreScript>();
        auto s = script_;
        cloud::SetCloudVersionStoreFactory([s] { return std::make_unique<FakeVersionStore>(s); });
    }
    void TearDown() override {
        cloud::ClearCloudRecords();
        cloud::ResetCloudMgntObjectForTests();
        cloud::ClearCloudAccount();
        cloud::GetCloudDataAccess().FbNeedReChkRegister = false;
        cloud::GetCloudDataAccess().lastDjxh.clear();
        cloud::SetCloudVersionStoreFactory(nullptr);
        basalt::CloseAllDBConn();
        basalt::SetCompanyInfoVO(nullptr);
        winsys::SetInstallRoot("");
    }
    bool Called(const std::string& call) const {
        for (const auto& c : script_->calls)
            if (c == call) return true;
        return false;
    }

    testkit::ScratchDir dir_;
    portal::TDataVO company_;
    std::shared_ptr<StoreScript> script_;
};

}  // namespace cloudtest
