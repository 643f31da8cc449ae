// The input checks of the company registration: the wizard's company steps
// and the add-company dialogs ask for the same numbers, names and passwords
// and refuse them with the same messages. Each check answers the first
// failure: its message and the field the focus goes to. Plain C++.
#pragma once
#include <string>
#include <utility>

namespace rosterdeck {

// Fields a failure points at.
namespace field {
inline constexpr const char* kNumber = "NSRSBH";
inline constexpr const char* kConfirm = "QRNSRSBH";
inline constexpr const char* kName = "KJYWRMC";
inline constexpr const char* kAccount = "DZBSZHH";
inline constexpr const char* kPrivateKey = "PrivateKey";
inline constexpr const char* kUserName = "UserName";
inline constexpr const char* kPassword = "PassWord";
}  // namespace field

// The first refusal of a check: the message to show (it may be empty when
// a service gave no text) and the field the focus goes to.
struct TInputError {
    std::string message;
    std::string field;
    bool failed = false;
    bool Ok() const { return !failed; }
};
inline TInputError Refused(std::string message, std::string at = {}) {
    return {std::move(message), std::move(at), true};
}

// Only ASCII letters and digits, and not empty.
bool LettersAndDigitsOnly(const std::string& text);

// The taxpayer number as typed (untrimmed). A placeholder text counts as
// empty.
TInputError CheckTaxpayerNumber(const std::string& number, const std::string& placeholder = {});

// The name asked for in media mode (at most 200 bytes of GBK).
TInputError CheckCompanyName(const std::string& name);

// The number twice (standard region); the name only in media mode.
struct TStdInput {
    std::string number, confirm, name;
    bool network = true;
};
TInputError CheckStdInput(const TStdInput& in);

// The taxpayer number with the declaration password.
struct TSbmmInput {
    std::string number, password;
    std::string numberPlaceholder, passwordPlaceholder;
};
TInputError CheckSbmmInput(const TSbmmInput& in);

// The provincial online-tax system's user name and password.
struct TZjInput {
    std::string userName, password;
    std::string userPlaceholder, passwordPlaceholder;
};
TInputError CheckZjInput(const TZjInput& in);

// The CA region's modes, by the value its registration sends.
enum class TShMode { Media = 0, CA = 1, DeclarePassword = 2 };

// The taxpayer number the online-tax account gives: up to its first "-".
std::string NumberOfAccount(const std::string& account);

struct TShInput {
    TShMode mode = TShMode::CA;
    std::string account, number, confirm, name, privateKey;
};
// The CA region's checks that need no certificate (the certificate check
// follows in CA mode). The wizard's step checks the account in CA mode and
// applies the project-number rule (15 characters ending in "W": a project
// number typed too long) only outside it; the add-company dialog checks the
// number in every mode and applies the rule in every mode.
TInputError CheckShStepInput(const TShInput& in);
TInputError CheckShDialogInput(const TShInput& in);

}  // namespace rosterdeck
