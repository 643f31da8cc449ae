// The view-model exports of the built module library, loaded by file name
// and called by export name as the shell calls them, on files enciphered
// into a scratch installation.
#include <gtest/gtest.h>

#include <filesystem>

#include "contracts/portal/view_model_exports.h"
#include "platform/basalt/partner_apps.h"
#include "platform/winsys/ini_file.h"
#include "view_model_test_util.h"

namespace fs = std::filesystem;

namespace {

const char* kSysProcessXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<sysprcoess>
  <node><id>FirstUse</id><comment>首次</comment><type>SubApp</type>
    <procprop><excmode>Single</excmode><funccode>57|FirstUse</funccode><params>k=v;</params></procprop></node>
  <node><id>OrvixLogin</id></node>
  <node><id>OrvixMainForm</id></node>
</sysprcoess>)";

const char* kNavigatorXml = R"(<navigator AppBannerClass="TAppStandardBanner">
  <container><height>80</height></container>
  <othertool_panel><default><visible>true</visible></default>
    <buttons><node><id>X</id></node><node><id>Y</id></node></buttons></othertool_panel>
</navigator>)";

class ViewModelExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        module_ = winsys::LoadModule("Keelhub.dll", &error, vmtest::LaidOutInstallation() + "Modules");
        ASSERT_NE(module_, nullptr) << error;
    }
    void TearDown() override {
        if (module_) winsys::FreeModule(module_);
    }
    template <class Fn>
    Fn Get(const char* name) {
        Fn fn = winsys::GetExportAs<Fn>(module_, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    // The export's answer as a counted reference; out starts as garbage to
    // show that the export empties it first.
    template <class Intf, class Fn, class... Args>
    svc::Ref<Intf> Call(Fn fn, Args... args) {
        Intf* out = reinterpret_cast<Intf*>(uintptr_t{0x10});
        fn(&out, args...);
        return svc::Ref<Intf>::Attach(out);
    }
    vmtest::ScratchInstallation inst_;
    winsys::ModuleHandle module_ = nullptr;
};

}  // namespace

TEST_F(ViewModelExportsTest, SysProcessComesFromItsEncipheredFileAndDamagedFilesGiveEmpty) {
    auto getSysProcess = Get<portal::GetSysProcessFn>(portal::kGetSysProcess);
    ASSERT_TRUE(getSysProcess);
    const auto& dir = inst_.dir();
    std::string good = vmtest::WriteEnciphered(dir, "Micro/SysInitPrcoess.app", kSysProcessXml);
    std::string text = testkit::ScratchDir::read(good);
    std::string badDigest = text;
    badDigest[0] = badDigest[0] == 'A' ? 'B' : 'A';
    struct Bad {
        const char* what;
        std::string path;
    };
    const Bad bad[] = {
        {"bad digest", dir.write("bad_digest.app", badDigest)},
        {"not XML", vmtest::WriteEnciphered(dir, "not_xml.app", "这不是 XML <sysprcoess")},
        {"no element", vmtest::WriteEnciphered(dir, "no_element.app", "just text")},
        {"other key", vmtest::WriteEnciphered(dir, "other_key.app", kSysProcessXml, "AnotherKey")},
        {"plain XML", dir.write("plain.app", kSysProcessXml)},
        {"missing", dir.file("missing.app")},
    };
    for (const auto& b : bad) EXPECT_FALSE(Call<portal::ISysProcess>(getSysProcess, b.path.c_str())) << b.what;
    EXPECT_FALSE(Call<portal::ISysProcess>(getSysProcess, static_cast<const char*>(nullptr)));

    auto process = Call<portal::ISysProcess>(getSysProcess, good.c_str());
    ASSERT_TRUE(process);
    ASSERT_EQ(process->GetCount(), 3);
    svc::Ref<portal::ISysProcNode> node;
    EXPECT_EQ(process->FindNode("orvixlogin", node), 1);
    auto first = process->GetNode(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetID(), "FirstUse");
    EXPECT_EQ(first->GetComment(), "首次");
    EXPECT_EQ(first->GetNodeType(), 1);
    EXPECT_EQ(first->GetProcProp()->GetExcMode(), 1);
    EXPECT_EQ(first->GetProcProp()->GetFuncCode(), "57|FirstUse");
    EXPECT_EQ(first->GetProcProp()->GetParams(), "k=v;");
    EXPECT_TRUE(first->GetProcProp()->GetWaitForSingle());

    // Loaded once: later calls answer the same process without the file.
    fs::remove(good);
    auto again = Call<portal::ISysProcess>(getSysProcess, good.c_str());
    EXPECT_EQ(again.get(), process.get());
}

