// Shared fixture of the company information tests: the company core's
// scratch installation (company_test_env.h) with "MainAppCon" on the test's
// backend, and companies with both tax rows.
#pragma once
#include <gtest/gtest.h>

#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/tests/company_test_env.h"
#include "portal/modules/companyinfo/company_info_store.h"
#include "portal/schema/testing/portal_backends.h"

namespace companyinfotest {

using keelhub::TCompanyMgr;
using portal_testing::Backend;

class CompanyInfoBoth : public companytest::CompanyEnv, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        CompanyEnv::SetUp();
        if (HasFatalFailure() || GetParam() == Backend::SQLite) return;
        std::string why;
        bool skipped = false;
        portal_testing::PortalDatabase db;
        if (portal_testing::OpenPortalDatabase(Backend::MySQL, dir_.str(), db, why, skipped)) return;
        if (skipped) GTEST_SKIP() << why;
        FAIL() << why;
    }
    // Every later change of the table fails with "locked".
    void LockTable(const std::string& table) {
        if (GetParam() == Backend::MySQL) {
            Exec("CREATE TRIGGER refuse_u BEFORE UPDATE ON " + table +
                 " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'locked'");
        } else {
            Exec("CREATE TRIGGER refuse_u BEFORE UPDATE ON " + table + " BEGIN SELECT RAISE(ABORT, 'locked'); END");
        }
    }
    void ExpectNoOpenTransaction() {
        std::string err;
        EXPECT_TRUE(basalt::DBBeginTrans("MainAppCon", err)) << err;
        basalt::DBRollbackTrans("MainAppCon", err);
    }
    // A company with both tax rows; its QYID.
    std::string CompanyWithRows(const std::string& nsrsbh, const std::string& name) {
        const std::string qyid = AddCompany(nsrsbh, name);
        TCompanyMgr mgr;
        keelhub::TCompanyDSInfo ds{};
        ds.KJYWRBM.Set("KJ001");
        ds.NSRSBH.Set("DS-OLD");
        std::string error;
        EXPECT_TRUE(mgr.SaveCompanyDSInfo(qyid, ds, error)) << error;
        keelhub::TCompanyGSInfo gs{};
        gs.NSRSBH.Set(nsrsbh);
        gs.NSRMC.Set(name);
        gs.KKYH.Set("旧银行");
        EXPECT_TRUE(mgr.SaveCompanyGSInfo(qyid, gs, error)) << error;
        return qyid;
    }
    // The view's save of the company with new texts everywhere.
    keelhub::TCompanyInfoSave EditedSave(const std::string& qyid) {
        keelhub::TCompanyInfoSave save;
        save.qyid = qyid;
        TCompanyMgr mgr;
        EXPECT_TRUE(mgr.ReadCompanyFromAccount(qyid, save.base, &save.ex));
        save.ex.QYMC = "O'Brien 商贸（新）";
        save.base.QYMC.Set(save.ex.QYMC);
        save.base.FDDBRMC.Set("张三");
        save.base.EMAIL.Set("a@b.cn");
        save.base.QYDHHM.Set("0574-1234567");
        save.hasDs = true;
        save.ds.registration = "DS-NEW";
        save.ds.capital = winsys::Currency::ParseOr("12345.6");
        save.ds.listedIndex = 0;
        save.hasGs = true;
        EXPECT_TRUE(mgr.GetCompanyGSInfo(qyid, save.gs));
        save.gs.KKYH.Set("工商银行");
        save.gs.DJZCLX_DM.Set("1' or '");
        return save;
    }
};

}  // namespace companyinfotest
