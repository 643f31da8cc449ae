// The other-tax-software page: the view model's entries that the dispatch
// shows become buttons three to a row with their hints and run through the
// dispatch with their caption as title; on the portable device its
// applications that the function bar knows are added and run on the device.
#include "portal/modules/appcentre/other_tax_soft.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QApplication>
#include <QLayout>
#include <QScrollBar>
#include <QWheelEvent>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/testkit/qt_click.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/kit/progress_windows.h"
#include "platform/ciphers/cfg_file.h"

namespace {

// Builds one navigator node. The id is used three times: as the node's id, as the appcode and,
// with "-01" added, as the funccode, so Entry("C3", ...) carries funccode "C3-01" and its run is
// recorded under "C3". The texts go in unescaped, so a caption or hint with markup characters
// would break the model.
std::string Entry(const std::string& id, const std::string& caption, const std::string& hint) {
    return "<node><id>" + id + "</id><displayname>" + caption + "</displayname><hint>" + hint +
           "</hint><execprop><apptype>0</apptype><appcode>" + id +
           "</appcode><execmode>1</execmode><params><param><name>funccode</name><value>" + id +
           "-01</value></param></params></execprop></node>";
}

// Gives each test a scratch installation and records the messages, dispatch runs and device
// queries the page makes. The install root, the message presenter and the two device generations
// belong to the process, not to the page, so TearDown puts them back for the tests that follow.
class OtherTaxSoftTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str() + "/");
        // Records the text and answers 1 at once, so a message never waits for a click. The lambda
        // holds the fixture, which is why TearDown must remove it before the fixture is gone.
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        basalt::SetTextMessagePresenter(nullptr);
        // The device is recorded in two places, the frame's flag and the start's check, and tests
        // here set one or the other. One left set would bring device buttons into a later test.
        basalt::SetTavrinGeneration(0);
        orvix::SetTavrinGeneration(0);
        winsys::SetInstallRoot(oldRoot_);
    }
    // Writes the view model as the encrypted file the page loads. The ASSERT leaves only this
    // helper when it fails; the calling test goes on and fails later on missing buttons.
    void WriteModel(const std::string& entries) {
        std::filesystem::create_directories(dir_.file("AppComs/YYZX"));
        std::string reason;
        ASSERT_TRUE(ciphers::FileEncrypt(dir_.file("AppComs/YYZX/OtherTaxCfg.app"),
                                         "<navigator><channel_panel><buttons>" + entries +
                                             "</buttons></channel_panel></navigator>",
                                         reason))
            << reason;
    }
    // A page whose dispatch hides the entries named in hidden_ and records
    // what it runs.
    std::unique_ptr<keelhub::TfrmOtherTaxSoft> Page() {
        auto p = std::make_unique<keelhub::TfrmOtherTaxSoft>();
        // hidden_ is searched as plain text, so "A1 B2" hides both entries and an empty string
        // hides none of the ids used here. An id that is part of a longer one is hidden with it:
        // "E10" would hide E1 too.
        p->actionShown = [this](portal::IAction* a) { return hidden_.find(a->GetID()) == std::string::npos; };
        p->runAction = [this](portal::IAction* a, const std::string& params) {
            // One line per run, the application code, a bar and the parameters, as in
            // "C3|Title=财务报表;".
            ran_.push_back(a->GetExecProp()->GetAppCode() + "|" + params);
            return true;
        };
        // Stands for the device library: it overwrites the parameters with the prepared answer and
        // returns 0. The count lets a test prove that the device was not asked at all.
        p->deviceApps = [this](std::string& params) {
            ++deviceAsked_;
            params = deviceAnswer_;
            return 0;
        };
        return p;
    }
    // The index counts the buttons made, not the model's entries: with B2 hidden, index 1 is C3.
    // It is not checked against the range.
    std::string Caption(keelhub::TfrmOtherTaxSoft& p, int i) { return p.Buttons()[i]->Caption(); }

    testkit::ScratchDir dir_;
    std::string oldRoot_, hidden_, deviceAnswer_;
    std::vector<std::string> shown_, ran_;
    int deviceAsked_ = 0;
};

