// The Jiangxi declaration-password check. The request file is private and
// removed after the exchange; the values in it are XML-escaped.
#include "portal/modules/onlinelogin/online_login_jx.h"

#include <unistd.h>

#include <mutex>
#include <pugixml.hpp>

#include "platform/basalt/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"
#include "platform/ciphers/aes_string.h"
#include "portal/modules/infra/file_utils.h"
#include "portal/modules/onlinelogin/jx_exchange.h"
#include "portal/modules/onlinelogin/jx_password.h"
#include "portal/modules/onlinelogin/online_login_settings.h"

namespace keelhub {
namespace {

std::mutex g_jxDialogMutex;
std::function<void(const std::string&)> g_jxFindPasswordDialog;

// Clears the busy flag however the call ends.
struct JxBusyGuard {
    std::atomic<bool>& flag;
    ~JxBusyGuard() { flag = false; }
};

}  // namespace

void SetJxFindPasswordDialog(std::function<void(const std::string& taxNumber)> dialog) {
    std::lock_guard<std::mutex> lock(g_jxDialogMutex);
    g_jxFindPasswordDialog = std::move(dialog);
}

int32_t TOnlineLogin_JX::QueryInterface(std::string_view iid, void** out) {
    if (out && svc::SameGuid(iid, IOnlineLoginParams::kIID)) {
        *out = static_cast<IOnlineLoginParams*>(this);
        AddRef();
        return svc::S_OK_;
    }
    return THttpOnlineLogin::QueryInterface(iid, out);
}

bool TOnlineLogin_JX::SetLoginParams(const std::string& taxNumber, const std::string& password,
                                     TLoginParamsCallback callback) {
    if (taxNumber.empty() && callback) {
        callback(1, "企业税号不允许为空！请输入企业税号后重试。", 0);
        return false;
    }
    fTaxNumber = taxNumber;
    fPassword = password;
    return true;
}

std::string TOnlineLogin_JX::LoginValidateRequest(const std::string& taxNumber, const std::string& cipheredPassword) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>  <request>    <djxh></djxh>    <nsrsbh>" +
           winsys::XmlEscaped(taxNumber) + "</nsrsbh>    <sbmmmw>" + winsys::XmlEscaped(cipheredPassword) + "</sbmmmw>  </request>";
}

bool TOnlineLogin_JX::BuildLoginValidateInFileReq(std::string& envelope, std::string& requestFile,
                                                  std::string& error) {
    requestFile = JxTempFolder() + "LOGIN_VALIDATE_REQ_" + OnlineLoginTimeStamp("yyyymmddhhnnsszzz") + ".xml";
    std::string cipher = ciphers::EncryptString(fPassword, JXLoginKey(), true, ciphers::kb128);
    if (!JxWritePrivateFile(requestFile, LoginValidateRequest(fTaxNumber, cipher)) ||
        !winsys::FileExists(requestFile)) {
        error = "创建文件失败,请检查 sRequestFile :[" + requestFile + "] ,LastErr:[" + std::to_string(errno) + "]";
        return false;
    }
    envelope = JxFileEnvelope(requestFile);
    return true;
}

bool TOnlineLogin_JX::parseLoginValidateResponse(const std::string& outFiles, bool& accepted, std::string& error) {
    accepted = false;
    try {
        if (outFiles.empty()) {
            basalt::WriteDebugLog("parseLoginValidateResponse  Technical Message  outFileData: is Empty.");
            error = "反馈报文为空，请检查。";
            return false;
        }
        basalt::WriteDebugLog("parseLoginValidateResponse  Technical Message  outFileData:[" + outFiles + "]");
        std::string path = JxFirstEnvelopeFile(outFiles);
        std::string text = path.empty() ? std::string() : portal::LoadStrFromFile(path);
        basalt::WriteDebugLog("parseLoginValidateResponse Business Message   Local Path:[" + path + "]");
        pugi::xml_document doc;
        pugi::xml_node flag;
        if (!text.empty() && doc.load_string(text.c_str())) flag = doc.document_element().child("jybz");
        if (!flag) {
            error = "反馈报文格式不正确，请检查。";
            return false;
        }
        accepted = winsys::SameText(winsys::Trim(flag.text().get()), "Y");
        return true;
    } catch (const std::exception& e) {
        error = std::string("解析服务端返回文件失败 errMsg:[") + e.what() + "]";
        return false;
    }
}

int TOnlineLogin_JX::Login(const std::string& taxNumber, const std::string& password) {
    bool expected = false;
    if (!fBusy.compare_exchange_strong(expected, true)) {
        fErrMsg = "当前系统繁忙，请稍候重试！";
        return -1;
    }
    JxBusyGuard guard{fBusy};
    fTaxNumber = taxNumber;
    fPassword = password;
    std::string envelope, requestFile, error;
    if (!BuildLoginValidateInFileReq(envelope, requestFile, error)) {
        basalt::WriteDebugLog("BuildLoginValidateInFileReq 失败! ErrMsg:[" + error + "]");
        fErrMsg = "组装请求报文格式出错，请检查！";
        return -1;
    }
    TJxExchange ex = JxExecute("JX.LOGIN_VALIDATE", envelope, taxNumber);
    ::unlink(requestFile.c_str());  // the request holds the password
    if (!ex.executed) {
        fErrMsg = "服务端登录认证出错，请联系服务提供商或重试.";
        return -1;
    }
    if (ex.resultCode != "0") {
        fErrMsg = ex.resultMsg.empty() ? "服务端登录认证出错，请重试或联系服务提供商。"
                                       : "服务端登录认证出错，" + ex.resultMsg;
        return -1;
    }
    bool accepted = false;
    if (!parseLoginValidateResponse(ex.outfiles, accepted, error)) {
        basalt::WriteDebugLog("parseTy18Response 失败! outFile:[" + ex.outfiles + "],Err:[" + error + "]");
        fErrMsg = "反馈报文解析出错!，请联系服务提供商或重试.";
        return -1;
    }
    if (!accepted) {
        fErrMsg = "服务端登录认证未通过，请确认您的密码是否正确！";
        return -1;
    }
    return 0;
}

bool TOnlineLogin_JX::OpenFindPwdPage() {
    bool expected = false;
    if (!fBusy.compare_exchange_strong(expected, true)) return false;
    JxBusyGuard guard{fBusy};
    std::function<void(const std::string&)> dialog;
    {
        std::lock_guard<std::mutex> lock(g_jxDialogMutex);
        dialog = g_jxFindPasswordDialog;
    }
    if (dialog) dialog(fTaxNumber);
    else ShowJxFindPasswordDialog(fTaxNumber);
    return false;
}

}  // namespace keelhub
