// Sub-application information and folders, the enciphered system store,
// the system settings, the user configuration and the per-company settings.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/base_global_var.h"
#include "subapp/services/globevault/file_keys.h"
#include "subapp/services/globevault/hub_parts.h"
#include "subapp/services/globevault/kjywr_info.h"
#include "subapp/services/globevault/sub_app_info.h"
#include "subapp/services/globevault/sys_config.h"
#include "subapp/services/globevault/tests/fake_period.h"
#include "subapp/services/globevault/tests/fakes.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/service_locator.h"

using gvtest::TheWorld;

namespace gvtest {

class FakeAgent final : public globevault::TKjywrInfo {
    SVC_CLASS(FakeAgent, globevault::TKjywrInfo)
public:
    FakeAgent() {
        SetKJYWRID(3);
        SetKJYWRBM("91310000AAA");
    }
    int Init() override { return 0; }
};
const svcbase::PropList& FakeAgent::StaticProps() { return Inherited::StaticProps(); }

}  // namespace gvtest

namespace {

using namespace gvtest;

class Config : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        FakeSBInfo::month = "201612";
        FakeSBInfo::withholdingMonth.clear();
        globevault::RegisterHubPart(globevault::part::kSBInfo,
                                    [] { return svc::Ref<svc::IInterface>(static_cast<svc::ISBInfo*>(new FakeSBInfo())); });
        globevault::RegisterHubPart(globevault::part::kKjywrInfo, [] {
            return svc::Ref<svc::IInterface>(static_cast<svc::IKjywrInfo*>(new FakeAgent()));
        });
        TheWorld().portalConnection = MakeDatabase(dir.file("portal.db"), "pk");
    }
    void TearDown() override {
        globevault::RegisterHubPart(globevault::part::kSBInfo, nullptr);
        globevault::RegisterHubPart(globevault::part::kKjywrInfo, nullptr);
        HubTest::TearDown();
    }
    std::string Own() { return dir.str() + "/DKDJ/"; }
    // Writes SysConfig.dat enciphered as the installation ships it (GBK text).
    void Dat(const std::string& ini) {
        ASSERT_TRUE(FakeEncrypt(dir.write("plain.ini", winsys::Utf8ToGbk(ini)), Own() + "SysConfig.dat",
                                globevault::DataFileKey()));
    }
};

