// Basalt's runtime services for the login and account code: the current
// user, company and main company as records, static parameters, plain-text
// message boxes and the splash status (both through hooks the GUI layer
// installs), and the general log line.
#pragma once
#include <functional>
#include <string>

namespace basalt {

// The current user (user data "CZY_DM", "PWD" - a digest, never the typed
// password - and "USERKEY").
struct CurUserInfo {
    std::string userName;
    std::string password;
    std::string userKey;
};
CurUserInfo GetCurUserInfo();
// The current company (company data "QYID" and "NSRSBH").
struct CurCompanyInfo {
    std::string companyID;
    std::string taxNumber;
};
CurCompanyInfo GetCurCompanyInfo();
// The main company of the current user (user data "MAINID").
std::string GetCurMainCompany();

// A static parameter of the portal: [StaticParam] of the portal's system
// configuration; the default when absent.
std::string GetOrvixStaticParam(const std::string& key, const std::string& def);

// A plain-text message box (style as for InforMsgA); answers the button.
// Without a presenter the text is logged and the style's safe answer given.
using TextMessagePresenter = std::function<int(const std::string& text, int style)>;
void SetTextMessagePresenter(TextMessagePresenter presenter);
int InfoMsgBox(const std::string& text, int style = 0);
// The same box under a caption of its own; MB_TOPMOST (0x40000) in the
// style keeps it above other windows. Without a presenter of captioned
// boxes the plain presenter shows the text.
using CaptionMessagePresenter = std::function<int(const std::string& text, const std::string& caption, int style)>;
void SetCaptionMessagePresenter(CaptionMessagePresenter presenter);
int InfoMsgBoxCaption(const std::string& text, const std::string& caption, int style = 0);
// A message box with a detail pane the user opens: detailKind 0 rich text,
// 1 HTML source, 2 a local file, 3 an address, 4 a solution (JSON). Without
// a presenter of details the plain box shows the text alone.
using DetailMessagePresenter =
    std::function<int(const std::string& text, const std::string& detail, int detailKind, int style)>;
void SetDetailMessagePresenter(DetailMessagePresenter presenter);
int InfoMsgBoxDetail(const std::string& text, const std::string& detail, int detailKind, int style = 0);

// The modeless status window; nothing is shown until the GUI layer hooks it.
struct SplashHooks {
    std::function<void(const std::string&)> status;
    std::function<void()> close;
};
void SetSplashHooks(SplashHooks hooks);
void SplashStatus(const std::string& text);
void CloseSplash();

// One line to the portal log.
void WriteLog(const std::string& text);

}  // namespace basalt
