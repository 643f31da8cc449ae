// What the login form says and asks outside itself: numbered messages of
// the message table, plain information boxes, and
// the online login it hands real-name checks to.
#pragma once
#include <string>

namespace keelhub {

// The message table's text of a number.
std::string LoginMessageText(int msgNo);
// Shows a numbered message in the host's box.
void LoginInforMsg(int msgNo);

// An information box with a plain text (Basalt's InfoMsgBox).
void LoginInfoBox(const std::string& text);

// The province's online login: a password check (with the SMS code when
// one was asked for) and the SMS code request. False with the reason until
// the online login is part of the module library.
bool RunOnlineLogin(const std::string& user, const std::string& password, const std::string& yzm, std::string& error);
bool RequestOnlineYZM(const std::string& user, const std::string& password, std::string& error);

}  // namespace keelhub