TEST_F(Config, SubApplicationFoldersHangUnderTheRightParents) {
    TheWorld().folders["22"] = dir.str() + "/GSCJ/";
    auto hub = GV();
    auto info = hub->GetSubAppInfo();
    auto* own = new globevault::TSubAppInfo();
    svc::Ref<svc::ISubAppInfo> collect(own);
    ASSERT_EQ(collect->UpdateByAppCode("22", "采集端"), 0);
    EXPECT_EQ(collect->GetShortName(), "采集端");
    EXPECT_EQ(collect->GetName(), "子系统22");
    EXPECT_EQ(collect->GetDKDJPath(), Own());
    EXPECT_EQ(collect->GetBusinModulesPath(), Own() + "GSCORE/");
    EXPECT_EQ(collect->GetBusinConfigPath(), Own() + "GSCORE/Configs/");
    EXPECT_EQ(collect->GetBaseModulesPath(), Own() + "GSCORE/Base/");
    EXPECT_EQ(collect->GetConfigsPath(), dir.str() + "/GSCJ/Configs/");
    EXPECT_EQ(collect->GetColumnInfoPath(), dir.str() + "/GSCJ/Configs/ColumnInfos/");
    EXPECT_EQ(collect->GetReportsPath(), dir.str() + "/GSCJ/Report/");
    EXPECT_EQ(collect->GetTemplatesPath(), dir.str() + "/GSCJ/Misc/Template/");
    EXPECT_EQ(collect->GetDataPath(), dir.str() + "/GSCJ/User/Data/");
    EXPECT_EQ(collect->GetTempPath(), dir.str() + "/GSCJ/temp/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "GSCJ" / "temp"));
    EXPECT_EQ(own->GetSysConfigFile(), dir.str() + "/GSCJ/SysConfig.ini");
    ASSERT_EQ(collect->UpdateByAppCode("22", ""), 0);
    EXPECT_EQ(collect->GetShortName(), "");
    std::string t = collect->NewTempFileName(".xml", "Import");
    std::string prefix = dir.str() + "/GSCJ/temp/Import/";
    ASSERT_EQ(t.compare(0, prefix.size(), prefix), 0) << t;
    EXPECT_EQ(t.size(), prefix.size() + 38 + 4);
    EXPECT_EQ(t[prefix.size()], '{');
    EXPECT_TRUE(std::filesystem::is_directory(prefix));
    TheWorld().runMode = "97";
    EXPECT_TRUE(collect->GetSFNSGLRJ());
    collect->SetSFNSGLRJ(false);
    EXPECT_TRUE(collect->GetSFNSGLRJ());
    EXPECT_EQ(info->GetCode(), "57");
}

TEST_F(Config, ChangesAreAnnouncedBeforeTheyAreStored) {
    auto info = GV()->GetSubAppInfo();
    std::vector<std::string> seen;
    info->RegisterNotify("test", [&](const svc::PropChanges& changes) {
        for (auto& c : changes) seen.push_back(c.name + ":" + c.oldValue + ">" + c.newValue + "/" + info->GetVersion());
    });
    info->SetVersion("3.0");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "Version:2.1.300>3.0/2.1.300");
    EXPECT_EQ(info->GetVersion(), "3.0");
    info->BeginUpdate();
    info->SetName("A");
    info->SetEnable(false);
    EXPECT_EQ(info->GetName(), "子系统57");
    info->EndUpdate();
    EXPECT_EQ(info->GetName(), "A");
    EXPECT_FALSE(info->GetEnable());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], "Enable:1>0/3.0");
    info->BeginUpdate();
    info->SetName("B");
    info->CancelUpdate();
    EXPECT_EQ(info->GetName(), "A");
}

TEST_F(Config, AMissingStoreIsMadeEncipheredAndReadsDefaults) {
    auto info = GV()->GetSubAppInfo();
    EXPECT_EQ(info->ReadSysConfig("SysConfig", "PageSize", "1000"), "1000");
    std::string bytes;
    ASSERT_TRUE(winsys::ReadFileBytes(Own() + "SysConfig.dat", bytes));
    EXPECT_EQ(bytes.rfind("FAKECIPHER:" + globevault::DataFileKey() + "\n", 0), 0u);
    info->WriteSysConfig("SysConfig", "PageSize", "500");
    EXPECT_EQ(info->ReadSysConfig("sysconfig", "pagesize", "1000"), "500");
    ASSERT_TRUE(winsys::ReadFileBytes(Own() + "SysConfig.dat", bytes));
    EXPECT_NE(bytes.find("PageSize=500"), std::string::npos);
    // A fresh object reads what the first one stored.
    auto other = svc::Ref<svc::ISubAppInfo>(new globevault::TSubAppInfo());
    ASSERT_EQ(other->UpdateByAppCode("57", ""), 0);
    EXPECT_EQ(other->ReadSysConfig("SysConfig", "PageSize", "1"), "500");
}

TEST_F(Config, TheFirstWriteOfAFreshInstallationIsKept) {
    // No read came first: the write itself makes the store and keeps its value.
    auto info = GV()->GetSubAppInfo();
    ASSERT_FALSE(winsys::FileExists(Own() + "SysConfig.dat"));
    info->WriteSysConfig("SysConfig", "PageSize", "500");
    auto other = svc::Ref<svc::ISubAppInfo>(new globevault::TSubAppInfo());
    ASSERT_EQ(other->UpdateByAppCode("57", ""), 0);
    EXPECT_EQ(other->ReadSysConfig("SysConfig", "PageSize", "1"), "500");
}