TEST_F(OtherTaxSoftTest, ShownEntriesMakeRowsOfThreeAndRunThroughTheDispatchWithTheirTitle) {
    WriteModel(Entry("A1", "个税扣缴", "代扣代缴个人所得税") + Entry("B2", "隐藏", "") + Entry("C3", "财务报表", "报送") +
               Entry("D4", "社保", "缴费") + Entry("E5", "发票", "开具"));
    // Must be set before LoadButtons, since the dispatch is asked while the buttons are built.
    hidden_ = "B2";
    auto p = Page();
    ASSERT_TRUE(p->LoadButtons());
    ASSERT_EQ(p->Buttons().size(), 4u);
    EXPECT_EQ(p->RowCount(), 2) << "the fourth shown button starts the second row";
    EXPECT_EQ(Caption(*p, 0), "个税扣缴");
    EXPECT_EQ(Caption(*p, 3), "发票");
    // Buttons of one row are items of the same list menu's collection. Indexes 0 and 2 sharing one
    // and index 3 having another places the row break exactly after the third button.
    EXPECT_EQ(p->Buttons()[2]->Collection(), p->Buttons()[0]->Collection());
    EXPECT_NE(p->Buttons()[3]->Collection(), p->Buttons()[0]->Collection());
    EXPECT_EQ(p->HintOf(0)->text().toStdString(), "代扣代缴个人所得税");
    // Index 1 is C3, because the hidden B2 takes no place among the buttons. The caption travels
    // as the Title parameter.
    p->ButtonClick(1);
    EXPECT_EQ(ran_, std::vector<std::string>{"C3|Title=财务报表;"});
    EXPECT_TRUE(p->Buttons()[1]->Enabled()) << "enabled again after the run";
    EXPECT_EQ(deviceAsked_, 0) << "outside the device its applications are not asked for";
}

// The page loads its buttons once it shows (not while it is being shown),
// and scrolls by its own bar when its rows are higher than the page: 10
// pixels per wheel notch wherever the wheel turns over the page.
TEST_F(OtherTaxSoftTest, ThePageLoadsOnceShownAndScrollsByItsOwnBar) {
    // Twelve entries make four rows of three, more than a page 320 pixels high can show, so the
    // scroll bar is needed.
    std::string entries;
    for (int i = 0; i < 12; ++i) entries += Entry("E" + std::to_string(i), "程序" + std::to_string(i), "说明");
    WriteModel(entries);
    auto p = Page();
    p->resize(900, 320);
    p->show();
    EXPECT_TRUE(p->Buttons().empty()) << "loaded by the posted message, not in the show itself";
    // The posted message is handled only when events are processed. The limit of 200 rounds makes
    // a page that never loads fail the size check below instead of hanging the test.
    for (int i = 0; i < 200 && p->Buttons().size() < 12; ++i) QApplication::processEvents();
    ASSERT_EQ(p->Buttons().size(), 12u);
    QScrollBar* bar = p->rightScrollbar;
    ASSERT_TRUE(bar->isVisible());
    const int box = p->ScrollBox1->viewport()->height();
    // The bar's range is what does not fit: content 600 high in a box of 320 would give a maximum
    // of 280, at which the last row touches the lower edge.
    EXPECT_EQ(bar->maximum(), p->ScrollBox1->widget()->height() - box);
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->singleStep(), 10);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->geometry().right(), p->ScrollBox1->geometry().right());
    EXPECT_EQ(bar->height(), p->ScrollBox1->height() - 1);
    EXPECT_FALSE(p->ScrollBox1->verticalScrollBar()->isVisible()) << "only the page's own bar shows";

    // Sends a wheel turn straight to the given widget through the application, so event filters
    // see it as they would a real one. A delta of 120 is one notch; a negative one scrolls down.
    auto wheel = [&](QWidget* over, int delta) {
        QWheelEvent e(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &e);
    };
    wheel(p->RowMenu(1), -120);
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(p->ScrollBox1->verticalScrollBar()->value(), 10) << "the box follows the bar";
    // Two notches over a hint box, in another row than the first turn: 10 + 2 * 10 = 30.
    wheel(p->HintOf(7), -240);
    EXPECT_EQ(bar->value(), 30);
    // A turn the other way over the head panel, which lies outside the rows' menus and hints: 30 -
    // 10 = 20.
    wheel(p->pnlHead, 120);
    EXPECT_EQ(bar->value(), 20);
    // Leaves the box scrolled to its end, so that the enlarged page below has to bring it back
    // from a position other than 0.
    bar->setValue(bar->maximum());
    EXPECT_EQ(p->ScrollBox1->verticalScrollBar()->value(), bar->maximum());

    // Room for every row: no bar, the box back at the top.
    p->resize(900, 2000);
    // Qt runs layouts through posted events, so they are handled before the bar and the box are
    // looked at.
    QApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(p->ScrollBox1->verticalScrollBar()->value(), 0);
    // With a range of 0 to 0 and the bar hidden, a turn of the wheel must leave the box at the
    // top.
    wheel(p->RowMenu(1), -120);
    EXPECT_EQ(p->ScrollBox1->verticalScrollBar()->value(), 0);
}

