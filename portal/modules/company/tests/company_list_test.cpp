// The company lists: loading by edition and role, filters, the server's
// login list, the sub-applications' extra columns, the agency objects, and
// the column readers that take their names from the tables' own lists.
#include <nlohmann/json.hpp>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_data.h"
#include "portal/modules/company/company_list_mgr.h"
#include "portal/modules/company/company_othinfo_mgr.h"
#include "portal/modules/company/tests/company_test_env.h"

namespace {

using companytest::CompanyEnv;
using keelhub::TCompanyListMgr;

class CompanyListTest : public CompanyEnv {
protected:
    // A company of the account store only (no portal row).
    std::string AccountCompany(const std::string& nsrsbh, const std::string& name) {
        std::string p = portal::SetFuncParamsValue("", "nsrsbh", nsrsbh);
        p = portal::SetFuncParamsValue(p, "qymc", name);
        p = portal::SetFuncParamsValue(p, "qyType", "10");
        EXPECT_EQ(account_->TOrvixAccountInterfaceImp::AddCompany(p), 0) << p;
        return portal::GetFuncParamsValue(p, "QyID");
    }
};

TEST_F(CompanyListTest, SingleCompanyEditionListsTheFirstCompanyOnly) {
    AccountCompany("A001", "甲");
    AccountCompany("A002", "乙");
    TCompanyListMgr list("admin", "0", "", true, false, true);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItem(0)->main.base.QYSBH.Get(), "A001");
    EXPECT_EQ(list.GetItem(1), nullptr);

    basalt::SetAppVerTypeCode("50");
    TCompanyListMgr all("admin", "0", "", true, true, true);
    EXPECT_EQ(all.GetCount(), 2);
}

TEST_F(CompanyListTest, LongNamesAreCutAndNamelessNumbersLeftOut) {
    basalt::SetAppVerTypeCode("50");
    std::string name;
    for (int i = 0; i < 45; ++i) name += "企";  // 90 GBK bytes
    AccountCompany("B001", name);
    AccountCompany("B002", "O'Neil 商贸");
    TCompanyListMgr list("admin", "0", "", true, false, true);
    ASSERT_EQ(list.GetCount(), 2);
    std::string expected;
    for (int i = 0; i < 39; ++i) expected += "企";
    EXPECT_EQ(list.GetItem(0)->main.base.QYMC.Get(), expected);
    EXPECT_EQ(list.GetItem(1)->main.base.QYMC.Get(), "O'Neil 商贸");
}

TEST_F(CompanyListTest, OperatorRoleWithoutGrantsSeesNoCompanyButGrantedOnesSeeTheirs) {
    basalt::SetAppVerTypeCode("50");
    const std::string a = AccountCompany("C001", "甲");
    AccountCompany("C002", "乙");
    TCompanyListMgr none("clerk", "R1", "", true, false, true);
    EXPECT_EQ(none.GetCount(), 0);

    Exec("INSERT INTO Orvix_QYKZXX(QYID, QYSBH, QYMC) VALUES(?, 'C001', '甲')", {a});
    Exec("INSERT INTO Orvix_PRMSMAP(DYDM, PRMS_TYPE, KZDM) VALUES('C001', '10', ?)", {a});
    Exec("INSERT INTO Orvix_ROLEPRMS(JS_DM, PRMS_DM) VALUES('R1', last_insert_rowid())");
    TCompanyListMgr granted("clerk", "R1", "", true, false, true);
    ASSERT_EQ(granted.GetCount(), 1);
    EXPECT_EQ(granted.GetItem(0)->main.base.QYID.Get(), a);
    // A role code with an apostrophe is a value like any other.
    TCompanyListMgr odd("clerk", "R1' OR '1'='1", "", true, false, true);
    EXPECT_EQ(odd.GetCount(), 0);
}

