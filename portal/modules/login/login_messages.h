// What the login form says and asks outside itself: numbered messages of
// the message table, plain information boxes, and the province's online
// login it hands real-name checks to.
#pragma once
#include <string>

namespace keelhub {

// The message table's text of a number.
std::string LoginMessageText(int msgNo);
// Shows a numbered message in the host's box.
void LoginInforMsg(int msgNo);
// An information box with a plain text (Basalt's InfoMsgBox).
void LoginInfoBox(const std::string& text);

// One login with the province's current online login.
struct TOnlineOutcome {
    int code = -1;             // 0 logged in
    std::string error;         // the login's error text
    int companyCount = 0;      // companies bound to the account
    std::string companyJson;   // their JSON list
};
// yzm: the SMS code to send with the login, when not empty.
TOnlineOutcome RunOnlineLogin(const std::string& user, const std::string& password, const std::string& yzm);
// Whether the current online login has sent an SMS code.
bool OnlineYZMSent();
// A fresh online login asks the server to send an SMS code.
bool RequestOnlineYZM(const std::string& user, const std::string& password, std::string& error);
// Lets the privilege manager's server-checked login use the province's
// online login (the login export does so before each login).
void EnsureOnlineLoginRunner();

}  // namespace keelhub