// A row is a list menu with its buttons side by side; a click on a button's
// place runs it, disabled while it starts, and the button does not stay
// selected.
TEST_F(OtherTaxSoftTest, ARowIsAListMenuWhoseItemsRunWhereTheyAreClicked) {
    WriteModel(Entry("A1", "个税扣缴", "代扣代缴个人所得税") + Entry("C3", "财务报表", "报送") + Entry("D4", "社保", "缴费"));
    auto p = Page();
    p->resize(920, 560);
    p->show();
    // The buttons come with the message posted by the show, so they are waited for rather than
    // expected at once.
    ASSERT_TRUE(testkit::WaitFor([&] { return p->Buttons().size() == 3u; }));
    kit::listmenu::TCorvaneListMenu* row = p->RowMenu(0);
    ASSERT_NE(row, nullptr);
    std::vector<bool> enabledWhileRunning;
    // Keeps the fixture's recording callback before it is replaced. The wrapper calls this copy;
    // calling p->runAction from inside it would call the wrapper again without end.
    auto run = p->runAction;
    p->runAction = [&, run](portal::IAction* action, const std::string& params) {
        // Looks at button 1, the one clicked below, at the moment its program is started; after
        // the run it is enabled again and the state could not be seen.
        enabledWhileRunning.push_back(p->Buttons()[1]->Enabled());
        return run(action, params);
    };
    // The click point is worked out from the bounds, so the test waits until the last button of
    // the row has a width.
    ASSERT_TRUE(testkit::WaitFor([&] { return p->Buttons()[2]->Bounds().Width() > 0; }));
    const vcl::TRect a = p->Buttons()[0]->Bounds(), b = p->Buttons()[1]->Bounds(), c = p->Buttons()[2]->Bounds();
    // Equal tops and edges that do not overlap prove the buttons lie side by side in order, and
    // the last one must end inside the row.
    EXPECT_EQ(a.Top, b.Top);
    EXPECT_EQ(b.Top, c.Top);
    EXPECT_LE(a.Right, b.Left);
    EXPECT_LE(b.Right, c.Left);
    EXPECT_LE(c.Right, row->width());
    // The middle of the second button. If drawn place and clicked place disagreed, A1 or D4 would
    // be recorded instead of C3.
    testkit::ClickAt(row, QPointF((b.Left + b.Right) / 2.0, (b.Top + b.Bottom) / 2.0));
    ASSERT_TRUE(testkit::WaitFor([&] { return !ran_.empty(); }));
    EXPECT_EQ(ran_, std::vector<std::string>{"C3|Title=财务报表;"});
    // The single entry also proves that one click starts the program once.
    EXPECT_EQ(enabledWhileRunning, std::vector<bool>{false}) << "the button is disabled while its program starts";
    EXPECT_FALSE(p->Buttons()[1]->Selected());
    EXPECT_TRUE(p->Buttons()[1]->Enabled());
}

