// The installed-software search: desktop entries resolve to their program,
// arguments and product name; programs match the setup by file name and
// full name; a program already integrated or found once is not offered
// again; a found program becomes an outside application whose files the
// configuration reader reads back.
#include "portal/modules/outsideapp/trd_search.h"

#include "portal/modules/outsideapp/search_dialog.h"
#include "portal/modules/outsideapp/tests/search_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QListWidgetItem>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/basalt/runtime.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace {

class TrdSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str() + "/");
        home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", dir_.file("home").c_str(), 1);
        unsetenv("XDG_DESKTOP_DIR");
        dir_.write("AppComs/yyzx/3rdSearchSetup.xml",
                   winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><Setup><T3rdPrograms>"
                                     "<P><sysSimName>记账宝</sysSimName><sysFullName>Ledger Pro</sysFullName>"
                                     "<ExeName>Ledger</ExeName><ENABLE>True</ENABLE><startdelay>800</startdelay>"
                                     "<info>第一行#13第二行</info><BringToFront>true</BringToFront>"
                                     "<syslogin count=\"1\"><step1 cmdidex=\"1\"/></syslogin></P>"
                                     "<P><sysSimName>其他</sysSimName><sysFullName>other suite</sysFullName>"
                                     "<ExeName>ledger</ExeName><ENABLE>true</ENABLE><syslogin/></P>"
                                     "</T3rdPrograms></Setup>"));
        program_ = dir_.write("opt/ledger/ledger", "#!/bin/sh\n");
        ::chmod(program_.c_str(), 0700);
    }
    void TearDown() override { setenv("HOME", home_.c_str(), 1); }

    testkit::ScratchDir dir_;
    std::string home_, program_;
};

TEST_F(TrdSearchTest, TheSetupIsReadWithItsRules) {
    keelhub::TAutoSearch3rdPro s;
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(s.entries[0].ExeName, "ledger");
    EXPECT_EQ(s.entries[0].sysFullName, "ledger pro");
    EXPECT_EQ(s.entries[0].startdelay, 800);
    EXPECT_TRUE(s.entries[0].BringToFront);
    EXPECT_NE(s.entries[0].syslogin.find("<syslogin count=\"1\">"), std::string::npos);
    EXPECT_TRUE(s.entries[1].syslogin.empty());  // <syslogin/> gives no script
}

TEST_F(TrdSearchTest, ProgramsMatchByFileNameAndFullName) {
    keelhub::TAutoSearch3rdPro s;
    EXPECT_EQ(s.MatchProgram("ledger pro 2026", "ledger"), 0);
    EXPECT_EQ(s.MatchProgram("the other suite", "ledger"), 1);
    EXPECT_EQ(s.MatchProgram("", "ledger"), 0);  // no product name: the file name alone
    EXPECT_EQ(s.MatchProgram("omni", "ledger"), 0);
    EXPECT_EQ(s.MatchProgram("ledger pro", "ledger.sh"), -1);
}

TEST_F(TrdSearchTest, ADesktopEntryIsFoundOnceAndNotWhenIntegrated) {
    dir_.write("home/.local/share/applications/ledger.desktop",
               "[Desktop Entry]\nType=Application\nName=Ledger Pro\nExec=\"" + program_ +
                   "\" --portal %U\nPath=" + dir_.file("opt/ledger") + "\n");
    dir_.write("home/Desktop/ledger.desktop", "[Desktop Entry]\nName=Ledger Pro\nExec=" + program_ + "\n");
    keelhub::TShortcut sc;
    ASSERT_TRUE(keelhub::TAutoSearch3rdPro::ResolveDesktopEntry(
        dir_.file("home/.local/share/applications/ledger.desktop"), sc));
    EXPECT_EQ(sc.target, program_);
    EXPECT_EQ(sc.arguments, "--portal");
    EXPECT_EQ(sc.productName, "ledger pro");

    keelhub::TAutoSearch3rdPro s;
    std::vector<std::string> messages;
    bool finished = false;
    s.OnMessage = [&](const std::string& m) { messages.push_back(m); };
    s.OnFinish = [&] { finished = true; };
    ASSERT_TRUE(s.Search());
    ASSERT_EQ(s.foundIndexes.size(), 1u);  // two entries, one program
    EXPECT_EQ(s.entries[0].foundFile, program_);
    EXPECT_TRUE(finished);
    EXPECT_EQ(messages.back(), "搜索软件结束,共找到1套新安装软件！");

    keelhub::TAutoSearch3rdPro again;
    again.MarkIntegrated(program_, "Ledger Pro");
    ASSERT_TRUE(again.Search());
    EXPECT_TRUE(again.foundIndexes.empty());
}