TEST_F(Config, ThePlainStoreIsPrivateAndNeverLeftBehind) {
    auto cfg = GV()->GetSysConfig();
    EXPECT_EQ(cfg->GetPageSize(), 1000);  // made enciphered and empty, then read
    ExpectPlainFilesPrivateAndGone();
    cfg->SetPageSize(300);
    EXPECT_EQ(cfg->GetPageSize(), 300);
    ExpectPlainFilesPrivateAndGone();
    // A store that does not decipher.
    ASSERT_TRUE(FakeEncrypt(dir.write("p.ini", "[SysConfig]\nPageSize=7\n"), Own() + "SysConfig.dat", "otherkey"));
    auto other = svc::Ref<svc::ISubAppInfo>(new globevault::TSubAppInfo());
    ASSERT_EQ(other->UpdateByAppCode("57", ""), 0);
    EXPECT_EQ(other->ReadSysConfig("SysConfig", "PageSize", "1"), "1");
    ExpectPlainFilesPrivateAndGone();
}

TEST_F(Config, AStoreThatDoesNotDecipherReadsDefaultsAndIsNotOverwritten) {
    ASSERT_TRUE(FakeEncrypt(dir.write("p.ini", "[SysConfig]\nPageSize=7\n"), Own() + "SysConfig.dat", "otherkey"));
    auto cfg = GV()->GetSysConfig();
    EXPECT_EQ(cfg->GetPageSize(), 1000);
    cfg->SetPageSize(5);
    std::string bytes;
    ASSERT_TRUE(winsys::ReadFileBytes(Own() + "SysConfig.dat", bytes));
    EXPECT_EQ(bytes.rfind("FAKECIPHER:otherkey", 0), 0u);
}

TEST_F(Config, SettingsDefaultsSharedKeysAndStores) {
    Dat("[SysConfig]\nSBCheck15SFZ=1\nZcgzxjTxf=abc\nNeedSetJMSE=true\n");
    auto cfg = GV()->GetSysConfig();
    EXPECT_EQ(cfg->GetBlockSize(), 2000);
    EXPECT_EQ(cfg->GetMaxPrompt(), 10000);
    cfg->SetBlockSize(500);
    EXPECT_EQ(cfg->GetBlockSize(), 500);
    EXPECT_EQ(cfg->GetMaxPrompt(), 500);
    cfg->SetFkInterval(60);
    EXPECT_EQ(cfg->GetFkInterval(), 0);
    EXPECT_EQ(winsys::IniFile(Own() + "SysConfig.ini").ReadString("SysConfig", "FkInterval", ""), "60");
    EXPECT_FALSE(cfg->GetSBCheck15SFZ());
    EXPECT_FALSE(cfg->GetHideSBExport());
    EXPECT_EQ(cfg->GetZcgzxjTxfSx().ToString(2), "570.00");
    EXPECT_TRUE(cfg->GetNeedSetJMSE());
    EXPECT_EQ(cfg->GetFakeCANumber(), "123456789");
    EXPECT_EQ(cfg->GetChannelID_DL(), "GDDS.ZJNB.GSQD");
    EXPECT_TRUE(cfg->GetShowZFSB());
    EXPECT_EQ(cfg->GetSyylbxSx().ToString(2), "1000.00");
    EXPECT_EQ(cfg->GetPayType(), 0);
    cfg->SetPayType(2);
    EXPECT_EQ(GV()->GetSubAppInfo()->ReadSysConfig("PayTaxes", "PayType", ""), "2");
    EXPECT_TRUE(cfg->GetCheckZFGJJSX());
    cfg->SetCheckZFGJJSX(false);
    EXPECT_EQ(GV()->GetSubAppInfo()->ReadSysConfig("SysConfig", "CheckZFGJJSX", ""), "False");
    EXPECT_FALSE(cfg->GetCheckZFGJJSX());
    // The settings are published properties as well.
    auto bo = svc::QueryIntf<svc::IBusinessObject>(cfg);
    ASSERT_TRUE(bo);
    EXPECT_EQ(bo->GetPropTextByName("BlockSize"), "500");
    EXPECT_EQ(bo->GetPropTextByName("ShowZFSB"), "1");
    EXPECT_EQ(bo->GetPropTextByName("ChannelID_ZF"), "GDDS.NFWB.DZBST");
    bo->SetPropTextByName("PageSize", "300");
    EXPECT_EQ(cfg->GetPageSize(), 300);
}

