// The declaration security page's plain parts: the security types the
// sub-application offers (AppComs/crypt/cryptConfig.xml) and the checks a
// new declaration password passes before it goes to the server.
#pragma once
#include <string>
#include <vector>

namespace pierdeck::settings {

// The declaration password's type code.
inline constexpr char kPasswordCryptType[] = "0006";

struct CryptType {
    std::string code;   // NAME
    std::string desc;   // DESC, shown
};

// The types in file order. A child of the root not named CRYPT ends the
// list there with an empty message. False with the message when the file is
// missing or is no readable XML.
bool ReadCryptTypes(const std::string& file, std::vector<CryptType>& types, std::string& message);

// Which field a refused password points at.
enum class PwdField { None, Old, New };

struct PwdCheck {
    std::string message;   // empty: passed
    PwdField focus = PwdField::None;
};

// The page's checks of a change, in their order. ruleMessage: the CA
// manager's password rule refused the confirmation or the new password
// (checked only when the system configuration asks for the rule); empty
// when it passed or was not asked.
PwdCheck CheckDeclarePasswordChange(const std::string& oldPwd, const std::string& newPwd, const std::string& confirm,
                                    const std::string& swdjzh, const std::string& ruleMessage);

}  // namespace pierdeck::settings
