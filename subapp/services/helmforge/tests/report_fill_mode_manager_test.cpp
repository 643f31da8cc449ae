// The report fill-mode manager reached by GUID, over the fill-mode file the
// installation ships and over files written for the edge cases: modes and
// categories, the reports enabled per agent, and loads that fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "contracts/services/report_fill_mode_manager.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/log.h"
#include "subapp/services/helmforge/tests/managers_fixture.h"
#include "subapp/services/svcbase/service_module.h"

namespace {

using mgrtest::FakeTaxService;
using mgrtest::ManagersTest;

constexpr const char* kZCGZXJ = "{4146D812-7633-429B-AC0A-E70AF16D2592}";
constexpr const char* kQNYCXJJ = "{FAF1FCCE-BBEA-40D7-8356-F62F643BD2EB}";
constexpr const char* kJCLDHT = "{DA2A95DC-C2A7-4696-B521-6C0A7D232795}";
constexpr const char* kLWBC = "{DC547EB8-40CB-4346-8101-9B5C88579321}";
constexpr const char* kGCSD = "{7E562564-5A94-48DF-B901-EFB26A0B27FB}";

class FillMode : public ManagersTest {
protected:
    void SetUp() override {
        ManagersTest::SetUp();
        (*platform)->SetAnswer("GetRegionCode", "110105");
        RegisterTaxService(new FakeTaxService());
    }
    svc::Ref<svc::IReportFillModeManager> Manager() {
        auto m = Create<svc::IReportFillModeManager>();
        EXPECT_TRUE(m);
        return m;
    }
    std::string Value(const std::string& key, const std::string& section = "RepFillMode_7") {
        return globalvars::GetUserConfig()->ReadUserValue(section, key, "<none>");
    }
    void SetValue(const std::string& key, const std::string& value) {
        globalvars::GetUserConfig()->WriteUserValue("RepFillMode_7", key, value);
    }
    void Declared(const std::string& month, const std::string& sdxm, int rs) {
        Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB) VALUES(7, ?, 'SB0603')", {month});
        Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, RS) VALUES(7, ?, 'SB0603', ?, ?)", {month, sdxm, int64_t(rs)});
    }
    // Replaces the installation's fill-mode file by this document, enciphered
    // with the data-file key.
    void WriteFile(const std::string& xml) {
        std::string plain = dir.write("rfm.xml", xml);
        auto funcs = globalvars::GetBaseFuncs();
        ASSERT_TRUE(funcs->EncryptDataFile(plain, root_ + "DKDJ/Configs/RepFillMode.dat", 0,
                                           globalvars::GetGlobalVars()->GetDataFileKey()));
    }
    static svc::Ref<svc::IRFModeReportItem> Report(svc::IReportFillModeManager* m, const std::string& code) {
        auto cats = m->GetCategory();
        for (int i = 0; i < cats->GetCount(); ++i) {
            auto reports = cats->GetCategory(i)->GetReportItems();
            int at = reports->IndexOfCode(code);
            if (at >= 0) return reports->GetReport(at);
        }
        return {};
    }
    static std::string Mode(const char* mode, const std::string& body, const char* caption = "模式") {
        return std::string("<RepFillMode MODE=\"") + mode + "\" CAPTION=\"" + caption + "\"><RepFileDesc>d</RepFileDesc>" +
               body + "</RepFillMode>";
    }
    static std::string Doc(const std::string& modes) {
        return "<RepFillModeConfig DefalutMode=\"2\" UniqueID=\"U1\">" + modes + "</RepFillModeConfig>";
    }
    static std::string Rep(const std::string& cls, const char* enable, const char* must, const char* func = "F") {
        return "<Report CLASS=\"" + cls + "\" CAPTION=\"c\" ENABLE=\"" + enable + "\" NbFuncCode=\"" + func +
               "\" ISMUST=\"" + must + "\"/>";
    }
};