TEST_F(CompanyListTest, FiltersIgnoreCaseAndSkipTheExcludedCompany) {
    basalt::SetAppVerTypeCode("50");
    const std::string a = AccountCompany("91ABC001", "宁波甲");
    const std::string b = AccountCompany("91ABC002", "宁波乙");
    AccountCompany("92XYZ003", "杭州丙");
    TCompanyListMgr list("admin", "0", "", true, false, true);
    ASSERT_EQ(list.GetCount(), 3);
    std::vector<portal::TCompanyMainInfo> found;
    ASSERT_TRUE(list.FilterCompanies(found, " abc ", "", "宁波"));
    EXPECT_EQ(found.size(), 2u);
    ASSERT_TRUE(list.FilterCompanies(found, "abc", a, ""));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].base.QYID.Get(), b);
    std::vector<portal::TCompanyAllInfo*> rows;
    ASSERT_TRUE(list.QueryCompanies(&rows, "", "", "杭州"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(list.QueryCompanies(nullptr, "", "", ""));

    list.RemoveCompany(winsys::AsciiLower(b));
    EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(CompanyListTest, CompanyCountFallsBackToZero) {
    AccountCompany("D001", "甲");
    AccountCompany("D002", "乙");
    TCompanyListMgr list("admin", "0", "", false, false, true);
    EXPECT_EQ(list.GetCompanyCount(false, ""), 2);
    account_->refuse["GetCompanyNum"] = 5;
    EXPECT_EQ(list.GetCompanyCount(false, ""), 0);
}

TEST_F(CompanyListTest, ServerListComesFromTheFrameOrTheLoginFile) {
    {
        keelhub::TCompanySvrListMgr empty;
        EXPECT_EQ(empty.GetCount(), 0);
        EXPECT_EQ(empty.GetCompanyCount(false, ""), 0);
    }
    dir_.write("Data/loginQylist.json", R"([{"sQYSBH":"F001","sQYMC":"文件企业"}])");
    {
        keelhub::TCompanySvrListMgr fromFile;
        ASSERT_EQ(fromFile.GetCount(), 1);
        EXPECT_EQ(fromFile.GetItem(0)->main.base.QYMC.Get(), "文件企业");
    }
    frame_.setStringParameter("onLineLoinQyList", R"([{"sQYSBH":"S001","sQYMC":"甲"},{"sQYSBH":"S002","sQYMC":"乙"}])");
    keelhub::TCompanySvrListMgr fromFrame;
    EXPECT_EQ(fromFrame.GetCompanyCount(false, ""), 2);
    EXPECT_EQ(fromFrame.GetItem(1)->main.base.QYSBH.Get(), "S002");
}

TEST_F(CompanyListTest, ExtraColumnsComeFromTakingPartSubApplications) {
    auto subApp = [&](const std::string& code, const std::string& cplb, const std::string& caps) {
        basalt::SubAppInfo info;
        info.appCode = code;
        basalt::RegisterSubAppInfo(std::move(info));
        basalt::SetSubAppPath(code, dir_.file(code) + "/");
        // Configuration files are GBK.
        dir_.write(code + "/SysConfig.ini", winsys::Utf8ToGbk("[logininfo]\r\nneed=1\r\ncplb=" + cplb + "\r\ncap=" + caps +
                                                "\r\nwidth=60|70|80\r\ndefault=d1|d2|d3\r\ndllname=none.so\r\n"
                                                "funcname=GetInfo\r\nqysbhwidth=150\r\n"));
    };
    subApp("A1", "|10|50|", "甲|乙|丙");
    subApp("A2", "|10|50|", "丁|戊|己");
    basalt::SetAppVerTypeCode("50");
    keelhub::TCompanyOthinfoMgr mgr;
    ASSERT_EQ(mgr.BusinessArr().size(), 2u);
    EXPECT_EQ(mgr.BusinessArr()[1].firstIndex, 3);
    EXPECT_EQ(mgr.BusinessArr()[1].columnCount, 3);
    ASSERT_EQ(mgr.Columns().size(), 5u);
    EXPECT_EQ(mgr.Columns()[4].caption, "戊");
    EXPECT_EQ(mgr.Columns()[4].width, 70);
    auto columns = mgr.ApplyColumns(true);
    ASSERT_EQ(columns.size(), 8u);
    EXPECT_EQ(columns[0].caption, "序号");
    EXPECT_EQ(columns[1].width, 150);
    EXPECT_EQ(columns[2].width, 250);

    // A missing library leaves the defaults in the list's records.
    AccountCompany("E001", "甲");
    TCompanyListMgr list("admin", "0", "", true, false, true);
    list.ProcessOtherInfo(&mgr);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItem(0)->OtherInfo[0].Get(), "d1");
    EXPECT_EQ(list.GetItem(0)->OtherInfo[4].Get(), "d2");

    basalt::SetAppVerTypeCode("100");
    keelhub::TCompanyOthinfoMgr agency;
    EXPECT_TRUE(agency.Columns().empty());
    EXPECT_TRUE(agency.ApplyColumns(true).empty());
}

TEST_F(CompanyListTest, AgencyTaxOfficeSurvivesASaveAndLoad) {
    std::string p = "nsrsbh=AG01;qymc=代理机构;";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::AddAgent(p), 0);
    const std::string id = portal::GetFuncParamsValue(p, "QyID");
    keelhub::TAgentImp agency(id);
    EXPECT_EQ(agency.GetCode(), "AG01");
    agency.SetTaxOffice("13302110000");
    agency.SetName("O'Neil 代理");
    agency.Save();
    std::string sent;
    for (const auto& r : account_->requests)
        if (r.rfind("ChangeAgent:", 0) == 0) sent = r.substr(12);
    EXPECT_EQ(portal::GetFuncParamsValue(sent, "ssgsswjgdm"), "13302110000");
    EXPECT_EQ(portal::GetFuncParamsValue(sent, "ssgsswjgmc"), "");
    EXPECT_EQ(basalt::GetgsAgencyInfo(), "O'Neil 代理");
}

