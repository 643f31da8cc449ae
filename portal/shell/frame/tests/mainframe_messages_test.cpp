// Plain messages and copy-data codes the main window answers for hosted
// pages and modules: F1 and the help pane, the skin, the status line and
// industry, the splash, new notices, modal forms and the area differences;
// the navigation path's links back to earlier functions; and the left
// column's bar and fold arrow.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <cstdlib>
#include <ostream>
#include <unistd.h>

#include "contracts/portal/view_module_exports.h"
#include "portal/kit/skin_windows.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/basalt/skin.h"
#include "platform/testkit/qt_click.h"
#include "platform/testkit/qt_modal.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/frame/mainframe_splitter.h"
#include "portal/shell/frame/tests/frame_fixture.h"
#include "portal/shell/notice/bulletin_form.h"
#include "portal/shell/pages/container_base_forms.h"
#include "portal/shell/pages/view_host.h"
#include "portal/shell/splash/splash_status.h"

namespace {

using harrowport::Tfrm_MainFrame;

// Holds one main window per test and the recorder for help runs. A test first installs the
// callbacks it needs, then calls Make, then drives the window through WndProc, CopyData or
// synthetic Qt events and reads the result from its public controls. Those callbacks are settings
// of the whole process, not of the window, so what one test leaves installed would be seen by the
// next.
class MainFrameMessagesTest : public frametest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        IsolateMainWindow();
    }
    // The window is destroyed first, while the callbacks are still installed and the base fixture
    // still stands. After that the callbacks are replaced by empty ones, because several capture
    // the fixture or locals of the test body. The notice form is freed only if a test brought it
    // into being.
    void TearDown() override {
        frame_.reset();
        if (harrowport::BulletinFormExists()) harrowport::FreeBulletinForm();
        harrowport::SetMainFrameRequests({});
        harrowport::SetViewHostCallbacks({});
        harrowport::SetSplashPresenter({});
        basalt::SetFunctionRunner({});
        basalt::SetCurrentSkin(basalt::SkinScheme{});
        ::unsetenv("CORVANE_RUNTIME_DIR");
        FrameFixture::TearDown();
    }
    // Showing the window and running the pending events once lets Qt deliver the show and layout
    // events, so that positions and visibility can be read straight away. The returned reference
    // is good until TearDown resets the pointer or Make is called again.
    Tfrm_MainFrame& Make() {
        frame_ = std::make_unique<Tfrm_MainFrame>(harrowport::TMainFrameHooks{});
        frame_->show();
        QApplication::processEvents();
        return *frame_;
    }
    // Calls the handler directly, naming this process and user as the sender, so no second process
    // is needed. The result is the handler's own answer: the tests expect 0 for a request carried
    // out and -1 for one that failed.
    intptr_t CopyData(uintptr_t code, const std::string& text) {
        return frame_->HandleCopyData(code, text, ::getpid(), ::getuid());
    }
    // The installation's help function "HELP-01", whose runs are recorded.
    std::vector<std::string>& InstallHelpFunction() {
        // The help function's code comes from the installation's configuration file, which is
        // written in GBK. The tests call this before Make, so the file and both callbacks are in
        // place when the window is built.
        dir_.write("AppComs/Main/SysConfig.ini", winsys::Utf8ToGbk("[NameConfig]\nFuncAppHelpCode=HELP-01\n"));
        basalt::FunctionRunner runner;
        // The runner only records the code and reports success; no function is really started. It
        // captures the fixture, which is why TearDown has to take it out again.
        runner.execute = [this](void*, const std::string& code, char*, size_t) {
            helpRuns_.push_back(code);
            return true;
        };
        basalt::SetFunctionRunner(runner);
        harrowport::TViewHostCallbacks cb;
        // Only the configured code counts as known, so a run under another code would not pass for
        // the help function.
        cb.knowsFuncCode = [](const std::string& code) { return code == "HELP-01"; };
        harrowport::SetViewHostCallbacks(cb);
        return helpRuns_;
    }
    std::unique_ptr<Tfrm_MainFrame> frame_;
    std::vector<std::string> helpRuns_;
};