TEST_F(Config, StrictAndLenientNumbersAndReadOnceValues) {
    Dat("[SysConfig]\nPageSize=12a\nAutoFeedbackTime=x\nSBCheck15SFZ=2\nHideSBExport=0\n");
    auto cfg = GV()->GetSysConfig();
    EXPECT_THROW(cfg->GetPageSize(), std::invalid_argument);
    EXPECT_EQ(cfg->GetAutoFeedbackTime(), 0);
    EXPECT_TRUE(cfg->GetSBCheck15SFZ());
    EXPECT_TRUE(cfg->GetHideSBExport());
    // Read once: a later change of the store is not seen until Init.
    GV()->GetSubAppInfo()->WriteSysConfig("SysConfig", "SBCheck15SFZ", "1");
    EXPECT_TRUE(cfg->GetSBCheck15SFZ());
    cfg->Init();
    EXPECT_FALSE(cfg->GetSBCheck15SFZ());
}

TEST_F(Config, RegionAndMonthRules) {
    Dat("[SysConfig]\nCJLSGLJMSE=300\n");
    TheWorld().regionCode = "3101";
    auto cfg = GV()->GetSysConfig();
    EXPECT_EQ(cfg->GetCJLSGLJMSE().ToString(2), "300.00");
    svcbase::GetServiceFactory()->UnregisterService(svc::IGlobalVars::kIID);
    FakeSBInfo::month = "201701";
    EXPECT_EQ(GV()->GetSysConfig()->GetCJLSGLJMSE().ToString(2), "470.00");
    EXPECT_TRUE(GV()->GetSysConfig()->GetShowZBXZDDK());
    EXPECT_TRUE(GV()->GetSysConfig()->GetCanSyylbxUse());
    TheWorld().regionCode = "4400";
    EXPECT_FALSE(GV()->GetSysConfig()->GetCanSyylbxUse());
    TheWorld().runMode = "Tavrin2";
    EXPECT_EQ(GV()->GetSysConfig()->GetRYDJYCLZRY(), 1);
    EXPECT_FALSE(GV()->GetSysConfig()->GetHideKJBGBQuery());
}

TEST(SysConfigRules, EarliestMonthAndHintWindow) {
    using globevault::ComputeHintAfterWLSBSuccess;
    using globevault::ComputeXTZXKYNY;
    EXPECT_EQ(ComputeXTZXKYNY("201801|-3", "20190515"), "201902");
    EXPECT_EQ(ComputeXTZXKYNY("201801|-3", "20180215"), "201801");
    EXPECT_EQ(ComputeXTZXKYNY("201801|5", "20190515"), "201905");
    EXPECT_EQ(ComputeXTZXKYNY("201801|x", "20170515"), "201801");
    EXPECT_EQ(ComputeXTZXKYNY("000000|-1", "20190115"), "201812");
    EXPECT_EQ(ComputeXTZXKYNY("000000", "20190115"), "");
    EXPECT_EQ(ComputeXTZXKYNY("201805", "20190115"), "201805");
    EXPECT_EQ(ComputeXTZXKYNY("2018", "20190115"), "");
    EXPECT_EQ(ComputeHintAfterWLSBSuccess("201901|000000|T", "20190101"), "T");
    EXPECT_EQ(ComputeHintAfterWLSBSuccess("201901|000000|T", "20181231"), "");
    EXPECT_EQ(ComputeHintAfterWLSBSuccess("000000|201901|T", "20181231"), "T");
    EXPECT_EQ(ComputeHintAfterWLSBSuccess("000000|201901|T", "20190101"), "");
    EXPECT_EQ(ComputeHintAfterWLSBSuccess("201913|000000|T", "20190101"), "");
    EXPECT_EQ(ComputeHintAfterWLSBSuccess("201901|T", "20190101"), "");
}

