// The insurance views' Show exports of the built module, as the container
// calls them: the view's window under UI_HANDLE with the sub-application's
// prefix on its function code, the menu manager's refusal leaving the buffer
// byte for byte, and nothing written past the agreed 5,120 bytes.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>
#include <vector>

#include "contracts/services/portal_ui_funcs.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/module.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/sheafview/insure/tests/insure_view_fixture.h"

namespace {

// The tax-management program's home page, open: the menu manager refuses.
class InsureExportPortal final : public svcbase::TBusinessObject, public virtual svc::IPortalUIFuncs {
    SVC_CLASS(InsureExportPortal, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IPortalUIFuncs)
public:
    bool IsNSGLHomeOpen() override { return true; }
};
// The class adds no properties of its own and hands on its base's list.
inline const svcbase::PropList& InsureExportPortal::StaticProps() { return Inherited::StaticProps(); }

struct ExportCase {
    // The name finds the export in the module and also becomes the test's name, so it must be
    // unique and made of characters that GoogleTest accepts there.
    const char* name;
    const char* funcCode;
    const char* objectName;
    const char* caption;
};

// The tests below run once for each row, so a further export is covered by adding a row.
const ExportCase kInsureExports[] = {
    {"ShowSYJKBXMain", "101-02-01-16-00", "frm_SYJKBXMain", "商业健康保险汇总"},
    {"ShowSYYLBXMain", "101-02-01-17-00", "frm_SYYLBXMain", "税延养老保险汇总"},
    {"ShowZBXSYJKBX", "101-02-06-01-00", "frmZBXSYJKBX", "中保信商业健康保险"},
    {"ShowZBXSYYLBX", "101-02-06-02-00", "frmZBXSYYLBX", "中保信税延养老保险"},
};

class InsureExportTest : public insuretest::InsureViewTest, public ::testing::WithParamInterface<ExportCase> {
protected:
    void SetUp() override {
        InsureViewTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the module would be loaded on a half-built fixture.
        if (HasFatalFailure()) return;
        // The procedure is looked up by name in the built module, so a missing or renamed export
        // fails here.
        module_ = winsys::LoadModule(SHEAFVIEW_MODULE);
        ASSERT_NE(module_, nullptr);
        show_ = winsys::GetExportAs<sheafview::TShowViewProc>(module_, GetParam().name);
        ASSERT_NE(show_, nullptr) << GetParam().name;
    }
    // Holds the parameter text with 64 guard bytes behind the agreed size. data points into bytes,
    // so a copied Buffer would still point at the first one's storage; the tests copy bytes alone.
    struct Buffer {
        std::vector<char> bytes;
        char* data;
        explicit Buffer(const std::string& text) : bytes(sheafview::kShowParamsSize + 64, '#') {
            // The terminating zero is copied too, and the rest keeps its '#' filling, which makes
            // a stray write visible.
            std::memcpy(bytes.data(), text.c_str(), text.size() + 1);
            data = bytes.data();
        }
        std::string Text() const { return std::string(bytes.data()); }
        bool GuardIntact() const { return std::string(bytes.end() - 64, bytes.end()) == std::string(64, '#'); }
    };
    winsys::ModuleHandle module_ = nullptr;
    sheafview::TShowViewProc show_ = nullptr;
};

TEST_P(InsureExportTest, TheViewsWindowGoesUnderUiHandleWithThePrefixedFunctionCode) {
    const std::string given = std::string("MainFrameHandle=0;funccode=") + GetParam().funcCode + ";";
    Buffer buffer(given);
    show_(77, 0, &buffer.data);
    const std::string answer = buffer.Text();
    // A match of rfind at position 0 means that the answer begins with the given text unchanged.
    ASSERT_EQ(answer.rfind(given + "UI_HANDLE=", 0), 0u) << answer;
    // "UI_HANDLE=" has 10 characters and the closing semicolon is one more, hence 11: for
    // "UI_HANDLE=123;" the 14 added characters leave 3 digits.
    const std::string handle = answer.substr(given.size() + 10, answer.size() - given.size() - 11);
    QWidget* form = viewfw::FindWidgetOfHandle(std::stoull(handle));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName().toStdString(), GetParam().objectName);
    EXPECT_EQ(form->windowTitle().toStdString(), GetParam().caption);
    auto* view = dynamic_cast<viewfw::Tfrm_DKDJCustomForm*>(form);
    ASSERT_NE(view, nullptr);
    // The prefix goes straight before the code, so the first case gives "57101-02-01-16-00".
    EXPECT_EQ(view->FuncCode, std::string("57") + GetParam().funcCode);
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(buffer.GuardIntact());
    // The call leaves the form alive, and the test that received the handle deletes it.
    delete form;
}

