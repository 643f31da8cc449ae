// The Show exports' shared steps: the view's window answered under UI_HANDLE
// with the function code given the sub-application's prefix, the menu
// manager's refusal leaving the buffer byte for byte, the Tavrin2 mode, and
// the bound of the caller's 5,120-byte buffer.
#include <gtest/gtest.h>

#include <QPointer>
#include <cstring>
#include <vector>

#include "contracts/services/portal_ui_funcs.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/sheafview/show_routine.h"
#include "subapp/views/sheafview/testing/sheafview_fixture.h"

namespace {

using sheafview::kShowParamsSize;
using sheafview::RunShowRoutine;
using sheafview::TShowContext;

// The tax-management program's home page, open or not.
class ShowTestPortal final : public svcbase::TBusinessObject, public virtual svc::IPortalUIFuncs {
    SVC_CLASS(ShowTestPortal, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IPortalUIFuncs)
public:
    bool IsNSGLHomeOpen() override { return homeOpen; }
    // Closed by default; the refusal test opens it and also sets SBMS to 1.
    bool homeOpen = false;
};
inline const svcbase::PropList& ShowTestPortal::StaticProps() { return Inherited::StaticProps(); }

class ShowRoutineTest : public sheaftest::SheafviewFixture {
protected:
    // A buffer of the agreed size with guard bytes after it, holding text.
    struct Buffer {
        std::vector<char> bytes;
        // Points into bytes, and its address is what RunShowRoutine takes. A copied Buffer would
        // still point into the original's bytes, so pass it by reference.
        char* data;
        explicit Buffer(const std::string& text) : bytes(kShowParamsSize + 64, '#') {
            // The extra byte is the terminating zero; the text must be shorter than the whole
            // vector, since nothing here checks it.
            std::memcpy(bytes.data(), text.c_str(), text.size() + 1);
            data = bytes.data();
        }
        std::string Text() const { return std::string(bytes.data()); }
        bool GuardIntact() const {
            // Looks only at the 64 bytes past the agreed size; changes inside that size are found
            // by comparing the text or the whole vector.
            return std::string(bytes.end() - 64, bytes.end()) == std::string(64, '#');
        }
    };
    // A maker that records what it was given and makes a plain view.
    sheafview::TViewMaker Maker() {
        return [this](const TShowContext& c) {
            // Contexts are recorded only when the maker runs, so an empty list proves that no view
            // was asked for.
            contexts.push_back(c);
            auto* v = new viewfw::Tfrm_DKDJCustomForm();
            v->setObjectName("frm_ShowTest");
            return v;
        };
    }
    std::vector<TShowContext> contexts;
};

TEST_F(ShowRoutineTest, TheViewsWindowGoesUnderUiHandleAndItsCodeGetsTheSubApplicationsPrefix) {
    struct Case {
        const char* funcCode;
        // The prefix is the sub-application code 57 set by the fixture. The first code gets it in
        // front, while the second already begins with it and stays as it is.
        const char* kept;
    } cases[] = {{"101-01-00-00-00", "57101-01-00-00-00"}, {"57101-01-00-00-00", "57101-01-00-00-00"}};
    for (const Case& c : cases) {
        const std::string given = std::string("MainFrameHandle=4660;funccode=") + c.funcCode + ";";
        Buffer buffer(given);
        auto* view = RunShowRoutine("ShowTest", 77, &buffer.data, Maker());
        ASSERT_NE(view, nullptr) << c.funcCode;
        // The answer is appended to the caller's own string, which already ends in a semicolon: a
        // handle of 12 would add "UI_HANDLE=12;".
        EXPECT_EQ(buffer.Text(), given + "UI_HANDLE=" + std::to_string(view->Handle()) + ";");
        EXPECT_EQ(view->FuncCode, c.kept);
        EXPECT_EQ(view->MainFrameHandle, 4660);
        EXPECT_TRUE(view->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_FALSE(view->isVisible()) << "the host shows and embeds the view";
        // The lookup must come before the delete, while the handle still belongs to a living
        // widget.
        EXPECT_EQ(viewfw::FindWidgetOfHandle(view->Handle()), view);
        EXPECT_TRUE(buffer.GuardIntact());
        // The caller owns the returned view; here that is the test.
        delete view;
    }
    ASSERT_EQ(contexts.size(), 2u);
    EXPECT_EQ(contexts[0].routine, "ShowTest");
    EXPECT_EQ(contexts[0].appHandle, winsys::HWND(77));
    EXPECT_FALSE(contexts[0].tavrin2);
    // A later call without an application window keeps the adopted one.
    Buffer buffer("funccode=101-01-00-00-00;");
    delete RunShowRoutine("ShowTest", 0, &buffer.data, Maker());
    // The call passed 0, yet the context still carries the 77 adopted in the loop above.
    EXPECT_EQ(contexts.back().appHandle, winsys::HWND(77));
}

TEST_F(ShowRoutineTest, WhenTheMenuManagerRefusesNothingIsMadeAndTheBufferComesBackByteForByte) {
    auto* portal = new ShowTestPortal();
    svc::Ref<svc::IPortalUIFuncs> keep(portal);
    svcbase::GetServiceFactory()->RegisterService(svc::IPortalUIFuncs::kIID, static_cast<svc::IInterface*>(portal));
    portal->homeOpen = true;
    globalvars::GetSysConfig()->SetSBMS(1);
    Buffer buffer("MainFrameHandle=0;funccode=101-02-01-00-00;");
    // The snapshot covers the guard bytes and the filling after the text, not just the string.
    const std::vector<char> before = buffer.bytes;
    EXPECT_EQ(RunShowRoutine("ShowTest", 77, &buffer.data, Maker()), nullptr);
    EXPECT_TRUE(contexts.empty()) << "no view made";
    EXPECT_EQ(buffer.bytes, before);
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "message|系统只提供申报表报送功能，如需修改申报数据请登录【Brisavel-个人所得税管理】软件。"}));
    // The declaration-only mode off: the same call makes the view.
    globalvars::GetSysConfig()->SetSBMS(0);
    // The home page is still open here, so this shows that an open page alone does not cause the
    // refusal.
    auto* view = RunShowRoutine("ShowTest", 77, &buffer.data, Maker());
    EXPECT_NE(view, nullptr);
    delete view;
    svcbase::GetServiceFactory()->UnregisterService(svc::IPortalUIFuncs::kIID);
}

