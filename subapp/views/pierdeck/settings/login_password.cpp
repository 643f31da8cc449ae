/*
 * Sets, changes or clears the login password through the operator manager. Both operations write
 * in two steps, first SavePassword and then the SFQY flag with SaveUserInfo, so each has to deal
 * with a failure between the two. SaveLoginPassword makes all its checks before the first write.
 */
#include "subapp/views/pierdeck/settings/login_password.h"

#include "contracts/services/error_info.h"
#include "subapp/services/svcbase/service_module.h"

namespace pierdeck::settings {

namespace {

// Gives an empty text when the manager holds no last error, so callers can append it without a
// test.
std::string CzyErrorText(svc::ICZYManager* czy) {
    auto e = czy->GetLastError();
    return e ? e->GetErrorMsg() : std::string();
}

// "请输入登录密码：" reads "请输入登录密码。".
std::string CaptionSentence(std::string caption) {
    const std::string colon = "：";
    for (size_t at; (at = caption.find(colon)) != std::string::npos;) caption.erase(at, colon.size());
    return caption + "。";
}

}  // namespace

LoginPwdSave SaveLoginPassword(svc::ICZYManager* czy, bool oldShown, const std::string& oldPwd,
                               const std::string& newPwd, const std::string& confirm, const std::string& newCaption) {
    LoginPwdSave out;
    // Every refusal leaves through here; before the first write, passwordStored and saved are then
    // both still false.
    auto refuse = [&](std::string text, LoginPwdFocus focus) {
        out.message = std::move(text);
        out.focus = focus;
        return out;
    };
    if (oldShown && oldPwd.empty()) return refuse("请输入原密码。", LoginPwdFocus::Old);
    // Applies when both fields are empty. With just one empty, the comparison below reports that
    // the two entries differ.
    if (newPwd.empty() && confirm.empty()) return refuse(CaptionSentence(newCaption), LoginPwdFocus::New);
    if (newPwd != confirm) return refuse("两次输入的密码不一致。", LoginPwdFocus::New);
    // CheckPassword answers 0 for a match with the stored password, so here a match is the reason
    // to refuse.
    if (czy->CheckPassword(newPwd) == 0) return refuse("新密码不能等于原密码。", LoginPwdFocus::New);
    if (czy->CheckPasswordRule(newPwd) != 0) return refuse(CzyErrorText(czy), LoginPwdFocus::None);
    if (oldShown && czy->CheckPassword(oldPwd) == -1) return refuse("原密码错误。", LoginPwdFocus::Old);
    if (czy->SavePassword(newPwd) == -1) {
        svcbase::LogMessage(" Tfrm_LogPwdMgr.btnSaveClick:" + CzyErrorText(czy));
        return refuse("密码保存失败。", LoginPwdFocus::None);
    }
    // Set between the two saves: if SaveUserInfo fails, the caller sees passwordStored true and
    // saved false.
    out.passwordStored = true;
    czy->SetSFQY(true);
    if (czy->SaveUserInfo() == -1) {
        svcbase::LogMessage(" Tfrm_LogPwdMgr.btnSaveClick:" + CzyErrorText(czy));
        out.message = "密码保存失败。";
        return out;
    }
    out.saved = true;
    out.message = oldShown ? "修改密码成功。" : "保存密码成功。";
    return out;
}

// confirmedPwd is needed for the way back, since the first step overwrites the stored password
// with an empty one.
bool SwitchOffLoginPassword(svc::ICZYManager* czy, const std::string& confirmedPwd, std::string& message) {
    message.clear();
    if (czy->SavePassword("") == -1) {
        message = "保存设置失败。";
        return false;
    }
    czy->SetSFQY(false);
    if (czy->SaveUserInfo() == 0) return true;
    svcbase::LogMessage("Tfrm_LogPwdMgr.chkLogPwdClick:" + CzyErrorText(czy));
    // Neither save stands: the password the user confirmed and the flag.
    czy->SetSFQY(true);
    // If the old password cannot be restored either, that goes to the log; the user gets the same
    // message in both cases.
    if (czy->SavePassword(confirmedPwd) == -1)
        svcbase::LogMessage("Tfrm_LogPwdMgr.chkLogPwdClick:原登录密码未能恢复," + CzyErrorText(czy));
    message = "保存设置失败。";
    return false;
}

}  // namespace pierdeck::settings
