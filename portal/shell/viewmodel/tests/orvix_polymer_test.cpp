// The shell's bridge to the module library's view-model exports: binding by
// name, the answers of an unbound bridge, the parameter buffer handed to
// InitVelquartParams, and calls through to the built module library.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/basalt/frame.h"
#include "platform/basalt/partner_apps.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/cfg_file.h"
#include "portal/shell/viewmodel/orvix_polymer.h"

using harrowport::PolymerExports;
using harrowport::TOrvixPolymer;

namespace {

// Exercises TOrvixPolymer through both constructors. Hand-made PolymerExports with fake entry
// points show what the bridge passes in and how it answers a failure; the built library below
// Dist() shows real binding and real view models. The fakes report through globals, so a test
// reads them right after its call. The installation root and the frame's records are shared by the
// whole process, so tests that change them set them back. Dist() ends in a slash because callers
// append names to it directly.
std::string Dist() {
    std::string d = testkit::DistDir();
    return winsys::IncludeTrailingSlash(d.empty() ? winsys::ExeDir() + "../dist/" : d);
}

// What the recording export saw.
std::string g_seen;
size_t g_bufferZeros = 0;

// Reads the buffer as a C string, so g_seen ends at the first zero byte. The answer 7 differs from
// the unbound -1, which shows that the export's own result came back.
int RecordParams(char** params) {
    g_seen = *params;
    g_bufferZeros = 0;
    // Counting starts at the terminator itself: 13 bytes of text leave 487 zeros, 499 bytes leave
    // 1.
    for (size_t i = g_seen.size(); i < TOrvixPolymer::kParamsBufferSize; ++i) g_bufferZeros += (*params)[i] == 0;
    return 7;
}

int ThrowingInit(char**) { throw std::runtime_error("boom"); }
void ThrowingSysProcess(portal::ISysProcess**, const char*) { throw std::runtime_error("boom"); }
// Starts as real text, so a null found later proves that RecordSysProcess ran and was handed null.
const char* g_sysProcessPath = "unset";
void RecordSysProcess(portal::ISysProcess** out, const char* path) {
    *out = nullptr;
    // Keeps the pointer, not a copy of the text; after the call it is good for comparing with null
    // only.
    g_sysProcessPath = path;
}

}  // namespace

TEST(OrvixPolymerTest, WithoutTheModuleLibraryNothingIsBoundOrCalled) {
    testkit::ScratchDir empty;
    std::string oldRoot = winsys::InstallRoot();
    winsys::SetInstallRoot(empty.str());
    TOrvixPolymer polymer("Keelhub.dll", empty.str());
    // The root can go back already: binding happened in the constructor, and the calls below use
    // what it stored.
    winsys::SetInstallRoot(oldRoot);
    EXPECT_FALSE(polymer.BindError().empty());
    EXPECT_EQ(polymer.InitVelquartParams("canLoad3rd=1"), -1);
    EXPECT_FALSE(polymer.GetVelquartChildViews("x"));
    EXPECT_FALSE(polymer.GetVelquartNavbarView("x"));
    EXPECT_FALSE(polymer.GetOtherTaxView("x"));
    EXPECT_FALSE(polymer.GetVelquartMenuBarView("x"));
    EXPECT_FALSE(polymer.GetVelquartMenusView("x", "y"));
    EXPECT_FALSE(polymer.GetSysProcess("x"));
}

TEST(OrvixPolymerTest, ParametersReachTheExportInAZeroFilledBufferCutTo499Bytes) {
    PolymerExports e;
    e.initVelquartParams = &RecordParams;
    TOrvixPolymer polymer(e);
    struct Case {
        std::string text;
        size_t expected;
    };
    // 600 bytes are cut to 499, and exactly 499 pass whole. After 498 bytes a three-byte character
    // would end at 501, so it is dropped entirely. The empty text still reaches the export, as 500
    // zeros.
    const std::vector<Case> cases = {
        {"canLoad3rd=0;", 13},
        {std::string(600, 'a'), 499},
        {std::string(499, 'b'), 499},
        // A character is never cut in two.
        {std::string(498, 'c') + "报表", 498},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(polymer.InitVelquartParams(c.text), 7);
        EXPECT_EQ(g_seen.size(), c.expected);
        EXPECT_EQ(g_seen, c.text.substr(0, c.expected));
        EXPECT_EQ(g_bufferZeros, TOrvixPolymer::kParamsBufferSize - c.expected);
    }
}