// The module library's dialogs and pages reach the main window once the
// program connected them: F1 in a dialog runs the help, a message with a
// text (the tool page's maximise, a status text) arrives with its text.
TEST_F(MainFrameMessagesTest, AModuleDialogsF1AndItsTextMessagesReachTheMainWindow) {
    // This is a reference to the fixture's own list, so runs recorded later show up in it without
    // asking again.
    std::vector<std::string>& ran = InstallHelpFunction();
    Tfrm_MainFrame& f = Make();
    harrowport::ConnectModuleMessagesToMainFrame();
    kit::SendShellMessage(harrowport::kShellPageHelpMsg);
    EXPECT_EQ(ran, std::vector<std::string>{"HELP-01"});
    // The text sent with message 1328 has to come out unchanged in the user info label, which
    // shows that the string travels with the message and not just its number.
    kit::SendShellMessageStr(1328, "模块发来的文字");
    EXPECT_EQ(f.lblAppUserInfo->text().toStdString(), "模块发来的文字");
    // TearDown does not touch this sink, so the test removes it itself before the window is
    // destroyed.
    kit::SetShellMessageSink(nullptr);
}

TEST_F(MainFrameMessagesTest, APagesHelpKeyRunsTheHelpFunctionAndMessage1286ClosesAnOpenHelpPane) {
    std::vector<std::string>& ran = InstallHelpFunction();
    Tfrm_MainFrame& f = Make();
    f.WndProc(harrowport::kShellPageHelpMsg, 0, 0);
    EXPECT_EQ(ran, std::vector<std::string>{"HELP-01"});

    // The "1" near the end of the arguments asks for the help pane along with the page; tests that
    // want no pane pass "0" there.
    ASSERT_TRUE(f.AddFormTabEx("F-HELP", false, false, "", new QWidget, "申报", "1", ""));
    ASSERT_TRUE(f.HelpOpen());
    f.WndProc(1286, 0, 0);
    EXPECT_FALSE(f.HelpOpen());
    // The button's tip has to follow the pane: once the pane is closed, the tip offers to show the
    // help again.
    EXPECT_EQ(f.tbtnHelp->toolTip().toStdString(), "显示帮助信息");
    // A closed pane stays closed.
    f.WndProc(1286, 0, 0);
    EXPECT_FALSE(f.HelpOpen());
}

// F1 anywhere in the window runs the help function and goes no further; F1
// in another window, or with a modifier, is not the window's.
TEST_F(MainFrameMessagesTest, F1InTheWindowRunsTheHelpFunctionBeforeItsControlsSeeIt) {
    std::vector<std::string>& ran = InstallHelpFunction();
    Tfrm_MainFrame& f = Make();
    f.show();
    // A hosted form's own field would take the key otherwise.
    struct Field : QWidget {
        int keys = 0;
        // Counts the key and does not pass it to the base class, so the event stays accepted and
        // Qt does not offer it to the parent widgets.
        void keyPressEvent(QKeyEvent*) override { ++keys; }
    };
    auto* form = new QWidget;
    auto* field = new Field;
    field->setParent(form);
    ASSERT_TRUE(f.AddFormTabEx("F-1", false, false, "", form, "申报", "0", ""));
    // sendEvent delivers at once and still passes through Qt's event filters, so a filter of the
    // main window can take the key before the field's handler runs.
    auto press = [](QWidget* w, Qt::KeyboardModifiers mods) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F1, mods);
        QApplication::sendEvent(w, &key);
    };
    press(field, Qt::NoModifier);
    EXPECT_EQ(ran, std::vector<std::string>{"HELP-01"});
    EXPECT_EQ(field->keys, 0) << "the key went on to the field";
    // Shift+F1 takes the other way: the help count stays at 1 and the field receives its first
    // key.
    press(field, Qt::ShiftModifier);
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(field->keys, 1);
    // Without a parent this field is a top-level window of its own, outside the main window's
    // widget tree.
    Field other;
    press(&other, Qt::NoModifier);
    EXPECT_EQ(ran.size(), 1u) << "F1 of another window ran the help";
    basalt::SetFunctionRunner({});
    harrowport::SetViewHostCallbacks({});
}

