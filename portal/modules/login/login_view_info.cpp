// Reading the login view from the skin file. A missing file or key gives
// the defaults; numbers are decimal or "$"-hexadecimal, flags are "1".
#include "portal/modules/login/login_view_info.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/basalt/config.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace keelhub {
namespace {

class ViewIniReader {
public:
    explicit ViewIniReader(const std::string& file) : ini_(file) {}
    std::string Str(const char* section, const std::string& key, const std::string& def) const {
        return ini_.ReadString(section, key, def);
    }
    int Int(const char* section, const std::string& key, int def) const {
        return static_cast<int>(SkinInt(ini_.ReadString(section, key, ""), def));
    }
    uint32_t Color(const char* section, const std::string& key, uint32_t def) const {
        return static_cast<uint32_t>(SkinInt(ini_.ReadString(section, key, ""), def));
    }
    bool Flag(const char* section, const std::string& key) const {
        return winsys::Trim(ini_.ReadString(section, key, "0")) == "1";
    }
    const winsys::IniFile& Ini() const { return ini_; }

private:
    winsys::IniFile ini_;
};

constexpr char kViewSection[] = "loginview";
constexpr char kMulSection[] = "MulLoginMode";

void ReadViewField(const ViewIniReader& r, const char* section, const std::string& prefix, TLoginFieldDef& f,
                   const TLoginFieldDef& defaults) {
    f.img = r.Str(section, prefix + "BGImg", defaults.img);
    f.focusImg = r.Str(section, prefix + "FocusBGImg", defaults.focusImg);
    f.bounds.left = r.Int(section, prefix + "BGImgLeft", defaults.bounds.left);
    f.bounds.top = r.Int(section, prefix + "BGImgTop", defaults.bounds.top);
    f.bounds.width = r.Int(section, prefix + "BGImgwidth", defaults.bounds.width);
    f.bounds.height = r.Int(section, prefix + "BGImgheight", defaults.bounds.height);
    f.margin = r.Int(section, prefix + "Margin", defaults.margin);
}

void ReadViewLink(const ViewIniReader& r, const std::string& prefix, TLoginLinkDef& l, const std::string& caption) {
    l.left = r.Int(kMulSection, prefix + "Left", 0);
    l.top = r.Int(kMulSection, prefix + "Top", 0);
    l.fontColor = r.Color(kMulSection, prefix + "FontColor", 6986251);
    l.fontSize = r.Int(kMulSection, prefix + "FontSize", 10);
    l.caption = r.Str(kMulSection, prefix + "Caption", caption);
    l.visible = r.Str(kMulSection, prefix + "Visible", "0") == "1";
    l.underline = r.Str(kMulSection, prefix + "FontIsUnderline", "0") == "1";
}

void ReadViewLoginButton(const ViewIniReader& r, const char* section, const std::string& prefix,
                         TLoginButtonDef& b) {
    b.bounds.width = r.Int(section, prefix + "Width", b.bounds.width);
    b.bounds.top = r.Int(section, prefix + "Top", b.bounds.top);
    b.bounds.left = r.Int(section, prefix + "Left", b.bounds.left);
    b.bounds.height = r.Int(section, prefix + "Height", b.bounds.height);
    b.fontSize = r.Int(section, prefix + "FontSize", b.fontSize);
    b.img = r.Str(section, prefix + "Img", "");
    b.focusImg = r.Str(section, prefix + "FocusImg", "");
    b.downImg = r.Str(section, prefix + "DownImg", "");
}

}  // namespace

int64_t SkinInt(const std::string& text, int64_t def) {
    std::string t = winsys::Trim(text);
    if (t.empty()) return def;
    int base = 10;
    size_t start = 0;
    if (t[0] == '$') {
        base = 16;
        start = 1;
    }
    if (start >= t.size()) return def;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str() + start, &end, base);
    if (errno != 0 || !end || *end != '\0') return def;
    return v;
}

std::string ResolveSkinPicture(const std::string& skinFolder, const std::string& name) {
    if (winsys::Trim(name).empty()) return {};
    std::string folder = skinFolder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    const std::string native = winsys::ToNativePath(folder + name);
    return winsys::FileExists(native) ? native : std::string();
}

void ReadButtonDef(const std::string& file, TButtonDef& def, const std::string& section, const std::string& prefix,
                   const TLoginRect& designBounds, const std::string& skinFolder) {
    ViewIniReader r(file);
    const char* sec = section.c_str();
    def.visible = r.Flag(kViewSection, prefix + "Visible");
    def.img = r.Str(sec, prefix + "Img", "");
    def.focusImg = r.Str(sec, prefix + "FocusImg", "");
    def.downImg = r.Str(sec, prefix + "DownImg", "");
    def.disableImg = r.Str(sec, prefix + "DisableImg", "");
    if (ResolveSkinPicture(skinFolder, def.disableImg).empty()) def.disableImg = def.downImg;
    def.bounds.left = r.Int(sec, prefix + "Left", designBounds.left);
    def.bounds.top = r.Int(sec, prefix + "Top", designBounds.top);
    def.bounds.width = r.Int(sec, prefix + "Width", designBounds.width);
    def.bounds.height = r.Int(sec, prefix + "Height", designBounds.height);
    def.leftMargin = r.Int(sec, prefix + "LeftMargin", 35);
    def.caption = r.Str(sec, prefix + "caption", "");
    def.fontSize = r.Int(sec, prefix + "FontSize", 14);
    def.fontName = r.Str(sec, prefix + "FontName", "微软雅黑");
    def.fontColor = r.Color(sec, prefix + "FontColor", 16777215);
}

