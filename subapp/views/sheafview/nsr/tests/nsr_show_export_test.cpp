// The export ShowNSRInfoMgr of the built module, as the container calls it:
// the view's window under UI_HANDLE with the function code given the
// sub-application's prefix, the menu manager's refusal leaving the buffer
// byte for byte, and the agreed 5,120 bytes never passed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "contracts/services/portal_ui_funcs.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/module.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/sheafview/nsr/tests/nsr_view_fixture.h"

namespace {

using nsrviewtest::NsrViewTest;

// The tax-management program's home page, open.
class ExportTestPortal final : public svcbase::TBusinessObject, public virtual svc::IPortalUIFuncs {
    SVC_CLASS(ExportTestPortal, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IPortalUIFuncs)
public:
    bool IsNSGLHomeOpen() override { return true; }
};
inline const svcbase::PropList& ExportTestPortal::StaticProps() { return Inherited::StaticProps(); }

class NsrShowExportTest : public NsrViewTest {
protected:
    void SetUp() override {
        NsrViewTest::SetUp();
        if (HasFatalFailure()) return;
        module_ = winsys::LoadModule(SHEAFVIEW_MODULE);
        ASSERT_NE(module_, nullptr);
        show_ = winsys::GetExportAs<sheafview::TShowViewProc>(module_, "ShowNSRInfoMgr");
        ASSERT_NE(show_, nullptr);
    }
    // A buffer of the agreed size with guard bytes after it.
    struct Buffer {
        std::vector<char> bytes;
        char* data;
        explicit Buffer(const std::string& text) : bytes(sheafview::kShowParamsSize + 64, '#') {
            std::memcpy(bytes.data(), text.c_str(), text.size() + 1);
            data = bytes.data();
        }
        std::string Text() const { return std::string(bytes.data()); }
        bool GuardIntact() const { return std::string(bytes.end() - 64, bytes.end()) == std::string(64, '#'); }
    };
    winsys::ModuleHandle module_ = nullptr;
    sheafview::TShowViewProc show_ = nullptr;
};

TEST_F(NsrShowExportTest, TheViewsWindowGoesUnderUiHandleAndItsFunctionCodeGetsThePrefix) {
    const std::string given = "MainFrameHandle=0;funccode=101-01-00-00-00;";
    Buffer buffer(given);
    show_(77, 0, &buffer.data);
    const std::string answer = buffer.Text();
    ASSERT_EQ(answer.rfind(given + "UI_HANDLE=", 0), 0u) << answer;
    const std::string handle = answer.substr(given.size() + 10, answer.size() - given.size() - 11);
    QWidget* form = viewfw::FindWidgetOfHandle(std::stoull(handle));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName().toStdString(), "frmNsrManager");
    auto* view = dynamic_cast<viewfw::Tfrm_DKDJCustomForm*>(form);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->FuncCode, "57101-01-00-00-00");
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(form->isVisible()) << "the host shows it";
    EXPECT_TRUE(buffer.GuardIntact());
    delete form;
}

TEST_F(NsrShowExportTest, WhenTheMenuManagerRefusesNoFormIsMadeAndTheBufferStaysByteForByte) {
    auto* portal = new ExportTestPortal();
    svc::Ref<svc::IPortalUIFuncs> keep(portal);
    svcbase::GetServiceFactory()->RegisterService(svc::IPortalUIFuncs::kIID, static_cast<svc::IInterface*>(portal));
    globalvars::GetSysConfig()->SetSBMS(1);
    const int before = QApplication::topLevelWidgets().size();
    Buffer buffer("MainFrameHandle=0;funccode=101-01-00-00-00;");
    const std::vector<char> bytes = buffer.bytes;
    show_(77, 0, &buffer.data);
    EXPECT_EQ(buffer.bytes, bytes);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before) << "no form made";
    svcbase::GetServiceFactory()->UnregisterService(svc::IPortalUIFuncs::kIID);
    globalvars::GetSysConfig()->SetSBMS(0);
}

TEST_F(NsrShowExportTest, AnAnswerThatWouldPassTheAgreedSizeIsRefusedAndTheBufferKept) {
    const std::string given =
        "MainFrameHandle=0;funccode=101-01-00-00-00;X=" + std::string(sheafview::kShowParamsSize - 60, 'x') + ";";
    ASSERT_LT(given.size() + 1, sheafview::kShowParamsSize);
    Buffer buffer(given);
    const std::vector<char> bytes = buffer.bytes;
    show_(77, 0, &buffer.data);
    EXPECT_EQ(buffer.bytes, bytes);
    EXPECT_TRUE(buffer.GuardIntact());
}

}  // namespace
