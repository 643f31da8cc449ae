// The company selection after the login: which company each edition takes,
// when the form "单位选择" opens and what it lists, the failures with their
// coded texts, and the current company's information.
#include <cstring>

#include "portal/modules/companysel/companysel_form.h"
#include "portal/modules/companysel/companysel_select.h"
#include "portal/modules/companysel/tests/companysel_test_env.h"

using namespace keelhub;

namespace {

class CompanySelectTest : public companyseltest::CompanySelEnv {
protected:
    std::string Params(const std::string& extra = "") {
        return "CZY_DM=admin;CZY_LB=0;pamIsFirst=1;" + extra;
    }
    // The rows the open selection form lists (tax number, name).
    static std::vector<std::pair<std::string, std::string>> RowsOf(Tfrm_CompanySelect* form) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < form->vstCompList->topLevelItemCount(); ++i)
            rows.push_back({form->vstCompList->topLevelItem(i)->text(0).toStdString(),
                            form->vstCompList->topLevelItem(i)->text(1).toStdString()});
        return rows;
    }
};

TEST_F(CompanySelectTest, MultiCompanyEditionListsBothCompaniesInTheFormAndTakesTheChosenOne) {
    basalt::SetAppVerTypeCode("50");
    AddCompany("91110000000000001A", "甲公司");
    const std::string second = AddCompany("91110000000000002B", "O'Neil 商贸");
    std::vector<std::pair<std::string, std::string>> listed;
    std::string title;
    testkit::OnModal<Tfrm_CompanySelect>([&](Tfrm_CompanySelect* form) {
        title = form->SysTitle().toStdString();
        listed = RowsOf(form);
        form->vstCompList->setCurrentItem(form->vstCompList->topLevelItem(1));
        form->vstCompList->topLevelItem(1)->setSelected(true);
        form->sBtnConfirmClick();
    });
    std::string params = Params();
    EXPECT_TRUE(LoadSelectCompanyFormRun(params)) << params;
    EXPECT_EQ(title, "单位选择");
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{{"91110000000000001A", "甲公司"},
                                                                        {"91110000000000002B", "O'Neil 商贸"}}));
    EXPECT_EQ(portal::GetFuncParamsValue(params, "QYID"), second);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "QYSBH"), "91110000000000002B");
    EXPECT_FALSE(portal::GetFuncParamsValue(params, "LoadSelectCompanyTime").empty());
}

TEST_F(CompanySelectTest, SingleCompanyEditionTakesTheFirstCompanyWithoutTheForm) {
    basalt::SetAppVerTypeCode("10");
    const std::string first = AddCompany("91110000000000001A", "甲公司");
    AddCompany("91110000000000002B", "乙公司");
    AddCompany("91110000000000003C", "丙公司");
    SetCompanySelectFormHook([](Tfrm_CompanySelect* form) {
        ADD_FAILURE() << "the selection form opened";
        form->reject();
    });
    std::string params = Params();
    EXPECT_TRUE(LoadSelectCompanyFormRun(params)) << params;
    SetCompanySelectFormHook(nullptr);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "QYID"), first);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "QYSBH"), "91110000000000001A");
}

TEST_F(CompanySelectTest, FailuresGiveTheirCodedTexts) {
    basalt::SetAppVerTypeCode("50");
    AddCompany("91110000000000001A", "甲公司");
    struct Case {
        const char* name;
        std::string params;
        const char* text;
    } cases[] = {
        {"unknown tax number, direct login", Params("pamQysbh=99999999999999999X;pamtraceNsrsbh=0;"),
         "[70019509]所登录企业不存在。"},
        {"unknown tax number, no trace flag", Params("pamQysbh=99999999999999999X;"), "[70019509]所登录企业不存在。"},
        {"no operator kind", "CZY_DM=admin;pamIsFirst=1;",
         "[70019503]选择对应企业失败：无法获取到操作员名称或操作员类别。"},
        {"no operator", "CZY_LB=0;pamIsFirst=1;", "[70019503]选择对应企业失败：无法获取到操作员名称或操作员类别。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string params = c.params;
        EXPECT_FALSE(LoadSelectCompanyFormRun(params));
        EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), c.text);
        EXPECT_TRUE(portal::GetFuncParamsValue(params, "QYID").empty());
    }
}

