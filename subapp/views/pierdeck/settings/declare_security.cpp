#include "subapp/views/pierdeck/settings/declare_security.h"

#include <filesystem>
#include <pugixml.hpp>

#include "platform/winsys/text.h"

namespace pierdeck::settings {

bool ReadCryptTypes(const std::string& file, std::vector<CryptType>& types, std::string& message) {
    types.clear();
    message.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        message = "申报设置文件不存在";
        return false;
    }
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str())) {
        message = "配置CryptConfig.xml文件非法，请检查！";
        return false;
    }
    for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (winsys::AsciiUpper(n.name()) != "CRYPT") break;
        types.push_back({n.child_value("NAME"), n.child_value("DESC")});
    }
    return true;
}

PwdCheck CheckDeclarePasswordChange(const std::string& oldPwd, const std::string& newPwd, const std::string& confirm,
                                    const std::string& swdjzh, const std::string& ruleMessage) {
    if (!ruleMessage.empty()) return {ruleMessage, PwdField::None};
    if (oldPwd.empty()) return {"请输入原密码。", PwdField::Old};
    if (newPwd.empty()) return {"请输入新密码。", PwdField::None};
    if (confirm.empty()) return {"请确认新密码。", PwdField::None};
    if (newPwd != confirm) return {"两次输入的新密码不一致。", PwdField::New};
    const std::string tail = swdjzh.size() > 6 ? swdjzh.substr(swdjzh.size() - 6) : swdjzh;
    if (!tail.empty() && winsys::AsciiLower(newPwd) == winsys::AsciiLower(tail))
        return {"新密码不能为您企业税号后六位，请重新设置！", PwdField::New};
    return {};
}

}  // namespace pierdeck::settings