TEST_F(FillMode, FirstLoadEnablesFileDefaultsMandatoryAndDeclaredReports) {
    Declared("202403", "0401", 2);   // one of the service-fee manager's codes
    Declared("202402", "0500", 0);   // declared without persons: not data
    auto m = Manager();
    EXPECT_EQ(m->GetFillMode(), 2);
    EXPECT_EQ(m->GetCurrentKey(), "{6A0E3C52-4B1D-4F7A-9C2E-8D5B1A7F3E60}");
    auto cats = m->GetCategory();
    ASSERT_EQ(cats->GetCount(), 9);
    EXPECT_EQ(cats->GetCategory(0)->GetCode(), "0100");
    EXPECT_EQ(cats->GetCategory(0)->GetCategoryName(), "工资、薪金所得");
    EXPECT_TRUE(Report(m.get(), kZCGZXJ)->GetEnable());
    EXPECT_TRUE(Report(m.get(), kZCGZXJ)->GetIsMust());
    EXPECT_TRUE(Report(m.get(), kQNYCXJJ)->GetEnable());
    EXPECT_FALSE(Report(m.get(), kJCLDHT)->GetEnable());
    EXPECT_TRUE(Report(m.get(), kLWBC)->GetEnable());
    EXPECT_FALSE(Report(m.get(), kGCSD)->GetEnable());
    EXPECT_EQ(Report(m.get(), kLWBC)->GetReportName(), "一般劳务报酬所得");
    EXPECT_EQ(Report(m.get(), kLWBC)->GetTaxManager()->GetSDXMList(), "0400,0401,0402");
    // A category whose managers are all missing has no reports and is off.
    auto transfers = cats->GetCategory(cats->IndexOfCode("0900"));
    EXPECT_EQ(transfers->GetReportItems()->GetCount(), 0);
    EXPECT_FALSE(transfers->GetEnable());
    EXPECT_EQ(Value("EnabledSDXM"), std::string(kQNYCXJJ) + "|" + kLWBC);
    EXPECT_EQ(Value("SDXMInited"), "1");
    // Mode 1 is read too, and the descriptions are decoded.
    auto modes = m->GetModeItems();
    ASSERT_EQ(modes->GetCount(), 2);
    EXPECT_EQ(modes->GetItemByMode(1)->GetDescription(), "按申报表逐项填写。\r\n适合所得项目较少的扣缴义务人。");
    EXPECT_EQ(modes->GetItemByMode(2)->GetDescription(), "按所得项目分类填写。\r\n  可在“填写设置”中选择需要填写的报表。");
}

TEST_F(FillMode, TheDecipheredFileIsRemoved) {
    auto funcs = globalvars::GetBaseFuncs();
    std::string probe = funcs->GetTempFileName(".~probe");
    auto folder = std::filesystem::path(probe).parent_path();
    std::filesystem::remove(probe);
    auto m = Manager();
    ASSERT_EQ(m->GetCategory()->GetCount(), 9);
    m->Reload();
    for (auto& e : std::filesystem::directory_iterator(folder))
        EXPECT_NE(e.path().extension(), ".~tmp") << e.path();
}

TEST_F(FillMode, LaterLoadsFollowTheStoredListOnly) {
    auto m = Manager();
    Declared("202404", "0500", 3);
    m->Reload();
    EXPECT_FALSE(Report(m.get(), kGCSD)->GetEnable());   // declared data no longer counts
    SetValue("EnabledSDXM", std::string(kGCSD) + "|" + kJCLDHT);
    m->Reload();
    EXPECT_TRUE(Report(m.get(), kGCSD)->GetEnable());
    EXPECT_TRUE(Report(m.get(), kJCLDHT)->GetEnable());
    EXPECT_FALSE(Report(m.get(), kQNYCXJJ)->GetEnable());
    EXPECT_TRUE(Report(m.get(), kZCGZXJ)->GetEnable());   // mandatory
    EXPECT_EQ(Value("EnabledSDXM"), std::string(kGCSD) + "|" + kJCLDHT);
}

TEST_F(FillMode, AStoredNullOrEmptyListCountsAsNone) {
    for (const char* stored : {"NULL", ""}) {
        SetValue("SDXMInited", "1");
        SetValue("EnabledSDXM", stored);
        auto m = Manager();
        EXPECT_TRUE(Report(m.get(), kQNYCXJJ)->GetEnable()) << stored;
        EXPECT_FALSE(Report(m.get(), kLWBC)->GetEnable()) << stored;
        EXPECT_EQ(Value("EnabledSDXM"), kQNYCXJJ) << stored;
    }
}

