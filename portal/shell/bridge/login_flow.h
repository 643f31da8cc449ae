// The shell side of the operator login and company selection: the login
// parameter text and its sources (another frame code's portal, a launch
// token, the micro-portal's fixed account, the start parameters), the
// fall-back from a failed automatic company choice to the login form,
// re-login and company change while the portal runs, and the restart under
// another operator. No password travels on a command line or in a file.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace harrowport {

class TOrvixShareMemory;

// Where the launch token's key is kept: "AppComs/Main/Crypt.ini" [Keys]
// "LaunchTokenKey", default "mk52rq9;".
std::string LoginTokenKey();

// The values the automatic-login sources gave (start-up step 28), kept
// until the company selection completes the text.
struct TAutoLoginValues {
    std::string user, password, number, trace, crypted, ignore;
    // The operator was handed over by the other frame code's portal through
    // its one-time token (no password is known then), with the grant that
    // lets the module library log that operator in.
    bool fromOtherFrame = false;
    std::string grant;
};

// Current time in Unix seconds (the token's "Time"); a seam only tests need,
// to stamp the tokens they make as a launcher would.
int64_t LoginUnixNow();
// A launch token: "user", "pwd", "nsrsbh" and "Time" enciphered under
// LoginTokenKey(). A launcher makes these; the portal only reads them, so
// this is the seam that lets tests make the tokens a launcher would.
std::string EncodeLoginToken(const std::string& user, const std::string& password, const std::string& nsrsbh,
                             int64_t unixTime);
// False for an empty or undecipherable token, an empty user, or a token
// whose time lies an hour or more away from now.
bool DecodeLoginToken(const std::string& token, std::string& user, std::string& nsrsbh, std::string& password,
                      int64_t nowUnix = LoginUnixNow());
// The token with "Time" set to now; empty when it cannot be deciphered.
std::string RefreshTokenTime(const std::string& token, int64_t nowUnix = LoginUnixNow());

// The micro-portal's fixed account ([individuation] "LoginIgnore" = "1",
// "LoginUser", "LoginPwd", "Loginnsrsbh").
bool GetIgnoreLoginAccount(std::string& user, std::string& password, std::string& nsrsbh);

// Asks the module library for a one-time grant for the automatic login of
// an operator the shell has checked; empty when none was given.
using TAutoLoginGrantIssuer = std::function<std::string(const std::string& operatorCode)>;

// Start-up step 28: gathers the sources in order and answers the first part
// of the login text: "pamCZY_DM=...;CanAutoLogin=1;pamPWD=...;
// pamPwdCrypted=...;pamIgnorelogin=...". A login handed over by the other
// frame code's portal carries no password but "pamOtherFrameLogin=1" and the
// module library's grant for that operator ("pamAutoLoginGrant"); without a
// grant nothing is handed over. shareMemory: the record keeper to ask
// (default: GetShareMemory()); issuer: the grant's source (default: the
// module library's IssueAutoLoginGrant).
std::string BuildAutoLoginParams(TAutoLoginValues& values, TOrvixShareMemory* shareMemory = nullptr,
                                 const TAutoLoginGrantIssuer& issuer = {});
// Start-up step 36: appends ";pamQysbh=...;pamtraceNsrsbh=...;
// pamIgnorelogin=...;pamIsFirst=1" (realNsrsbh, when not empty, is the
// number the initialisation guide reported).
void CompleteSelectCompanyParams(std::string& params, TAutoLoginValues& values,
                                 const std::string& realNsrsbh = {});

// The company selection with the login form as fall-back when an automatic
// choice ("pamIgnorelogin" = "1") fails, unless [SysCofig] "HideLoginForm"
// is "1". At most kMaxLoginRounds login forms are shown.
inline constexpr int kMaxLoginRounds = 3;
bool FrameLoadSelectCompany(std::string& params, std::string& error);

// What re-login and company change need of the main window, the splash and
// the frame. The program installs its host; without one ReLogin fails with
// a message.
class IReLoginHost {
public:
    virtual ~IReLoginHost() = default;
    // Question of the message table (Yes/No); answers the pressed button
    // (1 OK, 6 Yes go on; any other answer cancels).
    virtual int InforMsg(int msgNo, const std::string& params) = 0;
    virtual void ShowError(const std::string& text) = 0;
    virtual void PublishSplash() = 0;
    virtual void SplashText(const std::string& text) = 0;
    virtual void CloseSplash() = 0;
    virtual void ClearInitDone() = 0;
    virtual void FreeCompanyObjects() = 0;  // "DLJGXX", "GRDLXX"
    virtual void SendModulesMessage(int msg, const std::string& text) = 0;
    virtual void ExecOherProc(const std::string& qyid, const std::string& qysbh) = 0;
    virtual void CloseMainFrameQuietly() = 0;
    virtual void TerminateApplication() = 0;
    // Login mode, "TPSession" kind (-1 when none), agency edition.
    virtual int LoginMode() = 0;
    virtual int TPSessionKind() = 0;
    virtual bool AgencyVerExist() = 0;
    virtual std::string CurCompanyId() = 0;
    // The common part after a new company: difference, cipher type, status
    // bar, closing the views and usage records.
    virtual void AfterCompanyChange() = 0;
    virtual bool ResetMainFrameContext(std::string& error) = 0;
    virtual void WriteLoginRecord() = 0;
    // The new operator's login time, stored for the next login's welcome line.
    virtual void StampLastLogin() = 0;
    virtual bool InitMainFrame(bool firstStart, std::string& error) = 0;
    virtual void SetPendingLocateParams(const std::string& params) = 0;
    virtual void StartDefaultLoadTimer(int ms) = 0;
    // Releases the single-instance mutex before a restart.
    virtual void ReleaseInstanceMutex() = 0;
};
void SetReLoginHost(IReLoginHost* host);
// A seam only tests need, to see which host the program installed.
IReLoginHost* GetReLoginHost();

// Re-login (reLogin true) or company change (false) on the request text;
// "LogOutSystemTime" is set in the request on every path.
bool ReLogin(std::string& request, bool reLogin, bool force, bool confirm);

// The arguments the program is started again with: each argument as given,
// except that "Token" items, passwords and "PwdCrypted" are left out; then
// "CZY_DM=<operator>" when no argument names the operator (the login form
// asks for the password).
std::vector<std::string> BuildRestartArguments(const std::vector<std::string>& args, const std::string& operatorCode);
// The same joined as one command-line text.
std::string BuildRestartCommandLine();

// Releases the single-instance mutex, starts the program again with
// BuildRestartArguments and ends this process through the exit routine.
// False when the user cancels or the program cannot be started. program:
// the file to start (default: this process's own program).
bool RestartAsOperator(const std::string& request, const std::string& program = {});

}  // namespace harrowport