TEST_F(MainFrameMessagesTest, TheSkinMessageDressesTheNoticeFormAndReachesEveryHostedForm) {
    Tfrm_MainFrame& f = Make();
    std::vector<int> skinned;
    std::vector<winsys::HWND> handles;
    for (int n : {1, 2}) {
        // The number is captured by value because the loop variable changes, the list by reference
        // so that both windows write to the same one.
        const winsys::HWND h = winsys::CreateWindowHandle("Tfrm_Custom", "", [&, n](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM) {
            if (msg == harrowport::kShellPageSkinMsg) skinned.push_back(n);
            return winsys::LRESULT(0);
        });
        handles.push_back(h);
        auto* page = new QWidget;
        // The handle stored as a property ties the hosted widget to its message window; through it
        // the skin message finds the form.
        page->setProperty(portal::kWidgetHandleProperty, static_cast<qulonglong>(h));
        ASSERT_TRUE(f.AddFormTabEx("F-SKIN" + std::to_string(n), false, false, "", page, "页" + std::to_string(n), "0", ""));
    }
    // The notice form is fetched before the skin is set, so its palette still has the old colour
    // and the change can be seen.
    harrowport::Tfrm_bulletin* notice = harrowport::GetBulletinForm();
    basalt::SkinScheme skin;
    skin.gclSysFontColor = 0x000000FF;  // red
    basalt::SetCurrentSkin(skin);
    // Setting the current skin does not recolour a form that already exists; only the message
    // handled next does. The red is in the lowest byte, so 0x000000FF becomes QColor(255, 0, 0).
    ASSERT_NE(notice->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    f.WndProc(harrowport::kShellPageSkinMsg, 0, 0);
    EXPECT_EQ(skinned, (std::vector<int>{1, 2}));
    EXPECT_EQ(notice->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The handlers write to a local list, so the handles must be gone before the test body ends.
    for (winsys::HWND h : handles) winsys::DestroyWindowHandle(h);
}

// The shell's own open dialogs and a login form shown over the window (a
// re-login) take the skin change as well, through the kit's listener.
TEST_F(MainFrameMessagesTest, TheSkinMessageReachesTheShellsOpenDialogsAndTheLoginForm) {
    Tfrm_MainFrame& f = Make();
    int reached = 0;
    // The listener stands in for a login form that is not hosted in a tab, so the message can
    // reach it only through the kit's registration.
    const winsys::HWND login = kit::RegisterSkinWindow("Tfrm_Login", [&](uint32_t msg, winsys::WPARAM, winsys::LPARAM) {
        if (msg == harrowport::kShellPageSkinMsg) ++reached;
        return winsys::LRESULT(1);
    });
    f.WndProc(harrowport::kShellPageSkinMsg, 0, 0);
    EXPECT_EQ(reached, 1);
    kit::UnregisterSkinWindow(login);
    // After the listener is unregistered the same message must pass it by, so the count stays at
    // 1.
    f.WndProc(harrowport::kShellPageSkinMsg, 0, 0);
    EXPECT_EQ(reached, 1);
}

TEST_F(MainFrameMessagesTest, StatusIndustryAndSplashMessagesReachTheFrameworkAndTheSplash) {
    Tfrm_MainFrame& f = Make();
    // The status message is carried out through the shared framework object, which has to know the
    // window whose labels it fills.
    harrowport::GetAppFrameWork().SetMainFrame(&f);
    basalt::GetCompanyInfoVO()->setStringParameter("QYMC", "甲公司");
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "91110000123456789X");
    basalt::GetCompanyInfoVO()->setStringParameter("HYMC", "制造业");
    f.WndProc(1344, 0, 0);
    // The label shows the company name followed by its number in square brackets. The test
    // searches for that part instead of comparing the whole text, as the label may hold more.
    EXPECT_NE(f.lbl_qymc_bottom->text().toStdString().find("甲公司[91110000123456789X]"), std::string::npos)
        << f.lbl_qymc_bottom->text().toStdString();
    // The industry is changed only after the status message was handled, so the new text can have
    // come only from code 3029.
    basalt::GetCompanyInfoVO()->setStringParameter("HYMC", "批发业");
    EXPECT_EQ(CopyData(3029, ""), 0);
    EXPECT_EQ(f.IndustryText(), "批发业");

    int closes = 0;
    // The presenter's two callbacks are given by position: the first takes a status text and does
    // nothing here, the second is the close being counted.
    harrowport::SetSplashPresenter({[](const std::string&) {}, [&] { ++closes; }});
    f.WndProc(2036, 0, 0);
    EXPECT_EQ(closes, 1);
}

TEST_F(MainFrameMessagesTest, NewNoticesPopUpOnlyWhenConfiguredAndOnlyWhenTheModuleHasSome) {
    Tfrm_MainFrame& f = Make();
    bool hasNew = false;
    int imports = 0, popups = 0;
    harrowport::TAppFrameWork::TBulletinCalls calls;
    // The import answers whether there are new notices. It reads the local flag by reference, so
    // each case below can change the answer without installing the calls again.
    calls.import = [&](void*, std::string&) {
        ++imports;
        return hasNew;
    };
    calls.popup = [&](void*, std::string&, bool onlyNew) {
        EXPECT_TRUE(onlyNew);
        ++popups;
        return true;
    };
    harrowport::GetAppFrameWork().SetBulletinCalls(calls);
    // The popup setting is stored per application, so it must be written under the code the window
    // runs with, or under an empty code when there is no main frame information.
    const std::string app = basalt::GetMainFrameInfo() ? basalt::GetMainFrameInfo()->appCode : "";

    struct Case {
        const char* popupConfig;
        const char* text;
        bool moduleHasNew;
        int imports, popups;
    };
    // The text decides whether the module is asked, the setting whether a popup follows. With "0"
    // and "check" the import still runs once although new notices exist, and the popup count stays
    // 0; with "1" and "callback" the popup comes with no import at all.
    const Case cases[] = {
        {"1", "callback", false, 0, 1},  // the module called back: no question
        {"0", "callback", false, 0, 0},
        {"1", "", false, 1, 0},          // asked, none new
        {"1", "check", true, 1, 1},
        {"0", "check", true, 1, 0},
    };
    for (const Case& c : cases) {
        basalt::SetSubAppUserConfigParam(app, "RunParameter", "AffichePopupNewRec", c.popupConfig);
        imports = popups = 0;
        hasNew = c.moduleHasNew;
        EXPECT_EQ(CopyData(1318, c.text), 0);
        EXPECT_EQ(imports, c.imports) << c.popupConfig << " " << c.text;
        EXPECT_EQ(popups, c.popups) << c.popupConfig << " " << c.text;
    }
    // The popup stub only counts and shows nothing, so the visible notice form was not put up by
    // it.
    EXPECT_TRUE(harrowport::GetBulletinForm()->isVisible());
    (void)f;
}

TEST_F(MainFrameMessagesTest, Message1367CancelsEveryModalFormAndLeavesTheOthers) {
    Make();
    // The dialogs are shown with show and not exec, so no nested event loop holds up the test.
    // Modality is set before showing because Qt does not apply a change of it to a visible window.
    QPointer<QDialog> modal = new QDialog;
    modal->setModal(true);
    modal->show();
    QPointer<QDialog> plain = new QDialog;
    plain->show();
    QApplication::processEvents();
    ASSERT_TRUE(modal->isVisible());

    EXPECT_EQ(CopyData(1367, ""), 0);
    EXPECT_FALSE(modal->isVisible());
    EXPECT_EQ(modal->result(), QDialog::Rejected);
    EXPECT_TRUE(plain->isVisible());
    // If a dialog was already deleted, its QPointer is null and the delete does nothing.
    delete modal;
    delete plain;
}

TEST_F(MainFrameMessagesTest, TheReDifferenceRequestRunsTheProgramsDifferencesAndAnswersTheirResult) {
    Make();
    // With no request handler installed the code must still give an answer, and that answer is a
    // failure.
    EXPECT_EQ(CopyData(3027, "DiffType=IndivSubApp;"), -1) << "no differences installed";
    std::vector<std::string> seen;
    bool result = true;
    harrowport::TMainFrameRequests r;
    r.reDiffer = [&](const std::string& params) {
        seen.push_back(params);
        return result;
    };
    harrowport::SetMainFrameRequests(r);
    // The parameter text is handed on whole and unparsed, which the list of seen texts confirms at
    // the end. True from the handler becomes 0, false becomes -1, and an empty text is passed on
    // like any other.
    EXPECT_EQ(CopyData(3027, "DiffType=IndivSubApp;SubAppCodes=VZ;"), 0);
    result = false;
    EXPECT_EQ(CopyData(3027, ""), -1);
    EXPECT_EQ(seen, (std::vector<std::string>{"DiffType=IndivSubApp;SubAppCodes=VZ;", ""}));
}

// One entry of the navigation path as a test sees it. The comparison lets whole paths be checked
// with a single EXPECT_EQ, and the stream operator makes a failed check readable.
struct PathLabel {
    std::string text, code;
    bool link;
    bool operator==(const PathLabel&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const PathLabel& l) {
        return os << l.text << "=" << l.code << (l.link ? " (link)" : "");
    }
};

// Reads the path row from its layout, left to right. Spacers and other widgets fail the cast and
// are skipped, as are the separators; the function code is taken from the label's tip.
std::vector<PathLabel> PathLabels(Tfrm_MainFrame& f) {
    std::vector<PathLabel> out;
    QLayout* layout = f.pnlNavFuncMenusArea->layout();
    for (int i = 0; i < layout->count(); ++i) {
        auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget());
        if (!label || label->text() == " >> ") continue;
        out.push_back({label->text().toStdString(), label->toolTip().toStdString(),
                       label->property(harrowport::kNavPathLinkProperty).toBool()});
    }
    return out;
}