TEST_F(OtherTaxSoftTest, WithoutTheShellsDispatchNothingIsLoaded) {
    WriteModel(Entry("A1", "个税扣缴", ""));
    keelhub::TfrmOtherTaxSoft p;
    // An empty callback means there is no dispatch to ask. The model does hold an entry, so the
    // missing buttons come from this and not from an empty model.
    p.actionShown = nullptr;
    EXPECT_FALSE(p.LoadButtons());
    EXPECT_TRUE(p.Buttons().empty());
}

TEST_F(OtherTaxSoftTest, OnTheDeviceItsKnownApplicationsAreAddedAndAFailedRunSaysSo) {
    // No view model: only the device's applications.
    dir_.write("AppComs/YYZX/OtherFunCfgr.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Funs>"
               "<F FunType=\"0\" FunName=\"电子税务局\" FunCode=\"ETAX\" FunParam=\"网上办税\" FunNormalImage=\"Image/etax.png\"/>"
               "<F FunType=\"1\" FunName=\"工具\" FunCode=\"TOOL\"/>"
               "<F FunType=\"x\" FunName=\"其他\" FunCode=\"OTHER\"/></Funs>");
    // The answer is one AppsInfo parameter holding JSON, matched by softname against FunCode. Of
    // the four, etax and other become buttons; TOOL is known but has FunType 1, and nope is not in
    // the configuration.
    deviceAnswer_ = "AppsInfo={\"appsinfo\":[{\"softname\":\"etax\",\"cpbm\":\"C1\",\"exefile\":\"e.exe\","
                    "\"runparams\":\"-x\"},{\"softname\":\"TOOL\"},{\"softname\":\"nope\"},{\"softname\":\"other\"}]};";
    // Sets the frame's flag alone; the next test sets the other record alone. Either is enough for
    // the device to count as present.
    basalt::SetTavrinGeneration(5);
    auto p = Page();
    std::vector<std::string> runs;
    p->runDeviceApp = [&](std::string& params, keelhub::TfrmOtherTaxSoft* page) {
        runs.push_back(params);
        page->ShowDeviceProgress("Msg=启动中;Pos=250;");
        // A result other than 0 is a failed run and brings the message checked below; the progress
        // test returns 0 and expects none.
        return 1;
    };
    ASSERT_TRUE(p->LoadButtons());
    ASSERT_EQ(p->Buttons().size(), 2u) << "ETAX matched ignoring case, OTHER of a type that is no number (0)";
    EXPECT_EQ(Caption(*p, 0), "电子税务局");
    EXPECT_EQ(p->HintOf(0)->text().toStdString(), "网上办税");
    p->ButtonClick(0);
    // The device gets its own spelling of the name, "etax", not the configuration's "ETAX".
    EXPECT_EQ(runs, std::vector<std::string>{"SoftName=etax"});
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back(), "运行时有错误发生！");
    EXPECT_TRUE(ran_.empty()) << "a device application never goes to the dispatch";
}

TEST_F(OtherTaxSoftTest, ADeviceFoundAtStartAddsItsApplicationsOfEitherGeneration) {
    dir_.write("AppComs/YYZX/OtherFunCfgr.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Funs>"
               "<F FunType=\"0\" FunName=\"电子税务局\" FunCode=\"ETAX\" FunParam=\"网上办税\"/></Funs>");
    deviceAnswer_ = "AppsInfo={\"appsinfo\":[{\"softname\":\"etax\",\"cpbm\":\"C1\",\"exefile\":\"e.exe\"}]};";
    // The start's device check records the generation, not the frame flag.
    for (const int generation : {4, 5}) {
        // A new page for each generation, so no button can be left over from the round before.
        orvix::SetTavrinGeneration(generation);
        auto p = Page();
        ASSERT_TRUE(p->LoadButtons());
        ASSERT_EQ(p->Buttons().size(), 1u) << "generation " << generation;
        EXPECT_EQ(Caption(*p, 0), "电子税务局");
    }
    // The loop ends with generation 5 set, so it has to be cleared before the page without a
    // device is built.
    orvix::SetTavrinGeneration(0);
    auto off = Page();
    off->LoadButtons();
    EXPECT_TRUE(off->Buttons().empty()) << "no device, no device buttons";
}

