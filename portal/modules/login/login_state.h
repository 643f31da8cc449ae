// What a login leaves behind between runs: the remembered operator and its
// enciphered password in the user configuration, the last operator of an
// online login and the login skin file.
#pragma once
#include <string>

#include "portal/modules/company/company_info.h"

namespace keelhub {

// The portal's user configuration ("AppComs/Main/UserConfig.ini"), kept
// readable by the user only because it may hold a remembered password.
std::string LoginUserConfigFile();
std::string GetLoginUserConfigParam(const std::string& section, const std::string& key, const std::string& def);
// Writes one value; the file is created private (0600) and made private
// again when it was not. False when it cannot be written.
bool SetLoginUserConfigParam(const std::string& section, const std::string& key, const std::string& value);

// The key remembered passwords are enciphered under: setting
// "RememberLoginKey" of [Keys] in the crypt settings file, by default the
// key every installation has always used ("%^&7790QEKT"). Stored passwords
// are AES-128 ECB with PKCS#7 padding in upper-case hexadecimal.
std::string RememberLoginKey();
std::string EncipherRememberedPassword(const std::string& password);
// Empty when the text cannot be deciphered.
std::string DecipherRememberedPassword(const std::string& hexText);

// The login skin file: the first sub-application whose folder holds
// "AppComs/Skins/SysSkin.ini" gives its code and that file; otherwise the
// main frame's code and the current sub-application's system configuration.
bool HasSkinConfigFile(const std::string& appCode);
void FindSkinConfigFile(std::string& appCode, std::string& file);

// [loginview] ShowRememberLogin / ShowAutoLogin of the skin file ("1" after
// trimming); automatic login offered implies remember offered.
void OfferedRememberFlags(bool& remember, bool& automatic);

// Reads the remembered login. Not per operator: [LoginInfo] Remember,
// AutoLogin, Code and Pwd (the code is an output). Per operator (the code
// is an input): Remember_<code>, AutoLogin_<code> and [LoginParams] <code>.
// When the skin offers neither box both flags are false and nothing is
// read. Always true.
bool ReadRememberedLogin(bool& remember, bool& automatic, std::string& code, std::string& password,
                         bool perOperator);
// Saves it the same way, the password as typed (the form's fields answer an
// empty text while they show a placeholder). Not per operator with
// saveCredentials: Code and Pwd (an empty password enciphers to an empty
// text). Per operator: only with a code, and the password only when not
// empty. Always 1.
int SaveRememberedLogin(bool remember, bool automatic, bool saveCredentials, const std::string& code,
                        const std::string& password, bool perOperator);

// The tip that shows the default password (individuation
// "defaultLoginPwdTips" of the micro portal's sub-application); never a
// password itself.
std::string GetDefaultLoginPwdTip();
std::string BoolToFlagText(bool value);

// The last operator of an online login: [SysCofig] OnlinePrevOperatorID of
// the current sub-application's user configuration file (the last local
// operator, PrevOperatorID, is company_info.h's).
std::string GetOnlinePrevOperatorID(const std::string& def);
void SetOnlinePrevOperatorID(const std::string& code);
// Creates the file's folder when missing, then writes the value.
bool WriteSubAppUserConfigStr(const std::string& section, const std::string& key, const std::string& value);

}  // namespace keelhub