TEST_F(Config, FirstHintOncePerCompanyAndDepartment) {
    Dat("[SysConfig]\nJZSBHint=第一行|第二行\n");
    auto cfg = GV()->GetSysConfig();
    EXPECT_EQ(cfg->GetJZSBFirstHint(), "第一行\r\n第二行");
    EXPECT_EQ(cfg->GetJZSBFirstHint(), "");
    EXPECT_EQ(GV()->GetUserConfig()->ReadUserValue("SysConfig", "JZSBHintQY", ""), "|91310000AAA_~");
}

TEST_F(Config, UserConfiguration) {
    auto user = GV()->GetUserConfig();
    EXPECT_EQ(user->GetLastSBFKTime(), "9999-12-31 23:59:59");
    EXPECT_TRUE(user->GetTavrin2ZDNSGL());
    EXPECT_EQ(user->GetExpNsrType(), "1");
    user->WriteExcelImportRule("A", "1|姓名");
    EXPECT_EQ(user->ReadImportRule("A"), "");
    EXPECT_EQ(user->ReadExcelImportRule("A"), "1|姓名");
    EXPECT_EQ(user->ReadUserValue("DRXXGZ", "AEXCEL", ""), "1|姓名");
    user->SetLastSBFKTime("2019/3/5 10:20:30");
    EXPECT_EQ(user->GetLastSBFKTime(), "2019-03-05 10:20:30");
    user->SetMorePanelHide("P1", true);
    EXPECT_TRUE(user->GetMorePanelHide("P1"));
    user->WriteUserValue("SysConfig", "SendMethod", "x");
    EXPECT_THROW(user->GetSendMethod(), std::invalid_argument);
    user->SetNavBtnPosition("left");
    EXPECT_EQ(winsys::IniFile(Own() + "SysConfig.ini").ReadString("SysConfig", "NavBtnPosition", ""), "left");
    EXPECT_EQ(user->GetNavBtnPosition(), "left");
    EXPECT_TRUE(user->UserSectionExists("MorePanelHide"));
    user->EraseUserSection("MorePanelHide");
    EXPECT_FALSE(user->GetMorePanelHide("P1"));
}

TEST_F(Config, CompanySettingsReplaceOneRowAndFailWhole) {
    auto db = GV()->GetUserDBConfig();
    db->SetSBMMPWD("O'Brien; DROP TABLE USERPZB;--");
    db->SetSBMMPWD("p2");
    EXPECT_EQ(db->GetSBMMPWD(), "p2");
    auto q = GV()->GetDKDJConnection()->NewQuery();
    ASSERT_TRUE(q->OpenSQL("SELECT count(*) FROM USERPZB WHERE KJYWRID=3 AND PZMC='SBMMPWD' AND PZLX='2'"));
    EXPECT_EQ(q->GetFields()->GetField(0)->AsInteger(), 1);
    auto cmd = GV()->GetDKDJConnection()->NewCommand();
    ASSERT_TRUE(cmd->ExecSQL("INSERT INTO USERPZB (KJYWRID,PZMC,PZMS,PZLX,PZVALUE,YXBZ) VALUES(3,'SFJZSBMM','','0','1',0)"));
    EXPECT_FALSE(db->GetSFJZSBMM());
    db->SetSFJZSBMM(true);
    EXPECT_TRUE(db->GetSFJZSBMM());
    // The insert fails (a column is missing): the old row stays.
    ASSERT_TRUE(cmd->ExecSQL("CREATE TABLE K AS SELECT * FROM USERPZB; DROP TABLE USERPZB;"
                             "CREATE TABLE USERPZB (KJYWRID, PZMC, PZLX, PZVALUE, YXBZ);"
                             "INSERT INTO USERPZB SELECT KJYWRID, PZMC, PZLX, PZVALUE, YXBZ FROM K"));
    db->SetSBMMPWD("p3");
    EXPECT_EQ(db->GetErrorInfo()->GetErrorCode(), 2000024);
    EXPECT_EQ(db->GetSBMMPWD(), "p2");
    EXPECT_FALSE(GV()->GetDKDJConnection()->InTransaction());
    EXPECT_EQ(db->GetConfigParam(3, "NONE", "9", "def"), "def");
}

}  // namespace