TEST_F(OtherTaxSoftTest, ADeviceRunShowsItsProgressOnTheProgressPieAndHidesItAfter) {
    dir_.write("AppComs/YYZX/OtherFunCfgr.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Funs>"
               "<F FunType=\"0\" FunName=\"电子税务局\" FunCode=\"ETAX\" FunParam=\"网上办税\"/></Funs>");
    deviceAnswer_ = "AppsInfo={\"appsinfo\":[{\"softname\":\"etax\",\"cpbm\":\"C1\",\"exefile\":\"e.exe\"}]};";
    basalt::SetTavrinGeneration(5);
    auto p = Page();
    struct Seen {
        bool visible;
        int percent;
        std::string message;
    };
    std::vector<Seen> seen;
    // Takes a sample of the progress window from inside the run, because the page hides it again
    // before ButtonClick returns. Four samples are taken: one before any progress and one after
    // each report.
    auto look = [&] {
        kit::TfrmProgressCake* cake = kit::GetProgressCake();
        seen.push_back({cake->isVisible(), cake->Percent(), cake->Message().toStdString()});
    };
    p->runDeviceApp = [&](std::string&, keelhub::TfrmOtherTaxSoft* page) {
        look();
        page->ShowDeviceProgress("Msg=启动中;Pos=40;");
        look();
        page->ShowDeviceProgress("Msg=已启动;Pos=250;");
        look();
        // Comes after a position of 100, so the last sample shows that a report without Pos sets
        // the pie back to 0 instead of keeping the old position.
        page->ShowDeviceProgress("Msg=无位置;");
        look();
        return 0;
    };
    ASSERT_TRUE(p->LoadButtons());
    ASSERT_EQ(p->Buttons().size(), 1u);
    p->ButtonClick(0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].visible) << "the pie shows while the device runs the application";
    EXPECT_EQ(seen[0].percent, 0);
    EXPECT_EQ(seen[1].percent, 40);
    EXPECT_EQ(seen[1].message, "启动中");
    EXPECT_EQ(seen[2].percent, 100) << "clipped to 100";
    EXPECT_EQ(seen[2].message, "已启动");
    EXPECT_EQ(seen[3].percent, 0) << "no Pos is position 0";
    EXPECT_FALSE(kit::GetProgressCake()->isVisible()) << "hidden when the run ended";
    EXPECT_TRUE(shown_.empty()) << "a run that reports 0 shows no message";
}

// Without its configuration file there is nothing to start: the page says
// which file it needs and where to get it instead of opening empty; with
// the file whose entries are all withheld it says that.
TEST_F(OtherTaxSoftTest, WithNothingToStartThePageSaysWhatItNeedsInsteadOfStayingEmpty) {
    auto p = Page();
    // Nothing to start is not an error: the result is still true, and the label carries the
    // explanation.
    ASSERT_TRUE(p->LoadButtons());
    EXPECT_TRUE(p->Buttons().empty());
    // The page itself is not shown in this test, so isVisible would be false whatever the label's
    // state. isVisibleTo asks whether the label would show if the page did.
    ASSERT_TRUE(p->lblNothing->isVisibleTo(p.get()));
    const std::string missing = p->lblNothing->text().toStdString();
    EXPECT_NE(missing.find("缺少配置文件“AppComs/YYZX/OtherTaxCfg.app”"), std::string::npos) << missing;
    EXPECT_NE(missing.find("请向软件服务商索取该文件"), std::string::npos) << missing;

    WriteModel(Entry("A1", "个税扣缴", "") + Entry("B2", "财务报表", ""));
    hidden_ = "A1 B2";
    // The same page is loaded again, so the rows and the label must follow the new state and keep
    // nothing of the load before.
    ASSERT_TRUE(p->LoadButtons());
    EXPECT_TRUE(p->Buttons().empty());
    ASSERT_TRUE(p->lblNothing->isVisibleTo(p.get()));
    EXPECT_NE(p->lblNothing->text().toStdString().find("中没有本单位可用的软件"), std::string::npos)
        << p->lblNothing->text().toStdString();

    // With A1 released there is one button, and the label of the two earlier loads must go.
    hidden_ = "B2";
    ASSERT_TRUE(p->LoadButtons());
    ASSERT_EQ(p->Buttons().size(), 1u);
    EXPECT_FALSE(p->lblNothing->isVisibleTo(p.get()));
}