TLoginViewInfo LoadLoginViewInfo(const std::string& file, bool mulLoginMode, const std::string& skinFolder,
                                 const TLoginCheckSizes& sizes) {
    TLoginViewInfo v;
    ViewIniReader r(file);
    v.mulLoginMode = mulLoginMode;
    v.yzmVisible = r.Flag(kMulSection, "edtYZMVisible");
    if (mulLoginMode) {
        ReadButtonDef(file, v.btnRealNameAuth, kMulSection, "btnRealNameAuth", {296, 100, 80, 30}, skinFolder);
        ReadButtonDef(file, v.btnLocalLogin, kMulSection, "btnLocalLogin", {380, 100, 80, 30}, skinFolder);
        ReadButtonDef(file, v.btnCALogin, kMulSection, "btnCALogin", {464, 100, 80, 30}, skinFolder);
        ReadButtonDef(file, v.btnGetYZM, kMulSection, "btnGetYZM", {444, 326, 100, 35}, skinFolder);
        ReadButtonDef(file, v.btnAuthNameReg, kMulSection, "btnAuthNameReg", {296, 410, 80, 20}, skinFolder);
    }
    v.linkUrl = r.Str(kViewSection, "linkurl", "");
    v.linkBounds.width = r.Int(kViewSection, "linkClientwidth", 295);
    v.linkBounds.height = r.Int(kViewSection, "linkClientHeight", 295);
    v.linkBounds.left = r.Int(kViewSection, "linkClientLeft", 295);
    v.linkBounds.top = r.Int(kViewSection, "linkClientTop", 295);
    v.captionFontSize = r.Int(kViewSection, "CaptionFontSize", 12);
    v.captionFontColor = r.Color(kViewSection, "CaptionFontColor", 8158332);
    v.configFontColor = r.Color(kViewSection, "ConfigFontColor", 16777215);
    v.hintFontColor = r.Color(kViewSection, "HintFontColor", 255);
    ReadViewField(r, kViewSection, "edtuser", v.user, v.user);
    ReadViewField(r, kViewSection, "edtpwd", v.pwd, v.pwd);
    ReadViewField(r, kViewSection, "edtuserNormal", v.userNormal, v.user);
    ReadViewField(r, kViewSection, "edtpwdNormal", v.pwdNormal, v.pwd);
    ReadViewField(r, kMulSection, "edtYZM", v.yzm, v.yzm);
    v.findPwdFontName = r.Str(kMulSection, "lblFindPwdFontName", "微软雅黑");
    ReadViewLink(r, "lblFindUser", v.findUser, "找回用户名");
    ReadViewLink(r, "lblFindPwd", v.findPwd, "找回密码");
    ReadViewLoginButton(r, kMulSection, "btnRealNameLogin", v.realNameLogin);
    ReadViewLoginButton(r, kViewSection, "btnLogin", v.login);
    v.capsLeft = r.Int(kViewSection, "lblCapsLeft", -1);
    v.capsTop = r.Int(kViewSection, "lblCapsTop", -1);
    v.formCircleSize = r.Int(kViewSection, "FormCirleSize", 0);
    v.formHeight = r.Int(kViewSection, "FormHeight", 397);
    v.formWidth = r.Int(kViewSection, "FormWidth", 592);
    v.captionProducer = r.Str(kViewSection, "CaptionProducer", "");
    v.captionDeveloper = r.Str(kViewSection, "CaptionDeveloper", "");
    v.showRememberLogin = r.Flag(kViewSection, "ShowRememberLogin");
    v.showAutoLogin = r.Flag(kViewSection, "ShowAutoLogin");
    if (v.showAutoLogin) v.showRememberLogin = true;
    v.rememberLeft = r.Int(kViewSection, "chkRememberLoginLeft", v.login.bounds.left);
    v.rememberTop = r.Int(kViewSection, "chkRememberLoginTop", v.login.bounds.top - sizes.rememberHeight - 4);
    v.autoLeft = r.Int(kViewSection, "chkAutoLoginLeft", v.rememberLeft + sizes.rememberWidth);
    v.autoTop = r.Int(kViewSection, "chkAutoLoginTop", v.rememberTop);
    v.showAdvConfigBtn = r.Str(kViewSection, "ShowAdvConfigBtn", "0") == "1";
    v.configFormTitle = r.Str(kViewSection, "ConfigFormTitle", "网络参数设置");
    v.pageBounds.width = r.Int(kMulSection, "LoginControlPageWidth", 330);
    v.pageBounds.top = r.Int(kMulSection, "LoginControlPageTop", 171);
    v.pageBounds.left = r.Int(kMulSection, "LoginControlPageLeft", 139);
    v.pageBounds.height = r.Int(kMulSection, "LoginControlPageHeight", 250);
    v.pageVisible = r.Str(kViewSection, "LoginControlPageVisible", "0") == "1";
    v.mulLoginImg = r.Str(kViewSection, "mullogin", v.mulLoginImg);
    v.agencyLoginImg = r.Str(kViewSection, "agencylogin", v.agencyLoginImg);
    v.normalLoginImg = r.Str(kViewSection, "normallogin", v.normalLoginImg);
    return v;
}

int VerificationWaitSeconds() {
    int64_t wait = SkinInt(basalt::GetSysConfigParam("individuation", "YZMWaitTime", ""), 60);
    return static_cast<int>(std::min<int64_t>(wait, 60));
}

}  // namespace keelhub
