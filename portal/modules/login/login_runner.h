// The login runner behind the login exports: a silent login from given
// credentials or the login form, then the operator made the current user;
// plus the mode switches the form shares (multi-login mode, online mode,
// the default password tip, the first-run guide).
#pragma once
#include <functional>
#include <string>

#include "portal/modules/login/operator_info.h"

namespace keelhub {

// [MulLoginMode] EnableMulLoginMode of the skin configuration; with a
// first-run guide also EnableWhenHaveGuide (default "1") must be "1".
bool IsMulLoginModeEnabled();
// [individuation] LoginMode of the system configuration is "1".
bool IsOnlineLoginMode();
// The tip shown in an empty password field; never a password.
std::string GetDefaultLoginPwdTips();
// Whether the first-run guide applies (the company management's guide
// test).
bool IsHaveGuide();
// [MulLoginMode] of the login skin file (the host's skin configuration).
std::string GetSysSkinConfigParam(const std::string& section, const std::string& key, const std::string& def);

// Shows the login form modally; true when it closed with OK, and record
// then holds the logged-in operator. A seam for tests: the program always
// shows the real form.
using TLoginFormOpener = std::function<bool(TOperatorInfo& record, bool formAuto)>;
void SetLoginFormOpener(TLoginFormOpener opener);  // empty: the real form
bool OpenLoginform(TOperatorInfo& record, bool formAuto);

// Whether the start-up process shows its "OrvixLogin" step (true when the
// process or the step is not defined).
bool IsLoginStepVisible();

// code/password: the credentials of a silent login (password a digest when
// digest); automatic: a login without password, granted only with a
// one-time grant from whoever authenticated the operator (grant).
bool RunLogin(const std::string& code, const std::string& password, bool digest, bool automatic, bool formAuto,
              TOperatorInfo& record, std::string& message, const std::string& grant = {});

// Runs after a successful login, before the operator is handed to the
// shell: false ends the login (the forced password change after a weak
// typed password, lent by the administration area). Empty: none.
using TForcedPasswordCheck = std::function<bool()>;
void SetForcedPasswordCheck(TForcedPasswordCheck check);

// Set by the login form once it has told the clerk that the failed logins
// end the program (its third wrong password): the login's answer then asks
// the caller to end, also where a session is already open.
void SetLoginEndsProgram(bool ends);

// The key of LoadLoginForm's failure answer that asks the caller to end
// the program ("1"), as the clerk was told.
inline constexpr char kLoginEndsProgramKey[] = "LoginEndsProgram";

// The exports' logic on parameter texts. LoadLoginForm answers
// "CZY_DM=...;CZY_LB=...;" on success or "ResultMsgStr=..." (and
// kLoginEndsProgramKey) on failure in answer; the caller copies it into its buffer. A login that succeeds
// writes the operation-log line "登录系统。" under the operator's code.
bool LoadLoginFormText(const std::string& params, std::string& answer);
bool InitGlobalUserInfoText(const std::string& params);
void ShowLogoutFormRun();

}  // namespace keelhub