// A topic of a compiled help file opens in the system's viewer of such
// files at that page; with no viewer or no file nothing is started and the
// caller learns it.
TEST_F(OtherTaxSoftTest, AHelpTopicOpensAtItsPageInTheSystemsViewerOfCompiledHelp) {
    dir_.write("help/Mirova.chm", "ITSF");
    const std::string seen = dir_.file("viewer_args");
    // The script replaces the viewer and notes the number of its arguments and the first one. It
    // writes to a ".part" file and renames it, so the file waited for below appears complete and
    // cannot be read half written.
    dir_.write("bin/xchm", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + seen + ".part' && mv '" + seen + ".part' '" +
                               seen + "'\n");
    ASSERT_EQ(::chmod(dir_.file("bin/xchm").c_str(), 0755), 0);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The scratch folder comes first, so the script is found before a viewer installed on the
    // machine.
    setenv("PATH", (dir_.file("bin") + ":" + oldPath).c_str(), 1);
    const bool opened = keelhub::ShowHelpTopic(dir_.file("help/Mirova.chm"), "/company/info.htm");
    // The viewer can still be found here, so the refusal is due to the missing file alone.
    const bool missingFile = keelhub::ShowHelpTopic(dir_.file("help/Missing.chm"), "a.htm");
    // Replaces the search path instead of extending it, so an installed viewer cannot be found
    // either; the help file exists, which leaves the viewer as the only reason to fail.
    setenv("PATH", dir_.file("nothing-here").c_str(), 1);
    const bool noViewer = keelhub::ShowHelpTopic(dir_.file("help/Mirova.chm"), "a.htm");
    // Restored before the first check, because a failing ASSERT leaves the test and would pass the
    // changed path on to later tests.
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_FALSE(missingFile);
    EXPECT_FALSE(noViewer);
    ASSERT_TRUE(opened);
    // The viewer runs as a process of its own, so its file may appear after the call has returned.
    // The wait ends after 20 seconds at the latest.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(seen) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(seen)) << "the viewer was not started";
    // The leading 1 means file and topic arrive as a single argument, joined by "#xchm:".
    EXPECT_EQ(testkit::ScratchDir::read(seen), "1|file:" + dir_.file("help/Mirova.chm") + "#xchm:/company/info.htm");
}

