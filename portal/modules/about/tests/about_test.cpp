// The about box: which applications its version list shows and in which
// order, the update check's outcome and its links, the licence page filled
// into a private copy while the shipped page stays as shipped, and which
// help file opens for an edition.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <array>
#include <filesystem>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "portal/kit/kit_skin.h"
#include "portal/modules/about/about_form.h"
#include "portal/modules/companynet/companynet_device.h"
#include "portal/modules/companysel/companysel_outside.h"

namespace {

// Gives each test an installation of its own in a scratch folder, with a main frame "02" and no
// sub-applications. What the tests set up in basalt and keelhub is shared by the whole process, so
// TearDown has to put it back.
class AboutTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = dir_.str() + "/";
        // The licence test puts its license.html directly into this folder, since the shipped page
        // is looked for in the install root.
        winsys::SetInstallRoot(root_);
        ::setenv("CORVANE_RUNTIME_DIR", (dir_.str() + "/run").c_str(), 1);
        basalt::SubAppInfo main;
        main.appCode = "02";
        main.appName = "Mirova";
        main.version = "3.1.0.1";
        main.configFile = "SysConfig.ini";
        // Relative to the main frame's folder set below, so it resolves to
        // AppComs/Main/Help/Mirova.chm. The file itself is not created here; tests that need it
        // write it.
        main.helpFile = "Help/Mirova.chm";
        basalt::SetMainFrameInfo(std::move(main));
        basalt::SetSubAppPath("02", root_ + "AppComs/Main/");
        // Plain ASCII, so it can be written directly without going through the INI writer.
        dir_.write("AppComs/Main/SysConfig.ini", "[About]\r\nDevStatement=dev\r\n");
    }
    // Anything left registered here would show up as an extra row, another edition or a device in
    // the next test.
    void TearDown() override {
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        basalt::SetAppVerTypeCode("");
        basalt::SetTavrinGeneration(0);
        keelhub::FreeTavrinExtInterface();
        ::unsetenv("CORVANE_TAVRIN_DIR");
        keelhub::SetCompanySelOutside({});
        ::unsetenv("CORVANE_RUNTIME_DIR");
    }
    // Registers a sub-application with a folder of its own. Without showInAbout its configuration
    // file is empty, which stands for an application that does not give the setting. The version
    // carries the code, as in "1.0.A01", so a test can tell whose row it sees.
    void App(const std::string& code, const std::string& name, const std::string& showInAbout = "") {
        basalt::SubAppInfo i;
        i.appCode = code;
        i.appName = name;
        i.version = "1.0." + code;
        basalt::RegisterSubAppInfo(std::move(i));
        basalt::SetSubAppPath(code, root_ + "Apps/" + code + "/");
        dir_.write("Apps/" + code + "/SysConfig.ini",
                   showInAbout.empty() ? "" : "[individuation]\r\nShowInAbout=" + showInAbout + "\r\n");
    }
    // INI files are GBK on disk: the values go in through the INI writer.
    void Ini(const std::string& rel, const std::vector<std::array<std::string, 3>>& values) {
        // Starts from an empty file, so the values given are the only ones in it; those from SetUp
        // or an earlier call are gone.
        std::filesystem::remove(root_ + rel);
        winsys::ForceDirectories(winsys::ExtractFileDir(root_ + rel));
        winsys::IniFile ini(root_ + rel);
        for (const auto& [section, key, value] : values) ini.WriteString(section, key, value);
    }
    static std::vector<std::string> Names(const std::vector<keelhub::TAboutAppRow>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.name);
        return out;
    }

    testkit::ScratchDir dir_;
    std::string root_;
};

TEST_F(AboutTest, TheVersionListFollowsTheFilterOrTheReverseOrder) {
    App("A01", "甲");
    App("B02", "乙");
    App("C03", "丙", "2");
    App("D04", "丁");
    App("E05", "戊", "0");
    // Without a filter the order of registration is reversed and the main frame leads. "戊" is
    // missing because its ShowInAbout is "0".
    EXPECT_EQ(Names(keelhub::AboutAppRows(keelhub::TAboutLookup())),
              (std::vector<std::string>{"Mirova", "丁", "丙", "乙", "甲"}));
    // The filter names A01 and B02, and C03 joins them through its "2". The main frame is left out
    // because its code "02" is not in the list.
    Ini("AppComs/Main/SysConfig.ini", {{"AppAbout", "AppFilter", "A01,B02"}, {"AppAbout", "02", "门户"}});
    EXPECT_EQ(Names(keelhub::AboutAppRows(keelhub::TAboutLookup())), (std::vector<std::string>{"甲", "乙", "丙"}));
    // With "02" in the filter the main frame appears, last and under the name the configuration
    // gives for its code.
    Ini("AppComs/Main/SysConfig.ini", {{"AppAbout", "AppFilter", "A01,02"}, {"AppAbout", "02", "门户"}});
    EXPECT_EQ(Names(keelhub::AboutAppRows(keelhub::TAboutLookup())), (std::vector<std::string>{"甲", "丙", "门户"}));
}