// Finds the label by its tip, where the function code is kept, and gives null when the path has no
// such code. Look it up again after a change of the path, since labels may be made anew.
QLabel* PathLink(Tfrm_MainFrame& f, const std::string& code) {
    QLayout* layout = f.pnlNavFuncMenusArea->layout();
    for (int i = 0; i < layout->count(); ++i) {
        auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget());
        if (label && label->toolTip().toStdString() == code) return label;
    }
    return nullptr;
}

TEST_F(MainFrameMessagesTest, APathLinkRunsItsFunctionAfterTheLinkBeforeItAndGoingBackKeepsWhatLayBefore) {
    std::vector<std::pair<std::string, std::string>> ran;  // code, PrevFuncCode
    basalt::FunctionRunner runner;
    runner.execute = [&](void*, const std::string& code, char* buffer, size_t) {
        // The buffer carries the function's parameters; PrevFuncCode in it tells the function
        // where its way back leads.
        ran.emplace_back(code, portal::GetFuncParamsValue(buffer, "PrevFuncCode"));
        return true;
    };
    basalt::SetFunctionRunner(runner);
    harrowport::TViewHostCallbacks cb;
    // Every code except GROUP counts as runnable, so X, A, B and C can all become links and only
    // the position in the path decides.
    cb.runsRoutine = [](const std::string& code) { return code != "GROUP"; };
    harrowport::SetViewHostCallbacks(cb);
    Tfrm_MainFrame& f = Make();

    // The current function is never a link, even when it runs a routine.
    f.SetNavPath("A", "甲", "X:起点");
    // The previous function is passed as "code:name" and is put in front of the current one, so a
    // single call already yields two entries.
    EXPECT_EQ(PathLabels(f), (std::vector<PathLabel>{{"起点", "X", true}, {"甲", "A", false}}));
    f.SetNavPath("B", "乙", "A:甲");
    f.SetNavPath("C", "丙", "B:乙");
    QApplication::processEvents();
    EXPECT_EQ(PathLabels(f), (std::vector<PathLabel>{
                                 {"起点", "X", true}, {"甲", "A", true}, {"乙", "B", true}, {"丙", "C", false}}));
    // The short text names only the home page, the previous function and the current one, although
    // the row itself holds four entries by now.
    EXPECT_EQ(f.NavPathText(), "首页>>乙>>丙");

    // A link runs its function with the link before it as the way back;
    // the first link has none.
    testkit::ClickAt(PathLink(f, "A"), QPointF(2, 2));
    testkit::ClickAt(PathLink(f, "X"), QPointF(2, 2));
    EXPECT_EQ(ran, (std::vector<std::pair<std::string, std::string>>{{"A", "X:起点"}, {"X", ""}}));

    // Back at B from A's link: what lay before A's entry stays, everything
    // from it on is made anew.
    f.SetNavPath("B", "乙", "A:甲");
    QApplication::processEvents();
    // The path was X, A, B, C. The new entry names A as its previous function, so X is kept, A and
    // B are added again, and C is gone.
    EXPECT_EQ(PathLabels(f), (std::vector<PathLabel>{{"起点", "X", true}, {"甲", "A", true}, {"乙", "B", false}}));
    EXPECT_EQ(f.NavPathText(), "首页>>甲>>乙");
    // Back at A from the first link: nothing lay before it.
    f.SetNavPath("A", "甲", "X:起点");
    QApplication::processEvents();
    EXPECT_EQ(PathLabels(f), (std::vector<PathLabel>{{"起点", "X", true}, {"甲", "A", false}}));
    // An empty code, name and previous function clear the row altogether.
    f.SetNavPath({}, {}, {});
    QApplication::processEvents();
    EXPECT_TRUE(PathLabels(f).empty());
}