// An entry the model marks OpenInOrvixMode is opened the portal's way: its
// parameters with its application, event, kind and mode go to the portal,
// not to the dispatch.
TEST_F(OtherTaxSoftTest, AnEntryOpenedThePortalsWayGoesToThePortalWithItsExecution) {
    // The event type 2, application type 3 and mode 1 differ from each other, so a mix-up between
    // them would show. A1 lacks OpenInOrvixMode and serves as the contrast.
    WriteModel("<node><id>W1</id><displayname>电子税务局</displayname><execprop><eventtype>2</eventtype>"
               "<apptype>3</apptype><appcode>W1</appcode><execmode>1</execmode><params><param><name>OpenInOrvixMode"
               "</name><value>2</value></param><param><name>funccode</name><value>W1-01</value></param></params>"
               "</execprop></node>" +
               Entry("A1", "个税扣缴", ""));
    auto p = Page();
    std::vector<std::string> handed;
    p->otherProcess = [&](const std::string& params) { handed.push_back(params); };
    ASSERT_TRUE(p->LoadButtons());
    ASSERT_EQ(p->Buttons().size(), 2u);
    p->ButtonClick(0);
    ASSERT_EQ(handed.size(), 1u);
    const std::string& h = handed[0];
    // The model's own parameters arrive unchanged, and the values of the execprop are added beside
    // them under their own names.
    EXPECT_EQ(portal::GetFuncParamsValue(h, "OpenInOrvixMode"), "2");
    EXPECT_EQ(portal::GetFuncParamsValue(h, "funccode"), "W1-01");
    EXPECT_EQ(portal::GetFuncParamsValue(h, "appcode"), "W1");
    EXPECT_EQ(portal::GetFuncParamsValue(h, "EventType"), "2");
    EXPECT_EQ(portal::GetFuncParamsValue(h, "AppType"), "3");
    EXPECT_EQ(portal::GetFuncParamsValue(h, "ExecMode"), "1");
    EXPECT_TRUE(ran_.empty()) << "not through the dispatch";
    EXPECT_TRUE(shown_.empty()) << "no message";
    // The plain entry on the same page still goes to the dispatch: the way is chosen for each
    // entry, not for the page.
    p->ButtonClick(1);
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_EQ(ran_.size(), 1u);
}

// The buttons take the size, margins and font of the model's default entry
// and the rows the height of its channel panel.
TEST_F(OtherTaxSoftTest, TheButtonsTakeTheModelsSizesAndFont) {
    std::filesystem::create_directories(dir_.file("AppComs/YYZX"));
    std::string reason;
    // Written out here because WriteModel has no place for a default entry. The sizes differ from
    // the page's built-in 270 by 84 with margins 12 and 10, so a value that was not read would
    // show.
    ASSERT_TRUE(ciphers::FileEncrypt(dir_.file("AppComs/YYZX/OtherTaxCfg.app"),
                                     "<navigator><channel_panel><container><height>130</height></container>"
                                     "<default><width>240</width><height>96</height><leftmargin>20</leftmargin>"
                                     "<topmargin>16</topmargin><font><name>宋体</name><size>12</size></font>"
                                     "<backimage><normal>Image/entry_back.png</normal></backimage></default>"
                                     "<buttons>" +
                                         Entry("A1", "个税扣缴", "") + Entry("B2", "财务报表", "") +
                                         "</buttons></channel_panel></navigator>",
                                     reason))
        << reason;
    std::filesystem::create_directories(dir_.file("Image"));
    QImage back(20, 20, QImage::Format_RGB32);
    back.fill(QColor(200, 30, 30));
    ASSERT_TRUE(back.save(QString::fromStdString(dir_.file("Image/entry_back.png"))));
    auto p = Page();
    p->resize(920, 600);
    p->show();
    ASSERT_TRUE(testkit::WaitFor([&] { return p->Buttons().size() == 2u && p->Buttons()[1]->Bounds().Width() > 0; }));
    kit::listmenu::TCorvaneMenuItem* b = p->Buttons()[0];
    const vcl::TRect first = b->Bounds(), second = p->Buttons()[1]->Bounds();
    EXPECT_EQ(first.Width(), 240);
    EXPECT_EQ(first.Height(), 96);
    EXPECT_EQ(first.Left, 20);
    EXPECT_EQ(first.Top, 16);
    // The first button ends at 20 + 240 = 260, so the second starts at 280.
    EXPECT_EQ(second.Left, first.Right + 20) << "the left margin between the buttons";
    EXPECT_EQ(b->Styles().NormalStyle().CaptionOptions().Font().pointSize(), 12);
    EXPECT_EQ(b->Styles().NormalStyle().IconOptions().VertAlign(), kit::listmenu::vaCenter);
    EXPECT_EQ(p->RowMenu(0)->parentWidget()->height(), 130);
    EXPECT_EQ(p->HintOf(0)->width(), 240);
    // Hint and menu have different parents, so both positions are mapped to the page before they
    // are compared.
    EXPECT_EQ(p->HintOf(0)->mapTo(p.get(), QPoint()).x(), p->RowMenu(0)->mapTo(p.get(), QPoint(first.Left, 0)).x())
        << "the hint box under its button";
    // The model's background picture, stretched over the button.
    const QImage shot = p->RowMenu(0)->grab().toImage();
    // This point is at x 254 and y 106, far outside what the 20 by 20 picture would cover
    // unstretched from the button's corner. The limits on the colour leave room for blending.
    const QColor corner = shot.pixelColor(first.Right - 6, first.Bottom - 6);
    EXPECT_TRUE(corner.red() > 150 && corner.green() < 80) << corner.name().toStdString();
}