// The search log names each desktop entry, then its program, folder and
// arguments; an entry that names no program is logged as failed and closed
// like the others, and the gauge counts it as well.
TEST_F(TrdSearchTest, TheSearchLogNamesEachEntryWithItsProgramAndClosesAFailedOne) {
    const std::string good = dir_.write("home/Desktop/ledger.desktop",
                                        "[Desktop Entry]\nName=Ledger Pro\nExec=" + program_ + " -q\nPath=" +
                                            dir_.file("opt/ledger") + "\n");
    const std::string broken = dir_.write("home/Desktop/broken.desktop", "[Desktop Entry]\nName=Nothing\n");
    keelhub::TAutoSearch3rdPro s;
    std::vector<int> positions;
    int total = 0;
    s.OnProgress = [&](int position, int maximum) {
        total = maximum;
        positions.push_back(position);
    };
    ASSERT_TRUE(s.Search());
    const std::string log = outsidetest::SearchLog();
    EXPECT_NE(log.find(good + " -> 开始！\r\n" + program_ + "\r\n" + winsys::AsciiLower(dir_.file("opt/ledger")) +
                       "\r\n-q\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("isNormalLink"), std::string::npos) << log;
    const size_t failed = log.find(broken + " -> 失败！\r\n");
    ASSERT_NE(failed, std::string::npos) << log;
    // The next line (after its time stamp) closes the entry.
    const size_t next = log.find("\r\n", failed) + 2;
    const size_t end = log.find("\r\n", next);
    EXPECT_NE(log.substr(next, end - next).find(": -------------------> 结束！"), std::string::npos)
        << "the failed entry is not closed: " << log.substr(next, end - next);
    // The start, every entry (the failed one too) and the end.
    EXPECT_GE(total, 2);
    EXPECT_EQ(static_cast<int>(positions.size()), total + 2);
}

TEST_F(TrdSearchTest, AFoundProgramBecomesAnOutsideApplication) {
    keelhub::TAutoSearch3rdPro s;
    keelhub::T3rdProInfo e = s.entries[0];
    e.foundFile = program_;
    e.foundFolder = dir_.file("opt/ledger");
    e.foundParams = "--portal";
    std::string code, message;
    ASSERT_TRUE(keelhub::AddSearchedApplication(e, code, message)) << message;
    ASSERT_EQ(code.size(), 2u);
    std::vector<keelhub::T3rdAppInfo> apps;
    ASSERT_TRUE(keelhub::Load3rdAppInfoList(apps, message)) << message;
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].name, "记账宝");
    keelhub::T3rdPartConfig c;
    c.code = code;
    ASSERT_TRUE(c.LoadByCode(message)) << message;
    EXPECT_EQ(c.entrypath, program_);
    EXPECT_EQ(c.runparams, "--portal");
    EXPECT_EQ(c.startdelay, 800);
    EXPECT_EQ(c.loginSteps.size(), 1u);
}

TEST_F(TrdSearchTest, AProgramAlreadyListedIsNotOfferedAgain) {
    keelhub::TAutoSearch3rdPro first;
    keelhub::T3rdProInfo e = first.entries[0];
    e.foundFile = program_;
    e.foundFolder = dir_.file("opt/ledger");
    std::string code, message;
    ASSERT_TRUE(keelhub::AddSearchedApplication(e, code, message)) << message;

    keelhub::TAutoSearch3rdPro s;
    keelhub::MarkIntegratedApplications(s);
    EXPECT_FALSE(s.entries[0].ENABLE);  // same file name, no product name given
    EXPECT_FALSE(s.entries[1].ENABLE);
}

TEST_F(TrdSearchTest, AnEntryWithoutAShortNameIsNotAddedAndSaysNothing) {
    keelhub::TAutoSearch3rdPro s;
    keelhub::T3rdProInfo e = s.entries[0];
    e.sysSimName = "   ";
    e.foundFile = program_;
    std::string code, message = "old";
    EXPECT_FALSE(keelhub::AddSearchedApplication(e, code, message));
    EXPECT_TRUE(message.empty());
    std::vector<keelhub::T3rdAppInfo> apps;
    ASSERT_TRUE(keelhub::Load3rdAppInfoList(apps, message)) << message;
    EXPECT_TRUE(apps.empty());
}

