// The web show routines' options: the keys of the parameter text, the option
// text of the helper browser, the browser kinds of the host control, and the
// modal dialog's size.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <QApplication>
#include <QDialog>

#include "contracts/values/func_params.h"
#include "platform/testkit/qt_modal.h"
#include "portal/shell/web/tests/web_test_env.h"
#include "portal/shell/web/web_browser.h"
#include "portal/shell/web/web_show.h"
#include "portal/shell/web/web_show_forms.h"

using namespace harrowport::web;

namespace {

// Each row gives a parameter text and the full settings expected from it, so a key that is absent
// is checked too: it has to leave its default (in-process, kind 0, 800 by 600). Only "online=1"
// turns the in-process browser off; "online=x" leaves it on.
TEST(WebShowOptionsTest, ParameterKeysSelectTheBrowserAndTheDialog) {
    struct Case {
        const char* params;
        bool embedded, modal, inProcess;
        int kind, width, height;
    } cases[] = {
        {"", false, false, true, 0, 800, 600},
        {"ctrType=1;showmodal=1;", true, true, true, 0, 800, 600},
        {"modalSize=1024,768;", false, false, true, 0, 1024, 768},
        {"openMode=IE;", false, false, true, 0, 800, 600},  // only "ie" names that kind
        {"openMode=ie;", false, false, true, 1, 800, 600},
        {"online=1;openMode=webkit;", false, false, false, 0, 800, 600},
        {"online=x;", false, false, true, 0, 800, 600},
    };
    for (const auto& c : cases) {
        // Names the parameter text in any failure below, since the rows share the same
        // expectations.
        SCOPED_TRACE(c.params);
        TWebShowSettings s = ReadWebShowSettings(c.params);
        EXPECT_EQ(s.embedded, c.embedded);
        EXPECT_EQ(s.showModal, c.modal);
        EXPECT_EQ(s.inProcess, c.inProcess);
        EXPECT_EQ(s.browserKind, c.kind);
        EXPECT_EQ(s.modalWidth, c.width);
        EXPECT_EQ(s.modalHeight, c.height);
    }
    EXPECT_FALSE(ReadWebShowSettings("ShowPageControl=0;").showPageControl);
    EXPECT_EQ(ReadWebShowSettings("OpenState=3;").openState, 3);
}

// With no host and an empty input, the six defaults are written into the text itself.
TEST(WebShowOptionsTest, StandaloneOptionTextCarriesTheStandaloneDefaults) {
    std::string alone = IncMultiProcOptionText("", false);
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"OpenMode", "2"},     {"HidePageControl", "0"}, {"HideHeadBar", "1"},
                 {"HideStatusBar", "1"}, {"HideNativate", "0"},    {"HideToolBar", "0"}};
    for (const auto& c : cases) EXPECT_EQ(portal::GetFuncParamsValue(alone, c.key), c.value) << c.key;
    // A value the caller already gave wins over the default: "OpenMode=1" stays 1 and is not
    // replaced by 2.
    EXPECT_EQ(portal::GetFuncParamsValue(IncMultiProcOptionText("OpenMode=1;", false), "OpenMode"), "1");
    // Hosted, the defaults are only read, not written.
    EXPECT_EQ(portal::GetFuncParamsValue(IncMultiProcOptionText("", true), "OpenMode"), "");
}

// Runs one control through a series of states, so the steps depend on their order: each Open
// compares with what the step before left behind.
TEST(WebShowBrowseTest, KindsSwitchImplementationsAndTheHelperGetsSlashes) {
    ASSERT_TRUE(webtest::kEngineFlagsSet);
    QWidget parent;
    parent.resize(300, 200);
    auto* b = new TCorvaneBrowse(&parent);
    b->address = "about:blank";
    b->Open();
    TCorvaneBrowserBase* first = b->Implementation();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->KindName(), "TCorvaneBrowserWebkit");
    // Opening again with nothing changed must keep the same implementation object; the comparison
    // is by pointer, not by kind name.
    b->Open();
    EXPECT_EQ(b->Implementation(), first);
    b->browserKind = 1;
    b->Open();
    EXPECT_STREQ(b->Implementation()->KindName(), "TCorvaneBrowserIE");
    // A kind that has no implementation leaves the control with none, rather than with the IE one
    // from the step before.
    b->browserKind = 7;
    b->Open();
    EXPECT_EQ(b->Implementation(), nullptr);

    b->address = "C:\\web\\a.html";
    b->browserKind = 0;
    b->Open();
    EXPECT_EQ(b->Implementation()->address, "C:\\web\\a.html");
    // Same kind and address as before; only the in-process flag changes. That alone selects the
    // online implementation, and the address it holds now has forward slashes, while the
    // in-process one kept the backslashes.
    b->inProcess = false;
    b->Open();
    EXPECT_STREQ(b->Implementation()->KindName(), "TCorvaneBrowserWebkitOnline");
    EXPECT_EQ(b->Implementation()->address, "C:/web/a.html");
    // Declared outside the callback that captures it by reference, so it is still alive when the
    // delete below triggers onFree.
    bool freed = false;
    b->onFree = [&](TCorvaneBrowse*) { freed = true; };
    delete b;
    EXPECT_TRUE(freed);
}

TEST(WebShowBrowseTest, ModalDialogTakesItsSizeFromTheParameterText) {
    ASSERT_TRUE(webtest::kEngineFlagsSet);
    // A size the screen holds is taken as asked; a larger one is bounded by
    // the screen's free area (the dialog shows whole on it).
    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    const struct {
        const char* params;
        QSize asked;
    } cases[] = {{"showmodal=1;modalSize=640,480;", {640, 480}}, {"showmodal=1;modalSize=1024,768;", {1024, 768}}};
    for (const auto& c : cases) {
        QSize seen;
        // The handler has to be in place before ModuleWebShow is called, because that call does
        // not return while the modal dialog is open. The handler notes the size and then rejects
        // the dialog, which lets the call finish.
        testkit::OnModal<TfrmWebShowDlg>([&](TfrmWebShowDlg* w) {
            seen = w->size();
            static_cast<QDialog*>(w)->reject();
        });
        EXPECT_EQ(ModuleWebShow(nullptr, "about:blank", "", 0, c.params), nullptr);
        // The bound applies to width and height separately: on a free area of 800 by 600, 640 by
        // 480 is expected unchanged and 1024 by 768 is expected as 800 by 600.
        EXPECT_EQ(seen, c.asked.boundedTo(area)) << c.params;
        EXPECT_TRUE(LastWebShowSettings().showModal);
    }
}

}  // namespace
