// The module library hands its balloon drawing to Basalt when it is loaded;
// Basalt outlives it, so unloading the library must take the drawing back
// rather than leave Basalt calling into unloaded code.
#include <gtest/gtest.h>

#include <string>

#include "platform/basalt/skin.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "portal/kit/disp_result_list.h"
#include "portal/modules/forms/input_dialog.h"
#include "portal/modules/forms/result_window.h"

namespace {

TEST(ModuleUnload, BalloonDrawingIsTakenBackWithTheModuleLibrary) {
    ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
    std::string error;
    winsys::ModuleHandle module = winsys::LoadModule("Modules\\Keelhub.dll", &error, testkit::DistDir());
    ASSERT_NE(module, nullptr) << error;
    winsys::FreeModule(module);

    // Without a hook these do nothing; with one left behind they jump into
    // the unloaded library.
    basalt::DoCloseBalloon();
    basalt::DoPopupBalloon("提示", "", 0, 0, nullptr, nullptr, 10, nullptr, 0, 1);

    // This program's own drawing back for the tests after this one.
    keelhub::InstallBalloonDrawing();
}

// What the library does when it goes. (Unloading it here would not show it:
// the loader keeps this library mapped after its last release.)
TEST(ModuleUnload, ReleasingTheHooksTakesBackTheResultWindow) {
    keelhub::InstallBalloonDrawing();
    kit::SetResultWindow(keelhub::ShowDispResult);
    keelhub::ReleaseFormsHooks();

    // With no window registered the kit says so instead of showing one.
    kit::TDispResultList list;
    list.AddMsgEx("第一行", 0);
    EXPECT_FALSE(kit::ShowResultWindow(list, "结果提示", false, "", nullptr));

    // This program's own hooks back for the tests after this one.
    keelhub::InstallBalloonDrawing();
    kit::SetResultWindow(keelhub::ShowDispResult);
}

}  // namespace