TEST_F(TrdSearchTest, WithoutSetupTheSearchDoesNothing) {
    std::remove(dir_.file("AppComs/yyzx/3rdSearchSetup.xml").c_str());
    keelhub::TAutoSearch3rdPro s;
    EXPECT_TRUE(s.entries.empty());
    EXPECT_FALSE(s.Search());
}

TEST_F(TrdSearchTest, ASetupThatDoesNotReadSaysSoBeforeTheWarning) {
    dir_.write("AppComs/yyzx/3rdSearchSetup.xml", "<Setup><T3rdPrograms><P></T3rdPrograms>");
    std::vector<std::string> shown;
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        shown.push_back(text);
        return 1;
    });
    keelhub::Tfrm_search3rdProgram form;
    form.RunSearch();
    basalt::SetTextMessagePresenter(nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind("读取3rdSearchSetup时出错:", 0), 0u) << shown[0];
    EXPECT_EQ(shown[1], "当前没有设置AppComs\\yyzx\\3rdSearchSetup.xml文件，请先设置");
    EXPECT_TRUE(form.btnOk->isEnabled());
}

TEST_F(TrdSearchTest, TheDialogListsTheFoundProgramTickedAndHandsItBack) {
    dir_.write("home/Desktop/ledger.desktop", "[Desktop Entry]\nName=Ledger Pro\nExec=" + program_ + "\n");
    std::vector<std::string> asked;
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        asked.push_back(text);
        return 6;
    });
    keelhub::Tfrm_search3rdProgram form;
    form.RunSearch();
    ASSERT_EQ(form.XPTree->count(), 1);
    EXPECT_EQ(form.XPTree->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(form.XPTree->item(0)->text().toStdString(), "ledger pro");
    EXPECT_EQ(form.lblHint->text().toStdString(), "搜索完毕,找到1款软件,请选择需要加入到系统中的软件");
    EXPECT_TRUE(form.btnOk->isEnabled());
    form.btnOkClick();
    basalt::SetTextMessagePresenter(nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "确定要装当前选中的1款软件加入到系统中吗？");
    ASSERT_EQ(form.Selected().size(), 1u);
    EXPECT_EQ(form.Selected()[0].foundFile, program_);
}