TEST_F(ViewModelExportsTest, MalformedViewModelFilesGiveEmptyReferences) {
    const auto& dir = inst_.dir();
    std::string notXml = vmtest::WriteEnciphered(dir, "bad.xml", "<navigator><container></navigator>");
    std::string otherKey = vmtest::WriteEnciphered(dir, "key.xml", kNavigatorXml, "AnotherKey");
    for (const std::string& path : {notXml, otherKey}) {
        EXPECT_FALSE(Call<portal::INavigatorViewModel>(Get<portal::GetVelquartNavbarViewFn>(portal::kGetVelquartNavbarView), path.c_str()));
        EXPECT_FALSE(Call<portal::INavigatorViewModel>(Get<portal::GetOtherTaxViewFn>(portal::kGetOtherTaxView), path.c_str()));
        EXPECT_FALSE(Call<portal::IMenuBarViewModel>(Get<portal::GetVelquartMenuBarViewFn>(portal::kGetVelquartMenuBarView), path.c_str()));
        EXPECT_FALSE(Call<portal::IChildViews>(Get<portal::GetVelquartChildViewsFn>(portal::kGetVelquartChildViews), path.c_str()));
    }
    // Without an out variable there is nothing to answer, and no crash.
    Get<portal::GetVelquartNavbarViewFn>(portal::kGetVelquartNavbarView)(nullptr, notXml.c_str());
    Get<portal::GetSysProcessFn>(portal::kGetSysProcess)(nullptr, notXml.c_str());
}

TEST_F(ViewModelExportsTest, ConfigurationKeyIsTakenFromTheInstallationSettings) {
    auto navbar = Get<portal::GetVelquartNavbarViewFn>(portal::kGetVelquartNavbarView);
    const auto& dir = inst_.dir();
    std::string underDefault = vmtest::WriteEnciphered(dir, "default.xml", kNavigatorXml);
    std::string underSetting = vmtest::WriteEnciphered(dir, "setting.xml", kNavigatorXml, "SiteKey42");
    EXPECT_TRUE(Call<portal::INavigatorViewModel>(navbar, underDefault.c_str()));
    {
        winsys::IniFile ini(inst_.root() + "AppComs/Main/Crypt.ini");
        ini.WriteString("Keys", "ConfigFileKey", "SiteKey42");
    }
    EXPECT_TRUE(Call<portal::INavigatorViewModel>(navbar, underSetting.c_str()));
    EXPECT_FALSE(Call<portal::INavigatorViewModel>(navbar, underDefault.c_str()));
}

TEST_F(ViewModelExportsTest, NavigatorExportsReloadTheirOwnSingleObject) {
    auto navbar = Get<portal::GetVelquartNavbarViewFn>(portal::kGetVelquartNavbarView);
    auto otherTax = Get<portal::GetOtherTaxViewFn>(portal::kGetOtherTaxView);
    std::string path = vmtest::WriteEnciphered(inst_.dir(), "nav.xml", kNavigatorXml);
    auto a = Call<portal::INavigatorViewModel>(navbar, path.c_str());
    auto b = Call<portal::INavigatorViewModel>(navbar, path.c_str());
    auto c = Call<portal::INavigatorViewModel>(otherTax, path.c_str());
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    EXPECT_EQ(a->GetHeight(), 80);
    EXPECT_EQ(a->GetAppBannerClass(), "TAppStandardBanner");
    // Loaded twice, the other-tool entries appear once each.
    auto other = a->GetOtherToolPanel();
    ASSERT_EQ(other->GetCount(), 2);
    EXPECT_EQ(other->GetItem(0)->GetID(), "X");
    EXPECT_EQ(other->GetItem(1)->GetID(), "Y");
}

