// The Jiangxi declaration password's find and change requests ("JX.TY14",
// "JX.TY10") and the rules of a new password, without the dialogs.
#pragma once
#include <string>
#include <vector>

namespace keelhub {

// 0 nothing more to do, 1 wrong ID number, 2 temporary password (the
// change dialog follows), -1 no readable answer. message is what the user
// is shown (may be empty).
int QuerySBPassword(const std::string& taxNumber, const std::string& idNumber, std::string& message);

// Which field a refused new password points at.
enum class TJxPwdField { None, NewPassword, Confirmation };
// Empty message and None when the pair is acceptable: not empty, exactly 8
// characters, letters and digits with at least one of each (checked on the
// trimmed text), both the same.
TJxPwdField CheckNewPassword(const std::string& newPassword, const std::string& confirmation, std::string& message);
// An ID number as the find dialog accepts it while typing: digits, with an
// "X" (either case) allowed as the last character, at most 20 characters.
bool IsAcceptableIdNumberInput(const std::string& text);

// Sends the trimmed new password. messages: what the user is shown, in
// order. True when the server reported the change ("SZBZ" "Y").
bool ChangeSBPassword(const std::string& taxNumber, const std::string& newPassword, std::vector<std::string>& messages);

// The request files' lines (values XML-escaped).
std::string JxTy14Request(const std::string& taxNumber, const std::string& idNumber);
std::string JxTy10Request(const std::string& taxNumber, const std::string& newPassword);

// The dialogs (Qt): the find dialog, and the change dialog it may open.
void ShowJxFindPasswordDialog(const std::string& taxNumber);
bool ShowChangeSBPwdDialog(const std::string& taxNumber);

}  // namespace keelhub