TEST_F(TrdSearchTest, AFoundProgramShowsWithItsOwnIconOrTheListsFirstPicture) {
    // A 48-pixel picture named by the desktop entry, one program with none.
    QImage red(48, 48, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    const std::string iconFile = dir_.file("icons/ledger.png");
    dir_.write("icons/ledger.png", "");
    ASSERT_TRUE(red.save(QString::fromStdString(iconFile)));
    dir_.write("home/Desktop/ledger.desktop",
               "[Desktop Entry]\nName=Ledger Pro\nIcon=" + iconFile + "\nExec=" + program_ + "\n");
    keelhub::Tfrm_search3rdProgram form;
    form.RunSearch();
    ASSERT_EQ(form.XPTree->count(), 1);
    QListWidgetItem* item = form.XPTree->item(0);
    ASSERT_FALSE(item->icon().isNull());
    const QImage shown = item->icon().pixmap(48, 48).toImage();
    EXPECT_EQ(shown.pixelColor(24, 24), QColor(255, 0, 0));
    EXPECT_EQ(item->sizeHint().height(), 50);
}

// The clerk sees which folder the search is looking through: the folder
// asked for, for each of its entries, not its subfolders one by one.
TEST_F(TrdSearchTest, TheSearchSaysWhichFolderItIsLookingThrough) {
    dir_.write("home/Desktop/ledger.desktop", "[Desktop Entry]\nName=Ledger Pro\nExec=" + program_ + "\n");
    dir_.write("home/Desktop/office/notes.desktop", "[Desktop Entry]\nName=Notes\nExec=/bin/true\n");
    dir_.write("home/Desktop/readme.txt", "");
    keelhub::TAutoSearch3rdPro s;
    std::vector<std::string> messages;
    s.OnMessage = [&](const std::string& m) { messages.push_back(m); };
    ASSERT_TRUE(s.Search());
    const std::string desktop = dir_.file("home/Desktop") + "/";
    const auto searching = std::count(messages.begin(), messages.end(), "正在搜索:" + desktop);
    EXPECT_EQ(searching, 3) << "one for each entry of the desktop";
    const auto done = std::find(messages.begin(), messages.end(), "搜索目录" + dir_.file("home/Desktop") + "结束");
    ASSERT_NE(done, messages.end());
    EXPECT_LT(std::find(messages.begin(), messages.end(), "正在搜索:" + desktop), done);
    for (const std::string& m : messages) EXPECT_EQ(m.find("office"), std::string::npos) << m;

    std::vector<std::string> files;
    EXPECT_FALSE(s.FindFiles(dir_.file("nowhere"), files, nullptr, true, ".desktop"));
    EXPECT_TRUE(s.FindFiles(dir_.file("home/Desktop"), files, nullptr, true, ".desktop"));
    EXPECT_EQ(files.size(), 2u) << "the subfolder's entry too, not the text file";
}

TEST_F(TrdSearchTest, TheTickedEntriesAreHandedOutByIndexAndNoFurther) {
    dir_.write("home/Desktop/ledger.desktop", "[Desktop Entry]\nName=Ledger Pro\nExec=" + program_ + "\n");
    basalt::SetTextMessagePresenter([](const std::string&, int) { return 6; });
    keelhub::Tfrm_search3rdProgram form;
    form.RunSearch();
    form.btnOkClick();
    basalt::SetTextMessagePresenter(nullptr);
    ASSERT_EQ(form.SelCount(), 1);
    EXPECT_EQ(form.getselItems(0).foundFile, program_);
    for (int bad : {-1, 1}) {
        try {
            form.getselItems(bad);
            ADD_FAILURE() << bad << " gave an entry";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Tfrm_search3rdProgram.getselItems 越界");
        }
    }
}

// The gauge: a white plate in a light blue frame; the done share tiled with
// the picture in a darker blue frame; the percentage in the middle.
TEST_F(TrdSearchTest, TheGaugeTilesItsPictureOverTheShareDone) {
    QImage tile(4, 4, QImage::Format_ARGB32);
    tile.fill(QColor(0, 200, 0));
    keelhub::TTGaugeEx gauge;
    gauge.resize(200, 20);
    gauge.SetPicture(tile);
    gauge.setRange(0, 4);
    gauge.setValue(1);
    QImage shot = gauge.grab().toImage();
    auto green = [&](int x) { return shot.pixelColor(x, 10) == QColor(0, 200, 0); };
    EXPECT_TRUE(green(10));
    EXPECT_TRUE(green(40));
    EXPECT_FALSE(green(60)) << "past a quarter the plate is white";
    EXPECT_EQ(shot.pixelColor(150, 10), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(100, 0).blue(), 0xC6) << "the plate's frame";
    int frame = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < 60; ++x)
            if (shot.pixelColor(x, y) == QColor(0x01, 0x77, 0xBD)) ++frame;
    EXPECT_GT(frame, 40) << "the done part has its own frame";
    int black = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 80; x < 120; ++x)
            if (shot.pixelColor(x, y) == QColor(Qt::black)) ++black;
    EXPECT_GT(black, 10) << "the outlined percentage";
    gauge.setValue(4);
    shot = gauge.grab().toImage();
    EXPECT_TRUE(green(190)) << "all of it when done";
    gauge.SetPicture({});
    shot = gauge.grab().toImage();
    EXPECT_FALSE(green(10)) << "without a picture it is a plain gauge";
}

