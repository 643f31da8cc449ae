// The crypt library of a certificate type: cryptConfig.xml's CRYPT entry
// whose NAME is the type gives LIBPATH, relative to the application folder.
// An absolute path, ".." or a link out of the folder is refused, so that no
// library is ever loaded from elsewhere.
#include "platform/tollbury/host_platform_crypt.h"

#include <pugixml.hpp>

#include <vector>

#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace tollbury {

namespace {

std::string HostCryptLibrary(const std::string& configPath, const std::string& certType, std::string& why) {
    pugi::xml_document doc;
    if (configPath.empty() || !doc.load_file(winsys::ToNativePath(configPath).c_str())) {
        why = "证书配置文件不存在或不合法：" + configPath;
        return {};
    }
    for (pugi::xml_node c : doc.document_element().children("CRYPT")) {
        if (winsys::Trim(c.child_value("NAME")) != certType) continue;
        std::string relative = winsys::Trim(c.child_value("LIBPATH"));
        const std::string app = winsys::IncludeTrailingSlash(winsys::InstallRoot());
        std::string path = winsys::ToNativePath(winsys::JoinPath(app, relative));
        if (relative.empty() || relative[0] == '/' || relative[0] == '\\' ||
            (relative.size() > 1 && relative[1] == ':') || !winsys::IsPathInside(app, path)) {
            why = "加密库不在程序目录内[" + relative + "]。";
            return {};
        }
        if (!winsys::FileExists(path)) {
            why = "加密库不存在[" + path + "]。";
            return {};
        }
        return path;
    }
    why = "设置的证书类型[" + certType + "]在证书配置文件中找不到。";
    return {};
}

}  // namespace

bool HostCipherFile(const std::string& op, const std::string& configPath, const std::string& certType,
                    const std::string& source, const std::string& target, std::string& message) {
    message.clear();
    std::string library = HostCryptLibrary(configPath, certType, message);
    if (library.empty()) return false;
    std::string error;
    winsys::ModuleHandle module = winsys::LoadModule(library, &error);
    if (!module) {
        message = "加载加密库失败：" + error;
        return false;
    }
    using CipherFn = int (*)(const char*, const char*, const char*, char*, int);
    auto fn = winsys::GetExportAs<CipherFn>(module, op.c_str());
    bool ok = false;
    if (!fn) {
        message = "加密库没有提供" + op + "。";
    } else {
        std::vector<char> buffer(1024, '\0');
        ok = fn(certType.c_str(), winsys::ToNativePath(source).c_str(), winsys::ToNativePath(target).c_str(),
                buffer.data(), static_cast<int>(buffer.size())) == 1;
        buffer.back() = '\0';
        if (!ok) {
            message = buffer.data();
            if (message.empty()) message = op == "EncryptFile" ? "系统异常，加密失败！" : "系统异常，解密失败！";
        }
    }
    winsys::FreeModule(module);
    return ok;
}

}  // namespace tollbury