// An entry whose own icon file is missing shows the model's default icon
// before the installation's default picture.
TEST_F(OtherTaxSoftTest, AnEntryWhoseIconIsMissingShowsTheModelsDefaultIcon) {
    std::filesystem::create_directories(dir_.file("AppComs/YYZX"));
    std::string reason;
    ASSERT_TRUE(ciphers::FileEncrypt(dir_.file("AppComs/YYZX/OtherTaxCfg.app"),
                                     "<navigator><channel_panel><default><icon><normal>Image/model_default.png"
                                     "</normal></icon></default><buttons>"
                                     "<node><id>A1</id><displayname>个税扣缴</displayname><icon><normal>"
                                     "Image/gone.png</normal></icon><execprop><apptype>0</apptype><appcode>A1"
                                     "</appcode><execmode>1</execmode></execprop></node>"
                                     "</buttons></channel_panel></navigator>",
                                     reason))
        << reason;
    std::filesystem::create_directories(dir_.file("Image"));
    QImage model(40, 40, QImage::Format_RGB32), fallback(40, 40, QImage::Format_RGB32);
    model.fill(QColor(200, 30, 30));
    fallback.fill(QColor(30, 30, 200));
    ASSERT_TRUE(model.save(QString::fromStdString(dir_.file("Image/model_default.png"))));
    // The installation's picture exists too, in blue, so a page that passed over the model's red
    // default would be caught by its colour.
    ASSERT_TRUE(fallback.save(QString::fromStdString(dir_.file("Image/default.png"))));
    auto p = Page();
    ASSERT_TRUE(p->LoadButtons());
    ASSERT_EQ(p->Buttons().size(), 1u);
    const QImage& icon = p->Buttons()[0]->Styles().NormalStyle().IconOptions().Picture();
    ASSERT_FALSE(icon.isNull());
    // Both pictures are of one colour, so the pixel tells which was used even if the icon was
    // scaled.
    EXPECT_EQ(icon.pixelColor(5, 5), QColor(200, 30, 30)) << "the model's default icon";
}

// The page goes to the container as a module page under UI_HANDLE.
TEST_F(OtherTaxSoftTest, ThePageIsHandedToTheContainer) {
    std::string buffer(portal::kExportBufferSize, '\0');
    // The caller owns the page it gets back here and deletes it through the pointer.
    std::unique_ptr<keelhub::TfrmOtherTaxSoft> page(keelhub::ShowOtherTaxSoftPage(buffer.data(), buffer.size()));
    ASSERT_NE(page, nullptr);
    // Read through c_str() so that the text ends at the first zero byte; the string itself keeps
    // the whole length of the buffer.
    EXPECT_EQ(portal::GetFuncParamsValue(buffer.c_str(), "UI_HANDLE"), std::to_string(page->Handle()));
    EXPECT_EQ(qobject_cast<QDialog*>(page.get()), nullptr);
    // The page has not been shown yet, so the test asks whether the bar was hidden explicitly, not
    // whether it is visible.
    EXPECT_FALSE(page->pnlToolResize->isHidden()) << "its close button on its tool bar";
}

}  // namespace