class ProductListTest : public TrdSearchTest {
protected:
    void WriteList(const std::string& body) {
        dir_.write("AppComs/YYZX/3rdSoftList.xml",
                   winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><List>" + body + "</List>"));
    }
    std::string List() const { return dir_.file("AppComs/YYZX/3rdSoftList.xml"); }
};

TEST_F(ProductListTest, ProductsAreLinkedToTheirSetupEntry) {
    // Two setup entries of one full name: the later one is linked.
    dir_.write("AppComs/yyzx/3rdSearchSetup.xml",
               winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><Setup><T3rdPrograms>"
                                 "<P><sysFullName>Ledger Pro</sysFullName><ExeName>a</ExeName>"
                                 "<ButtonImage>Image\\a.png</ButtonImage><ENABLE>true</ENABLE></P>"
                                 "<P><sysFullName>Ledger Pro</sysFullName><ExeName>ledger</ExeName>"
                                 "<ButtonImage>Image\\b.png</ButtonImage><ENABLE>true</ENABLE></P>"
                                 "</T3rdPrograms></Setup>"));
    WriteList("<P><SYSFULLNAME>ledger pro</SYSFULLNAME><DOWNLOADPATH>http://h/L.exe</DOWNLOADPATH>"
              "<DESCRIPT>Books &amp; Ledgers</DESCRIPT><VER>V2.0</VER><LASTDATE>2026-01-01</LASTDATE>"
              "<FILESIZE>12MB</FILESIZE><OpenByIE>true</OpenByIE><FILENAME>ledger.exe</FILENAME></P>"
              "<P><SYSFULLNAME>未登记</SYSFULLNAME><DOWNLOADPATH>http://h/x</DOWNLOADPATH></P>");
    keelhub::T3rdSoftMgnt m;
    m.MarkIntegrated(program_);
    m.LoadProductList(List());
    ASSERT_EQ(m.ProductCount(), 2);
    const keelhub::T3rdProMgnt& p = m.getSoftItem(0);
    EXPECT_EQ(p.setupEntry, 1);
    EXPECT_TRUE(p.integrated);  // the entry's program is integrated
    EXPECT_EQ(p.ButtonImage, "Image\\b.png");
    EXPECT_EQ(p.DESCRIPT, "books & ledgers");
    EXPECT_EQ(p.VER, "v2.0");
    EXPECT_TRUE(p.OpenByIE);
    EXPECT_EQ(p.FILENAME, "ledger.exe");
    const keelhub::T3rdProMgnt& q = m.getSoftItem(1);
    EXPECT_EQ(q.setupEntry, -1);
    EXPECT_FALSE(q.integrated);
    EXPECT_TRUE(q.ButtonImage.empty());
    EXPECT_EQ(m.FindByDownloadPath("HTTP://H/l.EXE"), &m.getSoftItem(0));
    EXPECT_EQ(m.FindByDownloadPath("http://h/none"), nullptr);
    try {
        m.getSoftItem(2);
        FAIL() << "no exception past the list";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "T3rdSoftMgnt.getSoftItem 下标越界！");
    }
    EXPECT_THROW(m.getSoftItem(-1), std::out_of_range);
}

TEST_F(ProductListTest, AListThatDoesNotParseSaysSoAndLeavesNoProduct) {
    WriteList("<P><SYSFULLNAME>a</SYSFULLNAME></P>");
    keelhub::T3rdSoftMgnt m;
    m.LoadProductList(List());
    ASSERT_EQ(m.ProductCount(), 1);
    dir_.write("AppComs/YYZX/3rdSoftList.xml", "<List><P></List>");
    std::vector<std::string> shown;
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        shown.push_back(text);
        return 1;
    });
    m.LoadProductList(List());
    basalt::SetTextMessagePresenter(nullptr);
    EXPECT_EQ(m.ProductCount(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "读取XML出错！请检查" + List());
    // A missing list changes nothing.
    m.products.push_back({});
    m.LoadProductList(dir_.file("AppComs/YYZX/none.xml"));
    EXPECT_EQ(m.ProductCount(), 1);
}

TEST_F(ProductListTest, TheEntryPathComesFromTheApplicationsConfiguration) {
    dir_.write("AppModules/K1Trd/AppComs/K13rdPartCfg.xml",
               winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><cfg><sysinfo>"
                                 "<entrypath> /opt/a&amp;b/ledger </entrypath></sysinfo></cfg>"));
    EXPECT_EQ(keelhub::T3rdSoftMgnt::ReadEntryPath("AppModules\\K1Trd\\", "K1"), "/opt/a&b/ledger");
    EXPECT_EQ(keelhub::T3rdSoftMgnt::ReadEntryPath("AppModules\\K1Trd", "K1"), "/opt/a&b/ledger");
    EXPECT_EQ(keelhub::T3rdSoftMgnt::ReadEntryPath("AppModules\\K2Trd\\", "K2"), "");
    dir_.write("AppModules/K3Trd/AppComs/K33rdPartCfg.xml", "<cfg><sysinfo></cfg>");
    std::vector<std::string> shown;
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        shown.push_back(text);
        return 1;
    });
    EXPECT_EQ(keelhub::T3rdSoftMgnt::ReadEntryPath("AppModules\\K3Trd\\", "K3"), "");
    basalt::SetTextMessagePresenter(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("加载3rdPartCfg.xml时出错:", 0), 0u) << shown[0];
}

}  // namespace
