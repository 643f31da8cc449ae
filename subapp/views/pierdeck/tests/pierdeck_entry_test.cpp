// The entry's start-up sequence in-process on a copy of the installation:
// the service library starts from the shipped, enciphered service
// configuration under the installation's key setting; InitSubApp answers the
// system configuration's SelfInitFunc, fails when the company login module
// is missing; FreeDLLProc hands the company on and closes the database; the
// date-format check ends the process through the one exit routine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/net_errors.h"
#include "contracts/services/shared_values.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/kjywr_info.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_connections.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process_exit.h"
#include "platform/ciphers/cfg_file.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/services/testing/fake_tax_server.h"
#include "subapp/views/pierdeck/pierdeck_entry.h"
#include "entry_fixture.h"

namespace {

namespace fs = std::filesystem;

class PierdeckEntry : public pierdecktest::EntryFixture {
protected:
    void SysConfig(const char* key, const char* value) {
        globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", key, value);
    }
    // The messages the user was shown (not the progress view's steps).
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& s : (*ui)->Shown())
            if (s.rfind("message|", 0) == 0) out.push_back(s);
        return out;
    }
    // The portal's company as the portal names it.
    void PortalCompany() {
        (*platform)->SetAnswer("GetCurrentCompanyCode", pierdecktest::kCompanyCode);
        (*platform)->SetAnswer("GetCurrentCompanyName", "甲公司");
        (*platform)->SetAnswer("GetCurrentXZQHDM", "4400");
    }

};

TEST_F(PierdeckEntry, InitSubAppAnswersSelfInitFuncOfTheShippedConfiguration) {
    StartServices();
    // The installation works through the portal's login: the company part
    // logs into the portal's company, which the database holds.
    EXPECT_TRUE(globalvars::GetSysConfig()->GetIsLogInByLedgerdock());
    // Through the connection: its first use moved the file to the
    // installation's own key.
    ASSERT_TRUE(conn_->NewCommand()->ExecSQL(
        "INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, NSRSBH, GXSJ) "
        "VALUES(7, '91310000MA1TEST07', '甲', '91310000MA1TEST07', datetime('now', 'localtime'))", {}));
    ASSERT_TRUE(conn_->NewCommand()->ExecSQL(
        "INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(7, '91310000MA1TEST07', 1)", {}));
    (*platform)->SetAnswer("GetCurrentCompanyCode", "91310000MA1TEST07");
    EXPECT_TRUE(pierdeck::InitSubApp(0)) << "the installation ships SelfInitFunc on";
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRID(), 7);
    SysConfig("SelfInitFunc", "0");
    EXPECT_FALSE(pierdeck::InitSubApp(0)) << "every step succeeded, but the flag is off";
}

// Without the portal's login the company part is the only login: it still
// runs, takes the one company the database holds (no portal company is
// asked for) and the start goes on with that company entered.
TEST_F(PierdeckEntry, WithoutThePortalsLoginTheCompanyPartStillLogsIntoTheCompany) {
    StartServices();
    SysConfig("IsLogInByLedgerdock", "0");
    ASSERT_TRUE(conn_->NewCommand()->ExecSQL(
        "INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, NSRSBH, GXSJ) "
        "VALUES(9, '91310000MA1TEST09', '乙', '91310000MA1TEST09', datetime('now', 'localtime'))", {}));
    ASSERT_TRUE(conn_->NewCommand()->ExecSQL(
        "INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(9, '91310000MA1TEST09', 1)", {}));
    EXPECT_TRUE(pierdeck::InitSubApp(0)) << ::testing::PrintToString(Messages());
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRID(), 9) << "the main view would open with no company";
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

TEST_F(PierdeckEntry, InitSubAppFailsWhenTheCompanyLoginModuleIsMissing) {
    // The installation ships Rosterdeck beside the entry: take it away.
    fs::remove(root_ + "DKDJ/Rosterdeck.so");
    StartServices();
    SysConfig("IsLogInByLedgerdock", "1");
    EXPECT_FALSE(pierdeck::InitSubApp(0));
    const std::vector<std::string> shown = (*ui)->Shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "message|系统关键文件缺失，请联系服务提供商。"), shown.end());
}

// The portal's company as the tax authority's company service answers it.
std::string CompanyAnswer(const std::string& nsrsbh, const std::string& name, const std::string& djxh) {
    return R"({"jcxx":{"nsrsbh":")" + nsrsbh + R"(","nsrmc":")" + name + R"(","djxh":")" + djxh +
           R"(","zgswj_dm":"13101000000","djrq":"2019-01-02"},"kzxx":{"sftdhy":"0","kznjba":"0"}})";
}