TEST_F(FillMode, ReportsThatDoNotApplyToTheAgentAreLeftOut) {
    struct Case {
        int njlqbabz;
        const char* region;
        bool annuity, foreignBonus, pensionPayout;
    } cases[] = {
        {1, "110105", true, true, false},
        {0, "110105", false, true, false},
        {1, "320100", true, false, false},
        {1, "310115", true, true, true},   // pension payouts are open in this region
    };
    for (auto& c : cases) {
        auto agent = SetAgent(7, "91310000MA1TEST07");
        agent->SetNJLQBABZ(c.njlqbabz);
        (*platform)->SetAnswer("GetRegionCode", c.region);
        auto m = Manager();
        EXPECT_EQ(bool(Report(m.get(), FakeTaxService::kNJLQ)), c.annuity) << c.njlqbabz << c.region;
        EXPECT_EQ(bool(Report(m.get(), FakeTaxService::kWJRYSYJJ)), c.foreignBonus) << c.region;
        EXPECT_EQ(bool(Report(m.get(), FakeTaxService::kSYYLJ)), c.pensionPayout) << c.region;
    }
}

TEST_F(FillMode, SwitchingAReportKeepsTheStoredListSortedWithoutDuplicates) {
    auto m = Manager();
    auto jcldht = Report(m.get(), kJCLDHT);
    jcldht->SetEnable(true);
    jcldht->SetEnable(true);
    EXPECT_EQ(Value("EnabledSDXM"), std::string(kJCLDHT) + "|" + kQNYCXJJ);
    Report(m.get(), kQNYCXJJ)->SetEnable(false);
    EXPECT_EQ(Value("EnabledSDXM"), kJCLDHT);
    SetValue("EnabledSDXM", "untouched");
    jcldht->SetEnable(true);   // the value it has: nothing is written
    EXPECT_EQ(Value("EnabledSDXM"), "untouched");
}

TEST_F(FillMode, ModeOneIsStoredWhileModeTwoStaysInForceUntilReload) {
    auto m = Manager();
    m->SetFillMode(1);
    EXPECT_EQ(m->GetFillMode(), 1);
    EXPECT_EQ(Value("MODE"), "1");
    EXPECT_EQ(m->GetCategory()->GetCount(), 9);
    m->Reload();
    EXPECT_EQ(m->GetFillMode(), 2);
    EXPECT_EQ(Value("MODE"), "2");
}