// Follows Qt's convention for mouse events: a move names no button of its own and reports the held
// ones in the buttons argument, while a press or release names the left button. The position is
// relative to the widget and is converted to a global one as well.
void SendMouse(QWidget* w, QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST_F(MainFrameMessagesTest, TheHomeLinkOfThePathRowClosesEveryBusinessPageAndEmptiesThePath) {
    Tfrm_MainFrame& f = Make();
    QPointer<QWidget> a = new QWidget;
    QPointer<QWidget> b = new QWidget;
    ASSERT_TRUE(f.AddFormTabEx("F-HOME-A", false, false, "", a, "甲", "0", ""));
    ASSERT_TRUE(f.AddFormTabEx("F-HOME-B", false, false, "", b, "乙", "0", "F-HOME-A:甲"));
    // The home page always takes the first tab, so two business pages make three.
    ASSERT_EQ(f.TabCount(), 3);
    ASSERT_FALSE(f.NavPathText().empty());

    testkit::ClickAt(f.lblNavHome, QPointF(2, 2));
    QApplication::processEvents();
    EXPECT_EQ(f.TabCount(), 1);
    EXPECT_EQ(f.pcWindows->ActivePageIndex(), 0);
    EXPECT_TRUE(f.NavPathText().empty());
    // With only the home page left there is nothing to close, so the close button must be off.
    EXPECT_FALSE(f.pngbtnPageClose->isEnabled());
    // The forms are their modules': the pages let them go, unfreed.
    EXPECT_TRUE(a && b);
    delete a;
    delete b;
}

TEST_F(MainFrameMessagesTest, AClosedPageAndAPageGoneBehindAnotherGiveUpTheirMenuEntrysSelection) {
    std::vector<std::pair<std::string, bool>> asked;  // code, clear when missing
    harrowport::TMainFrameRequests requests;
    // Returning false tells the window that no entry was deselected; the test is only interested
    // in what was asked for.
    requests.deselectMenuItem = [&](const std::string& code, bool clearWhenMissing) {
        asked.emplace_back(code, clearWhenMissing);
        return false;
    };
    harrowport::SetMainFrameRequests(requests);
    Tfrm_MainFrame& f = Make();
    QPointer<QWidget> a = new QWidget;
    QPointer<QWidget> b = new QWidget;
    ASSERT_TRUE(f.AddFormTabEx("F-SEL-A", false, false, "", a, "甲", "0", ""));
    ASSERT_TRUE(f.AddFormTabEx("F-SEL-B", false, false, "", b, "乙", "0", ""));
    EXPECT_TRUE(asked.empty());
    // Back to A: B's entry is no longer where the clerk is.
    ASSERT_TRUE(f.AddFormTabEx("F-SEL-A", false, false, "", a, "甲", "0", ""));
    // Adding a code that is already open brings its page to the front. The page left behind, B,
    // gives up its entry, without the order to clear the selection when the entry is missing.
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, bool>>{{"F-SEL-B", false}}));
    asked.clear();

    // Closing the page in front while another is open: its entry only.
    bool allow = true;
    // The home page is tab 0 and A was added first, so A is tab 1. Once it is closed B moves up to
    // index 1, which is why the same index closes B further down.
    f.pcWindowsTabClose(1, allow);
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, bool>>{{"F-SEL-A", false}}));
    asked.clear();
    // The last business page: nothing is open any more.
    f.pcWindowsTabClose(1, allow);
    EXPECT_EQ(f.TabCount(), 1);
    // When the last business page closes, the clear flag depends on the tab mode: it is set only
    // when the window does not keep several tabs.
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, bool>>{{"F-SEL-B", !f.MultiTab()}}));
    delete a;
    delete b;
}