TEST_F(ViewModelExportsTest, MenusOfAChannelAreFoundThroughTheChannelsRead) {
    auto childViews = Get<portal::GetVelquartChildViewsFn>(portal::kGetVelquartChildViews);
    auto menus = Get<portal::GetVelquartMenusViewFn>(portal::kGetVelquartMenusView);
    const auto& dir = inst_.dir();
    std::string folder = dir.file("App57");
    // No channel with that ID has been read yet.
    EXPECT_FALSE(Call<portal::IMenusViewModel>(menus, folder.c_str(), "menuChan"));

    std::string channels = vmtest::WriteEnciphered(dir, "channels.xml", R"(<channels main_chanel="menuChan">
        <channel><id>menuChan</id><view_module>0201</view_module><menucfg>menus_a.xml</menucfg></channel></channels>)");
    vmtest::WriteEnciphered(dir, "App57/menus_a.xml",
                            "<m><default><visible>true</visible></default><menus><node><id>m1</id></node></menus></m>");
    auto views = Call<portal::IChildViews>(childViews, channels.c_str());
    ASSERT_TRUE(views);
    ASSERT_TRUE(views->GetMainView());
    EXPECT_EQ(views->GetMainView()->GetViewModuleCode(), "0201");

    for (const std::string& f : {folder, folder + "/"}) {
        auto m = Call<portal::IMenusViewModel>(menus, f.c_str(), "MENUCHAN");
        ASSERT_TRUE(m) << f;
        ASSERT_EQ(m->GetMenus()->GetCount(), 1);
        EXPECT_EQ(m->GetMenus()->GetItem(0)->GetID(), "m1");
    }
    EXPECT_FALSE(Call<portal::IMenusViewModel>(menus, folder.c_str(), "noSuchChannel"));
}

TEST_F(ViewModelExportsTest, PartnerEntriesFollowCanLoad3rd) {
    auto init = Get<portal::InitVelquartParamsFn>(portal::kInitVelquartParams);
    auto navbar = Get<portal::GetVelquartNavbarViewFn>(portal::kGetVelquartNavbarView);
    basalt::Clear3rdAppInfos();
    basalt::SetFrameAppCode("A01");
    basalt::ThirdAppInfo partner;
    partner.name = "伙伴";
    partner.appCode = "PX";
    partner.visible = true;
    partner.frameAppCodes = "A01";
    basalt::Register3rdAppInfo(partner);
    std::string path = vmtest::WriteEnciphered(
        inst_.dir(), "nav.xml", "<n><channel_panel><buttons><node><id>c1</id></node></buttons></channel_panel></n>");

    struct Case {
        std::string params;
        int expected;
    };
    const Case cases[] = {{"canLoad3rd=0;", 1}, {"other=1;", 2}, {"canLoad3rd=1;", 2}, {"canLoad3rd=00;", 2}};
    for (const auto& c : cases) {
        std::string text = c.params;
        char* p = text.data();
        EXPECT_EQ(init(&p), 0);
        auto nav = Call<portal::INavigatorViewModel>(navbar, path.c_str());
        ASSERT_TRUE(nav);
        EXPECT_EQ(nav->GetChannelPanel()->GetCount(), c.expected) << c.params;
    }
    basalt::Clear3rdAppInfos();
    basalt::SetFrameAppCode("");
}