namespace {

using namespace gvtest;

class ConfigMore : public Config {};

TEST_F(ConfigMore, UserAndCompanySettingsArePublishedProperties) {
    auto user = svc::QueryIntf<svc::IBusinessObject>(GV()->GetUserConfig());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->GetPropTextByName("ExpNsrType"), "1");
    EXPECT_EQ(user->GetPropTextByName("Tavrin2ZDNSGL"), "1");
    EXPECT_EQ(user->GetPropTextByName("LastSBFKTime"), "9999-12-31 23:59:59");
    user->SetPropTextByName("FirstYM", "201901");
    user->SetPropTextByName("HideNsr", "1");
    EXPECT_EQ(GV()->GetUserConfig()->GetFirstYM(), "201901");
    EXPECT_TRUE(GV()->GetUserConfig()->GetHideNsr());
    EXPECT_EQ(winsys::IniFile(Own() + "User.ini").ReadString("SysConfig", "HideNsr", ""), "1");
    auto company = svc::QueryIntf<svc::IBusinessObject>(GV()->GetUserDBConfig());
    ASSERT_TRUE(company);
    EXPECT_EQ(company->GetPropTextByName("SFSZSBMM"), "0");
    company->SetPropTextByName("SFSZSBMM", "1");
    EXPECT_TRUE(GV()->GetUserDBConfig()->GetSFSZSBMM());
}

TEST_F(ConfigMore, CommunicationFeeCeilingWithoutTheKey) {
    Dat("[SysConfig]\nPageSize=10\n");
    EXPECT_EQ(GV()->GetSysConfig()->GetZcgzxjTxfSx().ToString(2), "570.00");
}

TEST_F(ConfigMore, FirstHintAgainForAnotherDepartmentAndNeverInMode1) {
    Dat("[SysConfig]\nJZSBHint=提示\n");
    auto hub = GV();
    auto cfg = hub->GetSysConfig();
    EXPECT_EQ(cfg->GetJZSBFirstHint(), "提示");
    EXPECT_EQ(cfg->GetJZSBFirstHint(), "");
    auto* other = new FakeAgent();
    other->SetBMBH("01");
    hub->SetKjywrInfo(svc::Ref<svc::IKjywrInfo>(other).get());
    EXPECT_EQ(cfg->GetJZSBFirstHint(), "提示");
    EXPECT_EQ(hub->GetUserConfig()->ReadUserValue("SysConfig", "JZSBHintQY", ""), "|91310000AAA_~|91310000AAA_01");
    auto* mode1 = new FakeAgent();
    mode1->SetKJYWRBM("91310000BBB");
    mode1->SetSBMS(1);
    hub->SetKjywrInfo(svc::Ref<svc::IKjywrInfo>(mode1).get());
    EXPECT_EQ(cfg->GetJZSBFirstHint(), "");
    EXPECT_EQ(hub->GetUserConfig()->ReadUserValue("SysConfig", "JZSBHintQY", ""), "|91310000AAA_~|91310000AAA_01");
}

}  // namespace