TEST_F(PierdeckEntry, OnAFreshInstallationsDatabaseTheStartMakesTheTablesAndRegistersThePortalsCompany) {
    taxfake::FakeTaxServer server;
    const std::string company = CompanyAnswer(pierdecktest::kCompanyCode, "甲公司", "10113101000000000007");
    server.SetJson("/dkdj/service/J034", {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "",
                                                                                       R"({"qylist":[)" + company + "]}")});
    server.SetJson("/dkdj/service/J042", {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "",
                                                                                       R"({"qyxx":)" + company + R"(,"gzwj":{}})")});
    StartServices(false);
    PortalCompany();
    (*platform)->SetAnswer("GetAcceptServerAddress:57", server.Host() + "||" + std::to_string(server.Port()) + "|10");

    EXPECT_TRUE(pierdeck::InitSubApp(0)) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    // The database upgrade the installation ships made the tables that the
    // company login reads and writes.
    auto con = globalvars::GetDKDJConnection();
    for (const char* table : {"CSB", "KJYWRXXB", "KJYWRXXBMFB", "SBZB"}) EXPECT_TRUE(con->TableExists(table)) << table;
    auto count = [&](const std::string& sql) {
        auto q = con->NewQuery();
        EXPECT_TRUE(q->OpenSQL(sql, {std::string(pierdecktest::kCompanyCode)})) << q->GetLastError();
        return q->Active() && !q->Eof() ? q->GetFields()->GetField(0)->AsInteger() : -1;
    };
    EXPECT_EQ(count("SELECT COUNT(*) FROM KJYWRXXB WHERE KJYWRBM = ? AND DJXH = '10113101000000000007'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KJYWRXXBMFB WHERE KJYWRBM = ? AND YXBZ = 1"), 1);
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), pierdecktest::kCompanyCode);
}

TEST_F(PierdeckEntry, AFailedCompanyLoginIsToldOnceAndNoEmptyMessageFollows) {
    // No acceptance server is set up: the portal's company cannot be
    // registered with the tax authority, and the clerk learns why and where
    // the address is set.
    StartServices();
    PortalCompany();
    EXPECT_FALSE(pierdeck::InitSubApp(0));
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string("message|") + svc::err::kNoAcceptServerText});
    EXPECT_NE(Messages().front().find("“系统服务”→“网络参数设置”"), std::string::npos);
}

TEST_F(PierdeckEntry, FreeDllProcHandsTheCompanyOnAndClosesTheDatabase) {
    StartServices();
    auto con = globalvars::GetDKDJConnection();
    ASSERT_TRUE(con->NewQuery()->OpenSQL("SELECT 1"));
    auto db = con->GetDatabase();
    ASSERT_TRUE(db->GetConnected());
    svcbase::GetServiceFactory()->GetSharedValues()->SetValue("PreKjywrID", "3");
    EXPECT_TRUE(pierdeck::FreeDLLProc());
    auto shared = svcbase::GetServiceFactory()->GetSharedValues();
    EXPECT_EQ(shared->Value("PreKjywrID"), "7");
    EXPECT_EQ(shared->IndexOfName("PreKjywrID"), shared->Count() - 1) << "removed, then set anew";
    EXPECT_FALSE(db->GetConnected());
}

TEST_F(PierdeckEntry, ServiceConfigurationIsReadWithTheInstallationsKeySetting) {
    const std::string cfg = root_ + "DKDJ/ServiceConfig.app";
    const std::string plain = dir.write("svc.ini", "[Services]\nModule=GSCORE\\Globevault.dll\n");
    ASSERT_EQ(ciphers::EncryptCfgFile(plain, cfg, "Other14CharKey"), 0);
    ASSERT_TRUE(winsys::WriteKeySetting("ConfigFileKey", "Other14CharKey"));
    EXPECT_TRUE(pierdeck::InitServiceLib(0)) << (boxes.empty() ? "" : boxes.back());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PierdeckEntry, MissingServiceConfigurationIsToldAndNothingStarts) {
    fs::remove(root_ + "DKDJ/ServiceConfig.app");
    EXPECT_FALSE(pierdeck::InitServiceLib(0));
    EXPECT_EQ(boxes, std::vector<std::string>{"初始化服务组件出错，请检查安装环境是否完整。"});
    EXPECT_FALSE(svcbase::TollburyLoaded());
}

