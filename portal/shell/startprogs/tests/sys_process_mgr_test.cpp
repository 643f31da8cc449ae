// The custom start-up points: which nodes each stage runs, the parameter
// text a point receives, how its answer decides the stage, and run-once
// nodes of an enciphered definition read through the built module library.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <regex>

#include "platform/basalt/config.h"
#include "platform/basalt/partner_apps.h"
#include "platform/winsys/ini_file.h"
#include "platform/ciphers/cfg_file.h"
#include "portal/modules/viewmodel/polymer_xml_utils.h"
#include "portal/modules/viewmodel/sys_process_impl.h"
#include "portal/shell/startprogs/sys_process_mgr.h"
#include "portal/shell/startprogs/tests/startprogs_test_env.h"
#include "portal/shell/viewmodel/orvix_polymer.h"

using harrowport::TSysProcessMgr;
using startprogs_test::ScratchRoot;
using startprogs_test::SeenCall;

namespace {

// A node of the definition: id, type, function code, extra child elements.
struct NodeSpec {
    std::string id;
    std::string type;  // "" leaves the default ("Orvix")
    std::string extra;
};

std::string DefinitionXml(const std::vector<NodeSpec>& nodes) {
    std::string xml = "<sysprcoess>";
    for (const auto& n : nodes) {
        xml += "<node><id>" + n.id + "</id>";
        if (!n.type.empty()) xml += "<type>" + n.type + "</type>";
        xml += "<procprop><funccode>" + n.id + "</funccode>" + n.extra + "</procprop></node>";
    }
    return xml + "</sysprcoess>";
}

}  // namespace

// Records every custom point called and answers per function code (default
// "returncode=0"); a code mapped to "FAIL" makes the call itself fail.
class SysProcRecordingRunner {
public:
    SysProcRecordingRunner() {
        basalt::FunctionRunner r;
        r.executeEx = [this](const std::string& module, const std::string& code, char* buffer, size_t size) {
            EXPECT_EQ(module, "");
            EXPECT_EQ(size, harrowport::kSysProcParamsBufferSize);
            seen.push_back({code, buffer});
            auto it = answers.find(code);
            std::string answer = it == answers.end() ? "returncode=0;" : it->second;
            if (answer == "FAIL") return -1;
            std::memset(buffer, 0, size);
            std::memcpy(buffer, answer.data(), answer.size());
            return 0;
        };
        basalt::SetFunctionRunner(r);
    }
    ~SysProcRecordingRunner() { basalt::SetFunctionRunner({}); }
    std::vector<std::string> Codes() const {
        std::vector<std::string> out;
        for (const auto& s : seen) out.push_back(s.funcCode);
        return out;
    }
    std::vector<SeenCall> seen;
    std::map<std::string, std::string> answers;
};

const std::vector<NodeSpec> kFullDefinition = {
    {"A", "SubApp", "<params>a=1</params>"},
    {"OrvixLogin", "", ""},
    {"B", "SubApp", ""},
    {"InnerOrvix", "Orvix", ""},
    {"OrvixGuide", "", ""},
    {"C", "SubApp", ""},
    {"OrvixCommanySwitch", "", ""},
    {"D", "SubApp", ""},
    {"OrvixMainForm", "", ""},
    {"E", "SubApp", ""},
    {"F", "SubApp", ""},
};

// Definitions read by the module library's own reader (the export keeps
// the first definition it read for the life of the process, so these tests
// build theirs directly).
class SysProcessDefinitionTest : public ::testing::Test {
protected:
    svc::Ref<portal::ISysProcess> Load(const std::vector<NodeSpec>& nodes) {
        pugi::xml_document doc;
        keelhub::ParseXmlText(DefinitionXml(nodes), doc);
        svc::Ref<keelhub::TSysProcess> process(new keelhub::TSysProcess);
        EXPECT_TRUE(process->LoadFromXml(doc));
        return svc::Ref<portal::ISysProcess>(process.get());
    }
    std::string Record() const { return root_.root() + "Startup/appexc.ini"; }
    ScratchRoot root_;
    SysProcRecordingRunner runner_;
};

TEST_F(SysProcessDefinitionTest, EachStageRunsTheCustomPointsBetweenItsMilestones) {
    struct Case {
        int stage;
        std::vector<std::string> codes;
    };
    const std::vector<Case> cases = {
        {harrowport::BeforeLogin, {"A"}},
        // The shell's own node inside the stage is never executed.
        {harrowport::BeforeGuide, {"B"}},
        {harrowport::BeforeCompanySwitch, {"C"}},
        {harrowport::BeforeMainForm, {"D"}},
        {harrowport::AfterMainForm, {"E", "F"}},
        {3, {}},
    };
    TSysProcessMgr mgr(Load(kFullDefinition), Record());
    ASSERT_TRUE(mgr.Loaded());
    for (const auto& c : cases) {
        runner_.seen.clear();
        mgr.RunStage(c.stage);
        EXPECT_EQ(runner_.Codes(), c.codes) << "stage " << c.stage;
    }
    EXPECT_TRUE(mgr.FindProcNode("orvixguide"));
    EXPECT_FALSE(mgr.FindProcNode("Nowhere"));
}

