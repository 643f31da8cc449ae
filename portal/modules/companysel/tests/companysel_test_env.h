// Shared fixture of the company selection tests: a scratch installation with
// the account component beside the program, a keyed portal database with the
// portal schema as "MainAppCon", an operator's user bag, and helpers that
// register companies the way the guide does.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/common/guide_hook.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/companysel/companysel_login_check.h"
#include "portal/modules/companysel/companysel_outside.h"
#include "portal/schema/portal_schema.h"

namespace companyseltest {

class CompanySelEnv : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str() + "/");
        std::filesystem::create_symlink(QUORLIN_MODULE, dir_.file("Quorlin.so"));
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        basalt::CloseAllDBConn();
        basalt::SetAppVerTypeCode("10");
        basalt::SetTavrinGeneration(0);
        basalt::SetUserInfoVO(&user_);
        basalt::SetCompanyInfoVO(&company_);
        basalt::SetMainFrameDataVO(&frame_);
        winsys::ForceDirectories(dir_.file("Data"));
        std::string err;
        ASSERT_TRUE(basalt::InitADOCon("MainAppCon", dir_.file("Data/portal.db"), "portal-test-key", err, true)) << err;
        ASSERT_TRUE(portal_schema::ApplyOnConnection("MainAppCon", err)) << err;
        keelhub::ReleaseOrvixAccountImp();
        keelhub::ResetEnvironmentCheck();
        keelhub::ClearCompanyCheckExit();
        keelhub::SetCompanySelOutside({});
        user_.setStringParameter("CZY_DM", "admin");
        user_.setStringParameter("CZY_LB", "0");
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return answer_;
        });
    }
    void TearDown() override {
        basalt::SetTextMessagePresenter(nullptr);
        portal::SetShowGuideHook(nullptr);
        keelhub::SetCompanySelOutside({});
        keelhub::ReleaseOrvixAccountImp();
        basalt::CloseAllDBConn();
        basalt::SetUserInfoVO(nullptr);
        basalt::SetCompanyInfoVO(nullptr);
        basalt::SetMainFrameDataVO(nullptr);
        basalt::ClearSubAppInfos();
        basalt::SetTavrinGeneration(0);
        basalt::SetAppVerTypeCode("");
        winsys::SetInstallRoot(oldRoot_);
    }

    // A company registered with the account service and its portal row, as
    // the guide stores it; answers its QYID.
    std::string AddCompany(const std::string& nsrsbh, const std::string& name, const std::string& region = "1100") {
        keelhub::TCompanyMgr mgr;
        keelhub::TUnitInfo unit;
        unit.QYSBH = nsrsbh;
        unit.QYMC = name;
        unit.XZQHDM = region;
        std::string params;
        EXPECT_TRUE(mgr.RegisterUnit(keelhub::TRegisterKind::Company, unit, params, false))
            << params << mgr.ErrorText();
        return unit.QYID;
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
    portal::TDataVO user_, company_, frame_;
    std::vector<std::string> shown_;
    int answer_ = 1;
};

}  // namespace companyseltest