TEST_F(ShowRoutineTest, InTheTavrin2ModeTheViewHidesItsHelpPanel) {
    SetRunMode("tavrin2");
    Buffer buffer("funccode=101-01-00-00-00;");
    auto* view = RunShowRoutine("ShowTest", 0, &buffer.data, [this](const TShowContext& c) {
        contexts.push_back(c);
        auto* v = new viewfw::Tfrm_DKDJCustomForm();
        // The panel is shown on purpose, so that finding it hidden later proves RunShowRoutine hid
        // it after the maker returned.
        v->pnlRight1->show();
        return v;
    });
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(contexts.front().tavrin2);
    // isHidden reads the panel's own state. isVisible would be false in any case, because the view
    // around it has not been shown.
    EXPECT_TRUE(view->pnlRight1->isHidden());
    delete view;
}

TEST_F(ShowRoutineTest, AnAnswerPastTheAgreedSizeIsRefusedTheViewFreedAndTheBufferKept) {
    // A string that fits, but not with the window handle added.
    const std::string given = "funccode=101-01-00-00-00;X=" + std::string(kShowParamsSize - 40, 'x') + ";";
    // With 5,120 bytes agreed, the text has 25 + 2 + 5,080 + 1 = 5,108 characters and fits with
    // its zero. The shortest possible answer, "UI_HANDLE=" with one digit and a semicolon, adds 12
    // and leaves no room for the zero.
    ASSERT_LT(given.size() + 1, kShowParamsSize);
    Buffer buffer(given);
    const std::vector<char> before = buffer.bytes;
    // A QPointer turns null when its widget is deleted, so the test can tell that the view is gone
    // without touching freed memory.
    QPointer<QWidget> made;
    auto* view = RunShowRoutine("ShowTest", 0, &buffer.data, [&](const TShowContext&) {
        auto* v = new viewfw::Tfrm_DKDJCustomForm();
        made = v;
        return v;
    });
    EXPECT_EQ(view, nullptr);
    EXPECT_TRUE(made.isNull()) << "the refused view is freed";
    EXPECT_EQ(buffer.bytes, before);
    // A caller's text without its zero inside the agreed size is read only
    // that far, and the answer cannot fit either.
    std::vector<char> full(kShowParamsSize + 64, 'y');
    char* p = full.data();
    // All 5,184 bytes are 'y', so the agreed size is the only thing that stops the reading.
    EXPECT_EQ(sheafview::ReadShowParams(p).size(), kShowParamsSize);
    EXPECT_EQ(RunShowRoutine("ShowTest", 0, &p, Maker()), nullptr);
    EXPECT_EQ(full, std::vector<char>(kShowParamsSize + 64, 'y'));
}

TEST_F(ShowRoutineTest, AFailureIsLoggedAndNoViewIsLeft) {
    // The frame handle is not a number, which is what makes this call fail.
    Buffer buffer("MainFrameHandle=abc;funccode=101-01-00-00-00;");
    const std::vector<char> before = buffer.bytes;
    QPointer<QWidget> made;
    EXPECT_EQ(RunShowRoutine("ShowTest", 0, &buffer.data,
                             [&](const TShowContext&) {
                                 auto* v = new viewfw::Tfrm_DKDJCustomForm();
                                 made = v;
                                 return v;
                             }),
              nullptr);
    // This holds both when the maker never ran and when its view was deleted again; either way
    // none is left.
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(buffer.bytes, before);
    // A null buffer and a null pointer to the buffer must both be turned down before the maker
    // runs. The lambda above does not record contexts, so the empty list speaks for these two
    // calls.
    char* none = nullptr;
    EXPECT_EQ(RunShowRoutine("ShowTest", 0, &none, Maker()), nullptr);
    EXPECT_EQ(RunShowRoutine("ShowTest", 0, nullptr, Maker()), nullptr);
    EXPECT_TRUE(contexts.empty());
}

}  // namespace