// A reload traces each of its steps, the check of the mode in force among them.
TEST_F(FillMode, AReloadTracesItsSteps) {
    auto m = Manager();
    auto log = [] {
        std::ifstream f(winsys::LogFilePath("Tollbury"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    };
    const size_t before = log().size();
    svcbase::GetDebugger()->SetDebugOn(true);
    m->Reload();
    svcbase::GetDebugger()->SetDebugOn(false);
    const std::string text = log().substr(before);
    for (const char* step : {"TReportFillModeManager.LoadModeFromINI", "TReportFillModeManager.LoadItemFromXML",
                             "TReportFillModeManager.CheckFillMode", "TReportFillModeManager.SetFillMode"}) {
        EXPECT_NE(text.find(std::string("Enter ") + step + "\n"), std::string::npos) << step;
        EXPECT_NE(text.find(std::string("Leave ") + step + "\n"), std::string::npos) << step;
    }
}

TEST_F(FillMode, CategoryNamesByCodeAndLookupCase) {
    WriteFile(Doc(Mode("2", "<RepCategory CODE=\"ab00\" CAPTION=\"甲类\">" + Rep(kZCGZXJ, "TRUE", "FALSE", "AB01") +
                                "</RepCategory><RepCategory CODE=\"cd00\" CAPTION=\"乙类\">" +
                                Rep(kQNYCXJJ, "TRUE", "FALSE", "AB00") + "</RepCategory>")));
    auto m = Manager();
    EXPECT_EQ(m->FindCategory("AB00"), "甲类");   // a category's own code before a later report's
    EXPECT_EQ(m->FindCategory("ab01"), "正常工资薪金所得");
    EXPECT_EQ(m->FindCategory("zz00"), "");
    auto cats = m->GetCategory();
    EXPECT_EQ(cats->IndexOfCode("CD00"), 1);
    EXPECT_EQ(cats->IndexOfName("乙类"), 1);
    auto reports = cats->GetCategory(0)->GetReportItems();
    EXPECT_EQ(reports->IndexOfCode(kZCGZXJ), 0);
    std::string lower = kZCGZXJ;
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(reports->IndexOfCode(lower), -1);
}

TEST_F(FillMode, FlagWordsDescriptionsAndRepeatedModes) {
    struct Flag {
        const char* text;
        bool value;
    } flags[] = {{"TRUE", true}, {"true", true}, {"True", true}, {"1", false}, {"yes", false}, {"", false}};
    for (auto& f : flags) {
        WriteFile(Doc(Mode("1", "<RepCategory CODE=\"0100\" CAPTION=\"c\">" + Rep(kZCGZXJ, f.text, "FALSE") +
                                    Rep(kQNYCXJJ, "FALSE", f.text) + "</RepCategory>") +
                      Mode("2", "", "第一") + Mode("2", "", "第二")));
        auto m = Manager();
        auto mode1 = m->GetModeItems()->GetItemByMode(1)->GetCategories()->GetCategory(0)->GetReportItems();
        EXPECT_EQ(mode1->GetReport(0)->GetEnable(), f.value) << f.text;
        EXPECT_EQ(mode1->GetReport(1)->GetIsMust(), f.value) << f.text;
        EXPECT_EQ(mode1->GetReport(1)->GetEnable(), f.value) << f.text;
        EXPECT_EQ(m->GetModeItems()->GetItemByMode(2)->GetCaption(), "第一");
    }
    WriteFile(Doc("<RepFillMode MODE=\"2\" CAPTION=\"m\"><RepFileDesc>  甲\\n乙\\B丙\\N丁  </RepFileDesc></RepFillMode>"));
    EXPECT_EQ(Manager()->GetModeItems()->GetMode(0)->GetDescription(), "甲\r\n乙 丙\r\n丁");
}

TEST_F(FillMode, FailedLoadsKeepTheModeInForce) {
    auto m = Manager();
    ASSERT_EQ(m->GetCategory()->GetCount(), 9);
    struct Case {
        const char* what;
        std::string content;
        bool enciphered;
        int modesAfter;   // the last good modes stay whole
    } cases[] = {
        {"undecipherable", "garbage", false, 2},
        {"no XML", "<RepFillModeConfig", true, 2},
        {"bad class", Doc(Mode("2", "<RepCategory CODE=\"0100\" CAPTION=\"c\">" + Rep("not-a-guid", "TRUE", "FALSE") +
                                        "</RepCategory>")),
         true, 2},
        {"empty class", Doc(Mode("1", "") + Mode("2", "<RepCategory CODE=\"0100\" CAPTION=\"c\">" +
                                                          Rep("", "TRUE", "FALSE") + "</RepCategory>")),
         true, 2},
        {"bad mode", Doc(Mode("x", "")), true, 2},
        {"no mode 2", Doc(Mode("1", "")), true, 2},
    };
    for (auto& c : cases) {
        if (c.enciphered) {
            WriteFile(c.content);
        } else {
            std::ofstream(root_ + "DKDJ/Configs/RepFillMode.dat", std::ios::binary | std::ios::trunc) << c.content;
        }
        m->Reload();
        EXPECT_EQ(m->GetCategory()->GetCount(), 9) << c.what;
        EXPECT_EQ(m->GetModeItems()->GetCount(), c.modesAfter) << c.what;
        EXPECT_EQ(m->GetFillMode(), 2) << c.what;
        // The next load of a good file works again.
        std::filesystem::copy_file(svctest::LaidOutInstallation() + "DKDJ/Configs/RepFillMode.dat",
                                   root_ + "DKDJ/Configs/RepFillMode.dat",
                                   std::filesystem::copy_options::overwrite_existing);
        m->Reload();
        EXPECT_EQ(m->GetModeItems()->GetCount(), 2) << c.what;
    }
}

TEST_F(FillMode, WithoutAModeTwoNothingIsInForce) {
    WriteFile(Doc(""));
    auto m = Manager();
    EXPECT_EQ(m->GetModeItems()->GetCount(), 0);
    EXPECT_EQ(m->GetCategory()->GetCount(), 0);
    EXPECT_EQ(m->FindCategory("0100"), "");
    EXPECT_EQ(Value("SDXMInited"), "<none>");
}

TEST_F(FillMode, AReportWithoutManagerRaisesWhenAskedForIt) {
    auto m = Manager();
    auto report = m->NewRFModeCategoryItems()->NewItem()->GetReportItems()->NewItem();
    report->SetReportName("无此报表");
    report->SetCode("{00000000-0000-0000-0000-000000000001}");
    try {
        report->GetTaxManager();
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "未找到[无此报表]相关的税项管理对象！");
    }
}

}  // namespace
