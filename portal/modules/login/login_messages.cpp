// Messages of the login form and its door to the online login.
#include "portal/modules/login/login_messages.h"

#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"

namespace keelhub {
namespace {

constexpr char kOnlineMissing[] = "[70018601]在线登录：模块库未提供在线登录服务（IOnlineLogin）";

}  // namespace

std::string LoginMessageText(int msgNo) { return basalt::GetMsgA(msgNo, "", "", 0); }

void LoginInforMsg(int msgNo) { basalt::InforMsgA(msgNo, "", "", 0); }

void LoginInfoBox(const std::string& text) { basalt::InfoMsgBox(text, 0); }

bool RunOnlineLogin(const std::string&, const std::string&, const std::string&, std::string& error) {
    error = kOnlineMissing;
    return false;
}

bool RequestOnlineYZM(const std::string&, const std::string&, std::string& error) {
    error = kOnlineMissing;
    return false;
}

}  // namespace keelhub
