// Jiangxi find- and change-password requests through function "56001-06".
// Request files are private and removed after the exchange.
#include "portal/modules/onlinelogin/jx_password.h"

#include <unistd.h>

#include <pugixml.hpp>

#include "platform/basalt/log.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"
#include "platform/ciphers/aes_string.h"
#include "portal/modules/infra/base64.h"
#include "portal/modules/infra/file_utils.h"
#include "portal/modules/onlinelogin/jx_exchange.h"
#include "portal/modules/onlinelogin/online_login_settings.h"

namespace keelhub {
namespace {

// The root element of the result file named first in the envelope.
bool JxLoadResult(const std::string& path, pugi::xml_document& doc) {
    if (path.empty()) return false;
    std::string text = portal::ReadTextFile(path);
    return !text.empty() && doc.load_string(text.c_str());
}

}  // namespace

std::string JxTy14Request(const std::string& taxNumber, const std::string& idNumber) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REQUEST><NSRSBH>" + winsys::XmlEscaped(taxNumber) +
           "</NSRSBH><DJXH></DJXH><FRSFZJHM>" + winsys::XmlEscaped(idNumber) + "</FRSFZJHM></REQUEST>";
}

std::string JxTy10Request(const std::string& taxNumber, const std::string& newPassword) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REQUEST><NSRSBH>" + winsys::XmlEscaped(taxNumber) +
           "</NSRSBH><DJXH></DJXH><NSRMC></NSRMC><OLDMM></OLDMM><NEWMM>" + winsys::XmlEscaped(newPassword) +
           "</NEWMM><SWJGDM>13600000000</SWJGDM></REQUEST>";
}

bool IsAcceptableIdNumberInput(const std::string& text) {
    if (text.size() > 20) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool last = i + 1 == text.size();
        if (!((c >= '0' && c <= '9') || (last && (c == 'X' || c == 'x')))) return false;
    }
    return true;
}

int QuerySBPassword(const std::string& taxNumber, const std::string& idNumber, std::string& message) {
    message.clear();
    std::string requestFile = JxTempFolder() + "JxTy14_request.xml";
    if (!JxWritePrivateFile(requestFile, JxTy14Request(taxNumber, idNumber))) {
        message = "服务端密码找回功能出错，请联系服务提供商或重试.";
        return 0;
    }
    TJxExchange ex = JxExecute("JX.TY14", JxFileEnvelope(requestFile), taxNumber);
    ::unlink(requestFile.c_str());
    if (!ex.executed) {
        message = "服务端密码找回功能出错，请联系服务提供商或重试.";
        return 0;
    }
    if (ex.resultCode != "0") {
        message = ex.resultMsg.empty() ? "服务端密码找回功能出错，请重试或联系服务提供商。"
                                       : "服务端密码找回功能出错，" + ex.resultMsg;
        return 0;
    }
    if (ex.outfiles.empty()) {
        message = "查询失败，数据未返回";
        return -1;
    }
    try {
        pugi::xml_document doc;
        if (!JxLoadResult(JxFirstEnvelopeFile(ex.outfiles), doc)) return -1;
        pugi::xml_node root = doc.document_element();
        std::string idOk = winsys::Trim(root.child("SFZJYBZ").text().get());
        if (idOk == "N") {
            message = "企业法人证件号码不正确，请重新输入";
            return 1;
        }
        if (idOk != "Y") return 0;
        std::string state = winsys::Trim(root.child("MMZT").text().get());
        if (state == "1") {
            std::string cipher = portal::Base64DecryptStr(winsys::Trim(root.child("SBMMMW").text().get()));
            message = "您的申报密码为:" + ciphers::DecryptString(cipher, JXPasswordKey(), true, ciphers::kb128);
            return 0;
        }
        if (state == "0") {
            message = "当前密码为临时密码，请修改后再进行申报。";
            return 2;
        }
        return 0;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("QuerySBPassword 解析结果文件失败:") + e.what());
        return -1;
    }
}

TJxPwdField CheckNewPassword(const std::string& newPassword, const std::string& confirmation, std::string& message) {
    message.clear();
    if (newPassword.empty()) {
        message = "新的密码不可为空，请重新输入！";
        return TJxPwdField::NewPassword;
    }
    if (confirmation.empty()) {
        message = "确认密码不可为空，请重新输入！";
        return TJxPwdField::Confirmation;
    }
    std::string trimmed = winsys::Trim(newPassword);
    bool letter = false, digit = false, other = false;
    for (char c : trimmed) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letter = true;
        else if (c >= '0' && c <= '9') digit = true;
        else other = true;
    }
    if (newPassword.size() != 8 || !letter || !digit || other) {
        message = "密码8位，必须同时包含数字与字母！";
        return TJxPwdField::NewPassword;
    }
    if (newPassword != confirmation) {
        message = "两次输入密码不一致，请重新输入！";
        return TJxPwdField::Confirmation;
    }
    return TJxPwdField::None;
}

bool ChangeSBPassword(const std::string& taxNumber, const std::string& newPassword, std::vector<std::string>& messages) {
    messages.clear();
    std::string requestFile = JxTempFolder() + "JX.TY10.xml";
    if (!JxWritePrivateFile(requestFile, JxTy10Request(taxNumber, winsys::Trim(newPassword)))) {
        messages.push_back("服务端修改密码功能出错，请联系服务提供商或重试.");
        return false;
    }
    TJxExchange ex = JxExecute("JX.TY10", JxFileEnvelope(requestFile), taxNumber);
    ::unlink(requestFile.c_str());  // the request holds the new password
    if (!ex.executed) {
        messages.push_back("服务端修改密码功能出错，请联系服务提供商或重试.");
        return false;
    }
    if (ex.resultCode != "0") {
        messages.push_back(ex.resultMsg.empty() ? "服务端修改密码功能出错，请重试或联系服务提供商。"
                                                : "服务端修改密码功能出错，" + ex.resultMsg);
        return false;
    }
    bool changed = false;
    pugi::xml_document envelope;
    if (!envelope.load_string(ex.outfiles.c_str())) return false;
    for (auto package : envelope.child("Packages").children("Package")) {
        for (auto file : package.child("Files").children("File")) {
            pugi::xml_document doc;
            if (!JxLoadResult(file.text().get(), doc)) continue;  // unreadable results are skipped
            pugi::xml_node root = doc.document_element();
            if (winsys::Trim(root.child("SZBZ").text().get()) == "Y") {
                messages.push_back("修改密码成功！");
                changed = true;
            } else {
                messages.push_back(winsys::Trim(root.child("FAILREASON").text().get()));
            }
        }
    }
    return changed;
}

}  // namespace keelhub