TEST_F(CompanySelectTest, DirectLoginTakesTheGivenTaxNumberAndATracedOnePreselectsItsRow) {
    basalt::SetAppVerTypeCode("50");
    AddCompany("91110000000000001A", "甲公司");
    const std::string second = AddCompany("91110000000000002B", "乙公司");
    std::string params = Params("pamQysbh=91110000000000002B;pamtraceNsrsbh=0;");
    EXPECT_TRUE(LoadSelectCompanyFormRun(params)) << params;
    EXPECT_EQ(portal::GetFuncParamsValue(params, "QYID"), second);

    // Traced: the form opens with that row selected; confirming takes it.
    std::string selected;
    testkit::OnModal<Tfrm_CompanySelect>([&](Tfrm_CompanySelect* form) {
        ASSERT_NE(form->vstCompList->currentItem(), nullptr);
        selected = form->vstCompList->currentItem()->text(0).toStdString();
        form->sBtnConfirmClick();
    });
    params = Params("pamQysbh=91110000000000002b;pamtraceNsrsbh=1;");
    EXPECT_TRUE(LoadSelectCompanyFormRun(params)) << params;
    EXPECT_EQ(selected, "91110000000000002B");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "QYID"), second);
}

TEST_F(CompanySelectTest, NoCompanyAnswersTrueWithoutACompanyAndACancelledFormFalse) {
    basalt::SetAppVerTypeCode("50");
    std::string params = Params();
    EXPECT_TRUE(LoadSelectCompanyFormRun(params));
    EXPECT_TRUE(portal::GetFuncParamsValue(params, "QYID").empty());

    AddCompany("91110000000000001A", "甲公司");
    AddCompany("91110000000000002B", "乙公司");
    testkit::OnModal<Tfrm_CompanySelect>([](Tfrm_CompanySelect* w) { w->reject(); });
    params = Params();
    EXPECT_FALSE(LoadSelectCompanyFormRun(params));
    EXPECT_TRUE(portal::GetFuncParamsValue(params, "QYID").empty());
    EXPECT_FALSE(portal::GetFuncParamsValue(params, "LoadSelectCompanyTime").empty());
}

TEST_F(CompanySelectTest, InitGlobalCompanyInfoFillsTheCompanyBagAndWithoutQyidChangesNothing) {
    const std::string qyid = AddCompany("91110000000000001A", "O'Neil 商贸", "1101");
    std::string params = "occasion=InitSystem;";
    bool writeBack = true;
    EXPECT_TRUE(InitGlobalCompanyInfoRun(params, writeBack));
    EXPECT_FALSE(writeBack);
    EXPECT_EQ(params, "occasion=InitSystem;");
    EXPECT_TRUE(company_.getStringParameter("QYID", "").empty());

    params = "QYID=" + qyid + ";occasion=InitSystem;";
    EXPECT_TRUE(InitGlobalCompanyInfoRun(params, writeBack)) << params;
    EXPECT_EQ(company_.getStringParameter("QYID", ""), qyid);
    EXPECT_EQ(company_.getStringParameter("QYSBH", ""), "91110000000000001A");
    EXPECT_EQ(company_.getStringParameter("QYMC", ""), "O'Neil 商贸");
    EXPECT_FALSE(company_.getStringParameter("XZQHDM", "").empty());
}

TEST_F(CompanySelectTest, AFailedChangeKeepsThePreviousCompanyAndSaysWhy) {
    const std::string qyid = AddCompany("91110000000000001A", "甲公司");
    std::string params = "QYID=" + qyid + ";";
    bool writeBack = false;
    ASSERT_TRUE(InitGlobalCompanyInfoRun(params, writeBack));
    params = "QYID=987654;";
    EXPECT_FALSE(InitGlobalCompanyInfoRun(params, writeBack));
    EXPECT_TRUE(writeBack);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), "[70019504]系统初始化企业信息失败。");
    EXPECT_EQ(company_.getStringParameter("QYID", ""), qyid);
    EXPECT_EQ(company_.getStringParameter("QYMC", ""), "甲公司");
}

}  // namespace