// Both main entities are loaded at a login; the status line's agency is
// the one the edition works for, whichever was loaded last.
TEST_F(CompanyListTest, TheEditionsMainEntityIsTheOneNamedAsTheAgency) {
    std::string agent = "nsrsbh=91330200MA2AG0001X;qymc=联合税务代理;";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::AddAgent(agent), 0) << agent;
    std::string person = portal::SetFuncParamsValue("", "xm", "王会计");
    person = portal::SetFuncParamsValue(person, "mobile", "13800000001");
    person = portal::SetFuncParamsValue(person, "IDCard", "110101199001010011");
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::AddAccounting(person), 0) << person;
    const std::string agencyID = portal::GetFuncParamsValue(agent, "QyID");
    const std::string personID = portal::GetFuncParamsValue(person, "userID");
    ASSERT_FALSE(personID.empty()) << person;
    const struct {
        const char* edition;
        std::string mainID;
        const char* named;
    } cases[] = {{"100", agencyID, "联合税务代理"}, {"50", personID, "王会计"}, {"100", agencyID, "联合税务代理"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        user_.setStringParameter("MAINID", c.mainID);
        basalt::SetgsAgencyInfo("");
        basalt::SetgbAgencyVerExist(false);
        basalt::SetAppVerTypeCode(c.edition);
        ASSERT_TRUE(keelhub::TCompanyMgr().SetGlobalMainInfo());
        EXPECT_EQ(basalt::GetgsAgencyInfo(), c.named);
        EXPECT_TRUE(basalt::GetgbAgencyVerExist());
    }
    basalt::SetgbAgencyVerExist(false);
}

TEST_F(CompanyListTest, ColumnReadersRefuseNamesOutsideTheTable) {
    const std::string qyid = AddCompany("G001", "甲");
    Exec("UPDATE Orvix_QYKZXX SET SHXYDM='91G001' WHERE QYID=?", {qyid});
    EXPECT_EQ(keelhub::GetCompanyKzColumn(nullptr, qyid, "SHXYDM"), "91G001");
    EXPECT_EQ(keelhub::GetCompanyKzColumn(nullptr, qyid, "QYMC FROM Orvix_QYKZXX --"), "");
    EXPECT_EQ(keelhub::GetCompanyKzColumn(nullptr, qyid, "NOSUCH"), "");

    Exec("INSERT INTO Orvix_QYGSXX(QYID, NSRSBH, SWDJRQ) VALUES(?, 'G001', '2020-01-01')", {qyid});
    EXPECT_EQ(keelhub::GetCompanySWDJRQ(nullptr, "G001"), "2020-01-01");
    EXPECT_EQ(keelhub::GetCompanyGsColumnByNsrsbh(nullptr, "G001", "swdjrq"), "2020-01-01");
    EXPECT_EQ(keelhub::GetCompanyGsColumnByNsrsbh(nullptr, "G001", "SWDJRQ] FROM Orvix_QYGSXX --"), "");
    EXPECT_EQ(keelhub::GetCompanyGsColumnByNsrsbh(nullptr, "x' OR '1'='1", "SWDJRQ"), "");
}

TEST_F(CompanyListTest, IndustryFallsThroughToTheLocalTaxRow) {
    const std::string qyid = AddCompany("H001", "甲");
    Exec("UPDATE Orvix_QYKZXX SET HYDM='K1', HYMC='基础' WHERE QYID=?", {qyid});
    std::string code, name;
    keelhub::GetCompanyIndustry(nullptr, qyid, code, name);
    EXPECT_EQ(code + "|" + name, "K1|基础");
    Exec("INSERT INTO Orvix_QYGSXX(QYID, NSRSBH, SSHY) VALUES(?, 'H001', '')", {qyid});
    Exec("INSERT INTO Orvix_QYDSXX(QYID, HY, HYMC) VALUES(?, 'D1', '地税行业')", {qyid});
    keelhub::GetCompanyIndustry(nullptr, qyid, code, name);
    EXPECT_EQ(code + "|" + name, "D1|地税行业");
}

TEST_F(CompanyListTest, AccountMainIdNeedsAnIdAndKeepsAnExistingOneInTheSingleEdition) {
    user_.setStringParameter("CZY_DM", "admin");
    EXPECT_FALSE(keelhub::SetAccountMainID(""));
    EXPECT_EQ(account_->Total(), 0);
    ASSERT_TRUE(keelhub::SetAccountMainID("101"));
    EXPECT_EQ(user_.getStringParameter("MainID", ""), "101");
    ASSERT_TRUE(keelhub::SetAccountMainID("202"));
    std::string p = "account=admin;";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::GetAccount(p), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(p, "mainID"), "101");
}

}  // namespace
