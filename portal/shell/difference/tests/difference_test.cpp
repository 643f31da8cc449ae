// Tests of the area difference engine and the framework's difference
// operations on a scratch installation: which area folders apply and in
// which order, the ZCODE check, the state file that spares repeated copies,
// typed parameters, refused target paths and the choice of the area code.
#include <gtest/gtest.h>

#include <map>

#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/xml_text.h"
#include "portal/shell/difference/area_differences.h"

namespace harrowport {
namespace {

// A frame with one base application "Base" and one sub-application "DKDJ"
// in folders of a scratch installation.
class FakeDiffFrame : public IAreaDiffFrame {
public:
    explicit FakeDiffFrame(const testkit::ScratchDir& install) : root(install.str()) {
        infos["Base"] = TDiffSubAppInfo{"Base", "门户", root + "/Base", "1.0", "MH"};
        infos["DKDJ"] = TDiffSubAppInfo{"DKDJ", "扣缴", root + "/DKDJ", "3.1", "KJ"};
    }
    bool GetSubAppInfo(const std::string& code, TDiffSubAppInfo& info) override {
        auto it = infos.find(code);
        if (it == infos.end()) return false;
        info = it->second;
        return true;
    }
    std::vector<std::string> SubAppCodes() override { return {"DKDJ"}; }
    std::string AppPath() override { return root; }
    std::string BaseAppCode() override { return "Base"; }
    std::string BaseAppProductCode() override { return "MH"; }
    std::string PortalProductCode() override { return "MH"; }
    std::string MicroPortalCode() override { return microPortal; }
    std::string SubAppSysConfigFile(const std::string& code) override {
        return code.empty() ? "" : root + "/" + code + "/SysConfig.ini";
    }
    int FrameInnerVer() override { return innerVer; }
    std::string RealFrameCode() override { return frameCode; }
    std::string AppVerTypeCode() override { return edition; }
    void SetParam(const std::string& code, const std::string& name, const TDiffParamValue& value) override {
        params[code + "." + name] = value;
        ++paramSets;
    }
    void Log(const std::string& text) override { logs.push_back(text); }
    std::string StaticAreaCode() override { return staticArea; }
    std::string UseAreaCodeParam() override { return useAreaCode; }
    std::string CompanyValue(const std::string& key) override { return company[key]; }
    void ReloadConfigFiles() override { ++reloads; }
    void ReinitGlobalParameters() override { ++reinits; }
    void ReInitAppNetConfig() override { ++netReinits; }
    std::string IndividuationTitle(const std::string& code, const std::string& current) override {
        return individuation.count(code) ? individuation[code] : current;
    }
    void SetSubAppTitle(const std::string& code, const std::string& title) override { titles[code] = title; }
    bool DynLoadSubAppInfo(std::vector<std::string>& codes, std::string& error) override {
        if (dynFail) {
            error = "no list";
            return false;
        }
        codes = {"DKDJ"};
        return true;
    }
    void ChangeDBC(const std::vector<std::string>&, bool) override {}
    bool LoadMessagesProc(const std::vector<std::string>&, std::string&) override { return true; }
    void CheckIndivSubAppUpgrade(const std::string& codes) override { upgradeCodes = codes; }

    bool Logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string root;
    std::map<std::string, TDiffSubAppInfo> infos;
    std::map<std::string, TDiffParamValue> params;
    int paramSets = 0, reloads = 0, reinits = 0, netReinits = 0, innerVer = 1;
    bool dynFail = false;
    std::string microPortal, upgradeCodes;
    std::string frameCode = "A01", edition = "10", staticArea = "44030500000", useAreaCode;
    std::map<std::string, std::string> company, individuation, titles;
    std::vector<std::string> logs;
};

// A difference XML copying "a.txt" (type 0) and setting parameter "P" to the marker.
std::string DiffXml(const std::string& zcode, const std::string& marker) {
    return "<?xml version=\"1.0\"?>\n<DIFF ZCODE=\"" + zcode +
           "\"><DIFF-PARAMETERS><DIFF-PARAMETER><NAME>P</NAME><TYPE>string</TYPE><VALUE>" + marker +
           "</VALUE></DIFF-PARAMETER></DIFF-PARAMETERS><DIFF-FILES><DIFF-FILE><NAME>a.txt</NAME><TYPE>0</TYPE>"
           "<TARGETDIR>Data</TARGETDIR></DIFF-FILE></DIFF-FILES></DIFF>";
}

class DifferenceTest : public ::testing::Test {
protected:
    void Folder(const std::string& name, const std::string& zcode, const std::string& marker) {
        std::string dir = "DKDJ/AppComs/difference/" + name + "/";
        install.write(dir + "SysDifference.xml", DiffXml(zcode, marker));
        install.write(dir + "a.txt", marker);
    }
    std::string Copied() { return testkit::ScratchDir::read(install.file("DKDJ/Data/a.txt")); }
    winsys::IniFile State() { return winsys::IniFile(install.file("DKDJ/cookie.ini")); }
    bool Apply(const std::string& area, bool& changed, const std::string& params = "") {
        TDifferenceImpl engine(frame, area, true);
        return engine.ApplyDifference("DKDJ", false, params, kDiffFiles | kDiffParameters, changed);
    }