TEST_F(AboutTest, TheUpdateCheckTellsItsOutcomeAndOffersTheRightLink) {
    // Code 0 means the check worked, and the url list then decides between up to date and a new
    // version. Any other code shows the message, or the general failure when that is empty.
    const struct {
        int code;
        const char* answer;
        const char* message;
        const char* text;
        const char* link;  // empty: none shown
    } cases[] = {
        {0, R"({"urls":[]})", "", "当前已是最新版本.", ""},
        {0, R"({"urls":[{"url":"https://u/1"}]})", "", "发现新版本. ", "立即升级"},
        {-1, "", "服务器无应答", "服务器无应答", "重试"},
        {-1, "", "", "获取升级信息失败。", "重试"},
    };
    for (const auto& c : cases) {
        keelhub::TCompanySelOutside outside;
        // Called on the check's own thread and refers to the loop's case, so the case must stay
        // alive until the result has come in.
        outside.checkUpgrade = [&c](const std::string&, std::string& answer, std::string& message) {
            answer = c.answer;
            message = c.message;
            return c.code;
        };
        keelhub::SetCompanySelOutside(outside);
        keelhub::TfrmOrvixAbout box;
        box.StartUpdateCheck();
        QElapsedTimer t;
        t.start();
        // The result arrives as a queued call, so events have to be processed by hand. The running
        // text only changes its dots, hence the comparison of its beginning. After five seconds
        // the loop gives up and the expectations below fail instead of the test hanging.
        while (box.lblCheckUpdate->text().startsWith(QString::fromUtf8("正在检查新版本")) && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(box.lblCheckUpdate->text().toStdString(), c.text) << c.text;
        // The box is never shown here, so isVisible would be false throughout; isVisibleTo tells
        // whether the link would appear once the box does.
        EXPECT_EQ(box.lblUpdate->isVisibleTo(&box), *c.link != 0) << c.text;
        if (*c.link) EXPECT_EQ(box.lblUpdate->text().toStdString(), c.link);
    }
}

// A failed upgrade shows the reason the upgrade gave, else the general
// failure, beside "重试"; a started one closes the box.
TEST_F(AboutTest, AFailedUpgradeShowsItsReasonAndOffersARetry) {
    const struct {
        int code;
        const char* reason;
        const char* text;  // empty: the box closed
    } cases[] = {
        {-1, "升级服务暂停使用，请稍后再试。", "升级服务暂停使用，请稍后再试。"},
        {-1, "", "获取升级信息失败。"},
        {0, "", ""},
    };
    for (const auto& c : cases) {
        keelhub::TCompanySelOutside outside;
        outside.upgradeApp = [&c](const std::string&, std::string& message) {
            message = c.reason;
            return c.code;
        };
        keelhub::SetCompanySelOutside(outside);
        keelhub::TfrmOrvixAbout box;
        box.show();
        // Called directly, without a mouse event; the upgrade runs within the call, so its outcome
        // can be checked straight away.
        box.lblUpdateClick();
        if (!*c.text) {
            // A code of 0 makes the box accept itself, and the result tells this apart from a box
            // closed by its button.
            EXPECT_EQ(box.result(), QDialog::Accepted);
            continue;
        }
        EXPECT_EQ(box.lblCheckUpdate->text().toStdString(), c.text);
        EXPECT_TRUE(box.lblUpdate->isVisibleTo(&box));
        EXPECT_EQ(box.lblUpdate->text().toStdString(), "重试");
    }
}

TEST_F(AboutTest, TheLicenceIsFilledIntoAPrivateCopyAndTheShippedPageStaysAsShipped) {
    // The letter case differs from the names in the code on purpose: both placeholders must be
    // found whatever their case.
    const std::string page = "<p>%SystemName% &copy; %companyname%</p>";
    dir_.write("license.html", page);
    // Both names contain characters that mean something in HTML, so the expected copy shows
    // whether they were escaped.
    Ini("AppComs/Main/SysConfig.ini", {{"individuation", "title", "A<b>"}, {"SysCofig", "CompanyName", "X&Y"}});
    // The second pass runs when a copy has already been written and must give the same content and
    // the same access rights.
    for (int i = 0; i < 2; ++i) {
        std::string error;
        const std::string copy = keelhub::WriteLicenseCopy(&error);
        ASSERT_FALSE(copy.empty()) << error;
        EXPECT_EQ(testkit::ScratchDir::read(copy), "<p>A&lt;b&gt; &copy; X&amp;Y</p>");
        struct stat st {};
        ASSERT_EQ(::stat(copy.c_str(), &st), 0);
        // The mask picks the bits for group and others: mode 0600 leaves 0, while 0644 would leave
        // 044 and fail.
        EXPECT_EQ(st.st_mode & 077, 0u) << "the copy is the user's alone";
    }
    // The placeholders must still be in the shipped page, or a later change of the names could no
    // longer reach the licence.
    EXPECT_EQ(testkit::ScratchDir::read(root_ + "license.html"), page);
    std::filesystem::remove(root_ + "license.html");
    std::string error;
    EXPECT_TRUE(keelhub::WriteLicenseCopy(&error).empty());
    EXPECT_EQ(error, "软件使用协议文件不存在！");
}

TEST_F(AboutTest, AnEditionsOwnHelpFileAndAddressWin) {
    dir_.write("AppComs/Main/Help/Mirova.chm", "help");
    dir_.write("AppComs/Main/Help/mul_Mirova.chm", "help");
    // Edition "50" prefers the file with the "mul_" prefix. Edition "10" below gets the plain one
    // although the prefixed file is still there.
    basalt::SetAppVerTypeCode("50");
    EXPECT_EQ(keelhub::ResolveHelpTarget().file, root_ + "AppComs/Main/Help/mul_Mirova.chm");
    basalt::SetAppVerTypeCode("10");
    EXPECT_EQ(keelhub::ResolveHelpTarget().file, root_ + "AppComs/Main/Help/Mirova.chm");
    // From here on an address is configured, and edition "100" takes the one with its own prefix
    // rather than the general one.
    dir_.write("AppComs/Main/Help/Help.ini", "[Help]\r\nurl=https://help/a\r\nagency_url=https://help/agency\r\n");
    basalt::SetAppVerTypeCode("100");
    EXPECT_EQ(keelhub::ResolveHelpTarget().url, "https://help/agency");
    basalt::SetAppVerTypeCode("50");
    EXPECT_EQ(keelhub::ResolveHelpTarget().url, "https://help/a") << "mul_url defaults to url";
}

// An installation that ships no help and no tutorial movie: each opener says
// what is missing and where to get it, in one message.
TEST_F(AboutTest, WithoutTheirFilesTheHelpAndTheMovieSayWhatIsMissingAndWhereToGetIt) {
    std::vector<std::string> shown;
    // Collects the messages instead of showing them, so no box waits for a click. It refers to the
    // local list and therefore has to be removed before the test ends.
    basalt::SetTextMessagePresenter([&shown](const std::string& text, int) {
        shown.push_back(text);
        return 1;
    });
    struct Case {
        const char* what;
        bool (*open)();
        std::string movieFile, expected;
    } cases[] = {
        {"help", keelhub::OpenHelp, "",
         "帮助文件不存在！本安装未附带系统帮助（没有帮助文件，也没有设置在线帮助地址），请向软件服务商索取。"},
        {"movie not named", keelhub::OpenMovie, "", "动画文件不存在！本安装未附带教学视频，请向软件服务商索取。"},
        {"movie named, not there", keelhub::OpenMovie, "Movie/Guide.mp4",
         "动画文件不存在！本安装未附带教学视频“" + root_ + "AppComs/Main/Movie/Guide.mp4”，请向软件服务商索取后放到该位置。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case because the main frame's information is shared; an empty name
        // means that no movie is configured.
        basalt::GetMainFrameInfo()->movieFile = c.movieFile;
        shown.clear();
        EXPECT_FALSE(c.open());
        // Comparing whole lists also catches a second message, not just a wrong one.
        EXPECT_EQ(shown, std::vector<std::string>{c.expected});
    }
    basalt::SetTextMessagePresenter(nullptr);
}

TEST_F(AboutTest, TheBoxShowsTheStatementsAndOneRowPerApplication) {
    App("A01", "甲");
    Ini("AppComs/Main/SysConfig.ini",
        {{"About", "DevStatement", "Corvane 开发"}, {"About", "CopyRightStatement", "版权所有"}, {"About", "版本", "3.1.0.9"}});
    keelhub::TfrmOrvixAbout box;
    box.FillBox();
    EXPECT_EQ(box.lblDev->text().toStdString(), "Corvane 开发");
    EXPECT_EQ(box.lblCopyRight->text().toStdString(), "版权所有");
    // The labels are found by the object names FillBox numbers from 0. Without a filter the main
    // frame is row 0 and "甲" is row 1.
    auto* name0 = box.pnlAppVerRows->findChild<QLabel*>("lblAppName0");
    auto* ver0 = box.pnlAppVerRows->findChild<QLabel*>("lblVer0");
    auto* name1 = box.pnlAppVerRows->findChild<QLabel*>("lblAppName1");
    ASSERT_TRUE(name0 && ver0 && name1);
    EXPECT_EQ(name0->text().toStdString(), "Mirova");
    EXPECT_EQ(ver0->text().toStdString(), "3.1.0.9");
    EXPECT_EQ(name1->text().toStdString(), "甲");
    // The second row: 1 * 24 + 10 = 34.
    EXPECT_EQ(name1->y(), 34);
    EXPECT_EQ(ver0->x(), 250);
    testkit::ScratchDir shots;
    kit::SaveSnapshot(&box, shots.str(), "about_box");
}

// The device's row comes last and only on a fifth-generation device, named
// from the system configuration; a fourth-generation device adds none.
TEST_F(AboutTest, OnlyAFifthGenerationDeviceAddsItsRow) {
    App("A01", "甲");
    Ini("AppComs/Main/SysConfig.ini", {{"About", "DevStatement", "dev"}, {"SysCofig", "TavrinDisplayName", "随身U盾"}});
    struct Case {
        int generation;
        bool deviceRow;
    } cases[] = {{0, false}, {4, false}, {5, true}};
    // A device in, answering its version through the stand-in guard library.
    dir_.write("device/Tavrin/TavrinStatic.cfg", "[TavrinInfo]\r\nVersion=5.2.1\r\n");
    keelhub::TTavrinPlaces places;
    places.deviceFolder = dir_.str() + "/device/";
    // Goes up two levels from the module file: "x/y/z" gives "x/".
    places.moduleFolder = std::filesystem::path(WARDLOCK_MODULE).parent_path().parent_path().string() + "/";
    places.systemRoot = dir_.str() + "/drive_c/";
    places.fixedRoot = places.systemRoot;
    ::setenv("CORVANE_TAVRIN_DIR", places.deviceFolder.c_str(), 1);
    // In place for all three cases, so the generation alone decides whether the row appears.
    // TearDown releases it.
    keelhub::SetTavrinExtInterface(std::make_unique<keelhub::TTavrinExtInterface>(places));
    for (const Case& c : cases) {
        basalt::SetTavrinGeneration(c.generation);
        keelhub::TfrmOrvixAbout box;
        box.FillBox();
        const auto names = box.pnlAppVerRows->findChildren<QLabel*>(QRegularExpression("^lblAppName"));
        // Two rows are "甲" and the main frame; the device makes a third. The pattern matches the
        // name labels only, so each row counts once.
        ASSERT_EQ(names.size(), c.deviceRow ? 3 : 2) << "generation " << c.generation;
        const QString last = QString::number(names.size() - 1);
        auto* name = box.pnlAppVerRows->findChild<QLabel*>("lblAppName" + last);
        auto* version = box.pnlAppVerRows->findChild<QLabel*>("lblVer" + last);
        ASSERT_TRUE(name && version);
        // Without the device the last row is "甲", because the reversed order puts the main frame
        // first.
        EXPECT_EQ(name->text().toStdString(), c.deviceRow ? "随身U盾" : "甲") << "generation " << c.generation;
        EXPECT_EQ(version->text().toStdString(), c.deviceRow ? "5.2.1" : "1.0.A01") << "generation " << c.generation;
    }
}

}  // namespace
