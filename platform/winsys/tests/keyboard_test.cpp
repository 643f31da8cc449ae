// The Caps Lock query: a probe in place of the display, Unknown off X (the
// login form's display test reads the light of a real X display).
#include "platform/winsys/keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/winsys/tests/env_guard.h"

using namespace winsys;

namespace {

TEST(CapsLockStatusTest, AProbeAnswersInPlaceOfTheDisplayUntilItIsTakenAway) {
    for (CapsLockState s : {CapsLockState::On, CapsLockState::Off, CapsLockState::Unknown}) {
        SetCapsLockProbe([s] { return s; });
        EXPECT_EQ(CapsLockStatus(false), s);
        EXPECT_EQ(CapsLockStatus(true), s);
    }
    SetCapsLockProbe({});
    EXPECT_EQ(CapsLockStatus(false), CapsLockState::Unknown);
}

TEST(CapsLockStatusTest, WithoutAnXDisplayTheStateIsUnknown) {
    for (const char* display : {"", ":987"}) {
        SCOPED_TRACE(display);
        winsys_test::EnvGuard guard;
        guard.Set("DISPLAY", display);
        EXPECT_EQ(CapsLockStatus(true), CapsLockState::Unknown);
    }
}

}  // namespace