TEST_F(PierdeckEntry, CustomDateFormatEndsTheProcessThroughTheExitRoutine) {
    StartServices();
    std::vector<int> exits;
    auto old = winsys::SetExitHook([&](int code) { exits.push_back(code); });
    pierdeck::CheckIsDefaultDateFormat("%Y-%m-%d");
    EXPECT_TRUE(exits.empty());
    pierdeck::CheckIsDefaultDateFormat("%Y\\%m\\%d");
    EXPECT_EQ(exits, std::vector<int>{-1});
    EXPECT_EQ(boxes.back(), "初始化企业信息失败，系统暂不支持当前电脑自定义日期格式，请修改。");
    (*platform)->SetAnswer("GetRunMode", "97");   // the tax-management software skips the check
    pierdeck::CheckIsDefaultDateFormat("%Y\\%m\\%d");
    EXPECT_EQ(exits.size(), 1u);
    winsys::SetExitHook(old);
}

TEST_F(PierdeckEntry, ShowFrmViewWithoutTheMainViewSaysSoAndShowsNothing) {
    StartServices();
    char params[64] = "A=1;";
    EXPECT_EQ(pierdeck::ShowFrmView(0, 0, params, sizeof params), 0);
    EXPECT_STREQ(params, "A=1;");
    pierdeck::SetMainViewMaker([](intptr_t) { return uintptr_t(4242); });
    EXPECT_EQ(pierdeck::ShowFrmView(0, 0, params, sizeof params), 1);
    EXPECT_STREQ(params, "A=1;UI_HANDLE=4242");
    char tiny[8] = "A=1;";
    EXPECT_EQ(pierdeck::ShowFrmView(0, 0, tiny, sizeof tiny), 0) << "an answer that does not fit is refused";
    EXPECT_STREQ(tiny, "A=1;");
    pierdeck::SetMainViewMaker({});
}

}  // namespace

#include <QApplication>

#include "portal/kit/kit_skin.h"
#include "subapp/views/pierdeck/forms/frm_edit_wsbs.h"

namespace {

TEST_F(PierdeckEntry, OnlineFilingAccountDialogKeepsTheSuffixAndRestoresAFailedAccount) {
    StartServices();
    auto agent = globalvars::GetGlobalVars()->NewKjywrInfo();
    agent->SetKJYWRBM("91310000NEWNUM");
    agent->SetDZBSZH("91310000OLDNUM-01");
    agent->SetSBMS(1);   // a network filer: verified with the tax authority
    pierdeck::TfrmEditWSBS form(agent.get());
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.edtWSBSZH->text().toStdString(), "91310000NEWNUM-01");
    EXPECT_EQ(form.edtWSBSZH->selectedText().toStdString(), "-01");
    EXPECT_EQ(form.edtWSBSZH->selectionStart(), 14);
    // The dialog's picture stands above the account, inside the dialog.
    ASSERT_NE(form.imgTip, nullptr);
    EXPECT_FALSE(form.imgTip->pixmap().isNull());
    EXPECT_TRUE(form.imgTip->isVisible());
    EXPECT_LE(form.imgTip->geometry().bottom(), form.lblWSBSZH->geometry().top());
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES")) kit::SaveSnapshot(&form, keep, "frmEditWSBS");

    form.edtWSBSZH->setText("NEW 01");
    form.btnSaveClick();
    EXPECT_EQ((*ui)->Shown().back(), "message|网上报税账号只允许填写数字和字母和\"-\"");
    EXPECT_EQ(agent->GetDZBSZH(), "91310000OLDNUM-01");

    // The tax authority cannot be asked here: the verification fails, the
    // reason is shown and the stored account stays.
    form.edtWSBSZH->setText("91310000NEWNUM-01");
    form.btnSaveClick();
    EXPECT_EQ((*ui)->Shown().back().rfind("result|验证失败|", 0), 0u) << (*ui)->Shown().back();
    EXPECT_EQ(agent->GetDZBSZH(), "91310000OLDNUM-01");
    EXPECT_TRUE(form.isVisible());

    (*ui)->QueueAnswer(svc::kAnswerNo);
    form.btnCancelClick();
    EXPECT_TRUE(form.isVisible()) << "No keeps the dialog open";
    kit::SaveSnapshot(&form, dir.path().string(), "TfrmEditWSBS");
    (*ui)->QueueAnswer(svc::kAnswerYes);
    form.btnCancelClick();
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
