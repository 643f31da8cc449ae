// Shared fixture of the company information tests: the company core's
// scratch installation (company_test_env.h) with "MainAppCon" on the test's
// backend, and companies with both tax rows.
#pragma once
#include <gtest/gtest.h>

#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/tests/company_both_env.h"
#include "portal/modules/companyinfo/company_info_store.h"

namespace companyinfotest {

using keelhub::TCompanyMgr;
using portal_testing::Backend;

class CompanyInfoBoth : public companytest::CompanyBothEnv {
protected:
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
