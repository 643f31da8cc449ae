// Retrieval of the revenue configuration through the manager reached by
// GUID: the registration mode picks the source, an import file is
// deciphered with the data-file key and unpacked inside its own folder,
// progress is shown and closed, and nothing deciphered is left behind.
#include <algorithm>

#include "contracts/services/ui_service.h"
#include "platform/tollbury/host_script.h"
#include "subapp/services/helmforge/tests/dkdj_fixture.h"

namespace {

namespace fs = std::filesystem;
using dkdjtest::DKDJInstallation;

std::vector<std::string> SplitFiles(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        if (end > pos) out.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

class Retrieval : public DKDJInstallation {
protected:
    void SetUp() override {
        DKDJInstallation::SetUp();
        svc::Ref<svc::IInterface> obj;
        ASSERT_TRUE(svcbase::GetServiceFactory()->CreateService(svc::GuidKey(svc::IUIService::kIID),
                                                                svc::IUIService::kIID, obj));
        ui_ = svc::QueryIntf<svc::IUIService>(obj);
        script_ = svc::QueryIntf<tollbury::IUIScript>(obj);
        ASSERT_TRUE(ui_ && script_);
        script_->SetScripted(true);
        view_ = ui_->NewProgressView();
    }
    void TearDown() override {
        script_->SetScripted(false);
        DKDJInstallation::TearDown();
    }
    // An import file: a zip of the entries, enciphered with the data-file key.
    std::string ImportFile(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string zip = MakeZip("import.zip", entries);
        std::string file = scratch_->file("import.dat");
        std::string bytes = testkit::ScratchDir::read(zip);
        fs::remove(zip);
        WriteEnciphered(file, bytes);
        return file;
    }
    int Retrieve(svc::IRevenueInfos& infos) {
        return Manager()->GetRevenueInfos(&infos, nullptr, "", view_.get());
    }
    bool ShownOnce(const std::string& line) {
        auto shown = script_->Shown();
        return std::count(shown.begin(), shown.end(), line) == 1;
    }

    svc::Ref<svc::IUIService> ui_;
    svc::Ref<tollbury::IUIScript> script_;
    svc::Ref<svc::IProgressView> view_;
};

TEST_F(Retrieval, AModeOtherThanServerOrFileFailsWithTheModeInTheText) {
    auto m = Manager();
    auto infos = m->NewRevenueInfos();
    infos->SetRegMode(2);
    EXPECT_EQ(m->GetRevenueInfos(infos.get(), nullptr, "", view_.get()), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 2001002);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "不支持的注册方式[2]。");
    EXPECT_TRUE(ShownOnce("show|正在获取税局信息|100|进度"));
    EXPECT_TRUE(ShownOnce("close"));
    EXPECT_FALSE(view_->IsShowing());
}

TEST_F(Retrieval, AMissingImportFileIsNamedWithoutItsFolder) {
    auto m = Manager();
    auto infos = m->NewRevenueInfos();
    infos->SetRegMode(1);
    infos->SetImportFile(scratch_->file("no/such/企业导入.dat"));
    EXPECT_EQ(m->GetRevenueInfos(infos.get(), nullptr, "", nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 2001003);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "文件[企业导入.dat]不存在，请检查。");
}

TEST_F(Retrieval, ImportFilesThatCannotBeReadFailByTheirStepAndLeaveNothingBehind) {
    struct Case {
        const char* what;
        std::function<std::string()> file;
        int code;
    } cases[] = {
        {"not enciphered with the key",
         [&] { return scratch_->write("plain.dat", "PK\x03\x04 plainly not ours"); }, 2001004},
        {"deciphers to no zip", [&] {
             std::string f = scratch_->file("garbage.dat");
             WriteEnciphered(f, "no zip inside");
             return f;
         }, 2001005},
        {"entry climbs out of its folder",
         [&] { return ImportFile({{"ok.xml", "<a/>"}, {"../escaped.xml", "<evil/>"}}); }, 2001005},
        {"absolute entry", [&] { return ImportFile({{"/tmp/abs-escaped.xml", "<evil/>"}}); }, 2001005},
    };
    for (auto& c : cases) {
        auto m = Manager();
        auto infos = m->NewRevenueInfos();
        infos->SetRegMode(1);
        infos->SetImportFile(c.file());
        EXPECT_EQ(Retrieve(*infos), -1) << c.what;
        EXPECT_EQ(m->GetLastError()->GetErrorCode(), c.code) << c.what;
        EXPECT_TRUE(TempLeftovers().empty()) << c.what;
        EXPECT_FALSE(fs::exists(fs::path(temp_).parent_path() / "escaped.xml")) << c.what;
        EXPECT_FALSE(fs::exists(fs::path(temp_) / "escaped.xml")) << c.what;
        EXPECT_FALSE(fs::exists("/tmp/abs-escaped.xml")) << c.what;
        EXPECT_TRUE(ShownOnce("close")) << c.what;
        script_->ClearShown();
    }
}

TEST_F(Retrieval, AnImportFileIsUnpackedAndItsFilesGoEvenWhenTheSaveFails) {
    auto m = Manager();
    auto infos = m->NewRevenueInfos();
    infos->SetRegMode(1);
    infos->SetImportFile(ImportFile({{"qyxx.xml", "<a/>"}, {"rules/2001.xml", "<b/>"}}));
    // Saving the agent's information is another module's work; whatever it
    // answers, the extracted files are deciphered data and must go.
    int r = Retrieve(*infos);
    auto files = SplitFiles(infos->GetFiles());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(fs::path(files[0]).filename(), "qyxx.xml");
    EXPECT_EQ(fs::path(files[1]).filename(), "2001.xml");
    EXPECT_EQ(fs::path(files[1]).parent_path().filename(), "rules");
    for (auto& f : files) {
        EXPECT_NE(fs::path(f).filename(), ".");
        EXPECT_NE(fs::path(f).filename(), "..");
        EXPECT_FALSE(fs::exists(f)) << f;
    }
    EXPECT_TRUE(TempLeftovers().empty());
    EXPECT_TRUE(ShownOnce("caption|正在解密文件"));
    EXPECT_TRUE(ShownOnce("caption|成功获取初始化文件"));
    EXPECT_TRUE(ShownOnce("caption|正在保存税局信息"));
    EXPECT_TRUE(ShownOnce("close"));
    if (r == 0) {
        EXPECT_EQ(m->GetLastError()->GetErrorCode(), svc::err::kMessage);
        EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "信息获取成功。");
    } else {
        EXPECT_EQ(r, -1);
        EXPECT_FALSE(m->GetLastError()->GetErrorMsg().empty());
    }
}

