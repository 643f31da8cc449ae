// The module library hands its balloon drawing to Basalt when it is loaded;
// Basalt outlives it, so unloading the library must take the drawing back
// rather than leave Basalt calling into unloaded code.
#include <gtest/gtest.h>

#include <string>

#include "platform/basalt/skin.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "portal/modules/forms/input_dialog.h"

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

}  // namespace