// A code with the tax-management program's prefix ("B2") runs under the
// running sub-application's own.
TEST_P(InsureExportTest, ACodeWithTheTaxManagementPrefixRunsUnderTheOwnPrefix) {
    Buffer buffer(std::string("MainFrameHandle=0;funccode=B2") + GetParam().funcCode + ";");
    show_(77, 0, &buffer.data);
    const std::string answer = buffer.Text();
    const size_t at = answer.find("UI_HANDLE=");
    ASSERT_NE(at, std::string::npos) << answer;
    // The number conversion stops at the first character that is no digit, so the semicolon need
    // not be cut off.
    QWidget* form = viewfw::FindWidgetOfHandle(std::stoull(answer.substr(at + 10)));
    auto* view = dynamic_cast<viewfw::Tfrm_DKDJCustomForm*>(form);
    ASSERT_NE(view, nullptr);
    // The given prefix is replaced and not kept behind the new one: no "B2" is left in the code.
    EXPECT_EQ(view->FuncCode, std::string("57") + GetParam().funcCode);
    delete form;
}

// Run by the tax-management program, a code without a prefix takes that
// program's prefix and then the running sub-application's own.
TEST_P(InsureExportTest, InTheTaxManagementProgramACodeRunsUnderTheOwnPrefix) {
    SetRunMode("97");
    Buffer buffer(std::string("MainFrameHandle=0;funccode=") + GetParam().funcCode + ";");
    show_(77, 0, &buffer.data);
    // The mode is set back right after the call, before the first check that could leave the test
    // and carry the mode into the next one.
    SetRunMode("");
    const std::string answer = buffer.Text();
    const size_t at = answer.find("UI_HANDLE=");
    ASSERT_NE(at, std::string::npos) << answer;
    QWidget* form = viewfw::FindWidgetOfHandle(std::stoull(answer.substr(at + 10)));
    auto* view = dynamic_cast<viewfw::Tfrm_DKDJCustomForm*>(form);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->FuncCode, std::string("57") + GetParam().funcCode);
    delete form;
}

TEST_P(InsureExportTest, WhenTheMenuManagerRefusesNoFormIsMadeAndTheBufferStaysByteForByte) {
    auto* portal = new InsureExportPortal();
    // This reference keeps the portal alive for as long as it is registered.
    svc::Ref<svc::IPortalUIFuncs> keep(portal);
    svcbase::GetServiceFactory()->RegisterService(svc::IPortalUIFuncs::kIID, static_cast<svc::IInterface*>(portal));
    globalvars::GetSysConfig()->SetSBMS(1);
    const int before = QApplication::topLevelWidgets().size();
    Buffer buffer(std::string("MainFrameHandle=0;funccode=") + GetParam().funcCode + ";");
    // The copy is taken before the call and covers the filling and the guard bytes, so even a
    // write behind the text's end would show.
    const std::vector<char> copy = buffer.bytes;
    show_(0, 0, &buffer.data);
    EXPECT_EQ(buffer.bytes, copy);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
    // The checks above do not leave the test when they fail, so the service and the setting are
    // put back in either case.
    svcbase::GetServiceFactory()->UnregisterService(svc::IPortalUIFuncs::kIID);
    globalvars::GetSysConfig()->SetSBMS(0);
}

TEST_P(InsureExportTest, AnAnswerThatWouldNotFitIsRefusedAndNothingIsWrittenPastTheBuffer) {
    // With 5,120 bytes the text is 5,106 long and leaves 13 free after its terminating zero.
    // "UI_HANDLE=" and the semicolon take 11 of them, so a handle of three or more digits no
    // longer fits.
    const std::string given = std::string("MainFrameHandle=0;funccode=") + GetParam().funcCode +
                              ";X=" + std::string(sheafview::kShowParamsSize - 60, 'x') + ";";
    ASSERT_LT(given.size() + 1, sheafview::kShowParamsSize);
    Buffer buffer(given);
    const std::vector<char> bytes = buffer.bytes;
    show_(77, 0, &buffer.data);
    // The whole buffer is compared, so a partly written answer would fail as well.
    EXPECT_EQ(buffer.bytes, bytes);
    EXPECT_TRUE(buffer.GuardIntact());
}

INSTANTIATE_TEST_SUITE_P(Exports, InsureExportTest, ::testing::ValuesIn(kInsureExports),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
