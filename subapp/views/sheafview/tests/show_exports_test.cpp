// Every Show export of the built module, loaded by file name as the
// container loads it: while the menu manager refuses the function no form is
// made and the caller's buffer comes back byte for byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>
#include <vector>

#include "contracts/services/portal_ui_funcs.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/module.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/views/sheafview/show_routine.h"
#include "subapp/views/sheafview/testing/sheafview_fixture.h"

namespace {

// The tax-management program's home page, open.
class RefusingPortal final : public svcbase::TBusinessObject, public virtual svc::IPortalUIFuncs {
    SVC_CLASS(RefusingPortal, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IPortalUIFuncs)
public:
    // An open home page is one half of the refusal; the test sets SBMS to 1 for the other half.
    bool IsNSGLHomeOpen() override { return true; }
};
inline const svcbase::PropList& RefusingPortal::StaticProps() { return Inherited::StaticProps(); }

class ShowExportsTest : public sheaftest::SheafviewFixture {};

TEST_F(ShowExportsTest, EveryExportRefusedByTheMenuManagerMakesNoFormAndLeavesTheBuffer) {
    winsys::ModuleHandle module = winsys::LoadModule(SHEAFVIEW_MODULE);
    ASSERT_NE(module, nullptr);
    auto* portal = new RefusingPortal();
    // Holds a reference for the whole test, so the portal's lifetime does not hang on the
    // registration alone.
    svc::Ref<svc::IPortalUIFuncs> keep(portal);
    svcbase::GetServiceFactory()->RegisterService(svc::IPortalUIFuncs::kIID, static_cast<svc::IInterface*>(portal));
    globalvars::GetSysConfig()->SetSBMS(1);
    for (const char* name : {"ShowNSRInfoMgr", "ShowJMXX", "ShowCJRJMTJ", "ShowSYJKBXMain", "ShowSYYLBXMain",
                             "ShowZBXSYJKBX", "ShowZBXSYYLBX", "ShowKJSB", "ShowTDHY", "ShowXSG",
                             "ShowStandardMode", "ShowSimpleMode"}) {
        // Names the export in each failure message, since all of them run through the same checks.
        SCOPED_TRACE(name);
        auto show = winsys::GetExportAs<sheafview::TShowViewProc>(module, name);
        ASSERT_NE(show, nullptr);
        const std::string given = "MainFrameHandle=0;funccode=101-01-00-00-00;";
        // The 64 bytes past the agreed size and the '#' filling make a write after the text, or
        // beyond the buffer's end, show up in the comparison.
        std::vector<char> bytes(sheafview::kShowParamsSize + 64, '#');
        std::memcpy(bytes.data(), given.c_str(), given.size() + 1);
        const std::vector<char> before = bytes;
        // Counting top-level widgets also catches a form that was made but never shown.
        const int windows = QApplication::topLevelWidgets().size();
        // The export receives the address of this pointer, so the test checks afterwards that it
        // still points to the same buffer.
        char* data = bytes.data();
        show(77, 0, &data);
        EXPECT_EQ(bytes, before);
        EXPECT_EQ(data, bytes.data());
        EXPECT_EQ(QApplication::topLevelWidgets().size(), windows) << "no form made";
    }
    // The registration and SBMS outlive the test body unless undone, and would have later tests in
    // this process refused too.
    svcbase::GetServiceFactory()->UnregisterService(svc::IPortalUIFuncs::kIID);
    globalvars::GetSysConfig()->SetSBMS(0);
}

}  // namespace