TEST_F(Retrieval, RegistrationRetrievesThroughItsOwnCollection) {
    auto m = Manager();
    auto reg = m->NewDKDJRegInfo();
    reg->SetRegMode(2);   // not passed on: the collection stays on the tax server
    reg->GetRegRevenueInfos()->SetRegMode(7);
    EXPECT_EQ(m->RegisterDKDJ(reg.get(), nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "不支持的注册方式[7]。");
    auto other = m->NewRevenueInfos();
    other->SetRegMode(5);
    EXPECT_EQ(m->QueryRevenueInfos(other.get(), "", nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "不支持的注册方式[5]。");
    EXPECT_EQ(m->GetRevenueInfosEx(other.get(), "", nullptr, nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 2001002);
}

TEST_F(Retrieval, RegistrationStateComesFromTheAgentTable) {
    Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, NSRSBH) VALUES(3, 'N-3', 'x', 'N-3')");
    auto portal = PlatformScript();
    portal->SetScripted(true);
    portal->SetAnswer("GetCurCompany", "N-3");
    auto m = Manager();
    EXPECT_EQ(m->DKDJRegistered("N-3"), 0);
    EXPECT_EQ(m->DKDJRegistered("N-4"), 3);
    EXPECT_EQ(m->DKDJRegistered("N-3' OR '1'='1"), 3);
}

}  // namespace
