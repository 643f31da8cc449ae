// The login view read from the skin file: defaults of a missing file, the
// number forms, the remember boxes, the picture buttons' visibility and
// disabled picture, and the verification-code wait.
#include <gtest/gtest.h>

#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/modules/login/login_view_info.h"

using namespace keelhub;

namespace {

// Checks how skin text turns into the values of the login view. Each test writes its own skin file
// to a scratch directory and loads it with LoadLoginViewInfo, whose flag selects the multi-login
// mode and whose directory is where pictures are looked up. SkinInt is tested directly, while
// VerificationWaitSeconds takes no path and so needs the process-wide install root.
TEST(LoginViewInfoTest, MissingFileGivesEveryDefault) {
    testkit::ScratchDir dir;
    TLoginViewInfo v = LoadLoginViewInfo(dir.file("none.ini"), false, dir.str());
    EXPECT_EQ(v.formWidth, 592);
    EXPECT_EQ(v.formHeight, 397);
    EXPECT_EQ(v.login.bounds.left, 296);
    EXPECT_EQ(v.login.bounds.top, 268);
    EXPECT_EQ(v.user.bounds.top, 149);
    EXPECT_EQ(v.pwd.bounds.top, 199);
    EXPECT_EQ(v.userNormal.bounds.top, 149);  // the online variant defaults to the local one
    EXPECT_EQ(v.hintFontColor, 255u);
    EXPECT_EQ(v.capsLeft, -1);
    EXPECT_FALSE(v.showRememberLogin);
    EXPECT_EQ(v.configFormTitle, "网络参数设置");
}

TEST(LoginViewInfoTest, NumbersAreDecimalOrDollarHexElseTheDefault) {
    struct Case {
        const char* text;
        // The default 7 is no case's own number, so a 7 always means the text was rejected. "12x"
        // is refused as a whole, not read as 12, while blanks around a number are accepted.
        int64_t want;
    } cases[] = {{"120", 120}, {"$FF", 255}, {"-1", -1}, {"abc", 7}, {"", 7}, {"$", 7}, {"12x", 7}, {" 42 ", 42}};
    for (const Case& c : cases) EXPECT_EQ(SkinInt(c.text, 7), c.want) << c.text;
}

TEST(LoginViewInfoTest, AutomaticLoginAloneShowsBothBoxesPlacedAboveTheButton) {
    testkit::ScratchDir dir;
    const std::string file = dir.write("skin.ini",
                                       "[loginview]\nShowRememberLogin=0\nShowAutoLogin= 1\nbtnLoginTop=300\n"
                                       "btnLoginLeft=$64\nFormWidth=640\n");
    TLoginCheckSizes sizes;
    sizes.rememberWidth = 90;
    sizes.rememberHeight = 20;
    TLoginViewInfo v = LoadLoginViewInfo(file, false, dir.str(), sizes);
    EXPECT_TRUE(v.showAutoLogin);
    // The skin says 0 for this box, but switching on automatic login shows it as well.
    EXPECT_TRUE(v.showRememberLogin);
    // $64 is hexadecimal, 6 * 16 + 4 = 100.
    EXPECT_EQ(v.rememberLeft, 100);
    EXPECT_EQ(v.rememberTop, 300 - 20 - 4);
    // The second box starts where the first one ends: 100 + 90 = 190.
    EXPECT_EQ(v.autoLeft, 190);
    EXPECT_EQ(v.autoTop, v.rememberTop);
    EXPECT_EQ(v.formWidth, 640);
}

TEST(LoginViewInfoTest, ButtonVisibilityComesFromTheViewSectionAndAMissingDisabledPictureIsThePressedOne) {
    testkit::ScratchDir dir;
    dir.write("Image/dis.png", "x");
    const std::string file = dir.write("skin.ini",
                                       "[MulLoginMode]\nbtnRealNameAuthImg=a.png\nbtnRealNameAuthVisible=1\n"
                                       "btnRealNameAuthDownImg=down.png\nbtnRealNameAuthDisableImg=none.png\n"
                                       "btnLocalLoginDisableImg=Image\\dis.png\nbtnLocalLoginLeft=12\n"
                                       "[loginview]\nbtnLocalLoginVisible=1\n");
    TLoginViewInfo v = LoadLoginViewInfo(file, true, dir.str());
    // Its Visible=1 stands in the MulLoginMode section and has no effect; only the loginview
    // section decides.
    EXPECT_FALSE(v.btnRealNameAuth.visible);
    EXPECT_EQ(v.btnRealNameAuth.img, "a.png");
    // none.png is not on disk, so the pressed picture's name is taken, although down.png does not
    // exist either.
    EXPECT_EQ(v.btnRealNameAuth.disableImg, "down.png");
    EXPECT_TRUE(v.btnLocalLogin.visible);
    // The picture is found through its backslash path, and the name is kept as written in the
    // skin.
    EXPECT_EQ(v.btnLocalLogin.disableImg, "Image\\dis.png");
    EXPECT_EQ(v.btnLocalLogin.bounds.left, 12);

    TLoginViewInfo off = LoadLoginViewInfo(file, false, dir.str());
    EXPECT_FALSE(off.btnLocalLogin.visible);  // read only in the multi-login mode
}

TEST(LoginViewInfoTest, VerificationWaitIsAtMostSixtySeconds) {
    testkit::ScratchDir dir;
    winsys::SetInstallRoot(dir.str());
    struct Case {
        const char* line;
        // 120 is capped at 60, and missing or unreadable text also gives 60, but an explicit 0
        // stays 0.
        int want;
    } cases[] = {{"YZMWaitTime=120", 60}, {"YZMWaitTime=abc", 60}, {"YZMWaitTime=30", 30}, {"", 60}, {"YZMWaitTime=0", 0}};
    for (const Case& c : cases) {
        // The file is rewritten in each round, so the setting must be read afresh on each call.
        dir.write("AppComs/Main/SysConfig.ini", std::string("[individuation]\n") + c.line + "\n");
        EXPECT_EQ(VerificationWaitSeconds(), c.want) << c.line;
    }
    winsys::SetInstallRoot("");
}

}  // namespace