TEST(OrvixPolymerTest, AFailureInsideAnExportGivesTheUnboundAnswer) {
    PolymerExports e;
    e.initVelquartParams = &ThrowingInit;
    e.getSysProcess = &ThrowingSysProcess;
    TOrvixPolymer polymer(e);
    EXPECT_EQ(polymer.InitVelquartParams("a=1"), -1);
    EXPECT_FALSE(polymer.GetSysProcess("file"));
    // An empty file name is passed as no text at all.
    e.getSysProcess = &RecordSysProcess;
    // The constructor takes the exports by value, so changing e does not reach the first bridge; a
    // second one is needed.
    TOrvixPolymer recording(e);
    recording.GetSysProcess("");
    EXPECT_EQ(g_sysProcessPath, nullptr);
}

TEST(OrvixPolymerTest, GetPolymerBindsTheModuleLibraryOnce) {
    std::string oldRoot = winsys::InstallRoot();
    // Has to precede the first GetPolymer() of the process, which binds to the file this root
    // leads to.
    winsys::SetInstallRoot(Dist());
    basalt::SetFrameAppCode("");
    EXPECT_EQ(harrowport::PolymerModuleFile(), Dist() + "Modules/Keelhub.dll");
    TOrvixPolymer& a = harrowport::GetPolymer();
    // With the root changed between the two calls, the same object must still come back.
    winsys::SetInstallRoot(oldRoot);
    TOrvixPolymer& b = harrowport::GetPolymer();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.BindError(), "");
    EXPECT_NE(a.Exports().getSysProcess, nullptr);
    EXPECT_NE(a.Exports().getVelquartMenusView, nullptr);
    EXPECT_EQ(a.InitVelquartParams("canLoad3rd=0;"), 0);
}

TEST(OrvixPolymerTest, ModuleCodeOfTheFrameNamesTheLibrary) {
    basalt::SubAppInfo frame;
    frame.appCode = "A01";
    // A first entry with another code shows that the choice goes by code, not by position.
    frame.modules.push_back({"01020", "Other.dll", ""});
    frame.modules.push_back({"01021", "Modules\\Keelhub.dll", ""});
    basalt::RegisterSubAppInfo(std::move(frame));
    basalt::SetFrameAppCode("A01");
    EXPECT_EQ(harrowport::PolymerModuleFile(), "Modules\\Keelhub.dll");
    basalt::SetFrameAppCode("");
    basalt::ClearSubAppInfos();
}

TEST(OrvixPolymerTest, BridgeHandsOutTheModuleLibrarysViewModels) {
    testkit::ScratchDir dir;
    std::string oldRoot = winsys::InstallRoot();
    winsys::SetInstallRoot(dir.str());
    TOrvixPolymer polymer("Keelhub.dll", Dist() + "Modules");
    ASSERT_EQ(polymer.BindError(), "");
    std::string reason;
    std::string bar = dir.file("bar.xml"), broken = dir.file("broken.xml");
    ASSERT_TRUE(ciphers::FileEncrypt(bar, "<bar><captionaction><id>cap</id></captionaction></bar>", reason, "QmtrUV73HARBOR"));
    // Encrypts correctly but leaves captionaction unclosed, so the refusal below comes from the
    // XML, not from the decryption.
    ASSERT_TRUE(ciphers::FileEncrypt(broken, "<bar><captionaction></bar>", reason, "QmtrUV73HARBOR"));
    auto model = polymer.GetVelquartMenuBarView(bar);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetCaptionAction()->GetID(), "cap");
    EXPECT_FALSE(polymer.GetVelquartMenuBarView(broken));

    // The start-up process as the start-up asks for it: a damaged or
    // malformed file gives nothing, and no exception reaches the shell.
    std::string process = dir.file("SysInitPrcoess.app"), notXml = dir.file("not_xml.app");
    ASSERT_TRUE(ciphers::FileEncrypt(process, "<sysprcoess><n><id>OrvixLogin</id></n></sysprcoess>", reason, "QmtrUV73HARBOR"));
    ASSERT_TRUE(ciphers::FileEncrypt(notXml, "sysprcoess", reason, "QmtrUV73HARBOR"));
    std::string damaged = testkit::ScratchDir::read(process);
    // Picks a value sure to differ from the one there: 'F' becomes 'E', anything else becomes 'F'.
    damaged[5] = damaged[5] == 'F' ? 'E' : 'F';
    EXPECT_FALSE(polymer.GetSysProcess(dir.write("damaged.app", damaged)));
    EXPECT_FALSE(polymer.GetSysProcess(notXml));
    auto steps = polymer.GetSysProcess(process);
    ASSERT_TRUE(steps);
    svc::Ref<portal::ISysProcNode> login;
    EXPECT_EQ(steps->FindNode("OrvixLogin", login), 0);
    winsys::SetInstallRoot(oldRoot);
}