    testkit::ScratchDir install;
    FakeDiffFrame frame{install};
};

TEST_F(DifferenceTest, AreaFoldersFollowTheNoInheritPrefixes) {
    Folder("default", "", "default");
    Folder("44", "44", "44");
    Folder("4403-x", "4403", "4403");
    Folder("4401", "4401", "4401");
    std::string root = install.file("DKDJ/AppComs/difference");
    struct Case {
        const char* noInherit;
        std::vector<std::string> names;
    } cases[] = {
        {"", {"4403-x"}},  // default prefix 4403
        {"3201|1100", {"44", "4403-x"}},
        {"44", {"44", "4403-x"}},
    };
    for (const auto& c : cases) {
        install.write("Difference.ini", std::string("[SysCofig]\r\nNoInheritAreaCodeList=") + c.noInherit + "\r\n");
        TDifferenceImpl engine(frame, "440305", true);
        std::vector<std::string> names;
        for (const auto& e : engine.ListAreaDirs(root, "")) names.push_back(e.second);
        EXPECT_EQ(names, c.names) << c.noInherit;
    }
    // Applied from the most general to the most specific: the last copy wins.
    bool changed = false;
    ASSERT_TRUE(Apply("440305", changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(Copied(), "4403");
    EXPECT_EQ(frame.params["DKDJ.P"].text, "4403");
    EXPECT_EQ(State().ReadString("Difference", "lastRevenueCode", ""), "440305");
    EXPECT_EQ(State().ReadString("Difference", "lastDirZonecode", ""), "4403");
    EXPECT_EQ(State().ReadString("Difference", "lastVersion", ""), "3.1");
    EXPECT_EQ(State().ReadString("Difference", "lastFrameCode", ""), "A01");
}

TEST_F(DifferenceTest, ZcodeOtherThanTheFolderKeyFailsAndLeavesTheStateFile) {
    Folder("default", "9999", "default");  // not compared in the default folder
    Folder("4403-x", "4401", "4403");
    bool changed = true;
    EXPECT_FALSE(Apply("440305", changed));
    EXPECT_FALSE(changed);
    EXPECT_TRUE(frame.Logged("配置有误：目标位置[ZCODE]"));
    EXPECT_EQ(Copied(), "default");
    EXPECT_FALSE(winsys::FileExists(install.file("DKDJ/cookie.ini")));
}

TEST_F(DifferenceTest, SecondRunInTheSameAreaFolderSetsParametersButCopiesNoFiles) {
    Folder("default", "", "default");
    Folder("4403-x", "4403", "4403");
    bool changed = false;
    ASSERT_TRUE(Apply("440305", changed));
    install.write("DKDJ/Data/a.txt", "edited");
    int sets = frame.paramSets;
    ASSERT_TRUE(Apply("440399", changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(Copied(), "edited");
    EXPECT_GT(frame.paramSets, sets);
    // A new version of the sub-application copies again.
    frame.infos["DKDJ"].version = "3.2";
    ASSERT_TRUE(Apply("440399", changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(Copied(), "4403");
}

TEST_F(DifferenceTest, FrameTypeAndEditionFoldersApplyInOrder) {
    Folder("default", "", "default");
    Folder("default/A01", "", "frame");
    Folder("default/A01/GS_Differ", "", "type");
    Folder("default/A01/GS_Differ/Normal", "", "edition");
    bool changed = false;
    ASSERT_TRUE(Apply("", changed));
    EXPECT_EQ(Copied(), "edition");
    frame.edition = "50";  // "Mul": no such folder, the type folder is the last
    ASSERT_TRUE(Apply("", changed));
    EXPECT_EQ(Copied(), "type");
}

TEST_F(DifferenceTest, ProductAndCustomFrameFoldersAreChosen) {
    Folder("default", "", "default");
    Folder("default/A01/KJ", "", "product");
    Folder("default/A01/KJGS", "", "wider");
    install.write("DKDJ/AppComs/difference/default/A01/zxtcplb.ini", "[system]\r\nKJGS=KJ|GS\r\nKJ=kj\r\nGS=GS\r\n");
    bool changed = false;
    ASSERT_TRUE(Apply("", changed));
    EXPECT_EQ(Copied(), "product");  // the shortest value holding every installed product
    // A custom frame folder of the micro portal's configuration replaces the frame code.
    frame.microPortal = "MP";
    install.write("MP/SysConfig.ini", "[Diff]\r\nCustomFrameDir=OTHER=Z1|DKDJ=X9\r\n");
    Folder("default/X9", "", "custom");
    frame.infos["DKDJ"].version = "4";
    ASSERT_TRUE(Apply("", changed));
    EXPECT_EQ(Copied(), "custom");
    EXPECT_TRUE(frame.Logged("新差异化目录：X9|DKDJ"));
}

TEST_F(DifferenceTest, ChangedSubApplicationsAreDifferencedByName) {
    Folder("default", "", "default");
    ASSERT_TRUE(InitChangesSunApp(frame));
    EXPECT_EQ(Copied(), "default");
    EXPECT_EQ(frame.upgradeCodes, "DKDJ\r\n");
    frame.dynFail = true;
    EXPECT_FALSE(InitChangesSunApp(frame));
    EXPECT_TRUE(frame.Logged("[InitChangesSunApp] DynLoadSubAppInfo: no list"));
}

TEST_F(DifferenceTest, ParametersAreConvertedByTypeAfterAnExtraUnescape) {
    install.write("DKDJ/AppComs/difference/default/SysDifference.xml",
                  "<R><DIFF-PARAMETERS>"
                  "<DIFF-PARAMETER><NAME> I </NAME><TYPE>Integer</TYPE><VALUE>42</VALUE></DIFF-PARAMETER>"
                  "<DIFF-PARAMETER><NAME>J</NAME><TYPE>integer</TYPE><VALUE>x</VALUE></DIFF-PARAMETER>"
                  "<DIFF-PARAMETER><NAME>B</NAME><TYPE>BOOLEAN</TYPE><VALUE>true</VALUE></DIFF-PARAMETER>"
                  "<DIFF-PARAMETER><NAME>F</NAME><TYPE>float</TYPE><VALUE>2.5</VALUE></DIFF-PARAMETER>"
                  "<DIFF-PARAMETER><NAME>T</NAME><TYPE>string</TYPE><VALUE>&amp;lt;a&amp;gt;&amp;amp;lt;</VALUE>"
                  "</DIFF-PARAMETER></DIFF-PARAMETERS></R>");
    bool changed = false;
    ASSERT_TRUE(Apply("", changed));
    EXPECT_EQ(frame.params["DKDJ.I"].kind, TDiffParamValue::Integer);
    EXPECT_EQ(frame.params["DKDJ.I"].integer, 42);
    EXPECT_EQ(frame.params["DKDJ.J"].integer, 0);
    EXPECT_TRUE(frame.params["DKDJ.B"].boolean);
    EXPECT_DOUBLE_EQ(frame.params["DKDJ.F"].number, 2.5);
    EXPECT_EQ(frame.params["DKDJ.T"].text, "<a>&lt;");
    EXPECT_EQ(winsys::XmlUnescaped("&amp;lt;&quot;&apos;"), "&lt;\"'");
}

TEST_F(DifferenceTest, CopiesOutsideTheSubApplicationAreRefused) {
    for (const char* target : {"..\\..\\outside", "C:\\Windows", "Data\\..\\..\\.."}) {
        frame.logs.clear();
        install.write("DKDJ/AppComs/difference/default/a.txt", "x");
        install.write("DKDJ/AppComs/difference/default/SysDifference.xml",
                      std::string("<R><DIFF-FILES><DIFF-FILE><NAME>a.txt</NAME><TYPE>0</TYPE><TARGETDIR>") + target +
                          "</TARGETDIR></DIFF-FILE></DIFF-FILES></R>");
        bool changed = false;
        EXPECT_FALSE(Apply("", changed)) << target;
        EXPECT_TRUE(frame.Logged("拷贝文件失败")) << target;
    }
    EXPECT_FALSE(winsys::FileExists(install.file("outside/a.txt")));
}

TEST_F(DifferenceTest, FolderEntriesAreCopiedRecursivelyAndMissingFilesFail) {
    install.write("DKDJ/AppComs/difference/default/cfg/sub/b.ini", "b");
    install.write("DKDJ/AppComs/difference/default/SysDifference.xml",
                  "<R><DIFF-FILES><DIFF-FILE><NAME>cfg</NAME><TYPE>1</TYPE><TARGETDIR>Conf</TARGETDIR></DIFF-FILE>"
                  "</DIFF-FILES></R>");
    bool changed = false;
    ASSERT_TRUE(Apply("", changed));
    EXPECT_EQ(testkit::ScratchDir::read(install.file("DKDJ/Conf/sub/b.ini")), "b");
    install.write("DKDJ/AppComs/difference/default/SysDifference.xml",
                  "<R><DIFF-FILES><DIFF-FILE><NAME>gone.txt</NAME><TYPE>0</TYPE></DIFF-FILE></DIFF-FILES></R>");
    frame.infos["DKDJ"].version = "9";
    EXPECT_FALSE(Apply("", changed));
    EXPECT_TRUE(frame.Logged("找不到差异化文件"));
}

TEST_F(DifferenceTest, UserTypeComesFromGdsVerOnlyWhenItIsOneToThree) {
    frame.innerVer = 2;
    TDifferenceImpl engine(frame, "", true);
    EXPECT_EQ(engine.GetUserType("DKDJ", "GDSVer=3;"), 3);
    EXPECT_EQ(engine.GetUserType("DKDJ", "GDSVer=5;"), 2);
    install.write("DKDJ/AppComs/OrvixStatic.cfg", "[StaticInfo]\r\nInnerVerType=1\r\n");
    EXPECT_EQ(engine.GetUserType("DKDJ", ""), 1);
    EXPECT_EQ(engine.GetUserType("", ""), 2);
}

TEST_F(DifferenceTest, SecondDifferAreaCodeTakesTheFirstSource) {
    struct Case {
        const char* useAreaCode;
        const char* gds;
        const char* zone;
        const char* xzqh;
        const char* params;
        const char* expected;
    } cases[] = {
        {"1", "", "A4403", "", "", "44030500000"},  // static code despite a zone code
        {"", "", "A4403", "", "", "4403"},
        {"", "G3201", "A4403", "", "", "3201"},
        {"", "", "", "110105", "", "110105"},
        {"", "", "", "", "", "44030500000"},
        {"", "G3201", "", "", "RevenueCode=3201;", "3201"},
        {"", "G4403", "", "", "DiffType=x;RevenueCode=3201;", "3201"},
    };
    for (const auto& c : cases) {
        frame.useAreaCode = c.useAreaCode;
        frame.company = {{"GDS_SWGGDM", c.gds}, {"ZONECODE", c.zone}, {"XZQHDM", c.xzqh}};
        EXPECT_EQ(SecondDifferAreaCode(frame, c.params), c.expected) << c.gds << "|" << c.zone << "|" << c.params;
    }
}

TEST_F(DifferenceTest, IndividualDifferenceWithoutCodesDoesNothingAndTitlesAreCut) {
    Folder("default", "", "default");
    frame.individuation["DKDJ"] = std::string(120, 'T');
    frame.individuation["Base"] = std::string(120, 'X').replace(0, 3, "门");
    EXPECT_TRUE(doSecondDiffer(frame, "DiffType=IndivSubApp;"));
    EXPECT_EQ(frame.reloads + frame.reinits + frame.netReinits, 0);
    EXPECT_FALSE(winsys::FileExists(install.file("DKDJ/Data/a.txt")));
    EXPECT_EQ(frame.titles["DKDJ"], std::string(100, 'T'));
    EXPECT_EQ(frame.titles["Base"], "门" + std::string(99, 'X'));
    // With the named code it applies and reloads once.
    EXPECT_TRUE(doSecondDiffer(frame, "DiffType=IndivSubApp;SubAppCodes=DKDJ;"));
    EXPECT_EQ(Copied(), "default");
    EXPECT_EQ(frame.reloads, 1);
    EXPECT_EQ(frame.netReinits, 1);
}

TEST_F(DifferenceTest, FirstDifferUsesTheLastAreaOfTheStateFile) {
    Folder("default", "", "default");
    Folder("4403-x", "4403", "4403");
    Folder("3201", "3201", "3201");
    struct Case {
        const char* last;
        const char* applied;
    } cases[] = {
        {"", "4403"},               // the static code 44030500000, as is
        {"A3201000000", "3201"},    // 11 characters: without the first
        {"320100", "3201"},         // any other length: unchanged
    };
    for (const auto& c : cases) {
        install.write("DKDJ/cookie.ini", std::string("[Difference]\r\nlastRevenueCode=") + c.last + "\r\n");
        install.write("DKDJ/Data/a.txt", "old");
        ASSERT_TRUE(doFirstDiffer(frame)) << c.last;
        EXPECT_EQ(Copied(), c.applied) << c.last;
        EXPECT_GE(frame.reloads, 1);
    }
}

}  // namespace
}  // namespace harrowport