TEST_F(SysProcessDefinitionTest, APointReceivesItsParamsWithTheVisibleFlag) {
    TSysProcessMgr mgr(Load({{"P", "SubApp", "<params>a=1</params>"},
                             {"Q", "SubApp", "<params>b=2</params>"}}),
                       Record());
    auto q = mgr.FindProcNode("Q");
    ASSERT_TRUE(q);
    q->SetVisible(false);
    mgr.RunStage(harrowport::AfterMainForm);
    ASSERT_EQ(runner_.seen.size(), 2u);
    EXPECT_EQ(runner_.seen[0].params, "a=1;visible=True;");
    EXPECT_EQ(runner_.seen[1].params, "b=2;visible=False;");
}

TEST_F(SysProcessDefinitionTest, MissingMilestonesEmptyOrWidenTheirStages) {
    // No "OrvixLogin" and no "OrvixMainForm".
    TSysProcessMgr mgr(Load({{"A", "SubApp", ""}, {"B", "SubApp", ""}, {"OrvixGuide", "", ""}, {"C", "SubApp", ""}}),
                       Record());
    EXPECT_EQ(mgr.RunStage(harrowport::BeforeLogin), -1);
    EXPECT_TRUE(runner_.seen.empty());
    mgr.RunStage(harrowport::BeforeGuide);
    EXPECT_EQ(runner_.Codes(), (std::vector<std::string>{"A", "B"}));
    runner_.seen.clear();
    mgr.RunStage(harrowport::AfterMainForm);
    EXPECT_EQ(runner_.Codes(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SysProcessDefinitionTest, TheAnswerDecidesTheResultAndReturnCodeOneStopsTheStage) {
    struct Case {
        std::string answer;
        int result;
        std::vector<std::string> codes;
    };
    const std::vector<Case> cases = {
        {"returncode=0;", 0, {"A", "B"}},
        {"returncode=1;", 1, {"A"}},
        {"returncode=2;", 0, {"A", "B"}},  // the last node's answer counts
        {"FAIL", 0, {"A", "B"}},
    };
    TSysProcessMgr mgr(Load({{"A", "SubApp", ""}, {"B", "SubApp", ""}}), Record());
    for (const auto& c : cases) {
        runner_.seen.clear();
        runner_.answers = {{"A", c.answer}};
        EXPECT_EQ(mgr.RunStage(harrowport::AfterMainForm), c.result) << c.answer;
        EXPECT_EQ(runner_.Codes(), c.codes) << c.answer;
        EXPECT_EQ(harrowport::SysProcessStageStops(c.result), c.result == 1);
    }
    // A single node's own answer.
    struct NodeCase {
        std::string answer;
        int result;
    };
    for (const NodeCase& c : std::vector<NodeCase>{{"returncode=0", 0}, {"returncode=1", 1},
                                                   {"returncode=x", -1}, {"", -1}, {"FAIL", -1}}) {
        runner_.answers = {{"A", c.answer}};
        EXPECT_EQ(mgr.RunNodeAt(0, true), c.result) << c.answer;
    }
}

TEST_F(SysProcessDefinitionTest, DisabledAndNotToBeRunNodesCallNothingAndASingleOneIsRecorded) {
    TSysProcessMgr mgr(Load({{"Off", "SubApp", ""},
                             {"NoWait", "SubApp", "<waitforSingle>false</waitforSingle><excmode>Single</excmode>"}}),
                       Record());
    mgr.FindProcNode("Off")->SetEnable(false);
    EXPECT_EQ(mgr.RunNodeAt(0, true), -1);
    EXPECT_EQ(mgr.RunNodeAt(1, true), 0);
    EXPECT_TRUE(runner_.seen.empty());
    // Not to be run, and Single: its turn is recorded, so it answers -1 from now on.
    EXPECT_EQ(winsys::IniFile(Record()).ReadString("NoWait", "excTag", ""), "1");
    EXPECT_EQ(mgr.RunNodeAt(1, true), -1);
    EXPECT_FALSE(winsys::IniFile(Record()).SectionExists("Off"));
    EXPECT_EQ(mgr.RunNodeAt(7, true), -1);
}

// A Single node is recorded once it had its turn, whether its call ran and
// answered, failed, or answered something else; it is not tried again.
TEST_F(SysProcessDefinitionTest, ASingleNodeIsRecordedWhateverItsCallGaveAndNotRetried) {
    const struct {
        const char* answer;
        int result;
    } cases[] = {{"returncode=0;", 0}, {"FAIL", -1}, {"returncode=7;", -1}, {"returncode=1;", 1}};
    for (const auto& c : cases) {
        std::filesystem::remove(Record());
        auto definition = Load({{"Once", "SubApp", "<excmode>Single</excmode>"}});
        runner_.answers = {{"Once", c.answer}};
        runner_.seen.clear();
        {
            TSysProcessMgr mgr(definition, Record());
            EXPECT_EQ(mgr.RunStage(harrowport::AfterMainForm), c.result) << c.answer;
            EXPECT_EQ(runner_.seen.size(), 1u) << c.answer;
        }
        winsys::IniFile ini(Record());
        EXPECT_EQ(ini.ReadString("Once", "excTag", ""), "1") << c.answer;
        EXPECT_TRUE(std::regex_match(ini.ReadString("Once", "excTime", ""),
                                     std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
            << c.answer;
        // The next start: the node is not called again.
        runner_.answers.clear();
        runner_.seen.clear();
        TSysProcessMgr next(definition, Record());
        EXPECT_EQ(next.RunStage(harrowport::AfterMainForm), -1) << c.answer;
        EXPECT_TRUE(runner_.seen.empty()) << c.answer;
    }
}

// The start-up's own path: the single manager finds the micro portal's
// enciphered "SysInitPrcoess.app", records a Single node in the
// installation's "Startup/appexc.ini", skips it at the next start, and a
// node answering returncode=1 asks the start-up to stop.
TEST(SysProcessMgrTest, EncipheredDefinitionRunsSingleNodesOnceAcrossStarts) {
    std::string oldRoot = winsys::InstallRoot();
    // The bridge binds the built module library once, at its first use.
    winsys::SetInstallRoot(startprogs_test::LaidOutInstallation());
    basalt::SetFrameAppCode("");
    ASSERT_EQ(harrowport::GetPolymer().BindError(), "");
    winsys::SetInstallRoot(oldRoot);

    ScratchRoot root;
    SysProcRecordingRunner runner;
    testkit::ScratchDir portal;
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P1", "micro", "MP"});
    basalt::SetSubAppPath("MP", portal.str() + "/");
    std::string reason;
    ASSERT_TRUE(ciphers::FileEncrypt(portal.file("SysInitPrcoess.app"),
                                     DefinitionXml({{"First", "SubApp", "<excmode>Single</excmode>"},
                                                    {"OrvixLogin", "", ""},
                                                    {"Stopper", "SubApp", ""},
                                                    {"After", "SubApp", ""},
                                                    {"OrvixGuide", "", ""}}),
                                     reason, "QmtrUV73HARBOR"));
    // A damaged file or one that is not XML gives no definition: nothing
    // runs and the start-up goes on. (Checked first: the module library
    // keeps the first definition it could read.)
    std::string good = testkit::ScratchDir::read(portal.file("SysInitPrcoess.app"));
    std::string damaged = good;
    damaged[5] = damaged[5] == 'F' ? 'E' : 'F';
    for (const std::string& bytes : {damaged, std::string()}) {
        if (bytes.empty())
            ASSERT_TRUE(
                ciphers::FileEncrypt(portal.file("SysInitPrcoess.app"), "sysprcoess", reason, "QmtrUV73HARBOR"));
        else
            portal.write("SysInitPrcoess.app", bytes);
        harrowport::ReleaseSysProcessMgr();
        EXPECT_FALSE(harrowport::GetSysProcessMgr()->Loaded());
        EXPECT_EQ(harrowport::GetSysProcessMgr()->RunStage(harrowport::BeforeGuide), -1);
    }
    portal.write("SysInitPrcoess.app", good);
    runner.answers = {{"Stopper", "returncode=1;"}};

    harrowport::ReleaseSysProcessMgr();
    ASSERT_TRUE(harrowport::GetSysProcessMgr()->Loaded());
    EXPECT_EQ(harrowport::GetSysProcessMgr()->RunStage(harrowport::BeforeLogin), 0);
    EXPECT_TRUE(harrowport::SysProcessStageStops(harrowport::GetSysProcessMgr()->RunStage(harrowport::BeforeGuide)));
    EXPECT_EQ(runner.Codes(), (std::vector<std::string>{"First", "Stopper"}));
    EXPECT_EQ(winsys::IniFile(root.root() + "Startup/appexc.ini").ReadString("First", "excTag", ""), "1");

    // The next start.
    harrowport::ReleaseSysProcessMgr();
    runner.seen.clear();
    EXPECT_EQ(harrowport::GetSysProcessMgr()->RunStage(harrowport::BeforeLogin), -1);
    EXPECT_TRUE(runner.seen.empty());

    harrowport::ReleaseSysProcessMgr();
    basalt::SetMicroPortalInfo(std::nullopt);
    basalt::SetSubAppPath("MP", "");
}
