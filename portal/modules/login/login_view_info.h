// The login form's look as the installation's skin file describes it: the
// [loginview] and [MulLoginMode] sections read into TLoginViewInfo and the
// picture buttons' TButtonDef, with every default the form falls back to.
#pragma once
#include <cstdint>
#include <string>

namespace keelhub {

// A rectangle in form pixels.
struct TLoginRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// One skinnable picture button, read under a key prefix (the button's
// name). Its visibility always comes from [loginview].
struct TButtonDef {
    bool visible = false;
    std::string img, focusImg, downImg, disableImg;
    TLoginRect bounds;
    int leftMargin = 35;
    std::string caption;
    int fontSize = 14;
    std::string fontName = "微软雅黑";
    uint32_t fontColor = 16777215;
};

// A field's background pictures, bounds and the edit's left margin.
struct TLoginFieldDef {
    std::string img, focusImg;
    TLoginRect bounds;
    int margin = 35;
};

// The login button's pictures, bounds and font size.
struct TLoginButtonDef {
    std::string img, focusImg, downImg;
    TLoginRect bounds;
    int fontSize = 14;
};

struct TLoginLinkDef {
    int left = 0, top = 0;
    uint32_t fontColor = 6986251;
    int fontSize = 10;
    std::string caption;
    bool visible = false;
    bool underline = false;
};

struct TLoginViewInfo {
    std::string linkUrl;
    TLoginRect linkBounds{295, 295, 295, 295};
    int captionFontSize = 12;
    uint32_t captionFontColor = 8158332;
    uint32_t configFontColor = 16777215;
    uint32_t hintFontColor = 255;
    TLoginFieldDef user{{}, {}, {295, 149, 224, 32}, 35};
    TLoginFieldDef pwd{{}, {}, {295, 199, 224, 32}, 35};
    TLoginFieldDef userNormal, pwdNormal;  // the online mode's variants
    TLoginFieldDef yzm{{}, {}, {444, 326, 173, 35}, 35};
    bool yzmVisible = false;
    std::string findPwdFontName = "微软雅黑";
    TLoginLinkDef findUser, findPwd;
    TLoginButtonDef realNameLogin{{}, {}, {}, {296, 368, 225, 36}, 14};
    TLoginButtonDef login{{}, {}, {}, {296, 268, 225, 36}, 14};
    int capsLeft = -1, capsTop = -1;
    int formCircleSize = 0;
    int formHeight = 397, formWidth = 592;
    std::string captionProducer, captionDeveloper;
    bool showRememberLogin = false, showAutoLogin = false;
    int rememberLeft = 0, rememberTop = 0, autoLeft = 0, autoTop = 0;
    bool mulLoginMode = false;
    TButtonDef btnRealNameAuth, btnLocalLogin, btnCALogin, btnGetYZM, btnAuthNameReg;
    bool showAdvConfigBtn = false;
    std::string configFormTitle = "网络参数设置";
    TLoginRect pageBounds{139, 171, 330, 250};
    bool pageVisible = false;
    // Background pictures by installation kind.
    std::string mulLoginImg = "Image\\Tradition\\login-mulcomp.jpg";
    std::string agencyLoginImg = "Image\\Tradition\\login-agency.jpg";
    std::string normalLoginImg = "Image\\Tradition\\login.jpg";
};

// Sizes of the check boxes, which the remember/auto positions default from.
struct TLoginCheckSizes {
    int rememberWidth = 80, rememberHeight = 17;
};

// Integer of a skin value: decimal, or hexadecimal after "$"; def when the
// text is empty or not a number. Colours keep their low 32 bits.
int64_t SkinInt(const std::string& text, int64_t def);

// Reads one button under prefix from section; the visible flag from
// [loginview]; defaults for the bounds come from the button's design.
void ReadButtonDef(const std::string& file, TButtonDef& def, const std::string& section, const std::string& prefix,
                   const TLoginRect& designBounds, const std::string& skinFolder);

// Reads the whole view of the skin file. mulLoginMode is the caller's
// answer of IsMulLoginModeEnabled (the buttons are read only when on).
TLoginViewInfo LoadLoginViewInfo(const std::string& file, bool mulLoginMode, const std::string& skinFolder,
                                 const TLoginCheckSizes& sizes = {});

// A picture named by the skin resolved against the skin folder ("\" or "/"
// separators, any letter case); empty when no such file exists.
std::string ResolveSkinPicture(const std::string& skinFolder, const std::string& name);

// [individuation] YZMWaitTime of the portal's system configuration: at most
// 60, and 60 when absent or not a number.
int VerificationWaitSeconds();

}  // namespace keelhub