TEST_F(MainFrameMessagesTest, EachActivationOfTheWindowDressesTheLeftColumnWithTheSkinAgain) {
    int dressed = 0;
    harrowport::TMainFramePartMakers makers;
    makers.applyLeftMenuSkin = [&] { ++dressed; };
    // Installed before the window is made, so that its very first activation is counted too.
    harrowport::SetMainFramePartMakers(makers);
    Tfrm_MainFrame& f = Make();
    f.activateWindow();
    // The window system activates windows in its own time, so the test waits up to five seconds
    // instead of checking at once.
    ASSERT_TRUE(testkit::WaitFor([&] { return f.isActiveWindow(); }, 5000));
    // Showing the window may already have activated it, so the first count is not fixed. The later
    // checks compare with this value: unchanged behind the other window, one more on return.
    const int first = dressed;
    EXPECT_GE(first, 1);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(testkit::WaitFor([&] { return other.isActiveWindow(); }, 5000));
    // Going behind another window dresses nothing.
    EXPECT_EQ(dressed, first);
    f.activateWindow();
    ASSERT_TRUE(testkit::WaitFor([&] { return f.isActiveWindow(); }, 5000));
    EXPECT_EQ(dressed, first + 1);
}

TEST_F(MainFrameMessagesTest, TheArrowFoldsTheLeftColumnAwayAndBackAndItsBarDragsTheColumnUpTo300Pixels) {
    Tfrm_MainFrame& f = Make();
    f.resize(1200, 720);
    QApplication::processEvents();
    harrowport::TAppSplitter* bar = f.AppSplitter;
    harrowport::TSplitterArrow* arrow = f.AppSplitterArrow;
    ASSERT_TRUE(bar && arrow);
    ASSERT_TRUE(arrow->isVisible());
    // The arrow sits on the bar, halfway down.
    EXPECT_EQ(arrow->x(), bar->x());
    // Halving odd heights rounds down, so the two middles may differ by one pixel.
    EXPECT_LE(std::abs(arrow->y() + arrow->height() / 2 - (bar->y() + bar->height() / 2)), 1);
    EXPECT_EQ(bar->x(), f.pnl_ListBox->x() + f.pnl_ListBox->width());

    // CORVANE_KEEP_PICTURES names a folder for pictures of the window.
    const char* keep = std::getenv("CORVANE_KEEP_PICTURES");
    if (keep && *keep) f.grab().save(QString::fromUtf8(keep) + "/main_window_left_column_arrow.png");
    // Each click on the arrow turns the column's state round. The window's flag, the arrow's own
    // flag and the visibility of the list have to change together.
    testkit::ClickAt(arrow, QPointF(3, 33));
    if (keep && *keep) f.grab().save(QString::fromUtf8(keep) + "/main_window_left_column_folded.png");
    EXPECT_FALSE(f.LeftPaneExpanded);
    EXPECT_FALSE(f.pnl_ListBox->isVisible());
    EXPECT_FALSE(arrow->Expanded);
    EXPECT_EQ(arrow->x(), bar->x()) << "the arrow follows the bar to the left edge";
    testkit::ClickAt(arrow, QPointF(3, 33));
    EXPECT_TRUE(f.LeftPaneExpanded);
    EXPECT_TRUE(f.pnl_ListBox->isVisible());

    // Dragging the bar: 60 pixels wider is taken, a width above 300 is not.
    const int start = f.pnl_ListBox->width();
    // The first drag has to stay below the limit, or it would be refused and the later steps would
    // prove nothing.
    ASSERT_LT(start + 60, 300);
    SendMouse(bar, QEvent::MouseButtonPress, QPointF(3, 200), Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, QPointF(63, 200), Qt::LeftButton);
    EXPECT_EQ(f.pnl_ListBox->width(), start + 60);
    // The wanted width is the width at the press plus the distance from x 3. With a start of 200,
    // x 104 asks for 301 and is refused, leaving 260, while x 103 asks for exactly 300 and is
    // taken. A refused move does not end the drag.
    SendMouse(bar, QEvent::MouseMove, QPointF(3 + 301 - start, 200), Qt::LeftButton);
    EXPECT_EQ(f.pnl_ListBox->width(), start + 60);
    SendMouse(bar, QEvent::MouseMove, QPointF(3 + 300 - start, 200), Qt::LeftButton);
    EXPECT_EQ(f.pnl_ListBox->width(), 300);
    SendMouse(bar, QEvent::MouseButtonRelease, QPointF(3 + 300 - start, 200), Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(arrow->x(), bar->x());
}

TEST_F(MainFrameMessagesTest, TheHelpTitleRowDragsTheOpenHelpPaneToHeightsBelow173) {
    Tfrm_MainFrame& f = Make();
    f.resize(1200, 720);
    ASSERT_TRUE(f.AddFormTabEx("F-HELP", false, false, "", new QWidget, "申报", "1", ""));
    QApplication::processEvents();
    ASSERT_TRUE(f.HelpOpen());
    // The heights below are worked out from this one, so the test stops here if the pane opens at
    // another height.
    ASSERT_EQ(f.pnlHelpInfo->height(), 172);
    // Up by 1 would make 173: refused; down by 72 makes 100; up again by 72
    // brings 172 back.
    SendMouse(f.pnlHelpTitle, QEvent::MouseButtonPress, QPointF(100, 10), Qt::LeftButton);
    SendMouse(f.pnlHelpTitle, QEvent::MouseMove, QPointF(100, 9), Qt::LeftButton);
    EXPECT_EQ(f.pnlHelpInfo->height(), 172);
    // The title row is the upper edge, so moving down makes the pane smaller: from y 10 to y 82 is
    // 72 pixels, and 172 - 72 = 100.
    SendMouse(f.pnlHelpTitle, QEvent::MouseMove, QPointF(100, 82), Qt::LeftButton);
    EXPECT_EQ(f.pnlHelpInfo->height(), 100);
    SendMouse(f.pnlHelpTitle, QEvent::MouseMove, QPointF(100, 10), Qt::LeftButton);
    EXPECT_EQ(f.pnlHelpInfo->height(), 172);
    SendMouse(f.pnlHelpTitle, QEvent::MouseButtonRelease, QPointF(100, 10), Qt::NoButton);
    // A closed pane is not dragged.
    f.tbtnHelpClick();
    ASSERT_FALSE(f.HelpOpen());
    SendMouse(f.pnlHelpTitle, QEvent::MouseButtonPress, QPointF(100, 10), Qt::LeftButton);
    SendMouse(f.pnlHelpTitle, QEvent::MouseMove, QPointF(100, 60), Qt::LeftButton);
    SendMouse(f.pnlHelpTitle, QEvent::MouseButtonRelease, QPointF(100, 60), Qt::NoButton);
    // A drag of 50 pixels down would have made 122; the kept height shows that the closed pane
    // ignored it.
    EXPECT_EQ(f.pnlHelpInfo->height(), 172);
}

}  // namespace
