// Shared fixture of the company core's tests: a scratch installation with
// the account component's database, a keyed portal database with the portal
// schema as "MainAppCon", value bags of the test's own, and an account
// service that records the calls it is given (and can be told to refuse one).
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/frame_version.h"
#include "platform/basalt/process_data.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/company/orvix_account_imp.h"
#include "portal/schema/portal_schema.h"

namespace companytest {

// The real account component, with each call counted by name and any call
// refusable with a code of the test's choice.
class RecordingAccount : public keelhub::TOrvixAccountInterfaceImp {
public:
    using TOrvixAccountInterfaceImp::TOrvixAccountInterfaceImp;

    std::map<std::string, int> calls;
    std::map<std::string, int> refuse;  // name -> result to answer instead
    std::vector<std::string> requests;  // "Name:params" of every counted call

#define COMPANYTEST_A(Name)                                                  \
    int Name(std::string& p) override {                                      \
        int code = 0;                                                        \
        if (Record(#Name, p, code)) return code;                             \
        return TOrvixAccountInterfaceImp::Name(p);                           \
    }
#define COMPANYTEST_B(Name)                                                  \
    int Name(std::string& l, std::string& p) override {                      \
        int code = 0;                                                        \
        if (Record(#Name, p, code)) return code;                             \
        return TOrvixAccountInterfaceImp::Name(l, p);                        \
    }
#define COMPANYTEST_C(Name)                                                  \
    int Name(const std::string& k, std::string& l, std::string& p) override { \
        int code = 0;                                                        \
        if (Record(#Name, p, code)) return code;                             \
        return TOrvixAccountInterfaceImp::Name(k, l, p);                     \
    }
    COMPANYTEST_A(AddCompany)
    COMPANYTEST_A(AddAccountCompany)
    COMPANYTEST_A(AddAgentCompany)
    COMPANYTEST_A(AddAgent)
    COMPANYTEST_A(GetCompany)
    COMPANYTEST_A(ChangeCompany)
    COMPANYTEST_A(DelCompany)
    COMPANYTEST_A(ClearCompany)
    COMPANYTEST_A(GetCompanyNum)
    COMPANYTEST_A(ChangeUserInfo)
    COMPANYTEST_A(ChangeAccountInfo)
    COMPANYTEST_A(AddUser)
    COMPANYTEST_A(AddAccounting)
    COMPANYTEST_A(GetAccount)
    COMPANYTEST_A(ChangeAgent)
    COMPANYTEST_A(GetAgent)
    COMPANYTEST_A(AddUserGX)
    COMPANYTEST_A(DelUserGX)
    COMPANYTEST_B(GetCompanyList)
    COMPANYTEST_B(GetAgentList)
    COMPANYTEST_B(GetAccountingList)
    COMPANYTEST_B(GetAccountList)
    COMPANYTEST_C(GetUserList)
    COMPANYTEST_C(GetAgentCompanyList)
    COMPANYTEST_C(GetAccountCompanyList)
#undef COMPANYTEST_A
#undef COMPANYTEST_B
#undef COMPANYTEST_C

    int Count(const std::string& name) const {
        auto it = calls.find(name);
        return it == calls.end() ? 0 : it->second;
    }
    int Total() const {
        int n = 0;
        for (const auto& [name, count] : calls) n += count;
        return n;
    }

private:
    bool Record(const char* name, std::string& params, int& code) {
        ++calls[name];
        requests.push_back(std::string(name) + ":" + params);
        auto it = refuse.find(name);
        if (it == refuse.end()) return false;
        code = it->second;
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", std::string(name) + " 被拒绝");
        return true;
    }
};

class CompanyEnv : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str() + "/");
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        basalt::CloseAllDBConn();
        basalt::SetAppVerTypeCode("10");
        basalt::SetUserInfoVO(&user_);
        basalt::SetCompanyInfoVO(&company_);
        basalt::SetMainFrameDataVO(&frame_);
        dir_.write("AppComs/Main/SysConfig.ini", "[StaticParam]\r\nAreaCode=3302\r\n");
        winsys::ForceDirectories(dir_.file("Data"));
        std::string err;
        ASSERT_TRUE(basalt::InitADOCon("MainAppCon", dir_.file("Data/portal.db"), "portal-test-key", err, true)) << err;
        ASSERT_TRUE(portal_schema::ApplyOnConnection("MainAppCon", err)) << err;
        account_ = std::make_shared<RecordingAccount>(QUORLIN_MODULE);
        std::string params = portal::SetFuncParamsValue("", "DBFileDir", dir_.str() + "/");
        ASSERT_EQ(account_->InitDB(params, "", ""), 0) << params;
        keelhub::SetOrvixAccountImp(account_);
        keelhub::SetCompanyMessageCenter(nullptr);
        keelhub::SetCompanyDeviceHooks({});
        basalt::SetFrameInnerVer(0);
    }
    void TearDown() override {
        keelhub::SetCompanyMessageCenter(nullptr);
        keelhub::ReleaseOrvixAccountImp();
        basalt::CloseAllDBConn();
        basalt::SetUserInfoVO(nullptr);
        basalt::SetCompanyInfoVO(nullptr);
        basalt::SetMainFrameDataVO(nullptr);
        basalt::ClearSubAppInfos();
        basalt::SetAppVerTypeCode("");
        winsys::SetInstallRoot(oldRoot_);
    }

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

    // A company in the account store and its portal row; its QYID.
    std::string AddCompany(const std::string& nsrsbh, const std::string& name, const std::string& region = "330201",
                           const std::string& taxOffice = "13302000000") {
        keelhub::TUnitInfo unit;
        unit.QYSBH = nsrsbh;
        unit.QYMC = name;
        unit.XZQHDM = region;
        unit.SSSWJG = taxOffice;
        std::string params;
        keelhub::TCompanyMgr mgr;
        EXPECT_TRUE(mgr.RegisterUnit(keelhub::TRegisterKind::Company, unit, params, false)) << mgr.ErrorText();
        return unit.QYID;
    }
    // The account store's company of that tax number ("" when none).
    std::string AccountCompanyName(const std::string& qyid) {
        std::string p = portal::SetFuncParamsValue("", "qyid", qyid);
        if (account_->TOrvixAccountInterfaceImp::GetCompany(p) != 0) return "<none>";
        return portal::GetFuncParamsValue(p, "qymc");
    }

    testkit::ScratchDir dir_;
    std::string oldRoot_;
    portal::TDataVO user_, company_, frame_;
    std::shared_ptr<RecordingAccount> account_;
};

}  // namespace companytest
